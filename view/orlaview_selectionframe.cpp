// The frames around the selection, drawn by the document's frame shapes; in node-edit mode the
// node handles of the selected shapes instead.
#include <algorithm>

#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"
#include "platform/gdi/cdc.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shapelist.h"
#include "view/orlaview.h"

void COrlaView::DrawSelectionFrame(CDC* dc, CDrawParams* paint)
{
    COrlaDoc* doc = GetDocument();
    if (!doc || !dc || !doc->Selection().HasShapes())
        return;
    const CEditState& e = doc->EditState();
    if (e.nodeEdit) {
        // The segments picked in edit are drawn over their shapes in the edit colour, and the
        // picked nodes show as selected handles.
        if (doc->UndoRecord().editCopies.HasShapes()) {
            CDrawParams picked(*paint);
            picked.m_forcedColourMode = 2;
            picked.m_overrideColour = doc->Display()->m_selEditObjectsColour;
            doc->UndoRecord().editCopies.Draw(&picked);
            paint->CopyState(picked);
        }
        doc->DrawNodeHandles(paint);
        return;
    }
    doc->PrepareFrames();
    // The frames' sides are figures of their own: one that starts where the last shape drawn
    // ended must not join it from wherever the device's pen has moved since.
    paint->m_continuation = 0;
    if (e.distortShown)
        doc->SelectionState().DistortFrame().Draw(paint);
    if (e.frameShown)
        doc->SelectionState().TransformFrame().Draw(paint);
}

int COrlaView::DrawNodeHandles(CShapeList* list, CDPointList*)
{
    const COrlaDoc* doc = GetDocument();
    CDRect extent;
    if (!doc || !list)
        return 0;
    list->GetZoomExtent(&extent);
    if (extent.IsNull())
        return 0;
    const CDrawDisplay& d = *doc->Display();
    const int margin = std::max(d.m_handleMargin, d.m_singlePointSize) / 2 + 2;
    return RedrawRect(extent, 0, margin, margin, margin, margin);
}

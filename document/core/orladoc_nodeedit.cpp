// Node-edit mode of the Select Objects tool: the selection shows the handles of its nodes
// instead of the transform frame, and a node dragged to a new place reshapes its shape as one
// undoable step.
#include <algorithm>

#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/shape.h"

void COrlaDoc::BeginNodeEdit()
{
    CEditState& e = m_editState;
    if (e.nodeEdit || !m_selection.HasShapes())
        return;
    ShowTransformFrame(FALSE, 1, FALSE);
    e.nodeEdit = 1;
    RedrawSelection(&m_selection, 1);
    RefreshToolPalette();
    UpdateSelectionSummary();
}

void COrlaDoc::OnStartEdit()
{
    BeginNodeEdit();
    RefreshNodeAvailability();
    m_step = 0;
    SetToolEvent(kEventNone);
    OnSelectObjects();
}

void COrlaDoc::OnEndEdit()
{
    CDRect rect;
    const bool any = m_selection.GetZoomExtent(&rect) != 0;
    EndNodeEdit();
    if (any) {
        const CDrawDisplay& d = *Display();
        const int margin = std::max(d.m_handleMargin, d.m_singlePointSize) / 2 + 2;
        RedrawRect(rect, 1, margin, margin, margin, margin);
    }
    m_step = 0;
    SetToolEvent(kEventNone);
    OnSelectObjects();
}

// The node picked at the press goes to the release point; every selected shape on that node
// follows it, so that shapes joined there stay joined.
void COrlaDoc::NodeDragRelease()
{
    const CDPoint from = m_points[1];
    const CDPoint to = m_eventPoint;
    if (from.Equals(to))
        return;
    CControlsParams record;
    record.m_dragMode = kDragPickedPoint;
    record.m_pickPoint = from;
    record.m_currentPoint = to;
    record.m_intersect = m_intersect;
    ClearUndoKeepRedo();
    BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    int code = kResultDone;
    m_added.DragHandle(&m_selection, &record, kLayerAny, 1, &code);
    if (CheckTransformResult(code, FALSE)) {
        CommitReplacement(nullptr);
        // The dragged node stays selected at its new place; picked segments changed shape.
        m_editCopies.DeleteAll();
        m_editPoints.DeleteAll();
        m_editPoints.AddUnique(to);
        RefreshNodeAvailability();
    }
    BeginWait(FALSE, 0, 0);
}

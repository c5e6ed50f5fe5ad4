// What the views ask of the document when they paint: the shapes a tool picked, the selection's
// frames and handles, the node handles of node editing, and the extent their scroll ranges
// cover. The views draw these through the document only, so that a paint and a broadcast draw
// them alike.
#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"

void COrlaDoc::DrawRedrawList(CDrawParams* params)
{
    if (!params || !m_toolState.redrawPending || m_toolState.redrawCount <= 0)
        return;
    CDrawParams picked(*params);
    picked.m_forcedColourMode = 2;
    picked.m_overrideColour = Display()->m_selObjectsColour;
    picked.GetLayerMode();
    for (int i = 0; i < m_toolState.redrawCount; ++i)
        if (CShape* s = m_toolState.redrawShapes[static_cast<size_t>(i)])
            s->Draw(&picked);
    for (int i = 0; i < m_toolState.redrawCount; ++i)
        if (CShape* s = m_toolState.redrawShapes[static_cast<size_t>(i)])
            s->DrawBoardDetails(&picked, 0);
    params->CopyState(picked);
}

void COrlaDoc::DrawSelectionHandles(CDrawParams* params)
{
    if (!params || !Selection().HasShapes() || !m_toolState.previewDrawn)
        return;
    if (m_editState.nodeEdit) {
        CControlsParams rec;
        PrepareNodeRecord(rec, 0);
        rec.m_drawParams = params;
        const CDrawDisplay& d = *Display();
        CDrawParams edit(*params);
        edit.m_forcedColourMode = 2;
        // Shapes drawn outside a layer walk take their colour mode from here, not from a layer.
        edit.GetLayerMode();
        // The shapes are drawn again over themselves: none joins the figure drawn last.
        edit.m_continuation = 0;
        if (!m_output.workRefs.HasShapes()) {
            // The shapes in edit in the edit colour, the segments picked in them over that.
            edit.m_overrideColour = d.m_editObjectsColour;
            Selection().DrawSelectionAware(&edit, &rec);
            if (m_undoRecord.editCopies.HasShapes()) {
                edit.m_overrideColour = d.m_selEditObjectsColour;
                m_undoRecord.editCopies.Draw(&edit);
            }
            params->CopyState(edit);
        }
        // Every node's handle but the selected ones, which the node handles draw marked.
        rec.m_selection = &Selection();
        rec.m_selectedPoints = &m_undoRecord.editPoints;
        Selection().DrawSelectionHandles(params, &rec);
        return;
    }
    PrepareFrames();
    // The frames' sides are figures of their own: one that starts where the last shape drawn
    // ended must not join it from wherever the device's pen has moved since.
    params->m_continuation = 0;
    if (m_editState.distortShown)
        m_selectionState.DistortFrame().Draw(params);
    if (m_editState.frameShown)
        m_selectionState.TransformFrame().Draw(params);
}

void COrlaDoc::DrawNodeHandles(CDrawParams* params)
{
    if (!params || !m_editState.nodeEdit || !m_toolState.previewDrawn || !Selection().HasShapes())
        return;
    if (m_output.workRefs.HasShapes()) {
        CControlsParams rec;
        PrepareNodeRecord(rec, 0);
        rec.m_drawParams = params;
        Selection().DrawNodes(params, &rec, &m_undoRecord.editPoints);
        return;
    }
    Selection().DrawHandles(params, &m_undoRecord.editPoints);
}

void COrlaDoc::GetScrollExtent(CDRect* rect) const
{
    if (!rect)
        return;
    *rect = m_sheetRect;
    CDRect shapes;
    if (m_drawing.GetExtent(&shapes) && !shapes.IsNull())
        rect->UnionWith(shapes);
}

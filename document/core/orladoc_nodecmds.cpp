// What the document keeps of node editing for its painting: the record that hands the shapes
// the node selection (the undo record's editPoints, the selected nodes, and its editCopies,
// copies of the segments picked in edit), and the marks drawn over everything in edit.
#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"
#include "shapes/core/controlsparams.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"

namespace {

// Display setting value of construction points and clip paths drawn over everything.
constexpr int kShownOnTop = 2;

} // namespace

void COrlaDoc::PrepareNodeRecord(CControlsParams& rec, int operation)
{
    rec.m_selectionType = operation;
    rec.m_dragMode = kDragSelectedNodes;
    rec.m_nodes = &m_undoRecord.editPoints;
    rec.m_shapes = &m_undoRecord.editCopies;
    rec.m_selection = &m_undoRecord.editCopies;
    rec.m_intersect = m_intersect;
}

void COrlaDoc::DrawEditState(CDrawParams* drawParams)
{
    const CDrawDisplay& d = *Display();
    const bool construction = d.m_constructionDisplay == kShownOnTop;
    const bool clipPaths = d.m_clipPathDisplay == kShownOnTop;
    if (!drawParams || (!construction && !clipPaths))
        return;
    // Everything drawn above the drawing hides what it covers: its marks are drawn again on top.
    CShapeList onTop;
    for (int i = 0; i < m_editState.ghostCount; ++i)
        if (CShape* g = m_editState.ghosts[static_cast<size_t>(i)])
            onTop.AddShape(g);
    if (m_toolState.redrawPending)
        for (int i = 0; i < m_toolState.redrawCount; ++i)
            if (CShape* s = m_toolState.redrawShapes[static_cast<size_t>(i)])
                onTop.AddShape(s);
    for (int i = 0; i < m_toolState.previewCount; ++i)
        if (CShape* p = m_toolState.previews[static_cast<size_t>(i)])
            onTop.AddShape(p);
    for (POSITION pos = Selection().GetHeadPosition(); pos;)
        onTop.AddShape(Selection().GetNextShape(pos));
    if (construction)
        m_drawing.DrawMarked(drawParams, &onTop);
    if (clipPaths)
        m_drawing.DrawClipPaths(drawParams, &onTop);
    onTop.RemoveAll();
    if (!Selection().HasShapes() || !m_toolState.previewDrawn)
        return;
    if (m_editState.nodeEdit) {
        CControlsParams rec;
        PrepareNodeRecord(rec, 0);
        rec.m_drawParams = drawParams;
        CDrawParams edit(*drawParams);
        edit.m_forcedColourMode = 2;
        edit.GetLayerMode();
        edit.m_overrideColour = d.m_editObjectsColour;
        if (construction)
            Selection().DrawMarkedSelectionAware(&edit, &rec);
        if (clipPaths)
            Selection().DrawClipPathsSelectionAware(&edit, &rec);
        edit.m_overrideColour = d.m_selEditObjectsColour;
        if (construction)
            m_undoRecord.editCopies.DrawIfMarked(&edit);
        if (clipPaths)
            m_undoRecord.editCopies.DrawIfClipPath(&edit);
        drawParams->CopyState(edit);
        return;
    }
    CDrawParams selected(*drawParams);
    if (construction)
        Selection().DrawIfMarked(&selected);
    if (clipPaths)
        Selection().DrawIfClipPath(&selected);
    drawParams->CopyState(selected);
}

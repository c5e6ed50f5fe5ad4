// Delete All, Delete Last and Delete Selection. A deleted shape leaves an empty slot, so that
// undo puts it back at its stacking place; the side of a two-sided shape that lies on a hidden
// layer is not the user's to delete and stays in the drawing as a shape of its own.
#include "document/core/arrangeids.h"
#include "document/core/orladoc.h"
#include "document/core/replacelisted.h"
#include "shapes/core/shape.h"

namespace {

// Takes the listed shapes out of their slots in one walk of the drawing; what remains of each
// on hidden layers goes right after its slot and into the added list.
void RemoveKeepingHiddenParts(COrlaDoc& doc, const CShapeList& shapes)
{
    CShapeList remains;
    ReplaceListedShapes(doc.m_drawing, shapes, [&](CShape* shape) -> const CShapeList* {
        remains.RemoveAll();
        doc.m_removed.AddShape(shape);
        CShape* hidden = shape->DuplicateHiddenPart(&doc.m_drawing.m_layers);
        if (!hidden)
            return nullptr;
        remains.AddShape(hidden);
        doc.m_added.AddShape(hidden);
        return &remains;
    });
    remains.RemoveAll();
}

// The frame's state goes with the record, and the deleted area (or the frame) is redrawn.
void RedrawAfterDelete(COrlaDoc& doc, const CDRect& area, bool hadArea)
{
    doc.m_frameShownBefore = doc.m_editState.frameShown;
    doc.m_frameCentreBefore = doc.SelectionState().TransformFrame().m_centre;
    if (doc.m_editState.frameShown)
        doc.RedrawTransformFrame(1);
    else if (hadArea)
        doc.RedrawRect(area, 1, kRedrawMarginPlain, kRedrawMarginPlain, kRedrawMarginPlain, kRedrawMarginPlain);
}

}  // namespace

void COrlaDoc::OnDeleteAll()
{
    CDocFrameLink* f = Frame();
    if (f && !f->OffersCommand(kCmdDeleteAll))
        return;
    if (f)
        f->ClearEntryFields();
    // An empty drawing gives no step to undo.
    if (!m_drawing.m_shapes.HasShapes())
        return;
    ClearUndo();
    CShapeList& shapes = m_drawing.m_shapes;
    for (POSITION pos = shapes.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        if (CShape* s = shapes.GetNextShape(pos)) {
            m_removed.AddShape(s);
            shapes.SetAt(here, nullptr);
        }
    }
    for (POSITION pos = m_selection.GetHeadPosition(); pos;)
        m_selBefore.AddShape(m_selection.GetNextShape(pos));
    AfterDrawingListEdit();
    m_selection.RemoveAll();
    EndNodeEdit();
    MarkModified(TRUE);
    SetUndoAvailable(TRUE);
    m_lastPoint = CDPoint(0.0, 0.0);
    UpdateSelectionSummary();
    RedrawAllViews();
}

void COrlaDoc::OnDeleteLast()
{
    CDocFrameLink* f = Frame();
    if (f && !f->OffersCommand(kCmdDeleteLast))
        return;
    // The topmost shape: empty slots of the undo record are passed over.
    CShape* last = nullptr;
    for (POSITION pos = m_drawing.m_shapes.GetTailPosition(); pos && !last;)
        last = m_drawing.m_shapes.GetPrevShape(pos);
    if (!last) {
        ErrorBox(kStrNothingToDelete);
        return;
    }
    ClearSelection();
    ShowTransformFrame(FALSE, 1, FALSE);
    ClearUndo();
    CDRect area;
    const bool hadArea = last->GetExtent(&area) != FALSE;
    CShapeList one;
    one.AddShape(last);
    RemoveKeepingHiddenParts(*this, one);
    one.RemoveAll();
    m_selection.RemoveAll();
    RedrawAfterDelete(*this, area, hadArea);
    MarkModified(TRUE);
    SetUndoAvailable(FALSE);
    RefreshToolPalette();
    if (f)
        f->EndCurrentTool(0);
}

void COrlaDoc::OnDeleteSelection()
{
    CDocFrameLink* f = Frame();
    if (f && !f->OffersCommand(kCmdDeleteSelection))
        return;
    if (!m_selection.HasShapes()) {
        ErrorBox(kStrNothingSelected);
        if (f)
            f->EndCurrentTool(0);
        return;
    }
    EndOperation(0, 0, 1, 1, 1);
    ClearUndo();
    CDRect area;
    const bool hadArea = m_selection.GetExtent(&area) != FALSE;
    // The removed shapes are listed in drawing order, so that undo fills the emptied slots in
    // the order they were left.
    RemoveKeepingHiddenParts(*this, m_selection);
    m_selection.RemoveAll();
    RedrawAfterDelete(*this, area, hadArea);
    MarkModified(TRUE);
    SetUndoAvailable(FALSE);
    EndOperation(1, 1, 1, 1, 1);
    LeaveTool();
}

BOOL COrlaDoc::NothingVisible() const
{
    const CShapeList& shapes = m_drawing.m_shapes;
    for (POSITION pos = shapes.GetTailPosition(); pos;)
        if (const CShape* s = shapes.GetPrevShape(pos); s && s->IsOnVisibleLayer(&m_drawing.m_layers))
            return FALSE;
    return TRUE;
}

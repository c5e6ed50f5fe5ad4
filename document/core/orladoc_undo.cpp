// One step of undo. Shapes taken out of the drawing leave empty slots in its order until the
// record is discarded, so that undo and redo put every shape back at its stacking place.
#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"
#include "foundation/extentunion.h"
#include "shapes/core/shape.h"

namespace {
void MoveContents(CKVObList& to, CKVObList& from)
{
    to.DeleteAll();
    to.AddTail(&from);
    from.RemoveAll();
}

void CopyList(CShapeList& to, const CShapeList& from)
{
    to.RemoveAll();
    for (POSITION pos = from.GetHeadPosition(); pos;)
        to.AddShape(from.GetNextShape(pos));
}

void UnionExtent(CDRect& rect, bool& any, const CShapeList& list)
{
    CDRect r;
    if (!list.HasShapes() || !list.GetExtent(&r))
        return;
    AddToExtent(rect, any, r);
}

// A font design step undone or redone: the design font and its undo font change places, and the
// views draw again what changed.
void ExchangeDesignFont(COrlaDoc& doc)
{
    CDRect changed;
    if (doc.FontDesign().ExchangeWithUndo(changed))
        doc.RedrawRect(changed, 1, kRedrawMarginPlain, kRedrawMarginPlain, kRedrawMarginPlain, kRedrawMarginPlain);
    else
        doc.RedrawAllViews();
}
}

void COrlaDoc::SetUndoButton()
{
    if (CDocFrameLink* f = Frame())
        f->SetUndoButton(m_undoRecord.undoFlags[0], m_undoRecord.undoFlags[1]);
}

void COrlaDoc::ClearUndo()
{
    if (m_undoRecord.undoFlags[0]) {
        m_undoRecord.removed.DeleteAll();
        m_undoRecord.undoLayers.DeleteAll();
    } else if (m_undoRecord.undoFlags[1]) {
        m_undoRecord.added.DeleteAll();
        m_undoRecord.redoLayers.DeleteAll();
    }
    m_undoRecord.removed.RemoveAll();
    m_undoRecord.undoLayers.CopyFrom(m_drawing.m_layers);
    m_undoRecord.selBefore.RemoveAll();
    m_undoRecord.editCopiesBefore.DeleteAll();
    m_undoRecord.editPointsBefore.DeleteAll();
    m_undoRecord.added.RemoveAll();
    m_undoRecord.redoLayers.CopyFrom(m_drawing.m_layers);
    m_undoRecord.selAfter.RemoveAll();
    m_undoRecord.editCopiesAfter.DeleteAll();
    m_undoRecord.editPointsAfter.DeleteAll();
    m_undoRecord.layersMerged = false;
    m_drawing.RemoveNullEntries();
    ClearUndoFlags();
}

void COrlaDoc::ClearUndoKeepRedo()
{
    ClearUndo();
    m_undoRecord.undoFlags[1] = 1;
}

void COrlaDoc::ClearUndoFlags()
{
    m_undoRecord.undoFlags.fill(0);
    SetUndoButton();
}

void COrlaDoc::SetUndoAvailable(BOOL takeFrame)
{
    if (takeFrame) {
        m_undoRecord.frameShownBefore = m_editState.frameShown;
        m_undoRecord.frameCentreBefore = m_selectionState.TransformFrame().m_centre;
    }
    m_undoRecord.undoFlags[0] = 1;
    m_undoRecord.undoFlags[1] = 0;
    SetUndoButton();
    RefreshViews();
    MarkModified(TRUE);
}

void COrlaDoc::SetUndoKind(int kind)
{
    m_undoRecord.undoFlags[2] = kind;
    m_undoRecord.undoFlags[3] = 0;
    if (kind == kUndoOrigin)
        m_undoRecord.undoFlags[0] = m_undoRecord.undoFlags[1] = 0;
    SetUndoButton();
}

void COrlaDoc::SetRedoAvailable()
{
    m_undoRecord.undoFlags[0] = 0;
    m_undoRecord.undoFlags[1] = 1;
    SetUndoButton();
}

void COrlaDoc::SetRedoKind(int kind)
{
    m_undoRecord.undoFlags[3] = kind;
    m_undoRecord.undoFlags[2] = 0;
    if (kind == kUndoOrigin)
        m_undoRecord.undoFlags[0] = m_undoRecord.undoFlags[1] = 0;
    SetUndoButton();
}

// The order matters: the shapes coming back fill the empty slots before the shapes going out
// leave theirs, so that each lands in its own slot.
void COrlaDoc::SwapShapesForUndo(BOOL undo)
{
    CShapeList& back = undo ? static_cast<CShapeList&>(m_undoRecord.removed) : m_undoRecord.added;
    CShapeList& out = undo ? static_cast<CShapeList&>(m_undoRecord.added) : m_undoRecord.removed;
    m_drawing.m_layers.CopyFrom(undo ? m_undoRecord.undoLayers : m_undoRecord.redoLayers);
    if (CDocFrameLink* f = Frame())
        f->RefreshLayerBoxes();
    m_drawing.RestoreIntoPlaceholders(&back, nullptr);
    m_drawing.NullOutListed(&out);
    BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    for (POSITION pos = m_drawing.m_shapes.GetHeadPosition(); pos;)
        if (CShape* s = m_drawing.m_shapes.GetNextShape(pos))
            s->EnsureLayerExists(&m_drawing.m_layers);
    BeginWait(FALSE, 0, 0);
    RefreshViews();
}

void COrlaDoc::OnEditUndo()
{
    if (!CanUndo())
        return;
    MoveContents(m_undoRecord.editPointsAfter, m_undoRecord.editPoints);
    CDocFrameLink* f = Frame();
    const int undoKind = m_undoRecord.undoFlags[2];
    if (undoKind == kUndoOrigin) {
        RedrawOrigin();
        std::swap(m_drawSet.m_origin, m_undoRecord.originBefore);
        RedrawOrigin();
        SetRedoKind(kUndoOrigin);
        m_undoRecord.undoFlags[0] = 0;
        RefreshToolPalette();
    }
    // ---- font design: the design font and its undo record change places
    if (undoKind == kUndoFont) {
        ExchangeDesignFont(*this);
        SetRedoKind(kUndoFont);
    }
    if (m_undoRecord.undoFlags[0]) {
        const bool selWasEmpty = !Selection().HasShapes();
        if (selWasEmpty && undoKind == kUndoShapes && f) {
            f->ClearEntryFields();
            f->EndCurrentTool(0);
        }
        ShowDistortFrame(FALSE);
        ResetViewsRubberBand();
        const int frameWasShown = m_editState.frameShown;
        CopyList(m_undoRecord.selAfter, Selection());
        m_undoRecord.frameShownAfter = frameWasShown;
        m_undoRecord.frameCentreAfter = m_selectionState.TransformFrame().m_centre;
        MoveContents(m_undoRecord.editCopiesAfter, m_undoRecord.editCopies);
        Selection().RemoveAll();
        if (!selWasEmpty) {
            CopyList(Selection(), m_undoRecord.selBefore);
            MoveContents(m_undoRecord.editCopies, m_undoRecord.editCopiesBefore);
            MoveContents(m_undoRecord.editPoints, m_undoRecord.editPointsBefore);
        }
        m_undoRecord.selBefore.RemoveAll();
        m_undoRecord.editCopiesBefore.DeleteAll();
        m_undoRecord.editPointsBefore.DeleteAll();
        SwapShapesForUndo(TRUE);

        RedrawSwappedShapes(frameWasShown, &m_undoRecord.selAfter, m_undoRecord.frameShownBefore, m_undoRecord.frameCentreBefore);
        RefreshToolPalette();
        SetRedoAvailable();
    }
    // Whatever was undone changed the drawing from what was last saved.
    MarkModified(TRUE);
    ResumeToolAfterSwap(f, undoKind);
}

void COrlaDoc::OnEditRedo()
{
    CDocFrameLink* f = Frame();
    if (!CanRedo() || (f && !f->OffersCommand(ID_EDIT_REDO)))
        return;
    const int redoKind = m_undoRecord.undoFlags[3];
    if (redoKind == kUndoOrigin) {
        RedrawOrigin();
        std::swap(m_drawSet.m_origin, m_undoRecord.originBefore);
        RedrawOrigin();
        SetUndoKind(kUndoOrigin);
        m_undoRecord.undoFlags[1] = 0;
        RefreshToolPalette();
    }
    // ---- font design: the design font and its undo record change places
    if (redoKind == kUndoFont) {
        ExchangeDesignFont(*this);
        SetUndoKind(kUndoFont);
    }
    if (m_undoRecord.undoFlags[1]) {
        ShowDistortFrame(FALSE);
        ResetViewsRubberBand();
        const int frameWasShown = m_editState.frameShown;
        CopyList(m_undoRecord.selBefore, Selection());
        MoveContents(m_undoRecord.editCopiesBefore, m_undoRecord.editCopies);
        MoveContents(m_undoRecord.editPointsBefore, m_undoRecord.editPoints);
        Selection().RemoveAll();
        CopyList(Selection(), m_undoRecord.selAfter);
        MoveContents(m_undoRecord.editCopies, m_undoRecord.editCopiesAfter);
        MoveContents(m_undoRecord.editPoints, m_undoRecord.editPointsAfter);
        m_undoRecord.selAfter.RemoveAll();
        SwapShapesForUndo(FALSE);

        RedrawSwappedShapes(frameWasShown, &m_undoRecord.selBefore, m_undoRecord.frameShownAfter, m_undoRecord.frameCentreAfter);
        RefreshToolPalette();
        SetUndoAvailable(FALSE);
    }
    MarkModified(TRUE);
    ResumeToolAfterSwap(f, redoKind);
}

// After undo or redo has swapped shapes: the old selection or frame goes, what changed is
// redrawn, and the new selection comes back with its frame where one was shown.
void COrlaDoc::RedrawSwappedShapes(int frameWasShown, CShapeList* oldSelection, int frameShownThen,
                                   const CDPoint& frameCentreThen)
{
    const CDrawDisplay& d = *Display();
    if (frameWasShown)
        ShowTransformFrame(FALSE, 1, FALSE);
    else
        RedrawSelection(oldSelection, 1);
    CDRect rect;
    bool any = false;
    UnionExtent(rect, any, m_undoRecord.added);
    UnionExtent(rect, any, m_undoRecord.removed);
    if (any) {
        const int m = std::max(d.m_handleMargin, d.m_singlePointSize) / 2 + 2;
        RedrawRect(rect, 1, m, m, m, m);
    }
    if (frameWasShown && Selection().HasShapes()) {
        FitFrameRectToSelection();
        if (frameShownThen)
            m_selectionState.TransformFrame().m_centre = frameCentreThen;
        ShowTransformFrame(TRUE, 1, !frameShownThen);
    } else if (Selection().HasShapes()) {
        DrawListInViews(&Selection(), 1);
    }
}

// The tool's next point follows on from the topmost shape that has a reference point; the
// select tool starts again, any other tool ends.
void COrlaDoc::ResumeToolAfterSwap(CDocFrameLink* f, int kind)
{
    m_lastPoint = CDPoint();
    for (POSITION pos = m_drawing.m_shapes.GetTailPosition(); pos;)
        if (CShape* s = m_drawing.m_shapes.GetPrevShape(pos); s && s->GetReferencePoint(&m_lastPoint))
            break;
    m_refPoint = m_lastPoint;
    ReturnToSelecting(f, kind == kUndoFont ? 1 : 0);
    m_editState.undoInProgress = 0;
}

void COrlaDoc::ReturnToSelecting(CDocFrameLink* f, int endOption)
{
    // With nothing left to select, re-entering Select Objects would answer "Nothing to select!" in
    // a box that swallows the next key (a Redo, typically): the tool simply ends.
    const bool selectingNothing = m_toolState.curTool == kCmdSelectObjects && NothingVisible();
    if ((m_toolState.curTool == kCmdSelectObjects || m_toolState.curTool == kCmdFontGridEdit) && !selectingNothing) {
        // A select tool already current would not start again from the frame's tool selection:
        // it is re-entered, so its frame shows about the new selection.
        m_toolState.step = 0;
        SetToolEvent(kEventReapply);
        if (f)
            f->SendCommand(static_cast<UINT>(m_toolState.curTool));
    } else if (f) {
        f->EndCurrentTool(endOption);
    }
}

void COrlaDoc::AfterDrawingListEdit()
{
    // Undo and redo fill and empty slots in drawing order, so the new shapes are listed in it.
    m_undoRecord.added.ReorderByList(&m_drawing.m_shapes);
    m_drawing.InvalidateIndex();
    m_drawing.RecalcExtent();
}

BOOL COrlaDoc::NothingVisible() const { return m_drawing.GetLastVisibleShape() == nullptr; }

// Unmask: every selected mask gives back its contents and a copy of the shape it was clipped by,
// in its place in the drawing order, as one undoable step.
#include "document/core/arrangeids.h"
#include "document/core/cmdstateids.h"
#include "document/core/orladoc.h"
#include "shapes/core/shape.h"

namespace {
// The first two are compared with the answer of CanUnmask, the third with that of Unmask, so the
// values must match what those two return.
constexpr int kTestNothingSelected = 1;
constexpr int kTestNotApplicable = 2;
constexpr int kEditTooMany = 3;
}  // namespace

void COrlaDoc::OnUnmask()
{
    CDocFrameLink* f = Frame();
    if (f && !f->OffersCommand(cmdstate::kUnmask))
        return;
    const int test = m_selection.CanUnmask();
    if (test == kTestNothingSelected) {
        ErrorBox(kStrNothingSelected);
        if (f)
            f->EndCurrentTool(0);
        return;
    }
    if (test == kTestNotApplicable) {
        ErrorBox(kStrNothingToUnmask);
        return;
    }
    // All the refusals come before ClearUndo, so a refused command leaves the previous undo step
    // usable.
    if (CheckObjectLimit())
        return;
    BeginWait(TRUE, kPromptUnmasking, 0);
    // Discarding the earlier step also strips its empty slots from the drawing order before new
    // ones can be made.
    ClearUndo();
    m_selection.ReorderByList(&m_drawing.m_shapes);
    for (POSITION pos = m_selection.GetHeadPosition(); pos;)
        m_selBefore.AddShape(m_selection.GetNextShape(pos));
    const int result = m_drawing.m_shapes.Unmask(&m_selection, &m_removed, &m_added);
    AfterDrawingListEdit();
    // The message does not end the command: masks already taken out still become an undoable step
    // below.
    if (result == kEditTooMany)
        ErrorBox(kStrUnmaskIncomplete);
    if (m_removed.HasShapes()) {
        // TRUE records the frame's shown state and centre, so this must run before the frame is
        // hidden and frameShown is cleared.
        SetUndoAvailable(TRUE);
        MarkModified(TRUE);
    }
    if (m_editState.frameShown) {
        ShowTransformFrame(FALSE, 1, FALSE);
    } else {
        CDRect area;
        if (m_removed.GetExtent(&area))
            RedrawRect(area, 1, kRedrawMarginPlain, kRedrawMarginPlain, kRedrawMarginPlain, kRedrawMarginPlain);
    }
    m_selection.RemoveAll();
    m_editState.frameShown = 0;
    RedrawSelection(&m_added, 1);
    BeginWait(FALSE, 0, 0);
    if (f)
        f->EndCurrentTool(0);
}

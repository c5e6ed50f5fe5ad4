// Delete Any and Delete Part: tools that delete what the user clicks, one click at a time, each
// click one undoable step. Delete Part keeps the pieces of the clicked shape that lie beyond its
// nearest crossings with other shapes on either side of the click.
#include "document/core/arrangeids.h"
#include "document/core/orladoc.h"
#include "document/tools/lineids.h"
#include "document/tools/roundids.h"
#include "shapes/core/shape.h"

namespace {
constexpr int kStepStart = 0;
constexpr int kStepLocate = 1;
// Nothing is left to delete: the tool stays chosen and answers no event until another is chosen.
constexpr int kStepIdle = 2;
}  // namespace

void COrlaDoc::OnDeleteAny() { RunDeleteTool(FALSE); }

void COrlaDoc::OnDeletePart() { RunDeleteTool(TRUE); }

void COrlaDoc::RunDeleteTool(BOOL part)
{
    const int id = part ? kCmdDeletePart : kCmdDeleteAny;
    // Chosen from a menu that does not start tools, the command makes itself the current tool.
    if (m_curTool != id && !SelectTool(id, kCmdDoesNothing, 0))
        return;
    int event = ToolEvent();
    CDocFrameLink* f = Frame();
    for (;;) {
        if (m_step == kStepStart) {
            if (part && CheckObjectLimit())
                return;
            EndOperation(1, 1, 1, 1, 1);
            if (NothingVisible()) {
                FinishWithGhosts(0, 0, kStrNothingToDelete, 0);
                m_step = kStepIdle;
                return;
            }
            NextStep(part ? static_cast<int>(kPromptLocatePart) : static_cast<int>(kPromptLocateObject),
                     kRubberStartPoint);
            return;
        }
        if (m_step != kStepLocate)
            return;
        if (event == kEventCancel) {
            m_step = kFinishedStep;
        } else if (event == kEventLeftDown) {
            if (part)
                BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
            CShape* shape = LocateShape(m_eventPoint, 0, nullptr);
            if (!shape) {
                BeginWait(FALSE, 0, 0);
                if (f)
                    f->Beep();
                if (!part)
                    return;
                m_step = kStepStart;
            } else {
                ClearUndo();
                RedrawShape(shape, 1);
                if (part) {
                    shape->DeletePart(m_eventPoint, &m_drawing.m_shapes, &m_added, &m_intersect);
                    SetPrompt(kPromptDrawingWait);
                    m_drawing.ReplaceShapeByList(shape, &m_added);
                } else {
                    m_drawing.NullOutEntry(shape);
                }
                m_removed.AddShape(shape);
                RedrawSelection(&m_added, 1);
                BeginWait(FALSE, 0, 0);
                MarkModified(TRUE);
                SetUndoAvailable(TRUE);
                if (!part)
                    CheckObjectLimit();
                m_step = !part && NothingVisible() ? kFinishedStep : kStepStart;
            }
        } else {
            return;
        }
        if (m_step == kFinishedStep) {
            if (f)
                f->EndCurrentTool(0);
            return;
        }
        // Back at the start: the prompt for the next click shows at once.
        event = kEventStartStep;
    }
}

// Clip Paths / Create by Locating Boundary: the region around a clicked point, with any islands
// clicked after it, becomes a clip path.
#include <new>

#include "document/core/arrangeids.h"
#include "document/core/makepcbconst.h"
#include "document/core/orladoc.h"
#include "document/tools/boundaryids.h"
#include "document/tools/lineids.h"
#include "foundation/promptids.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"

namespace {

// Runs as a small state machine that is entered again for each event and keeps its place in
// m_step. A left click traces the boundary into m_previews[0], a message box asks about islands,
// and each island click traces into that same path, so the preview carries the result from one
// event to the next. Answering No hands over to FinishBoundaryClipPath, which splits the path,
// adds it to the drawing and ends the tool. Cancelling or a failed trace goes back to the start
// step, except a cancel at the first boundary, which ends the tool.
enum ClipBoundaryStep : int {
    kClipStepStart = 0,
    kClipStepBoundary = 1,
    kClipStepIslands = 2,
    kClipStepEnd = 10,
};

// The split answer of a path that holds an open run or a single point.
constexpr int kSplitUnsuitable = 2;

} // namespace

void COrlaDoc::OnClipPathFromBoundary()
{
    if (m_curTool != kToolClipPathFromBoundary && !SelectTool(kToolClipPathFromBoundary, kCmdDoesNothing, 0))
        return;
    CDocFrameLink* f = Frame();
    int event = ToolEvent();
    for (;;) {
        if (m_step == kClipStepStart) {
            if (CheckObjectLimit()) {
                m_step = kClipStepEnd;
            } else {
                EndOperation(1, 1, 1, 1, 1);
                SetPickFlags(1, 0);
                NextStep(kPromptLocateClipBoundary, kRubberStartPoint);
                return;
            }
        } else if (m_step == kClipStepBoundary || m_step == kClipStepIslands) {
            const bool island = m_step == kClipStepIslands;
            if (event == kEventCancel) {
                // Cancel backs out one level: among the islands it starts over with a new
                // boundary, at the first boundary it leaves the tool.
                m_step = island ? kClipStepStart : kClipStepEnd;
            } else if (event != kEventLeftDown || (island && !m_editState.chooseGhostA)) {
                return;
            } else {
                SetPickFlags(0, 0);
                SetPrompt(kPromptFindingBoundary);
                // After the first click the path exists and must be reused, since a new one would
                // lose the boundary traced before.
                if (m_previewCount == 0 || !m_previews[0]) {
                    m_previews[0] = new (std::nothrow) CPath(&m_noPen, &m_noBrush, CurrentLayer(), kPathClip);
                    m_previewCount = m_previews[0] ? 1 : 0;
                }
                m_previewMode = 1;
                // The message is preset for a failed allocation, because TraceBoundary is then not
                // called and cannot set it.
                int message = m_previewCount ? 0 : kStrNoContinuousPath;
                if (!m_previewCount || !TraceBoundary(static_cast<CPath*>(m_previews[0]), m_eventPoint, &message, TRUE,
                                                      FALSE, FALSE, nullptr)) {
                    ReportTraceFailure(message);
                    m_step = kClipStepStart;
                } else {
                    SetPrompt(IDS_EMPTY_PROMPT);
                    // With no frame there is nobody to ask, so the answer counts as No and the
                    // path is finished at once.
                    const int answer = f ? f->MessageBoxTitled(island ? kStrClipAnyMoreIslands : kStrClipAnyIslands,
                                                               IDS_PROMPT_QUESTION, MB_YESNOCANCEL | MB_ICONQUESTION)
                                         : IDNO;
                    if (answer == IDYES) {
                        SetPickFlags(1, 0);
                        SetPrompt(kPromptLocateClipIsland);
                        m_step = kClipStepIslands;
                        return;
                    }
                    if (answer == IDNO) {
                        FinishBoundaryClipPath();
                        return;
                    }
                    m_step = kClipStepStart;
                }
            }
        } else {
            return;
        }
        if (m_step == kClipStepEnd) {
            m_step = kClipStepStart;
            if (f)
                f->EndCurrentTool(0);
            return;
        }
        // The click is used up here; the next pass must not take it for a click of the new step.
        event = kEventStartStep;
    }
}

void COrlaDoc::FinishBoundaryClipPath()
{
    CDocFrameLink* f = Frame();
    auto* path = dynamic_cast<CPath*>(m_previewCount > 0 ? m_previews[0] : nullptr);
    BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    if (path) {
        path->Recalc();
        int abortFlag = 0;
        if (path->SplitAtIntersections(kAbortNever, &abortFlag) == kSplitUnsuitable) {
            ErrorBox(kStrClipPathUnsuitable);
            // This deletes the path, so nothing after this branch may use the local pointer.
            DeleteGhostsAndPreviewsForTool();
        } else {
            DrawShapeInViews(path, 1);
            m_previewMode = 0;
            SetPrompt(kPromptDrawingWait);
            m_selection.AddShape(path);
            AddNewShape(path, 1);
            BeginWait(FALSE, 0, 0);
            if (f)
                f->MessageBoxTitled(kStrClipPathCreated, IDS_PROMPT_INFORMATION, MB_OK | MB_ICONINFORMATION);
        }
    }
    // After a successful split the path belongs to the drawing, so the slot is cleared without a
    // delete.
    m_previews[0] = nullptr;
    m_previewCount = 0;
    m_step = kClipStepStart;
    BeginWait(FALSE, 0, 0);
    if (f)
        f->EndCurrentTool(0);
}

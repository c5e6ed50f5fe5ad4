// Edit > Coordinate Origin: moving the user origin with a click, and putting it back on the
// media's bottom left corner.
#include <cmath>

#include "document/core/orladoc.h"
#include "foundation/promptids.h"

namespace {
enum OriginCommand : UINT {
    kCmdMoveOrigin = 33326,    // Edit/Coordinate Origin/Move
    kCmdResetOrigin = 33706,   // Edit/Coordinate Origin/Reset
    kCmdRelocateOrigin = 33876,   // the Coordinate Origin dialog's "Locate new origin now"
};
enum OriginString : int {
    kStrRelocateOrigin = 1155,     // "Are you sure you wish to re-locate the Coordinate Origin?"
    kStrResetOrigin = 1156,        // "Are you sure you wish to reset the Coordinate Origin to ..."
    kStrOriginAtCorner = 1168,     // "Coordinate Origin is already at the bottom LH corner of the media"
    kPromptLocateOrigin = 376,     // "Locate coordinate origin"
};
constexpr int kRubberOriginMark = 83;   // the circle cursor mark
// The tool ends here after taking a new origin; the drawing has then changed.
constexpr int kOriginTakenStep = 11;
constexpr double kAtCorner = 1e-6;
}  // namespace

void COrlaDoc::OnMoveOrigin() { LocateOriginTool(TRUE); }
void COrlaDoc::OnRelocateOrigin() { LocateOriginTool(FALSE); }

void COrlaDoc::LocateOriginTool(BOOL ask)
{
    CDocFrameLink* f = Frame();
    int& step = m_toolState.step;
    if (step == 0) {
        if (ask && f && f->MessageBoxTitled(kStrRelocateOrigin, IDS_PROMPT_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            step = kFinishedStep;
        } else {
            EndOperation(TRUE, TRUE, TRUE, TRUE, TRUE);
            m_drawSet.m_originVisible = 1;
            RedrawOrigin();
            SetPrompt(kPromptLocateOrigin);
            SetRubberBandKind(kRubberOriginMark);
            step = 1;
        }
    } else if (step == 1) {
        const int event = ToolEvent();
        if (event == kEventLeftDown) {
            const CDPoint point = m_toolState.eventPoint;
            if (!point.Equals(m_drawSet.m_origin)) {
                RedrawOrigin();
                m_undoRecord.originBefore = m_drawSet.m_origin;
                m_drawSet.m_origin = point;
                SetUndoKind(kUndoOrigin);
                UpdateAllViews(nullptr);
            }
            step = kOriginTakenStep;
        } else if (event == kEventCancel) {
            step = kFinishedStep;
        }
    }
    if (step != kFinishedStep && step != kOriginTakenStep)
        return;
    if (step == kOriginTakenStep)
        MarkModified(TRUE);
    if (f)
        f->EndCurrentTool(0);
}

void COrlaDoc::ResetOrigin(BOOL show, BOOL redraw)
{
    if (m_drawSet.m_originVisible) {
        m_drawSet.m_originVisible = 0;
        if (redraw)
            RedrawOrigin();
    }
    m_undoRecord.originBefore = m_drawSet.m_origin;
    m_drawSet.m_origin = CDPoint(0.0, 0.0);
    m_drawSet.m_originVisible = show;
    if (show && redraw)
        RedrawOrigin();
}

void COrlaDoc::OnResetOrigin()
{
    CDPoint& origin = m_drawSet.m_origin;
    CDocFrameLink* f = Frame();
    if (std::fabs(origin.x) < kAtCorner && std::fabs(origin.y) < kAtCorner) {
        if (f)
            f->MessageBoxTitled(kStrOriginAtCorner, IDS_PROMPT_INFORMATION, MB_OK | MB_ICONINFORMATION);
        origin = CDPoint(0.0, 0.0);
        return;
    }
    if (!f || f->MessageBoxTitled(kStrResetOrigin, IDS_PROMPT_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    ResetOrigin(m_drawSet.m_originVisible, TRUE);
    SetUndoKind(kUndoOrigin);
    // The origin is saved with the drawing: closing it must not lose the change unasked.
    MarkModified(TRUE);
    UpdateAllViews(nullptr);
}

void COrlaDoc::InstallOriginCommands()
{
    OnCommandId(kCmdMoveOrigin, [this] { OnMoveOrigin(); });
    OnCommandId(kCmdRelocateOrigin, [this] { OnRelocateOrigin(); });
    OnCommandId(kCmdResetOrigin, [this] { OnResetOrigin(); });
}

// The Font Grid's tools: selecting design frames, and the character width controls that set the
// advances of characters by dragging.
#include <algorithm>
#include <cmath>

#include "document/core/orladoc.h"
#include "document/tools/fontdesigntoolids.h"
#include "document/tools/fontdesigntools.h"
#include "shell/commandids.h"

namespace {

// Runs the two mouse tools of the font grid, which share one step counter: 0 arms the tool, 1
// waits for a press and release, and in the width tool 2 waits for the click that places a marker.
// FrameSelectTool is the entry point and hands over to WidthControlTool while designFramesShown is
// set. The press is kept in the tools' frame press record, because the matching release arrives in
// a later call. OnWidthControlsOn and OnEndWidthControls switch between the modes, turning
// selected frames into markers and back.
constexpr double kClickPixels = 3.0;

bool IsPress(int event) { return event == kEventLeftDown || event == kEventRightDown; }
bool IsRelease(int event) { return event == kEventLeftUp || event == kEventRightUp; }

} // namespace

// Called once per event. A press only records where it began; the release selects, sets the step
// to 0 and falls into the arming block in the same call, so the next selection can start at once.
void COrlaDoc::FrameSelectTool()
{
    CFramePress& press = Tools().Get<CFontDesignTools>().FramePress();
    // This comes before any step handling, since the step number means something different in each
    // tool.
    if (m_editState.designFramesShown) {
        WidthControlTool();
        return;
    }
    const int event = ToolEvent();
    if (m_toolState.step == 1 && event == kEventCancel) {
        press.picking = 0;
        if (CDocFrameLink* f = Frame())
            f->EndCurrentTool(0);
        return;
    }
    if (m_toolState.step == 1 && IsPress(event)) {
        press.at = m_toolState.eventPoint;
        // The keys are sampled at the press, so letting go of Shift or Ctrl during the drag
        // changes nothing.
        press.shift = event == kEventRightDown ? 1 : m_toolState.keyShift;
        press.ctrl = m_toolState.keyCtrl;
        SetRubberBandKind(kRubberFrameBox);
        return;
    }
    if (m_toolState.step == 1 && IsRelease(event)) {
        press.picking = 0;
        BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
        CDRect changed;
        // Shift (or the right button) adds to the selection and Ctrl toggles: either keeps the
        // frames outside the box as they are.
        const BOOL keepOthers = press.shift || press.ctrl;
        if (m_designFont.SelectFrames(press.at, m_toolState.eventPoint, keepOthers, m_toolState.eventDrawParams, &changed))
            RedrawFontCells(changed);
        BeginWait(FALSE, 0, 0);
        m_toolState.step = 0;
    }
    if (m_toolState.step == 0) {
        EndOperation(1, 1, 1, 0, 0);
        press.picking = 1;
        NextStep(kPromptSelectFrames, kRubberNone);
        m_toolState.step = 1;
        RefreshToolPalette();
        m_editState.leftDragRequest = m_editState.rightDragRequest = 1;
    }
}

// Does nothing outside a font drawing. The step returns to 0 so that the next pass arms the width
// tool instead of acting on a step left by frame selection.
void COrlaDoc::OnWidthControlsOn()
{
    CWidthDragRequest& drag = Tools().Get<CFontDesignTools>().WidthDrag();
    if (!IsFontDrawing())
        return;
    m_editState.designFramesShown = 1;
    int failed = 0;
    CDRect changed;
    m_designFont.SelectedFramesToWidthMarkers(&drag.points, &failed, &changed);
    RedrawAllViews();
    m_toolState.step = 0;
    if (CDocFrameLink* f = Frame())
        f->SendCommand(kCmdFontGridEdit);
}

void COrlaDoc::OnEndWidthControls()
{
    CWidthDragRequest& drag = Tools().Get<CFontDesignTools>().WidthDrag();
    if (!m_editState.designFramesShown)
        return;
    m_editState.designFramesShown = 0;
    // The markers must become selected frames before the list is emptied, or the selection would
    // be lost on leaving the mode.
    m_designFont.WidthMarkersToSelectedFrames(&drag.points);
    drag.points.DeleteAll();
    RedrawAllViews();
    m_toolState.step = 0;
    if (CDocFrameLink* f = Frame())
        f->SendCommand(kCmdFontGridEdit);
}

// Moving a marker takes two clicks: press and release on it to pick it up, then a left press to
// place it. Branches that break with step 0 re-arm the tool at the bottom; those that return leave
// the step as they set it.
void COrlaDoc::WidthControlTool()
{
    CFontDesignTools& tools = Tools().Get<CFontDesignTools>();
    CFramePress& press = tools.FramePress();
    CWidthDragRequest& drag = tools.WidthDrag();
    const int event = ToolEvent();
    CDRect changed;
    switch (m_toolState.step) {
    case 1:
        if (event == kEventCancel) {
            if (CDocFrameLink* f = Frame())
                f->EndCurrentTool(0);
            return;
        }
        if (IsPress(event)) {
            press.at = m_toolState.eventPoint;
            press.shift = event == kEventRightDown ? 1 : m_toolState.keyShift;
            press.ctrl = m_toolState.keyCtrl;
            SetRubberBandKind(kRubberFrameBox);
            return;
        }
        if (!IsRelease(event))
            return;
        {
            const double px = EventPixelSize();
            // The limit is in screen pixels, so it feels the same at any zoom. With 0.5 units per
            // pixel, a movement of 1.4 units is a click and one of 1.5 is already a box.
            const bool click = std::hypot(m_toolState.eventPoint.x - press.at.x, m_toolState.eventPoint.y - press.at.y)
                < kClickPixels * px;
            CDPoint marker;
            const BOOL onMarker = click
                && m_designFont.HitWidthMarker(press.at, m_toolState.eventDrawParams, &marker, nullptr, nullptr);
            if (onMarker && !press.ctrl) {
                // Picking up a marker outside the selection drops the selection, so mode becomes
                // 0; a marker within it keeps the set and gives mode 1.
                if (!drag.points.Contains(marker))
                    drag.points.DeleteAll();
                drag.mode = drag.points.Contains(marker) ? 1 : 0;
                drag.start = marker;
                drag.current = marker;
                m_refPoint = marker;
                SetHandleIndex(3);
                NextStep(kPromptMoveWidthControl, kRubberWidthControl);
                m_toolState.step = 2;
                RedrawAllViews();
                return;
            }
            // Ctrl is down here, so the marker joins the set and no move starts.
            if (onMarker) {
                drag.points.AddUnique(marker);
                RedrawAllViews();
            } else if (click) {
                // A plain click on empty space first clears the markers and, once none are left,
                // leaves the mode. Shift or the right button leaves at once. The return keeps the
                // re-arming below from running after the mode has ended.
                if (drag.points.IsEmpty() || press.shift) {
                    OnEndWidthControls();
                    return;
                }
                drag.points.DeleteAll();
                RedrawAllViews();
            } else {
                CDRect box;
                box.SetFromPoints(press.at, m_toolState.eventPoint);
                if (m_designFont.SelectWidthMarkersInBox(box, &drag))
                    RedrawAllViews();
            }
        }
        m_toolState.step = 0;
        break;
    case 2:
        // Cancelling drops the move but keeps the selected markers.
        if (event == kEventCancel) {
            SetHandleIndex(kNoHandle);
            RedrawAllViews();
            m_toolState.step = 0;
            break;
        }
        if (event != kEventLeftDown)
            return;
        {
            CDPoint left, right;
            CDRect limits;
            m_designFont.GetWidthDragLimits(drag, &left, &right, &limits);
            // Only x is limited. With limits 10 and 50, a click at 62 gives 50 and one at 3 gives
            // 10. If the right limit falls below the left, both become the left one, because
            // std::clamp needs its bounds in order.
            drag.current = m_toolState.eventPoint;
            // A marker never passes its character origin nor its frame's inner right edge.
            drag.current.x = std::clamp(m_toolState.eventPoint.x, left.x, std::max(left.x, right.x));
            SetHandleIndex(kNoHandle);
            BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
            ClearUndo();
            // The undo font and the old marker positions are taken before MoveWidthMarkers, which
            // changes the font and is given the drag record to work on.
            m_designFont.PrepareUndoFont(&m_fontUndo);
            m_editPointsBefore.DeleteAll();
            for (POSITION pos = drag.points.GetHeadPosition(); pos;)
                m_editPointsBefore.AddUnique(*drag.points.GetNextPoint(pos));
            m_designFont.MoveWidthMarkers(&drag, &m_fontUndo, &changed);
            SetUndoKind(kUndoFont);
            MarkModified(TRUE);
            RedrawAllViews();
            BeginWait(FALSE, 0, 0);
        }
        m_toolState.step = 0;
        break;
    default:
        break;
    }
    // Reached from step 0 itself and after each finished or cancelled action, so the tool stays
    // active until it is ended.
    if (m_toolState.step == 0) {
        EndOperation(0, 0, 0, 0, 0);
        NextStep(kPromptWidthControl, kRubberNone);
        m_toolState.step = 1;
        m_editState.leftDragRequest = m_editState.rightDragRequest = 1;
    }
}

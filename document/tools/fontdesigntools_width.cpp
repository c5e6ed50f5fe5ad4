// The Font Grid's tools: selecting design frames, and the character width controls that set the
// advances of characters by dragging.
#include <algorithm>
#include <cmath>

#include "document/core/docids.h"
#include "document/core/fontdesignstate.h"
#include "document/core/toolcontext.h"
#include "document/tools/fontdesigntoolids.h"
#include "document/tools/fontdesigntools.h"
#include "foundation/promptids.h"
#include "shell/commandids.h"

namespace {

constexpr double kClickPixels = 3.0;
// The handle the views' rubber band follows while a width marker is dragged.
constexpr int kWidthMarkerHandle = 3;

bool IsPress(int event) { return event == kEventLeftDown || event == kEventRightDown; }
bool IsRelease(int event) { return event == kEventLeftUp || event == kEventRightUp; }

// The press that starts a box or a click: the right button adds to the selection as Shift does.
void TakePress(CToolContext& ctx, CFramePress& press)
{
    // The modifier keys are stored at the press and read again at the release, so letting go of
    // Shift or Ctrl during the drag does not change what the box or click does.
    press.at = ctx.Point();
    press.shift = ctx.Event() == kEventRightDown ? 1 : (ctx.ShiftHeld() ? 1 : 0);
    press.ctrl = ctx.CtrlHeld() ? 1 : 0;
    ctx.ResetRubberBand();
    ctx.SetRubberKind(kRubberFrameBox);
}

} // namespace

// Entered once per event, with the progress kept in the context's step. Step 0 arms the tool and
// moves to step 1, where a press is stored and the matching release selects the frames between the
// two points. The release sets step 0 again and falls through to the arming block, so the tool is
// ready for the next box without another command.
void CFontDesignTools::FrameSelectTool(CToolContext& ctx)
{
    CFramePress& press = m_framePress;
    // While the width controls are shown, the same command drives the markers instead, and the
    // frame steps below must not see the event.
    if (ctx.WidthControlsShown()) {
        WidthControlTool(ctx);
        return;
    }
    const int event = ctx.Event();
    if (ctx.Step() == 1 && event == kEventCancel) {
        press.picking = 0;
        ctx.EndTool();
        return;
    }
    if (ctx.Step() == 1 && IsPress(event)) {
        TakePress(ctx, press);
        return;
    }
    if (ctx.Step() == 1 && IsRelease(event)) {
        press.picking = 0;
        ctx.BeginWait(IDS_PROMPT_CALCULATING);
        CDRect changed;
        // Shift (or the right button) adds to the selection and Ctrl toggles: either keeps the
        // frames outside the box as they are.
        const BOOL keepOthers = press.shift || press.ctrl;
        if (ctx.FontDesign().Font().SelectFrames(press.at, ctx.Point(), keepOthers, ctx.EventView(), &changed))
            ctx.RedrawArea(changed);
        ctx.EndWait();
        ctx.SetStep(0);
    }
    if (ctx.Step() == 0) {
        ctx.EndOperationKeepingWidthControls();
        press.picking = 1;
        ctx.NextStep(kPromptSelectFrames, kRubberNone);
        ctx.SetStep(1);
        ctx.RefreshToolPalette();
        ctx.AskForDrags();
    }
}

// The selected frames are turned into width markers, which become the marker selection in
// m_widthDrag.points. The shown flag is set before the grid command is run again at step 0,
// because FrameSelectTool chooses between frames and markers by that flag.
void CFontDesignTools::OnWidthControlsOn(CToolContext& ctx)
{
    if (!ctx.FontDesign().IsShown())
        return;
    ctx.ShowWidthControls(true);
    int failed = 0;
    CDRect changed;
    ctx.FontDesign().Font().SelectedFramesToWidthMarkers(&m_widthDrag.points, &failed, &changed);
    ctx.RedrawAll();
    ctx.SetStep(0);
    ctx.RunCommand(kCmdFontGridEdit);
}

// Reverses OnWidthControlsOn: the markers still selected become the frame selection. They have to
// be converted before the list is emptied, and the flag is cleared first so that the command
// started at the end selects frames again.
void CFontDesignTools::OnEndWidthControls(CToolContext& ctx)
{
    if (!ctx.WidthControlsShown())
        return;
    ctx.ShowWidthControls(false);
    ctx.FontDesign().Font().WidthMarkersToSelectedFrames(&m_widthDrag.points);
    m_widthDrag.points.DeleteAll();
    ctx.RedrawAll();
    ctx.SetStep(0);
    ctx.RunCommand(kCmdFontGridEdit);
}

// Step 1 waits for a press and its release, which picks a marker, boxes several or clicks beside
// them; step 2 has a marker on the cursor until the next left press drops it. Paths that leave the
// step at 0 reach the block at the end, which arms step 1 again; those that must keep waiting
// return early.
void CFontDesignTools::WidthControlTool(CToolContext& ctx)
{
    CFramePress& press = m_framePress;
    CWidthDragRequest& drag = m_widthDrag;
    CKVFont& font = ctx.FontDesign().Font();
    const int event = ctx.Event();
    const CDPoint& at = ctx.Point();
    CDRect changed;
    switch (ctx.Step()) {
    case 1:
        if (event == kEventCancel) {
            ctx.EndTool();
            return;
        }
        if (IsPress(event)) {
            TakePress(ctx, press);
            return;
        }
        if (!IsRelease(event))
            return;
        {
            const bool click = std::hypot(at.x - press.at.x, at.y - press.at.y) < kClickPixels * ctx.PixelSize();
            CDPoint marker;
            const BOOL onMarker = click && font.HitWidthMarker(press.at, ctx.EventView(), &marker, nullptr, nullptr);
            if (onMarker && !press.ctrl) {
                // Dragging a marker outside the selection drops the selection first, so the mode
                // becomes 0; a marker inside it keeps the selection and gives mode 1.
                if (!drag.points.Contains(marker))
                    drag.points.DeleteAll();
                drag.mode = drag.points.Contains(marker) ? 1 : 0;
                drag.start = marker;
                drag.current = marker;
                ctx.SetReferencePoint(marker);
                ctx.SetDraggedHandle(kWidthMarkerHandle);
                ctx.NextStep(kPromptMoveWidthControl, kRubberWidthControl);
                ctx.SetStep(2);
                ctx.RedrawAll();
                return;
            }
            if (onMarker) {
                drag.points.AddUnique(marker);
                ctx.RedrawAll();
            } else if (click) {
                // A click beside the markers first clears the selection; a second one, or one with
                // Shift, leaves the width controls. OnEndWidthControls has already restarted the
                // command, hence the return instead of the arming block below.
                if (drag.points.IsEmpty() || press.shift) {
                    OnEndWidthControls(ctx);
                    return;
                }
                drag.points.DeleteAll();
                ctx.RedrawAll();
            } else {
                CDRect box;
                box.SetFromPoints(press.at, at);
                if (font.SelectWidthMarkersInBox(box, &drag))
                    ctx.RedrawAll();
            }
        }
        ctx.SetStep(0);
        break;
    case 2:
        // The font has not been touched during the drag, so a cancel has nothing to put back.
        if (event == kEventCancel) {
            ctx.SetDraggedHandle(kNoHandle);
            ctx.RedrawAll();
            ctx.SetStep(0);
            break;
        }
        if (event != kEventLeftDown)
            return;
        {
            CDPoint left, right;
            CDRect limits;
            font.GetWidthDragLimits(drag, &left, &right, &limits);
            drag.current = at;
            // A marker never passes its character origin nor its frame's inner right edge.
            drag.current.x = std::clamp(at.x, left.x, std::max(left.x, right.x));
            ctx.SetDraggedHandle(kNoHandle);
            ctx.BeginWait(IDS_PROMPT_CALCULATING);
            ctx.DropUndoStep();
            CKVFont& undo = ctx.FontDesign().UndoFont();
            // The undo font and the selected points are stored before MoveWidthMarkers changes the
            // advances; afterwards the former state would be gone.
            font.PrepareUndoFont(&undo);
            ctx.KeepPointsForUndo(drag.points);
            font.MoveWidthMarkers(&drag, &undo, &changed);
            ctx.MarkFontUndoable(true);
            ctx.RedrawAll();
            ctx.EndWait();
        }
        ctx.SetStep(0);
        break;
    default:
        break;
    }
    if (ctx.Step() == 0) {
        ctx.EndOperationKeepingWidthControls();
        ctx.NextStep(kPromptWidthControl, kRubberNone);
        ctx.SetStep(1);
        ctx.AskForDrags();
    }
}

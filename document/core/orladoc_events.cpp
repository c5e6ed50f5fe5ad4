// The tool protocol: the dispatcher that turns view events into re-entries of the current
// tool, the step routines of the tools and the resets that end an operation.
#include "document/core/orladoc.h"
#include "document/core/opentooldialog.h"
#include "document/settings/drawdisplay.h"
#include "shapes/core/shape.h"

// Carries view events to the current tool and moves that tool through its steps. OnMouseEvent
// stores the point, leaves the event code with the frame and sends the tool's id as a command; the
// tool's handler can then read the code back through ToolEvent. The NextStep family sets reference
// point, rubber band and prompt and raises m_toolState.step, which holds the place in the
// operation between events. EndOperation clears the work of one operation, while CancelOperation
// also gives up the tool through SelectNoTool.
int COrlaDoc::ToolEvent() const
{
    CDocFrameLink* f = Frame();
    return f ? f->GetToolEvent() : kEventNone;
}

void COrlaDoc::SetToolEvent(int event)
{
    if (CDocFrameLink* f = Frame())
        f->SetToolEvent(event);
}

namespace {
// The view of an event is known to the tool only while that event is handled.
struct EventViewScope {
    EventViewScope(CDrawParams*& slot, CDrawParams* params) : m_slot(slot) { m_slot = params; }
    ~EventViewScope() { m_slot = nullptr; }
    EventViewScope(const EventViewScope&) = delete;
    EventViewScope& operator=(const EventViewScope&) = delete;
    CDrawParams*& m_slot;
};
}

int COrlaDoc::OnMouseEvent(const CDPoint& point, const CDRect& viewRect, CDrawParams* drawParams, int code)
{
    ForgetCommandStates();
    CDocFrameLink* f = Frame();
    if (!f)
        return 0;
    // When the document and the frame disagree on the tool, the event goes no further than a help
    // message and 0 is returned. The dialog event is exempt.
    if (m_toolState.curTool != f->GetCurrentToolId() && code != kEventShowDialog) {
        ShowHelpMessage(m_toolState.curTool);
        f->ClearEntryFields();
        return 0;
    }
    m_toolState.eventPoint = point;
    m_toolState.rawEventPoint = point;   // the select objects tool picks by it
    // Lives to the end of the function, so the pointer is still set during SendCommand and is
    // cleared on the early return below as well.
    const EventViewScope eventView(m_toolState.eventDrawParams, drawParams);
    m_toolState.eventViewRect = viewRect;

    // The mapping comes before the switch, so a mapped right click takes the same path as the
    // event it stands for. With kRightCancelWithCtrl, for example, it becomes a cancel if
    // IsAlternate holds and a left click otherwise.
    if (code == kEventRightDown && !m_editState.noRightMapping && !m_editState.distortShown) {
        switch (m_editState.rightAction) {
        case kRightCancel: code = kEventCancel; break;
        case kRightDialog: code = kEventShowDialog; break;
        case kRightResetRelative: code = kEventResetRelative; break;
        case kRightAsLeft: code = kEventLeftDown; break;
        case kRightCancelWithCtrl: code = f->IsAlternate() ? kEventCancel : kEventLeftDown; break;
        default: break;
        }
    }

    UINT command = static_cast<UINT>(m_toolState.curTool);
    switch (code) {
    case kEventLeftUp:
    case kEventRightUp:
        // A button release is snapped only while dragging is the way of working; the tool receives
        // the event either way.
        if (Display()->m_dragOperation)
            OnMouseMoveSnap(m_toolState.eventPoint, viewRect, drawParams, 1);
        f->ClearEntryFields();
        break;
    case kEventCancel:
        f->ClearEntryFields();
        break;
    case kEventResetRelative:
        OnMouseMoveSnap(m_toolState.eventPoint, viewRect, drawParams, 1);
        // The tool is not entered here. Only the reference point moves, and relative coordinates
        // are measured from it: after a reset at (20, 30), a typed 10 and 5 on an orthogonal grid
        // give (30, 35).
        m_refPoint = m_toolState.eventPoint;
        ShowPointInViews(m_toolState.eventPoint);
        return 1;
    case kEventShowDialog:
        // The dialog has a command id of its own, sent in place of the tool's, without snapping or
        // clearing the entry fields. A tool with no dialog gets the event itself, handled like a
        // click.
        if (m_toolState.dialogTool != kCmdDoesNothing) {
            command = static_cast<UINT>(m_toolState.dialogTool);
            break;
        }
        [[fallthrough]];
    default:
        OnMouseMoveSnap(m_toolState.eventPoint, viewRect, drawParams, 1);
        f->ClearEntryFields();
        break;
    }
    // The command carries nothing but an id, so the event code must be in the frame before it is
    // sent.
    f->SetToolEvent(code);
    f->SendCommand(command);
    return 1;
}

// Without resetAttrib the mode stays, but SetAttribMode still reloads its layer, pen and brush.
void COrlaDoc::SelectNoTool(BOOL resetAttrib)
{
    m_toolState.curTool = kCmdSelectATool;
    m_toolState.dialogTool = kCmdDoesNothing;
    if (resetAttrib)
        m_toolState.attribMode = 0;
    SetAttribMode(m_toolState.attribMode);
    UpdateDesignPalette();
}

int COrlaDoc::SelectTool(int toolId, int dialogId, int attribMode)
{
    // Choosing the tool already in use returns 0 and leaves its operation running.
    if (toolId == m_toolState.curTool)
        return 0;
    if (CDocFrameLink* f = Frame())
        f->ClearEntryFields();
    // Must come before the assignments below, since it ends in SelectNoTool, which overwrites
    // curTool and dialogTool. Transform frame, node editing and design frames are left standing.
    CancelOperation(FALSE, FALSE, FALSE);
    m_toolState.dialogTool = dialogId;
    m_toolState.curTool = toolId;
    m_toolState.attribMode = attribMode;
    SetAttribMode(attribMode);
    SetPrompt(IDS_EMPTY_PROMPT);
    UpdateDesignPalette();
    return 1;
}

void COrlaDoc::OnSelectATool()
{
    ShowHelpMessage(m_toolState.curTool);
    SetPrompt(m_toolState.curTool);
}

void COrlaDoc::LeaveTool()
{
    SetToolEvent(kEventLeaveTool);
    // The old id is kept because the state is already that of no tool, at step 0, when the old
    // tool gets its leave event.
    const int old = m_toolState.curTool;
    m_toolState.curTool = kCmdSelectATool;
    m_toolState.step = 0;
    if (CDocFrameLink* f = Frame())
        f->SendCommand(static_cast<UINT>(old));
}

void COrlaDoc::ReapplyTool(BOOL redrawAll, BOOL markModified)
{
    if (markModified)
        MarkModified(TRUE);
    if (redrawAll)
        RedrawAllViews();
    // Needs restoreStep, which both EndOperation and CancelOperation clear. With savedStep 2 the
    // tool is entered again at step 2 with the reapply event.
    if (m_toolState.restoreStep) {
        m_toolState.step = m_toolState.savedStep;
        SetToolEvent(kEventReapply);
        if (CDocFrameLink* f = Frame())
            f->SendCommand(static_cast<UINT>(m_toolState.curTool));
    }
}

int COrlaDoc::NextStep(int prompt, int rubberKind)
{
    PrepareGhosts();
    m_refPoint = m_lastPoint;
    m_editState.rubberKind = rubberKind;
    SetPrompt(prompt);
    ++m_toolState.step;
    return 1;
}

int COrlaDoc::NextStepFrom(int index, int prompt, int rubberKind, BOOL force)
{
    // An index outside 0 to kMaxToolPoints - 1, such as -1, gives null, and the reference point
    // then stays where it is.
    const CDPoint* from = index >= 0 && index < kMaxToolPoints ? &m_toolState.points[static_cast<size_t>(index)] : nullptr;
    return NextStepAt(from, prompt, rubberKind, force);
}

int COrlaDoc::NextStepAt(const CDPoint* from, int prompt, int rubberKind, BOOL force)
{
    // Step 0 passes without the layer check unless force is set. A refusal returns 0 and puts the
    // tool back to its first step.
    if ((m_toolState.step != 0 || force) && !EnsureLayerVisible()) {
        m_toolState.step = 0;
        return 0;
    }
    PrepareGhosts();
    if (from)
        m_refPoint = *from;
    m_editState.rubberKind = rubberKind;
    SetPrompt(prompt);
    ++m_toolState.step;
    return 1;
}

int COrlaDoc::NextStepMarked(int index, int prompt, int rubberKind)
{
    // Checked here even at step 0, so that pointMarked is not set for a step that is refused.
    if (!EnsureLayerVisible()) {
        m_toolState.step = 0;
        return 0;
    }
    m_editState.pointMarked = 1;
    return NextStepFrom(index, prompt, rubberKind, FALSE);
}

int COrlaDoc::NextStepChooseGhost(int prompt, int rubberKind)
{
    if (!EnsureLayerVisible()) {
        m_toolState.step = 0;
        return 0;
    }
    PrepareGhosts();
    // The views are reset while the old rubber kind is still stored, and only then is it replaced.
    ResetViewsRubberBand();
    m_editState.rubberKind = rubberKind;
    m_editState.chooseGhostA = m_editState.chooseGhostB = 1;
    SetPrompt(prompt);
    ++m_toolState.step;
    return 1;
}

// Ends a construction according to the number of ghosts: with 3 the user is asked to choose and
// the step rises, with 1 it is accepted at once as index 0, with none there is a beep, a message
// if messageId is not 0, and a return to step 0. The result is 1 only when there is something to
// choose or accept.
int COrlaDoc::FinishWithGhosts(int prompt, int rubberKind, int messageId, int mode)
{
    int result = 0;
    if (!EnsureLayerVisible()) {
        m_toolState.step = 0;
    } else if (m_editState.ghostCount > 1) {
        result = NextStepChooseGhost(prompt, rubberKind);
    } else if (m_editState.ghostCount == 1) {
        m_editState.chosenGhost = 0;
        AcceptGhost(mode);
        result = 1;
    } else {
        if (CDocFrameLink* f = Frame()) {
            f->Beep();
            if (messageId)
                f->MessageBoxId(messageId, 0);
        }
        m_toolState.step = 0;
    }
    FlushRedrawList();
    return result;
}

void COrlaDoc::EndOperation(BOOL clearSel, BOOL redraw, BOOL resetPath, BOOL endFrames, BOOL endFontFrames)
{
    BeginWait(FALSE, 0, 0);
    m_editState.highlightPending = 0;
    m_output.workRefs.RemoveAll();
    m_insertion.drawing.DeleteContents();
    // The width controls are the font's cell frames and its design-frame display at once:
    // either flag puts them away.
    if (endFontFrames || endFrames)
        DropDesignFrames();
    // Node editing and the transform frame empty the selection list directly and then drop
    // clearSel, so ClearSelection is passed over and the summary is updated instead. Without
    // redraw neither is put away here.
    if (m_editState.nodeEdit && redraw) {
        if (clearSel)
            Selection().RemoveAll();
        EndNodeEdit();
        clearSel = FALSE;
    } else if (m_editState.frameShown && redraw) {
        if (clearSel)
            Selection().RemoveAll();
        ShowTransformFrame(FALSE, 1, FALSE);
        clearSel = FALSE;
    }
    if (clearSel)
        ClearSelection();
    else if (redraw)
        UpdateSelectionSummary();
    if (resetPath) {
        m_toolState.pathState = 0;
        m_toolState.segKind = 0;
        if (CDocFrameLink* f = Frame())
            f->ShowPathState(m_toolState.pathState, m_toolState.segKind);
    }
    m_editState.rightAction = Display()->m_rightButtonUse;
    m_editState.leftDragRequest = m_editState.rightDragRequest = 0;
    m_editState.nodePaletteHeld = 0;
    m_toolState.restoreStep = 0;
    m_editState.attachMode = 0;
    // Ghosts are cleared and shape redraws flushed while workShapes still holds its shapes;
    // CancelOperation keeps the same order.
    ClearGhosts();
    FlushRedrawShapes();
    m_output.workShapes.DeleteAll();
    m_undoRecord.markPoints.DeleteAll();
    FlushRedrawList();
    m_editState.handleIndex = kNoHandle;
    m_toolState.previewDrawn = 1;
    m_toolState.toolFlag = 0;
    // The tool pen's dashes start afresh with the next shape.
    m_drawVar.m_pen.m_phase = 0;
    m_refPoint = m_lastPoint;
    m_editState.undoInProgress = 0;
    m_editState.radialRequest = 0;
    SetPrompt(IDS_EMPTY_PROMPT);
    RefreshToolPalette();
}

void COrlaDoc::DropDesignFrames()
{
    if (!m_editState.designFramesShown)
        return;
    CDRect area;
    // Without a known extent there is no rectangle to repaint, so all views are redrawn.
    const BOOL known = m_fontDesign.Font().GetWidthMarkersExtent(&area);
    m_editState.designFramesShown = 0;
    if (!known) {
        RedrawAllViews();
        return;
    }
    // Half a handle plus 2 is added around the area, so that handles on its edge are repainted
    // too: a size of 8 gives 6.
    const int m = Display()->m_handleSize / 2 + 2;
    RedrawRect(area, 1, m, m, 0, 0);
}

void COrlaDoc::CancelOperation(BOOL endFrames, BOOL resetAttrib, BOOL endFontFrames)
{
    BeginWait(FALSE, 0, 0);
    m_editState.highlightPending = 0;
    m_output.workRefs.RemoveAll();
    m_insertion.drawing.DeleteContents();
    m_editState.leftDragRequest = m_editState.rightDragRequest = 0;
    m_editState.nodePaletteHeld = 0;
    // The origin is redrawn while the flag is still set, then the flag is dropped.
    if (m_editState.originMarker) {
        RedrawOrigin();
        m_editState.originMarker = 0;
    }
    COpenToolDialog::Close();
    ShowDistortFrame(FALSE);
    if (endFontFrames || endFrames)
        DropDesignFrames();
    // Passed as FALSE by SelectTool, so a change of tool keeps the transform frame and node
    // editing.
    if (endFrames) {
        ShowTransformFrame(FALSE, 1, FALSE);
        EndNodeEdit();
    }
    m_toolState.restoreStep = 0;
    m_zoomRingValid = 0;
    ClearGhosts();
    FlushRedrawShapes();
    m_output.workShapes.DeleteAll();
    m_undoRecord.markPoints.DeleteAll();
    m_editState.rubberKind = kRubberNone;
    m_editState.snapOff = 0;
    m_editState.noRightMapping = 0;
    m_editState.handleIndex = kNoHandle;
    FlushRedrawList();
    m_toolState.previewDrawn = 1;
    m_toolState.toolFlag = 0;
    m_toolState.step = 0;
    m_toolState.segKind = m_toolState.pathState = m_toolState.buildPath = m_toolState.topAreaMode = 0;
    if (CDocFrameLink* f = Frame())
        f->ShowPathState(m_toolState.pathState, m_toolState.segKind);
    m_editState.rightAction = Display()->m_rightButtonUse;
    m_refPoint = m_lastPoint;
    SelectNoTool(resetAttrib);
    // The next tool locates with the default snap and locate modes, whatever filter the
    // cancelled one had set.
    m_drawVar.m_locate.SetDefaultModes();
    m_editState.attachMode = 0;
    m_editState.undoInProgress = 0;
    UpdateSelectionSummary();
    m_editState.radialRequest = 0;
}

void COrlaDoc::CancelFromFrame()
{
    // Read beforehand, because CancelOperation sets the step to 0.
    const int step = m_toolState.step;
    CancelOperation(TRUE, TRUE, TRUE);
    if (step == kFinishedStep)
        m_toolState.rightDown = 0;
    SetPromptAndHelp(IDS_SELECT_A_TOOL, IDS_SELECT_A_TOOL);
    m_editState.rubberKind = kRubberNone;
}

void COrlaDoc::CancelFromFrameQuiet()
{
    CancelOperation(TRUE, TRUE, TRUE);
    m_editState.rubberKind = kRubberNone;
}

int COrlaDoc::CheckObjectLimit()
{
    if (m_drawing.m_shapes.GetCount() <= kMaxObjects)
        return 0;
    // Exactly kMaxObjects is still allowed. Above that the undo record is given up first and the
    // count taken again; only if it is still too high does the tool end and the function return 1.
    ClearUndo();
    if (m_drawing.m_shapes.GetCount() <= kMaxObjects)
        return 0;
    ErrorBox(kStrObjectLimit);
    if (CDocFrameLink* f = Frame()) {
        f->EndCurrentTool(0);
        f->SendCommand(kCmdRedrawViews);
    }
    // Set after EndCurrentTool, so that the finished step is what remains.
    m_toolState.step = kFinishedStep;
    return 1;
}

void COrlaDoc::SetRubberBandKind(int kind)
{
    // The views are reset under the old value before the new one is stored; the four setters below
    // keep this order.
    ResetViewsRubberBand();
    m_editState.rubberKind = kind;
}

void COrlaDoc::SetPickFlags(int a, int b)
{
    ResetViewsRubberBand();
    m_editState.chooseGhostA = a;
    m_editState.chooseGhostB = b;
}

void COrlaDoc::SetSnapOff(int on)
{
    ResetViewsRubberBand();
    m_editState.snapOff = on;
}

void COrlaDoc::SetNoRightMapping(int on)
{
    ResetViewsRubberBand();
    // While this is on, OnMouseEvent passes a right click on unmapped; CancelOperation turns it
    // off again.
    m_editState.noRightMapping = on;
}

void COrlaDoc::SetHandleIndex(int index)
{
    ResetViewsRubberBand();
    // 14 is the tools' way of saying "no handle"
    m_editState.handleIndex = index == 14 ? kNoHandle : index;
}

// The Font Grid's tools: selecting design frames, and the character width controls that set the
// advances of characters by dragging.
#include <algorithm>
#include <cmath>

#include "document/core/orladoc.h"
#include "document/tools/fontdesigntoolids.h"
#include "shell/commandids.h"

namespace {

constexpr double kClickPixels = 3.0;

bool IsPress(int event) { return event == kEventLeftDown || event == kEventRightDown; }
bool IsRelease(int event) { return event == kEventLeftUp || event == kEventRightUp; }

} // namespace

void COrlaDoc::FrameSelectTool()
{
    if (m_editState.designFramesShown) {
        WidthControlTool();
        return;
    }
    const int event = ToolEvent();
    if (m_step == 1 && event == kEventCancel) {
        m_framePicking = 0;
        if (CDocFrameLink* f = Frame())
            f->EndCurrentTool(0);
        return;
    }
    if (m_step == 1 && IsPress(event)) {
        m_framePress = m_eventPoint;
        m_frameShift = event == kEventRightDown ? 1 : m_keyShift;
        m_frameCtrl = m_keyCtrl;
        SetRubberBandKind(kRubberFrameBox);
        return;
    }
    if (m_step == 1 && IsRelease(event)) {
        m_framePicking = 0;
        BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
        CDRect changed;
        // Shift (or the right button) adds to the selection and Ctrl toggles: either keeps the
        // frames outside the box as they are.
        const BOOL keepOthers = m_frameShift || m_frameCtrl;
        if (m_designFont.SelectFrames(m_framePress, m_eventPoint, keepOthers, m_eventDrawParams, &changed))
            RedrawFontCells(changed);
        BeginWait(FALSE, 0, 0);
        m_step = 0;
    }
    if (m_step == 0) {
        EndOperation(1, 1, 1, 0, 0);
        m_framePicking = 1;
        NextStep(kPromptSelectFrames, kRubberNone);
        m_step = 1;
        RefreshToolPalette();
        m_editState.leftDragRequest = m_editState.rightDragRequest = 1;
    }
}

void COrlaDoc::OnWidthControlsOn()
{
    if (!IsFontDrawing())
        return;
    m_editState.designFramesShown = 1;
    int failed = 0;
    CDRect changed;
    m_designFont.SelectedFramesToWidthMarkers(&m_widthDrag.points, &failed, &changed);
    RedrawAllViews();
    m_step = 0;
    if (CDocFrameLink* f = Frame())
        f->SendCommand(kCmdFontGridEdit);
}

void COrlaDoc::OnEndWidthControls()
{
    if (!m_editState.designFramesShown)
        return;
    m_editState.designFramesShown = 0;
    m_designFont.WidthMarkersToSelectedFrames(&m_widthDrag.points);
    m_widthDrag.points.DeleteAll();
    RedrawAllViews();
    m_step = 0;
    if (CDocFrameLink* f = Frame())
        f->SendCommand(kCmdFontGridEdit);
}

void COrlaDoc::WidthControlTool()
{
    const int event = ToolEvent();
    CDRect changed;
    switch (m_step) {
    case 1:
        if (event == kEventCancel) {
            if (CDocFrameLink* f = Frame())
                f->EndCurrentTool(0);
            return;
        }
        if (IsPress(event)) {
            m_framePress = m_eventPoint;
            m_frameShift = event == kEventRightDown ? 1 : m_keyShift;
            m_frameCtrl = m_keyCtrl;
            SetRubberBandKind(kRubberFrameBox);
            return;
        }
        if (!IsRelease(event))
            return;
        {
            const double px = EventPixelSize();
            const bool click = std::hypot(m_eventPoint.x - m_framePress.x, m_eventPoint.y - m_framePress.y)
                < kClickPixels * px;
            CDPoint marker;
            const BOOL onMarker = click
                && m_designFont.HitWidthMarker(m_framePress, m_eventDrawParams, &marker, nullptr, nullptr);
            if (onMarker && !m_frameCtrl) {
                if (!m_widthDrag.points.Contains(marker))
                    m_widthDrag.points.DeleteAll();
                m_widthDrag.mode = m_widthDrag.points.Contains(marker) ? 1 : 0;
                m_widthDrag.start = marker;
                m_widthDrag.current = marker;
                m_refPoint = marker;
                SetHandleIndex(3);
                NextStep(kPromptMoveWidthControl, kRubberWidthControl);
                m_step = 2;
                RedrawAllViews();
                return;
            }
            if (onMarker) {
                m_widthDrag.points.AddUnique(marker);
                RedrawAllViews();
            } else if (click) {
                if (m_widthDrag.points.IsEmpty() || m_frameShift) {
                    OnEndWidthControls();
                    return;
                }
                m_widthDrag.points.DeleteAll();
                RedrawAllViews();
            } else {
                CDRect box;
                box.SetFromPoints(m_framePress, m_eventPoint);
                if (m_designFont.SelectWidthMarkersInBox(box, &m_widthDrag))
                    RedrawAllViews();
            }
        }
        m_step = 0;
        break;
    case 2:
        if (event == kEventCancel) {
            SetHandleIndex(kNoHandle);
            RedrawAllViews();
            m_step = 0;
            break;
        }
        if (event != kEventLeftDown)
            return;
        {
            CDPoint left, right;
            CDRect limits;
            m_designFont.GetWidthDragLimits(m_widthDrag, &left, &right, &limits);
            m_widthDrag.current = m_eventPoint;
            // A marker never passes its character origin nor its frame's inner right edge.
            m_widthDrag.current.x = std::clamp(m_eventPoint.x, left.x, std::max(left.x, right.x));
            SetHandleIndex(kNoHandle);
            BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
            ClearUndo();
            m_designFont.PrepareUndoFont(&m_fontUndo);
            m_editPointsBefore.DeleteAll();
            for (POSITION pos = m_widthDrag.points.GetHeadPosition(); pos;)
                m_editPointsBefore.AddUnique(*m_widthDrag.points.GetNextPoint(pos));
            m_designFont.MoveWidthMarkers(&m_widthDrag, &m_fontUndo, &changed);
            SetUndoKind(kUndoFont);
            MarkModified(TRUE);
            RedrawAllViews();
            BeginWait(FALSE, 0, 0);
        }
        m_step = 0;
        break;
    default:
        break;
    }
    if (m_step == 0) {
        EndOperation(0, 0, 0, 0, 0);
        NextStep(kPromptWidthControl, kRubberNone);
        m_step = 1;
        m_editState.leftDragRequest = m_editState.rightDragRequest = 1;
    }
}

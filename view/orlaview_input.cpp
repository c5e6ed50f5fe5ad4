// Mouse and keyboard input: device points become the cursor point in drawing units and the
// document's tool events; the click keys stand in for the buttons and the arrow keys move the
// cursor point by the grid or step spacing.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "document/core/fontdesignstate.h"
#include "document/core/orladoc.h"
#include "document/core/selecthandles.h"
#include "document/settings/drawdisplay.h"
#include "view/attach.h"
#include "document/tools/doctoolcontext.h"
#include "document/tools/selecttool.h"
#include "platform/base/inputqueue.h"
#include "platform/ui/cwnd.h"
#include "platform/ui/frame.h"
#include "text/kvfont.h"
#include "view/orlaview.h"

#include <cmath>
#include "view/viewframe.h"

void COrlaView::StoreCursorFrom(CPoint point) { DeviceToDrawing(point, &m_cursorPoint); }

int COrlaView::SendEvent(int code)
{
    COrlaDoc* doc = GetDocument();
    if (!doc)
        return 0;
    const int result = doc->OnMouseEvent(m_cursorPoint, m_viewRect, &m_screen, code);
    if (result)
        WarpCursorToPoint();
    return result;
}

// The selecting tool reads Shift and Ctrl as they were at the press.
void COrlaView::StorePressKeys(UINT flags)
{
    if (COrlaDoc* doc = GetDocument()) {
        doc->ToolState().keyShift = (flags & MK_SHIFT) ? 1 : 0;
        doc->ToolState().keyCtrl = (flags & MK_CONTROL) ? 1 : 0;
    }
}

void COrlaView::OnLButtonDown(UINT flags, CPoint point)
{
    COrlaDoc* doc = GetDocument();
    StorePressKeys(flags);
    if (!m_synthetic)
        StoreCursorFrom(point);
    // Return and F11 press the left button too: a tool that acts on the release (Select Objects,
    // a drag) must hear the key's release as well. The widget that took a real press receives
    // its release wherever the mouse goes; an explicit pointer grab here has been seen to
    // swallow the release on X servers.
    if (doc && doc->EditState().leftDragRequest)
        m_leftCapture = TRUE;
    SendEvent(kViewEventLeftDown);
    m_synthetic = FALSE;
}

void COrlaView::OnLButtonDblClk(UINT flags, CPoint point)
{
    StoreCursorFrom(point);
    SendEvent(kViewEventDoubleClick);
    m_synthetic = FALSE;
}

void COrlaView::OnLButtonUp(UINT flags, CPoint point)
{
    // A release reaches the tool only when the tool asked for the capture on the press. A
    // stray one (the release of Return after it closed a dialog) must not leave the next real
    // move of the mouse taken as one the view made itself.
    if (!m_leftCapture) {
        m_synthetic = FALSE;
        return;
    }
    ReleaseCapture();
    m_leftCapture = FALSE;
    StorePressKeys(flags);
    if (!m_synthetic)
        StoreCursorFrom(point);
    SendEvent(kViewEventLeftUp);
    m_synthetic = FALSE;
}

void COrlaView::OnRButtonDown(UINT flags, CPoint point)
{
    COrlaDoc* doc = GetDocument();
    if (doc)
        doc->ToolState().rightDown = 1;
    StorePressKeys(flags);
    if (!m_synthetic)
        StoreCursorFrom(point);
    if (doc && doc->EditState().rightDragRequest)
        m_rightCapture = TRUE;
    SendEvent(kViewEventRightDown);
    m_synthetic = FALSE;
}

void COrlaView::OnRButtonUp(UINT flags, CPoint point)
{
    COrlaDoc* doc = GetDocument();
    if (m_rightCapture) {
        ReleaseCapture();
        m_rightCapture = FALSE;
        if (!m_synthetic)
            StoreCursorFrom(point);
        SendEvent(kViewEventRightUp);
    } else if (doc) {
        CDPoint at;
        DeviceToDrawing(point, &at);
        doc->ToolState().auxPoint = at;
        POINT screen = point;
        ClientToScreen(&screen);
        doc->ToolState().menuX = screen.x;
        doc->ToolState().menuY = screen.y;
        doc->Tools().Get<CSelectTool>().OnSelectionMenuRequest(ContextOf(*doc));
    }
    if (doc)
        doc->ToolState().rightDown = 0;
    m_synthetic = FALSE;
}

// Over the scroll bars the help bar names the bar; the next event in the drawing is the mouse's
// own again, not one a key made.
void COrlaView::OnNcMouseMove(UINT hitTest, POINT screenPoint)
{
    CScrollView::OnNcMouseMove(hitTest, screenPoint);
    int help = IDS_EMPTY_PROMPT;
    if (hitTest == HTHSCROLL)
        help = kPromptHorizontalScroll;
    else if (hitTest == HTVSCROLL)
        help = kPromptVerticalScroll;
    if (COrlaDoc* doc = GetDocument())
        doc->ShowHelpMessage(help);
    m_synthetic = FALSE;
}

void COrlaView::OnMouseMove(UINT flags, CPoint point)
{
    COrlaDoc* doc = GetDocument();
    // Over a drawing behind the active one the pointer is a plain arrow and the tools wait.
    if (viewframe::PromptIfInactive(doc)) {
        SetCursor(LoadStandardCursor(IDC_ARROW));
        return;
    }
    // Back over the active drawing, the help bar says again what its tool asks.
    if (doc && viewframe::ShowsActivatePrompt())
        doc->SetPromptAndHelp(doc->ToolState().curPrompt, doc->ToolState().curTool);
    if (doc) {
        if (!m_synthetic)
            StoreCursorFrom(point);
        // The document snaps a copy; the cursor point itself stays where the mouse is.
        CDPoint snapped = m_cursorPoint;
        doc->OnMouseMoveSnap(snapped, m_viewRect, &m_screen, 0);
    }
    ChooseCursor();
    m_synthetic = FALSE;
}

namespace {
// The handle cursors, by the handle numbers the hit tests and the select tool's drags use.
HCURSOR HandleCursor(int handle)
{
    static constexpr UINT kHandleCursors[] = {
        30984, 30985, 30983, 30986,   // bottom left, bottom, bottom right, right
        30984, 30985, 30983, 30986,   // top right, top, top left, left
        kCursorTransformFrame,        // inside the frame: a move
        20104,                        // the turn
        kCursorTransformFrame,        // a node
        20105, 20106, 20107,          // flip left to right, upside down, duplicate
        kCursorBusy,                  // the centre marker
    };
    if (handle < 0 || handle >= static_cast<int>(std::size(kHandleCursors)))
        return nullptr;
    return LoadResourceCursor(kHandleCursors[handle]);
}

// Rubber bands over which the tool cursor shows whatever the cursor options say.
bool AlwaysShowsToolCursor(int kind) { return kind == 2 || kind == 5 || kind == 41 || kind == 42; }
}  // namespace

void COrlaView::ChooseCursor()
{
    COrlaDoc* doc = GetDocument();
    if (!doc) {
        SetCursor(LoadStandardCursor(IDC_ARROW));
        return;
    }
    const CEditState& e = doc->EditState();
    // The handle held in a drag keeps its cursor wherever the pointer goes; else the handle
    // under the pointer chooses.
    int handle = e.handleIndex;
    if (handle == kNoHandle && (e.nodeEdit || e.frameShown || e.distortShown))
        doc->PrepareFrames();
    if (handle == kNoHandle && e.nodeEdit) {
        CDPoint node;
        if (doc->Selection().HitTestHandles(m_cursorPoint, &m_screen, &node) >= 0)
            handle = kHandleNode;
    } else if (handle == kNoHandle && e.frameShown) {
        handle = doc->SelectionState().TransformFrame().HitHandle(m_cursorPoint, &m_screen);
    } else if (handle == kNoHandle && e.distortShown) {
        handle = doc->SelectionState().DistortFrame().HitHandle(m_cursorPoint, &m_screen);
    } else if (handle == kNoHandle && e.designFramesShown) {
        // Over a character width control of the Font Grid: the sideways cursor of a drag.
        handle = doc->FontDesign().Font().HitTestWidthMarker(m_cursorPoint, &m_screen, nullptr);
    }
    HCURSOR chosen = HandleCursor(handle);
    if (!chosen && e.frameShown && doc->SelectionState().TransformFrame().HitHandle(m_cursorPoint, &m_screen) >= 0)
        chosen = LoadResourceCursor(kCursorTransformFrame);
    if (chosen) {
        SetCursor(chosen);
        return;
    }
    // A drawing at work shows it, whatever its tool would show.
    const CDocFrameLink* frame = doc->Frame();
    if (doc->IsWaiting() || (frame && frame->IsWaiting())) {
        SetCursor(LoadResourceCursor(kCursorBusy));
        return;
    }
    const CDrawDisplay* display = doc->Display();
    const CAttach& attach = doc->m_drawSet.m_attach;
    const bool withArrow = display && display->m_cursorWithArrow;
    if (withArrow || e.rubberKind == kRubberNone) {
        chosen = LoadStandardCursor(IDC_ARROW);
    } else if (!attach.m_option13 || AlwaysShowsToolCursor(e.rubberKind) || (attach.m_option14 && !e.attachFound)) {
        // The tool's own cursor mark is drawn with the band; the system's pointer stands aside.
        chosen = LoadResourceCursor(kCursorTool);
    } else {
        chosen = LoadStandardCursor(IDC_ARROW);
    }
    SetCursor(chosen);
}

void COrlaView::RefreshCursor()
{
    POINT screen{};
    GetCursorPos(&screen);
    POINT client = screen;
    ScreenToClient(&client);
    const RECT r = ClientRect();
    if (client.x >= r.left && client.x < r.right && client.y >= r.top && client.y < r.bottom)
        ChooseCursor();
}

void COrlaView::WarpCursorToPoint()
{
    COrlaDoc* doc = GetDocument();
    if (m_warpRequested && doc) {
        POINT device{};
        DrawingToDevice(doc->Snap().AttachPoint(), &device);
        const RECT client = ClientRect();
        const bool inside = device.x >= client.left && device.x < client.right && device.y >= client.top &&
                            device.y < client.bottom;
        if (!inside) {
            device.x = std::clamp(device.x, client.left, client.right - 1);
            device.y = std::clamp(device.y, client.top, client.bottom - 1);
            DeviceToDrawing(device, &m_cursorPoint);
        } else {
            m_cursorPoint = doc->Snap().AttachPoint();
        }
        POINT screen = device;
        ClientToScreen(&screen);
        SetCursorPos(screen.x, screen.y);
    } else {
        m_synthetic = FALSE;
    }
    m_warpRequested = FALSE;
}

int COrlaView::EnterTypedPoint(const CString& first, const CString& second, int entryType)
{
    COrlaDoc* doc = GetDocument();
    if (!doc)
        return 0;
    constexpr int kPointEntered = 3;
    const int result = doc->EnterCoordinates(first, second, entryType);
    if (result != kPointEntered)
        return result;
    const CDPoint entered = doc->ToolState().eventPoint;
    if (doc->OnMouseEvent(entered, m_viewRect, &m_screen, kViewEventLeftDown)) {
        m_cursorPoint = entered;
        m_synthetic = TRUE;
        doc->Snap().SetAttachPoint(entered);
        m_warpRequested = TRUE;
        WarpCursorToPoint();
    }
    return result;
}

// ---- keys -------------------------------------------------------------------------------------

namespace {
bool CursorInClient(const COrlaView& view, POINT* client)
{
    POINT p{};
    GetCursorPos(&p);
    view.ScreenToClient(&p);
    RECT r{};
    view.GetClientRect(&r);
    *client = p;
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
}  // namespace

BOOL COrlaView::UnderCursor() const
{
    POINT at{};
    GetCursorPos(&at);
    const CWnd* target = CWnd::GetCapture();
    if (!target)
        target = CWnd::WindowFromPoint(at);
    return target == nullptr || target == this;
}

int COrlaView::ActivateForClick()
{
    auto* child = dynamic_cast<CMDIChildWnd*>(GetParentFrame());
    CMDIFrameWnd* main = child ? child->GetMDIFrame() : nullptr;
    CMDIChildWnd* activeChild = main ? main->MDIGetActive() : nullptr;
    CView* previous = activeChild ? activeChild->GetActiveView() : nullptr;
    if (!child || previous == this)
        return kClickOnActiveView;
    child->MDIActivate();
    child->SetActiveView(this);
    SetFocus();
    return previous && previous->GetDocument() == GetDocument() ? kClickActivatedSameDocument
                                                                 : kClickActivatedOtherDocument;
}

void COrlaView::ClickLeftDown()
{
    POINT p{};
    if (!CursorInClient(*this, &p))
        return;
    // A key click over another drawing's view brings that drawing forward, as a mouse click
    // does; its cursor point is then where the pointer stands.
    if (ActivateForClick() != kClickActivatedOtherDocument)
        m_synthetic = TRUE;
    OnLButtonDown(0, CPoint(p));
}

COrlaView* COrlaView::ViewUnderCursor()
{
    POINT at{};
    GetCursorPos(&at);
    CWnd* target = CWnd::GetCapture();
    if (!target)
        target = CWnd::WindowFromPoint(at);
    auto* view = dynamic_cast<COrlaView*>(target);
    return view ? view : this;
}

void COrlaView::ClickLeftUp()
{
    POINT p{};
    if (!CursorInClient(*this, &p))
        return;
    m_synthetic = TRUE;
    OnLButtonUp(0, CPoint(p));
}

void COrlaView::ClickRightDown()
{
    POINT p{};
    if (!CursorInClient(*this, &p))
        return;
    m_synthetic = TRUE;
    OnRButtonDown(0, CPoint(p));
}

void COrlaView::ClickRightUp()
{
    POINT p{};
    if (!CursorInClient(*this, &p))
        return;
    m_synthetic = TRUE;
    OnRButtonUp(0, CPoint(p));
}

void COrlaView::NoteHeldKey(UINT key, bool down)
{
    unsigned bit = 0;
    if (key == VK_SHIFT)
        bit = 1u;
    else if (key >= '1' && key <= '9')
        bit = 1u << (key - '0');
    if (down)
        m_heldKeys |= bit;
    else
        m_heldKeys &= ~bit;
}

double COrlaView::KeyStepFactor() const
{
    const auto held = [this](int digit) { return (m_heldKeys & (1u << digit)) != 0; };
    if (m_heldKeys & 1u) {
        for (int digit = 2; digit <= 9; ++digit)
            if (held(digit))
                return std::pow(10.0, digit);
        return kNudgeShiftFactor;
    }
    double factor = 1.0;
    for (int digit = 1; digit <= 6; ++digit)
        if (held(digit)) {
            factor /= std::pow(10.0, digit);
            break;
        }
    for (int digit = 7; digit <= 9; ++digit)
        if (held(digit)) {
            factor /= std::pow(10.0, digit);
            break;
        }
    return factor;
}

POINT COrlaView::NudgedPoint(int direction, POINT client) const
{
    const int step = (m_heldKeys & 1u) ? m_nudgeStep * kNudgeShiftFactor : m_nudgeStep;
    switch (direction) {
    case 0: client.x += step; break;
    case 1: client.y -= step; break;
    case 2: client.x -= step; break;
    default: client.y += step; break;
    }
    return client;
}

void COrlaView::NudgeCursor(int direction, POINT client)
{
    client = NudgedPoint(direction, client);
    RECT r{};
    GetClientRect(&r);
    if (client.x >= r.left && client.x < r.right && client.y >= r.top && client.y < r.bottom) {
        switch (direction) {
        case 0: client.x = r.left; break;
        case 1: client.y = r.bottom - 1; break;
        case 2: client.x = r.right - 1; break;
        default: client.y = r.top; break;
        }
    }
    ClientToScreen(&client);
    SetCursorPos(client.x, client.y);
}

void COrlaView::MoveCursorPointByKey(int direction)
{
    const COrlaDoc* doc = GetDocument();
    if (!doc)
        return;
    POINT pointer{};
    if (!CursorInClient(*this, &pointer)) {
        NudgeCursor(direction, pointer);
        return;
    }
    if (!UnderCursor()) {
        // A window over the drawing (a floating tool box) keeps the pointer: it is nudged
        // where it stands instead of jumping to the cursor point behind the window.
        POINT screen = NudgedPoint(direction, pointer);
        ClientToScreen(&screen);
        SetCursorPos(screen.x, screen.y);
        return;
    }
    const CDrawSet& s = doc->m_drawSet;
    const double factor = KeyStepFactor();
    const double stepX = (s.m_gridLock ? s.m_gridX : s.m_stepX) * factor;
    const double stepY = (s.m_gridLock ? s.m_gridY : s.m_stepY) * factor;
    CDPoint moved = m_cursorPoint;
    switch (direction) {
    case 0: moved.x += stepX; break;
    case 1: moved.y += stepY; break;
    case 2: moved.x -= stepX; break;
    default: moved.y -= stepY; break;
    }
    POINT device{};
    DrawingToDevice(moved, &device);
    const RECT client = ClientRect();
    if (device.x >= client.left && device.x < client.right && device.y >= client.top && device.y < client.bottom) {
        m_cursorPoint = moved;
        m_synthetic = TRUE;
        OnMouseMove(0, CPoint(device));
        m_synthetic = TRUE;
    } else {
        // The cursor leaves the view through the edge it crossed; the cursor point stays.
        switch (direction) {
        case 0: device.x = client.right; break;
        case 1: device.y = client.top - 1; break;
        case 2: device.x = client.left - 1; break;
        default: device.y = client.bottom; break;
        }
    }
    POINT screen = device;
    ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
}

void COrlaView::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    NoteHeldKey(key, true);
    const bool autoRepeat = (flags & kKeyRepeatFlag) != 0;
    switch (key) {
    case VK_RETURN:
    case VK_F11:
        if (!autoRepeat && !viewframe::KeyClickOverToolBox(FALSE, TRUE))
            ViewUnderCursor()->ClickLeftDown();
        break;
    case VK_SPACE:
    case VK_F12:
        if (!autoRepeat && !viewframe::KeyClickOverToolBox(TRUE, TRUE))
            ViewUnderCursor()->ClickRightDown();
        break;
    case VK_RIGHT: MoveCursorPointByKey(0); break;
    case VK_UP: MoveCursorPointByKey(1); break;
    case VK_LEFT: MoveCursorPointByKey(2); break;
    case VK_DOWN: MoveCursorPointByKey(3); break;
    case VK_PRIOR:
        EraseRubberBand();
        ScrollByLine(0, -1);
        break;
    case VK_NEXT:
        EraseRubberBand();
        ScrollByLine(0, 1);
        break;
    case VK_HOME:
        EraseRubberBand();
        ScrollByLine(-1, 0);
        break;
    case VK_INSERT:
        EraseRubberBand();
        ScrollByLine(1, 0);
        break;
    default:
        break;
    }
}

void COrlaView::OnKeyUp(UINT key, UINT repeat, UINT flags)
{
    // A held key repeats as release and press pairs on some servers: the key is still down,
    // and a drag under Return must not be dropped and picked up again at every repeat.
    if (flags & kKeyRepeatFlag)
        return;
    NoteHeldKey(key, false);
    switch (key) {
    case VK_RETURN:
    case VK_F11:
        if (!viewframe::KeyClickOverToolBox(FALSE, FALSE))
            ViewUnderCursor()->ClickLeftUp();
        break;
    case VK_SPACE:
    case VK_F12:
        if (!viewframe::KeyClickOverToolBox(TRUE, FALSE))
            ViewUnderCursor()->ClickRightUp();
        break;
    default:
        break;
    }
}

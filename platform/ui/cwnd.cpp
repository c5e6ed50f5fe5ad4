#include "platform/ui/cwnd_p.h"

#include <algorithm>
#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVariant>
#include <QWindow>

#include "platform/base/messageservice.h"
#include "platform/ui/controls_p.h"
#include "platform/ui/frame.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {
constexpr const char* kWndProperty = "ostrelaWnd";
CWnd* g_capture = nullptr;   // the window holding the mouse capture, as the platform keeps it
}

namespace ui_detail {

QWidget* ClientWidget(QWidget* w)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) return area->viewport();
    return w;
}

CWnd* WndOf(const QObject* widget)
{
    if (widget == nullptr) {
        return nullptr;
    }
    return static_cast<CWnd*>(widget->property(kWndProperty).value<void*>());
}

QWidget* WidgetOf(const CWnd* wnd)
{
    return wnd && wnd->Private() ? wnd->Private()->widget.data() : nullptr;
}

void Bind(CWnd* wnd, QWidget* widget, bool owns)
{
    CWndPrivate* d = wnd->Private();
    d->widget = widget;
    d->ownsWidget = owns;
    widget->setProperty(kWndProperty, QVariant::fromValue<void*>(wnd));
}

UINT KeyToVirtualKey(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return static_cast<UINT>('A' + (key - Qt::Key_A));
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return static_cast<UINT>('0' + (key - Qt::Key_0));
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    }
    switch (key) {
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    default: return 0;
    }
}

namespace {
// X keyboard codes of the digit row, 1 to 9 then 0, whatever the layout prints on the keys.
constexpr quint32 kFirstDigitRowCode = 10;
constexpr quint32 kLastDigitRowCode = 19;

bool NativeCodesAreXkb()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}
}  // namespace

UINT KeyEventToVirtualKey(const QKeyEvent& event)
{
    // A digit key is the same key with Shift down: the toolkit names it by the character it
    // makes then ('@' for 2), and a digit let go while Shift is down would never be let go.
    const quint32 code = event.nativeScanCode();
    if (code >= kFirstDigitRowCode && code <= kLastDigitRowCode && NativeCodesAreXkb())
        return code == kLastDigitRowCode ? UINT{'0'} : static_cast<UINT>('1' + (code - kFirstDigitRowCode));
    return KeyToVirtualKey(event.key());
}

UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    UINT flags = 0;
    if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (mods & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

RECT ToRect(const QRect& r)
{
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

QRect ToQRect(const RECT& r)
{
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

bool DispatchMouse(QWidget* widget, QMouseEvent* event, bool release, bool doubleClick)
{
    CWnd* wnd = WndOf(widget);
    if (wnd == nullptr) {
        return false;
    }
    const QPoint p = event->position().toPoint();
    const CPoint point(p.x(), p.y());
    const UINT flags = MouseFlags(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton) {
        if (doubleClick) wnd->OnLButtonDblClk(flags, point);
        else if (release) wnd->OnLButtonUp(flags, point);
        else wnd->OnLButtonDown(flags, point);
        return true;
    }
    if (event->button() == Qt::RightButton) {
        if (release) wnd->OnRButtonUp(flags, point);
        else wnd->OnRButtonDown(flags, point);
        return true;
    }
    return false;
}

void DispatchMouseMove(QWidget* widget, QMouseEvent* event)
{
    if (CWnd* wnd = WndOf(widget)) {
        const QPoint p = event->position().toPoint();
        wnd->OnMouseMove(MouseFlags(event->buttons(), event->modifiers()), CPoint(p.x(), p.y()));
    }
}

namespace {
// A key held down on an X server repeats as a release and a press with one time stamp. The
// toolkit marks the pair as a repeat only when it finds both waiting at once, so a release is
// held back for a moment: a press of the same key at the same time makes both a repeat.
constexpr int kRepeatPairMs = 30;
struct PendingRelease {
    QPointer<QWidget> widget;
    UINT vk = 0;
    quint32 scanCode = 0;
    quint64 timestamp = 0;
    unsigned serial = 0;
    bool waiting = false;
};
PendingRelease g_pendingRelease;

void DeliverKey(QWidget* widget, UINT vk, bool release, UINT flags)
{
    CWnd* wnd = widget ? WndOf(widget) : nullptr;
    if (wnd == nullptr) return;
    if (release) wnd->OnKeyUp(vk, 1, flags);
    else wnd->OnKeyDown(vk, 1, flags);
}

void DeliverPendingRelease()
{
    if (!g_pendingRelease.waiting) return;
    g_pendingRelease.waiting = false;
    DeliverKey(g_pendingRelease.widget, g_pendingRelease.vk, true, 0);
}

bool ServerRepeatsInPairs() { return QGuiApplication::platformName() == QLatin1String("xcb"); }
}  // namespace

bool KeyReleaseHeldBack() { return g_pendingRelease.waiting; }

bool DispatchKey(QWidget* widget, QKeyEvent* event, bool release)
{
    CWnd* wnd = WndOf(widget);
    const UINT vk = KeyEventToVirtualKey(*event);
    if (wnd == nullptr || vk == 0) {
        return false;
    }
    // Bit 14 of the key flags: the key was already down (auto-repeat). Both halves of a
    // repeated release and press carry it.
    UINT flags = event->isAutoRepeat() ? 0x4000u : 0u;
    if (g_pendingRelease.waiting) {
        const bool repeatPair = !release && g_pendingRelease.widget == widget &&
                                g_pendingRelease.scanCode == event->nativeScanCode() &&
                                g_pendingRelease.timestamp == event->timestamp();
        if (repeatPair) {
            g_pendingRelease.waiting = false;
            flags = 0x4000u;
        } else {
            DeliverPendingRelease();
        }
    }
    if (release && flags == 0 && ServerRepeatsInPairs()) {
        const unsigned serial = g_pendingRelease.serial + 1;
        g_pendingRelease = PendingRelease{widget, vk, event->nativeScanCode(), event->timestamp(), serial, true};
        QTimer::singleShot(kRepeatPairMs, [serial] {
            if (g_pendingRelease.serial == serial) DeliverPendingRelease();
        });
        return true;
    }
    DeliverKey(widget, vk, release, flags);
    return true;
}

void DispatchPaint(QWidget* widget, QPaintEvent* event)
{
    CWnd* wnd = WndOf(widget);
    if (wnd == nullptr) {
        return;
    }
    QPainter painter(ClientWidget(widget));
    CWndPrivate* d = wnd->Private();
    d->painter = &painter;
    d->paintRect = event->rect();
    // What this paint covers is no longer owed; short of memory, nothing is (the toolkit still
    // paints what it was asked).
    if (event->region().contains(ClientWidget(widget)->rect())) {
        d->owesAll = false;
        d->owed = QRegion();
    } else if (!d->owesAll) {
        try {
            d->owed -= event->region();
        } catch (const std::bad_alloc&) {
            d->owed = QRegion();
        }
    }
    wnd->OnPaint();
    d->painter = nullptr;
}

namespace {
// Watches a standard control and its inner windows; the events stay with the control.
class ControlInputFilter : public QObject {
public:
    explicit ControlInputFilter(QWidget* control) : QObject(control), m_control(control) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        CWnd* wnd = m_control ? WndOf(m_control) : nullptr;
        auto* source = qobject_cast<QWidget*>(watched);
        if (wnd == nullptr || source == nullptr) return false;
        QPointer<QWidget> guard(source);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint p = source == m_control ? mouse->position().toPoint()
                                                 : source->mapTo(m_control, mouse->position().toPoint());
            const CPoint point(p.x(), p.y());
            const UINT flags = MouseFlags(mouse->buttons(), mouse->modifiers());
            if (event->type() == QEvent::MouseMove) wnd->OnMouseMove(flags, point);
            else if (mouse->button() == Qt::LeftButton) {
                if (event->type() == QEvent::MouseButtonDblClick) wnd->OnLButtonDblClk(flags, point);
                else if (event->type() == QEvent::MouseButtonRelease) wnd->OnLButtonUp(flags, point);
                else wnd->OnLButtonDown(flags, point);
            } else if (mouse->button() == Qt::RightButton) {
                if (event->type() == QEvent::MouseButtonRelease) wnd->OnRButtonUp(flags, point);
                else if (event->type() == QEvent::MouseButtonPress) wnd->OnRButtonDown(flags, point);
            }
            break;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (const UINT vk = KeyEventToVirtualKey(*key)) {
                const UINT flags = key->isAutoRepeat() ? 0x4000u : 0u;
                if (event->type() == QEvent::KeyPress) wnd->OnKeyDown(vk, 1, flags);
                else wnd->OnKeyUp(vk, 1, flags);
            }
            break;
        }
        case QEvent::FocusIn:
            wnd->OnSetFocus(nullptr);
            break;
        default:
            break;
        }
        // A handler that closed the control's window takes the event with it.
        return guard.isNull();
    }

private:
    QPointer<QWidget> m_control;
};
}

void ForwardControlInput(QWidget* control)
{
    if (control == nullptr || control->property("ostrelaInput").toBool()) return;
    control->setProperty("ostrelaInput", true);
    auto* filter = new ControlInputFilter(control);
    std::vector<QWidget*> watched{control};
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) watched.push_back(area->viewport());
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit()) watched.push_back(combo->lineEdit());
    for (QWidget* w : watched) {
        // Moves without a button held are what show a control's help prompt.
        w->setMouseTracking(true);
        w->installEventFilter(filter);
    }
}

} // namespace ui_detail

using namespace ui_detail;

CWndWidget::CWndWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void CWndWidget::paintEvent(QPaintEvent* event) { DispatchPaint(this, event); }

void CWndWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (CWnd* wnd = WndOf(this)) {
        wnd->OnSize(0, width(), height());
    }
}

void CWndWidget::mousePressEvent(QMouseEvent* event)
{
    if (!DispatchMouse(this, event, false, false)) QWidget::mousePressEvent(event);
}
void CWndWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!DispatchMouse(this, event, true, false)) QWidget::mouseReleaseEvent(event);
}
void CWndWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!DispatchMouse(this, event, false, true)) QWidget::mouseDoubleClickEvent(event);
}
void CWndWidget::mouseMoveEvent(QMouseEvent* event) { DispatchMouseMove(this, event); }
void CWndWidget::keyPressEvent(QKeyEvent* event)
{
    if (!DispatchKey(this, event, false)) QWidget::keyPressEvent(event);
}
void CWndWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (!DispatchKey(this, event, true)) QWidget::keyReleaseEvent(event);
}
void CWndWidget::closeEvent(QCloseEvent* event)
{
    // The window's close box: the CWnd decides (OnClose destroys by default).
    event->ignore();
    if (CWnd* wnd = WndOf(this)) {
        wnd->OnClose();
    }
}

// ---------------------------------------------------------------------------

CWnd::CWnd() : m_private(std::make_unique<CWndPrivate>()) {}

CWnd::~CWnd()
{
    if (g_capture == this) {
        g_capture = nullptr;
    }
    for (auto& [id, timer] : m_private->timers) {
        delete timer;
    }
    m_private->timers.clear();
    if (QWidget* w = m_private->widget.data()) {
        if (WndOf(w) == this) {
            w->setProperty(kWndProperty, QVariant());
        }
        if (m_private->ownsWidget) {
            delete w;
        }
    }
}

BOOL CWnd::CreateNativeWindow(DWORD exStyle, DWORD style, CWnd* parent)
{
    QWidget* parentWidget = WidgetOf(parent);
    QWidget* w = nullptr;
    if (style & WS_POPUP) {
        // Floating palettes: above the owner, never activated, no task-bar entry.
        w = new CWndWidget(parentWidget, Qt::Tool | Qt::WindowDoesNotAcceptFocus |
                                             ((style & WS_CAPTION) ? Qt::WindowFlags() : Qt::FramelessWindowHint));
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        w->setFocusPolicy(Qt::NoFocus);
    } else {
        w = new CWndWidget(parentWidget);
    }
    Bind(this, w, true);
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id)
{
    if (IsWindow()) {
        return FALSE;
    }
    if (!CreateNativeWindow(exStyle, style, parent)) {
        return FALSE;
    }
    m_private->style = style;
    m_private->exStyle = exStyle;
    m_private->id = id;
    if (parent && (style & WS_POPUP)) {
        m_owner = parent;
    }
    QWidget* w = m_private->widget;
    if (windowName) {
        w->setWindowTitle(QString::fromUtf8(windowName));
    }
    const QRect r = ToQRect(rect);
    if (!r.isEmpty()) {
        w->setGeometry(r);
    } else if (style & WS_CHILD) {
        w->setGeometry(QRect(r.topLeft(), QSize(0, 0)));
    }
    w->setEnabled(!(style & WS_DISABLED));
    if (style & WS_VISIBLE) {
        w->show();
    }
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    QWidget* w = m_private->widget.data();
    if (w == nullptr) {
        return FALSE;
    }
    OnDestroy();
    for (auto& [id, timer] : m_private->timers) {
        delete timer;
    }
    m_private->timers.clear();
    if (g_capture == this) {
        ReleaseCapture();
    }
    w->hide();
    w->setProperty(kWndProperty, QVariant());
    m_private->widget = nullptr;
    if (m_private->ownsWidget) {
        // The window may be destroyed from inside one of its own handlers.
        w->deleteLater();
    }
    m_private->ownsWidget = false;
    PostNcDestroy();   // may delete this
    return TRUE;
}

HWND CWnd::GetSafeHwnd() const { return m_private->widget.data(); }

CWnd* CWnd::FromHandle(HWND hwnd) { return WndOf(static_cast<QWidget*>(hwnd)); }

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    CWnd* existing = parent ? parent->GetDlgItem(id) : nullptr;
    if (existing == nullptr || existing == this || IsWindow()) {
        return FALSE;
    }
    QWidget* w = WidgetOf(existing);
    CWndPrivate* from = existing->Private();
    m_private->style = from->style;
    m_private->id = from->id;
    // The parent keeps ownership of the control's window; this object only receives it.
    Bind(this, w, false);
    return TRUE;
}

void CWnd::SetWindowText(const char* text)
{
    if (QWidget* w = m_private->widget) {
        SetWidgetText(w, QString::fromUtf8(text ? text : ""));
    }
}

void CWnd::GetWindowText(CString& text) const { text = GetWindowText(); }

CString CWnd::GetWindowText() const
{
    QWidget* w = m_private->widget;
    return w ? CString(GetWidgetText(w).toStdString()) : CString();
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    QWidget* w = m_private->widget;
    if (w == nullptr) {
        return FALSE;
    }
    const BOOL wasDisabled = w->isEnabled() ? FALSE : TRUE;
    if (enable != FALSE) {
        w->setEnabled(true);
        return wasDisabled;
    }
    // The windows this one owns (a tool dialog kept on screen) stay usable while their owner is
    // disabled, as the program expects of owned windows. Qt would disable them with it and take
    // the keyboard from the field being typed in, so they are enabled again with their focus.
    // Only the window being typed in gets its focus back: the others must not take the keyboard
    // from it (or from a dialog opening over the frame).
    struct Owned {
        QPointer<QWidget> window;
        QPointer<QWidget> focus;
    };
    std::vector<Owned> owned;
    for (QObject* child : w->children()) {
        auto* window = qobject_cast<QWidget*>(child);
        if (window != nullptr && window->isWindow() && window->isEnabled())
            owned.push_back({window, window->isActiveWindow() ? window->focusWidget() : nullptr});
    }
    w->setEnabled(false);
    for (const Owned& o : owned) {
        if (o.window.isNull()) continue;
        o.window->setEnabled(true);
        if (!o.focus.isNull() && o.focus->isEnabled()) o.focus->setFocus(Qt::OtherFocusReason);
    }
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    QWidget* w = m_private->widget;
    return w && w->isEnabled() ? TRUE : FALSE;
}

namespace {
// A dialog's page whose controls are all hidden (those of another device kind, say) hides its
// tab too, and shows it again with the first of them.
void ShowPageTabOf(QWidget* w)
{
    for (QWidget* page = w->parentWidget(); page != nullptr; page = page->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs == nullptr) continue;
        bool any = false;
        for (QObject* child : page->children())
            if (auto* shown = qobject_cast<QWidget*>(child); shown && !shown->isHidden()) any = true;
        tabs->setTabVisible(tabs->indexOf(page), any);
        return;
    }
}
}  // namespace

BOOL CWnd::ShowWindow(int cmd)
{
    QWidget* w = m_private->widget;
    if (w == nullptr) {
        return FALSE;
    }
    const BOOL wasVisible = w->isVisible() ? TRUE : FALSE;
    switch (cmd) {
    case SW_HIDE: w->hide(); break;
    case SW_SHOWMAXIMIZED:
        // A maximise request is only a hint to the window manager; without one (a bare X
        // server) nobody acts on it, so a top-level window also takes the screen's work area
        // itself. A window manager then maximises it as usual.
        if (w->isWindow() && !w->isMaximized()) {
            if (const QScreen* screen = w->screen())
                w->setGeometry(screen->availableGeometry());
        }
        w->showMaximized();
        break;
    case SW_SHOWMINIMIZED: w->showMinimized(); break;
    case SW_RESTORE: w->showNormal(); break;
    default: w->show(); break;
    }
    ShowPageTabOf(w);
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const
{
    QWidget* w = m_private->widget;
    return w && w->isVisible() ? TRUE : FALSE;
}

DWORD CWnd::GetStyle() const
{
    DWORD style = m_private->style & ~(WS_VISIBLE | WS_DISABLED);
    if (IsWindowVisible()) style |= WS_VISIBLE;
    if (IsWindow() && !IsWindowEnabled()) style |= WS_DISABLED;
    return style;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add)
{
    const DWORD old = m_private->style;
    m_private->style = (old & ~remove) | add;
    return old != m_private->style;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL)
{
    if (QWidget* w = m_private->widget) {
        w->setGeometry(x, y, std::max(0, width), std::max(0, height));
    }
}

void CWnd::GetClientRect(RECT* rect) const
{
    QWidget* w = ClientWidget(m_private->widget);
    *rect = w ? RECT{0, 0, w->width(), w->height()} : RECT{};
}

void CWnd::GetWindowRect(RECT* rect) const
{
    QWidget* w = m_private->widget;
    if (w == nullptr) {
        *rect = RECT{};
        return;
    }
    const QPoint topLeft = w->mapToGlobal(QPoint(0, 0));
    *rect = RECT{topLeft.x(), topLeft.y(), topLeft.x() + w->width(), topLeft.y() + w->height()};
}

void CWnd::ClientToScreen(POINT* point) const
{
    if (QWidget* w = ClientWidget(m_private->widget)) {
        const QPoint p = w->mapToGlobal(QPoint(point->x, point->y));
        *point = POINT{p.x(), p.y()};
    }
}

void CWnd::ScreenToClient(POINT* point) const
{
    if (QWidget* w = ClientWidget(m_private->widget)) {
        const QPoint p = w->mapFromGlobal(QPoint(point->x, point->y));
        *point = POINT{p.x(), p.y()};
    }
}

void CWnd::ClientToScreen(RECT* rect) const
{
    POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
    ClientToScreen(&a);
    ClientToScreen(&b);
    *rect = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::ScreenToClient(RECT* rect) const
{
    POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
    ScreenToClient(&a);
    ScreenToClient(&b);
    *rect = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::Invalidate(BOOL) { InvalidateRect(nullptr); }

void CWnd::InvalidateRect(const RECT* rect, BOOL erase)
{
    QWidget* w = ClientWidget(m_private->widget);
    if (w == nullptr) return;
    if (rect == nullptr) {
        m_private->owesAll = true;
        m_private->owed = QRegion();
        w->update();
        return;
    }
    const QRect area = ToQRect(*rect);
    if (!m_private->owesAll) {
        try {
            m_private->owed += area;
        } catch (const std::bad_alloc&) {
            // Short of memory the window owes itself whole rather than fail the caller.
            m_private->owesAll = true;
            m_private->owed = QRegion();
        }
    }
    w->update(area);
}

// Paints now what the window owes and nothing more: a window that invalidated a few pixels
// repaints those pixels, and one that owes nothing does not paint.
void CWnd::UpdateWindow()
{
    QWidget* w = ClientWidget(m_private->widget);
    if (w == nullptr) return;
    if (m_private->owesAll) {
        m_private->owesAll = false;
        m_private->owed = QRegion();
        w->repaint();
        return;
    }
    if (m_private->owed.isEmpty()) return;
    const QRegion owed = m_private->owed;
    m_private->owed = QRegion();
    w->repaint(owed);
}

CWnd* CWnd::GetParent() const
{
    if (QWidget* w = m_private->widget) {
        for (QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
            if (CWnd* wnd = WndOf(p); wnd && !wnd->Private()->transparentParent) {
                return wnd;
            }
        }
    }
    return nullptr;
}

CFrameWnd* CWnd::GetParentFrame() const
{
    for (CWnd* p = GetParent(); p != nullptr; p = p->GetParent()) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(p)) {
            return frame;
        }
    }
    return nullptr;
}

UINT CWnd::GetDlgCtrlID() const { return m_private->id; }
void CWnd::SetDlgCtrlID(UINT id) { m_private->id = id; }

CWnd* CWnd::GetDlgItem(UINT id) const
{
    QWidget* w = m_private->widget;
    if (w == nullptr) return nullptr;
    for (QWidget* child : w->findChildren<QWidget*>()) {
        CWnd* wnd = WndOf(child);
        if (wnd && wnd->GetDlgCtrlID() == id) {
            return wnd;
        }
    }
    return nullptr;
}

void CWnd::SetDlgItemText(UINT id, const char* text)
{
    if (CWnd* item = GetDlgItem(id)) item->SetWindowText(text);
}

CString CWnd::GetDlgItemText(UINT id) const
{
    CWnd* item = GetDlgItem(id);
    return item ? item->GetWindowText() : CString();
}

CWnd* CWnd::SetFocus()
{
    CWnd* previous = GetFocus();
    if (QWidget* w = m_private->widget) w->setFocus(Qt::OtherFocusReason);
    return previous;
}

CWnd* CWnd::GetFocus() { return WndOf(QApplication::focusWidget()); }

CWnd* CWnd::SetCapture()
{
    CWnd* previous = g_capture;
    if (previous && previous != this) {
        if (QWidget* pw = WidgetOf(previous)) pw->releaseMouse();
    }
    g_capture = this;
    if (QWidget* w = m_private->widget; w && w->isVisible()) w->grabMouse();
    return previous;
}

BOOL CWnd::ReleaseCapture()
{
    if (g_capture == nullptr) return FALSE;
    if (QWidget* w = WidgetOf(g_capture)) w->releaseMouse();
    g_capture = nullptr;
    return TRUE;
}

CWnd* CWnd::GetCapture() { return g_capture; }

CWnd* CWnd::WindowFromPoint(POINT screen)
{
    for (QWidget* w = QApplication::widgetAt(screen.x, screen.y); w; w = w->parentWidget())
        if (CWnd* wnd = WndOf(w)) return wnd;
    return nullptr;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void*)
{
    if (!IsWindow()) return 0;
    QTimer*& timer = m_private->timers[id];
    if (timer == nullptr) {
        timer = new QTimer();
        QObject::connect(timer, &QTimer::timeout, [this, id] { OnTimer(id); });
    }
    timer->start(static_cast<int>(std::min<UINT>(elapse, 0x7FFFFFFF)));
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    auto it = m_private->timers.find(id);
    if (it == m_private->timers.end()) return FALSE;
    delete it->second;
    m_private->timers.erase(it);
    return TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: return OnCommand(wParam, lParam);
    case WM_CLOSE: OnClose(); return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
        // A click or move at a client point (x in the low word, y in the high word), delivered
        // as the toolkit's own mouse event so that the control reacts as to the user.
        QWidget* w = m_private->widget;
        if (w == nullptr) return 0;
        const QPoint local(static_cast<short>(LOWORD(static_cast<DWORD>(lParam))),
                           static_cast<short>(HIWORD(static_cast<DWORD>(lParam))));
        const QEvent::Type type = message == WM_MOUSEMOVE    ? QEvent::MouseMove
                                  : message == WM_LBUTTONDOWN ? QEvent::MouseButtonPress
                                                              : QEvent::MouseButtonRelease;
        const Qt::MouseButton button = message == WM_MOUSEMOVE ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = message == WM_LBUTTONDOWN ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &event);
        return 0;
    }
    default: return 0;
    }
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    QWidget* w = m_private->widget;
    if (w == nullptr) return FALSE;
    QPointer<QWidget> guard(w);
    QMetaObject::invokeMethod(w, [guard, message, wParam, lParam] {
        if (CWnd* wnd = guard ? WndOf(guard) : nullptr) wnd->SendMessage(message, wParam, lParam);
    }, Qt::QueuedConnection);
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(static_cast<DWORD>(wParam));
    const UINT code = HIWORD(static_cast<DWORD>(wParam));
    if (lParam != 0 || code != 0) {
        if (OnNotifyMsg(id, code)) return TRUE;
        if (code != BN_CLICKED) return FALSE;
    }
    return OnCmdMsg(id, nullptr);
}

void CWnd::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (CWnd* parent = GetParent()) parent->OnDrawItem(static_cast<int>(GetDlgCtrlID()), item);
}

// ---------------------------------------------------------------------------

namespace {
// Every cursor handle the program is given, with the name the test state reports it by.
// Handles live for the whole run, past the toolkit's own shutdown.
struct NamedCursor {
    QCursor cursor;
    std::string name;
};

const NamedCursor* MakeCursor(QCursor cursor, std::string name)
{
    return new NamedCursor{std::move(cursor), std::move(name)};
}

// The turning handle's cursor: an arc with an arrow head, black on a white rim.
QCursor RotateCursor()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPolygonF head({QPointF(21, 3), QPointF(27, 9), QPointF(19, 11)});
    for (const auto& [colour, width] : {std::pair{Qt::white, 4.0}, std::pair{Qt::black, 2.0}}) {
        painter.setPen(QPen(colour, width));
        painter.setBrush(Qt::NoBrush);
        painter.drawArc(QRectF(6, 6, 20, 20), 60 * 16, 300 * 16);
        painter.setBrush(colour);
        painter.drawPolygon(head);
    }
    painter.end();
    return QCursor(picture, 16, 16);
}

// The flip handles' cursors: a mirror axis with a half-arrow on each side, black on a white rim,
// so that a flip never looks like the frame's sizing arrows. Across flips left to right about an
// upright axis; otherwise upside down about a level one.
QCursor FlipCursor(bool across)
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!across) {
        // The same picture turned a quarter about the hot spot.
        painter.translate(16, 16);
        painter.rotate(90);
        painter.translate(-16, -16);
    }
    const QPolygonF left({QPointF(13, 9), QPointF(13, 23), QPointF(3, 23)});
    const QPolygonF right({QPointF(19, 9), QPointF(19, 23), QPointF(29, 23)});
    for (const auto& [colour, width] : {std::pair{Qt::white, 4.0}, std::pair{Qt::black, 1.5}}) {
        painter.setPen(QPen(colour, width, colour == Qt::black ? Qt::DashLine : Qt::SolidLine));
        painter.drawLine(QPointF(16, 2), QPointF(16, 30));
        painter.setPen(QPen(colour, width));
        painter.setBrush(colour == Qt::black ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
        painter.drawPolygon(left);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(right);
    }
    painter.end();
    return QCursor(picture, 16, 16);
}

QCursor CursorOfResource(UINT id)
{
    switch (id) {
    // The tool cursor: the view draws the chosen cursor mark itself, and only that shows.
    case 20101: return QCursor(Qt::BlankCursor);
    case 20102: return QCursor(Qt::BusyCursor);
    case 20103: return QCursor(Qt::PointingHandCursor);
    case 20104: return RotateCursor();
    case 20105: return FlipCursor(true);            // flip left to right
    case 20106: return FlipCursor(false);           // flip upside down
    case 20107: return QCursor(Qt::DragCopyCursor); // duplicate
    // The frame's sizing handles: the two diagonals, up and down, across; and moving.
    case 30983: return QCursor(Qt::SizeFDiagCursor);
    case 30984: return QCursor(Qt::SizeBDiagCursor);
    case 30985: return QCursor(Qt::SizeVerCursor);
    case 30986: return QCursor(Qt::SizeHorCursor);
    case 30987: return QCursor(Qt::SizeAllCursor);
    // The tool boxes' groups: drawing, filling, text, zooming, deleting, transforming.
    case 4021: case 4027: case 4028: return QCursor(Qt::CrossCursor);
    case 4022: return QCursor(Qt::PointingHandCursor);
    case 4023: case 4033: return QCursor(Qt::IBeamCursor);
    case 4024: return QCursor(Qt::UpArrowCursor);
    case 4025: return QCursor(Qt::ForbiddenCursor);
    case 4026: return QCursor(Qt::SizeAllCursor);
    default: return QCursor(Qt::ArrowCursor);
    }
}

HCURSOR g_currentCursor = nullptr;
} // namespace

HCURSOR LoadStandardCursor(UINT_PTR id)
{
    static const auto* arrow = MakeCursor(QCursor(Qt::ArrowCursor), "arrow");
    static const auto* ibeam = MakeCursor(QCursor(Qt::IBeamCursor), "ibeam");
    static const auto* wait = MakeCursor(QCursor(Qt::WaitCursor), "wait");
    static const auto* cross = MakeCursor(QCursor(Qt::CrossCursor), "cross");
    static const auto* sizeAll = MakeCursor(QCursor(Qt::SizeAllCursor), "sizeall");
    static const auto* no = MakeCursor(QCursor(Qt::ForbiddenCursor), "no");
    switch (id) {
    case IDC_IBEAM: return ibeam;
    case IDC_WAIT: return wait;
    case IDC_CROSS: return cross;
    case IDC_SIZEALL: return sizeAll;
    case IDC_NO: return no;
    default: return arrow;
    }
}

HCURSOR LoadResourceCursor(UINT id)
{
    // One handle for each id, so that a cursor shown is known by the id it was loaded with.
    static auto* loaded = new std::map<UINT, const NamedCursor*>;
    auto found = loaded->find(id);
    if (found == loaded->end())
        found = loaded->emplace(id, MakeCursor(CursorOfResource(id), std::to_string(id))).first;
    return found->second;
}

std::string CursorName(HCURSOR cursor)
{
    return cursor ? static_cast<const NamedCursor*>(cursor)->name : std::string("none");
}

HCURSOR GetCursor()
{
    if (g_currentCursor == nullptr) g_currentCursor = LoadStandardCursor(IDC_ARROW);
    return g_currentCursor;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR previous = GetCursor();
    if (cursor == nullptr) return previous;
    g_currentCursor = cursor;
    // Finding the widget under the pointer asks the display server, more than once; while no
    // window of the program is shown (the start-up sets cursors before its frame appears) no
    // widget can be there, and the question is not asked.
    auto anyWindowShown = [] {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        return std::any_of(windows.begin(), windows.end(), [](const QWindow* w) { return w->isVisible(); });
    };
    QWidget* target = nullptr;
    if (CWnd::GetCapture())
        target = WidgetOf(CWnd::GetCapture());
    else if (anyWindowShown())
        target = QApplication::widgetAt(QCursor::pos());
    if (target) target->setCursor(static_cast<const NamedCursor*>(cursor)->cursor);
    return previous;
}

BOOL GetCursorPos(POINT* point)
{
    const QPoint p = QCursor::pos();
    *point = POINT{p.x(), p.y()};
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    QCursor::setPos(x, y);
    return TRUE;
}

int GetSystemMetrics(int index)
{
    QScreen* screen = QApplication::primaryScreen();
    const QRect g = screen ? screen->geometry() : QRect(0, 0, 1280, 1024);
    QStyle* style = QApplication::style();
    switch (index) {
    case SM_CXSCREEN: return g.width();
    case SM_CYSCREEN: return g.height();
    case SM_CYFULLSCREEN: return screen ? screen->availableGeometry().height() : g.height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
    case SM_CYCAPTION: return style ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 20;
    case SM_CXSIZE: return 18;
    case SM_CXSIZEFRAME:
    case SM_CYSIZEFRAME: return 4;
    case SM_CXSMICON: return 16;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    default: return 0;
    }
}

void Beep() { QApplication::beep(); }

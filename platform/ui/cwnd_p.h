#pragma once
// Toolkit side of the window layer: only platform/ui sources and app/ include this.
#include <map>
#include <QPointer>
#include <QWidget>

#include "platform/ui/cwnd.h"

class QTimer;
class QKeyEvent;
class QPainter;

struct CWndPrivate {
    QPointer<QWidget> widget;
    bool ownsWidget = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT id = 0;
    std::map<UINT_PTR, QTimer*> timers;
    QPainter* painter = nullptr;   // set while OnPaint runs
    QRect paintRect;
    // What the window was asked to repaint and has not painted yet: UpdateWindow paints this.
    // The whole window is owed without a region, so that asking for it needs no memory.
    QRegion owed;
    bool owesAll = false;
    // Group boxes hold their controls in the toolkit, but the controls belong to the dialog.
    bool transparentParent = false;
};

namespace ui_detail {
// The widget that holds a window's client area (a scrolling window's viewport).
QWidget* ClientWidget(QWidget* w);
// The CWnd that receives a toolkit window's messages, or nullptr.
CWnd* WndOf(const QObject* widget);
QWidget* WidgetOf(const CWnd* wnd);
// The window object of a toolkit window at the moment of the call, if it is a T. A callback the
// toolkit keeps (a menu's, a button's, a timer's) finds its window object this way when it runs,
// never by an address taken when it was made: the object can be destroyed while its toolkit
// window waits to be deleted, and a callback of that window then calls into nothing.
template <class T>
T* LiveWndOf(const QObject* widget)
{
    return dynamic_cast<T*>(WndOf(widget));
}
// Binds a toolkit window to a CWnd (ownership: the CWnd deletes it on destruction).
void Bind(CWnd* wnd, QWidget* widget, bool owns);
UINT KeyToVirtualKey(int qtKey);
// The virtual key of a key event: the digit row by the key pressed, not the character made.
UINT KeyEventToVirtualKey(const QKeyEvent& event);
// A key's release waits to be told from a repeat's (see DispatchKey).
bool KeyReleaseHeldBack();
UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
RECT ToRect(const QRect& r);
QRect ToQRect(const RECT& r);
}

// The window the layer creates for windows the program paints itself: every event goes to
// the CWnd's handlers.
class CWndWidget : public QWidget {
public:
    explicit CWndWidget(QWidget* parent, Qt::WindowFlags flags = {});

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

// Shared event translation for the layer's own widget classes.
namespace ui_detail {
bool DispatchMouse(QWidget* widget, QMouseEvent* event, bool release, bool doubleClick);
void DispatchMouseMove(QWidget* widget, QMouseEvent* event);
bool DispatchKey(QWidget* widget, QKeyEvent* event, bool release);
void DispatchPaint(QWidget* widget, QPaintEvent* event);
// The standard controls (edits, combo boxes, list boxes, sliders) handle their input in the
// toolkit; this also passes the mouse, key and focus events of the control and of its inner
// windows (a combo box's edit, a list's viewport) to the control's CWnd, ahead of the
// control's own handling, which still takes place.
void ForwardControlInput(QWidget* control);
}

#pragma once
// The window base. A CWnd is attached to one toolkit window that it may own; messages arrive
// as the virtual handlers below. Child controls report to their parent through OnCommand
// with the control id and a notification code, as the framework's WM_COMMAND does.
#include <memory>
#include <string>

#include "platform/base/cstring.h"
#include "platform/ui/cmdtarget.h"
#include "platform/ui/uitypes.h"

class CDC;
class CFrameWnd;
class CMenu;
struct CWndPrivate;

// What an owner-drawn control paints; dc is valid during DrawItem only.
struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = 0;   // ODA_DRAWENTIRE ...
    UINT itemState = 0;    // ODS_SELECTED ...
    CDC* dc = nullptr;
    RECT rcItem{};
    std::uintptr_t itemData = 0;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;
enum : UINT { ODT_LISTBOX = 2, ODT_COMBOBOX = 3, ODT_BUTTON = 4 };
enum : UINT { ODA_DRAWENTIRE = 1, ODA_SELECT = 2, ODA_FOCUS = 4 };
enum : UINT { ODS_SELECTED = 1, ODS_GRAYED = 2, ODS_DISABLED = 4, ODS_CHECKED = 8, ODS_FOCUS = 16 };

// Where on a window's frame the pointer is (OnNcMouseMove).
constexpr UINT HTNOWHERE = 0;
constexpr UINT HTCAPTION = 2;
constexpr UINT HTSYSMENU = 3;
constexpr UINT HTHSCROLL = 6;
constexpr UINT HTVSCROLL = 7;
constexpr UINT HTMINBUTTON = 8;
constexpr UINT HTMAXBUTTON = 9;
constexpr UINT HTBORDER = 18;
constexpr UINT HTCLOSE = 20;

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Creation. WS_CHILD windows live inside the parent; WS_POPUP windows float above their
    // owner and never take the activation (tool palettes, title strips).
    virtual BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                          const RECT& rect, CWnd* parent, UINT id);
    BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                CWnd* parent, UINT id)
    {
        return CreateEx(0, className, windowName, style, rect, parent, id);
    }
    virtual BOOL DestroyWindow();
    HWND GetSafeHwnd() const;
    BOOL IsWindow() const { return GetSafeHwnd() != nullptr; }
    static CWnd* FromHandle(HWND hwnd);
    // Takes over an existing control of a dialog: this object receives its messages and
    // GetDlgItem answers it from now on.
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

    // Text and state.
    void SetWindowText(const char* text);
    void GetWindowText(CString& text) const;
    CString GetWindowText() const;
    int GetWindowTextLength() const { return GetWindowText().GetLength(); }
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int cmd);
    BOOL IsWindowVisible() const;
    DWORD GetStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add);

    // Geometry in pixels: client rectangles from (0, 0); window rectangles on the screen.
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT& rect, BOOL repaint = TRUE)
    {
        MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
    }
    void GetClientRect(RECT* rect) const;
    void GetWindowRect(RECT* rect) const;
    void ClientToScreen(POINT* point) const;
    void ScreenToClient(POINT* point) const;
    void ClientToScreen(RECT* rect) const;
    void ScreenToClient(RECT* rect) const;
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
    void UpdateWindow();

    // Relations.
    CWnd* GetParent() const;
    CFrameWnd* GetParentFrame() const;
    CWnd* GetOwner() const { return m_owner ? m_owner : GetParent(); }
    void SetOwner(CWnd* owner) { m_owner = owner; }
    UINT GetDlgCtrlID() const;
    void SetDlgCtrlID(UINT id);
    virtual CWnd* GetDlgItem(UINT id) const;
    void SetDlgItemText(UINT id, const char* text);
    CString GetDlgItemText(UINT id) const;

    // Focus and capture.
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static BOOL ReleaseCapture();
    static CWnd* GetCapture();
    // The program's window under a screen point (the innermost one that is a CWnd); none over
    // another program's window or the desktop.
    static CWnd* WindowFromPoint(POINT screen);

    // Timers by id: OnTimer receives the id every elapse milliseconds until KillTimer.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, void* unused = nullptr);
    BOOL KillTimer(UINT_PTR id);

    // Sends WM_COMMAND or WM_CLOSE at once; PostMessage queues them for the message loop.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Message handlers.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual void OnPaint() {}
    virtual void OnSize(UINT type, int cx, int cy) {}
    virtual void OnMouseMove(UINT flags, CPoint point) {}
    // The pointer moved over the window's frame rather than its client area: a view's scroll
    // bars, a document window's title bar and buttons. The hit code says where and the point is
    // in screen pixels.
    virtual void OnNcMouseMove(UINT hitTest, POINT screenPoint) {}
    virtual void OnLButtonDown(UINT flags, CPoint point) {}
    virtual void OnLButtonUp(UINT flags, CPoint point) {}
    virtual void OnLButtonDblClk(UINT flags, CPoint point) {}
    virtual void OnRButtonDown(UINT flags, CPoint point) {}
    virtual void OnRButtonUp(UINT flags, CPoint point) {}
    virtual void OnKeyDown(UINT key, UINT repeat, UINT flags) {}
    virtual void OnKeyUp(UINT key, UINT repeat, UINT flags) {}
    // The window took the keyboard focus from old (nullptr when it came from outside the program).
    virtual void OnSetFocus(CWnd* old) {}
    virtual void OnTimer(UINT_PTR id) {}
    // A top-level window moved (its new top-left on the screen), or was activated (WA_ACTIVE)
    // or deactivated (WA_INACTIVE).
    virtual void OnMove(int x, int y) {}
    virtual void OnActivate(UINT state, CWnd* other, BOOL minimized) {}
    // The menu this window owns highlights a command (its id; MF_GRAYED when greyed) or a popup
    // (MF_POPUP, MF_SYSMENU for the window's own menu, and the popup's menu when it has one), or
    // has closed (id 0, flags 0xFFFF): a keyboard move in the open menu counts as the pointer's.
    virtual void OnMenuSelect(UINT itemId, UINT flags, const CMenu* popup) {}
    virtual void OnClose() { DestroyWindow(); }
    virtual void OnDestroy() {}
    virtual void PostNcDestroy() {}
    // An owner-drawn control paints: the control's own DrawItem, which by default hands the
    // item to the parent's OnDrawItem.
    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    virtual void OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {}

    // The layer's own state of this window; opaque outside platform/ui.
    CWndPrivate* Private() const { return m_private.get(); }

protected:
    // Creates the toolkit window of a derived class (frames, views, dialogs choose their own).
    // The default is a plain painted window.
    virtual BOOL CreateNativeWindow(DWORD exStyle, DWORD style, CWnd* parent);

private:
    std::unique_ptr<CWndPrivate> m_private;
    CWnd* m_owner = nullptr;
};

// The system's cursor shapes, and the program's own cursors, each with a picture of its own
// (the toolkit's sizing, moving, busy and cross cursors where one fits).
enum : UINT_PTR { IDC_ARROW = 32512, IDC_IBEAM = 32513, IDC_WAIT = 32514, IDC_CROSS = 32515, IDC_SIZEALL = 32646, IDC_NO = 32648 };
HCURSOR LoadStandardCursor(UINT_PTR id);
HCURSOR LoadResourceCursor(UINT id);
HCURSOR SetCursor(HCURSOR cursor);
// The cursor last set, and the name a cursor is known by: a resource cursor's id, a system
// cursor's shape ("arrow", "wait", "cross" ...).
HCURSOR GetCursor();
std::string CursorName(HCURSOR cursor);
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
int GetSystemMetrics(int index);
enum : int { SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYHSCROLL = 3, SM_CYCAPTION = 4,
             SM_CXBORDER = 5, SM_CYBORDER = 6, SM_CXSIZE = 30, SM_CYFULLSCREEN = 17, SM_CXSIZEFRAME = 32,
             SM_CYSIZEFRAME = 33, SM_CXSMICON = 49 };
void Beep();
enum : UINT { WA_INACTIVE = 0, WA_ACTIVE = 1 };

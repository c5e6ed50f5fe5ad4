#pragma once
// The input queue that long operations poll for an abort. While the program runs, the
// windowing layer copies key and left-button presses into it; tests post messages directly.
#include <deque>

#include "platform/base/wintypes.h"

enum : UINT {
    WM_KEYFIRST = 0x0100,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_KEYLAST = 0x0109,
    WM_MOUSEFIRST = 0x0200,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_MOUSELAST = 0x020E,
};

enum : UINT { PM_NOREMOVE = 0x0000, PM_REMOVE = 0x0001 };

enum : UINT {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_DELETE = 0x2E,
};

struct MSG {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class CInputQueue {
public:
    // The user-interface thread's queue.
    static CInputQueue& Instance();

    void Post(const MSG& msg);
    void PostKeyDown(UINT virtualKey) { Post({WM_KEYDOWN, virtualKey, 0}); }
    void PostLButtonDown() { Post({WM_LBUTTONDOWN, 0, 0}); }
    // The first message in [first, last] (both 0: any message); removed when flags has PM_REMOVE.
    bool Peek(MSG* out, UINT first, UINT last, UINT flags);
    void Clear() { m_messages.clear(); }
    std::size_t Size() const { return m_messages.size(); }

private:
    std::deque<MSG> m_messages;
};

// The platform call the abort polls use.
BOOL PeekMessage(MSG* msg, UINT first, UINT last, UINT flags);

// Long operations that wait on a device call PumpInput between steps, so that the windows keep
// painting and the user's presses reach the queue. The windowing layer installs the pump; a
// pump ran less than a few hundredths of a second ago is not run again, so a tight loop may
// call it at every step.
void SetInputPump(void (*pump)());
void PumpInput();

// The long operations under way (CLongOperation counts itself here): while one runs, presses go
// to this queue instead of the windows.
void BeginInputCapture();
void EndInputCapture();
bool InputCaptured();
// PumpInput for the abort polls: only while a long operation has the presses, since a pump
// elsewhere would hand them to the windows and run commands in the middle of the caller's work.
void PumpCapturedInput();

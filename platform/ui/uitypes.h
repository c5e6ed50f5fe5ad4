#pragma once
// Window messages, styles, notification codes and the framework's command ids that the
// windowing layer speaks in. Plain constants: nothing here depends on the toolkit below.
#include "platform/base/frameworkids.h"
#include "platform/base/inputqueue.h"
#include "platform/base/messageservice.h"
#include "platform/base/wintypes.h"
#include "platform/gdi/gdidefs.h"   // mapping modes and the drawing constants

enum : UINT {
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_SIZE = 0x0005,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_COMMAND = 0x0111,
    WM_TIMER = 0x0113,
};

// Window styles (the subset the program's windows and bars are created with).
enum : DWORD {
    WS_OVERLAPPED = 0x00000000,
    WS_POPUP = 0x80000000,
    WS_CHILD = 0x40000000,
    WS_VISIBLE = 0x10000000,
    WS_DISABLED = 0x08000000,
    WS_BORDER = 0x00800000,
    WS_CAPTION = 0x00C00000,
    WS_VSCROLL = 0x00200000,
    WS_HSCROLL = 0x00100000,
    WS_GROUP = 0x00020000,
    WS_TABSTOP = 0x00010000,
    WS_OVERLAPPEDWINDOW = 0x00CF0000,
    WS_EX_CLIENTEDGE = 0x00000200,
    WS_EX_TOOLWINDOW = 0x00000080,
    BS_PUSHBUTTON = 0x0,
    BS_DEFPUSHBUTTON = 0x1,
    BS_CHECKBOX = 0x2,
    BS_AUTOCHECKBOX = 0x3,
    BS_RADIOBUTTON = 0x4,
    BS_GROUPBOX = 0x7,
    BS_AUTORADIOBUTTON = 0x9,
    BS_OWNERDRAW = 0xB,
    BS_TYPEMASK = 0xF,
    ES_AUTOHSCROLL = 0x0080,
    ES_READONLY = 0x0800,
    CBS_DROPDOWN = 0x0002,
    CBS_DROPDOWNLIST = 0x0003,
    CBS_SORT = 0x0100,
    LBS_OWNERDRAWFIXED = 0x0010,
    LBS_SORT = 0x0002,
    // Control bars
    CBRS_BORDER_TOP = 0x0200,
    CBRS_BORDER_BOTTOM = 0x0800,
    CBRS_BORDER_ANY = 0x0F00,
    CBRS_ALIGN_TOP = 0x1000,
    CBRS_ALIGN_BOTTOM = 0x4000,
    CBRS_ALIGN_ANY = 0xF000,
    CBRS_TOOLTIPS = 0x0010,
    CBRS_FLYBY = 0x0020,
    CBRS_SIZE_DYNAMIC = 0x0004,
};

// Show commands.
enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3, SW_SHOW = 5, SW_RESTORE = 9 };

// Mouse-message flags.
enum : UINT { MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8, MK_MBUTTON = 0x10 };

// Further virtual keys beyond the abort polls' set.
enum : UINT {
    VK_MENU = 0x12,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_INSERT = 0x2D,
    VK_F1 = 0x70,
    VK_F7 = 0x76,
    VK_F8 = 0x77,
    VK_F11 = 0x7A,
    VK_F12 = 0x7B,
    VK_NUMPAD0 = 0x60,
};

// Notification codes carried in the high word of a WM_COMMAND's wParam.
enum : UINT {
    BN_CLICKED = 0,
    BN_DOUBLECLICKED = 5,
    EN_SETFOCUS = 0x0100,
    EN_KILLFOCUS = 0x0200,
    EN_CHANGE = 0x0300,
    CBN_SELCHANGE = 1,
    CBN_EDITCHANGE = 5,
    LBN_SELCHANGE = 1,
    LBN_DBLCLK = 2,
    // Sliders and spin buttons report through the scroll notification; the layer gives them
    // a command code so that one table serves every control.
    NM_SLIDER_CHANGED = 0x7001,
    NM_SPIN_CHANGED = 0x7002,
};

// Menu flags.
enum : UINT {
    MF_BYCOMMAND = 0x0000,
    MF_BYPOSITION = 0x0400,
    MF_STRING = 0x0000,
    MF_ENABLED = 0x0000,
    MF_GRAYED = 0x0001,
    MF_DISABLED = 0x0002,
    MF_UNCHECKED = 0x0000,
    MF_CHECKED = 0x0008,
    MF_POPUP = 0x0010,
    MF_SEPARATOR = 0x0800,
    MF_SYSMENU = 0x2000,
    TPM_LEFTALIGN = 0x0000,
    TPM_RIGHTBUTTON = 0x0002,
};


// Result of a dialog that could not be built from its template.
inline constexpr int kDialogCreateFailed = -1;

using UINT_PTR = std::uintptr_t;
// A window's handle: opaque to the program, unique while the window exists.
using HWND = void*;
using HMENU = void*;
using HCURSOR = const void*;

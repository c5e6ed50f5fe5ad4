#pragma once
// Help prompts of the frames' own parts (string ids) and the hit-test codes that choose them.
#include "foundation/promptids.h"
#include "foundation/stringids.h"
#include "platform/base/wintypes.h"

enum KVFramePromptId : int {
    kPromptSystemMenu = 20000,          // "System menu (Controls window size, etc.)"
    kPromptMenuBar = 20002,             // "Drop down menus"
    kPromptRestoreWindow = 20003,       // "Restore the window to smaller size"
    kPromptMaximiseBox = 20004,
    kPromptMinimiseBox = 20005,
    kPromptSizingBorder = 20006,
    kPromptProgramTitle = 20007,        // "Title of the program"
    kPromptVerticalScroll = 20008,
    kPromptHorizontalScroll = 20009,
    kPromptChildSystemMenu = 20010,
    kPromptChildRestoreButton = 20011,
    kPromptChildMaximiseBox = 20012,
    kPromptChildMinimiseBox = 20013,
    kPromptChildSizingBorder = 20014,
    kPromptChildCaption = 20015,
    kPromptChildCloseBox = 20016,
    kPromptCloseProgram = 20017,        // "Close the program"
    kPromptOutsideDrawing = 20033,      // "Outside drawing area"
    kPromptInactiveMenuItem = 60001,    // "Inactive menu item"
};

// Where the pointer is over a window's frame, as the system's hit test names it.
enum KVHitTest : int {
    kHitNowhere = 0,
    kHitClient = 1,
    kHitCaption = 2,
    kHitSystemMenu = 3,
    kHitMenu = 5,
    kHitHorizontalScroll = 6,
    kHitVerticalScroll = 7,
    kHitMinimiseBox = 8,
    kHitMaximiseBox = 9,
    kHitLeft = 10,          // kHitLeft .. kHitBottomRight are the sizing borders
    kHitTop = 12,
    kHitBottomRight = 17,
    kHitBorder = 18,
    kHitClose = 20,
};

// Menu-select flags of the frame's menu prompts.
enum : UINT {
    kMenuSelectPopup = 0x0010,
    kMenuSelectSeparator = 0x0800,
    kMenuSelectSystemMenu = 0x2000,
    kMenuSelectClosed = 0xFFFF,
};

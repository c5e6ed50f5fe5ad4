#pragma once
// Ids and levels of the view's clipboard copies and of the mill hand-off.
#include "foundation/promptids.h"
#include "platform/base/wintypes.h"
#include "document/tools/insertids.h"
#include "shell/commandids.h"

enum ClipboardCommandId : int {
    kCmdDeleteKey = 33622,
};

enum ClipboardStringId : UINT {
    IDS_CLIPBOARD_PROMPT_CALLING_MILLER = 511,
    IDS_CLIPBOARD_NOTHING_TO_MILL = 1079,
    IDS_CLIPBOARD_PROMPT_TRANSFERRING = 20104,
    IDS_CLIPBOARD_CANNOT_OPEN = kMsgClipboardBusy,
    IDS_CLIPBOARD_REGISTER_FAILED = 20182,
    IDS_CLIPBOARD_PLACE_FAILED = 20183,
    IDS_CLIPBOARD_EMPTY_FAILED = 20186,
    IDS_CLIPBOARD_EMF_CREATE_FAILED = 20180,
    IDS_CLIPBOARD_EMF_FAILED = 20184,
    IDS_CLIPBOARD_WMF_FAILED = 20185,
    IDS_CLIPBOARD_TEXT_FAILED = 20209,
};

// The save levels the own formats are written at: the active one at the application's
// clipboard level, the board format at 1 and the plain format at 0, which older releases read.
inline constexpr WORD kClipboardSaveLevelActive = 2;
inline constexpr WORD kClipboardSaveLevelBoard = 1;
inline constexpr WORD kClipboardSaveLevelPlain = 0;

// The mill line's unit words.
inline constexpr const char* kMillUnitMetric = " mm";
inline constexpr const char* kMillUnitInch = " in";
inline constexpr double kMillMmPerInch = 25.4;

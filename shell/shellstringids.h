#pragma once
// String-table ids of the messages, prompts and words that the shell shows.
#include "foundation/promptids.h"
#include "platform/base/wintypes.h"
#include "text/textconst.h"

enum ShellStringId : UINT {
    IDS_OLE_INIT_FAILED = 101,          // "OLE initialization failed.  ..."
    IDS_PROMPT_PROBLEM = 732,           // "Problem"
    // The settings lock refuses a wrong password with it.
    IDS_INVALID_PASSWORD = 1100,        // "Invalid Password!"
    IDS_FONT_MISSING = 773,             // "Missing"
    IDS_OTHER_PROGRAM_PROPERTIES = 1167,
    IDS_MILLER_NO_ANSWER = 1078,
    IDS_EMBROIDERY_NO_ANSWER = 1088,
    IDS_WINDOWS_CALL = 20244,           // the text before the failed call's name
    IDS_CALL_HAS_FAILED = 20885,        // the text between the call's name and the system text
    IDS_UNTITLED = 61443,
};

// A prompt id that asks for no caption of its own: the box shows the application name.
inline constexpr int kNoPrompt = -1;

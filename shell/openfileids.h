#pragma once
// The strings of the drawing-file dialogs: File Open, and File Add, which takes drawings of
// the same kinds.
#include "platform/base/wintypes.h"

enum OpenFileStringId : UINT {
    IDS_OPEN_FILTER = 257,
    IDS_OPEN_DEFAULT_EXTENSION = 258,   // "osd"
};

#pragma once
// What Make Silhouette does with the selected objects and the two colours of the silhouette.
#include <array>

#include "platform/base/wintypes.h"

enum GhostMode : int {
    kGhostModeReplace = 0,   // the selected objects become their silhouette
    kGhostModeRepeat = 1,    // the silhouette joins them on top
};
enum GhostColour : int {
    kGhostForegroundColour = 0,
    kGhostBackgroundColour = 1,
};

struct CGhostValues {
    int mode = kGhostModeReplace;
    std::array<COLORREF, 2> colours{RGB(255, 255, 255), RGB(0, 0, 0)};
};

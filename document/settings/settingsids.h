#pragma once
// String-table ids of the settings records: the messages they show and the names they keep.
#include "foundation/stringids.h"
#include "platform/base/wintypes.h"

enum SettingsStringId : UINT {
    // Data written by a later release (shown by ThrowTooNewVersion).
    IDS_SETTINGS_TOO_NEW = IDS_TOO_NEW_VERSION,             // 20150 "It appears that this data is from a later version ..."
    // Grid styles of the drawing settings, in style order.
    IDS_GRID_STYLE_DOTS = 384,                             // "Dots"
    IDS_GRID_STYLE_SMALL_CROSSES = 385,                    // "Small crosses"
    IDS_GRID_STYLE_MEDIUM_CROSSES = 386,                   // "Medium crosses"
    IDS_GRID_STYLE_LARGE_CROSSES = 387,                    // "Large crosses"
    IDS_GRID_STYLE_LINES = 388,                            // "Lines"
    // The grid dialog refuses axes closer than this (the dialog shows it; the settings keep to it).
    IDS_GRID_ANGLE_TOO_SMALL = 1039,                       // "Angle between grid lines must be at least 5 degrees."
};

// The string id of a grid style 0..4.
inline constexpr UINT GridStyleNameId(int style) { return IDS_GRID_STYLE_DOTS + static_cast<UINT>(style); }

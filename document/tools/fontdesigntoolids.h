#pragma once
// The font design tools' prompts, rubber bands and cell adjustment modes.
#include "platform/base/wintypes.h"

enum FontDesignPromptId : int {
    kPromptWidthControl = 747,     // "Click on character width control to adjust width"
    kPromptMoveWidthControl = 749,   // "Reposition character width control"
    kPromptSelectFrames = 758,     // "Select character frames and/or edit"
};

enum FontDesignRubber : int {
    kRubberFrameBox = 61,
    kRubberWidthControl = 82,
};

enum CellAdjustMode : int {
    kCellModeCentre = 0,
    kCellModeAbsolute = 1,
    kCellModePercent = 2,
    kCellModeDynamic = 3,
};

// Regenerate Fill of the Debug menu.
enum FontDesignCommandId : UINT {
    kCmdRegenerateFill = 33577,
};

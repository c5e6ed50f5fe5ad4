#pragma once
// Templates, controls and messages of the fill and line style dialogs.
#include "foundation/stringids.h"
#include "platform/base/wintypes.h"

inline constexpr UINT kTemplateLineStyle = 18182;

enum LineStyleControl : UINT {
    kCtlLineStyleList = 18101,
    kCtlLineStyleWidth = 18186,
    kCtlLineStylePitch = 18187,
    kCtlLineStyleFine = 18189,
    kCtlLineStyleThick = 18190,
    kCtlLineStyleDefaults = 18255,
};

// "Set line width & style"
inline constexpr int kPromptLineStyle = 33026;
inline constexpr int kMsgLineStyleInvalidLength = IDS_INVALID_POSITIVE_LENGTH;

// Who the line style dialog edits a pen for: it decides what "Set Defaults" gives.
enum LineStyleMode : int {
    kLineStyleGeneral = 0,
    kLineStyleHatchPen = 1,
    kLineStyleBoundaryPen = 2,
};

// The values "Set Defaults" puts in the fields.
inline constexpr double kLineStyleDefaultPitch = 10.0;
inline constexpr double kLineStyleDefaultWidth = 2.0;

#pragma once
// Template and controls of the Marquee Box Setup dialog.
#include <cstddef>

#include "platform/base/wintypes.h"

enum MarqueeDialogId : UINT {
    kMarqueeTemplate = 200,          // "Marquee Box Setup"
    kMarqueePrompt = 33102,          // "Customise the marquee box"
    kCtlMarqueeRotate = 782,
    kCtlMarqueeFlipLR = 20105,
    kCtlMarqueeFlipUD = 20106,
    kCtlMarqueeDuplicate = 784,
    kCtlMarqueeHandleSize = 698,
    kCtlMarqueeDrag = 776,
    kCtlMarqueeAspectRight = 699,    // "Fixed using RH button (or Shift+LH button)"
    kCtlMarqueeAspectLeft = 700,     // "Fixed using LH button"
    kCtlMarqueeRightCancels = 811,   // "Always cancels"
    kCtlMarqueeRightOther = 812,     // "Cancels on non RH operations"
    kCtlMarqueeDefaults = 378,
};

inline constexpr std::size_t kMarqueeColourCount = 8;
// The colour buttons and their swatches, in the order of the colours.
inline constexpr UINT kMarqueeColourButtons[kMarqueeColourCount] = {319, 701, 326, 702, 697, 537, 535, 536};
inline constexpr UINT kMarqueeColourSwatches[kMarqueeColourCount] = {320, 325, 327, 328, 321, 322, 323, 324};
// The handle sizes offered, in pixels.
inline constexpr int kMarqueeHandleSizes[] = {3, 5, 7, 9, 11};

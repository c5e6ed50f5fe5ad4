#pragma once
// Templates and controls of the Redraw Settings dialog.
#include "platform/base/wintypes.h"

enum RedrawDialogId : UINT {
    kRedrawTemplate = 319,           // "Redraw Settings"
    kRedrawBoardTemplate = 20314,    // the board edition's: no clip paths or construction points
    kRedrawPrompt = 33302,           // "Customise the redraw settings"
    kCtlRedrawOutlineOnly = 888,
    kCtlRedrawTextFast = 834,
    kCtlRedrawTextAccurate = 835,
    kCtlRedrawCurveFast = 845,
    kCtlRedrawCurveAccurate = 846,
    kCtlRedrawThinCursor = 1091,
    kCtlRedrawSlowComputer = 1092,   // "Optimise for Slow Computer"
    kCtlRedrawFastComputer = 1093,   // "Optimise for Fast Computer"
    kCtlInvisibleHidden = 374,
    kCtlInvisibleShown = 375,
    kCtlInvisibleColour = 376,
    kCtlInvisibleSwatch = 377,
    kCtlEncircle = 1130,
    kCtlSinglePointColour = 378,
    kCtlSinglePointSwatch = 379,
    kCtlSinglePointSize = 698,
    kCtlClipHidden = 382,
    kCtlClipShown = 383,
    kCtlClipOnTop = 4110,
    kCtlClipColour = 380,
    kCtlClipSwatch = 381,
    kCtlConstructionHidden = 384,
    kCtlConstructionShown = 385,
    kCtlConstructionOnTop = 4112,
    kCtlConstructionColour = 386,
    kCtlConstructionSwatch = 387,
    kCtlConstructionSize = 699,
    kCtlXRay = 2114,
    kCtlRedrawDefaults = 852,
};

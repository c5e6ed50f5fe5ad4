#pragma once
// The ids of the dimension dialogs: templates, controls, help contexts and messages.
#include "dialogs/setup/setupoptionids.h"
#include "platform/base/wintypes.h"

enum DimDialogTemplate : UINT {
    kTemplateDimSettings = 18153,
    kTemplateDimUnits = 18154,
    kTemplateDimTextIn = 18155,
};

enum DimDialogControl : UINT {
    kCtlDimArrowLength = 18157,
    kCtlDimProjectionGap = 18158,
    kCtlDimMeasureAuto = 18159,
    kCtlDimMeasureManual = 18160,
    kCtlDimText = 18161,
    kCtlDimUnits = 18162,
    kCtlDimUnitsAuto = 18163,
    kCtlDimUnitsManual = 18164,
    kCtlDimSetDefaults = 18165,
    kCtlDimArrowAngle = 18166,
    kCtlDimWorldScale = 18167,
    kCtlDimDimensionedScale = 18168,
    kCtlDimTextEdit = 18169,
    kCtlDimProjectionLength = 18170,
    kCtlDimProjectionManual = 18171,
    kCtlDimProjectionFixed = 18172,
    kCtlDimArrowFilled = 18173,
    kCtlDimArrowOpen = 18174,
    kCtlDimArrowDot = 18175,
    kCtlDimMatchColours = 18409,
    kCtlDimDiameterSymbol = 4432,
};

enum DimDialogPromptIds : UINT {
    kPromptDimSettings = 33226,   // "Enter values for dimensioning"
    kPromptDimTextIn = 443,       // "Enter text for dimensioning"
    kPromptDimUnits = 444,        // "Set dimension units"
};

// The drawing scale dialog's message: "Invalid drawing scale".
inline constexpr UINT kMsgInvalidDrawingScale = kMsgInvalidScale;

// The arrowhead's opening lies strictly between these, in degrees.
inline constexpr double kDimArrowAngleLow = 0.0;
inline constexpr double kDimArrowAngleHigh = 180.0;

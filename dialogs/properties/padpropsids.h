#pragma once
// The ids of the pad and track property dialogs: templates, controls, prompts and messages.
#include "foundation/promptids.h"
#include "platform/base/wintypes.h"

enum PadTrackDialogTemplate : UINT {
    kTemplatePadProps = 18399,        // "Pad Properties"
    kTemplatePadSize = 18401,         // "Pad Size"
    kTemplateChangePads = 18402,      // "Change Pad Properties To"
    kTemplateAdjustPad = 18404,       // "Adjust Pad"
    kTemplateTrackProps = 18405,      // "Track Properties"
    kTemplateTrackWidth = 18406,      // "Adjust Track Width"
};

enum PadTrackControlId : UINT {
    kCtlPadType = 18416,
    kCtlPadPositionX = 18138,
    kCtlPadPositionY = 18141,
    kCtlPadSizeName = 18417,
    kCtlPadDrilled = 18418,
    kCtlPadSizeX = 18420,
    kCtlPadSizeY = 18421,
    kCtlPadSizeBy = 18423,            // "x"
    kCtlPadHoleLabel = 18441,
    kCtlPadHole = 18422,
    kCtlPadMaxPrecision = 18199,
    kCtlPadOrientationLabel = 18216,
    kCtlPadOrientation = 18104,
    kCtlTrackWidth = 18459,
    // Pads to be changed (Change Pad Properties To only).
    kCtlPadsAll = 18446,
    kCtlPadsCircular = 18447,
    kCtlPadsSquare = 18448,
    kCtlPadsRect = 18449,
    kCtlPadsRoundRect = 18450,
    kCtlPadsEllipse = 18451,
    kCtlPadsEdge = 18452,
};

enum PadTrackPromptId : int {
    kPromptEditPad = 18464,           // "Edit pad properties"
    kPromptPadValues = 18465,         // "Enter pad values"
    kPromptChangePads = 18469,        // "Set new pad type and which pads to change"
    kPromptAdjustPad = 18471,         // "Adjust pad"
    kPromptEditTrack = 18472,         // "Edit track properties"
    kPromptTrackWidth = 18473,        // "Set the track width"
    kStrTrackWidthCaption = 18474,    // "Track width"
    kStrChangeTrackWidthCaption = 18475,   // "Change track width to"
};

enum PadTrackMessage : int {
    kMsgPadHoleTooBig = 18033,        // "The pad hole must be smaller!"
};

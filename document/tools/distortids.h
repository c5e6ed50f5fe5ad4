#pragma once
// Commands, settings, prompts and messages of Distort and Mould.
#include "document/core/docids.h"

enum DistortToolCommandId : int {
    kToolDistort = 32968,
    kToolMould = 33263,
};

enum DistortSettingsId : int {
    kSettingsDistort = 33172,
    kSettingsMould = 33264,
};

enum DistortPromptId : int {
    kPromptRepositionDistortCorner = 346,   // "Reposition corner of distort box"
    kPromptMoveDistortCorners = 352,        // "Move corners (or click off to finish)"
};

enum DistortMessageId : int {
    kMsgCannotDistortPoint = 1102,   // "You cannot distort a single point!"
};

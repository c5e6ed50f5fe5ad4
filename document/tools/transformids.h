#pragma once
// The commands, settings commands and prompts of the interactive transforms.
enum TransformCommandId : int {
    kToolMoveCopy = 32961,
    kToolMirrorImage = 32962,
    kToolRotate = 32963,
    kToolAlterSize = 32964,
    kToolStretch = 32965,
    kToolShear = 32966,
    kToolMatrixTransform = 33463,
};

enum TransformSettingsId : int {
    kSettingsMove = 33161,
    kSettingsMirror = 33162,
    kSettingsRotate = 33163,
    kSettingsStretch = 33169,
    kSettingsShear = 33170,
    kSettingsSize = 33181,
    kSettingsMatrix = 33464,
};

// The reference point and rotation centre prompts are the tools' own (dialogs/tools/toolids.h).
enum TransformPrompt : int {
    kPromptMirrorAxisFirst = 330,       // "Locate one point on axis of reflection"
    kPromptMirrorAxisSecond = 331,      // "Locate another point on axis of reflection"
    kPromptInvariantPoint = 338,        // "Locate invariant point"
    kPromptStretchDirection = 340,      // "Locate direction of stretch"
    kPromptShearAxisFirst = 341,        // "Locate one point on axis of shear"
    kPromptShearAxisSecond = 342,       // "Locate another point on axis of shear"
};

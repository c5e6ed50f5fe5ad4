#pragma once
// The commands, settings commands, prompts and messages of Align, Match Size and Space Evenly.
enum AlignCommandId : int {
    kToolSpaceEvenly = 33649,
    kToolMatchSize = 33663,
    kToolAlign = 33667,
};

enum AlignSettingsId : int {
    kSettingsAlign = 33670,
    kSettingsMatchSize = 33672,
    kSettingsSpaceEvenly = 33674,
};

enum AlignPromptId : int {
    kPromptLocateAlignReference = 784,   // "Locate object to align to"
    kPromptLocateMatchReference = 785,   // "Locate the object to match"
    kPromptLocateSpaceReference = 786,   // "Locate the object to space evenly about"
};

enum AlignMessageId : int {
    kMsgNothingToAlign = 1152,
    kMsgNothingToMatch = 1153,
    kMsgTooFewToSpace = 1154,
};

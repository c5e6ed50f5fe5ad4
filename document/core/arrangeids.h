#pragma once
// Ids of the arrange, group, delete, selection and unmask commands of the document: the
// commands that have no other home, and the messages and prompts the commands show.

enum ArrangeCommandId : int {
    kCmdDeleteAll = 33209,
    kCmdDeleteLast = 32786,
    kCmdDeleteAny = 33057,
    kCmdDeletePart = 33185,
};

enum ArrangeStringId : int {
    kStrNothingSelected = 1059,        // "Nothing selected!"
    kStrArrangeNoDifference = 1076,    // "Arrangement makes no difference"
    kPromptGrouping = 545,             // "Grouping.  Please wait..."
    kStrAlreadyGrouped = 1072,         // "Already grouped"
    kStrCannotGroupOne = 1074,         // "Can't group one object"
    kPromptUngrouping = 487,           // "Ungrouping.  Please wait..."
    kStrNothingToUngroup = 1073,       // "Nothing to ungroup"
    kStrUngroupIncomplete = 1081,      // "Ungrouping not fully completed.  The drawing would exceed the maximum number of objects permitted."
    kPromptMakingPath = 649,           // "Making path.  Please wait..."
    kStrAlreadyAPath = 1094,           // "Already a path"
    kStrMakePathWarning = 1095,        // "WARNING!  The Make Path function combines selected objects into one path.  Properties of the objects may be lost or altered, eg., text will become a sequence of lines and curves; lines may change direction, etc.\n\nContinue?"
    kStrAlreadyExploded = 1075,        // "All the selected object(s) have already been exploded"
    kStrExplodeIncomplete = 1082,      // "Exploding not fully completed.  The drawing would exceed the maximum number of objects permitted."
    kStrNothingToDelete = 1046,        // "Nothing to delete!"
    kPromptLocatePart = 326,           // "Locate part"
    kPromptDrawingWait = 467,          // "Drawing.  Please wait..."
    kPromptSelectingAll = 18511,       // "Selecting all the objects, please wait..."
    kStrNothingToUnmask = 1084,        // "Nothing to unmask"
    kStrUnmaskIncomplete = 1083,       // "Unmasking not fully completed.  The drawing would exceed the maximum number of objects permitted."
    kPromptUnmasking = 489,            // "Unmasking.  Please wait..."
};

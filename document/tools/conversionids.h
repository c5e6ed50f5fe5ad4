#pragma once
// The messages of the conversions between drawing and board objects, of the path conversions
// and of Make Component. The command ids are the command-state table's (cmdstateids.h).

enum ConversionStringId : int {
    kStrNoFilledForTrackArea = 1157,   // "There are no filled drawing objects selected suitable for conversion to PCB Track Area objects!"
    kStrNoPadsOrTracks = 1158,         // "There are no pads or tracks selected!"
    kStrNoTrackAreas = 1159,           // "There are no track areas selected!"
    kStrWarnToTrackArea = 1160,        // "All selected filled drawing objects will be converted to Track Area objects (or PCB Text objects if appropriate)."
    kStrWarnPadsToDrawing = 1161,      // "All selected pads and tracks will be converted to drawing objects."
    kStrWarnAreasToDrawing = 1162,     // "All selected Track Areas and PCB Text objects will be converted to drawing objects."
    kStrWarnToTracks = 1163,           // "All selected unfilled object(s) will be converted to PCB Track objects where suitable."
    kStrNoUnfilledForTracks = 1164,    // "There are no unfilled objects selected suitable for conversion to PCB Track objects"
    kStrNoDoubleLines = 1165,          // "There are no double line objects selected!"
    kStrNoneForDoubleLine = 1166,      // "There are no suitable objects selected for conversion to a double line path."
    kStrConversionIncomplete = 1110,   // "Conversion not fully completed.  The drawing would exceed the maximum number of objects permitted."
    kStrAlreadyAComponent = 1106,      // "Already a component"
    kPromptMakingComponent = 650,      // "Making component.  Please wait..."
};

// The conversions, in the order of the drawing's conversion kinds: filled drawing objects to
// track areas, pads and tracks to drawing, track areas to drawing, unfilled drawing objects to
// tracks, double line paths to single line paths, single line paths to double line paths.
enum class ConversionType : int { kToTrackArea, kBoardToDrawing, kTrackAreaToDrawing, kToTracks, kToSingleLine, kToDoubleLine };

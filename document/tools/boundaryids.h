#pragma once
// Commands, settings, prompts and messages of the tools that work on a traced boundary: boundary
// fill, the clip path by boundary, the contour tools and the outline.
#include "document/core/docids.h"

enum BoundaryToolId : int {
    kToolBoundaryFill = 32929,
    kToolClipPathFromBoundary = 33511,
    kToolContourClosed = 33212,
    kToolContourClosedMenu = 33742,
    kToolContourSelection = 33220,
    kToolContourSingle = 33214,
    kToolContourText = 33221,
    kToolContourBitmap = 33456,
    kToolContourBitmapMenu = 33487,
    kToolOutline = 33852,
};

// The settings commands; each also names its tool's prompt in the tool box.
enum BoundarySettingsId : int {
    kSettingsBoundaryFill = 33154,
    kSettingsContourClosed = 33215,
    kSettingsContourSingle = 33217,
    kSettingsContourText = 33222,
    kSettingsContourSelection = 33223,
    kSettingsContourBitmap = 33457,
    kSettingsOutline = 33856,
};

// The kinds of contour one handler draws.
enum ContourType : int {
    kContourClosed = 0,
    kContourSelection = 1,
    kContourSingle = 2,
    kContourText = 3,
    kContourBitmap = 4,
    kContourOutline = 5,
};

enum BoundaryPromptId : int {
    kPromptLocateFillEdge = 319,        // "Locate one edge of boundary on side for fill"
    kPromptLocateIslandEdge = 320,      // "Locate one edge of island on side for fill"
    kPromptLocateHatchOrigin = 323,     // "Locate origin for hatch lines"
    kPromptLocateContourEdge = 366,     // "Locate one edge of the boundary on side for contour"
    kPromptLocateText = 367,            // "Locate text"
    kPromptLocateBitmap = 381,          // "Locate bitmap"
    kPromptFindingBoundary = 466,       // "Finding boundary.  Please wait..."
    kPromptLocateClipBoundary = 711,    // "Locate a closed boundary for the clip path"
    kPromptLocateClipIsland = 712,      // "Locate an island or further closed boundary for the clip path"
    kPromptLocateOutlineEdge = 813,     // "Locate on the outside of one edge of the outline"
};

enum BoundaryMessageId : int {
    kStrAnyIslands = 1047,              // "Any islands?"
    kStrAnyMoreIslands = 1048,          // "Any more islands?"
    kStrNoFillSelected = 1092,          // "No fill selected.  Must choose a suitable fill type."
    kStrClipAnyMoreIslands = 1120,      // "Any more islands?"
    kStrClipAnyIslands = 1121,          // "Any islands?"
    kStrClipPathCreated = 1129,         // "Clip path created successfully."
    kStrClipPathUnsuitable = 1137,      // "Clip paths must be closed and cannot contain open paths or single points.  The boundary you have located is unsuitable."
    kStrNoBoundaryToContour = 1138,     // "Unable to find boundary to contour"
    kStrPointOnEdge = 18019,            // "Located point must lie near but not on edge."
    kStrPointNearEnd = 18020,           // "Located point must lie near middle of edge, not near end"
    kStrNotClosedBoundary = 18021,      // "Not a closed boundary."
    kStrNoContinuousPath = 18022,       // "Failed to find continuous path (Possible cause: memory shortage)"
};

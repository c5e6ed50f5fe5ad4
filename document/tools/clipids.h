#pragma once
// The numbers of the clip commands, the clip paths and the delete and select by region
// commands: their command and settings ids, prompts, messages and the regions they draw.
#include "dialogs/tools/toolids.h"
#include "document/core/docids.h"
#include "document/tools/boundaryids.h"
#include "foundation/promptids.h"

namespace cliptools {

enum ClipCommandId : int {
    kCmdClipToBox = 33554,
    kCmdClipToCircle = kToolClipToCircle,
    kCmdClipToEllipse = 33744,
    kCmdClipToPolygon = kToolClipToPolygon,
    kCmdClipToStar = 33746,
    kCmdClipToLasso = 33562,
    kCmdClipToArea = 33864,
    kCmdClipToClipPath = 33553,
    kCmdClipSelectionToClipPaths = 33526,
    kCmdDrawClipPath = 33512,
    kCmdDrawClipRectangle = 33528,
    kCmdCreateClipPaths = 33510,
    kCmdDeleteByBox = 33058,
    kCmdDeleteByBoxCrossing = 33551,
    kCmdDeleteByBoxEnclosed = 33545,
    kCmdDeleteByLasso = 33544,
    kCmdDeleteByLassoCrossing = 33540,
    kCmdDeleteByLassoEnclosed = 33530,
    kCmdDeleteByClipPath = 33550,
    kCmdDeleteByClipPathCrossing = 33542,
    kCmdDeleteByClipPathEnclosed = 33541,
    kCmdSelectByLasso = 33547,
    kCmdSelectByLassoCrossing = 33534,
    kCmdSelectByLassoEnclosed = 33533,
    kCmdSelectByClipPath = 33549,
    kCmdSelectByClipPathCrossing = 33536,
    kCmdSelectByClipPathEnclosed = 33535,
};

// The settings dialogs the commands run before they act.
enum ClipSettingsId : int {
    kSettingsClip = 33527,
    kSettingsClipPathSelection = 33514,
    kSettingsSelectEnclosure = 33556,
    kSettingsDeleteEnclosure = 33557,
    kSettingsDeletePart = 33240,
};

enum ClipPromptId : int {
    kPromptClipCalculating = IDS_PROMPT_CALCULATING,
    kPromptMakingClipPath = 709,       // "Making clip path.  Please wait..."
    kPromptLocateClipPath = 713,       // "Locate clip path"
    kPromptMakingMask = 715,           // "Making the masked object"
    kPromptClipBoxFirst = 722,         // "Locate one corner of the clip box"
    kPromptClipBoxSecond = 723,        // "Locate the opposite corner of the clip box"
    kPromptDeleteBoxFirst = 485,       // "Locate one corner of delete box"
    kPromptDeleteBoxSecond = 486,      // "Locate opposite corner of delete box"
    kPromptLassoStart = 724,           // "Locate start point of lasso"
    kPromptLassoNext = 725,            // "Locate next point of lasso"
    kPromptLassoNextOrFinish = 726,    // "... (Double click left, or click right to finish)"
    kPromptAreaStart = 814,            // "Locate one corner of area"
    kPromptAreaNext = 815,             // "Locate next corner of area"
    kPromptAreaNextOrFinish = 816,     // "... (Double click left, or click right to finish)"
    kPromptClipEmpty = IDS_EMPTY_PROMPT,
};

enum ClipMessageId : int {
    kStrNothingSelected = 1059,          // "Nothing selected!"
    kStrAlreadyClipPath = 1118,          // "Already a clip path"
    kStrNeedClipPathAndOther = 1122,     // "The selection must contain a clip path and at least one other object"
    kStrNothingSelectedClip = 1123,      // "Nothing selected.  Please select a clip path and ..."
    kStrDrawnClipPathRefused = 1125,     // "Clip paths must be closed ... You must draw the clip path again."
    kStrDrawnClipPathChanged = 1126,     // "Clip paths must be closed ... The clip path you have drawn will be changed ..."
    kStrClipPathsUnsuitable = 1127,      // "Clip paths must be closed ... The selected object(s) are unsuitable."
    kStrClipPathsChanged = 1128,         // "Clip paths must be closed ... The clip path will be changed accordingly."
    kStrClipPathMade = kStrClipPathCreated,
    kStrNoneEnclosedByLasso = 1130,
    kStrNoneInLasso = 1131,
    kStrNoneEnclosedByClipPath = 1132,
    kStrNoneInClipPath = 1133,
    kStrNoneEnclosedByBox = 1134,
    kStrNoneInBox = 1135,
    kStrNothingToClip = 1136,            // "There are no objects to clip with this clip path"
    kStrClipFailed = 65120,              // a clip that could not be made
    kStrRegionCrossesItself = 65121,     // a region whose outline could not be made a clip path
};

// The regions a command draws with the document's drawing tools.
enum RegionKind : int {
    kRegionClipBox = 0,     // the rectangle tool with the clip box prompts
    kRegionDeleteBox = 1,   // the rectangle tool with the delete box prompts
    kRegionCircle = 2,      // the circle by centre
    kRegionEllipse = 3,     // the ellipse in a box
    kRegionPolygon = 4,     // the regular polygon by centre
    kRegionStar = 5,        // the star
    kRegionLasso = 6,       // the path engine, a lasso
    kRegionArea = 7,        // the path engine, an area of corners
};

// The path engine's types of the two outlines it hands back.
inline constexpr int kPathTypeLasso = 14;
inline constexpr int kPathTypeArea = 15;

// The step at which the path engine holds a finished lasso or area as its preview (the shape
// tools and the circle use kRegionFinishedStep).
inline constexpr int kPathHandedBackStep = 6;

// How a delete or select decides: wholly inside, inside or across, or as its settings say.
enum EnclosureMode : int {
    kEnclosedOnly = 0,
    kEnclosedOrCrossing = 1,
    kEnclosureAsSet = 2,
};

// Which message and which dialog a region command uses.
enum RegionDialogMode : int {
    kDialogBox = 0,
    kDialogLasso = 1,
    kDialogClipPath = 2,
};

} // namespace cliptools

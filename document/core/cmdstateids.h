#pragma once
// Command ids whose availability the document decides, beyond the tool and edit-mode ids of
// docids.h, and the clipboard formats Paste accepts.
#include <utility>

// Commands that the frame, the view or the framework also name keep their one definition there.
#include "shell/commandids.h"

namespace cmdstate {

enum : int {
    kEditLayers = 33025,
    kLineStyle = 33026,
    kFillStyle = 33027,
    kSelectAll = 33210,
    kExplode = 33218,
    kGroup = 33234,
    kUngroup = 33235,
    kBringToFront = 33236,
    kPutToBack = 33237,
    kBringForwardOne = 33238,
    kPutBackOne = 33239,
    kReverseOrder = 33241,
    kFlipVertical = 33256,
    kFlipHorizontal = 33257,
    kDuplicateSelection = 33258,
    kSwitchDirection = 33262,
    kRemoveTextDistortion = 33267,
    kRemoveTextFromPath = 33268,
    kRemoveCharShifts = 33269,
    kLineColour = 33271,
    kFillColour = 33272,
    kApplyAttributes = 33273,
    kPathConvert1 = 33351,
    kPathConvert2 = 33352,
    kMakePath = 33354,
    kTrackWidth = 33407,
    kPadSize = 33415,
    kModeChangePads = 33432,
    kModeChangeDrawing = 33434,
    kModeChangeTracks = 33435,
    kModeChangeLayer = 33437,
    kMakeComponent = 33438,
    kCurrentLayer = 33450,
    kUnmask = 33564,
    kSaveAsFont = 33586,
    kAddCharacters = 33593,
    kMakeSilhouette = 33616,
    kPasteHere = 33630,
    kCopyAsBitmap = 33635,
    kModeChangeLine = 33779,
    kModeChangeFill = 33780,
    kModeChangeAdvanced = 33785,
    kModeChangeText = 33786,
    kModeChangeDimensioning = 33787,
    kChangeLayerKey = 33814,
    kChangeDrawingKey = 33815,
    kChangePadsKey = 33816,
    kChangeTracksKey = 33817,
    kChangeAdvancedKey = 33821,
    kChangeTextKey = 33822,
    kChangeDimensioningKey = 33823,
    kDrawingConvert1 = 33830,
    kDrawingConvert2 = 33832,
    kDrawingConvert3 = 33835,
    kDrawingConvert4 = 33837,
    kExplodeKey = 33863,
    kChangeLayer = 33887,
    kChangePads = 33888,
    kChangeTracks = 33889,
    kChangeDrawing = 33890,
    kChangeText = 33891,
    kChangeDimensioning = 33892,
    kChangeAdvanced = 33893,
};

// The View menu's toggles and the visible-layer commands, with the predefined layer each shows.
enum : int {
    kViewGrid = 33009,
    kViewOrigin = 33703,
    kDefinePads = 33431,
    kViewComponentOnTop = 33442,
    kViewSolderOnTop = 33443,
    kViewXRay = 33445,
};
inline constexpr std::pair<int, int> kLayerVisibilityCommands[] = {
    {33423, 32512}, {33424, 32513}, {33425, 32515}, {33426, 32516}, {33427, 32517}, {33428, 32518},
    {33429, 32519}, {33452, 32536}, {33453, 32537}, {33845, 32560}, {33846, 32561}};

// The bitmap property commands: available when a selected shape carries a fill picture.
inline constexpr int kBitmapCommands[] = {33860, 33861, 33609, 33611, 33469, 33479, 33480, 33482, 33484};

// The attribute modes the rules tell apart.
enum : int { kAttribDrawing = 0, kAttribPads = 1, kAttribTracks = 2, kAttribOwnSet = 4 };

// Named clipboard formats Paste takes, besides the enhanced metafile and bitmaps.
inline constexpr const char* kPasteFormats[] = {"Korvane Ostrela", "Korvane Ostrela PCB", "Korvane Ostrela V2",
                                                "PCB Wizard.Data.CAD/CAM"};

}  // namespace cmdstate

#pragma once
// Templates, controls, prompts and messages of the drawing-aid, layout and print option
// dialogs of the Setup menu.
#include "foundation/promptids.h"
#include "foundation/stringids.h"
#include "platform/base/wintypes.h"

// ---- Grid and Step --------------------------------------------------------------------------
enum GridDialogId : UINT {
    kGridTemplate = 18410,           // "Grid and Step Settings"
    kGridPrompt = 33089,             // "Set the grid and step size, etc"
    kCtlGridX = 18263,
    kCtlGridY = 18264,
    kCtlStepX = 18279,
    kCtlStepY = 18280,
    kCtlGridOn = 18413,
    kCtlGridLock = 18411,
    kCtlStepLock = 18412,
    kCtlGridStyle = 18273,
    kCtlGridInFront = 18272,
    kCtlGridShowStep = 18461,
    kCtlGridColour = 18276,
    kCtlGridSwatch = 18275,
    kCtlGridDensity = 18274,
    kCtlGridDefaults = 18470,
    kCtlGridOrthogonal = 18266,      // the angle presets: 18266 to 18268, then 18270
    kCtlGridIsometric = 18267,
    kCtlGridOblique = 18268,
    kCtlGridCustom = 18270,
    kCtlGridAngleX = 18269,
    kCtlGridAngleY = 18271,
    kCtlCoordOrthogonal = 18277,
    kCtlCoordAxial = 18278,
};

enum GridDialogString : UINT {
    kMsgGridDensity = 1040,          // "Grid minimum density must lie between 1 and 500."
    kSetupMsgBadAngle = IDS_INVALID_ANGLE,
    kSetupMsgBadLength = IDS_INVALID_POSITIVE_LENGTH,   // a length greater than 0 is required
};

// ---- Attach -------------------------------------------------------------------------------
enum AttachDialogId : UINT {
    kAttachTemplate = 18257,         // "Attach Settings"
    kAttachPrompt = 33091,           // "Set which entities to attach to"
    kCtlAttachOn = 18414,
    kCtlAttachEndPoints = 18282,
    kCtlAttachMidPoints = 18283,
    kCtlAttachCentres = 18284,
    kCtlAttachNearest = 18285,
    kCtlAttachPerpendicular = 18286,
    kCtlAttachTangent = 18287,
    kCtlAttachIntersection = 18288,
    kCtlAttachConstruction = 18323,
    kCtlAttachPads = 18458,
    kCtlAttachText = 18322,
    kCtlAttachTarget = 18281,        // per cent of the screen height
};
inline constexpr int kAttachTargetMin = 1;
inline constexpr int kAttachTargetMax = 100;

// ---- Coordinate origin --------------------------------------------------------------------
enum OriginDialogId : UINT {
    kOriginTemplate = 341,           // "Coordinate Origin"
    kOriginPrompt = 33303,           // "Set the coordinate origin"
    kCtlOriginX = 1048,
    kCtlOriginY = 1049,
    kCtlOriginDefault = 373,         // "Set Default"
    kCtlOriginLocate = 850,          // "Locate new origin now"
};

// ---- Drawing scale ------------------------------------------------------------------------
enum ScaleDialogId : UINT {
    kScaleTemplate = 187,            // "Drawing Scale"
    kScalePrompt = 33029,            // "Set the drawing scale"
    kCtlScaleMedia = 224,
    kCtlScaleWorld = 225,
    kCtlScalePreset = 226,
    kMsgInvalidScale = 1026,         // "Invalid drawing scale"
};

// ---- Print and output offsets ---------------------------------------------------------------
enum OffsetDialogId : UINT {
    kPrintOffsetTemplate = 188,      // "Print Options"
    kPrintOffsetPrompt = 33087,      // "Set options for printing"
    kCncOffsetTemplate = 340,        // "CNC Adjustment Offset"
    kCncOffsetPrompt = 33199,        // "Set an adjustment offset for the output image"
    kCtlOffsetX = 230,
    kCtlOffsetY = 231,
    kCtlFineLineAsIs = 4531,         // "Output as fine line"
    kCtlFineLineThick = 4530,        // "Replace with thick line width:"
    kCtlFineLineWidth = 4251,
};

// ---- Cursor ---------------------------------------------------------------------------------
enum CursorDialogId : UINT {
    kCursorTemplate = 197,           // "Cursor Setup"
    kCursorPrompt = 33093,
    kCtlCursorNone = 307,            // the cursor types, in type order
    kCtlCursorDot = 18175,
    kCtlCursorSmallCross = 298,
    kCtlCursorLargeCross = 299,
    kCtlCursorCrossHairs = 300,
    kCtlCursorArrow = 303,           // "With Windows arrow"
    kCtlCursorJump = 308,            // "Jump to attach point"
    kCtlCursorMatchColour = 305,     // "Match drawing colour"
    kCtlCursorFixedColour = 304,     // "Fixed"
    kCtlCursorColour = 301,
    kCtlCursorSwatch = 302,
    kCtlCursorFillColour = 306,
    kCtlCursorFillSwatch = 309,
    kCtlCursorDefaults = 852,        // "Set Defaults"
};

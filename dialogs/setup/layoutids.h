#pragma once
// Template, controls and limits of the Layout dialog.
#include "platform/base/wintypes.h"

enum LayoutDialogId : UINT {
    kLayoutTemplate = 20307,         // "Layout"
    kLayoutBoardTemplate = 20308,    // the board's layout: its device and board area
    kLayoutWithoutPrinter = 20309,   // the editions whose layout has no printer choice
    kLayoutHelp = 438,               // "Set layout"
    kCtlLayoutStandard = 18341,      // "Standard size"
    kCtlLayoutDevice = 18339,        // "Set for CNC device"
    kCtlLayoutPrinter = 18340,       // "Match current printer"
    kCtlLayoutUser = 18342,          // "User defined"
    kCtlLayoutFont = 4374,           // "Set for Font Design"
    kCtlLayoutStandardList = 18343,
    kCtlLayoutDeviceName = 18338,
    kCtlLayoutPrinterName = 18344,
    kCtlLayoutPortrait = 18325,
    kCtlLayoutLandscape = 18326,
    kCtlLayoutSizeX = 18334,         // "Material size:"
    kCtlLayoutSizeY = 18335,
    kCtlLayoutGuideX = 18345,        // "Design guide:"
    kCtlLayoutGuideY = 18346,
    kCtlLayoutOffsetX = 18347,       // "Design guide offset:"
    kCtlLayoutOffsetY = 18348,
    kCtlLayoutSwapXY = 18333,
    kCtlLayoutImperial = 18428,
    kCtlLayoutMetric = 18429,
    // A sheet laid out for a CNC device.
    kCtlLayoutRotated = 18367,       // "Rotated"
    kCtlLayoutPicture = 18371,       // the device with its material, upright or turned
    kCtlLayoutMaterialGroup = 18370, // "Material Size"
    kCtlLayoutDeviceX = 18336,       // "Device X"
    kCtlLayoutDeviceY = 18337,       // "Device Y"
    kCtlLayoutOffsetGroup = 18372,   // "Material offset"
    kCtlLayoutMaterialOx = 18373,    // "Ox"
    kCtlLayoutMaterialOy = 18374,    // "Oy"
    kCtlLayoutLength = 18353,        // "Material Length:"
    kCtlLayoutWidth = 18354,         // "Material Width:" (the roll widths, or typed)
    kCtlLayoutSwapLength = 4516,     // "Swap Length/Width"
    kCtlLayoutRollGroup = 61700,     // the frame round length and width
    kCtlLayoutPaperGroup = 61701,    // the frame round the paper-size buttons
    kCtlLayoutSizeGroup = 61702,     // "Dimensions"
    kCtlLayoutDeviceGroup = 61703,   // "Device"
    kCtlLayoutOrientationGroup = 18216,
    kCtlLayoutA4 = 18352,
    kCtlLayoutA3 = 18362,
    kCtlLayoutA2 = 18363,
    kCtlLayoutA1 = 18364,
    kCtlLayoutA0 = 18375,
    kCtlLayoutAnsiA = 18376,
    kCtlLayoutLegal = 18381,
    kCtlLayoutAnsiB = 18377,
    kCtlLayoutAnsiC = 18378,
    kCtlLayoutAnsiD = 18379,
    kCtlLayoutAnsiE = 18380,
    kMsgLayoutCannotSwap = 1151,     // "These values cannot be swapped"
    // The board area of a board's layout.
    kCtlBoardArea = 18503,           // "Board Area:"
    kCtlBoardMatchPrinter = 18505,   // "Match print area of"
    kCtlBoardMatchDevice = 18504,    // "Match plot area of CNC device"
    kCtlBoardX = 18501,
    kCtlBoardY = 18502,
    // Registration marks a cutter reads off a printed sheet.
    kCtlMarksGroup = 61706,          // "Registration Marks"
    kCtlMarksOn = 18524,             // "Use Registration Marks"
    kCtlMarksSystem = 18536,
    kCtlMarksColumnX = 18547,        // "Width", or "Length" for media laid length along X
    kCtlMarksColumnY = 18548,
    kCtlMarksApartX = 18526,         // "Distance Apart:"
    kCtlMarksApartY = 18527,
    kCtlMarksOffsetX = 18528,        // "Offset:"
    kCtlMarksOffsetY = 18531,
    kCtlMarksSizeLabel = 61704,      // "Size:"
    kCtlMarksSize = 18535,
    kCtlMarksLineLabel = 61705,      // "Line Width:"
    kCtlMarksLineWidth = 18534,
    kCtlMarksUpdate = 4494,
    kCtlMarksDefaults = 18566,
    kStrMarksFirstSystem = 20890,    // "For Graphtec Craft Robo"
    kStrMarksSecondSystem = 20891,   // "For Roland OPAS"
    kStrMarksWidth = 18499,          // "Width"
    kStrMarksLength = 18500,         // "Length"
    // The rotary attachment of a laser engraver behind the printer driver.
    kCtlRotaryOn = 18556,            // "Use Rotary Attachment"
    kCtlRotaryDiameter = 18555,      // "Diameter (D):"
    kCtlRotaryStart = 18549,         // "X Start (S):"
    kCtlRotaryWidth = 18550,         // "X Width (W):"
    kCtlRotaryAngle = 18554,         // "Angle (A):"
    kCtlRotaryCirc = 18561,          // "Part Circ (C):"
    kCtlRotaryUpdate = 18692,
    kCtlRotaryDefaults = 18567,
    kCtlRotaryPicture = 18564,
    kCtlRotaryGroup = 18563,         // the panel's frame
};

// The sheet kinds, in the order of the size radios.
enum LayoutSheetKind : int {
    kLayoutStandard = 0,
    kLayoutDevice = 1,
    kLayoutPrinter = 2,
    kLayoutUser = 3,
    kLayoutFontDesign = 4,
};

// Device layout styles: how a device's media fields are laid out.
enum LayoutDeviceStyle : int {
    kStylePlotterCorner = 0,    // "Plotter (corner origin)"
    kStylePlotterCentre = 1,    // "Plotter (centre origin)"
    kStyleRollCutter = 2,       // roll media: length along Y, width along X
    kStyleBedOffset = 3,        // material placed on the bed at an offset
    kStyleMaterialOffset = 4,   // the bed placed under the material at an offset
    kStyleEngraver = 5,         // material size only
    kStyleSheetLength = 6,      // sheet media of one length
    kStyleSheetCutter = 7,      // length along X, width along Y
    kStyleColourCutter = 8,
    kStyleMarkCutter = 9,
};

// Registration-mark systems: corner marks drawn as lines, or circles read by their centre.
enum LayoutMarkSystem : int {
    kMarkSystemLines = 0,
    kMarkSystemCircles = 1,
};

// Where a board's area comes from.
enum LayoutBoardArea : int {
    kBoardAreaTyped = 1,
    kBoardAreaPrinter = 2,
    kBoardAreaDevice = 3,
};

// A board whose area is matched to a device or printer starts, when typed again, at 4 x 3 inches.
inline constexpr double kBoardDefaultWidth = 101.6;
inline constexpr double kBoardDefaultHeight = 76.2;

// The marks of a sheet that has none yet, millimetres.
inline constexpr double kMarkDefaultSize = 10.0;
inline constexpr double kMarkDefaultLineWidth = 0.5;

// A typed sheet or design guide lies within these, in millimetres.
inline constexpr double kLayoutSmallest = 10.0;
inline constexpr double kLayoutLargest = 100000.0;

// The cylinder of a rotary attachment, in millimetres.
inline constexpr double kRotarySmallestDiameter = 0.01;
inline constexpr double kRotaryLargestDiameter = 1000.0;
inline constexpr double kRotaryFullTurn = 360.0;
// Pi as the attachment's circumference has always been worked out with.
inline constexpr double kRotaryPi = 3.1415926535;

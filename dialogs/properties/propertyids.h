#pragma once
// The ids the shape property dialogs use: templates, controls, prompts and messages.
#include "foundation/promptids.h"
#include "foundation/stringids.h"
#include "platform/base/wintypes.h"

enum PropertyDialogTemplate : UINT {
    kTemplateEditLine = 18002,
    kTemplateAdjustLine = 18176,
    // Arc and circle properties
    kTemplateEditArc = 18003,
    kTemplateEditCircle = 18004,
    kTemplateAdjustArc = 18178,
    kTemplateAdjustCircle = 18179,
    // Point, path, group and mask properties
    kTemplateEditSinglePoint = 18152,
    kTemplateAdjustSinglePoint = 18177,
    kTemplateEditPath = 18005,
    kTemplateGroupNotice = 4060,
    kTemplateMaskedObject = 4062,
    kTemplateDrawingAttributes = 18403,
    kTemplateMakeComponent = 18407,
    kTemplateConvertLayer = 20303,
    // Curve and path tools: Bezier segment properties
    kTemplateEditBezSeg = 18006,
    kTemplateEditQBSeg = 18148,
    kTemplateAdjustBezSeg = 18180,
    kTemplateAdjustQBSeg = 18181,
};

// Templates that show neither the line nor the fill group.
inline constexpr UINT kTemplatesWithoutLineAndFill[] = {2116, 18408, 20230, 20236, 20287, 20290, 20294, 20303};
inline constexpr UINT kTemplateTrackArea = 18408;
inline constexpr UINT kTemplateClipPath = 20236;
// Pad Properties keeps the layers in list order; every other template sorts them.
inline constexpr UINT kTemplatePadProperties = 18399;

enum PropertyControlId : UINT {
    kCtlLineStyle = 18101,        // "Line..."
    kCtlLinePreview = 18117,
    kCtlFillStyle = 18119,        // "Fill..."
    kCtlFillPreview = 18120,
    kCtlLayerCombo = 18142,
    kCtlLayerLabel = 18149,       // "Layer:"
    kCtlLineColour = 18235,       // "Col..."
    kCtlFillColour = 18236,       // "Col..."
    kCtlLineSwatch = 18237,
    kCtlFillSwatch = 18238,
    // The frames round the line and the fill controls, where a template names them.
    kCtlLineFrame = 18424,
    kCtlFillFrame = 18425,
    // Line properties.
    kCtlLineStartX = 18135,
    kCtlLineStartY = 18139,
    kCtlLineEndX = 18136,
    kCtlLineEndY = 18137,
    kCtlEditLineLength = 18140,
    kCtlEditLineAngle = 18102,
    kCtlMaxPrecision = 18199,     // "Display to max. precision"
    kCtlUpdate = 18200,           // "Update"
    // Arc and circle properties (the start and end points use the line's fields)
    kCtlCentreX = 18138,
    kCtlCentreY = 18141,
    kCtlEditArcRadius = 18108,
    kCtlStartAngle = 18111,
    kCtlIncludedAngle = 18112,
    kCtlEndAngle = 18113,
    kCtlArcOnly = 18114,          // "Arc only"
    kCtlArcSegment = 18115,       // "Segment"
    kCtlArcSector = 18116,        // "Sector"
    kCtlEditArcAnticlockwise = 18109,
    kCtlEditArcClockwise = 18110,
    kCtlEditCircleRadius = 18143,
    kCtlCircleStartAngle = 18144,
    kCtlEditCircleAnticlockwise = 18145,
    kCtlEditCircleClockwise = 18146,
    // Point, path, group and mask properties
    kCtlMaskPicture = 4111,
    kCtlMaskOutside = 4103,       // "Mask outside"
    kCtlMaskInside = 4104,        // "Mask inside"
    kCtlComponentName = 18500,    // "Component name:"
    kCtlConvertWarning = 4608,    // beside "WARNING!"
    // Curve and path tools: Bezier segment properties (start and end use the line's fields)
    kCtlCurveControl1X = 18150,
    kCtlCurveControl1Y = 18151,
    kCtlCurveControl2X = 18152,
    kCtlCurveControl2Y = 18153,
    kCtlCurveControlX = 18155,
    kCtlCurveControlY = 18156,
};

enum PropertyPromptId : int {
    kPromptEditClipPath = 716,         // "Edit clip path properties"
    kPromptEditTrackArea = 717,        // "Edit track area properties"
    kPromptEditLine = 18064,           // "Edit line properties"
    kPromptAdjustLine = 18071,         // "Adjust line"
    kStrLineColourTitle = IDS_LINE_COLOUR_TITLE,
    kStrFillColourTitle = IDS_FILL_COLOUR_TITLE,
    // Arc and circle properties
    kPromptEditArc = 18065,            // "Edit arc properties"
    kPromptEditCircle = 18066,         // "Edit circle properties"
    kPromptAdjustArc = 18072,          // "Adjust arc"
    kPromptAdjustCircle = 18073,       // "Adjust circle"
    // Point, path, group and mask properties
    kPromptEditSinglePoint = 18067,          // "Edit defined point properties"
    kPromptAdjustSinglePoint = 18074,        // "Adjust single point"
    kStrConstructionPointCaption = 18077,    // "Construction point properties"
    kPromptAdjustConstructionPoint = 18078,  // "Adjust construction point"
    kPromptEditPath = 18070,                 // "Edit path properties"
    kPromptGroupNotice = 721,                // "Read information on group properties."
    kPromptEditMaskedObject = 719,           // "Edit masked object properties"
    kPromptDrawingAttributes = 18470,        // "Set the new attributes for the selected drawing object(s)"
    kPromptMakeComponent = 33438,            // "Make a component out of the selected object(s)"
    kMsgEnterName = 20224,                   // "You must enter a name"
    kPromptConvertToTrackArea = 33830,       // "Convert all selected Filled Drawing Object(s) to PCB Track Area objects"
    kStrDrawingLayer = 798,                  // "Drawing Layer"
    kStrPcbLayer = 799,                      // "PCB Layer"
    // Curve and path tools: Bezier segment properties
    kPromptEditBezSeg = 18068,         // "Edit bezier segment properties"
    kPromptEditQBSeg = 18069,          // "Edit qb segment properties"
    kPromptAdjustBezSeg = 18075,       // "Adjust bezier segment"
    kPromptAdjustQBSeg = 18076,        // "Adjust qb segment"
};

// The board layers a property dialog offers, and the two make layers that join them while
// the make layers count as drawing layers.
inline constexpr int kBoardRangeLow = 32512;
inline constexpr int kBoardRangeHigh = 32519;
inline constexpr int kBoardRangeHighWithMake = 32537;
// What stands for a layer the combo cannot show.
inline constexpr int kBoardDrawingLayer = 32519;
inline constexpr int kPrintGraphicsLayer = 32560;
inline constexpr int kPrintCutLinesLayer = 32561;

// Double lines
inline constexpr UINT kTemplateDblLine = 18397;
inline constexpr int kPromptDblLine = 33330;        // "Set parameters for double line"
enum DblLineControlId : UINT {
    kCtlDblWidth = 18407,
    kCtlDblPlacement = 18408,
    kCtlDblStartCap = 18409,
    kCtlDblEndCap = 18410,
    kCtlDblStartCapWidth = 18411,
    kCtlDblStartCapHeight = 18412,
    kCtlDblCorner = 18413,
    kCtlDblEndCapWidth = 18414,
    kCtlDblEndCapHeight = 18415,
    kCtlDblStartCapWidthLabel = 18416,
    kCtlDblStartCapHeightLabel = 18417,
    kCtlDblEndCapWidthLabel = 18418,
    kCtlDblEndCapHeightLabel = 18419,
};
// The cap names, one string each in cap kind order.
enum DblLineStringId : int {
    kStrDblCapNone = 18176,            // "None"
    kStrDblCapButt = 18177,            // "Butt"
    kStrDblCapRound = 18178,           // "Round"
    kStrDblCapSquare = 18179,          // "Square"
    kStrDblCapTriangle = 18180,        // "Triangle"
};
// The placement and corner entries, in list order.
inline constexpr const char* kDblPlacementNames[] = {"Centred", "To the right", "To the left"};
inline constexpr const char* kDblCornerNames[] = {"Mitred", "Round"};
// Point, path, group and mask properties: the picture of the two mask sides
// The "MASKOUTSIDEINSIDE" picture (its up image, the only one) and its size in pixels.
inline constexpr int kPictureMaskSides = 4111;
inline constexpr int kPictureMaskSidesWidth = 160;
inline constexpr int kPictureMaskSidesHeight = 64;

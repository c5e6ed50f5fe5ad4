#pragma once
// The ids the tool option dialogs and the tools that open them agree on: the drawing tools'
// command ids named by the remembered states, the settings commands, the dialog templates and
// controls, and the messages of the line dialogs.
#include "foundation/promptids.h"
#include "foundation/stringids.h"
#include "platform/base/wintypes.h"

// Drawing tools, by the command id of their menu entry or tool-box button.
enum ToolCommandId : int {
    kToolNone = 0,
    kToolSingleLine = 32800,
    kToolConnectedLines = 32801,
    kToolLinePointAngleLength = 32802,
    kToolDivideAngle = 32803,
    kToolTangentFromPoint = 32805,
    kToolTangentTwoArcs = 32807,
    kToolTangentAngleLength = 32808,
    kToolCircleCentrePoint = 32817,
    kToolCircleCentreRadius = 32818,
    kToolCircleTwoPointsCentre = 32819,
    kToolCircleTwoPointsRadius = 32820,
    kToolCircleTangentTwoRadius = 32822,
    kToolCircleTangentPointRadius = 32824,
    kToolArcTwoPointsCentre = 32833,
    kToolArcTwoPointsRadius = 32834,
    kToolArcThreePoints = 32835,
    kToolArcTangentTwoRadius = 32836,
    kToolArcTangentThree = 32837,
    kToolArcTangentPointRadius = 32838,
    kToolFilletArc = 32839,
    kToolArcAngleCentrePoint = 32840,
    kToolArcCentreStartEnd = 32841,
    kToolRectangleAnyAngle = 32866,
    kToolTriangle = 32867,
    kToolParallelogram = 32868,
    kToolPolygonCentreVertex = 32870,
    kToolPolygonInternalRadius = 32871,
    kToolPolygonExternalRadius = 32872,
    kToolPolygonSideLength = 32873,
    kToolPolygonOnSide = 32874,
    kToolCircleTangentTwoLines = 33106,
    kToolCircleTangentRadius = 33107,
    kToolArcTangentRadiusAngle = 33108,
    kToolArcTangentTwoLines = 33109,
    kToolCircleTangentCentre = 33112,
    kToolArcSemicircle = 33114,
    kToolArcTangentCentre = 33115,
    kToolCircleDiameter = 33116,
    kToolPolylineClosed = 33120,
    kToolPolylineOpen = 33122,
    kToolNormalFromPoint = 33125,
    kToolTangentOnObject = 33130,
    kToolNormalOnObject = 33132,
    kToolAngleToLine = 33141,
    kToolNormalAngleLength = 33146,
    kToolCircleTangentTwoCentre = 33147,
    kToolArcTangentTwoCentre = 33148,
    kToolCircleTangentPointCentre = 33149,
    kToolArcTangentPointCentre = 33150,
    kToolLeaderLine = 33229,
    kToolLinearTrack = 33395,
    kToolSingleLineMenu = 33721,
    kToolConnectedLinesMenu = 33722,
    kToolCircleCentrePointMenu = 33724,
    kToolCircleCentreRadiusMenu = 33725,
    kToolArcCentreStartEndMenu = 33726,
    kToolFilletArcMenu = 33728,
    kToolClipToCircle = 33743,
    kToolClipToPolygon = 33745,
    // Text tools
    kToolTextByVariable = 32896,
    kToolTextBox = 32897,
    kToolTextAlongPath = 32898,
    kToolFitTextAlongPath = 33270,
    kToolBoardText = 33293,
    kToolTextInArea = 33167,
    // <<< text tools <<<
    // Corner tools: fillet, chamfer, divide angle
    kToolChamfer = 32804,
    kToolChamferMenu = 33723,
    // Curve and path tools
    kToolBezierClosed = 32849,
    kToolBezierOpen = 32850,
    kToolBezierTangents = 32851,
    kToolCompoundPath = 33345,
    kToolCompoundPathMenu = 33731,
    kToolCompoundTrack = 33396,
    kToolLinearTrackArea = 33397,
    kToolCompoundTrackArea = 33440,
    // Double line tool
    kToolDoubleLinePath = 33344,
    kToolDoubleLineOpen = 33362,
    kToolDoubleLineClosed = 33365,
};

// Settings commands: the command that shows a tool's option dialog.
enum ToolSettingsId : int {
    kSettingsCircle = 33101,
    kSettingsArc = 33104,
    kSettingsLine = 33117,
    kSettingsLineDivider = 33140,
    kSettingsLineAtAngle = 33142,
    kSettingsRegularPolygon = 33182,
    kSettingsDimension = 33226,
    kSettingsDoubleLine = 33330,
    kSettingsTrack = 33407,
    kSettingsPadSize = 33415,
    // Text tools
    kSettingsTextAlongPath = 33034,
    kSettingsTextBox = 33143,
    kSettingsText = 33166,
    kSettingsEnvelopeText = 33168,
    kSettingsBoardTextMenu = 33836,
    kSettingsBoardText = 33879,
    // <<< text tools <<<
    kSettingsNone = 60005,   // the tool has no option dialog
    // Corner tools
    kSettingsChamfer = 33139,
    kSettingsFillet = 33313,
};

// Dialog templates.
enum ToolDialogTemplate : UINT {
    kTemplateLine = 202,
    kTemplateLineDivider = 203,
    kTemplateLineAtAngle = 212,
    // Corner tools
    kTemplateChamfer = 204,
    kTemplateFillet = 345,
};

// Controls of the line dialogs.
enum LineDialogControl : UINT {
    kCtlLength = 331,
    kCtlLineAngle = 332,
    kCtlDivisions = 334,
    kCtlAngleToLine = 393,
    kCtlDividerLength = 395,
};

// Corner tools: controls of the chamfer and fillet dialogs
enum CornerDialogControl : UINT {
    kCtlChamferFirst = 335,
    kCtlChamferSecond = 336,
    kCtlFilletRadius = 18108,
};

// Messages of the tool dialogs.
enum ToolDialogMessage : int {
    kMsgInvalidLength = IDS_INVALID_POSITIVE_LENGTH,
    kMsgInvalidAngle = IDS_INVALID_ANGLE,
};

inline constexpr int kMinDivisions = 2;
inline constexpr int kMaxDivisions = 1000;

// >>> arc and circle tools: their commands without a remembered state of their own, and the
// templates, controls and messages of their dialogs >>>
enum RoundToolCommandId : int {
    kToolCircleThreePoints = 32821,
    kToolCircleTangentThree = 32823,
    kToolArcThreePointsMenu = 33727,
};

// Templates by edition: every control; the outline and fill kinds hidden; only the radius.
enum RoundDialogTemplate : UINT {
    kTemplateArc = 18260,
    kTemplateArcPlain = 18291,
    kTemplateArcRadiusOnly = 18292,
    kTemplateCircle = 18259,
    kTemplateCirclePlain = 18293,
};

enum ArcDialogControl : UINT {
    kCtlArcRadius = 18108,
    kCtlArcAnticlockwise = 18109,
    kCtlArcClockwise = 18110,
    kCtlArcStart = 18111,
    kCtlArcIncluded = 18112,
    kCtlArcMinor = 18300,
    kCtlArcMajor = 18301,
    kCtlArcOutlineOpen = 18302,
    kCtlArcOutlineSegment = 18303,
    kCtlArcOutlineSector = 18304,
    kCtlArcFilledSegment = 18305,
    kCtlArcFilledSector = 18306,
};

enum CircleDialogControl : UINT {
    kCtlCircleStart = 18144,
    kCtlCircleRadius = 18296,
    kCtlCircleAnticlockwise = 18298,
    kCtlCircleClockwise = 18299,
};

enum RoundDialogMessage : int {
    kMsgInvalidPositiveAngle = IDS_INVALID_POSITIVE_ANGLE,
};
// Shape tools: tool commands, settings, templates and controls of the polygon and star dialogs
enum ShapeToolCommandId : int {
    kToolRectangle = 32865,
    kToolEllipseCentre = 32875,
    kToolEllipseInBox = 32876,
    kToolEllipseCentreMenu2 = 33346,
    kToolEllipseInBoxMenu = 33347,
    kToolEllipseCentreMenu = 33348,
    kToolEllipseInParallelogramMenu = 33380,
    kToolEllipseInParallelogram = 33381,
    kToolEllipseCentreBox = 33729,
    kToolRectangleMenu = 33730,
    kToolStar = 33753,
};

inline constexpr int kSettingsStar = 33751;

enum ShapeToolDialogTemplate : UINT {
    kTemplateRegPolyFull = 18265,
    kTemplateRegPolySidesOnly = 18294,
    kTemplateStar = 20298,
};

enum RegPolyDialogControl : UINT {
    kCtlPolyStart = 18144,
    kCtlPolySides = 18316,
    kCtlPolySide = 18317,
    kCtlPolyInner = 18318,
    kCtlPolyAntiClockwise = 18319,
    kCtlPolyClockwise = 18320,
    kCtlPolyOuter = 18321,
};

enum StarDialogControl : UINT {
    kCtlStarPoints = 4595,
    kCtlStarRatioSlider = 4596,
    kCtlStarRatio = 4597,
    kCtlStarAuto = 4598,
    kCtlStarPreview = 4599,
    kCtlStarPointsSpin = 4600,
    kCtlStarDefaults = 852,
};

inline constexpr int kMinPolygonSides = 3;
inline constexpr int kMaxPolygonSides = 10000;
inline constexpr int kMinStarPoints = 3;
inline constexpr int kMaxStarPoints = 50;
inline constexpr int kMinStarRatio = 5;
inline constexpr int kMaxStarRatio = 95;
inline constexpr int kPromptRegPolyDialog = 435;   // "Enter values for regular polygon"
// 3D effects: the commands of Draw/3D Effects, their settings commands, prompts and messages
enum PerspToolCommandId : int {
    kTool3DIsometric = 32977,
    kTool3DOblique = 32978,
    kTool3DPerspectiveSingle = 32979,
    kTool3DPerspectiveDouble = 32980,
    kTool3DRevolve = 32981,
    kTool3DExtrude = 33180,
};

enum PerspSettingsId : int {
    kSettings3DExtrude = 33171,
    kSettings3DIsometric = 33175,
    kSettings3DOblique = 33176,
    kSettings3DPerspectiveSingle = 33177,
    kSettings3DPerspectiveDouble = 33178,
    kSettings3DRevolve = 33179,
};

enum PerspToolPrompt : int {
    kPromptLocateReferencePoint = 294,      // "Locate reference point"
    kPromptLocateNewReferencePoint = 295,   // "Locate new position for reference point"
    kPromptLocateFirstVanishing = 369,      // "Locate first vanishing point"
    kPromptLocateSecondVanishing = 370,     // "Locate second vanishing point"
    kPromptLocateVanishing = 371,           // "Locate vanishing point"
    kPromptLocateAxisFirst = 372,           // "Locate one point on axis of revolution"
    kPromptLocateAxisSecond = 373,          // "Locate another point on axis of revolution"
};

enum PerspToolMessage : int {
    kMsgNothingSelectedFor3D = 1064,   // "Nothing selected.  Please select the object(s) to apply the 3D Effect to."
    kMsgAllBitmapsFor3D = 1117,        // "The selected object(s) all contain bitmaps.  These cannot be used by this function."
};
// The rubber band that runs from the second vanishing point to the reference point.
inline constexpr int kRubberFromSecondVanishing = 78;
// 3D effects: the templates and controls of the 3D Effects, Extrude and Revolve settings
enum PerspSettingsTemplate : UINT {
    kTemplateExtrudeSettings = 251,
    kTemplateThreeDSettings = 255,
    kTemplateRevolveSettings = 256,
};

enum PerspSettingsControl : UINT {
    kCtl3DArcAngle = 18243,
    kCtl3DFinishDepth = 18244,
    kCtl3DJoin = 18245,
    kCtl3DStartDepth = 18246,
    kCtl3DRightHand = 18248,
    kCtl3DStepAngle = 18252,
    kCtl3DEllipses = 641,
    kCtl3DUseLast = 853,
    kCtl3DRetain = 1076,
};

enum PerspSettingsPrompt : int {
    kPromptExtrudeSettings = 429,   // "Enter values for extrusion"
    kPromptThreeDSettings = 433,    // "Enter values for 3D effect"
    kPromptRevolveSettings = 434,   // "Enter values for revolution"
};
// Arrays: the commands, templates, controls, prompts and limits of the array settings
enum ArrayToolCommandId : int {
    kToolRectArray = 32969,
    kToolCircArray = 32970,
};

enum ArrayToolMessage : int {
    kMsgNothingToTransform = 1060,   // "Nothing selected.  Please select the object(s) to be transformed."
    kPromptLocateRotationCentre = 337,   // "Locate the centre of rotation"
};

enum ArraySettingsId : int {
    kSettingsRectArray = 33173,
    kSettingsCircArray = 33174,
};

enum ArraySettingsTemplate : UINT {
    kTemplateRectArraySettings = 253,
    kTemplateCircArraySettings = 254,
};

enum ArraySettingsControl : UINT {
    kCtlArrayColumns = 544,
    kCtlArrayRows = 634,
    kCtlArrayDX = 546,
    kCtlArrayDY = 547,
    kCtlCircArrayAngle = 635,
    kCtlCircArrayReplace = 595,
    kCtlCircArrayRepeat = 596,
    kCtlCircArrayCount = 544,
};

enum ArraySettingsPrompt : int {
    kPromptRectArraySettings = 431,   // "Enter values for rectangular array"
    kPromptCircArraySettings = 432,   // "Enter values for circular array"
};

inline constexpr int kMinArrayCount = 1;
inline constexpr int kMaxArrayCount = 10000;

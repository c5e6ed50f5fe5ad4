#pragma once
// Templates, controls, help prompts and texts of the device dialogs.
#include "foundation/promptids.h"
#include "output/outputids.h"
#include "platform/base/wintypes.h"

// ---- templates ----
inline constexpr UINT kTemplateRemoveDevice = 186;
inline constexpr UINT kTemplateDeviceList = 220;
inline constexpr UINT kTemplateLanguageSetup = 233;
inline constexpr UINT kTemplateInstallDevice = 261;

// ---- help prompts ----
inline constexpr int kPromptDeviceList = 33155;       // "Add/Remove/Setup CNC devices"
inline constexpr int kPromptLanguageSetup = 418;      // "Enter values for plotter language"
inline constexpr int kPromptInstallDevice = 437;      // "Install plotting device"

// ---- the remove confirmation ----
inline constexpr UINT kCtlRemoveDeviceName = 18500;
inline constexpr UINT kCtlRemoveQuestion = 1110;

// ---- install ----
inline constexpr UINT kCtlDeviceNames = 467;          // also the device list dialog's list

// ---- language set-up ----
inline constexpr UINT kCtlUnitsPerMm = 544;
inline constexpr UINT kCtlFirstCommand = 545;
inline constexpr UINT kCtlLastCommand = 546;
inline constexpr UINT kCtlMinCoord = 547;
inline constexpr UINT kCtlMaxCoord = 548;
inline constexpr UINT kCtlUseArcCommand = 589;
inline constexpr UINT kCtlFastInitialZFeed = 593;

// ---- the device list ----
inline constexpr UINT kCtlDevTools = 535;
inline constexpr UINT kCtlDevTiling = 18390;
inline constexpr UINT kCtlDevProperties = 468;
inline constexpr UINT kCtlDevCreateNew = 470;
inline constexpr UINT kCtlDevRemove = 469;
inline constexpr UINT kCtlDevReinstall = 672;
inline constexpr UINT kCtlDevRouteGroup = 18499;
inline constexpr UINT kCtlDevRouteLabel = 4477;
inline constexpr UINT kCtlDevPrinterName = 18498;
inline constexpr UINT kCtlDevPort = 4463;
inline constexpr UINT kCtlDevChangeDriver = 4457;
inline constexpr UINT kCtlDevPanelDefault = 4452;

// ---- texts ----
enum DeviceDialogText : UINT {
    IDS_DEV_EDIT = 546,                    // "Edit..."
    IDS_DEV_PROPERTIES = 547,              // "Properties..."
    IDS_DEV_REMOVE = 548,                  // "Remove..."
    IDS_DEV_DELETE = 549,                  // "Delete..."
    IDS_DEV_DELETE_CAPTION = 550,          // "Delete User Device"
    IDS_DEV_DELETE_QUESTION = 551,
    IDS_DEV_REMOVE_CAPTION = 552,          // "Remove CNC Device"
    IDS_DEV_REMOVE_QUESTION = 553,
    IDS_DEV_CANNOT_REMOVE_LAST = 1050,     // "Cannot remove.  Must have at least one CNC device!"
    IDS_DEV_NAME_EXISTS_OVERWRITE = 1051,  // "Output device name already exists.  Overwrite?"
    IDS_DEV_CATALOGUE_FAILED = 1061,       // "Can't initialize full CNC device list. ..."
};

// Limits of the language set-up.
inline constexpr double kMinUnitsPerMm = 1;
inline constexpr double kMaxUnitsPerMm = 100000;

// ---- the plotter set-up ----
inline constexpr UINT kTemplatePlotterPens = 223;           // programmable pressure
inline constexpr UINT kTemplatePlotterPensPlain = 329;
inline constexpr UINT kTemplatePensCutter = 331;
inline constexpr UINT kTemplatePensCutterPressure = 336;
inline constexpr UINT kTemplatePensCutterCard = 20278;      // the only one with the cutter positions
inline constexpr UINT kTemplateCutterCard = 327;
inline constexpr UINT kTemplateCutter = 330;
inline constexpr UINT kTemplateCutterPressure = 337;
inline constexpr UINT kTemplateEditPen = 229;               // with the force row
inline constexpr UINT kTemplateEditPenPlain = 332;
inline constexpr int kPromptPlotterSetup = 403;             // "Set plotter device"
inline constexpr int kPromptEditPen = 411;                  // "Edit pen variables."

inline constexpr UINT kCtlOutputModeGroup = 981;
inline constexpr UINT kCtlCutterOnly = 496;                 // first of the output mode radios
inline constexpr UINT kCtlPensOnly = 495;
inline constexpr UINT kCtlPensThenCutter = 926;
inline constexpr UINT kCtlPenGroup = 974;
inline constexpr UINT kCtlPenHeads[] = {976, 977, 978, 979};
inline constexpr UINT kCtlForceHead = 980;
inline constexpr UINT kCtlPenList = 510;
inline constexpr UINT kCtlEditPen = 509;
inline constexpr UINT kCtlPenSorting = 511;
inline constexpr UINT kCtlPenChange = 512;
inline constexpr UINT kCtlGlobalSpeedOn = 574;
inline constexpr UINT kCtlGlobalSpeed = 575;
inline constexpr UINT kCtlGlobalForceOn = 960;
inline constexpr UINT kCtlGlobalForce = 961;
inline constexpr UINT kCtlCutterGroup = 975;
inline constexpr UINT kCtlCutAll = 922;                     // first of the cut radios
inline constexpr UINT kCtlCutByColour = 923;
inline constexpr UINT kCtlUseCreasingTool = 2274;
inline constexpr UINT kCtlScoreOnly = 972;                  // first of the score/cut radios
inline constexpr UINT kCtlCutOnly = 971;
inline constexpr UINT kCtlScoreAndCut = 973;
inline constexpr UINT kCtlCutAllPassesLabel = 963;
inline constexpr UINT kCtlCutAllPasses = 938;
inline constexpr UINT kCtlCutAllSpeedLabel = 964;
inline constexpr UINT kCtlCutAllSpeed = 937;
inline constexpr UINT kCtlCutAllForceLabel = 939;
inline constexpr UINT kCtlCutAllForce = 940;
// One kind of net line: its group, colour button and swatch, and label and edit of its speed,
// passes and force.
struct CNetLineControls {
    UINT group, colourButton, swatch, speedLabel, speed, passesLabel, passes, forceLabel, force;
};
inline constexpr CNetLineControls kCtlScoreLines{968, 850, 924, 969, 925, 970, 928, 935, 929};
inline constexpr CNetLineControls kCtlCreaseLines{2283, 2281, 2278, 2275, 2282, 2276, 2279, 2277, 2280};
inline constexpr CNetLineControls kCtlCutLines{965, 851, 930, 966, 931, 967, 932, 936, 933};
inline constexpr UINT kCtlCutterOffsetLabel = 995;
inline constexpr UINT kCtlCutterOffset = 992;
inline constexpr UINT kCtlCutterDiameterLabel = 996;
inline constexpr UINT kCtlCutterDiameter = 2284;
inline constexpr UINT kCtlCutterTypeLabel = 4491;
inline constexpr UINT kCtlCutterType = 4492;
inline constexpr UINT kCtlCutterPositionGroup = 2291;
inline constexpr UINT kCtlCutterNumberLabel = 983;
inline constexpr UINT kCtlCutterNumber = 982;
inline constexpr UINT kCtlCreaseNumberLabel = 985;
inline constexpr UINT kCtlCreaseNumber = 987;
inline constexpr UINT kCtlUpSpeedGroup = 4116;
inline constexpr UINT kCtlUpSpeed = 4115;
inline constexpr UINT kCtlImperial = 18428;
inline constexpr UINT kCtlMetric = 18429;
inline constexpr UINT kCtlPlotterLoad = 513;
inline constexpr UINT kCtlPlotterSave = 515;
inline constexpr UINT kCtlPlotterSetDefaults = 18165;

inline constexpr UINT kCtlPenNumber = 569;
inline constexpr UINT kCtlPenColour = 570;
inline constexpr UINT kCtlPenSwatch = 571;
inline constexpr UINT kCtlPenDiameter = 572;
inline constexpr UINT kCtlPenSpeed = 573;
inline constexpr UINT kCtlPenForceLabel = 984;
inline constexpr UINT kCtlPenForce = 986;

enum PlotterSetupText : UINT {
    IDS_PLOTTER_CUTTER_COLOUR = 167,       // "Cutter colour"
    IDS_PLOTTER_SAVE_TITLE = 233,          // "Save Plotter Setup"
    IDS_PLOTTER_LOAD_TITLE = 234,          // "Load Plotter Setup"
    IDS_PLOTTER_FILTER = 235,              // "Plotter Setup Files (*.plo)|*.plo|All Files (*.*)|*.*||"
    IDS_PLOTTER_EXTENSION = 236,           // "plo"
    IDS_PLOTTER_SETUP_SUFFIX = 408,        // "setup"
    IDS_PLOTTER_MARK_LINES = 811,          // "Mark lines"
    IDS_PLOTTER_MARK_LINES_ONLY = 812,     // "Mark lines only"
    IDS_PLOTTER_SELECT_PEN = 1053,         // "Select pen first!"
};

// Limits of the plotter set-up.
inline constexpr double kMaxPenDiameter = 10;       // mm
inline constexpr double kMaxCutterDiameter = 100;   // mm
inline constexpr int kMaxCutPasses = 32767;
inline constexpr UINT IDS_PLOTTER_SAME_SLOTS = 20900;   // "The cutter and the creasing tool cannot use ..."

// ---- the material datum and tool set point ----
inline constexpr UINT kTemplateMaterialDatum = 20222;
inline constexpr UINT kTemplateToolSetPoint = 20226;
inline constexpr UINT kTemplateToolSetPointRotary = 20228;
inline constexpr int kPromptMaterialDatum = 20865;   // "Check/change the material datum position on the machine"
inline constexpr int kPromptToolSetPoint = 20867;    // "Check/change the tool set point"
inline constexpr UINT kCtlDatumPicture = 28214;
// The machine pictures of the three templates ("DATUMU", "DATMODU", "DATROTU") and their size
// in pixels.
inline constexpr int kPictureMaterialDatum = 4112;
inline constexpr int kPictureToolSetPoint = 4113;
inline constexpr int kPictureToolSetPointRotary = 4114;
inline constexpr int kDatumPictureWidth = 92;
inline constexpr int kDatumPictureHeight = 78;
inline constexpr UINT kCtlDatumGroup = 20246;
inline constexpr UINT kCtlDatumXLabel = 20245;
inline constexpr UINT kCtlDatumX = 20227;
inline constexpr UINT kCtlDatumYLabel = 20244;
inline constexpr UINT kCtlDatumY = 20225;
inline constexpr UINT kCtlDatumZ = 20223;
inline constexpr UINT kCtlDatumImperial = 20251;
inline constexpr UINT kCtlDatumMetric = 20252;
inline constexpr UINT kCtlReadMaterialDatum = 20221;
inline constexpr UINT kCtlMoveToToolSetPoint = 20248;
inline constexpr UINT kCtlRaiseTool = 20253;
enum DatumText : UINT {
    IDS_DATUM_MAKE_PCB = 20040,       // "Make PCB"
    IDS_DATUM_OUTPUT = 20042,         // "Output"
    IDS_DATUM_MOVE_CUTTER = 20234,    // "Using the machine's control panel, move the cutter to ..."
};

// ---- the device description ----
inline constexpr UINT kTemplateDeviceSpec = 20293;
inline constexpr int kPromptDeviceSpec = 401;          // "Set output device options"
inline constexpr UINT kCtlSpecName = 464;
inline constexpr UINT kCtlSpecType = 1055;
inline constexpr UINT kCtlSpecRoute = 1009;
inline constexpr UINT kCtlSpecPort = 4473;
inline constexpr UINT kCtlSpecPrinter = 4251;
inline constexpr UINT kCtlSpecPanel = 4474;
inline constexpr UINT kCtlSpecCallLabel = 4478;
inline constexpr UINT kCtlSpecCall = 4479;
inline constexpr UINT kCtlSpecPanelDefault = 4476;
inline constexpr UINT kCtlSpecLanguage = 919;
inline constexpr UINT kCtlSpecAdvanced = 592;
inline constexpr UINT kCtlSpecRouteGroup = 62601;
inline constexpr UINT kCtlSpecRouteLabel = 62602;
inline constexpr UINT kCtlSpecPanelLabel = 62603;
inline constexpr UINT kCtlSpecLanguageGroup = 62604;
// Pen/cutter group.
inline constexpr UINT kCtlSpecPenGroup = 62610;
inline constexpr UINT kCtlSpecPens = 937;
inline constexpr UINT kCtlSpecCutter = 456;
inline constexpr UINT kCtlSpecCreasing = 2289;
inline constexpr UINT kCtlSpecPenChange = 921;
inline constexpr UINT kCtlSpecUpSpeed = 4117;
inline constexpr UINT kCtlSpecCardCutting = 993;
inline constexpr UINT kCtlSpecCutterOffsetOn = 991;
inline constexpr UINT kCtlSpecCutFilled = 1002;
inline constexpr UINT kCtlSpecPageFeed = 990;
inline constexpr UINT kCtlSpecPressure = 1063;
inline constexpr UINT kCtlSpecPressureMin = 943;
inline constexpr UINT kCtlSpecPressureMax = 944;
inline constexpr UINT kCtlSpecLevels = 4485;
inline constexpr UINT kCtlSpecPreFeed = 4487;
inline constexpr UINT kCtlSpecPreFeedDefault = 4488;
inline constexpr UINT kCtlSpecLowerPen = 449;
inline constexpr UINT kCtlSpecUpperPen = 576;
inline constexpr UINT kCtlSpecMaxSpeed = 450;
inline constexpr UINT kCtlSpecMaxCutterOffset = 992;
inline constexpr UINT kCtlSpecCutterType = 4492;
inline constexpr UINT kCtlSpecPenSpeed = 4516;
// Registration marks.
inline constexpr UINT kCtlSpecMarkGroup = 62630;
inline constexpr UINT kCtlSpecMarkControl = 4469;
inline constexpr UINT kCtlSpecMarkType = 18536;
inline constexpr UINT kCtlSpecMarkGuide = 18537;
inline constexpr UINT kCtlSpecMarkLeft = 1043;
inline constexpr UINT kCtlSpecMarkRight = 1048;
inline constexpr UINT kCtlSpecMarkBottom = 1045;
inline constexpr UINT kCtlSpecMarkTop = 1050;
// The mark limits, minimum and maximum of each: X offset, Y offset, X distance, Y distance,
// line length, line width.
inline constexpr UINT kCtlSpecMarkLimits[6][2] = {{4506, 4499}, {4496, 4500}, {4504, 4505},
                                                  {4497, 4501}, {4498, 4502}, {2334, 4503}};
// Engraver/miller/router group.
inline constexpr UINT kCtlSpecMillGroup = 62640;
inline constexpr UINT kCtlSpecLowerTool = 455;
inline constexpr UINT kCtlSpecUpperTool = 544;
inline constexpr UINT kCtlSpecZTravel = 451;
inline constexpr UINT kCtlSpecHorizFeed = 452;
inline constexpr UINT kCtlSpecVertFeed = 453;
inline constexpr UINT kCtlSpecSpindle = 1007;
inline constexpr UINT kCtlSpecMaxRpm = 454;
inline constexpr UINT kCtlSpecMinRpm = 457;
inline constexpr UINT kCtlSpecDatum = 2208;
inline constexpr UINT kCtlSpecXYPark = 2302;
inline constexpr UINT kCtlSpecZPark = 2303;
inline constexpr UINT kCtlSpecZChange = 2304;
inline constexpr UINT kCtlSpecToolChange = 2305;
// Layout.
inline constexpr UINT kCtlSpecWorkWidth = 909;
inline constexpr UINT kCtlSpecWorkHeight = 910;
inline constexpr UINT kCtlSpecMaterialWidth = 445;
inline constexpr UINT kCtlSpecMaterialHeight = 446;
inline constexpr UINT kCtlSpecWidthFrom = 1022;
inline constexpr UINT kCtlSpecWidthTo = 1023;
inline constexpr UINT kCtlSpecHeightFrom = 1024;
inline constexpr UINT kCtlSpecHeightTo = 1025;
inline constexpr UINT kCtlSpecRangeLabels[] = {62651, 62652, 62653, 62654};
inline constexpr UINT kCtlSpecOffsetLabel = 62655;
inline constexpr UINT kCtlSpecOffsetX = 447;
inline constexpr UINT kCtlSpecOffsetY = 448;
inline constexpr UINT kCtlSpecStyle = 1030;
inline constexpr UINT kCtlSpecMarginGroup = 62656;
inline constexpr UINT kCtlSpecMarginLeft = 1026;
inline constexpr UINT kCtlSpecMarginRight = 1027;
inline constexpr UINT kCtlSpecMarginBottom = 1029;
inline constexpr UINT kCtlSpecMarginTop = 1028;
inline constexpr UINT kCtlSpecTile = 918;
inline constexpr UINT kCtlSpecFit = 1054;
inline constexpr UINT kCtlSpecCropMarks = 920;
inline constexpr UINT kCtlSpecTileBorder = 1047;
inline constexpr UINT kCtlSpecRotate = 1040;

enum DeviceSpecText : UINT {
    IDS_SPEC_NAME_IN_USE = 1097,       // "Please choose a different name.  This name is already in use."
    IDS_SPEC_SPINDLE_MANUAL = 20871,   // "Manual"
    IDS_SPEC_SPINDLE_ON_OFF = 20872,   // "Program On/Off"
    IDS_SPEC_SPINDLE_SPEED = 20873,    // "Program Speed"
    IDS_SPEC_DATUM_MACHINE = 20868,    // "Set on machine"
    IDS_SPEC_DATUM_XYZ = 20869,        // "X,Y,Z set on output"
    IDS_SPEC_DATUM_Z0 = 20870,         // "Z0 set on output"
};

// ---- machining steps and milling tools ----
inline constexpr UINT kTemplateMillerStep = 230;
inline constexpr UINT kTemplateMillerTool = 231;
inline constexpr int kPromptMillerStep = 414;          // "Edit machining parameters"
inline constexpr int kPromptMillerTool = 415;          // "Edit tool parameters"
inline constexpr UINT kCtlStepOrder = 544;
inline constexpr UINT kCtlStepColour = 583;
inline constexpr UINT kCtlStepSwatch = 579;
inline constexpr UINT kCtlStepTool = 545;
inline constexpr UINT kCtlStepFinalDepth = 520;
inline constexpr UINT kCtlStepClearance = 518;
inline constexpr UINT kCtlStepStartOffset = 519;
inline constexpr UINT kCtlCoolantLabel = 2195;         // also the steps' coolant head
inline constexpr UINT kCtlCoolant = 4582;
inline constexpr UINT kCtlToolNumber = 544;
inline constexpr UINT kCtlToolDepthPerPass = 547;
inline constexpr UINT kCtlToolDiameter = 545;
inline constexpr UINT kCtlToolOffsetLabel = 4454;
inline constexpr UINT kCtlToolOffset = 582;
inline constexpr UINT kCtlToolHorizFeed = 548;
inline constexpr UINT kCtlToolVertFeed = 549;
inline constexpr UINT kCtlSpindleLabel = 951;
inline constexpr UINT kCtlToolSpindle = 581;

enum MillerDialogText : UINT {
    IDS_COOLANT_OFF = 791,             // "Off"
    IDS_COOLANT_ON = 792,              // "On"
    IDS_COOLANT_ON_ONLY = 793,         // "On"
    IDS_COOLANT_MIN = 794,             // "Min"
    IDS_MILL_TOOL_NUMBER = 542,        // "Tool number"
    IDS_MILL_NOT_DEFINED = 543,        // "has not been defined"
    IDS_MILL_SELECT_STEP = 1054,       // "Select machining step first!"
    IDS_MILL_SELECT_TOOL = 1055,       // "Select tool first!"
    IDS_MILL_TOOL_EXISTS = 1056,       // "This tool already exists!  Overwrite?"
    IDS_MILL_TOOL_NUMBER_USED = 1071,  // "This tool number already exists, so no changes have been made"
    IDS_MILL_LOAD_TITLE = 268,         // "Load Modeller Setup"
    IDS_MILL_SAVE_TITLE = 269,         // "Save Modeller Setup"
    IDS_MILL_FILTER = 270,             // "Modeller Setup Files (*.mod)|*.mod|All Files (*.*)|*.*||"
    IDS_MILL_EXTENSION = 271,          // "mod"
};

// Limits of steps and tools.
inline constexpr int kMaxStepOrder = 9999;
inline constexpr int kFirstBoardTool = 100;            // the board-making tools 100 to 105
inline constexpr int kLastBoardTool = 105;
inline constexpr double kMaxToolDiameter = 1000;       // mm
inline constexpr double kMaxToolOffset = 1000;         // mm

// ---- the miller set-up ----
inline constexpr UINT kTemplateMillerSetup = 20295;
inline constexpr int kPromptMillerSetup = 413;         // "Engraver/miller/router setup"
inline constexpr UINT kCtlSingleGroup = 2168;
inline constexpr UINT kCtlSingleLabels[] = {2162, 2163, 2164, 2165, 2166, 2167};
inline constexpr UINT kCtlSingleDepth = 520;
inline constexpr UINT kCtlSingleDepthPerPass = 524;
inline constexpr UINT kCtlSingleClearance = 518;
inline constexpr UINT kCtlSingleDiameter = 525;
inline constexpr UINT kCtlSingleHorizFeed = 522;
inline constexpr UINT kCtlSingleVertFeed = 523;
inline constexpr UINT kCtlSingleSpindle = 521;
inline constexpr UINT kCtlSingleCoolantLabel = 952;
inline constexpr UINT kCtlStepGroup = 2169;
inline constexpr UINT kCtlStepHeads[] = {2170, 2171, 2172, 2173, 2174, 2175};
inline constexpr UINT kCtlStepList = 534;
inline constexpr UINT kCtlAddStep = 535;
inline constexpr UINT kCtlEditStep = 536;
inline constexpr UINT kCtlRemoveStep = 537;
inline constexpr UINT kCtlAddDrawColours = 1105;
inline constexpr UINT kCtlToolGroup = 2180;
inline constexpr UINT kCtlToolHeads[] = {2181, 2182, 2183, 2184, 2185, 2186, 2187};
inline constexpr UINT kCtlToolList = 539;
inline constexpr UINT kCtlAddTool = 540;
inline constexpr UINT kCtlEditTool = 541;
inline constexpr UINT kCtlRemoveTool = 543;
inline constexpr UINT kCtlSingleTool = 2160;
inline constexpr UINT kCtlMultiTool = 2161;
inline constexpr UINT kCtlParkGroup = 2105;
inline constexpr UINT kCtlParkXLabel = 2107;
inline constexpr UINT kCtlParkX = 544;
inline constexpr UINT kCtlParkYLabel = 2108;
inline constexpr UINT kCtlParkY = 545;
inline constexpr UINT kCtlParkZLabel = 2109;
inline constexpr UINT kCtlParkZ = 546;
inline constexpr UINT kCtlParkDefaults = 4483;
inline constexpr UINT kCtlChangeGroup = 2106;
inline constexpr UINT kCtlChangeXLabel = 2110;
inline constexpr UINT kCtlChangeX = 547;
inline constexpr UINT kCtlChangeYLabel = 2111;
inline constexpr UINT kCtlChangeY = 548;
inline constexpr UINT kCtlChangeZLabel = 2112;
inline constexpr UINT kCtlChangeZ = 549;
inline constexpr UINT kCtlChangeDefaults = 4482;
inline constexpr UINT kCtlLoadTools = 530;
inline constexpr UINT kCtlSaveTools = 531;
// The most drawing colours Add draw colours turns into steps.
inline constexpr int kMaxDrawColours = 1024;

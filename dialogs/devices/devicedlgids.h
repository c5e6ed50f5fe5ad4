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
inline constexpr UINT kCtlSetDefaults = 18165;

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

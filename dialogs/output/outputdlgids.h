/*
 * Holds the numbers by which the output run dialog and its change, time-out and abort prompts find
 * their templates, controls and texts, along with the input limits and the small enums that choose
 * between prompt texts. The dialog and prompt headers include it, so an id changed here must
 * change in the resource that carries it too. Control ids, string ids and template ids are looked
 * up separately, so the same number may serve once as each. Being inline constexpr, the values can
 * be included in several source files without clashing.
 */
#pragma once
// Templates, control ids and texts of the output run dialog and its prompts.
#include "foundation/promptids.h"
#include "output/outputids.h"
#include "platform/base/wintypes.h"

// ---- templates ----
inline constexpr UINT kTemplateOutputPlain = 20281;
inline constexpr UINT kTemplateOutputFeed = 20282;
inline constexpr UINT kTemplateOutputFull = 20296;
inline constexpr UINT kTemplateMakeBoard = 20299;
inline constexpr UINT kTemplatePenChange = 324;
inline constexpr UINT kTemplatePenPressureChange = 326;
inline constexpr UINT kTemplateToolChange = 294;
inline constexpr UINT kTemplateTileChange = 323;
inline constexpr UINT kTemplateOutputTimeOut = 20125;
inline constexpr UINT kTemplateOutputAbort = 20124;

// ---- output run dialog controls ----
inline constexpr UINT kCtlDevice = 18393;
inline constexpr UINT kCtlTools = 18397;
inline constexpr UINT kCtlRouteGroup = 18499;
inline constexpr UINT kCtlRouteLabel = 4477;
inline constexpr UINT kCtlPrinterName = 18498;
inline constexpr UINT kCtlPort = 4463;
inline constexpr UINT kCtlChangeDriver = 4457;
inline constexpr UINT kCtlRangeAll = 18395;
inline constexpr UINT kCtlRangeSelection = 18396;
inline constexpr UINT kCtlOriginGroup = 4586;
inline constexpr UINT kCtlOriginMedia = 4587;
inline constexpr UINT kCtlOriginCoordinate = 4585;
inline constexpr UINT kCtlOutputToFile = 4518;
inline constexpr UINT kCtlRotated = 18399;
inline constexpr UINT kCtlFit = 18400;
inline constexpr UINT kCtlTile = 18390;
inline constexpr UINT kCtlCopiesLabel = 18403;
inline constexpr UINT kCtlCopies = 18394;
inline constexpr UINT kCtlPreFeed = 18565;
inline constexpr UINT kCtlPageFeed = 18404;
inline constexpr UINT kCtlGapLabel = 18406;
inline constexpr UINT kCtlGap = 18405;
inline constexpr UINT kCtlUseOperationPanel = 4452;
// A control id has to be unique within its own template, not across the program: the crop-mark
// form uses 18407 as well, for its width field.
inline constexpr UINT kCtlOperationPanel = 18407;
inline constexpr UINT kCtlSolderSide = 18462;
inline constexpr UINT kCtlComponentSide = 18463;
inline constexpr UINT kCtlDoubleSided = 18464;
inline constexpr UINT kCtlLaminated = 18465;
inline constexpr UINT kCtlFullCopperRemoval = 18467;
inline constexpr UINT kCtlFillSettings = 18398;
inline constexpr UINT kCtlHelp = 57670;

// ---- prompt controls ----
inline constexpr UINT kCtlSkip = 2210;
inline constexpr UINT kCtlImportant = 850;
// The picture on the change prompts' banner button.
inline constexpr const char* kImportantPicture = "IMPORTANTU";
// A change prompt's template can have the fit line, the set line or both; the prompts' data
// exchange binds the ones it finds.
inline constexpr UINT kCtlFitLine = 941;
inline constexpr UINT kCtlSetLine = 942;
inline constexpr UINT kCtlSwatch = 571;
// Equal to IDS_TIME_OUT_NOT_READY without a clash, since this one names a control in a dialog and
// the other an entry in the string table.
inline constexpr UINT kCtlTimeOutMessage = 20109;

// ---- limits ----
inline constexpr int kMinCopies = 1;
inline constexpr int kMaxCopies = 9999;
// The range reaches as far below zero as above it, so a negative gap lies within the limits.
inline constexpr double kMinGap = -99999.0;
inline constexpr double kMaxGap = 99999.0;

// ---- texts ----
inline constexpr UINT IDS_OUTPUT_HELP = 416;
inline constexpr UINT IDS_USE_OPERATION_PANEL = 802;
inline constexpr UINT IDS_USE_CONTROLLER = 803;
inline constexpr UINT IDS_USE_VIRTUAL_PANEL = 804;
inline constexpr UINT IDS_OPERATION_PANEL = 805;
inline constexpr UINT IDS_VIRTUAL_PANEL = 806;
inline constexpr UINT IDS_CONTROLLER = 807;
inline constexpr UINT IDS_PRINTER_DRIVER_MISSING = 1149;
inline constexpr UINT IDS_FIT_PEN = 533;
inline constexpr UINT IDS_FIT_CUTTER = 534;
inline constexpr UINT IDS_SET_UP_TILE = 535;
inline constexpr UINT IDS_FIT_TOOL = 536;
inline constexpr UINT IDS_FORCE_PEN = 537;
inline constexpr UINT IDS_FORCE_CUTTING = 538;
inline constexpr UINT IDS_FORCE_SCORE = 539;
inline constexpr UINT IDS_FORCE_CUT_LINES = 540;
inline constexpr UINT IDS_FOR_COLOUR = 541;
inline constexpr UINT IDS_FIT_ENGRAVING_TOOL = 651;
inline constexpr UINT IDS_FIT_SLOT_DRILL = 652;
inline constexpr UINT IDS_FIT_BOARD_DRILL = 653;
inline constexpr UINT IDS_FIT_CREASING_TOOL = 665;
inline constexpr UINT IDS_FORCE_CREASE = 666;
inline constexpr UINT IDS_HELP_PEN_CHANGE = 456;
inline constexpr UINT IDS_HELP_PEN_PRESSURE_CHANGE = 458;
inline constexpr UINT IDS_HELP_TOOL_CHANGE = 449;
inline constexpr UINT IDS_HELP_TILE_CHANGE = 455;
inline constexpr UINT IDS_HELP_TIME_OUT = 20110;
inline constexpr UINT IDS_HELP_ABORTED = 20038;
// These three texts are joined around the port name and the device name, in this order, so a
// reworded one must still read on from its neighbours.
inline constexpr UINT IDS_TIME_OUT_WRITING = 20107;
inline constexpr UINT IDS_TIME_OUT_DEVICE = 20108;
inline constexpr UINT IDS_TIME_OUT_NOT_READY = 20109;
// A single text with placeholders, filled with the port, the device and the pass number.
inline constexpr UINT IDS_PORT_LOST_RETRY = 62470;
inline constexpr UINT kStringPanelMissing = 18503;
inline constexpr UINT kStringPanelNoteCutter = 764;
inline constexpr UINT kStringPanelNoteVirtual = 765;
inline constexpr UINT kStringPanelNoteMdx40 = 766;
inline constexpr UINT kStringPanelNoteMdx540 = 782;
inline constexpr UINT kStringPanelNoteMdx40A = 810;
inline constexpr UINT IDS_MACHINE_SOFTWARE_MISSING = 18038;

// Tool numbers the tool prompt names by their kind instead of "tool n".
inline constexpr int kToolEngraving = 100;
inline constexpr int kToolSlotDrill = 101;
// Both ends belong to the range: 102 to 105 are prompted as board drills with their diameter,
// while 106 is an ordinary tool number again.
inline constexpr int kToolFirstBoardDrill = 102;
inline constexpr int kToolLastBoardDrill = 105;

// Plotter set-up passes the pen prompts tell apart.
enum PromptPass : int {
    // Zero is also the starting value of the prompts' m_pass, so a prompt whose pass is never set
    // speaks of pens where it goes by the pass.
    kPromptPassPens = 0,
    kPromptPassCutting = 1,
    kPromptPassScore = 2,
    kPromptPassCut = 3,
};

// Page-feed modes of a device.
enum PageFeedMode : int {
    kPageFeedNone = 0,
    kPageFeedToEnd = 1,
    kPageFeedToEndGap = 2,
    kPageFeedEject = 3,
};

#pragma once
// Ids and limits of the document object: the event codes of the tool protocol, the command
// ids the document itself answers or sends, the string ids it shows and its fixed sizes.
#include <cstdint>

// The commands the frame and the document both answer have one definition, in the shell's table.
#include "foundation/promptids.h"
#include "shell/commandids.h"

// Event codes of one tool call, held by the main frame while the tool runs.
enum ToolEvent : int {
    kEventNone = 0,
    kEventLeftDown = 1,
    kEventLeftUp = 2,        // only after a left-drag request of the tool
    kEventRightDown = 3,
    kEventRightUp = 4,       // only after a right-drag request of the tool
    kEventReapply = 5,       // after an applied option dialog or an undo, step restored
    kEventDoubleClick = 7,
    kEventStartStep = 8,     // a start step shows its prompt; no point
    kEventCancel = 9,        // cancel or finish
    kEventResetRelative = 10,
    kEventShowDialog = 11,
    kEventLeaveTool = 16,
};

// What a right press does (the display settings' right-button use).
enum RightButtonAction : int {
    kRightCancel = 0,
    kRightDialog = 1,
    kRightResetRelative = 2,
    kRightAsLeft = 3,
    kRightCancelWithCtrl = 4,
};

// Undo record kinds.
enum UndoKind : int {
    kUndoShapes = 0,
    kUndoFont = 1,
    kUndoOrigin = 2,
};

// Command states answered to menus and tool boxes.
enum DocCommandState : int {
    kCommandAvailable = 0,
    kCommandChecked = 1,
    kCommandUnavailable = 2,
};

enum DocCommandId : int {
    kCmdSelectATool = 20066,       // also the "no tool" value of the current tool
    kCmdGridLock = 33010,
    kCmdCmLock = 33382,
    kCmdGridLockKey = 33384,
    kCmdStepLock = 33011,
    kCmdMmLock = 33383,
    kCmdSetupUnitsShort = 33288,   // Setup/Units...
    kCmdStepLockKey = 33385,
    kCmdLockFill = 33581,
    kCmdLockFillKey = 33818,   // Lock Fill as the frame names it
    kCmdSetupBoardColours = 33444,
    // Option dialogs whose remembered state records the tool that used it.
    kDlgLine1 = 33117,
    kDlgLine2 = 33226,
    kDlgLine3 = 33330,
    kDlgLine4 = 33407,
    kDlgCircle = 33101,
    kDlgArc = 33104,
    kDlgLineDivider = 33140,
    kDlgLineAtAngle = 33142,
    kDlgRegularPolygon = 33182,
};

// Commands whose availability follows the edit modes and the path being built.
enum DocEditCommandId : int {
    kCmdProperties = 33242,
    kCmdStartEdit = 33245,
    kCmdNodeEditFirst = 33246,
    kCmdNodeEditLast = 33255,
    kCmdNodeEdit = 33244,
    kCmdPathBezier = 33332,
    kCmdPathLine = 33334,
    kCmdPathArc = 33335,
    kCmdPathNewSub = 33339,
    kCmdPathLineClose = 33341,
    kCmdPathBezierClose = 33342,
    kCmdPathArcClose = 33343,
    kCmdCharFrames1 = 33594,
    kCmdCharFrames2 = 33599,
    kCmdCharFrames3 = 33600,
    kCmdEndCellWidth = 33601,
    // node commands
    kCmdSmoothNode = kCmdNodeEditFirst,
    kCmdDeleteNode = 33247,
    kCmdJoinNodes = 33248,
    kCmdAddNode = 33249,
    kCmdToLine = 33250,
    kCmdToCurve = 33251,
    kCmdToArc = 33252,
    kCmdDeleteSegment = 33253,
    kCmdFlipSegment = 33254,
};

enum DocStringId : int {
    kStrCalculatingAttach = 468,
    kStrObjectLimit = 1080,
    kStrInvisibleLayer = 1103,
    kStrProperty = 507,
    kStrAlterText = 509,
    kMsgDeviceLayoutDiffers = 1065,
};

// Sizes and limits.
inline constexpr int kMaxToolPoints = 15;
inline constexpr int kMaxGhosts = 15;
inline constexpr int kMaxPreviews = 15;
inline constexpr int kMaxRedrawShapes = 15;
inline constexpr int kDefaultPickAperture = 8;   // pixels, when the event came without a view
inline constexpr int kZoomRingSize = 16;
inline constexpr std::int64_t kMaxObjects = 2147483645;
inline constexpr int kFinishedStep = 10;    // the handler then ends the tool
inline constexpr int kRegionFinishedStep = 12;   // a drawing tool holds a finished region as preview 0
inline constexpr int kPullIntoViewPasses = 50;
inline constexpr double kPointTolerance = 1e-6;
inline constexpr double kAnglePi = 3.1415926535;   // the angle arithmetic's own pi
inline constexpr int kNoHandle = -1;
inline constexpr int kNoGhost = -1;
inline constexpr int kRedrawMarginPlain = 2;
// The path engine's line segment kinds, which the snapping reads, and its ghost count while a
// guide runs on from an arc.
inline constexpr int kPathSegLineOpen = 0;
inline constexpr int kPathSegLineClose = 1;
inline constexpr int kPathGhostsWithGuide = 2;

// Rubber-band kinds that the snapping reads by number.
enum RubberKind : int {
    kRubberNone = 0,
    kRubberPlainA = 2,
    kRubberPlainB = 5,
    kRubberEllipseBox = 41,
    kRubberEllipseCentre = 42,
    // constrained by the snapping before attach
    kRubberKindFixedLength = 6,             // G0 keeps length D1 and turns to the point
    kRubberKindAlongGhost = 11,             // G0's end slides along G1
    kRubberKindAlongGhostNotAtStart = 13,   // as 11, never onto G0's start
    kRubberKindNearestGhostStart = 17,
    kRubberKindNearestGhostEnd = 18,
    kRubberKindNearestGhostCentre = 19,
    kRubberKindEndOnNearestGuide = 29,      // the last ghost's end slides on the nearest other one
    kRubberKindPathSegment = 79,            // a line segment of a path runs on along G1 when shown
    // a line started on a shape attached perpendicular (23 to 25) or tangent (26 to 28): G0 runs
    // from the first pick L1 normal or tangent to it towards the point, of any size, of the set
    // length, or at the set angle
    kRubberKindNormalFromShape = 23,
    kRubberKindNormalFixedLength = 24,
    kRubberKindNormalFixedAngle = 25,
    kRubberKindTangentFromShape = 26,
    kRubberKindTangentFixedLength = 27,
    kRubberKindTangentFixedAngle = 28,
    // followed after attach
    kRubberKindMoveGhost = 8,
    kRubberKindRepositionGhost = 9,
    kRubberKindGhostEnd = 10,
    kRubberKindGhostNotAtStart = 12,
    kRubberKindToolPoint = 37,   // m_points at the handle index follows the point
    kRubberKindNodeDrag = 73,    // the picked node of the shapes in edit follows the point
    // corner tools: Divide Angle's lines from the corner, drawn by the views
    kRubberKindDividersToCursor = 30,   // as far from the corner as the point
    kRubberKindDividersFixed = 31,      // of the set length D1
};

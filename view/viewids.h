#pragma once
// Ids and constants of the drawing view: its commands, the strings it shows, the event codes
// it sends to the document, and the fixed sizes of zooming, scrolling and feedback drawing.
#include "foundation/promptids.h"
#include "platform/base/wintypes.h"
#include "shell/commandids.h"
#include "shell/frameprompts.h"

enum ViewCommandId : UINT {
    kCmdZoomIn = 33012,
    kCmdZoomMagnification = 33013,
    kCmdZoomLastBox = 33014,
    kCmdZoomLastMenu = 33687,
    kCmdZoomPlus = 33275,
    kCmdZoomMinus = 33276,
    kCmdZoomAllBox = 33016,
    kCmdZoomAllMenu = 33696,
    kCmdZoomMediaBox = 33015,
    kCmdZoomBoardBox = 33454,
    kCmdZoomMediaMenu = 33695,
    kCmdZoomBoardMenu = 33854,
    kCmdZoomDesignGuide = 33017,
};

enum ViewStringId : int {
    kStrZoomBoxTooSmall = 1034,
};

// Event codes of the document's tool dispatcher.
enum ViewEventCode : int {
    kViewEventLeftDown = 1,
    kViewEventLeftUp = 2,
    kViewEventRightDown = 3,
    kViewEventRightUp = 4,
    kViewEventDoubleClick = 7,
    kViewEventCancel = 9,
    kViewEventResetRelative = 10,
    kViewEventShowDialog = 11,
};

// Cursors shared by every view.
enum ViewCursorId : UINT {
    kCursorTool = 20101,
    kCursorBusy = 20102,
    kCursorRequested = 20103,
    kCursorTransformFrame = 30987,
};

// The zoom ring and its arithmetic.
inline constexpr int kZoomRingEntries = 16;
inline constexpr double kMinZoomBox = 1.0;          // drawing units, both sides
// Zoom Out stops once the view would show this much across its narrower side: the whole
// coordinate range of a drawing (20 km) with room to spare. Past it the view shows only more
// of nothing, and doubling on without end runs the mapping into infinities.
inline constexpr double kMaxZoomView = 4.0e7;       // drawing units
inline constexpr double kZoomInFactor = 0.707106781;
inline constexpr double kZoomOutFactor = 1.414213562;
inline constexpr double kDefaultZoomMargin = 1.1;

// Scrolling.
inline constexpr double kScrollMargin = 0.8;        // of the visible width or height, each side
inline constexpr int kScrollRangeLimit = 32000;     // pixels
inline constexpr double kPageStep = 0.9;
inline constexpr int kLineStepDivisor = 20;

// Painting.
inline constexpr double kUpdateRectGrowth = 1.1;
inline constexpr double kLimitsRectGrowth = 3.0;
inline constexpr COLORREF kMediaBorderColour = 0x000000;
inline constexpr int kMediaBorderWidth = 6;
inline constexpr COLORREF kDesignGuideOutsideColour = 0xE8FFFF;
inline constexpr COLORREF kDesignGuideColour = 0xC0C0C0;
inline constexpr int kDesignGuideBorderWidth = 1;
inline constexpr COLORREF kDeskColour = 0x808080;

// Display modes of the document: fills then outlines, shape by shape, outlines only.
enum ViewDisplayMode : int {
    kDisplayFillsThenOutlines = 0,
    kDisplayShapeByShape = 1,
    kDisplayOutlinesOnly = 2,
};

// Input.
inline constexpr int kNudgeStep = 13;               // pixels of one arrow-key nudge
inline constexpr int kNudgeShiftFactor = 10;

// Rubber bands.
inline constexpr int kMaxRubberBandPoints = 1002;
inline constexpr COLORREF kRubberBandColour = 0x00FFFF;   // without a pen
inline constexpr COLORREF kHighlightColour = 0xFF00FF;
inline constexpr COLORREF kGreyBandColour = 0xC0C0C0;
inline constexpr COLORREF kWidthDragColour = 0x0000FF;    // the Font Grid's dragged width markers
inline constexpr int kCircleMarkDiameter = 15;
inline constexpr int kSquareMarkSize = 7;
inline constexpr int kSmallCrossArm = 5;
inline constexpr int kLargeCrossArm = 15;

// Bit of the key flags that marks an auto-repeated key-down.
inline constexpr UINT kKeyRepeatFlag = 0x4000;

#pragma once
// The poly-curve's fixed values: node types, the kinds the segment walk reports, the record's
// version words and its message.
#include "platform/base/wintypes.h"

// Node types of a poly-curve's node list.
enum PolyCurveNodeType : int {
    kNodeMoveTo = 0,
    kNodeLineTo = 1,
    kNodeCubicControl = 2,
    kNodeCubicEnd = 3,
    kNodeQuadControl = 4,
    kNodeQuadEnd = 5,
};

// What one step of the segment walk handed out.
enum PolyCurveSegmentKind : int {
    kSegmentCorrupt = -2,
    kSegmentEnd = -1,
    kSegmentPoint = 0,
    kSegmentLine = 1,
    kSegmentCubic = 2,
    kSegmentQuadratic = 3,
};

// The record: version 2 for the two oldest save levels, 3 from then on; 1 to 3 load, and a
// version-1 record carries one spare byte.
inline constexpr WORD kPolyCurveVersionOld = 2;
inline constexpr WORD kPolyCurveVersionCurrent = 3;
inline constexpr SHORT kPolyCurveVersionFirst = 1;
inline constexpr SHORT kPolyCurveVersionLast = 3;
inline constexpr WORD kPolyCurveSaveLevelCurrent = 2;
// The locate switches a poly-curve answers to: poly-curves, then the switches of the kinds of
// its pieces; single points for a degenerate one.
inline constexpr int kLocateModePolyPoints = 1;
inline constexpr int kLocateModePolyCurves = 12;
inline constexpr int kLocateModePolyLines = 3;
inline constexpr int kLocateModePolyCubics = 6;
inline constexpr int kLocateModePolyQuadratics = 7;

// The kinds of the paths the conversions make: a drawing path, and a board track area.
inline constexpr int kPolyCurvePathDrawing = 0;
inline constexpr int kPolyCurvePathTrackArea = 2;

// A turn at a node between these bounds is no reversal.
inline constexpr double kAlmostFullTurn = 6.283184307;
// The node list grows in blocks of this many cells.
inline constexpr int kPolyCurveNodeBlock = 100;

enum PolyCurveStringId : UINT {
    IDS_PATH_DATA_CORRUPTED = 18024,    // "Warning!  Path data has been corrupted!"
};

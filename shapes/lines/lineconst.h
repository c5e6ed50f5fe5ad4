#pragma once
// Constants of the straight line: its record schema, the kinds of the points its intersections
// report, its message ids and the limits of its dash walk.
#include "foundation/stringids.h"
#include "platform/base/wintypes.h"
#include "shapes/core/shapeids.h"

// The line's own record follows the common shape part.
inline constexpr WORD kLineSchema = 1;

// Kinds of the points a line's intersections append.
enum LineHitKind : int {
    kLineHitEnd = 0,          // an end of one segment lies on the other
    kLineHitAlong = 3,        // an end of a shared collinear stretch
    kLineHitSame = 6,         // the two segments are the same: both ends
    kLineHitApproach = 8,     // a closest approach
    kLineHitEndPositive = 10, // an end on a free line, the other end on its positive side
    kLineHitEndNegative = 11, // ... on its negative side
    kLineHitCrossing = 12,    // a proper crossing
    kLineHitOnPoint = 13,     // a single point lying on the line
};

// Block size of the record lists of a closest approach.
inline constexpr int kLineApproachBlock = 10;
// A stroke is cut back to the area being drawn grown this many times about its centre.
inline constexpr double kStrokeCutGrowth = 3.0;

// Status codes the nearest-point queries leave in the intersection parameters.
inline constexpr int kNearestFoot = 7;
inline constexpr int kNearestEnd = 8;

// Messages of the line's commands.
enum LineMessage : int {
    kMsgLineNone = 0,
    kMsgCannotChamferLines = 18009,
    kMsgCannotChamferPoint = 18010,
    kMsgInvisibleSample = 18129,
};

// Join states the document gives the nodes of a Delete Node: a free end, or a node shared with a
// neighbour in one of the document's two ways.
inline constexpr int kNodeFreeEnd = 0;
inline constexpr int kNodeJoinedOne = 1;
inline constexpr int kNodeJoinedTwo = 2;

// Boundary tracing: turns are compared within this much, a turn this close to none or to a full
// turn counts as a smooth join, and the best turn starts above every real one.
inline constexpr double kTraceTurnTolerance = 0.01;
inline constexpr double kTraceNoTurnYet = 9.0;
inline constexpr double kTraceFullTurnNear = 6.273185307;
// Inside the line a crossing may turn right up to just past straight on; within the tolerance
// of straight on it counts as straight.
inline constexpr double kTraceTurnMax = 3.1515926535;
inline constexpr double kTraceStraightFrom = 3.1315926535;

// The figure kind of a line's rubber band, and the handle code of both its ends.
inline constexpr int kFigureNone = 0;
inline constexpr int kFigureLine = 3;
inline constexpr int kLineHandleHit = 10;
inline constexpr int kLineHandleStart = 0;
inline constexpr int kLineHandleEnd = 1;

// The dash phase byte counts 1/128 parts of the pattern length.
inline constexpr int kDashPhaseSteps = 128;
// Pattern lengths at or below this (a loaded file can hold them) draw as a plain pen.
inline constexpr double kMinPatternLength = 1e-6;
// A line needing more pattern repeats than this is drawn plain: its dashes would be far below
// a device unit and the walk would take unbounded time.
inline constexpr double kMaxDashRepeats = 1e6;

// The normal of a given length must be perpendicular within this many degrees.
inline constexpr double kNormalAngleLow = 89.999999;
inline constexpr double kNormalAngleHigh = 90.000001;

// Style samples: the pen is shown this many device units wide, set in from the item's ends.
inline constexpr int kSampleWidth = 3;
inline constexpr int kSampleInsetLeft = 3;
inline constexpr int kSampleInsetRight = 4;
inline constexpr int kSampleGapExtra = 5;
inline constexpr int kSampleTextInsetX = 4;
inline constexpr int kSampleTextInsetY = 3;

// The locate switches a line answers to: lines, and single points for a degenerate line.
inline constexpr int kLocateModePoints = 1;
inline constexpr int kLocateModeLines = 3;

// Poly-curve node types the line's Add Node makes.
inline constexpr int kPolyNodeMoveTo = 0;
inline constexpr int kPolyNodeLineTo = 1;
// ... and To Curve: two control nodes then the end node of a cubic.
inline constexpr int kPolyNodeCubicControl = 2;
inline constexpr int kPolyNodeCubicEnd = 3;

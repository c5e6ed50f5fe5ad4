#pragma once
// Constants of the circle: its record schema, the kinds of the points its intersections report,
// the result codes it leaves in the intersection parameters and its construction messages.
#include "platform/base/wintypes.h"
#include "shapes/core/shapeids.h"
#include "shapes/curves/polycurveconst.h"

// The circle's own record follows the common shape part.
inline constexpr WORD kCircleSchema = 1;

// Direction flags of circles and arcs.
inline constexpr int kCircleAnticlockwise = 0;
inline constexpr int kCircleClockwise = 1;

// Kinds of the points a circle's intersections append.
enum CircleHitKind : int {
    kCircleHitTouchOutside = 1,   // line: the centre on the line's negative side; circles: external touch
    kCircleHitTouchInside = 2,    // line: the centre on the non-negative side; circles: internal touch
    kCircleHitApproach = 8,       // a closest approach
    kCircleHitCrossing = 12,
    kCircleHitOnPoint = 13,       // a single point lying on the circle
};

// Result codes the circle's intersections leave in the parameters.
inline constexpr int kCircleResultOverflow = 5;
inline constexpr int kCircleResultCoincident = 6;
inline constexpr int kCircleNearestFoot = 7;
inline constexpr int kCircleNearestEnd = 8;

// The constructions' own message; the others they raise, "Not possible" among them, are the
// core's (shapes/core/shapeids.h).
enum CircleStringId : UINT {
    IDS_UNABLE_TO_CALCULATE = 18002,   // "Unable to calculate.  Check possible, then repeat with ..."
};

// The path kind a filled circle becomes on a board: a track area.
inline constexpr int kCirclePathTrackArea = 2;
// Collecting points at angle steps stops short of this many steps round.
inline constexpr double kMaxCollectedSteps = 100000.0;

// Either handle (radius point or centre) answers this code; the point says which.
inline constexpr int kCircleHandleHit = 10;
// The locate switches a circle answers to: single points for a degenerate circle, else circles.
inline constexpr int kCircleLocateModePoints = 1;
inline constexpr int kCircleLocateModeCircles = 4;

// No pair of objects has more circles of one radius touching both.
inline constexpr int kMaxTouchingCentres = 8;

// The three-object search: its iteration budget, the radius beyond which it gives up, and the
// message ranges it takes off the input queue each iteration.
inline constexpr int kThreeObjectIterations = 1000;
inline constexpr double kThreeObjectRadiusLimit = 8.988465674311579e307;
inline constexpr UINT kThreeObjectKeyFirst = 256;
inline constexpr UINT kThreeObjectKeyLast = 264;
inline constexpr UINT kThreeObjectMouseFirst = 512;
inline constexpr UINT kThreeObjectMouseLast = 525;

// Circle drawing steps its outline at most this coarsely.
inline constexpr double kCircleMaxStep = 3.1415926535 / 12.0;

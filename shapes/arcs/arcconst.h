#pragma once
// Constants of the arc: its record schema, its kinds and directions, and the limits of its
// angle tests.
#include "platform/base/wintypes.h"
#include "shapes/arcs/circleconst.h"

// The arc's own record follows the common shape part.
inline constexpr WORD kArcSchema = 1;

// How an arc is closed: not at all ("Arc only"), by its chord ("Segment") or by two radii
// ("Sector").
enum ArcKind : int {
    kArcOpen = 0,
    kArcChord = 1,
    kArcPie = 2,
};
inline constexpr int kArcKindLast = kArcPie;

// Direction flags (y up), those of the embedded circle.
inline constexpr int kArcAnticlockwise = kCircleAnticlockwise;
inline constexpr int kArcClockwise = kCircleClockwise;

// The sweep windows of the axis quarter and half circles that a device arc primitive may draw:
// the sweep must lie strictly inside them.
inline constexpr double kQuarterSweepLow = 1.57079532675;
inline constexpr double kQuarterSweepHigh = 1.57079732675;
inline constexpr double kHalfSweepLow = 3.1415916535;
inline constexpr double kHalfSweepHigh = 3.1415936535;

// An arc whose centre lies past the coordinate range cannot be stored; when it strays from its
// chord by no more than this (mm, the coarsest curve tightness of the exports), it is that
// chord, and is kept as a line.
inline constexpr double kFlatArcChordTolerance = 0.1;

// The outline is stepped at no coarser than this (pi/12).
inline constexpr double kArcMaxStepAngle = 0.26179938779166667;

// Path kind of the closing shape of a chord or pie: a drawing path.
inline constexpr int kClosingPathKind = 0;

// The status a circle-circle intersection leaves when the two circles are one.
inline constexpr int kCirclesCoincide = 6;

// Kinds of the points an arc's intersections append.
enum ArcHitKind : int {
    kArcHitOverlapEnd = 3,     // an end of a stretch two arcs of one circle share
    kArcHitSame = 6,           // the two arcs are the same: both ends
    kArcHitEndPositive = 10,   // a line crosses at an end, the arc's body on its positive side
    kArcHitEndNegative = 11,   // ... on its negative side
    kArcHitCrossing = 12,      // a proper crossing
    kArcHitOnPoint = 13,       // a single point lying on the arc
};

// Points of an intersection this close to an end or node are moved onto it; the nearest one
// within the second distance too.
inline constexpr double kArcSnapExact = 0.0001;
inline constexpr double kArcSnapNear = 0.01;

// The locate modes (as the locate settings number them) under which arcs, and the paths that
// close chords and pies, take locating.
inline constexpr int kLocateModeArcs = 5;
inline constexpr int kLocateModeClosingPaths = 9;

// The handle hit code of an arc (start, end or centre).
inline constexpr int kArcHandleHit = 10;

// A wide outline needing more tool passes than this is written plain: its passes would lie far
// closer than any tool can cut.
inline constexpr double kMaxMachiningPasses = 10000.0;

// The poly-curve node types of the Bezier form are the circle's (circleconst.h).
// The control distance of a quarter circle, in radii.
inline constexpr double kBezierQuarter = 0.55228475;

// The transform parameters' option that lets arcs become poly-curves under unequal scaling.
inline constexpr int kReshapeOption = 2;

// An arc built from two points and an included angle is answered as made when its sweep lies
// within this of the angle (pi/6).
inline constexpr double kSweepMatchLimit = 0.5235987755833333;
// The segment types with which a path builds its arc segments from two points and a tangent.
inline constexpr int kArcSegmentFirst = 4;
inline constexpr int kArcSegmentSecond = 5;

#pragma once
// The contour engine's constants.

// "Contour routine failed!  Are you low on memory?"
inline constexpr unsigned kStrContourFailed = 18027;

// The turn at a corner (radians, left positive) below which two pieces continue each other.
inline constexpr double kContourStraightTurn = 1e-6;
// A square corner whose round arc would sweep less than this gets one mitre point; wider corners
// are cut off by a third line.
inline constexpr double kContourMitreSweepLimit = 3.0415926535;
// Points closer than this in both coordinates are one point.
inline constexpr double kContourPointTolerance = 1e-6;
// Crossings and cuts are found to this fraction of the drawing's size.
inline constexpr double kContourRelativeEps = 1e-9;
// Curve parameters closer than this at one point are one cut of the curve, not two.
inline constexpr double kContourCurveCutGap = 1e-6;
// Curves come in as flat spans; pieces that keep this fraction of the distance from the flattened
// source still count as lying at the distance.
inline constexpr double kContourCurveSlack = 1e-3;
// Curves' offsets are fitted to the working tolerance and flattened again, and the source is
// flattened too: a piece this many working tolerances nearer still lies at the distance.
inline constexpr double kContourCurveFitSlack = 4.0;
// Where two pieces of curves' offsets meet, a left turn below this continues the one into the
// other (the gap is bridged and the curve fitted over it) rather than getting a corner piece ...
inline constexpr double kContourCurvedStraightTurn = 0.1;
// ... and a square corner between them turning less than this is rounded: a mitre that small
// would only put a notch into the curve.
inline constexpr double kContourCurvedRoundTurn = 0.5235987755983;
// A winding number counted partly along a column line is trusted only where no element comes
// nearer to the line's point than this fraction of the coordinates' size.
inline constexpr double kColumnRayTolerance = 1e-10;

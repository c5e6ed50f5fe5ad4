#pragma once
// Constants of the Bezier curve shape: its record, its kinds and degrees, and the limits of the
// subdivision every curve algorithm runs on.
#include "platform/base/wintypes.h"

inline constexpr WORD kCurveSchema = 1;
// The only kind with Bezier geometry; other kinds come only from files and are carried along.
inline constexpr int kCurveBezier = 0;
inline constexpr int kCurveQuadratic = 2;
inline constexpr int kCurveCubic = 3;
inline constexpr int kCurveMaxPoints = 4;

// Handle hit code of HitTestHandles, and the marker of the inner control points.
inline constexpr int kCurveHandleHit = 10;
inline constexpr int kCurveInnerHandle = 4;
// Attach codes left by the nearest-point queries: on the outline, at an end point.
inline constexpr int kCurveOnOutline = 7;
inline constexpr int kCurveAtEnd = 8;

// The tangent walk past a vanishing derivative: step and number of evaluations.
inline constexpr double kTangentWalkStep = 0.01;
inline constexpr int kTangentWalkLimit = 100;
// Inner control points of two curves within this count as the same curve.
inline constexpr double kCurveSameHandleTolerance = 0.01;
// A whole turn of the control polygon within this is left as it is by the signed sweep.
inline constexpr double kCurveFullTurnWindow = 1e-6;

// Subdivision limits. Depth comes from the intersect parameters (default 100); the breadth
// budget bounds the number of pieces one top-level walk may visit, so a curve that never turns
// flat (a construction gone wrong, coordinates at the ends of the number range) still ends.
inline constexpr long kCurveWalkPieceBudget = 1L << 22;

// Intersection kinds the curve produces itself.
inline constexpr int kCurveCrossEnd = 0;
inline constexpr int kCurveCrossIdentical = 6;
inline constexpr int kCurveCrossApproach = 8;
// Block size of the record lists of a closest approach.
inline constexpr int kCurveApproachBlock = 10;

// The edit-mode join codes of a control point next to an end: a cubic's P1 (start) or P2 (end),
// a quadratic's only handle.
inline constexpr int kCurveJoinCubicEnd = 1;
inline constexpr int kCurveJoinCubicStart = 2;
inline constexpr int kCurveJoinQuadratic = 3;

// Locate mode flags of the two degrees.
inline constexpr int kLocateModeCubic = 6;
inline constexpr int kLocateModeQuadratic = 7;

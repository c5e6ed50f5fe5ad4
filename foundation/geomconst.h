#pragma once
// Geometry constants shared by the whole program. Pi is deliberately the ten-digit literal,
// not the full double value: stored drawings, snapped angles and hatch offsets were all
// produced with it, and results must match them.

inline constexpr double kPi = 3.1415926535;
inline constexpr double kHalfPi = 1.57079632675;
inline constexpr double kThreeHalfPi = 4.71238898025;
inline constexpr double kTwoPi = 6.283185307;
inline constexpr double kQuarterPi = 0.785398163375;
inline constexpr double kThreeQuarterPi = 2.356194490125;
inline constexpr double kDegreesPerRadian = 180.0 / kPi;

// Two coordinates, extents or side-of-line values closer than this are equal.
inline constexpr double kGeomTolerance = 1e-6;

// The largest finite double: the extent of unbounded shapes.
inline constexpr double kMaxCoordinate = 1.7976931348623157e308;
// The largest float: values handed to single-precision graphics are clamped to it.
inline constexpr double kMaxFloatValue = 3.4028235e38;

inline double DegreesToRadians(double degrees) { return degrees * kPi / 180.0; }
inline double RadiansToDegrees(double radians) { return radians * 180.0 / kPi; }

#pragma once
// Readers of stored drawings and fonts refuse a number that is not finite: a NaN or an infinity
// would poison every extent, frame and layout computed from it, so the file is refused as
// malformed before the value is used.
#include <cmath>
#include <initializer_list>

#include "platform/base/exceptions.h"

inline void RequireFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            AfxThrowArchiveException(CArchiveException::badIndex);
}

// The program's coordinate range (mm) either side of the origin: ten kilometres, far beyond any
// sheet or machine bed, where the drawing's arithmetic and the views' device units still hold.
// Typed points and numbers read from files stay inside it; a product or a square of two such
// numbers stays far from the end of the double range.
inline constexpr double kCoordinateRange = 1.0e7;

// False for a NaN as for a number beyond the coordinate range.
inline bool WithinCoordinateRange(double v) { return std::fabs(v) <= kCoordinateRange; }

// Coordinates, widths, sizes, factors and angles of a stored drawing: a value beyond the
// coordinate range is as damaged as one that is not finite, since the geometry built on it
// (offsets, squares, crossings) overflows to infinity, so the file is refused before its use.
inline void RequireWithinRange(std::initializer_list<double> values)
{
    for (double v : values)
        if (!WithinCoordinateRange(v))
            AfxThrowArchiveException(CArchiveException::badIndex);
}

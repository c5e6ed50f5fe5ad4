#pragma once
// The tangent rule of smooth Bezier chains: at a vertex P between the previous point A and the
// next point X, the tangent leans towards the shorter of the two chords (chord lengths weighted
// by their power 0.6), and the controls on either side lie at a third of their chord.
#include <cmath>

#include "foundation/dpoint.h"

namespace pcedit {

inline constexpr double kChordWeightPower = 0.6;
// Below this a chord has no direction of its own.
inline constexpr double kShortChord = 1e-6;

inline CDPoint UnitOf(double x, double y)
{
    const double length = std::hypot(x, y);
    return length > 0.0 ? CDPoint(x / length, y / length) : CDPoint(1.0, 0.0);
}

// The unit tangent at P. A chord too short to have a direction leaves the tangent to the other
// one, so a collapsed piece never gives a control point that is not a number.
inline CDPoint SmoothTangent(const CDPoint& a, const CDPoint& p, const CDPoint& x)
{
    const double d1 = a.Distance(p);
    const double d2 = p.Distance(x);
    if (d1 < kShortChord && d2 < kShortChord)
        return CDPoint(1.0, 0.0);
    if (d1 < kShortChord)
        return UnitOf(x.x - p.x, x.y - p.y);
    if (d2 < kShortChord)
        return UnitOf(p.x - a.x, p.y - a.y);
    if (a.Equals(x)) {
        const double theta = a.AngleTo(p);
        return CDPoint(-std::sin(theta), std::cos(theta));
    }
    const double w1 = std::pow(d1, kChordWeightPower);
    const double w2 = std::pow(d2, kChordWeightPower);
    const double u = w1 / (w2 + w1);
    const double k = (1.0 - u) / u;
    const double gx = (x.x - p.x) / k + k * (p.x - a.x);
    const double gy = (x.y - p.y) / k + k * (p.y - a.y);
    if (std::hypot(gx, gy) < kShortChord) {
        // The chords turn straight back: the tangent stands across them.
        const double theta = a.AngleTo(p);
        return CDPoint(-std::sin(theta), std::cos(theta));
    }
    return UnitOf(gx, gy);
}

inline CDPoint Along(const CDPoint& from, const CDPoint& unit, double distance)
{
    return CDPoint(from.x + unit.x * distance, from.y + unit.y * distance);
}

// The control at a third of the chord from the near end: (2 near + far) / 3.
inline CDPoint ThirdFrom(const CDPoint& nearEnd, const CDPoint& farEnd)
{
    return CDPoint((2.0 * nearEnd.x + farEnd.x) / 3.0, (2.0 * nearEnd.y + farEnd.y) / 3.0);
}

}  // namespace pcedit

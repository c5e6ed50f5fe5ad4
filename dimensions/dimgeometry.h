#pragma once
// Point arithmetic shared by the dimension's measurement and its regeneration.
#include <cmath>

#include "dimensions/dimconst.h"
#include "foundation/dpoint.h"
#include "shapes/core/shapesupport.h"

namespace dimgeometry {

// The unit vector of a direction in radians.
inline CDPoint Unit(double a) { return CDPoint(std::cos(a), std::sin(a)); }
inline CDPoint Add(const CDPoint& p, const CDPoint& q) { return CDPoint(p.x + q.x, p.y + q.y); }
inline CDPoint Sub(const CDPoint& p, const CDPoint& q) { return CDPoint(p.x - q.x, p.y - q.y); }
inline CDPoint Scale(const CDPoint& p, double f) { return CDPoint(p.x * f, p.y * f); }
// p moved by the distance along the direction a.
inline CDPoint Along(const CDPoint& p, double distance, double a)
{
    return CDPoint(p.x + distance * std::cos(a), p.y + distance * std::sin(a));
}
// The point at a distance from p on the way to q (q must differ from p); scaled along the
// difference, so that a point straight above or beside p stays exactly so.
inline CDPoint Towards(const CDPoint& p, const CDPoint& q, double distance)
{
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double f = distance / std::sqrt(dx * dx + dy * dy);
    return CDPoint(p.x + dx * f, p.y + dy * f);
}
inline CDPoint Mid(const CDPoint& a, const CDPoint& b) { return CDPoint((a.x + b.x) / 2.0, (a.y + b.y) / 2.0); }
inline double Length(const CDPoint& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The two rays of an angular dimension that bound the sector holding the position point: the
// first met turning clockwise from it (cw) and the first met turning counter-clockwise (ccw),
// each with the index of the defining point that gave it.
struct AngularRays {
    bool found = false;
    double cwAngle = 0.0;
    int cwIndex = 1;
    double ccwAngle = 0.0;
    int ccwIndex = 3;
    // The arc runs counter-clockwise from the clockwise-side ray when that ray is the first line's.
    bool FromFirstLine() const { return cwIndex == 1 || cwIndex == 2; }
    double Sweep() const
    {
        return FromFirstLine() ? AngleDifference(cwAngle, ccwAngle, 0) : AngleDifference(ccwAngle, cwAngle, 1);
    }
};

// Points 0 (vertex), 1..4 (the two lines) and 5 (position) of an angular dimension.
inline AngularRays FindAngularRays(const CDPoint* p)
{
    AngularRays rays;
    const double reference = p[0].AngleTo(p[5]);
    double largest = -1e308;
    double smallest = 1e308;
    for (int i = 1; i <= 4; ++i) {
        if (p[i].Equals(p[0]))
            continue;
        rays.found = true;
        const double a = p[0].AngleTo(p[i]);
        const double d = AngleDifference(reference, a, 0);
        if (d > largest) {
            largest = d;
            rays.cwAngle = a;
            rays.cwIndex = i;
        }
        if (d < smallest) {
            smallest = d;
            rays.ccwAngle = a;
            rays.ccwIndex = i;
        }
    }
    return rays;
}

} // namespace dimgeometry

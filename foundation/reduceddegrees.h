#pragma once
// An angle in degrees brought into [0, 360) however many turns it holds: taking one turn off at
// most would leave the angle of a shape turned by many turns beyond what the drawing's reader
// accepts.
#include <cmath>

inline double ReducedDegrees(double degrees)
{
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0)
        d += 360.0;
    // A tiny negative remainder rounds up to 360 itself.
    return d >= 360.0 ? 0.0 : d;
}

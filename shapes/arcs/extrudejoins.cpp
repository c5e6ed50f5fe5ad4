/*
 * Widens too fine a step to half the scaled tolerance along the outline, then adds it up to list
 * the angles strictly inside the sweep.
 */
#include "shapes/arcs/extrudejoins.h"

#include <cmath>

#include "foundation/drect.h"
#include "foundation/intersectparams.h"

bool ExtrudeJoinAngles(double joinRadians, double radius, const CIntersectParams* params, const CDRect& extent,
                       double sweep, std::vector<double>* out)
{
    out->clear();
    CIntersectParams scaled = params ? *params : CIntersectParams();
    scaled.ScaleToRect(extent, FALSE);
    const double tolerance = scaled.m_tolerance / 2.0;
    double step = std::fabs(joinRadians);
    if (!(step > 0.0) || !std::isfinite(step) || !(sweep > 0.0))
        return true;
    // With radius 100 and a halved tolerance of 0.5, a step of 0.001 covers only 0.1 and becomes
    // 0.005.
    if (radius > 0.0 && tolerance > 0.0 && step * radius < tolerance)
        step = tolerance / radius;
    // An infinite sweep is refused here as well, before the loop could run without end.
    if (!(sweep / step <= kMaxExtrudeJoins))
        return false;
    // Accumulated rather than multiplied, as the joins have always been placed.
    for (double v = step; v < sweep; v += step)
        out->push_back(v);
    return true;
}

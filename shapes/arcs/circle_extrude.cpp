// The circle's share of the 3D effects: the outline sampled round from its radius point, so the
// seam joining the two images lies there, with more joining lines at even angles when asked.
#include <cmath>
#include <vector>

#include "foundation/intersectparams.h"
#include "shapes/arcs/circle.h"
#include "shapes/arcs/extrudejoins.h"
#include "shapes/core/persptarget.h"
#include "shapes/core/shapedraw.h"
#include "shapes/curves/curve_extrude.h"
#include "shapes/lines/line_extrude.h"

namespace {

// Converts the target's arc angle, held in degrees, to the radians that ExtrudeJoinAngles is given
// along with kTwoPi as the full sweep.
constexpr double kDegreesToRadians = 3.1415926535 / 180.0;

// The angle e is measured from the start angle in the circle's own direction of travel, so it is
// subtracted for a clockwise circle. With start angle 0 and e a quarter turn, an anticlockwise
// circle gives the point above the centre and a clockwise one the point below it.
CDPoint OnCircle(const CCircle& c, double e)
{
    const double s = c.Direction() == kCircleClockwise ? -1.0 : 1.0;
    const double a = c.StartAngle() + s * e;
    return CDPoint(c.Centre().x + c.Radius() * std::cos(a), c.Centre().y + c.Radius() * std::sin(a));
}

std::vector<CDPoint> CircleSamples(const CCircle& c, CIntersectParams* params)
{
    // Working on a copy keeps the scaling to this circle's extent out of the caller's params; a
    // null pointer gets default settings.
    CIntersectParams scaled = params ? *params : CIntersectParams();
    scaled.ScaleToRect(c.StoredExtent(), FALSE);
    const double step = ChordStepAngle(c.Radius(), scaled.m_tolerance / 2.0);
    std::vector<CDPoint> samples;
    // The bound lies one step past the full turn, so one sample lands at or beyond it and is
    // replaced by the stored radius point. First and last samples are then identical and the
    // outline closes without rounding error. With a step of 1.0, e runs from 0 to 7, and 7 exceeds
    // 6.283, giving eight samples.
    for (double e = 0.0; e < kTwoPi + step; e += step)
        samples.push_back(e == 0.0 || e >= kTwoPi ? c.RadiusPoint() : OnCircle(c, e));
    return samples;
}

} // namespace

void CCircle::Extrude(CPerspTarget* target, CIntersectParams*, CIntersectParams* params, int layerId,
                      ShapeResult* code, CTransformParams* tparams)
{
    const int layer = layerId == kLayerAny ? m_layer : layerId;
    if (m_degenerate) {
        ExtrudePerspPoint(target, m_centre, layer, code);
        return;
    }
    std::vector<CDPoint> joins;
    if (target->GetJoinFlag()) {
        std::vector<double> angles;
        if (!ExtrudeJoinAngles(target->GetArcAngle() * kDegreesToRadians, Radius(), params, StoredExtent(),
                               kTwoPi, &angles)) {
            *code = kResultNoMemory;
            return;
        }
        // The join angles are sweeps from the radius point, like the samples, so OnCircle turns
        // both into points in the same way.
        for (double v : angles)
            joins.push_back(OnCircle(*this, v));
    }
    ExtrudeSampledOutline(*this, CircleSamples(*this, params), joins, target, params, layer, code, tparams,
                          SideFaceEdges::kNone);
}

void CCircle::Revolve(double, double b, CPerspTarget* target, CIntersectParams*, CIntersectParams* params,
                      int layerId, ShapeResult* code, CTransformParams* tparams)
{
    const int layer = layerId == kLayerAny ? m_layer : layerId;
    // A circle that has shrunk to a point is not revolved at all, yet the call still reports
    // success.
    if (m_degenerate) {
        *code = kResultDone;
        return;
    }
    RevolveSampledOutline(*this, CircleSamples(*this, params), b, target, params, layer, code, tparams);
}

// The arc's share of the 3D effects: its outline sampled at chord steps, projected or revolved,
// with joining lines at the ends and, when the effect asks, at even steps along the arc.
#include <cmath>
#include <vector>

#include "foundation/intersectparams.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/extrudejoins.h"
#include "shapes/core/persptarget.h"
#include "shapes/core/shapedraw.h"
#include "shapes/curves/curve_extrude.h"
#include "shapes/lines/line_extrude.h"

namespace {

constexpr double kDegreesToRadians = 3.1415926535 / 180.0;

std::vector<CDPoint> ArcSamples(const CArc& arc, CIntersectParams* params)
{
    CIntersectParams scaled = params ? *params : CIntersectParams();
    scaled.ScaleToRect(arc.StoredExtent(), FALSE);
    const double step = ChordStepAngle(arc.Radius(), scaled.m_tolerance / 2.0);
    std::vector<CDPoint> samples;
    CDPoint end;
    arc.GetEndPoint(&end);
    for (double g = 0.0; g < arc.Sweep() + step; g += step)
        samples.push_back(g >= arc.Sweep() ? end : arc.PointAt(g));
    return samples;
}

} // namespace

void CArc::Extrude(CPerspTarget* target, CIntersectParams* pointParams, CIntersectParams* params, int layerId,
                   ShapeResult* code, CTransformParams* tparams)
{
    // A chord or a pie is its closed outline: that outline gives the images and, when filled,
    // the faces.
    if (m_closing) {
        m_closing->Extrude(target, pointParams, params, layerId, code, tparams);
        return;
    }
    const int layer = layerId == kLayerAny ? m_layer : layerId;
    if (m_degenerate) {
        CDPoint p;
        GetStartPoint(&p);
        ExtrudePerspPoint(target, p, layer, code);
        return;
    }
    std::vector<CDPoint> joins;
    if (target->GetJoinFlag()) {
        std::vector<double> angles;
        if (!ExtrudeJoinAngles(target->GetArcAngle() * kDegreesToRadians, Radius(), params, StoredExtent(), m_sweep,
                               &angles)) {
            *code = kResultNoMemory;
            return;
        }
        for (double g : angles)
            joins.push_back(PointAt(g));
    }
    ExtrudeSampledOutline(*this, ArcSamples(*this, params), joins, target, params, layer, code, tparams);
}

void CArc::Revolve(double a, double b, CPerspTarget* target, CIntersectParams* pointParams, CIntersectParams* params,
                   int layerId, ShapeResult* code, CTransformParams* tparams)
{
    if (m_closing) {
        m_closing->Revolve(a, b, target, pointParams, params, layerId, code, tparams);
        return;
    }
    const int layer = layerId == kLayerAny ? m_layer : layerId;
    if (m_degenerate) {
        *code = kResultDone;
        return;
    }
    RevolveSampledOutline(*this, ArcSamples(*this, params), b, target, params, layer, code, tparams);
}

void CArc::CollectEndPoints(CDPointList* points, CIntersectParams* params, int* failed)
{
    // A pie's profile reaches its centre as well as its ends.
    if (m_closing) {
        m_closing->CollectEndPoints(points, params, failed);
        return;
    }
    CExtentShape::CollectEndPoints(points, params, failed);
}

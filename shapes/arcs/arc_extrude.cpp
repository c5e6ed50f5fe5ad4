// The arc's share of the 3D effects: its outline sampled at chord steps, projected or revolved,
// with joining lines at the ends and, when the effect asks, at even steps along the arc.
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/intersectparams.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/extrudejoins.h"
#include "shapes/core/persptarget.h"
#include "shapes/core/shapedraw.h"
#include "shapes/curves/curve_extrude.h"
#include "shapes/lines/line.h"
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

// The straight closing pieces of a chord or a pie.
std::vector<std::unique_ptr<CLine>> ClosingLines(const CArc& arc)
{
    CDPoint start;
    CDPoint end;
    arc.GetStartPoint(&start);
    arc.GetEndPoint(&end);
    std::vector<std::unique_ptr<CLine>> lines;
    if (arc.Kind() == kArcChord) {
        lines.push_back(std::make_unique<CLine>(end, start, &arc.GetPen(), nullptr, arc.GetLayer()));
    } else if (arc.Kind() == kArcPie) {
        CDPoint centre;
        arc.GetCentre(&centre);
        lines.push_back(std::make_unique<CLine>(end, centre, &arc.GetPen(), nullptr, arc.GetLayer()));
        lines.push_back(std::make_unique<CLine>(centre, start, &arc.GetPen(), nullptr, arc.GetLayer()));
    }
    return lines;
}

} // namespace

void CArc::Extrude(CPerspTarget* target, CIntersectParams* pointParams, CIntersectParams* params, int layerId,
                   ShapeResult* code, CTransformParams* tparams)
{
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
    for (const auto& line : ClosingLines(*this)) {
        if (*code != kResultDone)
            break;
        line->Extrude(target, pointParams, params, layer, code, tparams);
    }
}

void CArc::Revolve(double a, double b, CPerspTarget* target, CIntersectParams* pointParams, CIntersectParams* params,
                   int layerId, ShapeResult* code, CTransformParams* tparams)
{
    const int layer = layerId == kLayerAny ? m_layer : layerId;
    if (m_degenerate) {
        *code = kResultDone;
        return;
    }
    RevolveSampledOutline(*this, ArcSamples(*this, params), b, target, params, layer, code, tparams);
    for (const auto& line : ClosingLines(*this)) {
        if (*code != kResultDone)
            break;
        line->Revolve(a, b, target, pointParams, params, layer, code, tparams);
    }
}

#include "shapes/curves/polycurvecurves.h"

#include "shapes/core/shape.h"
#include "shapes/curves/polycurve.h"

CPolyCurveSegments::CPolyCurveSegments(int layer, const CShapePen* pen)
    : point(layer, kPointGeometric), line(layer)
{
    if (pen) {
        point.SetPen(*pen);
        line.SetPen(*pen);
    }
}

CPolyCurveSegments::~CPolyCurveSegments() = default;

void CPolyCurveSegments::SetBrush(const CShapeBrush& brush)
{
    point.SetBrush(brush);
    line.SetBrush(brush);
}

BOOL BezierPointsOf(const CShape*, CDPoint*, int*) { return FALSE; }

void LoadBezier(CCurve*, const CDPoint*, int) {}

CPolyCurveWalk::CPolyCurveWalk(const CPolyCurve& walked, CPolyCurveSegments& segments, BOOL phased,
                               CIntersectParams* intersect)
    : poly(walked), scratch(segments), withPhase(phased), params(intersect)
{
    if (withPhase)
        poly.BeginSegmentsWithPhase(&kind, &current, &next, &phase);
    else
        poly.BeginSegments(&kind, &current, &next);
}

CShape* CPolyCurveWalk::Next()
{
    while (kind >= 0) {
        CShape* segment = withPhase
                              ? poly.NextSegmentWithPhase(&scratch.point, &scratch.line, scratch.cubic,
                                                          scratch.quadratic, &kind, &current, &next, &last, &phase,
                                                          params)
                              : poly.NextSegment(&scratch.point, &scratch.line, scratch.cubic, scratch.quadratic,
                                                 &kind, &current, &next, &last);
        if (segment)
            return segment;
    }
    return nullptr;
}

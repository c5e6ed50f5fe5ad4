/*
 * Supplies the poly-curve's segment walk with its scratch shapes and carries Bezier points into
 * and out of curves. A walk's constructor lets the poly-curve set the starting kind and positions;
 * each step then hands the same state back, and the poly-curve answers with one of the scratch
 * shapes. Two walks must not share a set of scratch shapes while a segment of either is in use.
 */
#include "shapes/curves/polycurvecurves.h"

#include "shapes/core/shape.h"
#include "shapes/curves/polycurve.h"

CPolyCurveSegments::CPolyCurveSegments(int layer, const CShapePen* pen)
    : point(layer, kPointGeometric), line(layer), cubicCurve(kCurveBezier, kCurveCubic, layer),
      quadraticCurve(kCurveBezier, kCurveQuadratic, layer)
{
    if (pen) {
        point.SetPen(*pen);
        line.SetPen(*pen);
        cubicCurve.SetPen(*pen);
        quadraticCurve.SetPen(*pen);
    }
}

CPolyCurveSegments::~CPolyCurveSegments() = default;

void CPolyCurveSegments::SetBrush(const CShapeBrush& brush)
{
    point.SetBrush(brush);
    line.SetBrush(brush);
    cubicCurve.SetBrush(brush);
    quadraticCurve.SetBrush(brush);
}

BOOL BezierPointsOf(const CShape* shape, CDPoint points[4], int* degree)
{
    const auto* curve = dynamic_cast<const CCurve*>(shape);
    if (!curve || !curve->IsBezier())
        return FALSE;
    *degree = curve->Degree();
    // The caller's array has four cells, so LastIndex() may be at most 3.
    for (int i = 0; i <= curve->LastIndex(); ++i)
        points[i] = curve->Point(i);
    return TRUE;
}

void LoadBezier(CCurve* curve, const CDPoint* points, int degree)
{
    if (!curve)
        return;
    for (int i = 0; i <= degree; ++i)
        curve->SetPoint(i, points[i]);
    // Comes after the last point, so that the rebuild sees the whole new set and not a mix of old
    // and new points.
    curve->Recalc();
}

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
    // A step can return null while kind is not yet negative, so the loop goes on. Once kind is -1
    // or -2 each further call returns null at once, and Corrupt() tells the two apart.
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

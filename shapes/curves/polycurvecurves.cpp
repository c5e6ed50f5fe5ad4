#include "shapes/curves/polycurvecurves.h"

#include "shapes/core/shape.h"

CPolyCurveSegments::CPolyCurveSegments(int layer, const CShapePen* pen)
    : point(layer, kPointGeometric), line(layer)
{
    if (pen) {
        point.SetPen(*pen);
        line.SetPen(*pen);
    }
}

CPolyCurveSegments::~CPolyCurveSegments() = default;

BOOL BezierPointsOf(const CShape*, CDPoint*, int*) { return FALSE; }

void LoadBezier(CCurve*, const CDPoint*, int) {}

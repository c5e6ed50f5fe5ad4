/*
 * Describes the two curve kinds by runtime class, type code and a table of intersections. The
 * Bezier curve's entries pair it with another class and a function that casts the generic shapes
 * back and calls the curve's own method. The poly-curve brings its table ready made and adds a
 * factory for new poly-curves.
 */
#include "shapes/curves/curvekinds.h"

#include "shapes/core/freeline.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurve_intersect.h"
#include "shapes/lines/line.h"

namespace {

// The table hands each intersector shapes of the classes it was registered for.
int CurveWithShape(CShape& first, CShape& second, CDPointTypeListD* points, CIntersectParams* params)
{
    return static_cast<CCurve&>(first).IntersectShape(&second, points, params);
}

int CurveWithCurve(CShape& first, CShape& second, CDPointTypeListD* points, CIntersectParams* params)
{
    return static_cast<CCurve&>(first).IntersectWithCurve(&static_cast<CCurve&>(second), points, params);
}

CShape* NewPolyCurve(const CDPointTypeListD& nodes, const CShapePen& pen, const CShapeBrush& brush, int layer)
{
    return CPolyCurve::NewFromNodes(nodes, pen, brush, layer);
}

} // namespace

CKindDescriptor CurveDescriptor()
{
    const CRuntimeClass* curve = RUNTIME_CLASS(CCurve);
    // The curve must stand first in each pair, because both wrappers static_cast their first
    // argument to CCurve.
    return {curve,
            kTypeCodeCurve,
            {{curve, RUNTIME_CLASS(CSinglePoint), &CurveWithShape},
             {curve, RUNTIME_CLASS(CLine), &CurveWithShape},
             {curve, RUNTIME_CLASS(CFreeLine), &CurveWithShape},
             {curve, curve, &CurveWithCurve}}};
}

CKindDescriptor PolyCurveDescriptor()
{
    CKindDescriptor descriptor{RUNTIME_CLASS(CPolyCurve), kTypeCodePolyCurve, PolyCurveIntersections()};
    // The lines hand their node edits on as poly-curves.
    descriptor.makePolyCurve = &NewPolyCurve;
    return descriptor;
}

#include "shapes/curves/curvekinds.h"

#include "shapes/core/freeline.h"
#include "shapes/core/intersecttable.h"
#include "shapes/core/shapekinds.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurve.h"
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

} // namespace

void RegisterCurveKinds()
{
    // ---- the Bezier curve ----
    RegisterShapeKind(RUNTIME_CLASS(CCurve));
    RegisterIntersector(RUNTIME_CLASS(CCurve), RUNTIME_CLASS(CSinglePoint), &CurveWithShape);
    RegisterIntersector(RUNTIME_CLASS(CCurve), RUNTIME_CLASS(CLine), &CurveWithShape);
    RegisterIntersector(RUNTIME_CLASS(CCurve), RUNTIME_CLASS(CFreeLine), &CurveWithShape);
    RegisterIntersector(RUNTIME_CLASS(CCurve), RUNTIME_CLASS(CCurve), &CurveWithCurve);
    // ---- the poly-curve ----
    RegisterShapeKind(RUNTIME_CLASS(CPolyCurve));
}

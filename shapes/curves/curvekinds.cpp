#include "shapes/curves/curvekinds.h"

#include "shapes/core/intersecttable.h"
#include "shapes/core/shapekinds.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurve_intersect.h"

void RegisterCurveKinds()
{
    // ---- the Bezier curve ----
    // ---- the poly-curve ----
    RegisterShapeKind(RUNTIME_CLASS(CPolyCurve));
    RegisterPolyCurveIntersectors();
}

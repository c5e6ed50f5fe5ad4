#include "shapes/curves/curvekinds.h"

#include "shapes/core/intersecttable.h"
#include "shapes/core/shapekinds.h"

void RegisterCurveKinds()
{
    // ---- the Bezier curve ----
    // ---- the poly-curve ----
}

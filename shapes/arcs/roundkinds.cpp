#include "shapes/arcs/roundkinds.h"

#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/freeline.h"
#include "shapes/core/intersecttable.h"
#include "shapes/core/shapekinds.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"
#include "shapes/lines/line.h"

namespace {

// The table hands each intersector shapes of the classes it was registered for.
int CircleWithCircle(CShape& first, CShape& second, CDPointTypeListD* points, CIntersectParams* params)
{
    return static_cast<CCircle&>(first).IntersectCircle(&static_cast<CCircle&>(second), points, params);
}

int CircleWithLine(CShape& first, CShape& second, CDPointTypeListD* points, CIntersectParams* params)
{
    return static_cast<CCircle&>(first).IntersectLine(&static_cast<CLine&>(second), points, params);
}

int CircleWithFreeLine(CShape& first, CShape& second, CDPointTypeListD* points, CIntersectParams* params)
{
    return static_cast<CCircle&>(first).IntersectFreeLine(&static_cast<CFreeLine&>(second), points, params);
}

int CircleWithPoint(CShape& first, CShape& second, CDPointTypeListD* points, CIntersectParams* params)
{
    return static_cast<CCircle&>(first).IntersectPoint(&static_cast<CSinglePoint&>(second), points, params);
}

// A curve meets a circle or an arc through the chords of its flat pieces.
int CurveWithRound(CShape& first, CShape& second, CDPointTypeListD* points, CIntersectParams* params)
{
    return static_cast<CCurve&>(first).IntersectShape(&second, points, params);
}

} // namespace

void RegisterRoundKinds()
{
    RegisterShapeKind(RUNTIME_CLASS(CCircle));
    RegisterIntersector(RUNTIME_CLASS(CCircle), RUNTIME_CLASS(CCircle), &CircleWithCircle);
    RegisterIntersector(RUNTIME_CLASS(CCircle), RUNTIME_CLASS(CLine), &CircleWithLine);
    RegisterIntersector(RUNTIME_CLASS(CCircle), RUNTIME_CLASS(CFreeLine), &CircleWithFreeLine);
    RegisterIntersector(RUNTIME_CLASS(CCircle), RUNTIME_CLASS(CSinglePoint), &CircleWithPoint);

    // The arc: its pairs with every elementary kind.
    RegisterShapeKind(RUNTIME_CLASS(CArc));
    RegisterIntersector(RUNTIME_CLASS(CArc), RUNTIME_CLASS(CSinglePoint), &CArc::WithPoint);
    RegisterIntersector(RUNTIME_CLASS(CArc), RUNTIME_CLASS(CLine), &CArc::WithLine);
    RegisterIntersector(RUNTIME_CLASS(CArc), RUNTIME_CLASS(CFreeLine), &CArc::WithFreeLine);
    RegisterIntersector(RUNTIME_CLASS(CArc), RUNTIME_CLASS(CCircle), &CArc::WithCircle);
    RegisterIntersector(RUNTIME_CLASS(CArc), RUNTIME_CLASS(CArc), &CArc::WithArc);

    // The Bezier curve against both round kinds.
    RegisterIntersector(RUNTIME_CLASS(CCurve), RUNTIME_CLASS(CCircle), &CurveWithRound);
    RegisterIntersector(RUNTIME_CLASS(CCurve), RUNTIME_CLASS(CArc), &CurveWithRound);
}

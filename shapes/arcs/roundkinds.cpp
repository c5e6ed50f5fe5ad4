#include "shapes/arcs/roundkinds.h"

#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/freeline.h"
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

CKindDescriptor CircleDescriptor()
{
    const CRuntimeClass* circle = RUNTIME_CLASS(CCircle);
    return {circle,
            kTypeCodeCircle,
            {{circle, circle, &CircleWithCircle},
             {circle, RUNTIME_CLASS(CLine), &CircleWithLine},
             {circle, RUNTIME_CLASS(CFreeLine), &CircleWithFreeLine},
             {circle, RUNTIME_CLASS(CSinglePoint), &CircleWithPoint},
             // The Bezier curve meets it through the chords of its flat pieces.
             {RUNTIME_CLASS(CCurve), circle, &CurveWithRound}}};
}

CKindDescriptor ArcDescriptor()
{
    // Its pairs with every elementary kind.
    const CRuntimeClass* arc = RUNTIME_CLASS(CArc);
    return {arc,
            kTypeCodeArc,
            {{arc, RUNTIME_CLASS(CSinglePoint), &CArc::WithPoint},
             {arc, RUNTIME_CLASS(CLine), &CArc::WithLine},
             {arc, RUNTIME_CLASS(CFreeLine), &CArc::WithFreeLine},
             {arc, RUNTIME_CLASS(CCircle), &CArc::WithCircle},
             {arc, arc, &CArc::WithArc},
             {RUNTIME_CLASS(CCurve), arc, &CurveWithRound}}};
}

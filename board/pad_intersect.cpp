// A pad meets other shapes at its centre only: tracks are drawn to the centre, and a crossing
// with the copper's edge would cut a track short of its pad.
#include "board/pad.h"
#include "foundation/dpointtypelist.h"
#include "foundation/intersect.h"
#include "foundation/intersectparams.h"
#include "shapes/core/intersectremap.h"
#include "shapes/core/singlepoint.h"

int CPad::IntersectAtCentre(CShape* other, CDPointTypeListD* points, CIntersectParams* params)
{
    int n = 0;
    CSinglePoint centre;
    if (other && points && ToSinglePoint(&centre))
        n = other->IntersectWithShape(&centre, points, params);
    // The hit code described the stand-in point, which the caller never sees.
    if (params)
        params->m_result = 0;
    return n;
}

int CPad::IntersectRecords(CShape* other, CIntersectListD* out, CShapeList*, CIntersectParams* params, int swap)
{
    CDPointTypeListD points(16);
    const int n = IntersectAtCentre(other, &points, params);
    // The records name the pad, not the point that stood in for it and ends with this call.
    AppendPointRecords(points, this, other, out, swap != 0);
    points.DeleteAll();
    return n;
}

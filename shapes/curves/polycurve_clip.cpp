// Clipping a poly-curve by another shape's outline: its segments are clipped one by one and
// their kept pieces make one path; the poly-curve stays the source of the area and its fill.
#include <memory>

#include "shapes/core/clipalong.h"
#include "shapes/core/intersecttable.h"
#include "shapes/curves/polycurve.h"

int CPolyCurve::ClipPieces(CShape* clip, int flags, CShapeList* pieces, CIntersectParams* params,
                           CTransformParams* tparams)
{
    std::unique_ptr<CShape> path(PathOfSegments(kPolyCurvePathDrawing));
    CShapeList* segments = path ? CompoundMembersOf(*path) : nullptr;
    if (!segments)
        return 0;
    return ClipSegments(*this, *segments, clip, flags, pieces, params, tparams);
}

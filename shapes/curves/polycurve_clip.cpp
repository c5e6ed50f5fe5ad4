// Clipping a poly-curve by another shape's outline: its segments are clipped one by one and
// their kept pieces make one path; the poly-curve stays the source of the area and its fill.
#include <memory>

#include "shapes/core/clipalong.h"
#include "shapes/core/compoundkinds.h"
#include "shapes/curves/polycurve.h"

int CPolyCurve::ClipPieces(CShape* clip, int flags, CShapeList* pieces, CIntersectParams* params,
                           CTransformParams* tparams)
{
    std::unique_ptr<CShape> path(PathOfSegments(kPolyCurvePathDrawing));
    CCompoundKinds* kinds = InstalledCompoundKinds();
    CShapeList* segments = path && kinds ? kinds->PathSegments(path.get()) : nullptr;
    if (!segments)
        return 0;
    return ClipSegments(*this, *segments, clip, flags, pieces, params, tparams);
}

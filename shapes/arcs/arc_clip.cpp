// Clipping an arc by another shape's outline: the pieces between its crossings that lie on the
// kept side, measured by the angle travelled from the start.
#include <new>

#include "shapes/arcs/arc.h"
#include "shapes/core/clipalong.h"
#include "shapes/core/singlepoint.h"

int CArc::ClipPieces(CShape* clip, int flags, CShapeList* pieces, CIntersectParams* params,
                     CTransformParams* tparams)
{
    if (!ClipMayCross(*this, clip, flags, tparams))
        return 0;
    if (m_closing)
        return m_closing->ClipPieces(clip, flags, pieces, params, tparams);
    if (m_degenerate) {
        CSinglePoint point;
        return ToSinglePoint(&point) ? point.ClipPieces(clip, flags, pieces, params, tparams) : 0;
    }
    const CShapeBrush none;
    ClipWalk walk;
    walk.parameterOf = [this](const CDPoint& p) { return ParameterOf(p); };
    walk.testPoint = [this](const ClipCut& a, const ClipCut& b) {
        CDPoint mid;
        MidPointBetween(a.point, b.point, &mid);
        return mid;
    };
    walk.makePiece = [this, &none](const ClipCut& a, const ClipCut& b) -> CShape* {
        return new (std::nothrow) CArc(Centre(), a.point, b.point, Direction(), &m_pen, &none, kArcOpen, m_layer);
    };
    walk.first = {0.0, Start()};
    walk.last = {m_sweep, m_end};
    return ClipAlong(*this, clip, flags, pieces, params, tparams, walk);
}

// Clipping a line by another shape's outline: the pieces between its crossings that lie on the
// kept side, measured by distance from the start.
#include <new>

#include "shapes/core/clipalong.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"

int CLine::ClipPieces(CShape* clip, int flags, CShapeList* pieces, CIntersectParams* params,
                      CTransformParams* tparams)
{
    if (m_degenerate) {
        CSinglePoint point;
        return TempPoint(point) ? point.ClipPieces(clip, flags, pieces, params, tparams) : 0;
    }
    const CDPoint start = m_start, end = m_end;
    const CShapePen pen = m_pen;
    const int layer = m_layer;
    ClipWalk walk;
    walk.parameterOf = [start](const CDPoint& p) { return start.Distance(p); };
    walk.testPoint = [](const ClipCut& a, const ClipCut& b) {
        return CDPoint((a.point.x + b.point.x) / 2.0, (a.point.y + b.point.y) / 2.0);
    };
    walk.makePiece = [&pen, layer](const ClipCut& a, const ClipCut& b) -> CShape* {
        return new (std::nothrow) CLine(a.point, b.point, &pen, nullptr, layer);
    };
    walk.first = {0.0, start};
    walk.last = {start.Distance(end), end};
    return ClipAlong(*this, clip, flags, pieces, params, tparams, walk);
}

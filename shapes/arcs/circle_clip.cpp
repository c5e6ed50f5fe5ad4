// Clipping a circle by another shape's outline. The walk runs from the radius point round to it
// again; the pieces either side of the radius point become one arc when both are kept, and a
// circle that only touches the outline stays whole when its centre is kept.
#include <new>

#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/clipalong.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/singlepoint.h"

int CCircle::ClipPieces(CShape* clip, int flags, CShapeList* pieces, CIntersectParams* params,
                        CTransformParams* tparams)
{
    // Both extents must meet whatever is kept.
    if (!ClipMayCross(*this, clip, flags & ~kClipKeepOutside, tparams))
        return 0;
    if (m_degenerate) {
        CSinglePoint point;
        return ToSinglePoint(&point) ? point.ClipPieces(clip, flags, pieces, params, tparams) : 0;
    }
    const double startAngle = m_centre.AngleTo(m_radiusPoint);
    ClipWalk walk;
    walk.parameterOf = [this, startAngle](const CDPoint& p) {
        return AngleDifference(startAngle, m_centre.AngleTo(p), m_direction);
    };
    const double turn = m_direction == kCircleAnticlockwise ? 1.0 : -1.0;
    walk.testPoint = [this, startAngle, turn](const ClipCut& a, const ClipCut& b) {
        const double to = b.at > a.at ? b.at : b.at + kTwoPi;
        return PointAtAngle(startAngle + turn * (a.at + to) / 2.0);
    };
    const CShapeBrush none;
    walk.makePiece = [this, &none](const ClipCut& a, const ClipCut& b) -> CShape* {
        return new (std::nothrow) CArc(m_centre, a.point, b.point, m_direction, &m_pen, &none, kArcOpen, m_layer);
    };
    walk.first = {0.0, m_radiusPoint};
    walk.last = {kTwoPi, m_radiusPoint};

    const BOOL keepOutside = (flags & kClipKeepOutside) ? TRUE : FALSE;
    const std::vector<ClipCut> cuts = OrderedClipCuts(*this, clip, params, walk.parameterOf);
    auto whole = [&]() -> int {
        if (!ClipKeeps(clip, m_centre, flags, params))
            return 0;
        CShape* copy = CopyTransformed(tparams);
        if (!copy)
            return 0;
        pieces->AddShape(copy);
        return 1;
    };
    if (cuts.empty())
        return ClipWhole(clip, keepOutside, pieces, params, tparams, FALSE);
    if (cuts.size() == 1)
        return whole();

    std::vector<std::unique_ptr<CShape>> kept = KeptClipPieces(cuts, walk, clip, flags, params);
    if (kept.size() >= 2) {
        CDPoint firstStart, firstEnd, lastStart, lastEnd;
        CShape* first = kept.front().get();
        CShape* last = kept.back().get();
        if (first->GetStartPoint(&firstStart) && first->GetEndPoint(&firstEnd) && last->GetStartPoint(&lastStart)
            && last->GetEndPoint(&lastEnd) && lastEnd.Equals(firstStart) && !lastStart.Equals(firstEnd)) {
            // The kept stretch through the radius point is one arc.
            if (CShape* joined = walk.makePiece({0.0, lastStart}, {0.0, firstEnd})) {
                kept.front().reset(joined);
                kept.pop_back();
            }
        }
    }
    if (kept.size() == 1) {
        CDPoint s, e;
        if (kept.front()->GetStartPoint(&s) && kept.front()->GetEndPoint(&e) && s.Equals(e))
            return whole();
    }
    return FinishClip(*this, std::move(kept), clip, flags, pieces, tparams);
}

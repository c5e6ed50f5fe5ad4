// Clipping a Bezier curve by another shape's outline: the sub-curves between its crossings that
// lie on the kept side, ordered by the curve's parameter.
#include <cfloat>
#include <memory>

#include "foundation/intersectparams.h"
#include "shapes/core/clipalong.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"

// Gives ClipAlong three callbacks that tie its cuts to this curve: a point becomes a parameter,
// two cuts become a test point, and two cuts become a new piece. When no crossing is possible the
// result is 0, and a degenerate or non-Bezier curve is clipped as a single point if it converts to
// one.
int CCurve::ClipPieces(CShape* clip, int flags, CShapeList* pieces, CIntersectParams* params,
                       CTransformParams* tparams)
{
    if (!ClipMayCross(*this, clip, flags, tparams))
        return 0;
    if (m_degenerate || !IsBezier()) {
        CSinglePoint point;
        return ToSinglePoint(&point) ? point.ClipPieces(clip, flags, pieces, params, tparams) : 0;
    }
    CIntersectParams local;
    if (params)
        local = *params;
    // The scaling touches only the copy, which the lookups below share; ClipAlong still gets the
    // caller's params.
    local.ScaleToRect(m_storedExtent, FALSE);
    ClipWalk walk;
    walk.parameterOf = [this, &local](const CDPoint& p) {
        double t = 0.0, best = DBL_MAX;
        CDPoint foot;
        NearestOnChordsWithParameter(p, &foot, &best, &t, &local);
        return t;
    };
    // Halving the parameters keeps the test point on the curve's chords: cuts at 0.2 and 0.6 are
    // tested at 0.4.
    walk.testPoint = [this, &local](const ClipCut& a, const ClipCut& b) {
        CDPoint mid;
        PointAtParameterOnChords((a.at + b.at) / 2.0, &mid, &local);
        return mid;
    };
    walk.makePiece = [this](const ClipCut& a, const ClipCut& b) -> CShape* {
        CCurve* piece = NewPiece(a.at, b.at, a.point, b.point, TRUE);
        if (piece)
            piece->SetBrush(CShapeBrush());
        return piece;
    };
    walk.first = {0.0, First()};
    walk.last = {1.0, Last()};
    return ClipAlong(*this, clip, flags, pieces, params, tparams, walk);
}

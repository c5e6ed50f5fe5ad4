// The circle's transforms: those that keep a circle round map its centre and radius point; the
// others go through the Bezier form of the circle, which the poly-curve kind provides.
#include <cmath>
#include <memory>
#include <new>

#include "foundation/dpointtypelist.h"
#include "foundation/dsize.h"
#include "foundation/geomconst.h"
#include "foundation/kvxform.h"
#include "shapes/arcs/circle.h"
#include "shapes/arcs/roundtransform.h"
#include "shapes/core/freeline.h"
#include "shapes/core/pointmappers.h"
#include "shapes/core/singlepoint.h"
#include "shapes/core/transformparams.h"
#include "shapes/curves/polycurve.h"

namespace {

// The control-point factor of a quarter turn as a cubic.
constexpr double kKappa = 0.55228475;
// The reshape option of the transform parameters: circles under unequal factors may become
// curves (on after a reset); off, they are only moved.
constexpr int kReshapeOption = 2;

void SetCode(ShapeResult* code, ShapeResult value)
{
    if (code)
        *code = value;
}

} // namespace

// ---- the Bezier form ------------------------------------------------------------------------------

void CCircle::ToPolyCurveNodes(CDPointTypeListD* nodes) const
{
    if (!nodes)
        return;
    // A degenerate circle has no outline to divide, so its form is a single move-to node.
    if (m_degenerate) {
        nodes->AddPoint(m_radiusPoint, kNodeMoveTo);
        return;
    }
    // Four cubic quarters follow the circle's direction from the radius point. Together they give
    // 13 nodes: four times a start node and two controls, then the closing end. m_startAngle must
    // agree with m_radiusPoint, or the first and last pieces would not be quarters.
    const int s = Sign();
    const double quarters[3] = {kHalfPi, kPi, kThreeHalfPi};
    CDPoint p = m_radiusPoint;
    for (int i = 0; i < 4; ++i) {
        // The last quarter ends on the stored radius point instead of a computed angle, so the
        // curve closes without rounding error.
        const CDPoint q = i < 3 ? PointAtAngle(m_startAngle + s * quarters[i]) : m_radiusPoint;
        nodes->AddPoint(p, i == 0 ? kNodeMoveTo : kNodeCubicEnd);
        // The control formulas describe an anticlockwise quarter starting at v. A clockwise piece
        // is therefore worked out from its far end q and its two controls are added in swapped
        // order. For a unit circle at the origin and p = (1,0), a is about (1, 0.552) and b about
        // (0.552, 1), leading to (0,1).
        const CDPoint& v = s > 0 ? p : q;
        const double l = v.x - m_centre.x, m = v.y - m_centre.y;
        const CDPoint a(m_centre.x + l - kKappa * m, m_centre.y + m + kKappa * l);
        const CDPoint b(m_centre.x + kKappa * l - m, m_centre.y + l + kKappa * m);
        nodes->AddPoint(s > 0 ? a : b, kNodeCubicControl);
        nodes->AddPoint(s > 0 ? b : a, kNodeCubicControl);
        p = q;
    }
    nodes->AddPoint(m_radiusPoint, kNodeCubicEnd);
}

// Returns a new curve that the caller owns, or null if none could be made. Without params, a local
// set is applied in their place.
CShape* CCircle::ToPolyCurve(CTransformParams* params) const
{
    CDPointTypeListD nodes(16);
    ToPolyCurveNodes(&nodes);
    std::unique_ptr<CShape> curve(CPolyCurve::NewFromNodes(nodes, m_pen, m_brush, m_layer));
    nodes.DeleteAll();
    if (curve) {
        CTransformParams identity(FALSE);
        curve->ApplyTransformParams(params ? params : &identity);
    }
    return curve.release();
}

// ---- transforms that keep the circle round ------------------------------------------------------

template <typename Map, typename Finish>
CShape* CCircle::MapCopy(Map map, ShapeResult* code, Finish finish)
{
    // The failure code is set first, so a map that refuses a point can simply return. The map must
    // scale all directions alike, because just the centre and one point of the circle are mapped
    // and the new radius follows from their distance.
    SetCode(code, kResultCannotApply);
    std::unique_ptr<CCircle> copy(CreateAttributeCopy(TRUE));
    if (!copy) {
        SetCode(code, kResultNoMemory);
        return nullptr;
    }
    CDPoint centre, radiusPoint;
    // Both points are mapped from this circle before the copy is altered, and this circle itself
    // is not changed.
    if (!map(m_centre, &centre) || !map(m_radiusPoint, &radiusPoint))
        return nullptr;
    // Done has to be set before finish runs, since finish may replace it; any other code then
    // makes the copy be dropped.
    SetCode(code, kResultDone);
    copy->SetCentre(centre);
    copy->SetEndPoint(radiusPoint);
    finish(copy.get());
    if (code && *code != kResultDone)
        return nullptr;
    return copy.release();
}

// An axis for which MirrorPoint fails gives null with kResultCannotApply, by way of MapCopy.
CShape* CCircle::Mirror(CShape* axis, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                        CTransformParams* params)
{
    DEGENERATE_AS_POINT(Mirror(axis, tolerances, layerId, code, params))
    return MapCopy([&](const CDPoint& p, CDPoint* out) { return MirrorPoint(p, axis, out); }, code,
                   [&](CShape* copy) { FinishMirror(copy, axis, layerId, code, params, FALSE); });
}

CShape* CCircle::MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                          CTransformParams* params)
{
    DEGENERATE_AS_POINT(MoveCopy(offset, tolerances, layerId, code, params))
    return MapCopy([&](const CDPoint& p, CDPoint* out) { return OffsetPoint(p, offset, out); }, code,
                   [&](CShape* copy) { FinishMoveCopy(copy, offset, layerId, code, params, FALSE); });
}

// The radius point turns along with the centre, so even a rotation about the circle's own centre,
// which leaves the outline in place, moves the point where the circle starts.
CShape* CCircle::Rotate(const CDPoint& centre, double degrees, CIntersectParams* tolerances, int layerId,
                        ShapeResult* code, CTransformParams* params)
{
    DEGENERATE_AS_POINT(Rotate(centre, degrees, tolerances, layerId, code, params))
    return MapCopy([&](const CDPoint& p, CDPoint* out) { return RotatePoint(p, centre, degrees, out); }, code,
                   [&](CShape* copy) { FinishRotate(copy, centre, degrees, layerId, code, params, FALSE); });
}

CShape* CCircle::MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId,
                                 ShapeResult* code, CTransformParams* params)
{
    DEGENERATE_AS_POINT(MatrixTransform(matrix, tolerances, layerId, code, params))
    if (!matrix) {
        SetCode(code, kResultCannotApply);
        return nullptr;
    }
    // A uniform matrix keeps the circle round, so two mapped points are enough. Under any other
    // matrix they could not describe the resulting shape, and the Bezier form is transformed
    // instead.
    if (matrix->IsUniformScale())
        return MapCopy([&](const CDPoint& p, CDPoint* out) { return TransformPoint(p, *matrix, out); }, code,
                       [&](CShape* copy) { FinishMatrixTransform(copy, matrix, layerId, code, params, FALSE); });
    return ThroughBezierForm(params, layerId, code, [&](CShape& curve) {
        return curve.MatrixTransform(matrix, tolerances, layerId, code, params);
    });
}

// The order of the cases matters: zero factors are refused first, then opposite factors are split
// into sizing and mirroring, equal ones keep the circle, and the rest either reshape or just move
// it.
CShape* CCircle::AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar* request,
                           CIntersectParams* tolerances, int layerId, ShapeResult* code, CTransformParams* params)
{
    DEGENERATE_AS_POINT(AlterSize(centre, fx, fy, request, tolerances, layerId, code, params))
    if (fx == 0.0 && fy == 0.0) {
        // Both factors zero (of either sign) would ask for the same scaling again for ever; a
        // circle cannot shrink to nothing.
        SetCode(code, kResultCannotApply);
        return nullptr;
    }
    if (fx == -fy) {
        // The axis runs through the scaling centre, upright when x is the negative factor and
        // level otherwise. Factors -2 and 2 about the origin take (1,0) to (2,0) by sizing and
        // then to (-2,0) by mirroring.
        CFreeLine axis(centre, fx < 0.0 ? kHalfPi : 0.0, m_layer);
        // Given opposite factors, a 1 in either place means 1 and -1, so mirroring alone does the
        // work.
        if (fx == 1.0 || fy == 1.0)
            return Mirror(&axis, tolerances, layerId, code, params);
        // The absolute factors are equal and not zero, so this call takes the equal-factor path
        // and does not come back here. The sized circle is an intermediate that is freed after its
        // mirrored copy is made.
        std::unique_ptr<CShape> sized(AlterSize(centre, std::fabs(fx), std::fabs(fy), request, tolerances, layerId,
                                                code, params));
        if (!sized)
            return nullptr;
        return sized->Mirror(&axis, tolerances, layerId, code, params);
    }
    // Equal negative factors belong here too: -1 and -1 about the origin take a radius point (3,0)
    // to (-3,0), and the circle stays round.
    if (fx == fy)
        return MapCopy([&](const CDPoint& p, CDPoint* out) { return ScalePoint(p, centre, fx, fy, out); }, code,
                       [&](CShape* copy) { FinishAlterSize(copy, centre, fx, fy, request, layerId, code, params, FALSE); });
    // Missing params count as the reshape option being on.
    if (!params || params->m_options[kReshapeOption])
        return ThroughBezierForm(params, layerId, code, [&](CShape& curve) {
            return curve.AlterSize(centre, fx, fy, request, tolerances, layerId, code, params);
        });
    // With reshaping off, the scaled centre just supplies an offset and the radius is kept. Centre
    // (4,2) scaled by 2 and 3 about the origin becomes (8,6), a move by (4,4). The size request is
    // not used on this path.
    CDPoint scaled;
    if (!ScalePoint(m_centre, centre, fx, fy, &scaled)) {
        SetCode(code, kResultCannotApply);
        return nullptr;
    }
    return MoveCopy(CDSize(scaled.x - m_centre.x, scaled.y - m_centre.y), tolerances, layerId, code, params);
}

// ---- transforms through the Bezier form ----------------------------------------------------------

bool CCircle::MakeBezierForm(CTransformParams* params, std::unique_ptr<CShape>* form) const
{
    return RoundBezierForm(*this, params, form);
}

// The curve under the transforms. A Bezier curve stays one under any map of its control points
// that is affine, and distort and mould are taken as maps of the control points too: each
// transform maps the points into a new curve and leaves this one alone.
#include <memory>
#include <new>

#include "foundation/kvxform.h"
#include "shapes/core/pointmappers.h"
#include "shapes/core/singlepoint.h"
#include "shapes/core/transformparams.h"
#include "shapes/curves/curve.h"

namespace {

// Lets callers pass a null code when they do not want the reason for a failure.
void SetCode(ShapeResult* code, ShapeResult value)
{
    if (code)
        *code = value;
}

} // namespace

// A collapsed curve transforms as the point it stands for.
#define CURVE_DEGENERATE_AS_POINT(call)                                                            \
    if (m_degenerate) {                                                                            \
        CSinglePoint temp;                                                                         \
        ToSinglePoint(&temp);                                                                      \
        return temp.call;                                                                          \
    }

// Shared path of the transforms below: copy the curve, map its control points into the copy, then
// let finish complete it. The caller owns the result; null means no memory, a point that could not
// be mapped, or a failure that finish reported through code.
template <typename Map, typename Finish>
CShape* CCurve::TransformedCopy(Map map, ShapeResult* code, Finish finish) const
{
    // The smart pointer frees the half-mapped copy on the early returns.
    std::unique_ptr<CCurve> copy(static_cast<CCurve*>(CreateCopy(FALSE)));
    if (!copy) {
        SetCode(code, kResultNoMemory);
        return nullptr;
    }
    // LastIndex is included, so a cubic maps points 0 to 3. The first point that fails ends the
    // transform, and no partly mapped curve gets out.
    for (int i = 0; i <= LastIndex(); ++i)
        if (!map(m_points[i], &copy->m_points[i])) {
            SetCode(code, kResultCannotApply);
            return nullptr;
        }
    // Set before finish runs, because finish holds the same code pointer and may replace the
    // value; setting it afterwards would wipe out a failure.
    SetCode(code, kResultDone);
    finish(copy.get());
    // A failure in finish is seen through code alone, so with a null code the copy is returned
    // whatever finish met.
    if (code && *code != kResultDone)
        return nullptr;
    return copy.release();
}

// The pattern the other transforms follow: a collapsed curve returns early through a temporary
// CSinglePoint, and otherwise one lambda maps a point and the other finishes the copy. tolerances
// matters to the point case alone. Capturing by reference works because both lambdas run before
// this method returns.
CShape* CCurve::Mirror(CShape* axis, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                       CTransformParams* params)
{
    CURVE_DEGENERATE_AS_POINT(Mirror(axis, tolerances, layerId, code, params))
    return TransformedCopy([&](const CDPoint& p, CDPoint* out) { return MirrorPoint(p, axis, out); }, code,
                           [&](CCurve* copy) { FinishMirror(copy, axis, layerId, code, params, FALSE); });
}

CShape* CCurve::MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                         CTransformParams* params)
{
    CURVE_DEGENERATE_AS_POINT(MoveCopy(offset, tolerances, layerId, code, params))
    return TransformedCopy([&](const CDPoint& p, CDPoint* out) { return OffsetPoint(p, offset, out); }, code,
                           [&](CCurve* copy) { FinishMoveCopy(copy, offset, layerId, code, params, FALSE); });
}

// The angle goes to RotatePoint and FinishRotate in degrees as received, unlike the radians of the
// tangent methods.
CShape* CCurve::Rotate(const CDPoint& centre, double degrees, CIntersectParams* tolerances, int layerId,
                       ShapeResult* code, CTransformParams* params)
{
    CURVE_DEGENERATE_AS_POINT(Rotate(centre, degrees, tolerances, layerId, code, params))
    return TransformedCopy([&](const CDPoint& p, CDPoint* out) { return RotatePoint(p, centre, degrees, out); }, code,
                           [&](CCurve* copy) { FinishRotate(copy, centre, degrees, layerId, code, params, FALSE); });
}

CShape* CCurve::Shear(CShape* axis, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                      CTransformParams* params)
{
    CURVE_DEGENERATE_AS_POINT(Shear(axis, degrees, tolerances, layerId, code, params))
    return TransformedCopy([&](const CDPoint& p, CDPoint* out) { return ShearPoint(p, axis, degrees, out); }, code,
                           [&](CCurve* copy) { FinishShear(copy, axis, degrees, layerId, code, params, FALSE); });
}

// request has no part in mapping the points; it is passed to FinishAlterSize, which must get the
// same centre and factors as ScalePoint.
CShape* CCurve::AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar* request, CIntersectParams* tolerances,
                          int layerId, ShapeResult* code, CTransformParams* params)
{
    CURVE_DEGENERATE_AS_POINT(AlterSize(centre, fx, fy, request, tolerances, layerId, code, params))
    return TransformedCopy(
        [&](const CDPoint& p, CDPoint* out) { return ScalePoint(p, centre, fx, fy, out); }, code,
        [&](CCurve* copy) { FinishAlterSize(copy, centre, fx, fy, request, layerId, code, params, FALSE); });
}

CShape* CCurve::Stretch(CShape* axis, double factor, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                        CTransformParams* params)
{
    CURVE_DEGENERATE_AS_POINT(Stretch(axis, factor, tolerances, layerId, code, params))
    return TransformedCopy([&](const CDPoint& p, CDPoint* out) { return StretchPoint(p, axis, factor, out); }, code,
                           [&](CCurve* copy) { FinishStretch(copy, axis, factor, layerId, code, params, FALSE); });
}

CShape* CCurve::MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                                CTransformParams* params)
{
    // A collapsed curve leaves here, so the null check below applies to real curves.
    CURVE_DEGENERATE_AS_POINT(MatrixTransform(matrix, tolerances, layerId, code, params))
    if (!matrix) {
        SetCode(code, kResultCannotApply);
        return nullptr;
    }
    // The map takes the matrix by reference, which is why null has to be refused before this
    // point.
    return TransformedCopy([&](const CDPoint& p, CDPoint* out) { return TransformPoint(p, *matrix, out); }, code,
                           [&](CCurve* copy) { FinishMatrixTransform(copy, matrix, layerId, code, params, FALSE); });
}

CShape* CCurve::Distort(const CDRect* source, const CDPoint* corners, CIntersectParams* params, int layerId,
                        ShapeResult* code, CTransformParams* tparams)
{
    // Handled before the argument checks, so for a collapsed curve the point's own Distort decides
    // what to do with source and corners.
    CURVE_DEGENERATE_AS_POINT(Distort(source, corners, params, layerId, code, tparams))
    if (!source || !corners) {
        // Both are needed for the first point already, so the refusal comes before a copy is made.
        SetCode(code, kResultCannotApply);
        return nullptr;
    }
    return TransformedCopy(
        [&](const CDPoint& p, CDPoint* out) { return DistortPoint(p, *source, corners, out); }, code,
        [&](CCurve* copy) { FinishDistort(copy, source, corners, layerId, code, tparams, FALSE); });
}

// A mould that MouldPoint cannot apply to some control point shows up as kResultCannotApply from
// TransformedCopy; mould itself is not checked here.
CShape* CCurve::Mould(const CDRect* source, CShape* mould, CIntersectParams* params, int layerId, ShapeResult* code,
                      CTransformParams* tparams)
{
    CURVE_DEGENERATE_AS_POINT(Mould(source, mould, params, layerId, code, tparams))
    // Without a source rectangle the curve moulds from its own extent.
    const CDRect from = source ? *source : m_storedExtent;
    return TransformedCopy([&](const CDPoint& p, CDPoint* out) { return MouldPoint(p, from, mould, out); }, code,
                           [&](CCurve* copy) { FinishMould(copy, &from, mould, layerId, code, tparams, FALSE); });
}

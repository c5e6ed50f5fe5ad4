// The arc under the transforms: those that keep circles circular map its three points; the
// others go through its poly-curve of Bezier quarters.
#include <cmath>
#include <memory>
#include <new>

#include "foundation/geomconst.h"
#include "foundation/kvxform.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/roundtransform.h"
#include "shapes/core/freeline.h"
#include "shapes/core/pointmappers.h"
#include "shapes/core/singlepoint.h"
#include "shapes/core/transformparams.h"

namespace {

// Produces transformed copies of an arc and leaves the arc itself as it was. MappedCopy does the
// shared work for mirroring, moving, rotating and equal scaling: it copies the arc, maps its
// centre, start and end, and runs a finishing step particular to the transform. AlterSize sorts
// its factors first and may pass the work to Mirror, MoveCopy or the poly-curve. The outcome is
// reported through code, which may be null, and a returned shape belongs to the caller.
void SetCode(ShapeResult* code, ShapeResult value)
{
    if (code)
        *code = value;
}

} // namespace

// The map gives FALSE for a point it cannot place, which abandons the copy. The finishing step may
// still turn the result down by changing code.
template <typename Map, typename Finish>
CShape* CArc::MappedCopy(Map map, BOOL flipDirection, ShapeResult* code, Finish finish)
{
    // Set ahead of the work so that a failed mapping can simply return with the right code.
    SetCode(code, kResultCannotApply);
    std::unique_ptr<CArc> copy(static_cast<CArc*>(CreateCopy(TRUE)));
    if (!copy) {
        SetCode(code, kResultNoMemory);
        return nullptr;
    }
    CDPoint centre;
    CDPoint start;
    CDPoint end;
    if (!map(Centre(), &centre) || !map(Start(), &start) || !map(m_end, &end))
        return nullptr;
    copy->SetCentre(centre);
    copy->SetEndPoints(start, end);
    // Mirroring reverses the sense of turning. An anticlockwise quarter from (1,0) to (0,1)
    // mirrored in the x axis runs from (1,0) to (0,-1), which is a quarter only when taken
    // clockwise.
    if (flipDirection)
        copy->SetDirection(Direction() ? kArcAnticlockwise : kArcClockwise);
    SetCode(code, kResultDone);
    finish(copy.get());
    if (code && *code != kResultDone)
        return nullptr;
    // Until here the unique_ptr owns the copy, so each early return above deletes it.
    return copy.release();
}

CShape* CArc::Mirror(CShape* axis, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                     CTransformParams* params)
{
    DEGENERATE_AS_POINT(Mirror(axis, tolerances, layerId, code, params))
    return MappedCopy([&](const CDPoint& p, CDPoint* out) { return MirrorPoint(p, axis, out); }, TRUE, code,
                      [&](CArc* copy) { FinishMirror(copy, axis, layerId, code, params, FALSE); });
}

CShape* CArc::MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                       CTransformParams* params)
{
    DEGENERATE_AS_POINT(MoveCopy(offset, tolerances, layerId, code, params))
    return MappedCopy([&](const CDPoint& p, CDPoint* out) { return OffsetPoint(p, offset, out); }, FALSE, code,
                      [&](CArc* copy) { FinishMoveCopy(copy, offset, layerId, code, params, FALSE); });
}

CShape* CArc::Rotate(const CDPoint& centre, double degrees, CIntersectParams* tolerances, int layerId,
                     ShapeResult* code, CTransformParams* params)
{
    DEGENERATE_AS_POINT(Rotate(centre, degrees, tolerances, layerId, code, params))
    return MappedCopy([&](const CDPoint& p, CDPoint* out) { return RotatePoint(p, centre, degrees, out); }, FALSE,
                      code, [&](CArc* copy) { FinishRotate(copy, centre, degrees, layerId, code, params, FALSE); });
}

CShape* CArc::MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                              CTransformParams* params)
{
    DEGENERATE_AS_POINT(MatrixTransform(matrix, tolerances, layerId, code, params))
    if (!matrix) {
        SetCode(code, kResultCannotApply);
        return nullptr;
    }
    // Under an equal scale the three mapped points still describe a circular arc; otherwise the
    // curve may become elliptical, which an arc cannot hold.
    if (matrix->IsUniformScale())
        return MappedCopy([&](const CDPoint& p, CDPoint* out) { return TransformPoint(p, *matrix, out); }, FALSE,
                          code, [&](CArc* copy) { FinishMatrixTransform(copy, matrix, layerId, code, params, FALSE); });
    return ThroughBezierForm(params, layerId, code, [&](CShape& poly) {
        return poly.MatrixTransform(matrix, tolerances, layerId, code, params);
    });
}

CShape* CArc::AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar* request, CIntersectParams* tolerances,
                        int layerId, ShapeResult* code, CTransformParams* params)
{
    DEGENERATE_AS_POINT(AlterSize(centre, fx, fy, request, tolerances, layerId, code, params))
    // Scaling to nothing has no arc for an answer (and 0 = -0 would otherwise mirror for ever).
    if (fx == 0.0 && fy == 0.0) {
        SetCode(code, kResultCannotApply);
        return nullptr;
    }
    // Equal and opposite factors are an equal scaling plus a mirroring in a line through the
    // centre: vertical when fx is negative, horizontal when fy is. For -2 and 2 the arc is scaled
    // by 2 and 2, then mirrored in the vertical line.
    if (fx == -fy) {
        CFreeLine axis;
        axis.SetPointAngle(centre, fx < 0.0 ? kHalfPi : 0.0);
        axis.Recalc();
        // Factors of 1 and -1 change no size, so the mirroring alone is enough.
        if (fx == 1.0 || fy == 1.0)
            return Mirror(&axis, tolerances, layerId, code, params);
        std::unique_ptr<CShape> scaled(
            AlterSize(centre, std::fabs(fx), std::fabs(fy), request, tolerances, layerId, code, params));
        if (!scaled)
            return nullptr;
        // The scaled arc is only a step on the way and is deleted on return; the mirrored copy is
        // what the caller gets.
        return scaled->Mirror(&axis, tolerances, layerId, code, params);
    }
    if (fx != fy) {
        // Unequal factors make a poly-curve when no parameters are given or the reshape option is
        // set.
        if (!params || params->m_options[kReshapeOption])
            return ThroughBezierForm(params, layerId, code, [&](CShape& poly) {
                return poly.AlterSize(centre, fx, fy, request, tolerances, layerId, code, params);
            });
        // Kept as it is, only moved to where its centre goes.
        CDPoint moved;
        if (!ScalePoint(Centre(), centre, fx, fy, &moved)) {
            SetCode(code, kResultCannotApply);
            return nullptr;
        }
        // The radius and sweep stay as they are. Scaling by 2 and 1 about the origin takes a
        // centre at (10,5) to (20,5), so the whole arc moves by (10,0).
        return MoveCopy(moved.Minus(Centre()), tolerances, layerId, code, params);
    }
    // Equal factors are left, negative ones included: -1 and -1 is a half turn, which keeps the
    // sense of turning, so the direction is not flipped.
    return MappedCopy([&](const CDPoint& p, CDPoint* out) { return ScalePoint(p, centre, fx, fy, out); }, FALSE, code,
                      [&](CArc* copy) { FinishAlterSize(copy, centre, fx, fy, request, layerId, code, params, FALSE); });
}

bool CArc::MakeBezierForm(CTransformParams* params, std::unique_ptr<CShape>* form) const
{
    return RoundBezierForm(*this, params, form);
}

// Finishing the kinds' transformed results, silhouettes and blank copies for the fills.
#include <new>

#include "foundation/dsize.h"
#include "foundation/kvxform.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/sizevar.h"
#include "shapes/core/transformparams.h"

namespace {
// The fill geometry request among the transform options.

bool Aborted(const CTransformParams* params) { return params && params->IsAbortPending(); }

// The argument bundles below carry one transform's parameters through FinishEnd's untyped args
// pointer to the matching member callback. They hold addresses of the caller's own arguments, so a
// bundle is good only while the Finish call that built it is running.
struct MoveArgs {
    const CDSize* offset;
    int layerId;
};
struct RotateArgs {
    const CDPoint* centre;
    double degrees;
    int layerId;
};
// Shared by three transforms: value is the angle for a shear and the factor for a stretch, while a
// mirror stores 0.0 and its callback never reads it.
struct AxisArgs {
    CShape* axis;
    double value;
    int layerId;
};
struct SizeArgs {
    const CDPoint* centre;
    double fx;
    double fy;
    CSizeVar* request;
    int layerId;
};
struct MatrixArgs {
    const CKVXForm* matrix;
    int layerId;
};
}  // namespace

// Common gate for the Finish methods: on FALSE they return at once, before any fill or geometry
// work. A null result is accepted here, so callers can pass on a failed creation unchecked. Null
// params count as not aborted.
BOOL CShape::FinishBegin(CShape* result, int layerId, CTransformParams* params) const
{
    if (!result || Aborted(params))
        return FALSE;
    // kLayerAny keeps the source's layer: with the source on layer 3, kLayerAny gives 3, whereas a
    // layerId of 5 gives 5.
    result->SetLayer(layerId == kLayerAny ? m_layer : layerId, nullptr);
    return TRUE;
}

// Last step of the transforms, run on the source shape with result as the target. A quick call
// only recalculates fill geometry and display extent. A full call goes through
// ApplyTransformParams, first carrying the source's fill geometry over member by member if a
// callback is given, the option is set, the source has such geometry and m_mode is not 0. The
// callback must cast args to the very struct whose address was passed.
void CShape::FinishEnd(CShape* result, ShapeResult* code, CTransformParams* params, BOOL quick, MemberTransform members,
                       const void* args)
{
    if (!Aborted(params)) {
        // Quick wins over the fill geometry option, so a quick call never runs the member
        // callback, even when one is supplied.
        if (quick) {
            result->RecalcFillGeometry();
            result->RecalcDisplayExtent();
        } else if (members && params && params->m_options[kFillGeometryOption] && GetFillGeometry() &&
                   params->m_mode != 0) {
            // The fill geometry is transformed with its shape instead of being built again.
            if (auto* list = new (std::nothrow) CShapeListD(1)) {
                // The members are transformed with the same params object as the shape itself, so
                // the copy mode is forced to 1 for the loop only and must be put back before
                // params is used again.
                const int savedCopyMode = params->m_copyMode;
                params->m_copyMode = 1;
                for (POSITION pos = GetFillGeometry()->GetHeadPosition(); pos;) {
                    CShape* member = GetFillGeometry()->GetNextShape(pos);
                    // Each member reports into its own code, which is then dropped: a member that
                    // yields no shape is left out of the list and the caller's code stays as it
                    // was.
                    ShapeResult memberCode = kResultDone;
                    if (CShape* moved = member ? members(member, args, &memberCode, params) : nullptr)
                        list->AddShape(moved);
                }
                params->m_copyMode = savedCopyMode;
                // The result's present fill geometry is given up only once the new list is filled.
                // If the list could not be allocated, this block is skipped and the result keeps
                // what it had.
                result->DeleteFillGeometry();
                result->SetFillGeometry(list);
            }
            // The option is switched off just for this call, so ApplyTransformParams does not see
            // a request for the geometry handled above. The caller's value, say 1, reads 0 during
            // the call and 1 again afterwards.
            const int savedOption = params->m_options[kFillGeometryOption];
            params->m_options[kFillGeometryOption] = 0;
            result->ApplyTransformParams(params);
            params->m_options[kFillGeometryOption] = savedOption;
        } else {
            result->ApplyTransformParams(params);
        }
    }
    // Reached on every path, including when the abort came up during the fill step and the
    // recalculation was skipped, so that code can still be updated.
    PollTransformAbort(params, code);
}

// No member callback is handed over, so a full call always ends in the plain ApplyTransformParams
// branch, whatever the fill geometry option says. The null args are never read.
void CShape::FinishDistort(CShape* result, const CDRect* source, const CDPoint* corners, int layerId, ShapeResult* code,
                           CTransformParams* params, BOOL quick)
{
    if (!FinishBegin(result, layerId, params))
        return;
    result->TransformFillDistort(this, source, corners, code, params);
    FinishEnd(result, code, params, quick, nullptr, nullptr);
}

// Like the distortion, this passes no member callback, so fill geometry members are not
// transformed one by one.
void CShape::FinishMould(CShape* result, const CDRect* source, CShape* mould, int layerId, ShapeResult* code,
                         CTransformParams* params, BOOL quick)
{
    if (!FinishBegin(result, layerId, params))
        return;
    result->TransformFillMould(this, source, mould, code, params);
    FinishEnd(result, code, params, quick, nullptr, nullptr);
}

// The fill is mirrored from the source before FinishEnd runs. The callback captures nothing and
// gets the axis through args. It passes on the layerId as requested, not the layer resolved in
// FinishBegin, so kLayerAny reaches the members unchanged.
void CShape::FinishMirror(CShape* result, CShape* axis, int layerId, ShapeResult* code, CTransformParams* params,
                          BOOL quick)
{
    if (!FinishBegin(result, layerId, params))
        return;
    result->TransformFillMirror(this, axis, code, params);
    const AxisArgs args{axis, 0.0, layerId};
    FinishEnd(result, code, params, quick,
              [](CShape* m, const void* a, ShapeResult* c, CTransformParams* p) {
                  const auto* x = static_cast<const AxisArgs*>(a);
                  return m->Mirror(x->axis, nullptr, x->layerId, c, p);
              },
              &args);
}

void CShape::FinishMoveCopy(CShape* result, const CDSize& offset, int layerId, ShapeResult* code,
                            CTransformParams* params, BOOL quick)
{
    if (!FinishBegin(result, layerId, params))
        return;
    result->TransformFillMove(this, offset, code, params);
    const MoveArgs args{&offset, layerId};
    FinishEnd(result, code, params, quick,
              [](CShape* m, const void* a, ShapeResult* c, CTransformParams* p) {
                  const auto* x = static_cast<const MoveArgs*>(a);
                  return m->MoveCopy(*x->offset, nullptr, x->layerId, c, p);
              },
              &args);
}

// The only transform here whose fill step changes place with FinishEnd, depending on quick. The
// callback is therefore named once and used by both orders.
void CShape::FinishRotate(CShape* result, const CDPoint& centre, double degrees, int layerId, ShapeResult* code,
                          CTransformParams* params, BOOL quick)
{
    if (!FinishBegin(result, layerId, params))
        return;
    const RotateArgs args{&centre, degrees, layerId};
    const MemberTransform members = [](CShape* m, const void* a, ShapeResult* c, CTransformParams* p) {
        const auto* x = static_cast<const RotateArgs*>(a);
        return m->Rotate(*x->centre, x->degrees, nullptr, x->layerId, c, p);
    };
    // A preview turns the fill after the cheap rebuild; a full result before its rebuild.
    if (quick) {
        FinishEnd(result, code, params, quick, members, &args);
        result->TransformFillRotate(this, centre, degrees, code, params, quick);
        return;
    }
    result->TransformFillRotate(this, centre, degrees, code, params, quick);
    FinishEnd(result, code, params, quick, members, &args);
}

void CShape::FinishShear(CShape* result, CShape* axis, double degrees, int layerId, ShapeResult* code,
                         CTransformParams* params, BOOL quick)
{
    if (!FinishBegin(result, layerId, params))
        return;
    result->TransformFillShear(this, axis, degrees, code, params);
    const AxisArgs args{axis, degrees, layerId};
    FinishEnd(result, code, params, quick,
              [](CShape* m, const void* a, ShapeResult* c, CTransformParams* p) {
                  const auto* x = static_cast<const AxisArgs*>(a);
                  return m->Shear(x->axis, x->value, 0, x->layerId, c, p);
              },
              &args);
}

// Order matters: fill first, then pen, then FinishEnd, so the recalculation there already works
// with the altered pen. The members get the same centre, factors and request as the shape.
void CShape::FinishAlterSize(CShape* result, const CDPoint& centre, double fx, double fy, CSizeVar* request,
                             int layerId, ShapeResult* code, CTransformParams* params, BOOL quick)
{
    if (!FinishBegin(result, layerId, params))
        return;
    result->TransformFillAlterSize(this, centre, fx, fy, code, params);
    result->ApplyPenChange(CDSize(fx, fy), request);
    const SizeArgs args{&centre, fx, fy, request, layerId};
    FinishEnd(result, code, params, quick,
              [](CShape* m, const void* a, ShapeResult* c, CTransformParams* p) {
                  const auto* x = static_cast<const SizeArgs*>(a);
                  return m->AlterSize(*x->centre, x->fx, x->fy, x->request, nullptr, x->layerId, c, p);
              },
              &args);
}

void CShape::FinishStretch(CShape* result, CShape* axis, double factor, int layerId, ShapeResult* code,
                           CTransformParams* params, BOOL quick)
{
    if (!FinishBegin(result, layerId, params))
        return;
    result->TransformFillStretch(this, axis, factor, code, params);
    const AxisArgs args{axis, factor, layerId};
    FinishEnd(result, code, params, quick,
              [](CShape* m, const void* a, ShapeResult* c, CTransformParams* p) {
                  const auto* x = static_cast<const AxisArgs*>(a);
                  return m->Stretch(x->axis, x->value, 0, x->layerId, c, p);
              },
              &args);
}

void CShape::FinishMatrixTransform(CShape* result, const CKVXForm* matrix, int layerId, ShapeResult* code,
                                   CTransformParams* params, BOOL quick)
{
    if (!FinishBegin(result, layerId, params))
        return;
    result->TransformFillMatrix(this, matrix, code, params);
    // The pen scale comes from params, not from the matrix, so without params the pen is left
    // unchanged.
    if (params)
        result->ApplyPenChange(params->m_scale, &params->m_sizeVar);
    const MatrixArgs args{matrix, layerId};
    FinishEnd(result, code, params, quick,
              [](CShape* m, const void* a, ShapeResult* c, CTransformParams* p) {
                  const auto* x = static_cast<const MatrixArgs*>(a);
                  return m->MatrixTransform(x->matrix, nullptr, x->layerId, c, p);
              },
              &args);
}

// Rotates a temporary copy of this shape rather than the shape itself, and returns the rotated
// shape, or null if copying or rotating gives none. The caller takes over the returned shape.
CShape* CShape::RotateBlankCopy(const CDPoint& centre, double degrees, int layerId, ShapeResult* code,
                                CTransformParams* params)
{
    // Set in advance so that the early return below already reports the failed copy.
    if (code)
        *code = kResultNoMemory;
    CShape* copy = CreateCopy(TRUE);
    if (!copy)
        return nullptr;
    copy->Recalc();
    CShape* result = copy->Rotate(centre, degrees, nullptr, layerId, code, params);
    // The copy was only an intermediate, so Rotate has to hand back a separate object; returning
    // the copy itself would leave the caller with a deleted shape.
    delete copy;
    return result;
}

// Same course as RotateBlankCopy, with a matrix in place of centre and angle: preset the code,
// copy, recalculate, transform, then delete the intermediate copy.
CShape* CShape::TransformBlankCopy(const CKVXForm* matrix, int layerId, ShapeResult* code, CTransformParams* params)
{
    if (code)
        *code = kResultNoMemory;
    CShape* copy = CreateCopy(TRUE);
    if (!copy)
        return nullptr;
    copy->Recalc();
    CShape* result = copy->MatrixTransform(matrix, nullptr, layerId, code, params);
    delete copy;
    return result;
}

// ---- silhouettes -------------------------------------------------------------------------------

CShape* CShape::MakeSilhouette(COLORREF colour, int fillKind, int fillOption, int layerId, ShapeResult* code,
                               CTransformParams* params)
{
    // An abort already pending returns null before code is written, so the caller's code keeps its
    // earlier value.
    if (Aborted(params))
        return nullptr;
    // A kind that cannot be copied makes no silhouette: say so rather than report success.
    if (code)
        *code = kResultDone;
    CShape* copy = CreateCopy(TRUE);
    if (!copy) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    // Always the full finish, not the quick one. The copy is returned even if an abort arises in
    // here, so a non-null shape alone does not prove that the silhouette was completed.
    FinishSilhouette(copy, colour, fillKind, fillOption, layerId, code, params, FALSE);
    return copy;
}

// Turns an existing copy into a silhouette of this shape: layer, pen defaults, fill, then
// recalculation. It does nothing for a null copy or a pending abort. Ownership of the copy stays
// with the caller.
void CShape::FinishSilhouette(CShape* copy, COLORREF colour, int fillKind, int fillOption, int layerId,
                              ShapeResult* code, CTransformParams* params, BOOL quick)
{
    if (!copy || Aborted(params))
        return;
    copy->SetLayer(layerId == kLayerAny ? m_layer : layerId, nullptr);
    copy->ApplyPenDefaults(0);
    copy->SetSilhouetteFill(this, colour, fillKind, fillOption, layerId, code, params);
    // Asked a second time because the fill step also works with params and an abort may have come
    // up since the check at the top; the recalculation is then skipped.
    if (!Aborted(params)) {
        if (quick) {
            copy->RecalcFillGeometry();
            copy->RecalcDisplayExtent();
        } else {
            copy->ApplyTransformParams(params);
        }
    }
    PollTransformAbort(params, code);
}

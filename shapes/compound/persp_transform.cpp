// The 3D effects shape under the transform commands: a transform that keeps the projection
// meaningful gives a new 3D effect with moved reference points; any other gives a plain group of
// the transformed images, and the effect ends there.
#include <cmath>
#include <functional>
#include <memory>

#include "foundation/dsize.h"
#include "foundation/geomconst.h"
#include "shapes/compound/persp.h"
#include "shapes/compound/group.h"
#include "shapes/core/freeline.h"
#include "shapes/core/pointmappers.h"
#include "shapes/core/transformparams.h"

namespace {

using ListForm = std::function<void(CShapeList& out, const CShapeList* source, int* status)>;
using PointMap = std::function<BOOL(const CDPoint&, CDPoint*)>;
using Finish = std::function<void(CShape* result, ShapeResult* code)>;

// Callers may pass no code, so every result is reported through here.
void SetCode(ShapeResult* code, ShapeResult value)
{
    if (code)
        *code = value;
}

// Builds the new effect from three callbacks: map moves the reference points, lists transforms the
// sources and each image list, and finish completes the result. Sources and images go through the
// same transform, so that a later rebuild from the moved sources and points fits the images made
// here. On a failure the unique_ptr deletes the unfinished effect and null is returned.
CShape* KeepEffect(const CPersp& self, PointMap map, ListForm lists, Finish finish, ShapeResult* code)
{
    auto result = std::make_unique<CPersp>();
    result->CopySettings(self, TRUE);
    for (int i = 0; i < self.GetPointCount(); ++i) {
        CDPoint moved;
        // One point that cannot be mapped stops the whole transform: an effect with only some of
        // its reference points moved would no longer fit its images.
        if (!map(self.GetPoint(i), &moved)) {
            SetCode(code, kResultCannotApply);
            return nullptr;
        }
        result->SetPoint(i, moved);
    }
    int status = kResultDone;
    lists(result->Sources(), &self.Sources(), &status);
    // The status is tested before each list, so the first failure is the one reported and no later
    // list overwrites it.
    for (int list = kPerspFrontOutlines; list <= kPerspBackOutlines && status == kResultDone; ++list)
        lists(result->Images(list), &self.Images(list), &status);
    if (status != kResultDone) {
        SetCode(code, static_cast<ShapeResult>(status));
        return nullptr;
    }
    if (!result->Sources().HasShapes() && result->IsEmpty())
        return nullptr;
    ShapeResult finishCode = kResultDone;
    finish(result.get(), &finishCode);
    SetCode(code, finishCode);
    // Ownership goes to the caller only when the finish step succeeds.
    return finishCode == kResultDone ? result.release() : nullptr;
}

// Transforms the images list by list and gathers the pieces in one plain group. The sources and
// reference points are not carried over, so the result cannot be rebuilt as an effect.
CShape* GroupOfImages(const CPersp& self, int layerId, ListForm lists, Finish finish, ShapeResult* code)
{
    // The nothrow form returns null when memory runs out, which the test below needs. A plain new
    // would throw instead.
    std::unique_ptr<CGroup> group(new (std::nothrow) CGroup(kGroupPlain, nullptr));
    if (!group) {
        SetCode(code, kResultNoMemory);
        return nullptr;
    }
    CShapeList* members = &group->GetMembers();
    int status = kResultDone;
    for (int list = kPerspFrontOutlines; list <= kPerspBackOutlines && status == kResultDone; ++list) {
        CShapeListD pieces;
        lists(pieces, &self.Images(list), &status);
        // Each piece is taken off the temporary list as it joins the group, so no piece is held by
        // both.
        while (pieces.HasShapes())
            members->AddShape(static_cast<CShape*>(pieces.RemoveHead()));
    }
    if (status != kResultDone) {
        SetCode(code, static_cast<ShapeResult>(status));
        return nullptr;
    }
    // Images that leave no pieces are not an error: the caller gets null with kResultDone and has
    // to tell this apart from a failure by the code.
    if (!members->HasShapes()) {
        SetCode(code, kResultDone);
        return nullptr;
    }
    group->SetLayer(layerId == kLayerAny ? self.GetLayer() : layerId, nullptr);
    ShapeResult finishCode = kResultDone;
    finish(group.get(), &finishCode);
    SetCode(code, finishCode);
    return finishCode == kResultDone ? group.release() : nullptr;
}

bool KeptUnder(int type, std::initializer_list<int> kept)
{
    for (int t : kept) {
        if (t == type)
            return true;
    }
    return false;
}

} // namespace

// A shift keeps every type of effect, so there is no fall back to a group here.
CShape* CPersp::MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                         CTransformParams* params)
{
    return KeepEffect(
        *this, [&](const CDPoint& p, CDPoint* out) { return OffsetPoint(p, offset, out); },
        [&](CShapeList& out, const CShapeList* src, int* status) {
            out.MoveCopy(src, offset, tolerances, layerId, params, 5, status);
        },
        [&](CShape* r, ShapeResult* c) { FinishMoveCopy(r, offset, layerId, c, params, FALSE); }, code);
}

CShape* CPersp::Rotate(const CDPoint& centre, double degrees, CIntersectParams* tolerances, int layerId,
                       ShapeResult* code, CTransformParams* params)
{
    // The callbacks hold references to the arguments and locals of this method. That works because
    // they are all called before it returns, and none may be stored for later.
    ListForm lists = [&](CShapeList& out, const CShapeList* src, int* status) {
        out.Rotate(src, centre, degrees, tolerances, layerId, params, 5, status);
    };
    Finish finish = [&](CShape* r, ShapeResult* c) { FinishRotate(r, centre, degrees, layerId, c, params, FALSE); };
    // The other types, the revolve among them, end as a group of rotated images. Both ways use the
    // same lists and finish steps, so only the kind of result differs.
    if (!KeptUnder(m_type, {kPerspOnePoint, kPerspTwoPoint, kPerspExtrude}))
        return GroupOfImages(*this, layerId, lists, finish, code);
    return KeepEffect(
        *this, [&](const CDPoint& p, CDPoint* out) { return RotatePoint(p, centre, degrees, out); }, lists, finish,
        code);
}

CShape* CPersp::Mirror(CShape* axis, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                       CTransformParams* params)
{
    ListForm lists = [&](CShapeList& out, const CShapeList* src, int* status) {
        out.Mirror(src, axis, tolerances, layerId, params, 5, status);
    };
    Finish finish = [&](CShape* r, ShapeResult* c) { FinishMirror(r, axis, layerId, c, params, FALSE); };
    // The same types survive as under a rotation. AlterSize comes here for its flips, so a change
    // to this set also changes what opposite size factors keep.
    if (!KeptUnder(m_type, {kPerspOnePoint, kPerspTwoPoint, kPerspExtrude}))
        return GroupOfImages(*this, layerId, lists, finish, code);
    return KeepEffect(
        *this, [&](const CDPoint& p, CDPoint* out) { return MirrorPoint(p, axis, out); }, lists, finish, code);
}

CShape* CPersp::Shear(CShape* axis, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                      CTransformParams* params)
{
    ListForm lists = [&](CShapeList& out, const CShapeList* src, int* status) {
        out.Shear(src, axis, degrees, tolerances, layerId, params, 5, status);
    };
    Finish finish = [&](CShape* r, ShapeResult* c) { FinishShear(r, axis, degrees, layerId, c, params, FALSE); };
    // Only an extrusion survives a shear. Its reference points are sheared about the same axis as
    // the images.
    if (m_type != kPerspExtrude)
        return GroupOfImages(*this, layerId, lists, finish, code);
    return KeepEffect(
        *this, [&](const CDPoint& p, CDPoint* out) { return ShearPoint(p, axis, degrees, out); }, lists, finish,
        code);
}

CShape* CPersp::Stretch(CShape* axis, double factor, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                        CTransformParams* params)
{
    ListForm lists = [&](CShapeList& out, const CShapeList* src, int* status) {
        out.Stretch(src, axis, factor, tolerances, layerId, params, 5, status);
    };
    Finish finish = [&](CShape* r, ShapeResult* c) { FinishStretch(r, axis, factor, layerId, c, params, FALSE); };
    // As with a shear, every type but the extrusion becomes a group, since a stretch changes
    // lengths in one direction only.
    if (m_type != kPerspExtrude)
        return GroupOfImages(*this, layerId, lists, finish, code);
    return KeepEffect(
        *this, [&](const CDPoint& p, CDPoint* out) { return StretchPoint(p, axis, factor, out); }, lists, finish,
        code);
}

CShape* CPersp::MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                                CTransformParams* params)
{
    ListForm lists = [&](CShapeList& out, const CShapeList* src, int* status) {
        out.MatrixTransform(src, matrix, tolerances, layerId, params, 5, status);
    };
    Finish finish = [&](CShape* r, ShapeResult* c) { FinishMatrixTransform(r, matrix, layerId, c, params, FALSE); };
    // The point map below dereferences the matrix, so a null one must take the group path, where
    // it is only passed on to the lists.
    if (m_type != kPerspExtrude || !matrix)
        return GroupOfImages(*this, layerId, lists, finish, code);
    return KeepEffect(
        *this, [&](const CDPoint& p, CDPoint* out) { return TransformPoint(p, *matrix, out); }, lists, finish, code);
}

// Takes one of three ways: opposite factors go through Mirror, unequal factors give a group unless
// the options allow them, and the rest keep the effect with its depths scaled.
CShape* CPersp::AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar* request,
                          CIntersectParams* tolerances, int layerId, ShapeResult* code, CTransformParams* params)
{
    ListForm lists = [&](CShapeList& out, const CShapeList* src, int* status) {
        out.AlterSize(src, centre, fx, fy, request, tolerances, layerId, params, 5, status);
    };
    Finish finish = [&](CShape* r, ShapeResult* c) {
        FinishAlterSize(r, centre, fx, fy, request, layerId, c, params, FALSE);
    };
    if (fx != fy && fx == -fy) {
        // Equal and opposite factors are a flip about the line through the centre: as a mirror
        // it keeps the effect only where mirroring does, sized first when the flip also scales.
        CFreeLine axis(centre, fx < 0.0 ? kHalfPi : 0.0, m_layer);
        // The factors are equal in size here, so if one is 1 the other is -1 and there is nothing
        // to scale.
        if (fx == 1.0 || fy == 1.0)
            return Mirror(&axis, tolerances, layerId, code, params);
        // Factors of -2 and 2 are first sized by 2 and 2, then mirrored. The inner call has equal
        // factors and so cannot come back into this branch. The sized effect is only a step on the
        // way and is deleted on return.
        std::unique_ptr<CShape> sized(
            AlterSize(centre, std::fabs(fx), std::fabs(fy), request, tolerances, layerId, code, params));
        if (!sized)
            return nullptr;
        return sized->Mirror(&axis, tolerances, layerId, code, params);
    }
    // Without params, unequal factors always lead to a group. Only a zero in this option keeps the
    // effect.
    const bool unequalKept = params && params->m_options[3] == 0;
    if (fx != fy && !unequalKept)
        return GroupOfImages(*this, layerId, lists, finish, code);
    CShape* result = KeepEffect(
        *this, [&](const CDPoint& p, CDPoint* out) { return ScalePoint(p, centre, fx, fy, out); }, lists,
        [&](CShape* r, ShapeResult* c) {
            // Depths are lengths along the drawing's x direction.
            if (m_type <= kPerspTwoPoint) {
                // KeepEffect always passes a CPersp, which makes the cast valid. With fx at 2,
                // depths of 10 and 40 become 20 and 80. The type test matters because a revolve
                // keeps its angle step in m_startValue, and scaling that would change the number
                // of sectors.
                auto* persp = static_cast<CPersp*>(r);
                persp->SetStartValue(m_startValue * fx);
                persp->SetFinishDepth(m_finishDepth * fx);
            }
            finish(r, c);
        },
        code);
    return result;
}

// No type of effect is kept: moving the corners freely does not leave a projection that the
// reference points could describe.
CShape* CPersp::Distort(const CDRect* source, const CDPoint* corners, CIntersectParams* iparams, int layerId,
                        ShapeResult* code, CTransformParams* params)
{
    return GroupOfImages(
        *this, layerId,
        [&](CShapeList& out, const CShapeList* src, int* status) {
            out.Distort(src, source, corners, iparams, layerId, params, 5, status);
        },
        [&](CShape* r, ShapeResult* c) { FinishDistort(r, source, corners, layerId, c, params, FALSE); }, code);
}

CShape* CPersp::Mould(const CDRect* source, CShape* mould, CIntersectParams* iparams, int layerId, ShapeResult* code,
                      CTransformParams* params)
{
    // Without a source rectangle the images' own stored extent is used. The lists and the finish
    // step share this one rectangle, so every image is moulded against the same frame.
    const CDRect* rect = source ? source : &m_storedExtent;
    return GroupOfImages(
        *this, layerId,
        [&](CShapeList& out, const CShapeList* src, int* status) {
            out.Mould(src, rect, mould, iparams, layerId, params, 5, status);
        },
        [&](CShape* r, ShapeResult* c) { FinishMould(r, rect, mould, layerId, c, params, FALSE); }, code);
}

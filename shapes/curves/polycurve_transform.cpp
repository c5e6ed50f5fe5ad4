// The poly-curve's transforms: a copy with every node mapped, control points included, so that
// straight pieces and Bezier pieces stay what they are.
#include <memory>

#include "foundation/drect.h"
#include "shapes/core/pointmappers.h"
#include "shapes/core/transformparams.h"
#include "shapes/curves/polycurve.h"

// Makes the copy that the transforms below return: it duplicates the curve, sends each node
// through map in place, then calls finish with the copy and the result code. Node types are left
// alone and this curve is not changed. The caller owns the returned copy. Null comes with a code
// of no memory, cannot apply, or whatever finish reported.
template <typename Map, typename Finish>
CShape* CPolyCurve::TransformNodes(Map map, ShapeResult* code, Finish finish, BOOL keepOnFailedFinish) const
{
    // Callers may pass no code; the local then stands in, so that the test after finish has a
    // value to read.
    ShapeResult local = kResultDone;
    if (!code)
        code = &local;
    std::unique_ptr<CPolyCurve> copy(static_cast<CPolyCurve*>(CreateCopy(TRUE)));
    if (!copy) {
        *code = kResultNoMemory;
        return nullptr;
    }
    *code = kResultDone;
    for (POSITION pos = copy->m_nodes.GetHeadPosition(); pos;) {
        CDPointType* node = copy->m_nodes.GetNextNode(pos);
        // One node that cannot be mapped rejects the whole copy, as a half-mapped path would mix
        // old and new positions. The unique_ptr frees it.
        if (node && !MapInPlace(*node, map)) {
            *code = kResultCannotApply;
            return nullptr;
        }
    }
    // finish sees the fully mapped nodes and may overwrite *code, which is kResultDone up to here.
    // Its verdict alone decides below whether the copy is handed out.
    finish(copy.get(), code);
    if (*code != kResultDone && !keepOnFailedFinish)
        return nullptr;
    return copy.release();
}

CShape* CPolyCurve::Distort(const CDRect* source, const CDPoint* corners, CIntersectParams*, int layerId,
                            ShapeResult* code, CTransformParams* tparams)
{
    // The map dereferences source for each node, so null is refused before a copy is made. Only
    // the nodes are distorted: between them runs the Bezier curve of the moved controls, not a
    // point-by-point distortion.
    if (!source || !corners) {
        if (code)
            *code = kResultCannotApply;
        return nullptr;
    }
    // A distorted copy is kept whatever the finish reports: the preview of a drag shows it.
    return TransformNodes([&](const CDPoint& p, CDPoint* out) { return DistortPoint(p, *source, corners, out); },
                          code,
                          [&](CShape* copy, ShapeResult* c) {
                              FinishDistort(copy, source, corners, layerId, c, tparams, FALSE);
                          },
                          TRUE);
}

CShape* CPolyCurve::Mirror(CShape* axis, CIntersectParams*, int layerId, ShapeResult* code, CTransformParams* params)
{
    // Mirroring the controls of a Bezier piece gives the exact mirror image of the curve, so no
    // piece has to be fitted again.
    return TransformNodes([&](const CDPoint& p, CDPoint* out) { return MirrorPoint(p, axis, out); }, code,
                          [&](CShape* copy, ShapeResult* c) { FinishMirror(copy, axis, layerId, c, params, FALSE); });
}

CShape* CPolyCurve::MoveCopy(const CDSize& offset, CIntersectParams*, int layerId, ShapeResult* code,
                             CTransformParams* params)
{
    // Each node gets the same offset, controls included, so lengths and angles within the path
    // stay as they were.
    return TransformNodes([&](const CDPoint& p, CDPoint* out) { return OffsetPoint(p, offset, out); }, code,
                          [&](CShape* copy, ShapeResult* c) {
                              FinishMoveCopy(copy, offset, layerId, c, params, FALSE);
                          });
}

CShape* CPolyCurve::Mould(const CDRect* source, CShape* mould, CIntersectParams*, int layerId, ShapeResult* code,
                          CTransformParams* tparams)
{
    if (!mould) {
        if (code)
            *code = kResultCannotApply;
        return nullptr;
    }
    // Without a source rectangle the curve's own stored extent is the frame. The local copy gives
    // finish an address to work with, and makes sure that it sees the same frame as the node map.
    const CDRect frame = source ? *source : m_storedExtent;
    return TransformNodes([&](const CDPoint& p, CDPoint* out) { return MouldPoint(p, frame, mould, out); }, code,
                          [&](CShape* copy, ShapeResult* c) {
                              FinishMould(copy, &frame, mould, layerId, c, tparams, FALSE);
                          });
}

CShape* CPolyCurve::Rotate(const CDPoint& centre, double degrees, CIntersectParams*, int layerId, ShapeResult* code,
                           CTransformParams* params)
{
    return TransformNodes([&](const CDPoint& p, CDPoint* out) { return RotatePoint(p, centre, degrees, out); }, code,
                          [&](CShape* copy, ShapeResult* c) {
                              FinishRotate(copy, centre, degrees, layerId, c, params, FALSE);
                          });
}

CShape* CPolyCurve::Shear(CShape* axis, double degrees, CIntersectParams*, int layerId, ShapeResult* code,
                          CTransformParams* params)
{
    return TransformNodes([&](const CDPoint& p, CDPoint* out) { return ShearPoint(p, axis, degrees, out); }, code,
                          [&](CShape* copy, ShapeResult* c) {
                              FinishShear(copy, axis, degrees, layerId, c, params, FALSE);
                          });
}

CShape* CPolyCurve::AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar* request, CIntersectParams*,
                              int layerId, ShapeResult* code, CTransformParams* params)
{
    // fx and fy may differ: such a scaling still carries a Bezier curve over exactly through its
    // controls. request plays no part in mapping the nodes and is only handed on to finish.
    return TransformNodes([&](const CDPoint& p, CDPoint* out) { return ScalePoint(p, centre, fx, fy, out); }, code,
                          [&](CShape* copy, ShapeResult* c) {
                              FinishAlterSize(copy, centre, fx, fy, request, layerId, c, params, FALSE);
                          });
}

CShape* CPolyCurve::Stretch(CShape* axis, double factor, CIntersectParams*, int layerId, ShapeResult* code,
                            CTransformParams* params)
{
    return TransformNodes([&](const CDPoint& p, CDPoint* out) { return StretchPoint(p, axis, factor, out); }, code,
                          [&](CShape* copy, ShapeResult* c) {
                              FinishStretch(copy, axis, factor, layerId, c, params, FALSE);
                          });
}

CShape* CPolyCurve::MatrixTransform(const CKVXForm* matrix, CIntersectParams*, int layerId, ShapeResult* code,
                                    CTransformParams* params)
{
    // The map dereferences matrix for each node, so null is refused before anything is copied;
    // code is optional on this path too.
    if (!matrix) {
        if (code)
            *code = kResultCannotApply;
        return nullptr;
    }
    return TransformNodes([&](const CDPoint& p, CDPoint* out) { return TransformPoint(p, *matrix, out); }, code,
                          [&](CShape* copy, ShapeResult* c) {
                              FinishMatrixTransform(copy, matrix, layerId, c, params, FALSE);
                          });
}

/*
 * Builds new paths from existing ones: plain copies, copies made with transform parameters, moved
 * or reshaped copies, and silhouettes. Copies and transforms start from MakeEmptyLike and are
 * filled segment by segment, and a null return means that the unfinished path has been dropped.
 * The geometric transforms share TransformWith and differ in the two callables they give it: one
 * transforms the segment list, the other finishes the new path. A finished path is released from
 * its unique_ptr, so the caller has to delete it.
 */
#include <memory>
#include <new>

#include "shapes/compound/path.h"
#include "shapes/core/transformparams.h"

// ---- copies ---------------------------------------------------------------------------------------

CShape* CPath::CreateCopy(BOOL withoutFill) const
{
    std::unique_ptr<CPath> copy(MakeEmptyLike(withoutFill));
    if (!copy)
        return nullptr;
    // The duplicated segments lie where the originals do, so the extents are taken over instead of
    // being worked out again.
    copy->m_storedExtent = m_storedExtent;
    copy->m_displayExtent = m_displayExtent;
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        const CShape* segment = m_segments.GetNextShape(pos);
        if (!segment)
            continue;
        // A copy short of a segment would be another outline: none rather than that.
        std::unique_ptr<CShape> duplicate(static_cast<CShape*>(segment->Duplicate()));
        // AddSegment gets the bare pointer while duplicate still owns the segment. Ownership is
        // given up only after it succeeds, so a refused segment is deleted on return and an
        // accepted one is not deleted twice.
        if (!duplicate || !copy->AddSegment(duplicate.get(), FALSE))
            return nullptr;
        duplicate.release();
    }
    return copy.release();
}

// Does not go through TransformWith: each segment answers CopyTransformed, then clip target,
// extents and fill geometry are carried over one by one. params may be null; the copy then has no
// clip target.
CShape* CPath::CopyTransformed(CTransformParams* params)
{
    std::unique_ptr<CPath> copy(MakeEmptyLike(TRUE));
    if (!copy)
        return nullptr;
    // The map has to be asked for before CopyBrushFrom, which works with the same params on the
    // pattern brush.
    if (params && m_brush.IsPattern())
        params->CreateShapeMap();
    copy->CopyBrushFrom(m_brush, params);
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        CShape* segment = m_segments.GetNextShape(pos);
        if (!segment)
            continue;
        CShape* moved = segment->CopyTransformed(params);
        // A copy that lost a segment would be a different outline: none rather than that.
        if (!moved || !copy->AddSegment(moved, FALSE)) {
            // A refused segment still belongs to this method. When the segment gave no copy, moved
            // is null and the delete does nothing.
            delete moved;
            return nullptr;
        }
    }
    copy->m_clipTarget = MappedClipTarget(params);
    copy->m_storedExtent = m_storedExtent;
    copy->m_displayExtent = m_displayExtent;
    if (GetFillGeometry()) {
        auto* geometry = new (std::nothrow) CShapeListD(kPathFillGeometryBlock);
        if (!geometry)
            return nullptr;
        int failed = 0;
        // m_options[0] is 1 only while the fill geometry is copied. The caller's value goes back
        // before failed is looked at, so a 0 on entry is 0 again whether the copy succeeds or not.
        const int kept = params ? params->m_options[0] : 0;
        if (params)
            params->m_options[0] = 1;
        geometry->CopyFrom(GetFillGeometry(), FALSE, params, &failed);
        if (params)
            params->m_options[0] = kept;
        // Geometry the copy may already have goes first. The new list is handed over before the
        // failure check, so that return has no loose list to free.
        copy->DeleteFillGeometry();
        copy->SetFillGeometry(geometry);
        if (failed)
            return nullptr;
    }
    return copy.release();
}

// ---- the transform family -------------------------------------------------------------------------

// The copy clips the copy of the target made by the same command, or nothing.
CShape* CPath::MappedClipTarget(CTransformParams* params) const
{
    // Falls back to null rather than to the old target, so a copy never ends up clipping the shape
    // that the original path clips.
    if (!m_clipTarget || !params)
        return nullptr;
    int found = 0;
    CShape* mapped = params->FindReplacement(m_clipTarget, &found);
    return found ? mapped : nullptr;
}

// Every transform goes segment by segment, all or nothing: the first segment that fails discards
// the whole new path, which then takes the path's fill back through the finishing step.
template <typename ListForm, typename Finish>
CShape* CPath::TransformWith(int layerId, ShapeResult* code, CTransformParams* params, BOOL setLayerFirst,
                             BOOL keepEmpty, ListForm listForm, Finish finish)
{
    // MakeEmptyLike(TRUE) gives a path without the fill; the finish callable brings it back, so a
    // path that skips that step stays unfilled.
    std::unique_ptr<CPath> result(MakeEmptyLike(TRUE));
    if (!result) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    int status = kResultDone;
    listForm(result->m_segments, &status);
    // The status is reported even on success, so a caller's code variable needs no starting value.
    // code may be null throughout.
    if (code)
        *code = static_cast<ShapeResult>(status);
    if (status != kResultDone)
        return nullptr;
    // Clip target, layer and finishing apply only to a path that received segments. An empty list
    // that still reports kResultDone is not a failure: the empty path is returned.
    if (result->m_segments.HasShapes()) {
        result->m_clipTarget = MappedClipTarget(params);
        // kLayerAny stands for the source path's own layer here. The layer is set before finish
        // runs, so finish already sees the path on its final layer.
        if (setLayerFirst)
            result->SetLayer(layerId == kLayerAny ? m_layer : layerId, nullptr);
        ShapeResult finishCode = kResultDone;
        finish(result.get(), &finishCode);
        // A finish code replaces the list's kResultDone only when it says something else.
        // kResultCannotApply is passed on as a notice and the path is still returned; any other
        // code discards it.
        if (code && finishCode != kResultDone)
            *code = finishCode;
        if (finishCode != kResultDone && finishCode != kResultCannotApply)
            return nullptr;
    } else if (!keepEmpty) {
        result->Recalc();
    }
    return result.release();
}

CShape* CPath::Distort(const CDRect* source, const CDPoint* corners, CIntersectParams* iparams, int layerId,
                       ShapeResult* code, CTransformParams* params)
{
    // The callables capture by reference, which holds because TransformWith runs both before it
    // returns. The other transforms below rely on the same.
    return TransformWith(
        layerId, code, params, FALSE, FALSE,
        [&](CShapeList& out, int* status) {
            out.Distort(&m_segments, source, corners, iparams, layerId, params, 5, status);
        },
        [&](CShape* r, ShapeResult* c) { FinishDistort(r, source, corners, layerId, c, params, FALSE); });
}

CShape* CPath::MakeSilhouette(COLORREF colour, int fillKind, int fillOption, int layerId, ShapeResult* code,
                              CTransformParams* params)
{
    // The copy keeps its fill, as CreateCopy gets FALSE, and is freed when this block ends; only
    // the silhouette made from it is returned.
    if (m_kind == kPathTrack || m_kind == kPathTrackArea) {
        // A board path's silhouette is that of its drawing-path copy.
        std::unique_ptr<CPath> drawing(static_cast<CPath*>(CreateCopy(FALSE)));
        if (!drawing) {
            if (code)
                *code = kResultNoMemory;
            return nullptr;
        }
        // Changing the kind ends the recursion: the nested call finds kPathDrawing, passes the
        // test above and goes on to CShape::MakeSilhouette. Recalc comes first, so the silhouette
        // is taken from a path worked out for its new kind.
        drawing->m_kind = kPathDrawing;
        drawing->Recalc();
        return drawing->MakeSilhouette(colour, fillKind, fillOption, layerId, code, params);
    }
    return CShape::MakeSilhouette(colour, fillKind, fillOption, layerId == kLayerAny ? m_layer : layerId, code,
                                  params);
}

CShape* CPath::Mirror(CShape* axis, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                      CTransformParams* params)
{
    // The one transform that asks for the layer to be set before the finishing step (setLayerFirst
    // is TRUE).
    return TransformWith(
        layerId, code, params, TRUE, FALSE,
        [&](CShapeList& out, int* status) {
            out.Mirror(&m_segments, axis, tolerances, layerId, params, 5, status);
        },
        [&](CShape* r, ShapeResult* c) { FinishMirror(r, axis, layerId, c, params, FALSE); });
}

CShape* CPath::MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                        CTransformParams* params)
{
    // keepEmpty is TRUE, so moving a path without segments returns the empty path without the
    // Recalc that the other transforms give it.
    return TransformWith(
        layerId, code, params, FALSE, TRUE,
        [&](CShapeList& out, int* status) {
            out.MoveCopy(&m_segments, offset, tolerances, layerId, params, 5, status);
        },
        [&](CShape* r, ShapeResult* c) { FinishMoveCopy(r, offset, layerId, c, params, FALSE); });
}

CShape* CPath::Mould(const CDRect* source, CShape* mould, CIntersectParams* iparams, int layerId, ShapeResult* code,
                     CTransformParams* params)
{
    // Without a source rectangle the path's stored extent is used. It is chosen once, so the
    // segments and the finishing step are moulded from the same rectangle; taking each segment's
    // own extent would mould every segment separately.
    const CDRect* rect = source ? source : &m_storedExtent;
    return TransformWith(
        layerId, code, params, FALSE, FALSE,
        [&](CShapeList& out, int* status) {
            out.Mould(&m_segments, rect, mould, iparams, layerId, params, 5, status);
        },
        [&](CShape* r, ShapeResult* c) { FinishMould(r, rect, mould, layerId, c, params, FALSE); });
}

CShape* CPath::Rotate(const CDPoint& centre, double degrees, CIntersectParams* tolerances, int layerId,
                      ShapeResult* code, CTransformParams* params)
{
    return TransformWith(
        layerId, code, params, FALSE, FALSE,
        [&](CShapeList& out, int* status) {
            out.Rotate(&m_segments, centre, degrees, tolerances, layerId, params, 5, status);
        },
        [&](CShape* r, ShapeResult* c) { FinishRotate(r, centre, degrees, layerId, c, params, FALSE); });
}

CShape* CPath::Shear(CShape* axis, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                     CTransformParams* params)
{
    return TransformWith(
        layerId, code, params, FALSE, FALSE,
        [&](CShapeList& out, int* status) {
            out.Shear(&m_segments, axis, degrees, tolerances, layerId, params, 5, status);
        },
        [&](CShape* r, ShapeResult* c) { FinishShear(r, axis, degrees, layerId, c, params, FALSE); });
}

CShape* CPath::AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar* request, CIntersectParams* tolerances,
                         int layerId, ShapeResult* code, CTransformParams* params)
{
    // The same centre, factors and request go to the segments and to the finishing step, so that
    // outline and fill are resized alike.
    return TransformWith(
        layerId, code, params, FALSE, FALSE,
        [&](CShapeList& out, int* status) {
            out.AlterSize(&m_segments, centre, fx, fy, request, tolerances, layerId, params, 5, status);
        },
        [&](CShape* r, ShapeResult* c) { FinishAlterSize(r, centre, fx, fy, request, layerId, c, params, FALSE); });
}

CShape* CPath::Stretch(CShape* axis, double factor, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                       CTransformParams* params)
{
    return TransformWith(
        layerId, code, params, FALSE, FALSE,
        [&](CShapeList& out, int* status) {
            out.Stretch(&m_segments, axis, factor, tolerances, layerId, params, 5, status);
        },
        [&](CShape* r, ShapeResult* c) { FinishStretch(r, axis, factor, layerId, c, params, FALSE); });
}

CShape* CPath::MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                               CTransformParams* params)
{
    return TransformWith(
        layerId, code, params, FALSE, FALSE,
        [&](CShapeList& out, int* status) {
            out.MatrixTransform(&m_segments, matrix, tolerances, layerId, params, 5, status);
        },
        [&](CShape* r, ShapeResult* c) { FinishMatrixTransform(r, matrix, layerId, c, params, FALSE); });
}

/*
 * Cuts a shape by the outline of another and turns the kept parts into new shapes. ClipAlong does
 * it for a shape walked by one parameter, ClipSegments for one made of segments, which asks each
 * segment for its own pieces. Both begin with ClipMayCross, answer through ClipWhole when no
 * crossing is found, and otherwise may pass their pieces to FinishClip, which gathers them into a
 * path for ClipByShape. A result of 0 can mean that nothing was kept, but also an abort or a
 * failure.
 */
#include "shapes/core/clipalong.h"

#include <algorithm>
#include <new>

#include "foundation/dpointtypelist.h"
#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "foundation/kvobject.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/transformparams.h"

namespace {
constexpr int kDrawingPath = 0;
// A crossing reported as identical segments cuts nothing.
constexpr int kHitIdentical = 6;
}  // namespace

BOOL ClipMayCross(CShape& shape, CShape* clip, int flags, CTransformParams* tparams)
{
    if (tparams) {
        if (tparams->IsAbortPending())
            return FALSE;
        // Cleared so that a flag found set later, as in the loop of ClipSegments, was raised
        // during this clip.
        tparams->m_abortFlag = 0;
    }
    if (!clip)
        return FALSE;
    // Separate extents settle the matter only when the inside is kept. When the outside is kept,
    // such a shape survives whole, so the callers must go on to ClipWhole.
    if (!(flags & kClipKeepOutside) && !shape.StoredExtent().Intersects(clip->StoredExtent()))
        return FALSE;
    return TRUE;
}

std::vector<ClipCut> OrderedClipCuts(CShape& shape, CShape* clip, CIntersectParams* params,
                                     const std::function<double(const CDPoint&)>& parameterOf)
{
    CDPointTypeListD hits;
    shape.IntersectWithShape(clip, &hits, params);
    std::vector<ClipCut> found;
    for (POSITION pos = hits.GetHeadPosition(); pos;) {
        const CDPointType* node = hits.GetNextNode(pos);
        if (node && node->type != kHitIdentical)
            found.push_back({parameterOf(node->GetPoint()), node->GetPoint()});
    }
    hits.DeleteAll();
    // Ties keep the order the crossings were found in.
    std::stable_sort(found.begin(), found.end(), [](const ClipCut& a, const ClipCut& b) { return a.at < b.at; });
    std::vector<ClipCut> cuts;
    std::vector<bool> taken(found.size(), false);
    // Each crossing not yet merged absorbs the later ones within tolerance of itself, not of each
    // other, so a chain of near points does not collapse into one. With tolerance t and crossings
    // at 0, 0.6t and 1.2t on a line, the second joins the first as a cut at 0.3t and the third
    // stays a cut of its own.
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (taken[i])
            continue;
        ClipCut cut = found[i];
        const CDPoint* farthest = nullptr;
        double farthestDistance = -1.0;
        for (std::size_t j = i + 1; j < found.size(); ++j) {
            const double d = found[j].point.Distance(found[i].point);
            if (taken[j] || d >= kGeomTolerance)
                continue;
            taken[j] = true;
            if (d > farthestDistance) {
                farthestDistance = d;
                farthest = &found[j].point;
            }
        }
        if (farthest) {
            cut.point = CDPoint((cut.point.x + farthest->x) / 2.0, (cut.point.y + farthest->y) / 2.0);
            // The midpoint has a parameter of its own, so it is worked out again to keep at in
            // step with point.
            cut.at = parameterOf(cut.point);
        }
        cuts.push_back(cut);
    }
    return cuts;
}

BOOL ClipKeeps(CShape* clip, const CDPoint& point, int flags, CIntersectParams* params)
{
    return clip->IsInsideOrOnOutline(point, (flags & kClipKeepOutside) ? TRUE : FALSE, params);
}

std::vector<std::unique_ptr<CShape>> KeptClipPieces(const std::vector<ClipCut>& cuts, const ClipWalk& walk,
                                                    CShape* clip, int flags, CIntersectParams* params)
{
    std::vector<std::unique_ptr<CShape>> pieces;
    auto consider = [&](const ClipCut& from, const ClipCut& to) {
        // A cut at the very start or end of the walk leaves a piece of no length, which is
        // skipped.
        if (from.point.Equals(to.point))
            return;
        if (!ClipKeeps(clip, walk.testPoint(from, to), flags, params))
            return;
        if (CShape* piece = walk.makePiece(from, to))
            pieces.emplace_back(piece);
    };
    // A line from 0 to 10 cut at 3 and 7 is tried as 0-3, 3-7 and 7-10; a clip shape covering 3 to
    // 7 keeps the middle piece, or the outer two with kClipKeepOutside.
    ClipCut from = walk.first;
    for (const ClipCut& cut : cuts) {
        consider(from, cut);
        from = cut;
    }
    consider(from, walk.last);
    return pieces;
}

int FinishClip(CShape& shape, std::vector<std::unique_ptr<CShape>> pieces, CShape* clip, int flags,
               CShapeList* out, CTransformParams* tparams)
{
    const int sourceKind = shape.PathKind();
    CShapeListD noPieces(1);
    CShape* path = MakePathOfPieces(sourceKind >= 0 ? sourceKind : kDrawingPath, nullptr, nullptr, kLayerAny, noPieces);
    CShapeList* segments = path ? path->PathSegments() : nullptr;
    if (!segments) {
        delete path;
        return 0;
    }
    path->SetPen(shape.GetPen());
    path->SetBrush(CShapeBrush());
    path->SetLayer(shape.GetLayer(), nullptr);
    if (CShape* link = shape.GetClipTarget()) {
        int found = 0;
        // When the transform has a replacement for the linked shape, the new path links to that;
        // otherwise it keeps the source's link.
        CShape* replacement = tparams ? tparams->FindReplacement(link, &found) : nullptr;
        path->SetClipTarget(found ? replacement : link);
    }
    for (std::unique_ptr<CShape>& piece : pieces)
        segments->AddShape(piece.release());
    const BOOL keepInside = (flags & kClipKeepOutside) ? FALSE : TRUE;
    return shape.ClipByShape(path, clip, 0, out, kLayerAny, tparams, (flags & kClipGroupResults) ? TRUE : FALSE,
                             keepInside, TRUE, FALSE, 0);
}

int ClipSegments(CShape& shape, CShapeList& segments, CShape* clip, int flags, CShapeList* out,
                 CIntersectParams* params, CTransformParams* tparams)
{
    if (!ClipMayCross(shape, clip, flags, tparams))
        return 0;
    CDPointTypeListD hits;
    shape.IntersectWithShape(clip, &hits, params);
    const bool crosses = hits.GetCount() > 0;
    hits.DeleteAll();
    if (!crosses)
        return shape.ClipWhole(clip, (flags & kClipKeepOutside) ? TRUE : FALSE, out, params, tparams, FALSE);
    // Each segment's pieces come back plain: a segment has no fill of its own.
    CShapeListD scratch;
    // Whether a segment was cut, dropped whole, or kept whole away from the clip outline. A shape
    // the outline only touches (a tile sharing an edge with it) has no cut segment: it lies on
    // one side as a whole, which its pieces alone, closed along the outline, would not keep.
    bool cut = false, dropped = false, keptOffOutline = false;
    CIntersectParams onOutline;
    for (POSITION pos = segments.GetHeadPosition(); pos;) {
        CShape* segment = segments.GetNextShape(pos);
        const int before = scratch.CountShapes();
        // The grouping flag is masked out here and applied only in FinishClip, when the results
        // are made.
        if (segment)
            segment->ClipPieces(clip, flags & kClipKeepOutside, &scratch, params, tparams);
        if (tparams && tparams->m_abortFlag) {
            scratch.DeleteAll();
            return 0;
        }
        if (!segment)
            continue;
        const int added = scratch.CountShapes() - before;
        CDPoint from, to, pieceFrom, pieceTo;
        // One piece with the segment's own start and end, in that order, means the segment was
        // kept whole; any other addition counts as a cut.
        CShape* piece = added == 1 ? scratch.GetLastShape() : nullptr;
        if (added == 0) {
            dropped = true;
        } else if (!piece || !segment->GetStartPoint(&from) || !segment->GetEndPoint(&to) ||
                   !piece->GetStartPoint(&pieceFrom) || !piece->GetEndPoint(&pieceTo) || !from.Equals(pieceFrom) ||
                   !to.Equals(pieceTo)) {
            cut = true;
        } else {
            CDPoint middle;
            // The middle point stands for the whole segment. If it cannot be found, the segment
            // counts as off the outline.
            if (!segment->PointAtDistance(segment->GetLength() / 2.0, &middle, nullptr, &onOutline) ||
                !clip->IsNearerThan(middle, kGeomTolerance, &onOutline))
                keptOffOutline = true;
        }
    }
    // Take two tiles sharing a side, with the inside kept: three sides are dropped and the shared
    // one, if kept, lies on the outline, so the answer is 0. With the outside kept and all four
    // sides surviving, nothing was dropped and the whole shape is copied.
    if (!cut && (!dropped || !keptOffOutline)) {
        scratch.DeleteAll();
        if (dropped)
            return 0;
        CShape* whole = shape.CopyTransformed(tparams);
        if (!whole || !out->AddTailSafe(whole)) {
            delete whole;
            return 0;
        }
        return 1;
    }
    std::vector<std::unique_ptr<CShape>> pieces;
    while (scratch.HasShapes())
        pieces.emplace_back(static_cast<CShape*>(scratch.RemoveHead()));
    return FinishClip(shape, std::move(pieces), clip, flags, out, tparams);
}

int ClipAlong(CShape& shape, CShape* clip, int flags, CShapeList* out, CIntersectParams* params,
              CTransformParams* tparams, const ClipWalk& walk)
{
    if (!ClipMayCross(shape, clip, flags, tparams))
        return 0;
    const std::vector<ClipCut> cuts = OrderedClipCuts(shape, clip, params, walk.parameterOf);
    if (cuts.empty())
        return shape.ClipWhole(clip, (flags & kClipKeepOutside) ? TRUE : FALSE, out, params, tparams, FALSE);
    return FinishClip(shape, KeptClipPieces(cuts, walk, clip, flags, params), clip, flags, out, tparams);
}

#include "shapes/compound/contour_path.h"

#include <algorithm>
#include <memory>
#include <new>

#include "foundation/drect.h"
#include "foundation/intersectparams.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/shapelist.h"
#include "shapes/curves/curve.h"
#include "shapes/lines/line.h"
#include "shapes/compound/contour_convert.h"
#include "shapes/compound/contourconst.h"
#include "shapes/compound/path.h"

namespace contour {

namespace {

bool IsSimpleSegment(CShape* s)
{
    return dynamic_cast<CLine*>(s) || dynamic_cast<CArc*>(s) || dynamic_cast<CCircle*>(s) || dynamic_cast<CCurve*>(s);
}

// The path's segments as the engine offsets them: nested paths and poly-curves give their lines
// and curves, each of which brings its own offset.
void CollectSegments(CShape* shape, CIntersectParams* params, std::vector<CShape*>* out,
                     std::vector<std::unique_ptr<CShape>>* owned)
{
    if (!shape)
        return;
    if (CPath* path = AsPath(shape)) {
        for (POSITION pos = path->Segments().GetHeadPosition(); pos;)
            CollectSegments(path->Segments().GetNextShape(pos), params, out, owned);
        return;
    }
    if (IsSimpleSegment(shape)) {
        out->push_back(shape);
        return;
    }
    CShapeListD pieces;
    int abortFlag = 0;
    shape->AppendPathSegments(&pieces, params, 1, 0, 0, 0, &abortFlag);
    std::vector<CShape*> taken;
    while (CShape* piece = pieces.RemoveFirstShape()) {
        owned->emplace_back(piece);
        taken.push_back(piece);
    }
    for (CShape* piece : taken)
        if (piece->GetRuntimeClass() == shape->GetRuntimeClass())
            out->push_back(piece);   // no pieces of its own: offset as it is
        else
            CollectSegments(piece, params, out, owned);
}

// The tolerance curves are flattened and their offsets fitted to, for a source of this size.
double WorkingTolerance(const std::vector<Elem>& elems)
{
    if (elems.empty())
        return 0.0;
    Box box = BoxOf(elems.front());
    for (const Elem& e : elems) {
        const Box b = BoxOf(e);
        box = {std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1), std::max(box.y1, b.y1)};
    }
    return CIntersectParams().ToleranceForRect(CDRect(box.x0, box.y1, box.x1, box.y0), FALSE);
}

} // namespace

void AddRuns(CPath& path, double distance, BOOL addHalfPen, CIntersectParams* sense, bool closed, Source* out)
{
    std::vector<CShape*> segments;
    std::vector<std::unique_ptr<CShape>> owned;
    CollectSegments(&path, sense, &segments, &owned);
    Run run;
    auto finish = [&]() {
        if (run.segs.empty())
            return;
        const Elem& first = out->elems[static_cast<std::size_t>(run.segs.front().first)];
        const Elem& last = out->elems[static_cast<std::size_t>(run.segs.back().last)];
        run.closed = closed && Near(first.a, last.b, kContourPointTolerance);
        out->runs.push_back(std::move(run));
        run = Run{};
    };
    for (CShape* segment : segments) {
        const std::size_t first = out->elems.size();
        AppendElems(segment, &out->elems, sense, &out->curved);
        if (out->elems.size() == first)
            continue;
        for (std::size_t i = first; i < out->elems.size(); ++i)
            out->elems[i].src = static_cast<int>(i);
        SegOffset seg;
        seg.first = static_cast<int>(first);
        seg.last = static_cast<int>(out->elems.size() - 1);
        const Elem& head = out->elems[first];
        const Elem& tail = out->elems.back();
        const bool whole = IsWhole(head);
        if (!run.segs.empty()) {
            const Elem& before = out->elems[static_cast<std::size_t>(run.segs.back().last)];
            if (whole || IsWhole(before) || !Near(before.b, head.a, kContourPointTolerance))
                finish();
        }
        const double d = addHalfPen ? segment->AddHalfPenWidth(distance) : distance;
        bool curveOffset = false;
        if (whole || dynamic_cast<CCircle*>(segment)) {
            // A circle's own offset always grows it; the engine's goes to the right of travel.
            OffsetElem(head, d, &seg.off);
        } else {
            ShapeResult code = kResultDone;
            std::unique_ptr<CShape> piece(segment->MakeOffset(d, FALSE, sense, &code));
            if (piece) {
                AppendElems(piece.get(), &seg.off, sense, &out->curved);
                curveOffset = dynamic_cast<CCurve*>(segment) != nullptr;
            } else {
                // A line or an arc that has an offset but gave none ran out of memory. One shorter
                // than the point tolerance (a sliver a contour before left where a feature vanished)
                // has none to give: it is passed over like a segment without length.
                std::vector<Elem> own;
                if (code == kResultNoMemory ||
                    (!dynamic_cast<CCurve*>(segment) && !segment->IsDegenerate() && OffsetElem(head, d, &own)))
                    throw std::bad_alloc();
            }
        }
        if (seg.off.empty() && !Near(head.a, tail.b, kContourPointTolerance)) {
            // No offset of its own: the offset of its chord stands in.
            Elem chord = MakeLine(head.a, tail.b);
            chord.src = seg.first;
            OffsetElem(chord, d, &seg.off);
        }
        for (Elem& e : seg.off) {
            e.src = seg.first;
            e.curved = curveOffset && !e.arc;
        }
        run.segs.push_back(std::move(seg));
        if (whole)
            finish();
    }
    finish();
}

double SignedArea(CPath& path, CIntersectParams* params)
{
    std::vector<Elem> elems;
    bool curved = false;
    AppendElems(&path, &elems, params, &curved);
    if (elems.empty() || !Near(elems.front().a, elems.back().b, kContourPointTolerance))
        return 0.0;
    return ChainArea(elems);
}

CPath* OffsetToPath(const CPath& owner, Source& source, double distance, int cornerStyle, bool cleanup, int layer,
                    int abortMode, int* abortFlag, bool* failed)
{
    OffsetJob job;
    job.distance = distance;
    job.cornerStyle = cornerStyle;
    job.cleanup = cleanup;
    job.tolerance = source.curved ? distance * kContourCurveSlack + kContourCurveFitSlack * WorkingTolerance(source.elems)
                                  : 1e-7 * std::max(1.0, distance);
    job.abortMode = abortMode;
    job.abortFlag = abortFlag;
    OffsetResult result;
    if (!OffsetRuns(source.elems, source.runs, job, &result))
        return nullptr;

    std::unique_ptr<CPath> path(new (std::nothrow) CPath(&owner.GetPen(), &owner.GetBrush(),
                                                         layer == kLayerAny ? owner.GetLayer() : layer, kPathDrawing));
    if (!path) {
        *failed = true;
        return nullptr;
    }
    const int onLayer = path->GetLayer();
    // A loop that starts inside a stretch of a curve's offset would cut that curve in two: it
    // starts where a stretch of curve begins, or at any other piece, instead.
    for (auto& loop : result.loops) {
        const std::size_t n = loop.size();
        if (n < 2 || !loop.front().curved || !loop.back().curved)
            continue;
        for (std::size_t k = 1; k < n; ++k)
            if (!loop[k].curved || !loop[k - 1].curved) {
                std::rotate(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(k), loop.end());
                break;
            }
    }
    for (const auto& chain : result.loops)
        if (!AppendSegments(chain, path.get(), owner.GetPen(), onLayer)) {
            *failed = true;
            return nullptr;
        }
    for (const auto& chain : result.open)
        if (!AppendSegments(chain, path.get(), owner.GetPen(), onLayer)) {
            *failed = true;
            return nullptr;
        }
    if (!path->Segments().HasShapes())
        return nullptr;
    path->Recalc();
    return path.release();
}

} // namespace contour

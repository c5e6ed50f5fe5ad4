// The outline union: the boundary of several shapes' outlines taken together, the source of a
// board side's isolation paths.
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "shapes/compound/contour_convert.h"
#include "shapes/compound/contour_nesting.h"
#include "shapes/compound/contour_offset.h"
#include "shapes/compound/contourconst.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/core/shapelist.h"

namespace {

using contour::Elem;
using Loops = std::vector<std::vector<Elem>>;

bool PollStop(int abortMode, int* abortFlag)
{
    if (!abortFlag)
        return false;
    PollAbort(abortMode, abortFlag);
    return *abortFlag != 0;
}

// The area a pen of the half width sweeps along the elements: every run is run out and back and
// contoured, which gives round ends and round joins.
Loops StrokeOutline(const std::vector<Elem>& centre, double halfWidth)
{
    Loops chains, open;
    contour::Chain(centre, kContourPointTolerance, true, &chains, &open);
    chains.insert(chains.end(), open.begin(), open.end());
    std::vector<Elem> source;
    std::vector<contour::Run> runs;
    auto add = [&](contour::Run& run, const Elem& e) {
        Elem s = e;
        s.src = static_cast<int>(source.size());
        source.push_back(s);
        contour::SegOffset seg;
        seg.first = seg.last = s.src;
        contour::OffsetElem(s, halfWidth, &seg.off);
        run.segs.push_back(std::move(seg));
    };
    for (const auto& chain : chains) {
        // An open run goes out and back as one closed run; a closed one bounds a band whose other
        // side is the right of its reverse.
        const bool closedChain = contour::Near(chain.front().a, chain.back().b, kContourPointTolerance);
        contour::Run run;
        run.closed = true;
        for (const Elem& e : chain)
            add(run, e);
        if (closedChain) {
            runs.push_back(std::move(run));
            run = contour::Run{};
            run.closed = true;
        }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            add(run, contour::Reversed(*it));
        runs.push_back(std::move(run));
    }
    contour::OffsetJob job;
    job.distance = halfWidth;
    job.cleanup = true;
    job.tolerance = 1e-7 * std::max(1.0, halfWidth);
    contour::OffsetResult result;
    contour::OffsetRuns(source, runs, job, &result);
    return result.loops;
}

// Outer loops anticlockwise, holes clockwise: a loop inside an odd number of the member's other
// loops is a hole.
void OrientLoops(Loops* loops)
{
    // Every probe is taken before any loop turns round, as the depths are counted on the loops as
    // they came.
    std::vector<int> depths(loops->size(), 0);
    {
        const contour::Nesting nesting(*loops);
        for (std::size_t i = 0; i < loops->size(); ++i)
            depths[i] = nesting.CountAround(contour::PointAt((*loops)[i].front(), 0.5), i);
    }
    for (std::size_t i = 0; i < loops->size(); ++i) {
        const int depth = depths[i];
        const double area = contour::ChainArea((*loops)[i]);
        if ((area < 0.0) == (depth % 2 == 0)) {
            auto& loop = (*loops)[i];
            std::reverse(loop.begin(), loop.end());
            for (Elem& e : loop)
                e = contour::Reversed(e);
        }
    }
}

// A path's outline is what it covers as drawn: a wide pen's band, or its open runs closed by
// running back along them. The union strokes tracks and wide runs itself and passes open
// hairlines on as open, so from a path it takes the path as it is; the band would be stroked a
// second time and give copper twice as wide, and a closed-up run would no longer be reported open.
int CopperOutline(CShape* shape, CShapeList* out, CIntersectParams* crossing, int abortMode, int* abortFlag)
{
    if (AsPath(shape))
        return shape->AppendPathSegments(out, crossing, 0, 0, 0, abortMode, abortFlag);
    return shape->AppendOutlineSegments(out, crossing, 0, abortMode, abortFlag);
}

} // namespace

void CPath::BuildOutlineUnion(CShapeList* shapes, CIntersectParams* crossing, CIntersectParams* sense, int abortMode,
                              int* abortFlag)
{
    if (abortMode != 0 && abortFlag && *abortFlag)
        return;
    if (abortFlag)
        *abortFlag = 0;
    DeleteSegments();
    m_pen.SetDefault();
    m_brush.SetNone();
    m_degenerate = false;
    m_closed = TRUE;
    if (!shapes)
        return;
    std::vector<Elem> all;
    Loops loose;
    try {
        int member = 0;
        for (POSITION pos = shapes->GetHeadPosition(); pos;) {
            CShape* shape = shapes->GetNextShape(pos);
            if (!shape)
                continue;
            CShapeListD outline;
            const int given = CopperOutline(shape, &outline, crossing, abortMode, abortFlag);
            if (abortFlag && *abortFlag)
                return;
            // A shape with extent always has an outline; none, or fewer pieces in the list than
            // the shape gave, means a copy or a list node could not be made.
            if ((given == 0 && shape->HasExtent()) || given > outline.CountShapes())
                throw std::bad_alloc();
            std::vector<Elem> elems;
            bool curved = false;
            for (POSITION at = outline.GetHeadPosition(); at;)
                contour::AppendElems(outline.GetNextShape(at), &elems, sense, &curved);
            outline.DeleteAll();
            if (elems.empty())
                continue;
            Loops loops;
            double width = shape->GetPen().IsNone() ? 0.0 : shape->GetPen().m_width;
            // A track drawn without width is still copper: as a hairline it would pass through
            // the pads it joins and be milled across them.
            if (!shape->GetPen().IsNone() && width < kPathNoPenWidth && shape->IsTrackPath())
                width = kPathHairlineCopperWidth;
            if (width > 0.0 && (shape->IsTrackPath() || !shape->IsClosed())) {
                // The copper of a track or a wide stroke is the area its pen covers.
                loops = StrokeOutline(elems, width / 2.0);
            } else {
                Loops open;
                contour::Chain(elems, kContourPointTolerance, true, &loops, &open);
                // A closed shape whose outline does not close lost a piece on the way.
                if (shape->IsClosed() && !open.empty())
                    throw std::bad_alloc();
                // Open hairline pieces bound no area: they pass through as they are, and the
                // board contour reports them as open.
                for (auto& chain : open)
                    loose.push_back(std::move(chain));
            }
            OrientLoops(&loops);
            ++member;
            for (auto& loop : loops)
                for (Elem& e : loop) {
                    e.member = member;
                    all.push_back(e);
                }
            if (PollStop(abortMode, abortFlag))
                return;
        }
        if (all.empty() && loose.empty())
            return;
        Loops loops;
        if (!all.empty()) {
            double scale = 1.0;
            for (const Elem& e : all)
                scale = std::max({scale, std::fabs(e.a.x), std::fabs(e.a.y), std::fabs(e.b.x), std::fabs(e.b.y)});
            const double eps = kContourRelativeEps * scale;
            struct Poll {
                int mode;
                int* flag;
            } poll{abortMode, abortFlag};
            std::vector<Elem> pieces;
            if (!contour::SplitAll(
                    all, &pieces, eps, [](const Elem& e, const Elem& f) { return e.member != f.member; },
                    [](void* p) {
                        auto* q = static_cast<Poll*>(p);
                        return PollStop(q->mode, q->flag);
                    },
                    &poll))
                return;

            // A piece stays when no other shape covers it; of two pieces along one stretch the one
            // of the earlier shape stays when they run the same way, and neither when they run
            // against each other (the edge two shapes share).
            std::vector<contour::Box> boxes;
            boxes.reserve(pieces.size());
            contour::Box extent = contour::BoxOf(pieces.front());
            for (const Elem& e : pieces) {
                boxes.push_back(contour::BoxOf(e));
                extent.x0 = std::min(extent.x0, boxes.back().x0);
                extent.y0 = std::min(extent.y0, boxes.back().y0);
                extent.x1 = std::max(extent.x1, boxes.back().x1);
                extent.y1 = std::max(extent.y1, boxes.back().y1);
            }
            contour::Grid grid;
            grid.Build(boxes);
            const double near = std::max(eps * 100.0, 1e-9);
            std::vector<Elem> kept;
            std::vector<std::pair<int, int>> windings;   // member, winding
            std::vector<int> onBoundary;
            for (const Elem& p : pieces) {
                const contour::Pt mid = contour::PointAt(p, 0.5);
                const contour::Pt dir = contour::DirAt(p, 0.5);
                bool drop = false;
                onBoundary.clear();
                grid.Query({mid.x - near, mid.y - near, mid.x + near, mid.y + near}, [&](int id) {
                    const Elem& q = pieces[static_cast<std::size_t>(id)];
                    if (drop || q.member == p.member || contour::DistanceTo(q, mid) > near)
                        return;
                    onBoundary.push_back(q.member);
                    // Compared where the two meet: the ends of a whole circle or a half turn say
                    // nothing of the way it runs there.
                    const bool same = contour::Dot(dir, contour::DirNear(q, mid)) > 0.0;
                    if (!same || q.member < p.member)
                        drop = true;
                });
                if (drop)
                    continue;
                windings.clear();
                grid.Query({mid.x, mid.y, extent.x1, mid.y}, [&](int id) {
                    const Elem& q = pieces[static_cast<std::size_t>(id)];
                    const contour::Box& b = boxes[static_cast<std::size_t>(id)];
                    if (q.member == p.member || b.y0 > mid.y || b.y1 < mid.y || b.x1 <= mid.x)
                        return;
                    const int w = contour::WindingTerm(q, mid);
                    if (w == 0)
                        return;
                    auto it = std::find_if(windings.begin(), windings.end(),
                                           [&](const auto& m) { return m.first == q.member; });
                    if (it == windings.end())
                        windings.emplace_back(q.member, w);
                    else
                        it->second += w;
                });
                for (const auto& [m, w] : windings)
                    if (w != 0 && std::find(onBoundary.begin(), onBoundary.end(), m) == onBoundary.end())
                        drop = true;
                if (!drop)
                    kept.push_back(p);
            }
            if (PollStop(abortMode, abortFlag))
                return;
            Loops open;
            contour::Chain(kept, std::max(eps * 10.0, 1e-9), false, &loops, &open);
        }
        std::unique_ptr<CPath> built(MakeEmptyLike(TRUE));
        if (!built)
            throw std::bad_alloc();
        loops.insert(loops.end(), loose.begin(), loose.end());
        for (const auto& loop : loops)
            if (!contour::AppendSegments(loop, built.get(), m_pen, m_layer))
                throw std::bad_alloc();
        for (POSITION pos = built->Segments().GetHeadPosition(); pos;)
            if (!m_segments.AddTailSafe(static_cast<CShape*>(built->Segments().GetNext(pos)))) {
                // The whole outline or none: the path keeps no part of it.
                m_segments.RemoveAll();
                break;
            }
        if (m_segments.HasShapes())
            built->Segments().RemoveAll();
    } catch (const std::bad_alloc&) {
        // The whole outline or none.
        DeleteSegments();
    }
    Recalc();
}

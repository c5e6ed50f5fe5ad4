// Cutting a path where it crosses itself, and rebuilding it from the loops that gives.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "foundation/intersectparams.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/contour_convert.h"
#include "shapes/compound/contourconst.h"
#include "shapes/compound/path.h"
#include "shapes/core/shapelist.h"
#include "shapes/curves/curve.h"
#include "shapes/lines/line.h"

namespace {

struct Poll {
    int mode;
    int* flag;
};

bool PollStop(void* data)
{
    auto* p = static_cast<Poll*>(data);
    if (!p->flag)
        return false;
    PollAbort(p->mode, p->flag);
    return *p->flag != 0;
}

// Lines, arcs and circles are cut exactly; curves at the crossings of their flattening's chords;
// other segments (poly-curves) are left whole.
bool IsCuttable(const CShape* s)
{
    return dynamic_cast<const CLine*>(s) || dynamic_cast<const CArc*>(s) || dynamic_cast<const CCircle*>(s);
}

// The elements of one segment are asked against each other only when they are chords of a curve
// and not next to each other: a curve crosses itself only in a loop.
bool Crosses(const contour::Elem& e, const contour::Elem& f)
{
    return e.member != f.member || (e.src >= 0 && f.src >= 0 && std::abs(e.src - f.src) > 1);
}

// A curve of the path as the chords of its flattening, each chord with the stretch of curve
// parameter it stands for.
struct CurveChords {
    int member = 0;
    CCurve* curve = nullptr;
    std::size_t first = 0, count = 0;   // its chords among the elements
    std::vector<double> t0, t1;
};

struct Cut {
    double t;
    contour::Pt p;
};

void AppendChords(CCurve* curve, int member, CIntersectParams* crossing, std::vector<contour::Elem>* elems,
                  std::vector<CurveChords>* curves)
{
    std::vector<CDPoint> flat;
    std::vector<double> ts;
    curve->Flatten(&flat, crossing, &ts);
    CurveChords chords;
    chords.member = member;
    chords.curve = curve;
    chords.first = elems->size();
    for (std::size_t k = 1; k < flat.size() && k < ts.size(); ++k) {
        if (flat[k - 1].x == flat[k].x && flat[k - 1].y == flat[k].y)
            continue;
        contour::Elem e = contour::MakeLine({flat[k - 1].x, flat[k - 1].y}, {flat[k].x, flat[k].y});
        e.member = member;
        e.src = static_cast<int>(chords.count++);
        elems->push_back(e);
        chords.t0.push_back(ts[k - 1]);
        chords.t1.push_back(ts[k]);
    }
    curves->push_back(std::move(chords));
}

// Where the other elements cross a curve's chords, as curve parameters in order. Each pair is
// asked in the order the splitter asks it, so the curve and its partner are cut at the very
// same point.
bool CurveCuts(const CurveChords& chords, const std::vector<contour::Elem>& elems,
               const std::vector<contour::Box>& boxes, const contour::Grid& grid, double eps, Poll* poll,
               std::vector<Cut>* cuts)
{
    std::vector<contour::Hit> hits;
    for (std::size_t n = 0; n < chords.count; ++n) {
        const std::size_t i = chords.first + n;
        contour::Box q = boxes[i];
        q.x0 -= eps;
        q.y0 -= eps;
        q.x1 += eps;
        q.y1 += eps;
        grid.Query(q, [&](int jd) {
            const auto j = static_cast<std::size_t>(jd);
            if (j == i || !boxes[i].Overlaps(boxes[j], eps) || !Crosses(elems[i], elems[j]))
                return;
            hits.clear();
            if (i < j)
                contour::Intersect(elems[i], elems[j], &hits, eps);
            else
                contour::Intersect(elems[j], elems[i], &hits, eps);
            for (const contour::Hit& h : hits) {
                const double s = i < j ? h.t1 : h.t2;
                cuts->push_back({chords.t0[n] + s * (chords.t1[n] - chords.t0[n]), h.p});
            }
        });
        if (poll->flag && PollStop(poll))
            return false;
    }
    std::sort(cuts->begin(), cuts->end(), [](const Cut& a, const Cut& b) { return a.t < b.t; });
    return true;
}

// The curve's pieces between its cuts, each running exactly between the cut points; none when
// no cut lies inside it.
bool CurvePieces(const CCurve& curve, const std::vector<Cut>& cuts, double eps,
                 std::vector<std::unique_ptr<CShape>>* pieces)
{
    const contour::Pt start{curve.First().x, curve.First().y}, end{curve.Last().x, curve.Last().y};
    contour::Pt from = start;
    double tFrom = 0.0;
    for (const Cut& cut : cuts) {
        // One crossing met on two chords at their common end is one cut; the same point met
        // again further along is the far side of a loop, a cut of its own.
        const bool again = contour::Near(cut.p, from, eps) && cut.t - tFrom < kContourCurveCutGap;
        if (again || contour::Near(cut.p, end, eps) || contour::Near(cut.p, start, eps))
            continue;
        std::unique_ptr<CShape> piece(curve.NewPiece(tFrom, cut.t, {from.x, from.y}, {cut.p.x, cut.p.y}, TRUE));
        if (!piece)
            return false;
        pieces->push_back(std::move(piece));
        from = cut.p;
        tFrom = cut.t;
    }
    if (pieces->empty())
        return true;
    std::unique_ptr<CShape> last(curve.NewPiece(tFrom, 1.0, {from.x, from.y}, curve.Last(), TRUE));
    if (!last)
        return false;
    pieces->push_back(std::move(last));
    return true;
}

} // namespace

int CPath::CutAtSelfCrossings(CIntersectParams* crossing, int abortMode, int* abortFlag)
{
    if (abortMode != 0 && abortFlag && *abortFlag)
        return kCutFailed;
    if (abortFlag)
        *abortFlag = 0;
    try {
        std::vector<CShape*> segments;
        std::vector<contour::Elem> elems;
        std::vector<CurveChords> curves;
        for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
            CShape* s = m_segments.GetNextShape(pos);
            if (!s)
                continue;
            const int index = static_cast<int>(segments.size());
            segments.push_back(s);
            if (auto* curve = dynamic_cast<CCurve*>(s)) {
                if (curve->IsBezier() && curve->IsNotDegenerate())
                    AppendChords(curve, index, crossing, &elems, &curves);
                continue;
            }
            if (!IsCuttable(s))
                continue;
            const std::size_t before = elems.size();
            bool curved = false;
            contour::AppendElems(s, &elems, crossing, &curved);
            for (std::size_t i = before; i < elems.size(); ++i)
                elems[i].member = index;
        }
        double scale = 1.0;
        for (const contour::Elem& e : elems)
            scale = std::max({scale, std::fabs(e.a.x), std::fabs(e.a.y), std::fabs(e.b.x), std::fabs(e.b.y)});
        const double eps = kContourRelativeEps * scale;
        Poll poll{abortMode, abortFlag};
        std::vector<contour::Elem> pieces;
        if (!contour::SplitAll(elems, &pieces, eps, Crosses, abortFlag ? PollStop : nullptr, &poll))
            return kCutFailed;
        std::vector<int> count(segments.size(), 0);
        for (const contour::Elem& p : pieces)
            ++count[static_cast<std::size_t>(p.member)];
        // The curves are cut on their own parameters; the splitter's pieces of their chords only
        // stand for them.
        std::vector<std::vector<std::unique_ptr<CShape>>> curvePieces(segments.size());
        if (!curves.empty()) {
            std::vector<contour::Box> boxes;
            boxes.reserve(elems.size());
            for (const contour::Elem& e : elems)
                boxes.push_back(contour::BoxOf(e));
            contour::Grid grid;
            grid.Build(boxes);
            for (const CurveChords& chords : curves) {
                std::vector<Cut> cuts;
                auto& own = curvePieces[static_cast<std::size_t>(chords.member)];
                if (!CurveCuts(chords, elems, boxes, grid, eps, &poll, &cuts) ||
                    !CurvePieces(*chords.curve, cuts, eps, &own))
                    return kCutFailed;
                count[static_cast<std::size_t>(chords.member)] = static_cast<int>(own.size());
            }
        }
        if (std::none_of(count.begin(), count.end(), [](int c) { return c > 1; }))
            return kCutNothing;
        // Every piece is made before the list changes, so that a failure leaves the path whole.
        std::unique_ptr<CPath> rebuilt(MakeEmptyLike(FALSE));
        if (!rebuilt)
            return kCutFailed;
        std::size_t next = 0;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            std::vector<contour::Elem> own;
            while (next < pieces.size() && pieces[next].member == static_cast<int>(i))
                own.push_back(pieces[next++]);
            if (!curvePieces[i].empty()) {
                for (auto& piece : curvePieces[i]) {
                    if (!rebuilt->AddSegment(piece.get(), FALSE))
                        return kCutFailed;
                    piece.release();
                }
            } else if (count[i] > 1 && !dynamic_cast<CCurve*>(segments[i])) {
                if (!contour::AppendSegments(own, rebuilt.get(), segments[i]->GetPen(), segments[i]->GetLayer()))
                    return kCutFailed;
            } else {
                auto* copy = static_cast<CShape*>(segments[i]->Duplicate());
                if (!copy || !rebuilt->AddSegment(copy, FALSE)) {
                    delete copy;
                    return kCutFailed;
                }
            }
        }
        if (!ReplaceSegments(rebuilt->Segments()))
            return kCutFailed;
        Recalc();
        return kCutDone;
    } catch (const std::bad_alloc&) {
        return kCutFailed;
    }
}

BOOL CPath::SplitAtSelfCrossings(CIntersectParams* crossing, int abortMode, int* abortFlag)
{
    return CutAtSelfCrossings(crossing, abortMode, abortFlag) == kCutDone;
}

int CPath::SplitAtIntersections(int abortMode, int* abortFlag)
{
    // The work goes on a copy whose segments replace the path's only when all of it succeeded:
    // running out of memory or an abort part way leaves the path as it was.
    std::unique_ptr<CPath> work(AsPath(CreateCopy(FALSE)));
    if (!work)
        return 2;
    int answer = 2;
    try {
        answer = work->RebuildAtIntersections(abortMode, abortFlag);
    } catch (const std::bad_alloc&) {
        return 2;
    }
    if (answer < 0 || !ReplaceSegments(work->Segments()))
        return 2;
    Recalc();
    return answer;
}

int CPath::RebuildAtIntersections(int abortMode, int* abortFlag)
{
    RemoveDegenerateSegments();
    const BOOL removed = RemoveBacktracks();
    if (!removed && IsClosed())
        return 0;
    if (IsDegenerate())
        return 2;
    if (abortFlag)
        *abortFlag = 0;
    if (removed)
        RemoveDegenerateSegments();
    if (!m_segments.HasShapes())
        return 2;
    CIntersectParams defaults;
    if (CutAtSelfCrossings(&defaults, abortMode, abortFlag) == kCutFailed)
        return -1;
    const int pieces = m_segments.CountShapes();
    CShapeListD loops, open;
    int loopCount = 0, openCount = 0;
    SplitIntoLoops(&loops, &open, &loopCount, &openCount, abortMode, abortFlag, TRUE);
    if ((abortFlag && *abortFlag) || m_segments.HasShapes() || !pieces)
        return -1;
    // Every loop and run goes back, each open run closed, or the rebuild fails. A piece taken
    // from its list is held until this path has it, also when running out of memory.
    while (CShape* taken = loops.RemoveFirstShape()) {
        std::unique_ptr<CShape> loop(taken);
        if (!AddFlattened(loop.get()))
            return -1;
        loop.release();
    }
    while (CShape* taken = open.RemoveFirstShape()) {
        std::unique_ptr<CShape> run(taken);
        CPath* path = AsPath(run.get());
        if (path && !path->CloseOpenRuns())
            return -1;
        if (path)
            path->RemoveBacktracks();
        if (!AddFlattened(run.get()))
            return -1;
        run.release();
    }
    Recalc();
    return m_segments.HasShapes() ? 1 : 2;
}

// Cutting a path where it crosses itself, and rebuilding it from the loops that gives.
#include <algorithm>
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

// Lines, arcs and circles are cut exactly; other segments (curves) are left whole.
bool IsCuttable(const CShape* s)
{
    return dynamic_cast<const CLine*>(s) || dynamic_cast<const CArc*>(s) || dynamic_cast<const CCircle*>(s);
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
        for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
            CShape* s = m_segments.GetNextShape(pos);
            if (!s)
                continue;
            const int index = static_cast<int>(segments.size());
            segments.push_back(s);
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
        Poll poll{abortMode, abortFlag};
        std::vector<contour::Elem> pieces;
        if (!contour::SplitAll(
                elems, &pieces, kContourRelativeEps * scale,
                [](const contour::Elem& e, const contour::Elem& f) { return e.member != f.member; },
                abortFlag ? PollStop : nullptr, &poll))
            return kCutFailed;
        std::vector<int> count(segments.size(), 0);
        for (const contour::Elem& p : pieces)
            ++count[static_cast<std::size_t>(p.member)];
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
            if (count[i] > 1) {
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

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

BOOL CPath::SplitAtSelfCrossings(CIntersectParams* crossing, int abortMode, int* abortFlag)
{
    if (abortMode != 0 && abortFlag && *abortFlag)
        return FALSE;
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
            return FALSE;
        std::vector<int> count(segments.size(), 0);
        for (const contour::Elem& p : pieces)
            ++count[static_cast<std::size_t>(p.member)];
        if (std::none_of(count.begin(), count.end(), [](int c) { return c > 1; }))
            return FALSE;
        // Every piece is made before the list changes, so that a failure leaves the path whole.
        std::unique_ptr<CPath> rebuilt(MakeEmptyLike(FALSE));
        if (!rebuilt)
            return FALSE;
        std::size_t next = 0;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            std::vector<contour::Elem> own;
            while (next < pieces.size() && pieces[next].member == static_cast<int>(i))
                own.push_back(pieces[next++]);
            if (count[i] > 1) {
                if (!contour::AppendSegments(own, rebuilt.get(), segments[i]->GetPen(), segments[i]->GetLayer()))
                    return FALSE;
            } else {
                auto* copy = static_cast<CShape*>(segments[i]->Duplicate());
                if (!copy || !rebuilt->AddSegment(copy, FALSE)) {
                    delete copy;
                    return FALSE;
                }
            }
        }
        // The pieces join the list before the old segments leave it, so that a list that cannot
        // take them leaves the path as it was.
        std::vector<POSITION> old;
        for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
            old.push_back(pos);
            m_segments.GetNext(pos);
        }
        const POSITION tail = m_segments.GetTailPosition();
        for (POSITION pos = rebuilt->Segments().GetHeadPosition(); pos;) {
            if (!m_segments.AddTailSafe(static_cast<CShape*>(rebuilt->Segments().GetNext(pos)))) {
                while (m_segments.GetTailPosition() != tail)
                    m_segments.RemoveTail();
                return FALSE;
            }
        }
        rebuilt->Segments().RemoveAll();
        for (POSITION pos : old) {
            delete static_cast<CShape*>(m_segments.GetAt(pos));
            m_segments.RemoveAt(pos);
        }
        Recalc();
        return TRUE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

int CPath::SplitAtIntersections(int abortMode, int* abortFlag)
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
    SplitAtSelfCrossings(&defaults, abortMode, abortFlag);
    CShapeListD loops, open;
    int loopCount = 0, openCount = 0;
    SplitIntoLoops(&loops, &open, &loopCount, &openCount, abortMode, abortFlag, TRUE);
    while (CShape* loop = loops.RemoveFirstShape())
        if (!AddFlattened(loop))
            delete loop;
    while (CShape* run = open.RemoveFirstShape()) {
        if (CPath* path = AsPath(run)) {
            path->CloseOpenRuns();
            path->RemoveBacktracks();
        }
        if (!AddFlattened(run))
            delete run;
    }
    Recalc();
    return m_segments.HasShapes() ? 1 : 2;
}

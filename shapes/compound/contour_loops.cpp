// Taking a path apart into closed loops and open runs, and building a path from shapes' outline
// pieces.
#include <algorithm>
#include <deque>
#include <memory>
#include <new>
#include <vector>

#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/core/pointbins.h"
#include "shapes/core/shapelist.h"

namespace {

CDPoint StartOf(const CShape* s)
{
    CDPoint p;
    s->GetStartPoint(&p);
    return p;
}

CDPoint EndOf(const CShape* s)
{
    CDPoint p;
    s->GetEndPoint(&p);
    return p;
}

// A list that cannot take a node ends the operation, which then gives everything back.
void Put(CShapeList& list, CShape* shape)
{
    if (!list.AddTailSafe(shape))
        throw std::bad_alloc();
}

void PutFirst(CShapeList& list, CShape* shape)
{
    if (!list.AddHeadSafe(shape))
        throw std::bad_alloc();
}

// A segment's ends meet in itself (a circle) or it is a closed path.
bool IsClosedSegment(const CShape* s) { return s->IsClosed(); }

} // namespace

void CPath::SplitIntoLoops(CShapeList* loops, CShapeList* open, int* loopCount, int* openCount, int abortMode,
                           int* abortFlag, BOOL allowReversing)
{
    if (loopCount)
        *loopCount = 0;
    if (openCount)
        *openCount = 0;
    if (abortMode != 0 && abortFlag && *abortFlag)
        return;
    if (abortFlag)
        *abortFlag = 0;
    std::vector<CShape*> input;
    try {
        input.reserve(static_cast<std::size_t>(m_segments.CountShapes()));
    } catch (const std::bad_alloc&) {
        return;
    }
    for (POSITION pos = m_segments.GetHeadPosition(); pos;)
        if (CShape* s = m_segments.GetNextShape(pos))
            input.push_back(s);
    // The paths made here; on a failed allocation their segments go back and they are deleted.
    std::vector<CPath*> made;
    std::vector<CShape*> reversed;
    auto newPath = [&]() {
        std::unique_ptr<CPath> p(MakeEmptyLike(FALSE));
        if (!p)
            throw std::bad_alloc();
        made.push_back(p.get());
        return p.release();
    };
    std::vector<CPath*> loopPaths, openPaths;
    try {
        std::vector<char> used(input.size(), 0);
        std::vector<CShape*> chain;
        // Dead ends go to the front: a double-ended queue takes them without moving the rest.
        std::deque<CShape*> leftover;
        // The segments filed by their ends, so that finding the next one of a chain looks only
        // near its end; the first unused segment only moves on.
        CPointBins starts, ends;
        for (std::size_t i = 0; i < input.size(); ++i) {
            starts.Add(StartOf(input[i]), i);
            ends.Add(EndOf(input[i]), i);
        }
        const bool binned = starts.Complete() && ends.Complete();
        std::size_t firstFree = 0;
        // The first unused open segment in the input's order that starts at e, or (reversing
        // allowed) ends there; the input's size when there is none.
        auto nextFrom = [&](const CDPoint& e) {
            std::size_t found = input.size();
            auto consider = [&](std::size_t i) {
                if (i < found && !used[i] && !IsClosedSegment(input[i]) &&
                    (StartOf(input[i]).Equals(e) || (allowReversing && EndOf(input[i]).Equals(e))))
                    found = i;
            };
            if (binned) {
                starts.ForEachNear(e, consider);
                if (allowReversing)
                    ends.ForEachNear(e, consider);
            } else {
                for (std::size_t i = 0; i < input.size() && found == input.size(); ++i)
                    consider(i);
            }
            return found;
        };
        auto closeChain = [&](std::size_t from) {
            CPath* loop = newPath();
            for (std::size_t i = from; i < chain.size(); ++i)
                Put(loop->m_segments, chain[i]);
            chain.resize(from);
            loop->Recalc();
            loopPaths.push_back(loop);
        };
        bool stopped = false;
        // Every step takes one segment into the chain or out of it, so the walk ends after at most
        // twice as many steps as there are segments.
        for (std::size_t step = 0; step <= 2 * input.size() + 1 && !stopped; ++step) {
            if (chain.empty()) {
                while (firstFree < used.size() && used[firstFree])
                    ++firstFree;
                if (firstFree == used.size())
                    break;
                const std::size_t i = firstFree;
                used[i] = 1;
                chain.push_back(input[i]);
                if (IsClosedSegment(input[i]))
                    closeChain(0);
                continue;
            }
            const CDPoint s = StartOf(chain.front()), e = EndOf(chain.back());
            const std::size_t found = nextFrom(e);
            if (found != input.size() && !StartOf(input[found]).Equals(e)) {
                input[found]->ReverseDirection(0);
                reversed.push_back(input[found]);
            }
            if (found == input.size()) {
                // A dead end: the last segment goes to the open pieces and the chain tries again.
                leftover.push_front(chain.back());
                chain.pop_back();
            } else {
                used[found] = 1;
                CShape* seg = input[found];
                const CDPoint end = EndOf(seg);
                chain.push_back(seg);
                if (end.Equals(s)) {
                    closeChain(0);
                } else {
                    for (std::size_t k = 1; k + 1 < chain.size(); ++k)
                        if (StartOf(chain[k]).Equals(end)) {
                            closeChain(k);
                            break;
                        }
                }
            }
            PollAbort(abortMode, abortFlag);
            stopped = abortFlag && *abortFlag;
        }
        // What was not reached (after an abort) stays with the open pieces, in its order.
        leftover.insert(leftover.begin(), chain.begin(), chain.end());
        for (std::size_t i = 0; i < input.size(); ++i)
            if (!used[i])
                leftover.push_back(input[i]);

        // The open pieces in runs of segments that follow one another.
        CPath* run = nullptr;
        for (CShape* seg : leftover) {
            if (!run || !EndOf(run->m_segments.GetLastShape()).Equals(StartOf(seg))) {
                run = newPath();
                openPaths.push_back(run);
            }
            Put(run->m_segments, seg);
        }
        // Runs that meet end to start (or, reversed, end to end or start to start) become one.
        bool joinedReversed = false;
        for (std::size_t g = 0; g < openPaths.size(); ++g) {
            for (std::size_t m = g + 1; m < openPaths.size();) {
                CPath* a = openPaths[g];
                CPath* b = openPaths[m];
                const CDPoint as = StartOf(a->m_segments.GetFirstShape()), ae = EndOf(a->m_segments.GetLastShape());
                const CDPoint bs = StartOf(b->m_segments.GetFirstShape()), be = EndOf(b->m_segments.GetLastShape());
                int how = 0;
                if (bs.Equals(ae))
                    how = 1;
                else if (be.Equals(as))
                    how = 2;
                else if (allowReversing && be.Equals(ae))
                    how = 3;
                else if (allowReversing && bs.Equals(as))
                    how = 4;
                if (how == 0) {
                    ++m;
                    continue;
                }
                if (how >= 3) {
                    b->ReverseDirection(0);
                    joinedReversed = true;
                }
                std::vector<CShape*> segs;
                while (CShape* x = b->m_segments.RemoveFirstShape())
                    segs.push_back(x);
                if (how == 1 || how == 3)
                    for (CShape* x : segs)
                        Put(a->m_segments, x);
                else
                    for (auto it = segs.rbegin(); it != segs.rend(); ++it)
                        PutFirst(a->m_segments, *it);
                openPaths.erase(openPaths.begin() + static_cast<std::ptrdiff_t>(m));
                m = g + 1;
            }
        }
        for (CPath* p : openPaths)
            p->Recalc();
        if (joinedReversed)
            for (auto it = openPaths.begin(); it != openPaths.end();) {
                if ((*it)->IsClosed()) {
                    loopPaths.push_back(*it);
                    it = openPaths.erase(it);
                } else {
                    ++it;
                }
            }
        // The runs joined into others are left empty and are not handed over; they are marked
        // now, while a failed allocation still puts everything back.
        std::vector<char> handedOver(made.size(), 0);
        {
            std::vector<CPath*> kept(loopPaths);
            kept.insert(kept.end(), openPaths.begin(), openPaths.end());
            std::sort(kept.begin(), kept.end());
            for (std::size_t i = 0; i < made.size(); ++i)
                handedOver[i] = std::binary_search(kept.begin(), kept.end(), made[i]) ? 1 : 0;
        }
        // Hand over: the lists take the paths, the input keeps nothing. A list that cannot take
        // a path gives back what it took, and everything goes back into the input.
        const POSITION loopsTail = loops->GetTailPosition();
        const POSITION openTail = open->GetTailPosition();
        try {
            for (CPath* p : loopPaths)
                Put(*loops, p);
            for (CPath* p : openPaths)
                Put(*open, p);
        } catch (const std::bad_alloc&) {
            for (CShapeList* list : {loops, open}) {
                const POSITION keep = list == loops ? loopsTail : openTail;
                while (list->GetTailPosition() && list->GetTailPosition() != keep)
                    list->RemoveTail();
            }
            throw;
        }
        m_segments.RemoveAll();
        for (std::size_t i = 0; i < made.size(); ++i)
            if (!handedOver[i]) {
                made[i]->m_segments.RemoveAll();
                delete made[i];
            }
        if (loopCount)
            *loopCount = static_cast<int>(loopPaths.size());
        if (openCount)
            *openCount = static_cast<int>(openPaths.size());
        Recalc();
    } catch (const std::bad_alloc&) {
        // Nothing is lost: every segment stays where it was, in its direction.
        for (CPath* p : made) {
            p->m_segments.RemoveAll();
            delete p;
        }
        // The input's own list was never touched before the hand-over.
        for (CShape* s : reversed)
            s->ReverseDirection(0);
    }
}

void CPath::BuildFromShapes(CShapeList* shapes, BOOL formLoops, CIntersectParams* crossing, int abortMode,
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
    // A source missing a piece would be contoured as if it were whole: memory running out on the
    // way leaves the path empty and goes on to the caller as the shortage it is.
    auto shortage = []() { throw std::bad_alloc(); };
    try {
        for (POSITION pos = shapes->GetHeadPosition(); pos;) {
            if (CShape* shape = shapes->GetNextShape(pos)) {
                const int wanted = shape->CountMembers();
                if (shape->AppendPathSegments(&m_segments, crossing, 1, 0, 2, abortMode, abortFlag) < wanted &&
                    !(abortFlag && *abortFlag))
                    shortage();
            }
            if (abortFlag && *abortFlag)
                return;
        }
        Recalc();
        NormaliseSegments();
        RemoveDegenerateSegments();
        const int chained = m_segments.CountShapes();
        ChainSegments(0, TRUE, abortMode, abortFlag);
        if (abortFlag && *abortFlag)
            return;
        if (m_segments.CountShapes() != chained)
            shortage();
        if (!formLoops) {
            CloseByRetracing(crossing);
            if (m_segments.CountShapes() < 2 * chained)
                shortage();
            Recalc();
            return;
        }
        if (CutAtSelfCrossings(crossing, abortMode, abortFlag) == kCutFailed && !(abortFlag && *abortFlag))
            shortage();
        const int pieces = m_segments.CountShapes();
        CShapeListD loops, open;
        int loopCount = 0, openCount = 0;
        SplitIntoLoops(&loops, &open, &loopCount, &openCount, abortMode, abortFlag, FALSE);
        if (m_segments.HasShapes() && !(abortFlag && *abortFlag))
            shortage();
        while (CShape* loop = loops.RemoveFirstShape()) {
            std::unique_ptr<CShape> held(loop);
            if (!AddFlattened(loop))
                shortage();
            held.release();   // spliced in; the emptied loop went with it
        }
        while (CShape* run = open.RemoveFirstShape()) {
            std::unique_ptr<CShape> held(run);
            const int there = run->CountMembers();
            if (CPath* path = AsPath(run)) {
                path->CloseByRetracing(crossing);
                if (path->CountMembers() < 2 * there)
                    shortage();
            }
            if (!AddFlattened(run))
                shortage();
            held.release();
        }
        if (m_segments.CountShapes() < pieces && !(abortFlag && *abortFlag))
            shortage();
        Recalc();
    } catch (const std::bad_alloc&) {
        DeleteSegments();
        Recalc();
        throw;
    }
}

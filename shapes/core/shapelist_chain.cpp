// Segment chaining: ordering a path's segments end to start, turning segments round where
// allowed, and closing small gaps.
#include <cfloat>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/geomconst.h"
#include "foundation/kvobject.h"
#include "shapes/core/pointbins.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/shapesupport.h"

namespace {
// Turns below this, or within it of a full turn, count as straight on.
constexpr double kStraightTurn = 1e-6;
// The literal is 2π less 1e-6, so it has to be changed together with kStraightTurn if that
// tolerance moves.
constexpr double kNearFullTurn = 6.283184307;
// Worse than any turn a candidate can report.
constexpr double kNoTurnYet = 9.0;
constexpr char kCircleClass[] = "CCircle";

// The cast is unchecked, so the list may hold nothing but CShape members. A null member comes
// through as null, which StartOf and EndOf turn into a plain FALSE.
CShape* At(const CShapeList& list, POSITION pos) { return static_cast<CShape*>(list.GetAt(pos)); }

POSITION NextOf(const CShapeList& list, POSITION pos)
{
    // GetNext advances the position by reference; working on the by-value parameter leaves the
    // caller's own position where it was. The position passed in must not be null, and null comes
    // back at the tail.
    list.GetNext(pos);
    return pos;
}

POSITION PrevOf(const CShapeList& list, POSITION pos)
{
    list.GetPrev(pos);
    return pos;
}

// Fails for a null segment as well as for one that cannot give the point, so callers read p only
// after a TRUE result.
BOOL StartOf(const CShape* s, CDPoint* p) { return s && s->GetStartPoint(p); }
BOOL EndOf(const CShape* s, CDPoint* p) { return s && s->GetEndPoint(p); }

// Moves the node's member to directly after (or before) the target; returns its new position.
POSITION MoveAfter(CShapeList& list, POSITION target, POSITION node)
{
    // The member has to be fetched first, because RemoveAt frees the node. After the call the old
    // position is dead and only the returned one may be used; target must be a different node.
    CObject* member = list.GetAt(node);
    list.RemoveAt(node);
    return list.InsertAfter(target, member);
}

POSITION MoveBefore(CShapeList& list, POSITION target, POSITION node)
{
    CObject* member = list.GetAt(node);
    list.RemoveAt(node);
    return list.InsertBefore(target, member);
}

// The walks can revisit a segment; this bounds them whatever the geometry.
long long StepBudget(const CShapeList& list)
{
    // Widening before the multiplication matters: 50,000 segments squared is 2.5 billion, beyond a
    // 32-bit int. For 3 segments the budget is 9 + 12 + 4 = 25 steps.
    const long long n = list.GetCount();
    return n * n + 4 * n + 4;
}

bool Stopped(int abortMode, int* abortFlag)
{
    // Polling comes first so that the flag read below is current. With abortMode 0 the flag is
    // ignored and the walk runs to its end.
    PollAbort(abortMode, abortFlag);
    return abortMode != 0 && abortFlag && *abortFlag;
}
}  // namespace

// Greedy forward pass: each segment pulls the first later one that continues it to directly behind
// itself, then the walk steps onto that one. With turning allowed, A(0→1), B(5→6), C(2→1) becomes
// A, C(1→2), B. Nodes are relinked within this list; no segment is copied.
void CShapeList::ChainSegments(int reversal, BOOL allowReverse, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    // The segments after the walk's place are those it has not reached yet; filed by their ends,
    // they tell at once when none of them can follow (the end of every closed run), which would
    // otherwise cost a walk over the rest of the list.
    struct Filed {
        std::size_t id = 0;
        // Kept as filed, so that Remove gets the very coordinates Add was given, even if the
        // segment has been turned round in between.
        std::vector<CDPoint> points;
    };
    CPointBins ends;
    std::unordered_map<const CShape*, Filed> filed;
    std::vector<const CShape*> ids;
    bool repeated = false;
    for (POSITION pos = GetHeadPosition(); pos; pos = NextOf(*this, pos)) {
        const CShape* s = At(*this, pos);
        if (!s)
            continue;
        if (filed.count(s)) {
            repeated = true;
            continue;
        }
        Filed& f = filed[s];
        f.id = ids.size();
        ids.push_back(s);
        CDPoint p;
        if (StartOf(s, &p))
            f.points.push_back(p);
        if (EndOf(s, &p))
            f.points.push_back(p);
        for (const CDPoint& q : f.points)
            ends.Add(q, f.id);
    }
    // Takes a segment out of the bins once the walk stands on it. This must happen before
    // anyCanFollow is asked, or a segment whose start meets its own end would count as its own
    // follower.
    auto reached = [&](const CShape* s) {
        const auto it = filed.find(s);
        if (it == filed.end())
            return;
        for (const CDPoint& q : it->second.points)
            ends.Remove(q, it->second.id);
        filed.erase(it);
    };
    auto anyCanFollow = [&](const CDPoint& e) {
        // A member listed twice is still ahead after its first visit: the bins cannot tell.
        if (!ends.Complete() || repeated)
            return true;
        // Nearby ids are only candidates; the decision rests on the same Equals tests the walk
        // below uses. The two must stay in step, since a false answer here skips the walk
        // altogether.
        bool any = false;
        ends.ForEachNear(e, [&](std::size_t id) {
            CDPoint q;
            any = any || (StartOf(ids[id], &q) && q.Equals(e)) || (allowReverse && EndOf(ids[id], &q) && q.Equals(e));
        });
        return any;
    };
    for (POSITION sPos = GetHeadPosition(); sPos; sPos = NextOf(*this, sPos)) {
        CDPoint e;
        reached(At(*this, sPos));
        if (CShape* s = At(*this, sPos); EndOf(s, &e) && anyCanFollow(e)) {
            POSITION found = nullptr;
            for (POSITION p = NextOf(*this, sPos); p && !found; p = NextOf(*this, p)) {
                CShape* candidate = At(*this, p);
                CDPoint q;
                // List order decides before direction does: an earlier candidate that fits by its
                // end is taken ahead of a later one that fits by its start. Turning it at once
                // makes its start the joining point.
                if (StartOf(candidate, &q) && q.Equals(e)) {
                    found = p;
                } else if (allowReverse && EndOf(candidate, &q) && q.Equals(e)) {
                    candidate->ReverseDirection(reversal);
                    found = p;
                }
            }
            if (found && found != NextOf(*this, sPos))
                MoveAfter(*this, sPos, found);
        }
        if (Stopped(abortMode, abortFlag))
            return;
    }
}

// ChainSegments only looks forward from each segment, so a chain entered in its middle keeps its
// earlier part behind it. This second pass pulls such predecessors in front: B(1→2), C(2→3),
// A(0→1) leaves the first pass unchanged and ends as A, B, C.
void CShapeList::ChainAndExtend(int reversal, BOOL allowReverse, int abortMode, int* abortFlag)
{
    ChainSegments(reversal, allowReverse, abortMode, abortFlag);
    if (abortMode != 0 && abortFlag && *abortFlag)
        return;
    // The walk below can jump back to a segment it has just moved forward, so reaching the tail is
    // not enough to guarantee an end.
    long long budget = StepBudget(*this);
    for (POSITION sPos = GetHeadPosition(); sPos && budget-- > 0;) {
        CShape* s = At(*this, sPos);
        CDPoint a, run;
        if (!StartOf(s, &a) || !EndOf(s, &run)) {
            sPos = NextOf(*this, sPos);
            if (Stopped(abortMode, abortFlag))
                return;
            continue;
        }
        // Follows the run from S through its touching neighbours. A run that returns to its own
        // start needs no predecessor, and the search for one is skipped.
        bool closed = run.Equals(a) != FALSE;
        for (POSITION p = NextOf(*this, sPos); p && !closed; p = NextOf(*this, p)) {
            CDPoint q;
            CShape* next = At(*this, p);
            // The order of these tests matters: run is compared with the next start before EndOf
            // overwrites it with the next end.
            if (!StartOf(next, &q) || q.NotEquals(run) || !EndOf(next, &run))
                break;
            closed = run.Equals(a) != FALSE;
        }
        POSITION lastMoved = nullptr;
        if (!closed) {
            bool taken = false;
            const POSITION after = NextOf(*this, sPos);
            for (POSITION p = after; p;) {
                // Read before any move, since MoveBefore frees the node at p.
                const POSITION following = NextOf(*this, p);
                CShape* candidate = At(*this, p);
                CDPoint q;
                bool match = false;
                if (EndOf(candidate, &q) && q.Equals(a)) {
                    // A segment already ending at S's start is accepted even after an earlier
                    // match, but none is turned round once one has been taken. Each goes directly
                    // before S, so the last one moved ends up adjacent to it.
                    match = true;
                } else if (!taken && allowReverse && StartOf(candidate, &q) && q.Equals(a)) {
                    candidate->ReverseDirection(reversal);
                    match = true;
                }
                if (match) {
                    taken = true;
                    if (p != after)
                        lastMoved = MoveBefore(*this, sPos, p);
                }
                p = following;
            }
        }
        // Resuming at the moved segment lets its own start be searched for predecessors, so the
        // chain grows backwards link by link.
        sPos = lastMoved ? lastMoved : NextOf(*this, sPos);
        if (Stopped(abortMode, abortFlag))
            return;
    }
}

// Where several later segments start at the same point, this picks by turn angle instead of list
// order. Segments are never turned round here, so only starts are compared.
void CShapeList::ChainSmoothest(int abortMode, int* abortFlag, BOOL includeCircles)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    for (POSITION sPos = GetHeadPosition(); sPos; sPos = NextOf(*this, sPos)) {
        CShape* s = At(*this, sPos);
        CDPoint e;
        if (EndOf(s, &e)) {
            const double arrival = s->GetEndAngleBack();
            double bestTurn = kNoTurnYet;
            double bestSecond = DBL_MAX;
            POSITION best = nullptr;
            for (POSITION p = NextOf(*this, sPos); p; p = NextOf(*this, p)) {
                CShape* candidate = At(*this, p);
                CDPoint q;
                if (!StartOf(candidate, &q) || q.NotEquals(e))
                    continue;
                if (!includeCircles && IsShapeKind(candidate, kCircleClass))
                    continue;
                double turn = 0.0, second = 0.0;
                if (!candidate->CurvatureAtStart(arrival, &turn, &second))
                    continue;
                // Near-straight candidates are ranked by the sign of second: a turn of 1e-7
                // becomes 0 and beats every larger turn if second is positive, otherwise it
                // becomes a full turn and loses to, say, 3.0.
                if (turn < kStraightTurn || turn > kNearFullTurn)
                    turn = second > 0.0 ? 0.0 : kTwoPi;
                // Turns within the tolerance are a tie, settled by the smaller second; if that is
                // equal too, the earlier candidate stays. The first candidate beats kNoTurnYet
                // because 9.0 exceeds a full turn.
                const bool wins = std::fabs(turn - bestTurn) < kGeomTolerance ? second < bestSecond : turn < bestTurn;
                if (wins) {
                    bestTurn = turn;
                    bestSecond = second;
                    best = p;
                }
            }
            if (best && best != NextOf(*this, sPos))
                MoveAfter(*this, sPos, best);
        }
        if (Stopped(abortMode, abortFlag))
            return;
    }
}

// Searches from the tail towards the head and remembers where the last match was, which suits
// lists stored back to front. In S1, S4, S3, S2 the first look finds S2, and the next search
// begins right at S3.
void CShapeList::ChainBackwards(int reversal, BOOL allowReverse, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    POSITION search = GetTailPosition();
    for (POSITION sPos = GetHeadPosition(); sPos; sPos = NextOf(*this, sPos)) {
        CShape* s = At(*this, sPos);
        CDPoint e;
        // Only segments after S are candidates; a search position behind S starts again at the tail.
        bool searchAfter = false;
        for (POSITION p = NextOf(*this, sPos); p && !searchAfter; p = NextOf(*this, p))
            searchAfter = p == search;
        if (!searchAfter)
            search = GetTailPosition();
        // The two are equal only when S is the tail, where no candidates remain.
        if (EndOf(s, &e) && search != sPos) {
            POSITION found = nullptr;
            const POSITION start = search;
            POSITION p = start;
            for (int steps = GetCount(); steps-- > 0 && p && !found;) {
                CShape* candidate = At(*this, p);
                CDPoint q;
                if (StartOf(candidate, &q) && q.Equals(e)) {
                    found = p;
                } else if (allowReverse && EndOf(candidate, &q) && q.Equals(e)) {
                    candidate->ReverseDirection(reversal);
                    found = p;
                }
                if (!found) {
                    p = PrevOf(*this, p);
                    // Wrapping round before S is reached keeps already chained segments out of the
                    // search; coming back to start means every candidate has been tried.
                    if (p == sPos || !p)
                        p = GetTailPosition();
                    if (p == start)
                        break;
                }
            }
            if (!found) {
                search = GetTailPosition();
            } else if (found == NextOf(*this, sPos)) {
                search = GetTailPosition();
            } else {
                // Must be read before MoveAfter frees the found node. As found is not S's direct
                // neighbour here, its predecessor still lies after S.
                search = PrevOf(*this, found);
                MoveAfter(*this, sPos, found);
            }
        }
        if (Stopped(abortMode, abortFlag))
            return;
    }
}

// Exact joins are tried first, as in ChainSegments. Failing that, the nearest end within maxGap is
// joined by moving both ends to their midpoint, which alters the geometry of the segments.
void CShapeList::ChainClosingGaps(int reversal, double maxGap, BOOL allowReverse, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    // Marks the first segment of the present chain. The position stays valid through the moves
    // because only nodes after S are relinked, and this one is S or lies before it.
    POSITION firstPos = GetHeadPosition();
    CDPoint chainStart;
    bool haveStart = firstPos && StartOf(At(*this, firstPos), &chainStart);
    bool newChain = false;
    for (POSITION sPos = GetHeadPosition(); sPos; sPos = NextOf(*this, sPos)) {
        CShape* s = At(*this, sPos);
        if (newChain) {
            firstPos = sPos;
            haveStart = StartOf(s, &chainStart);
            newChain = false;
        }
        CDPoint e;
        if (!EndOf(s, &e)) {
            if (Stopped(abortMode, abortFlag))
                return;
            continue;
        }
        if (haveStart && e.Equals(chainStart)) {
            newChain = true;
        } else {
            POSITION found = nullptr;
            for (POSITION p = NextOf(*this, sPos); p && !found; p = NextOf(*this, p)) {
                CShape* candidate = At(*this, p);
                CDPoint q;
                if (StartOf(candidate, &q) && q.Equals(e)) {
                    found = p;
                } else if (allowReverse && EndOf(candidate, &q) && q.Equals(e)) {
                    candidate->ReverseDirection(reversal);
                    found = p;
                }
            }
            if (found) {
                if (found != NextOf(*this, sPos))
                    MoveAfter(*this, sPos, found);
            } else {
                // The nearest loose end within the gap limit, against the way back to the start.
                POSITION nearest = nullptr;
                bool nearestByEnd = false;
                // Starting at the limit with a strict comparison means a gap of exactly maxGap is
                // left open. At equal distance the earlier candidate wins, and its start wins over
                // its end.
                double nearestDistance = maxGap;
                CDPoint nearPoint;
                for (POSITION p = NextOf(*this, sPos); p; p = NextOf(*this, p)) {
                    CShape* candidate = At(*this, p);
                    CDPoint q;
                    if (StartOf(candidate, &q) && e.Distance(q) < nearestDistance) {
                        nearestDistance = e.Distance(q);
                        nearest = p;
                        nearestByEnd = false;
                        nearPoint = q;
                    }
                    if (allowReverse && EndOf(candidate, &q) && e.Distance(q) < nearestDistance) {
                        nearestDistance = e.Distance(q);
                        nearest = p;
                        nearestByEnd = true;
                        nearPoint = q;
                    }
                }
                const double d = haveStart ? e.Distance(chainStart) : DBL_MAX;
                // Closing the chain must be strictly nearer than the best loose end, or than
                // maxGap if there is none. With a loose end at 0.3, a start 0.2 away closes the
                // chain, while one at 0.3 away loses to the loose end.
                if (haveStart && d < nearestDistance) {
                    CDPoint m;
                    m.SetMidpoint(e, chainStart);
                    // Each side moves half the gap: an end at x = 10 and a start at x = 10.2 meet
                    // at 10.1. A segment that refuses the new point is not normalised.
                    if (s->SetEndPoint(m))
                        s->Normalise(reversal, nullptr);
                    CShape* first = At(*this, firstPos);
                    if (first && first->SetStartPoint(m))
                        first->Normalise(reversal, nullptr);
                    chainStart = m;
                    newChain = true;
                } else if (nearest) {
                    CDPoint m;
                    m.SetMidpoint(e, nearPoint);
                    CShape* candidate = At(*this, nearest);
                    // Turning has to precede SetStartPoint, so that the end that was matched is
                    // the one moved to the midpoint.
                    if (nearestByEnd)
                        candidate->ReverseDirection(reversal);
                    if (s->SetEndPoint(m))
                        s->Normalise(reversal, nullptr);
                    if (candidate->SetStartPoint(m))
                        candidate->Normalise(reversal, nullptr);
                    if (nearest != NextOf(*this, sPos))
                        MoveAfter(*this, sPos, nearest);
                }
            }
        }
        if (Stopped(abortMode, abortFlag))
            return;
    }
}

// Turning the segments alone breaks a chain; reversing the order as well keeps it joined. A(0→1),
// B(1→2) then becomes B(2→1), A(1→0).
void CShapeList::ReverseDirection(int reversal, BOOL reverseOrder)
{
    if (reverseOrder)
        Reverse();
    for (POSITION pos = GetHeadPosition(); pos;) {
        if (CShape* s = GetNextShape(pos))
            s->ReverseDirection(reversal);
    }
}

// Returns 1 when the segments match pair by pair in order, 2 when they match only after this list
// is run backwards, and 0 otherwise. A failed copy also gives 0.
int CShapeList::IsSameAs(const CShapeList* other, BOOL allowReversed) const
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    auto pairwise = [](const CShapeList& mine, const CShapeList& theirs) {
        POSITION a = mine.GetHeadPosition();
        POSITION b = theirs.GetHeadPosition();
        for (;;) {
            CShape* x = mine.GetNextShape(a);
            CShape* y = theirs.GetNextShape(b);
            // Both lists must run out together, so a list that is merely the beginning of the
            // other does not match, while two empty lists do.
            if (!x || !y)
                return !x && !y;
            if (!x->IsSameAs(y, 0))
                return false;
        }
    };
    if (pairwise(*this, *other))
        return 1;
    if (!allowReversed)
        return 0;
    // The method is const, so the reversal is done on a copy. Order and directions are both
    // reversed, which lets A(0→1), B(1→2) match a list holding (2→1), (1→0).
    CShapeListD reversed;
    int failed = 0;
    reversed.Copy(this, FALSE, &failed);
    if (failed)
        return 0;
    reversed.ReverseDirection(0, TRUE);
    return pairwise(reversed, *other) ? 2 : 0;
}

/*
 * Reorders loose point nodes into polylines by repeated nearest-neighbour search, then extends or
 * closes the ends of the chains it made. ChainPoints moves the nodes from the list into a vector
 * of plain pointers, runs OrderIntoChains and, unless stopped, JoinEnds, and then puts the nodes
 * back in their new order. JoinEnds has to come second, since it finds the chains by their move
 * nodes. Both steps ask the same ObstacleTest whether a segment crosses the outline, and both
 * watch the same abort flag.
 */
#include "shapes/core/pointchain.h"

#include <cmath>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "foundation/kvobject.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapekinds.h"

namespace {

// Larger than any distance in a drawing: where the search for the nearest point starts.
constexpr double kFarAway = 2147483647.0;
// Scratch intersection lists of the obstacle test.
constexpr int kScratchBlock = 10;

// Whether a segment between two points stays clear of the shape's outline.
class ObstacleTest {
public:
    explicit ObstacleTest(CShape* shape) : m_shape(shape)
    {
        // One segment is made here and moved for each test, so a test creates no shape of its own.
        if (shape)
            m_segment.reset(NewStraightLine(CDPoint(), CDPoint(1.0, 0.0), CShapePen(), CShapeBrush(), shape->GetLayer()));
    }
    bool IsFree(const CDPoint& a, const CDPoint& b)
    {
        // Without a shape, or when the segment could not be made, every joint counts as free.
        if (!m_shape || !m_segment)
            return true;
        m_segment->SetEndPointsRecalc(a, b);
        CDPointTypeListD hits(kScratchBlock);
        CIntersectParams params;
        const int count = m_segment->IntersectWithShape(m_shape, &hits, &params);
        hits.DeleteAll();
        return count == 0;
    }

private:
    CShape* m_shape;
    std::unique_ptr<CShape> m_segment;
};

using Nodes = std::vector<CDPointType*>;

// A stop needs a non-zero abort mode as well as a raised flag.
bool Stopped(int abortMode, int* abortFlag) { return abortMode != 0 && abortFlag && *abortFlag; }

void Poll(int abortMode, int* abortFlag)
{
    if (abortFlag)
        PollAbort(abortMode, abortFlag);
}

// Moves the node at index `from` to index `to` (to <= from), keeping the order of the others.
void MoveNode(Nodes& nodes, std::size_t from, std::size_t to)
{
    CDPointType* node = nodes[from];
    nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(from));
    nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(to), node);
}

// Works in place like a selection sort: nodes before `rest` belong to finished chains, those from
// `rest` to `current` form the present one, and the others are still free. With join 2, the points
// (0,0), (5,0), (1,0) give the chain (0,0), (1,0), while (5,0) starts its own because it lies 4
// away.
void OrderIntoChains(Nodes& nodes, ObstacleTest& obstacles, double join, int abortMode, int* abortFlag)
{
    std::size_t rest = 0;
    while (rest < nodes.size() && !Stopped(abortMode, abortFlag)) {
        std::size_t lowest = rest;
        for (std::size_t i = rest + 1; i < nodes.size(); ++i) {
            const CDPointType* n = nodes[i];
            const CDPointType* l = nodes[lowest];
            if (n->y < l->y || (n->y == l->y && n->x < l->x))
                lowest = i;
        }
        MoveNode(nodes, lowest, rest);
        nodes[rest]->type = kChainMove;
        std::size_t current = rest;
        while (current + 1 < nodes.size() && !Stopped(abortMode, abortFlag)) {
            const CDPoint from = nodes[current]->GetPoint();
            double best = kFarAway;
            std::optional<std::size_t> nearest;
            for (std::size_t i = current + 1; i < nodes.size(); ++i) {
                const CDPoint to = nodes[i]->GetPoint();
                const double d = from.Distance(to);
                // The distance is compared first, so the outline test runs only for a candidate
                // that would win. On a tie the earlier node stays.
                if (d < best && obstacles.IsFree(from, to)) {
                    best = d;
                    nearest = i;
                }
                Poll(abortMode, abortFlag);
                // A stop may come in mid-search: nodes have only changed places within the vector,
                // so the caller can still return them all.
                if (Stopped(abortMode, abortFlag))
                    return;
            }
            // `best` belongs to the nearest node that can be reached freely; if even that one is
            // too far, the chain ends.
            if (!nearest || best > join)
                break;
            MoveNode(nodes, *nearest, current + 1);
            ++current;
        }
        rest = current + 1;
    }
}

// The nearest node outside [first, last) to a point; strictly nearer wins.
std::optional<std::size_t> NearestOutside(const Nodes& nodes, std::size_t first, std::size_t last, const CDPoint& p)
{
    std::optional<std::size_t> found;
    double best = kFarAway;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (i >= first && i < last)
            continue;
        const double d = p.Distance(nodes[i]->GetPoint());
        if (d < best) {
            best = d;
            found = i;
        }
    }
    return found;
}

// No node of the chain lies nearer to the point than the distance.
bool ChainKeepsClear(const Nodes& nodes, std::size_t first, std::size_t last, const CDPoint& p, double distance)
{
    for (std::size_t i = first; i < last; ++i) {
        if (p.Distance(nodes[i]->GetPoint()) < distance)
            return false;
    }
    return true;
}

CDPointType* NewNode(const CDPoint& p, int type) { return new (std::nothrow) CDPointType(p, type); }

// Tests both end points of each chain, p and q, against the nodes outside it. An end gains a copy
// of its target point, not the target's node, so the other chain stays whole.
void JoinEnds(Nodes& nodes, ObstacleTest& obstacles, double join, int abortMode, int* abortFlag)
{
    for (std::size_t s = 0; s < nodes.size() && !Stopped(abortMode, abortFlag); ++s) {
        if (nodes[s]->type != kChainMove)
            continue;
        // A chain runs to the next move: every chain is judged on its own nodes.
        std::size_t end = s + 1;
        while (end < nodes.size() && nodes[end]->type != kChainMove)
            ++end;
        const CDPoint p = nodes[s]->GetPoint();
        const CDPoint q = nodes[end - 1]->GetPoint();
        const auto ns = NearestOutside(nodes, s, end, p);
        const auto ne = NearestOutside(nodes, s, end, q);

        bool close = false;
        const double pq = p.Distance(q);
        // Closing needs q to lie behind the first segment as seen from p. If that segment heads at
        // 0 degrees and q lies at 180, turn is 180 and the chain may close; in a chain of two
        // nodes q is the next node itself, turn is 0 and it stays open.
        if (end - s >= 2 && pq != 0.0 && pq <= join) {
            const double u = p.AngleTo(nodes[s + 1]->GetPoint());
            double turn = p.AngleTo(q) - u;
            if (turn < 0.0)
                turn += kTwoPi;
            close = turn > kHalfPi && turn < kThreeHalfPi && obstacles.IsFree(p, q);
        }
        bool extendStart = false;
        double gs = 0.0;
        if (ns) {
            const CDPoint nsPoint = nodes[*ns]->GetPoint();
            gs = p.Distance(nsPoint);
            // A gap of 0 means another node already lies on this end. Otherwise the way must be
            // free and no node of the chain may be nearer to the target than this end.
            extendStart = gs > 0.0 && obstacles.IsFree(nsPoint, p) && ChainKeepsClear(nodes, s, end, nsPoint, gs);
        }
        bool extendEnd = false;
        double ge = 0.0;
        if (ne) {
            const CDPoint nePoint = nodes[*ne]->GetPoint();
            ge = q.Distance(nePoint);
            extendEnd = ge > 0.0 && obstacles.IsFree(q, nePoint) && ChainKeepsClear(nodes, s, end, nePoint, ge);
        }
        Poll(abortMode, abortFlag);
        // Both ends would run to the same point, so the shorter extension stays: with gs 3 and ge
        // 2 only the end grows. On a tie it is the start.
        if (extendStart && extendEnd && nodes[*ns]->GetPoint().Equals(nodes[*ne]->GetPoint())) {
            if (gs > ge)
                extendStart = false;
            else
                extendEnd = false;
        }
        // The targets are copied before the inserts, which shift the indexes held in ns and ne. An
        // end that only closes takes the opposite end of the chain.
        const CDPoint startTarget = extendStart ? nodes[*ns]->GetPoint() : q;
        const CDPoint endTarget = extendEnd ? nodes[*ne]->GetPoint() : p;
        // The tail goes in first: it lies behind s, so that index stays valid for the start.
        if (extendEnd || close) {
            if (CDPointType* node = NewNode(endTarget, kChainDraw))
                nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(end), node);
        }
        if (extendStart || close) {
            if (CDPointType* node = NewNode(startTarget, kChainMove)) {
                // The old start becomes a draw only once the new move node exists; if the
                // allocation fails, the chain keeps its move.
                nodes[s]->type = kChainDraw;
                nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(s), node);
                ++s;
            }
        }
    }
}

}  // namespace

void ChainPoints(CDPointTypeListD& list, CShape* shape, double joinDistance, int abortMode, int* abortFlag)
{
    if (Stopped(abortMode, abortFlag))
        return;
    if (abortFlag)
        *abortFlag = 0;
    if (list.IsEmpty())
        return;
    Nodes nodes;
    nodes.reserve(static_cast<std::size_t>(list.GetCount()));
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        if (CDPointType* node = list.GetNextNode(pos))
            nodes.push_back(node);
    }
    // From here the nodes are held by the vector alone, so a return before the last loop would
    // lose them.
    list.RemoveAll();
    ObstacleTest obstacles(shape);
    OrderIntoChains(nodes, obstacles, joinDistance, abortMode, abortFlag);
    if (!Stopped(abortMode, abortFlag))
        JoinEnds(nodes, obstacles, joinDistance, abortMode, abortFlag);
    for (CDPointType* node : nodes)
        list.AddTail(node);
}

// Keeping a poly-curve's node list lean: zero-length pieces go, consecutive pieces that one piece
// can replace are merged, and the raw end-point setters and the dash phase at the end.
#include <algorithm>
#include <memory>
#include <new>

#include "foundation/intersectparams.h"
#include "foundation/kvobject.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurve_cutwalk.h"
#include "shapes/lines/line.h"

using namespace pcedit;

namespace {

// The passes of a merge when the parameters name none.
constexpr int kDefaultMergePasses = 5;

bool AllAt(const NodeVec& nodes, size_t from, size_t to, const CDPoint& p)
{
    for (size_t k = from; k <= to; ++k) {
        if (!nodes[k].GetPoint().Equals(p))
            return false;
    }
    return true;
}

// The one shape that can stand for two consecutive segments, or null. Lines offer a straight
// replacement when they run on in line; the other kinds answer through their join. Lines that
// do run on but whose join could not be made throw: a merge must not go on as if they did not.
CShape* JoinReplacement(CShape* first, CShape* second)
{
    if (auto* line = dynamic_cast<CLine*>(first)) {
        if (dynamic_cast<CLine*>(second)) {
            BOOL outOfMemory = FALSE;
            CLine* joined = line->JoinCollinear(second, FALSE, FALSE, &outOfMemory);
            if (outOfMemory)
                throw std::bad_alloc();
            return joined;
        }
    }
    CShape* joined = nullptr;
    first->MakeJoinCurve(second, nullptr, &joined);
    return joined;
}

bool SameNodes(const NodeVec& a, const NodeVec& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const CDPointType& p, const CDPointType& q) {
        return p.type == q.type && p.x == q.x && p.y == q.y;
    });
}

// Rebuilds the curve without its zero-length pieces, recalculated unless told not to; false, and
// the curve untouched, when it has none.
bool DropZeroLengthPieces(CPolyCurve& curve, bool recalc)
{
    const NodeVec nodes = ReadNodes(curve);
    NodeVec kept;
    kept.reserve(nodes.size());
    CDPoint p;
    for (size_t i = 0; i < nodes.size();) {
        const CDPointType& node = nodes[i];
        if (node.type == kNodeLineTo && node.GetPoint().Equals(p)) {
            ++i;
            continue;
        }
        if (node.type == kNodeCubicControl && i + 2 < nodes.size() && AllAt(nodes, i, i + 2, p)) {
            i += 3;
            continue;
        }
        if (node.type == kNodeQuadControl) {
            size_t end = i;
            while (end < nodes.size() && nodes[end].type == kNodeQuadControl)
                ++end;
            if (end < nodes.size() && nodes[end].type == kNodeQuadEnd && AllAt(nodes, i, end, p)) {
                i = end + 1;
                continue;
            }
        }
        p = node.GetPoint();
        kept.push_back(node);
        ++i;
    }
    if (kept.size() == nodes.size())
        return false;
    ReplaceNodes(curve, kept, recalc);
    return true;
}

}  // namespace

void CPolyCurve::RefreshNodeFlags()
{
    m_degenerate = true;
    TidyNodes();
    SetFlagsFromNodes(nullptr);
}

BOOL CPolyCurve::HasExtent() const { return HasNodes() && !m_degenerate; }

BOOL CPolyCurve::RemoveZeroLengthSegments()
{
    if (!HasNodes())
        return FALSE;
    if (m_degenerate)
        return FALSE;
    if (!DropZeroLengthPieces(*this, true))
        Recalc();
    return !m_degenerate;
}

BOOL CPolyCurve::Simplify()
{
    if (!m_closed || GetNodeCount() != 5)
        return FALSE;
    const Walk walk = WalkOf(*this);
    if (walk.corrupt || walk.segments.size() != 4)
        return FALSE;
    for (size_t i = 0; i < 4; ++i) {
        const Segment& s = walk.segments[i];
        if (s.kind != kSegmentLine)
            return FALSE;
        if (i > 0 && s.Start().NotEquals(walk.segments[i - 1].End()))
            return FALSE;
    }
    if (walk.segments[3].End().NotEquals(walk.segments[0].Start()))
        return FALSE;
    auto horizontal = [](const Segment& s) { return s.p[0].y == s.p[1].y && s.p[0].x != s.p[1].x; };
    auto vertical = [](const Segment& s) { return s.p[0].x == s.p[1].x && s.p[0].y != s.p[1].y; };
    const bool startsLevel = horizontal(walk.segments[0]);
    if (!startsLevel && !vertical(walk.segments[0]))
        return FALSE;
    // All four sides alternate: three right sides and a slanted fourth are no rectangle.
    for (size_t i = 1; i < 4; ++i) {
        const bool level = (i % 2 == 0) == startsLevel;
        if (level ? !horizontal(walk.segments[i]) : !vertical(walk.segments[i]))
            return FALSE;
    }
    return TRUE;
}

int CPolyCurve::CombineWith(CShape*, CIntersectParams* params, int mode)
{
    return MergeSegments(mode, params, 0, nullptr);
}

int CPolyCurve::MergeSegments(int closingSide, CIntersectParams* params, int abortMode, int* abortFlag,
                              BOOL* failed)
{
    // The segments' joins take no side: the closing merge in the passes offers the run's last
    // piece the run's first, which is the one closing side a run has.
    (void)closingSide;
    if (failed)
        *failed = FALSE;
    if (abortMode && abortFlag && *abortFlag)
        return 0;
    if (abortFlag)
        *abortFlag = 0;
    if (!HasNodes())
        return 0;
    // The passes run on a copy whose nodes this curve takes at the end: a pass that runs out of
    // memory after others have merged leaves the curve as it was, never half merged.
    int answer = 0;
    bool shortOfMemory = false;
    try {
        std::unique_ptr<CPolyCurve> work(static_cast<CPolyCurve*>(Duplicate()));
        if (!work)
            throw std::bad_alloc();
        answer = work->MergePasses(params, abortMode, abortFlag);
        if (answer && !TakeNodesOf(*work))
            throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
        shortOfMemory = true;
    }
    if (shortOfMemory) {
        if (failed)
            *failed = TRUE;
        return 0;
    }
    if (answer)
        Recalc();
    return answer;
}

BOOL CPolyCurve::TakeNodesOf(CPolyCurve& other)
{
    // The new nodes join the list behind the old ones, so that a list that cannot take them all
    // gives back what it took.
    const int oldCount = m_nodes.GetCount();
    const POSITION oldTail = m_nodes.GetTailPosition();
    for (POSITION pos = other.m_nodes.GetHeadPosition(); pos;) {
        if (!m_nodes.AddTailSafe(static_cast<CKVObject*>(other.m_nodes.GetNext(pos)))) {
            while (m_nodes.GetTailPosition() != oldTail)
                m_nodes.RemoveTail();
            return FALSE;
        }
    }
    other.m_nodes.RemoveAll();
    for (int i = 0; i < oldCount; ++i)
        delete static_cast<CDPointType*>(m_nodes.RemoveHead());
    return TRUE;
}

int CPolyCurve::MergePasses(CIntersectParams* params, int abortMode, int* abortFlag)
{
    const int passLimit = params && params->m_iterationLimit > 0 ? params->m_iterationLimit : kDefaultMergePasses;
    int answer = 0;
    int passes = 0;
    bool stale = false;
    while (passes < passLimit) {
        ++passes;
        const NodeVec before = ReadNodes(*this);
        const Walk walk = WalkNodes(before, m_degenerate);
        if (walk.corrupt)
            break;
        NodeVec rebuilt;
        bool merged = false;
        bool aborted = false;
        std::unique_ptr<CShape> held;   // e: the piece waiting for its follower
        std::unique_ptr<CShape> first;  // f: the run's first piece, for the closing merge
        size_t firstAt = 0;             // where f's nodes start in the rebuilt list
        size_t firstEnd = 0;
        bool heldIsFirst = false;
        auto appendHeld = [&]() {
            if (!held)
                return;
            const size_t at = rebuilt.size();
            OutlineNodesOf(held.get(), &rebuilt);
            if (heldIsFirst) {
                first.reset(static_cast<CShape*>(held->Duplicate()));
                if (!first)
                    throw std::bad_alloc();
                firstAt = at;
                firstEnd = rebuilt.size();
            }
        };
        auto closeRun = [&]() {
            if (held) {
                // Owned at once: taking its nodes can run out of memory too.
                std::unique_ptr<CShape> replacement(
                    first && !heldIsFirst ? JoinReplacement(held.get(), first.get()) : nullptr);
                if (replacement) {
                    NodeVec joined;
                    OutlineNodesOf(replacement.get(), &joined);
                    replacement.reset();
                    const auto at = rebuilt.begin() + static_cast<std::ptrdiff_t>(firstAt);
                    rebuilt.erase(at, rebuilt.begin() + static_cast<std::ptrdiff_t>(firstEnd));
                    rebuilt.insert(rebuilt.begin() + static_cast<std::ptrdiff_t>(firstAt), joined.begin(),
                                   joined.end());
                    merged = true;
                } else {
                    appendHeld();
                }
            }
            held.reset();
            first.reset();
            heldIsFirst = false;
        };
        CDPoint previousEnd;
        for (size_t i = 0; i < walk.segments.size(); ++i) {
            const Segment& s = walk.segments[i];
            const bool continues = i > 0 && previousEnd.Equals(s.Start());
            previousEnd = s.End();
            // The walk gives only the kinds SegmentShape makes: no shape is no memory.
            std::unique_ptr<CShape> g = SegmentShape(s, m_pen, m_layer);
            if (!g)
                throw std::bad_alloc();
            if (!continues) {
                closeRun();
                held = std::move(g);
                heldIsFirst = true;
            } else if (!held) {
                // The piece after a merge starts afresh.
                held = std::move(g);
            } else if (std::unique_ptr<CShape> replacement(JoinReplacement(held.get(), g.get())); replacement) {
                OutlineNodesOf(replacement.get(), &rebuilt);
                replacement.reset();
                merged = true;
                held.reset();
                heldIsFirst = false;
            } else {
                appendHeld();
                held = std::move(g);
                heldIsFirst = false;
            }
            if (abortMode) {
                PollAbort(abortMode, abortFlag);
                if (abortFlag && *abortFlag) {
                    aborted = true;
                    break;
                }
            }
        }
        if (aborted) {
            if (!ReplaceNodes(*this, before))
                throw std::bad_alloc();
            break;
        }
        closeRun();
        // A pass after a merging one that gives back the very nodes it read leaves the curve as
        // the last rebuild left it.
        if (!merged && passes > 1 && SameNodes(rebuilt, before))
            break;
        if (!ReplaceNodes(*this, rebuilt, false))
            throw std::bad_alloc();
        // A pass needs only the nodes tidied and the flags they give; the rest of the
        // recalculation waits for the last pass.
        stale = true;
        RefreshNodeFlags();
        if (HasNodes() && !m_degenerate && DropZeroLengthPieces(*this, false))
            RefreshNodeFlags();
        if (!merged)
            break;
        answer = 1;
    }
    if (stale)
        Recalc();
    if (params && passes > params->m_passesUsed)
        params->m_passesUsed = passes;
    return answer;
}

BOOL CPolyCurve::TestEndPoint(int)
{
    if (!m_pen.IsPatterned())
        return 0;
    return PhaseAtEnd(*this, WalkOf(*this));
}

void CPolyCurve::RemoveLastSegment(int)
{
    while (GetNodeCount() > 4)
        delete m_nodes.RemoveTail();
    Recalc();
}

BOOL CPolyCurve::SetEndPoint(const CDPoint& point)
{
    if (!HasNodes())
        return FALSE;
    while (GetNodeCount() > 1) {
        auto* last = static_cast<CDPointType*>(m_nodes.GetTail());
        if (!last || last->type != kNodeMoveTo)
            break;
        delete m_nodes.RemoveTail();
        Recalc();
    }
    auto* last = static_cast<CDPointType*>(m_nodes.GetTail());
    if (!last)
        return FALSE;
    last->x = point.x;
    last->y = point.y;
    Recalc();
    return TRUE;
}

BOOL CPolyCurve::SetStartPoint(const CDPoint& point)
{
    if (!HasNodes())
        return InsertNodes(point, kNodeMoveTo) ? TRUE : FALSE;
    CDPointType* first = GetFirstNode();
    first->x = point.x;
    first->y = point.y;
    first->type = kNodeMoveTo;
    return TRUE;
}

int CPolyCurve::InsertShapeOutline(POSITION before, CShape* shape)
{
    if (!shape)
        return 0;
    NodeVec nodes;
    const BOOL isPolyCurve = dynamic_cast<CPolyCurve*>(shape) != nullptr;
    if (!OutlineNodesOf(shape, &nodes))
        return 0;
    for (const CDPointType& node : nodes) {
        auto* copy = new (std::nothrow) CDPointType(node);
        if (!copy)
            return 1;
        const POSITION at = before ? m_nodes.InsertBeforeSafe(before, copy) : m_nodes.AddTailSafe(copy);
        if (!at) {
            delete copy;
            return 1;
        }
    }
    return isPolyCurve ? 0 : 1;
}

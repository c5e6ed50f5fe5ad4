// Trimming a poly-curve back to the shapes that cut it: everything before the first cut met from
// the start, or after the last cut met from the end. Each segment trims itself; the nodes around
// the trimmed segment are copied back unchanged.
#include <memory>

#include "foundation/dpointtypelist.h"
#include "foundation/intersectparams.h"
#include "shapes/core/shapelist.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurve_cutwalk.h"

using namespace pcedit;

namespace {

// Kind of the records of two identical outlines, which are no cut.
constexpr int kIdenticalKind = 6;

// Adds the pieces' nodes in list order and leaves the list empty.
void AppendPieces(NodeVec* out, CShapeList& pieces)
{
    for (POSITION pos = pieces.GetHeadPosition(); pos;)
        OutlineNodesOf(pieces.GetNextShape(pos), out);
    pieces.DeleteAll();
}

// The nodes up to and including index last; a chain cut after a quadratic control is closed by a
// quadratic end on the point where the kept part stops.
void KeepUpTo(NodeVec* out, const NodeVec& nodes, int last, bool closeChainAt, const CDPoint& at)
{
    // For a move-to (0, 0), controls (2, 4) and (6, 4) and an end (8, 0), cut after the first
    // piece: last = 1 keeps the move-to and the first control, and an end at the implied midpoint
    // (4, 4) completes them.
    AppendRange(out, nodes, 0, last);
    if (closeChainAt)
        out->emplace_back(at, kNodeQuadEnd);
}

// Counts intersection records, not cutters: one cutter with two records within 1e-6 of the point
// counts as 2.
int CountHitsAt(CShape* shape, CShapeList* cutters, CIntersectParams* params, const CDPoint& at)
{
    int hits = 0;
    for (POSITION pos = cutters->GetHeadPosition(); pos;) {
        CShape* cutter = cutters->GetNextShape(pos);
        if (!cutter)
            continue;
        CDPointTypeListD found(10);
        shape->IntersectWithShapeExt(cutter, &found, params, 0);
        for (POSITION h = found.GetHeadPosition(); h;) {
            const CDPointType* node = found.GetNextNode(h);
            if (node->type != kIdenticalKind && node->GetPoint().Distance(at) <= 1e-6)
                ++hits;
        }
        found.DeleteAll();
    }
    return hits;
}

}  // namespace

// Walks forward, dropping segments until it meets a cut, a gap or a straight piece to stop at. The
// result is the trimmed piece, if there is one, then a move-to and the nodes from keepFrom on. If
// nothing of the kind is met, the node list ends up empty.
void CPolyCurve::TrimStartToCuts(CShapeList* cutters, CIntersectParams* params, BOOL stopAtLine)
{
    if (!HasNodes())
        return;
    const NodeVec nodes = ReadNodes(*this);
    const Walk walk = WalkOf(*this);
    NodeVec out;
    int keepFrom = -1;
    CDPoint keepAt;
    bool done = false;
    CShapeList pieces(100);
    for (size_t i = 0; i < walk.segments.size() && !done; ++i) {
        const Segment& s = walk.segments[i];
        if ((stopAtLine && s.kind == kSegmentLine) ||
            (i > 0 && s.Start().NotEquals(walk.segments[i - 1].End()))) {
            // A straight piece where the trim must stop, or the end of the first run without a cut.
            keepFrom = s.firstNode;
            keepAt = s.Start();
            done = true;
            break;
        }
        std::unique_ptr<CShape> segment = SegmentShape(s, m_pen, m_layer);
        if (!segment)
            continue;
        int startHits = 0;
        int endHits = 0;
        const BOOL cut = TrimSegmentStart(s, segment.get(), cutters, &pieces, params, &startHits, &endHits);
        // More than one hit on the very start means that the curve already begins at a cut, and
        // index 0 keeps the whole list. Later segments need no such test, as their start was
        // judged as the end of the one before.
        if (i == 0 && startHits > 1) {
            keepFrom = 0;
            keepAt = s.Start();
            done = true;
        } else if (cut && pieces.HasShapes()) {
            AppendPieces(&out, pieces);
            keepFrom = s.nextNode;
            keepAt = s.End();
            done = true;
        } else if (endHits > 1 && s.nextNode < static_cast<int>(nodes.size())) {
            // The cut lies on the joint: this segment goes as a whole and the next one opens the
            // result.
            keepFrom = s.nextNode;
            keepAt = s.End();
            done = true;
        }
        pieces.DeleteAll();
    }
    // After a cut in the last segment keepFrom can equal the node count; then only the trimmed
    // pieces remain.
    if (done && keepFrom >= 0 && keepFrom < static_cast<int>(nodes.size())) {
        out.emplace_back(keepAt, kNodeMoveTo);
        AppendRange(&out, nodes, keepFrom, static_cast<int>(nodes.size()) - 1);
    }
    if (!done)
        out.clear();
    ReplaceNodes(*this, out);
}

// Walks backward. front takes the nodes that stay, copied from index 0, and pieceNodes what is
// left of the cut segment, which follows them in path order. If the loop runs out without a cut or
// a stop, both are empty and so is the curve.
void CPolyCurve::TrimEndToCuts(CShapeList* cutters, CIntersectParams* params, BOOL stopAtLine)
{
    if (!HasNodes())
        return;
    const NodeVec nodes = ReadNodes(*this);
    const Walk walk = WalkOf(*this);
    const int n = static_cast<int>(walk.segments.size());
    const int lastNode = static_cast<int>(nodes.size()) - 1;
    NodeVec front;
    NodeVec pieceNodes;
    CShapeList pieces(100);
    CDPoint followingStart;
    for (int c = n - 1; c >= 0; --c) {
        const Segment& s = walk.segments[static_cast<size_t>(c)];
        const bool isLast = c == n - 1;
        if (stopAtLine && s.kind == kSegmentLine) {
            // For the last segment the whole list is kept, including nodes that may follow its
            // end; otherwise the copy stops at the segment's own end.
            if (isLast)
                KeepUpTo(&front, nodes, lastNode, false, s.End());
            else
                KeepUpTo(&front, nodes, s.endNode, s.impliedEnd, s.End());
            break;
        }
        // followingStart is set only at the foot of the loop, so the last segment has to be left
        // out of this test. At a gap the run behind it is already dropped and the earlier nodes
        // stay whole.
        if (!isLast && s.End().NotEquals(followingStart)) {
            KeepUpTo(&front, nodes, s.endNode, s.impliedEnd, s.End());
            break;
        }
        std::unique_ptr<CShape> segment = SegmentShape(s, m_pen, m_layer);
        if (!segment)
            break;
        int startHits = 0;
        int endHits = 0;
        const BOOL cut = TrimSegmentEnd(s, segment.get(), cutters, &pieces, params, &startHits, &endHits);
        if (isLast && endHits > 1) {
            KeepUpTo(&front, nodes, lastNode, false, s.End());
            pieces.DeleteAll();
            break;
        }
        if (cut && pieces.HasShapes()) {
            AppendPieces(&pieceNodes, pieces);
            KeepUpTo(&front, nodes, s.startNode, s.impliedStart, s.Start());
            break;
        }
        pieces.DeleteAll();
        // The cut lies on the joint before this segment, which is dropped as a whole. The first
        // segment is excluded because nothing comes before it.
        if (startHits > 1 && c > 0) {
            KeepUpTo(&front, nodes, s.startNode, s.impliedStart, s.Start());
            break;
        }
        followingStart = s.Start();
    }
    front.insert(front.end(), pieceNodes.begin(), pieceNodes.end());
    ReplaceNodes(*this, front);
}

// The counts are zeroed first, so an early return leaves them defined. The start is counted on the
// first segment alone, the end on the whole curve.
void CPolyCurve::CountEndHits(CShapeList* cutters, CIntersectParams* params, int* startHits, int* endHits)
{
    if (startHits)
        *startHits = 0;
    if (endHits)
        *endHits = 0;
    if (!cutters)
        return;
    const Walk walk = WalkOf(*this);
    if (walk.segments.empty())
        return;
    const Segment& first = walk.segments.front();
    if (std::unique_ptr<CShape> segment = SegmentShape(first, m_pen, m_layer); segment && startHits)
        *startHits = CountHitsAt(segment.get(), cutters, params, first.Start());
    if (!m_degenerate && endHits)
        *endHits = CountHitsAt(this, cutters, params, walk.segments.back().End());
}

namespace polytrim {

// The copy trimmed by trim, into results when the trim moved the end it works at.
template <typename Trim>
BOOL TrimmedCopy(const CPolyCurve& curve, CShapeList* results, bool atStart, Trim trim)
{
    std::unique_ptr<CPolyCurve> copy(static_cast<CPolyCurve*>(curve.Duplicate()));
    if (!copy || !results)
        return FALSE;
    trim(*copy);
    CDPoint before, after;
    const BOOL had = atStart ? curve.GetStartPoint(&before) : curve.GetEndPoint(&before);
    const BOOL has = atStart ? copy->GetStartPoint(&after) : copy->GetEndPoint(&after);
    // A trim that leaves its end in place, or no usable curve, is no result: the duplicate is
    // thrown away and results stays untouched.
    if (!had || !has || copy->IsDegenerate() || after.Equals(before))
        return FALSE;
    if (!results->AddTailSafe(copy.get()))
        return FALSE;
    // Released only once the list has accepted the copy; after a failed add the unique_ptr still
    // frees it.
    copy.release();
    return TRUE;
}

}  // namespace polytrim

BOOL CPolyCurve::ExtendToShape(CShapeList* shapes, CShapeList* results, CIntersectParams* params,
                                     int* hitsAtStart, int* hitsAtEnd)
{
    // The hits are counted on the curve before trimming, so the caller gets them even when no
    // trimmed copy results. Straight pieces are cut like curves here, since stopAtLine is FALSE.
    CountEndHits(shapes, params, hitsAtStart, hitsAtEnd);
    return polytrim::TrimmedCopy(*this, results, true,
                       [&](CPolyCurve& copy) { copy.TrimStartToCuts(shapes, params, FALSE); });
}

BOOL CPolyCurve::ExtendToShapeBoth(CShapeList* shapes, CShapeList* results, CIntersectParams* params,
                                   int* hitsAtStart, int* hitsAtEnd)
{
    CountEndHits(shapes, params, hitsAtStart, hitsAtEnd);
    return polytrim::TrimmedCopy(*this, results, false,
                                 [&](CPolyCurve& copy) { copy.TrimEndToCuts(shapes, params, FALSE); });
}

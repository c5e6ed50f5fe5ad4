// A poly-curve's joins with the shape that meets it: the two end segments that meet become one
// shape when they form one line or one smooth curve; and the clean-up of selected runs before
// their nodes are deleted.
#include <memory>
#include <new>
#include <vector>

#include "foundation/dpointlist.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/segmentjoinwalk.h"
#include "shapes/core/shapelist.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurve_cutwalk.h"
#include "shapes/lines/line.h"

using namespace pcedit;

namespace {

// Two lines that run on in line are one line; the other kinds answer through their own join.
// Running out of memory throws rather than answer that the two do not join: a merge of a path
// holding the curve must fail whole, not go on without the join.
CShape* JoinPair(CShape* first, CShape* second, CControlsParams* request)
{
    if (auto* line = dynamic_cast<CLine*>(first); line && dynamic_cast<CLine*>(second)) {
        BOOL outOfMemory = FALSE;
        CLine* joined = line->JoinCollinear(second, FALSE, FALSE, &outOfMemory);
        if (outOfMemory)
            throw std::bad_alloc();
        return joined;
    }
    CShape* joined = nullptr;
    first->MakeJoinCurve(second, request, &joined);
    return joined;
}

bool Joinable(CShape* shape)
{
    return dynamic_cast<CLine*>(shape) || dynamic_cast<CCurve*>(shape) || dynamic_cast<CPolyCurve*>(shape);
}

} // namespace

int CPolyCurve::MakeJoinCurve(CShape* other, CControlsParams* request, CShape** joined)
{
    if (joined)
        *joined = nullptr;
    if (!other || other == this || !Joinable(other) || m_degenerate)
        return FALSE;
    const NodeVec nodes = ReadNodes(*this);
    const Walk walk = WalkNodes(nodes, m_degenerate);
    if (walk.corrupt || walk.segments.empty())
        return FALSE;
    CDPoint otherStart, otherEnd;
    other->GetStartPoint(&otherStart);
    other->GetEndPoint(&otherEnd);
    const Segment& first = walk.segments.front();
    const Segment& last = walk.segments.back();
    NodeVec rebuilt;
    if (last.End().Equals(otherStart)) {
        // The other shape follows: the last segment and the other become one.
        std::unique_ptr<CShape> tail = SegmentShape(last, m_pen, m_layer, &m_brush);
        if (!tail)
            throw std::bad_alloc();
        std::unique_ptr<CShape> one(JoinPair(tail.get(), other, request));
        if (!one)
            return FALSE;
        for (size_t k = 0; k + 1 < walk.segments.size(); ++k)
            AppendSegmentNodes(&rebuilt, walk.segments[k], nodes);
        if (!OutlineNodesOf(one.get(), &rebuilt))
            return FALSE;
    } else if (otherEnd.Equals(first.Start())) {
        // The other shape comes before: it and the first segment become one.
        std::unique_ptr<CShape> head = SegmentShape(first, m_pen, m_layer, &m_brush);
        if (!head)
            throw std::bad_alloc();
        std::unique_ptr<CShape> one(JoinPair(other, head.get(), request));
        if (!one || !OutlineNodesOf(one.get(), &rebuilt))
            return FALSE;
        for (size_t k = 1; k < walk.segments.size(); ++k)
            AppendSegmentNodes(&rebuilt, walk.segments[k], nodes);
    } else {
        return FALSE;
    }
    std::unique_ptr<CPolyCurve> result = MakePolyCurve(m_pen, &m_brush, m_layer, rebuilt);
    if (!result)
        throw std::bad_alloc();
    if (joined)
        *joined = result.release();
    return TRUE;
}

int CPolyCurve::SplitAtNodes(CDPointList* selected, CShapeList* out, int* failed)
{
    if (failed)
        *failed = 0;
    const NodeVec nodes = ReadNodes(*this);
    const Walk walk = WalkNodes(nodes, m_degenerate);
    if (walk.corrupt)
        return 2;
    std::vector<SegmentEnds> ends;
    ends.reserve(walk.segments.size());
    for (const Segment& s : walk.segments)
        ends.push_back({s.Start(), s.End(), s.Start().Equals(s.End()) && s.count > 2});
    int code = 2;
    const std::vector<int> kept = SegmentsAfterNodeDeletion(ends, selected, &code);
    if (code != 1)
        return code;
    if (kept.empty())
        return 3;
    NodeVec rebuilt;
    for (const int i : kept)
        AppendSegmentNodes(&rebuilt, walk.segments[static_cast<size_t>(i)], nodes);
    std::unique_ptr<CPolyCurve> result = MakePolyCurve(m_pen, &m_brush, m_layer, rebuilt);
    if (!result || result->IsDegenerate() || !result->HasNodes())
        return result ? 3 : 2;
    if (!out || !out->AddTailSafe(result.get())) {
        if (failed)
            *failed = 1;
        return 2;
    }
    result.release();
    return 1;
}

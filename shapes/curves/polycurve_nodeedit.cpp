// Node editing of a poly-curve: each segment answers the edit step as a shape of its own, after
// the record has been told who its neighbours are at both of its nodes, and the answers are put
// together again. The hit tests of the node tools ask the segments too.
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "foundation/dpointlist.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/segmentjoinwalk.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/shapesupport.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurve_cutwalk.h"
#include "shapes/lines/line.h"
#include "shapes/core/nodedragpreview.h"

using namespace pcedit;

namespace {

// A stretch of connected segments; first and last are indexes into the walk, both inclusive.
struct Run {
    int first = 0;
    int last = 0;
    bool closed = false;
};

std::vector<Run> RunsWithClosure(const Walk& walk)
{
    std::vector<Run> runs;
    const int n = static_cast<int>(walk.segments.size());
    // A new run begins wherever a segment doesn't start at the end of the one before. Five
    // segments with a gap after the third give the runs 0 to 2 and 3 to 4.
    for (int i = 0; i < n; ++i) {
        const Segment& s = walk.segments[static_cast<size_t>(i)];
        if (i == 0 || s.Start().NotEquals(walk.segments[static_cast<size_t>(i - 1)].End()))
            runs.push_back({i, i, false});
        else
            runs.back().last = i;
    }
    // Closure is tested only now, when each run's last index is final. A single segment that ends
    // where it starts counts as closed too.
    for (Run& run : runs) {
        run.closed = walk.segments[static_cast<size_t>(run.first)].Start().Equals(
            walk.segments[static_cast<size_t>(run.last)].End());
    }
    return runs;
}

// The segments of one walk as shapes, alive for the whole edit step.
std::vector<std::unique_ptr<CShape>> SegmentShapes(const CPolyCurve& curve, const Walk& walk, bool withPen)
{
    // Each segment keeps its place in the list, even if its shape is null, because the indexes in
    // the runs refer to these same positions.
    std::vector<std::unique_ptr<CShape>> shapes;
    shapes.reserve(walk.segments.size());
    const CShapePen pen = withPen ? curve.GetPen() : CShapePen();
    for (const Segment& s : walk.segments)
        shapes.push_back(SegmentShape(s, pen, curve.GetLayer()));
    return shapes;
}

// These are the kinds whose nodes Assemble takes straight from the answer, without converting it
// first.
bool Appendable(CShape* shape)
{
    return dynamic_cast<CLine*>(shape) || dynamic_cast<CPolyCurve*>(shape) || IsShapeKind(shape, "CCurve");
}

// The answers of the segments as one shape: a poly-curve when every answer can become nodes, a
// path when some cannot and a kind makes paths; answers that fit neither are converted.
CShape* Assemble(const CPolyCurve& source, CShapeList& answers, CTransformParams* params)
{
    bool allAppendable = true;
    for (POSITION pos = answers.GetHeadPosition(); pos;)
        allAppendable = allAppendable && Appendable(answers.GetNextShape(pos));
    // One answer that can't become nodes is enough to try a path. If no path comes back, the node
    // way below is used after all.
    if (!allAppendable) {
        if (CShape* path = MakePathOfPieces(0, &source.GetPen(), &source.GetBrush(), source.GetLayer(), answers)) {
            path->Recalc();
            return path;
        }
    }
    NodeVec nodes;
    for (POSITION pos = answers.GetHeadPosition(); pos;) {
        CShape* answer = answers.GetNextShape(pos);
        if (Appendable(answer)) {
            // The converted shape is temporary and only its nodes are kept. An answer that gives
            // no conversion adds nothing to the result.
            OutlineNodesOf(answer, &nodes);
        } else if (std::unique_ptr<CShape> converted{answer->ConvertToPolyCurve(params)}) {
            OutlineNodesOf(converted.get(), &nodes);
        }
    }
    // The answers may go only now that their nodes have been copied. The new curve belongs to the
    // caller, and null means it could not be made.
    answers.DeleteAll();
    return MakePolyCurve(source.GetPen(), &source.GetBrush(), source.GetLayer(), nodes).release();
}

// The pointers are only borrowed; the vector of owners must stay alive and unchanged as long as
// they are in use.
std::vector<CShape*> Pointers(const std::vector<std::unique_ptr<CShape>>& shapes)
{
    std::vector<CShape*> pointers;
    pointers.reserve(shapes.size());
    for (const auto& shape : shapes)
        pointers.push_back(shape.get());
    return pointers;
}

std::vector<SegmentRun> Runs(const Walk& walk)
{
    std::vector<SegmentRun> runs;
    for (const Run& run : RunsWithClosure(walk))
        runs.push_back({run.first, run.last, run.closed});
    return runs;
}

BOOL WalkSegmentsWithJoins(CPolyCurve& curve, CControlsParams* rec, const std::function<BOOL(CShape*)>& ask)
{
    // The segments are declared before the join walk, which works on bare pointers to them, so
    // they are destroyed after it. Keep that order.
    const Walk walk = WalkOf(curve);
    std::vector<std::unique_ptr<CShape>> segments = SegmentShapes(curve, walk, true);
    CSegmentJoinWalk joins(&curve, Pointers(segments), Runs(walk), rec);
    return joins.Ask(ask);
}

// Asks the segments one at a time and stops at the first yes, so later segments aren't even built.
// Unlike WalkSegmentsWithJoins it tells no record about neighbours. A segment without a shape
// counts as a no.
template <typename Ask>
BOOL AnySegment(const CPolyCurve& curve, Ask ask)
{
    const Walk walk = WalkOf(curve);
    for (const Segment& s : walk.segments) {
        std::unique_ptr<CShape> segment = SegmentShape(s, curve.GetPen(), curve.GetLayer());
        if (segment && ask(segment.get()))
            return TRUE;
    }
    return FALSE;
}

}  // namespace

CShape* CPolyCurve::CopyForNodeEdit(int command, CControlsParams* rec, int layerId, CDPointList* nodesOut,
                                    CShapeList* editList, int* absorbed, ShapeResult* code)
{
    // The outputs are set before the first return, so they hold defined values even when rec is
    // missing.
    if (absorbed)
        *absorbed = 0;
    if (code)
        *code = kResultDone;
    if (!rec)
        return nullptr;
    const Walk walk = WalkOf(*this);
    std::vector<std::unique_ptr<CShape>> segments = SegmentShapes(*this, walk, true);
    CShapeList answers(100);
    {
        CSegmentJoinWalk joins(this, Pointers(segments), Runs(walk), rec);
        if (!joins.CopyForNodeEdit(command, layerId, nodesOut, editList, code, &answers))
            return nullptr;
    }
    if (!answers.HasShapes())
        return nullptr;
    // Null from here is reported as lack of memory, whereas the degenerate result further down
    // returns null and leaves the code as the join walk set it.
    CShape* result = Assemble(*this, answers, &rec->m_transform);
    if (!result) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    if (result->IsDegenerate()) {
        delete result;
        return nullptr;
    }
    // kLayerAny keeps the curve's own layer. The layer is set before the replacement is asked for,
    // because a poly-curve builds its segment copies on the layer it has at that moment.
    result->SetLayer(layerId == kLayerAny ? m_layer : layerId, nullptr);
    // If the edit leaves a poly-curve with one segment, it is swapped for that segment's plain
    // shape. Null means that the result stays as it is.
    if (CShape* replacement = result->MakeReplacement(kLayerAny, &rec->m_transform)) {
        delete result;
        result = replacement;
    }
    return result;
}

CShape* CPolyCurve::DragHandle(CControlsParams* rec, int layerId, ShapeResult* code)
{
    if (code)
        *code = kResultDone;
    if (!rec)
        return nullptr;
    const Walk walk = WalkOf(*this);
    std::vector<std::unique_ptr<CShape>> segments = SegmentShapes(*this, walk, true);
    CShapeList kept(100);
    {
        CSegmentJoinWalk joins(this, Pointers(segments), Runs(walk), rec);
        if (!joins.DragHandle(layerId, code, &kept))
            return nullptr;
    }
    if (!kept.HasShapes())
        return nullptr;
    // The kept shapes always become a poly-curve again; there is no path and no conversion as in
    // Assemble. The result stays on the curve's own layer, since layerId goes only to the join
    // walk.
    NodeVec nodes;
    for (POSITION pos = kept.GetHeadPosition(); pos;)
        OutlineNodesOf(kept.GetNextShape(pos), &nodes);
    kept.DeleteAll();
    std::unique_ptr<CPolyCurve> result = MakePolyCurve(m_pen, &m_brush, m_layer, nodes);
    if (!result) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    // A brush on either side is enough to raise the flag, without comparing the two. The three
    // flags are only ever raised here, so what the record already holds isn't cleared.
    if (!m_brush.IsEmpty() || !result->GetBrush().IsEmpty())
        rec->m_fillChanged = 1;
    if (result->IsClosed() != m_closed)
        rec->m_kindChanged = 1;
    if (result->IsDegenerate() != m_degenerate)
        rec->m_degenerateChanged = 1;
    return result.release();
}

void CPolyCurve::DrawNodeDrag(CDrawParams* ctx, CControlsParams* request, CDPointList*)
{
    DrawDragResult(*this, ctx, request);
}

BOOL CPolyCurve::TestNodeSelection(int mode, CControlsParams* rec)
{
    if (!rec || IsLockedIn(rec->m_drawParams))
        return FALSE;
    return WalkSegmentsWithJoins(*this, rec, [&](CShape* segment) { return segment->TestNodeSelection(mode, rec); });
}

BOOL CPolyCurve::EditNodes(CControlsParams* rec)
{
    if (!rec)
        return FALSE;
    return WalkSegmentsWithJoins(*this, rec, [&](CShape* segment) { return segment->EditNodes(rec); });
}

BOOL CPolyCurve::CloseOpenSubPaths()
{
    if (m_closed || m_degenerate)
        return 1;
    NodeVec nodes = ReadNodes(*this);
    if (nodes.empty())
        return 1;
    NodeVec closed;
    closed.reserve(nodes.size() + 4);
    // start is the first point of the current sub-path and previous the last point reached. Both
    // begin at the first node, so the opening move-to closes nothing.
    CDPoint start = nodes.front().GetPoint();
    CDPoint previous = start;
    for (const CDPointType& node : nodes) {
        const CDPoint p = node.GetPoint();
        if (node.type == kNodeMoveTo) {
            // A move away from an unclosed sub-path first gets a line back to that sub-path's
            // start. After (0,0), (10,0), (10,10), a move to (50,50) puts a line to (0,0) in front
            // of itself; a move to (10,10), the point already reached, adds no line.
            if (p.NotEquals(previous) && previous.NotEquals(start))
                closed.emplace_back(start, kNodeLineTo);
            start = p;
        }
        closed.push_back(node);
        previous = p;
    }
    // No move-to follows the last sub-path, so it has to be closed here.
    if (previous.NotEquals(start))
        closed.emplace_back(start, kNodeLineTo);
    return ReplaceNodes(*this, closed) ? 1 : 0;
}

// ---- hit tests ----------------------------------------------------------------------------------

BOOL CPolyCurve::IsAtPoint(const CDPoint& point, CIntersectParams* ctx)
{
    if (IsLockedIn(nullptr))
        return FALSE;
    return AnySegment(*this, [&](CShape* s) { return s->IsAtPoint(point, ctx); });
}

BOOL CPolyCurve::IsEndAtPoint(const CDPoint& point, CIntersectParams* ctx)
{
    if (IsLockedIn(nullptr))
        return FALSE;
    return AnySegment(*this, [&](CShape* s) { return s->IsEndAtPoint(point, ctx); });
}

BOOL CPolyCurve::IsStartAtPoint(const CDPoint& point, CIntersectParams* ctx)
{
    if (IsLockedIn(nullptr))
        return FALSE;
    return AnySegment(*this, [&](CShape* s) { return s->IsStartAtPoint(point, ctx); });
}

BOOL CPolyCurve::ContainsAngle(const CDPoint& point, int atStart)
{
    // A degenerate curve answers TRUE without a test, and so does one with no segments, since the
    // loop then never runs.
    if (m_degenerate)
        return TRUE;
    const Walk walk = WalkOf(*this);
    BOOL answer = TRUE;
    const int n = static_cast<int>(walk.segments.size());
    // Each segment is tested by its straight chord, and one no settles the answer. atStart
    // reverses the order, so that of four segments number 3 is asked first and 0 last.
    for (int k = 0; k < n && answer; ++k) {
        const Segment& s = walk.segments[static_cast<size_t>(atStart ? n - 1 - k : k)];
        CLine chord(s.Start(), s.End(), nullptr, nullptr, m_layer);
        answer = chord.ContainsAngle(point, atStart ? 1 : 0);
    }
    return answer;
}

BOOL CPolyCurve::LiesInside(CShape* other, CIntersectParams* filter, int selfAnswer)
{
    if (other == this)
        return selfAnswer;
    // The cheap tests come first: shapes whose display extents don't meet are refused before any
    // segment is built.
    if (!other || IsPairFilteredOut(other, filter) || !m_displayExtent.Intersects(other->DisplayExtent()))
        return FALSE;
    const Walk walk = WalkOf(*this);
    for (const Segment& s : walk.segments) {
        std::unique_ptr<CShape> segment = SegmentShape(s, m_pen, m_layer);
        // All segments must lie inside, so the first no decides. Segments without a shape are
        // passed over.
        if (segment && !segment->LiesInside(other, filter, selfAnswer))
            return FALSE;
    }
    return TRUE;
}

BOOL CPolyCurve::Overlaps(CShape* other, CIntersectParams* filter, int selfAnswer)
{
    if (other == this)
        return selfAnswer;
    if (!other || IsPairFilteredOut(other, filter) || !m_displayExtent.Intersects(other->DisplayExtent()))
        return FALSE;
    // One overlapping segment is enough, in contrast to LiesInside.
    if (AnySegment(*this, [&](CShape* s) { return s->Overlaps(other, filter, selfAnswer); }))
        return TRUE;
    // A shape wholly within the filled area may touch no segment at all, so a closed, filled curve
    // also asks whether the other lies inside it.
    if (!m_brush.IsEmpty() && m_closed)
        return other->LiesInside(this, filter, selfAnswer);
    return FALSE;
}

// ---- drag preparation ---------------------------------------------------------------------------

int CPolyCurve::JoinNodes(CControlsParams* rec, int flag)
{
    // A missing record gives 0; otherwise the answer is the join walk's own, with flag passed on
    // unchanged.
    if (!rec)
        return 0;
    const Walk walk = WalkOf(*this);
    std::vector<std::unique_ptr<CShape>> segments = SegmentShapes(*this, walk, true);
    CSegmentJoinWalk joins(this, Pointers(segments), Runs(walk), rec);
    return joins.JoinNodes(flag);
}

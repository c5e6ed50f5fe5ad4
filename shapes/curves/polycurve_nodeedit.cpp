// Node editing of a poly-curve: each segment answers the edit step as a shape of its own, after
// the record has been told who its neighbours are at both of its nodes, and the answers are put
// together again. The hit tests of the node tools ask the segments too.
#include <memory>
#include <new>
#include <vector>

#include "foundation/dpointlist.h"
#include "shapes/core/compoundkinds.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/shapesupport.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurve_cutwalk.h"
#include "shapes/lines/line.h"

using namespace pcedit;

namespace {

struct Run {
    int first = 0;
    int last = 0;
    bool closed = false;
};

std::vector<Run> RunsWithClosure(const Walk& walk)
{
    std::vector<Run> runs;
    const int n = static_cast<int>(walk.segments.size());
    for (int i = 0; i < n; ++i) {
        const Segment& s = walk.segments[static_cast<size_t>(i)];
        if (i == 0 || s.Start().NotEquals(walk.segments[static_cast<size_t>(i - 1)].End()))
            runs.push_back({i, i, false});
        else
            runs.back().last = i;
    }
    for (Run& run : runs) {
        run.closed = walk.segments[static_cast<size_t>(run.first)].Start().Equals(
            walk.segments[static_cast<size_t>(run.last)].End());
    }
    return runs;
}

// The segments of one walk as shapes, alive for the whole edit step.
std::vector<std::unique_ptr<CShape>> SegmentShapes(const CPolyCurve& curve, const Walk& walk, bool withPen)
{
    std::vector<std::unique_ptr<CShape>> shapes;
    shapes.reserve(walk.segments.size());
    const CShapePen pen = withPen ? curve.GetPen() : CShapePen();
    for (const Segment& s : walk.segments)
        shapes.push_back(SegmentShape(s, pen, curve.GetLayer()));
    return shapes;
}

// While a segment answers, it is in edit when its whole poly-curve is, or when the shapes in edit
// hold a segment equal to it (a segment picked on its own is held as a copy).
class InEditSwap {
public:
    InEditSwap(CControlsParams* rec, CShape* owner, CShape* segment) : m_rec(rec), m_saved(rec->m_shapes)
    {
        if (m_saved && (m_saved->ContainsShape(owner) || m_saved->Contains(segment))) {
            m_list.AddShape(segment);
            m_rec->m_shapes = &m_list;
        } else if (m_saved) {
            m_rec->m_shapes = &m_list;
        }
    }
    ~InEditSwap()
    {
        m_rec->m_shapes = m_saved;
        m_list.RemoveAll();
    }
    InEditSwap(const InEditSwap&) = delete;
    InEditSwap& operator=(const InEditSwap&) = delete;

private:
    CControlsParams* m_rec;
    CShapeList* m_saved;
    CShapeList m_list;
};

// The record's join fields for a segment between its neighbours (null where it has none).
void FillJoins(CControlsParams* rec, CShape* segment, CShape* previous, CShape* next, bool keepEntryEnd,
               int entryEndCode, const CDPoint& entryEndNode, double entryEndDirection, CShape* entryEndNeighbour)
{
    rec->m_startCode = 0;
    rec->m_startDirection = kDirectionUnset;
    if (previous) {
        rec->m_startCode = previous->GetEndPointAndAngle(&rec->m_startNode, &rec->m_startDirection, &rec->m_intersect);
        segment->ClearUnlessStartAt(&rec->m_startCode, rec->m_startNode);
        rec->SetStartNeighbour(static_cast<CShape*>(previous->Duplicate()), TRUE);
    } else {
        rec->SetStartNeighbour(nullptr, FALSE);
    }
    if (next) {
        rec->m_endCode = next->GetStartPointAndAngle(&rec->m_endNode, &rec->m_endDirection, &rec->m_intersect);
        segment->ClearUnlessEndAt(&rec->m_endCode, rec->m_endNode);
        rec->m_endNeighbour = next;
    } else if (keepEntryEnd) {
        rec->m_endCode = entryEndCode;
        rec->m_endNode = entryEndNode;
        rec->m_endDirection = entryEndDirection;
        rec->m_endNeighbour = entryEndNeighbour;
    } else {
        rec->m_endCode = 0;
        rec->m_endDirection = kDirectionUnset;
        rec->m_endNeighbour = nullptr;
    }
    CDPoint end;
    segment->GetEndPoint(&end);
    rec->m_joinPoint = next ? end : rec->m_startNode;
}

bool Appendable(CShape* shape)
{
    return dynamic_cast<CLine*>(shape) || dynamic_cast<CPolyCurve*>(shape) || IsShapeKind(shape, "CCurve");
}

// The answers of the segments as one shape: a poly-curve when every answer can become nodes, a
// path when some cannot and paths are in the build; answers that fit neither are converted.
CShape* Assemble(const CPolyCurve& source, CShapeList& answers, CTransformParams* params)
{
    bool allAppendable = true;
    for (POSITION pos = answers.GetHeadPosition(); pos;)
        allAppendable = allAppendable && Appendable(answers.GetNextShape(pos));
    CCompoundKinds* kinds = InstalledCompoundKinds();
    if (!allAppendable && kinds) {
        if (CShape* path = kinds->NewPath(0)) {
            if (CShapeList* segments = kinds->PathSegments(path)) {
                path->SetPenAndBrush(source.GetPen(), source.GetBrush());
                path->SetLayer(source.GetLayer(), nullptr);
                for (POSITION pos = answers.GetHeadPosition(); pos;)
                    segments->AddShape(answers.GetNextShape(pos));
                answers.RemoveAll();
                path->Recalc();
                return path;
            }
            delete path;
        }
    }
    NodeVec nodes;
    for (POSITION pos = answers.GetHeadPosition(); pos;) {
        CShape* answer = answers.GetNextShape(pos);
        if (Appendable(answer)) {
            OutlineNodesOf(answer, &nodes);
        } else if (std::unique_ptr<CShape> converted{answer->ConvertToPolyCurve(params)}) {
            OutlineNodesOf(converted.get(), &nodes);
        }
    }
    answers.DeleteAll();
    return MakePolyCurve(source.GetPen(), &source.GetBrush(), source.GetLayer(), nodes).release();
}

template <typename Ask>
BOOL WalkSegmentsWithJoins(CPolyCurve& curve, CControlsParams* rec, Ask ask)
{
    const Walk walk = WalkOf(curve);
    std::vector<std::unique_ptr<CShape>> segments = SegmentShapes(curve, walk, true);
    const int entryEndCode = rec->m_endCode;
    const CDPoint entryEndNode = rec->m_endNode;
    const double entryEndDirection = rec->m_endDirection;
    CShape* entryEndNeighbour = rec->m_endNeighbour;
    const int n = static_cast<int>(segments.size());
    BOOL answer = FALSE;
    for (const Run& run : RunsWithClosure(walk)) {
        for (int i = run.first; i <= run.last && !answer; ++i) {
            CShape* current = segments[static_cast<size_t>(i)].get();
            if (!current)
                continue;
            const bool loop = run.closed && run.first != run.last;
            CShape* previous = i > run.first ? segments[static_cast<size_t>(i - 1)].get()
                                             : loop ? segments[static_cast<size_t>(run.last)].get() : nullptr;
            CShape* next = i < run.last ? segments[static_cast<size_t>(i + 1)].get()
                                        : loop ? segments[static_cast<size_t>(run.first)].get() : nullptr;
            const bool openAtEnd = !run.closed && i == run.last && run.last == n - 1;
            FillJoins(rec, current, previous, next, openAtEnd, entryEndCode, entryEndNode, entryEndDirection,
                      entryEndNeighbour);
            {
                InEditSwap swap(rec, &curve, current);
                answer = ask(current);
            }
            rec->SetStartNeighbour(nullptr, FALSE);
            if (openAtEnd) {
                CDPoint end;
                current->GetEndPoint(&end);
                rec->m_lastEnd = end;
            }
        }
        if (answer)
            break;
    }
    rec->m_endNeighbour = entryEndNeighbour;
    return answer;
}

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
    if (absorbed)
        *absorbed = 0;
    if (code)
        *code = kResultDone;
    if (!rec)
        return nullptr;
    const Walk walk = WalkOf(*this);
    std::vector<std::unique_ptr<CShape>> segments = SegmentShapes(*this, walk, true);
    const std::vector<Run> runs = RunsWithClosure(walk);
    const int entryEndCode = rec->m_endCode;
    const CDPoint entryEndNode = rec->m_endNode;
    const double entryEndDirection = rec->m_endDirection;
    CShape* entryEndNeighbour = rec->m_endNeighbour;
    const int n = static_cast<int>(segments.size());
    CShapeList answers(100);
    bool failed = false;
    for (const Run& run : runs) {
        std::unique_ptr<CShape> carried;  // a merged shape that takes the next segment's place
        for (int i = run.first; i <= run.last && !failed; ++i) {
            CShape* current = carried ? carried.get() : segments[static_cast<size_t>(i)].get();
            if (!current)
                continue;
            CShape* previous = nullptr;
            if (!carried)
                previous = i > run.first ? segments[static_cast<size_t>(i - 1)].get()
                                         : run.closed && run.first != run.last ? segments[static_cast<size_t>(run.last)].get()
                                                                                : nullptr;
            CShape* next = i < run.last ? segments[static_cast<size_t>(i + 1)].get()
                                        : run.closed && run.first != run.last ? segments[static_cast<size_t>(run.first)].get()
                                                                               : nullptr;
            const bool openAtEnd = !run.closed && i == run.last && run.last == n - 1;
            FillJoins(rec, current, previous, next, openAtEnd, entryEndCode, entryEndNode, entryEndDirection,
                      entryEndNeighbour);
            rec->m_joinDone = 0;
            int segmentAbsorbed = 0;
            ShapeResult segmentCode = kResultDone;
            CShape* answer = nullptr;
            {
                InEditSwap swap(rec, this, current);
                answer = current->CopyForNodeEdit(command, rec, layerId, nodesOut, editList, &segmentAbsorbed,
                                                  &segmentCode);
            }
            rec->SetStartNeighbour(nullptr, FALSE);
            if (segmentCode == kResultNotSupported && !answer) {
                // A segment kind without node edits stays as it is.
                answer = static_cast<CShape*>(current->Duplicate());
                segmentCode = answer ? kResultDone : kResultNoMemory;
            }
            if (segmentCode != kResultDone) {
                delete answer;
                if (code)
                    *code = segmentCode;
                failed = true;
                break;
            }
            if (rec->m_joinDone && answer && i < run.last) {
                // The merged shape absorbed the following segment and answers in its place.
                carried.reset(answer);
                continue;
            }
            carried.reset();
            if (rec->m_joinDone && i == run.last && !openAtEnd)
                rec->m_joinDone = 0;
            if (!answer)
                continue;
            if (answer->IsDegenerate()) {
                delete answer;
                continue;
            }
            if (rec->m_joinDone == 0 && nodesOut && command == kNodeEditDeleteNode) {
                CDPoint s;
                CDPoint e;
                if (answer->GetStartPoint(&s) && rec->m_nodes && rec->m_nodes->Contains(s))
                    nodesOut->AddUnique(s);
                if (answer->GetEndPoint(&e) && rec->m_nodes && rec->m_nodes->Contains(e))
                    nodesOut->AddUnique(e);
            }
            answers.AddShape(answer);
        }
        if (failed)
            break;
    }
    rec->m_endNeighbour = entryEndNeighbour;
    if (failed || !answers.HasShapes()) {
        answers.DeleteAll();
        return nullptr;
    }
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
    result->SetLayer(layerId == kLayerAny ? m_layer : layerId, nullptr);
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
    for (auto& segment : segments) {
        if (!segment)
            continue;
        ShapeResult segmentCode = kResultDone;
        CShape* moved = nullptr;
        {
            InEditSwap swap(rec, this, segment.get());
            moved = segment->DragHandle(rec, layerId, &segmentCode);
        }
        if (segmentCode != kResultDone && segmentCode != kResultCannotApply && segmentCode != kResultNotSupported) {
            delete moved;
            kept.DeleteAll();
            if (code)
                *code = segmentCode;
            return nullptr;
        }
        // A segment the drag does not reach stays where it is.
        kept.AddShape(moved ? moved : static_cast<CShape*>(segment->Duplicate()));
    }
    if (!kept.HasShapes())
        return nullptr;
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
    if (!m_brush.IsEmpty() || !result->GetBrush().IsEmpty())
        rec->m_fillChanged = 1;
    if (result->IsClosed() != m_closed)
        rec->m_kindChanged = 1;
    if (result->IsDegenerate() != m_degenerate)
        rec->m_degenerateChanged = 1;
    return result.release();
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
    CDPoint start = nodes.front().GetPoint();
    CDPoint previous = start;
    for (const CDPointType& node : nodes) {
        const CDPoint p = node.GetPoint();
        if (node.type == kNodeMoveTo) {
            if (p.NotEquals(previous) && previous.NotEquals(start))
                closed.emplace_back(start, kNodeLineTo);
            start = p;
        }
        closed.push_back(node);
        previous = p;
    }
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
    if (m_degenerate)
        return TRUE;
    const Walk walk = WalkOf(*this);
    BOOL answer = TRUE;
    const int n = static_cast<int>(walk.segments.size());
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
    if (!other || IsPairFilteredOut(other, filter) || !m_displayExtent.Intersects(other->DisplayExtent()))
        return FALSE;
    const Walk walk = WalkOf(*this);
    for (const Segment& s : walk.segments) {
        std::unique_ptr<CShape> segment = SegmentShape(s, m_pen, m_layer);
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
    if (AnySegment(*this, [&](CShape* s) { return s->Overlaps(other, filter, selfAnswer); }))
        return TRUE;
    if (!m_brush.IsEmpty() && m_closed)
        return other->LiesInside(this, filter, selfAnswer);
    return FALSE;
}

// ---- drag preparation ---------------------------------------------------------------------------

int CPolyCurve::JoinNodes(CControlsParams* rec, int flag)
{
    if (!rec)
        return 0;
    const Walk walk = WalkOf(*this);
    std::vector<std::unique_ptr<CShape>> segments = SegmentShapes(*this, walk, true);
    const int n = static_cast<int>(segments.size());
    const int entryStartCode = rec->m_startCode;
    const CDPoint entryStartNode = rec->m_startNode;
    bool runEnd = true;
    int runFirst = n - 1;
    int runLast = n - 1;
    int sum = 0;
    // From the last segment back to the first: each segment's start joint is its joint with the
    // one before, and hands itself on as that one's end joint.
    for (int i = n - 1; i >= 0; --i) {
        CShape* segment = segments[static_cast<size_t>(i)].get();
        if (!segment)
            break;
        const Segment& s = walk.segments[static_cast<size_t>(i)];
        if (runEnd) {
            runLast = i;
            runFirst = i;
            if (s.Start().NotEquals(s.End())) {
                while (runFirst > 0 &&
                       walk.segments[static_cast<size_t>(runFirst - 1)].End().Equals(
                           walk.segments[static_cast<size_t>(runFirst)].Start()))
                    --runFirst;
            }
            CShape* first = segments[static_cast<size_t>(runFirst)].get();
            if (first && walk.segments[static_cast<size_t>(runFirst)].Start().Equals(s.End())) {
                rec->m_endCode = first->GetStartJoin(rec->m_pickPoint, rec->m_travelSwitch, &rec->m_endNode, segment);
                rec->m_ownEndCode =
                    segment->GetEndJoin(rec->m_pickPoint, rec->m_travelSwitch, &rec->m_ownEndAnchor, first);
                if (rec->m_endCode || rec->m_ownEndCode)
                    flag = 1;
            }
        }
        if (i == runFirst) {
            CShape* last = segments[static_cast<size_t>(runLast)].get();
            if (i == 0 && s.Start().NotEquals(walk.segments[static_cast<size_t>(runLast)].End())) {
                rec->m_startCode = entryStartCode;
                rec->m_startNode = entryStartNode;
            } else {
                LinkTravelData(segment, last, rec);
            }
            runEnd = true;
        } else {
            LinkTravelData(segment, segments[static_cast<size_t>(i - 1)].get(), rec);
            runEnd = false;
        }
        {
            InEditSwap swap(rec, this, segment);
            sum += segment->JoinNodes(rec, flag);
        }
        if (runEnd) {
            rec->m_endCode = 0;
            rec->m_ownEndCode = 0;
        } else {
            CopyTravelData(rec);
        }
    }
    return sum;
}

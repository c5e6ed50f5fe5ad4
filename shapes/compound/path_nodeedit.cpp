// Node editing of a path: the node walk hands each segment the joins at its two nodes (a node
// shared by the end of one segment and the start of the next is one node to the user, and the
// two segments must move together), and the segments' answers become the edited path.
#include <memory>
#include <new>
#include <vector>

#include "foundation/dpointlist.h"
#include "shapes/compound/path.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/segmentjoinwalk.h"
#include "shapes/core/nodedragpreview.h"

namespace {

CDPoint StartOf(CShape* shape)
{
    CDPoint p;
    shape->GetStartPoint(&p);
    return p;
}

CDPoint EndOf(CShape* shape)
{
    CDPoint p;
    shape->GetEndPoint(&p);
    return p;
}

// The segments' answers become the new path's segments (a path among them gives up its own);
// FALSE, with every answer deleted, when one cannot be added.
bool TakeAnswers(CPath& result, CShapeList& answers, ShapeResult* code)
{
    while (CShape* answer = answers.RemoveFirstShape()) {
        if (!result.AddFlattened(answer, FALSE)) {
            delete answer;
            answers.DeleteAll();
            *code = kResultNoMemory;
            return false;
        }
    }
    return true;
}

} // namespace

std::vector<CShape*> CPath::SegmentPointers() const
{
    std::vector<CShape*> segments;
    for (POSITION pos = m_segments.GetHeadPosition(); pos;)
        if (CShape* s = m_segments.GetNextShape(pos))
            segments.push_back(s);
    return segments;
}

std::vector<SegmentEnds> CPath::SegmentEndsOf(const std::vector<CShape*>& segments)
{
    std::vector<SegmentEnds> ends;
    ends.reserve(segments.size());
    for (CShape* s : segments)
        ends.push_back({StartOf(s), EndOf(s), s->IsClosed() != FALSE});
    return ends;
}

std::vector<SegmentRun> CPath::NodeRuns(const std::vector<CShape*>& segments)
{
    return SegmentRunsOf(SegmentEndsOf(segments));
}

// Delete Node must not see a selected stretch cut by a closed run's start, nor keep a run whose
// nodes all go. Code 2 nothing changed (null), 1 the rearranged copy, 3 nothing left (null).
CPath* CPath::SplitRunsAtSelectedNodes(const CDPointList* nodes, int* code) const
{
    const std::vector<CShape*> segments = SegmentPointers();
    const std::vector<int> kept = SegmentsAfterNodeDeletion(SegmentEndsOf(segments), nodes, code);
    if (*code != 1)
        return nullptr;
    if (kept.empty()) {
        *code = 3;
        return nullptr;
    }
    std::unique_ptr<CPath> result(MakeEmptyLike(FALSE));
    if (!result) {
        *code = 2;
        return nullptr;
    }
    for (const int i : kept) {
        auto* copy = static_cast<CShape*>(segments[static_cast<size_t>(i)]->Duplicate());
        if (!copy || !result->AddSegment(copy, FALSE)) {
            delete copy;
            *code = 2;
            return nullptr;
        }
    }
    result->SetLayer(m_layer, nullptr);
    result->Recalc();
    if (result->IsDegenerate() || !result->m_segments.HasShapes()) {
        *code = 3;
        return nullptr;
    }
    return result.release();
}

int CPath::SplitAtNodes(CDPointList* nodes, CShapeList* out, int* failed)
{
    if (failed)
        *failed = 0;
    int code = 2;
    CPath* piece = SplitRunsAtSelectedNodes(nodes, &code);
    if (piece && (!out || !out->AddTailSafe(piece))) {
        delete piece;
        if (failed)
            *failed = 1;
        return 2;
    }
    return code;
}

CPath* CPath::CopyForNodeEditPath(int command, CControlsParams* request, int layerId, CDPointList* nodesOut,
                                  CShapeList* editList, ShapeResult* code)
{
    if (command == kNodeEditDeleteNode && request->m_nodes && request->m_nodes->GetCount()) {
        int split = 2;
        if (std::unique_ptr<CPath> piece{SplitRunsAtSelectedNodes(request->m_nodes, &split)})
            return piece->CopyForNodeEditPath(command, request, layerId, nodesOut, editList, code);
        if (split == 3)
            return nullptr;
    }
    std::unique_ptr<CPath> result(MakeEmptyLike(FALSE));
    if (!result) {
        *code = kResultNoMemory;
        return nullptr;
    }
    const std::vector<CShape*> segments = SegmentPointers();
    CShapeList answers;
    {
        CSegmentJoinWalk joins(this, segments, NodeRuns(segments), request);
        if (!joins.CopyForNodeEdit(command, layerId, nodesOut, editList, code, &answers))
            return nullptr;
    }
    if (!TakeAnswers(*result, answers, code))
        return nullptr;
    return FinishNodeEditCopy(std::move(result), layerId);
}

// The common end of the edited and the dragged copy: empty or degenerate results go, and a clip
// path that no longer bounds anything usable is no result either.
CPath* CPath::FinishNodeEditCopy(std::unique_ptr<CPath> result, int layerId) const
{
    if (!result->m_segments.HasShapes())
        return nullptr;
    result->Recalc();
    if (result->IsDegenerate())
        return nullptr;
    result->SetLayer(layerId == kLayerAny ? m_layer : layerId, nullptr);
    if (m_kind == kPathClip) {
        int abortFlag = 0;
        if (result->SplitAtIntersections(0, &abortFlag) == 2)
            return nullptr;
    }
    return result.release();
}

CShape* CPath::CopyForNodeEdit(int command, CControlsParams* request, int layerId, CDPointList* nodesOut,
                               CShapeList* editList, int* absorbed, ShapeResult* code)
{
    if (absorbed)
        *absorbed = 0;
    ShapeResult local = kResultDone;
    if (!code)
        code = &local;
    *code = kResultDone;
    if (!request)
        return nullptr;
    CPath* copy = CopyForNodeEditPath(command, request, layerId, nodesOut, editList, code);
    if (!copy)
        return nullptr;
    if (CShape* replacement = copy->MakeReplacement(kLayerAny, &request->m_transform)) {
        delete copy;
        return replacement;
    }
    return copy;
}

CShape* CPath::DragHandle(CControlsParams* request, int layerId, ShapeResult* code)
{
    ShapeResult local = kResultDone;
    if (!code)
        code = &local;
    *code = kResultDone;
    if (!request)
        return nullptr;
    std::unique_ptr<CPath> result(MakeEmptyLike(FALSE));
    if (!result) {
        *code = kResultNoMemory;
        return nullptr;
    }
    const std::vector<CShape*> segments = SegmentPointers();
    CShapeList moved;
    {
        CSegmentJoinWalk joins(this, segments, NodeRuns(segments), request);
        if (!joins.DragHandle(layerId, code, &moved))
            return nullptr;
    }
    if (!TakeAnswers(*result, moved, code))
        return nullptr;
    result->Recalc();
    // A track area stays an area: a drag that opened it is closed across the dragged gap.
    if (m_kind == kPathTrackArea && !result->IsClosed()) {
        result->CloseRunsAcrossGap(&request->m_pickPoint, &request->m_currentPoint);
        result->Recalc();
    }
    if (!m_brush.IsEmpty() || !result->GetBrush().IsEmpty())
        request->m_fillChanged = 1;
    if (result->IsClosed() != m_closed)
        request->m_kindChanged = 1;
    if (result->IsDegenerate() != m_degenerate)
        request->m_degenerateChanged = 1;
    return FinishNodeEditCopy(std::move(result), layerId);
}

void CPath::DrawNodeDrag(CDrawParams* ctx, CControlsParams* request, CDPointList*)
{
    DrawDragResult(*this, ctx, request);
}

BOOL CPath::TestNodeSelection(int mode, CControlsParams* request)
{
    if (!request || IsLockedIn(request->m_drawParams))
        return FALSE;
    const std::vector<CShape*> segments = SegmentPointers();
    CSegmentJoinWalk joins(this, segments, NodeRuns(segments), request);
    return joins.Ask([&](CShape* segment) { return segment->TestNodeSelection(mode, request); });
}

BOOL CPath::EditNodes(CControlsParams* request)
{
    if (!request)
        return FALSE;
    const std::vector<CShape*> segments = SegmentPointers();
    CSegmentJoinWalk joins(this, segments, NodeRuns(segments), request);
    return joins.Ask([&](CShape* segment) { return segment->EditNodes(request); });
}

int CPath::JoinNodes(CControlsParams* request, int addAtTail)
{
    if (!request)
        return 0;
    const std::vector<CShape*> segments = SegmentPointers();
    CSegmentJoinWalk joins(this, segments, NodeRuns(segments), request);
    return joins.JoinNodes(addAtTail);
}

// A count of the segments' answers, not a flag: a node shared by two segments counts twice.
BOOL CPath::IsNodeInList(CDPointList* points, CIntersectParams* ctx)
{
    int sum = 0;
    for (CShape* s : SegmentPointers())
        sum += s->IsNodeInList(points, ctx);
    return sum;
}

BOOL CPath::IsOtherNodeInList(CDPointList* points, CIntersectParams* ctx)
{
    int sum = 0;
    for (CShape* s : SegmentPointers())
        sum += s->IsOtherNodeInList(points, ctx);
    return sum;
}

/*
 * Splits an owner's segments into runs that meet end to start, then lets each segment answer an
 * edit step with its neighbours written into one shared controls record. The free functions work
 * on end points alone and give index ranges; the walk uses those ranges on its segment pointers,
 * so both must count the same list. Around each answer the record's list of shapes in edit is
 * swapped. Answers either stop the walk, are summed, or are collected in a list that is emptied on
 * failure.
 */
#include "shapes/core/segmentjoinwalk.h"

#include <memory>
#include <utility>
#include <vector>

#include "foundation/dpointlist.h"
#include "shapes/core/controlsparams.h"

// A run is broken before entry 0, on both sides of an entry closed by itself, and where a start
// differs from the end before it. Segments A-B, B-C and D-E give the runs 0 to 1 and 2 to 2.
std::vector<SegmentRun> SegmentRunsOf(const std::vector<SegmentEnds>& ends)
{
    std::vector<SegmentRun> runs;
    const int n = static_cast<int>(ends.size());
    for (int i = 0; i < n; ++i) {
        const SegmentEnds& s = ends[static_cast<size_t>(i)];
        const SegmentEnds* before = i > 0 ? &ends[static_cast<size_t>(i - 1)] : nullptr;
        if (!before || s.closedAlone || before->closedAlone || s.start.NotEquals(before->end))
            runs.push_back({i, i, false});
        else
            runs.back().last = i;
    }
    // Closure is judged from the outer nodes, so one segment that ends where it starts is a closed
    // run with first equal to last.
    for (SegmentRun& run : runs)
        run.closed = ends[static_cast<size_t>(run.first)].start.Equals(ends[static_cast<size_t>(run.last)].end) != FALSE;
    return runs;
}

std::vector<int> SegmentsAfterNodeDeletion(const std::vector<SegmentEnds>& ends, const CDPointList* nodes, int* code)
{
    auto selected = [&](const CDPoint& p) { return nodes && nodes->Contains(p); };
    *code = 2;
    std::vector<int> kept;
    for (const SegmentRun& run : SegmentRunsOf(ends)) {
        bool all = selected(ends[static_cast<size_t>(run.first)].start);
        for (int i = run.first; i <= run.last && all; ++i)
            all = selected(ends[static_cast<size_t>(i)].end);
        if (all) {
            *code = 1;
            continue;
        }
        int begin = run.first;
        // Take the closed run A-B, B-C, C-D, D-A with D and A selected: the search begins at
        // segment 3, steps back because its start D is selected, and stops at segment 2, whose
        // start C is not. Some node is unselected here, so it stops before coming round to the
        // first segment.
        if (run.closed && run.first != run.last && selected(ends[static_cast<size_t>(run.first)].start)) {
            begin = run.last;
            while (begin > run.first && selected(ends[static_cast<size_t>(begin)].start))
                --begin;
            *code = 1;
        }
        const int count = run.last - run.first + 1;
        // The remainder wraps the order round the ring: first 0, begin 2 and count 4 give 2, 3, 0,
        // 1. With begin equal to first the order stays.
        for (int k = 0; k < count; ++k)
            kept.push_back(run.first + (begin - run.first + k) % count);
    }
    return kept;
}

// With no list in edit the record keeps its null. Otherwise it points at m_list, which holds the
// segment when it or its owner is in edit and is empty when not, so a test against the list
// answers for this segment alone.
CSegmentInEdit::CSegmentInEdit(CControlsParams* rec, CShape* owner, CShape* segment)
    : m_rec(rec), m_saved(rec->m_shapes)
{
    if (m_saved && (m_saved->ContainsShape(owner) || m_saved->Contains(segment))) {
        m_list.AddShape(segment);
        m_rec->m_shapes = &m_list;
    } else if (m_saved) {
        m_rec->m_shapes = &m_list;
    }
}

CSegmentInEdit::~CSegmentInEdit()
{
    m_rec->m_shapes = m_saved;
    // The segment was lent to the list and is still used after this, so it is taken out, not
    // deleted.
    m_list.RemoveAll();
}

// The end join is saved here because FillJoins overwrites those fields for each segment. The
// segments and the record are held by bare pointer and must outlive the walk.
CSegmentJoinWalk::CSegmentJoinWalk(CShape* owner, std::vector<CShape*> segments, std::vector<SegmentRun> runs,
                                   CControlsParams* rec)
    : m_owner(owner), m_segments(std::move(segments)), m_runs(std::move(runs)), m_rec(rec),
      m_entryEndCode(rec->m_endCode), m_entryEndNode(rec->m_endNode), m_entryEndDirection(rec->m_endDirection),
      m_entryEndNeighbour(rec->m_endNeighbour)
{
}

// FillJoins may have left the neighbour pointing at one of the owner's segments, so the pointer
// found on entry is put back.
CSegmentJoinWalk::~CSegmentJoinWalk()
{
    m_rec->m_endNeighbour = m_entryEndNeighbour;
}

// In a closed run 0 to 3 the segment before 0 is 3. A closed run of one segment gets null, or it
// would be joined to itself.
CShape* CSegmentJoinWalk::Previous(const SegmentRun& run, int i) const
{
    if (i > run.first)
        return m_segments[static_cast<size_t>(i - 1)];
    return run.closed && run.first != run.last ? m_segments[static_cast<size_t>(run.last)] : nullptr;
}

CShape* CSegmentJoinWalk::Next(const SegmentRun& run, int i) const
{
    if (i < run.last)
        return m_segments[static_cast<size_t>(i + 1)];
    return run.closed && run.first != run.last ? m_segments[static_cast<size_t>(run.first)] : nullptr;
}

bool CSegmentJoinWalk::EndsOwnerOpen(const SegmentRun& run, int i) const
{
    return !run.closed && i == run.last && run.last == static_cast<int>(m_segments.size()) - 1;
}

void CSegmentJoinWalk::FillJoins(CShape* segment, CShape* previous, CShape* next, bool keepEntryEnd)
{
    CControlsParams* rec = m_rec;
    rec->m_startCode = 0;
    rec->m_startDirection = kDirectionUnset;
    if (previous) {
        rec->m_startCode = previous->GetEndPointAndAngle(&rec->m_startNode, &rec->m_startDirection, &rec->m_intersect);
        segment->ClearUnlessStartAt(&rec->m_startCode, rec->m_startNode);
        // The start neighbour goes in as a copy, which the callers clear from the record after the
        // answer; the end neighbour is the segment itself.
        rec->SetStartNeighbour(static_cast<CShape*>(previous->Duplicate()), TRUE);
    } else {
        rec->SetStartNeighbour(nullptr, FALSE);
    }
    if (next) {
        rec->m_endCode = next->GetStartPointAndAngle(&rec->m_endNode, &rec->m_endDirection, &rec->m_intersect);
        segment->ClearUnlessEndAt(&rec->m_endCode, rec->m_endNode);
        rec->m_endNeighbour = next;
    } else if (keepEntryEnd) {
        rec->m_endCode = m_entryEndCode;
        rec->m_endNode = m_entryEndNode;
        rec->m_endDirection = m_entryEndDirection;
        rec->m_endNeighbour = m_entryEndNeighbour;
    } else {
        rec->m_endCode = 0;
        rec->m_endDirection = kDirectionUnset;
        rec->m_endNeighbour = nullptr;
    }
    CDPoint end;
    segment->GetEndPoint(&end);
    rec->m_joinPoint = next ? end : rec->m_startNode;
}

BOOL CSegmentJoinWalk::Ask(const std::function<BOOL(CShape*)>& ask)
{
    BOOL answer = FALSE;
    for (const SegmentRun& run : m_runs) {
        for (int i = run.first; i <= run.last && !answer; ++i) {
            CShape* current = m_segments[static_cast<size_t>(i)];
            if (!current)
                continue;
            const bool openAtEnd = EndsOwnerOpen(run, i);
            FillJoins(current, Previous(run, i), Next(run, i), openAtEnd);
            {
                CSegmentInEdit swap(m_rec, m_owner, current);
                answer = ask(current);
            }
            m_rec->SetStartNeighbour(nullptr, FALSE);
            if (openAtEnd)
                current->GetEndPoint(&m_rec->m_lastEnd);
        }
        if (answer)
            break;
    }
    return answer;
}

BOOL CSegmentJoinWalk::CopyForNodeEdit(int command, int layerId, CDPointList* nodesOut, CShapeList* editList,
                                       ShapeResult* code, CShapeList* answers)
{
    CControlsParams* rec = m_rec;
    for (const SegmentRun& run : m_runs) {
        std::unique_ptr<CShape> carried;  // a merged shape that takes the next segment's place
        for (int i = run.first; i <= run.last; ++i) {
            CShape* current = carried ? carried.get() : m_segments[static_cast<size_t>(i)];
            if (!current)
                continue;
            const bool openAtEnd = EndsOwnerOpen(run, i);
            // A carried shape already contains the segment before this index, so it gets no start
            // neighbour; the next one is still found by index.
            FillJoins(current, carried ? nullptr : Previous(run, i), Next(run, i), openAtEnd);
            rec->m_joinDone = 0;
            int segmentAbsorbed = 0;
            ShapeResult segmentCode = kResultDone;
            CShape* answer = nullptr;
            {
                CSegmentInEdit swap(rec, m_owner, current);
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
                answers->DeleteAll();
                return FALSE;
            }
            // With segments 0 to 2, a join of 0 with 1 makes the answer the shape asked at index
            // 1, with 2 as its next neighbour, and nothing is added to answers yet. The reset
            // deletes the carried shape that has just answered, so an answer must be a new shape.
            if (rec->m_joinDone && answer && i < run.last) {
                // The merged shape absorbed the following segment and answers in its place.
                carried.reset(answer);
                continue;
            }
            carried.reset();
            // The last segment of a run has no following one to absorb, so a join reported there
            // is kept just for the owner's open end, where an outside shape may follow.
            if (rec->m_joinDone && i == run.last && !openAtEnd)
                rec->m_joinDone = 0;
            if (!answer)
                continue;
            if (answer->IsDegenerate()) {
                delete answer;
                continue;
            }
            // Nodes of the record's list at which the new copy still starts or ends are handed
            // out; degenerate copies were dropped above and report nothing.
            if (rec->m_joinDone == 0 && nodesOut && command == kNodeEditDeleteNode && rec->m_nodes) {
                CDPoint s;
                CDPoint e;
                if (answer->GetStartPoint(&s) && rec->m_nodes->Contains(s))
                    nodesOut->AddUnique(s);
                if (answer->GetEndPoint(&e) && rec->m_nodes->Contains(e))
                    nodesOut->AddUnique(e);
            }
            answers->AddShape(answer);
        }
    }
    return TRUE;
}

BOOL CSegmentJoinWalk::DragHandle(int layerId, ShapeResult* code, CShapeList* answers)
{
    CControlsParams* rec = m_rec;
    // Each segment learns whether the handle dragged is its neighbour's at a shared node, so that
    // its own handle there turns with it. Segments outside every run have no neighbours.
    std::vector<std::pair<CShape*, CShape*>> neighbours(m_segments.size(), {nullptr, nullptr});
    for (const SegmentRun& run : m_runs) {
        for (int i = run.first; i <= run.last; ++i)
            neighbours[static_cast<size_t>(i)] = {Previous(run, i), Next(run, i)};
    }
    const BOOL joining = rec->m_travelSwitch;
    for (size_t i = 0; i < m_segments.size(); ++i) {
        CShape* segment = m_segments[i];
        if (!segment)
            continue;
        auto [previous, next] = neighbours[i];
        rec->m_startCode = previous ? previous->GetEndJoin(rec->m_pickPoint, joining, &rec->m_startNode, segment) : 0;
        rec->m_endCode = next ? next->GetStartJoin(rec->m_pickPoint, joining, &rec->m_endNode, segment) : 0;
        ShapeResult segmentCode = kResultDone;
        CShape* moved = nullptr;
        {
            CSegmentInEdit swap(m_rec, m_owner, segment);
            moved = segment->DragHandle(m_rec, layerId, &segmentCode);
        }
        rec->m_startCode = 0;
        rec->m_endCode = 0;
        // Cannot apply and not supported are no failures here: without a moved shape the segment
        // is duplicated below, which keeps its place in the order.
        if (segmentCode != kResultDone && segmentCode != kResultCannotApply && segmentCode != kResultNotSupported) {
            delete moved;
            answers->DeleteAll();
            if (code)
                *code = segmentCode;
            return FALSE;
        }
        answers->AddShape(moved ? moved : static_cast<CShape*>(segment->Duplicate()));
    }
    return TRUE;
}

int CSegmentJoinWalk::JoinNodes(int flag)
{
    CControlsParams* rec = m_rec;
    // Set aside because linking the segments overwrites it; the owner's first segment, to which it
    // belongs, is reached last.
    const int entryStartCode = rec->m_startCode;
    const CDPoint entryStartNode = rec->m_startNode;
    int sum = 0;
    for (auto run = m_runs.rbegin(); run != m_runs.rend(); ++run) {
        CShape* first = m_segments[static_cast<size_t>(run->first)];
        CShape* last = m_segments[static_cast<size_t>(run->last)];
        if (!first || !last)
            return sum;
        // From the last segment back to the first: each segment's start joint is its joint with
        // the one before, and hands itself on as that one's end joint.
        if (run->closed) {
            // In a ring the last segment's end joint is the closing node, so it is worked out from
            // both sides before the first step. Once either side reports a join, flag stays 1 for
            // the rest of the walk, earlier runs included.
            rec->m_endCode = first->GetStartJoin(rec->m_pickPoint, rec->m_travelSwitch, &rec->m_endNode, last);
            rec->m_ownEndCode = last->GetEndJoin(rec->m_pickPoint, rec->m_travelSwitch, &rec->m_ownEndAnchor, first);
            if (rec->m_endCode || rec->m_ownEndCode)
                flag = 1;
        }
        for (int i = run->last; i >= run->first; --i) {
            CShape* segment = m_segments[static_cast<size_t>(i)];
            if (!segment)
                return sum;
            if (i == run->first) {
                if (i == 0 && !run->closed) {
                    rec->m_startCode = entryStartCode;
                    rec->m_startNode = entryStartNode;
                } else {
                    CShape::LinkTravelData(segment, last, rec);
                }
            } else {
                CShape::LinkTravelData(segment, m_segments[static_cast<size_t>(i - 1)], rec);
            }
            {
                CSegmentInEdit swap(rec, m_owner, segment);
                sum += segment->JoinNodes(rec, flag);
            }
            // Within a run the joint is handed on to the segment before; at the run's first
            // segment it is cleared, so that the run before does not inherit it.
            if (i == run->first) {
                rec->m_endCode = 0;
                rec->m_ownEndCode = 0;
            } else {
                CShape::CopyTravelData(rec);
            }
        }
    }
    return sum;
}

#pragma once
// Node editing of shapes made of segments laid end to end (poly-curves, paths). A segment on its
// own cannot see its neighbours, so before each segment answers an edit step the record is told
// who meets it at its two nodes; the answers are collected for the owner to put together again.
// Runs are stretches that follow on end to start; a closed run is walked as a ring, so that its
// first and last segments see each other through the closing node.
#include <functional>
#include <vector>

#include "foundation/dpoint.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"

class CControlsParams;
class CDPointList;

struct SegmentRun {
    int first = 0;
    int last = 0;
    bool closed = false;
};

// A segment's two end points, as the run planning reads them.
struct SegmentEnds {
    CDPoint start;
    CDPoint end;
    bool closedAlone = false;   // a segment closed by itself is a run of its own
};

// The runs of segments laid end to end: a run goes on while each segment starts where the one
// before ends; it is closed when its last end is its first start.
std::vector<SegmentRun> SegmentRunsOf(const std::vector<SegmentEnds>& ends);

// Delete Node's clean-up of the selected runs: the segments to keep, in order. A run whose every
// node is selected is left out; a closed run whose start node is selected starts instead at the
// earliest segment of the selected stretch through its start, so that the stretch is no longer
// cut by the run's start. *code 1 when a run was left out or rotated, 2 when nothing changed.
std::vector<int> SegmentsAfterNodeDeletion(const std::vector<SegmentEnds>& ends, const CDPointList* nodes, int* code);

// While a segment answers, it is in edit when its whole owner is, or when the shapes in edit hold
// a segment equal to it (a segment picked on its own is held as a copy).
class CSegmentInEdit {
public:
    CSegmentInEdit(CControlsParams* rec, CShape* owner, CShape* segment);
    ~CSegmentInEdit();
    CSegmentInEdit(const CSegmentInEdit&) = delete;
    CSegmentInEdit& operator=(const CSegmentInEdit&) = delete;

private:
    CControlsParams* m_rec;
    CShapeList* m_saved;
    CShapeList m_list;
};

// The segments of one owner with their runs, and the record's end join as it stood before the
// walk (an open run that ends the owner hands it on, so that a following shape continues it).
class CSegmentJoinWalk {
public:
    CSegmentJoinWalk(CShape* owner, std::vector<CShape*> segments, std::vector<SegmentRun> runs, CControlsParams* rec);
    ~CSegmentJoinWalk();
    CSegmentJoinWalk(const CSegmentJoinWalk&) = delete;
    CSegmentJoinWalk& operator=(const CSegmentJoinWalk&) = delete;

    // Asks every segment in turn, with its joins in the record, until one answers nonzero.
    BOOL Ask(const std::function<BOOL(CShape*)>& ask);
    // The node-edit copies of the segments in order, degenerate answers left out. A segment whose
    // answer absorbed the following one answers again in its place. FALSE with *code on failure
    // (answers is then emptied).
    BOOL CopyForNodeEdit(int command, int layerId, CDPointList* nodesOut, CShapeList* editList, ShapeResult* code,
                         CShapeList* answers);
    // The dragged copies; a segment the drag does not reach is kept as it is. With the record's
    // joining flag, a segment whose neighbour's handle is dragged at their shared node hears of it
    // through the record's side codes.
    BOOL DragHandle(int layerId, ShapeResult* code, CShapeList* answers);
    // Every segment's JoinNodes from the last to the first, each with the travel joints of its
    // neighbours; the sum of their answers.
    int JoinNodes(int flag);

private:
    CShape* Previous(const SegmentRun& run, int i) const;
    CShape* Next(const SegmentRun& run, int i) const;
    bool EndsOwnerOpen(const SegmentRun& run, int i) const;
    void FillJoins(CShape* segment, CShape* previous, CShape* next, bool keepEntryEnd);

    CShape* m_owner;
    std::vector<CShape*> m_segments;
    std::vector<SegmentRun> m_runs;
    CControlsParams* m_rec;
    int m_entryEndCode;
    CDPoint m_entryEndNode;
    double m_entryEndDirection;
    CShape* m_entryEndNeighbour;
};

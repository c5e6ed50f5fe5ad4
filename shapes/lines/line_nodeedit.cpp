// Node editing of a line: which node commands apply, the moved copy at the end of a drag, the
// picture drawn while the drag goes on, and the constraint for a dragged end.
#include <memory>
#include <new>

#include "foundation/dpointlist.h"
#include "foundation/dpointtypelist.h"
#include "foundation/typecodes.h"
#include "foundation/dsize.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/freeline.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/pointmappers.h"
#include "shapes/core/shapedraw.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"

namespace {

BOOL IsSelectedNode(const CControlsParams* rec, const CDPoint& point)
{
    return rec->m_nodes && rec->m_nodes->Contains(point);
}

}  // namespace

CShape* CLine::NewHalfCircle() const
{
    // The arc kind lives above the lines: it is made by its stored type code and set through
    // the shape operations (a new arc runs anticlockwise and is open).
    std::unique_ptr<CShape> arc(NewShapeByTypeCode(kTypeCodeArc));
    if (!arc)
        return nullptr;
    CDPoint centre;
    centre.SetMidpoint(m_start, m_end);
    arc->SetPenAndBrush(m_pen, m_brush);
    arc->SetLayer(m_layer, nullptr);
    arc->SetCentre(centre);
    arc->SetStartPoint(m_start);
    arc->SetEndPoint(m_end);
    arc->Recalc();
    return arc.release();
}

CShape* CLine::NewTwoSegmentPolyCurve(const CDPoint& middle) const
{
    CDPointTypeListD nodes;
    nodes.AddPoint(m_start, kPolyNodeMoveTo);
    nodes.AddPoint(middle, kPolyNodeLineTo);
    nodes.AddPoint(m_end, kPolyNodeLineTo);
    CShape* poly = MakePolyCurveOfNodes(nodes, m_pen, m_brush, m_layer);
    nodes.DeleteAll();
    if (poly)
        poly->Recalc();
    return poly;
}

// The cubic that lies on the line, its handles at the thirds, so that the shape looks the same
// until a handle is dragged.
CShape* CLine::NewStraightCubic() const
{
    const CDPoint first((2.0 * m_start.x + m_end.x) / 3.0, (2.0 * m_start.y + m_end.y) / 3.0);
    const CDPoint second((m_start.x + 2.0 * m_end.x) / 3.0, (m_start.y + 2.0 * m_end.y) / 3.0);
    CDPointTypeListD nodes;
    nodes.AddPoint(m_start, kPolyNodeMoveTo);
    nodes.AddPoint(first, kPolyNodeCubicControl);
    nodes.AddPoint(second, kPolyNodeCubicControl);
    nodes.AddPoint(m_end, kPolyNodeCubicEnd);
    CShape* poly = MakePolyCurveOfNodes(nodes, m_pen, m_brush, m_layer);
    nodes.DeleteAll();
    if (!poly)
        return nullptr;
    poly->Recalc();
    // The one piece stands as a Bezier curve of its own, which the segment dialogs can adjust.
    if (CShape* curve = poly->MakeReplacement(kLayerAny, nullptr)) {
        delete poly;
        return curve;
    }
    return poly;
}

BOOL CLine::IsSelectedIn(const CControlsParams* rec)
{
    return rec->m_shapes && rec->m_shapes->Contains(this);
}

BOOL CLine::TestNodeSelection(int code, CControlsParams* rec)
{
    if (!rec || IsLockedIn(rec->m_drawParams))
        return FALSE;
    if (m_degenerate) {
        CSinglePoint point;
        return TempPoint(point) && point.TestNodeSelection(code, rec);
    }
    switch (code) {
    case kNodeEditDeleteNode:
        return IsSelectedNode(rec, m_start) || IsSelectedNode(rec, m_end);
    case kNodeEditAddNode:
    case kNodeEditToCurve:
    case kNodeEditToArc:
    case kNodeEditDeleteSegment:
    case kNodeEditAdjust:
        return IsSelectedIn(rec);
    default:
        // Smooth, To Line and Flip have nothing to do on a straight segment.
        return FALSE;
    }
}

int CLine::TestEndsAgainst(CControlsParams* rec)
{
    if (!rec || !rec->m_constraintRequest || m_degenerate || rec->m_constraintMade)
        return FALSE;
    if (!rec->m_pickPoint.Equals(m_start) && !rec->m_pickPoint.Equals(m_end))
        return FALSE;
    // The dragged end slides along the line's own direction.
    auto* guide = new (std::nothrow) CFreeLine(m_layer);
    if (!guide)
        return FALSE;
    guide->SetTwoPoints(m_start, m_end);
    rec->m_constraint.reset(guide);
    rec->m_editCopy.reset(static_cast<CShape*>(Duplicate()));
    rec->m_constraintMade = 1;
    return TRUE;
}

BOOL CLine::DraggedEnds(CControlsParams* rec, CDPoint* start, CDPoint* end, BOOL* startMoved, BOOL* endMoved)
{
    *start = m_start;
    *end = m_end;
    *startMoved = *endMoved = FALSE;
    const CDSize offset(rec->m_currentPoint.x - rec->m_pickPoint.x, rec->m_currentPoint.y - rec->m_pickPoint.y);
    auto moved = [&](const CDPoint& p) {
        if (rec->m_nodeMove == 1)
            return rec->m_currentPoint;
        CDPoint out;
        OffsetPoint(p, offset, &out);
        return out;
    };
    if (rec->m_dragMode == kDragPickedPoint || rec->m_dragMode == kDragPickedPointInEdit) {
        if (!IsAtPoint(rec->m_pickPoint, &rec->m_intersect))
            return FALSE;
        if (rec->m_dragMode == kDragPickedPointInEdit && !IsSelectedIn(rec))
            return FALSE;
        if (m_start.Equals(rec->m_pickPoint)) {
            *start = rec->m_currentPoint;
            *startMoved = TRUE;
        }
        if (m_end.Equals(rec->m_pickPoint)) {
            *end = rec->m_currentPoint;
            *endMoved = TRUE;
        }
        return TRUE;
    }
    if (rec->m_dragMode != kDragSelectedNodes || !rec->m_nodes)
        return FALSE;
    const BOOL selected = IsSelectedIn(rec);
    for (POSITION pos = rec->m_nodes->GetHeadPosition(); pos;) {
        const CDPoint* node = rec->m_nodes->GetNextPoint(pos);
        if (!node || !IsAtPoint(*node, &rec->m_intersect))
            continue;
        // A node shared with a shape in edit stays where it is when this line is not in edit.
        if (rec->m_share == 1 && !selected && rec->m_shapes && rec->m_shapes->IsAtPoint(*node, &rec->m_intersect))
            continue;
        if (m_start.Equals(*node) && !*startMoved) {
            *start = moved(m_start);
            *startMoved = TRUE;
        } else if (m_end.Equals(*node) && !*endMoved) {
            *end = moved(m_end);
            *endMoved = TRUE;
        }
    }
    return TRUE;
}

CShape* CLine::DragHandle(CControlsParams* rec, int layerId, ShapeResult* code)
{
    if (code)
        *code = kResultCannotApply;
    if (!rec)
        return nullptr;
    if (m_degenerate) {
        CSinglePoint point;
        return TempPoint(point) ? point.DragHandle(rec, layerId, code) : nullptr;
    }
    CDPoint start, end;
    BOOL startMoved = FALSE, endMoved = FALSE;
    DraggedEnds(rec, &start, &end, &startMoved, &endMoved);
    auto* line = new (std::nothrow) CLine(start, end, &m_pen, &m_brush, m_layer);
    if (!line) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    if (layerId != kLayerAny)
        line->SetLayer(layerId, nullptr);
    if (IsSelectedIn(rec) && rec->m_affectedShapes)
        rec->m_affectedShapes->AddCloneTail(line);
    if (rec->m_selectedPoints) {
        if (startMoved && IsSelectedNode(rec, m_start))
            rec->m_selectedPoints->AddUnique(start);
        if (endMoved && IsSelectedNode(rec, m_end))
            rec->m_selectedPoints->AddUnique(end);
    }
    if (line->IsDegenerate() != m_degenerate)
        rec->m_degenerateChanged = 1;
    if (code)
        *code = kResultDone;
    return line;
}

void CLine::DrawNodeDrag(CDrawParams* ctx, CControlsParams* rec, CDPointList* drawnHandles)
{
    if (!ctx || !rec)
        return;
    if (m_degenerate) {
        CSinglePoint point;
        if (TempPoint(point))
            point.DrawNodeDrag(ctx, rec, drawnHandles);
        return;
    }
    CDPoint start, end;
    BOOL startMoved = FALSE, endMoved = FALSE;
    DraggedEnds(rec, &start, &end, &startMoved, &endMoved);
    CLine preview(&m_pen, &m_brush, m_layer);
    preview.SetPoints(start, end);
    preview.DrawWithFillList(ctx, rec->m_dragMode, this, rec->m_shapes);
    if (rec->m_dragMode != kDragSelectedNodes)
        return;
    // The moved ends show their handles, once each: they are drawn in XOR.
    CDrawParams handles(*ctx);
    if (startMoved && m_start.NotEquals(rec->m_pickPoint))
        DrawHandleOnce(&handles, start, kLineHandleStart, drawnHandles);
    if (endMoved && m_end.NotEquals(rec->m_pickPoint))
        DrawHandleOnce(&handles, end, kLineHandleEnd, drawnHandles);
    ctx->CopyState(handles);
}

BOOL CLine::IsNodeInList(CDPointList* nodes, CIntersectParams*)
{
    return nodes && !m_degenerate && nodes->Contains(m_end);
}

namespace {

// A node between two shapes hands itself over to the neighbour; a free end just goes.
bool JoinsNeighbour(int joinState)
{
    return joinState == kNodeJoinedOne || joinState == kNodeJoinedTwo;
}

}  // namespace

CLine::NodeEditOutcome CLine::ReplacementFor(int command, CControlsParams* rec, BOOL* selected, int* absorbed,
                                             CShape** result)
{
    *result = nullptr;
    switch (command) {
    case kNodeEditAddNode: {
        if (!*selected)
            return NodeEditOutcome::Unchanged;
        // The two halves meet at the new node; they are in edit from now on, the line is not.
        *selected = FALSE;
        CDPoint middle;
        middle.SetMidpoint(m_start, m_end);
        *result = NewTwoSegmentPolyCurve(middle);
        // Without the poly-curve kind the line stays whole.
        return *result ? NodeEditOutcome::Replaced : NodeEditOutcome::Unchanged;
    }
    case kNodeEditToArc:
        if (!*selected)
            return NodeEditOutcome::Unchanged;
        *result = NewHalfCircle();
        return *result ? NodeEditOutcome::Replaced : NodeEditOutcome::Unchanged;
    case kNodeEditDeleteNode:
        if (IsSelectedNode(rec, m_start)) {
            if (rec->m_startCode == kNodeFreeEnd)
                return NodeEditOutcome::Goes;
            if (JoinsNeighbour(rec->m_startCode) && rec->m_startNeighbour) {
                CShape* trial = nullptr;
                if (rec->m_startNeighbour->ExtendTo(this, rec->m_joinPoint, 0, &trial)) {
                    // The previous shape reaches over this line to its end: the line goes.
                    delete trial;
                    *absorbed = 1;
                    return NodeEditOutcome::Goes;
                }
            }
            return NodeEditOutcome::Unchanged;
        }
        if (IsSelectedNode(rec, m_end)) {
            if (rec->m_endCode == kNodeFreeEnd)
                return NodeEditOutcome::Goes;
            if (JoinsNeighbour(rec->m_endCode) && rec->m_endNeighbour) {
                rec->m_joinDone = ExtendTo(rec->m_endNeighbour, rec->m_joinPoint, 0, result);
                // A join that left nothing but a point removes the line; a join that failed
                // keeps it, rather than losing it.
                if (rec->m_joinDone)
                    return *result ? NodeEditOutcome::Replaced : NodeEditOutcome::Goes;
            }
        }
        return NodeEditOutcome::Unchanged;
    case kNodeEditDeleteSegment:
        return *selected ? NodeEditOutcome::Goes : NodeEditOutcome::Unchanged;
    case kNodeEditAdjust:
        if (!*selected)
            return NodeEditOutcome::Unchanged;
        *result = static_cast<CShape*>(rec->m_adjusted ? rec->m_adjusted->Duplicate() : Duplicate());
        return *result ? NodeEditOutcome::Replaced : NodeEditOutcome::Failed;
    case kNodeEditToCurve:
        if (!*selected)
            return NodeEditOutcome::Unchanged;
        *result = NewStraightCubic();
        // Without the poly-curve kind the line stays as it is.
        return *result ? NodeEditOutcome::Replaced : NodeEditOutcome::Unchanged;
    default:
        return NodeEditOutcome::Unchanged;
    }
}

CShape* CLine::CopyForNodeEdit(int command, CControlsParams* rec, int layerId, CDPointList* nodesOut,
                               CShapeList* editList, int* absorbed, ShapeResult* code)
{
    int absorbedLocal = 0;
    if (!absorbed)
        absorbed = &absorbedLocal;
    *absorbed = 0;
    if (code)
        *code = kResultDone;
    if (!rec)
        return nullptr;
    if (m_degenerate) {
        CSinglePoint point;
        return TempPoint(point) ? point.CopyForNodeEdit(command, rec, layerId, nodesOut, editList, absorbed, code)
                                : nullptr;
    }
    BOOL selected = IsSelectedIn(rec);
    CShape* result = nullptr;
    switch (ReplacementFor(command, rec, &selected, absorbed, &result)) {
    case NodeEditOutcome::Goes:
        return nullptr;
    case NodeEditOutcome::Replaced:
        if (layerId != kLayerAny)
            result->SetLayer(layerId, nullptr);
        if (command == kNodeEditAddNode && editList) {
            // The two halves are in edit now.
            CDPoint middle;
            middle.SetMidpoint(m_start, m_end);
            CLine first(m_start, middle, &m_pen, &m_brush, m_layer);
            CLine second(middle, m_end, &m_pen, &m_brush, m_layer);
            int failed = 0;
            editList->AddCloneIfNew(&first, &failed);
            editList->AddCloneIfNew(&second, &failed);
        }
        break;
    case NodeEditOutcome::Failed:
        if (code)
            *code = kResultNoMemory;
        [[fallthrough]];
    case NodeEditOutcome::Unchanged:
        result = static_cast<CShape*>(Duplicate());
        if (!result) {
            if (code)
                *code = kResultNoMemory;
            return nullptr;
        }
        break;
    }
    if (!rec->m_joinDone) {
        if (selected && editList)
            editList->AddCloneTail(result);
        if (nodesOut) {
            CDPoint p;
            if (result->GetStartPoint(&p) && IsSelectedNode(rec, p))
                nodesOut->AddUnique(p);
            if (result->GetEndPoint(&p) && IsSelectedNode(rec, p))
                nodesOut->AddUnique(p);
        }
    }
    return result;
}

void CLine::DrawNodes(CControlsParams* rec)
{
    if (!rec)
        return;
    if (m_degenerate) {
        CSinglePoint point;
        if (TempPoint(point))
            point.DrawNodes(rec);
        return;
    }
    if (IsSelectedIn(rec)) {
        rec->SetAvailable(kAvailAddNode);
        rec->SetAvailable(kAvailToCurve);
        rec->SetAvailable(kAvailToArc);
        rec->SetAvailable(kAvailDeleteSegment);
    }
    if (IsSelectedNode(rec, m_start) || IsSelectedNode(rec, m_end))
        rec->SetAvailable(kAvailDeleteNode);
}

// Node editing of a circle: which node commands apply, what they make of it, the shape a drag
// leaves (dragging the radius point of the circle in edit opens it into an arc), the picture
// drawn while the drag goes on, and the constraint for a dragged radius point.
#include <memory>
#include <new>
#include <vector>

#include "foundation/dpointlist.h"
#include "foundation/dsize.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/shapedraw.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/singlepoint.h"

namespace {

// With no node list in the record nothing counts as selected. The record itself is not tested
// here, so callers must have ruled out null first.
BOOL IsSelectedNode(const CControlsParams* rec, const CDPoint& point)
{
    return rec->m_nodes && rec->m_nodes->Contains(point);
}

} // namespace

// A null record or a record without a shape list means not in edit, so callers may pass either.
// The const_cast only lets a const method ask the list about this shape.
BOOL CCircle::IsInEdit(const CControlsParams* rec) const
{
    return rec && rec->m_shapes && rec->m_shapes->Contains(const_cast<CCircle*>(this));
}

// Works out where the drag puts the two nodes without changing the circle or building a shape.
// MoveHandle builds its result from the outcome and DrawNodeDrag takes its handles from it, so
// both follow the same rules. The record is dereferenced without a test and must not be null.
CCircle::DragOutcome CCircle::DraggedGeometry(CControlsParams* rec) const
{
    // The outcome starts as the present geometry, so each early return below for a drag that does
    // not concern this circle yields an unchanged circle.
    DragOutcome out;
    out.centre = m_centre;
    out.radiusPoint = m_radiusPoint;
    const BOOL current = IsInEdit(rec);
    const CDPoint& from = rec->m_pickPoint;
    const CDPoint& to = rec->m_currentPoint;
    auto atNode = [&](const CDPoint& p) { return p.Equals(m_radiusPoint) || p.Equals(m_centre); };
    if (rec->m_dragMode == kDragPickedPoint || rec->m_dragMode == kDragPickedPointInEdit) {
        // A picked-point drag must have started on one of the two nodes. The in-edit mode asks in
        // addition that this circle is in edit.
        if (!atNode(from) || (rec->m_dragMode == kDragPickedPointInEdit && !current))
            return out;
        // The arc keeps the old radius point as its start and ends where the cursor is. Without
        // the NotEquals test, a drag that has not left the radius point would ask for an arc with
        // equal ends; it falls through to a plain radius move instead.
        if (current && from.Equals(m_radiusPoint) && to.NotEquals(m_radiusPoint)) {
            out.arc = TRUE;
            out.arcEnd = to;
            return out;
        }
        if (from.Equals(m_radiusPoint)) {
            out.radiusPoint = to;
            out.radiusMoved = TRUE;
        } else {
            // Only the centre moves and the radius point stays, so the radius changes too: with
            // centre (0,0) and radius point (10,0), a centre dragged to (4,0) leaves 6 between
            // them.
            out.centre = to;
            out.centreMoved = TRUE;
        }
        return out;
    }
    if (rec->m_dragMode != kDragSelectedNodes || !rec->m_nodes)
        return out;
    const CDSize offset(to.x - from.x, to.y - from.y);
    for (POSITION pos = rec->m_nodes->GetHeadPosition(); pos;) {
        const CDPoint* node = rec->m_nodes->GetNextPoint(pos);
        if (!node || !atNode(*node))
            continue;
        // A node shared with a shape in edit stays where it is when this circle is not in edit.
        if (rec->m_share == 1 && !current && rec->m_shapes && rec->m_shapes->IsAtPoint(*node, &rec->m_intersect))
            continue;
        // With m_nodeMove at 1 the node lands on the cursor; otherwise it keeps its distance from
        // the pick. Pick (2,2) and cursor (5,6) give the offset (3,4), which takes a node at
        // (10,0) to (13,4).
        const CDPoint moved = rec->m_nodeMove == 1 ? to : CDPoint(node->x + offset.cx, node->y + offset.cy);
        // The moved flags let each node be handled once, even if the list holds its point more
        // than once.
        if (node->Equals(m_radiusPoint) && !out.radiusMoved) {
            // Only the node that was picked opens the circle. A radius point that is merely
            // selected along with another picked node moves as an ordinary node.
            if (current && node->Equals(from) && moved.NotEquals(m_radiusPoint)) {
                out.arc = TRUE;
                out.arcEnd = moved;
                return out;
            }
            out.radiusPoint = moved;
            out.radiusMoved = TRUE;
        } else if (node->Equals(m_centre) && !out.centreMoved) {
            out.centre = moved;
            out.centreMoved = TRUE;
        }
    }
    if (out.radiusMoved && out.centreMoved) {
        // In edit with the radius point picked, the centre is put back to its old place and its
        // flag cleared, so only the radius point follows the cursor.
        if (current && from.Equals(m_radiusPoint)) {
            out.radiusPoint = to;
            out.centre = m_centre;
            out.centreMoved = FALSE;
        } else {
            // Both nodes go together: the circle is translated.
            out.centre = CDPoint(m_centre.x + offset.cx, m_centre.y + offset.cy);
            // Both points are taken afresh from the members plus the offset, replacing what the
            // loop stored. With m_nodeMove at 1 the loop has put both nodes on the cursor, which
            // would leave no radius.
            out.radiusPoint = CDPoint(m_radiusPoint.x + offset.cx, m_radiusPoint.y + offset.cy);
        }
    }
    return out;
}

// Builds the dragged shape as a new object that the caller owns; the circle itself is untouched. A
// null return means the allocation failed, and code then holds kResultNoMemory.
CShape* CCircle::MoveHandle(CControlsParams* rec, ShapeResult* code) const
{
    if (code)
        *code = kResultDone;
    const DragOutcome d = DraggedGeometry(rec);
    CShape* result = nullptr;
    if (d.arc) {
        // A filled circle opens into a pie, so that the result still has an area; an unfilled one
        // becomes an open arc.
        const int kind = HasFill() ? kArcPie : kArcOpen;
        result = new (std::nothrow) CArc(m_centre, m_radiusPoint, d.arcEnd, m_direction, &m_pen, &m_brush, kind,
                                         m_layer);
    } else {
        auto* circle = new (std::nothrow) CCircle(m_direction, &m_pen, &m_brush, m_layer);
        if (circle) {
            // This constructor gets attributes only, so both points have to be in place before
            // Recalc derives the rest from them.
            circle->m_centre = d.centre;
            circle->m_radiusPoint = d.radiusPoint;
            circle->m_hasFillGeometry = m_hasFillGeometry;
            circle->Recalc();
        }
        result = circle;
    }
    if (!result && code)
        *code = kResultNoMemory;
    return result;
}

// Carries out the drag: MoveHandle makes the new shape, then the record is told what changed. The
// caller owns the returned shape.
CShape* CCircle::DragHandle(CControlsParams* rec, int layerId, ShapeResult* code)
{
    // Set before the null test so that a missing record is reported as not applicable. MoveHandle
    // later overwrites it with its own result.
    if (code)
        *code = kResultCannotApply;
    if (!rec)
        return nullptr;
    if (m_degenerate) {
        CSinglePoint point;
        return ToSinglePoint(&point) ? point.DragHandle(rec, layerId, code) : nullptr;
    }
    CShape* result = MoveHandle(rec, code);
    if (!result)
        return nullptr;
    if (layerId != kLayerAny)
        result->SetLayer(layerId, nullptr);
    // Either side having a fill is enough, since a fill that appears or disappears matters as much
    // as one that changes form.
    if (HasFill() || result->HasFill())
        rec->m_fillChanged = 1;
    if (IsInEdit(rec) && rec->m_affectedShapes)
        rec->m_affectedShapes->AddCloneTail(result);
    if (rec->m_selectedPoints) {
        CDPoint p;
        // The selection is tested at the old node position but the new position is collected, so
        // the selection follows the node to where the drag left it.
        if (IsSelectedNode(rec, m_radiusPoint) && result->GetStartPoint(&p))
            rec->m_selectedPoints->AddUnique(p);
        if (IsSelectedNode(rec, m_centre) && result->GetCentre(&p))
            rec->m_selectedPoints->AddUnique(p);
    }
    auto* circle = dynamic_cast<CCircle*>(result);
    // m_degenerate is false by now, so this is raised when the result is an arc or a circle that
    // has become degenerate.
    if (!circle || circle->IsDegenerate() != m_degenerate)
        rec->m_kindChanged = 1;
    if (result->IsDegenerate() != m_degenerate)
        rec->m_degenerateChanged = 1;
    return result;
}

void CCircle::DrawNodeDrag(CDrawParams* ctx, CControlsParams* rec, CDPointList* drawnHandles)
{
    if (!ctx || !rec)
        return;
    if (m_degenerate) {
        CSinglePoint point;
        if (ToSinglePoint(&point))
            point.DrawNodeDrag(ctx, rec, drawnHandles);
        return;
    }
    ShapeResult code = kResultDone;
    // The preview is built by the same call that DragHandle uses, so the picture matches the final
    // shape. It lives only for this drawing.
    std::unique_ptr<CShape> preview(MoveHandle(rec, &code));
    if (!preview)
        return;
    preview->DrawWithFillList(ctx, rec->m_dragMode, this, rec->m_shapes);
    // MoveHandle returns just the shape, so the outcome is worked out again to learn which nodes
    // moved.
    const DragOutcome d = DraggedGeometry(rec);
    // The moved nodes show their handles, once each: they are drawn in XOR.
    CDrawParams handles(*ctx);
    // A node lying exactly at the cursor gets no handle here; only nodes carried along elsewhere
    // do.
    if (d.centreMoved && d.centre.NotEquals(rec->m_currentPoint))
        DrawHandleOnce(&handles, d.centre, kHandleCentre, drawnHandles);
    if (d.radiusMoved && d.radiusPoint.NotEquals(rec->m_currentPoint))
        DrawHandleOnce(&handles, d.radiusPoint, 1, drawnHandles);
    if (d.arc)
        DrawHandleOnce(&handles, m_radiusPoint, 0, drawnHandles);
    ctx->CopyState(handles);
}

// Offers a constraint once per request: m_constraintMade is tested on entry and set on success, so
// a later shape or call does not replace it. It applies only when the pick is on the radius point.
int CCircle::TestEndsAgainst(CControlsParams* rec)
{
    if (!rec || !rec->m_constraintRequest || m_degenerate || rec->m_constraintMade)
        return FALSE;
    if (!rec->m_pickPoint.Equals(m_radiusPoint))
        return FALSE;
    // A dragged radius point slides round its own circle.
    CShapePen plain(m_pen);
    // The style is changed on a copy of the pen, which leaves the circle's own pen as it was.
    plain.m_style = kPenStylePlain;
    auto* guide = new (std::nothrow) CCircle(m_centre, m_radiusPoint, m_direction, &plain, nullptr, m_layer);
    if (!guide)
        return FALSE;
    // The record takes ownership of the guide, and on the next line of a duplicate of this circle
    // as it stands before the edit.
    rec->m_constraint.reset(guide);
    rec->m_editCopy.reset(static_cast<CShape*>(Duplicate()));
    rec->m_constraintMade = 1;
    return TRUE;
}

// Draws nothing for a proper circle; it only marks which node commands are available. Deleting the
// node depends on the selection alone, just as CopyForNodeEdit tests it, while the other three
// need the circle in edit.
void CCircle::DrawNodes(CControlsParams* rec)
{
    if (!rec)
        return;
    if (m_degenerate) {
        CSinglePoint point;
        if (ToSinglePoint(&point))
            point.DrawNodes(rec);
        return;
    }
    if (IsInEdit(rec)) {
        rec->SetAvailable(kAvailAddNode);
        rec->SetAvailable(kAvailToCurve);
        rec->SetAvailable(kAvailDeleteSegment);
    }
    if (IsSelectedNode(rec, m_radiusPoint))
        rec->SetAvailable(kAvailDeleteNode);
}

// Returns a new shape owned by the caller. Null with code still at kResultDone means the command
// leaves nothing of the circle, or that there was no record. A command that does not apply yields
// a plain duplicate.
CShape* CCircle::CopyForNodeEdit(int command, CControlsParams* rec, int layerId, CDPointList* nodesOut,
                                 CShapeList* editList, int* absorbed, ShapeResult* code)
{
    if (absorbed)
        *absorbed = 0;
    if (code)
        *code = kResultDone;
    if (!rec)
        return nullptr;
    if (m_degenerate) {
        CSinglePoint point;
        return ToSinglePoint(&point) ? point.CopyForNodeEdit(command, rec, layerId, nodesOut, editList, absorbed, code)
                                : nullptr;
    }
    const BOOL inEdit = IsInEdit(rec);
    CShape* result = nullptr;
    BOOL toEditList = inEdit;
    switch (command) {
    case kNodeEditDeleteNode:
        if (IsSelectedNode(rec, m_radiusPoint))
            return nullptr;
        break;
    case kNodeEditDeleteSegment:
        // The outline is a single segment, so deleting it removes the whole circle.
        if (inEdit)
            return nullptr;
        break;
    case kNodeEditToCurve:
        if (inEdit) {
            result = ToPolyCurve(nullptr);
            if (!result && code)
                *code = kResultNoMemory;
        }
        break;
    case kNodeEditAdjust:
        // The record keeps its adjusted shape; the caller gets a duplicate of it.
        if (inEdit && rec->m_adjusted)
            result = static_cast<CShape*>(rec->m_adjusted->Duplicate());
        break;
    case kNodeEditAddNode:
        if (inEdit) {
            result = SplitIntoHalves(editList);
            // SplitIntoHalves adds the two halves to the edit list itself; adding the joined path
            // as well would enter the same outline twice.
            toEditList = FALSE;
        }
        break;
    default:
        break;
    }
    if (!result)
        result = static_cast<CShape*>(Duplicate());
    if (!result) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    result->SetLayer(layerId == kLayerAny ? m_layer : layerId, nullptr);
    if (toEditList && editList)
        editList->AddCloneTail(result);
    if (nodesOut) {
        CDPoint p;
        // The nodes of the result are compared with the selection, so a node stays selected only
        // if the new shape still has it at the same place.
        if (result->GetStartPoint(&p) && IsSelectedNode(rec, p))
            nodesOut->AddUnique(p);
        if (result->GetCentre(&p) && IsSelectedNode(rec, p))
            nodesOut->AddUnique(p);
    }
    return result;
}

// Makes a path of two arcs that run in the circle's direction, from the radius point to the middle
// of the outline and back. With centre (0,0) and radius point (10,0) they meet at (-10,0).
CShape* CCircle::SplitIntoHalves(CShapeList* editList) const
{
    CShapeListD segments;
    std::vector<const CArc*> halves;
    CDPoint opposite;
    GetMidPoint(&opposite);
    const int kind = HasFill() ? kArcPie : kArcOpen;
    for (const auto& [from, to] : {std::pair{m_radiusPoint, opposite}, std::pair{opposite, m_radiusPoint}}) {
        auto* half = new (std::nothrow) CArc(m_centre, from, to, m_direction, &m_pen, &m_brush, kind, m_layer);
        if (!half)
            continue;
        segments.AddShape(half);
        halves.push_back(half);
    }
    CShape* path = MakePathOfPieces(0, nullptr, nullptr, kLayerAny, segments);
    if (!path)
        return nullptr;
    if (editList) {
        // The edit list is filled only once the path exists, so a failed build leaves it
        // unchanged.
        for (const CArc* half : halves)
            editList->AddCloneTail(half);
    }
    path->SetPenAndBrush(m_pen, m_brush);
    path->SetLayer(m_layer, nullptr);
    path->Recalc();
    return path;
}

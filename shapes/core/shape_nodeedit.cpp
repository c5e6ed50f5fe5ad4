// The base side of node editing and box selection: which shapes the node-edit record names, the
// joins it collects, and the shared box tests of the kinds' box selection.
#include "foundation/dpointlist.h"
#include "foundation/intersectparams.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/singlepoint.h"

namespace {
// A member of the record's shape list other than the shape lies at the point.
BOOL OtherMemberAt(const CShapeList* shapes, const CShape* self, const CDPoint& point, CIntersectParams* ctx)
{
    // A null list holds nobody, so it never makes a point count as shared.
    if (!shapes)
        return FALSE;
    for (POSITION pos = shapes->GetHeadPosition(); pos;) {
        CShape* member = shapes->GetNextShape(pos);
        // The shape is told apart by address: another object with the same geometry still counts
        // as another member.
        if (member && member != self && member->IsAtPoint(point, ctx))
            return TRUE;
    }
    return FALSE;
}

BOOL ListHolds(const CShapeList* shapes, CShape* shape) { return shapes && shapes->Contains(shape); }
}  // namespace

// Answers whether the request's drag takes hold of this shape. JoinNodes repeats these tests mode
// by mode to record the shape, so a change to the picking rules has to be made in both.
BOOL CShape::EditNodes(CControlsParams* request)
{
    if (!request)
        return FALSE;
    // A single point is collapsed by nature and answers with its own geometry below.
    if (m_degenerate && !dynamic_cast<CSinglePoint*>(this)) {
        // The point lives for this call only. It is a CSinglePoint, so its own EditNodes gets past
        // the check above; a shape that gives no point answers FALSE.
        CSinglePoint point;
        return ToSinglePoint(&point) && point.EditNodes(request);
    }
    CIntersectParams* ctx = &request->m_intersect;
    switch (request->m_dragMode) {
    case kDragPickedPoint:
        return IsAtPoint(request->m_pickPoint, ctx);
    case kDragPickedPointInEdit:
        return IsAtPoint(request->m_pickPoint, ctx) && ListHolds(request->m_shapes, this);
    case kDragSelectedNodes: {
        if (!request->m_nodes)
            return FALSE;
        // Membership does not change during the loop, so it is looked up once. The first selected
        // node that lies on the shape then settles the answer either way, and later nodes are not
        // looked at.
        const BOOL inList = ListHolds(request->m_shapes, this);
        for (POSITION pos = request->m_nodes->GetHeadPosition(); pos;) {
            const CDPoint* node = request->m_nodes->GetNextPoint(pos);
            if (!node || !IsAtPoint(*node, ctx))
                continue;
            // A node shared with a shape in edit belongs to the shapes in edit only.
            if (request->m_share == 1 && !inList && OtherMemberAt(request->m_shapes, this, *node, ctx))
                return FALSE;
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

// An end is looked up only where the request asks for it by m_testStart or m_testEnd. With neither
// flag set, or for a shape that has no such end, the answer is FALSE.
BOOL CShape::EndsInList(CControlsParams* request)
{
    if (!request || !request->m_nodes)
        return FALSE;
    CDPoint point;
    if (request->m_testStart && GetStartPoint(&point) && request->m_nodes->Contains(point))
        return TRUE;
    return request->m_testEnd && GetEndPoint(&point) && request->m_nodes->Contains(point);
}

// Returns how many entries were added for this shape plus what MoveControlPoint reports. Two
// selected nodes on one shape can therefore add 2 before the control points are counted.
int CShape::JoinNodes(CControlsParams* request, int addAtTail)
{
    if (!request)
        return 0;
    CIntersectParams* ctx = &request->m_intersect;
    int result = 0;
    switch (request->m_dragMode) {
    case kDragPickedPoint:
        if (IsAtPoint(request->m_pickPoint, ctx))
            result = AddNodeToJoin(request->m_pickPoint, request, addAtTail);
        break;
    case kDragSelectedNodes:
        if (request->m_nodes) {
            const BOOL inList = ListHolds(request->m_shapes, this);
            for (POSITION pos = request->m_nodes->GetHeadPosition(); pos;) {
                const CDPoint* node = request->m_nodes->GetNextPoint(pos);
                if (!node || !IsAtPoint(*node, ctx))
                    continue;
                // With m_share at 1, a shape not in edit leaves a shared node to the listed
                // shapes. Only that node is passed over; the loop goes on, so the shape can still
                // join at its other nodes.
                if (request->m_share != 1 || !OtherMemberAt(request->m_shapes, this, *node, ctx) || inList)
                    result += AddNodeToJoin(*node, request, addAtTail);
            }
        }
        break;
    case kDragPickedPointInEdit:
        if (IsAtPoint(request->m_pickPoint, ctx) && ListHolds(request->m_shapes, this))
            result = AddNodeToJoin(request->m_pickPoint, request, addAtTail);
        break;
    default:
        break;
    }
    // Control points are handled in each mode, also where the switch above recorded nothing.
    return result + MoveControlPoint(request, addAtTail);
}

int CShape::AddNodeToJoin(const CDPoint& point, CControlsParams* request, int addAtTail)
{
    if (!request || !request->m_affectedShapes)
        return 0;
    const BOOL added = request->m_affectedShapes->AddBlankCopy(this, addAtTail);
    // The ends are tested and the point is noted even when the list did not take the copy; only
    // the returned count depends on that.
    TestEndsAgainst(request);
    if (request->m_selectedPoints)
        request->m_selectedPoints->AddUnique(point);
    return added ? 1 : 0;
}

void CShape::LinkTravelData(CShape* segment, CShape* neighbour, CControlsParams* record)
{
    if (!record)
        return;
    // With either shape missing there is no joint, and only the codes are cleared. The two anchors
    // keep their earlier values.
    if (!segment || !neighbour) {
        record->m_ownStartCode = 0;
        record->m_startCode = 0;
        return;
    }
    record->m_ownStartCode = segment->GetStartJoin(record->m_pickPoint, record->m_travelSwitch,
                                                   &record->m_ownStartAnchor, neighbour);
    record->m_startCode =
        neighbour->GetEndJoin(record->m_pickPoint, record->m_travelSwitch, &record->m_startNode, segment);
}

void CShape::CopyTravelData(CControlsParams* record)
{
    if (!record)
        return;
    // The roles cross over: the own start values become the plain end values, and the plain start
    // values become the own end values. The start fields stay as they are, so a following
    // LinkTravelData can overwrite them without losing this joint.
    record->m_endCode = record->m_ownStartCode;
    record->m_endNode = record->m_ownStartAnchor;
    record->m_ownEndCode = record->m_startCode;
    record->m_ownEndAnchor = record->m_startNode;
}

BOOL CShape::IsLockedIn(CDrawParams* ctx)
{
    return ctx && ctx->m_tolerances.m_layers && !IsOnEditableLayer(ctx->m_tolerances.m_layers);
}

BOOL CShape::SelectIfInBox(const CDRect& box, CControlsParams* request, int* notAll, CShapeList* selection,
                           CShapeList* deselection)
{
    if (!request)
        return FALSE;
    if (IsLockedIn(request->m_drawParams))
        return FALSE;
    CDRect common;
    // A shape is wholly in the box when cutting its extent to the box changes nothing. An extent
    // from 0 to 10 against a box from 5 to 20 leaves 5 to 10, which differs, so the shape is
    // refused.
    common.Intersect(box, StoredExtent());
    if (common.NotEquals(StoredExtent())) {
        if (!request->m_addMode && notAll)
            *notAll = 1;
        return FALSE;
    }
    if (ListHolds(request->m_selection, this)) {
        // In add mode a second boxing of a selected shape hands it to the deselection list.
        // Otherwise it is reported through notAll and goes on to the selection list below.
        if (request->m_addMode) {
            if (deselection)
                deselection->AddShape(this);
            return TRUE;
        }
        if (notAll)
            *notAll = 1;
    }
    if (selection)
        selection->AddBlankCopy(this, TRUE);
    return TRUE;
}

BOOL CShape::SelectEndPointInBox(const CDPoint& point, const CDRect& box, CControlsParams* request, int* notAll,
                                 CDPointList* nodes, CDPointList* selectedNodes)
{
    if (!request || IsLockedIn(request->m_drawParams))
        return FALSE;
    if (!box.Contains(point)) {
        if (!request->m_addMode && notAll)
            *notAll = 1;
        return FALSE;
    }
    // In add mode a node that is already selected goes to selectedNodes and not to nodes, which
    // keeps the two groups apart for the caller. AddUnique lists a point shared by several shapes
    // once.
    if (request->m_addMode && request->m_nodes && request->m_nodes->Contains(point)) {
        if (selectedNodes)
            selectedNodes->AddUnique(point);
        return TRUE;
    }
    if (notAll)
        *notAll = 1;
    if (nodes)
        nodes->AddUnique(point);
    return TRUE;
}

// Node editing of a point: the copy a node command leaves, where a drag takes the point and
// the picture drawn while the drag goes on. A collapsed line, arc, circle or curve answers
// through a point of its own, so its node moves here as well.
#include "foundation/dpointlist.h"
#include "foundation/dsize.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/pointmappers.h"
#include "shapes/core/shapedraw.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/singlepoint.h"

namespace {

BOOL IsDraggedNode(const CControlsParams* request, const CDPoint& point)
{
    return request->m_nodes && request->m_nodes->Contains(point);
}

}  // namespace

BOOL CSinglePoint::InEdit(const CControlsParams* request)
{
    return request->m_shapes && request->m_shapes->Contains(this);
}

BOOL CSinglePoint::DraggedPoint(CControlsParams* request, CDPoint* to, BOOL* moved)
{
    *to = m_point;
    *moved = FALSE;
    CIntersectParams* tolerances = &request->m_intersect;
    if (request->m_dragMode == kDragPickedPoint || request->m_dragMode == kDragPickedPointInEdit) {
        if (!IsAtPoint(request->m_pickPoint, tolerances))
            return TRUE;
        if (request->m_dragMode == kDragPickedPointInEdit && !InEdit(request))
            return TRUE;
        *to = request->m_currentPoint;
        *moved = TRUE;
        return TRUE;
    }
    if (request->m_dragMode != kDragSelectedNodes || !request->m_nodes)
        return TRUE;
    const BOOL inEdit = InEdit(request);
    for (POSITION pos = request->m_nodes->GetHeadPosition(); pos;) {
        const CDPoint* node = request->m_nodes->GetNextPoint(pos);
        if (!node || !IsAtPoint(*node, tolerances))
            continue;
        // A node shared with a shape in edit stays where it is when the point is not in edit.
        if (request->m_share == 1 && !inEdit && request->m_shapes && request->m_shapes->IsAtPoint(*node, tolerances))
            continue;
        if (request->m_nodeMove == 1) {
            *to = request->m_currentPoint;
        } else {
            const CDSize offset(request->m_currentPoint.x - request->m_pickPoint.x,
                                request->m_currentPoint.y - request->m_pickPoint.y);
            if (!OffsetPoint(m_point, offset, to))
                return FALSE;
        }
        *moved = TRUE;
        return TRUE;
    }
    return TRUE;
}

CShape* CSinglePoint::CopyForNodeEdit(int command, CControlsParams* request, int, CDPointList* nodesOut,
                                      CShapeList* editList, int* absorbed, ShapeResult* code)
{
    if (absorbed)
        *absorbed = 0;
    if (code)
        *code = kResultDone;
    if (!request)
        return nullptr;
    const BOOL inEdit = InEdit(request);
    const BOOL isNode = IsDraggedNode(request, m_point);
    if ((command == kNodeEditDeleteNode && isNode) || (command == kNodeEditDeleteSegment && inEdit))
        return nullptr;
    const CShape* source = command == kNodeEditAdjust && inEdit && request->m_adjusted ? request->m_adjusted : this;
    auto* copy = static_cast<CShape*>(source->Duplicate());
    if (!copy) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    if (inEdit && editList)
        editList->AddCloneTail(copy);
    if (isNode && nodesOut)
        nodesOut->AddUnique(m_point);
    return copy;
}

CShape* CSinglePoint::DragHandle(CControlsParams* request, int layerId, ShapeResult* code)
{
    if (code)
        *code = kResultCannotApply;
    if (!request)
        return nullptr;
    CDPoint to;
    BOOL moved = FALSE;
    if (!DraggedPoint(request, &to, &moved))
        return nullptr;
    CShape* point = NewAt(to, layerId, code);
    if (!point)
        return nullptr;
    if (InEdit(request) && request->m_affectedShapes)
        request->m_affectedShapes->AddCloneTail(point);
    if (moved && request->m_selectedPoints && IsDraggedNode(request, m_point))
        request->m_selectedPoints->AddUnique(to);
    return point;
}

void CSinglePoint::DrawNodeDrag(CDrawParams* ctx, CControlsParams* request, CDPointList* drawnHandles)
{
    if (!ctx || !request)
        return;
    CDPoint to;
    BOOL moved = FALSE;
    if (!DraggedPoint(request, &to, &moved))
        return;
    CSinglePoint preview(to, m_pen, m_brush, m_layer, kPointGeometric);
    preview.DrawWithFillList(ctx, request->m_dragMode, this, request->m_shapes);
    // The picked node has the cursor on it; the other moved nodes show their handles, once
    // each, as they are drawn in XOR.
    if (request->m_dragMode != kDragSelectedNodes || !moved || m_point.Equals(request->m_pickPoint))
        return;
    CDrawParams handles(*ctx);
    DrawHandleOnce(&handles, to, 0, drawnHandles);
    ctx->CopyState(handles);
}

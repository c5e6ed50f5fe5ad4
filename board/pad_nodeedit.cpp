// Dragging a pad by its one node, the centre: the pad moves whole, its shape and size stay.
#include <memory>
#include <new>

#include "board/pad.h"
#include "foundation/dpointlist.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shapedraw.h"
#include "shapes/core/shapelist.h"

namespace {

constexpr int kPadHandleKind = 2;

// A record without a node list counts as nothing selected, so callers need to test only rec
// itself.
BOOL IsSelectedCentre(const CControlsParams* rec, const CDPoint& centre)
{
    return rec->m_nodes && rec->m_nodes->Contains(centre);
}

} // namespace

// Deleting needs the centre among the selected nodes; adjusting needs the pad in the edit list.
// Every other command is refused.
BOOL CPad::TestNodeSelection(int command, CControlsParams* rec)
{
    if (!rec || IsLockedIn(rec->m_drawParams))
        return FALSE;
    if (command == kNodeEditDeleteNode)
        return IsSelectedCentre(rec, m_centre);
    if (command == kNodeEditAdjust)
        return rec->m_shapes && rec->m_shapes->Contains(this);
    return FALSE;
}

// A pad offers only the deletion of its centre node; it draws no node marks of its own.
void CPad::DrawNodes(CControlsParams* rec)
{
    if (rec && IsSelectedCentre(rec, m_centre))
        rec->SetAvailable(kAvailDeleteNode);
}

// A null return is told apart only by code: kResultNoMemory means the copy failed, while
// kResultDone comes with a deleted centre or a null rec.
CShape* CPad::CopyForNodeEdit(int command, CControlsParams* rec, int, CDPointList* nodesOut, CShapeList* editList,
                              int* absorbed, ShapeResult* code)
{
    if (absorbed)
        *absorbed = 0;
    if (code)
        *code = kResultDone;
    if (!rec)
        return nullptr;
    const BOOL isNode = IsSelectedCentre(rec, m_centre);
    // The centre is the pad's only node: without it there is no pad.
    if (command == kNodeEditDeleteNode && isNode)
        return nullptr;
    const BOOL inEdit = rec->m_shapes && rec->m_shapes->Contains(this);
    CKVObject* made = nullptr;
    // An adjusted shape already in the record is the source of the copy; without one, or if its
    // duplicate fails, the pad itself is copied below.
    if (command == kNodeEditAdjust && inEdit && rec->m_adjusted)
        made = rec->m_adjusted->Duplicate();
    if (!made)
        made = Duplicate();
    auto* copy = dynamic_cast<CShape*>(made);
    if (!copy) {
        delete made;
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    if (inEdit && editList)
        editList->AddCloneTail(copy);
    if (isNode && nodesOut)
        nodesOut->AddUnique(m_centre);
    return copy;
}

// The centre is written before any test, so on FALSE it holds the pad's present position.
// DragHandle and DrawNodeDrag rely on this and use it whatever the answer. Both pointers must be
// non-null.
BOOL CPad::DraggedCentre(CControlsParams* rec, CDPoint* centre) const
{
    *centre = m_centre;
    const BOOL inEdit = rec->m_shapes && rec->m_shapes->Contains(const_cast<CPad*>(this));
    const CDPoint& from = rec->m_pickPoint;
    const CDPoint& to = rec->m_currentPoint;
    // A picked-point drag concerns this pad only if it began on the centre, which then lands
    // exactly on the current point.
    if (rec->m_dragMode == kDragPickedPoint || rec->m_dragMode == kDragPickedPointInEdit) {
        if (!from.Equals(m_centre) || (rec->m_dragMode == kDragPickedPointInEdit && !inEdit))
            return FALSE;
        *centre = to;
        return TRUE;
    }
    if (rec->m_dragMode != kDragSelectedNodes || !rec->m_nodes)
        return FALSE;
    // With the centre at (10, 5), the pick at (10, 4) and the current point at (13, 6), m_nodeMove
    // 1 gives (13, 6); otherwise the offset is added, giving (13, 7).
    for (POSITION pos = rec->m_nodes->GetHeadPosition(); pos;) {
        const CDPoint* node = rec->m_nodes->GetNextPoint(pos);
        if (!node || !node->Equals(m_centre))
            continue;
        // A node shared with a shape in edit stays when this pad is not in edit.
        if (rec->m_share == 1 && !inEdit && rec->m_shapes && rec->m_shapes->IsAtPoint(*node, &rec->m_intersect))
            return FALSE;
        *centre = rec->m_nodeMove == 1 ? to : CDPoint(m_centre.x + to.x - from.x, m_centre.y + to.y - from.y);
        return TRUE;
    }
    return FALSE;
}

// The pad itself stays unchanged; a copy comes back even when the drag does not move it, and the
// caller owns that copy.
CShape* CPad::DragHandle(CControlsParams* rec, int layerId, ShapeResult* code)
{
    if (code)
        *code = kResultDone;
    if (!rec)
        return nullptr;
    CDPoint centre;
    const BOOL moved = DraggedCentre(rec, &centre);
    std::unique_ptr<CPad> copy(NewCopyOfValues(code));
    if (!copy)
        return nullptr;
    copy->m_centre = centre;
    // The answer of SetLayer is not read: a refused layer leaves the copy on the pad's own layer.
    if (layerId != kLayerAny)
        copy->SetLayer(layerId, nullptr);
    copy->Recalc();
    if (rec->m_shapes && rec->m_shapes->Contains(this) && rec->m_affectedShapes)
        rec->m_affectedShapes->AddCloneTail(copy.get());
    // The old centre is looked up but the new one is added, so the node stays selected where it
    // lands.
    if (moved && rec->m_selectedPoints && rec->m_nodes && rec->m_nodes->Contains(m_centre))
        rec->m_selectedPoints->AddUnique(centre);
    return copy.release();
}

// The preview takes its centre from DraggedCentre, as DragHandle does, so it shows the place where
// the drop will put the pad. It lives only for this call.
void CPad::DrawNodeDrag(CDrawParams* ctx, CControlsParams* rec, CDPointList* drawnHandles)
{
    if (!ctx || !rec)
        return;
    CDPoint centre;
    const BOOL moved = DraggedCentre(rec, &centre);
    std::unique_ptr<CPad> preview(NewCopyOfValues(nullptr));
    if (!preview)
        return;
    preview->m_centre = centre;
    preview->Recalc();
    preview->DrawWithFillList(ctx, rec->m_dragMode, this, rec->m_shapes);
    if (moved && rec->m_dragMode == kDragSelectedNodes) {
        CDrawParams handles(*ctx);
        DrawHandleOnce(&handles, centre, kPadHandleKind, drawnHandles);
    }
}

// A 3D effect in node editing: its nodes are its reference points (the origin, the vanishing
// points, the ends of the extrusion, the axis of a revolve). A drag moves them and the images
// are rebuilt from the sources; the sources themselves are not edited here.
#include <algorithm>
#include <memory>

#include "foundation/dpointlist.h"
#include "shapes/compound/persp.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shapedraw.h"
#include "shapes/core/shapelist.h"

namespace {

// A null list holds nothing, so callers can pass optional lists unchecked.
bool Holds(const CShapeList* list, const CShape* shape)
{
    return list && list->ContainsShape(shape);
}

}  // namespace

// The effect as a whole is tried first, then each reference point, with one notAll flag shared
// between the calls. A locked effect takes no part.
BOOL CPersp::SelectByBox(const CDRect& box, CControlsParams* request, CShapeList* selection,
                         CShapeList* deselection, CDPointList* nodes, CDPointList* selectedNodes)
{
    if (IsLockedIn(request ? request->m_drawParams : nullptr))
        return FALSE;
    int notAll = 0;
    BOOL any = SelectIfInBox(box, request, &notAll, selection, deselection);
    // The |= keeps every point in play: a hit on one does not stop the rest from being selected.
    // The clamp keeps the index inside the point array.
    for (int i = 0; i < std::clamp(m_pointCount, 0, kPerspMaxPoints); ++i)
        any |= SelectEndPointInBox(m_points[i], box, request, &notAll, nodes, selectedNodes);
    return any;
}

CShape* CPersp::CopyForNodeEdit(int command, CControlsParams* request, int layerId, CDPointList* nodesOut,
                                CShapeList*, int* absorbed, ShapeResult* code)
{
    // Stands in when the caller wants no code, so the rest can write through the pointer without
    // checks.
    ShapeResult local = kResultDone;
    if (!code)
        code = &local;
    *code = kResultDone;
    if (absorbed)
        *absorbed = 0;
    std::unique_ptr<CShape> copy;
    // Adjust hands over the effect its dialog made.
    if (command == kNodeEditAdjust && request && request->m_adjusted && Holds(request->m_shapes, this)) {
        copy.reset(static_cast<CShape*>(request->m_adjusted->Duplicate()));
        // kLayerAny means that the copy keeps the layer of this effect, whatever layer the
        // dialog's effect was on.
        if (copy)
            copy->SetLayer(layerId == kLayerAny ? m_layer : layerId, nullptr);
    } else {
        copy.reset(static_cast<CShape*>(Duplicate()));
    }
    if (!copy) {
        *code = kResultNoMemory;
        return nullptr;
    }
    // Passes on those selected nodes that sit on this effect's reference points. AddUnique keeps
    // coinciding points from being listed twice.
    if (request && request->m_nodes && nodesOut)
        for (int i = 0; i < std::clamp(m_pointCount, 0, kPerspMaxPoints); ++i)
            if (request->m_nodes->Contains(m_points[i]))
                nodesOut->AddUnique(m_points[i]);
    return copy.release();
}

// Works out where each reference point goes in the current drag, without changing the effect. The
// three arrays must have room for kPerspMaxPoints entries, all of which are filled. moved tells
// which points go, and counted is cleared for points left to another shape. DragHandle and
// DrawNodeDrag both use it, so the preview matches the result.
void CPersp::DraggedReferences(CControlsParams* rec, CDPoint* points, bool* moved, bool* counted) const
{
    const int n = std::clamp(m_pointCount, 0, kPerspMaxPoints);
    for (int i = 0; i < kPerspMaxPoints; ++i) {
        points[i] = m_points[i];
        moved[i] = false;
        counted[i] = true;
    }
    auto* self = const_cast<CPersp*>(this);
    const bool inEdit = Holds(rec->m_shapes, this);
    const CDPoint& from = rec->m_pickPoint;
    const CDPoint& to = rec->m_currentPoint;
    if (rec->m_dragMode == kDragPickedPoint || rec->m_dragMode == kDragPickedPointInEdit) {
        if (!self->IsAtPoint(from, &rec->m_intersect) || (rec->m_dragMode == kDragPickedPointInEdit && !inEdit))
            return;
        // No break after a match: reference points lying on the same spot are dragged together.
        for (int i = 0; i < n; ++i)
            if (m_points[i].Equals(from)) {
                points[i] = to;
                moved[i] = true;
            }
        return;
    }
    if (rec->m_dragMode != kDragSelectedNodes || !rec->m_nodes)
        return;
    const CDSize offset(to.x - from.x, to.y - from.y);
    for (POSITION pos = rec->m_nodes->GetHeadPosition(); pos;) {
        const CDPoint* node = rec->m_nodes->GetNextPoint(pos);
        if (!node || !self->IsAtPoint(*node, &rec->m_intersect))
            continue;
        // A node shared with a shape in edit belongs to that shape when this one is not in edit.
        const bool keep = rec->m_share == 1 && !inEdit && rec->m_shapes &&
                          rec->m_shapes->IsAtPoint(*node, &rec->m_intersect);
        for (int i = 0; i < n; ++i) {
            // A point already moved for an earlier node is passed over, so it is placed only once.
            if (moved[i] || !m_points[i].Equals(*node))
                continue;
            if (keep) {
                counted[i] = false;
                continue;
            }
            // A drag from (10, 10) to (15, 12) has the offset (5, 2), so a node at (20, 30) goes
            // to (25, 32). With m_nodeMove at 1 it goes to (15, 12) itself, as does every other
            // moved node.
            points[i] = rec->m_nodeMove == 1 ? to : m_points[i].Offset(offset);
            moved[i] = true;
        }
    }
}

CShape* CPersp::DragHandle(CControlsParams* rec, int layerId, ShapeResult* code)
{
    ShapeResult local = kResultDone;
    if (!code)
        code = &local;
    *code = kResultDone;
    if (!rec)
        return nullptr;
    std::unique_ptr<CPersp> copy(static_cast<CPersp*>(CreateCopy(FALSE)));
    if (!copy) {
        *code = kResultNoMemory;
        return nullptr;
    }
    bool moved[kPerspMaxPoints];
    bool counted[kPerspMaxPoints];
    // Writes the new positions straight into the copy. Its images still show the old ones until
    // the Recalc below, so nothing may use them in between.
    DraggedReferences(rec, copy->m_points, moved, counted);
    copy->SetLayer(layerId == kLayerAny ? m_layer : layerId, nullptr);
    copy->Recalc();
    // Every image moves with a reference point: the whole area is drawn again.
    rec->m_fillChanged = 1;
    if (Holds(rec->m_shapes, this) && rec->m_affectedShapes)
        rec->m_affectedShapes->AddCloneTail(copy.get());
    // The selection is looked up by the old position and recorded at the new one, so the dragged
    // nodes stay selected. Points left to another shape are not counted.
    if (rec->m_selectedPoints && rec->m_nodes)
        for (int i = 0; i < std::clamp(m_pointCount, 0, kPerspMaxPoints); ++i)
            if (counted[i] && rec->m_nodes->Contains(m_points[i]))
                rec->m_selectedPoints->AddUnique(copy->m_points[i]);
    return copy.release();
}

void CPersp::DrawNodeDrag(CDrawParams* ctx, CControlsParams* rec, CDPointList* drawnHandles)
{
    if (!ctx || !rec)
        return;
    // A temporary effect with its own sources is moved and rebuilt, so the real one stays
    // untouched while the drag goes on. It is gone when the method returns.
    CPersp preview;
    preview.CopyWithSources(*this, FALSE);
    bool moved[kPerspMaxPoints];
    bool counted[kPerspMaxPoints];
    DraggedReferences(rec, preview.m_points, moved, counted);
    preview.Recalc();
    preview.DrawWithFillList(ctx, rec->m_dragMode, this, rec->m_shapes);
    if (rec->m_dragMode != kDragSelectedNodes)
        return;
    // The handles are drawn through a copy of the context, whose state is then handed back to the
    // caller's. drawnHandles is shared between calls, so a node common to several shapes gets one
    // handle.
    CDrawParams handles(*ctx);
    for (int i = 0; i < std::clamp(m_pointCount, 0, kPerspMaxPoints); ++i)
        if (moved[i])
            DrawHandleOnce(&handles, preview.m_points[i], kPerspHandleStyle, drawnHandles);
    ctx->CopyState(handles);
}

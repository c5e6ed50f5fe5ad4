// The dimension's transforms and handle drags: the defining points are mapped into a copy of
// the dimension's values, and the copy regenerates everything it shows from them.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "dimensions/dim.h"
#include "foundation/dpointlist.h"
#include "shapes/arcs/arc.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/pointmappers.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/sizevar.h"
#include "shapes/core/transformparams.h"

// Builds transformed copies of a dimension and works out where its defining points go in a handle
// drag. The transforms share one path: a point mapper runs over the points in use, a point that
// cannot be mapped ends the attempt with null and a result code, and otherwise the matching Finish
// call completes the copy. Maps that can change the angles between the points normalise the copy
// before that call. For a drag, the join check tries the new positions on scratch arrays, while
// the drag itself works on a full copy and reports where the selected nodes went.
template <typename Map>
CDim* CDim::MappedCopy(Map map, ShapeResult* code) const
{
    if (code)
        *code = kResultDone;
    std::unique_ptr<CDim> copy(CloneAttributes(TRUE));
    if (!copy) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    // The clamp keeps a point count outside 0 to 6 from indexing past the arrays. With a count of
    // 0 nothing is mapped and the copy still succeeds.
    for (int i = 0; i < std::clamp(m_nPoints, 0, kDimMaxPoints); ++i)
        if (!map(m_points[i], &copy->m_points[i])) {
            if (code)
                *code = kResultCannotApply;
            // The unique_ptr still owns the copy here, so a partly mapped dimension is destroyed
            // and never reaches the caller.
            return nullptr;
        }
    return copy.release();
}

CShape* CDim::Mirror(CShape* axis, CIntersectParams*, int layerId, ShapeResult* code, CTransformParams* params)
{
    CDim* copy = MappedCopy([axis](const CDPoint& p, CDPoint* out) { return MirrorPoint(p, axis, out); }, code);
    if (!copy)
        return nullptr;
    // A reflection reverses the sense of turning, so a radial dimension's direction flag flips
    // with it, before FinishMirror receives the copy.
    if (IsRadialDimKind(m_kind))
        copy->m_arcDirection = !m_arcDirection;
    FinishMirror(copy, axis, layerId, code, params, FALSE);
    return copy;
}

CShape* CDim::MoveCopy(const CDSize& offset, CIntersectParams*, int layerId, ShapeResult* code,
                       CTransformParams* params)
{
    CDim* copy = MappedCopy([&offset](const CDPoint& p, CDPoint* out) { return OffsetPoint(p, offset, out); }, code);
    // A move keeps lengths and angles, so the copy goes to the finishing step without Normalise;
    // Rotate does the same.
    if (copy)
        FinishMoveCopy(copy, offset, layerId, code, params, FALSE);
    return copy;
}

CShape* CDim::Rotate(const CDPoint& centre, double degrees, CIntersectParams*, int layerId, ShapeResult* code,
                     CTransformParams* params)
{
    CDim* copy = MappedCopy(
        [&centre, degrees](const CDPoint& p, CDPoint* out) { return RotatePoint(p, centre, degrees, out); }, code);
    if (copy)
        FinishRotate(copy, centre, degrees, layerId, code, params, FALSE);
    return copy;
}

CShape* CDim::AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar* request, CIntersectParams*,
                        int layerId, ShapeResult* code, CTransformParams* params)
{
    CDim* copy = MappedCopy(
        [&centre, fx, fy](const CDPoint& p, CDPoint* out) { return ScalePoint(p, centre, fx, fy, out); }, code);
    if (!copy)
        return nullptr;
    // Equal factors keep the figure similar to the original. Unequal ones change its angles, so
    // only then are the points normalised.
    if (fx != fy)
        copy->Normalise(FALSE, nullptr);
    // One negative factor mirrors, two make a half turn: fx = -1 with fy = 1 flips the direction,
    // fx = -1 with fy = -1 leaves it alone.
    if (IsRadialDimKind(m_kind) && ((fx < 0.0) != (fy < 0.0)))
        copy->m_arcDirection = !m_arcDirection;
    // These sizes are not defining points, so the mapper never touches them; they scale only when
    // the request asks for it. The sign of fx is dropped because they are lengths: with fx = -2 an
    // arrow length of 4 becomes 8, not -8.
    if (request && request->ScalesPens()) {
        const double f = std::fabs(fx);
        copy->m_arrowLength *= f;
        copy->m_projectionGap *= f;
        copy->m_projectionLength *= f;
        copy->m_textOffset.cx *= f;
        copy->m_textOffset.cy *= f;
        copy->m_text.m_style.EditStyle().m_height *= f;
    }
    FinishAlterSize(copy, centre, fx, fy, request, layerId, code, params, FALSE);
    return copy;
}

CShape* CDim::Shear(CShape* axis, double degrees, CIntersectParams*, int layerId, ShapeResult* code,
                    CTransformParams* params)
{
    CDim* copy =
        MappedCopy([axis, degrees](const CDPoint& p, CDPoint* out) { return ShearPoint(p, axis, degrees, out); }, code);
    if (!copy)
        return nullptr;
    // A shear changes the angles between the points, so they are normalised before FinishShear
    // works on the copy.
    copy->Normalise(FALSE, nullptr);
    FinishShear(copy, axis, degrees, layerId, code, params, FALSE);
    return copy;
}

CShape* CDim::Stretch(CShape* axis, double factor, CIntersectParams*, int layerId, ShapeResult* code,
                      CTransformParams* params)
{
    CDim* copy = MappedCopy(
        [axis, factor](const CDPoint& p, CDPoint* out) { return StretchPoint(p, axis, factor, out); }, code);
    if (!copy)
        return nullptr;
    copy->Normalise(FALSE, nullptr);
    FinishStretch(copy, axis, factor, layerId, code, params, FALSE);
    return copy;
}

CShape* CDim::Distort(const CDRect* source, const CDPoint* corners, CIntersectParams*, int layerId, ShapeResult* code,
                      CTransformParams* tparams)
{
    // The mapper dereferences source, so this test has to come before MappedCopy. It also sets the
    // code itself, as MappedCopy has not run yet.
    if (!source || !corners) {
        if (code)
            *code = kResultCannotApply;
        return nullptr;
    }
    CDim* copy = MappedCopy(
        [source, corners](const CDPoint& p, CDPoint* out) { return DistortPoint(p, *source, corners, out); }, code);
    if (!copy)
        return nullptr;
    copy->Normalise(FALSE, nullptr);
    FinishDistort(copy, source, corners, layerId, code, tparams, FALSE);
    return copy;
}

CShape* CDim::Mould(const CDRect* source, CShape* mould, CIntersectParams*, int layerId, ShapeResult* code,
                    CTransformParams* tparams)
{
    // Without a source rectangle the dimension's own stored extent is the frame. The mapper and
    // FinishMould both refer to this local, so it must outlive both calls.
    const CDRect from = source ? *source : m_storedExtent;
    CDim* copy =
        MappedCopy([&from, mould](const CDPoint& p, CDPoint* out) { return MouldPoint(p, from, mould, out); }, code);
    if (!copy)
        return nullptr;
    copy->Normalise(FALSE, nullptr);
    FinishMould(copy, &from, mould, layerId, code, tparams, FALSE);
    return copy;
}

CShape* CDim::MatrixTransform(const CKVXForm* matrix, CIntersectParams*, int layerId, ShapeResult* code,
                              CTransformParams* params)
{
    // Tested before MappedCopy because the mapper dereferences the matrix for each point.
    if (!matrix) {
        if (code)
            *code = kResultCannotApply;
        return nullptr;
    }
    CDim* copy =
        MappedCopy([matrix](const CDPoint& p, CDPoint* out) { return TransformPoint(p, *matrix, out); }, code);
    if (!copy)
        return nullptr;
    copy->Normalise(FALSE, nullptr);
    FinishMatrixTransform(copy, matrix, layerId, code, params, FALSE);
    return copy;
}

// ---- handle drags ---------------------------------------------------------------------------

void CDim::DraggedPoints(CControlsParams* rec, CDPoint* points, bool* moved) const
{
    // Fills points with the positions after the drag and moved with which of them changed, leaving
    // the dimension as it is. Both arrays must hold kDimMaxPoints entries: the first loop sets
    // them in full, while only the n points in use can move.
    const int n = std::clamp(m_nPoints, 0, kDimMaxPoints);
    for (int i = 0; i < kDimMaxPoints; ++i) {
        points[i] = m_points[i];
        moved[i] = false;
    }
    const BOOL inEdit = rec->m_shapes && rec->m_shapes->Contains(const_cast<CDim*>(this));
    const CDPoint& from = rec->m_pickPoint;
    const CDPoint& to = rec->m_currentPoint;
    // The in-edit pick mode counts only when this dimension is in the record's shape list;
    // otherwise neither branch below applies and nothing moves.
    const bool byPick = rec->m_dragMode == kDragPickedPoint || (rec->m_dragMode == kDragPickedPointInEdit && inEdit);
    if (byPick) {
        // There is no break, so defining points that coincide at the picked position move
        // together.
        for (int i = 0; i < n; ++i)
            if (m_points[i].Equals(from)) {
                points[i] = to;
                moved[i] = true;
            }
    } else if (rec->m_dragMode == kDragSelectedNodes && rec->m_nodes) {
        // Selected nodes shift by the drag's offset instead of jumping to the cursor: a pick at
        // (10, 10) dragged to (13, 8) takes a node at (50, 50) to (53, 48).
        const CDSize by(to.x - from.x, to.y - from.y);
        for (POSITION pos = rec->m_nodes->GetHeadPosition(); pos;) {
            const CDPoint* node = rec->m_nodes->GetNextPoint(pos);
            if (!node)
                continue;
            // With m_share at 1, a dimension outside the edited shapes keeps its point where the
            // list reports one of its shapes at the node.
            if (rec->m_share == 1 && !inEdit && rec->m_shapes && rec->m_shapes->IsAtPoint(*node, &rec->m_intersect))
                continue;
            for (int i = 0; i < n; ++i)
                if (!moved[i] && m_points[i].Equals(*node)) {
                    points[i] = m_points[i].Offset(by);
                    moved[i] = true;
                }
        }
    }
}

BOOL CDim::CanJoinNodes(CControlsParams* rec)
{
    if (!rec)
        return TRUE;
    // A radial dimension leaves the decision to the arc it measures, and allows the join when
    // there is none.
    if (IsRadialDimKind(m_kind)) {
        const std::unique_ptr<CArc> arc = MeasuredArc();
        return arc ? arc->CanJoinNodes(rec) : TRUE;
    }
    // Passing this test also guarantees that indices 1 to 4 below are points in use.
    if (m_kind != kDimAngular || m_nPoints != kDimAngularPoints)
        return TRUE;
    // An angle needs its two lines to meet: a drag that leaves them parallel is refused.
    CDPoint p[kDimMaxPoints];
    bool moved[kDimMaxPoints];
    DraggedPoints(rec, p, moved);
    // Moving only the vertex or the position point cannot make the two lines parallel, so the drag
    // is allowed without the test.
    if (!moved[1] && !moved[2] && !moved[3] && !moved[4])
        return TRUE;
    // The normals of the two lines have a zero cross product when the lines are parallel. Lines
    // (0,0)-(10,0) and (0,5)-(10,5) give 0 and are refused; ending the second at (10,6) gives 10
    // and is accepted. A line whose ends coincide has no direction and is refused too.
    const double a1 = p[2].y - p[1].y, b1 = p[1].x - p[2].x;
    const double a2 = p[4].y - p[3].y, b2 = p[3].x - p[4].x;
    return p[1].NotEquals(p[2]) && p[3].NotEquals(p[4]) && std::fabs(a1 * b2 - a2 * b1) >= kDimPointTolerance;
}

CShape* CDim::DragHandle(CControlsParams* rec, int layerId, ShapeResult* code)
{
    if (code)
        *code = kResultDone;
    if (!rec)
        return nullptr;
    std::unique_ptr<CDim> copy(static_cast<CDim*>(CreateCopy(FALSE)));
    if (!copy) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    const int n = std::clamp(m_nPoints, 0, kDimMaxPoints);
    const BOOL inEdit = rec->m_shapes && rec->m_shapes->Contains(this);
    bool moved[kDimMaxPoints] = {};
    // The moved flags are indexed by the original's points, which is why n comes from this
    // dimension and not from the copy.
    ApplyDrag(rec, *copy, moved);
    if (layerId != kLayerAny)
        copy->SetLayer(layerId, nullptr);
    if (m_kind == kDimAngular)
        copy->Normalise(TRUE, nullptr);
    else
        copy->Recalc();
    // The list gets the pointer while the unique_ptr still holds the copy; the release at the end
    // then hands the same object to the caller.
    if (inEdit && rec->m_affectedShapes)
        rec->m_affectedShapes->AddCloneTail(copy.get());
    if (rec->m_selectedPoints && rec->m_nodes)
        for (int i = 0; i < n; ++i) {
            // A circle the drag opened into an arc, or an arc it closed, keeps the position
            // point last.
            const int to = i == n - 1 ? copy->m_nPoints - 1 : i;
            // Nodes are looked up by the old position, and the new position is what joins the
            // selection. The test on the index covers a copy left with no points.
            if (moved[i] && to >= 0 && rec->m_nodes->Contains(m_points[i]))
                rec->m_selectedPoints->AddUnique(copy->m_points[to]);
        }
    return copy.release();
}

// A dimension in node editing: a drag of a radius or diameter dimension goes to the arc or
// circle it measures, the dimension's dragged form is shown while the pointer moves, and the
// node-pick step prepares the constraint of a drag.
#include <algorithm>
#include <cmath>
#include <memory>

#include "dimensions/dim.h"
#include "foundation/dpointlist.h"
#include "foundation/geomconst.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shapedraw.h"
#include "shapes/core/shapelist.h"
#include "shapes/lines/line.h"

namespace {

// Where the position point goes when the drag changed the measured circle: at its old angle,
// as far outside the new circle as it was outside the old one, or halfway in when it lay
// inside. On an arc an angle outside the new sweep goes to the nearer end.
CDPoint ReplacedPosition(const CDPoint& position, const CDPoint& oldCentre, double oldRadius, const CDPoint& centre,
                         double radius, const CArc* arc)
{
    // A point exactly on the old circle counts as outside and lands on the new one. With an old
    // radius of 10, a position 13 from the centre and a new radius of 6, the distance becomes 13 +
    // 6 - 10 = 9, still 3 outside. A position 4 from the old centre would go to 3, half the new
    // radius.
    const double old = oldCentre.Distance(position);
    const double distance = old < oldRadius ? radius / 2.0 : old + radius - oldRadius;
    double angle = oldCentre.AngleTo(position);
    if (arc) {
        const double travelled = arc->TravelledAngle(angle);
        // Half the sweep plus half a turn is the middle of the gap the arc leaves open. For a
        // sweep of 90 degrees that is 225: an angle 200 degrees past the start goes to the end,
        // one at 250 goes to the start.
        if (travelled > arc->Sweep())
            angle = travelled <= arc->Sweep() / 2.0 + kPi ? arc->EndAngleRaw() : arc->StartAngle();
    }
    return CDPoint(centre.x + distance * std::cos(angle), centre.y + distance * std::sin(angle));
}

// The direction has to match too, since the same centre, start and end run the other way round
// describe the rest of the circle.
bool SameArc(const CArc& a, const CArc& b)
{
    return a.Centre().Equals(b.Centre()) && a.Start().Equals(b.Start()) && a.End().Equals(b.End()) &&
           a.Direction() == b.Direction();
}

// Compares the radius point, not just the radius: that point is one of the dimension's own, so a
// circle that has merely turned counts as changed.
bool SameCircle(const CCircle& a, const CCircle& b)
{
    return a.Centre().Equals(b.Centre()) && a.RadiusPoint().Equals(b.RadiusPoint()) && a.Direction() == b.Direction();
}

}  // namespace

// Lets the measured arc or circle answer the drag, then rebuilds the copy's points from the
// result. On a false return neither copy nor moved has been written, so ApplyDrag can pass both on
// to DraggedPoints. The array moved needs room for an entry for each point of this dimension.
bool CDim::DragMeasured(CControlsParams* rec, CDim& copy, bool* moved) const
{
    const int n = m_nPoints;
    if (!rec || !IsRadialDimKind(m_kind) || (n != kDimArcPoints && n != kDimCirclePoints))
        return false;
    const CDPoint position = m_points[n - 1];
    const CDPoint oldCentre = m_points[0];
    double oldRadius = 0.0;
    ShapeResult code = kResultDone;
    std::unique_ptr<CShape> changed;
    if (n == kDimArcPoints) {
        const std::unique_ptr<CArc> arc = MeasuredArc();
        if (!arc)
            return false;
        oldRadius = arc->Radius();
        changed.reset(arc->MoveHandle(rec, kLayerAny, &code));
        // An arc that comes back unchanged was not what the drag acted on, so the drag is left to
        // DraggedPoints.
        if (const auto* same = dynamic_cast<const CArc*>(changed.get()); same && SameArc(*same, *arc))
            return false;
    } else {
        CCircle circle;
        if (!GetMeasuredCircle(&circle))
            return false;
        oldRadius = circle.Radius();
        changed.reset(circle.MoveHandle(rec, &code));
        if (const auto* same = dynamic_cast<const CCircle*>(changed.get()); same && SameCircle(*same, circle))
            return false;
    }
    // The type of the returned shape decides, not the old point count: if an arc comes back as a
    // circle or the reverse, the copy changes its point count with it. A null result matches
    // neither branch and ends in false.
    if (const auto* arc = dynamic_cast<const CArc*>(changed.get())) {
        copy.m_points[0] = arc->Centre();
        copy.m_points[1] = arc->Start();
        copy.m_points[2] = arc->End();
        copy.m_arcDirection = arc->Direction();
        copy.m_nPoints = kDimArcPoints;
        copy.m_points[3] = ReplacedPosition(position, oldCentre, oldRadius, arc->Centre(), arc->Radius(), arc);
    } else if (const auto* circle = dynamic_cast<const CCircle*>(changed.get())) {
        copy.m_points[0] = circle->Centre();
        copy.m_points[1] = circle->RadiusPoint();
        copy.m_arcDirection = circle->Direction();
        copy.m_nPoints = kDimCirclePoints;
        copy.m_points[2] =
            ReplacedPosition(position, oldCentre, oldRadius, circle->Centre(), circle->Radius(), nullptr);
    } else {
        return false;
    }
    // When the picked handle coincides with the position point, the cursor overrides what
    // ReplacedPosition worked out.
    if (rec->m_pickPoint.Equals(position))
        copy.m_points[copy.m_nPoints - 1] = rec->m_currentPoint;
    // The flags are indexed by this dimension's points, and the last one is matched with the
    // copy's last. If a circle's three points became an arc's four, index 2 is compared with index
    // 3.
    for (int i = 0; i < n; ++i) {
        const int to = i == n - 1 ? copy.m_nPoints - 1 : i;
        moved[i] = copy.m_points[to].NotEquals(m_points[i]);
    }
    return true;
}

void CDim::ApplyDrag(CControlsParams* rec, CDim& copy, bool* moved) const
{
    if (!DragMeasured(rec, copy, moved))
        DraggedPoints(rec, copy.m_points, moved);
}

void CDim::DrawDragHandles(CDrawParams* ctx, const CDim& dragged, CDPointList* drawn) const
{
    // The same range of kinds as in DrawHandles, so a drag shows no handles on a kind that has
    // none at rest.
    if (dragged.m_kind < kDimParallel || dragged.m_kind > kDimLeader)
        return;
    CDPoint before[kDimMaxPoints];
    int beforeCodes[kDimMaxPoints];
    const int had = HandlePoints(before, beforeCodes);
    CDPoint after[kDimMaxPoints];
    int codes[kDimMaxPoints];
    const int has = dragged.HandlePoints(after, codes);
    // The handles that stay are on the screen already; one drawn again in XOR would vanish.
    CDrawParams handles(*ctx);
    for (int i = 0; i < has; ++i)
        if (std::none_of(before, before + had, [&](const CDPoint& p) { return p.Equals(after[i]); }))
            DrawHandleOnce(&handles, after[i], codes[i], drawn);
    ctx->CopyState(handles);
}

void CDim::DrawNodeDrag(CDrawParams* ctx, CControlsParams* rec, CDPointList* drawnHandles)
{
    if (!ctx || !rec || IsLockedIn(ctx))
        return;
    // The drag is worked out on a copy, so this dimension keeps its points while the pointer
    // moves. The cast relies on CreateCopy returning a CDim.
    std::unique_ptr<CDim> preview(static_cast<CDim*>(CreateCopy(FALSE)));
    if (!preview)
        return;
    bool moved[kDimMaxPoints] = {};
    ApplyDrag(rec, *preview, moved);
    // An angular dimension's vertex follows from its two lines, so Normalise finds it again before
    // it recalculates; the other kinds need only the recalculation.
    if (m_kind == kDimAngular)
        preview->Normalise(TRUE, nullptr);
    else
        preview->Recalc();
    preview->DrawWithFillList(ctx, rec->m_dragMode, this, rec->m_shapes);
    DrawDragHandles(ctx, *preview, drawnHandles);
}

int CDim::AddNodeToJoin(const CDPoint& point, CControlsParams* rec, int addAtTail)
{
    if (!rec)
        return 0;
    // This count is the whole return value; the markers and constraints set up below do not alter
    // it.
    const int added = rec->m_ghosts ? rec->m_ghosts->AddBlankCopy(this, addAtTail) : 0;
    if (rec->m_markers)
        rec->m_markers->AddUnique(point);
    const int n = std::clamp(m_nPoints, 0, kDimMaxPoints);
    if (n == 0)
        return added;
    const CDPoint position = m_points[n - 1];
    const bool dragsPosition = rec->m_pickPoint.Equals(position);
    CIntersectParams* params = &rec->m_intersect;
    if (IsRadialDimKind(m_kind)) {
        bool atMeasured = false;
        if (const std::unique_ptr<CArc> arc = MeasuredArc()) {
            // Dragging the position point leaves the arc as it is, so its ends are tested only for
            // other drags. A constraint already made is kept.
            if (!dragsPosition) {
                arc->TestEndsAgainst(rec);
            } else if (!rec->m_constraintMade) {
                // The position point keeps to the arc's span as the dimension line follows it.
                rec->m_constraint.reset(static_cast<CShape*>(arc->Duplicate()));
                rec->m_editCopy.reset(CreateCopyWithoutFill());
                rec->m_constraintMade = kDimDragFollowsArc;
            }
            atMeasured = arc->IsAtPoint(point, params);
        } else if (CCircle circle; GetMeasuredCircle(&circle)) {
            // A full circle has no span to keep the position point in, so no constraint is made
            // here.
            circle.TestEndsAgainst(rec);
            atMeasured = circle.IsAtPoint(point, params);
        }
        // The dimension line follows a node of what it measures.
        if (atMeasured && rec->m_markers)
            rec->m_markers->AddUnique(position);
    } else if (m_kind == kDimAngular && n == kDimAngularPoints) {
        // The two measured lines are rebuilt from points 1 to 4; point 0, the vertex, is derived
        // from them and takes no part.
        const CShapePen pen;
        CLine first(m_points[1], m_points[2], &pen, nullptr, m_layer);
        CLine second(m_points[3], m_points[4], &pen, nullptr, m_layer);
        first.TestEndsAgainst(rec);
        second.TestEndsAgainst(rec);
    }
    // Comes last, so a position point already bound to an arc's span keeps that constraint.
    if (m_fixedProjection && !rec->m_constraintMade && dragsPosition) {
        rec->m_editCopy.reset(CreateCopyWithoutFill());
        rec->m_constraintMade = kDimDragFixedProjection;
    }
    return added;
}

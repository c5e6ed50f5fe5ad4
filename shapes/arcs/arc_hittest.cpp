// The arc's distances, nearest points, box and handle tests, identity tests and its
// intersections with points, lines, free lines, circles and other arcs. Each works on the
// embedded circle and keeps what lies inside the arc's span.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "foundation/dpointtypelist.h"
#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/arcsupport.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/freeline.h"
#include "shapes/core/intersecttable.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"
#include "shapes/lines/lineconst.h"

using arcsupport::AsPoint;
using arcsupport::RemoveNode;
using arcsupport::TailNodes;

namespace {

// m_result carries the outcome of an intersection back to the caller, so a value from an earlier
// call must not survive into this one.
void ClearStatus(CIntersectParams* params)
{
    if (params)
        params->m_result = kIntersectNone;
}

// Among the last n points of the list, those within the exact distance of p become p; then the
// nearest one, when it lies close, does too. No point is added.
void SnapTo(CDPointTypeListD* out, int n, const CDPoint& p)
{
    CDPointType* nearest = nullptr;
    double best = DBL_MAX;
    for (CDPointType* node : TailNodes(out, n)) {
        const double d = AsPoint(*node).Distance(p);
        if (d < kArcSnapExact) {
            node->x = p.x;
            node->y = p.y;
        }
        if (d < best) {
            best = d;
            nearest = node;
        }
    }
    // Only the nearest node gets this second test, so of two crossings close to p the other can
    // keep its own place. Coordinates change here, not the node's type.
    if (nearest && best < kArcSnapNear) {
        nearest->x = p.x;
        nearest->y = p.y;
    }
}

} // namespace

// ---- intersections ----------------------------------------------------------------------------

int CArc::RemoveOutsideSpan(CDPointTypeListD* out, int n, const CArc& span) const
{
    // Only the two points a circle intersection can add are looked at.
    std::vector<CDPointType*> tail = TailNodes(out, std::min(n, 2));
    // The nodes are gathered before the loop, so removing one from the list does not disturb the
    // walk. The reduced n is returned because later passes use it as the length of the list's
    // tail.
    for (CDPointType* node : tail) {
        if (!span.IsOnCircle(AsPoint(*node))) {
            RemoveNode(out, node);
            --n;
        }
    }
    return n;
}

// Reports at most one point, and 0 when there is no output list. A chord or pie answers through
// its closed outline, so its straight sides count as well.
int CArc::IntersectPoint(CSinglePoint* point, CDPointTypeListD* out, CIntersectParams* params)
{
    if (m_closing)
        return m_closing->IntersectWithShape(point, out, params);
    ClearStatus(params);
    if (!point || IsPairFilteredOut(point, params))
        return 0;
    CDPoint p;
    point->GetStartPoint(&p);
    if (m_degenerate) {
        if (!p.Equals(Start()))
            return 0;
        return out && out->AddPoint(Start(), kArcHitOnPoint) ? 1 : 0;
    }
    if (DistanceTo(p, params, FALSE) >= kGeomTolerance)
        return 0;
    CDPoint at;
    const CDPoint start = Start();
    // An end within tolerance is reported with the arc's own coordinates, so shapes that meet
    // there agree on exactly the same point.
    if (p.Distance(start) < kGeomTolerance) {
        at = start;
    } else if (p.Distance(m_end) < kGeomTolerance) {
        at = m_end;
    } else {
        // Away from the ends the result lies halfway between the point and its nearest place on
        // the arc, sharing the small gap between both. Starting nearest at p means that a search
        // that finds nothing still yields p.
        CDPoint nearest = p;
        double best = DBL_MAX;
        NearestPointForLocate(p, &nearest, &best, nullptr);
        at.SetMidpoint(p, nearest);
    }
    // Cleared again so that the caller finds kIntersectNone whatever the tests above left behind.
    ClearStatus(params);
    return out && out->AddPoint(at, kArcHitOnPoint) ? 1 : 0;
}

int CArc::IntersectFreeLine(CFreeLine* line, CDPointTypeListD* out, CIntersectParams* params)
{
    if (m_closing)
        return m_closing->IntersectWithShape(line, out, params);
    ClearStatus(params);
    if (!line || IsPairFilteredOut(line, params))
        return 0;
    if (m_degenerate) {
        CSinglePoint temp;
        ToSinglePoint(&temp);
        return IntersectShapes(&temp, line, out, params);
    }
    // The circle code reports through its parameters, so a local set stands in when the caller
    // gives none.
    CIntersectParams local;
    CIntersectParams* p = params ? params : &local;
    int n = m_circle.IntersectFreeLine(line, out, p);
    const CDPoint start = Start();
    // Ends are snapped before the span test. A crossing that rounding has put just beyond an end
    // is moved onto it first and is not lost as lying outside the arc.
    if (line->DistanceTo(start, p, FALSE) < kGeomTolerance)
        SnapTo(out, n, start);
    if (line->DistanceTo(m_end, p, FALSE) < kGeomTolerance)
        SnapTo(out, n, m_end);
    if (n <= 0)
        return 0;
    n = RemoveOutsideSpan(out, n, *this);
    // A crossing at an end of the arc tells on which side of the line the arc goes on.
    std::vector<CDPointType*> kept = TailNodes(out, n);
    // Only plain crossings at an end are retyped; other types and crossings in the interior keep
    // what the circle reported.
    for (CDPointType* node : kept) {
        const CDPoint at = AsPoint(*node);
        if (node->type != kArcHitCrossing || !(at.Equals(start) || at.Equals(m_end)))
            continue;
        CDPoint other;
        // With two crossings kept, the side is taken between them, since the arc changes sides at
        // the second. On the upper unit half circle from (1,0) to (-1,0), the line x + y = 1 also
        // crosses at (0,1): the arc is beyond the line near (0.71,0.71), though its far end is on
        // the other side. With one crossing, the stretch runs to the other end.
        if (kept.size() == 2)
            other = AsPoint(*kept[node == kept[0] ? 1 : 0]);
        else
            other = at.Equals(start) ? m_end : start;
        CDPoint middle;
        MidPointBetween(at, other, &middle);
        node->type = line->SideOfCDPoint(middle, 0) > 0.0 ? kArcHitEndPositive : kArcHitEndNegative;
    }
    return n;
}

// Intersects the full circle with the endless line under the segment, then filters twice: by the
// arc's span and by the segment's.
int CArc::IntersectLine(CLine* line, CDPointTypeListD* out, CIntersectParams* params)
{
    if (m_closing)
        return m_closing->IntersectWithShape(line, out, params);
    ClearStatus(params);
    if (!line || IsPairFilteredOut(line, params))
        return 0;
    if (line->IsDegenerate()) {
        CSinglePoint temp;
        line->ToSinglePoint(&temp);
        return IntersectPoint(&temp, out, params);
    }
    if (m_degenerate) {
        CSinglePoint temp;
        ToSinglePoint(&temp);
        return line->IntersectWithPoint(&temp, out, params);
    }
    // A cheap rejection before any circle arithmetic; the tolerance keeps shapes that merely
    // touch.
    if (!m_storedExtent.IntersectsTol(line->StoredExtent(), kGeomTolerance))
        return 0;
    CIntersectParams local;
    CIntersectParams* p = params ? params : &local;
    CFreeLine supporting;
    supporting.CopyFrom(line->SupportingLine());
    int n = m_circle.IntersectFreeLine(&supporting, out, p);
    if (n <= 0)
        return 0;
    const CDPoint start = Start();
    // Arc ends lying on the segment take precedence, so a joint between arc and line is reported
    // at the arc's exact end.
    for (const CDPoint* end : std::initializer_list<const CDPoint*>{&start, &m_end}) {
        if (end->Equals(line->Start()) || end->Equals(line->End()) || line->DistanceTo(*end, p, FALSE) < kGeomTolerance)
            SnapTo(out, n, *end);
    }
    // A segment end resting on the arc is snapped as well. Those that coincide with an arc end are
    // left out, since the loop above has dealt with them.
    for (const CDPoint& end : {line->Start(), line->End()}) {
        if (end.NotEquals(start) && end.NotEquals(m_end) && DistanceTo(end, p, FALSE) < kGeomTolerance)
            SnapTo(out, n, end);
    }
    n = RemoveOutsideSpan(out, n, *this);
    // For the upper half of a unit circle and a segment from (0,0) to (0,0.5), the circle gives
    // (0,1) and (0,-1). The arc's span drops the second, and this pass drops the first because the
    // segment stops short of it.
    for (CDPointType* node : TailNodes(out, n)) {
        if (!line->IsPointWithinSpan(AsPoint(*node))) {
            RemoveNode(out, node);
            --n;
        }
    }
    // A status set for the full circle and the endless line need not hold for the points that were
    // kept, so none is passed on.
    ClearStatus(params);
    return n;
}

// Reduces a degenerate partner to a single point, otherwise intersects the two circles and keeps
// what falls in the arc's span.
int CArc::IntersectCircle(CCircle* circle, CDPointTypeListD* out, CIntersectParams* params)
{
    if (m_closing)
        return m_closing->IntersectWithShape(circle, out, params);
    ClearStatus(params);
    if (!circle || IsPairFilteredOut(circle, params))
        return 0;
    if (circle->IsDegenerate()) {
        CSinglePoint temp;
        circle->ToSinglePoint(&temp);
        return IntersectPoint(&temp, out, params);
    }
    if (m_degenerate) {
        CSinglePoint temp;
        ToSinglePoint(&temp);
        return IntersectShapes(circle, &temp, out, params);
    }
    if (!m_storedExtent.IntersectsTol(circle->StoredExtent(), kGeomTolerance))
        return 0;
    CIntersectParams local;
    CIntersectParams* p = params ? params : &local;
    int n = m_circle.IntersectCircle(circle, out, p);
    const CDPoint start = Start();
    // Must come before the test on n, because coincidence is told by the status. The whole arc
    // then lies on the circle, so the shared stretch is the arc itself and its two ends are
    // reported.
    if (p->m_result == kCircleResultCoincident) {
        int added = 0;
        for (const CDPoint* end : std::initializer_list<const CDPoint*>{&start, &m_end})
            if (out && out->AddPoint(*end, kArcHitOverlapEnd))
                ++added;
        return added;
    }
    if (n <= 0)
        return 0;
    if (circle->DistanceTo(start, p, FALSE) < kGeomTolerance)
        SnapTo(out, n, start);
    if (circle->DistanceTo(m_end, p, FALSE) < kGeomTolerance)
        SnapTo(out, n, m_end);
    return RemoveOutsideSpan(out, n, *this);
}

// Either arc may be a chord or pie, so both outlines are consulted before the open arcs are
// compared. Two degenerate arcs give no hit; a single one is treated as a point against the other.
int CArc::IntersectArc(CArc* other, CDPointTypeListD* out, CIntersectParams* params)
{
    if (m_closing)
        return m_closing->IntersectWithShape(other, out, params);
    if (other && other->m_closing)
        return other->m_closing->IntersectWithShape(this, out, params);
    ClearStatus(params);
    if (!other || IsPairFilteredOut(other, params))
        return 0;
    if (m_degenerate || other->m_degenerate) {
        if (m_degenerate && other->m_degenerate)
            return 0;
        CArc* arc = m_degenerate ? other : this;
        const CArc* point = m_degenerate ? this : other;
        CSinglePoint temp;
        point->ToSinglePoint(&temp);
        return arc->IntersectPoint(&temp, out, params);
    }
    if (!m_storedExtent.IntersectsTol(other->StoredExtent(), kGeomTolerance))
        return 0;
    CIntersectParams local;
    CIntersectParams* p = params ? params : &local;
    int n = m_circle.IntersectCircle(&other->m_circle, out, p);
    const CDPoint start = Start();
    const CDPoint otherStart = other->Start();
    const CDPoint& otherEnd = other->m_end;
    if (p->m_result == kCircleResultCoincident) {
        // The same circle: the two arcs are one, or share a stretch whose ends are reported.
        if ((start.Equals(otherStart) && m_end.Equals(otherEnd)) || (start.Equals(otherEnd) && m_end.Equals(otherStart))) {
            int added = 0;
            for (const CDPoint* end : std::initializer_list<const CDPoint*>{&start, &m_end})
                if (out && out->AddPoint(*end, kArcHitSame))
                    ++added;
            return added;
        }
        CDPoint found[2];
        int count = 0;
        // Takes an end only if it lies on the other arc, at most two, and not the same point
        // twice. Arcs from 0 to 2 and 1 to 3 radians yield 1 and 2; arcs from 0 to 1 and 1 to 2
        // merely touch, and their common end is reported once.
        auto offer = [&](const CDPoint& candidate, const CArc& inside) {
            if (count >= 2 || !inside.IsOnCircle(candidate))
                return;
            if (count == 1 && candidate.Equals(found[0]))
                return;
            found[count++] = candidate;
        };
        offer(otherStart, *this);
        offer(otherEnd, *this);
        offer(start, *other);
        offer(m_end, *other);
        int added = 0;
        for (int i = 0; i < count; ++i)
            if (out && out->AddPoint(found[i], kArcHitOverlapEnd))
                ++added;
        return added;
    }
    if (n <= 0)
        return 0;
    // The ends of both arcs are snapped while all crossings are still in the list, so a touching
    // end survives both span tests below.
    for (const CDPoint* end : std::initializer_list<const CDPoint*>{&start, &m_end})
        if (other->DistanceTo(*end, p, FALSE) < kGeomTolerance)
            SnapTo(out, n, *end);
    for (const CDPoint* end : {&otherStart, &otherEnd})
        if (DistanceTo(*end, p, FALSE) < kGeomTolerance)
            SnapTo(out, n, *end);
    // The count left by the first filter is the tail length for the second; a crossing has to lie
    // within both spans.
    n = RemoveOutsideSpan(out, n, *this);
    return RemoveOutsideSpan(out, n, *other);
}

// ---- distances and nearest points ---------------------------------------------------------------

double CArc::DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge)
{
    if (m_degenerate) {
        CSinglePoint temp;
        ToSinglePoint(&temp);
        return temp.DistanceTo(point, ctx, toPenEdge);
    }
    if (m_closing)
        return m_closing->DistanceTo(point, ctx, toPenEdge);
    double d = 0.0;
    // IsOnCircle asks whether the point's direction falls within the sweep, not whether it touches
    // the circle. If it does, the distance is radial; beyond the sweep the nearer end decides.
    if (IsOnCircle(point)) {
        d = std::fabs(point.Distance(Centre()) - m_radius);
    } else {
        const CDPoint start = Start();
        const double de = point.Distance(m_end);
        const double ds = point.Distance(start);
        d = de < ds ? de : ds;
    }
    // Measured to the edge of the stroke: a point 12 from the centre of an arc of radius 10 with a
    // pen 1 wide is 1.5 away. Inside the stroke the value would turn negative, so it is cut off at
    // 0.
    if (toPenEdge && !m_pen.IsNone())
        d -= m_pen.m_width * 0.5;
    return std::max(d, 0.0);
}

BOOL CArc::NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params)
{
    if (IsFilteredOut(params))
        return FALSE;
    if (m_degenerate) {
        CSinglePoint temp;
        ToSinglePoint(&temp);
        return temp.NearestPoint(point, nearest, best, params);
    }
    // best is both the search limit on entry and the distance found on return. A foot must be
    // strictly nearer to win, and when none is, nearest and best stay unchanged. This lets one
    // pair of variables be passed through a series of shapes.
    double limit = best ? *best : DBL_MAX;
    if (!m_storedExtent.ContainsTol(point, limit))
        return FALSE;
    // Only feet on the curve compete here; the arc's ends are left to NearestPointForLocate.
    CDPoint feet[2];
    int count = 0;
    GetPointsOnCircle(point, feet, &count, params);
    BOOL found = FALSE;
    for (int i = 0; i < count; ++i) {
        const double d = feet[i].Distance(point);
        if (d < limit) {
            limit = d;
            if (nearest)
                *nearest = feet[i];
            found = TRUE;
        }
    }
    if (!found)
        return FALSE;
    if (best)
        *best = limit;
    if (params)
        params->m_result = kNearestFoot;
    return TRUE;
}

BOOL CArc::NearestPointForLocate(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params)
{
    if (IsFilteredOut(params))
        return FALSE;
    if (m_degenerate) {
        CSinglePoint temp;
        ToSinglePoint(&temp);
        return temp.NearestPoint(point, nearest, best, params);
    }
    // Without a limit from the caller, the search is unbounded but still needs a place to keep the
    // best distance for the comparison with the ends.
    double local = DBL_MAX;
    if (!best)
        best = &local;
    if (!m_storedExtent.ContainsTol(point, *best))
        return FALSE;
    // Runs first because it lowers *best to the distance of the foot, which an end must then beat.
    BOOL found = NearestPoint(point, nearest, best, params);
    const CDPoint start = Start();
    const double ds = point.Distance(start);
    const double de = point.Distance(m_end);
    const CDPoint* end = nullptr;
    double d = 0.0;
    // With a foot at 3, the start at 5 and the end at 2, the first test fails and the second picks
    // the end. If both ends beat the foot the nearer is taken, and the start wins a tie.
    if (ds < *best) {
        end = de < ds ? &m_end : &start;
        d = de < ds ? de : ds;
    } else if (de < *best) {
        end = &m_end;
        d = de;
    }
    if (end) {
        if (nearest)
            *nearest = *end;
        *best = d;
        // Replaces the kNearestFoot set by the call above, so the status matches the point finally
        // returned.
        if (params)
            params->m_result = kNearestEnd;
        found = TRUE;
    }
    return found;
}

// ---- box, handles, identity ---------------------------------------------------------------------

double CArc::SideOfPoint(double x, double y, int unusedOption) const
{
    if (m_degenerate) {
        CSinglePoint temp;
        ToSinglePoint(&temp);
        return temp.SideOfPoint(x, y, unusedOption);
    }
    // Negative inside the circle, zero on it, positive outside, regardless of sweep and direction.
    // With radius 5 about the origin, (3,4) gives 0 and (6,8) gives 5.
    return CDPoint(x, y).Distance(Centre()) - m_radius;
}

double CArc::SideOfCDPoint(const CDPoint& point, int unusedOption) const
{
    return SideOfPoint(point.x, point.y, unusedOption);
}

int CArc::TouchesBox(const CDRect& box, CIntersectParams* filter)
{
    if (IsFilteredOut(filter))
        return FALSE;
    if (m_degenerate) {
        CSinglePoint temp;
        ToSinglePoint(&temp);
        return temp.TouchesBox(box, filter);
    }
    if (m_closing)
        return m_closing->TouchesBox(box, filter);
    CDRect r;
    if (!r.Intersect(box, m_displayExtent))
        return FALSE;
    // The box covers the entire display extent, so the arc is within it and no geometry is needed.
    if (r.Equals(m_displayExtent))
        return TRUE;
    const CDPoint corners[4] = {CDPoint(box.left, box.bottom), CDPoint(box.right, box.top),
                                CDPoint(box.right, box.bottom), CDPoint(box.left, box.top)};
    // A disc is convex: with all four corners strictly inside the circle the whole box is inside,
    // and the outline cannot reach it.
    if (std::all_of(std::begin(corners), std::end(corners), [&](const CDPoint& c) { return SideOfCDPoint(c, 0) < 0.0; }))
        return FALSE;
    if (box.Contains(Start()) || box.Contains(m_end))
        return TRUE;
    if (std::none_of(std::begin(corners), std::end(corners), [&](const CDPoint& c) { return IsInSweepXY(c.x, c.y); }))
        return FALSE;
    // Within one quadrant, a circle that passes through a rectangle leaves the corner nearest the
    // centre inside and the farthest outside, so comparing corner signs is enough. For radius 5
    // about the origin and a piece from (2,2) to (4,4), the values are about -2.17 and 0.66, a
    // hit. Across several quadrants, the corners alone would not tell.
    CDRect quadrants[4];
    GetQuadrantBoxes(quadrants);
    for (const CDRect& quadrant : quadrants) {
        CDRect piece;
        if (!piece.Intersect(quadrant, r))
            continue;
        const double s0 = SideOfPoint(piece.left, piece.bottom, 0);
        for (const CDPoint& c : {CDPoint(piece.right, piece.bottom), CDPoint(piece.right, piece.top),
                                 CDPoint(piece.left, piece.top)}) {
            const double s = SideOfCDPoint(c, 0);
            // A corner exactly on the circle counts as touching.
            if (s == 0.0 || s0 == 0.0 || (s < 0.0) != (s0 < 0.0))
                return TRUE;
        }
        // The common area fits wholly in this quadrant, so the remaining ones have nothing to add.
        if (piece.Equals(r))
            return FALSE;
    }
    return FALSE;
}

int CArc::HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle)
{
    if (!ctx || IsLockedIn(ctx))
        return -1;
    const int size = ctx->Settings() ? ctx->Settings()->handleSize : CDrawSettings{}.handleSize;
    // Half the handle's size in drawing units: 8 pixels at 0.25 units per pixel give 1.0. The
    // absolute value keeps the reach positive when the x scale is mirrored.
    const double d = size * std::fabs(ctx->PixelWorldX()) * 0.5;
    return NearestHandle(point, {Start(), m_end, Centre()}, d, handle) ? kArcHandleHit : -1;
}

// Returns 1 for the same arc and 2 for the same curve run backwards, so test the result against
// zero and not against TRUE. Pen, brush and layer play no part. The radius needs no test because
// equal centres and ends settle it.
BOOL CArc::IsSameAs(const CShape* shape, int allowReversed) const
{
    if (shape == this)
        return 1;
    const auto* other = dynamic_cast<const CArc*>(shape);
    if (!other || other->m_kind != m_kind || Centre().NotEquals(other->Centre()))
        return 0;
    const CDPoint start = Start();
    const CDPoint otherStart = other->Start();
    if (start.Equals(otherStart) && m_end.Equals(other->m_end) && Direction() == other->Direction())
        return 1;
    // Swapped ends describe the same curve only if the direction is opposite too; with equal
    // directions the two arcs would complete each other to a circle.
    if (allowReversed && start.Equals(other->m_end) && m_end.Equals(otherStart) && Direction() != other->Direction())
        return 2;
    return 0;
}

BOOL CArc::IsAtPoint(const CDPoint& point, CIntersectParams*)
{
    if (IsLockedIn(nullptr))
        return FALSE;
    // The centre counts here, unlike in IsEndAtPoint, which accepts the two ends alone.
    return point.Equals(Centre()) || point.Equals(Start()) || point.Equals(m_end);
}

BOOL CArc::IsEndAtPoint(const CDPoint& point, CIntersectParams*)
{
    if (IsLockedIn(nullptr))
        return FALSE;
    return point.Equals(m_end) || point.Equals(Start());
}

// Measures the angle from one end to the point and answers TRUE when it differs from the sweep by
// more than half a turn. With a sweep of 1.0, an angle of 5.0 gives 4.0 and TRUE, while 1.5 gives
// 0.5 and FALSE. A degenerate arc accepts any point.
BOOL CArc::ContainsAngle(const CDPoint& point, int atStart)
{
    if (m_degenerate)
        return TRUE;
    const CDPoint centre = Centre();
    const double a = atStart ? TravelledAngle(centre.AngleTo(point))
                             : AngleDifference(centre.AngleTo(m_end), centre.AngleTo(point), Direction() ? 0 : 1);
    return std::fabs(a - m_sweep) > kPi;
}

// ---- the intersection table's entries -----------------------------------------------------------

int CArc::WithPoint(CShape& arc, CShape& point, CDPointTypeListD* out, CIntersectParams* params)
{
    // The casts in these entries are unchecked, so the table must pair each one with exactly these
    // kinds and pass the arc first.
    return static_cast<CArc&>(arc).IntersectPoint(&static_cast<CSinglePoint&>(point), out, params);
}

int CArc::WithLine(CShape& arc, CShape& line, CDPointTypeListD* out, CIntersectParams* params)
{
    return static_cast<CArc&>(arc).IntersectLine(&static_cast<CLine&>(line), out, params);
}

int CArc::WithFreeLine(CShape& arc, CShape& line, CDPointTypeListD* out, CIntersectParams* params)
{
    return static_cast<CArc&>(arc).IntersectFreeLine(&static_cast<CFreeLine&>(line), out, params);
}

int CArc::WithCircle(CShape& arc, CShape& circle, CDPointTypeListD* out, CIntersectParams* params)
{
    return static_cast<CArc&>(arc).IntersectCircle(&static_cast<CCircle&>(circle), out, params);
}

int CArc::WithArc(CShape& arc, CShape& other, CDPointTypeListD* out, CIntersectParams* params)
{
    // Both arguments are arcs here; the first becomes the receiver, so its closed outline, if it
    // has one, is consulted before the second's.
    return static_cast<CArc&>(arc).IntersectArc(&static_cast<CArc&>(other), out, params);
}

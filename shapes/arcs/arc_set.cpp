// The arc's setters: centre, ends and sweep, the copies it keeps in step (embedded circle,
// closing shape), the closing-shape switch and the reversal that keeps dashes in place.
#include <cmath>
#include <utility>

#include "foundation/geomconst.h"
#include "shapes/arcs/arc.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/shapesupport.h"
#include "shapes/lines/dashwalk.h"
#include "shapes/lines/line.h"
#include "shapes/lines/lineconst.h"

namespace {

// Changes an arc's points, direction, layer, pen and fill. The centre, start and direction are
// written to the embedded circle and the end to m_end, after which Recalc brings the derived
// values into line. SetCentre, SetStartPoint, SetEndPoint and SetEndAtDistance only store, leaving
// that call to the caller, while the methods that build a whole new geometry make it themselves
// once their points are in place.
CDPoint OnCircle(const CDPoint& centre, double radius, double angle)
{
    return CDPoint(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
}

} // namespace

BOOL CArc::SetCentre(const CDPoint& point)
{
    m_circle.SetCentre(point);
    return TRUE;
}

BOOL CArc::SetStartPoint(const CDPoint& point)
{
    m_circle.SetStartPoint(point);
    return TRUE;
}

BOOL CArc::SetEndPoint(const CDPoint& point)
{
    m_end = point;
    return TRUE;
}

BOOL CArc::SetEndAtDistance(const CDPoint& point, double distance)
{
    CDPoint end;
    Centre().PointTowards(point, distance, end);
    m_end = end;
    return TRUE;
}

int CArc::MoveCentre(const CDPoint& point)
{
    m_circle.SetCentre(point);
    Recalc();
    SelectMinorArc(TRUE);
    return TRUE;
}

// The start stays put, so its distance from the new centre becomes the radius. With centre (0,0),
// start (10,0) and 90 degrees, the end is (0,10) anticlockwise or (0,-10) clockwise.
int CArc::SetFromCentreAndAngle(const CDPoint& point, double degrees)
{
    SetCentre(point);
    const CDPoint start = Start();
    const double a0 = point.AngleTo(start);
    const double r = point.Distance(start);
    const double sweep = DegreesToRadians(degrees);
    m_end = OnCircle(point, r, Direction() ? a0 - sweep : a0 + sweep);
    Recalc();
    return TRUE;
}

int CArc::SetStartAndSweep(const CDPoint& point, double degrees)
{
    m_circle.SetStartPoint(point);
    // The circle is recalculated first so that the radius read below belongs to the new start.
    m_circle.Recalc();
    const CDPoint centre = Centre();
    const double a0 = centre.AngleTo(point);
    double r = 0.0;
    m_circle.GetRadius(&r);
    const double sweep = DegreesToRadians(degrees);
    m_end = OnCircle(centre, r, Direction() ? a0 - sweep : a0 + sweep);
    Recalc();
    return TRUE;
}

int CArc::SetStartPointAndSweep(const CDPoint& point, double distance, double sweepDegrees)
{
    CDPoint start;
    if (!Centre().PointTowards(point, distance, start))
        return FALSE;
    return SetStartAndSweep(start, sweepDegrees);
}

// Makes a half circle from the unchanged start: for start (0,0), a point along the x axis and
// distance 5, the centre is (5,0) and the end (10,0).
int CArc::ScaleAlong(const CDPoint& point, double distance)
{
    const CDPoint start = Start();
    CDPoint centre;
    CDPoint end;
    if (!start.PointTowards(point, distance, centre))
        return FALSE;
    start.PointTowards(point, 2.0 * distance, end);
    m_circle.SetCentre(centre);
    m_end = end;
    Recalc();
    return TRUE;
}

// More than a test: unless the point is at the start, the arc is rebuilt as a half circle with
// start and point as its diameter. When FALSE is returned the arc is unchanged.
BOOL CArc::IsNotAtStart(const CDPoint& point)
{
    const CDPoint start = Start();
    if (point.Equals(start))
        return FALSE;
    CDPoint centre;
    centre.SetMidpoint(start, point);
    m_circle.SetCentre(centre);
    m_end = point;
    Recalc();
    return TRUE;
}

void CArc::RepositionTo(const CDPoint& point)
{
    // Both points are read before the circle is altered, since the offset and the new centre
    // depend on the old values.
    const CDPoint start = Start();
    const CDPoint centre = Centre();
    const double dx = point.x - start.x;
    const double dy = point.y - start.y;
    m_circle.SetCentre(CDPoint(centre.x + dx, centre.y + dy));
    m_end = CDPoint(m_end.x + dx, m_end.y + dy);
    m_circle.SetStartPoint(point);
    Recalc();
}

BOOL CArc::TransformViaCircle(CShape* a, CShape* b, CShape* c, const CDPoint& point)
{
    if (!c || !m_circle.TransformViaCircle(a, b, c, point))
        return FALSE;
    CDPoint end;
    double best = DBL_MAX;
    c->NearestPointForLocate(m_circle.Centre(), &end, &best, nullptr);
    m_end = end;
    Recalc();
    return !m_degenerate;
}

BOOL CArc::SetLayer(int layerId, CLayerRules* layers)
{
    if (!IsLayerAllowed(layerId, FALSE, layers))
        return FALSE;
    // kLayerAny leaves the arc and its circle on their layer but is still passed to the closing
    // shape. The rules were checked above, so the copies get none.
    if (layerId != kLayerAny) {
        m_layer = layerId;
        m_circle.SetLayer(layerId, nullptr);
    }
    return m_closing ? m_closing->SetLayer(layerId, nullptr) : TRUE;
}

void CArc::SetPen(const CShapePen& pen)
{
    m_pen.CopyFrom(pen);
    m_circle.SetPen(pen);
    if (m_closing)
        m_closing->SetPen(pen);
}

void CArc::SetPenFlag(BYTE phase)
{
    m_pen.m_phase = phase;
    m_circle.SetPenFlag(phase);
}

void CArc::SetBrushRecalc(const CShapeBrush& brush)
{
    m_brush.CopyFrom(brush);
    Recalc();
}

// Only a change of state acts: 0 while on drops the closing shape's fill geometry but keeps the
// shape, and 1 while off recalculates.
void CArc::ReleaseAttachedTo(int flag)
{
    if (m_closingFlag) {
        if (flag == 0) {
            m_closingFlag = 0;
            if (m_closing) {
                m_closing->SetFillGeometryFlag(FALSE);
                m_closing->DeleteFillGeometry();
            }
        }
    } else if (flag == 1) {
        m_closingFlag = 1;
        Recalc();
    }
}

void CArc::ReleaseAttached() { ReleaseAttachedTo(0); }

// Swapping the ends and the direction together keeps the same curve; changing the direction alone
// would give the rest of the circle. For dashes, an end phase of 100 out of 128 becomes a new
// start phase of 28.
void CArc::ReverseDirection(int reversal)
{
    if (m_pen.IsPatterned()) {
        // The phase is counted back from a whole period, not wrapped: an end on the start of the
        // pattern gives a full period (128), which draws as a phase of 0 does.
        const int endPhase = DashPhaseAt(m_pen, GetLength());
        m_pen.m_phase = static_cast<BYTE>(kDashPhaseSteps - endPhase);
        m_pen.m_reversed = !m_pen.m_reversed;
    }
    m_circle.SetDirection(Direction() ? kArcAnticlockwise : kArcClockwise);
    const CDPoint start = Start();
    m_circle.SetStartPoint(m_end);
    m_end = start;
    Recalc();
}

// The angles are in radians and the direction is kept: from 0 to pi/2 is a quarter circle
// anticlockwise but three quarters clockwise.
BOOL CArc::SetFromCentreRadiusAngles(const CDPoint& centre, double radius, double a1, double a2)
{
    m_circle.SetCentre(centre);
    m_radius = radius;
    m_circle.SetStartPoint(OnCircle(centre, radius, a1));
    m_end = OnCircle(centre, radius, a2);
    Recalc();
    return TRUE;
}

// With the ends fixed, the other direction covers the other part of the circle. An anticlockwise
// arc from 0 to 90 degrees misses 180, so it is turned clockwise.
void CArc::FlipToContain(const CDPoint& point)
{
    if (IsOnCircle(point))
        return;
    m_circle.SetDirection(Direction() ? kArcAnticlockwise : kArcClockwise);
    Recalc();
}

void CArc::CopyFrom(const CArc& other)
{
    CopyShapePartFrom(other);
    m_closingFlag = other.m_closingFlag;
    SetGeometry(other.Centre(), other.Start(), other.m_end);
    m_circle.SetDirection(other.Direction());
    m_kind = other.m_kind;
    m_circle.SetLayer(m_layer, nullptr);
    // Comes last, as the kind, direction and points must all be in place first.
    Recalc();
}

// The arc's read-only geometry: sweep tests, derived points and the shape queries.
#include <cmath>

#include "foundation/geomconst.h"
#include "shapes/arcs/arc.h"
#include "shapes/core/freeline.h"
#include "shapes/core/locate.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"
#include "shapes/lines/lineconst.h"

namespace {

// Answers questions about an arc as it stands: whether a direction lies in its sweep, where a
// given travel ends up, and what its length, curvature and ends are. The angle tests work by
// travel, the angle covered from the start in the arc's own direction, which TravelledAngle
// measures and PointAt turns back into a point. The end, radius, sweep and start angle are read
// straight from the arc's fields, so these must be up to date before a query. Results go out
// through pointers, and many methods answer a degenerate arc separately before they use its radius
// or sweep.
CDPoint OnCircle(const CDPoint& centre, double radius, double angle)
{
    return CDPoint(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
}

} // namespace

// The travel g is in radians and positive in the arc's direction, so 0 gives the start and m_sweep
// the end.
CDPoint CArc::PointAt(double g) const
{
    return OnCircle(Centre(), m_radius, m_startAngle + SignFromFlag(Direction()) * g);
}

double CArc::TravelledAngle(double angle) const { return AngleDifference(m_startAngle, angle, Direction()); }

BOOL CArc::SpansAngle(double angle) const
{
    if (m_degenerate)
        return FALSE;
    const double a = TravelledAngle(angle);
    // Dividing by the radius turns a length tolerance into an angle: a tolerance of 0.001 on a
    // radius of 10 would be 0.0001 radians.
    const double e = kGeomTolerance / m_radius;
    // An angle just short of the start measures almost a full turn, so the second test gives the
    // start the same tolerance as the end.
    return a < m_sweep + e || a > kTwoPi - e;
}

// Only the direction from the centre is tested, not the distance, so a TRUE answer means "on the
// arc" just for points already known to lie on the circle.
BOOL CArc::IsOnCircle(const CDPoint& point) const
{
    if (m_degenerate)
        return FALSE;
    return SpansAngle(Centre().AngleTo(point));
}

BOOL CArc::IsInSweepXY(double x, double y) const { return IsOnCircle(CDPoint(x, y)); }

// The sweep alone is not enough. With centre (0,0), an arc from (5,0) to (0,5) passes, as one end
// is level with the centre and the other straight above it; the same quarter turned by 45 degrees
// fails.
BOOL CArc::IsAxisQuarterOrHalf() const
{
    if (m_degenerate)
        return FALSE;
    const CDPoint c = Centre();
    const CDPoint s = Start();
    // Exact comparisons: only ends that lie on the axes themselves suit a device quarter arc.
    if (m_sweep > kQuarterSweepLow && m_sweep < kQuarterSweepHigh)
        return (s.x == c.x && m_end.y == c.y) || (s.y == c.y && m_end.x == c.x);
    if (m_sweep > kHalfSweepLow && m_sweep < kHalfSweepHigh)
        return (s.x == c.x && m_end.x == c.x) || (s.y == c.y && m_end.y == c.y);
    return FALSE;
}

void CArc::PointAtHalfSweep(CDPoint* point) const
{
    if (point)
        *point = PointAt(m_sweep / 2.0);
}

// Averages the travels of the two points, not their coordinates, so the result stays on the arc.
// On a 90 degree sweep, points at 30 and 70 degrees of travel give 50.
void CArc::MidPointBetween(const CDPoint& a, const CDPoint& b, CDPoint* point) const
{
    const CDPoint c = Centre();
    auto onArc = [&](const CDPoint& p) {
        const double t = TravelledAngle(c.AngleTo(p));
        // A gap point is judged against the middle of the gap. For a 90 degree sweep that is (90 +
        // 360) / 2 = 225, so a travel of 300 counts as the start and one of 100 as the end.
        if (t <= m_sweep)
            return t;
        // In the gap: the nearer end.
        return t > (m_sweep + kTwoPi) / 2.0 ? 0.0 : m_sweep;
    };
    if (point)
        *point = PointAt((onArc(a) + onArc(b)) / 2.0);
}

// The radius is the caller's, not m_radius, so points can be stepped along a concentric arc. Index
// 0 gives the start and index equal to count the end; a 90 degree sweep with count 4 puts index 1
// at 22.5 degrees.
BOOL CArc::PointAtFraction(double radius, unsigned index, unsigned count, CDPoint* point) const
{
    if (radius < kGeomTolerance)
        return FALSE;
    const double g = m_sweep * static_cast<double>(index) / static_cast<double>(count);
    if (point)
        *point = OnCircle(Centre(), radius, m_startAngle + SignFromFlag(Direction()) * g);
    return TRUE;
}

// The boxes come in anticlockwise order from the upper right quadrant, each cut to the stored
// extent. The caller's array must have room for four.
BOOL CArc::GetQuadrantBoxes(CDRect* boxes) const
{
    if (m_degenerate || !boxes)
        return FALSE;
    const CDPoint c = Centre();
    const double r = m_radius;
    const CDRect quadrants[4] = {CDRect(c.x, c.y + r, c.x + r, c.y), CDRect(c.x - r, c.y + r, c.x, c.y),
                                 CDRect(c.x - r, c.y, c.x, c.y - r), CDRect(c.x, c.y, c.x + r, c.y - r)};
    for (int i = 0; i < 4; ++i)
        boxes[i].Intersect(quadrants[i], m_storedExtent);
    return TRUE;
}

// Positive is anticlockwise, so a clockwise quarter circle gives minus pi/2, whereas m_sweep
// itself carries no direction.
BOOL CArc::GetSignedSweep(double* sweep) const
{
    if (sweep)
        *sweep = Direction() ? -m_sweep : m_sweep;
    return TRUE;
}

BOOL CArc::GetSweepDegrees(double* sweep) const
{
    if (sweep)
        *sweep = m_sweep * 180.0 / kPi;
    return TRUE;
}

BOOL CArc::GetRadius(double* radius) const
{
    if (radius)
        *radius = m_radius;
    return TRUE;
}

BOOL CArc::GetCentre(CDPoint* centre) const
{
    if (centre)
        *centre = Centre();
    return TRUE;
}

// The pointer is to the arc's own member: the caller must not delete it or keep it longer than the
// arc.
CShape* CArc::GetCircle(CShape*) { return &m_circle; }

BOOL CArc::GetStartPoint(CDPoint* point) const
{
    if (point)
        *point = Start();
    return TRUE;
}

BOOL CArc::GetEndPoint(CDPoint* point) const
{
    if (point)
        *point = m_end;
    return TRUE;
}

void CArc::GetEndPoints(CDPoint* points, int* count) const
{
    if (points) {
        points[0] = Start();
        points[1] = m_end;
    }
    if (count)
        *count = 2;
}

BOOL CArc::GetDegeneratePoint(CDPoint* point) const
{
    if (!m_degenerate)
        return FALSE;
    if (point)
        *point = Start();
    return TRUE;
}

BOOL CArc::GetMidPoint(CDPoint* point) const
{
    if (m_degenerate) {
        if (point)
            *point = Start();
    } else {
        PointAtHalfSweep(point);
    }
    return TRUE;
}

double CArc::GetLength() const { return m_degenerate ? 0.0 : m_sweep * m_radius; }

BOOL CArc::GetSignedCurvature(double* curvature) const
{
    if (curvature)
        *curvature = (Direction() ? -1.0 : 1.0) / m_radius;
    return TRUE;
}

// A nonzero way means travelling from the end back to the start, zero from start to end. The
// curvature is positive when that travel runs anticlockwise, and the turn is the angle from the
// reference direction to the tangent.
BOOL CArc::CurvatureAt(const CDPoint& point, double, double reference, int way, double* turn, double* curvature,
                       BOOL checkEnds)
{
    if (m_degenerate)
        return FALSE;
    // At the end where the travel runs out there is no arc left ahead, so no curvature is given
    // there.
    if (checkEnds && point.Equals(way ? Start() : m_end))
        return FALSE;
    const double d = Centre().AngleTo(point);
    double k = 0.0;
    double t = 0.0;
    // Both cases are anticlockwise travel: a clockwise arc taken backwards, or an anticlockwise
    // one taken forwards. The tangent is then a quarter turn ahead of the radius, so a point at
    // angle 0 on radius 2 gives pi/2 and curvature 0.5.
    if ((way && Direction()) || (!way && !Direction())) {
        k = 1.0 / m_radius;
        t = d + kHalfPi;
    } else {
        k = -1.0 / m_radius;
        t = d + kThreeHalfPi;
    }
    if (t >= kTwoPi)
        t -= kTwoPi;
    if (curvature)
        *curvature = k;
    if (turn)
        *turn = AngleDifference(reference, t, 0);
    return TRUE;
}

int CArc::GetStartPointAndAngle(CDPoint* point, double* angle, CIntersectParams*)
{
    if (m_degenerate)
        return 0;
    if (point)
        *point = Start();
    if (angle)
        *angle = GetStartAngle();
    return 1;
}

int CArc::GetEndPointAndAngle(CDPoint* point, double* angle, CIntersectParams*)
{
    if (m_degenerate)
        return 0;
    if (point)
        *point = m_end;
    if (angle)
        *angle = GetEndAngleBack();
    return 1;
}

void CArc::GetZoomExtent(CDRect* extent) const
{
    if (extent && GetExtent(extent))
        extent->IncludePoint(Centre());
}

BOOL CArc::IsWithinDiameter(const CDPoint&) const
{
    // The point diametrically opposite the start.
    CDPoint opposite;
    return Start().PointTowards(Centre(), 2.0 * m_radius, opposite);
}

// Gives the position along the arc as a fraction from 0 to 1, or -1 for a degenerate arc. Halfway
// along the sweep is 0.5, and a point in the gap is clamped to 1.
double CArc::ProjectPoint(const CDPoint& point) const
{
    if (m_degenerate)
        return -1.0;
    if (point.Equals(m_end))
        return 1.0;
    // Tested before measuring, because a start point whose angle rounds to just before the start
    // would measure nearly a full turn and be clamped to 1.
    if (point.Equals(Start()))
        return 0.0;
    const double t = TravelledAngle(Centre().AngleTo(point)) / m_sweep;
    return t > 1.0 ? 1.0 : t;
}

void CArc::GetPointsOnCircle(const CDPoint& point, CDPoint* points, int* count, CIntersectParams*)
{
    int n = 0;
    if (!m_degenerate && points) {
        const CDPoint c = Centre();
        // The line through the point and the centre cuts the circle twice, and only cuts within
        // the sweep are kept. From the centre itself there is no such direction, so both ends are
        // answered. The array needs room for two.
        if (point.NotEquals(c)) {
            CDPoint towards;
            CDPoint away;
            c.PointTowards(point, m_radius, towards);
            c.PointTowards(point, -m_radius, away);
            if (IsOnCircle(towards))
                points[n++] = towards;
            if (IsOnCircle(away))
                points[n++] = away;
        } else {
            points[n++] = Start();
            points[n++] = m_end;
        }
    }
    if (count)
        *count = n;
}

BOOL CArc::PointAtDistance(double distance, CDPoint* point, double* angle, CIntersectParams*)
{
    if (m_degenerate)
        return FALSE;
    const int sign = SignFromFlag(Direction());
    const double beyond = distance - m_sweep * m_radius;
    CDPoint p;
    double a = 0.0;
    // Past the end the path goes on straight along the tangent: with radius 10 and a sweep of pi/2
    // the arc is 15.708 long, so a distance of 20 lands 4.292 beyond the end. A negative distance
    // instead runs back round the circle from the start.
    if (beyond > 0.0) {
        a = Centre().AngleTo(m_end) + sign * kHalfPi;
        p = CDPoint(m_end.x + beyond * std::cos(a), m_end.y + beyond * std::sin(a));
    } else {
        const double t = m_startAngle + sign * distance / m_radius;
        p = OnCircle(Centre(), m_radius, t);
        a = t + sign * kHalfPi;
    }
    // Bounded: a huge distance could otherwise keep a subtracting loop going for ever.
    a = std::fmod(a, kTwoPi);
    // The remainder keeps the sign of its dividend, so -pi/2 has to be lifted to 3pi/2.
    if (a < 0.0)
        a += kTwoPi;
    if (point)
        *point = p;
    if (angle)
        *angle = a;
    return TRUE;
}

BOOL CArc::MakeLineToNearest(const CDPoint& point, CFreeLine* line, CDPoint* foot, CIntersectParams* ctx)
{
    if (m_degenerate)
        return FALSE;
    CDPoint nearest;
    double best = DBL_MAX;
    NearestPointForLocate(point, &nearest, &best, ctx);
    if (foot)
        *foot = nearest;
    return line ? line->SetTwoPoints(Centre(), nearest) : FALSE;
}

BOOL CArc::IsClosed() const { return m_kind == kArcChord || m_kind == kArcPie; }

BOOL CArc::IsOpenArcOrCircle() const { return m_kind == kArcOpen; }

BOOL CArc::CanConvertToPath() const { return IsClosed() && !m_brush.IsEmpty(); }

BOOL CArc::AcceptsSnap(CLocate* locate)
{
    if (!locate)
        return FALSE;
    return locate->Mode(m_degenerate ? kLocateModePoints : kLocateModeArcs);
}

BOOL CArc::AcceptsLocate(CLocate* locate)
{
    if (!locate)
        return FALSE;
    if (m_degenerate)
        return locate->Mode(kLocateModePoints);
    if (!locate->Mode(kLocateModeArcs))
        return FALSE;
    if (m_closing)
        return locate->Mode(kLocateModeArcs) || locate->Mode(kLocateModeLines);
    return locate->Mode(kLocateModeArcs);
}

BOOL CArc::TestPointOnOutline(const CDPoint& point, int)
{
    // The phase of the pen at the point, walking from the start along the arc.
    if (m_degenerate)
        return DashPhaseAt(m_pen, 0.0);
    // The end is matched first so that it takes the full sweep; where it meets the start, its
    // measured angle would give a travel of 0.
    const double t = point.Equals(m_end) ? m_sweep : TravelledAngle(Centre().AngleTo(point));
    return DashPhaseAt(m_pen, t * m_radius);
}

BOOL CArc::GetReferencePoint(CDPoint* point) const { return GetEndPoint(point); }

BOOL CArc::IsStartAtPoint(const CDPoint& point, CIntersectParams*)
{
    if (IsLockedIn(nullptr))
        return FALSE;
    // The arc's "start" for a joining neighbour is its far end.
    return point.Equals(m_end);
}

BOOL CArc::CanConvertToTrack() const { return !((IsClosed() && HasFill()) || IsOnCopperLayer()); }

// Unlike a track, a double line also needs an arc that is not degenerate.
BOOL CArc::CanConvertToDoubleLine() const
{
    return !(IsClosed() && HasFill()) && !IsOnCopperLayer() && !m_degenerate;
}

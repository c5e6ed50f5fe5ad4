// Arcs built from other data (two points and an included angle, two points and a start
// tangent, three points) and what an arc builds: offsets, radial and tangent lines, tangent
// points.
#include <cmath>
#include <new>

#include "foundation/dpointtypelist.h"
#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/arcsupport.h"
#include "shapes/core/freeline.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/singlepoint.h"

// Solves for an arc's centre, or takes one from the embedded circle, then derives new shapes,
// lines and points from the finished arc. The builders write centre, start, end and direction
// first and call Recalc last, because sweep and radius are read from what it refreshes. Several
// solve through helper circles or free lines and return FALSE when no centre comes out. The
// derived results go the other way: they take candidates from the full circle and keep those lying
// on the arc, with a hint point settling which of two is used.
BOOL CArc::SetFromTwoPointsAndAngle(const CDPoint& p1, const CDPoint& p2, double angle, int direction)
{
    m_circle.SetStartPoint(p1);
    m_end = p2;
    m_circle.SetDirection(direction);
    // A zero angle would divide by zero below. Start, end and direction have already been
    // overwritten by then, so a FALSE return does not leave the arc as it was.
    if (angle == 0.0)
        return FALSE;
    // Half the chord is r times the sine of half the angle. A chord of 10 with an angle of 90
    // degrees gives 10 / (2 * 0.7071), about 7.07.
    const double r = p1.Distance(p2) / (2.0 * std::sin(angle / 2.0));
    if (!std::isfinite(r))
        return FALSE;
    CShapeBrush empty;
    empty.SetNone();
    CCircle a(kArcAnticlockwise, &m_pen, &empty, m_layer);
    CCircle b(kArcAnticlockwise, &m_pen, &empty, m_layer);
    a.SetCentreAndRadius(p1, r);
    b.SetCentreAndRadius(p2, r);
    CDPointTypeListD points;
    CIntersectParams params;
    // The centre lies at distance r from both end points, so the crossings of these two circles
    // are the candidate centres.
    const int n = a.IntersectCircle(&b, &points, &params);
    CDPoint last;
    if (n <= 0 || !points.GetTailPoint(last)) {
        points.DeleteAll();
        return FALSE;
    }
    m_circle.SetCentre(last);
    Recalc();
    CDPoint before;
    // The two centres lie on opposite sides of the chord and, for one fixed direction, give sweeps
    // that add up to a full turn. For a wanted 90 degrees one gives 90 and the other 270, so both
    // are tried and the nearer sweep wins.
    if (n >= 2 && points.GetPrevPoint(before)) {
        const double s1 = m_sweep;
        m_circle.SetCentre(before);
        Recalc();
        // A tie keeps the last point.
        if (std::fabs(m_sweep - angle) >= std::fabs(s1 - angle)) {
            m_circle.SetCentre(last);
            Recalc();
        }
    }
    points.DeleteAll();
    // Even the better centre can miss the wanted angle, so the caller must check the result; the
    // arc keeps that geometry either way.
    return std::fabs(angle - m_sweep) < kSweepMatchLimit;
}

// The centre is where the perpendicular bisector of the chord meets the line through p1 at right
// angles to the tangent. With kNoAngle that second line is the chord itself, so the centre is its
// midpoint and the arc an anticlockwise half circle.
BOOL CArc::FromPointsAndTangent(const CDPoint& p1, const CDPoint& p2, double tangent, int segmentType)
{
    if (p1.Equals(p2) || (segmentType != kArcSegmentFirst && segmentType != kArcSegmentSecond))
        return FALSE;
    CFreeLine bisector;
    if (!bisector.SetPerpendicularBisector(p1, p2))
        return FALSE;
    bisector.Recalc();
    double d = tangent == kNoAngle ? p1.AngleTo(p2) : tangent + kHalfPi;
    // One subtraction is enough only while the tangent is below a full turn: 300 + 90 degrees
    // becomes 30.
    if (d >= kTwoPi)
        d -= kTwoPi;
    CFreeLine radial;
    radial.SetPointAngle(p1, d);
    radial.Recalc();
    CDPoint centre;
    // A tangent running along the chord makes the two lines parallel, so there is no centre and
    // the arc is left untouched.
    if (!bisector.CrossingWith(radial, &centre))
        return FALSE;
    m_circle.SetCentre(centre);
    m_circle.SetStartPoint(p1);
    m_end = p2;
    m_circle.SetDirection(tangent == kNoAngle || AngleDifference(tangent, centre.AngleTo(p1), 0) <= kPi
                              ? kArcAnticlockwise
                              : kArcClockwise);
    Recalc();
    return TRUE;
}

int CArc::FromPointsAndValue(const CDPoint& first, const CDPoint& second, double value, CIntersectParams*)
{
    return FromPointsAndTangent(first, second, value, kArcSegmentFirst);
}

// Works on a separate circle, so a failure leaves this arc's geometry unchanged. The end is p3 and
// the direction is the one the circle settled on.
BOOL CArc::FromTwoPoints(const CDPoint& p1, const CDPoint& p2, const CDPoint& p3)
{
    CCircle circle(Direction(), &m_pen, nullptr, m_layer);
    if (!circle.FromTwoPoints(p1, p2, p3))
        return FALSE;
    m_circle.SetCentre(circle.Centre());
    m_circle.SetStartPoint(circle.RadiusPoint());
    m_circle.SetDirection(circle.Direction());
    m_end = p3;
    Recalc();
    return TRUE;
}

// The embedded circle is solved in place first; its radius point then becomes the arc's start,
// from which the sweep is laid off.
BOOL CArc::FitThroughPoints(const CDPoint& point, CShape* other, double radius, double sweep)
{
    if (!m_circle.FitThroughPoints(point, other, radius, sweep))
        return FALSE;
    return SetStartAndSweep(m_circle.RadiusPoint(), sweep) ? TRUE : FALSE;
}

BOOL CArc::ConstructFromPoints(const CDPoint& centre, CShape* other, double sweep)
{
    if (!m_circle.ConstructFromPoints(centre, other, sweep))
        return FALSE;
    return SetStartAndSweep(m_circle.RadiusPoint(), sweep) ? TRUE : FALSE;
}

BOOL CArc::FromThreeObjects(CShape* objects[3], CDPoint points[3], double step, int* message)
{
    if (!m_circle.FromThreeObjects(objects, points, step, message))
        return FALSE;
    // The points are read after the circle solve has had them, and the arc is rebuilt through
    // them, ending at the third.
    return FromTwoPoints(points[0], points[1], points[2]);
}

CShape* CArc::MakeOffsetOnSide(double distance, int side, BOOL addHalfPen, int layerId)
{
    if (m_degenerate) {
        CSinglePoint temp;
        ToSinglePoint(&temp);
        ShapeResult code = kResultDone;
        return temp.MakeOffset(distance, addHalfPen, nullptr, &code);
    }
    const double h = addHalfPen ? AddHalfPenWidth(distance) : distance;
    // The side equal to the direction value is the one towards the centre. With radius 10 and
    // distance 3 it gives 7, the other side 13.
    const double r = side == Direction() ? m_radius - h : m_radius + h;
    CShapeBrush empty;
    empty.SetNone();
    CShape* result = nullptr;
    // An inward offset equal to the radius collapses to a point at the centre; a larger one yields
    // null, as does a failed allocation.
    if (r > 0.0) {
        result = new (std::nothrow) CArc(Centre(), TRUE, r, RadiansToDegrees(m_startAngle), RadiansToDegrees(m_sweep),
                                         Direction(), &m_pen, &empty, m_kind, m_layer);
    } else if (r == 0.0) {
        result = new (std::nothrow) CSinglePoint(Centre(), m_pen, empty, m_layer, kPointGeometric);
    }
    if (result)
        result->SetLayer(layerId == kLayerAny ? m_layer : layerId, nullptr);
    return result;
}

CShape* CArc::MakeOffset(double distance, BOOL addHalfPen, CIntersectParams*, ShapeResult* code)
{
    // As the line: a positive distance to the right of the direction of travel (side 1, away
    // from the centre of an anticlockwise arc), a negative one to the left.
    CShape* result = distance < 0.0 ? MakeOffsetOnSide(-distance, 0, addHalfPen, kLayerAny)
                                    : MakeOffsetOnSide(distance, 1, addHalfPen, kLayerAny);
    if (code)
        *code = result ? kResultDone : kResultCannotApply;
    return result;
}

BOOL CArc::MakeLineAtAngle(double degrees, CFreeLine* line)
{
    double q = DegreesToRadians(degrees);
    // A radial line passes through both ends of a diameter, so the opposite angle is tried too. On
    // an arc from 0 to 90 degrees, a request for 225 becomes 405, wraps to 45 and succeeds.
    if (!SpansAngle(q)) {
        q += kPi;
        if (q >= kTwoPi)
            q -= kTwoPi;
        if (!SpansAngle(q))
            return FALSE;
    }
    if (line) {
        line->SetPointAngle(arcsupport::OnCircle(Centre(), m_radius, q), q);
        line->Recalc();
    }
    return TRUE;
}

BOOL CArc::MakeTangentAtAngle(double degrees, CFreeLine* line, CDPoint* touching, CIntersectParams*)
{
    // The touching point is both input and output, so it is read as the hint before being
    // overwritten. Without it the centre stands in, which favours neither candidate.
    const CDPoint hint = touching ? *touching : Centre();
    const double a = DegreesToRadians(degrees);
    const double b = a - kHalfPi;
    const CDPoint c = Centre();
    CDPoint found[2];
    int n = 0;
    // A tangent touches where the radius is at right angles to it. At 0 degrees and radius 5 the
    // candidates lie 5 below and 5 above the centre.
    for (const CDPoint& p : {CDPoint(c.x + m_radius * std::cos(b), c.y + m_radius * std::sin(b)),
                             CDPoint(c.x - m_radius * std::cos(b), c.y - m_radius * std::sin(b))})
        if (IsOnCircle(p))
            found[n++] = p;
    if (n == 0)
        return FALSE;
    const CDPoint& chosen = n == 2 && found[1].Distance(hint) < found[0].Distance(hint) ? found[1] : found[0];
    if (touching)
        *touching = chosen;
    if (line) {
        line->SetPointAngle(chosen, a);
        line->Recalc();
    }
    return TRUE;
}

// The output array needs room for two points, and the count may be zero.
void CArc::GetSpecialPoints(const CDPoint& point, CDPoint* points, int* count) const
{
    int n = 0;
    if (m_degenerate) {
        // A point has itself as its only touching point.
        points[n++] = Start();
    } else {
        CDPoint both[2];
        int m = 0;
        m_circle.GetSpecialPoints(point, both, &m);
        for (int i = 0; i < m; ++i)
            if (IsOnCircle(both[i]))
                points[n++] = both[i];
    }
    if (count)
        *count = n;
}

BOOL CArc::GetTangentPointFrom(const CDPoint& point, const CDPoint& second, CDPoint* tangentPoint, CIntersectParams*)
{
    CDPoint found[2];
    int n = 0;
    GetSpecialPoints(point, found, &n);
    if (n == 0)
        return FALSE;
    // The second point only chooses between two touching points; on a tie the first is kept.
    const CDPoint& chosen = n == 2 && found[1].Distance(second) < found[0].Distance(second) ? found[1] : found[0];
    if (tangentPoint)
        *tangentPoint = chosen;
    return TRUE;
}

int CArc::MarkAngles(double stepDegrees, int count, const CDPoint& pick, CShapeList* out, int layerId,
                     int* failed) const
{
    if (m_degenerate || count <= 0)
        return 0;
    // From the end nearer the pick; the steps go anticlockwise whatever way the arc runs, round
    // the whole circle.
    const CDPoint c = Centre();
    double angle = m_end.Distance(pick) < Start().Distance(pick) ? c.AngleTo(m_end) : m_startAngle;
    const double step = DegreesToRadians(stepDegrees);
    const CShapePen black(kPenStylePlain, 0.0, kDefaultPenPitch, 0, 0);
    int made = 0;
    for (int i = 1; i <= count; ++i) {
        // Stepping before placing leaves the starting end unmarked: from 0 with a step of 30 and a
        // count of 3, the marks fall at 30, 60 and 90.
        angle += step;
        auto* point = new (std::nothrow) CSinglePoint(arcsupport::OnCircle(c, m_radius, angle), black, CShapeBrush(),
                                                      layerId == kLayerAny ? m_layer : layerId, kPointMarked);
        if (!point) {
            // The flag is only ever set, so the caller must clear it beforehand. Points already
            // added stay in the list and are counted in the return value.
            if (failed)
                *failed = 1;
            break;
        }
        // Without a list the points are discarded but still counted.
        if (out)
            out->AddShape(point);
        else
            delete point;
        ++made;
    }
    return made;
}

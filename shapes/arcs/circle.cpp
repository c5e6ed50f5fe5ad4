// The circle's data, storage, rebuild and small overrides.
#include "shapes/arcs/circle.h"

#include <cmath>
#include <new>

#include "foundation/finitecheck.h"
#include "foundation/geomconst.h"
#include "foundation/recordschema.h"
#include "platform/base/exceptions.h"
#include "shapes/core/freeline.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/singlepoint.h"
#include "shapes/core/transformparams.h"

// Keeps a circle as three stored values, the centre, a radius point on the outline and a
// direction, and derives the rest from them. ApplyTransformParams is where radius, start angle,
// the degenerate flag and the extent are worked out, and reading from an archive ends there too.
// Most setters store new values and call Recalc, but SetCentre, SetEndPoint and SetStartPoint only
// store, so the queries answer from the old radius and angle until the caller rebuilds. Start and
// end are the same point, so the start queries and end queries share their answers.
IMPLEMENT_SERIAL(CCircle, CShape, 1)

// ---- construction ------------------------------------------------------------------------------

CCircle::CCircle() { m_hasFillGeometry = TRUE; }

CCircle::CCircle(int layer) : CCircle()
{
    if (layer != kLayerAny)
        m_layer = layer;
}

CCircle::CCircle(const CDPoint& centre, double radius, double angleDegrees, int direction, const CShapePen* pen,
                 const CShapeBrush* brush, int layer)
    : CCircle(direction, pen, brush, layer)
{
    const double a = DegreesToRadians(angleDegrees);
    m_centre = centre;
    m_radiusPoint = CDPoint(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
    Recalc();
}

CCircle::CCircle(const CDPoint& centre, const CDPoint& radiusPoint, int direction, const CShapePen* pen,
                 const CShapeBrush* brush, int layer)
    : CCircle()
{
    m_direction = direction;
    if (pen)
        m_pen.CopyFrom(*pen);
    if (brush)
        m_brush.CopyFrom(*brush);
    // This form keeps the default layer on kLayerNone, while the forms that go through the layer
    // constructor keep it on kLayerAny. The two values are not interchangeable between
    // constructors.
    if (layer != kLayerNone)
        m_layer = layer;
    m_centre = centre;
    m_radiusPoint = radiusPoint;
    Recalc();
}

// Leaves the points and derived values at their defaults, so a caller has to set the points and
// rebuild before using the circle.
CCircle::CCircle(int direction, const CShapePen* pen, const CShapeBrush* brush, int layer) : CCircle(layer)
{
    m_direction = direction;
    if (pen)
        m_pen.CopyFrom(*pen);
    if (brush)
        m_brush.CopyFrom(*brush);
}

CCircle* CCircle::CopyOf(const CCircle& other)
{
    auto* copy = new (std::nothrow) CCircle(other.m_direction, &other.m_pen, &other.m_brush, other.m_layer);
    if (!copy)
        return nullptr;
    copy->m_centre = other.m_centre;
    copy->m_radiusPoint = other.m_radiusPoint;
    copy->Recalc();
    return copy;
}

void CCircle::CopyFrom(const CCircle& other)
{
    CopyShapePartFrom(other);
    m_centre = other.m_centre;
    m_radiusPoint = other.m_radiusPoint;
    m_direction = other.m_direction;
    // Fill geometry generated for the previous shape is dropped before the rebuild, while the new
    // points are already in place.
    DeleteFillGeometry();
    Recalc();
}

CCircle* CCircle::CreateAttributeCopy(BOOL withoutFill) const
{
    auto* copy = new (std::nothrow) CCircle;
    if (!copy)
        return nullptr;
    copy->CopyShapePartFrom(*this, withoutFill);
    copy->m_direction = m_direction;
    return copy;
}

// ---- the circle's own data ---------------------------------------------------------------------

int CCircle::Sign() const { return SignFromFlag(m_direction); }

CDPoint CCircle::PointAtAngle(double angle) const
{
    return CDPoint(m_centre.x + m_radius * std::cos(angle), m_centre.y + m_radius * std::sin(angle));
}

void CCircle::SetGeometry(const CDPoint& centre, const CDPoint& radiusPoint, int direction)
{
    m_centre = centre;
    m_radiusPoint = radiusPoint;
    m_direction = direction;
    Recalc();
}

void CCircle::SetCentreAndRadius(const CDPoint& centre, double radius)
{
    m_centre = centre;
    m_radiusPoint = CDPoint(centre.x + radius, centre.y);
    Recalc();
}

// Scales the offset from the centre to the radius point, which keeps the start angle. It divides
// by the derived radius, so that must be current: centre (0, 0), radius point (3, 4) and a new
// radius of 10 give k = 10 / 5 = 2 and the point (6, 8).
void CCircle::SetRadius(double radius)
{
    if (m_degenerate || !(m_radius > 0.0)) {
        // Rebuilding a degenerate circle leaves both points equal, so y already matches the centre
        // and changing x alone is enough.
        m_radiusPoint.x = m_centre.x + radius;
    } else {
        const double k = radius / m_radius;
        m_radiusPoint = CDPoint(m_centre.x + (m_radiusPoint.x - m_centre.x) * k,
                                m_centre.y + (m_radiusPoint.y - m_centre.y) * k);
    }
    Recalc();
}

// Compares the anticlockwise turns from p1 to the other two points. With p1 at 0, p2 at 90 and p3
// at 200 degrees, c = 200 exceeds b = 90 and the direction is anticlockwise; with p2 and p3
// exchanged it is clockwise. Equal turns also give clockwise.
void CCircle::SetDirectionThrough(const CDPoint& p1, const CDPoint& p2, const CDPoint& p3)
{
    const double a = m_centre.AngleTo(p1);
    const double b = AngleDifference(a, m_centre.AngleTo(p2), kCircleAnticlockwise);
    const double c = AngleDifference(a, m_centre.AngleTo(p3), kCircleAnticlockwise);
    m_direction = c > b ? kCircleAnticlockwise : kCircleClockwise;
    Recalc();
}

// The caller's array must have room for four rectangles; nothing is written when the answer is
// FALSE.
BOOL CCircle::GetQuadrantRects(CDRect* rects) const
{
    if (m_degenerate || !rects)
        return FALSE;
    const double cx = m_centre.x, cy = m_centre.y, r = m_radius;
    // CDRect takes (left, top, right, bottom) with y up.
    rects[0] = CDRect(cx, cy + r, cx + r, cy);
    rects[1] = CDRect(cx - r, cy + r, cx, cy);
    rects[2] = CDRect(cx - r, cy, cx, cy - r);
    rects[3] = CDRect(cx, cy, cx + r, cy - r);
    return TRUE;
}

namespace {

// The centre of the circle through three points; FALSE when the points do not fix one.
BOOL CentreThrough(const CDPoint& a, const CDPoint& b, const CDPoint& c, CDPoint* centre)
{
    // Two equal points have no bisector, and when a equals c both bisectors would be the same
    // line.
    if (a.Equals(b) || b.Equals(c) || a.Equals(c))
        return FALSE;
    CFreeLine p, q;
    p.SetPerpendicularBisector(a, b);
    q.SetPerpendicularBisector(b, c);
    // Points in a line have parallel bisectors, which do not cross, so this is also the collinear
    // test.
    return p.CrossingWith(q, centre);
}

} // namespace

BOOL CCircle::CanFitThreePoints(const CDPoint& a, const CDPoint& b, const CDPoint& c)
{
    CDPoint centre;
    return CentreThrough(a, b, c, &centre);
}

BOOL CCircle::FromTwoPoints(const CDPoint& first, const CDPoint& second, const CDPoint& third)
{
    CDPoint centre;
    if (!CentreThrough(first, second, third, &centre))
        return FALSE;
    // The centre must be stored first because SetDirectionThrough measures its angles from it. The
    // direction passed here is provisional and is replaced by the next call.
    SetGeometry(centre, first, kCircleAnticlockwise);
    SetDirectionThrough(first, second, third);
    return TRUE;
}

// ---- storage, copies, rebuild -------------------------------------------------------------------

bool CCircle::ReadsBack() const
{
    // Stored as a byte, as the reader meets it.
    const auto direction = static_cast<BYTE>(m_direction);
    return (direction == kCircleAnticlockwise || direction == kCircleClockwise) &&
           std::isfinite(m_centre.Distance(m_radiusPoint));
}

void CCircle::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    CShape::SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    if (ar.IsStoring()) {
        // The order and widths written here are the record's format: schema, four coordinates,
        // then one byte of direction. The reading branch has to match it exactly.
        ar << kCircleSchema << m_centre.x << m_centre.y << m_radiusPoint.x << m_radiusPoint.y
           << static_cast<BYTE>(m_direction);
    } else {
        ReadSchema(ar, kCircleSchema, this);
        double v[4] = {};
        ar >> v[0] >> v[1] >> v[2] >> v[3];
        // A coordinate that is not a number, or one beyond the coordinate range, would poison
        // every extent and crossing it meets.
        RequireWithinRange({v[0], v[1], v[2], v[3]});
        BYTE direction = 0;
        ar >> direction;
        // Every angle step multiplies by the direction's sign: only the two flags make sense.
        // Points at opposite ends of the number range give a radius beyond any double. The
        // record is read whole either way: the drawing may leave the circle out and read on.
        m_centre = CDPoint(v[0], v[1]);
        m_radiusPoint = CDPoint(v[2], v[3]);
        m_direction = direction;
        if (!ReadsBack()) {
            // A refused record leaves a valid direction and two equal points behind, and returns
            // before the rebuild.
            m_direction = kCircleAnticlockwise;
            m_radiusPoint = m_centre;
            RefuseReadRecord();
            return;
        }
        CTransformParams params(FALSE);
        params.m_abortMode = abortMode;
        params.m_abortFlag = *abortFlag;
        ApplyTransformParams(&params);
        *abortFlag = params.m_abortFlag;
    }
    PollAbort(abortMode, abortFlag);
}

// Only the stored values are copied; radius and start angle stay at 0 in the copy until the caller
// rebuilds it.
CShape* CCircle::CreateCopy(BOOL withoutFill) const
{
    CCircle* copy = CreateAttributeCopy(withoutFill);
    if (!copy)
        return nullptr;
    copy->m_centre = m_centre;
    copy->m_radiusPoint = m_radiusPoint;
    return copy;
}

void CCircle::ApplyTransformParams(CTransformParams* params)
{
    m_radius = m_centre.Distance(m_radiusPoint);
    m_startAngle = m_centre.AngleTo(m_radiusPoint);
    // The negated comparison makes a radius that is not a number count as degenerate as well.
    m_degenerate = !(m_radius >= kGeomTolerance);
    if (m_degenerate) {
        // Both points coincide exactly, so a degenerate circle is one point whichever is asked.
        m_centre = m_radiusPoint;
        m_radius = 0.0;
        m_startAngle = 0.0;
    }
    // Top is the larger y: centre (10, 20) with radius 5 gives left 5, top 25, right 15, bottom
    // 15.
    m_storedExtent = CDRect(m_centre.x - m_radius, m_centre.y + m_radius, m_centre.x + m_radius,
                            m_centre.y - m_radius);
    RecalcDisplayExtent();
    CTransformParams identity(FALSE);
    // Null parameters are allowed; the local set then stands in, and an abort noted in it is not
    // reported to the caller.
    CTransformParams* p = params ? params : &identity;
    PollAbort(p->m_abortMode, &p->m_abortFlag);
    RebuildFillGeometry(nullptr, p, FALSE);
}

// Does not test for degeneracy itself. The point takes the pen and layer but a default brush.
BOOL CCircle::ToSinglePoint(CSinglePoint* point) const
{
    if (!point)
        return FALSE;
    point->SetPenAndBrush(m_pen, CShapeBrush());
    point->SetLayer(m_layer, nullptr);
    point->SetPoint(m_radiusPoint);
    point->Recalc();
    return TRUE;
}

// ---- small overrides ----------------------------------------------------------------------------

namespace {

// Shifts by one turn at most, so the result lies in [0, 2 pi) only for input from -2 pi up to, but
// not including, 4 pi.
double IntoTurn(double a)
{
    if (a >= kTwoPi)
        a -= kTwoPi;
    else if (a < 0.0)
        a += kTwoPi;
    return a;
}

} // namespace

// The heading of travel at the radius point, a quarter turn from the radius. With a start angle of
// 0 it is 90 degrees anticlockwise, and clockwise -90 wrapped to 270.
double CCircle::GetEndAngle() const
{
    return m_degenerate ? kNoAngle : IntoTurn(m_startAngle + Sign() * kHalfPi);
}

double CCircle::GetEndAngleBack() const
{
    return m_degenerate ? kNoAngle : IntoTurn(m_startAngle - Sign() * kHalfPi);
}

double CCircle::GetStartAngle() const { return GetEndAngle(); }
double CCircle::GetStartAngleBack() const { return GetEndAngleBack(); }

BOOL CCircle::IsFilled() const { return m_brush.IsComplexFill(); }

BOOL CCircle::GetCentre(CDPoint* centre) const
{
    if (centre)
        *centre = m_centre;
    return TRUE;
}

BOOL CCircle::GetReferencePoint(CDPoint* point) const { return GetCentre(point); }

void CCircle::MoveTo(const CDPoint& point)
{
    // The radius point moves first, since its shift is measured from the old centre.
    m_radiusPoint = CDPoint(m_radiusPoint.x + (point.x - m_centre.x), m_radiusPoint.y + (point.y - m_centre.y));
    m_centre = point;
    Recalc();
}

// Moves the centre alone, so the radius changes at the next rebuild; MoveTo is the one that
// carries the radius point along.
BOOL CCircle::SetCentre(const CDPoint& point)
{
    m_centre = point;
    return TRUE;
}

BOOL CCircle::SetEndPoint(const CDPoint& point)
{
    m_radiusPoint = point;
    return TRUE;
}

BOOL CCircle::SetStartPoint(const CDPoint& point) { return SetEndPoint(point); }

// ---- geometric queries --------------------------------------------------------------------------

BOOL CCircle::GetSignedSweep(double* sweep) const
{
    if (sweep)
        *sweep = m_direction == kCircleClockwise ? -kTwoPi : kTwoPi;
    return TRUE;
}

BOOL CCircle::GetSignedCurvature(double* curvature) const
{
    // A point has no curvature worth reporting; infinity would spread through every caller.
    if (curvature)
        *curvature = m_radius > 0.0 ? Sign() / m_radius : 0.0;
    return TRUE;
}

BOOL CCircle::GetStartPoint(CDPoint* point) const
{
    if (point)
        *point = m_radiusPoint;
    return TRUE;
}

BOOL CCircle::GetEndPoint(CDPoint* point) const { return GetStartPoint(point); }

BOOL CCircle::GetMidPoint(CDPoint* point) const
{
    // Half a turn reaches the same point either way round, so the direction's sign is not needed.
    if (point)
        *point = PointAtAngle(m_startAngle + kPi);
    return TRUE;
}

BOOL CCircle::GetRadius(double* radius) const
{
    if (radius)
        *radius = m_radius;
    return TRUE;
}

// Answers from the flag set by the last rebuild, and leaves the point untouched when the circle is
// not degenerate.
BOOL CCircle::GetDegeneratePoint(CDPoint* point) const
{
    if (!m_degenerate)
        return FALSE;
    if (point)
        *point = m_radiusPoint;
    return TRUE;
}

double CCircle::GetLength() const { return m_degenerate ? 0.0 : kTwoPi * m_radius; }

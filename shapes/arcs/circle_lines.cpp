// The circle's normal and tangent lines: normals between a circle and another shape, tangents
// from a point, and the common tangents of two circles, as construction lines or as segments
// ending on both shapes.
#include <cmath>
#include <new>

#include "foundation/dpointtypelist.h"
#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/freeline.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"

namespace {

void SetMessage(int* message, int id)
{
    if (message)
        *message = id;
}

// Takes ownership of the line: it goes into the caller's array or is deleted, and a null line is
// ignored. There is no check on capacity, so the array must have room for every line a method can
// make.
template <typename T>
void Push(T** lines, int* count, T* line)
{
    if (lines && count && line)
        lines[(*count)++] = line;
    else
        delete line;
}

// The point is strictly on the other side of the line from the pick.
bool OtherSide(const CFreeLine& line, const CDPoint& point, const CDPoint& pick)
{
    // A sign of 0 means the point lies on the line itself. It then belongs to neither side and is
    // not rejected.
    const int a = line.SideOfCDPointSign(point, 0), b = line.SideOfCDPointSign(pick, 0);
    return a != 0 && b != 0 && a != b;
}

} // namespace

// ---- normals -------------------------------------------------------------------------------------

void CCircle::NormalBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines,
                            int* count, int* message)
{
    if (!other)
        return;
    // A line is normal to a circle exactly when it runs through the centre, so one more point
    // fixes it. For a degenerate circle only a message is given.
    auto throughCentreAnd = [&](const CDPoint& point) {
        if (m_degenerate) {
            SetMessage(message, IDS_NORMAL_BETWEEN_POINTS);
            return;
        }
        auto* line = new (std::nothrow) CFreeLine(m_layer);
        if (!line)
            return;
        line->SetTwoPoints(m_centre, point);
        line->Recalc();
        Push(lines, count, line);
    };
    if (auto* point = dynamic_cast<CSinglePoint*>(other)) {
        throughCentreAnd(point->Point());
        return;
    }
    if (auto* circle = dynamic_cast<CCircle*>(other)) {
        // When one of the pair is just a point, the line has to pass through that point and
        // through the other's centre. Two points that coincide give no direction, so a message is
        // set instead.
        if (m_degenerate || circle->m_degenerate) {
            const CDPoint a = m_degenerate ? m_radiusPoint : m_centre;
            const CDPoint b = circle->m_degenerate ? circle->m_radiusPoint : circle->m_centre;
            if (a.Equals(b)) {
                SetMessage(message, IDS_NORMAL_BETWEEN_POINTS);
                return;
            }
            auto* line = new (std::nothrow) CFreeLine(m_layer);
            if (!line)
                return;
            line->SetTwoPoints(a, b);
            line->Recalc();
            Push(lines, count, line);
            return;
        }
        // Concentric circles: every line through the centre is normal to both; the pick says which.
        CDPoint through = circle->m_centre;
        // The first point that differs from the centre is used: this shape's pick, then the
        // partner's. If both picks are on the centre, a point 10 to the right makes the line
        // horizontal.
        if (through.Equals(m_centre))
            through = pick.Equals(m_centre) ? (otherPick.Equals(m_centre) ? CDPoint(m_centre.x + 10.0, m_centre.y)
                                                                          : otherPick)
                                            : pick;
        throughCentreAnd(through);
        return;
    }
    auto* free = dynamic_cast<CFreeLine*>(other);
    auto* segment = dynamic_cast<CLine*>(other);
    // A segment without length has no direction to be perpendicular to, so it is treated as a
    // point.
    if (segment && segment->IsDegenerate()) {
        throughCentreAnd(segment->Start());
        return;
    }
    if (free || segment) {
        if (m_degenerate) {
            SetMessage(message, IDS_NORMAL_TO_POINT);
            return;
        }
        auto* normal = new (std::nothrow) CFreeLine(m_layer);
        if (!normal)
            return;
        const CLineEquation& base = free ? static_cast<const CLineEquation&>(*free) : segment->SupportingLine();
        base.MakePerpendicularThrough(m_centre, *normal);
        normal->Recalc();
        // An infinite line always meets its perpendicular, but a segment may end short of it. For
        // a centre at (0,0) and a segment from (5,3) to (5,9) the normal is y = 0, which misses,
        // so it is deleted and the message says so.
        if (segment) {
            CDPointTypeListD hits(4);
            CIntersectParams params;
            const int met = segment->IntersectWithShape(normal, &hits, &params);
            hits.DeleteAll();
            if (met <= 0) {
                delete normal;
                SetMessage(message, IDS_MISSES_LOCATED);
                return;
            }
        }
        Push(lines, count, normal);
        return;
    }
    // Other kinds of shape do the work themselves. The picks change places with the shapes, so
    // each pick stays with the shape it was made on.
    other->NormalBetween(this, otherPick, pick, lines, count, message);
}

void CCircle::MakeNormalBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, const CShapePen& pen,
                                const CShapeBrush& brush, CLine** lines, int* count, int* message)
{
    if (!other)
        return;
    // The construction lines are gathered in a local array first, and TrimLinesBetween then turns
    // them into segments between the two shapes in the caller's array.
    CFreeLine* normals[4] = {};
    int made = 0;
    NormalBetween(other, pick, otherPick, normals, &made, message);
    TrimLinesBetween(other, pick, otherPick, pen, brush, normals, made, lines, count, message, FALSE);
}

// ---- normal to one, tangent to the other ----------------------------------------------------------

CSinglePoint CCircle::CentreAsPoint() const
{
    return CSinglePoint(m_degenerate ? m_radiusPoint : m_centre, m_pen, CShapeBrush(), m_layer, 0);
}

// Makes lines normal to this circle and tangent to the other shape. TangentBetweenAlt is the
// counterpart with the roles exchanged, tangent to this circle and normal to the other.
void CCircle::TangentBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines,
                             int* count, int* message)
{
    if (!other)
        return;
    if (auto* circle = dynamic_cast<CCircle*>(other)) {
        // Normal to this circle is through its centre: the tangents to the partner from there, on
        // the side the partner was picked.
        CSinglePoint centre = CentreAsPoint();
        circle->TangentBetweenOuter(&centre, otherPick, pick, lines, count, message);
        return;
    }
    // A line tangent to a straight line would be that line itself, so a real circle gets only a
    // message. A degenerate one is passed on as a point.
    if (dynamic_cast<CLine*>(other) || dynamic_cast<CFreeLine*>(other)) {
        if (m_degenerate) {
            CSinglePoint point = CentreAsPoint();
            point.TangentBetweenOuter(other, pick, otherPick, lines, count, message);
            return;
        }
        SetMessage(message, IDS_TANGENT_TO_LINE);
        return;
    }
    // A single point sets no tangent condition, so what remains is the normal of this circle
    // through the point.
    if (dynamic_cast<CSinglePoint*>(other)) {
        NormalBetween(other, pick, otherPick, lines, count, message);
        return;
    }
    // Seen from the partner, the request is tangent to itself and normal to this circle, hence the
    // Alt method together with the exchanged picks.
    other->TangentBetweenAlt(this, otherPick, pick, lines, count, message);
}

void CCircle::TangentBetweenAlt(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines,
                                int* count, int* message)
{
    if (!other)
        return;
    // Normal to the partner means through its centre, so the answer is the tangents to this circle
    // from that point, on the picked side.
    if (auto* circle = dynamic_cast<CCircle*>(other)) {
        CSinglePoint centre = circle->CentreAsPoint();
        TangentBetweenOuter(&centre, pick, otherPick, lines, count, message);
        return;
    }
    if (dynamic_cast<CSinglePoint*>(other)) {
        TangentBetweenOuter(other, pick, otherPick, lines, count, message);
        return;
    }
    auto* free = dynamic_cast<CFreeLine*>(other);
    auto* segment = dynamic_cast<CLine*>(other);
    if (!free && !segment) {
        other->TangentBetween(this, otherPick, pick, lines, count, message);
        return;
    }
    // With no direction to be normal to, a segment of no length is handled as a point through
    // NormalBetween.
    if (segment && segment->IsDegenerate()) {
        CSinglePoint point(segment->Start(), segment->GetPen(), CShapeBrush(), segment->GetLayer(), 0);
        NormalBetween(&point, pick, otherPick, lines, count, message);
        return;
    }
    if (m_degenerate) {
        // A point has no tangent; the line normal to the partner through it stands in.
        CSinglePoint point = CentreAsPoint();
        other->NormalBetween(&point, otherPick, pick, lines, count, message);
        return;
    }
    // Tangent to this circle and normal to the line: one of the two tangents along the line's
    // normal, touching where the line's direction leaves the centre; the one nearer the pick.
    const CLineEquation& base = free ? static_cast<const CLineEquation&>(*free) : segment->SupportingLine();
    // The coefficients need not be normalised, so their length is divided out. The negated test
    // stops a zero normal, and NaN too, before the division.
    const double norm = std::hypot(base.a, base.b);
    if (!(norm > 0.0))
        return;
    // This is the unit direction of the given line. The tangent runs at right angles to it, so it
    // touches the circle one radius from the centre along this direction, on either side. For the
    // line y = 0 and a circle of radius 2 at (4,6), the touches are (6,6) and (2,6).
    const CDPoint along(base.b / norm, -base.a / norm);
    const CDPoint touch1(m_centre.x + m_radius * along.x, m_centre.y + m_radius * along.y);
    const CDPoint touch2(m_centre.x - m_radius * along.x, m_centre.y - m_radius * along.y);
    // Measures how far the pick is from each candidate tangent, not from its touch point, so the
    // pick may be anywhere along the line. In the example above a pick at (7,5) is 1 from x = 6
    // and 5 from x = 2, so x = 6 is taken. A tie keeps the first.
    auto gap = [&](const CDPoint& touch) {
        return std::fabs((pick.x - touch.x) * along.x + (pick.y - touch.y) * along.y);
    };
    const CDPoint& touch = gap(touch2) < gap(touch1) ? touch2 : touch1;
    auto* tangent = new (std::nothrow) CFreeLine(m_layer);
    if (!tangent)
        return;
    // The vector (a, b) is perpendicular to the given line, so its angle is the direction of the
    // tangent.
    tangent->SetPointAngle(touch, std::atan2(base.b, base.a));
    tangent->Recalc();
    // As with normals, a tangent that does not meet the segment itself is dropped with a message.
    if (segment) {
        CDPointTypeListD hits(4);
        CIntersectParams params;
        const int met = segment->IntersectWithShape(tangent, &hits, &params);
        hits.DeleteAll();
        if (met <= 0) {
            delete tangent;
            SetMessage(message, IDS_MISSES_LOCATED);
            return;
        }
    }
    Push(lines, count, tangent);
}

// The segment version of TangentBetween. Lines, points and other kinds are turned over to methods
// that make segments themselves, so only a circle partner reaches the step that trims construction
// lines.
void CCircle::MakeTangentBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, const CShapePen& pen,
                                 const CShapeBrush& brush, CLine** lines, int* count, int* message)
{
    if (!other)
        return;
    if (dynamic_cast<CLine*>(other) || dynamic_cast<CFreeLine*>(other)) {
        if (m_degenerate) {
            CSinglePoint point = CentreAsPoint();
            point.MakeTangentBetweenOuter(other, pick, otherPick, pen, brush, lines, count, message);
            return;
        }
        SetMessage(message, IDS_TANGENT_TO_LINE);
        return;
    }
    if (dynamic_cast<CSinglePoint*>(other)) {
        MakeNormalBetween(other, pick, otherPick, pen, brush, lines, count, message);
        return;
    }
    if (!dynamic_cast<CCircle*>(other)) {
        other->MakeTangentBetweenAlt(this, otherPick, pick, pen, brush, lines, count, message);
        return;
    }
    CFreeLine* free[4] = {};
    int made = 0;
    TangentBetween(other, pick, otherPick, free, &made, message);
    TrimLinesBetween(other, pick, otherPick, pen, brush, free, made, lines, count, message, FALSE);
}

void CCircle::MakeTangentBetweenAlt(CShape* other, const CDPoint& pick, const CDPoint& otherPick,
                                    const CShapePen& pen, const CShapeBrush& brush, CLine** lines, int* count,
                                    int* message)
{
    if (!other)
        return;
    if (dynamic_cast<CSinglePoint*>(other)) {
        MakeTangentBetweenOuter(other, pick, otherPick, pen, brush, lines, count, message);
        return;
    }
    // Shapes that are neither circles nor straight lines answer for themselves through the
    // opposite method, with the picks exchanged.
    if (!dynamic_cast<CCircle*>(other) && !dynamic_cast<CLine*>(other) && !dynamic_cast<CFreeLine*>(other)) {
        other->MakeTangentBetween(this, otherPick, pick, pen, brush, lines, count, message);
        return;
    }
    CFreeLine* free[4] = {};
    int made = 0;
    TangentBetweenAlt(other, pick, otherPick, free, &made, message);
    TrimLinesBetween(other, pick, otherPick, pen, brush, free, made, lines, count, message, FALSE);
}

// ---- lines of a given length and direction -------------------------------------------------------

void CCircle::NormalFromPoint(double length, double angle, const CShapePen& pen, const CShapeBrush& brush,
                              CLine** lines, int* count, int* message)
{
    if (m_degenerate) {
        SetMessage(message, IDS_NORMAL_TO_POINT);
        return;
    }
    // The trigonometry here needs radians, while the line constructor receives the angle as it was
    // given, in degrees.
    const double a = DegreesToRadians(angle);
    const CDPoint out(m_radius * std::cos(a), m_radius * std::sin(a));
    // Both ends of the diameter along the angle can be the start, and both lines get the same
    // direction, so one begins by leaving the circle and the other by entering it. With radius 5
    // about (0,0) and angle 0 the starts are (5,0) and (-5,0).
    for (const double side : {1.0, -1.0})
        Push(lines, count,
             new (std::nothrow) CLine(CDPoint(m_centre.x + side * out.x, m_centre.y + side * out.y), length, angle,
                                      &pen, &brush, m_layer));
}

void CCircle::TangentFromPoint(double length, double angle, const CShapePen& pen, const CShapeBrush& brush,
                               CLine** lines, int* count, int* message)
{
    if (m_degenerate) {
        SetMessage(message, IDS_TANGENT_TO_POINT);
        return;
    }
    // A tangent touches where the radius is at right angles to it, hence the extra 90 degrees.
    // With radius 5 about (0,0) and angle 0 the starts are (0,5) and (0,-5).
    const double a = DegreesToRadians(angle + 90.0);
    const CDPoint out(m_radius * std::cos(a), m_radius * std::sin(a));
    for (const double side : {1.0, -1.0})
        Push(lines, count,
             new (std::nothrow) CLine(CDPoint(m_centre.x + side * out.x, m_centre.y + side * out.y), length, angle,
                                      &pen, &brush, m_layer));
}

// Reduces a pair of lines to the one starting nearer the point, which moves to slot 0; on a tie
// the first stays. It acts only when the array holds exactly two lines, so a count that was not 0
// before the pair was made leaves the choice undone.
void CCircle::KeepStartNearest(CLine** lines, int* count, const CDPoint& point)
{
    if (!lines || !count || *count != 2 || !lines[0] || !lines[1])
        return;
    const int farther = lines[1]->Start().Distance(point) < lines[0]->Start().Distance(point) ? 0 : 1;
    delete lines[farther];
    lines[0] = lines[1 - farther];
    lines[1] = nullptr;
    *count = 1;
}

void CCircle::NormalThroughPoint(double length, double angle, const CDPoint& point, const CShapePen& pen,
                                 const CShapeBrush& brush, CLine** lines, int* count, int* message)
{
    // Both candidates are made first and the point then selects one. For a degenerate circle
    // nothing is made and the message set by the first call stands.
    NormalFromPoint(length, angle, pen, brush, lines, count, message);
    KeepStartNearest(lines, count, point);
}

void CCircle::TangentThroughPoint(double length, double angle, const CDPoint& point, const CShapePen& pen,
                                  const CShapeBrush& brush, CLine** lines, int* count, int* message)
{
    TangentFromPoint(length, angle, pen, brush, lines, count, message);
    KeepStartNearest(lines, count, point);
}

// ---- tangents from a point and common tangents -----------------------------------------------------

int CCircle::TangentSegmentsFrom(const CDPoint& point, const CShapePen& pen, const CShapeBrush& brush, CLine** lines,
                                 int* count, int* message) const
{
    if (m_degenerate) {
        SetMessage(message, IDS_TANGENT_BETWEEN_POINTS);
        return 0;
    }
    CDPoint touch[2];
    int n = 0;
    // Fills in the points where the tangents from the given point touch the circle, and how many
    // there are.
    GetSpecialPoints(point, touch, &n);
    // From inside there is no tangent; a NaN line would be worse than none.
    if (n == 0) {
        SetMessage(message, IDS_NOT_POSSIBLE);
        return 0;
    }
    int made = 0;
    for (int i = 0; i < n; ++i) {
        // Each segment starts at its touch point and ends at the given point. MakeTangentsWith
        // relies on this order when it compares Start() with the pick.
        auto* line = new (std::nothrow) CLine(touch[i], point, &pen, &brush, m_layer);
        if (line) {
            Push(lines, count, line);
            ++made;
        }
    }
    return made;
}

// Makes up to four segments, two outer and two inner, each starting on this circle and ending on
// the other. The array passed in needs room for all of them.
int CCircle::CommonTangents(const CCircle& other, BOOL outer, BOOL inner, const CShapePen& pen,
                            const CShapeBrush& brush, CLine** lines, int* count, int* message) const
{
    const CDPoint& c1 = m_centre;
    const CDPoint& c2 = other.m_centre;
    const double r1 = m_radius, r2 = other.m_radius;
    const double L = c1.Distance(c2);
    int made = 0;
    auto add = [&](const CDPoint& a, const CDPoint& b) {
        if (auto* line = new (std::nothrow) CLine(a, b, &pen, &brush, m_layer)) {
            Push(lines, count, line);
            ++made;
        }
    };
    // Coincident circles share every tangent and no common one can be chosen; L = 0 would
    // also divide by zero.
    if (L >= kGeomTolerance) {
        // Outer tangents exist unless one circle lies strictly inside the other. Their angle to
        // the line of centres has the sine |r1 - r2| / L; the cap at 1 keeps rounding from pushing
        // asin out of range.
        if (outer && L >= std::fabs(r1 - r2)) {
            const double beta = std::asin(std::min(1.0, std::fabs(r1 - r2) / L));
            // The direction is taken from the smaller circle to the larger, so the tangents open
            // outwards by beta on both sides. Radii 1 and 3 with centres (0,0) and (4,0) give beta
            // = 30 degrees, and the upper tangent runs from (-0.5, 0.866) to (2.5, 2.598).
            const double w = r1 <= r2 ? c1.AngleTo(c2) : c2.AngleTo(c1);
            const double M = w + beta, M2 = w - beta;
            const CDPoint t1(c1.x - r1 * std::sin(M), c1.y + r1 * std::cos(M));
            const CDPoint t2(c2.x - r2 * std::sin(M), c2.y + r2 * std::cos(M));
            const CDPoint u1(c1.x + r1 * std::sin(M2), c1.y - r1 * std::cos(M2));
            const CDPoint u2(c2.x + r2 * std::sin(M2), c2.y - r2 * std::cos(M2));
            add(t1, t2);
            // Circles touching from inside have beta at 90 degrees, where both tangents fall
            // together; the second is then left out.
            if (u1.NotEquals(t1) || u2.NotEquals(t2))
                add(u1, u2);
        }
        // Inner tangents cross between the circles, so they exist only when the circles do not
        // overlap. They touch on opposite sides, which is why the signs for the two circles
        // differ. Radii 1 with centres (0,0) and (4,0) give 30 degrees and a tangent from (0.5,
        // -0.866) to (3.5, 0.866).
        if (inner && r1 + r2 <= L) {
            const double w = c1.AngleTo(c2);
            const double beta = std::asin(std::min(1.0, (r1 + r2) / L));
            const double O = w + beta, O2 = w - beta;
            const CDPoint t1(c1.x + r1 * std::sin(O), c1.y - r1 * std::cos(O));
            const CDPoint t2(c2.x - r2 * std::sin(O), c2.y + r2 * std::cos(O));
            const CDPoint u1(c1.x - r1 * std::sin(O2), c1.y + r1 * std::cos(O2));
            const CDPoint u2(c2.x + r2 * std::sin(O2), c2.y - r2 * std::cos(O2));
            add(t1, t2);
            // When the circles touch from outside, both inner tangents become the same zero-length
            // segment at the touch point, and one is enough.
            if (u1.NotEquals(t1) || u2.NotEquals(t2))
                add(u1, u2);
        }
    }
    if (made == 0)
        SetMessage(message, IDS_NOT_POSSIBLE);
    return made;
}

// The common route for tangents as segments. It gathers the candidates in a local array, removes
// those on the wrong side when picked is set, and passes on the rest. Segments made here start on
// this circle and end on the partner.
void CCircle::MakeTangentsWith(CShape* other, const CDPoint& pick, const CDPoint& otherPick, BOOL picked,
                               const CShapePen& pen, const CShapeBrush& brush, CLine** lines, int* count,
                               int* message)
{
    CLine* made[4] = {};
    int n = 0;
    if (auto* point = dynamic_cast<CSinglePoint*>(other)) {
        TangentSegmentsFrom(point->Point(), pen, brush, made, &n, message);
        if (picked && n > 0) {
            // The line from the centre to the point separates the two tangents, so the side of the
            // touch point tells which one was picked.
            CFreeLine axis;
            axis.SetTwoPoints(m_centre, point->Point());
            axis.Recalc();
            for (int i = 0; i < n; ++i)
                if (made[i] && OtherSide(axis, made[i]->Start(), pick)) {
                    delete made[i];
                    // The slot is cleared but n is kept, so the copying loop at the end must skip
                    // the gaps.
                    made[i] = nullptr;
                }
        }
    } else if (auto* circle = dynamic_cast<CCircle*>(other)) {
        if (m_degenerate || circle->m_degenerate) {
            // The tangents are drawn from the degenerate circle's point to the round one. If both
            // are degenerate, round is degenerate as well and TangentSegmentsFrom only sets a
            // message.
            const CCircle& round = m_degenerate ? *circle : *this;
            const CDPoint from = m_degenerate ? m_radiusPoint : circle->m_radiusPoint;
            round.TangentSegmentsFrom(from, pen, brush, made, &n, message);
            // The segments start on the round circle, which is the partner in this case; reversing
            // them puts the start on this shape again.
            if (m_degenerate)
                for (int i = 0; i < n; ++i)
                    made[i]->ReverseDirection(0);
        } else {
            CommonTangents(*circle, TRUE, TRUE, pen, brush, made, &n, message);
            if (picked && n > 0) {
                // Only the tangents that touch each circle on the side it was picked.
                CFreeLine axis;
                axis.SetTwoPoints(m_centre, circle->m_centre);
                axis.Recalc();
                // Of the four tangents, the sides of the two picks normally leave one: both picks
                // above the axis choose the upper outer tangent, and picks on opposite sides
                // choose an inner one.
                for (int i = 0; i < n; ++i)
                    if (made[i] && (OtherSide(axis, made[i]->Start(), pick) || OtherSide(axis, made[i]->End(), otherPick))) {
                        delete made[i];
                        made[i] = nullptr;
                    }
            }
        }
    } else if (dynamic_cast<CFreeLine*>(other) || dynamic_cast<CLine*>(other)) {
        SetMessage(message, IDS_TANGENT_TO_LINE);
        return;
    } else {
        // The partner writes straight into the caller's array and sets its own message, so the
        // copying below is skipped.
        if (picked)
            other->MakeTangentBetweenOuter(this, otherPick, pick, pen, brush, lines, count, message);
        else
            other->MakeTangentBetweenInner(this, otherPick, pick, pen, brush, lines, count, message);
        return;
    }
    int kept = 0;
    for (int i = 0; i < n; ++i)
        if (made[i]) {
            Push(lines, count, made[i]);
            ++kept;
        }
    // If candidates existed but the picks ruled them all out, that is reported as not possible.
    // When at least one was kept, the message is reset to 0; when none was made at all, the
    // helper's message stays.
    if (n > 0 && kept == 0)
        SetMessage(message, IDS_NOT_POSSIBLE);
    else if (kept > 0)
        SetMessage(message, 0);
}

void CCircle::MakeTangentBetweenInner(CShape* other, const CDPoint& pick, const CDPoint& otherPick,
                                      const CShapePen& pen, const CShapeBrush& brush, CLine** lines, int* count,
                                      int* message)
{
    // FALSE means that the picks do not select: every tangent found is returned.
    MakeTangentsWith(other, pick, otherPick, FALSE, pen, brush, lines, count, message);
}

void CCircle::MakeTangentBetweenOuter(CShape* other, const CDPoint& pick, const CDPoint& otherPick,
                                      const CShapePen& pen, const CShapeBrush& brush, CLine** lines, int* count,
                                      int* message)
{
    // TRUE keeps only the tangents touching on the picked sides.
    MakeTangentsWith(other, pick, otherPick, TRUE, pen, brush, lines, count, message);
}

void CCircle::TangentBetweenInner(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines,
                                  int* count, int* message)
{
    LinesAsFreeLines(other, pick, otherPick, FALSE, lines, count, message);
}

void CCircle::TangentBetweenOuter(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines,
                                  int* count, int* message)
{
    LinesAsFreeLines(other, pick, otherPick, TRUE, lines, count, message);
}

// Finds the tangents as segments and extends each to an infinite line. The segments are only
// scaffolding, so a default pen and brush will do, and each is deleted once its line has been
// made.
void CCircle::LinesAsFreeLines(CShape* other, const CDPoint& pick, const CDPoint& otherPick, BOOL picked,
                               CFreeLine** lines, int* count, int* message)
{
    CLine* segments[4] = {};
    int n = 0;
    const CShapePen pen;
    const CShapeBrush brush;
    MakeTangentsWith(other, pick, otherPick, picked, pen, brush, segments, &n, message);
    for (int i = 0; i < n; ++i) {
        auto* free = new (std::nothrow) CFreeLine(m_layer);
        if (free) {
            // Two equal points would give no direction for a line. This arises when the given
            // point lies on the circle, or when two circles touch from outside; the direction is
            // then taken at right angles to the radius.
            if (segments[i]->IsDegenerate()) {
                // A tangent of no length still has its direction: the tangent at its point.
                free->SetPointAngle(segments[i]->Start(), m_centre.AngleTo(segments[i]->Start()) + kHalfPi);
            } else {
                free->SetTwoPoints(segments[i]->Start(), segments[i]->End());
            }
            free->Recalc();
            Push(lines, count, free);
        }
        delete segments[i];
    }
}

// The circle's intersections with points, infinite lines, segments and other circles, their
// records for cutting, and the closest approach when they do not meet.
#include <cfloat>
#include <cmath>
#include <memory>
#include <new>

#include "foundation/dpointtypelist.h"
#include "foundation/geomconst.h"
#include "foundation/intersect.h"
#include "foundation/intersectparams.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/freeline.h"
#include "shapes/core/intersectremap.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"

namespace {

// Each intersection begins with this, so that a result code left by an earlier call is not taken
// for its own.
void ClearResult(CIntersectParams* params)
{
    if (params)
        params->m_result = 0;
}

// Counts only points that were really stored. With no list, or when adding fails, the answer is 0,
// so the totals built from it always match what the list received.
int Append(CDPointTypeListD* out, const CDPoint& p, int kind) { return out && out->AddPoint(p, kind) ? 1 : 0; }

CDPoint Midpoint(const CDPoint& a, const CDPoint& b) { return CDPoint((a.x + b.x) / 2.0, (a.y + b.y) / 2.0); }

} // namespace

// Returns 0, 1 or 2 points. The distance from the centre to the line sorts out misses and near
// touches within the tolerance; the coefficients then give the crossings directly, without first
// being normalised.
int CCircle::IntersectFreeLine(CFreeLine* line, CDPointTypeListD* out, CIntersectParams* params)
{
    ClearResult(params);
    if (!line || IsPairFilteredOut(line, params))
        return 0;
    if (m_degenerate) {
        CSinglePoint temp;
        ToSinglePoint(&temp);
        return line->IntersectWithPoint(&temp, out, params);
    }
    const double dist = std::fabs(line->SideOfCDPoint(m_centre));
    if (dist - m_radius >= kGeomTolerance)
        return 0;
    const bool touching = std::fabs(dist - m_radius) < kGeomTolerance;
    const double a = line->a, b = line->b, c = line->c;
    const double cx = m_centre.x, cy = m_centre.y, r = m_radius;
    // D is the squared length of the line's normal and e the line's value at the centre; f is
    // positive when the line cuts the circle. For centre (0,0), radius 5 and the line x - 3 = 0: D
    // = 1, e = -3, f = 25 - 9 = 16, m = 4, t = 3 and w = 0, giving (3,-4) and (3,4).
    const double D = a * a + b * b;
    const double e = a * cx + b * cy + c;
    const double f = r * r * D - e * e;
    const int touchKind = e >= 0.0 ? kCircleHitTouchInside : kCircleHitTouchOutside;
    // The line passed the tolerance test but does not strictly cut the circle. The foot from the
    // centre stands for the touch, and the square root of a negative number is avoided.
    if (f <= 0.0)
        return Append(out, line->FootOfPoint(m_centre), touchKind);
    const double m = std::sqrt(f);
    const double t = b * b * cx - a * (b * cy + c);
    const double w = a * a * cy - b * c - a * b * cx;
    const CDPoint p1((t + b * m) / D, (w - a * m) / D);
    const CDPoint p2((t - b * m) / D, (w + a * m) / D);
    // The negated comparison rejects NaN as well as infinity, since any comparison with NaN is
    // false. The overflow is reported through m_result alongside a count of 0.
    for (double v : {p1.x, p2.x, p1.y, p2.y})
        if (!(std::fabs(v) <= DBL_MAX)) {
            if (params)
                params->m_result = kCircleResultOverflow;
            return 0;
        }
    // Crossings closer together than the tolerance count as one touch, so callers do not receive
    // two points that compare as the same place.
    if (touching || p1.Distance(p2) < kGeomTolerance)
        return Append(out, Midpoint(p1, p2), touchKind);
    return Append(out, p1, kCircleHitCrossing) + Append(out, p2, kCircleHitCrossing);
}

// A point within the tolerance of the outline meets it. The stored position is halfway between the
// point and the outline, sharing the small error between the two shapes.
int CCircle::IntersectPoint(CSinglePoint* point, CDPointTypeListD* out, CIntersectParams* params)
{
    ClearResult(params);
    if (!point || IsPairFilteredOut(point, params))
        return 0;
    if (m_degenerate) {
        CSinglePoint temp;
        ToSinglePoint(&temp);
        return temp.IntersectWithPoint(point, out, params);
    }
    const CDPoint& p = point->Point();
    if (DistanceTo(p, params, 0) >= kGeomTolerance)
        return 0;
    CDPoint nearest;
    double best = DBL_MAX;
    if (!NearestPointForLocate(p, &nearest, &best, params))
        return 0;
    // The nearest point search leaves its own code in m_result, which would otherwise be read as
    // the outcome of the intersection.
    ClearResult(params);
    return Append(out, Midpoint(p, nearest), kCircleHitOnPoint);
}

// Intersects the infinite line that carries the segment, then removes the hits beyond the
// segment's ends. The list may already hold points from the caller, so only the entries just added
// at its tail are touched.
int CCircle::IntersectLine(CLine* line, CDPointTypeListD* out, CIntersectParams* params)
{
    ClearResult(params);
    if (!line || IsPairFilteredOut(line, params))
        return 0;
    if (m_degenerate) {
        CSinglePoint temp;
        ToSinglePoint(&temp);
        return line->IntersectWithPoint(&temp, out, params);
    }
    if (line->IsDegenerate()) {
        CSinglePoint temp;
        line->ToSinglePoint(&temp);
        return IntersectPoint(&temp, out, params);
    }
    if (!m_storedExtent.IntersectsTol(line->StoredExtent(), kGeomTolerance))
        return 0;
    CFreeLine support;
    support.SetCoefficients(line->SupportingLine().a, line->SupportingLine().b, line->SupportingLine().c);
    int n = IntersectFreeLine(&support, out, params);
    if (n == 0 || !out)
        return 0;
    // With two hits the earlier one is judged first, while it is still next to the tail. For a
    // circle of radius 5 about (0,0) and a segment from (0,0) to (10,0), the line gives (5,0) and
    // (-5,0), and only (5,0) is kept.
    if (n == 2) {
        CDPoint first;
        out->GetPrevPoint(first);
        if (!line->IsPointWithinSpan(first)) {
            out->DeletePrevious();
            n = 1;
        }
    }
    CDPoint last;
    out->GetTailPoint(last);
    if (line->IsPointWithinSpan(last))
        return n;
    out->DeleteLast();
    return n - 1;
}

int CCircle::IntersectCircle(CCircle* other, CDPointTypeListD* out, CIntersectParams* params)
{
    ClearResult(params);
    if (!other || IsPairFilteredOut(other, params))
        return 0;
    if (m_degenerate) {
        CSinglePoint temp;
        ToSinglePoint(&temp);
        return other->IntersectPoint(&temp, out, params);
    }
    if (other->m_degenerate) {
        CSinglePoint temp;
        other->ToSinglePoint(&temp);
        return IntersectPoint(&temp, out, params);
    }
    if (!m_storedExtent.IntersectsTol(other->StoredExtent(), kGeomTolerance))
        return 0;
    const CDPoint& cA = m_centre;
    const CDPoint& cB = other->m_centre;
    const double rA = m_radius, rB = other->m_radius;
    const double d = cA.Distance(cB);
    // h is positive when the circles lie apart and g when one lies inside the other. With radii 5
    // and 2, a centre distance of 7 makes h zero, a touch from outside, and a distance of 3 makes
    // g zero, a touch from inside.
    const double h = d - (rA + rB);
    const double g = std::fabs(rB - rA) - d;
    if (h >= kGeomTolerance || g >= kGeomTolerance)
        return 0;
    const bool inside = std::fabs(g) < kGeomTolerance;
    const bool outside = std::fabs(h) < kGeomTolerance;
    // Equal radii about the same centre share every point, so no single one can be listed. The
    // count is 0 and the result code tells this apart from a miss.
    if (inside && d < kGeomTolerance) {
        if (params)
            params->m_result = kCircleResultCoincident;
        return 0;
    }
    CDPoint at;
    if (inside) {
        // For an inside touch, the ray from the larger circle's centre through the smaller one's
        // centre reaches the common point. Starting from the smaller centre would point the
        // opposite way.
        if (rA > rB)
            cA.PointTowards(cB, rA, at);
        else
            cB.PointTowards(cA, rB, at);
        return Append(out, at, kCircleHitTouchInside);
    }
    if (outside) {
        cA.PointTowards(cB, rA, at);
        return Append(out, at, kCircleHitTouchOutside);
    }
    // Subtracting one circle equation from the other cancels the squares and leaves the line
    // through both crossings. Centres (0,0) and (6,0) with radii 5 give -12x + 36 = 0, so x = 3
    // and the crossings are (3,-4) and (3,4). The work is thus left to the line case.
    CFreeLine radical;
    radical.SetCoefficients(2.0 * (cA.x - cB.x), 2.0 * (cA.y - cB.y),
                            cB.x * cB.x - cA.x * cA.x + cB.y * cB.y - cA.y * cA.y + rA * rA - rB * rB);
    radical.Recalc();
    return IntersectFreeLine(&radical, out, params);
}

// ---- records -----------------------------------------------------------------------------------

int CCircle::IntersectRecords(CShape* other, CIntersectListD* out, CShapeList* temporaries, CIntersectParams* params,
                              int swap)
{
    ClearResult(params);
    if (!other)
        return 0;
    if (HasFill()) {
        // A filled circle meets others with its outline; the records need a piece that outlives
        // this call.
        CCircle outline(m_direction, &m_pen, nullptr, m_layer);
        // The defining points are copied exactly and the rest is derived by Recalc, so the outline
        // has the same radius point, and therefore the same parameters, as this circle.
        outline.m_centre = m_centre;
        outline.m_radiusPoint = m_radiusPoint;
        outline.Recalc();
        // Remembers how long the list was, so that a failure below can take back just the records
        // added by this call.
        const int before = out ? static_cast<int>(out->GetCount()) : 0;
        const int n = outline.IntersectRecords(other, out, temporaries, params, swap);
        if (n <= 0 || !out)
            return n;
        // The outline lives on the stack, so a copy is handed to the temporaries list, which keeps
        // it for as long as the records need it. Without such a list the filled circle yields no
        // records.
        CCircle* lasting = CopyOf(outline);
        if (!lasting || !temporaries || !temporaries->AddTailSafe(lasting)) {
            // Records naming the temporary outline would point at freed memory once we return.
            delete lasting;
            while (static_cast<int>(out->GetCount()) > before)
                out->DeleteTail();
            return 0;
        }
        // The n newest records are moved from the stack outline to this circle and its lasting
        // copy before the outline goes out of scope.
        out->SetShapeRefs(n, this, 1, lasting, 0, TRUE, swap != 0);
        return n;
    }
    // The partner does the work with the roles exchanged, so swap is inverted to keep each
    // record's sides as the caller asked for them.
    if (auto* arc = dynamic_cast<CArc*>(other); arc && arc->ClosingShape())
        return arc->IntersectRecords(this, out, temporaries, params, !swap);
    // This circle is unfilled by now, so handing over to a filled partner cannot bounce back: the
    // partner replaces itself with an unfilled outline before it calls again.
    if (IsShapeKind(other, "CCircle") && other->HasFill())
        return other->IsKindOf(RUNTIME_CLASS(CCircle))
                   ? static_cast<CCircle*>(other)->IntersectRecords(this, out, temporaries, params, !swap)
                   : 0;
    CDPointTypeListD points(16);
    const int n = IntersectWithShape(other, &points, params);
    AppendPointRecords(points, this, other, out, swap != 0);
    points.DeleteAll();
    return n;
}

// Real intersections take priority; the closest approach is looked for only when there are none.
// The tolerance then serves as the largest gap accepted.
void CCircle::IntersectionList(CShape* other, double tolerance, CIntersectListD* list, CShapeList* scratch,
                               CIntersectParams* params)
{
    if (!other || IsShapeKind(other, "CSinglePoint"))
        return;
    if (IntersectRecords(other, list, scratch, params, 0) > 0)
        return;
    double best = tolerance;
    ClosestApproach(other, &best, list, params, 0);
}

// ---- closest approach --------------------------------------------------------------------------

namespace {

// Carries what the approach methods share: the pair, the smallest gap so far, the list and the
// order of the sides. The gap is reached through the caller's pointer, so it goes on shrinking
// from one offer to the next.
struct Approach {
    CShape* circle;
    CShape* other;
    double* best;
    CIntersectListD* out;
    int swap;

    void Offer(const CDPoint& p, double circleParam, const CDPoint& q, double otherParam) const
    {
        // A larger gap is refused, an equal one is added beside the earlier records, and a smaller
        // one empties the list first. The list therefore ends up with only the closest approaches,
        // ties included.
        const double g = p.Distance(q);
        if (g > *best)
            return;
        if (g < *best && out)
            out->DeleteAll();
        *best = g;
        CIntersect* record = NewPairRecord(Midpoint(p, q), kCircleHitApproach, circle, circleParam, other, otherParam,
                                           swap != 0);
        // The list takes over the record only when adding succeeds; otherwise it is freed here.
        // With no list, the call still lowers *best.
        if (record && (!out || !out->AddTailSafe(record)))
            delete record;
    }
};

} // namespace

void CCircle::ClosestApproach(CShape* other, double* best, CIntersectListD* out, CIntersectParams* params, int swap)
{
    if (!other || !best)
        return;
    // Extents farther apart than the best gap rule the pair out before any exact work. Single
    // points are not handled as partners here.
    if (ExtentsDisjointBy(other, *best, params) || IsShapeKind(other, "CSinglePoint"))
        return;
    if (other->IsKindOf(RUNTIME_CLASS(CFreeLine)))
        NearestApproachFreeLine(static_cast<CFreeLine*>(other), best, out, params, swap);
    else if (other->IsKindOf(RUNTIME_CLASS(CLine)))
        NearestApproachLine(static_cast<CLine*>(other), best, out, params, swap);
    else if (other->IsKindOf(RUNTIME_CLASS(CCircle)))
        NearestApproachCircle(static_cast<CCircle*>(other), best, out, params, swap);
    else if (out) {
        // The partner lists itself first; the caller asked with the circle on the side swap names.
        const int before = static_cast<int>(out->GetCount());
        // The partner is offered this circle as its second shape. Counting beforehand limits the
        // exchange of sides to the records it adds.
        other->IntersectionList(this, *best, out, nullptr, params);
        if (!swap)
            SwapRecordSides(out, static_cast<int>(out->GetCount()) - before);
    }
}

namespace {

// The pair meets: a closest approach means nothing then.
bool PairMeets(CShape* a, CShape* b, CIntersectParams* params)
{
    CDPointTypeListD points(4);
    // The trial intersection writes its result code into a local copy, leaving the caller's params
    // as they were.
    CIntersectParams local = params ? *params : CIntersectParams();
    const int n = a->IntersectWithShape(b, &points, &local);
    points.DeleteAll();
    return n > 0;
}

} // namespace

void CCircle::NearestApproachFreeLine(CFreeLine* line, double* best, CIntersectListD* out, CIntersectParams* params,
                                      int swap)
{
    ClearResult(params);
    if (!line || IsPairFilteredOut(line, params) || m_degenerate || PairMeets(this, line, params))
        return;
    // The shortest gap to a line lies along the perpendicular from the centre. For radius 5 about
    // (0,0) and the line x = 8, q is (8,0) and p is (5,0): the gap is 3 and the record is placed
    // at (6.5,0).
    const CDPoint q = line->FootOfPoint(m_centre);
    CDPoint p;
    if (!m_centre.PointTowards(q, m_radius, p))
        return;
    Approach{this, line, best, out, swap}.Offer(p, ProjectPoint(p), q, line->ProjectPoint(q));
}

void CCircle::NearestApproachLine(CLine* line, double* best, CIntersectListD* out, CIntersectParams* params, int swap)
{
    ClearResult(params);
    if (!line || ExtentsDisjointBy(line, *best, params) || IsPairFilteredOut(line, params) || m_degenerate ||
        line->IsDegenerate() || PairMeets(this, line, params))
        return;
    const Approach approach{this, line, best, out, swap};
    const CDPoint& s = line->Start();
    const CDPoint& e = line->End();
    CDPoint p;
    // The pair does not meet, so a segment that starts inside the circle stays inside. The point
    // of a segment farthest from the centre is always one of its ends, so only the two ends can be
    // nearest to the outline.
    if (m_centre.Distance(s) < m_radius) {
        const double gS = m_radius - m_centre.Distance(s);
        const double gE = m_radius - m_centre.Distance(e);
        // The end lies outside although no crossing was found, which happens only around the
        // tolerance; no approach is offered then.
        if (gE < 0.0)
            return;
        if (gS <= *best && gE >= gS && m_centre.PointTowards(s, m_radius, p))
            approach.Offer(p, ProjectPoint(p), s, 0.0);
        // *best is read again because the first offer may have lowered it. With radius 10, a start
        // 8 from the centre and an end 5 from it, the gaps are 2 and 5: the start sets the best to
        // 2 and the end is refused. Equal gaps record both ends.
        if (*best >= gE && m_centre.PointTowards(e, m_radius, p))
            approach.Offer(p, ProjectPoint(p), e, 1.0);
        return;
    }
    CDPoint q;
    // The search starts without a limit, since the distance is measured from the centre and has to
    // include the radius; the real limit is applied in Offer.
    double far = DBL_MAX;
    if (!line->NearestPointForLocate(m_centre, &q, &far, params))
        return;
    ClearResult(params);
    if (m_centre.PointTowards(q, m_radius, p))
        approach.Offer(p, ProjectPoint(p), q, line->ProjectPoint(q));
}

void CCircle::NearestApproachCircle(CCircle* other, double* best, CIntersectListD* out, CIntersectParams* params,
                                    int swap)
{
    ClearResult(params);
    // Circles about nearly the same centre are equally far apart in every direction, so there is
    // no one approach to record.
    if (!other || ExtentsDisjointBy(other, *best, params) || IsPairFilteredOut(other, params) || m_degenerate ||
        other->m_degenerate || m_centre.Distance(other->m_centre) < kGeomTolerance || PairMeets(this, other, params))
        return;
    const double d = m_centre.Distance(other->m_centre);
    const double rA = m_radius, rB = other->m_radius;
    CDPoint p, q;
    // Apart, each nearest point faces the other centre. With one inside the other, both points lie
    // on the side where the smaller circle is nearest the rim, which the negative radius reaches
    // by going away from the other centre. For radius 10 at (0,0) and radius 3 at (4,0), p is
    // (10,0), q is (7,0) and the gap is 3.
    if (d > rA + rB) {
        m_centre.PointTowards(other->m_centre, rA, p);
        other->m_centre.PointTowards(m_centre, rB, q);
    } else if (rB < rA) {
        m_centre.PointTowards(other->m_centre, rA, p);
        other->m_centre.PointTowards(m_centre, -rB, q);
    } else {
        m_centre.PointTowards(other->m_centre, -rA, p);
        other->m_centre.PointTowards(m_centre, rB, q);
    }
    Approach{this, other, best, out, swap}.Offer(p, ProjectPoint(p), q, other->ProjectPoint(q));
}

// The centres of circles of this circle's radius that touch two objects (or pass through them
// when they are points): the centres lie where the loci of the two objects meet, the circles
// and parallels at the radius from each.
#include <cmath>

#include "foundation/dpointtypelist.h"
#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/freeline.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"

namespace {

// An object reduced to what its touching circles see of it.
struct Reduced {
    // The order of these values matters: ComesBefore compares them as numbers, and
    // CentresOfReduced has branches only for pairs in that order.
    enum Kind { None, Point, Line, Circle } kind = None;
    int rank = 0;   // order among objects of one kind
    CDPoint point;
    CFreeLine line;
    CCircle circle;
    // The pick that belongs to this object. It is stored here so that it stays with its object
    // when the pair is swapped; Reduce leaves it unset.
    CDPoint locator;
};

// Classifies the shape and copies out just the geometry its kind needs. A null shape or a class
// not tested here leaves kind at None, which both callers treat as no centres. A degenerate arc,
// line or circle turns into a point, so the later branches never get a zero-size curve from here.
void Reduce(CShape* shape, int layer, Reduced& r)
{
    if (!shape)
        return;
    r.line.SetLayer(layer, nullptr);
    if (shape->IsKindOf(RUNTIME_CLASS(CSinglePoint))) {
        r.kind = Reduced::Point;
        r.rank = 0;
        r.point = static_cast<CSinglePoint*>(shape)->Point();
    } else if (shape->IsKindOf(RUNTIME_CLASS(CArc))) {
        const CCircle& c = static_cast<CArc*>(shape)->Circle();
        if (shape->IsDegenerate() || c.IsDegenerate()) {
            r.kind = Reduced::Point;
            r.rank = 1;
            r.point = c.RadiusPoint();
        } else {
            r.kind = Reduced::Circle;
            r.rank = 1;
            r.circle.SetGeometry(c.Centre(), c.RadiusPoint(), c.Direction());
        }
    } else if (shape->IsKindOf(RUNTIME_CLASS(CLine))) {
        auto* l = static_cast<CLine*>(shape);
        if (l->IsDegenerate()) {
            r.kind = Reduced::Point;
            r.rank = 2;
            r.point = l->Start();
        } else {
            r.kind = Reduced::Line;
            r.rank = 1;
            const CFreeLine& s = l->SupportingLine();
            r.line.SetCoefficients(s.a, s.b, s.c);
        }
    } else if (shape->IsKindOf(RUNTIME_CLASS(CFreeLine))) {
        auto* f = static_cast<CFreeLine*>(shape);
        r.kind = Reduced::Line;
        r.rank = 0;
        r.line.SetCoefficients(f->a, f->b, f->c);
    } else if (shape->IsKindOf(RUNTIME_CLASS(CCircle))) {
        auto* c = static_cast<CCircle*>(shape);
        if (c->IsDegenerate()) {
            r.kind = Reduced::Point;
            r.rank = 3;
            r.point = c->RadiusPoint();
        } else {
            r.kind = Reduced::Circle;
            r.rank = 0;
            r.circle.SetGeometry(c->Centre(), c->RadiusPoint(), c->Direction());
        }
    }
    // Runs after the coefficients are set, because Parallels reads the line's derived n as well as
    // a, b and c.
    r.line.Recalc();
}

// Points first, then lines, then circles; within a kind by the class precedence.
bool ComesBefore(const Reduced& a, const Reduced& b)
{
    // False for two objects of equal kind and rank, so such a pair keeps the order in which the
    // caller gave it.
    return a.kind != b.kind ? a.kind < b.kind : a.rank < b.rank;
}

void LocusCircle(CCircle& locus, const CDPoint& centre, double radius, int layer)
{
    locus.SetLayer(layer, nullptr);
    locus.SetCentreAndRadius(centre, radius);
}

// The two parallels at the distance: c - n d and c + n d.
void Parallels(const CFreeLine& line, double d, CFreeLine& minus, CFreeLine& plus)
{
    // n turns a distance into a change of c. With 3x + 4y + 10 = 0, n = 5 and d = 2, c becomes 0
    // and 20, two lines each 2 away from the original.
    minus.SetCoefficients(line.a, line.b, line.c - line.n * d);
    plus.SetCoefficients(line.a, line.b, line.c + line.n * d);
    minus.Recalc();
    plus.Recalc();
}

// Tests the cross product of the two normals, so lines whose normals point in opposite directions
// count as parallel too.
bool Parallel(const CFreeLine& a, const CFreeLine& b) { return std::fabs(a.a * b.b - a.b * b.a) < kGeomTolerance; }

} // namespace

// Appends the meeting points of two loci to centres and advances the running count, so one array
// collects the results of several calls; the caller must set the count before the first. Of the
// hits, at most the last two are used, the last one first. The two flags and the return value tell
// how many were found, even if the array was full and a point was not stored.
int CCircle::AddLocusIntersections(CShape* first, CShape* second, CDPoint* centres, int* count, int* flags)
{
    CDPointTypeListD hits(100);
    CIntersectParams params;
    first->IntersectWithShape(second, &hits, &params);
    const int n = static_cast<int>(hits.GetCount());
    int added = 0;
    if (n >= 2) {
        CDPoint last, before;
        hits.GetTailPoint(last);
        hits.GetPrevPoint(before);
        if (*count < kMaxTouchingCentres)
            centres[(*count)++] = last;
        if (*count < kMaxTouchingCentres)
            centres[(*count)++] = before;
        added = 2;
    } else if (n == 1) {
        CDPoint only;
        hits.GetTailPoint(only);
        if (*count < kMaxTouchingCentres)
            centres[(*count)++] = only;
        added = 1;
    }
    hits.DeleteAll();
    if (flags) {
        flags[0] = added >= 1;
        flags[1] = added >= 2;
    }
    return added;
}

// Reduces both shapes and sorts them before solving. The flags therefore follow the sorted order,
// not the argument order, and stay untouched if either shape cannot be reduced.
void CCircle::CentresTouchingTwo(CShape* first, CShape* second, CDPoint* centres, int* count, int* flags)
{
    *count = 0;
    Reduced ra, rb;
    Reduce(first, m_layer, ra);
    Reduce(second, m_layer, rb);
    if (ra.kind == Reduced::None || rb.kind == Reduced::None)
        return;
    const bool swapped = ComesBefore(rb, ra);
    CentresOfReduced(swapped ? &rb : &ra, swapped ? &ra : &rb, centres, count, flags);
}

// Expects two Reduced objects already sorted by ComesBefore; a mixed pair in the wrong order
// matches no branch and yields count 0. A count of -1 means that the pair has a special position
// (coincident points, a point at a circle's centre, parallel lines or concentric circles) and that
// nothing was written to centres or flags. Otherwise each pair of loci owns two consecutive flags,
// so a caller that passes flags needs room for eight.
void CCircle::CentresOfReduced(void* firstObject, void* secondObject, CDPoint* centres, int* count, int* flags)
{
    Reduced& a = *static_cast<Reduced*>(firstObject);
    Reduced& b = *static_cast<Reduced*>(secondObject);
    const double R = m_radius;
    int scratch[8] = {};
    int* f = flags ? flags : scratch;
    *count = 0;
    CCircle l1, l2;
    CFreeLine m1, p1, m2, p2;
    if (a.kind == Reduced::Point && b.kind == Reduced::Point) {
        if (a.point.Distance(b.point) < kGeomTolerance) {
            *count = -1;
            return;
        }
        LocusCircle(l1, a.point, R, m_layer);
        LocusCircle(l2, b.point, R, m_layer);
        AddLocusIntersections(&l1, &l2, centres, count, f);
    } else if (a.kind == Reduced::Point && b.kind == Reduced::Line) {
        LocusCircle(l1, a.point, R, m_layer);
        Parallels(b.line, R, m1, p1);
        AddLocusIntersections(&m1, &l1, centres, count, f);
        AddLocusIntersections(&p1, &l1, centres, count, f + 2);
    } else if (a.kind == Reduced::Point && b.kind == Reduced::Circle) {
        if (a.point.Distance(b.circle.Centre()) < kGeomTolerance) {
            *count = -1;
            return;
        }
        LocusCircle(l1, a.point, R, m_layer);
        // A circle of radius R touches one of radius r from outside when the centres are r + R
        // apart, and from inside when they are |r - R| apart. For r = 5 and R = 2 the loci have
        // radii 7 and 3.
        LocusCircle(l2, b.circle.Centre(), b.circle.Radius() + R, m_layer);
        AddLocusIntersections(&l1, &l2, centres, count, f);
        LocusCircle(l2, b.circle.Centre(), std::fabs(b.circle.Radius() - R), m_layer);
        AddLocusIntersections(&l1, &l2, centres, count, f + 2);
    } else if (a.kind == Reduced::Line && b.kind == Reduced::Line) {
        if (Parallel(a.line, b.line)) {
            *count = -1;
            return;
        }
        Parallels(a.line, R, m1, p1);
        Parallels(b.line, R, m2, p2);
        // Each of the four sectors between the lines gives one centre: for the two axes and R = 1
        // they are (±1, ±1). One hit per pair sets just the first flag of that pair.
        AddLocusIntersections(&m1, &m2, centres, count, f);
        AddLocusIntersections(&m1, &p2, centres, count, f + 2);
        AddLocusIntersections(&p1, &m2, centres, count, f + 4);
        AddLocusIntersections(&p1, &p2, centres, count, f + 6);
    } else if (a.kind == Reduced::Line && b.kind == Reduced::Circle) {
        Parallels(a.line, R, m1, p1);
        LocusCircle(l1, b.circle.Centre(), std::fabs(b.circle.Radius() - R), m_layer);
        AddLocusIntersections(&m1, &l1, centres, count, f);
        AddLocusIntersections(&p1, &l1, centres, count, f + 2);
        LocusCircle(l1, b.circle.Centre(), b.circle.Radius() + R, m_layer);
        AddLocusIntersections(&m1, &l1, centres, count, f + 4);
        AddLocusIntersections(&p1, &l1, centres, count, f + 6);
    } else if (a.kind == Reduced::Circle && b.kind == Reduced::Circle) {
        if (a.circle.Centre().Distance(b.circle.Centre()) < kGeomTolerance) {
            *count = -1;
            return;
        }
        const double r1 = a.circle.Radius(), r2 = b.circle.Radius();
        // The combinations of inside and outside touching, first circle then second. With r1 = 5,
        // r2 = 3 and R = 1 the loci radii are 4 and 2, 4 and 4, 6 and 4, 6 and 2. The row index
        // fixes the flag slot, so reordering the rows changes what the flags mean.
        const double pairs[4][2] = {{std::fabs(R - r1), std::fabs(R - r2)},
                                    {std::fabs(R - r1), R + r2},
                                    {R + r1, R + r2},
                                    {R + r1, std::fabs(R - r2)}};
        for (int i = 0; i < 4; ++i) {
            LocusCircle(l1, a.circle.Centre(), pairs[i][0], m_layer);
            LocusCircle(l2, b.circle.Centre(), pairs[i][1], m_layer);
            AddLocusIntersections(&l1, &l2, centres, count, f + 2 * i);
        }
    }
}

// Takes the candidates from CentresOfReduced and keeps those that agree with the picks. Where the
// objects' position is special, it builds one circle from the pick or the geometry instead, and in
// several of these cases overwrites m_radius, so the caller must read the radius again afterwards.
void CCircle::LocatedCentresTouchingTwo(CShape* first, CShape* second, const CDPoint& firstPick,
                                        const CDPoint& secondPick, CDPoint* centres, int* count)
{
    *count = 0;
    Reduced ra, rb;
    Reduce(first, m_layer, ra);
    Reduce(second, m_layer, rb);
    if (ra.kind == Reduced::None || rb.kind == Reduced::None)
        return;
    // The picks are attached before sorting; afterwards a.locator may be the second pick.
    ra.locator = firstPick;
    rb.locator = secondPick;
    const bool swapped = ComesBefore(rb, ra);
    Reduced& a = swapped ? rb : ra;
    Reduced& b = swapped ? ra : rb;
    CDPoint all[kMaxTouchingCentres];
    int n = 0;
    CentresOfReduced(&a, &b, all, &n, nullptr);
    auto keep = [&](const CDPoint& c) {
        if (*count < kMaxTouchingCentres)
            centres[(*count)++] = c;
    };
    if (a.kind == Reduced::Point && b.kind == Reduced::Point) {
        if (n == -1) {
            // With both points in one place, any centre at the radius from it would fit, so the
            // pick on the first object selects the direction. If PointTowards fails, the count
            // stays 0.
            CDPoint c;
            if (a.point.PointTowards(a.locator, m_radius, c))
                keep(c);
            return;
        }
        for (int i = 0; i < n; ++i)
            keep(all[i]);
    } else if (a.kind == Reduced::Point && b.kind == Reduced::Line) {
        // The two centres on one parallel mirror each other in the perpendicular through the
        // point. For the point (0, 1), the line y = 0 and radius 1 they are (1, 1) and (-1, 1); a
        // line pick at (3, 0) keeps (1, 1).
        CFreeLine q;
        b.line.MakePerpendicularThrough(a.point, q);
        q.Recalc();
        for (int i = 0; i < n; ++i)
            if (!q.SeparatesPoints(all[i], b.locator, nullptr))
                keep(all[i]);
    } else if (a.kind == Reduced::Point && b.kind == Reduced::Circle) {
        if (n == -1) {
            // A point at the circle's centre: the circle through it and the circle's radius point.
            const CDPoint& rp = b.circle.RadiusPoint();
            CDPoint mid;
            mid.SetMidpoint(b.circle.Centre(), rp);
            // The radius follows from the geometry here, not from the circle's former value:
            // centre (0, 0) and radius point (10, 0) give centre (5, 0) and radius 5.
            m_radius = b.circle.Centre().Distance(rp) / 2.0;
            keep(mid);
            return;
        }
        // The line through the point and the circle's centre is the axis of symmetry of the
        // candidates, so the side of the circle pick chooses one from each mirrored pair.
        CFreeLine m;
        m.SetTwoPoints(a.point, b.circle.Centre());
        m.Recalc();
        for (int i = 0; i < n; ++i)
            if (!m.SeparatesPoints(all[i], b.locator, nullptr))
                keep(all[i]);
    } else if (a.kind == Reduced::Line && b.kind == Reduced::Line) {
        if (Parallel(a.line, b.line)) {
            // Between two parallels only the circle halfway fits.
            const CDPoint n1 = a.line.FootOfPoint(a.locator), n2 = b.line.FootOfPoint(a.locator);
            CDPoint mid;
            mid.SetMidpoint(n1, n2);
            m_radius = n1.Distance(n2) / 2.0;
            keep(mid);
            return;
        }
        CFreeLine p, q;
        // Each line is shifted towards the pick on the other line, which singles out one sector.
        // With y = 0 picked at (4, 0), x = 0 picked at (0, 3) and radius 1, the parallels y = 1
        // and x = 1 meet at (1, 1). The candidates in all are not needed here.
        p.SetParallelOnSide(a.line, m_radius, b.locator);
        q.SetParallelOnSide(b.line, m_radius, a.locator);
        p.Recalc();
        q.Recalc();
        int pairFlags[2] = {};
        AddLocusIntersections(&p, &q, centres, count, pairFlags);
    } else if (a.kind == Reduced::Line && b.kind == Reduced::Circle) {
        CDPointTypeListD hits(4);
        CIntersectParams params;
        int touch = 0;
        // The type of the last hit is saved before the list is emptied; it tells whether the line
        // merely touches the circle. Without a hit touch stays 0 and the full test below applies.
        if (b.circle.IntersectFreeLine(&a.line, &hits, &params) > 0)
            touch = hits.GetTailType();
        hits.DeleteAll();
        // The perpendicular to the line through the circle's centre mirrors the candidates onto
        // each other, and the circle pick chooses the half.
        CFreeLine q;
        a.line.MakePerpendicularThrough(b.circle.Centre(), q);
        q.Recalc();
        for (int i = 0; i < n; ++i) {
            if (q.SeparatesPoints(all[i], b.locator, nullptr))
                continue;
            // Unless the line is tangent, a centre must also lie on the circle pick's side of the
            // line and on the line pick's side of the circle. For y = 0, a circle of radius 5
            // about the origin, picks (2, 0) and (3, 4) and radius 1, the centre near (3.87, 1)
            // stays, while the one near (5.92, 1) is outside the circle and drops out.
            if (touch == kCircleHitTouchOutside || touch == kCircleHitTouchInside ||
                (!a.line.SeparatesPoints(all[i], b.locator, nullptr) &&
                 !b.circle.SeparatesPoints(all[i], a.locator, nullptr)))
                keep(all[i]);
        }
    } else if (a.kind == Reduced::Circle && b.kind == Reduced::Circle) {
        if (n == -1) {
            CDPoint n1, n2;
            double far1 = 1e300, far2 = 1e300;
            // Both nearest points are sought from the first object's pick, so for concentric
            // circles they lie in the same direction. Radii 4 and 10 with a pick to the right give
            // points at 4 and 10, a centre at 7 and radius 3.
            a.circle.NearestPointForLocate(a.locator, &n1, &far1, nullptr);
            b.circle.NearestPointForLocate(a.locator, &n2, &far2, nullptr);
            CDPoint mid;
            mid.SetMidpoint(n1, n2);
            m_radius = n1.Distance(n2) / 2.0;
            keep(mid);
            return;
        }
        // The line of centres divides each circle in two; a candidate stays if its touch points
        // lie in the picked halves.
        CFreeLine m;
        m.SetTwoPoints(a.circle.Centre(), b.circle.Centre());
        m.Recalc();
        for (int i = 0; i < n; ++i) {
            CCircle t;
            t.SetCentreAndRadius(all[i], m_radius);
            CDPointTypeListD hits(4);
            CIntersectParams params;
            const int met1 = t.IntersectCircle(&a.circle, &hits, &params);
            // A candidate equal to the first circle has no single touch point to compare with the
            // pick, so it is accepted without the side tests. It touches the second circle
            // already, since its centre came from a locus of that circle.
            const bool coincide = params.m_result == kCircleResultCoincident;
            if (met1 <= 0 && !coincide) {
                hits.DeleteAll();
                continue;
            }
            CDPoint t1;
            if (!coincide) {
                hits.GetTailPoint(t1);
                if (m.SeparatesPoints(t1, a.locator, nullptr)) {
                    hits.DeleteAll();
                    continue;
                }
            }
            // Emptied before the list is used again, so that the tail read below belongs to the
            // second circle and not to the first.
            hits.DeleteAll();
            const int met2 = t.IntersectCircle(&b.circle, &hits, &params);
            if (met2 <= 0 && !coincide) {
                hits.DeleteAll();
                continue;
            }
            CDPoint t2;
            bool accept = coincide;
            if (!accept) {
                hits.GetTailPoint(t2);
                accept = !m.SeparatesPoints(t2, b.locator, nullptr);
            }
            hits.DeleteAll();
            if (accept)
                keep(all[i]);
        }
    }
}

// Circles and arcs of this circle's radius touching two shapes: the candidate centres whose
// circle really touches both become results (the tangential tools and the fillet).
#include <algorithm>
#include <cfloat>
#include <vector>
#include <new>

#include "foundation/dpointtypelist.h"
#include "foundation/intersectparams.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/freeline.h"
#include "shapes/lines/line.h"

namespace {

// A hit of another kind adds no touch point, so a centre whose circle has just such hits with a
// shape gives no result.
bool IsTouch(int kind)
{
    return kind == kCircleHitTouchOutside || kind == kCircleHitTouchInside || kind == kCircleHitOnPoint;
}

// The touch points of the work circle with a shape, last found first.
std::vector<CDPoint> Touches(CCircle& work, CShape* shape)
{
    CDPointTypeListD hits(100);
    CIntersectParams params;
    work.IntersectWithShape(shape, &hits, &params);
    std::vector<CDPoint> out;
    for (POSITION pos = hits.GetHeadPosition(); pos;) {
        const CDPointType* n = hits.GetNextNode(pos);
        if (n && IsTouch(n->type))
            out.emplace_back(n->x, n->y);
    }
    // The list is walked from head to tail, so the reversal brings the tail hit to the front. This
    // order decides which touch pair wins in the nearest-centre search, where the first pair of a
    // centre is kept.
    std::reverse(out.begin(), out.end());
    hits.DeleteAll();
    return out;
}

} // namespace

// Makes one result as a new object, or returns null when memory runs out, which the caller skips.
// For an arc, a is a yes/no choice for SelectMinorArc; for a circle it goes unchanged to the
// constructor and touch2 plays no part.
CShape* CCircle::TangentialResult(const CDPoint& centre, const CDPoint& touch1, const CDPoint& touch2, BOOL makeArcs,
                                  int a, const CShapePen& pen, const CShapeBrush& brush, int arcKind) const
{
    if (makeArcs) {
        auto* arc = new (std::nothrow) CArc(centre, touch1, touch2, kCircleAnticlockwise, &pen, &brush, arcKind, m_layer);
        if (arc)
            arc->SelectMinorArc(a != 0);
        return arc;
    }
    return new (std::nothrow) CCircle(centre, touch1, a, &pen, &brush, m_layer);
}

// Uses this circle for its radius and layer alone, so the radius must be set before the call. It
// adds to *count and writes *error just on failure, so callers clear both first. The results array
// needs room for the touch pairs: without a pick, a centre touching the first shape once and the
// second twice adds two results.
void CCircle::TangentialFromCentres(const CDPoint* centres, int n, CShape* first, CShape* second, const CDPoint* pick,
                                    BOOL makeArcs, int a, const CShapePen& pen, const CShapeBrush& brush, int arcKind,
                                    CShape** results, int* count, int* error) const
{
    if (n == 0) {
        *error = IDS_NOT_POSSIBLE;
        return;
    }
    CCircle work(m_layer);
    double best = DBL_MAX;
    CDPoint bestCentre, bestT1, bestT2;
    bool found = false;
    for (int i = 0; i < n; ++i) {
        work.SetCentreAndRadius(centres[i], m_radius);
        for (const CDPoint& t1 : Touches(work, first))
            for (const CDPoint& t2 : Touches(work, second)) {
                // With a pick nothing is built inside the loop; the best pair is remembered and
                // one result is made afterwards. A centre gets here only with a touch on both
                // shapes, so a nearer centre that misses one of them cannot win.
                if (pick) {
                    const double d = pick->Distance(centres[i]);
                    // The strict comparison keeps the earlier centre on equal distances, and the
                    // first touch pair of a centre, since its later pairs have the same d.
                    if (d < best) {
                        best = d;
                        bestCentre = centres[i];
                        bestT1 = t1;
                        bestT2 = t2;
                        found = true;
                    }
                    continue;
                }
                if (CShape* made = TangentialResult(centres[i], t1, t2, makeArcs, a, pen, brush, arcKind))
                    results[(*count)++] = made;
            }
    }
    if (pick && found)
        if (CShape* made = TangentialResult(bestCentre, bestT1, bestT2, makeArcs, a, pen, brush, arcKind))
            results[(*count)++] = made;
    if (*count == 0)
        *error = IDS_MISSES_LOCATED;
}

void CCircle::TangentialConstruction(CShape* first, CShape* second, BOOL makeArcs, int a, const CShapePen& pen,
                                     const CShapeBrush& brush, int arcKind, CShape** results, int* count, int* error)
{
    *count = 0;
    *error = 0;
    CDPoint centres[kMaxTouchingCentres];
    int n = 0;
    CentresTouchingTwo(first, second, centres, &n, nullptr);
    // A negative n means there is no finite set of centres. It is passed on as 0 because the
    // callee tells "no centres" by n == 0.
    TangentialFromCentres(centres, n < 0 ? 0 : n, first, second, nullptr, makeArcs, a, pen, brush, arcKind, results,
                          count, error);
    // This has to follow the call above, which has just set IDS_NOT_POSSIBLE for the zero count;
    // the negative case gets its own message instead.
    if (n < 0)
        *error = IDS_MISSES_LOCATED;
}

// Works as TangentialConstruction does, but hands over the pick, so at most one result comes back:
// the one whose centre lies nearest to it.
void CCircle::TangentialConstructionNearest(CShape* first, CShape* second, const CDPoint& pick, BOOL makeArcs, int a,
                                            const CShapePen& pen, const CShapeBrush& brush, int arcKind,
                                            CShape** results, int* count, int* error)
{
    *count = 0;
    *error = 0;
    CDPoint centres[kMaxTouchingCentres];
    int n = 0;
    CentresTouchingTwo(first, second, centres, &n, nullptr);
    TangentialFromCentres(centres, n < 0 ? 0 : n, first, second, &pick, makeArcs, a, pen, brush, arcKind, results,
                          count, error);
    if (n < 0)
        *error = IDS_MISSES_LOCATED;
}

void CCircle::TangentialConstructionFromPoints(CShape* first, CShape* second, const CDPoint& pick1,
                                               const CDPoint& pick2, BOOL makeArcs, int a, const CShapePen& pen,
                                               const CShapeBrush& brush, int arcKind, CShape** results, int* count,
                                               int* error)
{
    *count = 0;
    *error = 0;
    CDPoint centres[kMaxTouchingCentres];
    int n = 0;
    // The located form may set the radius for the special pairs: work on a copy of this circle.
    CCircle located(m_layer);
    located.m_radius = m_radius;
    located.LocatedCentresTouchingTwo(first, second, pick1, pick2, centres, &n);
    CCircle sized(m_layer);
    // The radius is read after the centres were found, because the touch test must use the radius
    // those centres belong to. With the old one, the work circles would miss the shapes.
    sized.m_radius = located.m_radius;
    // n needs no clamping here: a negative value skips the loop, leaves the count at 0 and so ends
    // in IDS_MISSES_LOCATED, as in the other two constructions.
    sized.TangentialFromCentres(centres, n, first, second, nullptr, makeArcs, a, pen, brush, arcKind, results, count,
                                error);
}

void CCircle::MakeFilletArcs(CShape* first, CShape* second, const CDPoint& pick1, const CDPoint& pick2, int a,
                             const CShapePen& pen, const CShapeBrush& brush, CShape** results, int* count, int* error)
{
    // A fillet meets the lines where they would run on, not only within the segments.
    CFreeLine l1(m_layer), l2(m_layer);
    // Returns the shape itself unless it is a proper line segment. Take segments (0,0)-(4,0) and
    // (6,2)-(6,8) with radius 1: the circle centred at (5,1) touches at (5,0) and (6,1), both
    // beyond the segments, so these touches exist just on the widened lines.
    auto widen = [](CShape* shape, CFreeLine& line) -> CShape* {
        auto* segment = dynamic_cast<CLine*>(shape);
        if (!segment || segment->IsDegenerate())
            return shape;
        const CFreeLine& s = segment->SupportingLine();
        line.SetCoefficients(s.a, s.b, s.c);
        line.Recalc();
        return &line;
    };
    // l1 and l2 are locals whose addresses are passed on, so they must stay alive until this call
    // returns.
    TangentialConstructionFromPoints(widen(first, l1), widen(second, l2), pick1, pick2, TRUE, a, pen, brush, kArcOpen,
                                     results, count, error);
}

// Where a curve meets other shapes, another curve and itself. The curve never solves its
// polynomials outright: it halves itself (and a partner curve) until the pieces are flat, lets
// the chords meet the partner as straight lines through the intersection table, and then
// polishes each crossing with a few Newton steps so that it lies on the curve and on the
// partner rather than on a chord.
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/dpointtypelist.h"
#include "foundation/geomconst.h"
#include "foundation/lineequation.h"
#include "shapes/core/fillgeometry.h"
#include "shapes/core/freeline.h"
#include "shapes/core/intersecttable.h"
#include "shapes/core/shapekinds.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"
#include "shapes/lines/line.h"

namespace {

// Newton steps polishing a crossing, and how far a polished crossing may move from the chord's
// answer (in multiples of the working tolerance) before the chord's answer is kept instead.
constexpr int kPolishSteps = 24;
constexpr double kPolishReach = 4.0;
// A polished parameter may overshoot an end of the curve by this much and is then clamped to 0 or
// 1. Beyond it the step has left the curve and the polish fails.
constexpr double kPolishParamSlack = 1e-9;

using Hit = CCurveCrossing;

// Only the points are compared, not the parameters or the kind, and the first hit stays. A
// crossing at the joint of two flat pieces is found from both of them and would otherwise be
// listed twice.
void AddUnique(std::vector<Hit>& hits, const Hit& hit)
{
    for (const Hit& h : hits)
        if (h.point.Equals(hit.point))
            return;
    hits.push_back(hit);
}

// Estimates the curve parameter of a point on a flat piece by projecting it on the chord and
// spreading ta..tb evenly along it. With a chord from (0,0) to (10,0), the point (2.5,0) and the
// range 0.5..0.75, along is 0.25 and the result 0.5625. A chord of no length gives the middle of
// the range. This is a first guess for the polish, as a curve need not run evenly along its chord.
double ParamOnChord(const BezierPiece& b, const CDPoint& p, double ta, double tb)
{
    const double dx = b.End().x - b.Start().x, dy = b.End().y - b.Start().y;
    const double len2 = dx * dx + dy * dy;
    const double along = len2 > 0.0 ? std::clamp(((p.x - b.Start().x) * dx + (p.y - b.Start().y) * dy) / len2, 0.0, 1.0) : 0.5;
    return ta + (tb - ta) * along;
}

bool BoxesMeet(const BezierPiece& a, const BezierPiece& b, double margin)
{
    // The boxes are taken round the control points, not the curve itself. A Bezier piece lies
    // within the hull of its control points, so boxes further apart than the margin rule out a
    // meeting, while overlapping boxes prove nothing yet.
    auto box = [](const BezierPiece& p, double* l, double* r, double* lo, double* hi) {
        *l = *r = p.p[0].x;
        *lo = *hi = p.p[0].y;
        for (int i = 1; i <= p.degree; ++i) {
            *l = std::min(*l, p.p[i].x);
            *r = std::max(*r, p.p[i].x);
            *lo = std::min(*lo, p.p[i].y);
            *hi = std::max(*hi, p.p[i].y);
        }
    };
    double al, ar, alo, ahi, bl, br, blo, bhi;
    box(a, &al, &ar, &alo, &ahi);
    box(b, &bl, &br, &blo, &bhi);
    return !(al > br + margin || bl > ar + margin || alo > bhi + margin || blo > ahi + margin);
}

// The parameter on the curve where it crosses the line a x + b y + c = 0, from a first guess.
bool PolishOnLine(const BezierPiece& curve, double a, double b, double c, double* t)
{
    double s = *t;
    for (int i = 0; i < kPolishSteps; ++i) {
        const BezierPoint p = BezierPointAt(curve, s);
        const BezierPoint d = BezierDerivative(curve, s);
        // The line equation need not be normalised: a common factor in a, b and c appears in both
        // f and df and cancels in the step.
        const double f = a * p.x + b * p.y + c;
        const double df = a * d.x + b * d.y;
        // The curve runs parallel to the line here, so Newton has no step to take. The caller's t
        // is left as it was and the chord's answer stands.
        if (df == 0.0 || !std::isfinite(df))
            return false;
        const double step = f / df;
        s -= step;
        if (std::fabs(step) < 1e-15)
            break;
    }
    // Running out of steps is no failure in itself; the last s is judged by its range alone. The
    // negated form also turns away a NaN, for which both comparisons are false.
    if (!(s >= -kPolishParamSlack && s <= 1.0 + kPolishParamSlack))
        return false;
    *t = std::clamp(s, 0.0, 1.0);
    return true;
}

// The parameters where two curves cross, from a first guess.
bool PolishOnCurves(const BezierPiece& a, const BezierPiece& b, double* s, double* t)
{
    double x = *s, y = *t;
    for (int i = 0; i < kPolishSteps; ++i) {
        const BezierPoint pa = BezierPointAt(a, x), pb = BezierPointAt(b, y);
        const BezierPoint da = BezierDerivative(a, x), db = BezierDerivative(b, y);
        const double fx = pa.x - pb.x, fy = pa.y - pb.y;
        // J = [da, -db]; solve J (dx, dy) = -f.
        const double det = da.x * -db.y - -db.x * da.y;
        // Parallel tangents, as where the curves touch, or a standstill in either curve leave the
        // two equations dependent, and s and t stay unchanged.
        if (det == 0.0 || !std::isfinite(det))
            return false;
        // Cramer's rule for the two parameter steps. With da = (1,0), db = (0,1) and f =
        // (0.1,0.2), det is -1, sx is -0.1 and sy is 0.2: the first curve goes back in x and the
        // second forward in y until both points agree.
        const double sx = (-fx * -db.y - -db.x * -fy) / det;
        const double sy = (da.x * -fy - -fx * da.y) / det;
        x += sx;
        y += sy;
        if (std::fabs(sx) < 1e-15 && std::fabs(sy) < 1e-15)
            break;
    }
    if (!(x >= -kPolishParamSlack && x <= 1.0 + kPolishParamSlack && y >= -kPolishParamSlack && y <= 1.0 + kPolishParamSlack))
        return false;
    *s = std::clamp(x, 0.0, 1.0);
    *t = std::clamp(y, 0.0, 1.0);
    return true;
}

// The parameter on the curve where it crosses the circle about c of radius r, from a first guess.
bool PolishOnCircle(const BezierPiece& curve, const BezierPoint& c, double r, double* t)
{
    double s = *t;
    for (int i = 0; i < kPolishSteps; ++i) {
        const BezierPoint p = BezierPointAt(curve, s);
        const BezierPoint d = BezierDerivative(curve, s);
        const double dx = p.x - c.x, dy = p.y - c.y;
        const double len = std::hypot(dx, dy);
        // At the centre itself the distance has no derivative, and the division by len below would
        // fail.
        if (!(len > 0.0))
            return false;
        // The function brought to zero is the distance from the centre less the radius; its
        // derivative is the part of the curve's tangent that points away from the centre.
        const double f = len - r;
        const double df = (dx * d.x + dy * d.y) / len;
        if (df == 0.0 || !std::isfinite(df))
            return false;
        const double step = f / df;
        s -= step;
        if (std::fabs(step) < 1e-15)
            break;
    }
    if (!(s >= -kPolishParamSlack && s <= 1.0 + kPolishParamSlack))
        return false;
    *t = std::clamp(s, 0.0, 1.0);
    return true;
}

// The partner's line equation when it is straight (a line or an infinite line).
bool StraightPartner(CShape* other, double* a, double* b, double* c)
{
    if (const CLineEquation* eq = AsLineEquation(other)) {
        *a = eq->a;
        *b = eq->b;
        *c = eq->c;
        return true;
    }
    if (auto* line = dynamic_cast<CLine*>(other)) {
        // The equation of the endless line through both ends: from (0,0) to (4,2) it is a = 2, b =
        // -4, c = 0, and (2,1) gives 4 - 4 = 0. It knows nothing of where the segment stops, so
        // ShapeCrossings checks a polished point against the partner itself.
        const CDPoint& s = line->Start();
        const CDPoint& e = line->End();
        if (s.Equals(e))
            return false;
        *a = e.y - s.y;
        *b = s.x - e.x;
        *c = -(*a * s.x + *b * s.y);
        return true;
    }
    return false;
}

void AppendHits(const std::vector<Hit>& hits, CDPointTypeListD* points)
{
    // Without a list the callers still return the number of hits.
    if (!points)
        return;
    for (const Hit& h : hits)
        if (!points->AddPoint(h.point, h.kind))
            points->AddPoint(CDPoint(), 0);
}

} // namespace

int CCurve::IntersectShape(CShape* other, CDPointTypeListD* points, CIntersectParams* params)
{
    if (!other || !params)
        return 0;
    // A curve shrunk to a point has no pieces to halve, so the single point takes its place in the
    // intersection table. ShapeCrossings itself answers 0 for such a curve, so this has to come
    // first.
    if (m_degenerate) {
        CSinglePoint single;
        ToSinglePoint(&single);
        return IntersectShapes(&single, other, points, params);
    }
    std::vector<Hit> hits;
    ShapeCrossings(other, &hits, params);
    AppendHits(hits, points);
    return static_cast<int>(hits.size());
}

double CCurve::HatchLineCost() const { return kCurveHatchLineCost; }

int CCurve::ShapeCrossings(CShape* other, std::vector<CCurveCrossing>* found, CIntersectParams* params)
{
    if (!other || !params || !found || m_degenerate)
        return 0;
    // Hits go straight into the caller's vector. Past the early returns, entries already there
    // take part in the duplicate test and in the returned count, so pass an empty vector when the
    // count should cover this call alone.
    std::vector<Hit>& hits = *found;
    if (ExtentsDisjoint(other, params) || IsPairFilteredOut(other, params)) {
        params->m_result = 0;
        return 0;
    }
    // The tolerance is scaled to the curve's size in a copy, so that the caller's settings stay as
    // they were for its next pair.
    CIntersectParams local = *params;
    local.ScaleToRect(m_storedExtent, FALSE);
    const double tol = local.m_tolerance;
    CShapePen plain;
    CLine chord(&plain, nullptr, m_layer);
    double la = 0.0, lb = 0.0, lc = 0.0;
    const bool straight = StraightPartner(other, &la, &lb, &lc);
    CDPoint centre;
    double radius = 0.0;
    // Straight is tried before round, and at most one of them holds. For a partner that is
    // neither, no Newton polish is run and the chord's crossing is only moved to the partner's
    // nearest point.
    const bool round = !straight && other->GetRadius(&radius) && radius > kGeomTolerance && other->GetCentre(&centre);
    // Polishing works on the whole curve and not on the flat piece, so t is a parameter of the
    // full curve and a step may pass the joint between two pieces.
    const BezierPiece whole = Piece();
    const CDRect& otherBox = other->StoredExtent();
    // Called for each flat piece with its range ta..tb on the whole curve: the chord stands in for
    // the piece, meets the partner through the table, and every crossing is then refined and
    // stored.
    auto onFlat = [&](const BezierPiece& b, double ta, double tb) {
        chord.SetPoints(ToCDPoint(b.Start()), ToCDPoint(b.End()));
        chord.Recalc();
        // This list holds the crossings of one chord and hides the function's parameter of the
        // same name; results reach the caller through hits.
        CDPointTypeListD found;
        CIntersectParams chordParams = local;
        if (IntersectShapes(&chord, other, &found, &chordParams) <= 0)
            return false;
        for (POSITION pos = found.GetHeadPosition(); pos;) {
            const CDPointType* node = found.GetNextNode(pos);
            Hit hit;
            hit.point = CDPoint(node->x, node->y);
            hit.kind = node->type;
            hit.t = ParamOnChord(b, hit.point, ta, tb);
            // The polish works on a copy, so hit.t keeps the estimate from the chord if the polish
            // fails or its answer is turned down.
            double t = hit.t;
            if ((straight && PolishOnLine(whole, la, lb, lc, &t))
                || (round && PolishOnCircle(whole, ToBezierPoint(centre), radius, &t))) {
                const CDPoint polished = ToCDPoint(BezierPointAt(whole, t));
                // Kept only where it stays by the chord's answer and on the partner itself (an
                // arc's circle runs on past the arc).
                CIntersectParams onParams = local;
                if (polished.Distance(hit.point) <= kPolishReach * tol
                    && other->DistanceTo(polished, &onParams, 0) < kGeomTolerance) {
                    hit.point = polished;
                    hit.t = t;
                }
            }
            // The crossing lies on the partner: its nearest point there.
            CDPoint onPartner;
            // The search for the nearest point starts from the same reach as the polish, plus the
            // geometric tolerance. Only the point is moved; hit.t remains the parameter found
            // before.
            double best = kPolishReach * tol + kGeomTolerance;
            CIntersectParams nearParams = local;
            if (!dynamic_cast<CSinglePoint*>(other)
                && other->NearestPointForLocate(hit.point, &onPartner, &best, &nearParams))
                hit.point = onPartner;
            AddUnique(hits, hit);
        }
        return false;
    };
    const double margin = tol;
    CBezierWalk walk(&local);
    if (IsBezier()) {
        walk.Walk(whole, 0.0, 1.0, onFlat, [&](const BezierPiece& b) {
            // True while the box round the piece's control points reaches the partner's extent
            // widened by the margin; top is the larger y here. With a partner from x = 10 to 20
            // and a margin of 0.5, a piece that ends at x = 9.4 is ruled out, since 9.4 < 9.5.
            double l = b.p[0].x, r = l, lo = b.p[0].y, hi = lo;
            for (int i = 1; i <= b.degree; ++i) {
                l = std::min(l, b.p[i].x);
                r = std::max(r, b.p[i].x);
                lo = std::min(lo, b.p[i].y);
                hi = std::max(hi, b.p[i].y);
            }
            return !(l > otherBox.right + margin || r < otherBox.left - margin || lo > otherBox.top + margin
                     || hi < otherBox.bottom - margin);
        });
    } else {
        // Without Bezier geometry the curve counts as one straight piece from its first to its
        // last point and goes through the same steps once.
        BezierPiece endToEnd;
        endToEnd.degree = 1;
        endToEnd.p[0] = ToBezierPoint(m_points[0]);
        endToEnd.p[1] = ToBezierPoint(Last());
        onFlat(endToEnd, 0.0, 1.0);
    }
    params->m_result = 0;
    return static_cast<int>(hits.size());
}

namespace {

// The simultaneous halving of two curves (or of one curve against itself, where pieces that
// share a parameter end are neighbours, not crossings).
struct CurvePairWalk {
    // Each curve has a walk of its own, because each is judged for flatness with its own settings
    // and one may be flat while the other still needs halving.
    CBezierWalk* walkA;
    CBezierWalk* walkB;
    // The undivided curves. The pieces only give first guesses; polishing and the final parameters
    // refer to these.
    const BezierPiece* wholeA;
    const BezierPiece* wholeB;
    bool self;
    double tolA, tolB;
    // Two lines set anew for each pair of flat pieces, owned by the caller like everything else
    // this struct points to.
    CLine* chordA;
    CLine* chordB;
    CIntersectParams* params;
    std::vector<Hit>* hits;

    // va..vb is the range of piece a on the first whole curve and ua..ub that of piece b on the
    // second. They must be halved together with the pieces, or the first guesses would belong to
    // another part of the curve.
    void Run(const BezierPiece& a, double va, double vb, const BezierPiece& b, double ua, double ub)
    {
        // The box test stands before both Enter calls, so this return leaves no Enter without its
        // Leave. It also keeps the recursion small, as pairs that lie apart end here.
        if (!BoxesMeet(a, b, std::max(tolA, tolB)))
            return;
        const bool flatA = walkA->Enter(a);
        const bool flatB = walkB->Enter(b);
        if (!flatA || !flatB) {
            // A side that is already flat is not split. If a over 0..1 is still bent and b over
            // 0..0.5 is flat, vm is 0.5 and two pairs follow, 0..0.5 and 0.5..1 of a, each with
            // the whole of b; with both bent there are four.
            BezierPiece a1 = a, a2 = a, b1 = b, b2 = b;
            double vm = va, um = ua;
            if (!flatA) {
                SplitBezierHalf(a, &a1, &a2);
                vm = (va + vb) * 0.5;
            }
            if (!flatB) {
                SplitBezierHalf(b, &b1, &b2);
                um = (ua + ub) * 0.5;
            }
            if (!flatA && !flatB) {
                Run(a1, va, vm, b1, ua, um);
                Run(a1, va, vm, b2, um, ub);
                Run(a2, vm, vb, b1, ua, um);
                Run(a2, vm, vb, b2, um, ub);
            } else if (!flatA) {
                Run(a1, va, vm, b, ua, ub);
                Run(a2, vm, vb, b, ua, ub);
            } else {
                Run(a, va, vb, b1, ua, um);
                Run(a, va, vb, b2, um, ub);
            }
        } else if (!(self && (va == ua || va == ub || vb == ua || vb == ub))) {
            // Exact comparison is enough in the test above, because both ranges come from halving
            // the same 0..1: the pieces 0.25..0.5 and 0.5..0.75 both hold precisely 0.5 and are
            // passed over, as is a piece paired with itself.
            Chords(a, va, vb, b, ua, ub);
        }
        // Reached on every path that entered, whether the pair was split, intersected or passed
        // over, so both walks return to the state they had before this pair.
        walkB->Leave();
        walkA->Leave();
    }

    void Chords(const BezierPiece& a, double va, double vb, const BezierPiece& b, double ua, double ub)
    {
        chordA->SetPoints(ToCDPoint(a.Start()), ToCDPoint(a.End()));
        chordA->Recalc();
        chordB->SetPoints(ToCDPoint(b.Start()), ToCDPoint(b.End()));
        chordB->Recalc();
        CDPointTypeListD found;
        CIntersectParams local = *params;
        if (chordA->IntersectLine(chordB, &found, &local) <= 0)
            return;
        for (POSITION pos = found.GetHeadPosition(); pos;) {
            const CDPointType* node = found.GetNextNode(pos);
            Hit hit;
            hit.point = CDPoint(node->x, node->y);
            hit.kind = node->type;
            hit.t = ParamOnChord(a, hit.point, va, vb);
            hit.u = ParamOnChord(b, hit.point, ua, ub);
            double s = hit.t, t = hit.u;
            // Against itself a curve meets trivially wherever s equals t, and Newton may slide
            // into such a solution. That answer is refused and the crossing of the chords is kept.
            if (PolishOnCurves(*wholeA, *wholeB, &s, &t) && !(self && std::fabs(s - t) < kGeomTolerance)) {
                const CDPoint polished = ToCDPoint(BezierPointAt(*wholeA, s));
                if (polished.Distance(hit.point) <= kPolishReach * std::max(tolA, tolB)) {
                    hit.point = polished;
                    hit.t = s;
                    hit.u = t;
                }
            }
            // In a walk of a curve against itself every pair of ranges turns up in both orders, so
            // a loop can be found twice with t and u exchanged. The point is the same and only the
            // first stays.
            AddUnique(*hits, hit);
        }
    }
};

} // namespace

int CCurve::IntersectWithCurve(CCurve* other, CDPointTypeListD* points, CIntersectParams* params)
{
    if (!other || !params)
        return 0;
    if (other->m_degenerate)
        return IntersectShape(other, points, params);
    if (m_degenerate || !IsBezier() || !other->IsBezier()) {
        // Without Bezier geometry on one side the other answers it as a straight piece.
        if (!other->IsBezier() || m_degenerate)
            return other->IntersectShape(this, points, params);
        // Only this curve lacks Bezier geometry here, so it is the one asked: its ShapeCrossings
        // offers the straight piece between its ends to the other curve.
        return IntersectShape(other, points, params);
    }
    std::vector<Hit> hits;
    CurveCrossings(other, &hits, params);
    AppendHits(hits, points);
    return static_cast<int>(hits.size());
}

int CCurve::CurveCrossings(CCurve* other, std::vector<CCurveCrossing>* found, CIntersectParams* params)
{
    if (!other || !params || !found)
        return 0;
    // ShapeCrossings fills in t on this curve only; u keeps its initial value in these hits.
    if (other->m_degenerate || !other->IsBezier())
        return ShapeCrossings(other, found, params);
    if (m_degenerate || !IsBezier())
        return 0;
    if (ExtentsDisjoint(other, params) || IsPairFilteredOut(other, params)) {
        params->m_result = 0;
        return 0;
    }
    std::vector<Hit>& hits = *found;
    // Curves that coincide would meet at every pair of pieces, so they never enter the pair walk.
    // Their crossings are the curve's own loop, if it has one, and the two ends marked as
    // identical.
    const int same = IsSameAs(other, TRUE);
    if (same == 1 || same == 2) {
        SelfCrossings(&hits, params);
        // With 1 both curves start at the same point, so t and u are both 0 here. With 2 they run
        // in opposite directions, and this curve's start, t = 0, is the partner's end, u = 1.
        hits.push_back({m_points[0], kCurveCrossIdentical, 0.0, same == 1 ? 0.0 : 1.0});
        hits.push_back({Last(), kCurveCrossIdentical, 1.0, same == 1 ? 1.0 : 0.0});
        params->m_result = 0;
        return static_cast<int>(hits.size());
    }
    const CDRect& a = m_storedExtent;
    const CDRect& b = other->StoredExtent();
    if (b.right == a.left || b.left == a.right || b.bottom == a.top || b.top == a.bottom) {
        // Extents that only touch along an edge: the curves can meet only at shared ends.
        const CDPoint& p0 = m_points[0];
        const CDPoint& pn = Last();
        // Every equal pair of ends is entered, without the duplicate test: a closed curve sharing
        // its closing point gives one hit with t = 0 and one with t = 1.
        for (const CDPoint* mine : {&p0, &pn})
            for (const CDPoint* theirs : {static_cast<const CDPoint*>(&other->m_points[0]), &other->Last()})
                if (mine->Equals(*theirs))
                    hits.push_back({*mine, kCurveCrossEnd, mine == &p0 ? 0.0 : 1.0,
                                    theirs == &other->m_points[0] ? 0.0 : 1.0});
        // A shared end settles the matter. Without one the list stays empty and the full walk
        // below still runs.
        if (!hits.empty()) {
            params->m_result = 0;
            return static_cast<int>(hits.size());
        }
    }
    // Each curve gets the tolerance for its own size, so a small curve is halved as finely as it
    // needs beside a large one.
    CIntersectParams pa = *params, pb = *params;
    pa.ScaleToRect(m_storedExtent, FALSE);
    pb.ScaleToRect(other->StoredExtent(), FALSE);
    CBezierWalk walkA(&pa), walkB(&pb);
    const BezierPiece wholeA = Piece(), wholeB = other->Piece();
    CShapePen plain;
    CLine chordA(&plain, nullptr, m_layer), chordB(&plain, nullptr, other->m_layer);
    CurvePairWalk pair{&walkA, &walkB, &wholeA, &wholeB, false, pa.m_tolerance, pb.m_tolerance, &chordA, &chordB,
                       params, &hits};
    pair.Run(wholeA, 0.0, 1.0, wholeB, 0.0, 1.0);
    // In point order, so that both curves give the same list whichever is asked.
    std::sort(hits.begin(), hits.end(), [](const Hit& l, const Hit& r) {
        return l.point.x != r.point.x ? l.point.x < r.point.x : l.point.y < r.point.y;
    });
    params->m_result = 0;
    return static_cast<int>(hits.size());
}

int CCurve::IntersectSelf(CDPointTypeListD* points, CIntersectParams* params)
{
    // Both points and params may be null: SelfCrossings falls back on default settings and
    // AppendHits then adds nothing.
    std::vector<Hit> hits;
    SelfCrossings(&hits, params);
    AppendHits(hits, points);
    return static_cast<int>(hits.size());
}

int CCurve::SelfCrossings(std::vector<CCurveCrossing>* found, CIntersectParams* params)
{
    CIntersectParams defaults;
    CIntersectParams* p = params ? params : &defaults;
    p->m_result = 0;
    // Curves of lower degree cannot cross themselves, so only a cubic goes on.
    if (m_degenerate || !IsBezier() || m_degree != kCurveCubic)
        return 0;
    const CDPoint* q = m_points;
    if (q[0].Equals(q[1]) || q[1].Equals(q[2]) || q[2].Equals(q[3]) || q[3].Equals(q[0]))
        return 0;
    // Without crossing control legs a cubic has no loop.
    CShapePen plain;
    CLine first(q[0], q[1], &plain, nullptr, m_layer), last(q[2], q[3], &plain, nullptr, m_layer);
    CDPointTypeListD legs;
    CIntersectParams legParams = *p;
    int crossings = first.IntersectLine(&last, &legs, &legParams);
    // Legs that share a control point meet there without crossing, so that meeting is taken off
    // the count. If q[0] equals q[2] and the legs meet nowhere else, 1 - 1 leaves 0 and the costly
    // walk is spared.
    if (q[0].Equals(q[2]))
        --crossings;
    if (q[1].Equals(q[3]))
        --crossings;
    if (crossings <= 0)
        return 0;
    CIntersectParams scaled = *p;
    scaled.ScaleToRect(m_storedExtent, FALSE);
    CIntersectParams scaledB = scaled;
    CBezierWalk walkA(&scaled), walkB(&scaledB);
    const BezierPiece whole = Piece();
    CLine chordA(&plain, nullptr, m_layer), chordB(&plain, nullptr, m_layer);
    // Gathered apart from the caller's vector, so that the returned count covers this call alone,
    // and appended at the end.
    std::vector<Hit> hits;
    CurvePairWalk pair{&walkA, &walkB, &whole, &whole, true, scaled.m_tolerance, scaled.m_tolerance, &chordA, &chordB,
                       p, &hits};
    // Both sides start as the same whole curve; halving parts them into different ranges, and only
    // pairs without a common end are tested for a crossing.
    pair.Run(whole, 0.0, 1.0, whole, 0.0, 1.0);
    p->m_result = 0;
    if (found)
        found->insert(found->end(), hits.begin(), hits.end());
    return static_cast<int>(hits.size());
}

int CCurve::IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams* params)
{
    return IntersectShapes(this, other, points, params);
}

int CCurve::Crossings(CShape* other, std::vector<CCurveCrossing>* found, CIntersectParams* params)
{
    // Another curve must take the pair walk to get parameters on both sides. Unlike
    // IntersectWithShape, which goes through the table and fills a list of points, this keeps the
    // parameters with each crossing.
    if (auto* curve = dynamic_cast<CCurve*>(other))
        return CurveCrossings(curve, found, params);
    return ShapeCrossings(other, found, params);
}

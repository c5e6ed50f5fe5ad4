// Directions along the curve, points beside it, smooth handles at its ends, and the merge of two
// curves that meet at a node into one.
#include <cmath>
#include <new>

#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/shapesupport.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"

namespace {

// Turns an angle by π and takes off one full turn when the sum passes 2π, so it expects input from
// 0 to 2π. An exact full turn stays: π gives 2π, not 0, while 3π/2 gives π/2.
double AddHalfTurn(double a)
{
    a += kPi;
    if (a > kTwoPi)
        a -= kTwoPi;
    return a;
}

CDPoint Lerp(const CDPoint& a, const CDPoint& b, double k) { return CDPoint(a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k); }

} // namespace

// Takes the angle of the first derivative, in radians from 0 to 2π, and adds a half turn when
// reverse is set. Where the derivative is zero the parameter walks on, so the angle may belong to
// a point near t rather than to t itself.
double CCurve::TangentAngleAt(double t, BOOL reverse) const
{
    if (m_degenerate)
        return 0.0;
    double u = t;
    // At t = 0 the walk steps up and at t = 1 it steps down, since a step outwards would leave the
    // 0 to 1 range at once.
    double step = t <= 0.5 ? kTangentWalkStep : -kTangentWalkStep;
    double a = 0.0;
    const BezierPiece piece = Piece();
    // Past a cusp, or a handle lying on its end, the nearest usable direction: the walk moves
    // inwards from the nearer end and turns back at the ends.
    for (int evaluations = 1;; ++evaluations) {
        if (IsBezier()) {
            const BezierPoint d = BezierDerivative(piece, u);
            // Even a tiny derivative has a direction, so exact zero alone sends the walk on; atan2
            // of two zeros would give 0 and pass for a real angle.
            if (d.x != 0.0 || d.y != 0.0) {
                a = std::atan2(d.y, d.x);
                // atan2 answers from -π to π: the direction (0, -1) comes out as -π/2 and becomes
                // 3π/2 here.
                if (a < 0.0)
                    a += kTwoPi;
                break;
            }
        }
        // Ends the walk when no direction turns up, as on a curve that is not a Bezier. The angle
        // falls back to 0, which reverse then turns into π.
        if (evaluations >= kTangentWalkLimit) {
            a = 0.0;
            break;
        }
        u += step;
        if (u < 0.0) {
            u = 0.0;
            step = kTangentWalkStep;
        } else if (u > 1.0) {
            u = 1.0;
            step = -kTangentWalkStep;
        }
    }
    return reverse ? AddHalfTurn(a) : a;
}

// A collapsed curve answers kNoAngle here, because the 0 that TangentAngleAt gives for it looks
// the same as a real direction along x.
double CCurve::GetEndAngle() const { return m_degenerate ? kNoAngle : TangentAngleAt(1.0, FALSE); }
double CCurve::GetStartAngle() const { return m_degenerate ? kNoAngle : TangentAngleAt(0.0, FALSE); }

double CCurve::GetEndAngleBack() const
{
    if (m_degenerate)
        return kNoAngle;
    double a = TangentAngleAt(1.0, FALSE) + kPi;
    // Here an exact full turn folds to 0, unlike in AddHalfTurn: an end angle of π gives 0, and
    // 3π/2 gives π/2.
    if (a >= kTwoPi)
        a -= kTwoPi;
    return a;
}

double CCurve::GetStartAngleBack() const
{
    if (m_degenerate)
        return kNoAngle;
    double a = TangentAngleAt(0.0, FALSE) + kPi;
    if (a >= kTwoPi)
        a -= kTwoPi;
    return a;
}

// Reads the angle off the line that GetEndChord fills in, not off the derivative as GetEndAngle
// does, so the two can differ on a bent curve. A null ctx is replaced by default parameters.
double CCurve::GetEndAngleAt(CIntersectParams* ctx) const
{
    if (m_degenerate)
        return kNoAngle;
    CIntersectParams local;
    CLine chord(m_layer);
    GetEndChord(&chord, ctx ? ctx : &local);
    chord.Recalc();
    return chord.GetEndAngle();
}

double CCurve::GetEndAngleBackAt(CIntersectParams* ctx) const
{
    if (m_degenerate)
        return kNoAngle;
    CIntersectParams local;
    CLine chord(m_layer);
    GetEndChord(&chord, ctx ? ctx : &local);
    chord.Recalc();
    return chord.GetEndAngleBack();
}

double CCurve::GetStartAngleAt(CIntersectParams* ctx) const
{
    if (m_degenerate)
        return kNoAngle;
    CIntersectParams local;
    CLine chord(m_layer);
    GetStartChord(&chord, ctx ? ctx : &local);
    chord.Recalc();
    return chord.GetStartAngle();
}

// Steps d from q at right angles to the tangent at t: side 1 turns by -π/2, any other value by
// +π/2. With tangent angle 0, q (5, 5) and d = 2, side 1 gives (5, 3) and side 0 gives (5, 7). q
// is not checked against t.
void CCurve::OffsetPointAt(double d, int side, const CDPoint& q, double t, CDPoint* out) const
{
    if (!out)
        return;
    const double a = TangentAngleAt(t, FALSE) + (side == 1 ? -kHalfPi : kHalfPi);
    *out = CDPoint(q.x + d * std::cos(a), q.y + d * std::sin(a));
}

// Moves the end to newEnd and aims the first handle so that the line from previous runs straight
// on through the start. Handles are a third of the new chord long: previous (-2, 0), start (0, 0)
// and newEnd (0, 6) give handles (2, 0) and (0, 4).
BOOL CCurve::SetStartTangentFrom(const CDPoint& newEnd, const CDPoint& previous)
{
    if (m_degree != kCurveCubic)
        return FALSE;
    const CDPoint p0 = m_points[0];
    m_points[3] = newEnd;
    // With both ends together there is no chord to measure thirds on, so the handles collapse onto
    // the end too.
    if (newEnd.Equals(p0)) {
        m_points[1] = newEnd;
        m_points[2] = newEnd;
    } else if (previous.NotEquals(p0)) {
        const double w = p0.Distance(previous);
        const double l = p0.Distance(newEnd);
        m_points[1] = CDPoint(p0.x + (p0.x - previous.x) / w * l / 3.0, p0.y + (p0.y - previous.y) / w * l / 3.0);
        m_points[2] = CDPoint((2.0 * newEnd.x + p0.x) / 3.0, (2.0 * newEnd.y + p0.y) / 3.0);
    } else {
        // previous on the start gives no direction and would make w zero; handles at the thirds of
        // the chord make a straight cubic instead.
        m_points[1] = CDPoint((2.0 * p0.x + newEnd.x) / 3.0, (2.0 * p0.y + newEnd.y) / 3.0);
        m_points[2] = CDPoint((2.0 * newEnd.x + p0.x) / 3.0, (2.0 * newEnd.y + p0.y) / 3.0);
    }
    Recalc();
    return TRUE;
}

// Places the last handle on the far side of the end from next, a third of the chord away: start
// (0, 0), end (6, 0) and next (6, 3) give (6, -2). It does not call Recalc itself, unlike
// SetStartTangentFrom.
BOOL CCurve::SetEndTangentFrom(const CDPoint& next, int code)
{
    if (m_degree != kCurveCubic || code != kCurveJoinCubicStart)
        return FALSE;
    const CDPoint p3 = m_points[3];
    if (next.NotEquals(p3)) {
        const double w = p3.Distance(next);
        const double l = m_points[0].Distance(p3);
        m_points[2] = CDPoint(p3.x + (p3.x - next.x) / w * l / 3.0, p3.y + (p3.y - next.y) / w * l / 3.0);
    } else {
        m_points[2] = CDPoint((2.0 * p3.x + m_points[0].x) / 3.0, (2.0 * p3.y + m_points[0].y) / 3.0);
    }
    return TRUE;
}

// ---- merging --------------------------------------------------------------------------------------

BOOL CCurve::MergeCubic(const CCurve& next, CIntersectParams* params, CShape** out) const
{
    // Cleared before the checks, so a FALSE return leaves null behind. TRUE with null is possible
    // as well: the merge worked but its result closed on itself.
    if (out)
        *out = nullptr;
    const CDPoint& p0 = m_points[0];
    const CDPoint& p1 = m_points[1];
    const CDPoint& p2 = m_points[2];
    const CDPoint& p3 = m_points[3];
    const CDPoint& q0 = next.m_points[0];
    const CDPoint& q1 = next.m_points[1];
    const CDPoint& q2 = next.m_points[2];
    const CDPoint& q3 = next.m_points[3];
    if (m_degree != kCurveCubic || next.m_degree != kCurveCubic || p3.NotEquals(q0))
        return FALSE;
    // Without parameters the default tolerance applies; ExtendTo calls in this way.
    CIntersectParams defaults;
    const double tol = (params ? params : &defaults)->m_tolerance37;
    CShapePen plain;
    CLine line(p0, q3, &plain, nullptr, m_layer);
    CCurve* result = nullptr;
    auto straight = [&]() {
        auto* c = new (std::nothrow) CCurve(m_kind, m_degree, &m_pen, &m_brush, m_layer);
        if (c)
            c->SetStraight(p0, q3);
        return c;
    };
    // A Bezier curve stays inside the hull of its control points, so when these five lie close to
    // the chord both curves do, and one straight curve can replace them. The negated comparison
    // also counts a NaN distance as far.
    bool near = true;
    for (const CDPoint* p : {&p3, &p2, &p1, &q1, &q2})
        if (!(line.DistanceTo(*p, nullptr, FALSE) < tol)) {
            near = false;
            break;
        }
    if (near) {
        result = straight();
    } else {
        const double a = p2.Distance(p3);
        const double b = p3.Distance(q1);
        // Splitting a cubic at r leaves the node between its two neighbouring handles, at
        // distances in the ratio r to 1 - r. Distances 1 and 3 therefore give r = 0.25.
        const double r = a + b > 0.0 ? a / (a + b) : 0.0;
        // A handle lying on the node gives r = 0 or 1, and the divisions below would fail. The
        // merge then goes ahead only if one piece is small enough to be absorbed by the other.
        if (a + b == 0.0 || a == 0.0 || r == 0.0 || r == 1.0) {
            auto tiny = [tol](const CDRect& e) { return e.Width() < tol && e.Height() < tol; };
            const bool thisTiny = tiny(m_storedExtent);
            const bool nextTiny = tiny(next.m_storedExtent);
            if (!thisTiny && !nextTiny)
                return FALSE;
            if (thisTiny && nextTiny) {
                result = straight();
            } else if (nextTiny) {
                // The longer piece keeps its shape and just has its end moved over the tiny one.
                result = static_cast<CCurve*>(Duplicate());
                if (result)
                    result->SetEndPointRecalc(q3);
            } else {
                result = static_cast<CCurve*>(next.Duplicate());
                if (result)
                    result->SetStartPointRecalc(p0);
            }
        } else {
            result = new (std::nothrow) CCurve(m_kind, m_degree, &m_pen, &m_brush, m_layer);
            if (result) {
                result->m_points[0] = p0;
                // Undoes the split: the first handle had been shortened to r of its length, the
                // last to 1 - r. With r = 0.25, a handle 1 long grows to 4. Whether the two pieces
                // really came from one curve is not tested here, as it is in JoinCubic.
                result->m_points[1] = CDPoint(p0.x + (p1.x - p0.x) / r, p0.y + (p1.y - p0.y) / r);
                result->m_points[2] = CDPoint(q3.x + (q2.x - q3.x) / (1.0 - r), q3.y + (q2.y - q3.y) / (1.0 - r));
                result->m_points[3] = q3;
                result->Recalc();
            }
        }
    }
    if (!result)
        return FALSE;
    // A result whose ends meet is dropped, yet the merge still counts as done.
    if (result->m_points[0].Equals(result->Last())) {
        delete result;
        return TRUE;
    }
    if (out)
        *out = result;
    else
        delete result;
    return TRUE;
}

namespace {

// The two estimates of the merged control point of two quadratics meeting at a node, FALSE
// when the node sits on a control point (no finite estimate there).
bool QuadraticEstimates(const CDPoint& p0, const CDPoint& p1, const CDPoint& p2, const CDPoint& q1, const CDPoint& q2,
                        CDPoint* c1, CDPoint* c2)
{
    const double d = p1.Distance(q1);
    if (!(d > 0.0))
        return false;
    // The node's share of the way between the two control points, which equals the split
    // parameter: 1 out of 4 gives 0.25, and the first estimate then lies four times as far from p0
    // as p1 does.
    const double r = p1.Distance(p2) / d;
    // r = 0 and r = 1 would each make one of the two reciprocals below infinite.
    if (!(r > 0.0) || r == 1.0 || !std::isfinite(r))
        return false;
    *c1 = Lerp(p0, p1, 1.0 / r);
    *c2 = Lerp(q2, q1, 1.0 / (1.0 - r));
    return std::isfinite(c1->x) && std::isfinite(c1->y) && std::isfinite(c2->x) && std::isfinite(c2->y);
}

} // namespace

// Takes the midpoint of the two estimates however far apart they are; JoinQuadratic is the strict
// counterpart that compares them first. The parameters are not used.
BOOL CCurve::MergeQuadratic(const CCurve& next, CIntersectParams*, CShape** out) const
{
    if (out)
        *out = nullptr;
    if (m_degree != kCurveQuadratic || next.m_degree != kCurveQuadratic || m_points[2].NotEquals(next.m_points[0]))
        return FALSE;
    CDPoint c1, c2;
    if (!QuadraticEstimates(m_points[0], m_points[1], m_points[2], next.m_points[1], next.m_points[2], &c1, &c2))
        return FALSE;
    auto* result = new (std::nothrow) CCurve(m_kind, m_degree, &m_pen, &m_brush, m_layer);
    if (!result)
        return FALSE;
    result->m_points[0] = m_points[0];
    result->m_points[1] = CDPoint((c1.x + c2.x) * 0.5, (c1.y + c2.y) * 0.5);
    result->m_points[2] = next.m_points[2];
    // With no one to receive the curve, or with its ends together, success is reported without
    // keeping it.
    if (m_points[0].Equals(next.m_points[2]) || !out) {
        delete result;
        return TRUE;
    }
    result->Recalc();
    *out = result;
    return TRUE;
}

// Joins only what fits one parabola within tolerance, and otherwise returns null. The caller owns
// the new curve.
CCurve* CCurve::JoinQuadratic(const CCurve& next, CIntersectParams* params) const
{
    if (m_degree != kCurveQuadratic || next.m_degree != kCurveQuadratic || m_points[2].NotEquals(next.m_points[0]))
        return nullptr;
    CIntersectParams defaults;
    const CIntersectParams& p = params ? *params : defaults;
    CShapePen plain;
    CLine handles(m_points[1], next.m_points[1], &plain, nullptr, m_layer);
    // In a split quadratic the node lies on the line between the two control points, so a node
    // away from it means a corner or a different curve.
    if (!(handles.DistanceTo(m_points[2], nullptr, FALSE) < p.m_tolerance37))
        return nullptr;
    CDPoint c1, c2;
    if (!QuadraticEstimates(m_points[0], m_points[1], m_points[2], next.m_points[1], next.m_points[2], &c1, &c2))
        return nullptr;
    // Both halves must point to the same original control point before their mean stands for it.
    if (!(c1.Distance(c2) < p.m_tolerance38))
        return nullptr;
    auto* result = new (std::nothrow) CCurve(m_kind, m_degree, &m_pen, &m_brush, m_layer);
    if (!result)
        return nullptr;
    result->m_points[0] = m_points[0];
    result->m_points[1] = CDPoint((c1.x + c2.x) * 0.5, (c1.y + c2.y) * 0.5);
    result->m_points[2] = next.m_points[2];
    result->Recalc();
    return result;
}

// ---- joins --------------------------------------------------------------------------------------

int CCurve::ExtendTo(CShape* other, const CDPoint& point, int order, CShape** merged)
{
    if (merged)
        *merged = nullptr;
    CDPoint start;
    // The other shape has to begin where this curve ends; it is not turned round to fit.
    if (!other || !other->GetStartPoint(&start) || start.NotEquals(Last()))
        return FALSE;
    if (auto* curve = dynamic_cast<CCurve*>(other)) {
        if (curve->m_degree != m_degree)
            return FALSE;
        CShape* out = nullptr;
        const BOOL done = m_degree == kCurveCubic ? MergeCubic(*curve, nullptr, &out) : MergeQuadratic(*curve, nullptr, &out);
        if (merged)
            *merged = out;
        else
            delete out;
        // done may be TRUE while *merged is null, when the merged curve closed on itself.
        return done;
    }
    if (auto* line = dynamic_cast<CLine*>(other)) {
        // A line merges as the straight curve of this degree between its ends.
        CCurve straight(m_kind, m_degree, &m_pen, &m_brush, m_layer);
        // The temporary has this curve's degree, so the nested call takes the curve branch above
        // and goes no deeper.
        straight.SetStraight(line->Start(), line->End());
        return ExtendTo(&straight, point, order, merged);
    }
    if (IsShapeKind(other, "CArc")) {
        // The arc that goes on from the curve takes in the curve's ends.
        HandOverJoin(JoinWithArc(other, First(), Last()), merged);
        return TRUE;
    }
    // The composite shape does the work with the roles exchanged, which is why order is negated.
    if (other->IsKindOf(RUNTIME_CLASS(CPolyCurve)) || IsShapeKind(other, "CPath"))
        return other->ExtendTo(this, point, !order, merged);
    return FALSE;
}

// Tries three ways in turn: one straight curve when all is near the chord, the exact reversal of a
// split, then absorbing a tiny piece. Null means none fitted; a returned shape belongs to the
// caller.
CShape* CCurve::JoinCubic(const CCurve& next, CIntersectParams* params) const
{
    if (m_degree != kCurveCubic || next.m_degree != kCurveCubic || Last().NotEquals(next.First()))
        return nullptr;
    CIntersectParams defaults;
    const CIntersectParams& p = params ? *params : defaults;
    const double tol = p.m_tolerance37;
    const double match = p.m_tolerance38;
    const CDPoint& p0 = m_points[0];
    const CDPoint& p1 = m_points[1];
    const CDPoint& p2 = m_points[2];
    const CDPoint& p3 = m_points[3];
    const CDPoint& q1 = next.m_points[1];
    const CDPoint& q2 = next.m_points[2];
    const CDPoint& q3 = next.m_points[3];
    CShapePen plain;
    auto straight = [&]() -> CShape* {
        auto* c = new (std::nothrow) CCurve(m_kind, m_degree, &m_pen, &m_brush, m_layer);
        if (c)
            c->SetStraight(p0, q3);
        return c;
    };
    CLine chord(p0, q3, &plain, nullptr, m_layer);
    bool near = true;
    for (const CDPoint* q : {&p3, &p2, &p1, &q1, &q2})
        if (!(chord.DistanceTo(*q, nullptr, FALSE) < tol)) {
            near = false;
            break;
        }
    if (near)
        return straight();
    CLine handles(p2, q1, &plain, nullptr, m_layer);
    // The node must lie between the two handles, not merely on their line, or the curve would turn
    // back there and could not be one split cubic.
    if (handles.DistanceTo(p3, nullptr, FALSE) < tol && handles.IsPointWithinSpan(p3)) {
        const double c = p2.Distance(p3), v = p2.Distance(q1);
        const double s = v != 0.0 ? c / v : 0.0;
        if (v != 0.0 && c != 0.0 && s != 0.0 && s != 1.0) {
            const CDPoint a1 = Lerp(p0, p1, 1.0 / s);
            const CDPoint a2 = Lerp(q3, q2, 1.0 / (1.0 - s));
            // Each half also yields the middle point of the split construction. With s = 0.5, p1
            // (1, 1) and p2 (2, 1.5) give (3, 2), and q2 (5, 1) and q1 (4, 1.5) give (3, 2) as
            // well.
            const CDPoint m1 = Lerp(p1, p2, 1.0 / s);
            const CDPoint m2 = Lerp(q2, q1, 1.0 / (1.0 - s));
            CLine outer(a1, a2, &plain, nullptr, m_layer);
            // The pieces count as one cubic when both middle points agree and lie on the line
            // between the rebuilt handles.
            if (m1.Distance(m2) < match && outer.DistanceTo(m1, nullptr, FALSE) < tol) {
                auto* joined = new (std::nothrow) CCurve(m_kind, m_degree, &m_pen, &m_brush, m_layer);
                if (!joined)
                    return nullptr;
                const CDPoint points[4] = {p0, a1, a2, q3};
                joined->SetPoints(points);
                joined->Recalc();
                return joined;
            }
        }
    }
    auto tiny = [tol](const CDRect& e) { return e.Width() < tol && e.Height() < tol; };
    const bool thisTiny = tiny(m_storedExtent), nextTiny = tiny(next.m_storedExtent);
    if (thisTiny && nextTiny)
        return straight();
    // The tiny curve is dropped and its neighbour, copied, reaches over to the outer end, so
    // neither original changes.
    if (thisTiny) {
        auto* copy = static_cast<CShape*>(next.Duplicate());
        if (copy)
            copy->SetStartPointRecalc(p0);
        return copy;
    }
    if (nextTiny) {
        auto* copy = static_cast<CShape*>(Duplicate());
        if (copy)
            copy->SetEndPointRecalc(q3);
        return copy;
    }
    return nullptr;
}

int CCurve::MakeJoinCurve(CShape* other, CControlsParams* request, CShape** joined)
{
    if (joined)
        *joined = nullptr;
    if (!other)
        return FALSE;
    if (other->IsKindOf(RUNTIME_CLASS(CPolyCurve)))
        return other->MakeJoinCurve(this, request, joined);
    auto* next = dynamic_cast<CCurve*>(other);
    if (!next || next->m_degree != m_degree)
        return FALSE;
    // A local copy, so that scaling the tolerances to the two extents leaves the request as it
    // was.
    CIntersectParams params;
    if (request)
        params = request->m_intersect;
    params.ScaleToRects(m_storedExtent, &next->m_storedExtent);
    CShape* out = m_degree == kCurveCubic ? JoinCubic(*next, &params) : JoinQuadratic(*next, &params);
    if (joined)
        *joined = out;
    else
        delete out;
    return out != nullptr;
}

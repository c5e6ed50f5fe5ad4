/*
 * Derives the coefficients of a line from points, angles or other lines and answers geometric
 * questions from them. A setter writes a, b and c and then runs Recalculate, which may negate all
 * three and renews n. Distances depend on that n, so code that writes the fields directly must
 * call Recalculate afterwards, and a and b must not both be zero. HatchRange also sets its own
 * line, reusing the point setters to turn rectangle corners into values of c.
 */
#include "foundation/lineequation.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "foundation/dpointtype.h"
#include "foundation/geomconst.h"
#include "foundation/intersect.h"
#include "foundation/intersectparams.h"
#include "foundation/kvoblist.h"

namespace {

// Spacing of the two points that GetTwoPoints gives along one axis.
constexpr double kTwoPointSpan = 100.0;
// Angle window around pi/2 in which a line counts as vertical.
constexpr double kVerticalLow = 1.57079532675;
constexpr double kVerticalHigh = 1.57079732675;

bool Finite(const CDPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

} // namespace

void CLineEquation::Recalculate()
{
    // Negating all three keeps the line but flips the sign of Evaluate, so this rule makes the
    // positive side independent of the order of the points given.
    if (b < 0.0 || (b == 0.0 && a < 0.0)) {
        a = -a;
        b = -b;
        c = -c;
    }
    n = std::sqrt(a * a + b * b);
}

BOOL CLineEquation::SetTwoPoints(const CDPoint& p1, const CDPoint& p2)
{
    BOOL result = TRUE;
    if (p1.Distance(p2) < kGeomTolerance) {
        a = 0.0;
        b = 1.0;
        result = FALSE;
    } else {
        // (a, b) is perpendicular to p2 - p1: (0, 0) and (2, 1) give 1, -2, 0, which Recalculate
        // turns into -1, 2, 0.
        a = p2.y - p1.y;
        b = p1.x - p2.x;
    }
    c = -(p1.x * a + p1.y * b);
    Recalculate();
    return result;
}

void CLineEquation::SetPointAngle(const CDPoint& point, double t)
{
    if (t <= kQuarterPi || t >= kThreeQuarterPi) {
        b = 1.0;
        a = -std::tan(t);
    } else if (t > kVerticalLow && t < kVerticalHigh) {
        // An exact 0 for b lets the b == 0 tests in Recalculate and IsSameLine recognise a
        // vertical line.
        a = 1.0;
        b = 0.0;
    } else {
        // Between 45 and 135 degrees the cotangent stays within 1 where the tangent would grow
        // without bound.
        a = 1.0;
        b = -1.0 / std::tan(t);
    }
    c = -(a * point.x + b * point.y);
    Recalculate();
}

void CLineEquation::SetThroughPoint(const CDPoint& point)
{
    c = -(a * point.x + b * point.y);
    Recalculate();
}

void CLineEquation::SetC(double newC)
{
    c = newC;
    Recalculate();
}

void CLineEquation::SetCoefficients(double la, double lb, double lc)
{
    a = la;
    b = lb;
    c = lc;
    Recalculate();
}

void CLineEquation::MakePerpendicularThrough(const CDPoint& point, CLineEquation& out) const
{
    out.SetCoefficients(b, -a, -(b * point.x - a * point.y));
}

BOOL CLineEquation::SetPerpendicularBisector(const CDPoint& p1, const CDPoint& p2)
{
    if (p1.Equals(p2))
        return FALSE;
    CDPoint mid;
    mid.SetMidpoint(p1, p2);
    const double na = p1.x - p2.x;
    const double nb = p1.y - p2.y;
    SetCoefficients(na, nb, -(mid.x * na + mid.y * nb));
    return TRUE;
}

void CLineEquation::MakeParallels(double d, CLineEquation& out1, CLineEquation& out2) const
{
    // Evaluate yields n times the distance, so c moves by n * d. With d > 0, out1 lies on the
    // positive side. out1 must not be this line, whose c is read again for out2.
    out1.SetCoefficients(a, b, c - n * d);
    out2.SetCoefficients(a, b, c + n * d);
}

BOOL CLineEquation::SetParallelOnSide(const CLineEquation& line, double d, const CDPoint& point)
{
    double s = line.Evaluate(point);
    BOOL result = TRUE;
    if (s == 0.0) {
        s = 1.0;
        result = FALSE;
    }
    // For 3x + 4y = 0, n is 5; d = 2 on the positive side gives c = -10. The arguments are
    // computed before anything is stored, so line may be this object.
    SetCoefficients(line.a, line.b, s > 0.0 ? line.c - line.n * d : line.c + line.n * d);
    return result;
}

double CLineEquation::GetAngle() const
{
    double t = std::atan2(-a, b);
    if (t < 0.0)
        t += kPi;
    // A tiny negative angle plus pi can round to pi itself, which is the same direction as 0.
    if (t < 0.0 || t >= kPi)
        t = 0.0;
    return t;
}

void CLineEquation::GetTwoPoints(CDPoint& p1, CDPoint& p2) const
{
    // Dividing by the larger coefficient avoids a zero divisor and keeps the points from running
    // far off on steep lines.
    if (std::fabs(b) >= std::fabs(a)) {
        p1 = CDPoint(0.0, -c / b);
        p2 = CDPoint(kTwoPointSpan, -(kTwoPointSpan * a + c) / b);
    } else {
        p1 = CDPoint(-c / a, 0.0);
        p2 = CDPoint(-(kTwoPointSpan * b + c) / a, kTwoPointSpan);
    }
}

CDPoint CLineEquation::FootOfPoint(const CDPoint& point) const
{
    // One n turns the value into a distance, the other scales (a, b) to unit length.
    const double f = Evaluate(point) / (n * n);
    return {point.x - f * a, point.y - f * b};
}

int CLineEquation::SideOfPointSign(double x, double y) const
{
    const double v = Evaluate(x, y);
    if (v >= kGeomTolerance)
        return 1;
    if (v <= -kGeomTolerance)
        return -1;
    return 0;
}

BOOL CLineEquation::IsSameLine(const CLineEquation& o) const
{
    // Coefficients are compared as ratios because the same line may be stored at different scales.
    if (a == 0.0 || o.a == 0.0) {
        if (b == 0.0 || o.b == 0.0)
            return FALSE;
        return std::fabs(a / b - o.a / o.b) < kGeomTolerance && std::fabs(c / b - o.c / o.b) < kGeomTolerance;
    }
    return std::fabs(b / a - o.b / o.a) < kGeomTolerance && std::fabs(c / a - o.c / o.a) < kGeomTolerance;
}

BOOL CLineEquation::WindowExcludesPair(const CLineEquation&, const CIntersectParams*) const { return FALSE; }

int CLineEquation::IntersectFreeLine(const CLineEquation& o, CKVObList* list, CIntersectParams* params) const
{
    if (params)
        params->m_result = kIntersectNone;
    if (WindowExcludesPair(o, params))
        return 0;
    const double det = a * o.b - b * o.a;
    if (std::fabs(det) < kGeomTolerance) {
        // The sign rule lets c / n be compared directly, since both normals then point the same
        // way.
        if (params)
            params->m_result = std::fabs(c / n - o.c / o.n) < kGeomTolerance ? kIntersectSameLine : kIntersectParallel;
        return 0;
    }
    const double x = (b * o.c - o.b * c) / det;
    const double y = (o.a * c - a * o.c) / det;
    if (!std::isfinite(x) || !std::isfinite(y)) {
        if (params)
            params->m_result = kIntersectOutOfRange;
        return 0;
    }
    // Without a list the crossing is not reported: the return is 0 and the result code stays
    // kIntersectNone.
    if (!list)
        return 0;
    std::unique_ptr<CDPointType> node(new (std::nothrow) CDPointType(x, y, kHitCrossing));
    if (!node || !list->AddTailSafe(node.get()))
        return 0;
    // The pointer gives up the node only after the list has accepted it; on a failed append it
    // still deletes it.
    node.release();
    return 1;
}

BOOL CLineEquation::HatchRange(const CDRect& rect, const CDPoint& reference, double angleDegrees, double spacing,
                               double& first, double& last, double& step, BOOL across)
{
    // No spacing, no hatch lines: a zero or broken spacing would divide by zero below.
    if (!std::isfinite(spacing) || spacing <= 0.0 || !Finite(reference) || !std::isfinite(angleDegrees))
        return FALSE;
    const double degrees = across ? angleDegrees + 90.0 : angleDegrees;
    SetPointAngle(reference, degrees * kPi / 180.0);
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c))
        return FALSE;
    const double c0 = c;
    // Neighbouring hatch lines differ in c by n * spacing, not by spacing, as a and b are not unit
    // length.
    step = n * spacing;
    if (!(step > 0.0) || !std::isfinite(step))
        return FALSE;

    const CDPoint corners[4] = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.left, rect.bottom},
                                {rect.right, rect.bottom}};
    double cs[4];
    for (int i = 0; i < 4; ++i) {
        if (!Finite(corners[i]))
            return FALSE;
        // a and b already obey the sign rule, so the corner values share one scale. The line's own
        // c ends at the last corner's value.
        SetThroughPoint(corners[i]);
        cs[i] = c;
    }
    const double lo = std::min({cs[0], cs[1], cs[2], cs[3]});
    const double hi = std::max({cs[0], cs[1], cs[2], cs[3]});
    double f = lo;
    double g = hi;
    // When the bottom-left corner has the smallest c, the range runs from high to low. step stays
    // positive, so first > last marks the descending case.
    if (cs[2] < cs[0] && cs[2] < cs[1] && cs[2] <= cs[3]) {
        f = hi;
        g = lo;
    }
    auto snap = [&](double target) {
        // Rounds towards c0, keeping the offsets in phase with the reference point; the steps
        // added below then reach past the corners. With c0 = 0 and step = 10, a range of -25 to 37
        // snaps to -20 and 30, then widens to -30 and 40.
        const double k = std::floor(std::fabs(target - c0) / step);
        return target > c0 ? c0 + k * step : c0 - k * step;
    };
    first = snap(f);
    last = snap(g);
    if (f > g) {
        if (f > first)
            first += step;
        if (g < last)
            last -= step;
    } else {
        if (f < first)
            first -= step;
        if (g > last)
            last += step;
    }
    return TRUE;
}

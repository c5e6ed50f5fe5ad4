// The curve's measures, nearest points, identity, end tests, dash phase and reversal.
#include <cfloat>
#include <cmath>

#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "shapes/core/freeline.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"
#include "shapes/lines/dashwalk.h"

// Answers geometric questions about a curve: length, nearest point, identity, walking by distance,
// curvature at the ends, and reversal. Most measures run over chords of the curve, after scaling
// an intersect record to the stored extent, so that extent must match the points. Several methods
// scale a copy of the caller's record; the nearest-point searches use the caller's own, because
// they report through its m_result whether the foot lies on the outline or at an end.
BOOL CCurve::IsClosed() const { return !m_degenerate && m_points[0].Equals(Last()); }

// Returns 1 for the same direction, 2 for the same curve run backwards and 0 otherwise, so a
// caller that needs the direction must not treat the result as plain true or false.
BOOL CCurve::IsSameAs(const CShape* shape, int allowReversed) const
{
    if (shape == this)
        return 1;
    const auto* other = dynamic_cast<const CCurve*>(shape);
    if (!other || m_storedExtent.NotEquals(other->StoredExtent()) || m_kind != other->m_kind
        || m_degree != other->m_degree)
        return 0;
    // Inner handles get a tolerance of their own on each axis, while the end points are compared
    // with Equals.
    auto close = [](const CDPoint& a, const CDPoint& b) {
        return std::fabs(a.x - b.x) <= kCurveSameHandleTolerance && std::fabs(a.y - b.y) <= kCurveSameHandleTolerance;
    };
    const int n = LastIndex();
    bool same = m_points[0].Equals(other->m_points[0]) && m_points[n].Equals(other->m_points[n]);
    for (int i = 1; i < n && same; ++i)
        same = close(m_points[i], other->m_points[i]);
    if (same)
        return 1;
    if (!allowReversed || m_kind != kCurveBezier)
        return 0;
    bool reversed = m_points[0].Equals(other->m_points[n]) && m_points[n].Equals(other->m_points[0]);
    // Backwards, handle i pairs with handle n - i: in a cubic, 1 with the other's 2 and 2 with its
    // 1.
    for (int i = 1; i < n && reversed; ++i)
        reversed = close(m_points[i], other->m_points[n - i]);
    return reversed ? 2 : 0;
}

// Matches every control point, the inner handles included, not only the ends. The node drag
// depends on this to find a picked handle.
BOOL CCurve::IsAtPoint(const CDPoint& point, CIntersectParams* ctx)
{
    if (ctx && IsFilteredOut(ctx))
        return FALSE;
    for (int i = 0; i <= LastIndex(); ++i)
        if (m_points[i].Equals(point))
            return TRUE;
    return FALSE;
}

BOOL CCurve::IsEndAtPoint(const CDPoint& point, CIntersectParams* ctx)
{
    if (ctx && IsFilteredOut(ctx))
        return FALSE;
    return m_points[0].Equals(point) || Last().Equals(point);
}

BOOL CCurve::IsStartAtPoint(const CDPoint& point, CIntersectParams* ctx)
{
    if (ctx && IsFilteredOut(ctx))
        return FALSE;
    return Last().Equals(point);
}

BOOL CCurve::IsNearerThan(const CDPoint& point, double limit, CIntersectParams* ctx)
{
    CIntersectParams params;
    if (ctx)
        params = *ctx;
    params.ScaleToRect(m_storedExtent, FALSE);
    // The search starts from limit and can only report something closer, so a point exactly at the
    // limit does not count as nearer.
    double best = limit;
    DistanceOnChords(point, &best, &params, FALSE);
    return best < limit;
}

double CCurve::GetLength() const
{
    if (m_degenerate)
        return 0.0;
    CIntersectParams params;
    params.ScaleToRect(m_storedExtent, FALSE);
    double sum = 0.0;
    AddChordLengths(&sum, &params);
    return sum;
}

BOOL CCurve::GetMidPoint(CDPoint* point) const
{
    if (point)
        *point = PointAt(0.5);
    return TRUE;
}

// Walks along the curve and, past its end, goes round again if it is closed or straight on along
// the end tangent if it is open. The outputs are optional.
BOOL CCurve::PointAtDistance(double distance, CDPoint* point, double* angle, CIntersectParams* ctx)
{
    CIntersectParams params;
    if (ctx)
        params = *ctx;
    params.ScaleToRect(m_storedExtent, FALSE);
    // Infinity and NaN are refused before the walk, since the remainder and the extension further
    // down have no meaning for them.
    if (!std::isfinite(distance))
        return FALSE;
    CDPoint at;
    double dir = 0.0;
    if (WalkToDistance(distance, &at, &dir, &params)) {
        if (point)
            *point = at;
        if (angle)
            *angle = dir;
        return TRUE;
    }
    const double length = GetLength();
    const double rest = distance - length;
    // A walk that failed without running past the end, as with a negative distance, has no point
    // to give.
    if (!(rest > 0.0))
        return FALSE;
    if (IsClosed()) {
        // Round and round a closed curve in one step, never one walk per turn.
        if (!(length > kGeomTolerance))
            return FALSE;
        // With length 10 and distance 27, rest is 17 and into is 7, the same spot as after two
        // full turns. The length test above keeps fmod from dividing by almost nothing.
        const double into = std::fmod(rest, length);
        return WalkToDistance(into, point ? point : &at, angle ? angle : &dir, &params);
    }
    const double a = GetEndAngleAt(&params);
    if (angle)
        *angle = a;
    // With length 10 and distance 13 on an open curve, the point lies 3 beyond the end in the
    // direction of the end tangent.
    if (point)
        *point = CDPoint(Last().x + rest * std::cos(a), Last().y + rest * std::sin(a));
    return TRUE;
}

double CCurve::DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge)
{
    CIntersectParams params;
    if (ctx)
        params = *ctx;
    params.ScaleToRect(m_storedExtent, FALSE);
    double best = DBL_MAX;
    DistanceOnChords(point, &best, &params, toPenEdge);
    return best;
}

// A stricter form of NearestPointForLocate: a foot reported as lying at an end is refused. On
// entry best is the distance to beat.
BOOL CCurve::NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params)
{
    if (IsFilteredOut(params))
        return FALSE;
    if (m_degenerate) {
        CSinglePoint single;
        ToSinglePoint(&single);
        return single.NearestPoint(point, nearest, best, params);
    }
    CIntersectParams local;
    CIntersectParams* p = params ? params : &local;
    CDPoint found;
    double d = best ? *best : DBL_MAX;
    // The search works on the copy d, so a refused foot leaves the caller's best and nearest
    // untouched, although m_result has been set.
    if (!NearestPointForLocate(point, &found, &d, p) || p->m_result != kCurveOnOutline)
        return FALSE;
    if (nearest)
        *nearest = found;
    if (best)
        *best = d;
    return TRUE;
}

// Accepts feet at the ends too and tells them apart through m_result. On entry best limits the
// search, and on success it receives the new distance.
BOOL CCurve::NearestPointForLocate(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params)
{
    if (IsFilteredOut(params))
        return FALSE;
    if (m_degenerate) {
        CSinglePoint single;
        ToSinglePoint(&single);
        return single.NearestPoint(point, nearest, best, params);
    }
    CIntersectParams local;
    CIntersectParams* p = params ? params : &local;
    double limit = best ? *best : DBL_MAX;
    // A cheap rejection: a point further than the limit outside the extent cannot be within the
    // limit of the curve.
    if (!m_storedExtent.ContainsTol(point, limit))
        return FALSE;
    const int result = p->m_result;
    p->ScaleToRect(m_storedExtent, FALSE);
    // Puts the caller's m_result back, so scaling the record does not alter it.
    p->m_result = result;
    CDPoint found;
    double t = 0.0;
    if (!NearestOnChordsWithParameter(point, &found, &limit, &t, p))
        return FALSE;
    int code = kCurveOnOutline;
    auto snapEnd = [&](const CDPoint& end, double tEnd) {
        if (found.Distance(end) >= kGeomTolerance)
            return false;
        found = end;
        code = kCurveAtEnd;
        // A point on the normal through the end is a foot on the outline, not the end.
        if (point.NotEquals(end)) {
            // With the end at (0,0) and the tangent along x, a query at (0,4) is a quarter turn
            // off and counts as on the outline, while (-3,4) is about 2.21 radians off and stays
            // an end. The three-quarter turn covers the other side of the curve.
            const double off = AngleDifference(TangentAngleAt(tEnd, FALSE), end.AngleTo(point), 0);
            if (std::fabs(off - kHalfPi) < kGeomTolerance || std::fabs(off - kThreeHalfPi) < kGeomTolerance)
                code = kCurveOnOutline;
        }
        return true;
    };
    // The last point is tried only if the start did not match, so on a closed curve the shared
    // point is treated as the start.
    if (!snapEnd(m_points[0], 0.0))
        snapEnd(Last(), 1.0);
    if (nearest)
        *nearest = found;
    if (best)
        *best = limit;
    p->m_result = code;
    return TRUE;
}

// Makes a line through the foot along the curve's normal there. Unlike NearestPointForLocate, a
// foot at an end is reported as an end even when the query point lies on the normal.
BOOL CCurve::MakeLineToNearest(const CDPoint& point, CFreeLine* line, CDPoint* foot, CIntersectParams* ctx)
{
    if (m_degenerate)
        return FALSE;
    CIntersectParams local;
    CIntersectParams* p = ctx ? ctx : &local;
    p->m_result = 0;
    p->ScaleToRect(m_storedExtent, FALSE);
    double best = DBL_MAX;
    double t = 0.0;
    CDPoint at;
    if (!NearestOnChordsWithParameter(point, &at, &best, &t, p))
        return FALSE;
    p->m_result = kCurveOnOutline;
    if (at.Distance(m_points[0]) < kGeomTolerance) {
        at = m_points[0];
        // The parameter is snapped along with the point, so the tangent below is taken exactly at
        // the end.
        t = 0.0;
        p->m_result = kCurveAtEnd;
    } else if (at.Distance(Last()) < kGeomTolerance) {
        at = Last();
        t = 1.0;
        p->m_result = kCurveAtEnd;
    }
    if (foot)
        *foot = at;
    // A quarter turn from the tangent gives the normal, wrapped back below a full turn: 300
    // degrees becomes 390 and then 30.
    double a = TangentAngleAt(t, FALSE) + kHalfPi;
    if (a >= kTwoPi)
        a -= kTwoPi;
    if (line) {
        line->SetPointAngle(at, a);
        line->Recalc();
    }
    return TRUE;
}

int CCurve::TouchesBox(const CDRect& box, CIntersectParams* filter)
{
    if (IsFilteredOut(filter))
        return 0;
    CIntersectParams params;
    if (filter)
        params = *filter;
    params.ScaleToRect(m_storedExtent, FALSE);
    return TouchesBoxOnChords(box, &params) ? 1 : 0;
}

BOOL CCurve::GetSignedCurvature(double* curvature) const
{
    if (curvature)
        *curvature = SignedCurvatureAt(Last(), 1.0, FALSE);
    return TRUE;
}

namespace {

// For a positive d, a bend with negative curvature passes only if its radius is larger than d.
// With d = 5 the bound is -0.2, so k = -0.1 (radius 10) passes and k = -0.5 (radius 2) does not.
bool OffsetValid(double k, double d) { return k >= 0.0 || (k < 0.0 && -1.0 / d < k); }

} // namespace

BOOL CCurve::CanOffsetAtStart(double distance, CIntersectParams*)
{
    return OffsetValid(SignedCurvatureAt(m_points[0], 0.0, FALSE), distance);
}

BOOL CCurve::CanOffsetAtEnd(double distance, CIntersectParams*)
{
    return OffsetValid(SignedCurvatureAt(Last(), 1.0, FALSE), distance);
}

BYTE CCurve::EndPhase() const
{
    if (m_pen.IsNone() || m_pen.IsPlain())
        return 0;
    return DashPhaseAt(m_pen, GetLength());
}

// Hands back the phase itself, so the result can be values other than 0 and 1.
BOOL CCurve::TestEndPoint(int) { return EndPhase(); }

void CCurve::ReverseDirection(int)
{
    // Done while the points and the stored extent still agree, because GetLength uses both.
    if (m_pen.IsPatterned())
        ReversePenPattern(m_pen, GetLength());
    const int n = LastIndex();
    // A cubic swaps 0 with 3 and 1 with 2; a quadratic swaps only its ends and its middle handle
    // stays.
    for (int i = 0; i < (n + 1) / 2; ++i)
        std::swap(m_points[i], m_points[n - i]);
    Recalc();
}

// Returns the parameter of the nearest point, where 0 is the start and 1 the end. The -1 for no
// answer lies outside that range.
double CCurve::ProjectPoint(const CDPoint& point) const
{
    if (m_degenerate)
        return -1.0;
    CIntersectParams params;
    CDRect extent;
    GetStoredExtent(&extent);
    params.ScaleToRect(extent, FALSE);
    double best = DBL_MAX, t = 0.0;
    CDPoint foot;
    if (!NearestOnChordsWithParameter(point, &foot, &best, &t, &params))
        return -1.0;
    return t;
}

BOOL CCurve::CurvatureAt(const CDPoint& point, double param, double reference, int way, double* turn,
                         double* curvature, BOOL checkEnds)
{
    if (m_degenerate)
        return FALSE;
    // A nonzero way excludes the start point and zero excludes the last one, so with checkEnds set
    // only one end is refused per call.
    if (checkEnds && point.Equals(way ? m_points[0] : Last()))
        return FALSE;
    if (turn)
        *turn = AngleDifference(reference, TangentAngleAt(param, way), 0);
    if (curvature)
        *curvature = SignedCurvatureAt(point, param, way);
    return TRUE;
}

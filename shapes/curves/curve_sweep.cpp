// The curve's total turning. The tangent directions at the ends give the turning only up to
// whole turns; the control polygon, which a Bezier curve follows in its turning, says which of
// them the curve makes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "shapes/core/shapesupport.h"
#include "shapes/curves/curve.h"

namespace {

struct Leg {
    CDPoint a, b;
};

double Cross(const CDPoint& u, const CDPoint& v) { return u.x * v.y - u.y * v.x; }

// Where on leg [a, b] (as a fraction) the other leg crosses or touches it, strictly inside.
void CutsOn(const Leg& leg, const Leg& other, std::vector<double>* cuts)
{
    const CDPoint d{leg.b.x - leg.a.x, leg.b.y - leg.a.y};
    const CDPoint e{other.b.x - other.a.x, other.b.y - other.a.y};
    const double len2 = d.x * d.x + d.y * d.y;
    if (!(len2 > 0.0))
        return;
    auto inside = [&](double s) {
        if (s > kGeomTolerance && s < 1.0 - kGeomTolerance)
            cuts->push_back(s);
    };
    const CDPoint w{other.a.x - leg.a.x, other.a.y - leg.a.y};
    const double denom = Cross(d, e);
    const double scale = std::sqrt(len2 * (e.x * e.x + e.y * e.y));
    if (std::fabs(denom) > kGeomTolerance * scale) {
        const double s = Cross(w, e) / denom;
        const double u = Cross(w, d) / denom;
        if (u >= -kGeomTolerance && u <= 1.0 + kGeomTolerance)
            inside(s);
        return;
    }
    // Parallel: only a leg on the same line cuts, at its ends.
    if (std::fabs(Cross(w, d)) > kGeomTolerance * std::sqrt(len2))
        return;
    for (const CDPoint& p : {other.a, other.b})
        inside(((p.x - leg.a.x) * d.x + (p.y - leg.a.y) * d.y) / len2);
}

// The control polygon cut where its legs cross one another, zero-length pieces left out.
std::vector<Leg> SplitLegs(const std::vector<CDPoint>& points)
{
    std::vector<Leg> legs;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        legs.push_back({points[i], points[i + 1]});
    std::vector<Leg> pieces;
    for (std::size_t i = 0; i < legs.size(); ++i) {
        std::vector<double> cuts;
        for (std::size_t j = 0; j < legs.size(); ++j) {
            if (j != i)
                CutsOn(legs[i], legs[j], &cuts);
        }
        std::sort(cuts.begin(), cuts.end());
        CDPoint from = legs[i].a;
        cuts.push_back(1.0);
        for (double s : cuts) {
            const CDPoint to = s >= 1.0 ? legs[i].b
                                        : CDPoint{legs[i].a.x + s * (legs[i].b.x - legs[i].a.x),
                                                  legs[i].a.y + s * (legs[i].b.y - legs[i].a.y)};
            if (to.NotEquals(from))
                pieces.push_back({from, to});
            from = to;
        }
    }
    return pieces;
}

double Direction(const Leg& leg) { return std::atan2(leg.b.y - leg.a.y, leg.b.x - leg.a.x); }

// The turn from one leg onto the next in (-pi, pi]. Straight lines have no curvature to tell the
// side of a reversal by, so one that is not a retrace (left after cutting only by rounding) counts
// as a half turn to the left.
double TurnBetween(const Leg& previous, const Leg& next)
{
    double d = Direction(next) - Direction(previous) + kPi;
    while (d < 0.0)
        d += kTwoPi;
    while (d >= kTwoPi)
        d -= kTwoPi;
    if (d < kGeomTolerance || d > kTwoPi - kGeomTolerance)
        return kPi;
    return d - kPi;
}

bool Retraces(const Leg& previous, const Leg& next) { return next.a.Equals(previous.b) && next.b.Equals(previous.a); }

// The turning of the polyline, with the closing turn when it ends where it starts. A piece that
// runs back along the one before goes, with that one, before measuring (nested retraces too);
// FALSE when nothing is left.
bool PolylineTurning(const std::vector<Leg>& legs, double* out)
{
    std::vector<Leg> kept;
    for (const Leg& leg : legs) {
        if (!kept.empty() && Retraces(kept.back(), leg))
            kept.pop_back();
        else
            kept.push_back(leg);
    }
    if (kept.empty())
        return false;
    double total = 0.0;
    for (std::size_t i = 1; i < kept.size(); ++i)
        total += TurnBetween(kept[i - 1], kept[i]);
    if (kept.size() > 1 && kept.back().b.Equals(kept.front().a))
        total += TurnBetween(kept.back(), kept.front());
    *out = total;
    return true;
}

} // namespace

BOOL CCurve::GetSignedSweep(double* sweep) const
{
    if (!IsBezier() || m_degenerate)
        return FALSE;
    const std::vector<CDPoint> polygon(m_points, m_points + LastIndex() + 1);
    double b = 0.0;
    if (!PolylineTurning(SplitLegs(polygon), &b))
        return FALSE;
    // Whole turns of the polygon beyond one are carried over as they are; a polygon that turns
    // by one whole turn leaves the curve's answer to its end directions.
    double q = 0.0;
    if (std::fabs(std::fabs(b) - kTwoPi) > kCurveFullTurnWindow) {
        if (b > kTwoPi) {
            b -= kTwoPi;
            q = kTwoPi;
        } else if (b < -kTwoPi) {
            b += kTwoPi;
            q = -kTwoPi;
        }
    }
    CIntersectParams params;
    params.ScaleToRect(m_storedExtent, FALSE);
    const double e = AngleDifference(GetStartAngleAt(&params), GetEndAngleAt(&params), 0);
    const double result = std::fabs(e - b) <= std::fabs(e - kTwoPi - b) ? e : e - kTwoPi;
    if (sweep)
        *sweep = result + q;
    return TRUE;
}

/*
 * Does the plane geometry of the contour engine: line and arc elements are made, offset,
 * intersected, cut and joined again. SplitAll finds neighbouring pairs through a Grid, intersects
 * them and cuts both at the same points; Chain then follows matching ends from piece to piece
 * until loops close. Field puts a grid and the column crossings over a set of elements to answer
 * how near a point lies and how often they wind round it. Angles are in radians, a positive sweep
 * runs anticlockwise, and offsets go to the right of travel.
 */
#include "shapes/compound/contour_geom.h"
#include "shapes/compound/contourconst.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace contour {

namespace {

Pt Polar(Pt c, double r, double a) { return {c.x + r * std::cos(a), c.y + r * std::sin(a)}; }

// Brings an angle into one turn from 0, so -pi/2 becomes 3pi/2. A tiny negative angle can round up
// to the full turn itself, which ParamOfAngle then takes for the start.
double NormAngle(double a)
{
    a = std::fmod(a, kTwoPiExact);
    if (a < 0.0)
        a += kTwoPiExact;
    return a;
}

// The parameter of the angle on the arc, or -1 when it lies outside the sweep by more than eps
// (measured along the circle).
double ParamOfAngle(const Elem& e, double theta, double eps)
{
    // delta is the angle travelled from the start in the arc's own direction, whichever way it
    // runs. For a0 = 0 and a sweep of -pi/2, theta = -pi/4 gives delta pi/4 and parameter 0.5.
    const double span = std::fabs(e.sw);
    double delta = NormAngle(e.sw > 0.0 ? theta - e.a0 : e.a0 - theta);
    if (span >= kTwoPiExact - 1e-12)
        return delta / kTwoPiExact;
    if (delta <= span)
        return delta / span;
    // Past the end by a hair: the excess angle times the radius is the length along the circle. At
    // radius 10, an excess of 0.00005 is a length of 0.0005.
    if ((delta - span) * e.r <= eps)
        return 1.0;
    // Just before the start delta is nearly a full turn, so what is missing from it is compared
    // instead.
    if ((kTwoPiExact - delta) * e.r <= eps)
        return 0.0;
    return -1.0;
}

// On a line this is the unclamped projection, so it may lie below 0 or above 1. On an arc it is 0
// to 1, or -1 for off the arc.
double ParamOfPoint(const Elem& e, Pt p, double eps)
{
    if (!e.arc) {
        const Pt d = e.b - e.a;
        const double dd = Dot(d, d);
        return dd > 0.0 ? Dot(p - e.a, d) / dd : 0.0;
    }
    return ParamOfAngle(e, std::atan2(p.y - e.c.y, p.x - e.c.x), eps);
}

// Snaps a parameter that lies within eps (along the element) of an end onto that end.
bool Accept(const Elem& e, double* t, Pt* p, double eps, bool pointFromEnds)
{
    const double len = Length(e);
    // The tolerance as a share of the element: 0.001 on a length of 10 is 0.0001. Snapping asks
    // for a close point as well as a close parameter.
    const double slack = len > 0.0 ? eps / len : 1.0;
    if (*t < -slack || *t > 1.0 + slack)
        return false;
    if (*t <= slack && Near(*p, e.a, eps)) {
        *t = 0.0;
        if (pointFromEnds)
            *p = e.a;
    } else if (*t >= 1.0 - slack && Near(*p, e.b, eps)) {
        *t = 1.0;
        if (pointFromEnds)
            *p = e.b;
    }
    *t = std::clamp(*t, 0.0, 1.0);
    return true;
}

// Records one crossing with its parameter on both elements. The test against -0.5 picks out the -1
// that ParamOfPoint gives off an arc. f is snapped before e, so where an end of each is close, the
// point finishes on the end of e.
void AddHit(const Elem& e, const Elem& f, Pt p, double eps, std::vector<Hit>* hits)
{
    double t = ParamOfPoint(e, p, eps), u = ParamOfPoint(f, p, eps);
    if (t < -0.5 || u < -0.5)
        return;
    // An end of either element wins over the computed point, so that pieces meet exactly.
    if (!Accept(f, &u, &p, eps, true) || !Accept(e, &t, &p, eps, true))
        return;
    hits->push_back({t, u, p});
}

void IntersectLines(const Elem& e, const Elem& f, std::vector<Hit>* hits, double eps)
{
    const Pt d1 = e.b - e.a, d2 = f.b - f.a;
    const double l1 = std::hypot(d1.x, d1.y), l2 = std::hypot(d2.x, d2.y);
    if (l1 == 0.0 || l2 == 0.0)
        return;
    const double den = Cross(d1, d2);
    // The cross product over both lengths is the sine of the angle between the lines, which makes
    // the test independent of their size.
    if (std::fabs(den) > 1e-12 * l1 * l2) {
        const Pt w = f.a - e.a;
        // For e from (0,0) to (4,0) and f from (1,-1) to (1,1), den is 8 and the cross product 2,
        // so t is 0.25 and the point (1,0).
        const double t = Cross(w, d2) / den;
        AddHit(e, f, e.a + d1 * t, eps, hits);
        return;
    }
    // Parallel: only a common stretch matters, cut at the ends of each that lie on the other.
    if (std::fabs(Cross(f.a - e.a, d1)) / l1 > eps)
        return;
    // With e from 0 to 4 and f from 2 to 6 on one line, f.a and e.b lie on both, so the hits are
    // at 2 and 4. A shared end can be recorded twice; SplitAll drops the repeat.
    for (Pt p : {f.a, f.b, e.a, e.b}) {
        const double t = ParamOfPoint(e, p, eps), u = ParamOfPoint(f, p, eps);
        if (t > -eps / l1 && t < 1.0 + eps / l1 && u > -eps / l2 && u < 1.0 + eps / l2)
            AddHit(e, f, p, eps, hits);
    }
}

void IntersectLineArc(const Elem& line, const Elem& arc, std::vector<Hit>* hits, double eps, bool swapped)
{
    const Pt d = line.b - line.a, w = line.a - arc.c;
    const double dd = Dot(d, d);
    if (dd == 0.0)
        return;
    // Half the linear and the constant term of the quadratic for the line's parameter. A line from
    // (-2,0) to (2,0) through the unit circle has dd 16, B -8 and C 3, so disc is 16 and the roots
    // are 0.25 and 0.75, at x = -1 and 1.
    const double B = Dot(d, w), C = Dot(w, w) - arc.r * arc.r;
    double disc = B * B - dd * C;
    if (disc < 0.0) {
        // A negative value means that the line passes outside the circle. A miss of up to about
        // eps is still taken as touching, with the root set to zero so that one point results.
        if (disc < -dd * 2.0 * arc.r * eps)
            return;
        disc = 0.0;
    }
    const double s = std::sqrt(disc);
    const double roots[2] = {(-B - s) / dd, (-B + s) / dd};
    const int count = s == 0.0 ? 1 : 2;
    for (int i = 0; i < count; ++i) {
        const Pt p = line.a + d * roots[i];
        // The hit's first parameter must belong to the element that Intersect was given first,
        // here the arc.
        if (swapped)
            AddHit(arc, line, p, eps, hits);
        else
            AddHit(line, arc, p, eps, hits);
    }
}

void IntersectArcs(const Elem& e, const Elem& f, std::vector<Hit>* hits, double eps)
{
    const Pt dc = f.c - e.c;
    const double D = std::hypot(dc.x, dc.y);
    // Both arcs lie on the same circle, so there is no crossing point to compute. As with lines on
    // one line, the common stretch is bounded by ends that lie on the other arc.
    if (D <= eps && std::fabs(e.r - f.r) <= eps) {
        for (Pt p : {f.a, f.b, e.a, e.b})
            if (ParamOfPoint(e, p, eps) >= 0.0 && ParamOfPoint(f, p, eps) >= 0.0)
                AddHit(e, f, p, eps, hits);
        return;
    }
    if (D == 0.0 || D > e.r + f.r + eps || D < std::fabs(e.r - f.r) - eps)
        return;
    // a is the distance from the centre of e to the chord through both crossings, and h is half
    // that chord. Two circles of radius 5 with centres 6 apart give a = 3 and h = 4.
    const double a = (e.r * e.r - f.r * f.r + D * D) / (2.0 * D);
    const double h2 = e.r * e.r - a * a;
    // Circles that just miss each other within eps make this slightly negative; they are taken to
    // touch at one point.
    const double h = h2 > 0.0 ? std::sqrt(h2) : 0.0;
    const Pt u = dc * (1.0 / D);
    const Pt m = e.c + u * a;
    const Pt n{-u.y, u.x};
    AddHit(e, f, m + n * h, eps, hits);
    // Crossings closer together than eps count as a single touch.
    if (h * 2.0 > eps)
        AddHit(e, f, m - n * h, eps, hits);
}

} // namespace

Elem MakeLine(const Pt& a, const Pt& b)
{
    Elem e;
    e.a = a;
    e.b = b;
    return e;
}

// The ends are computed from the angles. A caller that has exact end points sets them afterwards,
// as MakeArcTo does.
Elem MakeArc(const Pt& c, double r, double a0, double sw)
{
    Elem e;
    e.arc = true;
    e.c = c;
    e.r = r;
    e.a0 = a0;
    e.sw = sw;
    e.a = Polar(c, r, a0);
    e.b = Polar(c, r, a0 + sw);
    return e;
}

// The radius comes from a, and b supplies only the angle, yet both points are stored as given.
// About the origin, (1,0) to (0,1) sweeps pi/2 anticlockwise but -3pi/2 clockwise.
Elem MakeArcTo(const Pt& c, const Pt& a, const Pt& b, bool ccw)
{
    const double r = Dist(a, c);
    const double a0 = std::atan2(a.y - c.y, a.x - c.x);
    const double a1 = std::atan2(b.y - c.y, b.x - c.x);
    double sw = NormAngle(ccw ? a1 - a0 : a0 - a1);
    // Equal angles are taken as once all round, not as an empty arc.
    if (sw == 0.0)
        sw = kTwoPiExact;
    Elem e = MakeArc(c, r, a0, ccw ? sw : -sw);
    e.a = a;
    e.b = b;
    return e;
}

Pt PointAt(const Elem& e, double t)
{
    // The stored ends are returned as they are, since computing them anew could miss a neighbour's
    // end by a rounding error.
    if (t <= 0.0)
        return e.a;
    if (t >= 1.0)
        return e.b;
    if (!e.arc)
        return e.a + (e.b - e.a) * t;
    return Polar(e.c, e.r, e.a0 + t * e.sw);
}

Pt DirAt(const Elem& e, double t)
{
    if (!e.arc) {
        const Pt d = e.b - e.a;
        const double l = std::hypot(d.x, d.y);
        // A line without length has no direction; a fixed unit vector keeps the turn computations
        // defined.
        return l > 0.0 ? d * (1.0 / l) : Pt{1.0, 0.0};
    }
    const double a = e.a0 + t * e.sw;
    return e.sw > 0.0 ? Pt{-std::sin(a), std::cos(a)} : Pt{std::sin(a), -std::cos(a)};
}

// The direction at the angle of p as seen from the centre, whether or not the sweep reaches that
// angle. On a line it is the same everywhere.
Pt DirNear(const Elem& e, const Pt& p)
{
    if (!e.arc)
        return DirAt(e, 0.0);
    const double a = std::atan2(p.y - e.c.y, p.x - e.c.x);
    return e.sw > 0.0 ? Pt{-std::sin(a), std::cos(a)} : Pt{std::sin(a), -std::cos(a)};
}

double Length(const Elem& e) { return e.arc ? e.r * std::fabs(e.sw) : Dist(e.a, e.b); }

// Goes by the sweep, because an arc's ends coincide for a full turn and for none at all.
bool IsWhole(const Elem& e) { return e.arc && std::fabs(e.sw) >= kTwoPiExact - 1e-12; }

Box BoxOf(const Elem& e)
{
    Box b{std::min(e.a.x, e.b.x), std::min(e.a.y, e.b.y), std::max(e.a.x, e.b.x), std::max(e.a.y, e.b.y)};
    if (!e.arc)
        return b;
    // The circle's extreme points that the sweep passes.
    for (int k = 0; k < 4; ++k) {
        const double theta = k * kPiExact / 2.0;
        // An arc of the unit circle from -45 to 45 degrees has both ends at x = 0.707 but passes
        // angle 0, so its box must reach x = 1.
        if (IsWhole(e) || ParamOfAngle(e, theta, 0.0) >= 0.0) {
            const Pt p = Polar(e.c, e.r, theta);
            b.x0 = std::min(b.x0, p.x);
            b.y0 = std::min(b.y0, p.y);
            b.x1 = std::max(b.x1, p.x);
            b.y1 = std::max(b.y1, p.y);
        }
    }
    return b;
}

// t1 may exceed 1 on a whole circle, for a piece running on past the circle's start: from 0.75 to
// 1.25 is half a turn. End points passed in replace the computed ones, so that neighbouring pieces
// share them to the last digit.
Elem Piece(const Elem& e, double t0, double t1, const Pt* p0, const Pt* p1)
{
    Elem out = e;
    if (e.arc) {
        out.a0 = e.a0 + t0 * e.sw;
        out.sw = (t1 - t0) * e.sw;
    }
    out.a = p0 ? *p0 : PointAt(e, t0);
    out.b = p1 ? *p1 : PointAt(e, t1);
    if (e.arc && t0 <= 0.0 && !p0)
        out.a = e.a;
    return out;
}

Elem Reversed(const Elem& e)
{
    Elem out = e;
    std::swap(out.a, out.b);
    if (e.arc) {
        out.a0 = e.a0 + e.sw;
        out.sw = -e.sw;
    }
    return out;
}

bool OffsetRight(const Elem& e, double d, Elem* out)
{
    if (!e.arc) {
        // For travel along (1,0) the right is (0,-1), so d = 2 moves the line down by 2. The false
        // for a line without length comes after out has been filled.
        const Pt dir = DirAt(e, 0.0);
        const Pt n{dir.y * d, -dir.x * d};
        *out = e;
        out->a = e.a + n;
        out->b = e.b + n;
        return Dist(e.a, e.b) > 0.0;
    }
    // The right of an anticlockwise arc is away from its centre.
    const double r = e.sw > 0.0 ? e.r + d : e.r - d;
    // The arc has shrunk to its centre or beyond: a clockwise arc of radius 3 offset by 3 has no
    // radius left. In that case out is not written.
    if (r <= 1e-12 * std::max(1.0, e.r))
        return false;
    // MakeArc starts from a blank element, so these two are carried over. They are read first,
    // which also keeps them when out points to e itself.
    const int src = e.src, member = e.member;
    *out = MakeArc(e.c, r, e.a0, e.sw);
    out->src = src;
    out->member = member;
    return true;
}

// Within the sweep the distance is measured along the radius; beyond it one of the two ends is
// nearest. On a line, clamping the foot point does the same.
double DistanceTo(const Elem& e, const Pt& p)
{
    if (!e.arc) {
        const Pt d = e.b - e.a;
        const double dd = Dot(d, d);
        double t = dd > 0.0 ? Dot(p - e.a, d) / dd : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        return Dist(p, e.a + d * t);
    }
    if (IsWhole(e) || ParamOfAngle(e, std::atan2(p.y - e.c.y, p.x - e.c.x), 0.0) >= 0.0)
        return std::fabs(Dist(p, e.c) - e.r);
    return std::min(Dist(p, e.a), Dist(p, e.b));
}

// Hits are appended, so the caller clears the list. The first parameter of a hit is on e, the
// second on f.
void Intersect(const Elem& e, const Elem& f, std::vector<Hit>* hits, double eps)
{
    if (!e.arc && !f.arc)
        IntersectLines(e, f, hits, eps);
    else if (!e.arc)
        IntersectLineArc(e, f, hits, eps, false);
    else if (!f.arc)
        IntersectLineArc(f, e, hits, eps, true);
    else
        IntersectArcs(e, f, hits, eps);
}

// Summed round a closed loop this gives twice the signed area, positive for anticlockwise. The
// unit square's four sides give 0, 1, 1 and 0, and a whole circle gives 2 pi r squared.
double AreaTerm(const Elem& e)
{
    if (!e.arc)
        return Cross(e.a, e.b);
    return e.c.x * (e.b.y - e.a.y) - e.c.y * (e.b.x - e.a.x) + e.r * e.r * e.sw;
}

// The element's share of the winding number: crossings of the ray from p towards +x, counted +1
// going up and -1 going down. Summed over closed chains it gives the whole number.
int WindingTerm(const Elem& e, const Pt& p)
{
    // The lower end counts and the upper one does not, so a chain passing through the height of p
    // at a joint is counted once. xAt runs only when the heights differ, which keeps the division
    // for horizontal lines from happening.
    auto crossing = [&](double ya, double yb, auto xAt) {
        if (ya <= p.y && p.y < yb)
            return xAt() > p.x ? 1 : 0;
        if (yb <= p.y && p.y < ya)
            return xAt() > p.x ? -1 : 0;
        return 0;
    };
    if (!e.arc)
        return crossing(e.a.y, e.b.y, [&] { return e.a.x + (p.y - e.a.y) * (e.b.x - e.a.x) / (e.b.y - e.a.y); });
    // Stretches between the circle's top and bottom run one way in y.
    const double s0 = e.a0, s1 = e.a0 + e.sw;
    const double lo = std::min(s0, s1), hi = std::max(s0, s1);
    double cuts[8];
    int n = 0;
    cuts[n++] = s0;
    // The first top or bottom angle not below lo. A full turn from 0 gives k = 0 and cuts at 0,
    // pi/2, 3pi/2 and 2pi, hence three stretches.
    double k = std::ceil((lo - kPiExact / 2.0) / kPiExact);
    for (double theta = kPiExact / 2.0 + k * kPiExact; theta < hi && n < 6; theta += kPiExact)
        if (theta > lo)
            cuts[n++] = theta;
    // The cuts were collected upwards; a clockwise arc meets them in the opposite order, after its
    // start.
    if (e.sw < 0.0)
        std::reverse(cuts + 1, cuts + n);
    cuts[n++] = s1;
    int total = 0;
    for (int i = 0; i + 1 < n; ++i) {
        // The outer stretches use the stored ends, so that two joined elements judge their common
        // point by the same y.
        const double ya = i == 0 ? e.a.y : e.c.y + e.r * std::sin(cuts[i]);
        const double yb = i + 2 == n ? e.b.y : e.c.y + e.r * std::sin(cuts[i + 1]);
        // The middle angle tells whether the stretch lies on the right or the left half of the
        // circle.
        const double sign = std::cos((cuts[i] + cuts[i + 1]) / 2.0) >= 0.0 ? 1.0 : -1.0;
        total += crossing(ya, yb, [&] {
            const double dy = p.y - e.c.y;
            return e.c.x + sign * std::sqrt(std::max(0.0, e.r * e.r - dy * dy));
        });
    }
    return total;
}

// ---- grid ------------------------------------------------------------------------------------------

void Grid::Build(const std::vector<Box>& boxes)
{
    m_count = static_cast<int>(boxes.size());
    m_start.assign(1, 0);
    m_ids.clear();
    m_seen.assign(boxes.size(), 0);
    m_stamp = 0;
    if (boxes.empty())
        return;
    Box all = boxes.front();
    double sizeSum = 0.0;
    for (const Box& b : boxes) {
        all.x0 = std::min(all.x0, b.x0);
        all.y0 = std::min(all.y0, b.y0);
        all.x1 = std::max(all.x1, b.x1);
        all.y1 = std::max(all.y1, b.y1);
        sizeSum += (b.x1 - b.x0) + (b.y1 - b.y0);
    }
    // The lower limit keeps the cell sizes above zero when the boxes all lie on one line or in one
    // point.
    const double w = std::max(all.x1 - all.x0, 1e-9), h = std::max(all.y1 - all.y0, 1e-9);
    // An extent past the end of the double range has no cells to speak of: every element goes
    // into one, where the queries still find it.
    if (!std::isfinite(w * h)) {
        m_nx = m_ny = 1;
        m_x0 = all.x0;
        m_y0 = all.y0;
        m_cx = m_cy = 1.0;
        m_start.assign(2, 0);
        m_start[1] = static_cast<std::size_t>(m_count);
        m_ids.resize(static_cast<std::size_t>(m_count));
        for (int id = 0; id < m_count; ++id)
            m_ids[static_cast<std::size_t>(id)] = id;
        return;
    }
    // Cells about the size of a typical element, but no more of them than the elements warrant.
    double cell = std::max(sizeSum / (2.0 * m_count), std::sqrt(w * h / (4.0 * m_count)));
    // A hundred boxes of 1 by 1 spread over 10 by 10 have a mean side of 1, against 0.5 from the
    // area, so the cell is 1 and the grid 10 by 10. This further limit holds the longer side to
    // 1024 cells.
    cell = std::max(cell, std::max(w, h) / 1024.0);
    m_nx = std::clamp(static_cast<int>(std::ceil(w / cell)), 1, 1024);
    m_ny = std::clamp(static_cast<int>(std::ceil(h / cell)), 1, 1024);
    m_x0 = all.x0;
    m_y0 = all.y0;
    m_cx = w / m_nx;
    m_cy = h / m_ny;
    // Two passes: how many ids each cell holds, then the ids in one array.
    const std::size_t cells = static_cast<std::size_t>(m_nx) * m_ny;
    m_start.assign(cells + 1, 0);
    // Visits the cells that each box touches, so one id can appear in several. Both passes must
    // see the same cells, or the second would write outside the places counted by the first.
    auto each = [&](auto visit) {
        for (int id = 0; id < m_count; ++id) {
            const Box& b = boxes[static_cast<std::size_t>(id)];
            for (int j = CellY(b.y0), j1 = CellY(b.y1); j <= j1; ++j)
                for (int i = CellX(b.x0), i1 = CellX(b.x1); i <= i1; ++i)
                    visit(static_cast<std::size_t>(j) * m_nx + i, id);
        }
    };
    // Counted one place up, so that the sums below turn m_start[c] into the first index of cell c:
    // counts of 2, 0 and 3 become 0, 2, 2, 5.
    each([&](std::size_t cell, int) { ++m_start[cell + 1]; });
    for (std::size_t c = 0; c < cells; ++c)
        m_start[c + 1] += m_start[c];
    m_ids.resize(m_start[cells]);
    // Write positions that move on as ids are filed, while m_start keeps the beginnings.
    std::vector<std::size_t> fill(m_start.begin(), m_start.end() - 1);
    each([&](std::size_t cell, int id) { m_ids[fill[cell]++] = id; });
}

int Grid::CellX(double x) const
{
    // Positions outside the grid fall into the border cells. The limits are tested before the
    // conversion to int, which is undefined for values that do not fit.
    const double f = (x - m_x0) / m_cx;
    // Written so that a NaN (a query built from infinities) falls in the first cell.
    return !(f > 0.0) ? 0 : f >= m_nx - 1 ? m_nx - 1 : static_cast<int>(f);
}

int Grid::CellY(double y) const
{
    const double f = (y - m_y0) / m_cy;
    return !(f > 0.0) ? 0 : f >= m_ny - 1 ? m_ny - 1 : static_cast<int>(f);
}

// ---- field -----------------------------------------------------------------------------------------

Field::Field(const std::vector<Elem>& elems) : m_elems(elems)
{
    m_boxes.reserve(elems.size());
    for (const Elem& e : elems)
        m_boxes.push_back(BoxOf(e));
    if (!m_boxes.empty()) {
        m_extent = m_boxes.front();
        for (const Box& b : m_boxes) {
            m_extent.x0 = std::min(m_extent.x0, b.x0);
            m_extent.y0 = std::min(m_extent.y0, b.y0);
            m_extent.x1 = std::max(m_extent.x1, b.x1);
            m_extent.y1 = std::max(m_extent.y1, b.y1);
        }
    }
    // The order matters: the grid is laid over the finished boxes, and the columns take their
    // lines from the finished grid.
    m_grid.Build(m_boxes);
    m_columns.Build(m_elems, m_boxes, m_grid);
}

bool Field::IsNearer(const Pt& p, double limit) const
{
    bool nearer = false;
    m_grid.Query({p.x - limit, p.y - limit, p.x + limit, p.y + limit}, [&](int id) {
        // The box test spares most of the distance work, and once one element is near enough the
        // remaining calls do nothing.
        if (!nearer && m_boxes[static_cast<std::size_t>(id)].Overlaps({p.x, p.y, p.x, p.y}, limit) &&
            DistanceTo(m_elems[static_cast<std::size_t>(id)], p) < limit)
            nearer = true;
    });
    return nearer;
}

// Asks for one line element with both a and b within the limit. The region within a fixed distance
// of a straight segment is convex, so everything between a and b is then near it as well. That
// does not hold for an arc, nor for two elements that are each near one end.
bool Field::IsSegmentNearer(const Pt& a, const Pt& b, double limit) const
{
    bool nearer = false;
    const Box q{std::min(a.x, b.x) - limit, std::min(a.y, b.y) - limit, std::max(a.x, b.x) + limit,
                std::max(a.y, b.y) + limit};
    m_grid.Query(q, [&](int id) {
        const Elem& e = m_elems[static_cast<std::size_t>(id)];
        if (!nearer && !e.arc && DistanceTo(e, a) < limit && DistanceTo(e, b) < limit)
            nearer = true;
    });
    return nearer;
}

// Replaces the long ray by a short one from p to q on the column line, followed by the way up that
// line from q. The element's terms at p and q cancel for crossings beyond the line: an upward edge
// between p and q gives 1 - 0, one further right 1 - 1.
bool Field::WindingByColumn(const Pt& p, int line, double x, int* out) const
{
    const Pt q{x, p.y};
    // Nearer than this to q, an element may fall on either side of it by rounding, differently
    // for the row and for the column.
    const double near = kColumnRayTolerance * (1.0 + std::fabs(x) + std::fabs(p.y) + (m_extent.x1 - m_extent.x0)
                                               + (m_extent.y1 - m_extent.y0));
    int w = 0;
    bool sure = true;
    m_grid.Query({p.x, p.y - near, x + near, p.y + near}, [&](int id) {
        if (!sure)
            return;
        const Box& b = m_boxes[static_cast<std::size_t>(id)];
        const Elem& e = m_elems[static_cast<std::size_t>(id)];
        if (b.Overlaps({q.x, q.y, q.x, q.y}, near) && DistanceTo(e, q) <= near) {
            sure = false;
            return;
        }
        // The element's crossings between p and the column line.
        if (b.y0 <= p.y && p.y <= b.y1 && b.x1 > p.x)
            w += WindingTerm(e, p) - (b.x1 > x ? WindingTerm(e, q) : 0);
    });
    // With an element too close to q the answer is left open and *out untouched; Winding then
    // follows the whole row.
    if (!sure)
        return false;
    *out = w + m_columns.WindingAbove(line, p.y);
    return true;
}

int Field::Winding(const Pt& p) const
{
    // The ray to the right of such a point meets no element.
    if (p.y < m_extent.y0 || p.y > m_extent.y1 || p.x > m_extent.x1)
        return 0;
    if (m_columns.Ready()) {
        const int line = m_grid.CellX(p.x) + 1;
        // Points in the last column have no line on their right.
        if (line < m_grid.Columns()) {
            const double x = m_grid.ColumnLine(line);
            int w = 0;
            // Rounding can put p in a cell whose right-hand line is not truly to its right; the
            // short ray would then run backwards.
            if (x > p.x && WindingByColumn(p, line, x, &w))
                return w;
        }
    }
    int w = 0;
    // The sum needs each element handed over once, however many cells its box covers.
    m_grid.Query({p.x, p.y, m_extent.x1, p.y}, [&](int id) {
        const Box& b = m_boxes[static_cast<std::size_t>(id)];
        if (b.y0 <= p.y && p.y <= b.y1 && b.x1 > p.x)
            w += WindingTerm(m_elems[static_cast<std::size_t>(id)], p);
    });
    return w;
}

// ---- splitting -------------------------------------------------------------------------------------

bool SplitAll(const std::vector<Elem>& in, std::vector<Elem>* out, double eps, bool (*test)(const Elem&, const Elem&),
              bool (*poll)(void*), void* pollData)
{
    std::vector<Box> boxes;
    boxes.reserve(in.size());
    for (const Elem& e : in)
        boxes.push_back(BoxOf(e));
    Grid grid;
    grid.Build(boxes);
    // A place to cut an element: its parameter there, for sorting, and the exact point.
    struct Cut {
        double t;
        Pt p;
    };
    std::vector<std::vector<Cut>> cuts(in.size());
    std::vector<Hit> hits;
    for (std::size_t i = 0; i < in.size(); ++i) {
        Box q = boxes[i];
        q.x0 -= eps;
        q.y0 -= eps;
        q.x1 += eps;
        q.y1 += eps;
        grid.Query(q, [&](int jd) {
            const auto j = static_cast<std::size_t>(jd);
            // Taking only j above i handles each pair once and keeps an element from meeting
            // itself. Both elements receive the same point, so the pieces made from them meet
            // exactly.
            if (j <= i || !boxes[i].Overlaps(boxes[j], eps) || (test && !test(in[i], in[j])))
                return;
            hits.clear();
            Intersect(in[i], in[j], &hits, eps);
            for (const Hit& h : hits) {
                cuts[i].push_back({h.t1, h.p});
                cuts[j].push_back({h.t2, h.p});
            }
        });
        if (poll && poll(pollData))
            return false;
    }
    // Cleared only here, so a run stopped by poll leaves out as it was. The input is still read
    // below, so out must be a different vector.
    out->clear();
    std::size_t total = in.size();
    for (const auto& c : cuts)
        total += c.size();
    out->reserve(total);
    for (std::size_t i = 0; i < in.size(); ++i) {
        const Elem& e = in[i];
        auto& c = cuts[i];
        std::sort(c.begin(), c.end(), [](const Cut& x, const Cut& y) { return x.t < y.t; });
        if (IsWhole(e) && !c.empty()) {
            // A circle has no ends of its own: it is cut from crossing to crossing round.
            std::vector<Cut> distinct;
            for (const Cut& cut : c)
                if (distinct.empty() || !Near(cut.p, distinct.back().p, eps))
                    distinct.push_back(cut);
            // The last and first cuts are neighbours too, across the circle's start, where the
            // sorted order sets them furthest apart.
            if (distinct.size() > 1 && Near(distinct.back().p, distinct.front().p, eps))
                distinct.pop_back();
            // One point alone does not divide a circle, so it stays whole.
            if (distinct.size() < 2) {
                out->push_back(e);
                continue;
            }
            for (std::size_t k = 0; k < distinct.size(); ++k) {
                const Cut& from = distinct[k];
                const Cut& to = distinct[(k + 1) % distinct.size()];
                // Cuts at 0.25 and 0.75 give the pieces 0.25 to 0.75 and 0.75 to 1.25; the added
                // turn takes the last piece over the start.
                out->push_back(Piece(e, from.t, k + 1 == distinct.size() ? to.t + 1.0 : to.t, &from.p, &to.p));
            }
            continue;
        }
        Pt from = e.a;
        double t0 = 0.0;
        for (const Cut& cut : c) {
            // Repeated cuts and cuts at the element's own ends would leave pieces with next to no
            // length.
            if (Near(cut.p, from, eps) || Near(cut.p, e.b, eps))
                continue;
            out->push_back(Piece(e, t0, cut.t, &from, &cut.p));
            from = cut.p;
            t0 = cut.t;
        }
        // No cut was accepted, so the element goes on unchanged.
        if (t0 == 0.0)
            out->push_back(e);
        else
            out->push_back(Piece(e, t0, 1.0, &from, &e.b));
    }
    return true;
}

// ---- chaining --------------------------------------------------------------------------------------

namespace {

// Finds piece ends near a point by rounding coordinates to cells. The cells are several times eps
// wide, so two points within eps are at most one cell apart either way and the 3 by 3 search meets
// both. Different cells may share a key, so what Find offers is only a candidate: callers check
// the distance themselves.
struct PointHash {
    double cell;
    std::unordered_multimap<std::uint64_t, int> map;
    std::uint64_t Key(long long i, long long j) const
    {
        return (static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull) ^ static_cast<std::uint64_t>(j);
    }
    void Add(Pt p, int id)
    {
        map.emplace(Key(std::llround(p.x / cell), std::llround(p.y / cell)), id);
    }
    template <typename F>
    void Find(Pt p, F f) const
    {
        const long long i = std::llround(p.x / cell), j = std::llround(p.y / cell);
        for (long long di = -1; di <= 1; ++di)
            for (long long dj = -1; dj <= 1; ++dj) {
                auto range = map.equal_range(Key(i + di, j + dj));
                for (auto it = range.first; it != range.second; ++it)
                    f(it->second);
            }
    }
};

} // namespace

// Joins pieces end to start, within eps, into chains. Closed chains and whole circles are appended
// to loops; chains that do not close go to open if keepOpen is set and open is given, and are
// dropped otherwise.
void Chain(const std::vector<Elem>& pieces, double eps, bool keepOpen, std::vector<std::vector<Elem>>* loops,
           std::vector<std::vector<Elem>>* open)
{
    // The lower limit keeps the division by the cell size defined when eps is zero.
    const double cell = std::max(eps * 4.0, 1e-12);
    PointHash starts{cell, {}}, ends{cell, {}};
    starts.map.reserve(pieces.size());
    ends.map.reserve(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        starts.Add(pieces[i].a, static_cast<int>(i));
        ends.Add(pieces[i].b, static_cast<int>(i));
    }
    std::vector<char> used(pieces.size(), 0);
    if (!keepOpen) {
        // A walk begun on a piece that leads into a loop without belonging to it (the overlapping
        // end of an offset just past a crossing, say) would take the loop's pieces along and then
        // find no way back to its start, losing the loop: pieces with no piece to come from or
        // none to go on to are set aside first, and so are those left hanging by them.
        auto linked = [&](const PointHash& hash, Pt p, bool forward) {
            bool found = false;
            hash.Find(p, [&](int id) {
                const Elem& e = pieces[static_cast<std::size_t>(id)];
                found = found || (!used[static_cast<std::size_t>(id)] && Near(forward ? e.a : e.b, p, eps));
            });
            return found;
        };
        std::vector<int> queue(pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i)
            queue[i] = static_cast<int>(i);
        while (!queue.empty()) {
            const auto i = static_cast<std::size_t>(queue.back());
            queue.pop_back();
            if (used[i] || (linked(starts, pieces[i].b, true) && linked(ends, pieces[i].a, false)))
                continue;
            used[i] = 1;
            // Taking this piece away may have cut the last link of a neighbour, so those at both
            // its ends are looked at again. This ends because a piece is set aside at most once.
            starts.Find(pieces[i].b, [&](int id) { queue.push_back(id); });
            ends.Find(pieces[i].a, [&](int id) { queue.push_back(id); });
        }
    }
    // At a point where several pieces go on, the one turning furthest right keeps loops apart
    // that only touch there.
    auto next = [&](const PointHash& hash, Pt p, Pt dir, bool forward) {
        int best = -1;
        double bestTurn = 0.0;
        hash.Find(p, [&](int id) {
            const Elem& e = pieces[static_cast<std::size_t>(id)];
            if (used[static_cast<std::size_t>(id)] || !Near(forward ? e.a : e.b, p, eps))
                return;
            // Going backwards the roles swap: the piece's end direction leads into dir.
            const Pt from = forward ? dir : EndDir(e);
            const Pt to = forward ? StartDir(e) : dir;
            // Turns to the right are negative. Coming along (1,0), a piece going up turns pi/2 and
            // one going down -pi/2, so the one going down is taken.
            const double turn = std::atan2(Cross(from, to), Dot(from, to));
            if (best < 0 || turn < bestTurn) {
                best = id;
                bestTurn = turn;
            }
        });
        return best;
    };
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (used[i])
            continue;
        used[i] = 1;
        std::vector<Elem> chain{pieces[i]};
        if (IsWhole(pieces[i])) {
            loops->push_back(std::move(chain));
            continue;
        }
        bool closed = false;
        // Each step uses up one piece, so the number of pieces bounds the walk.
        for (std::size_t guard = 0; guard < pieces.size(); ++guard) {
            const Elem& last = chain.back();
            // Tested before looking for a next piece, so the loop closes on its first return to
            // the start even where other pieces go on from there.
            if (Near(last.b, chain.front().a, eps)) {
                closed = true;
                break;
            }
            const int n = next(starts, last.b, EndDir(last), true);
            if (n < 0)
                break;
            used[static_cast<std::size_t>(n)] = 1;
            // This may move the chain's storage, after which last must not be used; the next round
            // takes it afresh.
            chain.push_back(pieces[static_cast<std::size_t>(n)]);
        }
        if (closed) {
            loops->push_back(std::move(chain));
            continue;
        }
        // The pieces walked stay marked as used, so they are not tried again from another start.
        if (!keepOpen || !open)
            continue;
        // The walk began somewhere along an open chain, so it is now extended backwards from its
        // first piece. These pieces are found in reverse order and turned round before the chain
        // is put behind them.
        std::vector<Elem> before;
        for (std::size_t guard = 0; guard < pieces.size(); ++guard) {
            const Elem& first = before.empty() ? chain.front() : before.back();
            const int n = next(ends, first.a, StartDir(first), false);
            if (n < 0)
                break;
            used[static_cast<std::size_t>(n)] = 1;
            before.push_back(pieces[static_cast<std::size_t>(n)]);
        }
        std::reverse(before.begin(), before.end());
        before.insert(before.end(), chain.begin(), chain.end());
        open->push_back(std::move(before));
    }
}

} // namespace contour

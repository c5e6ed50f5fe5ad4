// Fitting cubic Bezier pieces through the on-curve nodes of a poly-curve. Traced outlines come
// out with a node at every pixel step; a few fitted pieces carry the same shape in far fewer
// nodes and draw and cut smoothly. Each figure is fitted on its own by least squares over a
// chord-length parameter, refined by Newton steps, and split where the fit stays too far off.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "shapes/curves/polycurve.h"

namespace {

using Points = std::vector<CDPoint>;

// Two stretches meeting at a narrower angle than this (a turn of more than half a right angle)
// form a corner, as in the smoothing rule: the fit never smooths across it,
// so the traced corners of a shape stay corners.
constexpr double kSmoothAngle = 2.356194490125;
// A fit this many times the tolerance off is close enough to be worth re-parameterising before
// splitting.
constexpr double kRefineFactor = 4.0;
constexpr int kRefineSteps = 4;
constexpr double kSamePointFit = 1e-9;

struct Cubic {
    CDPoint p[4];
};

CDPoint Add(const CDPoint& a, const CDPoint& b) { return CDPoint(a.x + b.x, a.y + b.y); }
CDPoint Sub(const CDPoint& a, const CDPoint& b) { return CDPoint(a.x - b.x, a.y - b.y); }
CDPoint Mul(const CDPoint& a, double k) { return CDPoint(a.x * k, a.y * k); }
double Dot(const CDPoint& a, const CDPoint& b) { return a.x * b.x + a.y * b.y; }
double Len(const CDPoint& a) { return std::hypot(a.x, a.y); }

CDPoint Unit(const CDPoint& v)
{
    const double n = Len(v);
    return n > kSamePointFit ? Mul(v, 1.0 / n) : CDPoint(0.0, 0.0);
}

CDPoint At(const Cubic& c, double t)
{
    const double s = 1.0 - t;
    return Add(Add(Mul(c.p[0], s * s * s), Mul(c.p[1], 3 * s * s * t)),
               Add(Mul(c.p[2], 3 * s * t * t), Mul(c.p[3], t * t * t)));
}

CDPoint FirstDerivative(const Cubic& c, double t)
{
    const double s = 1.0 - t;
    return Add(Add(Mul(Sub(c.p[1], c.p[0]), 3 * s * s), Mul(Sub(c.p[2], c.p[1]), 6 * s * t)),
               Mul(Sub(c.p[3], c.p[2]), 3 * t * t));
}

CDPoint SecondDerivative(const Cubic& c, double t)
{
    const CDPoint a = Add(Sub(c.p[2], Mul(c.p[1], 2.0)), c.p[0]);
    const CDPoint b = Add(Sub(c.p[3], Mul(c.p[2], 2.0)), c.p[1]);
    return Add(Mul(a, 6 * (1.0 - t)), Mul(b, 6 * t));
}

std::vector<double> ChordParameters(const Points& pts, int first, int last)
{
    std::vector<double> u(last - first + 1, 0.0);
    for (int i = first + 1; i <= last; ++i)
        u[i - first] = u[i - first - 1] + Len(Sub(pts[i], pts[i - 1]));
    const double total = u.back();
    for (double& v : u)
        v = total > kSamePointFit ? v / total : 0.0;
    return u;
}

// The cubic from pts[first] to pts[last] leaving and arriving along the given unit tangents
// whose control distances best fit the points at the parameters u.
Cubic LeastSquaresCubic(const Points& pts, int first, int last, const std::vector<double>& u, const CDPoint& t1,
                        const CDPoint& t2)
{
    const CDPoint& a = pts[first];
    const CDPoint& b = pts[last];
    double c00 = 0, c01 = 0, c11 = 0, x0 = 0, x1 = 0;
    for (int i = first; i <= last; ++i) {
        const double t = u[i - first];
        const double s = 1.0 - t;
        const CDPoint a1 = Mul(t1, 3 * s * s * t);
        const CDPoint a2 = Mul(t2, 3 * s * t * t);
        c00 += Dot(a1, a1);
        c01 += Dot(a1, a2);
        c11 += Dot(a2, a2);
        const CDPoint base = Add(Mul(a, s * s * s + 3 * s * s * t), Mul(b, 3 * s * t * t + t * t * t));
        const CDPoint rest = Sub(pts[i], base);
        x0 += Dot(a1, rest);
        x1 += Dot(a2, rest);
    }
    const double det = c00 * c11 - c01 * c01;
    double alpha1 = 0.0, alpha2 = 0.0;
    if (std::fabs(det) > kSamePointFit) {
        alpha1 = (x0 * c11 - x1 * c01) / det;
        alpha2 = (c00 * x1 - c01 * x0) / det;
    }
    const double chord = Len(Sub(b, a));
    // A negative or vanishing handle would loop or cusp: the chord-third handles are safer.
    if (alpha1 < chord * 1e-6 || alpha2 < chord * 1e-6)
        alpha1 = alpha2 = chord / 3.0;
    return Cubic{{a, Add(a, Mul(t1, alpha1)), Add(b, Mul(t2, alpha2)), b}};
}

// The largest distance of a point from the cubic at its parameter, and where.
double WorstFit(const Points& pts, int first, int last, const Cubic& c, const std::vector<double>& u, int* worst)
{
    double largest = 0.0;
    *worst = (first + last) / 2;
    for (int i = first + 1; i < last; ++i) {
        const double d = Len(Sub(At(c, u[i - first]), pts[i]));
        if (d > largest) {
            largest = d;
            *worst = i;
        }
    }
    return largest;
}

void Reparameterise(const Points& pts, int first, const Cubic& c, std::vector<double>* u)
{
    for (std::size_t k = 0; k < u->size(); ++k) {
        const double t = (*u)[k];
        const CDPoint diff = Sub(At(c, t), pts[first + static_cast<int>(k)]);
        const CDPoint d1 = FirstDerivative(c, t);
        const CDPoint d2 = SecondDerivative(c, t);
        const double den = Dot(d1, d1) + Dot(diff, d2);
        if (std::fabs(den) > kSamePointFit)
            (*u)[k] = std::clamp(t - Dot(diff, d1) / den, 0.0, 1.0);
    }
}

struct Fitter {
    const Points& pts;
    double tolerance;
    int span;   // most nodes one piece may stand for
    std::vector<Cubic>* out;
    bool dense = false;   // nodes sample a smooth curve: tangents from three nodes

    // The backward unit tangent at an inner node, from the parabola through it and its neighbours.
    CDPoint CentralTangent(int i) const
    {
        const CDPoint& a = pts[i - 1];
        const CDPoint& b = pts[i];
        const CDPoint& c = pts[i + 1];
        const double h1 = Len(Sub(b, a));
        const double h2 = Len(Sub(c, b));
        if (h1 <= kSamePointFit || h2 <= kSamePointFit)
            return Unit(Sub(a, c));
        const CDPoint d = Add(Add(Mul(a, -h2 / (h1 * (h1 + h2))), Mul(b, (h2 - h1) / (h1 * h2))),
                              Mul(c, h1 / (h2 * (h1 + h2))));
        return Mul(Unit(d), -1.0);
    }

    void Fit(int first, int last, const CDPoint& t1, const CDPoint& t2)
    {
        const CDPoint& a = pts[first];
        const CDPoint& b = pts[last];
        if (last - first == 1) {
            const double third = Len(Sub(b, a)) / 3.0;
            out->push_back(Cubic{{a, Add(a, Mul(t1, third)), Add(b, Mul(t2, third)), b}});
            return;
        }
        std::vector<double> u = ChordParameters(pts, first, last);
        Cubic c = LeastSquaresCubic(pts, first, last, u, t1, t2);
        int worst = 0;
        double error = WorstFit(pts, first, last, c, u, &worst);
        if (error > tolerance && error < tolerance * kRefineFactor) {
            for (int step = 0; step < kRefineSteps && error > tolerance; ++step) {
                Reparameterise(pts, first, c, &u);
                c = LeastSquaresCubic(pts, first, last, u, t1, t2);
                error = WorstFit(pts, first, last, c, u, &worst);
            }
        }
        if (error <= tolerance && last - first <= span) {
            out->push_back(c);
            return;
        }
        if (error <= tolerance)
            worst = (first + last) / 2;
        // The split point keeps one tangent for both sides, so the pieces join smoothly there.
        CDPoint centre = dense ? CentralTangent(worst) : Unit(Sub(pts[worst - 1], pts[worst + 1]));
        if (Len(centre) == 0.0)
            centre = Unit(Sub(pts[worst - 1], pts[worst]));
        Fit(first, worst, t1, centre);
        Fit(worst, last, Mul(centre, -1.0), t2);
    }
};

// The unit tangent at pts[at] of the parabola through it and the next two nodes towards
// pts[to] (chord-length parameters), pointing towards them; the chord when there are no two.
CDPoint ThreePointTangent(const Points& pts, int at, int to)
{
    const int step = to > at ? 1 : -1;
    const CDPoint chord = Unit(Sub(pts[at + step], pts[at]));
    if (std::abs(to - at) < 2)
        return chord;
    const CDPoint& p0 = pts[at];
    const CDPoint& p1 = pts[at + step];
    const CDPoint& p2 = pts[at + 2 * step];
    const double l1 = Len(Sub(p1, p0));
    const double l2 = l1 + Len(Sub(p2, p1));
    if (l1 <= kSamePointFit || l2 - l1 <= kSamePointFit)
        return chord;
    const CDPoint d = Add(Add(Mul(p0, -(l1 + l2) / (l1 * l2)), Mul(p1, l2 / (l1 * (l2 - l1)))),
                          Mul(p2, -l1 / (l2 * (l2 - l1))));
    const CDPoint t = Unit(d);
    return Dot(t, chord) > 0.0 ? t : chord;
}

bool IsCorner(const Points& pts, int i)
{
    const CDPoint in = Sub(pts[i], pts[i - 1]);
    const CDPoint out = Sub(pts[i + 1], pts[i]);
    const double turn = std::atan2(in.x * out.y - in.y * out.x, Dot(in, out));
    return kPi - std::fabs(turn) < kSmoothAngle;
}

// The on-curve points of each figure, with repeated points left out so that no tangent is empty.
std::vector<Points> FiguresOf(const CDPointTypeListD& nodes)
{
    std::vector<Points> figures;
    for (POSITION pos = nodes.GetHeadPosition(); pos;) {
        const CDPointType* node = nodes.GetNextNode(pos);
        if (!node)
            continue;
        if (node->type == kNodeMoveTo || figures.empty()) {
            if (!figures.empty() && node->type == kNodeMoveTo && !figures.back().empty() &&
                figures.back().back().Equals(CDPoint(node->x, node->y)))
                continue;   // a move-to on the last point only continues the outline
            figures.emplace_back();
        }
        if (node->type != kNodeMoveTo && node->type != kNodeLineTo && node->type != kNodeCubicEnd &&
            node->type != kNodeQuadEnd)
            continue;
        Points& figure = figures.back();
        const CDPoint p(node->x, node->y);
        if (figure.empty() || Len(Sub(p, figure.back())) > kSamePointFit)
            figure.push_back(p);
    }
    return figures;
}

} // namespace

CShape* CPolyCurve::FitCurvesToNodes(CIntersectParams* params, bool denseSamples)
{
    const double tolerance = params ? params->m_tolerance : 0.0;
    const int span = params && params->m_iterationLimit > 0 ? params->m_iterationLimit : 1;
    std::unique_ptr<CPolyCurve> fitted(new (std::nothrow) CPolyCurve(m_pen, m_brush, m_layer));
    if (!fitted || tolerance <= 0.0)
        return nullptr;
    try {
        for (const Points& pts : FiguresOf(m_nodes)) {
            if (pts.empty())
                continue;
            if (!fitted->InsertNodes(pts.front(), kNodeMoveTo))
                return nullptr;
            std::vector<Cubic> pieces;
            Fitter fitter{pts, tolerance, span, &pieces, denseSamples};
            const int n = static_cast<int>(pts.size());
            int from = 0;
            for (int i = 1; i < n; ++i) {
                if (i < n - 1 && !IsCorner(pts, i))
                    continue;
                if (denseSamples)
                    fitter.Fit(from, i, ThreePointTangent(pts, from, i), ThreePointTangent(pts, i, from));
                else
                    fitter.Fit(from, i, Unit(Sub(pts[from + 1], pts[from])), Unit(Sub(pts[i - 1], pts[i])));
                from = i;
            }
            for (const Cubic& c : pieces)
                if (!fitted->InsertNodes(c.p[1], kNodeCubicControl) || !fitted->InsertNodes(c.p[2], kNodeCubicControl) ||
                    !fitted->InsertNodes(c.p[3], kNodeCubicEnd))
                    return nullptr;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (!fitted->HasNodes())
        return nullptr;
    fitted->Recalc();
    return fitted.release();
}

// Evaluation, halving, sub-pieces, exact boxes and flatness of plain Bezier polygons, and the
// guard of the recursive walk.
#include "shapes/curves/bezier.h"

#include <algorithm>

#include "foundation/stringids.h"
#include "platform/base/messageservice.h"
#include "shapes/curves/curveconst.h"

// Weights the control points with the Bernstein polynomials, which sum to 1: at t = 0.5 a
// quadratic takes 0.25, 0.5 and 0.25, a cubic 0.125, 0.375, 0.375 and 0.125. Any degree other than
// quadratic is treated as cubic, so four points must then be set.
BezierPoint BezierPointAt(const BezierPiece& b, double t)
{
    const double u = 1.0 - t;
    const BezierPoint* p = b.p;
    if (b.degree == kCurveQuadratic) {
        const double a = u * u, c = 2.0 * t * u, d = t * t;
        return {a * p[0].x + c * p[1].x + d * p[2].x, a * p[0].y + c * p[1].y + d * p[2].y};
    }
    const double a = u * u * u, c = 3.0 * t * u * u, d = 3.0 * t * t * u, e = t * t * t;
    return {a * p[0].x + c * p[1].x + d * p[2].x + e * p[3].x, a * p[0].y + c * p[1].y + d * p[2].y + e * p[3].y};
}

// The weights sum to 0, so shifting the whole curve does not change the result. At t = 0 the cubic
// weights are -1, 1, 0 and 0, which gives 3 * (p1 - p0); that is a zero vector when the two points
// coincide, so a caller wanting a direction must allow for it.
BezierPoint BezierDerivative(const BezierPiece& b, double t)
{
    const double u = 1.0 - t;
    const BezierPoint* p = b.p;
    if (b.degree == kCurveQuadratic) {
        const double a = -u, c = 1.0 - 2.0 * t, d = t;
        return {2.0 * (a * p[0].x + c * p[1].x + d * p[2].x), 2.0 * (a * p[0].y + c * p[1].y + d * p[2].y)};
    }
    const double a = -u * u, c = -(3.0 * t - 1.0) * u, d = t * (2.0 - 3.0 * t), e = t * t;
    return {3.0 * (a * p[0].x + c * p[1].x + d * p[2].x + e * p[3].x),
            3.0 * (a * p[0].y + c * p[1].y + d * p[2].y + e * p[3].y)};
}

// Blends the second differences of the control points. A quadratic has only one, so its result is
// the same for every t; a cubic goes from 6 * (p0 - 2 * p1 + p2) at t = 0 to 6 * (p1 - 2 * p2 +
// p3) at t = 1.
BezierPoint BezierSecondDerivative(const BezierPiece& b, double t)
{
    const BezierPoint* p = b.p;
    if (b.degree == kCurveQuadratic)
        return {2.0 * (p[0].x - 2.0 * p[1].x + p[2].x), 2.0 * (p[0].y - 2.0 * p[1].y + p[2].y)};
    const double u = 1.0 - t;
    const double a = u, c = 3.0 * t - 2.0, d = 1.0 - 3.0 * t, e = t;
    return {6.0 * (a * p[0].x + c * p[1].x + d * p[2].x + e * p[3].x),
            6.0 * (a * p[0].y + c * p[1].y + d * p[2].y + e * p[3].y)};
}

namespace {

// The halving of a piece whose degree is known where it is compiled.
template <int Degree>
void SplitOfDegree(const BezierPiece& b, BezierPiece* first, BezierPiece* second)
{
    // De Casteljau's construction at t = 0.5, by repeated midpoints: x values 0, 2, 0 become 0, 1,
    // 1 and 1, 1, 0. Both halves get the same middle point, so no gap opens between them. The
    // first output must not be b itself, whose last point is read after that output is written.
    first->degree = second->degree = b.degree;
    const BezierPoint* p = b.p;
    if constexpr (Degree == kCurveQuadratic) {
        const BezierPoint m01 = Mid(p[0], p[1]), m12 = Mid(p[1], p[2]), m = Mid(m01, m12);
        first->p[0] = p[0];
        first->p[1] = m01;
        first->p[2] = m;
        second->p[0] = m;
        second->p[1] = m12;
        second->p[2] = p[2];
    } else {
        const BezierPoint m01 = Mid(p[0], p[1]), m12 = Mid(p[1], p[2]), m23 = Mid(p[2], p[3]);
        const BezierPoint a = Mid(m01, m12), c = Mid(m12, m23), m = Mid(a, c);
        first->p[0] = p[0];
        first->p[1] = m01;
        first->p[2] = a;
        first->p[3] = m;
        second->p[0] = m;
        second->p[1] = c;
        second->p[2] = m23;
        second->p[3] = p[3];
    }
}

// The flatness test of a piece whose degree is known where it is compiled. The flattening walk
// asks it of every piece it meets, and as a call of its own it cost the walk about a tenth.
template <int Degree>
[[gnu::always_inline]] inline bool FlatOfDegree(const BezierPiece& b, double tol, bool chordTest)
{
    const BezierPoint& s = b.p[0];
    bool boxFlat = true;
    // A Bezier curve stays inside the hull of its control points, so when they are all this near
    // the start, the whole piece is. The comparison is strict: a tolerance of 0 never passes.
    for (int i = 1; i <= Degree && boxFlat; ++i)
        boxFlat = std::fabs(b.p[i].x - s.x) < tol && std::fabs(b.p[i].y - s.y) < tol;
    if (boxFlat)
        return true;
    // Without the chord test even a straight piece is split until it is about as small as the
    // tolerance.
    if (!chordTest)
        return false;
    const BezierPoint& e = b.p[Degree];
    const double dx = e.x - s.x, dy = e.y - s.y;
    const double len2 = dx * dx + dy * dy;
    // A piece that ends where it starts has no chord direction to measure from, so it must be
    // split. The negated comparisons also send NaN coordinates this way.
    if (!(std::fabs(dx) >= 1e-6 || std::fabs(dy) >= 1e-6) || !(len2 > 0.0))
        return false;
    const double len = std::sqrt(len2);
    for (int i = 1; i < Degree; ++i) {
        const double px = b.p[i].x - s.x, py = b.p[i].y - s.y;
        // The control point's projection as a fraction of the chord. On a chord from 0 to 10 a
        // control point at 12 gives 1.2 and is refused even if it lies on the line, because the
        // curve might run past the end.
        const double along = (px * dx + py * dy) / len2;
        if (!(along >= 0.0 && along <= 1.0))
            return false;
        // The cross product divided by the chord length is the control point's distance from the
        // chord.
        if (!(std::fabs(px * dy - py * dx) / len < tol))
            return false;
    }
    return true;
}

}  // namespace

void SplitBezierHalf(const BezierPiece& b, BezierPiece* first, BezierPiece* second)
{
    if (b.degree == kCurveQuadratic)
        SplitOfDegree<kCurveQuadratic>(b, first, second);
    else
        SplitOfDegree<kCurveCubic>(b, first, second);
}

namespace {

// The polar form of the curve: B(a, b) for a quadratic, B(a, b, c) for a cubic.
BezierPoint Blossom(const BezierPiece& b, double t1, double t2, double t3)
{
    // Each round of interpolation takes its own parameter, and their order does not affect the
    // result beyond rounding. Equal parameters give the point on the curve; a quadratic ignores
    // t3.
    const BezierPoint* p = b.p;
    auto lerp = [](const BezierPoint& x, const BezierPoint& y, double t) {
        return BezierPoint{(1.0 - t) * x.x + t * y.x, (1.0 - t) * x.y + t * y.y};
    };
    if (b.degree == kCurveQuadratic)
        return lerp(lerp(p[0], p[1], t1), lerp(p[1], p[2], t1), t2);
    const BezierPoint a1 = lerp(p[0], p[1], t1), a2 = lerp(p[1], p[2], t1), a3 = lerp(p[2], p[3], t1);
    return lerp(lerp(a1, a2, t2), lerp(a2, a3, t2), t3);
}

} // namespace

// The control points of the piece from a to t are polar values in which a is replaced by t one
// argument at a time. For x values 0, 0, 1 the polar form is the product of its arguments, so the
// piece from 0.5 to 1 gets 0.25, 0.5 and 1. With t below a the piece runs backwards.
BezierPiece BezierSubPiece(const BezierPiece& b, double a, double t)
{
    BezierPiece out;
    out.degree = b.degree;
    if (b.degree == kCurveQuadratic) {
        out.p[0] = Blossom(b, a, a, 0.0);
        out.p[1] = Blossom(b, a, t, 0.0);
        out.p[2] = Blossom(b, t, t, 0.0);
        return out;
    }
    out.p[0] = Blossom(b, a, a, a);
    out.p[1] = Blossom(b, a, a, t);
    out.p[2] = Blossom(b, a, t, t);
    out.p[3] = Blossom(b, t, t, t);
    return out;
}

// Starts from the box of the two end points and widens it at the parameters where x or y turns.
// Control points themselves are not included: y values 0, 2, 0 turn at t = (0 - 2) / -4 = 0.5 and
// reach 1, not 2.
void BezierBounds(const BezierPiece& b, double* left, double* bottom, double* right, double* top)
{
    const BezierPoint& s = b.Start();
    const BezierPoint& e = b.End();
    *left = std::min(s.x, e.x);
    *right = std::max(s.x, e.x);
    *bottom = std::min(s.y, e.y);
    *top = std::max(s.y, e.y);
    auto include = [&](double t) {
        // Turning points outside the piece do not belong to its box.
        if (!(t >= 0.0 && t <= 1.0))
            return;
        const BezierPoint q = BezierPointAt(b, t);
        *left = std::min(*left, q.x);
        *right = std::max(*right, q.x);
        *bottom = std::min(*bottom, q.y);
        *top = std::max(*top, q.y);
    };
    for (int axis = 0; axis < 2; ++axis) {
        auto c = [&](int i) { return axis == 0 ? b.p[i].x : b.p[i].y; };
        if (b.degree == kCurveQuadratic) {
            const double d = c(0) - 2.0 * c(1) + c(2);
            if (std::fabs(d) > 1e-6)
                include((c(0) - c(1)) / d);
            continue;
        }
        // The derivative divided by 3 is A * t * t + 2 * B * t + C. Since B is half the linear
        // coefficient, the roots below need no factors of 4 and 2.
        const double A = c(3) - 3.0 * c(2) + 3.0 * c(1) - c(0);
        const double B = c(0) - 2.0 * c(1) + c(2);
        const double C = c(1) - c(0);
        if (std::fabs(A) > 1e-6) {
            const double D = B * B - A * C;
            if (D >= 0.0) {
                const double r = std::sqrt(D);
                include((r - B) / A);
                include((-r - B) / A);
            }
        } else if (std::fabs(B) > 1e-6) {
            // Without the square term one root is left: values 0, 4, 4, 0 give A = 0, B = -4 and C
            // = 4, so t = 0.5 and the box reaches 3.
            include(-C / (2.0 * B));
        }
    }
}

bool BezierIsFlat(const BezierPiece& b, double tol, bool chordTest)
{
    return b.degree == kCurveQuadratic ? FlatOfDegree<kCurveQuadratic>(b, tol, chordTest)
                                       : FlatOfDegree<kCurveCubic>(b, tol, chordTest);
}

CBezierWalk::~CBezierWalk() = default;

bool CBezierWalk::Enter(const BezierPiece& b)
{
    // The depth goes up on every call, whatever the result, and Enter does not lower it again.
    ++m_params->m_depth;
    if (BezierIsFlat(b, m_params->m_tolerance, m_params->m_curveSwitch != 0))
        return true;
    // A piece past the depth limit, or any piece once the walk has visited its budget, is taken
    // as flat: the curve stays drawable and measurable, approximated, and the walk ends.
    if (m_params->m_depth > m_params->m_depthLimit || ++m_pieces > kCurveWalkPieceBudget) {
        Warn();
        return true;
    }
    return false;
}

void CBezierWalk::Warn()
{
    // Set on each cut-off, whereas the message appears once per walk object.
    m_approximated = true;
    if (m_warned)
        return;
    m_warned = true;
    AfxMessageBox(IDS_ITERATION_TOO_DEEP, MB_OK | MB_ICONWARNING);
}

namespace {

// Halves a piece until each part passes as flat and appends the end point of each part, first half
// before second, so the points come out in curve order. The degree is a template argument and is
// not tested again during the recursion.
class CBezierFlattener {
public:
    CBezierFlattener(double tol, bool chordTest, int depthLimit, std::vector<CDPoint>* points,
                     std::vector<double>* ts)
        : m_tol(tol), m_chordTest(chordTest), m_depthLimit(depthLimit), m_points(points), m_ts(ts)
    {
    }

    template <int Degree>
    void Walk(const BezierPiece& b, double ta, double tb, int depth)
    {
        if (!Flat<Degree>(b, depth)) {
            BezierPiece first, second;
            SplitOfDegree<Degree>(b, &first, &second);
            // The split is at the middle of the parameter range, so ta and tb remain parameters of
            // the original curve: the first half of the second half runs from 0.5 to 0.75.
            const double tm = (ta + tb) * 0.5;
            Walk<Degree>(first, ta, tm, depth + 1);
            Walk<Degree>(second, tm, tb, depth + 1);
            return;
        }
        // Only the end is stored, because the start is already the end of the part before. The
        // start of the whole curve is therefore never output.
        const BezierPoint& end = b.p[Degree];
        m_points->emplace_back(end.x, end.y);
        if (m_ts)
            m_ts->push_back(tb);
    }

private:
    // CBezierWalk::Enter without the counter behind a pointer.
    template <int Degree>
    bool Flat(const BezierPiece& b, int depth)
    {
        if (FlatOfDegree<Degree>(b, m_tol, m_chordTest))
            return true;
        // Counts only pieces that are neither flat nor too deep. The count covers the whole walk,
        // so once the budget is spent each remaining piece is accepted at its first visit and the
        // recursion unwinds.
        if (depth > m_depthLimit || ++m_pieces > kCurveWalkPieceBudget) {
            if (!m_warned) {
                m_warned = true;
                AfxMessageBox(IDS_ITERATION_TOO_DEEP, MB_OK | MB_ICONWARNING);
            }
            return true;
        }
        return false;
    }

    double m_tol;
    bool m_chordTest;
    int m_depthLimit;
    std::vector<CDPoint>* m_points;
    std::vector<double>* m_ts;
    long m_pieces = 0;
    bool m_warned = false;
};

}  // namespace

// Appends to points, and to ts when it is given, one parameter per point, without clearing either.
// The whole curve counts as depth 1, so a depthLimit of 3 allows at most 8 points.
void FlattenBezier(const BezierPiece& b, double tol, bool chordTest, int depthLimit, std::vector<CDPoint>* points,
                   std::vector<double>* ts)
{
    CBezierFlattener flattener(tol, chordTest, depthLimit, points, ts);
    if (b.degree == kCurveQuadratic)
        flattener.Walk<kCurveQuadratic>(b, 0.0, 1.0, 1);
    else
        flattener.Walk<kCurveCubic>(b, 0.0, 1.0, 1);
}

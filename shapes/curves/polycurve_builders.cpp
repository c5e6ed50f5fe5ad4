// The standard figures of the drawing tools, the arrowheads of dimensions and the completion of
// triangles and parallelograms: each builder replaces the whole node list and recalculates.
//
// Every figure is first collected in a temporary list; the poly-curve's own nodes are replaced
// only when every node of the new figure could be allocated, so a failed builder leaves the
// shape exactly as it was instead of drawing a figure with holes in it.
#include <cmath>
#include <vector>

#include "foundation/dpointtypelist.h"
#include "foundation/geomconst.h"
#include "foundation/lineequation.h"
#include "shapes/core/shapesupport.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurveconst.h"

namespace {

// The standard cubic circle: the 45-degree point's offset from the centre on a unit radius and
// the control distance as a fraction of the radius.
constexpr double kEllipseDiagonal = 0.707106781;
constexpr double kBezierCircleFactor = 0.55228475;
constexpr int kMinPolygonSides = 3;

// Where a figure's corners stand: a closed figure repeats its first point exactly.
struct CFigure {
    std::vector<CDPointType> nodes;
    void Add(const CDPoint& p, int type) { nodes.emplace_back(p, type); }
    void Add(double x, double y, int type) { nodes.emplace_back(x, y, type); }
};

CDPoint OnCircle(const CDPoint& centre, double radius, double angle)
{
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

// A figure of n sides needs at least three; fewer would divide by nothing useful.
bool HasEnoughSides(int n) { return n >= kMinPolygonSides; }

// The corners of a regular polygon from the first corner's angle, closed back on that corner
// when asked.
CFigure RegularPolygon(const CDPoint& centre, int n, double startRadians, double radius, int direction, BOOL close)
{
    const double step = kTwoPi / n;
    const int sign = SignFromFlag(direction);
    CFigure f;
    for (int i = 0; i < n; ++i)
        f.Add(OnCircle(centre, radius, startRadians + i * sign * step), i == 0 ? kNodeMoveTo : kNodeLineTo);
    if (close)
        f.Add(f.nodes.front().GetPoint(), kNodeLineTo);
    return f;
}

// The distance of c from the infinite line through a and b.
double DistanceFromLine(const CDPoint& a, const CDPoint& b, const CDPoint& c)
{
    CLineEquation line;
    line.SetTwoPoints(a, b);
    return std::fabs(line.SideOfCDPoint(c));
}

CDPoint Lerp(const CDPoint& p, const CDPoint& q, double t) { return {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t}; }

// The builders' common end: the figure replaces the nodes only when all of it was allocated.
BOOL ReplaceNodesWith(CPolyCurve& pc, const std::vector<CDPointType>& figure)
{
    CDPointTypeListD fresh(kPolyCurveNodeBlock);
    for (const CDPointType& node : figure)
        if (!fresh.AddPoint(node.GetPoint(), node.type))
            return FALSE;   // fresh deletes what it got
    pc.DeleteAllNodes();
    if (!pc.AppendNodeList(&fresh)) {
        // The nodes stay with the temporary list, which deletes them: those already appended
        // are taken back first, or the shape would keep nodes that no longer exist.
        pc.DetachAllNodes();
        pc.Recalc();
        return FALSE;
    }
    fresh.RemoveAll();
    pc.Recalc();
    return TRUE;
}

// The first side a-b closed through c.
int CompleteFirstSide(CPolyCurve& pc, const CDPoint& c, BOOL parallelogram)
{
    const std::vector<CDPointType> nodes = pc.CopyNodes();
    if (nodes.size() < 2 || nodes[0].type != kNodeMoveTo)
        return 0;
    const CDPoint a = nodes[0].GetPoint();
    const CDPoint b = nodes[1].GetPoint();
    CFigure f;
    f.Add(a, kNodeMoveTo);
    f.Add(b, nodes[1].type);
    if (DistanceFromLine(a, b, c) < kGeomTolerance) {
        // The third point on the first side's line makes no figure: the side stays alone.
        ReplaceNodesWith(pc, f.nodes);
        return 0;
    }
    f.Add(c, kNodeLineTo);
    if (parallelogram)
        f.Add(a.x + (c.x - b.x), a.y + (c.y - b.y), kNodeLineTo);
    f.Add(a, kNodeLineTo);
    return ReplaceNodesWith(pc, f.nodes) ? 1 : 0;
}

} // namespace

int CPolyCurve::SetSinglePoint(const CDPoint& p)
{
    DeleteAllNodes();
    InsertNodes(p, kNodeMoveTo);
    m_degenerate = true;
    Recalc();
    return 1;
}

int CPolyCurve::SetLine(const CDPoint& a, const CDPoint& b)
{
    if (a.Equals(b)) {
        SetSinglePoint(a);
        return 0;
    }
    CFigure f;
    f.Add(a, kNodeMoveTo);
    f.Add(b, kNodeLineTo);
    return ReplaceNodesWith(*this, f.nodes) ? 1 : 0;
}

int CPolyCurve::SetStraightBezier(const CDPoint& a, const CDPoint& b)
{
    if (a.Equals(b)) {
        SetSinglePoint(a);
        return 0;
    }
    CFigure f;
    f.Add(a, kNodeMoveTo);
    f.Add((2.0 * a.x + b.x) / 3.0, (2.0 * a.y + b.y) / 3.0, kNodeCubicControl);
    f.Add((2.0 * b.x + a.x) / 3.0, (2.0 * b.y + a.y) / 3.0, kNodeCubicControl);
    f.Add(b, kNodeCubicEnd);
    return ReplaceNodesWith(*this, f.nodes) ? 1 : 0;
}

int CPolyCurve::SetQuad(const CDPoint& q0, const CDPoint& q1, const CDPoint& q2, const CDPoint& q3)
{
    CFigure f;
    f.Add(q0, kNodeMoveTo);
    f.Add(q1, kNodeLineTo);
    f.Add(q2, kNodeLineTo);
    f.Add(q3, kNodeLineTo);
    f.Add(q0, kNodeLineTo);
    return ReplaceNodesWith(*this, f.nodes) ? 1 : 0;
}

int CPolyCurve::SetRect(const CDRect& r)
{
    // Only the rectangle shrunk to one point is degenerate, and only exactly: a zero width or
    // height alone still makes the closed figure on a line.
    if (r.right == r.left && r.top == r.bottom) {
        SetSinglePoint(CDPoint(r.left, r.bottom));
        return 0;
    }
    CFigure f;
    f.Add(r.left, r.bottom, kNodeMoveTo);
    f.Add(r.right, r.bottom, kNodeLineTo);
    f.Add(r.right, r.top, kNodeLineTo);
    f.Add(r.left, r.top, kNodeLineTo);
    f.Add(r.left, r.bottom, kNodeLineTo);
    return ReplaceNodesWith(*this, f.nodes) ? 1 : 0;
}

int CPolyCurve::SetRectFromCorners(const CDPoint& a, const CDPoint& b)
{
    if (a.Equals(b)) {
        SetSinglePoint(a);
        return 0;
    }
    CFigure f;
    f.Add(a.x, a.y, kNodeMoveTo);
    f.Add(b.x, a.y, kNodeLineTo);
    f.Add(b.x, b.y, kNodeLineTo);
    f.Add(a.x, b.y, kNodeLineTo);
    f.Add(a.x, a.y, kNodeLineTo);
    return ReplaceNodesWith(*this, f.nodes) ? 1 : 0;
}

int CPolyCurve::SetEllipse(const CDPoint& a, const CDPoint& b)
{
    if (a.Equals(b)) {
        SetStraightBezier(a, a);
        return 0;
    }
    const double xmin = std::min(a.x, b.x), xmax = std::max(a.x, b.x);
    const double ymin = std::min(a.y, b.y), ymax = std::max(a.y, b.y);
    const double w = xmax - xmin, h = ymax - ymin;
    if (w == 0.0 || h == 0.0) {
        SetStraightBezier(CDPoint(xmin, ymin), CDPoint(xmax, ymax));
        return 1;
    }
    // Four quarter arcs of the circle of radius h / 2 joined at the 45-degree points, stretched
    // in x by w / h.
    const CDPoint c((xmin + xmax) * 0.5, (ymin + ymax) * 0.5);
    const double q = w / h;
    const double s = h * 0.5 * kEllipseDiagonal;
    const double t = s * kBezierCircleFactor;
    CFigure f;
    f.Add(c.x + q * s, c.y + s, kNodeMoveTo);
    f.Add(c.x + q * (s - t), c.y + (s + t), kNodeCubicControl);
    f.Add(c.x - q * (s - t), c.y + (s + t), kNodeCubicControl);
    f.Add(c.x - q * s, c.y + s, kNodeCubicEnd);
    f.Add(c.x - q * (s + t), c.y + (s - t), kNodeCubicControl);
    f.Add(c.x - q * (s + t), c.y - (s - t), kNodeCubicControl);
    f.Add(c.x - q * s, c.y - s, kNodeCubicEnd);
    f.Add(c.x - q * (s - t), c.y - (s + t), kNodeCubicControl);
    f.Add(c.x + q * (s - t), c.y - (s + t), kNodeCubicControl);
    f.Add(c.x + q * s, c.y - s, kNodeCubicEnd);
    f.Add(c.x + q * (s + t), c.y - (s - t), kNodeCubicControl);
    f.Add(c.x + q * (s + t), c.y + (s - t), kNodeCubicControl);
    f.Add(c.x + q * s, c.y + s, kNodeCubicEnd);
    return ReplaceNodesWith(*this, f.nodes) ? 1 : 0;
}

int CPolyCurve::SetEllipseEightArcs(const CDPoint& a, const CDPoint& b)
{
    const int result = SetEllipse(a, b);
    if (GetNodeCount() <= 4)
        return result;
    // Every cubic is cut at its middle (de Casteljau); lines and move-tos pass unchanged.
    std::vector<CDPointType> nodes = CopyNodes();
    CFigure f;
    CDPoint current;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const CDPointType& n = nodes[i];
        if (n.type == kNodeCubicControl && i + 2 < nodes.size() && nodes[i + 1].type == kNodeCubicControl &&
            nodes[i + 2].type == kNodeCubicEnd) {
            const CDPoint p1 = n.GetPoint(), p2 = nodes[i + 1].GetPoint(), p3 = nodes[i + 2].GetPoint();
            const CDPoint m01 = Lerp(current, p1, 0.5), m12 = Lerp(p1, p2, 0.5), m23 = Lerp(p2, p3, 0.5);
            const CDPoint m012 = Lerp(m01, m12, 0.5), m123 = Lerp(m12, m23, 0.5);
            const CDPoint mid = Lerp(m012, m123, 0.5);
            f.Add(m01, kNodeCubicControl);
            f.Add(m012, kNodeCubicControl);
            f.Add(mid, kNodeCubicEnd);
            f.Add(m123, kNodeCubicControl);
            f.Add(m23, kNodeCubicControl);
            f.Add(p3, kNodeCubicEnd);
            current = p3;
            i += 2;
            continue;
        }
        f.Add(n.GetPoint(), n.type);
        current = n.GetPoint();
    }
    if (!ReplaceNodesWith(*this, f.nodes))
        return 0;
    return result;
}

int CPolyCurve::SetEllipseInParallelogram(const CDPoint& a, const CDPoint& b, const CDPoint& c)
{
    if (a.Equals(b)) {
        SetSinglePoint(a);
        return 0;
    }
    const double w = a.Distance(b);
    const double h = DistanceFromLine(a, b, c);
    if (h <= kGeomTolerance) {
        SetSinglePoint(a);
        return 0;
    }
    // The ellipse in the upright box of the first side's length and the parallelogram's height,
    // turned onto the first side and sheared onto the third corner. Both steps are affine, and an
    // affine map carries a Bezier's control points exactly, so the box's corner (u, v) goes
    // straight to a + (u / w)(b - a) + (v / ±h)(c - b); the sign follows the side of the first
    // side on which c lies.
    const double theta = a.AngleTo(b);
    const double f = AngleDifference(theta, b.AngleTo(c), 0);
    const double boxHeight = f <= kPi ? h : -h;
    CPolyCurve box(GetPen(), GetBrush(), GetLayer());
    if (!box.SetEllipse(a, CDPoint(a.x + w, a.y + boxHeight))) {
        SetSinglePoint(a);
        return 0;
    }
    const CDPoint side(b.x - a.x, b.y - a.y);
    const CDPoint rise(c.x - b.x, c.y - b.y);
    CFigure fig;
    for (const CDPointType& n : box.CopyNodes()) {
        const double u = (n.x - a.x) / w;
        const double v = (n.y - a.y) / boxHeight;
        fig.Add(a.x + u * side.x + v * rise.x, a.y + u * side.y + v * rise.y, n.type);
    }
    if (!ReplaceNodesWith(*this, fig.nodes)) {
        SetSinglePoint(a);
        return 0;
    }
    return 1;
}

int CPolyCurve::SetPolygonByVertex(const CDPoint& centre, const CDPoint& vertex, int n, int direction)
{
    if (vertex.Equals(centre) || !HasEnoughSides(n)) {
        SetSinglePoint(centre);
        return 0;
    }
    const double theta0 = centre.AngleTo(vertex);
    const double r = centre.Distance(vertex);
    const double step = kTwoPi / n;
    const int sign = SignFromFlag(direction);
    CFigure f;
    f.Add(vertex, kNodeMoveTo);
    for (int i = 1; i < n; ++i)
        f.Add(OnCircle(centre, r, theta0 + i * sign * step), kNodeLineTo);
    f.Add(vertex, kNodeLineTo);
    return ReplaceNodesWith(*this, f.nodes) ? 1 : 0;
}

int CPolyCurve::SetPolygonByRadius(const CDPoint& centre, int n, double start, double radius, int direction,
                                   BOOL close)
{
    if (radius <= kGeomTolerance || !HasEnoughSides(n)) {
        SetSinglePoint(centre);
        return 0;
    }
    const CFigure f = RegularPolygon(centre, n, DegreesToRadians(start), radius, direction, close);
    return ReplaceNodesWith(*this, f.nodes) ? 1 : 0;
}

int CPolyCurve::SetPolygonAroundCircle(const CDPoint& centre, int n, double start, double inner, int direction,
                                       BOOL close)
{
    if (inner <= kGeomTolerance || !HasEnoughSides(n)) {
        SetSinglePoint(centre);
        return 0;
    }
    const double radius = inner / std::cos(kTwoPi / n / 2.0);
    const CFigure f = RegularPolygon(centre, n, DegreesToRadians(start), radius, direction, close);
    return ReplaceNodesWith(*this, f.nodes) ? 1 : 0;
}

int CPolyCurve::SetPolygonBySide(const CDPoint& centre, int n, double start, double side, int direction)
{
    if (side <= kGeomTolerance || !HasEnoughSides(n)) {
        SetSinglePoint(centre);
        return 0;
    }
    const double radius = side / (2.0 * std::sin(kTwoPi / n / 2.0));
    const CFigure f = RegularPolygon(centre, n, DegreesToRadians(start), radius, direction, TRUE);
    return ReplaceNodesWith(*this, f.nodes) ? 1 : 0;
}

int CPolyCurve::SetPolygonOnSide(const CDPoint& a, const CDPoint& b, int n, int side, CDPoint* centreOut)
{
    const double s = a.Distance(b);
    if (s <= kGeomTolerance || !HasEnoughSides(n) || (side != 1 && side != 2)) {
        CDPoint mid;
        mid.SetMidpoint(a, b);
        if (centreOut)
            *centreOut = mid;
        SetSinglePoint(mid);
        return 0;
    }
    const double step = kTwoPi / n;
    const double half = step * 0.5;
    const double radius = s / (2.0 * std::sin(half));
    const double h = a.AngleTo(b);
    const CDPoint centre = side == 1 ? CDPoint(a.x + radius * std::sin(half - h), a.y + radius * std::cos(half - h))
                                     : CDPoint(a.x + radius * std::sin(h + half), a.y - radius * std::cos(h + half));
    if (centreOut)
        *centreOut = centre;
    const double m = centre.AngleTo(a);
    const double o = centre.AngleTo(b);
    const double cw = AngleDifference(m, o, 1);
    const double ccw = AngleDifference(m, o, 0);
    const int sign = std::fabs(ccw - step) >= std::fabs(cw - step) ? -1 : 1;
    CFigure f;
    f.Add(a, kNodeMoveTo);
    f.Add(b, kNodeLineTo);
    for (int i = 2; i < n; ++i)
        f.Add(OnCircle(centre, radius, m + step * i * sign), kNodeLineTo);
    f.Add(a, kNodeLineTo);
    return ReplaceNodesWith(*this, f.nodes) ? 1 : 0;
}

namespace {

// The star of n points from the angle theta0; with a corner given, that point itself is the first
// and last node, not a point computed back from its angle.
CFigure StarFigure(const CDPoint& centre, int n, double theta0, double inner, double outer, int direction,
                   const CDPoint* corner)
{
    const double step = SignFromFlag(direction) * kTwoPi / n;
    CFigure f;
    for (int i = 0; i < n; ++i) {
        const double ai = i * step + theta0;
        if (i == 0)
            f.Add(corner ? *corner : OnCircle(centre, outer, ai), kNodeMoveTo);
        else
            f.Add(OnCircle(centre, outer, ai), kNodeLineTo);
        f.Add(OnCircle(centre, inner, ai + step / 2.0), kNodeLineTo);
    }
    f.Add(f.nodes.front().GetPoint(), kNodeLineTo);
    return f;
}

} // namespace

int CPolyCurve::SetStarByCorner(const CDPoint& centre, const CDPoint& corner, int n, double ratio, int direction)
{
    const double d = centre.Distance(corner);
    if (d <= kGeomTolerance || !HasEnoughSides(n)) {
        SetSinglePoint(centre);
        return 0;
    }
    // The inner points lie at the ratio of the corner's radius.
    const CFigure f = StarFigure(centre, n, centre.AngleTo(corner), ratio * d, d, direction, &corner);
    return ReplaceNodesWith(*this, f.nodes) ? 1 : 0;
}

int CPolyCurve::SetStar(const CDPoint& centre, int n, double start, double inner, double outer, int direction)
{
    if (outer <= kGeomTolerance || !HasEnoughSides(n)) {
        SetSinglePoint(centre);
        return 0;
    }
    const CFigure f = StarFigure(centre, n, DegreesToRadians(start), inner, outer, direction, nullptr);
    return ReplaceNodesWith(*this, f.nodes) ? 1 : 0;
}

int CPolyCurve::CompleteTriangle(const CDPoint& c) { return CompleteFirstSide(*this, c, FALSE); }

int CPolyCurve::CompleteParallelogram(const CDPoint& c) { return CompleteFirstSide(*this, c, TRUE); }

int CPolyCurve::SetArrowHead(const CDPoint& tip, double direction, double spread, double length)
{
    // Without a fill the head is two strokes meeting at the tip; with one it is the closed
    // triangle the fill needs.
    CFigure f;
    f.Add(tip, kNodeMoveTo);
    f.Add(OnCircle(tip, length, direction + spread / 2.0), kNodeLineTo);
    f.Add(OnCircle(tip, length, direction - spread / 2.0), GetBrush().IsEmpty() ? kNodeMoveTo : kNodeLineTo);
    f.Add(tip, kNodeLineTo);
    return ReplaceNodesWith(*this, f.nodes) ? 1 : 0;
}

std::vector<CDPointType> CPolyCurve::CopyNodes() const
{
    std::vector<CDPointType> out;
    out.reserve(static_cast<size_t>(m_nodes.GetCount()));
    for (POSITION pos = m_nodes.GetHeadPosition(); pos;)
        if (const CDPointType* node = m_nodes.GetNextNode(pos))
            out.push_back(*node);
    return out;
}

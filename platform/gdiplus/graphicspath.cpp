/*
 * Builds vector outlines on a QPainterPath, kept beside a flag that tells whether the last figure
 * is still open. Lines, curves and arcs go through a helper that reads the flag and either joins
 * them to the open figure or begins another; closed shapes append a figure of their own and clear
 * the flag. Because of this the order of calls shapes the outline. The fill rule lives in the
 * painter path itself, so code that replaces that path has to carry the rule over.
 */
#include "platform/gdiplus/graphicspath.h"

#include "platform/gdiplus/gdiplusqt.h"

namespace Gdiplus {

GraphicsPath::GraphicsPath(FillMode mode) : m_data(std::make_unique<PathData>())
{
    m_data->path.setFillRule(mode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
}

GraphicsPath::~GraphicsPath() = default;

// The copy takes the whole data, open-figure flag included, so segments added to it continue the
// figure where this path stood. The caller owns the result.
GraphicsPath* GraphicsPath::Clone() const
{
    auto* copy = new GraphicsPath(GetFillMode());
    *copy->m_data = *m_data;
    return copy;
}

namespace {
// Continues the open figure at p, or starts a new figure there.
void Reach(PathData& d, const QPointF& p)
{
    if (d.figureOpen) d.path.lineTo(p);
    else d.path.moveTo(p);
    d.figureOpen = true;
}
// Rejects NaN and infinities as well as magnitudes from 1e9 up.
bool Finite(REAL v) { return std::isfinite(v) && std::fabs(v) < 1e9f; }
}  // namespace

Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2)
{
    // Checked before anything is appended, so a rejected line leaves the path as it was.
    if (!Finite(x1) || !Finite(y1) || !Finite(x2) || !Finite(y2)) return Record(InvalidParameter);
    Reach(*m_data, QPointF(x1, y1));
    m_data->path.lineTo(x2, y2);
    return Ok;
}

Status GraphicsPath::AddLines(const PointF* points, int count)
{
    if (!points || count < 1) return Record(InvalidParameter);
    // With a count of 1 this is all that happens: an open figure gains a line to the point,
    // otherwise only a starting point is set.
    Reach(*m_data, QPointF(points[0].X, points[0].Y));
    for (int i = 1; i < count; ++i) m_data->path.lineTo(points[i].X, points[i].Y);
    return Ok;
}

Status GraphicsPath::AddLines(const Point* points, int count)
{
    if (!points || count < 1) return Record(InvalidParameter);
    std::vector<PointF> f(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) f[static_cast<std::size_t>(i)] = PointF(REAL(points[i].X), REAL(points[i].Y));
    return AddLines(f.data(), count);
}

Status GraphicsPath::AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4)
{
    Reach(*m_data, QPointF(x1, y1));
    m_data->path.cubicTo(x2, y2, x3, y3, x4, y4);
    return Ok;
}

Status GraphicsPath::AddBeziers(const PointF* p, int count)
{
    // One starting point plus three per curve: 4 or 7 points pass, 5 do not. With 7 the loop below
    // runs at i = 1 and i = 4.
    if (!p || count < 4 || (count - 1) % 3 != 0) return Record(InvalidParameter);
    Reach(*m_data, QPointF(p[0].X, p[0].Y));
    for (int i = 1; i + 2 < count; i += 3) m_data->path.cubicTo(p[i].X, p[i].Y, p[i + 1].X, p[i + 1].Y, p[i + 2].X, p[i + 2].Y);
    return Ok;
}

Status GraphicsPath::AddArc(const RectF& r, REAL startAngle, REAL sweepAngle)
{
    if (r.Width <= 0 || r.Height <= 0) return Record(InvalidParameter);
    const QRectF q(r.X, r.Y, r.Width, r.Height);
    // Clockwise on the device is negative for the painter's angles.
    QPainterPath start;
    // A scratch path finds where the arc begins, so that an open figure is joined to it by a line.
    // For a 100 by 50 rectangle at the origin, a start of 90 becomes -90, which is the bottom
    // middle (50, 50).
    start.arcMoveTo(q, -startAngle);
    Reach(*m_data, start.currentPosition());
    m_data->path.arcTo(q, -startAngle, -sweepAngle);
    return Ok;
}

Status GraphicsPath::AddPie(const RectF& r, REAL startAngle, REAL sweepAngle)
{
    if (r.Width <= 0 || r.Height <= 0) return Record(InvalidParameter);
    const QRectF q(r.X, r.Y, r.Width, r.Height);
    m_data->path.moveTo(q.center());
    // arcTo first draws a line from the centre to the arc's start; closing the subpath adds the
    // other straight side.
    m_data->path.arcTo(q, -startAngle, -sweepAngle);
    m_data->path.closeSubpath();
    m_data->figureOpen = false;
    return Ok;
}

Status GraphicsPath::AddRectangle(const RectF& r)
{
    m_data->path.addRect(QRectF(r.X, r.Y, r.Width, r.Height));
    m_data->figureOpen = false;
    return Ok;
}

Status GraphicsPath::AddEllipse(const RectF& r)
{
    m_data->path.addEllipse(QRectF(r.X, r.Y, r.Width, r.Height));
    m_data->figureOpen = false;
    return Ok;
}

Status GraphicsPath::AddPolygon(const PointF* points, int count)
{
    if (!points || count < 3) return Record(InvalidParameter);
    QPolygonF poly;
    for (int i = 0; i < count; ++i) poly << QPointF(points[i].X, points[i].Y);
    m_data->path.addPolygon(poly);
    // addPolygon leaves the outline open, so the last side has to be added here.
    m_data->path.closeSubpath();
    m_data->figureOpen = false;
    return Ok;
}

Status GraphicsPath::AddPolygon(const Point* points, int count)
{
    if (!points || count < 3) return Record(InvalidParameter);
    std::vector<PointF> f(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) f[static_cast<std::size_t>(i)] = PointF(REAL(points[i].X), REAL(points[i].Y));
    return AddPolygon(f.data(), count);
}

Status GraphicsPath::AddPath(const GraphicsPath* other, BOOL connect)
{
    if (!other) return Record(InvalidParameter);
    if (connect && m_data->figureOpen && other->m_data->path.elementCount() > 0) {
        const QPainterPath& o = other->m_data->path;
        m_data->path.lineTo(o.elementAt(0).x, o.elementAt(0).y);
        QPainterPath rest = o;
        m_data->path.connectPath(rest);
    } else {
        m_data->path.addPath(other->m_data->path);
    }
    // Later segments continue the appended path's last figure if that one was open.
    m_data->figureOpen = other->m_data->figureOpen;
    return Ok;
}

Status GraphicsPath::StartFigure()
{
    // Appends nothing; the next segment sees the flag and moves instead of drawing, so repeated
    // calls leave no empty figures.
    m_data->figureOpen = false;
    return Ok;
}

Status GraphicsPath::CloseFigure()
{
    m_data->path.closeSubpath();
    m_data->figureOpen = false;
    return Ok;
}

Status GraphicsPath::CloseAllFigures()
{
    QPainterPath closed;
    closed.setFillRule(m_data->path.fillRule());
    // The subpaths come back as polygons, so curves are straight segments from here on.
    for (const QPolygonF& poly : m_data->path.toSubpathPolygons()) {
        closed.addPolygon(poly);
        closed.closeSubpath();
    }
    m_data->path = closed;
    m_data->figureOpen = false;
    return Ok;
}

Status GraphicsPath::Reset()
{
    // A fresh QPainterPath starts with the odd-even rule, which would lose a winding mode.
    const Qt::FillRule rule = m_data->path.fillRule();
    m_data->path = QPainterPath();
    m_data->path.setFillRule(rule);
    m_data->figureOpen = false;
    return Ok;
}

Status GraphicsPath::Transform(const Matrix* matrix)
{
    // No matrix counts as the identity, not as an error.
    if (!matrix) return Ok;
    m_data->path = ToQt(*matrix).map(m_data->path);
    return Ok;
}

Status GraphicsPath::SetFillMode(FillMode mode)
{
    m_data->path.setFillRule(mode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    return Ok;
}

FillMode GraphicsPath::GetFillMode() const
{
    return m_data->path.fillRule() == Qt::WindingFill ? FillModeWinding : FillModeAlternate;
}

// Counts painter path elements: a Bezier adds three, and the line closing a triangle makes four.
int GraphicsPath::GetPointCount() const { return m_data->path.elementCount(); }

Status GraphicsPath::GetBounds(RectF* bounds, const Matrix* matrix) const
{
    if (!bounds) return InvalidParameter;
    // The path is mapped before it is measured, which keeps the box tight: a circle 10 wide turned
    // by 45 degrees still measures about 10, where its turned box would give 14.
    const QRectF b = matrix ? ToQt(*matrix).map(m_data->path).boundingRect() : m_data->path.boundingRect();
    *bounds = RectF(REAL(b.x()), REAL(b.y()), REAL(b.width()), REAL(b.height()));
    return Ok;
}

// The fill rule decides: inside two nested rectangles a point is out in alternate mode but in with
// winding.
BOOL GraphicsPath::IsVisible(REAL x, REAL y) const { return m_data->path.contains(QPointF(x, y)) ? TRUE : FALSE; }

}  // namespace Gdiplus

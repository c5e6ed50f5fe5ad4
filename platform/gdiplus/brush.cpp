#include "platform/gdiplus/brush.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/gdi/hatchpatterns.h"
#include "platform/gdiplus/gdiplusqt.h"

namespace Gdiplus {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Samples of the bell blend and stops of a gradient handed to the painter.
constexpr int kBellSamples = 64;
constexpr int kGradientStops = 128;
// A path gradient files its boundary edges under at most this many directions from its
// centre, this many for each edge.
constexpr long kGradientSectors = 1024;
constexpr long kSectorsPerEdge = 8;
constexpr long kMinGradientSectors = 4;
// An edge whose line passes nearer the centre than this share of its length is asked by
// every direction.
constexpr double kGradientCentreClearance = 1e-6;
// The round places of RoundPlace, one per quarter turn.
constexpr double kRoundPlaces = 4.0;
// A colour list is read from at most this many bands per grid point along the longer side.
constexpr int kBandsPerSample = 4;
// Tile points worked out beyond the bounds of the area they fill, for its smoothed edge.
constexpr int kTileMargin = 1;
// A ray this near parallel to an edge (as a share of the distance) misses it; a hit this near
// beyond an edge's end still counts.
constexpr double kParallel = 1e-12;
constexpr double kOnEdge = 1e-9;
constexpr double kGamma = 2.2;
// Spread of the bell curve: the cumulative normal over this many standard deviations.
constexpr double kBellSpread = 2.0;

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

// A channel value rounded half away from zero and clamped to 0..255, without a library call
// per channel.
ARGB ChannelOf(double x)
{
    if (!(x > 0.0)) return 0;
    if (x >= 255.0) return 255;
    const int whole = static_cast<int>(x);
    return static_cast<ARGB>(x - whole >= 0.5 ? whole + 1 : whole);
}

// The linear light of each 8-bit channel value, worked out once.
const std::array<double, 256>& LinearLight()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> out{};
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = std::pow(static_cast<double>(i) / 255.0, kGamma);
        return out;
    }();
    return table;
}

ARGB Mix(ARGB a, ARGB b, double t, bool gamma)
{
    auto ch = [&](int shift, bool linearise) {
        const ARGB ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        const double x = ca / 255.0, y = cb / 255.0;
        double v;
        if (linearise) v = std::pow(Lerp(LinearLight()[ca], LinearLight()[cb], t), 1.0 / kGamma);
        else v = Lerp(x, y, t);
        return static_cast<ARGB>(ChannelOf(v * 255.0)) << shift;
    };
    return ch(24, false) | ch(16, gamma) | ch(8, gamma) | ch(0, gamma);
}

double SCurve(double u)
{
    // Cumulative normal, scaled to run from 0 at u = 0 to 1 at u = 1.
    const double lo = std::erf(-kBellSpread), hi = std::erf(kBellSpread);
    return (std::erf((2.0 * u - 1.0) * kBellSpread) - lo) / (hi - lo);
}

ARGB InterpolatedAt(const GradientColours& c, double t, bool gamma)
{
    const auto& p = c.positions;
    if (t <= p.front()) return c.colours.front();
    for (std::size_t i = 1; i < p.size(); ++i)
        if (t <= p[i]) {
            const double span = p[i] - p[i - 1];
            return Mix(c.colours[i - 1], c.colours[i], span > 0 ? (t - p[i - 1]) / span : 1.0, gamma);
        }
    return c.colours.back();
}

QImage FlippedTile(const QImage& tile, WrapMode wrap)
{
    const bool fx = wrap == WrapModeTileFlipX || wrap == WrapModeTileFlipXY;
    const bool fy = wrap == WrapModeTileFlipY || wrap == WrapModeTileFlipXY;
    if (!fx && !fy) return tile;
    QImage out(tile.width() * (fx ? 2 : 1), tile.height() * (fy ? 2 : 1), QImage::Format_ARGB32_Premultiplied);
    out.fill(0u);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, tile);
    if (fx) p.drawImage(tile.width(), 0, tile.mirrored(true, false));
    if (fy) p.drawImage(0, tile.height(), tile.mirrored(false, true));
    if (fx && fy) p.drawImage(tile.width(), tile.height(), tile.mirrored(true, true));
    return out;
}

// Fills area with a tile that repeats in its own space, mapped to the device by toDevice;
// clamped tiles paint only their single copy.
void FillWithTile(QPainter& painter, const QPainterPath& area, const QImage& tile, WrapMode wrap,
                  const QTransform& toDevice)
{
    const QImage repeated = FlippedTile(tile, wrap);
    QBrush brush(repeated);
    brush.setTransform(toDevice);
    if (wrap == WrapModeClamp) {
        QPainterPath one;
        one.addRect(QRectF(0, 0, tile.width(), tile.height()));
        painter.fillPath(area.intersected(toDevice.map(one)), brush);
    } else {
        painter.fillPath(area, brush);
    }
}

}  // namespace

// Blends and colour lists ------------------------------------------------------------------

double GradientBlend::FactorAt(double t) const
{
    if (factors.empty()) return t;
    if (t <= positions.front()) return factors.front();
    for (std::size_t i = 1; i < positions.size(); ++i)
        if (t <= positions[i]) {
            const double span = positions[i] - positions[i - 1];
            return span > 0 ? Lerp(factors[i - 1], factors[i], (t - positions[i - 1]) / span) : factors[i];
        }
    return factors.back();
}

Status GradientBlend::SetCustom(const REAL* f, const REAL* p, int count)
{
    if (!f || !p || count < 2 || p[0] != 0.0f || p[count - 1] != 1.0f) return InvalidParameter;
    for (int i = 1; i < count; ++i)
        if (p[i] < p[i - 1]) return InvalidParameter;
    factors.assign(f, f + count);
    positions.assign(p, p + count);
    return Ok;
}

Status GradientBlend::SetBell(REAL focus, REAL scale)
{
    if (focus < 0 || focus > 1 || scale < 0 || scale > 1) return InvalidParameter;
    factors.clear();
    positions.clear();
    for (int i = 0; i <= kBellSamples; ++i) {
        const double t = static_cast<double>(i) / kBellSamples;
        double f;
        if (t <= focus) f = focus > 0 ? SCurve(t / focus) : 1.0;
        else f = focus < 1 ? SCurve((1.0 - t) / (1.0 - focus)) : 1.0;
        positions.push_back(static_cast<REAL>(t));
        factors.push_back(static_cast<REAL>(f * scale));
    }
    return Ok;
}

Status GradientBlend::SetTriangular(REAL focus, REAL scale)
{
    if (focus < 0 || focus > 1 || scale < 0 || scale > 1) return InvalidParameter;
    factors.clear();
    positions.clear();
    if (focus > 0) {
        positions.push_back(0);
        factors.push_back(0);
    }
    positions.push_back(focus);
    factors.push_back(scale);
    if (focus < 1) {
        positions.push_back(1);
        factors.push_back(0);
    }
    if (positions.front() != 0) positions.front() = 0;
    return Ok;
}

Status GradientColours::Set(const Color* c, const REAL* p, int count)
{
    if (!c || !p || count < 2 || p[0] != 0.0f || p[count - 1] != 1.0f) return InvalidParameter;
    for (int i = 1; i < count; ++i)
        if (p[i] < p[i - 1]) return InvalidParameter;
    colours.clear();
    for (int i = 0; i < count; ++i) colours.push_back(c[i].GetValue());
    positions.assign(p, p + count);
    return Ok;
}

// Linear gradient ---------------------------------------------------------------------------

LinearGradientBrush::LinearGradientBrush(const PointF& p1, const PointF& p2, const Color& c1, const Color& c2)
    : Brush(BrushTypeLinearGradient), m_p1(p1), m_p2(p2), m_c1(c1), m_c2(c2)
{
}

LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& c1, const Color& c2, LinearGradientMode mode)
    : Brush(BrushTypeLinearGradient), m_c1(c1), m_c2(c2)
{
    switch (mode) {
    case LinearGradientModeVertical: InitFromRect(rect, 90); break;
    case LinearGradientModeForwardDiagonal: InitFromRect(rect, 45); break;
    case LinearGradientModeBackwardDiagonal: InitFromRect(rect, 135); break;
    default: InitFromRect(rect, 0); break;
    }
}

LinearGradientBrush::LinearGradientBrush(const Rect& r, const Color& c1, const Color& c2, LinearGradientMode mode)
    : LinearGradientBrush(RectF(REAL(r.X), REAL(r.Y), REAL(r.Width), REAL(r.Height)), c1, c2, mode)
{
}

LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& c1, const Color& c2, REAL angle, BOOL)
    : Brush(BrushTypeLinearGradient), m_c1(c1), m_c2(c2)
{
    InitFromRect(rect, angle);
}

void LinearGradientBrush::InitFromRect(const RectF& r, REAL angle)
{
    if (r.Width <= 0 || r.Height <= 0) m_status = InvalidParameter;
    // The gradient line runs through the centre at the angle, long enough that the lines at
    // right angles through its ends touch the rectangle's far corners.
    const double a = angle * kPi / 180.0;
    const double ux = std::cos(a), uy = std::sin(a);
    const double cx = r.X + r.Width / 2.0, cy = r.Y + r.Height / 2.0;
    const double half = (std::fabs(ux) * r.Width + std::fabs(uy) * r.Height) / 2.0;
    m_p1 = PointF(REAL(cx - ux * half), REAL(cy - uy * half));
    m_p2 = PointF(REAL(cx + ux * half), REAL(cy + uy * half));
}

Status LinearGradientBrush::SetLinearColors(const Color& c1, const Color& c2)
{
    m_c1 = c1;
    m_c2 = c2;
    return Ok;
}

ARGB LinearGradientBrush::ColourAt(double t) const
{
    t = std::clamp(t, 0.0, 1.0);
    if (!m_interp.colours.empty()) return InterpolatedAt(m_interp, t, m_gamma);
    return Mix(m_c1.GetValue(), m_c2.GetValue(), m_blend.FactorAt(t), m_gamma);
}

std::vector<double> LinearGradientBrush::StraightRuns() const
{
    if (m_gamma) return {};
    std::vector<double> out;
    if (!m_interp.colours.empty()) out.assign(m_interp.positions.begin(), m_interp.positions.end());
    else if (!m_blend.factors.empty()) out.assign(m_blend.positions.begin(), m_blend.positions.end());
    else out = {0.0, 1.0};
    for (std::size_t i = 1; i < out.size(); ++i)
        if (!(out[i] > out[i - 1])) return {};
    return out;
}

// Path gradient -----------------------------------------------------------------------------

PathGradientBrush::PathGradientBrush(const GraphicsPath* path) : Brush(BrushTypePathGradient)
{
    if (!path) {
        m_status = InvalidParameter;
        return;
    }
    for (const QPolygonF& poly : path->Data()->path.toSubpathPolygons()) {
        std::vector<PointF> fig;
        for (const QPointF& p : poly) fig.emplace_back(REAL(p.x()), REAL(p.y()));
        if (fig.size() >= 2) m_figures.push_back(std::move(fig));
    }
    m_wrap = WrapModeClamp;
    const RectF b = Bounds();
    m_centrePoint = PointF(b.X + b.Width / 2, b.Y + b.Height / 2);
    m_surround.push_back(0xFFFFFFFFu);
    if (m_figures.empty()) m_status = InvalidParameter;
}

PathGradientBrush::PathGradientBrush(const PointF* points, int count, WrapMode wrap) : Brush(BrushTypePathGradient)
{
    InitFromPoints(points, count);
    m_wrap = wrap;
}

PathGradientBrush::PathGradientBrush(const Point* points, int count, WrapMode wrap) : Brush(BrushTypePathGradient)
{
    std::vector<PointF> f;
    for (int i = 0; points && i < count; ++i) f.emplace_back(REAL(points[i].X), REAL(points[i].Y));
    InitFromPoints(f.data(), static_cast<int>(f.size()));
    m_wrap = wrap;
}

void PathGradientBrush::InitFromPoints(const PointF* points, int count)
{
    if (!points || count < 2) {
        m_status = InvalidParameter;
        return;
    }
    // The centre is the mean of the points.
    double sx = 0, sy = 0;
    m_figures.emplace_back(points, points + count);
    for (int i = 0; i < count; ++i) {
        sx += points[i].X;
        sy += points[i].Y;
    }
    m_centrePoint = PointF(REAL(sx / count), REAL(sy / count));
    m_surround.push_back(0xFFFFFFFFu);
}

Status PathGradientBrush::SetSurroundColors(const Color* colours, int* count)
{
    if (!colours || !count || *count < 1) return InvalidParameter;
    std::size_t points = 0;
    for (const auto& f : m_figures) points += f.size();
    if (static_cast<std::size_t>(*count) > points) return InvalidParameter;
    m_surround.clear();
    for (int i = 0; i < *count; ++i) m_surround.push_back(colours[i].GetValue());
    return Ok;
}

RectF PathGradientBrush::Bounds() const
{
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    for (const auto& f : m_figures)
        for (const PointF& p : f) {
            x0 = std::min<double>(x0, p.X);
            y0 = std::min<double>(y0, p.Y);
            x1 = std::max<double>(x1, p.X);
            y1 = std::max<double>(y1, p.Y);
        }
    if (x1 < x0) return {};
    return RectF(REAL(x0), REAL(y0), REAL(x1 - x0), REAL(y1 - y0));
}

ARGB PathGradientBrush::ColourAt(REAL x, REAL y) const
{
    // Inside test (alternate), and the boundary point on the ray from the centre through (x, y).
    bool inside = false;
    const double cx = m_centrePoint.X, cy = m_centrePoint.Y;
    const double dx = x - cx, dy = y - cy;
    const double dist = std::hypot(dx, dy);
    double bestS = -1, farS = -1;
    std::size_t bestIndex = 0, farIndex = 0;
    double bestU = 0, farU = 0;
    std::size_t base = 0;
    for (const auto& f : m_figures) {
        const std::size_t n = f.size();
        for (std::size_t i = 0; i < n; ++i) {
            const PointF& a = f[i];
            const PointF& b = f[(i + 1) % n];
            if (((a.Y > y) != (b.Y > y)) && (x < (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X)) inside = !inside;
            if (dist <= 0) continue;
            // Ray c + s*u (u unit) against segment a + v*(b - a).
            const double ux = dx / dist, uy = dy / dist;
            const double ex = b.X - a.X, ey = b.Y - a.Y;
            const double den = ux * ey - uy * ex;
            if (std::fabs(den) < 1e-12) continue;
            const double ax = a.X - cx, ay = a.Y - cy;
            const double s = (ax * ey - ay * ex) / den;
            const double v = (ax * uy - ay * ux) / den;
            if (v < -1e-9 || v > 1 + 1e-9 || s <= 0) continue;
            if (s >= dist - 1e-9 && (bestS < 0 || s < bestS)) {
                bestS = s;
                bestIndex = base + i;
                bestU = v;
            }
            if (s > farS) {
                farS = s;
                farIndex = base + i;
                farU = v;
            }
        }
        base += n;
    }
    if (!inside) return 0;
    if (dist <= 0) return m_centre.GetValue();
    if (bestS < 0) {
        bestS = farS;
        bestIndex = farIndex;
        bestU = farU;
    }
    return ColourOfHit(dx, dy, dist, bestS, bestIndex, bestU);
}

ARGB PathGradientBrush::ColourOfHit(double dx, double dy, double dist, double bestS, std::size_t bestIndex,
                                    double bestU) const
{
    if (bestS <= 0) return m_centre.GetValue();
    // Position from the boundary (0) to the focus boundary (1).
    const double ux = dx / dist, uy = dy / dist;
    const double inner = bestS * std::hypot(m_focusX * ux, m_focusY * uy);
    const double t = bestS - inner > 1e-9 ? std::clamp((bestS - dist) / (bestS - inner), 0.0, 1.0) : 1.0;
    if (!m_interp.colours.empty()) return InterpolatedAt(m_interp, t, m_gamma);
    // Surround colour along the edge hit: only a gradient without a colour list blends it.
    auto surround = [&](std::size_t k) { return m_surround[std::min(k, m_surround.size() - 1)]; };
    std::size_t figureStart = 0, figureSize = 0;
    for (const auto& f : m_figures) {
        if (bestIndex < figureStart + f.size()) {
            figureSize = f.size();
            break;
        }
        figureStart += f.size();
    }
    const std::size_t next = figureStart + ((bestIndex - figureStart + 1) % std::max<std::size_t>(figureSize, 1));
    const ARGB edge = Mix(surround(bestIndex), surround(next), std::clamp(bestU, 0.0, 1.0), m_gamma);
    return Mix(edge, m_centre.GetValue(), m_blend.FactorAt(t), m_gamma);
}

namespace {

// A direction's place round the centre without a trigonometric call: 0 up to 4 as the angle
// goes once round from the x axis, rising with it.
double RoundPlace(double x, double y)
{
    if (y >= 0) return x >= 0 ? y / (x + y) : 1.0 - x / (y - x);
    return x < 0 ? 2.0 - y / (-x - y) : 3.0 + x / (x - y);
}

// The colour list of a gradient sampled in equal bands of its position, each band the
// colour at its middle.
class ColourBands {
public:
    ColourBands(const GradientColours& colours, bool gamma, int limit)
    {
        // Bands narrow enough that a colour moves by at most half a level across one, unless
        // the grid could not tell them apart.
        double narrowest = 1.0;
        for (std::size_t i = 1; i < colours.positions.size(); ++i) {
            const double span = colours.positions[i] - colours.positions[i - 1];
            if (span > 0) narrowest = std::min(narrowest, span);
        }
        const int count = std::clamp(static_cast<int>(std::ceil(kLevels / narrowest)), 1, std::max(1, limit));
        m_bands.resize(static_cast<std::size_t>(count));
        // The bands in order walk the stops once; each channel runs straight between two stops.
        const auto& p = colours.positions;
        const auto& c = colours.colours;
        std::size_t stop = 1;
        const double width = 1.0 / count;
        double perSpan = 0.0;
        for (int k = 0; k < count; ++k) {
            const double t = (k + 0.5) * width;
            const std::size_t was = stop;
            while (stop + 1 < p.size() && t > p[stop]) ++stop;
            const double span = p[stop] - p[stop - 1];
            if (k == 0 || stop != was) perSpan = span > 0 ? 1.0 / span : 0.0;
            const double along = span > 0 ? std::clamp((t - p[stop - 1]) * perSpan, 0.0, 1.0) : 1.0;
            m_bands[static_cast<std::size_t>(k)] = gamma ? Mix(c[stop - 1], c[stop], along, true)
                                                         : Blend(c[stop - 1], c[stop], along);
        }
        m_scale = count;
    }
    ARGB At(double t) const
    {
        const double k = t * m_scale;
        if (!(k > 0)) return m_bands.front();
        return k < m_scale ? m_bands[static_cast<std::size_t>(k)] : m_bands.back();
    }

private:
    static constexpr double kLevels = 255.0;
    // Channels between two colours, each rounded half up (they never leave 0..255).
    static ARGB Blend(ARGB a, ARGB b, double t)
    {
        ARGB out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
            out |= static_cast<ARGB>(ca + (cb - ca) * t + 0.5) << shift;
        }
        return out;
    }
    std::vector<ARGB> m_bands;
    double m_scale = 1.0;
};

// The rectangle a path of four sides parallel to the axes encloses, if it is one: filled as a
// rectangle, the painter skips the path's edge walk and covers the same pixels.
std::optional<QRectF> AxisAlignedRectangle(const QPainterPath& area)
{
    const int count = area.elementCount();
    if (count != 4 && count != 5)
        return std::nullopt;
    std::array<QPointF, 4> corners;
    for (int i = 0; i < 4; ++i) {
        const QPainterPath::Element& e = area.elementAt(i);
        if (e.type != (i == 0 ? QPainterPath::MoveToElement : QPainterPath::LineToElement))
            return std::nullopt;
        corners[static_cast<std::size_t>(i)] = QPointF(e.x, e.y);
    }
    if (count == 5) {
        const QPainterPath::Element& last = area.elementAt(4);
        if (last.type != QPainterPath::LineToElement || QPointF(last.x, last.y) != corners[0])
            return std::nullopt;
    }
    const QPointF& a = corners[0];
    const QPointF& b = corners[1];
    const QPointF& c = corners[2];
    const QPointF& d = corners[3];
    const bool acrossFirst = a.y() == b.y() && b.x() == c.x() && c.y() == d.y() && d.x() == a.x();
    const bool downFirst = a.x() == b.x() && b.y() == c.y() && c.x() == d.x() && d.y() == a.y();
    if (!acrossFirst && !downFirst)
        return std::nullopt;
    // Whole device units only: between them the rectangle's rounding and the path's pixel
    // centres could part by a pixel.
    for (const double v : {a.x(), a.y(), c.x(), c.y()}) {
        if (v != std::floor(v))
            return std::nullopt;
    }
    const QRectF rect = QRectF(a, c).normalized();
    if (rect.isEmpty())
        return std::nullopt;
    return rect;
}

// Fills the area with the brush; a rectangle on a painter that draws without smoothing and at
// most moves by whole device units is filled as one.
void FillArea(QPainter& painter, const QPainterPath& area, const QBrush& brush)
{
    const QTransform& t = painter.transform();
    const bool wholeShift = t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx())
                            && t.dy() == std::floor(t.dy());
    if (wholeShift && !painter.testRenderHint(QPainter::Antialiasing)) {
        if (const std::optional<QRectF> rect = AxisAlignedRectangle(area)) {
            painter.fillRect(*rect, brush);
            return;
        }
    }
    painter.fillPath(area, brush);
}

}  // namespace

bool PathGradientBrush::SampleAroundCentre(double x0, double sx, int w, double y0, double sy, int h, ARGB* out,
                                           std::size_t stride) const
{
    // Only one figure that goes once round the centre, every edge turning the same way about
    // it, so that every ray from the centre meets exactly one edge.
    if (m_figures.size() != 1 || m_interp.colours.empty()) return false;
    const std::vector<PointF>& f = m_figures.front();
    const std::size_t n = f.size();
    if (n < 3) return false;
    const double cx = m_centrePoint.X, cy = m_centrePoint.Y;
    struct Edge {
        double ax, ay, ex, ey, perReach;
    };
    std::vector<Edge> edges;
    edges.reserve(n);
    int turning = 0, rounds = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const PointF& a = f[i];
        const PointF& b = f[(i + 1) % n];
        const double ax = a.X - cx, ay = a.Y - cy, bx = b.X - cx, by = b.Y - cy;
        const double ex = b.X - a.X, ey = b.Y - a.Y;
        // The clearance test of SampleGrid, in squares.
        const double lengthSquared = ex * ex + ey * ey;
        const double cross = ax * by - ay * bx;
        const double nearSquared = kGradientCentreClearance * kGradientCentreClearance * lengthSquared;
        if (!(ax * ax + ay * ay > nearSquared && bx * bx + by * by > nearSquared
              && std::fabs(cross) > kGradientCentreClearance * lengthSquared))
            return false;
        const int way = cross > 0 ? 1 : -1;
        if (turning != 0 && way != turning) return false;
        turning = way;
        if ((ay > 0) != (by > 0) && ax - ay * (bx - ax) / (by - ay) > 0) ++rounds;
        edges.push_back(Edge{ax, ay, ex, ey, 1.0 / cross});
    }
    if (rounds != 1) return false;
    const ColourBands bands(m_interp, m_gamma != FALSE, kBandsPerSample * std::max(w, h));
    const bool focused = m_focusX != 0 || m_focusY != 0;
    // The edge a point's ray meets, and the share of the way out to it that the point lies,
    // when the ray meets that edge.
    auto meets = [&](const Edge& e, double dx, double dy, double* share) {
        const double d = dx * e.ey - dy * e.ex;
        *share = d * e.perReach;
        if (!(*share > 0)) return false;
        const double along = d < 0 ? e.ay * dx - e.ax * dy : e.ax * dy - e.ay * dx;
        const double across = std::fabs(d);
        return along >= -kOnEdge * across && along <= (1 + kOnEdge) * across;
    };
    const ARGB centre = m_centre.GetValue();
    std::size_t rowStart = 0;
    for (int j = 0; j < h; ++j) {
        const double dy = REAL(y0 + (j + 0.5) * sy) - cy;
        ARGB* row = out + static_cast<std::size_t>(j) * stride;
        // A row starts near where the row before it started.
        std::size_t at = rowStart;
        for (int i = 0; i < w; ++i) {
            const double dx = REAL(x0 + (i + 0.5) * sx) - cx;
            if (dx == 0 && dy == 0) {
                row[i] = centre;
                continue;
            }
            // Along a row the ray turns slowly: from the last point's edge, step the way the ray
            // lies past its ends (half way round from an edge it points away from), then, should
            // that fail, ask every edge.
            double share = 0;
            bool found = false;
            for (std::size_t tries = 0; !found && tries < n; ++tries) {
                const Edge& e = edges[at];
                const double d = dx * e.ey - dy * e.ex;
                share = d * e.perReach;
                if (!(share > 0)) {
                    at = (at + n / 2) % n;
                    continue;
                }
                const double along = d < 0 ? e.ay * dx - e.ax * dy : e.ax * dy - e.ay * dx;
                const double across = std::fabs(d);
                if (along < -kOnEdge * across) at = at > 0 ? at - 1 : n - 1;
                else if (along > (1 + kOnEdge) * across) at = at + 1 < n ? at + 1 : 0;
                else found = true;
            }
            for (std::size_t k = 0; !found && k < n; ++k)
                if (meets(edges[k], dx, dy, &share)) {
                    at = k;
                    found = true;
                }
            if (i == 0) rowStart = at;
            if (!found || share >= 1) {
                row[i] = 0;
                continue;
            }
            if (!focused) {
                row[i] = bands.At(1 - share);
                continue;
            }
            const double inner =
                std::sqrt((m_focusX * m_focusX * dx * dx + m_focusY * m_focusY * dy * dy) / (dx * dx + dy * dy));
            row[i] = bands.At(inner < 1 - kOnEdge ? (1 - share) / (1 - inner) : 1.0);
        }
    }
    return true;
}

void PathGradientBrush::SampleGrid(double x0, double sx, int w, double y0, double sy, int h, ARGB* out,
                                   std::size_t stride) const
{
    if (w <= 0 || h <= 0 || !out) return;
    if (SampleAroundCentre(x0, sx, w, y0, sy, h, out, stride)) return;
    const double cx = m_centrePoint.X, cy = m_centrePoint.Y;
    // The edges in boundary order, each filed under the directions from the centre in which a
    // ray can meet it (one sector more on either side); an edge the centre lies on, or close
    // to, under every direction.
    struct Edge {
        PointF a, b;
        std::size_t index;
        double ax, ay, ex, ey, reach;  // a from the centre, the edge's run, and a x run
    };
    std::vector<Edge> edges;
    // Each edge's first and last sector (the last may pass the end and wrap), or none for an
    // edge under every direction; then the sectors' lists laid end to end.
    struct Span {
        long first, last;
        bool everywhere;
    };
    std::vector<Span> spans;
    std::size_t base = 0;
    for (const auto& f : m_figures) base += f.size();
    edges.reserve(base);
    spans.reserve(base);
    const long sectorCount = std::clamp(static_cast<long>(base) * kSectorsPerEdge, kMinGradientSectors, kGradientSectors);
    const double perSector = static_cast<double>(sectorCount) / kRoundPlaces;
    auto sectorOf = [&](double dx, double dy) {
        const auto k = static_cast<long>(RoundPlace(dx, dy) * perSector);
        return static_cast<std::size_t>(std::min(k, sectorCount - 1));
    };
    base = 0;
    for (const auto& f : m_figures) {
        const std::size_t n = f.size();
        for (std::size_t i = 0; i < n; ++i) {
            const PointF& a = f[i];
            const PointF& b = f[(i + 1) % n];
            const double ax = a.X - cx, ay = a.Y - cy, bx = b.X - cx, by = b.Y - cy;
            const double ex = b.X - a.X, ey = b.Y - a.Y;
            edges.push_back(Edge{a, b, base + i, ax, ay, ex, ey, ax * ey - ay * ex});
            const double length = std::sqrt(ex * ex + ey * ey);
            const double cross = ax * by - ay * bx;
            const double near = kGradientCentreClearance * length;
            if (std::sqrt(ax * ax + ay * ay) <= near || std::sqrt(bx * bx + by * by) <= near
                || std::fabs(cross) <= near * length) {
                spans.push_back(Span{0, 0, true});
                continue;
            }
            // The directions between the ends, the short way round.
            double from = RoundPlace(ax, ay), to = RoundPlace(bx, by);
            if (cross < 0) std::swap(from, to);
            if (to < from) to += kRoundPlaces;
            const auto first = static_cast<long>(std::floor(from * perSector)) - 1;
            const auto last = std::min(static_cast<long>(std::floor(to * perSector)) + 1, first + sectorCount - 1);
            spans.push_back(Span{first, last, false});
        }
        base += n;
    }
    auto wrapped = [&](long k) { return static_cast<std::size_t>(((k % sectorCount) + sectorCount) % sectorCount); };
    std::vector<std::uint32_t> sectorStart(static_cast<std::size_t>(sectorCount) + 1, 0);
    std::size_t everywhere = 0;
    for (const Span& span : spans) {
        if (span.everywhere) {
            ++everywhere;
            continue;
        }
        for (long k = span.first; k <= span.last; ++k) ++sectorStart[wrapped(k) + 1];
    }
    for (std::size_t k = 0; k < static_cast<std::size_t>(sectorCount); ++k)
        sectorStart[k + 1] += sectorStart[k] + static_cast<std::uint32_t>(everywhere);
    std::vector<std::uint32_t> sectorEdges(sectorStart.back());
    {
        std::vector<std::uint32_t> filled(sectorStart.begin(), sectorStart.end() - 1);
        for (std::size_t at = 0; at < spans.size(); ++at) {
            const Span& span = spans[at];
            if (span.everywhere) {
                for (std::size_t k = 0; k < filled.size(); ++k) sectorEdges[filled[k]++] = static_cast<std::uint32_t>(at);
                continue;
            }
            for (long k = span.first; k <= span.last; ++k) sectorEdges[filled[wrapped(k)]++] = static_cast<std::uint32_t>(at);
        }
    }
    auto sectorEdgesOf = [&](double dx, double dy) {
        const std::size_t k = sectorOf(dx, dy);
        return std::span<const std::uint32_t>(sectorEdges.data() + sectorStart[k], sectorEdges.data() + sectorStart[k + 1]);
    };
    // A colour list colours a point by its position between boundary and centre alone, read
    // from bands; without one, the edge the ray meets blends its ends' colours.
    const bool banded = !m_interp.colours.empty();
    std::optional<ColourBands> bands;
    if (banded) bands.emplace(m_interp, m_gamma != FALSE, kBandsPerSample * std::max(w, h));
    const bool focused = m_focusX != 0 || m_focusY != 0;
    std::vector<REAL> crossings;
    for (int j = 0; j < h; ++j) {
        const REAL y = REAL(y0 + (j + 0.5) * sy);
        // The inside test of every point of the row: the boundary's crossings of it, in order.
        crossings.clear();
        for (const Edge& e : edges) {
            const PointF& a = e.a;
            const PointF& b = e.b;
            if ((a.Y > y) != (b.Y > y)) crossings.push_back((b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X);
        }
        std::sort(crossings.begin(), crossings.end());
        std::size_t passed = 0;
        ARGB* row = out + static_cast<std::size_t>(j) * stride;
        for (int i = 0; i < w; ++i) {
            const REAL x = REAL(x0 + (i + 0.5) * sx);
            while (passed < crossings.size() && !(x < crossings[passed])) ++passed;
            if ((crossings.size() - passed) % 2 == 0) {
                row[i] = 0;
                continue;
            }
            const double dx = x - cx, dy = y - cy;
            if (banded) {
                if (dx == 0 && dy == 0) {
                    row[i] = m_centre.GetValue();
                    continue;
                }
                // Each edge met at s from the centre, as the share dist / s of the way out to
                // it: the nearest edge at or beyond the point has the largest share up to one,
                // the farthest edge the smallest.
                const double size = std::fabs(dx) + std::fabs(dy);
                double nearest = -1, farthest = 0;
                for (const std::uint32_t at : sectorEdgesOf(dx, dy)) {
                    const Edge& e = edges[at];
                    const double d = dx * e.ey - dy * e.ex;
                    const double along = e.ax * dy - e.ay * dx;
                    const double across = std::fabs(d);
                    if (across < kParallel * size || e.reach == 0) continue;
                    const double share = d / e.reach;
                    const double v = d < 0 ? -along : along;
                    if (v < -kOnEdge * across || v > (1 + kOnEdge) * across || !(share > 0)) continue;
                    if (share <= 1 + kOnEdge && share > nearest) nearest = share;
                    if (farthest == 0 || share < farthest) farthest = share;
                }
                if (nearest < 0) nearest = farthest;
                if (nearest <= 0) {
                    row[i] = m_centre.GetValue();
                    continue;
                }
                const double inner =
                    focused ? std::sqrt(m_focusX * m_focusX * dx * dx + m_focusY * m_focusY * dy * dy)
                                  / std::sqrt(dx * dx + dy * dy)
                            : 0.0;
                row[i] = bands->At(inner < 1 - kOnEdge ? (1 - nearest) / (1 - inner) : 1.0);
                continue;
            }
            const double dist = std::hypot(dx, dy);
            if (dist <= 0) {
                row[i] = m_centre.GetValue();
                continue;
            }
            double bestS = -1, farS = -1;
            std::size_t bestIndex = 0, farIndex = 0;
            double bestU = 0, farU = 0;
            for (const std::uint32_t at : sectorEdgesOf(dx, dy)) {
                const PointF& a = edges[at].a;
                const PointF& b = edges[at].b;
                const double ux = dx / dist, uy = dy / dist;
                const double ex = b.X - a.X, ey = b.Y - a.Y;
                const double den = ux * ey - uy * ex;
                if (std::fabs(den) < 1e-12) continue;
                const double ax = a.X - cx, ay = a.Y - cy;
                const double s = (ax * ey - ay * ex) / den;
                const double v = (ax * uy - ay * ux) / den;
                if (v < -1e-9 || v > 1 + 1e-9 || s <= 0) continue;
                if (s >= dist - 1e-9 && (bestS < 0 || s < bestS)) {
                    bestS = s;
                    bestIndex = edges[at].index;
                    bestU = v;
                }
                if (s > farS) {
                    farS = s;
                    farIndex = edges[at].index;
                    farU = v;
                }
            }
            if (bestS < 0) {
                bestS = farS;
                bestIndex = farIndex;
                bestU = farU;
            }
            row[i] = ColourOfHit(dx, dy, dist, bestS, bestIndex, bestU);
        }
    }
}

// Texture -----------------------------------------------------------------------------------

TextureBrush::TextureBrush(Image* image, WrapMode wrap) : Brush(BrushTypeTextureFill), m_wrap(wrap)
{
    if (!image || image->GetWidth() == 0) {
        m_status = InvalidParameter;
        return;
    }
    m_image.reset(image->Clone());
}

TextureBrush::TextureBrush(const TextureBrush& other)
    : Brush(other), m_image(other.m_image ? other.m_image->Clone() : nullptr), m_wrap(other.m_wrap),
      m_transform(other.m_transform)
{
}

TextureBrush::~TextureBrush() = default;

// Painting ----------------------------------------------------------------------------------

void PaintBrush(QPainter& painter, const QPainterPath& area, const Brush& brush, const QTransform& world)
{
    switch (brush.GetType()) {
    case BrushTypeSolidColor: {
        Color c;
        static_cast<const SolidBrush&>(brush).GetColor(&c);
        painter.fillPath(area, ToQt(c.GetValue()));
        break;
    }
    case BrushTypeHatchFill: {
        const auto& h = static_cast<const HatchBrush&>(brush);
        Color fore, back;
        h.GetForegroundColor(&fore);
        h.GetBackgroundColor(&back);
        QImage tile(kHatchSize, kHatchSize, QImage::Format_ARGB32);
        for (int y = 0; y < kHatchSize; ++y)
            for (int x = 0; x < kHatchSize; ++x)
                tile.setPixel(x, y, HatchBit(h.GetHatchStyle(), x, y) ? fore.GetValue() : back.GetValue());
        // Hatches are aligned to the device, whatever the world transform.
        painter.fillPath(area, QBrush(tile));
        break;
    }
    case BrushTypeLinearGradient: {
        const auto& g = static_cast<const LinearGradientBrush&>(brush);
        QLinearGradient q(QPointF(g.Start().X, g.Start().Y), QPointF(g.End().X, g.End().Y));
        // Handed over at once: stop by stop, each would search the stops before it. Colours
        // that run straight between positions are those positions' stops, which the painter
        // joins exactly as they run; others are sampled.
        QGradientStops stops;
        const std::vector<double> runs = g.StraightRuns();
        if (!runs.empty()) {
            stops.reserve(static_cast<qsizetype>(runs.size()));
            for (const double t : runs) stops.append(QGradientStop(t, ToQt(g.ColourAt(t))));
        } else {
            stops.reserve(kGradientStops + 1);
            for (int i = 0; i <= kGradientStops; ++i) {
                const double t = static_cast<double>(i) / kGradientStops;
                stops.append(QGradientStop(t, ToQt(g.ColourAt(t))));
            }
        }
        q.setStops(stops);
        switch (g.GetWrapMode()) {
        case WrapModeClamp: q.setSpread(QGradient::PadSpread); break;
        case WrapModeTile: q.setSpread(QGradient::RepeatSpread); break;
        default: q.setSpread(QGradient::ReflectSpread); break;
        }
        QBrush b(q);
        b.setTransform(ToQt(g.Transform()) * world);
        FillArea(painter, area, b);
        break;
    }
    case BrushTypePathGradient: {
        const auto& g = static_cast<const PathGradientBrush&>(brush);
        const RectF bounds = g.Bounds();
        if (bounds.Width <= 0 || bounds.Height <= 0) break;
        const QTransform toDevice = ToQt(g.Transform()) * world;
        // Sample at about the device resolution.
        const double scale = std::max(1.0, std::sqrt(std::fabs(toDevice.determinant())));
        const int w = std::clamp(static_cast<int>(std::ceil(bounds.Width * scale)), 1, 4096);
        const int h = std::clamp(static_cast<int>(std::ceil(bounds.Height * scale)), 1, 4096);
        const double sx = bounds.Width / w, sy = bounds.Height / h;
        static_assert(sizeof(QRgb) == sizeof(ARGB));
        QTransform tileToBrush;
        tileToBrush.translate(bounds.X, bounds.Y);
        tileToBrush.scale(sx, sy);
        // When the area lies within one tile, only the tile's points under it are worked out,
        // as a tile of their own: its repeats, if any, lie beyond the area.
        QRect needed(0, 0, w, h);
        bool invertible = false;
        const QTransform toTile = (tileToBrush * toDevice).inverted(&invertible);
        if (invertible) {
            const QRect under =
                toTile.mapRect(area.boundingRect()).toAlignedRect().adjusted(-kTileMargin, -kTileMargin, kTileMargin, kTileMargin);
            if (g.GetWrapMode() == WrapModeClamp || needed.contains(under)) needed &= under;
        }
        if (needed.isEmpty()) break;
        const double left = bounds.X + needed.x() * sx, top = bounds.Y + needed.y() * sy;
        QImage tile(needed.size(), QImage::Format_ARGB32);
        auto* points = reinterpret_cast<ARGB*>(tile.bits());
        const std::size_t stride = static_cast<std::size_t>(tile.bytesPerLine()) / sizeof(ARGB);
        g.SampleGrid(left, sx, needed.width(), top, sy, needed.height(), points, stride);
        QTransform neededToBrush;
        neededToBrush.translate(left, top);
        neededToBrush.scale(sx, sy);
        // Opaque and empty points read the same premultiplied; others are converted.
        bool translucent = false;
        for (int j = 0; j < tile.height() && !translucent; ++j)
            for (int i = 0; i < tile.width() && !translucent; ++i) {
                const ARGB alpha = points[static_cast<std::size_t>(j) * stride + static_cast<std::size_t>(i)] >> 24;
                translucent = alpha != 0 && alpha != 0xFF;
            }
        if (translucent) tile = tile.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        else tile.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
        FillWithTile(painter, area, tile, g.GetWrapMode(), neededToBrush * toDevice);
        break;
    }
    case BrushTypeTextureFill: {
        const auto& t = static_cast<const TextureBrush&>(brush);
        if (!t.GetImage()) break;
        FillWithTile(painter, area, t.GetImage()->Data()->image.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     t.GetWrapMode(), ToQt(t.Transform()) * world);
        break;
    }
    }
}

}  // namespace Gdiplus

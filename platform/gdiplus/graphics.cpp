#include "platform/gdiplus/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/gdi/cdc.h"
#include "platform/gdi/cpen.h"
#include "platform/gdi/dcbackend.h"
#include "platform/gdi/qtbackend.h"
#include "platform/gdiplus/gdiplusqt.h"

namespace Gdiplus {

namespace {

// Graphics made over a device context draw in its logical units, as GDI+ does over a mapped
// context: a window's scroll position moves them, and a printer's metric, y-up mapping puts them
// on the paper where the context's own lines go.
QTransform MappingOf(HDC dc)
{
    if (!dc) return QTransform();
    const CSize window = dc->GetWindowExt(), viewport = dc->GetViewportExt();
    const CPoint windowOrg = dc->GetWindowOrg(), viewportOrg = dc->GetViewportOrg();
    const double sx = window.cx ? static_cast<double>(viewport.cx) / window.cx : 1.0;
    const double sy = window.cy ? static_cast<double>(viewport.cy) / window.cy : 1.0;
    XFORM w;
    if (dc->GetGraphicsMode() == GM_ADVANCED) dc->GetWorldTransform(&w);
    return QTransform(w.eM11 * sx, w.eM12 * sy, w.eM21 * sx, w.eM22 * sy, w.eDx * sx + viewportOrg.x - windowOrg.x * sx,
                      w.eDy * sy + viewportOrg.y - windowOrg.y * sy);
}

// Sets what GDI+ drawing needs and puts the GDI settings back afterwards. Without a clip of
// its own only the few settings changed here are noted and put back: a painter's full save and
// restore makes and drops a copy of its whole state, which a drawing of many small fills paid
// for at every one of them.
class Scope {
public:
    Scope(GraphicsData& d) : m_p(*d.painter), m_clipped(d.clip && !d.clip->IsInfinite())
    {
        if (m_clipped) {
            m_p.save();
        } else {
            m_transform = m_p.transform();
            m_mode = m_p.compositionMode();
            m_opacity = m_p.opacity();
            m_hints = m_p.renderHints();
        }
        m_p.setTransform(MappingOf(d.dc));
        m_p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        m_p.setOpacity(1.0);
        const bool smooth = d.smoothing == SmoothingModeAntiAlias || d.smoothing == SmoothingModeHighQuality;
        m_p.setRenderHint(QPainter::Antialiasing, smooth);
        m_p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        if (m_clipped) m_p.setClipPath(d.clip->Data()->path, Qt::IntersectClip);
    }
    ~Scope()
    {
        if (m_clipped) {
            m_p.restore();
            return;
        }
        m_p.setTransform(m_transform);
        m_p.setCompositionMode(m_mode);
        m_p.setOpacity(m_opacity);
        m_p.setRenderHint(QPainter::Antialiasing, m_hints.testFlag(QPainter::Antialiasing));
        m_p.setRenderHint(QPainter::SmoothPixmapTransform, m_hints.testFlag(QPainter::SmoothPixmapTransform));
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    QPainter& P() { return m_p; }

private:
    QPainter& m_p;
    bool m_clipped;
    QTransform m_transform;
    QPainter::CompositionMode m_mode = QPainter::CompositionMode_SourceOver;
    qreal m_opacity = 1.0;
    QPainter::RenderHints m_hints;
};

QPen MakePen(const Pen& pen, const QTransform& world)
{
    // Widths are in world units; the painter strokes in device space.
    const double scale = std::sqrt(std::fabs(world.determinant()));
    QPen q(ToQt(pen.GetColour().GetValue()), std::max(1.0, pen.GetWidth() * scale));
    switch (pen.GetStartCap()) {
    case LineCapRound: q.setCapStyle(Qt::RoundCap); break;
    case LineCapSquare: q.setCapStyle(Qt::SquareCap); break;
    default: q.setCapStyle(Qt::FlatCap); break;
    }
    switch (pen.GetLineJoin()) {
    case LineJoinRound: q.setJoinStyle(Qt::RoundJoin); break;
    case LineJoinBevel: q.setJoinStyle(Qt::BevelJoin); break;
    default: q.setJoinStyle(Qt::MiterJoin); break;
    }
    switch (pen.GetDashStyle()) {
    case DashStyleDash: q.setStyle(Qt::DashLine); break;
    case DashStyleDot: q.setStyle(Qt::DotLine); break;
    case DashStyleDashDot: q.setStyle(Qt::DashDotLine); break;
    case DashStyleDashDotDot: q.setStyle(Qt::DashDotDotLine); break;
    default: break;
    }
    return q;
}

// A context that records what is drawn (a metafile) has no pixels: what GDI+ would paint there
// goes into the record as the screen paints it. Outlines become polylines of a GDI pen; bodies a
// picture of the painted area in the record's own units, its pixels outside the area keyed out.
constexpr int kRecordedPictureSide = 600;         // pixels on the longer side, without a resolution
constexpr double kMaxRecordedPixels = 16.0 * 1024 * 1024;   // pixels of one picture, at most
constexpr COLORREF kRecordedKey = RGB(1, 254, 3); // outside the area; a painted pixel of it is moved off

// A polygon in the record's integer units.
std::vector<POINT> RoundedPoints(const QPolygonF& polygon)
{
    std::vector<POINT> points;
    points.reserve(static_cast<std::size_t>(polygon.size()));
    for (const QPointF& q : polygon)
        points.push_back(POINT{static_cast<LONG>(std::lround(q.x())), static_cast<LONG>(std::lround(q.y()))});
    return points;
}

void RecordOutline(CDC& dc, const QPainterPath& area, const Pen& pen, const QTransform& world)
{
    const double scale = std::sqrt(std::fabs(world.determinant()));
    const double width = pen.GetWidth() * scale;
    const ARGB argb = pen.GetColour().GetValue();
    int style = PS_SOLID;
    switch (pen.GetDashStyle()) {
    case DashStyleDash: style = PS_DASH; break;
    case DashStyleDot: style = PS_DOT; break;
    case DashStyleDashDot: style = PS_DASHDOT; break;
    case DashStyleDashDotDot: style = PS_DASHDOTDOT; break;
    default: break;
    }
    // A pen no wider than a unit is the thinnest the device draws, as plain outlines are written.
    const LONG units = width <= 1.5 ? 0 : static_cast<LONG>(std::lround(std::min(width, 1e6)));
    const LOGPEN log{static_cast<UINT>(style), POINT{units, 0},
                     RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF)};
    CPen gdiPen;
    gdiPen.CreatePenIndirect(&log);
    CPen* oldPen = dc.SelectObject(&gdiPen);
    for (const QPolygonF& polygon : area.toSubpathPolygons()) {
        const std::vector<POINT> points = RoundedPoints(polygon);
        if (points.size() >= 2) dc.Polyline(points.data(), static_cast<int>(points.size()));
    }
    if (oldPen) dc.SelectObject(oldPen);
}

// The palette's entries of a packed picture of a byte a pixel.
std::size_t DibPaletteSize(const std::vector<BYTE>& dib)
{
    constexpr std::size_t kUsedAt = 32;
    return dib.size() >= kUsedAt + 4 ? dib[kUsedAt] | dib[kUsedAt + 1] << 8 : 0;
}

// The colours (rows from the top) as a packed picture of a byte a pixel: information header,
// palette, rows from the bottom up. The key is an entry of its own; the other colours are the
// palette as they are when there are few enough, else the averages of boxes of them cut in two
// along their widest channel at the median, the largest first, until the palette is full.
std::vector<BYTE> IndexedDib(const std::vector<COLORREF>& colours, int w, int h, COLORREF key)
{
    constexpr std::size_t kHeader = 40, kEntries = 256;
    std::unordered_map<COLORREF, std::uint32_t> count;
    for (const COLORREF c : colours)
        if (c != key) ++count[c];
    struct Entry {
        COLORREF colour;
        std::uint32_t count;
    };
    std::vector<Entry> all;
    all.reserve(count.size());
    for (const auto& [c, n] : count) all.push_back({c, n});
    // Boxes are runs of the list; each ends as one palette entry.
    struct Box {
        std::size_t first, last;   // [first, last)
        int channel;
        int range;
    };
    auto channelOf = [](COLORREF c, int k) { return static_cast<int>((c >> (8 * k)) & 0xFF); };
    auto measure = [&](Box& b) {
        int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
        for (std::size_t i = b.first; i < b.last; ++i)
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], channelOf(all[i].colour, k));
                hi[k] = std::max(hi[k], channelOf(all[i].colour, k));
            }
        b.channel = 0;
        for (int k = 1; k < 3; ++k)
            if (hi[k] - lo[k] > hi[b.channel] - lo[b.channel]) b.channel = k;
        b.range = b.last - b.first > 1 ? hi[b.channel] - lo[b.channel] : 0;
    };
    std::vector<Box> boxes;
    if (!all.empty()) {
        boxes.push_back({0, all.size(), 0, 0});
        measure(boxes.back());
    }
    while (all.size() > kEntries - 1 && boxes.size() < kEntries - 1) {
        const auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.range < b.range; });
        if (widest->range == 0) break;
        Box b = *widest;
        std::sort(all.begin() + static_cast<std::ptrdiff_t>(b.first), all.begin() + static_cast<std::ptrdiff_t>(b.last),
                  [&](const Entry& x, const Entry& y) { return channelOf(x.colour, b.channel) < channelOf(y.colour, b.channel); });
        const std::size_t middle = b.first + (b.last - b.first) / 2;
        Box low{b.first, middle, 0, 0}, high{middle, b.last, 0, 0};
        measure(low);
        measure(high);
        *widest = low;
        boxes.push_back(high);
    }
    std::unordered_map<COLORREF, BYTE> index;
    std::vector<COLORREF> palette{key};
    for (const Box& b : boxes) {
        if (all.size() <= kEntries - 1) {
            for (std::size_t i = b.first; i < b.last; ++i) {
                index[all[i].colour] = static_cast<BYTE>(palette.size());
                palette.push_back(all[i].colour);
            }
            continue;
        }
        double sum[3] = {0, 0, 0}, n = 0;
        for (std::size_t i = b.first; i < b.last; ++i) {
            for (int k = 0; k < 3; ++k) sum[k] += channelOf(all[i].colour, k) * static_cast<double>(all[i].count);
            n += all[i].count;
        }
        const auto mean = [&](int k) { return static_cast<BYTE>(std::lround(sum[k] / n)); };
        COLORREF c = RGB(mean(0), mean(1), mean(2));
        if (c == key) c = RGB(GetRValue(c), GetGValue(c), GetBValue(c) + 1);
        for (std::size_t i = b.first; i < b.last; ++i) index[all[i].colour] = static_cast<BYTE>(palette.size());
        palette.push_back(c);
    }
    const std::size_t stride = (static_cast<std::size_t>(w) + 3) / 4 * 4;
    const std::size_t bitsAt = kHeader + 4 * palette.size();
    std::vector<BYTE> dib(bitsAt + stride * static_cast<std::size_t>(h), 0);
    auto put32 = [&dib](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) dib[at + static_cast<std::size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
    };
    put32(0, kHeader);
    put32(4, static_cast<std::uint32_t>(w));
    put32(8, static_cast<std::uint32_t>(h));
    put32(12, 1u | 8u << 16);
    put32(20, static_cast<std::uint32_t>(stride * static_cast<std::size_t>(h)));
    put32(32, static_cast<std::uint32_t>(palette.size()));
    for (std::size_t i = 0; i < palette.size(); ++i) {
        BYTE* e = dib.data() + kHeader + 4 * i;
        e[0] = GetBValue(palette[i]);
        e[1] = GetGValue(palette[i]);
        e[2] = GetRValue(palette[i]);
    }
    for (int y = 0; y < h; ++y) {
        const COLORREF* in = colours.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        BYTE* out = dib.data() + bitsAt + stride * static_cast<std::size_t>(h - 1 - y);
        for (int x = 0; x < w; ++x) out[x] = in[x] == key ? 0 : index[in[x]];
    }
    return dib;
}

Status RecordBody(CDC& dc, const QPainterPath& area, const Brush& brush, const QTransform& world)
{
    const QRectF box = area.boundingRect();
    if (!(box.width() > 0.0) || !(box.height() > 0.0)) return Ok;
    // Pixels per unit: the recording's picture resolution, which ties the picture to the area's
    // size on paper, or else a picture of a bounded side; never finer than a unit, nor more
    // pixels than a bound.
    const CDCBackend* backend = dc.GetBackend();
    const double resolution = backend ? backend->PictureResolution() : 0.0;
    double k = resolution > 0.0 ? std::min(1.0, resolution)
                                : std::min(1.0, kRecordedPictureSide / std::max(box.width(), box.height()));
    if (box.width() * k * box.height() * k > kMaxRecordedPixels)
        k = std::sqrt(kMaxRecordedPixels / (box.width() * box.height()));
    const int w = std::max(1, static_cast<int>(std::ceil(box.width() * k)));
    const int h = std::max(1, static_cast<int>(std::ceil(box.height() * k)));
    QTransform toPicture;
    toPicture.scale(k, k);
    toPicture.translate(-box.x(), -box.y());
    QImage picture(w, h, QImage::Format_RGB32), mask(w, h, QImage::Format_RGB32);
    if (picture.isNull() || mask.isNull()) return OutOfMemory;
    picture.fill(Qt::white);
    mask.fill(Qt::black);
    {
        QPainter p(&picture);
        p.setTransform(toPicture);
        PaintBrush(p, area, brush, world);
        QPainter m(&mask);
        m.setTransform(toPicture);
        m.fillPath(area, Qt::white);
    }
    // The area's colours, row by row from the top, the key outside it.
    std::vector<COLORREF> colours(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), kRecordedKey);
    bool any = false;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        const auto* inside = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        COLORREF* out = colours.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x) {
            if (qRed(inside[x]) < 128) continue;
            any = true;
            COLORREF c = RGB(qRed(row[x]), qGreen(row[x]), qBlue(row[x]));
            if (c == kRecordedKey) c = RGB(GetRValue(c), GetGValue(c), GetBValue(c) + 1);
            out[x] = c;
        }
    }
    if (!any) return Ok;
    // A picture of a byte a pixel: a quarter of its size in full colour.
    constexpr std::size_t kHeader = 40;
    const std::vector<BYTE> dib = IndexedDib(colours, w, h, kRecordedKey);
    const int x0 = static_cast<int>(std::floor(box.x()));
    const int y0 = static_cast<int>(std::floor(box.y()));
    const int x1 = static_cast<int>(std::ceil(box.x() + w / k));
    const int y1 = static_cast<int>(std::ceil(box.y() + h / k));
    // The area's outline goes just before the picture, as a path of its own: a record that can
    // clip to it draws the picture within it.
    dc.SaveDC();
    dc.BeginPath();
    for (const QPolygonF& polygon : area.toFillPolygons()) {
        const std::vector<POINT> points = RoundedPoints(polygon);
        if (points.size() >= 3) dc.Polygon(points.data(), static_cast<int>(points.size()));
    }
    dc.EndPath();
    const BOOL drawn = dc.TransparentDIBits(x0, y0, x1 - x0, y1 - y0, dib, kHeader + 4 * DibPaletteSize(dib),
                                            kRecordedKey);
    dc.RestoreDC(-1);
    return drawn ? Ok : GenericError;
}

}  // namespace

Graphics::Graphics(HDC dc) : m_data(std::make_unique<GraphicsData>())
{
    m_data->dc = dc;
    if (dc && dc->GetBackend()) m_data->painter = dc->GetBackend()->Painter();
    if (!m_data->painter) m_status = InvalidParameter;
}

Graphics::Graphics(Image* image) : m_data(std::make_unique<GraphicsData>())
{
    if (!image || image->Data()->image.isNull()) {
        m_status = InvalidParameter;
        return;
    }
    m_data->image = image;
    m_data->ownPainter = std::make_unique<QPainter>(&image->Data()->image);
    m_data->painter = m_data->ownPainter.get();
}

Graphics::~Graphics() = default;

bool Graphics::HasSurface() const { return m_data->painter != nullptr; }

double Graphics::PictureResolution() const
{
    const CDCBackend* backend = m_data->dc ? m_data->dc->GetBackend() : nullptr;
    return backend ? backend->PictureResolution() : 0.0;
}

HDC Graphics::GetHDC()
{
    if (m_data->dc) return m_data->dc;
    if (!m_data->image) return nullptr;
    // A context over the same pixels; the painter of this object pauses meanwhile.
    m_data->ownPainter.reset();
    m_data->ownDc = CreateImageDC(&m_data->image->Data()->image);
    return m_data->ownDc.get();
}

void Graphics::ReleaseHDC(HDC dc)
{
    if (!m_data->ownDc || dc != m_data->ownDc.get()) return;
    m_data->ownDc.reset();
    m_data->ownPainter = std::make_unique<QPainter>(&m_data->image->Data()->image);
    m_data->painter = m_data->ownPainter.get();
}

Status Graphics::SetPageUnit(Unit unit)
{
    // Only device pixels are used; display units are pixels on every surface here.
    if (unit != UnitPixel && unit != UnitDisplay && unit != UnitWorld) return Record(NotImplemented);
    m_data->pageUnit = unit;
    return Ok;
}
Unit Graphics::GetPageUnit() const { return m_data->pageUnit; }
Status Graphics::SetSmoothingMode(SmoothingMode mode)
{
    m_data->smoothing = mode;
    return Ok;
}
SmoothingMode Graphics::GetSmoothingMode() const { return m_data->smoothing; }

Status Graphics::SetTransform(const Matrix* m)
{
    if (!m || !m->IsInvertible()) return Record(InvalidParameter);
    m_data->world = *m;
    return Ok;
}
Status Graphics::GetTransform(Matrix* m) const
{
    if (!m) return InvalidParameter;
    *m = m_data->world;
    return Ok;
}
Status Graphics::ResetTransform() { return m_data->world.Reset(); }
Status Graphics::TranslateTransform(REAL dx, REAL dy, MatrixOrder o) { return m_data->world.Translate(dx, dy, o); }
Status Graphics::ScaleTransform(REAL sx, REAL sy, MatrixOrder o) { return m_data->world.Scale(sx, sy, o); }
Status Graphics::RotateTransform(REAL a, MatrixOrder o) { return m_data->world.Rotate(a, o); }
Status Graphics::MultiplyTransform(const Matrix* m, MatrixOrder o) { return m_data->world.Multiply(m, o); }

Status Graphics::SetClip(const Region* region, CombineMode mode)
{
    if (!region) return Record(InvalidParameter);
    // Clip regions are kept in device units.
    std::unique_ptr<Region> device(region->Clone());
    device->Transform(&m_data->world);
    if (mode == CombineModeReplace || !m_data->clip) {
        if (mode == CombineModeReplace || mode == CombineModeIntersect) {
            m_data->clip = std::move(device);
            return Ok;
        }
        m_data->clip = std::make_unique<Region>();
    }
    switch (mode) {
    case CombineModeIntersect: return m_data->clip->Intersect(device.get());
    case CombineModeUnion: return m_data->clip->Union(device.get());
    case CombineModeXor: return m_data->clip->Xor(device.get());
    case CombineModeExclude: return m_data->clip->Exclude(device.get());
    case CombineModeComplement: return m_data->clip->Complement(device.get());
    default: return Record(InvalidParameter);
    }
}

Status Graphics::SetClip(const RectF& rect, CombineMode mode)
{
    const Region r(rect);
    return SetClip(&r, mode);
}

Status Graphics::SetClip(const GraphicsPath* path, CombineMode mode)
{
    const Region r(path);
    return SetClip(&r, mode);
}

Status Graphics::ResetClip()
{
    m_data->clip.reset();
    return Ok;
}

Status Graphics::GetClip(Region* out) const
{
    if (!out) return InvalidParameter;
    if (!m_data->clip) return out->MakeInfinite();
    out->MakeEmpty();
    out->Union(m_data->clip.get());
    Matrix inverse = m_data->world;
    inverse.Invert();
    return out->Transform(&inverse);
}

Status Graphics::Clear(const Color& colour)
{
    if (!m_data->painter) return Record(WrongState);
    Scope s(*m_data);
    s.P().resetTransform();
    s.P().setCompositionMode(QPainter::CompositionMode_Source);
    s.P().fillRect(QRect(0, 0, s.P().device()->width(), s.P().device()->height()), ToQt(colour.GetValue()));
    return Ok;
}

Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path)
{
    if (!pen || !path) return Record(InvalidParameter);
    const QTransform world = ToQt(m_data->world);
    if (!m_data->painter && m_data->dc) {
        RecordOutline(*m_data->dc, world.map(path->Data()->path), *pen, world);
        return Ok;
    }
    if (!m_data->painter) return Record(WrongState);
    Scope s(*m_data);
    s.P().strokePath(world.map(path->Data()->path), MakePen(*pen, world));
    return Ok;
}

Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path)
{
    if (!brush || !path) return Record(InvalidParameter);
    const QTransform world = ToQt(m_data->world);
    if (!m_data->painter && m_data->dc) {
        QPainterPath area = world.map(path->Data()->path);
        if (m_data->clip && !m_data->clip->IsInfinite()) area = area.intersected(m_data->clip->Data()->path);
        return Record(RecordBody(*m_data->dc, area, *brush, world));
    }
    if (!m_data->painter) return Record(WrongState);
    Scope s(*m_data);
    PaintBrush(s.P(), world.map(path->Data()->path), *brush, world);
    return Ok;
}

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2)
{
    GraphicsPath p;
    p.AddLine(x1, y1, x2, y2);
    return DrawPath(pen, &p);
}

Status Graphics::DrawLines(const Pen* pen, const PointF* points, int count)
{
    GraphicsPath p;
    if (p.AddLines(points, count) != Ok) return Record(InvalidParameter);
    return DrawPath(pen, &p);
}

Status Graphics::DrawRectangle(const Pen* pen, const RectF& rect)
{
    GraphicsPath p;
    p.AddRectangle(rect);
    return DrawPath(pen, &p);
}

Status Graphics::DrawEllipse(const Pen* pen, const RectF& rect)
{
    GraphicsPath p;
    p.AddEllipse(rect);
    return DrawPath(pen, &p);
}

Status Graphics::DrawPolygon(const Pen* pen, const PointF* points, int count)
{
    GraphicsPath p;
    if (p.AddPolygon(points, count) != Ok) return Record(InvalidParameter);
    return DrawPath(pen, &p);
}

Status Graphics::FillRectangle(const Brush* brush, const RectF& rect)
{
    GraphicsPath p;
    p.AddRectangle(rect);
    return FillPath(brush, &p);
}

Status Graphics::FillEllipse(const Brush* brush, const RectF& rect)
{
    GraphicsPath p;
    p.AddEllipse(rect);
    return FillPath(brush, &p);
}

Status Graphics::FillPolygon(const Brush* brush, const PointF* points, int count, FillMode mode)
{
    GraphicsPath p(mode);
    if (p.AddPolygon(points, count) != Ok) return Record(InvalidParameter);
    return FillPath(brush, &p);
}

Status Graphics::FillRegion(const Brush* brush, const Region* region)
{
    if (!brush || !region) return Record(InvalidParameter);
    const QTransform world = ToQt(m_data->world);
    if (!m_data->painter && m_data->dc && !region->IsInfinite()) {
        QPainterPath area = world.map(region->Data()->path);
        if (m_data->clip && !m_data->clip->IsInfinite()) area = area.intersected(m_data->clip->Data()->path);
        return Record(RecordBody(*m_data->dc, area, *brush, world));
    }
    if (!m_data->painter) return Record(WrongState);
    Scope s(*m_data);
    QPainterPath area;
    // The whole surface, in the units the painter draws in.
    if (region->IsInfinite())
        area.addPolygon(s.P().transform().inverted().map(QPolygonF(QRectF(0, 0, s.P().device()->width(), s.P().device()->height()))));
    else area = world.map(region->Data()->path);
    PaintBrush(s.P(), area, *brush, world);
    return Ok;
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y)
{
    if (!image) return Record(InvalidParameter);
    return DrawImage(image, RectF(x, y, REAL(image->GetWidth()), REAL(image->GetHeight())));
}

Status Graphics::DrawImage(Image* image, const RectF& dest)
{
    if (!image) return Record(InvalidParameter);
    return DrawImage(image, dest, 0, 0, REAL(image->GetWidth()), REAL(image->GetHeight()), UnitPixel, nullptr);
}

Status Graphics::DrawImage(Image* image, const Rect& d, int srcX, int srcY, int srcW, int srcH, Unit unit,
                           const ImageAttributes* attributes)
{
    return DrawImage(image, RectF(REAL(d.X), REAL(d.Y), REAL(d.Width), REAL(d.Height)), REAL(srcX), REAL(srcY),
                     REAL(srcW), REAL(srcH), unit, attributes);
}

Status Graphics::DrawImage(Image* image, const RectF& dest, REAL srcX, REAL srcY, REAL srcW, REAL srcH, Unit unit,
                           const ImageAttributes* attributes)
{
    if (!image || image->Data()->image.isNull() || unit != UnitPixel) return Record(InvalidParameter);
    if (!m_data->painter) return Record(WrongState);
    const QImage* source = &image->Data()->image;
    QImage keyed;
    if (attributes && attributes->IsKeyed()) {
        keyed = source->convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < keyed.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
            for (int x = 0; x < keyed.width(); ++x)
                if (attributes->IsKey(row[x])) row[x] = 0;
        }
        source = &keyed;
    }
    Scope s(*m_data);
    s.P().setTransform(ToQt(m_data->world), true);
    s.P().drawImage(QRectF(dest.X, dest.Y, dest.Width, dest.Height), *source, QRectF(srcX, srcY, srcW, srcH));
    return Ok;
}

}  // namespace Gdiplus

#include "platform/gdi/painterbackend.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QTextLayout>

#include "platform/gdi/cbitmap.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cpen.h"
#include "platform/gdi/crgn.h"
#include "platform/gdi/hatchpatterns.h"
#include "platform/gdi/qtaccess.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMmPerInch = 25.4;
// Dash and gap lengths of the cosmetic dashed pens, in pixels.
const QVector<qreal> kDash{18, 6};
const QVector<qreal> kDot{3, 3};
const QVector<qreal> kDashDot{9, 6, 3, 6};
const QVector<qreal> kDashDotDot{9, 3, 3, 3, 3, 3};
// Default cell height of a font whose height is 0, in device pixels.
constexpr int kDefaultFontPixels = 16;
// A font's stretch in percent of its own width, and the widest the font engine takes.
constexpr double kFullStretch = 100.0;
constexpr long kMaxStretch = 4000;
// Half the side of the clip that stands for no clip on an image: larger than any surface, and
// small enough to stay an integer rectangle when a device scale maps it.
constexpr int kUnclipped = 1 << 24;

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

COLORREF FromRgb(QRgb v)
{
    return RGB(static_cast<BYTE>(qRed(v)), static_cast<BYTE>(qGreen(v)), static_cast<BYTE>(qBlue(v)));
}

QPainter::CompositionMode Rop2Mode(int rop)
{
    switch (rop) {
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_NOTMASKPEN: return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_NOTMERGEPEN: return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN: return QPainter::RasterOp_NotSourceAndDestination;
    case R2_MASKPENNOT: return QPainter::RasterOp_SourceAndNotDestination;
    case R2_MERGENOTPEN: return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT: return QPainter::RasterOp_SourceOrNotDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// The colour a raster operation writes with, for the operations that replace the pen colour.
QColor RopColour(int rop, COLORREF c)
{
    switch (rop) {
    case R2_BLACK: return QColor(0, 0, 0);
    case R2_WHITE: return QColor(255, 255, 255);
    case R2_NOTCOPYPEN: return ToQColor(~c & 0xFFFFFF);
    default: return ToQColor(c);
    }
}

// The source colour that leaves the destination as it is under a raster operation, where there
// is one: a hatch's transparent background must take no part in the operation, which reads
// every pixel of the brush as a colour.
bool NeutralSource(int rop, QRgb* out)
{
    switch (rop) {
    case R2_NOTXORPEN:
    case R2_MASKPEN:
    case R2_MERGENOTPEN:
        *out = 0xFFFFFFFFu;
        return true;
    case R2_XORPEN:
    case R2_MERGEPEN:
    case R2_MASKNOTPEN:
        *out = 0xFF000000u;
        return true;
    default:
        return false;
    }
}

double ArcAngle(double cx, double cy, double rx, double ry, int x, int y)
{
    // Angle of the radial through (x, y), in Qt's degrees (anticlockwise on the screen).
    const double ux = rx > 0 ? (x - cx) / rx : (x - cx);
    const double uy = ry > 0 ? (y - cy) / ry : (y - cy);
    return std::atan2(-uy, ux) * 180.0 / kPi;
}

}  // namespace

// Construction ------------------------------------------------------------------------------

PainterBackend::PainterBackend(QImage* image) : m_image(image)
{
    m_ownPainter = std::make_unique<QPainter>(image);
    m_painter = m_ownPainter.get();
    m_surface = image->size();
}

PainterBackend::PainterBackend(QPainter* painter, int dpiX, int dpiY, QSize surface, bool printing)
    : m_painter(painter), m_external(true), m_printing(printing), m_dpiX(dpiX), m_dpiY(dpiY), m_surface(surface)
{
    m_painter->save();
    m_hasBaseClip = m_painter->hasClipping();
    if (m_hasBaseClip) m_baseClip = m_painter->clipRegion();
    if (auto* image = dynamic_cast<QImage*>(m_painter->device())) m_image = image;
}

PainterBackend::PainterBackend()
{
    m_memory = QImage(1, 1, QImage::Format_RGB32);
    m_memory.fill(0xFFFFFFFFu);
    m_image = &m_memory;
    m_ownPainter = std::make_unique<QPainter>(m_image);
    m_painter = m_ownPainter.get();
    m_surface = m_image->size();
}

PainterBackend::~PainterBackend()
{
    if (m_external && m_painter) m_painter->restore();
    m_ownPainter.reset();
}

void PainterBackend::SetOwnedPainter(std::unique_ptr<QPainter> painter)
{
    // The state saved for a borrowed painter is given back before the backend takes it over:
    // an owned painter is ended, not restored, and would end with the state still saved.
    if (m_external && m_painter && m_painter == painter.get()) m_painter->restore();
    m_ownPainter = std::move(painter);
    m_painter = m_ownPainter.get();
    m_external = false;
}

std::unique_ptr<CDCBackend> CreateMemoryBackend() { return std::make_unique<PainterBackend>(); }

QPainter& PainterBackend::P() { return *m_painter; }

QPainter* PainterBackend::Painter()
{
    // GDI+ on a device context stays within the context's clip region, which a clip selected
    // since the last GDI call has not yet given the painter: it is given now, in device pixels.
    if (m_painter && m_painter->isActive() && m_clipDirty) {
        m_painter->resetTransform();
        ApplyClip();
    }
    // GDI+ draws with its own settings; ours are set again at the next GDI call.
    m_penDirty = m_brushDirty = m_ropDirty = m_clipDirty = true;
    ForgetPainterState();
    return m_painter;
}

int PainterBackend::GetDeviceCaps(int index) const
{
    switch (index) {
    case LOGPIXELSX: return m_dpiX;
    case LOGPIXELSY: return m_dpiY;
    case HORZRES:
    case PHYSICALWIDTH: return m_surface.width();
    case VERTRES:
    case PHYSICALHEIGHT: return m_surface.height();
    case HORZSIZE: return static_cast<int>(m_surface.width() * kMmPerInch / m_dpiX + 0.5);
    case VERTSIZE: return static_cast<int>(m_surface.height() * kMmPerInch / m_dpiY + 0.5);
    case BITSPIXEL: return 32;
    default: return CDCBackend::GetDeviceCaps(index);
    }
}

BOOL PainterBackend::SelectBitmap(CBitmap* bitmap)
{
    if (m_external) return FALSE;
    QImage* target = bitmap ? &bitmap->Data()->image : &m_memory;
    if (target->isNull()) return FALSE;
    m_ownPainter.reset();
    m_image = target;
    m_ownPainter = std::make_unique<QPainter>(m_image);
    m_painter = m_ownPainter.get();
    m_surface = m_image->size();
    m_penDirty = m_brushDirty = m_ropDirty = m_clipDirty = true;
    ForgetPainterState();
    return TRUE;
}

// State -------------------------------------------------------------------------------------

QPen PainterBackend::MakePen() const
{
    const DCState& s = S();
    const LOGPEN& lp = s.pen;
    const int style = static_cast<int>(lp.lopnStyle) & PS_STYLE_MASK;
    if (style == PS_NULL) return QPen(Qt::NoPen);
    const int deviceWidth = lp.lopnWidth.x <= 0 ? 0 : DCState::Round(lp.lopnWidth.x * s.ScaleX());
    QPen pen(RopColour(s.rop2, lp.lopnColor));
    if (deviceWidth <= 1) {
        pen.setWidth(0);
        pen.setCapStyle(Qt::FlatCap);
        switch (style) {
        case PS_DASH: pen.setDashPattern(kDash); break;
        case PS_DOT: pen.setDashPattern(kDot); break;
        case PS_DASHDOT: pen.setDashPattern(kDashDot); break;
        case PS_DASHDOTDOT: pen.setDashPattern(kDashDotDot); break;
        default: break;
        }
    } else {
        // Wide pens are solid with round ends and joins.
        pen.setWidth(deviceWidth);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

QBrush PainterBackend::MakeBrush(const LOGBRUSH& lb) const
{
    const DCState& s = S();
    if (lb.lbStyle == BS_NULL) return QBrush(Qt::NoBrush);
    const QColor colour = RopColour(s.rop2, lb.lbColor);
    if (lb.lbStyle == BS_HATCHED) {
        const bool opaque = s.bkMode == OPAQUE;
        QRgb neutral = 0u;
        const bool keepsBack = !opaque && NeutralSource(s.rop2, &neutral);
        const QImage tile = HatchTile(static_cast<int>(lb.lbHatch), colour.rgb(),
                                      opaque ? RopColour(s.rop2, s.bkColor).rgb() : neutral, opaque || keepsBack);
        return QBrush(tile);
    }
    return QBrush(colour);
}

void PainterBackend::ApplyClip()
{
    const DCState& s = S();
    if (!s.clip) {
        if (m_hasBaseClip) {
            P().setClipRegion(m_baseClip);
        } else if (P().paintEngine() && P().paintEngine()->type() == QPaintEngine::Raster) {
            // The raster engine writes a thin line's pixels straight into the image only under
            // a rectangular clip: unclipped, every few pixels of every line went through its
            // span filler, about a third of the cost of a short polyline. A rectangle around
            // any surface the painter can have clips nothing away.
            P().setClipRect(QRect(-kUnclipped, -kUnclipped, 2 * kUnclipped, 2 * kUnclipped));
        } else {
            P().setClipping(false);
        }
    } else {
        P().setClipRegion(m_hasBaseClip ? s.clip->region.intersected(m_baseClip) : s.clip->region);
    }
    m_clipDirty = false;
}

void PainterBackend::UpdatePen()
{
    const PenKey key{S().pen, S().rop2, S().ScaleX()};
    m_penDirty = false;
    if (m_penKeyValid && key == m_penKey) {
        HintSelectedPen();
        return;
    }
    m_penKey = key;
    m_penKeyValid = true;
    m_painterPen = PainterHolds::Unknown;
    // The painter is handed the kept pen itself: copying it into a current pen on every switch
    // cost a reference count round trip per shape in drawings whose neighbours differ in pen.
    for (int i = 0; i < kKeptPens; ++i) {
        if (m_keptPens[i].used && m_keptPens[i].key == key) {
            m_currentPen = i;
            m_penNull = m_keptPens[i].null;
            HintSelectedPen();
            return;
        }
    }
    m_currentPen = m_nextKeptPen;
    KeptPen& made = m_keptPens[m_currentPen];
    made = KeptPen{key, MakePen(), true, false, false, QColor()};
    m_penNull = made.null = made.pen.style() == Qt::NoPen;
    made.pixelColour = made.pen.color();
    made.pixelLine = made.pen.style() == Qt::SolidLine && made.pen.widthF() == 0.0 && key.rop == R2_COPYPEN;
    m_nextKeptPen = (m_nextKeptPen + 1) % kKeptPens;
    HintSelectedPen();
}

void PainterBackend::HintSelectedPen()
{
    // Only the object the context holds now is told: one selected and put away since has
    // had its description copied and may be gone.
    if (m_hintedPen && m_hintedPen == S().penObj)
        m_hintedPen->SetHint(CPen::DeviceHint{this, m_currentPen});
    m_hintedPen = nullptr;
}

void PainterBackend::SelectPenObject(const CPen& pen, const LOGPEN& log)
{
    // The walk over a drawing selects its few pens in turn: a pen that names one of the kept
    // pens, made for the same rop and scale, is taken as it stands. Anything else (a rop or a
    // mapping changed since, a pen described anew) goes the way of a plain selection.
    const CPen::DeviceHint& hint = pen.Hint();
    if (!m_penDirty && hint.device == this && hint.slot >= 0 && hint.slot < kKeptPens) {
        const KeptPen& kept = m_keptPens[hint.slot];
        if (kept.used && kept.key.rop == m_penKey.rop && kept.key.scale == m_penKey.scale
            && kept.key.log.lopnStyle == log.lopnStyle && kept.key.log.lopnWidth.x == log.lopnWidth.x
            && kept.key.log.lopnColor == log.lopnColor) {
            if (hint.slot != m_currentPen) {
                m_currentPen = hint.slot;
                m_penKey = kept.key;
                m_penNull = kept.null;
                m_painterPen = PainterHolds::Unknown;
            }
            return;
        }
    }
    // The kept pen is found (or made) now, while the object is sure to be alive, and the
    // object told which it is.
    m_penDirty = true;
    m_hintedPen = &pen;
    UpdatePen();
}

void PainterBackend::PrepareState()
{
    QPainter& p = P();
    if (m_ropDirty) {
        p.setCompositionMode(Rop2Mode(S().rop2));
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.resetTransform();
        p.setOpacity(1.0);
        // A pixel of ours is a pixel of the device unless the painter scales or turns (a window
        // on a screen of another pixel ratio, say) or moves by part of a pixel.
        const QTransform& device = p.deviceTransform();
        m_painterPixelExact = device.type() <= QTransform::TxTranslate && device.dx() == std::floor(device.dx())
                              && device.dy() == std::floor(device.dy());
        m_ropDirty = false;
    }
    if (m_clipDirty) ApplyClip();
    if (m_penDirty) UpdatePen();
}

void PainterBackend::PrepareBrush()
{
    // Figures of one paint mostly select the same brush again: the brush made last serves
    // while everything it was made from is unchanged, and the painter keeps holding it.
    const DCState& s = S();
    const BrushKey key{s.brush.lbStyle, s.brush.lbColor, s.brush.lbHatch, s.rop2, s.bkMode, s.bkColor};
    if (!m_brushMade || !(key == m_brushKey)) {
        m_brush = MakeBrush(s.brush);
        m_brushNull = m_brush.style() == Qt::NoBrush;
        m_brushKey = key;
        m_brushMade = true;
        if (m_painterBrush == PainterHolds::Ours) m_painterBrush = PainterHolds::Unknown;
    }
    m_brushDirty = false;
    SetPainterBrushOrigin(s.brushOrg);
}

void PainterBackend::SetPainterBrushOrigin(POINT origin)
{
    // The painter takes any new origin as a change of brush, which its next fill pays for.
    const QPoint at(origin.x, origin.y);
    if (m_painterBrushOriginKnown && m_painterBrushOrigin == at) return;
    P().setBrushOrigin(at);
    m_painterBrushOrigin = at;
    m_painterBrushOriginKnown = true;
}

void PainterBackend::Prepare(bool pen, bool brush)
{
    QPainter& p = P();
    PrepareState();
    // The brush is made when a fill asks for it: lines drawn between brush changes make none.
    if (m_brushDirty && brush) PrepareBrush();
    if (!PainterPenServes(pen)) {
        if (pen) p.setPen(Pen());
        else p.setPen(Qt::NoPen);
        m_painterPen = pen ? PainterHolds::Ours : PainterHolds::Nothing;
        m_painterPenDraws = pen && !m_penNull;
    }
    m_pixelsLast = false;
    const PainterHolds wantBrush = brush ? PainterHolds::Ours : PainterHolds::Nothing;
    if (m_painterBrush != wantBrush) {
        if (brush) p.setBrush(m_brush);
        else p.setBrush(Qt::NoBrush);
        m_painterBrush = wantBrush;
    }
}

void PainterBackend::Dirty(const QRect& r)
{
    if (m_onDirty && !r.isEmpty()) m_onDirty(r);
}

void PainterBackend::DirtyAll() { Dirty(QRect(QPoint(0, 0), m_surface)); }

QPolygon PainterBackend::DevPolygon(const POINT* points, int count) const
{
    QPolygon poly(count);
    const DCState& s = S();
    for (int i = 0; i < count; ++i) {
        const POINT d = s.ToDevice(points[i].x, points[i].y);
        poly[i] = QPoint(d.x, d.y);
    }
    return poly;
}

const QPoint* PainterBackend::DevPointsFrom(const POINT& first, const POINT* points, int count)
{
    if (m_devPoints.size() < static_cast<std::size_t>(count) + 1) m_devPoints.resize(static_cast<std::size_t>(count) + 1);
    const DCState& s = S();
    const POINT d = s.identity ? first : s.ToDevice(first.x, first.y);
    DevPoints(points, count, m_devPoints.data() + 1);
    m_devPoints[0] = QPoint(d.x, d.y);
    return m_devPoints.data();
}

const QPoint* PainterBackend::DevPoints(const POINT* points, int count)
{
    // Characters reach the device as a polygon and a line each: a list made for every call
    // cost an allocation per call, so one is kept and only grows.
    if (m_devPoints.size() < static_cast<std::size_t>(count)) m_devPoints.resize(static_cast<std::size_t>(count));
    DevPoints(points, count, m_devPoints.data());
    return m_devPoints.data();
}

void PainterBackend::DevPoints(const POINT* points, int count, QPoint* out) const
{
    const DCState& s = S();
    if (s.identity) {
        for (int i = 0; i < count; ++i) out[i] = QPoint(points[i].x, points[i].y);
    } else {
        for (int i = 0; i < count; ++i) {
            const POINT d = s.ToDevice(points[i].x, points[i].y);
            out[i] = QPoint(d.x, d.y);
        }
    }
}

QRect PainterBackend::BoundsOf(const QPoint* points, int count)
{
    if (count <= 0) return QRect();
    int left = points[0].x(), right = left, top = points[0].y(), bottom = top;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, points[i].x());
        right = std::max(right, points[i].x());
        top = std::min(top, points[i].y());
        bottom = std::max(bottom, points[i].y());
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect PainterBackend::DevRect(int l, int t, int r, int b) const
{
    const QPoint a = Dev(l, t), c = Dev(r, b);
    return QRect(QPoint(std::min(a.x(), c.x()), std::min(a.y(), c.y())),
                 QPoint(std::max(a.x(), c.x()) - 1, std::max(a.y(), c.y()) - 1));
}

// Lines -------------------------------------------------------------------------------------

// Every line of a paint passes here: inlined into its two callers, a line pays for no call of
// its own between the context and the painter.
inline void PainterBackend::PrepareStroke()
{
    if (m_penDirty || m_ropDirty || m_clipDirty) {
        PrepareState();
    }
    if (m_painterPen != PainterHolds::Ours) {
        // A switch among the kept pens leaves nothing else to prepare.
        m_painter->setPen(Pen());
        m_painterPen = PainterHolds::Ours;
        m_painterPenDraws = !m_penNull;
    }
    m_pixelsLast = false;
}

bool PainterBackend::DrawOneStep(POINT a, POINT b)
{
    const int dx = b.x - a.x, dy = b.y - a.y;
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1 || (dx | dy) == 0) return false;
    // A line of one step sets one pixel: the end that comes first along its longer axis (its
    // start going right or down, its end going left or up), as the painter's thin solid line
    // sets it. Filled in the pen's colour, the pixel costs half the line and leaves the
    // painter's pen as it stands. A full view of a large drawing is mostly such lines.
    if (m_penDirty || m_ropDirty || m_clipDirty) PrepareState();
    const KeptPen& kept = m_keptPens[m_currentPen];
    if (!kept.pixelLine || !m_painterPixelExact) return false;
    const POINT at = dx > 0 || (dx == 0 && dy > 0) ? a : b;
    m_painter->fillRect(QRect(at.x, at.y, 1, 1), kept.pixelColour);
    if (m_onDirty) {
        Dirty(QRect(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)), QPoint(std::max(a.x, b.x), std::max(a.y, b.y)))
                  .adjusted(-1, -1, 1, 1));
    }
    return true;
}

inline void PainterBackend::DrawDeviceLine(POINT a, POINT b)
{
    if (DrawsNothing()) return;
    // The test for one step is made here first: most lines of a paint take more steps.
    const unsigned stepX = static_cast<unsigned>(b.x - a.x + 1), stepY = static_cast<unsigned>(b.y - a.y + 1);
    if (stepX <= 2u && stepY <= 2u && DrawOneStep(a, b)) return;
    PrepareStroke();
    if (m_penNull) return;
    m_painter->drawLine(a.x, a.y, b.x, b.y);
    if (m_onDirty) {
        const int w = Pen().width() + 1;
        Dirty(QRect(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)), QPoint(std::max(a.x, b.x), std::max(a.y, b.y)))
                  .adjusted(-w, -w, w, w));
    }
}

void PainterBackend::MoveTo(int x, int y)
{
    if (S().pathOpen) {
        m_pathCursor = Dev(x, y);
        m_pathHasCursor = false;
    }
}

BOOL PainterBackend::LineTo(int x, int y)
{
    const DCState& s = S();
    const POINT a = s.ToDevice(s.currentPosition.x, s.currentPosition.y);
    const POINT b = s.ToDevice(x, y);
    if (s.pathOpen) {
        if (!m_pathHasCursor || m_path.currentPosition() != QPointF(a.x, a.y)) m_path.moveTo(a.x, a.y);
        m_path.lineTo(b.x, b.y);
        m_pathHasCursor = true;
        return TRUE;
    }
    DrawDeviceLine(a, b);
    return TRUE;
}

bool PainterBackend::LineFromTo(int x0, int y0, int x1, int y1)
{
    const DCState& s = S();
    if (s.pathOpen) return false;
    DrawDeviceLine(s.ToDevice(x0, y0), s.ToDevice(x1, y1));
    return true;
}

void PainterBackend::StrokeOrAdd(const QPainterPath& figure, bool closed, bool fill)
{
    if (S().pathOpen) {
        m_path.addPath(figure);
        if (closed) m_path.closeSubpath();
        m_pathHasCursor = !closed;
        return;
    }
    if (DrawsNothing()) return;
    Prepare(true, fill);
    if (fill) {
        QPainterPath f = figure;
        f.setFillRule(S().polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        if (!m_brushNull) P().fillPath(f, m_brush);
    }
    if (!m_penNull) P().strokePath(figure, Pen());
    if (m_onDirty) {
        const int w = Pen().width() + 2;
        Dirty(figure.boundingRect().toAlignedRect().adjusted(-w, -w, w, w));
    }
}

BOOL PainterBackend::Polyline(const POINT* points, int count)
{
    if (S().pathOpen) {
        const QPoint* poly = DevPoints(points, count);
        m_path.moveTo(poly[0]);
        for (int i = 1; i < count; ++i) m_path.lineTo(poly[i]);
        m_pathHasCursor = true;
        return TRUE;
    }
    if (DrawsNothing()) return TRUE;
    // A run of two points strokes as a line does.
    const QPoint* poly = DevPoints(points, count);
    if (count == 2 && DrawOneStep(POINT{poly[0].x(), poly[0].y()}, POINT{poly[1].x(), poly[1].y()})) return TRUE;
    PrepareStroke();
    if (m_penNull) return TRUE;
    StrokeDevicePolyline(poly, count);
    return TRUE;
}

void PainterBackend::StrokeDevicePolyline(const QPoint* poly, int count)
{
    P().drawPolyline(poly, count);
    if (m_onDirty) {
        const int w = Pen().width() + 1;
        Dirty(BoundsOf(poly, count).adjusted(-w, -w, w, w));
    }
}

BOOL PainterBackend::PolylineTo(const POINT* points, int count)
{
    if (S().pathOpen) {
        std::vector<POINT> all(static_cast<std::size_t>(count) + 1);
        all[0] = S().currentPosition;
        std::copy(points, points + count, all.begin() + 1);
        // As with LineTo, the figure goes on from the current position.
        const QPolygon poly = DevPolygon(all.data(), count + 1);
        if (!m_pathHasCursor || m_path.currentPosition() != QPointF(poly[0])) m_path.moveTo(poly[0]);
        for (int i = 1; i <= count; ++i) m_path.lineTo(poly[i]);
        m_pathHasCursor = true;
        return TRUE;
    }
    // As Polyline from the current position; tiny arcs come here one short run each, and a
    // list made per call cost more than drawing the run.
    if (DrawsNothing()) return TRUE;
    const QPoint* poly = DevPointsFrom(S().currentPosition, points, count);
    if (count == 1 && DrawOneStep(POINT{poly[0].x(), poly[0].y()}, POINT{poly[1].x(), poly[1].y()})) return TRUE;
    PrepareStroke();
    if (m_penNull) return TRUE;
    StrokeDevicePolyline(poly, count + 1);
    return TRUE;
}

BOOL PainterBackend::PolyPolyline(const POINT* points, const DWORD* counts, int polylines)
{
    std::size_t at = 0;
    for (int i = 0; i < polylines; ++i) {
        Polyline(points + at, static_cast<int>(counts[i]));
        at += counts[i];
    }
    return TRUE;
}

BOOL PainterBackend::Polygon(const POINT* points, int count)
{
    return PolyPolygon(points, &count, 1);
}

BOOL PainterBackend::PolyPolygon(const POINT* points, const int* counts, int polygons)
{
    if (polygons == 1 && !S().pathOpen) {
        if (DrawsNothing()) return TRUE;
        Prepare(true, true);
        const QPoint* poly = DevPoints(points, counts[0]);
        P().drawPolygon(poly, counts[0], S().polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        if (m_onDirty) {
            const int w = Pen().width() + 1;
            Dirty(BoundsOf(poly, counts[0]).adjusted(-w, -w, w, w));
        }
        return TRUE;
    }
    QPainterPath path;
    std::size_t at = 0;
    for (int i = 0; i < polygons; ++i) {
        QPolygon poly = DevPolygon(points + at, counts[i]);
        path.addPolygon(QPolygonF(poly));
        path.closeSubpath();
        at += static_cast<std::size_t>(counts[i]);
    }
    StrokeOrAdd(path, true, true);
    return TRUE;
}

static QPainterPath BezierPath(const QPolygon& poly)
{
    QPainterPath path(poly[0]);
    for (int i = 1; i + 2 < poly.size(); i += 3) path.cubicTo(poly[i], poly[i + 1], poly[i + 2]);
    return path;
}

BOOL PainterBackend::PolyBezier(const POINT* points, int count)
{
    StrokeOrAdd(BezierPath(DevPolygon(points, count)), false, false);
    return TRUE;
}

BOOL PainterBackend::PolyBezierTo(const POINT* points, int count)
{
    std::vector<POINT> all(static_cast<std::size_t>(count) + 1);
    all[0] = S().currentPosition;
    std::copy(points, points + count, all.begin() + 1);
    if (S().pathOpen) {
        // The Beziers go on from the current position in the same figure.
        const QPolygon poly = DevPolygon(all.data(), count + 1);
        if (!m_pathHasCursor || m_path.currentPosition() != QPointF(poly[0])) m_path.moveTo(poly[0]);
        for (int i = 1; i + 2 <= count; i += 3) m_path.cubicTo(poly[i], poly[i + 1], poly[i + 2]);
        m_pathHasCursor = true;
        return TRUE;
    }
    return PolyBezier(all.data(), count + 1);
}

// Figures -----------------------------------------------------------------------------------

BOOL PainterBackend::ArcFigure(int kind, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    // Device geometry: the bounding box's inner pixels, as for Ellipse.
    const QRect box = DevRect(l, t, r, b);
    const QRectF rf(box.left(), box.top(), box.width() - 1, box.height() - 1);
    if (rf.width() < 0 || rf.height() < 0) return FALSE;
    const QPoint s = Dev(xs, ys), e = Dev(xe, ye);
    const double cx = rf.center().x(), cy = rf.center().y();
    const double rx = rf.width() / 2, ry = rf.height() / 2;
    const double a0 = ArcAngle(cx, cy, rx, ry, s.x(), s.y());
    const double a1 = ArcAngle(cx, cy, rx, ry, e.x(), e.y());
    // The arc direction is that of the device: a y-up mapping turns it round.
    bool anticlockwise = S().arcDirection == AD_COUNTERCLOCKWISE;
    if ((S().m11 * S().m22 - S().m12 * S().m21) < 0) anticlockwise = !anticlockwise;
    double sweep = anticlockwise ? a1 - a0 : a0 - a1;
    while (sweep <= 1e-9) sweep += 360.0;
    if (!anticlockwise) sweep = -sweep;

    // The figure is built in a path kept for the purpose: its storage outlives the figure, so a
    // drawing of many arcs allocates none per arc.
    QPainterPath& path = m_figure;
    path.clear();
    if (kind == 3) {
        path.moveTo(rf.center());
        path.arcTo(rf, a0, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(rf, a0);
        if (kind == 1) {
            const DCState& st = S();
            const POINT cp = st.ToDevice(st.currentPosition.x, st.currentPosition.y);
            if (st.pathOpen) {
                // As with LineTo, the figure goes on from the current position: a figure of its
                // own would be filled alone.
                if (!m_pathHasCursor || m_path.currentPosition() != QPointF(cp.x, cp.y)) m_path.moveTo(cp.x, cp.y);
                m_path.lineTo(path.currentPosition());
                m_path.arcTo(rf, a0, sweep);
                // The figure ends where the current position is left, on a whole point: a
                // LineTo from there carries the figure on instead of opening one that the fill
                // would close by itself (the arc by its chord).
                const CPoint end = DCState::ArcToEnd(l, t, r, b, xe, ye);
                const POINT at = st.ToDevice(end.x, end.y);
                m_path.lineTo(at.x, at.y);
                m_pathHasCursor = true;
                return TRUE;
            }
            QPainterPath joined(QPointF(cp.x, cp.y));
            joined.lineTo(path.currentPosition());
            joined.arcTo(rf, a0, sweep);
            path = joined;
        } else {
            path.arcTo(rf, a0, sweep);
        }
        if (kind == 2) path.closeSubpath();
    }
    StrokeOrAdd(path, kind >= 2, kind >= 2);
    return TRUE;
}

BOOL PainterBackend::Ellipse(int l, int t, int r, int b)
{
    const QRect box = DevRect(l, t, r, b);
    if (box.isEmpty()) return TRUE;
    const QRectF rf(box.left(), box.top(), box.width() - 1, box.height() - 1);
    if (S().pathOpen) {
        QPainterPath path;
        path.addEllipse(rf);
        StrokeOrAdd(path, true, true);
        return TRUE;
    }
    if (DrawsNothing()) return TRUE;
    Prepare(true, true);
    P().drawEllipse(rf);
    Dirty(box.adjusted(-Pen().width(), -Pen().width(), Pen().width(), Pen().width()));
    return TRUE;
}

BOOL PainterBackend::Rectangle(int l, int t, int r, int b)
{
    const QRect box = DevRect(l, t, r, b);
    if (box.isEmpty()) return TRUE;
    // The outline runs on the box's inner pixels; without a pen the fill stops one pixel
    // short on the right and at the bottom.
    const QRect inner(box.left(), box.top(), box.width() - 1, box.height() - 1);
    if (S().pathOpen) {
        QPainterPath path;
        path.addRect(QRectF(inner));
        StrokeOrAdd(path, true, true);
        return TRUE;
    }
    if (DrawsNothing()) return TRUE;
    Prepare(true, true);
    if (m_penNull) {
        if (!m_brushNull) P().fillRect(inner, m_brush);
    } else {
        P().drawRect(inner);
    }
    Dirty(box.adjusted(-Pen().width(), -Pen().width(), Pen().width(), Pen().width()));
    return TRUE;
}

BOOL PainterBackend::RoundRect(int l, int t, int r, int b, int w, int h)
{
    const QRect box = DevRect(l, t, r, b);
    if (box.isEmpty()) return TRUE;
    const QRectF rf(box.left(), box.top(), box.width() - 1, box.height() - 1);
    QSize corner(std::abs(Dev(w, h).x() - Dev(0, 0).x()), std::abs(Dev(w, h).y() - Dev(0, 0).y()));
    QPainterPath path;
    path.addRoundedRect(rf, corner.width() / 2.0, corner.height() / 2.0);
    StrokeOrAdd(path, true, true);
    return TRUE;
}

void PainterBackend::FillRect(const RECT& rect, const LOGBRUSH& brush)
{
    // FillRect is not subject to the raster operation.
    const QRect box = DevRect(rect.left, rect.top, rect.right, rect.bottom);
    if (box.isEmpty() || brush.lbStyle == BS_NULL) return;
    Prepare(false, false);
    QPainter& p = P();
    const QPainter::CompositionMode mode = p.compositionMode();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (brush.lbStyle == BS_HATCHED) {
        const bool opaque = S().bkMode == OPAQUE;
        SetPainterBrushOrigin(S().brushOrg);
        p.fillRect(box, QBrush(HatchTile(static_cast<int>(brush.lbHatch), ToQColor(brush.lbColor).rgb(),
                                         ToQColor(S().bkColor).rgb(), opaque)));
    } else {
        p.fillRect(box, ToQColor(brush.lbColor));
    }
    p.setCompositionMode(mode);
    Dirty(box);
}

BOOL PainterBackend::FillPixelRects(const RECT* rects, int count, COLORREF colour)
{
    const DCState& s = S();
    // A pixel stays a pixel only when logical units are device pixels, moved or not.
    if (!(s.identity || s.translationOnly) || s.pathOpen || s.rop2 != R2_COPYPEN) return FALSE;
    m_pixelRects.clear();
    int left = std::numeric_limits<int>::max(), top = left, right = std::numeric_limits<int>::min(), bottom = right;
    for (int i = 0; i < count; ++i) {
        const RECT& r = rects[i];
        if (r.right <= r.left || r.bottom <= r.top) continue;
        const POINT at = s.ToDevice(r.left, r.top);
        const int width = r.right - r.left, height = r.bottom - r.top;
        m_pixelRects.emplace_back(at.x, at.y, width, height);
        left = std::min(left, static_cast<int>(at.x));
        top = std::min(top, static_cast<int>(at.y));
        right = std::max(right, static_cast<int>(at.x) + width);
        bottom = std::max(bottom, static_cast<int>(at.y) + height);
    }
    if (m_pixelRects.empty()) return TRUE;
    // The copy operation's composition and the clip, as a figure would have them.
    PrepareState();
    QPainter& p = P();
    if (m_painterPenDraws && !m_pixelsLast) {
        // The painter holds a pen that draws, most likely that of the lines drawn next: each
        // rectangle is filled in the colour alone, which leaves the pen as it is. Putting the
        // pen down here and up again for the lines costs the painter more than the rectangles.
        const QColor fill = ToQColor(colour);
        for (const QRect& r : m_pixelRects) p.fillRect(r, fill);
    } else {
        // Pixels after pixels: the pen is put down once and the rectangles go at once, filled
        // by the brush alone. Characters fill them in the colour of the solid brush they select
        // for their larger bodies: that brush, made and handed to the painter here, serves the
        // bodies drawn next without a change of brush.
        if (!PainterPenServes(false)) {
            p.setPen(Qt::NoPen);
            m_painterPen = PainterHolds::Nothing;
            m_painterPenDraws = false;
        }
        if (s.brush.lbStyle == BS_SOLID && (s.brush.lbColor & 0xFFFFFF) == (colour & 0xFFFFFF)) {
            if (m_brushDirty) PrepareBrush();
            if (m_painterBrush != PainterHolds::Ours) {
                p.setBrush(m_brush);
                m_painterBrush = PainterHolds::Ours;
            }
        } else {
            p.setBrush(ToQColor(colour));
            m_painterBrush = PainterHolds::Unknown;
        }
        p.drawRects(m_pixelRects.data(), static_cast<int>(m_pixelRects.size()));
    }
    m_pixelsLast = true;
    Dirty(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    return TRUE;
}

void PainterBackend::InvertRect(const RECT& rect)
{
    const QRect box = DevRect(rect.left, rect.top, rect.right, rect.bottom);
    if (box.isEmpty()) return;
    Prepare(false, false);
    QPainter& p = P();
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.fillRect(box, Qt::black);
    p.setCompositionMode(Rop2Mode(S().rop2));
    Dirty(box);
}

BOOL PainterBackend::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    const QRect box = DevRect(x, y, x + width, y + height);
    if (box.isEmpty()) return TRUE;
    Prepare(false, false);
    QPainter& p = P();
    switch (rop) {
    case DSTINVERT:
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        p.fillRect(box, Qt::black);
        break;
    case BLACKNESS:
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(box, Qt::black);
        break;
    case WHITENESS:
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(box, Qt::white);
        break;
    case PATCOPY: {
        m_brushDirty = true;
        ForgetPainterState();
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        const LOGBRUSH& lb = S().brush;
        if (lb.lbStyle != BS_NULL) {
            p.setBrushOrigin(S().brushOrg.x, S().brushOrg.y);
            if (lb.lbStyle == BS_HATCHED)
                p.fillRect(box, QBrush(HatchTile(static_cast<int>(lb.lbHatch), ToQColor(lb.lbColor).rgb(),
                                                 ToQColor(S().bkColor).rgb(), S().bkMode == OPAQUE)));
            else
                p.fillRect(box, ToQColor(lb.lbColor));
        }
        break;
    }
    default: return FALSE;
    }
    p.setCompositionMode(Rop2Mode(S().rop2));
    Dirty(box);
    return TRUE;
}

COLORREF PainterBackend::SetPixel(int x, int y, COLORREF colour)
{
    const QPoint d = Dev(x, y);
    const DCState& s = S();
    if (s.clip && !s.clip->region.contains(d)) return CLR_INVALID;
    if (m_image && !m_external) {
        if (d.x() < 0 || d.y() < 0 || d.x() >= m_image->width() || d.y() >= m_image->height()) return CLR_INVALID;
        const QColor c = ToQColor(colour);
        m_image->setPixel(d, c.rgb());
        return colour & 0xFFFFFF;
    }
    Prepare(false, false);
    QPainter& p = P();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.fillRect(QRect(d, QSize(1, 1)), ToQColor(colour));
    p.setCompositionMode(Rop2Mode(s.rop2));
    Dirty(QRect(d, QSize(1, 1)));
    return colour & 0xFFFFFF;
}

COLORREF PainterBackend::GetPixel(int x, int y) const
{
    if (!m_image) return CLR_INVALID;
    const QPoint d = Dev(x, y);
    if (d.x() < 0 || d.y() < 0 || d.x() >= m_image->width() || d.y() >= m_image->height()) return CLR_INVALID;
    return FromRgb(m_image->pixel(d));
}

// Paths -------------------------------------------------------------------------------------

BOOL PainterBackend::BeginPath()
{
    m_path = QPainterPath();
    m_pathReady = false;
    m_pathHasCursor = false;
    return TRUE;
}

BOOL PainterBackend::EndPath()
{
    m_pathReady = true;
    return TRUE;
}

BOOL PainterBackend::AbortPath()
{
    m_path = QPainterPath();
    m_pathReady = false;
    return TRUE;
}

BOOL PainterBackend::CloseFigure()
{
    m_path.closeSubpath();
    m_pathHasCursor = false;
    return TRUE;
}

BOOL PainterBackend::FillPath()
{
    if (!m_pathReady) return FALSE;
    QPainterPath path = m_path;
    // Filling closes every open figure.
    m_pathReady = false;
    m_path = QPainterPath();
    path.setFillRule(S().polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    if (DrawsNothing()) return TRUE;
    Prepare(false, true);
    if (!m_brushNull) P().fillPath(path, m_brush);
    Dirty(path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1));
    return TRUE;
}

BOOL PainterBackend::StrokePath()
{
    if (!m_pathReady) return FALSE;
    const QPainterPath path = m_path;
    m_pathReady = false;
    m_path = QPainterPath();
    if (DrawsNothing()) return TRUE;
    Prepare(true, false);
    if (!m_penNull) P().strokePath(path, Pen());
    const int w = Pen().width() + 2;
    Dirty(path.boundingRect().toAlignedRect().adjusted(-w, -w, w, w));
    return TRUE;
}

BOOL PainterBackend::StrokeAndFillPath()
{
    if (!m_pathReady) return FALSE;
    QPainterPath path = m_path;
    m_pathReady = false;
    m_path = QPainterPath();
    path.setFillRule(S().polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    if (DrawsNothing()) return TRUE;
    Prepare(true, true);
    if (!m_brushNull) P().fillPath(path, m_brush);
    QPainterPath closed;
    for (const QPolygonF& poly : path.toSubpathPolygons()) {
        closed.addPolygon(poly);
        closed.closeSubpath();
    }
    if (!m_penNull) P().strokePath(closed, Pen());
    const int w = Pen().width() + 2;
    Dirty(path.boundingRect().toAlignedRect().adjusted(-w, -w, w, w));
    return TRUE;
}

BOOL PainterBackend::PathToRegion(CRgn* out)
{
    if (!m_pathReady) return FALSE;
    QPainterPath path = m_path;
    m_pathReady = false;
    m_path = QPainterPath();
    path.setFillRule(S().polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    out->DeleteObject();
    out->CreateRectRgn(0, 0, 0, 0);
    out->Data()->region = ::PathRegion(path);
    return TRUE;
}

// Regions -----------------------------------------------------------------------------------

BOOL PainterBackend::FillRgn(const CRgn& region, const LOGBRUSH& brush)
{
    if (DrawsNothing()) return TRUE;
    Prepare(false, false);
    QPainter& p = P();
    p.save();
    p.setClipRegion(region.Data()->region, Qt::IntersectClip);
    p.setPen(Qt::NoPen);
    p.setBrush(MakeBrush(brush));
    p.setBrushOrigin(S().brushOrg.x, S().brushOrg.y);
    p.drawRect(region.Data()->region.boundingRect());
    p.restore();
    Dirty(region.Data()->region.boundingRect());
    return TRUE;
}

BOOL PainterBackend::FrameRgn(const CRgn& region, const LOGBRUSH& brush, int width, int height)
{
    const QRegion& r = region.Data()->region;
    const QRegion inner = r.translated(width, 0).intersected(r.translated(-width, 0))
                              .intersected(r.translated(0, height))
                              .intersected(r.translated(0, -height));
    CRgn frame;
    frame.CreateRectRgn(0, 0, 0, 0);
    frame.Data()->region = r.subtracted(inner);
    return FillRgn(frame, brush);
}

BOOL PainterBackend::InvertRgn(const CRgn& region)
{
    Prepare(false, false);
    QPainter& p = P();
    p.save();
    p.setClipRegion(region.Data()->region, Qt::IntersectClip);
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.fillRect(region.Data()->region.boundingRect(), Qt::black);
    p.restore();
    Dirty(region.Data()->region.boundingRect());
    return TRUE;
}

// Text --------------------------------------------------------------------------------------

QFont PainterBackend::MakeFont() const
{
    const DCState& s = S();
    const LOGFONT& lf = s.font;
    const FontKey key{lf, s.ScaleY(), lf.lfWidth != 0 ? s.ScaleX() : 0.0};
    if (m_fontKeyValid && key == m_fontKey) return m_font;
    QFont font(QString::fromUtf8(lf.lfFaceName[0] ? lf.lfFaceName : "Liberation Sans"));
    const double height = std::fabs(lf.lfHeight * s.ScaleY());
    int pixels = lf.lfHeight == 0 ? kDefaultFontPixels : std::max(1, DCState::Round(height));
    if (lf.lfHeight > 0) {
        // A positive height is the cell height (ascent plus descent).
        font.setPixelSize(pixels);
        const QFontMetricsF m(font);
        const double cell = m.ascent() + m.descent();
        if (cell > 0) pixels = std::max(1, DCState::Round(pixels * pixels / cell));
    }
    font.setPixelSize(pixels);
    font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight, 1, 1000)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    if (lf.lfQuality == NONANTIALIASED_QUALITY) font.setStyleStrategy(QFont::NoAntialias);
    if (lf.lfWidth != 0) {
        // A width asks for that average character width: the letters are drawn narrower or
        // wider by its share of the face's own average at this height, as the text metrics
        // give it, so that a width made from those metrics comes back exactly.
        const double sx = s.ScaleX() > 0 ? s.ScaleX() : 1.0;
        const double natural = DCState::Round(QFontMetrics(font).averageCharWidth() / sx);
        const double wanted = std::fabs(static_cast<double>(lf.lfWidth));
        if (natural > 0.0)
            font.setStretch(static_cast<int>(std::clamp<long>(std::lround(kFullStretch * wanted / natural), 1, kMaxStretch)));
    }
    m_fontKey = key;
    m_fontKeyValid = true;
    m_font = font;
    m_rawFontValid = false;
    for (auto& run : m_glyphRuns) run.reset();
    m_fontAscent = m_fontDescent = -1;
    m_metricsValid = false;
    return font;
}

SIZE PainterBackend::GetTextExtent(const std::string& text) const
{
    const QFont font = MakeFont();
    const QFontMetrics m(font);
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    SIZE size{m.horizontalAdvance(s), m.ascent() + m.descent()};
    // Back to logical units.
    const DCState& st = S();
    const double sx = st.ScaleX(), sy = st.ScaleY();
    if (sx > 0) size.cx = DCState::Round(size.cx / sx);
    if (sy > 0) size.cy = DCState::Round(size.cy / sy);
    return size;
}

BOOL PainterBackend::GetTextMetrics(TEXTMETRIC* out) const
{
    const QFont font = MakeFont();
    const DCState& st = S();
    const double sy = st.ScaleY() > 0 ? st.ScaleY() : 1.0;
    const double sx = st.ScaleX() > 0 ? st.ScaleX() : 1.0;
    // Text drawn a character at a time asks again for every character.
    if (m_metricsValid && m_metricsScaleX == sx) {
        *out = m_metrics;
        return TRUE;
    }
    const QFontMetrics m(font);
    *out = TEXTMETRIC{};
    out->tmAscent = DCState::Round(m.ascent() / sy);
    out->tmDescent = DCState::Round(m.descent() / sy);
    out->tmHeight = out->tmAscent + out->tmDescent;
    out->tmInternalLeading = std::max<LONG>(0, out->tmHeight - DCState::Round(font.pixelSize() / sy));
    out->tmExternalLeading = DCState::Round(m.leading() / sy);
    out->tmAveCharWidth = DCState::Round(m.averageCharWidth() / sx);
    out->tmMaxCharWidth = DCState::Round(m.maxWidth() / sx);
    out->tmWeight = S().font.lfWeight;
    out->tmItalic = S().font.lfItalic;
    out->tmUnderlined = S().font.lfUnderline;
    out->tmStruckOut = S().font.lfStrikeOut;
    m_metrics = *out;
    m_metricsScaleX = sx;
    m_metricsValid = true;
    return TRUE;
}

bool PainterBackend::GlyphsDrawable(QChar character)
{
    return m_fontKeyValid && !m_font.underline() && !m_font.strikeOut()
        && P().transform().type() <= QTransform::TxTranslate && character.isPrint() && !character.isSpace()
        && character.category() != QChar::Other_Format;
}

QGlyphRun PainterBackend::MakeGlyphRun(QChar character)
{
    if (!m_rawFontValid) {
        m_rawFont = QRawFont::fromFont(m_font);
        m_rawFontValid = true;
    }
    QGlyphRun run;
    quint32 glyph = 0;
    int count = 1;
    if (m_rawFont.isValid() && m_rawFont.glyphIndexesForChars(&character, 1, &glyph, &count) && count == 1
        && glyph != 0) {
        run.setRawFont(m_rawFont);
        run.setGlyphIndexes({glyph});
        run.setPositions({QPointF(0.0, 0.0)});
    }
    return run;
}

const QGlyphRun* PainterBackend::KeptGlyphRun(QChar character)
{
    if (character.unicode() >= kKeptGlyphRuns || !GlyphsDrawable(character))
        return nullptr;
    std::optional<QGlyphRun>& kept = m_glyphRuns[character.unicode()];
    if (!kept.has_value())
        kept = MakeGlyphRun(character);
    return kept->isEmpty() ? nullptr : &*kept;
}

bool PainterBackend::DrawSingleGlyph(const QPoint& baseline, QChar character)
{
    QPainter& p = P();
    if (character.unicode() < kKeptGlyphRuns) {
        const QGlyphRun* kept = KeptGlyphRun(character);
        if (!kept)
            return false;
        p.drawGlyphRun(baseline, *kept);
        return true;
    }
    if (!GlyphsDrawable(character))
        return false;
    const QGlyphRun run = MakeGlyphRun(character);
    if (run.isEmpty())
        return false;
    p.drawGlyphRun(baseline, run);
    return true;
}

void PainterBackend::DrawTextLine(const QFont& font, const QPoint& baseline, const QString& text, const int* dx,
                                  int dxCount)
{
    QPainter& p = P();
    // The font is the one MakeFont made last.
    if (!dx && text.size() == 1 && DrawSingleGlyph(baseline, text[0]))
        return;
    if (!dx) {
        p.drawText(baseline, text);
        return;
    }
    const DCState& s = S();
    double x = 0;
    for (int i = 0; i < text.size(); ++i) {
        p.drawText(QPointF(baseline.x() + x, baseline.y()), QString(text[i]));
        if (i < dxCount) x += dx[i] * s.ScaleX();
    }
    (void)font;
}

std::optional<QString> PainterBackend::GlyphText(const std::string& text, qsizetype minimum, qsizetype maximum,
                                                 int* baselineOffset)
{
    const DCState& s = S();
    if (s.bkMode == OPAQUE || s.font.lfEscapement != 0 || (s.textAlign & (TA_CENTER | TA_RIGHT)) != 0)
        return std::nullopt;
    QString str = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (str.size() < minimum || str.size() > maximum)
        return std::nullopt;
    const QFont font = MakeFont();
    if (m_fontAscent < 0) {
        const QFontMetrics m(font);
        m_fontAscent = m.ascent();
        m_fontDescent = m.descent();
    }
    *baselineOffset = m_fontAscent;
    if ((s.textAlign & TA_BASELINE) == TA_BASELINE) *baselineOffset = 0;
    else if (s.textAlign & TA_BOTTOM) *baselineOffset = -m_fontDescent;
    return str;
}

bool PainterBackend::DrawOneCharacter(int x, int y, const std::string& text)
{
    int by = 0;
    const std::optional<QString> str = GlyphText(text, 1, 1, &by);
    if (!str)
        return false;
    const DCState& s = S();
    QPainter& p = P();
    const QPainter::CompositionMode mode = p.compositionMode();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(ToQColor(s.textColor));
    const bool drawn = DrawSingleGlyph(Dev(x, y) + QPoint(0, by), (*str)[0]);
    p.setCompositionMode(mode);
    return drawn;
}

bool PainterBackend::DrawCharactersAt(int x, int y, const std::string& text, const int* dx)
{
    int by = 0;
    const std::optional<QString> glyphText = GlyphText(text, 2, std::numeric_limits<qsizetype>::max(), &by);
    if (!glyphText)
        return false;
    const QString& str = *glyphText;
    const DCState& s = S();
    QPainter& p = P();
    const QPainter::CompositionMode mode = p.compositionMode();
    const QColor colour = ToQColor(s.textColor);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(colour);
    const QPoint origin = Dev(x, y) + QPoint(0, by);
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(str.size());
    positions.reserve(str.size());
    auto drawGathered = [&] {
        if (glyphs.isEmpty()) return;
        QGlyphRun run;
        run.setRawFont(m_rawFont);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        p.drawGlyphRun(origin, run);
        glyphs.clear();
        positions.clear();
    };
    int at = x;
    for (qsizetype i = 0; i < str.size(); ++i) {
        if (const QGlyphRun* kept = KeptGlyphRun(str[i])) {
            glyphs.append(kept->glyphIndexes().constFirst());
            positions.append(QPointF(Dev(at, y) + QPoint(0, by) - origin));
        } else {
            // Drawn alone where it stands, by the route a character of its own takes.
            drawGathered();
            p.setCompositionMode(mode);
            const QByteArray one = QString(str[i]).toUtf8();
            ExtTextOut(at, y, 0, nullptr, std::string(one.constData(), static_cast<std::size_t>(one.size())), nullptr);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p.setPen(colour);
        }
        at += dx[i];
    }
    drawGathered();
    p.setCompositionMode(mode);
    return true;
}

BOOL PainterBackend::ExtTextOut(int x, int y, UINT options, const RECT* rect, const std::string& text, const int* dx)
{
    const DCState& s = S();
    Prepare(false, false);
    QPainter& p = P();
    if (!rect && (dx ? DrawCharactersAt(x, y, text, dx) : DrawOneCharacter(x, y, text))) {
        m_penDirty = m_brushDirty = true;
        ForgetPainterState();
        DirtyAll();
        return TRUE;
    }
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QRect box;
    if (rect) box = DevRect(rect->left, rect->top, rect->right, rect->bottom);
    if ((options & ETO_OPAQUE) && rect && !box.isEmpty()) p.fillRect(box, ToQColor(s.bkColor));
    if ((options & ETO_CLIPPED) && rect) p.setClipRect(box, Qt::IntersectClip);
    if (!text.empty()) {
        const QFont font = MakeFont();
        p.setFont(font);
        const QFontMetrics m(font);
        const QString str = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        // The width places right or centre aligned text and sizes an opaque background; text
        // aligned left on a clear background needs none.
        int width = 0;
        const bool aligned = (s.textAlign & (TA_CENTER | TA_RIGHT)) != 0;
        if (dx) {
            double w = 0;
            for (int i = 0; i < str.size(); ++i) w += dx[i] * s.ScaleX();
            width = static_cast<int>(std::lround(w));
        } else if (aligned || s.bkMode == OPAQUE) {
            width = m.horizontalAdvance(str);
        }
        const QPoint origin = Dev(x, y);
        p.translate(origin);
        const double angle = s.font.lfEscapement / 10.0;
        if (angle != 0.0) p.rotate(-angle);
        int bx = 0;
        switch (s.textAlign & (TA_CENTER | TA_RIGHT)) {
        case TA_RIGHT: bx = -width; break;
        case TA_CENTER: bx = -width / 2; break;
        default: break;
        }
        int by = m.ascent();
        if ((s.textAlign & TA_BASELINE) == TA_BASELINE) by = 0;
        else if (s.textAlign & TA_BOTTOM) by = -m.descent();
        if (s.bkMode == OPAQUE) p.fillRect(QRect(bx, by - m.ascent(), width, m.ascent() + m.descent()), ToQColor(s.bkColor));
        p.setPen(ToQColor(s.textColor));
        DrawTextLine(font, QPoint(bx, by), str, dx, static_cast<int>(str.size()));
    }
    p.restore();
    m_penDirty = m_brushDirty = true;
    ForgetPainterState();
    DirtyAll();
    return TRUE;
}

int PainterBackend::DrawText(const std::string& text, RECT* rect, UINT format)
{
    const DCState& s = S();
    const QFont font = MakeFont();
    const QFontMetrics m(font);
    QString str = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (!(format & DT_NOPREFIX)) {
        QString out;
        for (int i = 0; i < str.size(); ++i) {
            if (str[i] == '&' && i + 1 < str.size()) ++i;
            out += str[i];
        }
        str = out;
    }
    if (format & DT_EXPANDTABS) str.replace('\t', QString(8, ' '));
    QRect box = DevRect(rect->left, rect->top, rect->right, rect->bottom);
    if (box.isNull()) box = QRect(Dev(rect->left, rect->top), QSize(0, 0));
    QStringList lines;
    if (format & DT_SINGLELINE) {
        lines << QString(str).replace('\n', ' ').remove('\r');
    } else {
        for (const QString& raw : str.split('\n')) {
            QString para = raw;
            para.remove('\r');
            if (!(format & DT_WORDBREAK) || box.width() <= 0) {
                lines << para;
                continue;
            }
            QString current;
            for (const QString& word : para.split(' ')) {
                const QString trial = current.isEmpty() ? word : current + ' ' + word;
                if (!current.isEmpty() && m.horizontalAdvance(trial) > box.width()) {
                    lines << current;
                    current = word;
                } else {
                    current = trial;
                }
            }
            lines << current;
        }
    }
    const int lineHeight = m.height();
    int maxWidth = 0;
    for (const QString& line : lines) maxWidth = std::max(maxWidth, m.horizontalAdvance(line));
    const int total = lineHeight * static_cast<int>(lines.size());
    const double sy = s.ScaleY() > 0 ? s.ScaleY() : 1.0;
    if (format & DT_CALCRECT) {
        POINT br{box.left() + maxWidth, box.top() + total};
        POINT tl{box.left(), box.top()};
        m_dc->DPtoLP(&br, 1);
        m_dc->DPtoLP(&tl, 1);
        rect->right = br.x;
        rect->bottom = br.y;
        (void)tl;
        return DCState::Round(total / sy);
    }
    int top = box.top();
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) top = box.top() + (box.height() - lineHeight) / 2;
        else if (format & DT_BOTTOM) top = box.bottom() + 1 - lineHeight;
    }
    Prepare(false, false);
    QPainter& p = P();
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!(format & DT_NOCLIP)) p.setClipRect(box, Qt::IntersectClip);
    p.setFont(font);
    for (const QString& line : lines) {
        const int w = m.horizontalAdvance(line);
        int left = box.left();
        if (format & DT_CENTER) left = box.left() + (box.width() - w) / 2;
        else if (format & DT_RIGHT) left = box.right() + 1 - w;
        if (s.bkMode == OPAQUE) p.fillRect(QRect(left, top, w, lineHeight), ToQColor(s.bkColor));
        p.setPen(ToQColor(s.textColor));
        p.drawText(QPoint(left, top + m.ascent()), line);
        top += lineHeight;
    }
    p.restore();
    m_penDirty = m_brushDirty = true;
    ForgetPainterState();
    Dirty(box);
    return DCState::Round(total / sy);
}

// Transfers ---------------------------------------------------------------------------------

QImage PainterBackend::SourceImage(CDC* src, int xSrc, int ySrc, int srcWidth, int srcHeight, QRect* srcRect) const
{
    QImage* image = nullptr;
    if (auto* pb = dynamic_cast<PainterBackend*>(src->GetBackend())) image = pb->Image();
    if (!image || image->isNull()) return {};
    POINT pts[2] = {{xSrc, ySrc}, {xSrc + srcWidth, ySrc + srcHeight}};
    src->LPtoDP(pts, 2);
    *srcRect = QRect(QPoint(std::min(pts[0].x, pts[1].x), std::min(pts[0].y, pts[1].y)),
                     QPoint(std::max(pts[0].x, pts[1].x) - 1, std::max(pts[0].y, pts[1].y) - 1));
    // Copy when reading from the surface being drawn on.
    if (image == m_image) return image->copy();
    return *image;
}

void PainterBackend::BlitImage(const QImage& image, const QRect& srcRect, int x, int y, int width, int height,
                               QPainter::CompositionMode mode)
{
    const DCState& s = S();
    Prepare(false, false);
    QPainter& p = P();
    p.save();
    p.setCompositionMode(mode);
    p.setRenderHint(QPainter::SmoothPixmapTransform, s.stretchMode == HALFTONE);
    QRectF target;
    if (s.translationOnly || (s.m12 == 0 && s.m21 == 0)) {
        // Axis-aligned: integer device rectangle, mirrored when its sides are negative.
        const QPoint a = Dev(x, y), b = Dev(x + width, y + height);
        const bool flipX = b.x() < a.x(), flipY = b.y() < a.y();
        const QRect dev(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                        QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
        if (flipX || flipY) {
            p.translate(dev.center().x() + 0.5, dev.center().y() + 0.5);
            p.scale(flipX ? -1 : 1, flipY ? -1 : 1);
            p.translate(-(dev.center().x() + 0.5), -(dev.center().y() + 0.5));
        }
        target = QRectF(dev);
        Dirty(dev);
    } else {
        p.setTransform(QTransform(s.m11, s.m12, s.m21, s.m22, s.dx, s.dy));
        target = QRectF(x, y, width, height);
        DirtyAll();
    }
    p.drawImage(target, image, QRectF(srcRect));
    p.restore();
}

BOOL PainterBackend::StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                                int srcHeight, DWORD rop)
{
    QRect srcRect;
    QImage image = SourceImage(src, xSrc, ySrc, srcWidth, srcHeight, &srcRect);
    if (image.isNull()) return FALSE;
    QPainter::CompositionMode mode;
    switch (rop) {
    case SRCCOPY: mode = QPainter::CompositionMode_Source; break;
    case SRCAND: mode = QPainter::RasterOp_SourceAndDestination; break;
    case SRCPAINT: mode = QPainter::RasterOp_SourceOrDestination; break;
    case SRCINVERT: mode = QPainter::RasterOp_SourceXorDestination; break;
    default: return PatBlt(x, y, width, height, rop);
    }
    if (image.hasAlphaChannel()) image = image.convertToFormat(QImage::Format_RGB32);
    BlitImage(image, srcRect, x, y, width, height, mode);
    return TRUE;
}

BOOL PainterBackend::TransparentBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                                    int srcHeight, UINT key)
{
    QRect srcRect;
    QImage image = SourceImage(src, xSrc, ySrc, srcWidth, srcHeight, &srcRect);
    if (image.isNull()) return FALSE;
    QImage part = image.copy(srcRect).convertToFormat(QImage::Format_ARGB32);
    const QRgb keyRgb = ToQColor(key).rgb() & 0xFFFFFF;
    for (int row = 0; row < part.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(row));
        for (int col = 0; col < part.width(); ++col)
            if ((line[col] & 0xFFFFFF) == keyRgb) line[col] = 0;
    }
    BlitImage(part, part.rect(), x, y, width, height, QPainter::CompositionMode_SourceOver);
    return TRUE;
}

BOOL PainterBackend::AlphaBlend(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                                int srcHeight, BLENDFUNCTION blend)
{
    QRect srcRect;
    QImage image = SourceImage(src, xSrc, ySrc, srcWidth, srcHeight, &srcRect);
    if (image.isNull()) return FALSE;
    if (!(blend.AlphaFormat & AC_SRC_ALPHA)) image = image.convertToFormat(QImage::Format_RGB32);
    else if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Prepare(false, false);
    P().save();
    P().setOpacity(blend.SourceConstantAlpha / 255.0);
    BlitImage(image, srcRect, x, y, width, height, QPainter::CompositionMode_SourceOver);
    P().restore();
    return TRUE;
}

/*
 * Builds regions from rectangles, ellipses and polygons, combines them and answers questions about
 * them. Rectangles are turned into a region directly, while curved and polygonal outlines are
 * painted into a mask whose set pixels become the region. The result is held as a QRegion in
 * m_data, which exists from construction on, so the methods use it without a test. Creation and
 * combining store a result only once it is complete: a call refused for bad arguments leaves the
 * earlier region in place.
 */
#include "platform/gdi/crgn.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include "platform/gdi/qtaccess.h"

int RegionType(const QRegion& region)
{
    if (region.isEmpty()) return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

namespace {

// Figures larger than this are not rasterised (the picture would take too much memory): their
// region is made from the outline's polygon instead.
constexpr int kMaxRegionSide = 8192;
// Beyond this even the polygon's region would take too many bands; such a figure's region is its
// box, which shows too much of what it clips rather than nothing.
constexpr int kMaxPolygonRegionSide = 1 << 20;

// Corners may come in any order, and the right and bottom edges are left out: 10, 0, 4, 5 covers x
// 4 to 9 and y 0 to 4. Equal edges give an empty region.
QRegion RectRegion(int l, int t, int r, int b)
{
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    if (r <= l || b <= t) return {};
    return QRegion(l, t, r - l, b - t);
}

}  // namespace

// The pixels the painter fills for the figure, so that a region made from a figure covers
// exactly what filling the figure paints.
QRegion PathRegion(const QPainterPath& path)
{
    const QRect box = path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    if (box.isEmpty()) return {};
    // The larger limit has to be tested first, since the next test would also catch these sizes. A
    // figure 10000 wide goes by its polygon, one 2000000 wide by its box.
    if (box.width() > kMaxPolygonRegionSide || box.height() > kMaxPolygonRegionSide) return QRegion(box);
    if (box.width() > kMaxRegionSide || box.height() > kMaxRegionSide)
        return QRegion(path.toFillPolygon().toPolygon(), path.fillRule());
    // One byte a pixel, so the largest mask, 8192 by 8192, takes 64 MB.
    QImage mask(box.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    {
        // The painter lives in its own block so that it has finished with the mask before the rows
        // are read.
        QPainter p(&mask);
        // Without smoothing each pixel is either filled or untouched, so the test against 0 below
        // is exact.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.translate(-box.left(), -box.top());
        p.fillPath(path, QColor(255, 255, 255));
    }
    QVector<QRect> rects;
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* row = mask.constScanLine(y);
        int x = 0;
        while (x < mask.width()) {
            while (x < mask.width() && row[x] == 0) ++x;
            const int start = x;
            while (x < mask.width() && row[x] != 0) ++x;
            // Adding the box's corner undoes the painter's shift. With the box at 10, a row 0 0
            // 255 255 255 0 gives x 12, width 3.
            if (x > start) rects.append(QRect(box.left() + start, box.top() + y, x - start, 1));
        }
    }
    QRegion out;
    // setRects needs rectangles that don't overlap, sorted by row and then from left to right; the
    // scan produces them in that order.
    out.setRects(rects.constData(), static_cast<int>(rects.size()));
    return out;
}


CRgn::CRgn() : m_data(std::make_unique<RegionData>()) {}
CRgn::~CRgn() = default;

BOOL CRgn::DeleteObject()
{
    m_data->region = QRegion();
    return CGdiObject::DeleteObject();
}

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    m_data->region = RectRegion(left, top, right, bottom);
    m_created = TRUE;
    return TRUE;
}

BOOL CRgn::CreateRectRgnIndirect(const RECT* r)
{
    return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : FALSE;
}

BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom)
{
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    QPainterPath path;
    path.addEllipse(QRectF(left, top, right - left, bottom - top));
    m_data->region = PathRegion(path);
    m_created = TRUE;
    return TRUE;
}

BOOL CRgn::CreateEllipticRgnIndirect(const RECT* r)
{
    return r ? CreateEllipticRgn(r->left, r->top, r->right, r->bottom) : FALSE;
}

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    return CreatePolyPolygonRgn(points, &count, 1, fillMode);
}

BOOL CRgn::CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygons, int fillMode)
{
    if (!points || !counts || polygons <= 0) return FALSE;
    QPainterPath path;
    path.setFillRule(fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    int at = 0;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 2) return FALSE;
        QPolygonF poly;
        // The points of all polygons lie in one array, and at marks where the current one starts:
        // with counts 3 and 4 the second reads points 3 to 6.
        for (int k = 0; k < counts[i]; ++k) poly << QPointF(points[at + k].x, points[at + k].y);
        poly << poly.front();
        path.addPolygon(poly);
        at += counts[i];
    }
    m_data->region = PathRegion(path);
    m_created = TRUE;
    return TRUE;
}

void CRgn::SetRectRgn(int left, int top, int right, int bottom)
{
    m_data->region = RectRegion(left, top, right, bottom);
    m_created = TRUE;
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode)
{
    if (!a) return RGN_ERROR;
    // Worked out apart from m_data, because this region may itself be a or b.
    QRegion result;
    if (mode == RGN_COPY) {
        result = a->m_data->region;
    } else {
        if (!b) return RGN_ERROR;
        const QRegion& ra = a->m_data->region;
        const QRegion& rb = b->m_data->region;
        switch (mode) {
        case RGN_AND: result = ra.intersected(rb); break;
        case RGN_OR: result = ra.united(rb); break;
        case RGN_XOR: result = ra.xored(rb); break;
        // The one mode here where order matters: what remains is a without b.
        case RGN_DIFF: result = ra.subtracted(rb); break;
        default: return RGN_ERROR;
        }
    }
    m_data->region = result;
    m_created = TRUE;
    return RegionType(result);
}

int CRgn::CopyRgn(const CRgn* src) { return CombineRgn(src, nullptr, RGN_COPY); }

int CRgn::OffsetRgn(int dx, int dy)
{
    m_data->region.translate(dx, dy);
    return RegionType(m_data->region);
}

BOOL CRgn::PtInRegion(int x, int y) const { return m_data->region.contains(QPoint(x, y)) ? TRUE : FALSE; }

BOOL CRgn::RectInRegion(const RECT* r) const
{
    if (!r) return FALSE;
    // Sharing a single pixel is enough; an empty rectangle never matches.
    return m_data->region.intersects(RectRegion(r->left, r->top, r->right, r->bottom)) ? TRUE : FALSE;
}

int CRgn::GetRgnBox(RECT* out) const
{
    const QRect b = m_data->region.boundingRect();
    // QRect's right and bottom name the last pixel inside, RECT's the first one outside: pixels 4
    // to 9 give left 4, right 10.
    if (out) *out = b.isEmpty() ? RECT{} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return RegionType(m_data->region);
}

BOOL CRgn::EqualRgn(const CRgn* other) const
{
    return other && m_data->region == other->m_data->region ? TRUE : FALSE;
}

int CRgn::GetRegionType() const { return RegionType(m_data->region); }

/*
 * Builds closed polygons from a corner list and a small white image to paint them on. Outline
 * drawing and intersection both walk the corners as straight pieces, wrapping from the last back
 * to the first. Copies and transforms go through the constructor, which works out the extent again
 * from the corners it is given. A surface is set up ready for drawing, and its picture is taken
 * with Finish once drawing is over.
 */
#include "tests/fills/fillpolygon.h"

#include <cmath>

#include "foundation/kvxform.h"
#include "platform/gdi/qtbackend.h"
#include "shapes/core/shapedraw.h"
#include "shapes/lines/line.h"

CFillPolygon::CFillPolygon(std::vector<CDPoint> corners, const CShapeBrush& brush, BOOL withPen)
    : m_corners(std::move(corners))
{
    m_brush = brush;
    m_pen = withPen ? CShapePen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0) : CShapePen(kPenStyleNone);
    // The box starts at the first corner, not at zero, so the origin is not pulled into the
    // extent. The list must hold at least one corner.
    CDRect e(m_corners.front().x, m_corners.front().y, m_corners.front().x, m_corners.front().y);
    for (const CDPoint& p : m_corners)
        e.IncludePoint(p);
    m_storedExtent = e;
    m_displayExtent = e;
}

void CFillPolygon::DrawOutline(CDrawParams* ctx, CLineType*)
{
    CLine piece;
    for (std::size_t i = 0; i < m_corners.size(); ++i) {
        // The remainder closes the outline: with 4 corners, i = 3 joins corner 3 to corner 0.
        piece.SetPoints(m_corners[i], m_corners[(i + 1) % m_corners.size()]);
        piece.DrawFill(ctx, nullptr);
    }
}

void CFillPolygon::DrawFill(CDrawParams* ctx, CLineType* lineType) { DrawPolylineAndPath(*this, TRUE, ctx, lineType); }

int CFillPolygon::IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams* params)
{
    const CShapePen pen;
    int n = 0;
    for (std::size_t i = 0; i < m_corners.size(); ++i) {
        CLine side(m_corners[i], m_corners[(i + 1) % m_corners.size()], &pen, nullptr, m_layer);
        n += side.IntersectWithShape(other, points, params);
    }
    return n;
}

CShape* CFillPolygon::CreateCopy(BOOL withoutFill) const
{
    auto* copy = new CFillPolygon(m_corners, withoutFill ? CShapeBrush() : m_brush);
    // The constructor gave the copy its default black pen, so the source's pen has to be put back.
    copy->m_pen = m_pen;
    return copy;
}

// Leaves this polygon as it is and returns a new one; a null matrix keeps the corners where they
// are.
CShape* CFillPolygon::MatrixTransform(const CKVXForm* matrix, CIntersectParams*, int, ShapeResult* code,
                                      CTransformParams*)
{
    std::vector<CDPoint> moved;
    for (const CDPoint& p : m_corners)
        moved.push_back(matrix ? matrix->TransformPoint(p) : p);
    if (code)
        *code = kResultDone;
    auto* copy = new CFillPolygon(moved, m_brush);
    copy->m_pen = m_pen;
    return copy;
}

// Corners are compared in order, so the same outline started at another corner counts as
// different. Brush and pen are not compared.
BOOL CFillPolygon::IsSameAs(const CShape* shape, int) const
{
    const auto* o = dynamic_cast<const CFillPolygon*>(shape);
    if (!o || o->m_corners.size() != m_corners.size())
        return FALSE;
    for (std::size_t i = 0; i < m_corners.size(); ++i)
        if (!m_corners[i].Equals(o->m_corners[i]))
            return FALSE;
    return TRUE;
}

std::unique_ptr<CFillPolygon> NewRect(double left, double top, double width, double height, const CShapeBrush& brush,
                                      BOOL withPen)
{
    return std::make_unique<CFillPolygon>(
        std::vector<CDPoint>{{left, top}, {left + width, top}, {left + width, top - height}, {left, top - height}},
        brush, withPen);
}

std::unique_ptr<CFillPolygon> NewStar(double cx, double cy, double outer, double inner, int points,
                                      const CShapeBrush& brush)
{
    std::vector<CDPoint> corners;
    // With an inner radius, outer and inner corners alternate: 5 points give 10 corners, 36
    // degrees apart, the first straight above the centre. Without one, 5 points give a plain
    // pentagon.
    const int n = inner > 0.0 ? 2 * points : points;
    for (int i = 0; i < n; ++i) {
        const double a = 3.14159265358979 / 2.0 + 2.0 * 3.14159265358979 * i / n;
        const double r = inner > 0.0 && i % 2 ? inner : outer;
        corners.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return std::make_unique<CFillPolygon>(corners, brush);
}

FillSurface::FillSurface(int w, int h, double scale) : image(w, h, QImage::Format_RGB32)
{
    // A new QImage has uninitialised pixels, so it is painted white first.
    image.fill(0xFFFFFFFFu);
    dc = CreateImageDC(&image);
    ctx.m_pDC = dc.get();
    ctx.m_map.worldToDeviceX = scale;
    // World y runs up and pixel y down, hence the minus; at scale 2, world (10, -5) lands on pixel
    // (20, 10).
    ctx.m_map.worldToDeviceY = -scale;
    ctx.m_map.deviceToWorldX = 1.0 / scale;
    ctx.m_map.deviceToWorldY = -1.0 / scale;
    ctx.m_updateRect = CDRect(-1e6, 1e6, 1e6, -1e6);
    ctx.m_vectorFillGraduated = 0;
    ctx.m_vectorFillPattern = 0;
    ctx.SetGdiPlus(TRUE, FALSE);
}

FillSurface::~FillSurface() { ctx.DeleteGdiPlusObjects(); }

QImage FillSurface::Finish()
{
    // The GDI+ objects go before the device context they were set up with. Drawing through ctx
    // must be finished by now.
    ctx.DeleteGdiPlusObjects();
    dc.reset();
    return image;
}

// The page and printable-area borders of the view.
#include "shapes/core/borderrect.h"

#include <cmath>

#include "fills/makelogpen.h"
#include "foundation/civ.h"
#include "platform/gdi/cbrush.h"
#include "platform/gdi/cdc.h"
#include "platform/gdiplus/graphics.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shapedraw.h"

IMPLEMENT_SERIAL(CBorderRectangle, CShape, 1)

CBorderRectangle::CBorderRectangle(const CDRect& rect, const CShapeBrush& brush, int kind, double borderWidth,
                                   BOOL widthInPixels, int layer)
    : m_widthInPixels(widthInPixels ? 1 : 0), m_borderWidth(borderWidth), m_kind(kind)
{
    m_layer = layer;
    m_brush = brush;
    m_degenerate = FALSE;
    m_hasFillGeometry = FALSE;
    // Both extents are set directly, without a recalculation: the stored one is the bare
    // rectangle, and the display one reaches twice the border width further on each side, so a
    // width of 3 adds 6.
    m_storedExtent = rect;
    // The frame lies outside the rectangle, so the culling extent reaches beyond it.
    const double grow = 2.0 * borderWidth;
    m_displayExtent = rect;
    m_displayExtent.left -= grow;
    m_displayExtent.right += grow;
    m_displayExtent.bottom -= grow;
    m_displayExtent.top += grow;
}

int CBorderRectangle::Draw(CDrawParams* ctx)
{
    CDRect overlap;
    if (!overlap.Intersect(m_storedExtent, ctx->m_updateRect))
        return 0;
    // The rectangle covers the whole visible area: its frame lies outside it.
    if (overlap.Equals(ctx->m_updateRect))
        return 0;
    // A non-zero result ends the draw here, so the attributes are not drawn as well.
    if (const int silhouette = DrawSilhouetteHint(ctx))
        return silhouette;
    return DrawWithAttributes(ctx);
}

// Paints the border, not the interior: the shape's own brush colours the frame or shadow round
// m_storedExtent.
void CBorderRectangle::DrawFill(CDrawParams* ctx, CLineType*)
{
    CDC* dc = ctx->m_pDC;
    // GDI+ lends its device context only until ReleaseHDC, and the Graphics object cannot be used
    // meanwhile, so nothing between the two may return early.
    HDC borrowed = nullptr;
    if (ctx->m_gdiPlus && ctx->m_pGraphics)
        borrowed = ctx->m_pGraphics->GetHDC();
    if (borrowed)
        dc = borrowed;
    if (dc) {
        RECT r;
        CIV::WorldToDeviceRect(m_storedExtent, r, ctx->m_map);
        int dx, dy;
        if (m_widthInPixels) {
            dx = dy = static_cast<int>(m_borderWidth);
        } else {
            // The scale of an axis can be negative, hence fabs. The cast cuts fractions off: a
            // width of 2.0 at 1.7 pixels per unit gives 3, and at 0.3 it gives 0.
            dx = static_cast<int>(m_borderWidth * std::fabs(ctx->m_map.worldToDeviceX));
            dy = static_cast<int>(m_borderWidth * std::fabs(ctx->m_map.worldToDeviceY));
        }
        LOGBRUSH log;
        GetLogBrush(&log, ctx);
        CBrush brush;
        if (brush.CreateBrushIndirect(&log)) {
            if (m_kind == kBorderShadow)
                DrawShadowFrame(dc, r, dx, dy, &brush);
            else if (m_kind == kBorderFrame)
                DrawFrameRect(dc, r, dx, dy, &brush);
        }
    }
    if (borrowed)
        ctx->m_pGraphics->ReleaseHDC(borrowed);
}

void DrawBorderStyle(CDC* dc, const RECT& r, int kind, int width, COLORREF colour)
{
    // Kinds other than these two, including 0 for none, are turned away before a brush is made.
    if (!dc || (kind != kBorderFrame && kind != kBorderShadow))
        return;
    CBrush brush;
    if (!brush.CreateSolidBrush(colour))
        return;
    if (kind == kBorderFrame)
        DrawFrameRect(dc, r, width, width, &brush);
    else
        DrawShadowFrame(dc, r, width, width, &brush);
}

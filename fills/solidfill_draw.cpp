// The one-colour fills painted with GDI+: the shape's outline is traced into a path, which is
// filled with a solid brush or the screen-hatch diamond pattern.
#include <new>

#include "fills/makelogpen.h"
#include "fills/solidfillvar.h"
#include "platform/gdiplus/brush.h"
#include "platform/gdiplus/graphics.h"
#include "platform/gdiplus/graphicspath.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shape.h"

namespace {

// The screen hatch fills with outlined diamonds; the GDI+ brush of the context is a diagonal cross.
constexpr Gdiplus::HatchStyle kScreenHatchFillStyle = static_cast<Gdiplus::HatchStyle>(51);
constexpr Gdiplus::HatchStyle kScreenHatchBrushStyle = Gdiplus::HatchStyleDiagonalCross;

Gdiplus::Color Opaque(COLORREF c) { return Gdiplus::Color(0xFF, GetRValue(c), GetGValue(c), GetBValue(c)); }
const Gdiplus::Color kTransparent(0, 0, 0, 0);

// Traces the shape's outline into a new path and fills it with the brush.
BOOL FillTraced(CShape* shape, CDrawParams* ctx, const Gdiplus::Brush& brush)
{
    if (!shape || !ctx)
        return TRUE;
    Gdiplus::GraphicsPath path(Gdiplus::FillModeAlternate);
    Gdiplus::GraphicsPath* savedPath = ctx->m_pGdipPath;
    const int savedMode = ctx->m_path;
    const int savedGdiPlus = ctx->m_gdiPlus;
    const int savedContinuation = ctx->m_continuation;
    if (!ctx->m_path)
        ctx->m_pGdipPath = &path;
    ctx->m_path = 1;
    ctx->m_gdiPlus = 1;
    ctx->m_continuation = 0;
    shape->DrawOutline(ctx, nullptr);
    ctx->m_path = savedMode;
    ctx->m_gdiPlus = savedGdiPlus;
    ctx->m_pGdipPath = savedPath;
    ctx->m_continuation = savedContinuation;
    if (ctx->m_pGraphics)
        ctx->m_pGraphics->FillPath(&brush, &path);
    return TRUE;
}

void ReplaceBrush(CDrawParams* ctx, Gdiplus::Brush* brush)
{
    delete ctx->m_pGdipBrush;
    ctx->m_pGdipBrush = brush;
}

}  // namespace

BOOL CSolidFillVar::FillOutline(CShape* shape, CDrawParams* ctx, void*)
{
    const Gdiplus::SolidBrush brush(Opaque(m_colour));
    return FillTraced(shape, ctx, brush);
}

BOOL CSolidFillVar::MakeBrush(CDrawParams* ctx, CShape*)
{
    if (!ctx || ctx->m_path)
        return FALSE;
    ReplaceBrush(ctx, new (std::nothrow) Gdiplus::SolidBrush(Opaque(m_colour)));
    return TRUE;
}

COLORREF CScreenHatchFillVar::ColourIn(const CDrawParams* ctx) const
{
    if (!ctx)
        return m_colour;
    if (ctx->m_colourMode == kColourSingle)
        return ctx->m_colourInForce;
    if (ctx->m_colourMode == kColourForced)
        return ctx->m_overrideColour;
    return m_colour;
}

BOOL CScreenHatchFillVar::FillOutline(CShape* shape, CDrawParams* ctx, void*)
{
    const Gdiplus::HatchBrush brush(kScreenHatchFillStyle, Opaque(ColourIn(ctx)), kTransparent);
    return FillTraced(shape, ctx, brush);
}

BOOL CScreenHatchFillVar::MakeBrush(CDrawParams* ctx, CShape*)
{
    if (!ctx || ctx->m_path)
        return FALSE;
    ReplaceBrush(ctx, new (std::nothrow) Gdiplus::HatchBrush(kScreenHatchBrushStyle, Opaque(m_colour), kTransparent));
    return TRUE;
}

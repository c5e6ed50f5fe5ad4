// The one-colour fills painted with GDI+: the shape's outline is traced into a path, which is
// filled with a solid brush or the screen-hatch diamond pattern.
#include <new>

#include "fills/filldrawing.h"
#include "fills/solidfillvar.h"
#include "platform/gdiplus/brush.h"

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
    if (CFillDrawing* drawing = InstalledFillDrawing())
        drawing->FillTraced(shape, ctx, brush);
    return TRUE;
}

// A context that traces into a path takes no brush.
bool TakesBrush(const CDrawParams* ctx)
{
    CFillDrawing* drawing = InstalledFillDrawing();
    return ctx && drawing && !drawing->TracesPath(ctx);
}

void ReplaceBrush(CDrawParams* ctx, Gdiplus::Brush* brush) { InstalledFillDrawing()->ReplaceBrush(ctx, brush); }

}  // namespace

BOOL CSolidFillVar::FillOutline(CShape* shape, CDrawParams* ctx, void*) const
{
    const Gdiplus::SolidBrush brush(Opaque(m_colour));
    return FillTraced(shape, ctx, brush);
}

BOOL CSolidFillVar::MakeBrush(CDrawParams* ctx, CShape*) const
{
    if (!TakesBrush(ctx))
        return FALSE;
    ReplaceBrush(ctx, new (std::nothrow) Gdiplus::SolidBrush(Opaque(m_colour)));
    return TRUE;
}

COLORREF CScreenHatchFillVar::ColourIn(const CDrawParams* ctx) const
{
    CFillDrawing* drawing = InstalledFillDrawing();
    if (!ctx || !drawing)
        return m_colour;
    return drawing->ColourIn(ctx, m_colour);
}

BOOL CScreenHatchFillVar::FillOutline(CShape* shape, CDrawParams* ctx, void*) const
{
    const Gdiplus::HatchBrush brush(kScreenHatchFillStyle, Opaque(ColourIn(ctx)), kTransparent);
    return FillTraced(shape, ctx, brush);
}

BOOL CScreenHatchFillVar::MakeBrush(CDrawParams* ctx, CShape*) const
{
    if (!TakesBrush(ctx))
        return FALSE;
    ReplaceBrush(ctx, new (std::nothrow) Gdiplus::HatchBrush(kScreenHatchBrushStyle, Opaque(m_colour), kTransparent));
    return TRUE;
}

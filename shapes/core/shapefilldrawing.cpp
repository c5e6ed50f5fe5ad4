#include "shapes/core/shapefilldrawing.h"

#include "fills/filldrawing.h"
#include "fills/makelogpen.h"
#include "platform/gdiplus/graphics.h"
#include "platform/gdiplus/graphicspath.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shape.h"

namespace {

class CShapeFillDrawing final : public CFillDrawing {
public:
    void FillTraced(CShape* shape, CDrawParams* ctx, const Gdiplus::Brush& brush) override
    {
        Gdiplus::GraphicsPath path(Gdiplus::FillModeAlternate);
        Gdiplus::GraphicsPath* savedPath = ctx->m_pGdipPath;
        const int savedMode = ctx->m_path;
        const int savedGdiPlus = ctx->m_gdiPlus;
        const int savedContinuation = ctx->m_continuation;
        // A context that already traces into a path collects the outline there.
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
    }

    BOOL TracesPath(const CDrawParams* ctx) override { return ctx->m_path ? TRUE : FALSE; }

    void ReplaceBrush(CDrawParams* ctx, Gdiplus::Brush* brush) override
    {
        delete ctx->m_pGdipBrush;
        ctx->m_pGdipBrush = brush;
    }

    COLORREF ColourIn(const CDrawParams* ctx, COLORREF own) override
    {
        if (ctx->m_colourMode == kColourSingle)
            return ctx->m_colourInForce;
        if (ctx->m_colourMode == kColourForced)
            return ctx->m_overrideColour;
        return own;
    }
};

}  // namespace

void InstallShapeFillDrawing()
{
    static CShapeFillDrawing drawing;
    InstallFillDrawing(&drawing);
}

/*
 * Gives the fills access to shapes and drawing contexts through one stateless object that
 * implements CFillDrawing. A fill hands a shape and a context back here to trace the outline into
 * a GDI+ path, to read the context's colour, mapping or brush, or to get a transformed copy of the
 * shape. Tracing switches the context's own fields for one DrawOutline call and then puts them
 * back. Render instead builds a context of its own over a bitmap and draws the whole shape into
 * it.
 */
#include "shapes/core/shapefilldrawing.h"

#include <memory>

#include "fills/filldrawing.h"
#include "fills/makelogpen.h"
#include "foundation/drect.h"
#include "foundation/kvxform.h"
#include "platform/gdiplus/graphics.h"
#include "platform/gdiplus/graphicspath.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shape.h"
#include "shapes/core/transformparams.h"

namespace {

// Traces the outline into path with the context switched to path collection; the context's
// own path state comes back as it was.
void Trace(CShape* shape, CDrawParams* ctx, Gdiplus::GraphicsPath* path)
{
    // The four fields changed below are saved; the path pointer is saved too when it ends up
    // unchanged, so the restore needs no test.
    Gdiplus::GraphicsPath* savedPath = ctx->m_pGdipPath;
    const int savedMode = ctx->m_path;
    const int savedGdiPlus = ctx->m_gdiPlus;
    const int savedContinuation = ctx->m_continuation;
    // A context that already traces into a path collects the outline there.
    if (!ctx->m_path)
        ctx->m_pGdipPath = path;
    // Set only after the test above, which needs the caller's value.
    ctx->m_path = 1;
    ctx->m_gdiPlus = 1;
    ctx->m_continuation = 0;
    shape->DrawOutline(ctx, nullptr);
    ctx->m_path = savedMode;
    ctx->m_gdiPlus = savedGdiPlus;
    ctx->m_pGdipPath = savedPath;
    ctx->m_continuation = savedContinuation;
}

class CShapeFillDrawing final : public CFillDrawing {
public:
    void FillTraced(CShape* shape, CDrawParams* ctx, const Gdiplus::Brush& brush) override
    {
        // Alternate mode leaves an area enclosed twice unpainted, so an inner contour becomes a
        // hole. Unlike GraphicsOf, this creates no graphics: without one in the context nothing is
        // painted.
        Gdiplus::GraphicsPath path(Gdiplus::FillModeAlternate);
        Trace(shape, ctx, &path);
        if (ctx->m_pGraphics)
            ctx->m_pGraphics->FillPath(&brush, &path);
    }

    void TraceOutline(CShape* shape, CDrawParams* ctx, Gdiplus::GraphicsPath* path) override
    {
        if (shape && ctx && path)
            Trace(shape, ctx, path);
    }

    BOOL TracesPath(const CDrawParams* ctx) override { return ctx->m_path ? TRUE : FALSE; }

    void ReplaceBrush(CDrawParams* ctx, Gdiplus::Brush* brush) override
    {
        // The context takes over the new brush and the old one is deleted here, so the argument
        // must not be the brush already held. Null just clears it.
        delete ctx->m_pGdipBrush;
        ctx->m_pGdipBrush = brush;
    }

    Gdiplus::Brush* CurrentBrush(const CDrawParams* ctx) override { return ctx->m_pGdipBrush; }

    COLORREF ColourIn(const CDrawParams* ctx, COLORREF own) override
    {
        // Two modes override the fill's colour, each from its own field; in every other mode the
        // fill keeps the colour it passed in.
        if (ctx->m_colourMode == kColourSingle)
            return ctx->m_colourInForce;
        if (ctx->m_colourMode == kColourForced)
            return ctx->m_overrideColour;
        return own;
    }

    Gdiplus::Graphics* GraphicsOf(CDrawParams* ctx) override
    {
        // Has to run before the pointer is read, which may be unset until then.
        ctx->EnsureGraphics();
        return ctx->m_pGraphics;
    }

    const CDeviceMapping& MappingOf(const CDrawParams* ctx) override { return ctx->m_map; }
    BOOL IsAborted(CDrawParams* ctx) override { return ctx->IsAborted(); }
    BOOL GradientGeometry(const CDrawParams* ctx) override { return ctx->m_vectorFillGraduated ? TRUE : FALSE; }
    BOOL PatternGeometry(const CDrawParams* ctx) override { return ctx->m_vectorFillPattern ? TRUE : FALSE; }

    BOOL Extent(const CShape* shape, CDRect* extent) override
    {
        if (!shape || !extent)
            return FALSE;
        *extent = shape->StoredExtent();
        return TRUE;
    }

    BOOL IsClosed(const CShape* shape) override { return shape && shape->IsClosed(); }

    BOOL HasFillGeometry(const CShape* shape) override { return shape && shape->GetFillGeometry() != nullptr; }

    CDPoint ReferencePoint(const CShape* shape) override
    {
        CDPoint p;
        // A shape that reports no reference point falls back to the left top corner of its stored
        // extent; a null shape gives the default point.
        if (shape && !shape->GetReferencePoint(&p))
            p = CDPoint(shape->StoredExtent().left, shape->StoredExtent().top);
        return p;
    }

    CShape* Transformed(const CShape* shape, const CKVXForm& matrix) override
    {
        if (!shape)
            return nullptr;
        // The copy only lends its outline to a fill's layout and painting. It lays no fill
        // geometry of its own: the copy of a turned or transformed tiling would lay its tiles on
        // a copy of its own again, without end.
        CTransformParams plain;
        plain.m_options[kFillGeometryOption] = 0;
        ShapeResult code = kResultDone;
        CKVXForm m(matrix);
        // The result code stays here, so a failure reaches the caller only as null. A copy that is
        // made belongs to the caller, who gives it back through DeleteShape.
        CShape* copy = const_cast<CShape*>(shape)->MatrixTransform(&m, nullptr, shape->GetLayer(), &code, &plain);
        if (!copy)
            return nullptr;
        copy->SetFillGeometryFlag(FALSE);
        // The fill is edited in a local brush, so the reset reaches the copy only through
        // SetBrushRecalc.
        CShapeBrush brush = copy->GetBrush();
        if (CFillVar* fill = brush.EditFill())
            fill->ResetTransform();
        copy->SetBrushRecalc(brush);
        return copy;
    }

    void DeleteShape(CShape* shape) override { delete shape; }

    BOOL SameShape(const CShape* a, const CShape* b) override { return a && b && a->IsSameAs(b, FALSE); }

    CKVObject* CopyAsObject(const CShape* shape) override { return shape ? shape->CreateCopy(TRUE) : nullptr; }
    CShape* AsShape(CKVObject* object) override { return dynamic_cast<CShape*>(object); }

    Gdiplus::Bitmap* Render(const CShape* shape, int width, int height) override
    {
        const CDRect e = shape ? shape->StoredExtent() : CDRect();
        // The scales below divide by the extent and are inverted again, so an empty or flat extent
        // has to be turned away first.
        if (!shape || width < 1 || height < 1 || e.Width() <= 0.0 || e.Height() <= 0.0)
            return nullptr;
        auto bitmap = std::make_unique<Gdiplus::Bitmap>(width, height);
        if (bitmap->GetLastStatus() != Gdiplus::Ok)
            return nullptr;
        {
            Gdiplus::Graphics graphics(bitmap.get());
            graphics.Clear(Gdiplus::Color(0, 0, 0, 0));
            HDC dc = graphics.GetHDC();
            if (!dc)
                return nullptr;
            CDrawParams ctx;
            ctx.m_pDC = dc;
            ctx.m_map.worldOriginX = e.left;
            ctx.m_map.worldOriginY = e.top;
            // Each axis is scaled on its own to fill the bitmap, without keeping proportions. An
            // extent of 50 by 20 in 100 by 40 pixels gives 2 and -2, with inverses 0.5 and -0.5; Y
            // is negative because device rows run downwards from the top.
            ctx.m_map.worldToDeviceX = width / e.Width();
            ctx.m_map.worldToDeviceY = -height / e.Height();
            ctx.m_map.deviceToWorldX = 1.0 / ctx.m_map.worldToDeviceX;
            ctx.m_map.deviceToWorldY = 1.0 / ctx.m_map.worldToDeviceY;
            ctx.m_updateRect = e;
            ctx.SetGdiPlus(TRUE, FALSE);
            const_cast<CShape*>(shape)->Draw(&ctx);
            // The context's graphics goes before the device context is released, and the block
            // ends before the bitmap is handed out, so nothing still draws on it.
            ctx.DeleteGraphics();
            graphics.ReleaseHDC(dc);
        }
        return bitmap.release();
    }
};

}  // namespace

void InstallShapeFillDrawing()
{
    // Built on the first call; later calls install the same object again, which is harmless as it
    // holds no state.
    static CShapeFillDrawing drawing;
    InstallFillDrawing(&drawing);
}

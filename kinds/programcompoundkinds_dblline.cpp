#include <memory>
#include <new>

#include "kinds/programcompoundkinds.h"
#include "shapes/compound/dblline.h"
#include "shapes/compound/path.h"
#include "shapes/core/drawparams.h"

CShape* CProgramCompoundKinds::NewDoubleLineAround(CShape* shape, CDrawSet*, int, int* failed)
{
    *failed = 0;
    if (!shape)
        return nullptr;
    std::unique_ptr<CDblLine> line(new (std::nothrow) CDblLine(shape->GetLayer()));
    if (!line) {
        *failed = 1;
        return nullptr;
    }
    if (!line->CreateFromShape(shape, FALSE, nullptr, nullptr, nullptr))
        return nullptr;
    return line.release();
}

BOOL CProgramCompoundKinds::DrawThickPen(CShape* shape, CDrawParams* ctx)
{
    if (!shape || !ctx)
        return FALSE;
    CDblLine band(shape->GetLayer());
    if (!band.CreateFromShape(shape, TRUE, &ctx->m_tolerances, ctx, nullptr))
        return FALSE;
    band.Recalc();
    // Without a band (the contour found no sides) the device pen is better than nothing.
    if (!band.GetOutline() || band.GetOutline()->IsEmpty())
        return FALSE;
    // The band is the shape's outline: a pass that draws outlines only must still fill it.
    struct NormalDrawing {
        CDrawParams& ctx;
        int before;
        ~NormalDrawing() { ctx.m_drawMode = before; }
    } normal{*ctx, ctx->m_drawMode};
    ctx->m_drawMode = kDrawNormal;
    band.DrawWithAttributes(ctx);
    return TRUE;
}

// Drawing the whole drawing once per pen for plotters that change pens between passes.
#include "shapes/drawing/drawing.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/perpendevice.h"

BOOL CDrawing::DrawPerPen(CDrawParams* ctx, const CPerPenDevice& device, BOOL perPen, BOOL useList,
                          const CShapeList* list)
{
    if (!ctx)
        return TRUE;
    auto drawOnce = [&]() { return useList ? DrawByLayerPasses(ctx, list) : Draw(ctx); };
    if (!perPen || !device.DrawsPerPen())
        return drawOnce();
    ctx->SetPerPen(TRUE);
    BOOL aborted = FALSE;
    for (int pen = device.firstPen; pen <= device.lastPen && !ctx->IsAborted(); ++pen) {
        ctx->SetCurrentPen(pen);
        aborted = drawOnce();
    }
    return aborted || ctx->IsAborted();
}

#include "shapes/core/drawpens.h"

#include <cmath>

#include "shapes/core/drawparams.h"

CPenDrawState PenStateOf(const CDrawParams* ctx)
{
    CPenDrawState state;
    state.widthFactorX = std::fabs(ctx->m_map.worldToDeviceX);
    state.widthFactorY = std::fabs(ctx->m_map.worldToDeviceY);
    state.colourMode = ctx->m_forcedColourMode == 2 ? kColourForced : ctx->m_colourMode;
    state.colourInForce = state.colourMode == kColourForced ? ctx->m_overrideColour : ctx->m_colourInForce;
    state.rubberBand = ctx->m_rubberBand != 0;
    state.tracingPath = ctx->m_path != 0;
    return state;
}

void ReplaceGdiPlusPen(CDrawParams* ctx, const CShapePen& pen)
{
    LOGPEN log;
    delete ctx->m_pGdipPen;
    ctx->m_pGdipPen = MakeDrawPens(pen, PenStateOf(ctx), &log);
}

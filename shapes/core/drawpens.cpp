/*
 * Decides how a shape's outline goes out before the ordinary drawing is tried.
 * DrawOutlineSpecialCases sifts in order: no visible pen, a shape shrunk to a point, a dash
 * pattern walked piece by piece, then a thick pen drawn as a band. TRUE means the outline is dealt
 * with, FALSE leaves it to the caller. PenStateOf turns the context's mapping and colour state
 * into what the pen maker needs.
 */
#include "shapes/core/drawpens.h"

#include <cmath>

#include "shapes/core/kinddescriptor.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/kvfiletype.h"
#include "shapes/core/singlepoint.h"
#include "shapes/core/shape.h"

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

namespace {

// Narrower pens are the device's: a band around them would be a hairline anyway.
constexpr double kThinnestBand = 1e-6;

} // namespace

BOOL DrawThickPenBand(CShape& shape, CDrawParams* ctx)
{
    if (!ctx || !ctx->m_widePen || ctx->m_path || ctx->m_outputMode == kOutputFileType)
        return FALSE;
    const CShapePen& pen = shape.GetPen();
    if (!pen.IsPlain() || std::fabs(pen.m_width) <= kThinnestBand)
        return FALSE;
    return DrawThickPenAsBand(shape, ctx);
}

BOOL DrawOutlineSpecialCases(CShape& shape, CDrawParams* ctx, CLineType* lineType, DashWalker dashes)
{
    if (!ctx)
        return TRUE;
    const CShapePen& pen = shape.GetPen();
    // While a path is collected the outline is still needed as geometry, even without a pen.
    if (pen.IsNone() && !ctx->m_path && !ctx->m_drawAll)
        return TRUE;
    if (shape.IsDegenerate()) {
        CSinglePoint point;
        if (shape.ToSinglePoint(&point))
            point.DrawFill(ctx, lineType);
        return TRUE;
    }
    CKVFileType* target = ctx->m_outputMode == kOutputFileType ? ctx->m_pFileType : nullptr;
    // A file-type target that can output the pattern itself skips the walk; dashes returning FALSE
    // falls through too.
    if (pen.IsPatterned() && lineType && !ctx->m_path && !(target && target->CanOutputPen(pen))) {
        const CDashWalkScope walk(ctx);
        if (dashes(shape, ctx, *lineType))
            return TRUE;
    }
    return DrawThickPenBand(shape, ctx);
}

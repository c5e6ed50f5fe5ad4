// Drawing a pad: its outline in the colour of its layer, the hole over it, and its one handle.
#include <memory>
#include <new>

#include "board/pad.h"
#include "fills/makelogpen.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/drawparams.h"
#include "shapes/drawing/grid.h"
#include "shapes/core/kvfiletype.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/shapedraw.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/transformparams.h"
#include "foundation/dpointlist.h"

namespace {

// The GDI mask pen: the pad colour ANDed with the screen, so overlapping copper shows through.
constexpr int kMaskedPadRop = 9;
// The handle kind of a pad's centre.
constexpr int kPadHandleKind = 2;
// The hole shows the paper through the copper unless the settings colour it.
constexpr COLORREF kPadHoleColour = RGB(255, 255, 255);

const CLayer* OwnColourLayer(const CDrawParams& ctx, int layerId)
{
    if (!ctx.m_tolerances.m_layers)
        return nullptr;
    const CLayer* layer = ctx.m_tolerances.m_layers->FindById(layerId);
    return layer && layer->m_usesColour ? layer : nullptr;
}

} // namespace

int CPad::Draw(CDrawParams* ctx)
{
    if (!ctx || !ctx->MeetsUpdateRect(m_displayExtent) || !IsDrawnIn(ctx))
        return 0;
    ctx->EnsureGraphics();
    CLayerRules* layers = ctx->m_tolerances.m_layers;
    if (m_layer == kLayerBothSides && layers && !layers->IsVisible(kLayerBothSides)) {
        // A pad of both sides shows on whichever copper side is shown.
        std::unique_ptr<CPad> side(new (std::nothrow) CPad);
        if (!side)
            return 0;
        side->CopyAll(*this);
        side->m_layer = layers->IsVisible(kLayerSolderSide) ? kLayerSolderSide : kLayerComponentSide;
        side->Recalc();
        CDrawParams copy(*ctx);
        copy.m_passMode = 0;
        const int result = side->Draw(&copy);
        ctx->CopyState(copy);
        return result;
    }
    if (ctx->m_outputMode == kOutputFileType && ctx->m_pFileType && ctx->m_pFileType->OutputPad(this, ctx))
        return 1;
    if (!m_outline)
        return 0;
    CDrawParams copy(*ctx);
    if (copy.m_colourMode == kColourOwn)
        if (const CLayer* layer = OwnColourLayer(copy, m_layer)) {
            copy.m_colourMode = kColourForced;
            copy.m_overrideColour = layer->m_colour;
        }
    if (copy.m_maskPen)
        copy.m_rop2 = kMaskedPadRop;
    // The pad's size is its copper: the edge of the outline is no fine line of the drawing, and a
    // print that widens fine lines must not widen the pad or close its hole.
    copy.m_fineLineWidth = 0.0;
    int result = 0;
    if (copy.m_outputMode != kOutputScreen && copy.m_outputMode != kOutputPrinter) {
        CTransformParams params;
        std::unique_ptr<CShape> replacement(m_outline->MakeReplacement(kLayerAny, &params));
        result = replacement ? replacement->Draw(&copy) : m_outline->Draw(&copy);
    } else {
        // The device path of an outline with arcs breaks into one figure per arc, which fills
        // nothing; the polygon of the outline fills the copper whole, on the screen and on paper.
        const int gdiPlus = copy.m_gdiPlus;
        copy.m_pathFill = 0;
        if (gdiPlus)
            copy.SetGdiPlus(FALSE, FALSE);
        result = m_outline->Draw(&copy);
        if (gdiPlus)
            copy.SetGdiPlus(TRUE, FALSE);
        copy.m_pathFill = ctx->m_pathFill;
    }
    ctx->CopyState(copy);
    return result;
}

void CPad::DrawFill(CDrawParams* ctx, CLineType* lineType)
{
    if (m_outline)
        m_outline->DrawFill(ctx, lineType);
}

void CPad::DrawBoardDetails(CDrawParams* ctx, int)
{
    if (!ctx || !m_drilled || !(m_holeDiameter > 0.0) || !ctx->MeetsUpdateRect(m_displayExtent) || !IsDrawnIn(ctx))
        return;
    CShapePen noPen;
    noPen.SetInvisible();
    const CDrawSettings* settings = ctx->Settings();
    const COLORREF holeColour = settings && !ctx->m_photoMask ? settings->padHoleColour : kPadHoleColour;
    const CShapeBrush paper(kFillSolid, holeColour);
    CCircle hole(m_centre, m_holeDiameter / 2.0, 0.0, kCircleAnticlockwise, &noPen, &paper, m_layer);
    hole.Recalc();
    // The copper's layer may colour everything on it: the hole keeps its own colour whatever it is.
    CDrawParams copy(*ctx);
    copy.m_colourMode = kColourForced;
    copy.m_overrideColour = holeColour;
    copy.m_rubberBand = 0;
    // A pass that draws outlines alone paints the copper again: the hole goes over it each time.
    copy.m_drawMode = kDrawNormal;
    hole.DrawWithAttributes(&copy);
    ctx->CopyState(copy);
    if (ctx->m_outputMode != kOutputScreen || !settings || !settings->holeGrid)
        return;
    const double radius = m_holeDiameter / 2.0;
    const CDRect holeRect(m_centre.x - radius, m_centre.y + radius, m_centre.x + radius, m_centre.y - radius);
    CDrawParams gridCopy(*ctx);
    DrawGrid(&gridCopy, *settings->holeGrid, holeRect, holeRect, TRUE, TRUE, m_centre, radius);
    ctx->CopyState(gridCopy);
}

void CPad::DrawHandles(CDrawParams* ctx, CDPointList* selected)
{
    if (!ctx || IsLockedIn(ctx))
        return;
    DrawHandle(ctx, m_centre, kPadHandleKind, selected);
}

void CPad::DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList* drawn)
{
    if (!ctx || IsLockedIn(ctx))
        return;
    if (points && points->Contains(m_centre))
        return;
    DrawHandleOnce(ctx, m_centre, kPadHandleKind, drawn);
}

int CPad::DrawForDrag(CDrawParams* ctx, CShapeList* dragged)
{
    if (dragged && dragged->ContainsShape(this))
        return 0;
    return Draw(ctx);
}

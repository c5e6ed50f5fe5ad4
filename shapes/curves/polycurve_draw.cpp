// How a poly-curve reaches a device: its body through the shared fill stage (the polygon of its
// flattened outline), its outline piece by piece with the dash pattern running on across the
// nodes, and its handles in edit mode.
#include "shapes/core/drawparams.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/drawpens.h"
#include "shapes/core/shapedraw.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurvecurves.h"

void CPolyCurve::DrawFill(CDrawParams* ctx, CLineType* lineType)
{
    if (!ctx)
        return;
    DrawPolylineAndPath(*this, IsClosed(), ctx, lineType);
}

void CPolyCurve::StepAlongOutline(BOOL firstCall, CDPoint* lastPoint, CDPoint* scratchPoint, POINT* points,
                                  int* pointCount, int* polyCounts, int* polyCount, CDrawParams* ctx, BOOL countOnly,
                                  CDPoint* worldPoints)
{
    if (m_degenerate || !lastPoint || !pointCount || !polyCounts || !polyCount)
        return;
    // Each piece puts itself out; a piece that starts where the one before ended goes on in the
    // same polygon, one that starts elsewhere opens the next.
    CPolyCurveSegments scratch(m_layer, &m_pen);
    CPolyCurveWalk walk(*this, scratch);
    BOOL first = firstCall;
    while (CShape* s = walk.Next()) {
        s->StepAlongOutline(first, lastPoint, scratchPoint, points, pointCount, polyCounts, polyCount, ctx, countOnly,
                            worldPoints);
        first = FALSE;
    }
}

void CPolyCurve::DrawOutline(CDrawParams* ctx, CLineType* lineType)
{
    if (!ctx)
        return;
    if (m_degenerate) {
        CDPoint at;
        if (GetDegeneratePoint(&at)) {
            CSinglePoint point(at, m_pen, CShapeBrush(), m_layer, kPointGeometric);
            point.DrawFill(ctx, lineType);
        }
        return;
    }
    if (DrawThickPenBand(*this, ctx))
        return;
    // A pen wider than an output device's tool goes as the band it sweeps, not piece by piece.
    if (ctx->m_outputMode == kOutputFileType && MachineThickPenAsBand(*this, ctx))
        return;
    // The pieces carry the pen's dash phase from one to the next, so a dashed outline keeps its
    // rhythm across corners; each piece draws itself (a cubic with one Bezier call where the
    // device takes it, chords otherwise).
    const int endPixel = ctx->m_endPixel;
    ctx->m_endPixel = 0;
    CPolyCurveSegments scratch(m_layer, &m_pen);
    CPolyCurveWalk walk(*this, scratch, TRUE, &ctx->m_tolerances);
    while (CShape* s = walk.Next()) {
        if (walk.kind == kSegmentLine)
            s->DrawFill(ctx, lineType);
        else
            s->DrawOutline(ctx, lineType);
    }
    ctx->m_endPixel = endPixel;
}

void CPolyCurve::DrawHandles(CDrawParams* ctx, CDPointList* selected)
{
    if (!ctx || IsLockedIn(ctx))
        return;
    CPolyCurveSegments scratch(m_layer, &m_pen);
    CPolyCurveWalk walk(*this, scratch);
    while (CShape* s = walk.Next())
        s->DrawHandles(ctx, selected);
}

void CPolyCurve::DispatchHandles(CDrawParams* ctx, CControlsParams* request, CShapeList* shapes, CDPointList* points)
{
    if (!ctx || IsLockedIn(ctx))
        return;
    CPolyCurveSegments scratch(m_layer, &m_pen);
    CPolyCurveWalk walk(*this, scratch);
    while (CShape* s = walk.Next())
        s->DispatchHandles(ctx, request, shapes, points);
}

void CPolyCurve::DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList* drawn)
{
    if (!ctx || IsLockedIn(ctx))
        return;
    CPolyCurveSegments scratch(m_layer, &m_pen);
    CPolyCurveWalk walk(*this, scratch);
    while (CShape* s = walk.Next())
        s->DrawHandlesInList(ctx, points, drawn);
}

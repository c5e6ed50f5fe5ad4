// How a circle reaches a device: a device ellipse or full-turn arc where the context allows it,
// points within the chord tolerance where it does not, the output target's own circles, dashes
// one piece at a time, wide pens machined as concentric passes, rubber bands and handles.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "fills/pendraw.h"
#include "foundation/civ.h"
#include "foundation/dpointlist.h"
#include "foundation/geomconst.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cpen.h"
#include "platform/gdi/cbrush.h"
#include "platform/gdiplus/graphics.h"
#include "platform/gdiplus/graphicspath.h"
#include "platform/gdiplus/pen.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/drawpens.h"
#include "shapes/core/kvfiletype.h"
#include "shapes/drawing/linetype.h"
#include "shapes/core/shapedraw.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/dashwalk.h"
#include "shapes/lines/line.h"

CircleGdipArc GdipArcOf(const RECT& rect, double thetaDegrees, int direction)
{
    CircleGdipArc arc;
    arc.x = rect.left;
    arc.w = rect.right - rect.left;
    const bool clockwise = direction == kCircleClockwise;
    if (rect.top <= rect.bottom) {
        // A y-down device: the world's anticlockwise turn runs against GDI+'s positive sweep.
        arc.y = rect.top;
        arc.h = rect.bottom - rect.top;
        arc.start = static_cast<float>(-thetaDegrees);
        arc.sweep = clockwise ? 360.0f : -360.0f;
    } else {
        arc.y = rect.bottom;
        arc.h = rect.top - rect.bottom;
        arc.start = static_cast<float>(thetaDegrees);
        arc.sweep = clockwise ? -360.0f : 360.0f;
    }
    return arc;
}

int GdiArcDirectionOf(int direction, const CDeviceMapping& map)
{
    // GDI's directions are as seen on the device; a mapping that turns y round turns them too.
    const bool flipped = map.worldToDeviceY < 0.0;
    const bool anticlockwise = direction == kCircleAnticlockwise;
    return anticlockwise == flipped ? AD_COUNTERCLOCKWISE : AD_CLOCKWISE;
}

namespace {

bool IsSolidLike(const CShapeBrush& brush)
{
    const int kind = brush.GetKind();
    return kind == kFillSolid || kind == kFillGraduated || kind == kFillTexture || kind == kFillPattern;
}

// On screen a chord that strays less than this from the circle lights the same pixels.
constexpr double kScreenChordPixels = 0.5;

// The outline stepped within half the working tolerance, never coarser than pi/12. On screen the
// step follows the circle's size in pixels: a circle a pixel across needs no more points than
// its pixels can show.
double OutlineStep(const CCircle& circle, CDrawParams* ctx)
{
    CIntersectParams params(ctx->m_tolerances);
    params.ScaleToRect(circle.StoredExtent(), ctx->m_rubberBand);
    double tolerance = params.m_tolerance / 2.0;
    const double pixelsPerUnit = std::max(std::fabs(ctx->m_map.worldToDeviceX), std::fabs(ctx->m_map.worldToDeviceY));
    if (ctx->m_outputMode == kOutputScreen && pixelsPerUnit > 0.0)
        tolerance = std::max(tolerance, kScreenChordPixels / pixelsPerUnit);
    return ChordStepAngle(circle.Radius(), tolerance);
}

} // namespace

void CCircle::DrawFill(CDrawParams* ctx, CLineType* lineType)
{
    if (!ctx)
        return;
    if ((ctx->m_rubberBand || ctx->m_rop2) && IsSolidLike(m_brush)) {
        // The common stage draws the XOR pass of a body as a screen hatch.
        DrawPolylineAndPath(*this, TRUE, ctx, lineType);
        return;
    }
    if (m_degenerate) {
        CSinglePoint point;
        if (ToSinglePoint(&point))
            point.DrawFill(ctx, lineType);
        return;
    }
    if (ctx->m_path) {
        DrawOutlineChecked(ctx, lineType);
        return;
    }
    BOOL fillDone = m_brush.IsEmpty();
    BOOL outlineDone = FALSE;
    const int gdiPlus = ctx->m_gdiPlus;
    const int kind = m_brush.GetKind();
    // Hatches, patterns, screen hatches and gradients shaped by the outline fill through the
    // generated outline below, which draws the outline as well.
    const bool generated = kind == kFillHatch || kind == kFillPattern || kind == kFillScreenHatch ||
                           (kind == kFillGraduated && m_brush.GraduatedQuery(this, ctx));
    if (!fillDone && !generated) {
        if (kind == kFillGraduated || kind == kFillTexture) {
            // A context that skips textures skips them here as on the generated route.
            if (ctx->m_gdiPlusFillsOff || (kind == kFillTexture && ctx->m_textureSkip))
                fillDone = TRUE;
            else if (ctx->m_outputMode != kOutputFileType)
                ctx->SetGdiPlus(TRUE, FALSE);
        }
        if (!fillDone && ctx->m_outputMode == kOutputFileType) {
            if (ctx->m_pFileType && ctx->m_pFileType->WantsArcsAsCurves()) {
                if (std::unique_ptr<CShape> curves{ToPolyCurve(nullptr)}) {
                    curves->DrawFill(ctx, lineType);
                    fillDone = outlineDone = TRUE;
                }
            }
        } else if (!fillDone && (ctx->m_exactArcs || ctx->m_axisArcs)) {
            // The device's own ellipse, only where the context lets circles be device figures:
            // with "Use Arc and Circle commands" off the body follows the stepped outline.
            DrawDeviceEllipseFill(ctx, lineType, &fillDone, &outlineDone);
        }
    }
    if (!fillDone) {
        DrawPolylineAndPath(*this, TRUE, ctx, lineType);
        fillDone = outlineDone = TRUE;
    }
    if (!outlineDone)
        DrawOutlineChecked(ctx, lineType);
    if (ctx->m_gdiPlus != gdiPlus)
        ctx->SetGdiPlus(gdiPlus, FALSE);
}

void CCircle::DrawDeviceEllipseFill(CDrawParams* ctx, CLineType* lineType, BOOL* fillDone, BOOL* outlineDone)
{
    RECT rect;
    if (!CIV::WorldToDeviceRect(m_storedExtent, rect, ctx->m_map))
        return;
    POINT p;
    CIV::WorldToDevicePoints(&m_radiusPoint, &p, 1, ctx->m_map);
    const bool screen = ctx->m_outputMode == kOutputScreen;
    if (!(screen ? IsBigEnoughIn(rect, ctx) != FALSE : IsArcBigEnoughIn(rect, p, p, ctx, TRUE) != FALSE))
        return;
    if (screen) {
        ++rect.right;
        ++rect.bottom;
    }
    if (ctx->m_gdiPlus) {
        // The painted body through the circle's own figure, which the path takes as an arc.
        DrawGdiPlusFill(*this, TRUE, ctx, lineType, outlineDone, fillDone);
        return;
    }
    CDC* dc = ctx->m_pDC;
    if (!dc)
        return;
    if (ctx->m_combinedOutline && (m_pen.IsPlain() || m_pen.IsNone())) {
        // Body and outline in one figure, with the pen and brush already selected.
        dc->Ellipse(rect.left, rect.top, rect.right, rect.bottom);
        *outlineDone = TRUE;
    } else {
        CPen none(PS_NULL, 0, 0);
        CPen* old = dc->SelectObject(&none);
        dc->Ellipse(rect.left, rect.top, rect.right, rect.bottom);
        dc->SelectObject(old);
    }
    *fillDone = TRUE;
}

void CCircle::DrawOutline(CDrawParams* ctx, CLineType* lineType)
{
    if (!ctx)
        return;
    if (m_pen.IsNone() && !ctx->m_path && !ctx->m_drawAll)
        return;
    if (m_degenerate) {
        CSinglePoint point;
        if (ToSinglePoint(&point))
            point.DrawFill(ctx, lineType);
        return;
    }
    CKVFileType* target = ctx->m_outputMode == kOutputFileType ? ctx->m_pFileType : nullptr;
    if (m_pen.IsPatterned() && lineType && !ctx->m_path && !(target && target->CanOutputPen(m_pen))) {
        const CDashWalkScope walk(ctx);
        if (DrawDashes(ctx, *lineType))
            return;
    }
    if (DrawThickPenBand(*this, ctx))
        return;
    if (target) {
        double toolWidth = 0.0, spacing = 0.0;
        if (target->GetToolWidth(ctx, toolWidth, spacing) && !ctx->m_path && toolWidth > kGeomTolerance &&
            m_pen.m_width > toolWidth + kGeomTolerance) {
            MachineWideOutline(ctx, toolWidth);
            return;
        }
        if (target->OutputCircle(this, ctx))
            return;
        if (target->WantsArcPoints() && target->OutputPolyline(this, ctx))
            return;
        DrawAsSegments(ctx, lineType);
        return;
    }
    RECT rect;
    if (!CIV::WorldToDeviceRect(m_storedExtent, rect, ctx->m_map)) {
        DrawAsSegments(ctx, lineType);
        return;
    }
    POINT p;
    CIV::WorldToDevicePoints(&m_radiusPoint, &p, 1, ctx->m_map);
    const bool big = ctx->m_outputMode == kOutputScreen ? IsBigEnoughIn(rect, ctx) != FALSE
                                                         : IsArcBigEnoughIn(rect, p, p, ctx, TRUE) != FALSE;
    if (!big) {
        DrawAsPolyline(ctx, lineType);
        return;
    }
    // Without the device's arc primitives for this context, the turn is stepped in points.
    if (!ctx->m_exactArcs && !ctx->m_axisArcs) {
        DrawAsPolyline(ctx, lineType);
        return;
    }
    const CircleGdipArc arc = GdipArcOf(rect, m_centre.AngleToDegrees(m_radiusPoint), m_direction);
    if (ctx->m_gdiPlus && ctx->m_pGdipPath) {
        ctx->m_pGdipPath->StartFigure();
        ctx->m_pGdipPath->AddArc(float(arc.x), float(arc.y), float(arc.w), float(arc.h), arc.start, arc.sweep);
        ctx->m_refPoint = m_radiusPoint;
        ctx->m_continuation = 0;
        return;
    }
    if (ctx->m_gdiPlus && ctx->m_pGraphics) {
        if (ctx->m_pGdipPen) {
            Gdiplus::GraphicsPath turn;
            turn.AddArc(float(arc.x), float(arc.y), float(arc.w), float(arc.h), arc.start, arc.sweep);
            ctx->m_pGraphics->DrawPath(ctx->m_pGdipPen, &turn);
        }
        ctx->m_continuation = 0;
        return;
    }
    if (CDC* dc = ctx->m_pDC) {
        if (ctx->m_outputMode == kOutputScreen) {
            ++rect.right;
            ++rect.bottom;
        }
        const int old = dc->SetArcDirection(GdiArcDirectionOf(m_direction, ctx->m_map));
        dc->Arc(rect.left, rect.top, rect.right, rect.bottom, p.x, p.y, p.x, p.y);
        dc->SetArcDirection(old);
    }
    ctx->m_continuation = 0;
}

std::vector<CDPoint> CCircle::OutlinePoints(double step) const
{
    std::vector<CDPoint> points;
    if (m_degenerate || !(step > 0.0))
        return points;
    const int s = Sign();
    points.reserve(static_cast<std::size_t>(kTwoPi / step + 2.0));
    points.push_back(m_radiusPoint);
    for (int k = 1; k * step < kTwoPi; ++k)
        points.push_back(PointAtAngle(m_startAngle + s * k * step));
    points.push_back(m_radiusPoint);
    return points;
}

void CCircle::DrawAsPolyline(CDrawParams* ctx, CLineType* lineType)
{
    const std::vector<CDPoint> world = OutlinePoints(OutlineStep(*this, ctx));
    if (world.size() < 2)
        return;
    std::vector<POINT> device(world.size());
    CIV::WorldToDevicePoints(world.data(), device.data(), static_cast<int>(world.size()), ctx->m_map);
    if (ctx->m_outputMode == kOutputScreen && !ctx->m_gdiPlus) {
        // A circle a few pixels across lands many of its points on one pixel: each is drawn once.
        device.erase(std::unique(device.begin(), device.end(),
                                 [](const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }),
                     device.end());
        if (device.size() == 1)
            device.push_back(device.front());
    }
    if (ctx->m_gdiPlus && (ctx->m_pGdipPath || ctx->m_pGraphics)) {
        std::vector<Gdiplus::PointF> f;
        f.reserve(device.size());
        for (const POINT& d : device)
            f.emplace_back(float(d.x), float(d.y));
        if (ctx->m_pGdipPath) {
            ctx->m_pGdipPath->StartFigure();
            ctx->m_pGdipPath->AddLines(f.data(), static_cast<int>(f.size()));
            ctx->m_refPoint = m_radiusPoint;
            ctx->m_continuation = 1;
        } else if (ctx->m_pGdipPen) {
            ctx->m_pGraphics->DrawLines(ctx->m_pGdipPen, f.data(), static_cast<int>(f.size()));
            ctx->m_continuation = 0;
        }
        return;
    }
    if (CDC* dc = ctx->m_pDC) {
        if (ctx->m_connectedFigure && ctx->m_polylineToAllowed) {
            if (!(ctx->m_continuation && ctx->m_refPoint.Equals(m_radiusPoint)))
                dc->MoveTo(device.front());
            dc->PolylineTo(device.data() + 1, static_cast<int>(device.size()) - 1);
            ctx->m_refPoint = m_radiusPoint;
            ctx->m_continuation = 1;
            return;
        }
        dc->Polyline(device.data(), static_cast<int>(device.size()));
        ctx->m_continuation = 0;
        return;
    }
    DrawAsSegments(ctx, lineType);
}

void CCircle::DrawAsSegments(CDrawParams* ctx, CLineType*)
{
    const std::vector<CDPoint> points = OutlinePoints(OutlineStep(*this, ctx));
    CShapePen plain(m_pen);
    if (plain.IsPatterned())
        plain.m_style = kPenStylePlain;
    CLine segment(&plain, nullptr, m_layer);
    const int endPixel = ctx->m_endPixel;
    ctx->m_endPixel = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (i + 1 == points.size())
            ctx->m_endPixel = endPixel;
        segment.SetPoints(points[i - 1], points[i]);
        segment.Recalc();
        segment.DrawFill(ctx, nullptr);
    }
    ctx->m_endPixel = endPixel;
}

void CCircle::DrawPiece(CDrawParams* ctx, double fromSweep, double toSweep)
{
    // One dash: an open arc of a plain copy of the pen, which reaches every device and target
    // the way arcs do. A dash longer than half the turn goes in two halves, so that a dash of
    // the whole turn is not taken for an arc that ends where it starts.
    if (toSweep - fromSweep > kPi) {
        const double middle = (fromSweep + toSweep) / 2.0;
        DrawPiece(ctx, fromSweep, middle);
        DrawPiece(ctx, middle, toSweep);
        return;
    }
    CShapePen plain(m_pen);
    plain.m_style = kPenStylePlain;
    const int s = Sign();
    CArc dash(m_centre, PointAtAngle(m_startAngle + s * fromSweep), PointAtAngle(m_startAngle + s * toSweep),
              m_direction, &plain, nullptr, kArcOpen, m_layer);
    dash.DrawFill(ctx, nullptr);
}

BOOL CCircle::DrawDashes(CDrawParams* ctx, const CLineType& lineType)
{
    return WalkCircleDashes(lineType, [&](double from, double to) { DrawPiece(ctx, from, to); });
}

void CCircle::MachineWideOutline(CDrawParams* ctx, double toolWidth)
{
    CShapePen tool;
    if (m_pen.IsPlain() || m_pen.IsNone())
        tool.CopyFrom(m_pen);
    else
        tool.m_colour = m_pen.m_colour;
    tool.m_width = toolWidth;
    for (double r : MachiningRadii(m_radius, m_pen.m_width, toolWidth)) {
        CCircle pass(m_direction, &tool, nullptr, m_layer);
        pass.m_centre = m_centre;
        pass.m_radiusPoint = m_radiusPoint;
        pass.Recalc();
        pass.SetRadius(r);
        pass.DrawFill(ctx, nullptr);
    }
}

std::vector<double> CCircle::MachiningRadii(double radius, double penWidth, double toolWidth)
{
    std::vector<double> radii;
    if (!(toolWidth > kGeomTolerance) || !std::isfinite(penWidth) || !std::isfinite(radius))
        return radii;
    const double k = (penWidth - toolWidth) / 2.0;
    const double ro = radius + k;
    const double ri = std::min(std::max(radius - k, 0.45 * toolWidth), ro);
    const double n = std::ceil((ro - ri) / (0.9 * toolWidth));
    if (!(n > 0.0)) {
        radii.push_back(ro);
        return radii;
    }
    // The passes overlap by a tenth of the tool; the count is bounded by the pen over the tool.
    const double step = (ro - ri) / n + 1e-6;
    for (double v = ri;; v += step) {
        if (v >= ro) {
            radii.push_back(ro);
            break;
        }
        radii.push_back(v);
    }
    return radii;
}

void CCircle::StepAlongOutline(BOOL firstCall, CDPoint* lastPoint, CDPoint*, POINT* points, int* pointCount,
                               int* polyCounts, int* polyCount, CDrawParams* ctx, BOOL countOnly,
                               CDPoint* worldPoints)
{
    if (m_degenerate || !lastPoint || !pointCount || !polyCounts || !polyCount)
        return;
    int newPolygon = firstCall ? 1 : 0;
    if (!AppendPointIfNew(m_radiusPoint, lastPoint, &newPolygon, pointCount, polyCounts, polyCount, countOnly))
        return;
    const CDeviceMapping* mapping = ctx ? &ctx->m_map : nullptr;
    double step = kCircleMaxStep;
    if (ctx)
        step = OutlineStep(*this, ctx);
    for (const CDPoint& p : OutlinePoints(step))
        if (!AppendPolylinePoint(p, lastPoint, points, pointCount, polyCounts, *polyCount, mapping, countOnly,
                                 worldPoints))
            break;
}

// ---- handles, nodes, rubber band ---------------------------------------------------------------

void CCircle::DrawHandles(CDrawParams* ctx, CDPointList* selected)
{
    if (!ctx || IsLockedIn(ctx))
        return;
    DrawHandle(ctx, m_centre, kHandleCentre, selected);
    DrawHandle(ctx, m_radiusPoint, 0, selected);
}

void CCircle::DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList*)
{
    if (!ctx || IsLockedIn(ctx))
        return;
    DrawHandleUnlessListed(ctx, m_centre, kHandleCentre, points);
    DrawHandleUnlessListed(ctx, m_radiusPoint, 0, points);
}

int CCircle::MakeRubberBand(CDrawParams* ctx, CCircleFigure* figure) const
{
    if (!ctx || !figure)
        return 0;
    // A body or dashes cannot be shown in XOR.
    if (!m_brush.IsEmpty() || !(m_pen.IsPlain() || m_pen.IsNone()))
        return 0;
    if (ctx->m_tolerances.m_layers && !IsOnVisibleLayer(ctx->m_tolerances.m_layers))
        return 0;
    RECT r;
    if (!CIV::WorldToDeviceRect(m_storedExtent, r, ctx->m_map) || !IsBigEnoughIn(r, ctx))
        return 0;
    figure->rect = RECT{r.left, r.top, r.right + 1, r.bottom + 1};
    CIV::WorldToDevicePoints(&m_radiusPoint, &figure->point, 1, ctx->m_map);
    CPenDrawState state;
    state.widthFactorX = std::fabs(ctx->m_map.worldToDeviceX);
    state.widthFactorY = std::fabs(ctx->m_map.worldToDeviceY);
    state.rubberBand = true;
    MakeLogPen(m_pen, state, &figure->pen);
    MakeLogBrush(m_brush, state, &figure->brush);
    return kCircleFigureKind;
}

void CCircle::DrawRubberBandFigure(CDC* dc, const CCircleFigure& figure)
{
    if (!dc)
        return;
    CPen pen;
    pen.CreatePenIndirect(&figure.pen);
    CBrush brush;
    brush.CreateBrushIndirect(&figure.brush);
    CBrush* oldBrush = dc->SelectObject(&brush);
    const int oldRop = dc->SetROP2(R2_NOTXORPEN);
    const POINT& p = figure.point;
    const RECT& r = figure.rect;
    if (p.x == r.left && p.y == r.top) {
        // A circle that is a dot shows one pixel.
        CPen dotPen(PS_SOLID, 0, figure.brush.lbColor);
        CPen* use = figure.pen.lopnStyle != PS_NULL ? &pen : (figure.brush.lbStyle != BS_NULL ? &dotPen : nullptr);
        if (use) {
            CPen* old = dc->SelectObject(use);
            dc->MoveTo(p);
            dc->LineTo(p.x + 1, p.y);
            dc->SelectObject(old);
        }
    } else {
        if (figure.brush.lbStyle != BS_NULL) {
            CPen none(PS_NULL, 0, 0);
            CPen* old = dc->SelectObject(&none);
            dc->Ellipse(r.left, r.top, r.right, r.bottom);
            dc->SelectObject(old);
        }
        if (figure.pen.lopnStyle != PS_NULL) {
            CPen* old = dc->SelectObject(&pen);
            dc->Arc(r.left, r.top, r.right, r.bottom, p.x, p.y, p.x, p.y);
            dc->SelectObject(old);
        }
    }
    dc->SetROP2(oldRop);
    dc->SelectObject(oldBrush);
}

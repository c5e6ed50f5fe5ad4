// How a curve reaches a device: a cubic as one Bezier call where the device draws Beziers, and
// otherwise (quadratics, dashes, devices without Beziers, output targets that take straight
// strokes) as the chords of its flat pieces; handles and control legs in edit mode.
#include <algorithm>
#include <cmath>
#include <vector>

#include "fills/pendraw.h"
#include "foundation/civ.h"
#include "foundation/geomconst.h"
#include "platform/gdi/cdc.h"
#include "platform/gdiplus/graphics.h"
#include "platform/gdiplus/graphicspath.h"
#include "platform/gdiplus/pen.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/kvfiletype.h"
#include "shapes/drawing/linetype.h"
#include "shapes/core/shapedraw.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/drawpens.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"
#include "shapes/lines/dashwalk.h"
#include "shapes/lines/line.h"

namespace {

bool SamePoint(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

} // namespace

void CCurve::DrawFill(CDrawParams* ctx, CLineType* lineType)
{
    if (!ctx)
        return;
    DrawPolylineAndPath(*this, IsClosed(), ctx, lineType);
}

void CCurve::StepAlongOutline(BOOL firstCall, CDPoint* lastPoint, CDPoint*, POINT* points, int* pointCount,
                              int* polyCounts, int* polyCount, CDrawParams* ctx, BOOL countOnly,
                              CDPoint* worldPoints)
{
    if (m_degenerate || !lastPoint || !pointCount || !polyCounts || !polyCount)
        return;
    int newPolygon = firstCall ? 1 : 0;
    if (!AppendPointIfNew(m_points[0], lastPoint, &newPolygon, pointCount, polyCounts, polyCount, countOnly))
        return;
    std::vector<CDPoint> flat;
    Flatten(&flat, ctx ? &ctx->m_tolerances : nullptr);
    const CDeviceMapping* mapping = ctx ? &ctx->m_map : nullptr;
    for (const CDPoint& p : flat)
        if (!AppendPolylinePoint(p, lastPoint, points, pointCount, polyCounts, *polyCount, mapping, countOnly,
                                 worldPoints))
            break;
}

BOOL CCurve::WalkDashes(CShape& shape, CDrawParams* ctx, const CLineType& lineType)
{
    return static_cast<CCurve&>(shape).DrawDashes(ctx, lineType);
}

void CCurve::DrawOutline(CDrawParams* ctx, CLineType* lineType)
{
    if (DrawOutlineSpecialCases(*this, ctx, lineType, &CCurve::WalkDashes))
        return;
    if (ctx->m_outputMode == kOutputFileType) {
        // A pen wider than the device's tool goes as the band it sweeps.
        if (!MachineThickPenAsBand(*this, ctx))
            OutputToTarget(ctx);
        return;
    }
    bool bezier = ctx->m_exactArcs && IsBezier() && m_degree == kCurveCubic
                  && (!m_pen.IsPatterned() || ctx->m_path);
    if (bezier) {
        RECT device{};
        // A curve reaching past the device's range is clamped: the Bezier call keeps its shape
        // where a stepped outline would not.
        if (CIV::WorldToDeviceRect(m_storedExtent, device, ctx->m_map))
            bezier = IsBigEnoughIn(device, ctx);
    }
    if (bezier)
        DrawBezierCall(ctx);
    else
        DrawChords(ctx);
}

void CCurve::DrawBezierCall(CDrawParams* ctx)
{
    POINT device[4];
    CIV::WorldToDevicePoints(m_points, device, 4, ctx->m_map);
    if (ctx->m_gdiPlus) {
        if (ctx->m_pGdipPath) {
            ctx->m_pGdipPath->StartFigure();
            if (!(SamePoint(device[0], device[1]) && SamePoint(device[0], device[2]) && SamePoint(device[0], device[3])))
                ctx->m_pGdipPath->AddBezier(static_cast<Gdiplus::REAL>(device[0].x), static_cast<Gdiplus::REAL>(device[0].y),
                                            static_cast<Gdiplus::REAL>(device[1].x), static_cast<Gdiplus::REAL>(device[1].y),
                                            static_cast<Gdiplus::REAL>(device[2].x), static_cast<Gdiplus::REAL>(device[2].y),
                                            static_cast<Gdiplus::REAL>(device[3].x), static_cast<Gdiplus::REAL>(device[3].y));
            ctx->m_refPoint = m_points[3];
            ctx->m_continuation = 1;
        } else if (ctx->m_pGraphics) {
            ReplaceGdiPlusPen(ctx, m_pen);
            if (ctx->m_pGdipPen) {
                Gdiplus::GraphicsPath figure;
                figure.AddBezier(static_cast<Gdiplus::REAL>(device[0].x), static_cast<Gdiplus::REAL>(device[0].y),
                                 static_cast<Gdiplus::REAL>(device[1].x), static_cast<Gdiplus::REAL>(device[1].y),
                                 static_cast<Gdiplus::REAL>(device[2].x), static_cast<Gdiplus::REAL>(device[2].y),
                                 static_cast<Gdiplus::REAL>(device[3].x), static_cast<Gdiplus::REAL>(device[3].y));
                ctx->m_pGraphics->DrawPath(ctx->m_pGdipPen, &figure);
            }
            ctx->m_continuation = 0;
        }
        return;
    }
    CDC* dc = ctx->m_pDC;
    if (!dc)
        return;
    // A curve that starts where the last figure ended goes on from there: one continuous figure.
    if (!(ctx->m_continuation && ctx->m_refPoint.Equals(m_points[0])))
        dc->MoveTo(device[0]);
    dc->PolyBezierTo(device + 1, 3);
    ctx->m_refPoint = m_points[3];
    ctx->m_continuation = 1;
}

void CCurve::DrawChords(CDrawParams* ctx)
{
    std::vector<CDPoint> world;
    Flatten(&world, &ctx->m_tolerances);
    DrawPolyline(ctx, world, m_pen);
}

void CCurve::DrawPolyline(CDrawParams* ctx, const std::vector<CDPoint>& world, const CShapePen& pen)
{
    if (world.empty())
        return;
    std::vector<POINT> device(world.size());
    CIV::WorldToDevicePoints(world.data(), device.data(), static_cast<int>(world.size()), ctx->m_map);
    // Chords finer than a device unit repeat points; the figure is the same without them.
    device.erase(std::unique(device.begin(), device.end(), SamePoint), device.end());
    if (device.size() == 1)
        device.push_back(device.front());
    const int n = static_cast<int>(device.size());
    if (ctx->m_gdiPlus) {
        std::vector<Gdiplus::PointF> points;
        points.reserve(device.size());
        for (const POINT& p : device)
            points.emplace_back(static_cast<Gdiplus::REAL>(p.x), static_cast<Gdiplus::REAL>(p.y));
        if (ctx->m_pGdipPath) {
            ctx->m_pGdipPath->StartFigure();
            ctx->m_pGdipPath->AddLines(points.data(), n);
        } else if (ctx->m_pGraphics) {
            ReplaceGdiPlusPen(ctx, pen);
            if (ctx->m_pGdipPen)
                ctx->m_pGraphics->DrawLines(ctx->m_pGdipPen, points.data(), n);
        }
    } else if (CDC* dc = ctx->m_pDC) {
        // Polyline leaves the current position where it was, and the next piece runs on from it:
        // a figure traced into a path starts with a move instead, and a stroke moves to its end.
        if (ctx->m_continuation && ctx->m_refPoint.Equals(world.front())) {
            dc->PolylineTo(device.data() + 1, n - 1);
        } else if (ctx->m_path) {
            dc->MoveTo(device.front().x, device.front().y);
            dc->PolylineTo(device.data() + 1, n - 1);
        } else {
            dc->Polyline(device.data(), n);
            dc->MoveTo(device.back().x, device.back().y);
        }
        if (ctx->m_endPixel && !ctx->m_path)
            dc->LineTo(device.back().x + 1, device.back().y);
    }
    ctx->m_refPoint = world.back();
    ctx->m_continuation = 1;
}

BOOL CCurve::DrawDashes(CDrawParams* ctx, const CLineType& lineType)
{
    // The dashes are laid along the flattened outline: distances along the chords map to
    // points on them, so the pattern runs on unbroken from chord to chord.
    std::vector<CDPoint> world;
    Flatten(&world, &ctx->m_tolerances);
    std::vector<double> at(world.size(), 0.0);
    for (std::size_t i = 1; i < world.size(); ++i)
        at[i] = at[i - 1] + world[i - 1].Distance(world[i]);
    auto pointAt = [&](double d) {
        const auto it = std::upper_bound(at.begin(), at.end(), d);
        const std::size_t i = it == at.begin() ? 1 : std::min<std::size_t>(it - at.begin(), world.size() - 1);
        const double span = at[i] - at[i - 1];
        const double f = span > 0.0 ? (d - at[i - 1]) / span : 0.0;
        return CDPoint(world[i - 1].x + f * (world[i].x - world[i - 1].x), world[i - 1].y + f * (world[i].y - world[i - 1].y));
    };
    CShapePen plain(m_pen);
    plain.m_style = kPenStylePlain;
    const BOOL output = ctx->m_outputMode == kOutputFileType;
    CLine piece(&plain, nullptr, m_layer);
    std::vector<CDPoint> dash;
    return WalkDashLengths(at.back(), m_pen, lineType, [&](double from, double to) {
        // A dash follows the chords it spans.
        dash.clear();
        dash.push_back(pointAt(from));
        for (std::size_t i = 1; i < world.size(); ++i)
            if (at[i] > from && at[i] < to)
                dash.push_back(world[i]);
        dash.push_back(pointAt(to));
        if (output) {
            // A target takes each straight piece of the dash as a line.
            for (std::size_t i = 1; i < dash.size(); ++i) {
                piece.SetPoints(dash[i - 1], dash[i]);
                piece.Recalc();
                piece.DrawFill(ctx, nullptr);
            }
            return;
        }
        ctx->m_continuation = 0;
        DrawPolyline(ctx, dash, plain);
    });
}

void CCurve::OutputToTarget(CDrawParams* ctx)
{
    CKVFileType* target = ctx->m_pFileType;
    if (!target)
        return;
    if (IsBezier() && m_degree == kCurveCubic && target->SupportsBeziers()
        && (target->CanOutputPen(m_pen) || ctx->m_path) && target->OutputBezier(this, ctx)) {
        ctx->m_refPoint = Last();
        ctx->m_continuation = 1;
        return;
    }
    // Straight strokes: the chords of the flat pieces, each to the target as a line. The working
    // tolerance (a hundred-thousandth of the curve's size, at least a micrometre) lies below the
    // step of every machine the writer drives.
    CIntersectParams tolerances = ctx->m_tolerances;
    std::vector<CDPoint> world;
    Flatten(&world, &tolerances);
    CShapePen pen(m_pen);
    CLine piece(&pen, nullptr, m_layer);
    for (std::size_t i = 1; i < world.size(); ++i) {
        piece.SetPoints(world[i - 1], world[i]);
        piece.Recalc();
        target->OutputLine(&piece, ctx);
        ctx->m_refPoint = world[i];
    }
    ctx->m_refPoint = Last();
    ctx->m_continuation = 1;
}

void CCurve::DrawHandles(CDrawParams* ctx, CDPointList* selected)
{
    if (!ctx || IsLockedIn(ctx))
        return;
    if (IsBezier()) {
        const CDrawSettings* s = ctx->Settings();
        CShapePen legPen(kPenStylePlain, 0.0, 10.0, s ? s->handleOutlineColour : CDrawSettings{}.handleOutlineColour, 0);
        CShapeBrush none;
        none.SetNone();
        CLine leg(&legPen, &none, m_layer);
        auto drawLeg = [&](int a, int b) {
            leg.SetPoints(m_points[a], m_points[b]);
            leg.Recalc();
            leg.Draw(ctx);
        };
        drawLeg(0, 1);
        drawLeg(m_degree == kCurveQuadratic ? 1 : 2, LastIndex());
    }
    DrawHandle(ctx, m_points[0], kLineHandleStart, selected);
    for (int i = 1; i < LastIndex(); ++i)
        DrawHandle(ctx, m_points[i], kCurveInnerHandle, selected);
    DrawHandle(ctx, Last(), kLineHandleEnd, selected);
}

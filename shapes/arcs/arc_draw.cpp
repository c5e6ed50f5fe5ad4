// How an arc reaches a device: GDI arc figures (Arc, Chord, Pie), GDI+ arcs drawn or collected
// into a path, polylines within the chord tolerance, the output target of a file type, dashes
// one at a time, handles and spokes.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "fills/fillids.h"
#include "fills/pendraw.h"
#include "foundation/civ.h"
#include "foundation/geomconst.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cpen.h"
#include "platform/gdiplus/graphics.h"
#include "platform/gdiplus/graphicspath.h"
#include "platform/gdiplus/pen.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/arcsupport.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/kvfiletype.h"
#include "shapes/drawing/linetype.h"
#include "shapes/core/shapedraw.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/drawpens.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/dashwalk.h"
#include "shapes/lines/line.h"

namespace {

bool SamePoint(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

// A piece that starts where the figure in the path was left goes on with it; a new figure
// would be filled on its own.
void StartPathFigure(CDrawParams* ctx, const CDPoint& start)
{
    if (!(ctx->m_continuation && ctx->m_refPoint.Equals(start)))
        ctx->m_pGdipPath->StartFigure();
}

} // namespace

// The device figure of the arc: the rectangle of its whole circle, the start, end and centre
// points, and the GDI+ start angle and sweep (degrees, clockwise on the device).
struct CArc::DeviceFigure {
    RECT rect{};
    POINT s{}, e{}, c{};
    bool clamped = false;
    float a0 = 0.0f;
    float sweep = 0.0f;
};

BOOL CArc::MakeDeviceFigure(CDrawParams* ctx, DeviceFigure* figure) const
{
    CDRect circle;
    const CDPoint centre = Centre();
    circle = CDRect(centre.x - m_radius, centre.y + m_radius, centre.x + m_radius, centre.y - m_radius);
    figure->clamped = !CIV::WorldToDeviceRect(circle, figure->rect, ctx->m_map);
    // Each point as WorldToDevicePoints maps it, without copies of the points: every arc of a
    // paint comes here.
    auto map = [ctx, figure](const CDPoint& world, POINT& device) {
        if (!CIV::MapInRange(world.x, world.y, device, ctx->m_map)
            && !CIV::MapClamped(world.x, world.y, device, ctx->m_map))
            figure->clamped = true;
    };
    map(Start(), figure->s);
    map(m_end, figure->e);
    map(centre, figure->c);
    // Only GDI+ takes the arc by angles; the GDI figures take the points.
    if (!ctx->m_gdiPlus)
        return !figure->clamped;
    const RECT& r = figure->rect;
    const CDPoint m((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    const double a0 = m.AngleToDegrees(CDPoint(figure->s.x, figure->s.y));
    const double a1 = m.AngleToDegrees(CDPoint(figure->e.x, figure->e.y));
    double sweep = 0.0;
    if (r.top <= r.bottom) {
        sweep = AngleDifferenceDegrees(a0, a1, Direction() == kArcAnticlockwise ? 1 : 0);
        if (Direction() == kArcAnticlockwise)
            sweep = -sweep;
    } else {
        sweep = AngleDifferenceDegrees(a0, a1, Direction());
        if (Direction() == kArcClockwise)
            sweep = -sweep;
    }
    figure->a0 = static_cast<float>(a0);
    figure->sweep = static_cast<float>(sweep);
    return !figure->clamped;
}

BOOL CArc::DeviceArcsAllowed(CDrawParams* ctx) const
{
    return ctx->m_exactArcs || (ctx->m_axisArcs && IsAxisQuarterOrHalf());
}

BOOL CArc::PassesSizeTest(CDrawParams* ctx, DeviceFigure* figure) const
{
    if (ctx->m_outputMode != kOutputScreen)
        return IsArcBigEnoughIn(figure->rect, figure->s, figure->e, ctx, IsClosed());
    if (!IsBigEnoughIn(figure->rect, ctx))
        return FALSE;
    // GDI leaves out the right and bottom edges of a figure's rectangle.
    figure->rect.right += 1;
    figure->rect.bottom += 1;
    return TRUE;
}

// ---- fill ---------------------------------------------------------------------------------------

void CArc::DrawFill(CDrawParams* ctx, CLineType* lineType)
{
    if (!ctx)
        return;
    if (m_degenerate) {
        CSinglePoint point;
        if (ToSinglePoint(&point))
            point.DrawFill(ctx, lineType);
        return;
    }
    const int kind = m_kind == kArcOpen ? kFillNone : m_brush.GetKind();
    // A screen hatch fills a chord or a pie as it fills any closed shape, through the closing
    // shape's outline.
    if (kind == kFillNone || (kind > kFillPattern && kind != kFillScreenHatch)) {
        DrawOutlineChecked(ctx, lineType);
        return;
    }
    if (kind != kFillSolid || ctx->m_outputMode == kOutputFileType) {
        FillThroughClosingShape(ctx, lineType);
        return;
    }
    DeviceFigure figure;
    if (!MakeDeviceFigure(ctx, &figure) || !PassesSizeTest(ctx, &figure)
        || !(DeviceArcsAllowed(ctx) && (!ctx->m_widePen || m_pen.m_width == 0.0 || ctx->m_path))) {
        FillThroughClosingShape(ctx, lineType);
        return;
    }
    if (SamePoint(figure.s, figure.e) && m_sweep < kPi) {
        // Too small to show a body.
        DrawOutlineChecked(ctx, lineType);
        return;
    }
    const POINT& p1 = Direction() == kArcAnticlockwise ? figure.s : figure.e;
    const POINT& p2 = Direction() == kArcAnticlockwise ? figure.e : figure.s;
    if (ctx->m_gdiPlus) {
        if (m_kind != kArcPie || ctx->m_path) {
            FillThroughClosingShape(ctx, lineType);
            return;
        }
        BOOL outlineDone = FALSE;
        BOOL fillDone = FALSE;
        DrawPathFill(*this, TRUE, ctx, lineType, &outlineDone, &fillDone);
        if (!outlineDone && !m_pen.IsNone())
            DrawOutlineChecked(ctx, lineType);
        return;
    }
    if (CDC* dc = ctx->m_pDC) {
        CPen nullPen(PS_NULL, 0, 0);
        CPen* old = dc->SelectObject(&nullPen);
        dc->SetArcDirection(AD_COUNTERCLOCKWISE);
        const RECT& r = figure.rect;
        if (m_kind == kArcChord)
            dc->Chord(r.left, r.top, r.right, r.bottom, p1.x, p1.y, p2.x, p2.y);
        else
            dc->Pie(r.left, r.top, r.right, r.bottom, p1.x, p1.y, p2.x, p2.y);
        dc->SelectObject(old);
    }
    if (!m_pen.IsNone())
        DrawOutlineChecked(ctx, lineType);
}

void CArc::FillThroughClosingShape(CDrawParams* ctx, CLineType* lineType)
{
    if (m_closing) {
        m_closing->DrawFill(ctx, lineType);
        return;
    }
    // Without its closing path the arc traces its own closed outline for the brush.
    if (ctx->m_outputMode != kOutputFileType && !ctx->m_path && m_kind != kArcOpen && !m_brush.IsEmpty()) {
        BOOL outlineDone = FALSE;
        BOOL fillDone = FALSE;
        const int exact = ctx->m_exactArcs;
        ctx->m_exactArcs = 1;
        if (ctx->m_gdiPlus)
            DrawGdiPlusFill(*this, TRUE, ctx, lineType, &outlineDone, &fillDone);
        else
            DrawPathFill(*this, TRUE, ctx, lineType, &outlineDone, &fillDone);
        ctx->m_exactArcs = exact;
        if (outlineDone)
            return;
    }
    DrawOutlineChecked(ctx, lineType);
}

// ---- outline ------------------------------------------------------------------------------------

BOOL CArc::WalkDashes(CShape& shape, CDrawParams* ctx, const CLineType& lineType)
{
    return static_cast<CArc&>(shape).DrawDashes(ctx, lineType);
}

void CArc::DrawOutline(CDrawParams* ctx, CLineType* lineType)
{
    if (DrawOutlineSpecialCases(*this, ctx, lineType, &CArc::WalkDashes))
        return;
    if (ctx->m_outputMode == kOutputFileType) {
        OutputToTarget(ctx, lineType);
        return;
    }
    DeviceFigure figure;
    if (!MakeDeviceFigure(ctx, &figure)) {
        DrawByPoints(ctx, FALSE);
        return;
    }
    if (!PassesSizeTest(ctx, &figure)) {
        DrawByPoints(ctx, TRUE);
        return;
    }
    if (SamePoint(figure.s, figure.e) && m_sweep < kPi) {
        DrawTinyArc(ctx, figure);
        return;
    }
    if (!DeviceArcsAllowed(ctx)) {
        DrawByPoints(ctx, FALSE);
        return;
    }
    DrawExactArc(ctx, figure);
}

void CArc::DrawTinyArc(CDrawParams* ctx, const DeviceFigure& f)
{
    const bool pieToCentre = m_kind == kArcPie && !SamePoint(f.c, f.s);
    if (ctx->m_gdiPlus) {
        if (!pieToCentre)
            return;
        if (ctx->m_pGdipPath) {
            StartPathFigure(ctx, Start());
            ctx->m_pGdipPath->AddLine(f.s.x, f.s.y, f.c.x, f.c.y);
            ctx->m_pGdipPath->AddLine(f.c.x, f.c.y, f.e.x, f.e.y);
        } else if (ctx->m_pGraphics) {
            ReplaceGdiPlusPen(ctx, m_pen);
            if (ctx->m_pGdipPen)
                ctx->m_pGraphics->DrawLine(ctx->m_pGdipPen, f.c.x, f.c.y, f.e.x, f.e.y);
        }
        return;
    }
    CDC* dc = ctx->m_pDC;
    if (!dc)
        return;
    const CDPoint start = Start();
    if (!(ctx->m_continuation && ctx->m_refPoint.Equals(start)))
        dc->MoveTo(f.s);
    dc->LineTo(f.e);
    if (pieToCentre) {
        dc->LineTo(f.c);
        dc->LineTo(f.e);
    }
    ctx->m_refPoint = m_end;
    ctx->m_continuation = 1;
    if (ctx->m_endPixel && !ctx->m_path) {
        dc->LineTo(f.e.x + 1, f.e.y);
        ctx->m_continuation = 0;
    }
}

void CArc::DrawExactArc(CDrawParams* ctx, const DeviceFigure& f)
{
    const RECT& r = f.rect;
    const CDPoint start = Start();
    if (ctx->m_gdiPlus) {
        const Gdiplus::RectF box(static_cast<Gdiplus::REAL>(r.left), static_cast<Gdiplus::REAL>(std::min(r.top, r.bottom)),
                                 static_cast<Gdiplus::REAL>(r.right - r.left),
                                 static_cast<Gdiplus::REAL>(std::abs(r.bottom - r.top)));
        auto addClosingLines = [&](auto&& line) {
            if (m_kind == kArcChord) {
                line(f.e, f.s);
            } else if (m_kind == kArcPie) {
                line(f.e, f.c);
                line(f.c, f.s);
            }
        };
        if (ctx->m_pGdipPath) {
            StartPathFigure(ctx, start);
            ctx->m_pGdipPath->AddArc(box, f.a0, f.sweep);
            addClosingLines([&](const POINT& a, const POINT& b) { ctx->m_pGdipPath->AddLine(a.x, a.y, b.x, b.y); });
        } else if (ctx->m_pGraphics) {
            ReplaceGdiPlusPen(ctx, m_pen);
            if (ctx->m_pGdipPen) {
                // The arc as a one-figure path: the graphics draws paths with the pen's caps.
                Gdiplus::GraphicsPath arc;
                arc.AddArc(box, f.a0, f.sweep);
                ctx->m_pGraphics->DrawPath(ctx->m_pGdipPen, &arc);
                addClosingLines([&](const POINT& a, const POINT& b) {
                    ctx->m_pGraphics->DrawLine(ctx->m_pGdipPen, a.x, a.y, b.x, b.y);
                });
            }
        }
        ctx->m_refPoint = m_kind == kArcOpen ? m_end : start;
        ctx->m_continuation = 1;
        return;
    }
    CDC* dc = ctx->m_pDC;
    if (!dc)
        return;
    const bool anticlockwise = Direction() == kArcAnticlockwise;
    if (ctx->m_connectedFigure && ctx->m_arcToAllowed) {
        // ArcTo draws from the pen to the arc and leaves the pen at its end, so it runs in the
        // arc's own direction; the rest of the drawing expects the device's anticlockwise one.
        const int direction = GdiArcDirectionOf(Direction(), ctx->m_map);
        dc->SetArcDirection(direction);
        if (!(ctx->m_continuation && ctx->m_refPoint.Equals(start)))
            dc->MoveTo(f.s);
        dc->ArcTo(r.left, r.top, r.right, r.bottom, f.s.x, f.s.y, f.e.x, f.e.y);
        if (direction != AD_COUNTERCLOCKWISE)
            dc->SetArcDirection(AD_COUNTERCLOCKWISE);
        ctx->m_refPoint = m_end;
        ctx->m_continuation = 1;
    } else {
        if (anticlockwise)
            dc->Arc(r.left, r.top, r.right, r.bottom, f.s.x, f.s.y, f.e.x, f.e.y);
        else
            dc->Arc(r.left, r.top, r.right, r.bottom, f.e.x, f.e.y, f.s.x, f.s.y);
        ctx->m_refPoint = m_end;
        // The device arc leaves the pen where it stood: only the closing lines move it.
        ctx->m_continuation = m_kind != kArcOpen;
    }
    if (m_kind == kArcChord) {
        dc->MoveTo(anticlockwise ? f.e : f.s);
        dc->LineTo(anticlockwise ? f.s : f.e);
        ctx->m_refPoint = anticlockwise ? start : m_end;
    } else if (m_kind == kArcPie) {
        dc->MoveTo(anticlockwise ? f.e : f.s);
        dc->LineTo(f.c);
        dc->LineTo(anticlockwise ? f.s : f.e);
        ctx->m_refPoint = anticlockwise ? start : m_end;
    } else if (!ctx->m_path && ctx->m_endPixel && (m_pen.IsNone() || m_pen.m_width == 0.0)) {
        // GDI leaves out the end pixels of an arc; a hairline gets them back.
        for (const POINT& p : {f.s, f.e}) {
            dc->MoveTo(p);
            dc->LineTo(p.x + 1, p.y);
        }
        dc->MoveTo(f.e);
    }
}

void CArc::DrawByPoints(CDrawParams* ctx, BOOL asSegments)
{
    if (m_closing) {
        m_closing->DrawFill(ctx, nullptr);
        return;
    }
    double chordTolerance = ctx->m_tolerances.ToleranceForRect(m_storedExtent, FALSE) / 2.0;
    // An arc below the device's smallest size covers a pixel or two: steps finer than half a
    // device unit land on the same pixels.
    if (asSegments)
        chordTolerance = std::max(chordTolerance, 0.5 * std::fabs(ctx->m_map.deviceToWorldX));
    const double step = ChordStepAngle(m_radius, chordTolerance);
    if (!(step > 0.0) || !std::isfinite(m_sweep))
        return;
    const CDPoint start = Start();
    if (asSegments && ctx->m_pDC && !ctx->m_gdiPlus && !ctx->m_path && !m_pen.IsNone() && m_pen.m_width == 0.0) {
        DrawStepsAsOneRun(ctx, step);
        return;
    }
    if (asSegments) {
        // Below the device's smallest arc: short lines, the last one with its end pixel.
        CShapePen pen(m_pen);
        CLine piece(&pen, nullptr, m_layer);
        const int endPixel = ctx->m_endPixel;
        ctx->m_endPixel = 0;
        CDPoint from = start;
        for (double g = step; g < m_sweep; g += step) {
            const CDPoint to = PointAt(g);
            piece.SetPoints(from, to);
            piece.DrawFill(ctx, nullptr);
            from = to;
        }
        ctx->m_endPixel = endPixel;
        piece.SetPoints(from, m_end);
        piece.DrawFill(ctx, nullptr);
        return;
    }
    std::vector<POINT> device;
    device.reserve(static_cast<std::size_t>(m_sweep / step + 2.0));
    device.push_back(CIV::WorldToDevicePoint(start.x, start.y, ctx->m_map));
    arcsupport::DeviceSteps steps(Centre(), m_radius, m_startAngle, SignFromFlag(Direction()), step, ctx->m_map);
    for (double g = step; g < m_sweep; g += step)
        device.push_back(steps.At(g));
    device.push_back(CIV::WorldToDevicePoint(m_end.x, m_end.y, ctx->m_map));
    // Steps finer than a device unit repeat points; the figure is the same without them.
    device.erase(std::unique(device.begin(), device.end(), SamePoint), device.end());
    const int n = static_cast<int>(device.size());
    if (ctx->m_gdiPlus) {
        std::vector<Gdiplus::PointF> points;
        points.reserve(device.size());
        for (const POINT& p : device)
            points.emplace_back(static_cast<Gdiplus::REAL>(p.x), static_cast<Gdiplus::REAL>(p.y));
        if (ctx->m_pGdipPath) {
            StartPathFigure(ctx, start);
            ctx->m_pGdipPath->AddLines(points.data(), n);
        } else if (ctx->m_pGraphics) {
            ReplaceGdiPlusPen(ctx, m_pen);
            if (ctx->m_pGdipPen)
                ctx->m_pGraphics->DrawLines(ctx->m_pGdipPen, points.data(), n);
        }
        ctx->m_refPoint = m_end;
        ctx->m_continuation = 1;
    } else if (CDC* dc = ctx->m_pDC) {
        if (ctx->m_connectedFigure && ctx->m_polylineToAllowed) {
            if (!(ctx->m_continuation && ctx->m_refPoint.Equals(start)))
                dc->MoveTo(device[0]);
            if (n > 1)
                dc->PolylineTo(device.data() + 1, n - 1);
            ctx->m_refPoint = m_end;
            ctx->m_continuation = 1;
        } else {
            dc->Polyline(device.data(), n);
        }
    }
}

void CArc::DrawStepsAsOneRun(CDrawParams* ctx, double step)
{
    // The same steps as the short lines, handed to the device as one run: tiny arcs are many,
    // and a call per step costs more than the step.
    constexpr std::size_t kOnStack = 64;
    const std::size_t count = static_cast<std::size_t>(std::ceil(m_sweep / step)) + 2;
    // Left unset: a run writes each place before it reads it, and zeroing them all cost a tiny
    // arc more than its steps.
    union OnStack {
        OnStack() {}
        POINT points[kOnStack];
    } deviceOnStack;
    std::vector<POINT> deviceOnHeap;
    POINT* device = deviceOnStack.points;
    if (count > kOnStack) {
        deviceOnHeap.resize(count);
        device = deviceOnHeap.data();
    }
    const CDPoint start = Start();
    const CDeviceMapping& map = ctx->m_map;
    // A tiny arc's steps land mostly on the pixel of the step before: a point repeating the one
    // before it adds nothing to the hairline run (the arc's picture test holds the pixels equal),
    // and the device walks every point it is handed. The run keeps one point past the start, so
    // that an arc on a single pixel reaches the device as before. Outputs that record the calls
    // keep every point.
    const bool dropRepeats = ctx->m_outputMode == kOutputScreen;
    int n = 0;
    auto add = [&](const POINT& p) {
        if (n == 0 || !dropRepeats || !SamePoint(p, device[n - 1]))
            device[n++] = p;
    };
    add(CIV::WorldToDevicePoint(start.x, start.y, map));
    arcsupport::DeviceSteps steps(Centre(), m_radius, m_startAngle, SignFromFlag(Direction()), step, map);
    // The start and the end take two of the places counted.
    steps.Walk(step, m_sweep, count - 2, add);
    const POINT end = CIV::WorldToDevicePoint(m_end.x, m_end.y, map);
    if (n == 1)
        device[n++] = end;
    else
        add(end);
    CDC* dc = ctx->m_pDC;
    if (!(ctx->m_continuation && ctx->m_refPoint.Equals(start)))
        dc->MoveTo(device[0]);
    dc->PolylineTo(device + 1, n - 1);
    ctx->m_refPoint = m_end;
    ctx->m_continuation = 1;
    // GDI leaves out the last pixel of a line; a hairline gets it back.
    if (ctx->m_endPixel) {
        dc->LineTo(device[n - 1].x + 1, device[n - 1].y);
        ctx->m_continuation = 0;
    }
}

void CArc::OutputToTarget(CDrawParams* ctx, CLineType* lineType)
{
    CKVFileType* target = ctx->m_pFileType;
    if (!target)
        return;
    double toolWidth = 0.0;
    double spacing = 0.0;
    if (target->GetToolWidth(ctx, toolWidth, spacing) && toolWidth > kMinPatternLength
        && m_pen.m_width > toolWidth + kGeomTolerance && MachineWideOutline(ctx, toolWidth))
        return;
    // A target's own arc closes a chord or pie itself.
    if (target->OutputArc(this, ctx)) {
        ctx->m_refPoint = m_end;
        ctx->m_continuation = 1;
        return;
    }
    if (target->WantsArcPoints()) {
        target->OutputPolyline(this, ctx);
        ctx->m_refPoint = m_end;
        ctx->m_continuation = 1;
        OutputClosingLines(ctx);
        return;
    }
    // Line by line: the target writes each straight piece.
    CIntersectParams tolerances = ctx->m_tolerances;
    tolerances.ScaleToRect(m_storedExtent, FALSE);
    const double step = ChordStepAngle(m_radius, tolerances.m_tolerance / 2.0);
    CShapePen pen(m_pen);
    CLine piece(&pen, nullptr, m_layer);
    CDPoint from = Start();
    auto emit = [&](const CDPoint& to) {
        piece.SetPoints(from, to);
        target->OutputLine(&piece, ctx);
        // The target's pen now stands at the chord's end: the next chord draws on from there.
        ctx->m_refPoint = to;
        from = to;
    };
    if (step > 0.0)
        for (double g = step; g < m_sweep; g += step)
            emit(PointAt(g));
    emit(m_end);
    ctx->m_refPoint = m_end;
    ctx->m_continuation = 1;
    OutputClosingLines(ctx);
}

void CArc::OutputClosingLines(CDrawParams* ctx)
{
    // The arc's points or chords are the arc alone: a chord's or pie's straight sides follow
    // from the arc's end, as its closing shape runs, so that a plotter or cutter closes the
    // figure.
    if (m_kind == kArcOpen)
        return;
    CShapePen pen(m_pen);
    CLine side(&pen, nullptr, m_layer);
    auto draw = [&](const CDPoint& from, const CDPoint& to) {
        side.SetPoints(from, to);
        side.DrawFill(ctx, nullptr);
    };
    if (m_kind == kArcChord) {
        draw(m_end, Start());
    } else {
        const CDPoint centre = Centre();
        draw(m_end, centre);
        draw(centre, Start());
    }
}

BOOL CArc::MachineWideOutline(CDrawParams* ctx, double toolWidth)
{
    // Concentric passes of the tool over the width of the pen, the ends rounded by half circles
    // about the two end points; each pass runs between the two caps.
    const double d = (m_pen.m_width - toolWidth) / 2.0;
    const double ro = m_radius + d;
    double ri = std::max(m_radius - d, 0.45 * toolWidth);
    if (ri > ro)
        ri = ro;
    const double count = ri == ro ? 1.0 : std::ceil((ro - ri) / (0.9 * toolWidth));
    if (!(count >= 1.0) || count > kMaxMachiningPasses)
        return FALSE;
    const double step = (ro - ri) / count + kGeomTolerance;
    CShapePen tool(m_pen);
    if (!tool.IsPlain() && !tool.IsNone())
        tool.m_style = kPenStylePlain;
    tool.m_width = 0.0;
    CShapeBrush empty;
    empty.SetNone();
    const CDPoint centre = Centre();
    const CDPoint start = Start();
    const double endAngle = EndAngleRaw();
    CArc startCap(start, arcsupport::OnCircle(centre, m_radius - d, m_startAngle), 180.0, Direction(), &tool,
                  &empty, kArcOpen, m_layer);
    CArc endCap(m_end, arcsupport::OnCircle(centre, m_radius + d, endAngle), 180.0, Direction(), &tool, &empty,
                kArcOpen, m_layer);
    for (double v = ri;; v = std::min(v + step, ro)) {
        CDPoint from;
        CDPoint to;
        if (startCap.CapCrossing(centre, v, &from) && endCap.CapCrossing(centre, v, &to)) {
            CArc pass(centre, from, to, Direction(), &tool, &empty, kArcOpen, m_layer);
            pass.DrawFill(ctx, nullptr);
        }
        if (v >= ro)
            break;
    }
    startCap.DrawFill(ctx, nullptr);
    endCap.DrawFill(ctx, nullptr);
    return TRUE;
}

BOOL CArc::CapCrossing(const CDPoint& centre, double radius, CDPoint* point) const
{
    // The circle of the pass against this cap's circle: of the (at most two) crossings, the one
    // on the cap's half turn.
    const CDPoint c = Centre();
    const double dist = centre.Distance(c);
    if (!(dist > kGeomTolerance))
        return FALSE;
    const double a = (radius * radius - m_radius * m_radius + dist * dist) / (2.0 * dist);
    double h2 = radius * radius - a * a;
    if (h2 < -kGeomTolerance * std::max(1.0, radius))
        return FALSE;
    const double h = h2 > 0.0 ? std::sqrt(h2) : 0.0;
    const double ux = (c.x - centre.x) / dist;
    const double uy = (c.y - centre.y) / dist;
    const CDPoint base(centre.x + a * ux, centre.y + a * uy);
    for (const CDPoint& p : {CDPoint(base.x - h * uy, base.y + h * ux), CDPoint(base.x + h * uy, base.y - h * ux)}) {
        if (IsOnCircle(p)) {
            *point = p;
            return TRUE;
        }
    }
    return FALSE;
}

// ---- dashes ---------------------------------------------------------------------------------------

BOOL CArc::DrawDashes(CDrawParams* ctx, const CLineType& lineType)
{
    if (m_closing) {
        // The closing path draws the dashes of its own pieces, without the fill.
        const CShapeBrush kept = m_closing->GetBrush();
        m_closing->SetBrushRecalc(CShapeBrush());
        m_closing->DrawWithAttributes(ctx);
        m_closing->SetBrushRecalc(kept);
        return TRUE;
    }
    CShapePen plain(m_pen);
    plain.m_style = kPenStylePlain;
    CShapeBrush empty;
    empty.SetNone();
    CArc dash(Centre(), Start(), m_end, Direction(), &plain, &empty, kArcOpen, m_layer);
    // Distances along the arc become points on it; the pattern repeats every pitch of arc length.
    return WalkDashLengths(GetLength(), m_pen, lineType, [&](double from, double to) {
        dash.SetGeometry(Centre(), PointAt(from / m_radius), PointAt(to / m_radius));
        dash.Recalc();
        dash.DrawFill(ctx, nullptr);
    });
}

// ---- handles and spokes ---------------------------------------------------------------------------

void CArc::DrawHandles(CDrawParams* ctx, CDPointList* selected)
{
    if (!ctx || IsLockedIn(ctx))
        return;
    DrawHandle(ctx, Centre(), kHandleCentre, selected);
    DrawHandle(ctx, Start(), kLineHandleStart, selected);
    DrawHandle(ctx, m_end, kLineHandleEnd, selected);
}

void CArc::DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList*)
{
    if (!ctx || IsLockedIn(ctx))
        return;
    DrawHandleUnlessListed(ctx, Centre(), kHandleCentre, points);
    DrawHandleUnlessListed(ctx, Start(), kLineHandleStart, points);
    DrawHandleUnlessListed(ctx, m_end, kLineHandleEnd, points);
}

void CArc::DrawSpokes(double radius, int count, CDrawParams* ctx)
{
    if (!ctx || count < 2)
        return;
    const CDPoint centre = Centre();
    for (int i = 1; i < count; ++i) {
        CDPoint p;
        if (!PointAtFraction(radius, static_cast<unsigned>(i), static_cast<unsigned>(count), &p))
            return;
        CLine spoke(centre, p, &m_pen, &m_brush, m_layer);
        spoke.Draw(ctx);
    }
}

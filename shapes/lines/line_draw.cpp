// How a line reaches a device: GDI, GDI+ (drawn or collected into a path), or the output
// target of a file type; patterned pens one dash at a time; rubber bands, handles and samples.
#include <cmath>
#include <memory>
#include <new>

#include "fills/pendraw.h"
#include "foundation/civ.h"
#include "foundation/geomconst.h"
#include "foundation/segmentclip.h"
#include "platform/base/cstring.h"
#include "platform/base/stringtable.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cpen.h"
#include "platform/gdiplus/graphics.h"
#include "platform/gdiplus/graphicspath.h"
#include "platform/gdiplus/pen.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/kvfiletype.h"
#include "shapes/core/machinestroke.h"
#include "shapes/drawing/linetype.h"
#include "shapes/core/shapedraw.h"
#include "shapes/core/drawpens.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/dashwalk.h"
#include "shapes/lines/line.h"

void CLine::DrawFill(CDrawParams* ctx, CLineType* lineType)
{
    if (!ctx)
        return;
    // Without a pen there is nothing to see, unless the outline is being traced for a fill.
    if (m_pen.IsNone() && !ctx->m_path && !ctx->m_drawAll)
        return;
    if (m_degenerate) {
        CSinglePoint point;
        if (TempPoint(point))
            point.DrawFill(ctx, lineType);
        return;
    }
    CKVFileType* target = ctx->m_outputMode == kOutputFileType ? ctx->m_pFileType : nullptr;
    if (m_pen.IsPatterned() && lineType && !ctx->m_path && HasUsablePattern(m_pen)
        && !(target && target->CanOutputPen(m_pen))) {
        // The dashes go through a plain copy of this line, one stretch at a time.
        CShapePen plain(m_pen);
        plain.m_style = kPenStylePlain;
        CLine dash(&plain, nullptr, m_layer);
        const CDashWalkScope walk(ctx);
        const bool walked = WalkDashes(m_start, m_end, m_pen, *lineType, [&](const CDPoint& a, const CDPoint& b) {
            dash.SetPoints(a, b);
            dash.DrawFill(ctx, nullptr);
        });
        if (walked)
            return;
    }
    // Only a context that widens pens into bands has anything to ask here.
    if (ctx->m_widePen && DrawThickPenBand(*this, ctx))
        return;
    if (target) {
        double toolWidth = 0.0, spacing = 0.0;
        if (ToolNarrowerThanPen(*this, ctx, &toolWidth, &spacing)) {
            const double angle = ctx->m_fixedHatchAngle ? ctx->m_hatchAngle : m_start.AngleToDegrees(m_end);
            if (MachineStrokeOutline(*this, ctx, lineType, toolWidth, spacing, angle))
                return;
        }
        target->OutputLine(this, ctx);
        ctx->m_refPoint = m_end;
        ctx->m_continuation = 1;
        return;
    }
    // A stroke reaching far past the area being drawn is cut back, along the line, to a margin
    // round it: mapped as they stand, its far ends would be clamped to the device's range one
    // coordinate at a time, and the line drawn at another angle than the drawing's (and the
    // snapping's). The margin keeps the cut ends and their caps out of sight. An outline
    // collected for a fill keeps its corners, so that the figure stays closed.
    // Most lines of a paint lie within the area itself and so within the margin: only a line with
    // an end outside the area can reach past the margin, and only such a line has it worked out.
    CDPoint from = m_start, to = m_end;
    bool cut = false;
    const CDRect& area = ctx->m_updateRect;
    const auto inArea = [&area](const CDPoint& p) {
        return area.left <= p.x && p.x <= area.right && area.bottom <= p.y && p.y <= area.top;
    };
    if (!ctx->m_path && !ctx->m_pGdipPath && !(inArea(m_start) && inArea(m_end))) {
        CDRect limits = area;
        limits.ScaleAboutCentre(kStrokeCutGrowth, kStrokeCutGrowth);
        if (limits.Width() > 0.0 && limits.Height() > 0.0 && !(limits.Contains(m_start) && limits.Contains(m_end))) {
            if (!ClipSegmentToRect(limits, from, to)) {
                ctx->m_refPoint = m_end;
                ctx->m_continuation = 0;
                return;
            }
            cut = true;
        }
    }
    // The ends are mapped where they lie: copies of them were destroyed through their table,
    // two calls for every line of a paint.
    const POINT device[2] = {CIV::WorldToDevicePoint(from.x, from.y, ctx->m_map),
                             CIV::WorldToDevicePoint(to.x, to.y, ctx->m_map)};
    const bool samePixel = device[0].x == device[1].x && device[0].y == device[1].y;
    // Compared in place (as CDPoint::Equals does): its call is paid by every line of a paint.
    const bool continues = ctx->m_continuation && std::fabs(from.x - ctx->m_refPoint.x) < kGeomTolerance
                           && std::fabs(from.y - ctx->m_refPoint.y) < kGeomTolerance;
    // The figure's new end is written while the line is at hand: written after the painter's
    // call, it waited there for the pixels the painter had just stored.
    ctx->m_refPoint = m_end;
    // A cut line left the pen short of its end: the next line starts afresh.
    ctx->m_continuation = cut ? 0 : 1;
    if (ctx->m_gdiPlus && ctx->m_pGdipPath) {
        if (!continues)
            ctx->m_pGdipPath->StartFigure();
        if (!samePixel)
            ctx->m_pGdipPath->AddLine(device[0].x, device[0].y, device[1].x, device[1].y);
    } else if (ctx->m_gdiPlus && ctx->m_pGraphics && !ctx->m_path) {
        ReplaceGdiPlusPen(ctx, m_pen);
        if (ctx->m_pGdipPen)
            ctx->m_pGraphics->DrawLine(ctx->m_pGdipPen, device[0].x, device[0].y, device[1].x, device[1].y);
    } else if (CDC* dc = ctx->m_pDC) {
        const bool drawn = !ctx->m_path || !samePixel;
        if (!continues && drawn) {
            dc->LineFromTo(device[0], device[1]);
        } else {
            if (!continues)
                dc->MoveTo(device[0]);
            if (drawn)
                dc->LineTo(device[1]);
        }
        // GDI leaves out the last pixel of a line; a hairline gets it back.
        if (ctx->m_endPixel && (m_pen.IsNone() || m_pen.m_width == 0.0) && !ctx->m_path) {
            dc->LineTo(device[1].x + 1, device[1].y);
            ctx->m_continuation = 0;
        }
    }
}

BOOL CLine::CopyGeometryFrom(CShape* path)
{
    if (!path || m_pen.IsNone() || m_pen.m_width == 0.0)
        return FALSE;
    CShapePen outline;
    if (m_pen.IsPlain())
        outline.CopyFrom(m_pen);
    else
        outline.SetDefault();
    outline.m_width = 0.0;
    outline.m_colour = m_pen.m_colour;
    CShapeBrush body;
    body.SetSolidColour(m_pen.m_colour);
    path->SetLayer(m_layer, nullptr);
    path->SetPenAndBrush(outline, body);
    return BuildStrokeOutline(*path, *this, m_pen.m_width / 2.0);
}

void CLine::StepAlongOutline(BOOL firstCall, CDPoint* lastPoint, CDPoint*, POINT* points, int* pointCount,
                             int* polyCounts, int* polyCount, CDrawParams* ctx, BOOL countOnly, CDPoint* worldPoints)
{
    if (m_degenerate || !lastPoint || !pointCount || !polyCounts || !polyCount)
        return;
    int newPolygon = firstCall ? 1 : 0;
    if (!AppendPointIfNew(m_start, lastPoint, &newPolygon, pointCount, polyCounts, polyCount, countOnly))
        return;
    const CDeviceMapping* mapping = ctx ? &ctx->m_map : nullptr;
    AppendPolylinePoint(m_start, lastPoint, points, pointCount, polyCounts, *polyCount, mapping, countOnly,
                        worldPoints);
    AppendPolylinePoint(m_end, lastPoint, points, pointCount, polyCounts, *polyCount, mapping, countOnly, worldPoints);
}

void CLine::DrawHandles(CDrawParams* ctx, CDPointList* selected)
{
    if (!ctx || IsLockedIn(ctx))
        return;
    DrawHandle(ctx, m_start, kLineHandleStart, selected);
    DrawHandle(ctx, m_end, kLineHandleEnd, selected);
}

void CLine::DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList*)
{
    if (!ctx || IsLockedIn(ctx))
        return;
    DrawHandleUnlessListed(ctx, m_start, kLineHandleStart, points);
    DrawHandleUnlessListed(ctx, m_end, kLineHandleEnd, points);
}

int CLine::AdjustGeometry(CLineFigure* figure)
{
    if (!figure || !figure->ctx)
        return kFigureNone;
    // Dashes cannot be drawn in XOR: a rubber band shows only plain pens.
    if (!m_pen.IsPlain() && !m_pen.IsNone())
        return kFigureNone;
    CDrawParams* ctx = figure->ctx;
    if (ctx->m_tolerances.m_layers && !IsOnVisibleLayer(ctx->m_tolerances.m_layers))
        return kFigureNone;
    CDPoint world[2] = {m_start, m_end};
    if (!CIV::WorldToDevicePoints(world, figure->points, 2, ctx->m_map))
        return kFigureNone;
    CPenDrawState state = PenStateOf(ctx);
    MakeLogPen(m_pen, state, &figure->pen);
    MakeLogBrush(m_brush, state, &figure->brush);
    return kFigureLine;
}

void CLine::DrawFigure(CDC* dc, const CLineFigure& figure, const LOGPEN& pen)
{
    if (!dc)
        return;
    CPen gdiPen;
    gdiPen.CreatePenIndirect(&pen);
    CPen* old = dc->SelectObject(&gdiPen);
    const int oldRop = dc->SetROP2(R2_NOTXORPEN);
    const POINT& a = figure.points[0];
    const POINT& b = figure.points[1];
    if (a.x == b.x && a.y == b.y) {
        dc->MoveTo(a);
        dc->LineTo(a.x + 1, a.y);
    } else {
        dc->Polyline(figure.points, 2);
    }
    dc->SetROP2(oldRop);
    dc->SelectObject(old);
}

void CLine::DrawStyleSample(CDC* dc, const RECT& rect, const CShapePen& pen, CLineTypeList* lineTypes)
{
    if (!dc || (rect.top < 0 && rect.bottom <= 0))
        return;
    if (pen.IsNone()) {
        const int oldBk = dc->SetBkMode(TRANSPARENT);
        const COLORREF oldColour = dc->SetTextColor(pen.m_colour);
        const CString text = LoadStringOrMissing(kMsgInvisibleSample);
        dc->TextOut(rect.left + kSampleTextInsetX, rect.top + kSampleTextInsetY, text);
        dc->SetTextColor(oldColour);
        dc->SetBkMode(oldBk);
        return;
    }
    CDrawParams ctx;
    // Device units are drawing units here, y pointing up, so y is negated.
    ctx.m_map.worldToDeviceY = -1.0;
    ctx.m_map.deviceToWorldY = -1.0;
    ctx.m_pDC = dc;
    ctx.m_updateRect = CDRect(rect.left, -rect.top, rect.right, -rect.bottom);
    ctx.m_pLineTypes = lineTypes;
    CShapePen sample(pen);
    sample.m_width = pen.m_width > 0.0 ? kSampleWidth : 0.0;
    const int w = static_cast<int>(sample.m_width);
    const double y = -std::floor((rect.top + rect.bottom) / 2.0);
    m_start = CDPoint(rect.left + w / 2 + kSampleInsetLeft, y);
    m_end = CDPoint(rect.right - w / 2 - kSampleInsetRight, y);
    if (const CLineType* type = lineTypes ? lineTypes->FindById(pen.m_style) : nullptr) {
        const int gap = type->ShortestGap();
        if (gap > 0) {
            // The shortest gap shows about w + 5 device units wide.
            double pitch = double(w + kSampleGapExtra) * kDashPhaseSteps / std::min(gap, kDashPhaseSteps);
            pitch = std::min(pitch, 0.8 * m_start.Distance(m_end));
            sample.m_pitch = pitch;
        }
    }
    m_pen.CopyFrom(sample);
    Recalc();
    Draw(&ctx);
}

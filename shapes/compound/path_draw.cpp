#include <algorithm>
#include <cmath>
#include <memory>
#include <typeinfo>

#include "fills/makelogpen.h"
#include "foundation/civ.h"
#include "foundation/geomconst.h"
#include "foundation/segmentclip.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/crgn.h"
#include "platform/gdiplus/graphics.h"
#include "shapes/compound/dblline.h"
#include "shapes/compound/machineband.h"
#include "shapes/compound/path.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/drawpens.h"
#include "shapes/core/keptselection.h"
#include "shapes/core/kvfiletype.h"
#include "shapes/core/kvregion.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/shapedraw.h"
#include "shapes/lines/line.h"
#include "shapes/lines/lineconst.h"

namespace {

// The GDI mask pen: the pen colour ANDed with the screen, so overlapping copper shows through.
constexpr int kMaskedTrackRop = 9;
// Clip-path display modes of a context: outlines in the clip-path colour, hidden, or clipping
// their target.
constexpr int kClipPathShowOutline = 0;
constexpr int kClipPathHidden = 1;
constexpr int kClipPathClipping = 2;
// The drag preview fills with this colour mode.
constexpr int kDragFillColourMode = 3;
// While the segments go into a GDI path, each must carry on the figure the one before left open:
// a device arc or polyline that starts a figure of its own is filled on its own, closed by its
// chord. Without ArcTo on the device the arcs are stepped, so that PolylineTo can join them.
class ConnectedFigure {
public:
    explicit ConnectedFigure(CDrawParams* ctx)
        : m_ctx(ctx), m_kept(*ctx)
    {
        if (!ctx->m_path || ctx->m_gdiPlus || ctx->m_outputMode == kOutputFileType || !ctx->m_pDC)
            return;
        ctx->m_connectedFigure = 1;
        ctx->m_arcToAllowed = ctx->m_platformFlag ? 1 : 0;
        ctx->m_polylineToAllowed = 1;
        if (!ctx->m_arcToAllowed)
            ctx->m_exactArcs = ctx->m_axisArcs = 0;
    }
    ~ConnectedFigure()
    {
        m_ctx->m_connectedFigure = m_kept.connected;
        m_ctx->m_arcToAllowed = m_kept.arcTo;
        m_ctx->m_polylineToAllowed = m_kept.polylineTo;
        m_ctx->m_exactArcs = m_kept.exactArcs;
        m_ctx->m_axisArcs = m_kept.axisArcs;
    }
    ConnectedFigure(const ConnectedFigure&) = delete;
    ConnectedFigure& operator=(const ConnectedFigure&) = delete;

private:
    struct Kept {
        explicit Kept(const CDrawParams& ctx)
            : connected(ctx.m_connectedFigure), arcTo(ctx.m_arcToAllowed), polylineTo(ctx.m_polylineToAllowed),
              exactArcs(ctx.m_exactArcs), axisArcs(ctx.m_axisArcs)
        {
        }
        int connected, arcTo, polylineTo, exactArcs, axisArcs;
    };
    CDrawParams* m_ctx;
    Kept m_kept;
};

// Whether the path, drawn in the caller's context, leaves it as a copy of it would: it changes
// nothing of it then but what its state carries back anyway (where the pen stands) and the
// thin-pen note that every shape sets afresh. That holds for a path of no kind of its own, with
// no fill in it or a solid one, drawn in plain GDI outside a collected path and an output target,
// and with hairline pens where pens are shown by their widths: a solid body goes to the device as
// a polygon or a device path, and what either sets in the context it puts back. Only the other
// fills, GDI+, the collecting, the targets, the bands of wide pens, silhouettes, and the bodies
// an XOR paint or a separate outline draws as screened copies change more of a context.
bool DrawsInCallersContext(const CPath& path, const CShapeList& segments, const CDrawParams* ctx)
{
    const int kind = path.GetKind();
    if (kind == kPathTrack || kind == kPathTrackArea || kind == kPathClip || path.GetClipTarget())
        return false;
    if (ctx->m_gdiPlus || ctx->m_path || ctx->m_drawAll || ctx->m_outputMode == kOutputFileType
        || ctx->m_silhouette)
        return false;
    auto thin = [ctx](const CShape& shape) { return !(ctx->m_widePen && shape.GetPen().m_width != 0.0); };
    auto plain = [&thin](const CShape& shape) { return shape.GetBrush().IsEmpty() && thin(shape); };
    const bool solidBody = path.GetBrush().IsSolid() && !ctx->m_rubberBand && !ctx->m_rop2 && !ctx->m_separateOutline;
    if (solidBody ? !thin(path) : !plain(path))
        return false;
    // A pass of fills is over before it reaches the segments of a path with a pen and no fill.
    if (!solidBody && ctx->m_drawMode == kDrawFillOnly && path.HasPen())
        return true;
    for (POSITION pos = segments.GetHeadPosition(); pos;) {
        const CShape* segment = segments.GetNextShape(pos);
        if (segment && !plain(*segment))
            return false;
    }
    return true;
}

// A path of plain lines in one plain pen, on one layer and with no fill, met by a plain GDI screen
// paint within a walk, goes to the device as its lines would, one by one, with the same calls in
// the same order: each line would make the same tests and select the same pen for itself, so that
// is done once for all. Tiny paths are many in a full view, and those tests cost more than their
// pixels. FALSE, with nothing drawn, for any other path or paint.
bool DrawPlainLineSegments(const CShapeList& segments, CDrawParams* ctx)
{
    if (!ctx->m_pDC || ctx->m_path || ctx->m_gdiPlus || !ctx->m_keptSelection || ctx->m_keptSelection->Dc() != ctx->m_pDC
        || ctx->m_rubberBand || ctx->m_rop2 || ctx->m_outputMode == kOutputFileType || ctx->m_drawMode == kDrawFillOnly)
        return false;
    // The lines are kept as they are checked, so that most paths are walked once.
    constexpr int kKept = 16;
    const CLine* kept[kKept];
    int count = 0;
    const CShape* first = nullptr;
    for (POSITION pos = segments.GetHeadPosition(); pos;) {
        const CShape* segment = segments.GetNextShape(pos);
        if (!segment)
            continue;
        if (typeid(*segment) != typeid(CLine) || segment->IsDegenerate() || !segment->GetBrush().IsEmpty())
            return false;
        const CShapePen& pen = segment->GetPen();
        if (!first) {
            // A wide pen may be drawn as a band, and a patterned one as dashes.
            if (pen.m_style != kPenStylePlain || (ctx->m_widePen && pen.m_width != 0.0))
                return false;
            first = segment;
        } else {
            const CShapePen& firstPen = first->GetPen();
            if (segment->GetLayer() != first->GetLayer() || pen.m_style != firstPen.m_style
                || pen.m_width != firstPen.m_width || pen.m_colour != firstPen.m_colour)
                return false;
        }
        if (count < kKept)
            kept[count] = static_cast<const CLine*>(segment);
        ++count;
    }
    if (!first)
        return false;
    if (!const_cast<CShape*>(first)->IsDrawnIn(ctx))
        return true;
    const CShapePen& pen = first->GetPen();
    const COLORREF colourInForce = ctx->m_colourMode == kColourForced ? ctx->m_overrideColour : ctx->m_colourInForce;
    ctx->m_thinPen = ctx->m_keptSelection->ShapePen(pen, std::fabs(ctx->m_map.worldToDeviceX), ctx->m_colourMode,
                                                    colourInForce) <= 1;
    ctx->m_keptSelection->Brush(LOGBRUSH{BS_NULL, 0, 0});
    CDC* dc = ctx->m_pDC;
    const CDeviceMapping& map = ctx->m_map;
    const bool endPixel = ctx->m_endPixel && pen.m_width == 0.0;
    // A line reaching far past the area drawn is cut back along itself, as a line drawn alone is.
    CDRect limits = ctx->m_updateRect;
    limits.ScaleAboutCentre(kStrokeCutGrowth, kStrokeCutGrowth);
    const bool cutting = limits.Width() > 0.0 && limits.Height() > 0.0;
    const double left = std::min(limits.left, limits.right), right = std::max(limits.left, limits.right);
    const double bottom = std::min(limits.bottom, limits.top), top = std::max(limits.bottom, limits.top);
    auto inside = [&](const CDPoint& p) { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; };
    auto draw = [&](const CLine& line) __attribute__((always_inline)) {
        const CDPoint& start = line.Start();
        const CDPoint& end = line.End();
        if (cutting && !(inside(start) && inside(end))) {
            CDPoint from = start, to = end;
            ctx->m_refPoint = end;
            ctx->m_continuation = 0;
            if (!ClipSegmentToRect(limits, from, to))
                return;
            const POINT cutEnd = CIV::WorldToDevicePoint(to.x, to.y, map);
            dc->LineFromTo(CIV::WorldToDevicePoint(from.x, from.y, map), cutEnd);
            if (endPixel)
                dc->LineTo(cutEnd.x + 1, cutEnd.y);
            return;
        }
        const POINT to = CIV::WorldToDevicePoint(end.x, end.y, map);
        const bool continues = ctx->m_continuation && std::fabs(start.x - ctx->m_refPoint.x) < kGeomTolerance
                               && std::fabs(start.y - ctx->m_refPoint.y) < kGeomTolerance;
        ctx->m_refPoint = end;
        ctx->m_continuation = 1;
        if (continues)
            dc->LineTo(to);
        else
            dc->LineFromTo(CIV::WorldToDevicePoint(start.x, start.y, map), to);
        // GDI leaves out the last pixel of a line; a hairline gets it back.
        if (endPixel) {
            dc->LineTo(to.x + 1, to.y);
            ctx->m_continuation = 0;
        }
    };
    if (count <= kKept) {
        for (int i = 0; i < count; ++i)
            draw(*kept[i]);
        return true;
    }
    for (POSITION pos = segments.GetHeadPosition(); pos;) {
        if (const CShape* segment = segments.GetNextShape(pos))
            draw(*static_cast<const CLine*>(segment));
    }
    return true;
}

} // namespace

// A clip path has a display of its own; any other path without a pen shows its outline when
// the settings ask, like every shape.
bool CPath::ShowsInvisibleOutline(CDrawParams* ctx)
{
    const CDrawSettings* settings = ctx ? ctx->Settings() : nullptr;
    return settings && settings->showInvisible && m_kind != kPathClip && ctx->MeetsUpdateRect(DisplayExtent())
           && IsDrawnIn(ctx);
}

int CPath::Draw(CDrawParams* ctx)
{
    const int drawn = DrawCulled(ctx, false);
    if (ShowsInvisibleOutline(ctx))
        DrawInvisibleOutline(ctx);
    return drawn;
}

int CPath::DrawInView(CDrawParams* ctx)
{
    const int drawn = DrawCulled(ctx, true);
    if (ShowsInvisibleOutline(ctx))
        DrawInvisibleOutline(ctx);
    return drawn;
}

int CPath::DrawCulled(CDrawParams* ctx, bool extentInView)
{
    if (!ctx)
        return 0;
    if (m_clipTarget && (ctx->m_textureSkip || ctx->m_outputMode == kOutputFileType))
        return 0;
    ctx->EnsureGraphics();
    // A path out of view, or on a layer the pass leaves out, draws nothing: most paths a layered
    // paint meets are of another pass's layers, and finding that first spares each of them the
    // walk over its segments and the context's copy. A clipping path draws its target whatever
    // its own extent and layer, so it goes on as before.
    if (!(m_kind == kPathClip && ctx->m_clipPathMode == kClipPathClipping)
        && ((!extentInView && !ctx->MeetsUpdateRect(DisplayExtent())) || !IsDrawnIn(ctx)))
        return 0;
    // Every path of a paint would copy the whole context otherwise.
    if (DrawsInCallersContext(*this, m_segments, ctx)) {
        if (const int stop = DrawStopBefore(ctx))
            return stop;
        return DrawAttributesShown(ctx);
    }
    CDrawParams copy(*ctx);
    if (m_kind == kPathTrack || m_kind == kPathTrackArea) {
        if (copy.m_colourMode == kColourOwn && copy.m_tolerances.m_layers) {
            const CLayer* layer = copy.m_tolerances.m_layers->FindById(m_layer);
            if (layer && layer->m_usesColour) {
                copy.m_colourMode = kColourForced;
                copy.m_overrideColour = layer->m_colour;
            }
        }
        if (copy.m_maskPen)
            copy.m_rop2 = kMaskedTrackRop;
    }
    if (m_kind == kPathClip) {
        switch (copy.m_clipPathMode) {
        case kClipPathShowOutline:
            if (copy.m_colourMode == kColourOwn && copy.Settings()) {
                copy.m_colourMode = kColourForced;
                copy.m_overrideColour = copy.m_clipPathColourSwitch ? 0 : copy.Settings()->clipPathColour;
            }
            break;
        case kClipPathHidden:
            return 0;
        case kClipPathClipping: {
            if (!m_clipTarget || !copy.m_pDC)
                return 0;
            const CDPoint world[2] = {CDPoint(m_storedExtent.left, m_storedExtent.bottom),
                                      CDPoint(m_storedExtent.right, m_storedExtent.top)};
            POINT corners[2];
            CIV::WorldToDevicePoints(world, corners, 2, copy.m_map);
            if (std::abs(corners[1].x - corners[0].x) < 1 || std::abs(corners[1].y - corners[0].y) < 1)
                return 0;
            CKVRgn region;
            const int keptGdiPlus = copy.m_gdiPlus;
            const int keptClip = copy.m_clip;
            copy.SetGdiPlus(copy.m_gdiPlusOption == kGdiPlusForClipping, FALSE);
            if (!GetRegion(&region, &copy)) {
                copy.SetGdiPlus(keptGdiPlus, FALSE);
                return 0;
            }
            const bool wasActive = keptClip != 0;
            if (copy.m_gdiPlus && copy.m_pGraphics && region.GetPath()) {
                copy.m_pGraphics->SetClip(region.GetPath(),
                                          wasActive ? Gdiplus::CombineModeIntersect : Gdiplus::CombineModeReplace);
                copy.m_clip = 1;
                m_clipTarget->Draw(&copy);
                copy.m_pGraphics->ResetClip();
            } else if (region.GetRegion()) {
                auto held = std::make_unique<CRgn>();
                held->CreateRectRgn(0, 0, 0, 0);
                held->CopyRgn(region.GetRegion());
                copy.m_pDC->SelectClipRgn(held.get(), wasActive ? RGN_AND : RGN_COPY);
                copy.AddClipRegion(std::move(held));
                copy.m_clip = 1;
                m_clipTarget->Draw(&copy);
                // The region of this clip goes; the ones of the clips around it hold again.
                copy.ClearClipRegions();
                copy.m_pDC->SelectClipRgn(nullptr);
                for (int i = 0; wasActive && i < ctx->ClipRegionCount(); ++i)
                    copy.m_pDC->SelectClipRgn(ctx->ClipRegion(i), RGN_AND);
            }
            copy.SetGdiPlus(keptGdiPlus, FALSE);
            copy.m_clip = keptClip;
            ctx->CopyState(copy);
            return 1;
        }
        default:
            break;
        }
    }
    // The copy is drawn as the path's own draw goes on, its tests made above.
    int result = DrawStopBefore(&copy);
    if (!result)
        result = DrawAttributesShown(&copy);
    ctx->CopyState(copy);
    return result;
}

void CPath::DrawFill(CDrawParams* ctx, CLineType* lineType)
{
    if (!ctx)
        return;
    if (!ctx->m_drawAll && (!m_closed || !HasFill())) {
        DrawOutlineChecked(ctx, lineType);
        return;
    }
    const int keptPreference = ctx->m_pathFill;
    if (!ctx->m_platformFlag && (m_brush.IsSolid() || ctx->m_drawAll))
        ctx->m_pathFill = 0;
    DrawPolylineAndPath(*this, m_closed, ctx, lineType);
    ctx->m_pathFill = keptPreference;
}

void CPath::DrawOutline(CDrawParams* ctx, CLineType*)
{
    if (!ctx)
        return;
    PropagatePatternPhase(&ctx->m_tolerances);
    if (DrawWiderThanDevicePen(*this, ctx) || DrawThickPenBand(*this, ctx))
        return;
    const ConnectedFigure figure(ctx);
    if (DrawPlainLineSegments(m_segments, ctx))
        return;
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        if (CShape* segment = m_segments.GetNextShape(pos))
            segment->DrawWithAttributes(ctx);
    }
}

int CPath::DrawForDrag(CDrawParams* ctx, CShapeList* dragged)
{
    if (!ctx)
        return 0;
    if (HasFill() && m_closed) {
        const int keptMode = ctx->m_drawMode;
        const int keptColour = ctx->m_colourMode;
        ctx->m_drawMode = kDrawFillOnly;
        ctx->m_colourMode = kDragFillColourMode;
        Draw(ctx);
        ctx->m_drawMode = keptMode;
        ctx->m_colourMode = keptColour;
    }
    m_segments.DrawForDrag(ctx, dragged);
    return 1;
}

void CPath::DrawIfClipPath(CDrawParams* ctx)
{
    if (m_kind == kPathClip && !m_clipTarget)
        Draw(ctx);
}

void CPath::DrawForDragIfClipPath(CDrawParams* ctx, CShapeList* dragged)
{
    if (m_kind == kPathClip && !m_clipTarget)
        DrawForDrag(ctx, dragged);
}

void CPath::DrawHandles(CDrawParams* ctx, CDPointList* selected)
{
    if (!ctx || IsLockedIn(ctx))
        return;
    m_segments.DrawHandles(ctx, selected);
}

void CPath::DispatchHandles(CDrawParams* ctx, CControlsParams* request, CShapeList* shapes, CDPointList* points)
{
    if (!ctx || IsLockedIn(ctx))
        return;
    m_segments.DispatchHandles(ctx, request, shapes, points);
}

void CPath::DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList* drawn)
{
    if (!ctx || IsLockedIn(ctx))
        return;
    m_segments.DrawHandlesInList(ctx, points, drawn);
}

void CPath::StepAlongOutline(BOOL firstCall, CDPoint* lastPoint, CDPoint* scratchPoint, POINT* points,
                             int* pointCount, int* polyCounts, int* polyCount, CDrawParams* ctx, BOOL countOnly,
                             CDPoint* worldPoints)
{
    // Each segment continues the polygon when it starts where the last one ended and opens a
    // new one otherwise, so the contours of one path become the polygons of one fill.
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        if (CShape* segment = m_segments.GetNextShape(pos)) {
            segment->StepAlongOutline(firstCall, lastPoint, scratchPoint, points, pointCount, polyCounts, polyCount,
                                      ctx, countOnly, worldPoints);
            firstCall = FALSE;
        }
    }
}

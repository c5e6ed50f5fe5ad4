// The drawing operations of the shape base: culling, pen and brush set-up, the common fill
// stage, polygon and path fills, handles and the small device-size and frame routines.
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "fills/fillids.h"
#include "fills/makelogpen.h"
#include "fills/tilefillvar.h"
#include "foundation/civ.h"
#include "foundation/dpointlist.h"
#include "foundation/geomconst.h"
#include "foundation/polygonclip.h"
#include "foundation/segmentclip.h"
#include "platform/gdi/cbrush.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cpen.h"
#include "platform/gdiplus/graphics.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/fillgeometry.h"
#include "shapes/core/keptselection.h"
#include "shapes/core/kvfiletype.h"
#include "shapes/core/layerrules.h"
#include "shapes/core/layervisibility.h"
#include "shapes/core/linetypelookup.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapedraw.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/singlepoint.h"

namespace {

// The block size of the scratch list of hatch lines drawn without fill geometry.
constexpr int kHatchLinesBlock = 100;

// Colour mode 3 behaves like own colours for the "nothing to draw" test.
constexpr int kColourModeOwnAlt = 3;

bool ColourModeIsOwn(const CDrawParams* ctx)
{
    return ctx->m_colourMode == kColourOwn || ctx->m_colourMode == kColourModeOwnAlt;
}

COLORREF ColourInForce(const CDrawParams* ctx)
{
    return ctx->m_colourMode == kColourForced ? ctx->m_overrideColour : ctx->m_colourInForce;
}

// Selects GDI objects for one draw call and puts the previous ones back.
class DcSelection {
public:
    explicit DcSelection(CDC* dc) : m_dc(dc) {}
    ~DcSelection() { Restore(); }
    DcSelection(const DcSelection&) = delete;
    DcSelection& operator=(const DcSelection&) = delete;

    // The pen and brush live in the selection itself. Inside a walk the walk's own selection
    // serves instead, so these objects are made only when a shape is drawn on its own.
    void Pen(const LOGPEN& log) { Objects().Pen(log); }
    void Brush(const LOGBRUSH& log) { Objects().Brush(log); }
    void Rop(int rop)
    {
        const int old = m_dc->SetROP2(rop);
        if (!m_ropSet) {
            m_oldRop = old;
            m_ropSet = true;
        }
    }
    void BkTransparent()
    {
        const int old = m_dc->SetBkMode(TRANSPARENT);
        if (!m_bkSet) {
            m_oldBk = old;
            m_bkSet = true;
        }
    }
    void Restore()
    {
        if (!m_dc)
            return;
        if (m_ropSet)
            m_dc->SetROP2(m_oldRop);
        if (m_bkSet)
            m_dc->SetBkMode(m_oldBk);
        if (m_objects)
            m_objects->Restore();
        m_ropSet = m_bkSet = false;
    }

private:
    CKeptSelection& Objects()
    {
        if (!m_objects)
            m_objects.emplace(m_dc);
        return *m_objects;
    }

    CDC* m_dc;
    std::optional<CKeptSelection> m_objects;
    int m_oldRop = 0;
    int m_oldBk = 0;
    bool m_ropSet = false;
    bool m_bkSet = false;
};

CLineType* FindLineType(const CShape& shape, CDrawParams* ctx)
{
    // Only a dashed pen walks a line type: most shapes of a drawing have plain pens or none,
    // and the search through the drawing's line types would be paid by every one of them.
    const int style = shape.GetPen().m_style;
    if (style == kPenStylePlain || style == kPenStyleNone || shape.IsDegenerate() || !ctx->m_pLineTypes)
        return nullptr;
    return ctx->m_pLineTypes->FindById(style);
}

}  // namespace

// ---- culling ----------------------------------------------------------------------------------

BOOL CShape::IsDrawnIn(CDrawParams* ctx)
{
    if (!ctx)
        return FALSE;
    if (ctx->m_drawAll)
        return TRUE;
    const int layer = GetLayer();
    if (ctx->m_passMode != kPassAllAtOnce) {
        if (ctx->m_layerFilter == kLayerFilterOthers) {
            if (layer == kLayerSolderSide || layer == kLayerComponentSide || layer == kLayerBothSides
                || layer == kLayerPicture)
                return FALSE;
        } else if (layer != ctx->m_layerFilter) {
            return FALSE;
        }
    }
    return ContextShowsShapeOn(ctx, layer);
}

// ---- the table operations ---------------------------------------------------------------------

int CShape::Draw(CDrawParams* ctx)
{
    // The extent test is the cheaper of the two refusals, so it comes first: a zoomed view
    // passes over most shapes here (the list walks ask it before calling at all).
    if (!ctx->MeetsUpdateRect(DisplayExtent()))
        return 0;
    if (!IsDrawnIn(ctx))
        return 0;
    if (const int stop = DrawStopBefore(ctx))
        return stop;
    // A shape reaching beyond the coordinate limits is drawn as it stands: the device mapping
    // clamps every coordinate, so nothing wraps round.
    const int drawn = DrawWithAttributes(ctx);
    DrawInvisibleOutline(ctx);
    return drawn;
}

void CShape::DrawInvisibleOutline(CDrawParams* ctx)
{
    const CDrawSettings* settings = ctx->Settings();
    if (!settings || !settings->showInvisible || m_pen.m_style != kPenStyleNone || ctx->m_outputMode != kOutputScreen
        || ctx->m_path || ctx->m_rubberBand || ctx->m_drawMode == kDrawFillOnly || IsDegenerate())
        return;
    std::unique_ptr<CShape> copy(static_cast<CShape*>(Duplicate()));
    if (!copy)
        return;
    copy->SetPen(CShapePen(kPenStylePlain, 0.0, kDefaultPenPitch, settings->invisibleColour, 0));
    copy->SetBrushRecalc(CShapeBrush());
    CDrawParams thin(*ctx);
    copy->DrawWithAttributes(&thin);
    ctx->CopyState(thin);
}

int CShape::DrawShownInView(CDrawParams* ctx)
{
    if (!CShape::IsDrawnIn(ctx))
        return 0;
    if (const int stop = DrawStopBefore(ctx))
        return stop;
    const int drawn = DrawAttributesShown(ctx);
    DrawInvisibleOutline(ctx);
    return drawn;
}

int CShape::DrawStopBefore(CDrawParams* ctx)
{
    // Asked once per shape of every paint: the common answers are found without a call.
    if (ctx->m_silhouette) {
        if (const int silhouette = DrawSilhouetteHint(ctx))
            return silhouette;
    }
    if (ctx->m_outputMode == kOutputFileType && ctx->m_pFileType) {
        if (const int failed = ctx->m_pFileType->HasOutputFailed())
            return failed;
    }
    if (ctx->m_gdiPlus)
        ctx->EnsureGraphics();
    return 0;
}

int CShape::DrawWithAttributes(CDrawParams* ctx)
{
    if (!IsDrawnIn(ctx))
        return 0;
    return DrawAttributesShown(ctx);
}

int CShape::DrawAttributesShown(CDrawParams* ctx)
{
    if (ctx->m_fineLineWidth > 0.0 && ctx->m_outputMode == kOutputPrinter && !m_pen.IsNone() && m_pen.m_width == 0.0) {
        // The pen comes back however the drawing ends.
        struct PenBack {
            CShape& shape;
            const CShapePen kept;
            ~PenBack() { shape.SetPen(kept); }
        } back{*this, m_pen};
        CShapePen thick = m_pen;
        thick.m_width = ctx->m_fineLineWidth;
        SetPen(thick);
        return DrawAttributesShown(ctx);
    }
    if (ctx->m_drawMode == kDrawFillOnly && HasPen()) {
        if (!HasFill())
            return 0;
        // The pen comes back however the fill ends: an output stopped half-way through the
        // fill must not leave the shape without its outline for every later output.
        struct PenBack {
            CShape& shape;
            const CShapePen kept;
            ~PenBack() { shape.SetPen(kept); }
        } back{*this, m_pen};
        CShapePen invisible;
        invisible.SetInvisible();
        SetPen(invisible);
        return DrawWithAttributes(ctx);
    }
    if ((ctx->m_drawMode == kDrawOutlineOnly || ctx->m_drawMode == kDrawOutlineOnlyAlt) && HasFill()) {
        std::unique_ptr<CShape> copy(static_cast<CShape*>(Duplicate()));
        if (!copy)
            return 0;
        copy->SetBrushRecalc(CShapeBrush());
        return copy->DrawWithAttributes(ctx);
    }
    if (ctx->m_outputMode == kOutputFileType) {
        if (ctx->m_pFileType && ctx->m_pFileType->SelectToolForShape(this, ctx))
            return 0;
        DrawFill(ctx, FindLineType(*this, ctx));
        return 1;
    }
    CDC* dc = ctx->m_pDC;
    CKeptSelection* kept = ctx->m_keptSelection;
    const double widthScale = std::fabs(ctx->m_map.worldToDeviceX);
    // Within a walk on a plain screen paint the walk's selection keeps the pens made so far by
    // what they were made from, so a shape whose pen is among them selects it without its
    // description being made and compared again.
    if (!ctx->m_path && dc && !ctx->m_gdiPlus && kept && kept->Dc() == dc && !ctx->m_rubberBand && !ctx->m_rop2
        && m_brush.IsEmpty()) {
        ctx->m_thinPen = kept->ShapePen(m_pen, widthScale, ctx->m_colourMode, ColourInForce(ctx)) <= 1;
        kept->Brush(LOGBRUSH{BS_NULL, 0, 0});
        DrawFill(ctx, FindLineType(*this, ctx));
        return 1;
    }
    DcSelection selection(ctx->m_path || !dc ? nullptr : dc);
    if (!ctx->m_path && dc) {
        LOGPEN pen;
        MakeLogPen(m_pen, widthScale, ctx->m_colourMode, ColourInForce(ctx), &pen);
        LOGBRUSH brush;
        GetLogBrush(&brush, ctx);
        ctx->m_thinPen = pen.lopnWidth.x <= 1;
        if (!ctx->m_gdiPlus) {
            if (kept && kept->Dc() == dc) {
                kept->Pen(pen);
                kept->Brush(brush);
            } else {
                selection.Pen(pen);
                selection.Brush(brush);
            }
            if (m_brush.GetKind() == kFillScreenHatch)
                selection.BkTransparent();
        }
        if (ctx->m_rubberBand)
            selection.Rop(R2_NOTXORPEN);
        else if (ctx->m_rop2)
            selection.Rop(ctx->m_rop2);
    }
    DrawFill(ctx, FindLineType(*this, ctx));
    return 1;
}

void CShape::DrawFill(CDrawParams*, CLineType*) {}
void CShape::DrawOutline(CDrawParams*, CLineType*) {}

int CShape::DrawOutlineChecked(CDrawParams* ctx, CLineType* lineType)
{
    if (ctx->m_outputMode == kOutputFileType && ctx->m_pFileType) {
        if (const int included = ctx->m_pFileType->IsShapeIncluded(this, ctx))
            return included;
    }
    if (ctx->m_gdiPlus && ctx->m_pGraphics) {
        LOGPEN log;
        MakeLogPen(m_pen, std::fabs(ctx->m_map.worldToDeviceX), ctx->m_colourMode, ColourInForce(ctx), &log);
        delete ctx->m_pGdipPen;
        ctx->m_pGdipPen = new Gdiplus::Pen(Gdiplus::Color(0xFF, GetRValue(log.lopnColor), GetGValue(log.lopnColor),
                                                          GetBValue(log.lopnColor)),
                                           static_cast<Gdiplus::REAL>(std::max(1, int(log.lopnWidth.x))));
    }
    DrawOutline(ctx, lineType);
    return 0;
}

int CShape::DrawWithFillList(CDrawParams* ctx, int highlightType, CShape* shape, CShapeList* list)
{
    if (ctx->m_forcedColourMode != 1)
        return Draw(ctx);
    CDrawParams sub(*ctx);
    sub.m_forcedColourMode = 2;
    const CDrawSettings* s = ctx->Settings();
    const COLORREF first = s ? s->highlightColour1 : 0;
    const COLORREF second = s ? s->highlightColour2 : 0;
    if (highlightType == 0)
        sub.m_overrideColour = first;
    else if (highlightType == 1)
        sub.m_overrideColour = list && list->ContainsShape(shape) ? second : first;
    else
        sub.m_overrideColour = second;
    sub.GetLayerMode();
    const int result = Draw(&sub);
    ctx->CopyState(sub);
    return result;
}

void CShape::DrawHandles(CDrawParams*, CDPointList*) {}

void CShape::DispatchHandles(CDrawParams* ctx, CControlsParams*, CShapeList* shapes, CDPointList* points)
{
    if (shapes && shapes->ContainsShape(this))
        DrawHandlesInList(ctx, points, nullptr);
    else
        DrawHandles(ctx, nullptr);
}

void CShape::DrawHandlesInList(CDrawParams*, CDPointList*, CDPointList*) {}

int CShape::DrawForDrag(CDrawParams* ctx, CShapeList* dragged)
{
    if (dragged && dragged->ContainsShape(this)) {
        if (!HasFill() || !IsClosed())
            return 0;
        const int mode = ctx->m_drawMode;
        ctx->m_drawMode = kDrawFillOnly;
        const int result = Draw(ctx);
        ctx->m_drawMode = mode;
        return result;
    }
    return Draw(ctx);
}

void CShape::DrawRubberBand(CDrawParams*, CControlsParams*) {}
void CShape::DrawNodeDrag(CDrawParams*, CControlsParams*, CDPointList*) {}
void CShape::DrawIfMarked(CDrawParams*) {}
void CShape::DrawForDragIfMarked(CDrawParams*, CShapeList*) {}
void CShape::DrawIfClipPath(CDrawParams*) {}
void CShape::DrawForDragIfClipPath(CDrawParams*, CShapeList*) {}

int CShape::DrawSilhouetteHint(CDrawParams* ctx)
{
    if (!ctx->m_silhouette)
        return 0;
    ShapeResult code = kResultDone;
    std::unique_ptr<CShape> copy(
        MakeSilhouette(ctx->m_silhouetteColour, ctx->m_silhouetteFillKind, 0, kLayerAny, &code, nullptr));
    if (copy) {
        ctx->m_silhouette = 0;
        copy->Draw(ctx);
        ctx->m_silhouette = 1;
    }
    return ctx->m_silhouette;
}

void CShape::DrawBoardDetails(CDrawParams*, int) {}
void CShape::DrawNodes(CControlsParams*) {}

// ---- the shared stages --------------------------------------------------------------------------

void CShape::GetLogBrush(LOGBRUSH* out, CDrawParams* ctx) const
{
    MakeLogBrush(GetBrush(), ctx->m_colourMode, ColourInForce(ctx), out);
}

namespace {

void DrawGeneratedFill(const CShapeList& geometry, CDrawParams* ctx)
{
    // Tiles are drawn as their pieces cut at the outline wherever the picture leaves the
    // screen or the printer: a file cannot carry the clip region that would hide their overhang.
    const int keptPieceMode = ctx->m_options[kClippedPiecesOption];
    if (ctx->m_outputMode != kOutputScreen && ctx->m_outputMode != kOutputPrinter)
        ctx->CalculateClippedVectors(TRUE);
    geometry.DrawWithAttributes(ctx);
    ctx->m_options[kClippedPiecesOption] = keptPieceMode;
}

// A pattern is laid out as tiles for the one draw of an output that carries it as shapes: the
// paper, a plot, a vector file. The screen paints it, as every output paints a pattern past the
// bound of tiles; a draw stopped while the tiles are laid draws no more of it.
BOOL DrawPatternTiles(CShape& shape, CDrawParams* ctx)
{
    const CShapeBrush& brush = shape.GetBrush();
    if (ctx->m_outputMode == kOutputScreen || !brush.CanFillShape(&shape) || !brush.GetFill())
        return FALSE;
    std::unique_ptr<CFillVar> pattern(brush.GetFill()->Clone());
    auto* tiling = dynamic_cast<CTileFillVar*>(pattern.get());
    if (!tiling)
        return FALSE;
    CShapeListD tiles(1);
    if (shape.BuildPatternTiles(tiling, &tiles, &ctx->m_tolerances, ctx, ctx->m_abortMode, &ctx->m_abortFlag) <= 0)
        return ctx->IsAborted();
    tiles.SetLayer(shape.GetLayer(), nullptr);
    shape.PreparePatternFill(ctx);
    DrawGeneratedFill(tiles, ctx);
    return TRUE;
}

}  // namespace

BOOL DrawFillGeometry(CShape& shape, CDrawParams* ctx)
{
    const CShapeListD* geometry = shape.GetFillGeometry();
    if (!geometry)
        return FALSE;
    DrawGeneratedFill(*geometry, ctx);
    return TRUE;
}

void DrawHatchLines(CShape& shape, CDrawParams* ctx)
{
    if (!shape.GetBrush().IsHatch() || ctx->IsAborted())
        return;
    // A shape that keeps no hatch of its own has it built for this one draw.
    // The lines lie inside the shape, which has passed the culling, and are drawn as its own
    // fill geometry is: on its layer, so that a draw that shows one layer at a time keeps them.
    CShapeListD lines(kHatchLinesBlock);
    const bool output = ctx->m_outputMode == kOutputFileType;
    BuildHatchLines(&shape, &lines, &ctx->m_tolerances, ctx->m_abortMode, &ctx->m_abortFlag,
                    output ? std::numeric_limits<double>::infinity() : kMaxHatchSteps);
    lines.SetLayer(shape.GetLayer(), nullptr);
    lines.DrawWithAttributes(ctx);
}

namespace {

// Hatch lines and pattern tiles are shapes of their own: in a walk that keeps its selection they
// leave their pen in the device context. The shape's outline, stroked next with what the context
// holds, takes the shape's own pen and brush back first.
void ReselectOwnPen(const CShape& shape, CDrawParams* ctx)
{
    CKeptSelection* kept = ctx->m_keptSelection;
    if (ctx->m_path || ctx->m_gdiPlus || !ctx->m_pDC || !kept || kept->Dc() != ctx->m_pDC)
        return;
    LOGPEN pen;
    MakeLogPen(shape.GetPen(), std::fabs(ctx->m_map.worldToDeviceX), ctx->m_colourMode, ColourInForce(ctx), &pen);
    kept->Pen(pen);
    LOGBRUSH brush;
    shape.GetLogBrush(&brush, ctx);
    kept->Brush(brush);
    ctx->m_thinPen = pen.lopnWidth.x <= 1;
}

// Gradients, textures and patterns are painted by GDI+ brushes: a screen context that draws plain
// GDI takes GDI+ for this one body, so that outlines and solid bodies keep the cheaper route. The
// caller puts the context's flag back when the shape is done.
void SwitchToGdiPlusForFill(CDrawParams* ctx, BOOL fill)
{
    if (fill && !ctx->m_gdiPlus && !ctx->m_path && ctx->m_outputMode != kOutputFileType)
        ctx->SetGdiPlus(TRUE, FALSE);
}

// Tiled gradients and patterns that the context lays out as geometry are drawn from the shape's
// fill geometry, when it keeps one.
BOOL DrawTileGeometry(CShape& shape, CDrawParams* ctx)
{
    const CShapeBrush& brush = shape.GetBrush();
    if (!shape.IsClosed() || ctx->m_path || ctx->IsAborted() || ctx->m_rubberBand || ctx->m_rop2)
        return FALSE;
    if (brush.IsPattern()) {
        if (!ctx->m_vectorFillPattern)
            return FALSE;
        if (!shape.GetFillGeometry())
            return DrawPatternTiles(shape, ctx);
        shape.PreparePatternFill(ctx);
    } else if (!brush.GraduatedQuery(&shape, ctx)) {
        return FALSE;
    }
    return DrawFillGeometry(shape, ctx);
}

}  // namespace

void DrawPolylineAndPath(CShape& shape, BOOL fill, CDrawParams* ctx, CLineType* lineType)
{
    const int gdiPlus = ctx->m_gdiPlus;
    const int kind = shape.GetBrush().GetKind();
    const bool solidLike = kind == kFillSolid || kind == kFillGraduated || kind == kFillTexture || kind == kFillPattern;
    const CDrawSettings* settings = ctx->Settings();
    const COLORREF rubberFill = settings ? settings->rubberBandFillColour : 0;
    // A ghost drawn over its own shape lays its hatch lines, or its screen hatch, on the shape's
    // and the XOR wipes both out.
    const bool hatchLike =
        kind == kFillHatch || (kind == kFillScreenHatch && shape.GetBrush().GetFillColour() != rubberFill);

    if ((ctx->m_rubberBand || ctx->m_rop2) && (solidLike || hatchLike)) {
        // XOR drawing of a solid body would cancel itself: a screen hatch in the rubber-band
        // colour shows the body instead.
        std::unique_ptr<CShape> copy(shape.CreateCopy(TRUE));
        if (copy) {
            CShapeBrush hatch(kFillScreenHatch);
            hatch.SetFillColour(rubberFill);
            copy->SetPenAndBrushRecalc(shape.GetPen(), hatch);
            const int forced = ctx->m_forcedColourMode;
            ctx->m_forcedColourMode = 0;
            ctx->SetGdiPlus(FALSE, FALSE);
            copy->Draw(ctx);
            ctx->m_forcedColourMode = forced;
            if (gdiPlus)
                ctx->SetGdiPlus(TRUE, FALSE);
        }
        return;
    }
    if (shape.IsDegenerate()) {
        CDPoint at;
        if (shape.GetDegeneratePoint(&at)) {
            CSinglePoint point(at, shape.GetPen(), shape.GetBrush(), shape.GetLayer(), 0);
            point.DrawFill(ctx, lineType);
        }
        return;
    }

    BOOL outlineDone = FALSE;
    BOOL fillDone = FALSE;
    bool polygonRoute = false;
    const bool device = ctx->m_outputMode == kOutputFileType;
    CKVFileType* driver = device ? ctx->m_pFileType : nullptr;
    auto outlineDecision = [&]() {
        fillDone = TRUE;
        if (device)
            polygonRoute = driver && driver->WantsPathPoints();
        else
            polygonRoute = shape.GetPen().m_style == kPenStylePlain;
    };
    switch (kind) {
    case kFillNone:
        if (!shape.HasPen() && !ctx->m_path && ColourModeIsOwn(ctx)) {
            outlineDone = TRUE;
            fillDone = TRUE;
        } else {
            outlineDecision();
        }
        break;
    case kFillHatch: {
        CShapePen hatchPen;
        if (!shape.GetBrush().GetFillPen(&hatchPen) && ctx->m_colourMode == kColourOwn)
            fillDone = TRUE;
        if (fill && !fillDone && ctx->m_drawMode != kDrawOutlineOnly && ctx->m_drawMode != kDrawOutlineOnlyAlt) {
            if (driver)
                driver->BeginFill(&shape, ctx);
            // The hatch lines are the fill itself: a pass that draws fills only draws them whole,
            // where it would leave out a line's pen.
            const int keptMode = ctx->m_drawMode;
            ctx->m_drawMode = kDrawNormal;
            if (!DrawFillGeometry(shape, ctx))
                DrawHatchLines(shape, ctx);
            ctx->m_drawMode = keptMode;
            ReselectOwnPen(shape, ctx);
            if (driver)
                driver->EndFill(&shape, ctx);
        }
        outlineDecision();
        break;
    }
    case kFillGraduated:
    case kFillPattern:
        if (DrawTileGeometry(shape, ctx)) {
            ReselectOwnPen(shape, ctx);
            fillDone = TRUE;
            break;
        }
        SwitchToGdiPlusForFill(ctx, fill);
        [[fallthrough]];
    case kFillTexture:
        if (kind == kFillTexture) {
            if (ctx->m_textureSkip) {
                fillDone = TRUE;
                break;
            }
            SwitchToGdiPlusForFill(ctx, fill);
        }
        [[fallthrough]];
    default:
        // Solid and screen hatch; graduated, texture and pattern bodies painted by their brush.
        if (device) {
            CShapePen pen = shape.GetPen();
            CShapeBrush brush = shape.GetBrush();
            if (driver && driver->AdjustPenAndBrush(shape.StoredExtent(), ctx, pen, brush)) {
                std::unique_ptr<CShape> copy(shape.CreateCopy(TRUE));
                if (copy) {
                    copy->SetPenAndBrushRecalc(pen, brush);
                    copy->DrawFill(ctx, lineType);
                }
                outlineDone = fillDone = TRUE;
            } else {
                polygonRoute = driver && driver->WantsPathPoints();
            }
        } else {
            if (!shape.HasPen() && !ctx->m_path && ColourModeIsOwn(ctx))
                outlineDone = TRUE;
            if (fill)
                polygonRoute = true;
            else
                fillDone = TRUE;
        }
        break;
    }

    if (polygonRoute && !(outlineDone && fillDone)) {
        bool plain;
        if (device) {
            plain = !(driver && driver->SupportsFilledPaths());
        } else {
            plain = !ctx->m_pathFill && !ctx->m_gdiPlus;
            RECT r;
            CIV::WorldToDeviceRect(shape.StoredExtent(), r, ctx->m_map);
            if (!fillDone && !IsBigEnoughIn(r, ctx)) {
                // Too small (or too large) for the device's polygon fill: a single-pixel body is
                // still drawn by the polygon route, which marks tiny bodies itself.
                plain = true;
            }
        }
        if (plain)
            DrawPolygonFill(shape, fill && !fillDone, ctx, &outlineDone, &fillDone);
        else if (!device && ctx->m_gdiPlus)
            DrawGdiPlusFill(shape, fill && !fillDone, ctx, lineType, &outlineDone, &fillDone);
        else
            DrawPathFill(shape, fill && !fillDone, ctx, lineType, &outlineDone, &fillDone);
    }
    if (ctx->m_separateOutline && solidLike) {
        // Bodies that hide what lies below them are screened, so that the outline stands apart.
        std::unique_ptr<CShape> screened(shape.CreateCopy(FALSE));
        if (screened) {
            CShapePen invisible;
            invisible.SetInvisible();
            screened->SetPenAndBrushRecalc(invisible, CShapeBrush(kFillScreenHatch));
            screened->DrawWithAttributes(ctx);
        }
        shape.DrawOutlineChecked(ctx, lineType);
    } else if (!outlineDone) {
        shape.DrawOutlineChecked(ctx, lineType);
    }
    if (ctx->m_gdiPlus != gdiPlus)
        ctx->SetGdiPlus(gdiPlus, FALSE);
}

namespace {

// The margin round the area being drawn to which far outlines are cut back, as a multiple of
// the area's size about its centre: the cut edges and their pen stay out of sight.
constexpr double kOutlineCutGrowth = 3.0;

// The polygons of an outline, in drawing units, cut back to the limits and then drawn as the
// polygon route draws them: each polygon cut as a closed figure for the body, each edge cut as
// a line for the outline, a run of edges that stays inside being one polyline.
void DrawCutBackOutline(CShape& shape, BOOL fill, CDrawParams* ctx, const std::vector<CDPoint>& world,
                        const std::vector<int>& counts, int polyCount, const CDRect& limits, BOOL* outlineDone,
                        BOOL* fillDone)
{
    CDC* dc = ctx->m_pDC;
    if (!dc)
        return;
    auto toDevice = [ctx](const CDPoint& p) { return CIV::WorldToDevicePoint(p.x, p.y, ctx->m_map); };
    const CShapePen& pen = shape.GetPen();
    std::size_t start = 0;
    std::vector<std::vector<CDPoint>> polygons;
    for (int i = 0; i < polyCount; ++i) {
        const std::size_t n = static_cast<std::size_t>(counts[static_cast<std::size_t>(i)]);
        if (start + n > world.size())
            break;
        polygons.emplace_back(world.begin() + static_cast<std::ptrdiff_t>(start),
                              world.begin() + static_cast<std::ptrdiff_t>(start + n));
        start += n;
    }
    if (fill && !*fillDone) {
        LOGBRUSH brush;
        shape.GetLogBrush(&brush, ctx);
        if (brush.lbStyle != BS_NULL) {
            std::vector<POINT> body;
            std::vector<int> bodyCounts;
            for (const std::vector<CDPoint>& polygon : polygons) {
                const std::vector<CDPoint> kept = ClipPolygonToRect(limits, polygon);
                if (kept.size() < 3)
                    continue;
                for (const CDPoint& p : kept)
                    body.push_back(toDevice(p));
                bodyCounts.push_back(static_cast<int>(kept.size()));
            }
            if (!bodyCounts.empty()) {
                dc->SetPolyFillMode(ALTERNATE);
                CPen nullPen(PS_NULL, 0, 0);
                CPen* old = *outlineDone ? nullptr : dc->SelectObject(&nullPen);
                if (bodyCounts.size() == 1)
                    dc->Polygon(body.data(), bodyCounts[0]);
                else
                    dc->PolyPolygon(body.data(), bodyCounts.data(), static_cast<int>(bodyCounts.size()));
                if (old)
                    dc->SelectObject(old);
            }
        }
        *fillDone = TRUE;
    }
    if (!*outlineDone && pen.IsPlain() && (!ctx->TrueWidth() || pen.m_width == 0.0 || ctx->m_path)) {
        for (const std::vector<CDPoint>& polygon : polygons) {
            std::vector<POINT> run;
            auto flush = [&] {
                if (run.size() >= 2)
                    dc->Polyline(run.data(), static_cast<int>(run.size()));
                run.clear();
            };
            for (std::size_t i = 0; i + 1 < polygon.size(); ++i) {
                CDPoint a = polygon[i], b = polygon[i + 1];
                const bool whole = limits.Contains(a) && limits.Contains(b);
                if (!whole && !ClipSegmentToRect(limits, a, b)) {
                    flush();
                    continue;
                }
                // A cut edge is a polyline of its own: the pen does not run along the margin.
                const POINT from = toDevice(a);
                if (!whole || run.empty() || run.back().x != from.x || run.back().y != from.y) {
                    flush();
                    run.push_back(from);
                }
                run.push_back(toDevice(b));
                if (!whole)
                    flush();
            }
            flush();
        }
        *outlineDone = TRUE;
    }
}

}  // namespace

void DrawPolygonFill(CShape& shape, BOOL fill, CDrawParams* ctx, BOOL* outlineDone, BOOL* fillDone)
{
    const bool device = ctx->m_outputMode == kOutputFileType;
    CDPoint work1, work2;
    int pointCount = 0, polyCount = 0;
    std::vector<int> countOnly(2, 0);
    shape.StepAlongOutline(TRUE, &work1, &work2, nullptr, &pointCount, countOnly.data(), &polyCount, ctx, TRUE,
                           nullptr);
    if (pointCount <= 0)
        return;
    std::vector<POINT> points;
    std::vector<int> counts;
    std::vector<CDPoint> world;
    // An outline reaching far past the area being drawn is cut back to a margin round it, as a
    // line is: mapped as they stand, its far points would be clamped to the device's range one
    // coordinate at a time, and its edges drawn at other angles than the drawing's.
    CDRect limits = ctx->m_updateRect;
    limits.ScaleAboutCentre(kOutlineCutGrowth, kOutlineCutGrowth);
    const CDRect& extent = shape.StoredExtent();
    const bool cut = !device && limits.Width() > 0.0 && limits.Height() > 0.0
                     && !(limits.Contains(CDPoint(extent.left, extent.bottom))
                          && limits.Contains(CDPoint(extent.right, extent.top)));
    try {
        points.resize(static_cast<size_t>(pointCount) + 1);
        counts.assign(static_cast<size_t>(std::max(polyCount, pointCount)) + 1, 0);
        if (device || cut)
            world.resize(static_cast<size_t>(pointCount) + 1);
    } catch (const std::bad_alloc&) {
        return;
    }
    const int expected = pointCount;
    pointCount = 0;
    polyCount = 0;
    shape.StepAlongOutline(TRUE, &work1, &work2, points.data(), &pointCount, counts.data(), &polyCount, ctx, FALSE,
                           (device || cut) ? world.data() : nullptr);
    if (pointCount <= 0 || pointCount > expected)
        return;
    if (polyCount <= 0) {
        polyCount = 1;
        counts[0] = pointCount;
    }
    if (cut) {
        DrawCutBackOutline(shape, fill, ctx, world, counts, polyCount, limits, outlineDone, fillDone);
        return;
    }
    if (device) {
        if (ctx->m_pFileType)
            ctx->m_pFileType->OutputPolyline(&shape, ctx);
        *outlineDone = *fillDone = TRUE;
        return;
    }
    CDC* dc = ctx->m_pDC;
    if (!dc)
        return;
    const CShapePen& pen = shape.GetPen();
    if (fill && !*fillDone) {
        LOGBRUSH brush;
        shape.GetLogBrush(&brush, ctx);
        if (brush.lbStyle != BS_NULL) {
            dc->SetPolyFillMode(ALTERNATE);
            CPen nullPen(PS_NULL, 0, 0);
            CPen* old = nullptr;
            if (ctx->m_outputMode == kOutputScreen || ctx->m_outputMode == kOutputPrinter || !pen.IsPlain()) {
                if (!*outlineDone)
                    old = dc->SelectObject(&nullPen);
            } else if (!ctx->TrueWidth() || pen.m_width == 0.0) {
                *outlineDone = TRUE;
            } else {
                old = dc->SelectObject(&nullPen);
            }
            if (polyCount == 1)
                dc->Polygon(points.data(), pointCount);
            else
                dc->PolyPolygon(points.data(), counts.data(), polyCount);
            if (old)
                dc->SelectObject(old);
            if (ctx->m_outputMode == kOutputScreen) {
                bool tiny = true;
                for (int i = 1; i < pointCount && tiny; ++i)
                    tiny = std::abs(points[i].x - points[0].x) <= 1 && std::abs(points[i].y - points[0].y) <= 1;
                if (tiny) {
                    // A body smaller than a pixel would vanish: it shows as a line in its colour.
                    CPen thin(PS_SOLID, 1, brush.lbColor);
                    CPen* before = dc->SelectObject(&thin);
                    dc->Polyline(points.data(), pointCount);
                    dc->SelectObject(before);
                }
            }
        }
        *fillDone = TRUE;
    }
    if (!*outlineDone && pen.IsPlain() && (!ctx->TrueWidth() || pen.m_width == 0.0 || ctx->m_path)) {
        int start = 0;
        for (int i = 0; i < polyCount; ++i) {
            const int n = counts[static_cast<size_t>(i)];
            if (n > 0 && start + n <= pointCount)
                dc->Polyline(points.data() + start, n);
            start += n;
        }
        *outlineDone = TRUE;
    }
}

void DrawPathFill(CShape& shape, BOOL fill, CDrawParams* ctx, CLineType* lineType, BOOL* outlineDone, BOOL* fillDone)
{
    if (ctx->m_outputMode == kOutputFileType) {
        if (*fillDone && *outlineDone)
            return;
        CKVFileType* driver = ctx->m_pFileType;
        if (!driver)
            return;
        const int path = ctx->m_path, endPixel = ctx->m_endPixel;
        if (driver->CanOutputPen(shape.GetPen())) {
            driver->BeginPath(&shape, ctx);
            ctx->m_path = 1;
            ctx->m_endPixel = 0;
            shape.DrawOutline(ctx, lineType);
            ctx->m_path = path;
            ctx->m_endPixel = endPixel;
            driver->EndPath(&shape, ctx);
            *outlineDone = *fillDone = TRUE;
        } else if (path || shape.HasFill()) {
            std::unique_ptr<CShape> copy(static_cast<CShape*>(shape.Duplicate()));
            if (copy) {
                CShapePen invisible;
                invisible.SetInvisible();
                copy->SetPenRecalc(invisible);
                driver->BeginPath(copy.get(), ctx);
                ctx->m_path = 1;
                ctx->m_endPixel = 0;
                copy->DrawOutline(ctx, lineType);
                ctx->m_path = path;
                ctx->m_endPixel = endPixel;
                driver->EndPath(&shape, ctx);
            }
            *fillDone = TRUE;
            if (path)
                *outlineDone = TRUE;
        }
        return;
    }
    CDC* dc = ctx->m_pDC;
    if (ctx->m_path) {
        shape.DrawOutline(ctx, lineType);
        *outlineDone = *fillDone = TRUE;
        return;
    }
    if (!fill || !dc)
        return;
    ctx->m_continuation = 0;
    const int endPixel = ctx->m_endPixel;
    dc->BeginPath();
    ctx->m_path = 1;
    ctx->m_endPixel = 0;
    shape.DrawOutline(ctx, lineType);
    ctx->m_path = 0;
    ctx->m_endPixel = endPixel;
    dc->EndPath();
    const CShapePen& pen = shape.GetPen();
    if (shape.HasPen() && (!pen.IsPlain() || (ctx->TrueWidth() && pen.m_width != 0.0))) {
        dc->FillPath();
    } else if (ctx->m_outputMode == kOutputPrinter) {
        CPen nullPen(PS_NULL, 0, 0);
        CPen* old = dc->SelectObject(&nullPen);
        dc->FillPath();
        dc->SelectObject(old);
    } else {
        dc->StrokeAndFillPath();
        *outlineDone = TRUE;
    }
    ctx->m_continuation = 0;
    *fillDone = TRUE;
}

void DrawGdiPlusFill(CShape& shape, BOOL fill, CDrawParams* ctx, CLineType* lineType, BOOL* outlineDone,
                     BOOL* fillDone)
{
    if (ctx->m_outputMode == kOutputFileType) {
        DrawPathFill(shape, fill, ctx, lineType, outlineDone, fillDone);
        return;
    }
    if (ctx->m_path) {
        shape.DrawOutline(ctx, lineType);
        *outlineDone = *fillDone = TRUE;
        return;
    }
    if (!fill)
        return;
    ctx->EnsureGraphics();
    // The brush traces the outline into its own path; the outline itself follows with the pen.
    *fillDone = shape.GetBrush().FillOutline(&shape, ctx, lineType);
}

// ---- handles ------------------------------------------------------------------------------------

void DrawHandle(CDrawParams* ctx, const CDPoint& point, int kind, const CDPointList* selected)
{
    if (kind == kHandleNone || !ctx)
        return;
    CDC* dc = ctx->m_pDC;
    HDC borrowed = nullptr;
    if (ctx->m_gdiPlus && ctx->m_pGraphics)
        borrowed = ctx->m_pGraphics->GetHDC();
    if (borrowed)
        dc = borrowed;
    if (!dc)
        return;
    const CDrawSettings defaults;
    const CDrawSettings& s = ctx->Settings() ? *ctx->Settings() : defaults;
    COLORREF penColour = s.handleOutlineColour;
    COLORREF brushColour = s.handleColours[static_cast<size_t>(std::clamp(kind, 0, kHandleKindCount - 1))];
    // A forced colour wins over the selected points' highlight: a drag draws every handle in it.
    if (ctx->m_forcedColourMode == 1) {
        penColour = brushColour = s.highlightColour1;
    } else if (ctx->m_forcedColourMode == 2) {
        penColour = brushColour = ctx->m_overrideColour;
    } else if (selected && selected->Contains(point)) {
        penColour = brushColour = s.highlightColour1;
    } else if (kind >= kHandleKindCount - 1) {
        penColour = brushColour;
    }
    {
        DcSelection selection(dc);
        if (ctx->m_rubberBand)
            selection.Rop(R2_NOTXORPEN);
        selection.Pen(LOGPEN{static_cast<UINT>(PS_SOLID), POINT{0, 0}, penColour});
        selection.Brush(LOGBRUSH{BS_SOLID, brushColour, 0});
        POINT p;
        CIV::WorldToDevicePoints(&point, &p, 1, ctx->m_map);
        const int half = s.handleSize / 2;
        dc->Ellipse(p.x - half, p.y - half, p.x + half + 1, p.y + half + 1);
    }
    if (borrowed)
        ctx->m_pGraphics->ReleaseHDC(borrowed);
}

void DrawHandleOnce(CDrawParams* ctx, const CDPoint& point, int kind, CDPointList* drawn)
{
    if (!ctx->m_rubberBand || !drawn) {
        DrawHandle(ctx, point, kind, nullptr);
        return;
    }
    // An XOR marker drawn twice would vanish again.
    if (drawn->Contains(point))
        return;
    drawn->AddUnique(point);
    DrawHandle(ctx, point, kind, nullptr);
}

void DrawHandleUnlessListed(CDrawParams* ctx, const CDPoint& point, int kind, const CDPointList* listed)
{
    if (listed && listed->Contains(point))
        return;
    DrawHandle(ctx, point, kind, nullptr);
}

// ---- device-size tests --------------------------------------------------------------------------

BOOL IsBigEnoughIn(const RECT& r, CDrawParams* ctx)
{
    if (ctx->m_gdiPlus)
        return TRUE;
    const auto& lim = ctx->m_limits;
    const long long w = static_cast<long long>(r.right) - r.left;
    const long long h = std::llabs(static_cast<long long>(r.bottom) - r.top);
    if (lim[kLimitMinSize] != kLimitNotInForce && (w <= lim[kLimitMinSize] || h <= lim[kLimitMinSize]))
        return FALSE;
    if (lim[kLimitMaxSize] != kLimitNotInForce && (w >= lim[kLimitMaxSize] || h >= lim[kLimitMaxSize]))
        return FALSE;
    if (lim[kLimitCentre] != kLimitNotInForce
        && (std::llabs(static_cast<long long>(r.left) + r.right) >= lim[kLimitCentre]
            || std::llabs(static_cast<long long>(r.top) + r.bottom) >= lim[kLimitCentre]))
        return FALSE;
    if (lim[kLimitDeviceCheck] != kLimitNotInForce && lim[kLimitDeviceCheck] && ctx->m_pDC) {
        POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        ctx->m_pDC->LPtoDP(corners, 2);
        if (corners[0].x < 0 || corners[0].y < 0)
            return FALSE;
    }
    return TRUE;
}

BOOL IsArcBigEnoughIn(const RECT& r, POINT a, POINT b, CDrawParams* ctx, BOOL closed)
{
    if (ctx->m_gdiPlus)
        return TRUE;
    const int minimum = ctx->m_limits[kLimitArcMinSize];
    const long long w = static_cast<long long>(r.right) - r.left;
    const long long h = std::llabs(static_cast<long long>(r.bottom) - r.top);
    if (w <= minimum || h <= minimum)
        return FALSE;
    if (!closed && std::llabs(static_cast<long long>(a.x) - b.x) <= minimum
        && std::llabs(static_cast<long long>(a.y) - b.y) <= minimum)
        return FALSE;
    const int centre = ctx->m_limits[kLimitArcCentre];
    if (centre == kLimitNotInForce)
        return TRUE;
    return std::llabs(static_cast<long long>(r.left) + r.right) < centre
        && std::llabs(static_cast<long long>(r.top) + r.bottom) < centre;
}

double ChordStepAngle(double radius, double tolerance)
{
    const double coarsest = kPi / 12.0;
    if (radius < tolerance)
        return coarsest;
    // Every arc a few pixels across takes the coarsest step: a cosine well below that of half
    // of it gives the answer without the arc cosine.
    static const double cosHalfCoarsest = std::cos(coarsest / 2.0);
    constexpr double kClearlyBelow = 1e-9;
    const double cosine = 1.0 - tolerance / radius;
    if (cosine < cosHalfCoarsest - kClearlyBelow)
        return coarsest;
    const double step = 2.0 * std::acos(cosine);
    return step > coarsest ? coarsest : step;
}

// ---- frames -------------------------------------------------------------------------------------

void DrawFrameRect(CDC* dc, const RECT& r, int dx, int dy, CBrush* brush)
{
    if (!dc || !brush)
        return;
    const int w = dx ? dx : 1;
    const int h = dy ? dy : 1;
    const RECT R{r.left - w, r.top - h, r.right + w, r.bottom + h};
    const RECT bands[4] = {
        {R.left, R.top, r.left, R.bottom + 1},
        {R.left, R.top, R.right + 1, r.top},
        {r.right + 1, R.top, R.right + 1, R.bottom + 1},
        {R.left, r.bottom + 1, R.right + 1, R.bottom + 1},
    };
    for (const RECT& band : bands)
        dc->FillRect(&band, brush);
}

void DrawShadowFrame(CDC* dc, const RECT& r, int dx, int dy, CBrush* brush)
{
    if (!dc || !brush)
        return;
    const int w = dx ? dx : 1;
    const int h = dy ? dy : 1;
    CPen pen(PS_SOLID, 0, brush->Log().lbColor);
    CPen* old = dc->SelectObject(&pen);
    const POINT outline[5] = {{r.left - 1, r.bottom + 1},
                              {r.left - 1, r.top - 1},
                              {r.right + 1, r.top - 1},
                              {r.right + 1, r.bottom + 1},
                              {r.left - 1, r.bottom + 1}};
    dc->Polyline(outline, 5);
    dc->SelectObject(old);
    const RECT below{r.left + w - 1, r.bottom + 1, r.right + w + 2, r.bottom + h + 2};
    const RECT right{r.right + 1, r.top + h - 1, r.right + w + 2, r.bottom + h + 2};
    dc->FillRect(&below, brush);
    dc->FillRect(&right, brush);
}

// Painting: the desk, the design guide, the paper and its border, the grid under or over the
// shapes, the shapes by the display mode, the selection, and the rubber band last so that its
// inverted pixels stay in step with what lies under them.
#include <algorithm>
#include <memory>

#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"
#include "foundation/civ.h"
#include "platform/base/exceptions.h"
#include "platform/gdi/cbrush.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cpen.h"
#include "shapes/core/borderstyle.h"
#include "shapes/core/layervisibility.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapeconst.h"
#include "shapes/drawing/swatch.h"
#include "shapes/drawing/swatchoutline.h"
#include "view/orlaview.h"
#include "view/widepens.h"
#include "view/viewgrid.h"
#include "document/tools/fontdesigntools.h"

namespace {

bool Meets(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

RECT Grown(RECT r, int by) { return RECT{r.left - by, r.top - by, r.right + by, r.bottom + by}; }

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Fills the part of area that lies outside hole.
void FillOutside(CDC* dc, const RECT& area, const RECT& hole, COLORREF colour)
{
    const RECT parts[4] = {
        {area.left, area.top, area.right, std::min(area.bottom, hole.top)},
        {area.left, std::max(area.top, hole.bottom), area.right, area.bottom},
        {area.left, std::max(area.top, hole.top), std::min(area.right, hole.left), std::min(area.bottom, hole.bottom)},
        {std::max(area.left, hole.right), std::max(area.top, hole.top), area.right, std::min(area.bottom, hole.bottom)},
    };
    for (const RECT& r : parts)
        if (r.left < r.right && r.top < r.bottom)
            dc->FillSolidRect(&r, colour);
}

void FrameRect(CDC* dc, const RECT& r, COLORREF colour, int style)
{
    CPen pen(style, 0, colour);
    CPen* old = dc->SelectObject(&pen);
    const POINT outline[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
    dc->Polyline(outline, 5);
    dc->SelectObject(old);
}

}  // namespace

void COrlaView::PrepareScreenContext()
{
    const COrlaDoc* doc = GetDocument();
    m_screen.m_pDC = nullptr;
    m_screen.m_rubberBand = 0;
    m_screen.m_rop2 = 0;
    m_screen.m_gdiPlus = 0;
    m_screen.m_layerFilter = kLayerFilterOthers;
    m_screen.m_drawMode = kDrawNormal;
    m_screen.m_colourMode = 0;
    ShowPenWidths(m_screen);
    if (!doc)
        return;
    m_screen.m_scale = doc->m_scale;
    m_screen.m_pLineTypes = const_cast<CLineTypeList*>(&doc->m_drawing.m_lineTypes);
    // The screen shows the visible layers only: a layer switched off leaves the screen, and the
    // hidden make layers' tool paths do not stay over the design after a board was made. Layers
    // that use their own colour give it to their tracks and pads.
    m_screen.m_tolerances.m_layers = const_cast<CLayerList*>(&doc->m_drawing.m_layers);
    m_screen.m_pageRect = doc->m_sheetRect;
    if (const CDrawDisplay* display = doc->Display())
        m_screen.CalculateClippedVectors(display->m_screenClipVectors);
}

void COrlaView::UseScreenQuality(CDrawParams* paint) const
{
    const COrlaDoc* doc = GetDocument();
    const CDrawDisplay* display = doc ? doc->Display() : nullptr;
    paint->SetGdiPlus(display && display->IsModePairA2() ? TRUE : FALSE, FALSE);
}

void COrlaView::DrawBackground(CDC* dc, CDrawParams* paint)
{
    const COrlaDoc* doc = GetDocument();
    PrepareScreenContext();
    const RECT client = ClientRect();
    if (client.right <= client.left || client.bottom <= client.top || !doc)
        return;

    // The framework scrolled since the last layout: the view and its ring entry follow.
    POINT a{client.left, client.top}, b{client.right, client.bottom};
    DPtoLP(&a);
    DPtoLP(&b);
    const RECT logical{a.x, a.y, b.x, b.y};
    if (logical.left != m_logicalClient.left || logical.top != m_logicalClient.top) {
        const double dx = (logical.left - m_logicalClient.left) * m_screen.m_map.deviceToWorldX;
        const double dy = (logical.top - m_logicalClient.top) * m_screen.m_map.deviceToWorldY;
        CDRect& entry = m_zoomRing[static_cast<size_t>(m_zoomIndex)];
        for (CDRect* r : {&m_viewRect, &entry}) {
            r->left += dx;
            r->right += dx;
            r->top += dy;
            r->bottom += dy;
        }
        m_logicalClient = logical;
        StoreZoomRing();
    }
    m_logicalClient = logical;

    SetDrawLimits(&m_screen);
    *paint = m_screen;
    paint->m_pDC = dc;
    paint->m_silhouette = m_bSilhouettePreview;
    UseScreenQuality(paint);

    RECT clip{};
    dc->GetClipBox(&clip);
    if (clip.right > clip.left && clip.bottom > clip.top) {
        CDRect update;
        CIV::DeviceToWorldRect(clip, update, paint->m_map);
        update.ScaleAboutCentre(kUpdateRectGrowth, kUpdateRectGrowth);
        paint->m_updateRect = update;
    } else {
        clip = logical;
    }
    clip = Grown(clip, 1);

    const CDrawDisplay* display = doc->Display();
    const int mediaBorder = display ? static_cast<int>(display->m_boardBorderWidth) : kMediaBorderWidth;
    const int guideBorder = display ? static_cast<int>(display->m_guideBorderWidth) : kDesignGuideBorderWidth;
    RECT media{}, guide{};
    CIV::WorldToDeviceRectInset(doc->m_sheetRect, media, paint->m_map, mediaBorder + 2);
    CIV::WorldToDeviceRectInset(doc->m_areaRect, guide, paint->m_map, guideBorder + 2);

    // The desk: everything outside the paper.
    const CSize total = GetTotalSize();
    const RECT area{std::min<LONG>(0, clip.left), std::min<LONG>(0, clip.top), std::max<LONG>(total.cx, clip.right),
                    std::max<LONG>(total.cy, clip.bottom)};
    RECT desked{std::max(area.left, clip.left), std::max(area.top, clip.top), std::min(area.right, clip.right),
                std::min(area.bottom, clip.bottom)};
    RECT paperHole{media.left, media.top, media.right + 1, media.bottom + 1};
    const CShapeBrush* backdrop = display ? &display->m_backdrop : nullptr;
    if (backdrop && !backdrop->IsEmpty() && !backdrop->IsSolid()) {
        // A gradient, hatch, texture or pattern desk spans the whole scrollable area, so that a
        // repaint of part of it meets the rest without a seam; the device clip keeps it to the
        // part being painted.
        CHorizRect().FillBand(dc, area, paperHole, const_cast<CLineTypeList*>(&doc->m_drawing.m_lineTypes), nullptr,
                              *backdrop, kLayerDrawing);
    } else {
        COLORREF desk = kDeskColour;
        if (backdrop)
            backdrop->GetFillColourIfAny(&desk);
        FillOutside(dc, desked, paperHole, desk);
    }

    // The design guide, where it is not wholly covered by the paper.
    const BOOL guideShown = !(display && display->m_hideGuide);
    const RECT guideBand = Grown(guide, guideBorder + 1);
    if (guideShown && Meets(clip, guideBand) && !Inside(guideBand, media)) {
        RECT inClip{std::max(guide.left, clip.left), std::max(guide.top, clip.top), std::min(guide.right, clip.right),
                    std::min(guide.bottom, clip.bottom)};
        if (inClip.left < inClip.right && inClip.top < inClip.bottom)
            dc->FillSolidRect(&inClip, display ? display->m_guideColour : kDesignGuideOutsideColour);
        // The guide's border in the style chosen for it (Drawing Area).
        if (display)
            DrawBorderStyle(dc, guide, display->m_guideBorderStyle, guideBorder, display->m_guideBorderColour);
        else
            FrameRect(dc, guide, kDesignGuideColour, PS_SOLID);
    }

    // The paper.
    if (Meets(clip, paperHole))
        dc->FillSolidRect(&paperHole, m_bSilhouettePreview ? paint->m_silhouetteColour
                                      : display             ? display->m_boardColour
                                                            : RGB(255, 255, 255));

    // The drawing's canvas over the paper, under everything drawn on it.
    const CDrawing& drawing = doc->m_drawing;
    if (!m_bSilhouettePreview && drawing.m_background && !drawing.m_backgroundFill.IsEmpty() && Meets(clip, paperHole)) {
        CSwatchOutline canvas;
        canvas.SetRects({doc->m_sheetRect});
        CShapePen noOutline;
        noOutline.SetInvisible();
        canvas.SetPenAndBrush(noOutline, drawing.m_backgroundFill);
        canvas.Draw(paint);
    }

    // The design guide's outline over the paper, dashed.
    if (guideShown && Meets(clip, guideBand) && !Inside(guideBand, guide) && Meets(media, guide) &&
        !Inside(media, guide))
        FrameRect(dc, Grown(guide, 1), display ? display->m_guideBorderColour : kDesignGuideColour, PS_DASH);

    // The media border in the style chosen for it (Drawing Area): by default an outline with a
    // shadow to the right and below; a frame of its width round it; or none.
    const RECT borderBand = Grown(media, mediaBorder + 1);
    const int mediaStyle = display ? display->m_boardBorderStyle : kBorderShadow;
    if (mediaStyle == kBorderFrame && Meets(clip, borderBand)) {
        DrawBorderStyle(dc, media, kBorderFrame, mediaBorder, display->m_boardBorderColour);
    } else if (mediaStyle == kBorderShadow && Meets(clip, borderBand)) {
        const COLORREF border = display ? display->m_boardBorderColour : kMediaBorderColour;
        FrameRect(dc, media, border, PS_SOLID);
        const RECT right{media.right + 1, media.top + mediaBorder, media.right + 1 + mediaBorder,
                         media.bottom + 1 + mediaBorder};
        const RECT below{media.left + mediaBorder, media.bottom + 1, media.right + 1, media.bottom + 1 + mediaBorder};
        dc->FillSolidRect(&right, border);
        dc->FillSolidRect(&below, border);
    }
}

namespace {

ViewGridValues GridValuesOf(const CDrawSet& s)
{
    ViewGridValues grid;
    grid.origin = s.m_origin;
    grid.xSpacing = s.m_gridX;
    grid.ySpacing = s.m_gridY;
    grid.style = s.m_gridStyle;
    grid.colour = s.m_gridColour;
    grid.minPixelSpacing = s.m_gridMinDensity;
    grid.angled = s.m_gridAngleKind != kGridOrthogonal;
    grid.xAxisDegrees = s.m_xAxisAngle;
    grid.yAxisDegrees = s.m_yAxisAngle;
    grid.showStep = s.m_showStep != 0;
    grid.stepX = s.m_stepX;
    grid.stepY = s.m_stepY;
    // A style no grid has (from a damaged file) shows the step points as dots.
    grid.stepStyle = s.m_stepStyle >= kGridDots && s.m_stepStyle <= kGridLines ? s.m_stepStyle : kGridDots;
    grid.stepColour = s.m_stepColour;
    return grid;
}

} // namespace

void COrlaView::DrawOriginMarker(CDC* dc, const CDrawParams* paint)
{
    const COrlaDoc* doc = GetDocument();
    const CDrawDisplay* display = doc ? doc->Display() : nullptr;
    if (!display || !dc)
        return;
    // A circle with a cross at the origin, its size in pixels whatever the zoom.
    POINT at{};
    CIV::WorldToDevicePoints(&doc->m_drawSet.m_origin, &at, 1, paint->m_map);
    const int r = std::max(1, display->m_originHandleSize / 2);
    CPen pen(PS_SOLID, 0, display->m_originColour);
    CPen* old = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->Ellipse(at.x - r, at.y - r, at.x + r + 1, at.y + r + 1);
    dc->MoveTo(at.x - r, at.y);
    dc->LineTo(at.x + r + 1, at.y);
    dc->MoveTo(at.x, at.y - r);
    dc->LineTo(at.x, at.y + r + 1);
    dc->SelectObject(old);
    if (oldBrush)
        dc->SelectObject(static_cast<CBrush*>(oldBrush));
}

void COrlaView::DrawGrid(CDrawParams* ctx)
{
    if (const COrlaDoc* doc = GetDocument())
        DrawViewGrid(ctx, GridValuesOf(doc->m_drawSet), doc->m_sheetRect, m_viewRect);
}

void COrlaView::DrawShapes(CDrawParams* paint)
{
    COrlaDoc* doc = GetDocument();
    // While a board is made the screen shows the side about to go out, and nothing else.
    // The paths are shown as the tool will follow them: outlines, not the areas they enclose.
    // The side's paths lie on a hidden make layer: they are shown here whatever the layers say.
    if (m_bBoardMaking) {
        CLayerRules* layers = paint->m_tolerances.m_layers;
        paint->m_tolerances.m_layers = nullptr;
        paint->m_drawMode = kDrawOutlinePass;
        doc->m_drawing.DrawByLayerPasses(paint, &doc->Selection());
        paint->m_drawMode = kDrawNormal;
        paint->m_tolerances.m_layers = layers;
        return;
    }
    const CShapeList* exclude = doc->Selection().GetCount() > 0 ? &doc->Selection() : nullptr;
    // Every walk of the paint asks the same layers: one table answers them all.
    const CLayerVisibilityScope layerVisibility(paint, doc->m_drawing.m_shapes.GetCount());
    // The copper side the user put on top is drawn last of the two.
    paint->m_passMode = doc->ForegroundPassMode();
    paint->m_layerFilter = kLayerFilterOthers;
    const bool seeThrough = doc->DrawsCopperSeeThrough();
    // The pass of fills and the pass of outlines cull by the same rectangle: the shapes the
    // first finds in view are all the second walks.
    CShapesInView inView;
    auto pass = [&](int mode) {
        paint->m_drawMode = mode;
        if (mode == kDrawFillOnly && seeThrough)
            doc->DrawFillsExceptCopper(paint, exclude);
        else
            doc->m_drawing.DrawExcept(paint, exclude, &inView);
    };
    switch (DisplayMode()) {
    case kDisplayOutlinesOnly:
        pass(kDrawOutlinePass);
        break;
    case kDisplayFillsThenOutlines:
        pass(kDrawFillOnly);
        pass(kDrawOutlinePass);
        break;
    default:
        if (seeThrough) {
            pass(kDrawFillOnly);
            pass(kDrawOutlinePass);
        } else {
            pass(kDrawNormal);
        }
        break;
    }
    paint->m_drawMode = kDrawNormal;
    paint->m_passMode = kPassAllAtOnce;
    paint->m_layerFilter = kLayerFilterOthers;
    if (exclude)
        doc->m_drawing.DrawByLayerPasses(paint, exclude);
}

namespace {

// The display settings the screen's shapes read while they draw.
void TakeDisplaySettings(CDrawSettings& s, const CDrawDisplay& d)
{
    s.padHoleColour = d.m_padHoleColour;
    // A filled shape's ghost shows its body as a screen hatch in the colour Cursor Setup gives.
    s.rubberBandFillColour = d.m_cursorFillColour;
    s.copperSeeThrough = d.m_xRayMode != 0;
    s.clipPathColour = d.m_clipPathColour;
    s.showInvisible = d.m_showInvisible;
    s.invisibleColour = d.m_invisibleColour;
    // Single points are the geometric ones; construction points the marked ones.
    s.geometricPointMarker = d.m_encircleSinglePoints;
    s.geometricPointColour = d.m_singlePointColour;
    s.geometricPointMarkerSize = d.m_singlePointSize;
    s.markedPointMarker = d.m_constructionDisplay != 0 ? 1 : 0;
    s.markedPointColour = d.m_constructionColour;
    s.markedPointMarkerSize = d.m_constructionSize;
    // Graduated and pattern fills: drawn as vectors or as pictures, for the screen and for the
    // metafiles the view makes.
    s.graduatedMode = d.m_screenGraduated;
    s.patternMode = d.m_screenPattern;
    s.metaGraduatedMode = d.m_metaGraduated;
    s.metaPatternMode = d.m_metaPattern;
}

}  // namespace

void COrlaView::OnDraw(CDC* dc)
{
    COrlaDoc* doc = GetDocument();
    try {
        if (doc) {
            const CDrawSet& s = doc->m_drawSet;
            m_drawSettings.holeGrid = s.m_gridVisible && !s.m_gridInFront ? HoleGrid(GridValuesOf(s)) : nullptr;
            if (const CDrawDisplay* display = doc->Display())
                TakeDisplaySettings(m_drawSettings, *display);
        }
        CDrawParams paint(&m_drawSettings);
        DrawBackground(dc, &paint);
        if (!doc || paint.m_pDC == nullptr)
            return;
        const CDrawSet& s = doc->m_drawSet;
        if (s.m_gridVisible && !s.m_gridInFront)
            DrawGrid(&paint);
        // ---- font design: the Font Grid lies under the characters drawn in its frames
        doc->FontDesign().Font().DrawDesign(&paint);
        DrawShapes(&paint);
        if (doc->EditState().designFramesShown)
            doc->FontDesign().Font().DrawWidthMarkers(FALSE, &paint, &doc->Tools().Get<CFontDesignTools>().WidthDrag());
        if (s.m_gridVisible && s.m_gridInFront)
            DrawGrid(&paint);
        if (s.m_originVisible)
            DrawOriginMarker(dc, &paint);
        // The marks drawn straight on the device move its pen away from where the last shape
        // ended: what is drawn next starts a figure of its own rather than joining that shape's.
        paint.m_continuation = 0;
        if (doc->ShowsRegMarks()) {
            paint.m_regMarkPass = kRegMarkPassSingleColour;
            doc->m_drawing.DrawRegMarks(&paint);
            paint.m_regMarkPass = kRegMarkPassNone;
        }
        // The shape a curve or path tool is building is not in the drawing yet.
        if (doc->ToolState().previewMode == 2)
            for (int i = 0; i < doc->ToolState().previewCount; ++i)
                if (CShape* preview = doc->ToolState().previews[static_cast<size_t>(i)])
                    preview->Draw(&paint);
        doc->DrawEditState(&paint);
        doc->DrawSelectionHandles(&paint);
        doc->DrawNodeHandles(&paint);
        doc->DrawRedrawList(&paint);
        paint.m_pDC = nullptr;
    } catch (const CException&) {
        // The paint ends where it stood; the next one starts again from the background.
    }
    DrawRubberBand(dc);
}

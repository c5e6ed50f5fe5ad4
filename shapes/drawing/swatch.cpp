// Fill swatches of the buttons and the band round the page.
#include "shapes/drawing/swatch.h"

#include <algorithm>
#include <cmath>

#include "fills/hatchvar.h"
#include "fills/tilefillvar.h"
#include "foundation/civ.h"
#include "platform/base/stringtable.h"
#include "platform/gdi/cbrush.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cpen.h"
#include "shapes/core/drawparams.h"
#include "shapes/drawing/linetype.h"

// Paints fill swatches and the band round the page. A swatch is laid down in order: the white
// ground and frame by plain GDI, then a solid colour or a caption, which end the paint early, or
// else an outline filled with an adjusted copy of the brush. That outline is built by the first
// paint that needs it and kept in the object, while the band makes a fresh one on each call.
// Rectangles arrive in device pixels and have their y negated before they reach an outline.
IMPLEMENT_SERIAL(CHorizRect, CShape, 1)

namespace {

constexpr COLORREF kWhiteBackground = RGB(255, 255, 255);
constexpr COLORREF kFrameColour = RGB(0, 0, 0);

// Drawing coordinates of the swatch contexts run with y up: device y is negated.
CDPoint ToWorld(int x, int y) { return CDPoint(x, -y); }

// Negative distances grow the rectangle, which the frameless swatch relies on.
RECT Inset(const RECT& r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right - dx, r.bottom - dy}; }

// The swatch paints on white: kinds whose look depends on what lies beneath them.
bool WantsWhite(const CShapeBrush& brush, BOOL fill, BOOL generic, BOOL whiteBackground)
{
    if (whiteBackground)
        return true;
    if (!fill)
        return false;
    switch (brush.GetKind()) {
    case kFillNone:
    case kFillHatch:
    case kFillScreenHatch:
        return true;
    // A generic solid swatch shows only a caption, so it needs a ground; otherwise the colour
    // itself covers the swatch.
    case kFillSolid:
        return generic != FALSE;
    default:
        return false;
    }
}

// A band under a brush that leaves gaps is first painted white, so the page shows through
// nowhere; a solid brush covers it all by itself.
bool IsUnshapedFill(const CShapeBrush& brush) { return brush.IsSolid(); }

}  // namespace

// With pen width 3 and a shortest gap of 2, the pitch is (3 + 5) / 2 = 4 periods. A swatch 50 wide
// caps the result at 40, and the cap holds for the fallback period too.
double SwatchHatchPitch(double penWidth, const CLineType* lineType, double swatchWidth)
{
    double pitch = kLineTypePeriod;
    if (lineType) {
        const int gap = lineType->ShortestGap();
        if (gap > 0)
            pitch = (penWidth + kSwatchPitchPenAllowance) * kLineTypePeriod / gap;
    }
    return std::min(pitch, swatchWidth * kSwatchPitchWidthShare);
}

CHorizRect::CHorizRect()
{
    m_outline.SetLayer(m_layer, nullptr);
    m_outline.SetFillGeometryFlag(TRUE);
}

void CHorizRect::BuildHatchOutline(const RECT& r, const CShapeBrush& brush, CLineTypeList* lineTypes, BOOL generic)
{
    CShapePen noPen;
    noPen.SetInvisible();
    CShapeBrush sample(brush);
    if (generic)
        sample.SetFillColour(0);
    CShapePen hatchPen;
    sample.GetFillPen(&hatchPen);
    // Must be read before the next line overwrites the width. A wide pen also gets a deeper inset,
    // 2 pixels instead of 1.
    const bool wide = hatchPen.m_width != 0.0;
    hatchPen.m_width = wide ? kSwatchWideHatchPen : 0.0;
    const RECT corners = Inset(r, wide ? 2 : 1, wide ? 2 : 1);
    const double width = r.right - r.left;
    const double height = r.bottom - r.top;
    if (generic) {
        const CLineType* lineType = lineTypes ? lineTypes->FindById(hatchPen.m_style) : nullptr;
        // The width passed here is already the swatch's own, 3 or 0, not that of the brush's pen.
        hatchPen.m_pitch = SwatchHatchPitch(hatchPen.m_width, lineType, width);
        sample.SetFillSpacing(height / kSwatchHatchLinesPerHeight);
    }
    double scale = 1.0;
    // A real hatch is scaled to the swatch: a sample width of 120 shown 60 wide gives 0.5. Generic
    // swatches skip this because their spacing was just set from the height.
    if (!generic) {
        if (const auto* hatch = dynamic_cast<const CHatchVar*>(sample.GetFill()); hatch && hatch->m_sampleWidth > 0.0)
            scale = width / hatch->m_sampleWidth;
    }
    sample.SetOptionC(1);
    sample.SetFillOrigin(ToWorld((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    if (scale != 1.0)
        sample.ScaleFill(scale);
    // Set after the scaling, so the width and pitch chosen above are what the fill ends up with.
    sample.SetFillPen(hatchPen);
    m_outline.SetPenAndBrush(noPen, sample);
    m_outline.SetRectFromCorners(ToWorld(corners.left, corners.bottom), ToWorld(corners.right, corners.top));
}

void CHorizRect::BuildTiledOutline(const RECT& r, const CShapeBrush& brush, BOOL generic)
{
    CShapePen noPen;
    noPen.SetInvisible();
    CShapeBrush sample(brush);
    const double width = r.right - r.left;
    // Edits the local copy, so the caller's brush keeps its size mode and scale. A fill of another
    // class gives null here and is used as it is.
    if (auto* tile = dynamic_cast<CTileFillVar*>(sample.EditFill())) {
        if (generic && sample.IsGraduated())
            tile->m_sizeMode = kTileFitOnce;
        else if (tile->m_sizeMode == kTileFixedSize && tile->m_sampleWidth > 0.0 && width != tile->m_sampleWidth)
            sample.ScaleFill(width / tile->m_sampleWidth);
    }
    const RECT corners = Inset(r, 1, 1);
    m_outline.SetPenAndBrush(noPen, sample);
    m_outline.SetRectFromCorners(ToWorld(corners.left, corners.bottom), ToWorld(corners.right, corners.top));
}

void CHorizRect::DrawSample(CDC* dc, const RECT& rect, const CShapeBrush& brush, CLineTypeList* lineTypes, BOOL fill,
                            BOOL generic, BOOL frame, BOOL whiteBackground)
{
    if (!dc)
        return;
    // Without a frame the rectangle grows by one pixel, so the one-pixel insets below land on the
    // caller's edges: 0..20 becomes -1..21, then 0..20 again.
    const RECT r = frame ? rect : Inset(rect, -1, -1);
    const bool white = WantsWhite(brush, fill, generic, whiteBackground);
    CBrush whiteBrush(kWhiteBackground);
    if (frame) {
        CPen black(PS_SOLID, 0, kFrameColour);
        CPen* oldPen = dc->SelectObject(&black);
        CBrush* oldBrush = nullptr;
        if (white) {
            oldBrush = dc->SelectObject(&whiteBrush);
        } else {
            oldBrush = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
        }
        // Draws the frame and fills the inside with the selected brush in one call; the null brush
        // leaves the inside untouched.
        dc->Rectangle(&r);
        // The old objects go back before the pen and brush are destroyed, since GDI objects must
        // not be deleted while selected.
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
    } else if (white) {
        dc->FillRect(&r, &whiteBrush);
    }
    if (!fill)
        return;

    const int kind = brush.GetKind();
    if (kind == kFillSolid && !generic) {
        CBrush colour(brush.GetFillColour());
        // FillRect leaves out the right and bottom edges, so a framed 0..20 is filled on pixels 1
        // to 18 and the frame on 0 and 19 survives.
        const RECT inner = Inset(r, 1, 1);
        dc->FillRect(&inner, &colour);
        return;
    }
    if (kind == kFillNone || kind == kFillSolid) {
        const CString text = LoadStringOrMissing(kind == kFillNone ? IDS_SWATCH_NO_FILL : IDS_SWATCH_SOLID_FILL);
        RECT at = Inset(r, kSwatchTextInsetX, kSwatchTextInsetY);
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        const COLORREF oldColour = dc->SetTextColor(kSwatchTextColour);
        dc->DrawText(text.c_str(), -1, &at, DT_LEFT | DT_TOP | DT_SINGLELINE);
        dc->SetTextColor(oldColour);
        dc->SetBkMode(oldMode);
        return;
    }
    if (kind == kFillScreenHatch)
        return;

    CDrawParams ctx;
    InitDrawParams(nullptr, r, &ctx, lineTypes);
    ctx.m_pDC = dc;
    // Later calls draw the kept outline whatever rectangle or brush they pass, so one object
    // serves one swatch.
    if (!m_outlineBuilt) {
        if (kind == kFillHatch)
            BuildHatchOutline(r, brush, lineTypes, generic);
        else
            BuildTiledOutline(r, brush, generic);
        m_outlineBuilt = TRUE;
    }
    m_outline.Draw(&ctx);
    ctx.SetGdiPlus(FALSE, FALSE);
}

void CHorizRect::FillBand(CDC* dc, const RECT& outer, const RECT& inner, CLineTypeList* lineTypes,
                          const CDeviceMapping*, const CShapeBrush& brush, int layer)
{
    if (!dc)
        return;
    CDrawParams ctx;
    InitDrawParams(nullptr, outer, &ctx, lineTypes);
    ctx.m_pDC = dc;
    // The overlap of both rectangles: outer 0..100 with inner 20..120 gives 20..100. When they
    // don't meet, left reaches or passes right, no hole is added and the whole outer rectangle is
    // painted.
    RECT clipped{std::max(inner.left, outer.left), std::max(inner.top, outer.top), std::min(inner.right, outer.right),
                 std::min(inner.bottom, outer.bottom)};
    std::vector<CDRect> rects;
    auto toWorld = [](const RECT& d) {
        CDRect w;
        w.SetFromPoints(ToWorld(d.left, d.bottom), ToWorld(d.right, d.top));
        return w;
    };
    rects.push_back(toWorld(outer));
    if (clipped.left < clipped.right && clipped.top < clipped.bottom)
        rects.push_back(toWorld(clipped));
    CSwatchOutline band;
    band.SetLayer(layer, nullptr);
    CShapePen noPen;
    noPen.SetInvisible();
    if (!IsUnshapedFill(brush)) {
        band.SetPenAndBrush(noPen, CShapeBrush(kFillSolid, kWhiteBackground));
        band.SetRects(rects);
        band.Draw(&ctx);
    }
    band.SetPenAndBrush(noPen, brush);
    band.SetRects(rects);
    band.Draw(&ctx);
    ctx.SetGdiPlus(FALSE, FALSE);
}

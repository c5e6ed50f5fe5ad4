/*
 * Paints a brush into a rectangle and wraps that in an owner-drawn button. Graduated, texture and
 * pattern brushes are put on a temporary rectangle shape drawn through GDI+, while the other kinds
 * go straight to the swatch routine. SetBrush keeps a copy and repaints, and DrawItem paints that
 * copy, so LineTypes has to be set first or the button stays white.
 */
#include "dialogs/fills/fillsample.h"

#include "fills/tilefillvar.h"
#include "platform/gdi/cdc.h"
#include "shapes/core/drawparams.h"
#include "shapes/drawing/linetype.h"
#include "shapes/drawing/swatch.h"
#include "foundation/dpointtypelist.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurveconst.h"
#include <memory>

IMPLEMENT_DYNAMIC(CFillSampleButton, CButton)

namespace {
constexpr COLORREF kSampleBackground = RGB(255, 255, 255);
// Device rows grow downwards, drawing y upwards.
CDPoint ToWorld(int x, int y) { return CDPoint(x, -y); }
}  // namespace

void PaintFillSample(CDC& dc, const RECT& rect, const CShapeBrush& brush, CLineTypeList* lineTypes)
{
    if (!(brush.IsGraduated() || brush.IsTexture() || brush.IsPattern())) {
        CHorizRect().DrawSample(&dc, rect, brush, lineTypes, 1, 0, 1, 1);
        return;
    }
    CShapeBrush sample(brush);
    const double width = rect.right - rect.left;
    // A fixed tile size belongs to a shape of the stored sample width, so it is scaled to the
    // width at hand: 60 pixels against a sample width of 120 give 0.5. The scaling acts on the
    // local copy, and the caller's brush keeps its size.
    if (const auto* tile = dynamic_cast<const CTileFillVar*>(sample.GetFill()))
        if (tile->m_sizeMode == kTileFixedSize && tile->m_sampleWidth > 0.0 && width != tile->m_sampleWidth)
            sample.ScaleFill(width / tile->m_sampleWidth);
    CShapePen noPen;
    noPen.SetInvisible();
    // A rectangle that paints its body the way a drawn shape does.
    const CDPoint a = ToWorld(rect.left + 1, rect.bottom - 1), b = ToWorld(rect.right - 1, rect.top + 1);
    // The path ends on its first point, which closes it. A rectangle from (0, 0) to (60, 40) gives
    // the corners (1, -39) and (59, -1), one pixel inside each edge.
    CDPointTypeListD nodes;
    nodes.AddPoint(a, kNodeMoveTo);
    nodes.AddPoint(CDPoint(b.x, a.y), kNodeLineTo);
    nodes.AddPoint(b, kNodeLineTo);
    nodes.AddPoint(CDPoint(a.x, b.y), kNodeLineTo);
    nodes.AddPoint(a, kNodeLineTo);
    std::unique_ptr<CPolyCurve> outline(CPolyCurve::NewFromNodes(nodes, noPen, sample, 0));
    if (!outline)
        return;
    CDrawParams ctx;
    InitDrawParams(nullptr, rect, &ctx, lineTypes);
    ctx.m_pDC = &dc;
    // The sample shows the fill as it looks, not as the output devices cut it.
    ctx.m_vectorFillGraduated = 0;
    ctx.m_vectorFillPattern = 0;
    ctx.SetGdiPlus(TRUE, TRUE);
    outline->Draw(&ctx);
    ctx.SetGdiPlus(FALSE, FALSE);
    ctx.DeleteGdiPlusObjects();
}

// The window has to go while the object is still a whole CFillSampleButton, before the members and
// the base are destroyed.
CFillSampleButton::~CFillSampleButton() { DestroyWindow(); }

void CFillSampleButton::SetBrush(const CShapeBrush& brush, int erase)
{
    Brush.CopyFrom(brush);
    // Before the button is attached to a control just the copy is kept, and the first paint shows
    // it.
    if (IsWindow()) {
        Invalidate(erase);
        UpdateWindow();
    }
}

void CFillSampleButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item || !item->dc)
        return;
    CDC& dc = *item->dc;
    dc.FillSolidRect(&item->rcItem, kSampleBackground);
    if (!LineTypes)
        return;
    PaintFillSample(dc, item->rcItem, Brush, LineTypes);
}

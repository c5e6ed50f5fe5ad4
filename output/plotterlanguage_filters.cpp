// Which outlines and fills belong to the pen, tool or colour of the current walk.
#include <algorithm>

#include "output/odevice.h"
#include "output/plottersetup.h"
#include "output/plotterlanguage.h"

namespace {
BOOL InList(const std::vector<COLORREF>& list, COLORREF colour)
{
    return std::find(list.begin(), list.end(), colour) != list.end();
}
}  // namespace

// Returns 1 when the outline must be left out of this walk. No device, no pen or another kind of
// device excludes nothing. For cutters the call also changes m_nCurrentTool, so it is more than a
// plain test.
int CPlotterLanguage::IsOutlineExcluded(const CShapePen& pen, const CWriterPassContext& ctx)
{
    if (!m_pDevice || pen.IsNone())
        return 0;
    const COLORREF colour = pen.m_colour;
    const int kind = m_pDevice->m_nKind;
    if (kind == kDeviceMiller)
        return ctx.m_bSingleColour && colour != ctx.m_singleColour;
    if (kind != kDevicePenPlotter && kind != kDeviceCutter)
        return 0;
    if (kind == kDeviceCutter) {
        if (ctx.m_bSingleColour) {
            if (colour != ctx.m_singleColour)
                return 1;
            m_nCurrentTool = static_cast<int>(colour);
            return 0;
        }
        if (InList(ctx.m_colourList, colour))
            return 1;
        // With an empty list the current tool is left as it was.
        if (!ctx.m_colourList.empty())
            m_nCurrentTool = static_cast<int>(colour);
        const CPlotterSetup* plotter = PlotterSetupOf();
        if (plotter && plotter->m_nOutputMode != kOutputPensOnly && plotter->m_bBoardCutter)
            return 0;
    }
    // The width is divided by the scale, so 2 at scale 4 looks for a 0.5 pen. Outside a pen pass
    // the selected number excludes nothing.
    const int selected = m_pDevice->SelectPen(pen.m_width / ctx.m_dScale, static_cast<int>(colour), m_nCurrentTool);
    return ctx.m_bPenPass && selected != ctx.m_nPassPen;
}

// Decides which parts of a shape the current walk draws. A shape with a red outline and a solid
// blue fill gives OutlineOnly in the red walk of a mill, FillOnly in the blue one and Skip in
// others.
ShapeOutput CPlotterLanguage::SelectToolFor(const CShapePen& pen, const CShapeBrush& brush, const CDRect& extent,
                                           const CWriterPassContext& ctx)
{
    if (!m_pDevice)
        return ShapeOutput::Whole;
    const BOOL hasOutline = !pen.IsNone();
    const BOOL hasFill = !brush.IsEmpty();
    if (!hasOutline && !hasFill)
        return ShapeOutput::Skip;
    const COLORREF colour = pen.m_colour;
    const BOOL plainFill = brush.IsSolid() || brush.IsHatch();
    const int kind = m_pDevice->m_nKind;

    if (kind == kDeviceMiller) {
        if (!ctx.m_bSingleColour)
            return ShapeOutput::Whole;
        const BOOL outline = hasOutline && colour == ctx.m_singleColour;
        // A pattern counts as belonging to every single-colour walk, whatever its colour.
        const BOOL fill = (plainFill && brush.GetFillColour() == ctx.m_singleColour) || brush.IsPattern();
        if (!outline && !fill)
            return ShapeOutput::Skip;
        // FillOnly is needed only when there is an outline to hold back; a shape without one is
        // output whole.
        if (fill && !outline)
            return hasOutline ? ShapeOutput::FillOnly : ShapeOutput::Whole;
        if (outline && plainFill && !fill)
            return ShapeOutput::OutlineOnly;
        return ShapeOutput::Whole;
    }
    if (kind != kDevicePenPlotter && kind != kDeviceCutter)
        return ShapeOutput::Whole;

    if (kind == kDeviceCutter) {
        if (ctx.m_bSingleColour) {
            // The fill is not consulted here: it goes with its outline, and a shape without an
            // outline is skipped.
            if (!hasOutline || colour != ctx.m_singleColour)
                return ShapeOutput::Skip;
            m_nCurrentTool = static_cast<int>(colour);
            return ShapeOutput::Whole;
        }
        if (hasOutline && InList(ctx.m_colourList, colour))
            return hasFill ? ShapeOutput::FillOnly : ShapeOutput::Skip;
        if (!ctx.m_colourList.empty())
            m_nCurrentTool = static_cast<int>(colour);
        const CPlotterSetup* plotter = PlotterSetupOf();
        if (plotter && plotter->m_nOutputMode != kOutputPensOnly && plotter->m_bBoardCutter)
            return ShapeOutput::Whole;
    }

    const double scale = ctx.m_dScale;
    if (!ctx.m_bPenPass) {
        if (hasOutline)
            m_pDevice->SelectPen(pen.m_width / scale, static_cast<int>(colour), m_nCurrentTool);
        return ShapeOutput::Whole;
    }
    BOOL fill = FALSE;
    if (brush.IsPattern()) {
        fill = TRUE;
    } else if (plainFill) {
        // A solid fill asks for a pen as wide as the shape's shorter side: 8 by 20 at scale 2
        // gives 4. A hatch uses its own pen width unscaled, or 0 if it has no pen.
        double width = std::min(extent.Width(), extent.Height()) / scale;
        if (brush.IsHatch()) {
            CShapePen hatchPen;
            width = brush.GetFillPen(&hatchPen) ? hatchPen.m_width : 0.0;
        }
        // A throwaway variable stands in for m_nCurrentTool, so looking up the fill's pen cannot
        // disturb the tool of the outline.
        int used = 0;
        fill = m_pDevice->SelectPen(width, static_cast<int>(brush.GetFillColour()), used) == ctx.m_nPassPen;
    }
    BOOL outline = FALSE;
    if (hasOutline)
        outline = m_pDevice->SelectPen(pen.m_width / scale, static_cast<int>(colour), m_nCurrentTool) == ctx.m_nPassPen;
    // A missing part counts as belonging, so a shape with only a fill ends as Whole or Skip, never
    // as FillOnly.
    const BOOL outlineBelongs = outline || !hasOutline;
    const BOOL fillBelongs = fill || !hasFill;
    if (outlineBelongs && fillBelongs)
        return ShapeOutput::Whole;
    if (fill && hasOutline && !outline)
        return ShapeOutput::FillOnly;
    if (outline && hasFill && !fill)
        return ShapeOutput::OutlineOnly;
    return ShapeOutput::Skip;
}

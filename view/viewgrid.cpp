/*
 * Translates the view's grid values into the grid drawer's settings record, then either draws with
 * it at once or hands it out for later drawing. Both routes use the same conversion, so the two
 * grids match for equal values.
 */
#include "view/viewgrid.h"

#include "shapes/drawing/grid.h"

namespace {

CGridSettings GridSettingsOf(const ViewGridValues& values)
{
    CGridSettings grid;
    grid.origin = values.origin;
    grid.main.xSpacing = values.xSpacing;
    grid.main.ySpacing = values.ySpacing;
    grid.main.style = values.style;
    grid.main.colour = values.colour;
    // The step spacing becomes the drawer's secondary grid; its values are filled in even while it
    // is switched off.
    grid.secondaryOn = values.showStep;
    grid.secondary.xSpacing = values.stepX;
    grid.secondary.ySpacing = values.stepY;
    grid.secondary.style = values.stepStyle;
    grid.secondary.colour = values.stepColour;
    grid.minPixelSpacing = values.minPixelSpacing;
    grid.angled = values.angled;
    grid.xAxisDegrees = values.xAxisDegrees;
    grid.yAxisDegrees = values.yAxisDegrees;
    return grid;
}

} // namespace

void DrawViewGrid(CDrawParams* ctx, const ViewGridValues& values, const CDRect& world, const CDRect& clip)
{
    DrawGrid(ctx, GridSettingsOf(values), world, clip, TRUE, FALSE, CDPoint(), 0.0);
}

std::shared_ptr<const CGridSettings> HoleGrid(const ViewGridValues& values)
{
    // A snapshot: later changes to the values do not reach it.
    return std::make_shared<const CGridSettings>(GridSettingsOf(values));
}

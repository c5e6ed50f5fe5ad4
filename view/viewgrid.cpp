#include "view/viewgrid.h"

#include "shapes/core/grid.h"

void DrawViewGrid(CDrawParams* ctx, const ViewGridValues& values, const CDRect& world, const CDRect& clip)
{
    CGridSettings grid;
    grid.origin = values.origin;
    grid.main.xSpacing = values.xSpacing;
    grid.main.ySpacing = values.ySpacing;
    grid.main.style = values.style;
    grid.main.colour = values.colour;
    grid.minPixelSpacing = values.minPixelSpacing;
    grid.angled = values.angled;
    grid.xAxisDegrees = values.xAxisDegrees;
    grid.yAxisDegrees = values.yAxisDegrees;
    DrawGrid(ctx, grid, world, clip, TRUE, FALSE, CDPoint(), 0.0);
}

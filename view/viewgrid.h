#pragma once
// The grid as the view hands it to the grid drawer: the drawing settings' values, kept apart
// from the drawer's own settings record so that each side keeps its own names.
#include <memory>

#include "foundation/dpoint.h"
#include "foundation/drect.h"
#include "platform/base/wintypes.h"

class CDrawParams;
struct CGridSettings;

struct ViewGridValues {
    CDPoint origin;
    double xSpacing = 10.0;
    double ySpacing = 10.0;
    int style = 0;
    COLORREF colour = 0;
    double minPixelSpacing = 4.0;
    BOOL angled = FALSE;
    double xAxisDegrees = 0.0;
    double yAxisDegrees = 90.0;
    // The step spacing, shown (when asked) as a grid of its own style and colour under the grid.
    BOOL showStep = FALSE;
    double stepX = 1.0;
    double stepY = 1.0;
    int stepStyle = 0;
    COLORREF stepColour = 0;
};

void DrawViewGrid(CDrawParams* ctx, const ViewGridValues& grid, const CDRect& world, const CDRect& clip);
// The same grid for the pads to draw again inside their holes.
std::shared_ptr<const CGridSettings> HoleGrid(const ViewGridValues& grid);

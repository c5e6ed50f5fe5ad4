#pragma once
// The drawing's grid: dots, crosses or lines behind the shapes, rectangular or on two angled
// axes (the 30/90 degree isometric grid among them), optionally limited to a circle. A secondary
// grid is drawn first and the main grid over it.
#include "foundation/dpoint.h"
#include "foundation/drect.h"
#include "platform/base/wintypes.h"

class CDrawParams;

enum GridStyle : int {
    kGridDots = 0,
    kGridSmallCrosses = 1,
    kGridCrosses = 2,
    kGridLargeCrosses = 3,
    kGridLines = 4,
};
// Cross arms in pixels by style.
inline constexpr int kGridCrossArm[4] = {0, 1, 3, 5};
// Device columns converted at once and reused for every row.
inline constexpr int kGridColumnBatch = 99;
// Grids closer than this many pixels are never drawn, whatever the setting says.
inline constexpr double kGridMinPixelFloor = 1.0;
// The isometric combination of axis angles draws a third family of lines.
inline constexpr double kIsoXAxisDegrees = 30.0;
inline constexpr double kIsoYAxisDegrees = 90.0;

struct CGridLayer {
    double xSpacing = 10.0;
    double ySpacing = 10.0;
    int style = kGridDots;
    COLORREF colour = RGB(128, 128, 128);
};

// The grid settings that the document's drawing settings hand to the paint.
struct CGridSettings {
    CDPoint origin;
    CGridLayer main;
    BOOL secondaryOn = FALSE;
    CGridLayer secondary;
    double minPixelSpacing = 4.0;
    BOOL angled = FALSE;
    double xAxisDegrees = 0.0;
    double yAxisDegrees = 90.0;
};

void DrawGrid(CDrawParams* ctx, const CGridSettings& grid, const CDRect& world, const CDRect& clip, BOOL ownColours,
              BOOL circleLimit, const CDPoint& centre, double radius);

// Each edge moves onto the grid through the origin, truncating towards it.
void SnapRectToGrid(CDRect& rect, const CDPoint& origin, double xStep, double yStep);
// Device ends of the circle's chord along a row (y) or a column (x); an end that clamps is not
// written. A row or column through the centre ends at the circle too, like every other.
void CircleChordX(double y, const CDPoint& centre, double radius, CDrawParams* ctx, int* left, int* right);
void CircleChordY(double x, const CDPoint& centre, double radius, CDrawParams* ctx, int* top, int* bottom);

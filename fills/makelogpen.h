#pragma once
// The GDI forms of a shape's pen and brush for one draw call: the pen's width scaled to the
// device and its colour after the colour mode in force, the brush as the solid, hatched or
// hollow brush that GDI fills a body with.
#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "platform/gdi/gdidefs.h"

// Colour modes in force while drawing: the shape's own colours, one colour for everything, or
// the forced override colour.
enum DrawColourMode : int {
    kColourOwn = 0,
    kColourSingle = 1,
    kColourForced = 2,
};

// The screen-hatch brush is GDI's diagonal cross hatch.
inline constexpr int kScreenHatchStyle = HS_DIAGCROSS;

COLORREF ColourInMode(COLORREF own, int colourMode, COLORREF colourInForce);
// widthScale: device units per drawing unit; trueWidth: wide pens keep their width, otherwise
// they are drawn one device unit wide only when narrower than that.
void MakeLogPen(const CShapePen& pen, double widthScale, int colourMode, COLORREF colourInForce, LOGPEN* out);
void MakeLogBrush(const CShapeBrush& brush, int colourMode, COLORREF colourInForce, LOGBRUSH* out);

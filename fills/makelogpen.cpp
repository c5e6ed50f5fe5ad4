/*
 * Reduces a shape's pen and brush to plain GDI records. Both builders send their colour through
 * the same mode rule. Given a null output they do nothing; otherwise they overwrite the whole
 * record, so nothing the caller left in it survives.
 */
#include "fills/makelogpen.h"

#include <cmath>
#include <limits>

COLORREF ColourInMode(COLORREF own, int colourMode, COLORREF colourInForce)
{
    return colourMode == kColourOwn ? own : colourInForce;
}

void MakeLogPen(const CShapePen& pen, double widthScale, int colourMode, COLORREF colourInForce, LOGPEN* out)
{
    if (!out)
        return;
    *out = LOGPEN{};
    if (pen.IsNone()) {
        out->lopnStyle = PS_NULL;
        return;
    }
    out->lopnStyle = PS_SOLID;
    // A width too large for the device saturates instead of wrapping.
    const double device = std::fabs(pen.m_width * widthScale);
    // An infinite or NaN product becomes 0, and the cap keeps the rounded value within int. A
    // width of 0.3 at scale 1.5 gives 0.45 and rounds to 0, which GDI draws one pixel wide.
    const double clamped = std::isfinite(device) ? std::min(device, double(std::numeric_limits<int>::max() / 2)) : 0.0;
    out->lopnWidth = POINT{static_cast<int>(std::lround(clamped)), 0};
    out->lopnColor = ColourInMode(pen.m_colour, colourMode, colourInForce);
}

void MakeLogBrush(const CShapeBrush& brush, int colourMode, COLORREF colourInForce, LOGBRUSH* out)
{
    if (!out)
        return;
    const COLORREF colour = ColourInMode(brush.GetFillColour(), colourMode, colourInForce);
    switch (brush.GetKind()) {
    case kFillSolid:
    case kFillGraduated:
    case kFillTexture:
    case kFillPattern:
        *out = LOGBRUSH{BS_SOLID, colour, 0};
        break;
    case kFillScreenHatch:
        *out = LOGBRUSH{BS_HATCHED, colour, static_cast<std::uintptr_t>(kScreenHatchStyle)};
        break;
    default:
        // No fill, and hatch fills, which draw as lines of their own.
        *out = LOGBRUSH{BS_NULL, 0, 0};
        break;
    }
}

#pragma once
// The fill samples of the owner-drawn buttons and the band the view paints round the page. The
// shape holds one rectangle outline, built on first use and kept, so a button that repaints its
// swatch reuses it. Built on the stack for one paint; never stored.
#include "platform/base/wintypes.h"
#include "platform/gdi/gdidefs.h"
#include "shapes/core/shape.h"
#include "shapes/drawing/swatchoutline.h"

class CDC;
class CLineTypeList;
class CLineType;
struct CDeviceMapping;

// Text the swatches of "no fill" and of a solid fill shown without its colour carry.
inline constexpr UINT IDS_SWATCH_NO_FILL = 18128;
inline constexpr UINT IDS_SWATCH_SOLID_FILL = 18130;
// That text starts this far inside the swatch (pixels).
inline constexpr int kSwatchTextInsetX = 4;
inline constexpr int kSwatchTextInsetY = 3;
// The colour of window text.
inline constexpr COLORREF kSwatchTextColour = RGB(0, 0, 0);
// Hatch pens of a swatch are drawn this wide when they have a width at all.
inline constexpr double kSwatchWideHatchPen = 3.0;
// Hatch pattern length of a generic swatch: (pen width + this) periods per shortest gap.
inline constexpr double kSwatchPitchPenAllowance = 5.0;
// ... but no longer than this part of the swatch width.
inline constexpr double kSwatchPitchWidthShare = 4.0 / 5.0;
// A generic hatch swatch shows three hatch lines over its height.
inline constexpr double kSwatchHatchLinesPerHeight = 3.0;

// The pattern length of a generic hatch swatch's pen. A line type without a positive shortest
// gap (or none at all) gives the period, so that no division by zero can happen.
double SwatchHatchPitch(double penWidth, const CLineType* lineType, double swatchWidth);

class CHorizRect : public CExtentShape {
    DECLARE_SERIAL(CHorizRect)
public:
    CHorizRect();

    // Paints a fill swatch in rect. fill: show the brush's fill; generic: show the kind of fill
    // rather than its colours; frame: a black frame round the swatch; whiteBackground: paint
    // the swatch white first.
    void DrawSample(CDC* dc, const RECT& rect, const CShapeBrush& brush, CLineTypeList* lineTypes, BOOL fill,
                    BOOL generic, BOOL frame, BOOL whiteBackground);
    // Paints the brush over outer minus its overlap with inner (device rectangles).
    void FillBand(CDC* dc, const RECT& outer, const RECT& inner, CLineTypeList* lineTypes,
                  const CDeviceMapping* view, const CShapeBrush& brush, int layer);

    BOOL IsOutlineBuilt() const { return m_outlineBuilt; }
    const CSwatchOutline& Outline() const { return m_outline; }

private:
    void BuildHatchOutline(const RECT& r, const CShapeBrush& brush, CLineTypeList* lineTypes, BOOL generic);
    void BuildTiledOutline(const RECT& r, const CShapeBrush& brush, BOOL generic);

    CSwatchOutline m_outline;
    BOOL m_outlineBuilt = FALSE;
};

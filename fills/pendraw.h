#pragma once
// The device forms of a pen and a brush for one draw call, after the drawing context's colour
// mode: the GDI LOGPEN and LOGBRUSH and the GDI+ pen. The context's values that matter are
// handed over in a small state record, so the fill objects stay below the shape model.
#include "fills/makelogpen.h"
#include "platform/gdiplus/pen.h"

struct CPenDrawState {
    double widthFactorX = 1.0;       // device units per drawing unit
    double widthFactorY = 1.0;
    double fixedWidth = -1.0;        // device width every pen takes, when not negative
    int colourMode = kColourOwn;
    COLORREF colourInForce = 0;      // the substitute colour (mode 1) or the fixed colour (mode 2)
    bool rubberBand = false;         // XOR drawing: white would vanish and is drawn black
    bool tracingPath = false;        // outlines are traced into a path: invisible pens count too
    int invisibleMode = 0;           // 1: invisible pens are drawn in the invisible colour
    COLORREF invisibleColour = 0;
    bool keepFillColours = false;    // fills other than the screen hatch keep their colours
};

// Pen widths of the GDI+ pen are never below one device unit.
inline constexpr float kMinGdiPlusPenWidth = 1.0f;

// The pen is drawn at all: a visible style, or a path trace, or an invisible-outline mode.
bool IsPenDrawn(const CShapePen& pen, const CPenDrawState& state);
void MakeLogPen(const CShapePen& pen, const CPenDrawState& state, LOGPEN* out);
void MakeLogBrush(const CShapeBrush& brush, const CPenDrawState& state, LOGBRUSH* out);
// The LOGPEN and a new GDI+ pen of the same colour and width with round caps and joins; the
// caller owns the pen (nullptr when memory ran out).
Gdiplus::Pen* MakeDrawPens(const CShapePen& pen, const CPenDrawState& state, LOGPEN* log);

/*
 * Works out how a pen or brush appears on the device under one drawing state. The LOGPEN is
 * settled first, and the GDI+ pen then takes its colour and width from that finished record.
 * Substitute colours, fixed widths and invisible-pen modes are therefore applied once for both.
 */
#include "fills/pendraw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "foundation/civ.h"

namespace {

COLORREF ModeColour(COLORREF own, const CPenDrawState& state, int mode)
{
    if (mode == kColourSingle || mode == kColourForced)
        return state.colourInForce;
    // Only own colours reach this test, so a white substitute colour stays white even in
    // rubber-band drawing.
    return own == kWhite && state.rubberBand ? 0 : own;
}

LONG DeviceWidth(double width)
{
    int out = 0;
    CIV::RoundClamp(width, out, INT32_MIN, INT32_MAX);
    return out;
}

}  // namespace

bool IsPenDrawn(const CShapePen& pen, const CPenDrawState& state)
{
    return !pen.IsNone() || state.tracingPath || state.invisibleMode != 0;
}

void MakeLogPen(const CShapePen& pen, const CPenDrawState& state, LOGPEN* out)
{
    if (!out)
        return;
    out->lopnStyle = IsPenDrawn(pen, state) ? PS_SOLID : PS_NULL;
    // A fixed width of 0 counts as set; only a negative one lets the pen's width through. GDI
    // reads just the x member, so y keeps following the pen.
    const double x = state.fixedWidth >= 0.0 ? state.fixedWidth : pen.m_width * state.widthFactorX;
    out->lopnWidth.x = DeviceWidth(x);
    out->lopnWidth.y = DeviceWidth(pen.m_width * state.widthFactorY);
    if (pen.IsNone() && state.invisibleMode == 1) {
        out->lopnColor = state.invisibleColour;
        return;
    }
    if (pen.IsNone() && state.invisibleMode == 0)
        return;   // a null pen: the colour stays as the caller set it
    out->lopnColor = ModeColour(pen.m_colour, state, state.colourMode);
}

void MakeLogBrush(const CShapeBrush& brush, const CPenDrawState& state, LOGBRUSH* out)
{
    if (!out)
        return;
    const int kind = brush.GetKind();
    *out = LOGBRUSH{BS_HOLLOW, 0, 0};
    if (kind == kFillSolid)
        out->lbStyle = BS_SOLID;
    if (kind == kFillScreenHatch) {
        out->lbStyle = BS_HATCHED;
        out->lbHatch = static_cast<std::uintptr_t>(kScreenHatchStyle);
    }
    const int mode = state.keepFillColours && kind != kFillScreenHatch ? kColourOwn : state.colourMode;
    out->lbColor = ModeColour(brush.GetFillColour(), state, mode);
}

Gdiplus::Pen* MakeDrawPens(const CShapePen& pen, const CPenDrawState& state, LOGPEN* log)
{
    LOGPEN local{};
    LOGPEN* out = log ? log : &local;
    MakeLogPen(pen, state, out);
    // For an invisible pen in mode 0 this is the colour the caller's record already held, or black
    // when no record was passed.
    const COLORREF c = out->lopnColor;
    // A record width of 0 becomes 1 here, while the LOGPEN keeps its 0.
    const float width = std::max(kMinGdiPlusPenWidth, static_cast<float>(out->lopnWidth.x));
    auto* gdip = new (std::nothrow) Gdiplus::Pen(Gdiplus::Color(0xFF, GetRValue(c), GetGValue(c), GetBValue(c)), width);
    if (gdip) {
        gdip->SetLineCap(Gdiplus::LineCapRound, Gdiplus::LineCapRound, Gdiplus::DashCapRound);
        gdip->SetLineJoin(Gdiplus::LineJoinRound);
    }
    return gdip;
}

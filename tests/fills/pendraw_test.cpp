// The device forms of pens and brushes under the drawing colour modes.
#include <gtest/gtest.h>

#include <memory>

#include "fills/pendraw.h"

// Checks how pens and brushes turn into GDI records and GDI+ pens when a CPenDrawState carries
// width factors, forced colours and special drawing modes. Each test reuses one state and one
// record and changes them step by step, so the order of the calls matters. MakeDrawPens fills the
// log pen and also returns a GDI+ pen that the caller must delete; MakeLogPen and MakeLogBrush
// only fill the record.
TEST(PenDraw, WidthsColoursAndTheGdiPlusPen)
{
    CPenDrawState state;
    state.widthFactorX = 4.0;
    state.widthFactorY = 2.0;
    const CShapePen hair(kPenStylePlain, 0.0, 10.0, RGB(10, 20, 30), 0);
    LOGPEN log{};
    std::unique_ptr<Gdiplus::Pen> pen(MakeDrawPens(hair, state, &log));
    EXPECT_EQ(log.lopnStyle, UINT(PS_SOLID));
    EXPECT_EQ(log.lopnWidth.x, 0);
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(pen->GetWidth(), 1.0f);   // never thinner than one device unit
    EXPECT_EQ(pen->GetStartCap(), Gdiplus::LineCapRound);
    EXPECT_EQ(pen->GetLineJoin(), Gdiplus::LineJoinRound);
    // GDI+ holds alpha, red, green and blue from the top byte down while COLORREF keeps red
    // lowest, so 10, 20, 30 reads 0A, 14, 1E.
    EXPECT_EQ(pen->GetColour().GetValue(), 0xFF0A141Eu);

    const CShapePen wide(kPenStylePlain, 0.625, 10.0, RGB(255, 255, 255), 0);
    // Each axis has its own factor: 0.625 * 4 = 2.5 gives 3, and 0.625 * 2 = 1.25 gives 1.
    MakeLogPen(wide, state, &log);
    EXPECT_EQ(log.lopnWidth.x, 3);   // 2.5 rounds away from zero
    EXPECT_EQ(log.lopnWidth.y, 1);
    EXPECT_EQ(log.lopnColor, RGB(255, 255, 255));
    state.rubberBand = true;   // white would vanish in XOR drawing
    pen.reset(MakeDrawPens(wide, state, &log));
    EXPECT_EQ(log.lopnColor, 0u);
    EXPECT_EQ(pen->GetColour().GetValue(), 0xFF000000u);
    state.rubberBand = false;
    state.colourMode = kColourForced;
    state.colourInForce = RGB(9, 9, 9);
    MakeLogPen(wide, state, &log);
    EXPECT_EQ(log.lopnColor, RGB(9, 9, 9));

    const CShapePen none(kPenStyleNone);
    state = CPenDrawState();
    log.lopnColor = 0x123456;
    MakeLogPen(none, state, &log);
    EXPECT_EQ(log.lopnStyle, UINT(PS_NULL));
    EXPECT_EQ(log.lopnColor, 0x123456u);   // left as the caller set it
    state.invisibleMode = 1;
    state.invisibleColour = RGB(0, 200, 0);
    MakeLogPen(none, state, &log);
    EXPECT_EQ(log.lopnStyle, UINT(PS_SOLID));
    EXPECT_EQ(log.lopnColor, RGB(0, 200, 0));
}

TEST(PenDraw, BrushStylesByKind)
{
    CPenDrawState state;
    LOGBRUSH log{};
    MakeLogBrush(CShapeBrush(kFillSolid, RGB(1, 2, 3)), state, &log);
    EXPECT_EQ(log.lbStyle, UINT(BS_SOLID));
    EXPECT_EQ(log.lbColor, RGB(1, 2, 3));
    MakeLogBrush(CShapeBrush(kFillScreenHatch, RGB(4, 5, 6)), state, &log);
    EXPECT_EQ(log.lbStyle, UINT(BS_HATCHED));
    EXPECT_EQ(log.lbHatch, std::uintptr_t(HS_DIAGCROSS));
    // The record still holds HS_DIAGCROSS from the call before, so the zero shows that a hollow
    // brush clears the hatch field.
    for (int kind : {kFillNone, kFillHatch, kFillGraduated, kFillTexture, kFillPattern}) {
        MakeLogBrush(CShapeBrush(kind), state, &log);
        EXPECT_EQ(log.lbStyle, UINT(BS_HOLLOW)) << kind;
        EXPECT_EQ(log.lbHatch, 0u) << kind;
    }
    // A context that keeps fill colours forces them for every kind but the screen hatch.
    state.colourMode = kColourSingle;
    state.colourInForce = RGB(7, 7, 7);
    state.keepFillColours = true;
    // With keepFillColours set, the solid fill stays 1, 2, 3 although 7, 7, 7 is in force; the
    // screen hatch below takes the colour in force.
    MakeLogBrush(CShapeBrush(kFillSolid, RGB(1, 2, 3)), state, &log);
    EXPECT_EQ(log.lbColor, RGB(1, 2, 3));
    MakeLogBrush(CShapeBrush(kFillScreenHatch, RGB(4, 5, 6)), state, &log);
    EXPECT_EQ(log.lbColor, RGB(7, 7, 7));
}

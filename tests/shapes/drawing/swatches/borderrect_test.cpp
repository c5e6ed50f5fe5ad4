// The page frame and the printable-area shadow: their exact pixels, the one-pixel minimum, the
// widths in pixels and in drawing units, and when they are not drawn at all.
#include <gtest/gtest.h>

#include "foundation/civ.h"
#include "shapes/core/borderrect.h"
#include "shapes/core/drawparams.h"
#include "swatchgolden.h"

namespace {

constexpr QRgb kGrey = 0xC0C0C0;
constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr QRgb kRedPixel = 0xC80000;

struct Canvas : SwatchPicture {
    Canvas(int w, int h, double scale = 1.0) : SwatchPicture(w, h)
    {
        InitDrawParams(nullptr, RECT{0, 0, w, h}, &ctx, nullptr);
        ctx.m_map.worldToDeviceX = scale;
        ctx.m_map.worldToDeviceY = -scale;
        ctx.m_map.deviceToWorldX = 1.0 / scale;
        ctx.m_map.deviceToWorldY = -1.0 / scale;
        CIV::DeviceToWorldRect(RECT{0, 0, w, h}, ctx.m_updateRect, ctx.m_map);
        ctx.m_pDC = dc.get();
    }
    int Draw(const RECT& r, int kind, double width, BOOL pixels, COLORREF colour = kRed)
    {
        const double s = ctx.m_map.worldToDeviceX;
        CDRect w;
        w.SetFromPoints(CDPoint(r.left / s, -r.bottom / s), CDPoint(r.right / s, -r.top / s));
        CBorderRectangle border(w, CShapeBrush(kFillSolid, colour), kind, width, pixels, 1);
        return border.Draw(&ctx);
    }
    CDrawParams ctx;
};

}  // namespace

// A zero width still gives a one-pixel frame, lying just outside the rectangle on all sides.
TEST(BorderRectangle, FrameOfWidthZeroIsOnePixelOutside)
{
    Canvas c(60, 40);
    EXPECT_EQ(c.Draw(RECT{10, 10, 40, 30}, kBorderFrame, 0.0, TRUE), 1);
    struct Probe {
        int x, y;
        QRgb colour;
    };
    const Probe probes[] = {
        {9, 20, kRedPixel},  {41, 20, kRedPixel}, {25, 9, kRedPixel},  {25, 31, kRedPixel}, {9, 9, kRedPixel},
        {41, 31, kRedPixel}, {10, 20, kGrey},     {40, 20, kGrey},     {25, 10, kGrey},     {25, 30, kGrey},
        {8, 20, kGrey},      {42, 20, kGrey},     {25, 8, kGrey},      {25, 32, kGrey},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(c.At(p.x, p.y), p.colour) << p.x << "," << p.y;
}

// The shadow kind: a one-pixel outline one pixel outside, and the shadow below and to the right,
// one pixel deep at width zero.
TEST(BorderRectangle, ShadowOfWidthZero)
{
    Canvas c(60, 40);
    c.Draw(RECT{10, 10, 40, 30}, kBorderShadow, 0.0, TRUE);
    struct Probe {
        int x, y;
        QRgb colour;
    };
    const Probe probes[] = {
        {9, 20, kRedPixel},  {9, 9, kRedPixel},  {41, 9, kRedPixel},  {25, 9, kRedPixel}, {25, 31, kRedPixel},
        {25, 32, kRedPixel}, {42, 20, kRedPixel}, {42, 32, kRedPixel}, {41, 20, kRedPixel},
        {9, 32, kGrey},      {42, 9, kGrey},     {43, 20, kGrey},     {25, 33, kGrey},     {25, 20, kGrey},
        {8, 20, kGrey},      {25, 8, kGrey},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(c.At(p.x, p.y), p.colour) << p.x << "," << p.y;
}

// Widths in pixels are whole pixels; widths in drawing units follow the scale.
TEST(BorderRectangle, WidthInPixelsAndInDrawingUnits)
{
    struct Case {
        const char* what;
        double scale, width;
        BOOL pixels;
        int band;   // pixels of frame left of the rectangle
    };
    const Case cases[] = {
        {"3 pixels", 1.0, 3.0, TRUE, 3},
        {"2.9 pixels truncated", 1.0, 2.9, TRUE, 2},
        {"2 units at scale 2", 2.0, 2.0, FALSE, 4},
        {"0.4 units at scale 2", 2.0, 0.4, FALSE, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Canvas c(60, 40, k.scale);
        c.Draw(RECT{20, 10, 40, 30}, kBorderFrame, k.width, k.pixels);
        for (int i = 1; i <= k.band; ++i)
            EXPECT_EQ(c.At(20 - i, 20), kRedPixel) << i;
        EXPECT_EQ(c.At(20 - k.band - 1, 20), kGrey);
        EXPECT_EQ(c.At(20, 20), kGrey);
    }
}

// Not drawn when it misses the update rectangle or covers all of it.
TEST(BorderRectangle, CulledOutsideAndWhenCoveringTheView)
{
    Canvas c(60, 40);
    EXPECT_EQ(c.Draw(RECT{100, 100, 140, 130}, kBorderFrame, 2.0, TRUE), 0);
    EXPECT_EQ(c.Draw(RECT{-10, -10, 70, 50}, kBorderFrame, 2.0, TRUE), 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(c.At(x, y), kGrey);
}

// Both kinds at several widths, as a picture.
TEST(BorderRectangle, Kinds)
{
    Canvas c(200, 70);
    c.Draw(RECT{10, 10, 40, 30}, kBorderFrame, 0.0, TRUE);
    c.Draw(RECT{60, 10, 90, 30}, kBorderFrame, 4.0, TRUE, RGB(0, 0, 160));
    c.Draw(RECT{110, 10, 140, 30}, kBorderShadow, 0.0, TRUE, RGB(0, 0, 0));
    c.Draw(RECT{160, 10, 185, 30}, kBorderShadow, 5.0, TRUE, RGB(64, 64, 64));
    c.Draw(RECT{10, 45, 90, 60}, kBorderFrame, 1.0, TRUE, RGB(0, 128, 0));
    c.Draw(RECT{110, 45, 180, 58}, kBorderShadow, 3.0, TRUE, RGB(0, 0, 0));
    ExpectSwatchGolden(c.image, "border_kinds");
}

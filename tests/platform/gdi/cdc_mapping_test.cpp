/*
 * Checks how a context turns logical coordinates into device pixels and back. Points are mostly
 * sent through LPtoDP and DPtoLP under different map modes, extents, origins and world transforms,
 * and compared with hand-computed results; one test fills a rectangle to show that drawing uses
 * the same mapping.
 */
#include <gtest/gtest.h>

#include "canvas.h"

TEST(CdcMapping, FixedModesConvertAtTheDeviceResolutionWithYUp)
{
    Canvas c(8, 8);
    struct Case {
        int mode;
        int perInch;
    };
    for (const Case k : {Case{MM_LOMETRIC, 254}, Case{MM_HIMETRIC, 2540}, Case{MM_LOENGLISH, 100},
                         Case{MM_HIENGLISH, 1000}, Case{MM_TWIPS, 1440}}) {
        c.dc->SetMapMode(k.mode);
        // One inch across and half an inch up: at 96 pixels to the inch that is 96 and -48, as
        // device y runs down.
        POINT p{k.perInch, k.perInch / 2};
        c.dc->LPtoDP(&p);
        EXPECT_EQ(p.x, 96) << k.mode;
        EXPECT_EQ(p.y, -48) << k.mode;
        c.dc->DPtoLP(&p);
        EXPECT_EQ(p.x, k.perInch) << k.mode;
        EXPECT_EQ(p.y, k.perInch / 2) << k.mode;
        // A size has no direction, so its height stays positive although the y axis is flipped.
        SIZE s{k.perInch, k.perInch};
        c.dc->LPtoDP(&s);
        EXPECT_EQ(s.cx, 96);
        EXPECT_EQ(s.cy, 96);
    }
}

TEST(CdcMapping, AnisotropicAndIsotropicUseWindowAndViewport)
{
    Canvas c(8, 8);
    c.dc->SetMapMode(MM_ANISOTROPIC);
    c.dc->SetWindowOrg(100, 100);
    c.dc->SetWindowExt(1000, 500);
    c.dc->SetViewportOrg(10, 20);
    c.dc->SetViewportExt(100, -100);
    // x: (600 - 100) * 100 / 1000 + 10 = 60; y: (300 - 100) * -100 / 500 + 20 = -20.
    POINT p{600, 300};
    c.dc->LPtoDP(&p);
    EXPECT_EQ(p, (POINT{60, -20}));
    c.dc->DPtoLP(&p);
    EXPECT_EQ(p, (POINT{600, 300}));

    // Isotropic keeps equal units: the viewport shrinks along the longer side.
    c.dc->SetMapMode(MM_ISOTROPIC);
    c.dc->SetWindowExt(100, 100);
    // The scales would be 4 and 2; the smaller wins, giving 200 by 200.
    c.dc->SetViewportExt(400, 200);
    EXPECT_EQ(c.dc->GetViewportExt(), CSize(200, 200));

    // Extents are fixed outside the two free modes.
    c.dc->SetMapMode(MM_TEXT);
    c.dc->SetWindowExt(5, 5);
    EXPECT_EQ(c.dc->GetWindowExt(), CSize(1, 1));
}

TEST(CdcMapping, LogicalRoundingIsToTheNearestDevicePixel)
{
    Canvas c(8, 8);
    c.dc->SetMapMode(MM_ANISOTROPIC);
    c.dc->SetWindowExt(4, 4);
    c.dc->SetViewportExt(1, 1);
    // Halves go towards positive infinity: 1.5 gives 2, but -1.5 gives -1.
    POINT p[3] = {{5, 6}, {-5, -6}, {1, 2}};
    c.dc->LPtoDP(p, 3);
    EXPECT_EQ(p[0], (POINT{1, 2}));   // 1.25, 1.5
    EXPECT_EQ(p[1], (POINT{-1, -1})); // -1.25, -1.5
    EXPECT_EQ(p[2], (POINT{0, 1}));   // 0.25, 0.5
}

TEST(CdcMapping, FiguresDrawAtTheirMappedDevicePixels)
{
    Canvas c(12, 12);
    c.dc->SetMapMode(MM_ANISOTROPIC);
    c.dc->SetWindowExt(10, 10);
    c.dc->SetViewportExt(1, -1);
    c.dc->SetViewportOrg(0, 11);
    CBrush black(RGB(0, 0, 0));
    // Logical (10,10)-(60,60) with y up lands on device (1,5)-(6,10).
    const RECT r{10, 60, 60, 10};
    c.dc->FillRect(&r, &black);
    // Right and bottom edges are left out, so columns 1 to 5 and rows 5 to 9 are filled.
    EXPECT_EQ(c.CountNonWhite(), 25);
    EXPECT_TRUE(c.Black(1, 5));
    EXPECT_TRUE(c.Black(5, 9));
    EXPECT_FALSE(c.Black(6, 9));
}

TEST(CdcMapping, WorldTransformNeedsTheAdvancedMode)
{
    Canvas c(8, 8);
    XFORM shift{1, 0, 0, 1, 3, 4};
    EXPECT_FALSE(c.dc->SetWorldTransform(&shift));
    c.dc->SetGraphicsMode(GM_ADVANCED);
    EXPECT_TRUE(c.dc->SetWorldTransform(&shift));
    POINT p{1, 1};
    c.dc->LPtoDP(&p);
    EXPECT_EQ(p, (POINT{4, 5}));
    XFORM twice{2, 0, 0, 2, 0, 0};
    // Right multiplication applies the scaling after the shift: (1 + 3) * 2 = 8 and (1 + 4) * 2 =
    // 10.
    c.dc->ModifyWorldTransform(&twice, MWT_RIGHTMULTIPLY);
    p = POINT{1, 1};
    c.dc->LPtoDP(&p);
    EXPECT_EQ(p, (POINT{8, 10}));
    // Back to the compatible mode only with the identity.
    EXPECT_EQ(c.dc->SetGraphicsMode(GM_COMPATIBLE), 0);
    c.dc->ModifyWorldTransform(nullptr, MWT_IDENTITY);
    EXPECT_EQ(c.dc->SetGraphicsMode(GM_COMPATIBLE), GM_ADVANCED);
}

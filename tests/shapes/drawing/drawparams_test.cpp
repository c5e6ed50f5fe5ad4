#include <climits>

#include <gtest/gtest.h>

#include <QImage>

#include "platform/gdi/cdc.h"
#include "platform/gdi/crgn.h"
#include "platform/gdi/qtbackend.h"
#include "platform/gdiplus/graphics.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/drawparams.h"

TEST(DrawParams, NewContextDefaults)
{
    CDrawParams ctx;
    EXPECT_EQ(ctx.m_abortMode, 1);
    EXPECT_EQ(ctx.m_layerFilter, -1);
    EXPECT_EQ(ctx.m_map.deviceMin, INT_MIN);
    EXPECT_EQ(ctx.m_map.deviceMax, INT_MAX);
    EXPECT_EQ(ctx.m_colour1, 0xFFFFFFu);
    EXPECT_EQ(ctx.m_colour2, 0xFFFFFFu);
    EXPECT_EQ(ctx.m_map.worldToDeviceX, 1.0);
    EXPECT_EQ(ctx.m_map.deviceToWorldY, 1.0);
    EXPECT_EQ(ctx.m_limits[kLimitMinSize], 2);
    EXPECT_EQ(ctx.m_limits[kLimitMaxSize], 8191);
}

TEST(DrawParams, AbortNeedsModeAndFlag)
{
    CDrawParams ctx;
    ctx.m_abortMode = 0;
    ctx.m_abortFlag = 1;
    EXPECT_FALSE(ctx.IsAborted());
    EXPECT_EQ(ctx.m_abortFlag, 0);
    ctx.m_abortMode = 1;
    ctx.m_abortFlag = 1;
    EXPECT_TRUE(ctx.IsAborted());
}

TEST(DrawParams, ColourModeFollowsForcedModeThenSettings)
{
    CDrawSettings settings;
    settings.singleColour = 1;
    settings.singleColourValue = 0x123456;
    CDrawParams ctx(&settings);
    ctx.m_forcedColourMode = 2;
    ctx.GetLayerMode();
    EXPECT_EQ(ctx.m_colourMode, 2);
    ctx.m_forcedColourMode = 0;
    ctx.GetLayerMode();
    EXPECT_EQ(ctx.m_colourMode, 1);
    EXPECT_EQ(ctx.m_colourInForce, 0x123456u);
    settings.singleColour = 0;
    ctx.GetLayerMode();
    EXPECT_EQ(ctx.m_colourMode, 0);
}

TEST(DrawParams, SetupForThouMetafileOfAHundredMillimetres)
{
    CDrawParams ctx;
    CDrawing drawing;
    int w = 0, h = 0;
    CPoint origin;
    RECT device{};
    SIZE size{};
    const BOOL reduced = ctx.SetupForFile(CDRect(0, 50, 100, 0), 1.0, &drawing, FALSE, kSetupWmfThou, &w, &h, &origin,
                                          &device, &size, 0, FALSE);
    EXPECT_FALSE(reduced);
    EXPECT_DOUBLE_EQ(ctx.m_map.worldToDeviceX, 39.37007874015748);
    EXPECT_DOUBLE_EQ(ctx.m_map.worldToDeviceY, -39.37007874015748);
    EXPECT_EQ(w, 3949);
    EXPECT_EQ(ctx.m_outputMode, kOutputMetafile16);
    EXPECT_EQ(ctx.m_textureSkip, 1);
    EXPECT_EQ(ctx.m_pathFill, 0);
    EXPECT_EQ(ctx.m_pLineTypes, &drawing.m_lineTypes);
    EXPECT_EQ(ctx.m_tolerances.m_layers, &drawing.m_layers);
    // The limits reach ten per cent beyond the rectangle.
    EXPECT_NEAR(ctx.m_limitsRect.left, -5.0, 1e-9);
    EXPECT_NEAR(ctx.m_limitsRect.right, 105.0, 1e-9);
}

TEST(DrawParams, HugeDrawingShrinksFactorsUntilTheyFit)
{
    CDrawParams ctx;
    int w = 0, h = 0;
    // 100 m at 100 units per mm is 10 million units: three divisions by ten bring it under 32767.
    EXPECT_TRUE(ctx.SetupForFile(CDRect(0, 0, 100000, -10), 1.0, nullptr, TRUE, kSetupWmfHundredths, &w, &h, nullptr,
                                 nullptr, nullptr, 0, TRUE));
    EXPECT_DOUBLE_EQ(ctx.m_map.worldToDeviceX, 0.1);
    EXPECT_LE(w, 32767);
    // 32-bit kinds never need it.
    CDrawParams wide;
    EXPECT_FALSE(wide.SetupForFile(CDRect(0, 0, 100000, -10), 1.0, nullptr, TRUE, kSetupEmfHundredths, &w, &h,
                                   nullptr, nullptr, nullptr, 0, TRUE));
}

TEST(DrawParams, CopiesOwnTheirRegionsAndShareTheGraphics)
{
    CDrawParams ctx;
    for (int i = 0; i < 2; ++i) {
        auto r = std::make_unique<CRgn>();
        r->CreateRectRgn(i, i, 10 + i, 10 + i);
        ctx.AddClipRegion(std::move(r));
    }
    auto* graphics = reinterpret_cast<Gdiplus::Graphics*>(&ctx);  // only compared, never used
    ctx.m_pGraphics = graphics;
    // What a walk lends its context stays with that context: a copy may outlive the walk.
    ctx.m_keptSelection = reinterpret_cast<CKeptSelection*>(&ctx);
    ctx.m_layerVisibility = reinterpret_cast<const CLayerVisibility*>(&ctx);
    {
        CDrawParams copy(ctx);
        ASSERT_EQ(copy.ClipRegionCount(), 2);
        EXPECT_NE(copy.ClipRegion(0), ctx.ClipRegion(0));
        EXPECT_TRUE(copy.ClipRegion(1)->EqualRgn(ctx.ClipRegion(1)));
        EXPECT_EQ(copy.m_pGraphics, graphics);
        EXPECT_EQ(copy.m_keptSelection, nullptr);
        EXPECT_EQ(copy.m_layerVisibility, nullptr);
        copy.m_pGraphics = nullptr;
    }
    ctx.m_keptSelection = nullptr;
    ctx.m_layerVisibility = nullptr;
    EXPECT_EQ(ctx.ClipRegionCount(), 2);
    RECT box;
    ctx.ClipRegion(1)->GetRgnBox(&box);
    EXPECT_EQ(box.right, 11);
    ctx.m_pGraphics = nullptr;
}

// The graphics of a paint are shared by the context and its copies: a copy that switches GDI+
// off must leave them to the others, and the last context to go deletes them, also when a draw
// ends early without switching GDI+ off (the sanitized suite sees the leak or the stale use).
TEST(DrawParams, GraphicsLiveUntilTheLastContextLetsGo)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    auto dc = CreateImageDC(&image);
    CDrawParams ctx;
    ctx.m_pDC = dc.get();
    ctx.SetGdiPlus(TRUE, FALSE);
    ASSERT_NE(ctx.m_pGraphics, nullptr);
    {
        CDrawParams copy(ctx);
        EXPECT_EQ(copy.m_pGraphics, ctx.m_pGraphics);
        copy.SetGdiPlus(FALSE, FALSE);
        EXPECT_EQ(copy.m_pGraphics, nullptr);
    }
    Gdiplus::SolidBrush red(Gdiplus::Color(0xFF, 0xFF, 0, 0));
    EXPECT_EQ(ctx.m_pGraphics->FillRectangle(&red, Gdiplus::Rect(0, 0, 4, 4)), Gdiplus::Ok);

    // A sub-pass that made the graphics hands them back; they outlive the copy.
    CDrawParams outer;
    outer.m_pDC = dc.get();
    {
        CDrawParams sub(outer);
        sub.SetGdiPlus(TRUE, FALSE);
        outer.CopyState(sub);
    }
    ASSERT_NE(outer.m_pGraphics, nullptr);
    EXPECT_EQ(outer.m_pGraphics->FillRectangle(&red, Gdiplus::Rect(4, 4, 4, 4)), Gdiplus::Ok);
    // Both contexts now go out of scope still holding graphics, as after an aborted draw.
}

/*
 * Checks how a shape's outline is turned into a region, either through a device context or through
 * a GDI+ path. GetRegion changes the drawing context, lets the shape draw its outline and then
 * restores the context. A probe shape therefore copies the context's state during the drawing,
 * since nothing of it can be seen afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/cdc.h"
#include "platform/gdi/loggingdc.h"
#include "platform/gdiplus/graphicspath.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/kvregion.h"
#include "testshapes.h"

namespace {
// Records the context's path state at the moment its outline is drawn.
class COutlineProbe : public TestLine {
public:
    COutlineProbe() : TestLine(CDPoint(0, 0), CDPoint(4, 4)) {}
    void DrawOutline(CDrawParams* ctx, CLineType*) override
    {
        m_path = ctx->m_path;
        m_drawMode = ctx->m_drawMode;
        m_gdipPath = ctx->m_pGdipPath;
        // The GDI+ case has no device context, so there is nothing to draw on.
        if (ctx->m_pDC) {
            ctx->m_pDC->MoveTo(0, 0);
            ctx->m_pDC->LineTo(4, 4);
        }
    }
    // No value used by the tests is -1, so a leftover -1 means that the outline was never drawn.
    int m_path = -1;
    int m_drawMode = -1;
    Gdiplus::GraphicsPath* m_gdipPath = nullptr;
};
}  // namespace

TEST(ShapeRegion, OutlineDrawnAsAPathBecomesTheRegion)
{
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    CDrawParams ctx;
    ctx.m_pDC = dc.get();
    ctx.m_gdiPlus = 0;
    ctx.m_path = 0;
    // Set to something other than the mode GetRegion draws with, so that both the switch and the
    // return to the old mode show.
    ctx.m_drawMode = kDrawNormalAlt;
    COutlineProbe probe;
    CKVRgn region;
    ASSERT_TRUE(probe.GetRegion(&region, &ctx));
    EXPECT_NE(region.GetRegion(), nullptr);
    EXPECT_EQ(probe.m_path, 1);
    EXPECT_EQ(probe.m_drawMode, kDrawNormal);
    // The context is given back as it was.
    EXPECT_EQ(ctx.m_path, 0);
    EXPECT_EQ(ctx.m_drawMode, kDrawNormalAlt);
    ASSERT_GE(log.size(), 5u);
    // Searching backwards from position 0 matches only at the start of the entry, so any arguments
    // logged after the name do not matter.
    EXPECT_EQ(log.front().rfind("BeginPath", 0), 0u);
    EXPECT_EQ(log.back().rfind("PathToRegion", 0), 0u);
}

TEST(ShapeRegion, WithGdiPlusTheOutlineGoesIntoTheRegionsPath)
{
    CDrawParams ctx;
    ctx.m_gdiPlus = 1;
    COutlineProbe probe;
    CKVRgn region;
    ASSERT_TRUE(probe.GetRegion(&region, &ctx));
    EXPECT_NE(probe.m_gdipPath, nullptr);
    // The outline goes straight into the path that the region holds, with no copy in between.
    EXPECT_EQ(probe.m_gdipPath, region.GetPath());
    EXPECT_EQ(ctx.m_pGdipPath, nullptr);
    EXPECT_EQ(region.GetRegion(), nullptr);
}

TEST(ShapeRegion, AFreshRegionHoldsAnEmptyAlternatePathAndNoDeviceRegion)
{
    CKVRgn region;
    ASSERT_NE(region.GetPath(), nullptr);
    EXPECT_EQ(region.GetPath()->GetFillMode(), Gdiplus::FillModeAlternate);
    EXPECT_EQ(region.Path(), region.GetPath());
    EXPECT_EQ(region.GetRegion(), nullptr);
}

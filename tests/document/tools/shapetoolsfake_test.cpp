// The shape tools driven through a fake tool context, without a document: the figures they
// build from typed values, the points the views choose between, and the third corner of a
// figure laid out from its first side.
#include <cmath>

#include <gtest/gtest.h>

#include "document/tools/shapetoolids.h"
#include "document/tools/shapetools.h"
#include "faketoolcontext.h"
#include "foundation/drect.h"
#include "shapes/curves/polycurve.h"

namespace {

class ShapeToolsFakeTest : public ::testing::Test {
protected:
    CPolyCurve* OnlyFigure()
    {
        if (ctx.drawing.m_shapes.CountShapes() != 1)
            return nullptr;
        return dynamic_cast<CPolyCurve*>(ctx.drawing.m_shapes.GetFirstShape());
    }

    FakeToolContext ctx;
    CShapeTools tools;
};

TEST_F(ShapeToolsFakeTest, APolygonOfTypedSizeAndStartIsBuiltAroundTheClickedCentre)
{
    CRegPolyDlgState& state = tools.RegPolyDlgState();
    state.m_start.isFree = 0;
    state.m_side.isFree = 0;
    ctx.variables.m_polySides = 4;
    ctx.variables.m_polySide = 2.0;
    ctx.variables.m_polyStart = 45.0;
    ctx.cursor = CDPoint(50, 50);
    tools.OnDrawPolygon(ctx);
    EXPECT_EQ(ctx.rubber, kRubberPolygonBySide); // the polygon hangs on the cursor
    EXPECT_TRUE(ctx.ghostValid);

    ctx.Press(CDPoint(3, 4));
    tools.OnDrawPolygon(ctx);
    CPolyCurve* square = OnlyFigure();
    ASSERT_NE(square, nullptr);
    CDRect extent;
    ASSERT_TRUE(square->GetExtent(&extent));
    EXPECT_NEAR((extent.left + extent.right) / 2, 3.0, 1e-9);
    EXPECT_NEAR((extent.top + extent.bottom) / 2, 4.0, 1e-9);
    EXPECT_NEAR(std::fabs(extent.right - extent.left), 2.0, 1e-9);
    EXPECT_EQ(ctx.undoSteps, 1);
    EXPECT_EQ(ctx.step, 1); // the next polygon hangs on the cursor again
}

TEST_F(ShapeToolsFakeTest, APolygonOnASideOffersBothSidesByTheirCentres)
{
    ctx.variables.m_polySides = 4;
    tools.OnDrawPolygonOnSide(ctx);
    ctx.Press(CDPoint(0, 0));
    tools.OnDrawPolygonOnSide(ctx);
    EXPECT_EQ(ctx.prompts.back(), kPromptSideSecondEnd);

    tools.OnDrawPolygonOnSide(ctx); // the same point again cannot make a side
    EXPECT_EQ(ctx.beeps, 1);
    EXPECT_EQ(ctx.step, 2);

    ctx.Press(CDPoint(10, 0));
    tools.OnDrawPolygonOnSide(ctx);
    EXPECT_EQ(ctx.GhostCount(), 2);
    EXPECT_EQ(ctx.rubber, kRubberNearestOfTwo);
    // The views choose the ghost whose centre is nearer the cursor.
    const CDPoint a = ctx.toolPoints[2];
    const CDPoint b = ctx.toolPoints[3];
    EXPECT_NEAR(a.x, 5.0, 1e-9);
    EXPECT_NEAR(b.x, 5.0, 1e-9);
    EXPECT_NEAR(std::fabs(a.y), 5.0, 1e-9);
    EXPECT_NEAR(a.y, -b.y, 1e-9);
}

TEST_F(ShapeToolsFakeTest, TheThirdPointClosesTheFirstSideIntoATriangle)
{
    // The line engine has laid the first side down as the working poly-curve.
    tools.OnDrawTriangle(ctx);
    EXPECT_EQ(ctx.chainRuns, std::vector<int>{kChainFirstSide});
    auto* side = new CPolyCurve(ctx.variables.m_pen, ctx.variables.m_brush, ctx.CurrentLayer());
    side->SetLine(CDPoint(0, 0), CDPoint(10, 0));
    ctx.previews[0] = side;
    ctx.step = 3;
    ctx.Press(CDPoint(0, 0), kEventStartStep);
    tools.OnDrawTriangle(ctx);
    EXPECT_EQ(ctx.prompts.back(), kPromptTriangleThird);
    EXPECT_EQ(ctx.rubberFrom.x, 10.0);

    ctx.Press(CDPoint(5, 5));
    tools.OnDrawTriangle(ctx);
    CPolyCurve* triangle = OnlyFigure();
    ASSERT_EQ(triangle, side);
    CDRect extent;
    ASSERT_TRUE(triangle->GetExtent(&extent));
    EXPECT_NEAR(std::fabs(extent.top - extent.bottom), 5.0, 1e-9);
    EXPECT_EQ(ctx.previews[0], nullptr);
    EXPECT_EQ(ctx.chainRuns.size(), 2u); // the next triangle's first side
}

} // namespace

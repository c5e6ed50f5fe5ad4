// The curve tools and the path engine driven through a fake tool context, without a document:
// each event as the document hands it over, with the rubber band followed to the point first as
// the views do.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "document/tools/clipids.h"
#include "document/tools/curvetoolids.h"
#include "document/tools/curvetools.h"
#include "faketoolcontext.h"
#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "kinds/registerkinds.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"

namespace {

class CurveFamilyTest : public ::testing::Test {
protected:
    CurveFamilyTest() { RegisterShapeKinds(); }

    // The cursor moves to the point, then the event happens there and reaches the tool.
    void At(double x, double y, int event = kEventLeftDown)
    {
        CDPoint p(x, y);
        bool valid = ctx.ghostValid;
        if (tools.FollowRubberBand(ctx, ctx.rubber, p, valid))
            ctx.ghostValid = valid;
        ctx.Press(p, event);
        entry();
    }
    CShape* OnlyShape()
    {
        EXPECT_EQ(ctx.drawing.m_shapes.CountShapes(), 1);
        return ctx.drawing.m_shapes.GetFirstShape();
    }

    FakeToolContext ctx;
    CCurveTools tools;
    std::function<void()> entry;
};

TEST_F(CurveFamilyTest, OpenBezierThroughThreePointsEndsFreelyAndTheToolWaitsForTheNext)
{
    entry = [this] { tools.OnDrawBezierOpen(ctx); };
    entry();
    EXPECT_EQ(ctx.prompts.back(), curvetools::kPromptStartPoint);
    At(0, 0);
    At(0, 0);   // the second point on the first: refused
    EXPECT_EQ(ctx.beeps, 1);
    At(100, 0);
    EXPECT_EQ(ctx.rubber, curvetools::kRubberSmooth);
    At(200, 100);
    EXPECT_TRUE(ctx.toolPoints[1].Equals(CDPoint(200, 100)));   // the rubber band goes on from there
    At(300, 0, kEventDoubleClick);
    auto* curve = dynamic_cast<CPolyCurve*>(OnlyShape());
    ASSERT_NE(curve, nullptr);
    EXPECT_FALSE(curve->IsClosed());
    CDPoint end;
    ASSERT_TRUE(curve->GetEndPoint(&end));
    EXPECT_LT(end.Distance(CDPoint(200, 100)), 1e-6);   // the rubber piece to the cursor is dropped
    EXPECT_EQ(ctx.Preview(0), nullptr);
    EXPECT_EQ(ctx.step, 1);   // started again, waiting for the next curve's start
    EXPECT_EQ(ctx.toolsEnded, 0);
    ctx.Press(CDPoint(0, 0), kEventCancel);
    entry();
    EXPECT_EQ(ctx.toolsEnded, 1);
}

TEST_F(CurveFamilyTest, CompoundPathTakesTheChosenSegmentKindAndKeepsItForTheNextPath)
{
    entry = [this] { tools.OnDrawCompoundPath(ctx); };
    entry();
    EXPECT_EQ(ctx.pathState, 3);
    EXPECT_EQ(ctx.segmentKind, curvetools::kSegLine);
    At(0, 0);
    At(100, 0);
    tools.OnPathSegment(ctx, curvetools::kSegBezier);
    EXPECT_EQ(ctx.reapplies, 1);
    entry();   // the reapplied step
    EXPECT_EQ(ctx.segmentKind, curvetools::kSegBezier);
    At(200, 100);
    ctx.Press(CDPoint(200, 100), kEventDoubleClick);
    entry();
    auto* poly = dynamic_cast<CPolyCurve*>(OnlyShape());
    ASSERT_NE(poly, nullptr);
    const auto nodes = poly->CopyNodes();
    ASSERT_EQ(nodes.size(), 5u);   // a line, then a cubic leaving along it
    EXPECT_NEAR(nodes[2].y, 0.0, 1e-6);
    EXPECT_GT(nodes[2].x, 100.0);
    EXPECT_EQ(ctx.segmentKind, curvetools::kSegBezier);
    EXPECT_EQ(ctx.step, 2);
}

// Curves drawn round and back to the start close there without a corner.
TEST_F(CurveFamilyTest, CompoundPathOfCurvesClosesSmoothly)
{
    entry = [this] { tools.OnDrawCompoundPath(ctx); };
    entry();
    At(0, 0);
    tools.OnPathSegment(ctx, curvetools::kSegBezier);
    entry();
    At(100, 0);
    At(50, 80);
    At(0, 0);
    ctx.Press(CDPoint(0, 0), kEventDoubleClick);
    entry();
    auto* poly = dynamic_cast<CPolyCurve*>(OnlyShape());
    ASSERT_NE(poly, nullptr);
    const auto nodes = poly->CopyNodes();
    ASSERT_GE(nodes.size(), 7u);
    const CDPoint start = nodes.front().GetPoint(), end = nodes.back().GetPoint();
    ASSERT_LT(start.Distance(end), 1e-6);
    ASSERT_EQ(nodes[1].type, kNodeCubicControl);
    ASSERT_EQ(nodes[nodes.size() - 2].type, kNodeCubicControl);
    const CDPoint out = nodes[1].GetPoint(), in = nodes[nodes.size() - 2].GetPoint();
    const double leaving = std::atan2(out.y - start.y, out.x - start.x);
    const double arriving = std::atan2(start.y - in.y, start.x - in.x);
    EXPECT_NEAR(std::remainder(leaving - arriving, 2 * 3.141592653589793), 0.0, 1e-9);
}

TEST_F(CurveFamilyTest, LassoOutlineIsHandedBackClosedAndTheSelectionStays)
{
    CShapePen pen;
    CShapeBrush brush;
    ctx.AddSelected(new CLine(CDPoint(500, 500), CDPoint(600, 500), &pen, &brush, 1));
    entry = [this] { tools.OnDrawPath(ctx, cliptools::kPathTypeLasso, kPathClip); };
    entry();
    At(0, 0);
    At(100, 0);
    At(100, 100);
    ctx.Press(CDPoint(100, 100), kEventDoubleClick);
    entry();
    EXPECT_EQ(ctx.step, cliptools::kPathHandedBackStep);
    auto* outline = dynamic_cast<CPath*>(ctx.Preview(0));
    ASSERT_NE(outline, nullptr);
    CDPoint end;
    ASSERT_TRUE(outline->GetEndPoint(&end));
    EXPECT_LT(end.Distance(CDPoint(0, 0)), 1e-6);   // closed back to the start
    EXPECT_EQ(ctx.drawing.m_shapes.CountShapes(), 1);   // nothing joined the drawing
    EXPECT_EQ(ctx.selection.CountShapes(), 1);
}

} // namespace

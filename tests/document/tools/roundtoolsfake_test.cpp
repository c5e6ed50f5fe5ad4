// The arc and circle tools driven through a fake tool context, without a document: the shapes
// they build, the located values they keep, and what a miss or an impossible construction tells.
#include <gtest/gtest.h>

#include "dialogs/tools/toolids.h"
#include "document/core/roundrubber.h"
#include "document/tools/lineids.h"
#include "document/tools/roundids.h"
#include "document/tools/roundtools.h"
#include "faketoolcontext.h"
#include "shapes/arcs/circle.h"
#include "shapes/arcs/circleconst.h"
#include "shapes/lines/line.h"

namespace {

class RoundToolsFakeTest : public ::testing::Test {
protected:
    std::vector<CCircle*> Circles()
    {
        std::vector<CCircle*> out;
        for (POSITION pos = ctx.drawing.m_shapes.GetHeadPosition(); pos;)
            if (auto* c = dynamic_cast<CCircle*>(ctx.drawing.m_shapes.GetNextShape(pos)))
                out.push_back(c);
        return out;
    }
    void AddLine(double x0, double y0, double x1, double y1)
    {
        ctx.drawing.AddShape(new CLine(CDPoint(x0, y0), CDPoint(x1, y1), &pen, &brush, ctx.CurrentLayer()));
    }

    CShapePen pen;
    CShapeBrush brush;
    FakeToolContext ctx;
    CRoundTools tools;
};

TEST_F(RoundToolsFakeTest, ATypedCircleIsPlacedAtTheCentreClickAndTheToolStartsAgain)
{
    tools.CircleDlgState().m_radius.isFree = 0;
    tools.CircleDlgState().m_start.isFree = 0;
    ctx.variables.m_circleRadius = 4.0;
    ctx.cursor = CDPoint(7, 7);
    tools.OnDrawCircleCentreRadius(ctx);
    // The circle hangs on the cursor until the click.
    EXPECT_EQ(ctx.rubber, kRubberKindMoveGhost);
    EXPECT_EQ(ctx.toolPoints[0].x, 7.0);
    ASSERT_NE(ctx.Ghost(0), nullptr);

    ctx.Press(CDPoint(2, 3));
    tools.OnDrawCircleCentreRadius(ctx);
    const auto circles = Circles();
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_NEAR(circles[0]->Centre().x, 2.0, 1e-9);
    EXPECT_NEAR(circles[0]->Centre().y, 3.0, 1e-9);
    EXPECT_NEAR(circles[0]->Radius(), 4.0, 1e-9);
    EXPECT_EQ(ctx.undoSteps, 1);
    EXPECT_EQ(ctx.step, 1); // waiting for the next centre
    EXPECT_EQ(ctx.toolsEnded, 0);

    ctx.Press(CDPoint(0, 0), kEventCancel);
    tools.OnDrawCircleCentreRadius(ctx);
    EXPECT_EQ(ctx.toolsEnded, 1);
}

TEST_F(RoundToolsFakeTest, ATypedRadiusIsMarkedAsUsedAndTheStartIsLocatedAtIt)
{
    tools.ArcDlgState().m_radius.isFree = 0;
    tools.ArcDlgState().m_radius.applies = 1;
    tools.ArcDlgState().m_start.isFree = 1;
    tools.ArcDlgState().m_included.isFree = 1;
    ctx.variables.m_arcRadius = 6.0;
    tools.OnDrawArcAngleCentrePoint(ctx);
    ctx.Press(CDPoint(1, 1));
    tools.OnDrawArcAngleCentrePoint(ctx);
    EXPECT_EQ(ctx.prompts.back(), kPromptLocateStart);
    EXPECT_EQ(ctx.rubber, kRubberFixedLength);
    EXPECT_EQ(ctx.rubberValues[0], 6.0);
    EXPECT_EQ(ctx.rubberFrom.x, 1.0);
    EXPECT_EQ(ctx.marks, 1);
    EXPECT_EQ(tools.ArcDlgState().m_radius.applies, 0);
    EXPECT_EQ(ctx.dialogRefreshes, std::vector<int>{kSettingsArc});
    EXPECT_EQ(ctx.reapplyStep, 1); // an applied dialog builds from the centre again
}

TEST_F(RoundToolsFakeTest, PicksThatMissOrGiveNoConstructionBeepAndTell)
{
    tools.CircleDlgState().m_radius.isFree = 1;
    // Two parallel lines that no centre between them can touch within both.
    AddLine(0, 0, 10, 0);
    AddLine(20, 5, 30, 5);
    tools.DrawTangentTwoLines(ctx, false);
    EXPECT_EQ(ctx.prompts.back(), kPromptLocateFirstLine);

    ctx.Press(CDPoint(5, 50)); // nothing there
    tools.DrawTangentTwoLines(ctx, false);
    EXPECT_EQ(ctx.beeps, 1);
    EXPECT_EQ(ctx.step, 1);

    ctx.Press(CDPoint(5, 0));
    tools.DrawTangentTwoLines(ctx, false);
    EXPECT_EQ(ctx.prompts.back(), kPromptLocateSecondLine);
    ctx.Press(CDPoint(25, 5));
    tools.DrawTangentTwoLines(ctx, false);
    EXPECT_EQ(ctx.messages, std::vector<int>{IDS_NOT_POSSIBLE});
    EXPECT_EQ(ctx.beeps, 2);
    EXPECT_TRUE(ctx.picked.empty());
    EXPECT_EQ(ctx.drawing.m_shapes.CountShapes(), 2);
    EXPECT_EQ(ctx.step, 1); // back at the first line
}

} // namespace

// The corner tools driven through a fake tool context, without a document: the lines cut back
// to the corner shape in their places, a corner that cannot be made, and the dividing lines.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "document/tools/cornerids.h"
#include "document/tools/cornertools.h"
#include "faketooltest.h"
#include "shapes/arcs/arc.h"
#include "shapes/lines/line.h"
#include "shapes/lines/lineconst.h"

namespace {

class CornerToolsFakeTest : public FakeToolTest<CCornerTools> {
protected:
    // Two lines meeting at the origin at a right angle: one along +x, one along +y.
    void AddCorner()
    {
        ctx.drawing.AddShape(new CLine(CDPoint(0, 0), CDPoint(100, 0), &pen, &brush, ctx.CurrentLayer()));
        ctx.drawing.AddShape(new CLine(CDPoint(0, 0), CDPoint(0, 100), &pen, &brush, ctx.CurrentLayer()));
    }
};

TEST_F(CornerToolsFakeTest, AFilletCutsBothLinesInTheirPlacesAndAddsTheArcAsOneStep)
{
    AddCorner();
    ctx.pickDistance = 1.0;
    ctx.variables.m_filletRadius = 10.0;
    const auto run = [this] { tools.OnDrawFillet(ctx); };
    run();
    EXPECT_EQ(ctx.prompts.back(), kPromptLocateFirstContactPoint);
    Event(run, 50, 0.5);
    EXPECT_EQ(ctx.prompts.back(), kPromptLocateSecondContactPoint);
    Event(run, 0.5, 50);
    const auto arcs = ShapesOf<CArc>();
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0]->Radius(), 10.0, 1e-9);
    // The cut lines take the old ones' places and end where the arc meets them.
    const auto lines = ShapesOf<CLine>();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(ctx.replaced.GetCount(), 2);
    for (const CLine* line : lines)
        EXPECT_NEAR(line->Start().Distance(line->End()), 90.0, 1e-6);
    EXPECT_EQ(ctx.undoSteps, 1);
    EXPECT_EQ(ctx.GhostCount(), 0);
    EXPECT_EQ(ctx.step, 1);   // waiting for the next corner
}

TEST_F(CornerToolsFakeTest, ParallelLinesHaveNoChamferAndTheDrawingStaysAsItWas)
{
    ctx.drawing.AddShape(new CLine(CDPoint(0, 0), CDPoint(100, 0), &pen, &brush, ctx.CurrentLayer()));
    ctx.drawing.AddShape(new CLine(CDPoint(0, 20), CDPoint(100, 20), &pen, &brush, ctx.CurrentLayer()));
    const auto run = [this] { tools.OnDrawChamfer(ctx); };
    run();
    Event(run, 50, 0.5);
    Event(run, 50, 19.5);
    ASSERT_EQ(ctx.messages.size(), 1u);
    EXPECT_EQ(ShapesOf<CLine>().size(), 2u);
    EXPECT_EQ(ctx.replaced.GetCount(), 0);
    EXPECT_EQ(ctx.undoSteps, 0);
    EXPECT_EQ(ctx.undoStepsOpened, 0);
    EXPECT_EQ(ctx.GhostCount(), 0);
}

TEST_F(CornerToolsFakeTest, DivideAngleAddsTheDividersOfTheTypedLengthFromTheCorner)
{
    AddCorner();
    tools.LineDividerDlgState().m_lengthFree = 0;
    ctx.variables.m_dividerCount = 3;
    ctx.variables.m_dividerLength = 30.0;
    const auto run = [this] { tools.OnDrawDivideAngle(ctx); };
    run();
    Event(run, 70, 0.5);
    Event(run, 0.5, 70);
    EXPECT_EQ(ctx.rubber, kRubberDividersFixed);
    EXPECT_EQ(ctx.rubberFrom.x, 0.0);
    // The rubber band shows the dividers of the typed length, wherever the cursor is.
    std::vector<CDPoint> shown;
    CCornerTools::DividerPoints(ctx, CDPoint(80, 80), shown, 100);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_NEAR(shown[0].Distance(CDPoint(0, 0)), 0.0, 1e-9);
    EXPECT_NEAR(shown[3].Distance(shown[2]), 30.0, 1e-6);
    Event(run, 5, 5);
    const auto lines = ShapesOf<CLine>();
    ASSERT_EQ(lines.size(), 4u);
    std::vector<double> degrees;
    for (size_t i = 2; i < lines.size(); ++i) {
        EXPECT_NEAR(lines[i]->Start().Distance(CDPoint(0, 0)), 0.0, 1e-9);
        EXPECT_NEAR(lines[i]->Start().Distance(lines[i]->End()), 30.0, 1e-6);
        degrees.push_back(std::atan2(lines[i]->End().y, lines[i]->End().x) * 180.0 / kAnglePi);
    }
    std::sort(degrees.begin(), degrees.end());
    EXPECT_NEAR(degrees[0], 30.0, 1e-5);
    EXPECT_NEAR(degrees[1], 60.0, 1e-5);
    EXPECT_EQ(ctx.undoSteps, 1);
}

} // namespace

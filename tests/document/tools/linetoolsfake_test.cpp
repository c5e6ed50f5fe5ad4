// The line tools driven through a fake tool context, without a document: the chain engine's
// lines and working shape, the line of typed length and angle, and the object picks.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/tools/toolids.h"
#include "document/tools/lineids.h"
#include "document/tools/linetools.h"
#include "faketooltest.h"
#include "shapes/compound/path.h"
#include "shapes/lines/line.h"

namespace {

// Calls the line tools' handlers directly and checks what they leave in the fixture's context.
// Each test sets which of length and angle are free, wraps one handler in a `run` lambda and calls
// it once bare to start the tool. It then passes the lambda to `Event` with a point for each mouse
// action. The context and the tools object carry the state from one call to the next, so the order
// of the events matters.
class LineToolsFakeTest : public FakeToolTest<CLineTools> {
protected:
    // With both free, the second click gives the line's end. With both fixed, the end follows from
    // `m_lineLength` and `m_lineAngle`, and one click completes the line.
    void FreeLengthAndAngle(bool free)
    {
        tools.LineDlgState().m_length.isFree = free ? 1 : 0;
        tools.LineDlgState().m_angle.isFree = free ? 1 : 0;
    }
};

// The ends are compared in order, so the same line drawn backwards fails. A null pointer ends only
// this helper, before the dereferences; the calling test carries on.
void ExpectLine(const CLine* line, double x0, double y0, double x1, double y1)
{
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->Start().x, x0, 1e-9);
    EXPECT_NEAR(line->Start().y, y0, 1e-9);
    EXPECT_NEAR(line->End().x, x1, 1e-9);
    EXPECT_NEAR(line->End().y, y1, 1e-9);
}

TEST_F(LineToolsFakeTest, ConnectedLinesGoOnFromTheEndJustPlacedUntilCancelled)
{
    FreeLengthAndAngle(true);
    ctx.tool = kToolConnectedLines;
    const auto run = [this] { tools.OnDrawConnectedLines(ctx); };
    run();
    EXPECT_EQ(ctx.prompts.back(), kPromptLocateStart);
    Event(run, 0, 0);
    EXPECT_EQ(ctx.rubber, kRubberLine);
    Event(run, 10, 0);
    // The next line starts at the end of the first, at once.
    EXPECT_EQ(ctx.prompts.back(), kPromptLocateNext);
    EXPECT_NEAR(ctx.rubberFrom.x, 10.0, 1e-9);
    Event(run, 10, 10);
    // The cancel comes at the point just placed and must add nothing: three clicks give two lines,
    // not three.
    Event(run, 10, 10, kEventCancel);
    const auto lines = ShapesOf<CLine>();
    ASSERT_EQ(lines.size(), 2u);
    ExpectLine(lines[0], 0, 0, 10, 0);
    ExpectLine(lines[1], 10, 0, 10, 10);
    // Finished, the tool waits for a new start.
    EXPECT_EQ(ctx.step, kLineStepFirstPoint);
    EXPECT_EQ(ctx.prompts.back(), kPromptLocateStart);
}

TEST_F(LineToolsFakeTest, ASecondClickOnTheStartIsRefusedAndTheToolWaits)
{
    FreeLengthAndAngle(true);
    const auto run = [this] { tools.OnDrawSingleLine(ctx); };
    run();
    Event(run, 3, 3);
    // This would make a line of zero length. The step stays at the second point, so the start at
    // (3, 3) is kept.
    Event(run, 3, 3);
    EXPECT_TRUE(ShapesOf<CLine>().empty());
    EXPECT_EQ(ctx.beeps, 1);
    EXPECT_EQ(ctx.step, kLineStepSecondPoint);
}

TEST_F(LineToolsFakeTest, ALineOfTypedLengthAndAngleHangsOnTheCursorAndAClickPlacesIt)
{
    FreeLengthAndAngle(false);
    ctx.variables.m_lineLength = 5.0;
    ctx.variables.m_lineAngle = 90.0;
    // Set before the first call, because the fixed line must already be showing after it, without
    // a click.
    ctx.cursor = CDPoint(1, 1);
    const auto run = [this] { tools.OnDrawSingleLine(ctx); };
    run();
    EXPECT_EQ(ctx.rubber, kRubberFixedLine);
    EXPECT_EQ(tools.LineContext(), kLineContextFixed);
    Event(run, 2, 3);
    const auto lines = ShapesOf<CLine>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0]->Start().x, 2.0, 1e-9);
    EXPECT_NEAR(lines[0]->Start().y, 3.0, 1e-9);
    // From (2, 3), a length of 5 with x unchanged puts the end 5 straight above or below; either
    // passes.
    EXPECT_NEAR(std::hypot(lines[0]->End().x - 2.0, lines[0]->End().y - 3.0), 5.0, 1e-6);
    EXPECT_NEAR(lines[0]->End().x, 2.0, 1e-6);
}

TEST_F(LineToolsFakeTest, ALinearTrackGrowsOneWorkingPathAndEntersTheDrawingWhole)
{
    FreeLengthAndAngle(true);
    const auto run = [this] { tools.OnDrawLinearTrack(ctx); };
    run();
    Event(run, 0, 0);
    Event(run, 10, 0);
    ASSERT_NE(ctx.Preview(0), nullptr);
    EXPECT_TRUE(ShapesOf<CPath>().empty());
    Event(run, 10, 10);
    // Repeats the last point, and the path must still end at (10, 10).
    Event(run, 10, 10, kEventDoubleClick);
    const auto paths = ShapesOf<CPath>();
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(ctx.Preview(0), nullptr);
    // The segments must not also turn up as loose lines beside the path.
    EXPECT_TRUE(ShapesOf<CLine>().empty());
    CDPoint start, end;
    ASSERT_TRUE(paths[0]->GetStartPoint(&start));
    ASSERT_TRUE(paths[0]->GetEndPoint(&end));
    EXPECT_NEAR(start.x, 0.0, 1e-9);
    EXPECT_NEAR(end.x, 10.0, 1e-9);
    EXPECT_NEAR(end.y, 10.0, 1e-9);
}

TEST_F(LineToolsFakeTest, AngleToLineBeepsAtAMissAndOffersTheLinesAtTheAngleToAPickedLine)
{
    CShapePen pen;
    CShapeBrush brush;
    ctx.drawing.AddShape(new CLine(CDPoint(0, 0), CDPoint(10, 0), &pen, &brush, ctx.CurrentLayer()));
    tools.LineAngleLineDlgState().m_lengthFree = 0;
    ctx.variables.m_angleLineLength = 4.0;
    ctx.variables.m_angleLineAngle = 30.0;
    const auto run = [this] { tools.OnDrawLineAngleToLine(ctx); };
    run();
    Event(run, 5, 8);   // nothing there
    EXPECT_EQ(ctx.beeps, 1);
    // This point is on the line, whereas (5, 8) was 8 units off it.
    Event(run, 9, 0);
    EXPECT_GT(ctx.GhostCount(), 1);
    EXPECT_EQ(ctx.prompts.back(), kPromptLocateLineAsRequired);
    EXPECT_EQ(ctx.rubber, kRubberChooseByEnd);
    // Every line offered is of the typed length.
    for (int i = 0; i < ctx.GhostCount(); ++i) {
        const auto* line = dynamic_cast<const CLine*>(ctx.Ghost(i));
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(std::hypot(line->End().x - line->Start().x, line->End().y - line->Start().y), 4.0, 1e-6);
    }
}

} // namespace

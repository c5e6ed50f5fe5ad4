// The array tools driven through a fake tool context, without a document: what each event
// asks of the context, and the copies and their places.
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/tools/toolids.h"
#include "document/tools/arraytools.h"
#include "document/tools/lineids.h"
#include "faketoolcontext.h"
#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "document/core/docids.h"
#include "shapes/core/shapeids.h"
#include "shapes/lines/line.h"

namespace {

// Drives the array tools by hand through a fake context and reads back what they asked of it.
// Source lines go into the context's drawing and selection, its variables hold the array settings,
// and the tools report through its counters, lists and step number. Order matters for the circular
// tool: one call arms it and a second, after a press, places the copies. The rectangular tool does
// all its work within a single call, once its dialog applies.
class ArrayToolsTest : public ::testing::Test {
protected:
    // A 2-unit line centred on the point, selected.
    CLine* AddLineAt(double x, double y)
    {
        return ctx.AddSelected(new CLine(CDPoint(x - 1, y), CDPoint(x + 1, y), &pen, &brush, 1));
    }
    // Centres come out in list order, so the expected points also check the order in which copies
    // were added. Shapes that are not lines are skipped.
    static std::vector<CDPoint> Centres(const CShapeList& list)
    {
        std::vector<CDPoint> out;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            if (auto* line = dynamic_cast<CLine*>(list.GetNextShape(pos)))
                out.emplace_back((line->Start().x + line->End().x) / 2, (line->Start().y + line->End().y) / 2);
        return out;
    }
    static void ExpectPoints(const std::vector<CDPoint>& got, const std::vector<CDPoint>& want)
    {
        // A failed ASSERT_EQ leaves only this helper, not the calling test, but that is enough to
        // keep the loop from indexing past the end of got.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_LT(got[i].Distance(want[i]), 1e-6) << i << ": " << got[i].x << "," << got[i].y;
    }
    // Circular Array chosen, then a click at the centre.
    void RunCircularAt(const CDPoint& centre)
    {
        // The first call only arms the tool and takes it to step 1; the second finds the press and
        // uses its point as the centre.
        tools.OnCircularArray(ctx);
        ctx.Press(centre);
        tools.OnCircularArray(ctx);
    }

    CShapePen pen;
    CShapeBrush brush;
    FakeToolContext ctx;
    CArrayTools tools;
};

TEST_F(ArrayToolsTest, AnEmptySelectionEndsEitherToolAndTellsWhyUnlessTheToolIsLeft)
{
    struct Case {
        bool circular;
        int event;
        std::vector<int> messages;
    };
    for (const Case& c : {Case{false, kEventNone, {kMsgNothingToTransform}},
                          Case{true, kEventNone, {kMsgNothingToTransform}}, Case{true, kEventLeaveTool, {}}}) {
        // A new context for each case keeps its selection empty and its counters at zero, so
        // toolsEnded is 1 for every row.
        FakeToolContext fresh;
        fresh.event = c.event;
        c.circular ? tools.OnCircularArray(fresh) : tools.OnRectangularArray(fresh);
        EXPECT_EQ(fresh.messages, c.messages);
        EXPECT_EQ(fresh.step, kFinishedStep);
        EXPECT_EQ(fresh.toolsEnded, 1);
        // The selection is checked before the settings: an empty one gets no dialog, neither run
        // nor merely offered.
        EXPECT_EQ(fresh.dialogsRun + fresh.dialogsOffered, 0);
    }
}

TEST_F(ArrayToolsTest, CircularReplaceTurnsTheSelectionRoundTheCentreAndStaysArmed)
{
    AddLineAt(10, 0);
    // With repeat off the count is not needed: one copy goes at 90 degrees and radius 10, which
    // takes the centre (10, 0) to (0, 10).
    ctx.variables.m_circArrayRepeat = 0;
    ctx.variables.m_circArrayAngle = 90.0;
    tools.OnCircularArray(ctx);
    EXPECT_EQ(ctx.prompts, std::vector<int>{kPromptLocateRotationCentre});
    EXPECT_EQ(ctx.rubber, kRubberStartPoint);
    EXPECT_EQ(ctx.step, 1);
    EXPECT_EQ(ctx.dialogsOffered, 1);

    ctx.Press(CDPoint(0, 0));
    tools.OnCircularArray(ctx);
    // The copy is placed at the angle from the x axis and takes the source's place.
    ExpectPoints(Centres(ctx.selection), {{0, 10}});
    ExpectPoints(Centres(ctx.drawing.m_shapes), {{0, 10}});
    // The source leaves the drawing through the replaced list, and the exchange counts as one undo
    // step. The restart then sets the step back to 0, ready for another centre.
    EXPECT_EQ(ctx.replaced.CountShapes(), 1);
    EXPECT_EQ(ctx.undoSteps, 1);
    EXPECT_EQ(ctx.restarts, 1);
    EXPECT_EQ(ctx.step, 0);
    EXPECT_EQ(ctx.waitDepth, 0);
}

TEST_F(ArrayToolsTest, CircularRepeatAddsCopiesBesideTheKeptSelection)
{
    CLine* source = AddLineAt(10, 0);
    ctx.variables.m_circArrayRepeat = 1;
    ctx.variables.m_circArrayCount = 3;
    ctx.variables.m_circArrayAngle = 90.0;
    RunCircularAt(CDPoint(0, 0));
    // A count of 3 means three copies besides the source, at 90, 180 and 270 degrees on the circle
    // of radius 10.
    ExpectPoints(Centres(ctx.drawing.m_shapes), {{10, 0}, {0, 10}, {-10, 0}, {0, -10}});
    EXPECT_EQ(ctx.selection.CountShapes(), 1);
    EXPECT_TRUE(ctx.selection.ContainsShape(source));
    EXPECT_EQ(ctx.drawnInViews, 3);
    EXPECT_EQ(ctx.undoSteps, 1);
}

TEST_F(ArrayToolsTest, ACentreOnTheSelectionsOwnCentreOnlyBeeps)
{
    AddLineAt(10, 0);
    RunCircularAt(CDPoint(10, 0));
    // A centre on the selection's own centre gives a radius of zero, so there is no circle to
    // place copies on. The step stays at 1 and another point can be picked.
    EXPECT_EQ(ctx.beeps, 1);
    EXPECT_EQ(ctx.step, 1);
    EXPECT_EQ(ctx.undoSteps, 0);
    EXPECT_EQ(ctx.drawing.m_shapes.CountShapes(), 1);
}

TEST_F(ArrayToolsTest, RectangularArrayFillsTheGridOnceTheDialogIsApplied)
{
    AddLineAt(0, 0);
    ctx.variables.m_arrayColumns = 2;
    ctx.variables.m_arrayRows = 2;
    ctx.variables.m_arrayDX = 5.0;
    ctx.variables.m_arrayDY = -3.0;
    // A dialog that is not applied still ends the tool, but adds no copy.
    ctx.dialogApplies = false;
    tools.OnRectangularArray(ctx);
    EXPECT_EQ(ctx.drawing.m_shapes.CountShapes(), 1);
    EXPECT_EQ(ctx.toolsEnded, 1);

    ctx.dialogApplies = true;
    tools.OnRectangularArray(ctx);
    // The grid fills row by row: first column 1 of row 0 at (5, 0), then row 1 at (0, -3) and (5,
    // -3). The source itself serves as cell (0, 0).
    ExpectPoints(Centres(ctx.drawing.m_shapes), {{0, 0}, {5, 0}, {0, -3}, {5, -3}});
    EXPECT_EQ(ctx.undoStepsOpened, 1);
    EXPECT_EQ(ctx.undoSteps, 1);
    EXPECT_EQ(ctx.toolsEnded, 2);
    EXPECT_EQ(ctx.step, kFinishedStep);
}

// A large array is counted against the object limit before the first copy, and Escape between
// copies stops it with every copy made so far taken back.
TEST_F(ArrayToolsTest, ARectangularArrayIsCountedFirstAndStopsAtEscape)
{
    AddLineAt(0, 0);
    ctx.variables.m_arrayColumns = 100;
    ctx.variables.m_arrayRows = 100;
    ctx.dialogApplies = true;
    // 100 x 100 cells less the source make 9999 copies, so room for 9998 is one too few. No Escape
    // poll happens, which shows the refusal comes before the copying loop.
    ctx.room = 9998;
    tools.OnRectangularArray(ctx);
    EXPECT_EQ(ctx.messages, std::vector<int>{kStrObjectLimit});
    EXPECT_EQ(ctx.escapePolls, 0);

    ctx.messages.clear();
    // Room for exactly 9999 passes the count, and the array then runs until the Escape at poll 50.
    ctx.room = 9999;
    ctx.escapeAtPoll = 50;
    tools.OnRectangularArray(ctx);
    EXPECT_EQ(ctx.messages, std::vector<int>{IDS_USER_ABORTED});
    EXPECT_EQ(ctx.drawing.m_shapes.CountShapes(), 1);
    EXPECT_FALSE(ctx.newShapes.HasShapes());
    EXPECT_EQ(ctx.undoSteps, 0);
}

} // namespace

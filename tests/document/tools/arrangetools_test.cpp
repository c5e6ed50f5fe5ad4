// The arrange tools driven through a fake tool context, without a document: the order edits,
// the tests the bars ask for, the delete tool and Explode's settings dialog.
#include <string>

#include <gtest/gtest.h>

#include "document/core/arrangeids.h"
#include "document/core/cmdstateids.h"
#include "document/tools/arrangetools.h"
#include "document/tools/lineids.h"
#include "document/tools/roundids.h"
#include "faketoolcontext.h"
#include "shapes/compound/path.h"
#include "shapes/lines/line.h"

namespace {

class ArrangeToolsTest : public ::testing::Test {
protected:
    ~ArrangeToolsTest() override
    {
        // The copies an edit put in the drawing are the drawing's.
        ctx.newShapes.RemoveAll();
    }
    CLine* Add(double x)
    {
        auto* line = new CLine(CDPoint(x, 0), CDPoint(x, 10), nullptr, nullptr, ctx.CurrentLayer());
        ctx.drawing.AddShape(line);
        return line;
    }
    // The drawing's order by the lines' x, empty slots passed over.
    std::string Order()
    {
        std::string out;
        for (POSITION pos = ctx.drawing.m_shapes.GetHeadPosition(); pos;) {
            const CShape* s = ctx.drawing.m_shapes.GetNextShape(pos);
            if (const auto* line = dynamic_cast<const CLine*>(s))
                out += std::to_string(static_cast<int>(line->Start().x));
            else if (s)
                out += "?";
        }
        return out;
    }

    FakeToolContext ctx;
    CArrangeTools tools;
};

TEST_F(ArrangeToolsTest, BringToFrontMovesACopyOfTheSelectionAndRefusesWhatChangesNothing)
{
    CLine* a = Add(1);
    Add(2);
    Add(3);
    tools.OnBringToFront(ctx);
    EXPECT_EQ(ctx.messages, std::vector<int>{kStrNothingSelected});
    EXPECT_EQ(ctx.toolsEnded, 1);

    ctx.selection.AddShape(a);
    tools.OnBringToFront(ctx);
    EXPECT_EQ(Order(), "231");
    EXPECT_TRUE(ctx.removed.ContainsShape(a));   // its slot stays empty for undo
    EXPECT_EQ(ctx.undoSteps, 1);

    // The shape at the front cannot go further.
    ctx.newShapes.RemoveAll();
    ctx.messages.clear();
    ctx.selection.RemoveAll();
    ctx.selection.AddShape(ctx.drawing.m_shapes.GetLastShape());
    tools.OnBringToFront(ctx);
    EXPECT_EQ(ctx.messages, std::vector<int>{kStrArrangeNoDifference});
    EXPECT_EQ(ctx.undoSteps, 1);
}

TEST_F(ArrangeToolsTest, TheBarsTestsFollowTheSelectionAndTheDrawing)
{
    CLine* a = Add(1);
    CLine* b = Add(2);
    int front = -1;
    int back = -1;
    int other = -1;
    EXPECT_FALSE(tools.CommandState(ctx, cmdstate::kGroup, other));
    ctx.selection.AddShape(b);
    ASSERT_TRUE(tools.CommandState(ctx, cmdstate::kBringToFront, front));
    ASSERT_TRUE(tools.CommandState(ctx, cmdstate::kPutToBack, back));
    EXPECT_NE(front, 0);   // already at the front
    EXPECT_EQ(back, 0);

    // A new selection is a new answer, not the kept one.
    ctx.selection.RemoveAll();
    ctx.selection.AddShape(a);
    tools.CommandState(ctx, cmdstate::kBringToFront, front);
    tools.CommandState(ctx, cmdstate::kPutToBack, back);
    EXPECT_EQ(front, 0);
    EXPECT_NE(back, 0);
    // So is a new drawing order.
    ctx.drawing.AddShape(new CLine(CDPoint(3, 0), CDPoint(3, 10), nullptr, nullptr, ctx.CurrentLayer()));
    ctx.selection.RemoveAll();
    ctx.selection.AddShape(b);
    tools.CommandState(ctx, cmdstate::kBringToFront, front);
    EXPECT_EQ(front, 0);
}

TEST_F(ArrangeToolsTest, DeleteAnyTakesTheClickedShapeUntilNoneIsLeft)
{
    CLine* a = Add(1);
    ctx.tool = kCmdDeleteAny;
    tools.OnDeleteAny(ctx);
    EXPECT_EQ(ctx.prompts, std::vector<int>{kPromptLocateObject});
    ctx.Press(CDPoint(50, 50));   // nothing there
    tools.OnDeleteAny(ctx);
    EXPECT_EQ(ctx.beeps, 1);
    EXPECT_EQ(Order(), "1");

    ctx.located = a;
    ctx.Press(CDPoint(1, 5));
    tools.OnDeleteAny(ctx);
    EXPECT_EQ(Order(), "");
    EXPECT_EQ(ctx.undoSteps, 1);
    EXPECT_EQ(ctx.toolsEnded, 1);   // nothing visible is left
}

TEST_F(ArrangeToolsTest, ExplodeRunsOnlyOnContinue)
{
    auto* path = new CPath(nullptr, nullptr, ctx.CurrentLayer(), kPathDrawing);
    path->AddSegment(new CLine(CDPoint(0, 0), CDPoint(10, 0), nullptr, nullptr, ctx.CurrentLayer()));
    path->AddSegment(new CLine(CDPoint(10, 0), CDPoint(10, 10), nullptr, nullptr, ctx.CurrentLayer()));
    ctx.AddSelected(path);
    bool answer = false;
    tools.SetExplodeDialog([&](CToolContext& c) {
        c.Variables().m_explodeKind = 1;
        return answer;
    });
    tools.OnExplode(ctx);
    EXPECT_EQ(ctx.undoSteps, 0);
    EXPECT_EQ(ctx.toolsEnded, 1);
    EXPECT_EQ(ctx.drawing.m_shapes.GetLastShape(), path);

    answer = true;
    tools.OnExplode(ctx);
    EXPECT_EQ(ctx.undoSteps, 1);
    EXPECT_EQ(Order(), "010");
    EXPECT_TRUE(ctx.removed.ContainsShape(path));
}

}  // namespace

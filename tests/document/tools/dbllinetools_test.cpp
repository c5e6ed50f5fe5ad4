// The double line tool on a fake tool context: the steps it runs through the point tool, the
// ghost it keeps while the points come and hands over at the end.
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/tools/toolids.h"
#include "document/tools/dbllinetools.h"
#include "document/tools/lineids.h"
#include "faketoolcontext.h"
#include "shapes/compound/dblline.h"
#include "shapes/compound/path.h"

namespace {

TEST(DblLineToolsTest, TheGhostFollowsEachPointAndJoinsTheDrawingAtTheEnd)
{
    FakeToolContext ctx;
    CDblLineTools tools;
    const auto run = [&](int event, const CDPoint& at) {
        ctx.Press(at, event);
        tools.OnDrawDoubleLine(ctx, false);
    };
    run(kEventNone, CDPoint());
    EXPECT_EQ(ctx.prompts, std::vector<int>{kPromptLocateStart});
    EXPECT_EQ(ctx.step, 1);
    EXPECT_EQ(ctx.reapplyStep, 0);

    run(kEventLeftDown, CDPoint(0, 0));
    ASSERT_NE(dynamic_cast<CDblLine*>(ctx.Ghost(0)), nullptr);
    run(kEventLeftDown, CDPoint(0, 0));   // the same point again: a beep, no piece
    EXPECT_EQ(ctx.beeps, 1);
    run(kEventLeftDown, CDPoint(20, 0));
    EXPECT_TRUE(ctx.rubberFrom.Equals(CDPoint(20, 0)));
    EXPECT_EQ(ctx.prompts.back(), kPromptLocateNext);

    // The end takes the ghost into the drawing and shows the start prompt again.
    run(kEventCancel, CDPoint(20, 0));
    EXPECT_EQ(ctx.Ghost(0), nullptr);
    ASSERT_EQ(ctx.drawing.m_shapes.CountShapes(), 1);
    auto* line = dynamic_cast<CDblLine*>(ctx.drawing.m_shapes.GetFirstShape());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetCentrePath()->CountMembers(), 1);
    EXPECT_EQ(ctx.prompts.back(), kPromptLocateStart);
    EXPECT_EQ(ctx.step, 1);

    // A cancel before the first point ends the tool.
    run(kEventCancel, CDPoint());
    EXPECT_EQ(ctx.toolsEnded, 1);
}

} // namespace

// Normalise Text driven through a fake tool context, without a document: the selection replaced
// in one step, the texts normalised and the other shapes duplicated; nothing in node-edit mode.
#include <gtest/gtest.h>

#include "document/tools/normalisetexttools.h"
#include "faketoolcontext.h"
#include "shapes/lines/line.h"
#include "text/char.h"
#include "text/text.h"

namespace {

// A line and a shifted text, selected in that order. The shapes are given addresses of pen, brush
// and the context's layer, so those members are declared ahead of the pointers and built before
// the constructor body uses them.
class NormaliseTextFakeTest : public ::testing::Test {
protected:
    NormaliseTextFakeTest()
    {
        text = new CText;
        text->m_string = "Shift";
        text->m_style.EditStyle().m_height = 8.0;
        text->SetLayer(ctx.CurrentLayer(), nullptr);
        text->Recalc();
        text->GetCharacterAt(2)->EditStyle().m_shift = CDSize(2, 3);
        text->Recalc();
        line = new CLine(CDPoint(0, 0), CDPoint(30, 5), &pen, &brush, ctx.CurrentLayer());
        ctx.AddSelected(line);
        ctx.AddSelected(text);
    }

    CShapePen pen;
    CShapeBrush brush;
    FakeToolContext ctx;
    CNormaliseTextTools tools;
    CText* text = nullptr;
    CLine* line = nullptr;
};

// The originals must end up in the replaced list while the drawing holds the new shapes. A wait
// depth of 0 afterwards means that whatever the command raised, it also lowered.
TEST_F(NormaliseTextFakeTest, TheSelectionIsReplacedInOneStep)
{
    tools.OnRemoveCharacterShifts(ctx);
    EXPECT_EQ(ctx.undoSteps, 1);
    EXPECT_EQ(ctx.waitDepth, 0);
    EXPECT_TRUE(ctx.replaced.ContainsShape(text));
    EXPECT_TRUE(ctx.replaced.ContainsShape(line));
    ASSERT_EQ(ctx.selection.GetCount(), 2);
    // GetNextShape advances the position, so the two reads follow the selection order of the
    // fixture: first the line's duplicate, then the normalised text.
    POSITION pos = ctx.drawing.m_shapes.GetHeadPosition();
    EXPECT_NE(dynamic_cast<CLine*>(ctx.drawing.m_shapes.GetNextShape(pos)), nullptr);
    auto* result = dynamic_cast<CText*>(ctx.drawing.m_shapes.GetNextShape(pos));
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->HasCharacterShifts());
    EXPECT_STREQ(result->m_string.c_str(), "Shift");
}

// Checks opened steps as well as counted ones, so a step begun and then abandoned would also fail.
// The text keeps its shift and nothing is moved to the replaced list.
TEST_F(NormaliseTextFakeTest, NothingHappensWhileNodesAreEdited)
{
    ctx.editsNodes = true;
    tools.OnRemoveCharacterShifts(ctx);
    EXPECT_EQ(ctx.undoSteps, 0);
    EXPECT_EQ(ctx.undoStepsOpened, 0);
    EXPECT_TRUE(text->HasCharacterShifts());
    EXPECT_EQ(ctx.replaced.CountShapes(), 0);
}

}  // namespace

// The Select Objects tool driven through a fake tool context, without a document: click
// selection and its cycling through stacked shapes, box selection, a move of the selection by
// the inside of its frame (and a copy with Ctrl), and Duplicate.
#include <vector>

#include <gtest/gtest.h>

#include "document/core/selecthandles.h"
#include "document/settings/drawdisplay.h"
#include "document/tools/selecttool.h"
#include "faketoolcontext.h"
#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "shapes/lines/line.h"

namespace {

constexpr int kNothingToSelect = 1069;

class SelectToolFakeTest : public ::testing::Test {
protected:
    CLine* AddLine(double x0, double y0, double x1, double y1)
    {
        auto* line = new CLine(CDPoint(x0, y0), CDPoint(x1, y1), &pen, &brush, 1);
        ctx.drawing.AddShape(line);
        return line;
    }
    // The tool at rest, then a press and a release, with the keys held at the press.
    void Drag(const CDPoint& from, const CDPoint& to, bool shift = false, bool ctrl = false)
    {
        ctx.shift = shift;
        ctx.ctrl = ctrl;
        ctx.Press(from, kEventLeftDown);
        tool.OnSelectObjects(ctx);
        ctx.Press(to, kEventLeftUp);
        tool.OnSelectObjects(ctx);
    }
    void Click(const CDPoint& at, bool shift = false) { Drag(at, at, shift); }
    std::vector<CShape*> Selected() const
    {
        std::vector<CShape*> out;
        for (POSITION pos = ctx.selection.GetHeadPosition(); pos;)
            out.push_back(ctx.selection.GetNextShape(pos));
        return out;
    }
    static CDPoint Middle(const CShape* shape)
    {
        const auto* line = dynamic_cast<const CLine*>(shape);
        return line ? CDPoint((line->Start().x + line->End().x) / 2, (line->Start().y + line->End().y) / 2)
                    : CDPoint(-1e9, -1e9);
    }

    CShapePen pen;
    CShapeBrush brush;
    FakeToolContext ctx;
    CSelectTool tool;
};

TEST_F(SelectToolFakeTest, AnEmptyDrawingEndsTheToolWithItsMessage)
{
    tool.OnSelectObjects(ctx);
    EXPECT_EQ(ctx.messages, std::vector<int>{kNothingToSelect});
    EXPECT_EQ(ctx.toolsEnded, 1);
    EXPECT_EQ(ctx.step, 0);
}

// Clicks at one place take the stacked shapes from the topmost down and round again; a click
// elsewhere starts from the top; Shift takes a shape out again.
TEST_F(SelectToolFakeTest, ClicksCycleThroughStackedShapesAndShiftToggles)
{
    CLine* bottom = AddLine(0, 0, 10, 0);
    CLine* top = AddLine(0, 0, 10, 0);
    CLine* apart = AddLine(0, 20, 10, 20);
    tool.OnSelectObjects(ctx);
    ASSERT_EQ(ctx.step, 1);
    Click(CDPoint(5, 0));
    EXPECT_EQ(Selected(), std::vector<CShape*>{top});
    EXPECT_TRUE(ctx.frameShown);
    Click(CDPoint(5, 0));
    EXPECT_EQ(Selected(), std::vector<CShape*>{bottom});
    Click(CDPoint(5, 0));
    EXPECT_EQ(Selected(), std::vector<CShape*>{top});
    Click(CDPoint(5, 20), true);
    EXPECT_EQ(Selected(), (std::vector<CShape*>{top, apart}));
    Click(CDPoint(5, 20), true);
    EXPECT_EQ(Selected(), std::vector<CShape*>{top});
    // A click on nothing empties the selection and takes the frame down.
    Click(CDPoint(50, 50));
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(ctx.frameShown);
    EXPECT_EQ(ctx.step, 1);
}

TEST_F(SelectToolFakeTest, ABoxSelectsWhatLiesInsideIt)
{
    CLine* inside = AddLine(1, 1, 4, 1);
    AddLine(1, 1, 40, 1);   // reaches out of the box
    tool.OnSelectObjects(ctx);
    Drag(CDPoint(0, 0), CDPoint(5, 5));
    EXPECT_EQ(Selected(), std::vector<CShape*>{inside});
    EXPECT_TRUE(ctx.frameShown);
    EXPECT_EQ(ctx.rubber, kRubberNone);
}

// A drag from inside the frame moves the selection in one undo step, the frame's centre with
// it; with Ctrl it leaves the selection where it was and selects the copy. Drags end on release.
TEST_F(SelectToolFakeTest, ADragInsideTheFrameMovesOrCopiesTheSelection)
{
    struct Case {
        bool ctrl;
        int shapesAfter;
    } const cases[] = {{false, 1}, {true, 2}};
    for (const Case& c : cases) {
        FakeToolContext fresh;
        CDrawDisplay endsOnRelease;
        endsOnRelease.m_dragOperation = 1;
        fresh.display = &endsOnRelease;
        CSelectTool select;
        auto* line = new CLine(CDPoint(0, 0), CDPoint(10, 0), &pen, &brush, 1);
        fresh.drawing.AddShape(line);
        select.OnSelectObjects(fresh);
        fresh.Press(CDPoint(5, 0), kEventLeftDown);
        select.OnSelectObjects(fresh);
        fresh.Press(CDPoint(5, 0), kEventLeftUp);
        select.OnSelectObjects(fresh);
        ASSERT_TRUE(fresh.frameShown);
        fresh.handleAt = kHandleInside;
        fresh.ctrl = c.ctrl;
        fresh.Press(CDPoint(5, 0), kEventLeftDown);
        select.OnSelectObjects(fresh);
        fresh.Press(CDPoint(8, 4), kEventLeftUp);
        select.OnSelectObjects(fresh);
        EXPECT_EQ(fresh.drawing.m_shapes.CountShapes(), c.shapesAfter) << c.ctrl;
        EXPECT_EQ(fresh.undoSteps, 1) << c.ctrl;
        ASSERT_EQ(fresh.selection.CountShapes(), 1);
        EXPECT_LT(Middle(fresh.selection.GetFirstShape()).Distance(CDPoint(8, 4)), 1e-9) << c.ctrl;
        if (!c.ctrl) {
            EXPECT_LT(fresh.frameCentre.Distance(CDPoint(8, 4)), 1e-9);
        }
        EXPECT_EQ(fresh.frameHandle, kNoHandle);
        EXPECT_EQ(fresh.step, 1);
    }
}

TEST_F(SelectToolFakeTest, DuplicateAddsACopyAtTheOffsetAndSelectsIt)
{
    CLine* line = ctx.AddSelected(new CLine(CDPoint(0, 0), CDPoint(10, 0), &pen, &brush, 1));
    ctx.variables.m_dupOffsetX = 3;
    ctx.variables.m_dupOffsetY = -2;
    tool.OnDuplicate(ctx);
    EXPECT_EQ(ctx.drawing.m_shapes.CountShapes(), 2);
    ASSERT_EQ(ctx.selection.CountShapes(), 1);
    EXPECT_NE(ctx.selection.GetFirstShape(), line);
    EXPECT_LT(Middle(ctx.selection.GetFirstShape()).Distance(CDPoint(8, -2)), 1e-9);
    // Duplicate of nothing does nothing.
    ctx.selection.RemoveAll();
    tool.OnDuplicate(ctx);
    EXPECT_EQ(ctx.drawing.m_shapes.CountShapes(), 2);
}

} // namespace

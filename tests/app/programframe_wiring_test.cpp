// What the frame's parts tell one another in the running program: the tool boxes offer what the
// drawing's state lets run, the click keys work over a tool box, and the first view is measured.
#include <gtest/gtest.h>

#include "tests/app/programframe_fixture.h"

#include "document/core/cmdstateids.h"
#include "shell/kvtools.h"
#include "shell/tooltables.h"

namespace {

// Node editing changes the Edit Mode box: Properties and Start Edit make way for the node
// commands, and come back when the editing ends.
TEST_F(ProgramFrameTest, TheEditModeBoxOffersWhatNodeEditingLetsRun)
{
    constexpr int kStartEdit = 33245, kEndEdit = 33255, kSmooth = 33246;
    CKVTools& box = Frame().Box(kToolBoxEditMode);
    ASSERT_TRUE(box.IsWindow());
    EXPECT_TRUE(box.HoldsCommand(kCmdProperties));
    EXPECT_FALSE(box.HoldsCommand(kSmooth));
    doc->m_drawing.AddShape(new CLine(CDPoint(10, 10), CDPoint(60, 40), &doc->m_drawVar.m_pen, &doc->m_drawVar.m_brush,
                                      doc->CurrentLayer()));
    Send(cmdstate::kSelectAll);
    Send(kStartEdit);
    ProcessEvents();
    ASSERT_TRUE(doc->EditState().nodeEdit);
    EXPECT_TRUE(box.HoldsCommand(kSmooth));
    EXPECT_FALSE(box.HoldsCommand(kCmdProperties));
    EXPECT_FALSE(box.HoldsCommand(kStartEdit));
    Send(kEndEdit);
    ProcessEvents();
    EXPECT_FALSE(doc->EditState().nodeEdit);
    EXPECT_TRUE(box.HoldsCommand(kCmdProperties));
    EXPECT_FALSE(box.HoldsCommand(kSmooth));
}

// Enter over a button of the Draw/Edit Toolbox, pressed and released, is a click of that
// button: its tool becomes the drawing's tool. Over the drawing it stays the view's click.
TEST_F(ProgramFrameTest, EnterOverAToolBoxClicksTheButtonUnderThePointer)
{
    constexpr int kSelectObjects = 33160;   // a drawing tool, not the select tool, shows the click
    CKVTools& box = Frame().Box(kToolBoxDrawEdit);
    ASSERT_TRUE(box.IsWindowVisible());
    int index = -1;
    for (int i = 0; i < box.GetButtonCount(); ++i)
        if (box.GetButton(i).state == kButtonUp && box.GetButton(i).command != doc->ToolState().curTool &&
            box.GetButton(i).command > 0 && box.GetButton(i).command < 60000 && box.GetButton(i).command != kSelectObjects) {
            index = i;
            break;
        }
    ASSERT_GE(index, 0);
    const int command = box.GetButton(index).command;
    ASSERT_GT(box.GetRowCount(), 0);
    const SIZE cell{box.GetGridWidth() / box.Columns(), (box.GetBoxSize().cy - 10) / box.GetRowCount()};
    POINT at{1 + (index % box.Columns()) * cell.cx + cell.cx / 2, 9 + (index / box.Columns()) * cell.cy + cell.cy / 2};
    box.ClientToScreen(&at);
    SetCursorPos(at.x, at.y);
    ProcessEvents();
    ASSERT_EQ(CWnd::WindowFromPoint(at), &box);
    view->OnKeyDown(VK_RETURN, 1, 0);
    view->OnKeyUp(VK_RETURN, 1, 0);
    ProcessEvents();
    EXPECT_EQ(doc->ToolState().curTool, command);
}

// The first view of the run measures the room beside the two left-hand tool boxes.
TEST_F(ProgramFrameTest, TheFirstViewSetsTheViewAspect)
{
    EXPECT_TRUE(app->Profile.FirstViewKnown);
    const RECT r = app->Profile.FirstViewRect;
    ASSERT_GT(r.bottom - r.top, 0);
    const int w = r.right - Frame().Box(kToolBoxDrawEdit).GetGridWidth() - Frame().Box(kToolBoxDrawingAids).GetGridWidth() - r.left;
    EXPECT_DOUBLE_EQ(app->Profile.ViewAspect, static_cast<double>(w) / (r.bottom - r.top));
}

}  // namespace

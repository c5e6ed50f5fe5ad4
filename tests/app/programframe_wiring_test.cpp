// What the frame's parts tell one another in the running program: the tool boxes offer what the
// drawing's state lets run, the click keys work over a tool box, and the first view is measured.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "tests/app/programframe_fixture.h"

#include "document/core/cmdstateids.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "shell/commandids.h"
#include "foundation/promptids.h"
#include "platform/ui/menucorners.h"
#include "shell/frameprompts.h"
#include "shell/kvtools.h"
#include "shell/topinfoarea.h"
#include "shell/tooltables.h"
#include "view/viewids.h"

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

// The Edit Mode box fits the buttons it holds, however its buttons changed: grown by node editing
// and shrunk again while out of sight, it comes back at the size of Properties and Start Edit.
TEST_F(ProgramFrameTest, TheEditModeBoxFitsItsButtonsAfterChangingOutOfSight)
{
    constexpr int kStartEdit = 33245, kEndEdit = 33255;
    CKVTools& box = Frame().Box(kToolBoxEditMode);
    ASSERT_TRUE(box.IsWindow());
    doc->m_drawing.AddShape(new CLine(CDPoint(10, 10), CDPoint(60, 40), &doc->m_drawVar.m_pen, &doc->m_drawVar.m_brush,
                                      doc->CurrentLayer()));
    Send(cmdstate::kSelectAll);
    Send(kStartEdit);
    ProcessEvents();
    ASSERT_TRUE(doc->EditState().nodeEdit);
    RECT grown{};
    box.GetWindowRect(&grown);
    box.ShowWindow(SW_HIDE);
    Send(kEndEdit);
    ProcessEvents();
    ASSERT_TRUE(box.HoldsCommand(kCmdProperties));
    RECT shrunk{};
    box.GetWindowRect(&shrunk);
    EXPECT_EQ(shrunk.bottom - shrunk.top, box.GetBoxSize().cy);
    EXPECT_LT(shrunk.bottom - shrunk.top, grown.bottom - grown.top);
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

// With the drawing window maximised its icon and its three buttons stand on the menu bar; the
// pointer over each shows that part's prompt.
TEST_F(ProgramFrameTest, TheMaximisedDrawingsIconAndButtonsOnTheMenuBarPrompt)
{
    BOOL maximised = FALSE;
    CMDIChildWnd* child = Frame().MDIGetActive(&maximised);
    ASSERT_NE(child, nullptr);
    if (!maximised)
        Frame().MDIMaximize(child);
    ProcessEvents();
    RECT icon{}, buttons{};
    ASSERT_TRUE(GetMenuBarCorners(Frame(), &icon, &buttons));
    const int third = (buttons.right - buttons.left) / 3;
    const int y = (buttons.top + buttons.bottom) / 2;
    struct Case {
        POINT at;
        int prompt;
    };
    const Case cases[] = {
        {{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2}, kPromptChildSystemMenu},
        {{buttons.left + third / 2, y}, kPromptChildMinimiseBox},
        {{buttons.left + third + third / 2, y}, kPromptChildRestoreButton},
        {{buttons.right - third / 2, y}, kPromptChildCloseBox},
    };
    for (const Case& c : cases) {
        Frame().ShowHelpMessage(IDS_EMPTY_PROMPT);
        SetCursorPos(c.at.x, c.at.y);
        QWidget* under = QApplication::widgetAt(c.at.x, c.at.y);
        ASSERT_NE(under, nullptr) << c.prompt;
        const QPoint local = under->mapFromGlobal(QPoint(c.at.x, c.at.y));
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(c.at.x, c.at.y), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(under, &move);
        EXPECT_EQ(Frame().GetHelpMessage(), c.prompt);
    }
}

// An arrow over a tool box that stands over the drawing nudges the pointer where it is, ten
// nudges with Shift; it does not pull the pointer to the cursor point behind the box.
TEST_F(ProgramFrameTest, AnArrowOverAToolBoxNudgesThePointer)
{
    CKVTools& box = Frame().Box(kToolBoxDrawEdit);
    ASSERT_TRUE(box.IsWindowVisible());
    RECT r{};
    box.GetWindowRect(&r);
    POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    POINT client = at;
    view->ScreenToClient(&client);
    RECT inside{};
    view->GetClientRect(&inside);
    ASSERT_TRUE(client.x >= inside.left && client.x < inside.right && client.y >= inside.top && client.y < inside.bottom);
    for (const bool shift : {false, true}) {
        SetCursorPos(at.x, at.y);
        ProcessEvents();
        ASSERT_EQ(CWnd::WindowFromPoint(at), &box);
        if (shift) view->OnKeyDown(VK_SHIFT, 1, 0);
        view->OnKeyDown(VK_DOWN, 1, 0);
        if (shift) view->OnKeyUp(VK_SHIFT, 1, 0);
        POINT now{};
        GetCursorPos(&now);
        EXPECT_EQ(now.x, at.x) << shift;
        EXPECT_EQ(now.y - at.y, shift ? 10 * kNudgeStep : kNudgeStep) << shift;
    }
}

// A line across the drawing with Select Objects running and the pointer put on drawing points,
// for the tests of the click keys and of the right button.
class SelectByKeysTest : public ProgramFrameTest {
protected:
    void SetUp() override
    {
        ProgramFrameTest::SetUp();
        line = new CLine(CDPoint(20, 20), CDPoint(80, 20), &doc->m_drawVar.m_pen, &doc->m_drawVar.m_brush,
                         doc->CurrentLayer());
        doc->AddNewShape(line, 0);
        Send(kCmdSelectObjects);
        ProcessEvents();
        ASSERT_EQ(doc->ToolState().curTool, static_cast<int>(kCmdSelectObjects));
    }
    // The pointer over the drawing point, as the mouse would put it there.
    POINT PointAt(const CDPoint& at)
    {
        POINT device{};
        view->DrawingToDevice(at, &device);
        POINT screen = device;
        view->ClientToScreen(&screen);
        SetCursorPos(screen.x, screen.y);
        view->OnMouseMove(0, CPoint(device));
        return device;
    }
    void Key(UINT key)
    {
        view->OnKeyDown(key, 1, 0);
        view->OnKeyUp(key, 1, 0);
        ProcessEvents(20);
    }
    CLine* line = nullptr;
};

// Return and F11 are the left button: over the line they select it as a click does, off every
// shape they empty the selection.
TEST_F(SelectByKeysTest, ReturnAndF11SelectWhatAClickSelects)
{
    for (UINT key : {UINT(VK_RETURN), UINT(VK_F11)}) {
        PointAt(CDPoint(50, 20));
        Key(key);
        EXPECT_EQ(doc->Selection().GetCount(), 1) << key;
        PointAt(CDPoint(50, 60));
        Key(key);
        EXPECT_EQ(doc->Selection().GetCount(), 0) << key;
    }
}

// Return held down over the selection and let go elsewhere drags it there: the move follows the
// pointer and the next Return puts it down. The key's repeats, a release and a press each, are
// not the key let go; Undo takes the whole move back.
TEST_F(SelectByKeysTest, AHeldReturnDragsTheSelection)
{
    PointAt(CDPoint(50, 20));
    Key(VK_RETURN);
    ASSERT_EQ(doc->Selection().GetCount(), 1);
    view->OnKeyDown(VK_RETURN, 1, 0);
    for (double y : {30.0, 40.0}) {
        PointAt(CDPoint(50, y));
        view->OnKeyUp(VK_RETURN, 1, kKeyRepeatFlag);
        view->OnKeyDown(VK_RETURN, 1, kKeyRepeatFlag);
        ProcessEvents(20);
    }
    PointAt(CDPoint(50, 50));
    view->OnKeyUp(VK_RETURN, 1, 0);
    Key(VK_RETURN);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0]->Start().y, 50.0, 0.5);
    EXPECT_NEAR(lines[0]->End().y, 50.0, 0.5);
    Send(ID_EDIT_UNDO);
    lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0]->Start().y, 20.0, 1e-9);
}

UINT g_menuAnswer = 0;
int g_menusShown = 0;
int g_promptShown = 0;
bool g_deleteOffered = false;
COrlaDoc* g_menuDocument = nullptr;

UINT AnswerSelectionMenu(const CMenu& menu, int, int)
{
    ++g_menusShown;
    g_deleteOffered = (menu.GetMenuState(kCmdDeleteSelection, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
    g_promptShown = g_menuDocument ? g_menuDocument->ToolState().curPrompt : 0;
    return g_menuAnswer;
}

// A right click with Select Objects opens the selection's popup menu, over empty drawing and
// over the selection alike, with its prompt; Delete from it deletes the selection, and is offered
// only when something is selected.
TEST_F(SelectByKeysTest, ARightClickOpensTheSelectionMenu)
{
    constexpr int kPromptChoosePopup = 18507;
    g_menuDocument = doc;
    g_menusShown = 0;
    g_menuAnswer = 0;
    const PopupMenuHook before = SetPopupMenuHook(AnswerSelectionMenu);
    const POINT empty = PointAt(CDPoint(50, 70));
    view->OnRButtonDown(0, CPoint(empty));
    view->OnRButtonUp(0, CPoint(empty));
    EXPECT_EQ(g_menusShown, 1);
    EXPECT_EQ(g_promptShown, kPromptChoosePopup);
    EXPECT_EQ(doc->Selection().GetCount(), 0);
    EXPECT_FALSE(g_deleteOffered);

    // Space is the right button too; the picked line stays selected under its menu and goes.
    doc->AddNewShape(new CLine(CDPoint(20, 90), CDPoint(80, 90), &doc->m_drawVar.m_pen, &doc->m_drawVar.m_brush,
                               doc->CurrentLayer()),
                     0);
    // Away from the frame's handles, which keep their right-button drags.
    PointAt(CDPoint(35, 20));
    Key(VK_RETURN);
    ASSERT_EQ(doc->Selection().GetCount(), 1);
    g_menuAnswer = kCmdDeleteSelection;
    Key(VK_SPACE);
    SetPopupMenuHook(before);
    EXPECT_EQ(g_menusShown, 2);
    EXPECT_TRUE(g_deleteOffered);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0]->Start().y, 90.0);
    // The tool takes the next press again.
    EXPECT_EQ(doc->ToolState().step, 1);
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

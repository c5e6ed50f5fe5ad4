// A tool box as the user drives it: which tool each button shows, clicks against press and
// hold with the fly-out, the button kinds, right clicks and double clicks, and what reaches
// the frame.
#include <gtest/gtest.h>

#include "shell/kvtools.h"
#include "shell/tooltables_p.h"
#include "tests/shell/toolboxes/toolboxfixture.h"

namespace {

// Three groups: 100..102 (default 101), 200..201 (default 200), 300 alone.
std::vector<ToolWord> SmallTable()
{
    return {KV_BITMAP_HEADER,
            KV_GROUP(kCursorDraw, 6041, 101), KV_TOOL(100, 110, 4, 6041), KV_TOOL(101, 111, 4, 6042), KV_TOOL(102, kToolNoOption, 4, 6043),
            KV_GROUP(kCursorDraw, 6061, 200), KV_TOOL(200, 210, 0, 6061), KV_TOOL(201, 211, 0, 6062),
            KV_GROUP(kCursorDraw, 6081, 300), KV_TOOL(300, 310, 1, 6081),
            kToolTableEnd};
}

struct ToolBox : ::testing::Test {
    void SetUp() override
    {
        RestoreToolTables();
        ASSERT_TRUE(frame.LoadFrame(2, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    }
    void TearDown() override
    {
        for (auto& b : boxes) b->DestroyWindow();
        boxes.clear();
        frame.DestroyWindow();
    }
    // A created box of the seven, built and placed at the screen's top left area.
    CKVTools& Box(KVToolBoxIndex index, int columns = 2, int pickMode = 0)
    {
        auto box = std::make_unique<CKVTools>();
        const CKVToolBoxLayout& boxLayout = ToolBoxLayout(index);
        box->SetColumns(columns);
        box->PickMode = pickMode;
        box->ToolbarHelp = 1;
        box->ApplyLayout(boxLayout, 2);
        EXPECT_TRUE(box->Create(&frame, ToolTable(index), boxLayout.kind, boxLayout.controlId));
        box->Rebuild();
        box->Visible = 1;
        box->MoveBox(40, 60);
        box->ShowWindow(SW_SHOW);
        boxes.push_back(std::move(box));
        return *boxes.back();
    }
    CKVTools& Custom(std::vector<ToolWord>& table, int kind, int columns = 1)
    {
        auto box = std::make_unique<CKVTools>();
        box->SetColumns(columns);
        EXPECT_TRUE(box->Create(&frame, table, kind, 113));
        box->Rebuild();
        boxes.push_back(std::move(box));
        return *boxes.back();
    }
    // The centre of cell index in box client coordinates.
    static CPoint Cell(const CKVTools& box, int index)
    {
        const int c = index % box.Columns(), r = index / box.Columns();
        return CPoint(1 + c * box.GetCellWidth() + box.GetCellWidth() / 2,
                      CKVTools::kStripHeight + r * box.GetCellHeight() + box.GetCellHeight() / 2);
    }
    static CPoint FlyOutCell(CKVToolsSub& sub, int position)
    {
        return CPoint(CKVToolsSub::kBorder + (position - 1) * sub.GetCellSize() + sub.GetCellSize() / 2, sub.GetCellSize() / 2);
    }

    FakeFrame frame;
    std::vector<std::unique_ptr<CKVTools>> boxes;
};

TEST_F(ToolBox, EachGroupShowsItsDefaultOrTheFirstUsableTool)
{
    struct Case {
        const char* name;
        std::set<int> hidden, disabled;
        int mode;
        int buttons;        // buttons built
        int command, state; // of the first button
    };
    const Case cases[] = {
        {"default shown", {}, {}, 0, 3, 101, 0},
        {"all absent, Remove: no button", {100, 101, 102}, {}, 0, 2, 200, 0},
        {"all absent, Blank: a blank", {100, 101, 102}, {}, 1, 3, kToolBlank, 0},
        {"all absent, Dim: the first tool, disabled", {100, 101, 102}, {}, 2, 3, 100, 2},
        {"default disabled: first present enabled", {}, {101}, 0, 3, 100, 0},
        {"default absent, first disabled: the next enabled", {101}, {100}, 0, 3, 102, 0},
        {"every present tool disabled: the last one", {}, {100, 101, 102}, 0, 3, 102, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.hidden = c.hidden;
        frame.disabled = c.disabled;
        frame.inactiveMode = c.mode;
        auto table = SmallTable();
        CKVTools& box = Custom(table, kBoxOneTool);
        ASSERT_EQ(box.GetButtonCount(), c.buttons);
        EXPECT_EQ(box.GetButton(0).command, c.command);
        EXPECT_EQ(box.GetButton(0).state, c.state);
        EXPECT_EQ(box.GetSelectedIndex(), -1);
        if (c.command == 101) {
            EXPECT_EQ(box.GetButton(0).groupCount, 3);
            EXPECT_EQ(box.GetButton(0).option, 111);
            EXPECT_EQ(box.GetButton(0).value, 6042);
        }
        boxes.back()->DestroyWindow();
        boxes.pop_back();
    }
}

TEST_F(ToolBox, GridIsFilledWithEmptyCellsThatDoNothing)
{
    CKVTools& box = Box(kToolBoxPathSegment);
    box.SetRows(0);
    box.Rows = 0;
    box.SetColumns(3);
    ASSERT_EQ(box.GetButtonCount(), 9);
    EXPECT_EQ(box.GetButton(7).command, kToolEmpty);
    EXPECT_EQ(box.GetButton(8).command, kToolEmpty);
    EXPECT_EQ(box.GetBoxSize().cx, 3 * 27 + 2);
    EXPECT_EQ(box.GetBoxSize().cy, 3 * 27 + 10);
    box.OnLButtonDown(MK_LBUTTON, Cell(box, 8));
    box.OnLButtonUp(0, Cell(box, 8));
    EXPECT_EQ(frame.helpMessages, (std::vector<int>{kToolEmpty}));
    EXPECT_TRUE(frame.sent.empty());
    // One row holds every tool; a column count below 1 counts as 1.
    box.SetRows(1);
    EXPECT_EQ(box.GetButtonCount(), 7);
    EXPECT_EQ(box.Columns(), 7);
    box.SetColumns(0);
    EXPECT_EQ(box.Columns(), 1);
    EXPECT_EQ(box.GetButtonCount(), 7);
    // The drag strip and its close box.
    box.AlignInPlace();
    EXPECT_EQ(box.HitTest(2, 3), CKVTools::kHitDragStrip);
    EXPECT_EQ(box.HitTest(box.GetBoxSize().cx - 3, 3), CKVTools::kHitCloseBox);
    EXPECT_EQ(box.OnHelpHitTest(CPoint(2, 3)), 123 + 0x50000);
    EXPECT_EQ(box.OnHelpHitTest(Cell(box, 1)), 33341 + 0x10000);
}

TEST_F(ToolBox, ABoxWithoutButtonsIgnoresPresses)
{
    frame.hidden = {100, 101, 102, 200, 201, 300};
    auto table = SmallTable();
    CKVTools& box = Custom(table, kBoxOneTool);
    ASSERT_EQ(box.GetButtonCount(), 0);
    box.PressAt(5, 20, 230);
    box.FinishPress();
    EXPECT_TRUE(frame.helpMessages.empty());
    EXPECT_TRUE(frame.sent.empty());
    EXPECT_FALSE(box.SelectCommand(100));
}

TEST_F(ToolBox, AQuickClickSendsTheToolShownAndAHoldOpensTheFlyOut)
{
    CKVTools& box = Box(kToolBoxDrawEdit);
    ASSERT_EQ(box.GetButton(1).command, 32800);

    // Released inside the hold delay: the tool shown, as a left click. Timers fire only while
    // events are processed, so releasing before any processing is always inside the delay,
    // however busy the machine is.
    box.OnLButtonDown(MK_LBUTTON, Cell(box, 1));
    EXPECT_TRUE(box.IsTimerRunning());
    box.OnLButtonUp(0, Cell(box, 1));
    EXPECT_FALSE(box.IsTimerRunning());
    EXPECT_FALSE(box.IsFlyOutOpen());
    EXPECT_EQ(frame.sent, (std::vector<FakeFrame::Sent>{{32800, kSourceLeftClick}}));
    EXPECT_EQ(box.GetSelectedIndex(), 1);
    EXPECT_EQ(box.GetButton(1).state, kButtonDown);
    EXPECT_EQ(box.GetSelectedOptionCommand(), 33117);
    EXPECT_EQ(box.GetSelectedToolKind(), 4);

    // Held: timer 20102 opens the fly-out after 230 ms, not before.
    frame.sent.clear();
    frame.disabled = {32803};
    QElapsedTimer held;
    held.start();
    box.OnLButtonDown(MK_LBUTTON, Cell(box, 1));
    EXPECT_FALSE(box.IsFlyOutOpen());
    ProcessUntil([&] { return box.IsFlyOutOpen() == TRUE; });
    ASSERT_TRUE(box.IsFlyOutOpen());
    EXPECT_GE(held.elapsed(), 220);
    EXPECT_TRUE(frame.acceleratorsOff);
    CKVToolsSub& sub = box.GetFlyOut();
    ASSERT_EQ(sub.GetToolCount(), 14);
    EXPECT_EQ(sub.GetCurrentPosition(), 1);
    EXPECT_EQ(sub.GetCommand(0), 32800);
    EXPECT_EQ(sub.GetState(5), kButtonDisabled);
    EXPECT_TRUE(sub.IsWindowVisible());
    EXPECT_TRUE(sub.GetTipStrip().IsWindowVisible());
    // The fly-out opens beside the button, its tip strip above it.
    RECT boxRect{};
    box.GetWindowRect(&boxRect);
    EXPECT_EQ(sub.GetPlacedRect().left, boxRect.left + 2 + 27 + 27 + 1);
    EXPECT_EQ(sub.GetPlacedRect().top, boxRect.top + CKVTools::kStripHeight - 1);

    // Sliding over the third tool shows its prompt; releasing there takes it.
    sub.OnMouseMove(MK_LBUTTON, FlyOutCell(sub, 3));
    EXPECT_EQ(sub.GetHoveredCommand(), 32802);
    EXPECT_EQ(sub.GetTipStrip().GetShownCommand(), 32802);
    EXPECT_EQ(frame.hoverPrompts.back(), 32802);
    sub.OnLButtonUp(0, FlyOutCell(sub, 3));
    EXPECT_FALSE(box.IsFlyOutOpen());
    EXPECT_FALSE(sub.IsWindowVisible());
    EXPECT_FALSE(frame.acceleratorsOff);
    EXPECT_EQ(frame.sent, (std::vector<FakeFrame::Sent>{{32802, kSourceFlyOut}}));
    EXPECT_EQ(box.GetButton(1).command, 32802);
    EXPECT_EQ(box.GetSelectedOptionCommand(), 33117);

    // Released over a disabled tool: the button keeps the tool it shows.
    frame.sent.clear();
    box.OnLButtonDown(MK_LBUTTON, Cell(box, 1));
    ProcessUntil([&] { return box.IsFlyOutOpen() == TRUE; });
    sub.OnMouseMove(MK_LBUTTON, FlyOutCell(sub, 5));
    EXPECT_EQ(sub.GetHoveredCommand(), kToolBlank);
    sub.OnLButtonUp(0, FlyOutCell(sub, 5));
    EXPECT_EQ(box.GetButton(1).command, 32802);
    EXPECT_EQ(frame.sent, (std::vector<FakeFrame::Sent>{{32802, kSourceFlyOut}}));

    // A group of one tool never waits: the press sends at once.
    frame.sent.clear();
    const int doubleLine = 7;   // group 8
    ASSERT_EQ(box.GetButton(doubleLine).command, 33344);
    box.OnLButtonDown(MK_LBUTTON, Cell(box, doubleLine));
    EXPECT_FALSE(box.IsTimerRunning());
    EXPECT_EQ(frame.sent, (std::vector<FakeFrame::Sent>{{33344, kSourceLeftClick}}));
    box.OnLButtonUp(0, Cell(box, doubleLine));
    EXPECT_EQ(frame.sent.size(), 1u);
    // Choosing another tool in a one-tool box releases the previous button and clears the
    // top area's prompt.
    EXPECT_EQ(box.GetButton(1).state, kButtonUp);
    EXPECT_EQ(box.GetButton(doubleLine).state, kButtonDown);
    EXPECT_EQ(frame.topPrompts.back(), 20032);
}

TEST_F(ToolBox, PickModeOpensAtOnceAndPicksWithASecondClick)
{
    CKVTools& box = Box(kToolBoxDrawEdit, 2, 1);
    box.OnLButtonDown(MK_LBUTTON, Cell(box, 2));
    ProcessUntil([&] { return box.IsFlyOutOpen() == TRUE; }, 200);
    ASSERT_TRUE(box.IsFlyOutOpen());
    CKVToolsSub& sub = box.GetFlyOut();
    sub.OnLButtonUp(0, FlyOutCell(sub, 1));   // the release of the opening click picks nothing
    EXPECT_TRUE(box.IsFlyOutOpen());
    EXPECT_TRUE(frame.sent.empty());
    sub.OnMouseMove(0, FlyOutCell(sub, 6));
    sub.OnLButtonDown(MK_LBUTTON, FlyOutCell(sub, 6));
    EXPECT_FALSE(box.IsFlyOutOpen());
    EXPECT_EQ(frame.sent, (std::vector<FakeFrame::Sent>{{32821, kSourceLeftClick}}));
    EXPECT_EQ(box.GetButton(2).command, 32821);
    // No double clicks in pick mode.
    box.OnLButtonDblClk(MK_LBUTTON, Cell(box, 2));
    EXPECT_EQ(frame.sent.size(), 1u);
}

TEST_F(ToolBox, ButtonKindsToggleSelectOrPopUp)
{
    // Kind 0: every press toggles that button only.
    CKVTools& aids = Box(kToolBoxDrawingAids);
    aids.OnLButtonDown(MK_LBUTTON, Cell(aids, 0));
    aids.OnLButtonDown(MK_LBUTTON, Cell(aids, 2));
    EXPECT_EQ(aids.GetButton(0).state, kButtonDown);
    EXPECT_EQ(aids.GetButton(2).state, kButtonDown);
    aids.OnLButtonDown(MK_LBUTTON, Cell(aids, 0));
    EXPECT_EQ(aids.GetButton(0).state, kButtonUp);
    EXPECT_EQ(frame.sent, (std::vector<FakeFrame::Sent>{{33009, 12}, {33010, 12}, {33009, 12}}));
    // The frame's states replace the local ones at the next update.
    frame.down = {33009};
    frame.disabled = {33019};
    aids.UpdateButtonStates(FALSE);
    EXPECT_EQ(aids.GetButton(0).state, kButtonDown);
    EXPECT_EQ(aids.GetButton(1).state, kButtonDisabled);
    EXPECT_EQ(aids.GetButton(2).state, kButtonUp);
    // A disabled button does nothing but show its prompt.
    frame.sent.clear();
    aids.OnLButtonDown(MK_LBUTTON, Cell(aids, 1));
    EXPECT_TRUE(frame.sent.empty());
    EXPECT_EQ(frame.helpMessages.back(), 33019);

    // Kind 2: the pressed button pops up again once its command is sent.
    CKVTools& edit = Box(kToolBoxEditMode, 1);
    frame.sent.clear();
    edit.OnLButtonDown(MK_LBUTTON, Cell(edit, 2));
    edit.OnLButtonUp(0, Cell(edit, 2));
    EXPECT_EQ(frame.sent, (std::vector<FakeFrame::Sent>{{33780, 12}}));
    EXPECT_EQ(edit.GetSelectedIndex(), -1);
    EXPECT_EQ(edit.GetButton(2).state, kButtonUp);

    // Kind 3: toggles.
    CKVTools& layers = Box(kToolBoxPcbLayers, 1);
    layers.OnLButtonDown(MK_LBUTTON, Cell(layers, 0));
    layers.OnLButtonDown(MK_LBUTTON, Cell(layers, 1));
    EXPECT_EQ(layers.GetButton(0).state, kButtonDown);
    EXPECT_EQ(layers.GetButton(1).state, kButtonDown);
}

TEST_F(ToolBox, RightClickTakesTheToolThenAsksForItsOptions)
{
    CKVTools& box = Box(kToolBoxDrawEdit);
    box.OnRButtonDown(MK_RBUTTON, Cell(box, 1));
    EXPECT_FALSE(box.IsTimerRunning());   // a right press never opens the fly-out
    box.OnRButtonUp(0, Cell(box, 1));
    EXPECT_EQ(frame.sent, (std::vector<FakeFrame::Sent>{{32800, kSourceRightClick}, {33117, kSourceOptionRequest}}));
    // A tool without options: only the tool.
    frame.sent.clear();
    const int component = 25;   // group 26
    ASSERT_EQ(box.GetButton(component).command, 33447);
    box.OnRButtonDown(MK_RBUTTON, Cell(box, component));
    box.OnRButtonUp(0, Cell(box, component));
    EXPECT_EQ(frame.sent, (std::vector<FakeFrame::Sent>{{33447, kSourceRightClick}}));
    // On the drag strip, right and double clicks do nothing.
    frame.sent.clear();
    box.OnRButtonDown(MK_RBUTTON, CPoint(3, 3));
    box.OnRButtonUp(0, CPoint(3, 3));
    box.OnLButtonDblClk(MK_LBUTTON, CPoint(3, 3));
    EXPECT_TRUE(frame.sent.empty());
    // A double click on a tool with options asks for them, without a source.
    box.OnLButtonDown(MK_LBUTTON, Cell(box, 0));
    box.OnLButtonUp(0, Cell(box, 0));
    frame.sent.clear();
    box.OnLButtonDblClk(MK_LBUTTON, Cell(box, 0));
    EXPECT_EQ(frame.sent, (std::vector<FakeFrame::Sent>{{33233, 0}}));
}

TEST_F(ToolBox, TheFrameSelectsCommandsThroughTheBox)
{
    CKVTools& box = Box(kToolBoxDrawEdit);
    // A tool that its button does not show yet: the group's button switches to it.
    EXPECT_TRUE(box.SelectCommand(32805));
    EXPECT_EQ(box.GetSelectedIndex(), 1);
    EXPECT_EQ(box.GetButton(1).command, 32805);
    EXPECT_EQ(box.GetSelectedOptionCommand(), kToolNoOption);
    EXPECT_EQ(box.GetSelectedToolKind(), 4);
    // The last group's tool that is not shown.
    EXPECT_TRUE(box.SelectCommand(33550));
    EXPECT_EQ(box.GetSelectedIndex(), 36);
    EXPECT_EQ(box.GetButton(1).state, kButtonUp);
    EXPECT_EQ(box.GetSelectedOptionCommand(), 33557);
    // 20066 and 0 leave nothing selected.
    EXPECT_FALSE(box.SelectCommand(kToolDeselectAll));
    EXPECT_EQ(box.GetSelectedIndex(), -1);
    EXPECT_EQ(box.GetSelectedOptionCommand(), kToolNoOption);
    EXPECT_EQ(box.GetSelectedToolKind(), 0);
    EXPECT_TRUE(box.SelectCommand(32817));
    EXPECT_FALSE(box.SelectCommand(0));
    EXPECT_EQ(box.GetButton(2).state, kButtonUp);
    // Unavailable or foreign commands change nothing.
    frame.hidden = {32807};
    EXPECT_FALSE(box.SelectCommand(32807));
    EXPECT_FALSE(box.SelectCommand(12345));
    EXPECT_EQ(box.GetButton(1).command, 32805);
    EXPECT_EQ(box.GetSelectedIndex(), -1);
}

TEST_F(ToolBox, NoDocumentMeansNoPresses)
{
    CKVTools& box = Box(kToolBoxDrawingAids);
    frame.noDocument = true;
    box.OnLButtonDown(MK_LBUTTON, Cell(box, 0));
    box.OnLButtonUp(0, Cell(box, 0));
    EXPECT_TRUE(frame.sent.empty());
    EXPECT_EQ(box.GetButton(0).state, kButtonUp);
}

TEST_F(ToolBox, FlyOutNearTheRightEdgeOpensToTheLeft)
{
    CKVTools& box = Box(kToolBoxDrawEdit);
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    box.MoveBox(screen - box.GetBoxSize().cx, 100);
    box.OnLButtonDown(MK_LBUTTON, Cell(box, 3));   // the arcs, fifteen tools
    ProcessUntil([&] { return box.IsFlyOutOpen() == TRUE; });
    ASSERT_TRUE(box.IsFlyOutOpen());
    CKVToolsSub& sub = box.GetFlyOut();
    EXPECT_TRUE(sub.OpenedLeft());
    RECT boxRect{};
    box.GetWindowRect(&boxRect);
    const int buttonLeft = boxRect.left + 2 + 27;
    EXPECT_EQ(sub.GetPlacedRect().left, buttonLeft - 4 - 15 * 27);
    RECT tip{};
    sub.GetTipStrip().GetWindowRect(&tip);
    EXPECT_EQ(tip.right, buttonLeft);
    sub.OnLButtonUp(0, CPoint(-50, -50));   // released outside: the tool shown stays
    EXPECT_EQ(frame.sent, (std::vector<FakeFrame::Sent>{{32835, kSourceFlyOut}}));
}

TEST_F(ToolBox, AlignsInTheCornerOfTheWorkArea)
{
    CKVTools& box = Box(kToolBoxDrawingAids);
    const RECT work{100, 100, 700, 500};
    const SIZE size = box.GetBoxSize();
    struct Case {
        int dock;
        int x, y;
    };
    const Case cases[] = {{0, 100, 100}, {1, 700 - size.cx, 100}, {2, 100, 500 - size.cy}, {3, 700 - size.cx, 500 - size.cy}};
    for (const Case& c : cases) {
        box.DockCorner = c.dock;
        box.AlignInRect(work);
        RECT r{};
        box.GetWindowRect(&r);
        EXPECT_EQ(r.left, c.x) << c.dock;
        EXPECT_EQ(r.top, c.y) << c.dock;
        EXPECT_TRUE(box.IsWindowVisible());
    }
    box.AlignInRect(RECT{5, 0, 5, 10});
    EXPECT_FALSE(box.IsWindowVisible());
    // The close box hides the box and clears its visible flag.
    box.AlignInRect(work);
    box.OnLButtonDown(MK_LBUTTON, CPoint(size.cx - 3, 3));
    EXPECT_EQ(box.Visible, 0);
    EXPECT_FALSE(box.IsWindowVisible());
}

} // namespace

namespace {

TEST_F(ToolBox, PicturesComeFromTheToolOrItsGroupBySizeAndIconType)
{
    auto table = SmallTable();
    table[6 + 5 + 3] = 6050;   // tool 100's small picture differs from its large one
    CKVTools& box = Custom(table, kBoxOneTool);
    struct Case {
        int size, fixed, command, bitmap, cursor;
    };
    const Case cases[] = {
        {0, 0, 100, 6050, kCursorDraw}, {1, 0, 100, 6041, kCursorDraw}, {0, 0, 102, 6043, kCursorDraw},
        {0, 1, 102, 6041, kCursorDraw}, {1, 1, 201, 6061, kCursorDraw}, {0, 0, kToolBlank, 4132, 4017},
        {1, 1, kToolEmpty, 4132, 4017}, {0, 0, 999, 0, 0},
    };
    for (const Case& c : cases) {
        box.SizeStyle = c.size;
        box.FixedIcons = c.fixed;
        int bitmap = -1, cursor = -1;
        box.LookUpCommand(c.command, bitmap, cursor);
        EXPECT_EQ(bitmap, c.bitmap) << c.command << " size " << c.size << " fixed " << c.fixed;
        EXPECT_EQ(cursor, c.cursor) << c.command;
    }
}

TEST_F(ToolBox, TheFlyOutListsHiddenToolsByTheInactiveMode)
{
    struct Case {
        int mode;
        std::vector<int> commands;
        std::vector<int> states;
    };
    // Group 4 of the small table is 100..102; 101 is hidden, 102 left out of the edition.
    const Case cases[] = {
        {0, {100}, {0}},
        {1, {100, kToolBlank}, {0, 0}},
        {2, {100, 101}, {0, kButtonDisabled}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        frame.hidden = {101};
        frame.notInEdition = {102};
        frame.inactiveMode = c.mode;
        auto table = SmallTable();
        auto box = std::make_unique<CKVTools>();
        box->CreateFlyOut = 1;
        ASSERT_TRUE(box->Create(&frame, table, kBoxOneTool, 113));
        box->Rebuild();
        CKVToolsSub& sub = box->GetFlyOut();
        sub.Open(table, 0, 100, 100, 100, 2, 2, FALSE, TRUE);
        ASSERT_EQ(sub.GetToolCount(), static_cast<int>(c.commands.size()));
        for (std::size_t p = 0; p < c.commands.size(); ++p) {
            EXPECT_EQ(sub.GetCommand(static_cast<int>(p) + 1), c.commands[p]);
            EXPECT_EQ(sub.GetState(static_cast<int>(p) + 1), c.states[p]);
        }
        EXPECT_FALSE(sub.GetTipStrip().IsWindowVisible());   // no toolbar help asked for
        sub.Hide();
        EXPECT_EQ(sub.GetToolCount(), 0);
        box->DestroyWindow();
    }
}

TEST_F(ToolBox, DraggingTheStripMovesTheBoxAndItKeepsItsPlaceOnScreen)
{
    CKVTools& box = Box(kToolBoxDrawingAids);
    box.MoveBox(100, 120);
    box.OnLButtonDown(MK_LBUTTON, CPoint(10, 4));
    // The box follows the pointer, so the pointer stays at the grab point of the box.
    box.OnMouseMove(MK_LBUTTON, CPoint(40, 24));
    box.OnLButtonUp(0, CPoint(10, 4));
    RECT r{};
    box.GetWindowRect(&r);
    EXPECT_EQ(r.left, 130);
    EXPECT_EQ(r.top, 140);
    EXPECT_TRUE(frame.sent.empty());
    // The remembered offsets bring it back beside the frame, clamped to the screen.
    RECT owner{};
    frame.GetWindowRect(&owner);
    EXPECT_EQ(box.GetRememberedOffsets().left, 130 - owner.left);
    box.MoveWindow(-500, -500, 10, 10);
    box.KeepOnScreen();
    box.GetWindowRect(&r);
    EXPECT_EQ(r.left, 130);
    EXPECT_EQ(r.top, 140);
    EXPECT_EQ(r.right - r.left, box.GetBoxSize().cx);
    box.MoveBox(GetSystemMetrics(SM_CXSCREEN) + 50, 10);
    box.KeepOnScreen();
    box.GetWindowRect(&r);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
}

TEST_F(ToolBox, HoverPromptsAndCursorsFollowThePointer)
{
    CKVTools& box = Box(kToolBoxDrawingAids);
    box.OnMouseMove(0, CPoint(5, 4));
    box.OnMouseMove(0, CPoint(box.GetBoxSize().cx - 3, 4));
    box.OnMouseMove(0, Cell(box, 3));
    EXPECT_EQ(frame.hoverPrompts, (std::vector<int>{20064, 20065, 33011}));
}

} // namespace

// A box fitted in place each time it is shown (the Path Segment Toolbox at every start of its
// tool) stays where it was put, however often it is hidden, moved while hidden and shown again.
TEST_F(ToolBox, ABoxAlignedInPlaceKeepsItsPlace)
{
    CKVTools& box = Box(kToolBoxPathSegment, 3);
    box.DockCorner = kDockBottomRight;
    box.AlignInPlace();
    RECT first{};
    box.GetWindowRect(&first);
    for (int start = 0; start < 13; ++start) {
        SCOPED_TRACE(start);
        box.ShowWindow(SW_HIDE);
        box.AlignInRect(RECT{100, 120, 400, 500});   // a layout while hidden
        box.Rebuild();
        box.AlignInPlace();
        box.ShowWindow(SW_SHOW);
        // Its offsets from the owner say where it was put: the corner it is docked to stays.
        RECT owner{};
        frame.GetWindowRect(&owner);
        const RECT offsets = box.GetRememberedOffsets();
        EXPECT_EQ(owner.left + offsets.right, 400);
        EXPECT_EQ(owner.top + offsets.bottom, 500);
    }
}

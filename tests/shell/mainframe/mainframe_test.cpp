// The main frame as it starts, as it looks, and how it filters and routes commands.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <filesystem>

#include "document/settings/drawdisplay.h"
#include "foundation/units.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/core/shapeconst.h"
#include "shapes/drawing/layer.h"
#include "shell/kvtoolbar.h"
#include "shell/tooloptdlg.h"
#include "tests/shell/mainframe/mainframefixture.h"

namespace {
std::filesystem::path Output(const char* name)
{
    std::filesystem::create_directories(OSTRELA_TEST_OUTPUT);
    return std::filesystem::path(OSTRELA_TEST_OUTPUT) / name;
}

QImage Grab(CWnd& wnd)
{
    const auto path = Output("piece.png");
    EXPECT_TRUE(SaveWindowImage(wnd, path.string().c_str()));
    QImage image(QString::fromStdString(path.string()));
    std::filesystem::remove(path);
    return image;
}
}

TEST(MainFrame, StartsWithItsBarsAndBoxesAndLooksLikeTheProgram)
{
    MainFrameApp app;
    ASSERT_TRUE(app.Start());
    TestMainFrame& frame = app.Frame();
    frame.SetNoDocument(FALSE);
    frame.UpdateFrameMenu();
    frame.MoveWindow(0, 0, 1280, 800);
    // A line tool in progress with a red pen and a pale fill, the pointer over the drawing.
    frame.TopArea().SetContext(kContextPenAndFill);
    frame.TopArea().SetLayerNames({"Component Side", "Solder Side", "Both Sides", "Silk Screen"}, "Component Side");
    frame.TopArea().SetLinePen(1, RGB(200, 0, 0), 2);
    frame.TopArea().SetBrush(1, RGB(255, 240, 170));
    frame.TopArea().SetPrompt(20066);
    CUnits units;
    frame.BottomArea().SetUnits(&units);
    frame.SetHelpMessage(20066);
    frame.ShowBars();
    frame.RecalcLayout();
    frame.BottomArea().SetPoints(CDPoint(25.4, 12.7), CDPoint(10, 5), CDPoint(0, 0));
    ProcessUntil([] { return false; }, 200);

    EXPECT_TRUE(frame.ToolBar().IsWindowVisible());
    EXPECT_TRUE(frame.TopArea().IsWindowVisible());
    EXPECT_TRUE(frame.BottomArea().IsWindowVisible());
    EXPECT_TRUE(frame.HelpBar().IsWindowVisible());
    // Edition 7 works with board layers: the PCB Layers box, never the print-and-cut one.
    EXPECT_TRUE(frame.Box(kToolBoxDrawEdit).IsWindowVisible());
    EXPECT_TRUE(frame.Box(kToolBoxDrawingAids).IsWindowVisible());
    EXPECT_FALSE(frame.Box(kToolBoxPrintAndCut).IsWindowVisible());
    EXPECT_EQ(frame.HelpBar().GetMessageId(), 20066);
    // The layer box is wide enough for its longest name in the font and frame it draws with.
    auto* layers = dynamic_cast<CComboBox*>(frame.TopArea().Control(kTopLayerList));
    ASSERT_NE(layers, nullptr);
    RECT layerBox{};
    layers->GetWindowRect(&layerBox);
    EXPECT_GE(layerBox.right - layerBox.left, layers->GetFittingWidth());

    QImage sheet = Grab(frame);
    ASSERT_FALSE(sheet.isNull());
    RECT origin{};
    frame.GetWindowRect(&origin);
    QPainter p(&sheet);
    for (int i = 0; i < kToolBoxCount; ++i) {
        CKVTools& box = frame.Box(i);
        if (!box.IsWindowVisible()) continue;
        RECT r{};
        box.GetWindowRect(&r);
        p.drawImage(r.left - origin.left, r.top - origin.top, Grab(box));
    }
    p.end();
    ASSERT_TRUE(sheet.save(QString::fromStdString(Output("mainframe.png").string())));
}

TEST(MainFrame, CommandsAreFilteredAndToolsStartThroughTheDocument)
{
    MainFrameApp app;
    ASSERT_TRUE(app.Start());
    TestMainFrame& frame = app.Frame();
    frame.SetNoDocument(FALSE);
    FakeToolDocument& doc = frame.document;

    // A command the edition lacks (bitmap import) and one hidden by the user are swallowed.
    frame.HiddenCommands.push_back(32800);
    frame.SendMessage(WM_COMMAND, 33606);
    frame.SendMessage(WM_COMMAND, 32800);
    // A command the document disables likewise.
    doc.disabled.insert(32802);
    frame.SendMessage(WM_COMMAND, 32802);
    EXPECT_TRUE(doc.started.empty());
    frame.HiddenCommands.clear();

    // A drawing tool starts with its option command and kind from the Draw/Edit Toolbox.
    const CKVTools& draw = frame.Box(kToolBoxDrawEdit);
    int tool = 0;
    for (int i = 0; i < draw.GetButtonCount() && tool == 0; ++i) {
        const int c = draw.GetButton(i).command;
        if (c != kToolEmpty && c != kToolBlank && frame.IsCommandAvailable(c)) tool = c;
    }
    ASSERT_NE(tool, 0);
    ASSERT_TRUE(frame.Box(kToolBoxDrawEdit).SelectCommand(tool));
    const int option = draw.GetSelectedOptionCommand();
    const int kind = draw.GetSelectedToolKind();
    frame.SetSelectionSource(kSourceLeftClick);
    frame.SendMessage(WM_COMMAND, tool);
    ASSERT_EQ(doc.started.size(), 1u);
    EXPECT_EQ(doc.started[0], (FakeToolDocument::Started{tool, option, kind}));
    EXPECT_EQ(frame.CommandSource, 0);
    // Choosing it again is consumed by the document's answer.
    frame.SendMessage(WM_COMMAND, tool);
    EXPECT_EQ(doc.started.size(), 2u);
    EXPECT_EQ(doc.currentTool, tool);

    // An option request is routed, never started as a tool.
    frame.SetSelectionSource(kSourceOptionRequest);
    frame.SendMessage(WM_COMMAND, tool);
    EXPECT_EQ(doc.started.size(), 2u);
    EXPECT_EQ(frame.CommandSource, 0);

    // Ending the tool deselects the box and prompts for a tool.
    frame.EndTool();
    EXPECT_EQ(doc.endedWith.back(), IDS_SELECT_A_TOOL);
    EXPECT_EQ(frame.Box(kToolBoxDrawEdit).GetSelectedIndex(), -1);
    EXPECT_EQ(frame.CurrentPrompt, IDS_SELECT_A_TOOL);
}

TEST(MainFrame, ExitThroughTheFramesOwnCommandClosesIt)
{
    // File > Exit deletes the frame while its command handler still runs; under the address
    // sanitizer any touch of the frame after that fails this test.
    MainFrameApp app;
    ASSERT_TRUE(app.Start());
    app.Frame().SetSelectionSource(kSourceLeftClick);
    app.Frame().SendMessage(WM_COMMAND, ID_APP_EXIT);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST(MainFrame, KeysReachTheirCommandsAndEscapeEndsTheRunningTool)
{
    MainFrameApp app;
    ASSERT_TRUE(app.Start());
    TestMainFrame& frame = app.Frame();
    frame.SetNoDocument(FALSE);
    auto commandOf = [&frame](const char* keys) {
        for (const Accelerator& a : frame.GetAccelerators())
            if (a.keys == CString(keys)) return static_cast<int>(a.command);
        return 0;
    };
    const struct {
        const char* keys;
        int command;
    } table[] = {{"Esc", 33103}, {"F4", 33009}, {"F5", 33384}, {"F6", 33385}, {"F7", 33092}, {"F8", 33018}, {"F9", 33160}};
    for (const auto& row : table) EXPECT_EQ(commandOf(row.keys), row.command) << row.keys;

    // A tool is running; Escape cancels the entry and ends it, so the next click starts nothing.
    FakeToolDocument& doc = frame.document;
    doc.currentTool = 33045;
    frame.SendMessage(WM_COMMAND, static_cast<WPARAM>(commandOf("Esc")));
    ASSERT_EQ(doc.endedWith.size(), 1u);
    EXPECT_EQ(doc.endedWith.back(), IDS_SELECT_A_TOOL);
    EXPECT_EQ(frame.CurrentPrompt, IDS_SELECT_A_TOOL);
}

TEST(MainFrame, AttributeButtonsEndTheCoordinateEntryWithOrWithoutADrawing)
{
    MainFrameApp app;
    ASSERT_TRUE(app.Start());
    TestMainFrame& frame = app.Frame();
    CWnd* entry = frame.TopArea().Control(kTopEntryFirst);
    ASSERT_NE(entry, nullptr);
    // Change Text from the top area and from the menu, Layers, and Lock Fill; then without a drawing.
    for (const BOOL noDocument : {FALSE, TRUE})
        for (const int id : {33822, 33891, 33808, 33581}) {
            frame.SetNoDocument(noDocument);
            entry->SetWindowText("12.5");
            frame.SetHelpMessage(IDS_SELECT_A_TOOL);
            frame.SendMessage(WM_COMMAND, static_cast<WPARAM>(id));
            EXPECT_EQ(frame.TopArea().EntryText(0), CString("")) << id;
            EXPECT_EQ(frame.CurrentPrompt, IDS_EMPTY_PROMPT) << id;
        }
}

TEST(MainFrame, TheToolBarShowsTheCommandPromptOfTheButtonUnderThePointer)
{
    MainFrameApp app;
    ASSERT_TRUE(app.Start());
    TestMainFrame& frame = app.Frame();
    frame.SetNoDocument(FALSE);
    CKVToolBar& bar = frame.ToolBar();
    const int save = bar.CommandToIndex(57603);
    ASSERT_GE(save, 0);
    // The command string is prompt, line feed, tool tip: the bar shows the prompt alone.
    const CString text = LoadStringOrMissing(57603);
    ASSERT_GE(text.Find('\n'), 1);
    bar.HoverButton(save);
    EXPECT_EQ(frame.CurrentPrompt, 57603);
    EXPECT_EQ(frame.HelpBar().GetText(), text.Left(text.Find('\n')));
}

TEST(MainFrame, BoxTogglesAndLayerBoxesNeverShowTogether)
{
    MainFrameApp app;
    ASSERT_TRUE(app.Start());
    TestMainFrame& frame = app.Frame();
    frame.SetNoDocument(FALSE);
    frame.SendMessage(WM_COMMAND, 33327);
    EXPECT_FALSE(frame.Box(kToolBoxDrawEdit).IsWindowVisible());
    frame.SendMessage(WM_COMMAND, 33327);
    EXPECT_TRUE(frame.Box(kToolBoxDrawEdit).IsWindowVisible());
    frame.SendMessage(WM_COMMAND, 33851);   // not in a board-layer edition
    EXPECT_FALSE(frame.Box(kToolBoxPrintAndCut).IsWindowVisible());
    const int before = frame.ToolBarShown;
    frame.SendMessage(WM_COMMAND, 59392);
    EXPECT_NE(frame.ToolBarShown, before);
}

namespace {
std::vector<std::string> PopupTexts(const CMenu& menu)
{
    std::vector<std::string> texts;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        texts.push_back(text.str());
    }
    return texts;
}

bool HoldsCommand(const CMenu& menu, UINT id)
{
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        if (const CMenu* sub = menu.GetSubMenu(static_cast<int>(i))) {
            if (HoldsCommand(*sub, id)) return true;
        } else if (menu.GetMenuItemID(static_cast<int>(i)) == id) {
            return true;
        }
    }
    return false;
}

// A drawing that runs only the board editions' single-line tool.
struct OneToolDrawing : CDocument {
    OneToolDrawing() { OnCommandId(33721, [] {}); }
};
}

TEST(MainFrame, TheDrawingMenuOfTheBoardEditionShowsOnlyItsCommands)
{
    MainFrameApp app;
    ASSERT_TRUE(app.Start());
    TestMainFrame& frame = app.Frame();
    frame.SetNoDocument(FALSE);
    frame.UpdateFrameMenu();
    CMenu* menu = frame.GetDocumentMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(frame.GetMenu(), menu);
    // The bitmap commands are not in this edition: their whole menu goes, and so do their
    // entries elsewhere.
    EXPECT_EQ(PopupTexts(*menu), (std::vector<std::string>{"&File", "&Edit", "&View", "&Draw", "&PCB", "&Setup",
                                                           "&Window", "&Help"}));
    EXPECT_FALSE(HoldsCommand(*menu, 33606));
    EXPECT_FALSE(HoldsCommand(*menu, 33456));
    EXPECT_TRUE(HoldsCommand(*menu, 33721));
    EXPECT_TRUE(HoldsCommand(*menu, 57665));
    EXPECT_LT(frame.GetPopupCount(), 31);   // the emptied popups took their prompts back

    // Without a drawing the plain menu comes back.
    frame.SetNoDocument(TRUE);
    frame.UpdateFrameMenu();
    EXPECT_NE(frame.GetMenu(), menu);
}

// The colour dialog's sixteen custom colours are the frame's: eight colours and eight white ones.
TEST(MainFrame, TheColourDialogStartsWithTheFramesCustomColours)
{
    COLORREF* saved = CColorDialog::GetSavedCustomColors();
    std::fill_n(saved, kFrameCustomColourCount, RGB(1, 2, 3));
    MainFrameApp app;
    ASSERT_TRUE(app.Start());
    const std::vector<COLORREF> expected = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x004080, 0x0080FF,
                                            0xC080FF, 0x800040, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                            0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    EXPECT_EQ(std::vector<COLORREF>(saved, saved + kFrameCustomColourCount), expected);
}

// The board colours the user keeps in the frame are those of every new board layer set.
TEST(MainFrame, NewBoardLayersTakeTheFramesBoardColours)
{
    MainFrameApp app;
    COLORREF a = 0, b = 0, c = 0;
    EXPECT_FALSE(app.GetDefaultColours(a, b, c));   // no frame yet: red, green, blue
    EXPECT_EQ(a, 0x0000FFu);
    ASSERT_TRUE(app.Start());
    CDrawDisplay* display = app.GetFrameRecord();
    ASSERT_NE(display, nullptr);
    display->m_solderColour = 0x102030;
    display->m_componentColour = 0x405060;
    display->m_bothSidesColour = 0x708090;
    EXPECT_TRUE(app.GetDefaultColours(a, b, c));
    EXPECT_EQ(c, 0x708090u);
    CLayerListD layers;
    layers.EnsureBoardLayers(FALSE);
    EXPECT_EQ(layers.FindById(kLayerSolderSide)->m_colour, 0x102030u);
    EXPECT_EQ(layers.FindById(kLayerComponentSide)->m_colour, 0x405060u);
    EXPECT_EQ(layers.FindById(kLayerBothSides)->m_colour, 0x708090u);
}

TEST(MainFrame, ToolsTheDrawingCannotRunAreUnavailableEverywhere)
{
    MainFrameApp app;
    ASSERT_TRUE(app.Start());
    TestMainFrame& frame = app.Frame();
    frame.SetNoDocument(FALSE);
    OneToolDrawing drawing;
    frame.drawing = &drawing;

    struct Case {
        int command;
        int state;
    } const cases[] = {
        {33721, 0},   // a drawing tool the drawing runs
        {33724, 2},   // a drawing tool it does not have
        {33009, 0},   // not a tool: the framework's routing decides
    };
    for (const Case& c : cases) EXPECT_EQ(frame.GetCommandState(c.command), c.state) << c.command;

    // Chosen anyway (a key, a stale button), a missing tool is swallowed, never started.
    frame.SetSelectionSource(kSourceLeftClick);
    frame.SendMessage(WM_COMMAND, 33724);
    EXPECT_TRUE(frame.document.started.empty());
    frame.SetSelectionSource(kSourceLeftClick);
    frame.SendMessage(WM_COMMAND, 33721);
    EXPECT_EQ(frame.document.started.size(), 1u);
    // Its menu item is greyed through the same answer.
    EXPECT_FALSE(frame.UpdateCommandUI(33724).enabled);

    // Ending a tool falls back to selecting objects only when the drawing can select them.
    frame.document.hasShapes = TRUE;
    frame.EndCurrentTool(FALSE);
    EXPECT_EQ(frame.document.started.size(), 1u);
    EXPECT_EQ(frame.document.endedWith.back(), IDS_SELECT_A_TOOL);
    frame.drawing = &frame.anyTool;
    frame.EndCurrentTool(FALSE);
    ASSERT_EQ(frame.document.started.size(), 2u);
    EXPECT_EQ(frame.document.started.back().command, 33160);
}

TEST(MainFrame, ToolboxSetupAppliesWidthsAndPutsTheAidsBoxOppositeOrChangesNothing)
{
    MainFrameApp app;
    ASSERT_TRUE(app.Start());
    TestMainFrame& frame = app.Frame();
    frame.SetNoDocument(FALSE);
    CKVTools& draw = frame.Box(kToolBoxDrawEdit);
    CKVTools& aids = frame.Box(kToolBoxDrawingAids);
    const int columns = draw.Columns();

    for (bool accept : {false, true}) {
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            EXPECT_EQ(drive.Text(kToolOptDrawEditWidth), std::to_string(columns).c_str());
            drive.SetText(kToolOptDrawEditWidth, "3");
            drive.SetText(kToolOptAidsWidth, "1");
            return accept ? IDOK : IDCANCEL;
        });
        frame.SendMessage(WM_COMMAND, 33045);
        EXPECT_EQ(draw.Columns(), accept ? 3 : columns) << accept;
    }
    EXPECT_EQ(aids.Columns(), 1);
    EXPECT_EQ(aids.DockCorner, draw.DockCorner == kDockTopLeft ? kDockTopRight : kDockTopLeft);
    EXPECT_TRUE(draw.IsWindowVisible());
    EXPECT_TRUE(aids.IsWindowVisible());
}

TEST(MainFrame, LevelCommandsSwitchTheProgramLevelOnlyWhereTheEditionHasLevels)
{
    MainFrameApp app;
    ASSERT_TRUE(app.Start());
    TestMainFrame& frame = app.Frame();
    frame.SetNoDocument(FALSE);
    frame.HighestProgramLevel = 1;
    frame.ProgramLevel = 1;
    EXPECT_FALSE(frame.UpdateCommandUI(33301).enabled);
    frame.SendMessage(WM_COMMAND, 33301);
    EXPECT_EQ(frame.ProgramLevel, 1);

    // As in an edition with levels, whose menus offer the level commands.
    frame.HighestProgramLevel = 3;
    std::erase_if(frame.EditionExcluded, [](WORD id) { return id == 33301; });
    std::erase_if(frame.HiddenCommands, [](WORD id) { return id == 33301; });
    const CommandState state = frame.UpdateCommandUI(33301);
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.check, 0);
    frame.SendMessage(WM_COMMAND, 33301);
    EXPECT_EQ(frame.ProgramLevel, 2);
    EXPECT_EQ(frame.UpdateCommandUI(33301).check, 1);
}

// The frame base: the customised menu, command tests, prompts, boxes and modal runs with the
// tool boxes disabled, and the frame's part of settings files.
#include "shell/kvmdiframe.h"

#include <gtest/gtest.h>

#include <fstream>

#include "foundation/appsettings.h"
#include "platform/base/exceptions.h"
#include "platform/base/inputqueue.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialog.h"
#include "shell/frameprompts.h"
#include "shell/kvmdichildwnd.h"
#include "shell/shellstringids.h"
#include "tests/shell/apptestsupport.h"

namespace {

// The menu resource of the tests: File, Edit, Window and Help.
constexpr int kMenuResource = 2;
// Command numbers of the framework. Cut, Copy and Paste are all that the Edit popup holds, so
// hiding these three empties it.
constexpr WORD kCmdCut = 57635;
constexpr WORD kCmdCopy = 57634;
constexpr WORD kCmdPaste = 57637;
constexpr WORD kCmdPrintSetup = 57606;
constexpr WORD kCmdExit = 57665;
// One prompt for each popup in menu order, so 102 belongs to Edit and 103 to Window. The plain set
// uses other numbers, so that a mix-up of the two sets would show.
const std::vector<int> kDocumentPrompts = {101, 102, 103, 104};
const std::vector<int> kPlainPrompts = {201, 202, 203, 204};

// Starts an application with a recording frame and gives that frame the test menu. The answerer is
// declared before the application, so it is in place when the application starts and is destroyed
// after it.
struct MenuApp {
    MenuApp()
    {
        EXPECT_TRUE(app.Start());
        frame().SetMenuResources(0, kPlainPrompts, kMenuResource, kDocumentPrompts);
    }
    RecordingFrame& frame() { return *app.Frame(); }
    // Applies the current hidden commands and inactive item mode to the menu. Changing those
    // members alone is not enough, so tests set them first, then call this and take the returned
    // menu afresh.
    CMenu& Build()
    {
        frame().ApplyMenuCustomisation(TRUE);
        return *frame().GetDocumentMenu();
    }
    CScriptedAnswerer answers;
    TestApp app;
};

// Lists a popup by position. A separator has the id 0, so the result shows the layout as well as
// the commands.
std::vector<UINT> ItemIds(const CMenu& menu)
{
    std::vector<UINT> ids;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i)
        ids.push_back(menu.GetMenuItemID(static_cast<int>(i)));
    return ids;
}

TEST(MenuCustomisation, AllHiddenCommandsOfAPopupRemoveItOrGreyIt)
{
    MenuApp m;
    // Hides everything in Edit. With the mode still at its default the popup disappears, which
    // leaves three of the four.
    m.frame().HiddenCommands = {kCmdCut, kCmdCopy, kCmdPaste};
    CMenu& removed = m.Build();
    ASSERT_EQ(removed.GetMenuItemCount(), 3u);
    EXPECT_EQ(m.frame().GetPopupCount(), 3);
    // The prompts follow the popups that remain, the last popup (Help) included.
    EXPECT_EQ(m.frame().PopupPrompt(0), 101);
    // Window has moved from position 2 to position 1 and must bring its own prompt along; the
    // table read by position would give 102.
    EXPECT_EQ(m.frame().PopupPrompt(1), 103);
    EXPECT_EQ(m.frame().PopupPrompt(2), 104);
    // While a drawing is open the frame shows the customised menu.
    EXPECT_EQ(m.frame().GetMenu(), m.frame().GetDocumentMenu());

    m.frame().InactiveItemMode = kInactiveDim;
    CMenu& dimmed = m.Build();
    ASSERT_EQ(dimmed.GetMenuItemCount(), 4u);
    // A popup whose items are all hidden is greyed itself, besides the items inside it.
    EXPECT_TRUE(dimmed.GetMenuState(1, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_TRUE(dimmed.GetSubMenu(1)->GetMenuState(kCmdCopy, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(dimmed.GetMenuState(0, MF_BYPOSITION) & MF_GRAYED);
    // Opening the menu asks every item's state again: a hidden command stays grey though
    // something handles it, a shown one is live.
    m.frame().OnCommandId(kCmdCopy, [] {});
    m.frame().OnCommandId(kCmdPrintSetup, [] {});
    EXPECT_FALSE(m.frame().UpdateCommandUI(kCmdCopy).enabled);
    EXPECT_TRUE(m.frame().UpdateCommandUI(kCmdPrintSetup).enabled);

    m.frame().InactiveItemMode = kInactiveBlank;
    CMenu& blank = m.Build();
    ASSERT_EQ(blank.GetMenuItemCount(), 4u);
    // The hidden items remain as placeholders that share one id, so they can only be told apart by
    // position, as in the text lookup below.
    EXPECT_EQ(ItemIds(*blank.GetSubMenu(1)), (std::vector<UINT>{60001, 60001, 60001}));
    CString text;
    blank.GetSubMenu(1)->GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, CString("Inactive menu item"));
}

TEST(MenuCustomisation, SeparatorsNeverLeadDoubleOrTrail)
{
    MenuApp m;
    // The ids are copied out, because the Build calls that follow change the menu.
    const std::vector<UINT> full = ItemIds(*m.Build().GetSubMenu(0));
    ASSERT_EQ(full, (std::vector<UINT>{57600, 57601, 57602, 57603, 57604, 0, kCmdPrintSetup, 0, kCmdExit}));

    // Hiding the command between two separators would leave them side by side, so one of them
    // goes.
    m.frame().HiddenCommands = {kCmdPrintSetup};
    EXPECT_EQ(ItemIds(*m.Build().GetSubMenu(0)), (std::vector<UINT>{57600, 57601, 57602, 57603, 57604, 0, kCmdExit}));

    // With Exit hidden too, both separators would stand at the end, so both go.
    m.frame().HiddenCommands = {kCmdPrintSetup, kCmdExit};
    EXPECT_EQ(ItemIds(*m.Build().GetSubMenu(0)), (std::vector<UINT>{57600, 57601, 57602, 57603, 57604}));

    // The first separator would now lead the popup and is dropped; the one between Print Setup and
    // Exit still divides two commands and stays.
    m.frame().HiddenCommands = {57600, 57601, 57602, 57603, 57604};
    EXPECT_EQ(ItemIds(*m.Build().GetSubMenu(0)), (std::vector<UINT>{kCmdPrintSetup, 0, kCmdExit}));
}

TEST(MenuCustomisation, CommandsAbsentFromTheEditionGoWhateverTheMode)
{
    MenuApp m;
    m.frame().EditionExcluded = {kCmdCopy};
    m.frame().InactiveItemMode = kInactiveDim;
    // Copies the excluded commands into HiddenCommands, so EditionExcluded must be filled first
    // and the menu built afterwards. Although the mode is dim, Copy is then removed and not
    // greyed.
    m.frame().AddEditionExcluded();
    EXPECT_EQ(m.frame().HiddenCommands, (std::vector<WORD>{kCmdCopy}));
    EXPECT_EQ(ItemIds(*m.Build().GetSubMenu(1)), (std::vector<UINT>{kCmdCut, kCmdPaste}));

    // Showing a command of the edition brings it back; one outside the edition stays out.
    m.frame().HiddenCommands.push_back(kCmdCut);
    // The hidden list holds Copy and Cut at this point. Cut is taken off it, while Copy is refused
    // because the edition excludes it.
    m.frame().ShowCommand(kCmdCut);
    m.frame().ShowCommand(kCmdCopy);
    EXPECT_EQ(m.frame().HiddenCommands, (std::vector<WORD>{kCmdCopy}));
    EXPECT_EQ(ItemIds(*m.frame().GetDocumentMenu()->GetSubMenu(1)), (std::vector<UINT>{kCmdCut, kCmdPaste}));

    // Fixed commands are released from the hidden list, every occurrence.
    m.frame().HiddenCommands = {kCmdCut, kCmdExit, kCmdCut};
    m.frame().FixedCommands = {kCmdCut};
    m.frame().ReleaseFixedCommands();
    EXPECT_EQ(m.frame().HiddenCommands, (std::vector<WORD>{kCmdExit}));
}

TEST(CommandTests, OldNumbersAreFoundUnderTheirNewOnes)
{
    CKVMDIFrame frame;
    EXPECT_TRUE(frame.IsCommandInEdition(33630));
    // 33630 is the old number of Paste, so excluding Paste by its present number must exclude the
    // old one as well.
    frame.EditionExcluded = {kCmdPaste};
    EXPECT_FALSE(frame.IsCommandInEdition(33630));
    EXPECT_FALSE(frame.IsCommandInEdition(kCmdPaste));
    EXPECT_FALSE(frame.IsCommandAvailable(33630));

    const std::pair<int, int> renumbered[] = {{33014, 33687}, {33015, 33695}, {33016, 33696},
                                              {33454, 33854}, {33565, 33694}, {33630, 57637}};
    for (const auto& [oldId, newId] : renumbered) {
        // The old number is translated before the hidden list is searched. Hiding the new number
        // therefore hides the command, while an old number in the list matches nothing, as the
        // second half of the round shows.
        frame.HiddenCommands = {static_cast<WORD>(newId)};
        EXPECT_FALSE(frame.MapCommandId(oldId)) << oldId;
        frame.HiddenCommands = {static_cast<WORD>(oldId)};
        EXPECT_TRUE(frame.MapCommandId(oldId)) << oldId;
    }
    frame.HiddenCommands.clear();
    frame.EditionExcluded.clear();
    EXPECT_TRUE(frame.IsCommandAvailable(kCmdCut));
}

TEST(Prompts, NonClientPartsOfTheFrameAndTheDocumentWindow)
{
    CKVNonClientPoint p;
    p.FrameRect = RECT{0, 0, 800, 600};
    p.ScreenSize = SIZE{1024, 768};
    // All sizing edges share 20006. Parts without a prompt of their own fall back to 20032, the
    // same as the client area.
    const std::pair<int, int> frameTable[] = {
        {kHitCaption, 20007}, {kHitSystemMenu, 20000}, {kHitMenu, 20002}, {kHitHorizontalScroll, 20009},
        {kHitVerticalScroll, 20008}, {kHitMinimiseBox, 20005}, {kHitMaximiseBox, 20004}, {kHitLeft, 20006},
        {kHitBottomRight, 20006}, {kHitBorder, 20006}, {kHitClose, 20017}, {kHitClient, 20032}, {kHitNowhere, 20032},
    };
    for (const auto& [hit, prompt] : frameTable) {
        p.HitTest = hit;
        EXPECT_EQ(CKVMDIFrame::NonClientPrompt(p), prompt) << hit;
    }
    // A frame as large as the screen offers to restore itself.
    p.HitTest = kHitMaximiseBox;
    p.FrameRect = RECT{0, 0, 1024, 768};
    EXPECT_EQ(CKVMDIFrame::NonClientPrompt(p), 20003);

    // The menu bar of a maximised document window: its icon left, its three buttons right.
    p.HitTest = kHitMenu;
    // The frame keeps the full-screen rectangle set above, so the right edge used for the button
    // positions is 1024.
    p.ChildMaximised = TRUE;
    const int button = p.SizingFrameWidth + p.MenuButtonWidth;
    // The buttons are probed from the right edge inwards, one pixel beyond none, one, two and
    // three steps of the width button: close, restore, minimise, then plain menu bar again. 20010,
    // 20013 and 20016 are the prompts the document window itself gives for its system menu,
    // minimise box and close box.
    const std::pair<int, int> menuBar[] = {
        {2 * p.SizingFrameWidth + p.SmallIconWidth, 20010}, {500, 20002}, {1024 - 1, 20016},
        {1024 - button - 1, 20011}, {1024 - 2 * button - 1, 20013}, {1024 - 3 * button - 1, 20002},
    };
    for (const auto& [x, prompt] : menuBar) {
        p.MouseX = x;
        EXPECT_EQ(CKVMDIFrame::NonClientPrompt(p), prompt) << x;
    }

    // The document window has no prompt of its own for a scroll bar, so the vertical one gives
    // 20032 here and not 20008 as for the frame.
    const std::pair<int, int> childTable[] = {
        {kHitCaption, 20015}, {kHitSystemMenu, 20010}, {kHitMinimiseBox, 20013}, {kHitMaximiseBox, 20012},
        {kHitTop, 20014}, {kHitClose, 20016}, {kHitVerticalScroll, 20032},
    };
    for (const auto& [hit, prompt] : childTable)
        EXPECT_EQ(CKVMDIChildWnd::NonClientPrompt(hit), prompt) << hit;
}

TEST(Prompts, HoverPromptsAreQuietInPreviewAndWithPromptsOff)
{
    MenuApp m;
    RecordingFrame& frame = m.frame();
    // Drops whatever was recorded while the application started, so that the comparisons below see
    // this test's prompts alone.
    frame.prompts.clear();
    frame.GetClient().OnMouseMove();
    EXPECT_EQ(frame.prompts, (std::vector<int>{20033}));
    frame.OnSetPreviewMode(TRUE);
    frame.ShowHoverPrompt(20007);
    // Preview ends before the help messages are switched off, so each reason for silence is tested
    // by itself.
    frame.OnSetPreviewMode(FALSE);
    frame.HelpMessagesOn = 0;
    frame.ShowHoverPrompt(20007);
    EXPECT_EQ(frame.prompts, (std::vector<int>{20033}));
    EXPECT_EQ(frame.clears, 3);
}

TEST(Prompts, MenuSelectionShowsThePopupsPromptOrTheCommandsString)
{
    MenuApp m;
    RecordingFrame& frame = m.frame();
    frame.HiddenCommands = {kCmdCut, kCmdCopy, kCmdPaste};
    CMenu& menu = m.Build();
    // The Window popup is the second of the built menu; its prompt is the table's third.
    EXPECT_EQ(frame.MenuSelectPrompt(0, kMenuSelectPopup, menu.GetSubMenu(1)), 103);
    EXPECT_EQ(frame.TrackedPrompt(), 103);
    // The system menu is a popup too, so its flag has to be looked at before the popup is searched
    // for; there is no submenu to search with here.
    EXPECT_EQ(frame.MenuSelectPrompt(0, kMenuSelectPopup | kMenuSelectSystemMenu, nullptr), 20000);
    // For a plain command the prompt is the string that carries the command's own number.
    EXPECT_EQ(frame.MenuSelectPrompt(57601, 0, nullptr), 57601);
    EXPECT_EQ(frame.MenuSelectPrompt(0, kMenuSelectSeparator, nullptr), 20032);
    EXPECT_EQ(frame.MenuSelectPrompt(0, kMenuSelectClosed, nullptr), 20032);
    EXPECT_EQ(CKVMDIChildWnd::MenuSelectPrompt(0, kMenuSelectPopup), 20010);
    EXPECT_EQ(CKVMDIChildWnd::MenuSelectPrompt(57603, 0), 57603);
}

TEST(Boxes, GoThroughTheFrameWithThePromptCaptionAndTheToolBoxesDisabled)
{
    MenuApp m;
    RecordingFrame& frame = m.frame();
    // Starting the application may have recorded calls already, and the comparison below expects
    // this box's calls alone.
    frame.toolboxCalls.clear();
    m.app.MessageBoxId(20150, 732, MB_OK, 0);
    ASSERT_EQ(m.answers.Shown().size(), 1u);
    EXPECT_EQ(m.answers.Shown().front().caption, CString("Problem"));
    EXPECT_EQ(m.answers.Shown().front().stringId, 20150u);
    // The tool boxes are disabled before the box and enabled after it, exactly once each. A
    // missing second call would leave them dead once the box has closed.
    EXPECT_EQ(frame.toolboxCalls, (std::vector<bool>{false, true}));
    // Without a prompt the box carries the edition's title.
    m.app.MessageBoxText("Done", kNoPrompt, MB_OK, 0);
    EXPECT_EQ(m.answers.Shown().back().caption, CString("Tracora"));
    EXPECT_TRUE(m.app.MessageBoxCaption.IsEmpty());
}

TEST(Boxes, ShowTheUsSpellingWhenTheProfileAsksForIt)
{
    // A string whose text changes in US English.
    UINT id = 0;
    // Takes the first text with lower-case "colour" in it, since the checks below search for
    // exactly that spelling.
    for (UINT i = 1; i < 65536 && id == 0; ++i) {
        const std::string* text = FindStringResource(i);
        if (text && text->find("colour") != std::string::npos)
            id = i;
    }
    ASSERT_NE(id, 0u);
    MenuApp m;
    m.app.MessageBoxId(static_cast<int>(id), kNoPrompt, MB_OK, 0);
    m.app.Profile.Language = 1;
    // The field holds the choice and this call passes it on, so the field is set first, both here
    // and when switching back.
    m.app.Profile.LanguageChanged(1);
    m.app.MessageBoxId(static_cast<int>(id), kNoPrompt, MB_OK, 0);
    m.app.Profile.Language = 0;
    m.app.Profile.LanguageChanged(0);
    ASSERT_EQ(m.answers.Shown().size(), 2u);
    EXPECT_NE(m.answers.Shown()[0].text.Find("colour"), -1);
    EXPECT_EQ(m.answers.Shown()[1].text.Find("colour"), -1);
    EXPECT_NE(m.answers.Shown()[1].text.Find("color"), -1);
}

TEST(Boxes, TooNewDataIsReportedOnceUnlessTheReportIsOff)
{
    MenuApp m;
    EXPECT_THROW(m.frame().ReportTooNew(), CUserException);
    EXPECT_EQ(m.answers.ShownIds(), (std::vector<UINT>{20150}));
    // The setting silences the box only. The exception is thrown either way, because it is what
    // ends the reading of data that is too new.
    m.app.Settings.m_tooNewMessage = FALSE;
    EXPECT_THROW(m.frame().ReportTooNew(), CUserException);
    EXPECT_EQ(m.answers.Shown().size(), 1u);
}

TEST(SettingsFiles, RoundTripAndReportFailuresWithTheFrameworkMessages)
{
    MenuApp m;
    RecordingFrame& frame = m.frame();
    const std::string path = (m.app.folder.Path() / "frame.oscfb").string();
    frame.settingsValue = 4711;
    ASSERT_TRUE(frame.SaveSettingsFile(6, CString(path)));
    // Cleared so that 4711 can only come back from the file.
    frame.settingsValue = 0;
    ASSERT_TRUE(frame.LoadSettingsFile(6, CString(path), TRUE));
    EXPECT_EQ(frame.settingsValue, 4711);
    EXPECT_EQ(frame.settingsKind, 6);
    EXPECT_TRUE(m.answers.Shown().empty());

    // A missing file is reported only when asked.
    const CString missing((m.app.folder.Path() / "none.oscfb").string());
    EXPECT_FALSE(frame.LoadSettingsFile(6, missing, FALSE));
    EXPECT_TRUE(m.answers.Shown().empty());
    EXPECT_FALSE(frame.LoadSettingsFile(6, missing, TRUE));
    ASSERT_EQ(m.answers.Shown().size(), 1u);

    // A short file fails inside the serializer and leaves the frame's message.
    const std::string shortFile = (m.app.folder.Path() / "short.oscfb").string();
    // The temporary stream is destroyed at the end of the statement, so the file is closed with
    // its single byte before it is loaded.
    std::ofstream(shortFile) << "x";
    EXPECT_FALSE(frame.LoadSettingsFile(6, CString(shortFile), FALSE));
    // Reported although the last argument was FALSE: that flag covers a file that is missing, not
    // one that fails while being read.
    EXPECT_EQ(m.answers.Shown().size(), 2u);

    // A file that cannot be made is told by its cause (here a folder that does not exist).
    const CString nowhere((m.app.folder.Path() / "no-folder" / "x.oscfb").string());
    EXPECT_FALSE(frame.SaveSettingsFile(6, nowhere));
    ASSERT_EQ(m.answers.Shown().size(), 3u);
    EXPECT_EQ(m.answers.Shown().back().text,
              nowhere + "\nCannot save the file there: its folder does not exist, or the name is too long."
                        "\nChoose another folder or a shorter name.");
}

TEST(SettingsFiles, TheDialogsRememberTheFolderAndCancelDoesNothing)
{
    MenuApp m;
    RecordingFrame& frame = m.frame();
    const std::string path = (m.app.folder.Path() / "kept.oscfb").string();
    frame.settingsValue = 12;
    CString folder;
    {
        // Plays the user for as long as the hook lives: it puts a path into the file dialog and
        // closes it with OK. The block ends the hook before the next one is set.
        CModalDialogHook choose([&](CDialog& dialog) {
            static_cast<CFileDialog&>(dialog).SetResult(path.c_str());
            return IDOK;
        });
        EXPECT_TRUE(frame.SaveSettingsDialog(6, 61440, 258, 257, &folder));
    }
    // The folder part of the chosen path comes back through the pointer, without a separator at
    // its end, and is handed to the dialogs that follow.
    EXPECT_EQ(folder, CString(m.app.folder.Path().string()));
    frame.settingsValue = 0;
    {
        CModalDialogHook cancel([](CDialog&) { return IDCANCEL; });
        EXPECT_FALSE(frame.LoadSettingsDialog(6, 61440, 258, 257, &folder));
    }
    // The saved file holds 12, so 0 shows that cancelling read nothing.
    EXPECT_EQ(frame.settingsValue, 0);
    {
        CModalDialogHook choose([&](CDialog& dialog) {
            static_cast<CFileDialog&>(dialog).SetResult(path.c_str());
            return IDOK;
        });
        EXPECT_TRUE(frame.LoadSettingsDialog(6, 61440, 258, 257, &folder));
    }
    EXPECT_EQ(frame.settingsValue, 12);
}

TEST(AppServices, WaitForKeyOrClickTakesThePressOffTheQueue)
{
    const UINT presses[] = {WM_KEYDOWN, WM_LBUTTONDOWN};
    for (UINT press : presses) {
        // An earlier press left in the shared queue could end the wait in place of the one posted
        // here.
        CInputQueue::Instance().Clear();
        // Posted before the wait begins, because nothing else in this test would end it.
        CInputQueue::Instance().Post({press, 0, 0});
        CKVWinApp::WaitForKeyOrClick();
        MSG msg;
        // Looks at the queue without removing anything. A press left there would reach the window
        // afterwards as ordinary input.
        EXPECT_FALSE(PeekMessage(&msg, 0, 0, PM_NOREMOVE)) << press;
    }
}

} // namespace

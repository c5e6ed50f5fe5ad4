// The frame's Information Area and International Settings commands: what goes into each dialog
// and what OK and Cancel leave behind in the bars and the edition profile.
#include <gtest/gtest.h>

#include "platform/ui/dialogdriver.h"
#include "shell/infodlg.h"
#include "shell/internationaldlg.h"
#include "tests/shell/mainframe/mainframefixture.h"

namespace {
constexpr UINT kCmdInformationArea = 33043;
constexpr UINT kCmdInternational = 33849;

// Keeps the commands sent to the frame, so the File New that follows OK can be seen.
struct CommandRecordingFrame : TestMainFrame {
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The id is the low word. It is stored before the base class handles the command, so a
        // command sent during the handling comes after it in the list.
        sent.push_back(static_cast<UINT>(LOWORD(static_cast<DWORD>(wParam))));
        return TestMainFrame::OnCommand(wParam, lParam);
    }
    std::vector<UINT> sent;
};
}

TEST(MainFrameInfoArea, HelpPlaceTravelsBothWaysBetweenTheBarsAndTheDialog)
{
    MainFrameApp app;
    ASSERT_TRUE(app.Start());
    TestMainFrame& frame = app.Frame();
    frame.SetNoDocument(FALSE);
    // Bars before (title, bottom) -> setting shown; setting chosen -> bars after.
    const struct {
        // With title and bottom bar both on, the title wins. Storing a choice leaves at most one
        // of them on, so choosing the title turns the bar off.
        int title, bar, shown, chosen;
    } cases[] = {{1, 1, kHelpPlaceTitle, kHelpPlaceOff},
                 {0, 1, kHelpPlaceBottom, kHelpPlaceTitle},
                 {0, 0, kHelpPlaceOff, kHelpPlaceBottom}};
    for (const auto& c : cases) {
        frame.HelpTitleShown = c.title;
        frame.HelpBarShown = c.bar;
        // The hook plays the user. The dialog is modal, so SendMessage below returns only after
        // the hook has answered, and the bars can be checked straight away.
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            // Adding the setting to the first button's id works only while the buttons' ids follow
            // the order of the kHelpPlace values.
            EXPECT_TRUE(drive.IsChecked(kInfoHelpOff + static_cast<UINT>(c.shown))) << c.shown;
            drive.Click(kInfoHelpOff + static_cast<UINT>(c.chosen));
            return IDOK;
        });
        frame.SendMessage(WM_COMMAND, kCmdInformationArea);
        EXPECT_EQ(frame.HelpTitleShown, c.chosen == kHelpPlaceTitle ? 1 : 0) << c.chosen;
        EXPECT_EQ(frame.HelpBarShown, c.chosen == kHelpPlaceBottom ? 1 : 0) << c.chosen;
    }
}

TEST(MainFrameInfoArea, OkStoresIntoTheAreasAndCancelKeepsThem)
{
    MainFrameApp app;
    ASSERT_TRUE(app.Start());
    TestMainFrame& frame = app.Frame();
    frame.SetNoDocument(FALSE);
    frame.TopArea().ShowLayer = 1;
    frame.TopArea().TextHeight = 14;
    frame.BottomArea().Display = {1, 1, 0, 0};
    frame.BottomAreaShown = 1;
    frame.ToolBarShown = 1;

    // Cancel goes first because it must leave the starting values in place for the OK round; the
    // other way round it would have nothing original to keep.
    for (int answer : {IDCANCEL, IDOK}) {
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            drive.Click(kInfoItemControls[kInfoItemLayer]);
            drive.Click(kInfoShowAbsolute);
            drive.Click(kInfoShowRelative);   // no coordinate display left
            drive.Click(kInfoToolBar);
            drive.Click(kInfoEntryPolar);
            drive.SetText(kInfoTextHeight, "20");
            drive.SetText(kInfoCoordinateHeight, "16");
            drive.SetText(kInfoHelpHeight, "18");
            return answer;
        });
        frame.SendMessage(WM_COMMAND, kCmdInformationArea);
        const bool ok = answer == IDOK;
        EXPECT_EQ(frame.TopArea().ShowLayer, ok ? 0 : 1);
        EXPECT_EQ(frame.TopArea().TextHeight, ok ? 20 : 14);
        EXPECT_EQ(frame.TopArea().EntryFlags[kEntryPol], ok ? 0 : 1);
        EXPECT_EQ(frame.BottomArea().Display, (ok ? std::array<int, 4>{0, 0, 0, 0} : std::array<int, 4>{1, 1, 0, 0}));
        // The dialog does not switch this area off directly: it disappears because both of its
        // coordinate displays were turned off.
        EXPECT_EQ(frame.BottomAreaShown, ok ? 0 : 1);
        EXPECT_EQ(frame.ToolBarShown, ok ? 0 : 1);
    }
    // OK ran last, so its values remain. The one coordinate height goes to two places, the top
    // area's coordinates and the bottom area's text.
    EXPECT_EQ(frame.TopArea().CoordinateTextHeight, 16);
    EXPECT_EQ(frame.BottomArea().TextHeight, 16);
    EXPECT_EQ(frame.HelpBar().TextHeight, 18);
    EXPECT_FALSE(frame.BottomArea().IsWindowVisible());
}

TEST(MainFrameInternational, OkStoresTheChoicesAndOpensADrawingWithoutTheDefaultSetup)
{
    MainFrameApp app;
    const auto links = app.folder.Path() / "links";
    // The factory has to be in place before Start, which creates the frame. The folder path is
    // captured by value, so the lambda holds its own copy.
    app.MainFrameFactory = [links] {
        auto* frame = new CommandRecordingFrame;
        frame->PartnerLinkFolder = links.string();
        return frame;
    };
    ASSERT_TRUE(app.Start());
    auto& frame = dynamic_cast<CommandRecordingFrame&>(app.Frame());
    CKVProgInfo& profile = app.Profile;
    profile.HideUnitsChoice = 1;   // as in a board edition

    {
        // The block ends this hook's life before the next one is installed, so each dialog meets
        // only its own answers.
        CModalDialogHook hook([](CDialog& d) {
            CDialogDriver(d).SelectItem(kInternationalCountry, kCountryUsa);
            return IDCANCEL;
        });
        frame.SendMessage(WM_COMMAND, kCmdInternational);
        EXPECT_EQ(profile.Country, 0);
        EXPECT_EQ(frame.NewDocumentsLoadDefaultSetup, 1);
        // Only the command that opened the dialog was sent: after Cancel no new drawing follows.
        EXPECT_EQ(frame.sent, std::vector<UINT>{kCmdInternational});
    }
    CModalDialogHook hook([](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_FALSE(drive.IsVisible(kInternationalUnits));
        EXPECT_TRUE(drive.IsVisible(kInternationalPaper));
        drive.SelectItem(kInternationalCountry, kCountryCustom);
        drive.SelectItem(kInternationalLanguage, 1);
        drive.SelectItem(kInternationalPaper, 1);
        return IDOK;
    });
    frame.sent.clear();
    frame.SendMessage(WM_COMMAND, kCmdInternational);
    EXPECT_EQ(profile.Country, kCountryCustom);
    EXPECT_EQ(profile.Language, 1);
    EXPECT_EQ(profile.PaperSizes, 1);
    // The units list was hidden, so OK leaves the units as they were while the language and paper
    // change.
    EXPECT_EQ(profile.NewDrawingUnits, 0);
    EXPECT_EQ(frame.NewDocumentsLoadDefaultSetup, 0);
    // File New comes second, sent while the settings command is still being handled. The default
    // setup is switched off by then, so it cannot replace the choices just made.
    EXPECT_EQ(frame.sent, (std::vector<UINT>{kCmdInternational, ID_FILE_NEW}));
}

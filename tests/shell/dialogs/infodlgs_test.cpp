// Information Area Setup and International Settings: values in and out, the edition's items,
// Set Defaults, refused heights, and the country choice driving the other three lists.
#include <array>

#include "dialogtestenv.h"
#include "platform/ui/dialogdriver.h"
#include "shell/infodlg.h"
#include "shell/internationaldlg.h"

namespace {

constexpr UINT kLayer = 116, kTrackWidth = 18459, kChangeTracks = 18460, kAdvanced = 107;

// The items a board edition offers: no Lock Fill, Change Line, Change Fill, Change Text,
// Change Dimensioning or Advanced Change.
constexpr std::array<int, kInfoItemCount> kBoardItems = {1, 1, 1, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0};

// Reads the entries of a combo box in list order. If the id is missing or is no combo box, the
// cast gives null, the loop never starts and the empty result fails the caller's comparison
// instead of crashing the test.
std::vector<CString> Items(CDialog& dlg, UINT id)
{
    std::vector<CString> out;
    auto* combo = dynamic_cast<CComboBox*>(dlg.GetDlgItem(id));
    for (int i = 0; combo && i < combo->GetCount(); ++i) {
        CString text;
        combo->GetLBText(i, text);
        out.push_back(text);
    }
    return out;
}

class InfoDlgTest : public DialogTest {
protected:
    // Gives the three heights different values, 16, 18 and 20, so that one landing in the wrong
    // box shows. Some switches start at 0, so that a click can turn them on as well as off.
    static void Fill(CInfoDlg& dlg)
    {
        dlg.Offered.fill(1);
        dlg.Items = {1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
        dlg.Entry = {1, 0, 1};
        dlg.Display = {1, 1, 0, 0};
        dlg.TextHeight = 16;
        dlg.CoordinateTextHeight = 18;
        dlg.HelpTextHeight = 20;
        dlg.HelpPlace = kHelpPlaceBottom;
        dlg.ToolBarOn = 1;
    }
};

TEST_F(InfoDlgTest, ShowsTheValuesAndStoresChangesOnlyOnOk)
{
    // Both passes make the same changes and differ only in the answer: Cancel must leave the
    // members as Fill set them, and OK must store the new values.
    for (int answer : {IDCANCEL, IDOK}) {
        CInfoDlg dlg(frame);
        Fill(dlg);
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            EXPECT_EQ(d.GetWindowText(), "Information Area Setup");
            EXPECT_EQ(drive.Text(kInfoTextHeight), "16");
            EXPECT_EQ(drive.Text(kInfoHelpHeight), "20");
            // The list must hold exactly the ten even heights from 12 to 30. The 13 typed further
            // down is not among them.
            std::vector<CString> heights;
            for (int h = 12; h <= 30; h += 2) heights.push_back(CString(std::to_string(h).c_str()));
            EXPECT_EQ(Items(d, kInfoCoordinateHeight), heights);
            EXPECT_TRUE(drive.IsChecked(kLayer));
            EXPECT_FALSE(drive.IsChecked(kInfoEntryRelative));
            EXPECT_TRUE(drive.IsChecked(kInfoHelpAtBottom));
            EXPECT_TRUE(drive.IsChecked(kInfoToolBar));
            if (answer == IDOK) {
                EXPECT_TRUE(SaveWindowImage(d, PicturePath("infoarea_103.png").string().c_str()));
            }
            drive.SetText(kInfoTextHeight, "22");
            drive.SetText(kInfoCoordinateHeight, "13");
            // Each of these clicks flips a switch: the layer item goes from 1 to 0 and the
            // advanced one from 0 to 1, Entry goes from {1, 0, 1} to {1, 1, 1}, and Display from
            // {1, 1, 0, 0} to {1, 1, 0, 1}.
            drive.Click(kLayer);
            drive.Click(kAdvanced);
            drive.Click(kInfoEntryRelative);
            drive.Click(kInfoShowAngle);
            drive.Click(kInfoHelpOnTitle);
            drive.Click(kInfoToolBar);
            return answer;
        });
        const int result = frame->RunModal(dlg);
        EXPECT_EQ(result, answer);
        if (answer == IDCANCEL) {
            EXPECT_EQ(dlg.TextHeight, 16);
            EXPECT_EQ(dlg.Items[kInfoItemLayer], 1);
            EXPECT_EQ(dlg.HelpPlace, kHelpPlaceBottom);
            continue;
        }
        EXPECT_EQ(dlg.TextHeight, 22);
        EXPECT_EQ(dlg.CoordinateTextHeight, 13);   // typed heights need not be in the list
        EXPECT_EQ(dlg.HelpTextHeight, 20);
        EXPECT_EQ(dlg.Items[kInfoItemLayer], 0);
        EXPECT_EQ(dlg.Items[kInfoItemAdvanced], 1);
        EXPECT_EQ(dlg.Entry, (std::array<int, 3>{1, 1, 1}));
        EXPECT_EQ(dlg.Display, (std::array<int, 4>{1, 1, 0, 1}));
        EXPECT_EQ(dlg.HelpPlace, kHelpPlaceTitle);
        EXPECT_EQ(dlg.ToolBarOn, 0);
    }
}

TEST_F(InfoDlgTest, BoardEditionHidesItsMissingItemsAndSetDefaultsTurnsOnTheRest)
{
    CInfoDlg dlg(frame);
        Fill(dlg);
    dlg.Offered = kBoardItems;
    // 14 is none of the heights set by Fill, and the switches below start at 0, so the values
    // expected after Set Defaults can only come from that click.
    dlg.DefaultTextHeight = 14;
    dlg.Entry = {0, 0, 0};
    dlg.Display = {0, 0, 0, 0};
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_TRUE(drive.IsVisible(kTrackWidth));
        EXPECT_TRUE(drive.IsVisible(kChangeTracks));
        EXPECT_FALSE(drive.IsVisible(kAdvanced));
        EXPECT_FALSE(drive.IsVisible(4601));   // Lock Fill
        drive.Click(kInfoSetDefaults);
        EXPECT_EQ(drive.Text(kInfoTextHeight), "14");
        EXPECT_EQ(drive.Text(kInfoCoordinateHeight), "14");
        EXPECT_EQ(drive.Text(kInfoHelpHeight), "14");
        EXPECT_FALSE(drive.IsChecked(kInfoToolBar));
        EXPECT_TRUE(drive.IsChecked(kInfoHelpOnTitle));
        return IDOK;
    });
    ASSERT_EQ(frame->RunModal(dlg), IDOK);
    // Set Defaults turns on the items offered and no others: index 4 goes from 0 to 1, while index
    // 3, which is not offered, stays 0.
    EXPECT_EQ(dlg.Items, kBoardItems);
    EXPECT_EQ(dlg.Entry, (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(dlg.Display, (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(dlg.TextHeight, 14);
    EXPECT_EQ(dlg.HelpTextHeight, 14);
    EXPECT_EQ(dlg.HelpPlace, kHelpPlaceTitle);
    EXPECT_EQ(dlg.ToolBarOn, 0);
}

TEST_F(InfoDlgTest, AHeightThatIsNoNumberOrNoSizeKeepsTheDialogOpen)
{
    // A word, an empty text, zero and a negative number, spread so that each of the three height
    // boxes refuses at least once.
    const struct {
        UINT combo;
        const char* text;
    } cases[] = {{kInfoTextHeight, "big"}, {kInfoCoordinateHeight, ""}, {kInfoHelpHeight, "0"}, {kInfoHelpHeight, "-4"}};
    for (const auto& c : cases) {
        // The recorded messages last for the whole test. Without this the second case would find
        // the first one's message as well.
        answers.Clear();
        CInfoDlg dlg(frame);
        Fill(dlg);
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            drive.SetText(c.combo, c.text);
            drive.Click(kLayer);
            // The refused OK comes back here with the dialog still open, so the hook can check the
            // message and then leave with Cancel.
            drive.PressOK();
            EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_INVALID_VALUE}) << c.text;
            return IDCANCEL;
        });
        EXPECT_EQ(frame->RunModal(dlg), IDCANCEL) << c.text;
        // The layer click was a sound change in itself; it must not be stored along with a refused
        // height.
        EXPECT_EQ(dlg.Items[kInfoItemLayer], 1) << c.text;
        EXPECT_EQ(dlg.TextHeight, 16) << c.text;
    }
}

class InternationalDlgTest : public DialogTest {};

TEST_F(InternationalDlgTest, CountryChoosesTheOtherListsAndCustomLetsThemBeChanged)
{
    CInternationalDlg dlg(frame);
    dlg.Country = kCountryUsa;
    // Index 1 is the U.S.A. entry of the paper and units lists, so the move to the U.K. entries at
    // index 0 under Custom can be seen.
    dlg.Language = dlg.PaperSizes = dlg.NewDrawingUnits = 1;
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_EQ(d.GetWindowText(), "International Settings");
        EXPECT_EQ(Items(d, kInternationalCountry), (std::vector<CString>{"U.K.", "U.S.A", "Custom..."}));
        EXPECT_EQ(Items(d, kInternationalUnits), (std::vector<CString>{"U.K. Metric", " U.S.A. Imperial"}));
        EXPECT_EQ(drive.Text(kInternationalPaper), "ANSI (imperial)");
        EXPECT_FALSE(drive.IsEnabled(kInternationalLanguage));
        EXPECT_TRUE(SaveWindowImage(d, PicturePath("international_4176.png").string().c_str()));

        // Custom starts from the U.K. entries, not from the country it leaves.
        drive.SelectItem(kInternationalCountry, kCountryCustom);
        EXPECT_EQ(drive.Text(kInternationalLanguage), "English (U.K.)");
        EXPECT_EQ(drive.Text(kInternationalPaper), "ISO (metric)");
        for (UINT id : {kInternationalLanguage, kInternationalPaper, kInternationalUnits})
            EXPECT_TRUE(drive.IsEnabled(id)) << id;
        // The one change made after Custom, so the result is the U.K. entries at 0 with only the
        // paper size at 1.
        drive.SelectItem(kInternationalPaper, 1);
        return IDOK;
    });
    ASSERT_EQ(frame->RunModal(dlg), IDOK);
    EXPECT_EQ(dlg.Country, kCountryCustom);
    EXPECT_EQ(dlg.Language, 0);
    EXPECT_EQ(dlg.PaperSizes, 1);
    EXPECT_EQ(dlg.NewDrawingUnits, 0);
}

TEST_F(InternationalDlgTest, HiddenRowsStillCarryTheirChoice)
{
    CInternationalDlg dlg(frame);
    dlg.ShowUnitsRow = 0;
    dlg.ShowPaperRow = 0;
    // Custom, because the U.S.A. choice greys the language list that this test has to change.
    dlg.Country = kCountryCustom;
    // Both hidden choices are 1, so a row that fell back to its first entry on OK would show as 0.
    dlg.PaperSizes = 1;
    dlg.NewDrawingUnits = 1;
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        for (UINT id : {kInternationalUnits, kInternationalUnitsLabel, kInternationalPaper, kInternationalPaperLabel})
            EXPECT_FALSE(drive.IsVisible(id)) << id;
        EXPECT_TRUE(drive.IsVisible(kInternationalLanguage));
        drive.SelectItem(kInternationalLanguage, 1);
        return IDOK;
    });
    ASSERT_EQ(frame->RunModal(dlg), IDOK);
    EXPECT_EQ(dlg.Language, 1);
    EXPECT_EQ(dlg.PaperSizes, 1);
    EXPECT_EQ(dlg.NewDrawingUnits, 1);
}

} // namespace

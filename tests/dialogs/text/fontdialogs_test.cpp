// The font management and font design dialogs as a user meets them, over temporary font folders:
// Manage Fonts renames, refuses taken names, deletes with the selection moving up, shares, and
// offers nothing on a missing font; Character Cell Adjustment enables by mode; Missing Fonts lists
// the names of each kind. A picture of each dialog is kept in the test output.
#include <filesystem>
#include <fstream>

#include "dialogs/text/fontdesigndlg.h"
#include "dialogs/text/fontdlgids.h"
#include "dialogs/text/fontmanagedlg.h"
#include "dialogs/text/missingfontsdlg.h"
#include "dialogtestenv.h"
#include "platform/base/messageservice.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogdriver.h"
#include "tests/support/testoutput.h"
#include "shell/invnodlg.h"
#include "text/fontdesignids.h"

namespace fs = std::filesystem;

namespace {

// Tests the font dialogs with a lambda in the user's place: a test builds a dialog on the
// fixture's frame, installs a CModalDialogHook and calls DoModal, which hands the opened dialog to
// the lambda. A dialog opened from another one reaches the same lambda while the outer Click or
// PressOK is still running, so such lambdas sort dialogs by type first. Expectations inside the
// lambda look at live controls; those after DoModal look at what the dialog left in its members.
// SetUp prepares a fresh user and shared folder for the test, and font files are judged by what is
// on disk.
class FontDialogsTest : public UnitsDialogTest {
protected:
    void SetUp() override
    {
        // The base class goes first, so that the settings below are laid over whatever it
        // prepares.
        UnitsDialogTest::SetUp();
        units.SelectLengthUnitByName("Millimetres");
        // The range test compares literal texts such as "50.00mm", so precision and decimal
        // character are fixed here.
        units.SelectLengthPrecisionByName("0.01");
        units.SetDecimalChar('.');
        // The running test's name is part of the path, which keeps the folders of different tests
        // apart.
        root = TestOutputFolder("dialogs") / ("fonts_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Files left by an earlier run would change the outcome: an old Delta.osf, for one, would
        // make the name Delta already taken.
        fs::remove_all(root);
        fs::create_directories(root / "user");
        fs::create_directories(root / "shared");
        // User folder first, shared folder second; Put and Has reach the same two places by the
        // names "user" and "shared".
        folders = {(root / "user").string(), (root / "shared").string()};
    }
    // The content is no real font, as these tests need just a file of that name. The temporary
    // stream closes at the end of the statement, so the file is complete before a dialog looks for
    // it. The area folder must exist already, since an ofstream creates no directories.
    void Put(const char* area, const char* name) const { std::ofstream(root / area / name) << "font"; }
    bool Has(const char* area, const char* name) const { return fs::exists(root / area / name); }
    // The image goes beside root, not into it, so clearing root in SetUp leaves the pictures
    // alone.
    void Picture(CWnd& dialog, const char* name) const
    {
        SaveWindowImage(dialog, (TestOutputFolder("dialogs") / name).string().c_str());
    }
    // A list of the dialog (Manage Fonts' font list unless told) as it stands.
    static std::vector<std::string> Listed(CDialog& d, UINT control = kCtlFontList)
    {
        std::vector<std::string> out;
        // A control that is absent or no list box gives an empty vector, so a wrong id fails the
        // comparison instead of dereferencing null.
        if (auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(control)))
            for (int i = 0; i < list->GetCount(); ++i) {
                CString text;
                list->GetText(i, text);
                out.emplace_back(text.c_str());
            }
        return out;
    }

    fs::path root;
    fontfolders::Folders folders;
};

} // namespace

// One lambda serves the manager and its child dialogs. Each click on Rename or Share enters it
// again with the child, so the two type checks must stand before the manager's own steps.
TEST_F(FontDialogsTest, ManageFontsRenamesRefusesTakenNamesDeletesAndShares)
{
    Put("user", "Alpha.osf");
    Put("user", "Beta.osf");
    Put("shared", "Gamma.osf");
    CManageKVFontsDlg dlg(frame);
    dlg.m_folders = folders;
    CScriptedAnswerer answers;
    // Counts the rename dialogs seen: the first types a taken name, the second a free one.
    int step = 0;
    CModalDialogHook hook([&](CDialog& d) -> int {
        CDialogDriver drive(d);
        if (dynamic_cast<CRenameFontDlg*>(&d)) {
            // Gamma.osf lies in the shared folder, so Gamma is taken although the user folder
            // lacks it; Delta exists in neither.
            drive.SetText(kCtlFontName, step == 0 ? "Gamma" : "Delta");
            Picture(d, "font_rename.png");
            ++step;
            drive.PressOK();
            // A refused name leaves the dialog open, and IDCANCEL then closes it without renaming;
            // an accepted one has ended it already.
            return d.IsEnded() ? IDOK : IDCANCEL;
        }
        if (dynamic_cast<CFontShareDlg*>(&d)) {
            // Delta lies in the user folder when this opens, hence the initial choice.
            EXPECT_TRUE(drive.IsChecked(kCtlNotShared));
            drive.Click(kCtlShared);
            Picture(d, "font_share.png");
            drive.PressOK();
            return d.IsEnded() ? IDOK : IDCANCEL;
        }
        // The list is filled by the running application, which a dialog test has not: the
        // entries are put in as it would list them.
        if (auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(kCtlFontList))) {
            list->ResetContent();
            // The names are in alphabetical order, so the row numbers used below hold whether or
            // not the list sorts.
            for (const char* name : {"Alpha", "Beta", "Gamma", "Lost (Missing)"})
                list->AddString(name);
        }
        // A missing font offers no file operation.
        drive.SelectItem(kCtlFontList, 3);
        // Row 3 is "Lost (Missing)", which has no file in either folder.
        EXPECT_FALSE(drive.IsEnabled(kCtlRenameFont));
        EXPECT_FALSE(drive.IsEnabled(kCtlDeleteFont));
        EXPECT_FALSE(drive.IsEnabled(kCtlShareButton));
        // Renaming Alpha to a shared font's name is refused; then to Delta it is done.
        drive.SelectItem(kCtlFontList, 0);
        EXPECT_TRUE(drive.IsEnabled(kCtlRenameFont));
        Picture(d, "font_manage.png");
        // Click returns after the nested rename dialog has closed, so its outcome can be checked
        // on the next line.
        drive.Click(kCtlRenameFont);
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_SHARED_FONT_EXISTS});
        EXPECT_TRUE(Has("user", "Alpha.osf"));
        // Selected anew, so the second attempt does not depend on what the refusal left selected.
        drive.SelectItem(kCtlFontList, 0);
        drive.Click(kCtlRenameFont);
        EXPECT_TRUE(Has("user", "Delta.osf"));
        EXPECT_FALSE(Has("user", "Alpha.osf"));
        // Delete asks, then removes the file.
        answers.Clear();
        // The answer must be queued before the click, because the question is put and answered
        // while Click runs.
        answers.QueueAnswer(IDYES);
        if (auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(kCtlFontList))) {
            // The rows are set to match the disk at this point: Beta and Delta in the user folder,
            // Gamma in the shared one.
            list->ResetContent();
            for (const char* name : {"Beta", "Delta", "Gamma"})
                list->AddString(name);
        }
        drive.SelectItem(kCtlFontList, 0);
        drive.Click(kCtlDeleteFont);
        EXPECT_EQ(answers.Shown().size(), 1u);
        EXPECT_FALSE(Has("user", "Beta.osf"));
        // Share moves Delta into the shared folder.
        if (auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(kCtlFontList))) {
            list->ResetContent();
            for (const char* name : {"Delta", "Gamma"})
                list->AddString(name);
        }
        drive.SelectItem(kCtlFontList, 0);
        // The nested share dialog ticks the shared choice and confirms before this returns.
        drive.Click(kCtlShareButton);
        EXPECT_TRUE(Has("shared", "Delta.osf"));
        EXPECT_FALSE(Has("user", "Delta.osf"));
        return IDOK;
    });
    dlg.DoModal();
}

// The same name is tried against both folders. Shared, Mine collides with the file in the user
// folder and is refused; not shared, it is that very file and may be replaced after a question.
TEST_F(FontDialogsTest, SaveAsFontRefusesTheOtherFoldersNameAndAsksBeforeOverwriting)
{
    Put("user", "Mine.osf");
    CScriptedAnswerer answers;
    CSaveKVFontDlg dlg(frame);
    dlg.m_folders = folders;
    CModalDialogHook hook([&](CDialog& d) -> int {
        CDialogDriver drive(d);
        Picture(d, "font_save.png");
        drive.SetText(kCtlFontName, "Mine");
        drive.Click(kCtlShareFont);
        drive.PressOK();
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_UNSHARED_FONT_EXISTS});
        // A second click takes the tick off again, so the target is the user folder once more.
        drive.Click(kCtlShareFont);
        answers.Clear();
        answers.QueueAnswer(IDYES);
        drive.PressOK();
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_OVERWRITE_QUESTION});
        return d.IsEnded() ? IDOK : IDCANCEL;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The typed name "Mine" comes back as a full path with the .osf extension added.
    EXPECT_EQ(dlg.m_target, root / "user" / "Mine.osf");
    EXPECT_TRUE(Has("user", "Mine.osf"));   // the old font stays until the new one is written
}

// First each mode in a fresh dialog left by Cancel, then one percent-mode dialog whose OK fails
// once and then succeeds.
TEST_F(FontDialogsTest, CellAdjustmentEnablesByModeAndChecksOnlyTheSidesSwitchedOn)
{
    struct Case {
        UINT mode;
        // Control ids expected in each state right after the mode is clicked. A value field such
        // as kCtlLeftAbs stays disabled even in its own mode until its switch is ticked.
        std::vector<UINT> enabled, disabled;
    } cases[] = {
        {kCtlModeCentre, {}, {kCtlLeftAbsOn, kCtlLeftAbs, kCtlLeftPercentOn, kCtlLeftPercent}},
        {kCtlModeAbsolute, {kCtlLeftAbsOn, kCtlRightAbsOn}, {kCtlLeftAbs, kCtlLeftPercentOn}},
        {kCtlModePercent, {kCtlLeftPercentOn, kCtlRightPercentOn}, {kCtlLeftAbsOn, kCtlLeftPercent}},
    };
    for (const Case& c : cases) {
        CKVCharWidthDlg dlg(frame);
        // Has to be set before DoModal; units belongs to the fixture and outlives the dialog.
        dlg.Units = &units;
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            drive.Click(c.mode);
            for (UINT id : c.enabled)
                EXPECT_TRUE(drive.IsEnabled(id)) << c.mode << " " << id;
            for (UINT id : c.disabled)
                EXPECT_FALSE(drive.IsEnabled(id)) << c.mode << " " << id;
            return IDCANCEL;
        });
        dlg.DoModal();
    }
    // Percent mode with the left side on: 51 is refused, 0 is taken; the right side is not read.
    std::vector<double> uppers;
    CKVCharWidthDlg dlg(frame);
    dlg.Units = &units;
    CModalDialogHook hook([&](CDialog& d) -> int {
        // The report opens while PressOK is still running. IDOK closes the report, not the dialog
        // beneath it.
        if (auto* report = dynamic_cast<CInvNoDlg*>(&d)) {
            uppers.push_back(report->Upper);
            return IDOK;
        }
        CDialogDriver drive(d);
        drive.Click(kCtlModePercent);
        drive.Click(kCtlLeftPercentOn);
        drive.SetText(kCtlLeftPercent, "51");
        // Were the unticked right side read, this text would bring a second report and a second
        // entry in uppers.
        drive.SetText(kCtlRightPercent, "junk");
        Picture(d, "font_cells.png");
        drive.PressOK();
        EXPECT_FALSE(d.IsEnded());
        drive.SetText(kCtlLeftPercent, "0");
        drive.PressOK();
        return d.IsEnded() ? IDOK : IDCANCEL;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(uppers, std::vector<double>{50.0});
    // Mode 2 is the percent mode clicked above.
    EXPECT_EQ(dlg.m_mode, 2);
    EXPECT_EQ(dlg.m_leftPercent, 0.0);
}

TEST_F(FontDialogsTest, ASpaceOutOfRangeIsReportedInTheFieldsUnit)
{
    struct Case {
        const char* unit;
        // 3 in is 76.2 mm, so both entries lie above the limit.
        const char* entered;   // more than 50 mm
        // Lower and upper limit joined by a space, as the hook joins them; 50 mm / 25.4 gives
        // 1.9685 in.
        const char* limits;
    };
    const Case cases[] = {
        {"Inches", "3", "0.000in 1.9685in"},
        {"Millimetres", "60", "0.00mm 50.00mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        units.SelectLengthUnitByName(c.unit);
        std::vector<std::string> limits;
        CKVCharWidthDlg dlg(frame);
        dlg.Units = &units;
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (dynamic_cast<CInvNoDlg*>(&d)) {
                // The first text is made a std::string because two character pointers cannot be
                // added.
                limits.push_back(std::string(drive.Text(kInvNoLowerText).c_str()) + " " + drive.Text(kInvNoUpperText).c_str());
                return IDOK;
            }
            drive.Click(kCtlModeAbsolute);
            drive.Click(kCtlLeftAbsOn);
            drive.SetText(kCtlLeftAbs, c.entered);
            drive.PressOK();
            // The OK was refused, so the dialog is still open and is left by Cancel.
            return IDCANCEL;
        });
        dlg.DoModal();
        EXPECT_EQ(limits, std::vector<std::string>{c.limits});
    }
}

// No expectation here: the test opens the frame settings and keeps their picture.
TEST_F(FontDialogsTest, DesignFramePicture)
{
    CKVFontSettingsDlg dlg(frame);
    dlg.Units = &units;
    CModalDialogHook hook([&](CDialog& d) -> int {
        Picture(d, "font_frames.png");
        return IDCANCEL;
    });
    dlg.DoModal();
}

TEST_F(FontDialogsTest, MissingFontsListsEachKindSortedWithoutEmptyNames)
{
    // Outline names come first, vector names second. Zeta stands before Alpha so that the sorting
    // shows, and each list has an empty name to drop.
    CMissingFontsDlg dlg({"Zeta Sans", "", "Alpha Serif"}, {"Mine", ""}, frame);
    CModalDialogHook hook([&](CDialog& d) -> int {
        EXPECT_EQ(Listed(d, kCtlMissingOutlineFonts), (std::vector<std::string>{"Alpha Serif", "Zeta Sans"}));
        EXPECT_EQ(Listed(d, kCtlMissingVectorFonts), std::vector<std::string>{"Mine"});
        Picture(d, "font_missing.png");
        CDialogDriver(d).PressOK();
        return d.IsEnded() ? IDOK : IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

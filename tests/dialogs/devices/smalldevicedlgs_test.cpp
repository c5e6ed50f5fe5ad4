// The language set-up, install and remove confirmation dialogs, driven as a user would.
#include <QApplication>
#include <QLabel>

#include "platform/base/stringtable.h"
#include "platform/ui/cwnd_p.h"
#include <string>

#include "devicedlgtest.h"
#include "dialogs/devices/devicedlgids.h"
#include "dialogs/devices/odinsdlg.h"
#include "dialogs/devices/plsetdlg.h"
#include "dialogs/devices/removepresetdlg.h"
#include "output/odevices.h"

namespace {

// Opens the plotter language, install and remove dialogs on real controls and compares the dialog
// objects' members before and after closing. A callback works the controls while the dialog is
// open, and the answer it returns closes the dialog. The language tests copy one shared setup into
// a new dialog for each run, so edits made in one case cannot leak into the next. The install test
// keeps one catalogue for all its dialogs, which hold only a pointer to it. Refusals are read from
// the fixture's records of reports and messages, which a looping test has to clear between cases.
class LanguageSetupTest : public DeviceDlgTest<CPLSetDlg> {
protected:
    void SetUp() override
    {
        DeviceDlgTest<CPLSetDlg>::SetUp();
        // The language is chosen before the fields are assigned, so the values below stand
        // whatever this call fills in.
        setup.SetLanguage(0, 0);
        setup.m_dUnitsPerMm = 40;
        setup.m_strFirstCommand = "IN;";
        setup.m_strLastCommand = "SP0;";
        setup.m_dMinCoord = -32768;
        setup.m_dMaxCoord = 32767;
        // Both switches start on, so a FALSE found later can only come from the dialog.
        setup.m_bUseArcCommand = TRUE;
        setup.m_bFastInitialZFeed = TRUE;
    }
    CPlotterLanguageSetup setup;
};

TEST_F(LanguageSetupTest, EditsComeBackOnOKAndNotOnCancel)
{
    for (const int answer : {IDCANCEL, IDOK}) {
        CPLSetDlg dlg(frame);
        dlg.m_setup.CopyFrom(setup);
        EXPECT_EQ(Run(dlg, [&](CDialogDriver& drive, CPLSetDlg&) {
                      EXPECT_EQ(drive.Text(kCtlUnitsPerMm), "40");
                      EXPECT_EQ(drive.Text(kCtlFirstCommand), "IN;");
                      EXPECT_EQ(drive.Text(kCtlMinCoord), "-32768");
                      EXPECT_TRUE(drive.IsChecked(kCtlUseArcCommand));
                      // The upper end of the accepted range 1..100000, so it must pass. The empty
                      // first command below must pass too.
                      drive.SetText(kCtlUnitsPerMm, "100000");
                      drive.SetText(kCtlFirstCommand, "");
                      drive.SetText(kCtlLastCommand, "PU;SP0;");
                      // The range is not compared: a minimum above the maximum is taken.
                      drive.SetText(kCtlMinCoord, "500");
                      drive.SetText(kCtlMaxCoord, "100");
                      // A click toggles the box: it opened checked, so after OK the member must
                      // read FALSE.
                      drive.Click(kCtlFastInitialZFeed);
                      return answer;
                  }),
                  answer);
        const CPlotterLanguageSetup& s = dlg.m_setup;
        // After Cancel one edited field stands for the rest: it was typed as 100000 and must still
        // be 40.
        if (answer == IDCANCEL) {
            EXPECT_DOUBLE_EQ(s.m_dUnitsPerMm, 40);
            continue;
        }
        EXPECT_DOUBLE_EQ(s.m_dUnitsPerMm, 100000);
        EXPECT_EQ(s.m_strFirstCommand, "");
        EXPECT_EQ(s.m_strLastCommand, "PU;SP0;");
        EXPECT_DOUBLE_EQ(s.m_dMinCoord, 500);
        EXPECT_DOUBLE_EQ(s.m_dMaxCoord, 100);
        EXPECT_FALSE(s.m_bFastInitialZFeed);
    }
    EXPECT_TRUE(reported.empty());
}

// Each case types one bad value over a valid setup, so the refusal and the focus can only belong
// to that field.
TEST_F(LanguageSetupTest, BadValuesAreRefusedWithTheFocusOnTheField)
{
    struct Case {
        UINT id;
        const char* typed;
        const char* limits;   // empty: the plain "Invalid value" message
    };
    // 0.5 and 100001 lie just outside the range, and a word gets the same range report. The
    // coordinates have no range to quote, so a word or an empty field gives the plain message.
    const Case cases[] = {
        {kCtlUnitsPerMm, "0.5", "1..100000"},
        {kCtlUnitsPerMm, "100001", "1..100000"},
        {kCtlUnitsPerMm, "many", "1..100000"},
        {kCtlMinCoord, "low", ""},
        {kCtlMaxCoord, "", ""},
    };
    for (const Case& c : cases) {
        // Both records outlive a dialog. Without clearing them, the counts below would include the
        // previous case.
        reported.clear();
        answers.Clear();
        CPLSetDlg dlg(frame);
        dlg.m_setup.CopyFrom(setup);
        UINT focus = 0;
        // Starts FALSE, so the case also fails if the callback never runs.
        BOOL open = FALSE;
        Run(dlg, [&](CDialogDriver& drive, CPLSetDlg& d) {
            drive.SetText(c.id, c.typed);
            // OK is pressed from inside the callback because the refusal has to be observed while
            // the dialog is still open. Returning IDCANCEL afterwards closes it.
            drive.PressOK();
            open = !d.IsEnded();
            focus = FocusedId(d);
            return IDCANCEL;
        });
        EXPECT_TRUE(open) << c.typed;
        EXPECT_EQ(focus, c.id) << c.typed;
        if (*c.limits) {
            // ASSERT rather than EXPECT, since the next line reads element 0 of a list that could
            // be empty.
            ASSERT_EQ(reported.size(), 1u) << c.typed;
            EXPECT_EQ(reported[0], c.limits);
        } else {
            EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_INVALID_VALUE}) << c.typed;
        }
    }
}

// A hidden switch is not simply left alone. With languages 1 and 23 both switches start on, are
// not shown, and come back off after OK.
TEST_F(LanguageSetupTest, TheLanguageDecidesWhichSwitchesAreOffered)
{
    struct Case {
        int language;
        BOOL arcShown, fastShown, arcAfter, fastAfter;
    };
    const Case cases[] = {
        {1, FALSE, FALSE, FALSE, FALSE},
        {23, FALSE, FALSE, FALSE, FALSE},
        {5, TRUE, FALSE, TRUE, FALSE},
        {6, FALSE, FALSE, TRUE, FALSE},   // arcs stay as they were
        {3, TRUE, TRUE, TRUE, TRUE},
    };
    for (const Case& c : cases) {
        CPLSetDlg dlg(frame);
        dlg.m_setup.CopyFrom(setup);
        // Set on the dialog's copy after CopyFrom, so the shared setup keeps its own language for
        // the next case.
        dlg.m_setup.m_nLanguage = c.language;
        Run(dlg, [&](CDialogDriver& drive, CPLSetDlg&) {
            EXPECT_EQ(drive.IsVisible(kCtlUseArcCommand), c.arcShown) << c.language;
            EXPECT_EQ(drive.IsVisible(kCtlFastInitialZFeed), c.fastShown) << c.language;
            // OK, not Cancel, because the values checked afterwards are those the dialog writes
            // when it is confirmed.
            return IDOK;
        });
        EXPECT_EQ(dlg.m_setup.m_bUseArcCommand, c.arcAfter) << c.language;
        EXPECT_EQ(dlg.m_setup.m_bFastInitialZFeed, c.fastAfter) << c.language;
    }
}

TEST_F(LanguageSetupTest, ACatalogueModelsSetupIsOnlyShown)
{
    CPLSetDlg dlg(frame);
    dlg.m_setup.CopyFrom(setup);
    // Zero makes the dialog view-only: OK disappears, Cancel reads "Close", and SetText returns
    // false because the field takes no typing.
    dlg.m_nEditable = 0;
    Run(dlg, [&](CDialogDriver& drive, CPLSetDlg& d) {
        EXPECT_EQ(drive.Text(kCtlUnitsPerMm), "40");
        EXPECT_FALSE(drive.IsVisible(IDOK));
        EXPECT_EQ(drive.Text(IDCANCEL), "Close");
        EXPECT_FALSE(drive.SetText(kCtlUnitsPerMm, "7"));
        EXPECT_FALSE(drive.IsEnabled(kCtlUseArcCommand));
        EXPECT_TRUE(SaveWindowImage(d, PicturePath("language_setup_233.png").string().c_str()));
        return IDCANCEL;
    });
    EXPECT_DOUBLE_EQ(dlg.m_setup.m_dUnitsPerMm, 40);
}

class InstallTest : public DeviceDlgTest<CODInsDlg> {};

TEST_F(InstallTest, InstallGivesTheChosenModelOrNoneWhenNothingMatches)
{
    // Declared before the dialogs that point to it, so it outlives them and the chosen model can
    // still be read after closing.
    CODevices catalogue;
    for (const char* name : {"Zeta Plotter", "Alpha Cutter", "Mid Mill"}) {
        auto* model = new CODevice;
        model->m_strName = name;
        catalogue.Append(model);
    }
    // Decides the line selected on opening. The case with line -1 selects nothing itself and must
    // still get "Mid Mill".
    catalogue.m_strCurrentName = "Mid Mill";
    struct Case {
        int line;   // -1: the selection the dialog opened with
        int answer;
        const char* chosen;   // nullptr: none
    };
    const Case cases[] = {{-1, IDOK, "Mid Mill"}, {0, IDOK, "Alpha Cutter"}, {2, IDCANCEL, nullptr}};
    for (const Case& c : cases) {
        CODInsDlg dlg(frame);
        dlg.m_pCatalogue = &catalogue;
        EXPECT_EQ(Run(dlg, [&](CDialogDriver& drive, CODInsDlg& d) {
                      auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(kCtlDeviceNames));
                      EXPECT_EQ(list->GetCount(), 3);
                      CString first;
                      list->GetText(0, first);
                      EXPECT_EQ(first, "Alpha Cutter");   // the list is sorted
                      EXPECT_EQ(drive.Text(IDOK), "Install");
                      if (c.line >= 0)
                          drive.SelectItem(kCtlDeviceNames, c.line);
                      return c.answer;
                  }),
                  c.answer);
        if (c.chosen) {
            ASSERT_NE(dlg.m_pChosen, nullptr);
            EXPECT_EQ(dlg.m_pChosen->m_strName, c.chosen);
        } else {
            EXPECT_EQ(dlg.m_pChosen, nullptr);
        }
    }

    // A catalogue that no longer holds the selected model installs nothing.
    CODInsDlg dlg(frame);
    dlg.m_pCatalogue = &catalogue;
    Run(dlg, [&](CDialogDriver&, CODInsDlg& d) {
        d.m_selectedName = "Gone";
        // Passes the member on to the controls. "Gone" matches none of the three names, so OK
        // finds no model and leaves the chosen pointer null.
        d.UpdateData(FALSE);
        catalogue.Remove(catalogue.FindByName("Alpha Cutter"));
        return IDOK;
    });
    EXPECT_EQ(dlg.m_pChosen, nullptr);
}

TEST_F(InstallTest, RemoveConfirmationShowsTheCallersTexts)
{
    CRemovePresetDlg dlg(frame);
    dlg.m_caption = "Delete User Device";
    dlg.m_name = "My cutter";
    dlg.m_question = "Are you sure?";
    // This dialog is not the fixture's own type, so the hook is set up directly. It must exist
    // before DoModal, which calls it and returns its answer.
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_EQ(d.GetWindowText(), "Delete User Device");
        EXPECT_EQ(drive.Text(kCtlRemoveDeviceName), "My cutter");
        EXPECT_EQ(drive.Text(kCtlRemoveQuestion), "Are you sure?");
        EXPECT_TRUE(SaveWindowImage(d, PicturePath("remove_device_186.png").string().c_str()));
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);

    // The deletion's own question, its warning on a line of its own, stands whole in its field.
    CRemovePresetDlg deletion(frame);
    deletion.m_caption = LoadStringOrMissing(550);
    deletion.m_name = "My cutter";
    deletion.m_question = LoadStringOrMissing(551);
    CModalDialogHook whole([&](CDialog& d) {
        auto* label = qobject_cast<QLabel*>(ui_detail::WidgetOf(d.GetDlgItem(kCtlRemoveQuestion)));
        // ASSERT cannot be used in a lambda that returns a value, because it expands to a plain
        // return. The check is therefore repeated as an if before the label is used.
        EXPECT_NE(label, nullptr);
        if (label) {
            // The label gets its final size only once the window is shown and its pending events
            // have run. Measuring earlier could compare the wrong height.
            d.ShowWindow(SW_SHOW);
            QApplication::processEvents();
            EXPECT_TRUE(label->text().contains("CAUTION! This is irreversible!"));
            // heightForWidth is the height the wrapped text needs at the label's present width. A
            // smaller label would cut off the last lines.
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        }
        return IDCANCEL;
    });
    EXPECT_EQ(deletion.DoModal(), IDCANCEL);
}

}  // namespace

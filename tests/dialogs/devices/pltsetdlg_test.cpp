// The pens and cutter set-up driven as a user would: which controls each output mode shows,
// the cutter's slots and the pens they leave out, the refusals with their limits, the units,
// editing a pen, and set-up files.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "devicedlgtest.h"
#include "dialogs/devices/devicedlgids.h"
#include "dialogs/devices/devicesetupdialogs.h"
#include "dialogs/devices/pendlg.h"
#include "dialogs/devices/pltsetdlg.h"
#include "output/odevice.h"
#include "output/plottersetup.h"
#include "tests/support/testoutput.h"

namespace {

// The fixture pairs a card cutter that has nearly every option with a set-up derived from it.
// Tests switch single options off or change the set-up, run the dialog through RunOn and read the
// outcome from dlg->m_setup.
class PlotterSetupTest : public DeviceDlgTest<CPltSetDlg> {
protected:
    void SetUp() override
    {
        DeviceDlgTest<CPltSetDlg>::SetUp();
        cutter.m_strName = "Card Cutter";
        cutter.m_nKind = kDeviceCutter;
        cutter.m_bPens = TRUE;
        cutter.m_bCardCutting = TRUE;
        cutter.m_bCreasingTool = TRUE;
        cutter.m_nToolChangeMode = kToolChangeProgrammablePen;
        cutter.m_nPressureControl = 2;
        // These limits come back in the refusal texts that the tests expect: force 30..200, speed
        // up to 600, slots 1..8 and cutter offset up to 0.35.
        cutter.m_dMinPressure = 30;
        cutter.m_dMaxPressure = 200;
        cutter.m_nProgPenSpeed = 0;
        cutter.m_dMaxSpeed = 600;
        cutter.m_nLowestPen = 1;
        cutter.m_nHighestPen = 8;
        cutter.m_bUpSpeed = TRUE;
        cutter.m_bProgCutterOffset = TRUE;
        cutter.m_dMaxCutterOffset = 0.35;
        cutter.m_nProgCutterType = 1;
        // Must follow the device fields above, since the defaults are taken from them, such as the
        // cutter in the highest slot, 8.
        setup.SetDefaultsFromDevice(&cutter);
        setup.m_nUnits = 1;
    }
    // Builds a fresh dialog from cutter and setup for each run. It is kept in dlg after it closes
    // so that the test can read its m_setup, until the next run replaces it. A template id of 0
    // means the one that suits the device.
    int RunOn(const std::function<int(CDialogDriver&, CPltSetDlg&)>& script, UINT templateId = 0)
    {
        dlg = std::make_unique<CPltSetDlg>(templateId ? templateId : CPltSetDlg::TemplateFor(cutter), cutter, setup, frame);
        return Run(*dlg, script);
    }
    // The item data of a line is its pen number. The order is the one on screen, highest number
    // first.
    static std::vector<int> ListedPens(CPltSetDlg& d)
    {
        auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(kCtlPenList));
        std::vector<int> numbers;
        for (int i = 0; list && i < list->GetCount(); ++i)
            numbers.push_back(static_cast<int>(list->GetItemData(i)));
        return numbers;
    }
    CODevice cutter;
    CPlotterSetup setup;
    std::unique_ptr<CPltSetDlg> dlg;
};

// Checks the choice of template without opening a dialog.
TEST_F(PlotterSetupTest, TheTemplateFollowsTheDevice)
{
    struct Case {
        int kind;
        BOOL pens, card;
        int pressure;
        UINT templateId;
    };
    // For a pen plotter the pressure value decides between the two pen templates. For a cutter,
    // card cutting comes before pressure: the row without pens, with card and pressure 2 gets the
    // card template, not the pressure one. Pressure counts only for the cutters without card
    // cutting.
    const Case cases[] = {
        {kDevicePenPlotter, TRUE, FALSE, 2, kTemplatePlotterPens}, {kDevicePenPlotter, TRUE, FALSE, 1, kTemplatePlotterPensPlain},
        {kDeviceCutter, TRUE, TRUE, 0, kTemplatePensCutterCard},   {kDeviceCutter, TRUE, FALSE, 0, kTemplatePensCutter},
        {kDeviceCutter, TRUE, FALSE, 2, kTemplatePensCutterPressure}, {kDeviceCutter, FALSE, TRUE, 2, kTemplateCutterCard},
        {kDeviceCutter, FALSE, FALSE, 1, kTemplateCutter},         {kDeviceCutter, FALSE, FALSE, 2, kTemplateCutterPressure},
    };
    for (const Case& c : cases) {
        CODevice d;
        d.m_nKind = c.kind;
        d.m_bPens = c.pens;
        d.m_bCardCutting = c.card;
        d.m_nPressureControl = c.pressure;
        EXPECT_EQ(CPltSetDlg::TemplateFor(d), c.templateId) << c.kind << c.pens << c.card << c.pressure;
    }
}

// Walks through the three output modes in one dialog, so controls must be hidden again as well as
// shown when the mode changes.
TEST_F(PlotterSetupTest, EachOutputModeShowsItsOwnSelection)
{
    RunOn([&](CDialogDriver& drive, CPltSetDlg& d) {
        EXPECT_EQ(d.GetWindowText(), "Card Cutter setup");
        // Cutter Only: no pens.
        EXPECT_TRUE(drive.IsChecked(kCtlCutterOnly));
        EXPECT_FALSE(drive.IsVisible(kCtlPenGroup));
        EXPECT_FALSE(drive.IsVisible(kCtlPenList));
        EXPECT_TRUE(drive.IsVisible(kCtlCutterGroup));
        EXPECT_TRUE(drive.IsVisible(kCtlCutAllSpeed));
        EXPECT_TRUE(drive.IsVisible(kCtlCutterPositionGroup));
        // Pens Only: no cutter.
        drive.Click(kCtlPensOnly);
        EXPECT_TRUE(drive.IsVisible(kCtlPenList));
        EXPECT_TRUE(drive.IsVisible(kCtlGlobalForce));
        EXPECT_FALSE(drive.IsVisible(kCtlCutterGroup));
        EXPECT_FALSE(drive.IsVisible(kCtlCutterOffset));
        EXPECT_FALSE(drive.IsVisible(kCtlCutterType));
        // Pens then Cutter: cut by colour, and Cut all cannot be chosen.
        drive.Click(kCtlPensThenCutter);
        EXPECT_TRUE(drive.IsVisible(kCtlPenList));
        // Nobody clicked this: choosing the mode switches to cutting by colour by itself, and the
        // next line shows that there is no way back to Cut all while it lasts.
        EXPECT_TRUE(drive.IsChecked(kCtlCutByColour));
        EXPECT_FALSE(drive.IsEnabled(kCtlCutAll));
        EXPECT_TRUE(drive.IsVisible(kCtlCutLines.group));
        EXPECT_FALSE(drive.IsVisible(kCtlScoreLines.group));
        drive.Click(kCtlScoreAndCut);
        EXPECT_TRUE(drive.IsVisible(kCtlScoreLines.group));
        EXPECT_TRUE(drive.IsVisible(kCtlUseCreasingTool));
        drive.Click(kCtlUseCreasingTool);
        // The creasing tool takes the place of scoring, so one group gives way to the other.
        EXPECT_FALSE(drive.IsVisible(kCtlScoreLines.group));
        EXPECT_TRUE(drive.IsVisible(kCtlCreaseLines.group));
        EXPECT_TRUE(SaveWindowImage(d, PicturePath("plotter_setup_20278.png").string().c_str()));
        return IDOK;
    });
    // The values are read from the dialog's own set-up after OK. Scoring stays on in it although
    // its group was hidden in favour of creasing.
    EXPECT_EQ(dlg->m_setup.m_nOutputMode, kOutputPensThenCutter);
    EXPECT_EQ(dlg->m_setup.m_nCutByColour, 1);
    EXPECT_TRUE(dlg->m_setup.m_bScoreLines && dlg->m_setup.m_bCutLines && dlg->m_setup.m_bUseCreasingTool);
}

// A device that gives no maximum speed has no speeds to set, but its passes are still chosen.
TEST_F(PlotterSetupTest, NoMaximumSpeedHidesTheSpeedsAndKeepsThePasses)
{
    // The set-up was already derived with a speed of 600, so the hidden fields must result from
    // the dialog looking at the device itself.
    cutter.m_dMaxSpeed = 0;
    RunOn([&](CDialogDriver& drive, CPltSetDlg&) {
        EXPECT_FALSE(drive.IsVisible(kCtlCutAllSpeed));
        EXPECT_TRUE(drive.IsVisible(kCtlCutAllPasses));
        drive.SetText(kCtlCutAllPasses, "3");
        drive.Click(kCtlCutByColour);
        drive.Click(kCtlScoreAndCut);
        EXPECT_FALSE(drive.IsVisible(kCtlCutLines.speed));
        EXPECT_TRUE(drive.IsVisible(kCtlCutLines.passes));
        EXPECT_FALSE(drive.IsVisible(kCtlScoreLines.speed));
        EXPECT_TRUE(drive.IsVisible(kCtlScoreLines.passes));
        // Returns to Cut all before OK, so the 3 typed earlier has to survive the change to
        // cutting by colour and back.
        drive.Click(kCtlCutAll);
        return IDOK;
    });
    EXPECT_EQ(dlg->m_setup.m_cutAll.m_nPasses, 3);
}

// Follows the slots of the cutter and the creasing tool as they take pens out of the list, then
// makes the two collide.
TEST_F(PlotterSetupTest, TheCuttersSlotsLeaveTheirPensOutAndTypingOneUsesThePens)
{
    // The defaults put the cutter in slot 8 and the creasing tool in slot 7.
    RunOn([&](CDialogDriver& drive, CPltSetDlg& d) {
        drive.SetText(kCtlCutterNumber, "6");   // typed in Cutter Only: the pens come into use
        EXPECT_TRUE(drive.IsChecked(kCtlPensThenCutter));
        // Of the pens 8 to 1 only 6 is missing. Slot 7 is still offered because the creasing tool
        // is not in use yet.
        EXPECT_EQ(ListedPens(d), (std::vector<int>{8, 7, 5, 4, 3, 2, 1}));
        drive.Click(kCtlScoreAndCut);
        drive.Click(kCtlUseCreasingTool);
        // Now the creasing tool claims 7 as well, so both 6 and 7 are gone.
        EXPECT_EQ(ListedPens(d), (std::vector<int>{8, 5, 4, 3, 2, 1}));
        return IDOK;
    });
    EXPECT_EQ(dlg->m_setup.m_nCutterNumber, 6);
    EXPECT_EQ(dlg->m_setup.m_nCreaseToolNumber, 7);

    // The same slot for both is refused.
    RunOn([&](CDialogDriver& drive, CPltSetDlg& d) {
        drive.Click(kCtlPensThenCutter);
        drive.Click(kCtlScoreAndCut);
        drive.Click(kCtlUseCreasingTool);
        // This run starts again from the fixture's set-up, where the cutter is in slot 8, so
        // typing 8 here makes the clash.
        drive.SetText(kCtlCreaseNumber, "8");
        drive.PressOK();
        // A refused OK leaves the dialog open with the focus in the field to correct. The script
        // then has to cancel it to get out.
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(FocusedId(d), kCtlCreaseNumber);
        return IDCANCEL;
    });
    // One message for the whole test, so the first run was accepted without any.
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_PLOTTER_SAME_SLOTS});
}

TEST_F(PlotterSetupTest, BadValuesAreRefusedWithTheirLimits)
{
    struct Case {
        UINT mode;
        UINT id;
        const char* typed;
        const char* limits;   // empty: accepted
    };
    // The limits themselves are allowed: 600 passes and 601 does not. The number of passes stops
    // at 32767, the largest signed 16-bit value, so 32768 is the first one refused. The "x" goes
    // through because a field of a tool that is not in use is not checked.
    const Case cases[] = {
        {kCtlPensOnly, kCtlGlobalSpeed, "600", ""},
        {kCtlPensOnly, kCtlGlobalSpeed, "601", "0.0mm/s..600.0mm/s"},
        {kCtlPensOnly, kCtlGlobalForce, "29", "30..200"},
        {kCtlPensOnly, kCtlCutAllPasses, "x", ""},   // the cutter is not in use
        {kCtlCutterOnly, kCtlCutAllPasses, "32768", "0..32767"},
        {kCtlCutterOnly, kCtlCutAllForce, "201", "30..200"},
        {kCtlCutterOnly, kCtlCutterOffset, "0.36", "0.00mm..0.35mm"},
        {kCtlCutterOnly, kCtlCutterNumber, "9", "1..8"},
        {kCtlCutterOnly, kCtlUpSpeed, "-1", "0.0mm/s..600.0mm/s"},
    };
    for (const Case& c : cases) {
        // Refusals are collected over the whole test, so they are cleared to leave just those of
        // this row.
        reported.clear();
        BOOL open = FALSE;
        UINT focus = 0;
        RunOn([&](CDialogDriver& drive, CPltSetDlg& d) {
            // The mode is chosen first because it decides which fields are shown and checked.
            drive.Click(c.mode);
            drive.SetText(c.id, c.typed);
            if (c.mode == kCtlCutterOnly)
                drive.Click(kCtlCutterOnly);   // a typed cutter slot chose the pens too
            drive.PressOK();
            // Read straight after OK and before the script returns, as the IDCANCEL below closes
            // the dialog in any case.
            open = !d.IsEnded();
            focus = FocusedId(d);
            return IDCANCEL;
        });
        ExpectTypedOutcome(c.id, c.typed, c.limits, open, focus);
    }
}

TEST_F(PlotterSetupTest, UnitsShowLengthsInInchesAndZeroABadValueSilently)
{
    // Chosen to show the rounding in both units: 0.254 mm is shown as 0.25 with two decimals, and
    // 0.254 / 25.4 is exactly 0.010 inch.
    setup.m_dCutterOffset = 0.254;
    RunOn([&](CDialogDriver& drive, CPltSetDlg&) {
        EXPECT_EQ(drive.Text(kCtlCutterOffset), "0.25mm");
        drive.SetText(kCtlUpSpeed, "fast");
        // Changing the unit reads the fields and writes them again in the new one. The word typed
        // above cannot be converted, so it becomes 0 with no message, unlike a bad value at OK.
        drive.Click(kCtlImperial);
        EXPECT_EQ(drive.Text(kCtlCutterOffset), "0.010in");
        // Only the number is compared, not the unit text behind it.
        EXPECT_EQ(drive.Text(kCtlUpSpeed).Left(3), "0.0");
        return IDOK;
    });
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(answers.Shown().empty());
    EXPECT_EQ(dlg->m_setup.m_nUnits, 0);
    EXPECT_DOUBLE_EQ(dlg->m_setup.m_dUpSpeed, 0);
}

TEST_F(PlotterSetupTest, ADeviceWithoutProgrammableSpeedMarksLinesAndHidesSpeeds)
{
    // The fixture has 0 here. With 1 the dialog says mark instead of score and drops the speeds,
    // the scoring passes and the choice of units.
    cutter.m_nProgPenSpeed = 1;
    // Set in advance so that the groups for scoring and cutting are there as soon as the dialog
    // opens, without any clicks.
    setup.m_nCutByColour = 1;
    setup.m_bScoreLines = TRUE;
    RunOn([&](CDialogDriver& drive, CPltSetDlg&) {
        EXPECT_EQ(drive.Text(kCtlScoreOnly), "Mark lines only");
        EXPECT_EQ(drive.Text(kCtlScoreLines.group), "Mark lines");
        EXPECT_FALSE(drive.IsVisible(kCtlImperial));
        EXPECT_FALSE(drive.IsVisible(kCtlMetric));
        EXPECT_TRUE(drive.IsVisible(kCtlScoreLines.group));
        EXPECT_FALSE(drive.IsVisible(kCtlScoreLines.speed));
        EXPECT_FALSE(drive.IsVisible(kCtlScoreLines.passes));
        EXPECT_FALSE(drive.IsVisible(kCtlCutLines.speed));
        return IDCANCEL;
    });
}

TEST_F(PlotterSetupTest, EditPenTakesTheEditedCopyOnOKOnly)
{
    struct Case {
        const char* diameter;
        const char* speed;
        const char* force;
        int answer;
        const char* limits;   // of the refused field; empty: accepted
    };
    // The first row is accepted. The next three each put one field out of range, the diameter, the
    // speed and the force in turn, so the limits shown belong to that field. The last row holds
    // good values but is cancelled.
    const Case cases[] = {
        {"10", "250", "50", IDOK, ""},
        {"10.01", "250", "50", IDOK, "0.00mm..10.00mm"},
        {"1", "601", "50", IDOK, "0.0mm/s..600.0mm/s"},
        {"1", "250", "20", IDOK, "30..200"},
        {"2", "100", "100", IDCANCEL, ""},
    };
    for (const Case& c : cases) {
        reported.clear();
        // Starts each row from the same defaults.
        setup.SetDefaultsFromDevice(&cutter);
        setup.m_nOutputMode = kOutputPensOnly;
        BOOL penOpen = FALSE;
        dlg = std::make_unique<CPltSetDlg>(CPltSetDlg::TemplateFor(cutter), cutter, setup, frame);
        dlg->Units = &units;
        // One hook serves three dialogs: the refusal, the pen dialog and the set-up dialog that
        // opens it. The first two are recognised before falling through to the set-up.
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (d.GetTemplateId() == kInvNoTemplate) {
                // Joins the two limits in the form the table uses, such as 30..200.
                reported.push_back(drive.Text(kInvNoLowerText) + ".." + drive.Text(kInvNoUpperText));
                return IDOK;
            }
            if (auto* pen = dynamic_cast<CPenDlg*>(&d)) {
                EXPECT_EQ(d.GetTemplateId(), kTemplateEditPen);
                // In Pens Only no slot is taken by a tool, so the list begins with pen 8.
                EXPECT_EQ(drive.Text(kCtlPenNumber), "8");
                drive.SetText(kCtlPenDiameter, c.diameter);
                drive.SetText(kCtlPenSpeed, c.speed);
                drive.SetText(kCtlPenForce, c.force);
                if (c.answer == IDOK)
                    drive.PressOK();
                // Noted before the dialog is closed by the return below. An accepted pen dialog
                // has already ended by then, and its values are kept even though the hook answers
                // IDCANCEL.
                penOpen = !pen->IsEnded();
                return IDCANCEL;
            }
            drive.Click(kCtlEditPen);   // the first line: the last pen
            return IDOK;
        });
        dlg->DoModal();
        const CPlotterPen* pen = dlg->m_setup.m_pens.FindById(8);
        ASSERT_NE(pen, nullptr);
        if (*c.limits) {
            EXPECT_TRUE(penOpen) << c.diameter;
            // An ASSERT, because the next line reads the first entry.
            ASSERT_EQ(reported.size(), 1u) << c.diameter;
            EXPECT_EQ(reported[0], c.limits);
        }
        if (c.answer == IDOK && !*c.limits) {
            EXPECT_DOUBLE_EQ(pen->m_dDiameter, 10);
            // The working width is not typed; a diameter of 10 is expected to bring 9 with it.
            EXPECT_DOUBLE_EQ(pen->m_dWorkingWidth, 9);
            EXPECT_DOUBLE_EQ(pen->m_dSpeed, 250);
            EXPECT_DOUBLE_EQ(pen->m_dForce, 50);
        } else {
            // The fixture's set-up still has the default pen, so equal diameters mean that the
            // edited copy was dropped.
            EXPECT_DOUBLE_EQ(pen->m_dDiameter, setup.m_pens.FindById(8)->m_dDiameter) << c.diameter;
        }
    }

    // Nothing selected: the pen must be chosen first.
    RunOn([&](CDialogDriver& drive, CPltSetDlg& d) {
        drive.Click(kCtlPensOnly);
        // Takes away the selection, which the dialog otherwise starts with, as the rows above edit
        // the first line without choosing it.
        dynamic_cast<CListBox*>(d.GetDlgItem(kCtlPenList))->SetCurSel(-1);
        drive.Click(kCtlEditPen);
        return IDCANCEL;
    });
    // The limit refusals above were dialogs caught by the hook, so this is the only message
    // recorded.
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_PLOTTER_SELECT_PEN});
}

TEST_F(PlotterSetupTest, SetupFilesSaveAndLoadAndADamagedOneChangesNothing)
{
    const std::filesystem::path folder = TestOutputFolder("plotter-setup");
    chosenFile = folder / "pens.plo";
    // A file left from an earlier run would let the existence check below pass without any saving.
    // Removing a file that is not there is no error.
    std::filesystem::remove(chosenFile);
    RunOn([&](CDialogDriver& drive, CPltSetDlg&) {
        drive.Click(kCtlPensOnly);
        drive.SetText(kCtlGlobalSpeed, "123");
        drive.Click(kCtlPlotterSave);
        // Saving writes the file at once, so cancelling the dialog does not matter to it.
        return IDCANCEL;
    });
    ASSERT_TRUE(std::filesystem::exists(chosenFile));
    EXPECT_EQ(fileTitles.back(), "Save Plotter Setup");

    RunOn([&](CDialogDriver& drive, CPltSetDlg&) {
        // The run starts from the fixture's set-up, which the cancelled run did not change, so the
        // value must come from the file when it appears.
        EXPECT_NE(drive.Text(kCtlGlobalSpeed), "123.0mm/s");
        drive.Click(kCtlPlotterLoad);
        EXPECT_EQ(drive.Text(kCtlGlobalSpeed), "123.0mm/s");
        // No mode was clicked in this run: it was loaded along with the speed.
        EXPECT_TRUE(drive.IsChecked(kCtlPensOnly));
        return IDOK;
    });
    EXPECT_DOUBLE_EQ(dlg->m_setup.m_dGlobalSpeed, 123);

    // A file cut short is refused with the program's message; the values stay.
    chosenFile = HalfCopyOf(chosenFile, folder / "cut.plo");
    // Forgets earlier messages so that the count below covers the damaged file alone.
    answers.Clear();
    RunOn([&](CDialogDriver& drive, CPltSetDlg&) {
        drive.Click(kCtlPensOnly);
        drive.Click(kCtlPlotterLoad);
        EXPECT_NE(drive.Text(kCtlGlobalSpeed), "123.0mm/s");
        return IDOK;
    });
    EXPECT_EQ(answers.Shown().size(), 1u);
    EXPECT_NE(dlg->m_setup.m_dGlobalSpeed, 123);
}

// Runs the set-up through the entry function used for a device, which works on the set-up the
// device holds.
TEST_F(PlotterSetupTest, ToolsEntryWritesTheEditedCopyBackOnOK)
{
    // The device must hold set-ups before the entry function has one to edit.
    ASSERT_TRUE(cutter.CreateSetups());
    // Both rounds type the same values into the same device, and the function must hand back the
    // answer the dialog was closed with.
    for (const int answer : {IDCANCEL, IDOK}) {
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            EXPECT_EQ(d.GetTemplateId(), kTemplatePensCutterCard);
            drive.Click(kCtlPensOnly);
            drive.SetText(kCtlGlobalSpeed, "321");
            return answer;
        });
        EXPECT_EQ(RunDrawingSetupDialog(cutter, &units, frame), answer);
    }
    // The cast checks that the device holds a plotter set-up and gives null otherwise, which the
    // ASSERT catches before the fields are read.
    const auto* held = dynamic_cast<const CPlotterSetup*>(cutter.GetDrawingSetup());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->m_nOutputMode, kOutputPensOnly);
    EXPECT_DOUBLE_EQ(held->m_dGlobalSpeed, 321);
}

}  // namespace

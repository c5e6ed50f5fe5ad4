// The board plot set-up dialog driven as a user would: pen or cutter and the properties each
// shows, values in both unit systems, the refusals and their limits, the cutter type, and what
// the Tools... entry takes back.
#include <functional>
#include <vector>

#include "dialogs/board/boardsetupdlg.h"
#include "dialogs/board/pcbplotsetupdlg.h"
#include "boardsetupdlgtest.h"
#include "focusedcontrol.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "output/odevice.h"
#include "platform/ui/dialogdriver.h"
#include "shell/invnodlg.h"

namespace {

// Drives CPCBPlotSetupDlg against a cutter that can also hold pens, and reads the outcome from the
// dialog's m_setup, from the reported limits or from the device itself. SetUp gives the device the
// capabilities that decide which fields appear and where their limits lie, then derives a set-up
// from it. A test adjusts cutter or setup first, builds a dialog from both and passes a script to
// Run, whose answer ends the dialog. Reports pile up in the inherited reported list, so a test
// that opens several dialogs clears it between them.
class PCBPlotSetupDlgTest : public BoardSetupDlgTest<CPCBPlotSetupDlg> {
protected:
    void SetUp() override
    {
        BoardSetupDlgTest::SetUp();
        cutter.m_strName = "Cutter";
        cutter.m_nKind = kDeviceCutter;
        cutter.m_bPens = TRUE;
        // Speed limit behind the refusals: 601 is rejected with 0.0mm/s..600.0mm/s. It is also the
        // cutter speed the first test finds in the set-up.
        cutter.m_dMaxSpeed = 600;
        cutter.m_nPressureControl = kForceByProgram;
        cutter.m_dMinPressure = 30;
        // Upper limit of the pen force, where 201 is refused. The lower limit reported there is 0,
        // not the minimum of 30 above.
        cutter.m_dMaxPressure = 200;
        cutter.m_nProgCutterType = kCutterTypeByProgram;
        cutter.m_bProgCutterOffset = TRUE;
        cutter.m_dMaxCutterOffset = 0.35;
        cutter.m_bUpSpeed = TRUE;
        ASSERT_TRUE(cutter.CreateSetups());
        // Has to follow the device's fields, since the set-up takes defaults such as the cutter
        // speed of 600 from them.
        setup.SetDefaultsFromDevice(&cutter);
        setup.m_nUnits = kBoardUnitsMetric;
        setup.m_nMode = kBoardModePen;
    }
    CODevice cutter;
    CPCBPlotSetup setup;
};

TEST_F(PCBPlotSetupDlgTest, ModeShowsThePensOrTheCuttersProperties)
{
    setup.m_pen.m_dDiameter = 0.5;
    setup.m_nCutterType = kCutterTypeWide;
    CPCBPlotSetupDlg dlg(cutter, setup, frame);
    Run(dlg, [](CDialogDriver& drive, CPCBPlotSetupDlg&) {
        EXPECT_TRUE(drive.IsChecked(boardplot::kCtlPlotPenMode));
        EXPECT_TRUE(drive.IsVisible(boardplot::kCtlPenGroup));
        EXPECT_TRUE(drive.IsVisible(boardplot::kCtlPenForce));
        EXPECT_FALSE(drive.IsVisible(boardplot::kCtlCutterGroup));
        EXPECT_EQ(drive.Text(boardplot::kCtlPenDiameter), "0.50mm");
        drive.Click(boardplot::kCtlPlotCutterMode);
        EXPECT_FALSE(drive.IsChecked(boardplot::kCtlPlotPenMode));
        EXPECT_FALSE(drive.IsVisible(boardplot::kCtlPenGroup));
        // Type and offset appear because the device sets m_nProgCutterType and
        // m_bProgCutterOffset; the next test clears both and finds the two fields hidden.
        for (UINT id : {boardplot::kCtlCutterGroup, boardplot::kCtlCutterDiameter, boardplot::kCtlCutterForce, boardplot::kCtlCutterType, boardplot::kCtlCutterOffset})
            EXPECT_TRUE(drive.IsVisible(id)) << id;
        EXPECT_EQ(drive.Text(boardplot::kCtlCutterType), "Wide (15U)");
        drive.Click(kCtlBoardImperial);
        EXPECT_EQ(drive.Text(boardplot::kCtlCutterOffset), "0.010in");
        // 600 mm/s is 600 * 60 / 25.4 = 1417.3 inches a minute.
        EXPECT_EQ(drive.Text(boardplot::kCtlCutterSpeed), "1417.3in/m");
        return IDOK;
    });
    EXPECT_EQ(dlg.m_setup.m_nMode, kBoardModeCutter);
    EXPECT_EQ(dlg.m_setup.m_nUnits, kBoardUnitsImperial);
    EXPECT_EQ(dlg.m_setup.m_nCutterType, kCutterTypeWide);
    // Exactly 600 must survive the change of units. The rounded text 1417.3in/m read back would
    // give 1417.3 * 25.4 / 60 = 599.99.
    EXPECT_DOUBLE_EQ(dlg.m_setup.m_dCutterSpeed, 600);
}

TEST_F(PCBPlotSetupDlgTest, TheDeviceDecidesTheModesAndTheOptionalFields)
{
    CODevice plotter;
    plotter.m_nKind = kDevicePenPlotter;
    plotter.m_bPens = TRUE;
    // With 1 the force field stays hidden, while the cutter's kForceByProgram shows it.
    plotter.m_nPressureControl = 1;
    ASSERT_TRUE(plotter.CreateSetups());
    CPCBPlotSetupDlg penOnly(plotter, setup, frame);
    Run(penOnly, [](CDialogDriver& drive, CPCBPlotSetupDlg&) {
        EXPECT_FALSE(drive.IsEnabled(boardplot::kCtlPlotCutterMode));
        // Click returns false on a disabled control, so the script cannot reach a mode the device
        // lacks.
        EXPECT_FALSE(drive.Click(boardplot::kCtlPlotCutterMode));
        EXPECT_TRUE(drive.IsEnabled(boardplot::kCtlPlotPenMode));
        EXPECT_FALSE(drive.IsVisible(boardplot::kCtlPenForce));
        EXPECT_FALSE(drive.IsVisible(kCtlBoardUpSpeedGroup));
        return IDCANCEL;
    });

    // The same cutter without pens, type or offset. Its pressure control is left alone, which is
    // why the force field is still expected below.
    cutter.m_bPens = FALSE;
    cutter.m_nProgCutterType = 0;
    cutter.m_bProgCutterOffset = FALSE;
    // The fixture starts in pen mode, which this device no longer offers.
    setup.m_nMode = kBoardModeCutter;
    CPCBPlotSetupDlg cutterOnly(cutter, setup, frame);
    Run(cutterOnly, [](CDialogDriver& drive, CPCBPlotSetupDlg&) {
        EXPECT_FALSE(drive.IsEnabled(boardplot::kCtlPlotPenMode));
        EXPECT_TRUE(drive.IsVisible(boardplot::kCtlCutterForce));
        EXPECT_FALSE(drive.IsVisible(boardplot::kCtlCutterType));
        EXPECT_FALSE(drive.IsVisible(boardplot::kCtlCutterTypeLabel));
        EXPECT_FALSE(drive.IsVisible(boardplot::kCtlCutterOffset));
        return IDCANCEL;
    });
}

TEST_F(PCBPlotSetupDlgTest, BadValuesOfTheShownModeAreRefusedWithTheirLimits)
{
    struct Case {
        int mode;
        UINT id;
        const char* typed;
        const char* limits;   // empty: accepted
    };
    // Limits follow from SetUp: speed 600, force 200, offset 0.35. Rows that type into the other
    // mode's field expect no refusal, because just the fields of the current mode are checked on
    // OK.
    const Case cases[] = {
        {kBoardModePen, boardplot::kCtlPenDiameter, "10", ""},
        {kBoardModePen, boardplot::kCtlPenDiameter, "10.01", "0.00mm..10.00mm"},
        // A pen draws no line; nor does one below half the field's last digit, which would show
        // as 0: the lower limit is that half digit, written with the digit that makes it true.
        {kBoardModePen, boardplot::kCtlPenDiameter, "0.00", "0.005mm..10.00mm"},
        {kBoardModePen, boardplot::kCtlPenDiameter, "0.004", "0.005mm..10.00mm"},
        {kBoardModePen, boardplot::kCtlPenDiameter, "0.005", ""},
        {kBoardModePen, boardplot::kCtlPenSpeed, "601", "0.0mm/s..600.0mm/s"},
        {kBoardModePen, boardplot::kCtlPenForce, "201", "0..200"},
        {kBoardModePen, boardplot::kCtlCutterDiameter, "wide", ""},   // the cutter is not in use
        {kBoardModeCutter, boardplot::kCtlCutterDiameter, "wide", "0.00mm..10.00mm"},
        {kBoardModeCutter, boardplot::kCtlCutterOffset, "0.36", "0.00mm..0.35mm"},
        {kBoardModeCutter, boardplot::kCtlPenDiameter, "11", ""},
        {kBoardModeCutter, kCtlBoardUpSpeed, "-1", "0.0mm/s..600.0mm/s"},
    };
    for (const Case& c : cases) {
        // Without this the reports of earlier rows would still be counted by the size check below.
        reported.clear();
        setup.m_nMode = c.mode;
        CPCBPlotSetupDlg dlg(cutter, setup, frame);
        BOOL stayedOpen = FALSE;
        UINT focus = 0;
        Run(dlg, [&](CDialogDriver& drive, CPCBPlotSetupDlg& d) {
            drive.SetText(c.id, c.typed);
            drive.PressOK();
            // Has to be read inside the script: once it returns IDCANCEL, a dialog that refused
            // the value is closed as well. The same holds for the focus.
            stayedOpen = !d.IsEnded();
            focus = FocusedId(d);
            return IDCANCEL;
        });
        const bool refused = *c.limits != 0;
        EXPECT_EQ(stayedOpen, refused) << c.id << " " << c.typed;
        if (!refused) {
            EXPECT_TRUE(reported.empty()) << c.id << " " << c.typed;
            continue;
        }
        // Guards the index in the next check; a wrong count leaves the whole test, so later rows
        // do not run.
        ASSERT_EQ(reported.size(), 1u) << c.id << " " << c.typed;
        EXPECT_EQ(reported[0], c.limits) << c.id << " " << c.typed;
        EXPECT_EQ(focus, c.id) << c.typed;
    }
}

TEST_F(PCBPlotSetupDlgTest, CutterTypeComesFromTheComboText)
{
    setup.m_nMode = kBoardModeCutter;
    struct Case {
        int index;   // -1: nothing chosen
        int type;
    };
    // The third line gives the fine type and the second the wide one. With nothing chosen, OK
    // falls back to the standard type instead of keeping an invalid choice.
    for (const Case& c : {Case{2, kCutterTypeFine}, Case{1, kCutterTypeWide}, Case{-1, kCutterTypeStandard}}) {
        // Each dialog starts from the same type, so that a different result can be put down to the
        // selection.
        setup.m_nCutterType = 0;
        CPCBPlotSetupDlg dlg(cutter, setup, frame);
        Run(dlg, [&](CDialogDriver& drive, CPCBPlotSetupDlg& d) {
            auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(boardplot::kCtlCutterType));
            EXPECT_EQ(combo->GetCount(), 3);
            if (c.index >= 0)
                drive.SelectItem(boardplot::kCtlCutterType, c.index);
            else
                combo->SetCurSel(-1);
            return IDOK;
        });
        EXPECT_EQ(dlg.m_setup.m_nCutterType, c.type) << c.index;
    }
}

TEST_F(PCBPlotSetupDlgTest, ToolsEntryTakesThePlotSetupBackOnOK)
{
    // This is the device's own set-up, not a copy, so changes taken back by the Tools... entry
    // show through the pointer after the runs.
    auto* held = dynamic_cast<CPCBPlotSetup*>(cutter.GetBoardSetup());
    ASSERT_NE(held, nullptr);
    held->m_nMode = kBoardModePen;
    // Cancel goes first: it must leave changed FALSE although the script has already switched the
    // mode and typed a force.
    for (const int answer : {IDCANCEL, IDOK}) {
        // RunBoardSetupDialog builds the dialog itself, so the fixture's Run, which needs a dialog
        // object, cannot be used here.
        CModalDialogHook hook([&](CDialog& d) -> int {
            // An invalid-number report would also arrive at this hook and fail here, which shows
            // that 150 was accepted within the limit of 200.
            EXPECT_EQ(d.GetTemplateId(), kTemplatePCBPlotSetup);
            CDialogDriver drive(d);
            drive.Click(boardplot::kCtlPlotCutterMode);
            drive.SetText(boardplot::kCtlCutterForce, "150");
            return answer;
        });
        BOOL changed = FALSE;
        EXPECT_EQ(RunBoardSetupDialog(cutter, TRUE, changed, frame), answer);
        EXPECT_EQ(changed, answer == IDOK ? TRUE : FALSE);
    }
    EXPECT_EQ(held->m_nMode, kBoardModeCutter);
    EXPECT_DOUBLE_EQ(held->m_dCutterForce, 150);
}

TEST_F(PCBPlotSetupDlgTest, PictureOfTheDialog)
{
    setup.m_nMode = kBoardModeCutter;
    setup.m_nCutterType = kCutterTypeFine;
    CPCBPlotSetupDlg dlg(cutter, setup, frame);
    Run(dlg, [this](CDialogDriver&, CPCBPlotSetupDlg& d) {
        EXPECT_EQ(frame->topPrompt, kPromptPCBPlotSetup);
        // The picture is written for people to look at; the test checks that saving works and does
        // not compare the image.
        EXPECT_TRUE(SaveWindowImage(d, PicturePath("pcb_plot_setup_20312.png").string().c_str()));
        return IDCANCEL;
    });
}

}  // namespace

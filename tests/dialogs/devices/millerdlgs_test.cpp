// The miller set-up and its step and tool dialogs driven as a user would: tool numbers the
// device allows, depths typed positive and held negative, coolant choices, what each output
// mode and machine language shows, the step and tool lists kept in order, and set-up files.
#include <filesystem>
#include <string>
#include <vector>

#include "devicedlgtest.h"
#include "dialogs/devices/devicedlgids.h"
#include "dialogs/devices/devicesetupdialogs.h"
#include "dialogs/devices/millerlistboxes.h"
#include "dialogs/devices/millerstepdlg.h"
#include "dialogs/devices/millmdlg.h"
#include "output/millersetups.h"
#include "output/odevice.h"
#include "tests/support/testoutput.h"

namespace {

// Runs the miller set-up dialog, and its step and tool dialogs on their own, against one device
// whose limits SetUp fixes. RunSetup builds a fresh set-up dialog from mill and setup and routes
// the dialogs opened inside it to a second script. RunEdit runs a single step or tool dialog and
// presses OK itself. Results are read from dlg->m_setup, which lives until the next RunSetup, or
// from the edited step or tool. The lists reported and answers collect across runs, so tests with
// several runs clear them where they count entries.
class MillerDialogsTest : public DeviceDlgTest<CMillMDlg> {
protected:
    void SetUp() override
    {
        DeviceDlgTest<CMillMDlg>::SetUp();
        mill.m_strName = "Bench Mill";
        mill.m_nKind = kDeviceMiller;
        mill.m_languageSetup.SetLanguage(2, kDeviceMiller);
        // The tool range that refusals report as 1..10.
        mill.m_nLowestTool = 1;
        mill.m_nHighestTool = 10;
        // Upper limit of depths, clearance and the parking height, and the height itself when
        // parking at the highest point.
        mill.m_dMaxZTravel = 20;
        // Limits the up speed as well as the horizontal feed; the vertical feed has its own limit
        // of 10 below.
        mill.m_dMaxHorizSpeed = 30;
        mill.m_dMaxVertSpeed = 10;
        // With this value the coolant choices include Min and On; 0 removes the coolant control
        // from the step dialog.
        mill.m_nCoolantControl = 3;
        mill.m_nSpindleControl = 2;
        mill.m_dMinSpindleSpeed = 1000;
        mill.m_dMaxSpindleSpeed = 20000;
        mill.m_bUpSpeed = TRUE;
        // Has to come after the device's fields, from which the defaults are taken. The set-up
        // then starts in multi-tool mode, which several tests rely on without clicking for it.
        setup.SetDefaultsFromDevice(&mill);
        setup.m_nUnits = 1;
    }
    int RunSetup(const std::function<int(CDialogDriver&, CMillMDlg&)>& script,
                 const std::function<int(CDialog&)>& sub = {})
    {
        // Replacing the dialog discards the previous run's m_setup, so a test must read its
        // results before it runs again.
        dlg = std::make_unique<CMillMDlg>(mill, setup, frame);
        dlg->Units = &units;
        // The base class's Run would not do here: its hook casts any other dialog to the set-up
        // dialog, while this one also meets the step and tool dialogs that open inside it.
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (d.GetTemplateId() == kInvNoTemplate) {
                reported.push_back(drive.Text(kInvNoLowerText) + ".." + drive.Text(kInvNoUpperText));
                return IDOK;
            }
            if (auto* files = dynamic_cast<CFileDialog*>(&d)) {
                fileTitles.push_back(files->m_ofn.lpstrTitle);
                files->SetResult(chosenFile.string().c_str());
                return IDOK;
            }
            if (auto* set = dynamic_cast<CMillMDlg*>(&d))
                return script(drive, *set);
            // A nested dialog for which the test gave no script is cancelled, so that the modal
            // run can end.
            return sub ? sub(d) : IDCANCEL;
        });
        return dlg->DoModal();
    }
    // Runs a step or tool dialog on its own; the script's answer ends it unless OK closed it.
    template <class Dlg>
    BOOL RunEdit(Dlg& edit, const std::function<void(CDialogDriver&)>& script)
    {
        edit.Units = &units;
        BOOL closed = FALSE;
        // The hook is entered again while PressOK runs: a refused value opens the invalid-number
        // dialog, whose limits are kept before control returns to the edit dialog's script.
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (d.GetTemplateId() == kInvNoTemplate) {
                reported.push_back(drive.Text(kInvNoLowerText) + ".." + drive.Text(kInvNoUpperText));
                return IDOK;
            }
            script(drive);
            drive.PressOK();
            // Asked before the answer is given, since the answer closes the dialog in either case.
            // This value is what RunEdit returns: TRUE when OK took the values.
            closed = edit.IsEnded();
            // Tells something where the value was refused; the tests compare it with the offending
            // control then.
            focus = FocusedId(d);
            // A dialog that refused its value is still open and would otherwise keep the modal
            // loop running.
            return closed ? IDOK : IDCANCEL;
        });
        edit.DoModal();
        return closed;
    }
    // Packs order and identity into one number: the order times 1000 plus the low byte of the
    // colour, which is red. Order 2 with RGB(5, 0, 0) gives 2005. Red stays below 256, so the two
    // parts cannot run into each other.
    static std::vector<int> Orders(const CMillerMultiSetup& s)
    {
        std::vector<int> orders;
        for (POSITION pos = s.m_steps.GetHeadPosition(); pos;)
            if (const CMillerStep* step = s.m_steps.GetStep(pos))
                orders.push_back(step->m_nOrder * 1000 + static_cast<int>(step->m_colour & 0xFF));
        return orders;
    }
    // Tool numbers in list order, not sorted here, so a comparison also checks that the list
    // itself keeps them sorted.
    static std::vector<int> Numbers(const CMillerMultiSetup& s)
    {
        std::vector<int> numbers;
        for (POSITION pos = s.m_tools.GetHeadPosition(); pos;)
            if (const CMillerTool* tool = s.m_tools.GetTool(pos))
                numbers.push_back(tool->GetNumber());
        return numbers;
    }
    // Selects by text, so the tests do not depend on line positions. A failed ASSERT leaves just
    // this helper; the calling script goes on.
    static void Choose(CDialogDriver& drive, CWnd& d, UINT id, const char* text)
    {
        auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(id));
        ASSERT_NE(combo, nullptr);
        const int line = combo->FindStringExact(-1, text);
        ASSERT_GE(line, 0) << text;
        drive.SelectItem(id, line);
    }
    CODevice mill;
    CMillerMultiSetup setup;
    // Held by the fixture so that m_setup can still be read after the dialog has closed.
    std::unique_ptr<CMillMDlg> dlg;
    UINT focus = 0;
};

TEST_F(MillerDialogsTest, ToolNumbersOfTheDeviceOrOfTheBoardToolsAreAccepted)
{
    struct Case {
        const char* number;
        BOOL accepted;
    };
    // 103 lies outside the device's 1..10 and is still accepted, while 106 and 99 are not. 0 and
    // 11 test the edges of the device's range, x a text that is no number.
    const Case cases[] = {{"10", TRUE}, {"103", TRUE}, {"1", TRUE}, {"0", FALSE},
                          {"11", FALSE}, {"99", FALSE}, {"106", FALSE}, {"x", FALSE}};
    for (const Case& c : cases) {
        reported.clear();
        // Both dialogs get the same number in each round, so a refused number leaves two reports,
        // the step dialog's first.
        CMillerStepDlg step(mill, CMillerStep(), frame);
        EXPECT_EQ(RunEdit(step, [&](CDialogDriver& drive) { drive.SetText(kCtlStepTool, c.number); }), c.accepted)
            << c.number;
        CMillerToolDlg tool(mill, CMillerTool(), frame);
        EXPECT_EQ(RunEdit(tool, [&](CDialogDriver& drive) { drive.SetText(kCtlToolNumber, c.number); }), c.accepted)
            << c.number;
        if (c.accepted)
            continue;
        // The report names the device's range alone, even though 103 is accepted too.
        EXPECT_EQ(reported, (std::vector<CString>{"1..10", "1..10"})) << c.number;
        // Comes from the tool dialog, which ran last and overwrote the step dialog's focus.
        EXPECT_EQ(focus, kCtlToolNumber);
    }
}

TEST_F(MillerDialogsTest, TheStepDialogTakesDepthsPositiveAndChecksThemAgainstTheMachine)
{
    CMillerStep start;
    // Shown as Min in the coolant list below.
    start.m_nCoolant = 1;
    CMillerStepDlg step(mill, start, frame);
    EXPECT_TRUE(RunEdit(step, [&](CDialogDriver& drive) {
        EXPECT_EQ(drive.Text(kCtlStepFinalDepth), "0.30mm");
        EXPECT_EQ(drive.Text(kCtlCoolant), "Min");
        EXPECT_TRUE(SaveWindowImage(step, PicturePath("miller_step_230.png").string().c_str()));
        // Typed as 0.5 and held as -0.5: the dialog turns the sign, and the default depth likewise
        // appears as a positive 0.30mm.
        drive.SetText(kCtlStepFinalDepth, "0.5");
        drive.SetText(kCtlStepOrder, "7");
        Choose(drive, step, kCtlCoolant, "On");
    }));
    EXPECT_DOUBLE_EQ(step.m_step.m_dFinalDepth, -0.5);
    EXPECT_EQ(step.m_step.m_nCoolant, kCoolantOn);
    EXPECT_EQ(step.m_step.m_nOrder, 7);

    struct Case {
        int language;
        UINT id;
        const char* typed;
        const char* limits;   // empty: accepted
    };
    // The first number picks the machine language, which decides the sign a start offset may have:
    // 1 passes with language 2 but is refused with 3, where the range is -20 to 0, and -1 passes
    // with 4. A final depth is typed positive, so -0.1 falls below its range.
    const Case cases[] = {
        {2, kCtlStepOrder, "0", "1..9999"},
        {2, kCtlStepOrder, "10000", "1..9999"},
        {2, kCtlStepClearance, "21", "0.00mm..20.00mm"},
        {2, kCtlStepStartOffset, "1", ""},
        {3, kCtlStepStartOffset, "1", "-20.00mm..0.00mm"},
        {4, kCtlStepStartOffset, "-1", ""},
        {2, kCtlStepFinalDepth, "-0.1", "0.00mm..20.00mm"},
    };
    for (const Case& c : cases) {
        reported.clear();
        // Set before the dialog is built, so that it opens with the language of this row.
        mill.m_languageSetup.SetLanguage(c.language, kDeviceMiller);
        CMillerStepDlg edit(mill, CMillerStep(), frame);
        const BOOL closed = RunEdit(edit, [&](CDialogDriver& drive) { drive.SetText(c.id, c.typed); });
        EXPECT_EQ(closed, *c.limits == 0) << c.id << " " << c.typed;
        if (*c.limits) {
            ASSERT_EQ(reported.size(), 1u) << c.typed;
            EXPECT_EQ(reported[0], c.limits) << c.typed;
            EXPECT_EQ(focus, c.id);
        }
    }

    // Without coolant on the device there is no coolant to choose.
    mill.m_nCoolantControl = 0;
    // Closing does not matter here, so the result of RunEdit is ignored; the checks are made while
    // the dialog is open.
    CMillerStepDlg dry(mill, CMillerStep(), frame);
    RunEdit(dry, [&](CDialogDriver& drive) {
        EXPECT_FALSE(drive.IsVisible(kCtlCoolant));
        EXPECT_FALSE(drive.IsVisible(kCtlCoolantLabel));
    });
}

TEST_F(MillerDialogsTest, TheToolDialogShowsWhatTheMachineTakes)
{
    struct Case {
        int language, spindle;
        BOOL offset, speed;
    };
    // Language and spindle control change together, so a row checks the combination and does not
    // tell which of the two hides a field.
    const Case cases[] = {{2, 2, TRUE, TRUE}, {3, 0, FALSE, FALSE}, {4, 1, FALSE, FALSE}};
    for (const Case& c : cases) {
        mill.m_languageSetup.SetLanguage(c.language, kDeviceMiller);
        mill.m_nSpindleControl = c.spindle;
        CMillerToolDlg tool(mill, CMillerTool(), frame);
        RunEdit(tool, [&](CDialogDriver& drive) {
            EXPECT_EQ(drive.IsVisible(kCtlToolOffset), c.offset) << c.language;
            EXPECT_EQ(drive.IsVisible(kCtlToolSpindle), c.speed) << c.language;
            drive.SetText(kCtlToolOffset, "x");   // hidden: not read
        });
        // Where the offset is shown, x is no number and gives one report; hidden, it is passed
        // over and OK closes the dialog.
        EXPECT_EQ(reported.size(), c.offset ? 1u : 0u) << c.language;
        reported.clear();
    }

    // The loop leaves language 4 and spindle control 1, with which the offset and spindle fields
    // used below would be hidden.
    mill.m_languageSetup.SetLanguage(2, kDeviceMiller);
    mill.m_nSpindleControl = 2;
    // Each value lies just outside its range: 21 above the travel of 20, 31 and 11 above the two
    // feed limits, 999 below the lowest spindle speed of 1000.
    const struct {
        UINT id;
        const char* typed;
        const char* limits;
    } refusals[] = {
        {kCtlToolDepthPerPass, "21", "0.00mm..20.00mm"},
        {kCtlToolDiameter, "1001", "0.00mm..1000.00mm"},
        {kCtlToolOffset, "-1001", "-1000.00mm..1000.00mm"},
        {kCtlToolHorizFeed, "31", "0.0mm/s..30.0mm/s"},
        {kCtlToolVertFeed, "11", "0.0mm/s..10.0mm/s"},
        {kCtlToolSpindle, "999", "1000..20000"},
    };
    for (const auto& r : refusals) {
        reported.clear();
        CMillerToolDlg tool(mill, CMillerTool(), frame);
        EXPECT_FALSE(RunEdit(tool, [&](CDialogDriver& drive) { drive.SetText(r.id, r.typed); })) << r.id;
        ASSERT_EQ(reported.size(), 1u) << r.id;
        EXPECT_EQ(reported[0], r.limits) << r.id;
        EXPECT_EQ(focus, r.id);
    }
    CMillerToolDlg tool(mill, CMillerTool(), frame);
    EXPECT_TRUE(RunEdit(tool, [&](CDialogDriver& drive) {
        drive.SetText(kCtlToolDiameter, "3");
        drive.SetText(kCtlToolSpindle, "15000");
    }));
    // The working width follows the typed diameter at nine tenths: 3 gives 2.7.
    EXPECT_DOUBLE_EQ(tool.m_tool.m_dWorkingWidth, 2.7);
    EXPECT_DOUBLE_EQ(tool.m_tool.m_dSpindleSpeed, 15000);
}

TEST_F(MillerDialogsTest, TheListsShowDepthsPositiveCoolantAndNoOffsetWhereThereIsNone)
{
    CMillerStepListBox steps;
    CMillerStep step;
    step.m_dFinalDepth = -0.5;
    step.m_nCoolant = 1;
    steps.m_pUnits = &units;
    steps.m_bMinimumCoolant = TRUE;
    // The list can be asked for its texts without a dialog. The held depth of -0.5 appears as
    // 0.50mm, and coolant 1 as Min because m_bMinimumCoolant is set.
    EXPECT_EQ(steps.ColumnTexts(step), (std::vector<CString>{"1", "1", "0.50mm", "2.00mm", "0.00mm", "Min"}));
    // The coolant column is dropped altogether, leaving five texts instead of six.
    steps.m_bShowCoolant = FALSE;
    EXPECT_EQ(steps.ColumnTexts(step).size(), 5u);

    CMillerToolListBox tools;
    CMillerTool tool;
    tools.m_pUnits = &units;
    tools.m_nToolOffsetMode = 2;
    tools.m_bShowSpindleSpeed = FALSE;
    // An offset that does not apply keeps its column and reads N/A, so the columns after it do not
    // shift.
    EXPECT_EQ(tools.ColumnTexts(tool)[3], "N/A");
    EXPECT_EQ(tools.ColumnTexts(tool).size(), 6u);
}

TEST_F(MillerDialogsTest, SingleToolTakesItsValuesAndShowsThemAgain)
{
    // Set on the fixture's set-up, not by a click, so the refusals at the end of the test also
    // open in single-tool mode, where their fields are shown.
    setup.m_bMultiTool = FALSE;
    RunSetup([&](CDialogDriver& drive, CMillMDlg& d) {
        EXPECT_EQ(d.GetWindowText(), "Bench Mill setup");
        EXPECT_EQ(frame->topPrompt, kPromptMillerSetup);
        EXPECT_TRUE(drive.IsVisible(kCtlSingleGroup));
        EXPECT_FALSE(drive.IsVisible(kCtlStepList));
        EXPECT_FALSE(drive.IsVisible(kCtlChangeGroup));
        EXPECT_TRUE(drive.IsVisible(kCtlParkGroup));
        EXPECT_TRUE(drive.IsVisible(kCtlSingleSpindle));
        drive.SetText(kCtlSingleDepth, "1.5");
        Choose(drive, d, kCtlCoolant, "Min");
        drive.SetText(kCtlSingleSpindle, "12000");
        drive.SetText(kCtlSingleDiameter, "2");
        // There and back through inches, which must lose neither the typed values nor the coolant
        // choice.
        drive.Click(kCtlImperial);
        drive.Click(kCtlMetric);
        EXPECT_EQ(drive.Text(kCtlSingleDepth), "1.50mm");
        EXPECT_EQ(drive.Text(kCtlCoolant), "Min");
        EXPECT_TRUE(SaveWindowImage(d, PicturePath("miller_setup_20295_single.png").string().c_str()));
        return IDOK;
    });
    const CMillerMultiSetup& s = dlg->m_setup;
    EXPECT_FALSE(s.m_bMultiTool);
    // Compared exactly: 1.5 mm written as 0.059in and read back would be 1.4986, which still shows
    // as 1.50mm but would fail here.
    EXPECT_DOUBLE_EQ(s.m_singleStep.m_dFinalDepth, -1.5);
    EXPECT_EQ(s.m_singleStep.m_nCoolant, 1);
    EXPECT_DOUBLE_EQ(s.m_singleTool.m_dSpindleSpeed, 12000);
    // Nine tenths of the typed diameter of 2.
    EXPECT_DOUBLE_EQ(s.m_singleTool.m_dWorkingWidth, 1.8);

    // The up speed is held to the horizontal limit of 30, not the vertical one of 10. The park
    // position may be negative in X, but its height may not.
    const struct {
        UINT id;
        const char* typed;
        const char* limits;
    } refusals[] = {
        {kCtlSingleClearance, "21", "0.00mm..20.00mm"},
        {kCtlSingleSpindle, "20001", "1000..20000"},
        {kCtlUpSpeed, "31", "0.0mm/s..30.0mm/s"},
        {kCtlParkX, "421", "-420.00mm..420.00mm"},
        {kCtlParkZ, "-1", "0.00mm..20.00mm"},
    };
    for (const auto& r : refusals) {
        reported.clear();
        BOOL open = FALSE;
        RunSetup([&](CDialogDriver& drive, CMillMDlg& d) {
            drive.SetText(r.id, r.typed);
            drive.PressOK();
            // Read before the script cancels the dialog, after which it would count as ended in
            // any case.
            open = !d.IsEnded();
            focus = FocusedId(d);
            return IDCANCEL;
        });
        EXPECT_TRUE(open) << r.id;
        ASSERT_EQ(reported.size(), 1u) << r.id;
        EXPECT_EQ(reported[0], r.limits) << r.id;
        EXPECT_EQ(focus, r.id);
    }
}

TEST_F(MillerDialogsTest, TheMachineDecidesWhichPositionsAreAsked)
{
    struct Case {
        int language, zPark, zChange;
        BOOL park, parkZ, change, changeZ;
    };
    // Languages 9 and 10 ask for no position at all. With language 2, a default height setting of
    // 2 hides just its own Z field: the third row from the end hides none of the change fields,
    // the last row none of the park fields.
    const Case cases[] = {
        {2, 0, 0, TRUE, TRUE, TRUE, TRUE},   {9, 0, 0, FALSE, FALSE, FALSE, FALSE},
        {10, 0, 0, FALSE, FALSE, FALSE, FALSE}, {2, 2, 0, TRUE, FALSE, TRUE, TRUE},
        {2, 0, 2, TRUE, TRUE, TRUE, FALSE},
    };
    for (const Case& c : cases) {
        mill.m_languageSetup.SetLanguage(c.language, kDeviceMiller);
        mill.m_nDefZPark = c.zPark;
        mill.m_nDefZChange = c.zChange;
        // Relies on the set-up starting in multi-tool mode; the single-tool dialog hides the
        // change group even with language 2.
        RunSetup([&](CDialogDriver& drive, CMillMDlg&) {
            EXPECT_EQ(drive.IsVisible(kCtlParkGroup), c.park) << c.language;
            EXPECT_EQ(drive.IsVisible(kCtlParkZ), c.parkZ) << c.language;
            EXPECT_EQ(drive.IsVisible(kCtlChangeGroup), c.change) << c.language;
            EXPECT_EQ(drive.IsVisible(kCtlChangeZ), c.changeZ) << c.language;
            return IDCANCEL;
        });
    }
}

TEST_F(MillerDialogsTest, SetDefaultsPutsTheMachinesPositionsBack)
{
    mill.m_nDefZPark = 1;     // the highest point
    mill.m_nDefZChange = 0;   // 2 mm above
    // Supplies the X and Y expected of the park point, worked out from the same device, so the
    // test holds no fixed position.
    CODeviceSetup expected;
    expected.SetDefaultParkPoint(&mill);
    RunSetup([&](CDialogDriver& drive, CMillMDlg&) {
        // The tool change fields belong to the multi-tool mode.
        drive.Click(kCtlMultiTool);
        // The 5 differs from the defaults checked below, 20, 2 and 0, so a button that does
        // nothing cannot pass.
        for (UINT id : {kCtlParkX, kCtlParkY, kCtlParkZ, kCtlChangeX, kCtlChangeY, kCtlChangeZ})
            drive.SetText(id, "5");
        drive.Click(kCtlParkDefaults);
        EXPECT_EQ(drive.Text(kCtlParkZ), "20.00mm");
        EXPECT_EQ(drive.Text(kCtlChangeZ), "5.00mm");   // the tool change keeps its typed values
        drive.Click(kCtlChangeDefaults);
        EXPECT_EQ(drive.Text(kCtlChangeX), "0.00mm");
        EXPECT_EQ(drive.Text(kCtlChangeZ), "2.00mm");
        return IDOK;
    });
    const CMillerMultiSetup& s = dlg->m_setup;
    EXPECT_DOUBLE_EQ(s.m_parkPoint.x, expected.m_parkPoint.x);
    EXPECT_DOUBLE_EQ(s.m_parkPoint.y, expected.m_parkPoint.y);
    // The highest point is the device's maximum Z travel of 20.
    EXPECT_DOUBLE_EQ(s.m_dParkZ, 20);
    EXPECT_DOUBLE_EQ(s.m_changePosition.z, 2);
}

TEST_F(MillerDialogsTest, StepsKeepTheirOrderAsTheyAreAddedEditedAndRemoved)
{
    // Clears the default steps, so that the list holds exactly the five made here.
    setup.m_steps.DeleteAll();
    for (int order = 1; order <= 5; ++order) {
        auto* step = new CMillerStep;
        step->m_nOrder = order;
        // The red part keeps a step's original order, so Orders can show which step went where
        // after renumbering.
        step->m_colour = RGB(order, 0, 0);
        setup.m_steps.AddTail(step);
    }
    auto select = [](CMillMDlg& d, int line) { d.Steps().SetCurSel(line); };
    // Passes the wanted order to the second script. It has to be set before the click, because the
    // step dialog opens and closes while the click is still running.
    int newOrder = 0;
    RunSetup(
        [&](CDialogDriver& drive, CMillMDlg& d) {
            EXPECT_TRUE(drive.IsVisible(kCtlStepList));
            EXPECT_TRUE(drive.IsVisible(kCtlCoolantLabel));
            // 5 to 2: before the old step 2.
            select(d, 4);
            newOrder = 2;
            drive.Click(kCtlEditStep);
            // The moved step arrives as 2005, and the old steps 2, 3 and 4 each move up one order
            // to make room.
            EXPECT_EQ(Orders(d.m_setup), (std::vector<int>{1001, 2005, 3002, 4003, 5004}));
            // The selection follows the moved step to its new line.
            EXPECT_EQ(d.Steps().GetSelectedEntry()->m_nOrder, 2);
            // 2 (the old step 2, now 3) to 5: after the step that has 5.
            select(d, 2);
            newOrder = 5;
            drive.Click(kCtlEditStep);
            // Moving down, the step ends as 5002 behind the old fifth, and the two steps between
            // close the gap: 4003 becomes 3003 and 5004 becomes 4004.
            EXPECT_EQ(Orders(d.m_setup), (std::vector<int>{1001, 2005, 3003, 4004, 5002}));
            // Added with the order 1: before the old first.
            newOrder = 1;
            drive.Click(kCtlAddStep);
            // The added step has no red in its colour, so order 1 gives plain 1000.
            EXPECT_EQ(Orders(d.m_setup).front(), 1000);
            EXPECT_EQ(d.m_setup.m_steps.GetCount(), 6);
            select(d, 0);
            drive.Click(kCtlRemoveStep);
            // Removing renumbers the rest, which brings back the list as it was before the
            // addition.
            EXPECT_EQ(Orders(d.m_setup), (std::vector<int>{1001, 2005, 3003, 4004, 5002}));
            d.Steps().SetCurSel(-1);
            // With no line selected this shows a message instead of opening the step dialog.
            drive.Click(kCtlEditStep);
            EXPECT_TRUE(SaveWindowImage(d, PicturePath("miller_setup_20295_multi.png").string().c_str()));
            return IDOK;
        },
        [&](CDialog& sub) -> int {
            CDialogDriver drive(sub);
            EXPECT_EQ(sub.GetTemplateId(), kTemplateMillerStep);
            drive.SetText(kCtlStepOrder, std::to_string(newOrder).c_str());
            drive.PressOK();
            return IDOK;
        });
    // Exactly one message in the whole run, from the edit without a selection.
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_MILL_SELECT_STEP});

    // Down to one step: Remove is refused.
    setup.m_steps.DeleteAll();
    setup.m_steps.AddDefault(&mill);
    RunSetup([&](CDialogDriver& drive, CMillMDlg& d) {
        EXPECT_FALSE(drive.IsEnabled(kCtlRemoveStep));
        // A click on the disabled button must have no effect: the last step stays.
        drive.Click(kCtlRemoveStep);
        EXPECT_EQ(d.m_setup.m_steps.GetCount(), 1);
        return IDCANCEL;
    });
}

TEST_F(MillerDialogsTest, AddDrawColoursAddsAStepForEachColourWithoutOne)
{
    setup.m_steps.DeleteAll();
    auto* red = new CMillerStep;
    red->m_colour = RGB(200, 0, 0);
    setup.m_steps.AddTail(red);
    for (const bool drawing : {false, true}) {
        RunSetup([&](CDialogDriver& drive, CMillMDlg& d) {
            // Without a source of colours, as in the first round, the button adds nothing.
            if (drawing)
                d.m_drawColours = [] { return std::vector<COLORREF>{RGB(30, 0, 0), RGB(200, 0, 0), RGB(60, 0, 0)}; };
            drive.Click(kCtlAddDrawColours);
            drive.Click(kCtlAddDrawColours);   // twice: no colour is left without a step
            return IDOK;
        });
        // Red 200 already has a step, so just 60 and 30 are added. They take the orders 2 and 3 in
        // that sequence, although the drawing names 30 first.
        const std::vector<int> expected = drawing ? std::vector<int>{1200, 2060, 3030} : std::vector<int>{1200};
        EXPECT_EQ(Orders(dlg->m_setup), expected);
    }
}

TEST_F(MillerDialogsTest, ToolsAreAddedSortedAndANumberInUseIsAskedOrRefused)
{
    struct Add {
        const char* number;
        int answer;   // to the overwrite question, 0 when none is asked
        std::vector<int> numbers;
        double diameterOf3;
    };
    // The set-up starts with tool 1 alone. An empty number keeps the one the dialog proposes, here
    // 2. Adding 1 again raises the overwrite question: No leaves the old tool, Yes replaces it.
    const Add adds[] = {
        {"", 0, {1, 2}, 0},   // the next free number
        {"3", 0, {1, 3}, 2},
        {"1", IDNO, {1}, 0},
        {"1", IDYES, {1}, 0},
    };
    for (const Add& a : adds) {
        answers.Clear();
        // Queued before the run, because the question comes up while the tool dialog's values are
        // being taken.
        if (a.answer)
            answers.QueueAnswer(a.answer);
        RunSetup(
            [&](CDialogDriver& drive, CMillMDlg&) {
                drive.Click(kCtlMultiTool);
                drive.Click(kCtlAddTool);
                return IDOK;
            },
            [&](CDialog& sub) -> int {
                CDialogDriver drive(sub);
                if (*a.number)
                    drive.SetText(kCtlToolNumber, a.number);
                drive.SetText(kCtlToolDiameter, "2");
                drive.PressOK();
                return IDOK;
            });
        // The second row expects 1 and 3, not 1, 2 and 3: the dialog edits its own copy, and OK
        // leaves the fixture's setup as it was.
        EXPECT_EQ(Numbers(dlg->m_setup), a.numbers) << a.number;
        EXPECT_EQ(answers.ShownIds(), a.answer ? std::vector<UINT>{IDS_MILL_TOOL_EXISTS} : std::vector<UINT>{});
        const double diameterOf1 = dlg->m_setup.m_tools.FindById(1)->m_dDiameter;
        // Tells a replaced tool from a kept one: 2 is the diameter typed, 0.3 the one tool 1 had.
        EXPECT_DOUBLE_EQ(diameterOf1, a.answer == IDYES ? 2 : 0.3) << a.number;
    }

    // Editing a tool to the number of another changes nothing.
    auto* second = new CMillerTool;
    second->SetNumber(4);
    setup.m_tools.InsertById(second);
    answers.Clear();
    RunSetup(
        [&](CDialogDriver& drive, CMillMDlg& d) {
            d.Tools().SetCurSel(1);
            drive.Click(kCtlEditTool);
            // The edit was refused, so tool 4 is still selected and is the one removed. That
            // leaves one tool, and the button goes grey.
            drive.Click(kCtlRemoveTool);
            EXPECT_FALSE(drive.IsEnabled(kCtlRemoveTool));
            return IDOK;
        },
        [&](CDialog& sub) -> int {
            CDialogDriver drive(sub);
            drive.SetText(kCtlToolNumber, "1");
            drive.PressOK();
            return IDOK;
        });
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_MILL_TOOL_NUMBER_USED});
    EXPECT_EQ(Numbers(dlg->m_setup), std::vector<int>{1});
}

TEST_F(MillerDialogsTest, AStepWhoseToolIsGoneIsRefusedOnOK)
{
    setup.m_steps.DeleteAll();
    auto* step = new CMillerStep;
    // 7 is within the device's range of 1 to 10, so the step is refused for the missing tool and
    // not for its number.
    step->SetToolNumber(7);
    setup.m_steps.AddTail(step);
    BOOL open = FALSE;
    RunSetup([&](CDialogDriver& drive, CMillMDlg& d) {
        drive.PressOK();
        open = !d.IsEnded();
        return IDCANCEL;
    });
    EXPECT_TRUE(open);
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text, "Tool number 7 has not been defined");
}

TEST_F(MillerDialogsTest, SetupFilesSaveAndLoadAndADamagedOneChangesNothing)
{
    const std::filesystem::path folder = TestOutputFolder("miller-setup");
    chosenFile = folder / "tools.mod";
    // A file left by an earlier run would let the check for its existence pass without a save.
    std::filesystem::remove(chosenFile);
    RunSetup([&](CDialogDriver& drive, CMillMDlg&) {
        drive.SetText(kCtlUpSpeed, "12");
        // Saves what the fields show, including the speed just typed, though the dialog is then
        // cancelled and never takes it by OK.
        drive.Click(kCtlSaveTools);
        return IDCANCEL;
    });
    ASSERT_TRUE(std::filesystem::exists(chosenFile));
    EXPECT_EQ(fileTitles.back(), "Save Modeller Setup");

    // A new dialog built from the unchanged setup, so the 12 it shows can come from the file
    // alone.
    RunSetup([&](CDialogDriver& drive, CMillMDlg&) {
        drive.Click(kCtlLoadTools);
        EXPECT_EQ(drive.Text(kCtlUpSpeed), "12.0mm/s");
        return IDOK;
    });
    EXPECT_EQ(fileTitles.back(), "Load Modeller Setup");
    EXPECT_DOUBLE_EQ(dlg->m_setup.m_dUpSpeed, 12);

    // Points the file dialogs at the damaged half, which the next load then reads.
    chosenFile = HalfCopyOf(chosenFile, folder / "cut.mod");
    answers.Clear();
    RunSetup([&](CDialogDriver& drive, CMillMDlg&) {
        drive.Click(kCtlLoadTools);
        // The load must leave the fields as they were instead of filling in what could be read
        // before the file broke off.
        EXPECT_NE(drive.Text(kCtlUpSpeed), "12.0mm/s");
        return IDOK;
    });
    // One message tells the user that the load failed.
    EXPECT_EQ(answers.Shown().size(), 1u);
    EXPECT_NE(dlg->m_setup.m_dUpSpeed, 12);
}

TEST_F(MillerDialogsTest, ToolsEntryWritesTheEditedCopyBackOnOK)
{
    // Gives the device the set-up that the Tools... entry edits and that is fetched again after
    // the runs.
    ASSERT_TRUE(mill.CreateSetups());
    for (const int answer : {IDCANCEL, IDOK}) {
        // RunDrawingSetupDialog builds the dialog itself, so RunSetup cannot be used and the test
        // brings its own hook.
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            EXPECT_EQ(d.GetTemplateId(), kTemplateMillerSetup);
            drive.Click(kCtlSingleTool);
            drive.SetText(kCtlSingleDepth, "2.5");
            // The OK run goes through the button, so the fields are checked and taken over before
            // the dialog ends.
            if (answer == IDOK)
                drive.PressOK();
            return answer;
        });
        EXPECT_EQ(RunDrawingSetupDialog(mill, &units, frame), answer);
    }
    // Fetched after both runs, so it makes no difference whether OK fills the held set-up or puts
    // another in its place.
    const auto* held = dynamic_cast<const CMillerMultiSetup*>(mill.GetDrawingSetup());
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->m_bMultiTool);
    EXPECT_DOUBLE_EQ(held->m_singleStep.m_dFinalDepth, -2.5);
}

}  // namespace

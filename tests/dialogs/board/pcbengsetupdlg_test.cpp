// The board engrave set-up dialog driven as a user would: values in both unit systems, the
// refusals with their limits and the focus on the field, what OK takes and Cancel leaves, the
// use checks and the tracks choice, the fields each device shows, and set-up files.
#include <filesystem>
#include <functional>
#include <vector>

#include "dialogs/board/boardsetupdlg.h"
#include "dialogs/board/pcbengsetupdlg.h"
#include "boardsetupdlgtest.h"
#include "focusedcontrol.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "output/odevice.h"
#include "output/odevices.h"
#include "output/deviceprofile.h"
#include "platform/base/messageservice.h"
#include "output/pcbplotsetup.h"
#include "platform/base/cfile.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialogdriver.h"
#include "shell/invnodlg.h"
#include "tests/support/testoutput.h"

namespace {

// A language with per-second metric feeds and tool positions, and one that places the tool
// itself.
constexpr int kPlainLanguage = 3;
constexpr int kLanguageWithoutPositions = 10;

class PCBEngSetupDlgTest : public BoardSetupDlgTest<CPCBEngSetupDlg> {
protected:
    // Describes a machine whose limits are easy to recognise in the tests: 10 mm of Z travel, 30
    // mm/s across, 10 mm/s down and a spindle from 1000 to 12000. The set-ups are created and the
    // defaults taken only when these values are in place. The units are set last, so that they
    // hold whatever the defaults say.
    void SetUp() override
    {
        BoardSetupDlgTest::SetUp();
        mill.m_strName = "Mill";
        mill.m_nKind = kDeviceMiller;
        mill.m_languageSetup.m_nLanguage = kPlainLanguage;
        mill.m_dMaxZTravel = 10;
        mill.m_dMaxHorizSpeed = 30;
        mill.m_dMaxVertSpeed = 10;
        mill.m_nSpindleControl = 2;
        mill.m_dMinSpindleSpeed = 1000;
        mill.m_dMaxSpindleSpeed = 12000;
        mill.m_bUpSpeed = TRUE;
        ASSERT_TRUE(mill.CreateSetups());
        setup.SetDefaultsFromDevice(&mill);
        setup.m_nUnits = kBoardUnitsMetric;
    }
    CODevice mill;
    CPCBEngraveSetup setup;
};

TEST_F(PCBEngSetupDlgTest, ShowsValuesInMetricAndInchAndSwitchesBackWithoutLoss)
{
    // 3 mm is 0.1181 inch and shows as 0.118in. 5 mm/s is 5 * 60 / 25.4 = 11.81 inches a minute
    // and shows as 11.8in/m.
    setup.m_engraver.m_dDiameter = 3;
    setup.m_engraver.m_dHorizontalFeed = 5;
    setup.m_dParkZ = -2.5;
    CPCBEngSetupDlg dlg(mill, setup, frame);
    Run(dlg, [](CDialogDriver& drive, CPCBEngSetupDlg&) {
        EXPECT_TRUE(drive.IsChecked(kCtlBoardMetric));
        EXPECT_EQ(drive.Text(kCtlEngraverFields[0]), "3.00mm");
        EXPECT_EQ(drive.Text(kCtlEngraverFields[3]), "5.0mm/s");
        EXPECT_EQ(drive.Text(kCtlParkZ), "-2.50mm");
        EXPECT_EQ(drive.Text(kCtlEngraverFields[5]), "12000");
        drive.Click(kCtlBoardImperial);
        EXPECT_EQ(drive.Text(kCtlEngraverFields[0]), "0.118in");
        EXPECT_EQ(drive.Text(kCtlEngraverFields[3]), "11.8in/m");
        drive.Click(kCtlBoardMetric);
        EXPECT_EQ(drive.Text(kCtlEngraverFields[0]), "3.00mm");
        // The dialog is left in inches, so OK finds rounded text in the fields. Read back, 0.118
        // inch would be 2.9972 mm, but the checks below demand exactly 3, so a field nobody typed
        // in must keep its stored value.
        drive.Click(kCtlBoardImperial);
        return IDOK;
    });
    EXPECT_EQ(dlg.m_setup.m_nUnits, kBoardUnitsImperial);
    EXPECT_DOUBLE_EQ(dlg.m_setup.m_engraver.m_dDiameter, 3);   // untouched fields keep full precision
    EXPECT_DOUBLE_EQ(dlg.m_setup.m_engraver.m_dHorizontalFeed, 5);
}

// Lengths are multiplied by 25.4, so 0.25 inch becomes 6.35 mm. Feeds are typed per minute and
// stored per second: 6 inches a minute is 6 * 25.4 / 60 = 2.54 mm/s, well within the 10 mm/s of
// the machine.
TEST_F(PCBEngSetupDlgTest, TypedInchesAreStoredInMillimetres)
{
    setup.m_nUnits = kBoardUnitsImperial;
    CPCBEngSetupDlg dlg(mill, setup, frame);
    Run(dlg, [](CDialogDriver& drive, CPCBEngSetupDlg&) {
        drive.SetText(kCtlEngraverFields[0], "0.25");
        drive.SetText(kCtlEngraverFields[4], "6");
        drive.SetText(kCtlParkX, "2");
        return IDOK;
    });
    EXPECT_DOUBLE_EQ(dlg.m_setup.m_engraver.m_dDiameter, 6.35);
    EXPECT_DOUBLE_EQ(dlg.m_setup.m_engraver.m_dVerticalFeed, 6 * 25.4 / 60);
    EXPECT_DOUBLE_EQ(dlg.m_setup.m_parkPoint.x, 50.8);
}

TEST_F(PCBEngSetupDlgTest, BadValuesAreRefusedWithTheirLimitsAndTheFocusOnTheField)
{
    struct Case {
        UINT id;
        const char* typed;
        const char* limits;   // empty: accepted
    };
    // The limits are those of the machine in SetUp and belong to the range themselves: 10 is taken
    // and 10.01 refused. Text that is no number, or no text at all, is answered with the same
    // limits as a value out of range. Park and change heights may lie on either side of zero, so
    // their range runs from -10 to 10.
    const Case cases[] = {
        {kCtlEngraverFields[0], "1001", "0.00mm..1000.00mm"},
        {kCtlEngraverFields[1], "10.01", "0.00mm..10.00mm"},
        {kCtlEngraverFields[1], "10", ""},
        {kCtlEngraverFields[3], "31", "0.0mm/s..30.0mm/s"},
        {kCtlEngraverFields[5], "999", "1000..12000"},
        {kCtlEngraverFields[2], "deep", "0.00mm..10.00mm"},
        {kCtlClearance, "-0.1", "0.00mm..10.00mm"},
        {kCtlBoardUpSpeed, "30.5", "0.0mm/s..30.0mm/s"},
        {kCtlParkZ, "-10", ""},
        {kCtlParkZ, "-10.01", "-10.00mm..10.00mm"},
        {kCtlChangeZ, "", "-10.00mm..10.00mm"},
    };
    setup.m_drills[1].m_bEnabled = TRUE;
    for (const Case& c : cases) {
        // Each case gets a new dialog and an empty list of messages, so a refusal cannot be
        // mistaken for one from the case before.
        reported.clear();
        CPCBEngSetupDlg dlg(mill, setup, frame);
        BOOL stayedOpen = FALSE;
        UINT focus = 0;
        const int result = Run(dlg, [&](CDialogDriver& drive, CPCBEngSetupDlg& d) {
            drive.SetText(c.id, c.typed);
            drive.PressOK();
            // Noted inside the hook, because the dialog is closed by the time Run returns.
            stayedOpen = !d.IsEnded();
            focus = FocusedId(d);
            // Closes a dialog that refused its OK. One that accepted has already ended with IDOK,
            // which is the result checked below.
            return IDCANCEL;
        });
        const bool refused = *c.limits != 0;
        EXPECT_EQ(stayedOpen, refused) << c.id << " " << c.typed;
        if (!refused) {
            EXPECT_EQ(result, IDOK) << c.id << " " << c.typed;
            EXPECT_TRUE(reported.empty()) << c.id << " " << c.typed;
            continue;
        }
        ASSERT_EQ(reported.size(), 1u) << c.id << " " << c.typed;
        EXPECT_EQ(reported[0], c.limits) << c.id << " " << c.typed;
        EXPECT_EQ(focus, c.id) << c.typed;
    }
}

// What the dialog opens with lies within the machine's speeds, so OK takes it as it stands:
// every board mill of the catalogue with its own values, and a set-up whose drill feed is
// faster than the machine goes, which opens at the machine's speed.
TEST_F(PCBEngSetupDlgTest, OpensWithinTheMachinesSpeedsAndOKTakesItUnchanged)
{
    CScriptedAnswerer answers;   // an optional machine package that is missing may say so
    CDeviceProfile profile;
    // Neither settings file exists, so the devices keep the values of the built-in list on every
    // computer.
    profile.m_programIni = "/nonexistent/ostrela.ini";
    profile.m_userIni = "/nonexistent/user.ini";
    CODevices list(profile);
    ASSERT_TRUE(list.SetDefaultList());
    std::vector<std::pair<CODevice*, const CPCBEngraveSetup*>> cases;
    // Keeps only the devices whose board set-up is an engrave set-up. The dynamic_cast gives null
    // for a device without a board set-up as well as for one with another kind.
    for (CODevice* d : list.Devices())
        if (const auto* board = dynamic_cast<const CPCBEngraveSetup*>(d->GetBoardSetup()))
            cases.emplace_back(d, board);
    // Without this the loop would pass on a list with no board mills in it.
    ASSERT_GT(cases.size(), 10u);
    // Faster than the 10 mm/s the mill allows, so the dialog has to lower it when it opens. If it
    // did not, OK would refuse a value the user never typed.
    setup.m_drills[0].m_dVerticalFeed = 15;
    cases.emplace_back(&mill, &setup);
    for (const auto& [device, given] : cases) {
        SCOPED_TRACE(device->m_strName.str());
        CPCBEngraveSetup values;
        // Works on a copy, so that switching all the tools on does not alter the set-up held by
        // the device.
        values.CopyFrom(*given);
        // Every tool in use, so that each feed is read.
        for (CBoardDrill& drill : values.m_drills)
            drill.m_bEnabled = TRUE;
        values.m_bSlotDrill = TRUE;
        reported.clear();
        CPCBEngSetupDlg dlg(*device, values, frame);
        const int result = Run(dlg, [](CDialogDriver& drive, CPCBEngSetupDlg&) {
            // A refused OK is turned into IDCANCEL, so the result tells whether the values were
            // taken as they stood.
            return drive.PressOK() ? IDOK : IDCANCEL;
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_TRUE(reported.empty()) << (reported.empty() ? "" : reported[0].str());
        for (const CBoardDrill& drill : dlg.m_setup.m_drills)
            EXPECT_LE(drill.m_dVerticalFeed, device->m_dMaxVertSpeed);
        EXPECT_LE(dlg.m_setup.m_engraver.m_dHorizontalFeed, device->m_dMaxHorizSpeed);
    }
    // Makes sure that the mill with the feed of 15 really was the last case and that its limit was
    // the lower value of 10.
    EXPECT_DOUBLE_EQ(cases.back().first->m_dMaxVertSpeed, 10);
}

// A position in X or Y has no limits here, so -5000 is stored as typed. Text that is no number
// gets the general message for an invalid value, and nothing is reported as out of range.
TEST_F(PCBEngSetupDlgTest, ParkAndChangeXYTakeAnyNumberAndRefuseOnlyWhatCannotBeRead)
{
    CScriptedAnswerer answers;
    CPCBEngSetupDlg dlg(mill, setup, frame);
    UINT focus = 0;
    BOOL stayedOpen = FALSE;
    Run(dlg, [&](CDialogDriver& drive, CPCBEngSetupDlg& d) {
        drive.SetText(kCtlParkX, "-5000");
        drive.SetText(kCtlChangeY, "north");
        drive.PressOK();
        stayedOpen = !d.IsEnded();
        focus = FocusedId(d);
        // The dialog is still open after the refusal, so the field is corrected and OK given
        // again. The X typed before the refusal must still be there.
        drive.SetText(kCtlChangeY, "12");
        return IDOK;
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_INVALID_VALUE});
    EXPECT_EQ(focus, kCtlChangeY);
    EXPECT_TRUE(reported.empty());
    EXPECT_DOUBLE_EQ(dlg.m_setup.m_parkPoint.x, -5000);
    EXPECT_DOUBLE_EQ(dlg.m_setup.m_changePosition.y, 12);
}

TEST_F(PCBEngSetupDlgTest, UseChecksEnableTheirFieldsAndMoveTheTracksChoice)
{
    setup.m_bSlotDrill = TRUE;
    // Zero gives the tracks to the engraver, and the slot drill is in use as well, so there is
    // another tool for the choice to move to.
    setup.m_nSlotDrillForTracks = 0;
    CPCBEngSetupDlg dlg(mill, setup, frame);
    Run(dlg, [](CDialogDriver& drive, CPCBEngSetupDlg&) {
        EXPECT_TRUE(drive.IsChecked(kCtlTracksByEngraver));
        EXPECT_FALSE(drive.IsEnabled(kCtlDrillDiameters[0]));
        drive.Click(kCtlDrillChecks[0]);
        EXPECT_TRUE(drive.IsEnabled(kCtlDrillDiameters[0]));
        EXPECT_TRUE(drive.IsEnabled(kCtlDrillFeeds[0]));
        EXPECT_TRUE(drive.IsEnabled(kCtlDrillSpindles[0]));
        EXPECT_FALSE(drive.IsEnabled(kCtlDrillDiameters[1]));

        // With the engraver out of use, the slot drill is the only cutter left and takes over the
        // tracks.
        drive.Click(kCtlEngraver);
        for (UINT id : kCtlEngraverFields)
            EXPECT_FALSE(drive.IsEnabled(id)) << id;
        EXPECT_TRUE(drive.IsChecked(kCtlTracksBySlotDrill));
        EXPECT_FALSE(drive.IsChecked(kCtlTracksByEngraver));
        drive.Click(kCtlSlotDrill);
        EXPECT_TRUE(drive.IsChecked(kCtlTracksByEngraver));   // with both out, the engraver stays
        EXPECT_FALSE(drive.IsEnabled(kCtlSlotDrillFields[0]));
        // Fields of a tool out of use are not checked.
        drive.SetText(kCtlEngraverFields[0], "");
        drive.SetText(kCtlSlotDrillFields[3], "fast");
        return IDOK;
    });
    EXPECT_EQ(dlg.GetResult(), IDOK);
    EXPECT_FALSE(dlg.m_setup.m_bEngraver);
    EXPECT_FALSE(dlg.m_setup.m_bSlotDrill);
    EXPECT_EQ(dlg.m_setup.m_nSlotDrillForTracks, 0);
    EXPECT_TRUE(dlg.m_setup.m_drills[0].m_bEnabled);
    EXPECT_DOUBLE_EQ(dlg.m_setup.m_engraver.m_dDiameter, setup.m_engraver.m_dDiameter);
}

TEST_F(PCBEngSetupDlgTest, TheDeviceDecidesWhichFieldsAreShown)
{
    // A language that places its own tool, no spindle control and no up speed.
    mill.m_languageSetup.m_nLanguage = kLanguageWithoutPositions;
    mill.m_nSpindleControl = 0;
    mill.m_bUpSpeed = FALSE;
    // Far above the 12000 of the mill. With no spindle control the field is hidden and empty, and
    // the value has to come through OK untouched, neither refused nor replaced by the empty text.
    setup.m_engraver.m_dSpindleSpeed = 99999;   // beyond the device: never checked while hidden
    CPCBEngSetupDlg dlg(mill, setup, frame);
    Run(dlg, [](CDialogDriver& drive, CPCBEngSetupDlg&) {
        for (UINT id : {kCtlParkGroup, kCtlChangeGroup, kCtlParkX, kCtlParkZ, kCtlChangeZ, kCtlCutterSpindleLabel,
                        kCtlDrillSpindleLabel, kCtlEngraverFields[5], kCtlSlotDrillFields[5], kCtlDrillSpindles[3],
                        kCtlBoardUpSpeedGroup, kCtlBoardUpSpeed})
            EXPECT_FALSE(drive.IsVisible(id)) << id;
        EXPECT_EQ(drive.Text(kCtlEngraverFields[5]), "");
        EXPECT_TRUE(drive.IsVisible(kCtlEngraverFields[0]));
        return IDOK;
    });
    EXPECT_EQ(dlg.GetResult(), IDOK);
    EXPECT_DOUBLE_EQ(dlg.m_setup.m_engraver.m_dSpindleSpeed, 99999);

    // Only the Z fields go when the device's Z modes leave them out; a group stays while it
    // holds a field.
    mill.m_languageSetup.m_nLanguage = kPlainLanguage;
    // Takes away the park height only. The change height stays, and so does the park group,
    // because it still holds the X field.
    mill.m_nDefZPark = 2;
    CPCBEngSetupDlg zless(mill, setup, frame);
    Run(zless, [](CDialogDriver& drive, CPCBEngSetupDlg&) {
        EXPECT_FALSE(drive.IsVisible(kCtlParkZ));
        EXPECT_FALSE(drive.IsVisible(kCtlParkZLabel));
        EXPECT_TRUE(drive.IsVisible(kCtlParkGroup));
        EXPECT_TRUE(drive.IsVisible(kCtlParkX));
        EXPECT_TRUE(drive.IsVisible(kCtlChangeZ));
        return IDCANCEL;
    });
}

TEST_F(PCBEngSetupDlgTest, SetDefaultTakesTheDevicesDefaults)
{
    // Two values away from the defaults, one in a field and one in a check, so the button has to
    // reset both kinds of control.
    setup.m_engraver.m_dDiameter = 2;
    setup.m_bSlotDrill = TRUE;
    CPCBEngSetupDlg dlg(mill, setup, frame);
    Run(dlg, [](CDialogDriver& drive, CPCBEngSetupDlg&) {
        drive.Click(kCtlBoardSetDefault);
        EXPECT_EQ(drive.Text(kCtlEngraverFields[0]), "0.30mm");
        EXPECT_FALSE(drive.IsChecked(kCtlSlotDrill));
        return IDOK;
    });
    // A set-up built fresh from the same device. Comparing whole set-ups also covers the values
    // that the dialog checks above do not look at.
    const CPCBEngraveSetup defaults(&mill);
    EXPECT_TRUE(dlg.m_setup.IsSameAs(defaults));
}

TEST_F(PCBEngSetupDlgTest, ToolsEntryWritesTheSetupBackOnOKOnlyAndTellsWhetherItChanged)
{
    // The set-up owned by the mill itself, not the one of the fixture, because RunBoardSetupDialog
    // works on the device directly.
    auto* held = dynamic_cast<CPCBEngraveSetup*>(mill.GetBoardSetup());
    ASSERT_NE(held, nullptr);
    held->m_engraver.m_dDiameter = 0.3;
    struct Case {
        int answer;
        const char* diameter;
        BOOL changed;
    };
    // The order matters, as each case starts from what the one before left in the device. Cancel
    // leaves the diameter at 0.3, typing 0.3 then counts as no change, and only the last case
    // makes it 0.5.
    for (const Case& c : {Case{IDCANCEL, "0.5", FALSE}, Case{IDOK, "0.3", FALSE}, Case{IDOK, "0.5", TRUE}}) {
        // Put back to 2 for each case, so that the 3 typed below is a new value every time. OK
        // writes it to the device, yet in the second case the set-up still counts as unchanged, so
        // the clearance alone does not set the mark.
        held->m_dClearance = 2;
        int templateId = 0;
        CModalDialogHook hook([&](CDialog& d) -> int {
            templateId = static_cast<int>(d.GetTemplateId());
            CDialogDriver drive(d);
            drive.SetText(kCtlEngraverFields[0], c.diameter);
            drive.SetText(kCtlClearance, "3");
            return c.answer;
        });
        // Starts as TRUE so that the two cases without a change show that the function clears it.
        BOOL changed = TRUE;
        EXPECT_EQ(RunBoardSetupDialog(mill, TRUE, changed, frame), c.answer);
        EXPECT_EQ(templateId, static_cast<int>(kTemplatePCBEngraveSetup));
        EXPECT_EQ(changed, c.changed) << c.answer << " " << c.diameter;
        // The values are written into the same object, so pointers to the set-up stay good after
        // the dialog.
        EXPECT_EQ(mill.GetBoardSetup(), held);
        EXPECT_DOUBLE_EQ(held->m_dClearance, c.answer == IDOK ? 3 : 2);
    }
    EXPECT_DOUBLE_EQ(held->m_engraver.m_dDiameter, 0.5);
}

TEST_F(PCBEngSetupDlgTest, ToolsEntryOpensNothingOutsideBoardModeOrForADataLink)
{
    // The hook would answer OK, so the IDCANCEL results below can only come from calls that opened
    // no dialog.
    CModalDialogHook hook([](CDialog&) { return IDOK; });
    // Starts as TRUE, so the refusal itself has to set it to FALSE.
    BOOL changed = TRUE;
    EXPECT_EQ(RunBoardSetupDialog(mill, FALSE, changed, frame), IDCANCEL);
    EXPECT_FALSE(changed);
    CODevice link;
    link.m_nKind = kDeviceLink;
    EXPECT_EQ(RunBoardSetupDialog(link, TRUE, changed, frame), IDCANCEL);
    EXPECT_EQ(hook.Calls(), 0);
}

TEST_F(PCBEngSetupDlgTest, SetupFilesRoundTripFittedToTheDeviceAndABadFileLeavesTheTypedValues)
{
    const auto folder = TestOutputFolder("pcbengsetupdlg");
    const auto saved = folder / "tools.pbt";
    // A plot set-up is no engrave set-up, and a cut-off file is no set-up at all.
    const auto foreign = folder / "plot.pbt";
    const auto cut = folder / "cut.pbt";
    {
        // The inner block closes archive and file, so that the plot set-up is completely written
        // before the dialog tries to load it.
        CFile file(foreign.string().c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        int aborted = 0;
        CPCBPlotSetup(&mill).SerializeEx(ar, kAbortNever, &aborted);
        ar.Close();
    }
    CScriptedAnswerer answers;
    CPCBEngSetupDlg dlg(mill, setup, frame);
    Run(dlg, [&](CDialogDriver& drive, CPCBEngSetupDlg&) {
        drive.SetText(kCtlEngraverFields[0], "0.4");
        drive.SetText(kCtlEngraverFields[3], "25");
        // The name that the fixture gives as the answer to the file dialog, so it has to be set
        // before each click on Save or Load.
        chosenFile = saved;
        drive.Click(kCtlBoardSave);
        EXPECT_TRUE(answers.Shown().empty());
        std::filesystem::copy_file(saved, cut, std::filesystem::copy_options::overwrite_existing);
        // Half of a good file begins correctly and then breaks off, so the fault shows only while
        // the values are being read.
        std::filesystem::resize_file(cut, std::filesystem::file_size(saved) / 2);

        // The machine is changed while the dialog is open. The saved feed of 25 was within the old
        // limit of 30 and must come in as 20.
        mill.m_dMaxHorizSpeed = 20;   // a slower machine loads the file
        // Typed over the saved 0.4, so that 0.40mm can return to the field only from the file.
        drive.SetText(kCtlEngraverFields[0], "1");
        drive.Click(kCtlBoardLoad);
        EXPECT_EQ(drive.Text(kCtlEngraverFields[0]), "0.40mm");
        EXPECT_EQ(drive.Text(kCtlEngraverFields[3]), "20.0mm/s");

        for (const auto& bad : {foreign, cut}) {
            answers.Clear();
            // A new value before each bad file. A load that cleared the fields or went halfway
            // before it failed would not leave 0.70mm standing.
            drive.SetText(kCtlEngraverFields[0], "0.7");
            chosenFile = bad;
            drive.Click(kCtlBoardLoad);
            EXPECT_EQ(answers.Shown().size(), 1u) << bad;
            EXPECT_EQ(drive.Text(kCtlEngraverFields[0]), "0.70mm") << bad;
        }
        return IDOK;
    });
    // One title for the save and three for the loads: the good file, the plot set-up and the
    // cut-off one.
    EXPECT_EQ(fileTitles, (std::vector<CString>{"Save PCB Engrave Setup", "Load PCB Engrave Setup",
                                                "Load PCB Engrave Setup", "Load PCB Engrave Setup"}));
    EXPECT_DOUBLE_EQ(dlg.m_setup.m_engraver.m_dDiameter, 0.7);
    // The feed from the one good load is still there after the two that failed.
    EXPECT_DOUBLE_EQ(dlg.m_setup.m_engraver.m_dHorizontalFeed, 20);
}

TEST_F(PCBEngSetupDlgTest, PictureOfTheDialog)
{
    // The slot drill and one of the drills are switched on, so the picture shows fields in use
    // beside fields that are greyed out.
    setup.m_bSlotDrill = TRUE;
    setup.m_drills[0].m_bEnabled = TRUE;
    CPCBEngSetupDlg dlg(mill, setup, frame);
    Run(dlg, [this](CDialogDriver&, CPCBEngSetupDlg& d) {
        EXPECT_EQ(frame->topPrompt, kPromptPCBEngraveSetup);
        EXPECT_TRUE(SaveWindowImage(d, PicturePath("pcb_engrave_setup_2100.png").string().c_str()));
        return IDCANCEL;
    });
}

}  // namespace

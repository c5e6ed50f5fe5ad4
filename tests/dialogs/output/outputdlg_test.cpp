// The output run dialog: what Output keeps and Cancel leaves, the controls each device and
// template shows, the refusals of copies and the adjustments made on Output.
#include <QApplication>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>

#include "dialogs/output/outputdlg.h"
#include "dialogtestenv.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "output/odevices.h"
#include "platform/ui/dialogdriver.h"
#include "shell/invnodlg.h"
#include "shell/kvmessagebox.h"

namespace {

// The device comes back as a raw pointer from new, and each caller here hands it straight to
// devices.Append.
CODevice* MakeDevice(const char* name, int kind, int route, int pageFeed)
{
    auto* device = new CODevice;
    device->m_strName = name;
    device->m_nKind = kind;
    device->m_nRoute = route;
    device->m_nPageFeedMode = pageFeed;
    // Tiling and fit are on for every device made here, so the devices of these tests differ only
    // in name, kind, route and page feed.
    device->m_bTiling = TRUE;
    device->m_bFit = TRUE;
    device->CreateSetups();
    return device;
}

// The fixture owns the device list and the fill values that the dialogs work on. GoogleTest builds
// a new fixture object for each test, so what one test changes in them does not reach the next.
// Within a test they live on from one dialog to another, and some tests rely on that.
class OutputDlgTest : public UnitsDialogTest {
protected:
    void SetUp() override
    {
        UnitsDialogTest::SetUp();
        // Units, precision and decimal character are fixed here so that no number shown or typed
        // depends on settings from elsewhere.
        units.SelectLengthUnitByName("Millimetres");
        units.SelectLengthPrecisionByName("0.01");
        units.SetShowUnit(FALSE);
        units.SetDecimalChar('.');
        // The order of appending differs from the sorted order in the dialog's device list.
        // Scripts select by list index, where Ejector is 0, Link 1, Mill 2 and Plotter 3, so a
        // device added here with another name can shift those indexes.
        ASSERT_TRUE(devices.Append(MakeDevice("Plotter", kDevicePenPlotter, kRoutePort, kPageFeedToEndGap)));
        ASSERT_TRUE(devices.Append(MakeDevice("Ejector", kDeviceCutter, kRoutePort, kPageFeedEject)));
        ASSERT_TRUE(devices.Append(MakeDevice("Link", kDeviceLink, kRoutePartner, kPageFeedToEndGap)));
        ASSERT_TRUE(devices.Append(MakeDevice("Mill", kDeviceMiller, kRouteFile, kPageFeedNone)));
        // Plotter is the device a dialog opens with. A test that needs another one sets the name
        // before it runs the dialog.
        devices.m_strCurrentName = "Plotter";
    }
    // The dialog receives the addresses of the fixture's members, so its changes show in devices
    // and fill after the run. Call this before Run. Of the options it sets only copies and the
    // range, so a test sets its own value for either of those after this call.
    void Prepare(COutputDlg& dlg)
    {
        dlg.Units = &units;
        dlg.m_pDevices = &devices;
        dlg.m_pOutputFill = &fill;
        // Two copies, so that a test can tell a count forced to 1 from one left as it was.
        dlg.m_options.copies = 2;
        dlg.m_options.outputRange = 0;
    }
    // Runs the dialog; the script drives it and its answer ends the run. Invalid-number
    // reports are answered with OK and their limits kept.
    int Run(COutputDlg& dlg, const std::function<int(CDialogDriver&, CDialog&)>& script)
    {
        // The hook answers every modal dialog raised while it is in scope, including one raised
        // from within the output dialog. The invalid-number report is therefore told apart by its
        // template number; without that check the script would run a second time, on the wrong
        // dialog.
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (d.GetTemplateId() == kInvNoTemplate) {
                // The limits are joined as one text, so a report with lower limit 1 and upper
                // limit 9999 is kept as "1..9999".
                reported.push_back(drive.Text(kInvNoLowerText) + ".." + drive.Text(kInvNoUpperText));
                return IDOK;
            }
            return script(drive, d);
        });
        return dlg.DoModal();
    }

    CODevices devices;
    COutputFillValues fill;
    // Run only adds to this list, so a test that runs several dialogs clears it between them.
    std::vector<CString> reported;
};

TEST_F(OutputDlgTest, OutputKeepsTheTypedValuesAndCancelReportsNothingKept)
{
    COutputDlg dlg(kTemplateOutputFull, frame);
    Prepare(dlg);
    const int result = Run(dlg, [](CDialogDriver& drive, CDialog&) {
        EXPECT_EQ(drive.Text(kCtlCopies), "2");
        // The typed count differs from the 2 that Prepare set, so the 3 found after the run can
        // only have come from this control.
        drive.SetText(kCtlCopies, "3");
        drive.Click(kCtlTile);
        drive.Click(kCtlRotated);
        // The port belongs to the device and not to the options, which is why it is checked on the
        // current device below.
        drive.SetText(kCtlPort, "COM2");
        return IDOK;
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_options.copies, 3);
    EXPECT_TRUE(dlg.m_options.tile);
    EXPECT_TRUE(dlg.m_options.rotated);
    EXPECT_EQ(devices.GetCurrentDevice()->m_strPort, "COM2");

    // The second dialog works on the same device list, so its port starts as the COM2 kept by the
    // first. Typing LPT3 and finding COM2 afterwards shows that Cancel wrote nothing to the
    // device.
    COutputDlg cancelled(kTemplateOutputFull, frame);
    Prepare(cancelled);
    EXPECT_EQ(Run(cancelled, [](CDialogDriver& drive, CDialog&) {
                  drive.SetText(kCtlCopies, "7");
                  drive.SetText(kCtlPort, "LPT3");
                  return IDCANCEL;
              }),
              IDCANCEL);
    EXPECT_EQ(devices.GetCurrentDevice()->m_strPort, "COM2");   // the device keeps its port
}

TEST_F(OutputDlgTest, TileAndFitExcludeEachOther)
{
    COutputDlg dlg(kTemplateOutputFull, frame);
    Prepare(dlg);
    Run(dlg, [](CDialogDriver& drive, CDialog&) {
        // Tile is clicked first, then Fit, then Tile again, so the exclusion is seen in both
        // directions. The last click decides what Output keeps: tile on, fit off.
        drive.Click(kCtlTile);
        EXPECT_TRUE(drive.IsChecked(kCtlTile));
        drive.Click(kCtlFit);
        EXPECT_TRUE(drive.IsChecked(kCtlFit));
        EXPECT_FALSE(drive.IsChecked(kCtlTile));
        drive.Click(kCtlTile);
        EXPECT_FALSE(drive.IsChecked(kCtlFit));
        return IDOK;
    });
    EXPECT_TRUE(dlg.m_options.tile);
    EXPECT_FALSE(dlg.m_options.fit);
}

TEST_F(OutputDlgTest, CopiesOutsideOneToNineThousandNineHundredNinetyNineAreRefused)
{
    // The three texts cover one below the lower limit, one above the upper limit, and one that is
    // no number at all. All three must lead to the same report with the same limits.
    for (const char* typed : {"0", "10000", "two"}) {
        // The fixture lives through the whole loop, and the check below expects exactly one report
        // for each typed text.
        reported.clear();
        COutputDlg dlg(kTemplateOutputFull, frame);
        Prepare(dlg);
        BOOL stayedOpen = FALSE;
        Run(dlg, [&](CDialogDriver& drive, CDialog& d) {
            drive.SetText(kCtlCopies, typed);
            // The refusal happens inside this call: the report opens, the hook answers it with OK,
            // and control returns here with the output dialog still up. Only then can the script
            // see whether the dialog has ended.
            drive.PressOK();
            // The cast holds because Run answers the invalid-number report itself, so the dialog
            // handed to this script is the output dialog.
            stayedOpen = !static_cast<COutputDlg&>(d).IsEnded();
            return IDCANCEL;
        });
        EXPECT_TRUE(stayedOpen) << typed;
        ASSERT_EQ(reported.size(), 1u) << typed;
        EXPECT_EQ(reported[0], "1..9999") << typed;
        // The count is still the 2 from Prepare, so a refused text never reaches the options.
        EXPECT_EQ(dlg.m_options.copies, 2) << typed;
    }
}

TEST_F(OutputDlgTest, DataLinkHidesItsControlsAndOutputsPlainly)
{
    devices.m_strCurrentName = "Link";
    COutputDlg dlg(kTemplateOutputFull, frame);
    Prepare(dlg);
    // These options are switched on beforehand because a link device must clear them. Had they
    // started off, the checks after the run would pass even if nothing were cleared. The copies go
    // from 2 to 1 in the same way.
    dlg.m_options.rotated = TRUE;
    dlg.m_options.tile = TRUE;
    dlg.m_options.pageFeed = TRUE;
    dlg.m_options.useOperationPanel = TRUE;
    Run(dlg, [](CDialogDriver& drive, CDialog&) {
        EXPECT_FALSE(drive.IsVisible(kCtlTools));
        EXPECT_FALSE(drive.IsVisible(kCtlFillSettings));
        EXPECT_FALSE(drive.IsVisible(kCtlRotated));
        EXPECT_FALSE(drive.IsVisible(kCtlOutputToFile));   // the partner takes the job itself
        return IDOK;
    });
    EXPECT_EQ(dlg.m_options.copies, 1);
    EXPECT_FALSE(dlg.m_options.tile);
    EXPECT_FALSE(dlg.m_options.fit);
    EXPECT_FALSE(dlg.m_options.rotated);
    EXPECT_FALSE(dlg.m_options.pageFeed);
    EXPECT_FALSE(dlg.m_options.useOperationPanel);
}

TEST_F(OutputDlgTest, ChoosingAnEjectDeviceSetsPageFeedAndClearsOutputToFile)
{
    COutputDlg dlg(kTemplateOutputFull, frame);
    Prepare(dlg);
    // This option belongs to the Plotter, the device the dialog opens with. The script below
    // leaves that device and comes back to see whether the state was remembered for it.
    dlg.m_options.outputToFile = TRUE;
    Run(dlg, [](CDialogDriver& drive, CDialog&) {
        EXPECT_EQ(drive.Text(kCtlRouteLabel), "Direct to port:");
        EXPECT_TRUE(drive.IsVisible(kCtlGap));
        // The sorted list: Ejector, Link, Mill, Plotter.
        drive.SelectItem(kCtlDevice, 0);
        EXPECT_EQ(drive.Text(kCtlDevice), "Ejector");
        EXPECT_TRUE(drive.IsChecked(kCtlPageFeed));
        EXPECT_FALSE(drive.IsChecked(kCtlOutputToFile));
        EXPECT_FALSE(drive.IsVisible(kCtlCopies));   // an ejected sheet is one copy
        EXPECT_FALSE(drive.IsVisible(kCtlGap));
        // The Mill was made with kPageFeedNone, so the tick that the Ejector set has to go again.
        drive.SelectItem(kCtlDevice, 2);
        EXPECT_EQ(drive.Text(kCtlRouteLabel), "To file");
        EXPECT_FALSE(drive.IsChecked(kCtlPageFeed));
        // Coming back to a device gives back its "Output to file": the first one opened with it.
        drive.SelectItem(kCtlDevice, 3);
        EXPECT_TRUE(drive.IsChecked(kCtlOutputToFile));
        // Now the opposite state is remembered: the box is cleared on the Plotter, another device
        // is chosen, and on return it must still be clear. A dialog that kept only the opening
        // value would tick it again.
        drive.Click(kCtlOutputToFile);
        drive.SelectItem(kCtlDevice, 0);
        EXPECT_FALSE(drive.IsChecked(kCtlOutputToFile));
        drive.SelectItem(kCtlDevice, 3);
        EXPECT_FALSE(drive.IsChecked(kCtlOutputToFile));
        // The run ends on the Ejector, so the checks below find it as the current device, with one
        // copy instead of the 2 from Prepare and with page feed on.
        drive.SelectItem(kCtlDevice, 0);
        return IDOK;
    });
    EXPECT_EQ(devices.m_strCurrentName, "Ejector");
    EXPECT_TRUE(dlg.DeviceNameChanged());
    EXPECT_EQ(dlg.m_options.copies, 1);
    EXPECT_TRUE(dlg.m_options.pageFeed);
}

TEST_F(OutputDlgTest, PlainTemplateOutputsOneCopyAndResetsTheOutputFill)
{
    // Mode, global and angle start away from the values expected after the run, so each check
    // proves a reset. Optimise starts as TRUE to show that the reset leaves it alone.
    fill.fillMode = 2;
    fill.global = 0;
    fill.angle = 30;
    fill.optimise = TRUE;
    COutputDlg dlg(kTemplateOutputPlain, frame);
    Prepare(dlg);
    Run(dlg, [](CDialogDriver& drive, CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "CNC Output");
        // Exists, not IsVisible: this template has no such controls at all, whereas the full
        // template has them and hides them for some devices.
        EXPECT_FALSE(drive.Exists(kCtlCopies));
        EXPECT_FALSE(drive.Exists(kCtlTile));
        return IDOK;
    });
    // With no copies control to read, the 2 from Prepare gives way to 1.
    EXPECT_EQ(dlg.m_options.copies, 1);
    EXPECT_EQ(fill.fillMode, 1);
    EXPECT_EQ(fill.global, 1);
    EXPECT_EQ(fill.angle, 0.0);
    EXPECT_TRUE(fill.optimise);   // kept
}

TEST_F(OutputDlgTest, BoardMakingWithAPlotterFallsBackToOneSide)
{
    COutputDlg dlg(kTemplateMakeBoard, frame);
    dlg.m_bBoardMode = TRUE;
    Prepare(dlg);
    // Two sides are asked for while the Plotter is current. The dialog has to show one side for
    // it, yet remember the two for a device that can make them.
    dlg.m_options.boardSides = 2;
    Run(dlg, [](CDialogDriver& drive, CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Make PCB");
        EXPECT_FALSE(drive.IsVisible(kCtlDoubleSided));
        EXPECT_FALSE(drive.IsVisible(kCtlLaminated));
        EXPECT_FALSE(drive.IsVisible(kCtlFullCopperRemoval));
        EXPECT_TRUE(drive.IsChecked(kCtlSolderSide));
        drive.SelectItem(kCtlDevice, 2);   // the mill may make both sides, and gets them back
        EXPECT_TRUE(drive.IsVisible(kCtlDoubleSided));
        EXPECT_TRUE(drive.IsChecked(kCtlDoubleSided));
        // Going to the Plotter and back a second time shows that its forced single side does not
        // overwrite the choice remembered for the Mill.
        drive.SelectItem(kCtlDevice, 3);
        EXPECT_TRUE(drive.IsChecked(kCtlSolderSide));
        drive.SelectItem(kCtlDevice, 2);
        EXPECT_TRUE(drive.IsChecked(kCtlDoubleSided));
        // A choice made by hand replaces the remembered one: after the Plotter and back, the
        // component side is ticked and not the double-sided button.
        drive.Click(kCtlComponentSide);
        drive.SelectItem(kCtlDevice, 3);
        drive.SelectItem(kCtlDevice, 2);
        EXPECT_TRUE(drive.IsChecked(kCtlComponentSide));
        return IDOK;
    });
    // The run ended on the Mill with the component side chosen, so the 2 set at the start has
    // become 1 through that choice.
    EXPECT_EQ(dlg.m_options.boardSides, 1);
}

TEST_F(OutputDlgTest, FillSettingsConfirmedChangeTheFillAndTurnCancelIntoClose)
{
    for (const int answer : {IDCANCEL, IDOK}) {
        // The fill is reset for each answer, because the confirmed pass leaves 30 in the angle.
        fill = COutputFillValues{};
        COutputDlg dlg(kTemplateOutputFull, frame);
        Prepare(dlg);
        // This takes the place of the fill settings dialog. It writes the angle whichever answer
        // it gives, so an angle still at 0 after IDCANCEL shows that a cancelled change is dropped
        // even though the values were touched.
        dlg.m_runFillSettings = [&](COutputFillValues& values) {
            values.angle = 30;
            return answer;
        };
        CString cancelText;
        Run(dlg, [&](CDialogDriver& drive, CDialog&) {
            drive.Click(kCtlFillSettings);
            // The button text is read while the dialog is still open, after the settings have
            // returned.
            cancelText = drive.Text(IDCANCEL);
            // The run itself is always cancelled. A confirmed angle of 30 survives that, since
            // fill settings take effect when they are confirmed and not on Output, and so the
            // button then says Close.
            return IDCANCEL;
        });
        const bool confirmed = answer == IDOK;
        EXPECT_EQ(fill.angle, confirmed ? 30.0 : 0.0);
        EXPECT_EQ(dlg.m_bSetupChanged, confirmed ? TRUE : FALSE);
        EXPECT_EQ(cancelText, confirmed ? "Close" : "Cancel");
    }
}

TEST_F(OutputDlgTest, PictureOfTheFullDialog)
{
    COutputDlg dlg(kTemplateOutputFull, frame);
    Prepare(dlg);
    Run(dlg, [](CDialogDriver&, CDialog& d) {
        // The check is only that the picture could be written; nothing compares it with an earlier
        // one.
        EXPECT_TRUE(SaveWindowImage(d, PicturePath("cnc_output_20296.png").string().c_str()));
        return IDCANCEL;
    });
}

}  // namespace

namespace {

// Whether a child of this process has ended and not been waited for.
bool HasDefunctChild()
{
    namespace fs = std::filesystem;
    const std::string parent = std::to_string(::getpid());
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Process folders under /proc are named by number alone, so entries such as "self" and
        // "meminfo" are passed over.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream in(entry.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(in)), {});
        // pid (name) state ppid ...: the name may hold blanks, so the fields after it are read.
        const auto close = stat.rfind(')');
        // A process may end between the listing and the reading. Its text is then empty, holds no
        // bracket, and is skipped.
        if (close == std::string::npos)
            continue;
        char state = 0;
        long ppid = 0;
        // The scan starts after the last closing bracket, so a bracket within the name does no
        // harm either. From "812 (my panel) Z 77 ..." it reads state Z and parent 77, which counts
        // only if 77 is this process.
        if (std::sscanf(stat.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 && state == 'Z' &&
            std::to_string(ppid) == parent)
            return true;
    }
    return false;
}

// The Operation Panel button starts exactly the program the configured path names: a quoted
// first word is the program, blanks and all; an unquoted one ends at the first blank; no
// shorter piece of the path is ever taken for another program. The device's argument goes only
// to a path without arguments of its own. A program that is not there shows the wrong-path
// dialog, and one that ended leaves no defunct process.
TEST_F(OutputDlgTest, OperationPanelStartsExactlyTheProgramThePathNames)
{
    namespace fs = std::filesystem;
    const fs::path dir = PicturePath("panel").parent_path() / "operation_panel";
    // Leftovers of an earlier run are removed, since an old said.txt would look like an answer.
    fs::remove_all(dir);
    fs::create_directories(dir / "my tools");
    // This folder and the program tools.exe below set a trap: cutting ".../tools.exec/panel" after
    // ".exe" gives a program that exists, and its own name in said.txt would give the mistake
    // away.
    fs::create_directories(dir / "tools.exec");
    const fs::path said = dir / "said.txt";
    // Each program says which it is and what it was given, one argument in brackets a line.
    const auto program = [&](const fs::path& file) {
        // The program writes to a ".part" file and renames it when done. The test waits for
        // said.txt to appear, so without the rename it could read a half-written answer.
        std::ofstream(file) << "#!/bin/sh\n{ echo \"$0\"; for a in \"$@\"; do echo \"[$a]\"; done; } > '"
                            << said.string() << ".part'\nmv '" << said.string() << ".part' '" << said.string()
                            << "'\n";
        fs::permissions(file, fs::perms::owner_all);
        return file.string();
    };
    const std::string panel = program(dir / "my tools" / "panel");
    const std::string deep = program(dir / "tools.exec" / "panel");
    program(dir / "tools.exe");   // what the path up to ".exe" names
    const std::string plain = program(dir / "plain");

    struct Case {
        std::string path;
        std::string ran;    // the program that runs and what it was given; empty: none runs
        std::string wrong;  // the program the wrong-path dialog names
    };
    // The first row has arguments of its own, so MDX is not added, and "Machine A" arrives as one
    // argument. The second has none and gets MDX. The unquoted rows need a picture folder whose
    // own path holds no blank, because the program name ends at the first one.
    const std::vector<Case> cases = {
        {"\"" + panel + "\" \"Machine A\" -x", panel + "\n[Machine A]\n[-x]\n", ""},
        {"\"" + panel + "\"", panel + "\n[MDX]\n", ""},
        {deep, deep + "\n[MDX]\n", ""},
        {plain + " -y", plain + "\n[-y]\n", ""},
        {(dir / "missing").string() + " -y", "", (dir / "missing").string()},
        // Unquoted, the program ends at the first blank, though the whole path names one.
        {panel + " -x", "", (dir / "my").string()},
    };
    CODevice* mill = devices.FindByName("Mill");
    mill->m_nOperationPanel = 3;
    mill->m_strPanelArgument = "MDX";
    devices.m_strCurrentName = "Mill";
    for (const Case& c : cases) {
        // Each case starts without an answer file, or the wait below would end at once on the
        // answer of the case before.
        fs::remove(said);
        std::vector<std::string> wrongPath;
        COutputDlg dlg(kTemplateOutputFull, frame);
        Prepare(dlg);
        dlg.m_operationPanelPath = [&](int) { return CString(c.path.c_str()); };
        Run(dlg, [&](CDialogDriver& drive, CDialog& d) {
            // The wrong-path dialog comes through the same hook, while the click on the panel
            // button is still being handled. It is recognised by its type, its two lines are kept,
            // and the outer script then goes on after its click.
            if (auto* wrong = dynamic_cast<CWrongPathDlg*>(&d)) {
                wrongPath = {wrong->Line1.str(), wrong->Line2.str()};
                return IDOK;
            }
            EXPECT_EQ(drive.Text(kCtlOperationPanel), "Operation Panel");
            // The button stays disabled until the box beside it is ticked, so the order of the two
            // clicks matters.
            EXPECT_FALSE(drive.IsEnabled(kCtlOperationPanel));
            drive.Click(kCtlUseOperationPanel);
            EXPECT_TRUE(drive.Click(kCtlOperationPanel));
            return IDCANCEL;
        });
        if (c.ran.empty()) {
            EXPECT_EQ(wrongPath, (std::vector<std::string>{"Unable to find Operation Panel software:", c.wrong}))
                << c.path;
            EXPECT_FALSE(fs::exists(said)) << c.path;
            continue;
        }
        EXPECT_TRUE(wrongPath.empty()) << c.path;
        // The panel runs apart from the dialog: a loaded machine may take seconds to start it.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // If the time runs out, the file is still missing, the text read below is empty, and the
        // comparison fails with the path named instead of the test hanging.
        while (!fs::exists(said) && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(said);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), c.ran) << c.path;
    }
    // Each program that ended was waited for.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // An ended program stays defunct until its parent has waited for it, which may happen a little
    // after its answer appeared, so this too is polled with a limit.
    while (HasDefunctChild() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(HasDefunctChild());
}

}  // namespace

TEST_F(OutputDlgTest, ToolsKeepsTheDriverThatChangeDriverChose)
{
    ASSERT_TRUE(devices.Append(MakeDevice("Queued Cutter", kDeviceCutter, kRouteSpooler, kPageFeedNone)));
    devices.m_strCurrentName = "Queued Cutter";
    CODevice* cutter = devices.GetCurrentDevice();
    // The stored driver is one that the m_printerExists callback below does not know, so the name
    // has to come from Change Driver.
    cutter->m_strPrinterName = "Driver of another computer";
    COutputDlg dlg(kTemplateOutputFull, frame);
    Prepare(dlg);
    // The three callbacks take the place of the system's printer dialog, its list of printers and
    // the device setup, so the test needs no installed printer.
    dlg.m_printSetup = [](const CString&, CString& chosen) {
        chosen = "raw-cutter-queue";
        return TRUE;
    };
    dlg.m_printerExists = [](const CString& name) { return name == "raw-cutter-queue"; };
    int setups = 0;
    dlg.m_runSetup = [&](CODevice&, BOOL, BOOL&) {
        ++setups;
        return IDOK;
    };
    CString afterTools;
    const int result = Run(dlg, [&](CDialogDriver& drive, CDialog&) {
        drive.Click(kCtlChangeDriver);
        drive.Click(kCtlTools);
        // The name is read after Tools has returned: opening the setup must not bring back the
        // stored driver.
        afterTools = drive.Text(kCtlPrinterName);
        // PressOK reports whether the dialog accepted Output. A refusal becomes IDCANCEL and shows
        // up in the check of the result.
        return drive.PressOK() ? IDOK : IDCANCEL;
    });
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(afterTools, "raw-cutter-queue");
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(cutter->m_strPrinterName, "raw-cutter-queue");
}

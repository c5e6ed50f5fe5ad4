// A mill from install to job, over two processes. The first, through Setup/CNC Devices... of a
// drawing view, installs the catalogue's G-code mill, makes a user device of it with Create
// New, gives its language a last command in Advanced... and sends it to a file, and through
// Tools... gives tool 1 a new depth per pass, diameter and spindle speed, adds tool 2, deepens
// the first machining step and adds a second for red shapes, and saves the tools and steps to
// a set-up file; the device is written to a record. The second, a new process,
// reads the record, loads the set-up file through the set-up dialog and sends a black and a
// red line through CNC Output: the job cuts each at its step's depth with its tool's feed and
// spindle speed, and rs274 reads it. Alone, the second stage skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dialogs/devices/devicedlgids.h"
#include "dialogs/devices/devicesetupdialogs.h"
#include "dialogs/devices/millerstepdlg.h"
#include "dialogs/devices/millmdlg.h"
#include "dialogs/devices/odevdlg.h"
#include "dialogs/devices/odevsdlg.h"
#include "dialogs/devices/odinsdlg.h"
#include "dialogs/devices/plsetdlg.h"
#include "document/core/orladoc.h"
#include "output/millersetups.h"
#include "output/odevices.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/messageservice.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/lines/line.h"
#include "shell/invnodlg.h"
#include "shell/kvappbase.h"
#include "shell/kvproginfo.h"
#include "tests/support/devicerecordfile.h"
#include "tests/support/drawingview.h"
#include "tests/support/externaltools.h"
#include "tests/view/output/fakeoutputsite.h"
#include "view/orlaview.h"

namespace fs = std::filesystem;

namespace {

constexpr UINT kCmdCncDevices = 33155;
constexpr const char* kModel = "Fanuc";
constexpr const char* kUserMill = "Workshop Mill";
constexpr COLORREF kRed = RGB(255, 0, 0);

fs::path Folder()
{
    const char* set = std::getenv("OSTRELA_MILL_E2E");
    return set ? fs::path(set) : fs::path(OSTRELA_TEST_OUTPUT) / "mill-e2e";
}
fs::path DeviceRecord() { return Folder() / "mill.dev"; }
fs::path SetupFile() { return Folder() / "tools.mod"; }

class MillEndToEnd : public DrawingViewTest {
protected:
    // The milling edition: Tools... opens the drawing set-up, not the board one.
    MillEndToEnd() : DrawingViewTest(800, 600) { edition.Profile.SelectEdition(kEditionTornela); }
    void SetUpDrawing() override { GetDeviceList().DeleteAll(); }
    void TearDownDrawing() override { GetDeviceList().DeleteAll(); }
    // Answers the file dialogs with the set-up file, a refused value with a failure, and every
    // other dialog with the script.
    std::unique_ptr<CModalDialogHook> Answer(const std::function<int(CDialogDriver&, CDialog&)>& script)
    {
        return std::make_unique<CModalDialogHook>([script](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (d.GetTemplateId() == kInvNoTemplate) {
                ADD_FAILURE() << "refused: " << drive.Text(kInvNoLowerText) << ".." << drive.Text(kInvNoUpperText);
                return IDOK;
            }
            if (auto* files = dynamic_cast<CFileDialog*>(&d)) {
                files->SetResult(SetupFile().string().c_str());
                return IDOK;
            }
            return script(drive, d);
        });
    }
    static void Choose(CDialogDriver& drive, CDialog& d, UINT id, const char* text)
    {
        auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(id));
        ASSERT_NE(combo, nullptr);
        const int line = combo->FindStringExact(-1, text);
        ASSERT_GE(line, 0) << text;
        drive.SelectItem(id, line);
    }
    CKVAppBase edition;
    CScriptedAnswerer answers;
};

TEST_F(MillEndToEnd, InstallSetUpAndSaveTheTools)
{
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    CODevices& devices = GetDeviceList();
    auto* placeholder = new CODevice;
    placeholder->m_strName = "Placeholder";
    devices.Append(placeholder);
    devices.m_strCurrentName = "Placeholder";

    int toolEdits = 0, stepEdits = 0;
    auto hook = Answer([&](CDialogDriver& drive, CDialog& d) -> int {
        if (dynamic_cast<CODevsDlg*>(&d)) {
            drive.Click(kCtlDevReinstall);
            drive.Click(kCtlDevProperties);   // the model as it is: only shown
            drive.Click(kCtlDevCreateNew);
            drive.Click(kCtlDevTools);        // on the new device, now selected
            return drive.PressOK() ? IDOK : IDCANCEL;
        }
        if (auto* install = dynamic_cast<CODInsDlg*>(&d)) {
            install->m_selectedName = kModel;
            install->UpdateData(FALSE);
            return IDOK;
        }
        if (auto* description = dynamic_cast<CODevDlg*>(&d)) {
            EXPECT_EQ(drive.Text(kCtlSpecLanguage), "FANUC CNC");
            if (!drive.IsVisible(IDOK))   // the catalogue model
                return IDCANCEL;
            EXPECT_EQ(drive.Text(kCtlSpecName), "USER_DEVICE");
            drive.SetText(kCtlSpecName, kUserMill);
            drive.Click(kCtlSpecAdvanced);
            Choose(drive, *description, kCtlSpecRoute, "File Only");
            return drive.PressOK() ? IDOK : IDCANCEL;
        }
        if (dynamic_cast<CPLSetDlg*>(&d)) {
            drive.SetText(kCtlLastCommand, "M30");
            return drive.PressOK() ? IDOK : IDCANCEL;
        }
        if (dynamic_cast<CMillMDlg*>(&d)) {
            drive.Click(kCtlMultiTool);
            drive.Click(kCtlEditTool);   // the first tool
            drive.Click(kCtlAddTool);    // tool 2
            drive.Click(kCtlEditStep);   // the first step
            drive.Click(kCtlAddStep);    // a second step for red shapes with tool 2
            drive.Click(kCtlSaveTools);
            return drive.PressOK() ? IDOK : IDCANCEL;
        }
        if (dynamic_cast<CMillerToolDlg*>(&d)) {
            const bool first = toolEdits++ == 0;
            drive.SetText(kCtlToolDepthPerPass, "0.5");
            drive.SetText(kCtlToolDiameter, first ? "3" : "1");
            drive.SetText(kCtlToolSpindle, first ? "7000" : "5000");
            return drive.PressOK() ? IDOK : IDCANCEL;
        }
        if (auto* step = dynamic_cast<CMillerStepDlg*>(&d)) {
            if (stepEdits++ == 0) {
                drive.SetText(kCtlStepFinalDepth, "1.2");
            } else {
                step->m_step.m_colour = kRed;
                drive.SetText(kCtlStepTool, "2");
                drive.SetText(kCtlStepFinalDepth, "0.4");
            }
            return drive.PressOK() ? IDOK : IDCANCEL;
        }
        ADD_FAILURE() << "unexpected dialog " << d.GetTemplateId();
        return IDCANCEL;
    });
    ASSERT_TRUE(view->OnCmdMsg(kCmdCncDevices, nullptr));
    hook.reset();
    EXPECT_EQ(toolEdits, 2);
    EXPECT_EQ(stepEdits, 2);
    ASSERT_NE(devices.FindByName(kModel), nullptr);
    CODevice* mill = devices.FindByName(kUserMill);
    ASSERT_NE(mill, nullptr);
    EXPECT_EQ(devices.m_strCurrentName, kUserMill);
    EXPECT_EQ(mill->m_languageSetup.m_strLastCommand, "M30");
    EXPECT_EQ(mill->m_nRoute, kRouteFile);
    ASSERT_TRUE(fs::exists(SetupFile()));

    StoreDeviceRecord(*mill, DeviceRecord());
}

TEST_F(MillEndToEnd, ReloadedInANewProcessTheJobCutsWithTheEditedToolsAndSteps)
{
    if (!std::getenv("OSTRELA_MILL_E2E") || !fs::exists(DeviceRecord()))
        GTEST_SKIP() << "the first stage has not run";
    CODevice* mill = LoadDeviceRecordAsCurrent(DeviceRecord());
    // A fresh set-up, then the saved tools and steps loaded through the set-up dialog.
    mill->SetDrawingSetup(std::make_unique<CMillerMultiSetup>(mill));
    auto hook = Answer([&](CDialogDriver& drive, CDialog&) {
        drive.Click(kCtlLoadTools);
        return drive.PressOK() ? IDOK : IDCANCEL;
    });
    ASSERT_EQ(RunDrawingSetupDialog(*mill, &doc->m_drawSet.m_units, view), IDOK);
    hook.reset();
    const auto* setup = dynamic_cast<const CMillerMultiSetup*>(mill->GetDrawingSetup());
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->m_tools.GetCount(), 2);
    EXPECT_EQ(setup->m_steps.GetCount(), 2);

    const CShapePen black(kPenStylePlain, 0.3, kDefaultPenPitch, 0, 0);
    const CShapePen red(kPenStylePlain, 0.3, kDefaultPenPitch, kRed, 0);
    doc->m_drawing.AddShape(new CLine(CDPoint(10, 10), CDPoint(60, 10), &black, nullptr, 0));
    doc->m_drawing.AddShape(new CLine(CDPoint(20, 40), CDPoint(50, 40), &red, nullptr, 0));
    const fs::path job = Folder() / "job.nc";
    outputtest::FakePrompts prompts;
    std::string log;
    prompts.log = &log;
    prompts.savePath = CString(job.string());
    view->SetOutputPrompts(&prompts);
    hook.reset();   // hooks nest: the old one goes before the new one comes
    hook = Answer([&](CDialogDriver& drive, CDialog&) { return drive.PressOK() ? IDOK : IDCANCEL; });
    view->OnCNCOutput();
    hook.reset();
    view->SetOutputPrompts(nullptr);

    std::ifstream in(job, std::ios::binary);
    const std::string out((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(out.empty()) << log;
    EXPECT_NE(out.find("S7000"), std::string::npos) << out;
    EXPECT_NE(out.find("S5000"), std::string::npos) << out;
    EXPECT_NE(out.find("M30"), std::string::npos) << out;
    if (!HaveProgram("rs274"))
        GTEST_SKIP() << "rs274 is not installed";
    int status = 0;
    const std::string moves = RunTool(Rs274Command(job), status);
    ASSERT_EQ(status, 0) << moves;
    // The black line with tool 1 at its new speed, down to the step's 1.2 in three equal
    // passes, none deeper than the 0.5 the tool takes; then tool 2 at its speed cuts the red
    // line at the second step's 0.4; the last command ends the program.
    const char* inOrder[] = {
        "CHANGE_TOOL(1)",
        "SET_SPINDLE_SPEED(0, 7000.0000)",
        "STRAIGHT_FEED(60.0000, 10.0000, -0.4000",
        "STRAIGHT_FEED(60.0000, 10.0000, -0.8000",
        "STRAIGHT_FEED(60.0000, 10.0000, -1.2000",
        "CHANGE_TOOL(2)",
        "SET_SPINDLE_SPEED(0, 5000.0000)",
        "STRAIGHT_FEED(50.0000, 40.0000, -0.4000",
        "PROGRAM_END()",
    };
    size_t at = 0;
    for (const char* move : inOrder) {
        at = moves.find(move, at);
        ASSERT_NE(at, std::string::npos) << move << "\n" << moves;
    }
    EXPECT_EQ(moves.find("-1.2500"), std::string::npos) << "nothing cuts below the first step\n" << moves;
}

}  // namespace

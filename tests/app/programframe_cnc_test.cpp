// CNC Output in the program's own frame: the board edition leaves the command out, so the frame
// is given it as the other editions have it and it is sent as their menus send it. The output
// dialog sends the current device's job to a file, and the file holds the drawing's line in the
// device's language.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "tests/app/programframe_fixture.h"

#include "dialogs/devices/devicedlgids.h"
#include "dialogs/output/outputdlg.h"
#include "dialogs/output/outputdlgids.h"
#include "output/odevices.h"
#include "output/outputjobids.h"
#include "platform/base/messageservice.h"
#include "platform/ui/clipboard.h"
#include "shapes/core/shapeconst.h"
#include "shell/kvappbase.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "shell/kvmessagebox.h"
#include "tests/support/testoutput.h"
#include "view/clipboardids.h"

namespace {

TEST_F(ProgramFrameTest, CncOutputSendsTheJobToAFileThroughItsDialog)
{
    doc->m_drawing.AddShape(new CLine(CDPoint(10.0, 20.0), CDPoint(110.0, 70.0), &doc->m_drawVar.m_pen,
                                      &doc->m_drawVar.m_brush, doc->CurrentLayer()));
    const std::filesystem::path job = app->folder.Path() / "job.nc";
    const std::filesystem::path picture = TestOutputFolder("app") / "cnc_output_dialog.png";
    // Left out, the command does nothing at all; the other editions have it.
    ASSERT_FALSE(Frame().IsCommandAvailable(ID_FILE_CNC_OUTPUT));
    std::erase(Frame().EditionExcluded, static_cast<WORD>(ID_FILE_CNC_OUTPUT));
    std::erase(Frame().HiddenCommands, static_cast<WORD>(ID_FILE_CNC_OUTPUT));
    ASSERT_TRUE(Frame().IsCommandAvailable(ID_FILE_CNC_OUTPUT));
    std::vector<std::string> seen;
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (auto* files = dynamic_cast<CFileDialog*>(&d)) {
                seen.push_back("file");
                files->SetResult(job.string().c_str());
                return IDOK;
            }
            if (dynamic_cast<COutputDlg*>(&d)) {
                seen.push_back("output");
                CDialogDriver driver(d);
                if (!driver.IsChecked(kCtlOutputToFile)) {
                    EXPECT_TRUE(driver.Click(kCtlOutputToFile));
                }
                SaveWindowImage(d, picture.string().c_str());
                return driver.PressOK() ? IDOK : IDCANCEL;
            }
            seen.push_back("other");
            return IDCANCEL;
        });
        Send(ID_FILE_CNC_OUTPUT);
        ProcessEvents();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"output", "file"}));
    std::ifstream in(job, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    // The edition's current device speaks an HP-GL dialect in steps of 0.025 mm: the job starts
    // absolute, the line from (10, 20) to (110, 70) mm is a pen-up move to its start and a
    // pen-down move to its end, and the job ends with the pen up.
    EXPECT_EQ(text.rfind("PA;", 0), 0u) << text;
    EXPECT_NE(text.find("PU400,800;"), std::string::npos) << text;
    EXPECT_NE(text.find("PD4400,2800;"), std::string::npos) << text;
    // The job ends with the pen up, where the device parks it.
    EXPECT_NE(text.rfind("PU"), std::string::npos) << text;
    EXPECT_GT(text.rfind("PU"), text.find("PD4400,2800;")) << text;
}

// Make PCB ends as any command does, whether its dialog is cancelled or its output finds
// nothing to make: both prompt lines say SELECT A TOOL again.
TEST_F(ProgramFrameTest, MakePcbEndsWithSelectATool)
{
    constexpr int kSelectATool = 20066;
    for (const int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        CScriptedAnswerer messages;
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (!dynamic_cast<COutputDlg*>(&d) || answer == IDCANCEL)
                return IDCANCEL;
            CDialogDriver driver(d);
            if (!driver.IsChecked(kCtlOutputToFile))
                driver.Click(kCtlOutputToFile);
            EXPECT_TRUE(driver.PressOK());
            return IDOK;
        });
        Send(ID_FILE_MAKE_PCB);
        ProcessEvents();
        // Output finds nothing on the make layers and says so.
        EXPECT_EQ(messages.Shown().size(), answer == IDOK ? 1u : 0u);
        EXPECT_EQ(Frame().GetTopAreaPrompt(), kSelectATool);
        EXPECT_EQ(Frame().GetHelpMessage(), kSelectATool);
    }
}

// Make PCB to a partner that takes the drawing over a link: the board's make layer, chosen for
// the side, is what the partner is handed. The miller software gets it on the clipboard with
// the line it reads; the embroidery partner gets it as transfer data and is started.
TEST_F(ProgramFrameTest, MakePcbHandsTheBoardToALinkedPartner)
{
    constexpr int kComponentSideOnly = 1;
    const CShapePen thin(kPenStylePlain, 0.3, kDefaultPenPitch, 0, 0);
    const CDPoint corners[4] = {{0, 0}, {60, 0}, {60, 40}, {0, 40}};
    for (int i = 0; i < 4; ++i)
        doc->AddNewShapeOnLayer(new CLine(corners[i], corners[(i + 1) % 4], &thin, nullptr, kLayerBoardProfile), 0,
                                kLayerBoardProfile);
    const std::filesystem::path drawing = app->folder.Path() / "linked board.osd";
    ASSERT_TRUE(doc->OnSaveDocument(drawing.string().c_str()));
    Frame().EmbroideryPartnerPath = "/bin/true";
    CShapeList nothing;
    ASSERT_TRUE(view->CopyTransfer(&nothing));
    const UINT transfer = RegisterClipboardFormat(kClipboardFormatTransfer);
    const std::size_t emptyTransfer = GetClipboardData(transfer).size();

    // The catalogue's two partner links.
    for (const int subRoute : {kSubRouteMillerSoftware, kSubRouteEmbroidery}) {
        SCOPED_TRACE(subRoute);
        CODevices& devices = GetDeviceList();
        auto* link = new CODevice;
        if (subRoute == kSubRouteMillerSoftware)
            link->SetBoxfordLink(devices.GetProfile());
        else
            link->SetEmbroideryLink(devices.GetProfile());
        ASSERT_EQ(link->m_nSubRoute, subRoute);
        // A name of its own, beside the program's device of that model.
        link->m_strName = "Test " + link->m_strName;
        const CString name = link->m_strName;
        const CString before = devices.m_strCurrentName;
        ASSERT_TRUE(devices.Append(link));
        devices.m_strCurrentName = link->m_strName;
        doc->m_drawVar.m_pcbMakeOption = kComponentSideOnly;
        OpenClipboard(nullptr);
        EmptyClipboard();
        CloseClipboard();
        CScriptedAnswerer messages;
        messages.QueueAnswer(IDYES);
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (auto* save = dynamic_cast<CFileDialog*>(&d)) {
                save->SetResult(drawing.string().c_str());
                return IDOK;
            }
            return CDialogDriver(d).PressOK() ? IDOK : IDCANCEL;
        });
        Send(ID_FILE_MAKE_PCB);
        ProcessEvents();
        for (const MessageRequest& m : messages.Shown())
            EXPECT_NE(m.stringId, static_cast<UINT>(IDS_CLIPBOARD_NOTHING_TO_MILL)) << m.text.c_str();
        if (subRoute == kSubRouteMillerSoftware) {
            // The line is placed only with shapes to mill.
            const std::vector<BYTE> line = GetClipboardData(CF_TEXT);
            ASSERT_FALSE(line.empty());
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(line.data())), view->MillLine().str());
        } else {
            EXPECT_GT(GetClipboardData(transfer).size(), emptyTransfer);
        }
        // The program's own devices are left as they were.
        devices.Remove(devices.FindByName(name));
        devices.m_strCurrentName = before;
    }
}

// The production method chosen in Make PCB is the drawing's: saved with it, a drawing opened
// from the file starts Make PCB on it. Cancel leaves it as it was.
TEST_F(ProgramFrameTest, MakePcbProductionMethodIsKeptWithTheDrawing)
{
    // Runs Make PCB; `user` answers its dialog, and what it saw of the methods comes back.
    const auto makePcb = [&](const std::function<int(CDialogDriver&)>& user) {
        CScriptedAnswerer messages;
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (!dynamic_cast<COutputDlg*>(&d))
                return IDCANCEL;
            CDialogDriver driver(d);
            return user(driver);
        });
        Send(ID_FILE_MAKE_PCB);
        ProcessEvents();
    };
    makePcb([](CDialogDriver& driver) {
        // The first device that makes both sides of a board.
        for (int i = 0; !driver.IsVisible(kCtlDoubleSided) && driver.SelectItem(kCtlDevice, i); ++i) {
        }
        EXPECT_TRUE(driver.IsVisible(kCtlDoubleSided));
        EXPECT_TRUE(driver.IsChecked(kCtlSolderSide));
        driver.Click(kCtlDoubleSided);
        if (!driver.IsChecked(kCtlOutputToFile))
            driver.Click(kCtlOutputToFile);
        return driver.PressOK() ? IDOK : IDCANCEL;
    });
    EXPECT_TRUE(doc->IsModified());
    const std::filesystem::path saved = app->folder.Path() / "double sided.osd";
    ASSERT_TRUE(doc->OnSaveDocument(saved.string().c_str()));
    doc->SetModifiedFlag(FALSE);
    // A copy, so that it opens as a drawing of its own.
    const std::filesystem::path copy = app->folder.Path() / "double sided copy.osd";
    std::filesystem::copy_file(saved, copy);
    ASSERT_NE(app->OpenDocumentFile(copy.string().c_str()), nullptr);
    ProcessEvents();
    doc = app->Drawing();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(std::filesystem::path(doc->GetPathName().c_str()).filename(), copy.filename());
    // Twice: another method chosen and cancelled the first time is not what the second shows.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        bool doubleSided = false;
        makePcb([&](CDialogDriver& driver) {
            doubleSided = driver.IsChecked(kCtlDoubleSided);
            driver.Click(kCtlComponentSide);
            return driver.PressCancel() ? IDCANCEL : IDOK;
        });
        EXPECT_TRUE(doubleSided);
        EXPECT_FALSE(doc->IsModified());
    }
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// The program started with an ini file of the test's own beside it, under the name earlier
// versions gave it ("tracora.ini" beside "tracora32"), which is read while it is the only one.
class ProgramIniTest : public ::testing::Test {
protected:
    void Start(const std::string& ini)
    {
        app = std::make_unique<ProgramApp>();
        std::ofstream(app->folder.Path() / "tracora.ini") << ini;
        app->SetCommandLine(std::vector<CString>{});
        ASSERT_TRUE(app->InitInstance());
        ProcessEvents();
        doc = app->Drawing();
        ASSERT_NE(doc, nullptr);
        doc->m_drawing.AddShape(new CLine(CDPoint(10.0, 20.0), CDPoint(110.0, 70.0), &doc->m_drawVar.m_pen,
                                          &doc->m_drawVar.m_brush, doc->CurrentLayer()));
        // The board edition leaves CNC Output out; the other editions have it.
        std::erase(Frame().EditionExcluded, static_cast<WORD>(ID_FILE_CNC_OUTPUT));
        std::erase(Frame().HiddenCommands, static_cast<WORD>(ID_FILE_CNC_OUTPUT));
    }
    void TearDown() override { app.reset(); }
    CProgramFrame& Frame() { return app->Frame(); }
    fs::path Scratch() const { return app->folder.Path(); }
    // A panel program that writes the arguments it was given, one in brackets a line.
    fs::path PanelScript(const fs::path& said)
    {
        const fs::path script = Scratch() / "panel";
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '" << said.string()
                              << ".part'\nmv '" << said.string() << ".part' '" << said.string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }
    static std::string WaitForFile(const fs::path& file)
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!fs::exists(file) && std::chrono::steady_clock::now() < giveUp)
            ProcessEvents(10);
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    std::unique_ptr<ProgramApp> app;
    COrlaDoc* doc = nullptr;
};

// "Output to file" opens its Save dialog in the ini file's save-drawings folder; the folder the
// user chose there is where the next run's dialog opens.
TEST_F(ProgramIniTest, OutputToFileStartsInTheIniFolderAndTheNextRunInTheOneChosen)
{
    const fs::path first = fs::temp_directory_path() / ("ostrela-ini-save-" + std::to_string(::getpid()));
    fs::create_directories(first);
    Start("[Files]\nInitialSaveDrawingsDirectory=" + first.string() + "\n");
    const fs::path chosen = Scratch() / "jobs";
    fs::create_directories(chosen);
    std::vector<std::string> startedIn;
    CModalDialogHook hook([&](CDialog& d) -> int {
        if (auto* files = dynamic_cast<CFileDialog*>(&d)) {
            startedIn.push_back(files->m_ofn.lpstrInitialDir.str());
            files->SetResult((chosen / "job.nc").string().c_str());
            return IDOK;
        }
        if (dynamic_cast<COutputDlg*>(&d)) {
            CDialogDriver driver(d);
            if (!driver.IsChecked(kCtlOutputToFile))
                driver.Click(kCtlOutputToFile);
            return driver.PressOK() ? IDOK : IDCANCEL;
        }
        return IDCANCEL;
    });
    for (int run = 0; run < 2; ++run) {
        Frame().SendMessage(WM_COMMAND, ID_FILE_CNC_OUTPUT);
        ProcessEvents();
    }
    EXPECT_EQ(startedIn, (std::vector<std::string>{first.string(), chosen.string()}));
    EXPECT_EQ(Frame().ThirdSaveDrawingsFolder, CString(chosen.string().c_str()));
    fs::remove_all(first);
}

// The Operation Panel button of a device with a panel starts the program the ini file names for
// it, with the arguments written after it there; a path that names no program shows the
// wrong-path dialog with the maker's note.
TEST_F(ProgramIniTest, OperationPanelStartsTheIniProgramOrSaysWhereItWasLookedFor)
{
    const fs::path said = fs::temp_directory_path() / ("ostrela-panel-said-" + std::to_string(::getpid()));
    fs::remove(said);
    const fs::path missing = fs::temp_directory_path() / ("ostrela-no-panel-" + std::to_string(::getpid())) / "vpanel";
    Start("[Files]\nRolandVPanelPathname=" + missing.string() + "\n");
    const fs::path script = PanelScript(said);
    // The ini file is read once, at start: the MDX-40 entry is given the script afterwards as
    // the same reading would.
    app->Profile.PartnerPathMdx40 = CString((script.string() + " \"Roland MDX-40\" -x").c_str());
    CODevice* device = OfferedDevices().GetCurrentDevice();
    ASSERT_NE(device, nullptr);
    std::vector<std::string> wrongPath;
    for (const int panel : {3, 2}) {
        device->m_nOperationPanel = panel;
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (auto* wrong = dynamic_cast<CWrongPathDlg*>(&d)) {
                wrongPath = {wrong->Line1.str(), wrong->Line2.str(), wrong->Line3.str()};
                return IDOK;
            }
            if (dynamic_cast<COutputDlg*>(&d)) {
                CDialogDriver driver(d);
                driver.Click(kCtlUseOperationPanel);
                EXPECT_TRUE(driver.Click(kCtlOperationPanel));
            }
            return IDCANCEL;
        });
        Frame().SendMessage(WM_COMMAND, ID_FILE_CNC_OUTPUT);
        ProcessEvents();
    }
    EXPECT_EQ(WaitForFile(said), "[Roland MDX-40]\n[-x]\n");
    fs::remove(said);
    ASSERT_EQ(wrongPath.size(), 3u);
    EXPECT_EQ(wrongPath[0], "Unable to find Operation Panel software:");
    EXPECT_EQ(wrongPath[1], missing.string());
    EXPECT_NE(wrongPath[2].find("Roland Virtual Panel"), std::string::npos) << wrongPath[2];
    // The note sends the user to the ini file the paths were read from, by its path.
    EXPECT_NE(wrongPath[2].find((Scratch() / "tracora.ini").string()), std::string::npos) << wrongPath[2];
}

// Without an ini entry the built-in panel paths are taken whole, blanks and all: the wrong-path
// dialog names the program looked for, not the path cut at its first blank.
TEST_F(ProgramIniTest, BuiltInPanelPathsAreTakenWhole)
{
    Start("");
    CODevice* device = OfferedDevices().GetCurrentDevice();
    ASSERT_NE(device, nullptr);
    struct Case {
        int panel;
        const char* program;
    };
    const Case cases[] = {
        {1, "C:/Program Files/Craft ROBO Controller/CROBOCTL.exe"},
        {2, "C:/Program Files/VPanel/Program/VPanel.exe"},
        {3, "C:/WINDOWS/system32/RD544SM.EXE"},
        {4, "C:/Program Files/VPanel for MODELA PRO II/Program/VP_MDX540.exe"},
        {5, "C:/Program Files/VPanel for MDX40A/Program/VP_MDX40A.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        device->m_nOperationPanel = c.panel;
        std::string named;
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (auto* wrong = dynamic_cast<CWrongPathDlg*>(&d)) {
                named = wrong->Line2.str();
                return IDOK;
            }
            if (dynamic_cast<COutputDlg*>(&d)) {
                CDialogDriver driver(d);
                driver.Click(kCtlUseOperationPanel);
                EXPECT_TRUE(driver.Click(kCtlOperationPanel));
            }
            return IDCANCEL;
        });
        Frame().SendMessage(WM_COMMAND, ID_FILE_CNC_OUTPUT);
        ProcessEvents();
        EXPECT_EQ(named, c.program);
    }
}

// With "Use Operation Panel to Set Z0" ticked the machine's Z0 is set on its panel: the job
// asks no Z datum question. Without it the question comes before the first tile.
TEST_F(ProgramIniTest, UseOperationPanelReplacesTheZDatumQuestion)
{
    Start("");
    const fs::path said = Scratch() / "said.txt";
    app->Profile.PartnerPathMdx40 = CString(PanelScript(said).string().c_str());
    CODevice* device = OfferedDevices().GetCurrentDevice();
    ASSERT_NE(device, nullptr);
    device->m_nOperationPanel = 3;
    device->m_nZDatumMode = 1;
    device->m_nZDatumDialog = kTemplateToolSetPointRotary;
    for (const bool tick : {true, false}) {
        SCOPED_TRACE(tick);
        const fs::path job = Scratch() / (tick ? "ticked.nc" : "unticked.nc");
        std::vector<std::string> seen;
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (auto* files = dynamic_cast<CFileDialog*>(&d)) {
                files->SetResult(job.string().c_str());
                return IDOK;
            }
            if (dynamic_cast<COutputDlg*>(&d)) {
                CDialogDriver driver(d);
                if (!driver.IsChecked(kCtlOutputToFile))
                    driver.Click(kCtlOutputToFile);
                if (driver.IsChecked(kCtlUseOperationPanel) != tick)
                    driver.Click(kCtlUseOperationPanel);
                return driver.PressOK() ? IDOK : IDCANCEL;
            }
            seen.push_back(std::to_string(d.GetTemplateId()));
            return IDCANCEL;
        });
        Frame().SendMessage(WM_COMMAND, ID_FILE_CNC_OUTPUT);
        ProcessEvents();
        if (tick) {
            EXPECT_TRUE(seen.empty()) << seen.front();
            EXPECT_TRUE(fs::exists(job));
        } else {
            EXPECT_EQ(seen, (std::vector<std::string>{std::to_string(kTemplateToolSetPointRotary)}));
        }
    }
}

}  // namespace

// A machine on a serial adapter that is pulled out in the middle of a job and put back: the
// machine is a second process on a pseudo-terminal reached through a link, as the adapter's
// device node is reached through its name. Retry must never join what the dead line lost to
// the rest: the machine gets the pass it was cut off in again from its beginning, after the
// pen or tool is lifted; Abort sends nothing more and says that the port was lost.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <pty.h>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "tests/support/filebytes.h"
#include "dialogs/output/outputprompts.h"
#include "document/core/orladoc.h"
#include "output/millersetups.h"
#include "output/millertool.h"
#include "output/odevices.h"
#include "output/plottersetup.h"
#include "output/plotterlanguage.h"
#include "platform/base/inputqueue.h"
#include "platform/base/messageservice.h"
#include "platform/io/portnames.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/lines/line.h"
#include "tests/support/drawingview.h"
#include "tests/support/testoutput.h"
#include "tests/view/output/fakeoutputsite.h"
#include "view/orlaview.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

void MakeRaw(int fd)
{
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(fd, TCSANOW, &tio);
}

// Points the link at the terminal in one step, so that an open never finds it missing.
void PointLink(const fs::path& link, const char* terminal)
{
    const std::string next = link.string() + ".next";
    ::unlink(next.c_str());
    if (::symlink(terminal, next.c_str()) == 0)
        ::rename(next.c_str(), link.c_str());
}

// The machine: takes the first bytes of the job, goes away (its terminal closes), comes back a
// moment later on a new terminal under the same link and takes whatever comes until the line
// has been quiet for a while. What it got before and after the gap is left in two files.
class VanishingMachine {
public:
    VanishingMachine(const fs::path& folder, std::size_t takes) : m_folder(folder)
    {
        fs::remove_all(folder);
        fs::create_directories(folder);
        m_child = ::fork();
        if (m_child != 0)
            return;
        int master = -1, slave = -1;
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0)
            ::_exit(1);
        MakeRaw(master);
        PointLink(Link(), name);
        std::string before;
        char buf[4096];
        while (before.size() < takes) {
            const ssize_t n = ::read(master, buf, std::min(sizeof buf, takes - before.size()));
            if (n <= 0)
                break;
            before.append(buf, static_cast<std::size_t>(n));
        }
        std::ofstream(folder / "before", std::ios::binary) << before;
        ::close(master);
        ::close(slave);
        std::this_thread::sleep_for(300ms);
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0)
            ::_exit(1);
        MakeRaw(master);
        PointLink(Link(), name);
        std::ofstream(folder / "back") << "back";
        std::string after;
        pollfd pfd{master, POLLIN, 0};
        while (::poll(&pfd, 1, 2500) > 0) {
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0)
                break;
            after.append(buf, static_cast<std::size_t>(n));
        }
        std::ofstream(folder / "after", std::ios::binary) << after;
        ::_exit(0);
    }
    ~VanishingMachine()
    {
        if (m_child > 0) {
            ::kill(m_child, SIGKILL);
            ::waitpid(m_child, nullptr, 0);
        }
    }
    fs::path Link() const { return m_folder / "ttyMachine"; }
    bool WaitFor(const char* file) const
    {
        for (int i = 0; i < 100 && !fs::exists(m_folder / file); ++i)
            std::this_thread::sleep_for(50ms);
        return fs::exists(m_folder / file);
    }
    // What it read before and after the gap, once it has finished.
    std::pair<std::string, std::string> Received()
    {
        ::waitpid(m_child, nullptr, 0);
        m_child = -1;
        return {ReadFileBytes(m_folder / "before"), ReadFileBytes(m_folder / "after")};
    }

private:
    fs::path m_folder;
    pid_t m_child = -1;
};

// The Save dialog answered with one file a pass.
struct PassFiles : outputtest::FakePrompts {
    BOOL AskOutputFile(COutputFileRequest& request) override
    {
        const BOOL answer = FakePrompts::AskOutputFile(request);
        request.path = CString((folder / (stem + "-" + std::to_string(saves.size()) + ".out")).string());
        return answer;
    }
    fs::path folder;
    std::string stem;
};

class LostPortJob : public DrawingViewTest {
protected:
    LostPortJob() : DrawingViewTest(800, 600) {}
    void SetUpDrawing() override
    {
        GetDeviceList().DeleteAll();
        prompts.log = &log;
        prompts.folder = TestOutputFolder("lost-port");
        view->SetOutputPrompts(&prompts);
        CInputQueue::Instance().Clear();
    }
    void TearDownDrawing() override
    {
        view->SetOutputPrompts(nullptr);
        GetDeviceList().DeleteAll();
    }
    CODevice* AddDevice(int kind, int language)
    {
        device = new CODevice;
        device->m_strName = kind == kDeviceMiller ? "Router" : "Desk Plotter";
        device->m_nKind = kind;
        device->m_languageSetup.SetLanguage(language, kind);
        device->m_nLowestPen = 1;
        device->m_nHighestPen = 2;
        device->CreateSetups();
        device->m_nToolChangeMode = writer::kToolChangeByWalks;
        device->m_strPort = "COM1";
        device->m_nSubRoute = 0;
        GetDeviceList().Append(device);
        GetDeviceList().m_strCurrentName = device->m_strName;
        return device;
    }
    // A few lines in black, then many in red: each colour is a pass of its own, the second long
    // enough to be cut off in its middle.
    void DrawTwoColours(int black, int red)
    {
        const CShapePen blackPen(kPenStylePlain, 0.3, kDefaultPenPitch, RGB(0, 0, 0), 0);
        const CShapePen redPen(kPenStylePlain, 0.3, kDefaultPenPitch, RGB(255, 0, 0), 0);
        for (int i = 0; i < black + red; ++i) {
            const double y = 10 + (i % 200) * 0.5;
            const double x = 10 + (i / 200) * 3.0;
            doc->m_drawing.AddShape(
                new CLine(CDPoint(x, y), CDPoint(x + 2, y + 0.25), i < black ? &blackPen : &redPen, nullptr, 0));
        }
    }
    // The job written to files, one a pass, by the same device.
    std::vector<std::string> PassesToFiles(const std::string& stem)
    {
        prompts.stem = stem;
        prompts.saves.clear();
        device->m_nRoute = kRouteFile;
        CScriptedAnswerer answers;
        CModalDialogHook hook([](CDialog& d) { return CDialogDriver(d).PressOK() ? IDOK : IDCANCEL; });
        EXPECT_EQ(view->RunCNCOutput(), 1);
        device->m_nRoute = kRoutePort;
        std::vector<std::string> files;
        // The closing message names every file of the job, not the last alone.
        EXPECT_EQ(answers.Shown().size(), 1u);
        const std::string closing = answers.Shown().empty() ? std::string() : answers.Shown().back().text.str();
        for (std::size_t i = 1; i <= prompts.saves.size(); ++i) {
            const fs::path path = prompts.folder / (stem + "-" + std::to_string(i) + ".out");
            EXPECT_NE(closing.find(path.string()), std::string::npos) << closing;
            files.push_back(ReadFileBytes(path));
        }
        return files;
    }
    // The job to the machine on COM1; the lost-port question waits for the machine to be back
    // and answers Retry, or answers Abort at once.
    int RunToMachine(VanishingMachine& machine, bool retry)
    {
        CPortNameTable table;
        table.SetDevicePath("COM1", machine.Link().string());
        CPortNameTable::Install use(table);
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (auto* question = dynamic_cast<COutputTimeOutDlg*>(&d)) {
                questions.push_back(question->m_message);
                if (!retry)
                    return IDCANCEL;
                EXPECT_TRUE(machine.WaitFor("back"));
                return IDOK;
            }
            if (dynamic_cast<COutputAbortDlg*>(&d)) {
                ++aborted;
                return IDOK;
            }
            return CDialogDriver(d).PressOK() ? IDOK : IDCANCEL;
        });
        return view->RunCNCOutput();
    }

    CODevice* device = nullptr;
    PassFiles prompts;
    std::string log;
    std::vector<CString> questions;
    int aborted = 0;
};

// A plotter whose pens are changed by hand, pulled out in its second pen's pass: Retry gives it
// a pen-up and that pass whole, nothing of the earlier passes again and nothing spliced; Abort sends
// nothing after the gap and ends the job with the port's message, not as the user's abort.
TEST_F(LostPortJob, APlotterPutBackGetsTheInterruptedPassAgainFromItsStart)
{
    AddDevice(kDevicePenPlotter, kLangHpGl);
    auto& plotter = *dynamic_cast<CPlotterSetup*>(device->GetDrawingSetup());
    plotter.m_bPenChange = TRUE;
    plotter.m_pens.FindById(1)->m_colour = RGB(0, 0, 0);
    plotter.m_pens.FindById(2)->m_colour = RGB(255, 0, 0);
    DrawTwoColours(200, 8000);
    // The job's opening, the black pen's pass, the red pen's pass.
    const std::vector<std::string> passes = PassesToFiles("plotter");
    ASSERT_EQ(passes.size(), 3u) << log;
    ASSERT_GT(passes[2].size(), 60000u);
    const std::string job = passes[0] + passes[1] + passes[2];
    const std::size_t cut = passes[0].size() + passes[1].size() + 3000;

    for (const bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "Retry" : "Abort");
        questions.clear();
        aborted = 0;
        VanishingMachine machine(TestOutputFolder("lost-port") / (retry ? "plotter-retry" : "plotter-abort"), cut);
        ASSERT_TRUE(machine.WaitFor("ttyMachine"));
        CScriptedAnswerer answers;
        const int result = RunToMachine(machine, retry);
        const auto [before, after] = machine.Received();

        ASSERT_EQ(questions.size(), 1u);
        EXPECT_NE(questions[0].Find("COM1"), -1) << questions[0].c_str();
        EXPECT_NE(questions[0].Find("part of the current pass"), -1) << questions[0].c_str();
        EXPECT_EQ(before, job.substr(0, cut));
        EXPECT_EQ(aborted, 0);
        if (retry) {
            EXPECT_EQ(result, 1);
            EXPECT_TRUE(after == ";PU;" + passes[2]) << after.substr(0, 200);
            EXPECT_TRUE(answers.Shown().empty());
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(after.empty()) << after.substr(0, 200);
            ASSERT_EQ(answers.Shown().size(), 1u);
            const std::string text = answers.Shown()[0].text.c_str();
            EXPECT_NE(text.find("COM1"), std::string::npos) << text;
            EXPECT_NE(text.find("was lost"), std::string::npos) << text;
        }
    }
}

// A G-code router whose tools are fitted by hand, pulled out while its second tool cuts: Retry
// sends the tool straight up to its clearance, then that tool's program from its first line.
TEST_F(LostPortJob, ARouterPutBackRisesAndGetsTheInterruptedProgramAgain)
{
    AddDevice(kDeviceMiller, kLangFanuc);
    auto& setup = *dynamic_cast<CMillerMultiSetup*>(device->GetDrawingSetup());
    setup.m_bMultiTool = TRUE;
    setup.m_tools.DeleteAll();
    setup.m_steps.DeleteAll();
    const COLORREF colours[] = {RGB(0, 0, 0), RGB(255, 0, 0)};
    for (int tool = 1; tool <= 2; ++tool) {
        auto* t = new CMillerTool;
        t->SetNumber(tool);
        t->SetDiameter(1);
        t->m_dHorizontalFeed = 5;
        t->m_dVerticalFeed = 2;
        t->m_dSpindleSpeed = 9000;
        t->m_dMaxDepthPerPass = 1;
        setup.m_tools.InsertById(t);
        auto* step = new CMillerStep;
        step->m_nOrder = tool;
        step->m_colour = colours[tool - 1];
        step->SetToolNumber(tool);
        step->m_dFinalDepth = -0.4;
        step->m_dClearance = 2;
        setup.m_steps.AddTail(step);
    }
    DrawTwoColours(20, 3000);
    const std::vector<std::string> programs = PassesToFiles("router");
    ASSERT_EQ(programs.size(), 3u) << log;
    ASSERT_GT(programs[2].size(), 150000u);
    const std::string job = programs[0] + programs[1] + programs[2];
    const std::size_t cut = programs[0].size() + programs[1].size() + 3000;

    VanishingMachine machine(TestOutputFolder("lost-port") / "router", cut);
    ASSERT_TRUE(machine.WaitFor("ttyMachine"));
    EXPECT_EQ(RunToMachine(machine, true), 1);
    const auto [before, after] = machine.Received();

    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(before, job.substr(0, cut));
    ASSERT_GT(after.size(), programs[2].size());
    const std::size_t leadIn = after.size() - programs[2].size();
    EXPECT_TRUE(after.substr(leadIn) == programs[2]) << after.substr(0, 200);
    // The half line the machine may hold is ended, then the tool rises where it stands.
    const std::string rise = after.substr(0, leadIn);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(rise, m, std::regex(R"((\r\n|\n|\r)G0?0Z([0-9.]+)(\r\n|\n|\r))"))) << rise;
    EXPECT_GE(std::stod(m[2].str()), 2.0) << rise;
}

}  // namespace

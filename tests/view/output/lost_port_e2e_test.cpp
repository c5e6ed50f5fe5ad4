// A machine on a serial adapter that is pulled out in the middle of a job and put back: the
// machine is a second process on a pseudo-terminal reached through a link, as the adapter's
// device node is reached through its name. The machine keeps the command the lost line cut in
// two, as plotters and controls do, and runs it with whatever it reads next: Retry must never
// give it anything that completes it. The machine gets the pass it was cut off in again from its
// beginning, after the half command is discarded (or the operator, asked to, cleared the
// machine) and the pen or tool lifted; Abort sends nothing more and says that the port was lost.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <regex>
#include <set>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "tests/support/filebytes.h"
#include "dialogs/output/outputprompts.h"
#include "document/core/orladoc.h"
#include "output/millersetups.h"
#include "output/outputjobids.h"
#include "output/millertool.h"
#include "output/odevices.h"
#include "output/plottersetup.h"
#include "output/machinechannel.h"
#include "output/plotterlanguage.h"
#include "platform/base/frameworkids.h"
#include "platform/base/inputqueue.h"
#include "platform/base/messageservice.h"
#include "platform/io/commport.h"
#include "platform/io/portnames.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "platform/ui/frame.h"
#include "shapes/lines/line.h"
#include "tests/support/drawingview.h"
#include "tests/support/testoutput.h"
#include "tests/view/output/fakeoutputsite.h"
#include "tests/view/output/machinemodel.h"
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

// A machine that reads the job and, after the given number of bytes, holds the line with XOFF
// (its buffer full) until the test says "go" (by a file); it then releases it with XON and reads
// on until the line is quiet. What it read before and after "go" is left in two files. With no
// XOFF it just reads.
class HoldingMachine {
public:
    HoldingMachine(const fs::path& folder, std::size_t holdAfter) : m_folder(folder)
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
        bool held = false;
        pollfd pfd{master, POLLIN, 0};
        while (!fs::exists(folder / "go")) {
            if (::poll(&pfd, 1, 20) <= 0)
                continue;
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0)
                break;
            before.append(buf, static_cast<std::size_t>(n));
            if (!held && before.size() >= holdAfter) {
                (void)!::write(master, "\x13", 1);
                held = true;
            }
        }
        while (::poll(&pfd, 1, 100) > 0) {
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0)
                break;
            before.append(buf, static_cast<std::size_t>(n));
        }
        std::ofstream(folder / "before", std::ios::binary) << before;
        if (held)
            (void)!::write(master, "\x11", 1);
        std::ofstream(folder / "released") << "released";
        std::string after;
        while (::poll(&pfd, 1, 2500) > 0) {
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0)
                break;
            after.append(buf, static_cast<std::size_t>(n));
        }
        std::ofstream(folder / "after", std::ios::binary) << after;
        ::close(slave);
        ::_exit(0);
    }
    ~HoldingMachine()
    {
        if (m_child > 0) {
            ::kill(m_child, SIGKILL);
            ::waitpid(m_child, nullptr, 0);
        }
    }
    fs::path Link() const { return m_folder / "ttyMachine"; }
    bool WaitForLink() const
    {
        for (int i = 0; i < 100 && !fs::exists(Link()); ++i)
            std::this_thread::sleep_for(50ms);
        return fs::exists(Link());
    }
    void Go() const { std::ofstream(m_folder / "go") << "go"; }
    // Says "go" and waits until the machine has read what it held and takes data again.
    bool Release() const
    {
        Go();
        for (int i = 0; i < 100 && !fs::exists(m_folder / "released"); ++i)
            std::this_thread::sleep_for(50ms);
        return fs::exists(m_folder / "released");
    }
    std::pair<std::string, std::string> Received()
    {
        Go();
        ::waitpid(m_child, nullptr, 0);
        m_child = -1;
        return {ReadFileBytes(m_folder / "before"), ReadFileBytes(m_folder / "after")};
    }

private:
    fs::path m_folder;
    pid_t m_child = -1;
};

// Answers every message box with its default and records it; before the job's question whether
// the machine was cleared, the operator clears it.
class ClearingOperator : public IMessagePresenter {
public:
    ClearingOperator() : m_previous(SetMessagePresenter(this)) {}
    ~ClearingOperator() override { SetMessagePresenter(m_previous); }
    int Show(const MessageRequest& request) override
    {
        shown.push_back(request);
        if (request.stringId == IDS_CLEAR_MACHINE_BEFORE_JOB && clear)
            clear();
        return DefaultAnswer(request.type);
    }
    void Beep(UINT) override {}
    std::vector<MessageRequest> shown;
    std::function<void()> clear;

private:
    IMessagePresenter* m_previous;
};

// Escape pressed at the input pump of the given number: the job pumps input every few
// milliseconds while it sends.
constexpr int kEscapeAtLostPortPump = 4;
int g_lostPortPumps = 0;
int g_escapeAtPump = 0;
void PressEscapeAtPump()
{
    if (++g_lostPortPumps == g_escapeAtPump)
        CInputQueue::Instance().PostKeyDown(VK_ESCAPE);
}

// The Save dialog answered with one file a pass; the change prompts may act first.
struct PassFiles : outputtest::FakePrompts {
    OutputAnswer AskChange(const CChangeRequest& request) override
    {
        if (onChange)
            onChange();
        return FakePrompts::AskChange(request);
    }
    std::function<void()> onChange;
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
        // The machine an earlier test left holding half a command is not this test's machine.
        GetDeviceList().SetMayHoldHalfCommand("COM1", FALSE);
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
    // A mill whose two tools, one for each colour, are fitted by hand.
    void AddTwoToolMill(int language)
    {
        AddDevice(kDeviceMiller, language);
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
        // Only the mills' languages end with the machining-file note; where it comes, it names
        // every file of the job, not the last alone.
        EXPECT_LE(answers.Shown().size(), 1u);
        const std::string closing = answers.Shown().empty() ? std::string() : answers.Shown().back().text.str();
        for (std::size_t i = 1; i <= prompts.saves.size(); ++i) {
            const fs::path path = prompts.folder / (stem + "-" + std::to_string(i) + ".out");
            if (!closing.empty()) {
                EXPECT_NE(closing.find(path.string()), std::string::npos) << closing;
            }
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
            // The plotter is told to throw away the half command, then lifts its pen.
            EXPECT_TRUE(after == "\x1b.KPU;" + passes[2]) << after.substr(0, 200);
            EXPECT_TRUE(answers.Shown().empty());
            outputtest::MachineModel plotter(';');
            plotter.Feed(before + after);
            EXPECT_EQ(plotter.Foreign(outputtest::MachineModel::CommandsOf(job, ';'), {"PU"}), "");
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

// A mill whose two tools are fitted by hand, pulled out while its second tool cuts. A CAMM-GL mill
// is told to discard the half command, then lifts; a G-code control has no such instruction: the
// question asks the operator to reset it first, and Retry then sends the tool straight up to its
// clearance and that tool's program from its first line. Either runs nothing but the job's own
// commands.
struct MillCase {
    int language;
    char end;
    const char* name;
};

class LostPortMill : public LostPortJob, public ::testing::WithParamInterface<MillCase> {
protected:
    // The language has an instruction that makes the machine discard a half command.
    static bool discards(const MillCase& c) { return c.end == ';'; }
};

TEST_P(LostPortMill, PutBackItRunsOnlyTheJobsCommands)
{
    {
        const MillCase& c = GetParam();
        AddTwoToolMill(c.language);
        DrawTwoColours(20, 3000);
        const std::vector<std::string> programs = PassesToFiles(std::string("mill-") + c.name);
        ASSERT_EQ(programs.size(), 3u) << log;
        ASSERT_GT(programs[2].size(), 60000u);
        const std::string job = programs[0] + programs[1] + programs[2];
        // Cut inside a command, as a pulled cable most often does.
        std::size_t cut = programs[0].size() + programs[1].size() + 3000;
        while (job[cut - 1] == c.end || job[cut - 1] == '\r' || job[cut] == '\r' || job[cut] == c.end)
            ++cut;

        VanishingMachine machine(TestOutputFolder("lost-port") / c.name, cut);
        ASSERT_TRUE(machine.WaitFor("ttyMachine"));
        EXPECT_EQ(RunToMachine(machine, true), 1);
        const auto [before, after] = machine.Received();

        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(before, job.substr(0, cut));
        ASSERT_GT(after.size(), programs[2].size());
        const std::size_t leadIn = after.size() - programs[2].size();
        EXPECT_TRUE(after.substr(leadIn) == programs[2]) << after.substr(0, 200);
        const std::string rise = after.substr(0, leadIn);
        outputtest::MachineModel mill(c.end);
        mill.Feed(before);
        ASSERT_FALSE(mill.Fragment().empty()) << "the line was not cut inside a command";
        std::set<std::string> lift;
        if (c.language == kLangFanuc) {
            // Nothing could make the control forget the half line: the operator is asked to.
            EXPECT_NE(questions[0].Find("Reset the machine"), -1) << questions[0].c_str();
            mill.Reset();
            std::smatch m;
            ASSERT_TRUE(std::regex_match(rise, m, std::regex(R"((G0?0Z([0-9.]+))\r\n)"))) << rise;
            EXPECT_GE(std::stod(m[2].str()), 2.0) << rise;
            lift.insert(m[1].str());
        } else {
            EXPECT_EQ(questions[0].Find("Reset the machine"), -1) << questions[0].c_str();
            EXPECT_EQ(rise, "\x1b.KPU;");
            lift.insert("PU");
        }
        mill.Feed(after);
        EXPECT_EQ(mill.Foreign(outputtest::MachineModel::CommandsOf(job, c.end), lift), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LostPortMill,
                         ::testing::Values(MillCase{kLangFanuc, '\n', "fanuc"},
                                           MillCase{kLangCammGl1Mode2, ';', "cammgl"}),
                         [](const ::testing::TestParamInfo<MillCase>& info) { return std::string(info.param.name); });

// The cable pulled while the operator fits the second tool: the next program has not started, so
// the lost-port question says so and Retry loses nothing; Abort names the pass that was not sent.
TEST_F(LostPortJob, ACablePulledAtAToolChangeAsksAndLosesNothing)
{
    AddTwoToolMill(kLangFanuc);
    DrawTwoColours(20, 40);
    const std::vector<std::string> programs = PassesToFiles("pulled-at-change");
    ASSERT_EQ(programs.size(), 3u) << log;
    const std::string job = programs[0] + programs[1] + programs[2];
    for (const bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "Retry" : "Abort");
        questions.clear();
        const fs::path folder = TestOutputFolder("lost-port") / (retry ? "change-retry" : "change-abort");
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path link = folder / "ttyMachine";
        CPortNameTable table;
        table.SetDevicePath("COM1", link.string());
        CPortNameTable::Install use(table);
        int master = -1, slave = -1;
        char name[256] = {};
        ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
        MakeRaw(master);
        PointLink(link, name);
        std::string got;
        std::atomic<bool> stop{false};
        std::thread reader([&] {
            char buf[4096];
            pollfd pfd{master, POLLIN, 0};
            while (!stop) {
                if (::poll(&pfd, 1, 50) <= 0)
                    continue;
                const ssize_t n = ::read(master, buf, sizeof buf);
                if (n > 0)
                    got.append(buf, static_cast<std::size_t>(n));
            }
        });
        // The second tool's change prompt (the first comes after the job's opening): the cable
        // is pulled.
        int changes = 0;
        prompts.onChange = [&] {
            if (++changes == 2)
                ::unlink(link.c_str());
        };
        CScriptedAnswerer answers;
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (auto* question = dynamic_cast<COutputTimeOutDlg*>(&d)) {
                questions.push_back(question->m_message);
                if (!retry)
                    return IDCANCEL;
                PointLink(link, name);
                return IDOK;
            }
            return CDialogDriver(d).PressOK() ? IDOK : IDCANCEL;
        });
        const int result = view->RunCNCOutput();
        prompts.onChange = nullptr;
        std::this_thread::sleep_for(300ms);
        stop = true;
        reader.join();
        ::close(master);
        ::close(slave);

        ASSERT_EQ(questions.size(), 1u);
        EXPECT_NE(questions[0].Find("before pass 3"), -1) << questions[0].c_str();
        EXPECT_NE(questions[0].Find("nothing of pass 3 has been sent"), -1) << questions[0].c_str();
        if (retry) {
            EXPECT_EQ(result, 1);
            EXPECT_TRUE(got == job) << got.size() << " of " << job.size();
            EXPECT_TRUE(answers.Shown().empty());
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(got == programs[0] + programs[1]);
            ASSERT_EQ(answers.Shown().size(), 1u);
            const std::string text = answers.Shown()[0].text.c_str();
            EXPECT_NE(text.find("pass 3 and the passes after it were not sent"), std::string::npos) << text;
        }
    }
}

// A job to a machine that holds the line with XOFF for longer than the time-out, aborted, and the
// next job, from another drawing window, once the machine takes data again: the machine runs only
// commands of the two jobs. An HP-GL plotter is told to discard the half command the first job
// left; a G-code control has no such instruction: the stopped job says to clear the machine, and
// the next asks that it was.
TEST_P(LostPortMill, AnAbortUnderXoffLeavesNothingForTheNextJob)
{
    const MillCase& c = GetParam();
    AddTwoToolMill(c.language);
    // The next job's drawing, a few lines of its own in a window of its own.
    COrlaView* const first = view;
    SendFrameCommand(opened, ID_FILE_NEW);
    const std::vector<CMDIChildWnd*> windows = static_cast<CMDIFrameWnd*>(opened.frame)->GetChildFrames();
    ASSERT_EQ(windows.size(), 2u);
    view = dynamic_cast<COrlaView*>(windows[1]->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view, first);
    doc = view->GetDocument();
    view->SetOutputPrompts(&prompts);
    DrawTwoColours(20, 40);
    std::string nextJob;
    for (const std::string& program : PassesToFiles(std::string("xoff-next-") + c.name))
        nextJob += program;
    COrlaView* const second = view;
    view = first;
    doc = view->GetDocument();

    DrawTwoColours(20, 3000);
    std::string job;
    for (const std::string& program : PassesToFiles(std::string("xoff-") + c.name))
        job += program;
    device->m_nSubRoute = kSubRouteSerialXonXoff;
    HoldingMachine machine(TestOutputFolder("lost-port") / (std::string("xoff-") + c.name), 5000);
    ASSERT_TRUE(machine.WaitForLink());
    CPortNameTable table;
    table.SetDevicePath("COM1", machine.Link().string());
    CPortNameTable::Install use(table);
    view->OutputWriter()->m_nTimeOutSeconds = 2;
    int timeOuts = 0;
    CModalDialogHook hook([&](CDialog& d) -> int {
        if (dynamic_cast<COutputTimeOutDlg*>(&d)) {
            ++timeOuts;
            return IDCANCEL;
        }
        if (dynamic_cast<COutputAbortDlg*>(&d)) {
            ++aborted;
            return IDOK;
        }
        return CDialogDriver(d).PressOK() ? IDOK : IDCANCEL;
    });
    ClearingOperator operatorAtMachine;
    EXPECT_EQ(view->RunCNCOutput(), 0);
    view->OutputWriter()->m_nTimeOutSeconds = CMachineChannel::kDefaultTimeOutSeconds;
    EXPECT_EQ(timeOuts, 1);
    EXPECT_EQ(aborted, 1);
    const bool discarding = discards(c);
    ASSERT_EQ(operatorAtMachine.shown.size(), discarding ? 0u : 1u);
    if (!discarding) {
        EXPECT_NE(operatorAtMachine.shown[0].text.Find("may still hold part of a command"), -1)
            << operatorAtMachine.shown[0].text.c_str();
    }

    // The operator who is asked clears the machine, which then takes data again.
    bool cleared = false;
    operatorAtMachine.clear = [&] {
        cleared = true;
        EXPECT_TRUE(machine.Release());
    };
    if (discarding) {
        ASSERT_TRUE(machine.Release());
    }
    EXPECT_EQ(second->RunCNCOutput(), 1);
    second->SetOutputPrompts(nullptr);
    const auto [before, after] = machine.Received();
    EXPECT_EQ(cleared, !discarding);
    ASSERT_LT(before.size(), job.size());
    EXPECT_EQ(before, job.substr(0, before.size()));
    EXPECT_TRUE(after == (discarding ? "\x1b.K" : "") + nextJob) << after.substr(0, 80);
    outputtest::MachineModel mill(c.end);
    mill.Feed(before);
    if (cleared)
        mill.Reset();
    mill.Feed(after);
    std::set<std::string> commands = outputtest::MachineModel::CommandsOf(job, c.end);
    for (const std::string& command : outputtest::MachineModel::CommandsOf(nextJob, c.end))
        commands.insert(command);
    EXPECT_EQ(mill.Foreign(commands), "");
}

// Escape while the mill reads the job: a CAMM-GL mill discards the command it was cut in; a G-code
// control gets the rest of that line from the job itself. Either then lifts the tool, and runs
// nothing but the job's commands.
TEST_P(LostPortMill, EscapeEndsTheCommandInProgressThenLifts)
{
    const MillCase& c = GetParam();
    AddTwoToolMill(c.language);
    DrawTwoColours(20, 3000);
    std::string job;
    for (const std::string& program : PassesToFiles(std::string("escape-") + c.name))
        job += program;
    HoldingMachine machine(TestOutputFolder("lost-port") / (std::string("escape-") + c.name), std::string::npos);
    ASSERT_TRUE(machine.WaitForLink());
    CPortNameTable table;
    table.SetDevicePath("COM1", machine.Link().string());
    CPortNameTable::Install use(table);
    CModalDialogHook hook([&](CDialog& d) -> int {
        if (dynamic_cast<COutputAbortDlg*>(&d)) {
            ++aborted;
            return IDOK;
        }
        return CDialogDriver(d).PressOK() ? IDOK : IDCANCEL;
    });
    CScriptedAnswerer answers;
    g_lostPortPumps = 0;
    g_escapeAtPump = kEscapeAtLostPortPump;
    SetInputPump(&PressEscapeAtPump);
    EXPECT_EQ(view->RunCNCOutput(), 0);
    SetInputPump(nullptr);
    ASSERT_GE(g_lostPortPumps, kEscapeAtLostPortPump);
    const auto [got, nothing] = machine.Received();
    EXPECT_EQ(aborted, 1);
    EXPECT_TRUE(answers.Shown().empty());
    EXPECT_TRUE(nothing.empty());
    outputtest::MachineModel mill(c.end);
    mill.Feed(got);
    EXPECT_TRUE(mill.Fragment().empty()) << mill.Fragment();
    ASSERT_FALSE(mill.Run().empty());
    const std::string lift = mill.Run().back();
    EXPECT_TRUE(std::regex_match(lift, std::regex(discards(c) ? "PU" : "G0?0Z[0-9.]+"))) << lift;
    EXPECT_EQ(mill.Foreign(outputtest::MachineModel::CommandsOf(job, c.end), {lift}), "");
    if (discards(c)) {
        EXPECT_NE(got.find("\x1b.KPU;"), std::string::npos);
    }
}

// A machine behind an adapter whose driver queues what the program writes, in this process: it
// takes the first bytes of the job and then, with the rest of the job in the adapter's queue,
// goes away (when told to) and the queue with it. A pseudo-terminal keeps no queue of its own:
// the bytes written that the machine has not read stand for it, and the port is given their
// count as its driver's.
class QueuedMachine {
public:
    // takes: the bytes the machine reads; the rest of the held ones wait in the queue.
    QueuedMachine(const fs::path& link, std::size_t takes, std::size_t held) : m_takes(takes), m_held(held)
    {
        char name[256] = {};
        if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
            return;
        MakeRaw(m_master);
        PointLink(link, name);
        m_reader = std::thread([this] { Read(); });
        CCommPort::SetQueueCounter([this](int) { return Queued(); });
    }
    ~QueuedMachine()
    {
        CCommPort::SetQueueCounter(nullptr);
        Stop();
        if (m_slave >= 0)
            ::close(m_slave);
    }
    // Whether all the held bytes are in the queue: the job has written its last byte.
    bool Holding()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return !m_gone && m_master >= 0 && QueuedLocked() == static_cast<int>(m_held);
    }
    // What the machine read, once it has stopped.
    std::string Received()
    {
        Stop();
        return m_got;
    }
    std::atomic<bool> goWhenHolding{true};

private:
    int QueuedLocked() const
    {
        int pending = 0;
        ::ioctl(m_master, FIONREAD, &pending);
        return pending;
    }
    int Queued()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_gone) {
            errno = EIO;
            return -1;
        }
        // Bytes written to the terminal reach its far end a moment later: an empty end is looked
        // at again after that moment, as a driver's queue would not yet be empty.
        if (const int pending = QueuedLocked())
            return pending;
        std::this_thread::sleep_for(100ms);
        return QueuedLocked();
    }
    void Read()
    {
        char buf[4096];
        pollfd pfd{m_master, POLLIN, 0};
        while (!m_stop) {
            if (m_got.size() >= m_takes) {
                if (goWhenHolding && Holding()) {
                    // The adapter is pulled with the end of the job in its queue.
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_gone = true;
                    ::close(m_master);
                    m_master = -1;
                    return;
                }
                std::this_thread::sleep_for(10ms);
                continue;
            }
            if (::poll(&pfd, 1, 20) <= 0)
                continue;
            const ssize_t n = ::read(m_master, buf, std::min(sizeof buf, m_takes - m_got.size()));
            if (n > 0)
                m_got.append(buf, static_cast<std::size_t>(n));
        }
    }
    void Stop()
    {
        m_stop = true;
        if (m_reader.joinable())
            m_reader.join();
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

    std::size_t m_takes;
    std::size_t m_held;
    int m_master = -1;
    int m_slave = -1;
    std::mutex m_mutex;
    bool m_gone = false;
    std::atomic<bool> m_stop{false};
    std::string m_got;
    std::thread m_reader;
};

// The adapter pulled while the end of the last pass is still in its queue: every command has left
// the program, but not the port. The operator is told that pass did not arrive whole, and the
// machine is remembered as holding the command the queue cut in two: the next job to it begins
// with the discard (CAMM-GL) or, for a G-code control, with the question to clear it first. The
// machine runs nothing but the two jobs' commands.
TEST_P(LostPortMill, ALineLostWhileThePassLeavesThePortIsToldAndTheNextJobClearsFirst)
{
    const MillCase& c = GetParam();
    AddTwoToolMill(c.language);
    DrawTwoColours(20, 40);
    const std::vector<std::string> programs = PassesToFiles(std::string("pass-end-") + c.name);
    ASSERT_EQ(programs.size(), 3u) << log;
    const std::string job = programs[0] + programs[1] + programs[2];
    std::size_t cut = job.size() - 40;
    while (job[cut - 1] == c.end || job[cut - 1] == '\r' || job[cut] == '\r' || job[cut] == c.end)
        ++cut;
    const fs::path folder = TestOutputFolder("lost-port") / (std::string("pass-end-") + c.name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    CPortNameTable table;
    table.SetDevicePath("COM1", (folder / "ttyMachine").string());
    CPortNameTable::Install use(table);
    CModalDialogHook hook([&](CDialog& d) -> int {
        if (auto* question = dynamic_cast<COutputTimeOutDlg*>(&d)) {
            questions.push_back(question->m_message);
            return IDCANCEL;
        }
        return CDialogDriver(d).PressOK() ? IDOK : IDCANCEL;
    });
    ClearingOperator operatorAtMachine;
    std::string before;
    {
        QueuedMachine machine(folder / "ttyMachine", cut, job.size() - cut);
        EXPECT_EQ(view->RunCNCOutput(), 0);
        before = machine.Received();
    }
    EXPECT_EQ(before, job.substr(0, cut));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].Find("end of pass 3"), -1) << questions[0].c_str();
    EXPECT_NE(questions[0].Find("may not have arrived whole"), -1) << questions[0].c_str();
    EXPECT_EQ(questions[0].Find("Reset the machine") != -1, !discards(c)) << questions[0].c_str();
    ASSERT_EQ(operatorAtMachine.shown.size(), 1u);
    EXPECT_NE(operatorAtMachine.shown[0].text.Find("before pass 3 had reached the machine whole"), -1)
        << operatorAtMachine.shown[0].text.c_str();

    // The machine is back and reads everything; the operator who is asked clears it.
    bool cleared = false;
    operatorAtMachine.clear = [&] { cleared = true; };
    std::string after;
    {
        QueuedMachine machine(folder / "ttyMachine", std::string::npos, 0);
        machine.goWhenHolding = false;
        EXPECT_EQ(view->RunCNCOutput(), 1);
        after = machine.Received();
    }
    EXPECT_EQ(cleared, !discards(c));
    EXPECT_TRUE(after == (discards(c) ? "\x1b.K" : "") + job) << after.substr(0, 80);
    outputtest::MachineModel mill(c.end);
    mill.Feed(before);
    ASSERT_FALSE(mill.Fragment().empty()) << "the queue was not cut inside a command";
    if (cleared)
        mill.Reset();
    mill.Feed(after);
    EXPECT_EQ(mill.Foreign(outputtest::MachineModel::CommandsOf(job, c.end)), "");
}

// The machine stops reading with the end of the job still in the port: the job waits for it with
// the window alive, and Escape ends it as anywhere else in the job.
QueuedMachine* g_stalledMachine = nullptr;
bool g_escapePosted = false;
void PressEscapeOnceHolding()
{
    if (!g_escapePosted && g_stalledMachine && g_stalledMachine->Holding()) {
        g_escapePosted = true;
        CInputQueue::Instance().PostKeyDown(VK_ESCAPE);
    }
}

TEST_F(LostPortJob, EscapeEndsTheWaitForThePassToLeaveThePort)
{
    AddDevice(kDevicePenPlotter, kLangHpGl);
    DrawTwoColours(40, 0);
    const std::vector<std::string> passes = PassesToFiles("pass-end-escape");
    std::string job;
    for (const std::string& pass : passes)
        job += pass;
    const fs::path folder = TestOutputFolder("lost-port") / "pass-end-escape";
    fs::remove_all(folder);
    fs::create_directories(folder);
    CPortNameTable table;
    table.SetDevicePath("COM1", (folder / "ttyMachine").string());
    CPortNameTable::Install use(table);
    int timeOuts = 0;
    CModalDialogHook hook([&](CDialog& d) -> int {
        if (dynamic_cast<COutputTimeOutDlg*>(&d)) {
            ++timeOuts;
            return IDCANCEL;
        }
        if (dynamic_cast<COutputAbortDlg*>(&d)) {
            ++aborted;
            return IDOK;
        }
        return CDialogDriver(d).PressOK() ? IDOK : IDCANCEL;
    });
    QueuedMachine machine(folder / "ttyMachine", job.size() - 30, 30);
    machine.goWhenHolding = false;
    g_stalledMachine = &machine;
    g_escapePosted = false;
    SetInputPump(&PressEscapeOnceHolding);
    view->OutputWriter()->m_nTimeOutSeconds = 20;
    EXPECT_EQ(view->RunCNCOutput(), 0);
    view->OutputWriter()->m_nTimeOutSeconds = CMachineChannel::kDefaultTimeOutSeconds;
    SetInputPump(nullptr);
    g_stalledMachine = nullptr;
    EXPECT_TRUE(g_escapePosted);
    EXPECT_EQ(timeOuts, 0);
    EXPECT_EQ(aborted, 1);
    EXPECT_EQ(machine.Received(), job.substr(0, job.size() - 30));
}

}  // namespace

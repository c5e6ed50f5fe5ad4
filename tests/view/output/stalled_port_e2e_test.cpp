// A long job sent through File/CNC Output to a pen plotter on a serial port whose far end stops
// reading: the plotter is a second process holding a pseudo-terminal. Escape ends the stalled job
// within a second, and a write that stays stalled past the time-out asks Retry or Abort; either
// way the job says it was aborted, the plotter gets no more than a beginning of the job (what
// the port still held is thrown away) closed by the discard of its half command and a pen-up,
// and the port is free again at once.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "tests/support/filebytes.h"
#include "dialogs/output/outputprompts.h"
#include "document/core/orladoc.h"
#include "output/odevices.h"
#include "output/plotterlanguage.h"
#include "platform/base/inputqueue.h"
#include "platform/base/messageservice.h"
#include "platform/io/commport.h"
#include "platform/io/portnames.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "platform/ui/winapp.h"
#include "fills/fillids.h"
#include "shapes/arcs/circle.h"
#include "shapes/lines/line.h"
#include "tests/support/drawingview.h"
#include "tests/support/testoutput.h"
#include "tests/view/output/fakeoutputsite.h"
#include "tests/view/output/machinemodel.h"
#include "view/orlaview.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Far more than a pseudo-terminal holds for a reader that does not read.
constexpr int kLines = 8000;

// The plotter: a child process on the master side of a pseudo-terminal. It reads nothing until
// told to, then takes everything that comes until the line has been quiet for half a second,
// and leaves it in a file.
class StalledPlotter {
public:
    explicit StalledPlotter(fs::path received) : m_received(std::move(received))
    {
        int master = -1, slave = -1;
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0)
            return;
        termios tio{};
        ::tcgetattr(master, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(master, TCSANOW, &tio);
        int go[2];
        if (::pipe(go) != 0)
            return;
        m_child = ::fork();
        if (m_child == 0) {
            ::close(slave);
            ::close(go[1]);
            char c = 0;
            (void)!::read(go[0], &c, 1);
            std::string got;
            char buf[4096];
            pollfd pfd{master, POLLIN, 0};
            while (::poll(&pfd, 1, 500) > 0) {
                const ssize_t n = ::read(master, buf, sizeof buf);
                if (n <= 0)
                    break;
                got.append(buf, static_cast<std::size_t>(n));
            }
            std::ofstream(m_received, std::ios::binary) << got;
            ::_exit(0);
        }
        ::close(go[0]);
        ::close(master);
        // The slave stays open here until the end, so the line lives on between opens.
        m_slave = slave;
        m_go = go[1];
        m_path = name;
    }
    ~StalledPlotter()
    {
        if (m_child > 0) {
            ::kill(m_child, SIGKILL);
            ::waitpid(m_child, nullptr, 0);
        }
        for (int fd : {m_go, m_slave})
            if (fd >= 0)
                ::close(fd);
    }
    const std::string& Path() const { return m_path; }
    // Starts reading, at once.
    void Go() { (void)!::write(m_go, "g", 1); }
    // Starts reading; what came is in the file once the line was quiet.
    std::string Drain()
    {
        Go();
        ::waitpid(m_child, nullptr, 0);
        m_child = -1;
        return ReadFileBytes(m_received);
    }

private:
    fs::path m_received;
    pid_t m_child = -1;
    int m_slave = -1;
    int m_go = -1;
    std::string m_path;
};

// A plotter on an adapter that is unplugged mid-job: a child process on the master side of a
// pseudo-terminal takes the first bytes of the job, notes the time and closes its end.
class UnpluggedPlotter {
public:
    UnpluggedPlotter(fs::path unpluggedAt, std::size_t takes) : m_unpluggedAt(std::move(unpluggedAt))
    {
        int master = -1, slave = -1;
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0)
            return;
        termios tio{};
        ::tcgetattr(master, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(master, TCSANOW, &tio);
        m_child = ::fork();
        if (m_child == 0) {
            ::close(slave);
            char buf[4096];
            for (std::size_t got = 0; got < takes;) {
                const ssize_t n = ::read(master, buf, sizeof buf);
                if (n <= 0)
                    break;
                got += static_cast<std::size_t>(n);
            }
            const auto now = Clock::now().time_since_epoch().count();
            std::ofstream(m_unpluggedAt) << now;
            ::close(master);
            ::_exit(0);
        }
        ::close(master);
        // The slave stays open here, so that the master's reads wait for the job.
        m_slave = slave;
        m_path = name;
    }
    ~UnpluggedPlotter()
    {
        if (m_child > 0) {
            ::kill(m_child, SIGKILL);
            ::waitpid(m_child, nullptr, 0);
        }
        if (m_slave >= 0)
            ::close(m_slave);
    }
    const std::string& Path() const { return m_path; }
    Clock::time_point UnpluggedAt() const
    {
        std::ifstream in(m_unpluggedAt);
        Clock::rep ticks = 0;
        in >> ticks;
        return Clock::time_point(Clock::duration(ticks));
    }

private:
    fs::path m_unpluggedAt;
    pid_t m_child = -1;
    int m_slave = -1;
    std::string m_path;
};

// What the plotter got of a stopped job: a beginning of the job, then the device-control abort
// that makes it throw away the command it was cut in, and a pen-up. It runs nothing but the
// job's own commands. A plotter that had stopped reading may have no room left even for that.
void ExpectBeginningThenPenUp(const std::string& got, const std::string& whole, bool stillReading)
{
    const std::string ending = "\x1b.KPU;";
    const bool ended = got.size() >= ending.size() && got.substr(got.size() - ending.size()) == ending;
    EXPECT_TRUE(ended || !stillReading) << got.substr(got.size() < 40 ? 0 : got.size() - 40);
    const std::string sent = ended ? got.substr(0, got.size() - ending.size()) : got;
    EXPECT_LT(sent.size(), whole.size());
    EXPECT_EQ(sent, whole.substr(0, sent.size()));
    outputtest::MachineModel plotter(';');
    plotter.Feed(got);
    EXPECT_EQ(plotter.Foreign(outputtest::MachineModel::CommandsOf(whole, ';'), {"PU"}), "");
}

// Escape pressed at this input pump of a job to a plotter that takes it, a third or so into the
// job; the plotter is told to read at the first.
constexpr int kEscapeAtPump = 5;
StalledPlotter* g_reader = nullptr;
int g_pumps = 0;
void StartReadingThenPressEscape()
{
    if (++g_pumps == 1 && g_reader)
        g_reader->Go();
    if (g_pumps == kEscapeAtPump)
        CInputQueue::Instance().PostKeyDown(VK_ESCAPE);
}

// Escape pressed by the test's pump once the job has been stalled for a while.
Clock::time_point g_escapeAt;
Clock::time_point g_jobStart;
void PressEscapeLate()
{
    if (g_escapeAt == Clock::time_point() && Clock::now() - g_jobStart > std::chrono::milliseconds(1500)) {
        g_escapeAt = Clock::now();
        CInputQueue::Instance().PostKeyDown(VK_ESCAPE);
    }
}

class StalledPlotterJob : public DrawingViewTest {
protected:
    StalledPlotterJob() : DrawingViewTest(800, 600) {}
    void SetUpDrawing() override
    {
        CODevices& list = GetDeviceList();
        list.DeleteAll();
        // The machine an earlier test left holding half a command is not this test's machine.
        GetDeviceList().SetMayHoldHalfCommand("COM1", FALSE);
        device = new CODevice;
        device->m_strName = "Desk Plotter";
        device->m_nKind = kDevicePenPlotter;
        device->m_languageSetup.SetLanguage(kLangHpGl, kDevicePenPlotter);
        device->CreateSetups();
        device->m_nToolChangeMode = 3;
        device->m_nRoute = kRoutePort;
        device->m_strPort = "COM1";
        device->m_nSubRoute = 0;
        list.Append(device);
        list.m_strCurrentName = device->m_strName;
        prompts.log = &log;
        view->SetOutputPrompts(&prompts);
        const CShapePen pen(kPenStylePlain, 0.3, kDefaultPenPitch, 0, 0);
        for (int i = 0; i < kLines; ++i) {
            const double y = 10 + (i % 200) * 0.5;
            const double x = 10 + (i / 200) * 3.0;
            doc->m_drawing.AddShape(new CLine(CDPoint(x, y), CDPoint(x + 2, y + 0.25), &pen, nullptr, 0));
        }
        CInputQueue::Instance().Clear();
    }
    void TearDownDrawing() override
    {
        view->SetOutputPrompts(nullptr);
        GetDeviceList().DeleteAll();
        CInputQueue::Instance().Clear();
    }
    // The whole job as the plotter should get it, written to a file by the same device.
    std::string WholeJob()
    {
        const fs::path file = TestOutputFolder("stalled-port") / "whole.plt";
        prompts.savePath = CString(file.string());
        device->m_nRoute = kRouteFile;
        CModalDialogHook hook([](CDialog& d) { return CDialogDriver(d).PressOK() ? IDOK : IDCANCEL; });
        view->RunCNCOutput();
        device->m_nRoute = kRoutePort;
        return ReadFileBytes(file);
    }
    // CNC Output with the dialogs answered: the output dialog with Output, the time-out question
    // by the script, the abort message with OK.
    int Run(const std::function<int(COutputTimeOutDlg&)>& timeOut)
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (auto* question = dynamic_cast<COutputTimeOutDlg*>(&d))
                return timeOut(*question);
            if (dynamic_cast<COutputAbortDlg*>(&d)) {
                ++aborted;
                return IDOK;
            }
            return drive.PressOK() ? IDOK : IDCANCEL;
        });
        return view->RunCNCOutput();
    }
    static bool PortIsFree()
    {
        CCommPort port;
        return port.Open("COM1", CFile::modeReadWrite | CFile::shareExclusive) != FALSE;
    }

    CODevice* device = nullptr;
    outputtest::FakePrompts prompts;
    std::string log;
    int aborted = 0;
};

TEST_F(StalledPlotterJob, EscapeEndsTheStalledJobWithinASecond)
{
    const std::string whole = WholeJob();
    ASSERT_GT(whole.size(), 60000u);
    StalledPlotter plotter(TestOutputFolder("stalled-port") / "escape.plt");
    ASSERT_FALSE(plotter.Path().empty()) << "no pseudo-terminal";
    CPortNameTable table;
    table.SetDevicePath("COM1", plotter.Path());
    CPortNameTable::Install use(table);

    int questions = 0;
    g_escapeAt = Clock::time_point();
    g_jobStart = Clock::now();
    SetInputPump(&PressEscapeLate);
    Run([&](COutputTimeOutDlg&) {
        ++questions;
        return IDCANCEL;
    });
    const Clock::time_point ended = Clock::now();
    SetInputPump(nullptr);

    ASSERT_NE(g_escapeAt, Clock::time_point()) << "the job never waited on the plotter";
    EXPECT_LT(ended - g_escapeAt, std::chrono::seconds(1));
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(aborted, 1);
    EXPECT_TRUE(PortIsFree());
    // What the port still held when the job was abandoned is thrown away, not sent later; the
    // half command the plotter may hold is discarded and the pen lifted.
    ExpectBeginningThenPenUp(plotter.Drain(), whole, false);
}

// Escape while the plotter takes the job: the plotter's stream ends with the command it was cut
// in discarded and the pen lifted, never with the pen down in the middle of a command.
TEST_F(StalledPlotterJob, EscapeLeavesAPlotterThatReadsWithItsPenUp)
{
    const std::string whole = WholeJob();
    StalledPlotter plotter(TestOutputFolder("stalled-port") / "reading.plt");
    ASSERT_FALSE(plotter.Path().empty()) << "no pseudo-terminal";
    CPortNameTable table;
    table.SetDevicePath("COM1", plotter.Path());
    CPortNameTable::Install use(table);

    g_reader = &plotter;
    g_pumps = 0;
    SetInputPump(&StartReadingThenPressEscape);
    Run([](COutputTimeOutDlg&) { return IDCANCEL; });
    SetInputPump(nullptr);
    g_reader = nullptr;

    ASSERT_GE(g_pumps, kEscapeAtPump);
    EXPECT_EQ(aborted, 1);
    EXPECT_TRUE(PortIsFree());
    ExpectBeginningThenPenUp(plotter.Drain(), whole, true);
}

TEST_F(StalledPlotterJob, TimeOutAsksRetryThenAbort)
{
    const std::string whole = WholeJob();
    StalledPlotter plotter(TestOutputFolder("stalled-port") / "timeout.plt");
    ASSERT_FALSE(plotter.Path().empty()) << "no pseudo-terminal";
    CPortNameTable table;
    table.SetDevicePath("COM1", plotter.Path());
    CPortNameTable::Install use(table);
    // The time-out is counted in whole seconds: two give at least one.
    view->OutputWriter()->m_nTimeOutSeconds = 2;

    std::vector<Clock::time_point> asked;
    CString message;
    const Clock::time_point start = Clock::now();
    Run([&](COutputTimeOutDlg& question) {
        asked.push_back(Clock::now());
        message = question.m_message;
        return asked.size() == 1 ? IDOK : IDCANCEL;   // Retry, then Abort
    });
    view->OutputWriter()->m_nTimeOutSeconds = CMachineChannel::kDefaultTimeOutSeconds;

    ASSERT_EQ(asked.size(), 2u);
    // Retry waits the whole time-out again before asking again.
    EXPECT_GE(asked[0] - start, std::chrono::seconds(1));
    EXPECT_GE(asked[1] - asked[0], std::chrono::seconds(1));
    EXPECT_NE(message.Find("COM1"), -1) << message.c_str();
    EXPECT_NE(message.Find("Desk Plotter"), -1) << message.c_str();
    EXPECT_EQ(aborted, 1);
    EXPECT_TRUE(PortIsFree());
    // What the port still held when the job was abandoned is thrown away, not sent later; the
    // half command the plotter may hold is discarded and the pen lifted.
    ExpectBeginningThenPenUp(plotter.Drain(), whole, false);
}

// A plotter unplugged mid-job: the job does not wait out the time-out on a port that is gone,
// but asks at once, naming the port; Retry looks for the port again by its name and, finding
// nothing there, asks again at once; Abort ends the job with the port's message.
TEST_F(StalledPlotterJob, APlotterUnpluggedMidJobIsToldWithinASecond)
{
    const std::string whole = WholeJob();
    ASSERT_GT(whole.size(), 60000u);
    for (const int retries : {0, 1}) {
        SCOPED_TRACE(retries ? "Retry, then Abort" : "Abort");
        UnpluggedPlotter plotter(TestOutputFolder("stalled-port") / "unplugged.txt", 2000);
        ASSERT_FALSE(plotter.Path().empty()) << "no pseudo-terminal";
        CPortNameTable table;
        table.SetDevicePath("COM1", plotter.Path());
        CPortNameTable::Install use(table);
        aborted = 0;
        std::vector<Clock::time_point> asked;
        CString message;
        CScriptedAnswerer answers;
        Run([&](COutputTimeOutDlg& question) {
            asked.push_back(Clock::now());
            message = question.m_message;
            return static_cast<int>(asked.size()) <= retries ? IDOK : IDCANCEL;
        });
        ASSERT_EQ(asked.size(), static_cast<std::size_t>(retries + 1));
        const Clock::time_point unplugged = plotter.UnpluggedAt();
        ASSERT_NE(unplugged, Clock::time_point());
        EXPECT_LT(asked.front() - unplugged, std::chrono::seconds(1));
        EXPECT_LT(asked.back() - asked.front(), std::chrono::seconds(1));
        EXPECT_NE(message.Find("COM1"), -1) << message.c_str();
        EXPECT_EQ(aborted, 0);
        ASSERT_EQ(answers.Shown().size(), 1u);
        EXPECT_NE(answers.Shown()[0].text.Find("was lost"), -1) << answers.Shown()[0].text.c_str();
    }
}

// A job stopped by Escape leaves nothing of itself behind: the same drawing sent again in the
// same session comes out byte for byte as it did before. The drawing's filled circles are
// hatched first, and the stall comes while they are: each keeps its outline, an arc command.
TEST_F(StalledPlotterJob, AJobAfterAnEscapedOneIsTheSameAsBefore)
{
    device->m_languageSetup.m_bUseArcCommand = TRUE;
    const CShapePen pen(kPenStylePlain, 0.3, kDefaultPenPitch, 0, 0);
    const CShapeBrush solid(kFillSolid, RGB(0, 0, 0));
    constexpr int kCircles = 40;
    for (int i = 0; i < kCircles; ++i)
        doc->m_drawing.AddShape(new CCircle(CDPoint(40, 35), 30.0 - 0.5 * i, 0.0, 0, &pen, &solid, 0));
    const std::string before = WholeJob();
    std::size_t arcs = 0;
    for (std::size_t at = before.find("AA"); at != std::string::npos; at = before.find("AA", at + 2))
        ++arcs;
    ASSERT_EQ(arcs, static_cast<std::size_t>(kCircles)) << "the circles did not go as arc commands";

    StalledPlotter plotter(TestOutputFolder("stalled-port") / "escape-then-again.plt");
    ASSERT_FALSE(plotter.Path().empty()) << "no pseudo-terminal";
    {
        CPortNameTable table;
        table.SetDevicePath("COM1", plotter.Path());
        CPortNameTable::Install use(table);
        g_escapeAt = Clock::time_point();
        g_jobStart = Clock::now();
        SetInputPump(&PressEscapeLate);
        Run([](COutputTimeOutDlg&) { return IDCANCEL; });
        SetInputPump(nullptr);
    }
    ASSERT_NE(g_escapeAt, Clock::time_point()) << "the job never waited on the plotter";
    ASSERT_EQ(aborted, 1);
    // The stall came while the circles were hatched, before any outline was sent.
    const std::string got = plotter.Drain();
    ASSERT_EQ(got.find("AA"), std::string::npos);

    const std::string after = WholeJob();
    EXPECT_EQ(after.size(), before.size());
    EXPECT_TRUE(after == before) << "the job after the escaped one differs";
}

// A port that cannot be opened says which port and which device file, and why: the device
// missing (an adapter unplugged) or the port held by another program.
TEST_F(StalledPlotterJob, PortErrorsNameThePortAndItsDevice)
{
    StalledPlotter plotter(TestOutputFolder("stalled-port") / "busy.plt");
    ASSERT_FALSE(plotter.Path().empty()) << "no pseudo-terminal";
    CPortNameTable table;
    table.SetDevicePath("COM1", plotter.Path());
    table.SetDevicePath("COM5", "/nonexistent/ttyUSB0");
    CPortNameTable::Install use(table);
    CCommPort holder;
    ASSERT_TRUE(holder.Open("COM1", CFile::modeReadWrite | CFile::shareExclusive));

    struct Case {
        const char* port;
        const char* device;
        const char* reason;
    };
    for (const Case& c : {Case{"COM5", "/nonexistent/ttyUSB0", "was not found"},
                          Case{"COM1", plotter.Path().c_str(), "is busy"}}) {
        device->m_strPort = c.port;
        CScriptedAnswerer answers;
        EXPECT_EQ(Run([](COutputTimeOutDlg&) { return IDCANCEL; }), 0) << c.port;
        ASSERT_EQ(answers.Shown().size(), 1u) << c.port;
        const std::string text = answers.Shown()[0].text.c_str();
        EXPECT_NE(text.find(c.port), std::string::npos) << text;
        EXPECT_NE(text.find(c.device), std::string::npos) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    }
    EXPECT_EQ(aborted, 0);
}

}  // namespace

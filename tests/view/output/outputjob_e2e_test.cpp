// A drawing of two lines sent by the output job end to end: to a machining file in HP-GL and
// in G-code, compared byte for byte with the fixtures and read back by independent readers,
// and to a fake plotter on a pseudo-terminal that holds the line with XOFF.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "foundation/civ.h"
#include "output/millersetups.h"
#include "output/odevices.h"
#include "output/outputjobids.h"
#include "output/plottersetup.h"
#include "platform/base/inputqueue.h"
#include "platform/base/messageservice.h"
#include "platform/io/portnames.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/drawparams.h"
#include "shapes/lines/line.h"
#include "tests/output/writer/writerrig.h"
#include "tests/support/externaltools.h"
#include "tests/view/output/fakeoutputsite.h"
#include "tests/view/output/machinemodel.h"

using namespace outputtest;
namespace fs = std::filesystem;

namespace {

constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;
// 2026-01-02 03:04:05 UTC: programs carry the time they were written.
constexpr std::time_t kJobTime = 1767323045;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Fixture(const char* name) { return ReadFile(fs::path(OSTRELA_TEST_DATA) / "view" / "output" / name); }

fs::path OutDir(const char* name)
{
    const fs::path dir = fs::path(OSTRELA_TEST_OUTPUT) / "view-output" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The device side of the drawing: a red line along the bottom, a blue one up the right.
void TwoLines(FakeSite& s)
{
    CDrawing drawing;
    const CShapePen red(kPenStylePlain, 0.3, kDefaultPenPitch, kRed, 0);
    const CShapePen blue(kPenStylePlain, 0.3, kDefaultPenPitch, kBlue, 0);
    drawing.AddShape(new CLine(CDPoint(10, 10), CDPoint(60, 10), &red, nullptr, 0));
    drawing.AddShape(new CLine(CDPoint(60, 10), CDPoint(60, 40), &blue, nullptr, 0));
    CPlotterLanguage& w = s.writer;
    w.ResetForPass(0);
    w.WriteJobHeader(100, 50, "Two lines", s.options.outputFilePath);
    CDrawParams ctx;
    w.PrepareContext(&ctx, 1.0, 0);
    const double units = s.device.m_languageSetup.m_dUnitsPerMm;
    ctx.m_map.worldToDeviceX = units;
    ctx.m_map.worldToDeviceY = units;
    ctx.m_map.deviceMin = -2000000000;
    ctx.m_map.deviceMax = 2000000000;
    if (s.device.m_nKind == kDeviceMiller) {
        int colour = 0;
        s.device.SelectStepTool(1, colour);
        w.SetPassLevels(2, 0, -1, 0, 0);
    }
    drawing.Draw(&ctx);
    w.WriteJobTrailer();
}

struct E2ERig {
    FakeSite site;
    FakePrompts prompts;
    CScriptedAnswerer answers;

    E2ERig(int kind, int language, int route)
    {
        prompts.log = &site.log;
        site.device.m_nKind = kind;
        site.device.m_languageSetup.SetLanguage(language, kind);
        site.device.CreateSetups();
        site.device.m_nRoute = route;
        site.writer.SetJobTime(kJobTime);
        site.title = "Two lines.osd";
        site.pass = TwoLines;
        // What an earlier test's stopped job left on the port is not this test's machine.
        GetDeviceList().SetMayHoldHalfCommand("COM1", FALSE);
        if (kind == kDeviceMiller)
            SingleToolMill();
        else
            TwoPens();
    }
    void TwoPens()
    {
        writertest::UseTwoPens(site.device);
        site.device.m_nToolChangeMode = 3;
    }
    void SingleToolMill() { writertest::UseSingleToolMill(site.device); }
    int Run() { return COutputJob(site, prompts).Run(FALSE, FALSE); }
};

TEST(OutputJobEndToEnd, HpglFileMatchesTheFixtureAndReadsBack)
{
    E2ERig rig(kDevicePenPlotter, kLangHpGl, kRouteFile);
    const fs::path file = OutDir("e2e-hpgl") / "Two lines.plt";
    rig.prompts.savePath = CString(file.string());
    ASSERT_EQ(rig.Run(), 1);
    EXPECT_EQ(rig.prompts.saves.at(0).defaultName, "Two lines.plt");
    EXPECT_EQ(ReadFile(file), Fixture("twolines.plt"));
    // A plot file is the user's, saved where the user chose: it needs no note.
    EXPECT_TRUE(rig.answers.ShownIds().empty());
    if (!HaveProgram("hp2xx"))
        GTEST_SKIP() << "hp2xx is not installed";
    int rc = 0;
    const std::string said =
        RunTool(Hp2xxCommand(file, "twolines.png"), rc);
    EXPECT_EQ(rc, 0) << said;
    EXPECT_NE(said.find("HPGL command(s) ignored: 0"), std::string::npos) << said;
}

TEST(OutputJobEndToEnd, GcodeFileMatchesTheFixtureAndRunsInAnInterpreter)
{
    E2ERig rig(kDeviceMiller, kLangFanuc, kRouteFile);
    const fs::path file = OutDir("e2e-gcode") / "Two lines.cnc";
    rig.site.folders.fanuc = CString(file.parent_path().string());
    rig.prompts.savePath = CString(file.string());
    ASSERT_EQ(rig.Run(), 1);
    EXPECT_EQ(ReadFile(file), Fixture("twolines.cnc"));
    // A machining file for the machine's own control software is announced.
    EXPECT_EQ(rig.answers.ShownIds(), std::vector<UINT>{18045});
    if (!HaveProgram("rs274"))
        GTEST_SKIP() << "rs274 is not installed";
    const fs::path ngc = file.parent_path() / "twolines.ngc";
    fs::copy_file(file, ngc, fs::copy_options::overwrite_existing);
    int rc = 0;
    const std::string said = RunTool(Rs274Command(ngc), rc);
    EXPECT_EQ(rc, 0) << said;
    EXPECT_NE(said.find("STRAIGHT_FEED(60.0000, 10.0000, -1.0000"), std::string::npos) << said;
    EXPECT_NE(said.find("STRAIGHT_FEED(60.0000, 40.0000, -1.0000"), std::string::npos) << said;
    EXPECT_NE(said.find("PROGRAM_END"), std::string::npos) << said;
}

// A plotter on the far end of a pseudo-terminal.
class FakePlotter {
public:
    FakePlotter()
    {
        int slave = -1;
        char name[256] = {};
        if (::openpty(&m_master, &slave, name, nullptr, nullptr) != 0)
            return;
        ::close(slave);
        m_path = name;
        termios tio{};
        ::tcgetattr(m_master, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(m_master, TCSANOW, &tio);
        ::fcntl(m_master, F_SETFL, O_NONBLOCK);
    }
    ~FakePlotter()
    {
        if (m_master >= 0)
            ::close(m_master);
    }
    const std::string& Path() const { return m_path; }
    void Send(char c) { (void)!::write(m_master, &c, 1); }
    // What arrived within the wait, and whatever follows it without a pause.
    std::string Receive(int waitMs)
    {
        std::string out;
        char buf[4096];
        pollfd pfd{m_master, POLLIN, 0};
        while (::poll(&pfd, 1, out.empty() ? waitMs : 50) > 0) {
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n <= 0)
                break;
            out.append(buf, static_cast<std::size_t>(n));
        }
        return out;
    }

private:
    int m_master = -1;
    std::string m_path;
};

TEST(OutputJobEndToEnd, SerialPlotterReceivesEveryByteAndHoldsTheLineWithXoff)
{
    FakePlotter plotter;
    if (plotter.Path().empty())
        GTEST_SKIP() << "no pseudo-terminal available";
    CPortNameTable table;
    table.SetDevicePath("COM1", plotter.Path());
    CPortNameTable::Install use(table);

    E2ERig rig(kDevicePenPlotter, kLangHpGl, kRoutePort);
    rig.site.device.m_strPort = "COM1";
    rig.site.device.m_nSubRoute = kSubRouteSerialXonXoff;
    std::string whileHeld = "not asked";
    std::thread machine;
    rig.site.pass = [&](FakeSite& s) {
        // The plotter's buffer is full as the job starts: nothing may reach it, and the job
        // waits, until it says XON.
        plotter.Send(kXoffChar);
        ::usleep(20000);
        machine = std::thread([&] {
            whileHeld = plotter.Receive(80);
            plotter.Send(kXonChar);
        });
        TwoLines(s);
    };
    const int result = rig.Run();
    if (machine.joinable())
        machine.join();
    ASSERT_EQ(result, 1);
    EXPECT_EQ(whileHeld, "");
    EXPECT_EQ(plotter.Receive(500), Fixture("twolines.plt"));
    EXPECT_EQ(rig.site.options.outputFilePath, "COM1");
    EXPECT_TRUE(rig.answers.Shown().empty());
    EXPECT_EQ(rig.site.writer.m_pOutPort, nullptr);
}

// A Conect mill under direct control on the far end of a pseudo-terminal: echoes every
// character (a carriage return as CR LF) and answers the position query with where the last
// motion line sent it, unless the test gave the answer to a query of its own; one character
// may come back garbled, as line noise does it.
class ConectMachine {
public:
    // With a folder, the port is a link there, which the machine points at a new terminal when
    // it comes back after going away.
    explicit ConectMachine(const fs::path& folder = {})
    {
        if (!OpenTerminal())
            return;
        if (!folder.empty()) {
            fs::remove_all(folder);
            fs::create_directories(folder);
            m_link = folder / "ttyMachine";
            PointLink();
        }
    }
    ~ConectMachine()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_master >= 0)
            ::close(m_master);
    }
    void Start() { m_thread = std::thread([this] { Run(); }); }
    const std::string& Path() const { return m_link.empty() ? m_path : m_linkName; }
    // Everything it read, once the job is over.
    std::string Received()
    {
        // Whatever is still on its way is read first.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_received;
    }
    // Lets a machine that holds the line take data again; returns once it does.
    bool Release()
    {
        m_released = true;
        for (int i = 0; i < 200 && !m_flowing; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return m_flowing;
    }
    bool Back() const { return m_back; }
    std::size_t garbleAt = std::string::npos;   // the character whose echo is garbled
    int answerAtQuery = 0;                       // the query answered with answer
    std::string answer;
    std::size_t vanishAt = std::string::npos;   // goes away once it has read this many characters
    std::size_t holdAt = std::string::npos;     // holds the line with XOFF from there until released
    std::size_t gap = std::string::npos;        // what it had read when it went away or held the line

private:
    bool OpenTerminal()
    {
        int slave = -1;
        char name[256] = {};
        if (::openpty(&m_master, &slave, name, nullptr, nullptr) != 0)
            return false;
        ::close(slave);
        m_path = name;
        termios tio{};
        ::tcgetattr(m_master, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(m_master, TCSANOW, &tio);
        return true;
    }
    // Points the link at the terminal in one step, so that an open never finds it missing.
    void PointLink()
    {
        const fs::path next = m_link.string() + ".next";
        ::unlink(next.c_str());
        if (::symlink(m_path.c_str(), next.c_str()) == 0)
            ::rename(next.c_str(), m_link.c_str());
        m_linkName = m_link.string();
    }
    void Send(const std::string& s) { (void)!::write(m_master, s.data(), s.size()); }
    void Run()
    {
        std::string line;
        int queries = 0;
        double x = 0, y = 0, z = 0;
        while (!m_stop) {
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            char c = 0;
            if (::read(m_master, &c, 1) != 1)
                continue;
            m_received += c;
            if (m_received.size() == vanishAt) {
                // Gone in the middle of whatever it was reading; the operator resets it before
                // it is put back.
                gap = m_received.size();
                ::close(m_master);
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                if (!OpenTerminal())
                    return;
                PointLink();
                line.clear();
                m_back = true;
                continue;
            }
            if (m_received.size() - 1 == garbleAt)
                Send("#");
            else
                Send(c == '\r' ? "\r\n" : std::string(1, c));
            if (m_received.size() == holdAt) {
                gap = m_received.size();
                Send("\x13");
                while (!m_released && !m_stop)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                // What the stopped job left in the line is thrown away by the operator's reset.
                ::tcflush(m_master, TCIFLUSH);
                line.clear();
                Send("\x11");
                m_flowing = true;
                continue;
            }
            if (c != '\r') {
                line += c;
                continue;
            }
            if (line == "xz?") {
                char reply[128];
                std::snprintf(reply, sizeof reply, "x%gy%gz%g", x, y, z);
                Send((++queries == answerAtQuery ? answer : std::string(reply)) + "\r\n");
            } else if (line.rfind("G0", 0) == 0) {
                const std::size_t xAt = line.find('X');
                const std::size_t yAt = line.find('Y');
                if (xAt != std::string::npos)
                    x = std::strtod(line.c_str() + xAt + 1, nullptr);
                if (yAt != std::string::npos)
                    y = std::strtod(line.c_str() + yAt + 1, nullptr);
                z = std::strtod(line.c_str() + line.find('Z') + 1, nullptr);
            }
            line.clear();
        }
    }

    int m_master = -1;
    std::string m_path;
    fs::path m_link;
    std::string m_linkName;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_released{false};
    std::atomic<bool> m_back{false};
    std::atomic<bool> m_flowing{false};
    std::string m_received;
};

// A job to the Conect mill on COM1 under direct control, the port name pointing at its terminal.
struct ConectOnCom1 {
    explicit ConectOnCom1(ConectMachine& machine) : rig(kDeviceMiller, kLangConectM1, kRoutePort)
    {
        table.SetDevicePath("COM1", machine.Path());
        use = std::make_unique<CPortNameTable::Install>(table);
        rig.site.device.m_strPort = "COM1";
        rig.site.device.m_nSubRoute = kSubRouteSerialXonXoff;
    }
    CPortNameTable table;
    std::unique_ptr<CPortNameTable::Install> use;
    E2ERig rig;
};

// A Conect job the machine stops: a garbled echo inside a motion line, the machine's emergency
// stop, a reply that makes no sense. The job ends with the message of its cause and what the
// machine had been sent, and the machine is sent nothing more: not the rest of the half line,
// not a lift.
TEST(OutputJobEndToEnd, AConectJobTheMachineStopsSaysWhyAndSendsNothingMore)
{
    const std::string lines[] = {"G01X100Y200Z-50\r", "G01X300Y200Z-50\r", "G01X300Y400Z-50\r"};
    const std::string query = "xz?\r";
    struct Case {
        const char* name;
        std::size_t garbleAt;   // counted from the start of the job
        int answerAtQuery;
        const char* answer;
        const char* cause;      // in the message
        std::size_t sent;       // what the machine read before the job stopped
        const char* last;       // the last whole command the message names
        const char* cutOff;     // the half line it names, if any
    };
    const std::size_t second = lines[0].size() + query.size();
    const Case cases[] = {
        {"garbled echo", second + 6, 0, "", "remote sensing", second + 7, "G01X100Y200Z-50", "G01X300"},
        {"emergency stop", std::string::npos, 2, "x300y200zgoes?", "emergency stop",
         second + lines[1].size() + query.size(), "G01X300Y200Z-50", ""},
        {"nonsense", std::string::npos, 2, "ok", "unexpected characters", second + lines[1].size() + query.size(),
         "G01X300Y200Z-50", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConectMachine machine;
        if (machine.Path().empty())
            GTEST_SKIP() << "no pseudo-terminal available";
        machine.garbleAt = c.garbleAt;
        machine.answerAtQuery = c.answerAtQuery;
        machine.answer = c.answer;
        machine.Start();
        ConectOnCom1 port(machine);
        E2ERig& rig = port.rig;
        rig.site.pass = [&](FakeSite& s) {
            s.writer.m_strTerminator = "\r";
            const double at[][3] = {{100, 200, -50}, {300, 200, -50}, {300, 400, -50}};
            for (int i = 0; i < 3; ++i)
                s.writer.SendConectLine(lines[i].c_str(), at[i][0], at[i][1], at[i][2]);
        };
        EXPECT_EQ(rig.Run(), 0);
        const std::string received = machine.Received();
        std::string job;
        for (const std::string& line : lines)
            job += line + query;
        EXPECT_EQ(received, job.substr(0, c.sent));

        ASSERT_EQ(rig.answers.Shown().size(), 1u);
        const std::string text = rig.answers.Shown()[0].text.c_str();
        EXPECT_NE(text.find(c.cause), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("the last of them was \"") + c.last + "\""), std::string::npos) << text;
        if (*c.cutOff) {
            EXPECT_NE(text.find(std::string("cut off after \"") + c.cutOff + "\""), std::string::npos) << text;
        } else {
            EXPECT_EQ(text.find("cut off"), std::string::npos) << text;
        }
    }
}

// Escape pressed a few input pumps into the job.
int g_conectPumps = 0;
void PressEscapeSoon()
{
    if (++g_conectPumps == 3)
        CInputQueue::Instance().PostKeyDown(VK_ESCAPE);
}

// Escape while a Conect mill takes its lines: the line it was cut in is finished from the job's
// own bytes, then the tool rises where it stands; the machine runs nothing but the job's lines.
TEST(OutputJobEndToEnd, EscapeFinishesTheConectLineInProgressThenLifts)
{
    ConectMachine machine;
    if (machine.Path().empty())
        GTEST_SKIP() << "no pseudo-terminal available";
    machine.Start();
    ConectOnCom1 port(machine);
    E2ERig& rig = port.rig;
    std::set<std::string> job = {"xz?"};
    rig.site.pass = [&](FakeSite& s) {
        s.writer.m_strTerminator = "\r";
        s.writer.m_strG = "G0";
        s.writer.m_dZUpSent = 1500;
        for (int i = 0; i < 400; ++i) {
            const std::string line = "G01X" + std::to_string(1000 + i) + "Y2000Z-50";
            job.insert(line);
            s.writer.SendConectLine((line + "\r").c_str(), 1000 + i, 2000, -50);
        }
    };
    CInputQueue::Instance().Clear();
    g_conectPumps = 0;
    SetInputPump(&PressEscapeSoon);
    EXPECT_EQ(rig.Run(), 0);
    SetInputPump(nullptr);
    ASSERT_GE(g_conectPumps, 3);
    const std::string received = machine.Received();
    outputtest::MachineModel mill('\n');
    std::string lines = received;
    std::replace(lines.begin(), lines.end(), '\r', '\n');
    mill.Feed(lines);
    EXPECT_TRUE(mill.Fragment().empty()) << mill.Fragment();
    ASSERT_FALSE(mill.Run().empty());
    EXPECT_EQ(mill.Run().back(), "G00Z1500");
    EXPECT_EQ(mill.Foreign(job, {"G00Z1500"}), "");
    EXPECT_LT(mill.Run().size(), 2 * 400u);
    EXPECT_TRUE(rig.answers.Shown().empty());
}

// The lost-port question, answered as the test says; it records what it was asked.
class LostPortAnswer : public COutputTimeOutPrompt {
public:
    BOOL AskRetry(const CString&, const CString&) override
    {
        ++timeOuts;
        return FALSE;
    }
    BOOL AskRetryLostPort(const CString&, const CString&, UINT messageId, int) override
    {
        asked.push_back(messageId);
        return retry ? retry() : FALSE;
    }
    std::function<BOOL()> retry;
    std::vector<UINT> asked;
    int timeOuts = 0;
};

// A Conect pass of many motion lines, each confirmed by a position query; job collects the
// pass's commands, even when it is stopped.
void SendConectLines(FakeSite& s, int count, int firstX, std::set<std::string>& job)
{
    s.writer.m_strTerminator = "\r";
    s.writer.m_strG = "G0";
    s.writer.m_dZUpSent = 1500;
    job.insert("xz?");
    for (int i = 0; i < count; ++i)
        job.insert("G01X" + std::to_string(firstX + i) + "Y2000Z-50");
    for (int i = 0; i < count; ++i) {
        const std::string line = "G01X" + std::to_string(firstX + i) + "Y2000Z-50\r";
        s.writer.SendConectLine(line.c_str(), firstX + i, 2000, -50);
    }
}

// What a Conect control runs of what it read, the operator having reset it at the gap.
outputtest::MachineModel ConectRuns(const std::string& received, std::size_t gap)
{
    std::string lines = received;
    std::replace(lines.begin(), lines.end(), '\r', '\n');
    outputtest::MachineModel mill('\n');
    mill.Feed(lines.substr(0, gap));
    mill.Reset();
    mill.Feed(lines.substr(std::min(gap, lines.size())));
    return mill;
}

// A Conect mill under direct control that goes away inside a motion line and comes back: the
// question asks the operator to reset it (nothing can make it forget the half line), and Retry
// sends the tool up where it stands and the pass again; the machine runs only the job's lines.
TEST(OutputJobEndToEnd, AConectMillPutBackRunsOnlyTheJobsLines)
{
    ConectMachine machine(OutDir("conect-lost"));
    if (machine.Path().empty())
        GTEST_SKIP() << "no pseudo-terminal available";
    machine.vanishAt = 300;
    machine.Start();
    ConectOnCom1 port(machine);
    E2ERig& rig = port.rig;
    LostPortAnswer question;
    question.retry = [&] {
        for (int i = 0; i < 200 && !machine.Back(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return machine.Back() ? TRUE : FALSE;
    };
    rig.site.writer.m_pTimeOutPrompt = &question;
    std::set<std::string> job;
    rig.site.pass = [&](FakeSite& s) { SendConectLines(s, 40, 1000, job); };
    EXPECT_EQ(rig.Run(), 1);
    const std::string received = machine.Received();
    EXPECT_EQ(question.asked, std::vector<UINT>{IDS_PORT_LOST_RETRY_CLEAR});
    ASSERT_EQ(machine.gap, 300u);
    const outputtest::MachineModel mill = ConectRuns(received, machine.gap);
    EXPECT_TRUE(mill.Fragment().empty()) << mill.Fragment();
    EXPECT_EQ(mill.Foreign(job, {"G00Z1500"}), "");
    ASSERT_FALSE(mill.Run().empty());
    EXPECT_EQ(mill.Run().back(), "xz?");
    EXPECT_NE(std::find(mill.Run().begin(), mill.Run().end(), "G01X1039Y2000Z-50"), mill.Run().end());
    EXPECT_TRUE(rig.answers.Shown().empty());
}

// A Conect mill that holds the line with XOFF past the time-out, the job aborted, and the next
// job once it takes data again: the stopped job says the machine may hold part of a command, the
// next asks that it was cleared first, and the machine runs only the two jobs' lines.
TEST(OutputJobEndToEnd, AConectJobAbortedUnderXoffLeavesNothingForTheNextJob)
{
    ConectMachine machine;
    if (machine.Path().empty())
        GTEST_SKIP() << "no pseudo-terminal available";
    machine.holdAt = 250;
    machine.Start();
    ConectOnCom1 port(machine);
    E2ERig& rig = port.rig;
    LostPortAnswer question;
    rig.site.writer.m_pTimeOutPrompt = &question;
    rig.site.writer.m_nTimeOutSeconds = 1;
    std::set<std::string> job;
    rig.site.pass = [&](FakeSite& s) { SendConectLines(s, 40, 1000, job); };
    EXPECT_EQ(rig.Run(), 0);
    EXPECT_EQ(question.timeOuts, 1);
    ASSERT_EQ(rig.answers.Shown().size(), 1u);
    EXPECT_NE(rig.answers.Shown()[0].text.Find("may still hold part of a command"), -1)
        << rig.answers.Shown()[0].text.c_str();

    // Asked whether the machine was cleared, the operator clears it, and it takes data again.
    rig.answers.Clear();
    ASSERT_TRUE(machine.Release());
    rig.site.pass = [&](FakeSite& s) { SendConectLines(s, 5, 5000, job); };
    EXPECT_EQ(rig.Run(), 1);
    const std::string received = machine.Received();
    ASSERT_EQ(rig.answers.Shown().size(), 1u);
    EXPECT_EQ(rig.answers.Shown()[0].stringId, static_cast<UINT>(IDS_CLEAR_MACHINE_BEFORE_JOB));
    ASSERT_EQ(machine.gap, 250u);
    const outputtest::MachineModel mill = ConectRuns(received, machine.gap);
    EXPECT_EQ(mill.Foreign(job), "");
    EXPECT_NE(std::find(mill.Run().begin(), mill.Run().end(), "G01X5004Y2000Z-50"), mill.Run().end());
}

}  // namespace

namespace {

// Run by cups_output_job_test.sh against a private spooler whose raw queue it names; the
// script compares what the printer received with the HP-GL fixture.
TEST(OutputJobSpooler, TwoLinesGoToTheRawQueue)
{
    const char* queue = std::getenv("OSTRELA_RAW_QUEUE");
    if (!queue)
        GTEST_SKIP() << "needs the private spooler of cups_output_job_test.sh";
    E2ERig rig(kDevicePenPlotter, kLangHpGl, kRouteSpooler);
    rig.site.device.m_strPrinterName = queue;
    rig.site.title = "Drawing1";
    ASSERT_EQ(rig.Run(), 1);
    EXPECT_TRUE(rig.site.systemErrors.empty());
    EXPECT_TRUE(rig.answers.Shown().empty());
    EXPECT_EQ(rig.site.writer.m_pPrinter, nullptr);
}

}  // namespace

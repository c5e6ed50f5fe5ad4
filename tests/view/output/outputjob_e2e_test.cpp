// A drawing of two lines sent by the output job end to end: to a machining file in HP-GL and
// in G-code, compared byte for byte with the fixtures and read back by independent readers,
// and to a fake plotter on a pseudo-terminal that holds the line with XOFF.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "foundation/civ.h"
#include "output/millersetups.h"
#include "output/outputjobids.h"
#include "output/plottersetup.h"
#include "platform/base/messageservice.h"
#include "platform/io/portnames.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/drawparams.h"
#include "shapes/lines/line.h"
#include "tests/output/writer/writerrig.h"
#include "tests/support/externaltools.h"
#include "tests/view/output/fakeoutputsite.h"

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

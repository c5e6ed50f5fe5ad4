#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/externaltools.h"
#include "tests/support/testoutput.h"
#include "tests/output/writer/writerrig.h"

using namespace writertest;
namespace fs = std::filesystem;

namespace {

fs::path WriteOutput(const std::string& name, const std::string& bytes)
{
    // Each test keeps its files, and the G-code checker its home folder, apart from the others.
    const fs::path dir = TestOutputFolder("writer");
    const fs::path file = dir / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

std::string PlotterJob(int language)
{
    Rig rig(kDevicePenPlotter, language);
    rig.TwoPens();
    rig.device.m_nToolChangeMode = 3;
    WriteSquareAndPoint(rig);
    return rig.Out();
}

std::string MillJob(int language)
{
    Rig rig(kDeviceMiller, language);
    rig.SingleToolMill();
    WriteSquareAndPoint(rig);
    return rig.Out();
}

class UtcClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        m_saved = tz ? tz : "";
        m_hadTz = tz != nullptr;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    void TearDown() override
    {
        if (m_hadTz)
            ::setenv("TZ", m_saved.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::string m_saved;
    bool m_hadTz = false;
};

// Every language writes the same small job: header, a red square of four lines with pen 1
// (or the mill's single tool), a blue point with pen 2, trailer. The expected streams were
// worked out by hand from the language tables, not captured from the writer:
// - plotter languages (pen plotter, two pens at 400 mm/s, pens changed by hand): the first
//   tool selection parks at 0,0 and then names the pen where the language has a pen command
//   (J for 0/1/21, SP for the HP-GL family, none for 6, 8, 14, 23, 24); the speed command
//   follows the first move (VS = speed / 10, "!" speed / 10 + 100, TC1 the speed itself,
//   none for 0, 6 and 24); the point is a move and a zero-length draw; the trailer parks
//   again, the HP-GL family adds a forced "PU", CR languages end with an empty last command
//   and its CR, 15 with the two PJL reset lines, 24 with M30;
// - units per millimetre: 10 for 0/1/8/21, 20 for 14/23, 40 for the HP-GL family and 20,
//   13.12335958 for 6 (10 mm gives 131, 30 mm 394, 20 mm 262, 40 mm 525), 100 for the
//   CAMM-GL engravers and Conect mills, 1 for the real-number languages;
// - Craft ROBO headers: FM1, TB50,0 and FO with the sheet width (100 mm) in device units;
//   the Pro headers TC24,1 (HP-GL form) or TC24,0 (GP-GL form) and TC21,0;
// - mill languages (single tool, park 0,0 at Z 5, clearance 2, pass top 0, cut -1): the
//   first stroke travels at the higher of clearance and park Z, drops to the clearance over
//   the start and plunges at 2 mm/s x 60 = F120; the cut runs at 5 mm/s x 60 = F300; the
//   point travels at the clearance and plunges once; the trailer rises to the park Z, parks
//   and stops the spindle;
// - CAMM-GL 3/4 name the levels (!PZ down,up) and Z speeds (!VZ: 10 fast, 2 plunge) and move
//   in HP-GL form; 16 writes V speed before every move (10) and draw (5) and three-axis Z
//   lines; both switch the spindle with !MC1/!MC0 (spindle control 1);
// - Conect to a file (no homing): home 50000,50000,15000 (9) or 10000,10000,16000 (12, 13),
//   Z offset 10000, X and Y offsets home - (working size - 2 mm) x 100 on the 420 x 297
//   medium; spindle M04 S, M08, M10 on and M11, M09, M05 off, without M10/M11 for 12;
//   every move carries F1000;
// - G-code headers: 17 the comment block with the fixed clock in UTC and M11, 18 the FNC
//   block (billet Z = final depth 1 + 10, tool T0101 of 3 mm) with three decimals, 19 and 22
//   "%" and G21; 17/18/19/22 moves carry F1800 (30 mm/s x 60), 11 none.
struct JobCase {
    int language;
    int kind;
    const char* fixture;
};

constexpr JobCase kJobs[] = {
    {0, kDevicePenPlotter, "square_lang00.dxy"},   {1, kDevicePenPlotter, "square_lang01.gpgl"},
    {2, kDevicePenPlotter, "square_lang02.plt"},   {3, kDeviceMiller, "square_lang03.camm"},
    {4, kDeviceMiller, "square_lang04.camm"},      {5, kDevicePenPlotter, "square_lang05.plt"},
    {6, kDevicePenPlotter, "square_lang06.plt"},   {7, kDevicePenPlotter, "square_lang07.plt"},
    {8, kDevicePenPlotter, "square_lang08.qen"},   {9, kDeviceMiller, "square_lang09.cnc"},
    {10, kDeviceMiller, "square_lang10.gnc"},      {11, kDeviceMiller, "square_lang11.nc"},
    {12, kDeviceMiller, "square_lang12.cnc"},      {13, kDeviceMiller, "square_lang13.cnc"},
    {14, kDevicePenPlotter, "square_lang14.gpgl"}, {15, kDevicePenPlotter, "square_lang15.plt"},
    {16, kDeviceMiller, "square_lang16.camm"},     {17, kDeviceMiller, "square_lang17.nc"},
    {18, kDeviceMiller, "square_lang18.fnc"},      {19, kDeviceMiller, "square_lang19.nc"},
    {20, kDevicePenPlotter, "square_lang20.plt"},  {21, kDevicePenPlotter, "square_lang21.gpgl"},
    {22, kDeviceMiller, "square_lang22.nc"},       {23, kDevicePenPlotter, "square_lang23.gpgl"},
    {24, kDevicePenPlotter, "square_lang24.nc"},
};

TEST_F(UtcClock, EveryLanguageWritesTheSquareJobOfItsFixture)
{
    for (const JobCase& job : kJobs) {
        SCOPED_TRACE(job.fixture);
        const std::string expected = ReadFixture(job.fixture);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(job.kind == kDeviceMiller ? MillJob(job.language) : PlotterJob(job.language), expected);
    }
}

// The process keeps one writer for all its jobs: what a job writes must not depend on the
// jobs that went before it, as the rapid feed of G-code moves did after an EMCO job.
TEST_F(UtcClock, AJobIsTheSameWhateverJobWentBefore)
{
    struct Order {
        int first;
        int then;
        const char* fixture;
    };
    for (const Order& o : {Order{11, 19, "square_lang19.nc"}, Order{19, 11, "square_lang11.nc"},
                           Order{11, 22, "square_lang22.nc"}, Order{11, 17, "square_lang17.nc"}}) {
        SCOPED_TRACE(o.fixture);
        Rig rig(kDeviceMiller, o.first);
        rig.SingleToolMill();
        WriteSquareAndPoint(rig);
        rig.Clear();
        rig.device.m_languageSetup.SetLanguage(o.then, kDeviceMiller);
        WriteSquareAndPoint(rig);
        EXPECT_EQ(rig.Out(), ReadFixture(o.fixture)) << "after language " << o.first;
    }
}

TEST(WriterJobs, HpglOutputRendersInAnIndependentReader)
{
    if (!HaveProgram("hp2xx"))
        GTEST_SKIP() << "hp2xx is not installed (scripts/install-deps.sh installs it)";
    const fs::path plt = WriteOutput("square.plt", PlotterJob(2));
    const fs::path png = plt.parent_path() / "square.png";
    fs::remove(png);
    int rc = 0;
    const std::string output = RunTool(Hp2xxCommand(plt, png.filename().string()), rc);
    EXPECT_EQ(rc, 0) << output;
    ASSERT_TRUE(fs::exists(png)) << output;
    EXPECT_GT(fs::file_size(png), 0u);
    EXPECT_NE(output.find("Pens used: 1 2"), std::string::npos) << output;
    EXPECT_NE(output.find("HPGL command(s) ignored: 0"), std::string::npos) << output;
}

TEST(WriterJobs, GcodeOutputParsesInAnIndependentInterpreter)
{
    if (!HaveProgram("rs274"))
        GTEST_SKIP() << "rs274 (Debian package linuxcnc-uspace) is not installed; scripts/install-deps.sh installs it";
    for (int language : {11, 19, 22}) {
        const fs::path ngc = WriteOutput("square_" + std::to_string(language) + ".ngc", MillJob(language));
        int rc = 0;
        const std::string output = RunTool(Rs274Command(ngc), rc);
        EXPECT_EQ(rc, 0) << "language " << language << "\n" << output;
        // The square is cut at the cutting depth and the point drilled there.
        EXPECT_NE(output.find("STRAIGHT_FEED(30.0000, 30.0000, -1.0000"), std::string::npos) << output;
        EXPECT_NE(output.find("STRAIGHT_FEED(20.0000, 40.0000, -1.0000"), std::string::npos) << output;
        EXPECT_NE(output.find("PROGRAM_END"), std::string::npos) << output;
    }
}

// Names are embedded in programs; a line break or the field's delimiter must not open a
// machine command of its own.
TEST(WriterJobs, NamesCannotInjectCommands)
{
    const CString hostile = "a\"b)c\r\nM30\r\nG0X0";
    for (int language : {10, 17, 18}) {
        Rig rig(kDeviceMiller, language);
        rig.SingleToolMill();
        rig.writer.m_nDatumMode = 3;
        rig.writer.ResetForPass(0);
        rig.writer.WriteJobHeader(100, 50, hostile, hostile);
        const std::string out = rig.Out();
        EXPECT_EQ(out.find("\r\nM30"), std::string::npos) << "language " << language << "\n" << out;
        EXPECT_EQ(out.find("\nG0X0"), std::string::npos) << "language " << language;
    }
    Rig denford(kDeviceMiller, 10);
    denford.SingleToolMill();
    denford.writer.m_nDatumMode = 3;
    denford.writer.ResetForPass(0);
    denford.writer.WriteJobHeader(100, 50, hostile, "");
    EXPECT_NE(denford.Out().find("PROJECT=\"Korvane Ostrela - a_b)c__M30__G0X0\"\r\n"), std::string::npos);
    Rig fnc(kDeviceMiller, 18);
    fnc.SingleToolMill();
    fnc.writer.m_nDatumMode = 3;
    fnc.writer.ResetForPass(0);
    fnc.writer.WriteJobHeader(100, 50, hostile, "");
    EXPECT_NE(fnc.Out().find("(Source File: Korvane Ostrela - a\"b_c__M30__G0X0\r\n"), std::string::npos);
}

// Every byte of a machine stream is one character of the 8-bit code page: a drawing's name and
// a device's own commands reach the machine in it, not in the program's inner form.
TEST(WriterJobs, NamesAndDeviceCommandsGoOutInTheEightBitCodePage)
{
    Rig denford(kDeviceMiller, 10);
    denford.SingleToolMill();
    denford.writer.m_nDatumMode = 3;
    denford.writer.ResetForPass(0);
    denford.writer.WriteJobHeader(100, 50, "Fa\xc3\xa7" "ade", "");
    EXPECT_NE(denford.Out().find("PROJECT=\"Korvane Ostrela - Fa\xe7" "ade\"\r\n"), std::string::npos);

    Rig plotter(kDevicePenPlotter, 1);
    plotter.TwoPens();
    plotter.device.m_languageSetup.m_strFirstCommand = "H\xe2\x82\xac";   // the euro sign
    plotter.device.m_languageSetup.m_strLastCommand = "\xc3\xa9";
    plotter.writer.m_nDatumMode = 3;
    plotter.writer.ResetForPass(0);
    plotter.writer.WriteJobHeader(100, 50, "", "");
    plotter.writer.WriteJobTrailer();
    const std::string out = plotter.Out();
    EXPECT_EQ(out.rfind("H\x80=\r\r", 0), 0u) << out;
    EXPECT_EQ(out.substr(out.size() - 2), "\xe9\r");
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/output/writer/writerrig.h"

using namespace writertest;
namespace fs = std::filesystem;

namespace {

std::string ReadFixture(const char* name)
{
    std::ifstream in(fs::path(OSTRELA_TEST_DATA) / "output" / "writer" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path WriteOutput(const std::string& name, const std::string& bytes)
{
    const fs::path dir = fs::path(OSTRELA_TEST_OUTPUT) / "writer";
    fs::create_directories(dir);
    const fs::path file = dir / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

bool HaveProgram(const char* name)
{
    const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Runs a program with a file argument; the exit code and the text it printed.
int RunChecker(const std::string& command, std::string& output)
{
    output.clear();
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

TEST(WriterJobs, PlotterJobsMatchFixtures)
{
    EXPECT_EQ(PlotterJob(2), ReadFixture("square_lang02.plt"));
    EXPECT_EQ(PlotterJob(1), ReadFixture("square_lang01.gpgl"));
    EXPECT_EQ(PlotterJob(8), ReadFixture("square_lang08.qen"));
}

TEST_F(UtcClock, DenfordKeywordJobMatchesFixture)
{
    EXPECT_EQ(MillJob(10), ReadFixture("square_lang10.gnc"));
}

TEST(WriterJobs, GcodeMillJobsMatchFixtures)
{
    EXPECT_EQ(MillJob(19), ReadFixture("square_lang19.nc"));
    EXPECT_EQ(MillJob(11), ReadFixture("square_lang11.nc"));
}

TEST(WriterJobs, HpglOutputRendersInAnIndependentReader)
{
    if (!HaveProgram("hp2xx"))
        GTEST_SKIP() << "hp2xx is not installed (scripts/install-deps.sh installs it)";
    const fs::path plt = WriteOutput("square.plt", PlotterJob(2));
    const fs::path png = plt.parent_path() / "square.png";
    fs::remove(png);
    std::string output;
    const int rc = RunChecker("hp2xx -m png -f '" + png.string() + "' '" + plt.string() + "'", output);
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
        std::string output;
        const int rc = RunChecker("rs274 -g '" + ngc.string() + "'", output);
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

}  // namespace

// Mill feeds that a machine refuses never reach a job: a walk that left no tool current, a tool
// without feeds and a device record without maximum speeds still give positive feeds within the
// maximum, and the G-code reads in an independent interpreter.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>

#include "tests/support/externaltools.h"
#include "output/odevices.h"
#include "output/pcbengravesetup.h"
#include "platform/base/messageservice.h"
#include "tests/output/writer/writerrig.h"
#include "tests/support/testoutput.h"

using namespace writertest;
using writer::kFallbackMillFeed;
using writer::kSecondsPerMinute;

namespace {

// The interpreter's own tool table knows only a few low numbers; the board tools are 100 on.
int RunRs274(const std::filesystem::path& file, std::string& output)
{
    output.clear();
    const std::filesystem::path table = file.parent_path() / "tools.tbl";
    {
        std::ofstream out(table);
        for (int tool : {1, 100, 101, 102, 103, 104, 105})
            out << "T" << tool << " P" << tool << " Z0 D1\n";
    }
    int rc = 0;
    output = RunTool(Rs274Command(file, table), rc);
    return rc;
}

// Header, one cut line, trailer; the case decides which tool, if any, is current.
std::string CutOneLine(Rig& rig)
{
    CPlotterLanguage& w = rig.writer;
    w.m_nDatumMode = 3;
    w.ResetForPass(0);
    w.WriteJobHeader(100, 50, "Feeds", "feeds.out");
    w.SetPassLevels(2, 0, -1, 0, 0);
    w.OutputLineSegment(CDPoint(10, 10), CDPoint(40, 10), rig.Mapping());
    w.WriteJobTrailer();
    return rig.Out();
}

struct FeedCase {
    const char* name;
    std::function<void(Rig&)> prepare;
    double cutFeed;   // mm/s expected on the cut, or 0 when only positivity is checked
};

}  // namespace

TEST(MillFeeds, NoJobCarriesAFeedAMachineRefuses)
{
    const FeedCase cases[] = {
        // The board set-up's tools, but the walk never selected a machining step.
        {"adopted board set-up, no step selected",
         [](Rig& rig) {
             auto* board = dynamic_cast<CPCBEngraveSetup*>(rig.device.GetBoardSetup());
             ASSERT_NE(board, nullptr);
             board->m_engraver.m_dHorizontalFeed = 4;
             rig.device.m_nToolChangeMode = writer::kToolChangeProgrammable;
             rig.device.GetDrawingSetup()->AdoptDeviceSetup(rig.device);
         },
         4},
        {"tool without feeds",
         [](Rig& rig) {
             rig.SingleToolMill();
             rig.Miller().m_singleTool.m_dHorizontalFeed = 0;
             rig.Miller().m_singleTool.m_dVerticalFeed = -2;
             int colour = 0;
             rig.device.SelectStepTool(1, colour);
         },
         kFallbackMillFeed},
        {"device record without maximum speeds",
         [](Rig& rig) {
             rig.SingleToolMill();
             rig.device.m_dMaxHorizSpeed = 0;
             rig.device.m_dMaxVertSpeed = 0;
             int colour = 0;
             rig.device.SelectStepTool(1, colour);
         },
         5},
        {"tool faster than the machine",
         [](Rig& rig) {
             rig.SingleToolMill();
             rig.Miller().m_singleTool.m_dHorizontalFeed = 80;
             int colour = 0;
             rig.device.SelectStepTool(1, colour);
         },
         30},
    };
    const std::regex feedWord("F(-?[0-9.]+)");
    const std::filesystem::path folder = TestOutputFolder("writer-feeds");
    int index = 0;
    for (const FeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(kDeviceMiller, kLangFanuc);
        c.prepare(rig);
        const double maxHoriz = rig.device.m_dMaxHorizSpeed;
        const std::string job = CutOneLine(rig);
        bool cut = false;
        for (std::sregex_iterator it(job.begin(), job.end(), feedWord), end; it != end; ++it) {
            const double f = std::atof((*it)[1].str().c_str());
            EXPECT_GT(f, 0.0) << job;
            if (maxHoriz > 0) {
                EXPECT_LE(f, maxHoriz * kSecondsPerMinute + 1e-9) << job;
            }
        }
        // The cut itself runs at the tool's feed, as the machine may take it.
        const std::regex cutLine("G01X40Y10Z-1F([0-9.]+)");
        std::smatch m;
        if (std::regex_search(job, m, cutLine)) {
            cut = true;
            EXPECT_DOUBLE_EQ(std::atof(m[1].str().c_str()), c.cutFeed * kSecondsPerMinute) << job;
        }
        EXPECT_TRUE(cut) << job;
        if (HaveProgram("rs274")) {
            const std::filesystem::path file = folder / ("case" + std::to_string(index) + ".ngc");
            std::ofstream(file, std::ios::binary) << job;
            std::string output;
            EXPECT_EQ(RunRs274(file, output), 0) << job << "\n" << output;
            EXPECT_NE(output.find("STRAIGHT_FEED(40.0000, 10.0000, -1.0000"), std::string::npos) << output;
        }
        ++index;
    }
}

// A board set-up holding zeros (a record from elsewhere, or one typed in) would build a job that
// runs over the board at the surface with the spindle still: the tools and steps built from it take
// the set-up's defaults in their place, and keep every value that is there.
TEST(MillFeeds, BoardToolsFromZerosStillCut)
{
    Rig rig(kDeviceMiller, kLangFanuc);
    rig.device.m_dMaxSpindleSpeed = 15000;
    auto* board = dynamic_cast<CPCBEngraveSetup*>(rig.device.GetBoardSetup());
    ASSERT_NE(board, nullptr);
    board->m_engraver = CBoardCutter{0, 0, 0.3, 4, 4, 0};
    board->m_dSpotDepth = 0;
    board->m_dBoardThickness = 0;
    rig.Miller().AdoptDeviceSetup(rig.device);
    const CMillerTool* engraver = rig.Miller().m_tools.FindById(100);
    ASSERT_NE(engraver, nullptr);
    EXPECT_DOUBLE_EQ(engraver->m_dSpindleSpeed, 15000);
    EXPECT_DOUBLE_EQ(engraver->m_dMaxDepthPerPass, kBoardDepthPerPass);
    const double depths[] = {-kBoardCutDepth, -kBoardSpotDepth, -kBoardThickness};
    for (int order = 1; order <= 3; ++order) {
        const CMillerStep* step = rig.Miller().m_steps.FindByOrder(order);
        ASSERT_NE(step, nullptr);
        EXPECT_DOUBLE_EQ(step->m_dFinalDepth, depths[order - 1]) << order;
    }

    board->m_engraver = CBoardCutter{0.2, 0.4, 0.3, 4, 4, 7000};
    board->m_dBoardThickness = 1.2;
    rig.Miller().AdoptDeviceSetup(rig.device);
    engraver = rig.Miller().m_tools.FindById(100);
    ASSERT_NE(engraver, nullptr);
    EXPECT_DOUBLE_EQ(engraver->m_dSpindleSpeed, 7000);
    EXPECT_DOUBLE_EQ(engraver->m_dMaxDepthPerPass, 0.2);
    EXPECT_DOUBLE_EQ(rig.Miller().m_steps.FindByOrder(1)->m_dFinalDepth, -0.4);
    EXPECT_DOUBLE_EQ(rig.Miller().m_steps.FindByOrder(3)->m_dFinalDepth, -1.2);
}

// Every engraver and mill of the catalogue, taking its board tools from its board set-up, cuts
// below the surface with a turning spindle.
TEST(MillFeeds, EveryCatalogueMillBuildsBoardToolsThatCut)
{
    CScriptedAnswerer answers;   // the Denford machine list is not installed here
    const std::filesystem::path folder = TestOutputFolder("writer-feeds");
    CDeviceProfile profile;
    profile.m_programIni = folder / "missing.ini";
    profile.m_userIni = folder / "missing-user.ini";
    CODevices list(profile);
    ASSERT_TRUE(list.SetDefaultList());
    int mills = 0;
    for (CODevice* device : list.Devices()) {
        auto* setup = dynamic_cast<CMillerMultiSetup*>(device->GetDrawingSetup());
        if (!setup || !dynamic_cast<CPCBEngraveSetup*>(device->GetBoardSetup()))
            continue;
        SCOPED_TRACE(device->m_strName.str());
        setup->AdoptDeviceSetup(*device);
        ++mills;
        EXPECT_GT(setup->m_tools.GetCount(), 0);
        for (POSITION pos = setup->m_tools.GetHeadPosition(); pos;) {
            const CMillerTool* tool = setup->m_tools.GetTool(pos);
            EXPECT_GT(tool->m_dSpindleSpeed, 0.0) << tool->GetNumber();
            EXPECT_GT(tool->m_dMaxDepthPerPass, 0.0) << tool->GetNumber();
        }
        for (POSITION pos = setup->m_steps.GetHeadPosition(); pos;) {
            const CMillerStep* step = setup->m_steps.GetStep(pos);
            EXPECT_LT(step->m_dFinalDepth, 0.0) << step->m_nOrder;
        }
    }
    EXPECT_GT(mills, 0);
}

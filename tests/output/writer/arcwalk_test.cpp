// Arcs and circles walked through the writer's drawing context: a quarter arc, a pie and a
// clockwise circle go out as each language's own arc commands, and as strokes where the arc
// command is switched off. The streams are the ones worked out by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "tests/output/writer/writerrig.h"
#include "tests/support/externaltools.h"
#include "tests/support/testoutput.h"

using namespace writertest;
namespace fs = std::filesystem;

namespace {

// A red anticlockwise quarter arc about (20, 20) from (30, 20) to (20, 30), a red pie about
// (20, 20) from (20, 10) to (30, 20) anticlockwise, and a blue clockwise circle of radius 10
// about (60, 20) starting at (70, 20).
void AddRoundJob(CDrawing& drawing)
{
    const CShapePen red(kPenStylePlain, 0.3, kDefaultPenPitch, kRed, 0);
    const CShapePen blue(kPenStylePlain, 0.3, kDefaultPenPitch, kBlue, 0);
    const CShapeBrush none;
    drawing.AddShape(new CArc(CDPoint(20, 20), CDPoint(30, 20), CDPoint(20, 30), kArcAnticlockwise, &red, &none,
                              kArcOpen, 0));
    drawing.AddShape(new CArc(CDPoint(20, 20), CDPoint(20, 10), CDPoint(30, 20), kArcAnticlockwise, &red, &none,
                              kArcPie, 0));
    drawing.AddShape(new CCircle(CDPoint(60, 20), CDPoint(70, 20), kArcClockwise, &blue, &none, 0));
}

std::string WalkRound(Rig& rig)
{
    CDrawing drawing;
    AddRoundJob(drawing);
    return WalkDrawing(rig, drawing, "Round", "round.out");
}

bool IsMill(int language) { return language == 10 || language == 19; }

// The writer of the language on a two-pen plotter or a single-tool mill.
struct RoundRig : Rig {
    RoundRig(int language, BOOL useArcCommand) : Rig(IsMill(language) ? kDeviceMiller : kDevicePenPlotter, language)
    {
        if (IsMill(language)) {
            SingleToolMill();
        } else {
            TwoPens();
            device.m_nToolChangeMode = 3;
        }
        device.m_languageSetup.m_bUseArcCommand = useArcCommand;
    }
};

fs::path SaveArcWalk(const std::string& name, const std::string& bytes)
{
    const fs::path dir = TestOutputFolder("writer");
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
}

// The HP-GL chord angle is the step of the arc's tolerance (half of 0.001 mm on a radius of
// 10 mm: 1.14592 degrees); the other languages take centre and end or sweep only.
TEST(WriterRoundWalk, ArcsAndCirclesGoOutAsTheLanguagesArcCommands)
{
    const struct {
        int language;
        const char* fixture;
    } cases[] = {{2, "round_lang02.plt"}, {0, "round_lang00.dxy"}, {10, "round_lang10.gnc"}, {19, "round_lang19.nc"}};
    for (const auto& c : cases) {
        RoundRig rig(c.language, TRUE);
        EXPECT_EQ(WalkRound(rig), ReadFixture(c.fixture)) << c.fixture;
    }
}

TEST(WriterRoundWalk, WithoutTheArcCommandArcsAreStrokes)
{
    // Switched off, and a language that has no arc command even when it is on.
    for (const auto& [language, useArc] : {std::pair{2, FALSE}, std::pair{6, TRUE}}) {
        RoundRig rig(language, useArc);
        const std::string out = WalkRound(rig);
        EXPECT_EQ(out.find("AA"), std::string::npos) << language;
        // The circle alone is many short strokes.
        std::size_t draws = 0;
        for (std::size_t at = out.find("PD"); at != std::string::npos; at = out.find("PD", at + 2))
            ++draws;
        EXPECT_GT(draws, 40u) << language;
    }
}

TEST(WriterRoundWalk, CheckersReadTheJobs)
{
    if (HaveProgram("hp2xx")) {
        RoundRig rig(2, TRUE);
        const fs::path plt = SaveArcWalk("round_walk.plt", WalkRound(rig));
        int rc = 0;
        const std::string said = RunTool(Hp2xxCommand(plt, "round_walk.png"), rc);
        EXPECT_EQ(rc, 0) << said;
        EXPECT_NE(said.find("HPGL command(s) ignored: 0"), std::string::npos) << said;
    }
    if (HaveProgram("rs274")) {
        RoundRig rig(19, TRUE);
        const fs::path ngc = SaveArcWalk("round_walk.ngc", WalkRound(rig));
        int rc = 0;
        const std::string said = RunTool(Rs274Command(ngc), rc);
        EXPECT_EQ(rc, 0) << said;
        // The quarter ends at (20, 30) about (20, 20), anticlockwise; the circle's second half
        // ends back at (70, 20), clockwise.
        EXPECT_NE(said.find("ARC_FEED(20.0000, 30.0000, 20.0000, 20.0000, 1"), std::string::npos) << said;
        EXPECT_NE(said.find("ARC_FEED(70.0000, 20.0000, 60.0000, 20.0000, -1"), std::string::npos) << said;
    }
}

}  // namespace

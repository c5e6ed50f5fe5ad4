// The square job of the language tests, now as a drawing: four red lines and a blue point
// walked through a drawing context whose output target is the writer. The stream must be the
// one worked out by hand for the same job written stroke by stroke.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/externaltools.h"
#include "tests/support/testoutput.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"
#include "tests/output/writer/writerrig.h"

using namespace writertest;
namespace fs = std::filesystem;

namespace {

std::string WalkSquare(Rig& rig)
{
    CDrawing drawing;
    AddSquareJob(drawing);
    return WalkDrawing(rig, drawing, "Square", "square.out");
}

fs::path Save(const std::string& name, const std::string& bytes)
{
    // Each test keeps its files, and the G-code checker its home folder, apart from the others.
    const fs::path dir = TestOutputFolder("writer");
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
}

TEST(WriterDrawingWalk, SquareDrawingWritesTheHandWorkedHpglJob)
{
    Rig rig(kDevicePenPlotter, 2);
    rig.TwoPens();
    rig.device.m_nToolChangeMode = 3;
    const std::string out = WalkSquare(rig);
    EXPECT_EQ(out, ReadFixture("square_lang02.plt"));
    if (!HaveProgram("hp2xx"))
        GTEST_SKIP() << "hp2xx is not installed";
    const fs::path plt = Save("walk_square.plt", out);
    int rc = 0;
    const std::string said = RunTool(Hp2xxCommand(plt, "walk_square.png"), rc);
    EXPECT_EQ(rc, 0) << said;
    EXPECT_NE(said.find("HPGL command(s) ignored: 0"), std::string::npos) << said;
}

TEST(WriterDrawingWalk, SquareDrawingWritesTheHandWorkedGcodeJob)
{
    Rig rig(kDeviceMiller, 19);
    rig.SingleToolMill();
    const std::string out = WalkSquare(rig);
    EXPECT_EQ(out, ReadFixture("square_lang19.nc"));
    if (!HaveProgram("rs274"))
        GTEST_SKIP() << "rs274 is not installed";
    const fs::path ngc = Save("walk_square.ngc", out);
    int rc = 0;
    const std::string said = RunTool(Rs274Command(ngc), rc);
    EXPECT_EQ(rc, 0) << said;
    EXPECT_NE(said.find("STRAIGHT_FEED(30.0000, 30.0000, -1.0000"), std::string::npos) << said;
    EXPECT_NE(said.find("PROGRAM_END"), std::string::npos) << said;
}

}  // namespace

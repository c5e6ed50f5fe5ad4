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
#include "shapes/core/drawing.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"
#include "tests/output/writer/writerrig.h"

using namespace writertest;
namespace fs = std::filesystem;

namespace {

void SquareDrawing(CDrawing& drawing)
{
    const CShapePen red(kPenStylePlain, 0.3, kDefaultPenPitch, kRed, 0);
    const CShapePen blue(kPenStylePlain, 0.3, kDefaultPenPitch, kBlue, 0);
    const CDPoint corners[5] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}};
    for (int i = 0; i < 4; ++i)
        drawing.AddShape(new CLine(corners[i], corners[i + 1], &red, nullptr, 0));
    drawing.AddShape(new CSinglePoint(CDPoint(20, 40), blue, CShapeBrush(), 0, kPointGeometric));
}

std::string WalkSquare(Rig& rig)
{
    CDrawing drawing;
    SquareDrawing(drawing);
    CPlotterLanguage& w = rig.writer;
    w.m_nDatumMode = 3;
    w.ResetForPass(0);
    w.WriteJobHeader(100, 50, "Square", "square.out");
    CDrawParams ctx;
    w.PrepareContext(&ctx, 1.0, 0);
    ctx.m_map = rig.Mapping();
    if (rig.device.m_nKind == kDeviceMiller) {
        int colour = 0;
        rig.device.SelectStepTool(1, colour);
        w.SetPassLevels(2, 0, -1, 0, 0);
    }
    drawing.Draw(&ctx);
    w.WriteJobTrailer();
    return rig.Out();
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

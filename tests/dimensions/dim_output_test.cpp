// Dimensions sent to machines: a horizontal dimension to an HP-GL plotter and to a G-code mill,
// each stream read back by an independent interpreter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dimensions/dim.h"
#include "shapes/arcs/circle.h"
#include "shapes/drawing/drawing.h"
#include "shapes/lines/line.h"
#include "tests/output/writer/writerrig.h"
#include "tests/support/externaltools.h"
#include "tests/support/testoutput.h"

using namespace writertest;
namespace fs = std::filesystem;

namespace {

// A horizontal dimension of 40 mm whose dimension line runs at y 15, with the writer's first pen.
void AddDimension(CDrawing& drawing)
{
    const CShapePen pen(kPenStylePlain, 0.3, kDefaultPenPitch, kRed, 0);
    auto* d = new CDim(kDimHorizontal, CDPoint(0, 0), CDPoint(40, 0), CDPoint(20, 15), pen, CShapeBrush(), 0);
    d->m_arrowType = kDimArrowOpen;
    d->m_autoMeasure = 1;
    // Called last, so that it works from the arrow type and the measuring flag set just above.
    d->Recalc();
    drawing.AddShape(d);
}

fs::path Save(const std::string& name, const std::string& bytes)
{
    const fs::path dir = TestOutputFolder("dimensions");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before its path reaches an external program. Binary mode keeps the machine's bytes free of
    // line-end translation.
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
}

} // namespace

TEST(DimOutput, HpglDrawsTheDimensionAndHp2xxReadsIt)
{
    Rig rig(kDevicePenPlotter, 2);
    rig.TwoPens();
    rig.device.m_nToolChangeMode = 3;
    CDrawing drawing;
    AddDimension(drawing);
    const std::string out = WalkDrawing(rig, drawing, "Dimension", "dim.out");
    // PD is the HP-GL pen-down command. Checking for it before the skip means that something is
    // tested even where hp2xx is not installed.
    EXPECT_NE(out.find("PD"), std::string::npos) << out;
    if (!HaveProgram("hp2xx"))
        GTEST_SKIP() << "hp2xx is not installed";
    const fs::path plt = Save("dim_horizontal.plt", out);
    int rc = 0;
    const std::string said = RunTool(Hp2xxCommand(plt, "dim_horizontal.png"), rc);
    EXPECT_EQ(rc, 0) << said;
    // The count of ignored commands is checked beside the exit code, so that a command the reader
    // merely passed over also fails the test.
    EXPECT_NE(said.find("HPGL command(s) ignored: 0"), std::string::npos) << said;
}

TEST(DimOutput, GcodeFeedsAlongTheDimensionLineAndRs274ReadsIt)
{
    Rig rig(kDeviceMiller, 19);
    rig.SingleToolMill();
    CDrawing drawing;
    AddDimension(drawing);
    const std::string out = WalkDrawing(rig, drawing, "Dimension", "dim.out");
    if (!HaveProgram("rs274"))
        GTEST_SKIP() << "rs274 is not installed";
    const fs::path ngc = Save("dim_horizontal.ngc", out);
    int rc = 0;
    const std::string said = RunTool(Rs274Command(ngc), rc);
    EXPECT_EQ(rc, 0) << said;
    // The dimension line between the arrow tips, and the projection line at x 40 from one gap
    // above the measured point to one gap beyond the dimension line.
    EXPECT_NE(said.find("(40.0000, 15.0000, -1.0000"), std::string::npos) << said;
    // The text stops after y, so a move to this arrow tip counts at any depth, unlike the check
    // above, which also asks for -1.
    EXPECT_NE(said.find("(0.0000, 15.0000"), std::string::npos) << said;
    // The projection line runs past the dimension line at y 15 by a gap of 2, which gives 17.
    EXPECT_NE(said.find("(40.0000, 17.0000"), std::string::npos) << said;
    // Shows that the interpreter got to the end of the program and did not stop after the moves
    // found above.
    EXPECT_NE(said.find("PROGRAM_END"), std::string::npos) << said;
}

TEST(DimOutput, RadiusAngularAndLeaderGoToHpglAndHp2xxReadsThem)
{
    Rig rig(kDevicePenPlotter, 2);
    rig.TwoPens();
    rig.device.m_nToolChangeMode = 3;
    const CShapePen pen(kPenStylePlain, 0.3, kDefaultPenPitch, kRed, 0);
    CDrawing drawing;
    // This circle only serves to build the dimension; an equal one is allocated for the drawing
    // below. The lines a and b are paired with drawn copies in the same way.
    const CCircle circle(CDPoint(20, 20), CDPoint(30, 20), 0, &pen, nullptr, 0);
    drawing.AddShape(new CCircle(CDPoint(20, 20), CDPoint(30, 20), 0, &pen, nullptr, 0));
    drawing.AddShape(new CDim(kDimRadius1, circle, CDPoint(40, 30), pen, CShapeBrush(), 0));
    const CLine a(CDPoint(60, 5), CDPoint(100, 5), &pen, nullptr, 0), b(CDPoint(60, 5), CDPoint(80, 40), &pen, nullptr, 0);
    drawing.AddShape(new CLine(CDPoint(60, 5), CDPoint(100, 5), &pen, nullptr, 0));
    drawing.AddShape(new CLine(CDPoint(60, 5), CDPoint(80, 40), &pen, nullptr, 0));
    // The lines meet at (60, 5), the vertex passed here. Seen from it, a lies at 0 degrees and b
    // at about 60, and the position (85, 20) at about 31, so the dimension falls between them.
    drawing.AddShape(new CDim(kDimAngular, &a, &b, CDPoint(60, 5), CDPoint(85, 20), pen, CShapeBrush(), 0));
    auto* leader = new CDim(kDimLeader, pen, CShapeBrush(), 0);
    // The leader is constructed without points and receives them here one at a time, in the order
    // in which its line runs.
    for (const CDPoint& p : {CDPoint(110, 10), CDPoint(120, 25), CDPoint(135, 25)})
        leader->InsertNodes(p, 1);
    leader->SetText("NOTE");
    drawing.AddShape(leader);
    // GetNextShape moves pos on, and the cast passes over the circle and the lines. The leader is
    // left out because it carries the typed NOTE and not a measurement; the radius and angular
    // dimensions must be recalculated before the drawing is walked.
    for (POSITION pos = drawing.m_shapes.GetHeadPosition(); pos;)
        if (auto* d = dynamic_cast<CDim*>(drawing.m_shapes.GetNextShape(pos)); d && !IsLeaderDimKind(d->m_kind)) {
            d->m_autoMeasure = 1;
            d->Recalc();
        }
    const std::string out = WalkDrawing(rig, drawing, "Dimensions", "dims.out");
    if (!HaveProgram("hp2xx"))
        GTEST_SKIP() << "hp2xx is not installed";
    const fs::path plt = Save("dim_kinds.plt", out);
    int rc = 0;
    const std::string said = RunTool(Hp2xxCommand(plt, "dim_kinds.png"), rc);
    EXPECT_EQ(rc, 0) << said;
    EXPECT_NE(said.find("HPGL command(s) ignored: 0"), std::string::npos) << said;
}

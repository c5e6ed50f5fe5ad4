// A closed path of lines and an arc goes out as an HP-GL job and a G-code job that the
// independent checkers read; drawn with a pen wider than the plotter's pen or the mill's tool,
// the path goes out as the band its pen sweeps, outlined and filled the device's way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "shapes/arcs/arc.h"
#include "foundation/intersectparams.h"
#include "shapes/compound/path.h"
#include "shapes/curves/curve.h"
#include "shapes/drawing/drawing.h"
#include "shapes/lines/line.h"
#include "tests/output/writer/writerrig.h"
#include "tests/support/externaltools.h"
#include "tests/support/testoutput.h"

using namespace writertest;
namespace fs = std::filesystem;

namespace {

// The outline from (10, 10) right to (40, 10), up to (40, 30), left to (20, 30), and round an
// anticlockwise quarter circle about (20, 20) back down to (10, 20) and (10, 10).
CPath* RoundedCornerPath(double penWidth)
{
    const CShapePen pen(kPenStylePlain, penWidth, kDefaultPenPitch, kRed, 0);
    auto* path = new CPath(&pen, nullptr, 0, kPathDrawing);
    path->AddSegment(new CLine(CDPoint(10, 10), CDPoint(40, 10), &pen, nullptr, 0));
    path->AddSegment(new CLine(CDPoint(40, 10), CDPoint(40, 30), &pen, nullptr, 0));
    path->AddSegment(new CLine(CDPoint(40, 30), CDPoint(20, 30), &pen, nullptr, 0));
    path->AddSegment(new CArc(CDPoint(20, 20), CDPoint(20, 30), CDPoint(10, 20), kArcAnticlockwise, &pen, nullptr,
                              kArcOpen, 0));
    path->AddSegment(new CLine(CDPoint(10, 20), CDPoint(10, 10), &pen, nullptr, 0));
    path->Recalc();
    return path;
}

std::string Walk(Rig& rig, double penWidth)
{
    CDrawing drawing;
    drawing.AddShape(RoundedCornerPath(penWidth));
    return WalkDrawing(rig, drawing, "Path", "path.out");
}

fs::path Save(const std::string& name, const std::string& bytes) { return SaveTestOutput("writer", name, bytes); }

} // namespace

TEST(WriterPathWalk, HpglConverterReadsAPathAndItsBand)
{
    if (!HaveProgram("hp2xx"))
        GTEST_SKIP() << "hp2xx is not installed";
    struct Case {
        double penWidth;
        const char* name;
    };
    for (const Case& c : {Case{0.3, "path_walk.plt"}, Case{4.0, "path_band_walk.plt"}}) {
        Rig rig(kDevicePenPlotter, 2);
        rig.TwoPens();
        rig.device.m_nToolChangeMode = 3;
        const std::string job = Walk(rig, c.penWidth);
        EXPECT_NE(job.find("PD"), std::string::npos) << c.name;
        const fs::path plt = Save(c.name, job);
        int rc = 0;
        const std::string said = RunTool(Hp2xxCommand(plt, std::string(c.name) + ".png"), rc);
        EXPECT_EQ(rc, 0) << said;
        EXPECT_NE(said.find("HPGL command(s) ignored: 0"), std::string::npos) << said;
    }
}

TEST(WriterPathWalk, GcodeInterpreterRunsAPathAndItsBand)
{
    if (!HaveProgram("rs274"))
        GTEST_SKIP() << "rs274 is not installed";
    // The 3 mm tool follows a path drawn 1 wide along its line; drawn 8 wide, over the band that
    // reaches 4 either side of it.
    struct Case {
        double penWidth;
        const char* name;
        const char* reached;
        const char* notReached;
    };
    for (const Case& c : {Case{1.0, "path_walk.ngc", "STRAIGHT_FEED(40.0000, 10.0000", "STRAIGHT_FEED(44.0000"},
                          Case{8.0, "path_band_walk.ngc", "STRAIGHT_FEED(44.0000", "STRAIGHT_FEED(40.0000, 10.0000"}}) {
        Rig rig(kDeviceMiller, 19);
        rig.SingleToolMill();
        const fs::path ngc = Save(c.name, Walk(rig, c.penWidth));
        int rc = 0;
        const std::string said = RunTool(Rs274Command(ngc), rc);
        EXPECT_EQ(rc, 0) << said;
        EXPECT_NE(said.find(c.reached), std::string::npos) << c.name << "\n" << said;
        EXPECT_EQ(said.find(c.notReached), std::string::npos) << c.name << "\n" << said;
    }
}

// The contour of a path with a curve, whose stretch along the curve is a curve again, goes out as
// G-code that the interpreter runs, reaching the distance above the curve's top and no farther.
TEST(WriterPathWalk, GcodeInterpreterRunsTheContourOfACurve)
{
    if (!HaveProgram("rs274"))
        GTEST_SKIP() << "rs274 is not installed";
    const CShapePen pen(kPenStylePlain, 0.0, kDefaultPenPitch, kRed, 0);
    CPath arch(&pen, nullptr, 0, kPathDrawing);
    arch.AddSegment(new CLine(CDPoint(10, 10), CDPoint(30, 10), &pen, nullptr, 0));
    const CDPoint controls[4] = {{30, 10}, {30, 26}, {10, 26}, {10, 10}};   // its top at y = 22
    arch.AddSegment(CCurve::Make(kCurveCubic, controls, pen, CShapeBrush(), 0));
    arch.Recalc();
    CIntersectParams crossing, sense;
    int abort = 0;
    CPath* contour = arch.ContourShape(2.0, 0, 1, 0, TRUE, &crossing, &sense, kLayerAny, 0, &abort, FALSE, TRUE, FALSE);
    ASSERT_NE(contour, nullptr);
    CDrawing drawing;
    drawing.AddShape(contour);
    Rig rig(kDeviceMiller, 19);
    rig.SingleToolMill();
    const fs::path ngc = Save("contour_walk.ngc", WalkDrawing(rig, drawing, "Contour", "contour.out"));
    int rc = 0;
    const std::string said = RunTool(Rs274Command(ngc), rc);
    EXPECT_EQ(rc, 0) << said;
    double top = -1e9;
    for (std::size_t at = said.find("STRAIGHT_FEED("); at != std::string::npos;
         at = said.find("STRAIGHT_FEED(", at + 1)) {
        double x = 0.0, y = 0.0;
        if (std::sscanf(said.c_str() + at, "STRAIGHT_FEED(%lf, %lf", &x, &y) == 2)
            top = std::max(top, y);
    }
    EXPECT_NEAR(top, 24.0, 0.01) << said;
}

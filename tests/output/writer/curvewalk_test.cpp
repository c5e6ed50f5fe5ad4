// Bezier curves walked through the writer's drawing context: they go out as straight strokes
// whose ends lie on the curve and whose chords stay within a few micrometres of it; a G-code
// interpreter and an HP-GL reader accept the jobs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <vector>

#include "foundation/intersectparams.h"
#include "shapes/curves/curve.h"
#include "tests/output/writer/writerrig.h"
#include "tests/support/externaltools.h"
#include "tests/support/testoutput.h"

using namespace writertest;
namespace fs = std::filesystem;

namespace {

const CDPoint kCubic[4] = {CDPoint(10, 10), CDPoint(10, 40), CDPoint(50, 40), CDPoint(50, 10)};
const CDPoint kQuadratic[3] = {CDPoint(60, 10), CDPoint(75, 45), CDPoint(90, 10)};

std::string WalkCurves(Rig& rig)
{
    const CShapePen red(kPenStylePlain, 0.3, kDefaultPenPitch, kRed, 0);
    CDrawing drawing;
    drawing.AddShape(CCurve::Make(kCurveCubic, kCubic, red, CShapeBrush(), 0));
    drawing.AddShape(CCurve::Make(kCurveQuadratic, kQuadratic, red, CShapeBrush(), 0));
    return WalkDrawing(rig, drawing, "Curves", "curves.out");
}

fs::path SaveCurveWalk(const std::string& name, const std::string& bytes)
{
    const fs::path dir = TestOutputFolder("writer");
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
}

struct MillRig : Rig {
    MillRig() : Rig(kDeviceMiller, 19) { SingleToolMill(); }
};

} // namespace

TEST(WriterCurveWalk, CurvesGoOutAsStrokesOnTheCurve)
{
    MillRig rig;
    const std::string job = WalkCurves(rig);
    // Every feed move ends on one of the curves, to the job's three decimals.
    const std::regex move(R"(G0?1\s*X(-?[\d.]+)\s*Y(-?[\d.]+))");
    std::unique_ptr<CCurve> cubic(CCurve::Make(kCurveCubic, kCubic, CShapePen(), CShapeBrush(), 0));
    std::unique_ptr<CCurve> quadratic(CCurve::Make(kCurveQuadratic, kQuadratic, CShapePen(), CShapeBrush(), 0));
    CIntersectParams params;
    std::vector<CDPoint> ends;
    for (auto it = std::sregex_iterator(job.begin(), job.end(), move); it != std::sregex_iterator(); ++it)
        ends.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
    ASSERT_GT(ends.size(), 20u) << job;
    std::size_t onCubic = 0, onQuadratic = 0;
    for (const CDPoint& p : ends) {
        const double a = cubic->DistanceTo(p, &params, 0), b = quadratic->DistanceTo(p, &params, 0);
        EXPECT_LT(std::min(a, b), 2e-3) << p.x << "," << p.y;
        onCubic += a < 2e-3;
        onQuadratic += b < 2e-3;
    }
    EXPECT_GT(onCubic, 10u);
    EXPECT_GT(onQuadratic, 10u);
    // The strokes stay within a few micrometres of the curve: their midpoints too (the plunge
    // onto the second curve is no stroke of either).
    for (std::size_t i = 1; i < ends.size(); ++i) {
        if (ends[i - 1].Distance(ends[i]) > 2.0)
            continue;
        const CDPoint mid((ends[i - 1].x + ends[i].x) / 2, (ends[i - 1].y + ends[i].y) / 2);
        EXPECT_LT(std::min(cubic->DistanceTo(mid, &params, 0), quadratic->DistanceTo(mid, &params, 0)), 5e-3)
            << mid.x << "," << mid.y;
    }
}

TEST(WriterCurveWalk, CheckersReadTheJobs)
{
    if (HaveProgram("rs274")) {
        MillRig rig;
        const fs::path ngc = SaveCurveWalk("curve_walk.ngc", WalkCurves(rig));
        int rc = 0;
        const std::string said = RunTool(Rs274Command(ngc), rc);
        EXPECT_EQ(rc, 0) << said;
        // The interpreter feeds along straight pieces and reaches both curves' ends.
        EXPECT_NE(said.find("STRAIGHT_FEED(50.0000, 10.0000"), std::string::npos) << said;
        EXPECT_NE(said.find("STRAIGHT_FEED(90.0000, 10.0000"), std::string::npos) << said;
        EXPECT_EQ(said.find("ARC_FEED"), std::string::npos);
    }
    if (HaveProgram("hp2xx")) {
        Rig rig(kDevicePenPlotter, 2);
        rig.TwoPens();
        rig.device.m_nToolChangeMode = 3;
        const fs::path plt = SaveCurveWalk("curve_walk.plt", WalkCurves(rig));
        int rc = 0;
        const std::string said = RunTool(Hp2xxCommand(plt, "curve_walk.png"), rc);
        EXPECT_EQ(rc, 0) << said;
        EXPECT_NE(said.find("HPGL command(s) ignored: 0"), std::string::npos) << said;
    }
}

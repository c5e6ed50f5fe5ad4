// An ellipse and a star made by the poly-curve builders, walked through the writer's drawing
// context as a two-pen HP-GL job and a single-tool G-code job. The streams are kept as fixtures
// and read by the independent checkers: the HP-GL converter must take every command and the
// G-code interpreter must reach the star's corners.
#include <gtest/gtest.h>

#include <filesystem>

#include "shapes/drawing/drawing.h"
#include "shapes/curves/polycurve.h"
#include "tests/output/writer/writerrig.h"
#include "tests/support/externaltools.h"
#include "tests/support/testoutput.h"

using namespace writertest;
namespace fs = std::filesystem;

namespace {

// A red ellipse in the box (10, 10) to (50, 30), and a blue five-pointed star about (80, 20)
// with its first point at (80, 35) and its inner corners at half that radius.
void AddShapeJob(CDrawing& drawing)
{
    const CShapePen red(kPenStylePlain, 0.3, kDefaultPenPitch, kRed, 0);
    const CShapePen blue(kPenStylePlain, 0.3, kDefaultPenPitch, kBlue, 0);
    auto* ellipse = new CPolyCurve(red, CShapeBrush(), 0);
    ellipse->SetEllipse(CDPoint(10, 10), CDPoint(50, 30));
    drawing.AddShape(ellipse);
    auto* star = new CPolyCurve(blue, CShapeBrush(), 0);
    star->SetStarByCorner(CDPoint(80, 20), CDPoint(80, 35), 5, 0.5, 0);
    drawing.AddShape(star);
}

bool IsMill(int language) { return language == 19; }

struct ShapeRig : Rig {
    explicit ShapeRig(int language) : Rig(IsMill(language) ? kDeviceMiller : kDevicePenPlotter, language)
    {
        if (IsMill(language)) {
            SingleToolMill();
        } else {
            TwoPens();
            device.m_nToolChangeMode = 3;
        }
    }
};

std::string WalkShapes(Rig& rig)
{
    CDrawing drawing;
    AddShapeJob(drawing);
    return WalkDrawing(rig, drawing, "Shapes", "shapes.out");
}

fs::path Save(const std::string& name, const std::string& bytes) { return SaveTestOutput("writer", name, bytes); }

TEST(WriterShapeWalk, EllipseAndStarGoOutAsTheStoredJobs)
{
    for (const auto& [language, fixture] : {std::pair{2, "shapes_lang02.plt"}, std::pair{19, "shapes_lang19.nc"}}) {
        ShapeRig rig(language);
        const std::string out = WalkShapes(rig);
        Save(fixture, out);
        EXPECT_EQ(out, ReadFixture(fixture)) << fixture;
    }
}

TEST(WriterShapeWalk, CheckersReadTheJobs)
{
    if (HaveProgram("hp2xx")) {
        ShapeRig rig(2);
        const fs::path plt = Save("shapes_walk.plt", WalkShapes(rig));
        int rc = 0;
        const std::string said = RunTool(Hp2xxCommand(plt, "shapes_walk.png"), rc);
        EXPECT_EQ(rc, 0) << said;
        EXPECT_NE(said.find("HPGL command(s) ignored: 0"), std::string::npos) << said;
    }
    if (HaveProgram("rs274")) {
        ShapeRig rig(19);
        const fs::path ngc = Save("shapes_walk.ngc", WalkShapes(rig));
        int rc = 0;
        const std::string said = RunTool(Rs274Command(ngc), rc);
        EXPECT_EQ(rc, 0) << said;
        // The ellipse starts on its upper right 45-degree point, (30 + 2 × 7.0711, 20 + 7.0711).
        EXPECT_NE(said.find("STRAIGHT_FEED(44.1421, 27.0711"), std::string::npos) << said;
        // The star's first point and the inner corner after it: half the radius, half a step
        // (36 degrees) anticlockwise of straight up.
        EXPECT_NE(said.find("STRAIGHT_FEED(80.0000, 35.0000"), std::string::npos) << said;
        EXPECT_NE(said.find("STRAIGHT_FEED(75.5916, 26.0676"), std::string::npos) << said;
    }
}

}  // namespace

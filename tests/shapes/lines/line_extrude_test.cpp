// The line's share of the 3D effects: its images at both depths, the joining lines, and the
// image of one revolve step in front of or behind the axis.
#include <gtest/gtest.h>

#include <cmath>

#include "shapes/core/persptarget.h"
#include "shapes/lines/line.h"

namespace {

const CShapePen kPen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

const CLine* LineAt(const CShapeList& list, int index)
{
    POSITION pos = list.GetHeadPosition();
    const CShape* s = nullptr;
    for (int i = 0; i <= index && pos; ++i)
        s = list.GetNextShape(pos);
    return dynamic_cast<const CLine*>(s);
}

void ExpectLine(const CLine* line, double x0, double y0, double x1, double y1)
{
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->Start().x, x0, 1e-6);
    EXPECT_NEAR(line->Start().y, y0, 1e-6);
    EXPECT_NEAR(line->End().x, x1, 1e-6);
    EXPECT_NEAR(line->End().y, y1, 1e-6);
}

} // namespace

TEST(LineExtrude, IsometricImagesAtBothDepthsJoinedAtTheEnds)
{
    CPerspTarget target;
    target.SetType(kPerspIsometric);   // right hand view, depths 0 and 50, origin (0, 0)
    CLine line(CDPoint(0, 0), CDPoint(10, 0), &kPen, nullptr, 3);
    ShapeResult code = kResultNotSupported;
    line.Extrude(&target, nullptr, nullptr, -1, &code, nullptr);
    ASSERT_EQ(code, kResultDone);
    const double c = std::cos(3.1415926535 / 6);
    ExpectLine(LineAt(target.Images(kPerspFrontOutlines), 0), 0, 0, 10 * c, -5);
    ExpectLine(LineAt(target.Images(kPerspBackOutlines), 0), 50 * c, 25, 60 * c, 20);
    ASSERT_EQ(target.Images(kPerspFrontFaces).CountShapes(), 2);
    ExpectLine(LineAt(target.Images(kPerspFrontFaces), 0), 0, 0, 50 * c, 25);
    ExpectLine(LineAt(target.Images(kPerspFrontFaces), 1), 10 * c, -5, 60 * c, 20);
    EXPECT_EQ(LineAt(target.Images(kPerspFrontOutlines), 0)->GetLayer(), 3);
    // A second line sharing an end adds only its own joining line.
    CLine next(CDPoint(10, 0), CDPoint(10, 10), &kPen, nullptr, 3);
    next.Extrude(&target, nullptr, nullptr, 5, &code, nullptr);
    EXPECT_EQ(target.Images(kPerspFrontFaces).CountShapes(), 3);
    EXPECT_EQ(LineAt(target.Images(kPerspBackOutlines), 1)->GetLayer(), 5);
}

TEST(LineExtrude, ARevolveStepPutsTheImageBehindFromHalfATurnOn)
{
    CPerspTarget target;
    target.SetType(kPerspRevolve);   // axis (0, 0)-(0, 200)
    CLine line(CDPoint(10, 0), CDPoint(10, 50), &kPen, nullptr, 1);
    ShapeResult code = kResultNotSupported;
    const double quarter = 1.57079632675;
    line.Revolve(quarter, quarter * 2, &target, nullptr, nullptr, -1, &code, nullptr);
    line.Revolve(quarter * 2, quarter * 3, &target, nullptr, nullptr, -1, &code, nullptr);
    ASSERT_EQ(code, kResultDone);
    EXPECT_EQ(target.Images(kPerspFrontOutlines).CountShapes(), 1);
    EXPECT_EQ(target.Images(kPerspBackOutlines).CountShapes(), 1);
    // A quarter turn round, the line lies over the axis, its ends tipped by half their distance.
    ExpectLine(LineAt(target.Images(kPerspFrontOutlines), 0), 0, -5, 0, 45);
}

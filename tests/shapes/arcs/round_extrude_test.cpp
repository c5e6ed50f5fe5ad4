// The arc's and the circle's share of the 3D effects: one image at each depth, the
// joining lines at the ends (the circle's seam) and at even angles along the outline.
#include <gtest/gtest.h>

#include "kinds/registerkinds.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/persptarget.h"

namespace {

const CShapePen kPen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

void MakeExtrusion(CPerspTarget& target, int join, double arcAngle)
{
    target.SetType(kPerspExtrude);
    target.SetPoint(1, CDPoint(30, 40));
    target.SetJoinFlag(join);
    target.SetArcAngle(arcAngle);
}

} // namespace

TEST(RoundExtrude, ACircleGivesTwoOutlinesItsSeamAndTheJoinsAlongIt)
{
    RegisterShapeKinds();
    CCircle circle(CDPoint(0, 0), CDPoint(10, 0), 0, &kPen, nullptr, 1);
    struct Case {
        int join;
        double angle;
        int joins;
    };
    for (const Case& c : {Case{0, 30, 1}, Case{1, 30, 12}, Case{1, 90, 4}, Case{1, 0, 1}}) {
        CPerspTarget target;
        MakeExtrusion(target, c.join, c.angle);
        ShapeResult code = kResultNotSupported;
        circle.Extrude(&target, nullptr, nullptr, -1, &code, nullptr);
        ASSERT_EQ(code, kResultDone);
        EXPECT_EQ(target.Images(kPerspFrontOutlines).CountShapes(), 1);
        EXPECT_EQ(target.Images(kPerspBackOutlines).CountShapes(), 1);
        EXPECT_EQ(target.Images(kPerspFrontFaces).CountShapes(), c.joins) << c.join << " " << c.angle;
        CDRect back;
        target.Images(kPerspBackOutlines).GetFirstShape()->GetStoredExtent(&back);
        EXPECT_NEAR(back.left, 20, 0.05);
        EXPECT_NEAR(back.right, 40, 0.05);
        EXPECT_NEAR(back.bottom, 30, 0.05);
        EXPECT_NEAR(back.top, 50, 0.05);
    }
}

TEST(RoundExtrude, AnArcJoinsItsEndsAndItsInnerSteps)
{
    RegisterShapeKinds();
    // A half circle: joins at both ends and at 30, 60, ... 150 degrees.
    CArc arc(CDPoint(0, 0), CDPoint(10, 0), CDPoint(-10, 0), 0, &kPen, nullptr, 0, 1);
    CPerspTarget target;
    MakeExtrusion(target, 1, 30);
    ShapeResult code = kResultNotSupported;
    arc.Extrude(&target, nullptr, nullptr, -1, &code, nullptr);
    ASSERT_EQ(code, kResultDone);
    EXPECT_EQ(target.Images(kPerspFrontFaces).CountShapes(), 7);
    // A pie adds its two radius lines, each joined at its free end once.
    CArc pie(CDPoint(0, 0), CDPoint(10, 0), CDPoint(-10, 0), 0, &kPen, nullptr, kArcPie, 1);
    CPerspTarget pieTarget;
    MakeExtrusion(pieTarget, 0, 30);
    pie.Extrude(&pieTarget, nullptr, nullptr, -1, &code, nullptr);
    ASSERT_EQ(code, kResultDone);
    EXPECT_EQ(pieTarget.Images(kPerspFrontOutlines).CountShapes(), 3);
    EXPECT_EQ(pieTarget.Images(kPerspFrontFaces).CountShapes(), 3);
}

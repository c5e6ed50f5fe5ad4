#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/dpointtypelist.h"
#include "foundation/dsize.h"
#include "foundation/intersectparams.h"
#include "shapes/core/freeline.h"
#include "shapes/core/transformparams.h"

namespace {
constexpr double kPiProgram = 3.1415926535;

std::unique_ptr<CFreeLine> AsFree(CShape* shape)
{
    return std::unique_ptr<CFreeLine>(dynamic_cast<CFreeLine*>(shape));
}

// The line passes through the point (within the geometric tolerance).
bool Through(const CFreeLine& line, const CDPoint& p) { return std::fabs(line.SideOfCDPoint(p)) < 1e-6; }
}  // namespace

TEST(FreeLineTransforms, MapTwoPointsAndKeepPenAndLayer)
{
    CFreeLine steep(-2.0, 1.0, 0.0, 3);   // y = 2x
    CTransformParams params;
    int code = -1;
    auto turned = AsFree(steep.Rotate(CDPoint(0, 0), 90.0, 0, -1, &code, &params));
    ASSERT_TRUE(turned);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Through(*turned, CDPoint(0, 0)));
    EXPECT_TRUE(Through(*turned, CDPoint(-100, 50)));
    EXPECT_EQ(turned->GetLayer(), 3);

    auto moved = AsFree(steep.MoveCopy(CDSize(0, 0), 0, 8, &code, &params));
    ASSERT_TRUE(moved);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(moved->IsSameAs(&steep, 0));
    EXPECT_EQ(moved->GetLayer(), 8);

    CFreeLine xAxis(0.0, 1.0, 0.0, 1);
    auto mirrored = AsFree(steep.Mirror(&xAxis, 0, -1, &code, &params));
    ASSERT_TRUE(mirrored);
    EXPECT_TRUE(Through(*mirrored, CDPoint(1, -2)));

    // Both points onto one: no line.
    auto collapsed = AsFree(steep.AlterSize(CDPoint(5, 5), 0.0, 0.0, nullptr, 0, -1, &code, &params));
    EXPECT_FALSE(collapsed);
    EXPECT_EQ(code, 2);
}

TEST(FreeLineQueries, DistanceNearestPointAndRectangle)
{
    CFreeLine xAxis(0.0, 1.0, 0.0, 1);
    xAxis.SetPen(CShapePen(kPenStylePlain, 1.0, 0.0, 0, 0));
    EXPECT_DOUBLE_EQ(xAxis.DistanceTo(CDPoint(0, 3), nullptr, 0), 3.0);
    EXPECT_DOUBLE_EQ(xAxis.DistanceTo(CDPoint(0, 3), nullptr, 1), 2.5);

    CIntersectParams params;
    CDPoint foot;
    double best = 10.0;
    ASSERT_TRUE(xAxis.NearestPoint(CDPoint(4, 3), &foot, &best, &params));
    EXPECT_TRUE(foot.Equals(CDPoint(4, 0)));
    EXPECT_EQ(params.m_result, kIntersectNearestOnLine);
    best = 2.0;
    EXPECT_FALSE(xAxis.NearestPoint(CDPoint(4, 3), &foot, &best, &params));

    CDPointTypeListD hits;
    EXPECT_EQ(xAxis.IntersectWithRect(CDRect(-1, 1, 1, -1), &hits, &params), 2);
    CDPoint first;
    ASSERT_TRUE(hits.GetTailPoint(first));
    EXPECT_NEAR(std::fabs(first.x), 1.0, 1e-9);
    EXPECT_NEAR(first.y, 0.0, 1e-9);
}

TEST(FreeLineDivision, RightAngleIntoThreeAndParallelStrip)
{
    CFreeLine xAxis(0.0, 1.0, 0.0, 1);
    CFreeLine yAxis(1.0, 0.0, 0.0, 1);
    double angle1 = 0.0, angle2 = 0.0;
    CDPoint crossing;
    // Directions towards the picked points: east along the x axis, north along the y axis.
    ASSERT_TRUE(xAxis.AngleDivisionWith(yAxis, CDPoint(5, 0), CDPoint(0, 5), &angle1, &angle2, &crossing, FALSE));
    EXPECT_NEAR(angle1, 0.0, 1e-9);
    EXPECT_NEAR(angle2, kPiProgram / 2, 1e-6);
    // Picked on the far side, the direction turns by a half turn.
    ASSERT_TRUE(xAxis.AngleDivisionWith(yAxis, CDPoint(-5, 0), CDPoint(0, 5), &angle1, &angle2, &crossing, FALSE));
    EXPECT_NEAR(angle1, kPiProgram, 1e-6);

    std::vector<CFreeLine*> made;
    EXPECT_EQ(xAxis.DivideBetween(yAxis, 3, CDPoint(5, 0), CDPoint(0, 5), 6, made), 2);
    std::vector<std::unique_ptr<CFreeLine>> keep(made.begin(), made.end());
    const double r = 10.0;
    EXPECT_TRUE(Through(*keep[0], CDPoint(r * std::cos(kPiProgram / 6), r * std::sin(kPiProgram / 6))));
    EXPECT_TRUE(Through(*keep[1], CDPoint(r * std::cos(kPiProgram / 3), r * std::sin(kPiProgram / 3))));
    EXPECT_EQ(keep[0]->GetLayer(), 6);

    // Parallels: the strip between them in equal steps.
    CFreeLine high(0.0, 1.0, -9.0, 1);   // y = 9
    std::vector<CFreeLine*> strip;
    EXPECT_EQ(xAxis.DivideBetween(high, 3, CDPoint(0, 0), CDPoint(0, 9), 1, strip), 2);
    std::vector<std::unique_ptr<CFreeLine>> keepStrip(strip.begin(), strip.end());
    EXPECT_TRUE(Through(*keepStrip[0], CDPoint(0, 3)));
    EXPECT_TRUE(Through(*keepStrip[1], CDPoint(0, 6)));
}

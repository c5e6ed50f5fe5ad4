/*
 * Checks lines held as a·x + b·y + c = 0, the crossings of two such lines, hatch ranges,
 * intersection tolerances and the ordering of intersection records. Lines are built from points,
 * angles or other lines and then probed with points known to lie on them or at a known distance.
 * Crossings come back in two ways, as nodes added to a hit list and as a result code in the
 * parameters, and the tests compare both. The list tests build their records by hand, so they need
 * no real shapes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/dpointtypelist.h"
#include "foundation/geomconst.h"
#include "foundation/intersect.h"
#include "foundation/intersectparams.h"
#include "foundation/lineequation.h"

TEST(LineEquation, Constructions)
{
    CLineEquation line;
    EXPECT_TRUE(line.SetTwoPoints({0, 0}, {1, 1}));
    // A line that is not vertical is scaled to b = 1, so a is the negative slope and c the
    // negative height at x = 0.
    EXPECT_EQ(line.a, -1);
    EXPECT_EQ(line.b, 1);
    EXPECT_EQ(line.c, 0);
    EXPECT_NEAR(line.GetAngle(), kQuarterPi, 1e-9);

    // Points this close give no direction: the call returns FALSE but still leaves a usable line,
    // the horizontal y = 3 through the first point.
    EXPECT_FALSE(line.SetTwoPoints({2, 3}, {2.0000001, 3}));
    EXPECT_EQ(line.a, 0);
    EXPECT_EQ(line.b, 1);
    EXPECT_EQ(line.c, -3);

    // This angle is about 3e-8 short of a right angle and must snap to the exact vertical x = 2,
    // or the slope would be in the tens of millions.
    line.SetPointAngle({2, 3}, 1.5707963);
    EXPECT_EQ(line.a, 1);
    EXPECT_EQ(line.b, 0);
    EXPECT_EQ(line.c, -2);
    EXPECT_NEAR(line.GetAngle(), kHalfPi, 1e-9);

    line.SetPointAngle({0, 1}, kPi / 3);   // steep, but not vertical
    EXPECT_NEAR(line.Evaluate(1, 1 + std::sqrt(3.0)), 0, 1e-9);

    CDPoint p1, p2;
    line.SetTwoPoints({0, 0}, {1, 2});   // y = 2x
    line.GetTwoPoints(p1, p2);
    EXPECT_NEAR(p1.x, 0, 1e-12);
    EXPECT_NEAR(p1.y, 0, 1e-12);
    // The points returned are not those the line was built from: (1, 2) went in, and (50, 100) on
    // the same line comes out.
    EXPECT_NEAR(p2.x, 50, 1e-12);
    EXPECT_NEAR(p2.y, 100, 1e-12);

    EXPECT_FALSE(line.SetPerpendicularBisector({1, 1}, {1.0000001, 1}));
    EXPECT_TRUE(line.SetPerpendicularBisector({0, 0}, {4, 0}));
    // The bisector of (0, 0) and (4, 0) is x = 2, so a point at any height there evaluates to
    // zero.
    EXPECT_NEAR(line.Evaluate(2, 7), 0, 1e-12);

    CLineEquation perp;
    CLineEquation xAxis(0, 1, 0);
    xAxis.MakePerpendicularThrough({5, 5}, perp);
    EXPECT_NEAR(perp.Evaluate(5, -9), 0, 1e-12);

    CLineEquation up, down;
    xAxis.MakeParallels(2, up, down);
    // The upper parallel is y = 2, and the origin lies 2 below it, on the negative side.
    EXPECT_NEAR(up.SideOfPoint(0, 0), -2, 1e-12);
    CLineEquation side;
    EXPECT_TRUE(side.SetParallelOnSide(xAxis, 3, {0, -10}));
    EXPECT_NEAR(side.Evaluate(0, -3), 0, 1e-12);
    // A point on the line itself picks no side: the call returns FALSE and falls back to the
    // positive one, y = 3.
    EXPECT_FALSE(side.SetParallelOnSide(xAxis, 3, {7, 0}));
    EXPECT_NEAR(side.Evaluate(0, 3), 0, 1e-12);

    // Distances below the tolerance count as on the line, while 1e-6 itself already has a side.
    EXPECT_EQ(xAxis.SideOfPointSign(0, 5e-7), 0);
    EXPECT_EQ(xAxis.SideOfPointSign(0, 1e-6), 1);
    EXPECT_EQ(xAxis.SideOfPointSign(0, -1e-6), -1);

    const CDPoint foot = CLineEquation(-1, 1, -1).FootOfPoint({0, 0});   // y = x + 1
    EXPECT_NEAR(foot.x, -0.5, 1e-12);
    EXPECT_NEAR(foot.y, 0.5, 1e-12);
}

TEST(LineEquation, CrossingsOfTwoLines)
{
    struct Case { CLineEquation other; int hits; int result; };
    const CLineEquation y1(0, 1, -1);
    const Case cases[] = {
        {CLineEquation(0, 1, -1.0000001), 0, kIntersectSameLine},
        {CLineEquation(0, 2, -2), 0, kIntersectSameLine},   // same line, other scale
        {CLineEquation(0, 1, -2), 0, kIntersectParallel},
        {CLineEquation(1, 0, -3), 1, kIntersectNone},
    };
    for (const Case& c : cases) {
        CDPointTypeListD hits;
        CIntersectParams params;
        // A value that is none of the expected codes proves that the call writes the result in
        // each case, even when it is kIntersectNone.
        params.m_result = 99;
        EXPECT_EQ(y1.IntersectFreeLine(c.other, &hits, &params), c.hits);
        EXPECT_EQ(params.m_result, c.result);
        ASSERT_EQ(hits.GetCount(), c.hits);
        if (c.hits) {
            const CDPointType* node = hits.GetTail();
            EXPECT_EQ(node->x, 3);
            EXPECT_EQ(node->y, 1);
            EXPECT_EQ(node->type, kHitCrossing);
        }
    }
    // Nearly parallel lines whose crossing lies beyond the doubles.
    const double huge = std::numeric_limits<double>::max();
    CDPointTypeListD hits;
    CIntersectParams params;
    // Subtracting the equations gives 1e-5·x = 2·huge, so x overflows. The call must report that
    // and not add an infinite point.
    EXPECT_EQ(CLineEquation(0, 1, huge).IntersectFreeLine(CLineEquation(1e-5, 1, -huge), &hits, &params), 0);
    EXPECT_EQ(params.m_result, kIntersectOutOfRange);

    // Coefficients are compared up to a common factor, also where a or b is zero and gives no
    // ratio.
    EXPECT_TRUE(CLineEquation(1, 2, 3).IsSameLine(CLineEquation(2, 4, 6)));
    EXPECT_TRUE(CLineEquation(0, 1, 3).IsSameLine(CLineEquation(0, 2, 6)));
    EXPECT_FALSE(CLineEquation(1, 0, 3).IsSameLine(CLineEquation(0, 1, 3)));
}

TEST(LineEquation, HatchRangeCoversTheRectangle)
{
    const CDRect rect(0, 10, 10, 0);
    CLineEquation line;
    double first = 0, last = 0, step = 0;
    // Horizontal hatch through (0, 0.5) every 2: c runs from -0.5 down to -10.5 and beyond.
    ASSERT_TRUE(line.HatchRange(rect, {0, 0.5}, 0, 2, first, last, step, FALSE));
    EXPECT_EQ(step, 2);
    const double lo = std::min(first, last);
    const double hi = std::max(first, last);
    // Lines y = 0 to y = 10 have c from 0 to -10, so the range must reach both ends whichever way
    // it runs.
    EXPECT_LE(lo, -10);
    EXPECT_GE(hi, 0);
    EXPECT_NEAR(std::fmod(std::fabs(first + 0.5), 2), 0, 1e-9);   // on the hatch through the reference

    // Across: vertical lines.
    ASSERT_TRUE(line.HatchRange(rect, {1, 0}, 0, 3, first, last, step, TRUE));
    EXPECT_EQ(line.b, 0);

    // None of these spacings can step through the rectangle. NaN needs care because it fails every
    // ordered comparison, so a plain test for spacing <= 0 would let it pass.
    for (double spacing : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(line.HatchRange(rect, {0, 0}, 30, spacing, first, last, step, FALSE)) << spacing;
}

TEST(IntersectParams, ScalingToRectangles)
{
    CIntersectParams params;
    params.m_depth = 4;
    params.ScaleToRect(CDRect(0, 50, 100, 0), FALSE);
    // This is 1e-5 of width plus height, (100 + 50)·1e-5. The unit square below would get 2e-5
    // that way and is held at 0.001.
    EXPECT_DOUBLE_EQ(params.m_tolerance, 0.0015);
    EXPECT_EQ(params.m_depth, 0);
    params.ScaleToRect(CDRect(0, 1, 1, 0), FALSE);
    EXPECT_EQ(params.m_tolerance, 0.001);

    params.m_relative = 0;
    params.m_absTolA = 0.01;
    params.ScaleToRect(CDRect(0, 1, 1, 0), FALSE);
    // With relative scaling off, the absolute tolerance applies as given.
    EXPECT_EQ(params.m_tolerance, 0.01);

    // The whole plane (an infinite line's extent) gives the minimum, not infinity.
    const double big = kMaxCoordinate;
    // Without this reset the absolute 0.01 set above would still be in force.
    params.SetDefaults();
    params.ScaleToRect(CDRect(-big, big, big, -big), FALSE);
    EXPECT_EQ(params.m_tolerance, 0.001);

    params.ScaleToRects(CDRect(0, 100, 100, 0), nullptr);
    EXPECT_DOUBLE_EQ(params.m_pointTol, 0.002);
    params.ScaleSegmentTolerances(CDRect(0, 0, 0.1, 0), nullptr);
    EXPECT_EQ(params.m_segTolA, 0.002);

    params.m_tolerance = 10;
    params.RaiseStep();
    EXPECT_EQ(params.m_stepLimit, 0.1);
}

namespace {

CIntersect* Record(CIntersectListD& list, double x, double y, int kind, int piece, double t)
{
    auto* r = new CIntersect(CDPoint(x, y), kind);
    r->first.pieceIndex = piece;
    r->first.parameter = t;
    list.AddTailSafe(r);
    return r;
}

} // namespace

TEST(IntersectList, SortAlongAndMerge)
{
    CIntersectListD list;
    Record(list, 0, 0, kHitCrossing, 2, 0.5);
    Record(list, 1, 1, kHitCrossing, 1, 0.9);
    Record(list, 2, 2, kHitCrossing, 1, 0.1);
    list.SortAlong(1);
    std::vector<std::pair<int, double>> order;
    // GetNextRecord moves pos on and leaves it null after the last record, so the loop has no step
    // of its own.
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CIntersect* r = list.GetNextRecord(pos);
        order.emplace_back(r->first.pieceIndex, r->first.parameter);
    }
    EXPECT_EQ(order, (std::vector<std::pair<int, double>>{{1, 0.1}, {1, 0.9}, {2, 0.5}}));

    // The same point at the joint of two pieces, touching from both sides, is one crossing.
    CIntersectListD joint;
    Record(joint, 5, 5, kHitTouchStartA, 1, 0.9999995);
    Record(joint, 5, 5.0000001, kHitTouchEndA, 2, 0.0000001);
    joint.SortAlong(1);
    ASSERT_EQ(joint.GetCount(), 1);
    const auto* merged = static_cast<CIntersect*>(joint.GetHead());
    EXPECT_EQ(merged->first.pieceIndex, 1);
    // The earlier piece wins and its parameter 0.9999995 is rounded to the exact end of that
    // piece, while the merged point is the mean of the two.
    EXPECT_EQ(merged->first.parameter, 1.0);
    EXPECT_EQ(merged->kind, kHitCrossing);
    EXPECT_NEAR(merged->y, 5.00000005, 1e-12);

    // A run along the line takes the kind of what follows it.
    CIntersectListD along;
    Record(along, 1, 1, kHitAlong, 1, 0.5);
    Record(along, 1, 1, kHitTouchEndB, 1, 0.5000005);
    along.SortAlong(1);
    ASSERT_EQ(along.GetCount(), 1);
    EXPECT_EQ(static_cast<CIntersect*>(along.GetHead())->kind, kHitTouchEndB);

    // The call returns FALSE here but still fills in the second side of each of the three records
    // sorted above.
    EXPECT_FALSE(list.SetShapeRefs(5, nullptr, 7, nullptr, 1, TRUE, TRUE));
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CIntersect* r = list.GetNextRecord(pos);
        EXPECT_EQ(r->second.pieceIndex, 7);
        EXPECT_EQ(r->second.outerOwned, 1);
    }
}

/*
 * Checks the infinite construction line: transforming it, measuring and snapping to it, and
 * dividing the angle or strip between two of them. A line is given by the coefficients of ax + by
 * + c = 0 and a layer, and most results are checked by whether known points lie on the new line.
 * New lines come back as plain pointers that the tests put into unique_ptr at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/dpointtypelist.h"
#include "foundation/dsize.h"
#include "foundation/intersectparams.h"
#include "shapes/core/freeline.h"
#include "shapes/core/locate.h"
#include "shapes/core/transformparams.h"

namespace {
// Short of pi by about 9e-11, which is far below the 1e-6 tolerance of the angle checks.
constexpr double kPiProgram = 3.1415926535;

// Takes over the shape. A null pointer or another kind of shape gives an empty result, so one
// ASSERT_TRUE covers both.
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
    // Starts at -1 so that a later 0 shows that the call has written it.
    ShapeResult code = static_cast<ShapeResult>(-1);
    // Layer -1 keeps the layer of the source, here 3, while the move below passes 8 and gets 8.
    auto turned = AsFree(steep.Rotate(CDPoint(0, 0), 90.0, 0, -1, &code, &params));
    ASSERT_TRUE(turned);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Through(*turned, CDPoint(0, 0)));
    // (50, 100) lies on y = 2x and a quarter turn about the origin takes it to (-100, 50); turning
    // the other way would give the same line.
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
    // Mirroring in the x axis takes (1, 2) of the steep line to (1, -2).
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
    // With the last argument set, half the pen width of 1 is taken off: 3 - 0.5 = 2.5.
    EXPECT_DOUBLE_EQ(xAxis.DistanceTo(CDPoint(0, 3), nullptr, 1), 2.5);

    CIntersectParams params;
    CDPoint foot;
    // The value passed in is the distance to beat: the line is 3 away, so 10 lets it through and 2
    // below refuses it.
    double best = 10.0;
    ASSERT_TRUE(xAxis.NearestPoint(CDPoint(4, 3), &foot, &best, &params));
    EXPECT_TRUE(foot.Equals(CDPoint(4, 0)));
    EXPECT_EQ(params.m_result, kIntersectNearestOnLine);
    best = 2.0;
    EXPECT_FALSE(xAxis.NearestPoint(CDPoint(4, 3), &foot, &best, &params));

    CDPointTypeListD hits;
    // The rectangle is given as left, top, right, bottom with y pointing up, so the x axis cuts
    // its sides at x = -1 and x = 1.
    EXPECT_EQ(xAxis.IntersectWithRect(CDRect(-1, 1, 1, -1), &hits, &params), 2);
    CDPoint first;
    ASSERT_TRUE(hits.GetTailPoint(first));
    // Either crossing may be at the tail, so only the size of x is checked.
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
    // Three parts need two dividing lines, so 90 degrees is cut at 30 and 60.
    EXPECT_EQ(xAxis.DivideBetween(yAxis, 3, CDPoint(5, 0), CDPoint(0, 5), 6, made), 2);
    std::vector<std::unique_ptr<CFreeLine>> keep(made.begin(), made.end());
    // The lines cross at the origin, so one point at some distance from it is enough to check a
    // direction.
    const double r = 10.0;
    EXPECT_TRUE(Through(*keep[0], CDPoint(r * std::cos(kPiProgram / 6), r * std::sin(kPiProgram / 6))));
    EXPECT_TRUE(Through(*keep[1], CDPoint(r * std::cos(kPiProgram / 3), r * std::sin(kPiProgram / 3))));
    EXPECT_EQ(keep[0]->GetLayer(), 6);

    // Parallels: the strip between them in equal steps.
    CFreeLine high(0.0, 1.0, -9.0, 1);   // y = 9
    std::vector<CFreeLine*> strip;
    EXPECT_EQ(xAxis.DivideBetween(high, 3, CDPoint(0, 0), CDPoint(0, 9), 1, strip), 2);
    std::vector<std::unique_ptr<CFreeLine>> keepStrip(strip.begin(), strip.end());
    // A strip of 9 in three parts has its lines at y = 3 and y = 6.
    EXPECT_TRUE(Through(*keepStrip[0], CDPoint(0, 3)));
    EXPECT_TRUE(Through(*keepStrip[1], CDPoint(0, 6)));
}

TEST(FreeLineAttach, EachModeOffersItsPoint)
{
    // The cursor (3, 2) has its foot at (3, 0) and the reference (7, 5) at (7, 0), so the expected
    // point tells which of them was used. Point and kind are not looked at in rows where nothing
    // is offered.
    struct Case {
        const char* name;
        int mode;
        int nearest;
        int perpendicular;
        BOOL offered;
        CDPoint point;
        int kind;
    } cases[] = {
        {"nearest", 0, 1, 0, TRUE, {3, 0}, kAttachNearest},
        {"nearest not allowed", 0, 0, 1, FALSE, {}, 0},
        {"foot as perpendicular", 1, 0, 1, TRUE, {3, 0}, kAttachPerpendicular},
        {"foot as nearest", 1, 1, 0, TRUE, {3, 0}, kAttachNearest},
        {"reference foot", 2, 0, 1, TRUE, {7, 0}, kAttachPerpendicular},
        {"nearest wins over the reference foot", 2, 1, 1, TRUE, {3, 0}, kAttachNearest},
        {"cursor itself", 3, 0, 1, TRUE, {3, 2}, kAttachPerpendicular},
        {"cursor mode without perpendicular", 3, 1, 0, TRUE, {3, 0}, kAttachNearest},
        {"unknown mode", 4, 1, 1, FALSE, {}, 0},
        {"nothing allowed", 0, 0, 0, FALSE, {}, 0},
    };
    CFreeLine xAxis(0.0, 1.0, 0.0, 1);
    for (const Case& c : cases) {
        // A new record for each row, since a best distance left from the row before could refuse
        // the next point.
        CAttach attach;
        attach.m_cursor = CDPoint(3, 2);
        attach.m_reference = CDPoint(7, 5);
        attach.m_mode = c.mode;
        attach.m_allowNearest = c.nearest;
        attach.m_allowPerpendicular = c.perpendicular;
        EXPECT_EQ(xAxis.AttachNearest(&attach), c.offered) << c.name;
        if (!c.offered) {
            EXPECT_EQ(attach.m_foundShape, nullptr) << c.name;
            continue;
        }
        EXPECT_TRUE(attach.m_best.Equals(c.point)) << c.name;
        EXPECT_EQ(attach.m_kind, c.kind) << c.name;
        EXPECT_EQ(attach.m_foundShape, &xAxis) << c.name;
    }

    CAttach nearer;
    nearer.m_cursor = CDPoint(3, 2);
    // The cursor is 2 away from the axis, which does not beat 1.
    nearer.m_bestDistance = 1.0;
    EXPECT_FALSE(xAxis.AttachNearest(&nearer)) << "a better point is already known";
}

TEST(FreeLineDivision, DivideAngleHalvesTowardsThePicksAndDispatchesOtherKinds)
{
    CFreeLine xAxis(0.0, 1.0, 0.0, 4);
    CFreeLine yAxis(1.0, 0.0, 0.0, 4);
    // Reused as output by each call, so every line made has to be taken over before the next call.
    CFreeLine* half = nullptr;
    ASSERT_EQ(xAxis.DivideAngleWith(&yAxis, CDPoint(5, 0), CDPoint(0, 5), &half), 1);
    std::unique_ptr<CFreeLine> first(half);
    // Half way between east and north is the line y = x; with the first pick moved west below, it
    // becomes y = -x.
    EXPECT_TRUE(Through(*first, CDPoint(2, 2)));
    EXPECT_EQ(first->GetLayer(), 4);
    ASSERT_EQ(xAxis.DivideAngleWith(&yAxis, CDPoint(-5, 0), CDPoint(0, 5), &half), 1);
    std::unique_ptr<CFreeLine> second(half);
    EXPECT_TRUE(Through(*second, CDPoint(-2, 2)));

    CFreeLine parallel(0.0, 1.0, -3.0, 4);
    // Parallel lines have no angle to halve, so the count is 0 and there is no line to take over.
    EXPECT_EQ(xAxis.DivideAngleWith(&parallel, CDPoint(1, 0), CDPoint(1, 3), &half), 0);

    // Any other kind answers for the pair, with the picks the other way round.
    struct CRecorder : public CExtentShape {
        int DivideAngleWith(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine**) override
        {
            m_other = other;
            m_a = pick;
            m_b = otherPick;
            // A value that the halving itself does not give in this test, which shows that the
            // answer was passed on unchanged.
            return 7;
        }
        CShape* m_other = nullptr;
        CDPoint m_a, m_b;
    } recorder;
    EXPECT_EQ(xAxis.DivideAngleWith(&recorder, CDPoint(1, 0), CDPoint(2, 0), &half), 7);
    EXPECT_EQ(recorder.m_other, &xAxis);
    EXPECT_TRUE(recorder.m_a.Equals(CDPoint(2, 0)));
    EXPECT_TRUE(recorder.m_b.Equals(CDPoint(1, 0)));
}

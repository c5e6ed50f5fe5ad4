/*
 * Checks the endless straight line shape: its extent and coefficients, its transforms, distance
 * and intersection queries, lines constructed from it, and what it archives. The tests build lines
 * from three coefficients and mostly judge a result by whether known points lie on it, so they do
 * not depend on how the coefficients are scaled. Lines handed back by the calls belong to the
 * caller, which is why they go into unique_ptr or are deleted by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "foundation/dpointtypelist.h"
#include "foundation/dsize.h"
#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "platform/base/cfile.h"
#include "shapes/core/freeline.h"
#include "shapes/core/shapeconst.h"
#include "standins.h"

namespace {
// y = 2x
CFreeLine Steep() { return CFreeLine(2.0, -1.0, 0.0, 1); }

// The absolute value makes the sign of the coefficients irrelevant, so a line and its negated form
// pass alike.
bool OnLine(const CFreeLine& line, const CDPoint& p) { return std::fabs(line.Evaluate(p)) / line.n < 1e-6; }
}  // namespace

TEST(FreeLineShape, KeepsWholePlaneExtentAndSignRule)
{
    // Both signs come out flipped, 1 and -1 becoming -1 and 1, which still describes y = x.
    CFreeLine line(1.0, -1.0, 0.0, 7);
    EXPECT_DOUBLE_EQ(line.a, -1.0);
    EXPECT_DOUBLE_EQ(line.b, 1.0);
    EXPECT_EQ(line.StoredExtent().left, -kMaxCoordinate);
    EXPECT_EQ(line.DisplayExtent().top, kMaxCoordinate);
    EXPECT_EQ(line.GetLayer(), 7);
}

TEST(FreeLineShape, TransformsMapTwoPoints)
{
    CFreeLine line = Steep();
    ShapeResult code = static_cast<ShapeResult>(-1);
    // The point (50, 100) on y = 2x turns to (-100, 50), checked below. Layer -1 keeps the
    // source's layer 1, whereas MoveCopy further down is given 4 and takes it.
    std::unique_ptr<CShape> turned(line.Rotate(CDPoint(0, 0), 90.0, 0, -1, &code, nullptr));
    ASSERT_TRUE(turned);
    EXPECT_EQ(code, kResultDone);
    auto* t = static_cast<CFreeLine*>(turned.get());
    EXPECT_TRUE(OnLine(*t, CDPoint(0, 0)));
    EXPECT_TRUE(OnLine(*t, CDPoint(-100, 50)));
    EXPECT_EQ(t->GetLayer(), 1);

    std::unique_ptr<CShape> moved(line.MoveCopy(CDSize(0, 0), 0, 4, &code, nullptr));
    ASSERT_TRUE(moved);
    EXPECT_EQ(code, kResultDone);
    EXPECT_TRUE(moved->IsSameAs(&line, 0));
    EXPECT_EQ(moved->GetLayer(), 4);

    // Both points onto one: no line.
    std::unique_ptr<CShape> flat(line.AlterSize(CDPoint(0, 0), 0.0, 0.0, nullptr, 0, -1, &code, nullptr));
    EXPECT_FALSE(flat);
    EXPECT_EQ(code, kResultCannotApply);

    // Mirror in the x axis: y = -2x.
    CFreeLine axis(0.0, 1.0, 0.0, 1);
    std::unique_ptr<CShape> mirrored(line.Mirror(&axis, 0, -1, &code, nullptr));
    ASSERT_TRUE(mirrored);
    EXPECT_TRUE(OnLine(*static_cast<CFreeLine*>(mirrored.get()), CDPoint(1, -2)));
}

TEST(FreeLineShape, DistancesAndIntersections)
{
    CFreeLine xAxis(0.0, 1.0, 0.0, 1);
    xAxis.SetPen(CShapePen(1, 1.0, 0.0, 0, 0));
    // The last argument decides whether the pen counts: half of its 1.0 width comes off, 3 - 0.5 =
    // 2.5, while 0 measures to the bare line.
    EXPECT_DOUBLE_EQ(xAxis.DistanceTo(CDPoint(0, 3), nullptr, 1), 2.5);
    EXPECT_DOUBLE_EQ(xAxis.DistanceTo(CDPoint(0, 3), nullptr, 0), 3.0);

    CDPointTypeListD hits;
    CIntersectParams params;
    EXPECT_EQ(xAxis.IntersectWithRect(CDRect(-1, -1, 1, 1), &hits, &params), 2);
    POSITION pos = hits.GetHeadPosition();
    EXPECT_DOUBLE_EQ(hits.GetNextNode(pos)->x, 1.0);   // right edge first, then left
    EXPECT_DOUBLE_EQ(hits.GetNextNode(pos)->x, -1.0);

    // The point lies 5e-7 off the axis and still counts as a touch, so the comparison has a
    // tolerance.
    CSinglePoint near(CDPoint(4, 5e-7), 1, kPointGeometric);
    CDPointTypeListD touch;
    EXPECT_EQ(xAxis.IntersectWithShape(&near, &touch, &params), 1);
    EXPECT_EQ(touch.GetTail()->type, 13);

    CDPoint foot;
    // best goes in as the limit to beat: the foot is 3 away, which passes under 10 but fails under
    // 2.
    double best = 10.0;
    EXPECT_TRUE(xAxis.NearestPoint(CDPoint(2, 3), &foot, &best, &params));
    EXPECT_EQ(params.m_result, kIntersectNearestOnLine);
    EXPECT_TRUE(foot.Equals(CDPoint(2, 0)));
    best = 2.0;
    EXPECT_FALSE(xAxis.NearestPoint(CDPoint(2, 3), &foot, &best, &params));

    // A window the line misses rules out the query.
    const CDRect window(5, 5, 6, 6);
    params.m_window = &window;
    // The huge limit rules out distance as the cause, leaving the window as the reason for the
    // refusal.
    best = 1e9;
    EXPECT_FALSE(xAxis.NearestPoint(CDPoint(2, 3), &foot, &best, &params));
    // The window is still set for these two checks. The line x = 0 misses it as well, yet is not
    // reported as disjoint, while the point is.
    CFreeLine other(1.0, 0.0, 0.0, 1);
    EXPECT_TRUE(xAxis.ExtentsDisjoint(&near, &params));
    EXPECT_FALSE(xAxis.ExtentsDisjoint(&other, &params));
}

TEST(FreeLineShape, SameLineOffsetsAndConstructions)
{
    CFreeLine a(0.0, 1.0, -1.0, 1);
    // Doubled coefficients still mean y = 1, so sameness must not compare the raw numbers. The
    // offset of 2 below then gives y = 3.
    CFreeLine b(0.0, 2.0, -2.0, 1);
    EXPECT_TRUE(a.IsSameAs(&b, 0));
    ShapeResult code = static_cast<ShapeResult>(-1);
    std::unique_ptr<CShape> offset(a.MakeOffset(2.0, FALSE, nullptr, &code));
    ASSERT_TRUE(offset);
    EXPECT_TRUE(OnLine(*static_cast<CFreeLine*>(offset.get()), CDPoint(0, 3)));

    // A normal to a point is the perpendicular through it.
    CSinglePoint p(CDPoint(3, 7), 1, kPointGeometric);
    CFreeLine* lines[4] = {};
    int count = 0, message = 0;
    a.NormalBetween(&p, CDPoint(), CDPoint(), lines, &count, &message);
    ASSERT_EQ(count, 1);
    std::unique_ptr<CFreeLine> normal(lines[0]);
    EXPECT_TRUE(OnLine(*normal, CDPoint(3, -50)));

    a.TangentBetween(&b, CDPoint(), CDPoint(), lines, &count, &message);
    EXPECT_EQ(message, 18007);

    // Two lines crossing at right angles divided into three.
    CFreeLine xAxis(0.0, 1.0, 0.0, 1), yAxis(1.0, 0.0, 0.0, 1);
    std::vector<CFreeLine*> parts;
    // Dividing 90 degrees by three takes two lines, at 30 and 60 degrees. The two points lie one
    // on each axis, and the results fall in the sector between them.
    EXPECT_EQ(xAxis.DivideBetween(yAxis, 3, CDPoint(5, 0), CDPoint(0, 5), 2, parts), 2);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_NEAR(parts[0]->GetAngle(), kPi / 6, 1e-9);
    EXPECT_NEAR(parts[1]->GetAngle(), kPi / 3, 1e-9);
    for (CFreeLine* l : parts)
        delete l;
}

TEST(FreeLineShape, StoresOnlyTheShapePart)
{
    CFreeLine line(1.0, 2.0, 3.0, 12);
    CMemFile file;
    {
        // The storing archive is closed and gone before the file's data is read back.
        CArchive ar(&file, CArchive::store);
        line.SerializeEx(ar, 0, nullptr);
        ar.Close();
    }
    CMemFile in(file.Data());
    CArchive ar(&in, CArchive::load);
    CFreeLine loaded;
    loaded.SerializeEx(ar, 0, nullptr);
    EXPECT_EQ(loaded.GetLayer(), 12);
    EXPECT_DOUBLE_EQ(loaded.c, 0.0);   // coefficients are the owner's to set again
}

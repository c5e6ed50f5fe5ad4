/*
 * Checks points, sizes and point lists: directions, comparison within a tolerance, stored bytes
 * and edits near the tail of a list. Comparisons allow about 1e-6 in a coordinate, and several
 * cases sit just inside or just outside that limit. Stored forms are written through SerializeEx
 * into a byte vector, which is compared with one built by hand or loaded into a fresh object.
 */
#include <gtest/gtest.h>

#include "foundation/dpoint.h"
#include "foundation/dpointlist.h"
#include "foundation/dpointtype.h"
#include "foundation/dpointtypelist.h"
#include "foundation/dsize.h"
#include "foundation/geomconst.h"
#include "tests/support/archiveroundtrip.h"

TEST(DPoint, DirectionsSnapWithinTheTolerance)
{
    struct Case { CDPoint to; double radians; double degrees; };
    const CDPoint o(0, 0);
    const Case cases[] = {
        {{0.0000005, 1}, kHalfPi, 90},
        {{-1, 0.0000005}, kPi, 180},
        {{0.0000005, -1}, kThreeHalfPi, 270},
        {{1000, -0.00001}, 6.283185297, 0},   // 359.9999994 degrees lies within 1e-6 of 360
        {{0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y);
        // A snapped direction must equal its constant exactly. The row at 6.283185297 radians is
        // not snapped, yet its degrees must still come out as exactly 0.
        if (c.radians == kHalfPi || c.radians == kPi || c.radians == kThreeHalfPi || c.radians == 0)
            EXPECT_EQ(o.AngleTo(c.to), c.radians);
        else
            EXPECT_NEAR(o.AngleTo(c.to), c.radians, 1e-8);
        EXPECT_EQ(o.AngleToDegrees(c.to), c.degrees);
    }
    // Off the snapped directions the ten-digit pi shows: 135 degrees comes out a little above.
    EXPECT_NEAR(CDPoint(1, 1).AngleToDegrees(CDPoint(0, 2)), 135.0000000039, 1e-9);
    EXPECT_NEAR(CDPoint(-1, -1).Angle(), 3.9269908168, 1e-9);
    EXPECT_NEAR(CDSize(0, -2).AngleDegrees(), 270.0, 1e-7);
}

TEST(DPoint, PointTowardsAndEquality)
{
    CDPoint out;
    // Coinciding points give no direction: the call returns false but still steps along positive
    // x, 2 + 5 = 7.
    EXPECT_FALSE(CDPoint(2, 3).PointTowards(CDPoint(2, 3), 5, out));
    EXPECT_EQ(out.x, 7);
    EXPECT_EQ(out.y, 3);
    // A negative distance leads away from the target: (0.6, 0.8) * -10 = (-6, -8).
    EXPECT_TRUE(CDPoint(0, 0).PointTowards(CDPoint(3, 4), -10, out));
    EXPECT_DOUBLE_EQ(out.x, -6);
    EXPECT_DOUBLE_EQ(out.y, -8);
    EXPECT_TRUE(CDPoint(1, 1).Equals(CDPoint(1.0000009, 0.9999991)));
    EXPECT_FALSE(CDPoint(1, 1).Equals(CDPoint(1.0000011, 1)));
    EXPECT_EQ(FixedToDouble(static_cast<LONG>(0xFFFF8000)), -0.5);   // -1 + 0x8000 / 65536
    EXPECT_EQ(FixedToDouble(0x00028000), 2.5);
}

TEST(DPoint, StoredFormsAreBare)
{
    CDPoint p(1.5, -2);
    CDSize s(3, 4);
    CDPointz z(1, 2, 3);
    const Bytes bytes = Store([&](CArchive& ar) {
        int flag = 0;
        p.SerializeEx(ar, 0, &flag);
        s.SerializeEx(ar, 0, &flag);
        z.SerializeEx(ar, 0, &flag);
    });
    Bytes expected;
    // Seven doubles and nothing else: no version word stands before any of the three objects.
    for (double v : {1.5, -2.0, 3.0, 4.0, 1.0, 2.0, 3.0})
        PutDouble(expected, v);
    EXPECT_EQ(bytes, expected);

    // A duplicated point with a height is a plain point.
    std::unique_ptr<CKVObject> copy(z.Duplicate());
    EXPECT_EQ(copy->GetRuntimeClass(), RUNTIME_CLASS(CDPoint));
    EXPECT_EQ(s.Duplicate(), nullptr);
    EXPECT_FALSE(p.IsKindOf(RUNTIME_CLASS(CKVObject)));
}

TEST(DPointType, TypeKeepsItsLowSixteenBits)
{
    // The type is stored in 16 bits and read back signed: 70000 - 65536 = 4464 and 40000 - 65536 =
    // -25536.
    for (const auto& [stored, loaded] : {std::pair{70000, 4464}, std::pair{-1, -1}, std::pair{40000, -25536}}) {
        CDPointType node(1, 2, stored);
        const Bytes bytes = Store([&](CArchive& ar) {
            int flag = 0;
            node.SerializeEx(ar, 0, &flag);
        });
        // Two doubles of 8 bytes and the 2-byte type.
        ASSERT_EQ(bytes.size(), 18u);
        CDPointType back;
        Load(bytes, [&](CArchive& ar) {
            int flag = 0;
            back.SerializeEx(ar, 0, &flag);
        });
        EXPECT_EQ(back.type, loaded);
    }
    EXPECT_FALSE(CDPointType(1, 1, 3).NotEquals(CDPointType(1.0000005, 1, 3)));
    EXPECT_TRUE(CDPointType(1, 1, 3).NotEquals(CDPointType(1, 1, 4)));
}

TEST(DPointList, AddUniqueAndTailEdits)
{
    CDPointListD points;
    EXPECT_TRUE(points.AddUnique(CDPoint(1.0000004, 0.9999996)));
    int fail = -1;
    // The point is refused as a duplicate within the tolerance. That is not a failure, so fail is
    // set to 0.
    EXPECT_FALSE(points.AddUnique(CDPoint(1, 1), &fail));
    EXPECT_EQ(fail, 0);
    EXPECT_EQ(points.GetCount(), 1);
    EXPECT_TRUE(points.Contains(CDPoint(1, 1)));

    CDPointTypeListD nodes;
    CDPoint out;
    EXPECT_FALSE(nodes.GetTailPoint(out));
    EXPECT_EQ(nodes.GetTailType(), 0);
    nodes.AddPoint(CDPoint(1, 1), 0);
    // With a single node there is no previous one, and the list stays as it is.
    nodes.DeletePrevious();
    EXPECT_EQ(nodes.GetCount(), 1);
    EXPECT_FALSE(nodes.GetPrevPoint(out));
    nodes.AddPoint(CDPoint(2, 2), 1);
    nodes.AddPoint(CDPoint(3, 3), 1);
    // Takes out (2, 2), the node before the tail, so (1, 1) becomes the previous point.
    nodes.DeletePrevious();
    ASSERT_TRUE(nodes.GetPrevPoint(out));
    EXPECT_EQ(out.x, 1);
    EXPECT_EQ(nodes.SetTailType(5)->type, 5);
    nodes.DeleteLast();
    EXPECT_EQ(nodes.GetTailType(), 0);
}

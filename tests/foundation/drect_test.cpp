/*
 * Checks a rectangle of doubles with y running upwards, so top is the larger y in a normalised
 * one. The cases cover the stored order of the edges, touching edges, growing and scaling.
 */
#include <gtest/gtest.h>

#include "foundation/drect.h"
#include "tests/support/archiveroundtrip.h"

namespace {

void ExpectRect(const CDRect& r, double l, double t, double rt, double b)
{
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rt);
    EXPECT_EQ(r.bottom, b);
}

} // namespace

TEST(DRect, StoredLeftBottomRightTop)
{
    CDRect r(1, 4, 3, 2);   // left, top, right, bottom
    const Bytes bytes = Store([&](CArchive& ar) {
        int flag = 0;
        r.SerializeEx(ar, 0, &flag);
    });
    Bytes expected;
    for (double v : {1.0, 2.0, 3.0, 4.0})
        PutDouble(expected, v);
    EXPECT_EQ(bytes, expected);
    CDRect back;
    Load(bytes, [&](CArchive& ar) {
        int flag = 0;
        back.SerializeEx(ar, 0, &flag);
    });
    ExpectRect(back, 1, 4, 3, 2);
}

TEST(DRect, EdgesAndIntersections)
{
    const CDRect r(0, 10, 10, 0);
    EXPECT_TRUE(r.Contains(CDPoint(10, 5)));
    // The plain test counts the edge as inside, while a tolerance of 0 leaves it out.
    EXPECT_FALSE(r.ContainsTol(CDPoint(10, 5), 0));
    EXPECT_TRUE(r.ContainsTol(CDPoint(10, 5), 0.001));

    CDRect out;
    // Rectangles that share an edge do intersect, in a rectangle of zero width.
    EXPECT_TRUE(out.Intersect(r, CDRect(10, 10, 20, 0)));
    ExpectRect(out, 10, 10, 10, 0);
    EXPECT_FALSE(out.Intersect(r, CDRect(11, 10, 20, 0)));
    EXPECT_TRUE(out.IsNull());
    EXPECT_TRUE(r.Intersects(CDRect(10, 10, 20, 0)));
    EXPECT_FALSE(r.IntersectsTol(CDRect(10, 10, 20, 0), 0));

    CDRect grown;
    // An empty rectangle takes part in a union as the point (0, 0), so the result reaches down to
    // 0.
    grown.SetEmpty();
    grown.UnionWith(CDRect(5, 6, 6, 5));
    ExpectRect(grown, 0, 6, 6, 0);

    CDRect dev;
    RECT device{10, 20, 30, 40};
    dev.FromDeviceRect(device);
    ExpectRect(dev, 10, -20, 30, -40);

    CDRect point;
    point.SetToPoint(CDPoint(2, 2));
    point.IncludePoint(CDPoint(5, -1));
    ExpectRect(point, 2, 2, 5, -1);

    CDRect scaled(0, 4, 4, 0);
    // About the centre (2, 2), x is mirrored to 4 and 0, and y shrinks to 2 + 1 and 2 - 1.
    scaled.ScaleAboutCentre(-1, 0.5);
    ExpectRect(scaled, 4, 3, 0, 1);   // mirrored in x, no longer normalised
}

/*
 * Checks conversions between world coordinates in doubles and device coordinates in integers, and
 * the narrowing of a double to a float. A value that does not fit is clamped and reported through
 * the return value or a flag, so the cases look at both. The mapping test changes one mapping as
 * it goes, so its later numbers depend on the origin set part way through.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "foundation/civ.h"

TEST(CIV, RoundsHalfAwayFromZeroAndClamps)
{
    struct Case { double v; int out; BOOL ok; };
    const Case cases[] = {
        {2.5, 3, TRUE}, {-2.5, -3, TRUE}, {2.4999, 2, TRUE}, {-0.4, 0, TRUE}, {0.0, 0, TRUE},
        {1e12, 32767, FALSE}, {-1e12, -32767, FALSE},
        {std::numeric_limits<double>::infinity(), 32767, FALSE},
        {std::numeric_limits<double>::quiet_NaN(), -32767, FALSE},
    };
    for (const Case& c : cases) {
        // No case expects 12345, so a call that left the output unwritten would fail.
        int out = 12345;
        EXPECT_EQ(CIV::RoundClamp(c.v, out, -32767, 32767), c.ok) << c.v;
        EXPECT_EQ(out, c.out) << c.v;
    }
}

TEST(CIV, WorldToDeviceAndBack)
{
    CDeviceMapping m;
    m.worldToDeviceX = 2;
    m.worldToDeviceY = -2;
    m.deviceToWorldX = 0.5;
    m.deviceToWorldY = -0.5;
    const CDPoint world[] = {{1.25, 1.25}, {1e12, 0}};
    POINT device[2];
    EXPECT_TRUE(CIV::WorldToDevicePoints(world, device, 1, m));
    // 1.25 scaled by 2 and -2 gives 2.5 and -2.5, which round away from zero.
    EXPECT_EQ(device[0], (POINT{3, -3}));
    EXPECT_FALSE(CIV::WorldToDevicePoints(world, device, 2, m));
    EXPECT_EQ(device[1].x, 32767);

    POINT untouched[1] = {{7, 7}};
    EXPECT_FALSE(CIV::WorldToDevicePoints(world, untouched, 0, m));
    EXPECT_EQ(untouched[0], (POINT{7, 7}));

    // World (10, 20) now maps to device (0, 0), so y 25 becomes (25 - 20) * -2 = -10.
    m.worldOriginX = 10;
    m.worldOriginY = 20;
    RECT r;
    EXPECT_TRUE(CIV::WorldToDeviceRect(CDRect(10, 25, 15, 20), r, m));
    EXPECT_EQ(r, (RECT{0, -10, 10, 0}));
    CDRect back;
    CIV::DeviceToWorldRect(r, back, m);
    EXPECT_TRUE(back.Equals(CDRect(10, 25, 15, 20)));
    CDPoint p;
    const POINT d{3, -3};
    CIV::DeviceToWorldPoints(&d, &p, 1, m);
    EXPECT_EQ(p.x, 11.5);
    EXPECT_EQ(p.y, 21.5);

    SIZE s;
    const CDSize size(1.25, 1.25);
    EXPECT_TRUE(CIV::WorldToDeviceSizes(&size, &s, 1, m));
    // Sizes ignore the origin and the sign of the scale: both are 3.
    EXPECT_EQ(s, (SIZE{3, 3}));

    // Edges pushed to the device limits move inwards by the margin.
    EXPECT_FALSE(CIV::WorldToDeviceRectInset(CDRect(-1e9, 1e9, 1e9, -1e9), r, m, 5));
    EXPECT_EQ(r, (RECT{-32762, -32762, 32762, 32762}));
}

TEST(CIV, ClampToFloat)
{
    BOOL ok = TRUE;
    EXPECT_EQ(ClampToFloat(1e300, &ok), FLT_MAX);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ClampToFloat(-1e-50, &ok), static_cast<float>(-1e-50));
    EXPECT_TRUE(ok);
    EXPECT_EQ(ClampToFloat(std::nan(""), &ok), 0.0f);
    EXPECT_FALSE(ok);
}

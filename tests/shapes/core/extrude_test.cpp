/*
 * Checks where ExtrudePoint places a point of the front or back face under each kind of
 * projection, and when it refuses. Each case fills a CExtrudeParams, and the result is compared
 * with coordinates worked out by hand. Resetting the parameters with empty braces between kinds
 * keeps depths and direction from leaking into the next case.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "shapes/core/pointmappers.h"

namespace {
// The point comes by reference, so it is read after ExtrudePoint has filled it, whatever the order
// in which the arguments are evaluated.
void ExpectPoint(BOOL ok, const CDPoint& got, double x, double y)
{
    ASSERT_TRUE(ok);
    EXPECT_NEAR(got.x, x, 1e-6);
    EXPECT_NEAR(got.y, y, 1e-6);
}
}  // namespace

TEST(ExtrudePoint, EachProjectionPlacesTheBackFace)
{
    CExtrudeParams params;
    CDPoint out;

    params.projection = kExtrudeOblique;
    params.backDepth = 4.0;
    // The depth of 4 is taken off x before the scaling by the cosine of 30 degrees, 10 - 4 = 6;
    // with the direction set it is added, giving 14.
    ExpectPoint(ExtrudePoint(CDPoint(10, 0), params, TRUE, &out), out, 6.0 * std::cos(3.1415926535 / 6), 7.0);
    params.direction = TRUE;
    ExpectPoint(ExtrudePoint(CDPoint(10, 0), params, TRUE, &out), out, 14.0 * std::cos(3.1415926535 / 6), -3.0);

    params = {};
    params.projection = kExtrudeCabinet;
    params.frontDepth = 1.0;
    params.backDepth = 2.0;
    // A depth of 2 along a 45 degree diagonal moves each coordinate by 2 / sqrt(2) = sqrt(2), here
    // to the upper left.
    ExpectPoint(ExtrudePoint(CDPoint(1, 1), params, TRUE, &out), out, 1 - std::sqrt(2.0), 1 + std::sqrt(2.0));
    params.direction = TRUE;
    ExpectPoint(ExtrudePoint(CDPoint(1, 1), params, FALSE, &out), out, 1 + std::sqrt(0.5), 1 + std::sqrt(0.5));

    params = {};
    params.projection = kExtrudeOneVanishing;
    params.vanishing = CDPoint(100, 0);
    params.backDepth = 100.0;
    // A depth of 100 brings the point half way to the vanishing point at (100, 0).
    ExpectPoint(ExtrudePoint(CDPoint(0, 10), params, TRUE, &out), out, 50.0, 5.0);
    // A depth that cancels the distance to the vanishing point has no place.
    params.backDepth = -100.0;
    EXPECT_FALSE(ExtrudePoint(CDPoint(0, 10), params, TRUE, &out));

    params = {};
    params.projection = kExtrudeOffset;
    params.centre = CDPoint(1, 0);
    params.vanishing = CDPoint(5, 5);
    // The back face moves by vanishing minus centre, (4, 5), so (1, 1) goes to (5, 6); the front
    // face stays.
    ExpectPoint(ExtrudePoint(CDPoint(1, 1), params, TRUE, &out), out, 5.0, 6.0);
    ExpectPoint(ExtrudePoint(CDPoint(1, 1), params, FALSE, &out), out, 1.0, 1.0);
}

TEST(ExtrudePoint, TwoVanishingPointsRecedeTowardsTheChosenSide)
{
    CExtrudeParams params;
    params.projection = kExtrudeTwoVanishing;
    params.vanishing = CDPoint(-100, 100);
    params.vanishing2 = CDPoint(100, 100);
    // This is the distance from the origin to either vanishing point, which puts the result half
    // way.
    params.backDepth = 100.0 * std::sqrt(2.0);
    CDPoint out;
    // The centre's back corner lies half way to the first vanishing point ...
    ExpectPoint(ExtrudePoint(CDPoint(0, 0), params, TRUE, &out), out, -50.0, 50.0);
    // ... or, the other way round, to the second.
    params.direction = TRUE;
    ExpectPoint(ExtrudePoint(CDPoint(0, 0), params, TRUE, &out), out, 50.0, 50.0);
    // Without a horizon there is no projection.
    params.vanishing2 = params.vanishing;
    EXPECT_FALSE(ExtrudePoint(CDPoint(0, 0), params, TRUE, &out));
}

// The circle's record, rebuild and derived data.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "../../support/mutation.h"
#include "foundation/geomconst.h"
#include "platform/base/exceptions.h"
#include "shapes/arcs/circle.h"
#include "tests/support/archiveio.h"

namespace {

using archiveio::Bytes;
using archiveio::Hex;
using archiveio::Load;
using archiveio::Store;

// The common part of a plain red pen 0.5 wide on layer 7, without the brush.
const std::string kShapePart = "0100"               // common part schema 1
                               "0700"               // layer 7
                               "0300 0100"          // pen schema 3, style 1 (plain)
                               "000000000000E03F"   // width 0.5
                               "FF000000";          // colour red
const std::string kBrushOld = "0300 0000", kBrushNew = "0500 0000";

}  // namespace

// ---- record ----------------------------------------------------------------------------------

TEST(CircleRecord, RoundTripsAtEverySaveLevelAgainstHandMadeBytes)
{
    CShapePen pen(kPenStylePlain, 0.5, 10.0, RGB(255, 0, 0), 0);
    CCircle circle(CDPoint(1, 2), CDPoint(1, -4), kCircleClockwise, &pen, nullptr, 7);
    const std::string circlePart = "0100"               // circle schema 1
                                   "000000000000F03F"   // centre.x 1.0
                                   "0000000000000040"   // centre.y 2.0
                                   "000000000000F03F"   // radius point.x 1.0
                                   "00000000000010C0"   // radius point.y -4.0
                                   "01";                // clockwise
    for (WORD level : {0, 1, 2, 3}) {
        const Bytes bytes = Store(circle, level);
        EXPECT_EQ(bytes, Hex(kShapePart + (level <= 1 ? kBrushOld : kBrushNew) + circlePart)) << level;
        CCircle back;
        Load(back, bytes);
        EXPECT_EQ(back.Centre().x, 1.0);
        EXPECT_EQ(back.Centre().y, 2.0);
        EXPECT_EQ(back.RadiusPoint().y, -4.0);
        EXPECT_EQ(back.Direction(), kCircleClockwise);
        EXPECT_EQ(back.Radius(), 6.0);
        EXPECT_EQ(back.StartAngle(), circle.StartAngle());
        EXPECT_EQ(back.GetLayer(), 7);
        EXPECT_FALSE(back.GetPen().Differs(pen));
        EXPECT_TRUE(back.StoredExtent().Equals(CDRect(-5, 8, 7, -4)));
        EXPECT_FALSE(back.IsDegenerate());
        EXPECT_EQ(Store(back, level), bytes);
    }
}

TEST(CircleRecord, ARadiusPointOnTheCentreLoadsAsAPoint)
{
    const Bytes bytes = Hex(kShapePart + kBrushNew + "0100"
                            "000000000000F03F 0000000000000040"       // centre (1, 2)
                            "9BF2D71A0000F03F 0000000000000040 00");  // radius point 1e-7 along x
    CCircle circle;
    Load(circle, bytes);
    EXPECT_TRUE(circle.IsDegenerate());
    EXPECT_EQ(circle.Centre().x, circle.RadiusPoint().x);
    EXPECT_EQ(circle.Centre().y, circle.RadiusPoint().y);
    EXPECT_EQ(circle.StoredExtent().Width(), 0.0);
    EXPECT_EQ(circle.StoredExtent().Height(), 0.0);
}

TEST(CircleRecord, RefusesOtherSchemasBadDirectionsNonFiniteCoordinatesAndDamagedBytes)
{
    const std::string head = kShapePart + kBrushNew;
    const std::string points = "0000000000000000 0000000000000000 000000000000F03F 0000000000000000";
    for (const char* schema : {"0000", "0200", "FFFF"}) {
        CCircle circle;
        EXPECT_THROW(Load(circle, Hex(head + schema + points + "00")), CException) << schema;
    }
    for (const char* direction : {"02", "FF"}) {
        CCircle circle;
        EXPECT_THROW(Load(circle, Hex(head + "0100" + points + direction)), CArchiveException) << direction;
    }
    for (const char* bad : {"000000000000F07F", "000000000000F8FF", "000000000000F0FF"}) {
        CCircle circle;
        const std::string record = head + "0100 0000000000000000 0000000000000000" + bad + "0000000000000000 00";
        EXPECT_THROW(Load(circle, Hex(record)), CArchiveException) << bad;
    }
    CCircle good(CDPoint(1, 2), CDPoint(3, 4), kCircleAnticlockwise, nullptr, nullptr, 1);
    testsupport::ForEachMutation(Store(good, 2), 400, [](const Bytes& b) {
        CCircle circle;
        try {
            Load(circle, b);
            EXPECT_TRUE(std::isfinite(circle.Radius()));
            EXPECT_TRUE(circle.Direction() == 0 || circle.Direction() == 1);
        } catch (const CException&) {
            // refused with the program's own exception
        }
    });
}

// ---- constructors and derived data -------------------------------------------------------------

TEST(CircleData, ConstructorsKeepOrReplaceTheDefaultLayerByTheirOwnRule)
{
    CCircle points(CDPoint(0, 0), CDPoint(3, 0), 0, nullptr, nullptr, 0);
    EXPECT_EQ(points.GetLayer(), 1);
    CCircle angle(CDPoint(0, 0), 10.0, 90.0, 0, nullptr, nullptr, -1);
    EXPECT_EQ(angle.GetLayer(), 1);
    // The truncated pi leaves the cosine of a quarter turn a little off zero.
    EXPECT_NEAR(angle.RadiusPoint().x, 10.0 * std::cos(1.57079632675), 1e-15);
    EXPECT_GT(std::fabs(angle.RadiusPoint().x), 1e-10);
    EXPECT_NEAR(angle.RadiusPoint().y, 10.0, 1e-12);
    CCircle other(CDPoint(0, 0), 2.0, 0.0, 1, nullptr, nullptr, 5);
    EXPECT_EQ(other.GetLayer(), 5);
    EXPECT_TRUE(other.GetFillGeometryFlag());
}

TEST(CircleData, CopiesAndAttributeCopiesCarryWhatTheyShould)
{
    CShapeBrush solid;
    solid.SetSolidColour(RGB(1, 2, 3));
    CShapePen pen(kPenStylePlain, 0.25, 10.0, 0, 0);
    CCircle circle(CDPoint(1, 1), CDPoint(4, 5), kCircleClockwise, &pen, &solid, 3);
    std::unique_ptr<CShape> copy(circle.CreateCopy(TRUE));
    auto* c = dynamic_cast<CCircle*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->GetBrush().IsEmpty());
    EXPECT_EQ(c->RadiusPoint().y, 5.0);
    EXPECT_EQ(c->Direction(), kCircleClockwise);
    std::unique_ptr<CCircle> attributes(circle.CreateAttributeCopy(FALSE));
    EXPECT_TRUE(attributes->GetBrush().IsSolid());
    EXPECT_EQ(attributes->RadiusPoint().x, 0.0);
    std::unique_ptr<CCircle> whole(CCircle::CopyOf(circle));
    EXPECT_EQ(whole->Radius(), 5.0);
    EXPECT_EQ(Store(*whole), Store(circle));
}

TEST(CircleData, TangentDirectionsFollowTheDirection)
{
    CCircle anti(CDPoint(0, 0), CDPoint(3, 0), kCircleAnticlockwise, nullptr, nullptr, 1);
    EXPECT_NEAR(anti.GetEndAngle(), kHalfPi, 1e-12);
    EXPECT_NEAR(anti.GetEndAngleBack(), kThreeHalfPi, 1e-9);
    CCircle clock(CDPoint(0, 0), CDPoint(3, 0), kCircleClockwise, nullptr, nullptr, 1);
    EXPECT_NEAR(clock.GetStartAngle(), kThreeHalfPi, 1e-9);
    double sweep = 0;
    clock.GetSignedSweep(&sweep);
    EXPECT_EQ(sweep, -kTwoPi);
    EXPECT_DOUBLE_EQ(anti.GetLength(), 2 * 3.1415926535 * 3);
    CDPoint mid;
    anti.GetMidPoint(&mid);
    EXPECT_NEAR(mid.x, -3.0, 1e-9);
    CCircle point(CDPoint(0, 0), CDPoint(0, 0), 0, nullptr, nullptr, 1);
    EXPECT_EQ(point.GetEndAngle(), -1.0);
    EXPECT_EQ(point.GetLength(), 0.0);
}

TEST(CircleData, DirectionThroughThreePointsAndTheCircleThroughThem)
{
    CCircle c(CDPoint(0, 0), CDPoint(1, 0), kCircleClockwise, nullptr, nullptr, 1);
    c.SetDirectionThrough(CDPoint(1, 0), CDPoint(0, 1), CDPoint(-1, 0));
    EXPECT_EQ(c.Direction(), kCircleAnticlockwise);
    c.SetDirectionThrough(CDPoint(1, 0), CDPoint(0, -1), CDPoint(-1, 0));
    EXPECT_EQ(c.Direction(), kCircleClockwise);

    CCircle fit(CDPoint(7, 7), CDPoint(8, 7), kCircleClockwise, nullptr, nullptr, 1);
    EXPECT_FALSE(fit.FitThreePoints(CDPoint(0, 0), CDPoint(1, 1), CDPoint(2, 2)));
    EXPECT_FALSE(fit.FitThreePoints(CDPoint(0, 0), CDPoint(0, 0), CDPoint(2, 2)));
    EXPECT_EQ(fit.Centre().x, 7.0);
    ASSERT_TRUE(fit.FitThreePoints(CDPoint(1, 0), CDPoint(0, 1), CDPoint(-1, 0)));
    EXPECT_NEAR(fit.Centre().x, 0.0, 1e-12);
    EXPECT_NEAR(fit.Centre().y, 0.0, 1e-12);
    EXPECT_EQ(fit.RadiusPoint().x, 1.0);
    EXPECT_EQ(fit.Direction(), kCircleAnticlockwise);
    EXPECT_TRUE(CCircle::CanFitThreePoints(CDPoint(1, 0), CDPoint(0, 1), CDPoint(-1, 0)));
}

TEST(CircleData, RadiusAndQuadrantsFromTheSetters)
{
    CCircle c;
    c.SetCentreAndRadius(CDPoint(2, 3), 4.0);
    EXPECT_EQ(c.StartAngle(), 0.0);
    EXPECT_EQ(c.RadiusPoint().x, 6.0);
    c.SetRadius(2.0);
    EXPECT_EQ(c.RadiusPoint().x, 4.0);
    CDRect q[4];
    ASSERT_TRUE(c.GetQuadrantRects(q));
    EXPECT_TRUE(q[0].Equals(CDRect(2, 5, 4, 3)));
    EXPECT_TRUE(q[2].Equals(CDRect(0, 3, 2, 1)));
    c.MoveTo(CDPoint(0, 0));
    EXPECT_EQ(c.RadiusPoint().x, 2.0);
    EXPECT_EQ(c.RadiusPoint().y, 0.0);
}

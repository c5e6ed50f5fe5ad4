// The circle's record, rebuild and derived data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>
#include <memory>
#include <string>

#include "../../support/mutation.h"
#include "foundation/dpointtypelist.h"
#include "foundation/geomconst.h"
#include "foundation/intersect.h"
#include "foundation/intersectparams.h"
#include "platform/base/exceptions.h"
#include "platform/base/inputqueue.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/explodesettings.h"
#include "shapes/drawing/linetype.h"
#include "foundation/appsettings.h"
#include "platform/base/cfile.h"
#include "foundation/dpointlist.h"
#include "shapes/core/controlsparams.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/freeline.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/singlepoint.h"
#include "shapes/core/transformparams.h"
#include "shapes/lines/line.h"
#include "tests/support/archiveio.h"
#include "tests/support/recordfixture.h"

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
// Save levels 0 and 1 write the first form and levels 2 and 3 the second, so the brush is kept
// apart from kShapePart and joined on where a record is built. Numbers stand low byte first, so
// 0300 is the word 3 and 0500 the word 5.
const std::string kBrushOld = "0300 0000", kBrushNew = "0500 0000";

}  // namespace

// ---- record ----------------------------------------------------------------------------------

TEST(CircleRecord, RoundTripsAtEverySaveLevelAgainstHandMadeBytes)
{
    // The radius point lies straight below the centre, 6 away, so the radius comes out as exactly
    // 6 and can be compared without a tolerance.
    CShapePen pen(kPenStylePlain, 0.5, 10.0, RGB(255, 0, 0), 0);
    CCircle circle(CDPoint(1, 2), CDPoint(1, -4), kCircleClockwise, &pen, nullptr, 7);
    // The circle's own part is laid out by hand as schema word, four doubles and one direction
    // byte, doubles low byte first: 1.0 is 3FF0000000000000 and so reads 000000000000F03F here. A
    // change in field order or width shows up as a byte mismatch, even if Store and Load still
    // agree with each other.
    const std::string circlePart = "0100"               // circle schema 1
                                   "000000000000F03F"   // centre.x 1.0
                                   "0000000000000040"   // centre.y 2.0
                                   "000000000000F03F"   // radius point.x 1.0
                                   "00000000000010C0"   // radius point.y -4.0
                                   "01";                // clockwise
    for (WORD level : {0, 1, 2, 3}) {
        const Bytes bytes = Store(circle, level);
        // Between the levels only the brush words differ; the circle's part is the same in all
        // four records.
        EXPECT_EQ(bytes, Hex(kShapePart + (level <= 1 ? kBrushOld : kBrushNew) + circlePart)) << level;
        CCircle back;
        Load(back, bytes);
        EXPECT_EQ(back.Centre().x, 1.0);
        EXPECT_EQ(back.Centre().y, 2.0);
        EXPECT_EQ(back.RadiusPoint().y, -4.0);
        EXPECT_EQ(back.Direction(), kCircleClockwise);
        // The radius, the start angle and the extent are not in the bytes above, so Load has to
        // derive them again from the two stored points.
        EXPECT_EQ(back.Radius(), 6.0);
        EXPECT_EQ(back.StartAngle(), circle.StartAngle());
        EXPECT_EQ(back.GetLayer(), 7);
        EXPECT_FALSE(back.GetPen().Differs(pen));
        // The corners are left, top, right, bottom with y growing upwards: centre (1, 2) and
        // radius 6 give 1-6, 2+6, 1+6 and 2-6. The pen's width of 0.5 is not added to the stored
        // extent.
        EXPECT_TRUE(back.StoredExtent().Equals(CDRect(-5, 8, 7, -4)));
        EXPECT_FALSE(back.IsDegenerate());
        // Storing the loaded circle at the same level must give the same bytes, which also covers
        // fields that have no check of their own above.
        EXPECT_EQ(Store(back, level), bytes);
    }
}

TEST(CircleRecord, ARadiusPointOnTheCentreLoadsAsAPoint)
{
    // The radius point's x is 1 + 1e-7, close enough to the centre for the loader to treat the two
    // as one point. They are then made exactly equal, so the checks below use EXPECT_EQ and the
    // extent has exactly no width and no height.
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
    // Head and points are valid, with centre (0, 0) and radius point (1, 0), so each record below
    // is wrong in just the one field it sets and a refusal can only come from that field.
    const std::string head = kShapePart + kBrushNew;
    const std::string points = "0000000000000000 0000000000000000 000000000000F03F 0000000000000000";
    // The schema words are 0, 2 and 65535, on both sides of the accepted 1. Only the base class
    // CException is asked for here, while a bad direction or coordinate must raise
    // CArchiveException.
    for (const char* schema : {"0000", "0200", "FFFF"}) {
        CCircle circle;
        EXPECT_THROW(Load(circle, Hex(head + schema + points + "00")), CException) << schema;
    }
    for (const char* direction : {"02", "FF"}) {
        CCircle circle;
        EXPECT_THROW(Load(circle, Hex(head + "0100" + points + direction)), CArchiveException) << direction;
    }
    // The three patterns are plus infinity, a NaN and minus infinity, put in the radius point's x.
    // Let through, they would spoil the radius and all that is worked out from it.
    for (const char* bad : {"000000000000F07F", "000000000000F8FF", "000000000000F0FF"}) {
        CCircle circle;
        const std::string record = head + "0100 0000000000000000 0000000000000000" + bad + "0000000000000000 00";
        EXPECT_THROW(Load(circle, Hex(record)), CArchiveException) << bad;
    }
    CCircle good(CDPoint(1, 2), CDPoint(3, 4), kCircleAnticlockwise, nullptr, nullptr, 1);
    // A damaged record may still be a valid one, so both outcomes are allowed: either the load
    // succeeds and leaves a finite radius and a direction of 0 or 1, or it throws a CException. An
    // exception of another type is not caught here and fails the test. Each mutation gets a fresh
    // circle, so nothing carries over from the one before.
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
    // Layer 0 given to the two-point constructor and layer -1 given to the radius and angle
    // constructor both end up as layer 1, while 5 is kept.
    CCircle points(CDPoint(0, 0), CDPoint(3, 0), 0, nullptr, nullptr, 0);
    EXPECT_EQ(points.GetLayer(), 1);
    // The angle is in degrees and the radius comes before it: radius 10 at 90 degrees puts the
    // radius point at about (0, 10).
    CCircle angle(CDPoint(0, 0), 10.0, 90.0, 0, nullptr, nullptr, -1);
    EXPECT_EQ(angle.GetLayer(), 1);
    // The truncated pi leaves the cosine of a quarter turn a little off zero.
    EXPECT_NEAR(angle.RadiusPoint().x, 10.0 * std::cos(1.57079632675), 1e-15);
    // A quarter turn with the program's pi falls about 4.5e-11 short, and 10 times that is
    // 4.5e-10, above this bound. A pi of full double precision would leave about 6e-16 and fail
    // here, so the check pins the value of the constant.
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
    // The three ways of copying differ in what they carry. CreateCopy(TRUE) takes the geometry and
    // leaves the brush empty, CreateAttributeCopy(FALSE) keeps the brush but not the points, and
    // CopyOf takes it all, down to the stored bytes. The caller owns each result.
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
    // From (1, 1) to (4, 5) is 3 across and 4 up, so the radius is exactly 5.
    EXPECT_EQ(whole->Radius(), 5.0);
    EXPECT_EQ(Store(*whole), Store(circle));
}

TEST(CircleData, TangentDirectionsFollowTheDirection)
{
    CCircle anti(CDPoint(0, 0), CDPoint(3, 0), kCircleAnticlockwise, nullptr, nullptr, 1);
    // At (3, 0) an anticlockwise circle heads straight up, a quarter turn from the x axis; looking
    // back along it gives the opposite heading, three quarters. A clockwise circle starts out in
    // that downward heading.
    EXPECT_NEAR(anti.GetEndAngle(), kHalfPi, 1e-12);
    EXPECT_NEAR(anti.GetEndAngleBack(), kThreeHalfPi, 1e-9);
    CCircle clock(CDPoint(0, 0), CDPoint(3, 0), kCircleClockwise, nullptr, nullptr, 1);
    EXPECT_NEAR(clock.GetStartAngle(), kThreeHalfPi, 1e-9);
    double sweep = 0;
    clock.GetSignedSweep(&sweep);
    EXPECT_EQ(sweep, -kTwoPi);
    // The expected length uses the same shortened pi as the program. With the full pi it would
    // differ by about 5.4e-10, far more than the few last-place units EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(anti.GetLength(), 2 * 3.1415926535 * 3);
    CDPoint mid;
    // The middle of the outline is half a turn from the radius point, so (3, 0) leads to (-3, 0).
    anti.GetMidPoint(&mid);
    EXPECT_NEAR(mid.x, -3.0, 1e-9);
    // A circle shrunk to a point has no tangent. It reports -1 in place of an angle, a value
    // callers have to test for before they use it, and its length is 0.
    CCircle point(CDPoint(0, 0), CDPoint(0, 0), 0, nullptr, nullptr, 1);
    EXPECT_EQ(point.GetEndAngle(), -1.0);
    EXPECT_EQ(point.GetLength(), 0.0);
}

TEST(CircleData, DirectionThroughThreePointsAndTheCircleThroughThem)
{
    CCircle c(CDPoint(0, 0), CDPoint(1, 0), kCircleClockwise, nullptr, nullptr, 1);
    // The middle point decides: going from (1, 0) to (-1, 0) by way of (0, 1) runs anticlockwise,
    // and by way of (0, -1) clockwise.
    c.SetDirectionThrough(CDPoint(1, 0), CDPoint(0, 1), CDPoint(-1, 0));
    EXPECT_EQ(c.Direction(), kCircleAnticlockwise);
    c.SetDirectionThrough(CDPoint(1, 0), CDPoint(0, -1), CDPoint(-1, 0));
    EXPECT_EQ(c.Direction(), kCircleClockwise);

    // The circle starts well away from the points to be fitted, so the check on centre x 7 shows
    // that the two refused fits left it alone. It also starts clockwise, so the successful fit
    // must be seen to change the direction.
    CCircle fit(CDPoint(7, 7), CDPoint(8, 7), kCircleClockwise, nullptr, nullptr, 1);
    // Three points are needed: points in one line have no circle through them, and two equal
    // points do not settle one. Both return FALSE.
    EXPECT_FALSE(fit.FromTwoPoints(CDPoint(0, 0), CDPoint(1, 1), CDPoint(2, 2)));
    EXPECT_FALSE(fit.FromTwoPoints(CDPoint(0, 0), CDPoint(0, 0), CDPoint(2, 2)));
    EXPECT_EQ(fit.Centre().x, 7.0);
    ASSERT_TRUE(fit.FromTwoPoints(CDPoint(1, 0), CDPoint(0, 1), CDPoint(-1, 0)));
    EXPECT_NEAR(fit.Centre().x, 0.0, 1e-12);
    EXPECT_NEAR(fit.Centre().y, 0.0, 1e-12);
    // After a fit the first of the three points is the radius point, and the direction follows the
    // order in which the points were given.
    EXPECT_EQ(fit.RadiusPoint().x, 1.0);
    EXPECT_EQ(fit.Direction(), kCircleAnticlockwise);
    EXPECT_TRUE(CCircle::CanFitThreePoints(CDPoint(1, 0), CDPoint(0, 1), CDPoint(-1, 0)));
}

TEST(CircleData, RadiusAndQuadrantsFromTheSetters)
{
    CCircle c;
    // The radius point is put at angle 0, so centre (2, 3) and radius 4 give (6, 3). SetRadius(2)
    // then keeps centre and angle and pulls it in to (4, 3).
    c.SetCentreAndRadius(CDPoint(2, 3), 4.0);
    EXPECT_EQ(c.StartAngle(), 0.0);
    EXPECT_EQ(c.RadiusPoint().x, 6.0);
    c.SetRadius(2.0);
    EXPECT_EQ(c.RadiusPoint().x, 4.0);
    CDRect q[4];
    ASSERT_TRUE(c.GetQuadrantRects(q));
    // With centre (2, 3) and radius 2 the first rectangle is the upper right quarter and the third
    // the lower left one; rectangles are given as left, top, right, bottom.
    EXPECT_TRUE(q[0].Equals(CDRect(2, 5, 4, 3)));
    EXPECT_TRUE(q[2].Equals(CDRect(0, 3, 2, 1)));
    // Moving the centre takes the radius point along by the same step, from (4, 3) to (2, 0), so
    // radius and start angle are kept.
    c.MoveTo(CDPoint(0, 0));
    EXPECT_EQ(c.RadiusPoint().x, 2.0);
    EXPECT_EQ(c.RadiusPoint().y, 0.0);
}

// ---- queries and setters -----------------------------------------------------------------------

namespace {

// The radius point is placed at angle 0, to the right of the centre, so parameters and distances
// along the circle start at (cx + r, cy). A radius of 0 makes both points equal and gives the
// collapsed circle some tests need.
CCircle C(double cx, double cy, double r, int direction = kCircleAnticlockwise, const CShapePen* pen = nullptr)
{
    return CCircle(CDPoint(cx, cy), CDPoint(cx + r, cy), direction, pen, nullptr, 1);
}

}  // namespace

TEST(CircleQueries, ProjectionsDistancesAndCurvatureFollowTheDirection)
{
    CCircle c = C(0, 0, 3);
    // The result is the fraction of a turn from the radius point, counted along the circle's
    // direction: (0, 3) is at 0.25 anticlockwise and at 0.75 clockwise. A collapsed circle has no
    // such place and gives -1.
    EXPECT_EQ(c.ProjectPoint(CDPoint(3, 0)), 0.0);
    EXPECT_NEAR(c.ProjectPoint(CDPoint(-3, 0)), 0.5, 1e-9);
    EXPECT_NEAR(c.ProjectPoint(CDPoint(0, 3)), 0.25, 1e-9);
    CCircle cw = C(0, 0, 3, kCircleClockwise);
    EXPECT_NEAR(cw.ProjectPoint(CDPoint(0, 3)), 0.75, 1e-9);
    CCircle dot = C(1, 1, 0);
    EXPECT_EQ(dot.ProjectPoint(CDPoint(3, 0)), -1.0);

    const double turn = 2 * 3.1415926535 * 3;
    CDPoint p;
    double angle = 0;
    // Whole turns are dropped first: 2.5 turns leave half a turn, which ends at (-3, 0), and
    // exactly one turn ends back at the radius point.
    ASSERT_TRUE(c.PointAtDistance(2.5 * turn, &p, &angle, nullptr));
    EXPECT_NEAR(p.x, -3.0, 1e-9);
    ASSERT_TRUE(c.PointAtDistance(turn, &p, &angle, nullptr));
    EXPECT_NEAR(p.x, 3.0, 1e-9);
    EXPECT_NEAR(p.y, 0.0, 1e-8);
    // A huge distance takes its whole turns off at once instead of one by one.
    EXPECT_TRUE(c.PointAtDistance(1e300, &p, &angle, nullptr));
    // At 1e300 neighbouring doubles lie far more than a turn apart, so where on the circle the
    // point falls means nothing. What can be checked is that it still lies at radius 3.
    EXPECT_NEAR(p.Distance(CDPoint(0, 0)), 3.0, 1e-6);
    EXPECT_FALSE(dot.PointAtDistance(1.0, &p, &angle, nullptr));

    double t = 0, k = 0;
    // With 0 as the fourth argument the answer follows the circle: heading straight up at (3, 0)
    // and curvature 1/3, one over the radius. With 1 it is read against the direction, so the
    // heading turns by half a turn and the curvature changes sign.
    ASSERT_TRUE(c.CurvatureAt(CDPoint(3, 0), 0, 0.0, 0, &t, &k, FALSE));
    EXPECT_NEAR(t, kHalfPi, 1e-12);
    EXPECT_NEAR(k, 1.0 / 3.0, 1e-12);
    ASSERT_TRUE(c.CurvatureAt(CDPoint(3, 0), 0, 0.0, 1, &t, &k, FALSE));
    EXPECT_NEAR(t, kThreeHalfPi, 1e-9);
    EXPECT_NEAR(k, -1.0 / 3.0, 1e-12);
    // The sign tells the side: negative for a point inside the circle, positive for one outside.
    EXPECT_LT(c.SideOfCDPoint(CDPoint(1, 0), 0), 0.0);
    EXPECT_GT(c.SideOfPoint(5, 0, 0), 0.0);
}

TEST(CircleQueries, TangentPointsNeverComeFromInside)
{
    CCircle c = C(0, 0, 1);
    CDPoint pts[2];
    // The count starts at -1 so that the 0 expected for a point inside must have been written by
    // the call.
    int n = -1;
    c.GetSpecialPoints(CDPoint(0.5, 0), pts, &n);
    EXPECT_EQ(n, 0);
    // From a point on the circle both tangents touch at that point, so it is returned twice and
    // not once; callers can rely on a pair.
    c.GetSpecialPoints(CDPoint(1, 0), pts, &n);
    ASSERT_EQ(n, 2);
    EXPECT_TRUE(pts[0].Equals(CDPoint(1, 0)));
    EXPECT_TRUE(pts[1].Equals(CDPoint(1, 0)));
    c.GetSpecialPoints(CDPoint(2, 0), pts, &n);
    ASSERT_EQ(n, 2);
    for (const CDPoint& t : pts) {
        EXPECT_NEAR(t.Distance(CDPoint(0, 0)), 1.0, 1e-12);
        // Seen from distance 2 the touch points of a unit circle lie at the angle whose cosine is
        // 1/2, so x is 0.5 for both and y is about plus and minus 0.866.
        EXPECT_NEAR(t.x, 0.5, 1e-9);   // the program's pi is a little short
    }
    CDPoint chosen;
    // The second point picks between the two touch points: (0, -5) is below, so the lower one is
    // returned. From inside the circle there is nothing to choose and the call returns FALSE.
    EXPECT_TRUE(c.GetTangentPointFrom(CDPoint(2, 0), CDPoint(0, -5), &chosen, nullptr));
    EXPECT_LT(chosen.y, 0.0);
    EXPECT_FALSE(c.GetTangentPointFrom(CDPoint(0.2, 0), CDPoint(0, -5), &chosen, nullptr));
}

TEST(CircleQueries, SamenessReversalAndDashPhases)
{
    CCircle a = C(0, 0, 2), b = C(0, 0, 2), r = C(0, 0, 2, kCircleClockwise), other = C(0, 0, 2.1);
    // The answer has three values: 0 for different circles, 1 for the same circle and 2 for the
    // same outline run the other way. A caller that only tests for non-zero treats a reversed
    // circle as equal.
    EXPECT_EQ(a.IsSameAs(&a, 0), 1);
    EXPECT_EQ(a.IsSameAs(&b, 0), 1);
    EXPECT_EQ(a.IsSameAs(&r, 0), 2);
    EXPECT_EQ(a.IsSameAs(&other, 0), 0);

    // A pattern of 10 on a turn of 4 pi: the turn ends 2.566... periods on.
    CShapePen dashed(5, 0.0, 10.0, 0, 20);
    CCircle d = C(0, 0, 2, kCircleAnticlockwise, &dashed);
    const double turn = 2 * 3.1415926535 * 2;
    // Phases count in 128ths of a pattern period. The turn is about 12.566 long, so 0.2566 of a
    // period is left over, which is 32 steps after rounding down; with the starting phase of 20
    // the turn ends at phase 52.
    const int end = (20 + int(std::floor(std::fmod(turn / 10.0, 1.0) * 128))) % 128;
    EXPECT_EQ(d.TestEndPoint(0), end);
    d.ReverseDirection(0);
    EXPECT_EQ(d.Direction(), kCircleClockwise);
    // Run backwards, the pattern must start where it used to end, so the new phase is 128 - 52 =
    // 76 and m_reversed is set. The last remainder turns 128 into 0 when the end phase is 0.
    EXPECT_EQ(d.GetPen().m_phase, (128 - end) % 128);
    EXPECT_EQ(d.GetPen().m_reversed, 1);
    double sweep = 0;
    d.GetSignedSweep(&sweep);
    EXPECT_EQ(sweep, -kTwoPi);
    d.ReverseDirection(0);
    EXPECT_EQ(d.GetPen().m_reversed, 0);
    // The phase at a point a quarter turn on.
    EXPECT_EQ(d.TestPointOnOutline(CDPoint(0, 2), 0),
              (d.GetPen().m_phase + int(std::floor(std::fmod(turn / 4 / 10.0, 1.0) * 128))) % 128);
}

TEST(CircleQueries, FittedCirclesTouchTheirShapes)
{
    CLine floor(CDPoint(-10, 0), CDPoint(10, 0), nullptr, nullptr, 1);
    CCircle c;
    // The circle of radius 2 touches the line at the foot of the perpendicular from (1, 3) and
    // lies on that point's side: the foot is (1, 0), so the centre is (1, 2).
    ASSERT_TRUE(c.FitThroughPoints(CDPoint(1, 3), &floor, 2.0, 0.0));
    EXPECT_NEAR(c.Centre().x, 1.0, 1e-12);
    EXPECT_NEAR(c.Centre().y, 2.0, 1e-12);
    EXPECT_NEAR(c.Radius(), 2.0, 1e-12);
    CCircle about;
    // Here the given point is the centre and the line settles the radius: (2, 5) is 5 above the
    // line, and the touch point below it becomes the radius point.
    ASSERT_TRUE(about.ConstructFromPoints(CDPoint(2, 5), &floor, 0.0));
    EXPECT_NEAR(about.Radius(), 5.0, 1e-12);
    EXPECT_NEAR(about.RadiusPoint().x, 2.0, 1e-12);

    CCircle setters = C(0, 0, 1);
    // This call also sets the circle. A point equal to the radius point is refused; for (-3, 0)
    // the radius becomes 2, half the distance of 4 from the radius point (1, 0).
    EXPECT_FALSE(setters.IsNotAtStart(CDPoint(1, 0)));
    EXPECT_TRUE(setters.IsNotAtStart(CDPoint(-3, 0)));
    EXPECT_NEAR(setters.Radius(), 2.0, 1e-12);
    // The 4.0 ends up as the radius. The point only gives the direction from the centre, so its
    // own distance of 9 does not matter, and the centre itself is refused because it gives no
    // direction.
    EXPECT_TRUE(setters.SetStartPointAndSweep(CDPoint(0, 9), 4.0, 0));
    EXPECT_NEAR(setters.Radius(), 4.0, 1e-12);
    EXPECT_FALSE(setters.SetStartPointAndSweep(setters.Centre(), 4.0, 0));
}

// ---- hit tests -----------------------------------------------------------------------------------

TEST(CircleHits, DistancesNearestPointsAndBoxes)
{
    CShapePen wide(kPenStylePlain, 2.0, 10.0, 0, 0);
    CCircle c = C(0, 0, 5, kCircleAnticlockwise, &wide);
    // With 0 as the last argument the distance is measured to the bare curve, 0.5. With 1 the pen
    // counts: half its width of 2 reaches 1 beyond the curve, so the point is on the drawn line
    // and the distance is 0.
    EXPECT_NEAR(c.DistanceTo(CDPoint(5.5, 0), nullptr, 0), 0.5, 1e-12);
    EXPECT_EQ(c.DistanceTo(CDPoint(5.5, 0), nullptr, 1), 0.0);

    CDPoint n;
    double best = 1e300;
    CIntersectParams params;
    // From the centre all points of the circle are equally near, so NearestPoint gives no answer.
    // NearestPointForLocate settles on the radius point instead and marks this with result 8,
    // where an ordinary nearest point gives 7.
    EXPECT_FALSE(c.NearestPoint(CDPoint(0, 0), &n, &best, &params));
    EXPECT_TRUE(c.NearestPointForLocate(CDPoint(0, 0), &n, &best, &params));
    EXPECT_TRUE(n.Equals(CDPoint(5, 0)));
    EXPECT_EQ(params.m_result, 8);
    // The best distance is put back to a huge value so that the query before cannot limit this
    // one.
    best = 1e300;
    EXPECT_TRUE(c.NearestPoint(CDPoint(0, 7), &n, &best, &params));
    EXPECT_TRUE(n.Equals(CDPoint(0, 5)));
    EXPECT_EQ(params.m_result, 7);

    CCircle thin = C(0, 0, 5);
    EXPECT_EQ(thin.TouchesBox(CDRect(-1, 1, 1, -1), nullptr), 0);      // inside, short of the outline
    EXPECT_EQ(thin.TouchesBox(CDRect(-9, 9, 9, -9), nullptr), 1);      // holds the whole circle
    EXPECT_EQ(thin.TouchesBox(CDRect(4, 1, 6, -1), nullptr), 1);       // the outline passes through
    // The box lies within the square around the circle, but its nearest corner (4.5, 3.8) is about
    // 5.89 from the centre, beyond the radius of 5. A test on the extent alone would report a hit.
    EXPECT_EQ(thin.TouchesBox(CDRect(4.5, 4.5, 6, 3.8), nullptr), 0);  // in the corner of the extent
    // A wide pen reaches a box just inside the outline.
    EXPECT_EQ(thin.TouchesBox(CDRect(-0.5, 4.5, 0.5, 3.5), nullptr), 0);
    // The box reaches out to about 4.53 from the centre at its upper corners. The pen of width 2
    // covers 4 to 6, so it is touched, while the bare outline at 5 is not.
    EXPECT_EQ(c.TouchesBox(CDRect(-0.5, 4.5, 0.5, 3.5), nullptr), 1);
}

TEST(CircleHits, OffsetsShrinkToAPointAndThenToNothing)
{
    CCircle c = C(2, 2, 3);
    // Side 0 goes inwards and side 1 outwards. From radius 3 a distance of 1 leaves a circle of 2,
    // a distance of 3 leaves nothing but the centre and so becomes a point object, and 3.5 gives a
    // null pointer that callers must expect.
    std::unique_ptr<CShape> inner(c.MakeOffsetOnSide(1.0, 0, FALSE, kLayerAny, nullptr));
    ASSERT_NE(dynamic_cast<CCircle*>(inner.get()), nullptr);
    EXPECT_NEAR(static_cast<CCircle*>(inner.get())->Radius(), 2.0, 1e-12);
    std::unique_ptr<CShape> point(c.MakeOffsetOnSide(3.0, 0, FALSE, kLayerAny, nullptr));
    EXPECT_NE(dynamic_cast<CSinglePoint*>(point.get()), nullptr);
    ShapeResult code = kResultDone;
    EXPECT_EQ(c.MakeOffsetOnSide(3.5, 0, FALSE, kLayerAny, &code), nullptr);
    std::unique_ptr<CShape> outer(c.MakeOffsetOnSide(1.0, 1, FALSE, 9, nullptr));
    EXPECT_NEAR(static_cast<CCircle*>(outer.get())->Radius(), 4.0, 1e-12);
    EXPECT_EQ(outer->GetLayer(), 9);
}

// ---- intersections ---------------------------------------------------------------------------------

namespace {

// Plain copies of the list nodes, so that results can be compared after the nodes have been
// deleted.
struct Hit {
    double x, y;
    int kind;
};

// Keeps the list's order, which the tables below compare index by index. The nodes are not freed
// here: the caller still has to call DeleteAll on its list.
std::vector<Hit> Hits(const CDPointTypeListD& list)
{
    std::vector<Hit> out;
    for (POSITION p = list.GetHeadPosition(); p;) {
        const CDPointType* n = list.GetNextNode(p);
        out.push_back({n->x, n->y, n->type});
    }
    return out;
}

}  // namespace

TEST(CircleIntersections, AgainstLinesCirclesFreeLinesAndPointsAsATable)
{
    // Each row holds the call to make, the points it must give in that order, and the code it must
    // leave in the parameters.
    struct Case {
        const char* what;
        std::function<int(CDPointTypeListD*, CIntersectParams*)> run;
        std::vector<Hit> want;
        int code;
    };
    CCircle unit = C(0, 0, 1);
    CCircle apart = C(2, 0, 1), big = C(0, 0, 2), small = C(1, 0, 1), same = C(0, 0, 1), concentric = C(0, 0, 0.5);
    CCircle crossing = C(1, 0, 1);
    // The first three numbers are the a, b and c of ax + by + c = 0, so (0, 1, -1) is the line y =
    // 1. The last two lines lie 5e-7 and 2e-6 above the unit circle, one on each side of the
    // tolerance for a touch.
    CFreeLine xAxis(0, 1, 0, 1), tangentTop(0, 1, -1, 1), near(0, 1, -(1 + 5e-7), 1), far(0, 1, -(1 + 2e-6), 1);
    CLine once(CDPoint(0, 0), CDPoint(3, 0), nullptr, nullptr, 1);
    CLine inside(CDPoint(-0.5, 0), CDPoint(0.5, 0), nullptr, nullptr, 1);
    CLine through(CDPoint(-3, 0), CDPoint(3, 0), nullptr, nullptr, 1);
    CLine touching(CDPoint(-3, 1), CDPoint(3, 1), nullptr, nullptr, 1);
    CSinglePoint on(CDPoint(0, 1), CShapePen(), CShapeBrush(), 1, kPointGeometric);
    CSinglePoint off(CDPoint(0, 1.1), CShapePen(), CShapeBrush(), 1, kPointGeometric);
    // Kind 12 marks a crossing, 1 a touch from outside or by a line, 2 a touch from inside and 13
    // a point object on the circle. Identical circles meet everywhere, so they give no points and
    // report it by code 6. For the line that goes right through, (1, 0) comes first although the
    // segment runs from left to right: the order is not the segment's.
    const std::vector<Case> cases = {
        {"x axis", [&](auto* o, auto* p) { return unit.IntersectFreeLine(&xAxis, o, p); }, {{1, 0, 12}, {-1, 0, 12}}, 0},
        {"tangent y=1", [&](auto* o, auto* p) { return unit.IntersectFreeLine(&tangentTop, o, p); }, {{0, 1, 1}}, 0},
        {"1+5e-7 still touches", [&](auto* o, auto* p) { return unit.IntersectFreeLine(&near, o, p); }, {{0, 1 + 5e-7, 1}}, 0},
        {"1+2e-6 misses", [&](auto* o, auto* p) { return unit.IntersectFreeLine(&far, o, p); }, {}, 0},
        {"outside touch", [&](auto* o, auto* p) { return unit.IntersectCircle(&apart, o, p); }, {{1, 0, 1}}, 0},
        {"inside touch", [&](auto* o, auto* p) { return big.IntersectCircle(&small, o, p); }, {{2, 0, 2}}, 0},
        {"inside touch, small first", [&](auto* o, auto* p) { return small.IntersectCircle(&big, o, p); }, {{2, 0, 2}}, 0},
        {"identical", [&](auto* o, auto* p) { return unit.IntersectCircle(&same, o, p); }, {}, 6},
        {"concentric", [&](auto* o, auto* p) { return unit.IntersectCircle(&concentric, o, p); }, {}, 0},
        {"two crossings", [&](auto* o, auto* p) { return unit.IntersectCircle(&crossing, o, p); },
         {{0.5, -std::sqrt(0.75), 12}, {0.5, std::sqrt(0.75), 12}}, 0},
        {"segment out of the circle", [&](auto* o, auto* p) { return unit.IntersectLine(&once, o, p); }, {{1, 0, 12}}, 0},
        {"segment inside", [&](auto* o, auto* p) { return unit.IntersectLine(&inside, o, p); }, {}, 0},
        {"segment through", [&](auto* o, auto* p) { return unit.IntersectLine(&through, o, p); }, {{1, 0, 12}, {-1, 0, 12}}, 0},
        {"segment touching", [&](auto* o, auto* p) { return unit.IntersectLine(&touching, o, p); }, {{0, 1, 1}}, 0},
        {"point on", [&](auto* o, auto* p) { return unit.IntersectPoint(&on, o, p); }, {{0, 1, 13}}, 0},
        {"point off", [&](auto* o, auto* p) { return unit.IntersectPoint(&off, o, p); }, {}, 0},
    };
    for (const Case& c : cases) {
        CDPointTypeListD out(4);
        CIntersectParams params;
        // A value none of the rows expects, so that a call which forgets to write its result code
        // fails even where the code should be 0.
        params.m_result = 99;
        const int n = c.run(&out, &params);
        const std::vector<Hit> got = Hits(out);
        // The nodes go before the checks because the ASSERT below leaves the test on failure and
        // would skip a later clean-up.
        out.DeleteAll();
        EXPECT_EQ(n, static_cast<int>(c.want.size())) << c.what;
        EXPECT_EQ(params.m_result, c.code) << c.what;
        // This has to stop the test when the sizes differ, as the loop below uses one index for
        // both vectors.
        ASSERT_EQ(got.size(), c.want.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.want[i].x, 1e-9) << c.what << " #" << i;
            EXPECT_NEAR(got[i].y, c.want[i].y, 1e-9) << c.what << " #" << i;
            EXPECT_EQ(got[i].kind, c.want[i].kind) << c.what << " #" << i;
        }
    }
}

TEST(CircleIntersections, ThroughTheTableInEitherOrder)
{
    CCircle unit = C(0, 0, 1);
    CLine through(CDPoint(-3, 0.5), CDPoint(3, 0.5), nullptr, nullptr, 1);
    CDPointTypeListD a(4), b(4);
    CIntersectParams params;
    // The line y = 0.5 crosses the unit circle at x of about plus and minus 0.866. Both objects
    // must find the two crossings, whichever of them is asked.
    EXPECT_EQ(unit.IntersectWithShape(&through, &a, &params), 2);
    EXPECT_EQ(through.IntersectWithShape(&unit, &b, &params), 2);
    a.DeleteAll();
    b.DeleteAll();
}

TEST(CircleIntersections, RecordsOfAFilledCircleNameALastingOutline)
{
    CShapeBrush solid;
    solid.SetSolidColour(RGB(0, 0, 255));
    CCircle filled(CDPoint(0, 0), CDPoint(1, 0), kCircleAnticlockwise, nullptr, &solid, 1);
    CLine through(CDPoint(-3, 0), CDPoint(3, 0), nullptr, nullptr, 1);
    CIntersectListD records(4);
    CShapeListD temporaries(4);
    CIntersectParams params;
    // The filled circle is intersected by way of an outline without a brush, which is handed over
    // in the temporaries. A record names the circle itself as its shape and that outline as its
    // piece, so the outline has to live as long as the records do.
    ASSERT_EQ(filled.IntersectRecords(&through, &records, &temporaries, &params, 0), 2);
    ASSERT_EQ(temporaries.GetCount(), 1);
    CShape* lasting = temporaries.GetFirstShape();
    EXPECT_TRUE(lasting->GetBrush().IsEmpty());
    for (POSITION p = records.GetHeadPosition(); p;) {
        const CIntersect* r = records.GetNextRecord(p);
        EXPECT_EQ(r->first.shape, &filled);
        EXPECT_EQ(r->first.piece, lasting);
        EXPECT_EQ(r->second.shape, &through);
        // The parameter is a fraction of a turn from the radius point: 0 for the hit at (1, 0) and
        // 0.5 for the one at (-1, 0).
        EXPECT_NEAR(r->first.parameter, r->x > 0 ? 0.0 : 0.5, 1e-9);
    }
    // Without a list to keep the lasting outline the records would point at freed memory: none.
    CIntersectListD orphaned(4);
    EXPECT_EQ(filled.IntersectRecords(&through, &orphaned, nullptr, &params, 1), 0);
    EXPECT_TRUE(orphaned.IsEmpty());
    // The records go first because their piece pointers refer to the outline held in the
    // temporaries.
    records.DeleteAll();
    temporaries.DeleteAll();
}

TEST(CircleIntersections, ClosestApproachKeepsTheNearestRecords)
{
    CCircle a = C(0, 0, 1), b = C(4, 0, 1);
    CIntersectListD out(4);
    CIntersectParams params;
    double best = 10.0;
    // The gap between the circles is 4 - 1 - 1 = 2, under the starting limit of 10, so one record
    // is added and the limit drops to 2. The record's point is the middle of the gap from (1, 0)
    // to (3, 0).
    a.ClosestApproach(&b, &best, &out, &params, 0);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_NEAR(best, 2.0, 1e-12);
    const CIntersect* r = static_cast<const CIntersect*>(out.GetHead());
    EXPECT_EQ(r->kind, 8);
    EXPECT_NEAR(r->x, 2.0, 1e-12);
    // A nearer candidate empties the list first; an equal one joins it.
    CCircle nearer = C(-3.5, 0, 1);
    // This gap is 3.5 - 2 = 1.5, under the 2 found so far, so the earlier record is dropped and
    // the count stays at 1. List and best distance belong together and are passed on from call to
    // call.
    a.ClosestApproach(&nearer, &best, &out, &params, 0);
    EXPECT_EQ(out.GetCount(), 1);
    EXPECT_NEAR(best, 1.5, 1e-12);
    CCircle equal = C(0, 3.5, 1);
    a.ClosestApproach(&equal, &best, &out, &params, 0);
    EXPECT_EQ(out.GetCount(), 2);
    // A segment inside the circle: its end nearer the outline, with the segment's parameter.
    CLine inside(CDPoint(0.2, 0), CDPoint(0.8, 0), nullptr, nullptr, 1);
    out.DeleteAll();
    best = 10.0;
    // The segment's end at 0.8 is 0.2 from the outline and its start at 0.2 is 0.8 away, so the
    // end wins, with parameter 1. The list was emptied and the limit reset together to start a new
    // search.
    a.ClosestApproach(&inside, &best, &out, &params, 0);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_NEAR(best, 0.2, 1e-12);
    EXPECT_EQ(static_cast<const CIntersect*>(out.GetHead())->second.parameter, 1.0);
    out.DeleteAll();
}

// ---- transforms ----------------------------------------------------------------------------------

TEST(CircleTransforms, RoundTransformsKeepACircleAndUnevenOnesNeedTheCurveKind)
{
    CCircle c = C(1, 0, 2);
    ShapeResult code = kResultNoMemory;
    // The angle is in degrees. The circle turns about its own centre, so the centre stays and only
    // the radius point moves, from angle 0 to a quarter turn. The result code starts as an error
    // so that success has to be written.
    std::unique_ptr<CShape> turned(c.Rotate(CDPoint(1, 0), 90.0, nullptr, kLayerAny, &code, nullptr));
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(code, kResultDone);
    auto* t = static_cast<CCircle*>(turned.get());
    EXPECT_NEAR(t->StartAngle(), kHalfPi, 1e-9);
    EXPECT_TRUE(t->Centre().Equals(CDPoint(1, 0)));

    CFreeLine vertical(CDPoint(0, 0), kHalfPi, 1);
    std::unique_ptr<CShape> mirrored(c.Mirror(&vertical, nullptr, kLayerAny, &code, nullptr));
    ASSERT_NE(mirrored, nullptr);
    // The mirrored circle is still anticlockwise: the direction is kept and not turned round by
    // the reflection, while the centre goes from x 1 to -1.
    EXPECT_EQ(static_cast<CCircle*>(mirrored.get())->Direction(), kCircleAnticlockwise);
    EXPECT_NEAR(static_cast<CCircle*>(mirrored.get())->Centre().x, -1.0, 1e-9);

    std::unique_ptr<CShape> doubled(c.AlterSize(CDPoint(0, 0), 2, 2, nullptr, nullptr, kLayerAny, &code, nullptr));
    ASSERT_NE(doubled, nullptr);
    EXPECT_NEAR(static_cast<CCircle*>(doubled.get())->Radius(), 4.0, 1e-12);
    // Factors -2 and 2 differ only in sign, so the result is still a circle: the centre goes to -2
    // and the radius doubles to 4.
    std::unique_ptr<CShape> flipped(c.AlterSize(CDPoint(0, 0), -2, 2, nullptr, nullptr, kLayerAny, &code, nullptr));
    ASSERT_NE(flipped, nullptr);
    EXPECT_NEAR(static_cast<CCircle*>(flipped.get())->Centre().x, -2.0, 1e-9);
    EXPECT_NEAR(static_cast<CCircle*>(flipped.get())->Radius(), 4.0, 1e-9);

    // Both factors zero (of either sign) cannot be applied, and must not recurse.
    for (double fy : {0.0, -0.0}) {
        // The code is set to success before each pass, so the refusal has to be written both for
        // 0.0 and for -0.0.
        code = kResultDone;
        EXPECT_EQ(c.AlterSize(CDPoint(0, 0), 0.0, fy, nullptr, nullptr, kLayerAny, &code, nullptr), nullptr);
        EXPECT_EQ(code, kResultCannotApply);
    }
    // Unequal factors without the reshape option only move the circle.
    CTransformParams keep(FALSE);
    keep.m_options[2] = 0;
    // Only the centre is scaled, from (1, 0) to (2, 0), and the radius stays 2.
    std::unique_ptr<CShape> moved(c.AlterSize(CDPoint(0, 0), 2, 1, nullptr, nullptr, kLayerAny, &code, &keep));
    ASSERT_NE(moved, nullptr);
    EXPECT_NEAR(static_cast<CCircle*>(moved.get())->Centre().x, 2.0, 1e-12);
    EXPECT_NEAR(static_cast<CCircle*>(moved.get())->Radius(), 2.0, 1e-12);
}

TEST(CircleTransforms, TheBezierFormRunsFourQuartersAlongTheDirection)
{
    // The length of a curve handle for a quarter circle, as a fraction of the radius. The digits
    // matter: the exact 4(√2 - 1)/3 differs by about 1.7e-10, which at radius 10 is 1.7e-9 and
    // more than the tolerance below.
    const double k = 0.55228475;
    for (int direction : {kCircleAnticlockwise, kCircleClockwise}) {
        CCircle c = C(0, 0, 10, direction);
        CDPointTypeListD nodes(16);
        c.ToPolyCurveNodes(&nodes);
        const std::vector<Hit> got = Hits(nodes);
        nodes.DeleteAll();
        ASSERT_EQ(got.size(), 13u);
        // One start node of type 0, then for each quarter two handles of type 2 and an end node of
        // type 3: 1 + 4 * 3 = 13.
        const int types[13] = {0, 2, 2, 3, 2, 2, 3, 2, 2, 3, 2, 2, 3};
        for (int i = 0; i < 13; ++i)
            EXPECT_EQ(got[i].kind, types[i]) << i;
        // A clockwise circle gives the same nodes mirrored in the x axis: the first handle is at
        // (10, 5.52) anticlockwise and at (10, -5.52) clockwise.
        const double s = direction == kCircleAnticlockwise ? 1.0 : -1.0;
        EXPECT_NEAR(got[1].x, 10.0, 1e-9);
        EXPECT_NEAR(got[1].y, s * 10 * k, 1e-9);
        EXPECT_NEAR(got[2].x, 10 * k, 1e-9);
        EXPECT_NEAR(got[3].y, s * 10.0, 1e-9);
        // The tolerance is 0 on purpose: the last node must return to the start's x with no
        // rounding left from going round by quarters.
        EXPECT_NEAR(got[12].x, 10.0, 0.0);
    }
    CCircle dot = C(3, 3, 0);
    CDPointTypeListD one(4);
    dot.ToPolyCurveNodes(&one);
    // A collapsed circle has no quarters to build and gives a single node.
    EXPECT_EQ(one.GetCount(), 1);
    one.DeleteAll();
}

// ---- drawings ------------------------------------------------------------------------------------

TEST(CircleRecord, ADrawingOfLinesAndCirclesSavesAndReopensByteForByte)
{
    for (WORD level : {0, 1, 2, 3}) {
        CDrawing drawing;
        CShapePen dashed(5, 0.35, 8.0, RGB(0, 0, 255), 17);
        CShapeBrush solid;
        solid.SetSolidColour(RGB(10, 20, 30));
        drawing.AddShape(new CLine(CDPoint(0, 0), CDPoint(10, 5), &dashed, nullptr, 1));
        drawing.AddShape(new CCircle(CDPoint(3, 4), CDPoint(8, 4), kCircleClockwise, &dashed, &solid, 1));
        drawing.AddShape(new CCircle(CDPoint(-2, 1), 2.5, 30.0, kCircleAnticlockwise, nullptr, nullptr, 1));
        drawing.AddShape(new CLine(CDPoint(-1, -1), CDPoint(1, 1), nullptr, nullptr, 1));
        auto store = [level](CDrawing& d) { return recordfixture::StoreDrawing(d, level); };
        auto load = [](const Bytes& bytes, CDrawing& d) { recordfixture::LoadDrawing(d, bytes); };
        // Loading completes the drawing's own tables (layers, pads); from then on the file is
        // written again byte for byte, and every shape's record is the one it was made with.
        CDrawing back, again;
        // The file compared is the one written after a first save and load, not the one from the
        // drawing built here.
        load(store(drawing), back);
        const Bytes bytes = store(back);
        load(bytes, again);
        EXPECT_EQ(store(again), bytes) << level;
        std::vector<std::string> kinds;
        POSITION mine = drawing.m_shapes.GetHeadPosition();
        for (POSITION pos = back.m_shapes.GetHeadPosition(); pos && mine;) {
            CShape* s = back.m_shapes.GetNextShape(pos);
            CShape* original = drawing.m_shapes.GetNextShape(mine);
            kinds.emplace_back(s->GetRuntimeClass()->m_lpszClassName);
            // Both lists are walked in step, so each shape is compared with the one it was saved
            // from. The loop stops when either list ends; a lost shape therefore shows up in the
            // list of kinds checked afterwards.
            EXPECT_EQ(Store(*s, level), Store(*original, level)) << level << " " << kinds.back();
        }
        EXPECT_EQ(kinds, (std::vector<std::string>{"CLine", "CCircle", "CCircle", "CLine"})) << level;
    }
}

// ---- cutting and explode ---------------------------------------------------------------------------

TEST(CircleCutting, DeletePartKeepsTheArcAwayFromThePick)
{
    CCircle c = C(0, 0, 1);
    CLine cutter(CDPoint(0.5, -3), CDPoint(0.5, 3), nullptr, nullptr, 1);
    // This list only refers to shapes that live on the stack, so it is emptied by RemoveAll at the
    // end. The results list holds new shapes and is emptied by DeleteAll; mixing the two up would
    // free stack objects or leak arcs.
    CShapeList cuts;
    cuts.AddShape(&cutter);
    CShapeListD results(4);
    CIntersectParams params;
    // Picked on the small right-hand part: what stays runs round the left from the upper cut.
    ASSERT_TRUE(c.DeletePart(CDPoint(1, 0), &cuts, &results, &params));
    ASSERT_EQ(results.GetCount(), 1);
    auto* kept = dynamic_cast<CArc*>(results.GetFirstShape());
    ASSERT_NE(kept, nullptr);
    EXPECT_NEAR(kept->Start().x, 0.5, 1e-9);
    EXPECT_GT(kept->Start().y, 0.0);
    EXPECT_LT(kept->End().y, 0.0);
    EXPECT_GT(kept->Sweep(), kPi);
    // One cut alone leaves nothing to delete.
    CLine touch(CDPoint(1, -3), CDPoint(1, 3), nullptr, nullptr, 1);
    CShapeList one;
    one.AddShape(&touch);
    // The line x = 1 only touches the circle, at (1, 0). A closed outline needs two cuts to have a
    // part between them, so nothing is changed.
    EXPECT_FALSE(c.DeletePart(CDPoint(1, 0), &one, &results, &params));
    // A cut on the radius point is counted at both ends and trims nothing.
    int atStart = 0, atEnd = 0;
    // The radius point is both the start and the end of the turn, which is why one cut there
    // raises both counters. The results list keeps the single arc from before.
    EXPECT_FALSE(c.TrimToCuts(&one, &results, &params, TRUE, &atStart, &atEnd));
    EXPECT_EQ(atStart, 1);
    EXPECT_EQ(atEnd, 1);
    EXPECT_EQ(results.GetCount(), 1);
    cuts.RemoveAll();
    one.RemoveAll();
    results.DeleteAll();
}

TEST(CircleCutting, MarkedPointsGoAnticlockwiseAndTheHalfCircleFacesThePick)
{
    CCircle cw = C(0, 0, 2, kCircleClockwise);
    CShapeListD points(4);
    // Although the circle runs clockwise, the marks go anticlockwise from the radius point: the
    // first is at (0, 2), and the fourth, after the whole 360 degrees, is back at (2, 0).
    EXPECT_EQ(cw.MarkAngles(90.0, 4, &points, kLayerAny, nullptr), 4);
    const CSinglePoint* first = static_cast<const CSinglePoint*>(points.GetFirstShape());
    EXPECT_NEAR(first->Point().y, 2.0, 1e-9);   // a quarter turn anticlockwise
    const CSinglePoint* last = static_cast<const CSinglePoint*>(points.GetLastShape());
    EXPECT_TRUE(last->Point().Equals(CDPoint(2, 0)));
    points.DeleteAll();
    std::unique_ptr<CArc> half(cw.HalfCircleNear(CDPoint(0, 5)));
    ASSERT_NE(half, nullptr);
    EXPECT_NEAR(half->Sweep(), kPi, 1e-6);
    // The half turn keeps the circle's clockwise direction: it starts at the left end, passes over
    // the top where the pick is, and ends at (2, 0). Its sweep is still reported as a positive
    // half turn.
    EXPECT_TRUE(half->Start().Equals(CDPoint(-2, 0)));
}

TEST(CircleCutting, ExplodeGivesTheDashesOrNothing)
{
    // A pattern with one dash and one gap of 64 steps each, together the 128 steps of a period.
    // The id 5 is the style number the pens below use, which is how a pen finds its pattern.
    CLineTypeList types;
    auto* dashes = new CLineType;
    dashes->m_id = 5;
    dashes->m_firstIsGap = 0;
    dashes->m_count = 2;
    dashes->m_lengths[0] = 64;
    dashes->m_lengths[1] = 64;
    types.m_nextId = 5;
    types.Add(dashes);
    CExplodeSettings settings;
    settings.lineStyles = TRUE;
    settings.lineTypes = &types;
    // Ten pattern periods round the turn: ten dashes.
    const double r = 100.0 / (2 * 3.1415926535);
    CShapePen dashed(5, 0.0, 10.0, 0, 0);
    CCircle c(CDPoint(0, 0), CDPoint(r, 0), kCircleAnticlockwise, &dashed, nullptr, 1);
    CShapeListD out(4);
    EXPECT_EQ(c.Explode(&out, &settings, nullptr), 10);
    for (POSITION p = out.GetHeadPosition(); p;) {
        const auto* arc = dynamic_cast<const CArc*>(out.GetNextShape(p));
        ASSERT_NE(arc, nullptr);
        EXPECT_TRUE(arc->GetPen().IsPlain());
        // A dash is half of a tenth of the turn, so a twentieth. The pieces carry a plain pen;
        // with the dashed one they would be broken up again when drawn.
        EXPECT_NEAR(arc->Sweep(), kTwoPi / 20, 1e-6);
    }
    out.DeleteAll();
    CCircle plain = C(0, 0, 3);
    // The result -1 means there was nothing to explode, and the list is left empty. It is given
    // for a plain pen, for a pattern as short as 1e-7 and when line styles are switched off in the
    // settings.
    EXPECT_EQ(plain.Explode(&out, &settings, nullptr), -1);
    CShapePen tiny(5, 0.0, 1e-7, 0, 0);
    CCircle never(CDPoint(0, 0), CDPoint(3, 0), kCircleAnticlockwise, &tiny, nullptr, 1);
    EXPECT_EQ(never.Explode(&out, &settings, nullptr), -1);
    settings.lineStyles = FALSE;
    EXPECT_EQ(c.Explode(&out, &settings, nullptr), -1);
    EXPECT_TRUE(out.IsEmpty());
    types.DeleteAll();
}

// ---- constructions -----------------------------------------------------------------------------------

namespace {

CSinglePoint Pt(double x, double y) { return CSinglePoint(CDPoint(x, y), CShapePen(), CShapeBrush(), 1, kPointGeometric); }

// Runs the search with the radius of c and returns the centres found. The count can be negative,
// so it is passed back separately and cut to 0 before it is used as a length; without that the
// range would end before it starts.
std::vector<CDPoint> Centres(CCircle& c, CShape* a, CShape* b, int* count)
{
    CDPoint centres[kMaxTouchingCentres];
    int flags[kMaxTouchingCentres] = {};
    c.CentresTouchingTwo(a, b, centres, count, flags);
    return std::vector<CDPoint>(centres, centres + std::max(*count, 0));
}

}  // namespace

TEST(CircleConstructions, CentresOfCirclesOfARadiusTouchingTwoObjects)
{
    CSinglePoint p1 = Pt(0, 0), p2 = Pt(2, 0);
    int n = 0;
    CCircle r2 = C(0, 0, 2);
    // The centres lie halfway between the points, at x = 1, and with radius 2 they are sqrt(4 - 1)
    // above and below. Radius 1 just reaches both points from the middle, so the two centres
    // become one, and radius 0.5 cannot reach.
    std::vector<CDPoint> got = Centres(r2, &p1, &p2, &n);
    ASSERT_EQ(n, 2);
    for (const CDPoint& c : got) {
        EXPECT_NEAR(c.x, 1.0, 1e-9);
        EXPECT_NEAR(std::fabs(c.y), std::sqrt(3.0), 1e-9);
    }
    CCircle r1 = C(0, 0, 1);
    got = Centres(r1, &p1, &p2, &n);
    ASSERT_EQ(n, 1);
    EXPECT_TRUE(got[0].Equals(CDPoint(1, 0)));
    CCircle half = C(0, 0, 0.5);
    Centres(half, &p1, &p2, &n);
    EXPECT_EQ(n, 0);
    CSinglePoint same = Pt(0, 0);
    Centres(r1, &p1, &same, &n);
    // A count of -1 is not the same as 0: through two equal points there are endless circles of
    // the radius, so no list of centres can be given.
    EXPECT_EQ(n, -1);

    // Two crossing lines: one centre in each sector, (L1-,L2-), (L1-,L2+), (L1+,L2-), (L1+,L2+).
    CFreeLine xAxis(0, 1, 0, 1), yAxis(1, 0, 0, 1);
    got = Centres(r1, &xAxis, &yAxis, &n);
    ASSERT_EQ(n, 4);
    EXPECT_TRUE(got[0].Equals(CDPoint(1, 1)));
    EXPECT_TRUE(got[1].Equals(CDPoint(-1, 1)));
    EXPECT_TRUE(got[2].Equals(CDPoint(1, -1)));
    EXPECT_TRUE(got[3].Equals(CDPoint(-1, -1)));
    CFreeLine parallel(0, 1, -4, 1);
    // The lines are 4 apart and no circle of radius 1 touches both, yet the count is -1 and not 0:
    // parallel lines are reported as a special pair.
    Centres(r1, &xAxis, &parallel, &n);
    EXPECT_EQ(n, -1);

    // A segment and a point give the same centres in either order.
    CLine seg(CDPoint(-5, 0), CDPoint(5, 0), nullptr, nullptr, 1);
    CSinglePoint above = Pt(0, 1);
    int n1 = 0, n2 = 0;
    const std::vector<CDPoint> a = Centres(r1, &seg, &above, &n1), b = Centres(r1, &above, &seg, &n2);
    // The counts are compared first, as the loop uses one index for both vectors. Matching by
    // index also requires the same order of centres.
    ASSERT_EQ(n1, n2);
    ASSERT_GT(n1, 0);
    for (int i = 0; i < n1; ++i)
        EXPECT_TRUE(a[i].Equals(b[i])) << i;
}

TEST(CircleConstructions, LocatedCentresTurnTheSpecialPairsIntoTheOneCircleThatFits)
{
    CFreeLine low(0, 1, 0, 1), high(0, 1, -4, 1);
    CCircle c = C(0, 0, 1);
    CDPoint centres[kMaxTouchingCentres];
    int n = 0;
    // Parallel lines at y = 0 and y = 4 leave room for one size of circle only, so the circle's
    // own radius is changed from 1 to 2. The picks, both at x = 3, place the centre at (3, 2).
    c.LocatedCentresTouchingTwo(&low, &high, CDPoint(3, 1), CDPoint(3, 3), centres, &n);
    ASSERT_EQ(n, 1);
    EXPECT_TRUE(centres[0].Equals(CDPoint(3, 2)));
    EXPECT_NEAR(c.Radius(), 2.0, 1e-12);

    CSinglePoint centre = Pt(0, 0);
    CCircle ring = C(0, 0, 4);
    CCircle k = C(0, 0, 1);
    // The point is the ring's own centre, so a circle through it that touches the ring from inside
    // has half the ring's radius. The pick at (4, 0) sets the direction: centre (2, 0), radius 2,
    // with the old radius replaced.
    k.LocatedCentresTouchingTwo(&centre, &ring, CDPoint(0, 0), CDPoint(4, 0), centres, &n);
    ASSERT_EQ(n, 1);
    EXPECT_TRUE(centres[0].Equals(CDPoint(2, 0)));
    EXPECT_NEAR(k.Radius(), 2.0, 1e-12);

    // Crossing lines: only the centre in the picked sector.
    CFreeLine xAxis(0, 1, 0, 1), yAxis(1, 0, 0, 1);
    CCircle one = C(0, 0, 1);
    // The picks lie on the right half of the x axis and the lower half of the y axis, which
    // selects the lower right sector. Here the radius of 1 is used as given.
    one.LocatedCentresTouchingTwo(&xAxis, &yAxis, CDPoint(5, 0), CDPoint(0, -5), centres, &n);
    ASSERT_EQ(n, 1);
    EXPECT_TRUE(centres[0].Equals(CDPoint(1, -1)));
}

TEST(CircleConstructions, ThreeObjectsFromPointsLinesAndTheirFailures)
{
    CSinglePoint a = Pt(1, 0), b = Pt(0, 1), c = Pt(-1, 0);
    CShape* points[3] = {&a, &b, &c};
    CDPoint at[3] = {CDPoint(1, 0), CDPoint(0, 1), CDPoint(-1, 0)};
    CCircle circle;
    int message = -1;
    ASSERT_TRUE(circle.FitThreeObjects(points, at, 0.1, &message));
    EXPECT_NEAR(circle.Radius(), 1.0, 1e-6);
    // The first object's touch point becomes the radius point, and the direction follows the order
    // of the objects.
    EXPECT_TRUE(circle.RadiusPoint().Equals(CDPoint(1, 0)));
    EXPECT_EQ(circle.Direction(), kCircleAnticlockwise);

    CSinglePoint d = Pt(2, 0), e = Pt(3, 0);
    CShape* collinear[3] = {&a, &d, &e};
    CDPoint line[3] = {CDPoint(1, 0), CDPoint(2, 0), CDPoint(3, 0)};
    EXPECT_FALSE(circle.FitThreeObjects(collinear, line, 0.1, &message));
    // Three points in one line have a message of their own, different from that of a search that
    // ran out.
    EXPECT_EQ(message, 18001);

    // The circle in the corner of two lines that passes through a point.
    CFreeLine xAxis(0, 1, 0, 1), yAxis(1, 0, 0, 1);
    CSinglePoint inside = Pt(2, 1);
    CShape* corner[3] = {&xAxis, &yAxis, &inside};
    CDPoint picks[3] = {CDPoint(1.5, 0), CDPoint(0, 1.5), CDPoint(2, 1)};
    CCircle found;
    ASSERT_TRUE(found.FitThreeObjects(corner, picks, 0.1, &message)) << message;
    // A circle in this corner has its centre at (r, r), and passing through (2, 1) gives r = 1 or
    // r = 5. The checks ask only for the touching conditions, with a looser bound because the
    // answer comes from a search.
    EXPECT_NEAR(found.Centre().x, found.Radius(), 1e-6);
    EXPECT_NEAR(found.Centre().y, found.Radius(), 1e-6);
    EXPECT_NEAR(found.Centre().Distance(CDPoint(2, 1)), found.Radius(), 1e-5);
}

TEST(CircleConstructions, ThreeObjectSearchKeepsToItsBudgetAndStopsOnEscape)
{
    // No circle through two points on either side of a line touches the line: the search
    // runs until its budget is used up.
    CSinglePoint above = Pt(0, 1), below = Pt(0, -1);
    CFreeLine xAxis(0, 1, 0, 1);
    CShape* none[3] = {&above, &below, &xAxis};
    CDPoint picks[3] = {CDPoint(0, 1), CDPoint(0, -1), CDPoint(3, 0)};
    CCircle c;
    int message = -1;
    // The input queue is shared by the whole program, and a key left over from elsewhere could end
    // the search early.
    CInputQueue::Instance().Clear();
    // The last argument limits the search to a budget of 50, which keeps this hopeless case short;
    // running out of it has its own message number.
    EXPECT_FALSE(c.FitThreeObjects(none, picks, 0.5, &message, 50));
    EXPECT_EQ(message, 18002);

    // Escape waiting in the queue stops the search at once, without a message; other keys and
    // clicks meanwhile are discarded.
    CDPoint again[3] = {CDPoint(0, 1), CDPoint(0, -1), CDPoint(3, 0)};
    CInputQueue::Instance().Post({WM_KEYDOWN, 'A', 0});
    CInputQueue::Instance().PostLButtonDown();
    CInputQueue::Instance().PostKeyDown(VK_ESCAPE);
    message = -1;
    EXPECT_FALSE(c.FitThreeObjects(none, again, 0.5, &message));
    // The 0 has to be written over the -1 set above: a search the user stopped returns FALSE like
    // a failed one, and the message is what tells them apart.
    EXPECT_EQ(message, 0);
    EXPECT_EQ(CInputQueue::Instance().Size(), 0u);

    // Three parallel lines: no finite set of centres in either order.
    CFreeLine l1(0, 1, 0, 1), l2(0, 1, -2, 1), l3(0, 1, -5, 1);
    CShape* parallel[3] = {&l1, &l2, &l3};
    CDPoint onLines[3] = {CDPoint(0, 0), CDPoint(1, 2), CDPoint(3, 5)};
    EXPECT_FALSE(c.FitThreeObjects(parallel, onLines, 0.5, &message));
    EXPECT_EQ(message, 18000);
}

TEST(CircleConstructions, NormalsAndTangentLinesAndTheirRefusals)
{
    const CShapePen pen;
    const CShapeBrush brush;
    CCircle a = C(0, 0, 1);
    CLine* lines[4] = {};
    int n = 0, message = 0;
    // From inside there is no tangent at all (never a line of NaN).
    EXPECT_EQ(a.TangentSegmentsFrom(CDPoint(0.5, 0), pen, brush, lines, &n, &message), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(message, 18000);
    // On the circle both tangents collapse onto the point.
    n = 0;
    // Two lines are returned even though both shrink to the point (1, 0). They are new objects
    // owned by the caller, so they are deleted after the checks.
    EXPECT_EQ(a.TangentSegmentsFrom(CDPoint(1, 0), pen, brush, lines, &n, &message), 2);
    EXPECT_TRUE(lines[0]->Start().Equals(CDPoint(1, 0)));
    for (int i = 0; i < n; ++i)
        delete lines[i];

    // Equal radii: two parallel outer tangents.
    CCircle b = C(4, 0, 1);
    n = 0;
    // The two flags ask for outer and inner tangents. With only the outer ones wanted, the equal
    // circles give the level lines y = 1 and y = -1, in either order.
    ASSERT_EQ(a.CommonTangents(b, TRUE, FALSE, pen, brush, lines, &n, &message), 2);
    EXPECT_NEAR(std::fabs(lines[0]->Start().y), 1.0, 1e-9);
    EXPECT_NEAR(lines[0]->Start().y, lines[0]->End().y, 1e-9);
    EXPECT_NEAR(lines[1]->Start().y, -lines[0]->Start().y, 1e-9);
    for (int i = 0; i < n; ++i)
        delete lines[i];
    // Touching from outside: two outer tangents and one inner of no length at the touch point.
    CCircle touching = C(2, 0, 1);
    n = 0;
    ASSERT_EQ(a.CommonTangents(touching, TRUE, TRUE, pen, brush, lines, &n, &message), 3);
    EXPECT_TRUE(lines[2]->Start().Equals(CDPoint(1, 0)));
    EXPECT_TRUE(lines[2]->End().Equals(CDPoint(1, 0)));
    for (int i = 0; i < n; ++i)
        delete lines[i];
    // Coincident equal circles, and one inside the other: no common tangent.
    for (const CCircle* other : {static_cast<const CCircle*>(&a), static_cast<const CCircle*>(nullptr)}) {
        // The null pointer in the loop's list stands for this circle, which is made in the body.
        // Its farthest point is 0.2 + 0.3 = 0.5 from the centre of a, so it lies wholly inside.
        CCircle inside = C(0.2, 0, 0.3);
        n = 0;
        message = 0;
        EXPECT_EQ(a.CommonTangents(other ? *other : inside, TRUE, TRUE, pen, brush, lines, &n, &message), 0);
        EXPECT_EQ(message, 18000);
    }

    // Normals: concentric circles through the pick; a segment the normal misses.
    CCircle ring = C(0, 0, 3);
    CFreeLine* free[4] = {};
    n = 0;
    // Circles with the same centre have a common normal through each of their points, so the first
    // pick chooses: (0, 2) gives the vertical line through the centre, and (0, 7) must lie on it.
    a.NormalBetween(&ring, CDPoint(0, 2), CDPoint(5, 5), free, &n, &message);
    ASSERT_EQ(n, 1);
    EXPECT_NEAR(free[0]->SideOfCDPoint(CDPoint(0, 7)), 0.0, 1e-9);
    delete free[0];
    CLine away(CDPoint(5, 1), CDPoint(5, 4), nullptr, nullptr, 1);
    n = 0;
    message = 0;
    // The normal from the circle's centre to the line x = 5 runs along y = 0 and meets it at (5,
    // 0), while the segment covers only y from 1 to 4.
    a.NormalBetween(&away, CDPoint(1, 0), CDPoint(5, 2), free, &n, &message);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(message, 18003);
    // Tangents to a line are not defined.
    a.TangentBetweenInner(&away, CDPoint(1, 0), CDPoint(5, 2), free, &n, &message);
    EXPECT_EQ(message, 18007);
}

// ---- node editing ----------------------------------------------------------------------------------

TEST(CircleNodes, DragsOpenTheCircleInEditAndMoveItsNodesOtherwise)
{
    CCircle c = C(0, 0, 2);
    CShapeList inEdit;
    inEdit.AddShape(&c);
    CDPointListD selected;
    CControlsParams rec;
    // Whether the circle is in this list decides what a drag does: in edit it is opened into an
    // arc, otherwise its nodes are moved.
    rec.m_shapes = &inEdit;
    rec.m_nodes = &selected;
    rec.m_dragMode = kDragPickedPoint;
    rec.m_pickPoint = CDPoint(2, 0);
    rec.m_currentPoint = CDPoint(0, 5);
    ShapeResult code = kResultNoMemory;
    std::unique_ptr<CShape> opened(c.DragHandle(&rec, kLayerAny, &code));
    auto* arc = dynamic_cast<CArc*>(opened.get());
    ASSERT_NE(arc, nullptr);
    EXPECT_TRUE(arc->Start().Equals(CDPoint(2, 0)));
    // Dragging the radius point towards (0, 5) leaves the start at (2, 0) and ends the arc in that
    // direction, a quarter turn on. The caller is told through m_kindChanged that the result is no
    // longer a circle.
    EXPECT_NEAR(arc->Sweep(), kHalfPi, 1e-9);
    EXPECT_EQ(rec.m_kindChanged, 1);

    // Out of edit, the centre handle moves the centre and leaves the radius point.
    inEdit.RemoveAll();
    rec.m_pickPoint = CDPoint(0, 0);
    rec.m_currentPoint = CDPoint(1, 0);
    std::unique_ptr<CShape> moved(c.DragHandle(&rec, kLayerAny, &code));
    auto* circle = dynamic_cast<CCircle*>(moved.get());
    ASSERT_NE(circle, nullptr);
    EXPECT_TRUE(circle->RadiusPoint().Equals(CDPoint(2, 0)));
    // The radius follows from the two points: with the centre at (1, 0) and the radius point still
    // at (2, 0) it shrinks to 1.
    EXPECT_NEAR(circle->Radius(), 1.0, 1e-12);

    // Both nodes selected and moved by an offset: a translation.
    selected.AddUnique(CDPoint(0, 0));
    selected.AddUnique(CDPoint(2, 0));
    rec.m_dragMode = kDragSelectedNodes;
    rec.m_pickPoint = CDPoint(0, 0);
    rec.m_currentPoint = CDPoint(3, 4);
    std::unique_ptr<CShape> shifted(c.DragHandle(&rec, kLayerAny, &code));
    circle = dynamic_cast<CCircle*>(shifted.get());
    ASSERT_NE(circle, nullptr);
    // The offset is current point minus pick point, (3, 4). As both nodes move by it, the radius
    // stays 2.
    EXPECT_TRUE(circle->Centre().Equals(CDPoint(3, 4)));
    EXPECT_NEAR(circle->Radius(), 2.0, 1e-12);

    // Delete Node with the radius point selected deletes the circle; with the centre only, a copy.
    EXPECT_EQ(c.CopyForNodeEdit(kNodeEditDeleteNode, &rec, kLayerAny, nullptr, nullptr, nullptr, &code), nullptr);
    selected.DeleteAll();
    selected.AddUnique(CDPoint(0, 0));
    std::unique_ptr<CShape> kept(c.CopyForNodeEdit(kNodeEditDeleteNode, &rec, kLayerAny, nullptr, nullptr, nullptr, &code));
    EXPECT_NE(dynamic_cast<CCircle*>(kept.get()), nullptr);
    selected.DeleteAll();
}

TEST(CircleConstructions, TangentCirclesAndFilletsOfARadius)
{
    const CShapePen pen;
    const CShapeBrush brush;
    CFreeLine xAxis(0, 1, 0, 1), yAxis(1, 0, 0, 1);
    CCircle r1 = C(0, 0, 1);
    CShape* results[kMaxTouchingCentres] = {};
    int count = 0, error = 0;
    // The unit circle lends its radius: each of the four sectors between the axes gets one circle
    // with its centre at plus or minus 1 on both axes. The results are new objects and are deleted
    // by the caller.
    r1.TangentialConstruction(&xAxis, &yAxis, FALSE, 0, pen, brush, 0, results, &count, &error);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(error, 0);
    for (int i = 0; i < count; ++i) {
        auto* c = dynamic_cast<CCircle*>(results[i]);
        ASSERT_NE(c, nullptr);
        EXPECT_NEAR(c->Radius(), 1.0, 1e-9);
        EXPECT_NEAR(std::fabs(c->Centre().x), 1.0, 1e-9);
        delete results[i];
    }
    // Of the same four circles only the one nearest the pick is returned, so (-3, 2) gives the one
    // centred at (-1, 1).
    r1.TangentialConstructionNearest(&xAxis, &yAxis, CDPoint(-3, 2), FALSE, 0, pen, brush, 0, results, &count, &error);
    ASSERT_EQ(count, 1);
    EXPECT_TRUE(static_cast<CCircle*>(results[0])->Centre().Equals(CDPoint(-1, 1)));
    delete results[0];
    // Parallel lines have no candidates at all: the objects are missed.
    CFreeLine high(0, 1, -4, 1);
    r1.TangentialConstruction(&xAxis, &high, FALSE, 0, pen, brush, 0, results, &count, &error);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(error, 18003);

    // A fillet of two segments that would only meet beyond their ends.
    CLine across(CDPoint(2, 0), CDPoint(6, 0), nullptr, nullptr, 1);
    CLine up(CDPoint(0, 2), CDPoint(0, 6), nullptr, nullptr, 1);
    for (int a : {1, 0}) {
        // The extended segments meet at the origin, so the centre for radius 1 is (1, 1), with
        // touch points (1, 0) and (0, 1) short of both segments. The flag chooses which part of
        // that circle is kept: 1 the short arc, 0 the rest of the turn.
        r1.MakeFilletArcs(&across, &up, CDPoint(4, 0), CDPoint(0, 4), a, pen, brush, results, &count, &error);
        ASSERT_EQ(count, 1) << a;
        auto* arc = dynamic_cast<CArc*>(results[0]);
        ASSERT_NE(arc, nullptr);
        EXPECT_TRUE(arc->Centre().Equals(CDPoint(1, 1)));
        if (a)
            EXPECT_LE(arc->Sweep(), kPi + 1e-9);
        else
            EXPECT_GE(arc->Sweep(), kPi - 1e-9);
        delete results[0];
    }
}

// The offset of a point is the circle of the distance round it (a point again for no distance),
// and shapes shrunk to a point (a circle of no radius, a line of no length) are offset as it.
TEST(PointOffset, IsTheCircleRoundThePoint)
{
    const CShapePen pen(kPenStylePlain, 2.0, 10.0, RGB(0, 0, 0), 0);
    CSinglePoint point(CDPoint(2, 3), pen, CShapeBrush(kFillSolid, RGB(1, 2, 3)), 1, 0);
    CCircle collapsed(CDPoint(2, 3), CDPoint(2, 3), 0, &pen, nullptr, 1);
    CLine dot(CDPoint(2, 3), CDPoint(2, 3), &pen, nullptr, 1);
    // A radius of 0 in a row means that the result must be a point object and not a circle.
    struct Case {
        const char* name;
        CShape* shape;
        double distance;
        BOOL halfPen;
        double radius;   // 0: a point
    };
    const Case cases[] = {
        {"point", &point, 4.0, FALSE, 4.0},
        {"point, to the left", &point, -4.0, FALSE, 4.0},
        {"point, with half the pen", &point, 4.0, TRUE, 5.0},
        {"point, no distance", &point, 0.0, FALSE, 0.0},
        {"collapsed circle", &collapsed, 4.0, FALSE, 4.0},
        {"line of no length", &dot, 4.0, FALSE, 4.0},
    };
    // The sign of the distance makes no difference for a point, as -4 also gives radius 4. With
    // half the pen asked for, half of the width 2 is added, so 4 becomes 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeResult code = kResultNotSupported;
        std::unique_ptr<CShape> offset(c.shape->MakeOffset(c.distance, c.halfPen, nullptr, &code));
        ASSERT_NE(offset, nullptr);
        EXPECT_EQ(code, kResultDone);
        // The point has a solid brush, but its offset must come back without a fill, while the pen
        // and its width are carried over.
        EXPECT_FALSE(offset->HasFill());
        if (c.radius == 0.0) {
            const auto* at = dynamic_cast<const CSinglePoint*>(offset.get());
            ASSERT_NE(at, nullptr);
            EXPECT_TRUE(at->Point().Equals(CDPoint(2, 3)));
            continue;
        }
        const auto* circle = dynamic_cast<const CCircle*>(offset.get());
        ASSERT_NE(circle, nullptr);
        CDPoint centre;
        ASSERT_TRUE(circle->GetCentre(&centre));
        EXPECT_TRUE(centre.Equals(CDPoint(2, 3)));
        EXPECT_NEAR(circle->RadiusPoint().Distance(centre), c.radius, 1e-9);
        EXPECT_EQ(circle->GetPen().m_width, 2.0);
    }
}

// The piece shown for a circle or arc picked as the object a new arc or circle touches (the
// round tools ask for it at the pick): the half turn about the pick, not the arc's middle.
TEST(SimplePieces, AreTheHalfTurnAboutThePick)
{
    const CShapePen pen;
    CCircle circle(CDPoint(0, 0), CDPoint(10, 0), 0, &pen, nullptr, 1);
    const CDPoint pick(0, 10);
    std::unique_ptr<CShape> half(circle.HalfCircleNear(pick));
    const auto* arc = dynamic_cast<const CArc*>(half.get());
    ASSERT_NE(arc, nullptr);
    CDPoint mid;
    ASSERT_TRUE(arc->GetMidPoint(&mid));
    EXPECT_NEAR(mid.x, 0.0, 1e-6);
    EXPECT_NEAR(mid.y, 10.0, 1e-6);
    // The ends of a half turn are a whole diameter apart, so 20 for radius 10; together with the
    // middle at the pick this fixes the piece.
    EXPECT_NEAR(arc->Start().Distance(arc->End()), 20.0, 1e-6);

    // Three quarters of a turn picked at 100 degrees: the half turn is centred there, not on the
    // arc's middle at 135 degrees.
    CArc most(CDPoint(0, 0), CDPoint(10, 0), CDPoint(0, -10), 0, &pen, nullptr, kArcOpen, 1);
    const double at = 100.0 * kPi / 180.0;
    const CDPoint picked(10.0 * std::cos(at), 10.0 * std::sin(at));
    // Centred on 100 degrees the half turn runs from 10 to 190 degrees, which lies wholly within
    // the arc's 0 to 270, so it is not cut short at either end.
    std::unique_ptr<CShape> piece(most.HalfTurnAround(picked));
    ASSERT_NE(piece, nullptr);
    CDPoint pieceMid;
    ASSERT_TRUE(piece->GetMidPoint(&pieceMid));
    EXPECT_NEAR(std::atan2(pieceMid.y, pieceMid.x), at, 1e-6);
}

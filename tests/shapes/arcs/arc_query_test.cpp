// The arc's sweep tests, derived points, queries, setters and the reversal of dashed arcs.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/geomconst.h"
#include "shapes/arcs/arc.h"
#include "tests/shapes/arcs/arc_testsupport.h"

using namespace arctest;

TEST(ArcQuery, SpanTestsAtTheEndsAndOnTheRay)
{
    CArc arc = Arc(0, 0, 2, 0, 90);
    const double e = kGeomTolerance / 2.0;
    EXPECT_TRUE(arc.SpansAngle(arc.Sweep()));                    // the end direction
    EXPECT_FALSE(arc.SpansAngle(arc.Sweep() + 2.0 * 2.0 * e));   // 2e-6 / r beyond the end
    EXPECT_TRUE(arc.SpansAngle(kTwoPi - e / 2.0));               // just before the start
    EXPECT_FALSE(arc.SpansAngle(kPi));
    // On the ray through a point of the arc, at any distance.
    EXPECT_TRUE(arc.IsOnCircle(CDPoint(4, 4)));
    EXPECT_FALSE(arc.IsOnCircle(CDPoint(-4, 4)));
    // The centre's own direction is 0, which the arc starts at.
    EXPECT_TRUE(arc.IsOnCircle(CDPoint(0, 0)));
    CArc clockwise = Arc(0, 0, 2, 0, -90);
    EXPECT_TRUE(clockwise.IsOnCircle(CDPoint(1, -1)));
    EXPECT_FALSE(clockwise.IsOnCircle(CDPoint(1, 1)));
}

TEST(ArcQuery, AxisQuarterAndHalfUseExactCoordinates)
{
    const CShapePen pen = Plain();
    CArc half(CDPoint(0, 0), CDPoint(2, 0), CDPoint(-2, 0), kArcAnticlockwise, &pen, nullptr, kArcOpen, 1);
    EXPECT_TRUE(half.IsAxisQuarterOrHalf());
    CArc quarter(CDPoint(0, 0), CDPoint(0, 2), CDPoint(-2, 0), kArcAnticlockwise, &pen, nullptr, kArcOpen, 1);
    EXPECT_TRUE(quarter.IsAxisQuarterOrHalf());
    const double t = 1e-9;
    CArc turned(CDPoint(0, 0), CDPoint(2 * std::cos(t), 2 * std::sin(t)), CDPoint(-2 * std::cos(t), -2 * std::sin(t)),
                kArcAnticlockwise, &pen, nullptr, kArcOpen, 1);
    EXPECT_FALSE(turned.IsAxisQuarterOrHalf());
    EXPECT_FALSE(Arc(0, 0, 2, 10, 90).IsAxisQuarterOrHalf());
}

TEST(ArcQuery, DerivedPoints)
{
    CArc arc = Arc(1, 1, 2, 0, 180);
    CDPoint p;
    arc.PointAtHalfSweep(&p);
    EXPECT_NEAR(p.x, 1.0, 1e-9);
    EXPECT_NEAR(p.y, 3.0, 1e-9);
    arc.GetMidPoint(&p);
    EXPECT_NEAR(p.y, 3.0, 1e-9);
    // Between two points taken onto the arc; a point in the gap goes to the nearer end.
    arc.MidPointBetween(CDPoint(5, 1), CDPoint(1, 5), &p);   // 0 and 90 degrees: 45
    EXPECT_NEAR(p.x, 1 + std::sqrt(2.0), 1e-9);
    arc.MidPointBetween(CDPoint(1, -5), CDPoint(1, 5), &p);  // 270 lies nearer the end (180): 135
    EXPECT_NEAR(p.x, 1 - std::sqrt(2.0), 1e-9);
    arc.MidPointBetween(CDPoint(3, 0.5), CDPoint(1, 5), &p); // just below the start: 0 and 90
    EXPECT_NEAR(p.x, 1 + std::sqrt(2.0), 1e-9);
    EXPECT_TRUE(arc.PointAtFraction(4.0, 1, 4, &p));
    EXPECT_NEAR(p.x, 1 + 4 * std::cos(kPi / 4), 1e-9);
    EXPECT_FALSE(arc.PointAtFraction(5e-7, 1, 4, &p));

    // Along the arc, and along the tangent beyond the end.
    double angle = 0.0;
    ASSERT_TRUE(arc.PointAtDistance(kPi, &p, &angle, nullptr));   // a quarter of the way round r = 2
    EXPECT_NEAR(p.x, 1.0, 1e-9);
    EXPECT_NEAR(p.y, 3.0, 1e-9);
    EXPECT_NEAR(angle, kPi, 1e-9);
    ASSERT_TRUE(arc.PointAtDistance(2 * kPi + 10, &p, &angle, nullptr));
    EXPECT_NEAR(p.x, -1.0, 1e-6);
    EXPECT_NEAR(p.y, 1.0 - 10.0, 1e-6);
    EXPECT_NEAR(angle, kThreeHalfPi, 1e-6);
    // A distance too large to step round still answers an angle in [0, 2pi).
    ASSERT_TRUE(arc.PointAtDistance(-1e300, &p, &angle, nullptr));
    EXPECT_GE(angle, 0.0);
    EXPECT_LT(angle, kTwoPi);
}

TEST(ArcQuery, ProjectPointAndPointsOnCircle)
{
    CArc arc = Arc(0, 0, 2, 0, 90);
    EXPECT_EQ(arc.ProjectPoint(CDPoint(0, 2)), 1.0);
    EXPECT_EQ(arc.ProjectPoint(CDPoint(2, 0)), 0.0);
    EXPECT_NEAR(arc.ProjectPoint(CDPoint(1, 1)), 0.5, 1e-9);
    EXPECT_EQ(arc.ProjectPoint(CDPoint(1, -0.2)), 1.0);   // in the gap, nearer the start
    CDPoint pts[2];
    int n = 0;
    arc.GetPointsOnCircle(CDPoint(0, 0), pts, &n, nullptr);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(pts[0].x, 2.0);
    EXPECT_NEAR(pts[1].y, 2.0, 1e-12);
    arc.GetPointsOnCircle(CDPoint(3, 3), pts, &n, nullptr);   // the opposite foot lies off the arc
    ASSERT_EQ(n, 1);
    EXPECT_NEAR(pts[0].x, std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(arc.GetLength(), kPi, 1e-9);
    double k = 0.0;
    Arc(0, 0, 4, 0, -90).GetSignedCurvature(&k);
    EXPECT_EQ(k, -0.25);
    double sweep = 0.0;
    Arc(0, 0, 4, 0, -90).GetSignedSweep(&sweep);
    EXPECT_NEAR(sweep, -kHalfPi, 1e-9);
}

TEST(ArcQuery, CurvatureAtTurnsFromTheReference)
{
    CArc arc = Arc(0, 0, 1, 0, 180);
    double turn = 0.0, k = 0.0;
    // Towards the end (way 0) of an anticlockwise arc at its top: heading west, curving left.
    ASSERT_TRUE(arc.CurvatureAt(CDPoint(0, 1), 0.0, 0.0, 0, &turn, &k, FALSE));
    EXPECT_NEAR(turn, kPi, 1e-9);
    EXPECT_EQ(k, 1.0);
    ASSERT_TRUE(arc.CurvatureAt(CDPoint(0, 1), 0.0, 0.0, 1, &turn, &k, FALSE));
    EXPECT_NEAR(turn, 0.0, 1e-9);
    EXPECT_EQ(k, -1.0);
    // Nothing of the arc runs on past its ends.
    EXPECT_FALSE(arc.CurvatureAt(CDPoint(-1, 0), 0.0, 0.0, 0, &turn, &k, TRUE));
    EXPECT_FALSE(arc.CurvatureAt(CDPoint(1, 0), 0.0, 0.0, 1, &turn, &k, TRUE));
}

TEST(ArcSet, SettersKeepTheArcWhole)
{
    CArc arc = Arc(0, 0, 5, 0, 90);
    // Half circle of radius 5 from the start to a point 10 away.
    EXPECT_TRUE(arc.IsNotAtStart(CDPoint(5, 10)));
    EXPECT_NEAR(arc.Centre().y, 5.0, 1e-12);
    EXPECT_NEAR(arc.Radius(), 5.0, 1e-12);
    EXPECT_NEAR(arc.Sweep(), kPi, 1e-9);
    EXPECT_FALSE(arc.IsNotAtStart(arc.Start()));

    CArc moved = Arc(0, 0, 5, 0, 90);
    const double sweep = moved.Sweep();
    moved.RepositionTo(CDPoint(15, 2));
    EXPECT_NEAR(moved.Centre().x, 10.0, 1e-12);
    EXPECT_NEAR(moved.Centre().y, 2.0, 1e-12);
    EXPECT_NEAR(moved.Radius(), 5.0, 1e-12);
    EXPECT_NEAR(moved.Sweep(), sweep, 1e-12);

    // Raw: nothing derived changes until the caller rebuilds.
    CArc raw = Arc(0, 0, 5, 0, 90);
    raw.SetEndAtDistance(CDPoint(-1, 0), 5.0);
    EXPECT_NEAR(raw.Sweep(), kHalfPi, 1e-9);
    raw.Recalc();
    EXPECT_NEAR(raw.Sweep(), kPi, 1e-9);

    CArc swept = Arc(0, 0, 5, 0, 90);
    swept.SetStartAndSweep(CDPoint(0, 5), 45.0);
    EXPECT_NEAR(swept.End().x, -5 * std::cos(kPi / 4), 1e-9);
    swept.SetFromCentreAndAngle(CDPoint(0, 0), 180.0);
    EXPECT_NEAR(swept.End().y, -5.0, 1e-9);
    EXPECT_TRUE(swept.ScaleAlong(CDPoint(10, 5), 2.0));
    EXPECT_NEAR(swept.Radius(), 2.0, 1e-12);
    EXPECT_NEAR(swept.Centre().x, 2.0, 1e-12);
    EXPECT_FALSE(swept.ScaleAlong(swept.Start(), 2.0));

    CArc flip = Arc(0, 0, 5, 0, 90);
    flip.FlipToContain(CDPoint(1, 1));
    EXPECT_EQ(flip.Direction(), kArcAnticlockwise);
    flip.FlipToContain(CDPoint(-1, -1));
    EXPECT_EQ(flip.Direction(), kArcClockwise);
    EXPECT_NEAR(flip.Sweep(), kTwoPi - kHalfPi, 1e-9);
}

TEST(ArcSet, LayerAndPenReachTheCircleAndTheClosingPath)
{
    WithClosingPaths paths;
    CShapeBrush solid;
    solid.SetSolidColour(RGB(0, 0, 255));
    CArc pie = Arc(0, 0, 5, 0, 90, kArcPie, Plain(), &solid);
    ASSERT_TRUE(pie.SetLayer(4, nullptr));
    EXPECT_EQ(pie.Circle().GetLayer(), 4);
    EXPECT_EQ(pie.ClosingShape()->GetLayer(), 4);
    const CShapePen red(kPenStylePlain, 0.3, 10.0, RGB(255, 0, 0), 0);
    pie.SetPen(red);
    EXPECT_FALSE(pie.Circle().GetPen().Differs(red));
    EXPECT_FALSE(pie.ClosingShape()->GetPen().Differs(red));
    pie.SetPenFlag(17);
    EXPECT_EQ(pie.Circle().GetPenFlag(), 17);
    // The closing-shape switch: off drops the path's fill geometry without a rebuild; twice
    // off stays off; on again rebuilds.
    CShape* path = pie.ClosingShape();
    path->SetFillGeometryFlag(TRUE);
    pie.ReleaseAttachedTo(0);
    pie.ReleaseAttachedTo(0);
    EXPECT_EQ(pie.ClosingShapeFlag(), 0);
    EXPECT_EQ(pie.ClosingShape(), path);
    EXPECT_FALSE(path->GetFillGeometryFlag());
    pie.ReleaseAttachedTo(1);
    EXPECT_EQ(pie.ClosingShapeFlag(), 1);
    EXPECT_TRUE(pie.ClosingShape()->GetFillGeometryFlag());
}

TEST(ArcSet, ReversalKeepsDashesInPlace)
{
    // A plain pen: ends swapped, direction flipped, pen untouched.
    CArc plain = Arc(0, 0, 5, 0, 90);
    plain.ReverseDirection(0);
    EXPECT_NEAR(plain.Start().y, 5.0, 1e-12);
    EXPECT_EQ(plain.End().x, 5.0);
    EXPECT_EQ(plain.Direction(), kArcClockwise);
    EXPECT_EQ(plain.GetPenFlag(), 0);
    EXPECT_EQ(plain.GetPen().m_reversed, 0);

    // A pattern of 10 on an arc of length 5 pi: the phase at the end becomes the new start.
    const CShapePen dashed(5, 0.0, 10.0, 0, 20);
    CArc arc = Arc(0, 0, 5, 0, 90, kArcOpen, dashed);
    const double length = arc.GetLength();
    const int endPhase = (20 + static_cast<int>(std::floor(std::fmod(length / 10.0, 1.0) * 128))) % 128;
    EXPECT_EQ(arc.TestEndPoint(0), endPhase);
    arc.ReverseDirection(0);
    EXPECT_EQ(arc.GetPenFlag(), 128 - endPhase);
    EXPECT_EQ(arc.GetPen().m_reversed, 1);
    EXPECT_NEAR(arc.GetLength(), length, 1e-9);
    // A dashed arc whose end falls on phase 0 stores a whole period, 128, and draws as phase 0.
    const CShapePen whole(5, 0.0, kPi * 5 / 2, 0, 0);
    CArc exact = Arc(0, 0, 5, 0, 90, kArcOpen, whole);
    exact.ReverseDirection(0);
    EXPECT_EQ(exact.GetPenFlag(), 128);
}

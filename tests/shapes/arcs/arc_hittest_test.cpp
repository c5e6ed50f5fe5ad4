// The arc's intersections through the kinds' table, its distances, nearest points, box and
// handle tests.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "kinds/registerkinds.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/freeline.h"
#include "shapes/core/intersecttable.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"
#include "tests/shapes/arcs/arc_testsupport.h"

using namespace arctest;

namespace {

// Twice the cosine of 45 degrees, so (kR2, kR2) is the middle of the radius 2 quarter arc that the
// intersection tests use.
const double kR2 = std::sqrt(2.0);

// The shapes are held as factories, so a case can be listed before anything is built and the loop
// gets a fresh pair to own. A status left at kIntersectNone means the case makes no check on the
// result code.
struct Case {
    std::string what;
    std::function<CShape*()> first;
    std::function<CShape*()> second;
    std::vector<Hit> want;
    int status = kIntersectNone;
};

// Angles are in degrees and a negative sweep runs clockwise, so from 90 with sweep -90 covers the
// same curve as from 0 with sweep 90, with the ends swapped. The caller owns the returned shape.
CShape* NewArc(double cx, double cy, double r, double from, double sweep, int kind = kArcOpen)
{
    return new CArc(Arc(cx, cy, r, from, sweep, kind));
}

CShape* NewLine(double x1, double y1, double x2, double y2)
{
    const CShapePen pen = Plain();
    return new CLine(CDPoint(x1, y1), CDPoint(x2, y2), &pen, nullptr, 1);
}

CShape* NewFreeLine(double x1, double y1, double x2, double y2)
{
    auto* line = new CFreeLine;
    line->SetTwoPoints(CDPoint(x1, y1), CDPoint(x2, y2));
    line->Recalc();
    return line;
}

CShape* NewCircle(double cx, double cy, double r)
{
    const CShapePen pen = Plain();
    return new CCircle(CDPoint(cx, cy), r, 0.0, kCircleAnticlockwise, &pen, nullptr, 1);
}

CShape* NewPoint(double x, double y)
{
    return new CSinglePoint(CDPoint(x, y), Plain(), CShapeBrush(), 1, kPointGeometric);
}

}  // namespace

TEST(ArcIntersect, TableOfPairs)
{
    // IntersectShapes finds the routine for a pair through the table of kinds, so the kinds are
    // registered before the first call, in each test that intersects.
    RegisterShapeKinds();
    // Quarter arc about the origin, radius 2, from (2, 0) to (0, 2) anticlockwise.
    auto quarter = [] { return NewArc(0, 0, 2, 0, 90); };
    // Only points within the sweep count: the line along y = 0 also meets the circle at (-2, 0),
    // but that lies in the gap and is not expected. The circle touching outside has its centre 6
    // from the origin, which is 2 + 4, so there is one contact. For arcs of one circle the ends of
    // the shared stretch are expected: sweeps 0 to 90 and 45 to 135 share 45 to 90, giving (kR2,
    // kR2) and (0, 2).
    const std::vector<Case> cases = {
        {"line across the middle", quarter, [] { return NewLine(0, 0, 3, 3); }, {{kR2, kR2, 12}}},
        {"line through the circle, crossing at the arc's start", quarter, [] { return NewLine(-3, 0, 3, 0); },
         {{2, 0, 12}}},
        {"segment too short to reach", quarter, [] { return NewLine(0, 0, 1, 1); }, {}},
        {"line tangent at the top", quarter, [] { return NewLine(-3, 2, 3, 2); }, {{0, 2, 1}}},
        {"line through the gap only", quarter, [] { return NewLine(-3, -1, 3, -1); }, {}},
        {"free line missing the arc", quarter, [] { return NewFreeLine(-3, -1, 3, -1); }, {}},
        {"circle crossing twice", quarter, [] { return NewCircle(2, 2, 2); }, {{2, 0, 12}, {0, 2, 12}}},
        {"circle touching outside", quarter, [] { return NewCircle(3 * kR2, 3 * kR2, 4); }, {{kR2, kR2, 1}}},
        {"the arc's own circle", quarter, [] { return NewCircle(0, 0, 2); }, {{2, 0, 3}, {0, 2, 3}},
         kCircleResultCoincident},
        {"arc crossing", quarter, [] { return NewArc(2, 2, 2, 180, 90); }, {{2, 0, 12}, {0, 2, 12}}},
        {"arc of the same circle overlapping", quarter, [] { return NewArc(0, 0, 2, 45, 90); },
         {{kR2, kR2, 3}, {0, 2, 3}}, kCircleResultCoincident},
        {"identical arc", quarter, [] { return NewArc(0, 0, 2, 0, 90); }, {{2, 0, 6}, {0, 2, 6}},
         kCircleResultCoincident},
        {"identical arc reversed", quarter, [] { return NewArc(0, 0, 2, 90, -90); }, {{2, 0, 6}, {0, 2, 6}},
         kCircleResultCoincident},
        {"arc of the same circle in the gap", quarter, [] { return NewArc(0, 0, 2, 180, 45); }, {}},
        {"arc of the same circle sharing an end", quarter, [] { return NewArc(0, 0, 2, 90, 90); }, {{0, 2, 3}},
         kCircleResultCoincident},
        {"point near the end", quarter, [] { return NewPoint(5e-7, 2); }, {{0, 2, 13}}},
        {"point on the arc", quarter, [] { return NewPoint(kR2, kR2); }, {{kR2, kR2, 13}}},
        {"point off the arc", quarter, [] { return NewPoint(1, 1); }, {}},
        {"point on the circle in the gap", quarter, [] { return NewPoint(-2, 0); }, {}},
    };
    for (const Case& c : cases) {
        // Both shapes are owned here and are freed at the end of each pass.
        std::unique_ptr<CShape> a(c.first()), b(c.second());
        CDPointTypeListD points;
        // A new params for each case, so a result code from an earlier pair cannot satisfy this
        // one.
        CIntersectParams params;
        const int n = IntersectShapes(a.get(), b.get(), &points, &params);
        EXPECT_EQ(n, static_cast<int>(c.want.size())) << c.what;
        ExpectHits(Hits(points), c.want, c.what, 1e-6);
        // Cases without a named status still have their points checked above.
        if (c.status != kIntersectNone) {
            EXPECT_EQ(params.m_result, c.status) << c.what;
        }
        // The pair answers the same points the other way round.
        CDPointTypeListD back;
        // A separate list keeps these hits from adding to the first count. Only the count is
        // compared in this direction.
        IntersectShapes(b.get(), a.get(), &back, &params);
        EXPECT_EQ(back.GetCount(), n) << c.what << " (swapped)";
    }
}

TEST(ArcIntersect, AFreeLineCrossingAtAnEndTellsTheSideTheArcGoesOn)
{
    RegisterShapeKinds();
    std::unique_ptr<CShape> quarter(NewArc(0, 0, 2, 0, 90));
    // Through the end (0, 2) and the gap at (-2, 0): the body lies towards the start.
    for (auto [from, to] : {std::pair{CDPoint(-2, 0), CDPoint(0, 2)}, std::pair{CDPoint(0, 2), CDPoint(-2, 0)}}) {
        // Both directions of the same line are tried, which puts the body of the arc on opposite
        // sides in turn.
        std::unique_ptr<CShape> line(NewFreeLine(from.x, from.y, to.x, to.y));
        CDPointTypeListD points;
        CIntersectParams params;
        ASSERT_EQ(IntersectShapes(quarter.get(), line.get(), &points, &params), 1);
        // The expected label is worked out from the side on which the arc's middle lies, so the
        // test does not depend on which side the line calls positive.
        const int want = line->SideOfCDPoint(CDPoint(kR2, kR2), 0) > 0 ? 10 : 11;
        ExpectHits(Hits(points), {{0, 2, want}}, "one end", 1e-9);
    }
    // Through both ends: each end is labelled by the side of the middle of the arc.
    std::unique_ptr<CShape> chord(NewFreeLine(2, 0, 0, 2));
    CDPointTypeListD points;
    CIntersectParams params;
    ASSERT_EQ(IntersectShapes(quarter.get(), chord.get(), &points, &params), 2);
    // The chord is x + y = 2 and the middle's coordinates add up to about 2.83, so the middle is
    // clear of the chord and has a definite side. Both ends must carry the same label.
    const int want = chord->SideOfCDPoint(CDPoint(kR2, kR2), 0) > 0 ? 10 : 11;
    for (const Hit& h : Hits(points))
        EXPECT_EQ(h.kind, want);
}

TEST(ArcIntersect, ChordsAndPiesMeetThroughTheirClosingPath)
{
    RegisterShapeKinds();
    // Declared before the pie, so it is destroyed after it and remains for the whole of the pie's
    // life.
    WithClosingPaths paths;
    std::unique_ptr<CShape> pie(NewArc(0, 0, 2, 0, 90, kArcPie));
    std::unique_ptr<CShape> line(NewLine(-1, 1, 3, 1));
    CDPointTypeListD points;
    CIntersectParams params;
    // The arc at (sqrt 3, 1) and the radius from the centre up the y axis at (0, 1).
    EXPECT_EQ(IntersectShapes(pie.get(), line.get(), &points, &params), 2);
    // At y = 1 the arc has x = sqrt(4 - 1). The other radius lies along y = 0 and is not met.
    ExpectHits(Hits(points), {{std::sqrt(3.0), 1, 12}, {0, 1, 12}}, "pie", 1e-9);
}

TEST(ArcHitTest, DistancesAndNearestPoints)
{
    CArc arc = Arc(0, 0, 2, 0, 90, kArcOpen, Plain(0.4));
    // (3, 3) is 3 * kR2, about 4.243, from the centre, which leaves 2.243 to the curve. With TRUE
    // half the 0.4 pen width comes off as well, giving 2.043.
    EXPECT_NEAR(arc.DistanceTo(CDPoint(3, 3), nullptr, FALSE), 3 * kR2 - 2, 1e-9);
    EXPECT_NEAR(arc.DistanceTo(CDPoint(3, 3), nullptr, TRUE), 3 * kR2 - 2.2, 1e-9);
    // The direction of (2, -1) falls in the gap, so the distance is taken to the start (2, 0) and
    // not to the circle, which would be only about 0.236 away.
    EXPECT_NEAR(arc.DistanceTo(CDPoint(2, -1), nullptr, FALSE), 1.0, 1e-12);   // past the start
    EXPECT_EQ(arc.DistanceTo(CDPoint(2, 0), nullptr, TRUE), 0.0);              // never below 0

    CDPoint at;
    // The distance to beat goes in through best, so DBL_MAX lets the first candidate win.
    double best = DBL_MAX;
    CIntersectParams params;
    ASSERT_TRUE(arc.NearestPointForLocate(CDPoint(1.5, 1.5), &at, &best, &params));
    EXPECT_NEAR(at.x, kR2, 1e-9);
    EXPECT_EQ(params.m_result, kCircleNearestFoot);
    // An end wins only when strictly nearer than the foot.
    best = DBL_MAX;
    // This point lies just below the start's direction, where the arc has no foot, so the start is
    // the answer.
    ASSERT_TRUE(arc.NearestPointForLocate(CDPoint(2.5, -0.1), &at, &best, &params));
    EXPECT_EQ(at.x, 2.0);
    EXPECT_EQ(params.m_result, kCircleNearestEnd);
    // The foot is about 0.121 from (1.5, 1.5), which does not beat 0.01, so nothing is found.
    best = 0.01;
    EXPECT_FALSE(arc.NearestPointForLocate(CDPoint(1.5, 1.5), &at, &best, &params));
}

TEST(ArcHitTest, BoxTouches)
{
    // Boxes are given as left, top, right, bottom with y upwards, so top is the larger y.
    CArc arc = Arc(0, 0, 10, 0, 90);
    EXPECT_FALSE(arc.TouchesBox(CDRect(1, 2, 2, 1), nullptr));       // inside the circle
    EXPECT_TRUE(arc.TouchesBox(CDRect(9, 1, 11, -1), nullptr));      // holds the start
    // The corner (6, 6) is about 8.49 from the centre and (8, 8) about 11.31, so radius 10 passes
    // between them.
    EXPECT_TRUE(arc.TouchesBox(CDRect(6, 8, 8, 6), nullptr));        // the arc crosses it
    EXPECT_FALSE(arc.TouchesBox(CDRect(-12, 12, -8, 8), nullptr));   // beyond the extent
    // The nearest corner (7.5, 7.2) is about 10.4 from the centre. The box lies within the arc's
    // extent, so a test of extents alone would not reject it.
    EXPECT_FALSE(arc.TouchesBox(CDRect(7.5, 7.5, 8, 7.2), nullptr)); // outside the circle
    EXPECT_TRUE(arc.TouchesBox(CDRect(-1, 11, 11, -1), nullptr));    // holds it all
    EXPECT_FALSE(arc.TouchesBox(CDRect(-11, -5, -9, -6), nullptr));  // on the circle, in the gap
}

TEST(ArcHitTest, HandlesAndIdentity)
{
    CArc arc = Arc(0, 0, 1, 0, 90);
    CDrawParams ctx;
    ctx.m_map.deviceToWorldX = 1.0 / 4.0;   // a handle of 7 device units: 0.875 mm
    CDPoint handle;
    // The centre is about 0.453 away and the start about 0.552, so both are in reach and the
    // nearer one must be chosen.
    EXPECT_EQ(arc.HitTestHandles(CDPoint(0.45, 0.05), &ctx, &handle), kArcHandleHit);
    EXPECT_EQ(handle.x, 0.0);   // the centre is nearer than the start
    // The point is exactly 0.5 from both the centre and the start.
    EXPECT_EQ(arc.HitTestHandles(CDPoint(0.5, 0.0), &ctx, &handle), kArcHandleHit);
    EXPECT_EQ(handle.x, 1.0);   // a tie keeps the start
    EXPECT_EQ(arc.HitTestHandles(CDPoint(5, 5), &ctx, &handle), -1);

    CArc same = Arc(0, 0, 1, 0, 90), reversed = Arc(0, 0, 1, 90, -90), other = Arc(0, 0, 1, 0, 90, kArcPie);
    // The answer is 1 for the same arc in the same direction, 2 for the same curve run the other
    // way, and 0 otherwise. The 2 is given only when the second argument allows reversal.
    EXPECT_EQ(arc.IsSameAs(&same, FALSE), 1);
    EXPECT_EQ(arc.IsSameAs(&reversed, FALSE), 0);
    EXPECT_EQ(arc.IsSameAs(&reversed, TRUE), 2);
    // The curve is the same, but an open arc and a pie are different shapes even when reversal is
    // allowed.
    EXPECT_EQ(arc.IsSameAs(&other, TRUE), 0);
    // IsAtPoint accepts the centre, while IsEndAtPoint refuses it and accepts the end (0, 1).
    EXPECT_TRUE(arc.IsAtPoint(CDPoint(0, 0), nullptr));
    EXPECT_FALSE(arc.IsEndAtPoint(CDPoint(0, 0), nullptr));
    EXPECT_TRUE(arc.IsEndAtPoint(CDPoint(0, 1), nullptr));
}

// Where a curve meets lines, infinite lines, circles, arcs, other curves and itself: each
// crossing lies on the exact partner and on the curve, not only on a chord.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/dpointtypelist.h"
#include "foundation/intersect.h"
#include "foundation/intersectparams.h"
#include "kinds/registerkinds.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/freeline.h"
#include "shapes/core/intersecttable.h"
#include "shapes/core/shapekinds.h"
#include "shapes/curves/curve.h"
#include "shapes/lines/line.h"

namespace {

const CShapePen kIntersectPen(kPenStylePlain, 0.0, 10.0, 0, 0);

// The degree follows from the number of points, as three make a quadratic and four a cubic.
std::unique_ptr<CCurve> IntersectCurve(std::initializer_list<CDPoint> points)
{
    std::vector<CDPoint> p(points);
    return std::unique_ptr<CCurve>(CCurve::Make(static_cast<int>(p.size()) - 1, p.data(), kIntersectPen, CShapeBrush(), 1));
}

// A crossing as plain values; kind holds the type of the list node, which the tests compare with
// the kCurveCross constants.
struct Found {
    CDPoint point;
    int kind;
};

// Asks a for its crossings with b, so swapping the arguments exercises the other shape's side of
// the work. The returned count must agree with the number of nodes in the list.
std::vector<Found> Hits(CShape* a, CShape* b)
{
    CDPointTypeListD list;
    CIntersectParams params;
    const int n = a->IntersectWithShape(b, &list, &params);
    std::vector<Found> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CDPointType* node = list.GetNextNode(pos);
        // Point and type are copied out here, so nothing in the result refers to a node once
        // DeleteAll has run.
        out.push_back({CDPoint(node->x, node->y), node->type});
    }
    EXPECT_EQ(n, static_cast<int>(out.size()));
    list.DeleteAll();
    return out;
}

// The distance from a point to the exact curve: the best of a dense sampling, polished by
// Newton steps on (B(t) - p) . B'(t) = 0. Independent of the curve's own chords.
double ExactDistance(const CCurve& curve, const CDPoint& p)
{
    const BezierPiece b = curve.Piece();
    double bestT = 0.0, best = 1e300;
    // 2001 samples, 0.0005 apart in t, pick the starting point. Newton steps alone could settle on
    // another place where the distance is stationary, such as a farthest point.
    for (int i = 0; i <= 2000; ++i) {
        const double t = i / 2000.0;
        const BezierPoint q = BezierPointAt(b, t);
        const double d = std::hypot(q.x - p.x, q.y - p.y);
        if (d < best) {
            best = d;
            bestT = t;
        }
    }
    double t = bestT;
    for (int i = 0; i < 30; ++i) {
        const BezierPoint q = BezierPointAt(b, t), d1 = BezierDerivative(b, t), d2 = BezierSecondDerivative(b, t);
        // f is half the derivative of the squared distance, and df below is the derivative of f,
        // which is why the second derivative of the curve comes in.
        const double f = (q.x - p.x) * d1.x + (q.y - p.y) * d1.y;
        const double df = d1.x * d1.x + d1.y * d1.y + (q.x - p.x) * d2.x + (q.y - p.y) * d2.y;
        // A zero slope would divide by zero; stopping keeps the t reached so far.
        if (df == 0.0)
            break;
        // The clamp keeps t on the curve, so a point beyond an end is measured to that end and not
        // to the polynomial running on.
        t = std::clamp(t - f / df, 0.0, 1.0);
    }
    const BezierPoint q = BezierPointAt(b, t);
    // If the steps have led to a worse place, the best sample still stands.
    return std::min(best, std::hypot(q.x - p.x, q.y - p.y));
}

// Far smaller than the 1e-3 the drawing test allows between chord ends and curve, so a crossing
// that lies merely on a chord would be noticed.
constexpr double kOnTolerance = 1e-9;

} // namespace

TEST(CurveIntersect, CrossingsLieOnTheCurveAndOnTheExactPartner)
{
    RegisterShapeKinds();
    // Here y = 30t(1 - t), which peaks at (5,7.5), while x rises steadily from 0 to 10. So the
    // level line y = 5 crosses twice and the upright line x = 3 once.
    const auto hump = IntersectCurve({CDPoint(0, 0), CDPoint(0, 10), CDPoint(10, 10), CDPoint(10, 0)});
    const CDPoint centre(5, 0);
    struct Case {
        const char* name;
        std::function<CShape*()> make;
        std::size_t count;
        // Distance from the exact partner, written as a formula. It is null where the partner is
        // itself a curve, and ExactDistance is used in its place.
        std::function<double(const CDPoint&)> offPartner;
    };
    // The slanted line rises 3 over 12, and dividing the vertical offset by hypot(1, 3/12) makes
    // it a perpendicular distance. The circle of radius 6 is crossed twice because the ends of the
    // hump are 5 from its centre and the top 7.5.
    const std::vector<Case> cases = {
        {"line", [] { return new CLine(CDPoint(-1, 5), CDPoint(11, 5), &kIntersectPen, nullptr, 1); }, 2,
         [](const CDPoint& p) { return std::fabs(p.y - 5.0); }},
        {"slanted line", [] { return new CLine(CDPoint(-1, 1), CDPoint(11, 4), &kIntersectPen, nullptr, 1); }, 2,
         [](const CDPoint& p) { return std::fabs((p.y - 1) - (p.x + 1) * 3.0 / 12.0) / std::hypot(1.0, 3.0 / 12.0); }},
        {"infinite line",
         [] {
             CShape* line = NewFreeLine(1);
             SetFreeLineThrough(line, CDPoint(3, -50), CDPoint(3, 50));
             return line;
         },
         1, [](const CDPoint& p) { return std::fabs(p.x - 3.0); }},
        {"circle", [&] { return new CCircle(centre, 6.0, 0.0, kCircleAnticlockwise, &kIntersectPen, nullptr, 1); }, 2,
         [&](const CDPoint& p) { return std::fabs(p.Distance(centre) - 6.0); }},
        {"arc over the left crossing only",
         [&] {
             // Running anticlockwise from (5,6) to (-1,0), the arc covers the upper left quarter
             // of that circle. The check below adds 1 for a point on the right half, so a crossing
             // on the missing part fails.
             return new CArc(centre, CDPoint(5, 6), CDPoint(-1, 0), kArcAnticlockwise, &kIntersectPen, nullptr, kArcOpen, 1);
         },
         1, [&](const CDPoint& p) { return std::fabs(p.Distance(centre) - 6.0) + (p.x < 5.0 ? 0.0 : 1.0); }},
        {"curve", [] { return IntersectCurve({CDPoint(0, 8), CDPoint(0, -2), CDPoint(10, -2), CDPoint(10, 8)}).release(); }, 2,
         nullptr},
        {"quadratic", [] { return IntersectCurve({CDPoint(-2, 1), CDPoint(5, 12), CDPoint(12, 1)}).release(); }, 2, nullptr},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CShape> other(c.make());
        const std::vector<Found> hits = Hits(hump.get(), other.get());
        ASSERT_EQ(hits.size(), c.count) << c.name;
        for (const Found& h : hits) {
            EXPECT_LT(ExactDistance(*hump, h.point), kOnTolerance) << c.name;
            if (c.offPartner) {
                EXPECT_LT(c.offPartner(h.point), kOnTolerance) << c.name;
            } else {
                // The cast holds because the cases without a formula are the two whose partner
                // comes from IntersectCurve.
                EXPECT_LT(ExactDistance(*static_cast<CCurve*>(other.get()), h.point), kOnTolerance) << c.name;
            }
        }
        // Either order gives the same points.
        const std::vector<Found> back = Hits(other.get(), hump.get());
        // Equal counts, and a match for every hit, are required; the order of the points in the
        // two lists is free.
        ASSERT_EQ(back.size(), hits.size()) << c.name;
        for (const Found& h : hits) {
            bool there = false;
            for (const Found& b : back)
                there = there || b.point.Equals(h.point);
            EXPECT_TRUE(there) << c.name;
        }
    }
}

TEST(CurveIntersect, LoopsEndsAndIdenticalCurves)
{
    RegisterShapeKinds();
    // Control legs that cross: one loop crossing, on the curve, on its axis of symmetry.
    const auto loop = IntersectCurve({CDPoint(0, 0), CDPoint(12, 10), CDPoint(-2, 10), CDPoint(10, 0)});
    CDPointTypeListD self;
    CIntersectParams params;
    ASSERT_EQ(loop->IntersectSelf(&self, &params), 1);
    POSITION pos = self.GetHeadPosition();
    const CDPointType* crossing = self.GetNextNode(pos);
    // The control points mirror each other about x = 5, so the crossing must lie there. It is
    // where t(1 - t) = 5/26, at t of about 0.26 and 0.74, which puts y near 5.77.
    EXPECT_NEAR(crossing->x, 5.0, kOnTolerance);
    EXPECT_LT(ExactDistance(*loop, CDPoint(crossing->x, crossing->y)), kOnTolerance);
    // The same list is handed to the next two calls, so it is emptied first.
    self.DeleteAll();
    // Legs that do not cross: no loop.
    const auto hump = IntersectCurve({CDPoint(0, 0), CDPoint(0, 10), CDPoint(10, 10), CDPoint(10, 0)});
    EXPECT_EQ(hump->IntersectSelf(&self, &params), 0);
    const auto quadratic = IntersectCurve({CDPoint(0, 0), CDPoint(5, 10), CDPoint(10, 0)});
    EXPECT_EQ(quadratic->IntersectSelf(&self, &params), 0);

    // The curve against itself or its reversed copy: the loop and both ends as identical ends.
    std::unique_ptr<CCurve> reversed(static_cast<CCurve*>(loop->CreateCopy(FALSE)));
    reversed->ReverseDirection(0);
    for (CShape* same : {static_cast<CShape*>(loop.get()), static_cast<CShape*>(reversed.get())}) {
        const std::vector<Found> hits = Hits(loop.get(), same);
        // One hit for the loop crossing and one for each end; the count below then separates the
        // two identical ends from the crossing by kind.
        ASSERT_EQ(hits.size(), 3u);
        int ends = 0;
        for (const Found& h : hits)
            ends += h.kind == kCurveCrossIdentical;
        EXPECT_EQ(ends, 2);
    }

    // End to end with extents touching only along an edge: the shared end once, kind 0.
    const auto right = IntersectCurve({CDPoint(10, 0), CDPoint(12, -4), CDPoint(18, -4), CDPoint(20, 0)});
    const std::vector<Found> joint = Hits(hump.get(), right.get());
    ASSERT_EQ(joint.size(), 1u);
    EXPECT_TRUE(joint[0].point.Equals(CDPoint(10, 0)));
    EXPECT_EQ(joint[0].kind, kCurveCrossEnd);
}

TEST(CurveIntersect, CollapsedAndFarCurvesAnswerAsPointsOrNothing)
{
    RegisterShapeKinds();
    const auto hump = IntersectCurve({CDPoint(0, 0), CDPoint(0, 10), CDPoint(10, 10), CDPoint(10, 0)});
    // The hump shifted by 100 both ways, so the extents are far apart.
    const auto far = IntersectCurve({CDPoint(100, 100), CDPoint(100, 110), CDPoint(110, 110), CDPoint(110, 100)});
    EXPECT_TRUE(Hits(hump.get(), far.get()).empty());
    // A curve collapsed onto a point of the hump meets it there.
    const CDPoint top = hump->PointAt(0.5);
    // Four equal control points still make a cubic by count, but one without length, which
    // IsDegenerate confirms before the crossing is asked for.
    const auto dot = IntersectCurve({top, top, top, top});
    ASSERT_TRUE(dot->IsDegenerate());
    const std::vector<Found> hits = Hits(dot.get(), hump.get());
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_LT(hits[0].point.Distance(top), 1e-6);
}

// The closest approach: the nearest point of the flattening against the partner, as a record
// between the two, the curve on the side that was asked first; nothing beyond the tolerance.
TEST(CurveIntersect, ClosestApproachFromEitherSide)
{
    RegisterShapeKinds();
    auto arch = IntersectCurve({{0, 0}, {0, 8}, {10, 8}, {10, 0}});   // top at (5, 6)
    // The gap to the arch is 1, from y = 6 to y = 7, so the record is expected at 6.5. The
    // tolerance 2 takes it in and 0.5 does not. For the two curves the gap runs from 6 to 7.5,
    // with its middle at 6.75.
    CLine above(CDPoint(0, 7), CDPoint(10, 7), &kIntersectPen, nullptr, 1);
    auto other = IntersectCurve({{0, 9}, {0, 7}, {10, 7}, {10, 9}});   // bottom at (5, 7.5)
    CIntersectParams params;
    struct Case {
        const char* name;
        CShape* asked;
        CShape* partner;
        double tolerance;
        double y;       // of the record, halfway across the gap; NAN: none
    };
    const Case cases[] = {
        {"curve and line", arch.get(), &above, 2.0, 6.5},
        {"line and curve", &above, arch.get(), 2.0, 6.5},
        {"two curves", arch.get(), other.get(), 2.0, 6.75},
        {"beyond the tolerance", arch.get(), &above, 0.5, NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIntersectListD list;
        c.asked->IntersectionList(c.partner, c.tolerance, &list, nullptr, &params);
        // NAN is unequal even to itself, so a plain comparison could not pick out this case.
        if (std::isnan(c.y)) {
            EXPECT_TRUE(list.IsEmpty());
            continue;
        }
        ASSERT_FALSE(list.IsEmpty());
        const auto* record = static_cast<const CIntersect*>(list.GetHead());
        EXPECT_EQ(record->kind, kCurveCrossApproach);
        EXPECT_NEAR(record->x, 5.0, 1e-9);
        EXPECT_NEAR(record->y, c.y, 1e-9);
        EXPECT_EQ(record->first.shape, c.asked);
        EXPECT_EQ(record->second.shape, c.partner);
        // The arch is the second side when the line is asked first, so its side is found by
        // pointer before the parameter is read. The top of the arch is at t = 0.5.
        const CIntersect::Side& onArch = record->first.shape == arch.get() ? record->first : record->second;
        EXPECT_NEAR(onArch.parameter, 0.5, 1e-9);
        list.DeleteAll();
    }
}

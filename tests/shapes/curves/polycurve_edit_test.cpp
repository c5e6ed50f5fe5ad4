// A poly-curve's intersections, clean-up, direction and comparison.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/dpointtypelist.h"
#include "foundation/geomconst.h"
#include "foundation/intersect.h"
#include "foundation/intersectparams.h"
#include "shapes/core/intersecttable.h"
#include "tests/shapes/curves/polycurve_edit_testsupport.h"

using namespace pcedittest;

namespace {

// Copies the points out before emptying the list, so a test can hand the same list to its next
// intersection call and see only the new hits.
std::vector<CDPoint> Points(CDPointTypeListD& list)
{
    std::vector<CDPoint> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(list.GetNextNode(pos)->GetPoint());
    list.DeleteAll();
    return out;
}

// Each axis is checked by itself and the limit is strict, so a point exactly one tolerance away
// does not match. One match is enough and extra points go unnoticed, so the callers check the
// number of hits separately.
bool Has(const std::vector<CDPoint>& points, double x, double y, double tolerance = 1e-6)
{
    for (const CDPoint& p : points) {
        if (std::fabs(p.x - x) < tolerance && std::fabs(p.y - y) < tolerance)
            return true;
    }
    return false;
}

}  // namespace

TEST(PolyCurveIntersect, EverySegmentAnswersWhicheverShapeAsks)
{
    // An L: (0,0) to (4,0), then up to (4,4).
    auto ell = Polyline({CDPoint(0, 0), CDPoint(4, 0), CDPoint(4, 4)});
    // This line stops at x = 2 and so never reaches the second leg at x = 4. The next one starts
    // at x = 3 at a height of 2, clear of the first leg.
    std::unique_ptr<CLine> across(NewLine(2, -1, 2, 1));
    std::unique_ptr<CLine> level(NewLine(3, 2, 6, 2));
    // The first leg of this one runs up x = 1 and meets y = 0 at (1,0). The second climbs 2 over 4
    // units, so at x = 4 it is at 1 + 3/2 = 2.5.
    auto other = Polyline({CDPoint(1, -1), CDPoint(1, 1), CDPoint(5, 3)});
    struct Case {
        const char* what;
        CShape* shape;
        std::vector<CDPoint> want;
    } cases[] = {
        {"line across the first leg", across.get(), {CDPoint(2, 0)}},
        {"line across the second leg", level.get(), {CDPoint(4, 2)}},
        {"another poly-curve", other.get(), {CDPoint(1, 0), CDPoint(4, 2.5)}},
    };
    for (const Case& c : cases) {
        // Each pair is asked in both orders, because the answer must not depend on which shape
        // comes first in the call.
        for (bool polyFirst : {true, false}) {
            CDPointTypeListD found(10);
            CIntersectParams params;
            const int n = polyFirst ? IntersectShapes(ell.get(), c.shape, &found, &params)
                                    : IntersectShapes(c.shape, ell.get(), &found, &params);
            const std::vector<CDPoint> points = Points(found);
            // The count rules out extra or repeated hits, and the loop after it rules out wrong
            // ones. Neither check is enough without the other.
            EXPECT_EQ(n, static_cast<int>(c.want.size())) << c.what << (polyFirst ? "" : " (asked the other way)");
            for (const CDPoint& p : c.want)
                EXPECT_TRUE(Has(points, p.x, p.y)) << c.what << " misses " << p.x << "," << p.y;
        }
    }
}

TEST(PolyCurveIntersect, CurvedSegmentsAnswerAsCurves)
{
    // One cubic arch from (0,0) to (4,0), 1.5 high; the line y = 1 crosses it twice, at
    // t = (1 -+ 1/sqrt(3)) / 2.
    auto arch = Poly({{0, 0, kNodeMoveTo}, {1, 2, kNodeCubicControl}, {3, 2, kNodeCubicControl}, {4, 0, kNodeCubicEnd}});
    std::unique_ptr<CLine> level(NewLine(-1, 1, 5, 1));
    auto crossing = Polyline({CDPoint(2, -1), CDPoint(2, 3)});
    // With both controls at height 2 the arch is y = 6t(1 - t). Setting that to 1 gives the two
    // roots above, and this is the smaller one, about 0.211.
    const double t = (1.0 - 1.0 / std::sqrt(3.0)) / 2.0;
    // The cubic's x at that t, with the Bernstein factors already multiplied by the control
    // abscissas 1, 3 and 4. It comes to about 0.749. The arch is symmetric about x = 2, so the
    // other crossing is at 4 - x, about 3.251.
    const double x = 3 * (1 - t) * (1 - t) * t + 9 * (1 - t) * t * t + 4 * t * t * t;
    CIntersectParams params;
    CDPointTypeListD found(10);
    EXPECT_EQ(IntersectShapes(level.get(), arch.get(), &found, &params), 2);
    std::vector<CDPoint> points = Points(found);
    EXPECT_TRUE(Has(points, x, 1, 1e-4));
    EXPECT_TRUE(Has(points, 4 - x, 1, 1e-4));
    // Two poly-curves: the straight one meets the arch at its top.
    EXPECT_EQ(IntersectShapes(arch.get(), crossing.get(), &found, &params), 1);
    // The arch passes x = 2 at t = 1/2, where y = 6/4 = 1.5. The list could be used again for this
    // call because Points emptied it.
    points = Points(found);
    EXPECT_TRUE(Has(points, 2, 1.5, 1e-4));
}

TEST(PolyCurveIntersect, DegeneratePolyCurveAnswersAsItsPoint)
{
    // A lone move-to has a position but no segment to intersect, so a hit can only come from the
    // point itself.
    auto dot = Poly({{3, 3, kNodeMoveTo}});
    ASSERT_TRUE(dot->IsDegenerate());
    // This line is y = x and runs through (3,3). The next one is y = x + 1, which is at 4 when x =
    // 3 and so misses the point.
    std::unique_ptr<CLine> through(NewLine(0, 0, 6, 6));
    std::unique_ptr<CLine> past(NewLine(0, 1, 6, 7));
    CDPointTypeListD found(10);
    CIntersectParams params;
    EXPECT_EQ(dot->IntersectWithShape(through.get(), &found, &params), 1);
    EXPECT_TRUE(Has(Points(found), 3, 3));
    EXPECT_EQ(dot->IntersectWithShape(past.get(), &found, &params), 0);
}

TEST(PolyCurveIntersect, SelfCrossingsAndOpenEnds)
{
    CIntersectParams params;
    // An open polyline of three legs that does not cross itself: its two ends.
    auto open = Polyline({CDPoint(0, 0), CDPoint(1, 0), CDPoint(1, 1), CDPoint(2, 1)});
    CIntersectListD records(10);
    // An assertion and not an expectation, because the head and tail records are dereferenced
    // straight after it.
    ASSERT_EQ(open->IntersectOpenEnds(&records, 0, &params), 2);
    auto* start = static_cast<CIntersect*>(records.GetHead());
    auto* end = static_cast<CIntersect*>(records.GetTail());
    EXPECT_EQ(start->kind, 6);
    EXPECT_EQ(start->x, 0.0);
    // Pieces are numbered from 1 and the parameter runs from 0 to 1 along a piece. The start is
    // therefore piece 1 at 0, and the end of three legs is piece 3 at 1. The start is read from
    // the record's first side and the end from its second.
    EXPECT_EQ(start->first.pieceIndex, 1);
    EXPECT_EQ(start->first.parameter, 0.0);
    EXPECT_EQ(end->x, 2.0);
    EXPECT_EQ(end->y, 1.0);
    EXPECT_EQ(end->second.pieceIndex, 3);
    EXPECT_EQ(end->second.parameter, 1.0);
    EXPECT_EQ(end->second.shape, open.get());
    records.DeleteAll();

    // A closed square: its corners are joins, and it has no open end.
    auto square = Polyline({CDPoint(0, 0), CDPoint(4, 0), CDPoint(4, 4), CDPoint(0, 4), CDPoint(0, 0)});
    CDPointTypeListD points(10);
    EXPECT_EQ(square->IntersectSelf(&points, &params), 0);
    EXPECT_EQ(square->IntersectOpenEnds(&records, 0, &params), 0);
    // Against itself (through the table, as the cutting commands ask) nothing either.
    EXPECT_EQ(IntersectShapes(square.get(), square.get(), &points, &params), 0);

    // A figure eight crosses itself once; the crossing is listed for each of its two legs.
    auto eight = Polyline({CDPoint(0, 0), CDPoint(2, 2), CDPoint(2, 0), CDPoint(0, 2), CDPoint(0, 0)});
    // The first leg lies on y = x and the third on y = 2 - x, so they meet at (1,1). That one
    // crossing counts twice, once from each leg.
    EXPECT_EQ(eight->IntersectSelf(&points, &params), 2);
    const std::vector<CDPoint> crossings = Points(points);
    ASSERT_EQ(crossings.size(), 2u);
    EXPECT_TRUE(Has(crossings, 1, 1));
    // The eight ends where it starts and has no loose ends, yet two records are expected, the same
    // number as its self-crossing gives above.
    EXPECT_EQ(eight->IntersectOpenEnds(&records, 0, &params), 2);
    records.DeleteAll();
}

// Simplify answers TRUE for a closed rectangle with sides along the axes, whichever way round it
// runs. An open outline, a slanted side or a turned rectangle gives FALSE.
TEST(PolyCurveCleanUp, RectangleTest)
{
    // Used to turn the 4 by 2 rectangle about the origin: (4,0) goes to (4c, 4s), about (3.46, 2),
    // and (0,2) goes to (-2s, 2c), about (-1, 1.73). The result is still a true rectangle, so its
    // FALSE comes from the direction of its sides alone.
    const double c = std::cos(kPi / 6.0), s = std::sin(kPi / 6.0);
    struct Case {
        const char* what;
        std::unique_ptr<CPolyCurve> curve;
        BOOL want;
    };
    Case cases[] = {
        {"rectangle", Polyline({CDPoint(0, 0), CDPoint(4, 0), CDPoint(4, 2), CDPoint(0, 2), CDPoint(0, 0)}), TRUE},
        {"rectangle starting upwards", Polyline({CDPoint(0, 0), CDPoint(0, 2), CDPoint(4, 2), CDPoint(4, 0), CDPoint(0, 0)}),
         TRUE},
        {"rotated by 30 degrees",
         Polyline({CDPoint(0, 0), CDPoint(4 * c, 4 * s), CDPoint(4 * c - 2 * s, 4 * s + 2 * c), CDPoint(-2 * s, 2 * c),
                   CDPoint(0, 0)}),
         FALSE},
        {"three right sides and a slanted fourth",
         Polyline({CDPoint(0, 0), CDPoint(4, 0), CDPoint(4, 2), CDPoint(1, 2), CDPoint(0, 0)}), FALSE},
        {"open", Polyline({CDPoint(0, 0), CDPoint(4, 0), CDPoint(4, 2), CDPoint(0, 2)}), FALSE},
    };
    for (Case& k : cases)
        EXPECT_EQ(k.curve->Simplify(), k.want) << k.what;
}

TEST(PolyCurveCleanUp, ZeroLengthPiecesGo)
{
    // A line, a cubic and a quadratic chain that each stay on one point, set between real lines.
    // Only the move-to and the line-tos to (2,0), (2,2) and (3,3) may survive, so a collapsed
    // curve has to lose its controls together with its end node.
    auto curve = Poly({{0, 0, 0}, {0, 0, 1}, {2, 0, 1}, {2, 0, 2}, {2, 0, 2}, {2, 0, 3}, {2, 2, 1},
                       {2, 2, 4}, {2, 2, 4}, {2, 2, 5}, {3, 3, 1}});
    EXPECT_TRUE(curve->RemoveZeroLengthSegments());
    EXPECT_EQ(Nodes(curve.get()), "0(0,0) 1(2,0) 1(2,2) 1(3,3)");
    // Here the only piece has no length, and the call answers FALSE where the curve above, which
    // keeps real pieces, gets TRUE.
    auto dot = Poly({{1, 1, 0}, {1, 1, 1}});
    EXPECT_FALSE(dot->RemoveZeroLengthSegments());
}

TEST(PolyCurveCleanUp, MergingPiecesThatOneLineCanReplace)
{
    CIntersectParams params;
    struct Case {
        const char* what;
        std::unique_ptr<CPolyCurve> curve;
        // Tells whether anything was merged, not how often: the row with three legs in line loses
        // two nodes and still wants 1.
        int want;
        const char* nodes;
    };
    // In the closing-point row the last leg, (0,0) to (2,0), and the first, (2,0) to (4,0), form
    // one side. Merging them across the closing point moves the start to (0,0) and leaves five
    // nodes of six.
    Case cases[] = {
        {"two legs in line", Polyline({CDPoint(0, 0), CDPoint(1, 0), CDPoint(3, 0), CDPoint(3, 2)}), 1,
         "0(0,0) 1(3,0) 1(3,2)"},
        {"three legs in line, over two passes",
         Polyline({CDPoint(0, 0), CDPoint(1, 0), CDPoint(2, 0), CDPoint(3, 0)}), 1, "0(0,0) 1(3,0)"},
        {"the closing point in the middle of a side",
         Polyline({CDPoint(2, 0), CDPoint(4, 0), CDPoint(4, 4), CDPoint(0, 4), CDPoint(0, 0), CDPoint(2, 0)}), 1,
         "0(0,0) 1(4,0) 1(4,4) 1(0,4) 1(0,0)"},
        {"corners only", Polyline({CDPoint(0, 0), CDPoint(1, 0), CDPoint(1, 1)}), 0, "0(0,0) 1(1,0) 1(1,1)"},
    };
    for (Case& c : cases) {
        // One params object serves all the cases, so the counter is cleared to hold the limit of 5
        // against each case alone.
        params.m_passesUsed = 0;
        EXPECT_EQ(c.curve->MergeSegments(0, &params, 0, nullptr), c.want) << c.what;
        EXPECT_EQ(Nodes(c.curve.get()), c.nodes) << c.what;
        EXPECT_LE(params.m_passesUsed, 5) << c.what;
    }
}

TEST(PolyCurveCleanUp, RawEndPointsAndLastSegment)
{
    // The last move-to starts nothing. In the result it is gone, and the line-to before it carries
    // the new end point.
    auto trailing = Poly({{0, 0, 0}, {1, 0, 1}, {2, 0, 0}});
    EXPECT_TRUE(trailing->SetEndPoint(CDPoint(5, 5)));
    EXPECT_EQ(Nodes(trailing.get()), "0(0,0) 1(5,5)");
    // The two setters differ on an empty curve: there is no end to move, so SetEndPoint refuses,
    // while SetStartPoint creates the move-to.
    auto empty = Poly({});
    EXPECT_FALSE(empty->SetEndPoint(CDPoint(1, 1)));
    EXPECT_TRUE(empty->SetStartPoint(CDPoint(1, 1)));
    EXPECT_EQ(Nodes(empty.get()), "0(1,1)");

    auto six = Poly({{0, 0, 0}, {1, 1, 2}, {2, 1, 2}, {3, 0, 3}, {4, 0, 1}, {5, 0, 1}});
    // One call takes off both trailing line-tos. The cubic before them keeps its two controls and
    // its end.
    six->RemoveLastSegment(0);
    EXPECT_EQ(Nodes(six.get()), "0(0,0) 2(1,1) 2(2,1) 3(3,0)");
}

TEST(PolyCurveDirection, ReversingRunsEverySegmentBackwards)
{
    struct Case {
        const char* what;
        std::unique_ptr<CPolyCurve> curve;
        const char* want;
    };
    // The points come out in reverse order, but the types must be dealt out afresh: the old last
    // point becomes the move-to, and the old start takes the type that ends its piece. With two
    // sub-paths their order turns round too, so (6,5) leads.
    Case cases[] = {
        {"one cubic", Poly({{0, 0, 0}, {1, 1, 2}, {2, 1, 2}, {3, 0, 3}}), "0(3,0) 2(2,1) 2(1,1) 3(0,0)"},
        {"a polyline", Polyline({CDPoint(0, 0), CDPoint(1, 0), CDPoint(1, 1)}), "0(1,1) 1(1,0) 1(0,0)"},
        {"two sub-paths", Poly({{0, 0, 0}, {1, 0, 1}, {5, 5, 0}, {6, 5, 1}}), "0(6,5) 1(5,5) 0(1,0) 1(0,0)"},
        {"a quadratic chain", Poly({{0, 0, 0}, {1, 2, 4}, {3, 2, 4}, {4, 0, 5}}),
         "0(4,0) 4(3,2) 4(1,2) 5(0,0)"},
    };
    for (Case& c : cases) {
        c.curve->ReverseDirection(0);
        EXPECT_EQ(Nodes(c.curve.get()), c.want) << c.what;
    }
}

// IsSameAs answers 1 for the same run, 2 for the same outline run backwards and 0 for anything
// else. The reverse match counts only when the second argument is 1, as the two calls with the
// backwards square show.
TEST(PolyCurveDirection, SameOutlinePossiblyRunTheOtherWay)
{
    auto square = Polyline({CDPoint(0, 0), CDPoint(4, 0), CDPoint(4, 4), CDPoint(0, 4), CDPoint(0, 0)});
    auto backwards = Polyline({CDPoint(0, 0), CDPoint(0, 4), CDPoint(4, 4), CDPoint(4, 0), CDPoint(0, 0)});
    auto copy = Polyline({CDPoint(0, 0), CDPoint(4, 0), CDPoint(4, 4), CDPoint(0, 4), CDPoint(0, 0)});
    // Lacks only the closing leg, which is enough to make it a different outline.
    auto shorter = Polyline({CDPoint(0, 0), CDPoint(4, 0), CDPoint(4, 4), CDPoint(0, 4)});
    std::unique_ptr<CLine> line(NewLine(0, 0, 4, 4));
    EXPECT_EQ(square->IsSameAs(square.get(), 0), 1);
    EXPECT_EQ(square->IsSameAs(copy.get(), 0), 1);
    EXPECT_EQ(square->IsSameAs(backwards.get(), 1), 2);
    EXPECT_EQ(square->IsSameAs(backwards.get(), 0), 0);
    EXPECT_EQ(square->IsSameAs(shorter.get(), 1), 0);
    EXPECT_EQ(square->IsSameAs(line.get(), 1), 0);
    // A dashed pen does not get in the way of the comparison, and is not changed by it.
    CShapePen dashed(3, 0.0, 10.0, 0, 17);
    backwards->SetPen(dashed);
    EXPECT_EQ(backwards->IsSameAs(square.get(), 1), 2);
    // The phase is the last argument given to the pen above, and it must still be 17 after a
    // comparison that found the reversed match.
    EXPECT_EQ(backwards->GetPen().m_phase, 17);
}

TEST(PolyCurveDirection, NormaliseWithALineTurnsTheFirstControlOntoIt)
{
    // The line arrives at the poly-curve's start heading along +x.
    std::unique_ptr<CLine> line(NewLine(-3, 0, 0, 0));
    // Ten degrees in radians. The control starts at about (0.985, 0.174), one unit from the start,
    // and is expected at (1,0), still one unit away but in line with the arriving line.
    const double ten = 10.0 * kPi / 180.0;
    struct Case {
        const char* what;
        CDPoint firstControl;
        CDPoint want;
    } cases[] = {
        {"ten degrees off: smoothed", CDPoint(std::cos(ten), std::sin(ten)), CDPoint(1, 0)},
        {"a right angle: a corner, left alone", CDPoint(0, 1), CDPoint(0, 1)},
    };
    for (const Case& c : cases) {
        auto curve = Poly({{0, 0, 0}, {c.firstControl.x, c.firstControl.y, 2}, {2, 1, 2}, {3, 0, 3}});
        curve->NormaliseWith(line.get(), nullptr, TRUE);
        const CDPoint control = NodeAt(*curve, 1);
        EXPECT_NEAR(control.x, c.want.x, 1e-9) << c.what;
        EXPECT_NEAR(control.y, c.want.y, 1e-9) << c.what;
    }
}

TEST(PolyCurveDirection, SmoothJoinOfTwoPolyCurves)
{
    // Two cubics meeting at (3,0) with a slight kink: the controls at the join line up.
    auto first = Poly({{0, 0, 0}, {1, 0, 2}, {2, -0.3, 2}, {3, 0, 3}});
    auto second = Poly({{3, 0, 0}, {4, -0.3, 2}, {5, 0, 2}, {6, 0, 3}});
    CIntersectParams params;
    params.m_angleLimit = 2.356194490125;
    // Changes both curves: the last control of the first and the first control of the second, read
    // back as nodes 2 and 1. Each chord is 3 long, so a third of it puts them at x = 3 - 1 = 2 and
    // x = 3 + 1 = 4.
    first->SmoothJoinWith(second.get(), TRUE, &params);
    const CDPoint before = NodeAt(*first, 2);
    const CDPoint after = NodeAt(*second, 1);
    // Both controls lie on one line through the join, on opposite sides, at a third of the chords.
    EXPECT_NEAR(before.y, 0.0, 1e-9);
    EXPECT_NEAR(after.y, 0.0, 1e-9);
    EXPECT_NEAR(before.x, 2.0, 1e-9);
    EXPECT_NEAR(after.x, 4.0, 1e-9);
}

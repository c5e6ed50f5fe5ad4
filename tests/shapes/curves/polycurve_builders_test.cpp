// The poly-curve builders: node lists of the standard figures, their degenerate forms and the
// completion of a first side.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "foundation/geomconst.h"
#include "shapes/curves/polycurve.h"

namespace {

struct Node {
    double x, y;
    int type;
};

constexpr double kTol = 1e-9;

void ExpectNodes(const CPolyCurve& pc, const std::vector<Node>& want, double tol = kTol)
{
    const std::vector<CDPointType> got = pc.CopyNodes();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, tol) << "node " << i + 1;
        EXPECT_NEAR(got[i].y, want[i].y, tol) << "node " << i + 1;
        EXPECT_EQ(got[i].type, want[i].type) << "node " << i + 1;
    }
}

void ExpectSinglePoint(const CPolyCurve& pc, double x, double y)
{
    ExpectNodes(pc, {{x, y, 0}});
    EXPECT_TRUE(pc.IsDegenerate());
}

TEST(PolyCurveBuilders, EllipseGolden)
{
    CPolyCurve pc;
    ASSERT_EQ(pc.SetEllipse(CDPoint(0, 0), CDPoint(4, 2)), 1);
    // Centre (2, 1), q = 2, s = 0.707106781, t = s × 0.55228475.
    const double s = 0.707106781, t = s * 0.55228475, q = 2.0, cx = 2.0, cy = 1.0;
    ExpectNodes(pc, {{cx + q * s, cy + s, 0},
                     {cx + q * (s - t), cy + (s + t), 2},
                     {cx - q * (s - t), cy + (s + t), 2},
                     {cx - q * s, cy + s, 3},
                     {cx - q * (s + t), cy + (s - t), 2},
                     {cx - q * (s + t), cy - (s - t), 2},
                     {cx - q * s, cy - s, 3},
                     {cx - q * (s - t), cy - (s + t), 2},
                     {cx + q * (s - t), cy - (s + t), 2},
                     {cx + q * s, cy - s, 3},
                     {cx + q * (s + t), cy - (s - t), 2},
                     {cx + q * (s + t), cy + (s - t), 2},
                     {cx + q * s, cy + s, 3}});
    // The corners may come in any order.
    CPolyCurve swapped;
    swapped.SetEllipse(CDPoint(4, 0), CDPoint(0, 2));
    const auto a = pc.CopyNodes(), b = swapped.CopyNodes();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_FALSE(a[i].NotEquals(b[i])) << i;
}

TEST(PolyCurveBuilders, EllipseDegenerateForms)
{
    CPolyCurve pc;
    // No width: the straight cubic of the box's diagonal, counted as built.
    EXPECT_EQ(pc.SetEllipse(CDPoint(1, 5), CDPoint(1, 2)), 1);
    ExpectNodes(pc, {{1, 2, 0}, {1, 3, 2}, {1, 4, 2}, {1, 5, 3}});
    EXPECT_EQ(pc.SetEllipse(CDPoint(3, 3), CDPoint(3, 3)), 0);
    ExpectSinglePoint(pc, 3, 3);
    EXPECT_EQ(pc.SetEllipseEightArcs(CDPoint(3, 3), CDPoint(3, 3)), 0);
    ExpectSinglePoint(pc, 3, 3);
}

// The eight arcs are the four quarter arcs cut in two: the new ends lie on the same curves, and
// every arc joins the next one.
TEST(PolyCurveBuilders, EllipseEightArcsGolden)
{
    CPolyCurve four, eight;
    four.SetEllipse(CDPoint(-3, -1), CDPoint(3, 1));
    ASSERT_EQ(eight.SetEllipseEightArcs(CDPoint(-3, -1), CDPoint(3, 1)), 1);
    const auto n4 = four.CopyNodes();
    const auto n8 = eight.CopyNodes();
    ASSERT_EQ(n8.size(), 25u);
    EXPECT_EQ(n8[0].type, 0);
    for (size_t i = 1; i < n8.size(); ++i)
        EXPECT_EQ(n8[i].type, i % 3 == 0 ? 3 : 2) << i;
    // Every second end is an end of the four arcs; the ones between are their midpoints.
    for (int arc = 0; arc < 4; ++arc) {
        const CDPointType& p0 = n4[static_cast<size_t>(arc * 3)];
        const CDPointType& p1 = n4[static_cast<size_t>(arc * 3 + 1)];
        const CDPointType& p2 = n4[static_cast<size_t>(arc * 3 + 2)];
        const CDPointType& p3 = n4[static_cast<size_t>(arc * 3 + 3)];
        const double mx = (p0.x + 3 * p1.x + 3 * p2.x + p3.x) / 8.0;
        const double my = (p0.y + 3 * p1.y + 3 * p2.y + p3.y) / 8.0;
        const CDPointType& mid = n8[static_cast<size_t>(arc * 6 + 3)];
        const CDPointType& end = n8[static_cast<size_t>(arc * 6 + 6)];
        EXPECT_NEAR(mid.x, mx, kTol);
        EXPECT_NEAR(mid.y, my, kTol);
        EXPECT_NEAR(end.x, p3.x, kTol);
        EXPECT_NEAR(end.y, p3.y, kTol);
        // The halves' first controls: a quarter and a half of the way, by de Casteljau.
        EXPECT_NEAR(n8[static_cast<size_t>(arc * 6 + 1)].x, (p0.x + p1.x) / 2.0, kTol);
        EXPECT_NEAR(n8[static_cast<size_t>(arc * 6 + 5)].y, (p2.y + p3.y) / 2.0, kTol);
    }
}

TEST(PolyCurveBuilders, StarGolden)
{
    CPolyCurve pc;
    ASSERT_EQ(pc.SetStar(CDPoint(10, 20), 5, 90.0, 1.0, 2.0, 0), 1);
    std::vector<Node> want;
    const double step = kTwoPi / 5;
    for (int i = 0; i < 5; ++i) {
        const double a = DegreesToRadians(90.0) + i * step;
        want.push_back({10 + 2 * std::cos(a), 20 + 2 * std::sin(a), i == 0 ? 0 : 1});
        want.push_back({10 + std::cos(a + step / 2), 20 + std::sin(a + step / 2), 1});
    }
    want.push_back(want.front());
    want.back().type = 1;
    ExpectNodes(pc, want);
    // The first point is straight up within the error of the program's pi; the second inner
    // node lies at 126 degrees.
    const auto nodes = pc.CopyNodes();
    EXPECT_NEAR(nodes[0].x, 10, 1e-9);
    EXPECT_NEAR(nodes[0].y, 22, 1e-9);
    EXPECT_NEAR(nodes[1].x, 10 + std::cos(126.0 * M_PI / 180.0), 1e-9);
    EXPECT_NEAR(nodes[1].y, 20 + std::sin(126.0 * M_PI / 180.0), 1e-9);
}

TEST(PolyCurveBuilders, StarByCornerKeepsTheCornerAndTurnsByTheFlag)
{
    // With the ratio cos(pi / n) the inner nodes fall on the sides: a square with midpoints.
    CPolyCurve pc;
    ASSERT_EQ(pc.SetStarByCorner(CDPoint(0, 0), CDPoint(1, 0), 4, std::cos(kPi / 4), 0), 1);
    ExpectNodes(pc, {{1, 0, 0}, {0.5, 0.5, 1}, {0, 1, 1}, {-0.5, 0.5, 1}, {-1, 0, 1}, {-0.5, -0.5, 1}, {0, -1, 1},
                     {0.5, -0.5, 1}, {1, 0, 1}},
                1e-9);
    ASSERT_EQ(pc.SetStarByCorner(CDPoint(0, 0), CDPoint(1, 0), 4, 0.5, 1), 1);
    const auto cw = pc.CopyNodes();
    ASSERT_EQ(cw.size(), 9u);
    // Half a step clockwise of the corner, at half the radius.
    EXPECT_NEAR(cw[1].x, 0.5 * std::cos(-kPi / 4), 1e-9);
    EXPECT_NEAR(cw[1].y, 0.5 * std::sin(-kPi / 4), 1e-9);
    EXPECT_NEAR(cw[2].y, -1, 1e-9);
    // The corner straight up is taken as given, not rebuilt from its angle (cos(pi/2) is not 0).
    ASSERT_EQ(pc.SetStarByCorner(CDPoint(0, 0), CDPoint(0, 2), 5, 0.5, 0), 1);
    const auto up = pc.CopyNodes();
    ASSERT_EQ(up.size(), 11u);
    EXPECT_EQ(up.front().x, 0.0);
    EXPECT_EQ(up.front().y, 2.0);
    EXPECT_EQ(up.back().x, 0.0);
    EXPECT_EQ(up.back().y, 2.0);
}

TEST(PolyCurveBuilders, PolygonOnSideGivesTheSquareOnEitherSide)
{
    CPolyCurve above, below;
    CDPoint c1, c2;
    ASSERT_EQ(above.SetPolygonOnSide(CDPoint(0, 0), CDPoint(1, 0), 4, 1, &c1), 1);
    ASSERT_EQ(below.SetPolygonOnSide(CDPoint(0, 0), CDPoint(1, 0), 4, 2, &c2), 1);
    ExpectNodes(above, {{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}}, 1e-9);
    ExpectNodes(below, {{0, 0, 0}, {1, 0, 1}, {1, -1, 1}, {0, -1, 1}, {0, 0, 1}}, 1e-9);
    EXPECT_NEAR(c1.x, 0.5, 1e-9);
    EXPECT_NEAR(c1.y, 0.5, 1e-9);
    EXPECT_NEAR(c2.y, -0.5, 1e-9);
    // A hexagon on a slanted side: every side as long as the given one, the ends kept exactly.
    CPolyCurve hex;
    CDPoint c;
    ASSERT_EQ(hex.SetPolygonOnSide(CDPoint(2, 1), CDPoint(5, 5), 6, 1, &c), 1);
    const auto nodes = hex.CopyNodes();
    ASSERT_EQ(nodes.size(), 7u);
    for (size_t i = 1; i < nodes.size(); ++i)
        EXPECT_NEAR(std::hypot(nodes[i].x - nodes[i - 1].x, nodes[i].y - nodes[i - 1].y), 5.0, 1e-6) << i;
    EXPECT_EQ(nodes.back().x, 2.0);
    EXPECT_EQ(nodes.back().y, 1.0);
}

TEST(PolyCurveBuilders, RegularPolygonForms)
{
    CPolyCurve pc;
    // Open and closed figures by radius.
    ASSERT_EQ(pc.SetPolygonByRadius(CDPoint(0, 0), 4, 0.0, 2.0, 0, FALSE), 1);
    ExpectNodes(pc, {{2, 0, 0}, {0, 2, 1}, {-2, 0, 1}, {0, -2, 1}}, 1e-9);
    ASSERT_EQ(pc.SetPolygonByRadius(CDPoint(0, 0), 4, 0.0, 2.0, 1, TRUE), 1);
    ExpectNodes(pc, {{2, 0, 0}, {0, -2, 1}, {-2, 0, 1}, {0, 2, 1}, {2, 0, 1}}, 1e-9);
    // Around the unit circle: every side touches it.
    ASSERT_EQ(pc.SetPolygonAroundCircle(CDPoint(0, 0), 4, 45.0, 1.0, 0, TRUE), 1);
    ExpectNodes(pc, {{1, 1, 0}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}}, 1e-8);
    // By side: a hexagon of side 10 has its corners 10 from the centre.
    ASSERT_EQ(pc.SetPolygonBySide(CDPoint(5, 5), 6, 0.0, 10.0, 0), 1);
    const auto hex = pc.CopyNodes();
    ASSERT_EQ(hex.size(), 7u);
    EXPECT_NEAR(hex[0].x, 15, 1e-8);
    EXPECT_NEAR(hex[3].x, -5, 1e-8);
    // By vertex: the given vertex is kept exactly as first and last node.
    const CDPoint vertex(0.1234567, 3.7654321);
    ASSERT_EQ(pc.SetPolygonByVertex(CDPoint(0, 0), vertex, 5, 0), 1);
    const auto pent = pc.CopyNodes();
    ASSERT_EQ(pent.size(), 6u);
    EXPECT_EQ(pent.front().x, vertex.x);
    EXPECT_EQ(pent.front().y, vertex.y);
    EXPECT_EQ(pent.back().x, vertex.x);
    EXPECT_EQ(pent.back().y, vertex.y);
    EXPECT_EQ(pent.back().type, 1);
}

// Sizes at or under 1e-6, and fewer than three sides (which the figures would divide by), make
// a single point and answer 0.
TEST(PolyCurveBuilders, PolygonsAndStarsRefuseWhatTheyCannotDraw)
{
    CPolyCurve pc;
    const CDPoint c(7, 8);
    CDPoint out(99, 99);
    struct Case {
        const char* what;
        int result;
        double x, y;
    };
    const Case cases[] = {
        {"radius", pc.SetPolygonByRadius(c, 6, 0, 1e-6, 0, TRUE), 7, 8},
        {"inner", pc.SetPolygonAroundCircle(c, 6, 0, 0.0, 0, TRUE), 7, 8},
        {"side", pc.SetPolygonBySide(c, 6, 0, -1.0, 0), 7, 8},
        {"vertex", pc.SetPolygonByVertex(c, c, 6, 0), 7, 8},
        {"two sides", pc.SetPolygonByRadius(c, 2, 0, 5.0, 0, TRUE), 7, 8},
        {"no sides", pc.SetPolygonBySide(c, 0, 0, 5.0, 0), 7, 8},
        {"star outer", pc.SetStar(c, 5, 0, 1, 0, 0), 7, 8},
        {"star sides", pc.SetStar(c, 1, 0, 1, 4, 0), 7, 8},
        {"star corner", pc.SetStarByCorner(c, CDPoint(7, 8.0000005), 5, 0.5, 0), 7, 8},
        {"star corner sides", pc.SetStarByCorner(c, CDPoint(9, 8), -3, 0.5, 0), 7, 8},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.result, 0) << k.what;
    // Each left its single point; the last one is checked here.
    ExpectSinglePoint(pc, 7, 8);
    // On a side: a bad side choice or too few sides gives the side's midpoint, also as centre.
    EXPECT_EQ(pc.SetPolygonOnSide(CDPoint(0, 0), CDPoint(2, 0), 4, 3, &out), 0);
    ExpectSinglePoint(pc, 1, 0);
    EXPECT_NEAR(out.x, 1, kTol);
    EXPECT_EQ(pc.SetPolygonOnSide(CDPoint(0, 0), CDPoint(2, 0), 2, 1, &out), 0);
    EXPECT_EQ(pc.SetPolygonOnSide(CDPoint(4, 4), CDPoint(4, 4), 6, 1, &out), 0);
    ExpectSinglePoint(pc, 4, 4);
}

TEST(PolyCurveBuilders, RectanglesQuadsLinesAndStraightBeziers)
{
    CPolyCurve pc;
    // A zero-width rectangle is still a figure on its line (the recalculation's tidy drops the
    // corners that repeat); only the point rectangle collapses.
    ASSERT_EQ(pc.SetRect(CDRect(3, 5, 3, 1)), 1);
    EXPECT_FALSE(pc.IsDegenerate());
    const auto line = pc.CopyNodes();
    ASSERT_GE(line.size(), 3u);
    EXPECT_FALSE(line.front().NotEquals(CDPointType(3, 1, 0)));
    EXPECT_FALSE(line.back().NotEquals(CDPointType(3, 1, 1)));
    ASSERT_EQ(pc.SetRect(CDRect(0, 2, 4, 0)), 1);
    ExpectNodes(pc, {{0, 0, 0}, {4, 0, 1}, {4, 2, 1}, {0, 2, 1}, {0, 0, 1}});
    EXPECT_EQ(pc.SetRect(CDRect(3, 5, 3, 5)), 0);
    ExpectSinglePoint(pc, 3, 5);
    // The corners' order gives the turning sense.
    ASSERT_EQ(pc.SetRectFromCorners(CDPoint(4, 2), CDPoint(0, 0)), 1);
    ExpectNodes(pc, {{4, 2, 0}, {0, 2, 1}, {0, 0, 1}, {4, 0, 1}, {4, 2, 1}});
    EXPECT_EQ(pc.SetRectFromCorners(CDPoint(1, 1), CDPoint(1, 1)), 0);
    ASSERT_EQ(pc.SetQuad(CDPoint(0, 0), CDPoint(2, 0), CDPoint(3, 1), CDPoint(1, 1)), 1);
    ExpectNodes(pc, {{0, 0, 0}, {2, 0, 1}, {3, 1, 1}, {1, 1, 1}, {0, 0, 1}});
    ASSERT_EQ(pc.SetLine(CDPoint(1, 2), CDPoint(3, 4)), 1);
    ExpectNodes(pc, {{1, 2, 0}, {3, 4, 1}});
    EXPECT_EQ(pc.SetLine(CDPoint(1, 2), CDPoint(1, 2.0000001)), 0);
    ASSERT_EQ(pc.SetStraightBezier(CDPoint(0, 0), CDPoint(3, 6)), 1);
    ExpectNodes(pc, {{0, 0, 0}, {1, 2, 2}, {2, 4, 2}, {3, 6, 3}});
    EXPECT_EQ(pc.SetStraightBezier(CDPoint(3, 6), CDPoint(3, 6)), 0);
    ExpectSinglePoint(pc, 3, 6);
}

TEST(PolyCurveBuilders, CompletingTheFirstSide)
{
    CPolyCurve pc;
    pc.SetLine(CDPoint(0, 0), CDPoint(4, 0));
    ASSERT_EQ(pc.CompleteTriangle(CDPoint(1, 3)), 1);
    ExpectNodes(pc, {{0, 0, 0}, {4, 0, 1}, {1, 3, 1}, {0, 0, 1}});
    // Built again from the same first side: the nodes after it are replaced.
    ASSERT_EQ(pc.CompleteParallelogram(CDPoint(5, 2)), 1);
    ExpectNodes(pc, {{0, 0, 0}, {4, 0, 1}, {5, 2, 1}, {1, 2, 1}, {0, 0, 1}});
    // A third point on the side's line leaves the side alone.
    EXPECT_EQ(pc.CompleteTriangle(CDPoint(9, 0.0000005)), 0);
    ExpectNodes(pc, {{0, 0, 0}, {4, 0, 1}});
    // Nothing to complete without a first side.
    CPolyCurve empty;
    EXPECT_EQ(empty.CompleteTriangle(CDPoint(1, 1)), 0);
    EXPECT_TRUE(empty.CopyNodes().empty());
}

TEST(PolyCurveBuilders, ArrowHeadIsTwoStrokesWithoutFillAndATriangleWithOne)
{
    CPolyCurve open;
    ASSERT_EQ(open.SetArrowHead(CDPoint(0, 0), kPi, kHalfPi, 2.0), 1);
    const double w = 2.0 * std::cos(kQuarterPi);
    ExpectNodes(open, {{0, 0, 0}, {-w, -w, 1}, {-w, w, 0}, {0, 0, 1}}, 1e-8);
    CShapeBrush solid;
    solid.SetSolid();
    CPolyCurve filled(CShapePen(), solid, 1);
    ASSERT_EQ(filled.SetArrowHead(CDPoint(0, 0), kPi, kHalfPi, 2.0), 1);
    EXPECT_EQ(filled.CopyNodes()[2].type, 1);
}

// The parallelogram's ellipse touches the middle of every side, and its centre is the
// parallelogram's centre.
TEST(PolyCurveBuilders, EllipseInParallelogramTouchesTheSidesMiddles)
{
    struct Case {
        CDPoint a, b, c;
    };
    const Case cases[] = {
        {{0, 0}, {4, 0}, {5, 2}},      // c to the left of a-b
        {{0, 0}, {4, 0}, {3, -2}},     // to the right
        {{1, 1}, {1, 5}, {-2, 7}},     // a vertical first side
    };
    for (const Case& k : cases) {
        CPolyCurve pc;
        ASSERT_EQ(pc.SetEllipseInParallelogram(k.a, k.b, k.c), 1);
        const auto nodes = pc.CopyNodes();
        ASSERT_EQ(nodes.size(), 13u);
        const CDPoint d(k.a.x + k.c.x - k.b.x, k.a.y + k.c.y - k.b.y);
        const CDPoint mids[] = {{(k.a.x + k.b.x) / 2, (k.a.y + k.b.y) / 2},
                                {(k.b.x + k.c.x) / 2, (k.b.y + k.c.y) / 2},
                                {(k.c.x + d.x) / 2, (k.c.y + d.y) / 2},
                                {(d.x + k.a.x) / 2, (d.y + k.a.y) / 2}};
        // The curve passes through each midpoint: sample every arc finely.
        for (const CDPoint& m : mids) {
            double best = 1e9;
            for (size_t arc = 0; arc + 3 < nodes.size(); arc += 3)
                for (int i = 0; i <= 200; ++i) {
                    const double t = i / 200.0, u = 1 - t;
                    const double x = u * u * u * nodes[arc].x + 3 * u * u * t * nodes[arc + 1].x +
                                     3 * u * t * t * nodes[arc + 2].x + t * t * t * nodes[arc + 3].x;
                    const double y = u * u * u * nodes[arc].y + 3 * u * u * t * nodes[arc + 1].y +
                                     3 * u * t * t * nodes[arc + 2].y + t * t * t * nodes[arc + 3].y;
                    best = std::min(best, std::hypot(x - m.x, y - m.y));
                }
            EXPECT_LT(best, 1e-3) << m.x << "," << m.y;
        }
    }
    CPolyCurve flat;
    EXPECT_EQ(flat.SetEllipseInParallelogram(CDPoint(0, 0), CDPoint(4, 0), CDPoint(8, 0)), 0);
    ExpectSinglePoint(flat, 0, 0);
    EXPECT_EQ(flat.SetEllipseInParallelogram(CDPoint(2, 2), CDPoint(2, 2), CDPoint(8, 0)), 0);
    ExpectSinglePoint(flat, 2, 2);
}

// The builders keep the pen, brush and layer, and a rebuilt figure replaces the old one whole.
TEST(PolyCurveBuilders, RebuildingKeepsTheAttributes)
{
    CShapePen pen;
    pen.m_colour = 0x0000FF;
    CPolyCurve pc(pen, CShapeBrush(), 3);
    pc.SetPolygonBySide(CDPoint(0, 0), 8, 0, 1, 0);
    pc.SetEllipseInParallelogram(CDPoint(0, 0), CDPoint(4, 0), CDPoint(5, 2));
    pc.SetStar(CDPoint(0, 0), 3, 0, 1, 2, 0);
    EXPECT_EQ(pc.CopyNodes().size(), 7u);
    EXPECT_EQ(pc.GetPen().m_colour, 0x0000FFu);
    EXPECT_EQ(pc.GetLayer(), 3);
    EXPECT_FALSE(pc.IsDegenerate());
}

} // namespace

// Traced outlines in their final form: a polyline becomes a poly-curve, fitted with a few curves
// when asked, and a thin outline its centre line.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/intersectparams.h"
#include "kinds/registerkinds.h"
#include "shapes/compound/path.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"

namespace {

const CShapePen kTracePen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

// Joins each corner to the next and the last back to the first, so n corners give n lines and a
// closed path. The first corner must not be repeated at the end of the list, or the closing line
// would have no length.
std::unique_ptr<CPath> Outline(const std::vector<CDPoint>& corners)
{
    auto path = std::make_unique<CPath>(&kTracePen, nullptr, 1, kPathDrawing);
    for (size_t i = 0; i < corners.size(); ++i)
        path->AddSegment(new CLine(corners[i], corners[(i + 1) % corners.size()], &kTracePen, nullptr, 1));
    path->Recalc();
    return path;
}

// Writes one digit per node, so that a whole curve compares as a short string. In the strings
// expected below, 0 starts the curve, 1 ends a straight line, 2 is a control point and 3 ends a
// cubic.
std::string NodeTypes(const CPolyCurve& curve)
{
    std::string out;
    for (const CDPointType& node : curve.CopyNodes())
        out += std::to_string(node.type);
    return out;
}

// The farthest any of the points lies from the poly-curve's cubic pieces, sampled finely enough
// that the sampling adds well under a thousandth.
double FarthestFrom(const CPolyCurve& curve, const std::vector<CDPoint>& points)
{
    constexpr int kSamples = 50000;
    std::vector<CDPoint> samples;
    const std::vector<CDPointType> nodes = curve.CopyNodes();
    // Looks at four nodes at a time: a start, two control points of type 2 and an end of type 3.
    // Any other run, such as straight lines, is passed over and adds no samples.
    for (size_t i = 0; i + 3 < nodes.size(); ++i) {
        if (nodes[i + 1].type != 2 || nodes[i + 2].type != 2 || nodes[i + 3].type != 3)
            continue;
        for (int k = 0; k <= kSamples; ++k) {
            const double t = double(k) / kSamples, s = 1 - t;
            auto mix = [&](double a, double b, double c, double d) {
                return s * s * s * a + 3 * s * s * t * b + 3 * s * t * t * c + t * t * t * d;
            };
            samples.emplace_back(mix(nodes[i].x, nodes[i + 1].x, nodes[i + 2].x, nodes[i + 3].x),
                                 mix(nodes[i].y, nodes[i + 1].y, nodes[i + 2].y, nodes[i + 3].y));
        }
        // Together with the loop's own step this moves on by 3, so the end node of one cubic is
        // the start of the next. With 13 nodes the pieces start at 0, 3, 6 and 9.
        i += 2;
    }
    double farthest = 0.0;
    for (const CDPoint& p : points) {
        // If the curve has no cubic piece, there are no samples and this value becomes the result,
        // so a curve left as straight lines fails the tolerance check instead of passing
        // unnoticed. The distance is taken from the points to the curve only, not the other way
        // round.
        double nearest = 1e300;
        for (const CDPoint& q : samples)
            nearest = std::min(nearest, std::hypot(p.x - q.x, p.y - q.y));
        farthest = std::max(farthest, nearest);
    }
    return farthest;
}

} // namespace

TEST(PathTrace, CurveFittingFollowsTheTraceWithFewPiecesAndKeepsCorners)
{
    RegisterShapeKinds();
    constexpr double kPi = 3.14159265358979;
    std::vector<CDPoint> round;
    for (int i = 0; i < 72; ++i)
        round.emplace_back(20 * std::cos(i * kPi / 36), 20 * std::sin(i * kPi / 36));
    // A square traced a unit at a time: straight runs between four right-angled corners.
    std::vector<CDPoint> square;
    // Each of the four runs stops one step short of the next corner, which the following run adds.
    // This run ends at 9,0 and the next starts at 10,0. That gives 40 points without a duplicate,
    // and Outline() closes the gap from 0,1 to 0,0.
    for (int i = 0; i < 10; ++i)
        square.emplace_back(i, 0);
    for (int i = 0; i < 10; ++i)
        square.emplace_back(10, i);
    for (int i = 10; i > 0; --i)
        square.emplace_back(i, 10);
    for (int i = 10; i > 0; --i)
        square.emplace_back(0, i);
    struct Case {
        const char* what;
        std::vector<CDPoint> trace;
        size_t mostNodes;
    };
    // A chain of n cubics has one start node and three more for each piece, hence 1 + 3n: at most
    // 37 nodes for the circle and 13 for the square, far fewer than the 72 and 40 points traced.
    const Case cases[] = {
        {"a circle of 72 steps", round, 1 + 3 * 12},
        {"a square of unit steps: one piece a side", square, 1 + 3 * 4},
    };
    CTraceCurveSettings fit;
    fit.curves = TRUE;
    fit.fitting = TRUE;
    fit.fittingPercentage = 5.0;   // nodes within 0.05
    for (const Case& c : cases) {
        auto path = Outline(c.trace);
        int error = 0;
        int abortFlag = 0;
        std::unique_ptr<CShape> made(path->ConvertToTracedCurve(fit, &error, 0, &abortFlag));
        auto* curve = dynamic_cast<CPolyCurve*>(made.get());
        ASSERT_TRUE(curve) << c.what;
        EXPECT_EQ(error, 0);
        const std::vector<CDPointType> nodes = curve->CopyNodes();
        EXPECT_LE(nodes.size(), c.mostNodes) << c.what;
        EXPECT_LE(FarthestFrom(*curve, c.trace), 0.05 + 1e-6) << c.what;
        EXPECT_TRUE(curve->IsClosed()) << c.what;
    }
    // The square's corners are nodes of the fitted outline.
    auto square_path = Outline(square);
    int error = 0;
    int abortFlag = 0;
    std::unique_ptr<CShape> made(square_path->ConvertToTracedCurve(fit, &error, 0, &abortFlag));
    auto* curve = dynamic_cast<CPolyCurve*>(made.get());
    ASSERT_TRUE(curve);
    // Only nodes of type 3 count, since a control point that happens to lie on a corner would not
    // make the curve pass through it. The corner at 0,0, where the trace starts, is not asked for.
    for (const CDPoint& corner : {CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)}) {
        bool found = false;
        for (const CDPointType& node : curve->CopyNodes())
            found = found || (node.type == 3 && std::hypot(node.x - corner.x, node.y - corner.y) < 1e-9);
        EXPECT_TRUE(found) << "corner " << corner.x << "," << corner.y;
    }
    // Fitting asked for on a straight conversion leaves the lines as they are.
    CTraceCurveSettings straight;
    straight.fitting = TRUE;
    straight.fittingPercentage = 5.0;
    std::unique_ptr<CShape> lines(square_path->ConvertToTracedCurve(straight, &error, 0, &abortFlag));
    auto* plain = dynamic_cast<CPolyCurve*>(lines.get());
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->CopyNodes().size(), square.size() + 1);
}

TEST(PathTrace, TracedPolylineBecomesAPolyCurve)
{
    RegisterShapeKinds();
    auto triangle = Outline({CDPoint(0, 0), CDPoint(4, 0), CDPoint(0, 3)});
    struct Case {
        const char* what;
        CTraceCurveSettings settings;
        const char* types;
    };
    CTraceCurveSettings curves;
    curves.curves = TRUE;
    // Three lines give a start and three end nodes, the last of them back at the first corner. As
    // cubics, each line needs two control points and an end, so the count is 1 + 3 * 3 = 10.
    const Case cases[] = {
        {"straight", CTraceCurveSettings{}, "0111"},
        {"curves: each line a straight cubic", curves, "0223223223"},
    };
    for (const Case& c : cases) {
        int error = 0;
        int abortFlag = 0;
        std::unique_ptr<CShape> made(triangle->ConvertToTracedCurve(c.settings, &error, 0, &abortFlag));
        auto* curve = dynamic_cast<CPolyCurve*>(made.get());
        ASSERT_TRUE(curve) << c.what;
        EXPECT_EQ(error, 0);
        EXPECT_EQ(NodeTypes(*curve), c.types) << c.what;
        EXPECT_TRUE(curve->IsClosed()) << c.what;
    }
    // An error already set, or an empty path: nothing is done.
    int error = 20131;
    int abortFlag = 0;
    EXPECT_EQ(triangle->ConvertToTracedCurve(CTraceCurveSettings{}, &error, 0, &abortFlag), nullptr);
    CPath empty(&kTracePen, nullptr, 1, kPathDrawing);
    error = 0;
    EXPECT_EQ(empty.ExtractCentreLine(CTraceCurveSettings{}, &error, 0, &abortFlag), nullptr);
    EXPECT_EQ(error, 0);
}

TEST(PathTrace, CentreLineOfAThinBar)
{
    RegisterShapeKinds();
    auto bar = Outline({CDPoint(0, 0), CDPoint(20, 0), CDPoint(20, 1), CDPoint(0, 1)});
    int error = 0;
    int abortFlag = 0;
    std::unique_ptr<CPolyCurve> line(bar->ExtractCentreLine(CTraceCurveSettings{}, &error, 0, &abortFlag));
    ASSERT_TRUE(line);
    EXPECT_EQ(error, 0);
    const std::vector<CDPointType> nodes = line->CopyNodes();
    // One node per unit column, none from the one row along the bar (its cross span is shorter).
    ASSERT_EQ(nodes.size(), 20u);
    // An upright line through a column, say at x = 0.5, meets the outline at y = 0 and y = 1, and
    // the node goes halfway between, at 0.5. The columns' middles run from 0.5 to 19.5, which
    // makes 20 nodes.
    for (const CDPointType& node : nodes)
        EXPECT_DOUBLE_EQ(node.y, 0.5) << "every node lies on the bar's middle";
    EXPECT_EQ(nodes.front().type, 0);
    EXPECT_DOUBLE_EQ(nodes.front().x, 0.5);
    EXPECT_DOUBLE_EQ(nodes.back().x, 19.5);
    EXPECT_EQ(nodes.back().type, 1) << "neighbours a unit apart link into one polyline";
}

namespace {

// The centre line of a thin U: its arms lie closer across the gap than the join distance, but
// no link may jump the gap through the outline.
TEST(PathTrace, CentreLineOfAUNeverCrossesItsWall)
{
    RegisterShapeKinds();
    // The arms cover x from 0 to 3 and from 4 to 7. The gap between them is 1 wide, starts at y =
    // 3 and is open at the top, so the arms join only through the base.
    auto u = Outline({CDPoint(0, 0), CDPoint(7, 0), CDPoint(7, 20), CDPoint(4, 20), CDPoint(4, 3), CDPoint(3, 3),
                      CDPoint(3, 20), CDPoint(0, 20)});
    int error = 0;
    int abortFlag = 0;
    std::unique_ptr<CPolyCurve> line(u->ExtractCentreLine(CTraceCurveSettings{}, &error, 0, &abortFlag));
    ASSERT_TRUE(line);
    const std::vector<CDPointType> nodes = line->CopyNodes();
    ASSERT_GT(nodes.size(), 10u);
    EXPECT_EQ(nodes.front().type, 0);
    bool leftArm = false, rightArm = false;
    for (size_t i = 1; i < nodes.size(); ++i) {
        leftArm = leftArm || nodes[i].x < 3.0;
        rightArm = rightArm || nodes[i].x > 4.0;
        // Only a node of type 1 is linked to the one before it. A node of another type starts a
        // new run, and the jump to it draws nothing, so it may pass over the gap.
        if (nodes[i].type != 1)
            continue;
        CLine link(nodes[i - 1].GetPoint(), nodes[i].GetPoint(), &kTracePen, nullptr, 1);
        CDPointTypeListD hits;
        CIntersectParams params;
        // Each link is tested against the whole outline. A link straight from one arm to the other
        // at y = 10 would meet the walls at x = 3 and x = 4 and be counted, while one that stays
        // within the U meets nothing.
        EXPECT_EQ(link.IntersectWithShape(u.get(), &hits, &params), 0)
            << "link from (" << nodes[i - 1].x << ", " << nodes[i - 1].y << ") to (" << nodes[i].x << ", " << nodes[i].y
            << ") crosses the outline";
        hits.DeleteAll();
    }
    EXPECT_TRUE(leftArm && rightArm) << "both arms are traced";
}

}  // namespace

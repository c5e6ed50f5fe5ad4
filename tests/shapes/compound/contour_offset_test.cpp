// Contours of paths checked by their geometry: every point of a result lies at the distance from
// the source region on the asked side, the corners have the asked form, and the results are
// drawn over their sources into PNGs.
#include <algorithm>
#include <array>

#include "foundation/intersectparams.h"
#include "kinds/registerkinds.h"
#include "platform/base/inputqueue.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurve.h"
#include "tests/shapes/compound/contour_testsupport.h"
#include "tests/support/archiveio.h"

using namespace contourtest;

namespace {

CPath* ContourOf(CPath& path, double d, int corner, int side, BOOL removeLoops = TRUE)
{
    CIntersectParams crossing, sense;
    int abort = 0;
    return path.Contour(d, corner, side, -1, TRUE, FALSE, &crossing, &sense, kLayerAny, 0, &abort, FALSE, removeLoops,
                        FALSE);
}

} // namespace

TEST(ContourOffset, RectangleOutsideAndInside)
{
    RegisterShapeKinds();
    const double d = 1.5;
    Overlay picture(3, 22.0);
    struct Case {
        int corner, side;
        Kinds kinds;
        double area;            // of the result
        double distanceSign;    // +1 outside the rectangle, -1 inside
    };
    const Case cases[] = {
        {0, 1, {4, 4, 0, 0}, 10 * 5 + 2 * d * 15 + 3.141592653589793 * d * d, 1},
        {1, 1, {12, 0, 0, 0}, (10 + 2 * d) * (5 + 2 * d), 1},
        {0, 0, {4, 0, 0, 0}, -(10 - 2 * d) * (5 - 2 * d), -1},
    };
    int cell = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(cell);
        auto rect = Rect(0, 0, 10, 5);
        std::unique_ptr<CPath> out(ContourOf(*rect, d, c.corner, c.side));
        ASSERT_TRUE(out);
        const Kinds k = CountKinds(*out);
        EXPECT_EQ(k.lines, c.kinds.lines);
        EXPECT_EQ(k.arcs, c.kinds.arcs);
        EXPECT_TRUE(AllLoopsClosed(*out));
        EXPECT_NEAR(SampledArea(*out), c.area, 1e-3);
        for (const CDPoint& p : Samples(*out)) {
            if (c.corner == 1)
                continue;
            if (c.distanceSign > 0)
                EXPECT_NEAR(DistanceToRects(p, {{0, 0, 10, 5}}), d, 1e-9) << p.x << "," << p.y;
            else
                EXPECT_NEAR(std::min({p.x, p.y, 10 - p.x, 5 - p.y}), d, 1e-9) << p.x << "," << p.y;
        }
        if (c.corner == 1) {
            // The square corners lie on the enlarged rectangle.
            const CDRect& box = out->StoredExtent();
            EXPECT_NEAR(box.left, -d, 1e-9);
            EXPECT_NEAR(box.right, 10 + d, 1e-9);
            EXPECT_NEAR(box.bottom, -d, 1e-9);
            EXPECT_NEAR(box.top, 5 + d, 1e-9);
        }
        picture.Draw(cell, rect.get(), RGB(0, 0, 0), CDPoint(5, 2.5));
        picture.Draw(cell, out.get(), RGB(220, 0, 0), CDPoint(5, 2.5));
        ++cell;
    }
    picture.Save("contour_rectangles.png");
}

TEST(ContourOffset, ConcaveOutlineKeepsTheDistanceEverywhere)
{
    RegisterShapeKinds();
    // An L: outside, the offsets of the edges at the inner corner overlap and are cut; inside,
    // the arms are thinner than twice the distance only near their ends.
    const std::vector<CDPoint> corners{{0, 0}, {20, 0}, {20, 4}, {4, 4}, {4, 20}, {0, 20}};
    auto ell = Polygon(corners);
    auto toEdges = [&](const CDPoint& p) {
        double best = 1e300;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const CDPoint& a = corners[i];
            const CDPoint& b = corners[(i + 1) % corners.size()];
            const double dx = b.x - a.x, dy = b.y - a.y;
            const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
        }
        return best;
    };
    const std::vector<std::array<double, 4>> parts{{0, 0, 20, 4}, {0, 0, 4, 20}};
    Overlay picture(2, 34.0);
    for (int side : {1, 0}) {
        SCOPED_TRACE(side);
        const double d = side ? 3.0 : 1.5;
        std::unique_ptr<CPath> out(ContourOf(*ell, d, 0, side));
        ASSERT_TRUE(out);
        EXPECT_TRUE(AllLoopsClosed(*out));
        for (const CDPoint& p : Samples(*out)) {
            if (side)
                EXPECT_NEAR(DistanceToRects(p, parts), d, 1e-9) << p.x << "," << p.y;
            else
                EXPECT_TRUE(DistanceToRects(p, parts) == 0.0 && std::fabs(toEdges(p) - d) < 1e-9) << p.x << "," << p.y;
        }
        picture.Draw(side ? 0 : 1, ell.get(), RGB(0, 0, 0), CDPoint(10, 10));
        picture.Draw(side ? 0 : 1, out.get(), RGB(220, 0, 0), CDPoint(10, 10));
    }
    picture.Save("contour_ell.png");
}

TEST(ContourOffset, RingContoursIntoItsHole)
{
    RegisterShapeKinds();
    CPath ring(&kBlack, nullptr, 1, kPathDrawing);
    ring.AddSegment(new CCircle(CDPoint(0, 0), CDPoint(10, 0), kCircleAnticlockwise, &kBlack, nullptr, 1));
    ring.AddSegment(new CCircle(CDPoint(0, 0), CDPoint(4, 0), kCircleAnticlockwise, &kBlack, nullptr, 1));
    ring.Recalc();
    std::unique_ptr<CPath> out(ContourOf(ring, 1.0, 0, 1));
    ASSERT_TRUE(out);
    std::vector<double> radii;
    for (POSITION pos = out->Segments().GetHeadPosition(); pos;) {
        auto* c = dynamic_cast<CCircle*>(out->Segments().GetNextShape(pos));
        ASSERT_TRUE(c);
        EXPECT_NEAR(c->Centre().x, 0.0, 1e-12);
        radii.push_back(c->Radius());
    }
    std::sort(radii.begin(), radii.end());
    ASSERT_EQ(radii.size(), 2u);
    EXPECT_NEAR(radii[0], 3.0, 1e-9);
    EXPECT_NEAR(radii[1], 11.0, 1e-9);
    Overlay picture(1, 26.0);
    picture.Draw(0, &ring, RGB(0, 0, 0), CDPoint(0, 0));
    picture.Draw(0, out.get(), RGB(220, 0, 0), CDPoint(0, 0));
    picture.Save("contour_ring.png");
}

TEST(ContourOffset, OverlappingRunsMergeIntoOneOutline)
{
    RegisterShapeKinds();
    CPath two(&kBlack, nullptr, 1, kPathDrawing);
    AddRect(two, 0, 0, 10, 10);
    AddRect(two, 6, 6, 16, 16);
    two.Recalc();
    const double d = 1.0;
    std::unique_ptr<CPath> out(ContourOf(two, d, 0, 1));
    ASSERT_TRUE(out);
    EXPECT_TRUE(AllLoopsClosed(*out));
    const std::vector<std::array<double, 4>> rects{{0, 0, 10, 10}, {6, 6, 16, 16}};
    for (const CDPoint& p : Samples(*out))
        EXPECT_NEAR(DistanceToRects(p, rects), d, 1e-9) << p.x << "," << p.y;
    // One outline around the union: its area grows by the perimeter times the distance, six
    // quarter discs at the outer corners, less a d by d square at each of the two inner corners.
    const double area = 184 + 64 * d + 1.5 * 3.141592653589793 * d * d - 2 * d * d;
    EXPECT_NEAR(SampledArea(*out), area, 1e-3);
    Overlay picture(1, 24.0);
    picture.Draw(0, &two, RGB(0, 0, 0), CDPoint(8, 8));
    picture.Draw(0, out.get(), RGB(220, 0, 0), CDPoint(8, 8));
    picture.Save("contour_overlapping_runs.png");
}

TEST(ContourOffset, EdgeCases)
{
    RegisterShapeKinds();
    CIntersectParams crossing, sense;
    int abort = 0;
    // A square that vanishes inside, and one just big enough.
    auto square = Rect(0, 0, 10, 10);
    EXPECT_EQ(square->ContourShape(5.1, 0, 0, 0, TRUE, &crossing, &sense, kLayerAny, 0, &abort, FALSE, TRUE, FALSE),
              nullptr);
    // Past half its side it leaves nothing with any corner style: no dangling pieces remain.
    for (int corner : {0, 1, 2})
        EXPECT_EQ(square->ContourShape(6.0, corner, 0, 0, TRUE, &crossing, &sense, kLayerAny, 0, &abort, FALSE, TRUE,
                                       FALSE),
                  nullptr)
            << corner;
    std::unique_ptr<CPath> thin(ContourOf(*square, 4.9, 0, 0));
    ASSERT_TRUE(thin);
    EXPECT_NEAR(SampledArea(*thin), -0.2 * 0.2, 1e-6);
    // Distance 0: an independent copy, the source never reversed.
    std::unique_ptr<CPath> copy(square->ContourShape(0.0, 0, 0, 0, TRUE, &crossing, &sense, kLayerAny, 0, &abort,
                                                     FALSE, TRUE, FALSE));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), square.get());
    EXPECT_NEAR(SampledArea(*copy), 100.0, 1e-6);
    // The source stays as it was when contoured inside.
    std::unique_ptr<CPath> inside(ContourOf(*square, 1.0, 0, 0));
    EXPECT_NEAR(SampledArea(*square), 100.0, 1e-6);
    // An abort pending before the call.
    abort = 1;
    EXPECT_EQ(square->ContourShape(1.0, 0, 1, 0, TRUE, &crossing, &sense, kLayerAny, 1, &abort, FALSE, TRUE, FALSE),
              nullptr);
    abort = 0;
    // An open line has no sense: inside is refused, outside is its right-hand side.
    auto line = std::make_unique<CPath>(&kBlack, nullptr, 1, kPathDrawing);
    line->AddSegment(new CLine(CDPoint(0, 0), CDPoint(10, 0), &kBlack, nullptr, 1));
    line->Recalc();
    EXPECT_EQ(line->ContourShape(1.0, 0, 0, 0, FALSE, &crossing, &sense, kLayerAny, 0, &abort, FALSE, TRUE, FALSE),
              nullptr);
    std::unique_ptr<CPath> right(
        line->ContourShape(1.0, 0, 1, 0, FALSE, &crossing, &sense, kLayerAny, 0, &abort, FALSE, TRUE, FALSE));
    ASSERT_TRUE(right);
    for (const CDPoint& p : Samples(*right))
        EXPECT_NEAR(p.y, -1.0, 1e-12);
}

TEST(ContourOffset, TurnsAndReversals)
{
    RegisterShapeKinds();
    // Out along a line and back: a closed figure with no area whose contour is a stadium.
    auto there = std::make_unique<CPath>(&kBlack, nullptr, 1, kPathDrawing);
    there->AddSegment(new CLine(CDPoint(0, 0), CDPoint(10, 0), &kBlack, nullptr, 1));
    there->AddSegment(new CLine(CDPoint(10, 0), CDPoint(0, 0), &kBlack, nullptr, 1));
    there->Recalc();
    CIntersectParams crossing, sense;
    int abort = 0;
    struct Case {
        int corner;
        Kinds kinds;
        double area;
    };
    const double d = 2.0;
    for (const Case& c : {Case{0, {2, 2, 0, 0}, 20 * d + 3.141592653589793 * d * d},
                          Case{1, {8, 0, 0, 0}, 20 * d + 4 * d * d}}) {
        SCOPED_TRACE(c.corner);
        std::unique_ptr<CPath> out(
            there->ContourShape(d, c.corner, -1, 0, TRUE, &crossing, &sense, kLayerAny, 0, &abort, FALSE, TRUE, FALSE));
        ASSERT_TRUE(out);
        const Kinds k = CountKinds(*out);
        EXPECT_EQ(k.lines, c.kinds.lines);
        EXPECT_EQ(k.arcs, c.kinds.arcs);
        EXPECT_NEAR(std::fabs(SampledArea(*out)), c.area, 1e-3);
    }
    // A closed path of an arc and its chord: the outside contour is a bigger half disc with round
    // corners; all of it keeps the distance from the half disc.
    auto half = std::make_unique<CPath>(&kBlack, nullptr, 1, kPathDrawing);
    half->AddSegment(new CLine(CDPoint(-5, 0), CDPoint(5, 0), &kBlack, nullptr, 1));
    half->AddSegment(new CArc(CDPoint(0, 0), CDPoint(5, 0), CDPoint(-5, 0), kCircleAnticlockwise, &kBlack, nullptr,
                              kArcOpen, 1));
    half->Recalc();
    std::unique_ptr<CPath> out(ContourOf(*half, 1.0, 0, 1));
    ASSERT_TRUE(out);
    for (const CDPoint& p : Samples(*out)) {
        const double toDisc = p.y >= 0 ? std::max(0.0, std::hypot(p.x, p.y) - 5.0)
                                       : std::hypot(std::max(0.0, std::fabs(p.x) - 5.0), p.y);
        EXPECT_NEAR(toDisc, 1.0, 1e-9) << p.x << "," << p.y;
    }
}

TEST(ContourOffset, EscapeStopsALongContourWithNothingMade)
{
    RegisterShapeKinds();
    // A long zigzag outline: Escape waiting in the queue stops the contour at its first poll.
    std::vector<CDPoint> points;
    for (int i = 0; i < 400; ++i)
        points.emplace_back(i * 0.5, i % 2 ? 1.0 : 0.0);
    points.emplace_back(200, -10);
    points.emplace_back(0, -10);
    auto zigzag = Polygon(points);
    CIntersectParams crossing, sense;
    int abort = 0;
    CInputQueue::Instance().PostKeyDown(VK_ESCAPE);
    EXPECT_EQ(zigzag->ContourShape(2.0, 0, 1, 0, TRUE, &crossing, &sense, kLayerAny, 1, &abort, FALSE, TRUE, FALSE),
              nullptr);
    EXPECT_EQ(abort, 1);
    CInputQueue::Instance().Clear();
    // The same call without Escape makes the contour; the source is as it was.
    abort = 0;
    std::unique_ptr<CPath> out(
        zigzag->ContourShape(2.0, 0, 1, 0, TRUE, &crossing, &sense, kLayerAny, 1, &abort, FALSE, TRUE, FALSE));
    ASSERT_TRUE(out);
    EXPECT_TRUE(AllLoopsClosed(*out));
    EXPECT_EQ(zigzag->Segments().CountShapes(), 402);
}

TEST(ContourOffset, PolyCurveSegmentsAreOffsetPieceByPiece)
{
    RegisterShapeKinds();
    // A square drawn as one poly-curve of four line spans, inside a path.
    auto* poly = new CPolyCurve;
    for (const CDPoint& p : std::vector<CDPoint>{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}})
        poly->InsertNodes(p, poly->HasNodes() ? kNodeLineTo : kNodeMoveTo);
    poly->Recalc();
    CPath path(&kBlack, nullptr, 1, kPathDrawing);
    path.AddSegment(poly);
    path.Recalc();
    std::unique_ptr<CPath> out(ContourOf(path, 1.0, 0, 1));
    ASSERT_TRUE(out);
    const Kinds k = CountKinds(*out);
    EXPECT_EQ(k.lines, 4);
    EXPECT_EQ(k.arcs, 4);
    for (const CDPoint& p : Samples(*out))
        EXPECT_NEAR(DistanceToRects(p, {{0, 0, 10, 10}}), 1.0, 1e-9) << p.x << "," << p.y;
}

TEST(ContourOffset, CurvesFollowTheirOwnOffset)
{
    RegisterShapeKinds();
    // A closed path of a line and a cubic arching over it.
    CPath path(&kBlack, nullptr, 1, kPathDrawing);
    path.AddSegment(new CLine(CDPoint(0, 0), CDPoint(10, 0), &kBlack, nullptr, 1));
    auto* curve = new CCurve(kCurveBezier, kCurveCubic, &kBlack, nullptr, 1);
    const CDPoint controls[4] = {{10, 0}, {10, 8}, {0, 8}, {0, 0}};
    curve->SetPoints(controls);
    curve->Recalc();
    path.AddSegment(curve);
    path.Recalc();
    std::unique_ptr<CPath> out(ContourOf(path, 1.0, 0, 1));
    ASSERT_TRUE(out);
    EXPECT_TRUE(AllLoopsClosed(*out));
    // The curve's contour is a curve of a few Bezier pieces, not the spans of its flattening.
    const Kinds k = CountKinds(*out);
    EXPECT_EQ(k.lines, 1);
    EXPECT_EQ(k.arcs, 2);
    EXPECT_EQ(k.others, 1);
    for (POSITION pos = out->Segments().GetHeadPosition(); pos;)
        if (auto* poly = dynamic_cast<CPolyCurve*>(out->Segments().GetNextShape(pos))) {
            int cubics = 0;
            for (POSITION at = poly->Nodes().GetHeadPosition(); at;) {
                const int type = poly->Nodes().GetNextNode(at)->type;
                EXPECT_NE(type, kNodeLineTo);
                cubics += type == kNodeCubicEnd;
            }
            EXPECT_LE(cubics, 24);
        }
    // Saved and read back, the contour keeps its curve.
    CPath back;
    archiveio::Load(back, archiveio::Store(*out, 2));
    const Kinds reread = CountKinds(back);
    EXPECT_EQ(reread.lines, k.lines);
    EXPECT_EQ(reread.arcs, k.arcs);
    EXPECT_EQ(reread.others, k.others);
    EXPECT_EQ(Samples(back), Samples(*out));
    // Every point keeps the distance from the outline as far as the curve's flattening allows.
    std::vector<CDPoint> flat;
    CIntersectParams params;
    curve->Flatten(&flat, &params);
    auto toOutline = [&](const CDPoint& p) {
        double best = std::hypot(std::max({0.0, -p.x, p.x - 10}), p.y);
        for (std::size_t i = 1; i < flat.size(); ++i) {
            const CDPoint& a = flat[i - 1];
            const CDPoint& b = flat[i];
            const double dx = b.x - a.x, dy = b.y - a.y;
            const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
        }
        return best;
    };
    for (const CDPoint& p : Samples(*out))
        EXPECT_NEAR(toOutline(p), 1.0, 2e-2) << p.x << "," << p.y;
    EXPECT_GT(SampledArea(*out), 0.0);
}

// Repeated inside contours, each made from the one before as the contour tool makes them, of a
// comb whose teeth vanish long before its body: the teeth's contours end, the body's go on until
// it vanishes too, and nothing is reported as a failure on the way.
TEST(ContourOffset, RepeatedInsideContoursOutliveVanishingTeeth)
{
    RegisterShapeKinds();
    struct Case {
        double scale;   // of the comb
        double spacing;
        int count;
        int corner;
    };
    // The comb at full size, and at a 25.4th of it with the spacings scaled alike: the teeth then
    // vanish at sizes near the point tolerance.
    const double small = 1.0 / 25.4;
    for (const Case& c : {Case{1, 1.0, 20, 0}, Case{1, 1.0, 20, 1}, Case{1, 0.1, 100, 0}, Case{1, 0.1, 100, 1},
                          Case{1, 0.01, 999, 0}, Case{1, 0.01, 999, 1}, Case{small, 0.1 * small, 100, 0},
                          Case{small, 0.01 * small, 999, 0}, Case{small, 0.01 * small, 999, 1}}) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.spacing << " corner " << c.corner);
        // Seven teeth 5.08 wide and 22.86 tall with gaps of 5.08, on a body 20.32 tall (clockwise).
        const double w = 5.08 * c.scale, left = 15.24 * c.scale, right = 86.36 * c.scale;
        const double bottom = 17.78 * c.scale, body = 38.1 * c.scale, top = 60.96 * c.scale;
        std::vector<CDPoint> comb{{left, bottom}, {left, top}};
        for (int i = 0; i < 7; ++i) {
            const double x = left + 2 * w * i;
            if (i > 0)
                comb.push_back({x, top});
            comb.push_back({x + w, top});
            comb.push_back({x + w, body});
            comb.push_back({x + 2 * w, body});
        }
        comb.push_back({right, bottom});
        std::unique_ptr<CPath> source = Polygon(comb);
        ASSERT_EQ(source->GetSweepSense(nullptr), 1);
        CIntersectParams crossing, sense;
        int side = -1, made = 0, toothless = 0;
        bool failed = false;
        for (int i = 0; i < c.count; ++i) {
            int abort = 0;
            std::unique_ptr<CPath> out(source->Contour(c.spacing, c.corner, side, 1, TRUE, TRUE, &crossing, &sense,
                                                       kLayerAny, 0, &abort, TRUE, TRUE, FALSE, &failed));
            ASSERT_FALSE(failed) << "contour " << i + 1;
            if (!out)
                break;
            ++made;
            side = -2;
            const CDRect& e = out->StoredExtent();
            const double inset = (i + 1) * c.spacing;
            EXPECT_NEAR(e.left, left + inset, 1e-6) << i;
            EXPECT_NEAR(e.right, right - inset, 1e-6) << i;
            EXPECT_NEAR(e.bottom, bottom + inset, 1e-6) << i;
            // The teeth reach up to their tops until they are gone; then the body alone is left,
            // with round corners bulging where the teeth stood (at the distance from the corners
            // of the gaps on either side of a tooth, half a tooth away).
            const double half = w / 2;
            if (std::fabs(inset - half) > 1e-6) {
                const bool teeth = inset < half;
                const double rest = c.corner == 0 ? body - std::sqrt(inset * inset - half * half) : body - inset;
                EXPECT_NEAR(e.top, teeth ? top - inset : rest, 1e-6) << i;
                toothless += teeth ? 0 : 1;
            }
            source = std::move(out);
        }
        // The body vanishes at half its height (round corners keep a little more under the
        // teeth), unless the count runs out first.
        const double depth = c.corner == 0 ? 10.31875 * c.scale : (body - bottom) / 2;
        EXPECT_EQ(made, std::min(c.count, static_cast<int>(depth / c.spacing - 1e-6))) << made;
        EXPECT_GT(toothless, 0);
    }
}

// A closed poly-curve of cubics bulging alternately out of and into a circle: every piece's
// offset overlaps its neighbour's past their crossing by less than the curves' fitting slack, and
// such overlapping ends must not take the whole ring's contour with them.
TEST(ContourOffset, RingsOfBulgingCubicsHaveAContourOnBothSides)
{
    RegisterShapeKinds();
    constexpr int kPieces = 40;
    constexpr double kRadius = 10.0;
    constexpr double kTurn = 6.283185307179586;
    for (const double bulge : {0.3, 1.5})
        for (const double d : {0.1, 0.5, 1.5})
            for (const int side : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "bulge " << bulge << " distance " << d << " side " << side);
                auto at = [](double angle, double r) { return CDPoint(r * std::cos(angle), r * std::sin(angle)); };
                auto* poly = new CPolyCurve;
                poly->InsertNodes(at(0.0, kRadius), kNodeMoveTo);
                for (int i = 0; i < kPieces; ++i) {
                    const double a0 = kTurn * i / kPieces, step = kTurn / kPieces;
                    const double r = i % 2 ? kRadius - bulge : kRadius + bulge;
                    poly->InsertNodes(at(a0 + step / 3.0, r), kNodeCubicControl);
                    poly->InsertNodes(at(a0 + 2.0 * step / 3.0, r), kNodeCubicControl);
                    poly->InsertNodes(at(i + 1 == kPieces ? 0.0 : a0 + step, kRadius), kNodeCubicEnd);
                }
                poly->Recalc();
                CPath path(&kBlack, nullptr, 1, kPathDrawing);
                path.AddSegment(poly);
                path.Recalc();
                const auto source = Samples(path, 400);
                std::unique_ptr<CPath> out(ContourOf(path, d, 0, side));
                ASSERT_TRUE(out);
                EXPECT_TRUE(AllLoopsClosed(*out));
                auto toSource = [&](const CDPoint& p) {
                    double best = 1e300;
                    for (std::size_t i = 1; i < source.size(); ++i) {
                        const CDPoint& a = source[i - 1];
                        const CDPoint& b = source[i];
                        const double dx = b.x - a.x, dy = b.y - a.y;
                        const double len2 = dx * dx + dy * dy;
                        const double t =
                            len2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
                        best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
                    }
                    return best;
                };
                for (const CDPoint& p : Samples(*out, 4)) {
                    EXPECT_NEAR(toSource(p), d, 2e-2) << p.x << "," << p.y;
                    // Inside the ring or around it, as asked.
                    const double r = std::hypot(p.x, p.y);
                    EXPECT_TRUE(side == 1 ? r > kRadius - bulge : r < kRadius + bulge) << p.x << "," << p.y;
                }
            }
}

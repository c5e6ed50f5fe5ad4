// Cutting paths at their own crossings, taking them apart into loops, the outline union of
// shapes and the clean-up of dangling pieces.
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <numbers>

#include "foundation/intersectparams.h"
#include "kinds/registerkinds.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/curves/curve.h"
#include "shapes/lines/line.h"
#include "shapes/core/shapelist.h"
#include "tests/shapes/compound/contour_testsupport.h"

using namespace contourtest;

namespace {

std::unique_ptr<CPath> Open(const std::vector<CDPoint>& points)
{
    auto path = std::make_unique<CPath>(&kBlack, nullptr, 1, kPathDrawing);
    for (std::size_t i = 1; i < points.size(); ++i)
        path->AddSegment(new CLine(points[i - 1], points[i], &kBlack, nullptr, 1));
    path->Recalc();
    return path;
}

int Count(const CPath& path) { return path.Segments().CountShapes(); }

} // namespace

TEST(ContourSplit, SelfCrossingsCutEverySegmentThatCrosses)
{
    RegisterShapeKinds();
    CIntersectParams params;
    int abort = 0;
    // A bow tie: its two diagonals cross at (5, 5).
    auto bow = Polygon({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    EXPECT_TRUE(bow->SplitAtSelfCrossings(&params, 0, &abort));
    EXPECT_EQ(Count(*bow), 6);
    int atCentre = 0;
    for (POSITION pos = bow->Segments().GetHeadPosition(); pos;) {
        CDPoint a, b;
        CShape* s = bow->Segments().GetNextShape(pos);
        s->GetStartPoint(&a);
        s->GetEndPoint(&b);
        atCentre += a.Equals(CDPoint(5, 5)) + b.Equals(CDPoint(5, 5));
    }
    EXPECT_EQ(atCentre, 4);

    // Nothing crosses: the same segment objects stay.
    auto square = Rect(0, 0, 10, 10);
    CShape* first = square->Segments().GetFirstShape();
    EXPECT_FALSE(square->SplitAtSelfCrossings(&params, 0, &abort));
    EXPECT_EQ(square->Segments().GetFirstShape(), first);

    // A segment that ends on another cuts that one only.
    auto tee = Open({{0, 0}, {10, 0}, {5, 0}, {5, 5}});
    tee->Segments().DeleteAll();
    tee->AddSegment(new CLine(CDPoint(0, 0), CDPoint(10, 0), &kBlack, nullptr, 1));
    tee->AddSegment(new CLine(CDPoint(5, 5), CDPoint(5, 0), &kBlack, nullptr, 1));
    tee->Recalc();
    EXPECT_TRUE(tee->SplitAtSelfCrossings(&params, 0, &abort));
    EXPECT_EQ(Count(*tee), 3);

    // A line through a circle's centre: the line in three, the circle in two arcs from crossing
    // to crossing (its seam is no cut).
    CPath mixed(&kBlack, nullptr, 1, kPathDrawing);
    mixed.AddSegment(new CLine(CDPoint(-10, 0), CDPoint(10, 0), &kBlack, nullptr, 1));
    mixed.AddSegment(new CCircle(CDPoint(0, 0), CDPoint(0, 5), kCircleAnticlockwise, &kBlack, nullptr, 1));
    mixed.Recalc();
    EXPECT_TRUE(mixed.SplitAtSelfCrossings(&params, 0, &abort));
    const Kinds k = CountKinds(mixed);
    EXPECT_EQ(k.lines, 3);
    EXPECT_EQ(k.arcs, 2);

    // An abort pending before the call leaves the path alone.
    auto again = Polygon({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    abort = 1;
    EXPECT_FALSE(again->SplitAtSelfCrossings(&params, 1, &abort));
    EXPECT_EQ(Count(*again), 4);
}

// Curves are cut where a line crosses them and where they cross themselves; the pieces stay
// curves, follow the original and meet their partners' pieces at the very same points.
TEST(ContourSplit, CurvesAreCutAtLinesAndAtTheirOwnLoops)
{
    RegisterShapeKinds();
    CIntersectParams params;
    int abort = 0;
    auto curveOf = [](std::initializer_list<CDPoint> points) {
        std::vector<CDPoint> p(points);
        return CCurve::Make(3, p.data(), kBlack, CShapeBrush(), 1);
    };
    auto ends = [](const CPath& path) {
        std::vector<std::pair<CDPoint, CDPoint>> out;
        for (POSITION pos = path.Segments().GetHeadPosition(); pos;) {
            CDPoint a, b;
            CShape* s = path.Segments().GetNextShape(pos);
            s->GetStartPoint(&a);
            s->GetEndPoint(&b);
            out.push_back({a, b});
        }
        return out;
    };

    // An arch and a line across it below its top: the arch in three, the line in three.
    CPath crossed(&kBlack, nullptr, 1, kPathDrawing);
    crossed.AddSegment(curveOf({{0, 0}, {0, 8}, {10, 8}, {10, 0}}));
    crossed.AddSegment(new CLine(CDPoint(10, 0), CDPoint(-2, 3), &kBlack, nullptr, 1));
    crossed.Recalc();
    const double length = crossed.GetLength();
    EXPECT_TRUE(crossed.SplitAtSelfCrossings(&params, 0, &abort));
    const Kinds k = CountKinds(crossed);
    EXPECT_EQ(k.lines, 2);
    EXPECT_EQ(k.others, 2);
    EXPECT_NEAR(crossed.GetLength(), length, 1e-2);
    const auto pieces = ends(crossed);
    ASSERT_EQ(pieces.size(), 4u);
    // The curve's cut is one of the line's cuts: the crossing lies on both.
    EXPECT_TRUE(pieces[0].second.Equals(pieces[1].first));
    EXPECT_TRUE(pieces[0].second.Equals(pieces[2].second) || pieces[0].second.Equals(pieces[3].first));
    EXPECT_NEAR(pieces[0].second.y, 3.0 - 0.25 * (pieces[0].second.x + 2.0), 1e-9);

    // A looped cubic (its legs cross) is cut in three at its own crossing; the loop closes there.
    CPath looped(&kBlack, nullptr, 1, kPathDrawing);
    looped.AddSegment(curveOf({{0, 0}, {12, 10}, {-2, 10}, {10, 0}}));
    looped.Recalc();
    EXPECT_TRUE(looped.SplitAtSelfCrossings(&params, 0, &abort));
    const auto loop = ends(looped);
    ASSERT_EQ(loop.size(), 3u);
    EXPECT_EQ(CountKinds(looped).others, 3);
    EXPECT_TRUE(loop[1].first.Equals(loop[1].second));
    EXPECT_NEAR(loop[1].first.x, 5.0, 1e-6);

    // A cubic that does not cross itself or anything stays whole.
    CPath plain(&kBlack, nullptr, 1, kPathDrawing);
    plain.AddSegment(curveOf({{0, 0}, {0, 8}, {10, 8}, {10, 0}}));
    plain.AddSegment(new CLine(CDPoint(10, 0), CDPoint(0, 0), &kBlack, nullptr, 1));
    plain.Recalc();
    EXPECT_FALSE(plain.SplitAtSelfCrossings(&params, 0, &abort));
}

TEST(ContourLoops, SegmentsRegroupIntoLoopsAndOpenRuns)
{
    RegisterShapeKinds();
    int abort = 0;
    // A square stored out of order: one loop in travel order.
    CPath shuffled(&kBlack, nullptr, 1, kPathDrawing);
    const CDPoint c[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int i : {0, 2, 1, 3})
        shuffled.AddSegment(new CLine(c[i], c[(i + 1) % 4], &kBlack, nullptr, 1));
    CShapeListD loops, open;
    int loopCount = -1, openCount = -1;
    shuffled.SplitIntoLoops(&loops, &open, &loopCount, &openCount, 0, &abort, FALSE);
    EXPECT_EQ(loopCount, 1);
    EXPECT_EQ(openCount, 0);
    EXPECT_EQ(Count(shuffled), 0);
    ASSERT_EQ(loops.CountShapes(), 1);
    auto* loop = AsPath(loops.GetFirstShape());
    ASSERT_TRUE(loop);
    EXPECT_TRUE(loop->IsClosed());
    CDPoint previous;
    loop->Segments().GetLastShape()->GetEndPoint(&previous);
    for (POSITION pos = loop->Segments().GetHeadPosition(); pos;) {
        CShape* s = loop->Segments().GetNextShape(pos);
        CDPoint a;
        s->GetStartPoint(&a);
        EXPECT_TRUE(a.Equals(previous));
        s->GetEndPoint(&previous);
    }
    loops.DeleteAll();

    // A figure eight through its middle point, with a tail: two loops and one open run.
    auto eight = Open({{0, 0}, {5, 5}, {10, 0}, {10, 10}, {5, 5}, {0, 10}, {0, 0}});
    eight->AddSegment(new CLine(CDPoint(0, 0), CDPoint(-5, -5), &kBlack, nullptr, 1));
    eight->Recalc();
    eight->SplitIntoLoops(&loops, &open, &loopCount, &openCount, 0, &abort, FALSE);
    EXPECT_EQ(loopCount, 2);
    EXPECT_EQ(openCount, 1);
    loops.DeleteAll();
    open.DeleteAll();

    // Two open runs that start at the same point join when reversing is allowed.
    CPath two(&kBlack, nullptr, 1, kPathDrawing);
    two.AddSegment(new CLine(CDPoint(0, 0), CDPoint(10, 0), &kBlack, nullptr, 1));
    two.AddSegment(new CLine(CDPoint(0, 0), CDPoint(0, 10), &kBlack, nullptr, 1));
    two.SplitIntoLoops(&loops, &open, &loopCount, &openCount, 0, &abort, TRUE);
    EXPECT_EQ(loopCount, 0);
    EXPECT_EQ(openCount, 1);
    ASSERT_EQ(open.CountShapes(), 1);
    EXPECT_EQ(AsPath(open.GetFirstShape())->Segments().CountShapes(), 2);
    open.DeleteAll();
}

TEST(ContourLoops, SplitAtIntersectionsThroughTheProgramsKinds)
{
    RegisterShapeKinds();
    int abort = 0;
    // A closed path with nothing to mend is not touched.
    auto square = Rect(0, 0, 10, 10);
    EXPECT_EQ(square->SplitAtIntersections(0, &abort), 0);
    EXPECT_EQ(Count(*square), 4);
    // An open bow tie becomes two closed triangles.
    auto bow = Open({{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}});
    bow->Segments().DeleteAll();
    for (auto [a, b] : std::vector<std::pair<CDPoint, CDPoint>>{{{0, 0}, {10, 10}}, {{10, 10}, {10, 0}}, {{10, 0}, {0, 10}}})
        bow->AddSegment(new CLine(a, b, &kBlack, nullptr, 1));
    bow->Recalc();
    EXPECT_EQ(bow->SplitAtIntersections(0, &abort), 1);
    EXPECT_TRUE(AllLoopsClosed(*bow));
    // An open stroke that crosses nothing is closed by a line back to its start.
    auto stroke = Open({{0, 0}, {10, 0}, {10, 5}});
    EXPECT_EQ(stroke->SplitAtIntersections(0, &abort), 1);
    EXPECT_EQ(Count(*stroke), 3);
    EXPECT_TRUE(stroke->IsClosed());
}

TEST(ContourUnion, OutlinesOfShapesTakenTogether)
{
    RegisterShapeKinds();
    CIntersectParams crossing, sense;
    int abort = 0;
    struct Case {
        const char* name;
        std::vector<std::array<double, 4>> rects;
        double area;
        int segments;
    };
    const Case cases[] = {
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, 175, 8},
        {"sharing an edge", {{0, 0, 10, 10}, {10, 0, 20, 10}}, 200, 6},
        {"far apart", {{0, 0, 10, 10}, {30, 0, 40, 10}}, 200, 8},
        {"one inside the other", {{0, 0, 10, 10}, {2, 2, 4, 4}}, 100, 4},
    };
    Overlay picture(4, 44.0);
    int cell = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CShapeListD shapes;
        for (const auto& r : c.rects)
            shapes.AddShape(Rect(r[0], r[1], r[2], r[3]).release());
        CPath outline(&kBlack, nullptr, 1, kPathDrawing);
        outline.BuildOutlineUnion(&shapes, &crossing, &sense, 0, &abort);
        EXPECT_EQ(Count(outline), c.segments);
        EXPECT_TRUE(AllLoopsClosed(outline));
        EXPECT_NEAR(SampledArea(outline), c.area, 1e-6);
        const CDRect& box = outline.StoredExtent();
        const CDPoint middle((box.left + box.right) / 2, (box.top + box.bottom) / 2);
        for (POSITION pos = shapes.GetHeadPosition(); pos;)
            picture.Draw(cell, shapes.GetNextShape(pos), RGB(0, 0, 0), middle);
        picture.Draw(cell, &outline, RGB(220, 0, 0), middle);
        shapes.DeleteAll();
        ++cell;
    }
    picture.Save("contour_union.png");
}

// A pad or outline placed twice on the same spot is copper once: of the two outlines along one
// stretch the first stays, whatever the way its ends point (a whole circle, a half turn).
TEST(ContourUnion, AShapeLaidTwiceGivesOneOutline)
{
    RegisterShapeKinds();
    CIntersectParams crossing, sense;
    int abort = 0;
    const auto circle = [] { return std::unique_ptr<CShape>(new CCircle(CDPoint(0, 0), 5.0, 0.0, kCircleAnticlockwise, &kBlack, nullptr, 1)); };
    const auto halfDisc = [] {
        auto half = std::make_unique<CPath>(&kBlack, nullptr, 1, kPathDrawing);
        half->AddSegment(new CLine(CDPoint(-5, 0), CDPoint(5, 0), &kBlack, nullptr, 1));
        half->AddSegment(new CArc(CDPoint(0, 0), CDPoint(5, 0), CDPoint(-5, 0), kCircleAnticlockwise, &kBlack,
                                  nullptr, kArcOpen, 1));
        half->Recalc();
        return std::unique_ptr<CShape>(half.release());
    };
    const auto square = [] { return std::unique_ptr<CShape>(Rect(0, 0, 10, 10).release()); };
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CShape>()> make;
        double area;
    };
    const Case cases[] = {
        {"circle", circle, std::numbers::pi * 25.0},
        {"half disc", halfDisc, std::numbers::pi * 12.5},
        {"square", square, 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CShapeListD shapes;
        shapes.AddShape(c.make().release());
        shapes.AddShape(c.make().release());
        CPath outline(&kBlack, nullptr, 1, kPathDrawing);
        outline.BuildOutlineUnion(&shapes, &crossing, &sense, 0, &abort);
        EXPECT_TRUE(AllLoopsClosed(outline));
        EXPECT_NEAR(std::fabs(SampledArea(outline)), c.area, c.area * 1e-3);
        shapes.DeleteAll();
    }
}

TEST(ContourUnion, TracksGiveTheAreaTheirPenCovers)
{
    RegisterShapeKinds();
    CIntersectParams crossing, sense;
    int abort = 0;
    const CShapePen wide(kPenStylePlain, 2.0, 10.0, RGB(0, 0, 0), 0);
    CShapeListD shapes;
    // Two tracks crossing in an X, and a pad they both reach.
    for (auto [a, b] : std::vector<std::pair<CDPoint, CDPoint>>{{{0, 0}, {20, 20}}, {{0, 20}, {20, 0}}}) {
        auto* track = new CPath(&wide, nullptr, 1, kPathTrack);
        track->AddSegment(new CLine(a, b, &wide, nullptr, 1));
        track->Recalc();
        shapes.AddShape(track);
    }
    shapes.AddShape(Rect(18, -2, 24, 4).release());
    CPath outline(&kBlack, nullptr, 1, kPathDrawing);
    outline.BuildOutlineUnion(&shapes, &crossing, &sense, 0, &abort);
    EXPECT_TRUE(AllLoopsClosed(outline));
    // Every point of the outline lies on the edge of the copper: a track's edge is one pen
    // half width from its centre line, the pad's edge is its rectangle.
    auto toSegment = [](const CDPoint& p, const CDPoint& a, const CDPoint& b) {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
    };
    // Signed distances (negative inside): on the union's edge the smaller one is zero.
    for (const CDPoint& p : Samples(outline)) {
        const double track = std::min(toSegment(p, {0, 0}, {20, 20}), toSegment(p, {0, 20}, {20, 0})) - 1.0;
        const bool insidePad = p.x > 18 && p.x < 24 && p.y > -2 && p.y < 4;
        const double pad = insidePad ? -std::min({p.x - 18, 24 - p.x, p.y + 2, 4 - p.y})
                                     : DistanceToRects(p, {{18, -2, 24, 4}});
        EXPECT_NEAR(std::min(track, pad), 0.0, 1e-9) << p.x << "," << p.y;
    }
    // A hairline stroke bounds no area: it comes through whole and open.
    const int before = Count(outline);
    shapes.AddShape(new CLine(CDPoint(30, 0), CDPoint(40, 0), &kBlack, nullptr, 1));
    CPath withStroke(&kBlack, nullptr, 1, kPathDrawing);
    withStroke.BuildOutlineUnion(&shapes, &crossing, &sense, 0, &abort);
    EXPECT_EQ(Count(withStroke), before + 1);
    EXPECT_FALSE(withStroke.IsClosed());
    Overlay picture(1, 30.0);
    for (POSITION pos = shapes.GetHeadPosition(); pos;)
        picture.Draw(0, shapes.GetNextShape(pos), RGB(0, 0, 0), CDPoint(11, 10));
    picture.Draw(0, &outline, RGB(220, 0, 0), CDPoint(11, 10));
    picture.Save("contour_tracks_union.png");
}

TEST(ContourCleanUp, DanglingPiecesGoAndBuildFromShapesRetraces)
{
    RegisterShapeKinds();
    int abort = 0;
    // A closed square with a spur hanging off one corner: the spur goes.
    auto spur = Rect(0, 0, 10, 10);
    spur->AddSegment(new CLine(CDPoint(10, 10), CDPoint(15, 15), &kBlack, nullptr, 1));
    spur->Recalc();
    EXPECT_FALSE(spur->IsFreeEnd(CDPoint(0, 0)));
    EXPECT_TRUE(spur->IsFreeEnd(CDPoint(15, 15)));
    EXPECT_TRUE(spur->IsJoint(CDPoint(10, 0)));
    spur->RemoveDanglingSegments(0, &abort);
    EXPECT_EQ(Count(*spur), 4);
    // An open chain alone disappears whole.
    auto chain = Open({{0, 0}, {10, 0}, {10, 10}});
    chain->RemoveDanglingSegments(0, &abort);
    EXPECT_EQ(Count(*chain), 0);

    // A single open line becomes a closed path along it and back.
    CShapeListD shapes;
    shapes.AddShape(new CLine(CDPoint(0, 0), CDPoint(10, 0), &kBlack, nullptr, 1));
    CPath built(&kBlack, nullptr, 1, kPathDrawing);
    CIntersectParams crossing;
    built.BuildFromShapes(&shapes, FALSE, &crossing, 0, &abort);
    EXPECT_EQ(Count(built), 2);
    EXPECT_TRUE(built.IsClosed());
    shapes.DeleteAll();
}

// Loops that turn against an outside contour's source: a hole clear of the outer loop stays, a
// loop pinched off the outer loop at one of its vertices goes.
TEST(ContourLoops, WrongSideLoopsPinchedAtAVertexGo)
{
    RegisterShapeKinds();
    struct Case {
        const char* name;
        std::vector<CDPoint> inner;   // clockwise
        int kept;                     // segments left
    };
    for (const Case& c : std::vector<Case>{{"clear hole", {{3, 3}, {4, 7}, {7, 4}}, 7},
                                           {"pinched at a vertex", {{0, 0}, {2, 5}, {5, 2}}, 4}}) {
        CPath loops(&kBlack, nullptr, 1, kPathDrawing);
        const CDPoint outer[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        for (int i = 0; i < 4; ++i)
            loops.AddSegment(new CLine(outer[i], outer[(i + 1) % 4], &kBlack, nullptr, 1));
        for (std::size_t i = 0; i < c.inner.size(); ++i)
            loops.AddSegment(new CLine(c.inner[i], c.inner[(i + 1) % c.inner.size()], &kBlack, nullptr, 1));
        loops.Recalc();
        CIntersectParams crossing, sense;
        int abort = 0;
        loops.RemoveWrongSideLoops(nullptr, 0, &crossing, &sense, 0, &abort);
        EXPECT_EQ(Count(loops), c.kept) << c.name;
    }
}

// What a path derives from its segments: the closed and degenerate flags, the signed sweep, the
// walk along it, its ends, and the edits that reshape its segment list.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/intersectparams.h"
#include "kinds/registerkinds.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/path.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"

namespace {

// Shapes are given this pen by address, so it sits at namespace scope, where it outlives each path
// a test builds.
const CShapePen kPen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

// Hands back a bare new object. The tests pass it straight to AddSegment and never delete it, so
// from then on it belongs to the path.
CLine* Line(double x1, double y1, double x2, double y2)
{
    return new CLine(CDPoint(x1, y1), CDPoint(x2, y2), &kPen, nullptr, 1);
}

// A polyline through the points, as one path.
std::unique_ptr<CPath> Polyline(std::vector<CDPoint> points, int kind = kPathDrawing)
{
    auto path = std::make_unique<CPath>(&kPen, nullptr, 1, kind);
    // Starting at 1 pairs each point with the one before: five points give four lines, and fewer
    // than two points give an empty path. Nothing joins the last point to the first, so an outline
    // has to repeat its first point to close.
    for (std::size_t i = 1; i < points.size(); ++i)
        path->AddSegment(Line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y));
    // The flags are read only after a Recalc, so a test that adds more segments to the returned
    // path calls it again before asking.
    path->Recalc();
    return path;
}

// Gives one string per segment in list order, written start to end, so a single comparison checks
// the number, order and direction of the segments.
std::vector<std::string> Describe(const CPath& path)
{
    std::vector<std::string> out;
    for (POSITION pos = path.Segments().GetHeadPosition(); pos;) {
        const CShape* s = path.Segments().GetNextShape(pos);
        CDPoint a, b;
        s->GetStartPoint(&a);
        s->GetEndPoint(&b);
        char text[96];
        // Adding 0.0 turns a negative zero into plain 0, which %g would otherwise print as "-0".
        // %g keeps six significant digits, so tiny rounding differences don't show in the text
        // either.
        std::snprintf(text, sizeof text, "%g,%g-%g,%g", a.x + 0.0, a.y + 0.0, b.x + 0.0, b.y + 0.0);
        out.emplace_back(text);
    }
    return out;
}

} // namespace

TEST(PathRecalc, ClosedAndDegenerateFlags)
{
    // Each test makes this call itself so that it can run alone; in a full run the call is
    // therefore repeated within one process.
    RegisterShapeKinds();
    struct Case {
        const char* name;
        // A builder rather than a finished path: each path is made when its row is reached and
        // freed at the end of that pass.
        std::function<std::unique_ptr<CPath>()> make;
        bool closed;
        bool degenerate;
    };
    const std::vector<Case> cases = {
        {"empty",
         [] {
             auto p = std::make_unique<CPath>();
             p->Recalc();
             return p;
         },
         false, true},
        {"one circle",
         [] {
             auto p = std::make_unique<CPath>();
             // A circle starts and ends on the same point, here 1,0, so one segment is enough to
             // close the path.
             p->AddSegment(new CCircle(CDPoint(0, 0), CDPoint(1, 0), 0, &kPen, nullptr, 1));
             p->Recalc();
             return p;
         },
         true, false},
        {"two arcs meeting at both ends",
         [] {
             auto p = std::make_unique<CPath>();
             // The first arc goes from 1,0 to -1,0 about the origin and the second comes back to
             // 1,0, so two segments close without any line.
             p->AddSegment(new CArc(CDPoint(0, 0), CDPoint(1, 0), CDPoint(-1, 0), 0, &kPen, nullptr, kArcOpen, 1));
             p->AddSegment(new CArc(CDPoint(0, 0), CDPoint(-1, 0), CDPoint(1, 0), 0, &kPen, nullptr, kArcOpen, 1));
             p->Recalc();
             return p;
         },
         true, false},
        {"square", [] { return Polyline({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}); }, true, false},
        {"square missing by 2e-6", [] { return Polyline({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 2e-6}}); }, false,
         false},
        {"two triangles",
         [] {
             // The second triangle starts at 5,5, away from 0,0 where the first one ends. Closure
             // is thus judged run by run: a jump between runs is allowed as long as each run
             // returns to its own start.
             auto p = Polyline({{0, 0}, {1, 0}, {0, 1}, {0, 0}});
             for (auto* l : {Line(5, 5, 6, 5), Line(6, 5, 5, 6), Line(5, 6, 5, 5)})
                 p->AddSegment(l);
             p->Recalc();
             return p;
         },
         true, false},
        {"triangle then an open line",
         [] {
             auto p = Polyline({{0, 0}, {1, 0}, {0, 1}, {0, 0}});
             // This run goes from 5,5 to 6,5 and never returns, and one open run is enough to make
             // the whole path open.
             p->AddSegment(Line(5, 5, 6, 5));
             p->Recalc();
             return p;
         },
         false, false},
        {"all segments on one point", [] { return Polyline({{3, 3}, {3, 3}, {3, 3}}); }, false, true},
    };
    for (const Case& c : cases) {
        auto path = c.make();
        // Comparing with FALSE reduces the BOOL to a bool, so any nonzero answer matches true.
        EXPECT_EQ(path->IsClosed() != FALSE, c.closed) << c.name;
        // The last row shows that the flags are not independent: its ends coincide, yet with no
        // length at all it is degenerate and not closed.
        EXPECT_EQ(path->IsDegenerate() != FALSE, c.degenerate) << c.name;
    }
    // A clip path with a target counts as closed whatever its segments, and loses pen and fill.
    auto clip = Polyline({{0, 0}, {1, 0}}, kPathClip);
    CSinglePoint target(CDPoint(0, 0), 1, 0);
    CShapeBrush solid;
    solid.SetSolidColour(RGB(1, 2, 3));
    // The single line from 0,0 to 1,0 is open, so only the target can make the path closed. It is
    // set before the pen and brush so that their recalculation already sees it.
    clip->SetClipTarget(&target);
    clip->SetPenAndBrushRecalc(CShapePen(kPenStylePlain, 2.0, 10.0, RGB(9, 9, 9), 0), solid);
    EXPECT_TRUE(clip->IsClosed());
    EXPECT_FALSE(clip->HasFill());
    EXPECT_EQ(clip->GetPen().m_width, 0.0);
}

TEST(PathRecalc, HatchGeometryOnlyForClosedPaths)
{
    RegisterShapeKinds();
    CShapeBrush hatch;
    hatch.SetHatch();
    auto closed = Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    closed->SetBrushRecalc(hatch);
    EXPECT_TRUE(closed->IsFilled());
    EXPECT_TRUE(closed->HasFillGeometry());
    ASSERT_TRUE(closed->GetFillGeometry()->HasShapes());
    // A track area with a solid fill is not filled in this sense; an open path has no geometry.
    CShapeBrush solid;
    solid.SetSolidColour(RGB(1, 2, 3));
    // This outline does return to 0,0, so the refusal below comes from the path's kind and its
    // solid brush, not from an open end.
    auto area = Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 0}}, kPathTrackArea);
    area->SetBrushRecalc(solid);
    EXPECT_FALSE(area->IsFilled());
    auto open = Polyline({{0, 0}, {10, 0}, {10, 10}});
    open->SetBrushRecalc(hatch);
    EXPECT_FALSE(open->IsFilled());
    EXPECT_FALSE(open->HasFillGeometry());
}

TEST(PathRecalc, SegmentsTakeThePathsLayerAndPenAndTheDashRunsOnAcrossJoins)
{
    RegisterShapeKinds();
    auto path = Polyline({{0, 0}, {3, 0}, {3, 4}});
    const CShapePen dashed(5, 0.0, 4.0, RGB(200, 0, 0), 0);
    // The lines were built with kPen, so a style of 5 found on a segment can only have come from
    // the path.
    path->SetPenRecalc(dashed);
    path->SetLayer(9, nullptr);
    path->Recalc();
    const CShape* first = path->Segments().GetFirstShape();
    const CShape* second = path->Segments().GetLastShape();
    EXPECT_EQ(first->GetLayer(), 9);
    EXPECT_EQ(second->GetPen().m_style, 5);
    EXPECT_EQ(first->GetPen().m_phase, 0);
    // The second segment starts at the phase the first one ends with, not afresh.
    EXPECT_EQ(second->GetPen().m_phase, const_cast<CShape*>(first)->TestEndPoint(0));
    // Guards the equality above, which would also hold if both phases were simply 0.
    EXPECT_NE(second->GetPen().m_phase, 0);
}

TEST(PathSweep, SignedSweepOfOutlines)
{
    RegisterShapeKinds();
    struct Case {
        const char* name;
        std::vector<CDPoint> points;
        BOOL ok;
        double sweep;
    };
    // Cut to nine decimals, this is about 2e-10 short of the true value, within the 1e-9 tolerance
    // used below.
    const double twoPi = 6.283185307;
    for (const Case& c : std::vector<Case>{
             {"anticlockwise rectangle", {{0, 0}, {4, 0}, {4, 2}, {0, 2}, {0, 0}}, TRUE, twoPi},
             {"clockwise rectangle", {{0, 0}, {0, 2}, {4, 2}, {4, 0}, {0, 0}}, TRUE, -twoPi},
             {"left then right", {{0, 0}, {1, 0}, {1, 1}, {2, 1}}, TRUE, 0.0},
             {"gap", {{0, 0}, {1, 0}}, FALSE, 0.0},
         }) {
        auto path = Polyline(c.points);
        // The table can only describe one connected run, so the detached line is added here; 1,0
        // and 5,5 do not meet, and the sweep is refused.
        if (std::string(c.name) == "gap") {
            path->AddSegment(Line(5, 5, 6, 5));
            path->Recalc();
        }
        double sweep = 0.0;
        EXPECT_EQ(path->GetSignedSweep(&sweep), c.ok) << c.name;
        // After a refusal the value of sweep is not relied on. The rectangles give four quarter
        // turns, counting the one at the start point, positive when anticlockwise; left then right
        // cancels to 0.
        if (c.ok) {
            EXPECT_NEAR(sweep, c.sweep, 1e-9) << c.name;
        }
    }
    // A stretch walked there and back is taken out before the turning is summed; a path that is
    // nothing but such a stretch has no sweep.
    auto spur = Polyline({{0, 0}, {4, 0}, {4, 2}, {0, 2}, {0, 0}});
    // The way out to -3,0 and back makes a half turn at its tip, which has no definite sign; the
    // expected sweep is that of the rectangle alone.
    spur->AddSegment(Line(0, 0, -3, 0));
    spur->AddSegment(Line(-3, 0, 0, 0));
    spur->Recalc();
    double sweep = 0.0;
    EXPECT_TRUE(spur->GetSignedSweep(&sweep));
    EXPECT_NEAR(sweep, twoPi, 1e-9);
    auto there = Polyline({{0, 0}, {3, 0}, {0, 0}});
    EXPECT_FALSE(there->GetSignedSweep(&sweep));
    EXPECT_EQ(there->CountMembers(), 2);   // the path asked is left alone

    CPath rectangle(&kPen, nullptr, 1, kPathClip);
    ASSERT_EQ(rectangle.SetToRectangle(CDRect(0, 5, 10, 0)), 0);
    EXPECT_EQ(Describe(rectangle), (std::vector<std::string>{"0,0-10,0", "10,0-10,5", "10,5-0,5", "0,5-0,0"}));
    EXPECT_TRUE(rectangle.GetSignedSweep(&sweep));
    EXPECT_NEAR(sweep, twoPi, 1e-9);
    EXPECT_TRUE(rectangle.IsAxisAlignedRectangle());
}

TEST(PathWalk, PointAtDistance)
{
    RegisterShapeKinds();
    auto square = Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    auto open = Polyline({{0, 0}, {10, 0}});
    struct Case {
        CPath* path;
        double distance;
        CDPoint expected;
    };
    // On the square, 15 is the first side plus 5 up the second. Its perimeter is 40, so 45 wraps
    // round to 5, and so does a million laps plus 5. The open line is only 10 long, and 12 carries
    // on 2 past its end in the same direction.
    for (const Case& c : std::vector<Case>{{square.get(), 15, {10, 5}},
                                           {square.get(), 45, {5, 0}},
                                           {square.get(), 40.0 * 1e6 + 5, {5, 0}},
                                           {open.get(), 4, {4, 0}},
                                           {open.get(), 12, {12, 0}}}) {
        CDPoint at;
        double angle = 0.0;
        CIntersectParams params;
        ASSERT_TRUE(c.path->PointAtDistance(c.distance, &at, &angle, &params)) << c.distance;
        EXPECT_NEAR(at.x, c.expected.x, 1e-6) << c.distance;
        EXPECT_NEAR(at.y, c.expected.y, 1e-6) << c.distance;
    }
    // A closed path too short to walk answers its start instead of walking round for ever.
    auto dot = std::make_unique<CPath>();
    // The circumference is about 6.3e-8, so a distance of 5 would take some eighty million laps.
    dot->AddSegment(new CCircle(CDPoint(1, 1), CDPoint(1 + 1e-8, 1), 0, &kPen, nullptr, 1));
    dot->Recalc();
    // Set by hand after Recalc, so the path counts as closed whatever Recalc made of so small a
    // circle.
    dot->SetClosedFlag(TRUE);
    CDPoint at;
    EXPECT_TRUE(dot->PointAtDistance(5.0, &at, nullptr, nullptr));
    EXPECT_NEAR(at.x, 1.0, 1e-6);
}

TEST(PathQueries, EndsRectanglesAndDirection)
{
    RegisterShapeKinds();
    CDPoint ends[2];
    int count = 0;
    // A closed path reports one end, since its start and finish are the same point; an open one
    // fills both entries, start first.
    Polyline({{0, 0}, {1, 0}, {1, 1}, {0, 0}})->GetEndPoints(ends, &count);
    EXPECT_EQ(count, 1);
    Polyline({{0, 0}, {1, 0}, {1, 1}})->GetEndPoints(ends, &count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(ends[1].y, 1.0);

    // Corners a hair apart: closed within the point tolerance, but not exactly a rectangle.
    auto almost = Polyline({{0, 0}, {4, 0}, {4, 2}, {1e-9, 2}, {0, 0}});
    EXPECT_TRUE(almost->IsClosed());
    // The third side stops at 1e-9,2, so the last side is very slightly slanted, and that alone
    // rules out a rectangle.
    EXPECT_FALSE(almost->IsAxisAlignedRectangle());
    EXPECT_FALSE(Polyline({{0, 0}, {4, 0}, {4, 2}, {0, 0}})->IsAxisAlignedRectangle());

    // The end angles come from the last segment that has a direction.
    auto tail = Polyline({{0, 0}, {0, 3}, {0, 3}});
    EXPECT_NEAR(tail->GetEndAngle(), 3.1415926535 / 2, 1e-9);
    // With no segment to take a direction from, the answer is -1.0.
    EXPECT_EQ(CPath().GetEndAngle(), -1.0);

    auto path = Polyline({{0, 0}, {1, 0}, {1, 1}});
    // Reversing has to turn the list order round as well as swap each segment's ends; doing only
    // one would break the joins. A second reversal restores the original.
    path->ReverseDirection(0);
    EXPECT_EQ(Describe(*path), (std::vector<std::string>{"1,1-1,0", "1,0-0,0"}));
    path->ReverseDirection(0);
    EXPECT_EQ(Describe(*path), (std::vector<std::string>{"0,0-1,0", "1,0-1,1"}));

    // The last remaining segment is not removed, so this call cannot empty a path.
    EXPECT_FALSE(Polyline({{0, 0}, {1, 0}})->RemoveLastSegment());
    EXPECT_TRUE(path->RemoveLastSegment());
    EXPECT_EQ(path->CountMembers(), 1);
}

TEST(PathEdits, FlatteningCopyingAndRetracing)
{
    RegisterShapeKinds();
    // A path in a path in a path leaves only the line; the nested objects are deleted.
    auto* inner = new CPath;
    inner->AddSegment(Line(0, 0, 1, 0));
    auto* middle = new CPath;
    middle->AddSegment(inner);
    CPath flat;
    EXPECT_TRUE(flat.AddFlattened(middle));
    ASSERT_EQ(flat.CountMembers(), 1);
    // The count of 1 would also fit a path still nested inside; the cast tells the two apart.
    EXPECT_NE(dynamic_cast<CLine*>(flat.Segments().GetFirstShape()), nullptr);

    auto* front = new CPath;
    front->AddSegment(Line(0, 0, 1, 0));
    front->AddSegment(Line(1, 0, 2, 0));
    CPath tail;
    tail.AddSegment(Line(2, 0, 3, 0));
    // The segments of front go ahead of the existing one but keep their own order; pushing them to
    // the head one by one from the first would swap them.
    tail.AddHeadFlattened(front);
    EXPECT_EQ(Describe(tail), (std::vector<std::string>{"0,0-1,0", "1,0-2,0", "2,0-3,0"}));

    // The copy shares the clip target and has no fill on any segment.
    CShapeBrush solid;
    solid.SetSolidColour(RGB(1, 2, 3));
    auto source = Polyline({{0, 0}, {1, 0}, {0, 1}, {0, 0}});
    // The brush goes on the segment itself, so the copy has to drop a fill that its source really
    // carries.
    source->Segments().GetFirstShape()->SetBrush(solid);
    CSinglePoint target(CDPoint(0, 0), 1, 0);
    source->SetClipTarget(&target);
    CPath copy(*source);
    EXPECT_EQ(copy.GetClipTarget(), &target);
    EXPECT_FALSE(copy.Segments().GetFirstShape()->HasFill());
    EXPECT_FALSE(copy.HasFillGeometry());

    auto open = Polyline({{0, 0}, {1, 0}, {1, 1}});
    // Closes by walking back: the segments are repeated in reverse order with their ends swapped,
    // so two lines become four. Once closed, a further call has nothing to do and returns FALSE.
    EXPECT_TRUE(open->CloseByRetracing(nullptr));
    EXPECT_EQ(Describe(*open), (std::vector<std::string>{"0,0-1,0", "1,0-1,1", "1,1-1,0", "1,0-0,0"}));
    EXPECT_TRUE(open->IsClosed());
    EXPECT_FALSE(open->CloseByRetracing(nullptr));
}

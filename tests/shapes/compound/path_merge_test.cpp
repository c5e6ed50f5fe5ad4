// Building paths from points, merging runs of segments and the clean-up passes; transforms and
// copies of whole paths.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/intersectparams.h"
#include "kinds/registerkinds.h"
#include "shapes/arcs/arc.h"
#include "shapes/compound/path.h"
#include "shapes/core/singlepoint.h"
#include "shapes/core/transformparams.h"
#include "shapes/curves/curve.h"
#include "foundation/geomconst.h"
#include "shapes/lines/line.h"

namespace {

// Builds small paths, runs one building, merging, clean-up or transform call on them and compares
// the segments that remain. MergePolyline turns a list of corners into a path of lines, and
// DescribeMerge turns a path back into one string per segment, so most expectations read as lists
// of start and end points in path order. Since the calls change a path in place, a test that tries
// several of them builds a new path for each, or reuses one only after it was shown to be
// unchanged. Transforms differ: they leave the source alone and return a new shape.
const CShapePen kMergePen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

// The line is handed to a path by AddSegment, which then owns it. Its layer is 1, unlike the layer
// of the paths it goes into.
CLine* MergeLine(double x1, double y1, double x2, double y2)
{
    return new CLine(CDPoint(x1, y1), CDPoint(x2, y2), &kMergePen, nullptr, 1);
}

std::unique_ptr<CPath> MergePolyline(std::vector<CDPoint> points, int kind = kPathDrawing)
{
    // The path is on layer 4 while its lines are on 1, so the transform test can tell that a copy
    // took its layer from the path and not from a segment.
    auto path = std::make_unique<CPath>(&kMergePen, nullptr, 4, kind);
    // Joins neighbouring points, so n points give n - 1 lines and fewer than two give an empty
    // path.
    for (std::size_t i = 1; i < points.size(); ++i)
        path->AddSegment(MergeLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y));
    path->Recalc();
    return path;
}

std::vector<std::string> DescribeMerge(const CPath& path)
{
    std::vector<std::string> out;
    for (POSITION pos = path.Segments().GetHeadPosition(); pos;) {
        const CShape* s = path.Segments().GetNextShape(pos);
        CDPoint a, b;
        s->GetStartPoint(&a);
        s->GetEndPoint(&b);
        char text[96];
        // Adding 0.0 turns a negative zero into a plain one, which would otherwise print as "-0".
        // The %g format keeps six significant digits, so rounding noise in the last places does
        // not reach the comparison.
        std::snprintf(text, sizeof text, "%g,%g-%g,%g", a.x + 0.0, a.y + 0.0, b.x + 0.0, b.y + 0.0);
        out.emplace_back(text);
    }
    return out;
}

// A line whose rotation always fails: the all-or-nothing rule of path transforms shows on it.
class RefusingLine : public CLine {
public:
    using CLine::CLine;
    CShape* Rotate(const CDPoint&, double, CIntersectParams*, int, ShapeResult* code, CTransformParams*) override
    {
        *code = kResultCannotApply;
        return nullptr;
    }
};

} // namespace

TEST(PathBuild, OneSegmentFromTwoPointsByType)
{
    RegisterShapeKinds();
    struct Case {
        int type;
        CDPoint b;
        const char* className;
    };
    // The type picks the class, but equal points override it: type 4 gives an arc over a chord of
    // 3 and a single point when both ends are (0,0). Type 7 makes nothing, which the null class
    // name stands for.
    for (const Case& c : std::vector<Case>{{0, {3, 0}, "CLine"},
                                           {1, {3, 0}, "CLine"},
                                           {2, {3, 0}, "CCurve"},
                                           {3, {3, 0}, "CCurve"},
                                           {4, {3, 0}, "CArc"},
                                           {4, {0, 0}, "CSinglePoint"},
                                           {6, {3, 0}, "CSinglePoint"},
                                           {7, {3, 0}, nullptr}}) {
        CPath path(&kMergePen, nullptr, 2, kPathDrawing);
        // An old segment is put in first, to show that the call replaces the contents instead of
        // adding to them.
        path.AddSegment(MergeLine(9, 9, 10, 10));
        const int made = path.FromPointsValueAndType(CDPoint(0, 0), c.b, 1.0, c.type);
        EXPECT_EQ(made, c.className ? 1 : 0) << c.type;
        if (!c.className) {
            // Even when nothing is made the old segment is gone.
            EXPECT_TRUE(path.IsEmpty()) << c.type;
            continue;
        }
        ASSERT_EQ(path.CountMembers(), 1) << c.type;
        EXPECT_STREQ(path.Segments().GetFirstShape()->GetRuntimeClass()->m_lpszClassName, c.className) << c.type;
        // The new segment takes the path's layer, 2; the line it replaced was on 1.
        EXPECT_EQ(path.Segments().GetFirstShape()->GetLayer(), 2);
        // Only types 2 and 3 get here; the other classes have no handles to look at.
        if (auto* curve = dynamic_cast<CCurve*>(path.Segments().GetFirstShape())) {
            // Straight, its handles at the thirds of the chord.
            EXPECT_TRUE(curve->Point(1).Equals(CDPoint(1, 0)));
            EXPECT_TRUE(curve->Point(2).Equals(CDPoint(2, 0)));
            EXPECT_TRUE(curve->Point(3).Equals(CDPoint(3, 0)));
        }
    }
}

// A triangle closed by its last segment at the start of its first: whatever the two segments at
// the closing point, once smoothed the outline runs through it without a corner.
TEST(PathBuild, ClosingJoinIsSmoothed)
{
    RegisterShapeKinds();
    const CDPoint r(0, 0), q(10, 0), s(5, 8);
    auto straight = [](const CDPoint& a, const CDPoint& b) -> CShape* {
        // A cubic with its handles on the chord, at a third and two thirds, looks like a line but
        // has handles that smoothing can move.
        const CDPoint p[4] = {a, CDPoint((2 * a.x + b.x) / 3, (2 * a.y + b.y) / 3),
                              CDPoint((a.x + 2 * b.x) / 3, (a.y + 2 * b.y) / 3), b};
        return CCurve::Make(kCurveCubic, p, kMergePen, CShapeBrush(), 1);
    };
    auto line = [](const CDPoint& a, const CDPoint& b) -> CShape* { return MergeLine(a.x, a.y, b.x, b.y); };
    // Arcs from R to Q and from S to R.
    auto arcFirst = [](const CDPoint& a, const CDPoint& b) -> CShape* {
        // The centre (5,5) is equally far from (0,0) and (10,0), the root of 50, so both ends lie
        // on the circle.
        return new CArc(CDPoint(5, 5), a, b, 1, &kMergePen, nullptr, kArcOpen, 1);
    };
    auto arcLast = [](const CDPoint& a, const CDPoint& b) -> CShape* {
        // From (-1.5, 6.5) both (5,8) and (0,0) are the root of 44.5 away.
        return new CArc(CDPoint(-1.5, 6.5), a, b, 0, &kMergePen, nullptr, kArcOpen, 1);
    };
    using Make = std::function<CShape*(const CDPoint&, const CDPoint&)>;
    struct Case {
        const char* name;
        Make first;   // N, from R to Q
        Make last;    // T, from S back to R
    };
    // The names read last segment onto first, the reverse of the order of the two makers. Each row
    // has a curve on at least one side, because smoothing needs a handle to turn.
    for (const Case& c : std::vector<Case>{{"line onto curve", straight, line},
                                           {"curve onto curve", straight, straight},
                                           {"curve onto arc", arcFirst, straight},
                                           {"curve onto line", line, straight},
                                           {"arc onto curve", straight, arcLast}}) {
        CPath path(&kMergePen, nullptr, 1, kPathDrawing);
        path.AddSegment(c.first(r, q));
        path.AddSegment(MergeLine(q.x, q.y, s.x, s.y));
        path.AddSegment(c.last(s, r));
        path.Recalc();
        path.SmoothClosingJoin();
        const CShape* n = path.Segments().GetFirstShape();
        const CShape* t = path.Segments().GetLastShape();
        CDPoint end, start;
        t->GetEndPoint(&end);
        n->GetStartPoint(&start);
        // Smoothing may change the directions at the join, but not move the closing point.
        EXPECT_TRUE(end.Equals(r) && start.Equals(r)) << c.name;
        // The remainder brings the difference into the range from -pi to pi, so two angles a full
        // turn apart count as the same direction.
        const double turn = std::remainder(n->GetStartAngle() - t->GetEndAngle(), 2 * kPi);
        EXPECT_NEAR(turn, 0.0, 1e-9) << c.name;
    }
    // Lines on both sides have no handles to set; a last segment that closes nothing is left.
    for (bool closes : {true, false}) {
        // The second round ends at (1,1) instead of the start (0,0), so there is no closing join.
        auto path = MergePolyline({{0, 0}, {10, 0}, {5, 8}, closes ? CDPoint(0, 0) : CDPoint(1, 1)});
        const auto before = DescribeMerge(*path);
        path->SmoothClosingJoin();
        EXPECT_EQ(DescribeMerge(*path), before);
    }
}

TEST(PathMerge, CollinearRunsBecomeOneSegment)
{
    RegisterShapeKinds();
    struct Case {
        const char* name;
        std::vector<CDPoint> points;
        std::vector<std::string> merged;
    };
    for (const Case& c : std::vector<Case>{
             {"two collinear", {{0, 0}, {1, 0}, {3, 0}}, {"0,0-3,0"}},
             {"corner stays", {{0, 0}, {1, 0}, {1, 1}}, {"0,0-1,0", "1,0-1,1"}},
             {"square with split sides",
              {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 2}, {0, 0}},
              {"0,0-4,0", "4,0-4,4", "4,4-0,4", "0,4-0,0"}},
         }) {
        auto path = MergePolyline(c.points);
        CIntersectParams params;
        // The return value says whether anything was joined. A list of n points starts as n - 1
        // lines, so a join shows as merged + 1 < n: the split square gives 4 + 1 < 7, the corner 2
        // + 1 = 3 and so FALSE.
        EXPECT_EQ(path->MergeSegments(0, FALSE, &params, 0, nullptr), c.merged.size() + 1 < c.points.size())
            << c.name;
        EXPECT_EQ(DescribeMerge(*path), c.merged) << c.name;
    }
    // A pass joins two neighbours at a time and puts the join back at once: three collinear
    // lines take two passes, and a pass limit of 1 leaves two lines of them.
    auto three = MergePolyline({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    CIntersectParams twice;
    EXPECT_TRUE(three->MergeSegments(0, FALSE, &twice, 0, nullptr));
    EXPECT_EQ(twice.m_passesUsed, 2);
    EXPECT_EQ(DescribeMerge(*three), std::vector<std::string>{"0,0-3,0"});
    auto four = MergePolyline({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    CIntersectParams once;
    once.m_iterationLimit = 1;
    EXPECT_TRUE(four->MergeSegments(0, FALSE, &once, 0, nullptr));
    EXPECT_EQ(once.m_passesUsed, 1);
    // One pass joins the first line with the second and the third with the fourth; joining the two
    // halves would take another pass.
    EXPECT_EQ(DescribeMerge(*four), (std::vector<std::string>{"0,0-2,0", "2,0-4,0"}));
    auto threeOnce = MergePolyline({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    // The same parameters serve again, still with a limit of 1. The third line finds no partner
    // left in that pass, so two segments remain.
    EXPECT_TRUE(threeOnce->MergeSegments(0, FALSE, &once, 0, nullptr));
    EXPECT_EQ(threeOnce->CountMembers(), 2);
    CIntersectParams none;
    // A limit of 0 means no passes at all, not an unlimited number.
    none.m_iterationLimit = 0;
    auto kept = MergePolyline({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_FALSE(kept->MergeSegments(0, FALSE, &none, 0, nullptr));
    EXPECT_EQ(kept->CountMembers(), 2);
    // An abort before the first pass leaves the path alone.
    int abort = 1;
    // The parameters may be null. The path can be used again because the call above left it as it
    // was.
    EXPECT_FALSE(kept->MergeSegments(0, FALSE, nullptr, 1, &abort));
    EXPECT_EQ(kept->CountMembers(), 2);
}

TEST(PathCleanUp, RepeatedDuplicateAndCoincidentSegments)
{
    RegisterShapeKinds();
    // Two squares sharing the edge (4,0)-(4,4), drawn once each way.
    auto make = [] {
        // The first square runs up the shared edge and the second, closing last, runs down it, so
        // the path holds eight lines and two of them cover the same edge in opposite directions.
        auto p = MergePolyline({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
        for (auto* l : {MergeLine(4, 0, 8, 0), MergeLine(8, 0, 8, 4), MergeLine(8, 4, 4, 4), MergeLine(4, 4, 4, 0)})
            p->AddSegment(l);
        p->Recalc();
        return p;
    };
    auto coincident = make();
    EXPECT_TRUE(coincident->RemoveCoincidentSegments(0, nullptr));
    // Both copies of the shared edge go, 8 - 2 = 6, which leaves the outline around the two
    // squares.
    EXPECT_EQ(coincident->CountMembers(), 6);
    auto duplicate = make();
    EXPECT_TRUE(duplicate->RemoveDuplicateSegments(0, nullptr));
    // Here one copy stays, 8 - 1 = 7.
    EXPECT_EQ(duplicate->CountMembers(), 7);
    auto repeated = make();
    EXPECT_TRUE(repeated->RemoveRepeatedSegments(0, nullptr));
    EXPECT_EQ(repeated->CountMembers(), 6);
    auto clean = MergePolyline({{0, 0}, {1, 0}, {1, 1}});
    // With nothing to remove the answer is FALSE, so callers can tell whether the path changed.
    EXPECT_FALSE(clean->RemoveDuplicateSegments(0, nullptr));

    // The marked closing lines of a double line's caps go; other lines stay.
    auto marked = MergePolyline({{0, 0}, {1, 0}, {1, 1}});
    // Marks the line from (1,0) to (1,1), the only one that may go.
    marked->Segments().GetLastShape()->SetFillGeometryFlag(TRUE);
    marked->RemoveMarkedLines();
    EXPECT_EQ(DescribeMerge(*marked), (std::vector<std::string>{"0,0-1,0"}));
    EXPECT_TRUE(marked->DeleteLastSegment());
    EXPECT_TRUE(marked->IsEmpty());
    // Deleting from an empty path is allowed and just answers FALSE.
    EXPECT_FALSE(marked->DeleteFirstSegment());
}

TEST(PathTransform, SegmentBySegmentAndAllOrNothing)
{
    RegisterShapeKinds();
    auto path = MergePolyline({{0, 0}, {2, 0}, {2, 1}}, kPathTrack);
    CSinglePoint target(CDPoint(0, 0), 1, 0);
    path->SetClipTarget(&target);
    CTransformParams params(TRUE);
    // Starts as a value the call should not leave, so kResultDone below proves that the code was
    // written.
    ShapeResult code = kResultNotSupported;
    std::unique_ptr<CShape> turned(path->Rotate(CDPoint(0, 0), 90.0, nullptr, kLayerAny, &code, &params));
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(code, kResultDone);
    auto* result = AsPath(turned.get());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetKind(), kPathTrack);
    EXPECT_EQ(result->GetLayer(), 4);
    // The target was not transformed in the same command: the copy clips nothing.
    EXPECT_EQ(result->GetClipTarget(), nullptr);
    CDPoint end;
    result->GetEndPoint(&end);
    // The path ended at (2,1); a quarter turn anticlockwise about the origin takes (x, y) to (-y,
    // x), which is (-1, 2). The angle is given in degrees.
    EXPECT_NEAR(end.x, -1.0, 1e-9);
    EXPECT_NEAR(end.y, 2.0, 1e-9);

    CLine axis(CDPoint(0, -1), CDPoint(0, 1), &kMergePen, nullptr, 1);
    std::unique_ptr<CShape> mirrored(path->Mirror(&axis, nullptr, kLayerAny, &code, &params));
    ASSERT_NE(mirrored, nullptr);
    // With kLayerAny the copy stays on the layer of its source.
    EXPECT_EQ(mirrored->GetLayer(), 4);

    // A segment that cannot be turned takes the whole result with it.
    auto failing = MergePolyline({{0, 0}, {1, 0}});
    // The refusing line sits between two ordinary ones, so a path that merely skipped it would
    // still have segments to return.
    failing->AddSegment(new RefusingLine(CDPoint(1, 0), CDPoint(1, 1), &kMergePen, nullptr, 1));
    failing->AddSegment(MergeLine(1, 1, 0, 1));
    failing->Recalc();
    // Preset to success this time, so the failure code has to come from the call.
    code = kResultDone;
    EXPECT_EQ(failing->Rotate(CDPoint(0, 0), 45.0, nullptr, kLayerAny, &code, &params), nullptr);
    EXPECT_EQ(code, kResultCannotApply);

    // An empty path moves to an empty path.
    CPath empty;
    std::unique_ptr<CShape> moved(empty.MoveCopy(CDSize(1, 1), nullptr, kLayerAny, &code, &params));
    // Nothing to move is not a failure: the result is an empty path, not null.
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(moved->IsEmpty());

    // Transformed copies of board paths are drawing paths; a copy keeps every segment.
    CShapeListD out;
    EXPECT_EQ(path->AddTransformedCopy(&out, &params), 1);
    EXPECT_EQ(AsPath(out.GetFirstShape())->GetKind(), kPathTrack);   // it has a clip target
    // Without a target the same path gives a drawing path. The first copy stays in the list, so
    // the new one is read from its end.
    path->SetClipTarget(nullptr);
    EXPECT_EQ(path->AddTransformedCopy(&out, &params), 1);
    EXPECT_EQ(AsPath(out.GetLastShape())->GetKind(), kPathDrawing);
    std::unique_ptr<CShape> copy(path->CreateCopy(FALSE));
    EXPECT_EQ(copy->CountMembers(), 2);
    EXPECT_TRUE(copy->IsSameAs(path.get(), 1));
}

TEST(PathBuild, RoundedRectangles)
{
    RegisterShapeKinds();
    CPath plain(&kMergePen, nullptr, 2, kPathDrawing);
    // The rectangle is given as left, top, right, bottom with y pointing up, so the top, 6, is
    // larger than the bottom, 0. The call answers 0 on success.
    ASSERT_EQ(plain.SetRoundedRect(CDRect(0, 6, 10, 0), 0.0, 0.0), 0);
    EXPECT_EQ(DescribeMerge(plain), (std::vector<std::string>{"0,0-10,0", "10,0-10,6", "10,6-0,6", "0,6-0,0"}));
    EXPECT_TRUE(plain.IsClosed());

    CPath round(&kMergePen, nullptr, 2, kPathDrawing);
    ASSERT_EQ(round.SetRoundedRect(CDRect(0, 6, 10, 0), 2.0, 2.0), 0);
    // The outline starts one radius in from the left on the bottom side and runs anticlockwise,
    // side and corner in turn, with each corner ending where the next side begins.
    EXPECT_EQ(DescribeMerge(round), (std::vector<std::string>{"2,0-8,0", "8,0-10,2", "10,2-10,4", "10,4-8,6", "8,6-2,6",
                                                         "2,6-0,4", "0,4-0,2", "0,2-2,0"}));
    EXPECT_TRUE(round.IsClosed());
    double sweep = 0.0;
    EXPECT_TRUE(round.GetSignedSweep(&sweep));
    // Four quarter turns in the same sense add up to 2 pi; a corner bent the wrong way would take
    // its share off instead.
    EXPECT_NEAR(sweep, 6.283185307, 1e-6);
    int arcs = 0;
    for (POSITION pos = round.Segments().GetHeadPosition(); pos;)
        arcs += dynamic_cast<CArc*>(round.Segments().GetNextShape(pos)) != nullptr;
    EXPECT_EQ(arcs, 4);
    // One radius alone leaves the corners sharp rather than the sides apart.
    CPath half(&kMergePen, nullptr, 2, kPathDrawing);
    ASSERT_EQ(half.SetRoundedRect(CDRect(0, 6, 10, 0), 0.0, 2.0), 0);
    EXPECT_EQ(half.CountMembers(), 4);
    EXPECT_TRUE(half.IsClosed());
    // Unequal radii give elliptical corners that end exactly on the next side.
    CPath oval(&kMergePen, nullptr, 2, kPathDrawing);
    ASSERT_EQ(oval.SetRoundedRect(CDRect(0, 6, 10, 0), 2.0, 1.0), 0);
    // The first radius runs along x and the second along y, so the first corner goes from (8,0) to
    // (10,1).
    EXPECT_EQ(DescribeMerge(oval), (std::vector<std::string>{"2,0-8,0", "8,0-10,1", "10,1-10,5", "10,5-8,6", "8,6-2,6",
                                                        "2,6-0,5", "0,5-0,1", "0,1-2,0"}));
    EXPECT_TRUE(oval.IsClosed());
    // The corners must stay within the rectangle they round, so the extent is still 10 by 6.
    const CDRect box = oval.StoredExtent();
    EXPECT_NEAR(box.Width(), 10.0, 1e-6);
    EXPECT_NEAR(box.Height(), 6.0, 1e-6);
}

TEST(PathCleanUp, StaircaseStepsBecomeDiagonals)
{
    RegisterShapeKinds();
    // The staircase runs from (3,1) to (1,3) in steps of 1; the bottom and left sides are 3 long.
    const std::vector<CDPoint> unit = {{0, 0}, {3, 0}, {3, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 3}, {0, 3}, {0, 0}};
    CStaircaseSettings settings;
    settings.enabled = TRUE;
    settings.stepLength = 1.0;
    auto stairs = MergePolyline(unit);
    EXPECT_TRUE(stairs->CutStaircaseSteps(settings, FALSE, 0, nullptr));
    // Each step's two lines become one diagonal and its inner corner, (2,1) or (1,2), disappears,
    // so eight lines become six.
    EXPECT_EQ(DescribeMerge(*stairs),
              (std::vector<std::string>{"0,0-3,0", "3,0-3,1", "3,1-2,2", "2,2-1,3", "1,3-0,3", "0,3-0,0"}));
    EXPECT_TRUE(stairs->IsClosed());
    // Steps longer than the setting stay, and so does everything when the cut is off or skipped.
    std::vector<CDPoint> doubled;
    // Doubling makes the steps 2 long, beyond the stepLength of 1.
    for (const CDPoint& p : unit)
        doubled.emplace_back(2 * p.x, 2 * p.y);
    auto large = MergePolyline(doubled);
    EXPECT_FALSE(large->CutStaircaseSteps(settings, FALSE, 0, nullptr));
    EXPECT_EQ(large->CountMembers(), 8);
    // The second argument skips the cut although the settings still enable it; below it is the
    // other way round.
    EXPECT_FALSE(MergePolyline(unit)->CutStaircaseSteps(settings, TRUE, 0, nullptr));
    settings.enabled = FALSE;
    EXPECT_FALSE(MergePolyline(unit)->CutStaircaseSteps(settings, FALSE, 0, nullptr));
}

// The poly-curve's segment walk over every node type, and what is measured through it.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "fills/hatchvar.h"
#include "foundation/dpointtypelist.h"
#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "platform/base/messageservice.h"
#include "shapes/core/fillgeometry.h"
#include "shapes/core/intersecttable.h"
#include "shapes/core/locate.h"
#include "shapes/core/shapekinds.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurve_cutwalk.h"
#include "shapes/curves/polycurvecurves.h"
#include "shapes/lines/line.h"
#include "tests/shapes/curves/polycurve_testsupport.h"

namespace {

using namespace polycurvetest;

struct Segment {
    int kind = 0;
    std::vector<CDPoint> points;
};

std::vector<CDPoint> PointsOf(CShape* s, int kind)
{
    if (kind == kSegmentLine) {
        auto* line = static_cast<CLine*>(s);
        return {line->Start(), line->End()};
    }
    if (kind == kSegmentPoint) {
        CDPoint p;
        s->GetStartPoint(&p);
        return {p};
    }
    auto* curve = static_cast<CCurve*>(s);
    std::vector<CDPoint> out;
    for (int i = 0; i <= curve->LastIndex(); ++i)
        out.push_back(curve->Point(i));
    return out;
}

// Every segment the walk hands out, and the kind it ended with.
std::vector<Segment> Walk(const CPolyCurve& poly, int* endKind)
{
    CPolyCurveSegments scratch(1);
    int kind = kSegmentPoint;
    POSITION current = nullptr, next = nullptr;
    CDPoint last;
    poly.BeginSegments(&kind, &current, &next);
    std::vector<Segment> out;
    while (kind >= 0) {
        CShape* s = poly.NextSegment(&scratch.point, &scratch.line, scratch.cubic, scratch.quadratic, &kind, &current,
                                     &next, &last);
        if (s)
            out.push_back({kind, PointsOf(s, kind)});
    }
    *endKind = kind;
    return out;
}

// The nodes as given: no clean-up, so the walk sees exactly them.
std::unique_ptr<CPolyCurve> Raw(const Nodes& nodes)
{
    auto poly = std::make_unique<CPolyCurve>();
    AddNodes(*poly, nodes);
    return poly;
}

bool Same(const std::vector<CDPoint>& a, const std::vector<CDPoint>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i].x - b[i].x) > 1e-12 || std::fabs(a[i].y - b[i].y) > 1e-12)
            return false;
    return true;
}

const CShapePen kPen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

}  // namespace

// ---- the walk --------------------------------------------------------------------------------

TEST(PolyCurveWalk, HandsOutEveryNodeTypeAsItsSegment)
{
    const CDPoint A(0, 0), B(1, 2), C(3, 2), D(4, 0);
    const CDPoint BC(2, 2);
    struct Case {
        const char* what;
        Nodes nodes;
        std::vector<Segment> segments;
        int endKind;
    };
    const Case cases[] = {
        {"two lines", {{0, 0, 0}, {1, 2, 1}, {3, 2, 1}}, {{1, {A, B}}, {1, {B, C}}}, kSegmentEnd},
        {"a cubic", {{0, 0, 0}, {1, 2, 2}, {3, 2, 2}, {4, 0, 3}}, {{2, {A, B, C, D}}}, kSegmentEnd},
        {"a quadratic chain with an implied midpoint",
         {{0, 0, 0}, {1, 2, 4}, {3, 2, 4}, {4, 0, 5}},
         {{3, {A, B, BC}}, {3, {BC, C, D}}},
         kSegmentEnd},
        {"a stray cubic end is skipped", {{0, 0, 0}, {1, 2, 3}, {3, 2, 1}}, {{1, {A, C}}}, kSegmentEnd},
        {"a move-to starts a new run", {{0, 0, 0}, {1, 2, 1}, {3, 2, 0}, {4, 0, 1}}, {{1, {A, B}}, {1, {C, D}}},
         kSegmentEnd},
        {"a single move-to gives nothing", {{0, 0, 0}}, {}, kSegmentEnd},
        {"a cubic control without its partner", {{0, 0, 0}, {1, 2, 2}, {3, 2, 1}}, {}, kSegmentCorrupt},
        {"a cubic cut short by the end", {{0, 0, 0}, {1, 2, 1}, {1, 2, 2}, {3, 2, 2}}, {{1, {A, B}}},
         kSegmentCorrupt},
        {"no leading move-to", {{0, 0, 1}, {1, 2, 1}}, {}, kSegmentCorrupt},
        {"a quadratic chain left open", {{0, 0, 0}, {1, 2, 4}, {3, 2, 4}}, {{3, {A, B, BC}}}, kSegmentCorrupt},
        {"a quadratic chain broken by a line", {{0, 0, 0}, {1, 2, 4}, {3, 2, 1}}, {}, kSegmentCorrupt},
    };
    for (const Case& c : cases) {
        CScriptedAnswerer answers;
        auto poly = Raw(c.nodes);
        int endKind = 0;
        const auto segments = Walk(*poly, &endKind);
        EXPECT_EQ(endKind, c.endKind) << c.what;
        ASSERT_EQ(segments.size(), c.segments.size()) << c.what;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            EXPECT_EQ(segments[i].kind, c.segments[i].kind) << c.what << " #" << i;
            EXPECT_TRUE(Same(segments[i].points, c.segments[i].points)) << c.what << " #" << i;
        }
        // Corrupt data is reported once per walk, and only then.
        const std::vector<UINT> expected =
            c.endKind == kSegmentCorrupt ? std::vector<UINT>{IDS_PATH_DATA_CORRUPTED} : std::vector<UINT>{};
        EXPECT_EQ(answers.ShownIds(), expected) << c.what;
    }
}

TEST(PolyCurveWalk, WalkStateAndTheDegeneratePoint)
{
    // After a cubic the current position is its first control node.
    auto cubic = Raw({{0, 0, 0}, {1, 2, 2}, {3, 2, 2}, {4, 0, 3}});
    CPolyCurveSegments scratch(1);
    int kind = 0;
    POSITION current = nullptr, next = nullptr;
    CDPoint last;
    cubic->BeginSegments(&kind, &current, &next);
    ASSERT_NE(cubic->NextSegment(&scratch.point, &scratch.line, scratch.cubic, scratch.quadratic, &kind, &current,
                                 &next, &last),
              nullptr);
    EXPECT_EQ(static_cast<CDPointType*>(cubic->Nodes().GetAt(current))->x, 1.0);
    EXPECT_EQ(next, nullptr);
    EXPECT_EQ(last.x, 4.0);

    // A recalculated poly-curve of one node is a single point, handed out once.
    std::unique_ptr<CPolyCurve> dot(MakePolyCurve({{5, 5, 0}}));
    int endKind = 0;
    const auto segments = Walk(*dot, &endKind);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].kind, kSegmentPoint);
    EXPECT_TRUE(Same(segments[0].points, {CDPoint(5, 5)}));
    EXPECT_EQ(endKind, kSegmentEnd);
}

TEST(PolyCurveWalk, SegmentsByNumberAndTheDashPhaseCarriedAlong)
{
    const CShapePen dashed(2, 0.0, 4.0, RGB(0, 0, 0), 0);
    std::unique_ptr<CPolyCurve> poly(MakePolyCurve({{0, 0, 0}, {1, 0, 1}, {1, 2, 2}, {3, 2, 2}, {4, 0, 3}, {5, 0, 1}},
                                                   dashed));
    EXPECT_EQ(poly->CountMembers(), 3);
    CPolyCurveSegments scratch(1, &dashed);
    int kind = 0;
    POSITION current = nullptr, next = nullptr;
    EXPECT_EQ(poly->GetSegment(0, &scratch.point, &scratch.line, scratch.cubic, scratch.quadratic, &kind, &current,
                               &next),
              nullptr);
    EXPECT_EQ(poly->GetSegment(4, &scratch.point, &scratch.line, scratch.cubic, scratch.quadratic, &kind, &current,
                               &next),
              nullptr);
    ASSERT_EQ(poly->GetSegment(2, &scratch.point, &scratch.line, scratch.cubic, scratch.quadratic, &kind, &current,
                               &next),
              scratch.cubic);
    // The third segment starts with the phase the first two leave, as in a full walk.
    CDPoint last;
    BYTE phase = 0;
    CShape* third = poly->GetSegmentWithPhase(3, &scratch.point, &scratch.line, scratch.cubic, scratch.quadratic,
                                              &kind, &current, &next, &last, &phase, nullptr);
    ASSERT_EQ(third, &scratch.line);
    CLine first(CDPoint(0, 0), CDPoint(1, 0), &dashed, nullptr, 1);
    const BYTE afterFirst = static_cast<BYTE>(first.TestEndPoint(0));
    scratch.cubic->SetPenFlag(afterFirst);
    const BYTE afterSecond = static_cast<BYTE>(scratch.cubic->TestEndPoint(0));
    EXPECT_EQ(third->GetPenFlag(), afterSecond);
    EXPECT_NE(afterSecond, 0);
}

// ---- measures --------------------------------------------------------------------------------

TEST(PolyCurveMeasures, TotalTurning)
{
    struct Case {
        const char* what;
        Nodes nodes;
        double sweep;
    };
    const Case cases[] = {
        {"a square anticlockwise", Square(0, 0, 2), 2 * kPi},
        {"a square clockwise", {{0, 0, 0}, {0, 2, 1}, {2, 2, 1}, {2, 0, 1}, {0, 0, 1}}, -2 * kPi},
        {"left then right", {{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {2, 1, 1}}, 0.0},
        {"a square with a spur out and back",
         {{0, 0, 0}, {2, 0, 1}, {3, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}, {0, 0, 1}},
         2 * kPi},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CPolyCurve> poly(MakePolyCurve(c.nodes));
        double sweep = 0.0;
        EXPECT_TRUE(poly->GetSignedSweep(&sweep)) << c.what;
        EXPECT_NEAR(sweep, c.sweep, 1e-6) << c.what;
    }
    // Two separate runs have no total turning.
    std::unique_ptr<CPolyCurve> apart(MakePolyCurve({{0, 0, 0}, {1, 0, 1}, {5, 5, 0}, {6, 5, 1}}));
    double sweep = 0.0;
    EXPECT_FALSE(apart->GetSignedSweep(&sweep));
}

TEST(PolyCurveMeasures, FirstAndLastSegmentsPiecesAndReplacement)
{
    std::unique_ptr<CPolyCurve> poly(MakePolyCurve({{0, 0, 0}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}}));
    int owned = 0;
    std::unique_ptr<CShape> first(poly->GetThis(&owned));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(owned, 1);
    std::unique_ptr<CShape> last(poly->GetFirstSegment(&owned));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(static_cast<CLine*>(first.get())->End().x, 2.0);
    EXPECT_EQ(static_cast<CLine*>(last.get())->Start().y, 2.0);
    EXPECT_NEAR(poly->GetEndAngle(), kPi, 1e-9);
    EXPECT_NEAR(poly->GetStartAngle(), 0.0, 1e-9);
    EXPECT_EQ(poly->GetLength(), 6.0);

    // The piece from the middle of the first side to the middle of the third.
    std::unique_ptr<CShape> piece(poly->MakePieceBetween(CDPoint(1, 0), 1, 0.5, CDPoint(1, 2), 3, 0.5));
    auto* p = dynamic_cast<CPolyCurve*>(piece.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(NodesOf(*p), (Nodes{{1, 0, 0}, {2, 0, 1}, {2, 2, 1}, {1, 2, 1}}));
    EXPECT_EQ(poly->MakePieceBetween(CDPoint(1, 2), 3, 0.5, CDPoint(1, 0), 1, 0.5), nullptr);

    // One segment becomes the plain shape; more do not.
    std::unique_ptr<CPolyCurve> single(MakePolyCurve({{0, 0, 0}, {1, 2, 2}, {3, 2, 2}, {4, 0, 3}}, kPen));
    std::unique_ptr<CShape> plain(single->MakeReplacement(kLayerAny, nullptr));
    ASSERT_NE(dynamic_cast<CCurve*>(plain.get()), nullptr);
    EXPECT_EQ(poly->MakeReplacement(kLayerAny, nullptr), nullptr);
}

TEST(PolyCurveMeasures, MergesALineAtEitherEnd)
{
    std::unique_ptr<CPolyCurve> poly(MakePolyCurve({{0, 0, 0}, {1, 0, 1}, {2, 0, 1}}));
    CLine after(CDPoint(2, 0), CDPoint(3, 0), nullptr, nullptr, 1);
    CShape* merged = nullptr;
    ASSERT_TRUE(poly->ExtendTo(&after, CDPoint(), 0, &merged));
    std::unique_ptr<CShape> owned(merged);
    ASSERT_NE(dynamic_cast<CPolyCurve*>(merged), nullptr);
    EXPECT_EQ(NodesOf(*static_cast<CPolyCurve*>(merged)), (Nodes{{0, 0, 0}, {1, 0, 1}, {3, 0, 1}}));
    CLine before(CDPoint(-1, 0), CDPoint(0, 0), nullptr, nullptr, 1);
    ASSERT_TRUE(poly->ExtendTo(&before, CDPoint(), 1, &merged));
    owned.reset(merged);
    EXPECT_EQ(NodesOf(*static_cast<CPolyCurve*>(merged)), (Nodes{{-1, 0, 0}, {1, 0, 1}, {2, 0, 1}}));
    CLine apart(CDPoint(5, 5), CDPoint(6, 6), nullptr, nullptr, 1);
    EXPECT_FALSE(poly->ExtendTo(&apart, CDPoint(), 0, &merged));
    EXPECT_EQ(merged, nullptr);
}

// ---- queries ---------------------------------------------------------------------------------

TEST(PolyCurveQueries, CornersPointsAlongAndExtents)
{
    CDPoint corners[4];
    std::unique_ptr<CPolyCurve> rect(MakePolyCurve(Square(0, 0, 2)));
    EXPECT_EQ(rect->GetIntersectionPoints(corners), 1);
    EXPECT_EQ(corners[2].x, 2.0);
    EXPECT_EQ(corners[2].y, 2.0);
    std::unique_ptr<CPolyCurve> open(MakePolyCurve({{0, 0, 0}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}}));
    EXPECT_EQ(open->GetIntersectionPoints(corners), 0);
    std::unique_ptr<CPolyCurve> bent(MakePolyCurve({{0, 0, 0}, {2, 0, 1}, {3, 1, 2}, {3, 2, 2}, {2, 2, 3}}));
    EXPECT_EQ(bent->GetIntersectionPoints(corners), 2);

    CDPoint p;
    double angle = 0.0;
    // Past the end of an open outline: on along the end direction.
    ASSERT_TRUE(open->PointAtDistance(7.0, &p, &angle, nullptr));
    EXPECT_NEAR(p.x, -1.0, 1e-9);
    EXPECT_NEAR(p.y, 2.0, 1e-9);
    EXPECT_NEAR(angle, kPi, 1e-9);
    // Round a closed one as often as needed.
    ASSERT_TRUE(rect->PointAtDistance(8.0 * 3 + 3.0, &p, &angle, nullptr));
    EXPECT_NEAR(p.x, 2.0, 1e-9);
    EXPECT_NEAR(p.y, 1.0, 1e-9);
    // Without length there is only the start.
    std::unique_ptr<CPolyCurve> dot(MakePolyCurve({{5, 5, 0}}));
    ASSERT_TRUE(dot->PointAtDistance(3.0, &p, &angle, nullptr));
    EXPECT_EQ(p.x, 5.0);
    EXPECT_EQ(dot->DistanceTo(CDPoint(0, 0), nullptr, 0), DBL_MAX);
    EXPECT_EQ(dot->GetEndAngle(), -1.0);

    // A broken node list is told of once for the one query.
    {
        CScriptedAnswerer answers;
        auto broken = Raw({{0, 0, 0}, {1, 2, 2}, {3, 2, 1}});
        EXPECT_FALSE(broken->PointAtDistance(1.0, &p, &angle, nullptr));
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_PATH_DATA_CORRUPTED});
    }

    CPolyCurve empty;
    empty.Recalc();
    CDRect zoom(1, 2, 3, 4);
    empty.GetZoomExtent(&zoom);
    EXPECT_TRUE(zoom.Equals(CDRect()));
    EXPECT_FALSE(empty.GetStoredExtent(&zoom));

    // A quadratic chain's extent comes from its pieces, not from its controls.
    std::unique_ptr<CPolyCurve> hump(MakePolyCurve({{0, 0, 0}, {2, 4, 4}, {4, 0, 5}}));
    EXPECT_NEAR(hump->StoredExtent().top, 2.0, 1e-9);
    CDPoint left, right;
    EXPECT_TRUE(hump->GetLeftmostNode(&left) && hump->GetRightmostNode(&right));
    EXPECT_EQ(left.x, 0.0);
    EXPECT_EQ(right.x, 4.0);
}

TEST(PolyCurveQueries, LocatingRecordsThePieceAndItsNumber)
{
    std::unique_ptr<CPolyCurve> poly(MakePolyCurve({{0, 0, 0}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}}, kPen));
    CLocate locate;
    locate.SetDefaultModes();
    locate.m_aperturePixels = 1;
    locate.BeginSearch(CDPoint(5, 10.2), nullptr, nullptr, FALSE, 0, 0.0);
    ASSERT_TRUE(poly->LocateByDistance(&locate));
    EXPECT_EQ(locate.m_memberIndex, 3);
    EXPECT_EQ(locate.m_whole, poly.get());
    auto* piece = dynamic_cast<CLine*>(locate.m_shape);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->Start().x, 10.0);
    EXPECT_EQ(locate.m_shapeOwned, 1);

    // Far away nothing is located; nearest points and handles come from the segments.
    CLocate far;
    far.SetDefaultModes();
    far.m_aperturePixels = 1;
    far.BeginSearch(CDPoint(50, 50), nullptr, nullptr, FALSE, 0, 0.0);
    EXPECT_FALSE(poly->LocateByDistance(&far));
    CDPoint nearest;
    double best = DBL_MAX;
    ASSERT_TRUE(poly->NearestPoint(CDPoint(12, 5), &nearest, &best, nullptr));
    EXPECT_NEAR(nearest.x, 10.0, 1e-9);
    EXPECT_NEAR(best, 2.0, 1e-9);
    EXPECT_NEAR(poly->DistanceTo(CDPoint(5, 4), nullptr, 0), 4.0, 1e-9);
}

namespace {

// A hatch's work is reckoned before a line is laid: each line is cut against every piece of the
// outline, and a curved piece costs as the walk down to its flat parts does. The same hatch is
// laid in a square of straight sides and not in one of bent sides, whose work is past the bound:
// a damaged drawing that asks for such a hatch opens at once, without its lines.
TEST(PolyCurveHatch, TheWorkIsBoundedBeforeAnyLineIsLaid)
{
    CShapeBrush brush(kFillHatch);
    auto* hatch = dynamic_cast<CHatchVar*>(brush.EditFill());
    ASSERT_NE(hatch, nullptr);
    hatch->m_angle = 0.0;
    hatch->m_spacing = 0.0004;   // 25,001 lines across 10 mm
    const Nodes bent = {{0, 0, 0},   {3, -1, 2},  {7, -1, 2}, {10, 0, 3}, {11, 3, 2}, {11, 7, 2}, {10, 10, 3},
                        {7, 11, 2},  {3, 11, 2},  {0, 10, 3}, {-1, 7, 2}, {-1, 3, 2}, {0, 0, 3}};
    struct Case {
        const char* what;
        Nodes nodes;
        bool laid;
    };
    for (const Case& c : {Case{"straight sides", Square(0, 0, 10), true}, Case{"bent sides", bent, false}}) {
        std::unique_ptr<CPolyCurve> shape(MakePolyCurve(c.nodes, CShapePen(), brush));
        CShapeListD lines;
        int aborted = 0;
        const int made = BuildHatchLines(shape.get(), &lines, nullptr, kAbortNever, &aborted);
        if (c.laid)
            EXPECT_GT(made, 24000) << c.what;
        else
            EXPECT_EQ(made, 0) << c.what;
        EXPECT_EQ(made, static_cast<int>(lines.GetCount())) << c.what;
    }
}

}  // namespace

namespace {

// A star of eight points with one bent side, closed, anticlockwise.
Nodes SmallStar()
{
    Nodes star;
    for (int i = 0; i < 16; ++i) {
        const double r = i % 2 ? 4.0 : 10.0;
        const double a = 3.14159265358979 * i / 8.0;
        star.push_back({std::round(r * std::cos(a) * 1000.0) / 1000.0, std::round(r * std::sin(a) * 1000.0) / 1000.0,
                        i == 0 ? 0 : 1});
    }
    star.push_back({10, 0, 1});
    star.insert(star.begin() + 2, {{4, 5, 2}, {5, 6, 2}});
    star[4].type = 3;
    return star;
}

std::string Hits(CDPointTypeListD& hits)
{
    std::string out;
    char text[80];
    for (POSITION pos = hits.GetHeadPosition(); pos;) {
        const CDPointType* hit = hits.GetNextNode(pos);
        std::snprintf(text, sizeof text, "%.9g,%.9g:%d ", hit->x, hit->y, hit->type);
        out += text;
    }
    hits.DeleteAll();
    return out;
}

// Asking the whole outline answers as asking each of its segments does, also for lines that pass
// a hair outside a segment's box or end on a corner, and for construction lines through corners.
TEST(PolyCurveQueries, ALineMeetsTheOutlineAsItMeetsEachSegment)
{
    std::unique_ptr<CPolyCurve> star(MakePolyCurve(SmallStar(), kPen));
    const Nodes nodes = SmallStar();
    const CDPoint corner(nodes[1].x, nodes[1].y), next(nodes[5].x, nodes[5].y);
    // Just past the tolerance, and within it: the second still meets the top point.
    constexpr double kHair = 1.5 * kGeomTolerance, kHalfHair = 0.5 * kGeomTolerance;
    std::vector<std::unique_ptr<CShape>> probes;
    probes.emplace_back(new CLine(CDPoint(-12, 1), CDPoint(12, 1.5), &kPen, nullptr, 1));   // across
    probes.emplace_back(new CLine(CDPoint(-1, -1), CDPoint(1, 1), &kPen, nullptr, 1));      // inside
    probes.emplace_back(new CLine(CDPoint(0, 0), corner, &kPen, nullptr, 1));                // to a corner
    probes.emplace_back(new CLine(CDPoint(0, 0), CDPoint(10 + kHair, 0), &kPen, nullptr, 1));
    for (const double x : {10 + kHair, 10 + kHalfHair})
        probes.emplace_back(new CLine(CDPoint(x, -1), CDPoint(x, 1), &kPen, nullptr, 1));
    probes.emplace_back(new CLine(corner, next, &kPen, nullptr, 1));                         // along a bend
    probes.emplace_back(new CLine(CDPoint(3, 8), CDPoint(5, 5.5), &kPen, nullptr, 1));       // into the bend
    // Construction lines along the x axis, a hair off it, through the top point and past it, through
    // a corner, and slanting through the centre.
    const double lines[][3] = {{0, 1, 0}, {0, 1, -kHair}, {1, 0, -10}, {1, 0, -10 - kHair},
                               {1, 0, -10 - kHalfHair}, {0, 1, -corner.y},
                               {1, -1, 0}};
    for (const auto& l : lines) {
        probes.emplace_back(NewFreeLine(1));
        SetFreeLineCoefficients(probes.back().get(), l[0], l[1], l[2]);
    }
    int i = 0;
    for (const auto& probe : probes) {
        CDPointTypeListD whole, each;
        CIntersectParams wholeParams, eachParams;
        star->IntersectWithShape(probe.get(), &whole, &wholeParams);
        for (const pcedit::Segment& segment : pcedit::WalkOf(*star).segments)
            IntersectShapes(pcedit::SegmentShape(segment, kPen, 1).get(), probe.get(), &each, &eachParams);
        EXPECT_EQ(wholeParams.m_result, eachParams.m_result) << "probe " << i;
        EXPECT_EQ(Hits(whole), Hits(each)) << "probe " << i;
        ++i;
    }
}

// The hatch of a star put in order and joined without lifting the tool: where each link runs.
TEST(PolyCurveHatch, OrderedHatchWithoutToolLiftJoinsItsLinesInside)
{
    CShapeBrush brush(kFillHatch);
    auto* hatch = dynamic_cast<CHatchVar*>(brush.EditFill());
    ASSERT_NE(hatch, nullptr);
    hatch->m_angle = 30.0;
    hatch->m_spacing = 1.5;
    hatch->m_alternateDirection = 1;
    hatch->m_optimiseOrder = 1;
    hatch->m_toolLift = 0;
    std::unique_ptr<CPolyCurve> star(MakePolyCurve(SmallStar(), kPen, brush));
    CShapeListD lines;
    int aborted = 0;
    BuildHatchLines(star.get(), &lines, nullptr, kAbortNever, &aborted);
    std::string out;
    char text[80];
    for (POSITION pos = lines.GetHeadPosition(); pos;) {
        CShape* s = lines.GetNextShape(pos);
        CDPoint a, b;
        s->GetStartPoint(&a);
        s->GetEndPoint(&b);
        std::snprintf(text, sizeof text, "%.4f,%.4f>%.4f,%.4f\n", a.x, a.y, b.x, b.y);
        out += text;
    }
    // Hatch lines and links alternate along the runs; a link that would leave the star between
    // two arms is not made, and the tool is lifted there.
    EXPECT_EQ(out,
        "-6.7280,6.5079>-6.4295,6.6802\n"
        "-6.4295,6.6802>-4.9698,5.7909\n"
        "-4.9698,5.7909>-5.9474,5.2265\n"
        "-5.9474,5.2265>-5.1667,3.9452\n"
        "-5.1667,3.9452>-3.5101,4.9017\n"
        "-3.5101,4.9017>-2.0503,4.0124\n"
        "-2.0503,4.0124>-4.3861,2.6638\n"
        "0.2854,8.8250>-0.3784,8.4418\n"
        "-0.3784,8.4418>-0.8677,6.4272\n"
        "-0.8677,6.4272>0.6543,7.3060\n"
        "0.6543,7.3060>1.0232,5.7869\n"
        "1.0232,5.7869>-1.3569,4.4127\n"
        "-8.2739,0.4192>-9.2961,-0.1710\n"
        "-9.2961,-0.1710>-7.1844,-0.6838\n"
        "-7.1844,-0.6838>1.3921,4.2678\n"
        "5.0727,1.1967>-5.8902,-5.1328\n"
        "-1.3921,-4.2678>7.1844,0.6838\n"
        "7.1844,0.6838>9.2961,0.1710\n"
        "9.2961,0.1710>8.2739,-0.4192\n"
        "4.3861,-2.6638>2.0503,-4.0124\n"
        "2.0503,-4.0124>3.5101,-4.9017\n"
        "3.5101,-4.9017>5.1667,-3.9452\n"
        "5.1667,-3.9452>5.9474,-5.2265\n"
        "5.9474,-5.2265>4.9698,-5.7909\n"
        "4.9698,-5.7909>6.4295,-6.6802\n"
        "6.4295,-6.6802>6.7280,-6.5079\n"
        "1.3569,-4.4127>-1.0232,-5.7869\n"
        "-1.0232,-5.7869>-0.6543,-7.3060\n"
        "-0.6543,-7.3060>0.8677,-6.4272\n"
        "0.8677,-6.4272>0.3784,-8.4418\n"
        "0.3784,-8.4418>-0.2854,-8.8250\n");
}

}  // namespace

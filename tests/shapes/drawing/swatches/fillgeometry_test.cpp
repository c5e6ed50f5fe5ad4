// The hatch lines generated for vector-hatched shapes: where they lie, which way they run, how
// they are cut by the outline, and the guards against shapes and spacings that give no lines.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "fills/hatchvar.h"
#include "foundation/kvxform.h"
#include "shapes/core/fillgeometry.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/transformparams.h"
#include "shapes/lines/line.h"
#include "testpolygon.h"

namespace {

constexpr double kPiHere = 3.1415926535;
constexpr double kTol = 1e-6;

struct Segment {
    CDPoint a, b;
};

CShapeBrush HatchBrush(double angle, double spacing, CDPoint origin, int cross = 0, int alternate = 0)
{
    CShapeBrush brush(kFillHatch);
    auto* hatch = dynamic_cast<CHatchVar*>(brush.EditFill());
    hatch->m_angle = angle;
    hatch->m_spacing = spacing;
    hatch->m_origin = origin;
    hatch->m_crossHatch = cross;
    hatch->m_alternateDirection = alternate;
    hatch->m_pen = CShapePen(kPenStylePlain, 0.25, kDefaultPenPitch, RGB(0, 0, 255), 0);
    return brush;
}

std::unique_ptr<CHatchPolygon> Filled(std::vector<CDPoint> corners, const CShapeBrush& brush, int layer = 7)
{
    auto shape = std::make_unique<CHatchPolygon>(std::move(corners), layer);
    shape->SetBrush(brush);
    shape->Recalc();
    return shape;
}

std::vector<CDPoint> Square(double side) { return {{0, 0}, {side, 0}, {side, side}, {0, side}}; }

std::vector<Segment> Hatch(CShape& shape, int abortFlag = 0)
{
    CShapeListD out;
    int flag = abortFlag;
    BuildHatchLines(&shape, &out, nullptr, 1, &flag);
    std::vector<Segment> segments;
    for (POSITION pos = out.GetHeadPosition(); pos;) {
        CShape* s = out.GetNextShape(pos);
        EXPECT_NE(dynamic_cast<CLine*>(s), nullptr);
        Segment seg;
        s->GetStartPoint(&seg.a);
        s->GetEndPoint(&seg.b);
        segments.push_back(seg);
    }
    return segments;
}

// Direction in [0, 180) degrees.
double DirectionOf(const Segment& s)
{
    double d = std::atan2(s.b.y - s.a.y, s.b.x - s.a.x) * 180.0 / kPiHere;
    while (d < 0)
        d += 180.0;
    while (d >= 180.0 - 1e-7)
        d -= 180.0;
    return d;
}

// Signed distance of a point from the hatch line through the origin at the angle.
double AcrossDistance(const CDPoint& p, const CDPoint& origin, double angle)
{
    const double r = angle * kPiHere / 180.0;
    return -(p.x - origin.x) * std::sin(r) + (p.y - origin.y) * std::cos(r);
}

}  // namespace

// Every line of a square's hatch: the hatch direction, an offset that is a whole number of
// spacings from the origin, both ends on the outline, and the expected number of lines.
TEST(HatchLines, LieOnTheSpacingGridAtTheAngleAndEndOnTheOutline)
{
    struct Case {
        double angle, spacing;
        CDPoint origin;
        int lines;
    };
    const Case cases[] = {
        {0.0, 10.0, {0, 5}, 10},      // y = 5, 15, ... 95
        {90.0, 10.0, {5, 0}, 10},     // x = 5, 15, ... 95
        {0.0, 25.0, {0, 12.5}, 4},
        {0.0, 30.0, {0, 0}, 3},       // y = 30, 60, 90 (the edge lines give no inside)
        {45.0, 10.0, {0, 0}, 15},     // offsets -70 ... 70 from the diagonal
        {135.0, 7.5, {50, 50}, 0},    // counted below from the geometry
        {30.0, 4.0, {1, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " spacing " << c.spacing);
        auto square = Filled(Square(100), HatchBrush(c.angle, c.spacing, c.origin));
        const auto lines = Hatch(*square);
        ASSERT_FALSE(lines.empty());
        if (c.lines) {
            EXPECT_EQ(static_cast<int>(lines.size()), c.lines);
        }
        for (const Segment& s : lines) {
            EXPECT_NEAR(DirectionOf(s), std::fmod(c.angle, 180.0), 1e-6);
            const double offset = AcrossDistance(s.a, c.origin, c.angle) / c.spacing;
            EXPECT_NEAR(offset, std::round(offset), 1e-6);
            EXPECT_NEAR(AcrossDistance(s.b, c.origin, c.angle), AcrossDistance(s.a, c.origin, c.angle), 1e-6);
            EXPECT_TRUE(square->OnOutline(s.a, 1e-6));
            EXPECT_TRUE(square->OnOutline(s.b, 1e-6));
        }
        // No line of the grid that crosses the inside is missing: the offsets are consecutive.
        std::vector<long> steps;
        for (const Segment& s : lines)
            steps.push_back(std::lround(AcrossDistance(s.a, c.origin, c.angle) / c.spacing));
        std::sort(steps.begin(), steps.end());
        for (std::size_t i = 1; i < steps.size(); ++i)
            EXPECT_EQ(steps[i] - steps[i - 1], 1);
    }
}

// A concave outline cuts one scan line into several pieces; no piece runs outside.
TEST(HatchLines, AreCutToTheOutline)
{
    // A U: two arms 0..30 and 70..100 wide, joined below y = 30.
    const std::vector<CDPoint> u = {{0, 0}, {100, 0}, {100, 100}, {70, 100}, {70, 30}, {30, 30}, {30, 100}, {0, 100}};
    auto shape = Filled(u, HatchBrush(0.0, 10.0, CDPoint(0, 5)));
    const auto lines = Hatch(*shape);
    int below = 0, arms = 0;
    for (const Segment& s : lines) {
        const CDPoint mid((s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2);
        EXPECT_TRUE(shape->Inside(mid)) << mid.x << "," << mid.y;
        EXPECT_TRUE(shape->OnOutline(s.a, kTol));
        EXPECT_TRUE(shape->OnOutline(s.b, kTol));
        if (s.a.y < 30) {
            ++below;
            EXPECT_NEAR(std::fabs(s.b.x - s.a.x), 100.0, kTol);
        } else {
            ++arms;
            EXPECT_NEAR(std::fabs(s.b.x - s.a.x), 30.0, kTol);
        }
    }
    EXPECT_EQ(below, 3);       // y = 5, 15, 25
    EXPECT_EQ(arms, 2 * 7);    // y = 35 ... 95 in each arm
}

// A cross-hatch adds the family at right angles; the alternate option turns every other line.
TEST(HatchLines, CrossHatchAndAlternateDirection)
{
    auto cross = Filled(Square(100), HatchBrush(0.0, 20.0, CDPoint(10, 10), 1));
    int horizontal = 0, vertical = 0;
    for (const Segment& s : Hatch(*cross)) {
        if (std::fabs(s.a.y - s.b.y) < kTol)
            ++horizontal;
        else if (std::fabs(s.a.x - s.b.x) < kTol)
            ++vertical;
    }
    EXPECT_EQ(horizontal, 5);
    EXPECT_EQ(vertical, 5);

    auto zigzag = Filled(Square(100), HatchBrush(0.0, 20.0, CDPoint(10, 10), 0, 1));
    const auto lines = Hatch(*zigzag);
    ASSERT_EQ(lines.size(), 5u);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const double before = lines[i - 1].b.x - lines[i - 1].a.x;
        const double now = lines[i].b.x - lines[i].a.x;
        EXPECT_LT(before * now, 0.0) << "line " << i << " runs the same way as the one before";
    }
}

// The lines take the hatch pen and the shape's layer and carry no fill.
TEST(HatchLines, TakeTheHatchPenAndTheShapeLayer)
{
    auto square = Filled(Square(50), HatchBrush(0.0, 10.0, CDPoint(0, 5)), 42);
    CShapeListD out;
    int flag = 0;
    ASSERT_EQ(BuildHatchLines(square.get(), &out, nullptr, 1, &flag), 5);
    for (POSITION pos = out.GetHeadPosition(); pos;) {
        CShape* s = out.GetNextShape(pos);
        EXPECT_EQ(s->GetLayer(), 42);
        EXPECT_EQ(s->GetPen().m_colour, RGB(0, 0, 255));
        EXPECT_DOUBLE_EQ(s->GetPen().m_width, 0.25);
        EXPECT_FALSE(s->HasFill());
    }
}

// Shapes without an inside, spacings that give no grid, other fills and a pending abort give no
// lines, and the builder returns at once.
TEST(HatchLines, NoLinesWithoutInsideOrSpacing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::vector<CDPoint> corners;
        double spacing;
        CDPoint origin;
    };
    const std::vector<Case> cases = {
        {"zero height", {{0, 10}, {100, 10}, {100, 10}, {0, 10}}, 5.0, {0, 0}},
        {"zero width", {{10, 0}, {10, 0}, {10, 100}, {10, 100}}, 5.0, {0, 0}},
        {"zero spacing", Square(100), 0.0, {0, 0}},
        {"negative spacing", Square(100), -5.0, {0, 0}},
        {"NaN spacing", Square(100), nan, {0, 0}},
        {"infinite spacing", Square(100), inf, {0, 0}},
        {"NaN origin", Square(100), 5.0, {nan, 0}},
        {"spacing too fine to walk", Square(100), 1e-12, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto shape = Filled(c.corners, HatchBrush(0.0, c.spacing, c.origin));
        EXPECT_TRUE(Hatch(*shape).empty());
        HatchFamily family;
        if (!GetHatchFamily(*shape, 0, &family))
            SUCCEED();
        else
            EXPECT_LE(family.Count(), kMaxHatchLinesPerPass);
    }
    auto solid = Filled(Square(100), CShapeBrush(kFillSolid, RGB(1, 2, 3)));
    EXPECT_TRUE(Hatch(*solid).empty());
    auto aborted = Filled(Square(100), HatchBrush(0.0, 10.0, CDPoint(0, 5)));
    EXPECT_TRUE(Hatch(*aborted, 1).empty());
}

// The family walk itself: its count covers first to last inclusive in either direction and is
// zero for a broken step.
TEST(HatchLines, FamilyCount)
{
    struct Case {
        double first, last, step;
        long long count;
    };
    const Case cases[] = {
        {0, 100, 10, 11}, {100, 0, 10, 11}, {0, 99.99, 10, 10}, {0, 100 - 1e-7, 10, 11},
        {5, 5, 1, 1},     {0, 10, 0, 0},    {0, 10, -1, 0},          {0, 1e300, 1e-300, 0},
    };
    for (const Case& c : cases) {
        HatchFamily f;
        f.first = c.first;
        f.last = c.last;
        f.step = c.step;
        EXPECT_EQ(f.Count(), c.count) << c.first << " " << c.last << " " << c.step;
        if (c.count > 1) {
            EXPECT_NEAR(f.OffsetAt(c.count - 1), c.first + (c.last > c.first ? 1 : -1) * (c.count - 1) * c.step, 1e-9);
        }
    }
}

// The shape keeps its hatch lines as fill geometry when the recalculation asks for it, and only
// for kinds that carry fill geometry.
TEST(FillGeometry, RebuiltOnRequest)
{
    auto square = Filled(Square(100), HatchBrush(0.0, 10.0, CDPoint(0, 5)));
    EXPECT_FALSE(square->HasFillGeometry());   // the flag is off

    square->SetFillGeometryFlag(TRUE);
    CTransformParams params;
    EXPECT_EQ(square->RebuildFillGeometry(nullptr, &params, FALSE), 10);
    ASSERT_TRUE(square->HasFillGeometry());
    EXPECT_EQ(square->GetFillGeometry()->GetCount(), 10);

    CTransformParams noRequest;
    noRequest.m_options[1] = 0;
    EXPECT_EQ(square->RebuildFillGeometry(nullptr, &noRequest, FALSE), 0);
    EXPECT_TRUE(square->HasFillGeometry());   // left as it was

    CTransformParams aborted;
    aborted.m_abortMode = 1;
    aborted.m_abortFlag = 1;
    EXPECT_EQ(square->RebuildFillGeometry(nullptr, &aborted, FALSE), 0);
    EXPECT_TRUE(square->HasFillGeometry());

    square->SetBrush(CShapeBrush(kFillSolid, 0));
    EXPECT_EQ(square->RebuildFillGeometry(nullptr, &params, FALSE), 0);
    EXPECT_FALSE(square->HasFillGeometry());
}

// A hatch with a transform of its own is laid out where it is plain and carried through the
// transform: a quarter turn makes the horizontal hatch of a square vertical.
TEST(HatchLines, FollowTheHatchTransform)
{
    CShapeBrush brush = HatchBrush(0.0, 10.0, CDPoint(0, 5));
    CKVXForm turn;
    turn.RotateAbout(CDPoint(50, 50), kPiHere / 2.0, FALSE);
    brush.EditFill()->ComposeTransform(turn);
    auto square = Filled(Square(100), brush);
    const auto lines = Hatch(*square);
    ASSERT_EQ(lines.size(), 10u);
    std::vector<double> xs;
    for (const Segment& s : lines) {
        EXPECT_NEAR(s.a.x, s.b.x, 1e-6);
        EXPECT_NEAR(std::fabs(s.b.y - s.a.y), 100.0, 1e-6);
        xs.push_back(s.a.x);
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i < xs.size(); ++i)
        EXPECT_NEAR(xs[i], 5.0 + 10.0 * static_cast<double>(i), 1e-6);
}

// Explode of a hatched shape: a copy of every hatch line on the shape's layer, then the outline
// without its fill; the shape itself keeps no geometry built for the explode.
TEST(FillGeometry, ExplodeGivesTheLinesAndTheOutline)
{
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        auto square = Filled(Square(100), HatchBrush(0.0, 10.0, CDPoint(0, 5)), 9);
        square->SetPen(CShapePen(kPenStylePlain, 0.5, kDefaultPenPitch, RGB(9, 9, 9), 0));
        CShapeListD out;
        EXPECT_EQ(square->ExplodeFill(&out, mode, nullptr, nullptr), 11);
        ASSERT_EQ(out.GetCount(), 11);
        EXPECT_FALSE(square->HasFillGeometry());
        int lines = 0;
        for (POSITION pos = out.GetHeadPosition(); pos;) {
            CShape* s = out.GetNextShape(pos);
            EXPECT_EQ(s->GetLayer(), 9);
            EXPECT_FALSE(s->HasFill());
            lines += dynamic_cast<CLine*>(s) != nullptr;
        }
        EXPECT_EQ(lines, 10);
        const auto* outline = dynamic_cast<CHatchPolygon*>(out.GetLastShape());
        ASSERT_NE(outline, nullptr);
        EXPECT_EQ(outline->GetPen().m_colour, RGB(9, 9, 9));
    }
    // Without a pen there is no outline to keep.
    auto bare = Filled(Square(100), HatchBrush(0.0, 10.0, CDPoint(0, 5)));
    CShapeListD out;
    EXPECT_EQ(bare->ExplodeFill(&out, 0, nullptr, nullptr), 10);
}

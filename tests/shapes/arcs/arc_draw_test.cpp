// What an arc draws: GDI arc figures in the right direction, fills before outlines, GDI+ sweeps,
// polylines when device arcs are not allowed, dashes, output targets, and a sheet of filled
// chords and pies with dashed and wide pens against its reference picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "fills/makelogpen.h"
#include "foundation/civ.h"
#include "foundation/geomconst.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cpen.h"
#include "platform/gdi/loggingdc.h"
#include "platform/gdi/qtbackend.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/arcsupport.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/kvfiletype.h"
#include "shapes/core/shapedraw.h"
#include "shapes/core/shapesupport.h"
#include "shapes/drawing/linetype.h"
#include "shapes/lines/line.h"
#include "tests/shapes/arcs/arc_testsupport.h"
#include "tests/support/drawtestsupport.h"
#include "tests/support/referencepicture.h"

using namespace arctest;

using namespace drawtest;

namespace {

// A mapping from the world origin at (originX, originY) by the given scales.
CDeviceMapping ScaledMapping(double originX, double originY, double scaleX, double scaleY)
{
    CDeviceMapping map;
    map.worldOriginX = originX;
    map.worldOriginY = originY;
    map.worldToDeviceX = scaleX;
    map.worldToDeviceY = scaleY;
    map.deviceToWorldX = 1.0 / scaleX;
    map.deviceToWorldY = 1.0 / scaleY;
    return map;
}

// Numbers in [0, 1) from a fixed seed, so that every run meets the same cases.
struct SeededUnit {
    unsigned seed;
    double operator()()
    {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
    }
};

CShapePen Pen(int style, double width, BYTE phase = 0, COLORREF colour = 0, double pitch = 10.0)
{
    return CShapePen(style, width, pitch, colour, phase);
}

// The figure and stroke calls of a log, in order.
std::vector<std::string> Figures(const std::vector<std::string>& log)
{
    static const char* const kinds[] = {"Arc(", "ArcTo(", "Chord(", "Pie(", "MoveTo(", "LineTo(", "Polyline(",
                                        "SetArcDirection("};
    std::vector<std::string> out;
    for (const std::string& line : log)
        for (const char* k : kinds)
            if (line.rfind(k, 0) == 0)
                out.push_back(line);
    return out;
}

// Records what an output target receives.
class CArcRecorder : public CKVFileType {
public:
    int OutputArc(CArc* arc, CDrawParams*) override
    {
        calls.push_back("arc " + std::to_string(arc->Sweep()));
        return acceptsArcs;
    }
    int OutputLine(CLine* line, CDrawParams*) override
    {
        calls.push_back("line");
        (void)line;
        return 1;
    }
    int OutputPolyline(CShape*, CDrawParams*) override
    {
        calls.push_back("polyline");
        return 1;
    }
    int WantsArcPoints() override { return wantsPoints; }
    int CanOutputPen(const CShapePen&) override { return 0; }
    int GetToolWidth(CDrawParams*, double& width, double& step) override
    {
        width = toolWidth;
        step = toolWidth;
        return toolWidth > 0.0;
    }
    std::vector<std::string> calls;
    int acceptsArcs = 1;
    int wantsPoints = 0;
    double toolWidth = 0.0;
};

}  // namespace

TEST(ArcDraw, GdiArcsRunTheirWayWithFillFirst)
{
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    CDrawParams ctx;
    Map(ctx, dc.get(), 200, 200);
    // Centre (10, -10), radius 5: the device rectangle is (20, 20)-(60, 60), one larger on the
    // right and bottom for GDI; the start (15, -10) is (60, 40), the end (10, -5) is (40, 20).
    CArc anticlockwise = Arc(10, -10, 5, 0, 90);
    anticlockwise.Draw(&ctx);
    EXPECT_EQ(Figures(log), (std::vector<std::string>{"Arc(20, 20, 61, 61, 60, 40, 40, 20)"}));

    // A clockwise arc gives its end first.
    log.clear();
    const CShapePen pen = Plain();
    CArc clockwise(CDPoint(10, -10), CDPoint(15, -10), CDPoint(10, -5), kArcClockwise, &pen, nullptr, kArcOpen, 1);
    clockwise.Draw(&ctx);
    EXPECT_EQ(Figures(log), (std::vector<std::string>{"Arc(20, 20, 61, 61, 40, 20, 60, 40)"}));

    // A filled chord: the body with a null pen, then arc and chord with the pen.
    log.clear();
    CShapeBrush solid;
    solid.SetSolidColour(RGB(0, 255, 0));
    CArc chord = Arc(10, -10, 5, 0, 90, kArcChord, Plain(), &solid);
    chord.Draw(&ctx);
    EXPECT_EQ(Figures(log), (std::vector<std::string>{"SetArcDirection(1)", "Chord(20, 20, 61, 61, 60, 40, 40, 20)",
                                                       "Arc(20, 20, 61, 61, 60, 40, 40, 20)", "MoveTo(40, 20)",
                                                       "LineTo(60, 40)"}));
    const auto chordAt = std::find(log.begin(), log.end(), "Chord(20, 20, 61, 61, 60, 40, 40, 20)");
    ASSERT_NE(chordAt, log.end());
    EXPECT_EQ(*(chordAt - 2), "SelectPen(5, 0, 0x000000)");   // the body has no outline of its own

    // A clockwise pie: the pie's radial points swap, its radii run start - centre - end.
    log.clear();
    CArc pie(CDPoint(10, -10), CDPoint(15, -10), CDPoint(10, -5), kArcClockwise, &pen, &solid, kArcPie, 1);
    pie.Draw(&ctx);
    EXPECT_EQ(Figures(log), (std::vector<std::string>{"SetArcDirection(1)", "Pie(20, 20, 61, 61, 40, 20, 60, 40)",
                                                       "Arc(20, 20, 61, 61, 40, 20, 60, 40)", "MoveTo(60, 40)",
                                                       "LineTo(40, 40)", "LineTo(40, 20)"}));
}

TEST(ArcDraw, WithoutDeviceArcsTheOutlineIsAPolylineWithinTheChordTolerance)
{
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    CDrawParams ctx;
    Map(ctx, dc.get(), 200, 200);
    ctx.m_exactArcs = 0;
    CArc arc = Arc(10, -10, 5, 0, 90);
    arc.Draw(&ctx);
    const std::vector<std::string> figures = Figures(log);
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(figures[0].rfind("Polyline([(60,40),", 0), 0u) << figures[0];
    EXPECT_NE(figures[0].find("(40,20)])"), std::string::npos) << figures[0];
    // The axis switch lets an axis quarter through, but not a turned one.
    log.clear();
    ctx.m_axisArcs = 1;
    const CShapePen pen = Plain();
    CArc axis(CDPoint(10, -10), CDPoint(15, -10), CDPoint(10, -5), kArcAnticlockwise, &pen, nullptr, kArcOpen, 1);
    axis.Draw(&ctx);
    EXPECT_EQ(Figures(log), (std::vector<std::string>{"Arc(20, 20, 61, 61, 60, 40, 40, 20)"}));
    log.clear();
    CArc turned = Arc(10, -10, 5, 10, 90);
    turned.Draw(&ctx);
    EXPECT_EQ(Figures(log).front().rfind("Polyline(", 0), 0u);
}

TEST(ArcDraw, DashesFollowThePatternAndStayInPlaceWhenReversed)
{
    Types types;
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    CDrawParams ctx;
    Map(ctx, dc.get(), 400, 400);
    ctx.m_pLineTypes = &types.list;
    // A half circle of radius 20 / pi: 20 mm long, two periods of a 10 mm pattern of even dashes.
    const double r = 20.0 / kPi;
    CArc arc = Arc(50, -50, r, 0, 180, kArcOpen, Pen(5, 0.0));
    arc.Draw(&ctx);
    std::vector<std::string> arcs;
    for (const std::string& f : Figures(log))
        if (f.rfind("Arc(", 0) == 0)
            arcs.push_back(f);
    EXPECT_EQ(arcs.size(), 2u);

    // An asymmetric pattern, reversed: each dash covers the same stretch of the circle.
    auto dashAngles = [&](CArc& a) {
        std::vector<std::pair<double, double>> out;
        CDrawParams c;
        c.m_pLineTypes = &types.list;
        c.m_outputMode = kOutputFileType;
        struct Collect : CKVFileType {
            int OutputArc(CArc* d, CDrawParams*) override
            {
                const double s = d->Centre().AngleTo(d->Start()), e = d->Centre().AngleTo(d->End());
                got->emplace_back(std::min(s, e), std::max(s, e));
                return 1;
            }
            std::vector<std::pair<double, double>>* got = nullptr;
        } target;
        target.got = &out;
        c.m_pFileType = &target;
        a.Draw(&c);
        std::sort(out.begin(), out.end());
        return out;
    };
    CArc forward = Arc(0, 0, r, 0, 180, kArcOpen, Pen(6, 0.0, 16));
    const auto before = dashAngles(forward);
    forward.ReverseDirection(0);
    const auto after = dashAngles(forward);
    ASSERT_EQ(before.size(), after.size());
    ASSERT_FALSE(before.empty());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(before[i].first, after[i].first, 1e-6) << i;
        EXPECT_NEAR(before[i].second, after[i].second, 1e-6) << i;
    }

    // A pattern length a file may hold but that cannot be walked draws the arc plain.
    log.clear();
    CArc odd = Arc(50, -50, r, 0, 180, kArcOpen, Pen(5, 0.0, 0, 0, 1e-9));
    odd.Draw(&ctx);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("Arc(", 0) == 0; }), 1);
}

TEST(ArcDraw, GdiPlusSweepsFollowTheDirection)
{
    Canvas canvas(160, 160);
    CDrawParams& ctx = canvas.ctx;
    const QImage& image = canvas.image;
    ctx.SetGdiPlus(TRUE, FALSE);
    // Upper right quarter anticlockwise, lower left three quarters clockwise from the same ends.
    CArc upper = Arc(20, -20, 10, 0, 90, kArcOpen, Pen(kPenStylePlain, 0.5, 0, RGB(255, 0, 0)));
    upper.Draw(&ctx);
    const CShapePen blue = Pen(kPenStylePlain, 0.5, 0, RGB(0, 0, 255));
    CArc rest(CDPoint(20, -20), CDPoint(30, -20), CDPoint(20, -10), kArcClockwise, &blue, nullptr, kArcOpen, 1);
    rest.Draw(&ctx);
    ctx.DeleteGdiPlusObjects();
    image.save(QString(OSTRELA_TEST_OUTPUT) + "/gdiplus_arcs.png");
    auto at = [&](double angleDegrees) {
        const double a = DegreesToRadians(angleDegrees);
        return image.pixel(static_cast<int>(80 + 40 * std::cos(a)), static_cast<int>(80 - 40 * std::sin(a))) & 0xFFFFFF;
    };
    EXPECT_EQ(at(45), 0xFF0000u);
    EXPECT_EQ(at(135), 0x0000FFu);
    EXPECT_EQ(at(225), 0x0000FFu);
    EXPECT_EQ(at(315), 0x0000FFu);
}

TEST(ArcDraw, OutputTargetsGetArcsPointsOrLines)
{
    CArcRecorder target;
    CDrawParams ctx;
    ctx.m_outputMode = kOutputFileType;
    ctx.m_pFileType = &target;
    CArc arc = Arc(0, 0, 10, 0, 90);
    arc.DrawFill(&ctx, nullptr);
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0].rfind("arc 1.57", 0), 0u);
    // A target that refuses arcs gets a polyline when it wants points, else line by line.
    target.calls.clear();
    target.acceptsArcs = 0;
    target.wantsPoints = 1;
    arc.DrawFill(&ctx, nullptr);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"arc 1.570796", "polyline"}));
    target.calls.clear();
    target.wantsPoints = 0;
    arc.DrawFill(&ctx, nullptr);
    ASSERT_GT(target.calls.size(), 2u);
    EXPECT_EQ(target.calls[1], "line");

    // A pen of width 3 machined with a tool of width 1: passes from radius 9 to 11 in steps of
    // under 0.9, then the two caps.
    target.calls.clear();
    target.acceptsArcs = 1;
    target.toolWidth = 1.0;
    CArc wide = Arc(0, 0, 10, 0, 90, kArcOpen, Pen(kPenStylePlain, 3.0));
    wide.DrawFill(&ctx, nullptr);
    ASSERT_EQ(target.calls.size(), 6u);
    EXPECT_EQ(target.calls[0], "arc 1.570796");
    EXPECT_EQ(target.calls[4], "arc 3.141593");
    // A tool too thin to cut with: the plain outline.
    target.calls.clear();
    target.toolWidth = 1e-7;
    wide.DrawFill(&ctx, nullptr);
    EXPECT_EQ(target.calls.size(), 1u);
}

TEST(ArcDraw, SheetOfFilledChordsAndPies)
{
    WithClosingPaths paths;
    Types types;
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    auto dc = CreateImageDC(&image);
    CDrawParams ctx;
    Map(ctx, dc.get(), 320, 200);
    ctx.m_pLineTypes = &types.list;
    CShapeBrush green, yellow, blue;
    green.SetSolidColour(RGB(120, 220, 120));
    yellow.SetSolidColour(RGB(250, 220, 90));
    blue.SetSolidColour(RGB(140, 170, 250));
    struct Item {
        int kind;
        CShapePen pen;
        const CShapeBrush* brush;
        double from, sweep;
    };
    const std::vector<Item> items = {
        {kArcChord, Pen(kPenStylePlain, 0.0), &green, 30, 240},
        {kArcPie, Pen(kPenStylePlain, 0.0), &yellow, 45, 270},
        {kArcPie, Pen(5, 0.0, 0, RGB(0, 0, 160)), &blue, 90, -120},
        {kArcChord, Pen(7, 0.0, 0, RGB(160, 0, 0)), &yellow, 200, 140},
        {kArcChord, Pen(kPenStylePlain, 1.5, 0, RGB(0, 90, 0)), &green, 0, 180},
        {kArcPie, Pen(kPenStylePlain, 1.0, 0, RGB(120, 0, 120)), &blue, 300, 100},
        {kArcOpen, Pen(6, 0.75, 0, RGB(200, 80, 0)), nullptr, 0, 300},
        {kArcPie, Pen(6, 0.5, 32, RGB(0, 0, 0)), &green, 120, -300},
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        const double cx = 12 + 19.5 * static_cast<double>(i % 4), cy = -12 - 24 * static_cast<double>(i / 4);
        CArc arc = Arc(cx, cy, 8, it.from, it.sweep, it.kind, it.pen, it.brush);
        ctx.m_continuation = 0;
        arc.Draw(&ctx);
    }
    ExpectMatchesReference(image, "shapes/arcs", "filled_chords_and_pies");
}

TEST(ArcDraw, PolylineOutputStepsFromStartToEndAndSpokesDivideTheSweep)
{
    CDrawParams ctx;
    ctx.m_map.worldToDeviceX = kPixelsPerMm;
    ctx.m_map.worldToDeviceY = -kPixelsPerMm;
    CArc arc = Arc(10, -10, 5, 0, 90);
    CDPoint last, scratch;
    int count = 0, polyCount = 0;
    int counts[4] = {};
    arc.StepAlongOutline(TRUE, &last, &scratch, nullptr, &count, counts, &polyCount, &ctx, TRUE, nullptr);
    ASSERT_GE(count, 8);   // no coarser than a twelfth of a half turn
    std::vector<POINT> points(static_cast<std::size_t>(count));
    const int expected = count;
    count = polyCount = 0;
    std::fill(std::begin(counts), std::end(counts), 0);
    arc.StepAlongOutline(TRUE, &last, &scratch, points.data(), &count, counts, &polyCount, &ctx, FALSE, nullptr);
    // Counting takes every step; points falling on the same device unit are written once.
    ASSERT_LE(count, expected);
    ASSERT_GT(count, 2);
    EXPECT_EQ(points.front().x, 60);
    EXPECT_EQ(points.front().y, 40);
    EXPECT_EQ(points[static_cast<std::size_t>(count) - 1].x, 40);
    EXPECT_EQ(points[static_cast<std::size_t>(count) - 1].y, 20);

    // Three spokes divide the quarter into four.
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    CDrawParams draw;
    Map(draw, dc.get(), 200, 200);
    arc.DrawSpokes(5.0, 4, &draw);
    const std::vector<std::string> figures = Figures(log);
    ASSERT_EQ(figures.size(), 6u);
    EXPECT_EQ(figures[0], "MoveTo(40, 40)");
    EXPECT_EQ(figures[3], "LineTo(54, 26)");   // the middle spoke at 45 degrees
}

// An arc drawn by points turns each point out of the last; the device points must be those of
// the sine and cosine of each step's angle, also where a point falls on the edge between two
// pixels (radii and centres on half units, angles of whole twelfths of a turn and their sums)
// and at scales and places far from the unit.
TEST(ArcDraw, SteppedDevicePointsAreThoseOfTheExactAngles)
{
    struct Mapping {
        double originX, originY, scaleX, scaleY;
    };
    const Mapping mappings[] = {
        {0.0, 0.0, 1.0, -1.0}, {0.0, 0.0, 2.0, 2.0}, {-3.25, 7.5, 4.0, -4.0}, {1e5, -2e5, 0.3, -0.3},
        {0.0, 0.0, 1e-3, -1e-3}, {123.456, 0.0, 37.8, -37.8}, {0.0, 0.0, 1e4, -1e4},
    };
    const double steps[] = {kPi / 12.0, kPi / 6.0, kPi / 4.0, kPi / 3.0, kPi / 2.0, 0.0137, 0.3};
    int compared = 0;
    int differing = 0;
    SeededUnit next{12345u};
    for (const Mapping& m : mappings) {
        CDeviceMapping map = ScaledMapping(m.originX, m.originY, m.scaleX, m.scaleY);
        for (const double step : steps) {
            for (int i = 0; i < 400; ++i) {
                // Half the arcs on half units, the others anywhere.
                const bool onEdges = i % 2 == 0;
                const double unit = 0.5 / std::fabs(m.scaleX);
                const CDPoint centre = onEdges ? CDPoint(unit * std::floor(next() * 40.0) + m.originX,
                                                         unit * std::floor(next() * 40.0) + m.originY)
                                               : CDPoint((next() - 0.5) * 1e4, (next() - 0.5) * 1e4);
                const double radius = onEdges ? unit * (1.0 + std::floor(next() * 16.0)) : next() * 500.0 + 1e-3;
                const double startAngle = onEdges ? kPi / 12.0 * std::floor(next() * 24.0) : next() * kTwoPi;
                const double sign = i % 3 == 0 ? -1.0 : 1.0;
                const double sweep = next() * kTwoPi;
                arcsupport::DeviceSteps stepped(centre, radius, startAngle, sign, step, map);
                for (double g = step; g < sweep; g += step) {
                    const CDPoint exact = arcsupport::OnCircle(centre, radius, startAngle + sign * g);
                    const POINT want = CIV::WorldToDevicePoint(exact.x, exact.y, map);
                    const POINT got = stepped.At(g);
                    ++compared;
                    if (got.x != want.x || got.y != want.y) {
                        if (++differing <= 5)
                            ADD_FAILURE() << "at " << g << " of the arc about (" << centre.x << ", " << centre.y
                                          << ") radius " << radius << ": (" << got.x << ", " << got.y
                                          << ") where (" << want.x << ", " << want.y << ")";
                    }
                }
            }
        }
    }
    EXPECT_EQ(differing, 0) << "of " << compared;
    EXPECT_GT(compared, 0);
}

// A walk over an arc's steps hands on the points At gives step by step, however it works them
// out between the anchors: arcs on the pixel edges, tiny and large ones, at the device's bounds
// and across them, and walks cut short by their count.
TEST(ArcDraw, AWalkOverTheStepsGivesThePointsOfEachStep)
{
    struct Mapping {
        double originX, originY, scaleX, scaleY;
        int deviceMin, deviceMax;
    };
    const Mapping mappings[] = {
        {0.0, 0.0, 1.0, -1.0, -32767, 32767},   {0.0, 0.0, 0.17, -0.17, -32767, 32767},
        {-3.25, 7.5, 4.0, -4.0, -32767, 32767}, {1e5, -2e5, 0.3, -0.3, -32767, 32767},
        {0.0, 0.0, 37.8, -37.8, -32767, 32767}, {0.0, 0.0, 2.0, -2.0, -60, 60},
        {0.0, 0.0, 1.0, -1.0, -3, 3},
    };
    const double steps[] = {kPi / 12.0, kPi / 6.0, 0.0137, 0.3};
    int compared = 0;
    SeededUnit next{4321u};
    for (const Mapping& m : mappings) {
        CDeviceMapping map = ScaledMapping(m.originX, m.originY, m.scaleX, m.scaleY);
        map.deviceMin = m.deviceMin;
        map.deviceMax = m.deviceMax;
        const double unit = 0.5 / std::fabs(m.scaleX);
        for (const double step : steps) {
            for (int i = 0; i < 300; ++i) {
                // A third of the arcs on half units, a third a pixel or two across, the rest anywhere.
                const int sort = i % 3;
                const CDPoint centre =
                    sort == 0   ? CDPoint(unit * std::floor(next() * 80.0 - 40.0) + m.originX,
                                          unit * std::floor(next() * 80.0 - 40.0) + m.originY)
                    : sort == 1 ? CDPoint(m.originX + (next() * 200.0 - 100.0) * unit, m.originY - (next() * 200.0 - 100.0) * unit)
                                : CDPoint((next() - 0.5) * 1e4, (next() - 0.5) * 1e4);
                const double radius = sort == 0   ? unit * (1.0 + std::floor(next() * 16.0))
                                      : sort == 1 ? unit * (0.2 + 3.0 * next())
                                                  : next() * 500.0 + 1e-3;
                const double startAngle = sort == 0 ? kPi / 12.0 * std::floor(next() * 24.0) : next() * kTwoPi;
                const double sign = i % 2 == 0 ? -1.0 : 1.0;
                const double sweep = next() * kTwoPi;
                const std::size_t most = i % 5 == 0 ? std::size_t(next() * 20.0) : std::size_t(1) << 20;
                std::vector<POINT> want;
                arcsupport::DeviceSteps one(centre, radius, startAngle, sign, step, map);
                for (double g = step; g < sweep && want.size() < most; g += step)
                    want.push_back(one.At(g));
                std::vector<POINT> got;
                arcsupport::DeviceSteps walked(centre, radius, startAngle, sign, step, map);
                walked.Walk(step, sweep, most, [&got](const POINT& p) { got.push_back(p); });
                ASSERT_EQ(got.size(), want.size()) << "arc about (" << centre.x << ", " << centre.y << ")";
                for (std::size_t k = 0; k < got.size(); ++k) {
                    ASSERT_TRUE(got[k].x == want[k].x && got[k].y == want[k].y)
                        << "step " << k << " of the arc about (" << centre.x << ", " << centre.y << ") radius "
                        << radius << ": (" << got[k].x << ", " << got[k].y << ") where (" << want[k].x << ", "
                        << want[k].y << ")";
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 0);
}

// A hairline arc below the device's smallest figure reaches it as one run of its steps, most of
// which land on the pixel of the step before. Whatever the run hands the device, the pixels must
// be those of the whole run of steps, repeats and all, with and without the end pixel: tiny arcs
// at several scales, places off the pixel grid, both ways round, from a sliver to almost a turn.
TEST(ArcDraw, TinyHairlineArcsPaintTheirWholeRunOfSteps)
{
    const double scales[] = {0.3, 0.77, 1.9, 4.0};
    const double radiiInPixels[] = {0.2, 0.45, 0.7, 0.95, 1.3};
    const double starts[] = {0.0, 37.0, 90.0, 181.5, 300.0};
    const double sweeps[] = {-350.0, -180.0, -20.0, 5.0, 90.0, 180.0, 271.0};
    constexpr int kSide = 400;
    constexpr double kPitchPixels = 9.0;
    int drawn = 0;
    for (const double scale : scales) {
        for (const int endPixel : {0, 1}) {
            Canvas arcs(kSide, kSide, scale);
            Canvas runs(kSide, kSide, scale);
            arcs.ctx.m_endPixel = runs.ctx.m_endPixel = endPixel;
            const CShapePen pen = Plain();
            LOGPEN log;
            MakeLogPen(pen, scale, runs.ctx.m_colourMode, runs.ctx.m_colourInForce, &log);
            CPen runPen;
            runPen.CreatePenIndirect(&log);
            CPen* kept = runs.dc->SelectObject(&runPen);
            int at = 0;
            for (const double r : radiiInPixels)
                for (const double from : starts)
                    for (const double sweep : sweeps) {
                        // Places a third and a seventh of a pixel off the grid, in turn.
                        const int column = at % 40, row = at / 40;
                        ++at;
                        const double x = (kPitchPixels * (column + 1) + (at % 3) / 3.0) / scale;
                        const double y = -(kPitchPixels * (row + 1) + (at % 7) / 7.0) / scale;
                        CArc arc = Arc(x, y, r / scale, from, sweep);
                        RECT box;
                        const CDPoint c = arc.Centre();
                        const double rw = arc.Radius();
                        CIV::WorldToDeviceRect(CDRect(c.x - rw, c.y + rw, c.x + rw, c.y - rw), box, arcs.ctx.m_map);
                        if (IsBigEnoughIn(box, &arcs.ctx))
                            continue;   // drawn as a device figure, not as steps
                        arcs.ctx.m_continuation = 0;
                        arc.Draw(&arcs.ctx);
                        // The whole run: every step as the arc works it out, repeats kept.
                        const double tolerance = std::max(
                            runs.ctx.m_tolerances.ToleranceForRect(arc.StoredExtent(), FALSE) / 2.0,
                            0.5 * std::fabs(runs.ctx.m_map.deviceToWorldX));
                        const double step = ChordStepAngle(arc.Radius(), tolerance);
                        std::vector<POINT> run;
                        const CDPoint s = arc.Start(), e = arc.End();
                        run.push_back(CIV::WorldToDevicePoint(s.x, s.y, runs.ctx.m_map));
                        arcsupport::DeviceSteps steps(c, arc.Radius(), arc.StartAngle(),
                                                      SignFromFlag(arc.Direction()), step, runs.ctx.m_map);
                        for (double g = step; g < arc.Sweep(); g += step)
                            run.push_back(steps.At(g));
                        run.push_back(CIV::WorldToDevicePoint(e.x, e.y, runs.ctx.m_map));
                        runs.dc->MoveTo(run[0]);
                        runs.dc->PolylineTo(run.data() + 1, static_cast<int>(run.size()) - 1);
                        if (endPixel)
                            runs.dc->LineTo(run.back().x + 1, run.back().y);
                        ++drawn;
                    }
            runs.dc->SelectObject(kept);
            ASSERT_EQ(arcs.image, runs.image) << "scale " << scale << ", end pixel " << endPixel;
        }
    }
    EXPECT_GT(drawn, 0);
}

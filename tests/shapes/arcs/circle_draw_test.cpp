// What a circle draws: the GDI calls and their direction, the GDI+ sweeps, fill before outline,
// dashes, machining passes of wide pens, output targets, and a sheet of filled, dashed and wide
// circles against its reference picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "platform/gdi/cdc.h"
#include "platform/gdi/loggingdc.h"
#include "platform/gdi/qtbackend.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/kvfiletype.h"
#include "shapes/drawing/linetype.h"
#include "shapes/lines/line.h"
#include "tests/support/drawtestsupport.h"
#include "tests/support/referencepicture.h"

using namespace drawtest;

namespace {

CShapePen Pen(int style, double width, double pitch = 10.0, BYTE phase = 0, COLORREF colour = 0)
{
    return CShapePen(style, width, pitch, colour, phase);
}

std::vector<std::string> Calls(const std::vector<std::string>& log, const std::vector<std::string>& names)
{
    std::vector<std::string> out;
    for (const std::string& line : log)
        for (const std::string& n : names)
            if (line.rfind(n + "(", 0) == 0)
                out.push_back(line);
    return out;
}

// Records what an output target receives.
class CRecorder : public CKVFileType {
public:
    int OutputLine(CLine* line, CDrawParams*) override
    {
        lines.push_back({line->Start(), line->End()});
        return 1;
    }
    int OutputCircle(CCircle* circle, CDrawParams*) override
    {
        radii.push_back(circle->Radius());
        widths.push_back(circle->GetPen().m_width);
        return takeCircles;
    }
    int GetToolWidth(CDrawParams*, double& width, double& step) override
    {
        width = toolWidth;
        step = toolWidth * 0.9;
        return toolWidth > 0.0;
    }
    struct Seg {
        CDPoint a, b;
    };
    std::vector<Seg> lines;
    std::vector<double> radii;
    std::vector<double> widths;
    int takeCircles = 1;
    double toolWidth = 0.0;
};

}  // namespace

TEST(CircleDraw, GdiDrawsAFullTurnArcInTheCirclesDirection)
{
    for (int direction : {kCircleAnticlockwise, kCircleClockwise}) {
        std::vector<std::string> log;
        auto dc = CreateLoggingDC(&log);
        CDrawParams ctx;
        Map(ctx, dc.get(), 400, 400);
        const CShapePen pen = Pen(kPenStylePlain, 0.0);
        CCircle c(CDPoint(20, -20), CDPoint(30, -20), direction, &pen, nullptr, 1);
        c.Draw(&ctx);
        const auto arcs = Calls(log, {"Arc", "SetArcDirection", "Ellipse"});
        ASSERT_EQ(arcs.size(), 3u) << direction;
        // Seen on the y-down device an anticlockwise circle still turns anticlockwise.
        EXPECT_EQ(arcs[0], direction == kCircleAnticlockwise ? "SetArcDirection(1)" : "SetArcDirection(2)");
        EXPECT_EQ(arcs[1], "Arc(40, 40, 121, 121, 120, 80, 120, 80)");
    }
}

TEST(CircleDraw, GdiPlusSweepsAWholeTurnEachWay)
{
    struct Case {
        RECT rect;
        int direction;
        float start, sweep;
    };
    // theta 30 degrees; y-down rectangles (top < bottom) and y-up ones.
    const std::vector<Case> cases = {
        {{0, 0, 10, 10}, kCircleAnticlockwise, -30.0f, -360.0f},
        {{0, 0, 10, 10}, kCircleClockwise, -30.0f, 360.0f},
        {{0, 10, 10, 0}, kCircleAnticlockwise, 30.0f, 360.0f},
        {{0, 10, 10, 0}, kCircleClockwise, 30.0f, -360.0f},
    };
    for (const Case& c : cases) {
        const CircleGdipArc arc = GdipArcOf(c.rect, 30.0, c.direction);
        EXPECT_EQ(arc.start, c.start);
        EXPECT_EQ(arc.sweep, c.sweep);
        EXPECT_EQ(arc.w, 10);
        EXPECT_EQ(arc.h, 10);
        EXPECT_EQ(arc.y, 0);
    }
}

TEST(CircleDraw, SolidBodyIsADeviceEllipseOnlyWhereArcsAreAllowed)
{
    // The body is one device ellipse with a null pen and the outline follows; with the
    // combined-outline flag and a plain pen one ellipse does both; where the context lets no
    // circle be a device figure ("Use Arc and Circle commands" off) the body and its outline
    // are the stepped polygon.
    struct Case {
        const char* name;
        int exactArcs, axisArcs, combined;
        int penStyle;
        bool ellipse, nullPenFirst, arcOutline;
    };
    const Case cases[] = {
        {"exact arcs", 1, 0, 0, kPenStylePlain, true, true, true},
        {"axis arcs", 0, 1, 0, kPenStylePlain, true, true, true},
        {"combined, plain pen", 1, 0, 1, kPenStylePlain, true, false, false},
        {"combined, dashed pen", 1, 0, 1, 5, true, true, true},
        {"no arcs", 0, 0, 0, kPenStylePlain, false, false, false},
        {"no arcs, combined", 0, 0, 1, kPenStylePlain, false, false, false},
    };
    Types types;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<std::string> log;
        auto dc = CreateLoggingDC(&log);
        CDrawParams ctx;
        Map(ctx, dc.get(), 400, 400);
        ctx.m_exactArcs = k.exactArcs;
        ctx.m_axisArcs = k.axisArcs;
        ctx.m_combinedOutline = k.combined;
        ctx.m_pLineTypes = &types.list;
        const CShapePen pen = Pen(k.penStyle, 0.0, 5.0);
        CShapeBrush solid;
        solid.SetSolidColour(RGB(0, 255, 0));
        // Quarter points on the axes, so that the axis switch lets the circle be a device arc.
        CCircle c(CDPoint(20, -20), CDPoint(30, -20), kCircleAnticlockwise, &pen, &solid, 1);
        c.Draw(&ctx);
        const auto calls = Calls(log, {"SelectPen", "Ellipse", "Arc", "Polygon", "PolyPolygon", "FillPath"});
        const auto ellipse =
            std::find_if(calls.begin(), calls.end(), [](const std::string& s) { return s.rfind("Ellipse", 0) == 0; });
        const auto arc = std::find_if(calls.begin(), calls.end(), [](const std::string& s) { return s.rfind("Arc", 0) == 0; });
        ASSERT_EQ(ellipse != calls.end(), k.ellipse);
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& s) { return s.rfind("Ellipse", 0) == 0; }),
                  k.ellipse ? 1 : 0);
        EXPECT_EQ(arc != calls.end(), k.arcOutline);
        if (k.ellipse) {
            ASSERT_NE(ellipse, calls.begin());
            EXPECT_EQ((ellipse - 1)->rfind("SelectPen(5, ", 0) == 0, k.nullPenFirst) << *(ellipse - 1);   // PS_NULL
            if (k.arcOutline) {
                EXPECT_LT(ellipse - calls.begin(), arc - calls.begin());
            }
        } else {
            EXPECT_FALSE(calls.empty()) << "the body is still filled";
        }
    }
}

TEST(CircleDraw, DashesStayInPlaceWhenTheCircleIsReversed)
{
    Types types;
    // A pattern that fits the turn a whole number of times.
    const double r = 10.0 / (2 * 3.1415926535) * 6;
    CShapePen dashed = Pen(6, 0.0, 10.0, 16);
    CCircle c(CDPoint(0, 0), CDPoint(r, 0), kCircleAnticlockwise, &dashed, nullptr, 1);
    std::vector<std::pair<double, double>> forward, back;
    ASSERT_TRUE(c.WalkCircleDashes(*types.list.FindById(6), [&](double a, double b) { forward.push_back({a, b}); }));
    c.ReverseDirection(0);
    ASSERT_TRUE(c.WalkCircleDashes(*types.list.FindById(6), [&](double a, double b) {
        // Sweeps of the reversed circle run the other way from the same radius point.
        back.push_back({kTwoPi - b, kTwoPi - a});
    }));
    std::sort(back.begin(), back.end());
    ASSERT_EQ(forward.size(), back.size());
    for (std::size_t i = 0; i < forward.size(); ++i) {
        EXPECT_NEAR(forward[i].first, back[i].first, 0.02) << i;
        EXPECT_NEAR(forward[i].second, back[i].second, 0.02) << i;
    }
    // No dash runs past the radius point; a pattern too short to walk draws plain.
    for (const auto& d : forward)
        EXPECT_LE(d.second, kTwoPi);
    CShapePen tiny = Pen(6, 0.0, 1e-7);
    CCircle plain(CDPoint(0, 0), CDPoint(r, 0), kCircleAnticlockwise, &tiny, nullptr, 1);
    EXPECT_FALSE(plain.WalkCircleDashes(*types.list.FindById(6), [](double, double) {}));
}

TEST(CircleDraw, WidePensAreMachinedAsConcentricPassesOrPlainForATinyTool)
{
    const std::vector<double> radii = CCircle::MachiningRadii(5.0, 3.0, 1.0);
    ASSERT_EQ(radii.size(), 4u);
    EXPECT_NEAR(radii[0], 4.0, 1e-12);
    EXPECT_NEAR(radii[1], 4.0 + 2.0 / 3 + 1e-6, 1e-12);
    EXPECT_NEAR(radii[2], 4.0 + 4.0 / 3 + 2e-6, 1e-12);
    EXPECT_EQ(radii[3], 6.0);

    CRecorder target;
    target.toolWidth = 1.0;
    CDrawParams ctx;
    ctx.m_outputMode = kOutputFileType;
    ctx.m_pFileType = &target;
    const CShapePen wide = Pen(kPenStylePlain, 3.0);
    CCircle c(CDPoint(0, 0), CDPoint(5, 0), kCircleAnticlockwise, &wide, nullptr, 1);
    c.DrawFill(&ctx, nullptr);
    ASSERT_EQ(target.radii.size(), 4u);
    EXPECT_EQ(target.widths[0], 1.0);
    // A tool of no width cannot machine passes: the outline goes as it is.
    target.radii.clear();
    target.toolWidth = 1e-7;
    c.DrawFill(&ctx, nullptr);
    EXPECT_EQ(target.radii.size(), 1u);
    // A target that refuses circles gets the outline as lines within the chord tolerance.
    target.radii.clear();
    target.takeCircles = 0;
    c.DrawFill(&ctx, nullptr);
    EXPECT_GE(target.lines.size(), 24u);
    EXPECT_TRUE(target.lines.front().a.Equals(CDPoint(5, 0)));
    EXPECT_TRUE(target.lines.back().b.Equals(CDPoint(5, 0)));
}

TEST(CircleDraw, RubberBandOfADotIsOnePixel)
{
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    CCircleFigure figure;
    figure.rect = RECT{10, 10, 11, 11};
    figure.point = POINT{10, 10};
    figure.pen.lopnStyle = PS_SOLID;
    figure.brush.lbStyle = BS_NULL;
    CCircle::DrawRubberBandFigure(dc.get(), figure);
    const auto calls = Calls(log, {"MoveTo", "LineTo", "Arc", "Ellipse"});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], "LineTo(11, 10)");
}

TEST(CircleDraw, SheetOfFilledDashedAndWideCircles)
{
    Types types;
    QImage image(240, 160, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    auto dc = CreateImageDC(&image);
    CDrawParams ctx;
    Map(ctx, dc.get(), 240, 160);
    ctx.m_pLineTypes = &types.list;
    CShapeBrush green;
    green.SetSolidColour(RGB(120, 220, 120));
    CShapeBrush none;
    struct Item {
        CDPoint centre;
        double radius;
        CShapePen pen;
        CShapeBrush brush;
        int direction;
    };
    const std::vector<Item> items = {
        {CDPoint(9, -9), 7, Pen(kPenStylePlain, 0.0), green, 0},
        {CDPoint(27, -9), 7, Pen(kPenStylePlain, 1.0, 10.0, 0, RGB(0, 0, 255)), green, 1},
        {CDPoint(45, -9), 7, Pen(5, 0.0, 6.0), none, 0},
        {CDPoint(9, -27), 7, Pen(6, 0.0, 6.0, 0, RGB(200, 0, 0)), none, 1},
        {CDPoint(27, -27), 7, Pen(7, 0.6, 8.0, 0, RGB(0, 128, 0)), green, 0},
        {CDPoint(45, -27), 7, Pen(5, 1.2, 12.0, 32, RGB(255, 128, 0)), none, 0},
    };
    for (const Item& it : items) {
        CCircle c(it.centre, it.radius, 0.0, it.direction, &it.pen, &it.brush, 1);
        ctx.m_continuation = 0;
        c.Draw(&ctx);
    }
    ExpectMatchesReference(image, "shapes/arcs", "filled_dashed_and_wide_circles");
}

// What a poly-curve draws: one Bezier call per cubic piece in one figure, chords for quadratic
// chains, the body before the outline, nothing for a broken node list, and a filled closed
// poly-curve with a dashed wide outline against its reference picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "foundation/dpointlist.h"
#include "platform/base/messageservice.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/loggingdc.h"
#include "platform/gdi/qtbackend.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/drawparams.h"
#include "shapes/drawing/linetype.h"
#include "shapes/curves/polycurve.h"
#include "tests/shapes/curves/polycurve_testsupport.h"
#include "tests/support/drawtestsupport.h"
#include "tests/support/referencepicture.h"

using namespace drawtest;
using namespace polycurvetest;

namespace {

std::vector<std::string> Calls(const std::vector<std::string>& log, const std::vector<std::string>& names)
{
    std::vector<std::string> out;
    for (const std::string& line : log)
        for (const std::string& n : names)
            if (line.rfind(n + "(", 0) == 0)
                out.push_back(line);
    return out;
}

const CShapePen kPlain(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

}  // namespace

TEST(PolyCurveDraw, CubicPiecesAreBezierCallsInOneFigure)
{
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    CDrawParams ctx;
    Map(ctx, dc.get(), 400, 400);
    // Two cubics end to end, then a separate run of one cubic.
    std::unique_ptr<CPolyCurve> poly(MakePolyCurve({{10, -10, 0},
                                                    {10, -30, 2},
                                                    {40, -30, 2},
                                                    {40, -10, 3},
                                                    {40, 0, 2},
                                                    {60, -5, 2},
                                                    {70, -20, 3},
                                                    {80, -80, 0},
                                                    {90, -80, 2},
                                                    {90, -70, 2},
                                                    {80, -70, 3}},
                                                   kPlain));
    poly->Draw(&ctx);
    const auto calls = Calls(log, {"MoveTo", "PolyBezierTo", "Polyline", "PolylineTo", "LineTo"});
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0], "MoveTo(40, 40)");
    EXPECT_EQ(calls[1], "PolyBezierTo([(40,120),(160,120),(160,40)])");
    EXPECT_EQ(calls[2], "PolyBezierTo([(160,0),(240,20),(280,80)])");
    EXPECT_EQ(calls[3], "MoveTo(320, 320)");
    EXPECT_EQ(calls[4], "PolyBezierTo([(360,320),(360,280),(320,280)])");
}

TEST(PolyCurveDraw, QuadraticChainsAreChordsThroughTheImpliedMidpoints)
{
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    CDrawParams ctx;
    Map(ctx, dc.get(), 400, 400);
    std::unique_ptr<CPolyCurve> poly(
        MakePolyCurve({{10, -50, 0}, {20, -10, 4}, {30, -90, 4}, {40, -10, 4}, {50, -90, 4}, {60, -50, 5}}, kPlain));
    poly->Draw(&ctx);
    EXPECT_TRUE(Calls(log, {"PolyBezierTo", "PolyBezier"}).empty());
    const auto lines = Calls(log, {"Polyline", "PolylineTo"});
    // Four pieces, each its chords; the pieces meet at (25, -50), (35, -50) and (45, -50).
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("Polyline([(40,200),", 0), 0u);
    for (const char* joint : {"(100,200)])", "(140,200)])", "(180,200)])", "(240,200)])"}) {
        bool found = false;
        for (const std::string& l : lines)
            found = found || l.substr(l.size() - std::string(joint).size()) == joint;
        EXPECT_TRUE(found) << joint;
    }
}

TEST(PolyCurveDraw, TheBodyComesBeforeTheOutlineAndABrokenListDrawsNothing)
{
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    CDrawParams ctx;
    Map(ctx, dc.get(), 400, 400);
    CShapeBrush red;
    red.SetSolidColour(RGB(255, 0, 0));
    std::unique_ptr<CPolyCurve> square(MakePolyCurve(Square(10, -60, 40), kPlain, red));
    square->Draw(&ctx);
    // The body is traced and filled as one figure before any outline is drawn.
    const auto calls = Calls(log, {"BeginPath", "Polygon", "PolyPolygon", "MoveTo", "LineTo", "Polyline",
                                   "PolylineTo", "EndPath", "FillPath", "StrokeAndFillPath"});
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], "BeginPath()");
    EXPECT_EQ(calls[1], "MoveTo(40, 240)");
    EXPECT_EQ(Calls(calls, {"MoveTo"}).size(), 1u) << "one figure";
    EXPECT_FALSE(Calls(calls, {"FillPath", "StrokeAndFillPath"}).empty());

    // A list that does not open with a move-to is not drawn (and not tidied: no rebuild).
    CScriptedAnswerer answers;
    log.clear();
    CPolyCurve broken(kPlain, CShapeBrush(), 1);
    AddNodes(broken, {{10, -10, 1}, {50, -10, 1}});
    broken.DrawOutline(&ctx, nullptr);
    EXPECT_TRUE(Calls(log, {"MoveTo", "LineTo", "Polyline", "PolylineTo", "PolyBezierTo"}).empty());
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_PATH_DATA_CORRUPTED});
}

TEST(PolyCurveDraw, FilledClosedOutlineWithADashedWidePen)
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
    const CShapePen dashed(5, 1.0, 8.0, RGB(0, 0, 200), 0);
    // A rounded shield: a straight top, cubic sides and a quadratic chain along the bottom.
    std::unique_ptr<CPolyCurve> shield(MakePolyCurve({{6, -6, 0},
                                                      {54, -6, 1},
                                                      {58, -20, 2},
                                                      {50, -30, 2},
                                                      {40, -34, 3},
                                                      {30, -38, 4},
                                                      {20, -34, 5},
                                                      {10, -30, 2},
                                                      {2, -20, 2},
                                                      {6, -6, 3}},
                                                     dashed, green));
    ASSERT_TRUE(shield->IsClosed());
    shield->Draw(&ctx);
    ExpectMatchesReference(image, "shapes/curves", "polycurve_filled_dashed_wide");
}

// The ghost of a node drag is drawn in XOR over the shape it comes from: where the two lie on one
// another the ghost's body must not wipe out the shape's hatch.
TEST(PolyCurveDraw, ANodeDragGhostLeavesTheShapesHatchInSight)
{
    QImage image(200, 160, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    auto dc = CreateImageDC(&image);
    CDrawSettings settings;
    CDrawParams ctx(&settings);
    Map(ctx, dc.get(), 200, 160);
    CShapeBrush hatched(kFillHatch, RGB(0, 0, 0));
    hatched.EditFill()->SetSpacing(2.0);
    std::unique_ptr<CPolyCurve> box(MakePolyCurve({{4, -4, 0}, {40, -4, 1}, {40, -30, 1}, {4, -30, 1}, {4, -4, 1}},
                                                  kPlain, hatched));
    box->Draw(&ctx);
    const QImage before = image.copy();
    CDrawParams ghost(&settings);
    Map(ghost, dc.get(), 200, 160);
    ghost.m_rubberBand = 1;
    CControlsParams rec;
    rec.m_dragMode = kDragPickedPoint;
    rec.m_pickPoint = CDPoint(40, -4);
    rec.m_currentPoint = CDPoint(42, -2);
    CDPointListD drawn;
    box->DrawNodeDrag(&ghost, &rec, &drawn);
    // Inside both outlines, clear of their edges, every hatch pixel stays dark.
    int hatchPixels = 0, wiped = 0;
    for (int y = 4 * 4 + 3; y < 30 * 4 - 3; ++y)
        for (int x = 4 * 4 + 3; x < 40 * 4 - 3; ++x) {
            if (qGray(before.pixel(x, y)) > 64)
                continue;
            ++hatchPixels;
            if (qGray(image.pixel(x, y)) > 128)
                ++wiped;
        }
    EXPECT_GT(hatchPixels, 100);
    EXPECT_EQ(wiped, 0);
}

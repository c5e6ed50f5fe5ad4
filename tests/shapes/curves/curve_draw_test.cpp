// What a curve draws: one PolyBezierTo per cubic, chords for quadratics and dashes, one figure
// for curves drawn end to end, flattened strokes for output targets, and a sheet of dashed and
// wide curves against its reference picture.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "platform/gdi/cdc.h"
#include "platform/gdi/loggingdc.h"
#include "platform/gdi/qtbackend.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/kvfiletype.h"
#include "shapes/drawing/linetype.h"
#include "shapes/curves/curve.h"
#include "shapes/lines/line.h"
#include "tests/support/drawtestsupport.h"
#include "tests/support/referencepicture.h"

using namespace drawtest;

namespace {

// Takes phase before colour, the reverse of the CShapePen constructor, so a test can name a phase
// and leave the colour at 0. The body swaps the two back.
CShapePen Pen(int style, double width, double pitch = 10.0, BYTE phase = 0, COLORREF colour = 0)
{
    return CShapePen(style, width, pitch, colour, phase);
}

// The degree passed on is the number of points less one: three points give a quadratic, four a
// cubic. The caller owns the returned curve, and the tests here put it straight into a unique_ptr.
CCurve* Make(std::initializer_list<CDPoint> points, const CShapePen& pen, const CShapeBrush& brush = CShapeBrush())
{
    std::vector<CDPoint> p(points);
    return CCurve::Make(static_cast<int>(p.size()) - 1, p.data(), pen, brush, 1);
}

std::vector<std::string> Calls(const std::vector<std::string>& log, const std::vector<std::string>& names)
{
    std::vector<std::string> out;
    // Walking the log in the outer loop keeps the calls in the order they were made, whatever the
    // order of the names. The opening bracket is part of the match, so "Polyline" does not also
    // pick up "PolylineTo(...)".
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
        // The two ends are copied as values, so a record does not depend on the line object after
        // this call.
        lines.push_back({line->Start(), line->End()});
        return 1;
    }
    int OutputBezier(CShape*, CDrawParams*) override
    {
        ++beziers;
        return 1;
    }
    int SupportsBeziers() override { return beziers_; }
    int CanOutputPen(const CShapePen&) override { return 1; }
    struct Seg {
        CDPoint a, b;
    };
    std::vector<Seg> lines;
    // Counts the Bezier calls received. It is not reset between draws, whereas beziers_ below is
    // the switch a test sets to say whether the target accepts them.
    int beziers = 0;
    int beziers_ = 0;
};

}  // namespace

TEST(CurveDraw, ACubicIsOnePolyBezierToAndCurvesEndToEndAreOneFigure)
{
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    CDrawParams ctx;
    Map(ctx, dc.get(), 400, 400);
    const CShapePen pen = Pen(kPenStylePlain, 0.0);
    std::unique_ptr<CCurve> a(Make({CDPoint(10, -10), CDPoint(10, -30), CDPoint(40, -30), CDPoint(40, -10)}, pen));
    std::unique_ptr<CCurve> b(Make({CDPoint(40, -10), CDPoint(40, 0), CDPoint(60, -5), CDPoint(70, -20)}, pen));
    // Both curves are drawn through the same context, and the second relies on what the first left
    // behind: a ends at (40,-10), exactly where b starts.
    a->Draw(&ctx);
    b->Draw(&ctx);
    const auto calls = Calls(log, {"MoveTo", "PolyBezierTo", "Polyline", "PolylineTo", "LineTo"});
    ASSERT_EQ(calls.size(), 3u);
    // The mapping is four device units to one drawing unit with y turned over, so (10,-10) becomes
    // (40,40) and the control point (10,-30) becomes (40,120).
    EXPECT_EQ(calls[0], "MoveTo(40, 40)");
    // The call carries three points because P0 is the current position, set by the MoveTo before
    // it.
    EXPECT_EQ(calls[1], "PolyBezierTo([(40,120),(160,120),(160,40)])");
    // The second starts where the first ended: no second MoveTo.
    EXPECT_EQ(calls[2], "PolyBezierTo([(160,0),(240,20),(280,80)])");
}

TEST(CurveDraw, QuadraticsPatternsAndDevicesWithoutBeziersDrawChords)
{
    Types types;
    struct Case {
        const char* name;
        std::vector<CDPoint> points;
        CShapePen pen;
        // The quadratic keeps this at 1, so its degree alone must lead to chords. The cubic sets
        // it to 0, and that is what turns its Bezier call into chords.
        int exactArcs;
        // The tail of the expected log entry, which pins the last point: (50,-10) maps to
        // (200,40).
        const char* last;
    };
    const std::vector<Case> cases = {
        {"quadratic", {CDPoint(10, -10), CDPoint(30, -60), CDPoint(50, -10)}, Pen(kPenStylePlain, 0.0), 1, "(200,40)])"},
        {"no Bezier calls", {CDPoint(10, -10), CDPoint(10, -30), CDPoint(40, -30), CDPoint(40, -10)},
         Pen(kPenStylePlain, 0.0), 0, "(160,40)])"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        auto dc = CreateLoggingDC(&log);
        CDrawParams ctx;
        Map(ctx, dc.get(), 400, 400);
        ctx.m_exactArcs = c.exactArcs;
        std::vector<CDPoint> p = c.points;
        std::unique_ptr<CCurve> curve(CCurve::Make(static_cast<int>(p.size()) - 1, p.data(), c.pen, CShapeBrush(), 1));
        curve->Draw(&ctx);
        // Both names are needed, since the bracket in the match keeps "PolyBezier" from finding
        // "PolyBezierTo".
        EXPECT_TRUE(Calls(log, {"PolyBezierTo", "PolyBezier"}).empty()) << c.name;
        // In such an entry the call opens one bracket and each point another, so more than 10
        // brackets means at least ten points.
        const auto lines = Calls(log, {"Polyline"});
        ASSERT_EQ(lines.size(), 1u) << c.name;
        // Many chords, from the first control point to the last.
        EXPECT_GT(std::count(lines[0].begin(), lines[0].end(), '('), 10) << c.name;
        EXPECT_EQ(lines[0].rfind("Polyline([(40,40),", 0), 0u) << c.name;
        EXPECT_EQ(lines[0].substr(lines[0].size() - std::string(c.last).size()), c.last) << c.name;
    }

    // A dashed cubic: the dashes run on along the chords, none as a Bezier call.
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    CDrawParams ctx;
    Map(ctx, dc.get(), 400, 400);
    // The context keeps a pointer into types, which is declared before it and so is destroyed
    // after it.
    ctx.m_pLineTypes = &types.list;
    const CShapePen dashed = Pen(5, 0.0, 8.0);
    std::unique_ptr<CCurve> curve(Make({CDPoint(10, -10), CDPoint(10, -30), CDPoint(40, -30), CDPoint(40, -10)}, dashed));
    curve->Draw(&ctx);
    EXPECT_TRUE(Calls(log, {"PolyBezierTo"}).empty());
    // An 8 mm pattern of half dash, half gap: one dash begins every 8 mm along the curve.
    const auto dashes = static_cast<std::size_t>(std::ceil(curve->GetLength() / 8.0));
    EXPECT_EQ(Calls(log, {"Polyline"}).size(), dashes);
}

TEST(CurveDraw, OutputTargetsTakeBeziersOrFlattenedStrokes)
{
    CRecorder target;
    CDrawParams ctx;
    // With this mode the strokes go to the target and no device context is mapped, so the recorded
    // points are in the curve's own coordinates.
    ctx.m_outputMode = kOutputFileType;
    ctx.m_pFileType = &target;
    const CShapePen pen = Pen(kPenStylePlain, 0.0);
    std::unique_ptr<CCurve> curve(Make({CDPoint(0, 0), CDPoint(0, 20), CDPoint(30, 20), CDPoint(30, 0)}, pen));
    curve->Draw(&ctx);
    EXPECT_EQ(target.beziers, 0);
    ASSERT_GT(target.lines.size(), 10u);
    // The strokes run end to end from P0 to P3 and each chord end lies on the curve.
    EXPECT_TRUE(target.lines.front().a.Equals(CDPoint(0, 0)));
    EXPECT_TRUE(target.lines.back().b.Equals(CDPoint(30, 0)));
    CIntersectParams params;
    for (std::size_t i = 0; i < target.lines.size(); ++i) {
        if (i > 0) {
            EXPECT_TRUE(target.lines[i].a.Equals(target.lines[i - 1].b));
        }
        // Checking the far end of each stroke is enough: its near end equals the previous far end,
        // and the first one is P0.
        EXPECT_LT(curve->DistanceTo(target.lines[i].b, &params, 0), 1e-3);
    }
    // The strokes of the first draw must go before the switch is turned on, or the check for no
    // lines below would see them.
    target.lines.clear();
    target.beziers_ = 1;
    curve->Draw(&ctx);
    EXPECT_EQ(target.beziers, 1);
    EXPECT_TRUE(target.lines.empty());
    // A quadratic is never handed over as a Bezier.
    std::unique_ptr<CCurve> quadratic(Make({CDPoint(0, 0), CDPoint(15, 20), CDPoint(30, 0)}, pen));
    quadratic->Draw(&ctx);
    // Still 1 from the cubic before it, so the quadratic added no Bezier call.
    EXPECT_EQ(target.beziers, 1);
    EXPECT_FALSE(target.lines.empty());
}

TEST(CurveDraw, SheetOfDashedAndWideCurves)
{
    Types types;
    QImage image(320, 160, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so without the fill the background would differ from the
    // reference at random.
    image.fill(0xFFFFFFFFu);
    auto dc = CreateImageDC(&image);
    CDrawParams ctx;
    Map(ctx, dc.get(), 320, 160);
    ctx.m_pLineTypes = &types.list;
    CShapeBrush green;
    green.SetSolidColour(RGB(120, 220, 120));
    struct Item {
        std::vector<CDPoint> points;
        CShapePen pen;
        CShapeBrush brush;
    };
    // Builds a curve 16 wide from its start point. The quadratic is an arch whose top is at y + 8,
    // half the height of its middle control point; the cubic is an S bend that ends at y + 8.
    auto row = [](double x, double y, bool quadratic) {
        if (quadratic)
            return std::vector<CDPoint>{CDPoint(x, y), CDPoint(x + 8, y + 16), CDPoint(x + 16, y)};
        return std::vector<CDPoint>{CDPoint(x, y), CDPoint(x + 2, y + 14), CDPoint(x + 14, y - 6), CDPoint(x + 16, y + 8)};
    };
    // The starts lie 19 apart in x, which leaves 3 between curves 16 wide. The last item repeats
    // its first control point as its last, which closes it and gives the green brush an area to
    // fill.
    const std::vector<Item> items = {
        {row(3, -14, false), Pen(kPenStylePlain, 0.0), CShapeBrush()},
        {row(22, -14, false), Pen(kPenStylePlain, 1.0, 10.0, 0, RGB(0, 0, 255)), CShapeBrush()},
        {row(41, -14, true), Pen(5, 0.0, 6.0), CShapeBrush()},
        {row(3, -34, true), Pen(6, 0.0, 6.0, 0, RGB(200, 0, 0)), CShapeBrush()},
        {row(22, -34, false), Pen(7, 0.6, 8.0, 0, RGB(0, 128, 0)), CShapeBrush()},
        {row(41, -34, false), Pen(5, 1.2, 12.0, 32, RGB(255, 128, 0)), CShapeBrush()},
        // A closed cubic with a body.
        {{CDPoint(70, -36), CDPoint(90, -10), CDPoint(50, -10), CDPoint(70, -36)}, Pen(kPenStylePlain, 0.3), green},
    };
    for (const Item& it : items) {
        std::vector<CDPoint> p = it.points;
        std::unique_ptr<CCurve> c(CCurve::Make(static_cast<int>(p.size()) - 1, p.data(), it.pen, it.brush, 1));
        // The context carries drawing state from one curve to the next, as the end-to-end test
        // shows; clearing it makes each item start afresh.
        ctx.m_continuation = 0;
        c->Draw(&ctx);
    }
    ExpectMatchesReference(image, "shapes/curves", "curve_dashed_and_wide");
}

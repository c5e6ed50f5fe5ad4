// What a line draws: GDI calls with plain and dashed pens, GDI+ pixels, rubber bands, output
// targets, and a sheet of dashed and wide lines against its reference picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "foundation/dpointlist.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/loggingdc.h"
#include "platform/gdi/qtbackend.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/kvfiletype.h"
#include "shapes/drawing/linetype.h"
#include "shapes/core/shapelist.h"
#include "shapes/lines/line.h"
#include "tests/support/drawtestsupport.h"
#include "tests/support/referencepicture.h"

using namespace drawtest;

namespace {

CShapePen Pen(int style, double width, BYTE phase = 0, COLORREF colour = 0)
{
    return CShapePen(style, width, 10.0, colour, phase);
}

std::vector<std::string> Strokes(const std::vector<std::string>& log)
{
    std::vector<std::string> out;
    for (const std::string& line : log)
        if (line.rfind("MoveTo", 0) == 0 || line.rfind("LineTo", 0) == 0 || line.rfind("Polyline", 0) == 0)
            out.push_back(line);
    return out;
}

// Records the lines an output target receives.
class CLineRecorder : public CKVFileType {
public:
    int OutputLine(CLine* line, CDrawParams*) override
    {
        lines.emplace_back(line->Start().x, line->End().x);
        return 0;
    }
    int CanOutputPen(const CShapePen&) override { return writesPens; }
    std::vector<std::pair<double, double>> lines;
    int writesPens = 0;
};

}  // namespace

TEST(LineDraw, GdiDrawsPlainAndDashedPensAsStrokes)
{
    Types types;
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    CDrawParams ctx;
    Map(ctx, dc.get(), 200, 100);
    ctx.m_pLineTypes = &types.list;
    const CShapePen plain = Pen(kPenStylePlain, 0.5, 0, RGB(0, 0, 255));
    CLine line(CDPoint(0, -1), CDPoint(25, -1), &plain, nullptr, 1);
    EXPECT_EQ(line.Draw(&ctx), 1);
    EXPECT_EQ(Strokes(log), (std::vector<std::string>{"MoveTo(0, 4)", "LineTo(100, 4)"}));
    EXPECT_NE(std::find(log.begin(), log.end(), "SelectPen(0, 2, 0xFF0000)"), log.end()) << log.front();

    // Even dashes of a 10 mm pattern: [0, 5], [10, 15], [20, 25] mm; phase 32 moves them back a quarter.
    for (auto [phase, want] : std::vector<std::pair<BYTE, std::vector<std::string>>>{
             {0, {"MoveTo(0, 4)", "LineTo(20, 4)", "MoveTo(40, 4)", "LineTo(60, 4)", "MoveTo(80, 4)", "LineTo(100, 4)"}},
             {32, {"MoveTo(0, 4)", "LineTo(10, 4)", "MoveTo(30, 4)", "LineTo(50, 4)", "MoveTo(70, 4)", "LineTo(90, 4)"}}}) {
        log.clear();
        ctx.m_continuation = 0;
        const CShapePen dashed = Pen(5, 0.0, phase);
        CLine d(CDPoint(0, -1), CDPoint(25, -1), &dashed, nullptr, 1);
        d.Draw(&ctx);
        EXPECT_EQ(Strokes(log), want) << int(phase);
    }

    // A pattern length that a file may hold but that cannot be walked draws a plain line.
    for (double pitch : {0.0, -3.0, 1e-9}) {
        log.clear();
        ctx.m_continuation = 0;
        CShapePen odd(5, 0.0, pitch, 0, 0);
        CLine d(CDPoint(0, -1), CDPoint(25, -1), &odd, nullptr, 1);
        d.Draw(&ctx);
        EXPECT_EQ(Strokes(log), (std::vector<std::string>{"MoveTo(0, 4)", "LineTo(100, 4)"})) << pitch;
    }
}

// A list walk leaves each shape's pen selected for the next one: a pen is selected only where it
// differs from the shape before, and the context's own pen and brush are back when the walk ends.
// A handle's colour: a forced colour wins over the highlight of a selected point, which wins over
// the colour of the handle's kind.
TEST(LineDraw, HandlesTakeTheForcedColourBeforeTheSelectedHighlight)
{
    const CDrawSettings settings;
    CLine line(CDPoint(5, -5), CDPoint(15, -5), nullptr, nullptr, 1);
    CDPointList selected;
    selected.AddUnique(CDPoint(5, -5));
    struct Case {
        const char* name;
        int forced;
        bool listed;
        COLORREF centre;   // of the start's marker
    };
    const Case cases[] = {
        {"forced override colour", 2, true, RGB(10, 200, 30)},
        {"forced highlight", 1, false, settings.highlightColour1},
        {"selected point", 0, true, settings.highlightColour1},
        {"kind's own colour", 0, false, settings.handleColours[kLineHandleStart]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drawtest::Canvas canvas(80, 40);
        canvas.ctx.m_forcedColourMode = c.forced;
        canvas.ctx.m_overrideColour = RGB(10, 200, 30);
        line.DrawHandles(&canvas.ctx, c.listed ? &selected : nullptr);
        canvas.dc.reset();
        const QRgb at = canvas.image.pixel(20, 20);
        EXPECT_EQ(RGB(qRed(at), qGreen(at), qBlue(at)), c.centre);
    }
}

TEST(LineDraw, ListWalkSelectsAPenOnlyWhereItChanges)
{
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    CDrawParams ctx;
    Map(ctx, dc.get(), 200, 100);
    CPen* const penBefore = dc->GetCurrentPen();
    CBrush* const brushBefore = dc->GetCurrentBrush();
    const CShapePen red = Pen(kPenStylePlain, 0.0, 0, RGB(255, 0, 0));
    const CShapePen blue = Pen(kPenStylePlain, 0.0, 0, RGB(0, 0, 255));
    CShapeListD lines;
    for (const CShapePen* pen : {&red, &red, &blue, &red})
        lines.AddTail(new CLine(CDPoint(1, -1), CDPoint(20, -1), pen, nullptr, 1));
    log.clear();
    lines.Draw(&ctx);
    std::vector<std::string> selected;
    for (const std::string& line : log)
        if (line.rfind("SelectPen", 0) == 0 || line.rfind("SelectBrush", 0) == 0)
            selected.push_back(line);
    ASSERT_EQ(selected.size(), 6u) << ::testing::PrintToString(selected);
    EXPECT_EQ(selected[0], "SelectPen(0, 0, 0x0000FF)");
    EXPECT_EQ(selected[1].rfind("SelectBrush(1, ", 0), 0u);   // hollow, once
    EXPECT_EQ(selected[2], "SelectPen(0, 0, 0xFF0000)");
    EXPECT_EQ(selected[3], "SelectPen(0, 0, 0x0000FF)");
    EXPECT_EQ(dc->GetCurrentPen(), penBefore);
    EXPECT_EQ(dc->GetCurrentBrush(), brushBefore);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("LineTo", 0) == 0; }), 4);
}

// More pens than either the walk or the painter keeps at hand, taken in turn: every line must
// still come out in its own colour once kept pens are given up for new ones.
TEST(LineDraw, AWalkThroughManyPensPaintsEachLineInItsOwnColour)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    auto dc = CreateImageDC(&image);
    CDrawParams ctx;
    Map(ctx, dc.get(), 200, 100);
    const std::vector<COLORREF> colours = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 200), RGB(160, 160, 0),
                                           RGB(0, 160, 160)};
    std::vector<CShapePen> pens;
    for (COLORREF c : colours)
        pens.push_back(Pen(kPenStylePlain, 0.0, 0, c));
    constexpr int kLines = 11;
    CShapeListD lines;
    for (int i = 0; i < kLines; ++i) {
        const double y = -1.0 - 2.0 * i;
        lines.AddTail(new CLine(CDPoint(1, y), CDPoint(20, y), &pens[std::size_t(i) % pens.size()], nullptr, 1));
    }
    lines.Draw(&ctx);
    dc.reset();
    for (int i = 0; i < kLines; ++i) {
        const COLORREF c = colours[std::size_t(i) % colours.size()];
        EXPECT_EQ(image.pixel(40, 4 + 8 * i) & 0xFFFFFFu, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) & 0xFFFFFFu)
            << "line " << i;
    }
}

TEST(LineDraw, ChainsSkipTheMoveAndHairlinesGetTheirEndPixel)
{
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    CDrawParams ctx;
    Map(ctx, dc.get(), 200, 100);
    const CShapePen hair = Pen(kPenStylePlain, 0.0);
    CLine a(CDPoint(0, -1), CDPoint(5, -1), &hair, nullptr, 1), b(CDPoint(5, -1), CDPoint(5, -6), &hair, nullptr, 1);
    a.DrawFill(&ctx, nullptr);
    b.DrawFill(&ctx, nullptr);
    EXPECT_EQ(Strokes(log), (std::vector<std::string>{"MoveTo(0, 4)", "LineTo(20, 4)", "LineTo(20, 24)"}));
    log.clear();
    ctx.m_continuation = 0;
    ctx.m_endPixel = 1;
    a.DrawFill(&ctx, nullptr);
    EXPECT_EQ(Strokes(log), (std::vector<std::string>{"MoveTo(0, 4)", "LineTo(20, 4)", "LineTo(21, 4)"}));
    log.clear();
    const CShapePen wide = Pen(kPenStylePlain, 0.5);
    CLine w(CDPoint(0, -1), CDPoint(5, -1), &wide, nullptr, 1);
    w.DrawFill(&ctx, nullptr);
    EXPECT_EQ(Strokes(log), (std::vector<std::string>{"MoveTo(0, 4)", "LineTo(20, 4)"}));
}

// At a high zoom a line whose ends map far beyond the device's range is drawn along its own
// direction: cut back near the area drawn, not clamped one coordinate at a time.
TEST(LineDraw, ALineFarPastTheAreaDrawnKeepsItsDirection)
{
    constexpr double kPixelsPerMmZoomed = 1000.0;
    const CDPoint centre(0.2, -0.15);   // the middle of a 400 by 300 pixel area
    const CDPoint along(13.0, 4.0);
    const CShapePen hair = Pen(kPenStylePlain, 0.0);
    struct Case {
        double reach;   // how far each end lies from the middle, in multiples of `along`
    };
    // Far past the device's range, and (for comparison) wholly inside the area.
    for (const Case c : {Case{4e5}, Case{0.01}}) {
        std::vector<std::string> log;
        auto dc = CreateLoggingDC(&log);
        CDrawParams ctx;
        Map(ctx, dc.get(), 400, 300, kPixelsPerMmZoomed);
        CLine line(CDPoint(centre.x - c.reach * along.x, centre.y - c.reach * along.y),
                   CDPoint(centre.x + c.reach * along.x, centre.y + c.reach * along.y), &hair, nullptr, 1);
        line.DrawFill(&ctx, nullptr);
        const std::vector<std::string> strokes = Strokes(log);
        ASSERT_GE(strokes.size(), 2u) << c.reach;
        long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        ASSERT_EQ(std::sscanf(strokes[0].c_str(), "MoveTo(%ld, %ld)", &x0, &y0), 2) << strokes[0];
        ASSERT_EQ(std::sscanf(strokes[1].c_str(), "LineTo(%ld, %ld)", &x1, &y1), 2) << strokes[1];
        // Device y grows downwards.
        EXPECT_NEAR(static_cast<double>(y0 - y1) / static_cast<double>(x1 - x0), along.y / along.x, 0.002) << c.reach;
        // The line still runs through the middle of the area.
        const double off = std::fabs((200.0 - x0) * static_cast<double>(y1 - y0) - (150.0 - y0) * static_cast<double>(x1 - x0))
                           / std::hypot(static_cast<double>(x1 - x0), static_cast<double>(y1 - y0));
        EXPECT_LT(off, 1.5) << c.reach;
        for (long v : {x0, y0, x1, y1})
            EXPECT_LT(std::labs(v), 2000) << c.reach;
    }
    // A line passing far from the area draws nothing there.
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    CDrawParams ctx;
    Map(ctx, dc.get(), 400, 300, kPixelsPerMmZoomed);
    CLine away(CDPoint(-5e6, 1e6), CDPoint(5e6, 1e6 + 1.0), &hair, nullptr, 1);
    away.DrawFill(&ctx, nullptr);
    EXPECT_TRUE(Strokes(log).empty());
}

TEST(LineDraw, RubberBandIsOneXorFigure)
{
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    CDrawParams ctx;
    Map(ctx, dc.get(), 200, 100);
    const CShapePen white = Pen(kPenStylePlain, 0.0, 0, RGB(255, 255, 255));
    CLine line(CDPoint(1, -1), CDPoint(4, -2), &white, nullptr, 1);
    CLineFigure figure;
    figure.ctx = &ctx;
    ctx.m_rubberBand = 1;
    ASSERT_EQ(line.AdjustGeometry(&figure), kFigureLine);
    EXPECT_EQ(figure.pen.lopnColor, 0u);   // white would vanish in XOR: drawn black
    CLine::DrawFigure(dc.get(), figure, figure.pen);
    const std::vector<std::string> want = {"SetROP2(10)", "Polyline([(4,4),(16,8)])"};
    std::vector<std::string> got;
    for (const std::string& l : log)
        if (l.rfind("SetROP2(10)", 0) == 0 || l.rfind("Polyline", 0) == 0)
            got.push_back(l);
    EXPECT_EQ(got, want);
    log.clear();
    CLine dot(CDPoint(1, -1), CDPoint(1, -1), &white, nullptr, 1);
    ASSERT_EQ(dot.AdjustGeometry(&figure), kFigureLine);
    CLine::DrawFigure(dc.get(), figure, figure.pen);
    EXPECT_EQ(Strokes(log), (std::vector<std::string>{"MoveTo(4, 4)", "LineTo(5, 4)"}));
    const CShapePen dashed = Pen(5, 0.0);
    CLine d(CDPoint(1, -1), CDPoint(4, -2), &dashed, nullptr, 1);
    EXPECT_EQ(d.AdjustGeometry(&figure), kFigureNone);
}

TEST(LineDraw, OutputTargetsGetLinesOrDashes)
{
    Types types;
    CLineRecorder target;
    CDrawParams ctx;
    ctx.m_outputMode = kOutputFileType;
    ctx.m_pFileType = &target;
    const CShapePen dashed = Pen(5, 0.0);
    CLine line(CDPoint(0, 0), CDPoint(25, 0), &dashed, nullptr, 1);
    line.DrawFill(&ctx, types.list.FindById(5));
    EXPECT_EQ(target.lines, (std::vector<std::pair<double, double>>{{0, 5}, {10, 15}, {20, 25}}));
    target.lines.clear();
    target.writesPens = 1;   // a target that writes the pen itself gets the whole line
    line.DrawFill(&ctx, types.list.FindById(5));
    EXPECT_EQ(target.lines, (std::vector<std::pair<double, double>>{{0, 25}}));
}

TEST(LineDraw, GdiPlusDrawsRoundCappedLinesOfTheirWidth)
{
    Types types;
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    auto dc = CreateImageDC(&image);
    CDrawParams ctx;
    Map(ctx, dc.get(), 120, 40);
    ctx.m_pLineTypes = &types.list;
    ctx.SetGdiPlus(TRUE, FALSE);
    const CShapePen red = Pen(kPenStylePlain, 1.0, 0, RGB(255, 0, 0));
    CLine line(CDPoint(2, -2), CDPoint(27, -2), &red, nullptr, 1);
    line.Draw(&ctx);
    const CShapePen dashed = Pen(5, 0.0, 0, RGB(0, 0, 255));
    CLine d(CDPoint(0, -6), CDPoint(25, -6), &dashed, nullptr, 1);
    d.Draw(&ctx);
    ctx.DeleteGdiPlusObjects();
    image.save(QString(OSTRELA_TEST_OUTPUT) + "/gdiplus_line.png");
    EXPECT_EQ(image.pixel(50, 8) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(50, 9) & 0xFFFFFF, 0xFF0000u);   // wider than one device unit
    EXPECT_EQ(image.pixel(50, 14) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(10, 24) & 0xFFFFFF, 0x0000FFu);   // inside the first dash
    EXPECT_EQ(image.pixel(30, 24) & 0xFFFFFF, 0xFFFFFFu);   // in the first gap
}

TEST(LineDraw, SheetOfDashedAndWideLines)
{
    Types types;
    QImage image(240, 160, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    auto dc = CreateImageDC(&image);
    CDrawParams ctx;
    Map(ctx, dc.get(), 240, 160);
    ctx.m_pLineTypes = &types.list;
    struct Row {
        CShapePen pen;
        bool reverse;
    };
    const std::vector<Row> rows = {
        {Pen(kPenStylePlain, 0.0), false},
        {Pen(kPenStylePlain, 1.0, 0, RGB(0, 0, 255)), false},
        {Pen(5, 0.0), false},
        {Pen(5, 0.0, 32), false},
        {Pen(6, 0.0), false},
        {Pen(6, 0.0), true},
        {Pen(7, 0.0, 0, RGB(0, 128, 0)), false},
        {Pen(7, 0.75, 0, RGB(200, 0, 0)), false},
    };
    double y = -3;
    for (const Row& row : rows) {
        CLine line(CDPoint(4, y), CDPoint(56, y), &row.pen, nullptr, 1);
        if (row.reverse)
            line.ReverseDirection(0);
        ctx.m_continuation = 0;
        line.Draw(&ctx);
        y -= 4.5;
    }
    // A slanting wide dashed line across the rows.
    const CShapePen slant = Pen(5, 0.5, 0, RGB(255, 128, 0));
    CLine diagonal(CDPoint(30, -2), CDPoint(58, -38), &slant, nullptr, 1);
    ctx.m_continuation = 0;
    diagonal.Draw(&ctx);
    ExpectMatchesReference(image, "shapes/lines", "dashed_and_wide_lines");
}

TEST(LineDraw, PolylineOutputTakesBothEnds)
{
    CDrawParams ctx;
    ctx.m_map.worldToDeviceX = kPixelsPerMm;
    ctx.m_map.worldToDeviceY = -kPixelsPerMm;
    CLine line(CDPoint(1, -1), CDPoint(5, -2), nullptr, nullptr, 1);
    CDPoint work1, work2;
    int count = 0, polyCount = 0;
    int counts[4] = {};
    line.StepAlongOutline(TRUE, &work1, &work2, nullptr, &count, counts, &polyCount, &ctx, TRUE, nullptr);
    EXPECT_EQ(count, 2);
    POINT points[4] = {};
    count = polyCount = 0;
    std::fill(std::begin(counts), std::end(counts), 0);
    line.StepAlongOutline(TRUE, &work1, &work2, points, &count, counts, &polyCount, &ctx, FALSE, nullptr);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(polyCount, 1);
    EXPECT_EQ(points[0].x, 4);
    EXPECT_EQ(points[0].y, 4);
    EXPECT_EQ(points[1].x, 20);
    EXPECT_EQ(points[1].y, 8);
    CLine dot(CDPoint(1, -1), CDPoint(1, -1), nullptr, nullptr, 1);
    count = 0;
    dot.StepAlongOutline(TRUE, &work1, &work2, points, &count, counts, &polyCount, &ctx, FALSE, nullptr);
    EXPECT_EQ(count, 0);
}

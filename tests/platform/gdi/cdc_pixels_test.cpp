#include <functional>
#include <iterator>
#include <vector>

#include <QPainter>
#include <gtest/gtest.h>

#include "canvas.h"
#include "platform/gdi/crgn.h"

TEST(CdcPixels, LineToLeavesOutItsLastPixel)
{
    Canvas c(8, 4);
    c.dc->MoveTo(1, 1);
    c.dc->LineTo(5, 1);
    c.dc->MoveTo(6, 0);
    c.dc->LineTo(6, 3);
    EXPECT_EQ(c.Map(), Rows({"......#.", ".####.#.", "......#.", "........"}));
    EXPECT_EQ(c.dc->GetCurrentPosition(), CPoint(6, 3));
}

TEST(CdcPixels, PolylineDrawsEveryCornerOnceAndLeavesOutTheEnd)
{
    Canvas c(6, 5);
    const POINT pts[] = {{1, 1}, {4, 1}, {4, 4}};
    c.dc->Polyline(pts, 3);
    EXPECT_EQ(c.Map(), Rows({"......", ".####.", "....#.", "....#.", "......"}));
}

TEST(CdcPixels, RectangleExcludesRightAndBottomEdges)
{
    Canvas c(8, 7);
    CBrush black(RGB(0, 0, 0));
    c.dc->SelectObject(&black);
    c.dc->Rectangle(1, 1, 6, 5);
    EXPECT_EQ(c.Map(), Rows({"........", ".#####..", ".#####..", ".#####..", ".#####..", "........", "........"}));

    // Outline in the pen, inside in the brush.
    Canvas d(8, 7);
    CBrush red(RGB(255, 0, 0));
    d.dc->SelectObject(&red);
    d.dc->Rectangle(1, 1, 6, 5);
    EXPECT_EQ(d.Map(), Rows({"........", ".#####..", ".#ooo#..", ".#ooo#..", ".#####..", "........", "........"}));
}

TEST(CdcPixels, NullPenRectangleIsOnePixelSmallerThanFillRect)
{
    Canvas c(8, 6);
    CBrush black(RGB(0, 0, 0));
    c.dc->SelectObject(&black);
    c.dc->SelectStockObject(NULL_PEN);
    c.dc->Rectangle(1, 1, 6, 5);
    EXPECT_EQ(c.Map(), Rows({"........", ".####...", ".####...", ".####...", "........", "........"}));

    Canvas d(8, 6);
    const RECT r{1, 1, 6, 5};
    d.dc->FillRect(&r, &black);
    EXPECT_EQ(d.Map(), Rows({"........", ".#####..", ".#####..", ".#####..", ".#####..", "........"}));
}

TEST(CdcPixels, EllipseTouchesTheInnerEdgesOfItsBox)
{
    Canvas c(16, 12);
    c.dc->Ellipse(2, 2, 13, 10);
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            if (c.Black(x, y)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    EXPECT_EQ(minX, 2);
    EXPECT_EQ(maxX, 12);
    EXPECT_EQ(minY, 2);
    EXPECT_EQ(maxY, 9);
    // The inside is the (white) brush.
    EXPECT_FALSE(c.Black(7, 6));
}

TEST(CdcPixels, AlternateLeavesTheInnerSquareOpenWindingFillsIt)
{
    const POINT pts[] = {{1, 1}, {11, 1}, {11, 11}, {1, 11}, {4, 4}, {8, 4}, {8, 8}, {4, 8}};
    const int counts[] = {4, 4};
    CBrush black(RGB(0, 0, 0));
    for (int mode : {ALTERNATE, WINDING}) {
        Canvas c(12, 12);
        c.dc->SelectStockObject(NULL_PEN);
        c.dc->SelectObject(&black);
        c.dc->SetPolyFillMode(mode);
        c.dc->PolyPolygon(pts, counts, 2);
        EXPECT_TRUE(c.Black(2, 2));
        EXPECT_EQ(c.Black(6, 6), mode == WINDING) << mode;
        // Right and bottom edges are left out, as GDI fills polygons.
        EXPECT_TRUE(c.Black(10, 10));
        EXPECT_FALSE(c.Black(11, 5));
        EXPECT_FALSE(c.Black(5, 11));
    }
}

TEST(CdcPixels, NotXorPenDrawnTwiceRestoresEveryPixel)
{
    Canvas c(24, 24);
    // A background of several colours.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) c.image.setPixel(x, y, qRgb(x * 10, y * 10, (x * y) & 0xFF));
    const QImage before = c.image.copy();
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    CPen wide(PS_SOLID, 3, RGB(40, 200, 90));
    CBrush brush(HS_DIAGCROSS, RGB(255, 0, 0));
    c.dc->SetROP2(R2_NOTXORPEN);
    auto drawBand = [&] {
        c.dc->SelectObject(&pen);
        c.dc->MoveTo(1, 1);
        c.dc->LineTo(20, 13);
        c.dc->SelectObject(&brush);
        c.dc->Rectangle(3, 3, 15, 18);
        c.dc->SelectObject(&wide);
        c.dc->Ellipse(6, 2, 22, 20);
    };
    drawBand();
    EXPECT_NE(c.image, before);
    // A black pen under NOT-XOR inverts.
    EXPECT_EQ(c.image.pixel(1, 1) & 0xFFFFFF, ~before.pixel(1, 1) & 0xFFFFFF);
    drawBand();
    EXPECT_EQ(c.image, before);
}

// Between its lines a hatch with a transparent background leaves the destination alone under
// the raster operations that have a neutral source, as GDI draws only the hatch's lines.
TEST(CdcPixels, ATransparentHatchUnderARasterOperationChangesOnlyItsLines)
{
    for (int rop : {R2_NOTXORPEN, R2_XORPEN, R2_MASKPEN, R2_MERGEPEN}) {
        Canvas c(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) c.image.setPixel(x, y, qRgb(x * 15, y * 15, 128));
        const QImage before = c.image.copy();
        CBrush hatch(HS_BDIAGONAL, RGB(255, 0, 0));
        c.dc->SelectStockObject(NULL_PEN);
        c.dc->SelectObject(&hatch);
        c.dc->SetBkMode(TRANSPARENT);
        c.dc->SetROP2(rop);
        c.dc->Rectangle(0, 0, 17, 17);
        int changed = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) changed += c.image.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
        EXPECT_GT(changed, 0) << rop;
        EXPECT_LT(changed, 16 * 16 / 4) << rop;   // the lines, one pixel in eight
    }
}

TEST(CdcPixels, MaskPenKeepsOnlyTheCommonBits)
{
    Canvas c(4, 2);
    c.image.setPixel(1, 0, qRgb(0, 0, 255));
    CPen red(PS_SOLID, 0, RGB(255, 0, 0));
    c.dc->SelectObject(&red);
    c.dc->SetROP2(R2_MASKPEN);
    c.dc->MoveTo(0, 0);
    c.dc->LineTo(3, 0);
    EXPECT_EQ(c.image.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(c.image.pixel(1, 0) & 0xFFFFFF, 0x000000u);
}

TEST(CdcPixels, DrawingStaysInsideTheClipRegion)
{
    Canvas c(12, 12);
    CRgn clip;
    clip.CreateRectRgn(2, 3, 7, 9);
    EXPECT_EQ(c.dc->SelectClipRgn(&clip), SIMPLEREGION);
    CBrush black(RGB(0, 0, 0));
    const RECT all{0, 0, 12, 12};
    c.dc->FillRect(&all, &black);
    EXPECT_EQ(c.CountNonWhite(), 5 * 6);
    EXPECT_TRUE(c.Black(2, 3));
    EXPECT_TRUE(c.Black(6, 8));
    EXPECT_FALSE(c.Black(7, 8));
    RECT box{};
    EXPECT_EQ(c.dc->GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{2, 3, 7, 9}));

    // Excluding a rectangle makes the clip complex; SetPixel obeys it too.
    c.dc->ExcludeClipRect(3, 4, 5, 6);
    EXPECT_EQ(c.dc->SetPixel(4, 5, RGB(255, 0, 0)), CLR_INVALID);
    c.dc->SelectClipRgn(nullptr);
    EXPECT_EQ(c.dc->SetPixel(4, 5, RGB(255, 0, 0)), RGB(255, 0, 0));
    EXPECT_EQ(c.dc->GetPixel(4, 5), RGB(255, 0, 0));
}

TEST(CdcPixels, RegionsCombineAndTestPoints)
{
    CRgn a, b, both;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateEllipticRgn(5, 5, 15, 15);
    both.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(both.CombineRgn(&a, &b, RGN_AND), COMPLEXREGION);
    EXPECT_TRUE(both.PtInRegion(9, 9));
    EXPECT_FALSE(both.PtInRegion(5, 5));  // outside the ellipse's curve
    EXPECT_EQ(both.CombineRgn(&a, &b, RGN_DIFF), COMPLEXREGION);
    EXPECT_TRUE(both.PtInRegion(1, 1));
    EXPECT_FALSE(both.PtInRegion(9, 9));
    RECT box{};
    b.GetRgnBox(&box);
    EXPECT_EQ(box, (RECT{5, 5, 15, 15}));
    CRgn poly;
    const POINT tri[] = {{0, 0}, {8, 0}, {0, 8}};
    poly.CreatePolygonRgn(tri, 3, ALTERNATE);
    EXPECT_TRUE(poly.PtInRegion(1, 1));
    EXPECT_FALSE(poly.PtInRegion(6, 6));
}

// Figures far larger than a picture one would rasterise still give their region (a page-sized
// clip on a fine printer): a square frame with a hole, filled alternately, at several sizes.
TEST(CdcPixels, LargeFiguresGiveTheirRegionsWithTheirHoles)
{
    for (const int side : {1000, 20000, 3000000}) {
        SCOPED_TRACE(side);
        const int q = side / 4;
        const POINT points[] = {{0, 0}, {side, 0}, {side, side}, {0, side}, {q, q}, {3 * q, q}, {3 * q, 3 * q}, {q, 3 * q}};
        const int counts[] = {4, 4};
        CRgn frame;
        ASSERT_TRUE(frame.CreatePolyPolygonRgn(points, counts, 2, ALTERNATE));
        EXPECT_TRUE(frame.PtInRegion(q / 2, q / 2));
        EXPECT_TRUE(frame.PtInRegion(side - q / 2, side / 2));
        EXPECT_FALSE(frame.PtInRegion(side + 10, side / 2));
        // Past the bound of the exact region, a figure clips to its box.
        if (side < 1 << 20) {
            EXPECT_FALSE(frame.PtInRegion(side / 2, side / 2));
        }
    }
}

TEST(CdcPixels, HatchBrushDrawsEveryEighthRowOverTheBackgroundWhenOpaque)
{
    Canvas c(16, 16);
    CBrush hatch(HS_HORIZONTAL, RGB(0, 0, 0));
    c.dc->SetBkColor(RGB(255, 0, 0));
    const RECT r{0, 0, 16, 16};
    c.dc->FillRect(&r, &hatch);
    EXPECT_TRUE(c.Black(3, 0));
    EXPECT_TRUE(c.Black(3, 8));
    EXPECT_EQ(c.image.pixel(3, 4) & 0xFFFFFF, 0xFF0000u);

    Canvas t(16, 16);
    t.dc->SetBkMode(TRANSPARENT);
    t.dc->SelectObject(&hatch);
    t.dc->SelectStockObject(NULL_PEN);
    t.dc->Rectangle(0, 0, 17, 17);
    EXPECT_TRUE(t.Black(3, 8));
    EXPECT_EQ(t.image.pixel(3, 4) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(CdcPixels, ArcRunsAnticlockwiseFromStartToEndRadial)
{
    // From three o'clock to twelve o'clock: the upper right quarter only.
    Canvas c(21, 21);
    c.dc->Arc(0, 0, 21, 21, 20, 10, 10, 0);
    int upperRight = 0, elsewhere = 0;
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            if (c.Black(x, y)) (x >= 10 && y <= 10 ? upperRight : elsewhere)++;
    EXPECT_GT(upperRight, 10);
    EXPECT_EQ(elsewhere, 0);

    // Clockwise direction takes the other three quarters.
    Canvas d(21, 21);
    d.dc->SetArcDirection(AD_CLOCKWISE);
    d.dc->Arc(0, 0, 21, 21, 20, 10, 10, 0);
    EXPECT_TRUE(d.Black(0, 10));
    EXPECT_TRUE(d.Black(10, 20));
}

TEST(CdcPixels, PieAndChordAreFilledFigures)
{
    Canvas c(21, 21);
    CBrush black(RGB(0, 0, 0));
    c.dc->SelectObject(&black);
    c.dc->Pie(0, 0, 21, 21, 20, 10, 10, 0);
    EXPECT_TRUE(c.Black(13, 7));
    EXPECT_FALSE(c.Black(7, 13));
    Canvas d(21, 21);
    d.dc->SelectObject(&black);
    d.dc->Chord(0, 0, 21, 21, 20, 10, 10, 0);
    EXPECT_TRUE(d.Black(16, 4));
    EXPECT_FALSE(d.Black(11, 9));  // inside the pie, outside the chord
}

TEST(CdcPixels, PathsFillStrokeAndBecomeRegions)
{
    Canvas c(12, 12);
    CBrush black(RGB(0, 0, 0));
    c.dc->SelectObject(&black);
    c.dc->SelectStockObject(NULL_PEN);
    c.dc->BeginPath();
    c.dc->MoveTo(1, 1);
    c.dc->LineTo(9, 1);
    c.dc->LineTo(9, 9);
    c.dc->LineTo(1, 9);
    c.dc->CloseFigure();
    c.dc->EndPath();
    EXPECT_EQ(c.CountNonWhite(), 0);  // nothing drawn while the path is built
    EXPECT_TRUE(c.dc->FillPath());
    EXPECT_EQ(c.CountNonWhite(), 64);
    EXPECT_FALSE(c.dc->FillPath());  // the path is used up

    c.dc->BeginPath();
    c.dc->Rectangle(2, 2, 6, 6);
    c.dc->EndPath();
    CRgn rgn;
    EXPECT_TRUE(c.dc->PathToRegion(&rgn));
    EXPECT_TRUE(rgn.PtInRegion(2, 2));
    EXPECT_FALSE(rgn.PtInRegion(6, 6));
}

TEST(CdcPixels, SaveAndRestoreBringBackSelectionsAndModes)
{
    Canvas c(4, 4);
    CPen red(PS_SOLID, 0, RGB(255, 0, 0));
    CPen* original = c.dc->GetCurrentPen();
    const int level = c.dc->SaveDC();
    EXPECT_EQ(c.dc->SelectObject(&red), original);
    c.dc->SetROP2(R2_XORPEN);
    c.dc->SetMapMode(MM_LOMETRIC);
    c.dc->RestoreDC(level);
    EXPECT_EQ(c.dc->GetCurrentPen(), original);
    EXPECT_EQ(c.dc->GetROP2(), R2_COPYPEN);
    EXPECT_EQ(c.dc->GetMapMode(), MM_TEXT);
    c.dc->MoveTo(0, 0);
    c.dc->LineTo(3, 0);
    EXPECT_TRUE(c.Black(0, 0));
    EXPECT_FALSE(c.dc->RestoreDC(-1));
}

// Pens come back to the painter from what it already holds: switching among a few pens, going
// back to one drawn with before, and the same pen under another raster operation must each
// draw in their own colour.
TEST(CdcPixels, PensSelectedInTurnEachDrawInTheirOwnColour)
{
    Canvas c(8, 6);
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 128, 0), RGB(0, 0, 255)};
    CPen pens[] = {CPen(PS_SOLID, 0, colours[0]), CPen(PS_SOLID, 0, colours[1]), CPen(PS_SOLID, 0, colours[2])};
    CPen* original = c.dc->GetCurrentPen();
    for (int row = 0; row < 5; ++row) {
        const int pen = row % 3;
        c.dc->SelectObject(&pens[pen]);
        c.dc->MoveTo(0, row);
        c.dc->LineTo(4, row);
        c.dc->SelectObject(original);
    }
    for (int row = 0; row < 5; ++row) {
        const COLORREF want = colours[row % 3];
        EXPECT_EQ(c.image.pixel(2, row) & 0xFFFFFF, qRgb(GetRValue(want), GetGValue(want), GetBValue(want)) & 0xFFFFFF)
            << row;
    }
    // The pen selected once more under XOR: the line over black turns white.
    CPen white(PS_SOLID, 0, RGB(255, 255, 255));
    c.dc->MoveTo(0, 5);
    c.dc->LineTo(8, 5);
    EXPECT_TRUE(c.Black(6, 5));
    c.dc->SelectObject(&white);
    c.dc->SetROP2(R2_XORPEN);
    c.dc->MoveTo(0, 5);
    c.dc->LineTo(8, 5);
    EXPECT_FALSE(c.Black(6, 5));
    EXPECT_EQ(c.image.pixel(6, 5) & 0xFFFFFF, 0xFFFFFFu);
}

// A pen remembers where a context keeps the form it made of it; that memory must never win
// over what the pen is now: more pens than the context keeps, a pen described anew, and a pen
// taken to another context each draw in the pen's present colour.
TEST(CdcPixels, APenDrawsInItsPresentColourWhereverItWasDrawnBefore)
{
    Canvas a(8, 12), b(8, 2);
    auto rgb = [](COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) & 0xFFFFFF; };
    auto line = [](Canvas& canvas, CPen& pen, int row) {
        canvas.dc->SelectObject(&pen);
        canvas.dc->MoveTo(0, row);
        canvas.dc->LineTo(8, row);
    };
    // Six pens in turn, twice: more than the context keeps, so the first are made again.
    std::vector<CPen> pens;
    for (int i = 0; i < 6; ++i)
        pens.emplace_back(PS_SOLID, 0, RGB(40 * i, 0, 255 - 40 * i));
    for (int row = 0; row < 12; ++row)
        line(a, pens[static_cast<size_t>(row % 6)], row);
    for (int row = 0; row < 12; ++row)
        EXPECT_EQ(a.image.pixel(3, row) & 0xFFFFFF, rgb(pens[static_cast<size_t>(row % 6)].Log().lopnColor)) << row;

    CPen pen(PS_SOLID, 0, RGB(255, 0, 0));
    line(a, pen, 0);
    line(a, pens[1], 1);
    pen.CreatePen(PS_SOLID, 0, RGB(0, 128, 0));
    line(a, pen, 2);
    EXPECT_EQ(a.image.pixel(3, 2) & 0xFFFFFF, rgb(RGB(0, 128, 0)));
    // A copy carries the memory of the original; described anew, it goes its own way.
    CPen copy(pen);
    copy.CreatePen(PS_SOLID, 0, RGB(0, 0, 255));
    line(a, copy, 3);
    line(a, pen, 4);
    EXPECT_EQ(a.image.pixel(3, 3) & 0xFFFFFF, rgb(RGB(0, 0, 255)));
    EXPECT_EQ(a.image.pixel(3, 4) & 0xFFFFFF, rgb(RGB(0, 128, 0)));
    line(b, pen, 0);
    line(b, copy, 1);
    EXPECT_EQ(b.image.pixel(3, 0) & 0xFFFFFF, rgb(RGB(0, 128, 0)));
    EXPECT_EQ(b.image.pixel(3, 1) & 0xFFFFFF, rgb(RGB(0, 0, 255)));
    a.dc->SelectStockObject(BLACK_PEN);
    b.dc->SelectStockObject(BLACK_PEN);
}

TEST(CdcPixels, PixelRectsSetThePixelsAFigureOverThemWouldUnderTheOriginAndClipAndAreRefusedOtherwise)
{
    const RECT rects[] = {{1, 1, 3, 2}, {4, 0, 5, 3}};
    const auto setUp = [](Canvas& c) {
        c.dc->SetViewportOrg(1, 1);
        CRgn clip;
        clip.CreateRectRgn(0, 0, 6, 3);
        c.dc->SelectClipRgn(&clip);
    };
    Canvas pixels(8, 5), figures(8, 5);
    setUp(pixels);
    setUp(figures);
    ASSERT_TRUE(pixels.dc->FillPixelRects(rects, 2, RGB(0, 0, 0)));
    CBrush black(RGB(0, 0, 0));
    figures.dc->SelectObject(&black);
    figures.dc->SelectStockObject(NULL_PEN);
    for (const RECT& r : rects)
        figures.dc->Rectangle(r.left, r.top, r.right + 1, r.bottom + 1);
    EXPECT_EQ(pixels.Map(), Rows({"........", ".....#..", "..##.#..", "........", "........"}));
    EXPECT_EQ(pixels.Map(), figures.Map());

    // Another raster operation, or logical units that are not pixels: nothing drawn.
    Canvas xor_(8, 5);
    xor_.dc->SetROP2(R2_XORPEN);
    EXPECT_FALSE(xor_.dc->FillPixelRects(rects, 2, RGB(0, 0, 0)));
    Canvas scaled(8, 5);
    scaled.dc->SetMapMode(MM_ANISOTROPIC);
    scaled.dc->SetWindowExt(1, 1);
    scaled.dc->SetViewportExt(2, 2);
    EXPECT_FALSE(scaled.dc->FillPixelRects(rects, 2, RGB(0, 0, 0)));
    EXPECT_EQ(xor_.CountNonWhite() + scaled.CountNonWhite(), 0);
}

// Lines and figures drawn through a context land on exactly the pixels a bare painter without
// any clip gives them, on both kinds of image a context draws into, over its own painter or one
// it is handed: running over the surface's edges, dashed, wide, under XOR, filled, and after a
// clip region is taken away again.
TEST(CdcPixels, FiguresLandWhereTheUnclippedPainterPutsThem)
{
    const POINT run[] = {{-6, 4}, {20, -3}, {45, 12}, {30, 36}, {3, 26}, {-4, 15}, {12, 14}, {13, 15}};
    const int points = static_cast<int>(std::size(run));
    QPolygon polygon;
    for (const POINT& p : run) polygon << QPoint(p.x, p.y);
    const COLORREF ink = RGB(200, 40, 90), green = RGB(30, 160, 60);
    const QColor qink(200, 40, 90), qgreen(30, 160, 60);
    // The pen is selected for the drawing and the stock pen put back before it dies.
    auto withPen = [](CDC& dc, int style, int width, COLORREF colour, const std::function<void()>& draw) {
        CPen pen(style, width, colour);
        dc.SelectObject(&pen);
        draw();
        dc.SelectStockObject(BLACK_PEN);
    };
    auto hairline = [](const QColor& c, const QVector<qreal>& dashes = {}) {
        QPen pen(c, 0);
        pen.setCapStyle(Qt::FlatCap);
        if (!dashes.isEmpty()) pen.setDashPattern(dashes);
        return pen;
    };
    struct Case {
        const char* name;
        std::function<void(CDC&)> context;
        std::function<void(QPainter&)> painter;
    };
    const Case cases[] = {
        {"solid polyline",
         [&](CDC& dc) { withPen(dc, PS_SOLID, 0, ink, [&] { dc.Polyline(run, points); }); },
         [&](QPainter& p) {
             p.setPen(hairline(qink));
             p.drawPolyline(polygon);
         }},
        {"dashed polyline",
         [&](CDC& dc) { withPen(dc, PS_DASHDOT, 0, ink, [&] { dc.Polyline(run, points); }); },
         [&](QPainter& p) {
             p.setPen(hairline(qink, {9, 6, 3, 6}));
             p.drawPolyline(polygon);
         }},
        {"lines in two pens by turns",
         [&](CDC& dc) {
             for (int i = 0; i + 1 < points; ++i)
                 withPen(dc, PS_SOLID, 0, i % 2 ? green : ink, [&] { dc.LineFromTo(run[i], run[i + 1]); });
         },
         [&](QPainter& p) {
             for (int i = 0; i + 1 < points; ++i) {
                 p.setPen(hairline(i % 2 ? qgreen : qink));
                 p.drawLine(polygon[i], polygon[i + 1]);
             }
         }},
        {"wide pen",
         [&](CDC& dc) { withPen(dc, PS_SOLID, 3, ink, [&] { dc.Polyline(run, points); }); },
         [&](QPainter& p) {
             p.setPen(QPen(qink, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.drawPolyline(polygon);
         }},
        {"filled polygon",
         [&](CDC& dc) {
             CBrush brush(green);
             dc.SelectObject(&brush);
             withPen(dc, PS_SOLID, 0, ink, [&] { dc.Polygon(run, points); });
             dc.SelectStockObject(WHITE_BRUSH);
         },
         [&](QPainter& p) {
             p.setPen(hairline(qink));
             p.setBrush(qgreen);
             p.drawPolygon(polygon, Qt::OddEvenFill);
         }},
        {"xor over a fill",
         [&](CDC& dc) {
             CBrush brush(green);
             const RECT box{5, 5, 30, 25};
             dc.FillRect(&box, &brush);
             dc.SetROP2(R2_XORPEN);
             withPen(dc, PS_SOLID, 0, ink, [&] { dc.Polyline(run, points); });
         },
         [&](QPainter& p) {
             p.fillRect(QRect(5, 5, 25, 20), qgreen);
             p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
             p.setPen(hairline(qink));
             p.drawPolyline(polygon);
         }},
        {"after a clip",
         [&](CDC& dc) {
             CRgn clip;
             clip.CreateRectRgn(4, 4, 20, 20);
             dc.SelectClipRgn(&clip);
             dc.MoveTo(0, 0);
             dc.LineTo(1, 1);
             dc.SelectClipRgn(nullptr);
             withPen(dc, PS_SOLID, 0, ink, [&] { dc.Polyline(run, points); });
         },
         [&](QPainter& p) {
             p.setPen(hairline(qink));
             p.drawPolyline(polygon);
         }},
    };
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (const bool handed : {false, true}) {
            for (const Case& c : cases) {
                QImage want(40, 30, format), got(40, 30, format);
                want.fill(0xFFFFFFFFu);
                got.fill(0xFFFFFFFFu);
                {
                    QPainter p(&want);
                    c.painter(p);
                }
                if (handed) {
                    QPainter p(&got);
                    auto dc = CreatePainterDC(&p);
                    c.context(*dc);
                } else {
                    auto dc = CreateImageDC(&got);
                    c.context(*dc);
                }
                EXPECT_EQ(got, want) << c.name << (handed ? ", handed painter" : "") << ", format " << format;
            }
        }
    }
}

// A context skips handing the painter a pen, brush or brush origin it already holds, or one that
// draws the same (no pen and a null pen). Each step here selects all it draws with, so a fresh
// context per step is the measure: the one context drawing them all in turn must match it.
TEST(CdcPixels, StepsDrawnInTurnMatchEachDrawnByAFreshContext)
{
    const COLORREF red = RGB(220, 30, 30), blue = RGB(20, 40, 210);
    const POINT body[] = {{3, 3}, {12, 4}, {9, 11}, {2, 9}};
    const RECT pixels[] = {{14, 2, 15, 3}, {16, 2, 18, 3}};
    using Step = std::function<void(CDC&)>;
    // The brush and pen are selected for the drawing and stock objects put back before they die.
    auto with = [](CDC& dc, CBrush& brush, CPen& pen, const std::function<void()>& draw) {
        dc.SelectObject(&brush);
        dc.SelectObject(&pen);
        draw();
        dc.SelectStockObject(WHITE_BRUSH);
        dc.SelectStockObject(BLACK_PEN);
    };
    auto solid = [&](COLORREF fill, int penStyle, const std::function<void(CDC&)>& draw) {
        return Step([=](CDC& dc) {
            CBrush brush(fill);
            CPen pen(penStyle, 0, RGB(0, 0, 0));
            with(dc, brush, pen, [&] { draw(dc); });
        });
    };
    auto hatched = [&](POINT origin, const std::function<void(CDC&)>& draw) {
        return Step([=](CDC& dc) {
            dc.SetBrushOrg(origin.x, origin.y);
            CBrush brush(HS_BDIAGONAL, blue);
            CPen pen(PS_NULL, 0, 0);
            with(dc, brush, pen, [&] { draw(dc); });
        });
    };
    const Step steps[] = {
        // Pixels in the brush's colour, then bodies with no pen and with one.
        solid(red, PS_NULL, [&](CDC& dc) { dc.FillPixelRects(pixels, 2, red); }),
        solid(red, PS_NULL, [&](CDC& dc) { dc.Polygon(body, 4); }),
        solid(red, PS_SOLID, [&](CDC& dc) { dc.FillPixelRects(pixels, 2, red); }),
        solid(red, PS_SOLID, [&](CDC& dc) { dc.Rectangle(20, 3, 26, 8); }),
        solid(red, PS_SOLID, [&](CDC& dc) { dc.Polyline(body + 1, 3); }),
        // Pixels in another colour than the brush, then a body in the brush's.
        solid(red, PS_NULL, [&](CDC& dc) {
            const RECT more[] = {{14, 5, 16, 6}};
            dc.FillPixelRects(more, 1, blue);
        }),
        solid(red, PS_NULL, [&](CDC& dc) { dc.Rectangle(14, 8, 19, 12); }),
        solid(blue, PS_SOLID, [&](CDC& dc) { dc.LineFromTo(POINT{0, 13}, POINT{30, 13}); }),
        // A hatch at one origin, a rectangle filled at another, the first origin again.
        hatched({2, 1}, [](CDC& dc) { dc.Ellipse(1, 14, 12, 22); }),
        hatched({5, 3}, [](CDC& dc) {
            CBrush other(HS_BDIAGONAL, red);
            const RECT box{12, 14, 20, 22};
            dc.FillRect(&box, &other);
        }),
        hatched({2, 1}, [](CDC& dc) { dc.Ellipse(20, 14, 30, 22); }),
    };
    Canvas inTurn(30, 22);
    QImage fresh = inTurn.image.copy();
    for (const Step& step : steps) {
        step(*inTurn.dc);
        auto dc = CreateImageDC(&fresh);
        step(*dc);
        ASSERT_EQ(inTurn.image, fresh) << "after step " << (&step - steps) << "\n" << inTurn.Map();
    }
    auto rgb = [](COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) & 0xFFFFFF; };
    EXPECT_EQ(inTurn.image.pixel(14, 2) & 0xFFFFFF, rgb(red));
    EXPECT_EQ(inTurn.image.pixel(15, 5) & 0xFFFFFF, rgb(blue));
    EXPECT_EQ(inTurn.image.pixel(20, 5) & 0xFFFFFF, 0u);
}

// A line of one step, in each of the eight directions, from inside the surface, on its edges and
// from just outside, sets the pixels the painter's own line sets: drawn as a line, as a polyline
// of two points and on from the current position, with a thin solid pen, under a clip with a
// hole, over a handed painter, on a surface of twice the pixel ratio, and with the pens and
// operations that draw it as a line (dotted, XOR).
TEST(CdcPixels, OneStepLinesSetWhatThePaintersLineSets)
{
    const COLORREF ink = RGB(200, 40, 90);
    QRegion holed(0, 0, 10, 8);
    holed -= QRegion(4, 3, 3, 3);
    struct Setting {
        const char* name;
        int penStyle = PS_SOLID;
        int rop = R2_COPYPEN;
        bool clipped = false;
        bool handed = false;
        qreal ratio = 1.0;
    };
    const Setting settings[] = {
        {"thin solid pen"},
        {"under a clip with a hole", PS_SOLID, R2_COPYPEN, true},
        {"over a handed painter", PS_SOLID, R2_COPYPEN, false, true},
        {"at twice the pixel ratio", PS_SOLID, R2_COPYPEN, false, true, 2.0},
        {"dotted pen", PS_DOT},
        {"xor", PS_SOLID, R2_XORPEN},
    };
    const QPoint starts[] = {{0, 0}, {5, 4}, {9, 7}, {-1, 2}, {10, 3}, {4, 3}};
    enum class Route { Line, Polyline, PolylineTo };
    for (const Route route : {Route::Line, Route::Polyline, Route::PolylineTo})
    for (const Setting& setting : settings) {
        for (const QPoint& a : starts) {
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    if (dx == 0 && dy == 0) continue;
                    const QPoint b = a + QPoint(dx, dy);
                    const QSize size = QSize(10, 8) * setting.ratio;
                    QImage want(size, QImage::Format_RGB32), got(size, QImage::Format_RGB32);
                    for (QImage* image : {&want, &got}) {
                        image->fill(0xFFFFFFFFu);
                        image->setDevicePixelRatio(setting.ratio);
                    }
                    {
                        QPainter p(&want);
                        QPen pen(QColor(200, 40, 90), 0);
                        pen.setCapStyle(Qt::FlatCap);
                        if (setting.penStyle == PS_DOT) pen.setDashPattern({3, 3});
                        p.setPen(pen);
                        if (setting.rop == R2_XORPEN) p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
                        if (setting.clipped) p.setClipRegion(holed);
                        if (route == Route::Line) {
                            p.drawLine(a, b);
                        } else {
                            const QPoint run[] = {a, b};
                            p.drawPolyline(run, 2);
                        }
                    }
                    auto draw = [&](CDC& dc) {
                        CPen pen(setting.penStyle, 0, ink);
                        dc.SelectObject(&pen);
                        dc.SetROP2(setting.rop);
                        CRgn clip;
                        if (setting.clipped) {
                            clip.CreateRectRgn(0, 0, 0, 0);
                            RegionOf(clip) = holed;
                            dc.SelectClipRgn(&clip);
                        }
                        const POINT run[] = {{a.x(), a.y()}, {b.x(), b.y()}};
                        switch (route) {
                        case Route::Line: dc.LineFromTo(run[0], run[1]); break;
                        case Route::Polyline: dc.Polyline(run, 2); break;
                        case Route::PolylineTo:
                            dc.MoveTo(run[0]);
                            dc.PolylineTo(run + 1, 1);
                            break;
                        }
                        dc.SelectStockObject(BLACK_PEN);
                    };
                    if (setting.handed) {
                        QPainter p(&got);
                        draw(*CreatePainterDC(&p));
                    } else {
                        draw(*CreateImageDC(&got));
                    }
                    EXPECT_EQ(got, want) << setting.name << ", route " << static_cast<int>(route) << ": from " << a.x()
                                         << "," << a.y() << " by " << dx << "," << dy;
                }
            }
        }
    }
}

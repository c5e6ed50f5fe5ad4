// A sheet of every brush kind: the GDI hatches through a device context, and the GDI+ hatch
// styles, gradients (blends, colour lists, focus, wraps) and textures. Compared with the
// stored sheet within a tolerance; set OSTRELA_UPDATE_REFERENCE=1 to store a new one.
#include <gtest/gtest.h>

#include "platform/gdi/cbrush.h"
#include "platform/gdi/qtbackend.h"
#include "platform/gdiplus/gdiplusqt.h"
#include "platform/gdiplus/graphics.h"
#include "tests/support/referencepicture.h"

using namespace Gdiplus;

namespace {

// With a gap before the first cell and after the last, the sheet is 12 * 46 + 6 = 558 pixels wide
// and 10 * 46 + 6 = 466 high. A change here moves the cells, so the stored sheet no longer fits.
constexpr int kCell = 40;
constexpr int kGap = 6;
constexpr int kColumns = 12;
constexpr int kWidth = kColumns * (kCell + kGap) + kGap;
constexpr int kHeight = 10 * (kCell + kGap) + kGap;
// Largest difference of one channel that still counts as the same picture (font and
// antialiasing differences between machines stay well below it).
constexpr int kChannelTolerance = 24;
// 0.002 of the sheet's 558 * 466 = 260028 pixels is about 520, less than a third of one 40 x 40
// cell.
constexpr double kMaxDifferingShare = 0.002;

// Cells are numbered row by row: index 13 is column 1 of row 1, at (52, 52). The index is not
// checked, and 120 would already lie below the sheet.
RectF Cell(int index)
{
    const int col = index % kColumns, row = index / kColumns;
    return RectF(REAL(kGap + col * (kCell + kGap)), REAL(kGap + row * (kCell + kGap)), REAL(kCell), REAL(kCell));
}

// Draws with one running counter: each picture takes Cell(cell++), and an assignment at the end of
// a row jumps to the start of a later one. A picture added at the end of a row thus leaves the
// later rows in place, as long as the row holds no more than twelve.
QImage RenderSheet()
{
    QImage sheet(kWidth, kHeight, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the gaps and transparent hatches show this white.
    sheet.fill(0xFFFFFFFFu);
    auto dc = CreateImageDC(&sheet);
    int cell = 0;

    // Row 0: GDI solid and the six hatches, opaque on a pale background and transparent.
    CBrush solid(RGB(30, 90, 200));
    RectF r = Cell(cell++);
    RECT rc{LONG(r.X), LONG(r.Y), LONG(r.X + r.Width), LONG(r.Y + r.Height)};
    dc->FillRect(&rc, &solid);
    dc->SetBkColor(RGB(255, 240, 200));
    // Odd styles are drawn transparent and leave the white sheet between their lines; even ones
    // fill it with the pale background colour.
    for (int h = HS_HORIZONTAL; h <= HS_DIAGCROSS; ++h) {
        CBrush hatch(h, RGB(160, 0, 0));
        r = Cell(cell++);
        dc->SelectObject(&hatch);
        dc->SetBkMode(h % 2 ? TRANSPARENT : OPAQUE);
        dc->Rectangle(int(r.X), int(r.Y), int(r.X + r.Width), int(r.Y + r.Height));
    }
    // The loop's last hatch brush has ended with its block, so a stock brush takes its place in
    // the device context.
    dc->SelectStockObject(WHITE_BRUSH);
    cell = kColumns;

    Graphics g(dc->GetSafeHdc());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    Pen frame(Color(255, 90, 90, 90), 1.0f);

    // Rows 1 to 5: the 53 GDI+ hatch styles.
    for (int h = 0; h < HatchStyleTotal; ++h) {
        r = Cell(cell++);
        HatchBrush hb(static_cast<HatchStyle>(h), Color(255, 0, 60, 120), Color(255, 230, 240, 255));
        g.FillRectangle(&hb, r);
    }
    cell = 6 * kColumns;

    // Row 6: linear gradients.
    auto linear = [&](auto setup) {
        r = Cell(cell++);
        LinearGradientBrush lb(r, Color(255, 200, 0, 0), Color(255, 255, 230, 0), LinearGradientModeHorizontal);
        setup(lb);
        g.FillRectangle(&lb, r);
    };
    linear([](LinearGradientBrush&) {});
    linear([](LinearGradientBrush& b) { b.SetBlendBellShape(0.5f, 1.0f); });
    // The end colour peaks at 0.3 of the width, 12 pixels in, and falls back to the start colour
    // at the right edge.
    linear([](LinearGradientBrush& b) { b.SetBlendTriangularShape(0.3f, 1.0f); });
    linear([](LinearGradientBrush& b) {
        // A factor is the share of the end colour at its position: 90% at pixel 12, back to 20% at
        // pixel 24, then 100%. Positions have to begin at 0 and end at 1.
        const REAL f[] = {0.0f, 0.9f, 0.2f, 1.0f};
        const REAL p[] = {0.0f, 0.3f, 0.6f, 1.0f};
        b.SetBlend(f, p, 4);
    });
    linear([](LinearGradientBrush& b) {
        const Color c[] = {Color(255, 255, 0, 0), Color(255, 0, 200, 0), Color(255, 0, 0, 255)};
        const REAL p[] = {0.0f, 0.5f, 1.0f};
        b.SetInterpolationColors(c, p, 3);
    });
    linear([](LinearGradientBrush& b) { b.SetGammaCorrection(TRUE); });
    // The gradient line covers only pixels 10 to 20 of the cell, so the other 30 show what the
    // wrap mode does.
    for (WrapMode w : {WrapModeTile, WrapModeTileFlipX, WrapModeClamp}) {
        r = Cell(cell++);
        LinearGradientBrush lb(PointF(r.X + 10, r.Y), PointF(r.X + 20, r.Y), Color(255, 0, 0, 160),
                               Color(255, 180, 255, 255));
        lb.SetWrapMode(w);
        g.FillRectangle(&lb, r);
    }
    {
        r = Cell(cell++);
        LinearGradientBrush lb(r, Color(255, 0, 100, 0), Color(255, 220, 255, 220), 45.0f);
        g.FillEllipse(&lb, r);
    }
    cell = 7 * kColumns;

    // Row 7: path gradients.
    auto pathGradient = [&](auto setup, bool ellipse) {
        r = Cell(cell++);
        GraphicsPath p;
        if (ellipse) p.AddEllipse(r);
        else p.AddRectangle(r);
        PathGradientBrush pb(&p);
        pb.SetCenterColor(Color(255, 255, 255, 255));
        Color edge(255, 0, 0, 140);
        // The count is passed by pointer because the call also writes to it. One colour serves the
        // whole outline.
        int one = 1;
        pb.SetSurroundColors(&edge, &one);
        setup(pb, r);
        g.FillPath(&pb, &p);
    };
    pathGradient([](PathGradientBrush&, RectF) {}, true);
    pathGradient([](PathGradientBrush&, RectF) {}, false);
    // The centre colour fills an inner ellipse of 0.5 by 0.2 of the shape, 20 x 8 pixels, before
    // the blend begins.
    pathGradient([](PathGradientBrush& b, RectF) { b.SetFocusScales(0.5f, 0.2f); }, true);
    pathGradient([](PathGradientBrush& b, RectF q) { b.SetCenterPoint(PointF(q.X + 10, q.Y + 10)); }, true);
    pathGradient([](PathGradientBrush& b, RectF) { b.SetBlendBellShape(0.5f, 1.0f); }, false);
    pathGradient([](PathGradientBrush& b, RectF) { b.SetBlendTriangularShape(0.5f, 1.0f); }, false);
    pathGradient([](PathGradientBrush& b, RectF) {
        // Positions of a path gradient run from the outline at 0 to the centre at 1, so the blue
        // lies at the edge and the white in the middle.
        const Color c[] = {Color(255, 0, 0, 140), Color(255, 255, 200, 0), Color(255, 255, 255, 255)};
        const REAL p[] = {0.0f, 0.4f, 1.0f};
        b.SetInterpolationColors(c, p, 3);
    }, true);
    {
        r = Cell(cell++);
        const PointF tri[] = {{r.X + 20, r.Y}, {r.X + 40, r.Y + 40}, {r.X, r.Y + 40}};
        PathGradientBrush pb(tri, 3);
        const Color cs[] = {Color(255, 255, 0, 0), Color(255, 0, 255, 0), Color(255, 0, 0, 255)};
        int three = 3;
        pb.SetSurroundColors(cs, &three);
        pb.SetCenterColor(Color(255, 128, 128, 128));
        g.FillPolygon(&pb, tri, 3);
    }
    {
        // A star: the centre colour reaches into every point.
        r = Cell(cell++);
        PointF star[10];
        // Ten points 36 degrees apart, starting at the top: even ones are tips at radius 20, odd
        // ones notches at radius 8.
        for (int i = 0; i < 10; ++i) {
            const double a = -3.14159265358979 / 2 + i * 3.14159265358979 / 5;
            const double rad = i % 2 ? 8 : 20;
            star[i] = PointF(REAL(r.X + 20 + rad * std::cos(a)), REAL(r.Y + 20 + rad * std::sin(a)));
        }
        PathGradientBrush pb(star, 10);
        pb.SetCenterColor(Color(255, 255, 255, 0));
        Color edge(255, 200, 0, 0);
        int one = 1;
        pb.SetSurroundColors(&edge, &one);
        g.FillPolygon(&pb, star, 10);
    }
    for (WrapMode w : {WrapModeTile, WrapModeTileFlipXY}) {
        r = Cell(cell++);
        // The 14-pixel square repeats almost three times across the cell. Its centre point lies 3
        // pixels from one corner, since a centred one would look the same flipped or not.
        const PointF small[] = {{r.X, r.Y}, {r.X + 14, r.Y}, {r.X + 14, r.Y + 14}, {r.X, r.Y + 14}};
        PathGradientBrush pb(small, 4, w);
        pb.SetCenterColor(Color(255, 255, 255, 255));
        pb.SetCenterPoint(PointF(r.X + 3, r.Y + 3));
        Color edge(255, 100, 0, 160);
        int one = 1;
        pb.SetSurroundColors(&edge, &one);
        g.FillRectangle(&pb, r);
    }
    cell = 8 * kColumns;

    // Row 8: textures in the five wrap modes, and one scaled and rotated.
    Bitmap tile(10, 10);
    {
        Graphics tg(&tile);
        tg.Clear(Color(255, 255, 255, 255));
        SolidBrush red(Color(255, 220, 0, 0));
        SolidBrush blue(Color(255, 0, 0, 220));
        // Red along the top and blue down the left give a tile without mirror symmetry, so each
        // flip can be told from plain tiling.
        tg.FillRectangle(&red, RectF(0, 0, 6, 3));
        tg.FillRectangle(&blue, RectF(0, 3, 3, 7));
    }
    for (WrapMode w : {WrapModeTile, WrapModeTileFlipX, WrapModeTileFlipY, WrapModeTileFlipXY, WrapModeClamp}) {
        r = Cell(cell++);
        TextureBrush tb(&tile, w);
        // Moves the tile's origin from the sheet's corner to the cell's. Without it the clamped
        // texture would lie outside its cell and leave it empty.
        tb.TranslateTransform(r.X, r.Y);
        g.FillRectangle(&tb, r);
    }
    {
        r = Cell(cell++);
        TextureBrush tb(&tile, WrapModeTile);
        // Each call goes in front of the earlier ones, so the tile is first scaled to 7 pixels,
        // then turned, then moved to the cell.
        tb.TranslateTransform(r.X, r.Y);
        tb.RotateTransform(30);
        tb.ScaleTransform(0.7f, 0.7f);
        g.FillEllipse(&tb, r);
    }
    cell = 9 * kColumns;

    // Row 9: a bitmap drawn with a colour key through a world transform.
    {
        Bitmap picture(20, 20);
        Graphics pg(&picture);
        pg.Clear(Color(255, 255, 255, 255));
        SolidBrush green(Color(255, 0, 150, 0));
        pg.FillEllipse(&green, RectF(2, 2, 16, 16));
        ImageAttributes key;
        // The key takes out the white around the disc, and the pale fill below shows through
        // there.
        key.SetColorKey(Color(255, 230, 230, 230), Color(255, 255, 255, 255), ColorAdjustTypeBitmap);
        r = Cell(cell++);
        SolidBrush pale(Color(255, 255, 220, 220));
        g.FillRectangle(&pale, r);
        // The turned 30 x 30 square passes the cell's right and bottom edges by about 6 and 5
        // pixels, but those corners are keyed out; the disc stays inside.
        g.TranslateTransform(r.X + 20, r.Y + 4);
        g.RotateTransform(30);
        g.DrawImage(&picture, Rect(0, 0, 30, 30), 0, 0, 20, 20, UnitPixel, &key);
        // The frames below use sheet coordinates and would be turned as well without this.
        g.ResetTransform();
    }
    // Frames around the cells in use.
    const int used[] = {7, 0, 53, 0, 0, 0, 10, 11, 6, 1};
    // Each count is the number of cells its row fills, and a picture added to row 0 or to rows 6
    // to 9 gets a frame only if its count grows too. Rows 1 to 5 are passed over, whatever their
    // counts, because the hatch cells are framed by the loop after this one.
    for (int row = 0; row < 10; ++row)
        for (int i = 0; i < used[row]; ++i) {
            if (row >= 1 && row <= 5) continue;
            g.DrawRectangle(&frame, Cell(row * kColumns + i));
        }
    for (int i = 0; i < HatchStyleTotal; ++i) g.DrawRectangle(&frame, Cell(kColumns + i));
    return sheet;
}

}  // namespace

TEST(ReferenceSheet, EveryBrushKindMatchesTheStoredSheet)
{
    const QImage sheet = RenderSheet();
    ExpectMatchesReference(sheet, "gdi", "reference_sheet", {kChannelTolerance, kMaxDifferingShare});
}

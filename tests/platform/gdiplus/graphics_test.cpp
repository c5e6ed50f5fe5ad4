#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include <QImage>

#include "platform/gdi/cbrush.h"
#include "platform/gdi/qtbackend.h"
#include "platform/gdiplus/graphics.h"

using namespace Gdiplus;

namespace {
ARGB At(Bitmap& b, int x, int y)
{
    Color c;
    b.GetPixel(x, y, &c);
    return c.GetValue();
}
int Channel(ARGB v, int shift) { return static_cast<int>((v >> shift) & 0xFF); }
}  // namespace

TEST(GdiPlus, AliasedFillsAreExactAndAntialiasedEdgesBlend)
{
    Bitmap b(10, 10);
    Graphics g(&b);
    g.Clear(Color(255, 255, 255));
    SolidBrush red(Color(255, 0, 0));
    g.FillRectangle(&red, Rect(2, 2, 5, 4));
    EXPECT_EQ(At(b, 2, 2), 0xFFFF0000u);
    EXPECT_EQ(At(b, 6, 5), 0xFFFF0000u);
    EXPECT_EQ(At(b, 7, 5), 0xFFFFFFFFu);
    EXPECT_EQ(At(b, 6, 6), 0xFFFFFFFFu);

    g.SetSmoothingMode(SmoothingModeAntiAlias);
    SolidBrush blue(Color(0, 0, 255));
    g.FillRectangle(&blue, RectF(0.5f, 8.0f, 2.0f, 2.0f));
    // Half-covered pixels blend.
    EXPECT_NEAR(Channel(At(b, 0, 8), 16), 128, 20);
    EXPECT_EQ(At(b, 1, 8), 0xFF0000FFu);
}

TEST(GdiPlus, GraphicsOverAContextDrawsOnItsSurface)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    auto dc = CreateImageDC(&image);
    {
        Graphics g(dc->GetSafeHdc());
        ASSERT_EQ(g.GetLastStatus(), Ok);
        g.TranslateTransform(2, 2);
        SolidBrush green(Color(0, 255, 0));
        g.FillRectangle(&green, RectF(0, 0, 2, 2));
    }
    EXPECT_EQ(dc->GetPixel(2, 2), RGB(0, 255, 0));
    EXPECT_EQ(dc->GetPixel(1, 1), RGB(255, 255, 255));
    // GDI drawing afterwards still uses its own settings.
    dc->SetROP2(R2_NOTXORPEN);
    dc->MoveTo(0, 7);
    dc->LineTo(8, 7);
    EXPECT_EQ(dc->GetPixel(3, 7), RGB(0, 0, 0));
}

// A scrolled view's context moves its logical origin through its viewport origin: GDI+ drawing
// over it lands where GDI drawing of the same coordinates does, and Clear still covers the whole
// surface.
TEST(GdiPlus, GraphicsOverAContextKeepsItsOrigin)
{
    QImage image(12, 12, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    auto dc = CreateImageDC(&image);
    dc->SetViewportOrg(-20, -30);
    {
        Graphics g(dc->GetSafeHdc());
        SolidBrush green(Color(0, 255, 0));
        g.FillRectangle(&green, RectF(22, 33, 2, 2));
        g.TranslateTransform(20, 30);
        SolidBrush red(Color(255, 0, 0));
        g.FillRectangle(&red, RectF(8, 8, 1, 1));
    }
    dc->SetViewportOrg(0, 0);
    EXPECT_EQ(dc->GetPixel(2, 3), RGB(0, 255, 0));
    EXPECT_EQ(dc->GetPixel(1, 2), RGB(255, 255, 255));
    EXPECT_EQ(dc->GetPixel(8, 8), RGB(255, 0, 0));
    {
        dc->SetViewportOrg(-20, -30);
        Graphics g(dc->GetSafeHdc());
        g.Clear(Color(0, 0, 255));
    }
    dc->SetViewportOrg(0, 0);
    EXPECT_EQ(dc->GetPixel(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(dc->GetPixel(11, 11), RGB(0, 0, 255));
}

TEST(GdiPlus, ColourKeyLeavesKeyPixelsOut)
{
    Bitmap src(4, 1);
    src.SetPixel(0, 0, Color(250, 250, 250));  // within the key range
    src.SetPixel(1, 0, Color(200, 0, 0));
    src.SetPixel(2, 0, Color(255, 255, 255));
    src.SetPixel(3, 0, Color(0, 0, 200));
    Bitmap dst(4, 1);
    Graphics g(&dst);
    g.Clear(Color(0, 255, 0));
    ImageAttributes keys;
    keys.SetColorKey(Color(223, 223, 223), Color(255, 255, 255), ColorAdjustTypeBitmap);
    g.DrawImage(&src, Rect(0, 0, 4, 1), 0, 0, 4, 1, UnitPixel, &keys);
    EXPECT_EQ(At(dst, 0, 0), 0xFF00FF00u);
    EXPECT_EQ(At(dst, 1, 0), 0xFFC80000u);
    EXPECT_EQ(At(dst, 2, 0), 0xFF00FF00u);
    EXPECT_EQ(At(dst, 3, 0), 0xFF0000C8u);
}

TEST(GdiPlus, LockedPixelsAreArgbRows)
{
    Bitmap b(3, 2);
    BitmapData data;
    ASSERT_EQ(b.LockBits(nullptr, ImageLockModeWrite, PixelFormat32bppARGB, &data), Ok);
    EXPECT_EQ(b.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data), InvalidParameter);
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(data.Scan0) + data.Stride);
    row[2] = 0x80102030u;
    ASSERT_EQ(b.UnlockBits(&data), Ok);
    EXPECT_EQ(At(b, 2, 1), 0x80102030u);
    const Rect outside(2, 1, 2, 2);
    EXPECT_EQ(b.LockBits(&outside, ImageLockModeRead, PixelFormat32bppARGB, &data), InvalidParameter);
}

TEST(GdiPlus, EncodedImagesRoundTripAndBrokenDataIsRefused)
{
    Bitmap b(5, 4);
    b.SetPixel(1, 1, Color(255, 10, 20, 30));
    std::vector<std::byte> png;
    ASSERT_EQ(b.SaveToMemory("png", &png), Ok);
    std::unique_ptr<Bitmap> back(Bitmap::FromMemory(png.data(), png.size()));
    ASSERT_EQ(back->GetLastStatus(), Ok);
    EXPECT_EQ(At(*back, 1, 1), 0xFF0A141Eu);

    const char junk[] = "not a picture at all";
    std::unique_ptr<Bitmap> bad(Bitmap::FromMemory(junk, sizeof junk));
    EXPECT_NE(bad->GetLastStatus(), Ok);
    // A header that claims an enormous picture is refused before any allocation.
    std::vector<std::byte> big = png;
    // PNG width and height are big-endian at offsets 16 and 20.
    for (int i : {16, 20}) {
        big[static_cast<std::size_t>(i)] = std::byte{0x00};
        big[static_cast<std::size_t>(i) + 1] = std::byte{0x01};
        big[static_cast<std::size_t>(i) + 2] = std::byte{0x00};
        big[static_cast<std::size_t>(i) + 3] = std::byte{0x00};
    }
    std::unique_ptr<Bitmap> huge(Bitmap::FromMemory(big.data(), big.size()));
    EXPECT_NE(huge->GetLastStatus(), Ok);
    Bitmap tooLarge(100000, 100000);
    EXPECT_EQ(tooLarge.GetLastStatus(), InvalidParameter);
}

TEST(GdiPlus, LinearGradientRunsBetweenItsColoursWithBlends)
{
    LinearGradientBrush plain(PointF(0, 0), PointF(100, 0), Color(0, 0, 0), Color(255, 255, 255));
    EXPECT_EQ(plain.ColourAt(0), 0xFF000000u);
    EXPECT_EQ(plain.ColourAt(1), 0xFFFFFFFFu);
    EXPECT_NEAR(Channel(plain.ColourAt(0.5), 0), 128, 1);

    LinearGradientBrush tri(PointF(0, 0), PointF(100, 0), Color(0, 0, 0), Color(255, 255, 255));
    tri.SetBlendTriangularShape(0.5f, 1.0f);
    EXPECT_EQ(tri.ColourAt(0.5), 0xFFFFFFFFu);
    EXPECT_EQ(tri.ColourAt(1.0), 0xFF000000u);

    LinearGradientBrush bell(PointF(0, 0), PointF(100, 0), Color(0, 0, 0), Color(255, 255, 255));
    bell.SetBlendBellShape(0.25f, 1.0f);
    EXPECT_EQ(bell.ColourAt(0.25), 0xFFFFFFFFu);
    EXPECT_LT(Channel(bell.ColourAt(0.9), 0), Channel(bell.ColourAt(0.5), 0));

    const Color stops[] = {Color(255, 0, 0), Color(0, 255, 0), Color(0, 0, 255)};
    const REAL at[] = {0.0f, 0.5f, 1.0f};
    LinearGradientBrush three(PointF(0, 0), PointF(100, 0), Color(0, 0, 0), Color(0, 0, 0));
    EXPECT_EQ(three.SetInterpolationColors(stops, at, 3), Ok);
    EXPECT_EQ(three.ColourAt(0.5), 0xFF00FF00u);
    const REAL badAt[] = {0.2f, 1.0f};
    EXPECT_EQ(three.SetInterpolationColors(stops, badAt, 2), InvalidParameter);
}

// Painted, a linear gradient shows each point's own colour (within the two levels the painter's
// colour table rounds to): colours handed over as their own stops where they run straight
// between them, and sampled where they turn at once (two stops at one position).
TEST(GdiPlus, PaintedLinearGradientShowsEveryPointsOwnColour)
{
    struct Case {
        const char* name;
        std::vector<Color> colours;
        std::vector<REAL> positions;
        int blend;  // 0 colour list, 1 triangle, 2 bell
    };
    const std::vector<Case> cases = {
        {"three stops", {Color(255, 0, 0), Color(255, 255, 0), Color(0, 0, 255)}, {0.0f, 0.3f, 1.0f}, 0},
        {"step", {Color(255, 0, 0), Color(0, 200, 0), Color(0, 0, 255), Color(0, 0, 0)}, {0.0f, 0.5f, 0.5f, 1.0f}, 0},
        {"triangle", {}, {}, 1},
        {"bell", {}, {}, 2},
    };
    constexpr int kWidth = 200;
    for (const Case& k : cases) {
        LinearGradientBrush brush(PointF(0, 0), PointF(kWidth, 0), Color(10, 20, 30), Color(250, 240, 5));
        if (k.blend == 1) brush.SetBlendTriangularShape(0.3f, 1.0f);
        else if (k.blend == 2) brush.SetBlendBellShape(0.6f, 0.8f);
        else brush.SetInterpolationColors(k.colours.data(), k.positions.data(), int(k.colours.size()));
        brush.SetWrapMode(WrapModeClamp);
        Bitmap b(kWidth, 1);
        Graphics g(&b);
        g.FillRectangle(&brush, RectF(0, 0, kWidth, 1));
        int worst = 0, where = 0;
        for (int x = 0; x < kWidth; ++x) {
            const ARGB own = brush.ColourAt((x + 0.5) / kWidth), got = At(b, x, 0);
            for (int shift = 0; shift < 24; shift += 8) {
                const int off = std::abs(Channel(own, shift) - Channel(got, shift));
                // The step itself lies between two pixels; the one it falls in may take either side.
                if (off > worst && std::abs(x - kWidth / 2) > 1) {
                    worst = off;
                    where = x;
                }
            }
        }
        EXPECT_LE(worst, 2) << k.name << " at x = " << where;
    }
}

TEST(GdiPlus, PathGradientGoesFromSurroundToCentreWithFocus)
{
    const PointF square[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    PathGradientBrush g(square, 4);
    g.SetCenterColor(Color(255, 0, 0));
    Color white(255, 255, 255);
    int one = 1;
    g.SetSurroundColors(&white, &one);
    EXPECT_EQ(g.ColourAt(50, 50), 0xFFFF0000u);
    EXPECT_NEAR(Channel(g.ColourAt(99.9f, 50), 8), 255, 2);
    EXPECT_NEAR(Channel(g.ColourAt(75, 50), 8), 128, 3);
    EXPECT_EQ(g.ColourAt(150, 50), 0u);  // outside the boundary

    // With focus scales the centre colour fills the inner half.
    g.SetFocusScales(0.5f, 0.5f);
    EXPECT_EQ(g.ColourAt(70, 50), 0xFFFF0000u);
    EXPECT_NEAR(Channel(g.ColourAt(87.5f, 50), 8), 128, 3);

    // Surround colours per corner are interpolated along the edges.
    PathGradientBrush corners(square, 4);
    const Color cs[] = {Color(255, 0, 0), Color(0, 0, 255), Color(0, 0, 255), Color(255, 0, 0)};
    int four = 4;
    EXPECT_EQ(corners.SetSurroundColors(cs, &four), Ok);
    const ARGB top = corners.ColourAt(50, 0.01f);
    EXPECT_NEAR(Channel(top, 16), 128, 4);
    EXPECT_NEAR(Channel(top, 0), 128, 4);
}

// A fill samples the whole boundary at once; every sample must be the colour of the point
// itself, for a fine circle, a star whose centre is moved off its middle (rays that meet
// several edges), a concave outline with an edge through the centre, and two figures.
TEST(GdiPlus, PathGradientGridIsEveryPointsOwnColour)
{
    std::vector<PointF> circle, star;
    for (int i = 0; i < 200; ++i) {
        const double a = i * 2.0 * 3.14159265358979 / 200;
        circle.emplace_back(REAL(50 + 40 * std::cos(a)), REAL(50 + 40 * std::sin(a)));
    }
    for (int i = 0; i < 10; ++i) {
        const double a = i * 3.14159265358979 / 5;
        const double rad = i % 2 ? 12 : 45;
        star.emplace_back(REAL(50 + rad * std::cos(a)), REAL(50 + rad * std::sin(a)));
    }
    const std::vector<PointF> notch = {{0, 0}, {100, 0}, {100, 100}, {50, 50}, {50, 100}, {0, 100}};
    GraphicsPath twoFigures;
    twoFigures.AddRectangle(RectF(0, 0, 40, 100));
    twoFigures.AddEllipse(RectF(55, 10, 40, 80));
    std::vector<std::unique_ptr<PathGradientBrush>> brushes;
    brushes.push_back(std::make_unique<PathGradientBrush>(circle.data(), int(circle.size())));
    brushes.push_back(std::make_unique<PathGradientBrush>(star.data(), int(star.size())));
    brushes.back()->SetCenterPoint(PointF(35, 60));
    brushes.push_back(std::make_unique<PathGradientBrush>(notch.data(), int(notch.size())));
    brushes.back()->SetCenterPoint(PointF(50, 50));
    brushes.push_back(std::make_unique<PathGradientBrush>(&twoFigures));
    const Color surround[] = {Color(255, 0, 0), Color(0, 0, 255), Color(0, 200, 0)};
    for (std::size_t k = 0; k < brushes.size(); ++k) {
        PathGradientBrush& g = *brushes[k];
        int three = 3;
        g.SetSurroundColors(surround, &three);
        g.SetCenterColor(Color(255, 255, 0));
        if (k == 1) g.SetFocusScales(0.3f, 0.6f);
        constexpr int kSide = 120;
        const double x0 = -10, y0 = -10, step = 120.0 / kSide;
        std::vector<ARGB> grid(kSide * kSide);
        g.SampleGrid(x0, step, kSide, y0, step, kSide, grid.data(), kSide);
        int differing = 0, inside = 0;
        for (int j = 0; j < kSide; ++j)
            for (int i = 0; i < kSide; ++i) {
                const ARGB own = g.ColourAt(REAL(x0 + (i + 0.5) * step), REAL(y0 + (j + 0.5) * step));
                differing += grid[std::size_t(j * kSide + i)] != own;
                inside += own != 0;
            }
        EXPECT_EQ(differing, 0) << "brush " << k;
        EXPECT_GT(inside, kSide * kSide / 16) << "brush " << k;
    }
}

// A colour list is read from bands of the position between boundary and centre: within a
// level of each point's own colour, both for outlines every ray from the centre meets once
// and for the rest (a pentagram drawn in one stroke goes twice round its centre, a centre
// outside the outline, a concave notch, two figures), with and without focus scales.
TEST(GdiPlus, PathGradientColourListGridIsWithinALevelOfEveryPoint)
{
    auto regular = [](int corners, int stride, double radius, double cx, double cy) {
        std::vector<PointF> out;
        for (int i = 0; i < corners; ++i) {
            const double a = (i * stride % corners) * 2.0 * 3.14159265358979 / corners;
            out.emplace_back(REAL(cx + radius * std::cos(a)), REAL(cy + radius * std::sin(a)));
        }
        return out;
    };
    struct Case {
        const char* name;
        std::vector<PointF> outline;
        PointF centre;
        REAL focusX, focusY;
    };
    const std::vector<Case> cases = {
        {"circle", regular(96, 1, 45, 50, 50), {50, 50}, 0, 0},
        {"circle off centre, focused", regular(96, 1, 45, 50, 50), {30, 62}, 0.3f, 0.6f},
        {"clockwise square", {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {50, 50}, 0.5f, 0.5f},
        {"pentagram", regular(5, 2, 48, 50, 50), {50, 50}, 0, 0},
        {"centre outside", regular(6, 1, 30, 50, 50), {95, 50}, 0, 0},
        {"notch", {{0, 0}, {100, 0}, {100, 100}, {50, 50}, {50, 100}, {0, 100}}, {30, 30}, 0, 0},
    };
    const Color colours[] = {Color(255, 0, 0), Color(255, 255, 0), Color(40, 0, 0, 255)};
    const REAL positions[] = {0.0f, 0.5f, 1.0f};
    for (const Case& k : cases) {
        PathGradientBrush g(k.outline.data(), int(k.outline.size()));
        g.SetInterpolationColors(colours, positions, 3);
        g.SetCenterPoint(k.centre);
        g.SetFocusScales(k.focusX, k.focusY);
        constexpr int kSide = 130;
        const double x0 = -15, y0 = -15, step = 130.0 / kSide;
        std::vector<ARGB> grid(kSide * kSide);
        g.SampleGrid(x0, step, kSide, y0, step, kSide, grid.data(), kSide);
        int worst = 0, inside = 0, wrongSide = 0;
        for (int j = 0; j < kSide; ++j)
            for (int i = 0; i < kSide; ++i) {
                const ARGB own = g.ColourAt(REAL(x0 + (i + 0.5) * step), REAL(y0 + (j + 0.5) * step));
                const ARGB got = grid[std::size_t(j * kSide + i)];
                inside += own != 0;
                wrongSide += (own == 0) != (got == 0);
                for (int shift = 0; shift < 32; shift += 8)
                    worst = std::max(worst, std::abs(Channel(own, shift) - Channel(got, shift)));
            }
        EXPECT_EQ(wrongSide, 0) << k.name;
        EXPECT_LE(worst, 1) << k.name;
        EXPECT_GT(inside, kSide * kSide / 16) << k.name;
    }
}

TEST(GdiPlus, TextureWrapModesMirrorAlternateTiles)
{
    Bitmap tile(2, 1);
    tile.SetPixel(0, 0, Color(255, 0, 0));
    tile.SetPixel(1, 0, Color(0, 0, 255));
    struct Case {
        WrapMode mode;
        ARGB third;  // pixel x = 2
    };
    for (const Case k : {Case{WrapModeTile, 0xFFFF0000u}, Case{WrapModeTileFlipX, 0xFF0000FFu},
                         Case{WrapModeClamp, 0xFFFFFFFFu}}) {
        Bitmap out(4, 1);
        Graphics g(&out);
        g.Clear(Color(255, 255, 255));
        TextureBrush brush(&tile, k.mode);
        g.FillRectangle(&brush, Rect(0, 0, 4, 1));
        EXPECT_EQ(At(out, 0, 0), 0xFFFF0000u) << k.mode;
        EXPECT_EQ(At(out, 2, 0), k.third) << k.mode;
    }
}

TEST(GdiPlus, ClipRegionsLimitDrawing)
{
    Bitmap b(10, 10);
    Graphics g(&b);
    g.Clear(Color(255, 255, 255));
    GraphicsPath p;
    p.AddRectangle(RectF(0, 0, 5, 5));
    Region r(&p);
    r.Exclude(RectF(0, 0, 2, 2));
    g.SetClip(&r);
    SolidBrush black(Color(0, 0, 0));
    g.FillRectangle(&black, RectF(0, 0, 10, 10));
    EXPECT_EQ(At(b, 1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(At(b, 3, 3), 0xFF000000u);
    EXPECT_EQ(At(b, 6, 6), 0xFFFFFFFFu);
    EXPECT_TRUE(r.IsVisible(3, 3));
    EXPECT_FALSE(r.IsVisible(1, 1));
}

// A gradient over a path that is a rectangle of whole pixels goes the painter's rectangle way;
// it must cover the pixels the path does and colour them alike: the same rectangle with one
// more point on a side (which keeps it off that way) is the yardstick.
TEST(GdiPlus, AGradientOverARectangularPathFillsThePixelsOfThePath)
{
    LinearGradientBrush brush(PointF(3, 0), PointF(27, 0), Color(255, 0, 0), Color(0, 0, 255));
    auto fill = [&](const std::vector<PointF>& corners) {
        auto b = std::make_unique<Bitmap>(32, 16);
        Graphics g(b.get());
        g.Clear(Color(255, 255, 255));
        GraphicsPath path;
        path.AddLines(corners.data(), static_cast<int>(corners.size()));
        path.CloseFigure();
        g.FillPath(&brush, &path);
        return b;
    };
    const std::vector<std::vector<PointF>> shapes = {
        {{3, 2}, {27, 2}, {27, 13}, {3, 13}},       // across first
        {{27, 13}, {27, 2}, {3, 2}, {3, 13}},       // up first, from the far corner
    };
    for (const auto& corners : shapes) {
        std::vector<PointF> yardstick = corners;
        const PointF a = corners[0], b = corners[1];
        yardstick.insert(yardstick.begin() + 1, PointF((a.X + b.X) / 2, (a.Y + b.Y) / 2));
        const auto got = fill(corners), want = fill(yardstick);
        int differ = 0, painted = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x) {
                differ += At(*got, x, y) != At(*want, x, y);
                painted += At(*got, x, y) != 0xFFFFFFFFu;
            }
        EXPECT_EQ(differ, 0);
        EXPECT_EQ(painted, 24 * 11);
    }
}

// The picture's pixels: colour modes, picking, colour lists and reduction, resampling and
// cropping, checked pixel by pixel on small pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <QImage>

#include "foundation/dsize.h"
#include "foundation/finitecheck.h"
#include "foundation/kvxform.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/qtbackend.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/curves/polycurve.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/freeline.h"
#include "shapes/core/locate.h"
#include "shapes/core/transformparams.h"
#include "tests/shapes/bitmaps/bitmaptestsupport.h"

namespace {

using bitmaptest::Fill;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kDarkGrey = RGB(60, 60, 60);
constexpr COLORREF kLightGrey = RGB(200, 200, 200);

std::vector<COLORREF> Pixels(const CKVImage& image)
{
    std::vector<COLORREF> p;
    image.ReadPixels(&p);
    return p;
}

TEST(BitmapModes, DerivedPicturesByMode)
{
    COSBitmap bmp;
    Fill(bmp, 4, 1, {kWhite, kBlack, kDarkGrey, kLightGrey});
    struct Case {
        int mode;
        int inverted;
        std::vector<COLORREF> expected;
    };
    const Case cases[] = {
        {kBitmapFullColour, 0, {kWhite, kBlack, kDarkGrey, kLightGrey}},
        {kBitmapFullColour, 1, {kBlack, kWhite, RGB(195, 195, 195), RGB(55, 55, 55)}},
        // Luminance 0..240: white is 240, not 255.
        {kBitmapGreyscale, 0, {RGB(240, 240, 240), kBlack, RGB(56, 56, 56), RGB(188, 188, 188)}},
        {kBitmapBlackWhite, 0, {kWhite, kBlack, kBlack, kWhite}},
        // Inverted black and white shows the dark colour for light pixels.
        {kBitmapBlackWhite, 1, {kBlack, kWhite, kWhite, kBlack}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.inverted);
        bmp.SetInverted(c.inverted);
        bmp.SetColourMode(c.mode);
        EXPECT_EQ(Pixels(*bmp.CurrentImage()), c.expected);
        EXPECT_EQ(Pixels(bmp.m_image), (std::vector<COLORREF>{kWhite, kBlack, kDarkGrey, kLightGrey}));
    }
}

TEST(BitmapModes, GreyWhiteIsStillKeyWithDefaultTolerance)
{
    COSBitmap bmp;
    Fill(bmp, 1, 1, {kWhite});
    bmp.SetColourMode(kBitmapGreyscale);
    bmp.SetTransparency(TRUE);
    EXPECT_TRUE(bmp.IsKeyColour(RGB(240, 240, 240)));
    EXPECT_FALSE(bmp.IsKeyColour(RGB(222, 240, 240)));
}

TEST(BitmapModes, HideWhiteOffRefusedWhenKeyNotWhite)
{
    COSBitmap bmp;
    Fill(bmp, 1, 1, {kWhite});
    EXPECT_TRUE(bmp.SetHideWhite(TRUE));
    bmp.SetKeyColour(kRed);
    EXPECT_FALSE(bmp.SetHideWhite(FALSE));
    EXPECT_EQ(bmp.m_transparent, 1);
}

TEST(BitmapPick, PixelUnderPointAndBottomRow)
{
    // Two rows: top row red and black, bottom row white and grey; two millimetres per pixel.
    COSBitmap bmp;
    Fill(bmp, 2, 2, {kRed, kBlack, kWhite, kDarkGrey});
    bmp.m_xform = CKVXForm(2, 0, 0, 2, 10, 20);
    bmp.Recalc();
    struct Case {
        CDPoint point;
        BOOL found;
        COLORREF colour;
    };
    const Case cases[] = {
        {{10.5, 20.5}, TRUE, kWhite},   // the bottom row is pickable
        {{13.9, 21.9}, TRUE, kDarkGrey},
        {{10.1, 23.9}, TRUE, kRed},
        {{12.0, 22.0}, TRUE, kBlack},
        {{14.5, 21.0}, FALSE, 0},
    };
    for (const Case& c : cases) {
        COLORREF colour = 0;
        EXPECT_EQ(bmp.PixelAt(c.point, &colour, nullptr), c.found) << c.point.x << "," << c.point.y;
        if (c.found) {
            EXPECT_EQ(colour, c.colour) << c.point.x << "," << c.point.y;
        }
    }
    // A key pixel is not part of the shape for picking.
    bmp.SetTransparency(TRUE);
    EXPECT_FALSE(bmp.ContainsPoint(CDPoint(10.5, 20.5), nullptr));
    EXPECT_TRUE(bmp.ContainsPoint(CDPoint(10.5, 23.5), nullptr));
}

TEST(BitmapTransform, RotatedCopyKeepsPixelsAndMapsCorners)
{
    COSBitmap bmp;
    Fill(bmp, 2, 1, {kRed, kBlack});
    ShapeResult code = kResultDone;
    std::unique_ptr<CShape> turned(bmp.Rotate(CDPoint(0, 0), 90.0, nullptr, kLayerAny, &code, nullptr));
    ASSERT_TRUE(turned);
    const CDRect e = turned->StoredExtent();
    EXPECT_NEAR(e.left, -1.0, 1e-6);
    EXPECT_NEAR(e.right, 0.0, 1e-6);
    EXPECT_NEAR(e.top, 2.0, 1e-6);
    COLORREF colour = 0;
    ASSERT_TRUE(static_cast<COSBitmap*>(turned.get())->PixelAt(CDPoint(-0.5, 1.5), &colour, nullptr));
    EXPECT_EQ(colour, kBlack);
    std::unique_ptr<CShape> scaled(bmp.AlterSize(CDPoint(0, 0), 3.0, 2.0, nullptr, nullptr, kLayerAny, &code, nullptr));
    EXPECT_NEAR(scaled->StoredExtent().right, 6.0, 1e-9);
    EXPECT_NEAR(scaled->StoredExtent().top, 2.0, 1e-9);
}

// A picture near the edge of the coordinate range mirrors and stretches about an axis near it,
// though the drawing's origin mapped about that axis would lie past the range.
TEST(BitmapTransform, APictureFarFromTheOriginMirrorsAboutANearAxis)
{
    const double far = kCoordinateRange * 0.8;
    COSBitmap bmp;
    Fill(bmp, 2, 1, {kRed, kBlack});
    bmp.m_xform = CKVXForm(1, 0, 0, 1, far, 0);
    bmp.Recalc();
    CFreeLine axis(1.0, 0.0, -(far + 10.0), 1);   // x = far + 10
    ShapeResult code = kResultDone;
    std::unique_ptr<CShape> mirrored(bmp.Mirror(&axis, nullptr, kLayerAny, &code, nullptr));
    ASSERT_TRUE(mirrored) << code;
    EXPECT_NEAR(mirrored->StoredExtent().left, far + 18.0, 1e-6);
    EXPECT_NEAR(mirrored->StoredExtent().right, far + 20.0, 1e-6);
    COLORREF colour = 0;
    ASSERT_TRUE(static_cast<COSBitmap*>(mirrored.get())->PixelAt(CDPoint(far + 19.5, 0.5), &colour, nullptr));
    EXPECT_EQ(colour, kRed);
    std::unique_ptr<CShape> stretched(bmp.Stretch(&axis, 2.0, nullptr, kLayerAny, &code, nullptr));
    ASSERT_TRUE(stretched) << code;
    EXPECT_NEAR(stretched->StoredExtent().left, far - 10.0, 1e-6);
}

TEST(BitmapColours, ListsRepresentativesAndReduction)
{
    COSBitmap bmp;
    Fill(bmp, 6, 1, {kRed, kWhite, kRed, RGB(250, 250, 250), kRed, kBlack});
    int aborted = 0;
    bmp.BuildColourLists(0, &aborted);
    ASSERT_EQ(bmp.m_colourCount, 4);
    EXPECT_EQ(bmp.m_colours[0], kRed);
    EXPECT_EQ(bmp.m_colourFreq[0], 3u);
    EXPECT_EQ(bmp.m_colours[1], kWhite);   // equal counts keep their first appearance order
    std::vector<COLORREF> picked;
    int found = 0;
    bmp.FindDistinctColours(4, 0, &picked, &found);
    EXPECT_EQ(found, 4);
    bmp.FindDistinctColours(4, 10, &picked, &found);
    EXPECT_EQ(found, 3);   // near-white falls into white's range

    // A pixel equally near two targets goes to the lower index; white is made transparent.
    COSBitmap reduce;
    Fill(reduce, 3, 1, {RGB(0, 0, 10), kWhite, RGB(0, 0, 22)});
    const COLORREF targets[] = {kBlack, RGB(0, 0, 20), kWhite};
    const COLORREF replacements[] = {RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3)};
    const int flags[] = {1, 1, 0};
    reduce.ReduceColours(targets, replacements, flags, 8, 3, FALSE, 0, &aborted);
    EXPECT_EQ(Pixels(reduce.m_image), (std::vector<COLORREF>{RGB(1, 1, 1), kWhite, RGB(2, 2, 2)}));
    EXPECT_EQ(reduce.m_transparent, 1);
    EXPECT_EQ(reduce.m_keyColourFull, kWhite);
    EXPECT_EQ(reduce.m_keyToleranceFull, 0);
}

TEST(BitmapColours, CommitInvertedBlackAndWhiteLooksTheSame)
{
    COSBitmap bmp;
    Fill(bmp, 2, 1, {kWhite, kDarkGrey});
    bmp.SetInverted(TRUE);
    bmp.SetColourMode(kBitmapBlackWhite);
    const std::vector<COLORREF> shown = Pixels(*bmp.CurrentImage());
    bmp.CommitBlackAndWhite();
    EXPECT_EQ(bmp.m_colourMode, kBitmapFullColour);
    EXPECT_EQ(bmp.m_inverted, 1);
    EXPECT_EQ(Pixels(*bmp.CurrentImage()), shown);
}

TEST(BitmapSize, LoadSizesAndResampling)
{
    COSBitmap bmp;
    Fill(bmp, 40, 20, std::vector<COLORREF>(800, kRed));
    bmp.SetPixelSize(TRUE, 3, CDSize(0, 0), 300);
    EXPECT_NEAR(bmp.m_xform.m11, 25.4 / 300, 1e-12);
    bmp.SetPixelSize(FALSE, 0, CDSize(100, 50), 72);
    EXPECT_NEAR(bmp.StoredExtent().right, 100.0, 1e-9);
    EXPECT_NEAR(bmp.StoredExtent().top, 50.0, 1e-9);
    int error = 0;
    ASSERT_TRUE(bmp.Resample(20, 10, TRUE, &error));
    EXPECT_EQ(bmp.GetImageSize().cx, 20);
    EXPECT_NEAR(bmp.StoredExtent().right, 100.0, 1e-9);   // the drawn size stays

    // The pixel limit keeps the shape and is never passed; a thin picture keeps one pixel
    // across and gives the rest of its share to its length.
    struct Limit {
        int w, h;
        long long limit;
        int limitedW, limitedH;
    };
    for (const Limit& c : {Limit{100, 1, 50, 50, 1}, Limit{1, 100, 50, 1, 50}, Limit{30000, 1, 100, 100, 1},
                           Limit{1000, 1000, 163374, 404, 404}, Limit{3000, 1000, 163374, 699, 233},
                           Limit{300, 2, 100, 100, 1}, Limit{10, 10, 100, 10, 10}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " within " + std::to_string(c.limit));
        COSBitmap picture;
        Fill(picture, c.w, c.h, std::vector<COLORREF>(static_cast<size_t>(c.w) * c.h, kBlack));
        EXPECT_EQ(picture.LimitPixelCount(c.limit) != FALSE, c.limitedW != c.w || c.limitedH != c.h);
        EXPECT_EQ(picture.GetImageSize().cx, c.limitedW);
        EXPECT_EQ(picture.GetImageSize().cy, c.limitedH);
    }
}

// The size traced at a resolution: width and height each in proportion between the size the
// pixel limit gives and the picture's own, rounded half up.
TEST(BitmapSize, TraceSizeGoesFromTheLimitedSizeToTheFullOne)
{
    struct Case {
        int w, h, resolution;
        LONG tracedW, tracedH;
    };
    constexpr long long kLimit = 163374;
    for (const Case& c : {Case{1000, 1000, 0, 404, 404}, Case{1000, 1000, 50, 702, 702}, Case{1000, 1000, 100, 1000, 1000},
                          Case{3000, 1000, 50, 1850, 617}, Case{300, 200, 50, 300, 200}, Case{1000, 1000, 150, 1000, 1000}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " at " + std::to_string(c.resolution));
        const SIZE traced = COSBitmap::TraceSizeAt(c.w, c.h, kLimit, c.resolution);
        EXPECT_EQ(traced.cx, c.tracedW);
        EXPECT_EQ(traced.cy, c.tracedH);
    }
}

// A picture file with see-through parts shows the paper's white there, not the colour the file
// keeps under them (black, for most), and half see-through pixels are blended with the white.
TEST(BitmapSize, SeeThroughPartsOfALoadedPictureAreWhite)
{
    // Full colour, and a palette picture whose see-through entry is lost when it becomes 24-bit.
    QImage full(3, 1, QImage::Format_ARGB32);
    QImage palette(3, 1, QImage::Format_Indexed8);
    palette.setColorTable({qRgba(0, 0, 0, 0), qRgba(255, 0, 0, 128), qRgba(0, 0, 255, 255)});
    for (int x = 0; x < 3; ++x) {
        full.setPixel(x, 0, palette.colorTable()[x]);
        palette.setPixel(x, 0, static_cast<uint>(x));
    }
    for (const QImage& file : {full, palette}) {
        SCOPED_TRACE(file.format());
        const std::string path = ::testing::TempDir() + "/see_through.png";
        ASSERT_TRUE(file.save(QString::fromStdString(path)));
        COSBitmap picture;
        ASSERT_EQ(picture.LoadImageFile(path.c_str(), TRUE, 0, CDSize(30, 10), 0), 0u);
        EXPECT_EQ(Pixels(picture.m_image), (std::vector<COLORREF>{kWhite, RGB(255, 127, 127), RGB(0, 0, 255)}));
        EXPECT_FALSE(picture.m_image.HasAlpha());
    }
}

TEST(BitmapSize, CropKeepsThePartWhereItWasDrawn)
{
    COSBitmap bmp;
    Fill(bmp, 4, 4, {kRed, kRed, kRed, kRed, kRed, kBlack, kWhite, kRed, kRed, kDarkGrey, kLightGrey, kRed,
                     kRed, kRed, kRed, kRed});
    COSBitmap window;
    Fill(window, 2, 2, std::vector<COLORREF>(4, kBlack));
    window.m_xform = CKVXForm(1, 0, 0, 1, 1, 1);
    window.Recalc();
    CTransformParams params;
    bmp.CropToShape(&window, &params);
    EXPECT_EQ(Pixels(bmp.m_image), (std::vector<COLORREF>{kBlack, kWhite, kDarkGrey, kLightGrey}));
    EXPECT_NEAR(bmp.StoredExtent().left, 1.0, 1e-9);
    EXPECT_NEAR(bmp.StoredExtent().bottom, 1.0, 1e-9);
}

}  // namespace

namespace {

bool Near(COLORREF a, COLORREF b)
{
    constexpr int kBlend = 12;
    return std::abs(GetRValue(a) - GetRValue(b)) <= kBlend && std::abs(GetGValue(a) - GetGValue(b)) <= kBlend
        && std::abs(GetBValue(a) - GetBValue(b)) <= kBlend;
}

// Draws the picture into an image at 10 device pixels per millimetre, y up, origin bottom left.
QImage DrawnAt(COSBitmap& bmp, int size, const std::function<void(CDrawParams*)>& draw = {})
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(0xFF808080u);
    {
        auto dc = CreateImageDC(&image);
        CDrawParams ctx;
        ctx.m_pDC = dc.get();
        ctx.m_map.worldToDeviceX = 10.0;
        ctx.m_map.worldToDeviceY = -10.0;
        ctx.m_map.deviceToWorldX = 0.1;
        ctx.m_map.deviceToWorldY = -0.1;
        ctx.m_map.worldOriginY = size / 10.0;
        ctx.m_updateRect = CDRect(-1e6, 1e6, 1e6, -1e6);
        if (draw)
            draw(&ctx);
        else
            bmp.Draw(&ctx);
    }
    return image;
}

TEST(BitmapDraw, PixelsLandWhereTheTransformPutsThemAndKeysStayUndrawn)
{
    COSBitmap bmp;
    Fill(bmp, 2, 2, {kRed, kBlack, kWhite, RGB(0, 0, 255)});
    bmp.m_xform = CKVXForm(2, 0, 0, 2, 1, 1);   // 2 mm pixels, bottom left at (1, 1)
    bmp.Recalc();
    QImage image = DrawnAt(bmp, 60);
    // Device y grows downwards: drawing y = 6 - device y / 10.
    auto at = [&](double x, double y) {
        const QRgb v = image.pixel(static_cast<int>(x * 10), static_cast<int>((6.0 - y) * 10));
        return RGB(qRed(v), qGreen(v), qBlue(v));
    };
    // Magnified pictures are smoothed: pixel centres keep their colour within a small blend.
    EXPECT_TRUE(Near(at(2, 4), kRed));   // top row at the top
    EXPECT_TRUE(Near(at(4, 4), kBlack));
    EXPECT_TRUE(Near(at(2, 2), kWhite));
    EXPECT_TRUE(Near(at(4, 2), RGB(0, 0, 255)));
    EXPECT_EQ(at(0.5, 0.5), RGB(128, 128, 128));   // outside the picture
    if (const char* folder = std::getenv("OSTRELA_TEST_IMAGES"); folder && *folder)
        image.save(QString::fromStdString(std::string(folder) + "/bitmap_draw.png"));
    bmp.SetTransparency(TRUE);
    image = DrawnAt(bmp, 60);
    EXPECT_TRUE(Near(at(2, 2), RGB(128, 128, 128)));   // the white key pixel lets the background through
    EXPECT_TRUE(Near(at(2, 4), kRed));
    // The dialogs' preview shows the key pixels in the colour it is given; the picture keeps its
    // transparency.
    const COLORREF kGreen = RGB(0, 255, 0);
    image = DrawnAt(bmp, 60, [&](CDrawParams* ctx) { bmp.DrawPreview(ctx, kGreen, TRUE); });
    EXPECT_TRUE(Near(at(2, 2), kGreen));
    EXPECT_TRUE(Near(at(2, 4), kRed));
    EXPECT_EQ(bmp.m_transparent, 1);
}

// A clip path round a picture becomes a group no longer when it is a rectangle on pixel edges:
// the picture is cut down to it. Elsewhere the cut picture stays clipped by the mask.
TEST(PictureClipGroup, APictureIsCutToItsClipPath)
{
    struct Case {
        const char* name;
        std::vector<CDPoint> outline;   // a rectangle's two corners, or a triangle
        bool grouped;
        int width, height;   // of the cut picture, in pixels
    };
    const Case cases[] = {
        {"rectangle on pixel edges", {{2, 2}, {12, 8}}, false, 10, 6},
        {"rectangle between pixel edges", {{2.5, 2}, {12, 8}}, true, 10, 6},
        {"triangle", {{2, 2}, {12, 2}, {2, 8}, {2, 2}}, true, 10, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COSBitmap picture;
        bitmaptest::Fill(picture, 20, 10, std::vector<COLORREF>(200, RGB(9, 9, 9)));
        CPath clip(1, kPathClip);
        if (c.outline.size() == 2) {
            clip.SetToRectangle(CDRect(c.outline[0].x, c.outline[1].y, c.outline[1].x, c.outline[0].y));
        } else {
            auto* poly = new CPolyCurve(1);
            for (size_t i = 0; i < c.outline.size(); ++i)
                poly->InsertNodes(c.outline[i], i == 0 ? kNodeMoveTo : kNodeLineTo);
            poly->Recalc();
            clip.AddSegment(poly);
        }
        clip.Recalc();
        clip.SetClipTarget(&picture);
        int failed = 0;
        std::unique_ptr<CShape> made(clip.MakeClipGroup(0, &failed));
        ASSERT_NE(made, nullptr);
        const COSBitmap* cut = dynamic_cast<const COSBitmap*>(made.get());
        if (auto* group = dynamic_cast<CGroup*>(made.get())) {
            ASSERT_EQ(group->GetMembers().CountShapes(), 1);
            cut = dynamic_cast<const COSBitmap*>(group->GetMembers().GetFirstShape());
        }
        EXPECT_EQ(dynamic_cast<CGroup*>(made.get()) != nullptr, c.grouped);
        ASSERT_NE(cut, nullptr);
        EXPECT_EQ(cut->GetImageSize().cx, c.width);
        EXPECT_EQ(cut->GetImageSize().cy, c.height);
        EXPECT_NEAR(std::min(cut->StoredExtent().left, cut->StoredExtent().right), 2.0, 1e-9);
        // The picture in the drawing keeps its pixels.
        EXPECT_EQ(picture.GetImageSize().cx, 20);
    }
    // Kept whole when asked.
    COSBitmap picture;
    bitmaptest::Fill(picture, 20, 10, std::vector<COLORREF>(200, RGB(9, 9, 9)));
    CPath clip(1, kPathClip);
    clip.SetToRectangle(CDRect(2, 8, 12, 2));
    clip.Recalc();
    clip.SetClipTarget(&picture);
    int failed = 0;
    std::unique_ptr<CShape> made(clip.MakeClipGroup(1, &failed));
    auto* group = dynamic_cast<CGroup*>(made.get());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(static_cast<const COSBitmap*>(group->GetMembers().GetFirstShape())->GetImageSize().cx, 20);
}

// A picture's silhouette: what it shows in the colour given, its undrawn pixels in the
// background colour, which stays undrawn.
TEST(PictureSilhouette, ShownPixelsTakeTheColourAndUndrawnOnesTheBackground)
{
    COSBitmap bmp;
    bitmaptest::Fill(bmp, 2, 1, {RGB(255, 255, 255), RGB(40, 90, 10)});
    for (const BOOL transparent : {TRUE, FALSE}) {
        SCOPED_TRACE(transparent);
        bmp.SetTransparency(transparent);
        ShapeResult code = kResultDone;
        CTransformParams params;
        std::unique_ptr<CShape> made(bmp.MakeSilhouette(RGB(250, 250, 250), static_cast<int>(RGB(0, 0, 0)), 0,
                                                        kLayerAny, &code, &params));
        auto* silhouette = dynamic_cast<COSBitmap*>(made.get());
        ASSERT_NE(silhouette, nullptr);
        std::vector<COLORREF> px;
        ASSERT_TRUE(silhouette->Image().ReadPixels(&px));
        EXPECT_EQ(px[0], transparent ? RGB(0, 0, 0) : RGB(250, 250, 250));
        EXPECT_EQ(px[1], RGB(250, 250, 250));
        EXPECT_EQ(silhouette->m_keyColourFull, RGB(0, 0, 0));
    }
}

}  // namespace

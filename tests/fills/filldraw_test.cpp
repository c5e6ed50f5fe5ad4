// Every fill kind painted on closed shapes, compared with stored pictures (tests/data/fills).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "fills/hatchvar.h"
#include "fills/tilefillvar.h"
#include "tests/fills/fillpolygon.h"
#include "tests/support/referencepicture.h"

namespace {

// Gradients and resampled pictures are smooth: a channel step or two between machines is fine.
const PictureTolerance kSmooth{3, 0.002};

void ExpectPicture(FillSurface& s, const char* name)
{
    ExpectMatchesReference(s.Finish(), "fills", name, kSmooth);
}

CGraduatedFillVar* Gradient(CShapeBrush* brush) { return static_cast<CGraduatedFillVar*>(brush->EditFill()); }

void SetStops(CGraduatedFillVar* g, std::vector<DWORD> colours, std::vector<float> positions)
{
    g->m_stopColours = std::move(colours);
    g->m_stopPositions = std::move(positions);
}

// A picture that shows which way up and round it is: a red field, a blue right column, a green
// top-left block.
QByteArray MarkerPicture()
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(QColor(220, 40, 40));
    QPainter p(&image);
    p.fillRect(16, 0, 8, 16, QColor(40, 40, 220));
    p.fillRect(0, 0, 8, 6, QColor(30, 180, 30));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

TEST(FillPictures, VectorHatchAtAnglesAndCrossed)
{
    FillSurface s(260, 70);
    const double angles[] = {0.0, 45.0, 120.0, 30.0};
    for (int i = 0; i < 4; ++i) {
        CShapeBrush brush(kFillHatch, RGB(0, 0, 160));
        brush.SetFillAngle(angles[i]);
        brush.SetFillSpacing(4.0);
        brush.SetOptionA(i == 3);   // the last one cross-hatched
        NewRect(3 + i * 32, -3, 28, 28, brush)->Draw(&s.ctx);
    }
    ExpectPicture(s, "hatch_angles");
}

TEST(FillPictures, LinearGradientsWithStopsBlendsAndTiles)
{
    FillSurface s(290, 130);
    // Three stops, left to right.
    CShapeBrush stops(kFillGraduated);
    SetStops(Gradient(&stops), {0xFFFF0000, 0xFFFFFF00, 0xFF0000FF}, {0.0f, 0.5f, 1.0f});
    NewRect(3, -3, 40, 30, stops)->Draw(&s.ctx);
    // Turned by 90 degrees, with the bell blend between black and white.
    CShapeBrush bell(kFillGraduated);
    Gradient(&bell)->m_tileRotation = 90.0;
    Gradient(&bell)->m_useBlend = 1;
    Gradient(&bell)->m_blendMode = kBlendBell;
    NewRect(50, -3, 40, 30, bell)->Draw(&s.ctx);
    // Triangular blend: dark at both ends, light at the focus.
    CShapeBrush triangle(kFillGraduated);
    Gradient(&triangle)->m_useBlend = 1;
    Gradient(&triangle)->m_blendMode = kBlendTriangle;
    Gradient(&triangle)->m_triangleFocus = 0.3f;
    NewRect(97, -3, 40, 30, triangle)->Draw(&s.ctx);
    // Tiled in four columns, every second repeat mirrored.
    CShapeBrush tiled(kFillGraduated);
    CGraduatedFillVar* t = Gradient(&tiled);
    t->m_sizeMode = kTileColumnsRows;
    t->m_columns = 4.0;
    t->m_reflect = 1;
    SetStops(t, {0xFF008000, 0xFFFFFFFF}, {0.0f, 1.0f});
    NewRect(3, -36, 134, 12, tiled)->Draw(&s.ctx);
    // A first stop at 0.25 holds its colour from 0 to 0.25.
    CShapeBrush late(kFillGraduated);
    SetStops(Gradient(&late), {0xFF000000, 0xFFFFFFFF}, {0.25f, 1.0f});
    NewRect(3, -50, 134, 12, late)->Draw(&s.ctx);
    ExpectPicture(s, "gradient_linear");
}

TEST(FillPictures, ShapeAndRadialGradients)
{
    FillSurface s(330, 240);
    const int contours[] = {kContourOwn, kContourCircle, kContourEllipse, kContourSquare,
                            kContourRectangle, kContourPolygon, kContourStar};
    for (int i = 0; i < 7; ++i) {
        CShapeBrush brush(kFillGraduated);
        CGraduatedFillVar* g = Gradient(&brush);
        g->m_gradientType = kGradientShape;
        g->m_contourKind = contours[i];
        g->m_vertices = 5;
        SetStops(g, {0xFF000080, 0xFF00C0FF, 0xFFFFFFFF}, {0.0f, 0.6f, 1.0f});
        if (i % 2) {
            g->m_useBlend = 1;
            g->m_blendMode = kBlendTriangle;
        }
        const double x = 3 + (i % 4) * 40, y = -3 - (i / 4) * 36;
        if (i == 0)
            NewStar(x + 17, y - 16, 16, 7, 5, brush)->Draw(&s.ctx);
        else
            NewRect(x, y, 34, 32, brush)->Draw(&s.ctx);
    }
    // Radial: rings from the white centre point out through the later stops to blue.
    CShapeBrush radial(kFillGraduated);
    CGraduatedFillVar* r = Gradient(&radial);
    r->m_gradientType = kGradientRadial;
    r->m_centreColour = 0xFFFFFFFF;
    SetStops(r, {0xFFFF0000, 0xFF00C000, 0xFF0000FF}, {0.0f, 0.5f, 1.0f});
    NewRect(123, -39, 34, 32, radial)->Draw(&s.ctx);
    // Tiled shape gradient: circles in a 3 x 2 grid.
    CShapeBrush tiled(kFillGraduated);
    CGraduatedFillVar* t = Gradient(&tiled);
    t->m_gradientType = kGradientShape;
    t->m_contourKind = kContourCircle;
    t->m_sizeMode = kTileColumnsRows;
    t->m_columns = 3.0;
    t->m_rows = 2.0;
    t->m_keepAspect = 0;
    NewRect(3, -75, 60, 40, tiled)->Draw(&s.ctx);
    ExpectPicture(s, "gradient_shapes");
}

TEST(FillPictures, TexturesInEachWrapMode)
{
    FillSurface s(300, 60);
    const QByteArray png = MarkerPicture();
    for (int layout = 0; layout < 4; ++layout) {
        CShapeBrush brush(kFillTexture);
        auto* t = static_cast<CTextureFillVar*>(brush.EditFill());
        ASSERT_TRUE(t->SetImageBytes(png.data(), static_cast<std::size_t>(png.size())));
        t->m_sizeMode = kTileFixedSize;
        t->m_tileWidth = 12.0;
        t->m_layout = layout;
        NewRect(3 + layout * 37, -3, 33, 24, brush)->Draw(&s.ctx);
    }
    ExpectPicture(s, "texture_wrap_modes");
}

TEST(FillPictures, PatternTiles)
{
    FillSurface s(240, 70);
    CShapeBrush triangleFill(kFillSolid, RGB(200, 100, 0));
    auto triangle = std::make_unique<CFillPolygon>(std::vector<CDPoint>{{0, 0}, {10, 0}, {0, -8}}, triangleFill);
    for (int layout = 0; layout < 4; layout += 3) {
        CShapeBrush brush(kFillPattern);
        auto* p = static_cast<CPatternFillVar*>(brush.EditFill());
        p->m_pattern.reset(triangle->CreateCopy(FALSE));
        p->m_sizeMode = kTileColumnsRows;
        p->m_columns = 4.0;
        p->m_rows = 3.0;
        p->m_keepAspect = 0;
        p->m_layout = layout;
        p->m_transparentBackground = layout == 0;
        p->m_backgroundColour = RGB(230, 230, 255);
        NewRect(3 + layout * 18, -3, 48, 30, brush)->Draw(&s.ctx);
    }
    // A context that lays patterns out as geometry still has them painted while the shape holds
    // no tiles of its own.
    FillSurface geometry(60, 40);
    geometry.ctx.m_vectorFillPattern = 1;
    CShapeBrush brush(kFillPattern);
    static_cast<CPatternFillVar*>(brush.EditFill())->m_pattern.reset(triangle->CreateCopy(FALSE));
    NewRect(3, -3, 20, 16, brush, FALSE)->Draw(&geometry.ctx);
    const QImage painted = geometry.Finish();
    EXPECT_EQ(painted.pixel(10, 8) & 0xFFFFFF, 0xC86400u);   // inside the triangle's tile
    ExpectPicture(s, "pattern_tiles");
}

// A screen context that draws plain GDI (the view's usual one) takes GDI+ for gradient, texture
// and pattern bodies alone: they come out as in a GDI+ context, and the context is plain GDI
// again afterwards.
TEST(FillPictures, APlainGdiContextPaintsTheTiledKindsAsGdiPlusDoes)
{
    CShapeBrush gradient(kFillGraduated);
    SetStops(Gradient(&gradient), {0xFFFF0000, 0xFF0000FF}, {0.0f, 1.0f});
    CShapeBrush texture(kFillTexture);
    const QByteArray png = MarkerPicture();
    ASSERT_TRUE(static_cast<CTextureFillVar*>(texture.EditFill())
                    ->SetImageBytes(png.data(), static_cast<std::size_t>(png.size())));
    CShapeBrush pattern(kFillPattern);
    auto* p = static_cast<CPatternFillVar*>(pattern.EditFill());
    p->m_pattern.reset(std::make_unique<CFillPolygon>(std::vector<CDPoint>{{0, 0}, {10, 0}, {0, -8}},
                                                      CShapeBrush(kFillSolid, RGB(200, 100, 0)))
                           ->CreateCopy(FALSE));
    p->m_sizeMode = kTileColumnsRows;
    p->m_columns = 3.0;
    p->m_rows = 2.0;
    for (const CShapeBrush* brush : {&gradient, &texture, &pattern}) {
        SCOPED_TRACE(brush->GetKind());
        FillSurface gdiPlus(60, 40), gdi(60, 40);
        gdi.ctx.SetGdiPlus(FALSE, FALSE);
        NewRect(3, -3, 24, 16, *brush)->Draw(&gdiPlus.ctx);
        NewRect(3, -3, 24, 16, *brush)->Draw(&gdi.ctx);
        EXPECT_EQ(gdi.ctx.m_gdiPlus, 0);
        const QImage want = gdiPlus.Finish(), got = gdi.Finish();
        int differing = 0;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x)
                differing += want.pixel(x, y) != got.pixel(x, y);
        EXPECT_LT(differing, 40) << "the body drawn without GDI+ differs from the GDI+ one";
    }
    // The gradient really runs: red at its left end, blue at its right.
    FillSurface gdi(60, 40);
    gdi.ctx.SetGdiPlus(FALSE, FALSE);
    NewRect(3, -3, 24, 16, gradient)->Draw(&gdi.ctx);
    const QImage painted = gdi.Finish();
    const QColor left(painted.pixel(9, 20)), right(painted.pixel(51, 20));
    EXPECT_GT(left.red(), 180);
    EXPECT_LT(left.blue(), 80);
    EXPECT_GT(right.blue(), 180);
    EXPECT_LT(right.red(), 80);
}

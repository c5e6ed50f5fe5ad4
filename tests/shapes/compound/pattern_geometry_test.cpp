// Pattern fills kept as tiles: the shape lays its tiles out as geometry, cut at its outline and
// its holes, and the screen shows them there and nowhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QImage>

#include "fills/fillids.h"
#include "fills/tilefillvar.h"
#include "kinds/registerkinds.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/path.h"
#include "shapes/core/drawparams.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"
#include "tests/support/drawtestsupport.h"

using namespace drawtest;

namespace {

const CShapePen kOutlinePen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);
constexpr QRgb kTileColour = 0xC83200;

// Tiles of 10 x 10, each a red square filling its cell.
CShapeBrush SquareTiles()
{
    CShapeBrush brush(kFillPattern);
    auto* pattern = static_cast<CPatternFillVar*>(brush.EditFill());
    CShapeBrush red(kFillSolid);
    red.SetSolidColour(RGB(200, 50, 0));
    CShapePen none;
    none.SetInvisible();
    auto* square = new CPolyCurve(none, red, 1);
    square->SetRect(CDRect(0, 10, 10, 0));
    pattern->m_pattern.reset(square);
    pattern->m_sizeMode = kTileFixedSize;
    pattern->m_keepAspect = 0;
    pattern->m_tileWidth = pattern->m_tileHeight = 10.0;
    return brush;
}

}  // namespace

TEST(PatternGeometry, TilesShowOnlyInsideTheOutlineAndOutsideItsHoles)
{
    RegisterShapeKinds();
    const CShapeBrush tiles = SquareTiles();
    struct Case {
        const char* name;
        std::function<CShape*()> make;
        // Points (mm, y up) where a tile would be drawn were it not cut.
        std::vector<CDPoint> outside;
        std::vector<CDPoint> inside;
    };
    const Case cases[] = {
        {"circle", [&] { return new CCircle(CDPoint(20, 20), 20.0, 0.0, 0, &kOutlinePen, &tiles, 1); },
         // The corners of its box: tiles laid there uncut would show.
         {{4, 4}, {36, 4}, {4, 36}, {36, 36}},
         {{17, 23}, {23, 17}, {6, 21}}},
        {"square with a hole",
         [&] {
             auto* path = new CPath(&kOutlinePen, &tiles, 1, kPathDrawing);
             const CDPoint outer[] = {{0, 40}, {40, 40}, {40, 0}, {0, 0}};
             const CDPoint inner[] = {{10, 30}, {10, 10}, {30, 10}, {30, 30}};
             for (const auto* loop : {outer, inner})
                 for (int i = 0; i < 4; ++i)
                     path->AddSegment(new CLine(loop[i], loop[(i + 1) % 4], &kOutlinePen, nullptr, 1));
             return path;
         },
         {{15, 15}, {25, 25}, {15, 25}, {20, 20}},
         {{5, 5}, {35, 35}, {5, 25}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CShape> shape(c.make());
        shape->Recalc();
        ASSERT_NE(shape->GetFillGeometry(), nullptr) << "the tiles are kept as geometry";
        Canvas canvas(180, 180, kPixelsPerMm, -2.0, 42.0);
        ASSERT_EQ(canvas.ctx.m_vectorFillPattern, 1);
        shape->Draw(&canvas.ctx);
        const std::filesystem::path out = std::filesystem::path(OSTRELA_TEST_OUTPUT) / "pattern_geometry";
        std::filesystem::create_directories(out);
        canvas.image.save(QString::fromStdString((out / (std::string(c.name) + ".png")).string()));
        auto pixel = [&](const CDPoint& p) {
            return canvas.image.pixel(static_cast<int>((p.x + 2.0) * kPixelsPerMm),
                                      static_cast<int>((42.0 - p.y) * kPixelsPerMm)) &
                   0xFFFFFFu;
        };
        for (const CDPoint& p : c.outside)
            EXPECT_EQ(pixel(p), 0xFFFFFFu) << p.x << "," << p.y;
        for (const CDPoint& p : c.inside)
            EXPECT_EQ(pixel(p), kTileColour) << p.x << "," << p.y;
    }
}

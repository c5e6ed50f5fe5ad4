// Resolving tile sizes for shapes, the tile mode normalisation, following a rotation and keeping
// the tiles in place when a fill moves to another shape.
#include <gtest/gtest.h>

#include <cmath>

#include "fills/tilefillvar.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "tests/fills/fillpolygon.h"

namespace {

// The shape services are installed by the first drawing context.
struct ShapeServices {
    ShapeServices() { CDrawParams installs; }
};

}  // namespace

TEST(TileLayout, ModesResolveTheTileSizeForTheShape)
{
    ShapeServices services;
    CShapeBrush none;
    auto shape = NewRect(0, 0, 100, 50, none);
    struct Case {
        int mode;
        double columns, gapPercent;
        int keepAspect;
        double width, height;
    } cases[] = {
        {kTileColumnsRows, 4, 0, 0, 25.0, 12.5},
        {kTileColumnsRows, 4, 10, 0, 100.0 / (1 + 3 * 1.1), 50.0 / (1 + 3 * 1.1)},
        {kTileRepeats, 1, 0, 1, 100.0, 100.0},
        {kTileFitOnce, 1, 0, 1, 100.0, 100.0},   // the larger scale decides with the aspect kept
        {kTileFitOnce, 1, 0, 0, 100.0, 50.0},
    };
    for (const Case& c : cases) {
        CPatternFillVar fill;
        fill.m_sizeMode = c.mode;
        fill.m_columns = fill.m_rows = fill.m_repeats = c.columns;
        fill.m_gapXPercent = fill.m_gapYPercent = c.gapPercent;
        fill.m_keepAspect = c.keepAspect;
        CTileFrame frame;
        ASSERT_TRUE(fill.ResolveTileSizeFor(shape.get(), 10.0, 10.0, &frame));
        EXPECT_NEAR(frame.tileWidth, c.width, 1e-9) << c.mode << " " << c.gapPercent;
        EXPECT_NEAR(frame.tileHeight, c.height, 1e-9) << c.mode << " " << c.gapPercent;
        EXPECT_EQ(fill.m_sizeMode, kTileFixedSize);   // every mode ends fixed
        EXPECT_FALSE(fill.HasTileOffset());
    }
    // A picture narrower than one unit counts as one unit wide.
    CPatternFillVar thin;
    thin.m_sizeMode = kTileFixedSize;
    thin.m_tileWidth = 8.0;
    CTileFrame frame;
    thin.ResolveTileSizeFor(shape.get(), 0.0, 2.0, &frame);
    EXPECT_EQ(frame.scaleX, 8.0);
    EXPECT_EQ(frame.tileHeight, 16.0);
}

TEST(TileLayout, NormalisingRotatingAndTheOffsetRule)
{
    ShapeServices services;
    // A landscape picture gives two columns, a portrait one two rows.
    CTextureFillVar landscape;
    landscape.m_sizeMode = kTileRepeats;
    landscape.NormaliseTileMode();
    EXPECT_EQ(landscape.m_sizeMode, kTileColumnsRows);
    EXPECT_EQ(landscape.m_columns, 2.0);
    EXPECT_EQ(landscape.m_repeatDriver, 0);
    CTextureFillVar untouched;
    untouched.NormaliseTileMode();
    EXPECT_EQ(untouched.m_sizeMode, kTileFitOnce);

    CShapeBrush none;
    auto shape = NewRect(10, 0, 20, 10, none);
    CPatternFillVar fill;
    fill.m_angle = 300.0;
    fill.m_offsetX = 2.0;
    fill.RotateSimple(nullptr, shape.get(), CDPoint(0, 0), 90.0);
    fill.RotateSimple(nullptr, shape.get(), CDPoint(0, 0), 90.0);
    EXPECT_NEAR(fill.m_angle, 120.0, 1e-9);   // 300 + 180, brought into [0, 360)
    // In mode 0 an offset is no offset.
    fill.m_offsetX = 5.0;
    EXPECT_FALSE(fill.HasTileOffset());
    fill.m_sizeMode = kTileFixedSize;
    EXPECT_TRUE(fill.HasTileOffset());
}

TEST(TileLayout, ReanchoringKeepsTheTilesOnThePage)
{
    ShapeServices services;
    CShapeBrush none;
    auto source = NewRect(0, 0, 40, 40, none);
    auto target = NewRect(23, -7, 40, 40, none);
    CPatternFillVar fill;
    fill.m_pattern.reset(NewRect(0, 0, 10, 10, none).release());
    fill.m_sizeMode = kTileFixedSize;
    fill.m_keepAspect = 0;
    fill.m_tileWidth = 10.0;
    fill.m_tileHeight = 10.0;
    fill.m_offsetX = 1.0;
    int abort = 0;
    ASSERT_TRUE(fill.ReanchorTiles(source.get(), target.get(), nullptr, &abort));
    // The tile corner that was at (1, 0) is, seen from (23, -7), at (-2, -3) modulo 10.
    EXPECT_NEAR(fill.m_offsetX, -2.0, 1e-9);
    EXPECT_NEAR(fill.m_offsetY, 7.0, 1e-9);
    // An odd number of rows crossed with a row offset moves the row offset over.
    fill.m_offsetX = fill.m_offsetY = 0.0;
    fill.m_rowOffset = 3.0;
    auto below = NewRect(0, -10, 40, 40, none);
    ASSERT_TRUE(fill.ReanchorTiles(source.get(), below.get(), nullptr, &abort));
    EXPECT_NEAR(fill.m_offsetX, 3.0, 1e-9);
    EXPECT_NEAR(fill.m_rowOffset, 7.0, 1e-9);
    // An abort already flagged while an archive is given does nothing.
    CMemFile file;
    CArchive archive(&file, CArchive::store);
    abort = 1;
    EXPECT_FALSE(fill.ReanchorTiles(source.get(), target.get(), &archive, &abort));
    archive.Close();
}

TEST(TileLayout, PatternPictureSizes)
{
    int w = 0, h = 0;
    const double dw = 1000, dh = 5000;
    CPatternFillVar::PatternImageSize(10, 50, &dw, &dh, 1.0, &w, &h);
    EXPECT_EQ(w, 410);
    EXPECT_EQ(h, 2048);
    const double small = 3;
    CPatternFillVar::PatternImageSize(1, 1, &small, &small, 1.0, &w, &h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);
    CPatternFillVar::PatternImageSize(30, 10, nullptr, nullptr, 1.0, &w, &h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 67);   // 66.67 rounded up
    CPatternFillVar::PatternImageSize(30, 10, nullptr, nullptr, 2.5, &w, &h);
    EXPECT_EQ(w, 500);
}

// The tiled fill kinds (graduated, texture, pattern) keep and store their settings in every
// brush schema, and every fill kind survives every save level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/mutation.h"
#include "fills/shapebrush.h"
#include "fills/solidfillvar.h"
#include "fills/tilefillvar.h"
#include "foundation/appsettings.h"
#include "platform/base/carchive.h"
#include "platform/base/exceptions.h"
#include "tests/support/archiveio.h"

namespace {

using archiveio::Bytes;
using archiveio::Hex;
using archiveio::Load;
using archiveio::Store;

const std::string kZero = "0000000000000000";
const std::string kOne = "000000000000F03F";

// A tile record of the default settings, field by field.
std::string DefaultTileRecord()
{
    return "0100"                                        // tile schema 1
           "0100 00"                                     // fill base: schema 1, not transformed
           "0100" + kOne + kZero + kZero + kOne + kZero + kZero +   // identity transform
           kZero +                                       // angle 0
           "0000 01 0000 0000"                           // fit once, keep aspect, drivers 0
           "0000000000003440 0000000000003440"           // tile 20 x 20
           "0000000000004440"                            // sample width 40
           "0000000000001040 0000000000001040"           // 4 columns, 4 rows
           "0000000000000040"                            // 2 repeats
           "0000" +                                      // standard layout
           kZero + kZero + kZero + kZero + kZero + kZero + kZero + kZero + kZero +  // offsets, gaps, rotation
           "01 FFFFFF00";                                // transparent, white background
}

}  // namespace

TEST(TiledFills, EveryKindSurvivesEverySaveLevel)
{
    CShapeBrush graduated(kFillGraduated);
    auto* g = static_cast<CGraduatedFillVar*>(graduated.EditFill());
    g->m_gradientType = 2;
    g->m_stopColours = {0xFF102030, 0xFF405060, 0xFFFFFFFF};
    g->m_stopPositions = {0.0f, 0.25f, 1.0f};
    g->m_sizeMode = kTileColumnsRows;
    g->m_columns = 3.0;
    CShapeBrush texture(kFillTexture);
    auto* t = static_cast<CTextureFillVar*>(texture.EditFill());
    t->m_jpeg = {0xFF, 0xD8, 0x01, 0x02, 0xFF, 0xD9};
    t->m_hasImage = TRUE;
    t->m_offsetX = 2.5;
    CShapeBrush pattern(kFillPattern);
    static_cast<CTileFillVar*>(pattern.EditFill())->m_tileRotation = 30.0;
    CShapeBrush solid(kFillSolid, RGB(1, 2, 3));
    CShapeBrush hatch(kFillHatch, RGB(4, 5, 6));
    CShapeBrush screen(kFillScreenHatch, RGB(7, 8, 9));
    CShapeBrush none;
    for (CShapeBrush* brush : {&none, &solid, &hatch, &graduated, &texture, &pattern, &screen}) {
        for (WORD level : {0, 1, 2, 3}) {
            CShapeBrush back;
            Load(back, Store(*brush, level));
            const int kind = brush->GetKind();
            if (level <= 1 && ((kind >= kFillGraduated && kind <= kFillPattern) || kind == kFillScreenHatch)) {
                // The older layout knows only solid and hatch: a grey solid stands in.
                EXPECT_TRUE(back.IsSolid()) << kind;
                EXPECT_EQ(back.GetFillColour(), 0x808080u) << kind;
                continue;
            }
            EXPECT_EQ(back.GetKind(), kind) << level;
            EXPECT_TRUE(back.IsSameAs(*brush)) << kind << " at " << level;
        }
    }
    CShapeBrush back;
    Load(back, Store(graduated, 2));
    const auto* g2 = static_cast<const CGraduatedFillVar*>(back.GetFill());
    EXPECT_EQ(g2->m_stopColours, g->m_stopColours);
    EXPECT_EQ(g2->m_stopPositions, g->m_stopPositions);
    EXPECT_FALSE(back.Differs(graduated));
    Load(back, Store(texture, 3));
    EXPECT_EQ(static_cast<const CTextureFillVar*>(back.GetFill())->m_jpeg, t->m_jpeg);
}

TEST(TiledFills, HandMadeRecordsOfTextureAndPattern)
{
    // A texture without an image: the tile record, then WORD 1 and BYTE 0.
    CShapeBrush texture(kFillTexture);
    EXPECT_EQ(Store(texture, 2), Hex("0500 0400" "0100" + DefaultTileRecord() + "0100 00"));
    // A pattern whose type code is 0 has no pattern.
    CShapeBrush pattern;
    Load(pattern, Hex("0500 0500" "0100" + DefaultTileRecord() + "0000"));
    ASSERT_TRUE(pattern.IsPattern());
    EXPECT_EQ(static_cast<const CPatternFillVar*>(pattern.GetFill())->m_pattern, nullptr);
    // Schema 4 reads a graduated fill's own record.
    CShapeBrush graduated(kFillGraduated);
    Bytes record = Store(graduated, 2);
    record[0] = 0x04;
    CShapeBrush back;
    Load(back, record);
    EXPECT_TRUE(back.IsGraduated());
}

TEST(TiledFills, DamagedRecordsAreRefusedWithoutHugeAllocations)
{
    // An image length far beyond the data: read piece by piece, it ends at the end of the file.
    CShapeBrush texture;
    EXPECT_THROW(Load(texture, Hex("0500 0400" "0100" + DefaultTileRecord() + "0100 01 FFFFFFF0 FFD8")),
                 CArchiveException);
    // More colour stops than a gradient holds.
    CShapeBrush graduated(kFillGraduated);
    Bytes good = Store(graduated, 2);
    CShapeBrush texture2(kFillTexture);
    static_cast<CTextureFillVar*>(texture2.EditFill())->m_hasImage = TRUE;
    for (const Bytes& input : {good, Store(texture2, 2)}) {
        testsupport::ForEachMutation(input, 300, [](const Bytes& b) {
            CShapeBrush brush;
            try {
                Load(brush, b);
            } catch (const CException&) {
                // refused with the program's own exception
            }
        });
    }
}

TEST(TiledFills, OldGraduatedLayoutMovesTheLinearAngle)
{
    // Schema 1: linear, untiled, angle 30 degrees: the angle becomes the tile rotation.
    const std::string record = "0100"          // graduated schema 1
                               "0000 00"       // linear, no blend
                               "0000 00 0000"  // untiled, no reflect, standard layout
                               "0000A040"      // tile width 5.0 (float)
                               "0000 0600 00"  // contour kind 0, 6 vertices, no gamma
                               "0000F041"      // angle 30.0
                               "00000000"      // tile rotation 0
                               "0000003F 0000003F"  // centre 0.5, 0.5
                               "0200"          // custom blend
                               "0000003F 0000803F 0000003F 0000803F"   // bell and triangle
                               "0000"          // no blend points
                               "00000000"      // centre colour black
                               "00000000 00000000"  // focus
                               "0200 FF000000 00000000"    // two stops: red at 0 ...
                               "0000FF00 0000803F";        // ... and blue at 1
    CShapeBrush brush;
    Load(brush, Hex("0500 0300" + record));
    const auto* g = static_cast<const CGraduatedFillVar*>(brush.GetFill());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->m_tileRotation, 30.0);
    EXPECT_EQ(g->m_angle, 0.0);
    EXPECT_EQ(g->m_sampleWidth, 180.0);
    EXPECT_EQ(g->m_tileWidth, 5.0);
    ASSERT_EQ(g->m_stopColours.size(), 2u);
    EXPECT_EQ(g->m_stopColours[0], 0xFFFF0000u);   // red as opaque ARGB
    EXPECT_EQ(g->m_stopColours[1], 0xFF0000FFu);
    // A tile width of 0 could never be laid out: the record is refused.
    std::string empty = record;
    empty.replace(empty.find("0000A040"), 8, "00000000");
    EXPECT_THROW(Load(brush, Hex("0500 0300" + empty)), CArchiveException);
}

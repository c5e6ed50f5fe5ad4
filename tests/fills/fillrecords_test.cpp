// Exact records of the hatch and graduated fills, the refusals of damaged tile and gradient
// records, texture pictures, and fill files with the default fills read from the program folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fills/fillfile.h"
#include "fills/hatchvar.h"
#include "fills/shapebrush.h"
#include "fills/tilefillvar.h"
#include "foundation/stringids.h"
#include "platform/base/exceptions.h"
#include "platform/base/frameworkids.h"
#include "platform/base/messageservice.h"
#include "platform/gdiplus/image.h"
#include "tests/support/archiveio.h"

namespace {

using archiveio::Bytes;
using archiveio::Hex;
using archiveio::Load;
using archiveio::Store;

const std::string kHexZero = "0000000000000000";
const std::string kHexOne = "000000000000F03F";
const std::string kIdentity = "0100" + kHexOne + kHexZero + kHexZero + kHexOne + kHexZero + kHexZero;
const std::string kPlainBlackPen = "0300 0100" + kHexZero + "00000000";

std::string DefaultTileFillRecord()
{
    return "0100 0100 00" + kIdentity + kHexZero + "0000 01 0000 0000"
           "0000000000003440 0000000000003440 0000000000004440"
           "0000000000001040 0000000000001040 0000000000000040 0000" +
           kHexZero + kHexZero + kHexZero + kHexZero + kHexZero + kHexZero + kHexZero + kHexZero + kHexZero + "01 FFFFFF00";
}

// The graduated record after its tile record, default values.
std::string DefaultGradientTail(const std::string& stops)
{
    return "0000 00 0000 00"                      // linear, no reflect, own contour, none kept
           "0600 00 0200"                         // 6 vertices, no blend, custom blend points
           "0000003F 0000803F 0000003F 0000803F"  // bell and triangle focus and scale
           "0200 00000000 00000000 0000803F 0000803F"   // blend points (0 at 0), (1 at 1)
           "00000000" + stops +                  // centre colour black, the stops
           "00 0000003F 0000003F 00000000 00000000";     // no gamma, centre, focus
}

const std::string kDefaultStops = "0200 00000000 00000000 FFFFFF00 0000803F";

std::filesystem::path ScratchFolder(const std::string& name)
{
    const auto dir = std::filesystem::path(OSTRELA_TEST_OUTPUT) / "fills" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

Bytes ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::filesystem::path& file, const Bytes& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(FillRecords, HatchAtBothSchemas)
{
    CShapeBrush hatch(kFillHatch);
    const std::string record = "0200 00" + kIdentity + kPlainBlackPen +
                               "0000000000001440 0000000000004440 0000000000804640"   // 5, 40, 45 degrees
                               "00 00 01 00" + kHexZero + kHexZero;                            // options, origin
    EXPECT_EQ(Store(hatch), Hex("0500 0200" + record));
    // The first schema has no tool-lift byte, and the flag keeps its default.
    CShapeBrush back;
    Load(back, Hex("0500 0200" "0100 00" + kIdentity + kPlainBlackPen +
                   "0000000000002440 0000000000004440 0000000000003E40 01 01 00" + kHexZero + kHexZero));
    const auto* h = static_cast<const CHatchVar*>(back.GetFill());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->m_spacing, 10.0);
    EXPECT_EQ(h->m_angle, 30.0);
    EXPECT_EQ(h->m_crossHatch, 1);
    EXPECT_EQ(h->m_alternateDirection, 1);
    EXPECT_EQ(h->m_toolLift, 1);
    EXPECT_EQ(h->m_optimiseOrder, 0);
    CScriptedAnswerer answers;
    EXPECT_THROW(Load(back, Hex("0500 0200 0300 00")), CUserException);
}

TEST(FillRecords, GraduatedRecordAndItsCounts)
{
    CShapeBrush graduated(kFillGraduated);
    EXPECT_EQ(Store(graduated), Hex("0500 0300 0200" + DefaultTileFillRecord() + DefaultGradientTail(kDefaultStops)));

    // Stop counts of 0, 1 and 33, and a blend count of 33, are damaged records.
    const std::string blend33 = "2100";
    for (const std::string& stops : {std::string("0000"), std::string("0100 00000000 00000000"),
                                     std::string("2100")}) {
        CShapeBrush brush;
        EXPECT_THROW(Load(brush, Hex("0500 0300 0200" + DefaultTileFillRecord() + DefaultGradientTail(stops))),
                     CArchiveException)
            << stops;
    }
    std::string tail = DefaultGradientTail(kDefaultStops);
    std::string manyBlends = tail;
    manyBlends.replace(manyBlends.find("0200 00000000 00000000 0000803F"), 4, blend33);
    CShapeBrush brush;
    EXPECT_THROW(Load(brush, Hex("0500 0300 0200" + DefaultTileFillRecord() + manyBlends)), CArchiveException);

    // One blend point is completed at 0 and 1 with its factor.
    std::string oneBlend = tail;
    oneBlend.replace(oneBlend.find("0200 00000000 00000000 0000803F 0000803F"),
                     std::string("0200 00000000 00000000 0000803F 0000803F").size(), "0100 0000003F 0000003F");
    Load(brush, Hex("0500 0300 0200" + DefaultTileFillRecord() + oneBlend));
    const auto* g = static_cast<const CGraduatedFillVar*>(brush.GetFill());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->m_blendPositions, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(g->m_blendFactors, (std::vector<float>{0.5f, 0.5f}));
}

TEST(FillRecords, TileValuesThatCannotBeLaidOutAreRefused)
{
    // Each case patches one field of the default texture's tile record.
    struct Case {
        const char* what;
        std::size_t offset;   // byte offset inside the tile record
        std::string bytes;
    };
    // Tile record: schema 2, base 2+1+50+8 = 61, size mode 2, keep 1, drivers 4, then doubles.
    const std::size_t doubles = 2 + 61 + 2 + 1 + 4;
    const Case cases[] = {
        {"tile width 0", doubles, kHexZero},
        {"tile height -1", doubles + 8, "000000000000F0BF"},
        {"columns 0.5", doubles + 24, "000000000000E03F"},
        {"rows 0", doubles + 32, kHexZero},
        {"repeats 0", doubles + 40, kHexZero},
        {"x gap -100 %", doubles + 48 + 2 + 32, "00000000000059C0"},
        {"y gap -150 %", doubles + 48 + 2 + 40, "0000000000C062C0"},
    };
    const Bytes good = Hex("0500 0400 0100" + DefaultTileFillRecord() + "0100 00");
    CShapeBrush loaded;
    Load(loaded, good);
    ASSERT_TRUE(loaded.IsTexture());
    for (const Case& c : cases) {
        Bytes bad = good;
        const Bytes patch = Hex(c.bytes);
        std::copy(patch.begin(), patch.end(), bad.begin() + static_cast<long>(4 + 2 + c.offset));
        CShapeBrush brush;
        EXPECT_THROW(Load(brush, bad), CArchiveException) << c.what;
    }
}

TEST(FillRecords, TexturePicturesAreStoredAsJpegAndCompareByTheirBytes)
{
    // A picture length beyond the stream is refused before anything is allocated.
    CShapeBrush brush;
    EXPECT_THROW(Load(brush, Hex("0500 0400 0100" + DefaultTileFillRecord() + "0100 01 FFFFFF7F FFD8")),
                 CArchiveException);

    // A picture with transparency is kept as JPEG, which has none.
    Gdiplus::Bitmap picture(4, 3);
    picture.SetPixel(0, 0, Gdiplus::Color(0x80, 10, 200, 30));
    std::vector<std::byte> png;
    ASSERT_EQ(picture.SaveToMemory("png", &png), Gdiplus::Ok);
    CShapeBrush texture(kFillTexture);
    auto* t = static_cast<CTextureFillVar*>(texture.EditFill());
    ASSERT_TRUE(t->SetImageBytes(png.data(), png.size()));
    {
        ASSERT_GE(t->m_jpeg.size(), 2u);
        EXPECT_EQ(t->m_jpeg[0], 0xFF);
        EXPECT_EQ(t->m_jpeg[1], 0xD8);
        EXPECT_TRUE(t->IsOpaque());
        CShapeBrush copy(texture);
        EXPECT_FALSE(copy.Differs(texture));   // equal pictures are equal
        CShapeBrush back;
        Load(back, Store(texture));
        EXPECT_FALSE(back.Differs(texture));
        static_cast<CTextureFillVar*>(copy.EditFill())->m_jpeg.back() ^= 1;
        EXPECT_TRUE(copy.Differs(texture));
    }
    // Bytes that are no picture leave the fill without one, and its record stays readable.
    const Bytes junk = Hex("00112233");
    EXPECT_FALSE(t->SetImageBytes(junk.data(), junk.size()));
    EXPECT_EQ(Store(texture), Hex("0500 0400 0100" + DefaultTileFillRecord() + "0100 00"));
}

// A bitmap file of 100 bytes, 24 bits a pixel, whose header claims the given size. Decoded as
// it stands, one claiming 1024 by 16385 pixels would be made up to 48 MB of pixels and stored
// as a JPEG of that size.
Bytes HundredByteBitmap(std::uint32_t width, std::uint32_t height)
{
    Bytes bmp(100, 0x40);
    auto put = [&](std::size_t at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bmp[at + static_cast<std::size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(2, 100, 4);
    put(6, 0, 4);
    put(10, 54, 4);   // pixels after the two headers
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);    // planes
    put(28, 24, 2);
    put(30, 0, 4);    // uncompressed
    for (std::size_t at = 34; at < 54; ++at)
        bmp[at] = 0;
    return bmp;
}

TEST(FillRecords, TexturePicturesWhoseHeaderClaimsMoreThanTheFileHoldsAreRefused)
{
    const auto dir = ScratchFolder("claims");
    const struct {
        std::uint32_t width, height;
        bool loads;
    } cases[] = {{1024, 16385, false}, {1024, 1, false}, {3, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const Bytes bmp = HundredByteBitmap(c.width, c.height);
        CShapeBrush texture(kFillTexture);
        auto* t = static_cast<CTextureFillVar*>(texture.EditFill());
        EXPECT_EQ(t->SetImageBytes(bmp.data(), bmp.size()) != FALSE, c.loads);
        EXPECT_EQ(t->Image() != nullptr, c.loads);
        const auto file = dir / "picture.bmp";
        WriteAll(file, bmp);
        EXPECT_EQ(t->LoadImageFile(CString(file.string().c_str())) != FALSE, c.loads);
        if (c.loads) {
            ASSERT_NE(t->Image(), nullptr);
            EXPECT_EQ(t->Image()->GetWidth(), c.width);
            EXPECT_EQ(t->Image()->GetHeight(), c.height);
        }
    }
}

TEST(FillFiles, RoundTripSignatureAndVersion)
{
    const auto dir = ScratchFolder("roundtrip");
    CShapeBrush graduated(kFillGraduated);
    static_cast<CGraduatedFillVar*>(graduated.EditFill())->m_gradientType = kGradientRadial;
    const auto file = dir / "preset.fil";
    ASSERT_TRUE(SaveFillFile(file.string().c_str(), graduated));
    const Bytes written = ReadAll(file);
    // The signature as a counted string, version 1, then the brush record.
    const Bytes head = Hex("05 6F7366696C 0100 0500 0300");
    ASSERT_GT(written.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), written.begin()));
    CShapeBrush read;
    ASSERT_TRUE(LoadFillFile(file.string().c_str(), &read));
    EXPECT_FALSE(read.Differs(graduated));
    ASSERT_TRUE(SaveFillFile(file.string().c_str(), read));
    EXPECT_EQ(ReadAll(file), written);   // byte for byte

    // The signature is compared exactly: another letter case is another file.
    Bytes wrongCase = written;
    wrongCase[1] = 'O';
    WriteAll(dir / "wrong.fil", wrongCase);
    CScriptedAnswerer answers;
    EXPECT_FALSE(LoadFillFile((dir / "wrong.fil").string().c_str(), &read));
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_NOT_A_FILL_FILE});
    // A later version is refused as later-release data.
    Bytes later = written;
    later[6] = 2;
    WriteAll(dir / "later.fil", later);
    answers.Clear();
    EXPECT_FALSE(LoadFillFile((dir / "later.fil").string().c_str(), &read));
    ASSERT_FALSE(answers.ShownIds().empty());
    EXPECT_EQ(answers.ShownIds().front(), static_cast<UINT>(IDS_TOO_NEW_VERSION));
    // At the old save levels the brush is in the inline form: a tiled fill becomes grey solid.
    CKVFillFile old;
    old.brush = graduated;
    EXPECT_EQ(Store(old, 1), Hex("05 6F7366696C 0100 0300 0100 80808000" + kHexZero + "01 01 01"));
}

TEST(FillFiles, DefaultFillsComeFromTheProgramFolder)
{
    const auto dir = ScratchFolder("defaults");
    SetDefaultFillFolder(CString(dir.string().c_str()));
    CScriptedAnswerer answers;
    // No file: the fill keeps its defaults and the failure is reported.
    CPatternFillVar pattern;
    EXPECT_FALSE(pattern.ResetDefaults());
    EXPECT_EQ(pattern.m_pattern, nullptr);
    EXPECT_EQ(answers.ShownIds().size(), 1u);
    answers.Clear();

    // A texture file gives every new texture fill its settings.
    CShapeBrush texture(kFillTexture);
    auto* t = static_cast<CTextureFillVar*>(texture.EditFill());
    t->m_sizeMode = kTileColumnsRows;
    t->m_columns = 7.0;
    ASSERT_TRUE(SaveFillFile((dir / kDefaultTextureFile).string().c_str(), texture));
    CShapeBrush fresh;
    fresh.SetTexture();
    ASSERT_TRUE(fresh.IsTexture());
    EXPECT_EQ(static_cast<const CTextureFillVar*>(fresh.GetFill())->m_columns, 7.0);

    // A file of another kind is read (TRUE) but changes nothing.
    ASSERT_TRUE(SaveFillFile((dir / kDefaultPatternFile).string().c_str(), CShapeBrush(kFillSolid)));
    EXPECT_TRUE(pattern.ResetDefaults());
    EXPECT_EQ(pattern.m_sizeMode, kTileFitOnce);
    EXPECT_TRUE(answers.ShownIds().empty());
    SetDefaultFillFolder(CString());
}

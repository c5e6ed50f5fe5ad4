// The picture's record: the layout written, the older layouts read, byte-for-byte round trips of
// every pixel form, and refusal of damaged or hostile records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>

#include <QBuffer>
#include <QImage>

#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "tests/shapes/bitmaps/bitmaptestsupport.h"
#include "tests/support/archiveio.h"

namespace {

using archiveio::Bytes;
using bitmaptest::Fill;
using bitmaptest::StorageScope;

const std::vector<COLORREF> kFourPixels = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(10, 20, 30)};

Bytes ShapePart(COSBitmap& bmp)
{
    return archiveio::StoreAtLevel(2, [&](CArchive& ar) {
        int flag = 0;
        bmp.CShape::SerializeEx(ar, 0, &flag);
    });
}

// A record assembled field by field: the shape part of a sample picture, then the fields.
Bytes Record(const std::function<void(CArchive&)>& fields)
{
    COSBitmap sample;
    Fill(sample, 2, 2, kFourPixels);
    Bytes bytes = ShapePart(sample);
    const Bytes rest = archiveio::StoreAtLevel(2, fields);
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

void WriteBlock(CArchive& ar, const std::vector<BYTE>& encoded, std::size_t padding = 0)
{
    ar << WORD(1) << static_cast<LONG>(encoded.size() + padding);
    ar.Write(encoded.data(), static_cast<UINT>(encoded.size()));
    for (std::size_t i = 0; i < padding; ++i)
        ar << BYTE(0);
}

std::vector<BYTE> EncodedSample(int format)
{
    CKVImage image;
    image.Create(2, 2, 24);
    image.WritePixels(kFourPixels);
    std::vector<BYTE> bytes;
    image.Encode(format, &bytes);
    return bytes;
}

void WriteXForm(CArchive& ar, CKVXForm x)
{
    int flag = 0;
    x.SerializeEx(ar, 0, &flag);
}

TEST(BitmapRecord, Version5RawLayout)
{
    StorageScope raw(kStorageRaw);
    COSBitmap bmp;
    Fill(bmp, 2, 2, kFourPixels);
    bmp.m_xform = CKVXForm(2, 0, 0, 3, 5, 7);
    bmp.m_transparent = 1;
    bmp.m_keyToleranceFull = 9;
    bmp.m_bwThreshold = 100;
    bmp.m_inverted = 1;
    bmp.m_colourCount = 4;
    bmp.m_vecResolution = 50;
    const Bytes expected = Record([&](CArchive& ar) {
        ar << WORD(5) << WORD(0) << LONG(4) << LONG(2) << LONG(2);
        // Blue, green, red of each pixel, top row first.
        for (BYTE b : {0, 0, 255, 0, 255, 0, 255, 0, 0, 30, 20, 10})
            ar << b;
        WriteXForm(ar, CKVXForm(2, 0, 0, 3, 5, 7));
        ar << WORD(0) << BYTE(1) << LONG(0xFFFFFF) << WORD(9) << LONG(0) << WORD(100) << LONG(0xFFFFFF) << BYTE(1)
           << LONG(0xFFFFFF) << WORD(32) << LONG(4) << BYTE(0) << BYTE(0) << BYTE(0);
        CVectConvVar settings;
        int flag = 0;
        settings.SerializeEx(ar, 0, &flag);
        ar << WORD(50);
    });
    EXPECT_EQ(archiveio::Store(bmp), expected);
}

// A picture has no pen and no brush, made, recalculated or read from a record that stored a
// pen: its shape part is the schema, the layer, a pen of no line (03 00 00 00) and no brush.
TEST(BitmapRecord, ThePictureHasNoPenAndNoBrush)
{
    StorageScope raw(kStorageRaw);
    const Bytes noPenNoBrush = {0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00};
    COSBitmap made;
    EXPECT_EQ(ShapePart(made), (Bytes{0x01, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00}));
    COSBitmap bmp;
    Fill(bmp, 2, 2, kFourPixels);
    EXPECT_EQ(ShapePart(bmp), noPenNoBrush);

    // An older record with a plain black pen of width 0 in its shape part.
    const Bytes plainPen = archiveio::StoreAtLevel(2, [](CArchive& ar) {
        CShapePen pen;
        pen.SetDefault();
        int flag = 0;
        pen.SerializeEx(ar, 0, &flag);
    });
    Bytes record = archiveio::Store(bmp);
    record.erase(record.begin() + 4, record.begin() + 8);
    record.insert(record.begin() + 4, plainPen.begin(), plainPen.end());
    COSBitmap back;
    archiveio::Load(back, record);
    EXPECT_EQ(ShapePart(back), noPenNoBrush);
    EXPECT_EQ(archiveio::Store(back), archiveio::Store(bmp));
}

TEST(BitmapRecord, EncodedStorageWords)
{
    // Setting 1 writes BMP behind storage word 1; any other writes JPEG. 0x10000 is not raw, so
    // its word must not read back as raw.
    for (int storage : {1, 2, 0x10000}) {
        SCOPED_TRACE(storage);
        StorageScope scope(storage);
        COSBitmap bmp;
        Fill(bmp, 2, 2, kFourPixels);
        const Bytes bytes = archiveio::Store(bmp);
        const std::size_t at = ShapePart(bmp).size();
        EXPECT_EQ(bytes[at + 2] | bytes[at + 3] << 8, storage == 0x10000 ? 1 : storage);
        EXPECT_EQ(bytes[at + 4] | bytes[at + 5] << 8, 1);   // the block's own version
        const BYTE first = bytes[at + 10];
        EXPECT_EQ(first, storage == 1 ? 'B' : 0xFF);   // only setting 1 is BMP
        COSBitmap back;
        archiveio::Load(back, bytes);
        EXPECT_EQ(back.GetImageSize().cx, 2);
    }
}

TEST(BitmapRecord, ReadsEveryOlderVersion)
{
    const std::vector<BYTE> bmpFile = EncodedSample(kImageFormatBmp);
    CVectConvVar settings;
    settings.Init(kVectoriseVinyl);

    // Version 1: a rectangle first, a second transform dropped, the picture scaled to the rectangle.
    COSBitmap v1;
    archiveio::Load(v1, Record([&](CArchive& ar) {
        ar << WORD(1);
        int flag = 0;
        CDRect rect(0, 10, 10, 0);
        rect.SerializeEx(ar, 0, &flag);
        WriteBlock(ar, bmpFile);
        WriteXForm(ar, CKVXForm(1, 0, 0, 1, 3, 4));
        WriteXForm(ar, CKVXForm(9, 9, 9, 9, 9, 9));
        ar << BYTE(1) << LONG(0x123456);
    }));
    EXPECT_TRUE(v1.m_xform.Equals(CKVXForm(5, 0, 0, 5, 3, 4)));
    EXPECT_EQ(v1.m_keyColourFull, 0x123456u);
    EXPECT_EQ(v1.m_keyToleranceFull, 0);
    EXPECT_EQ(v1.m_keyToleranceGrey, 0);
    EXPECT_EQ(v1.m_colourMode, kBitmapFullColour);

    // Version 2: its own tolerance, two values dropped, the grey tolerance 0 (not 32).
    COSBitmap v2;
    archiveio::Load(v2, Record([&](CArchive& ar) {
        ar << WORD(2);
        WriteBlock(ar, bmpFile, 17);   // a block longer than the file still loads
        WriteXForm(ar, CKVXForm());
        ar << BYTE(0) << LONG(0xFFFFFF) << WORD(12) << LONG(-1) << LONG(-1);
    }));
    EXPECT_EQ(v2.m_keyToleranceFull, 12);
    EXPECT_EQ(v2.m_keyToleranceGrey, 0);
    EXPECT_EQ(v2.GetImageSize().cy, 2);

    // Version 3: colour mode and the black-and-white fields, no inversion flag.
    COSBitmap v3;
    archiveio::Load(v3, Record([&](CArchive& ar) {
        ar << WORD(3);
        WriteBlock(ar, bmpFile);
        WriteXForm(ar, CKVXForm());
        ar << WORD(2) << BYTE(1) << LONG(0) << WORD(5) << LONG(0x111111) << WORD(77) << LONG(0x222222)
           << LONG(0x333333) << WORD(6) << LONG(42);
    }));
    EXPECT_EQ(v3.m_colourMode, kBitmapGreyscale);
    EXPECT_EQ(v3.m_bwThreshold, 77);
    EXPECT_EQ(v3.m_keyColourGrey, 0x333333u);
    EXPECT_EQ(v3.m_keyToleranceGrey, 6);
    EXPECT_EQ(v3.m_colourCount, 42);
    EXPECT_EQ(v3.m_inverted, 0);

    // Version 4 with no vectorise choices: the settings follow the flags directly; raw pixels.
    COSBitmap v4;
    archiveio::Load(v4, Record([&](CArchive& ar) {
        ar << WORD(4) << WORD(0) << LONG(2) << LONG(2) << LONG(1);
        for (BYTE b : {1, 2, 3, 4, 5, 6})
            ar << b;
        WriteXForm(ar, CKVXForm());
        ar << WORD(1) << BYTE(0) << LONG(0) << WORD(5) << LONG(0) << WORD(90) << LONG(0xFFFFFF) << BYTE(1)
           << LONG(0xFFFFFF) << WORD(32) << LONG(2) << BYTE(0) << BYTE(0) << BYTE(0);
        int flag = 0;
        settings.SerializeEx(ar, 0, &flag);
    }));
    EXPECT_EQ(v4.m_image.GetPixel(0, 0), RGB(3, 2, 1));
    EXPECT_EQ(v4.m_image.GetPixel(1, 0), RGB(6, 5, 4));
    EXPECT_EQ(v4.m_inverted, 1);
    EXPECT_EQ(v4.m_vectSettings.m_preset, kVectoriseVinyl);
    EXPECT_EQ(v4.m_vecResolution, 0);
}

// A copy that forgot a setting would store differently from its source.
TEST(BitmapRecord, ACopyStoresTheSameRecord)
{
    StorageScope raw(kStorageRaw);
    COSBitmap bmp;
    Fill(bmp, 2, 2, kFourPixels);
    bmp.m_xform = CKVXForm(2, 0, 0, 3, 5, 7);
    bmp.m_transparent = 1;
    bmp.m_keyColourFull = RGB(1, 2, 3);
    bmp.m_keyToleranceFull = 9;
    bmp.m_bwDarkColour = RGB(4, 5, 6);
    bmp.m_bwThreshold = 100;
    bmp.m_bwLightColour = RGB(7, 8, 9);
    bmp.m_inverted = 1;
    bmp.m_keyColourGrey = RGB(10, 10, 10);
    bmp.m_keyToleranceGrey = 11;
    bmp.m_colourCount = 4;
    bmp.m_vecSel.hasGreySel = 1;
    bmp.m_vecSel.mode = 2;
    bmp.m_vecSel.greyTolerance = 12;
    bmp.m_vectSettings.Init(kVectoriseVinyl);
    bmp.m_vecResolution = 50;
    std::unique_ptr<CKVObject> copy(bmp.Duplicate());
    auto* c = dynamic_cast<COSBitmap*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(archiveio::Store(*c), archiveio::Store(bmp));
}

TEST(BitmapRecord, EveryFormReopensByteForByte)
{
    // A JPEG block as another writer left it (with slack after the file) comes back unchanged.
    const std::vector<BYTE> jpeg = EncodedSample(kImageFormatJpeg);
    const Bytes foreign = Record([&](CArchive& ar) {
        ar << WORD(5) << WORD(2);
        WriteBlock(ar, jpeg, 9);
        WriteXForm(ar, CKVXForm(0.5, 0, 0, 0.5, 1, 1));
        ar << WORD(0) << BYTE(0) << LONG(0xFFFFFF) << WORD(32) << LONG(0) << WORD(120) << LONG(0xFFFFFF) << BYTE(0)
           << LONG(0xFFFFFF) << WORD(32) << LONG(0) << BYTE(0) << BYTE(0) << BYTE(0);
        CVectConvVar s;
        int flag = 0;
        s.SerializeEx(ar, 0, &flag);
        ar << WORD(0);
    });
    {
        StorageScope scope(kStorageJpeg);
        COSBitmap bmp;
        archiveio::Load(bmp, foreign);
        EXPECT_EQ(archiveio::Store(bmp), foreign);
    }
    for (int storage : {kStorageRaw, kStorageBmp, kStorageJpeg}) {
        SCOPED_TRACE(storage);
        StorageScope scope(storage);
        COSBitmap bmp;
        Fill(bmp, 2, 2, kFourPixels);
        const Bytes first = archiveio::Store(bmp);
        COSBitmap back;
        archiveio::Load(back, first);
        EXPECT_EQ(archiveio::Store(back), first);
        if (storage != kStorageJpeg) {
            EXPECT_EQ(back.m_image.GetPixel(1, 1), RGB(10, 20, 30));
        }
    }
}

TEST(BitmapRecord, RefusesDamagedRecords)
{
    const std::vector<BYTE> bmpFile = EncodedSample(kImageFormatBmp);
    std::vector<BYTE> garbage(64, 0x5A);
    struct Case {
        const char* what;
        std::function<void(CArchive&)> fields;
        bool message20242;
    };
    const Case cases[] = {
        {"raw count below width x height", [](CArchive& ar) { ar << WORD(5) << WORD(0) << LONG(3) << LONG(2) << LONG(2);
                                                             for (int i = 0; i < 12; ++i) ar << BYTE(0); }, false},
        {"raw size beyond memory", [](CArchive& ar) { ar << WORD(5) << WORD(0) << LONG(1410065408) << LONG(100000)
                                                        << LONG(100000); }, false},
        {"raw pixels missing", [](CArchive& ar) { ar << WORD(5) << WORD(0) << LONG(4) << LONG(2) << LONG(2); }, false},
        {"block that does not decode", [&](CArchive& ar) { ar << WORD(5) << WORD(1); WriteBlock(ar, garbage); }, true},
        {"block count beyond the data", [&](CArchive& ar) { ar << WORD(5) << WORD(1) << WORD(1) << LONG(0x7FFFFFFF);
                                                             ar.Write(bmpFile.data(), 20); }, true},
        {"version from a later release", [](CArchive& ar) { ar << WORD(6) << WORD(0); }, false},
    };
    CScriptedAnswerer answers;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answers.Clear();
        COSBitmap bmp;
        EXPECT_THROW(archiveio::Load(bmp, Record(c.fields)), CException);
        const auto ids = answers.ShownIds();
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 20242u) == 1, c.message20242);
    }
}

TEST(BitmapImage, RefusesHugeAndDamagedPictures)
{
    CKVImage image;
    // A BMP header claiming 100000 x 100000 pixels and no pixels behind it.
    std::vector<BYTE> bmp = EncodedSample(kImageFormatBmp);
    auto put32 = [&](std::size_t at, std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + static_cast<std::size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
    };
    put32(18, 100000);
    put32(22, 100000);
    EXPECT_FALSE(image.LoadFromMemory(bmp.data(), bmp.size()));
    std::vector<BYTE> truncated = EncodedSample(kImageFormatJpeg);
    truncated.resize(truncated.size() / 3);
    CKVImage other;
    other.LoadFromMemory(truncated.data(), truncated.size());   // may keep what decodes; must not crash
    EXPECT_EQ(CKVImage::GetImageSize(nullptr).cx, 0);
}

// An uncompressed bitmap holds every row its header claims, but for the last row's padding; a
// bitmap stored top down (negative height) is measured as one stored bottom up. The sample is 2
// by 2 pixels of 24 bits, rows of 6 bytes padded to 8, from byte 54.
TEST(BitmapImage, RefusesBitmapsWhoseHeaderClaimsRowsNotInTheFile)
{
    using Refusal = CKVImage::Refusal;
    const std::vector<BYTE> sample = EncodedSample(kImageFormatBmp);
    ASSERT_EQ(sample.size(), 70u);
    const struct {
        std::size_t cut;        // bytes taken off the end
        std::int32_t height;
        Refusal why;
    } cases[] = {
        {0, 2, Refusal::None},
        {2, 2, Refusal::None},
        {3, 2, Refusal::Unreadable},
        {0, -2, Refusal::None},
        {3, -2, Refusal::Unreadable},
        {0, 3, Refusal::Unreadable},
        {0, -16385, Refusal::Unreadable},
        {0, 100000, Refusal::TooLarge},
        {0, -100000, Refusal::TooLarge},
    };
    for (const auto& c : cases) {
        std::vector<BYTE> bmp(sample.begin(), sample.end() - static_cast<std::ptrdiff_t>(c.cut));
        for (int i = 0; i < 4; ++i)
            bmp[22 + static_cast<std::size_t>(i)] = static_cast<BYTE>(static_cast<std::uint32_t>(c.height) >> (8 * i));
        CKVImage image;
        Refusal why = Refusal::None;
        EXPECT_EQ(image.LoadFromMemory(bmp.data(), bmp.size(), &why), c.why == Refusal::None ? TRUE : FALSE)
            << c.cut << " " << c.height;
        EXPECT_EQ(why, c.why) << c.cut << " " << c.height;
    }
}

// A JPEG coded sequentially spends at least two bits on every block of 8 by 8 pixels, and an
// uncompressed TIFF holds every sample: a header that claims more than the file can hold is
// refused before anything is decoded. A plain picture, the most a file can pack, is read.
TEST(BitmapImage, RefusesJpegAndTiffThatClaimMorePixelsThanTheFileHolds)
{
    using Refusal = CKVImage::Refusal;
    auto claimJpeg = [](std::vector<BYTE> jpeg, int side) {
        for (std::size_t at = 2; at + 9 <= jpeg.size(); at += 2 + (jpeg[at + 2] << 8 | jpeg[at + 3])) {
            if (jpeg[at + 1] != 0xC0) continue;
            for (std::size_t i : {at + 5, at + 7}) {
                jpeg[i] = static_cast<BYTE>(side >> 8);
                jpeg[i + 1] = static_cast<BYTE>(side);
            }
            return jpeg;
        }
        ADD_FAILURE() << "no frame";
        return jpeg;
    };
    auto claimTiff = [](std::vector<BYTE> tiff, int side) {
        EXPECT_EQ(tiff[0], 'I');
        const std::size_t directory = tiff[4] | tiff[5] << 8;
        for (std::size_t i = 0, n = tiff[directory] | tiff[directory + 1] << 8; i < n; ++i) {
            BYTE* entry = tiff.data() + directory + 2 + 12 * i;
            if ((entry[0] | entry[1] << 8) == 256 || (entry[0] | entry[1] << 8) == 257) {
                entry[8] = static_cast<BYTE>(side);
                entry[9] = static_cast<BYTE>(side >> 8);
            }
        }
        return tiff;
    };
    auto plainPicture = [](int format, QImage::Format pixels) {
        QImage plain(2000, 2000, pixels);
        plain.fill(Qt::gray);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(plain.save(&buffer, format == kImageFormatJpeg ? "JPEG" : "TIFF"));
        return std::vector<BYTE>(bytes.begin(), bytes.end());
    };
    const std::vector<BYTE> jpeg = EncodedSample(kImageFormatJpeg), tiff = EncodedSample(kImageFormatTiff);
    const struct {
        std::vector<BYTE> file;
        Refusal why;
        const char* what;
    } cases[] = {
        {jpeg, Refusal::None, "JPEG"},
        {claimJpeg(jpeg, 10000), Refusal::Unreadable, "JPEG claiming 10000 by 10000"},
        {plainPicture(kImageFormatJpeg, QImage::Format_Grayscale8), Refusal::None, "plain grey JPEG"},
        {plainPicture(kImageFormatJpeg, QImage::Format_RGB32), Refusal::None, "plain colour JPEG"},
        {tiff, Refusal::None, "TIFF"},
        {claimTiff(tiff, 10000), Refusal::Unreadable, "TIFF claiming 10000 by 10000"},
        {plainPicture(kImageFormatTiff, QImage::Format_Mono), Refusal::None, "plain TIFF of one bit"},
    };
    for (const auto& c : cases) {
        CKVImage image;
        Refusal why = Refusal::None;
        EXPECT_EQ(image.LoadFromMemory(c.file.data(), c.file.size(), &why), c.why == Refusal::None ? TRUE : FALSE) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
    }
}

}  // namespace

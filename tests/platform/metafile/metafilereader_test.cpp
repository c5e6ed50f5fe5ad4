// The metafile reader: enhanced records as they are, Windows records in their enhanced form,
// and the files it refuses.
#include <gtest/gtest.h>

#include "platform/metafile/metafilereader.h"
#include "tests/platform/metafile/metafilebytes.h"

using namespace metafilebytes;

namespace {
// Comparing the whole list of types checks the number and order of the records in one go.
std::vector<std::uint32_t> Types(const CMetafileReader& reader)
{
    std::vector<std::uint32_t> out;
    for (const CEmfRecord& r : reader.Records())
        out.push_back(r.type);
    return out;
}
}  // namespace

TEST(MetafileReader, TurnsWindowsRecordsIntoEnhancedOnes)
{
    const Bytes wmf = SmallWmf();
    // The same records are read bare and behind a placeable header, and must come out alike.
    for (const Bytes& file : {wmf, Placeable(wmf, 0, 0, 1440, 720, 1440)}) {
        CMetafileReader reader;
        ASSERT_EQ(reader.Read(file.data(), file.size()), 0);
        // The list starts with the map mode: a Windows file gets no header record, while an
        // enhanced file keeps its own.
        EXPECT_EQ(Types(reader), (std::vector<std::uint32_t>{kEmrSetMapMode, kEmrSetWindowExtEx, kEmrCreatePen,
                                                            kEmrSelectObject, kEmrPolyline16, kEmrDeleteObject,
                                                            kEmrCreateBrushIndirect, kEmrRectangle, kEmrEof}));
        // Offsets into a record count from behind its 8 bytes of type and size. In the pen record
        // the slot is at 0, the width at 8 and the colour at 16.
        const auto& r = reader.Records();
        EXPECT_EQ(r[1].Int32(0), 100);   // the extent's x comes last in the Windows record
        EXPECT_EQ(r[1].Int32(4), 200);
        // The pen takes slot 1; the brush made after the pen was deleted takes it again.
        EXPECT_EQ(r[2].UInt32(0), 1u);
        EXPECT_EQ(r[2].UInt32(8), 3u);
        EXPECT_EQ(r[2].UInt32(16), 0xFFu);
        EXPECT_EQ(r[6].UInt32(0), 1u);
        EXPECT_EQ(r[6].UInt32(8), 0xFF00u);
        // Polyline: bounds, count, points.
        EXPECT_EQ(r[4].Int32(16), 3);
        // The points are (0,0), (50,0) and (50,-40), so the bounds reach from -40 to 0 vertically.
        EXPECT_EQ(r[4].Int32(12), 0);    // bottom of the bounds
        EXPECT_EQ(r[4].Int32(4), -40);   // top
        // Points start at 20 and take 4 bytes each, so 20 + 4 * 2 + 2 = 30 is the y of the third
        // point.
        EXPECT_EQ(r[4].Int16(20 + 4 * 2 + 2), -40);
        // The Windows record holds bottom, right, top, left (40, 30, 20, 10), the reverse of the
        // order expected here.
        EXPECT_EQ((std::vector<int>{r[7].Int32(0), r[7].Int32(4), r[7].Int32(8), r[7].Int32(12)}),
                  (std::vector<int>{10, 20, 30, 40}));
    }
    CMetafileReader placeable;
    const Bytes file = Placeable(wmf, -10, 5, 1430, 725, 1440);
    ASSERT_EQ(placeable.Read(file.data(), file.size()), 0);
    EXPECT_EQ(placeable.GetKind(), CMetafileReader::Kind::kPlaceable);
    // The box is stored in 16-bit words, so -10 is written as 0xFFF6 and must get its sign back.
    EXPECT_EQ(placeable.PlaceableBox().left, -10);
    EXPECT_EQ(placeable.PlaceableBox().bottom, 725);
    EXPECT_EQ(placeable.UnitsPerInch(), 1440);
}

// Freed slots are taken again lowest first, whatever order they were freed in, and a slot freed
// twice is taken once.
TEST(MetafileReader, WindowsObjectsTakeTheLowestFreeSlot)
{
    Bytes wmf = SmallWmf();
    // 18 bytes is the length of the file header, so this drops the records and keeps the header.
    wmf.resize(18);
    for (int i = 0; i < 4; ++i)
        WmfRecord(wmf, 0x02FA, {0, 1, 0, 0, 0});
    // Four pens fill slots 0 to 3. Slot 2 is freed twice with slot 0 between, so a plain queue or
    // stack of freed slots would give a different order or hand out slot 2 again. The enhanced
    // number is the slot plus one.
    for (int slot : {2, 0, 2})
        WmfRecord(wmf, 0x01F0, {slot});
    for (int i = 0; i < 3; ++i)
        WmfRecord(wmf, 0x02FC, {0, 0, 0, 0});
    WmfRecord(wmf, 0x0000, {});
    CMetafileReader reader;
    ASSERT_EQ(reader.Read(wmf.data(), wmf.size()), 0);
    std::vector<std::uint32_t> brushes;
    for (const CEmfRecord& r : reader.Records())
        if (r.type == kEmrCreateBrushIndirect)
            brushes.push_back(r.UInt32(0));
    EXPECT_EQ(brushes, (std::vector<std::uint32_t>{1, 3, 5}));   // slots 0, 2, then a new one
}

// Picture transfers of the Windows form arrive as STRETCHDIBITS: destination, source size, and
// the bitmap's header and bits where the record says.
TEST(MetafileReader, WindowsPicturesBecomeBitmapRecords)
{
    for (std::uint16_t function : {0x0F43, 0x0B41, 0x0940}) {
        Bytes wmf = SmallWmf();
        // The end record is 3 words, 6 bytes. It is taken off so that the picture can go in front
        // of a new one.
        wmf.resize(wmf.size() - 6);
        WmfPicture(wmf, function, 10, 20, 40, -30);
        WmfRecord(wmf, 0x0000, {});
        CMetafileReader reader;
        ASSERT_EQ(reader.Read(wmf.data(), wmf.size()), 0) << function;
        // The last record is the end record, so the picture is the one before it.
        const CEmfRecord& r = reader.Records()[reader.Records().size() - 2];
        ASSERT_EQ(r.type, kEmrStretchDIBits) << function;
        // The negative height must survive the change from 16 to 32 bits.
        EXPECT_EQ((std::vector<int>{r.Int32(16), r.Int32(20), r.Int32(64), r.Int32(68)}),
                  (std::vector<int>{10, 20, 40, -30})) << function;
        // The 0x0940 form carries no source size, so there the 2 has to come from the bitmap's own
        // header and not from the destination width of 40.
        EXPECT_EQ(r.Int32(32), 2);   // source width
        // These two fields count from the start of the record, type and size included, while the
        // reads here start 8 bytes later.
        const std::uint32_t bmi = r.UInt32(40) - 8, bits = r.UInt32(48) - 8;
        EXPECT_EQ(r.UInt32(bmi), 40u);
        EXPECT_EQ(r.UInt32(44), 40u);
        // A row of two 24-bit pixels is 6 bytes, padded to 8, and there are two rows.
        EXPECT_EQ(r.UInt32(52), 16u);
        EXPECT_EQ(r.UInt32(bits), 0xFF0000FFu);
    }
}

TEST(MetafileReader, TakesEnhancedRecordsAsTheyAre)
{
    const Bytes emf = Emf(2540, 1270, {{kEmrMoveToEx, {5, 6}}, {kEmrLineTo, {50, 60}}});
    CMetafileReader reader;
    ASSERT_EQ(reader.Read(emf.data(), emf.size()), 0);
    EXPECT_EQ(reader.GetKind(), CMetafileReader::Kind::kEnhanced);
    EXPECT_EQ(Types(reader), (std::vector<std::uint32_t>{kEmrHeader, kEmrMoveToEx, kEmrLineTo, kEmrEof}));
    ASSERT_TRUE(reader.HasFrame());
    EXPECT_EQ(reader.Frame().right, 2540);
    EXPECT_EQ(reader.Frame().bottom, 1270);
    EXPECT_EQ(reader.Records()[2].Int32(4), 60);
    // The line record has two words, bytes 0 to 7. A read at 8 gives 0 and does not run on into
    // the next record.
    EXPECT_FALSE(reader.Records()[2].Has(8, 4));
    EXPECT_EQ(reader.Records()[2].Int32(8), 0);
}

TEST(MetafileReader, RefusesWhatDoesNotFit)
{
    const Bytes wmf = SmallWmf();
    Bytes shortPlaceable = Placeable(wmf, 0, 0, 10, 10, 1440);
    shortPlaceable.resize(CMetafileReader::kPlaceableHeaderSize - 1);
    Bytes recordPastEnd = wmf;
    // This cuts off the 6-byte end record and the last 2 bytes of the rectangle, which still
    // claims its full 14.
    recordPastEnd.resize(wmf.size() - 8);
    Bytes countTooBig = wmf;
    // The polyline's point count (after map mode, extent, pen and select records).
    const std::size_t polyline = 18 + 8 + 10 + 16 + 8;
    // Low byte first, this makes the count 0x7FFF, 32767 points in a record that holds three.
    countTooBig[polyline + 6] = 0xFF;
    countTooBig[polyline + 7] = 0x7F;
    Bytes sizeZero = wmf;
    // These bytes are the size of the first record. A reader that stepped on by it would never
    // move.
    sizeZero[18] = sizeZero[19] = sizeZero[20] = sizeZero[21] = 0;
    Bytes emfBadSize = Emf(10, 10, {{kEmrLineTo, {1, 2}}});
    // The line record follows the 88-byte header, with its size 4 bytes in. It grows from 16 to
    // 255 bytes, while 36 remain in the file.
    emfBadSize[88 + 4] = 0xFF;
    Bytes zeroUnits = Placeable(wmf, 0, 0, 10, 10, 0);
    // A picture whose colour table would run past its record.
    Bytes pictureTable = wmf;
    pictureTable.resize(wmf.size() - 6);
    // 256 table entries of 4 bytes need 1024 bytes, far more than the record has after its bitmap
    // header.
    WmfPicture(pictureTable, 0x0F43, 0, 0, 10, 10, 256);
    WmfRecord(pictureTable, 0x0000, {});
    const Bytes text = {'h', 'e', 'l', 'l', 'o'};
    const struct {
        const char* name;
        Bytes bytes;
        int result;
    } cases[] = {
        {"empty", {}, CMetafileReader::kEmpty},
        {"no metafile", text, CMetafileReader::kNotRecognised},
        {"placeable shorter than its header", shortPlaceable, CMetafileReader::kBadData},
        {"placeable without units", zeroUnits, CMetafileReader::kBadData},
        {"record past the end", recordPastEnd, CMetafileReader::kBadData},
        {"count past the record", countTooBig, CMetafileReader::kBadData},
        {"record of no size", sizeZero, CMetafileReader::kBadData},
        {"enhanced record past the end", emfBadSize, CMetafileReader::kBadData},
        {"picture table past the record", pictureTable, CMetafileReader::kBadData},
    };
    for (const auto& c : cases) {
        CMetafileReader reader;
        EXPECT_EQ(reader.Read(c.bytes.data(), c.bytes.size()), c.result) << c.name;
        // Several of these files have good records before the bad one. None of them may remain
        // after a refusal.
        EXPECT_TRUE(reader.Records().empty()) << c.name;
        EXPECT_EQ(reader.GetKind(), CMetafileReader::Kind::kNone) << c.name;
    }
}

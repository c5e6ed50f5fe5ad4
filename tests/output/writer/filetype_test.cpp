/*
 * Tests the base class of the file drivers: drawing export, buffered blocks and reads with a
 * limit. Export gives the driver a working copy of the drawing through ExportDrawing, passes the
 * shapes to its output methods, then calls FinishExport; small drivers record or write what
 * reaches them. The buffer tests collect bytes in blocks, patch them and flush them to an archive.
 * The read tests share m_readLimit, m_readPosition and m_nReadError between calls, so an earlier
 * failure affects later reads.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/kvfiletype.h"
#include "shapes/core/shapeids.h"
#include "shapes/core/singlepoint.h"

namespace {

// A plain CKVFileType refuses both directions with a message id, and HasOutputFailed follows
// m_nError: false at first, true once it is 5.
TEST(FileTypeBase, DefaultsRefuseImportAndExport)
{
    CKVFileType type;
    EXPECT_EQ(type.Export(nullptr, nullptr, 1, nullptr, nullptr, nullptr, 0), static_cast<int>(IDS_EXPORT_NOT_IMPLEMENTED));
    EXPECT_EQ(type.Import(nullptr, nullptr), static_cast<int>(IDS_IMPORT_NOT_IMPLEMENTED));
    EXPECT_FALSE(type.HasOutputFailed());
    type.m_nError = 5;
    EXPECT_TRUE(type.HasOutputFailed());
}

// An export driver that notes what the drawing pass hands it.
class PointCollector : public CKVFileType {
public:
    int ExportDrawing(CDrawParams* ctx) override
    {
        // m_pExportDrawing is set just for the length of an export, so it has to be looked at from
        // inside this call. The context must take its line types from that same copy.
        sawWorkingCopy = m_pExportDrawing && ctx && ctx->m_pLineTypes == &m_pExportDrawing->m_lineTypes;
        return exports;
    }
    int OutputPoint(CSinglePoint* point, CDrawParams* ctx) override
    {
        points.push_back(point->Point());
        modes.push_back(ctx->m_outputMode);
        scales.push_back(ctx->m_scale);
        return 1;
    }
    int FinishExport(CDrawParams*) override
    {
        ++finished;
        return 0;
    }
    // Returned by ExportDrawing: 1 lets the export go on, 0 makes Export answer "not implemented".
    int exports = 1;
    BOOL sawWorkingCopy = FALSE;
    std::vector<CDPoint> points;
    std::vector<int> modes;
    std::vector<double> scales;
    int finished = 0;
};

TEST(FileTypeBase, ExportDrawsEveryShapeThroughTheDriver)
{
    CDrawing drawing;
    // Far out: the export context culls nothing.
    drawing.AddShape(new CSinglePoint(CDPoint(1e12, -1e12), 0, kPointGeometric));
    drawing.AddShape(new CSinglePoint(CDPoint(5, 6), 0, kPointGeometric));
    PointCollector driver;
    EXPECT_EQ(driver.Export(nullptr, &drawing, 2.5, nullptr, nullptr, nullptr, 0), 0);
    EXPECT_TRUE(driver.sawWorkingCopy);
    ASSERT_EQ(driver.points.size(), 2u);
    EXPECT_DOUBLE_EQ(driver.points[0].x, 1e12);
    EXPECT_DOUBLE_EQ(driver.points[1].y, 6);
    EXPECT_EQ(driver.modes[0], kOutputFileType);
    EXPECT_DOUBLE_EQ(driver.scales[1], 2.5);
    EXPECT_EQ(driver.finished, 1);
    EXPECT_EQ(driver.m_pExportDrawing, nullptr);

    PointCollector refusing;
    // A refusal ends the export before any shape is drawn and without FinishExport, but the
    // pointer to the working copy is still cleared.
    refusing.exports = 0;
    EXPECT_EQ(refusing.Export(nullptr, &drawing, 1, nullptr, nullptr, nullptr, 0), static_cast<int>(IDS_EXPORT_NOT_IMPLEMENTED));
    EXPECT_TRUE(refusing.points.empty());
    EXPECT_EQ(refusing.finished, 0);
    EXPECT_EQ(refusing.m_pExportDrawing, nullptr);
}

// A driver that writes, for each point, as many 100-byte pieces as the point's x says.
class PieceWriter : public CKVFileType {
public:
    int ExportDrawing(CDrawParams*) override { return 1; }
    int OutputPoint(CSinglePoint* point, CDrawParams*) override
    {
        ++visited;
        // The loop has no check of its own, so a runaway point is stopped by the base class behind
        // WriteString.
        for (int i = 0; i < static_cast<int>(point->Point().x); ++i)
            WriteString(CString(std::string(100, 'x').c_str()));
        return 1;
    }
    int visited = 0;
};

TEST(FileTypeBase, AnExportWritesBoundedBytesForEachShape)
{
    // The bound is a total for the job, not a quota for one shape. With 1e6 pieces asked for, the
    // first point writes 100 bytes, the middle one gets 300 more before the 400 are used up, and
    // the third is never visited.
    struct Case {
        const char* what;
        double middle;           // pieces the middle point writes
        int result;
        std::size_t bytes;
        int visited;
    } cases[] = {
        {"within the bound", 1, 0, 300, 3},
        {"one shape runs away", 1e6, static_cast<int>(IDS_CANNOT_CREATE_OBJECT), 400, 2},
    };
    for (const Case& c : cases) {
        CDrawing drawing;
        for (double x : {1.0, c.middle, 1.0})
            drawing.AddShape(new CSinglePoint(CDPoint(x, 0), 0, kPointGeometric));
        CMemFile file;
        PieceWriter driver;
        // Three shapes and the head: four hundred bytes in all.
        driver.m_maxExportBytesPerShape = 100;
        {
            CArchive ar(&file, CArchive::store);
            EXPECT_EQ(driver.Export(&ar, &drawing, 1, nullptr, nullptr, nullptr, 0), c.result) << c.what;
            // Closing flushes the archive's buffer, so the size checked below is complete.
            ar.Close();
        }
        EXPECT_EQ(file.Data().size(), c.bytes) << c.what;
        EXPECT_EQ(driver.visited, c.visited) << c.what;
    }
}

TEST(FileTypeBuffer, BlocksAndLengths)
{
    CKVFileType type;
    ASSERT_TRUE(type.NewBlock());
    const CString filler(std::string(32760, 'f'));
    EXPECT_EQ(type.AppendString(filler), 32760);
    const int startBlock = type.CurrentBlockIndex();
    const int startOffset = type.CurrentBlockUsed();
    type.AppendString("0123456789");  // does not fit: a new block
    EXPECT_EQ(type.CurrentBlockIndex(), startBlock + 1);
    // A string is not split across blocks, and the unused tail of a block does not count: from
    // offset 32760 of the first block to offset 10 of the second is 10 bytes.
    EXPECT_EQ(type.LengthBetween(startBlock, startOffset, type.CurrentBlockIndex(), type.CurrentBlockUsed()), 10);
    EXPECT_EQ(type.LengthBetween(0, 0, 1, 10), 32770);
    type.AppendInt32(0x01020304);
    // Overwrites the first four digits of the second block and adds no length. Block 7 in the next
    // call does not exist, hence the exception.
    type.PatchInt32(-1, 1, 0);
    EXPECT_THROW(type.PatchInt32(0, 7, 0), CNotSupportedException);

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        type.m_pArchive = &ar;
        type.FlushBlocks();
        ar.Flush();
    }
    // The second block holds ten digits and a four-byte integer. Its patched start lands at 32760,
    // and the integer at 32770 with its low byte first.
    ASSERT_EQ(file.Data().size(), 32760u + 14u);
    EXPECT_EQ(file.Data()[32760], 0xFF);
    EXPECT_EQ(file.Data()[32770], 0x04);
    type.FreeBlocks();
    EXPECT_EQ(type.CurrentBlockIndex(), -1);
}

TEST(FileTypeReaders, StopAtTheLimit)
{
    CMemFile file(std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7});
    CArchive ar(&file, CArchive::load);
    CKVFileType type;
    type.m_readLimit = 7;
    std::int32_t v = 0;
    type.ReadInt32(ar, v);
    EXPECT_EQ(v, 0x04030201);
    std::int32_t w = 0;
    type.ReadInt32(ar, w);  // 3 bytes left
    EXPECT_EQ(w, 0);
    EXPECT_EQ(type.m_nReadError, static_cast<int>(IDS_UNEXPECTED_END_OF_DATA));
    BYTE b = 0;
    // Three bytes are left, but the error already set makes this read and the next one fail too.
    // The position stays at 4, since the refused integer consumed nothing.
    type.ReadByte(ar, b);
    EXPECT_EQ(b, 0);
    CString text;
    type.ReadString(ar, 1, text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(type.m_readPosition, 4u);

    CKVFileType hostile;
    hostile.m_readLimit = 3;
    CMemFile small(std::vector<std::uint8_t>{'a', 'b', 'c'});
    CArchive ar2(&small, CArchive::load);
    hostile.ReadString(ar2, ~0ull, text);  // a huge count is refused before anything is read
    EXPECT_EQ(hostile.m_nReadError, static_cast<int>(IDS_UNEXPECTED_END_OF_DATA));
    // Once the error is cleared, reading resumes where it stood: the refused string moved nothing,
    // so the skip passes "a" and "bc" remains.
    hostile.m_nReadError = 0;
    hostile.SkipBytes(ar2, 1);
    hostile.ReadString(ar2, 2, text);
    EXPECT_EQ(text, "bc");
}

}  // namespace

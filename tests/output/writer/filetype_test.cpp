#include <gtest/gtest.h>

#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/base/inputqueue.h"
#include "shapes/core/drawing.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/kvfiletype.h"
#include "shapes/core/singlepoint.h"

namespace {

// A port that refuses every write until told otherwise, on a clock the test moves.
class StuckPort : public CMemFile {
public:
    void Write(const void* buffer, UINT count) override
    {
        ++attempts;
        if (*clock < unblockAt)
            throw CFileException(CFileException::diskFull);
        CMemFile::Write(buffer, count);
    }
    std::int64_t* clock = nullptr;
    std::int64_t unblockAt = 0;
    int attempts = 0;
};

class CountingPrompt : public COutputTimeOutPrompt {
public:
    BOOL AskRetry(const CString& port, const CString&) override
    {
        ++asked;
        lastPort = port;
        return asked <= retries;
    }
    int asked = 0;
    int retries = 0;
    CString lastPort;
};

class RecordingTextPrinter : public CTextPrinter {
public:
    BOOL TextOut(int x, int y, const CString& text) override
    {
        calls.push_back(std::to_string(x) + "," + std::to_string(y) + ":" + text.str());
        return TRUE;
    }
    int DrawText(const CString&, const RECT&, UINT) override { return 1; }
    int SaveDC() override { return 1; }
    BOOL RestoreDC(int) override { return TRUE; }
    int EndPage() override { ++pages; return 1; }
    int StartPage() override { return 1; }
    std::vector<std::string> calls;
    int pages = 0;
};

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
    refusing.exports = 0;
    EXPECT_EQ(refusing.Export(nullptr, &drawing, 1, nullptr, nullptr, nullptr, 0), static_cast<int>(IDS_EXPORT_NOT_IMPLEMENTED));
    EXPECT_TRUE(refusing.points.empty());
    EXPECT_EQ(refusing.finished, 0);
    EXPECT_EQ(refusing.m_pExportDrawing, nullptr);
}

TEST(FileTypeChannel, WritesNothingOnceFailed)
{
    CKVFileType type;
    CMemFile sink;
    type.m_pOutPort = &sink;
    type.WriteString(CString(std::string("a\0b", 3)));
    type.m_nError = IDS_PRINTER_SHORT_WRITE;
    type.WriteString("more");
    EXPECT_EQ(std::string(sink.Data().begin(), sink.Data().end()), std::string("a\0b", 3));
}

TEST(FileTypeChannel, PortTimeOutRetriesSilentlyThenAsks)
{
    std::int64_t now = 1000;
    StuckPort port;
    port.clock = &now;
    port.unblockAt = now + 500;
    CountingPrompt prompt;
    prompt.retries = 1;
    CKVFileType type;
    type.SetClock([&] { return now++; });  // every look at the clock is one second later
    type.m_pOutPort = &port;
    type.m_bPortTimeOut = TRUE;
    type.m_strPortName = "COM2";
    type.m_pTimeOutPrompt = &prompt;
    // 240 seconds of silent retries, then the prompt; Retry gives another 240, then Abort.
    EXPECT_THROW(type.WriteString("x"), CUserException);
    EXPECT_EQ(prompt.asked, 2);
    EXPECT_EQ(prompt.lastPort, "COM2");
    EXPECT_EQ(type.m_nError, kOutputCancelled);
    EXPECT_GE(port.attempts, 2 * 120);
}

TEST(FileTypeChannel, EscapeEndsAPortWrite)
{
    CMemFile port;
    CKVFileType type;
    type.m_pOutPort = &port;
    type.m_bPortTimeOut = TRUE;
    CInputQueue::Instance().Clear();
    CInputQueue::Instance().PostKeyDown(VK_ESCAPE);
    EXPECT_THROW(type.WriteString("abc"), CUserException);
    EXPECT_EQ(port.Data().size(), 1u);
    EXPECT_EQ(CInputQueue::Instance().Size(), 0u);
}

TEST(FileTypeChannel, EchoExpectsLineFeedAfterCarriageReturn)
{
    CMemFile out;
    CMemFile in(std::vector<std::uint8_t>{'o', '\r', '\n', 'k', '\r', 'x'});
    CKVFileType type;
    type.m_pOutPort = &out;
    type.m_pInPort = &in;
    type.m_bPortTimeOut = TRUE;
    type.WriteStringWithEcho("o\r");
    EXPECT_THROW(type.WriteStringWithEcho("k\r"), CUserException);
    EXPECT_EQ(type.m_nError, static_cast<int>(IDS_REMOTE_SENSING_FAILED));
}

TEST(FileTypeChannel, ReplyLinesAreBounded)
{
    std::vector<std::uint8_t> flood(CKVFileType::kMaxReplyLength * 3, 'a');
    CMemFile out;
    CMemFile in(flood);
    CKVFileType type;
    type.m_pOutPort = &out;
    type.m_pInPort = &in;
    type.m_bPortTimeOut = TRUE;
    CString line;
    type.ReadLine(line);
    EXPECT_EQ(line.GetLength(), CKVFileType::kMaxReplyLength);
}

TEST(FileTypeChannel, TextPagesByCharacterCount)
{
    RecordingTextPrinter printer;
    CKVFileType type;
    type.m_pTextDC = &printer;
    type.WriteString("first");
    type.WriteString("second");
    ASSERT_EQ(printer.calls.size(), 2u);
    EXPECT_EQ(printer.calls[0], "20,21:first");
    EXPECT_EQ(printer.calls[1], "20,22:second");
    const CString chunk(std::string(999, 'z'));
    type.WriteString(chunk);  // 6 + 7 + 1000 characters
    type.WriteString(chunk);  // 2013: a new page
    EXPECT_EQ(printer.pages, 1);
    EXPECT_EQ(type.m_nLinesOnPage, 0);
    type.WriteString("next");
    EXPECT_EQ(printer.calls.back(), "20,21:next");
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
    EXPECT_EQ(type.LengthBetween(startBlock, startOffset, type.CurrentBlockIndex(), type.CurrentBlockUsed()), 10);
    EXPECT_EQ(type.LengthBetween(0, 0, 1, 10), 32770);
    type.AppendInt32(0x01020304);
    type.PatchInt32(-1, 1, 0);
    EXPECT_THROW(type.PatchInt32(0, 7, 0), CNotSupportedException);

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        type.m_pArchive = &ar;
        type.FlushBlocks();
        ar.Flush();
    }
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
    hostile.m_nReadError = 0;
    hostile.SkipBytes(ar2, 1);
    hostile.ReadString(ar2, 2, text);
    EXPECT_EQ(text, "bc");
}

}  // namespace

#pragma once
// The base of every import driver, export driver and machine-language writer. It carries the
// output channel that machine commands travel through (raw spooler, printer text, port with
// time-out and Escape, or a file), the block buffer of byte-oriented export formats and the
// bounded readers of import drivers.
//
// Naming: the machine-language writer calls the echoed port write "WriteChecked", the reply
// read "ReadReply" and the tool-size slot "GetToolSize"; here they are WriteStringWithEcho,
// ReadLine and GetToolWidth, with the writer's names kept as plain forwarding calls.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "foundation/dpoint.h"
#include "foundation/drect.h"
#include "platform/base/cobject.h"
#include "platform/base/cstring.h"

class CArchive;
class CFile;
class CRawPrinter;
class CODevice;
class CDrawParams;
class CDrawing;
class CShape;
class CArc;
class CCircle;
class CLine;
class CSinglePoint;

enum FileTypeStringId : UINT {
    IDS_GROUP_CODE_UNKNOWN = 20153,          // "Unexpected data format.  Group code not recognised."
    IDS_UNEXPECTED_END_OF_DATA = 20155,      // "Unexpected data format.  End of file reached."
    IDS_INVALID_IMPORT_VALUE = 20156,        // "Unexpected data format.  Invalid value"
    IDS_IMPORT_INVALID_DATA = 20143,         // "WARNING!\n\nSome unrecognised or invalid data found. ..."
    IDS_IMPORT_ABORTED = 20241,              // "Import Aborted!"
    IDS_IMPORT_NOT_IMPLEMENTED = 20187,      // "Import not implemented!"
    IDS_EXPORT_NOT_IMPLEMENTED = 20188,      // "Export not implemented!"
    IDS_REMOTE_SENSING_FAILED = 20225,       // "Communication between computer and output device failed (remote sensing)! ..."
    IDS_PRINTER_SHORT_WRITE = 20245,         // "Error!  The printer driver did not receive all the bytes ..."
};

// The error code a cancelled output carries.
inline constexpr int kOutputCancelled = -1;

// The port time-out question of an output job ("Retry" or "Abort"); the output job installs
// the dialog, tests a scripted answer. Without one a time-out aborts.
class COutputTimeOutPrompt {
public:
    virtual ~COutputTimeOutPrompt() = default;
    // TRUE to retry, FALSE to abort.
    virtual BOOL AskRetry(const CString& portName, const CString& deviceName) = 0;
};

// Text printed through the printer driver: the few calls of a printer device context that
// the text channel makes. The output job adapts its printer context to it.
class CTextPrinter {
public:
    virtual ~CTextPrinter() = default;
    virtual BOOL TextOut(int x, int y, const CString& text) = 0;
    // DT_NOCLIP placement inside a rectangle.
    virtual int DrawText(const CString& text, const RECT& rect, UINT format) = 0;
    virtual int SaveDC() = 0;
    virtual BOOL RestoreDC(int saved) = 0;
    virtual int EndPage() = 0;
    virtual int StartPage() = 0;
};

class CKVFileType : public CObject {
    DECLARE_DYNAMIC(CKVFileType)
public:
    static constexpr int kBlockSize = 0x7FFF;
    static constexpr int kDefaultTimeOutSeconds = 240;
    // Text pages of a printer device context end after this many characters.
    static constexpr int kCharsPerTextPage = 2000;
    // A reply line longer than this is cut off: a device that never ends its line cannot
    // make the reader grow without limit.
    static constexpr int kMaxReplyLength = 4096;

    CKVFileType();
    ~CKVFileType() override;
    CKVFileType(const CKVFileType&) = delete;
    CKVFileType& operator=(const CKVFileType&) = delete;

    // ---- virtual operations, in slot order ----
    void Serialize(CArchive& ar) override;
    virtual int ExportDrawing(CDrawParams* ctx);
    virtual int OutputArc(CArc* arc, CDrawParams* ctx);
    virtual int OutputCircle(CCircle* circle, CDrawParams* ctx);
    virtual int OutputSinglePoint(CSinglePoint* point, CDrawParams* ctx);
    virtual int OutputBezier(CShape* shape, CDrawParams* ctx);
    virtual int OutputDimension(CShape* shape, CDrawParams* ctx);
    virtual int OutputDoubleLine(CShape* shape, CDrawParams* ctx);
    virtual int OutputLine(CLine* line, CDrawParams* ctx);
    virtual int OutputPerspShape(CShape* shape, CDrawParams* ctx);
    virtual int OutputPolyline(CShape* shape, CDrawParams* ctx);
    virtual int SelectToolForShape(CShape* shape, CDrawParams* ctx);
    virtual int IsShapeIncluded(CShape* shape, CDrawParams* ctx);
    virtual int EndDimension(CShape* shape, CDrawParams* ctx);
    virtual int BeginDimension(CShape* shape, CDrawParams* ctx);
    virtual int EndGroup(CShape* shape, CDrawParams* ctx);
    virtual int BeginGroup(CShape* shape, CDrawParams* ctx);
    virtual int EndFill(CShape* shape, CDrawParams* ctx);
    virtual int BeginFill(CShape* shape, CDrawParams* ctx);
    virtual int OutputPoint(CSinglePoint* point, CDrawParams* ctx);
    virtual int BeginPath(CShape* shape, CDrawParams* ctx);
    virtual int EndPath(CShape* shape, CDrawParams* ctx);
    virtual int FinishExport(CDrawParams* ctx);
    virtual int BeginText(CShape* text, CDrawParams* ctx);
    virtual int EndText(CShape* text, CDrawParams* ctx);
    virtual int OutputPad(CShape* pad, CDrawParams* ctx);
    // The drawing pass of an export; see the definition.
    virtual int Export(CArchive* archive, CDrawing* drawing, double scale, void* settingsA, void* settingsB,
                       const CDRect* limits, int flag);
    virtual int AdjustPenAndBrush(const CDRect& extent, CDrawParams* ctx, CShapePen& pen, CShapeBrush& brush);
    virtual int AdjustBrush(CShapeBrush& brush);
    virtual void PrepareContext(CDrawParams* ctx, double scale, int flag);
    virtual int ImportWithOptions(CArchive* ar, CDrawing* drawing, int a, int b, int c, int d, int e);
    virtual int Import(CArchive* ar, CDrawing* drawing);
    virtual int WantsArcsAsCurves();
    virtual int SupportsFilledPaths();
    virtual int WantsArcPoints();
    virtual int SupportsBeziers();
    virtual int ReservedQuery1();
    virtual int ReservedQuery2(int value);
    virtual int ReservedQuery3();
    virtual int ReservedQuery4();
    virtual int ReservedQuery5(int value);
    virtual int CanOutputPen(const CShapePen& pen);
    virtual int HasOutputFailed();
    virtual int NeedsAnotherPass();
    virtual int ReservedQuery6(int value);
    virtual int GetToolWidth(CDrawParams* ctx, double& width, double& step);

    BOOL WantsPathPoints() { return WantsArcPoints() || SupportsFilledPaths(); }

    // ---- output channel (8-bit text, nothing added) ----
    void WriteString(const CString& text);
    void WriteStringWithEcho(const CString& text);
    void ReadLine(CString& text);
    void WriteRaw(const void* bytes, UINT length);
    void WriteChecked(const CString& text) { WriteStringWithEcho(text); }
    void ReadReply(CString& text) { ReadLine(text); }

    // ---- memory buffer ----
    int AppendString(const CString& text);
    void AppendByte(BYTE value);
    void AppendInt32(std::int32_t value);
    BOOL NewBlock();
    std::int64_t LengthBetween(int startBlock, int startOffset, int endBlock, int endOffset) const;
    void PatchInt32(std::int32_t value, int block, int offset);
    // Takes back everything written after the position (block index, offset in that block).
    void RewindTo(int block, int offset);
    void FlushBlocks();
    void FreeBlocks();
    int CurrentBlockIndex() const { return m_nBlock; }
    int CurrentBlockUsed() const { return m_nBlockUsed; }

    // ---- bounded readers ----
    void ReadByte(CArchive& ar, BYTE& value);
    void ReadInt32(CArchive& ar, std::int32_t& value);
    void ReadInt32(CArchive& ar, std::uint32_t& value);
    void SkipBytes(CArchive& ar, std::uint64_t count);
    void ReadString(CArchive& ar, std::uint64_t count, CString& text);

    // The "GenText" choice of how text reaches a printer device context ("0", "1" or "2" in
    // section "GenText" of the program's ini file; anything else keeps the default 1).
    void ReadTextMode(const char* iniPath);

    // The seconds clock of the port time-outs; tests install their own.
    void SetClock(std::function<std::int64_t()> clock) { m_clock = std::move(clock); }

    // ---- data model ----
    std::uint64_t m_readLimit = 0;
    std::uint64_t m_readPosition = 0;
    CShapePen m_currentPen;
    CShapeBrush m_currentBrush;
    CDPoint m_currentPoint;
    int m_nDriverState1 = 0;
    int m_nDriverState2 = 0;
    CShapeBrush m_emptyBrush;
    CShapePen m_emptyPen;
    int m_nReadError = 0;
    CODevice* m_pDevice = nullptr;
    int m_nTextMode = 1;
    double m_dScale = 1.0;
    CDrawing* m_pExportDrawing = nullptr;
    void* m_pExportSettingsA = nullptr;
    void* m_pExportSettingsB = nullptr;
    const CDRect* m_pExportLimits = nullptr;
    BOOL m_bPortTimeOut = FALSE;
    CString m_strPortName;
    CFile* m_pOutPort = nullptr;
    CFile* m_pInPort = nullptr;
    CArchive* m_pArchive = nullptr;
    CTextPrinter* m_pTextDC = nullptr;
    CRawPrinter* m_pPrinter = nullptr;
    int m_nError = 0;
    int m_nCharsOnPage = 0;
    int m_nLinesOnPage = 0;
    int m_nTimeOutSeconds = kDefaultTimeOutSeconds;
    COutputTimeOutPrompt* m_pTimeOutPrompt = nullptr;

protected:
    // The device's name for the time-out prompt; the file type knows devices only by pointer.
    virtual CString DeviceNameForPrompt() const { return {}; }

private:
    enum class PortStep { Done, Retry, Aborted };
    void WriteToPrinter(const CString& text);
    void WriteToTextDC(const CString& text);
    void WriteToPortOrFile(const CString& text, BOOL withEcho);
    // One character with the time-out rule; retryPending keeps the start time of a retry.
    PortStep WriteCharTimed(char c, std::int64_t& startTime, BOOL& retryPending);
    // One byte from the input port within the time-out; FALSE when aborted.
    BOOL ReadByteTimed(BYTE& out);
    BOOL TimeOutSaysRetry();
    std::int64_t Now() const;
    BOOL ReadBounded(CArchive& ar, void* out, std::uint64_t size);
    BOOL Append(const void* bytes, int size);

    std::function<std::int64_t()> m_clock;
    // The block buffer: one allocation per block, each freed on its own.
    std::vector<std::unique_ptr<BYTE[]>> m_blocks;
    std::vector<int> m_blockFilled;
    BYTE* m_pBlock = nullptr;
    int m_nBlockUsed = 0;
    int m_nBlock = -1;
};

// TRUE when an Escape key press waits in the input queue; it is taken out.
BOOL PollEscapeKey();

#pragma once
// The base of every import driver, export driver and machine-language writer: the output
// slots a drawing is walked through (lines, arcs, circles, polylines, pads, groups and tool
// selection), the text and byte writes of an export into its archive, the block buffer of
// byte-oriented export formats and the bounded readers of import drivers. A machine-language
// writer routes the text writes through its own connection to the device.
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
#include "foundation/stringids.h"
#include "platform/base/cobject.h"
#include "platform/base/cstring.h"
#include "shapes/core/shapeids.h"

class CArchive;
class CODevice;
class CDrawParams;
class CDrawing;
class CDrawingSource;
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
};

// The error code a cancelled output carries.
inline constexpr int kOutputCancelled = -1;

class CKVFileType : public CObject {
    DECLARE_DYNAMIC(CKVFileType)
public:
    static constexpr int kBlockSize = 0x7FFF;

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
    virtual int Export(CArchive* archive, CDrawingSource* drawing, double scale, void* settingsA, void* settingsB,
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

    // ---- text and bytes out (8-bit text, nothing added) ----
    // Into the export archive; nothing once the output failed or waits for another pass.
    virtual void WriteString(const CString& text);
    // A write whose echo a connected device checks; the archive takes it as a plain write.
    virtual void WriteStringWithEcho(const CString& text) { WriteString(text); }
    // A reply line of a connected device; an archive gives none.
    virtual void ReadLine(CString& text) { text.Empty(); }
    void WriteRaw(const void* bytes, UINT length);
    void WriteChecked(const CString& text) { WriteStringWithEcho(text); }
    void ReadReply(CString& text) { ReadLine(text); }

    // ---- memory buffer ----
    int AppendString(const CString& text);
    void AppendByte(BYTE value);
    void AppendInt32(std::int32_t value);
    // A drawing point in the file's device units, as the context maps them: x, then y, each a
    // little-endian int32 held within the map's device bounds.
    void AppendDevicePoint(const CDPoint& point, const CDrawParams& ctx);
    void AppendDevicePointXY(double x, double y, const CDrawParams& ctx);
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
    double m_dScale = 1.0;
    CDrawing* m_pExportDrawing = nullptr;
    // The working copy of the drawing being exported, which m_pExportDrawing names.
    CDrawingSource* m_pExportSource = nullptr;
    void* m_pExportSettingsA = nullptr;
    void* m_pExportSettingsB = nullptr;
    const CDRect* m_pExportLimits = nullptr;
    CArchive* m_pArchive = nullptr;
    int m_nError = 0;

    // An export writes at most this much for each shape it writes (the members of groups each
    // count), and as much again for its head and tail. A shape far beyond the drawing's sizes
    // could otherwise make one export fill the disk; past the bound the export stops with
    // "Error!  Unable to create new object.  Is hard disk full?": what stopped it is the size of
    // the file, whatever the coordinates.
    static constexpr std::uint64_t kMaxExportBytesPerShape = std::uint64_t{64} << 20;
    static constexpr int kExportTooLarge = IDS_CANNOT_CREATE_OBJECT;
    std::uint64_t m_maxExportBytesPerShape = kMaxExportBytesPerShape;
    // The curve tightness the caller's output keeps: set, curves are cut into chords no further
    // than this many millimetres (at scale 1) from the curve; clear, the driver's own unit decides.
    BOOL m_useTightness = FALSE;
    double m_tightness = 0.0;

private:
    BOOL ReadBounded(CArchive& ar, void* out, std::uint64_t size);
    BOOL Append(const void* bytes, int size);
    // Counts bytes an export is about to write or keep; FALSE (and the export stopped) when
    // they pass its bound.
    bool TakeExportBytes(std::uint64_t count);
    void WriteArchive(const void* bytes, UINT length);
    std::uint64_t m_exportBytes = 0;
    std::uint64_t m_exportByteBudget = UINT64_MAX;
    CDrawParams* m_pExportContext = nullptr;

    // The block buffer: one allocation per block, each freed on its own.
    std::vector<std::unique_ptr<BYTE[]>> m_blocks;
    std::vector<int> m_blockFilled;
    BYTE* m_pBlock = nullptr;
    int m_nBlockUsed = 0;
    int m_nBlock = -1;
};

// TRUE when an Escape key press waits in the input queue; it is taken out.
BOOL PollEscapeKey();

#pragma once
// COMMS drawing files of the older sibling product: a fixed text header, a fixed settings block
// and a stream of byte-coded records whose coordinates are hundredths of a millimetre about a
// fixed origin. The writer sends lines, Bezier pieces, arcs, circles, points, paths and the
// fill and dimension groups; the reader takes those and the further records of the sibling
// product (elements, groups, filled arcs, skip mode).
//
// Outside files are distrusted: every read is checked against the data given, a record the
// reader does not know stops it with its message, groups nest no deeper than a fixed bound,
// and a Bezier record's stated length is checked against the data before it is used.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "foundation/dpoint.h"
#include "foundation/stringids.h"
#include "shapes/core/kvfiletype.h"

class CArchive;
class CDrawing;
class CGroup;
class CPath;
class CShapeList;

enum FormaxaMessageId : int {
    kFormaxaNoObject = IDS_CANNOT_CREATE_OBJECT,
    kFormaxaEndOfData = IDS_UNEXPECTED_END_OF_DATA,
    kFormaxaInvalidValue = IDS_INVALID_IMPORT_VALUE,
    kFormaxaEarlyVersion = 20168,    // "This data is from an early version of Formaxa V3. ..."
    kFormaxaImportAborted = IDS_IMPORT_ABORTED,
};

namespace FormaxaV3 {
inline constexpr char kHeaderText[] = "KV_DATA DRAWING COMMFILEThis file has been transferred from Ostrela - Plenara";
inline constexpr int kHeaderLength = 279;
inline constexpr std::array<unsigned char, 4> kHeaderTail = {0, 5, 0, 0};
inline constexpr int kSettingsLength = 1280;
inline constexpr double kUnitsPerMm = 100.0;
inline constexpr std::int32_t kOriginX = 499999;
inline constexpr std::int32_t kOriginY = 361110;
inline constexpr std::int32_t kDeviceMax = 999999;
inline constexpr int kMinimumVersion = 6;
inline constexpr std::int32_t kDefaultPatternLength = 1000;
inline constexpr int kPaletteSize = 10;

enum Record : unsigned char {
    kMove = 1,
    kLineTo = 2,
    kElement3 = 3,
    kElement = 4,
    kPen = 5,
    kCircle = 6,
    kArc = 7,
    kFillBegin = 8,
    kFillEnd = 9,
    kDimensionBegin = 10,
    kDimensionEnd = 11,
    kGroupBegin = 12,
    kGroupEnd = 13,
    kBezier = 18,
    kIgnoredByte = 32,
    kSkipOn = 33,
    kNothing = 34,
    kPathStart = 35,
    kPathEnd = 36,
    kFilledPathStart = 37,
    kFilledPathEnd = 38,
    kOutlinedPathStart = 39,
    kOutlinedPathEnd = 40,
    kSinglePoint = 50,
    kFilledCircle = 52,
    kFilledPie = 53,
    kOutlinedFilledCircle = 54,
    kOutlinedFilledPie = 55,
    kEndOfData = 255,
};

// The palette of colour indices (0 is no colour).
COLORREF PaletteColour(int index);
// The palette index 1 to 9 nearest the colour.
int NearestPaletteIndex(COLORREF colour);
// A decimal setting in the sibling product's 16-byte real form.
std::array<unsigned char, 16> EncodeReal(double value);
// The settings block the writer stores; the window is in device units.
std::vector<unsigned char> SettingsBlock(double windowXMin, double windowYMin, double windowXMax, double windowYMax);
// Groups open at once; deeper nesting is refused as invalid.
inline constexpr int kMaxGroupDepth = 64;
}  // namespace FormaxaV3

class CKVFormaxaV3 : public CKVFileType {
    DECLARE_DYNAMIC(CKVFormaxaV3)
public:
    CKVFormaxaV3();
    ~CKVFormaxaV3() override;

    // ---- export (kvformaxav3_write.cpp) ----------------------------------------------------
    // Writes the drawing; the sheet rectangle is the drawing media. 0, or kFormaxaNoObject when
    // no buffer could be had (nothing is written then).
    int Export(CArchive* archive, CDrawingSource* drawing, double scale, void* settingsA, void* settingsB,
               const CDRect* sheet, int flag) override;
    void PrepareContext(CDrawParams* ctx, double scale, int flag) override;
    int ExportDrawing(CDrawParams* ctx) override;
    int OutputLine(CLine* line, CDrawParams* ctx) override;
    int OutputBezier(CShape* shape, CDrawParams* ctx) override;
    int OutputArc(CArc* arc, CDrawParams* ctx) override;
    int OutputCircle(CCircle* circle, CDrawParams* ctx) override;
    int OutputPoint(CSinglePoint* point, CDrawParams* ctx) override;
    int OutputSinglePoint(CSinglePoint* point, CDrawParams* ctx) override;
    int BeginPath(CShape* shape, CDrawParams* ctx) override;
    int EndPath(CShape* shape, CDrawParams* ctx) override;
    int BeginFill(CShape* shape, CDrawParams* ctx) override;
    int EndFill(CShape* shape, CDrawParams* ctx) override;
    int BeginDimension(CShape* shape, CDrawParams* ctx) override;
    int EndDimension(CShape* shape, CDrawParams* ctx) override;
    int CanOutputPen(const CShapePen& pen) override;
    int AdjustPenAndBrush(const CDRect& extent, CDrawParams* ctx, CShapePen& pen, CShapeBrush& brush) override;
    int AdjustBrush(CShapeBrush& brush) override;
    int SupportsFilledPaths() override { return 1; }
    int SupportsBeziers() override { return 1; }
    int FinishExport(CDrawParams* ctx) override;

    // ---- import (kvformaxav3_read.cpp) -------------------------------------------------------
    // Reads the file into the target drawing with the pen and brush as the first current ones;
    // 0 or a message id. Shapes read before a fault stay in the drawing.
    int Import(CArchive& ar, std::uint64_t fileLength, double scalePercent, CDrawing* target, int layerId,
               const CShapePen& pen, const CShapeBrush& brush);
    using CKVFileType::Import;
    int m_abortMode = 0;

private:
    // ---- writer ----
    struct RecordPen {
        std::int32_t patternLength = 0;
        int colourIndex = 1;
        int lineType = 0;
        bool operator==(const RecordPen&) const = default;
    };
    void DevicePoint(const CDPoint& p, const CDrawParams& ctx, std::int32_t& x, std::int32_t& y) const;
    void WritePoint(const CDPoint& p, const CDrawParams& ctx);
    void WritePenRecord(CShape* shape, CDrawParams* ctx);
    void WriteMoveIfNeeded(const CDPoint& start, CDrawParams* ctx);
    void WriteRoundRecord(unsigned char code, const CDPoint& centre, const CDPoint& start, const CDPoint& end,
                          int direction, CDrawParams* ctx);

    double m_exportScale = 1.0;
    std::vector<unsigned char> m_settings;
    RecordPen m_pen;
    int m_fillIndex = 1;
    unsigned char m_pathEnd = 0;

    // ---- reader ----
    CDPoint ReadPoint(CArchive& ar);
    std::uint32_t ReadUnsigned(CArchive& ar);
    BYTE ReadByteValue(CArchive& ar);
    void SetError(int id);
    void ReadPenFields(CArchive& ar);
    void ReadRound(CArchive& ar, unsigned char code);
    void ReadBezier(CArchive& ar);
    void BeginGroupRecord(int kind);
    void EndGroupRecord(int kind);
    void BeginPathRecord(CArchive& ar, unsigned char code);
    void EndPathRecord();
    // Takes the shape, also when it finds no place.
    void AddShape(CShape* shape);
    CShapeList* Target() const;

    struct OpenGroup {
        std::unique_ptr<CGroup> group;
        int kind;
    };
    CDrawing* m_target = nullptr;
    std::unique_ptr<CPath> m_openPath;
    std::vector<OpenGroup> m_groups;
    CShapePen m_readPen;
    CShapeBrush m_readBrush;
    int m_layer = 0;
    double m_k = 0.01;
    std::int32_t m_originX = FormaxaV3::kOriginX;
    std::int32_t m_originY = FormaxaV3::kOriginY;
    CDPoint m_last;
    BOOL m_skip = FALSE;
};

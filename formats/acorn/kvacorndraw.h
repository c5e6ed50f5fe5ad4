#pragma once
// Acorn Draw files, and the two formats built on them: the transfer file and clipboard data
// that carry shapes between copies of this program, and the board transfer file of the outside
// board program.
//
// The writer sends every shape as path objects (optionally inside group objects): arcs and
// circles arrive as Bezier pieces, and text, fills and dimensions as groups of their outlines.
// The reader understands path, group, text and transformed text objects, and in board mode the
// pad, track, polygon, curve, group, origin and embedded-Draw objects of the board format.
//
// Outside files are distrusted: every read is checked against the data given, object sizes are
// checked against their content, groups nest no deeper than a fixed bound, and nothing the file
// says makes the reader allocate more than the shapes it describes.
#include <cstdint>
#include <memory>
#include <vector>

#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "foundation/dpoint.h"
#include "foundation/drect.h"
#include "foundation/stringids.h"
#include "shapes/core/kvfiletype.h"

class CArchive;
class CDrawing;
class CGroup;
class CPath;
class CPolyCurve;
class CShape;
class CShapeList;

// Messages of the Acorn Draw reader and writer.
enum AcornDrawMessageId : int {
    kAcornNoObject = IDS_CANNOT_CREATE_OBJECT,
    kAcornInvalidData = IDS_IMPORT_INVALID_DATA,
    kAcornEndOfData = IDS_UNEXPECTED_END_OF_DATA,
    kAcornInvalidValue = IDS_INVALID_IMPORT_VALUE,
    kAcornNotDrawFile = 20166,       // "Not an Acorn Draw file!"
    kAcornUnknownVersion = 20167,    // "Acorn Draw file version unknown."
    kAcornImportAborted = IDS_IMPORT_ABORTED,
};

// The byte layout of the format.
namespace AcornDraw {
inline constexpr double kUnitsPerMm = 1814.1732283464569;     // 640 × 72 ÷ 25.4
inline constexpr double kMmPerUnit = 0.0005512152777777777;   // 25.4 ÷ (640 × 72)
inline constexpr char kMagic[] = "Draw";
inline constexpr std::int32_t kMajorVersion = 201;
inline constexpr std::int32_t kMinorVersion = 0;
inline constexpr char kCreator[] = "Ostrela     ";             // twelve characters
inline constexpr int kCreatorLength = 12;
inline constexpr int kGroupNameLength = 12;
inline constexpr int kHeaderLength = 40;
inline constexpr std::int32_t kTransparent = -1;

// Draw-mode object types.
inline constexpr std::int32_t kObjectText = 1;
inline constexpr std::int32_t kObjectPath = 2;
inline constexpr std::int32_t kObjectGroup = 6;
inline constexpr std::int32_t kObjectTransformedText = 12;

// Path elements.
inline constexpr std::int32_t kTagEnd = 0;
inline constexpr std::int32_t kTagMove = 2;
inline constexpr std::int32_t kTagClose = 5;
inline constexpr std::int32_t kTagBezier = 6;
inline constexpr std::int32_t kTagLine = 8;

// Path style: round joins, round caps, even-odd winding; bit 7 a dash pattern follows.
inline constexpr std::uint32_t kStyleRound = 0x55;
inline constexpr std::uint32_t kStyleDashed = 0x80;

// Board-mode object types (bits 24 to 27 of a board type are flags and are cleared first).
inline constexpr std::uint32_t kBoardTypeMask = 0xF0FFFFFFu;
inline constexpr std::uint32_t kBoardRoundPad = 1;
inline constexpr std::uint32_t kBoardSquarePad = 2;
inline constexpr std::uint32_t kBoardRectPad = 4;
inline constexpr std::uint32_t kBoardGroup = 6;
inline constexpr std::uint32_t kBoardText = 12;
inline constexpr std::uint32_t kBoardTrack = 16;
inline constexpr std::uint32_t kBoardPolygon = 512;
inline constexpr std::uint32_t kBoardLine = 2048;
inline constexpr std::uint32_t kBoardGroupA = 4096;
inline constexpr std::uint32_t kBoardGroupB = 8192;
inline constexpr std::uint32_t kBoardCurve = 0x4000;
inline constexpr std::uint32_t kBoardCircle = 0x8000;
inline constexpr std::uint32_t kBoardGreyCurve = 0x40000;
inline constexpr std::uint32_t kBoardEmbeddedDraw = 0x80000;
inline constexpr std::uint32_t kBoardOrigin = 0x40000000;

// Groups open at once; deeper nesting is refused as invalid data.
inline constexpr int kMaxGroupDepth = 64;
// Embedded Draw files inside embedded Draw files: deeper is refused.
inline constexpr int kMaxEmbedDepth = 4;
}  // namespace AcornDraw

class CKVAcornDraw : public CKVFileType {
    DECLARE_DYNAMIC(CKVAcornDraw)
public:
    CKVAcornDraw();
    ~CKVAcornDraw() override;

    // ---- options, set between construction and the export or import ----------------------
    BOOL m_lengthPrefix = FALSE;             // the data begins with its total length (clipboard)
    BOOL m_centreOnSheet = FALSE;            // coordinates are taken about the sheet's centre
    BOOL m_convertPatternedPens = FALSE;     // dashed outlines go as separate dashes
    BOOL m_boardTransfer = FALSE;            // import only: the board transfer format
    // The accuracy setting in force (the caller gives the transfer accuracy for transfer data):
    // with the flag on, the geometric tolerance is this many millimetres at scale 1; off, half
    // a Draw unit.
    BOOL m_useTolerance = FALSE;
    double m_toleranceMm = 0.0;

    // ---- export (kvacorndraw_write.cpp) ---------------------------------------------------
    // Writes the drawing to the archive; the sheet rectangle is the drawing media. 0, or
    // kAcornNoObject when no buffer could be had (nothing is written then).
    int Export(CArchive* archive, CDrawingSource* drawing, double scale, void* settingsA, void* settingsB,
               const CDRect* sheet, int flag) override;
    void PrepareContext(CDrawParams* ctx, double scale, int flag) override;
    int ExportDrawing(CDrawParams* ctx) override;
    int BeginPath(CShape* shape, CDrawParams* ctx) override;
    int EndPath(CShape* shape, CDrawParams* ctx) override;
    int OutputLine(CLine* line, CDrawParams* ctx) override;
    int OutputBezier(CShape* shape, CDrawParams* ctx) override;
    int OutputPoint(CSinglePoint* point, CDrawParams* ctx) override;
    // Arcs and circles go as their Bezier form.
    int OutputArc(CArc* arc, CDrawParams* ctx) override;
    int OutputCircle(CCircle* circle, CDrawParams* ctx) override;
    int BeginGroup(CShape* shape, CDrawParams* ctx) override;
    int EndGroup(CShape* shape, CDrawParams* ctx) override;
    int BeginDimension(CShape* shape, CDrawParams* ctx) override { return BeginGroup(shape, ctx); }
    int EndDimension(CShape* shape, CDrawParams* ctx) override { return EndGroup(shape, ctx); }
    int BeginFill(CShape* shape, CDrawParams* ctx) override { return BeginGroup(shape, ctx); }
    int EndFill(CShape* shape, CDrawParams* ctx) override { return EndGroup(shape, ctx); }
    int BeginText(CShape* shape, CDrawParams* ctx) override { return BeginGroup(shape, ctx); }
    int EndText(CShape* shape, CDrawParams* ctx) override { return EndGroup(shape, ctx); }
    int FinishExport(CDrawParams* ctx) override;
    int CanOutputPen(const CShapePen& pen) override;
    int WantsArcsAsCurves() override { return 1; }
    int SupportsFilledPaths() override { return 1; }
    int SupportsBeziers() override { return 1; }

    // ---- import (kvacorndraw_read.cpp, kvacorndraw_board.cpp) -----------------------------
    // Reads the file into the target drawing (Draw mode, or board mode with the board-transfer
    // flag); 0 or a message id. Shapes read before a fault stay in the drawing.
    int Import(CArchive& ar, std::uint64_t fileLength, double scalePercent, CDrawing* target, int layerId);
    using CKVFileType::Import;
    int m_abortMode = 0;

private:
    // ---- writer ----
    struct Position {
        int block = 0;
        int offset = 0;
    };
    std::int32_t ToDeviceLength(double mm) const;
    void WriteBox(const CDRect& box, const CDrawParams& ctx);
    Position OpenObject(std::int32_t type);
    void CloseObject(const Position& sizeField);
    void WritePathHeader(CShape* shape, CDrawParams* ctx);
    void ClosePathObject(CDrawParams* ctx);
    void MoveIfNeeded(const CDPoint& start, CDrawParams* ctx);
    int OutputNodes(CShape* shape, const class CDPointTypeListD& nodes, CDrawParams* ctx);

    double m_exportScale = 1.0;
    Position m_object;
    BOOL m_emptyObject = TRUE;
    std::vector<Position> m_openGroups;
    BOOL m_bufferFailed = FALSE;

    // ---- reader ----
    int ReadObjects(CArchive& ar, std::uint64_t count, int layerId);
    int ReadDrawObject(CArchive& ar, std::uint32_t type, std::uint32_t size, std::uint64_t objectStart);
    int ReadBoardObject(CArchive& ar, std::uint32_t type, std::uint32_t size, std::uint64_t objectStart);
    void ReadPathObject(CArchive& ar, std::uint32_t size, std::uint64_t objectStart);
    void ReadTextObject(CArchive& ar, std::uint32_t size, std::uint64_t objectStart, BOOL transformed);
    // The path elements up to tag 0 or the object's end, into the poly-curve.
    void ReadPathElements(CArchive& ar, class CPolyCurve& curve, std::uint64_t objectEnd);
    // A path object's elements as a recalculated poly-curve on the layer, closed when it is
    // filled; null when it has no nodes or the elements do not end with the object (the error
    // is set then).
    std::unique_ptr<CPolyCurve> ReadCurve(CArchive& ar, const CShapePen& pen, const CShapeBrush& brush, int layerId,
                                                std::uint64_t objectEnd);
    // A group object of either mode: its box and, when named, its name, then its members.
    void ReadGroup(CArchive& ar, std::uint32_t size, std::uint64_t objectStart, BOOL named);
    // An object this reader does not take: passed over whole.
    void SkipObject(CArchive& ar, std::uint32_t size);
    // The source's outline as segments of the path; FALSE when it gave none.
    static BOOL AppendOutline(CShape& source, CPath& path, BOOL clearFill = TRUE);
    // The shape's simpler replacement on the layer when it has one, else the shape itself.
    static std::unique_ptr<CShape> Simplified(std::unique_ptr<CShape> shape, int layerId);
    void OpenGroup(std::unique_ptr<CGroup> group, std::uint64_t start, std::uint64_t size);
    void CloseFinishedGroups();
    void AddShape(CShape* shape);   // takes the shape, also when it finds no place
    // Board mode: a pad, a track from a to b, a shape moved onto the copper as a track.
    int AddPad(int kind, int layerId, const CDPoint& centre, double sizeX, double sizeY, std::int32_t hole,
               std::int32_t angle);
    int AddTrack(CShape* shape, int layerId, double width);
    void ReadBoardCurve(CArchive& ar, std::uint32_t size, std::uint64_t objectStart, BOOL grey);
    CDPoint ReadPoint(CArchive& ar);
    CDRect ReadBox(CArchive& ar);
    std::int32_t ReadSigned(CArchive& ar);
    std::uint32_t ReadUnsigned(CArchive& ar);
    void SetError(int id);

    struct OpenGroupEntry {
        std::unique_ptr<CGroup> group;
        std::uint64_t start;
        std::uint64_t size;
    };
    CDrawing* m_target = nullptr;
    CShapeList* m_targetList = nullptr;
    // Where the objects of the file being read go outside its own groups: the drawing, or for
    // a Draw file embedded in a board file the list its object was read into.
    CShapeList* m_baseList = nullptr;
    std::vector<OpenGroupEntry> m_groups;
    double m_k = AcornDraw::kMmPerUnit;
    int m_layer = 0;
    CDPoint m_origin;
    int m_embedDepth = 0;
};

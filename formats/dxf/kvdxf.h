#pragma once
// The Drawing Exchange Format in its text form: the import driver that reads a DXF file into a
// drawing (header, tables, blocks, entities) and the export driver that writes a drawing as
// lines, arcs, circles, point lists and points.
//
// Outside files are distrusted: every count, nesting depth and block reference is bounded by
// the file itself, and a file that breaks a bound is refused as a whole, leaving nothing of it
// in the target drawing. A file that merely breaks off keeps what was read before its end.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "formats/dxf/dxfrecords.h"
#include "foundation/dpoint.h"
#include "foundation/stringids.h"
#include "shapes/core/kvfiletype.h"

class CArchive;
class CKVXForm;
class CDim;
class CDrawing;
class CGroup;
class CShape;
class CShapeList;
class CText;

// Messages of the reader.
enum DXFMessageId : int {
    kDxfNoObject = IDS_CANNOT_CREATE_OBJECT,
    kDxfGroupCodeUnknown = IDS_GROUP_CODE_UNKNOWN,
    kDxfEndOfFile = IDS_UNEXPECTED_END_OF_DATA,
    kDxfInvalidValue = IDS_INVALID_IMPORT_VALUE,
    kDxfImportAborted = IDS_IMPORT_ABORTED,
    // Everything was read but the inserts that made a block insert itself.
    kDxfBlockLoopCut = 62430,   // "A block of this file inserts itself.  ..."
    // Everything was read but entities of kinds the reader does not know: told by the import
    // with the kinds (SkippedKinds), not answered by the reader.
    kDxfKindsSkipped = 62431,   // "Some entities of this file were not read and are left out: %1.  ..."
    // The inserts and arrays of the file would make more than one import may.
    kDxfTooManyShapes = IDS_TOO_MANY_OBJECTS,
    // How the inserts that could not be placed are named among the kinds left out.
    kDxfInsertWithoutBlock = 62432,   // "INSERT (block missing)"
};

class CKVDXF : public CKVFileType {
    DECLARE_DYNAMIC(CKVDXF)
public:
    // Blocks may insert blocks this deep; a deeper chain is refused.
    static constexpr int kMaxBlockNesting = 32;
    // Most one import may make through inserts and arrays, nested ones and the groups that hold
    // the copies included: every shape counts, and with it each segment, node and character it
    // holds, so that a copy is counted by what making it costs. A character counts as the
    // nodes of its outline: laying it out in the copy's place walks them all.
    static constexpr std::uint64_t kMaxInsertedParts = 1'000'000;
    // Line weights (group 370) are hundredths of a millimetre, from a fixed set.
    static constexpr double kLineWeightsPerMillimetre = 100.0;
    static constexpr int kLineWeights[] = {0,  5,  9,  13, 15, 18, 20,  25,  30,  35,  40,  50,
                                           53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    // Flags of a LAYER entry's group 70.
    static constexpr int kLayerFrozen = 1;
    static constexpr int kLayerLocked = 4;
    // A whole circle as a closed polyline: two half turns, each of bulge 1.
    static constexpr double kHalfTurnBulge = 1.0;
    // Group codes the format defines.
    static constexpr int kMaxGroupCode = 1071;

    CKVDXF();
    ~CKVDXF() override;

    // ---- import -------------------------------------------------------------------------
    int Import(CArchive& ar, std::uint64_t fileLength, double scalePercent, CDrawing* target, int layerId,
               const CShapePen& pen, const CShapeBrush& brush);
    using CKVFileType::Import;

    int m_mmFlag = 0;                // 1: the file's lengths are millimetres, else inches
    // The bound on what inserts may make; the fuzz target lowers it for its sanitized code.
    std::uint64_t m_insertedPartsLimit = kMaxInsertedParts;
    int m_explodedDimensions = 1;    // dimensions become their block's geometry
    int m_abortMode = 0;

    // Colour numbers of the format.
    static COLORREF ColourFromIndexTable(int number);
    COLORREF ColourFromIndex(int number) const;
    static int IndexFromColour(COLORREF colour);
    static void LineTypeName(int penStyle, CString& out);

    // ---- export -------------------------------------------------------------------------
    int m_arcMode = 0;               // 0 arcs as ARC entities, 1 as point lists
    // The entities the last export wrote: none for a drawing of what the format cannot hold.
    std::uint64_t EntitiesWritten() const { return m_entitiesWritten; }
    int ExportDrawing(CDrawParams* ctx) override;
    int OutputArc(CArc* arc, CDrawParams* ctx) override;
    int OutputCircle(CCircle* circle, CDrawParams* ctx) override;
    int OutputLine(CLine* line, CDrawParams* ctx) override;
    int OutputPolyline(CShape* shape, CDrawParams* ctx) override;
    int OutputPoint(CSinglePoint* point, CDrawParams* ctx) override;
    int FinishExport(CDrawParams* ctx) override;
    int AdjustPenAndBrush(const CDRect& extent, CDrawParams* ctx, CShapePen& pen, CShapeBrush& brush) override;
    int AdjustBrush(CShapeBrush& brush) override;
    void PrepareContext(CDrawParams* ctx, double scale, int flag) override;
    int WantsArcPoints() override { return 1; }
    int CanOutputPen(const CShapePen&) override { return 1; }

    // The file head's values that belong to the document: chamfers, text height, grid and step.
    struct HeadValues {
        double chamferA = 0.0;
        double chamferB = 0.0;
        double textHeight = 0.0;
        CDPoint grid{10.0, 10.0};
        CDPoint step{1.0, 1.0};
        COLORREF noPenColour = 0x00FFFF;   // yellow
        CDRect page;
    };
    HeadValues m_head;

    // The drawing unit the file's head names ($INSUNITS: 1 inches, 4 millimetres ...), or -1
    // when the head names none. Only the HEADER section is looked at.
    static int HeaderUnits(CArchive& ar, std::uint64_t fileLength);
    // Millimetres of a unit the head names other than inches and millimetres; 0 for those two,
    // for none and for numbers the format does not define.
    static double UnitSize(int units);
    static constexpr int kUnitsInches = 1;
    static constexpr int kUnitsMillimetres = 4;

    // The entity kinds the last import passed over, each with how many ("MTEXT 3, HATCH 1"),
    // in the order first met; empty when it read every entity.
    std::string SkippedKinds() const;

    // Text as the writer puts it into the file: Windows-1252, other characters as \U+XXXX.
    static std::string EncodeText(const CString& text);
    // The precision id showing this many decimals ($LUPREC, $AUPREC, DIMALTD).
    static int PrecisionFromDecimals(int decimals);

private:
    // ---- lines and groups (kvdxf_read.cpp) ----
    int ReadFileLine(CArchive& ar, std::string& out);
    int ReadGroup(CArchive& ar);
    int ReadCode(CArchive& ar, int& code);
    int ReadValue(CArchive& ar, int code);
    int Poll();
    void ResetReader();
    void EmptyTables();
    int SectionLoop(CArchive& ar);
    int ReadHeader(CArchive& ar);
    int ReadDimVariable(CArchive& ar, const std::string& name, bool& handled);
    void Prune();
    CString Text() const { return TextOf(m_text); }   // the text value in UTF-8
    CString TextOf(const std::string& bytes) const;
    double Len(double v) const { return v * m_unitFactor * m_scaleFactor; }
    CDPoint ScaledPoint() const { return {Len(m_px), Len(m_py)}; }
    bool IsCode0(const char* name) const { return m_code == 0 && m_text == name; }
    // Names of line types, layers, blocks and dimension styles match without regard to case:
    // each is looked up by this key.
    static std::string NameKey(const std::string& name);

    // ---- tables (kvdxf_tables.cpp) ----
    int ReadTables(CArchive& ar);
    int ReadLTypeEntry(CArchive& ar);
    int ReadLayerEntry(CArchive& ar);
    int ReadDimStyleEntry(CArchive& ar);
    void ResetEntity();
    void ReadCommonGroup();
    void ApplyEntityAttributes();
    void ApplyLineTypeByName(const std::string& name);
    void SetPenColourFromIndex(int number) { m_pen.m_colour = ColourFromIndex(number); }
    // The colour of the entity's layer: its true colour where it has one, black where the
    // entity names no layer of the tables.
    COLORREF LayerColour() const;
    // A true colour (group 420: red, green and blue in one number); -1 when the text is none.
    static int TrueColourOf(const std::string& text);
    // A whole number of 0 or more standing alone in a text value; -1 for anything else.
    static int WholeNumberOf(const std::string& text);
    static COLORREF FromTrueColour(int rgb);

    // Corners closer than this in x and in y are one.
    static constexpr double kCornerTolerance = 1e-6;

    // ---- entities (kvdxf_entities.cpp, polylines and faces in kvdxf_polylines.cpp) ----
    int ReadEntities(CArchive& ar);
    int DispatchEntity(CArchive& ar, bool inBlock, bool& readNext);
    int SkipEntity(CArchive& ar);
    void NoteSkippedKind(const std::string& name);
    void CountSkipped(const std::string& kind);
    int ReadLineEntity(CArchive& ar);
    int ReadPointEntity(CArchive& ar);
    int ReadCircleEntity(CArchive& ar);
    int ReadArcEntity(CArchive& ar);
    int ReadEllipseEntity(CArchive& ar);
    int ReadSolidEntity(CArchive& ar);
    int ReadFaceEntity(CArchive& ar);
    int ReadPolylineEntity(CArchive& ar);
    int ReadLwPolylineEntity(CArchive& ar);
    struct PolylineVertex {
        CDPoint point;
        double bulge = 0.0;   // of the segment to the next vertex
        double startWidth = 0.0, endWidth = 0.0;
    };
    // The polyline through the vertices, each segment with its own mean width; nothing for
    // fewer than two vertices.
    int AddPolyline(std::vector<PolylineVertex>& vertices, bool closed);
    int ReadTextEntity(CArchive& ar, bool attribute);
    int ReadViewportEntity(CArchive& ar);
    void OcsToWcs(CDPoint& p, double z = 0.0) const;
    // The entity's plane as a transform from its own coordinates to the drawing's; false (and
    // the identity) when the entity names no plane of its own.
    bool OcsAxes(CKVXForm& m) const;
    // Whether the entity's plane is tilted out of the drawing's (its normal not along z), with
    // the plane as OcsAxes gives it.
    bool TiltedPlane(CKVXForm& m) const;
    // An arc (a circle for a sweep of 360 degrees) of a tilted plane as it shows in plan: an
    // ellipse's arc, or a line where the plane stands upright.
    int AddTiltedRound(const CKVXForm& plane, const CDPoint& centre, double elevation, double radius,
                       double startDegrees, double sweepDegrees);
    // Whether the entity's plane is seen from below, so that its turns run the other way.
    bool OcsMirrors() const;
    void ReadExtrusion();
    // Takes the shape, also when it is refused; puts it before the shape at the position of the
    // target list, or at its end.
    int AddImportedShape(CShape* shape, POSITION before = nullptr);
    // Every point of the shape within the program's coordinate limit.
    static bool WithinCoordinateLimit(const CShape& shape);
    std::unique_ptr<CShape> SegmentBetween(const CDPoint& a, const CDPoint& b, double bulge);
    CArc* ArcFromAngles(const CDPoint& c, double radius, double startDegrees, double sweepDegrees, int direction,
                        const CShapeBrush* brush, int kind);

    // ---- blocks, inserts, attributes, dimensions (kvdxf_blocks.cpp) ----
    int ReadBlocks(CArchive& ar);
    int ReadInsertEntity(CArchive& ar, bool nested);
    int ReadAttributes(CArchive& ar);
    // An INSERT of the ENTITIES section whose block is not read yet: placed once the whole
    // file is, where it stood among the shapes.
    struct PendingInsert {
        CDXFInsert insert;
        CShapePen pen;
        COLORREF layerColour = 0;
        std::string layerLineType;
        bool zeroWidths = false;
        int paperSpace = 0;
        int slot = 0;   // shapes of the target list before it
    };
    // Places the insert before the shape at the position of the target list, or at its end.
    int PlaceInsert(const PendingInsert& pending, CDXFBlock& block, POSITION before);
    int PlacePendingInserts();
    void NoteInsertWithoutBlock();
    int ReadAttDefEntity(CArchive& ar);
    // An MTEXT of a dimension's block, kept as the place of the dimension's text.
    int ReadBlockNote(CArchive& ar, CDXFBlock& block);
    int ReadDimensionEntity(CArchive& ar);
    struct DimensionEntity;
    // The dimension shape of a DIMENSION entity; none (and no message) where the exploded form
    // must serve instead.
    int MakeDimension(const DimensionEntity& entity, std::unique_ptr<CDim>& out);
    void SetDimFromStyle(CDim& dim, const CDXFDimStyle& style) const;
    // The text a dimension shows: its own (group 1), with its measurement for "<>" or in place
    // of none; empty for a text switched off.
    CString DimensionText(const DimensionEntity& entity) const;
    int ExplodeDimension(CDXFBlock& block, const CDPoint& clonePoint, const CString& text);
    int ExpandDimensionBlock(CDXFBlock& block, const CDPoint& clonePoint);
    int PlanBlock(CDXFBlock& block, int depth);
    int ResolveBlock(CDXFBlock& block);
    // What an insert of the block makes, its array included, counted as the limit counts it
    // (past the limit: just past).
    std::uint64_t InsertedCount(const CDXFInsert& insert, const CDXFBlock& block) const;
    // Adds what is about to be made to the import's count; the message when it passes the limit.
    int CountInserted(std::uint64_t count);
    int ExpandInsert(const CDXFInsert& insert, const CDXFBlock& block, CShapeList& out, bool resolvePens,
                     const CShapePen& insertPen, COLORREF insertLayerColour, const std::string& insertLayerLineType,
                     bool zeroWidths);
    CDXFBlock* FindBlock(const std::string& name);
    // A new group of the shapes, which leave the list; null when memory runs out, the shapes
    // then deleted.
    static CGroup* GroupOf(CShapeList& members);
    void ResolvePens(CShape* shape, const CShapePen& insertPen, const CShapePen& layerPen, bool zeroWidths);

    // ---- export helpers (kvdxf_write.cpp) ----
    void WriteGroup(int code, const std::string& text);
    void WriteGroup(int code, double value);
    void WriteGroup(int code, int value);
    // A length or coordinate: to the decimals the export's precision needs (all a double holds
    // when no curve tightness is set).
    void WriteLength(int code, double value);
    void WritePoint(double x, double y);
    // Layer, line type and colour.
    void WriteEntityAttributes(const CShape* shape);
    // A wide pen's line, arc or circle as the format's own wide outline: a polyline of the
    // pen's width through the vertices, each with the bulge of the segment it begins.
    struct WideVertex {
        CDPoint point;
        double bulge = 0.0;
    };
    // POLYLINE up to its vertices, with the pen's width as the polyline's own.
    void WritePolylineHead(const CShape* shape, bool closed);
    void WriteWidePolyline(const CShape* shape, const std::vector<WideVertex>& vertices, bool closed);
    static bool IsWide(const CShape* shape);
    void WriteLineTypeTable();
    void Flush();
    std::string m_out;
    std::uint64_t m_entitiesWritten = 0;
    int m_lengthDecimals = -1;   // -1: the fewest digits that read back as the same double

    // ---- reader state ----
    std::uint64_t m_fileLength = 0;
    std::uint64_t m_position = 0;
    std::vector<char> m_buffer;
    std::size_t m_bufferPos = 0;
    std::size_t m_bufferEnd = 0;
    int m_code = -1;
    int m_pushedCode = -1;
    bool m_pushed = false;
    // The HEADER reader read the group after its end to see whether the end was real: the
    // section loop takes that group next.
    bool m_groupHeld = false;
    double m_real = 0.0;
    int m_int = 0;
    int m_long = 0;
    std::string m_text;
    std::string m_line;
    double m_px = 0.0, m_py = 0.0, m_pz = 0.0;
    double m_unitFactor = 25.4;
    double m_scaleFactor = 1.0;
    double m_ltScale = 1.0;
    int m_linearPrecision = 30002;
    int m_angularPrecision = 30000;
    CDXFDimStyle m_headerDimStyle;
    bool m_aborted = false;
    bool m_utf8 = false;            // text of AC1021 and later
    std::string m_codePage;         // $DWGCODEPAGE as read

    CDrawing* m_target = nullptr;
    CShapeList* m_targetList = nullptr;
    int m_layerId = 1;
    int m_callerLayerId = 1;
    CShapePen m_pen;
    CShapeBrush m_docBrush;
    CShapeBrush m_noBrush;
    CShapePen m_invisiblePen;

    std::vector<std::unique_ptr<CDXFLType>> m_lineTypes;
    std::vector<std::unique_ptr<CDXFLayer>> m_layers;
    std::vector<std::unique_ptr<CDXFDimStyle>> m_dimStyles;
    std::vector<std::unique_ptr<CDXFBlock>> m_blocks;
    std::vector<std::unique_ptr<CDXFAttDef>> m_attDefs;
    // Names looked up beside the tables, by their keys: the first record of a name, as a walk
    // would find it.
    std::unordered_map<std::string, CDXFLType*> m_lineTypeByName;
    std::unordered_map<std::string, CDXFLayer*> m_layerByName;
    std::unordered_map<std::string, CDXFBlock*> m_blockByName;
    std::unordered_map<std::string, CDXFDimStyle*> m_dimStyleByName;   // the last entry of a name
    std::unordered_map<std::string, CDXFAttDef*> m_attDefByTag;
    int m_layer0Id = 0;
    bool m_inBlock = false;
    bool m_viewportSeen = false;
    double m_vpScale = 1.0;
    CDPoint m_vpCentre;
    CDPoint m_vpOffset;
    double m_vpTwist = 0.0;
    std::uint64_t m_insertedParts = 0;
    bool m_cycleCut = false;
    std::vector<std::pair<std::string, int>> m_skippedKinds;
    std::vector<PendingInsert> m_pendingInserts;

    // per entity
    bool m_explicitLineType = false;
    bool m_layerFound = false;
    bool m_thicknessGiven = false;
    bool m_explicitColour = false;
    int m_layerColour = 0;
    std::string m_layerLineType;
    bool m_layerIsZero = false;
    int m_layerTrueColour = -1;   // red, green, blue; -1 for none
    int m_trueColour = -1;
    int m_paperSpace = 0;
    bool m_extrusionGiven = false;
    double m_nx = 0.0, m_ny = 0.0, m_nz = 1.0;
};

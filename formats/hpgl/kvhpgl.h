#pragma once
// HP-GL plot files. The writer sends every outline as straight segments: absolute plotting, one
// pen number per colour in the order colours first occur, pen-up moves and pen-down draws at 40
// plotter units per millimetre. The reader understands the vector, polygon, fill and label
// commands of HP-GL and the HP-GL/2 vector group and turns them into shapes; encoded polylines
// and Bezier curves are passed over with a warning at the end, any other command silently.
//
// Outside files are distrusted: commands are cut at a fixed length, every number is checked
// before it is used, and nothing the file says makes the reader allocate more than the shapes
// it describes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "foundation/dpoint.h"
#include "foundation/stringids.h"
#include "foundation/units.h"
#include "output/devicelists.h"
#include "shapes/core/kvfiletype.h"
#include "text/text.h"

class CArchive;
class CDrawing;
class CPath;
class CShape;

// Messages of the reader.
enum HPGLMessageId : int {
    kHpglNoObject = IDS_CANNOT_CREATE_OBJECT,   // "Error!  Unable to create new object. ..."
    kHpglInvalidData = IDS_IMPORT_INVALID_DATA,
    kHpglImportAborted = IDS_IMPORT_ABORTED,
    kHpglTooMany = IDS_TOO_MANY_OBJECTS,        // "Too many objects ... will not be loaded."
};

class CKVHPGL : public CKVFileType {
    DECLARE_DYNAMIC(CKVHPGL)
public:
    // Plotter units per millimetre of drawing at scale 1.
    static constexpr double kUnitsPerMm = 40.0;
    // A command is cut after this many characters (a long coordinate list is read on in pieces).
    static constexpr std::size_t kMaxCommandLength = 4095;
    // The highest pen number the pen table can hold.
    static constexpr int kMaxPenNumber = 256;
    // Most polygon-buffer nodes FP and EP may copy over one file: a short file that fills a
    // long polygon again and again would otherwise make gigabytes of shapes. A straight segment
    // is one node; a curved one (an arc, a circle) costs as the curve nodes its copy holds.
    static constexpr std::uint64_t kMaxPolygonCopySegments = 4'000'000;
    static constexpr std::uint64_t kCurvedSegmentNodes = 13;
    // Most hatch work one file may cause, in hatch lines times what each costs: a start (the line
    // made, cut and kept) of kHatchLineStart units, and a unit for every outline segment it is cut
    // against (some tenths of a microsecond apiece): a fine hatch under a long label of tall
    // characters, over a many-sided polygon or over many rectangles would otherwise keep the
    // import busy for minutes. A line across a polygon fill walks the copy's whole segment list
    // again and is cut into as many pieces as it crosses sides, at up to five times that price:
    // each of its units counts five times.
    static constexpr double kMaxHatchWork = 20'000'000.0;
    static constexpr double kHatchLineStart = 16.0;
    static constexpr double kPolygonUnitPrice = 5.0;
    // Most memory the shapes of one file may take, as ShapeBytes counts it: a plot of tens of
    // millions of strokes would otherwise take gigabytes. Past it the file is refused whole with
    // "Error!  Unable to create new object.  Is hard disk full?".
    static constexpr std::uint64_t kMaxShapeBytes = std::uint64_t{1} << 30;
    // What a shape of the import takes, with its list entry and what grows with it.
    static std::uint64_t ShapeBytes(const CShape& shape);

    CKVHPGL();
    ~CKVHPGL() override;

    // ---- export (kvhpgl_write.cpp) -------------------------------------------------------
    void PrepareContext(CDrawParams* ctx, double scale, int flag) override;
    int ExportDrawing(CDrawParams* ctx) override;
    int OutputLine(CLine* line, CDrawParams* ctx) override;
    // A point of the drawing writes nothing; a dot of a patterned outline (a dash of length 0)
    // is a pen-down on its place, so that a dotted line reaches the plotter.
    int OutputPoint(CSinglePoint* point, CDrawParams* ctx) override;
    // The colours met so far; a colour's pen number is its 1-based position.
    const std::vector<COLORREF>& PenColours() const { return m_penColours; }

    // ---- import (kvhpgl_read.cpp, kvhpgl_commands.cpp) ------------------------------------
    // Reads the file into the target drawing; 0, or kHpglImportAborted, kHpglTooMany or
    // kHpglInvalidData (shapes read before the trouble stay in the drawing), or kHpglNoObject
    // when what the file holds cannot be made (the drawing is left as it was).
    int Import(CArchive& ar, std::uint64_t fileLength, double scalePercent, CDrawing* target, int layerId,
               const CShapePen& pen, const CShapeBrush& brush, BOOL ignorePenWidths);
    using CKVFileType::Import;

    // The pens SP, PW and the pen colours use: number, colour, diameter and invisible flag.
    // The 256 default pens are made on first use, so that a file naming no pen never makes them.
    CPlotterPenListD& Pens();
    int m_abortMode = 0;
    std::uint64_t m_polygonCopyLimit = kMaxPolygonCopySegments;
    double m_hatchWorkLimit = kMaxHatchWork;
    std::uint64_t m_shapeBytesLimit = kMaxShapeBytes;

private:
    CPlotterPenListD m_pens;
    bool m_pensMade = false;
    // Result codes of the command handlers.
    enum Result : int {
        kDone = 0,
        kNotANumber = 1,
        kNoParameter = 2,
        kEmptyParameter = 3,
        kFirstMissing = 4,
        kSecondMissing = 5,
        kNoMemory = 6,
        kOutOfRange = 7,
        kPastBound = 8,       // the file's bound on copies or hatch work is reached
        kAborted = 9,         // the user stopped a long fill
    };

    // ---- export state ----
    std::vector<COLORREF> m_penColours;
    int m_exportPen = -1;
    BOOL m_exportMoved = FALSE;                  // the pen has been moved to a line's start
    void WritePoint(const char* command, const CDPoint& point, const CDrawParams& ctx);
    // One stroke from a to b in the pen's colour, moving first unless the pen stands at a.
    void WriteStroke(const CShapePen& pen, const CDPoint& a, const CDPoint& b, const CDrawParams& ctx);

    // ---- command text ----
    int ReadChar(char& c);                        // 0 at end of file
    int ReadCommand();                            // 1 when the user aborted
    void ReadLabelText(std::string& text);
    void ContinueLongCommand(std::size_t consumed);
    int ReadNumber(double& value);
    int ReadPair(double& u, double& v);
    int ReadPoint(BOOL relative, CDPoint& mm);
    BOOL HasParameters() const { return m_command.size() > 3; }
    void DropConsumed();
    int Dispatch(const std::string& mnemonic);

    // ---- coordinates and shapes ----
    CDPoint ToMm(const CDPoint& user) const;
    CDPoint ToUser(const CDPoint& mm) const;
    double LengthToMm(double units) const;           // a radius or spacing in user units
    double Diagonal() const;                         // of the scaling window, plotter units
    BOOL Anisotropic() const;
    double Stretch() const { return m_yFactor / m_xFactor; }
    int Add(CShape* shape, BOOL toTarget = TRUE);    // takes the shape; kNoMemory for a null shape
    // Under unequal scaling factors a round shape is stretched vertically about the point.
    std::unique_ptr<CShape> Stretched(std::unique_ptr<CShape> shape, const CDPoint& about) const;
    int AddStretched(std::unique_ptr<CShape> shape, const CDPoint& about, CDPoint* end);
    CPath* NewPolygonBuffer() const;
    void EmptyPolygonBuffer();
    int PutInPolygonBuffer(const CShape& shape);
    int AddPolygonCopy(const CShapePen& pen, const CShapeBrush& brush);
    // Counts the hatch that shapes filled with the brush will get against the file's bound before
    // they are made: count shapes of the given extent, each of the given outline segments, at
    // kHatchLineStart units a line and unitPrice a line and segment. kPastBound past the bound.
    int ChargeHatch(const CShapeBrush& brush, double width, double height, double segments, double count = 1.0,
                    double unitPrice = 1.0);
    // The same for a label laid out unfilled: each character across its extent, at its nodes.
    int ChargeLabelHatch(const CText& label);
    // Recalculates a new shape, its fill included, polling for the user's abort; kAborted when
    // the user stopped it.
    int RecalcPolling(CShape& shape);
    int ClosePolygonOutlines();

    // ---- commands ----
    int Plot();
    int ArcAbsolute(BOOL relative);
    int ArcThreePoint(BOOL relative);
    int Circle();
    int Rectangle(BOOL relative, BOOL filled);
    int Wedge(BOOL filled);
    int FillOrigin();
    int CharacterPlot();
    int Direction(BOOL relativeToWindow);
    int Terminator();
    int TextPath();
    int ExtraSpace();
    int Initialise();
    int Scale();
    int InputPoints(BOOL percent);
    int LineType();
    int PenWidth();
    int PenThickness();
    int SelectPen();
    int FillType();
    int PolygonMode();
    int LabelOrigin();
    int CharacterSize(BOOL relative);
    int Slant();
    int TickLength();
    int Tick(BOOL horizontal);
    int WidthUnits();
    // LB reads its text and draws it, BL only reads it, PB draws what BL read.
    int Label(BOOL draw, BOOL buffered = FALSE);
    void PlaceLabel();
    void SetTextDefaults();
    void SetDefaults();
    double TextAngle() const;

    // ---- reader state ----
    CArchive* m_ar = nullptr;
    std::uint64_t m_fileLength = 0;
    std::uint64_t m_bytesRead = 0;
    char m_pending = 0;
    std::string m_command;
    std::size_t m_parse = 0;
    BOOL m_cutShort = FALSE;                     // the command stopped at the length limit
    int m_error = 0;
    int m_aborted = 0;
    BOOL m_skippedDrawing = FALSE;               // a drawing command the reader does not read was met
    CDrawing* m_target = nullptr;
    int m_layer = 0;
    BOOL m_ignoreWidths = FALSE;
    CUnits m_units;

    double m_mmPerUnitX = 0.025;
    double m_mmPerUnitY = 0.025;
    CDPoint m_current;                           // millimetres
    CDPoint m_user;                              // user units
    BOOL m_penDown = FALSE;
    BOOL m_relative = FALSE;
    CDPoint m_p1, m_p2;
    CDPoint m_window1, m_window2;
    BOOL m_scaling = FALSE;
    BOOL m_isotropic = FALSE;
    double m_xmin = 0.0, m_ymin = 0.0;
    double m_xFactor = 1.0, m_yFactor = 1.0, m_factor = 1.0;
    CDPoint m_offset;                            // isotropic margin, plotter units

    CShapePen m_pen;                             // outlines
    int m_lineStyle = kPenStylePlain;            // the style of a visible outline pen
    CShapeBrush m_fillBrush;                     // filled rectangles, wedges and polygons
    CShapePen m_fillPen;                         // invisible
    CShapeBrush m_outlineBrush;                  // no fill
    CDPoint m_fillOrigin;

    std::unique_ptr<CPath> m_polygon;
    BOOL m_polygonMode = FALSE;
    CDPoint m_polygonStart;
    BOOL m_polygonPenDown = FALSE;
    std::uint64_t m_polygonCopies = 0;           // segments FP and EP copied so far
    double m_hatchWork = 0.0;                    // hatch work charged so far
    std::uint64_t m_shapeBytes = 0;              // memory the shapes made so far take

    BOOL m_dotMode = FALSE;
    int m_lastLineType = -1;
    BOOL m_patternSet = FALSE;
    BOOL m_relativeWidths = FALSE;
    double m_hatchSpacing = -1.0;
    double m_tickUp = 0.5, m_tickDown = 0.5;

    char m_terminator = 3;
    CText m_text;
    std::string m_label;                         // in the file's 8-bit characters
    double m_direction = 0.0;                    // degrees
    double m_charHeight = 3.75, m_charWidth = 2.85;
    double m_extraX = 0.0, m_extraY = 0.0;
    int m_labelOrigin = 1;
    int m_textPath = 0;
    BOOL m_lineFeed = FALSE;
};

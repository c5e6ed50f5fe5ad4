#pragma once
// Windows, placeable and enhanced metafiles. The reader takes the records one by one (a Windows
// metafile arrives already turned into the enhanced form) and draws them into the import state:
// the mapping from logical units to millimetres, the saved states, the objects the file creates,
// the current pen and fills, the path buffer and the clip group. The writer draws the drawing
// with its own drawing code into a metafile device context.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "foundation/dpoint.h"
#include "foundation/drect.h"
#include "foundation/stringids.h"
#include "platform/metafile/metafilereader.h"
#include "platform/gdi/gdidefs.h"
#include "shapes/core/kvfiletype.h"
#include "text/kvlogfont.h"
#include "text/textstringids.h"
#include "text/text.h"

class CDrawing;
class CGroup;
class CPath;
class CPolyCurve;
class CShape;
class CShapeList;

// Messages of the metafile reader and writer.
enum WMFMessageId : int {
    kWmfNoObject = IDS_CANNOT_CREATE_OBJECT,          // "Error!  Unable to create new object. ..."
    kWmfInvalidData = IDS_IMPORT_INVALID_DATA,        // "WARNING! ... This will be ignored."
    kWmfNoMemory = IDS_GLOBAL_ALLOC_FAILED,           // "Error!  GlobalAlloc failed. ..."
    kWmfAborted = IDS_IMPORT_ABORTED,                 // "Import Aborted!"
    kWmfNotRecognised = CMetafileReader::kNotRecognised,
    kWmfEmpty = CMetafileReader::kEmpty,
    kWmfCannotCreate = 20179,                         // "Error!  Failed to create metafile."
};

// One object the metafile created: its index and a pen, a brush or a font.
struct CKVGDIObject {
    enum class Kind { kPen, kBrush, kFont };
    std::uint32_t index = 0;
    Kind kind = Kind::kPen;
    CShapePen pen;
    CShapeBrush brush;
    CKVLogFont font;
    int insideFrame = 0;     // a pen that draws inside the box it outlines
};

// What SAVEDC keeps: the mapping and where texts are anchored, as a device context keeps them.
struct CKVWMFImportVariables {
    double mmPerUnitX = 0.01;
    double mmPerUnitY = -0.01;
    int textMode = 0;
    int fixedMetric = 0;
    int extentsApply = 1;
    int pixelOffsetX = 0;
    int pixelOffsetY = 0;
    XFORM world;
    std::uint32_t textAlign = 0;  // of SETTEXTALIGN: where a text's reference point lies on it
};

class CKVWMF : public CKVFileType {
    DECLARE_DYNAMIC(CKVWMF)
public:
    // Saved states kept by SAVEDC.
    static constexpr int kMaxSavedStates = 64;

    CKVWMF();
    ~CKVWMF() override;

    // ---- import (kvwmf_read.cpp, kvwmf_records.cpp) --------------------------------------------
    // Reads a metafile of any of the three forms from its bytes into the target drawing; 0, the
    // reader's message when the bytes are not a metafile it can read, kWmfAborted when the user
    // stopped it (shapes read before stay in the drawing), kWmfInvalidData when a coordinate was
    // brought back within the program's limit or a shape left out, or kWmfNoObject when what
    // the file holds cannot be made (nothing of it stays).
    int ImportFile(const BYTE* bytes, std::size_t size, double scalePercent, CDrawing* target, int layerId,
                   const CShapePen& pen, const CShapeBrush& brush);
    // Plays metafile records already read; the same answers.
    int ImportEnhMetaFile(const CMetafileReader& metafile, double scalePercent, CDrawing* target, int layerId,
                          const CShapePen& pen, const CShapeBrush& brush);

    // ---- export (kvwmf_write.cpp) -----------------------------------------------------------
    // Output kinds: a Windows metafile, a placeable one, an enhanced one.
    enum ExportKind : int { kExportWindows = 0, kExportPlaceable = 1, kExportEnhanced = 3 };
    // How many times coarser than usual the kind's units must be for the drawing at the scale to
    // fit its coordinates: 1 when it fits as it is, else 10, 100 and so on.
    static double ReductionFactor(CDrawing* drawing, double scale, int kind);
    // Draws the drawing into a metafile of the kind; the title names it in an enhanced
    // metafile's description. 0, or kWmfCannotCreate for a kind that is not written.
    // Without keepText, characters go as their outlines.
    int ExportMetafile(std::vector<BYTE>* out, int kind, CDrawing* drawing, double scale, const CString& title,
                       BOOL keepText = TRUE);
    // The same for a rectangle of the drawing (millimetres) and a description of its own.
    int ExportMetafileRect(std::vector<BYTE>* out, int kind, CDrawing* drawing, const CDRect& rect, double scale,
                           const std::u16string& description, BOOL keepText = TRUE);

    // Painted bodies (graduated, texture and pattern fills) go into a metafile as pictures of
    // this many dots per inch of paper, what a printer needs of them.
    static constexpr double kDefaultPictureDpi = 300.0;
    static constexpr double kMmPerInch = 25.4;
    double m_pictureDpi = kDefaultPictureDpi;

    int m_abortMode = 0;
    // How the drawing goes into the file: arcs and circles as the metafile's arc records (or
    // stepped as lines), wide pens as filled outlines, and the end pixels of lines added.
    int m_useArcs = 1;
    int m_widePaths = 0;
    int m_endPoints = 0;
    // Masked objects go in as their cut pieces (1) or as their members under a clip region.
    int m_clipVectors = 1;
    // Graduated fills go in as drawn vectors in mode 1, pattern fills in mode 0; otherwise as
    // pictures.
    int m_graduatedMode = 0;
    int m_patternMode = 1;
    // Most hatch work one file may cause, in hatch lines times the outline segments each is cut
    // against: a fine hatch over a large many-sided shape would otherwise take minutes.
    static constexpr double kMaxHatchWork = 20'000'000.0;
    double m_hatchWorkLimit = kMaxHatchWork;

private:
    void ResetImport(double scalePercent, const CShapePen& pen, const CShapeBrush& brush);
    int Play(const CMetafileReader& metafile);
    BOOL HandleRecord(const CEmfRecord& record);

    // Mapping.
    CDPoint MapPoint(double x, double y, BOOL world) const;
    CDRect MapRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) const;
    double MapLength(double units, double mmPerUnit) const;
    void SetMapMode(int mode);
    void UpdateWindowScale();
    void UpdatePixelOffsets();
    void SaveState();
    void RestoreState(int level);
    // A coordinate or length within the program's coordinate limit.
    double Bounded(double mm) const;
    // Counts the hatch a closed shape of the brush over the extent, of the given outline
    // segments, will get; FALSE (and the shape is left out) past the file's bound.
    BOOL ChargeHatch(const CShapeBrush& brush, const CDRect& extent, double segments);

    // Objects.
    void AddObject(CKVGDIObject object);
    void DeleteObject(std::uint32_t index);
    void SelectObject(std::uint32_t index);
    void SelectFont(const CKVLogFont& font);
    CKVGDIObject MakePen(std::uint32_t index, std::uint32_t style, std::int32_t width, COLORREF colour,
                         BOOL extended, BOOL geometric);

    // Shapes.
    // Takes the shape, also when it finds no place.
    int Add(CShape* shape);
    int Finish(std::unique_ptr<CPolyCurve> curve);
    std::unique_ptr<CShape> ResizedForUnits(std::unique_ptr<CShape> shape, const CDPoint& about, double fy);
    int PolyRecord(const CEmfRecord& record, BOOL sixteen, BOOL closed, BOOL fromCurrent, BOOL bezier);
    int PolyPolyRecord(const CEmfRecord& record, BOOL sixteen, BOOL closed);
    int PolyDraw(const CEmfRecord& record, BOOL sixteen);
    // A mapped box with left below right and bottom below top, however the record gave it.
    CDRect UprightBox(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) const;
    // The box of a box record (pixel offsets and an inside-frame pen's growth included).
    CDRect BoxOf(const CEmfRecord& record, std::size_t at) const;
    // A rectangle of the pen and brush on the layer.
    int AddRectangle(const CDRect& box, const CShapePen& pen, const CShapeBrush& brush);
    int EllipseRecord(const CEmfRecord& record);
    int RectangleRecord(const CEmfRecord& record, BOOL rounded);
    int ArcRecord(const CEmfRecord& record, int kind, BOOL arcTo);
    int AngleArc(const CEmfRecord& record);
    // An arc of the arc records, sized for the units; with fromCurrent joined from the current
    // point by a line, and the current point left at its end.
    int AddArc(std::unique_ptr<CShape> arc, const CDPoint& centre, BOOL fromCurrent);
    int LineTo(const CEmfRecord& record);
    int PathRecord(const CShapePen& pen, const CShapeBrush& brush, BOOL close);
    void BeginPathRecord();
    void EndPathRecord();
    void FlattenPath();
    void ClipRecord(BOOL select);
    // A clip region of a Windows metafile, its rectangles in logical units: the clip outline
    // is theirs, as a path's would be.
    void ClipRegion(const CEmfRecord& record);
    int OutputText(const CEmfRecord& record, std::size_t at, int graphicsMode, BOOL wide);
    int BitmapRecord(const CEmfRecord& record);

    // ---- import state ----
    CDrawing* m_target = nullptr;
    int m_layer = 0;
    double m_scale = 1.0;
    CKVWMFImportVariables m_map;
    double m_windowX = 0.0, m_windowY = 0.0;
    int m_windowSet = 0;
    std::array<double, 4> m_windowScale{1.0, 1.0, 1.0, 1.0};
    double m_viewportX = 0.0, m_viewportY = 0.0;
    int m_viewportSet = 0;
    std::array<double, 4> m_viewportScale{1.0, 1.0, 1.0, 1.0};
    int m_frameKnown = 0;
    CDRect m_frame;
    int m_placeable = 0;          // the box below gives the size of the picture's window
    CDRect m_box;
    int m_deviceKnown = 0;        // the header gives its reference device's pixel size
    double m_deviceMmX = 0.0, m_deviceMmY = 0.0;
    mutable int m_outOfRange = 0; // a coordinate was brought back within the limit
    int m_leftOut = 0;            // a shape was left out (its hatch past the bound)
    double m_hatchWork = 0.0;
    int m_enhanced = 0;
    int m_converted = 0;
    COLORREF m_textColour = 0;
    COLORREF m_backColour = 0xFFFFFF;
    int m_clockwise = 0;
    int m_insideFrame = 0;
    int m_insideFramePen = 0;     // the current pen was made inside-frame
    int m_graphicsModeAdvanced = 0;
    CShapePen m_pen;
    CShapeBrush m_fillBrush;
    CShapeBrush m_outlineBrush;
    CShapePen m_invisiblePen;
    CDPoint m_current;
    CDPoint m_figureStart;
    std::unique_ptr<CPath> m_path;
    int m_pathMode = 0;
    CDPoint m_pathSaved;
    std::unique_ptr<CGroup> m_clip;
    int m_clipActive = 0;
    CText m_text;
    CKVLogFont m_font;
    double m_ascent = 0.0;        // logical units; 0 without metrics
    double m_descent = 0.0;       // logical units; 0 without metrics
    // The objects by their index; objects created under one index are kept in creation order.
    std::unordered_map<std::uint32_t, std::vector<CKVGDIObject>> m_objects;
    std::array<CKVWMFImportVariables, kMaxSavedStates> m_saved;
    int m_depth = 0;
    int m_error = 0;
    int m_aborted = 0;
};

// Turns metafile bytes (an enhanced metafile or a Windows metafile, as the clipboard offers them)
// into shapes of the target drawing at full scale, with the given layer, pen and fill for what
// the metafile leaves unset. 0, or the message that tells why nothing or not all was read.
int ImportMetafileShapes(const BYTE* bytes, std::size_t size, CDrawing* target, int layerId, const CShapePen& pen,
                         const CShapeBrush& brush);

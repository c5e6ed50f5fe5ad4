#pragma once
// The program's own vector fonts: a range of character codes, each glyph a list of ordinary
// shapes in the font's design units, with the design-frame metrics that text scales them by.
// A font is kept in an "osf" file; a drawing keeps the font being designed in a smaller record.
#include <string>
#include <vector>

#include "foundation/dpointlist.h"
#include "foundation/dsize.h"
#include "shapes/drawing/designfontrecord.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"

class CDrawing;
class CDrawParams;
class CKVFontChar;
class CText;

// The colours of the Font Grid, from the application's settings.
struct CFontGridColours {
    COLORREF advance = 0xB0D0E0;
    COLORREF cell = 0xC0E0F0;
    COLORREF guide = 0x808080;
    COLORREF selected = 0x0000FF;
};

// One glyph of the Font Grid and its whole cell.
struct CFontCell {
    CKVFontChar* glyph = nullptr;
    CDRect cell;
};

// The character width adjustment's drag: one marker (mode 0) or the selected markers (mode 1).
struct CWidthDragRequest {
    int mode = 0;
    CDPointListD points;
    CDPoint start;
    CDPoint current;
};

class CKVFontChar : public CExtentShape {
    DECLARE_SERIAL(CKVFontChar)
public:
    CKVFontChar() = default;
    CKVFontChar(UINT code, double advance) : m_code(code), m_advance(advance) {}
    ~CKVFontChar() override;

    BOOL HasShapes() const { return m_shapes && !m_shapes->IsEmpty(); }
    BOOL EnsureShapeList();
    void DeleteShapes();
    void CopyWithoutShapes(const CKVFontChar& source);
    CKVFontChar* CloneWithoutShapes() const;
    CKVObject* Duplicate() const override;
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    // The cross of the built-in font: one poly-curve of two strokes over the advance, from the
    // base line up to the height.
    void MakeCrossGlyph(double height);
    CShapeListD* Shapes() const { return m_shapes; }

    UINT m_code = 0;
    double m_advance = 0.0;
    UINT m_selected = 0;

private:
    CShapeListD* m_shapes = nullptr;   // owned
};

class CKVFont : public CExtentShape {
    DECLARE_SERIAL(CKVFont)
public:
    CKVFont();
    ~CKVFont() override;

    void ResetToDefaults();
    void ClearGlyphLists();
    BOOL CreateEmptyGlyphs();
    BOOL EnsureGlyphs();
    BOOL SameFrameSettings(const CKVFont& other) const;
    void CopyFrameSettings(const CKVFont& source);
    // The font file.
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    // The design-font record of a drawing: settings and advances, no glyph shapes.
    void SerializeDesign(CArchive& ar, int abortMode, int* abortFlag);
    void ToDesignRecord(CDesignFontRecord* record) const;
    // Replaces the glyphs by one empty glyph per code and rebuilds the frame groups.
    void FromDesignRecord(const CDesignFontRecord& record);
    // The record's settings alone; the glyphs are left as they are.
    void TakeDesignSettings(const CDesignFontRecord& record);

    // ---- loading by name and glyph lookup (kvfont_load.cpp) -------------------------------
    BOOL LoadByName(const CString& name, int abortMode, int* abortFlag);
    void BuildBuiltInDefault();
    CKVFontChar* FindGlyph(UINT code) const;
    BOOL GetAdvance(UINT code, double* advance) const;
    BOOL GetGlyphMetrics(UINT code, double* left, double* width, double* right, double* advance) const;
    double GetAverageAdvance() const;

    const CShapeListD& Glyphs() const { return m_glyphs; }
    CShapeListD& Glyphs() { return m_glyphs; }

    int m_showFrames = 0;
    UINT m_firstCode = 0;
    UINT m_lastCode = 0;
    int m_framesPerRow = 0;
    int m_rows = 0;
    double m_frameWidth = 0.0;
    double m_cellXOffset = 0.0;
    double m_defaultAdvance = 0.0;
    double m_margin = 0.0;
    double m_heightAboveBase = 0.0;
    double m_baseLine = 0.0;
    double m_frameHeight = 0.0;
    double m_capHeight = 0.0;
    double m_topLine = 0.0;
    CDSize m_subscriptOffset;
    CDSize m_subscriptSize;
    CDSize m_superscriptOffset;
    CDSize m_superscriptSize;

    // ---- font design ----------------------------------------------------------------------
    // The Font Grid (fontgrid.cpp, fontgrid_select.cpp, fontgrid_width.cpp).
    void ComputeFrameGrid();
    std::vector<CFontCell> GetCells() const;
    BOOL GetGlyphCell(const CKVFontChar* glyph, CDRect* cell) const;
    void RebuildFrameGroups();
    void RebuildFrameGroup(const CKVFontChar* glyph);
    const CShapeListD& FrameGroups() const { return m_frameGroups; }
    void DrawDesign(CDrawParams* ctx);
    BOOL GetGlyphOrigin(const CKVFontChar* glyph, CDPoint* out) const;
    void SnapToGlyphOrigin(const CDPoint& point, CDPoint* out) const;
    BOOL SelectFrames(const CDPoint& first, const CDPoint& second, BOOL toggle, CDrawParams* view, CDRect* out);
    BOOL AnyFrameSelected() const;
    BOOL DeselectAllFrames(CDRect* out);
    void GetCellsExtent(UINT low, UINT high, CDRect* out) const;
    void CollectCellShapes(CDrawing* drawing, CShapeList* out, UINT low, UINT high) const;
    BOOL GetWidthMarkersExtent(CDRect* out) const;
    BOOL HitWidthMarker(const CDPoint& point, CDrawParams* view, CDPoint* marker, CDRect* hit, CDPoint* origin) const;
    int HitTestWidthMarker(const CDPoint& point, CDrawParams* view, CDPoint* marker) const;
    void SelectedFramesToWidthMarkers(CDPointList* points, int* failed, CDRect* out);
    void WidthMarkersToSelectedFrames(const CDPointList* points);
    BOOL SelectWidthMarkersInBox(const CDRect& box, CWidthDragRequest* request) const;
    void GetWidthDragLimits(const CWidthDragRequest& request, CDPoint* left, CDPoint* right, CDRect* out) const;
    void MoveWidthMarkers(CWidthDragRequest* request, CKVFont* undo, CDRect* out);
    void DrawWidthMarkers(BOOL leaveOut, CDrawParams* ctx, const CWidthDragRequest* request) const;
    void DrawDraggedWidthMarkers(CDrawParams* ctx, const CWidthDragRequest& request) const;
    // The design operations (kvfont_design.cpp, kvfont_design_cells.cpp).
    BOOL CaptureGlyphShapes(CDrawing* drawing, int* error);
    void DeleteAllGlyphShapes();
    CKVFontChar* FindOrAddGlyph(UINT code);
    int PlaceCharactersInFrames(CShapeList* added, const CText& request, BOOL add, CKVFont* undo, UINT low,
                                UINT high);
    BOOL ApplyFrameSettings(const CKVFont& settings, CKVFont* undo, CDrawing* drawing, CShapeList* added);
    BOOL ExchangeFrameSettings(CKVFont* undo, CKVFont* scratch, CDRect* out, BOOL* outSet);
    void CentreCharactersInCells(CDrawing* drawing, BOOL selectedOnly, CShapeList* removed, CShapeList* added,
                                 CKVFont* undo, int* error, CDRect* out);
    void SetCellWidthsFromCharacters(CDrawing* drawing, BOOL selectedOnly, CShapeList* removed, CShapeList* added,
                                     CKVFont* undo, int* error, BOOL setLeft, double left, BOOL setRight,
                                     double right, CDRect* out, BOOL percent);
    int PlaceTrueTypeCharacters(CShapeList* added, const CText& request, BOOL add, CKVFont* undo, UINT low,
                                UINT high);
    // Glyphs for every code of the range: the missing ones are made, the ones outside go to the
    // undo font.
    void RebuildGlyphRange(CKVFont* undo);
    // Captures the drawn characters and writes the font file; 0 or the message id.
    int SaveAsFontFile(CDrawing* drawing, const std::string& path);
    // The undo font's lists emptied and the frame settings taken from this font.
    void PrepareUndoFont(CKVFont* undo) const;
    CFontGridColours m_gridColours;
    double m_gridAspect = 1.66;

private:
    void SerializeFrameSettings(CArchive& ar);
    // The font file's record read into this (fresh) font; throws when the file is refused.
    void LoadFontRecord(CArchive& ar, int abortMode, int* abortFlag);
    // The settings and glyphs of a font file read aside by LoadFontRecord.
    void TakeFontRecord(CKVFont& read);
    CShapeListD m_glyphs{100};
    CShapeListD m_frameGroups{100};
};

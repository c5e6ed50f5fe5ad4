#pragma once
// The program's own vector fonts: a range of character codes, each glyph a list of ordinary
// shapes in the font's design units, with the design-frame metrics that text scales them by.
// A font is kept in an "osf" file; a drawing keeps the font being designed in a smaller record.
#include "foundation/dsize.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"

class CKVFontChar : public CShape {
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
    // The cross of the built-in font: two strokes over the advance, from the base line up to
    // the height.
    void MakeCrossGlyph(double height);
    CShapeListD* Shapes() const { return m_shapes; }

    UINT m_code = 0;
    double m_advance = 0.0;
    UINT m_selected = 0;

private:
    CShapeListD* m_shapes = nullptr;   // owned
};

class CKVFont : public CShape {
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

private:
    void SerializeFrameSettings(CArchive& ar);
    CShapeListD m_glyphs{100};
    CShapeListD m_frameGroups{100};
};

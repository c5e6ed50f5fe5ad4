#pragma once
// The fills that repeat a picture over the shape (graduated, pattern, texture) share the tiling
// settings held here: how the tile size is found, the layout, gaps, offsets and background.
// This build keeps and stores the settings and the kinds' pictures; laying the tiles out and
// painting them belong to the kinds' drawing.
#include <memory>
#include <vector>

#include "fills/fillvar.h"

// Tile size modes.
enum TileSizeMode : int {
    kTileFitOnce = 0,
    kTileFixedSize = 1,
    kTileColumnsRows = 2,
    kTileRepeats = 3,
};

inline constexpr WORD kTileSchema = 1;
inline constexpr WORD kGraduatedSchemaOld = 1;
inline constexpr WORD kGraduatedSchema = 2;
inline constexpr WORD kPatternSchema = 1;
inline constexpr WORD kTextureSchema = 1;
inline constexpr WORD kTextureImageSchema = 1;
// Tiled fills report this colour where one colour must stand for them.
inline constexpr COLORREF kTiledFillColour = 0xC0C0C0;
// The first layout of the graduated fill has no sample width of its own.
inline constexpr double kOldGraduatedSampleWidth = 180.0;
// Blend points and colour stops of a gradient.
inline constexpr int kMaxGradientPoints = 32;

class CTileFillVar : public CFillVar {
    DECLARE_SERIAL(CTileFillVar)
public:
    CTileFillVar() { TileSetDefaults(1); }

    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    BOOL ComposeTransform(const CKVXForm& transform) override;
    COLORREF GetColour() const override { return kTiledFillColour; }
    BOOL GetTileOffset(CDPoint* offset) const override;
    BOOL SetTileOffset(const CDPoint& offset) override;
    const CKVXForm* GetTransform() const override;
    BOOL HasTileOffset() const override;
    BOOL IsEqual(const CFillVar& other) const override;
    BOOL ResetTransform() override;
    void CopyFrom(const CFillVar& other) override;
    void ScaleAbout(const CDPoint& centre, double fx, double fy) override;
    BOOL Scale(double factor) override;

    void TileSetDefaults(int rotateAsWhole);

    int m_sizeMode = kTileFitOnce;
    int m_keepAspect = 1;
    int m_aspectDriver = 0;
    int m_repeatDriver = 0;
    double m_tileWidth = 20.0;
    double m_tileHeight = 20.0;
    double m_sampleWidth = 40.0;
    double m_columns = 4.0;
    double m_rows = 4.0;
    double m_repeats = 2.0;
    int m_layout = 0;
    double m_rowOffset = 0.0, m_gapX = 0.0, m_gapY = 0.0;
    double m_rowOffsetPercent = 0.0, m_gapXPercent = 0.0, m_gapYPercent = 0.0;
    double m_tileRotation = 0.0;
    double m_offsetX = 0.0, m_offsetY = 0.0;
    int m_transparentBackground = 1;
    COLORREF m_backgroundColour = 0xFFFFFF;
    int m_rotateAsWhole = 1;
};

class CGraduatedFillVar : public CTileFillVar {
    DECLARE_SERIAL(CGraduatedFillVar)
public:
    CGraduatedFillVar() { SetDefaults(TRUE); }
    CGraduatedFillVar(const CGraduatedFillVar& other);

    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    BOOL IsSameFull(const CFillVar& other) const override;
    BOOL ResetDefaults() override;
    void SetDefaults(int withValue) override;
    void CopyFrom(const CFillVar& other) override;
    CFillVar* Clone() const override;
    int GetKind() const override { return kFillGraduated; }

    int m_gradientType = 0;
    int m_useBlend = 0;
    int m_reflect = 0;
    int m_contourKind = 0;
    int m_contourStored = 0;
    std::unique_ptr<CKVObject> m_contour;
    int m_vertices = 6;
    int m_gammaCorrection = 0;
    float m_centreX = 0.5f, m_centreY = 0.5f;
    int m_blendMode = 2;
    float m_bellFocus = 0.5f, m_bellScale = 1.0f, m_triangleFocus = 0.5f, m_triangleScale = 1.0f;
    std::vector<float> m_blendFactors, m_blendPositions;
    DWORD m_centreColour = 0xFF000000;
    float m_focusX = 0.0f, m_focusY = 0.0f;
    std::vector<DWORD> m_stopColours;   // opaque ARGB
    std::vector<float> m_stopPositions;
};

class CPatternFillVar : public CTileFillVar {
    DECLARE_SERIAL(CPatternFillVar)
public:
    CPatternFillVar() { SetDefaults(TRUE); }
    CPatternFillVar(const CPatternFillVar& other);

    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    BOOL CanFillShape(CShape*) const override { return TRUE; }
    BOOL IsSameFull(const CFillVar& other) const override;
    BOOL ResetDefaults() override;
    void SetDefaults(int withValue) override;
    void CopyFrom(const CFillVar& other) override;
    CFillVar* Clone() const override;
    int GetKind() const override { return kFillPattern; }

    // The repeated drawing (a shape, stored under its class type code); none when empty.
    std::unique_ptr<CKVObject> m_pattern;
};

class CTextureFillVar : public CTileFillVar {
    DECLARE_SERIAL(CTextureFillVar)
public:
    CTextureFillVar() { SetDefaults(TRUE); }
    CTextureFillVar(const CTextureFillVar& other);

    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    BOOL CanDraw() const override { return TRUE; }
    BOOL GetAngle(double* angle) const override;
    BOOL IsSameFull(const CFillVar& other) const override;
    BOOL ResetDefaults() override;
    void SetDefaults(int withValue) override;
    void CopyFrom(const CFillVar& other) override;
    CFillVar* Clone() const override;
    int GetKind() const override { return kFillTexture; }

    // The image as the JPEG data that is stored; empty without an image.
    std::vector<BYTE> m_jpeg;
    BOOL m_hasImage = FALSE;
};

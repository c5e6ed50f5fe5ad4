#pragma once
// The fills that repeat a picture over the shape (graduated, pattern, texture) share the tiling
// settings held here: how the tile size is found, the layout, gaps, offsets and background, the
// untransformed working copy of the shape they are painted on, and how the tiles stay in place
// when the fill moves to another shape.
#include <memory>
#include <vector>

#include "fills/fillvar.h"
#include "foundation/drect.h"

namespace Gdiplus {
class Bitmap;
}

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
inline constexpr int kMinGradientStops = 2;

// The tile size the kinds' pictures resolve to, with the scales from picture to tile.
struct CTileFrame {
    double tileWidth = 0.0, tileHeight = 0.0;
    double scaleX = 1.0, scaleY = 1.0;
    double pictureWidth = 1.0, pictureHeight = 1.0;
};

// The shape a tiled fill is painted on, untransformed and unrotated, and the transform that puts
// the painting back where the shape is.
struct CTileWorkingCopy {
    CShape* shape = nullptr;        // the shape itself or a copy (owned when `owned`)
    bool owned = false;
    CKVXForm reapply;               // identity when nothing is to be re-applied
    CFillVar* fill = nullptr;       // a copy of the fill for this shape (owned)
    ~CTileWorkingCopy();
};

// The tiling's plain values, copied as one.
struct CTileValues {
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
};

class CTileFillVar : public CFillVar, public CTileValues {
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

    BOOL ReanchorTiles(CShape* source, CShape* target, CArchive* ar, int* abortFlag) override;
    void NormaliseTileMode() override;
    BOOL GetReferenceFrame(CShape* shape, CTransformParams* params, CDRect* frame) override;
    BOOL FillOutline(CShape* shape, CDrawParams* ctx, void* extra) const override;
    void RotateSimple(const CFillVar* source, CShape* target, const CDPoint& centre, double degrees) override;
    BOOL EnforceMinimum() override;
    // Resolves the tile size for the shape from the kind's picture; FALSE without a picture.
    virtual BOOL BuildTileFrame(CShape* shape, CTileFrame* frame);
    // The rotation that the whole tiling takes, in degrees; FALSE when there is none.
    virtual BOOL GetGlobalRotation(double* degrees) const;

    void TileSetDefaults(int rotateAsWhole);
    // The record of a kind built on tiles: its schema word, the tile part, then the kind's own
    // fields. Loading refuses any other schema, and an abort during the tile part leaves the
    // kind's own fields unread.
    template <typename StoreOwn, typename LoadOwn>
    void SerializeTiledRecord(CArchive& ar, WORD schema, int abortMode, int* abortFlag, StoreOwn storeOwn,
                              LoadOwn loadOwn);
    // Tile values a working tiling can rely on: counts of at least 1, gaps above -100 %, tile
    // sizes above 0, finite numbers.
    BOOL HasSoundTileValues() const;
    // The tile size for a picture of cw x ch on a shape of the given extent and reference point;
    // `rotatedBox` is the shape's extent turned by minus `angle` (mode 3), the same as `extent`
    // when the angle is 0. Fixes the tile size into mode 1 as the modes say.
    void ResolveTileSize(double cw, double ch, const CDRect& extent, const CDPoint& reference,
                         const CDRect& rotatedBox, CTileFrame* frame);
    // The same for a shape, through the installed shape services.
    BOOL ResolveTileSizeFor(CShape* shape, double cw, double ch, CTileFrame* frame);
    // Builds the working copy of the shape (see CTileWorkingCopy); FALSE when it cannot be made.
    BOOL MakeWorkingCopy(CShape* shape, CTileWorkingCopy* out) const;
    // Re-anchors the tile offset from one reference point to another (the maths of
    // ReanchorTiles once the tile size is known).
    void ReanchorOffset(const CDPoint& sourceReference, const CDPoint& targetReference);

    int m_rotateAsWhole = 1;
};

// The gradient's plain values: copied and compared as one.
struct CGradientValues {
    int m_gradientType = 0;
    int m_useBlend = 0;
    int m_reflect = 0;
    int m_contourKind = 0;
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

    bool operator==(const CGradientValues&) const = default;
};

class CGraduatedFillVar : public CTileFillVar, public CGradientValues {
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
    BOOL AdaptToShape(CShape* shape) override;
    BOOL GetAngle(double* angle) const override;
    COLORREF GetSubstituteColour() const override;
    BOOL CanFillShape(CShape* shape) const override;
    BOOL IsOpaque() const override;
    BOOL GraduatedQuery(CShape* shape, CDrawParams* ctx) const override;
    BOOL HasBackground() const override;
    BOOL MakeBrush(CDrawParams* ctx, CShape* shape) const override;
    BOOL BuildTileFrame(CShape* shape, CTileFrame* frame) override;
    BOOL GetGlobalRotation(double* degrees) const override;
    // The default background of the display settings.
    void SetDisplayPreset();
    // Blend points and stops with an entry at 0 and at 1 (the first and last values repeated).
    void CompletedBlend(std::vector<float>* factors, std::vector<float>* positions) const;
    void CompletedStops(std::vector<DWORD>* colours, std::vector<float>* positions) const;
    // A tiled shape or radial gradient laid out as shapes has one gradient shape per tile. This
    // gives that shape for the shape's tiling, centred on `centre`: a polygon, or (for a gradient
    // on a contour) a new copy of the contour sized to the tile, which the caller deletes through
    // the fill drawing. FALSE when the gradient is not tiled or runs in a line.
    BOOL TileGradientShape(CShape* shape, std::vector<CDPoint>* polygon, CShape** contour, CDPoint* centre) const;
    // The fill that each such tile carries: this gradient once over the tile's own outline.
    CGraduatedFillVar* MakeTileGradient() const;

    int m_contourStored = 0;
    std::unique_ptr<CKVObject> m_contour;
    int m_adapted = 1;
};

enum GradientType : int { kGradientLinear = 0, kGradientShape = 1, kGradientRadial = 2 };
enum GradientContour : int {
    kContourOwn = 0, kContourCircle = 1, kContourEllipse = 2, kContourSquare = 3, kContourRectangle = 4,
    kContourPolygon = 5, kContourStar = 6,
};
enum GradientBlendMode : int { kBlendBell = 0, kBlendTriangle = 1, kBlendCustom = 2 };
// The proportion the ellipse and rectangle contours keep.
inline constexpr double kGoldenRatio = 0.618033988;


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
    BOOL IsLandscape() const override;
    BOOL IsOpaque() const override { return !m_transparentBackground; }
    BOOL HasBackground() const override { return !m_transparentBackground; }
    // The background painted under the tiles is the pattern's own background colour.
    COLORREF GetSubstituteColour() const override { return m_transparentBackground ? 0 : m_backgroundColour; }
    BOOL MakeBrush(CDrawParams* ctx, CShape* shape) const override;
    BOOL FillOutline(CShape* shape, CDrawParams* ctx, void* extra) const override;
    BOOL BuildTileFrame(CShape* shape, CTileFrame* frame) override;
    // The pixel size the pattern is rendered at: a device size (pixels) or none (200 wide).
    static void PatternImageSize(double width, double height, const double* deviceWidth, const double* deviceHeight,
                                 double transformScale, int* outWidth, int* outHeight);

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
    COLORREF GetSubstituteColour() const override;
    BOOL IsLandscape() const override;
    BOOL IsOpaque() const override;
    BOOL HasBackground() const override { return !m_transparentBackground; }
    BOOL LoadImageFile(const CString& path) override;
    BOOL MakeBrush(CDrawParams* ctx, CShape* shape) const override;
    BOOL BuildTileFrame(CShape* shape, CTileFrame* frame) override;
    // Takes encoded image bytes (any format the codecs read) and keeps them as JPEG.
    BOOL SetImageBytes(const void* data, std::size_t size);
    // The decoded image; null without one or when the data cannot be decoded.
    const Gdiplus::Bitmap* Image() const;

    // The image as the JPEG data that is stored; empty without an image.
    std::vector<BYTE> m_jpeg;
    BOOL m_hasImage = FALSE;

private:
    // Decoded once and shared by copies of the same bytes.
    mutable std::shared_ptr<Gdiplus::Bitmap> m_decoded;
    mutable std::vector<BYTE> m_decodedFrom;
};

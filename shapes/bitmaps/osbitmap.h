#pragma once
// The picture shape: a raster picture placed in the drawing by an affine transform from pixel
// space (the picture covers (0, 0)-(w, h), y up, the top row at the top) to millimetres. It
// shows the picture in full colour, black and white or greyscale, optionally inverted, and can
// leave one colour range undrawn (the colour key). A picture has no pen and no brush.
//
// Copies share their pixels until one of them writes (the picture object is copy-on-write), so
// every copy owns its pictures and there is no chain of shared sources to keep alive.
#include <array>
#include <vector>

#include "foundation/kvxform.h"
#include "foundation/vectconvvar.h"
#include "platform/image/kvimage.h"
#include "shapes/bitmaps/bitmapconst.h"
#include "shapes/core/shape.h"

class CPath;
class CDSize;
class CTraceProgress;
struct CDeviceMapping;

// The colour choices remembered for vectorising.
struct CBitmapVecSel {
    int hasFullSel = 0;
    int hasBwSel = 0;
    int hasGreySel = 0;
    int mode = 0;
    int fullTolerance = kDefaultKeyTolerance;
    std::array<int, kColourGroups> fullInclude{};
    std::array<COLORREF, kColourGroups> fullColour{};
    int bwTransparent = 1;
    COLORREF bwDark = kBitmapBlack;
    int bwThreshold = kDefaultBwThreshold;
    COLORREF bwLight = kBitmapWhite;
    int inverted = 0;
    int greyTolerance = kDefaultKeyTolerance;
    std::array<int, kColourGroups> greyInclude{};
    std::array<COLORREF, kColourGroups> greyColour{};

    CBitmapVecSel() { Reset(); }
    void Reset();
};

// The picture's plain values: placement, colour and key settings, vectorising choices and the
// stored colour count, copied as one.
struct COSBitmapValues {
    int m_colourMode = kBitmapFullColour;
    CKVXForm m_xform;
    int m_transparent = 0;
    COLORREF m_keyColourFull = kBitmapWhite;
    int m_keyToleranceFull = kDefaultKeyTolerance;
    COLORREF m_bwDarkColour = kBitmapBlack;
    int m_bwThreshold = kDefaultBwThreshold;
    COLORREF m_bwLightColour = kBitmapWhite;
    int m_inverted = 0;
    COLORREF m_keyColourGrey = kBitmapWhite;
    int m_keyToleranceGrey = kDefaultKeyTolerance;
    CBitmapVecSel m_vecSel;
    CVectConvVar m_vectSettings;
    int m_vecResolution = 0;
    CDRect m_pixelRect;
    COLORREF m_curKeyColour = kBitmapWhite;
    int m_curKeyTolerance = kDefaultKeyTolerance;
    COLORREF m_curKeyLow = 0;
    COLORREF m_curKeyHigh = 0;
    int m_colourCount = 0;
};

class COSBitmap : public CExtentShape, public COSBitmapValues {
    DECLARE_SERIAL(COSBitmap)
public:
    COSBitmap();
    COSBitmap(const COSBitmap& other);
    ~COSBitmap() override;
    COSBitmap& operator=(const COSBitmap&) = delete;

    // ---- copies ----
    void CopyMembers(const COSBitmap& other);
    BOOL CopyFrom(const COSBitmap& other, CTransformParams* params, int* error = nullptr);
    BOOL CopyFromRecalc(const COSBitmap& other, CTransformParams* params, int* error = nullptr);
    virtual COSBitmap* CloneWithParams(CTransformParams* params);
    CShape* CreateCopy(BOOL withoutFill) const override;
    CKVObject* Duplicate() const override;

    // ---- record ----
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    // A picture of a size the record takes, a colour mode the picture has and a placing
    // transform within the coordinate range.
    bool ReadsBack() const override;

    // ---- pictures and caches ----
    SIZE GetImageSize() const { return CKVImage::GetImageSize(m_pCurImage); }
    CKVImage& Image() { return m_image; }
    const CKVImage& Image() const { return m_image; }
    const CKVImage* CurrentImage() const { return m_pCurImage; }
    void SelectCurrentImage();
    BOOL Refresh(int* error = nullptr);
    BOOL RebuildDerivedImage(int mode, int* error = nullptr);
    void FreeUnusedImages();
    BOOL LoadPixelCache(int kind);
    BOOL LoadCurrentPixelCache();
    void ClearPixelCache();
    BOOL StorePixelCache(int kind);
    BOOL IsKeyColour(COLORREF colour) const;
    // The pixel under a drawing point: FALSE when the point lies outside the picture.
    BOOL PixelAt(const CDPoint& point, COLORREF* colour, BOOL* isKey);
    // The picture's rectangle in the drawing as a poly-curve path; the caller deletes it.
    CPath* MakeOutlinePath() const;
    // The device transform of the picture's pixel (u, v), v down from the top row.
    void DeviceMatrix(const CDeviceMapping& map, double out[6]) const;

    // ---- colour settings ----
    BOOL SetTransparency(BOOL on) override;
    BOOL SetHideWhite(BOOL on) override;
    BOOL SetColourMode(int mode) override;
    BOOL SetInverted(BOOL on) override;
    BOOL SetKeyColour(COLORREF colour);
    BOOL SetKeyTolerance(int tolerance);
    void ResetColourSettings();
    void MakeBlackAndWhite();
    void ResetVectoriseSettings();
    void CopyVectoriseSettings(const COSBitmap& other) { m_vecSel = other.m_vecSel; }
    void ApplyVectoriseColours();

    // ---- pixel operations ----
    UINT LoadImageFile(const char* path, BOOL keepAspect, int fitMode, const CDSize& target, int dpi);
    void SetPixelSize(BOOL keepAspect, int fitMode, const CDSize& target, int dpi);
    void SetColourRange(COLORREF colour, int tolerance);
    BOOL InColourRange(COLORREF colour) const;
    void BuildColourLists(int abortMode, int* aborted);
    BOOL FindDistinctColours(int maxColours, int tolerance, std::vector<COLORREF>* out, int* found);
    void ReduceColours(const COLORREF* targets, const COLORREF* replacements, const int* replaceFlags, int tolerance,
                       int count, BOOL previewOnly, int abortMode, int* aborted);
    void CommitFullColour();
    void CommitGreyscale();
    void CommitBlackAndWhite();
    void InvertImage();
    void InvertColourLists();
    void ReplaceKeyPixels(COLORREF colour);
    BOOL Resample(int width, int height, BOOL keepDrawnSize, int* error);
    COSBitmap* CreateResampled(int width, int height, int* error) const;
    void CropToShape(CShape* shape, CTransformParams* params);
    // Cropped to the mask's box; TRUE when the picture, square to the axes, then covers just
    // that box (the box's sides fall on pixel edges).
    BOOL CropToMask(CShape* mask, CTransformParams* params) override;
    BOOL IsUniformScale() const;
    // Reduces the picture to at most maxPixels (each side keeps at least one pixel), keeping
    // the drawn size; TRUE when it was reduced.
    BOOL LimitPixelCount(long long maxPixels, int* error = nullptr);
    // The size LimitPixelCount brings a width x height picture to: the shape kept as nearly as
    // whole pixels allow, at least one pixel a side and never more than maxPixels pixels.
    static void LimitedPixelSize(long long width, long long height, long long maxPixels, long long* limitedWidth,
                                 long long* limitedHeight);
    // The size a width x height picture is traced at for a resolution from 0 (the size the pixel
    // limit brings it to) to 100 (its own): width and height each in proportion between.
    static SIZE TraceSizeAt(long long width, long long height, long long maxPixels, int resolution);
    static constexpr int kTraceResolutionLow = 0;
    static constexpr int kTraceResolutionHigh = 100;

    // ---- tracing (osbitmap_trace.cpp) ----
    // A trace may take this much memory at most. The worst picture (every pixel a region of its
    // own) takes about a kilobyte a traced pixel, and a prepared copy some bytes a source pixel;
    // a picture whose size could pass the budget is refused before any work.
    static constexpr long long kTraceMemoryBudget = 4LL << 30;
    static constexpr long long kTraceBytesPerPixel = 1024;
    static constexpr long long kPrepareBytesPerPixel = 16;
    // The picture traced into filled outlines, one per region of equal colour, grouped by colour
    // and mapped into the drawing on this picture's layer; the caller owns the result. With
    // prepare, a working copy is first brought down to pixelLimit pixels and at most 16 colours.
    // Null when nothing was traced (*message 0), on an abort (the abort flag set) or on a failure
    // (*message the reason). The picture itself never changes. *promptId receives the first
    // prompt shown and *xform the pixel-to-drawing transform of the picture traced.
    CShape* Vectorise(const CVectConvVar& settings, long long pixelLimit, BOOL prepare, int* message, int abortMode,
                      int* abortFlag, int* promptId, CKVXForm* xform, CTraceProgress* progress = nullptr) const;
    // The picture as path segments by mode (the fifth argument): 0 none, 1 its frame, 2 the
    // outlines of its silhouette (the pixels that are not key colour, all in one colour; the
    // key colour's areas are outlined too unless transparency is on). The pieces' count.
    int AppendPathSegments(CShapeList* out, CIntersectParams* ctx, int asSegments, int filterType, int mode,
                           int abortMode, int* abortFlag) override;
    // The picture in a bitmap dialog's preview: the key colour shown in the replacement colour
    // when transparency is on, and with frame its outline drawn over it.
    void DrawPreview(CDrawParams* ctx, COLORREF replacement, BOOL frame);

    // ---- shape operations ----
    int Draw(CDrawParams* ctx) override;
    BOOL UsesImage(int imageId) const override { return imageId == m_transparent; }
    BOOL Contains(CShape* shape) override;
    COSBitmap* GetBitmapShape(int* found) override;
    // A picture always counts as holding one: the commands that cannot take pictures leave it out.
    int GetFillPatternInfo() const override { return 1; }
    BOOL LocateCandidate(CLocate* locate, BOOL snapping, int* inside) override;
    BOOL LocateByDistance(CLocate* locate) override;
    int ContainsPoint(const CDPoint& point, CIntersectParams* filter, CLocate* locate = nullptr) override;
    double DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge) override;
    BOOL AcceptsSnap(CLocate* locate) override;
    BOOL AcceptsLocate(CLocate* locate) override;
    CShape* DragHandle(CControlsParams* request, int layerId, ShapeResult* code) override;
    CShape* Distort(const CDRect* source, const CDPoint* corners, CIntersectParams* params, int layerId,
                    ShapeResult* code, CTransformParams* tparams) override;
    CShape* CopyTransformed(CTransformParams* params) override;
    // What the picture shows in the colour, its undrawn pixels in the background colour (the
    // second value), which stays undrawn.
    CShape* MakeSilhouette(COLORREF colour, int backgroundColour, int fillOption, int layerId, ShapeResult* code,
                           CTransformParams* params) override;
    CShape* Mirror(CShape* axis, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                   CTransformParams* params) override;
    CShape* MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                     CTransformParams* params) override;
    CShape* Rotate(const CDPoint& centre, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                   CTransformParams* params) override;
    CShape* Shear(CShape* axis, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                  CTransformParams* params) override;
    CShape* AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar* request, CIntersectParams* tolerances,
                      int layerId, ShapeResult* code, CTransformParams* params) override;
    CShape* Stretch(CShape* axis, double factor, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                    CTransformParams* params) override;
    CShape* MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                            CTransformParams* params) override;
    void ApplyTransformParams(CTransformParams* params) override;

    // ---- the pictures, caches and colour lists: a copy makes its own or starts without ----
    CKVImage m_image;
    CKVImage m_imageFull;
    CKVImage m_imageBW;
    CKVImage m_imageGrey;
    CKVImage* m_pCurImage = nullptr;
    std::vector<COLORREF> m_pixels;
    int m_pixelCacheKind = kCacheNone;
    int m_greyCount = 0;
    std::vector<COLORREF> m_colours, m_colourFreq;
    std::vector<COLORREF> m_greys, m_greyFreq;
    COLORREF m_rangeColour = 0;
    int m_rangeTolerance = 0;
    COLORREF m_rangeLow = 0;
    COLORREF m_rangeHigh = 0;

private:
    CKVImage* ImageOfKind(int kind);
    CKVImage* DerivedImage(int mode);
    // A recalculated copy on the layer (kLayerAny keeps this one's), its transform followed by t.
    CShape* TransformedCopy(const CKVXForm& t, int layerId, ShapeResult* code);
    void SerializeLoad(CArchive& ar, int abortMode, int* abortFlag);
    void SerializeStore(CArchive& ar, int abortMode, int* abortFlag);
};

// The colour helpers of the picture operations.
// HLS luminance on the 0..240 scale of the system's RGB-to-HLS conversion.
int LuminanceOf(COLORREF colour);
inline COLORREF Complement(COLORREF c) { return (~c) & 0xFFFFFF; }
// The bounds of a colour range, channel by channel (clamped to 0..255).
void ColourRangeBounds(COLORREF colour, int tolerance, COLORREF* low, COLORREF* high);
inline BOOL InRange(COLORREF c, COLORREF low, COLORREF high)
{
    return GetRValue(c) >= GetRValue(low) && GetRValue(c) <= GetRValue(high) && GetGValue(c) >= GetGValue(low)
        && GetGValue(c) <= GetGValue(high) && GetBValue(c) >= GetBValue(low) && GetBValue(c) <= GetBValue(high);
}

/*
 * Keeps a source picture, m_image, and derives from it the version shown in the current colour
 * mode. The colour setters change the plain values and then call Refresh, which points m_pCurImage
 * at the mode's derived image, recomputes the key range, rebuilds the pixels from the source and
 * frees the other modes' images. PixelAt and the key test depend on that current image and range,
 * so a change to the values needs a Refresh before they agree again. A separate pixel cache holds
 * a copy of one image at a time and has to be cleared when that image changes.
 */
#include "shapes/bitmaps/osbitmap.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "foundation/civ.h"
#include "shapes/compound/path.h"
#include "shapes/core/transformparams.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurveconst.h"

IMPLEMENT_SERIAL(COSBitmap, CShape, 1)

void CBitmapVecSel::Reset()
{
    hasFullSel = hasBwSel = hasGreySel = 0;
    mode = 0;
    fullTolerance = kDefaultKeyTolerance;
    // The include arrays start out zeroed by their initialisers, so the constructor needs this
    // fill to have every colour group included.
    fullInclude.fill(1);
    fullColour.fill(kBitmapWhite);
    bwTransparent = 1;
    bwDark = kBitmapBlack;
    bwThreshold = kDefaultBwThreshold;
    bwLight = kBitmapWhite;
    inverted = 0;
    greyTolerance = kDefaultKeyTolerance;
    greyInclude.fill(1);
    greyColour.fill(kBitmapWhite);
}

// Takes the mean of the largest and smallest channel, scaled to 0..240; adding half the divisor
// rounds to nearest. White gives (510 * 240 + 255) / 510 = 240 and pure red (255 * 240 + 255) /
// 510 = 120.
int LuminanceOf(COLORREF c)
{
    constexpr int kRgbMax = kChannelMax;
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
    return ((hi + lo) * kLuminanceMax + kRgbMax) / (2 * kRgbMax);
}

// Clamping comes before the cast to BYTE, which would otherwise wrap: 250 with tolerance 10 gives
// 240 to 255, not 240 to 4. Either output may be null.
void ColourRangeBounds(COLORREF colour, int tolerance, COLORREF* low, COLORREF* high)
{
    auto lowOf = [&](int v) { return static_cast<BYTE>(std::clamp(v - tolerance, 0, kChannelMax)); };
    auto highOf = [&](int v) { return static_cast<BYTE>(std::clamp(v + tolerance, 0, kChannelMax)); };
    const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    if (low) *low = RGB(lowOf(r), lowOf(g), lowOf(b));
    if (high) *high = RGB(highOf(r), highOf(g), highOf(b));
}

COSBitmap::COSBitmap()
{
    m_layer = kLayerAny;
    // A picture is drawn by its pixels alone: it has no pen and no brush.
    m_pen.SetInvisible();
    m_brush = CShapeBrush();
    // Refresh, called from here, gives m_pCurImage its first target; with no picture loaded it
    // just leaves the derived image empty.
    ResetColourSettings();
    ResetVectoriseSettings();
}

COSBitmap::COSBitmap(const COSBitmap& other) : COSBitmap()
{
    CopyFromRecalc(other, nullptr);
}

COSBitmap::~COSBitmap() = default;

void COSBitmap::CopyMembers(const COSBitmap& other)
{
    CopyShapePartFrom(other);
    // A picture has no fill geometry of its own to carry over.
    m_hasFillGeometry = false;
    m_storedExtent = other.m_storedExtent;
    m_displayExtent = other.m_displayExtent;
    // Assigns the plain-value base alone, so the pictures, pixel cache and colour lists are not
    // carried over.
    static_cast<COSBitmapValues&>(*this) = other;
    // Must point at this object's own image, chosen by the mode just copied; the other's pointer
    // would dangle once that shape is deleted.
    m_pCurImage = DerivedImage(m_colourMode);
    ClearPixelCache();
}

BOOL COSBitmap::CopyFrom(const COSBitmap& other, CTransformParams* params, int* error)
{
    // Copying onto itself would destroy the derived images that are about to be copied.
    if (&other == this) return TRUE;
    CopyMembers(other);
    if (!other.m_image.IsNull() && !m_image.CopyFrom(other.m_image, error)) return FALSE;
    if (other.m_image.IsNull()) m_image.Destroy();
    // These were built from the previous source. Just the current mode's image is copied below,
    // which saves rebuilding it.
    m_imageFull.Destroy();
    m_imageBW.Destroy();
    m_imageGrey.Destroy();
    const CKVImage* derived = other.m_pCurImage;
    if (derived && !derived->IsNull() && !DerivedImage(m_colourMode)->CopyFrom(*derived, error)) return FALSE;
    SelectCurrentImage();
    // Recorded last, so a copy that failed earlier leaves no replacement pair behind.
    if (params) params->SetReplacement(const_cast<COSBitmap*>(&other), this);
    return TRUE;
}

BOOL COSBitmap::CopyFromRecalc(const COSBitmap& other, CTransformParams* params, int* error)
{
    if (!CopyFrom(other, params, error)) return FALSE;
    Recalc();
    return TRUE;
}

// Null when memory runs out or the pixels cannot be copied. The copy is not recalculated here;
// CreateCopy does that itself.
COSBitmap* COSBitmap::CloneWithParams(CTransformParams* params)
{
    COSBitmap* copy = nullptr;
    try {
        copy = new COSBitmap();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (!copy->CopyFrom(*this, params)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

CShape* COSBitmap::CreateCopy(BOOL) const
{
    CTransformParams params;
    COSBitmap* copy = const_cast<COSBitmap*>(this)->CloneWithParams(&params);
    if (copy) copy->Recalc();
    return copy;
}

CKVObject* COSBitmap::Duplicate() const { return CreateCopy(FALSE); }

CKVImage* COSBitmap::DerivedImage(int mode)
{
    switch (mode) {
    case kBitmapBlackWhite: return &m_imageBW;
    case kBitmapGreyscale: return &m_imageGrey;
    default: return &m_imageFull;
    }
}

// Unlike DerivedImage, which falls back to full colour, this answers null for an unknown kind, and
// the cache methods turn that into FALSE.
CKVImage* COSBitmap::ImageOfKind(int kind)
{
    switch (kind) {
    case kCacheImage: return &m_image;
    case kCacheFull: return &m_imageFull;
    case kCacheBlackWhite: return &m_imageBW;
    case kCacheGrey: return &m_imageGrey;
    default: return nullptr;
    }
}

void COSBitmap::SelectCurrentImage()
{
    m_pCurImage = DerivedImage(m_colourMode);
    switch (m_colourMode) {
    case kBitmapBlackWhite:
        // A black and white image holds just two colours, so the key is an exact match on the
        // light one. With inversion the light colour goes to the dark source pixels, and those
        // become the key.
        m_curKeyColour = m_bwLightColour;
        m_curKeyTolerance = 0;
        break;
    case kBitmapGreyscale:
        m_curKeyColour = m_keyColourGrey;
        m_curKeyTolerance = m_keyToleranceGrey;
        break;
    default:
        m_curKeyColour = m_keyColourFull;
        m_curKeyTolerance = m_keyToleranceFull;
        break;
    }
    ColourRangeBounds(m_curKeyColour, m_curKeyTolerance, &m_curKeyLow, &m_curKeyHigh);
}

BOOL COSBitmap::Refresh(int* error)
{
    // Selecting first keeps the current image and the key range in step with the mode even when
    // the rebuild fails.
    SelectCurrentImage();
    const BOOL ok = RebuildDerivedImage(m_colourMode, error);
    FreeUnusedImages();
    return ok;
}

// Works from m_image each time, never from an earlier derived image, so switching modes or
// inverting twice loses nothing. The result is built in a local image, and a failed copy or read
// leaves the old derived image in place.
BOOL COSBitmap::RebuildDerivedImage(int mode, int* error)
{
    if (m_image.IsNull()) {
        DerivedImage(mode)->Destroy();
        return TRUE;
    }
    CKVImage built;
    if (!built.CopyFrom(m_image, error)) return FALSE;
    // Full colour without inversion shares the picture's pixels as they are.
    const bool rewrite = mode != kBitmapFullColour || m_inverted;
    std::vector<COLORREF> pixels;
    if (rewrite && !built.ReadPixels(&pixels)) {
        if (error) *error = IDS_BITMAP_COPY_FAILED;
        return FALSE;
    }
    switch (mode) {
    case kBitmapBlackWhite: {
        COLORREF light = m_bwLightColour, dark = m_bwDarkColour;
        if (m_inverted) std::swap(light, dark);
        // The comparison is strict: with a threshold of 120, pure red (luminance 120) turns dark
        // and anything brighter turns light.
        for (COLORREF& p : pixels)
            p = LuminanceOf(p) > m_bwThreshold ? light : dark;
        break;
    }
    case kBitmapGreyscale:
        for (COLORREF& p : pixels) {
            // Inversion is applied before the luminance is taken: white, 240 when not inverted,
            // becomes black and gives 0.
            const int l = LuminanceOf(m_inverted ? Complement(p) : p);
            p = RGB(l, l, l);
        }
        break;
    default:
        if (!m_inverted) break;
        for (COLORREF& p : pixels)
            p = Complement(p);
        break;
    }
    if (rewrite) built.WritePixels(pixels);
    CKVImage* target = DerivedImage(mode);
    target->TakeOver(built);
    // A mode's cache kind is mode + 1. A cache of the source or of another mode is still valid and
    // is kept.
    if (m_pixelCacheKind == mode + 1) ClearPixelCache();
    return TRUE;
}

void COSBitmap::FreeUnusedImages()
{
    for (int mode : {kBitmapFullColour, kBitmapBlackWhite, kBitmapGreyscale})
        if (mode != m_colourMode) DerivedImage(mode)->Destroy();
}

BOOL COSBitmap::LoadPixelCache(int kind)
{
    // A hit returns the earlier copy without looking at the image, so code that alters an image
    // directly has to call ClearPixelCache.
    if (kind == m_pixelCacheKind && !m_pixels.empty()) return TRUE;
    CKVImage* image = ImageOfKind(kind);
    if (!image) return FALSE;
    if (!image->ReadPixels(&m_pixels)) {
        // Otherwise m_pixelCacheKind could go on naming pixels that the failed read had disturbed.
        ClearPixelCache();
        return FALSE;
    }
    m_pixelCacheKind = kind;
    return TRUE;
}

BOOL COSBitmap::LoadCurrentPixelCache() { return LoadPixelCache(m_colourMode + 1); }

void COSBitmap::ClearPixelCache()
{
    m_pixels.clear();
    // clear() alone keeps the capacity, which for a large picture is four bytes a pixel.
    m_pixels.shrink_to_fit();
    m_pixelCacheKind = kCacheNone;
}

// Writes to the image of the given kind whatever kind the cache was loaded from. Storing into the
// source does not rebuild the derived image; that takes a Refresh.
BOOL COSBitmap::StorePixelCache(int kind)
{
    CKVImage* image = ImageOfKind(kind);
    return image && image->WritePixels(m_pixels);
}

BOOL COSBitmap::IsKeyColour(COLORREF colour) const { return InRange(colour, m_curKeyLow, m_curKeyHigh); }

BOOL COSBitmap::PixelAt(const CDPoint& point, COLORREF* colour, BOOL* isKey)
{
    if (isKey) *isKey = FALSE;
    if (!m_pCurImage || m_pCurImage->IsNull()) return FALSE;
    // A cheap box test before the inversion. A rotated picture does not fill its box, so the
    // column and row are checked again below.
    if (!m_storedExtent.Contains(point)) return FALSE;
    CKVXForm inverse;
    if (!m_xform.Invert(inverse)) return FALSE;
    const CDPoint p = inverse.TransformPoint(point);
    const SIZE size = GetImageSize();
    // The pixel drawn there: the bottom row covers y in [0, 1) of pixel space.
    const double column = std::floor(p.x);
    // Rows count from the top while y runs up: at height 10, y = 0.5 gives row 9 and y = 9.2 gives
    // row 0. The top edge itself, y = 10, gives -1 and is outside.
    const double row = size.cy - 1 - std::floor(p.y);
    // Written as a negated test so that a NaN coordinate is rejected as well, before the casts to
    // int.
    if (!(column >= 0 && column < size.cx && row >= 0 && row < size.cy)) return FALSE;
    const COLORREF c = m_pCurImage->GetPixel(static_cast<int>(column), static_cast<int>(row));
    if (colour) *colour = c;
    if (isKey) *isKey = m_transparent ? IsKeyColour(c) : FALSE;
    return TRUE;
}

CPath* COSBitmap::MakeOutlinePath() const
{
    const SIZE size = GetImageSize();
    // The first corner is repeated to close the outline. Each corner is transformed separately, so
    // a rotated or sheared picture gives a parallelogram.
    const CDPoint corners[] = {{0, 0}, {0, static_cast<double>(size.cy)},
                               {static_cast<double>(size.cx), static_cast<double>(size.cy)},
                               {static_cast<double>(size.cx), 0}, {0, 0}};
    try {
        auto* poly = new CPolyCurve(m_layer);
        for (int i = 0; i < 5; ++i)
            poly->InsertNodes(m_xform.TransformPoint(corners[i]), i == 0 ? kNodeMoveTo : kNodeLineTo);
        poly->Recalc();
        auto* path = new CPath(m_layer, kPathDrawing);
        path->AddSegment(poly);
        path->Recalc();
        return path;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Substitutes y = h - v into the pixel transform, which negates the second column and moves h into
// the offsets. With h = 100, m22 = 0.5, dy = 10, sy = -2 and origin 0, out[3] is 1 and out[5] is
// -2 * 60 = -120: the top row lands at -120 and the bottom edge at -20.
void COSBitmap::DeviceMatrix(const CDeviceMapping& map, double out[6]) const
{
    const double h = GetImageSize().cy;
    const double sx = map.worldToDeviceX, sy = map.worldToDeviceY;
    const CKVXForm& m = m_xform;
    out[0] = sx * m.m11;
    out[1] = sy * m.m12;
    out[2] = -sx * m.m21;
    out[3] = -sy * m.m22;
    out[4] = sx * (h * m.m21 + m.dx - map.worldOriginX);
    out[5] = sy * (h * m.m22 + m.dy - map.worldOriginY);
    // Clears rounding residue, such as a right-angle rotation leaves, from the four linear terms;
    // the offsets are kept as computed.
    for (int i = 0; i < 4; ++i)
        if (std::fabs(out[i]) < kMatrixTermEpsilon) out[i] = 0.0;
}

// ---- colour settings ----

BOOL COSBitmap::SetTransparency(BOOL on)
{
    // Any nonzero BOOL becomes 1, since the flag is compared as a number here and in UsesImage.
    const int flag = on ? 1 : 0;
    const BOOL changed = flag != m_transparent;
    m_transparent = flag;
    Refresh();
    Recalc();
    return changed;
}

BOOL COSBitmap::SetHideWhite(BOOL on)
{
    const int flag = on ? 1 : 0;
    if (flag == m_transparent) return FALSE;
    // Switching off is refused once a key colour or tolerance differs from the white defaults, so
    // a transparency set up for another colour survives. Switching on overwrites the keys of all
    // three modes.
    const bool keysWhite = m_keyColourFull == kBitmapWhite && m_bwLightColour == kBitmapWhite
        && m_keyColourGrey == kBitmapWhite && m_keyToleranceFull == kDefaultKeyTolerance
        && m_keyToleranceGrey == kDefaultKeyTolerance;
    if (!flag && !keysWhite) return FALSE;
    if (flag) {
        m_keyColourFull = m_bwLightColour = m_keyColourGrey = kBitmapWhite;
        m_keyToleranceFull = m_keyToleranceGrey = kDefaultKeyTolerance;
    }
    m_transparent = flag;
    Refresh();
    Recalc();
    return TRUE;
}

BOOL COSBitmap::SetColourMode(int mode)
{
    // FALSE here means refused, but below it means that the mode was already set.
    if (mode < kBitmapFullColour || mode > kBitmapGreyscale) return FALSE;
    const BOOL changed = mode != m_colourMode;
    m_colourMode = mode;
    Refresh();
    return changed;
}

BOOL COSBitmap::SetInverted(BOOL on)
{
    const int flag = on ? 1 : 0;
    const BOOL changed = flag != m_inverted;
    m_inverted = flag;
    Refresh();
    return changed;
}

BOOL COSBitmap::SetKeyColour(COLORREF colour)
{
    // The reference picks the current mode's own key. In black and white that is also the colour
    // the light pixels are painted in, so Refresh recolours them.
    COLORREF& key = m_colourMode == kBitmapBlackWhite ? m_bwLightColour
        : m_colourMode == kBitmapGreyscale            ? m_keyColourGrey
                                                      : m_keyColourFull;
    const BOOL changed = key != colour;
    key = colour;
    Refresh();
    return changed;
}

BOOL COSBitmap::SetKeyTolerance(int tolerance)
{
    tolerance = std::clamp(tolerance, 0, kChannelMax);
    BOOL changed = FALSE;
    // Black and white matches its key exactly, so there the tolerance is ignored and the answer is
    // FALSE.
    if (m_colourMode == kBitmapFullColour) {
        changed = m_keyToleranceFull != tolerance;
        m_keyToleranceFull = tolerance;
    } else if (m_colourMode == kBitmapGreyscale) {
        changed = m_keyToleranceGrey != tolerance;
        m_keyToleranceGrey = tolerance;
    }
    Refresh();
    return changed;
}

void COSBitmap::ResetColourSettings()
{
    m_transparent = 0;
    m_colourMode = kBitmapFullColour;
    m_keyColourFull = kBitmapWhite;
    m_keyToleranceFull = kDefaultKeyTolerance;
    m_bwDarkColour = kBitmapBlack;
    m_bwThreshold = kDefaultBwThreshold;
    m_bwLightColour = kBitmapWhite;
    m_inverted = 0;
    m_keyColourGrey = kBitmapWhite;
    m_keyToleranceGrey = kDefaultKeyTolerance;
    // Brings the current key colour, tolerance and range, which are not set above, in line with
    // the defaults.
    Refresh();
}

void COSBitmap::MakeBlackAndWhite()
{
    // The threshold, inversion and transparency stay as they were.
    m_colourMode = kBitmapBlackWhite;
    m_bwDarkColour = kBitmapBlack;
    m_bwLightColour = kBitmapWhite;
    Refresh();
}

void COSBitmap::ResetVectoriseSettings()
{
    m_vecSel.Reset();
    m_vectSettings = CVectConvVar();
    m_vecResolution = 0;
}

void COSBitmap::ApplyVectoriseColours()
{
    // With no remembered choice the picture keeps its own mode and colours.
    if (!m_vecSel.hasFullSel && !m_vecSel.hasBwSel && !m_vecSel.hasGreySel) return;
    bool changed = m_colourMode != m_vecSel.mode;
    m_colourMode = m_vecSel.mode;
    if (m_vecSel.hasBwSel) {
        // The comparison has to come before the assignments below, after which nothing would
        // differ.
        if (m_colourMode == kBitmapBlackWhite)
            changed = changed || m_transparent != m_vecSel.bwTransparent || m_bwDarkColour != m_vecSel.bwDark
                || m_bwThreshold != m_vecSel.bwThreshold || m_bwLightColour != m_vecSel.bwLight
                || m_inverted != m_vecSel.inverted;
        m_transparent = m_vecSel.bwTransparent;
        m_bwDarkColour = m_vecSel.bwDark;
        m_bwThreshold = m_vecSel.bwThreshold;
        m_bwLightColour = m_vecSel.bwLight;
        m_inverted = m_vecSel.inverted;
    }
    // A rebuild passes over the whole picture, so it is left out when the remembered choices are
    // already in force.
    if (changed) {
        Refresh();
        Recalc();
    }
}

// The operations that read or rewrite the picture's pixels: loading and sizing, colour lists,
// representative colours, colour reduction, committing a colour mode, inversion, resampling
// and cropping. All work on the pixel cache and write it back.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <unordered_map>

#include "foundation/dsize.h"
#include "foundation/stringids.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shapes/core/transformparams.h"

namespace {

// Changes the picture's colours, size or cut and then brings its derived state into line.
// LoadImageFile hands over to SetPixelSize, ReduceColours works on the pixel cache and lets a
// commit method make the result the picture, LimitPixelCount goes through Resample, and CropToMask
// goes through CropToShape. Loading, resampling and cropping build the new image in a local object
// and take it over only when it is complete, so a failure there leaves the old picture in place.
// After a change of size or mode, Refresh runs before Recalc or ApplyTransformParams.
constexpr int kNearestStart = 1000;
constexpr double kMmPerInch = 25.4;
// Abort polls run once per this many pixels of a long pass.
constexpr std::size_t kPollEvery = 1U << 16;

// Sums the differences of the three channels, from 0 for equal colours to 765 between black and
// white.
int Distance(COLORREF a, COLORREF b)
{
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b))
        + std::abs(GetBValue(a) - GetBValue(b));
}

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
int RoundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

}  // namespace

// Returns 0 on success, otherwise the string id of the message. When reading the file fails the
// old picture stays; when SetPixelSize leaves no image the old one is already gone.
UINT COSBitmap::LoadImageFile(const char* path, BOOL keepAspect, int fitMode, const CDSize& target, int dpi)
{
    CKVImage loaded;
    CKVImage::Refusal why = CKVImage::Refusal::None;
    // A picture too large to hold is a matter of memory, not of its file's format.
    if (!loaded.LoadFile(path, &why)) return why == CKVImage::Refusal::TooLarge ? IDS_CANNOT_CREATE_OBJECT : IDS_BITMAP_LOAD_FAILED;
    m_image.TakeOver(loaded);
    ClearPixelCache();
    SetPixelSize(keepAspect, fitMode, target, dpi);
    // Made ready for use, the picture may need more memory than reading it did.
    if (m_image.IsNull()) return IDS_CANNOT_CREATE_OBJECT;
    return 0;
}

// Resamples nothing: the picture becomes a 24-bit one and the size goes into the transform as a
// scale. Any earlier position, rotation or shear is dropped. With keepAspect one scale serves both
// axes, and fitMode chooses how it is found.
void COSBitmap::SetPixelSize(BOOL keepAspect, int fitMode, const CDSize& target, int dpi)
{
    // See-through parts of the picture show the paper's white (before a picture of few colours
    // loses its see-through entries on becoming a 24-bit one).
    m_image.FlattenOnto(kBitmapWhite);
    m_image.ConvertTo24Bits();
    m_image.EnsureDIBSection();
    m_xform.SetIdentity();
    const double w = m_image.GetWidth(), h = m_image.GetHeight();
    if (w > 0 && h > 0) {
        double sx = 1.0, sy = 1.0;
        if (keepAspect) {
            double s = 1.0;
            switch (fitMode) {
            case 0: s = target.cx / w; break;
            case 1: s = target.cy / h; break;
            // The smaller scale lets both sides fit. For 200 by 100 pixels and a target of 100 by
            // 80 the scales are 0.5 and 0.8; 0.5 wins and the picture is drawn 100 by 50.
            case 2: s = std::min(target.cx / w, target.cy / h); break;
            // Millimetres per pixel: 254 dpi gives 0.1. A dpi of zero or less leaves one unit per
            // pixel.
            case 3: s = dpi > 0 ? kMmPerInch / dpi : 1.0; break;
            default: break;
            }
            sx = sy = s;
        } else {
            sx = target.cx / w;
            sy = target.cy / h;
        }
        // A scale that is infinite or not a number is not used, and the transform stays the
        // identity.
        if (std::isfinite(sx) && std::isfinite(sy)) {
            m_xform.m11 = sx;
            m_xform.m22 = sy;
        }
    }
    Refresh();
    Recalc();
}

// The bounds are worked out once here and serve InColourRange until the next call, so whoever
// calls that method depends on the last range set.
void COSBitmap::SetColourRange(COLORREF colour, int tolerance)
{
    m_rangeColour = colour;
    m_rangeTolerance = tolerance;
    ColourRangeBounds(colour, tolerance, &m_rangeLow, &m_rangeHigh);
}

BOOL COSBitmap::InColourRange(COLORREF colour) const { return InRange(colour, m_rangeLow, m_rangeHigh); }

// Fills a colour list and a parallel list of counts, first for full colour and then for greyscale.
// If the flag is already set the old lists stay. An abort during a pass keeps the counts made so
// far and skips the other pass.
void COSBitmap::BuildColourLists(int abortMode, int* aborted)
{
    int local = 0;
    if (!aborted) aborted = &local;
    if (abortMode && *aborted) return;
    m_colours.clear();
    m_colourFreq.clear();
    m_greys.clear();
    m_greyFreq.clear();
    m_colourCount = m_greyCount = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const int mode = pass == 0 ? kBitmapFullColour : kBitmapGreyscale;
        // The image of the current mode is used as it stands; the other one is built for this pass
        // only and destroyed at its end.
        const bool built = m_colourMode != mode;
        if (built) RebuildDerivedImage(mode);
        std::vector<COLORREF> pixels;
        DerivedImage(mode)->ReadPixels(&pixels);
        // Distinct colours in order of first appearance, then by count, largest first; equal
        // counts keep that order.
        std::unordered_map<COLORREF, std::size_t> index;
        std::vector<COLORREF> colours;
        std::vector<COLORREF> counts;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            // The map holds each colour's position in the two parallel lists. Pixels A, B, A give
            // colours A, B and counts 2, 1.
            const auto [it, added] = index.try_emplace(pixels[i], colours.size());
            if (added) {
                colours.push_back(pixels[i]);
                counts.push_back(1);
            } else {
                ++counts[it->second];
            }
            if (abortMode && i % kPollEvery == 0) {
                PollAbort(abortMode, aborted);
                if (*aborted) break;
            }
        }
        // Positions are sorted instead of the colours, so that each colour keeps its count. Counts
        // 1, 3, 3 give the order 1, 2, 0.
        std::vector<std::size_t> order(colours.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return counts[a] > counts[b]; });
        auto& outColours = pass == 0 ? m_colours : m_greys;
        auto& outFreq = pass == 0 ? m_colourFreq : m_greyFreq;
        for (std::size_t i : order) {
            outColours.push_back(colours[i]);
            outFreq.push_back(counts[i]);
        }
        (pass == 0 ? m_colourCount : m_greyCount) = static_cast<int>(outColours.size());
        // Cleared before the temporary image is destroyed, so that no cached pixels outlive it.
        ClearPixelCache();
        if (built) DerivedImage(mode)->Destroy();
        if (abortMode && *aborted) return;
    }
}

// Walks the list of the current mode from the most frequent colour down and takes a colour unless
// one already taken lies within its range. BuildColourLists must have filled the list. Places not
// taken stay white, so with room for 5 and 3 found the last two are only filler and found tells
// them apart. The stored colour range is overwritten on the way.
BOOL COSBitmap::FindDistinctColours(int maxColours, int tolerance, std::vector<COLORREF>* out, int* found)
{
    if (m_colourMode == kBitmapBlackWhite || !out || maxColours < 0) return FALSE;
    out->assign(static_cast<std::size_t>(maxColours), kBitmapWhite);
    int taken = 0;
    const auto& list = m_colourMode == kBitmapGreyscale ? m_greys : m_colours;
    const std::size_t limit = std::min(static_cast<std::size_t>(maxColours), list.size());
    for (std::size_t i = 0; i < list.size() && static_cast<std::size_t>(taken) < limit; ++i) {
        SetColourRange(list[i], tolerance);
        bool near = false;
        for (int j = 0; j < taken && !near; ++j)
            near = InColourRange((*out)[static_cast<std::size_t>(j)]);
        if (!near) (*out)[static_cast<std::size_t>(taken++)] = list[i];
    }
    if (found) *found = taken;
    return TRUE;
}

// Gives each pixel to one target: the first whose range holds it, otherwise the nearest one. A
// target with its flag set turns its pixels into the replacement colour; the others make their
// pixels transparent through the key colour. The three arrays must hold count entries each.
void COSBitmap::ReduceColours(const COLORREF* targets, const COLORREF* replacements, const int* replaceFlags,
                              int tolerance, int count, BOOL previewOnly, int abortMode, int* aborted)
{
    int local = 0;
    if (!aborted) aborted = &local;
    if ((abortMode && *aborted) || m_colourMode == kBitmapBlackWhite || count <= 0) return;
    m_transparent = 0;
    if (!LoadCurrentPixelCache()) return;
    std::vector<COLORREF> lows(static_cast<std::size_t>(count)), highs(static_cast<std::size_t>(count));
    for (int j = 0; j < count; ++j)
        ColourRangeBounds(targets[j], tolerance, &lows[static_cast<std::size_t>(j)], &highs[static_cast<std::size_t>(j)]);
    // The same colour always decides the same way: each distinct colour is decided once.
    std::unordered_map<COLORREF, int> decided;
    for (std::size_t i = 0; i < m_pixels.size(); ++i) {
        const COLORREF x = m_pixels[i];
        auto it = decided.find(x);
        int entry = -1;
        if (it != decided.end()) {
            entry = it->second;
        } else {
            // The first matching range wins, so where ranges overlap the order of the targets
            // decides.
            for (int j = 0; j < count && entry < 0; ++j)
                if (InRange(x, lows[static_cast<std::size_t>(j)], highs[static_cast<std::size_t>(j)])) entry = j;
            if (entry < 0) {
                // Above the largest possible distance of 765, so some target is always found. The
                // strict comparison below gives a tie to the earlier target.
                int best = kNearestStart;
                for (int j = 0; j < count; ++j) {
                    const int d = Distance(x, targets[j]);
                    if (d < best) {
                        best = d;
                        entry = j;
                    }
                }
            }
            decided.emplace(x, entry);
        }
        if (entry < 0) continue;
        if (replaceFlags[entry]) {
            m_pixels[i] = replacements[entry];
        } else {
            // There is one key colour for the whole picture, so the first unflagged target met
            // becomes the key for all of them. If a pixel of target 3 comes first, later pixels of
            // an unflagged target 2 take target 3's colour as well.
            if (!m_transparent) {
                m_curKeyColour = targets[entry];
                m_transparent = 1;
            }
            m_pixels[i] = m_curKeyColour;
        }
        if (abortMode && i % kPollEvery == 0) {
            PollAbort(abortMode, aborted);
            if (*aborted) return;
        }
    }
    // The transparent pixels now hold the key colour exactly, so it is kept for the current mode
    // with tolerance 0.
    if (m_colourMode == kBitmapFullColour) {
        m_keyColourFull = m_curKeyColour;
        m_keyToleranceFull = 0;
    } else {
        m_keyColourGrey = m_curKeyColour;
        m_keyToleranceGrey = 0;
    }
    m_curKeyTolerance = 0;
    ColourRangeBounds(m_curKeyColour, 0, &m_curKeyLow, &m_curKeyHigh);
    StorePixelCache(m_colourMode + 1);
    ClearPixelCache();
    // A preview ends before the commit, so m_image does not take the reduced pixels over.
    if (previewOnly) return;
    // Black and white was turned away at the top, so the default case means full colour.
    switch (m_colourMode) {
    case kBitmapGreyscale: CommitGreyscale(); break;
    default: CommitFullColour(); break;
    }
    Recalc();
}

// Makes the derived full-colour image the picture itself. m_inverted stays set; it is the pixels
// taken over that are complemented.
void COSBitmap::CommitFullColour()
{
    if (m_colourMode != kBitmapFullColour) return;
    m_image.TakeOver(m_imageFull);
    if (m_inverted) InvertImage();
    Refresh();
    Recalc();
}

// The result is an ordinary full-colour picture whose key is the light colour, matched exactly.
// The mode changes before Refresh, which must work with the new one.
void COSBitmap::CommitBlackAndWhite()
{
    if (m_colourMode != kBitmapBlackWhite) return;
    m_image.TakeOver(m_imageBW);
    m_keyToleranceFull = 0;
    m_colourMode = kBitmapFullColour;
    m_keyColourFull = m_bwLightColour;
    if (m_inverted) InvertImage();
    Refresh();
    Recalc();
}

// The grey key and its tolerance move to the full-colour members, because those are the ones in
// use once the mode has changed.
void COSBitmap::CommitGreyscale()
{
    if (m_colourMode != kBitmapGreyscale) return;
    m_image.TakeOver(m_imageGrey);
    m_colourMode = kBitmapFullColour;
    m_keyColourFull = m_keyColourGrey;
    m_keyToleranceFull = m_keyToleranceGrey;
    if (m_inverted) InvertImage();
    Refresh();
    Recalc();
}

// Works on m_image directly. The pixel cache is dropped only if it was filled from that image; a
// cache of another kind is left alone.
void COSBitmap::InvertImage()
{
    std::vector<COLORREF> pixels;
    if (!m_image.ReadPixels(&pixels)) return;
    for (COLORREF& p : pixels)
        p = Complement(p);
    m_image.WritePixels(pixels);
    if (m_pixelCacheKind == kCacheImage) ClearPixelCache();
}

void COSBitmap::InvertColourLists()
{
    for (COLORREF& c : m_colours)
        c = Complement(c);
    for (COLORREF& c : m_greys)
        c = Complement(c);
}

// Rewrites the image used for drawing. Transparency then goes off, since a replacement colour
// within the key range would otherwise be see-through itself.
void COSBitmap::ReplaceKeyPixels(COLORREF colour)
{
    if (!m_pCurImage) return;
    std::vector<COLORREF> pixels;
    if (!m_pCurImage->ReadPixels(&pixels)) return;
    for (COLORREF& p : pixels)
        if (IsKeyColour(p)) p = colour;
    m_pCurImage->WritePixels(pixels);
    m_transparent = 0;
    ClearPixelCache();
}

BOOL COSBitmap::Resample(int width, int height, BOOL keepDrawnSize, int* error)
{
    CKVImage scaled;
    // Read before the new image is taken over, because afterwards m_image reports the new size.
    const int oldW = m_image.GetWidth(), oldH = m_image.GetHeight();
    if (!scaled.CopyResized(m_image, width, height, error)) {
        if (error) *error = IDS_BITMAP_COPY_FAILED;
        return FALSE;
    }
    m_image.TakeOver(scaled);
    if (keepDrawnSize) {
        // Fewer pixels are each drawn larger: going from 400 to 100 across gives a factor of 4. As
        // the first operand it acts on the pixels ahead of the existing transform, so position and
        // rotation hold.
        CKVXForm scale(static_cast<double>(oldW) / width, 0, 0, static_cast<double>(oldH) / height, 0, 0);
        CKVXForm::Multiply(m_xform, scale, m_xform);
    }
    ClearPixelCache();
    Refresh();
    Recalc();
    return TRUE;
}

// Leaves this picture as it is and returns a copy that the caller owns, or null with a string id
// in error. The copy always keeps the drawn size.
COSBitmap* COSBitmap::CreateResampled(int width, int height, int* error) const
{
    std::unique_ptr<COSBitmap> copy;
    try {
        copy = std::make_unique<COSBitmap>();
    } catch (const std::bad_alloc&) {
        if (error) *error = IDS_CANNOT_CREATE_OBJECT;
        return nullptr;
    }
    copy->CopyMembers(*this);
    if (!copy->m_image.CopyResized(m_image, width, height, error)) {
        if (error) *error = IDS_BITMAP_COPY_FAILED;
        return nullptr;
    }
    CKVXForm scale(static_cast<double>(m_image.GetWidth()) / width, 0, 0,
                   static_cast<double>(m_image.GetHeight()) / height, 0, 0);
    CKVXForm::Multiply(copy->m_xform, scale, m_xform);
    copy->Refresh();
    copy->Recalc();
    return copy.release();
}

void COSBitmap::LimitedPixelSize(long long width, long long height, long long maxPixels, long long* limitedWidth,
                                 long long* limitedHeight)
{
    *limitedWidth = width;
    *limitedHeight = height;
    // A size already within the limit, or a side or limit that is not positive, comes back
    // unchanged.
    if (width <= 0 || height <= 0 || maxPixels <= 0 || width * height <= maxPixels) return;
    // The height first, then the width from it, each cut down to whole pixels: the count stays
    // within the limit and the shape as near as the height's pixels allow.
    const double exactHeight =
        std::sqrt(static_cast<double>(height) * static_cast<double>(maxPixels) / static_cast<double>(width));
    // Each side keeps at least one pixel, however thin the picture; a side held up at one pixel
    // takes its share from the other, so the count stays within the limit.
    long long h = std::max(1LL, static_cast<long long>(exactHeight));
    // For 4000 by 3000 and a limit of 3,000,000 the height comes to 1500 and the width to 2000,
    // exactly the limit.
    long long w = std::max(1LL, h * width / height);
    // A picture of 1,000,000 by 1 with a limit of 1000 has its height held at 1, and the width is
    // cut to 1000 here.
    w = std::max(1LL, std::min(w, maxPixels / h));
    // The tall counterpart, 1 by 1,000,000, arrives with height 31622 and width 1; the height
    // becomes 1000.
    h = std::max(1LL, std::min(h, maxPixels / w));
    *limitedWidth = w;
    *limitedHeight = h;
}

// Goes in a straight line from the limited size to the full size as the resolution rises. With a
// limited width of 2000 and a full width of 4000, half of kTraceResolutionHigh gives 3000. Above
// the low end the result may therefore exceed maxPixels.
SIZE COSBitmap::TraceSizeAt(long long width, long long height, long long maxPixels, int resolution)
{
    long long lowWidth = width, lowHeight = height;
    LimitedPixelSize(width, height, maxPixels, &lowWidth, &lowHeight);
    const int r = std::clamp(resolution, kTraceResolutionLow, kTraceResolutionHigh);
    // Rounded half up.
    const auto between = [r](long long low, long long high) {
        const double exact =
            static_cast<double>(low) + static_cast<double>(r) * static_cast<double>(high - low) / kTraceResolutionHigh;
        return static_cast<LONG>(std::floor(exact + 0.5));
    };
    return SIZE{between(lowWidth, width), between(lowHeight, height)};
}

// TRUE means the picture was resampled. FALSE covers both a picture that already fits and a failed
// resampling; only the latter puts a string id in error.
BOOL COSBitmap::LimitPixelCount(long long maxPixels, int* error)
{
    const long long w = m_image.GetWidth(), h = m_image.GetHeight();
    long long nw = w, nh = h;
    LimitedPixelSize(w, h, maxPixels, &nw, &nh);
    if (nw == w && nh == h) return FALSE;
    return Resample(static_cast<int>(nw), static_cast<int>(nh), TRUE, error);
}

// Brings the shape into pixel space with the inverse transform and keeps the pixels within its
// extent, a rectangle even when the shape is not. Without a shape, with a transform that cannot be
// inverted or with no overlap, the picture stays unchanged.
void COSBitmap::CropToShape(CShape* shape, CTransformParams* params)
{
    CKVXForm inverse;
    if (!shape || !m_xform.Invert(inverse)) return;
    ShapeResult code = kResultDone;
    std::unique_ptr<CShape> mapped(shape->MatrixTransform(&inverse, nullptr, kLayerAny, &code, nullptr));
    if (!mapped) return;
    const CDRect e = mapped->StoredExtent();
    const int w = m_image.GetWidth(), h = m_image.GetHeight();
    // The left edge is cut down to a whole pixel and the right edge rounded: 10.7 to 20.5 keeps
    // pixels 10 up to, but not including, 21. Clamping keeps the cut inside the picture.
    const int left = std::clamp(static_cast<int>(e.left), 0, w);
    const int right = std::clamp(RoundHalfUp(e.right), 0, w);
    // Pixel space counts upwards and rows count from the top, hence the subtraction. In a picture
    // 100 high, an extent from 80 down to 30 gives rows 20 up to, but not including, 70.
    const int top = std::clamp(static_cast<int>(h - e.top), 0, h);
    const int bottom = std::clamp(RoundHalfUp(h - e.bottom), 0, h);
    if (right <= left || bottom <= top) return;
    CKVImage part;
    if (!part.CopyRect(m_image, left, top, right - left, bottom - top, nullptr)) return;
    // The transform places the lower left corner of the image, so it must move to the corner of
    // the part kept. With left 10, height 100 and bottom 70 that is the point (10, 30); at a scale
    // of 2 the picture shifts by 20 and 60. Without this the part would jump to the old corner.
    const CDPoint from = m_xform.TransformPoint(CDPoint(0, 0));
    const CDPoint to = m_xform.TransformPoint(CDPoint(left, h - bottom));
    m_image.TakeOver(part);
    m_xform.dx += to.x - from.x;
    m_xform.dy += to.y - from.y;
    ClearPixelCache();
    Refresh();
    ApplyTransformParams(params);
}

// TRUE means the picture, after the crop, stands upright and its extent equals that of the mask.
// CropToShape reports no result, so the answer comes from comparing the extents. The mask's
// outline is not looked at.
BOOL COSBitmap::CropToMask(CShape* mask, CTransformParams* params)
{
    if (!mask)
        return FALSE;
    CropToShape(mask, params);
    Recalc();
    if (std::fabs(m_xform.m12) >= kMatrixTermEpsilon || std::fabs(m_xform.m21) >= kMatrixTermEpsilon)
        return FALSE;
    const CDRect& a = StoredExtent();
    const CDRect& b = mask->StoredExtent();
    const auto same = [](double u, double v) { return std::fabs(u - v) < kMatrixTermEpsilon; };
    // Smaller is compared with smaller and larger with larger, so it does not matter which way
    // round either rectangle is stored.
    return same(std::min(a.left, a.right), std::min(b.left, b.right))
        && same(std::max(a.left, a.right), std::max(b.left, b.right))
        && same(std::min(a.top, a.bottom), std::min(b.top, b.bottom))
        && same(std::max(a.top, a.bottom), std::max(b.top, b.bottom));
}

// The scales are compared with their signs: 2 and 2 pass, as do -2 and -2, but a mirrored picture
// with -2 and 2 does not.
BOOL COSBitmap::IsUniformScale() const
{
    return std::fabs(m_xform.m12) < kMatrixTermEpsilon && std::fabs(m_xform.m21) < kMatrixTermEpsilon
        && std::fabs(m_xform.m11 - m_xform.m22) < kMatrixTermEpsilon;
}

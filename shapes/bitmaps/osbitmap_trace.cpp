// Tracing a picture into outlines: the working copy, its preparation and the final mapping into
// the drawing.
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "foundation/intersectparams.h"
#include "foundation/kvobject.h"
#include "foundation/stringids.h"
#include "shapes/bitmaps/bitmaptracer.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shapes/compound/path.h"
#include "shapes/core/coordinaterange.h"
#include "shapes/core/shapeids.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/transformparams.h"

namespace {

// A prepared picture keeps at most this many colours.
constexpr int kTraceColours = 16;
// Colours nearer than this on every channel become one; coarser when the picture has many.
constexpr int kFewColoursTolerance = 32;
constexpr int kManyColoursTolerance = 64;

// The working copy brought down to the pixel limit and to at most 16 colours. Colours within
// the key range become the key colour only while transparency is on, as elsewhere in the
// colour settings.
// Each step may take seconds on a large picture, so a stop is looked for between the steps as
// well as within them.
void PrepareForTracing(COSBitmap& copy, const COSBitmap& source, long long pixelLimit, int* message, int abortMode,
                       int* abortFlag, CTraceProgress* progress)
{
    const auto stopped = [&] {
        if (abortMode != 0 && !*abortFlag)
            PollAbort(abortMode, abortFlag);
        if (!*abortFlag && progress && progress->AbortRequested())
            *abortFlag = 1;
        return *abortFlag != 0;
    };
    if (stopped())
        return;
    int error = 0;
    copy.LimitPixelCount(pixelLimit, &error);
    if (error != 0) {
        *message = error;
        return;
    }
    if (copy.m_colourMode == kBitmapBlackWhite || stopped())
        return;
    copy.BuildColourLists(abortMode, abortFlag);
    if (*abortFlag || stopped())
        return;
    const int distinct = copy.m_colourMode == kBitmapGreyscale ? copy.m_greyCount : copy.m_colourCount;
    const int tolerance = distinct <= kTraceColours ? kFewColoursTolerance : kManyColoursTolerance;
    std::vector<COLORREF> palette;
    int found = 0;
    if (!copy.FindDistinctColours(kTraceColours, tolerance, &palette, &found) || found <= 0)
        return;
    std::vector<int> kept(static_cast<std::size_t>(found), 1);
    for (int i = 0; i < found; ++i)
        kept[static_cast<std::size_t>(i)] =
            source.m_transparent && source.IsKeyColour(palette[static_cast<std::size_t>(i)]) ? 0 : 1;
    copy.ReduceColours(palette.data(), palette.data(), kept.data(), tolerance, found, FALSE, abortMode, abortFlag);
    stopped();
}

// The memory a trace of the picture could take at worst, from its size alone.
long long WorstTraceBytes(long long width, long long height, long long pixelLimit, BOOL prepare)
{
    const long long pixels = std::max(0LL, width) * std::max(0LL, height);
    const long long traced = prepare && pixelLimit > 0 ? std::min(pixels, pixelLimit) : pixels;
    return traced * COSBitmap::kTraceBytesPerPixel + (prepare ? pixels * COSBitmap::kPrepareBytesPerPixel : 0);
}

}  // namespace

CShape* COSBitmap::Vectorise(const CVectConvVar& settings, long long pixelLimit, BOOL prepare, int* message,
                             int abortMode, int* abortFlag, int* promptId, CKVXForm* xform,
                             CTraceProgress* progress) const
{
    int localMessage = 0, localAbort = 0;
    if (!message)
        message = &localMessage;
    if (!abortFlag)
        abortFlag = &localAbort;
    if (abortMode != 0 && *abortFlag)
        return nullptr;
    *abortFlag = 0;
    *message = 0;
    if (progress)
        progress->ShowPrompt(traceprompt::kStage1);
    if (promptId)
        *promptId = traceprompt::kStage1;
    const SIZE sourceSize = GetImageSize();
    if (WorstTraceBytes(sourceSize.cx, sourceSize.cy, pixelLimit, prepare) > kTraceMemoryBudget) {
        *message = IDS_CANNOT_CREATE_OBJECT;
        return nullptr;
    }

    std::unique_ptr<COSBitmap> copy(dynamic_cast<COSBitmap*>(Duplicate()));
    if (!copy) {
        *message = IDS_CANNOT_CREATE_OBJECT;
        return nullptr;
    }
    CShape* traced = nullptr;
    try {
        if (prepare)
            PrepareForTracing(*copy, *this, pixelLimit, message, abortMode, abortFlag, progress);
        if (*message != 0 || *abortFlag)
            return nullptr;
        const SIZE size = copy->GetImageSize();
        if (!copy->LoadCurrentPixelCache()) {
            *message = IDS_CANNOT_CREATE_OBJECT;
            return nullptr;
        }
        if (copy->m_pixels.size() < static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy))
            return nullptr;
        CTracePicture picture;
        picture.width = size.cx;
        picture.height = size.cy;
        picture.pixels = copy->m_pixels.data();
        picture.transparent = copy->m_transparent != 0;
        picture.keyLow = copy->m_curKeyLow;
        picture.keyHigh = copy->m_curKeyHigh;
        picture.blackAndWhite = copy->m_colourMode == kBitmapBlackWhite;
        picture.layer = m_layer;
        const CKVXForm toDrawing = copy->m_xform;
        if (xform)
            *xform = toDrawing;
        CBitmapTracer tracer(settings, progress, abortMode, abortFlag);
        traced = tracer.Trace(picture, message);
        copy.reset();
        if (!traced)
            return nullptr;
        CIntersectParams fresh;
        CTransformParams params;
        ShapeResult code = kResultDone;
        CShape* mapped = traced->MatrixTransform(&toDrawing, &fresh, m_layer, &code, &params);
        delete traced;
        traced = nullptr;
        // An outline that would leave the coordinate range is not made: the drawing could not
        // be opened again.
        if (mapped && !ShapeWithinCoordinateRange(*mapped)) {
            delete mapped;
            mapped = nullptr;
            code = kResultCannotApply;
        }
        if (!mapped && *message == 0)
            *message = code == kResultCannotApply ? static_cast<int>(IDS_COORDINATES_OVER_LIMITS)
                                                  : static_cast<int>(IDS_CANNOT_CREATE_OBJECT);
        return mapped;
    } catch (const std::bad_alloc&) {
        delete traced;
        *message = IDS_CANNOT_CREATE_OBJECT;
        return nullptr;
    }
}

namespace {

constexpr int kSegmentsNone = 0;
constexpr int kSegmentsFrame = 1;
constexpr int kSegmentsSilhouette = 2;
// The pixel limit of a silhouette trace: the display settings' default.
constexpr long long kSilhouettePixelLimit = 163374;

}  // namespace

int COSBitmap::AppendPathSegments(CShapeList* out, CIntersectParams* ctx, int asSegments, int filterType, int mode,
                                  int abortMode, int* abortFlag)
{
    if (!out || mode == kSegmentsNone)
        return 0;
    if (mode == kSegmentsFrame) {
        std::unique_ptr<CPath> frame(MakeOutlinePath());
        return frame ? frame->AppendPathSegments(out, ctx, asSegments, filterType, 0, abortMode, abortFlag) : 0;
    }
    if (mode != kSegmentsSilhouette)
        return 0;
    std::unique_ptr<COSBitmap> silhouette;
    const COSBitmap* source = this;
    if (m_colourMode != kBitmapBlackWhite) {
        silhouette = std::make_unique<COSBitmap>();
        if (!silhouette->CopyFromRecalc(*this, nullptr) || !silhouette->LoadCurrentPixelCache())
            return 0;
        // Everything that is not key colour is black, the key colour white.
        for (COLORREF& p : silhouette->m_pixels)
            p = IsKeyColour(p) ? kBitmapWhite : kBitmapBlack;
        silhouette->StorePixelCache(kCacheImage);
        silhouette->ClearPixelCache();
        silhouette->m_colourMode = kBitmapBlackWhite;
        silhouette->m_bwLightColour = kBitmapWhite;
        silhouette->m_bwDarkColour = kBitmapBlack;
        silhouette->m_inverted = 0;
        silhouette->Refresh();
        silhouette->Recalc();
        source = silhouette.get();
    }
    int message = 0, promptId = 0;
    std::unique_ptr<CShape> traced(source->Vectorise(m_vectSettings, kSilhouettePixelLimit, TRUE, &message, abortMode,
                                                     abortFlag, &promptId, nullptr));
    if (!traced || message != 0 || (abortFlag && *abortFlag))
        return 0;
    // The tracer runs round a region clockwise as the drawing sees it when the transform keeps
    // its sense; the outlines are handed on the drawing's way, anticlockwise round what is shown
    // and clockwise round its holes, so that outside and inside mean what they say.
    if (m_xform.m11 * m_xform.m22 - m_xform.m12 * m_xform.m21 > 0.0) {
        traced->ReverseDirection(0);
        traced->Recalc();
    }
    return traced->AppendPathSegments(out, ctx, asSegments, filterType, 0, abortMode, abortFlag);
}

// The pattern fill painted as a picture: the pattern drawing is rendered once into a bitmap of
// about the size its tile takes on the device and repeated with a texture brush. Contexts that
// lay patterns out as geometry (machine output, vector files) leave the painting to the shape.
#include <algorithm>
#include <cmath>
#include <memory>

#include "fills/filldrawing.h"
#include "fills/tilebrush.h"
#include "fills/tilefillvar.h"
#include "foundation/civ.h"
#include "platform/gdiplus/graphics.h"
#include "platform/gdiplus/image.h"

namespace {

constexpr double kMaxPatternPixels = 0x400000;
constexpr int kLongSideWhenLarge = 2048;
constexpr int kLongSideWhenSmall = 16;
constexpr int kWidthWithoutDevice = 200;

// n / d rounded up when the fraction is at least the tolerance.
int FollowingSide(double side, double ratio)
{
    const double v = side * ratio;
    const double whole = std::floor(v);
    return std::max(1, static_cast<int>(v - whole >= kFillTolerance ? whole + 1 : whole));
}

}  // namespace

void CPatternFillVar::PatternImageSize(double width, double height, const double* deviceWidth,
                                       const double* deviceHeight, double transformScale, int* outWidth,
                                       int* outHeight)
{
    int w = kWidthWithoutDevice, h = 1;
    const double aspect = width > 0.0 ? height / width : 1.0;
    if (deviceWidth && deviceHeight) {
        const double dw = std::fabs(*deviceWidth), dh = std::fabs(*deviceHeight);
        const double pixels = dw * dh;
        const bool wide = dw >= dh;
        if (pixels > kMaxPatternPixels || pixels < kLongSideWhenSmall) {
            const int longSide = pixels > kMaxPatternPixels ? kLongSideWhenLarge : kLongSideWhenSmall;
            w = wide ? longSide : FollowingSide(longSide, dw / std::max(dh, 1e-12));
            h = wide ? FollowingSide(longSide, dh / std::max(dw, 1e-12)) : longSide;
        } else {
            w = std::max(1, static_cast<int>(std::lround(dw)));
            h = std::max(1, static_cast<int>(std::lround(dh)));
        }
    } else {
        h = FollowingSide(kWidthWithoutDevice, aspect);
    }
    if (transformScale > 1.0) {
        w = static_cast<int>(std::lround(w * transformScale));
        h = static_cast<int>(std::lround(h * transformScale));
    }
    *outWidth = std::clamp(w, 1, Gdiplus::Bitmap::kMaxSide);
    *outHeight = std::clamp(h, 1, Gdiplus::Bitmap::kMaxSide);
}

BOOL CPatternFillVar::IsLandscape() const
{
    CFillDrawing* d = InstalledFillDrawing();
    CShape* pattern = d && m_pattern ? d->AsShape(m_pattern.get()) : nullptr;
    CDRect e;
    if (!pattern || !d->Extent(pattern, &e))
        return TRUE;
    return e.Width() >= e.Height();
}

BOOL CPatternFillVar::BuildTileFrame(CShape* shape, CTileFrame* frame)
{
    CFillDrawing* d = InstalledFillDrawing();
    CShape* pattern = d && m_pattern ? d->AsShape(m_pattern.get()) : nullptr;
    CDRect e;
    if (!pattern || !d->Extent(pattern, &e))
        return FALSE;
    if (std::fabs(m_tileRotation) > kFillTolerance && (m_sizeMode != kTileFitOnce || !m_rotateAsWhole)) {
        const CDPoint c((e.left + e.right) / 2.0, (e.top + e.bottom) / 2.0);
        CKVXForm turn;
        turn.RotateAbout(c, m_tileRotation * 3.1415926535 / 180.0, FALSE);
        if (CShape* turned = d->Transformed(pattern, turn)) {
            d->Extent(turned, &e);
            d->DeleteShape(turned);
        }
    }
    return ResolveTileSizeFor(shape, e.Width(), e.Height(), frame);
}

BOOL CPatternFillVar::MakeBrush(CDrawParams* ctx, CShape* shape) const
{
    CFillDrawing* d = InstalledFillDrawing();
    if (!d || !ctx || d->TracesPath(ctx))
        return FALSE;
    d->ReplaceBrush(ctx, nullptr);
    CShape* pattern = m_pattern ? d->AsShape(m_pattern.get()) : nullptr;
    if (!pattern)
        return FALSE;
    std::unique_ptr<CPatternFillVar> work(static_cast<CPatternFillVar*>(Clone()));
    CTileFrame frame;
    if (!work || !work->BuildTileFrame(shape, &frame))
        return FALSE;
    const CDeviceMapping& m = d->MappingOf(ctx);
    // A surface that records pictures of painted areas gives them a resolution of their own:
    // the tile is drawn at it, so that its hairlines are a pixel of the picture wide, as the
    // screen draws them.
    double perUnit = 1.0;
    if (const Gdiplus::Graphics* graphics = d->GraphicsOf(ctx))
        if (const double resolution = graphics->PictureResolution(); resolution > 0.0)
            perUnit = std::min(1.0, resolution);
    const double dw = frame.tileWidth * m.worldToDeviceX * perUnit, dh = frame.tileHeight * m.worldToDeviceY * perUnit;
    int w = 0, h = 0;
    PatternImageSize(frame.pictureWidth, frame.pictureHeight, &dw, &dh, 1.0, &w, &h);
    // The tile is drawn turned when the tiles turn one by one.
    CShape* drawn = pattern;
    CShape* turned = nullptr;
    if (std::fabs(work->m_tileRotation) > kFillTolerance) {
        CDRect e;
        d->Extent(pattern, &e);
        CKVXForm turn;
        turn.RotateAbout(CDPoint((e.left + e.right) / 2.0, (e.top + e.bottom) / 2.0),
                         work->m_tileRotation * 3.1415926535 / 180.0, FALSE);
        turned = d->Transformed(pattern, turn);
        if (turned)
            drawn = turned;
    }
    std::unique_ptr<Gdiplus::Bitmap> image(d->Render(drawn, w, h));
    if (turned)
        d->DeleteShape(turned);
    if (!image)
        return FALSE;
    return MakeTileTextureBrush(ctx, *work, d->ReferencePoint(shape), frame, image.get());
}

BOOL CPatternFillVar::FillOutline(CShape* shape, CDrawParams* ctx, void* extra) const
{
    CFillDrawing* d = InstalledFillDrawing();
    // Laid out as geometry, the pattern is the shape's to draw; a shape that holds no tiles of
    // its own has it painted here.
    if (!d || !ctx || (d->PatternGeometry(ctx) && d->HasFillGeometry(shape)))
        return TRUE;
    return CTileFillVar::FillOutline(shape, ctx, extra);
}

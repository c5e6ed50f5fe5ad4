// The texture fill's picture: kept as the JPEG data that is stored, decoded when it is painted or
// measured, and painted with a texture brush whose tiles follow the tile settings.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <new>

#include "fills/filldrawing.h"
#include "fills/tilebrush.h"
#include "fills/tilefillvar.h"
#include "foundation/civ.h"
#include "platform/gdiplus/brush.h"
#include "platform/gdiplus/image.h"

namespace {

// The stored image format.
constexpr const char* kStoredImageFormat = "jpg";
// Tiles are drawn at least this many device pixels wide or high.
constexpr double kMinTilePixels = 1e-3;

}  // namespace

// Builds a brush that repeats the picture at the frame's tile size. When it returns FALSE the
// context's brush has not been touched; the caller decides what becomes of the old one.
BOOL MakeTileTextureBrush(CDrawParams* ctx, const CTileFillVar& fill, const CDPoint& reference,
                          const CTileFrame& frame, Gdiplus::Image* picture)
{
    CFillDrawing* d = InstalledFillDrawing();
    if (!d || !picture || picture->GetWidth() == 0 || picture->GetHeight() == 0)
        return FALSE;
    const CDeviceMapping& m = d->MappingOf(ctx);
    const double iw = picture->GetWidth(), ih = picture->GetHeight();
    // The picture's rows run down the page, whichever way the device's y axis points.
    const double sx = frame.tileWidth * m.worldToDeviceX / iw;
    // The scale turns picture pixels into device pixels. A tile 20 wide at 2 device pixels per
    // unit, from a picture 100 pixels wide, gives 20 * 2 / 100 = 0.4, so the tile covers 40 device
    // pixels.
    const double sy = -frame.tileHeight * m.worldToDeviceY / ih;
    // An infinite or NaN scale passes the size comparisons, so it needs the separate finite tests.
    if (std::fabs(sx * iw) < kMinTilePixels || std::fabs(sy * ih) < kMinTilePixels || !std::isfinite(sx)
        || !std::isfinite(sy))
        return FALSE;
    // Only 0..3 are passed on as wrap modes, all of which repeat the picture; any other value,
    // such as 7, becomes 0.
    const int layout = fill.m_layout >= 0 && fill.m_layout <= 3 ? fill.m_layout : 0;
    auto* brush = new (std::nothrow) Gdiplus::TextureBrush(picture, static_cast<Gdiplus::WrapMode>(layout));
    if (!brush)
        return FALSE;
    if (brush->GetLastStatus() != Gdiplus::Ok) {
        delete brush;
        return FALSE;
    }
    brush->ScaleTransform(static_cast<Gdiplus::REAL>(sx), static_cast<Gdiplus::REAL>(sy));
    // The tile origin is converted to device units: offset 5, reference 10 and world origin 3 at
    // scale 2 give (5 + 10 - 3) * 2 = 24. Appending applies the shift after the scaling;
    // prepended, a shift of 24 would itself be scaled, by 0.4 to 9.6.
    brush->TranslateTransform(
        static_cast<Gdiplus::REAL>((fill.m_offsetX + reference.x - m.worldOriginX) * m.worldToDeviceX),
        static_cast<Gdiplus::REAL>((fill.m_offsetY + reference.y - m.worldOriginY) * m.worldToDeviceY),
        Gdiplus::MatrixOrderAppend);
    d->ReplaceBrush(ctx, brush);
    return TRUE;
}

// The old picture goes first, so after a failure the fill has none. For the same reason data must
// not point into m_jpeg, which is cleared before data is read.
BOOL CTextureFillVar::SetImageBytes(const void* data, std::size_t size)
{
    m_jpeg.clear();
    m_hasImage = FALSE;
    m_decoded.reset();
    m_decodedFrom.clear();
    std::unique_ptr<Gdiplus::Bitmap> image(Gdiplus::Bitmap::FromMemory(data, size));
    if (!image || image->GetLastStatus() != Gdiplus::Ok)
        return FALSE;
    // The fill holds exactly what will be stored.
    std::vector<std::byte> jpeg;
    if (image->SaveToMemory(kStoredImageFormat, &jpeg) != Gdiplus::Ok || jpeg.empty())
        return FALSE;
    m_jpeg.resize(jpeg.size());
    std::transform(jpeg.begin(), jpeg.end(), m_jpeg.begin(), [](std::byte b) { return static_cast<BYTE>(b); });
    m_hasImage = TRUE;
    return TRUE;
}

BOOL CTextureFillVar::LoadImageFile(const CString& path)
{
    m_jpeg.clear();
    m_hasImage = FALSE;
    m_decoded.reset();
    std::unique_ptr<Gdiplus::Bitmap> image(Gdiplus::Bitmap::FromFile(path.c_str()));
    if (!image || image->GetLastStatus() != Gdiplus::Ok)
        return FALSE;
    // PNG is lossless, so on this route the picture loses quality only once, when SetImageBytes
    // encodes it as JPEG.
    std::vector<std::byte> png;
    if (image->SaveToMemory("png", &png) != Gdiplus::Ok)
        return FALSE;
    return SetImageBytes(png.data(), png.size());
}

const Gdiplus::Bitmap* CTextureFillVar::Image() const
{
    if (!m_hasImage || m_jpeg.empty())
        return nullptr;
    // The decoded picture is kept with a copy of the bytes it came from, so a change to m_jpeg by
    // any route is noticed here. Data that fails to decode leaves m_decoded null and is tried
    // again on the next call. The returned pointer belongs to the fill.
    if (!m_decoded || m_decodedFrom != m_jpeg) {
        std::shared_ptr<Gdiplus::Bitmap> image(Gdiplus::Bitmap::FromMemory(m_jpeg.data(), m_jpeg.size()));
        if (!image || image->GetLastStatus() != Gdiplus::Ok)
            image.reset();
        m_decoded = image;
        m_decodedFrom = m_jpeg;
    }
    return m_decoded.get();
}

COLORREF CTextureFillVar::GetSubstituteColour() const
{
    return m_transparentBackground ? kTiledFillColour : m_backgroundColour;
}

// A square picture counts as landscape, and so does a missing one.
BOOL CTextureFillVar::IsLandscape() const
{
    const Gdiplus::Bitmap* image = Image();
    return !image || image->GetWidth() >= image->GetHeight();
}

BOOL CTextureFillVar::IsOpaque() const
{
    const Gdiplus::Bitmap* image = Image();
    if (!image)
        return FALSE;
    // Stored pictures carry no transparency, but a record may hold any picture: look at it.
    auto* bitmap = const_cast<Gdiplus::Bitmap*>(image);
    // The scan stops at the first pixel that is not fully opaque, so an opaque picture costs the
    // most: 1000 by 800 pixels take 800,000 reads.
    for (UINT y = 0; y < image->GetHeight(); ++y)
        for (UINT x = 0; x < image->GetWidth(); ++x) {
            Gdiplus::Color c;
            bitmap->GetPixel(static_cast<int>(x), static_cast<int>(y), &c);
            if (c.GetA() != 0xFF)
                return FALSE;
        }
    return TRUE;
}

BOOL CTextureFillVar::BuildTileFrame(CShape* shape, CTileFrame* frame)
{
    const Gdiplus::Bitmap* image = Image();
    if (!image)
        return FALSE;
    return ResolveTileSizeFor(shape, image->GetWidth(), image->GetHeight(), frame);
}

BOOL CTextureFillVar::MakeBrush(CDrawParams* ctx, CShape* shape) const
{
    CFillDrawing* d = InstalledFillDrawing();
    if (!d || !ctx || d->TracesPath(ctx))
        return FALSE;
    // The old brush is dropped before anything can fail, so a failure below leaves the context
    // without a brush instead of with an earlier fill's.
    d->ReplaceBrush(ctx, nullptr);
    const Gdiplus::Bitmap* image = Image();
    if (!image)
        return FALSE;
    // BuildTileFrame is not const, and this fill may be shared by several brushes, so the tile
    // size is worked out on a private clone. The picture still comes from this fill, not from the
    // clone.
    std::unique_ptr<CTextureFillVar> work(static_cast<CTextureFillVar*>(Clone()));
    if (!work)
        return FALSE;
    CTileFrame frame;
    if (!work->BuildTileFrame(shape, &frame))
        return FALSE;
    return MakeTileTextureBrush(ctx, *work, d->ReferencePoint(shape), frame, const_cast<Gdiplus::Bitmap*>(image));
}

/*
 * Backs the bitmap class with a QImage held in BitmapData. The three Create methods check the
 * size, build and fill a local image and move it into place as the last step, so a refused size or
 * a failed allocation leaves the former pixels alone. The readers take size, stride and alpha from
 * that image, and a null image stands for a bitmap without pixels.
 */
#include "platform/gdi/cbitmap.h"

#include <cstring>

#include "platform/gdi/qtaccess.h"

CBitmap::CBitmap() : m_data(std::make_unique<BitmapData>()) {}
CBitmap::~CBitmap() = default;

BOOL CBitmap::DeleteObject()
{
    // The image is dropped but BitmapData stays, so Data() remains valid and the object can be
    // created again.
    m_data->image = QImage();
    return CGdiObject::DeleteObject();
}

static bool SizeAcceptable(int width, int height)
{
    return width > 0 && height > 0 && width <= CBitmap::kMaxSide && height <= CBitmap::kMaxSide;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height)
{
    if (!SizeAcceptable(width, height)) return FALSE;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return FALSE;
    image.fill(0xFFFFFFFFu);
    m_data->image = std::move(image);
    m_created = TRUE;
    return TRUE;
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (!SizeAcceptable(width, height) || planes != 1) return FALSE;
    if (bitsPerPixel != 32 && bitsPerPixel != 24) return FALSE;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return FALSE;
    // Without source bits the bitmap stays opaque black.
    image.fill(0xFF000000u);
    if (bits) {
        const auto* src = static_cast<const std::uint8_t*>(bits);
        // A 24-bit row is rounded up to a multiple of 4 bytes: width 5 needs 15 bytes, and (15 +
        // 3) / 4 * 4 gives 16.
        const int stride = bitsPerPixel == 32 ? width * 4 : ((width * 3 + 3) / 4) * 4;
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            const std::uint8_t* s = src + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
            for (int x = 0; x < width; ++x) {
                if (bitsPerPixel == 32) {
                    std::uint32_t v;
                    std::memcpy(&v, s + x * 4, 4);
                    // The top byte of the source is ignored and set to FF, as the RGB32 format
                    // expects.
                    row[x] = 0xFF000000u | (v & 0xFFFFFFu);
                } else {
                    row[x] = qRgb(s[x * 3 + 2], s[x * 3 + 1], s[x * 3]);
                }
            }
        }
    }
    m_data->image = std::move(image);
    m_created = TRUE;
    return TRUE;
}

BOOL CBitmap::CreateAlphaBitmap(int width, int height, const std::uint32_t* pixels)
{
    if (!SizeAcceptable(width, height)) return FALSE;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return FALSE;
    image.fill(0u);
    if (pixels) {
        // Source rows are packed without padding, so row y starts at pixel y * width.
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                        static_cast<std::size_t>(width) * 4);
    }
    m_data->image = std::move(image);
    m_created = TRUE;
    return TRUE;
}

int CBitmap::GetBitmap(BITMAP* out) const
{
    if (!out || m_data->image.isNull()) return 0;
    out->bmType = 0;
    out->bmWidth = m_data->image.width();
    out->bmHeight = m_data->image.height();
    out->bmWidthBytes = static_cast<LONG>(m_data->image.bytesPerLine());
    out->bmPlanes = 1;
    out->bmBitsPixel = 32;
    return static_cast<int>(sizeof(BITMAP));
}

int CBitmap::GetWidth() const { return m_data->image.width(); }
int CBitmap::GetHeight() const { return m_data->image.height(); }

COLORREF CBitmap::GetPixel(int x, int y) const
{
    const QImage& im = m_data->image;
    // A null image has width and height 0, so it answers CLR_INVALID for any point.
    if (x < 0 || y < 0 || x >= im.width() || y >= im.height()) return CLR_INVALID;
    const QRgb v = im.pixel(x, y);
    return RGB(static_cast<BYTE>(qRed(v)), static_cast<BYTE>(qGreen(v)), static_cast<BYTE>(qBlue(v)));
}

BOOL CBitmap::HasAlpha() const { return m_data->image.hasAlphaChannel(); }

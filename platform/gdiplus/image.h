#pragma once
// Images: 32-bit bitmaps whose pixels can be locked, read from and written to encoded bytes
// (PNG, JPEG, BMP, GIF reading), and the colour-key attributes of DrawImage.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdiplus/gdiplustypes.h"

class CBitmap;

namespace Gdiplus {

struct ImageData;

class Image {
public:
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    Image* Clone() const;
    UINT GetWidth() const;
    UINT GetHeight() const;
    PixelFormat GetPixelFormat() const;
    Status GetLastStatus() const { return m_status; }
    // Encoded bytes in the named format ("png", "jpg", "bmp").
    Status SaveToMemory(const char* format, std::vector<std::byte>* out) const;
    Status Save(const char* path, const char* format) const;

    ImageData* Data() const { return m_data.get(); }

protected:
    Image();
    std::unique_ptr<ImageData> m_data;
    Status m_status = Ok;
};

class Bitmap : public Image {
public:
    // Largest side and pixel count accepted from callers and from encoded data.
    static constexpr int kMaxSide = 32768;
    static constexpr long long kMaxPixels = 128LL * 1024 * 1024;

    Bitmap(int width, int height, PixelFormat format = PixelFormat32bppARGB);
    // Decodes a file or bytes; an unreadable or oversized picture leaves the bitmap in error.
    explicit Bitmap(const char* path);
    static Bitmap* FromFile(const char* path) { return new Bitmap(path); }
    static Bitmap* FromMemory(const void* data, std::size_t size);
    // A copy of a device bitmap's pixels (opaque).
    static Bitmap* FromHBITMAP(const CBitmap* bitmap);
    // The pixels as a device bitmap, composed over the background colour.
    Status GetHBITMAP(const Color& background, CBitmap* out) const;

    Status GetPixel(int x, int y, Color* colour) const;
    Status SetPixel(int x, int y, const Color& colour);
    // Only 32-bit ARGB (and RGB) access; rect null means the whole bitmap.
    Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data);
    Status UnlockBits(BitmapData* data);

private:
    Bitmap();
    friend class Image;
    bool m_locked = false;
};

class ImageAttributes {
public:
    // Pixels whose every channel lies between the two colours' channels become transparent.
    Status SetColorKey(const Color& low, const Color& high, ColorAdjustType type = ColorAdjustTypeDefault)
    {
        m_keyed = true;
        m_low = low;
        m_high = high;
        return Ok;
    }
    Status ClearColorKey(ColorAdjustType type = ColorAdjustTypeDefault)
    {
        m_keyed = false;
        return Ok;
    }
    bool IsKeyed() const { return m_keyed; }
    bool IsKey(ARGB v) const;

private:
    bool m_keyed = false;
    Color m_low, m_high;
};

}  // namespace Gdiplus

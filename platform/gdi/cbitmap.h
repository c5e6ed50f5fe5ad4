#pragma once
// A device-dependent bitmap: 32-bit pixels, top row first. Selected into a memory context it
// becomes that context's drawing surface.
#include <memory>

#include "platform/gdi/cgdiobject.h"

struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 1;
    WORD bmBitsPixel = 32;
};

class CDC;
struct BitmapData;

class CBitmap : public CGdiObject {
public:
    // Largest side accepted; larger requests fail instead of exhausting memory.
    static constexpr int kMaxSide = 32768;

    CBitmap();
    ~CBitmap() override;
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;
    Kind GetKind() const override { return Kind::Bitmap; }
    BOOL DeleteObject() override;

    // White, opaque pixels (a new screen-compatible bitmap).
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // bits: rows of 32-bit 0x00RRGGBB (bpp 32) or 24-bit BGR padded to 4 bytes (bpp 24); may be null.
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    // 32-bit pixels with alpha (0xAARRGGBB, premultiplied as AlphaBlend expects).
    BOOL CreateAlphaBitmap(int width, int height, const std::uint32_t* pixels);
    int GetBitmap(BITMAP* out) const;
    int GetWidth() const;
    int GetHeight() const;
    COLORREF GetPixel(int x, int y) const;
    BOOL HasAlpha() const;

    BitmapData* Data() const { return m_data.get(); }

private:
    std::unique_ptr<BitmapData> m_data;
};

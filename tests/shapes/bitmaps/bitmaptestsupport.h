#pragma once
// Small pictures for the picture shape's tests.
#include <vector>

#include "foundation/bitmapstorage.h"
#include "shapes/bitmaps/osbitmap.h"

namespace bitmaptest {

// A picture of the given pixels (rows from the top), one millimetre per pixel, recalculated.
inline void Fill(COSBitmap& bmp, int width, int height, const std::vector<COLORREF>& pixels)
{
    bmp.m_image.Create(width, height, 24);
    bmp.m_image.WritePixels(pixels);
    bmp.SetLayer(0, nullptr);
    bmp.Refresh();
    bmp.Recalc();
}

// The storage setting for the lifetime of the object.
class StorageScope {
public:
    explicit StorageScope(int storage) : m_previous(BitmapStorageSetting()) { SetBitmapStorageSetting(storage); }
    ~StorageScope() { SetBitmapStorageSetting(m_previous); }
    StorageScope(const StorageScope&) = delete;
    StorageScope& operator=(const StorageScope&) = delete;

private:
    int m_previous;
};

}  // namespace bitmaptest

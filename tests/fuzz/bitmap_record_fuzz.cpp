// The picture readers: the picture shape's record (selector byte 0) and encoded picture files
// through the picture object (selector byte 1).
#include "foundation/bitmapstorage.h"
#include "platform/image/kvimage.h"
#include "shapes/bitmaps/osbitmap.h"
#include "tests/fuzz/fuzztarget.h"

namespace {

COSBitmap SamplePicture()
{
    COSBitmap bmp;
    // Three pixels of three bytes make a row of 9, not a multiple of four, so formats that pad
    // their rows have padding to handle.
    bmp.m_image.Create(3, 2, 24);
    bmp.m_image.WritePixels({RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), 0, RGB(9, 9, 9), RGB(255, 255, 255)});
    bmp.m_vecSel.hasBwSel = 1;
    bmp.Refresh();
    bmp.Recalc();
    return bmp;
}

}  // namespace

void FuzzOne(const FuzzBytes& data)
{
    if (data.empty()) return;
    const FuzzBytes rest(data.begin() + 1, data.end());
    // Only the parity of the selector counts, so every first byte leads to one of the two readers.
    if (data[0] % 2 == 0) {
        COSBitmap bmp;
        fuzz::Load(bmp, rest);
    } else {
        CKVImage image;
        image.LoadFromMemory(rest.data(), rest.size());
    }
}

std::vector<FuzzBytes> FuzzSeeds()
{
    std::vector<FuzzBytes> seeds;
    for (int storage : {0, 1, 2}) {
        // The setting is global and has to be in place before Store, so that each storage value
        // gets its own seed; it stays at 2 afterwards.
        SetBitmapStorageSetting(storage);
        COSBitmap bmp = SamplePicture();
        seeds.push_back(fuzz::Tagged(0, fuzz::Store(bmp)));
    }
    for (int format : {kImageFormatBmp, kImageFormatJpeg, kImageFormatPng, kImageFormatGif, kImageFormatTiff}) {
        COSBitmap bmp = SamplePicture();
        std::vector<BYTE> bytes;
        // A format that cannot be encoded just yields no seed.
        if (bmp.m_image.Encode(format, &bytes)) seeds.push_back(fuzz::Tagged(1, FuzzBytes(bytes.begin(), bytes.end())));
    }
    return seeds;
}

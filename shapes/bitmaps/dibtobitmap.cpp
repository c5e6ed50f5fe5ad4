// Clipboard bitmaps: the packed form gets the file header that picture readers expect.
#include "shapes/bitmaps/dibtobitmap.h"

#include <memory>

#include "foundation/dsize.h"
#include "platform/image/kvimage.h"
#include "shapes/bitmaps/osbitmap.h"

namespace {
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBitFields = 3;
constexpr std::size_t kColourMasksSize = 12;
constexpr int kMaxPaletteBits = 8;
constexpr std::uint32_t kMaxColoursUsed = 1u << 16;
// Pasted pixels are 1/72 inch.
constexpr int kPasteDpi = 72;
constexpr int kFitByDpi = 3;

// Reads little-endian without a bounds check, so the caller must know that at + 3 lies inside the
// data. The casts keep a top byte of 128 or more out of signed arithmetic.
std::uint32_t U32(const std::vector<BYTE>& b, std::size_t at)
{
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

void Put32(std::vector<BYTE>& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<BYTE>(v >> (8 * i)));
}
}  // namespace

BOOL DibToBitmapFile(const std::vector<BYTE>& dib, std::vector<BYTE>& file)
{
    // Covers the fixed-offset reads below, the last of them bytes 32 to 35.
    if (dib.size() < kInfoHeaderSize)
        return FALSE;
    const std::uint32_t headerSize = U32(dib, 0);
    if (headerSize < kInfoHeaderSize || headerSize > dib.size())
        return FALSE;
    const unsigned bitCount = static_cast<unsigned>(dib[14] | dib[15] << 8);
    const std::uint32_t compression = U32(dib, 16);
    std::uint32_t colours = U32(dib, 32);
    if (colours > kMaxColoursUsed)
        return FALSE;
    // A count of zero stands for the full palette at depths up to 8 bits: 4 bits give 1 << 4 = 16
    // entries.
    if (colours == 0 && bitCount >= 1 && bitCount <= kMaxPaletteBits)
        colours = 1u << bitCount;
    std::size_t bitsAt = headerSize + static_cast<std::size_t>(colours) * 4;
    // The channel masks follow a 40-byte header as extra data, while longer headers hold them
    // within their own size. An 8-bit picture with 256 colours has its bits at 40 + 1024 = 1064,
    // which the file header gives as 14 + 1064 = 1078.
    if (headerSize == kInfoHeaderSize && compression == kBitFields)
        bitsAt += kColourMasksSize;
    if (bitsAt > dib.size())
        return FALSE;
    file.clear();
    file.reserve(kFileHeaderSize + dib.size());
    file.push_back('B');
    file.push_back('M');
    Put32(file, static_cast<std::uint32_t>(kFileHeaderSize + dib.size()));
    Put32(file, 0);
    Put32(file, static_cast<std::uint32_t>(kFileHeaderSize + bitsAt));
    file.insert(file.end(), dib.begin(), dib.end());
    return TRUE;
}

COSBitmap* DibToBitmap(const std::vector<BYTE>& dib, int layerId)
{
    std::vector<BYTE> file;
    if (!DibToBitmapFile(dib, file))
        return nullptr;
    CKVImage image;
    if (!image.LoadFromMemory(file.data(), file.size()))
        return nullptr;
    // The unique_ptr frees the shape if a step before release throws; after release the caller
    // owns it.
    auto bitmap = std::make_unique<COSBitmap>();
    bitmap->SetLayer(layerId, nullptr);
    bitmap->Image().TakeOver(image);
    bitmap->ClearPixelCache();
    bitmap->SetPixelSize(TRUE, kFitByDpi, CDSize(0.0, 0.0), kPasteDpi);
    return bitmap.release();
}

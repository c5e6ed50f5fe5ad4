#pragma once
// The raster picture of the program: a picture of 32-bit pixels with the bits per pixel it had
// when it was loaded, decoded from and encoded to picture files (BMP, GIF, JPEG, PNG, TIFF),
// read and written as a pixel cache (one COLORREF per pixel, top row first), and drawn through
// a GDI+ graphics with any affine transform. Pictures travel inside documents as an image
// block (see ArchiveStream).
//
// Every picture that comes from outside is measured before it is decoded: a size beyond
// kMaxSide on a side or kMaxPixels in all is refused without allocating it, and so is a bitmap,
// sequential JPEG or uncompressed TIFF whose header claims more pixels than its file can hold.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"

class CArchive;
class CFileException;
class CDC;
namespace Gdiplus {
class Graphics;
}
struct KVImageData;

// Formats of the image block and of picture files.
enum KVImageFormat : int {
    kImageFormatRaw = 0,
    kImageFormatBmp = 1,
    kImageFormatJpeg = 2,
    kImageFormatPng = 3,
    kImageFormatGif = 4,
    kImageFormatTiff = 5,
};

// Error ids the copies report.
inline constexpr int kImageCopyFailed = 20253;   // "The Windows call CopyImage failed.  Is memory low?"

class CKVImage {
public:
    static constexpr int kMaxSide = 32768;
    static constexpr long long kMaxPixels = 128LL * 1024 * 1024;
    // The bytes a decoded pixel takes in the toolkit's form; the decoder may allocate that much
    // for each pixel the program accepts.
    static constexpr long long kDecodedPixelBytes = 4;
    // The block version word the image block starts with.
    static constexpr WORD kBlockVersion = 1;

    CKVImage();
    virtual ~CKVImage();
    CKVImage(const CKVImage&) = delete;
    CKVImage& operator=(const CKVImage&) = delete;

    static bool SizeAcceptable(long long width, long long height);
    // Width and height in pixels; (0, 0) for null or an empty picture.
    static SIZE GetImageSize(const CKVImage* image);

    bool IsNull() const;
    int GetWidth() const;
    int GetHeight() const;
    int GetBPP() const;
    bool HasAlpha() const;
    void Destroy();
    // A new picture of opaque white pixels; FALSE (and empty) when the size is refused.
    BOOL Create(int width, int height, int bitsPerPixel);

    // Why a picture from outside was refused.
    enum class Refusal { None, Unreadable, TooLarge };
    // Decodes a picture file; FALSE when it cannot be read, is damaged or is too large (which
    // of these, in *why).
    BOOL LoadFile(const char* path, Refusal* why = nullptr);
    // Decodes encoded bytes; the same refusals.
    BOOL LoadFromMemory(const void* data, std::size_t size, Refusal* why = nullptr);
    // Encodes into bytes of the format; FALSE when the encoder fails.
    BOOL Encode(int format, std::vector<BYTE>* out) const;
    // Writes a picture file (written whole beside the target and renamed over it). A file that
    // could not be written gives its cause in error; an encoder that failed leaves the cause none.
    BOOL SaveFile(const char* path, int format, CFileException* error = nullptr) const;
    // The file format named by a path's extension; -1 when none fits.
    static int FormatFromPath(const std::string& path);

    // The pixel cache: width x height COLORREFs, rows from the top row, left to right.
    BOOL ReadPixels(std::vector<COLORREF>* out) const;
    // Writes the cache back (its size must be width x height); alpha is dropped.
    BOOL WritePixels(const std::vector<COLORREF>& pixels);
    COLORREF GetPixel(int x, int y) const;
    // One pixel, y = 0 the top row. A picture loaded at 16 bits keeps the top five bits of
    // each channel only, as its pixels did.
    void SetPixelFast(int x, int y, COLORREF colour);
    // Pictures of fewer than 16 bits become 24-bit pictures of the same pixels.
    void ConvertTo24Bits();
    // A picture with an alpha channel becomes opaque: each pixel blended over the background
    // by its alpha, so that what was see-through shows the background and not the colour the
    // file happened to keep under it.
    void FlattenOnto(COLORREF background);
    // Our pictures are always directly addressable; kept for the callers that ask.
    void EnsureDIBSection() {}

    // This picture becomes a copy of other's (at the same or another size); FALSE with *error
    // = kImageCopyFailed and this picture unchanged when the copy cannot be made.
    BOOL CopyFrom(const CKVImage& other, int* error);
    BOOL CopyResized(const CKVImage& other, int width, int height, int* error);
    // A copy of the rectangle (clamped to the picture) as a new picture in this one.
    BOOL CopyRect(const CKVImage& other, int left, int top, int width, int height, int* error);
    // This picture takes over other's pixels; other is left empty.
    void TakeOver(CKVImage& other);
    // TRUE when both hold the same pixels (same size, equal colours).
    bool SamePixels(const CKVImage& other) const;

    // Draws the picture through the graphics: the picture's pixel (u, v) (v down from the top
    // row) lands at m * (u, v) with m = {m11, m12, m21, m22, dx, dy} in device pixels. With a
    // key, pixels whose channels all lie between low and high are not drawn.
    // A graphics over a context without pixels of its own (a metafile being recorded) takes the
    // picture as a bitmap record placed by the matrix, the key as the record's transparent colour.
    BOOL Draw(Gdiplus::Graphics* graphics, const double matrix[6], BOOL keyed, COLORREF keyLow,
              COLORREF keyHigh) const;
    // The picture as a packed device-independent bitmap: the 40-byte information header, then
    // 24-bit rows from the bottom row up, each padded to whole 32-bit words; *bitsOffset is where
    // the rows start. FALSE for an empty picture.
    BOOL PackedDIB(std::vector<BYTE>* out, std::size_t* bitsOffset) const;

    // The image block: WORD version, int32 byte count, the encoded file. Storing encodes with
    // format (1 BMP, any other JPEG), or writes the bytes the picture was read from when its
    // pixels have not changed since and they are of that format. Loading refuses a block that
    // does not decode with message 20242 and the archive exception.
    void ArchiveStream(CArchive& ar, int format);


    int m_nOriginalBPP = 24;

    KVImageData* Data() const { return m_data.get(); }

private:
    // A surface that records what is drawn (a metafile) takes the picture as a bitmap record,
    // keyed with a transparent colour when a key range is given.
    BOOL DrawAsBitmapRecord(CDC* dc, const double matrix[6], BOOL keyed, COLORREF keyLow, COLORREF keyHigh) const;
    // Every pixel of the packed bitmap within the key range becomes the range's lowest colour.
    void KeyRangeToColour(std::vector<BYTE>* dib, std::size_t bitsOffset, COLORREF low, COLORREF high) const;
    void PixelsChanged() { m_encoded.reset(); }
    std::unique_ptr<KVImageData> m_data;
    // The encoded bytes the picture was read from, while its pixels are unchanged; copies share them.
    std::shared_ptr<const std::vector<BYTE>> m_encoded;
};

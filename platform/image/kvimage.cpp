/*
 * Holds a picture as 32-bit pixels and moves it between files, memory, pixel caches and drawing
 * surfaces. Both loaders pass through Decode, which checks the size before and after decoding,
 * records the source depth and converts to RGB32 or ARGB32; the scan line casts elsewhere rely on
 * those four-byte formats. Pixels are shared between copies until one writes. Code that changes
 * pixels calls PixelsChanged, because m_encoded may be kept only while it still matches them.
 * Loads and copies work on a local result first, so a refusal leaves the picture as it was.
 */
#include "platform/image/kvimage.h"
#include "platform/image/kvimageresolution.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <new>
#include <unistd.h>

#include "platform/base/exceptions.h"
#include "platform/base/safesavefile.h"
#include "platform/gdi/cdc.h"
#include "platform/gdiplus/gdiplusqt.h"
#include "platform/gdiplus/graphics.h"
#include "platform/gdiplus/image.h"
#include "platform/gdiplus/picturemeasure.h"
#include "platform/image/kvimage_p.h"

namespace {

constexpr int kJpegDefaultQuality = 75;

// The two types order their channels differently: COLORREF has red in the lowest byte, QRgb has
// blue there. Pure red 0x0000FF becomes 0xFFFF0000, since qRgb also sets alpha to 255.
QRgb ToRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF ToColorRef(QRgb v) { return RGB(qRed(v), qGreen(v), qBlue(v)); }

// Numbers without a case of their own, raw included, are written as JPEG. GIF does not get this
// far, as Encode handles it first.
const char* QtFormatName(int format)
{
    switch (format) {
    case kImageFormatBmp: return "BMP";
    case kImageFormatPng: return "PNG";
    case kImageFormatTiff: return "TIFF";
    default: return "JPEG";
    }
}

// The depth a decoded picture reports: what the file held, as the reader tells it.
int DepthOf(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return 1;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Alpha8: return 8;
    case QImage::Format_RGB16:
    case QImage::Format_RGB555:
    case QImage::Format_RGB444: return 16;
    case QImage::Format_RGB888:
    case QImage::Format_BGR888: return 24;
    // Formats not listed are reduced to 32 or 24 by their alpha alone, so a picture with 16-bit
    // channels and alpha reports 32.
    default: return image.hasAlphaChannel() ? 32 : 24;
    }
}

// The toolkit's own bound on a decoded picture, in megabytes: every picture the program accepts
// fits within it, whatever its file's size.
constexpr int kDecoderAllocationLimitMb =
    static_cast<int>((CKVImage::kMaxPixels * CKVImage::kDecodedPixelBytes + (1LL << 20) - 1) >> 20);

// The most a decoder holds for each pixel of the picture it makes (16-bit channels with alpha).
constexpr std::size_t kWidestDecodedPixelBytes = 8;

// What a decoder that could not even be loaded would have needed, at the least.
constexpr std::size_t kDecoderLoadBytes = std::size_t{16} << 20;

// Whether the pixels of a picture of this size could be had now. The toolkit's decoders answer
// a picture they could not allocate, and a decoder they could not load, as a file they could not
// read: asked afterwards, this tells a sound file from memory running out.
bool PixelsCouldBeHeld(const QSize& size)
{
    // Only the success of the allocation matters; the block is released untouched. A 1000 x 1000
    // picture asks for 8,000,000 bytes. An invalid size means the decoder could not even name the
    // dimensions, so the loading cost is tried instead.
    void* block = std::malloc(size.isValid() ? static_cast<std::size_t>(size.width())
                                                   * static_cast<std::size_t>(size.height()) * kWidestDecodedPixelBytes
                                             : kDecoderLoadBytes);
    std::free(block);
    return block != nullptr;
}

// The toolkit converts a large picture on threads of a pool and waits for them all; when a
// thread cannot be started (memory short) it waits for ever. Strips this small it converts on
// the calling thread, so a large picture is converted strip by strip into the target.
constexpr qsizetype kOneThreadPixels = qsizetype{1} << 16;

QImage Converted(const QImage& source, QImage::Format format)
{
    // A picture already in the wanted format is returned sharing its pixels, and a null one comes
    // back null, which also keeps the division by the width below away from zero.
    if (source.isNull() || source.format() == format) return source;
    if (qsizetype{source.width()} * source.height() <= kOneThreadPixels) return source.convertToFormat(format);
    QImage target(source.size(), format);
    if (target.isNull()) return target;
    // A picture 1000 pixels wide is converted 65 rows at a time (65536 / 1000). The lower bound of
    // one row keeps the loop advancing even for a width above 65536.
    const int rows = std::max(1, static_cast<int>(kOneThreadPixels / source.width()));
    // The strips have the target's width and format, so their scan lines have the same length and
    // can be copied whole.
    const auto rowBytes = static_cast<std::size_t>(target.bytesPerLine());
    for (int y = 0; y < source.height(); y += rows) {
        const int count = std::min(rows, source.height() - y);
        const QImage strip = source.copy(0, y, source.width(), count).convertToFormat(format);
        // A strip that could not be allocated discards the whole result, so callers see either a
        // complete picture or a null one.
        if (strip.isNull()) return QImage();
        for (int r = 0; r < count; ++r)
            std::memcpy(target.scanLine(y + r), strip.constScanLine(r), rowBytes);
    }
    return target;
}

// Hands the program's own size rule to the header check and translates its verdict; anything other
// than the two refusals lets decoding go on.
CKVImage::Refusal RefusalByHeader(QIODevice* device)
{
    switch (PictureRefusalByHeader(device, &CKVImage::SizeAcceptable)) {
    case PictureRefusal::Unreadable: return CKVImage::Refusal::Unreadable;
    case PictureRefusal::TooLarge: return CKVImage::Refusal::TooLarge;
    default: return CKVImage::Refusal::None;
    }
}

// Measures first, so that a header claiming a huge picture allocates nothing.
CKVImage::Refusal Decode(QImageReader& reader, KVImageData& out)
{
    using Refusal = CKVImage::Refusal;
    // The limit comes to 512 MB: 128 Mi pixels of 4 bytes each, rounded up to whole megabytes.
    reader.setAllocationLimit(kDecoderAllocationLimitMb);
    const Refusal byHeader = RefusalByHeader(reader.device());
    const QSize size = reader.size();
    // Tested ahead of the header's verdict, so a picture whose stated size is over the limit
    // reports TooLarge even when the header check called it unreadable.
    if (size.isValid() && !CKVImage::SizeAcceptable(size.width(), size.height())) return Refusal::TooLarge;
    if (byHeader != Refusal::None) return byHeader;
    QImage image;
    try {
        image = reader.read();
    } catch (const std::bad_alloc&) {
        return Refusal::TooLarge;
    }
    // A null image can mean damaged data or a failed allocation. The probe separates them: if the
    // memory can be had, the file is to blame.
    if (image.isNull()) return PixelsCouldBeHeld(size) ? Refusal::Unreadable : Refusal::TooLarge;
    // Checked again on the real pixels, because the reader may have given no valid size
    // beforehand.
    if (!CKVImage::SizeAcceptable(image.width(), image.height())) return Refusal::TooLarge;
    // The depth must be taken before the conversion, after which every picture is 32 bits wide and
    // the original depth is lost.
    out.bpp = DepthOf(image);
    out.image = Converted(image, image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return out.image.isNull() ? Refusal::TooLarge : Refusal::None;
}

// Returns TRUE when there is a refusal, so callers turn it round for their own result. The reason
// is also written on success, as None, so a caller's variable does not keep an old value.
BOOL Refused(CKVImage::Refusal refusal, CKVImage::Refusal* why)
{
    if (why) *why = refusal;
    return refusal == CKVImage::Refusal::None ? FALSE : TRUE;
}

// Decoded pixels are shared by copies until one of them writes.
QImage Detached(const QImage& image) { return image.copy(); }

}  // namespace

// The data object exists from construction on, even for an empty picture, so the methods use
// m_data without a null test.
CKVImage::CKVImage() : m_data(std::make_unique<KVImageData>()) {}
CKVImage::~CKVImage() = default;

bool CKVImage::SizeAcceptable(long long width, long long height)
{
    // The sides are tested before the product, and long long keeps the product from overflowing.
    // 32768 x 4096 is exactly the pixel limit and passes; 32768 x 32768 passes on its sides but
    // fails on the total.
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

SIZE CKVImage::GetImageSize(const CKVImage* image)
{
    SIZE size{0, 0};
    if (image && !image->IsNull()) {
        size.cx = image->GetWidth();
        size.cy = image->GetHeight();
    }
    return size;
}

bool CKVImage::IsNull() const { return m_data->image.isNull(); }
int CKVImage::GetWidth() const { return m_data->image.width(); }
int CKVImage::GetHeight() const { return m_data->image.height(); }
// This is the depth noted at loading or creation, not that of the pixels in memory, which take 32
// bits.
int CKVImage::GetBPP() const { return IsNull() ? 0 : m_data->bpp; }
// Goes by the pixel format alone: an ARGB32 picture counts as having alpha even if each of its
// pixels is opaque.
bool CKVImage::HasAlpha() const { return m_data->image.format() == QImage::Format_ARGB32; }

void CKVImage::Destroy()
{
    m_data->image = QImage();
    m_data->bpp = 0;
    PixelsChanged();
}

BOOL CKVImage::Create(int width, int height, int bitsPerPixel)
{
    // The old picture goes first, so a refused size or a failed allocation leaves this one empty
    // rather than unchanged.
    Destroy();
    if (!SizeAcceptable(width, height)) return FALSE;
    // The pixels are 32-bit whatever depth is asked for; bitsPerPixel is just remembered for
    // GetBPP.
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return FALSE;
    image.fill(Qt::white);
    m_data->image = image;
    m_data->bpp = bitsPerPixel;
    return TRUE;
}

BOOL CKVImage::LoadFile(const char* path, Refusal* why)
{
    if (!path) return Refused(Refusal::Unreadable, why) ? FALSE : TRUE;
    // Opened by the name's own bytes, so that a name that is not UTF-8 opens too; the decoder
    // tells the format from the contents.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Refused(Refusal::Unreadable, why) ? FALSE : TRUE;
    struct stat st {};
    // Declared before the reader so that it outlives it. Once opened with AutoCloseHandle it owns
    // the descriptor and closes it on each later return; until then the failure branch closes it
    // by hand. O_NONBLOCK above keeps the open itself from waiting on a pipe before its type can
    // be checked.
    QFile file;
    // Only a plain file: a pipe or a device under a picture's name would never end.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Refused(Refusal::Unreadable, why) ? FALSE : TRUE;
    }
    QImageReader reader(&file);
    // The pixels stay in the order stored; an orientation noted in the file's metadata is not
    // applied.
    reader.setAutoTransform(false);
    KVImageData decoded;
    if (Refused(Decode(reader, decoded), why)) return FALSE;
    *m_data = decoded;
    m_nOriginalBPP = decoded.bpp;
    // Any encoded bytes held from an earlier picture no longer describe this one.
    PixelsChanged();
    return TRUE;
}

BOOL CKVImage::LoadFromMemory(const void* data, std::size_t size, Refusal* why)
{
    if (!data || size == 0) return Refused(Refusal::Unreadable, why) ? FALSE : TRUE;
    if (size > static_cast<std::size_t>(INT32_MAX)) return Refused(Refusal::TooLarge, why) ? FALSE : TRUE;
    // Wraps the caller's bytes without copying them, so they must stay valid until the call
    // returns.
    const QByteArray bytes = QByteArray::fromRawData(static_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    KVImageData decoded;
    if (Refused(Decode(reader, decoded), why)) return FALSE;
    // fromRawData shares the caller's bytes: the decoded picture must not point into them.
    decoded.image = Detached(decoded.image);
    *m_data = decoded;
    m_nOriginalBPP = decoded.bpp;
    PixelsChanged();
    return TRUE;
}

BOOL CKVImage::Encode(int format, std::vector<BYTE>* out) const
{
    if (!out || IsNull()) return FALSE;
    // Qt has no GIF writer, so this format takes its own encoder and bypasses QImageWriter.
    if (format == kImageFormatGif) return EncodeGif(m_data->image, out) ? TRUE : FALSE;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QtFormatName(format));
    if (format == kImageFormatJpeg) writer.setQuality(kJpegDefaultQuality);
    QImage image = m_data->image;
    // Only PNG and TIFF keep an alpha channel; the others get the opaque pixels.
    if (format == kImageFormatBmp || format == kImageFormatJpeg || format == kImageFormatRaw)
        image = image.convertToFormat(QImage::Format_RGB32);
    if (format == kImageFormatBmp) image = image.convertToFormat(QImage::Format_RGB888);
    if (!writer.write(image)) return FALSE;
    // On this path the caller's vector is replaced only after the writer has succeeded, so a
    // failed write leaves its old contents.
    out->assign(reinterpret_cast<const BYTE*>(bytes.constData()),
                reinterpret_cast<const BYTE*>(bytes.constData()) + bytes.size());
    return TRUE;
}

void SetPictureResolution(CKVImage& image, double dotsPerInch)
{
    // Written as a negated comparison so that NaN is turned away together with zero and negative
    // values.
    if (image.IsNull() || !(dotsPerInch > 0.0) || !std::isfinite(dotsPerInch))
        return;
    constexpr double kInchesPerMetre = 1000.0 / 25.4;
    // 96 dots per inch is 3779.53 per metre and is stored as 3780. The cap of 1e9 keeps the
    // rounded value within int.
    const int perMetre = static_cast<int>(std::lround(std::min(dotsPerInch * kInchesPerMetre, 1e9)));
    image.Data()->image.setDotsPerMeterX(perMetre);
    image.Data()->image.setDotsPerMeterY(perMetre);
}

BOOL CKVImage::SaveFile(const char* path, int format, CFileException* error) const
{
    std::vector<BYTE> bytes;
    // Encoding is finished in memory before the target is opened, so a picture that cannot be
    // encoded does not touch the file.
    if (!path || !Encode(format, &bytes)) return FALSE;
    try {
        CSafeSaveFile file;
        if (!file.Open(path, CFile::modeCreate | CFile::modeWrite, error)) return FALSE;
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        // Commit comes after the whole write; an exception from Write skips it.
        file.Commit();
    } catch (const CFileException& e) {
        // The file exception is caught ahead of the general one, since only it carries a cause to
        // hand back.
        if (error) *error = e;
        return FALSE;
    } catch (const CException&) {
        return FALSE;
    }
    return TRUE;
}

int CKVImage::FormatFromPath(const std::string& path)
{
    // Takes the text after the last dot, so a.b.PNG is a PNG. A dot in a directory name does no
    // harm: for dir.x/file the extension reads x/file, which matches nothing and gives -1.
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos) return -1;
    std::string ext = path.substr(dot + 1);
    // The character passes as unsigned because tolower is undefined for negative values, which
    // bytes above 127 would be where char is signed.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == "bmp" || ext == "dib") return kImageFormatBmp;
    if (ext == "jpg" || ext == "jpeg" || ext == "jpe" || ext == "exif") return kImageFormatJpeg;
    if (ext == "png") return kImageFormatPng;
    if (ext == "gif") return kImageFormatGif;
    if (ext == "tif" || ext == "tiff") return kImageFormatTiff;
    return -1;
}

BOOL CKVImage::ReadPixels(std::vector<COLORREF>* out) const
{
    if (!out) return FALSE;
    out->clear();
    // An empty picture is a success with an empty cache, not an error.
    if (IsNull()) return TRUE;
    const QImage& image = m_data->image;
    const int w = image.width();
    try {
        out->resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(image.height()));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    COLORREF* dst = out->data();
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            *dst++ = ToColorRef(row[x]);
    }
    return TRUE;
}

BOOL CKVImage::WritePixels(const std::vector<COLORREF>& pixels)
{
    if (IsNull()) return FALSE;
    QImage& image = m_data->image;
    const int w = image.width();
    // The cache must match the picture exactly, since the loop below reads one entry for each
    // pixel without further checks.
    if (pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(image.height())) return FALSE;
    if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
    const COLORREF* src = pixels.data();
    for (int y = 0; y < image.height(); ++y) {
        // The non-const scanLine detaches pixels shared with another picture, so copies made
        // earlier keep theirs.
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = ToRgb(*src++);
    }
    PixelsChanged();
    return TRUE;
}

COLORREF CKVImage::GetPixel(int x, int y) const
{
    const QImage& image = m_data->image;
    // Outside the picture the answer is 0, which cannot be told from a black pixel.
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return 0;
    return ToColorRef(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]);
}

void CKVImage::SetPixelFast(int x, int y, COLORREF colour)
{
    QImage& image = m_data->image;
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
    constexpr COLORREF kTopFiveBits = 0xF8F8F8;
    // Clears the low three bits of each channel, so 0xFF is stored as 0xF8 and 0x87 as 0x80.
    if (m_nOriginalBPP == 16) colour &= kTopFiveBits;
    // ToRgb sets full alpha, so a pixel written into a picture with an alpha channel becomes
    // opaque.
    reinterpret_cast<QRgb*>(image.scanLine(y))[x] = ToRgb(colour);
    PixelsChanged();
}

void CKVImage::ConvertTo24Bits()
{
    if (IsNull() || m_data->bpp >= 16) return;
    // Loaded pixels are already 32 bits wide, so for an opaque picture this changes nothing and
    // the recorded depth is the real change. One with alpha loses it here, without blending.
    m_data->image = Converted(m_data->image, QImage::Format_RGB32);
    m_data->bpp = 24;
}

void CKVImage::FlattenOnto(COLORREF background)
{
    if (IsNull() || !HasAlpha()) return;
    QImage& image = m_data->image;
    const int bg[3] = {static_cast<int>(background & 0xFF), static_cast<int>((background >> 8) & 0xFF),
                       static_cast<int>((background >> 16) & 0xFF)};
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            const int a = qAlpha(p);
            // Adding 127 before the division rounds to the nearest value. Colour 200 at alpha 128
            // over 100 gives (25600 + 12700 + 127) / 255 = 150. Alpha 0 gives exactly the
            // background and alpha 255 exactly the colour.
            auto mix = [a](int c, int b) { return (c * a + b * (255 - a) + 127) / 255; };
            row[x] = qRgb(mix(qRed(p), bg[0]), mix(qGreen(p), bg[1]), mix(qBlue(p), bg[2]));
        }
    }
    // The pixels are opaque by now; the change of format is what makes HasAlpha answer false.
    image = image.convertToFormat(QImage::Format_RGB32);
    PixelsChanged();
}

BOOL CKVImage::CopyFrom(const CKVImage& other, int* error)
{
    // Copying onto itself succeeds at once, even for an empty picture, which from any other source
    // would be an error.
    if (&other == this) return TRUE;
    if (other.IsNull()) {
        if (error) *error = kImageCopyFailed;
        return FALSE;
    }
    // Copies share the pixels until one of them writes: the copy cannot fail half-way.
    *m_data = *other.m_data;
    m_nOriginalBPP = other.m_nOriginalBPP;
    m_encoded = other.m_encoded;
    return TRUE;
}

BOOL CKVImage::CopyResized(const CKVImage& other, int width, int height, int* error)
{
    if (other.IsNull() || !SizeAcceptable(width, height)) {
        if (error) *error = kImageCopyFailed;
        return FALSE;
    }
    QImage scaled;
    try {
        // Scaled into a local image, so this picture survives a failure. An exception for lack of
        // memory leaves it null, and the test below then reports both kinds of failure alike.
        scaled = other.m_data->image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } catch (const std::bad_alloc&) {
    }
    if (scaled.isNull()) {
        if (error) *error = kImageCopyFailed;
        return FALSE;
    }
    m_data->image = scaled;
    m_data->bpp = other.m_data->bpp;
    m_nOriginalBPP = other.m_nOriginalBPP;
    // The encoded bytes belong to the picture at its old size and must not be stored for the new
    // one.
    PixelsChanged();
    return TRUE;
}

BOOL CKVImage::CopyRect(const CKVImage& other, int left, int top, int width, int height, int* error)
{
    // Clipped to the source first: left -10 with width 50 becomes left 0 with width 40. An empty
    // source has an empty rectangle, so computing this before the null test is harmless.
    const QRect rect = QRect(left, top, width, height).intersected(other.m_data->image.rect());
    if (other.IsNull() || rect.isEmpty()) {
        if (error) *error = kImageCopyFailed;
        return FALSE;
    }
    QImage part = other.m_data->image.copy(rect);
    if (part.isNull()) {
        if (error) *error = kImageCopyFailed;
        return FALSE;
    }
    m_data->image = part;
    m_data->bpp = other.m_data->bpp;
    m_nOriginalBPP = other.m_nOriginalBPP;
    PixelsChanged();
    return TRUE;
}

void CKVImage::TakeOver(CKVImage& other)
{
    // Without this test, the Destroy at the end would wipe the picture that had just been taken
    // over.
    if (&other == this) return;
    m_data->image = std::move(other.m_data->image);
    m_data->bpp = other.m_data->bpp;
    m_nOriginalBPP = other.m_nOriginalBPP;
    // The encoded bytes move along because they still describe the same pixels.
    m_encoded = std::move(other.m_encoded);
    other.Destroy();
}

bool CKVImage::SamePixels(const CKVImage& other) const
{
    const QImage& a = m_data->image;
    const QImage& b = other.m_data->image;
    // Two empty pictures have equal sizes and no rows to compare, so they count as the same.
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        // The mask leaves out the alpha byte: pixels of equal colour but different transparency
        // are equal here.
        for (int x = 0; x < a.width(); ++x)
            if ((ra[x] & RGB_MASK) != (rb[x] & RGB_MASK)) return false;
    }
    return true;
}

BOOL CKVImage::Draw(Gdiplus::Graphics* graphics, const double matrix[6], BOOL keyed, COLORREF keyLow,
                    COLORREF keyHigh) const
{
    if (!graphics || IsNull()) return FALSE;
    // Without a surface there are no pixels to paint on, so the picture goes to the device context
    // as a bitmap instead.
    if (!graphics->HasSurface()) return DrawAsBitmapRecord(graphics->GetHDC(), matrix, keyed, keyLow, keyHigh);
    // The drawing shares the picture's pixels: nothing is copied for an opaque picture.
    Gdiplus::Bitmap view(1, 1);
    view.Data()->image = m_data->image;
    Gdiplus::Matrix saved;
    graphics->GetTransform(&saved);
    const Gdiplus::Matrix transform(static_cast<Gdiplus::REAL>(matrix[0]), static_cast<Gdiplus::REAL>(matrix[1]),
                                    static_cast<Gdiplus::REAL>(matrix[2]), static_cast<Gdiplus::REAL>(matrix[3]),
                                    static_cast<Gdiplus::REAL>(matrix[4]), static_cast<Gdiplus::REAL>(matrix[5]));
    // Replaces the current transform rather than adding to it, since the matrix already maps to
    // device pixels. The saved one is put back after drawing, whether or not that succeeded.
    graphics->SetTransform(&transform);
    Gdiplus::ImageAttributes attributes;
    if (keyed)
        attributes.SetColorKey(Gdiplus::Color(GetRValue(keyLow), GetGValue(keyLow), GetBValue(keyLow)),
                               Gdiplus::Color(GetRValue(keyHigh), GetGValue(keyHigh), GetBValue(keyHigh)));
    const auto w = static_cast<Gdiplus::REAL>(GetWidth());
    const auto h = static_cast<Gdiplus::REAL>(GetHeight());
    // The picture is drawn at the origin in its own size, one unit to a pixel; position, scale and
    // rotation come from the transform alone.
    const Gdiplus::Status status =
        graphics->DrawImage(&view, Gdiplus::RectF(0, 0, w, h), 0, 0, w, h, Gdiplus::UnitPixel, keyed ? &attributes : nullptr);
    graphics->SetTransform(&saved);
    return status == Gdiplus::Ok;
}

BOOL CKVImage::DrawAsBitmapRecord(CDC* dc, const double m[6], BOOL keyed, COLORREF keyLow, COLORREF keyHigh) const
{
    std::vector<BYTE> dib;
    std::size_t bitsOffset = 0;
    if (!dc || !PackedDIB(&dib, &bitsOffset)) return FALSE;
    const int w = GetWidth(), h = GetHeight();
    // A key range is one colour in a record: every pixel within it becomes its lowest colour,
    // which no pixel outside it can be.
    if (keyed) KeyRangeToColour(&dib, bitsOffset, keyLow, keyHigh);
    // Both branches below place the bitmap through this one call, so the choice between keyed and
    // plain copying is made in a single place.
    auto transfer = [&](int x, int y, int width, int height) {
        return keyed ? dc->TransparentDIBits(x, y, width, height, dib, bitsOffset, keyLow)
                     : dc->StretchDIBits(x, y, width, height, dib, bitsOffset, SRCCOPY);
    };
    // An upright picture goes as its box; any other through a world transform of its own.
    if (m[1] == 0.0 && m[2] == 0.0 && m[0] > 0.0 && m[3] > 0.0)
        return transfer(static_cast<int>(std::lround(m[4])), static_cast<int>(std::lround(m[5])),
                        static_cast<int>(std::lround(m[0] * w)), static_cast<int>(std::lround(m[3] * h)));
    dc->SaveDC();
    // GDI accepts world transforms only in the advanced graphics mode, so this must come before
    // ModifyWorldTransform.
    dc->SetGraphicsMode(GM_ADVANCED);
    const XFORM x{static_cast<float>(m[0]), static_cast<float>(m[1]), static_cast<float>(m[2]),
                  static_cast<float>(m[3]), static_cast<float>(m[4]), static_cast<float>(m[5])};
    // Multiplying from the left applies the picture's matrix first and then the transform the
    // context already had. If it is refused, nothing is drawn.
    const BOOL ok = dc->ModifyWorldTransform(&x, MWT_LEFTMULTIPLY) && transfer(0, 0, w, h);
    // Takes back the latest SaveDC, and with it the graphics mode and the transform, on failure
    // too.
    dc->RestoreDC(-1);
    return ok;
}

void CKVImage::KeyRangeToColour(std::vector<BYTE>* dib, std::size_t bitsOffset, COLORREF low, COLORREF high) const
{
    const int w = GetWidth(), h = GetHeight();
    // Must agree with the row length PackedDIB writes. Rounding up to four bytes turns a width of
    // 5, or 15 bytes, into 16.
    const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4;
    auto within = [](BYTE v, BYTE lo, BYTE hi) { return v >= lo && v <= hi; };
    for (int row = 0; row < h; ++row) {
        BYTE* p = dib->data() + bitsOffset + static_cast<std::size_t>(row) * stride;
        for (int x = 0; x < w; ++x, p += 3) {
            // Bytes lie in the order blue, green, red, so p[2] is red. Both ends of the range
            // count, and all three channels must fit: with low (250,250,250) and high
            // (255,255,255), the pixel (252,251,255) becomes (250,250,250).
            if (within(p[2], GetRValue(low), GetRValue(high)) && within(p[1], GetGValue(low), GetGValue(high)) &&
                within(p[0], GetBValue(low), GetBValue(high))) {
                p[0] = GetBValue(low);
                p[1] = GetGValue(low);
                p[2] = GetRValue(low);
            }
        }
    }
}

BOOL CKVImage::PackedDIB(std::vector<BYTE>* out, std::size_t* bitsOffset) const
{
    constexpr std::uint32_t kInfoHeaderSize = 40, kPlanes = 1, kBitCount = 24, kRgb = 0;
    // 2835 pixels a metre: 72 an inch.
    constexpr std::int32_t kPixelsPerMetre = 2835;
    if (!out || IsNull()) return FALSE;
    const int w = GetWidth(), h = GetHeight();
    const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4;
    out->clear();
    // Appends the lowest bytes of a value, least significant first, which is the byte order of the
    // header whatever the machine's own order.
    auto put = [out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out->push_back(static_cast<BYTE>(v >> (8 * i)));
    };
    put(kInfoHeaderSize, 4);
    put(static_cast<std::uint32_t>(w), 4);
    // A positive height tells readers that the rows run from the bottom up, matching the loop
    // below.
    put(static_cast<std::uint32_t>(h), 4);
    put(kPlanes, 2);
    put(kBitCount, 2);
    put(kRgb, 4);
    put(static_cast<std::uint32_t>(stride * static_cast<std::size_t>(h)), 4);
    put(static_cast<std::uint32_t>(kPixelsPerMetre), 4);
    put(static_cast<std::uint32_t>(kPixelsPerMetre), 4);
    put(0, 4);
    put(0, 4);
    // The rows start at byte 40, directly behind the header, because a 24-bit bitmap needs no
    // colour table.
    if (bitsOffset) *bitsOffset = out->size();
    // The loop reads whole QRgb values, so any other pixel format is converted first. Alpha is not
    // written.
    const QImage image = m_data->image.format() == QImage::Format_RGB32 || m_data->image.format() == QImage::Format_ARGB32
                             ? m_data->image
                             : m_data->image.convertToFormat(QImage::Format_RGB32);
    for (int y = h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const std::size_t start = out->size();
        for (int x = 0; x < w; ++x) {
            out->push_back(static_cast<BYTE>(qBlue(row[x])));
            out->push_back(static_cast<BYTE>(qGreen(row[x])));
            out->push_back(static_cast<BYTE>(qRed(row[x])));
        }
        // Fills the row with zero bytes up to its full length: at width 5, one byte follows the 15
        // of colour.
        out->resize(start + stride, 0);
    }
    return TRUE;
}

/*
 * Keeps each picture as a QImage in ImageData, in ARGB32 for what is created, decoded or taken
 * from a device bitmap here. Files and memory blocks both pass through Decode, which applies the
 * size limits before and after reading. Constructors and factories report failure through m_status
 * and leave a null image, which later calls test for. LockBits hands out a pointer straight into
 * that image, and m_locked keeps SetPixel and a second lock away until UnlockBits.
 */
#include "platform/gdiplus/image.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include "platform/gdi/cbitmap.h"
#include "platform/gdi/qtbackend.h"
#include "platform/gdiplus/gdiplusqt.h"
#include "platform/gdiplus/picturemeasure.h"

namespace Gdiplus {

namespace {
// Each side is checked before the product, so w * h is at most 2^30 when it is formed. Both limits
// count: 32768 by 4096 is exactly kMaxPixels and passes, while 32768 by 4097 is refused although
// both sides fit.
bool SizeAcceptable(long long w, long long h)
{
    return w > 0 && h > 0 && w <= Bitmap::kMaxSide && h <= Bitmap::kMaxSide &&
           w * h <= Bitmap::kMaxPixels;
}

// The toolkit's bound on a decoded picture, in megabytes: room for every picture of accepted
// size at four bytes a pixel, its default being below that.
constexpr int kDecoderAllocationLimitMb = static_cast<int>((Bitmap::kMaxPixels * 4 + (1LL << 20) - 1) >> 20);

// Decodes after the header is measured and the reader's own size checks, so hostile headers never
// allocate. The measure reads ahead before the reader's size does, which may move the device on.
QImage Decode(QImageReader& reader)
{
    // 134217728 pixels at four bytes are 536870912 bytes, which gives a limit of 512. It has to be
    // set before read, which does the allocating.
    reader.setAllocationLimit(kDecoderAllocationLimitMb);
    const PictureRefusal byHeader = PictureRefusalByHeader(reader.device(), &SizeAcceptable);
    const QSize size = reader.size();
    // An invalid size means the reader could not tell it ahead of decoding; such a picture is
    // measured by the check after read instead.
    if (size.isValid() && !SizeAcceptable(size.width(), size.height())) return {};
    if (byHeader != PictureRefusal::None) return {};
    QImage image = reader.read();
    if (image.isNull() || !SizeAcceptable(image.width(), image.height())) return {};
    // LockBits steps four bytes a pixel and SetPixel stores ARGB values, so whatever format the
    // decoder chose is brought to ARGB32 here.
    return image.convertToFormat(QImage::Format_ARGB32);
}
}  // namespace

// m_data exists from construction on, so the methods dereference it unchecked; a missing picture
// is a null QImage, not a null pointer.
Image::Image() : m_data(std::make_unique<ImageData>()) {}
Image::~Image() = default;

// Returns a new Bitmap that the caller must delete. Its status depends only on whether there is an
// image, not on the source's m_status, and it starts unlocked even if the source is locked.
Image* Image::Clone() const
{
    auto* copy = new Bitmap();
    // A deep copy is needed: with a merely shared buffer, writes through a Scan0 pointer of a
    // locked source would show in the clone.
    copy->m_data->image = m_data->image.copy();
    copy->m_status = m_data->image.isNull() ? GenericError : Ok;
    return copy;
}

UINT Image::GetWidth() const { return static_cast<UINT>(m_data->image.width()); }
UINT Image::GetHeight() const { return static_cast<UINT>(m_data->image.height()); }
PixelFormat Image::GetPixelFormat() const
{
    return m_data->image.hasAlphaChannel() ? PixelFormat32bppARGB : PixelFormat32bppRGB;
}

// Formats other than PNG, compared without regard to case, are saved from an RGB32 conversion, so
// alpha is dropped rather than blended over a background. The conversion works on a local QImage
// and leaves the stored pixels alone.
Status Image::SaveToMemory(const char* format, std::vector<std::byte>* out) const
{
    if (!out || !format || m_data->image.isNull()) return InvalidParameter;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage image = m_data->image;
    if (QByteArray(format).toLower() != "png") image = image.convertToFormat(QImage::Format_RGB32);
    if (!image.save(&buffer, format)) return GenericError;
    out->resize(static_cast<std::size_t>(bytes.size()));
    std::memcpy(out->data(), bytes.constData(), out->size());
    return Ok;
}

// A null format is passed on to Qt, which then picks the format from the file name's suffix.
Status Image::Save(const char* path, const char* format) const
{
    if (!path || m_data->image.isNull()) return InvalidParameter;
    return m_data->image.save(QString::fromUtf8(path), format) ? Ok : GenericError;
}

Bitmap::Bitmap() = default;

Bitmap::Bitmap(int width, int height, PixelFormat format)
{
    if (!SizeAcceptable(width, height)) {
        m_status = InvalidParameter;
        return;
    }
    m_data->image = QImage(width, height, QImage::Format_ARGB32);
    if (m_data->image.isNull()) {
        m_status = OutOfMemory;
        return;
    }
    // QImage leaves new pixels uninitialised. Alpha formats start fully transparent; others start
    // opaque black, since the storage has an alpha channel in either case.
    m_data->image.fill(format == PixelFormat32bppARGB || format == PixelFormat32bppPARGB ? 0u : 0xFF000000u);
}

Bitmap::Bitmap(const char* path)
{
    // Opened here so that its header can be measured before the reader reads it.
    QFile file(QString::fromUtf8(path ? path : ""));
    // A file that cannot be opened for any reason gives FileNotFound; one that opens but does not
    // decode gives UnknownImageFormat.
    if (!file.open(QIODevice::ReadOnly)) {
        m_status = FileNotFound;
        return;
    }
    QImageReader reader(&file);
    m_data->image = Decode(reader);
    if (m_data->image.isNull()) m_status = UnknownImageFormat;
}

// Returns an object even on failure, so the caller must test GetLastStatus and delete the bitmap
// either way. The bytes are copied first, and decoding ends before the return, so data need not
// outlive the call.
Bitmap* Bitmap::FromMemory(const void* data, std::size_t size)
{
    auto* bitmap = new Bitmap();
    if (!data || size == 0 || size > static_cast<std::size_t>(INT_MAX)) {
        bitmap->m_status = InvalidParameter;
        return bitmap;
    }
    QByteArray bytes(static_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    bitmap->m_data->image = Decode(reader);
    if (bitmap->m_data->image.isNull()) bitmap->m_status = UnknownImageFormat;
    return bitmap;
}

Bitmap* Bitmap::FromHBITMAP(const CBitmap* source)
{
    auto* bitmap = new Bitmap();
    if (!source || !BitmapImage(*source) || BitmapImage(*source)->isNull()) {
        bitmap->m_status = InvalidParameter;
        return bitmap;
    }
    // The step through RGB32 discards the source's alpha, and the step to ARGB32 then makes every
    // pixel opaque. Converting straight to ARGB32 would keep the alpha of a source that has one.
    bitmap->m_data->image = BitmapImage(*source)->convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32);
    return bitmap;
}

Status Bitmap::GetHBITMAP(const Color& background, CBitmap* out) const
{
    if (!out || m_data->image.isNull()) return InvalidParameter;
    QImage flat(m_data->image.size(), QImage::Format_RGB32);
    // The background's own alpha is overridden with 255, so the result is opaque even for a
    // transparent background colour.
    flat.fill(QColor::fromRgba(background.GetValue() | 0xFF000000u));
    {
        // The inner block destroys the painter, and so finishes painting, before flat is handed
        // on.
        QPainter p(&flat);
        p.drawImage(0, 0, m_data->image);
    }
    SetBitmapImage(*out, flat);
    return Ok;
}

Status Bitmap::GetPixel(int x, int y, Color* colour) const
{
    const QImage& im = m_data->image;
    if (!colour || x < 0 || y < 0 || x >= im.width() || y >= im.height()) return InvalidParameter;
    colour->SetValue(im.pixel(x, y));
    return Ok;
}

Status Bitmap::SetPixel(int x, int y, const Color& colour)
{
    QImage& im = m_data->image;
    // Refused while locked because setPixel may detach a shared QImage, which would leave the
    // caller's Scan0 pointing at the old buffer.
    if (m_locked || x < 0 || y < 0 || x >= im.width() || y >= im.height()) return InvalidParameter;
    im.setPixel(x, y, colour.GetValue());
    return Ok;
}

Status Bitmap::LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data)
{
    QImage& im = m_data->image;
    if (!data || m_locked || im.isNull()) return InvalidParameter;
    if (format != PixelFormat32bppARGB && format != PixelFormat32bppRGB) return NotImplemented;
    const Rect r = rect ? *rect : Rect(0, 0, im.width(), im.height());
    if (r.X < 0 || r.Y < 0 || r.Width <= 0 || r.Height <= 0 || r.X + r.Width > im.width() || r.Y + r.Height > im.height())
        return InvalidParameter;
    // The image is ARGB32 (0xAARRGGBB in memory order B, G, R, A), as locked 32-bit ARGB pixels are.
    data->Width = static_cast<UINT>(r.Width);
    data->Height = static_cast<UINT>(r.Height);
    // The stride is that of the whole image, not of the rectangle. In an image 10 pixels wide it
    // is 40, so a lock at (2, 3) starts 3 * 40 + 2 * 4 = 128 bytes in.
    data->Stride = static_cast<int>(im.bytesPerLine());
    data->PixelFormat = format;
    // The non-const scanLine detaches a shared image first, so writes through the pointer do not
    // reach other QImage copies.
    data->Scan0 = im.scanLine(r.Y) + r.X * 4;
    m_locked = true;
    (void)flags;
    return Ok;
}

Status Bitmap::UnlockBits(BitmapData* data)
{
    if (!data || !m_locked) return InvalidParameter;
    // Nothing is copied back, as the caller wrote into the image itself.
    m_locked = false;
    data->Scan0 = nullptr;
    return Ok;
}

// Bounds are inclusive and alpha is ignored. With low (10, 10, 10) and high (20, 20, 20), (15, 20,
// 10) is a key and (15, 21, 10) is not. A channel whose low exceeds its high matches nothing.
bool ImageAttributes::IsKey(ARGB v) const
{
    const Color c(v);
    return m_keyed && c.GetR() >= m_low.GetR() && c.GetR() <= m_high.GetR() && c.GetG() >= m_low.GetG() &&
           c.GetG() <= m_high.GetG() && c.GetB() >= m_low.GetB() && c.GetB() <= m_high.GetB();
}

}  // namespace Gdiplus

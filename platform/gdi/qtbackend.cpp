/*
 * Wraps Qt drawing targets in CDC objects and gives access to the Qt images and regions behind
 * bitmaps, regions and contexts. Each factory hands a new PainterBackend to a CDC, or returns null
 * for an unusable target. The image or painter stays the caller's and must outlive that CDC.
 */
#include "platform/gdi/qtbackend.h"

#include "platform/gdi/cbitmap.h"
#include "platform/gdi/crgn.h"
#include "platform/gdi/painterbackend.h"
#include "platform/gdi/qtaccess.h"

std::unique_ptr<CDC> CreateImageDC(QImage* image)
{
    if (!image || image->isNull()) return nullptr;
    return std::make_unique<CDC>(std::make_unique<PainterBackend>(image));
}

std::unique_ptr<CDC> CreatePainterDC(QPainter* painter)
{
    if (!painter || !painter->isActive()) return nullptr;
    QPaintDevice* device = painter->device();
    const int dpiX = device ? device->logicalDpiX() : 96;
    const int dpiY = device ? device->logicalDpiY() : 96;
    const QSize size = device ? QSize(device->width(), device->height()) : QSize();
    return std::make_unique<CDC>(std::make_unique<PainterBackend>(painter, dpiX, dpiY, size, false));
}

std::unique_ptr<CDC> CreateBufferedDC(QImage* buffer, std::function<void(const QRect&)> onDirty)
{
    if (!buffer || buffer->isNull()) return nullptr;
    auto backend = std::make_unique<PainterBackend>(buffer);
    backend->SetDirtyCallback(std::move(onDirty));
    return std::make_unique<CDC>(std::move(backend));
}

QImage* BitmapImage(CBitmap& bitmap) { return &bitmap.Data()->image; }
const QImage* BitmapImage(const CBitmap& bitmap) { return &bitmap.Data()->image; }
void SetBitmapImage(CBitmap& bitmap, QImage image)
{
    // Leaves one of two 32-bit layouts: a 1-bit image without alpha, for example, is widened to
    // RGB32.
    if (image.hasAlphaChannel()) image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    else image = image.convertToFormat(QImage::Format_RGB32);
    // Creates a 1x1 placeholder first, so that Data() has somewhere to put the image.
    if (!bitmap.IsCreated()) bitmap.CreateBitmap(1, 1, 1, 32, nullptr);
    bitmap.Data()->image = std::move(image);
}
QRegion& RegionOf(CRgn& region) { return region.Data()->region; }
const QRegion& RegionOf(const CRgn& region) { return region.Data()->region; }

QImage* SurfaceImage(CDC& dc)
{
    // A backend of another kind, or none, yields null, so callers must check the result.
    auto* backend = dynamic_cast<PainterBackend*>(dc.GetBackend());
    return backend ? backend->Image() : nullptr;
}

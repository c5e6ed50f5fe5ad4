#pragma once
// The Qt side of the device-context layer, for the windowing layer and for tests. System
// code never includes this header.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QRect>
#include <QRegion>

#include "platform/gdi/cdc.h"

class CBitmap;
class CRgn;
class QPainter;
class QPaintDevice;
class QPagedPaintDevice;
class QPrinter;

// A context drawing into an image (kept as Format_RGB32 when it has no alpha). Exact integer
// pixels: no antialiasing.
std::unique_ptr<CDC> CreateImageDC(QImage* image);
// A context over a painter that is already active (a widget's paint event, a printer job).
// The painter's state is saved on creation and restored when the context dies.
std::unique_ptr<CDC> CreatePainterDC(QPainter* painter);
// A context over a window's back buffer: drawing goes into the buffer, and onDirty receives
// each device rectangle that changed, so that the window repaints it from the buffer
// (XOR rubber bands drawn between paints work this way).
std::unique_ptr<CDC> CreateBufferedDC(QImage* buffer, std::function<void(const QRect&)> onDirty);
// A context over a printer; the printer's page is the surface and its resolution the device's.
std::unique_ptr<CDC> CreatePrinterDC(QPrinter* printer);
// The same over any paged device (a PDF writer) at the given resolution.
std::unique_ptr<CDC> CreatePrinterDC(QPagedPaintDevice* device, int dpi);

// Pixels of a bitmap and regions, for the windowing layer and for GDI+.
QImage* BitmapImage(CBitmap& bitmap);
const QImage* BitmapImage(const CBitmap& bitmap);
void SetBitmapImage(CBitmap& bitmap, QImage image);
QRegion& RegionOf(CRgn& region);
const QRegion& RegionOf(const CRgn& region);
// The image a context draws into (null for recording contexts).
QImage* SurfaceImage(CDC& dc);

// A call-logging context (see loggingdc.h) that also draws into an image.
std::unique_ptr<CDC> CreateLoggingImageDC(std::vector<std::string>* log, QImage* image);

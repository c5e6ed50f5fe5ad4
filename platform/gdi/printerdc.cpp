#include <QPrinter>

#include "platform/gdi/painterbackend.h"
#include "platform/gdi/qtbackend.h"

std::unique_ptr<CDC> CreatePrinterDC(QPrinter* printer)
{
    if (!printer) return nullptr;
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer)) return nullptr;
    // A PDF file would otherwise keep pictures and fill tiles as JPEG, whose colours bleed into
    // each other over a few pixels: the page shows them as the screen does.
    painter->setRenderHint(QPainter::LosslessImageRendering);
    const int dpi = printer->resolution();
    const QSize page = printer->pageLayout().paintRectPixels(dpi).size();
    // Nothing reaches beyond the paper: a printer cuts it there, and a preview, which draws
    // each page onto a larger ground, shows the page as the paper gets it. The clip stays
    // beneath every clip the drawing sets.
    const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
    const QPointF origin = printer->fullPage() ? paper.topLeft() : printer->pageRect(QPrinter::DevicePixel).topLeft();
    painter->setClipRect(paper.translated(-origin));
    auto backend = std::make_unique<PainterBackend>(painter.get(), dpi, dpi, page, true);
    backend->SetOwnedPainter(std::move(painter));
    return std::make_unique<CDC>(std::move(backend));
}

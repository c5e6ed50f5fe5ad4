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
    auto backend = std::make_unique<PainterBackend>(painter.get(), dpi, dpi, page, true);
    backend->SetOwnedPainter(std::move(painter));
    return std::make_unique<CDC>(std::move(backend));
}

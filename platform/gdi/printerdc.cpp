#include <QPrinter>

#include "platform/gdi/painterbackend.h"
#include "platform/gdi/qtbackend.h"

std::unique_ptr<CDC> CreatePrinterDC(QPrinter* printer)
{
    if (!printer) return nullptr;
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer)) return nullptr;
    const int dpi = printer->resolution();
    const QSize page = printer->pageLayout().paintRectPixels(dpi).size();
    auto backend = std::make_unique<PainterBackend>(painter.get(), dpi, dpi, page, true);
    backend->SetOwnedPainter(std::move(painter));
    return std::make_unique<CDC>(std::move(backend));
}

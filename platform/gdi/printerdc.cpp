#include <QPagedPaintDevice>
#include <QPrinter>

#include "platform/gdi/painterbackend.h"
#include "platform/gdi/qtbackend.h"

std::unique_ptr<CDC> CreatePrinterDC(QPrinter* printer)
{
    return printer ? CreatePrinterDC(printer, printer->resolution()) : nullptr;
}

std::unique_ptr<CDC> CreatePrinterDC(QPagedPaintDevice* device, int dpi)
{
    if (!device || dpi <= 0) return nullptr;
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(device)) return nullptr;
    // A PDF file would otherwise keep pictures and fill tiles as JPEG, whose colours bleed into
    // each other over a few pixels: the page shows them as the screen does.
    painter->setRenderHint(QPainter::LosslessImageRendering);
    const QPageLayout layout = device->pageLayout();
    const QSize page = layout.paintRectPixels(dpi).size();
    // Nothing reaches beyond the paper: a printer cuts it there, and a preview, which draws
    // each page onto a larger ground, shows the page as the paper gets it. The clip stays
    // beneath every clip the drawing sets. In full-page mode the paint area is the paper.
    const QRect paper = layout.fullRectPixels(dpi);
    painter->setClipRect(paper.translated(-layout.paintRectPixels(dpi).topLeft()));
    auto backend = std::make_unique<PainterBackend>(painter.get(), dpi, dpi, page, true);
    backend->SetOwnedPainter(std::move(painter));
    return std::make_unique<CDC>(std::move(backend));
}

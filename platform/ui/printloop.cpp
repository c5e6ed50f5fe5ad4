#include "platform/ui/printloop.h"

#include <algorithm>
#include <exception>
#include <QByteArray>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>
#include <QToolButton>

#include "platform/gdi/cdc.h"
#include "platform/gdi/qtbackend.h"
#include "platform/base/exceptions.h"
#include "platform/base/safesavefile.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/cwnd_p.h"
#include "platform/ui/dialog.h"
#include "platform/ui/modalfocus_p.h"
#include "platform/ui/view.h"

// The printer Print Setup edits (with the common dialogs).
QPrinter& ApplicationPrinter();

namespace {

void SetUpPrinter(QPrinter& printer, const CPrintInfo& info)
{
    const CPrintDialogState& pd = info.m_pd;
    if (!pd.m_outputFile.IsEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromUtf8(static_cast<const char*>(pd.m_outputFile)));
    } else if (!pd.m_printerName.IsEmpty()) {
        printer.setPrinterName(QString::fromUtf8(static_cast<const char*>(pd.m_printerName)));
    }
    // A page wider than high is the paper turned on its side: the printer is told so, and the
    // size it is given is the paper's own, upright.
    const bool landscape = pd.m_paperWidth > pd.m_paperHeight;
    const QSizeF upright = landscape ? QSizeF(pd.m_paperHeight, pd.m_paperWidth) : QSizeF(pd.m_paperWidth, pd.m_paperHeight);
    const QPageSize size(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    const QMarginsF margins(pd.m_marginLeft, pd.m_marginTop, pd.m_marginRight, pd.m_marginBottom);
    printer.setPageLayout(QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, margins,
                                      QPageLayout::Millimeter));
    printer.setFullPage(false);
    printer.setCopyCount(std::max(1, pd.m_copies));
}

}  // namespace

BOOL IsAnyPrinterInstalled() { return !QPrinterInfo::availablePrinters().isEmpty(); }

CString DefaultPrinterName() { return CString(QPrinterInfo::defaultPrinterName().toUtf8().constData()); }

BOOL IsPrinterAvailable(const CString& name)
{
    return !name.IsEmpty() && !QPrinterInfo::printerInfo(QString::fromUtf8(name.c_str())).isNull();
}

CString PrinterMakeAndModel(const CString& name)
{
    if (name.IsEmpty())
        return CString();
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromUtf8(name.c_str()));
    return info.isNull() ? CString() : CString(info.makeAndModel().toUtf8().constData());
}

namespace {

BOOL ReadPage(const QPrinter& printer, CPrinterPage& page)
{
    const QPageLayout layout = printer.pageLayout();
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    page.name = CString(printer.printerName().toUtf8().constData());
    page.portrait = layout.orientation() == QPageLayout::Portrait;
    page.pageWidth = full.width();
    page.pageHeight = full.height();
    page.printableWidth = paint.width();
    page.printableHeight = paint.height();
    page.offsetX = paint.left();
    page.offsetY = paint.top();
    page.offsetsKnown = TRUE;
    return full.width() > 0.0 && full.height() > 0.0 ? TRUE : FALSE;
}

}  // namespace

BOOL QueryPrinterPage(const CString& name, CPrinterPage& page)
{
    const QPrinterInfo info = name.IsEmpty() ? QPrinterInfo::defaultPrinter()
                                             : QPrinterInfo::printerInfo(QString::fromUtf8(name.c_str()));
    if (info.isNull())
        return FALSE;
    const QPrinter printer(info, QPrinter::HighResolution);
    return ReadPage(printer, page);
}

BOOL QueryPrintSetupPage(CPrinterPage& page) { return ReadPage(ApplicationPrinter(), page); }

void SetPrintSetupPage(double width, double height)
{
    const QPageSize size(QSizeF(width, height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    ApplicationPrinter().setPageLayout(
        QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

BOOL CView::DoPreparePrinting(CPrintInfo* info)
{
    if (!info)
        return FALSE;
    // A preview asks for no printer: it shows the pages for the current one.
    if (info->m_bDirect || info->m_bPreview || !info->m_pd.m_outputFile.IsEmpty())
        return TRUE;
    if (CModalDialogHook::Active()) {
        // Scripted runs answer the print dialog as they answer every other one.
        CPrintDialog scripted(FALSE, info->m_pd.m_flags);
        scripted.SetResult(info->m_pd.m_printerName.c_str(), FALSE, info->m_pd.m_copies);
        if (CModalDialogHook::Answer(scripted) != IDOK)
            return FALSE;
        info->m_pd.m_copies = scripted.GetCopies();
        info->m_pd.m_printerName = scripted.GetDeviceName();
        info->m_pd.m_outputFile = scripted.GetOutputFile();
        return TRUE;
    }
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, *info);
    if (!IsAnyPrinterInstalled()) {
        // Without a printer the dialog offers its PDF writer only.
        printer.setOutputFormat(QPrinter::PdfFormat);
    }
    const ui_detail::CModalKeyboardReturn keys;
    QPrintDialog dialog(&printer);
    QPrintDialog::PrintDialogOptions options = QPrintDialog::PrintShowPageSize;
    if (!(info->m_pd.m_flags & PD_NOSELECTION))
        options |= QPrintDialog::PrintSelection;
    if (!(info->m_pd.m_flags & (PD_HIDEPRINTTOFILE | PD_DISABLEPRINTTOFILE)))
        options |= QPrintDialog::PrintToFile;
    if (!(info->m_pd.m_flags & PD_NOPAGENUMS))
        options |= QPrintDialog::PrintPageRange;
    dialog.setOptions(options);
    if (dialog.exec() != QDialog::Accepted)
        return FALSE;
    info->m_pd.m_copies = printer.copyCount();
    info->m_pd.m_printerName = CString(printer.printerName().toUtf8().constData());
    info->m_pd.m_outputFile = CString(printer.outputFileName().toUtf8().constData());
    if (printer.printRange() == QPrinter::Selection)
        info->m_pd.m_flags |= PD_SELECTION;
    else
        info->m_pd.m_flags &= ~PD_SELECTION;
    return TRUE;
}

void CView::OnFilePrint()
{
    CPrintInfo info;
    RunPrintLoop(this, &info);
}

namespace {

// Begin, one OnPrint per page of the chosen range, end; FALSE when the device gives no device
// context. withdraw is called when a page stops half-way, before the job ends.
BOOL PrintPages(CView* view, CPrintInfo* info, QPagedPaintDevice& device, int dpi,
                const std::function<void()>& withdraw)
{
    std::unique_ptr<CDC> dc = CreatePrinterDC(&device, dpi);
    if (!dc)
        return FALSE;
    view->OnBeginPrinting(dc.get(), info);
    const UINT from = std::max(info->GetFromPage(), info->GetMinPage());
    const UINT to = std::min(info->GetToPage(), info->GetMaxPage());
    const QRect paint = device.pageLayout().paintRectPixels(dpi);
    info->m_newPage = [&device] { device.newPage(); };
    try {
        for (UINT page = from; page <= to && info->m_bContinuePrinting; ++page) {
            if (page > from)
                device.newPage();
            info->m_nCurPage = page;
            info->m_rectDraw = RECT{0, 0, paint.width(), paint.height()};
            const int saved = dc->SaveDC();
            view->OnPrint(dc.get(), info);
            dc->RestoreDC(saved);
        }
    } catch (...) {
        // A job that stopped half-way is withdrawn, never handed to the printer as if whole.
        info->m_newPage = nullptr;
        withdraw();
        throw;
    }
    info->m_newPage = nullptr;
    view->OnEndPrinting(dc.get(), info);
    return TRUE;
}

BOOL PrintPages(CView* view, CPrintInfo* info, QPrinter& printer)
{
    return PrintPages(view, info, printer, printer.resolution(), [&printer] { printer.abort(); });
}

// The bytes of a PDF on their way to the file: gathered into blocks, each block written and the
// first failure kept (the PDF writer does not look at what its writes return).
class CheckedFileDevice final : public QIODevice {
public:
    explicit CheckedFileDevice(CFile& file) : m_file(file) {}
    ~CheckedFileDevice() override = default;
    CheckedFileDevice(const CheckedFileDevice&) = delete;
    CheckedFileDevice& operator=(const CheckedFileDevice&) = delete;

    // Writes what is still gathered; the failure, if any write failed, is thrown.
    void Finish()
    {
        WriteGathered();
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        if (m_failure || length < 0)
            return -1;
        m_gathered.append(data, length);
        if (m_gathered.size() >= kBlock)
            WriteGathered();
        return m_failure ? -1 : length;
    }

private:
    static constexpr qsizetype kBlock = 1 << 16;

    void WriteGathered()
    {
        if (m_failure || m_gathered.isEmpty())
            return;
        try {
            m_file.Write(m_gathered.constData(), static_cast<UINT>(m_gathered.size()));
        } catch (...) {
            m_failure = std::current_exception();
        }
        m_gathered.clear();
    }

    CFile& m_file;
    QByteArray m_gathered;
    std::exception_ptr m_failure;
};

// A print to a file: the pages go to a PDF written beside the file and put in its place only
// when every byte of it was written, so that a print onto a full disk leaves no damaged file and
// any file that was there stays. The failure is thrown as a file exception naming the file.
BOOL PrintToFile(CView* view, CPrintInfo* info, const QPrinter& printer)
{
    const QByteArray target = printer.outputFileName().toUtf8();
    CSafeSaveFile file;
    CFileException error;
    if (!file.Open(target.constData(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &error)) {
        error.m_strFileName = CString(target.constData());
        throw error;
    }
    BOOL printed = FALSE;
    try {
        CheckedFileDevice device(file);
        device.open(QIODevice::WriteOnly);
        {
            QPdfWriter pdf(&device);
            pdf.setResolution(printer.resolution());
            pdf.setPageLayout(printer.pageLayout());
            pdf.setTitle(printer.docName());
            pdf.setCreator(printer.creator());
            printed = PrintPages(view, info, pdf, pdf.resolution(), [] {});
        }
        device.Finish();
        if (!printed) {
            file.Abort();
            return FALSE;
        }
        file.Commit();
    } catch (CFileException& e) {
        file.Abort();
        e.m_strFileName = CString(target.constData());
        throw;
    } catch (...) {
        file.Abort();
        throw;
    }
    return printed;
}

// Whether the printer takes pages for the file it names rather than for the preview's screen.
bool PrintsToFile(QPrinter& printer)
{
    const QPaintEngine* engine = printer.paintEngine();
    return !printer.outputFileName().isEmpty() && engine && engine->type() == QPaintEngine::Pdf;
}

}  // namespace

BOOL RunPrintLoop(CView* view, CPrintInfo* info)
{
    if (!view || !info || !view->OnPreparePrinting(info))
        return FALSE;
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, *info);
    if (info->m_pd.m_outputFile.IsEmpty() && info->m_pd.m_printerName.IsEmpty() && !IsAnyPrinterInstalled())
        return FALSE;
    if (PrintsToFile(printer))
        return PrintToFile(view, info, printer);
    return PrintPages(view, info, printer);
}

BOOL RunPrintPreview(CView* view, CPrintInfo* info)
{
    if (!view || !info)
        return FALSE;
    info->m_bPreview = TRUE;
    if (!view->OnPreparePrinting(info))
        return FALSE;
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, *info);
    // Without a printer the pages are those of the PDF writer.
    if (info->m_pd.m_printerName.IsEmpty() && !IsAnyPrinterInstalled())
        printer.setOutputFormat(QPrinter::PdfFormat);
    QWidget* owner = view->GetSafeHwnd() ? ui_detail::WidgetOf(view)->window() : nullptr;
    // The keys go back to the drawing when the preview closes, by Escape as by a button.
    const ui_detail::CModalKeyboardReturn keys;
    QPrintPreviewDialog dialog(&printer, owner);
    // A Close button leads the tool bar and Print follows it, so that both stay in view where the
    // screen is too narrow for the whole bar and its overflow takes the rest.
    if (auto* bar = dialog.findChild<QToolBar*>()) {
        QAction* first = bar->actions().value(0);
        for (QAction* action : bar->actions()) {
            if (action->text().remove('&') == QStringLiteral("Print")) {
                bar->removeAction(action);
                bar->insertAction(first, action);
                first = action;
                break;
            }
        }
        auto* close = new QAction(QStringLiteral("Close"), &dialog);
        close->setToolTip(QStringLiteral("Close the preview"));
        QObject::connect(close, &QAction::triggered, &dialog, &QDialog::reject);
        bar->insertAction(first, close);
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(close)))
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    // Asked again for every zoom and for Print; a stop (Escape) ends only that rendering. A print
    // to a file that could not be written is told once the preview has closed.
    std::exception_ptr fileFailure;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [view, info, &fileFailure](QPrinter* target) {
        info->m_bContinuePrinting = TRUE;
        try {
            if (PrintsToFile(*target))
                PrintToFile(view, info, *target);
            else
                PrintPages(view, info, *target);
        } catch (const CFileException&) {
            fileFailure = std::current_exception();
        } catch (const CException&) {
        }
    });
    dialog.exec();
    if (fileFailure)
        std::rethrow_exception(fileFailure);
    return TRUE;
}

void CView::OnFilePrintPreview()
{
    CPrintInfo info;
    RunPrintPreview(this, &info);
}

#include <gtest/gtest.h>

#include <QPrinter>
#include <QTemporaryDir>
#include <QtGlobal>
#include <string>
#include <vector>

#include "platform/gdi/qtbackend.h"

namespace {
std::vector<std::string> g_warnings;
void Collect(QtMsgType, const QMessageLogContext&, const QString& text) { g_warnings.push_back(text.toStdString()); }
} // namespace

// A printer's device context owns its painter: ending it leaves no saved painter state behind,
// which the toolkit would report at the end of every print and of the program.
TEST(PrinterDC, EndsItsPainterWithNothingSaved)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("page.pdf"));
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(Collect);
    {
        std::unique_ptr<CDC> dc = CreatePrinterDC(&printer);
        ASSERT_NE(dc, nullptr);
        dc->MoveTo(10, 10);
        dc->LineTo(200, 200);
    }
    qInstallMessageHandler(previous);
    for (const std::string& w : g_warnings)
        EXPECT_EQ(w.find("saved states"), std::string::npos) << w;
}

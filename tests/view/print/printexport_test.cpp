// The printed page carries what the picture export shows: a drawing of every kind printed to a
// PDF file through the view's print loop, on the paper of a run that never opened Print Setup,
// and the same drawing exported as a picture at the same resolution lay their ink within 0.2 mm
// of each other, in every display mode of the print and in the print preview. The pages and the
// pictures stay in the test's output folder, to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <QApplication>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>

#include "dialogs/formats/bitmapexportdlg.h"
#include "document/core/orladoc.h"
#include "document/core/rasterexport.h"
#include "document/settings/globalobjects.h"
#include "platform/image/kvimage.h"
#include "platform/ui/printloop.h"
#include "dimensions/dim.h"
#include "shapes/compound/group.h"
#include "shapes/core/shape.h"
#include "tests/support/drawingview.h"
#include "tests/support/everykinddrawing.h"
#include "tests/support/testoutput.h"
#include "view/orlaview.h"
#include "view/viewids.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDpi = 300;
constexpr double kMmPerInch = 25.4;
// How near the ink of one must lie to the other's, and how much of it must.
constexpr double kNearMm = 0.2;
constexpr double kAgreement = 0.95;
// Ink is anything visibly darker than the paper: pale fills count as much as black lines.
constexpr int kPaperLevel = 235;

bool IsInk(QRgb p) { return std::min({qRed(p), qGreen(p), qBlue(p)}) < kPaperLevel; }

// The share of a's ink with ink of b within the radius (pixels); b's pixels are placed over a's
// from the top-left corner, and beyond b there is no ink.
double ShareNear(const QImage& a, const QImage& b, double radius)
{
    const int w = a.width(), h = a.height();
    const int r = static_cast<int>(std::floor(radius));
    std::vector<QPoint> disk;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= radius * radius)
                disk.emplace_back(dx, dy);
    std::vector<char> near(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    for (int y = 0; y < std::min(h, b.height()); ++y)
        for (int x = 0; x < std::min(w, b.width()); ++x)
            if (IsInk(b.pixel(x, y)))
                for (const QPoint& d : disk) {
                    const int nx = x + d.x(), ny = y + d.y();
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h)
                        near[static_cast<std::size_t>(ny) * static_cast<std::size_t>(w) + static_cast<std::size_t>(nx)] = 1;
                }
    long ink = 0, met = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (IsInk(a.pixel(x, y))) {
                ++ink;
                met += near[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
            }
    return ink > 0 ? static_cast<double>(met) / static_cast<double>(ink) : 0.0;
}

// Both ways at least the agreed share, at a radius of so many pixels.
void ExpectAgreement(const QImage& printed, const QImage& exported, double radius)
{
    const double printedNear = ShareNear(printed, exported, radius);
    const double exportedNear = ShareNear(exported, printed, radius);
    EXPECT_GE(printedNear, kAgreement) << "of the printed ink near the export's";
    EXPECT_GE(exportedNear, kAgreement) << "of the exported ink near the print's";
}

// The dimensions go: their texts and arrowheads are filled by their own rule, whatever their
// brush says, and so have no form without a fill to compare an outline print with.
void RemoveDimensions(CShapeList* shapes)
{
    for (POSITION pos = shapes->GetHeadPosition(); pos;) {
        const POSITION at = pos;
        CShape* shape = shapes->GetNextShape(pos);
        if (dynamic_cast<CDim*>(shape)) {
            shapes->RemoveAt(at);
            delete shape;
        }
    }
}

// Every shape without its fill, pens kept.
void ClearFills(CShapeList* shapes)
{
    for (POSITION pos = shapes->GetHeadPosition(); pos;) {
        CShape* shape = shapes->GetNextShape(pos);
        if (CShapeList* members = shape->GroupMembers())
            ClearFills(members);
        else
            shape->SetBrushRecalc(CShapeBrush());
    }
}

class PrintExportFixture : public DrawingViewTest {
protected:
    PrintExportFixture() : DrawingViewTest(800, 600) {}
    void SetUpDrawing() override
    {
        doc->m_scale = 1.0;
        doc->m_sheetRect = CDRect(-15, 30, 35, -15);
        testsupport::AddEveryKind(*doc);
        // The print options as a new drawing has them: text kept as the driver's text, painted
        // fills through the printer's ordinary drawing.
        frame.display.SetDefaults();
        doc->SetFrameLink(&frame);
        outDir = TestOutputFolder("view/print");
    }
    void TearDownDrawing() override { doc->SetFrameLink(nullptr); }

    // The drawing's media as the picture export writes it; the file beside the pages.
    QImage Exported(const std::string& name)
    {
        CKVImage picture;
        EXPECT_EQ(RenderDrawingImage(*doc, kBitmapExtentMedia, kDpi, RGB(255, 255, 255), &picture), 0);
        const fs::path file = outDir / (name + ".png");
        EXPECT_TRUE(picture.SaveFile(file.string().c_str(), kImageFormatPng));
        return QImage(QString::fromStdString(file.string()));
    }

    // The first page printed to a PDF file, rendered at the export's resolution.
    QImage Printed(const std::string& name)
    {
        const fs::path pdf = outDir / (name + ".pdf");
        fs::remove(pdf);
        CPrintInfo info;
        info.m_pd.m_outputFile = pdf.string().c_str();
        EXPECT_TRUE(RunPrintLoop(view, &info));
        const std::string command = "pdftoppm -r " + std::to_string(kDpi) + " -f 1 -l 1 -singlefile -png '" +
                                    pdf.string() + "' '" + (outDir / name).string() + "'";
        if (std::system(command.c_str()) != 0)
            return QImage();
        return QImage(QString::fromStdString((outDir / (name + ".png")).string()));
    }

    NoToolFrameLink frame;
    CKVGlobalObjects objects;
    fs::path outDir;
};

TEST_F(PrintExportFixture, ThePrintedPageCarriesWhatThePictureExportShows)
{
    // The paper of a run that never opened Print Setup: the PDF writer's, with no margin of its
    // own, so the sheet lies at the paper's corner.
    view->TakePrinterPaper();
    const CDocPrintValues& v = doc->Output().printValues;
    EXPECT_EQ(v.marginLeft, 0.0);
    EXPECT_EQ(v.marginTop, 0.0);
    const double radius = kNearMm * kDpi / kMmPerInch;
    const QImage exported = Exported("export");
    ASSERT_FALSE(exported.isNull());
    const struct {
        const char* name;
        int mode;
    } modes[] = {
        {"fills-then-outlines", kPrintFillsThenOutlines},
        {"each-shape-whole", kPrintEachShapeWhole},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        view->SetDisplayMode(m.mode);
        const QImage printed = Printed(std::string("print-") + m.name);
        ASSERT_FALSE(printed.isNull());
        ExpectAgreement(printed, exported, radius);
        // The picture's red pixel, 2 mm square round (2, 4), keeps its colour on the page.
        const QRgb red = printed.pixel(static_cast<int>((2.0 - doc->m_sheetRect.left) * kDpi / kMmPerInch),
                                       static_cast<int>((doc->m_sheetRect.top - 4.0) * kDpi / kMmPerInch));
        EXPECT_GT(qRed(red), 200);
        EXPECT_LT(qGreen(red), 60);
    }
    // Outlines only, the page holds what the export shows of the drawing without its fills.
    RemoveDimensions(&doc->m_drawing.m_shapes);
    view->SetDisplayMode(kPrintOutlinesOnly);
    const QImage printed = Printed("print-outlines-only");
    ASSERT_FALSE(printed.isNull());
    ClearFills(&doc->m_drawing.m_shapes);
    ExpectAgreement(printed, Exported("export-outlines"), radius);
}

// File > Print Preview shows the page File > Print prints: the previewed page, shown at the
// export's resolution, carries the exported ink as the printed page does.
TEST_F(PrintExportFixture, PrintPreviewShowsWhatThePictureExportShows)
{
    view->SetDisplayMode(kPrintFillsThenOutlines);
    const QImage exported = Exported("export");
    ASSERT_FALSE(exported.isNull());
    QImage page;
    int tries = 0;
    std::function<void()> look = [&] {
        QPrintPreviewDialog* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QPrintPreviewDialog*>(w); d && d->isVisible())
                dialog = d;
        QPrintPreviewWidget* pane = dialog ? dialog->findChild<QPrintPreviewWidget*>() : nullptr;
        if (pane == nullptr || pane->pageCount() == 0) {
            if (++tries < 250)
                QTimer::singleShot(20, look);
            else if (dialog)
                dialog->reject();
            return;
        }
        // The whole page in view, a printer's dot to a pixel: the preview's hundred per cent
        // is the screen's own resolution.
        pane->setZoomMode(QPrintPreviewWidget::CustomZoom);
        pane->setZoomFactor(static_cast<double>(kDpi) / pane->logicalDpiX());
        dialog->resize(QSize(2800, 3900));
        QApplication::processEvents();
        page = pane->grab().toImage();
        dialog->reject();
    };
    QTimer::singleShot(0, look);
    EXPECT_TRUE(view->OnCmdMsg(ID_FILE_PRINT_PREVIEW, nullptr));
    ASSERT_FALSE(page.isNull()) << "no preview was shown";
    // The paper is the white in the grey around it.
    QRect paper;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) == qRgb(255, 255, 255))
                paper |= QRect(x, y, 1, 1);
    ASSERT_FALSE(paper.isEmpty());
    const QImage shown = page.copy(paper);
    shown.save(QString::fromStdString((outDir / "preview.png").string()));
    const CDocPrintValues& v = doc->Output().printValues;
    const double pixelsPerMm = shown.width() / v.pageWidth;
    EXPECT_NEAR(pixelsPerMm, kDpi / kMmPerInch, 0.1);
    ExpectAgreement(shown, exported, kNearMm * pixelsPerMm);
}

}  // namespace

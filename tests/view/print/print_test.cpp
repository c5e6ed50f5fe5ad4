// The view prints a small drawing to PDF (plain, centred, in tiles) and walks it into the
// machine-language writer; the pages are rendered back to pictures and the ink is looked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <QApplication>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>

#include "board/pad.h"
#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"
#include "document/settings/globalobjects.h"
#include "dialogs/output/outputdlgids.h"
#include "dialogs/setup/printerpageopt.h"
#include "platform/base/exceptions.h"
#include "platform/base/inputqueue.h"
#include "platform/base/messageservice.h"
#include "platform/base/numbertext.h"
#include "platform/gdi/loggingdc.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "platform/ui/printloop.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/singlepoint.h"
#include "shapes/drawing/layer.h"
#include "shapes/lines/line.h"
#include "shapes/curves/polycurve.h"
#include "fills/tilefillvar.h"
#include "shell/kvwinapp.h"
#include "tests/output/writer/writerrig.h"
#include "tests/support/scratchmount.h"
#include "tests/support/testoutput.h"
#include "view/orlaview.h"
#include "tests/support/drawingview.h"
#include "tests/support/everykinddrawing.h"
#include "text/text.h"

namespace fs = std::filesystem;

namespace {

// Pages are rendered at this many pixels per inch.
constexpr int kRenderDpi = 50;
constexpr double kPxPerMm = kRenderDpi / 25.4;

// The document's frame: its display settings, and every prompt with what the view showed then.
class RecordingFrame : public NoToolFrameLink {
public:
    void SetPrompt(int id) override
    {
        if (onPrompt)
            onPrompt(id);
    }
    void RefreshToolPalette() override { ++paletteRefreshes; }

    std::function<void(int)> onPrompt;
    int paletteRefreshes = 0;
};

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

class PrintFixture : public DrawingViewTest {
protected:
    PrintFixture() : DrawingViewTest(800, 600) {}
    void SetUpDrawing() override
    {
        doc->m_scale = 1.0;
        doc->m_sheetRect = CDRect(0, 100, 100, 0);
        view->SetDisplayMode(kPrintOutlinesOnly);
        doc->Output().printValues.pageWidth = 100;
        doc->Output().printValues.pageHeight = 100;
        // Without a printer the pages take the paper of Print Setup.
        SetPrintSetupPage(100, 100);
        outDir = TestOutputFolder("view/print");
    }

    void AddSquare(double left, double bottom, double side, COLORREF colour = RGB(0, 0, 0), int layer = 0)
    {
        const CShapePen pen(kPenStylePlain, 1.0, kDefaultPenPitch, colour, 0);
        const CDPoint c[5] = {{left, bottom}, {left + side, bottom}, {left + side, bottom + side},
                              {left, bottom + side}, {left, bottom}};
        for (int i = 0; i < 4; ++i)
            doc->m_drawing.AddShape(new CLine(c[i], c[i + 1], &pen, nullptr, layer));
    }

    // Prints to a PDF and renders its pages; returns the pictures in page order.
    std::vector<QImage> PrintAndRender(const std::string& name)
    {
        const fs::path pdf = outDir / (name + ".pdf");
        fs::remove(pdf);
        for (const auto& e : fs::directory_iterator(outDir))
            if (e.path().filename().string().rfind(name + "-", 0) == 0)
                fs::remove(e.path());
        CPrintInfo info;
        info.m_pd.m_outputFile = pdf.string().c_str();
        EXPECT_TRUE(RunPrintLoop(view, &info));
        std::vector<QImage> images;
        const std::string command = "pdftoppm -r " + std::to_string(kRenderDpi) + " -png '" + pdf.string() + "' '" +
                                    (outDir / name).string() + "'";
        if (std::system(command.c_str()) != 0)
            return images;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(outDir))
            if (e.path().filename().string().rfind(name + "-", 0) == 0 && e.path().extension() == ".png")
                files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files)
            images.emplace_back(QString::fromStdString(f.string()));
        return images;
    }

    // Dark pixels in a box of page millimetres (x across, y down from the top).
    static int InkIn(const QImage& image, double x0, double y0, double x1, double y1)
    {
        int dark = 0;
        for (int y = static_cast<int>(y0 * kPxPerMm); y < static_cast<int>(y1 * kPxPerMm) && y < image.height(); ++y)
            for (int x = static_cast<int>(x0 * kPxPerMm); x < static_cast<int>(x1 * kPxPerMm) && x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    ++dark;
        return dark;
    }
    // Ink along a vertical and a horizontal edge of a square from (x0, y0) to (x1, y1) on the page.
    static void ExpectSquareAt(const QImage& image, double x0, double y0, double x1, double y1)
    {
        const double mid = (y0 + y1) / 2, midX = (x0 + x1) / 2;
        EXPECT_GT(InkIn(image, x0 - 1.5, mid - 2, x0 + 1.5, mid + 2), 0) << "left edge";
        EXPECT_GT(InkIn(image, x1 - 1.5, mid - 2, x1 + 1.5, mid + 2), 0) << "right edge";
        EXPECT_GT(InkIn(image, midX - 2, y0 - 1.5, midX + 2, y0 + 1.5), 0) << "top edge";
        EXPECT_EQ(InkIn(image, x0 + 3, y0 + 3, x1 - 3, y1 - 3), 0) << "inside";
    }

    fs::path outDir;
};

TEST_F(PrintFixture, FullSizePrintPutsTheMediaCornerAtThePageCorner)
{
    AddSquare(30, 30, 40);
    RecordingFrame frame;
    doc->SetFrameLink(&frame);
    // Both print quality modes 2 draw through the smoothing path; the page must look the same.
    for (const bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smoothed" : "plain");
        frame.display.m_printVector = smooth ? 2 : 1;
        frame.display.m_printBitmap = 2;
        const std::vector<QImage> images = PrintAndRender(smooth ? "smoothed" : "plain");
        ASSERT_EQ(images.size(), 1u);
        ASSERT_NEAR(images[0].width(), 100 * kPxPerMm, 2);
        ExpectSquareAt(images[0], 30, 30, 70, 70);
    }
    doc->SetFrameLink(nullptr);
}

// A pattern-filled square far larger than its tiles prints its pattern over the whole of it, as
// the screen shows it, whatever its size.
TEST_F(PrintFixture, ALargePatternFilledSquarePrintsItsPatternAllOver)
{
    RecordingFrame frame;
    doc->SetFrameLink(&frame);
    view->SetDisplayMode(kPrintFillsThenOutlines);
    const CShapePen pen(kPenStylePlain, 0.5, kDefaultPenPitch, RGB(0, 0, 0), 0);
    CShapeBrush brush(kFillPattern);
    auto* pattern = static_cast<CPatternFillVar*>(brush.EditFill());
    // One stroke across each 10 mm tile, from corner to corner.
    pattern->m_pattern.reset(new CLine(CDPoint(0, 0), CDPoint(10, 10), &pen, nullptr, 1));
    pattern->m_sizeMode = kTileFixedSize;
    pattern->m_keepAspect = 0;
    pattern->m_tileWidth = pattern->m_tileHeight = 10.0;
    constexpr double kSide = 200.0, kPage = kSide + 20.0;
    doc->m_sheetRect = CDRect(0, kPage, kPage, 0);
    doc->Output().printValues.pageWidth = kPage;
    doc->Output().printValues.pageHeight = kPage;
    SetPrintSetupPage(kPage, kPage);
    auto* square = new CPolyCurve(pen, brush, 0);
    square->SetRect(CDRect(10, 10 + kSide, 10 + kSide, 10));
    square->Recalc();
    doc->m_drawing.AddShape(square);
    const std::vector<QImage> images = PrintAndRender("pattern_square");
    ASSERT_EQ(images.size(), 1u);
    // Every 20 mm cell well inside the outline carries part of the pattern.
    for (double x = 15.0; x + 20.0 <= kSide + 5.0; x += 20.0)
        for (double y = 15.0; y + 20.0 <= kSide + 5.0; y += 20.0)
            EXPECT_GT(InkIn(images[0], x, y, x + 20.0, y + 20.0), 0) << x << "," << y;
    doc->SetFrameLink(nullptr);
}

// File > Print Preview shows, in the preview window, the page File > Print would print.
TEST_F(PrintFixture, PrintPreviewShowsThePageThatWouldPrint)
{
    // The dark pixels of the previewed page, and how many pages the window shows.
    auto preview = [&](int& pages) {
        int dark = -1;
        int tries = 0;
        pages = 0;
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
            pages = pane->pageCount();
            pane->fitInView();
            QApplication::processEvents();
            const QImage image = pane->grab().toImage();
            dark = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 60)
                        ++dark;
            dialog->reject();
        };
        QTimer::singleShot(0, look);
        EXPECT_TRUE(view->OnCmdMsg(ID_FILE_PRINT_PREVIEW, nullptr));
        return dark;
    };
    int pages = 0;
    const int empty = preview(pages);
    EXPECT_EQ(pages, 1);
    AddSquare(30, 30, 40);
    const int square = preview(pages);
    EXPECT_EQ(pages, 1);
    EXPECT_GT(square, empty + 50) << "the square is not on the previewed page";
    // A square on a layer switched off is not previewed, as it would not print.
    doc->m_drawing.m_layers.EnsureBoardLayers(TRUE);
    AddSquare(5, 5, 90, RGB(0, 0, 0), kLayerMakeSolderSide);
    EXPECT_LT(preview(pages), square + (square - empty) / 2) << "the hidden layer is on the previewed page";
}

// A layer switched off stays off the page as it stays off the screen: the tool paths Make PCB
// leaves on its hidden make layer are not printed over the board. Switched on, they print.
TEST_F(PrintFixture, HiddenLayersStayOffThePage)
{
    doc->m_drawing.m_layers.EnsureBoardLayers(TRUE);
    CLayer* make = doc->m_drawing.m_layers.FindById(kLayerMakeSolderSide);
    ASSERT_NE(make, nullptr);
    ASSERT_FALSE(make->m_visible);
    AddSquare(10, 10, 30);
    AddSquare(60, 60, 30, RGB(0, 0, 0), kLayerMakeSolderSide);
    std::vector<QImage> images = PrintAndRender("hidden-layer");
    ASSERT_EQ(images.size(), 1u);
    ExpectSquareAt(images[0], 10, 60, 40, 90);
    EXPECT_EQ(InkIn(images[0], 55, 5, 95, 45), 0) << "the hidden layer was printed";
    make->m_visible = 1;
    images = PrintAndRender("shown-layer");
    ASSERT_EQ(images.size(), 1u);
    ExpectSquareAt(images[0], 60, 10, 90, 40);
}

TEST_F(PrintFixture, PageFillCoversTheMediaUnderTheDrawing)
{
    AddSquare(30, 30, 40);
    doc->Output().printValues.pageWidth = 120;   // paper beyond the media stays white
    doc->m_drawing.m_background = 1;
    doc->m_drawing.m_backgroundFill = CShapeBrush(kFillSolid, RGB(160, 200, 255));
    const std::vector<QImage> images = PrintAndRender("pagefill");
    ASSERT_EQ(images.size(), 1u);
    const QRgb fill = images[0].pixel(static_cast<int>(10 * kPxPerMm), static_cast<int>(10 * kPxPerMm));
    EXPECT_EQ(qRed(fill), 160);
    EXPECT_EQ(qGreen(fill), 200);
    EXPECT_EQ(qBlue(fill), 255);
    EXPECT_EQ(images[0].pixel(static_cast<int>(110 * kPxPerMm), static_cast<int>(50 * kPxPerMm)), qRgb(255, 255, 255));
    ExpectSquareAt(images[0], 30, 30, 70, 70);   // drawn over the fill, not under it
}

TEST_F(PrintFixture, PrintValuesLiveInTheDocumentForEveryView)
{
    AddSquare(30, 30, 40);
    for (POSITION pos = doc->m_drawing.m_shapes.GetHeadPosition(); pos;)
        doc->Selection().AddShape(doc->m_drawing.m_shapes.GetNextShape(pos));
    doc->m_drawVar.m_printPercent = 50;
    doc->Output().options.m_printCopies = 3;
    doc->Output().printValues.centre = TRUE;
    CPrintInfo info;
    info.m_pd.m_outputFile = (outDir / "values.pdf").string().c_str();
    ASSERT_TRUE(view->OnPreparePrinting(&info));
    EXPECT_EQ(info.m_pd.m_copies, 3);
    // The print chose the selection; the document keeps that for the next print of any view.
    EXPECT_TRUE(doc->Output().printValues.selectionOnly);

    auto* second = static_cast<COrlaView*>(RUNTIME_CLASS(COrlaView)->CreateObject());
    doc->AddView(second);
    const CPrintValues seen = second->DocumentPrintValues();
    EXPECT_EQ(seen.percent, 50);
    EXPECT_EQ(seen.copies, 3);
    EXPECT_TRUE(seen.centre);
    EXPECT_TRUE(seen.selectionOnly);
    CPrintInfo again;
    ASSERT_TRUE(second->SetPrintMapping(&again));
    EXPECT_EQ(second->PrintMapping().scale, 0.5);
    EXPECT_EQ(second->PrintMapping().offsetX, view->PrintMapping().offsetX);

    // What the second view stores, the first one prints with.
    CPrintValues changed = seen;
    changed.percent = 25;
    changed.fit = TRUE;
    second->StoreDocumentPrintValues(changed);
    EXPECT_EQ(doc->m_drawVar.m_printPercent, 25);   // where the drawing file keeps them
    EXPECT_EQ(doc->Output().options.m_printFit, 1);
    ASSERT_TRUE(view->SetPrintMapping(&again));
    EXPECT_EQ(view->PrintMapping().scale, 0.25);
    doc->RemoveView(second);
    delete second;
}

TEST_F(PrintFixture, PreviewSilhouetteHoldsUntilAKeyOrAButton)
{
    AddSquare(30, 30, 40);
    RecordingFrame frame;
    frame.display.m_boardColour = RGB(200, 200, 200);
    doc->SetFrameLink(&frame);
    doc->SetPrompt(IDS_SELECT_A_TOOL);
    struct Seen {
        int prompt;
        BOOL preview;
        bool captured;
        std::size_t queued;
    };
    std::vector<Seen> seen;
    std::vector<std::string> silhouettePaint;
    MSG press;
    frame.onPrompt = [&](int id) {
        if (id == kPromptRedrawing && view->IsSilhouettePreview()) {
            silhouettePaint.clear();
            auto dc = CreateLoggingDC(&silhouettePaint);
            view->OnDraw(dc.get());
        }
        if (id == kPromptExitPreview)
            CInputQueue::Instance().Post(press);   // pressed while the preview waits
        seen.push_back({id, view->IsSilhouettePreview(), CWnd::GetCapture() == view, CInputQueue::Instance().Size()});
    };
    for (const MSG pressed : {MSG{WM_KEYDOWN, 'A', 0}, MSG{WM_LBUTTONDOWN, 0, 0}, MSG{WM_RBUTTONDOWN, 0, 0}}) {
        SCOPED_TRACE(pressed.message);
        press = pressed;
        seen.clear();
        CInputQueue::Instance().Clear();
        const int refreshes = frame.paletteRefreshes;
        SendFrameCommand(opened, kCmdPreviewSilhouette);
        ASSERT_EQ(seen.size(), 4u);
        // Shown as a silhouette, then waiting with the mouse captured, then drawn again.
        EXPECT_EQ(seen[0].prompt, kPromptRedrawing);
        EXPECT_TRUE(seen[0].preview);
        EXPECT_EQ(seen[1].prompt, kPromptExitPreview);
        EXPECT_TRUE(seen[1].captured);
        EXPECT_EQ(seen[2].prompt, kPromptRedrawing);
        EXPECT_FALSE(seen[2].preview);
        EXPECT_FALSE(seen[2].captured);
        EXPECT_EQ(seen[2].queued, 0u);   // the press ended the preview and went no further
        EXPECT_EQ(seen[3].prompt, IDS_SELECT_A_TOOL);
        EXPECT_EQ(frame.paletteRefreshes, refreshes + 2);
        // The paper of the silhouette paint is the silhouette colour, not the paper colour.
        std::string fills;
        for (const std::string& line : silhouettePaint)
            if (line.rfind("SetBkColor", 0) == 0)   // solid fills set the background colour
                fills += Lower(line) + "\n";
        EXPECT_NE(fills.find("ffffff"), std::string::npos) << fills;
        EXPECT_EQ(fills.find("c8c8c8"), std::string::npos) << fills;
    }
    doc->SetFrameLink(nullptr);
}

TEST_F(PrintFixture, CentredHalfSizePrintCentresTheDrawingOnThePage)
{
    AddSquare(0, 60, 40);   // top-left of the media: away from where it ends up
    doc->Output().printValues.centre = TRUE;
    doc->m_drawVar.m_printPercent = 50;
    const std::vector<QImage> images = PrintAndRender("centred");
    ASSERT_EQ(images.size(), 1u);
    ExpectSquareAt(images[0], 40, 40, 60, 60);
    EXPECT_EQ(InkIn(images[0], 0, 0, 30, 30), 0);
}

TEST_F(PrintFixture, TiledPrintGivesOnePagePerTileWithItsPartOfTheDrawing)
{
    AddSquare(30, 30, 40);
    CDocPrintValues& v = doc->Output().printValues;
    v.pageWidth = 60;
    v.pageHeight = 60;
    v.tiling = TRUE;
    const std::vector<QImage> images = PrintAndRender("tiles");
    ASSERT_EQ(images.size(), 4u);
    EXPECT_EQ(v.tilesPerColumn, 2);
    // Page 1 is the top-left tile: the square's top-left corner at (30, 30) on the paper.
    EXPECT_GT(InkIn(images[0], 28, 40, 32, 50), 0);
    EXPECT_GT(InkIn(images[0], 40, 28, 50, 32), 0);
    EXPECT_EQ(InkIn(images[0], 0, 0, 25, 60), 0);
    // Page 2 is below it: the bottom-left corner 10 mm down the page.
    EXPECT_GT(InkIn(images[1], 28, 0, 32, 8), 0);
    EXPECT_GT(InkIn(images[1], 40, 8, 50, 12), 0);
    EXPECT_EQ(InkIn(images[1], 0, 15, 60, 60), 0);
    // Page 3 is the top-right tile: the right edge at 70 - 60 = 10 mm.
    EXPECT_GT(InkIn(images[2], 8, 40, 12, 50), 0);
}

TEST_F(PrintFixture, APrintFromTheMenusKeepsPrintSetupsPaperAsShownAndTilesWhatDoesNotFit)
{
    CKVGlobalObjects objects;
    // A landscape sheet with a mark in each corner; without a printer the paper is Print
    // Setup's, first on its side as large as the sheet.
    doc->m_sheetRect = CDRect(0, 100, 150, 0);
    SetPrintSetupPage(150, 100);
    for (const CDPoint& corner : {CDPoint(5, 5), CDPoint(135, 5), CDPoint(5, 85), CDPoint(135, 85)})
        AddSquare(corner.x, corner.y, 10);
    view->TakePrinterPaper();
    EXPECT_FALSE(doc->Output().printValues.tiling);
    std::vector<QImage> images = PrintAndRender("landscape");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_GT(images[0].width(), images[0].height());
    ExpectSquareAt(images[0], 5, 5, 15, 15);
    ExpectSquareAt(images[0], 135, 5, 145, 15);
    ExpectSquareAt(images[0], 5, 85, 15, 95);
    ExpectSquareAt(images[0], 135, 85, 145, 95);

    // At twice the size the sheet no longer fits the paper: four tiles, every corner printed.
    doc->m_drawVar.m_printPercent = 200.0;
    view->TakePrinterPaper();
    EXPECT_TRUE(doc->Output().printValues.tiling);
    images = PrintAndRender("landscape_tiles");
    ASSERT_EQ(images.size(), 4u);
    int marked = 0;
    for (const QImage& page : images) {
        EXPECT_GT(page.width(), page.height());
        if (InkIn(page, 0, 0, page.width() / kPxPerMm, page.height() / kPxPerMm) > 0)
            ++marked;
    }
    EXPECT_EQ(marked, 4);

    // Paper Print Setup shows upright stays upright, though the sheet is landscape: the pages
    // are what the dialog showed, and the sheet that is wider than them goes on tiles.
    doc->m_drawVar.m_printPercent = 100.0;
    SetPrintSetupPage(100, 150);
    view->TakePrinterPaper();
    EXPECT_TRUE(doc->Output().printValues.tiling);
    EXPECT_LT(doc->Output().printValues.pageWidth, doc->Output().printValues.pageHeight);
    images = PrintAndRender("portrait_paper");
    ASSERT_EQ(images.size(), 2u);
    for (const QImage& page : images)
        EXPECT_LT(page.width(), page.height());
    // The left-hand corners on the first page, the right-hand ones on the second.
    EXPECT_GT(InkIn(images[0], 0, 0, 100, 150), 0);
    EXPECT_GT(InkIn(images[1], 0, 0, 100, 150), 0);
}

TEST_F(PrintFixture, TileLayoutsThatCannotEndAreRefused)
{
    CDocPrintValues& v = doc->Output().printValues;
    v.tiling = TRUE;
    v.pageWidth = 60;
    v.pageHeight = 60;
    for (double overlap : {30.0, 29.9999}) {   // no paper left, or a hair of it per tile
        v.overlap = overlap;
        CScriptedAnswerer answers;
        CPrintInfo info;
        EXPECT_FALSE(view->SetPrintMapping(&info)) << overlap;
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_INVALID_VALUE}) << overlap;
    }
}

TEST_F(PrintFixture, ZeroScaleIsRefusedAndPrintsNothing)
{
    AddSquare(30, 30, 40);
    doc->m_drawVar.m_printPercent = 0;
    CScriptedAnswerer answers;
    CPrintInfo info;
    info.m_pd.m_outputFile = (outDir / "refused.pdf").string().c_str();
    fs::remove(outDir / "refused.pdf");
    EXPECT_FALSE(RunPrintLoop(view, &info));
    EXPECT_FALSE(fs::exists(outDir / "refused.pdf"));
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_INVALID_VALUE});
}

bool Logged(const std::vector<std::string>& log, const std::string& call)
{
    return std::find(log.begin(), log.end(), call) != log.end();
}

TEST_F(PrintFixture, PrinterPageMapsHalfSizeInThePrintUnits)
{
    const CShapePen pen(kPenStylePlain, 0.0, kDefaultPenPitch, RGB(0, 0, 0), 0);
    doc->m_drawing.AddShape(new CLine(CDPoint(10, 90), CDPoint(30, 90), &pen, nullptr, 0));
    doc->m_drawVar.m_printPercent = 50;
    struct Case {
        int unitFactor;
        const char* mapMode;
        const char* from;
        const char* to;
    };
    // 10 mm right and 10 mm down at half size: 5 mm each way, y negative down the page.
    const Case cases[] = {
        {kPrintUnitsLoMetric, "SetMapMode(2)", "MoveTo(50, -50)", "LineTo(150, -50)"},
        {kPrintUnitsHiMetric, "SetMapMode(3)", "MoveTo(500, -500)", "LineTo(1500, -500)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitFactor);
        doc->Output().printValues.unitFactor = c.unitFactor;
        CPrintInfo info;
        ASSERT_TRUE(view->SetPrintMapping(&info));
        std::vector<std::string> log;
        auto dc = CreateLoggingDC(&log);
        view->OnPrint(dc.get(), &info);
        EXPECT_TRUE(Logged(log, c.mapMode));
        EXPECT_TRUE(Logged(log, c.from));
        EXPECT_TRUE(Logged(log, c.to));
        // The printer's curve tightness in drawing millimetres, or with that switched off half a
        // printer unit at half size.
        EXPECT_DOUBLE_EQ(view->PrintContext().m_tolerances.m_absTolA, doc->Display()->m_printTightness);
        EXPECT_EQ(doc->Output().printValues.printScale, 0.5);
        doc->Display()->m_printUseTightness = 0;
        ASSERT_TRUE(view->SetPrintMapping(&info));
        EXPECT_DOUBLE_EQ(view->PrintContext().m_tolerances.m_absTolA, 0.5 * 2.0 / c.unitFactor);
        doc->Display()->m_printUseTightness = 1;
    }
}

TEST_F(PrintFixture, FitToPageShrinksTheMediaOntoOnePage)
{
    const CShapePen pen(kPenStylePlain, 0.0, kDefaultPenPitch, RGB(0, 0, 0), 0);
    doc->m_drawing.AddShape(new CLine(CDPoint(10, 90), CDPoint(30, 90), &pen, nullptr, 0));
    CDocPrintValues& v = doc->Output().printValues;
    v.pageWidth = 50;
    v.pageHeight = 80;
    v.tiling = TRUE;
    doc->Output().options.m_printFit = TRUE;
    doc->m_drawVar.m_printPercent = 300;   // fitting decides the scale
    CPrintInfo info;
    ASSERT_TRUE(view->SetPrintMapping(&info));
    EXPECT_FALSE(view->IsTiledMapping());
    EXPECT_EQ(info.GetMaxPage(), 1u);
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    view->OnPrint(dc.get(), &info);
    EXPECT_TRUE(Logged(log, "MoveTo(50, -50)"));
    EXPECT_TRUE(Logged(log, "LineTo(150, -50)"));
}

TEST_F(PrintFixture, OverlapMarksPointOutFromEachTileCorner)
{
    CDocPrintValues& v = doc->Output().printValues;
    v.pageWidth = 60;
    v.pageHeight = 60;
    v.tiling = TRUE;
    v.overlap = 5;
    doc->Output().options.m_printCropMarks = TRUE;
    CPrintInfo info;
    ASSERT_TRUE(view->SetPrintMapping(&info));
    // 50 mm steps over 100 mm of media: two by two.
    EXPECT_EQ(info.GetMaxPage(), 4u);
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    info.m_nCurPage = 1;
    view->OnPrint(dc.get(), &info);
    // The tile's top-left corner sits one overlap into the page; its marks run 5 mm outwards.
    EXPECT_TRUE(Logged(log, "MoveTo(50, -50)"));
    EXPECT_TRUE(Logged(log, "LineTo(0, -50)"));
    EXPECT_TRUE(Logged(log, "LineTo(50, 0)"));
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("MoveTo", 0) == 0; }),
              8);
}

TEST_F(PrintFixture, SolderMaskPrintsTheSolderLayerMirroredInBlack)
{
    const CShapePen red(kPenStylePlain, 1.0, kDefaultPenPitch, RGB(255, 0, 0), 0);
    doc->m_drawing.AddShape(new CLine(CDPoint(10, 50), CDPoint(20, 50), &red, nullptr, kSolderLayer));
    doc->m_drawing.AddShape(new CLine(CDPoint(80, 20), CDPoint(90, 20), &red, nullptr, 0));
    view->SetBoardPrint(TRUE);
    doc->Output().printValues.boardKind = kBoardPrintSolderMask;
    view->PrepareBoardPrint();
    ASSERT_EQ(view->PrintList().CountShapes(), 1);
    const std::vector<QImage> images = PrintAndRender("soldermask");
    view->SetBoardPrint(FALSE);
    ASSERT_EQ(images.size(), 1u);
    // Mirrored about x = 50, the extent's centre: from 80 to 90, 50 mm down.
    EXPECT_GT(InkIn(images[0], 82, 48, 88, 52), 0);
    EXPECT_EQ(InkIn(images[0], 8, 45, 22, 55), 0);
    EXPECT_EQ(InkIn(images[0], 78, 75, 92, 85), 0);   // other layers stay off the mask
    const QRgb ink = images[0].pixel(static_cast<int>(85 * kPxPerMm), static_cast<int>(50 * kPxPerMm));
    EXPECT_LT(qRed(ink), 100);   // black, not the shape's red
}

// Both photo masks hold every copper shape of their side, board text among them, and the copper
// on both sides: the solder side's mask mirrored about the drawing's centre (x = 50 here).
TEST_F(PrintFixture, MasksHoldTheirSidesTextAndTheCopperOnBothSides)
{
    const CShapePen pen(kPenStylePlain, 1.0, kDefaultPenPitch, RGB(0, 0, 0), 0);
    doc->m_drawing.AddShape(new CLine(CDPoint(0, 95), CDPoint(100, 95), &pen, nullptr, kSolderLayer));
    auto* text = new CText();
    text->m_string = "FL";
    text->m_insertion = CDPoint(10, 60);
    text->m_style.EditStyle().m_height = 10.0;
    text->SetLayer(kSolderLayer, nullptr);
    text->Recalc();
    doc->m_drawing.AddShape(text);
    auto* pad = new CPad;
    pad->m_kind = kPadSquare;
    pad->m_sizeX = pad->m_sizeY = 10.0;
    pad->m_drilled = 0;
    pad->m_centre = CDPoint(70, 30);
    pad->SetLayer(kLayerBothSides, nullptr);
    pad->Recalc();
    doc->m_drawing.AddShape(pad);
    CDRect letters = text->StoredExtent();
    view->SetDisplayMode(kPrintFillsThenOutlines);
    view->SetBoardPrint(TRUE);
    for (const bool solder : {true, false}) {
        SCOPED_TRACE(solder ? "solder mask" : "component mask");
        doc->Output().printValues.boardKind = solder ? kBoardPrintSolderMask : kBoardPrintComponentMask;
        view->PrepareBoardPrint();
        const std::vector<QImage> images = PrintAndRender(solder ? "mask-text-solder" : "mask-text-component");
        ASSERT_EQ(images.size(), 1u);
        const QImage& page = images[0];
        const double padX = solder ? 30 : 70;
        EXPECT_GT(InkIn(page, padX - 3, 67, padX + 3, 73), 100) << "the pad on both sides";
        const double textX0 = solder ? 100 - letters.right : letters.left;
        const double textX1 = solder ? 100 - letters.left : letters.right;
        const int ink = InkIn(page, textX0, 100 - letters.top, textX1, 100 - letters.bottom);
        if (solder)
            EXPECT_GT(ink, 20) << "the board text on the solder side";
        else
            EXPECT_EQ(ink, 0) << "the solder side's text on the component mask";
    }
    view->SetBoardPrint(FALSE);
}

// Every kind of shape on the solder side reaches its mirrored mask: none is dropped because it
// cannot mirror about the mask's unbounded axis.
TEST_F(PrintFixture, EveryKindOnTheSolderSideReachesTheMirroredMask)
{
    doc->m_drawing.m_layers.m_currentId = kSolderLayer;
    testsupport::AddEveryKind(*doc);
    CShapeList onSide;
    doc->m_drawing.m_shapes.CollectOnLayer(kSolderLayer, &onSide);
    const int expected = onSide.CountShapes();
    onSide.RemoveAll();
    ASSERT_GT(expected, 10);
    view->SetBoardPrint(TRUE);
    doc->Output().printValues.boardKind = kBoardPrintSolderMask;
    view->PrepareBoardPrint();
    EXPECT_EQ(view->PrintList().CountShapes(), expected);
    view->SetBoardPrint(FALSE);
}

// The mask pages follow the display mode as the screen does: a pad is solid copper with its hole
// open, not a ring round an empty middle.
TEST_F(PrintFixture, MaskPagesPrintPadsAsSolidCopper)
{
    auto* pad = new CPad;
    pad->m_centre = CDPoint(30, 50);
    pad->m_sizeX = pad->m_sizeY = 12.0;
    pad->m_holeDiameter = 3.0;
    pad->SetLayer(kComponentLayer, nullptr);
    pad->Recalc();
    doc->m_drawing.AddShape(pad);
    view->SetDisplayMode(kPrintFillsThenOutlines);
    view->SetBoardPrint(TRUE);
    doc->Output().printValues.boardKind = kBoardPrintComponentMask;
    view->PrepareBoardPrint();
    const std::vector<QImage> images = PrintAndRender("componentmask-pad");
    view->SetBoardPrint(FALSE);
    ASSERT_EQ(images.size(), 1u);
    // Between the hole and the pad's edge the copper is black all through.
    const int ring = InkIn(images[0], 32.5, 49, 34.5, 51);
    EXPECT_GE(ring, 12) << "the copper between hole and edge is not solid";
    EXPECT_EQ(InkIn(images[0], 29.5, 49.5, 30.5, 50.5), 0) << "the hole is not open";
}

// Every pad kind, turned or not, prints as solid copper, printed graphically and on the solder
// layer's photo mask: the ink covers as much of each pad's box as its shape does (at least a
// round pad's share), not an outline round an empty middle.
TEST_F(PrintFixture, EveryPadKindPrintsAsSolidCopper)
{
    const struct {
        const char* name;
        int kind;
        double sx, sy, angle, x, y;
    } pads[] = {
        {"round", kPadCircular, 16, 16, 0, 20, 80},       {"square", kPadSquare, 16, 16, 0, 50, 80},
        {"ellipse", kPadEllipse, 20, 10, 0, 80, 80},      {"oblong", kPadRoundRect, 20, 10, 0, 20, 50},
        {"upright oblong", kPadRoundRect, 20, 10, 90, 50, 50}, {"rectangle", kPadRect, 20, 10, 0, 80, 50},
        {"upright rectangle", kPadRect, 20, 10, 90, 20, 20}, {"upright ellipse", kPadEllipse, 20, 10, 90, 50, 20},
        {"edge connector", kPadEdgeConnector, 20, 8, 0, 80, 20},
    };
    std::vector<CDRect> boxes;
    for (const auto& p : pads) {
        auto* pad = new CPad;
        pad->m_kind = p.kind;
        pad->m_sizeX = p.sx;
        pad->m_sizeY = p.sy;
        pad->m_angle = p.angle;
        pad->m_drilled = 0;
        pad->m_centre = CDPoint(p.x, p.y);
        pad->SetLayer(kSolderLayer, nullptr);
        pad->Recalc();
        boxes.push_back(pad->StoredExtent());
        doc->m_drawing.AddShape(pad);
    }
    view->SetDisplayMode(kPrintFillsThenOutlines);
    constexpr double kRoundShare = 0.72;   // a circle fills 0.785 of its box
    for (const bool mask : {false, true}) {
        SCOPED_TRACE(mask ? "solder mask" : "graphically");
        view->SetBoardPrint(mask);
        doc->Output().printValues.boardKind = mask ? kBoardPrintSolderMask : kBoardPrintGraphic;
        view->PrepareBoardPrint();
        const std::vector<QImage> images = PrintAndRender(mask ? "pads-mask" : "pads-graphic");
        view->SetBoardPrint(FALSE);
        ASSERT_EQ(images.size(), 1u);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // The page shows the drawing's y downwards; the mask is seen from below, mirrored
            // about the drawing's centre, x = 50.
            const CDRect& e = boxes[i];
            const double x0 = mask ? 100 - e.right : e.left, x1 = mask ? 100 - e.left : e.right;
            const double y0 = 100 - e.top, y1 = 100 - e.bottom;
            const double box = (std::floor(x1 * kPxPerMm) - std::floor(x0 * kPxPerMm)) *
                               (std::floor(y1 * kPxPerMm) - std::floor(y0 * kPxPerMm));
            EXPECT_GE(InkIn(images[0], x0, y0, x1, y1) / box, kRoundShare) << pads[i].name;
        }
    }
}

// The board print options dialog and its controls.
constexpr UINT kPcbPrintOptions = 2104;
constexpr UINT kPrintCentre = 2215;
constexpr UINT kPrintGraphically = 2216;
constexpr UINT kPrintComponentMask = 2218;
constexpr UINT kPrintScale = 226;

TEST_F(PrintFixture, PrintPcbAsksForTheBoardPrintOptionsFirst)
{
    struct Case {
        const char* name;
        int answer;
        int printDialogs;
        int kind;
        BOOL centre;
        double percent;
    };
    const Case cases[] = {
        {"Cancel prints nothing and keeps the values", IDCANCEL, 0, kBoardPrintSolderMask, FALSE, 100},
        {"OK keeps the choices, then prints", IDOK, 1, kBoardPrintComponentMask, TRUE, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->Output().printValues.boardKind = kBoardPrintSolderMask;
        doc->Output().printValues.centre = FALSE;
        doc->m_drawVar.m_printPercent = 100;
        int handedKind = -2;
        BOOL handedCentre = TRUE;
        double handedScale = 0;
        int printDialogs = 0;
        CModalDialogHook hook([&](CDialog& d) {
            if (d.GetTemplateId() == kPcbPrintOptions) {
                for (UINT id = kPrintGraphically; id <= kPrintComponentMask; ++id)
                    if (d.IsDlgButtonChecked(id))
                        handedKind = static_cast<int>(id - kPrintGraphically);
                handedCentre = d.IsDlgButtonChecked(kPrintCentre);
                handedScale = StrToDouble(d.GetDlgItemText(kPrintScale).c_str());
                d.CheckRadioButton(kPrintGraphically, kPrintComponentMask, kPrintComponentMask);
                d.CheckDlgButton(kPrintCentre, 1);
                d.SetDlgItemText(kPrintScale, "50");
                return c.answer;
            }
            if (dynamic_cast<CPrintDialog*>(&d))
                ++printDialogs;
            return static_cast<int>(IDCANCEL);
        });
        SendFrameCommand(opened, kCmdPrintBoard);
        EXPECT_EQ(handedKind, kBoardPrintSolderMask);
        EXPECT_FALSE(handedCentre);
        EXPECT_EQ(handedScale, 100);
        EXPECT_EQ(printDialogs, c.printDialogs);
        EXPECT_EQ(doc->Output().printValues.boardKind, c.kind);
        EXPECT_EQ(doc->Output().printValues.centre, c.centre);
        EXPECT_EQ(doc->m_drawVar.m_printPercent, c.percent);
        EXPECT_FALSE(view->IsBoardPrint());
    }
}

// A print to a file on a full disk, from each command that prints to one, says so as a save
// does and leaves no file: not the empty or truncated PDF the writer made, nor a temporary. A
// file that was there before stays as it was.
TEST_F(PrintFixture, APrintToAFullDiskSaysSoAndLeavesNoFile)
{
    const fs::path disk = outDir / "small-disk";
    ScratchMount mount;
    if (const std::string why = mount.Mount(disk, 256); !why.empty())
        GTEST_SKIP() << why;
    // Enough ink for a PDF well beyond a few kilobytes, on the solder side for its mask too.
    const CShapePen pen(kPenStylePlain, 0.2, kDefaultPenPitch, RGB(0, 0, 0), 0);
    unsigned seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return 5.0 + (seed >> 8) % 90000 / 1000.0;
    };
    for (int i = 0; i < 3000; ++i) {
        const CDPoint from(next(), next()), to(next(), next());
        doc->m_drawing.AddShape(new CLine(from, to, &pen, nullptr, i % 2 ? kSolderLayer : 0));
    }
    // With room, the print writes a whole PDF, larger than the room left in the cases below.
    const fs::path roomy = disk / "roomy.pdf";
    {
        CScriptedAnswerer answers;
        CModalDialogHook hook([&](CDialog& d) {
            if (auto* print = dynamic_cast<CPrintDialog*>(&d))
                print->SetOutputFile(roomy.string().c_str());
            return static_cast<int>(IDOK);
        });
        SendFrameCommand(opened, ID_FILE_PRINT);
        EXPECT_TRUE(answers.Shown().empty());
        ASSERT_TRUE(fs::exists(roomy));
        EXPECT_GT(fs::file_size(roomy), 16384u) << "the cases below would have room for the whole PDF";
        EXPECT_EQ(std::system(("pdfinfo '" + roomy.string() + "' > /dev/null 2>&1").c_str()), 0);
        fs::remove(roomy);
    }
    const fs::path kept = disk / "kept.pdf";
    std::ofstream(kept, std::ios::binary) << "old";
    mount.Fill();
    const fs::path filler = disk / "filler";
    const auto fullSize = fs::file_size(filler);

    // Print Preview's Print button, after its print dialog chose the file.
    auto printFromPreview = [&](const fs::path& path) {
        int tries = 0;
        std::function<void()> press = [&] {
            QPrintPreviewDialog* dialog = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QPrintPreviewDialog*>(w); d && d->isVisible())
                    dialog = d;
            QPrintPreviewWidget* pane = dialog ? dialog->findChild<QPrintPreviewWidget*>() : nullptr;
            if (pane == nullptr || pane->pageCount() == 0) {
                if (++tries < 250)
                    QTimer::singleShot(20, press);
                else if (dialog)
                    dialog->reject();
                return;
            }
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(QString::fromStdString(path.string()));
            pane->print();
            dialog->accept();
        };
        QTimer::singleShot(0, press);
        SendFrameCommand(opened, ID_FILE_PRINT_PREVIEW);
    };
    struct Case {
        const char* name;
        UINT command;
        std::uintmax_t room;   // bytes the disk has free
        const char* file;
    };
    const Case cases[] = {
        {"File > Print, nothing free", ID_FILE_PRINT, 0, "print.pdf"},
        {"File > Print, 4 KB free", ID_FILE_PRINT, 4096, "print.pdf"},
        {"File > Print over a file that was there", ID_FILE_PRINT, 4096, "kept.pdf"},
        {"Print PCB, solder mask", kCmdPrintBoard, 4096, "mask.pdf"},
        {"Print Preview's Print", ID_FILE_PRINT_PREVIEW, 0, "preview.pdf"},
        {"Print Preview's Print, 4 KB free", ID_FILE_PRINT_PREVIEW, 4096, "preview.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::resize_file(filler, fullSize - c.room);
        const fs::path path = disk / c.file;
        doc->Output().printValues.boardKind = kBoardPrintSolderMask;
        CScriptedAnswerer answers;
        CModalDialogHook hook([&](CDialog& d) {
            if (auto* print = dynamic_cast<CPrintDialog*>(&d))
                print->SetOutputFile(path.string().c_str());
            return static_cast<int>(IDOK);
        });
        if (c.command == ID_FILE_PRINT_PREVIEW)
            printFromPreview(path);
        else
            SendFrameCommand(opened, c.command);
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{61730});
        ASSERT_EQ(answers.Shown().size(), 1u);
        EXPECT_EQ(answers.Shown()[0].text, "Destination disk drive is full.");
        if (path == kept) {
            std::ifstream in(kept, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
        } else {
            EXPECT_FALSE(fs::exists(path));
        }
        // The filler and the old file alone: no temporary left.
        EXPECT_EQ(std::distance(fs::directory_iterator(disk), {}), 2);
    }
}

TEST_F(PrintFixture, OutputAbortReportsOnlyTheUsersAbort)
{
    writertest::Rig rig(kDevicePenPlotter, 2);
    view->SetOutputWriter(&rig.writer);
    struct Case {
        const char* name;
        bool user;
        int writerError;
        BOOL result;
        int prompts;
    };
    const Case cases[] = {
        {"user abort", true, 0, TRUE, 1},
        {"user abort after a writer failure", true, 7, TRUE, 0},
        {"file failure", false, 0, FALSE, 0},
    };
    CScriptedAnswerer answers;
    for (const Case& c : cases) {
        answers.Clear();
        // A held Escape key keeps queueing key-downs; they are taken out with a beep each.
        CInputQueue::Instance().PostKeyDown(VK_ESCAPE);
        CInputQueue::Instance().PostKeyDown(VK_ESCAPE);
        int prompts = 0;
        CModalDialogHook hook([&](CDialog& d) {
            if (d.GetTemplateId() == kTemplateOutputAbort)
                ++prompts;
            return IDOK;
        });
        rig.writer.m_nError = c.writerError;
        const BOOL result = c.user ? view->HandleOutputAbort(CUserException())
                                   : view->HandleOutputAbort(CFileException(CFileException::diskFull));
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(prompts, c.prompts) << c.name;
        EXPECT_EQ(rig.writer.m_nError, 0) << c.name;
        EXPECT_EQ(answers.Beeps().size(), c.user ? 2u : 0u) << c.name;
        EXPECT_EQ(CInputQueue::Instance().Size(), c.user ? 0u : 2u) << c.name;
        CInputQueue::Instance().Clear();
    }
}

std::string ReadWriterFixture(const char* name)
{
    std::ifstream in(fs::path(OSTRELA_TEST_DATA) / "output" / "writer" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DeviceOutputFixture : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        using namespace writertest;
        doc->m_sheetRect = CDRect(0, 50, 100, 0);
        doc->SetTitle("Square");
        AddSquareJob(doc->m_drawing);
        rig.TwoPens();
        rig.device.m_nToolChangeMode = 3;
        view->SetOutputDevice(&rig.device);
        view->SetOutputWriter(&rig.writer);
        view->DeviceOutputValues().outputStyle = 1;
        view->DeviceOutputValues().extraText = "square.out";
    }
    std::string Output(int tile = 1)
    {
        rig.Clear();
        EXPECT_TRUE(view->SetDeviceMapping(FALSE, TRUE));
        view->SetOutputTile(tile);
        view->SetDeviceOutput(TRUE);
        view->OnPrint(nullptr, nullptr);
        view->SetDeviceOutput(FALSE);
        return rig.Out();
    }
    writertest::Rig rig{kDevicePenPlotter, 2};
};

TEST_F(DeviceOutputFixture, TilesShiftTheMachineOriginToTheirCorner)
{
    rig.device.CurrentMedium().m_dTileWidth = 25;
    rig.device.CurrentMedium().m_dTileHeight = 50;
    view->DeviceOutputValues().tile = TRUE;
    CModalDialogHook tileOptions([](CDialog&) { return IDOK; });
    const std::string first = Output(1);
    EXPECT_EQ(view->OutputTileCount(), 4);
    EXPECT_NE(first.find("PU400,400;"), std::string::npos) << first;
    // The second tile starts 25 mm to the right: the square's right side is 5 mm in, and the
    // point, which lies on the first tile alone, is left out.
    const std::string second = Output(2);
    EXPECT_NE(second.find("PD200,400;"), std::string::npos) << second;
    EXPECT_EQ(second.find("SP2"), std::string::npos) << second;
}

TEST_F(DeviceOutputFixture, RepeatsWalkTheDrawingAgainUnderOneHeader)
{
    view->DeviceOutputValues().repeatCount = 2;
    const std::string out = Output();
    auto count = [&](const std::string& what) {
        int n = 0;
        for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("PD1200,400;"), 2) << out;
    EXPECT_EQ(out.rfind("PA;PA;", 0), 0u) << out;
    EXPECT_EQ(count("PA;"), 2) << out;   // the header's two, written once
}

// A cutter's setup decides how often it goes over the drawing: once as a plotter, or a plotter
// pass followed by the roughing passes of the value set in use and the finishing passes.
TEST_F(DeviceOutputFixture, CutterGoesOverTheDrawingAsItsSetupSays)
{
    rig.device.m_nKind = kDeviceCutter;
    auto walks = [&] {
        const std::string out = Output();
        int n = 0;
        for (size_t at = out.find("PD1200,400;"); at != std::string::npos; at = out.find("PD1200,400;", at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(walks(), 1);
    CCutterPasses& passes = rig.device.GetDrawingSetup()->m_cutterPasses;
    passes.passStyle = 2;
    passes.depthStyle = 1;
    passes.roughing = TRUE;
    passes.valueSet = 1;
    passes.roughingCount[0] = 7;
    passes.roughingCount[1] = 3;
    passes.finishing = TRUE;
    passes.finishingCount = 1;
    EXPECT_EQ(walks(), 5);
}

// A tiled job asks its tile options first: Cancel outputs nothing; the border chosen there is
// drawn round the tile, in the tile's own coordinates, and the range chosen is the job's.
TEST_F(DeviceOutputFixture, TiledOutputTakesItsTileOptions)
{
    rig.device.CurrentMedium().m_dTileWidth = 25;
    rig.device.CurrentMedium().m_dTileHeight = 50;
    rig.device.m_bBorder = TRUE;
    view->DeviceOutputValues().tile = TRUE;
    std::vector<UINT> asked;
    {
        CModalDialogHook cancel([&](CDialog& d) {
            asked.push_back(d.GetTemplateId());
            return IDCANCEL;
        });
        EXPECT_FALSE(view->SetDeviceMapping(FALSE, TRUE));
    }
    EXPECT_EQ(asked, std::vector<UINT>{kTileOptionsTemplate});
    CModalDialogHook border([&](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_TRUE(drive.IsEnabled(kCtlTileBorder));
        drive.Click(kCtlTileBorder);
        drive.SetText(kCtlTileFrom, "1");
        drive.SetText(kCtlTileTo, "3");
        drive.Click(kCtlTileRangeSome);
        return IDOK;
    });
    const std::string out = Output(1);
    EXPECT_TRUE(view->IsTiledMapping());
    EXPECT_EQ(view->OutputOptions().firstTile, 1);
    EXPECT_EQ(view->OutputOptions().lastTile, 3);
    // The first tile's outline, 25 x 50 mm at 40 steps per millimetre, as moves and draws.
    for (const char* side : {"PD1000,0;", "PD1000,2000;", "PD0,2000;"})
        EXPECT_NE(out.find(side), std::string::npos) << side << "\n" << out;
}

TEST_F(DeviceOutputFixture, TileMarksAreDrawnOutwardsFromTheMediaCorners)
{
    view->DeviceOutputValues().tileMarks = TRUE;
    view->DeviceOutputValues().tileMarkLength = 5;
    const std::string out = Output();
    // Media 100 x 50 mm at 40 steps per millimetre; marks 200 steps long.
    EXPECT_NE(out.find("PU4000,0;PD4200,0;"), std::string::npos) << out;
    EXPECT_NE(out.find("PU4000,0;PD4000,-200;"), std::string::npos) << out;
}

// A multi-tool mill cuts each machining step's colour alone, stepping down to the step's depth by
// its tool's depth per pass; the tile marks go down with the first step, never to a later one's.
TEST_F(DeviceOutputFixture, MillCutsEachStepOnItsColourDownToItsDepth)
{
    writertest::Rig mill(kDeviceMiller, kLangFanuc);
    mill.SingleToolMill();
    mill.device.m_nToolChangeMode = writer::kToolChangeProgrammable;
    CMillerMultiSetup& setup = mill.Miller();
    setup.m_bMultiTool = TRUE;
    CMillerTool* cutter = setup.m_tools.FindById(1);
    ASSERT_NE(cutter, nullptr);
    cutter->m_dMaxDepthPerPass = 0.3;
    auto* drill = new CMillerTool(*cutter);
    drill->SetNumber(2);
    drill->m_dSpindleSpeed = 8000;
    setup.m_tools.InsertById(drill);
    setup.m_steps.DeleteAll();
    auto addStep = [&](int order, COLORREF colour, int tool, double depth) {
        auto* step = new CMillerStep;
        step->m_nOrder = order;
        step->m_colour = colour;
        step->SetToolNumber(tool);
        step->m_dFinalDepth = depth;
        step->m_dClearance = 2;
        setup.m_steps.AddTail(step);
    };
    addStep(1, writertest::kRed, 1, -0.6);
    addStep(2, writertest::kBlue, 2, -1.0);
    view->SetOutputDevice(&mill.device);
    view->SetOutputWriter(&mill.writer);
    view->DeviceOutputValues().tileMarks = TRUE;
    view->DeviceOutputValues().tileMarkLength = 5;
    EXPECT_TRUE(view->SetDeviceMapping(FALSE, TRUE));
    view->SetDeviceOutput(TRUE);
    view->OnPrint(nullptr, nullptr);
    view->SetDeviceOutput(FALSE);
    view->SetOutputDevice(&rig.device);
    view->SetOutputWriter(&rig.writer);
    const std::string out = mill.Out();

    // The red square at each depth of its step, and no deeper: the step's 0.6 in two equal
    // passes, each a micron over half so that rounding never leaves a third.
    for (const char* cut : {"G01X30Y10Z-0.300001F300", "G01X30Y10Z-0.6F300"})
        EXPECT_NE(out.find(cut), std::string::npos) << cut << "\n" << out;
    EXPECT_EQ(out.find("X30Y10Z-0.9"), std::string::npos) << out;
    // The blue point is drilled by the second tool, at its speed, down to its step's depth.
    const size_t change = out.find("M06T2");
    ASSERT_NE(change, std::string::npos) << out;
    EXPECT_EQ(out.find("M03 S8000", change), out.find("M03", change)) << out;
    EXPECT_NE(out.find("G01X20Y40Z-1F120", change), std::string::npos) << out;
    EXPECT_EQ(out.find("X20Y40Z-"), out.find("X20Y40Z-", change)) << out;
    // Tile marks on the media's corner at the first step's depths only.
    EXPECT_NE(out.find("X105Y0Z-0.6"), std::string::npos) << out;
    EXPECT_EQ(out.find("X105Y0Z-1"), std::string::npos) << out;
}

TEST_F(DeviceOutputFixture, ThroughThePrinterDriverTheMachineLanguageIsPrintedAsText)
{
    rig.device.m_nRoute = kRoutePrinterDriver;
    rig.writer.m_bViaPrinterDriver = TRUE;
    const fs::path pdf = outDir / "driver.pdf";
    fs::remove(pdf);
    rig.Clear();
    ASSERT_TRUE(view->SetDeviceMapping(FALSE, TRUE));
    view->SetDeviceOutput(TRUE);
    CPrintInfo info;
    info.m_pd.m_outputFile = pdf.string().c_str();
    EXPECT_TRUE(RunPrintLoop(view, &info));
    view->SetDeviceOutput(FALSE);
    EXPECT_EQ(rig.writer.m_pTextDC, nullptr);
    EXPECT_TRUE(rig.Out().empty());   // nothing went past the printer
    const fs::path text = outDir / "driver.txt";
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf.string() + "' '" + text.string() + "'").c_str()), 0);
    std::ifstream in(text);
    std::string printed, line;
    while (std::getline(in, line)) {
        line.erase(std::remove_if(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); }),
                   line.end());
        printed += line;
    }
    EXPECT_EQ(printed, ReadWriterFixture("square_lang02.plt"));

    // Asked to write without the printer, the writer is given none.
    view->DeviceOutputValues().withoutPrinterDC = TRUE;
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    view->SetDeviceOutput(TRUE);
    view->OnPrint(dc.get(), &info);
    view->SetDeviceOutput(FALSE);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("TextOut", 0) == 0; }),
              0);

    // An output job's print command goes to the device's printer. While that is no printer of
    // the text-only driver the notice says so and the print dialog asks for another, again
    // after each choice of the wrong kind; cancelling it prints nothing.
    rig.Clear();
    rig.device.m_strPrinterName = "no-such-printer-for-print-tests";
    CScriptedAnswerer answers;
    std::vector<std::string> asked;
    CModalDialogHook hook([&](CDialog& d) -> int {
        if (auto* choice = dynamic_cast<CPrintDialog*>(&d)) {
            asked.push_back("print dialog");
            choice->SetResult("another-missing-printer", FALSE);
            return asked.size() < 4 ? IDOK : IDCANCEL;
        }
        asked.push_back(std::to_string(d.GetTemplateId()));
        return IDOK;
    });
    view->SetOutputRunning(TRUE);
    view->PrintDrawing();
    view->SetOutputRunning(FALSE);
    EXPECT_EQ(asked, (std::vector<std::string>{"317", "print dialog", "317", "print dialog"}));
    EXPECT_TRUE(answers.Shown().empty());
    EXPECT_TRUE(rig.Out().empty());
    EXPECT_FALSE(view->IsDeviceOutput());
}

// Run by cups_driver_print_test.sh against a private spooler whose queue it names; the script
// reads the printed page the queue's printer received back as text.
TEST_F(DeviceOutputFixture, AnOutputJobThroughThePrinterDriverPrintsOnTheDevicesPrinter)
{
    const char* queue = std::getenv("OSTRELA_TEXT_QUEUE");
    if (!queue)
        GTEST_SKIP() << "needs the private spooler of cups_driver_print_test.sh";
    rig.Clear();
    rig.device.m_nRoute = kRoutePrinterDriver;
    rig.device.m_strPrinterName = queue;
    CScriptedAnswerer answers;
    // A queue of the text-only driver needs no notice and no other choice.
    CModalDialogHook noDialog([](CDialog& d) -> int {
        ADD_FAILURE() << "a dialog was shown: " << d.GetTemplateId();
        return IDCANCEL;
    });
    view->SetOutputRunning(TRUE);
    EXPECT_EQ(view->RunOutputJob(0, 1), 1);
    EXPECT_TRUE(answers.Shown().empty());
    EXPECT_TRUE(rig.Out().empty());
    EXPECT_EQ(rig.writer.m_pTextDC, nullptr);
    EXPECT_FALSE(view->IsDeviceOutput());
}

TEST_F(DeviceOutputFixture, BoardMakingFillsWithTheFixedSetAndOtherOutputsWithTheDocuments)
{
    CDeviceOutputValues& d = view->DeviceOutputValues();
    d.solidFill = 0;
    d.fillAngle = 45;
    d.alternate = TRUE;
    d.optimiseOrder = TRUE;
    d.noToolLift = FALSE;
    ASSERT_TRUE(view->SetDeviceMapping(FALSE, FALSE));
    const CDrawParams& c = view->PrintContext();
    EXPECT_EQ(c.m_fixedHatchAngle, 0);
    EXPECT_EQ(c.m_hatchAngle, 45);
    EXPECT_EQ(c.m_hatchOptionB, 1);
    ASSERT_TRUE(view->SetDeviceMapping(TRUE, FALSE));
    EXPECT_EQ(c.m_fixedHatchAngle, 1);
    EXPECT_EQ(c.m_hatchAngle, 0);
    EXPECT_EQ(c.m_hatchOptionC, 0);
    EXPECT_EQ(c.m_hatchOptionB, 0);
    EXPECT_EQ(c.m_hatchOptionD, 1);
}

TEST_F(PrintFixture, DeviceOutputWalksTheDrawingIntoTheWriter)
{
    // The square job of the writer's own tests, now drawn by the view.
    using namespace writertest;
    doc->m_sheetRect = CDRect(0, 50, 100, 0);
    doc->SetTitle("Square");
    AddSquareJob(doc->m_drawing);

    Rig rig(kDevicePenPlotter, 2);
    rig.TwoPens();
    rig.device.m_nToolChangeMode = 3;
    view->SetOutputDevice(&rig.device);
    view->SetOutputWriter(&rig.writer);
    view->DeviceOutputValues().outputStyle = 1;
    view->DeviceOutputValues().extraText = "square.out";
    ASSERT_TRUE(view->SetDeviceMapping(FALSE, TRUE));
    view->SetDeviceOutput(TRUE);
    view->OnPrint(nullptr, nullptr);
    view->SetDeviceOutput(FALSE);
    EXPECT_EQ(rig.Out(), ReadWriterFixture("square_lang02.plt"));
}

}  // namespace

// Run by cups_tiled_print_test.sh against a private spooler whose queue it names; the script
// renders the pages the queue's printer received. A sheet far larger than any paper is tiled
// with crop marks, and only the pages asked for are printed.
TEST_F(PrintFixture, ATiledPrintThroughTheSpoolerPrintsThePagesChosen)
{
    const char* queue = std::getenv("OSTRELA_PRINT_QUEUE");
    if (!queue)
        GTEST_SKIP() << "needs the private spooler of cups_tiled_print_test.sh";
    CKVGlobalObjects objects;
    doc->m_sheetRect = CDRect(0, 400, 600, 0);
    doc->Output().options.m_printFit = 1;
    for (const CDPoint& corner : {CDPoint(5, 5), CDPoint(575, 5), CDPoint(5, 375), CDPoint(575, 375)})
        AddSquare(corner.x, corner.y, 20);
    for (double x = 0; x < 600; x += 50)
        AddSquare(x + 20, 190, 10);
    int pages = 0;
    int printDialogs = 0;
    CModalDialogHook hook([&](CDialog& d) -> int {
        if (auto* print = dynamic_cast<CPrintDialog*>(&d)) {
            ++printDialogs;
            print->SetResult(queue, FALSE, 1);
            return IDOK;
        }
        if (d.GetTemplateId() != kPrintTileTemplate)
            return IDCANCEL;
        CDialogDriver drive(d);
        drive.Click(kCtlTileTile);
        drive.Click(kCtlTileCropMarks);
        const CString title = drive.Text(kCtlTileTile);
        std::sscanf(title.c_str(), "Tile (%d pages)", &pages);
        drive.SetText(kCtlTileFrom, "2");
        drive.SetText(kCtlTileTo, "3");
        EXPECT_TRUE(SaveWindowImage(d, (outDir / "tiled_spooler_dialog.png").string().c_str()));
        drive.PressOK();
        return IDOK;
    });
    view->PrintDrawing();
    EXPECT_EQ(printDialogs, 1);
    EXPECT_GE(pages, 4);
    EXPECT_EQ(doc->Output().options.m_printFit, 0);
    EXPECT_EQ(doc->Output().options.m_printCropMarks, 1);
    EXPECT_EQ(doc->Output().options.m_printFirstTile, 2);
    EXPECT_EQ(doc->Output().options.m_printLastTile, 3);
    EXPECT_EQ(doc->Output().printValues.tileColumns * doc->Output().printValues.tileRows, pages);
}

namespace {

// File > Print offers the printer Print Setup chose; while the application holds the default
// printer, the system's default as it is at the print, which may have changed since the start.
TEST_F(PrintFixture, APrintGoesToTheChosenPrinterOrToTheDefaultOfTheMoment)
{
    CKVWinApp app;
    std::vector<CString> offered;
    CModalDialogHook hook([&](CDialog& d) -> int {
        if (auto* print = dynamic_cast<CPrintDialog*>(&d))
            offered.push_back(print->GetDeviceName());
        return IDCANCEL;
    });
    app.SetPrinterName("Office");
    view->PrintDrawing();
    app.SetPrinterName("");
    view->PrintDrawing();
    EXPECT_EQ(offered, (std::vector<CString>{"Office", DefaultPrinterName()}));
    EXPECT_TRUE(app.PrinterIsDefault());
    EXPECT_EQ(app.PrinterName(), DefaultPrinterName());
}

}  // namespace

namespace {

// The printer's "Use Arc and Circle commands": a circle goes to the driver as its arc call, or
// without it as stepped lines.
TEST_F(PrintFixture, ThePrinterArcOptionChoosesArcCallsOrSteppedLines)
{
    const CShapePen pen(kPenStylePlain, 0.0, kDefaultPenPitch, RGB(0, 0, 0), 0);
    doc->m_drawing.AddShape(new CCircle(CDPoint(50, 50), CDPoint(70, 50), 0, &pen, nullptr, 0));
    for (const int arcs : {0, 1}) {
        SCOPED_TRACE(arcs);
        doc->Display()->m_printArcs = arcs;
        CPrintInfo info;
        ASSERT_TRUE(view->SetPrintMapping(&info));
        std::vector<std::string> log;
        auto dc = CreateLoggingDC(&log);
        view->OnPrint(dc.get(), &info);
        const bool curveCalls = std::any_of(log.begin(), log.end(), [](const std::string& l) {
            return l.rfind("Arc(", 0) == 0 || l.rfind("Ellipse(", 0) == 0;
        });
        EXPECT_EQ(curveCalls, arcs == 1);
    }
}

}  // namespace

namespace {

// The printer's "Treat wide paths as filled areas" and "Calculate clipped vectors on print": a
// wide line goes to the driver as a wide pen or as a filled outline, and a masked object as its
// cut pieces or as its members under the driver's clipping. Either way the page shows the same.
TEST_F(PrintFixture, ThePrintersWidePathAndClippedVectorOptionsReachThePrint)
{
    const CShapePen wide(kPenStylePlain, 4.0, kDefaultPenPitch, RGB(0, 0, 0), 0);
    doc->m_drawing.AddShape(new CLine(CDPoint(10, 80), CDPoint(60, 80), &wide, nullptr, 0));
    // A wide line from x = 10 to 90 at y = 30, shown only inside the square from 40 to 60.
    auto masked = std::make_unique<CGroup>();
    auto* crossing = new CLine(CDPoint(10, 30), CDPoint(90, 30), &wide, nullptr, 0);
    crossing->Recalc();
    masked->AddMember(crossing);
    auto* mask = new CPath(kLayerAny, kPathDrawing);
    mask->SetToRectangle(CDRect(40, 40, 60, 20));
    masked->SetMask(mask);
    masked->SetMaskSense(kMaskOutside);
    masked->Recalc();
    doc->m_drawing.AddShape(masked.release());
    // Each shape whole, as the screen shows it: an outline print shows masked objects unmasked.
    view->SetDisplayMode(kPrintEachShapeWhole);
    for (const int option : {0, 1}) {
        SCOPED_TRACE(option);
        doc->Display()->m_printWidePaths = option;
        doc->Display()->m_printClipVectors = option;
        CPrintInfo info;
        ASSERT_TRUE(view->SetPrintMapping(&info));
        std::vector<std::string> log;
        auto dc = CreateLoggingDC(&log);
        view->OnPrint(dc.get(), &info);
        // Filled outlines go to the driver as polygons; the masked member's far end at x = 90
        // (900 printer units) reaches it only when the driver is left to clip.
        const auto any = [&](const char* text) {
            return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
        };
        EXPECT_EQ(any("Polygon("), option == 1);
        EXPECT_EQ(any("(900, -700)"), option == 0);
        const std::vector<QImage> images = PrintAndRender(option ? "filled-cut" : "driver-drawn");
        ASSERT_EQ(images.size(), 1u);
        // Page millimetres from the top: the wide line at 20, the masked one at 70.
        EXPECT_GT(InkIn(images[0], 20, 19, 50, 21), 0) << "the wide line";
        EXPECT_GT(InkIn(images[0], 42, 69, 58, 71), 0) << "the masked line inside its mask";
        EXPECT_EQ(InkIn(images[0], 10, 66, 38, 74), 0) << "the masked line left of its mask";
        EXPECT_EQ(InkIn(images[0], 62, 66, 90, 74), 0) << "the masked line right of its mask";
    }
}

}  // namespace

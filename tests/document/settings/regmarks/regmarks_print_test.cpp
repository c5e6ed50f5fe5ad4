// The registration marks on a printed page: drawn with the page when the sheet uses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <QImage>

#include "document/core/orladoc.h"
#include "platform/ui/printinfo.h"
#include "platform/ui/printloop.h"
#include "tests/support/testoutput.h"
#include "tests/support/drawingview.h"
#include "view/orlaview.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRenderDpi = 50;
constexpr double kPxPerMm = kRenderDpi / 25.4;

// Dark pixels in a box of page millimetres, x across and y down from the top.
int InkIn(const QImage& image, double x0, double y0, double x1, double y1)
{
    int dark = 0;
    for (int y = static_cast<int>(y0 * kPxPerMm); y < static_cast<int>(y1 * kPxPerMm) && y < image.height(); ++y)
        for (int x = static_cast<int>(x0 * kPxPerMm); x < static_cast<int>(x1 * kPxPerMm) && x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

TEST(RegMarksPrint, APrintedPageCarriesTheMarksAtThreeCorners)
{
    ViewFrame opened = OpenDrawingView(800, 600);
    COrlaView* view = opened.view;
    ASSERT_NE(view, nullptr);
    COrlaDoc* doc = view->GetDocument();
    ASSERT_NE(doc, nullptr);
    doc->Output().printValues.pageWidth = 100;
    doc->Output().printValues.pageHeight = 100;

    // A 100 mm square sheet with marks 80 mm apart, 10 mm in from its lower-left corner.
    doc->m_scale = 1.0;
    doc->m_sheetRect = CDRect(0, 100, 100, 0);
    CShPreset& sheet = doc->m_drawSet.m_sheet;
    sheet.m_useRegMarks = 1;
    sheet.m_regMarkStyle = kRegMarksCraftRobo;
    sheet.m_regApartX = sheet.m_regApartY = 80.0;
    sheet.m_regOffsetX = sheet.m_regOffsetY = 10.0;
    sheet.m_regSize = 10.0;
    sheet.m_regLineWidth = 1.0;
    doc->UpdateRegMarks();

    const fs::path dir = TestOutputFolder("board");
    const fs::path pdf = dir / "regmarks.pdf";
    CPrintInfo info;
    info.m_pd.m_outputFile = pdf.string().c_str();
    ASSERT_TRUE(RunPrintLoop(view, &info));
    const std::string command =
        "pdftoppm -r " + std::to_string(kRenderDpi) + " -png -singlefile '" + pdf.string() + "' '" + (dir / "regmarks").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const QImage page(QString::fromStdString((dir / "regmarks.png").string()));
    ASSERT_FALSE(page.isNull());
    CloseDrawingView(opened);

    // Page y runs down: the sheet's lower corners are 90 mm from the top, its upper ones 10 mm.
    EXPECT_GT(InkIn(page, 12, 88, 18, 92), 0) << "lower left, along the bottom";
    EXPECT_GT(InkIn(page, 8, 82, 12, 88), 0) << "lower left, up the side";
    EXPECT_GT(InkIn(page, 82, 88, 88, 92), 0) << "lower right";
    EXPECT_GT(InkIn(page, 12, 8, 18, 12), 0) << "upper left";
    EXPECT_EQ(InkIn(page, 75, 5, 95, 25), 0) << "upper right stays empty";
    EXPECT_EQ(InkIn(page, 25, 25, 75, 75), 0) << "nothing between them";
}

}  // namespace

// File > Print Options... "Replace with thick line width:" as the printed page shows it: only
// lines of no width print at the thick width; lines of a width, and a pad with its hole, print
// at their own sizes. Measured on the PDF the print writes, rendered by an independent program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/pad.h"
#include "board/padconst.h"
#include "document/core/orladoc.h"
#include "document/settings/factorydefaults.h"
#include "kinds/registerkinds.h"
#include "platform/ui/printloop.h"
#include "shapes/core/shapeconst.h"
#include "shapes/lines/line.h"
#include "tests/support/drawingview.h"
#include "tests/support/externaltools.h"
#include "tests/support/testoutput.h"
#include "view/orlaview.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPixelsPerMm = 10;
constexpr int kDpi = 254;   // ten pixels a millimetre

// A greyscale page rendered from a PDF; empty without the renderer.
struct Page {
    int width = 0, height = 0;
    std::vector<unsigned char> grey;
    bool Dark(int x, int y) const { return grey[static_cast<std::size_t>(y) * width + x] < 128; }
    // The runs of dark pixels along a column or a row from a pixel on, in millimetres, in page
    // order.
    std::vector<double> Runs(int at, bool column, int from = 0) const
    {
        std::vector<double> runs;
        const int length = column ? height : width;
        int run = 0;
        for (int i = from; i <= length; ++i) {
            const bool dark = i < length && (column ? Dark(at, i) : Dark(i, at));
            if (dark) {
                ++run;
            } else if (run > 0) {
                runs.push_back(static_cast<double>(run) / kPixelsPerMm);
                run = 0;
            }
        }
        return runs;
    }
};

Page Render(const fs::path& pdf)
{
    Page page;
    const fs::path stem = pdf.parent_path() / (pdf.stem().string() + "-page");
    const std::string command = "pdftoppm -r " + std::to_string(kDpi) + " -gray -singlefile '" + pdf.string() + "' '" +
                                stem.string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return page;
    std::ifstream in(stem.string() + ".pgm", std::ios::binary);
    std::string magic;
    int depth = 0;
    in >> magic >> page.width >> page.height >> depth;
    in.get();
    page.grey.resize(static_cast<std::size_t>(page.width) * page.height);
    in.read(reinterpret_cast<char*>(page.grey.data()), static_cast<std::streamsize>(page.grey.size()));
    return page;
}

class PrintedWidths : public DrawingViewTest {
protected:
    PrintedWidths() : DrawingViewTest(800, 600) {}
    void SetUpDrawing() override
    {
        RegisterShapeKinds();
        kept = SetupOptions();
        doc->m_scale = 1.0;
        doc->m_sheetRect = CDRect(0, 100, 100, 0);
        view->SetDisplayMode(kPrintEachShapeWhole);
        doc->m_drawVar.m_printPercent = 100.0;
        doc->Output().printValues.centre = FALSE;
        doc->Output().printValues.pageWidth = 100;
        doc->Output().printValues.pageHeight = 100;
        SetPrintSetupPage(100, 100);
    }
    void TearDownDrawing() override { SetupOptions() = kept; }

    Page Print(const std::string& name, int mode, double thick)
    {
        SetupOptions().fineLineMode = mode;
        SetupOptions().fineLineWidth = thick;
        const fs::path pdf = TestOutputFolder("view-print-widths") / (name + ".pdf");
        fs::remove(pdf);
        CPrintInfo info;
        info.m_pd.m_outputFile = pdf.string().c_str();
        EXPECT_TRUE(RunPrintLoop(view, &info));
        return Render(pdf);
    }

    CSetupOptions kept;
};

// Three lines across the page, 1.0 mm, 0.5 mm and no width from the top, and beside them a pad
// of 3 mm with a 1 mm hole. Printed with and without the thick width, only the line of no width
// changes.
TEST_F(PrintedWidths, OnlyLinesOfNoWidthPrintAtTheThickWidth)
{
    const double widths[] = {1.0, 0.5, 0.0};
    for (int i = 0; i < 3; ++i) {
        const CShapePen pen(kPenStylePlain, widths[i], kDefaultPenPitch, 0, 0);
        const double y = 70.0 - 20.0 * i;
        doc->m_drawing.AddShape(new CLine(CDPoint(10, y), CDPoint(50, y), &pen, nullptr, 0));
    }
    auto* pad = new CPad;
    pad->SetKindDefaults(kPadCircular, 0);
    pad->m_centre = CDPoint(75, 50);
    pad->m_sizeX = pad->m_sizeY = 3.0;
    pad->m_holeDiameter = 1.0;
    pad->m_drilled = 1;
    pad->SetPenAndBrush(CShapePen(kPenStylePlain, 0.0, kDefaultPenPitch, 0, 0), CShapeBrush(kFillSolid, 0));
    pad->Recalc();
    doc->m_drawing.AddShape(pad);

    struct Case {
        const char* name;
        int mode;
        double thick;
        double hairline;   // what the line of no width prints as
    };
    const Case cases[] = {
        {"as-is", kFineLineAsIs, 1.0, 0.1},
        {"thick-1", kFineLineThick, 1.0, 1.0},
        {"thick-05", kFineLineThick, 0.5, 0.5},
    };
    constexpr double kTolerance = 0.25;   // a pixel and a half of rendering either side
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Page page = Print(c.name, c.mode, c.thick);
        if (page.grey.empty())
            GTEST_SKIP() << "pdftoppm is missing";
        // Down the page through the lines, 30 mm from the sheet's left side.
        const std::vector<double> lines = page.Runs(30 * kPixelsPerMm, true);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_NEAR(lines[0], 1.0, kTolerance);
        EXPECT_NEAR(lines[1], 0.5, kTolerance);
        if (c.mode == kFineLineThick)
            EXPECT_NEAR(lines[2], c.hairline, kTolerance);
        else
            EXPECT_LE(lines[2], 0.3);
        // Across the pad through its centre, right of the lines: copper, hole, copper, 3 mm in all.
        int top = 0;
        while (top < page.height && !page.Dark(75 * kPixelsPerMm, top))
            ++top;
        const std::vector<double> across = page.Runs(top + 15, false, 60 * kPixelsPerMm);
        ASSERT_EQ(across.size(), 2u);
        EXPECT_NEAR(across[0] + across[1], 2.0, 2 * kTolerance);
        EXPECT_NEAR(across[0], across[1], kTolerance);
    }
}

}  // namespace

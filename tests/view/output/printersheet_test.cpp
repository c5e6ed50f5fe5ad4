// The printer's paper as the output commands find it: the sheet read from what the driver
// reports, the fixed margins of the models that leave them out, the fall-back to the drawing's
// own sheet when a measurement fails, and the overflow of a drawing larger than the paper.
#include <gtest/gtest.h>

#include "document/core/orladoc.h"
#include "platform/ui/printloop.h"
#include "document/settings/globalobjects.h"

namespace {

struct SheetCase {
    const char* name;
    CPrinterPage page;
    BOOL laser;
    int result;
    double width, height, printableWidth, printableHeight, left, bottom;
};

CPrinterPage Page(const char* name, BOOL portrait, double w, double h, double pw, double ph, double ox, double oy,
                  BOOL offsetsKnown = TRUE)
{
    CPrinterPage p;
    p.name = name;
    p.portrait = portrait;
    p.pageWidth = w;
    p.pageHeight = h;
    p.printableWidth = pw;
    p.printableHeight = ph;
    p.offsetX = ox;
    p.offsetY = oy;
    p.offsetsKnown = offsetsKnown;
    return p;
}

class PrinterSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.m_drawSet.m_sheet.m_width = 400.0;
        doc.m_drawSet.m_sheet.m_height = 300.0;
        doc.UpdateSheetGeometry(FALSE);
        doc.m_drawVar.m_printPercent = 100.0;
    }
    CKVGlobalObjects objects;
    COrlaDoc doc;
};

TEST_F(PrinterSheet, ReadsThePaperFromWhatTheDriverReports)
{
    const SheetCase cases[] = {
        {"ordinary printer", Page("Office", TRUE, 210, 297, 200, 287, 4, 6), FALSE, 1, 210, 297, 200, 287, 4, 4},
        // Landscape: the page is the printable area plus a + b across and c + d up.
        {"fixed margins in landscape", Page("Roland PC-12 Plus", FALSE, 999, 999, 200, 150, 0, 1), FALSE, 1, 244,
         156.8, 200, 150, 13, 2.4},
        {"fixed margins in portrait", Page("Roland PC-600", TRUE, 999, 999, 200, 150, 2, 0), FALSE, 1, 237, 272, 200,
         150, 18.5, 53},
        {"a laser driver's paper is its printable area", Page("ILS-1", TRUE, 0, 0, 180, 120, 3, 3), TRUE, 1, 180, 120,
         180, 120, 0, 0},
        {"no paper size: the drawing's sheet", Page("Office", TRUE, 0, 297, 200, 287, 4, 6), FALSE, 0, 400, 300, 400,
         300, 0, 0},
        {"no offsets: the margins are unknown", Page("Office", TRUE, 210, 297, 200, 287, 4, 6, FALSE), FALSE, 0, 210,
         297, 200, 287, 0, 0},
        {"a printable area larger than the paper", Page("Office", TRUE, 210, 297, 215, 287, 0, 0), FALSE, 0, 210, 297,
         210, 297, 0, 0},
    };
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(doc.ReadPrinterSheet(c.page, c.laser), c.result);
        const CShPreset& sheet = objects.PrinterSheet;
        EXPECT_EQ(sheet.m_kind, 2);
        EXPECT_EQ(sheet.m_name, c.page.name);
        EXPECT_NEAR(sheet.m_width, c.width, 1e-9);
        EXPECT_NEAR(sheet.m_height, c.height, 1e-9);
        EXPECT_NEAR(sheet.m_guideWidth, c.printableWidth, 1e-9);
        EXPECT_NEAR(sheet.m_guideHeight, c.printableHeight, 1e-9);
        EXPECT_NEAR(sheet.m_guideX, c.left, 1e-9);
        EXPECT_NEAR(sheet.m_guideY, c.bottom, 1e-9);
        // A failed measurement is made again by the next output command.
        EXPECT_EQ(objects.PrinterSheetInvalid, c.result ? 0 : 1);
    }
}

TEST_F(PrinterSheet, DrawingMoreThanFiveMillimetresLargerThanThePaperOverflows)
{
    struct Overflow {
        double percent;
        double paperWidth;
        int overflow;
    };
    // The drawing's sheet is 400 wide; at 50 per cent the paper counts twice its size.
    for (const Overflow& c : {Overflow{100, 394, 1}, Overflow{100, 395, 0}, Overflow{50, 197, 1}, Overflow{50, 197.5, 0}}) {
        SCOPED_TRACE(c.paperWidth);
        doc.m_drawVar.m_printPercent = c.percent;
        doc.ReadPrinterSheet(Page("Office", TRUE, c.paperWidth, 300, c.paperWidth, 300, 0, 0), FALSE);
        EXPECT_EQ(doc.Output().pageOverflow, c.overflow);
    }
}

// Without a printer the sheet is the drawing's own and stays pending; once measured, the output
// commands do not measure again.
TEST_F(PrinterSheet, MeasuredOnlyWhilePending)
{
    if (IsAnyPrinterInstalled())
        GTEST_SKIP() << "a printer is installed here";
    objects.PrinterSheetInvalid = 1;
    EXPECT_EQ(doc.EnsurePrinterSheet(), 0);
    EXPECT_EQ(objects.PrinterSheet.m_kind, 2);
    EXPECT_TRUE(objects.PrinterSheet.m_name.IsEmpty());
    EXPECT_NEAR(objects.PrinterSheet.m_width, 400.0, 1e-9);
    EXPECT_NEAR(objects.PrinterSheet.m_guideHeight, 300.0, 1e-9);
    EXPECT_EQ(objects.PrinterSheetInvalid, 1);

    objects.PrinterSheetInvalid = 0;
    objects.PrinterSheet.m_name = "Measured";
    EXPECT_EQ(doc.EnsurePrinterSheet(), 1);
    EXPECT_EQ(objects.PrinterSheet.m_name, CString("Measured"));
}

}  // namespace

// The registration marks on the screen's page: a new drawing whose sheet uses them shows three
// corner marks, and none while the sheet does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <QImage>

#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/qtbackend.h"
#include "tests/support/testoutput.h"
#include "tests/support/drawingview.h"
#include "view/orlaview.h"

namespace {

constexpr QRgb kInk = 0x000000;

bool IsInk(const QImage& image, int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == kInk; }

class RegMarksScreen : public DrawingViewTest {
protected:
    RegMarksScreen() : DrawingViewTest(640, 480) {}
    void SetUpDrawing() override
    {
        // Nothing else on the page is black: the paper white, its border grey.
        CDrawDisplay* display = doc->Display();
        display->m_boardColour = RGB(255, 255, 255);
        display->m_boardBorderColour = RGB(128, 128, 128);
        display->m_hideGuide = 1;
        doc->m_drawSet.m_gridVisible = 0;
    }

    QImage Paint()
    {
        RECT client{};
        view->GetClientRect(&client);
        QImage image(std::max<LONG>(1, client.right - client.left), std::max<LONG>(1, client.bottom - client.top),
                     QImage::Format_RGB32);
        image.fill(0xFFFFFFFFu);
        auto dc = CreateImageDC(&image);
        view->OnPrepareDC(dc.get());
        view->OnDraw(dc.get());
        return image;
    }

};

TEST_F(RegMarksScreen, MarksShowAtThreeCornersOfThePageWhenTheSheetUsesThem)
{
    CShPreset& sheet = doc->m_drawSet.m_sheet;
    sheet.ResetRegMarks();
    // Large, thick marks, to be seen at this zoom.
    sheet.m_regSize = sheet.m_width / 8.0;
    sheet.m_regLineWidth = sheet.m_width / 100.0;
    sheet.m_regOffsetX = sheet.m_width / 20.0;
    sheet.m_regOffsetY = sheet.m_height / 20.0;
    sheet.m_regApartX = sheet.m_width * 0.9;
    sheet.m_regApartY = sheet.m_height * 0.9;
    doc->UpdateSheetGeometry(TRUE);
    view->ApplyZoom();

    const QImage without = Paint();
    int inkWithout = 0;
    for (int y = 0; y < without.height(); ++y)
        for (int x = 0; x < without.width(); ++x)
            inkWithout += IsInk(without, x, y);
    EXPECT_EQ(inkWithout, 0);

    sheet.m_useRegMarks = 1;
    const QImage image = Paint();
    image.save(QString::fromStdString((TestOutputFolder("board") / "regmarks_screen.png").string()));

    // The marks' bounding box is the mark rectangle; its upper-right quarter stays empty.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsInk(image, x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GT(right, left + 40);
    ASSERT_GT(bottom, top + 30);
    const int midX = (left + right) / 2, midY = (top + bottom) / 2;
    auto inkIn = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += IsInk(image, x, y);
        return n;
    };
    EXPECT_GT(inkIn(left, midY, midX, bottom), 0) << "lower left";
    EXPECT_GT(inkIn(midX, midY, right, bottom), 0) << "lower right";
    EXPECT_GT(inkIn(left, top, midX, midY), 0) << "upper left";
    EXPECT_EQ(inkIn(midX + 1, top, right, midY - 1), 0) << "upper right";
    // The page is wider than it is high, and so is the rectangle of the marks.
    EXPECT_GT(right - left, bottom - top);
}

}  // namespace

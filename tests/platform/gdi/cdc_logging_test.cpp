/*
 * Drives a logging context through drawing calls and compares the whole list of strings it appends
 * to the caller's vector, so a missing, extra or reordered call fails the test.
 */
#include <gtest/gtest.h>

#include "platform/gdi/cbrush.h"
#include "platform/gdi/cpen.h"
#include "platform/gdi/loggingdc.h"

TEST(CdcLogging, RecordsEveryCallWithItsArguments)
{
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    // Colours are logged as COLORREF values with red in the low byte, so RGB(255, 0, 0) appears as
    // 0x0000FF.
    CPen pen(PS_SOLID, 0, RGB(255, 0, 0));
    CBrush brush(HS_CROSS, RGB(0, 0, 255));
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    const int oldRop = dc->SetROP2(R2_NOTXORPEN);
    dc->SetBkMode(TRANSPARENT);
    dc->MoveTo(1, 2);
    dc->LineTo(30, 40);
    const POINT tri[] = {{0, 0}, {10, 0}, {5, 8}};
    dc->Polygon(tri, 3);
    dc->Ellipse(-5, -5, 5, 5);
    dc->SetPixel(3, 4, RGB(1, 2, 3));
    dc->TextOut(7, 8, "Hi");
    // Putting the old state back is logged too, which shows the defaults: copy pen, white brush,
    // black pen.
    dc->SetROP2(oldRop);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);

    const std::vector<std::string> expected{
        "SelectPen(0, 0, 0x0000FF)",
        "SelectBrush(2, 0xFF0000, 4)",
        "SetROP2(10)",
        "SetBkMode(1)",
        "MoveTo(1, 2)",
        "LineTo(30, 40)",
        "Polygon([(0,0),(10,0),(5,8)])",
        "Ellipse(-5, -5, 5, 5)",
        "SetPixel(3, 4, 0x030201)",
        "ExtTextOut(7, 8, 0, null, \"Hi\")",
        "SetROP2(13)",
        "SelectBrush(0, 0xFFFFFF, 0)",
        "SelectPen(0, 0, 0x000000)",
    };
    EXPECT_EQ(log, expected);
}

TEST(CdcLogging, FillSolidRectSetsTheBackgroundColourAsItAlwaysHas)
{
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    // Position and size become edges in the log: right is 1 + 3 = 4, bottom 2 + 4 = 6.
    dc->FillSolidRect(1, 2, 3, 4, RGB(9, 8, 7));
    EXPECT_EQ(dc->GetBkColor(), RGB(9, 8, 7));
    const std::vector<std::string> expected{"SetBkColor(0x070809)", "ExtTextOut(0, 0, 2, {1,2,4,6}, \"\")"};
    EXPECT_EQ(log, expected);
}

// Transparent bitmap drawing: the key colour leaves the target as it was, by the transparent
// transfer and by the masked path alike.
#include <gtest/gtest.h>

#include "platform/gdi/cbitmap.h"
#include "platform/gdi/cdc.h"
#include "tests/shell/apptestsupport.h"

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kInk = RGB(0, 0, 200);
// Differs from both key and ink, so a pixel left alone can be told from one painted with either.
constexpr COLORREF kBackground = RGB(0, 160, 0);

TEST(TransparentBitmap, KeyPixelsLeaveTheTargetUntouchedOnBothPaths)
{
    TestApp app;
    for (const BOOL forceMasking : {FALSE, TRUE}) {
        CDC screen;
        screen.CreateCompatibleDC(nullptr);
        CBitmap sourceBitmap;
        ASSERT_TRUE(sourceBitmap.CreateCompatibleBitmap(&screen, 4, 1));
        CDC source;
        source.CreateCompatibleDC(&screen);
        CBitmap* old = source.SelectObject(&sourceBitmap);
        const COLORREF pattern[4] = {kKey, kInk, kKey, kInk};
        for (int x = 0; x < 4; ++x)
            source.SetPixel(x, 0, pattern[x]);
        // Takes the bitmap out of the DC before the draw call receives it, since GDI lets a bitmap
        // be selected into only one DC at a time.
        source.SelectObject(old);

        CBitmap targetBitmap;
        ASSERT_TRUE(targetBitmap.CreateCompatibleBitmap(&screen, 6, 1));
        CDC target;
        target.CreateCompatibleDC(&screen);
        target.SelectObject(&targetBitmap);
        for (int x = 0; x < 6; ++x)
            target.SetPixel(x, 0, kBackground);

        app.TransparentBlit = TRUE;
        app.DrawTransparentBitmap(&target, 1, 0, 4, 1, sourceBitmap, 0, 0, kKey, forceMasking);
        // The four source pixels go to x 1 to 4, so the ink at 1 and 3 lands on 2 and 4. Pixels 0
        // and 5 lie outside the transfer and would show a wrong offset or width.
        const COLORREF expected[6] = {kBackground, kBackground, kInk, kBackground, kInk, kBackground};
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(target.GetPixel(x, 0), expected[x]) << "masking " << forceMasking << " x " << x;
    }
}

} // namespace

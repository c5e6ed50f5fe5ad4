// Fitting a zoom rectangle to a client area and laying out a scroll axis.
#include <gtest/gtest.h>

#include "view/viewids.h"
#include "view/zoomfit.h"

namespace {

TEST(ZoomFit, KeepsTheClientAspectAndCentresTheOtherSide)
{
    struct Case {
        int w, h;
        CDRect expected;
    } cases[] = {
        // Wide client: the entry's height is kept, the width grows about the centre.
        {400, 100, CDRect(-150.0, 100.0, 250.0, 0.0)},
        // Tall, narrow client: the width is kept, the height centred.
        {100, 400, CDRect(0.0, 250.0, 100.0, -150.0)},
        // Same aspect: unchanged.
        {200, 200, CDRect(0.0, 100.0, 100.0, 0.0)},
    };
    const CDRect entry(0.0, 100.0, 100.0, 0.0);
    for (const Case& c : cases) {
        const CDRect r = FitToClient(entry, c.w, c.h);
        EXPECT_TRUE(r.Equals(c.expected)) << c.w << "x" << c.h << ": " << r.left << "," << r.top << ","
                                          << r.right << "," << r.bottom;
    }
}

TEST(ZoomFit, ShortExtentsScrollOverTheirWholeRange)
{
    // Extent 0..100 units, view 0..50 at 2 pixels a unit: margins of 40 units each side.
    const ScrollAxis a = LayoutScrollAxis(0.0, 100.0, 0.0, 50.0, 2.0, 100);
    EXPECT_EQ(a.total, 360);
    EXPECT_EQ(a.position, 80);
}

TEST(ZoomFit, LongExtentsScrollInsideTheCappedRangeProportionally)
{
    // 1e6 units at 1 pixel a unit is far beyond the cap.
    const int client = 500;
    const ScrollAxis middle = LayoutScrollAxis(0.0, 1e6, 5e5, 500.0, 1.0, client);
    EXPECT_EQ(middle.total, kScrollRangeLimit);
    EXPECT_NEAR(middle.position, (kScrollRangeLimit - client) / 2, 20);
    // At the far left the position keeps the margin from the end.
    const ScrollAxis left = LayoutScrollAxis(0.0, 1e6, -400.0, 500.0, 1.0, client);
    EXPECT_EQ(left.position, static_cast<int>(kScrollMargin * client));
    const ScrollAxis right = LayoutScrollAxis(0.0, 1e6, 1e6, 500.0, 1.0, client);
    EXPECT_EQ(right.position, kScrollRangeLimit - static_cast<int>(kScrollMargin * client) - client);
}

}  // namespace

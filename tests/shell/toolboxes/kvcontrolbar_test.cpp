// The bases of the information bars and the icon tool bar.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/gdi/cdc.h"
#include "platform/gdi/qtbackend.h"
#include "shell/kvcontrolbar.h"
#include "shell/kvtoolbar.h"
#include "shell/kvtoolspaint.h"
#include "tests/shell/toolboxes/toolboxfixture.h"

namespace {

TEST(ControlBarBase, StepsAFortiethOfTheScreenInFourDirections)
{
    CKVControlBar bar;
    const int step = GetSystemMetrics(SM_CYFULLSCREEN) / 40;
    struct Case {
        int direction, dx, dy;
    };
    // Directions 0 to 3 move the point right, up, left and down, with y growing downwards. Any
    // other value, such as 4 or -1, leaves the point alone, yet the step is still returned.
    for (const Case& c : {Case{0, step, 0}, Case{1, 0, -step}, Case{2, -step, 0}, Case{3, 0, step}, Case{4, 0, 0}, Case{-1, 0, 0}}) {
        POINT p{100, 200};
        EXPECT_EQ(bar.StepPoint(p, c.direction), step);
        EXPECT_EQ(p.x, 100 + c.dx) << c.direction;
        EXPECT_EQ(p.y, 200 + c.dy) << c.direction;
    }
    // Spacing shared by every bar.
    EXPECT_EQ(bar.TextMargin + bar.ControlMargin + bar.InnerGap + bar.SectionGap + bar.TopInset, 3 + 4 + 3 + 12 + 3);
    EXPECT_EQ(bar.FixedHeight, 0);
}

TEST(ControlBarBase, SunkenFramesShadeTopLeftAndLightBottomRight)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    auto dc = CreateImageDC(&image);
    CKVControlBar bar;
    bar.DrawSunkenFrame(dc.get(), RECT{2, 2, 18, 18});
    // The device context draws on the image, so it is released before the pixels are read.
    dc.reset();
    const QRgb shadow = 0xFF000000u | 0xACA899u, light = 0xFFFFFFFFu;
    EXPECT_EQ(image.pixel(10, 2), shadow);
    EXPECT_EQ(image.pixel(2, 10), shadow);
    // The right and bottom of a RECT are exclusive, so a frame ending at 18 has its last row and
    // column at 17.
    EXPECT_EQ(image.pixel(10, 17), light);
    EXPECT_EQ(image.pixel(17, 10), light);
    EXPECT_EQ(image.pixel(10, 10), 0xFF000000u);
}

TEST(ControlBarBase, TheFixedHeightFollowsTheFontRebuild)
{
    struct Bar : CKVControlBar {
        void UpdateFonts() override { FixedHeight = 31; }
    } bar;
    // FixedHeight starts at 0, so 31 comes out only if CalcFixedLayout runs the UpdateFonts
    // override before reading it.
    EXPECT_EQ(bar.CalcFixedLayout(TRUE, TRUE).cy, 31);
}

TEST(ToolBarBase, CommandsTheEditionLacksLeaveTheBarButSeparatorsStay)
{
    FakeFrame frame;
    ASSERT_TRUE(frame.LoadFrame(2, WS_OVERLAPPEDWINDOW));
    CKVToolBar bar;
    ASSERT_TRUE(bar.Create(&frame));
    // Every file command left out: the separators that framed them meet.
    frame.notInEdition = {32769, 32770, 33606, 33612, 33592, 33586};
    frame.hidden = {57635};
    ASSERT_TRUE(bar.LoadForEdition(frame));
    // Of 41 entries, separators included, six commands outside the edition and one hidden command
    // go, leaving 34.
    EXPECT_EQ(bar.GetCount(), 41 - 7);
    // Neighbouring separators are not merged, so both keep an index and 57634 follows at 6.
    EXPECT_EQ(bar.GetItemID(4), 0u);
    EXPECT_EQ(bar.GetItemID(5), 0u);
    EXPECT_EQ(bar.CommandToIndex(57635), -1);
    EXPECT_EQ(bar.GetItemID(6), 57634u);
    frame.DestroyWindow();
}

} // namespace

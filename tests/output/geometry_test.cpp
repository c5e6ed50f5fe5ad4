// Page layout of a device: sheet, plot area and offsets by origin kind, and output offsets.
#include <gtest/gtest.h>

#include "output/devicepage.h"
#include "output/odevice.h"

namespace {

// A device with distinct margins and a working area smaller than its material.
CODevice& Shape(CODevice& d, int originKind, BOOL rotated = FALSE)
{
    d.m_nOriginKind = originKind;
    d.m_dDefMaterialWidth = 300;
    d.m_dDefMaterialHeight = 200;
    COMedium& m = d.m_media[0];
    m.m_bRotated = rotated;
    m.m_dLeft = 10;
    m.m_dRight = 20;
    m.m_dBottom = 5;
    m.m_dTop = 15;
    m.m_dWorkWidth = 250;
    m.m_dWorkHeight = 180;
    return d;
}

// The last six numbers are expected results in the order sheet width and height, plot width and
// height, plot X and Y; the rows below are filled by position, so the order must not change.
struct PageCase {
    int origin;
    BOOL rotated;
    double sw, sh, pw, ph, x, y;
};

TEST(DeviceGeometryTest, PageInfoByOriginKind)
{
    // For kind 0 the material 300 less the margins 10 and 20 leaves 270, which the working width
    // cuts to 250; the height 200 - 5 - 15 = 180 just equals the working height. Kind 3 swaps the
    // roles: the sheet is the working area and the plot the whole material. In the rotated rows
    // width and height change places for sheet and plot alike.
    const PageCase cases[] = {
        {0, FALSE, 300, 200, 250, 180, 10 + 10, 5},   // plot width limited to the working width
        {0, TRUE, 200, 300, 180, 250, 5, 10 + 10},
        {3, FALSE, 250, 180, 300, 200, 10, 5},
        {3, TRUE, 180, 250, 200, 300, 5, 250 - 300 - 10},
        {4, FALSE, 300, 200, 250, 180, -10, -5},
        {5, FALSE, 300, 200, 300, 200, 0, 0},
        {5, TRUE, 200, 300, 200, 300, 0, 0},
        {6, FALSE, 300, 200, 270, 180, 10, 10},       // working height centred in the material
        {7, TRUE, 200, 300, 180, 270, 10, 20},
        {9, FALSE, 300, 200, 250, 180, 20, 5},
    };
    for (const PageCase& c : cases) {
        // A new device and page for each row, so no value left by one origin kind can satisfy the
        // next.
        CODevice d;
        Shape(d, c.origin, c.rotated);
        d.m_strName = "Dev";
        CDevicePage page;
        d.GetPageInfo(page);
        SCOPED_TRACE(testing::Message() << "origin " << c.origin << " rotated " << c.rotated);
        EXPECT_EQ(page.m_nType, kSheetDevice);
        EXPECT_EQ(page.m_strName, "Dev");
        EXPECT_EQ(page.m_bRotated, c.rotated);
        EXPECT_DOUBLE_EQ(page.m_dSheetWidth, c.sw);
        EXPECT_DOUBLE_EQ(page.m_dSheetHeight, c.sh);
        EXPECT_DOUBLE_EQ(page.m_dPlotWidth, c.pw);
        EXPECT_DOUBLE_EQ(page.m_dPlotHeight, c.ph);
        EXPECT_DOUBLE_EQ(page.m_dPlotX, c.x);
        EXPECT_DOUBLE_EQ(page.m_dPlotY, c.y);
        // Only kind 4 expects the flag, and its rows above are the ones whose plot position is the
        // negated left and bottom margins, -10 and -5.
        EXPECT_EQ(page.m_bOffsetsNegative, c.origin == 4);
        EXPECT_EQ(page.m_bOrigin9, c.origin == 9);
    }
}

struct OffsetCase {
    int origin;
    BOOL rotated;
    BOOL option;
    double dx, dy;
};

TEST(DeviceGeometryTest, OutputOffsetByOriginKind)
{
    // The plot position 7, 3 differs from the margins 10, 5, so the results tell which of the two
    // was used: kind 4 unrotated expects -7, -3 from the page, kind 0 expects -10, -5 from the
    // medium.
    CDevicePage page;
    page.m_dSheetWidth = 300;
    page.m_dSheetHeight = 200;
    page.m_dPlotX = 7;
    page.m_dPlotY = 3;
    // Kind 1 moves by half the sheet whether rotated or not. Kind 4 rotated adds the sheet height
    // to the plot position, -(200 + 3) = -203, and the option then drops the 7 and the 3. Kind 7
    // rotated centres the working height on the sheet width, (300 - 180) / 2 = 60.
    const OffsetCase cases[] = {
        {1, FALSE, FALSE, -150, -100}, {1, TRUE, FALSE, -150, -100},
        {3, FALSE, FALSE, 0, 0},       {5, TRUE, FALSE, 0, -200},
        {4, FALSE, FALSE, -7, -3},     {4, TRUE, FALSE, -7, -203},   {4, TRUE, TRUE, 0, -200},
        {6, FALSE, FALSE, -10, -10},    {7, TRUE, FALSE, -60, -190},  {6, FALSE, TRUE, 0, -20},
        {9, FALSE, FALSE, -10, -5},    {9, TRUE, FALSE, -295, -10},  {9, TRUE, TRUE, -300, 0},
        {0, FALSE, FALSE, -10, -5},    {2, TRUE, FALSE, -5, -190},   {8, TRUE, TRUE, 0, -200},
    };
    for (const OffsetCase& c : cases) {
        CODevice d;
        // The medium stays unrotated here; the rotation under test reaches GetOutputOffset as an
        // argument.
        Shape(d, c.origin);
        CDeviceProfile profile;
        profile.m_bOriginIgnoresMargins = c.option;
        // No row expects 1, so an offset the call fails to set shows up as a mismatch.
        double dx = 1, dy = 1;
        d.GetOutputOffset(dx, dy, page, c.rotated, profile);
        EXPECT_DOUBLE_EQ(dx, c.dx) << c.origin << " " << c.rotated << " " << c.option;
        EXPECT_DOUBLE_EQ(dy, c.dy) << c.origin << " " << c.rotated << " " << c.option;
    }
}

TEST(DeviceGeometryTest, OriginOffsetAndMediaSelection)
{
    CODevice d;
    d.m_nOriginKind = 1;
    double dx, dy;
    // Rotation swaps the sizes before they are halved: 300 x 200 gives -200 / 2 and -300 / 2.
    d.GetOriginOffset(dx, dy, 300, 200, TRUE);
    EXPECT_DOUBLE_EQ(dx, -100);
    EXPECT_DOUBLE_EQ(dy, -150);
    d.m_nOriginKind = 0;
    d.GetOriginOffset(dx, dy, 300, 200, TRUE);
    EXPECT_DOUBLE_EQ(dy, -300);

    // The map leads from a key to a medium index: key 1 finds the pair {1, 2} and selects medium
    // 2.
    d.m_nMediaCount = 3;
    d.m_nMediaMapCount = 2;
    d.m_mediaMap[0] = CMediaMapPair{0, 0};
    d.m_mediaMap[1] = CMediaMapPair{1, 2};
    d.SelectMedia(TRUE, 1);
    EXPECT_EQ(d.m_nCurrentMedia, 2);
    // The pair {1, 2} is still in the array but now lies beyond the count, so key 1 no longer
    // finds it and the selection goes from 2 to 0.
    d.m_nMediaMapCount = 1;
    d.SelectMedia(TRUE, 1);
    EXPECT_EQ(d.m_nCurrentMedia, 0);
}

TEST(DeviceGeometryTest, MarksSnapToTenthsOfAnInchOnUSPaper)
{
    CODevice d;
    d.SetMarkPreset3();
    CDeviceProfile us;
    us.m_nPaperSize = kPaperUS;
    CDevicePage page;
    page.m_dMarkDistanceX = 101;
    page.m_dMarkPositionX = 12;
    EXPECT_TRUE(d.SnapMarkLayout(page, us));
    // One step is 2.54. The distance 101 is 39.76 steps and goes down to 39, though 40 would be
    // nearer; the position 12 is 4.72 steps and goes up to 5.
    EXPECT_NEAR(page.m_dMarkDistanceX, 99.06, 1e-9);
    EXPECT_NEAR(page.m_dMarkPositionX, 12.7, 1e-9);
    EXPECT_FALSE(d.SnapMarkLayout(page, CDeviceProfile{}));
}

TEST(DeviceGeometryTest, OrientationFitsTheMaterial)
{
    CODevice d;
    d.m_dMaxMaterialWidth = 432;
    d.m_dMaxMaterialHeight = 297;
    CDevicePage page;
    // Upright, the height 420 exceeds the material's 297; turned, 420 x 297 fits into 432 x 297.
    page.m_dSheetWidth = 297;
    page.m_dSheetHeight = 420;
    d.ChoosePageOrientation(page);
    EXPECT_TRUE(page.m_bRotated);
    // A second call on a page already turned must keep it turned, not flip it back.
    d.ChoosePageOrientation(page);
    EXPECT_TRUE(page.m_bRotated);
}

} // namespace

// The transform and distort frames: which handle a point hits, in which order, what the display
// switches hide, and what a draw puts on the device.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/cdc.h"
#include "platform/gdi/loggingdc.h"
#include "shapes/compound/distortbox.h"
#include "shapes/compound/framebox.h"
#include "shapes/compound/transformbox.h"
#include "shapes/core/drawparams.h"

namespace {

// One drawing unit per pixel, y upwards: device (x, -y).
void UnitMap(CDrawParams& ctx)
{
    ctx.m_map.worldToDeviceY = ctx.m_map.deviceToWorldY = -1.0;
    ctx.m_updateRect = CDRect(-200, 200, 300, -200);
}

struct Frame {
    Frame()
    {
        UnitMap(ctx);
        settings.handleSize = 7;
        box.m_pSettings = &settings;
        box.SetFrameRect(CDRect(0, 50, 100, 0));
        box.SetCentreFromRect();
    }
    CDrawSettings settings;
    CDrawParams ctx;
    CTransformBox box;
};

int Count(const std::vector<std::string>& log, const std::string& call)
{
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
        return line.rfind(call + "(", 0) == 0;
    }));
}

} // namespace

// Device frame: L 0, R 100, T -50, B 0, handle size 7 (h 3). Each point lies inside one handle's
// rectangle; the sizing handles sit just outside the frame, never on its corners.
TEST(TransformBox, EachHandleIsHitWhereItsRectangleLies)
{
    Frame f;
    struct Case {
        CDPoint point;
        int handle;
    } const cases[] = {
        {{-4, -4}, kBoxBottomLeft},   {{50, -4}, kBoxBottom},        {{104, -4}, kBoxBottomRight},
        {{104, 25}, kBoxRight},       {{104, 53}, kBoxTopRight},     {{50, 53}, kBoxTop},
        {{-4, 53}, kBoxTopLeft},      {{-4, 25}, kBoxLeft},          {{50, 25}, kBoxCentre},
        {{126, 25}, kBoxRotate},      {{50, 76}, kBoxFlipLeftRight}, {{-26, 25}, kBoxFlipUpDown},
        {{50, -27}, kBoxDuplicate},
        {{-7, -1}, kBoxBottomLeft},   // left and top edges belong to the handle
        {{0, -4}, -1},                // the right edge does not
        {{100, 50}, -1},              // the frame's own corner
        {{30, 30}, -1},               // inside, away from the centre
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.box.HitHandle(c.point, &f.ctx), c.handle) << c.point.x << "," << c.point.y;
}

// The frame holds a point by its device pixel, as a handle does: a press on the pixel of its left
// or top side is inside even where the drawing point lies a fraction of a pixel beyond it.
TEST(TransformBox, TheFrameHoldsItsLeftAndTopSidesByThePixel)
{
    Frame f;
    struct Case {
        CDPoint point;
        bool inside;
    } const cases[] = {
        {{50, 25}, true},   {{0, 25}, true},     {{-0.4, 25}, true},  {{50, 50}, true},   {{50, 50.4}, true},
        {{-1, 25}, false},  {{50, 51}, false},   {{100, 25}, false},  {{50, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.box.FrameHolds(c.point, &f.ctx), c.inside) << c.point.x << "," << c.point.y;
}

TEST(TransformBox, SwitchedOffHandlesAreNeitherHitNorDrawn)
{
    Frame f;
    f.settings.rotateHandle = f.settings.flipLRHandle = f.settings.flipUDHandle = f.settings.duplicateHandle = 0;
    f.box.m_showCentre = 0;
    for (const CDPoint& p : {CDPoint(50, 25), CDPoint(126, 25), CDPoint(50, 76), CDPoint(-26, 25), CDPoint(50, -27)})
        EXPECT_EQ(f.box.HitHandle(p, &f.ctx), -1) << p.x << "," << p.y;
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    f.ctx.m_pDC = dc.get();
    f.box.Draw(&f.ctx);
    EXPECT_EQ(Count(log, "Rectangle"), 8);
    EXPECT_EQ(Count(log, "Ellipse"), 0);
    EXPECT_EQ(Count(log, "Polygon"), 0);

    // All on: the centre square, the rotate circle, two diamonds and the duplicate's two squares.
    f.settings = CDrawSettings();
    f.settings.handleSize = 7;
    f.box.m_showCentre = 1;
    log.clear();
    f.box.Draw(&f.ctx);
    EXPECT_EQ(Count(log, "Rectangle"), 11);
    EXPECT_EQ(Count(log, "Ellipse"), 1);
    EXPECT_EQ(Count(log, "Polygon"), 2);
}

TEST(TransformBox, OnAFrameSmallerThanItsHandlesTheEdgeMiddleWins)
{
    Frame f;
    f.box.SetFrameRect(CDRect(0, 2, 2, 0));
    // Device (-1, 4) lies in the bottom-left corner handle and in the bottom middle one.
    EXPECT_EQ(f.box.HitHandle(CDPoint(-1, -4), &f.ctx), kBoxBottom);
}

TEST(TransformBox, AHandleSizeOfZeroLeavesTheEdgeHandlesEmpty)
{
    Frame f;
    f.settings.handleSize = 0;
    f.settings.duplicateHandle = 0;   // at this size it would reach up to the bottom edge
    const RECT bottom = f.box.HandleRect(kBoxBottom, &f.ctx);
    EXPECT_EQ(bottom.left, bottom.right);
    EXPECT_EQ(bottom.top, bottom.bottom);
    EXPECT_EQ(f.box.HitHandle(CDPoint(50, -1), &f.ctx), -1);
}

TEST(TransformBox, OnlyHandlesNearTheVisibleAreaAreDrawn)
{
    Frame f;
    f.box.m_showCentre = 0;
    f.settings.rotateHandle = f.settings.flipLRHandle = f.settings.flipUDHandle = f.settings.duplicateHandle = 0;
    // The view shows x from 60 onwards: widened by 14 pixels it still misses the left handles
    // (x -7 to 0) and takes the middles (x 47 to 54) and the right ones.
    f.ctx.m_updateRect = CDRect(60, 200, 300, -200);
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    f.ctx.m_pDC = dc.get();
    f.box.Draw(&f.ctx);
    EXPECT_EQ(Count(log, "Rectangle"), 5);
}

// Handle edges past the 32-bit range would wrap; they stop at its end, and a centred handle
// keeps room for its right and bottom edges.
TEST(FrameBox, HandleRectanglesStayInsideTheDeviceRange)
{
    const RECT wide = ClampedRect(-4'000'000'000LL, 0, 4'000'000'000LL, 10);
    EXPECT_EQ(wide.left, -INT_MAX);
    EXPECT_EQ(wide.right, INT_MAX);
    const RECT centred = CentredHandleRect(POINT{INT_MAX, INT_MAX}, 7);
    EXPECT_EQ(centred.left, 2147483644 - 7);
    EXPECT_EQ(centred.right, centred.left + 9);
    EXPECT_EQ(centred.bottom, centred.top + 9);
}

TEST(DistortBox, CornersFromARectangleStartBottomLeftAndAreHitInOrder)
{
    CDrawSettings settings;
    settings.handleSize = 7;
    CDrawParams ctx;
    UnitMap(ctx);
    CDistortBox box;
    box.m_pSettings = &settings;
    box.SetFromRect(CDRect(0, 50, 100, 0));
    const CDPoint expected[4] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(box.Corners()[static_cast<size_t>(i)].x, expected[i].x);
        EXPECT_EQ(box.Corners()[static_cast<size_t>(i)].y, expected[i].y);
        EXPECT_EQ(box.HitHandle(expected[i], &ctx), i);
    }
    // The handle is the square of side 9 from (C - 4): right and bottom edges excluded.
    EXPECT_EQ(box.HitHandle(CDPoint(-4, 4), &ctx), 0);
    EXPECT_EQ(box.HitHandle(CDPoint(5, 0), &ctx), -1);
    EXPECT_EQ(box.HitHandle(CDPoint(50, 25), &ctx), -1);

    // Dragged corners: the extent follows them.
    const CDPoint moved[4] = {{-10, 0}, {100, -5}, {130, 60}, {0, 50}};
    box.SetCorners(moved);
    EXPECT_EQ(box.StoredExtent().left, -10);
    EXPECT_EQ(box.StoredExtent().right, 130);
    EXPECT_EQ(box.StoredExtent().bottom, -5);
    EXPECT_EQ(box.StoredExtent().top, 60);
    EXPECT_EQ(box.HitHandle(CDPoint(130, 60), &ctx), 2);

    // A handle size of 0 still leaves a two-pixel handle round each corner.
    settings.handleSize = 0;
    EXPECT_EQ(box.HitHandle(CDPoint(129, 61), &ctx), 2);
    EXPECT_EQ(box.HitHandle(CDPoint(131, 60), &ctx), -1);
}

TEST(DistortBox, HandlesAreDrawnInTheNotXorMixAndTheMixIsRestored)
{
    CDrawSettings settings;
    CDrawParams ctx;
    UnitMap(ctx);
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    ctx.m_pDC = dc.get();
    CDistortBox box;
    box.m_pSettings = &settings;
    box.SetFromRect(CDRect(0, 50, 100, 0));
    box.Draw(&ctx);
    const auto first = std::find(log.begin(), log.end(), "SetROP2(10)");
    ASSERT_NE(first, log.end());
    EXPECT_EQ(std::count_if(first, log.end(), [](const std::string& l) { return l.rfind("Ellipse(", 0) == 0; }), 4);
    EXPECT_EQ(std::count_if(first + 1, log.end(), [](const std::string& l) { return l.rfind("SetROP2(", 0) == 0; }), 1);
}

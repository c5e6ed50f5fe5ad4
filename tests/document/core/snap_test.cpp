/*
 * Checks how the document turns a raw point into a snapped one under the grid, step and radial
 * locks. The fixture starts with these locks and attaching off, so a test switches on what it
 * needs in m_drawSet and sends a copy of its point through SnapPoint. A snap can also change
 * state, switching locks or using up a suspension, so the order of snaps within a test matters.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "document/core/orladoc.h"
#include "tests/document/core/docfixture.h"

namespace {

class SnapTest : public ::testing::Test {
protected:
    SnapTest()
    {
        doc.SetFrameLink(&frame);
        CDrawSet& s = doc.m_drawSet;
        s.m_gridLock = 0;
        s.m_stepLock = 0;
        s.m_radialLock = 0;
        s.m_attach.m_attachOn = 0;
    }
    CDPoint Snap(double x, double y)
    {
        CDPoint p(x, y);
        doc.SnapPoint(p, view, nullptr, 1);
        return p;
    }
    COrlaDoc doc;
    CTestFrame frame{doc};
    CDRect view{-100.0, 100.0, 100.0, -100.0};
};

TEST_F(SnapTest, GridRoundsAboutTheOriginAwayFromZero)
{
    CDrawSet& s = doc.m_drawSet;
    s.m_gridLock = 1;
    s.m_gridX = s.m_gridY = 10.0;
    s.m_origin = CDPoint(3, 3);
    // From the origin (3, 3) the offsets are 13 and -5, or 1.3 and -0.5 spacings. They round to 1
    // and -1, the half going away from zero, which gives 13 and -7.
    const CDPoint p = Snap(16, -2);
    EXPECT_DOUBLE_EQ(p.x, 13.0);
    EXPECT_DOUBLE_EQ(p.y, -7.0);
    EXPECT_EQ(s.m_gridLock, 1);
}

TEST_F(SnapTest, StepLockActsOnlyWithoutGridLock)
{
    CDrawSet& s = doc.m_drawSet;
    s.m_stepLock = 1;
    s.m_stepX = s.m_stepY = 0.5;
    s.m_gridX = s.m_gridY = 10.0;
    // 1.3 / 0.5 = 2.6 rounds to 3 steps, or 1.5. With the grid lock on as well, 1.3 / 10 rounds to
    // 0 and the step is ignored.
    EXPECT_DOUBLE_EQ(Snap(1.3, 0).x, 1.5);
    s.m_gridLock = 1;
    EXPECT_DOUBLE_EQ(Snap(1.3, 0).x, 0.0);
}

TEST_F(SnapTest, PullIntoViewGivesUpAfterFiftyPasses)
{
    CDRect small(0.0, 10.0, 10.0, 0.0);
    // 59 lies 49 spacings of 1 from the edge at 10 and still gets there; 60 lies 50 away, and that
    // is refused.
    CDPoint inside(59, 5);
    EXPECT_TRUE(COrlaDoc::PullIntoView(inside, small, 1.0, 1.0));
    EXPECT_DOUBLE_EQ(inside.x, 10.0);
    CDPoint below(5, -40);
    EXPECT_TRUE(COrlaDoc::PullIntoView(below, small, 1.0, 1.0));
    EXPECT_DOUBLE_EQ(below.y, 0.0);
    CDPoint far(60, 5);
    EXPECT_FALSE(COrlaDoc::PullIntoView(far, small, 1.0, 1.0));

    // through the snapping: the lock switches itself off and the point stays unsnapped
    view = small;
    doc.m_drawSet.m_gridLock = 1;
    doc.m_drawSet.m_gridX = doc.m_drawSet.m_gridY = 1.0;
    const CDPoint p = Snap(80.4, 5.2);
    EXPECT_DOUBLE_EQ(p.x, 80.4);
    EXPECT_EQ(doc.m_drawSet.m_gridLock, 0);
}

TEST_F(SnapTest, ForceLockTurnsTheStepLockOnWhenTheGridLockGivesUp)
{
    frame.m_display.m_forceLock = 1;
    view = CDRect(0.0, 10.0, 10.0, 0.0);
    CDrawSet& s = doc.m_drawSet;
    s.m_gridLock = 1;
    s.m_gridX = s.m_gridY = 100.0;   // every grid point lies outside the view
    s.m_origin = CDPoint(50, 50);
    s.m_stepX = s.m_stepY = 1.0;
    const CDPoint p = Snap(4.4, 5.6);
    EXPECT_EQ(s.m_gridLock, 0);
    EXPECT_EQ(s.m_stepLock, 1);
    // the step lock rounds about the origin as well
    EXPECT_DOUBLE_EQ(p.x, 4.0);
    EXPECT_DOUBLE_EQ(p.y, 6.0);
}

TEST_F(SnapTest, NonPositiveSpacingSwitchesItsLockOff)
{
    CDrawSet& s = doc.m_drawSet;
    s.m_gridLock = 1;
    s.m_gridX = 0.0;
    EXPECT_DOUBLE_EQ(Snap(1.3, 2.7).x, 1.3);
    EXPECT_EQ(s.m_gridLock, 0);
    s.m_stepLock = 1;
    s.m_stepY = -1.0;
    EXPECT_DOUBLE_EQ(Snap(1.3, 2.7).y, 2.7);
    EXPECT_EQ(s.m_stepLock, 0);
}

TEST_F(SnapTest, RadialLockTurnsTheDirection)
{
    // Expected values keep one coordinate and work out the other from the chosen direction: for
    // 100 degrees y stays and x becomes y / tan(100), for 30 degrees x stays and y becomes tan(30)
    // * x. The distance of 10 is therefore not kept in general.
    struct Case {
        double start, step, direction;
        double expectX, expectY;   // from a point at distance 10
    };
    const double c100 = 10 * std::cos(100 * kAnglePi / 180), s100 = 10 * std::sin(100 * kAnglePi / 180);
    const double c60 = 10 * std::cos(60 * kAnglePi / 180), s60 = 10 * std::sin(60 * kAnglePi / 180);
    const Case cases[] = {
        {0, 45, 100, 0.0, s100},                                      // 90: x = ref x
        {0, -100, 60, c60, s60},                                      // candidates 0, 260, 160, 60
        {0, 100, 60, s60 / std::tan(100 * kAnglePi / 180), s60},      // candidates 0, 100, 200, 300
        {30, 0, 100, c100, std::tan(30 * kAnglePi / 180) * c100},     // a zero step offers the start only
    };
    CDrawSet& s = doc.m_drawSet;
    s.m_radialLock = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        s.m_radialStart = c.start;
        s.m_radialStep = c.step;
        const double r = c.direction * kAnglePi / 180;
        const CDPoint p = Snap(10 * std::cos(r), 10 * std::sin(r));
        EXPECT_NEAR(p.x, c.expectX, 1e-9);
        EXPECT_NEAR(p.y, c.expectY, 1e-9);
    }
}

TEST_F(SnapTest, RadialLockSkipsPlainRubberBandsAndWaitsForTheToolWhenLinesOnly)
{
    CDrawSet& s = doc.m_drawSet;
    s.m_radialLock = 1;
    s.m_radialStep = 90;
    for (int kind : {2, 5, 41, 42}) {
        doc.m_editState.rubberKind = kind;
        EXPECT_DOUBLE_EQ(Snap(3, 1).y, 1.0) << kind;
    }
    doc.m_editState.rubberKind = 1;
    // (3, 1) lies at about 18 degrees, so of the directions 90 apart the nearest is 0 and y drops
    // to 0.
    EXPECT_DOUBLE_EQ(Snap(3, 1).y, 0.0);
    s.m_radialLinesOnly = 1;
    EXPECT_DOUBLE_EQ(Snap(3, 1).y, 1.0);
    doc.m_editState.radialRequest = 1;
    EXPECT_DOUBLE_EQ(Snap(3, 1).y, 0.0);
}

TEST_F(SnapTest, SuspensionTurnsEveryLockOffForOneSnap)
{
    CDrawSet& s = doc.m_drawSet;
    s.m_gridLock = 1;
    s.m_gridX = s.m_gridY = 10.0;
    doc.m_editState.oneShotSuspend = 1;
    EXPECT_DOUBLE_EQ(Snap(4, 4).x, 4.0);
    // The first snap used up the suspension, so the same point now goes to the grid: 4 / 10 rounds
    // to 0.
    EXPECT_DOUBLE_EQ(Snap(4, 4).x, 0.0);
}

TEST_F(SnapTest, LockCommandsToggleAgainstEachOther)
{
    CDrawSet& s = doc.m_drawSet;
    s.m_stepLock = 1;
    doc.OnCmdMsg(kCmdGridLockKey, nullptr);
    EXPECT_EQ(s.m_gridLock, 1);
    EXPECT_EQ(s.m_stepLock, 0);
    // The grid lock is on here, so this command has to take it down as well as turn the step lock
    // on.
    doc.OnCmdMsg(kCmdMmLock, nullptr);
    EXPECT_EQ(s.m_stepLock, 1);
    EXPECT_EQ(s.m_gridLock, 0);
    EXPECT_TRUE(doc.IsModified());
}

}  // namespace

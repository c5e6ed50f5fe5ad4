/*
 * Checks what a CControlsParams record holds at the start, which of its sub-objects it deletes,
 * and how its flags are cleared. A test shape adds one to a shared counter when it is destroyed,
 * so each step of setting, releasing, copying or taking can be checked by reading the count. The
 * counter is declared before the record and the shapes, because their destructors still write to
 * it.
 */
#include <gtest/gtest.h>

#include "shapes/core/controlsparams.h"
#include "testshapes.h"

namespace {
// Counts its deletions, so that ownership faults show as a count that is off.
class CTrackedShape : public TestLine {
public:
    // The counter is only pointed to, so it has to outlive the shape and its copies.
    explicit CTrackedShape(int* deletions) : TestLine(CDPoint(0, 0), CDPoint(1, 0)), m_deletions(deletions) {}
    ~CTrackedShape() override { ++*m_deletions; }
    // A copy reports to the same counter as its source, so deleting the copies shows in the same
    // total.
    CShape* CreateCopy(BOOL) const override { return new CTrackedShape(m_deletions); }
    int* m_deletions;
};
}  // namespace

TEST(ControlsParams, StartsWithUnsetDirectionsANewContourAndNothingOwned)
{
    CControlsParams record;
    EXPECT_EQ(record.m_startDirection, -1.0);
    EXPECT_EQ(record.m_endDirection, -1.0);
    EXPECT_EQ(record.m_savedStartDirection, -1.0);
    EXPECT_EQ(record.m_savedEndDirection, -1.0);
    EXPECT_EQ(record.m_fillChanged, 0);
    EXPECT_EQ(record.m_newContour, 1);
    EXPECT_EQ(record.m_kindChanged, 0);
    EXPECT_EQ(record.m_startNeighbour, nullptr);
    EXPECT_EQ(record.m_startNeighbourOwned, 0);
    EXPECT_EQ(record.m_runFirst, nullptr);
    EXPECT_EQ(record.m_adjusted, nullptr);
    EXPECT_EQ(record.m_transform.GetShapeMap(), nullptr);
    for (int flag : record.m_available)
        EXPECT_EQ(flag, 0);
}

TEST(ControlsParams, ReleaseDeletesOnlyWhatTheRecordOwns)
{
    int deletions = 0;
    // Declared outside the inner block, so its own destructor runs after the last check and does
    // not disturb the count.
    CTrackedShape borrowed(&deletions);
    {
        CControlsParams record;
        record.SetStartNeighbour(&borrowed, FALSE);
        record.ReleaseA();
        EXPECT_EQ(record.m_startNeighbour, nullptr);
        EXPECT_EQ(deletions, 0);

        record.SetStartNeighbour(new CTrackedShape(&deletions), TRUE);
        record.ReleaseA();
        EXPECT_EQ(record.m_startNeighbour, nullptr);
        EXPECT_EQ(record.m_startNeighbourOwned, 0);
        EXPECT_EQ(deletions, 1);

        record.SetRunFirst(new CTrackedShape(&deletions), TRUE);
        record.ReleaseB();
        EXPECT_EQ(deletions, 2);

        record.SetAdjusted(new CTrackedShape(&deletions));
        record.ReleaseC();
        EXPECT_EQ(record.m_adjusted, nullptr);
        EXPECT_EQ(deletions, 3);
    }
    // The record is gone by now; the count stays at 3 because the releases left it nothing to
    // delete a second time.
    EXPECT_EQ(deletions, 3);
}

TEST(ControlsParams, OwnedCopiesOutliveTheirSourcesAndGoWithTheRecord)
{
    int deletions = 0;
    {
        CControlsParams record;
        {
            CTrackedShape neighbour(&deletions);
            CTrackedShape first(&deletions);
            record.SetStartNeighbour(&neighbour, FALSE);
            record.SetRunFirst(&first, FALSE);
            record.MakeOwnedCopies();
            EXPECT_NE(record.m_startNeighbour, &neighbour);
            EXPECT_NE(record.m_runFirst, &first);
            EXPECT_EQ(record.m_startNeighbourOwned, 1);
            EXPECT_EQ(record.m_runFirstOwned, 1);
            // Owned sub-objects are not copied again.
            CShape* owned = record.m_startNeighbour;
            record.MakeOwnedCopies();
            EXPECT_EQ(record.m_startNeighbour, owned);
        }
        // These two deletions are the local sources leaving their block; the copies still live in
        // the record.
        EXPECT_EQ(deletions, 2);
        record.SetAdjusted(new CTrackedShape(&deletions));
        CShape* taken = record.TakeAdjusted();
        delete taken;
        EXPECT_EQ(deletions, 3);
        // Left in the record so that its destructor has to delete it.
        record.SetAdjusted(new CTrackedShape(&deletions));
    }
    // The two copies and the adjusted shape that was not taken.
    EXPECT_EQ(deletions, 6);
}

TEST(ControlsParams, ClearCountersClearsAllTenFlags)
{
    CControlsParams record;
    // A new record has these flags at 0 already, so they are set first to make the clearing
    // visible.
    record.m_available.fill(1);
    record.ClearCounters();
    for (int flag : record.m_available)
        EXPECT_EQ(flag, 0);
    record.SetAvailable(kAvailAdjust);
    EXPECT_TRUE(record.IsAvailable(kAvailAdjust));
    EXPECT_FALSE(record.IsAvailable(kAvailSmoothNode));
}

/*
 * Checks the helpers that shapes share: angle arithmetic, building point lists, snapping nodes,
 * handling aborts and telling shape kinds apart. The point helpers work on state that the caller
 * keeps between calls, such as the previous point and the running counts, so those tests read the
 * variables back after the calls. The abort helpers likewise report through a result code that the
 * caller owns.
 */
#include <gtest/gtest.h>

#include "foundation/dpointtypelist.h"
#include "foundation/geomconst.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/transformparams.h"
#include "standins.h"

TEST(SupportAngles, DifferencesAndSums)
{
    struct Case {
        double a, b;
        int direction;
        double expected;
    };
    // Direction 1 measures the other way round, while 7 gives the same answer as 0. The result is
    // reduced to one turn: from -10 to 730 is 740 degrees, which leaves 20.
    for (const Case& c : {Case{350, 10, 0, 20}, Case{10, 350, 0, 340}, Case{10, 350, 1, 20}, Case{10, 350, 7, 340},
                          Case{-10, 730, 0, 20}})
        EXPECT_NEAR(AngleDifferenceDegrees(c.a, c.b, c.direction), c.expected, 1e-9) << c.a << " " << c.b;
    EXPECT_DOUBLE_EQ(AngleDifference(1.0, 0.5, 0), kTwoPi - 0.5);
    EXPECT_DOUBLE_EQ(AngleDifference(0.5, 1.0, 1), kTwoPi - 0.5);
    EXPECT_DOUBLE_EQ(AngleSumDegrees(350, 20), 10);
    EXPECT_DOUBLE_EQ(AngleSumDegrees(180, 180), 360);   // 360 stays
    EXPECT_EQ(SignFromFlag(1), -1);
    EXPECT_EQ(SignFromFlag(0), 1);
}

TEST(SupportPointLists, RepeatsAreDroppedAndShortPolygonsDiscarded)
{
    CDPoint world[8];
    int polyCounts[4] = {0, 0, 0, 0};
    int count = 0;
    CDPoint previous;
    // The second point repeats the first, and the fourth is so close to the third that it counts
    // as a repeat. The call returns TRUE for dropped points too, so only the counts show what was
    // kept.
    for (const CDPoint& p : {CDPoint(0, 0), CDPoint(0, 0), CDPoint(1, 0), CDPoint(1, 0.0000001)})
        EXPECT_TRUE(AppendPolylinePoint(p, &previous, nullptr, &count, polyCounts, 1, nullptr, FALSE, world));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(polyCounts[0], 2);

    // A polygon of a single point is dropped when the next one opens.
    int counts[4] = {1, 0, 0, 0};
    int polys = 1, total = 1, newPolygon = 0;
    CDPoint last(0, 0);
    // The lone point is taken off the total as well, and polys stays 1 because its slot is used
    // again.
    EXPECT_TRUE(AppendPointIfNew(CDPoint(5, 5), &last, &newPolygon, &total, counts, &polys, FALSE));
    EXPECT_EQ(polys, 1);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(newPolygon, 0);

    // The first point of a run is always taken; a return to the previous point restarts the run.
    int first = 1;
    int runCounts[1] = {3};
    EXPECT_TRUE(AppendPointChecked(CDPoint(0, 0), &first, CDPoint(9, 9), 0, runCounts, 1, FALSE));
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(AppendPointChecked(CDPoint(1, 1), &first, CDPoint(1, 1), 3, runCounts, 1, FALSE));
    EXPECT_EQ(first, 1);
}

TEST(SupportNodes, SnapsExactAndNearestNodes)
{
    CDPointTypeListD nodes;
    nodes.AddPoint(CDPoint(1.00005, 1), 1);
    nodes.AddPoint(CDPoint(5, 5), 1);
    nodes.AddPoint(CDPoint(1.005, 1), 1);
    nodes.AddPoint(CDPoint(1.00001, 1), 1);   // beyond the limit of three nodes
    // A node 0.00005 away snaps, but one 0.005 away would have to be the nearest. The last node is
    // closest of all, yet it stays put because only the first three are looked at.
    SnapNodesToPoint(&nodes, CDPoint(1, 1), 4, 3);
    POSITION pos = nodes.GetHeadPosition();
    const CDPointType* a = nodes.GetNextNode(pos);
    const CDPointType* b = nodes.GetNextNode(pos);
    const CDPointType* c = nodes.GetNextNode(pos);
    const CDPointType* d = nodes.GetNextNode(pos);
    EXPECT_EQ(a->x, 1.0);
    EXPECT_EQ(a->type, 4);
    EXPECT_EQ(b->x, 5.0);
    EXPECT_EQ(c->x, 1.005);   // not the nearest: the first node is nearer
    EXPECT_EQ(d->x, 1.00001);
}

TEST(SupportAbort, CheckNeverOverwritesACode)
{
    CTransformParams params;
    params.m_abortMode = 1;
    params.m_abortFlag = 1;
    ShapeResult code = kResultDone;
    CheckTransformAbort(&params, &code);
    EXPECT_EQ(code, kResultAborted);
    code = kResultCannotApply;
    // The return value still reports the stop, although the earlier failure code is kept.
    EXPECT_TRUE(IsTransformStopped(&params, &code));
    EXPECT_EQ(code, kResultCannotApply);
    params.m_abortMode = 0;
    code = kResultDone;
    EXPECT_FALSE(IsTransformStopped(&params, &code));
    // With the mode at 0, a flag left over from before is cleared instead of obeyed.
    EXPECT_EQ(params.m_abortFlag, 0);
}

TEST(SupportKinds, NamesAndFactory)
{
    TestLine line(CDPoint(0, 0), CDPoint(1, 1));
    EXPECT_TRUE(IsShapeKind(&line, "CLine"));
    EXPECT_TRUE(IsShapeKind(&line, "CShape"));
    EXPECT_FALSE(IsShapeKind(&line, "CPath"));
    std::unique_ptr<CShape> made(NewShapeByTypeCode(5));
    EXPECT_TRUE(dynamic_cast<TestLine*>(made.get()));
}

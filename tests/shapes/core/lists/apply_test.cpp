/*
 * Checks what a shape list answers when a question or an operation goes to its members: the
 * defaults of an empty list, how the members' answers combine, and how null entries and copies
 * count.
 */
#include <gtest/gtest.h>

#include "shapes/core/shapelist.h"
#include "standins.h"

TEST(ApplyToAll, EnableTestsAndSingleMemberDefaults)
{
    CShapeListD list;
    EXPECT_EQ(list.CanUngroup(), 1);
    EXPECT_EQ(list.GetLayer(), 1);
    // The odd starting value shows that a missed handle test leaves the output point alone.
    CDPoint handle(7, 7);
    EXPECT_EQ(list.HitTestHandles(CDPoint(0, 0), nullptr, &handle), -1);
    EXPECT_TRUE(handle.Equals(CDPoint(7, 7)));

    list.AddShape(new TestLine(CDPoint(0, 0), CDPoint(1, 0)));
    EXPECT_EQ(list.CanUngroup(), 2);
    list.AddShape(new TestGroup);
    EXPECT_EQ(list.CanUngroup(), 0);

    CShapeList onlyEmpty;
    // The cast picks the overload that adds one object rather than a whole list. The null entry
    // makes the list non-empty without giving it a shape to ask.
    onlyEmpty.AddTail(static_cast<CObject*>(nullptr));
    EXPECT_EQ(onlyEmpty.CanUngroup(), 2);
}

TEST(ApplyToAll, EndPointsExtentsAndLastAnswers)
{
    CShapeListD closed;
    closed.AddShape(new TestLine(CDPoint(0, 0), CDPoint(4, 0)));
    // This line returns to (0, 0), so the start and end of the list coincide and one point is
    // reported.
    closed.AddShape(new TestLine(CDPoint(4, 0), CDPoint(0, 0)));
    CDPoint ends[2];
    int count = -1;
    closed.GetEndPoints(ends, &count);
    EXPECT_EQ(count, 1);

    CShapeListD open;
    open.AddShape(new TestLine(CDPoint(0, 0), CDPoint(4, 0)));
    open.AddShape(new TestLine(CDPoint(4, 0), CDPoint(4, 3)));
    open.GetEndPoints(ends, &count);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(ends[1].Equals(CDPoint(4, 3)));
    CDRect extent;
    EXPECT_TRUE(open.GetStoredExtent(&extent));
    EXPECT_DOUBLE_EQ(extent.right, 4.0);
    EXPECT_DOUBLE_EQ(extent.top, 3.0);
    CDPoint centre;
    open.GetCentre(&centre);
    EXPECT_TRUE(centre.Equals(CDPoint(2, 1.5)));

    // The walk of a "last" operation ends on an empty last entry, which answers 0.
    EXPECT_TRUE(open.SetLayer(3, nullptr));
    open.AddTail(static_cast<CObject*>(nullptr));
    // FALSE does not mean that nothing happened: the layer 4 read back below was still set.
    EXPECT_FALSE(open.SetLayer(4, nullptr));
    EXPECT_EQ(open.GetLayer(), 4);
}

TEST(ApplyToAll, ConversionsCarryUnconvertibleMembersAsCopies)
{
    CShapeListD list, out;
    list.AddShape(new TestLine(CDPoint(0, 0), CDPoint(1, 0)));
    list.AddShape(new TestLine(CDPoint(1, 0), CDPoint(1, 1)));
    const int made = list.ConvertToSingleLine(&out, nullptr);
    EXPECT_EQ(made, out.CountShapes());
    EXPECT_EQ(made, 2);
    EXPECT_NE(out.GetFirstShape(), list.GetFirstShape());
}

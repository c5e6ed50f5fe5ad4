/*
 * Checks how shapes answer node editing, joining, box selection and the linking of joints between
 * neighbours. Each request travels in a CControlsParams, which carries the drag mode, the picked
 * point, the selected nodes and pointers to the lists involved. Results come back as return
 * values, through lists supplied by the caller, and in fields of the request itself. Because a
 * request is often reused within a test, fields set for one step still hold in the next unless
 * they are changed.
 */
#include <gtest/gtest.h>

#include "foundation/dpointlist.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/drawparams.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/shapelist.h"
#include "testshapes.h"

namespace {
// A segment that answers the node queries at its two ends.
class CNodeSegment : public TestLine {
public:
    CNodeSegment(CDPoint a, CDPoint b, int layer = 1) : TestLine(a, b, layer) {}
    // Copies must keep this class, or they would no longer answer the node queries at their ends.
    CShape* CreateCopy(BOOL) const override { return new CNodeSegment(m_a, m_b, m_layer); }
    BOOL IsAtPoint(const CDPoint& p, CIntersectParams*) override { return p.Equals(m_a) || p.Equals(m_b); }
    // Counts its calls in the request, which lets a test see how often the ends were examined.
    int TestEndsAgainst(CControlsParams* request) override
    {
        ++request->m_constraintRequest;
        return 0;
    }
};

// A segment collapsed onto one point, which answers through a single point there.
class CCollapsed : public CNodeSegment {
public:
    // The flag marks the shape as collapsed. IsAtPoint refuses every point below, so a positive
    // answer can only have come through GetDegeneratePoint.
    explicit CCollapsed(CDPoint p) : CNodeSegment(p, p) { m_degenerate = TRUE; }
    BOOL GetDegeneratePoint(CDPoint* p) const override { *p = m_a; return TRUE; }
    BOOL IsAtPoint(const CDPoint&, CIntersectParams*) override { return FALSE; }
};
}  // namespace

// One row of the table below. The picked point is always the segment's start and the selected
// nodes include its end, so the drag mode decides which end matters.
struct EditNodesCase {
    const char* name;
    int dragMode;
    // With 1, a selected node that also belongs to a shape in edit is left to that shape, unless
    // the segment is in edit itself.
    int share;
    BOOL segmentInEdit;
    BOOL otherAtNode;   // another shape in edit lies at the selected node
    BOOL expected;
};

TEST(NodeEdit, EditNodesByDragModeAndShareFlag)
{
    const EditNodesCase cases[] = {
        {"picked point on the shape", kDragPickedPoint, 0, FALSE, FALSE, TRUE},
        {"picked point, in-edit mode, not in edit", kDragPickedPointInEdit, 0, FALSE, FALSE, FALSE},
        {"picked point, in-edit mode, in edit", kDragPickedPointInEdit, 0, TRUE, FALSE, TRUE},
        {"selected node on the shape", kDragSelectedNodes, 0, FALSE, TRUE, TRUE},
        {"shared node belongs to the shapes in edit", kDragSelectedNodes, 1, FALSE, TRUE, FALSE},
        {"shared node, shape itself in edit", kDragSelectedNodes, 1, TRUE, TRUE, TRUE},
        {"unshared node", kDragSelectedNodes, 1, FALSE, FALSE, TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CNodeSegment segment(CDPoint(0, 0), CDPoint(10, 0));
        // Shares the node (10, 0) with the segment, while the next shape touches none of the
        // nodes. One of the two is always in edit, so the list is never empty.
        CNodeSegment other(CDPoint(10, 0), CDPoint(10, 10));
        CNodeSegment elsewhere(CDPoint(50, 50), CDPoint(60, 60));
        // Refers to shapes on the stack, so this must be a list that does not delete its entries.
        CShapeList inEdit;
        inEdit.AddShape(c.otherAtNode ? static_cast<CShape*>(&other) : &elsewhere);
        if (c.segmentInEdit)
            inEdit.AddShape(&segment);
        CDPointListD nodes;
        // This node lies on neither end of the segment, so the search has to go on to the second
        // node.
        nodes.AddUnique(CDPoint(5, 5));
        nodes.AddUnique(CDPoint(10, 0));
        CControlsParams request;
        request.m_dragMode = c.dragMode;
        request.m_share = c.share;
        request.m_pickPoint = CDPoint(0, 0);
        request.m_nodes = &nodes;
        request.m_shapes = &inEdit;
        EXPECT_EQ(segment.EditNodes(&request), c.expected);
    }
}

TEST(NodeEdit, CollapsedShapeAnswersThroughItsPoint)
{
    CCollapsed collapsed(CDPoint(3, 4));
    CControlsParams request;
    // The drag mode keeps its default here, and the picked point decides the answer.
    request.m_pickPoint = CDPoint(3, 4);
    EXPECT_TRUE(collapsed.EditNodes(&request));
    request.m_pickPoint = CDPoint(3, 5);
    EXPECT_FALSE(collapsed.EditNodes(&request));
    // The bare shape has no nodes at all.
    CShape bare;
    request.m_pickPoint = CDPoint(0, 0);
    EXPECT_FALSE(bare.EditNodes(&request));
}

TEST(NodeEdit, EndsInListAsksForTheRequestedEnds)
{
    CNodeSegment segment(CDPoint(0, 0), CDPoint(10, 0));
    CDPointListD nodes;
    nodes.AddUnique(CDPoint(10, 0));
    CControlsParams request;
    request.m_nodes = &nodes;
    // Only the start, (0, 0), is asked for, and the list holds just the other end.
    request.m_testStart = 1;
    EXPECT_FALSE(segment.EndsInList(&request));
    // Both ends are now asked for, and one match is enough.
    request.m_testEnd = 1;
    EXPECT_TRUE(segment.EndsInList(&request));
    nodes.AddUnique(CDPoint(0, 0));
    // The start is asked for alone again, and this time it is in the list.
    request.m_testEnd = 0;
    EXPECT_TRUE(segment.EndsInList(&request));
}

TEST(NodeEdit, JoinNodesCollectsBlankCopiesAndJoinPoints)
{
    CNodeSegment segment(CDPoint(0, 0), CDPoint(10, 0));
    CDPointListD nodes;
    nodes.AddUnique(CDPoint(0, 0));
    nodes.AddUnique(CDPoint(10, 0));
    // Lies at neither end, so it must add no copy, no join point and no call of TestEndsAgainst.
    nodes.AddUnique(CDPoint(99, 99));
    CShapeListD joined;
    CDPointListD points;
    CControlsParams request;
    request.m_dragMode = kDragSelectedNodes;
    request.m_nodes = &nodes;
    request.m_affectedShapes = &joined;
    request.m_selectedPoints = &points;
    // The second node finds the copy already in the joined list.
    EXPECT_EQ(segment.JoinNodes(&request, TRUE), 1);
    EXPECT_EQ(joined.GetCount(), 1);
    EXPECT_EQ(points.GetCount(), 2);
    // One call of TestEndsAgainst for each of the two nodes that match an end.
    EXPECT_EQ(request.m_constraintRequest, 2);

    // Fresh lists, so that nothing collected above can count as already present.
    CShapeListD joined2;
    CDPointListD points2;
    CShapeList inEdit;
    request.m_affectedShapes = &joined2;
    request.m_selectedPoints = &points2;
    request.m_shapes = &inEdit;
    request.m_dragMode = kDragPickedPointInEdit;
    request.m_pickPoint = CDPoint(10, 0);
    // The picked point is an end of the segment, but this mode also requires the segment to be in
    // edit, and the list is still empty. Adding it below turns the same request into one copy and
    // one join point.
    EXPECT_EQ(segment.JoinNodes(&request, TRUE), 0);
    inEdit.AddShape(&segment);
    EXPECT_EQ(segment.JoinNodes(&request, TRUE), 1);
    EXPECT_EQ(points2.GetCount(), 1);
}

TEST(NodeEdit, LockedLayersAreSkippedByBoxSelection)
{
    CLayerListD layers;
    layers.AddLayer(CLayerList::NewLayer("Locked", ""));
    auto* locked = static_cast<CLayer*>(layers.GetHead());
    // The pointer is borrowed from the list, so this locks the layer that the list itself holds.
    locked->m_editable = 0;
    CDrawParams ctx;
    ctx.m_tolerances.m_layers = &layers;
    CNodeSegment onLocked(CDPoint(1, 1), CDPoint(2, 2), locked->m_id);
    // No layer in the list has this number, and such a shape counts as not locked.
    CNodeSegment free(CDPoint(1, 1), CDPoint(2, 2), locked->m_id + 1);
    EXPECT_TRUE(onLocked.IsLockedIn(&ctx));
    EXPECT_FALSE(free.IsLockedIn(&ctx));
    // Without a drawing context there are no layers to ask, so nothing is locked.
    EXPECT_FALSE(onLocked.IsLockedIn(nullptr));

    CControlsParams request;
    request.m_drawParams = &ctx;
    CShapeListD selection;
    CShapeList deselection;
    int notAll = 0;
    // Covers 0 to 5 in both directions and holds the whole segment, so only the lock can be the
    // reason for a refusal.
    const CDRect box(0, 5, 5, 0);
    EXPECT_FALSE(onLocked.SelectIfInBox(box, &request, &notAll, &selection, &deselection));
    CDPointListD nodes;
    EXPECT_FALSE(onLocked.SelectEndPointInBox(CDPoint(1, 1), box, &request, &notAll, &nodes, nullptr));
    EXPECT_EQ(selection.GetCount(), 0);
    EXPECT_EQ(nodes.GetCount(), 0);
}

TEST(NodeEdit, SelectIfInBoxTakesWholeShapesAndTogglesInAddMode)
{
    CNodeSegment inside(CDPoint(1, 1), CDPoint(4, 4));
    // Starts inside the box but ends at (9, 9), outside it.
    CNodeSegment across(CDPoint(1, 1), CDPoint(9, 9));
    const CDRect box(0, 5, 5, 0);
    CControlsParams request;
    CShapeListD selection;
    CShapeList deselection;
    int notAll = 0;

    EXPECT_FALSE(across.SelectIfInBox(box, &request, &notAll, &selection, &deselection));
    // The flag reports that something was not fully inside. It is shared by all shapes of one
    // selection, so the test resets it by hand before the next check.
    EXPECT_EQ(notAll, 1);
    notAll = 0;
    EXPECT_TRUE(inside.SelectIfInBox(box, &request, &notAll, &selection, &deselection));
    EXPECT_EQ(notAll, 0);
    ASSERT_EQ(selection.GetCount(), 1);
    EXPECT_NE(selection.GetHead(), &inside);   // a blank copy

    // Already selected, in add mode: the shape is toggled off.
    CShapeList current;
    current.AddShape(&inside);
    // The current selection is compared with the shape, while the outcome goes into the two
    // separate result lists.
    request.m_selection = &current;
    request.m_addMode = 1;
    CShapeListD selection2;
    EXPECT_TRUE(inside.SelectIfInBox(box, &request, &notAll, &selection2, &deselection));
    EXPECT_EQ(selection2.GetCount(), 0);
    // The deselection receives the shape itself, unlike the selection, which receives a copy. That
    // is why it must not delete its entries.
    EXPECT_EQ(deselection.GetHead(), &inside);
    // In add mode a shape partly outside does not clear the whole selection.
    notAll = 0;
    EXPECT_FALSE(across.SelectIfInBox(box, &request, &notAll, &selection2, &deselection));
    EXPECT_EQ(notAll, 0);
}

TEST(NodeEdit, SelectEndPointInBoxTogglesSelectedNodesInAddMode)
{
    CNodeSegment segment(CDPoint(1, 1), CDPoint(9, 9));
    const CDRect box(0, 5, 5, 0);
    CControlsParams request;
    CDPointListD nodes;
    CDPointListD toggled;
    int notAll = 0;
    EXPECT_FALSE(segment.SelectEndPointInBox(CDPoint(9, 9), box, &request, &notAll, &nodes, &toggled));
    EXPECT_EQ(notAll, 1);
    EXPECT_TRUE(segment.SelectEndPointInBox(CDPoint(1, 1), box, &request, &notAll, &nodes, &toggled));
    // The same node again: the answer is still TRUE, but the list keeps only one entry.
    EXPECT_TRUE(segment.SelectEndPointInBox(CDPoint(1, 1), box, &request, &notAll, &nodes, &toggled));
    EXPECT_EQ(nodes.GetCount(), 1);

    CDPointListD selected;
    selected.AddUnique(CDPoint(1, 1));
    // In a box selection m_nodes holds the nodes already selected. In add mode a hit on one of
    // them goes to the toggled list instead of the new nodes.
    request.m_nodes = &selected;
    request.m_addMode = 1;
    CDPointListD nodes2;
    EXPECT_TRUE(segment.SelectEndPointInBox(CDPoint(1, 1), box, &request, &notAll, &nodes2, &toggled));
    EXPECT_EQ(nodes2.GetCount(), 0);
    // The calls before add mode put nothing here, so the single entry comes from the last call.
    EXPECT_EQ(toggled.GetCount(), 1);
}

namespace {
// A curve-like segment whose joint codes name the dragged control point.
class CJointSegment : public CNodeSegment {
public:
    CJointSegment(CDPoint a, CDPoint b, int startCode, int endCode)
        : CNodeSegment(a, b), m_startCode(startCode), m_endCode(endCode) {}
    // The joint is filled in either way, but a code other than 0 is given only when joining is
    // set.
    int GetStartJoin(const CDPoint&, int joining, CDPoint* joint, CShape*) override
    {
        *joint = m_a;
        return joining ? m_startCode : 0;
    }
    int GetEndJoin(const CDPoint&, int joining, CDPoint* joint, CShape*) override
    {
        *joint = m_b;
        return joining ? m_endCode : 0;
    }
    int m_startCode, m_endCode;
};
}  // namespace

TEST(NodeEdit, TravelDataLinksAJointAndCarriesItToTheNextEnd)
{
    CJointSegment before(CDPoint(0, 0), CDPoint(5, 0), 1, 2);
    // The end code 3 differs from the others, so it would show up if the wrong end were asked.
    CJointSegment segment(CDPoint(5, 0), CDPoint(9, 3), 1, 3);
    CControlsParams record;
    record.m_travelSwitch = 1;
    CShape::LinkTravelData(&segment, &before, &record);
    EXPECT_EQ(record.m_ownStartCode, 1);
    EXPECT_TRUE(record.m_ownStartAnchor.Equals(CDPoint(5, 0)));
    // The neighbour's side of the joint: the end of the segment before, with code 2 at (5, 0).
    EXPECT_EQ(record.m_startCode, 2);
    EXPECT_TRUE(record.m_startNode.Equals(CDPoint(5, 0)));

    CShape::CopyTravelData(&record);
    // The two sides change places, because the joint is now seen from the segment before. What was
    // the segment's own start code 1 is the neighbour's code at the end, and the 2 becomes the own
    // code there.
    EXPECT_EQ(record.m_endCode, 1);
    EXPECT_TRUE(record.m_endNode.Equals(CDPoint(5, 0)));
    EXPECT_EQ(record.m_ownEndCode, 2);

    // Without a neighbour there is no joint.
    CShape::LinkTravelData(&segment, nullptr, &record);
    // Both codes are cleared, although the segment would give 1 for its start.
    EXPECT_EQ(record.m_ownStartCode, 0);
    EXPECT_EQ(record.m_startCode, 0);
}

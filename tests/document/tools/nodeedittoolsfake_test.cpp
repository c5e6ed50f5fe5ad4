// Node editing driven through a fake tool context, without a document: the node picks and the
// commands they offer, a dragged node, and Join Nodes.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "document/tools/nodeedittools.h"
#include "faketoolcontext.h"
#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"

namespace {

class NodeEditToolsFakeTest : public ::testing::Test {
protected:
    NodeEditToolsFakeTest() { ctx.editsNodes = true; }
    CLine* AddLine(double x0, double y0, double x1, double y1)
    {
        return ctx.AddSelected(new CLine(CDPoint(x0, y0), CDPoint(x1, y1), &pen, &brush, 1));
    }
    std::vector<CDPoint> Nodes() const
    {
        std::vector<CDPoint> out;
        for (POSITION pos = ctx.selectedNodes.GetHeadPosition(); pos;)
            out.push_back(*ctx.selectedNodes.GetNextPoint(pos));
        return out;
    }
    bool Offers(int flag) const
    {
        return std::find(ctx.nodeCommandsOffered.begin(), ctx.nodeCommandsOffered.end(), flag) !=
               ctx.nodeCommandsOffered.end();
    }
    static void ExpectLine(const CShape* shape, const CDPoint& start, const CDPoint& end)
    {
        const auto* line = dynamic_cast<const CLine*>(shape);
        ASSERT_NE(line, nullptr);
        EXPECT_LT(line->Start().Distance(start), 1e-9);
        EXPECT_LT(line->End().Distance(end), 1e-9);
    }

    CShapePen pen;
    CShapeBrush brush;
    FakeToolContext ctx;
    CNodeEditTools tools;
};

// A pick replaces the node selection, an extended pick adds a node or takes it out again; two
// nodes offer Join Nodes, one does not.
TEST_F(NodeEditToolsFakeTest, PicksBuildTheNodeSelectionAndOfferJoinForTwo)
{
    AddLine(0, 0, 10, 0);
    tools.PickNode(ctx, CDPoint(0, 0), false);
    EXPECT_EQ(Nodes().size(), 1u);
    EXPECT_FALSE(Offers(kAvailJoinNodes));
    tools.PickNode(ctx, CDPoint(10, 0), true);
    EXPECT_EQ(Nodes().size(), 2u);
    EXPECT_TRUE(Offers(kAvailJoinNodes));
    tools.PickNode(ctx, CDPoint(0, 0), true);
    ASSERT_EQ(Nodes().size(), 1u);
    EXPECT_LT(Nodes()[0].Distance(CDPoint(10, 0)), 1e-9);
    // Out of node-edit mode nothing is offered.
    ctx.editsNodes = false;
    tools.PickNode(ctx, CDPoint(0, 0), false);
    EXPECT_TRUE(ctx.nodeCommandsOffered.empty());
}

// The node picked at the press follows the release; the moved node stays selected. A release
// where the press was changes nothing.
TEST_F(NodeEditToolsFakeTest, ADraggedNodeMovesTheLineEndInOneStep)
{
    AddLine(0, 0, 10, 0);
    ctx.SetToolPoint(1, CDPoint(10, 0));
    ctx.Press(CDPoint(10, 0), kEventLeftUp);
    tools.NodeDragRelease(ctx);
    EXPECT_EQ(ctx.undoSteps, 0);
    ctx.Press(CDPoint(10, 5), kEventLeftUp);
    tools.NodeDragRelease(ctx);
    EXPECT_EQ(ctx.undoSteps, 1);
    ASSERT_EQ(ctx.selection.CountShapes(), 1);
    ExpectLine(ctx.selection.GetFirstShape(), CDPoint(0, 0), CDPoint(10, 5));
    ASSERT_EQ(Nodes().size(), 1u);
    EXPECT_LT(Nodes()[0].Distance(CDPoint(10, 5)), 1e-9);
}

TEST_F(NodeEditToolsFakeTest, JoinNodesMovesBothNodesToTheirMidpoint)
{
    AddLine(0, 0, 10, 0);
    AddLine(12, 0, 20, 0);
    tools.PickNode(ctx, CDPoint(10, 0), false);
    tools.PickNode(ctx, CDPoint(12, 0), true);
    tools.OnJoinNodes(ctx);
    EXPECT_EQ(ctx.undoSteps, 1);
    ASSERT_EQ(ctx.selection.CountShapes(), 2);
    POSITION pos = ctx.selection.GetHeadPosition();
    ExpectLine(ctx.selection.GetNextShape(pos), CDPoint(0, 0), CDPoint(11, 0));
    ExpectLine(ctx.selection.GetNextShape(pos), CDPoint(11, 0), CDPoint(20, 0));
    ASSERT_EQ(Nodes().size(), 1u);
    EXPECT_LT(Nodes()[0].Distance(CDPoint(11, 0)), 1e-9);
}

// A handle dragged at a smooth node turns the handle across the node with it: the other handle
// keeps its length and stays in line, whichever of the two is dragged.
TEST_F(NodeEditToolsFakeTest, DraggingAHandleOfASmoothNodeTurnsTheOtherWithIt)
{
    struct Case {
        CDPoint from, to;
        int turnedIndex;   // node list index of the handle that must turn
        CDPoint turned;
    };
    const double h = 3.0 / std::sqrt(2.0);
    // Two cubics meeting at (10, 0), handles (7, 0) and (13, 0) in line through the node.
    for (const Case& c : {Case{{7, 0}, {7, 3}, 4, {10 + h, -h}}, Case{{13, 0}, {13, 3}, 2, {10 - h, -h}}}) {
        ctx.selection.RemoveAll();
        ctx.drawing.m_shapes.DeleteAll();
        auto* poly = new CPolyCurve(pen, brush, 1);
        const CDPointType nodes[] = {{0, 0, kNodeMoveTo},      {3, 3, kNodeCubicControl}, {7, 0, kNodeCubicControl},
                                     {10, 0, kNodeCubicEnd},   {13, 0, kNodeCubicControl}, {17, 3, kNodeCubicControl},
                                     {20, 0, kNodeCubicEnd}};
        for (const CDPointType& n : nodes)
            poly->InsertNodes(n.GetPoint(), n.type);
        poly->Recalc();
        ctx.AddSelected(poly);
        ctx.SetToolPoint(1, c.from);
        ctx.Press(c.to, kEventLeftUp);
        tools.NodeDragRelease(ctx);
        ASSERT_EQ(ctx.undoSteps, 1);
        ctx.undoSteps = 0;
        const auto* moved = dynamic_cast<const CPolyCurve*>(ctx.selection.GetFirstShape());
        ASSERT_NE(moved, nullptr);
        const std::vector<CDPointType> after = moved->CopyNodes();
        ASSERT_EQ(after.size(), 7u);
        const int draggedIndex = c.turnedIndex == 4 ? 2 : 4;
        EXPECT_LT(after[static_cast<size_t>(draggedIndex)].GetPoint().Distance(c.to), 1e-9);
        EXPECT_LT(after[static_cast<size_t>(c.turnedIndex)].GetPoint().Distance(c.turned), 1e-9)
            << after[static_cast<size_t>(c.turnedIndex)].x << "," << after[static_cast<size_t>(c.turnedIndex)].y;
        EXPECT_LT(after[3].GetPoint().Distance(CDPoint(10, 0)), 1e-9);
    }
}

} // namespace

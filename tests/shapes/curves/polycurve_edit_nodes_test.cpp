// Node editing of a poly-curve through the edit-state record: dragging, deleting nodes with the
// merge across them, closing open sub-paths, and the hit tests of the node tools.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/dpointlist.h"
#include "shapes/core/controlsparams.h"
#include "tests/shapes/curves/polycurve_edit_testsupport.h"

using namespace pcedittest;

namespace {

// The record of one edit step with the poly-curve in edit.
struct EditStep {
    CShapeList inEdit, edits;
    CDPointListD highlighted, markers;
    CControlsParams rec;

    explicit EditStep(CShape* shape)
    {
        inEdit.AddShape(shape);
        rec.m_shapes = &inEdit;
        rec.m_nodes = &highlighted;
    }
    ~EditStep()
    {
        inEdit.RemoveAll();
        edits.DeleteAll();
        markers.DeleteAll();
        highlighted.DeleteAll();
    }
};

}  // namespace

TEST(PolyCurveNodeEdit, DraggingASharedNodeMovesBothSegments)
{
    auto ell = Polyline({CDPoint(0, 0), CDPoint(4, 0), CDPoint(4, 4)});
    EditStep step(ell.get());
    step.rec.m_dragMode = kDragPickedPoint;
    step.rec.m_pickPoint = CDPoint(4, 0);
    step.rec.m_currentPoint = CDPoint(5, 1);
    ShapeResult code = kResultNotSupported;
    std::unique_ptr<CShape> moved(ell->DragHandle(&step.rec, kLayerAny, &code));
    EXPECT_EQ(code, kResultDone);
    EXPECT_EQ(Nodes(moved.get()), "0(0,0) 1(5,1) 1(4,4)");
    EXPECT_EQ(Nodes(ell.get()), "0(0,0) 1(4,0) 1(4,4)");
}

TEST(PolyCurveNodeEdit, DeleteNodeMergesTheSegmentsAcrossIt)
{
    struct Case {
        const char* what;
        std::unique_ptr<CPolyCurve> curve;
        CDPoint node;
        const char* want;
    };
    Case cases[] = {
        {"a node between two legs", Polyline({CDPoint(0, 0), CDPoint(4, 0), CDPoint(8, 0), CDPoint(8, 4)}),
         CDPoint(8, 0), "0(0,0) 1(4,0) 1(8,4)"},
        {"the free end of an open polyline", Polyline({CDPoint(0, 0), CDPoint(4, 0), CDPoint(8, 4)}), CDPoint(8, 4),
         "0(0,0) 1(4,0)"},
        {"a node where a second sub-path follows",
         Poly({{0, 0, 0}, {4, 0, 1}, {8, 0, 1}, {20, 0, 0}, {24, 0, 1}, {24, 4, 1}}), CDPoint(4, 0),
         "0(0,0) 1(8,0) 0(20,0) 1(24,0) 1(24,4)"},
        {"the closing node of a square before a second sub-path",
         Poly({{0, 0, 0}, {4, 0, 1}, {4, 4, 1}, {0, 4, 1}, {0, 0, 1}, {20, 0, 0}, {24, 0, 1}, {24, 4, 1}}),
         CDPoint(0, 0), "0(4,0) 1(4,4) 1(0,4) 1(4,0) 0(20,0) 1(24,0) 1(24,4)"},
        // The two halves of one cubic merge back into it.
        {"a node between two cubics",
         Poly({{0, 0, 0}, {0, 2, 2}, {2, 3, 2}, {4, 3, 3}, {6, 3, 2}, {8, 2, 2}, {8, 0, 3}}), CDPoint(4, 3),
         "0(0,0) 2(0,4) 2(8,4) 3(8,0)"},
    };
    for (Case& c : cases) {
        EditStep step(c.curve.get());
        step.highlighted.AddUnique(c.node);
        int handled = -1;
        ShapeResult code = kResultNotSupported;
        std::unique_ptr<CShape> made(c.curve->CopyForNodeEdit(kNodeEditDeleteNode, &step.rec, kLayerAny,
                                                              &step.markers, &step.edits, &handled, &code));
        EXPECT_EQ(code, kResultDone) << c.what;
        EXPECT_EQ(handled, 0) << c.what;
        // A single segment left comes back as that segment's own kind.
        CPolyCurve expected(Plain(), CShapeBrush(), 1);
        const bool single = made && !dynamic_cast<CPolyCurve*>(made.get());
        if (single)
            expected.AppendShapeOutline(made.get());
        EXPECT_EQ(single ? Nodes(&expected) : Nodes(made.get()), c.want) << c.what;
    }
}

// Smooth Node at a corner between two cubics turns both handles half-way to straight on, each
// keeping its length: the node is smooth afterwards. At a line the cubic's handle lines up
// with the line.
TEST(PolyCurveNodeEdit, SmoothNodeBisectsBetweenCubicsAndAlignsWithALine)
{
    struct Case {
        const char* what;
        std::unique_ptr<CPolyCurve> curve;
        const char* want;
    };
    Case cases[] = {
        {"two cubics", Poly({{0, 0, 0}, {1, 1, 2}, {3, 1, 2}, {4, 0, 3}, {5, 1, 2}, {7, 1, 2}, {8, 0, 3}}),
         "0(0,0) 2(1,1) 2(2.586,0) 3(4,0) 2(5.414,0) 2(7,1) 3(8,0)"},
        {"a line, then a cubic", Poly({{0, 0, 0}, {4, 0, 1}, {5, 1, 2}, {7, 1, 2}, {8, 0, 3}}),
         "0(0,0) 1(4,0) 2(5.414,0) 2(7,1) 3(8,0)"},
    };
    for (Case& c : cases) {
        EditStep step(c.curve.get());
        step.highlighted.AddUnique(CDPoint(4, 0));
        ShapeResult code = kResultNotSupported;
        std::unique_ptr<CShape> made(c.curve->CopyForNodeEdit(kNodeEditSmoothNode, &step.rec, kLayerAny,
                                                              &step.markers, &step.edits, nullptr, &code));
        EXPECT_EQ(code, kResultDone) << c.what;
        EXPECT_EQ(Nodes(made.get()), c.want) << c.what;
    }
}

TEST(PolyCurveNodeEdit, CommandsForEverySegmentKeepTheRest)
{
    // Delete Segment with the poly-curve in edit removes every segment; not in edit, none.
    auto ell = Polyline({CDPoint(0, 0), CDPoint(4, 0), CDPoint(4, 4)});
    EditStep inEdit(ell.get());
    ShapeResult code = kResultNotSupported;
    std::unique_ptr<CShape> gone(
        ell->CopyForNodeEdit(kNodeEditDeleteSegment, &inEdit.rec, kLayerAny, &inEdit.markers, &inEdit.edits, nullptr,
                             &code));
    EXPECT_EQ(gone, nullptr);
    EditStep notInEdit(ell.get());
    notInEdit.inEdit.RemoveAll();
    std::unique_ptr<CShape> kept(ell->CopyForNodeEdit(kNodeEditDeleteSegment, &notInEdit.rec, 5, &notInEdit.markers,
                                                      &notInEdit.edits, nullptr, &code));
    EXPECT_EQ(Nodes(kept.get()), "0(0,0) 1(4,0) 1(4,4)");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetLayer(), 5);
    // Add Node halves every segment in edit; the halves are in edit afterwards.
    EditStep adding(ell.get());
    std::unique_ptr<CShape> halved(ell->CopyForNodeEdit(kNodeEditAddNode, &adding.rec, kLayerAny, &adding.markers,
                                                        &adding.edits, nullptr, &code));
    EXPECT_EQ(Nodes(halved.get()), "0(0,0) 1(2,0) 1(4,0) 1(4,2) 1(4,4)");
    EXPECT_EQ(adding.edits.CountShapes(), 4);
}

TEST(PolyCurveNodeEdit, ClosingOpenSubPaths)
{
    auto two = Poly({{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {5, 5, 0}, {6, 5, 1}});
    EXPECT_TRUE(two->CloseOpenSubPaths());
    EXPECT_EQ(Nodes(two.get()), "0(0,0) 1(1,0) 1(1,1) 1(0,0) 0(5,5) 1(6,5) 1(5,5)");
    auto square = Polyline({CDPoint(0, 0), CDPoint(4, 0), CDPoint(4, 4), CDPoint(0, 0)});
    const std::string before = Nodes(square.get());
    EXPECT_TRUE(square->CloseOpenSubPaths());
    EXPECT_EQ(Nodes(square.get()), before);
}

TEST(PolyCurveNodeEdit, HitTestsAskTheSegments)
{
    auto ell = Polyline({CDPoint(0, 0), CDPoint(4, 0), CDPoint(4, 4)});
    EXPECT_TRUE(ell->IsAtPoint(CDPoint(4, 0), nullptr));
    EXPECT_TRUE(ell->IsAtPoint(CDPoint(4, 4), nullptr));
    EXPECT_FALSE(ell->IsAtPoint(CDPoint(2, 0), nullptr));
    // Beyond the end of every chord (flag 0) and before the start of every chord (flag 1).
    EXPECT_TRUE(ell->ContainsAngle(CDPoint(6, 6), 0));
    EXPECT_FALSE(ell->ContainsAngle(CDPoint(2, 1), 0));
    EXPECT_TRUE(ell->ContainsAngle(CDPoint(-2, -2), 1));
    EXPECT_FALSE(ell->ContainsAngle(CDPoint(4, 2), 1));
}

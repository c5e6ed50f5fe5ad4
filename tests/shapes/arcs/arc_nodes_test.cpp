// Node editing of an arc: drags of its ends and centre, the node commands, the drag's
// constraint, acceptance and availability; and the line's To Arc and Add Node, which make arcs
// and poly-curves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "foundation/dpointlist.h"
#include "foundation/geomconst.h"
#include "kinds/registerkinds.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/freeline.h"
#include "shapes/core/shapelist.h"
#include "shapes/lines/line.h"
#include "tests/shapes/arcs/arc_testsupport.h"

using namespace arctest;

namespace {

struct OwnedShapes : CShapeList {
    ~OwnedShapes() override { DeleteAll(); }
};

struct Record {
    Record()
    {
        rec.m_nodes = &nodes;
        rec.m_shapes = &inEdit;
    }
    CControlsParams rec;
    CDPointListD nodes;
    CShapeList inEdit;
};

}  // namespace

TEST(ArcNodes, DraggingAnEndKeepsTheMiddleAndClosingMakesACircle)
{
    CArc arc = Arc(0, 0, 1, 0, 90);
    CDPoint middle;
    arc.PointAtHalfSweep(&middle);
    Record r;
    r.rec.m_dragMode = kDragPickedPoint;
    r.rec.m_pickPoint = arc.Start();
    r.rec.m_currentPoint = CDPoint(-1, 0);
    ShapeResult code = kResultNoMemory;
    std::unique_ptr<CShape> moved(arc.DragHandle(&r.rec, kLayerAny, &code));
    auto* a = dynamic_cast<CArc*>(moved.get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(code, kResultDone);
    // Through the new start, the old middle and the old end.
    EXPECT_NEAR(a->DistanceTo(middle, nullptr, FALSE), 0.0, 1e-9);
    EXPECT_EQ(a->End().x, arc.End().x);
    EXPECT_NEAR(a->Start().x, -1.0, 1e-12);

    // Onto its own end: the circle whose diameter runs from the end to the old middle.
    r.rec.m_currentPoint = arc.End();
    std::unique_ptr<CShape> closed(arc.DragHandle(&r.rec, kLayerAny, &code));
    auto* circle = dynamic_cast<CCircle*>(closed.get());
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->Radius(), arc.End().Distance(middle) / 2, 1e-9);
    EXPECT_EQ(r.rec.m_kindChanged, 1);

    // The centre alone.
    r.rec.m_pickPoint = CDPoint(0, 0);
    r.rec.m_currentPoint = CDPoint(0.1, 0.1);
    std::unique_ptr<CShape> recentred(arc.DragHandle(&r.rec, kLayerAny, &code));
    EXPECT_NEAR(static_cast<CArc*>(recentred.get())->Centre().x, 0.1, 1e-12);
}

TEST(ArcNodes, BothEndsMovedTogetherCarryTheArc)
{
    CArc arc = Arc(0, 0, 1, 0, 90);
    Record r;
    r.nodes.AddUnique(arc.Start());
    r.nodes.AddUnique(arc.End());
    r.rec.m_dragMode = kDragSelectedNodes;
    r.rec.m_pickPoint = arc.Start();
    r.rec.m_currentPoint = CDPoint(3, 2);
    ShapeResult code = kResultNoMemory;
    std::unique_ptr<CShape> moved(arc.DragHandle(&r.rec, kLayerAny, &code));
    auto* a = dynamic_cast<CArc*>(moved.get());
    ASSERT_NE(a, nullptr);
    EXPECT_NEAR(a->Centre().x, 2.0, 1e-12);
    EXPECT_NEAR(a->Centre().y, 2.0, 1e-12);
    EXPECT_NEAR(a->Sweep(), arc.Sweep(), 1e-12);
    EXPECT_EQ(a->Direction(), arc.Direction());
}

TEST(ArcNodes, NodeCommands)
{
    WithClosingPaths paths;
    CShapePen pen = Plain(0.3);
    CShapeBrush empty;
    CArc arc(CDPoint(0, 0), CDPoint(1, 0), CDPoint(0, 1), kArcAnticlockwise, &pen, nullptr, kArcOpen, 3);
    Record selected, unselected;
    selected.inEdit.AddShape(&arc);
    OwnedShapes edit;
    ShapeResult code = kResultNoMemory;
    // To Line on the arc in edit; on one not in edit an unchanged copy.
    std::unique_ptr<CShape> line(arc.CopyForNodeEdit(kNodeEditToLine, &selected.rec, kLayerAny, nullptr, &edit,
                                                     nullptr, &code));
    ASSERT_NE(dynamic_cast<CLine*>(line.get()), nullptr);
    EXPECT_EQ(static_cast<CLine*>(line.get())->End().y, 1.0);
    EXPECT_FALSE(line->GetPen().Differs(pen));
    std::unique_ptr<CShape> same(arc.CopyForNodeEdit(kNodeEditToLine, &unselected.rec, kLayerAny, nullptr, nullptr,
                                                     nullptr, &code));
    ASSERT_NE(dynamic_cast<CArc*>(same.get()), nullptr);
    EXPECT_TRUE(arc.IsSameAs(same.get(), FALSE));

    // Flip: the arc on the other side of its chord, about (1, 1), clockwise, the same ends.
    std::unique_ptr<CShape> flipped(arc.CopyForNodeEdit(kNodeEditFlip, &selected.rec, kLayerAny, nullptr, nullptr,
                                                        nullptr, &code));
    auto* f = dynamic_cast<CArc*>(flipped.get());
    ASSERT_NE(f, nullptr);
    EXPECT_NEAR(f->Centre().x, 1.0, 1e-12);
    EXPECT_NEAR(f->Centre().y, 1.0, 1e-12);
    EXPECT_EQ(f->Direction(), kArcClockwise);
    EXPECT_NEAR(f->Sweep(), kHalfPi, 1e-9);

    // Add Node: a path of two arcs meeting at the middle, each with half the sweep.
    OwnedShapes halves;
    std::unique_ptr<CShape> split(arc.CopyForNodeEdit(kNodeEditAddNode, &selected.rec, kLayerAny, nullptr, &halves,
                                                      nullptr, &code));
    auto* path = dynamic_cast<ClosingPath*>(split.get());
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->m_segments.GetCount(), 2);
    POSITION pos = path->m_segments.GetHeadPosition();
    const auto* first = dynamic_cast<const CArc*>(path->m_segments.GetNextShape(pos));
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->Sweep(), kHalfPi / 2, 1e-9);
    EXPECT_EQ(halves.GetCount(), 2);

    // Delete Segment: no result.
    EXPECT_EQ(arc.CopyForNodeEdit(kNodeEditDeleteSegment, &selected.rec, kLayerAny, nullptr, nullptr, nullptr, &code),
              nullptr);
    selected.inEdit.RemoveAll();
}

TEST(ArcNodes, ConstraintAcceptanceAndAvailability)
{
    CArc arc = Arc(0, 0, 1, 0, 90);
    Record r;
    // The centre slides along the bisector of the chord.
    r.rec.m_pickPoint = CDPoint(0, 0);
    ASSERT_TRUE(arc.TestEndsAgainst(&r.rec));
    auto* bisector = dynamic_cast<CFreeLine*>(r.rec.m_constraint.get());
    ASSERT_NE(bisector, nullptr);
    EXPECT_NEAR(bisector->DistanceTo(CDPoint(2, 2), nullptr, FALSE), 0.0, 1e-9);
    EXPECT_FALSE(arc.TestEndsAgainst(&r.rec));   // made once
    // An end with keep-on-circle: the circle.
    Record onCircle;
    onCircle.rec.m_pickPoint = arc.End();
    onCircle.rec.m_nodeMove = 1;
    ASSERT_TRUE(arc.TestEndsAgainst(&onCircle.rec));
    EXPECT_NE(dynamic_cast<CCircle*>(onCircle.rec.m_constraint.get()), nullptr);

    // An end dragged onto the line through the middle and the other end leaves no arc.
    Record drag;
    drag.rec.m_dragMode = kDragPickedPoint;
    drag.rec.m_pickPoint = arc.Start();
    CDPoint middle;
    arc.PointAtHalfSweep(&middle);
    drag.rec.m_currentPoint = CDPoint(2 * middle.x - 0, 2 * middle.y - 1);   // beyond the middle from the end
    EXPECT_FALSE(arc.CanJoinNodes(&drag.rec));
    drag.rec.m_currentPoint = CDPoint(-1, 0);
    EXPECT_TRUE(arc.CanJoinNodes(&drag.rec));

    // Availability: in edit, Add Node, To Line, To Curve, Delete Segment and Flip; never To Arc.
    Record avail;
    avail.inEdit.AddShape(&arc);
    arc.DrawNodes(&avail.rec);
    EXPECT_TRUE(avail.rec.IsAvailable(kAvailFlip));
    EXPECT_TRUE(avail.rec.IsAvailable(kAvailToLine));
    EXPECT_FALSE(avail.rec.IsAvailable(kAvailToArc));
    EXPECT_FALSE(avail.rec.IsAvailable(kAvailDeleteNode));
    EXPECT_FALSE(arc.TestNodeSelection(kNodeEditToArc, &avail.rec));
    EXPECT_TRUE(arc.TestNodeSelection(kNodeEditFlip, &avail.rec));
    EXPECT_FALSE(arc.TestNodeSelection(kNodeEditDeleteNode, &avail.rec));
    avail.nodes.AddUnique(arc.End());
    EXPECT_TRUE(arc.TestNodeSelection(kNodeEditDeleteNode, &avail.rec));
    // Only the far end joins a chain.
    CDPointListD starts;
    starts.AddUnique(arc.Start());
    EXPECT_FALSE(arc.IsNodeInList(&starts, nullptr));
    avail.inEdit.RemoveAll();
}

TEST(LineNodes, ToArcAndAddNodeMakeAnArcAndAPolyCurve)
{
    RegisterShapeKinds();
    WithClosingPaths paths;
    const CShapePen pen = Plain();
    CLine line(CDPoint(0, 0), CDPoint(4, 0), &pen, nullptr, 2);
    Record r;
    r.inEdit.AddShape(&line);
    ShapeResult code = kResultNoMemory;
    std::unique_ptr<CShape> toArc(line.CopyForNodeEdit(kNodeEditToArc, &r.rec, kLayerAny, nullptr, nullptr, nullptr,
                                                       &code));
    auto* arc = dynamic_cast<CArc*>(toArc.get());
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->Centre().x, 2.0);
    EXPECT_EQ(arc->Direction(), kArcAnticlockwise);
    EXPECT_NEAR(arc->Sweep(), kPi, 1e-9);
    EXPECT_EQ(arc->Start().x, 0.0);
    EXPECT_EQ(arc->GetLayer(), 2);

    OwnedShapes edit;
    std::unique_ptr<CShape> split(line.CopyForNodeEdit(kNodeEditAddNode, &r.rec, kLayerAny, nullptr, &edit, nullptr,
                                                       &code));
    auto* poly = dynamic_cast<PolyStandIn*>(split.get());
    ASSERT_NE(poly, nullptr);
    ASSERT_EQ(poly->nodes.size(), 3u);
    EXPECT_EQ(poly->nodes[1].x, 2.0);
    EXPECT_EQ(poly->nodes[1].type, 1);
    EXPECT_EQ(edit.GetCount(), 2);   // the two halves are in edit
    r.inEdit.RemoveAll();
}

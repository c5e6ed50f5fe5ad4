// The Edit Mode commands on the node selection: a box picks segments and nodes, each command
// reaches only the shapes it applies to and is one undoable step, and the commands that cannot
// apply are greyed.
#include <algorithm>
#include <vector>

#include "board/pad.h"
#include "dialogs/tools/toolids.h"
#include "dialogs/tools/transformfailuredlg.h"
#include "document/core/docids.h"
#include "document/core/cmdstateids.h"
#include "foundation/dpointtypelist.h"
#include "kinds/registerkinds.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/propertydialogs.h"
#include "shapes/core/transformparams.h"
#include "foundation/dsize.h"
#include "shapes/arcs/arc.h"
#include "shapes/compound/path.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurve_cutwalk.h"
#include "toolfixture.h"

namespace {

constexpr int kAvailableState = 0;
constexpr int kGreyedState = 2;

class NodeCommandTest : public ToolDocTest {
protected:
    NodeCommandTest() { RegisterShapeKinds(); }

    // A closed rectangle from (0,0) to (100,50) as the rectangle tool draws it.
    CShape* AddRectangle()
    {
        CDPointTypeListD nodes(8);
        nodes.AddPoint(CDPoint(0, 0), 0);
        for (const CDPoint& p : {CDPoint(100, 0), CDPoint(100, 50), CDPoint(0, 50), CDPoint(0, 0)})
            nodes.AddPoint(p, 1);
        CShape* rect = MakePolyCurveOfNodes(nodes, doc.m_drawVar.m_pen, doc.m_noBrush, doc.CurrentLayer());
        nodes.DeleteAll();
        rect->Recalc();
        doc.m_drawing.AddShape(rect);
        return rect;
    }
    void Press(double x, double y, int code, bool ctrl = false)
    {
        doc.ToolState().keyShift = 0;
        doc.ToolState().keyCtrl = ctrl ? 1 : 0;
        doc.OnMouseEvent(CDPoint(x, y), m_view, &m_params, code);
    }
    void Box(double x0, double y0, double x1, double y1)
    {
        Press(x0, y0, kEventLeftDown);
        Press(x1, y1, kEventLeftUp);
    }
    // Select Objects on the shape under the point, then Start Edit.
    void EditShapeAt(double x, double y)
    {
        Select(kCmdSelectObjects, kCmdDoesNothing);
        Press(x, y, kEventLeftDown);
        Press(x, y, kEventLeftUp);
        frame.SendCommand(kCmdStartEdit);
        ASSERT_EQ(doc.m_editState.nodeEdit, 1);
    }
    pcedit::NodeVec OnlyShapeNodes()
    {
        EXPECT_EQ(doc.m_drawing.m_shapes.CountShapes(), 1);
        pcedit::NodeVec nodes;
        for (POSITION pos = doc.m_drawing.m_shapes.GetHeadPosition(); pos;)
            if (CShape* s = doc.m_drawing.m_shapes.GetNextShape(pos))
                pcedit::OutlineNodesOf(s, &nodes);
        return nodes;
    }
    int State(int id) const { return doc.GetCommandState(id); }

    CDrawSettings m_settings;
    CDrawParams m_params{&m_settings};
};

long CountOfType(const pcedit::NodeVec& nodes, int type)
{
    return std::count_if(nodes.begin(), nodes.end(), [type](const CDPointType& n) { return n.type == type; });
}

TEST_F(NodeCommandTest, ARectangleSideGoesToACurveAndBackAsUndoableSteps)
{
    AddRectangle();
    EditShapeAt(50, 0);
    // Nothing picked yet: every node command is greyed.
    for (int id : {kCmdSmoothNode, kCmdAddNode, kCmdToCurve, kCmdToLine, kCmdDeleteSegment, kCmdJoinNodes})
        EXPECT_EQ(State(id), kGreyedState) << id;
    Box(-10, -10, 110, 10);   // the bottom side and its two corners
    EXPECT_EQ(doc.UndoRecord().editCopies.CountShapes(), 1);
    EXPECT_EQ(doc.UndoRecord().editPoints.GetCount(), 2);
    EXPECT_EQ(State(kCmdToCurve), kAvailableState);
    EXPECT_EQ(State(kCmdToArc), kAvailableState);
    EXPECT_EQ(State(kCmdToLine), kGreyedState);   // it is a line already
    EXPECT_EQ(State(kCmdJoinNodes), kAvailableState);

    frame.SendCommand(kCmdToCurve);
    const pcedit::NodeVec curved = OnlyShapeNodes();
    // The bottom side is a cubic lying on the old side, its handles at the thirds.
    ASSERT_GE(curved.size(), 4u);
    std::vector<CDPoint> cubic;
    for (const CDPointType& n : curved)
        if (n.type == kNodeCubicControl)
            cubic.push_back(n.GetPoint());
    ASSERT_EQ(cubic.size(), 2u);
    EXPECT_TRUE(cubic[0].Equals(CDPoint(100.0 / 3.0, 0)) || cubic[0].Equals(CDPoint(200.0 / 3.0, 0)));
    EXPECT_TRUE(doc.CanUndo());
    // The picked segment is the curve now: To Line applies, To Curve no longer does.
    EXPECT_EQ(State(kCmdToLine), kAvailableState);
    EXPECT_EQ(State(kCmdToCurve), kGreyedState);

    frame.SendCommand(kCmdToLine);
    const pcedit::NodeVec back = OnlyShapeNodes();
    EXPECT_EQ(CountOfType(back, kNodeCubicControl), 0);
    EXPECT_EQ(CountOfType(back, kNodeLineTo), 4);
    EXPECT_EQ(doc.m_editState.nodeEdit, 1);

    frame.SendCommand(ID_EDIT_UNDO);
    const pcedit::NodeVec undone = OnlyShapeNodes();
    EXPECT_EQ(CountOfType(undone, kNodeCubicControl), 2);
}

TEST_F(NodeCommandTest, DeleteSegmentOpensTheRectangle)
{
    AddRectangle();
    EditShapeAt(50, 0);
    Box(90, -10, 110, 60);   // the right side
    frame.SendCommand(kCmdDeleteSegment);
    const pcedit::NodeVec open = OnlyShapeNodes();
    ASSERT_FALSE(open.empty());
    EXPECT_EQ(CountOfType(open, kNodeLineTo), 3);
    EXPECT_EQ(doc.UndoRecord().editCopies.CountShapes(), 0);
}

TEST_F(NodeCommandTest, FlipMirrorsACurveInItsChord)
{
    // A lone curve bulging up flips to bulge down; its ends stay.
    const CDPoint pts[4] = {CDPoint(0, 0), CDPoint(30, 40), CDPoint(70, 40), CDPoint(100, 0)};
    doc.m_drawing.AddShape(CCurve::Make(3, pts, doc.m_drawVar.m_pen, doc.m_noBrush, doc.CurrentLayer()));
    EditShapeAt(50, 30);
    Box(-10, -10, 110, 50);
    EXPECT_EQ(State(kCmdFlipSegment), kAvailableState);
    frame.SendCommand(kCmdFlipSegment);
    const auto* flipped = dynamic_cast<CCurve*>(doc.m_drawing.m_shapes.GetFirstShape());
    ASSERT_NE(flipped, nullptr);
    EXPECT_TRUE(flipped->First().Equals(CDPoint(0, 0)));
    EXPECT_TRUE(flipped->Point(1).Equals(CDPoint(30, -40)));
    EXPECT_TRUE(flipped->Point(2).Equals(CDPoint(70, -40)));
    EXPECT_TRUE(flipped->Last().Equals(CDPoint(100, 0)));
}

TEST_F(NodeCommandTest, CtrlPressTogglesNodesAndJoinNodesMeetsAtTheMidpoint)
{
    doc.m_drawing.AddShape(new CLine(CDPoint(0, 0), CDPoint(100, 0), &doc.m_drawVar.m_pen, &doc.m_noBrush, 1));
    doc.m_drawing.AddShape(new CLine(CDPoint(104, 0), CDPoint(200, 50), &doc.m_drawVar.m_pen, &doc.m_noBrush, 1));
    Select(kCmdSelectObjects, kCmdDoesNothing);
    Box(-10, -10, 210, 60);
    ASSERT_EQ(doc.Selection().CountShapes(), 2);
    frame.SendCommand(kCmdStartEdit);
    Press(100, 0, kEventLeftDown, true);
    Press(100, 0, kEventLeftUp, true);
    Press(104, 0, kEventLeftDown, true);
    Press(104, 0, kEventLeftUp, true);
    ASSERT_EQ(doc.UndoRecord().editPoints.GetCount(), 2);
    EXPECT_EQ(State(kCmdJoinNodes), kAvailableState);
    // A Ctrl press on a picked node takes it out again.
    Press(104, 0, kEventLeftDown, true);
    EXPECT_EQ(doc.UndoRecord().editPoints.GetCount(), 1);
    EXPECT_EQ(State(kCmdJoinNodes), kGreyedState);
    Press(104, 0, kEventLeftUp, true);
    Press(104, 0, kEventLeftDown, true);
    Press(104, 0, kEventLeftUp, true);

    frame.SendCommand(kCmdJoinNodes);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0]->End().Equals(CDPoint(102, 0)));
    EXPECT_TRUE(lines[1]->Start().Equals(CDPoint(102, 0)));
    EXPECT_TRUE(doc.CanUndo());
}

TEST_F(NodeCommandTest, AClickOnASegmentPicksItAndCtrlAddsAnother)
{
    AddRectangle();
    EditShapeAt(50, 0);
    Press(100, 25, kEventLeftDown);   // the right side, away from its nodes
    Press(100, 25, kEventLeftUp);
    ASSERT_EQ(doc.m_editState.nodeEdit, 1);
    ASSERT_EQ(doc.UndoRecord().editCopies.CountShapes(), 1);
    CDPoint a, b;
    doc.UndoRecord().editCopies.GetFirstShape()->GetStartPoint(&a);
    doc.UndoRecord().editCopies.GetFirstShape()->GetEndPoint(&b);
    EXPECT_EQ(a.x, 100.0);
    EXPECT_EQ(b.x, 100.0);
    EXPECT_EQ(State(kCmdToCurve), kAvailableState);
    Press(50, 50, kEventLeftDown, true);   // Ctrl adds the top side
    Press(50, 50, kEventLeftUp, true);
    EXPECT_EQ(doc.UndoRecord().editCopies.CountShapes(), 2);
    Press(50, 50, kEventLeftDown, true);   // and takes it out again
    Press(50, 50, kEventLeftUp, true);
    EXPECT_EQ(doc.UndoRecord().editCopies.CountShapes(), 1);
    frame.SendCommand(kCmdToCurve);
    EXPECT_EQ(CountOfType(OnlyShapeNodes(), kNodeCubicControl), 2);
}

int g_adjustRuns = 0;

// Stands in for a kind's Adjust dialog: the segment comes back moved down by 10.
CShape* MoveDown(const CShape& shape, CPropertyDialogValues&, ShapeResult* code)
{
    ++g_adjustRuns;
    *code = kResultDone;
    auto* copy = static_cast<CShape*>(shape.Duplicate());
    CTransformParams params;
    CShape* moved = copy->MoveCopy(CDSize(0, -10), nullptr, kLayerAny, code, &params);
    delete copy;
    return moved;
}

TEST_F(NodeCommandTest, AdjustRunsTheSegmentKindsAdjustDialog)
{
    AddRectangle();
    EditShapeAt(50, 0);
    Press(50, 0, kEventLeftDown);
    Press(50, 0, kEventLeftUp);
    ASSERT_EQ(doc.UndoRecord().editCopies.CountShapes(), 1);
    RegisterAdjustDialog(RUNTIME_CLASS(CLine), MoveDown);
    g_adjustRuns = 0;
    frame.SendCommand(kCmdNodeEdit);
    RegisterAdjustDialog(RUNTIME_CLASS(CLine), nullptr);
    EXPECT_EQ(g_adjustRuns, 1);
    const pcedit::NodeVec nodes = OnlyShapeNodes();
    EXPECT_TRUE(std::any_of(nodes.begin(), nodes.end(), [](const CDPointType& n) { return n.GetPoint().Equals(CDPoint(50, -10)) || n.GetPoint().Equals(CDPoint(0, -10)); }))
        << "the bottom side took the dialog's answer";
    EXPECT_TRUE(doc.CanUndo());
}

// A pad boxed in Edit Mode is adjusted whole: Adjust runs the pad's own form and the pad comes
// back as the form left it.
TEST_F(NodeCommandTest, AdjustOnABoxedPadRunsThePadsForm)
{
    auto* pad = new CPad;
    pad->SetKindDefaults(kPadSquare, 0.0);
    pad->m_centre = CDPoint(50, 50);
    pad->SetLayer(kLayerSolderSide, nullptr);
    pad->Recalc();
    doc.m_drawing.AddShape(pad);
    EditShapeAt(50, 50);
    Box(40, 40, 60, 60);
    ASSERT_EQ(doc.UndoRecord().editCopies.CountShapes(), 1);
    EXPECT_NE(dynamic_cast<CPad*>(doc.UndoRecord().editCopies.GetFirstShape()), nullptr);
    EXPECT_EQ(State(kCmdNodeEdit), kAvailableState);
    RegisterAdjustDialog(RUNTIME_CLASS(CPad), MoveDown);
    g_adjustRuns = 0;
    frame.SendCommand(kCmdNodeEdit);
    RegisterAdjustDialog(RUNTIME_CLASS(CPad), nullptr);
    EXPECT_EQ(g_adjustRuns, 1);
    ASSERT_EQ(doc.m_drawing.m_shapes.CountShapes(), 1);
    const auto* moved = dynamic_cast<const CPad*>(doc.m_drawing.m_shapes.GetFirstShape());
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(moved->m_centre.Equals(CDPoint(50, 40)));
    EXPECT_TRUE(doc.CanUndo());
}

TEST_F(NodeCommandTest, APathIsNodeEditedThroughItsSegments)
{
    auto* path = new CPath(&doc.m_drawVar.m_pen, &doc.m_noBrush, doc.CurrentLayer(), kPathDrawing);
    path->AddSegment(new CLine(CDPoint(0, 0), CDPoint(100, 0), &doc.m_drawVar.m_pen, &doc.m_noBrush, 1));
    path->AddSegment(new CLine(CDPoint(100, 0), CDPoint(100, 50), &doc.m_drawVar.m_pen, &doc.m_noBrush, 1));
    path->AddSegment(new CArc(CDPoint(100, 75), CDPoint(100, 50), CDPoint(100, 100), kArcAnticlockwise,
                              &doc.m_drawVar.m_pen, &doc.m_noBrush, kArcOpen, 1));
    path->Recalc();
    doc.m_drawing.AddShape(path);
    EditShapeAt(50, 0);
    // Moving the corner (press on it, press where it goes) moves both lines that meet there.
    Press(100, 0, kEventLeftDown);
    Press(100, 0, kEventLeftUp);
    Press(120, -20, kEventLeftDown);
    Press(120, -20, kEventLeftUp);
    auto* moved = AsPath(doc.m_drawing.m_shapes.GetFirstShape());
    ASSERT_NE(moved, nullptr);
    const std::vector<CShape*> segments = moved->SegmentPointers();
    ASSERT_EQ(segments.size(), 3u);
    CDPoint end, start;
    segments[0]->GetEndPoint(&end);
    segments[1]->GetStartPoint(&start);
    EXPECT_TRUE(end.Equals(CDPoint(120, -20)));
    EXPECT_TRUE(start.Equals(CDPoint(120, -20)));
    EXPECT_TRUE(doc.CanUndo());
    // The moved corner stays picked: Delete Node there joins the two lines into one.
    ASSERT_EQ(doc.UndoRecord().editPoints.GetCount(), 1);
    EXPECT_EQ(State(kCmdDeleteNode), kAvailableState);
    frame.SendCommand(kCmdDeleteNode);
    auto* joined = AsPath(doc.m_drawing.m_shapes.GetFirstShape());
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->CountMembers(), 2);
}

// In node editing attach also reaches the control points of the shapes near the cursor: a moved
// node goes to the arch's control point rather than to the farther top of the arch.
TEST_F(NodeCommandTest, AMovedNodeAttachesToAControlPointNearerThanTheCurve)
{
    const CDPoint arch[4] = {CDPoint(0, 0), CDPoint(50, 10), CDPoint(50, 10), CDPoint(100, 0)};
    doc.m_drawing.AddShape(CCurve::Make(3, arch, doc.m_drawVar.m_pen, doc.m_noBrush, 1));
    doc.m_drawing.AddShape(new CLine(CDPoint(100, 60), CDPoint(200, 60), &doc.m_drawVar.m_pen, &doc.m_noBrush, 1));
    CAttach& a = doc.m_drawSet.m_attach;
    a.m_endPoints = a.m_nodes = a.m_midPoints = a.m_centres = 0;
    a.m_perpendicular = a.m_tangent = a.m_intersection = a.m_constructionPoints = 0;
    a.m_nearestPoint = 1;
    a.m_targetPixels = 3;
    a.m_attachOn = 1;
    // Out of node editing the control point is no target: the top of the arch is.
    CDPoint p(50, 9.2);
    doc.SnapPoint(p, m_view, &m_params, 1);
    EXPECT_TRUE(p.Equals(CDPoint(50, 7.5))) << p.x << ", " << p.y;

    EditShapeAt(150, 60);
    Press(100, 60, kEventLeftDown);
    Press(100, 60, kEventLeftUp);
    Press(50, 9.2, kEventLeftDown);
    Press(50, 9.2, kEventLeftUp);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0]->Start().Equals(CDPoint(50, 10))) << lines[0]->Start().x << ", " << lines[0]->Start().y;
}

// Stands in for an Adjust dialog that meets a segment it cannot take.
CShape* CannotAdjust(const CShape&, CPropertyDialogValues&, ShapeResult* code)
{
    ++g_adjustRuns;
    *code = kResultNotSupported;
    return nullptr;
}

// A side of a drawn compound path turned into a curve is a Bezier segment: Adjust runs the
// Bezier segment's dialog. When the adjust fails, the error box's Abort leaves the drawing as the
// To Curve step left it, with that step still undoable.
TEST_F(NodeCommandTest, ASideTurnedIntoACurveAdjustsAsABezierSegmentAndAbortKeepsTheDrawing)
{
    Select(kToolCompoundPath, kSettingsNone);
    frame.SendCommand(kCmdPathLineClose);
    for (const CDPoint& p : {CDPoint(0, 0), CDPoint(100, 0), CDPoint(100, 50), CDPoint(0, 50)}) {
        CDPoint at = p;
        doc.OnMouseMoveSnap(at, m_view, nullptr, 1);
        Click(p.x, p.y);
    }
    Event(0, 50, kEventDoubleClick);
    EditShapeAt(50, 0);
    Press(50, 0, kEventLeftDown);
    Press(50, 0, kEventLeftUp);
    frame.SendCommand(kCmdToCurve);
    ASSERT_EQ(doc.UndoRecord().editCopies.CountShapes(), 1);
    EXPECT_NE(dynamic_cast<CCurve*>(doc.UndoRecord().editCopies.GetFirstShape()), nullptr)
        << doc.UndoRecord().editCopies.GetFirstShape()->GetRuntimeClass()->m_lpszClassName;

    struct Case {
        PropertiesDialogRunner dialog;
        int answer;
        bool moved;
    };
    for (const Case c : {Case{CannotAdjust, IDCANCEL, false}, Case{CannotAdjust, IDOK, false}, Case{MoveDown, IDOK, true}}) {
        SCOPED_TRACE(c.answer);
        std::vector<CString> reasons;
        CModalDialogHook hook([&](CDialog& d) {
            if (auto* failure = dynamic_cast<CTransformFailureDlg*>(&d))
                reasons.push_back(failure->m_reason);
            return c.answer;
        });
        RegisterAdjustDialog(RUNTIME_CLASS(CCurve), c.dialog);
        g_adjustRuns = 0;
        frame.SendCommand(kCmdNodeEdit);
        RegisterAdjustDialog(RUNTIME_CLASS(CCurve), nullptr);
        EXPECT_EQ(g_adjustRuns, 1);
        EXPECT_EQ(reasons.size(), c.moved ? 0u : 1u);
        const pcedit::NodeVec nodes = OnlyShapeNodes();
        EXPECT_EQ(CountOfType(nodes, kNodeCubicControl), 2);
        const bool down = std::any_of(nodes.begin(), nodes.end(), [](const CDPointType& n) {
            return n.GetPoint().y < -5;
        });
        EXPECT_EQ(down, c.moved);
        // Every selected shape still stands in the drawing, where the menus' update asks it.
        for (POSITION pos = doc.Selection().GetHeadPosition(); pos;)
            EXPECT_TRUE(doc.m_drawing.m_shapes.ContainsShape(doc.Selection().GetNextShape(pos)));
        EXPECT_EQ(State(cmdstate::kGroup), kGreyedState);
        EXPECT_TRUE(doc.CanUndo());
    }
    // The adjust that went through is one undoable step.
    frame.SendCommand(ID_EDIT_UNDO);
    const pcedit::NodeVec undone = OnlyShapeNodes();
    EXPECT_EQ(CountOfType(undone, kNodeCubicControl), 2);
    EXPECT_TRUE(std::none_of(undone.begin(), undone.end(), [](const CDPointType& n) { return n.GetPoint().y < -5; }));
}

} // namespace

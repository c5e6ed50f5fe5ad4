// The Select Objects tool driven by scripted presses and releases: click and box selection,
// pick cycling, the transform frame's handles, copies by Ctrl, undo, and node dragging.
#include <cmath>
#include <functional>
#include <vector>

#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/polycurve.h"
#include "shell/framerecords.h"
#include "toolfixture.h"

namespace {

class SelectToolTest : public ToolDocTest {
protected:
    SelectToolTest()
    {
        frame.m_display.m_dragOperation = 1;   // a release ends a drag
        frame.m_display.m_handleSize = 7;
        frame.m_display.m_aspectButton = 0;
        frame.m_display.m_rotateHandle = 1;
    }

    CLine* AddLine(double x0, double y0, double x1, double y1)
    {
        auto* line = new CLine(CDPoint(x0, y0), CDPoint(x1, y1), &doc.m_drawVar.m_pen, &doc.m_noBrush,
                               doc.CurrentLayer());
        doc.m_drawing.AddShape(line);
        return line;
    }
    void Start() { Select(kCmdSelectObjects, kCmdDoesNothing); }
    // A press and a release, with the keys held at the press.
    void Drag(double x0, double y0, double x1, double y1, bool shift = false, bool ctrl = false)
    {
        doc.ToolState().keyShift = shift ? 1 : 0;
        doc.ToolState().keyCtrl = ctrl ? 1 : 0;
        Event(x0, y0, kEventLeftDown);
        Event(x1, y1, kEventLeftUp);
    }
    void ClickAt(double x, double y, bool shift = false) { Drag(x, y, x, y, shift); }
    std::vector<CShape*> Selected()
    {
        std::vector<CShape*> out;
        for (POSITION pos = doc.Selection().GetHeadPosition(); pos;)
            out.push_back(doc.Selection().GetNextShape(pos));
        return out;
    }
};

void ExpectLine(const CShape* shape, double x0, double y0, double x1, double y1)
{
    const auto* line = dynamic_cast<const CLine*>(shape);
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->Start().x, x0, 1e-6);
    EXPECT_NEAR(line->Start().y, y0, 1e-6);
    EXPECT_NEAR(line->End().x, x1, 1e-6);
    EXPECT_NEAR(line->End().y, y1, 1e-6);
}

TEST_F(SelectToolTest, AnEmptyDrawingHasNothingToSelect)
{
    Start();
    EXPECT_EQ(frame.m_endTool, 1);
    EXPECT_EQ(frame.m_beeps, 1);
}

// One pixel is one drawing unit without a view: a drag shorter than 3 pixels is a click.
TEST_F(SelectToolTest, ADragOfTwoPixelsIsAClickAndOfThreeABox)
{
    struct Case {
        double length;
        size_t selected;
    } const cases[] = {{2.0, 1u}, {2.9, 1u}, {3.0, 0u}, {5.0, 0u}};
    for (const Case& c : cases) {
        doc.ClearSelection();
        doc.ShowTransformFrame(FALSE, 0, FALSE);
        doc.DeleteContents();
        AddLine(0, 0, 100, 0);
        Start();
        // Pressed beside the line and dragged away from it: a click still finds the line at the
        // release point; a box that thin holds nothing.
        Drag(50, -1, 50, -1 + c.length);
        EXPECT_EQ(Selected().size(), c.selected) << c.length;
        EXPECT_EQ(doc.m_editState.frameShown, c.selected ? 1 : 0) << c.length;
        EXPECT_EQ(doc.ToolState().step, 1);
    }
}

TEST_F(SelectToolTest, RepeatedClicksStepDownThroughStackedShapesAndWrapToTheTop)
{
    CLine* bottom = AddLine(0, 0, 100, 100);
    CLine* middle = AddLine(0, 0, 100, 100);
    CLine* top = AddLine(0, 0, 100, 100);
    Start();
    const std::vector<CShape*> expected = {top, middle, bottom, top, middle};
    for (size_t i = 0; i < expected.size(); ++i) {
        // Within two pixels of the first click counts as the same place; the clicks fall inside
        // the frame of the shape they selected.
        ClickAt(30 + (i % 2 ? 1.4 : 0.0), 30);
        ASSERT_EQ(Selected().size(), 1u) << i;
        EXPECT_EQ(Selected()[0], expected[i]) << i;
    }
    // Further away the cycle starts again at the top.
    ClickAt(30, 30);
    ClickAt(70, 70);
    EXPECT_EQ(Selected()[0], top);
}

TEST_F(SelectToolTest, ShiftClickAndShiftBoxToggleTheSelection)
{
    CLine* a = AddLine(0, 0, 10, 10);
    CLine* b = AddLine(50, 50, 60, 60);
    CLine* c = AddLine(100, 100, 110, 110);
    Start();
    Drag(-5, -5, 65, 65);
    EXPECT_EQ(Selected(), (std::vector<CShape*>{a, b}));
    Drag(45, 45, 115, 115, true);
    EXPECT_EQ(Selected(), (std::vector<CShape*>{a, c}));
    ClickAt(5, 5, true);
    EXPECT_EQ(Selected(), (std::vector<CShape*>{c}));
    ClickAt(55, 55, true);
    EXPECT_EQ(Selected(), (std::vector<CShape*>{b, c}));   // kept in drawing order
    // A box without Shift starts afresh; a click on nothing empties the selection.
    Drag(-5, -5, 15, 15);
    EXPECT_EQ(Selected(), (std::vector<CShape*>{a}));
    ClickAt(300, 300);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(doc.m_editState.frameShown, 0);
}

TEST_F(SelectToolTest, CornerAndEdgeHandlesSizeAboutTheOppositeSide)
{
    struct Case {
        const char* name;
        CDPoint press, release;
        bool shift;
        CDPoint start, end;
    } const cases[] = {
        // The handles stand just outside the frame: a press a few pixels beyond a corner or
        // an edge middle takes it, and the drag still works from the frame's own corner.
        {"top-right free", {104, 53}, {200, 200}, false, {0, 0}, {200, 200}},
        {"top-right with Shift keeps proportions", {104, 53}, {200, 200}, true, {0, 0}, {200, 100}},
        {"bottom-left about the top-right", {-4, -4}, {50, 25}, false, {50, 25}, {100, 50}},
        {"right edge sizes in x only", {104, 25}, {150, 999}, false, {0, 0}, {150, 50}},
        {"top edge sizes in y only", {50, 53}, {999, 100}, false, {0, 0}, {100, 100}},
    };
    for (const Case& c : cases) {
        // The last case's frame goes with its selection: its handles reach out to the press
        // that starts the next box.
        doc.ClearSelection();
        doc.ShowTransformFrame(FALSE, 0, FALSE);
        doc.DeleteContents();
        AddLine(0, 0, 100, 50);
        Start();
        Drag(-5, -5, 105, 55);
        ASSERT_EQ(Selected().size(), 1u) << c.name;
        Drag(c.press.x, c.press.y, c.release.x, c.release.y, c.shift);
        ASSERT_EQ(Selected().size(), 1u) << c.name;
        ExpectLine(Selected()[0], c.start.x, c.start.y, c.end.x, c.end.y);
        EXPECT_EQ(doc.m_drawing.m_shapes.CountShapes(), 1) << c.name;
        EXPECT_TRUE(doc.CanUndo()) << c.name;
    }
}

// Lock Fill holds for the frame's sizing as for the Alter Size command: on, the hatch grows with
// its shape; off, the sized shape keeps the hatch as it lay on the page.
TEST_F(SelectToolTest, SizingByTheFrameCarriesTheHatchOnlyWithLockFill)
{
    CShapeBrush hatched(kFillHatch, RGB(0, 0, 0));
    hatched.EditFill()->SetSpacing(2.0);
    for (int lockFill : {0, 1}) {
        SCOPED_TRACE(lockFill);
        doc.ClearSelection();
        doc.ShowTransformFrame(FALSE, 0, FALSE);
        doc.DeleteContents();
        doc.m_drawVar.m_lockFill = lockFill;
        auto* box = new CPolyCurve(doc.m_drawVar.m_pen, hatched, doc.CurrentLayer());
        box->SetRectFromCorners(CDPoint(0, 0), CDPoint(100, 50));
        box->Recalc();
        doc.m_drawing.AddShape(box);
        Start();
        Drag(-5, -5, 105, 55);
        ASSERT_EQ(Selected().size(), 1u);
        Drag(104, 53, 200, 200, true);   // Shift: twice the size both ways
        const std::vector<CPolyCurve*> boxes = ShapesOf<CPolyCurve>();
        ASSERT_EQ(boxes.size(), 1u);
        CDRect extent;
        ASSERT_TRUE(boxes[0]->GetStoredExtent(&extent));
        EXPECT_NEAR(extent.Width(), 200.0, 1e-6);
        double spacing = 0.0;
        ASSERT_TRUE(boxes[0]->GetBrush().GetFill()->GetSpacing(&spacing));
        EXPECT_NEAR(spacing, lockFill ? 4.0 : 2.0, 1e-9);
    }
}

TEST_F(SelectToolTest, MovingInsideTheFrameIsOneUndoableStepAndCtrlMakesAMovedCopy)
{
    CLine* original = AddLine(0, 0, 100, 50);
    Start();
    ClickAt(50, 25);
    Drag(40, 20, 50, 30);
    ASSERT_EQ(Selected().size(), 1u);
    ExpectLine(Selected()[0], 10, 10, 110, 60);
    EXPECT_EQ(doc.SelectionState().TransformFrame().m_centre.x, 60);
    doc.OnEditUndo();
    ASSERT_EQ(Lines().size(), 1u);
    ExpectLine(Lines()[0], 0, 0, 100, 50);
    EXPECT_EQ(Lines()[0], original);

    Start();
    ClickAt(50, 25);
    Drag(40, 20, 40, 120, false, true);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    ExpectLine(lines[0], 0, 0, 100, 50);
    ExpectLine(lines[1], 0, 100, 100, 150);
    EXPECT_EQ(Selected(), (std::vector<CShape*>{lines[1]}));
}

// A move lands where its outline showed: on the step lock's points, at the release when drags
// end on release and at the next click otherwise, as the other handles' drags do.
TEST_F(SelectToolTest, AMoveLandsOnTheSnappedPointItsOutlineShowed)
{
    for (const int dragOperation : {1, 0}) {
        SCOPED_TRACE(dragOperation);
        doc.DeleteContents();
        doc.m_drawSet.m_stepLock = 1;
        doc.m_drawSet.m_stepX = doc.m_drawSet.m_stepY = 10;
        frame.m_display.m_dragOperation = dragOperation;
        AddLine(0, 0, 100, 50);
        Start();
        ClickAt(50, 25);
        ASSERT_EQ(Selected().size(), 1u);
        ASSERT_EQ(doc.m_editState.frameShown, 1);
        Drag(32, 21, 53, 44);
        if (!dragOperation) {
            // The release leaves the outline following the pointer; the next click places it.
            EXPECT_EQ(doc.ToolState().step, 2);
            EXPECT_EQ(doc.m_editState.rubberKind, 70);
            ExpectLine(Lines()[0], 0, 0, 100, 50);
            Event(54, 38, kEventLeftDown);
            Event(54, 38, kEventLeftUp);
        }
        ASSERT_EQ(Lines().size(), 1u);
        ExpectLine(Lines()[0], 20, 20, 120, 70);
    }
}

// The centre square is the inside of the frame to a plain drag, which moves the selection with
// its centre; Shift or Ctrl alone moves the centre only, and both put it back in the middle.
TEST_F(SelectToolTest, TheCentreSquareMovesTheSelectionAndWithShiftOrCtrlTheCentreAlone)
{
    struct Case {
        const char* name;
        bool shift, ctrl;
        CDPoint lineStart, centre;
    } const cases[] = {
        {"plain drag moves the selection", false, false, {10, 10}, {60, 35}},
        {"Shift moves the centre", true, false, {0, 0}, {60, 35}},
        {"Ctrl moves the centre", false, true, {0, 0}, {60, 35}},
    };
    for (const Case& c : cases) {
        doc.ClearSelection();
        doc.ShowTransformFrame(FALSE, 0, FALSE);
        doc.DeleteContents();
        AddLine(0, 0, 100, 50);
        Start();
        Drag(-5, -5, 105, 55);
        ASSERT_EQ(doc.m_editState.frameShown, 1) << c.name;
        Drag(50, 25, 60, 35, c.shift, c.ctrl);
        ASSERT_EQ(Lines().size(), 1u) << c.name;
        ExpectLine(Lines()[0], c.lineStart.x, c.lineStart.y, c.lineStart.x + 100, c.lineStart.y + 50);
        EXPECT_EQ(doc.SelectionState().TransformFrame().m_centre.x, c.centre.x) << c.name;
        EXPECT_EQ(doc.SelectionState().TransformFrame().m_centre.y, c.centre.y) << c.name;
    }
    // The moved centre, pressed with Shift and Ctrl, goes back to the middle of the frame.
    Drag(60, 35, 60, 35, true, true);
    EXPECT_EQ(doc.SelectionState().TransformFrame().m_centre.x, 50);
    EXPECT_EQ(doc.SelectionState().TransformFrame().m_centre.y, 25);
    ExpectLine(Lines()[0], 0, 0, 100, 50);
}

TEST_F(SelectToolTest, TheRotationHandleShowsTheTurningFrame)
{
    AddLine(0, 0, 100, 0);
    Start();
    ClickAt(50, 0);
    frame.m_display.m_dragOperation = 0;
    doc.ToolState().keyShift = doc.ToolState().keyCtrl = 0;
    Event(100 + 3 * 7 + 1 + 4, 0, kEventLeftDown);
    EXPECT_EQ(doc.ToolState().step, 2);
    EXPECT_EQ(doc.m_editState.rubberKind, 72);
}

// "Yes" to showing the hidden current layer shows it as switching it on does: its shapes can be
// picked again.
TEST_F(SelectToolTest, ALayerShownAgainByTheQuestionCanBePickedFrom)
{
    doc.m_drawing.m_layers.ResetToDefaults();
    AddLine(0, 0, 100, 50);
    doc.ToggleLayerVisible(doc.CurrentLayer());
    const CLayer* layer = doc.m_drawing.m_layers.FindCurrent();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->m_visible, 0);
    frame.m_answer = IDYES;
    EXPECT_TRUE(doc.EnsureLayerVisible());
    EXPECT_EQ(layer->m_editable, 1);
    Start();
    ClickAt(50, 25);
    EXPECT_EQ(Selected().size(), 1u);
}

TEST_F(SelectToolTest, RotatingTurnsAboutTheCentreAndBackToTheStartAngleLeavesNoUndoStep)
{
    AddLine(0, 0, 100, 0);
    Start();
    ClickAt(50, 0);
    ASSERT_EQ(doc.m_editState.frameShown, 1);
    const double handleX = 100 + 3 * 7 + 1 + 4;   // inside the rotate handle, right of the frame
    doc.ClearUndo();
    Drag(handleX, 0, handleX + 30, 0);
    EXPECT_FALSE(doc.CanUndo());
    ExpectLine(Lines()[0], 0, 0, 100, 0);
    Drag(handleX, 0, 50, 80);
    ASSERT_EQ(Lines().size(), 1u);
    ExpectLine(Lines()[0], 50, -50, 50, 50);
    EXPECT_TRUE(doc.CanUndo());
}

TEST_F(SelectToolTest, FlipAndDuplicateButtonsActAtOnce)
{
    AddLine(0, 0, 100, 50);
    frame.m_display.m_flipLRHandle = 1;
    frame.m_display.m_duplicateHandle = 1;
    doc.m_drawVar.m_dupOffsetX = 10;
    doc.m_drawVar.m_dupOffsetY = -10;
    Start();
    ClickAt(50, 25);
    ClickAt(50, 50 + 3 * 7 + 5);   // flip about the vertical axis through the centre
    ASSERT_EQ(Lines().size(), 1u);
    ExpectLine(Lines()[0], 100, 0, 0, 50);
    ClickAt(50, -(3 * 7 + 5));     // duplicate by the offset
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    ExpectLine(lines[1], 110, -10, 10, 40);
    EXPECT_EQ(Selected(), (std::vector<CShape*>{lines[1]}));
}

TEST_F(SelectToolTest, StartEditShowsNodesAndADraggedNodeMovesTheLineEnd)
{
    AddLine(0, 0, 100, 50);
    Start();
    ClickAt(50, 25);
    frame.SendCommand(kCmdStartEdit);
    EXPECT_EQ(doc.m_editState.nodeEdit, 1);
    EXPECT_EQ(doc.m_editState.frameShown, 0);
    CDrawSettings settings;
    CDrawParams view(&settings);
    doc.ToolState().keyShift = doc.ToolState().keyCtrl = 0;
    doc.OnMouseEvent(CDPoint(100, 50), m_view, &view, kEventLeftDown);
    EXPECT_EQ(doc.ToolState().step, 2);
    doc.OnMouseEvent(CDPoint(120, 80), m_view, &view, kEventLeftUp);
    ASSERT_EQ(Lines().size(), 1u);
    ExpectLine(Lines()[0], 0, 0, 120, 80);
    EXPECT_EQ(doc.m_editState.nodeEdit, 1);
    // A click off every node ends the edit and the selection.
    doc.OnMouseEvent(CDPoint(500, 500), m_view, &view, kEventLeftDown);
    doc.OnMouseEvent(CDPoint(500, 500), m_view, &view, kEventLeftUp);
    EXPECT_EQ(doc.m_editState.nodeEdit, 0);
    EXPECT_TRUE(Selected().empty());
}

// A circle in Edit Mode: its radius point dragged opens it into an arc from the old radius point
// to the drop (a pie when filled); its centre dragged keeps the radius point where it was.
TEST_F(SelectToolTest, DraggingACirclesRadiusPointOpensItIntoAnArc)
{
    struct Case {
        const char* name;
        bool filled;
        CDPoint from, to;
    };
    const Case cases[] = {
        {"radius point", false, {80, 25}, {50, 55}},
        {"radius point, filled", true, {80, 25}, {50, 55}},
        {"centre", false, {50, 25}, {60, 25}},
    };
    CDrawSettings settings;
    CDrawParams view(&settings);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.ClearSelection();
        doc.DeleteContents();
        const CShapeBrush solid(kFillSolid, RGB(0, 200, 0));
        doc.m_drawing.AddShape(new CCircle(CDPoint(50, 25), CDPoint(80, 25), 0, &doc.m_drawVar.m_pen,
                                           c.filled ? &solid : &doc.m_noBrush, doc.CurrentLayer()));
        Start();
        ClickAt(20, 25);
        ASSERT_EQ(Selected().size(), 1u);
        frame.SendCommand(kCmdStartEdit);
        ASSERT_EQ(doc.m_editState.nodeEdit, 1);
        doc.ToolState().keyShift = doc.ToolState().keyCtrl = 0;
        doc.OnMouseEvent(c.from, m_view, &view, kEventLeftDown);
        ASSERT_EQ(doc.ToolState().step, 2);
        doc.OnMouseEvent(c.to, m_view, &view, kEventLeftUp);
        const std::vector<CShape*> shapes = Shapes();
        ASSERT_EQ(shapes.size(), 1u);
        if (c.from.Equals(CDPoint(80, 25))) {
            const auto* arc = dynamic_cast<const CArc*>(shapes[0]);
            ASSERT_NE(arc, nullptr);
            EXPECT_TRUE(arc->Start().Equals(CDPoint(80, 25)));
            EXPECT_TRUE(arc->End().Equals(c.to));
            EXPECT_EQ(arc->HasFill() != FALSE, c.filled);
        } else {
            const auto* circle = dynamic_cast<const CCircle*>(shapes[0]);
            ASSERT_NE(circle, nullptr);
            EXPECT_TRUE(circle->RadiusPoint().Equals(CDPoint(80, 25)));
            CDPoint centre;
            ASSERT_TRUE(circle->GetCentre(&centre));
            EXPECT_TRUE(centre.Equals(c.to));
        }
        EXPECT_TRUE(doc.CanUndo());
        doc.OnMouseEvent(CDPoint(500, 500), m_view, &view, kEventLeftDown);
        doc.OnMouseEvent(CDPoint(500, 500), m_view, &view, kEventLeftUp);
    }
}

// A point, and a line collapsed onto one point, move with their node like any end: the
// collapsed line answers through a point of its own.
TEST_F(SelectToolTest, ADraggedNodeMovesAPointAndACollapsedLine)
{
    const std::function<CShape*()> makers[] = {
        [&] { return new CSinglePoint(CDPoint(50, 25), doc.m_drawVar.m_pen, doc.m_noBrush, doc.CurrentLayer(), 1); },
        [&] {
            return new CLine(CDPoint(50, 25), CDPoint(50, 25), &doc.m_drawVar.m_pen, &doc.m_noBrush,
                             doc.CurrentLayer());
        },
    };
    CDrawSettings settings;
    CDrawParams view(&settings);
    for (const auto& make : makers) {
        doc.ClearSelection();
        doc.DeleteContents();
        doc.m_drawing.AddShape(make());
        Start();
        ClickAt(50, 25);
        ASSERT_EQ(Selected().size(), 1u);
        frame.SendCommand(kCmdStartEdit);
        ASSERT_EQ(doc.m_editState.nodeEdit, 1);
        doc.ToolState().keyShift = doc.ToolState().keyCtrl = 0;
        doc.OnMouseEvent(CDPoint(50, 25), m_view, &view, kEventLeftDown);
        EXPECT_EQ(doc.ToolState().step, 2);
        doc.OnMouseEvent(CDPoint(120, 80), m_view, &view, kEventLeftUp);
        const std::vector<CShape*> shapes = Shapes();
        ASSERT_EQ(shapes.size(), 1u);
        CDPoint at;
        ASSERT_TRUE(shapes[0]->GetStartPoint(&at));
        EXPECT_TRUE(at.Equals(CDPoint(120, 80))) << at.x << " " << at.y;
        EXPECT_TRUE(doc.CanUndo());
        // A click off every node ends the edit and the selection.
        doc.OnMouseEvent(CDPoint(500, 500), m_view, &view, kEventLeftDown);
        doc.OnMouseEvent(CDPoint(500, 500), m_view, &view, kEventLeftUp);
        ASSERT_EQ(doc.m_editState.nodeEdit, 0);
    }
}

// The edit mode box comes with the selection's frame and with node editing; the palette option
// keeps it away while a handle is dragged, or for good.
TEST_F(SelectToolTest, TheEditModeBoxFollowsTheFrameAndThePaletteOption)
{
    struct Case {
        int option;
        bool shown, whileDragged;
    } const cases[] = {
        {kPaletteFollowsState, true, true},
        {kPaletteMakesWayForDrags, true, false},
        {kPaletteNever, false, false},
    };
    for (const Case& c : cases) {
        doc.ClearSelection();
        doc.DeleteContents();
        frame.m_display.m_paletteOption = c.option;
        AddLine(0, 0, 100, 50);
        Start();
        EXPECT_FALSE(frame.m_editModeBox) << c.option;
        ClickAt(50, 25);
        EXPECT_EQ(frame.m_editModeBox, c.shown) << c.option;
        doc.ToolState().keyShift = doc.ToolState().keyCtrl = 0;
        Event(104, 53, kEventLeftDown);   // the top-right corner handle
        EXPECT_EQ(doc.ToolState().step, 2) << c.option;
        EXPECT_EQ(frame.m_editModeBox, c.whileDragged) << c.option;
        Event(200, 200, kEventLeftUp);
        EXPECT_EQ(frame.m_editModeBox, c.shown) << c.option;
        frame.SendCommand(kCmdStartEdit);
        EXPECT_EQ(doc.m_editState.nodeEdit, 1) << c.option;
        EXPECT_EQ(frame.m_editModeBox, c.shown) << c.option;
        doc.ClearSelection();
        EXPECT_FALSE(frame.m_editModeBox) << c.option;
    }
}

// A track on its copper layer moved while another layer is current stays on the copper layer:
// whatever the frame does in place of the shapes keeps their layers, and only a flipped copy, a
// new shape, goes on the current layer.
TEST_F(SelectToolTest, TheFramesResultsKeepTheirShapesLayers)
{
    frame.m_display.m_flipLRHandle = 1;
    frame.m_display.m_duplicateHandle = 1;
    doc.m_drawVar.m_dupOffsetX = 10;
    doc.m_drawVar.m_dupOffsetY = -10;
    const double rotateX = 100 + 3 * 7 + 1 + 4;
    struct Case {
        const char* name;
        std::function<void()> act;
        int shapes;
    } const cases[] = {
        {"drag by its body", [&] { Drag(40, 20, 50, 30); }, 1},
        {"copy by a Ctrl drag", [&] { Drag(40, 20, 40, 120, false, true); }, 2},
        {"size by a corner", [&] { Drag(104, 53, 200, 200); }, 1},
        {"rotate", [&] { Drag(rotateX, 25, 50, 120); }, 1},
        {"flip", [&] { ClickAt(50, 50 + 3 * 7 + 5); }, 1},
        {"duplicate", [&] { ClickAt(50, -(3 * 7 + 5)); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.ClearSelection();
        doc.ShowTransformFrame(FALSE, 0, FALSE);
        doc.DeleteContents();   // takes the layers with it
        auto* copper = new CLayer("Copper", "");
        doc.m_drawing.m_layers.AddLayer(copper);
        auto* profile = new CLayer("Profile", "");
        doc.m_drawing.m_layers.AddLayer(profile);
        doc.m_drawing.m_layers.m_currentId = copper->m_id;
        AddLine(0, 0, 100, 50);
        doc.m_drawing.m_layers.m_currentId = profile->m_id;
        Start();
        ClickAt(50, 25);
        ASSERT_EQ(Selected().size(), 1u);
        c.act();
        const auto lines = Lines();
        ASSERT_EQ(static_cast<int>(lines.size()), c.shapes);
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i]->GetLayer(), copper->m_id) << i;
    }
}

// An arc cannot take an end into line with its middle and its other end: the place is marked
// as it is reached, and a release there beeps and leaves the arc and the undo step alone.
TEST_F(SelectToolTest, AnArcEndDraggedIntoLineWithItsMiddleIsRefused)
{
    auto* arc = new CArc(CDPoint(0, 0), TRUE, 10.0, 0.0, 90.0, 0, &doc.m_drawVar.m_pen, &doc.m_noBrush, 0,
                         doc.CurrentLayer());
    doc.m_drawing.AddShape(arc);
    Start();
    const double h = 10.0 * std::sqrt(0.5);
    ClickAt(h, h);
    ASSERT_EQ(Selected().size(), 1u);
    frame.SendCommand(kCmdStartEdit);
    doc.ClearUndo();
    CDrawSettings settings;
    CDrawParams view(&settings);
    doc.ToolState().keyShift = doc.ToolState().keyCtrl = 0;
    const int beeps = frame.m_beeps;
    doc.OnMouseEvent(CDPoint(10, 0), m_view, &view, kEventLeftDown);
    // Beyond the middle, on the line from the end through it.
    CDPoint inLine(2 * h, 2 * h - 10.0);
    doc.OnMouseMoveSnap(inLine, m_view, &view, 0);
    EXPECT_EQ(doc.m_editState.ghostValid, 0);
    doc.OnMouseEvent(inLine, m_view, &view, kEventLeftUp);
    EXPECT_EQ(frame.m_beeps, beeps + 1);
    EXPECT_FALSE(doc.CanUndo());
    ASSERT_EQ(Shapes().size(), 1u);
    EXPECT_EQ(Shapes()[0], arc);
    CDPoint start;
    arc->GetStartPoint(&start);
    EXPECT_NEAR(start.x, 10.0, 1e-9);
    EXPECT_NEAR(start.y, 0.0, 1e-9);
    // Elsewhere the end moves.
    doc.OnMouseEvent(CDPoint(10, 0), m_view, &view, kEventLeftDown);
    CDPoint off(12, 1);
    doc.OnMouseMoveSnap(off, m_view, &view, 0);
    EXPECT_EQ(doc.m_editState.ghostValid, 1);
    doc.OnMouseEvent(off, m_view, &view, kEventLeftUp);
    EXPECT_TRUE(doc.CanUndo());
}

} // namespace

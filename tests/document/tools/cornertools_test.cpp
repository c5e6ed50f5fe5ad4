// The corner tools (fillet, chamfer, divide angle) driven by scripted mouse events.
#include <cmath>
#include <functional>
#include <iterator>
#include <vector>

#include "document/core/cmdstateids.h"
#include "document/tools/cornertools.h"
#include "shapes/arcs/arc.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "toolfixture.h"

namespace {

// Adds to the tool fixture a standard corner and lists of the drawing's top level shapes, which
// the tests read after each series of clicks.
class CornerToolTest : public ToolDocTest {
protected:
    // Two lines meeting at the origin at a right angle: one along +x, one along +y.
    void AddCorner()
    {
        // The horizontal line is added first and the vertical second. Tests rely on this order
        // when they read lines[0] and lines[1], whichever line was clicked first.
        doc.m_drawing.AddShape(new CLine(CDPoint(0, 0), CDPoint(100, 0), &doc.m_drawVar.m_pen, &doc.m_noBrush, 0));
        doc.m_drawing.AddShape(new CLine(CDPoint(0, 0), CDPoint(0, 100), &doc.m_drawVar.m_pen, &doc.m_noBrush, 0));
    }
    std::vector<CShape*> Shapes()
    {
        std::vector<CShape*> out;
        for (POSITION pos = doc.m_drawing.m_shapes.GetHeadPosition(); pos;)
            out.push_back(doc.m_drawing.m_shapes.GetNextShape(pos));
        return out;
    }
    std::vector<CArc*> Arcs()
    {
        std::vector<CArc*> out;
        // Looks at top level shapes alone; an arc inside a path or a group is not found.
        for (CShape* s : Shapes())
            if (auto* arc = dynamic_cast<CArc*>(s))
                out.push_back(arc);
        return out;
    }
};

void ExpectPoint(const CDPoint& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-6);
    EXPECT_NEAR(p.y, y, 1e-6);
}

// The start and end are compared in order, so a trimmed line must also keep its direction. The
// null check leaves this helper before the pointer is used, though the calling test goes on.
void ExpectCornerLine(const CLine* line, double x0, double y0, double x1, double y1)
{
    ASSERT_NE(line, nullptr);
    ExpectPoint(line->Start(), x0, y0);
    ExpectPoint(line->End(), x1, y1);
}

// An arc of radius 10 touching both axes has its centre at (10, 10) and meets the lines at (10, 0)
// and (0, 10). Each line therefore loses its first 10 units and the arc sweeps a quarter turn.
// Both tool ids must give the same result.
TEST_F(CornerToolTest, FilletTrimsBothLinesAddsTheArcAndOneUndoRestoresThem)
{
    AddCorner();
    doc.m_drawVar.m_filletRadius = 10.0;
    for (int tool : {kToolFilletArc, kToolFilletArcMenu}) {
        Select(tool, kSettingsFillet);
        EXPECT_EQ(frame.m_prompt, 301);
        // The picks are half a unit off the lines, so they also depend on the tool's pick
        // tolerance.
        Click(50, 0.5);
        EXPECT_EQ(frame.m_prompt, 302);
        Click(0.5, 50);
        // Back at the first pick for the next corner.
        EXPECT_EQ(doc.ToolState().step, 1);
        EXPECT_EQ(frame.m_prompt, 301);

        auto lines = Lines();
        ASSERT_EQ(lines.size(), 2u);
        ExpectCornerLine(lines[0], 10, 0, 100, 0);
        ExpectCornerLine(lines[1], 0, 10, 0, 100);
        auto arcs = Arcs();
        ASSERT_EQ(arcs.size(), 1u);
        ExpectPoint(arcs[0]->Centre(), 10, 10);
        EXPECT_NEAR(arcs[0]->Radius(), 10.0, 1e-9);
        EXPECT_NEAR(arcs[0]->Sweep(), kAnglePi / 2.0, 1e-6);
        EXPECT_TRUE(doc.IsModified());

        ASSERT_TRUE(doc.CanUndo());
        doc.OnEditUndo();
        lines = Lines();
        ASSERT_EQ(lines.size(), 2u);
        ExpectCornerLine(lines[0], 0, 0, 100, 0);
        ExpectCornerLine(lines[1], 0, 0, 0, 100);
        EXPECT_TRUE(Arcs().empty());
        doc.OnEditRedo();
        EXPECT_EQ(Lines().size(), 2u);
        EXPECT_EQ(Arcs().size(), 1u);
        // Leaves the sharp corner in place, as the second tool id starts from the same two lines.
        doc.OnEditUndo();
    }
}

// The vertical line is picked first and takes the distance 10, so it starts at (0, 10). The
// horizontal one takes 5 and starts at (5, 0). Unequal distances are needed here, since equal ones
// would not show which line got which.
TEST_F(CornerToolTest, ChamferCutsTheFirstLineByTheFirstDistanceAndTheSecondByTheSecond)
{
    AddCorner();
    doc.m_drawVar.m_chamfer1 = 10.0;
    doc.m_drawVar.m_chamfer2 = 5.0;
    Select(kToolChamfer, kSettingsChamfer);
    EXPECT_EQ(frame.m_prompt, 314);
    Click(0.5, 60);   // the vertical line first
    EXPECT_EQ(frame.m_prompt, 315);
    Click(60, 0.5);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    ExpectCornerLine(lines[0], 5, 0, 100, 0);
    ExpectCornerLine(lines[1], 0, 10, 0, 100);
    // The new line is appended after the two trimmed ones and runs from the cut on the first pick
    // to the cut on the second.
    ExpectCornerLine(lines[2], 0, 10, 5, 0);
    EXPECT_EQ(lines[2]->GetLayer(), doc.CurrentLayer());
    EXPECT_EQ(doc.ToolState().step, 1);

    doc.OnEditUndo();
    lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    ExpectCornerLine(lines[0], 0, 0, 100, 0);
    ExpectCornerLine(lines[1], 0, 0, 0, 100);
    doc.OnEditRedo();
    EXPECT_EQ(Lines().size(), 3u);
}

// Chamfer and divide angle need a point where the lines meet, so they must refuse and change
// nothing. The fillet can still join the lines, with a radius taken from their spacing.
TEST_F(CornerToolTest, ParallelLinesHaveNoCornerToCutButAFilletJoinsThemWithAHalfCircle)
{
    auto addParallels = [this] {
        doc.DeleteContents();
        doc.m_drawing.AddShape(new CLine(CDPoint(0, 0), CDPoint(100, 0), &doc.m_drawVar.m_pen, &doc.m_noBrush, 0));
        doc.m_drawing.AddShape(new CLine(CDPoint(0, 20), CDPoint(100, 20), &doc.m_drawVar.m_pen, &doc.m_noBrush, 0));
    };
    for (int tool : {kToolChamfer, kToolDivideAngle}) {
        addParallels();
        // With the undo list empty at the start, CanUndo being false at the end shows that the
        // refused picks recorded no step.
        doc.ClearUndo();
        Select(tool, kSettingsNone);
        // Beeps add up over both tools, so the count is compared with its value before these
        // clicks.
        const int beeps = frame.m_beeps;
        Click(50, 0.5);
        Click(50, 19.5);
        EXPECT_GT(frame.m_beeps, beeps) << tool;
        auto lines = Lines();
        ASSERT_EQ(lines.size(), 2u) << tool;
        ExpectCornerLine(lines[0], 0, 0, 100, 0);
        ExpectCornerLine(lines[1], 0, 20, 100, 20);
        EXPECT_FALSE(doc.CanUndo());
        // The tool starts again at its first pick.
        EXPECT_EQ(doc.ToolState().step, 1) << tool;
    }
    addParallels();
    doc.m_drawVar.m_filletRadius = 3.0;
    Select(kToolFilletArc, kSettingsFillet);
    Click(50, 0.5);
    Click(50, 19.5);
    auto arcs = Arcs();
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0]->Radius(), 10.0, 1e-9);
    EXPECT_NEAR(arcs[0]->Sweep(), kAnglePi, 1e-6);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    // Both picks are at x = 50, and each line of 100 must be left 50 long. Checking the length
    // leaves open which half stays.
    EXPECT_NEAR(lines[0]->Start().Distance(lines[0]->End()), 50.0, 1e-6);
    EXPECT_NEAR(lines[1]->Start().Distance(lines[1]->End()), 50.0, 1e-6);
}

TEST_F(CornerToolTest, ACornerInsideAShapeIsRoundedOrBevelledInThatShape)
{
    // Each holder has its lower left corner at the origin, with sides along +x and +y.
    auto line = [this](double x0, double y0, double x1, double y1) {
        return new CLine(CDPoint(x0, y0), CDPoint(x1, y1), &doc.m_drawVar.m_pen, &doc.m_noBrush, 0);
    };
    // The loop index picks the holder: 0 is a rectangle, 1 a path and 2 a group. Each call puts
    // one fresh shape into an empty drawing.
    const std::function<void()> holders[] = {
        [this] {
            // Drawn with the rectangle tool itself, from corner to opposite corner, so the test
            // gets the shape that tool creates.
            Select(kToolRectangle, kSettingsNone);
            Click(0, 0);
            Click(100, 50);
        },
        [&] {
            // The segments run from (0, 50) to the origin and on to (100, 0), so the corner is the
            // joint between two consecutive segments.
            auto* path = new CPath(&doc.m_drawVar.m_pen, &doc.m_noBrush, 0, kPathDrawing);
            path->AddSegment(line(0, 50, 0, 0));
            path->AddSegment(line(0, 0, 100, 0));
            path->Recalc();
            doc.m_drawing.AddShape(path);
        },
        [&] {
            // Here the corner is made by two separate members that both start at the origin.
            auto* group = new CGroup(kGroupPlain, nullptr);
            group->AddMember(line(0, 0, 100, 0));
            group->AddMember(line(0, 0, 0, 50));
            group->Recalc();
            doc.m_drawing.AddShape(group);
        },
    };
    doc.m_drawVar.m_filletRadius = 10.0;
    doc.m_drawVar.m_chamfer1 = 10.0;
    doc.m_drawVar.m_chamfer2 = 10.0;
    struct Tool {
        int id, settings;
        CDPoint onCorner;   // where the new corner runs
    };
    // The arc's centre (10, 10) is 10 * sqrt(2) from the origin, and its nearest point lies one
    // radius closer along the diagonal. That gives 10 - 10 / sqrt(2), about 2.93, for both x and
    // y. The chamfer from (10, 0) to (0, 10) has its middle at (5, 5).
    const double r = 10.0 - 10.0 / std::sqrt(2.0);
    CIntersectParams params;
    const Tool tools[] = {{kToolFilletArc, kSettingsFillet, CDPoint(r, r)}, {kToolChamfer, kSettingsChamfer, CDPoint(5, 5)}};
    for (size_t h = 0; h < std::size(holders); ++h) {
        for (const Tool& tool : tools) {
            doc.DeleteContents();
            holders[h]();
            ASSERT_EQ(ShapesOf<CShape>().size(), 1u) << h;
            const CRuntimeClass* kind = ShapesOf<CShape>()[0]->GetRuntimeClass();
            Select(tool.id, tool.settings);
            Click(50, 0.5);
            Click(0.5, 25);
            // The holder is cut in place and keeps the corner shape: nothing joins the drawing.
            auto shapes = ShapesOf<CShape>();
            ASSERT_EQ(shapes.size(), 1u) << h << " " << tool.id;
            // Four distances describe the cut: the new corner runs through the expected point, the
            // old corner is gone, and the far ends at (100, 0) and (0, 50) have not moved. The
            // origin ends up about 4.14 from the arc and 7.07 from the chamfer, well over the
            // limit of 1.
            EXPECT_NEAR(shapes[0]->DistanceTo(tool.onCorner, &params, 0), 0.0, 1e-6) << h << " " << tool.id;
            EXPECT_GT(shapes[0]->DistanceTo(CDPoint(0, 0), &params, 0), 1.0) << h << " " << tool.id;
            EXPECT_NEAR(shapes[0]->DistanceTo(CDPoint(100, 0), &params, 0), 0.0, 1e-6);
            EXPECT_NEAR(shapes[0]->DistanceTo(CDPoint(0, 50), &params, 0), 0.0, 1e-6);
            // The class is required to stay the same for the group alone; the rectangle and path
            // cases make no demand on it.
            if (h == 2) {
                EXPECT_EQ(shapes[0]->GetRuntimeClass(), kind);
            }
            doc.OnEditUndo();
            shapes = ShapesOf<CShape>();
            ASSERT_EQ(shapes.size(), 1u) << h << " " << tool.id;
            EXPECT_NEAR(shapes[0]->DistanceTo(CDPoint(0, 0), &params, 0), 0.0, 1e-6);
        }
    }
}

// The point (50, 50) is 50 units from both lines, so it picks nothing. After a good first pick,
// (60, 0.5) hits the same horizontal line again and must leave the tool at its second step.
TEST_F(CornerToolTest, APickOfNothingOrOfTheSameLineAgainBeepsAndWaits)
{
    AddCorner();
    Select(kToolFilletArc, kSettingsFillet);
    Click(50, 50);
    EXPECT_EQ(frame.m_beeps, 1);
    EXPECT_EQ(doc.ToolState().step, 1);
    Click(50, 0.5);
    Click(60, 0.5);
    // Still one more than before, so the accepted pick in between made no sound.
    EXPECT_EQ(frame.m_beeps, 2);
    EXPECT_EQ(doc.ToolState().step, 2);
    // Cancel at the second pick starts again; at the first it ends the tool.
    Event(0, 0, kEventCancel);
    EXPECT_EQ(doc.ToolState().step, 1);
    Event(0, 0, kEventCancel);
    // Exactly one end after two cancels shows that the first of them just went back a step.
    EXPECT_EQ(frame.m_endTool, 1);
}

// The count is the number of equal parts, so a right angle in 3 parts gets 2 lines, at 30 and 60
// degrees.
TEST_F(CornerToolTest, DivideAngleAddsCountLessOneLinesFromTheCorner)
{
    struct Case {
        int count;
        int lengthFree;
        double clickX, clickY;
        std::vector<double> degrees;
        double length;
    };
    // The click at (40, 30) is 50 from the corner, which becomes the length when it is free. With
    // a set length of 30 the click at the origin just completes the command.
    const Case cases[] = {
        {2, 0, 0, 0, {45.0}, 30.0},            // the bisector, of the set length
        {3, 0, 0, 0, {30.0, 60.0}, 30.0},
        {3, 1, 40, 30, {30.0, 60.0}, 50.0},    // without a length: as far as the click
    };
    for (const Case& c : cases) {
        doc.DeleteContents();
        AddCorner();
        doc.m_drawVar.m_dividerCount = c.count;
        doc.m_drawVar.m_dividerLength = 30.0;
        Select(kToolDivideAngle, kSettingsLineDivider);
        // As an applied dialog leaves it: the tool starts again on it.
        doc.Tools().Get<CCornerTools>().LineDividerDlgState().m_lengthFree = c.lengthFree;
        doc.ReapplyTool(FALSE, FALSE);
        EXPECT_EQ(frame.m_prompt, 312);
        // The second line picked first: the angle is still the one between them.
        Click(0.5, 70);
        EXPECT_EQ(frame.m_prompt, 313);
        Click(70, 0.5);
        EXPECT_EQ(frame.m_prompt, 307);
        EXPECT_EQ(doc.m_editState.rubberKind, c.lengthFree ? 30 : 31);
        Click(c.clickX, c.clickY);
        auto lines = Lines();
        // The first two lines are the sides of the angle; the dividers follow from index 2.
        ASSERT_EQ(lines.size(), 2 + c.degrees.size()) << c.count;
        for (size_t i = 0; i < c.degrees.size(); ++i) {
            const CLine* l = lines[2 + i];
            ExpectPoint(l->Start(), 0, 0);
            EXPECT_NEAR(l->Start().Distance(l->End()), c.length, 1e-6);
            // Either way round the corner the set of directions is the same.
            const double a = std::atan2(l->End().y, l->End().x) * 180.0 / kAnglePi;
            // Reads the expected angles from the far end, while the check below also accepts them
            // from the near end. For {30, 60} the first divider may thus be at 60 or at 30.
            const double expected = c.degrees[c.degrees.size() - 1 - i];
            EXPECT_TRUE(std::fabs(a - expected) < 1e-5 || std::fabs(a - c.degrees[i]) < 1e-5) << a;
        }
        EXPECT_TRUE(Arcs().empty());
        EXPECT_EQ(doc.ToolState().step, 1);
        EXPECT_TRUE(doc.IsModified());
        // One undo takes all the dividing lines away, and redo brings them back.
        doc.OnEditUndo();
        EXPECT_EQ(Lines().size(), 2u);
        doc.OnEditRedo();
        EXPECT_EQ(Lines().size(), 2 + c.degrees.size());
    }
}

// The length is changed from 30 to 12 after both lines are picked. Applying it must keep those
// picks, leave the tool at its third step and use the new length for the line the last click adds.
TEST_F(CornerToolTest, AnAppliedSettingsDialogRebuildsTheDividersFromTheSamePicks)
{
    AddCorner();
    doc.m_drawVar.m_dividerCount = 2;
    doc.m_drawVar.m_dividerLength = 30.0;
    Select(kToolDivideAngle, kSettingsLineDivider);
    doc.Tools().Get<CCornerTools>().LineDividerDlgState().m_lengthFree = 0;
    Click(70, 0.5);
    Click(0.5, 70);
    doc.m_drawVar.m_dividerLength = 12.0;
    doc.ReapplyTool(FALSE, FALSE);
    EXPECT_EQ(doc.ToolState().step, 3);
    Click(0, 0);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    // The bisector runs at 45 degrees, so a length of 12 ends at 12 / sqrt(2), about 8.49, on both
    // axes. The old length of 30 would end at about 21.2.
    ExpectCornerLine(lines[2], 0, 0, 12.0 / std::sqrt(2.0), 12.0 / std::sqrt(2.0));
}

// Availability and the presence of a handler are separate questions to the document, so each id is
// checked for both, including the two settings commands.
TEST_F(CornerToolTest, TheCornerCommandsAreOfferedAndRun)
{
    const int ids[] = {kToolFilletArc, kToolFilletArcMenu, kToolChamfer,   kToolChamferMenu,
                       kToolDivideAngle, kSettingsChamfer,  kSettingsFillet};
    for (int id : ids) {
        EXPECT_EQ(doc.GetCommandState(id), kCommandAvailable) << id;
        EXPECT_TRUE(doc.HasCommandHandler(static_cast<UINT>(id))) << id;
    }
}

} // namespace

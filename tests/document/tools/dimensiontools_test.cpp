// The dimension tools driven event by event as the view drives them: the points and picks each
// step takes, the dimension line following the cursor, the measured or typed text, and the
// dimension entering the drawing as one undoable step.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dimensions/dimdlg.h"
#include "dialogs/dimensions/dimdlgids.h"
#include "dimensions/dim.h"
#include "document/tools/dimensionids.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "platform/base/messageservice.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/freeline.h"
#include "toolfixture.h"
#include "uistage.h"

namespace {

// For lengths and coordinates that should come out exact but for rounding. The angle checks allow
// 1e-6 instead.
constexpr double kTol = 1e-9;

// Fixture for the dimension tools. It fixes the unit settings so the texts can be compared
// literally, and supplies helpers that move, click and look at the dimension under construction.
class DimToolTest : public ToolDocTest {
protected:
    DimToolTest()
    {
        stage = std::make_unique<UiStage>([this](unsigned id) { return doc.OnCmdMsg(id, nullptr); });
        // The settings are installed by address, before the units are rebuilt. They are a member
        // of this fixture, so the destructor body has to uninstall them while the object still
        // exists.
        InstallUnitSettings(&settings);
        CUnits& units = doc.m_drawSet.m_units;
        units.Rebuild(FALSE);
        // These choices decide the texts expected below: with two decimals allowed, no unit shown
        // and a point as separator, a length of 50.0 reads "50", without trailing zeros.
        units.SelectLengthUnitByName("Millimetres");
        units.SelectLengthPrecisionByName("0.01");
        units.SetShowUnit(FALSE);
        units.SetDecimalChar('.');
    }
    ~DimToolTest() override { InstallUnitSettings(nullptr); }

    // The cursor moves: the point is snapped and the running tool's construction follows it.
    void Move(double x, double y)
    {
        CDPoint p(x, y);
        doc.OnMouseMoveSnap(p, m_view, nullptr, 1);
    }
    // The dimension line placed where the cursor was moved to.
    void Place(double x, double y)
    {
        // The move comes first, as with a real mouse, so the ghost already stands at the point
        // when the click ends the step.
        Move(x, y);
        Click(x, y);
    }
    std::vector<CDim*> Dims() const { return ShapesOf<CDim>(); }
    // Null stands both for an empty ghost slot and for a ghost that is not a dimension.
    CDim* GhostDim() const { return dynamic_cast<CDim*>(doc.Ghost(0)); }
    // The last point of a dimension holds the place of its dimension line, after the measured
    // points. Measured from (0, 0) to (30, 40) and placed at (-10, 60), points 0 and 1 are the
    // measured ones and this gives (-10, 60). The dimension must have at least one point.
    const CDPoint& Position(const CDim& d) const { return d.PointAt(d.PointCount() - 1); }

    // Puts a shape straight into the drawing as something to measure, and returns it with its own
    // type so a test can go on working with it. Where adding the shape must itself be undoable, a
    // test calls doc.AddNewShape instead.
    template <class T>
    T* Add(T* shape)
    {
        doc.m_drawing.AddShape(shape);
        return shape;
    }
    CLine* AddLine(double x1, double y1, double x2, double y2)
    {
        return Add(new CLine(CDPoint(x1, y1), CDPoint(x2, y2), &pen, &brush, doc.CurrentLayer()));
    }

    // Answers Dimension Text Entry with the text, keeping what it opened with.
    ModalDialogHook Typing(const char* text, CString* opened, int answer = IDOK)
    {
        // The text and the target string are captured as pointers, so both must outlive the
        // returned hook.
        return [text, opened, answer](CDialog& d) -> int {
            auto* entry = dynamic_cast<CDimTextInDlg*>(&d);
            // Any other dialog is cancelled, so an unexpected one cannot be taken for a text
            // entry.
            if (!entry)
                return IDCANCEL;
            CDialogDriver drive(d);
            // Read before the new text is set, which would overwrite what the entry opened with.
            if (opened)
                *opened = drive.Text(kCtlDimTextEdit);
            // The text goes in even when the answer is Cancel, so a cancelling test also shows
            // that typed text is dropped.
            drive.SetText(kCtlDimTextEdit, text);
            return answer;
        };
    }

    CShapePen pen;
    CShapeBrush brush;
    CKVUnitSettings settings;
    std::unique_ptr<UiStage> stage;
    CScriptedAnswerer answers;
};

// ---- linear dimensions ------------------------------------------------------------------------

TEST_F(DimToolTest, LinearDimensionsMeasureBetweenTheTwoPointsAndJoinAsOneUndoStep)
{
    struct Case {
        int tool;
        int kind;
        double value;
    };
    // From (0, 0) to (30, 40) the three kinds measure hypot(30, 40) = 50, the height 40 and the
    // width 30. The values all differ, so a mixed-up kind cannot pass.
    for (const Case& c : {Case{kToolDimParallel, kDimParallel, 50.0}, Case{kToolDimVertical, kDimVertical, 40.0},
                         Case{kToolDimHorizontal, kDimHorizontal, 30.0}}) {
        SCOPED_TRACE(c.kind);
        Select(c.tool, kSettingsDimension);
        EXPECT_EQ(frame.m_prompt, kPromptLocateFirstPoint);
        Click(0, 0);
        EXPECT_EQ(frame.m_prompt, kPromptLocateSecondPoint);
        EXPECT_EQ(doc.m_editState.rubberKind, kRubberDimToSecond);
        Click(30, 40);
        EXPECT_EQ(frame.m_prompt, kPromptDimLine);
        EXPECT_EQ(doc.m_editState.rubberKind, kRubberDimLine);
        // The ghost exists as soon as the second point is set, before the cursor has moved.
        ASSERT_NE(GhostDim(), nullptr);
        Place(-10, 60);
        // The dimension line lies where it was placed: the dimension follows the cursor.
        const auto dims = Dims();
        ASSERT_EQ(dims.size(), 1u);
        const CDim& d = *dims[0];
        EXPECT_EQ(d.m_kind, c.kind);
        EXPECT_TRUE(d.PointAt(0).Equals(CDPoint(0, 0)));
        EXPECT_TRUE(d.PointAt(1).Equals(CDPoint(30, 40)));
        EXPECT_TRUE(Position(d).Equals(CDPoint(-10, 60)));
        EXPECT_NEAR(d.MeasuredValue(), c.value, kTol);
        // The cast to int drops the decimals that std::to_string would write for a double: "50",
        // not "50.000000". It works only because the case values are whole.
        EXPECT_EQ(std::string(d.GetText().m_string.c_str()), std::to_string(static_cast<int>(c.value)));
        EXPECT_EQ(d.GetLayer(), doc.CurrentLayer());
        EXPECT_NE(d.GetGeometry(), nullptr);
        // The tool waits for the next dimension; one undo takes the dimension away.
        EXPECT_EQ(doc.ToolState().step, kDimStepFirst);
        EXPECT_EQ(GhostDim(), nullptr);
        ASSERT_TRUE(doc.CanUndo());
        doc.OnEditUndo();
        EXPECT_TRUE(Dims().empty());
        // Leaves the tool before the next case selects its own. The undo has emptied the drawing,
        // so the count of one dimension holds in every pass.
        frame.SendCommand(kCmdSelectObjects);
    }
}

TEST_F(DimToolTest, ASecondPointOnTheFirstBeepsAndCancelStartsAgain)
{
    Select(kToolDimHorizontal, kSettingsDimension);
    Click(10, 10);
    const int beeps = frame.m_beeps;
    Click(10, 10);
    // The refused point leaves the first one in place: the tool stays at the second step, and the
    // next click at (20, 10) completes the pair.
    EXPECT_EQ(frame.m_beeps, beeps + 1);
    EXPECT_EQ(doc.ToolState().step, kDimStepSecond);
    EXPECT_EQ(GhostDim(), nullptr);
    // Cancel while the dimension line is placed: nothing is added and the tool starts again.
    Click(20, 10);
    ASSERT_NE(GhostDim(), nullptr);
    Event(0, 0, kEventCancel);
    EXPECT_TRUE(Dims().empty());
    EXPECT_EQ(doc.ToolState().step, kDimStepFirst);
    EXPECT_EQ(frame.m_prompt, kPromptLocateFirstPoint);
    EXPECT_EQ(GhostDim(), nullptr);
    // Cancel at the first point ends the tool.
    Event(0, 0, kEventCancel);
    // A count of exactly one also shows that the earlier cancel, at the dimension line, did not
    // end the tool.
    EXPECT_EQ(frame.m_endTool, 1);
}

TEST_F(DimToolTest, FixedProjectionMarksTheReferenceAndKeepsTheProjectionLength)
{
    doc.m_drawVar.m_dimProjFixed = 1;
    doc.m_drawVar.m_dimProjLength = 10.0;
    Select(kToolDimHorizontal, kSettingsDimension);
    Click(0, 0);
    Click(30, 0);
    EXPECT_EQ(doc.m_editState.rubberKind, kRubberDimLineFixed);
    EXPECT_EQ(doc.m_editState.pointMarked, 1);
    Place(15, 37);
    const auto dims = Dims();
    ASSERT_EQ(dims.size(), 1u);
    // The cursor was 37 above the measured points, but the fixed length of 10 wins, so the line
    // stands at y = 10.
    EXPECT_NEAR(Position(*dims[0]).y, 10.0, kTol);
}

// With the measurement by hand the text entry opens on the measured value; Cancel adds nothing
// and the tool goes on.
TEST_F(DimToolTest, HandMeasuredTextOpensOnTheValueAndCancelAddsNothing)
{
    doc.m_drawVar.m_dimAutoMeasure = 0;
    Select(kToolDimParallel, kSettingsDimension);
    Click(0, 0);
    Click(30, 40);
    CString opened;
    {
        // The hook is confined to this block, so the next placement gets its own answer.
        CModalDialogHook hook(Typing("ignored", &opened, IDCANCEL));
        Place(0, 20);
        EXPECT_EQ(hook.Calls(), 1);
    }
    EXPECT_EQ(std::string(opened.c_str()), "50");
    EXPECT_TRUE(Dims().empty());
    // A cancelled text must not leave an empty undo step behind either.
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(doc.ToolState().step, kDimStepFirst);

    // No new Select: the tool is still running and takes the next first point directly.
    Click(0, 0);
    Click(30, 40);
    {
        CModalDialogHook hook(Typing("about 50", nullptr));
        Place(0, 20);
    }
    const auto dims = Dims();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(std::string(dims[0]->GetText().m_string.c_str()), "about 50");
    EXPECT_EQ(dims[0]->m_autoMeasure, 0);
}

// ---- radius and diameter ----------------------------------------------------------------------

TEST_F(DimToolTest, RadiusOfAnArcKeepsTheDimensionLineWithinTheArc)
{
    CArc* arc = Add(new CArc(CDPoint(0, 0), CDPoint(10, 0), CDPoint(0, 10), 0, &pen, &brush, 0, doc.CurrentLayer()));
    arc->Recalc();
    // The arc must run the short way, from 0 to 90 degrees. The turned positions expected below
    // rest on that span.
    ASSERT_NEAR(arc->Sweep(), std::acos(-1.0) / 2.0, 1e-6);
    Select(kToolDimRadius1, kSettingsDimension);
    EXPECT_EQ(frame.m_prompt, kPromptLocateArcOrCircle);
    // A click on nothing beeps and the tool waits.
    const int beeps = frame.m_beeps;
    Click(50, 50);
    EXPECT_EQ(frame.m_beeps, beeps + 1);
    EXPECT_EQ(doc.ToolState().step, kDimStepFirst);

    // A point on the arc itself, at 0.5 radians or about 29 degrees, so the pick finds it.
    Click(10 * std::cos(0.5), 10 * std::sin(0.5));
    EXPECT_EQ(frame.m_prompt, kPromptDimLine);
    EXPECT_EQ(doc.m_editState.rubberKind, kRubberDimLineInArc);
    EXPECT_TRUE(doc.m_refPoint.Equals(CDPoint(0, 0)));
    // Inside the span the line follows the cursor; beyond it, it turns onto the nearer end.
    Move(12, 9);
    ASSERT_NE(GhostDim(), nullptr);
    // (12, 9) lies at about 37 degrees, inside the span. Its distance of 15 exceeds the radius of
    // 10, so only the direction is limited, not the distance.
    EXPECT_TRUE(Position(*GhostDim()).Equals(CDPoint(12, 9)));
    Move(-3, 20);
    // (-3, 20) lies at about 98.5 degrees, past the end at 90. The position turns onto that end
    // and keeps its distance from the centre, hypot(3, 20) or about 20.22, giving (0, 20.22).
    EXPECT_NEAR(Position(*GhostDim()).x, 0.0, 1e-9);
    EXPECT_NEAR(Position(*GhostDim()).y, std::hypot(3.0, 20.0), 1e-9);
    Move(20, -3);
    // (20, -3) lies about 8.5 degrees below the start of the arc, so it turns onto 0 degrees at
    // the same distance: (20.22, 0).
    EXPECT_NEAR(Position(*GhostDim()).x, std::hypot(3.0, 20.0), 1e-9);
    EXPECT_NEAR(Position(*GhostDim()).y, 0.0, 1e-9);
    Click(20, -3);
    const auto dims = Dims();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0]->m_kind, kDimRadius1);
    EXPECT_NEAR(dims[0]->MeasuredValue(), 10.0, kTol);
    EXPECT_EQ(std::string(dims[0]->GetText().m_string.c_str()), "R10");
}

TEST_F(DimToolTest, DiameterOfACircleFollowsTheCursorAllRound)
{
    Add(new CCircle(CDPoint(5, 5), 4.0, 0.0, 0, &pen, &brush, doc.CurrentLayer()));
    Select(kToolDimDiameter2, kSettingsDimension);
    // The rightmost point of the circle: centre x 5 plus radius 4.
    Click(9, 5);
    // A full circle has no ends to keep within, so the rubber kind is the plain one and not the
    // one used for an arc.
    EXPECT_EQ(doc.m_editState.rubberKind, kRubberDimLine);
    EXPECT_TRUE(doc.m_refPoint.Equals(CDPoint(5, 5)));
    for (const CDPoint& p : {CDPoint(-20, 5), CDPoint(5, -30), CDPoint(-7, -9)}) {
        Move(p.x, p.y);
        ASSERT_NE(GhostDim(), nullptr);
        EXPECT_TRUE(Position(*GhostDim()).Equals(p));
    }
    Click(-7, -9);
    const auto dims = Dims();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0]->m_kind, kDimDiameter2);
    EXPECT_NEAR(dims[0]->MeasuredValue(), 8.0, kTol);
}

TEST_F(DimToolTest, AnUndoWhileTheToolWaitsForTheDimensionLineEndsItWithNothingAdded)
{
    // Added as an undoable step, unlike the shapes from Add, because the undo below has to take
    // away the very circle being measured.
    doc.AddNewShape(new CCircle(CDPoint(5, 5), 4.0, 0.0, 0, &pen, &brush, doc.CurrentLayer()), 0);
    Select(kToolDimDiameter2, kSettingsDimension);
    Click(9, 5);
    ASSERT_NE(GhostDim(), nullptr);
    const int ended = frame.m_endTool;
    doc.OnEditUndo();
    EXPECT_TRUE(ShapesOf<CCircle>().empty());
    EXPECT_GT(frame.m_endTool, ended);
    // With the tool ended, a further move and click must not bring back a dimension of the removed
    // circle.
    Move(-7, -9);
    Click(-7, -9);
    EXPECT_TRUE(Dims().empty());
}

// ---- the angle between two lines ----------------------------------------------------------------

TEST_F(DimToolTest, AngularDimensionOfALineAndAnInfiniteLineMeetsAtTheirSupportingLines)
{
    // The line stops short of the vertex: its supporting line runs on to (0, 0).
    AddLine(10, 0, 20, 0);
    // An infinite line through the origin at 45 degrees.
    Add(new CFreeLine(CDPoint(0, 0), std::acos(-1.0) / 4.0, doc.CurrentLayer()));
    Select(kToolDimAngular, kSettingsDimension);
    EXPECT_EQ(frame.m_prompt, kPromptLocateFirstLine);
    Click(15, 0);
    EXPECT_EQ(frame.m_prompt, kPromptLocateSecondLine);
    // The same line again is refused.
    const int beeps = frame.m_beeps;
    Click(16, 0);
    EXPECT_EQ(frame.m_beeps, beeps + 1);
    EXPECT_EQ(doc.ToolState().step, kDimStepSecond);
    // On the infinite line, since x equals y there, and well away from the first line.
    Click(10, 10);
    EXPECT_EQ(frame.m_prompt, kPromptDimLine);
    EXPECT_TRUE(doc.m_refPoint.Equals(CDPoint(0, 0)));
    // Seen from the vertex this place lies at about 22.6 degrees, between the two lines, where the
    // angle is 45 and not the 135 of the neighbouring sector.
    Place(12, 5);
    const auto dims = Dims();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0]->m_kind, kDimAngular);
    EXPECT_TRUE(dims[0]->PointAt(0).Equals(CDPoint(0, 0)));
    EXPECT_NEAR(dims[0]->MeasuredValue(), 45.0, 1e-6);
}

TEST_F(DimToolTest, ParallelLinesBeepAndStartAgain)
{
    AddLine(0, 0, 20, 0);
    AddLine(0, 5, 20, 5);
    Select(kToolDimAngular, kSettingsDimension);
    Click(10, 0);
    const int beeps = frame.m_beeps;
    Click(10, 5);
    // Parallel lines have no common point to serve as vertex. Picking the same line twice keeps
    // the first pick, but here the tool drops it and returns to the first step.
    EXPECT_EQ(frame.m_beeps, beeps + 1);
    EXPECT_EQ(doc.ToolState().step, kDimStepFirst);
    EXPECT_EQ(frame.m_prompt, kPromptLocateFirstLine);
    EXPECT_EQ(GhostDim(), nullptr);
    EXPECT_TRUE(Dims().empty());
}

// ---- the leader ---------------------------------------------------------------------------------

TEST_F(DimToolTest, LeaderIsFinishedAtItsSixthPointAndTakesItsText)
{
    Select(kToolDimLeader, kSettingsDimension);
    Click(0, 0);
    // Adds (10, 5), (20, 0), (30, 5) and (40, 0), which makes five points with the start: one
    // short of the limit, so nothing is in the drawing yet.
    for (int i = 1; i <= 4; ++i)
        Click(10.0 * i, i % 2 ? 5.0 : 0.0);
    EXPECT_TRUE(Dims().empty());
    ASSERT_NE(dynamic_cast<CDim*>(doc.ToolState().previews[0]), nullptr);
    {
        // Installed before the click, because the sixth point opens the text entry while that
        // click is still being handled.
        CModalDialogHook hook(Typing("NOTE", nullptr));
        Click(50, 5);
        EXPECT_EQ(hook.Calls(), 1);
    }
    auto dims = Dims();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0]->m_kind, kDimLeader);
    EXPECT_EQ(dims[0]->PointCount(), kDimMaxPoints);
    EXPECT_EQ(std::string(dims[0]->GetText().m_string.c_str()), "NOTE");
    EXPECT_EQ(doc.ToolState().previewCount, 0);
    // The next leader starts at once; a short one is finished with a cancel, and a cancelled
    // text leaves nothing behind.
    EXPECT_EQ(doc.ToolState().step, 1);
    Click(0, 20);
    Click(10, 30);
    {
        CModalDialogHook hook(Typing("", nullptr, IDCANCEL));
        // With points already set, a cancel event finishes the leader and asks for its text. It is
        // the Cancel in that dialog which discards the leader.
        Event(10, 30, kEventCancel);
        EXPECT_EQ(hook.Calls(), 1);
    }
    EXPECT_EQ(Dims().size(), 1u);
    EXPECT_EQ(doc.ToolState().previewCount, 0);
    EXPECT_EQ(doc.ToolState().step, 1);
    // One undo removes the first leader, so the discarded one left no step of its own on top.
    doc.OnEditUndo();
    EXPECT_TRUE(Dims().empty());
}

// ---- the settings dialog ------------------------------------------------------------------------

TEST_F(DimToolTest, SettingsDialogEditsTheToolSettingsAndTheNextDimensionTakesThem)
{
    // A start value other than the 6 typed below, so the check proves that the dialog wrote it.
    doc.m_drawVar.m_dimArrowLength = 4.0;
    Select(kToolDimHorizontal, kSettingsDimension);
    {
        CModalDialogHook hook([](CDialog& d) -> int {
            auto* dlg = dynamic_cast<CDimDlg*>(&d);
            if (!dlg)
                return IDCANCEL;
            CDialogDriver drive(d);
            drive.SetText(kCtlDimArrowLength, "6");
            drive.Click(kCtlDimProjectionFixed);
            drive.SetText(kCtlDimProjectionLength, "12");
            return IDOK;
        });
        // The dialog opens while the tool is already selected, and the dimension drawn next must
        // still take the new values.
        frame.SendCommand(kSettingsDimension);
        EXPECT_EQ(hook.Calls(), 1);
    }
    EXPECT_DOUBLE_EQ(doc.m_drawVar.m_dimArrowLength, 6.0);
    EXPECT_EQ(doc.m_drawVar.m_dimProjFixed, 1);
    EXPECT_DOUBLE_EQ(doc.m_drawVar.m_dimProjLength, 12.0);
    Click(0, 0);
    Click(30, 0);
    Place(10, 50);
    const auto dims = Dims();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_DOUBLE_EQ(dims[0]->m_arrowLength, 6.0);
    // Placed at y = 50, but the projection length set in the dialog holds the line at 12.
    EXPECT_NEAR(Position(*dims[0]).y, 12.0, kTol);
}

} // namespace

// The arc and circle tools driven by scripted mouse events through the document's dispatcher.
#include <cmath>

#include "dialogs/tools/arcdlg.h"
#include "document/tools/roundids.h"
#include "document/tools/roundtools.h"
#include "document/tools/doctoolcontext.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/coordinaterange.h"
#include "shapes/core/shapeids.h"
#include "shapes/core/singlepoint.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "toolfixture.h"

namespace {

constexpr double kTol = 1e-6;

class RoundToolTest : public ToolDocTest {
protected:
    template <class T>
    std::vector<T*> Shapes()
    {
        std::vector<T*> out;
        for (POSITION pos = doc.m_drawing.m_shapes.GetHeadPosition(); pos;)
            if (auto* s = dynamic_cast<T*>(doc.m_drawing.m_shapes.GetNextShape(pos)))
                out.push_back(s);
        return out;
    }
    std::vector<CArc*> Arcs() { return Shapes<CArc>(); }
    CArcDlgState& ArcState() { return doc.Tools().Get<CRoundTools>().ArcDlgState(); }
    CCircleDlgState& CircleState() { return doc.Tools().Get<CRoundTools>().CircleDlgState(); }
    std::vector<CCircle*> Circles() { return Shapes<CCircle>(); }

    // The values an applied Arc Settings leaves: free flags per field, then the tool restarts
    // on them.
    void ApplyArc(int radiusFree, double radius, int startFree, double start, int includedFree, double included)
    {
        ArcState().m_radius.isFree = radiusFree;
        ArcState().m_start.isFree = startFree;
        ArcState().m_included.isFree = includedFree;
        doc.m_drawVar.m_arcRadius = radius;
        doc.m_drawVar.m_arcStart = start;
        doc.m_drawVar.m_arcIncluded = included;
        doc.ReapplyTool(FALSE, FALSE);
    }
    void ApplyCircle(int radiusFree, double radius, int startFree, double start)
    {
        CircleState().m_radius.isFree = radiusFree;
        CircleState().m_start.isFree = startFree;
        doc.m_drawVar.m_circleRadius = radius;
        doc.m_drawVar.m_circleStart = start;
        doc.ReapplyTool(FALSE, FALSE);
    }
    void Move(double x, double y)
    {
        CDPoint p(x, y);
        doc.OnMouseMoveSnap(p, m_view, nullptr, 1);
    }
    CLine* AddLine(double x0, double y0, double x1, double y1)
    {
        auto* line = new CLine(CDPoint(x0, y0), CDPoint(x1, y1), &doc.m_drawVar.m_pen, &doc.m_noBrush,
                               doc.CurrentLayer());
        doc.m_drawing.AddShape(line);
        return line;
    }
};

void ExpectRoundPoint(const CDPoint& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, kTol);
    EXPECT_NEAR(p.y, y, kTol);
}

void ExpectCircle(const CCircle* c, double x, double y, double r)
{
    ASSERT_NE(c, nullptr);
    ExpectRoundPoint(c->Centre(), x, y);
    EXPECT_NEAR(c->Radius(), r, kTol);
}

TEST_F(RoundToolTest, CircleCentrePointTakesCentreAndRadiusPointAndUndoes)
{
    Select(kToolCircleCentrePoint, kSettingsCircle);
    EXPECT_EQ(frame.m_prompt, kPromptLocateCentre);
    Click(1, 1);
    EXPECT_EQ(frame.m_prompt, kPromptLocatePointOnCircle);
    Move(4, 5);   // the ghost follows the cursor
    ASSERT_NE(doc.Ghost(0), nullptr);
    double r = 0.0;
    doc.Ghost(0)->GetRadius(&r);
    EXPECT_NEAR(r, 5.0, kTol);
    Click(4, 5);
    auto circles = Circles();
    ASSERT_EQ(circles.size(), 1u);
    ExpectCircle(circles[0], 1, 1, 5);
    ExpectRoundPoint(circles[0]->RadiusPoint(), 4, 5);
    EXPECT_EQ(doc.ToolState().step, 1);   // the next circle starts at once

    doc.OnEditUndo();
    EXPECT_TRUE(Circles().empty());
    doc.OnEditRedo();
    EXPECT_EQ(Circles().size(), 1u);
}

TEST_F(RoundToolTest, CircleByCentreFollowsTheGivenValues)
{
    struct Case {
        int radiusFree, startFree;
        double radius, start;
        double clickX, clickY;   // the second click; unused when both are given
        double pointX, pointY;   // the radius point made
    };
    const Case cases[] = {
        {0, 0, 10.0, 90.0, 0, 0, 0, 10},    // a fixed circle: placed at the centre click
        {0, 1, 10.0, 0.0, 0, -50, 0, -10},  // the start turns towards the cursor at the radius
        {1, 0, 0.0, 45.0, 3, 3, 3, 3},      // the radius point slides along 45 degrees
        {1, 1, 0.0, 0.0, -6, 8, -6, 8},
    };
    for (const Case& c : cases) {
        doc.SelectTool(kCmdSelectObjects, kCmdDoesNothing, 0);
        Select(kToolCircleCentreRadius, kSettingsCircle);
        ApplyCircle(c.radiusFree, c.radius, c.startFree, c.start);
        const size_t before = Circles().size();
        Click(0, 0);
        if (c.radiusFree || c.startFree)
            Click(c.clickX, c.clickY);
        auto circles = Circles();
        ASSERT_EQ(circles.size(), before + 1) << c.radiusFree << c.startFree;
        ExpectRoundPoint(circles.back()->Centre(), 0, 0);
        ExpectRoundPoint(circles.back()->RadiusPoint(), c.pointX, c.pointY);
    }
}

// A radius typed into the settings that would take the circle past the coordinate range: the
// circle is refused with the coordinate message, and nothing enters the drawing or Undo.
TEST_F(RoundToolTest, ACircleTypedPastTheCoordinateRangeIsRefused)
{
    for (const double radius : {kCoordinateRange * 0.5, kCoordinateRange * 2.0}) {
        const bool inside = radius <= kCoordinateRange;
        doc.DeleteContents();
        frame.m_messages.clear();
        doc.SelectTool(kCmdSelectObjects, kCmdDoesNothing, 0);
        Select(kToolCircleCentreRadius, kSettingsCircle);
        ApplyCircle(0, radius, 0, 0.0);
        Click(0, 0);
        EXPECT_EQ(Circles().size(), inside ? 1u : 0u) << radius;
        EXPECT_EQ(doc.CanUndo(), inside ? TRUE : FALSE) << radius;
        EXPECT_EQ(frame.m_messages, inside ? std::vector<int>{} : std::vector<int>{IDS_COORDINATES_OVER_LIMITS})
            << radius;
    }
}

TEST_F(RoundToolTest, ArcCentreStartEndLocatesAllThreeOrHangsAGivenArcByItsStart)
{
    Select(kToolArcCentreStartEnd, kSettingsArc);
    Click(0, 0);   // centre
    EXPECT_EQ(frame.m_prompt, kPromptLocateStart);
    Click(10, 0);   // start: the radius follows
    EXPECT_EQ(frame.m_prompt, kPromptLocateEnd);
    Click(0, 30);   // end: towards the cursor at the radius
    auto arcs = Arcs();
    ASSERT_EQ(arcs.size(), 1u);
    ExpectRoundPoint(arcs[0]->Centre(), 0, 0);
    ExpectRoundPoint(arcs[0]->Start(), 10, 0);
    ExpectRoundPoint(arcs[0]->End(), 0, 10);
    EXPECT_NEAR(arcs[0]->Sweep(), kAnglePi / 2, 1e-6);

    // All three given: the arc hangs on the cursor by its start and a click places it.
    ApplyArc(0, 5.0, 0, 0.0, 0, 90.0);
    EXPECT_EQ(frame.m_prompt, kPromptLocateStart);
    Move(20, 20);
    ASSERT_NE(doc.Ghost(0), nullptr);
    CDPoint start;
    doc.Ghost(0)->GetStartPoint(&start);
    ExpectRoundPoint(start, 20, 20);
    Click(20, 20);
    arcs = Arcs();
    ASSERT_EQ(arcs.size(), 2u);
    ExpectRoundPoint(arcs[1]->Start(), 20, 20);
    ExpectRoundPoint(arcs[1]->Centre(), 15, 20);
    ExpectRoundPoint(arcs[1]->End(), 15, 25);
}

TEST_F(RoundToolTest, AngleCentrePointWithTheIncludedAngleTakesCentreThenStart)
{
    Select(kToolArcAngleCentrePoint, kSettingsArc);
    doc.m_drawVar.m_arcIncluded = 90.0;
    doc.m_drawVar.m_arcClockwise = 1;
    Click(0, 0);
    EXPECT_EQ(frame.m_prompt, kPromptLocateStart);
    Click(0, 20);
    auto arcs = Arcs();
    ASSERT_EQ(arcs.size(), 1u);
    ExpectRoundPoint(arcs[0]->Centre(), 0, 0);
    ExpectRoundPoint(arcs[0]->Start(), 0, 20);
    ExpectRoundPoint(arcs[0]->End(), 20, 0);   // clockwise a quarter turn
}

TEST_F(RoundToolTest, SemicircleAndCircleOnDiameterWithGivenValuesAreAddedAtTheClick)
{
    Select(kToolArcSemicircle, kSettingsArc);
    EXPECT_DOUBLE_EQ(doc.m_drawVar.m_arcIncluded, 180.0);
    doc.m_drawVar.m_arcClockwise = 0;
    ApplyArc(0, 10.0, 0, 0.0, 0, 180.0);
    Click(0, 0);
    auto arcs = Arcs();
    ASSERT_EQ(arcs.size(), 1u);
    ExpectRoundPoint(arcs[0]->Centre(), -10, 0);
    ExpectRoundPoint(arcs[0]->Start(), 0, 0);
    ExpectRoundPoint(arcs[0]->End(), -20, 0);
    EXPECT_NEAR(arcs[0]->Sweep(), kAnglePi, 1e-6);
    EXPECT_DOUBLE_EQ(doc.m_drawVar.m_arcIncluded, 180.0);

    Select(kToolCircleDiameter, kSettingsCircle);
    ApplyCircle(0, 10.0, 0, 0.0);
    Click(0, 0);
    auto circles = Circles();
    ASSERT_EQ(circles.size(), 1u);
    ExpectCircle(circles[0], 10, 0, 10);
}

TEST_F(RoundToolTest, LocatedDiametersSpanTheTwoPoints)
{
    Select(kToolCircleDiameter, kSettingsCircle);
    Click(0, 0);
    EXPECT_EQ(frame.m_prompt, kPromptLocateOpposite);
    Click(0, 8);
    ExpectCircle(Circles().at(0), 0, 4, 4);

    Select(kToolArcSemicircle, kSettingsArc);
    Click(0, 0);
    Click(6, 0);
    auto arcs = Arcs();
    ASSERT_EQ(arcs.size(), 1u);
    ExpectRoundPoint(arcs[0]->Centre(), 3, 0);
    ExpectRoundPoint(arcs[0]->End(), 6, 0);
}

TEST_F(RoundToolTest, ThreePointsGoThroughAllThreeAndRefuseARepeatedPoint)
{
    Select(kToolCircleThreePoints, kSettingsNone);
    Click(10, 0);
    Click(10, 0);   // the first point again
    EXPECT_EQ(frame.m_beeps, 1);
    Click(0, 10);
    EXPECT_EQ(frame.m_prompt, kPromptLocateThirdPoint);
    Click(-10, 0);
    ExpectCircle(Circles().at(0), 0, 0, 10);

    Select(kToolArcThreePoints, kSettingsArc);
    Click(10, 0);
    Click(0, 10);
    Click(-10, 0);
    auto arcs = Arcs();
    ASSERT_EQ(arcs.size(), 1u);
    ExpectRoundPoint(arcs[0]->Centre(), 0, 0);
    ExpectRoundPoint(arcs[0]->Start(), 10, 0);
    ExpectRoundPoint(arcs[0]->End(), -10, 0);
    EXPECT_TRUE(arcs[0]->IsOnCircle(CDPoint(0, 10)));

    // Three points in a line make nothing: the click beeps.
    const int beeps = frame.m_beeps;
    Click(0, 0);
    Click(5, 0);
    Click(10, 0);
    EXPECT_EQ(frame.m_beeps, beeps + 1);
    EXPECT_EQ(Arcs().size(), 1u);
}

// A metre long and a hundredth of a millimetre high: the centre lies past the range a drawing
// stores, so the arc is the line it is, and the drawing saved with it opens again.
TEST_F(RoundToolTest, AThreePointArcTooFlatToStoreIsItsChordAndTheDrawingOpensAgain)
{
    Select(kToolArcThreePoints, kSettingsArc);
    Click(0, 0);
    Click(500, 0.01);
    Click(1000, 0);
    EXPECT_TRUE(Arcs().empty());
    const std::vector<CLine*> lines = Shapes<CLine>();
    ASSERT_EQ(lines.size(), 1u);
    ExpectRoundPoint(lines[0]->Start(), 0, 0);
    ExpectRoundPoint(lines[0]->End(), 1000, 0);

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        doc.Serialize(ar);
        ar.Close();
    }
    COrlaDoc back;
    back.m_bAutoDelete = FALSE;
    back.OnNewDocument();
    CMemFile stored(file.Data());
    CArchive ar(&stored, CArchive::load | CArchive::bNoFlushOnDelete);
    EXPECT_NO_THROW(back.Serialize(ar));
    EXPECT_EQ(back.m_drawing.m_shapes.CountShapes(), 1);
    EXPECT_EQ(back.m_drawing.m_shapesLeftOut, 0u);
    back.DeleteContents();
}

TEST_F(RoundToolTest, TwoPointsLocatingTheCentreKeepBothPointsOnTheCircle)
{
    Select(kToolCircleTwoPointsCentre, kSettingsCircle);
    Click(-5, 0);
    Click(5, 0);
    EXPECT_EQ(frame.m_prompt, kPromptLocateCentre);
    Click(3, 12);   // the centre slides on the bisector x = 0
    ExpectCircle(Circles().at(0), 0, 12, 13);

    Select(kToolArcTwoPointsCentre, kSettingsArc);
    doc.m_drawVar.m_arcMinor = 1;
    Click(-5, 0);
    Click(5, 0);
    Click(0, -12);
    auto arcs = Arcs();
    ASSERT_EQ(arcs.size(), 1u);
    ExpectRoundPoint(arcs[0]->Centre(), 0, -12);
    EXPECT_NEAR(arcs[0]->Radius(), 13.0, kTol);
    EXPECT_LT(std::fabs(arcs[0]->Sweep()), kAnglePi);   // the minor arc
}

TEST_F(RoundToolTest, TwoPointsWithARadiusOfferBothCentresOrReportNone)
{
    Select(kToolCircleTwoPointsRadius, kSettingsCircle);
    ApplyCircle(0, 5.0, 0, 0.0);
    Click(-3, 0);
    Click(3, 0);
    // Two circles of radius 5: centres (0, 4) and (0, -4); the one nearer the click is taken.
    EXPECT_EQ(doc.m_editState.ghostCount, 2);
    Click(1, -6);
    ExpectCircle(Circles().at(0), 0, -4, 5);

    // A radius smaller than half the distance: a beep and the construction's message.
    ApplyCircle(0, 2.0, 0, 0.0);
    Click(-3, 0);
    Click(3, 0);
    EXPECT_EQ(Circles().size(), 1u);
    ASSERT_FALSE(frame.m_messages.empty());
    EXPECT_EQ(frame.m_messages.back(), IDS_NOT_POSSIBLE);
    EXPECT_EQ(doc.ToolState().step, 1);
}

TEST_F(RoundToolTest, TangentToOneObjectTouchesTheLine)
{
    AddLine(-50, 0, 50, 0);
    Select(kToolCircleTangentRadius, kSettingsCircle);
    ApplyCircle(0, 5.0, 0, 0.0);
    Click(10, 0.5);   // the line
    EXPECT_EQ(frame.m_prompt, kPromptLocateCentre);
    Click(10, 7);
    ExpectCircle(Circles().at(0), 10, 5, 5);

    // The radius left to the mouse: the circle about the cursor touching the line.
    Select(kToolCircleTangentCentre, kSettingsCircle);
    Click(-10, 0.5);
    Click(-10, -4);
    ExpectCircle(Circles().at(1), -10, -4, 4);
}

TEST_F(RoundToolTest, TangentToTwoObjectsWithARadiusChoosesNearTheClick)
{
    AddLine(-50, 0, 50, 0);
    AddLine(0, -50, 0, 50);
    Select(kToolCircleTangentTwoRadius, kSettingsCircle);
    ApplyCircle(0, 3.0, 0, 0.0);
    Click(20, 0.5);
    Click(0.5, 20);
    EXPECT_EQ(doc.m_editState.ghostCount, 4);
    Click(-4, 4);
    ExpectCircle(Circles().at(0), -3, 3, 3);

    // Centre located freely: the circle nearest the located centre that touches both.
    Select(kToolCircleTangentTwoCentre, kSettingsCircle);
    Click(20, 0.5);
    Click(0.5, 20);
    EXPECT_EQ(frame.m_prompt, kPromptLocateCentreApprox);
    EXPECT_EQ(doc.m_editState.ghostHighlight, 1);   // the construction circle stands apart
    Click(6, -6.5);   // about the cursor, touching the first line: radius 6.5
    ExpectCircle(Circles().at(1), 6.5, -6.5, 6.5);
    EXPECT_EQ(doc.m_editState.ghostHighlight, 0);
}

TEST_F(RoundToolTest, TangentToObjectThroughAPoint)
{
    AddLine(-50, 0, 50, 0);
    Select(kToolCircleTangentPointRadius, kSettingsCircle);
    ApplyCircle(0, 5.0, 0, 0.0);
    Click(0, 0.5);
    EXPECT_EQ(frame.m_prompt, kPromptLocatePoint);
    Click(0, 8);   // the circles of radius 5 through (0, 8) touching y = 0: centres (+-4, 5)
    EXPECT_EQ(doc.m_editState.ghostCount, 2);
    Click(5, 5);
    ExpectCircle(Circles().at(0), 4, 5, 5);
}

TEST_F(RoundToolTest, TangentToTwoLinesFollowsTheGuideOrReportsNotPossible)
{
    AddLine(0, 0, 40, 0);
    AddLine(0, 0, 0, 40);
    Select(kToolCircleTangentTwoLines, kSettingsCircle);
    Click(20, 0.5);
    Click(0.5, 20);
    EXPECT_EQ(frame.m_prompt, kPromptLocateCentre);
    Click(9, 11);   // onto the bisector: centre (10, 10)
    ExpectCircle(Circles().at(0), 10, 10, 10);

    // Segments whose projections onto the bisector do not overlap.
    AddLine(100, 0, 110, 0);
    AddLine(100, 50, 110, 60);
    Select(kToolCircleTangentTwoLines, kSettingsCircle);
    Click(105, 0.5);
    Click(105, 55.5);
    EXPECT_EQ(Circles().size(), 1u);
    ASSERT_FALSE(frame.m_messages.empty());
    EXPECT_EQ(frame.m_messages.back(), IDS_NOT_POSSIBLE);
}

TEST_F(RoundToolTest, TangentToThreeObjectsRefusesLocatingPointsInALine)
{
    AddLine(-50, 0, 50, 0);
    AddLine(-50, 10, 50, 10);
    AddLine(-50, 20, 50, 20);
    Select(kToolCircleTangentThree, kSettingsNone);
    Click(0, 0.5);
    Click(0, 10.5);
    Click(0, 20.5);
    EXPECT_TRUE(Circles().empty());
    ASSERT_FALSE(frame.m_messages.empty());
    EXPECT_EQ(frame.m_messages.back(), IDS_THREE_POINTS_IN_LINE);
    EXPECT_EQ(doc.ToolState().step, 1);

    // A triangle's incircle from its three sides.
    AddLine(100, 0, 130, 0);
    AddLine(100, 0, 100, 40);
    AddLine(130, 0, 100, 40);
    Select(kToolCircleTangentThree, kSettingsNone);
    Click(115, 0.4);
    Click(100.4, 15);
    Click(115.4, 20.2);
    ExpectCircle(Circles().at(0), 110, 10, 10);
}

TEST_F(RoundToolTest, LinesAtAGivenAngleTouchOrMeetCirclesAtRightAngles)
{
    auto* circle = new CCircle(CDPoint(0, 0), 10.0, 0.0, 0, &doc.m_drawVar.m_pen, &doc.m_noBrush, doc.CurrentLayer());
    doc.m_drawing.AddShape(circle);
    auto lines = [this] {
        std::vector<CLine*> out;
        for (CLine* l : Shapes<CLine>())
            out.push_back(l);
        return out;
    };
    // Tangent at 0 degrees: of the touch points (0, -10) and (0, 10) the one nearer the pick.
    Select(kToolTangentAngleLength, kSettingsLine);
    doc.m_drawVar.m_lineLength = 20.0;
    doc.m_drawVar.m_lineAngle = 0.0;
    doc.ReapplyTool(FALSE, FALSE);
    Click(0.5, 10.3);
    ASSERT_EQ(lines().size(), 1u);
    ExpectRoundPoint(lines()[0]->Start(), 0, 10);
    ExpectRoundPoint(lines()[0]->End(), 20, 10);

    // Normal at 90 degrees: of the lines from (0, 10) and from (0, -10), the one that starts
    // nearer the pick.
    Select(kToolNormalAngleLength, kSettingsLine);
    doc.m_drawVar.m_lineLength = 5.0;
    doc.m_drawVar.m_lineAngle = 90.0;
    doc.ReapplyTool(FALSE, FALSE);
    Click(1, -9.8);
    ASSERT_EQ(lines().size(), 2u);
    ExpectRoundPoint(lines()[1]->Start(), 0, -10);
    ExpectRoundPoint(lines()[1]->End(), 0, -5);
}

TEST_F(RoundToolTest, TangentFromAPointTouchesTheCircleOnThePickedSide)
{
    doc.m_drawing.AddShape(
        new CCircle(CDPoint(0, 0), 10.0, 0.0, 0, &doc.m_drawVar.m_pen, &doc.m_noBrush, doc.CurrentLayer()));
    Select(kToolTangentFromPoint, kSettingsNone);
    Click(30, 0);
    Click(0, 10.2);   // the upper side
    auto lines = Shapes<CLine>();
    ASSERT_EQ(lines.size(), 1u);
    // From (30, 0) the tangents touch at (10/3, +-sqrt(800/9)).
    ExpectRoundPoint(lines[0]->Start(), 10.0 / 3.0, std::sqrt(800.0 / 9.0));
    ExpectRoundPoint(lines[0]->End(), 30, 0);
    EXPECT_EQ(frame.m_beeps, 0);
}

TEST_F(RoundToolTest, AppliedArcSettingsChooseTheKindOfNewArcsByTheFill)
{
    CArcDlg dlg;
    doc.Tools().Get<CRoundTools>().ExchangeArc(ContextOf(doc), dlg, false);
    EXPECT_EQ(dlg.m_arcType, 0);      // minor
    EXPECT_EQ(dlg.m_filledKind, 1);   // sector
    dlg.m_arcType = 1;
    dlg.m_outlineKind = 1;
    dlg.m_filledKind = 0;
    doc.m_drawVar.m_brush.SetSolid();
    doc.Tools().Get<CRoundTools>().ExchangeArc(ContextOf(doc), dlg, true);
    EXPECT_EQ(doc.m_drawVar.m_arcMinor, 0);
    EXPECT_EQ(doc.m_drawVar.m_arcKind, 1);   // the fill type's segment
    doc.m_drawVar.m_brush.SetNone();
    dlg.m_outlineKind = 2;
    doc.Tools().Get<CRoundTools>().ExchangeArc(ContextOf(doc), dlg, true);
    EXPECT_EQ(doc.m_drawVar.m_arcKind, 2);   // the outline type's sector

    Select(kToolArcSemicircle, kSettingsArc);
    ApplyArc(0, 5.0, 0, 90.0, 0, 180.0);
    Click(0, 0);
    ASSERT_EQ(Arcs().size(), 1u);
    EXPECT_EQ(Arcs()[0]->Kind(), 2);
}

TEST_F(RoundToolTest, TangentBetweenTwoCirclesOnThePickedSides)
{
    for (double x : {0.0, 20.0})
        doc.m_drawing.AddShape(
            new CCircle(CDPoint(x, 0), 5.0, 0.0, 0, &doc.m_drawVar.m_pen, &doc.m_noBrush, doc.CurrentLayer()));
    Select(kToolTangentTwoArcs, kSettingsNone);
    Click(0.5, -5.2);
    EXPECT_EQ(doc.m_editState.ghostHighlight, 1);
    Click(0.5, -5.2);   // the same circle again: a beep, the tool waits
    EXPECT_EQ(frame.m_beeps, 1);
    Click(19.5, -5.2);
    auto lines = Shapes<CLine>();
    ASSERT_EQ(lines.size(), 1u);
    ExpectRoundPoint(lines[0]->Start(), 0, -5);
    ExpectRoundPoint(lines[0]->End(), 20, -5);
}

TEST_F(RoundToolTest, CancelAtTheFirstPointEndsTheToolAndLaterRestartsIt)
{
    Select(kToolArcCentreStartEnd, kSettingsArc);
    Click(0, 0);
    Click(10, 0);
    Event(0, 0, kEventCancel);
    EXPECT_TRUE(Arcs().empty());
    EXPECT_EQ(doc.ToolState().step, 1);
    EXPECT_EQ(frame.m_endTool, 0);
    Event(0, 0, kEventCancel);
    EXPECT_EQ(frame.m_endTool, 1);
}

TEST_F(RoundToolTest, RoundToolCommandsRunOnlyOnceInstalled)
{
    for (int id : std::initializer_list<int>{kToolCircleCentrePoint, kToolArcThreePoints, kToolArcThreePointsMenu,
                                             kToolTangentTwoArcs,
                   kToolCircleTangentThree,
                   kToolArcTangentTwoLines, kToolCircleDiameter, kToolArcSemicircle})
        EXPECT_TRUE(doc.HasCommandHandler(static_cast<UINT>(id))) << id;
}

} // namespace

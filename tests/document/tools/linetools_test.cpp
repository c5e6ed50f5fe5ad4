// The line tools driven by scripted mouse events through the document's dispatcher.
#include <cmath>

#include "document/tools/linetools.h"
#include "shapes/arcs/circle.h"
#include "toolfixture.h"

namespace {

// Within the point tolerance: angles go through the program's own value of pi.
void ExpectLine(const CLine* line, double x0, double y0, double x1, double y1)
{
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->Start().x, x0, kPointTolerance);
    EXPECT_NEAR(line->Start().y, y0, kPointTolerance);
    EXPECT_NEAR(line->End().x, x1, kPointTolerance);
    EXPECT_NEAR(line->End().y, y1, kPointTolerance);
}

using LineToolTest = ToolDocTest;

TEST_F(LineToolTest, SingleLineTakesStartAndEndWithTheCurrentPenAndLayerAndCanBeUndone)
{
    Select(kToolSingleLine, kSettingsLine);
    // The tool's attribute set has put the drawing pen in place; a pen of the test's own.
    doc.m_drawVar.m_pen.m_colour = 0x0000FF;
    doc.m_drawVar.m_pen.m_width = 0.5;
    EXPECT_EQ(frame.m_prompt, 296);
    Click(10, 10);
    EXPECT_EQ(frame.m_prompt, 297);
    EXPECT_TRUE(Lines().empty());
    Click(40, 50);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    ExpectLine(lines[0], 10, 10, 40, 50);
    EXPECT_EQ(lines[0]->GetPen().m_colour, 0x0000FFu);
    EXPECT_DOUBLE_EQ(lines[0]->GetPen().m_width, 0.5);
    EXPECT_EQ(lines[0]->GetLayer(), doc.CurrentLayer());
    EXPECT_TRUE(doc.IsModified());
    // The next line starts at once.
    EXPECT_EQ(doc.ToolState().step, 1);
    EXPECT_EQ(frame.m_prompt, 296);

    ASSERT_TRUE(doc.CanUndo());
    doc.OnEditUndo();
    EXPECT_TRUE(Lines().empty());
    doc.OnEditRedo();
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(LineToolTest, CancelDropsTheLineAtItsEndAndEndsTheToolAtItsStart)
{
    Select(kToolSingleLine, kSettingsLine);
    Click(0, 0);
    Event(5, 5, kEventCancel);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(doc.ToolState().step, 1);
    EXPECT_EQ(frame.m_endTool, 0);
    Event(5, 5, kEventCancel);
    EXPECT_EQ(frame.m_endTool, 1);
}

TEST_F(LineToolTest, ConnectedLinesChainUntilCancelOrDoubleClickAsSeparateLines)
{
    for (int finish : {kEventCancel, kEventDoubleClick}) {
        Select(kToolConnectedLines, kSettingsLine);
        const size_t before = Lines().size();
        Click(0, 0);
        Click(10, 0);
        EXPECT_EQ(frame.m_prompt, 345);
        Click(10, 10);
        Click(0, 10);
        Event(0, 10, finish);
        auto lines = Lines();
        ASSERT_EQ(lines.size(), before + 3) << finish;
        ExpectLine(lines[before], 0, 0, 10, 0);
        ExpectLine(lines[before + 1], 10, 0, 10, 10);
        ExpectLine(lines[before + 2], 10, 10, 0, 10);
        // Finished, the tool waits for a new start.
        EXPECT_EQ(doc.ToolState().step, 1);
        EXPECT_EQ(frame.m_prompt, 296);
        Select(kToolSingleLine, kSettingsLine);
    }
}

TEST_F(LineToolTest, GivenLengthOrAngleShapeTheLineAtTheClick)
{
    struct Case {
        int lengthFree, angleFree;
        double length, angle;
        double clickX, clickY;    // the end click; unused when both are given
        double endX, endY;
    };
    const Case cases[] = {
        {0, 0, 20.0, 90.0, 0, 0, 0, 20},          // a fixed line: added at the start click
        {1, 0, 0.0, 45.0, 10, 0, 5, 5},           // the end slides along 45 degrees
        {0, 1, 10.0, 0.0, 0, 30, 0, 10},          // the length turns towards the cursor
        {1, 1, 0.0, 0.0, 7, -3, 7, -3},
    };
    for (const Case& c : cases) {
        doc.SelectTool(kCmdSelectObjects, kCmdDoesNothing, 0);
        Select(kToolSingleLine, kSettingsLine);
        // New values, as an applied dialog leaves them: the tool restarts on them.
        doc.Tools().Get<CLineTools>().LineDlgState().m_length.isFree = c.lengthFree;
        doc.Tools().Get<CLineTools>().LineDlgState().m_angle.isFree = c.angleFree;
        doc.m_drawVar.m_lineLength = c.length;
        doc.m_drawVar.m_lineAngle = c.angle;
        doc.ReapplyTool(FALSE, FALSE);

        const size_t before = Lines().size();
        Click(0, 0);
        if (c.lengthFree || c.angleFree)
            Click(c.clickX, c.clickY);
        auto lines = Lines();
        ASSERT_EQ(lines.size(), before + 1) << c.lengthFree << c.angleFree;
        ExpectLine(lines.back(), 0, 0, c.endX, c.endY);
    }
}

TEST_F(LineToolTest, PointAngleLengthHangsTheLineOnTheCursorAndCancelEndsTheTool)
{
    Select(kToolLinePointAngleLength, kSettingsLine);
    doc.m_drawVar.m_lineLength = 30.0;
    doc.m_drawVar.m_lineAngle = 180.0;
    doc.ReapplyTool(FALSE, FALSE);
    EXPECT_EQ(frame.m_prompt, 296);
    Click(1, 2);
    Click(5, 5);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    ExpectLine(lines[0], 1, 2, -29, 2);
    ExpectLine(lines[1], 5, 5, -25, 5);
    Event(0, 0, kEventCancel);
    EXPECT_EQ(frame.m_endTool, 1);
}

TEST_F(LineToolTest, AClickOnTheStartPointBeepsAndTheToolWaitsForAnotherEnd)
{
    for (int tool : {kToolSingleLine, kToolConnectedLines}) {
        doc.SelectTool(kCmdSelectObjects, kCmdDoesNothing, 0);
        Select(tool, kSettingsLine);
        const size_t before = Lines().size();
        const int beeps = frame.m_beeps;
        Click(3, 4);
        Click(3, 4);
        EXPECT_EQ(Lines().size(), before) << tool;
        EXPECT_EQ(frame.m_beeps, beeps + 1) << tool;
        Click(3.0 + 1e-7, 4);
        EXPECT_EQ(Lines().size(), before) << tool;
        Click(13, 4);
        ASSERT_EQ(Lines().size(), before + 1) << tool;
        ExpectLine(Lines().back(), 3, 4, 13, 4);
        if (tool == kToolConnectedLines) {
            // Mid-chain, the end just placed is the point a new click must differ from.
            Click(13, 4);
            EXPECT_EQ(Lines().size(), before + 1);
            EXPECT_EQ(frame.m_beeps, beeps + 3);
            Click(13, 14);
            ASSERT_EQ(Lines().size(), before + 2);
            ExpectLine(Lines().back(), 13, 4, 13, 14);
        }
    }
}

TEST_F(LineToolTest, AngleToLineOffersFourLinesOrSlidesOnTwoGuidesFromTheNearerEnd)
{
    auto* base = new CLine(CDPoint(0, 0), CDPoint(10, 0), &doc.m_drawVar.m_pen, &doc.m_drawVar.m_brush, doc.CurrentLayer());
    doc.m_drawing.AddShape(base);
    Select(kToolAngleToLine, kSettingsLineAtAngle);
    doc.m_drawVar.m_angleLineAngle = 30.0;

    // A click on empty space picks nothing.
    const int beeps = frame.m_beeps;
    Click(5, 50);
    EXPECT_EQ(frame.m_beeps, beeps + 1);
    EXPECT_EQ(doc.ToolState().step, 1);

    // With a length: four candidates from the end nearer the pick; the click takes the one whose
    // end is nearest.
    doc.Tools().Get<CLineTools>().LineAngleLineDlgState().m_lengthFree = 0;
    doc.m_drawVar.m_angleLineLength = 5.0;
    Click(9, 0.2);
    EXPECT_EQ(doc.m_editState.ghostCount, 4);
    Click(5.6, 2.4);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    ExpectLine(lines[1], 10, 0, 10 - 5 * std::cos(kAnglePi / 6), 2.5);
    EXPECT_EQ(doc.ToolState().step, 1);   // the next line may be started at once

    // Without a length the end slides on the nearer of the two guides at plus and minus 45.
    doc.m_drawVar.m_angleLineAngle = 45.0;
    doc.Tools().Get<CLineTools>().LineAngleLineDlgState().m_lengthFree = 1;
    Click(1, -0.2);
    ASSERT_EQ(doc.m_editState.ghostCount, 3);
    Click(-3.2, -3);
    lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    ExpectLine(lines[2], 0, 0, -3.1, -3.1);
}

TEST_F(LineToolTest, NormalFromAPointOnALineSlidesAlongTheNormalOrOffersBothSides)
{
    doc.m_drawing.AddShape(
        new CLine(CDPoint(0, 0), CDPoint(10, 0), &doc.m_drawVar.m_pen, &doc.m_drawVar.m_brush, doc.CurrentLayer()));
    Select(kToolNormalOnObject, kSettingsLine);
    EXPECT_EQ(frame.m_prompt, 309);

    // Length left blank: the end slides on the normal through the foot of the pick.
    Click(4, 0.1);
    EXPECT_EQ(doc.m_editState.ghostCount, 2);
    Click(4.5, 6);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    ExpectLine(lines[1], 4, 0, 4, 6);

    // With a length: one line on each side; the click takes the one whose end is nearer.
    doc.Tools().Get<CLineTools>().LineDlgState().m_length.isFree = 0;
    doc.m_drawVar.m_lineLength = 3.0;
    Click(7, -0.1);
    EXPECT_EQ(doc.m_editState.ghostCount, 2);
    Click(7.2, -2.9);
    lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    ExpectLine(lines[2], 7, 0, 7, -3);

    // The tangent form takes no lines: the pick beeps.
    Select(kToolTangentOnObject, kSettingsLine);
    const int beeps = frame.m_beeps;
    Click(4, 0.1);
    EXPECT_EQ(frame.m_beeps, beeps + 1);
    EXPECT_EQ(Lines().size(), 3u);
}

TEST_F(LineToolTest, NormalFromAPointRunsFromTheObjectToThePoint)
{
    doc.m_drawing.AddShape(
        new CLine(CDPoint(0, 0), CDPoint(10, 0), &doc.m_drawVar.m_pen, &doc.m_drawVar.m_brush, doc.CurrentLayer()));
    Select(kToolNormalFromPoint, kSettingsNone);
    EXPECT_EQ(frame.m_prompt, 305);
    Click(3, 5);
    EXPECT_EQ(frame.m_prompt, 306);
    // Empty space is no object: the pick beeps and waits.
    const int beeps = frame.m_beeps;
    Click(3, 40);
    EXPECT_EQ(frame.m_beeps, beeps + 1);
    Click(6, 0.2);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    const CLine* normal = lines[1];
    // From the foot on the line to the point.
    ExpectLine(normal, 3, 0, 3, 5);
    EXPECT_EQ(doc.ToolState().step, 1);
}

TEST_F(LineToolTest, NormalOfGivenAngleAndLengthStandsOnThePickedLineOnlyAtRightAngles)
{
    doc.m_drawing.AddShape(
        new CLine(CDPoint(0, 0), CDPoint(10, 0), &doc.m_drawVar.m_pen, &doc.m_drawVar.m_brush, doc.CurrentLayer()));
    Select(kToolNormalAngleLength, kSettingsLine);
    doc.m_drawVar.m_lineLength = 4.0;
    doc.m_drawVar.m_lineAngle = 90.0;
    EXPECT_EQ(frame.m_prompt, 306);
    Click(3, 0.2);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    ExpectLine(lines[1], 3, 0, 3, 4);

    // An angle that is no normal of the line gives nothing: a beep, and the tool starts again.
    doc.m_drawVar.m_lineAngle = 45.0;
    const int beeps = frame.m_beeps;
    Click(6, 0.2);
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(frame.m_beeps, beeps + 1);
    EXPECT_EQ(doc.ToolState().step, 1);
}

} // namespace

namespace {

class AttachedLineTest : public LineToolTest {
protected:
    AttachedLineTest()
    {
        CAttach& a = doc.m_drawSet.m_attach;
        a.m_attachOn = 1;
        a.m_targetPixels = 2;   // without a view one pixel is one drawing unit
        a.m_endPoints = a.m_nodes = a.m_midPoints = a.m_centres = a.m_nearestPoint = 0;
        a.m_tangent = a.m_intersection = a.m_constructionPoints = 0;
        a.m_perpendicular = 1;
        doc.m_drawing.AddShape(new CLine(CDPoint(20, 0), CDPoint(20, 50), &doc.m_drawVar.m_pen, &doc.m_noBrush, 0));
    }
    // Single Line with both the length and the angle given.
    void SelectLineOfLengthAndAngle(double length, double angle)
    {
        Select(kToolSingleLine, kSettingsLine);
        CLineDlgState& state = doc.Tools().Get<CLineTools>().LineDlgState();
        state.m_length.isFree = 0;
        state.m_angle.isFree = 0;
        doc.m_drawVar.m_lineLength = length;
        doc.m_drawVar.m_lineAngle = angle;
        doc.ReapplyTool(FALSE, FALSE);
    }
    // The start click near the line x = 20, where the perpendicular from the last point meets it.
    void StartOnTheLine()
    {
        Select(kToolSingleLine, kSettingsLine);
        doc.m_refPoint = CDPoint(0, 10);
        Click(20.5, 10);
        EXPECT_EQ(doc.ToolState().redrawCount, 1);
    }
};

TEST_F(AttachedLineTest, ALineStartedPerpendicularStaysNormalToItsShape)
{
    StartOnTheLine();
    EXPECT_EQ(doc.m_editState.rubberKind, kRubberKindNormalFromShape);
    Click(40, 25);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    ExpectLine(lines[1], 20, 25, 40, 25);

    // With a length given the line of that length runs normal from the shape towards the click.
    doc.Tools().Get<CLineTools>().LineDlgState().m_length.isFree = 0;
    doc.m_drawVar.m_lineLength = 5.0;
    doc.ReapplyTool(FALSE, FALSE);
    StartOnTheLine();
    EXPECT_EQ(doc.m_editState.rubberKind, kRubberKindNormalFixedLength);
    Click(4, 30);
    lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    ExpectLine(lines[2], 20, 30, 15, 30);
}

TEST_F(AttachedLineTest, ALineAttachedAtBothEndsRunsBetweenTheTwoShapes)
{
    doc.m_drawing.AddShape(new CLine(CDPoint(60, 0), CDPoint(60, 50), &doc.m_drawVar.m_pen, &doc.m_noBrush, 0));
    StartOnTheLine();
    // The end attaches perpendicular to the second line, seen from the line's start; the line
    // between the two shapes is made, not the fallback that beeps.
    const int beeps = frame.m_beeps;
    Click(60.5, 30);
    EXPECT_EQ(frame.m_beeps, beeps);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    ExpectLine(lines[2], 20, 30, 60, 30);
    EXPECT_EQ(doc.ToolState().redrawCount, 0);
}

// Both length and angle given: a start attached to a shape puts the lines of that length and angle
// where they stand normal or tangent to it; the click that follows takes the one whose end is nearer.
TEST_F(AttachedLineTest, ALineOfGivenLengthAndAngleStartedOnACircleStandsNormalOrTangentToIt)
{
    doc.m_drawing.AddShape(new CCircle(CDPoint(60, 10), 5.0, 0.0, 0, &doc.m_drawVar.m_pen, &doc.m_noBrush, 0));
    struct Case {
        bool tangent;
        double angle;
        CDPoint reference, click, choice;
        double x0, y0, x1, y1;
    };
    // Normal at angle 0: from (55, 10) and from (65, 10), both pointing +x. Tangent at angle 90:
    // from (55, 10) and (65, 10) upwards; the tangent from (65, 20) touches at (65, 10).
    const Case cases[] = {
        {false, 0.0, CDPoint(40, 10), CDPoint(55.2, 10), CDPoint(59.2, 10.3), 55, 10, 59, 10},
        {true, 90.0, CDPoint(65, 20), CDPoint(65.3, 10), CDPoint(55.2, 14.1), 55, 10, 55, 14},
    };
    size_t made = 1;
    for (const Case& c : cases) {
        CAttach& a = doc.m_drawSet.m_attach;
        a.m_perpendicular = c.tangent ? 0 : 1;
        a.m_tangent = c.tangent ? 1 : 0;
        SelectLineOfLengthAndAngle(4.0, c.angle);
        doc.m_refPoint = c.reference;
        const int beeps = frame.m_beeps;
        Click(c.click.x, c.click.y);
        ASSERT_EQ(doc.m_editState.ghostCount, 2) << c.tangent;
        Click(c.choice.x, c.choice.y);
        auto lines = Lines();
        ASSERT_EQ(lines.size(), ++made) << c.tangent;
        ExpectLine(lines.back(), c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(frame.m_beeps, beeps);
    }
}

// A line has no normal of a given angle from a point of its own: the start attached to it beeps
// and the plain line of the length and angle is drawn from the click.
TEST_F(AttachedLineTest, ALineOfGivenLengthAndAngleStartedOnALineIsThePlainLine)
{
    SelectLineOfLengthAndAngle(4.0, 0.0);
    doc.m_refPoint = CDPoint(0, 10);
    const int beeps = frame.m_beeps;
    Click(20.5, 10);
    EXPECT_EQ(frame.m_beeps, beeps + 1);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    ExpectLine(lines[1], 20, 10, 24, 10);
}

// Point, Angle, Length: a click attached perpendicular to a shape places the line where it stands
// normal to the shape nearest the click; a line takes it at right angles only.
TEST_F(AttachedLineTest, PointAngleLengthAttachedPerpendicularStandsTheLineOnTheShape)
{
    doc.m_drawing.AddShape(new CCircle(CDPoint(60, 10), 5.0, 0.0, 0, &doc.m_drawVar.m_pen, &doc.m_noBrush, 0));
    Select(kToolLinePointAngleLength, kSettingsLine);
    doc.m_drawVar.m_lineLength = 4.0;
    doc.m_drawVar.m_lineAngle = 0.0;
    doc.ReapplyTool(FALSE, FALSE);
    // On the circle: of the normals at angle 0, the one from (55, 10) starts nearest the click.
    doc.m_refPoint = CDPoint(40, 10);
    Click(55.2, 10);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    ExpectLine(lines[1], 55, 10, 59, 10);
    // On the line x = 20 the angle 0 is a normal: from the foot of the click.
    doc.m_refPoint = CDPoint(0, 30);
    Click(20.5, 30);
    lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    ExpectLine(lines[2], 20, 30, 24, 30);
    // At 45 degrees the line has no normal: a beep, and the line hangs from the click as it is.
    doc.m_drawVar.m_lineAngle = 45.0;
    doc.ReapplyTool(FALSE, FALSE);
    doc.m_refPoint = CDPoint(0, 40);
    const int beeps = frame.m_beeps;
    Click(20.5, 40);
    EXPECT_EQ(frame.m_beeps, beeps + 1);
    lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NEAR(lines[3]->Start().x, 20, kPointTolerance);
    EXPECT_NEAR(lines[3]->Start().y, 40, kPointTolerance);
}

}  // namespace

// The Bezier curve tools driven by scripted mouse events: the curve each one adds, the clicks it
// refuses, the smooth joints and the free or fixed ends.
#include <cmath>
#include <vector>

#include "document/tools/curvetoolids.h"
#include "kinds/registerkinds.h"
#include "shapes/curves/polycurve.h"
#include "toolfixture.h"

namespace {

class CurveToolTest : public ToolDocTest {
protected:
    CurveToolTest() { RegisterShapeKinds(); }

    void Move(double x, double y)
    {
        CDPoint p(x, y);
        doc.OnMouseMoveSnap(p, m_view, nullptr, 1);
    }
    std::vector<CPolyCurve*> Curves()
    {
        std::vector<CPolyCurve*> out;
        for (POSITION pos = doc.m_drawing.m_shapes.GetHeadPosition(); pos;)
            if (auto* pc = dynamic_cast<CPolyCurve*>(doc.m_drawing.m_shapes.GetNextShape(pos)))
                out.push_back(pc);
        return out;
    }
    std::vector<CDPointType> OnlyCurveNodes()
    {
        const auto curves = Curves();
        EXPECT_EQ(curves.size(), 1u);
        return curves.empty() ? std::vector<CDPointType>{} : curves[0]->CopyNodes();
    }
};

std::vector<int> Types(const std::vector<CDPointType>& nodes)
{
    std::vector<int> out;
    for (const CDPointType& n : nodes)
        out.push_back(n.type);
    return out;
}

// The two controls about a joint lie on one line through it, on opposite sides.
void ExpectSmoothAt(const CDPointType& before, const CDPointType& joint, const CDPointType& after)
{
    const double ax = joint.x - before.x, ay = joint.y - before.y;
    const double bx = after.x - joint.x, by = after.y - joint.y;
    EXPECT_NEAR(ax * by - ay * bx, 0.0, 1e-6);
    EXPECT_GT(ax * bx + ay * by, 0.0);
}

void ExpectAt(const CDPointType& n, double x, double y)
{
    EXPECT_NEAR(n.x, x, 1e-6);
    EXPECT_NEAR(n.y, y, 1e-6);
}

TEST_F(CurveToolTest, OpenCurveWithFreeEndsIsSmoothThroughEveryPointAndEndsAtTheDoubleClick)
{
    Select(kToolBezierOpen, kSettingsNone);
    EXPECT_EQ(frame.m_prompt, curvetools::kPromptStartPoint);
    Click(0, 0);
    EXPECT_EQ(frame.m_prompt, curvetools::kPromptNextPoint);
    Click(0, 0);   // the second point must differ from the first
    EXPECT_EQ(frame.m_beeps, 1);
    Click(100, 0);
    EXPECT_EQ(frame.m_prompt, curvetools::kPromptNextOrFinish);
    Move(200, 100);
    Click(200, 100);
    Click(200, 100);   // on the last point: refused
    EXPECT_EQ(frame.m_beeps, 2);
    Event(200, 100, kEventDoubleClick);
    const auto nodes = OnlyCurveNodes();
    ASSERT_EQ(Types(nodes), (std::vector<int>{0, 2, 2, 3, 2, 2, 3}));
    ExpectAt(nodes[0], 0, 0);
    ExpectAt(nodes[1], 100.0 / 3.0, 0);                 // free start: a third along the chord
    ExpectAt(nodes[3], 100, 0);
    ExpectSmoothAt(nodes[2], nodes[3], nodes[4]);
    ExpectAt(nodes[5], 500.0 / 3.0, 200.0 / 3.0);         // free end: a third back along the chord
    ExpectAt(nodes[6], 200, 100);
    // The tool stays and waits for the next curve.
    EXPECT_EQ(doc.ToolState().curTool, kToolBezierOpen);
    EXPECT_EQ(frame.m_prompt, curvetools::kPromptStartPoint);
    doc.OnEditUndo();
    EXPECT_TRUE(Curves().empty());
}

TEST_F(CurveToolTest, ClosedCurveOfTwoPointsLoopsBackSmoothlyAndCancelRestartsOrEnds)
{
    Select(kToolBezierClosed, kSettingsNone);
    Click(0, 0);
    Event(0, 0, kEventCancel);   // before the second point: the first is dropped
    EXPECT_EQ(frame.m_prompt, curvetools::kPromptStartPoint);
    EXPECT_EQ(frame.m_endTool, 0);
    Click(0, 0);
    Click(100, 0);
    Move(100, 50);
    Event(100, 50, kEventCancel);   // finish
    const auto nodes = OnlyCurveNodes();
    ASSERT_EQ(Types(nodes), (std::vector<int>{0, 2, 2, 3, 2, 2, 3}));
    ExpectAt(nodes[0], 0, 0);
    ExpectAt(nodes[3], 100, 0);
    ExpectAt(nodes[6], 0, 0);
    ExpectSmoothAt(nodes[2], nodes[3], nodes[4]);
    ExpectSmoothAt(nodes[5], nodes[0], nodes[1]);   // the joint at the start is smoothed too
    // Cancel in the first step ends the tool.
    Event(0, 0, kEventCancel);
    EXPECT_EQ(frame.m_endTool, 1);
}

TEST_F(CurveToolTest, EndTangentCurveLeavesAndArrivesAlongTheLocatedTangents)
{
    Select(kToolBezierTangents, kSettingsNone);
    EXPECT_EQ(frame.m_prompt, curvetools::kPromptStartTangent);
    Click(-100, 0);   // the start tangent
    Click(0, 0);      // the start point
    Move(90, 90);
    Click(-100, 0);   // the second point may not lie on the tangent point
    EXPECT_EQ(frame.m_beeps, 1);
    Click(90, 90);
    Event(90, 90, kEventDoubleClick);
    EXPECT_EQ(frame.m_prompt, curvetools::kPromptEndTangent);
    Move(90, 200);
    Click(90, 200);
    const auto nodes = OnlyCurveNodes();
    ASSERT_EQ(Types(nodes), (std::vector<int>{0, 2, 2, 3}));
    const double third = std::hypot(90.0, 90.0) / 3.0;
    ExpectAt(nodes[1], third, 0);        // leaving away from the start-tangent point
    ExpectAt(nodes[2], 90, 90 - third);  // arriving away from the end-tangent point
    ExpectAt(nodes[3], 90, 90);
}

TEST_F(CurveToolTest, AWidePenIsReplacedByThinGreyWhileBuildingWhenTheDisplayAsks)
{
    frame.m_display.m_thinGreyCursor = 1;
    Select(kToolBezierOpen, kSettingsNone);
    doc.m_drawVar.m_pen.m_width = 2.0;
    doc.m_drawVar.m_pen.m_colour = 0x0000FF;
    Click(0, 0);
    Click(100, 0);
    Move(150, 50);
    ASSERT_NE(doc.Ghost(0), nullptr);
    EXPECT_EQ(doc.Ghost(0)->GetPen().m_colour, curvetools::kGreyCursorColour);
    EXPECT_EQ(doc.Ghost(0)->GetPen().m_width, 0.0);
    Click(150, 50);
    Event(150, 50, kEventDoubleClick);
    ASSERT_EQ(Curves().size(), 1u);
    EXPECT_EQ(Curves()[0]->GetPen().m_colour, 0x0000FFu);
    EXPECT_EQ(Curves()[0]->GetPen().m_width, 2.0);
}

} // namespace

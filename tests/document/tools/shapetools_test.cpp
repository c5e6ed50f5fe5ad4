// The shape tools driven by scripted mouse events: the figure each one adds, its typed values,
// and the clicks it refuses.
#include <cmath>
#include <vector>

#include "document/tools/linetools.h"
#include "document/tools/shapetools.h"
#include "document/tools/shapetoolids.h"
#include "shapes/curves/polycurve.h"
#include "toolfixture.h"

namespace {

struct Node {
    double x, y;
    int type;
};

// The main frame selects a tool anew when it hears the command that ends the previous figure;
// the plain test frame routes straight to the document, so the reselection happens here.
class ShapeToolFrame : public ToolFrame {
public:
    using ToolFrame::ToolFrame;
    void SendCommand(UINT id) override
    {
        if (m_event == kEventLeaveTool && m_doc.ToolState().curTool == kCmdSelectATool) {
            m_doc.SelectTool(static_cast<int>(id), kSettingsNone, 4);
            m_event = kEventNone;
        }
        ToolFrame::SendCommand(id);
    }
};

class ShapeToolTest : public ToolDocTest {
protected:
    ShapeToolTest()
    {
        doc.SetFrameLink(&shapeFrame);
        shapeFrame.m_display.m_modalDialogs = 1;
        shapeFrame.m_display.m_autoPopUp = 0;
    }
    void Select(int tool, int settingsId)
    {
        doc.SelectTool(tool, settingsId, 0);
        shapeFrame.m_event = kEventNone;
        shapeFrame.SendCommand(static_cast<UINT>(tool));
    }
    void Event(double x, double y, int code) { doc.OnMouseEvent(CDPoint(x, y), m_view, nullptr, code); }
    void Click(double x, double y) { Event(x, y, kEventLeftDown); }
    void Move(double x, double y)
    {
        CDPoint p(x, y);
        doc.OnMouseMoveSnap(p, m_view, nullptr, 1);
    }
    void Reapply()
    {
        doc.ReapplyTool(FALSE, FALSE);
    }

    std::vector<CPolyCurve*> Shapes()
    {
        std::vector<CPolyCurve*> out;
        for (POSITION pos = doc.m_drawing.m_shapes.GetHeadPosition(); pos;)
            if (auto* pc = dynamic_cast<CPolyCurve*>(doc.m_drawing.m_shapes.GetNextShape(pos)))
                out.push_back(pc);
        return out;
    }
    CPolyCurve* Last()
    {
        auto all = Shapes();
        return all.empty() ? nullptr : all.back();
    }
    CPolyCurve* GhostCurve(int index) { return dynamic_cast<CPolyCurve*>(doc.Ghost(index)); }

    static void ExpectNodes(const CPolyCurve* pc, const std::vector<Node>& want, double tol = 1e-6)
    {
        ASSERT_NE(pc, nullptr);
        const auto got = pc->CopyNodes();
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, tol) << i;
            EXPECT_NEAR(got[i].y, want[i].y, tol) << i;
            EXPECT_EQ(got[i].type, want[i].type) << i;
        }
    }
    // Every node at the distance from the point.
    static void ExpectCorners(const CPolyCurve* pc, size_t count, CDPoint centre, double radius)
    {
        ASSERT_NE(pc, nullptr);
        const auto nodes = pc->CopyNodes();
        ASSERT_EQ(nodes.size(), count);
        for (const CDPointType& n : nodes)
            EXPECT_NEAR(std::hypot(n.x - centre.x, n.y - centre.y), radius, 1e-6);
    }

    ShapeToolFrame shapeFrame{doc};
};

TEST_F(ShapeToolTest, HorizontalRectangleFollowsTheCursorAndTheToolStartsAgain)
{
    Select(kToolRectangle, kSettingsNone);
    doc.m_drawVar.m_pen.m_colour = 0x00FF00;
    EXPECT_EQ(shapeFrame.m_prompt, kPromptRectangleFirst);
    Click(10, 10);
    EXPECT_EQ(shapeFrame.m_prompt, kPromptRectangleSecond);
    Move(30, 40);
    ExpectNodes(GhostCurve(0), {{10, 10, 0}, {30, 10, 1}, {30, 40, 1}, {10, 40, 1}, {10, 10, 1}});
    // The second click on the first corner is refused.
    Click(10, 10);
    EXPECT_EQ(shapeFrame.m_beeps, 1);
    EXPECT_TRUE(Shapes().empty());
    Click(50, 0);
    ExpectNodes(Last(), {{10, 10, 0}, {50, 10, 1}, {50, 0, 1}, {10, 0, 1}, {10, 10, 1}});
    EXPECT_EQ(Last()->GetPen().m_colour, 0x00FF00u);
    // Selected anew, the tool waits for the next first corner.
    EXPECT_EQ(doc.ToolState().curTool, kToolRectangle);
    EXPECT_EQ(shapeFrame.m_prompt, kPromptRectangleFirst);
    Click(0, 0);
    Click(-5, -5);
    EXPECT_EQ(Shapes().size(), 2u);
    doc.OnEditUndo();
    EXPECT_EQ(Shapes().size(), 1u);
}

TEST_F(ShapeToolTest, TriangleAndParallelogramCloseTheirFirstSide)
{
    struct Case {
        int tool;
        int thirdPrompt;
        std::vector<Node> want;
    };
    const Case cases[] = {
        {kToolTriangle, kPromptTriangleThird, {{0, 0, 0}, {10, 0, 1}, {3, 5, 1}, {0, 0, 1}}},
        {kToolParallelogram, kPromptParallelogramThird, {{0, 0, 0}, {10, 0, 1}, {3, 5, 1}, {-7, 5, 1}, {0, 0, 1}}},
    };
    for (const Case& c : cases) {
        Select(c.tool, kSettingsLine);
        const size_t before = Shapes().size();
        Click(0, 0);
        Click(10, 0);
        EXPECT_EQ(shapeFrame.m_prompt, c.thirdPrompt);
        EXPECT_EQ(Shapes().size(), before);   // the first side is not in the drawing yet
        // A third point in line with the first side beeps and the tool waits.
        const int beeps = shapeFrame.m_beeps;
        Click(20, 0);
        EXPECT_EQ(shapeFrame.m_beeps, beeps + 1);
        EXPECT_EQ(Shapes().size(), before);
        Click(3, 5);
        ASSERT_EQ(Shapes().size(), before + 1);
        ExpectNodes(Last(), c.want);
        doc.SelectTool(kCmdSelectObjects, kCmdDoesNothing, 0);
    }
}

TEST_F(ShapeToolTest, TriangleWithLengthAndAngleGivenClosesWhenTheSettingsApply)
{
    Select(kToolTriangle, kSettingsLine);
    Click(0, 0);
    Click(10, 0);
    doc.Tools().Get<CLineTools>().LineDlgState().m_length.isFree = 0;
    doc.Tools().Get<CLineTools>().LineDlgState().m_angle.isFree = 0;
    doc.m_drawVar.m_lineLength = 5.0;
    doc.m_drawVar.m_lineAngle = 90.0;
    Reapply();
    ExpectNodes(Last(), {{0, 0, 0}, {10, 0, 1}, {10, 5, 1}, {0, 0, 1}});
}

TEST_F(ShapeToolTest, RectangleAtAnyAngleTakesItsWidthFromTheMouseOrTheSettings)
{
    Select(kToolRectangleAnyAngle, kSettingsLine);
    Click(0, 0);
    Click(0, 10);
    EXPECT_EQ(shapeFrame.m_prompt, kPromptRectangleThird);
    // The third corner slides along the normal at the second corner.
    Click(-4, 13);
    ExpectNodes(Last(), {{0, 0, 0}, {0, 10, 1}, {-4, 10, 1}, {-4, 0, 1}, {0, 0, 1}});

    // A width given at the third corner offers the rectangle on either side; the click nearer
    // the third corner of one chooses it.
    Click(0, 0);
    Click(10, 0);
    doc.Tools().Get<CLineTools>().LineDlgState().m_length.isFree = 0;
    doc.m_drawVar.m_lineLength = 3.0;
    Reapply();
    EXPECT_EQ(doc.m_editState.ghostCount, 2);
    Click(9, -2);
    ExpectNodes(Last(), {{0, 0, 0}, {10, 0, 1}, {10, -3, 1}, {0, -3, 1}, {0, 0, 1}});
}

TEST_F(ShapeToolTest, PolygonByCentreFollowsTheGivenValues)
{
    doc.m_drawVar.m_polySides = 6;
    doc.m_drawVar.m_polyStart = 0.0;
    doc.m_drawVar.m_polySide = 10.0;

    // Side length and start angle given: the hexagon hangs on the cursor by its centre.
    Select(kToolPolygonSideLength, kSettingsRegularPolygon);
    doc.Tools().Get<CShapeTools>().RegPolyDlgState().m_start.isFree = 0;
    Reapply();
    Move(50, 50);
    ExpectCorners(GhostCurve(0), 7, CDPoint(50, 50), 10.0);
    Click(20, 30);
    ExpectCorners(Last(), 7, CDPoint(20, 30), 10.0);
    EXPECT_NEAR(Last()->CopyNodes()[0].x, 30.0, 1e-6);

    // Everything blank: the centre, then a vertex at the cursor.
    Select(kToolPolygonCentreVertex, kSettingsRegularPolygon);
    EXPECT_EQ(shapeFrame.m_prompt, kPromptLocateCentre);
    Click(0, 0);
    EXPECT_EQ(shapeFrame.m_prompt, kPromptLocateStart);
    Click(0, 7);
    ExpectCorners(Last(), 7, CDPoint(0, 0), 7.0);
    EXPECT_NEAR(Last()->CopyNodes()[0].y, 7.0, 1e-12);

    // The external radius given, the start angle blank: the polygon turns to the cursor.
    Select(kToolPolygonExternalRadius, kSettingsRegularPolygon);
    doc.m_drawVar.m_polyOuter = 5.0;
    doc.m_drawVar.m_polySides = 4;
    Click(0, 0);
    Click(0, 100);
    ExpectNodes(Last(), {{0, 5, 0}, {-5, 0, 1}, {0, -5, 1}, {5, 0, 1}, {0, 5, 1}});
}

TEST_F(ShapeToolTest, PolygonOnSideOffersBothSidesAndTheClickNearerACentreChooses)
{
    doc.m_drawVar.m_polySides = 4;
    Select(kToolPolygonOnSide, kSettingsRegularPolygon);
    EXPECT_EQ(shapeFrame.m_prompt, kPromptSideFirstEnd);
    Click(0, 0);
    Click(0, 0);   // the same point again is refused
    EXPECT_EQ(shapeFrame.m_beeps, 1);
    Click(2, 0);
    EXPECT_EQ(doc.m_editState.ghostCount, 2);
    EXPECT_EQ(shapeFrame.m_prompt, kPromptLocateCentre);
    Click(1, -0.8);
    ExpectNodes(Last(), {{0, 0, 0}, {2, 0, 1}, {2, -2, 1}, {0, -2, 1}, {0, 0, 1}});
}

TEST_F(ShapeToolTest, StarTakesItsPointsAndRatioFromTheSettings)
{
    doc.m_drawVar.m_starPoints = 5;
    doc.m_drawVar.m_starRatio = 40.0;
    Select(kToolStar, kSettingsStar);
    EXPECT_EQ(shapeFrame.m_prompt, kPromptStarCentre);
    Click(10, 10);
    EXPECT_EQ(shapeFrame.m_prompt, kPromptStarStart);
    Click(10, 20);
    const CPolyCurve* star = Last();
    ASSERT_NE(star, nullptr);
    const auto nodes = star->CopyNodes();
    ASSERT_EQ(nodes.size(), 11u);
    for (size_t i = 0; i < nodes.size(); ++i)
        EXPECT_NEAR(std::hypot(nodes[i].x - 10, nodes[i].y - 10), i % 2 ? 4.0 : 10.0, 1e-6) << i;
}

TEST_F(ShapeToolTest, EllipsesByCentreInABoxAndInAParallelogram)
{
    // By centre: the box is mirrored about the centre.
    Select(kToolEllipseCentre, kSettingsNone);
    EXPECT_EQ(shapeFrame.m_prompt, kPromptLocateCentre);
    Click(10, 10);
    EXPECT_EQ(shapeFrame.m_prompt, kPromptEllipseBoxCorner);
    Click(14, 12);
    CPolyCurve* byCentre = Last();
    ASSERT_NE(byCentre, nullptr);
    EXPECT_EQ(byCentre->CopyNodes().size(), 25u);
    CPolyCurve expected;
    expected.SetEllipseEightArcs(CDPoint(6, 8), CDPoint(14, 12));
    ExpectNodes(byCentre, [&] {
        std::vector<Node> v;
        for (const CDPointType& n : expected.CopyNodes())
            v.push_back({n.x, n.y, n.type});
        return v;
    }());

    Select(kToolEllipseInBox, kSettingsNone);
    EXPECT_EQ(shapeFrame.m_prompt, kPromptEllipseBoxCorner);
    Click(0, 0);
    EXPECT_EQ(shapeFrame.m_prompt, kPromptEllipseBoxOpposite);
    Click(8, 4);
    expected.SetEllipseEightArcs(CDPoint(0, 0), CDPoint(8, 4));
    EXPECT_EQ(Last()->CopyNodes().size(), 25u);
    EXPECT_FALSE(Last()->CopyNodes()[5].NotEquals(expected.CopyNodes()[5]));

    Select(kToolEllipseInParallelogram, kSettingsNone);
    EXPECT_EQ(shapeFrame.m_prompt, kPromptEllipseParallelogramFirst);
    Click(0, 0);
    EXPECT_EQ(shapeFrame.m_prompt, kPromptEllipseParallelogramSecond);
    const int beeps = shapeFrame.m_beeps;
    Click(0, 0);
    EXPECT_EQ(shapeFrame.m_beeps, beeps + 1);
    Click(4, 0);
    EXPECT_EQ(shapeFrame.m_prompt, kPromptEllipseParallelogramThird);
    Click(5, 2);
    expected.SetEllipseInParallelogram(CDPoint(0, 0), CDPoint(4, 0), CDPoint(5, 2));
    EXPECT_EQ(Last()->CopyNodes().size(), 13u);
    EXPECT_FALSE(Last()->CopyNodes()[4].NotEquals(expected.CopyNodes()[4]));
}

// A box without height or width holds no ellipse: the click that would make a flat curve is
// refused with a beep, as the parallelogram's without height is, and the tool waits on.
TEST_F(ShapeToolTest, EllipsesInABoxWithoutHeightOrWidthAreRefused)
{
    const struct {
        int tool;
        double x1, y1, x2, y2;   // the flat second point, then a good one
    } cases[] = {
        {kToolEllipseCentre, 14, 10, 14, 12},   // level with the centre at (10, 10)
        {kToolEllipseCentre, 10, 3, 13, 3},     // above it
        {kToolEllipseInBox, 20, 10, 20, 14},    // level with the first corner
        {kToolEllipseInBox, 10, 16, 13, 16},
    };
    for (const auto& c : cases) {
        Select(c.tool, kSettingsNone);
        const size_t before = Shapes().size();
        Click(10, 10);
        const int beeps = shapeFrame.m_beeps;
        Move(c.x1, c.y1);
        Click(c.x1, c.y1);
        EXPECT_EQ(shapeFrame.m_beeps, beeps + 1) << c.tool << " " << c.x1 << "," << c.y1;
        EXPECT_EQ(Shapes().size(), before) << c.tool << " " << c.x1 << "," << c.y1;
        Move(c.x2, c.y2);
        Click(c.x2, c.y2);
        ASSERT_EQ(Shapes().size(), before + 1) << c.tool << " " << c.x2 << "," << c.y2;
        EXPECT_EQ(Last()->CopyNodes().size(), 25u);
    }
}

} // namespace

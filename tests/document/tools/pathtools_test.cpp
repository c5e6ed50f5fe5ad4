// The path engine driven by scripted mouse events and Path Segment commands: the segments each
// kind adds, the closing rules of the tools, New Sub-Path, and the simpler shape a path of lines
// and Bezier curves becomes.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "document/core/arrangeids.h"
#include "document/core/docids.h"
#include "document/tools/clipids.h"
#include "document/tools/curvetoolids.h"
#include "kinds/registerkinds.h"
#include "shapes/arcs/arc.h"
#include "shapes/compound/dblline.h"
#include "shapes/compound/path.h"
#include "shapes/core/freeline.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"
#include "toolfixture.h"

namespace {

class PathToolTest : public ToolDocTest {
protected:
    PathToolTest() { RegisterShapeKinds(); }

    void Move(double x, double y)
    {
        CDPoint p(x, y);
        doc.OnMouseMoveSnap(p, m_view, nullptr, 1);
    }
    void ClickMoving(double x, double y)
    {
        Move(x, y);
        Click(x, y);
    }
    CShape* OnlyShape()
    {
        EXPECT_EQ(doc.m_drawing.m_shapes.CountShapes(), 1);
        return doc.m_drawing.m_shapes.GetFirstShape();
    }
};

TEST_F(PathToolTest, CompoundPathOfLinesAndABezierEndsAsAPolyCurveAndStaysOpenWithAnOpenKind)
{
    Select(kToolCompoundPath, kSettingsNone);
    EXPECT_EQ(doc.ToolState().pathState, 3);
    EXPECT_EQ(doc.GetCommandState(kCmdPathLine), kCommandChecked);
    ClickMoving(0, 0);
    ClickMoving(100, 0);
    Click(100, 0);   // on the last point: refused
    EXPECT_EQ(frame.m_beeps, 1);
    frame.SendCommand(kCmdPathBezier);
    EXPECT_EQ(doc.ToolState().segKind, curvetools::kSegBezier);
    ClickMoving(200, 100);
    Event(200, 100, kEventDoubleClick);
    CShape* shape = OnlyShape();
    ASSERT_NE(shape, nullptr);
    auto* poly = dynamic_cast<CPolyCurve*>(shape);
    ASSERT_NE(poly, nullptr) << shape->GetRuntimeClass()->m_lpszClassName;
    const auto nodes = poly->CopyNodes();
    ASSERT_EQ(nodes.size(), 5u);   // a line, then a cubic leaving along it
    EXPECT_EQ(nodes[1].type, 1);
    EXPECT_NEAR(nodes[2].y, 0.0, 1e-6);
    EXPECT_GT(nodes[2].x, 100.0);
    EXPECT_FALSE(poly->IsClosed());
    // The tool starts again with the user's segment kind kept.
    EXPECT_EQ(doc.ToolState().curTool, kToolCompoundPath);
    EXPECT_EQ(doc.ToolState().segKind, curvetools::kSegBezier);
}

TEST_F(PathToolTest, ClosingKindsCloseEachSubPathAndAnArcKeepsThePath)
{
    Select(kToolCompoundPath, kSettingsNone);
    frame.SendCommand(kCmdPathLineClose);
    ClickMoving(0, 0);
    ClickMoving(100, 0);
    ClickMoving(100, 100);
    frame.SendCommand(kCmdPathNewSub);   // the triangle closes; the next click starts a new one
    ClickMoving(300, 0);
    frame.SendCommand(kCmdPathArc);
    ClickMoving(400, 0);
    frame.SendCommand(kCmdPathLine);
    ClickMoving(400, 100);
    frame.SendCommand(kCmdPathArc);
    ClickMoving(300, 100);
    Event(300, 100, kEventCancel);
    auto* path = dynamic_cast<CPath*>(OnlyShape());
    ASSERT_NE(path, nullptr);
    int lines = 0;
    int arcs = 0;
    for (POSITION pos = path->Segments().GetHeadPosition(); pos;) {
        CShape* s = path->Segments().GetNextShape(pos);
        lines += dynamic_cast<CLine*>(s) != nullptr;
        arcs += dynamic_cast<CArc*>(s) != nullptr;
    }
    EXPECT_EQ(lines, 3 + 1);   // the closed triangle; the open second sub-path's middle side
    EXPECT_EQ(arcs, 2);        // an arc that starts a sub-path is a half circle, not a line
}

// Each segment that follows a Bezier takes part in its end: a Bezier makes the joint smooth (the
// two controls either side of it in line with it), a line makes the Bezier arrive along it.
TEST_F(PathToolTest, SegmentsAfterABezierReaimItsEnd)
{
    Select(kToolCompoundPath, kSettingsNone);
    frame.SendCommand(kCmdPathBezier);
    ClickMoving(0, 0);
    ClickMoving(100, 0);
    ClickMoving(200, 100);
    frame.SendCommand(kCmdPathLine);
    ClickMoving(200, 200);
    Event(200, 200, kEventDoubleClick);
    auto* poly = dynamic_cast<CPolyCurve*>(OnlyShape());
    ASSERT_NE(poly, nullptr);
    const auto nodes = poly->CopyNodes();
    std::vector<CDPoint> p;
    for (const CDPointType& n : nodes)
        p.push_back(n.GetPoint());
    // Move-to, two cubics of three nodes each, a line-to (a repeated move-to may sit between).
    auto find = [&](const CDPoint& q) {
        for (size_t i = 0; i < p.size(); ++i)
            if (p[i].Equals(q))
                return static_cast<int>(i);
        return -1;
    };
    const int joint = find(CDPoint(100, 0));
    const int corner = find(CDPoint(200, 100));
    ASSERT_GT(joint, 0);
    ASSERT_GT(corner, joint);
    const CDPoint before = p[static_cast<size_t>(joint - 1)];
    const CDPoint after = p[static_cast<size_t>(corner == joint + 3 ? joint + 1 : joint + 2)];
    const double cross = (before.x - 100.0) * (after.y - 0.0) - (before.y - 0.0) * (after.x - 100.0);
    EXPECT_NEAR(cross, 0.0, 1e-6) << "the joint between the Beziers is smooth";
    EXPECT_LT((before.x - 100.0) * (after.x - 100.0) + before.y * after.y, 0.0) << "the controls lie either side";
    const CDPoint arriving = p[static_cast<size_t>(corner - 1)];
    EXPECT_NEAR(arriving.x, 200.0, 1e-6) << "the second Bezier arrives along the line that follows it";
    EXPECT_LT(arriving.y, 100.0);
}

TEST_F(PathToolTest, TrackAreaAlwaysClosesAndTheCompoundTrackNever)
{
    struct Case {
        int tool;
        bool closed;
        int pathState;
    };
    int count = 0;
    for (const Case& c : {Case{kToolLinearTrackArea, true, 0}, Case{kToolCompoundTrack, false, 1}}) {
        Select(c.tool, kSettingsNone);
        EXPECT_EQ(doc.ToolState().pathState, c.pathState);
        ClickMoving(0, 0);
        ClickMoving(100, 0);
        ClickMoving(100, 100);
        Event(100, 100, kEventCancel);
        ASSERT_EQ(doc.m_drawing.m_shapes.CountShapes(), ++count) << c.tool;
        CShape* shape = doc.m_drawing.m_shapes.GetLastShape();
        ASSERT_NE(shape, nullptr) << c.tool;
        EXPECT_EQ(shape->IsClosed() != 0, c.closed) << c.tool;
    }
    // Cancel before the first point ends the tool.
    Event(0, 0, kEventCancel);
    EXPECT_EQ(frame.m_endTool, 1);
}

// The Bezier double line paths: the centre path of Bezier pieces becomes a double line of the
// current band; the closed one joins its end back to its start.
TEST_F(PathToolTest, BezierDoubleLinePathsWrapTheirCentreInTheBand)
{
    doc.m_drawVar.m_dblWidth = 4.0;
    int count = 0;
    for (const auto& [tool, closed] : {std::pair{curvetools::kToolBezierDoubleLine, false},
                                       std::pair{curvetools::kToolBezierDoubleLineClosed, true}}) {
        Select(tool, kSettingsNone);
        ClickMoving(0, 0);
        ClickMoving(100, 0);
        ClickMoving(150, 80);
        Event(150, 80, kEventDoubleClick);
        ASSERT_EQ(doc.m_drawing.m_shapes.CountShapes(), ++count) << tool;
        auto* line = dynamic_cast<CDblLine*>(doc.m_drawing.m_shapes.GetLastShape());
        ASSERT_NE(line, nullptr) << tool;
        ASSERT_NE(line->GetCentrePath(), nullptr) << tool;
        EXPECT_DOUBLE_EQ(line->GetSettings().width, 4.0) << tool;
        const CShapeList& pieces = line->GetCentrePath()->Segments();
        ASSERT_EQ(pieces.GetCount(), closed ? 3 : 2) << tool;
        for (POSITION pos = pieces.GetHeadPosition(); pos;) {
            const auto* curve = dynamic_cast<const CCurve*>(pieces.GetNextShape(pos));
            ASSERT_NE(curve, nullptr) << tool;
            EXPECT_TRUE(curve->IsBezier()) << tool;
        }
        CDPoint start;
        CDPoint end;
        ASSERT_TRUE(line->GetCentrePath()->GetStartPoint(&start) && line->GetCentrePath()->GetEndPoint(&end));
        EXPECT_EQ(start.Equals(end) != 0, closed) << tool;
    }
}

// The end-tangent Bezier double line: a point on the start tangent first, the centre's points,
// then a point on the end tangent; the centre leaves its start away from the first tangent point
// and arrives heading for the last.
TEST_F(PathToolTest, TheEndTangentBezierDoubleLineFollowsItsTwoTangentPoints)
{
    Select(curvetools::kToolTangentBezierDoubleLine, kSettingsNone);
    EXPECT_EQ(frame.m_prompt, curvetools::kPromptStartTangent);
    ClickMoving(-50, 0);   // behind the start: the centre leaves along +x
    ClickMoving(0, 0);
    ClickMoving(100, 50);
    ClickMoving(200, 0);
    Event(200, 0, kEventDoubleClick);
    EXPECT_EQ(frame.m_prompt, curvetools::kPromptEndTangent);
    EXPECT_EQ(doc.m_drawing.m_shapes.CountShapes(), 0);
    ClickMoving(200, -80);   // the centre arrives heading straight down
    auto* line = dynamic_cast<CDblLine*>(OnlyShape());
    ASSERT_NE(line, nullptr);
    const CShapeList& pieces = line->GetCentrePath()->Segments();
    ASSERT_EQ(pieces.GetCount(), 2);
    const auto* first = dynamic_cast<const CCurve*>(pieces.GetFirstShape());
    const auto* last = dynamic_cast<const CCurve*>(pieces.GetLastShape());
    ASSERT_TRUE(first && last);
    EXPECT_NEAR(first->Point(1).y, 0.0, 1e-9);
    EXPECT_GT(first->Point(1).x, 0.0);
    EXPECT_NEAR(last->Point(2).x, 200.0, 1e-9);
    EXPECT_GT(last->Point(2).y, 0.0);
}

// The working path holds the Bezier to the last point until the next click: the rubber segment
// re-aims its end while the cursor moves, and a cursor back on the last point straightens it
// along its chord without refusing anything.
TEST_F(PathToolTest, TheRubberSegmentReaimsTheBezierBeforeItWhileTheCursorMoves)
{
    Select(kToolCompoundPath, kSettingsNone);
    frame.SendCommand(kCmdPathBezier);
    ClickMoving(0, 0);
    ClickMoving(100, 0);
    auto bezierToLastPoint = [&]() -> const CCurve* {
        auto* working = dynamic_cast<CPath*>(doc.Ghost(0));
        return working ? dynamic_cast<const CCurve*>(working->GetFirstMember()) : nullptr;
    };
    Move(200, 100);
    const CCurve* curve = bezierToLastPoint();
    ASSERT_NE(curve, nullptr);
    EXPECT_TRUE(curve->Point(3).Equals(CDPoint(100, 0)));
    EXPECT_GT(std::fabs(curve->Point(2).y), 1.0) << "re-aimed towards the cursor before any click";
    Move(100, 0);
    curve = bezierToLastPoint();
    ASSERT_NE(curve, nullptr);
    EXPECT_TRUE(doc.m_editState.ghostValid);
    EXPECT_TRUE(curve->Point(2).Equals(CDPoint(200.0 / 3.0, 0.0)));
    EXPECT_EQ(frame.m_beeps, 0);
}

// An arc segment leaves a guide through its end along its end direction while the next segment
// is drawn; a line segment runs on along it, and the guide goes with the next click.
TEST_F(PathToolTest, AnArcLeavesATangentGuideThatALineSegmentFollows)
{
    Select(kToolCompoundPath, kSettingsNone);
    frame.SendCommand(kCmdPathArc);
    ClickMoving(0, 0);
    EXPECT_EQ(doc.m_editState.ghostCount, 1);
    ClickMoving(100, 0);   // a half circle: it ends square to its chord
    ASSERT_EQ(doc.m_editState.ghostCount, 2);
    auto* guide = dynamic_cast<CFreeLine*>(doc.Ghost(1));
    ASSERT_NE(guide, nullptr);
    CDPoint near;
    ASSERT_TRUE(doc.NearestOn(guide, CDPoint(130, 40), &near));
    EXPECT_NEAR(near.x, 100.0, 1e-6);
    EXPECT_NEAR(near.y, 40.0, 1e-6);

    frame.SendCommand(kCmdPathLine);
    Move(130, 40);
    auto* working = dynamic_cast<CPath*>(doc.Ghost(0));
    ASSERT_NE(working, nullptr);
    const auto* rubber = dynamic_cast<const CLine*>(working->Segments().GetLastShape());
    ASSERT_NE(rubber, nullptr);
    EXPECT_TRUE(rubber->End().Equals(CDPoint(100, 40))) << rubber->End().x << ", " << rubber->End().y;
    Click(130, 40);
    EXPECT_EQ(doc.m_editState.ghostCount, 1);
    Event(130, 40, kEventDoubleClick);
    auto* path = dynamic_cast<CPath*>(OnlyShape());
    ASSERT_NE(path, nullptr);
    CDPoint end;
    ASSERT_TRUE(path->GetEndPoint(&end));
    EXPECT_TRUE(end.Equals(CDPoint(100, 40)));
}

// A path of lines drawn with the Compound Path tool is kept as a poly-curve; Delete Part on one
// of its sides with "Take single lines in paths" takes that side alone, with "Treat all paths as
// a whole" the run back to the nearest crossings (here: none).
TEST_F(PathToolTest, DeletePartOnADrawnPathOfLinesFollowsTheTakeSingleLinesSetting)
{
    struct Case {
        bool closed;
        int single;
        std::vector<double> lengthsLeft;   // sorted
    };
    const Case cases[] = {
        {false, 1, {100, 100}},   // the middle side alone goes
        {true, 1, {200}},         // the top side goes; the rest opens into one run
        {false, 0, {}},
        {true, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.closed ? "closed" : "open") << " single " << c.single);
        doc.DeleteContents();
        Select(kToolCompoundPath, kSettingsNone);
        frame.SendCommand(c.closed ? kCmdPathLineClose : kCmdPathLine);
        ClickMoving(0, 0);
        ClickMoving(100, 0);
        ClickMoving(100, 50);
        ClickMoving(c.closed ? 0 : 200, 50);
        Event(c.closed ? 0 : 200, 50, kEventDoubleClick);
        ASSERT_NE(dynamic_cast<CPolyCurve*>(OnlyShape()), nullptr);

        doc.m_drawVar.m_delPartSingle = c.single;
        Select(kCmdDeletePart, cliptools::kSettingsDeletePart);
        Click(c.closed ? 50 : 100, c.closed ? 50 : 25);
        std::vector<double> left;
        for (CShape* s : Shapes())
            left.push_back(std::round(s->GetLength()));
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.lengthsLeft);
    }
}

} // namespace

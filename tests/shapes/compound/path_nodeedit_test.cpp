// Node editing of a path: the joins each segment is handed by the node walk, drags that move
// shared nodes together, Delete Node across a closed run's start, and the copies that must go.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundation/dpointlist.h"
#include "kinds/registerkinds.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/path.h"
#include "shapes/core/controlsparams.h"
#include "shapes/lines/line.h"

namespace {

const CShapePen kNodeEditPen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

// A line that notes the joins the walk hands it when it is asked for a node test.
class CJoinProbe : public CLine {
public:
    // The log is borrowed from the test, so it must outlive the probe; the probes of one path
    // share it.
    CJoinProbe(const CDPoint& a, const CDPoint& b, std::vector<std::string>* log)
        : CLine(a, b, &kNodeEditPen, nullptr, 1), m_log(log)
    {
    }
    // Answers FALSE so that no probe claims the selected node; the test expects FALSE from the
    // path and one log entry from each segment.
    BOOL TestNodeSelection(int, CControlsParams* rec) override
    {
        char text[64];
        // An entry is the start flag, the end flag, then the end node, or -1,-1 when there is no
        // end join: the first line of the open polyline gives "01 4,0". Adding 0.0 turns a
        // negative zero into plain zero, which %g would otherwise print as -0.
        std::snprintf(text, sizeof text, "%d%d %g,%g", rec->m_startCode != 0, rec->m_endCode != 0,
                      rec->m_endCode ? rec->m_endNode.x + 0.0 : -1.0, rec->m_endCode ? rec->m_endNode.y + 0.0 : -1.0);
        m_log->emplace_back(text);
        return FALSE;
    }

private:
    std::vector<std::string>* m_log;
};

// Joins neighbouring points of each run with lines, so four points give three segments and fewer
// than two give none. A closed run repeats its first point at the end. Nothing marks where one run
// stops and the next starts: the path has to find that from the coordinates.
std::unique_ptr<CPath> PathOf(int kind, const std::vector<std::vector<CDPoint>>& runs,
                              std::vector<std::string>* log = nullptr)
{
    auto path = std::make_unique<CPath>(&kNodeEditPen, nullptr, 1, kind);
    for (const auto& run : runs)
        for (size_t i = 0; i + 1 < run.size(); ++i) {
            CShape* s = log ? static_cast<CShape*>(new CJoinProbe(run[i], run[i + 1], log))
                            : new CLine(run[i], run[i + 1], &kNodeEditPen, nullptr, 1);
            path->AddSegment(s);
        }
    path->Recalc();
    return path;
}

// Start points of the segments of a path, or of the shape's own ends when it is no path.
std::string Starts(CShape* shape)
{
    // Coordinates are cut to whole numbers towards zero, so this suits only points expected at
    // whole coordinates. A null shape gives an empty string.
    std::string out;
    auto add = [&](const CDPoint& p) { out += (out.empty() ? "" : " ") + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); };
    if (auto* path = AsPath(shape)) {
        for (CShape* s : path->SegmentPointers()) {
            CDPoint p;
            s->GetStartPoint(&p);
            add(p);
        }
    } else if (shape) {
        CDPoint p;
        shape->GetStartPoint(&p);
        add(p);
    }
    return out;
}

// Bundles what a node edit call reads. rec holds the addresses of inEdit and nodes beside it, so
// it must not be used after its Step is gone.
struct Step {
    CShapeList inEdit;
    CDPointListD nodes;
    CControlsParams rec;
    explicit Step(CShape* shape, std::initializer_list<CDPoint> selected = {})
    {
        inEdit.AddShape(shape);
        rec.m_shapes = &inEdit;
        rec.m_nodes = &nodes;
        for (const CDPoint& p : selected)
            nodes.AddUnique(p);
    }
    ~Step()
    {
        // Takes the shape out of the list without deleting it, since the test still owns it. The
        // points in nodes belong to the Step.
        inEdit.RemoveAll();
        nodes.DeleteAll();
    }
};

} // namespace

TEST(PathNodeEdit, TheWalkHandsEachSegmentItsJoins)
{
    RegisterShapeKinds();
    struct Case {
        const char* what;
        std::vector<std::vector<CDPoint>> runs;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"closed triangle: every segment has both joins, the last sees the first",
         {{{0, 0}, {4, 0}, {0, 4}, {0, 0}}},
         {"11 4,0", "11 0,4", "11 0,0"}},
        {"open polyline: no join at its free ends",
         {{{0, 0}, {4, 0}, {4, 4}, {8, 4}}},
         {"01 4,0", "11 4,4", "10 -1,-1"}},
        {"two squares are two rings",
         {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}, {{5, 5}, {6, 5}, {6, 6}, {5, 5}}},
         {"11 1,0", "11 1,1", "11 0,0", "11 6,5", "11 6,6", "11 5,5"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        auto path = PathOf(kPathDrawing, c.runs, &log);
        Step step(path.get(), {CDPoint(0, 0)});
        EXPECT_FALSE(path->TestNodeSelection(kNodeEditDeleteNode, &step.rec)) << c.what;
        EXPECT_EQ(log, c.want) << c.what;
    }
}

TEST(PathNodeEdit, NodeTestsReachThePathsSegments)
{
    RegisterShapeKinds();
    auto path = PathOf(kPathDrawing, {{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}});
    Step none(path.get());
    EXPECT_FALSE(path->TestNodeSelection(kNodeEditDeleteNode, &none.rec));
    Step corner(path.get(), {CDPoint(4, 0)});
    EXPECT_TRUE(path->TestNodeSelection(kNodeEditDeleteNode, &corner.rec));
    EXPECT_EQ(path->IsNodeInList(&corner.nodes, nullptr), 1);
}

TEST(PathNodeEdit, DraggingASharedNodeMovesBothSegments)
{
    RegisterShapeKinds();
    auto path = PathOf(kPathDrawing, {{{0, 0}, {4, 0}, {4, 4}}});
    path->AddSegment(new CArc(CDPoint(6, 4), CDPoint(4, 4), CDPoint(8, 4), kArcAnticlockwise, &kNodeEditPen, nullptr, kArcOpen, 1));
    path->Recalc();
    Step step(path.get());
    step.rec.m_dragMode = kDragPickedPoint;
    step.rec.m_pickPoint = CDPoint(4, 0);
    step.rec.m_currentPoint = CDPoint(5, 1);
    // Starts from a code that is not the expected one, so a call that leaves it untouched fails
    // the check.
    ShapeResult code = kResultNotSupported;
    std::unique_ptr<CShape> moved(path->DragHandle(&step.rec, kLayerAny, &code));
    ASSERT_EQ(code, kResultDone);
    ASSERT_TRUE(AsPath(moved.get()));
    // The drag takes (4,0) to (5,1), so the second line now starts there while the other two
    // starts stay put. The source path keeps its old nodes, as the result is a separate copy.
    EXPECT_EQ(Starts(moved.get()), "0,0 5,1 4,4");
    EXPECT_EQ(Starts(path.get()), "0,0 4,0 4,4");
}

TEST(PathNodeEdit, ADraggedTrackAreaIsClosedAcrossTheGap)
{
    RegisterShapeKinds();
    auto area = PathOf(kPathTrackArea, {{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}});
    // Only the segment in edit follows the drag, which opens the area at the dragged node.
    CLine picked(CDPoint(4, 0), CDPoint(4, 4), &kNodeEditPen, nullptr, 1);
    CShapeList inEdit;
    inEdit.AddShape(&picked);
    CControlsParams rec;
    rec.m_shapes = &inEdit;
    rec.m_dragMode = kDragPickedPointInEdit;
    rec.m_pickPoint = CDPoint(4, 4);
    rec.m_currentPoint = CDPoint(5, 5);
    ShapeResult code = kResultNotSupported;
    std::unique_ptr<CShape> moved(area->DragHandle(&rec, kLayerAny, &code));
    // picked is a local object, so the list must let go of it without deleting it. This comes
    // before the first ASSERT, which would leave the test early on failure.
    inEdit.RemoveAll();
    ASSERT_EQ(code, kResultDone);
    ASSERT_TRUE(AsPath(moved.get()));
    EXPECT_TRUE(moved->IsClosed());
    // Moving the end of the second line to (5,5) leaves the third line starting at (4,4); one more
    // segment bridging that gap turns four into five.
    EXPECT_EQ(AsPath(moved.get())->CountMembers(), 5);
}

namespace {

// Delete Node on the selected nodes: the edited copy, with the step's answer code checked.
std::unique_ptr<CShape> DeleteNodes(CPath& path, std::initializer_list<CDPoint> selected)
{
    Step step(&path, selected);
    step.rec.m_selectionType = kNodeEditDeleteNode;
    CDPointListD nodesOut;
    CShapeList edits;
    ShapeResult code = kResultNotSupported;
    std::unique_ptr<CShape> edited(
        path.CopyForNodeEdit(kNodeEditDeleteNode, &step.rec, kLayerAny, &nodesOut, &edits, nullptr, &code));
    nodesOut.DeleteAll();
    edits.DeleteAll();
    // A function that returns a value cannot use ASSERT, so a wrong code is only recorded here and
    // the callers check the pointer before using it.
    EXPECT_EQ(code, kResultDone);
    return edited;
}

} // namespace

TEST(PathNodeEdit, DeleteNodeAtAClosedRunsStartKeepsTheRing)
{
    RegisterShapeKinds();
    auto square = PathOf(kPathDrawing, {{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}});
    std::unique_ptr<CShape> edited = DeleteNodes(*square, {CDPoint(0, 0)});
    ASSERT_TRUE(edited);
    EXPECT_TRUE(edited->IsClosed());
    EXPECT_FALSE(edited->IsAtPoint(CDPoint(0, 0), nullptr)) << "the corner went";
    for (const CDPoint& kept : {CDPoint(4, 0), CDPoint(4, 4), CDPoint(0, 4)})
        EXPECT_TRUE(edited->IsAtPoint(kept, nullptr));
    // The sides (4,0)-(4,4) and (4,4)-(0,4) give 8, and the new line from (0,4) to (4,0) is the
    // square root of 32, or 4 times the square root of 2: about 13.657 in all.
    EXPECT_NEAR(edited->GetLength(), 8.0 + 4.0 * std::sqrt(2.0), 1e-9) << "the diagonal replaced the corner";
}

TEST(PathNodeEdit, DeleteNodeLeavesOutARunWhoseNodesAreAllSelected)
{
    RegisterShapeKinds();
    auto two = PathOf(kPathDrawing, {{{0, 0}, {1, 0}}, {{5, 5}, {6, 5}, {7, 6}}});
    two->AddSegment(new CArc(CDPoint(8, 6), CDPoint(7, 6), CDPoint(9, 6), kArcAnticlockwise, &kNodeEditPen, nullptr, kArcOpen, 1));
    two->Recalc();
    std::unique_ptr<CShape> edited = DeleteNodes(*two, {CDPoint(0, 0), CDPoint(1, 0)});
    ASSERT_TRUE(edited);
    EXPECT_FALSE(edited->IsAtPoint(CDPoint(0.5, 0), nullptr));
    EXPECT_TRUE(edited->IsAtPoint(CDPoint(6, 5), nullptr));
}

TEST(PathNodeEdit, RunsOfTheWalk)
{
    RegisterShapeKinds();
    auto path = PathOf(kPathDrawing, {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}, {{5, 5}, {6, 5}}});
    // The circle passes through (6,5), the point where the line before it ends, so matching
    // coordinates alone would chain the two.
    path->AddSegment(new CCircle(CDPoint(6, 6), CDPoint(6, 5), 0, &kNodeEditPen, nullptr, 1));
    path->Recalc();
    const std::vector<SegmentRun> runs = CPath::NodeRuns(path->SegmentPointers());
    // Segments 0 to 2 are the triangle, 3 is the lone line and 4 the circle; first and last are
    // both inclusive indexes. Stopping on a wrong count keeps the lookups below in range.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(runs[0].closed);
    EXPECT_EQ(runs[0].last, 2);
    EXPECT_FALSE(runs[1].closed);
    EXPECT_EQ(runs[2].first, 4) << "a closed arc that starts where a run ends is a run of its own";
}

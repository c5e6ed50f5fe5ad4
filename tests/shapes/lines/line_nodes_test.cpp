// The line's node-edit replacements and command flags, its turn at a point, the boundary
// tracing step and explode.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/dpointlist.h"
#include "foundation/geomconst.h"
#include "shapes/core/controlsparams.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/explodesettings.h"
#include "shapes/drawing/linetype.h"
#include "shapes/core/shapelist.h"
#include "shapes/lines/line.h"

namespace {

// A line type list that deletes its types when it goes, as a drawing's does.
struct OwnedNodeLineTypes : CLineTypeList {
    // The list takes over what is added to it, so a type made with new and added here must not be
    // deleted by the test as well.
    ~OwnedNodeLineTypes() override { DeleteAll(); }
};

CShapePen PlainNodePen() { return CShapePen(kPenStylePlain, 0.0, 10.0, 0, 0); }

// The caller owns the new line. The default pen is a temporary that ends with the calling
// statement, so its address is good for the constructor call and not for later use.
CLine* NewLine(double x1, double y1, double x2, double y2, const CShapePen& pen = PlainNodePen())
{
    return new CLine(CDPoint(x1, y1), CDPoint(x2, y2), &pen, nullptr, 1);
}

// The record of one node command on the line (0,0)-(4,0) with its neighbours on both sides.
struct NodeEditFixture {
    // Declared first and so destroyed last: selected holds a plain pointer to this line, and rec,
    // declared at the end, points at the lists between them.
    std::unique_ptr<CLine> line{NewLine(0, 0, 4, 0)};
    CShapeList selected, edits;
    CDPointListD nodes, nodesOut;
    CControlsParams rec;

    NodeEditFixture()
    {
        // The record points into this same fixture, so a copied fixture would still work on the
        // lists of the one it was copied from. Pass it by reference.
        rec.m_shapes = &selected;
        rec.m_nodes = &nodes;
    }
    // The edit list holds clones of its own, which are freed here. The selected list is left alone
    // because its line belongs to the unique_ptr.
    ~NodeEditFixture() { edits.DeleteAll(); }
};

// Puts the ends and the layer into one text, so a table row can state its whole expected result. A
// null shape reads "gone", which lets a deleted line be compared like the others.
std::string Describe(const CShape* shape)
{
    if (!shape)
        return "gone";
    CDPoint s, e;
    shape->GetStartPoint(&s);
    shape->GetEndPoint(&e);
    char text[96];
    // Adding 0.0 turns a negative zero into a plain one. Without it %g could print "-0" and an
    // equal end would fail the text comparison.
    std::snprintf(text, sizeof text, "(%g,%g)-(%g,%g) layer %d", s.x + 0.0, s.y + 0.0, e.x + 0.0, e.y + 0.0, shape->GetLayer());
    return text;
}

}  // namespace

TEST(LineNodeEditCopy, EachCommandGivesItsReplacement)
{
    // The line under test runs from (0,0) to (4,0). The previous line ends at its start, the next
    // one starts at its end, and the third touches neither, so a join with it has to fail.
    std::unique_ptr<CLine> previous(NewLine(-4, 0, 0, 0));
    std::unique_ptr<CLine> next(NewLine(4, 0, 8, 0));
    std::unique_ptr<CLine> apart(NewLine(5, 5, 6, 6));
    std::unique_ptr<CLine> adjusted(NewLine(1, 1, 2, 2));
    struct Case {
        const char* what;
        int command;
        bool selected;
        std::vector<CDPoint> nodes;
        // How an end meets its neighbour. In the rows below, code 1 lets this line take over the
        // neighbour's stretch, and code 2 leaves the stretch to the neighbour, so this line goes
        // and counts as absorbed.
        int startCode, endCode;
        CLine* startNeighbour;
        CLine* endNeighbour;
        int layer;
        std::string want;
        int absorbed, joinDone, edits;
    };
    // A selected line that lives on by itself leaves one shape in the edit list. A join that
    // succeeds leaves none there and is reported by joinDone. The layer argument reaches a joined
    // or adjusted shape (3 and 7 below), while a line that stays as it was keeps layer 1.
    const Case cases[] = {
        {"delete segment", kNodeEditDeleteSegment, true, {}, 0, 0, nullptr, nullptr, kLayerAny, "gone", 0, 0, 0},
        {"delete segment of a line not in edit", kNodeEditDeleteSegment, false, {}, 0, 0, nullptr, nullptr, kLayerAny,
         "(0,0)-(4,0) layer 1", 0, 0, 0},
        {"delete a free end", kNodeEditDeleteNode, false, {CDPoint(4, 0)}, 0, 0, nullptr, nullptr, kLayerAny, "gone", 0,
         0, 0},
        {"delete the end shared with the next line", kNodeEditDeleteNode, true, {CDPoint(4, 0)}, 0, 1, nullptr,
         next.get(), 3, "(0,0)-(8,0) layer 3", 0, 1, 0},
        {"delete the start the previous line reaches over", kNodeEditDeleteNode, true, {CDPoint(0, 0)}, 2, 0,
         previous.get(), nullptr, kLayerAny, "gone", 1, 0, 0},
        {"a join that cannot be made keeps the line", kNodeEditDeleteNode, true, {CDPoint(4, 0)}, 0, 1, nullptr,
         apart.get(), 3, "(0,0)-(4,0) layer 1", 0, 0, 1},
        {"adjust takes the adjusted shape", kNodeEditAdjust, true, {}, 0, 0, nullptr, nullptr, 7,
         "(1,1)-(2,2) layer 7", 0, 0, 1},
        {"flip leaves a straight line as it is", kNodeEditFlip, true, {CDPoint(0, 0)}, 0, 0, nullptr, nullptr, 7,
         "(0,0)-(4,0) layer 1", 0, 0, 1},
    };
    for (const Case& c : cases) {
        // A new fixture for each row, since the edit list, the output nodes and the join mark
        // would otherwise carry over into the next row's counts.
        NodeEditFixture f;
        if (c.selected)
            f.selected.AddShape(f.line.get());
        for (const CDPoint& p : c.nodes)
            f.nodes.AddUnique(p);
        f.rec.m_startCode = c.startCode;
        f.rec.m_endCode = c.endCode;
        f.rec.m_startNeighbour = c.startNeighbour;
        f.rec.m_endNeighbour = c.endNeighbour;
        // The join point is the end shared with the neighbour: (4,0) for a neighbour at the end,
        // otherwise the start (0,0). Rows without a neighbour get the start too.
        f.rec.m_joinPoint = c.endNeighbour ? CDPoint(4, 0) : CDPoint(0, 0);
        // The record is given a duplicate, so the adjusted line above stays with its own
        // unique_ptr.
        if (c.command == kNodeEditAdjust)
            f.rec.m_adjusted = static_cast<CShape*>(adjusted->Duplicate());
        // Both outputs start at -1, which no row expects, so a path that forgets to set them shows
        // up as a failure.
        int absorbed = -1;
        ShapeResult code = static_cast<ShapeResult>(-1);
        std::unique_ptr<CShape> made(
            f.line->CopyForNodeEdit(c.command, &f.rec, c.layer, &f.nodesOut, &f.edits, &absorbed, &code));
        EXPECT_EQ(Describe(made.get()), c.want) << c.what;
        EXPECT_EQ(code, kResultDone) << c.what;
        EXPECT_EQ(absorbed, c.absorbed) << c.what;
        EXPECT_EQ(f.rec.m_joinDone, c.joinDone) << c.what;
        EXPECT_EQ(f.edits.CountShapes(), c.edits) << c.what;
        // The neighbours belong to the unique_ptrs outside the loop and serve later rows, so the
        // record lets go of them before the fixture is destroyed.
        f.rec.m_startNeighbour = f.rec.m_endNeighbour = nullptr;
    }
}

TEST(LineNodeEditCopy, ASelectedLinesReplacementCarriesItsSelectedNodesOn)
{
    NodeEditFixture f;
    f.selected.AddShape(f.line.get());
    f.nodes.AddUnique(CDPoint(4, 0));
    // This node lies at neither end of the line, so it must drop out of the nodes handed on,
    // leaving (4,0) alone.
    f.nodes.AddUnique(CDPoint(9, 9));
    ShapeResult code = static_cast<ShapeResult>(-1);
    std::unique_ptr<CShape> made(
        f.line->CopyForNodeEdit(kNodeEditSmoothNode, &f.rec, kLayerAny, &f.nodesOut, &f.edits, nullptr, &code));
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(f.nodesOut.GetCount(), 1);
    EXPECT_TRUE(f.nodesOut.Contains(CDPoint(4, 0)));
    EXPECT_EQ(f.edits.CountShapes(), 1);
    // The replacement is deleted by its unique_ptr and the edit list by the fixture. One shared
    // pointer would be deleted twice.
    EXPECT_NE(f.edits.GetHead(), static_cast<CObject*>(made.get())) << "the edit list holds its own clone";
}

TEST(LineNodeEditCopy, AvailabilityFollowsTheSelectedLineAndItsEndNodes)
{
    auto flags = [](NodeEditFixture& f) {
        // The counters are cleared first because the same fixture is asked three times, and an
        // answer left from the call before would look like a new one.
        f.rec.ClearCounters();
        f.line->DrawNodes(&f.rec);
        std::string s;
        for (int i = 0; i < kAvailableCount; ++i)
            s += f.rec.m_available[i] ? '1' : '0';
        return s;
    };
    NodeEditFixture f;
    EXPECT_EQ(flags(f), "0000000000");
    f.nodes.AddUnique(CDPoint(0, 0));
    EXPECT_EQ(flags(f), "0010000000");   // Delete Node only
    f.selected.AddShape(f.line.get());
    // Selecting the line switches on digits 1, 4, 5 and 6 beside digit 2, which needed the node
    // alone.
    EXPECT_EQ(flags(f), "0110111000");   // with Add Node, To Curve, To Arc, Delete Segment
}

TEST(LineTrace, TurnOntoTheLineFromAPointTowardsEitherEnd)
{
    std::unique_ptr<CLine> line(NewLine(0, 0, 4, 0));
    // The reference is the direction pointing back where one came from, and the turn is the new
    // direction less the reference, brought into one full circle. Towards the end the line points
    // at 0, so a reference of pi/2 gives -pi/2, which becomes 3*pi/2.
    struct Case {
        double x, reference;
        int way;
        BOOL checkEnds;
        BOOL ok;
        double turn;
    };
    const Case cases[] = {
        {2, kPi, 0, TRUE, TRUE, kPi},                 // straight on towards the end
        {2, kPi, 1, TRUE, TRUE, 0.0},                 // straight back towards the start
        {2, kPi / 2, 0, TRUE, TRUE, 3 * kPi / 2},     // from pointing up, a turn onto +x
        {4, kPi, 0, TRUE, FALSE, 0.0},                // nothing left towards the end
        {4, kPi, 0, FALSE, TRUE, 0.0},                // unless the ends are not checked
        {0, kPi, 1, TRUE, FALSE, 0.0},
    };
    for (const Case& c : cases) {
        double turn = -1.0, curvature = -1.0;
        EXPECT_EQ(line->CurvatureAt(CDPoint(c.x, 0), 0.0, c.reference, c.way, &turn, &curvature, c.checkEnds), c.ok)
            << c.x << " " << c.way;
        // At x = 4 with the end check off, the TRUE answer is tested and the turn is not. The 0.0
        // in that row is a filler.
        if (c.ok && c.x != 4) {
            EXPECT_NEAR(turn, c.turn, 1e-9) << c.x << " " << c.way;
            EXPECT_EQ(curvature, 0.0);
        }
    }
    // A line without length has no direction to turn onto, so the answer is FALSE even with the
    // end check off.
    std::unique_ptr<CLine> point(NewLine(1, 1, 1, 1));
    double turn = 0.0, curvature = 0.0;
    EXPECT_FALSE(point->CurvatureAt(CDPoint(1, 1), 0.0, 0.0, 0, &turn, &curvature, FALSE));
    EXPECT_EQ(line->GetCircle(nullptr), &line->SupportingLine());
}

TEST(LineTrace, StepTurnsRightAtTheNearestCrossing)
{
    CDrawing drawing;
    CLine* line = NewLine(0, 0, 10, 0);
    // The crossing at x = 7 goes into the drawing before the one at x = 4, so picking the first
    // crossing in list order instead of the nearest would fail.
    CLine* farCross = NewLine(7, -5, 7, 5);
    CLine* nearCross = NewLine(4, -5, 4, 5);
    drawing.m_shapes.AddShape(farCross);
    drawing.m_shapes.AddShape(line);
    drawing.m_shapes.AddShape(nearCross);
    CDPoint at(0, 0);
    double param = -1.0, incoming = -1.0, turn = -1.0;
    int dir = 0, index = -1;
    CShape* piece = nullptr;
    CShape* next = nullptr;
    POSITION position = nullptr;
    EXPECT_TRUE(line->TraceBoundaryPiece(&at, &param, &dir, &drawing, &piece, &next, &index, FALSE, &incoming, &turn,
                                         nullptr, FALSE, &position));
    // The piece is a new shape that the caller must delete. The next shape is a pointer to one of
    // the drawing's own lines and must not be deleted here.
    std::unique_ptr<CShape> owned(piece);
    EXPECT_EQ(Describe(piece), "(0,0)-(4,0) layer 1");
    EXPECT_EQ(next, nearCross);
    EXPECT_EQ(dir, 1) << "down the crossing line: a right turn";
    EXPECT_TRUE(at.Equals(CDPoint(4, 0)));
    // Arriving along +x, the way back points at pi. Down the crossing line is 3*pi/2, so the turn
    // is pi/2, while going up would measure 3*pi/2.
    EXPECT_NEAR(turn, kPi / 2, 1e-9);
    EXPECT_NEAR(incoming, kPi, 1e-9);
}

TEST(LineTrace, ADeadEndTurnsBackAndADashedPieceKeepsItsDashes)
{
    CDrawing drawing;
    CLine* line = NewLine(0, 0, 25, 0, CShapePen(5, 0.0, 10.0, 0, 0));
    drawing.m_shapes.AddShape(line);
    CDPoint at(12.5, 0);
    double turn = -1.0;
    int dir = 1;
    CShape* piece = nullptr;
    CShape* next = nullptr;
    EXPECT_FALSE(line->TraceBoundaryPiece(&at, nullptr, &dir, &drawing, &piece, &next, nullptr, TRUE, nullptr, &turn,
                                          nullptr, FALSE, nullptr));
    std::unique_ptr<CShape> owned(piece);
    EXPECT_EQ(Describe(piece), "(12.5,0)-(0,0) layer 1");
    // A quarter repeat in at the piece's start, walked backwards: the reversed pattern three
    // quarters in.
    EXPECT_EQ(piece->GetPen().m_phase, 96);
    EXPECT_EQ(piece->GetPen().m_reversed, 1);
    EXPECT_EQ(next, line);
    EXPECT_EQ(dir, 0);
    EXPECT_TRUE(at.Equals(CDPoint(0, 0)));
    // The way back counts as a full turn here, where CurvatureAt gives 0 for the same direction.
    EXPECT_NEAR(turn, kTwoPi, 1e-12);
}

TEST(LineExplode, OnlyTheLineStylesOptionBreaksAStyledLineIntoDashes)
{
    auto* type = new CLineType;
    type->m_id = 5;
    type->m_count = 2;
    // Two equal shares of the 128 units in a repeat: with the pen's pitch of 10 that is a dash of
    // 5 and a gap of 5.
    type->m_lengths[0] = 64;
    type->m_lengths[1] = 64;
    OwnedNodeLineTypes types;
    // Keeps the list's counter and the type's own id in step at 5, the number the pen names as its
    // style.
    types.m_nextId = type->m_id;
    types.Add(type);
    std::unique_ptr<CLine> line(NewLine(0, 0, 25, 0, CShapePen(5, 0.0, 10.0, 0, 0)));
    CShapeList out;
    CExplodeSettings settings;
    settings.lineTypes = &types;
    // -1 means the line was not broken up. It comes back with the option off, with no settings,
    // and further down with the option on but no type list to look the style up in.
    EXPECT_EQ(line->Explode(&out, &settings, nullptr), -1);
    EXPECT_EQ(line->Explode(&out, nullptr, nullptr), -1);
    settings.lineStyles = TRUE;
    EXPECT_EQ(line->Explode(&out, &settings, nullptr), 3);   // [0,5], [10,15], [20,25]
    EXPECT_EQ(out.CountShapes(), 3);
    out.DeleteAll();
    settings.lineTypes = nullptr;
    EXPECT_EQ(line->Explode(&out, &settings, nullptr), -1);
}

// A box over a line: a plain box selects it and its ends; with Shift or Ctrl (the add mode) a
// box over a line and an end already selected takes them out again, as for every other kind.
TEST(LineSelectByBox, TheAddModeTogglesWhatIsSelected)
{
    CShapePen pen;
    CLine line(CDPoint(0, 0), CDPoint(10, 0), &pen, nullptr, 1);
    const CDRect box(-1, 1, 11, -1);
    {
        // This scope keeps the plain box apart from the add mode below: the current selection is
        // empty and the mode is left at its default.
        CControlsParams rec;
        CShapeList current;
        rec.m_selection = &current;
        CShapeListD selection;
        CShapeList deselection;
        CDPointListD nodes, selectedNodes;
        EXPECT_TRUE(line.SelectByBox(box, &rec, &selection, &deselection, &nodes, &selectedNodes));
        EXPECT_EQ(selection.CountShapes(), 1);
        EXPECT_EQ(nodes.GetCount(), 2);
        EXPECT_EQ(deselection.CountShapes(), 0);
    }
    CControlsParams rec;
    CShapeList current;
    current.AddShape(&line);
    // The end (10,0) is selected beforehand and the start is not, so one box has to take one node
    // out and put the other in.
    CDPointListD selectedBefore;
    selectedBefore.AddUnique(CDPoint(10, 0));
    rec.m_selection = &current;
    rec.m_nodes = &selectedBefore;
    rec.m_addMode = 1;
    CShapeListD selection;
    CShapeList deselection;
    CDPointListD nodes, selectedNodes;
    EXPECT_TRUE(line.SelectByBox(box, &rec, &selection, &deselection, &nodes, &selectedNodes));
    // The line was selected already, so it goes to the deselection list. Of its ends, (10,0) is
    // reported as a selected node and (0,0) as a new one.
    EXPECT_EQ(selection.CountShapes(), 0);
    EXPECT_EQ(deselection.CountShapes(), 1);
    EXPECT_TRUE(selectedNodes.Contains(CDPoint(10, 0)));
    EXPECT_TRUE(nodes.Contains(CDPoint(0, 0)));
    // The line lives on the stack, so these lists must forget it without deleting it. The node
    // list holds points of its own, which are deleted.
    current.RemoveAll();
    deselection.RemoveAll();
    selectedBefore.DeleteAll();
}

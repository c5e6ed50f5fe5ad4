// The poly-curve's record, node clean-up, rebuild, copies and node-list operations.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/appsettings.h"
#include "kinds/registerkinds.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"
#include "tests/shapes/curves/polycurve_testsupport.h"
#include "tests/support/archiveio.h"
#include "tests/support/recordfixture.h"

namespace {

using archiveio::Bytes;
using archiveio::Hex;
using archiveio::Load;
using archiveio::Store;
using namespace polycurvetest;
using recordfixture::kBrushNew;
using recordfixture::kBrushOld;
using recordfixture::kShapePart;

// Shorthand for loading the given bytes as a poly-curve record; true means the load was refused.
const auto Refused = &recordfixture::Refused<CPolyCurve>;

// The node list of 0 (0,0), 1 (2,0), 1 (2,1) as the list archive writes it.
const std::string kNodeList = "0100 03000000"                                              // list version 1, 3 nodes
                              "0300 0000000000000000 0000000000000000 0000"                // move-to (0, 0)
                              "0300 0000000000000040 0000000000000000 0100"                // line-to (2, 0)
                              "0300 0000000000000040 000000000000F03F 0100";               // line-to (2, 1)

// The record test compares a curve with this pen and layer 7 against kShapePart, so the pen and
// that fixture have to change together.
const CShapePen kRedPen(kPenStylePlain, 0.5, 10.0, RGB(255, 0, 0), 0);

// Removes the spaces used for layout, so that two characters are exactly one byte and positions in
// the string can be worked out by arithmetic.
std::string Packed(std::string hex)
{
    std::erase(hex, ' ');
    return hex;
}

}  // namespace

// ---- record ----------------------------------------------------------------------------------

TEST(PolyCurveRecord, WritesVersionTwoOrThreeBySaveLevelAndReadsBack)
{
    CPolyCurve poly(kRedPen, CShapeBrush(), 7);
    AddNodes(poly, {{0, 0, 0}, {2, 0, 1}, {2, 1, 1}});
    poly.Recalc();
    for (WORD level : {0, 1, 2, 3}) {
        const Bytes bytes = Store(poly, level);
        const std::string version = level <= 1 ? "0200" : "0300";
        // Levels 0 and 1 give version 2 with the old brush form, levels 2 and 3 give version 3
        // with the new one. The node list has the same bytes in both.
        EXPECT_EQ(bytes, Hex(kShapePart + (level <= 1 ? kBrushOld : kBrushNew) + version + kNodeList)) << level;
        CPolyCurve back;
        Load(back, bytes);
        EXPECT_EQ(NodesOf(back), NodesOf(poly));
        EXPECT_EQ(back.GetLayer(), 7);
        EXPECT_TRUE(back.StoredExtent().Equals(poly.StoredExtent()));
        // Storing the loaded curve again catches anything that was read but not kept, even where
        // no check above looks at it.
        EXPECT_EQ(Store(back, level), bytes);
    }
}

TEST(PolyCurveRecord, AnEmptyPolyCurveWritesNothingAndIsNotSaveable)
{
    CPolyCurve empty;
    EXPECT_FALSE(empty.IsSaveable());
    EXPECT_TRUE(Store(empty).empty());
}

TEST(PolyCurveRecord, VersionOneCarriesASpareByte)
{
    CPolyCurve back;
    // The byte AB sits between the version and the node list. If the reader did not skip it, every
    // later field would be shifted by one byte.
    Load(back, Hex(kShapePart + kBrushNew + "0100" + "AB" + kNodeList));
    EXPECT_EQ(NodesOf(back), (Nodes{{0, 0, 0}, {2, 0, 1}, {2, 1, 1}}));
    EXPECT_FALSE(back.IsDegenerate());
}

TEST(PolyCurveRecord, RefusesLaterVersionsDamagedCoordinatesAndBrokenNodeOrders)
{
    CScriptedAnswerer answers;
    const std::string head = kShapePart + kBrushNew;
    // The undamaged record has to load first, so that the refusals below can be put down to the
    // one thing changed in each.
    EXPECT_FALSE(Refused(Hex(head + "0300" + kNodeList)));
    for (const char* version : {"0000", "0400", "FFFF"})
        EXPECT_TRUE(Refused(Hex(head + version + kNodeList))) << version;
    // Little-endian doubles that are not finite: a NaN, plus infinity and minus infinity.
    for (const char* nan : {"000000000000F87F", "000000000000F07F", "000000000000F0FF"}) {
        std::string bad = Packed(head + "0300" + kNodeList);
        // The record ends with 16 digits of y and 4 digits of node type, so the y starts 20
        // characters from the end. This holds only for the string without spaces.
        bad.replace(bad.size() - 4 - 16, 16, nan);   // the last node's y
        EXPECT_TRUE(Refused(Hex(bad))) << nan;
    }
    answers.Clear();
    // A cubic control without its partner and end, and a quadratic chain left open: each is
    // refused with one warning.
    for (const char* nodes : {"0100 02000000"
                              "0300 0000000000000000 0000000000000000 0000"
                              "0300 000000000000F03F 0000000000000000 0200",
                              "0100 02000000"
                              "0300 0000000000000000 0000000000000000 0000"
                              "0300 000000000000F03F 0000000000000000 0400"}) {
        // Cleared for each case, so the comparison below proves exactly one warning for this
        // record and not a total over both.
        answers.Clear();
        EXPECT_TRUE(Refused(Hex(head + "0300" + nodes))) << nodes;
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_PATH_DATA_CORRUPTED}) << nodes;
    }
    // A list that opens with a line-to is tidied as the rebuild does before it is judged: it
    // reads as a move-to and its lines, without a word.
    answers.Clear();
    CPolyCurve tidied;
    Load(tidied, Hex(head + "0300" + "0100 03000000"
                                     "0300 0000000000000000 0000000000000000 0100"
                                     "0300 0000000000002440 0000000000000000 0100"
                                     "0300 0000000000002440 0000000000002440 0100"));
    EXPECT_EQ(NodesOf(tidied), (Nodes{{0, 0, 0}, {10, 0, 1}, {10, 10, 1}}));
    EXPECT_TRUE(answers.ShownIds().empty());
    // A member that is not a node (a line's type code) has no place in the list.
    EXPECT_TRUE(Refused(Hex(head + "0300" + "0100 01000000" + "0200")));
    // A record cut short is refused by the archive, never read past its end.
    const std::string good = Packed(head + "0300" + kNodeList);
    // Positions are in hex digits: the first cut leaves one byte and each step adds seven. Every
    // cut is even, so no byte is split, and the full length is never reached.
    for (std::size_t cut = 2; cut < good.size(); cut += 14)
        EXPECT_TRUE(Refused(Hex(good.substr(0, cut)))) << cut;
}

TEST(PolyCurveRecord, ADrawingOfEveryKindReopensByteForByte)
{
    // Has to run before the drawing is read back, since reopening must recreate each shape from
    // its stored kind.
    RegisterShapeKinds();
    recordfixture::SampleDrawing sample;
    auto& [pen, dashed, solid, drawing] = sample;
    drawing.AddShape(new CLine(CDPoint(0, 0), CDPoint(20, 10), &pen, nullptr, 1));
    drawing.AddShape(new CArc(CDPoint(5, 5), CDPoint(10, 5), CDPoint(5, 10), kArcAnticlockwise, &pen, nullptr,
                              kArcOpen, 1));
    drawing.AddShape(new CCircle(CDPoint(-5, 5), CDPoint(-2, 5), kCircleClockwise, &dashed, &solid, 1));
    const CDPoint cubic[4] = {CDPoint(0, 0), CDPoint(2, 5), CDPoint(6, 5), CDPoint(8, 0)};
    drawing.AddShape(CCurve::Make(3, cubic, pen, CShapeBrush(), 1));
    // One curve with every node type: a line, a cubic, a quadratic chain with two controls that
    // closes at (0,0), and then a second, open sub-path. Together they make the ten nodes checked
    // below.
    drawing.AddShape(MakePolyCurve({{0, 0, 0}, {4, 0, 1}, {5, 2, 2}, {3, 4, 2}, {2, 3, 3}, {1, 4, 4}, {0, 2, 4},
                                    {0, 0, 5}, {10, 10, 0}, {12, 10, 1}},
                                   dashed, solid));
    drawing.AddShape(new CPolyCurve(pen, CShapeBrush(), 1));   // empty: left out
    sample.ExpectReopensByteForByte({0, 2, 3}, [](const CDrawing& back, WORD level) {
        // Six shapes were added and five come back. The empty poly-curve is not stored, which
        // makes the ten-node one the last shape in the list.
        ASSERT_EQ(back.m_shapes.GetCount(), 5) << level;
        const auto* poly = dynamic_cast<const CPolyCurve*>(back.m_shapes.GetLastShape());
        ASSERT_NE(poly, nullptr);
        EXPECT_EQ(poly->GetNodeCount(), 10);
    });
}

// ---- clean-up and rebuild --------------------------------------------------------------------

TEST(PolyCurveRebuild, TidiesTheNodeList)
{
    struct Case {
        const char* what;
        Nodes in;
        Nodes out;
    };
    // In the quadratic rows the controls (0,2) and (2,2) imply a curve point halfway, at (1,2). A
    // stored end there adds nothing and goes, while one at (1,3) shapes the curve and stays. A
    // move-to on the end of a piece goes for a similar reason: the next line starts there anyway.
    const Case cases[] = {
        {"a zero-length line after a move-to stays", {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}}, {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}}},
        {"a repeated line-to goes", {{0, 0, 0}, {1, 0, 1}, {1, 0, 1}}, {{0, 0, 0}, {1, 0, 1}}},
        {"the first node becomes a move-to", {{0, 0, 1}, {1, 0, 1}}, {{0, 0, 0}, {1, 0, 1}}},
        {"of two move-tos the second survives", {{0, 0, 0}, {5, 5, 0}, {6, 5, 1}}, {{5, 5, 0}, {6, 5, 1}}},
        {"a move-to on the end of a piece goes", {{0, 0, 0}, {1, 0, 1}, {1, 0, 0}, {1, 1, 1}},
         {{0, 0, 0}, {1, 0, 1}, {1, 1, 1}}},
        {"a quadratic end on the implied midpoint goes",
         {{-1, 0, 0}, {0, 2, 4}, {1, 2, 5}, {2, 2, 4}, {3, 0, 5}},
         {{-1, 0, 0}, {0, 2, 4}, {2, 2, 4}, {3, 0, 5}}},
        {"a quadratic end off the midpoint stays",
         {{-1, 0, 0}, {0, 2, 4}, {1, 3, 5}, {2, 2, 4}, {3, 0, 5}},
         {{-1, 0, 0}, {0, 2, 4}, {1, 3, 5}, {2, 2, 4}, {3, 0, 5}}},
        {"cubic nodes are never removed", {{0, 0, 0}, {0, 0, 2}, {0, 0, 2}, {0, 0, 3}, {0, 0, 1}},
         {{0, 0, 0}, {0, 0, 2}, {0, 0, 2}, {0, 0, 3}}},
    };
    for (const Case& c : cases) {
        CPolyCurve poly;
        AddNodes(poly, c.in);
        // AddNodes puts the table in as it stands, and the whole clean-up happens in this call.
        poly.Recalc();
        EXPECT_EQ(NodesOf(poly), c.out) << c.what;
    }
}

TEST(PolyCurveRebuild, SetsTheDegenerateAndClosedFlagsAndTheExtent)
{
    CPolyCurve empty;
    empty.Recalc();
    EXPECT_TRUE(empty.IsDegenerate());
    EXPECT_FALSE(empty.IsClosed());

    CPolyCurve dot;
    // Every node is on one point, so the curve is degenerate. It does not count as closed either,
    // although its end lies on its start.
    AddNodes(dot, {{5, 5, 0}, {5, 5, 1}, {5, 5, 1}});
    dot.Recalc();
    EXPECT_TRUE(dot.IsDegenerate());
    EXPECT_FALSE(dot.IsClosed());

    CPolyCurve line;
    // The leading line has no length, but the one after it does, and one real piece is enough for
    // the curve not to be degenerate.
    AddNodes(line, {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}});
    line.Recalc();
    EXPECT_FALSE(line.IsDegenerate());
    EXPECT_FALSE(line.IsClosed());

    // Two closed squares, then the second left 0.5 short of its start.
    Nodes squares = Square(0, 0, 2);
    const Nodes second = Square(5, 0, 1);
    squares.insert(squares.end(), second.begin(), second.end());
    CPolyCurve closed;
    AddNodes(closed, squares);
    closed.Recalc();
    EXPECT_TRUE(closed.IsClosed());
    // The squares cover x from 0 to 2 and from 5 to 6, and the taller one reaches y = 2. The
    // rectangle is given as left, top, right, bottom, with y growing upwards.
    EXPECT_TRUE(closed.StoredExtent().Equals(CDRect(0, 2, 6, 0)));
    // Lifts only the last node of the second square off its start at (5,0). The first square stays
    // closed, so a single open sub-path is enough to make the whole curve open.
    squares.back().y = 0.5;
    CPolyCurve open;
    AddNodes(open, squares);
    open.Recalc();
    EXPECT_FALSE(open.IsClosed());
}

TEST(PolyCurveShape, FillAnswersNeedAClosedOutlineAndAPatternedBrush)
{
    CPolyCurve square(kRedPen, CShapeBrush(kFillHatch, RGB(0, 0, 255)), 1);
    AddNodes(square, Square(0, 0, 2));
    square.Recalc();
    EXPECT_TRUE(square.IsFilled());
    // The same closed square with a solid brush: IsFilled answers for the hatch above but not for
    // a plain colour, so FALSE does not mean that the brush is empty.
    CPolyCurve solid(kRedPen, CShapeBrush(kFillSolid, RGB(0, 0, 255)), 1);
    AddNodes(solid, Square(0, 0, 2));
    solid.Recalc();
    EXPECT_FALSE(solid.IsFilled());
    CPolyCurve open(kRedPen, CShapeBrush(kFillHatch, RGB(0, 0, 255)), 1);
    AddNodes(open, {{0, 0, 0}, {2, 0, 1}, {2, 2, 1}});
    open.Recalc();
    EXPECT_FALSE(open.IsFilled());

    // With TRUE the copy keeps the nodes and the closed state but comes back with an empty brush,
    // although the original is hatched.
    std::unique_ptr<CShape> copy(square.CreateCopy(TRUE));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->GetBrush().IsEmpty());
    EXPECT_TRUE(copy->IsClosed());
    EXPECT_EQ(NodesOf(static_cast<CPolyCurve&>(*copy)), NodesOf(square));
}

// ---- node list and appenders -----------------------------------------------------------------

TEST(PolyCurveNodes, AppendersAddOutlinesAtEitherEnd)
{
    CLine first(CDPoint(0, 0), CDPoint(1, 0), nullptr, nullptr, 1);
    CLine second(CDPoint(1, 0), CDPoint(1, 1), nullptr, nullptr, 1);
    CPolyCurve poly;
    EXPECT_EQ(poly.AppendShapeOutline(&first), 1);
    EXPECT_EQ(poly.AppendShapeOutline(&second), 1);
    // Each outline brings its own move-to, so (1,0) stands in the list twice until Recalc removes
    // the second move-to. The two lines then form one path of two pieces, which is the count
    // checked below.
    EXPECT_EQ(NodesOf(poly), (Nodes{{0, 0, 0}, {1, 0, 1}, {1, 0, 0}, {1, 1, 1}}));
    poly.Recalc();
    EXPECT_EQ(poly.CountMembers(), 2);

    CPolyCurve front;
    AddNodes(front, {{5, 5, 0}, {6, 5, 1}});
    // Unlike AppendShapeOutline, this call puts the nodes in front of those already there, still
    // in the order of the line.
    EXPECT_EQ(front.AppendShapeNodes(&first), 1);
    EXPECT_EQ(NodesOf(front), (Nodes{{0, 0, 0}, {1, 0, 1}, {5, 5, 0}, {6, 5, 1}}));

    // A poly-curve's own nodes go in, but the answer is 0; other shapes add nothing.
    CPolyCurve sum;
    EXPECT_EQ(sum.AppendShapeOutline(&front), 0);
    EXPECT_EQ(NodesOf(sum), NodesOf(front));
    EXPECT_EQ(sum.AppendShapeNodes(&front), 0);
    // Four nodes from each call. As the answer is 0 both times, it cannot tell a poly-curve whose
    // nodes went in from a shape that added nothing, such as the point below.
    EXPECT_EQ(sum.GetNodeCount(), 8);
    CPolyCurve none;
    CSinglePoint point(CDPoint(1, 1), 1, kPointGeometric);
    EXPECT_EQ(none.AppendShapeOutline(&point), 0);
    EXPECT_FALSE(none.HasNodes());
}

TEST(PolyCurveNodes, ListOperationsKeepOrderAndOwnership)
{
    CPolyCurve poly;
    // A null node is turned away with a null position, and the list stays as it was.
    EXPECT_EQ(poly.AddTailNode(nullptr), nullptr);
    EXPECT_NE(poly.AddTailNode(new CDPointType(1, 0, kNodeLineTo)), nullptr);
    EXPECT_NE(poly.AddHeadNode(new CDPointType(0, 0, kNodeMoveTo)), nullptr);
    CObList more;
    more.AddTail(new CDPointType(2, 0, kNodeLineTo));
    more.AddTail(new CDPointType(3, 0, kNodeLineTo));
    EXPECT_NE(poly.AddTailNodes(&more), nullptr);
    // The nodes themselves were handed over, not copies, and poly owns them now. RemoveAll only
    // forgets the pointers; deleting the nodes here would leave poly with dangling ones.
    more.RemoveAll();
    CObList front;
    front.AddTail(new CDPointType(-2, 0, kNodeMoveTo));
    front.AddTail(new CDPointType(-1, 0, kNodeLineTo));
    // The block keeps its own order in front of the list, -2 and then -1, and is not turned round
    // by adding one node after another at the head.
    EXPECT_TRUE(poly.AddHeadNodes(&front));
    front.RemoveAll();
    EXPECT_EQ(NodesOf(poly), (Nodes{{-2, 0, 0}, {-1, 0, 1}, {0, 0, 0}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}}));
    CDPoint last;
    EXPECT_TRUE(poly.GetLastNodePoint(&last));
    EXPECT_EQ(last.x, 3.0);

    CPolyCurve other;
    // For a moment both curves hold the same six nodes. One of them must let go without deleting,
    // or each node would be freed twice.
    other.AddTailNodes(&poly.Nodes());
    poly.RemoveAllNodes();   // the nodes now belong to the other poly-curve
    EXPECT_FALSE(poly.HasNodes());
    EXPECT_EQ(other.GetNodeCount(), 6);
    // Unlike RemoveAllNodes above, this frees the nodes, which is right here because other is
    // their only owner.
    other.DeleteAllNodes();
    EXPECT_FALSE(other.HasNodes());
    EXPECT_FALSE(other.GetLastNodePoint(&last));
}

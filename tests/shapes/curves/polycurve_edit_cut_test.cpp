// Trimming a poly-curve at the shapes that cut it, Delete Part, explode and the split queries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/intersectparams.h"
#include "shapes/core/explodesettings.h"
#include "shapes/core/locate.h"
#include "tests/shapes/curves/polycurve_edit_testsupport.h"

using namespace pcedittest;

namespace {

// Cutter lists built from segments (x1, y1, x2, y2).
struct Cutters : Owned {
    // Each inner list must hold at least four numbers, because the indexing is unchecked. One
    // cutter is added per inner list, in the order given.
    Cutters(std::initializer_list<std::vector<double>> lines)
    {
        for (const auto& l : lines)
            AddShape(NewLine(l[0], l[1], l[2], l[3]));
    }
};

// Joins the node text of the shapes in list order with " | ", so one string checks the number of
// shapes, their order and their nodes. An empty list gives an empty string.
std::string All(const CShapeList& list)
{
    std::string out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        if (!out.empty())
            out += " | ";
        out += Nodes(list.GetNextShape(pos));
    }
    return out;
}

}  // namespace

TEST(PolyCurveTrim, StartAndEndTrimsKeepWhatLiesBeyondTheCuts)
{
    // The trims change the curve in place, so a case holds a maker and not a curve: the start trim
    // and the end trim each get a fresh one. The makers capture nothing, which lets the lambdas
    // convert to this plain function pointer.
    struct Case {
        const char* what;
        std::unique_ptr<CPolyCurve> (*make)();
        std::vector<std::vector<double>> cutters;
        BOOL stopAtLine;
        const char* start;
        const char* end;
    };
    auto ell = [] { return Polyline({CDPoint(0, 0), CDPoint(4, 0), CDPoint(4, 4)}); };
    auto curvesThenLine = [] {
        return Poly({{0, 0, 0}, {1, 1, 2}, {2, 1, 2}, {3, 0, 3}, {4, -1, 2}, {5, -1, 2}, {6, 0, 3}, {9, 0, 1}});
    };
    auto twoRuns = [] { return Poly({{0, 0, 0}, {1, 0, 1}, {5, 0, 0}, {6, 0, 1}, {6, 3, 1}}); };
    // In the first case the cutter along y = 2 meets the leg x = 4 at (4,2), so the start trim
    // keeps (4,2) to (4,4) and the end trim keeps the rest. In the third both cutters meet the
    // curve only at (0,0), so nothing is left for the end trim. With stopAtLine and no cut, the
    // start trim drops both cubics up to (6,0), while the end trim meets the straight piece at
    // once and removes nothing.
    const Case cases[] = {
        {"a cut in the middle of the second leg", ell, {{3, 2, 6, 2}}, FALSE, "0(4,2) 1(4,4)",
         "0(0,0) 1(4,0) 1(4,2)"},
        {"nothing cuts it: nothing remains", ell, {{10, 10, 11, 11}}, FALSE, "", ""},
        {"two cutters through the start: the start trim keeps it whole", ell, {{-1, -1, 1, 1}, {-1, 1, 1, -1}}, FALSE,
         "0(0,0) 1(4,0) 1(4,4)", ""},
        {"the trim stops at the first straight piece", curvesThenLine, {{20, 20, 21, 21}}, TRUE, "0(6,0) 1(9,0)",
         "0(0,0) 2(1,1) 2(2,1) 3(3,0) 2(4,-1) 2(5,-1) 3(6,0) 1(9,0)"},
        {"a first run without a cut leaves the second whole", twoRuns, {{5.5, -1, 5.5, 1}}, FALSE,
         "0(5,0) 1(6,0) 1(6,3)", "0(0,0) 1(1,0) 0(5,0) 1(5.5,0)"},
    };
    for (const Case& c : cases) {
        Owned cutters;
        for (const auto& l : c.cutters)
            cutters.AddShape(NewLine(l[0], l[1], l[2], l[3]));
        CIntersectParams params;
        auto atStart = c.make();
        atStart->TrimStartToCuts(&cutters, &params, c.stopAtLine);
        EXPECT_EQ(Nodes(atStart.get()), c.start) << c.what;
        auto atEnd = c.make();
        atEnd->TrimEndToCuts(&cutters, &params, c.stopAtLine);
        EXPECT_EQ(Nodes(atEnd.get()), c.end) << c.what;
    }
}

TEST(PolyCurveTrim, EndTrimInsideAQuadraticChainClosesTheChain)
{
    // Two quadratic pieces; the second starts on the implied midpoint (3,2) and is cut at x = 5.
    auto chain = Poly({{0, 0, 0}, {2, 2, 4}, {4, 2, 4}, {6, 0, 5}});
    // The second piece runs from (3,2) over (4,2) to (6,0), so x = 3 + 2t + t² and y = 2 - 2t². At
    // x = 5, t is √3 - 1, about 0.732, which gives y = 0.9282 and moves the control point to
    // (3.732,2).
    Cutters cutters{{5, -1, 5, 5}};
    CIntersectParams params;
    chain->TrimEndToCuts(&cutters, &params, FALSE);
    // The joint (3,2) must now be a written node of type 5. Left implied, it would shift to the
    // middle of (2,2) and (3.732,2), which is (2.866,2), and bend the first piece.
    EXPECT_EQ(Nodes(chain.get()), "0(0,0) 4(2,2) 5(3,2) 4(3.732,2) 5(5,0.9282)");
}

TEST(PolyCurveTrim, HitsOnTheEnds)
{
    auto ell = Polyline({CDPoint(0, 0), CDPoint(4, 0), CDPoint(4, 4)});
    // The first two cutters cross each other at the start (0,0), and the third passes through the
    // end (4,4), so the counts are per cutter: 2 and 1.
    Cutters cutters{{-1, -1, 1, 1}, {-1, 1, 1, -1}, {3, 4, 5, 4}};
    CIntersectParams params;
    int atStart = -1, atEnd = -1;
    ell->CountEndHits(&cutters, &params, &atStart, &atEnd);
    EXPECT_EQ(atStart, 2);
    EXPECT_EQ(atEnd, 1);
}

TEST(PolyCurveCut, DeletePartBetweenTheCrossingsRoundThePick)
{
    CShapeBrush solid;
    solid.SetSolid();
    struct Case {
        const char* what;
        std::unique_ptr<CPolyCurve> curve;
        std::vector<std::vector<double>> cutters;
        CDPoint pick;
        BOOL onlyStraightPiece;
        const char* want;
    };
    auto square = [](const CShapeBrush& brush) {
        // The last node repeats the first, which closes the outline.
        return Poly({{0, 0, 0}, {4, 0, 1}, {4, 4, 1}, {0, 4, 1}, {0, 0, 1}}, brush);
    };
    auto zigzag = [] { return Polyline({CDPoint(0, 0), CDPoint(4, 0), CDPoint(8, 0), CDPoint(8, 4)}); };
    // The gap reaches from the crossing before the pick to the one after it. In the second case
    // these lie on the neighbouring legs, at (2,0) and (8,2), so the whole picked leg goes with
    // parts of both. On the closed square the remainder is one open run from (3,0) round through
    // (0,0) to (1,0), not two pieces.
    Case cases[] = {
        {"crossings inside the picked piece", zigzag(), {{5, -1, 5, 1}, {7, -1, 7, 1}}, CDPoint(6, 0), FALSE,
         "0(0,0) 1(4,0) 1(5,0) | 0(7,0) 1(8,0) 1(8,4)"},
        {"no crossing on the piece: the deletion runs on to the nearest crossings", zigzag(),
         {{2, -1, 2, 1}, {7, 2, 9, 2}}, CDPoint(6, 0), FALSE, "0(0,0) 1(2,0) | 0(8,2) 1(8,4)"},
        {"the same with only the straight piece to go", zigzag(), {{2, -1, 2, 1}, {7, 2, 9, 2}}, CDPoint(6, 0), TRUE,
         "0(0,0) 1(4,0) | 0(8,0) 1(8,4)"},
        {"a closed square opens round its corner", square(CShapeBrush()), {{1, -1, 1, 1}, {3, -1, 3, 1}},
         CDPoint(2, 0), FALSE, "0(3,0) 1(4,0) 1(4,4) 1(0,4) 1(0,0) 1(1,0)"},
        {"a filled square keeps its area as a copy without a pen", square(solid), {{1, -1, 1, 1}, {3, -1, 3, 1}},
         CDPoint(2, 0), FALSE, "0(0,0) 1(4,0) 1(4,4) 1(0,4) 1(0,0) | 0(3,0) 1(4,0) 1(4,4) 1(0,4) 1(0,0) 1(1,0)"},
    };
    for (Case& c : cases) {
        Owned cutters, results;
        for (const auto& l : c.cutters)
            cutters.AddShape(NewLine(l[0], l[1], l[2], l[3]));
        // The curve goes in last so that RemoveTail takes out exactly this entry. It still belongs
        // to the unique_ptr in the case, so it has to leave the list before the list goes out of
        // scope.
        cutters.AddShape(c.curve.get());
        CIntersectParams params;
        EXPECT_TRUE(c.curve->DeletePartAt(c.pick, 0, &cutters, &results, &params, c.onlyStraightPiece)) << c.what;
        cutters.RemoveTail();
        EXPECT_EQ(All(results), c.want) << c.what;
        // For a filled curve the first result is the area copy: it keeps the brush and has no pen,
        // and the opened outline follows it.
        if (!c.curve->GetBrush().IsEmpty() && results.HasShapes()) {
            EXPECT_TRUE(results.GetFirstShape()->GetPen().IsNone()) << c.what;
            EXPECT_FALSE(results.GetFirstShape()->GetBrush().IsEmpty()) << c.what;
        }
    }
}

// The cutter does cross the bottom side at (1,0), yet the call succeeds and hands back a single
// shape with all the nodes of the square.
TEST(PolyCurveCut, FilledOutlineWithoutAPenIsKeptWhole)
{
    CShapeBrush solid;
    solid.SetSolid();
    CShapePen none = Plain();
    none.SetInvisible();
    auto square = Poly({{0, 0, 0}, {4, 0, 1}, {4, 4, 1}, {0, 4, 1}, {0, 0, 1}}, solid, none);
    Cutters cutters{{1, -1, 1, 1}};
    Owned results;
    EXPECT_TRUE(square->DeletePart(CDPoint(2, 0), &cutters, &results, nullptr));
    EXPECT_EQ(All(results), Nodes(square.get()));
}

TEST(PolyCurveCut, TrimCommandsWorkOnACopy)
{
    auto ell = Polyline({CDPoint(0, 0), CDPoint(4, 0), CDPoint(4, 4)});
    std::unique_ptr<CLine> cutter(NewLine(3, 2, 6, 2));
    std::unique_ptr<CLine> far(NewLine(30, 2, 60, 2));
    Owned results;
    // Plain lists are used because the unique_ptrs above own the lines. Both lists are emptied
    // before the test ends.
    CShapeList cutters, farAway;
    cutters.AddShape(cutter.get());
    farAway.AddShape(far.get());
    // Starting at -1 shows that the call writes the counts: 0 means that the cutter touches
    // neither end of the curve.
    int atStart = -1, atEnd = -1;
    EXPECT_TRUE(ell->ExtendToShape(&cutters, &results, nullptr, &atStart, &atEnd));
    EXPECT_EQ(atStart, 0);
    EXPECT_EQ(atEnd, 0);
    EXPECT_TRUE(ell->ExtendToShapeBoth(&cutters, &results, nullptr, &atStart, &atEnd));
    EXPECT_FALSE(ell->ExtendToShape(&farAway, &results, nullptr, &atStart, &atEnd));
    cutters.RemoveAll();
    farAway.RemoveAll();
    // The results gather over the calls: one piece trimmed at the start, one trimmed at the end,
    // and nothing from the cutter that is out of reach.
    EXPECT_EQ(All(results), "0(4,2) 1(4,4) | 0(0,0) 1(4,0) 1(4,2)");
    EXPECT_EQ(Nodes(ell.get()), "0(0,0) 1(4,0) 1(4,4)");
}

TEST(PolyCurveCut, ExplodeBySubPaths)
{
    CShapeBrush hatch;
    hatch.SetHatch();
    auto twoPaths = Poly({{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {5, 5, 0}, {6, 5, 1}, {6, 6, 1}});
    CExplodeSettings settings;
    Owned oneLevel, fully;
    // With the default settings each sub-path becomes one poly-curve, and a move-to node starts
    // the next one.
    EXPECT_EQ(twoPaths->Explode(&oneLevel, &settings, nullptr), 2);
    EXPECT_EQ(All(oneLevel), "0(0,0) 1(1,0) 1(1,1) | 0(5,5) 1(6,5) 1(6,6)");
    // This setting stays in force for the hatched curve below as well. Both sub-paths have two
    // legs, so four separate lines come out.
    settings.kind = kExplodeFully;
    EXPECT_GE(twoPaths->Explode(&fully, &settings, nullptr), 2);
    EXPECT_EQ(fully.CountShapes(), 4);
    for (POSITION pos = fully.GetHeadPosition(); pos;)
        EXPECT_NE(dynamic_cast<CLine*>(fully.GetNextShape(pos)), nullptr);

    auto openHatched = Poly({{0, 0, 0}, {1, 0, 1}, {1, 1, 1}}, hatch);
    Owned none;
    // An open outline with a hatch is refused: the answer is -1, not 0, and the output list stays
    // empty.
    EXPECT_EQ(openHatched->Explode(&none, &settings, nullptr), -1);
    EXPECT_FALSE(none.HasShapes());
}

TEST(PolyCurveCut, SplitQueriesCollectTheBezierPieces)
{
    auto mixed = Poly({{0, 0, 0}, {1, 0, 1}, {2, 1, 2}, {3, 1, 2}, {4, 0, 3}, {5, 1, 2}, {6, 1, 2}, {7, 0, 3}});
    int stop = 0, failed = 0;
    std::unique_ptr<CShape> first(mixed->SplitFirst(&stop, &failed));
    // The leading line is left out. The second cubic starts at (4,0), where the first one ends, so
    // the run goes on without a new move-to.
    EXPECT_EQ(Nodes(first.get()), "0(1,0) 2(2,1) 2(3,1) 3(4,0) 2(5,1) 2(6,1) 3(7,0)");
    EXPECT_EQ(stop, 1);
    std::unique_ptr<CShape> last(mixed->SplitLast(&stop, &failed));
    // Here the pieces are collected from the end backwards, each keeping its own direction. The
    // cubic from (1,0) does not start where the previous one ended, at (7,0), so it needs its own
    // move-to.
    EXPECT_EQ(Nodes(last.get()), "0(4,0) 2(5,1) 2(6,1) 3(7,0) 0(1,0) 2(2,1) 2(3,1) 3(4,0)");
    auto lines = Polyline({CDPoint(0, 0), CDPoint(1, 0)});
    // A curve without Bezier pieces gives null, and the failure flag stays 0, so callers have to
    // tell this apart from an error.
    EXPECT_EQ(lines->SplitFirst(&stop, &failed), nullptr);
    EXPECT_EQ(failed, 0);
}

TEST(PolyCurveCut, MeasuredPieceIsTheSmoothRunAroundThePick)
{
    // A - B and B - C are Bezier pieces, then a straight piece to D.
    auto curve = Poly({{0, 0, 0}, {1, 1, 2}, {2, 1, 2}, {3, 0, 3}, {4, -1, 2}, {5, -1, 2}, {6, 0, 3}, {9, 0, 1}});
    CLocate pick;
    pick.m_memberIndex = 2;
    // This is the middle of the second cubic, at t = 0.5: x = (3 + 12 + 15 + 6) / 8 and y = (-3 -
    // 3) / 8.
    pick.m_point = CDPoint(4.5, -0.75);
    int before = -1, after = -1, failed = -1;
    std::unique_ptr<CShape> piece(curve->DuplicateWithFlags(&pick, 1, 0, 0, 0, &before, &after, &failed));
    // The handles (2,1) and (4,-1) lie in line with the joint (3,0), so the run passes through it.
    // At (6,0) the curve arrives rising and the line leaves level, so the run ends there.
    EXPECT_EQ(Nodes(piece.get()), "0(0,0) 2(1,1) 2(2,1) 3(3,0) 2(4,-1) 2(5,-1) 3(6,0)");
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(failed, 0);
    // Without the flag the whole poly-curve is measured.
    std::unique_ptr<CShape> whole(curve->DuplicateWithFlags(&pick, 0, 0, 0, 0, &before, &after, &failed));
    EXPECT_EQ(Nodes(whole.get()), Nodes(curve.get()));
}

/*
 * Checks how shapes are located by a pick point, tested for lying inside or overlapping another,
 * filtered by pen and layer, and compared by extent and open ends. CLocate carries the pick, the
 * search box and the best find from one shape to the next, so the order of the calls matters in
 * the locating tests. CIntersectParams carries the filter switches, the layers and an optional
 * window for the other tests. The small squares and lines are placed so that one condition at a
 * time decides the answer.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/intersect.h"
#include "shapes/core/freeline.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/locate.h"
#include "shapes/core/shapefilter.h"
#include "testshapes.h"


TEST(Locate, EqualDistancesGoToTheLaterShape)
{
    TestLine below(CDPoint(0, 0), CDPoint(10, 0));
    TestLine above(CDPoint(0, 2), CDPoint(10, 2));
    CLocate locate;
    // The pick lies exactly 1 from both lines, at y = 0 and y = 2.
    locate.m_pick = CDPoint(5, 1);
    locate.m_box = CDRect(0, 6, 10, -4);
    EXPECT_TRUE(below.LocateByDistance(&locate));
    EXPECT_TRUE(above.LocateByDistance(&locate));
    EXPECT_EQ(locate.m_shape, &above);
    // A line that is located on its own is both the found shape and the whole.
    EXPECT_EQ(locate.m_whole, &above);
    EXPECT_DOUBLE_EQ(locate.m_best, 1.0);
    // The search box shrank to the best distance around the pick point.
    EXPECT_DOUBLE_EQ(locate.m_box.left, 4.0);
    EXPECT_DOUBLE_EQ(locate.m_box.top, 2.0);
    // A farther shape does not take over.
    TestLine far(CDPoint(0, 2.5), CDPoint(10, 2.5));
    // At y = 2.5 it is 1.5 from the pick and also above the top of the shrunken box.
    EXPECT_FALSE(far.LocateByDistance(&locate));
}

TEST(Locate, FilterAndExtentDecideBeforeDistance)
{
    TestLine line(CDPoint(0, 0), CDPoint(10, 0));
    line.SetPen(CShapePen(kPenStyleNone));
    CLocate locate;
    // The pick lies on the line itself, so distance cannot be the reason for either refusal.
    locate.m_pick = CDPoint(5, 0);
    locate.m_box = CDRect(4, 1, 6, -1);
    locate.m_filter.m_switch15 = 0;   // shapes without pen are left out
    EXPECT_FALSE(line.LocateByDistance(&locate));
    locate.m_filter.m_switch15 = 1;
    // The filter now lets the line pass, but the box is nowhere near its extent.
    locate.m_box = CDRect(40, 41, 42, 39);
    EXPECT_FALSE(line.LocateByDistance(&locate));
}

TEST(Locate, CandidateWithinToleranceKeepsTheBestDistance)
{
    TestLine first(CDPoint(0, 0), CDPoint(10, 0));
    // Farther than the first but within the tolerance, and across the narrowed search box.
    TestLine second(CDPoint(4, -2), CDPoint(6, 3));
    CLocate locate;
    locate.m_pick = CDPoint(5, 0.1);
    locate.m_box = CDRect(0, 5, 10, -5);
    locate.m_tolerance = 1.0;
    int inside = -1;
    EXPECT_TRUE(first.LocateCandidate(&locate, FALSE, &inside));
    EXPECT_EQ(inside, 0);
    EXPECT_TRUE(second.LocateCandidate(&locate, FALSE, &inside));
    EXPECT_EQ(locate.m_shape, &second);
    // The shape changes but the best distance stays that of the nearer line, so a row of
    // candidates cannot creep away from the pick by a tolerance each time.
    EXPECT_NEAR(locate.m_best, 0.1, 1e-12);
}

TEST(Locate, InsideOfAFilledShapeLocatesIt)
{
    std::unique_ptr<CTestPolygon> square(NewSquare(0, 0, 10));
    CLocate locate;
    locate.m_pick = CDPoint(5, 5);
    locate.m_box = CDRect(4, 6, 6, 4);
    // The outline is 5 away from the pick and outside the box, so only the interior can give a
    // hit.
    locate.m_best = 1.0;
    int inside = 0;
    EXPECT_FALSE(square->LocateCandidate(&locate, FALSE, &inside));
    // The fill is the only change between the two calls, and it makes the interior count.
    square->SetBrush(CShapeBrush(kFillSolid, 0));
    EXPECT_TRUE(square->LocateCandidate(&locate, FALSE, &inside));
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(locate.m_shape, square.get());
}

TEST(Locate, SnapMovesTheLocatedPointOntoTheShape)
{
    TestLine line(CDPoint(0, 0), CDPoint(10, 0));
    CLocate locate;
    locate.m_pick = CDPoint(3, 0.5);
    locate.m_box = CDRect(0, 5, 10, -5);
    // Set to some angle first, so that the check for kNoAngle shows that it was reset.
    locate.m_angle = 1.0;
    EXPECT_TRUE(line.LocateAndSnapNoAngle(&locate, nullptr));
    EXPECT_TRUE(locate.m_point.Equals(CDPoint(3, 0)));
    EXPECT_EQ(locate.m_hitCode, kHitOnShape);
    EXPECT_EQ(locate.m_angle, kNoAngle);
}

// A search that ran in a scratch record hands its find on whole: taking it moves the owned shape
// over, copying it gives the other record a shape of its own.
TEST(Locate, FindPassesToAnotherRecordWhole)
{
    CLocate scratch;
    scratch.m_callerValue = 2.5;
    scratch.m_memberIndex = 3;
    scratch.m_resultValues = {1, 2, 7};
    scratch.m_box = CDRect(0, 4, 4, 0);
    scratch.m_best = 0.5;
    scratch.m_point = CDPoint(1, 2);
    scratch.m_hitCode = kHitOnShape;
    scratch.m_angle = 45.0;
    // One line stands in both fields with both marked as owned, so the transfers have to keep the
    // two fields pointing to a single object.
    scratch.m_shape = scratch.m_whole = new TestLine(CDPoint(0, 0), CDPoint(10, 0));
    scratch.m_shapeOwned = scratch.m_wholeOwned = 1;

    CLocate copied;
    // The copy comes first, because taking the result strips the scratch record of its ownership.
    scratch.CopyResultTo(copied);
    CShape* const found = scratch.m_shape;
    CLocate taken;
    taken.TakeResult(scratch);
    for (const CLocate* record : {&copied, &taken}) {
        EXPECT_EQ(record->m_callerValue, 2.5);
        EXPECT_EQ(record->m_memberIndex, 3);
        EXPECT_EQ(record->m_resultValues, (std::array<int, 3>{1, 2, 7}));
        EXPECT_EQ(record->m_box.top, 4.0);
        EXPECT_EQ(record->m_best, 0.5);
        EXPECT_EQ(record->m_point, CDPoint(1, 2));
        EXPECT_EQ(record->m_hitCode, kHitOnShape);
        EXPECT_EQ(record->m_angle, 45.0);
        EXPECT_EQ(record->m_whole, record->m_shape);
        EXPECT_EQ(record->m_shapeOwned, 1);
    }
    EXPECT_EQ(taken.m_shape, found);
    EXPECT_NE(copied.m_shape, found);
    // With both marks cleared the line belongs to the taking record alone and is not deleted
    // twice.
    EXPECT_EQ(scratch.m_shapeOwned, 0);
    EXPECT_EQ(scratch.m_wholeOwned, 0);
}

TEST(InsideTests, VotesOfEndStartAndMidPoints)
{
    std::unique_ptr<CTestPolygon> square(NewSquare(0, 0, 10));
    struct Case {
        CDPoint a, b;
        BOOL useStart;
        int vote;
    };
    // A vote is 1 for inside, 0 for outside and -1 for undecided. In the second row the mid point
    // (11.5, 2.5) is outside and still the vote is 1, so it is not asked once the end has decided.
    // In the fourth row the mid point (0, 5) is on the outline and gives no vote, which leaves one
    // against one.
    for (const Case& c : {
             Case{CDPoint(2, 2), CDPoint(3, 3), TRUE, 1},      // all three inside
             Case{CDPoint(20, 2), CDPoint(3, 3), FALSE, 1},    // only the end votes
             Case{CDPoint(3, 3), CDPoint(20, 2), FALSE, 0},
             Case{CDPoint(-5, 5), CDPoint(5, 5), TRUE, -1},    // end in, start out, mid on the outline
             Case{CDPoint(2, 2), CDPoint(10, 5), FALSE, 1},    // end on the outline: the mid point decides
             Case{CDPoint(12, 5), CDPoint(10, 5), FALSE, 0},
         }) {
        TestLine line(c.a, c.b);
        // No line here has a point at (100, 100), so nothing is skipped.
        EXPECT_EQ(line.InsideVote(square.get(), CDPoint(100, 100), c.useStart, nullptr), c.vote)
            << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
    }
    // The skipped point does not vote; with nothing left the vote is undecided.
    TestLine line(CDPoint(2, 2), CDPoint(3, 3));
    // The end (3, 3) is skipped and the mid point (2.5, 2.5) decides.
    EXPECT_EQ(line.InsideVote(square.get(), CDPoint(3, 3), FALSE, nullptr), 1);
    // Start, mid point and end all lie on the left side of the square.
    TestLine onOutline(CDPoint(0, 2), CDPoint(0, 4));
    EXPECT_EQ(onOutline.InsideVote(square.get(), CDPoint(100, 100), TRUE, nullptr), -1);
}

TEST(InsideTests, LiesInsideAndOverlaps)
{
    std::unique_ptr<CTestPolygon> square(NewSquare(0, 0, 10));
    TestLine inner(CDPoint(2, 2), CDPoint(8, 3));
    TestLine crossing(CDPoint(5, 5), CDPoint(15, 5));
    TestLine outer(CDPoint(12, 2), CDPoint(18, 3));
    TestLine farAway(CDPoint(50, 50), CDPoint(60, 60));
    EXPECT_TRUE(inner.LiesInside(square.get(), nullptr, 0));
    EXPECT_FALSE(crossing.LiesInside(square.get(), nullptr, 0));
    EXPECT_FALSE(outer.LiesInside(square.get(), nullptr, 0));
    // The square is compared with itself; the last argument settles whether lying wholly on the
    // outline counts as inside.
    EXPECT_TRUE(square->LiesInside(square.get(), nullptr, 1));
    EXPECT_FALSE(square->LiesInside(square.get(), nullptr, 0));

    EXPECT_TRUE(inner.Overlaps(square.get(), nullptr, 0));
    EXPECT_TRUE(crossing.Overlaps(square.get(), nullptr, 0));
    EXPECT_FALSE(farAway.Overlaps(square.get(), nullptr, 0));

    // A filled square overlaps a small square that lies wholly inside it.
    std::unique_ptr<CTestPolygon> small(NewSquare(4, 4, 1));
    std::unique_ptr<CTestPolygon> big(NewSquare(0, 0, 10));
    EXPECT_TRUE(small->Overlaps(big.get(), nullptr, 0));
    big->SetBrush(CShapeBrush(kFillSolid, 0));
    // Asked from the big square, no point of its outline lies in the small one and the outlines do
    // not cross, so the overlap comes from its filled interior.
    EXPECT_TRUE(big->Overlaps(small.get(), nullptr, 0));

    // A filter that leaves out shapes without pen refuses an unfilled one without pen.
    CIntersectParams filter;
    // Judged by their effect in these tests, the three switches let shapes without pen pass, test
    // editability and test visibility, in that order.
    SetFilterOptions(filter, 0, 0, 0);
    inner.SetPen(CShapePen(kPenStyleNone));
    // The same line was inside before it lost its pen, so the refusal comes from the filter.
    EXPECT_FALSE(inner.LiesInside(square.get(), &filter, 0));
}

TEST(InsideTests, TestInsideAndOnOutline)
{
    std::unique_ptr<CTestPolygon> square(NewSquare(0, 0, 10));
    EXPECT_TRUE(square->TestInside(CDPoint(5, 5), FALSE, nullptr));
    // The flag turns the question round: the inner point (5, 5) is refused, and below the outer
    // point (15, 5) is accepted.
    EXPECT_FALSE(square->TestInside(CDPoint(5, 5), TRUE, nullptr));
    EXPECT_TRUE(square->TestInside(CDPoint(0, 5), FALSE, nullptr));   // on the outline
    EXPECT_TRUE(square->IsInsideOrOnOutline(CDPoint(15, 5), TRUE, nullptr));
}

TEST(ShapeFilters, PenEditabilityVisibilityAndPairs)
{
    CLayerListD layers;
    auto* locked = CLayerList::NewLayer("Locked", "");
    locked->m_editable = 0;
    layers.AddLayer(locked);
    auto* hidden = CLayerList::NewLayer("Hidden", "");
    hidden->m_visible = 0;
    layers.AddLayer(hidden);

    TestLine onLocked(CDPoint(0, 0), CDPoint(1, 1), locked->m_id);
    TestLine onHidden(CDPoint(0, 0), CDPoint(1, 1), hidden->m_id);
    // No layer 100 is added to the list here, and the pair tests below still treat this line as
    // editable and visible.
    TestLine plain(CDPoint(0, 0), CDPoint(1, 1), 100);
    CIntersectParams filter;
    filter.m_layers = &layers;

    SetFilterOptions(filter, 1, 1, 0);
    EXPECT_TRUE(onLocked.IsFilteredOut(&filter));
    // Hidden does not mean locked: with only editability tested, this line passes.
    EXPECT_FALSE(onHidden.IsFilteredOut(&filter));
    SetFilterOptions(filter, 1, 0, 1);
    EXPECT_FALSE(onLocked.IsFilteredOut(&filter));
    EXPECT_TRUE(onHidden.IsExcludedBy(&filter));

    // Without pen: the closed filled shape stays for the filter, the table's variant excludes it.
    std::unique_ptr<CTestPolygon> filled(NewSquare(0, 0, 1));
    filled->SetPen(CShapePen(kPenStyleNone));
    filled->SetBrush(CShapeBrush(kFillSolid, 0));
    SetFilterOptions(filter, 0, 0, 0);
    EXPECT_FALSE(filled->IsFilteredOut(&filter));
    EXPECT_TRUE(filled->IsExcludedBy(&filter));

    // Pairs: with editability tested both layers must be editable.
    SetFilterOptions(filter, 1, 1, 0);
    EXPECT_TRUE(plain.IsPairFilteredOut(&onLocked, &filter));
    EXPECT_FALSE(plain.IsPairFilteredOut(&onHidden, &filter));
    // With visibility tested this one must be visible and the other editable.
    SetFilterOptions(filter, 1, 0, 1);
    EXPECT_TRUE(onHidden.IsPairFilteredOut(&plain, &filter));
    EXPECT_TRUE(plain.IsPairFilteredOut(&onLocked, &filter));
    // The pair test is not symmetric: the same two lines were refused above with the hidden one
    // asking, but as the other shape it only has to be editable.
    EXPECT_FALSE(plain.IsPairFilteredOut(&onHidden, &filter));
}

TEST(ShapeFilters, LayerPairTest)
{
    CLayerListD layers;
    layers.EnsureBoardLayers(FALSE);
    CIntersectParams filter;
    filter.m_layers = &layers;
    TestLine solder(CDPoint(0, 0), CDPoint(1, 1), kLayerSolderSide);
    // A fresh record skips the pair test.
    EXPECT_FALSE(solder.LayersConflict(kLayerComponentSide, &filter));
    // The pair test runs only once this is 0.
    filter.m_memberQuery = 0;
    EXPECT_TRUE(solder.LayersConflict(kLayerComponentSide, &filter));
    // A layer for both sides goes with the solder side, while the component side alone conflicts
    // with it.
    EXPECT_FALSE(solder.LayersConflict(kLayerBothSides, &filter));
    EXPECT_FALSE(solder.LayersConflict(kLayerSolderSide, &filter));
}

TEST(ExtentTests, DisjointExtentsAndMargins)
{
    TestLine a(CDPoint(0, 0), CDPoint(1, 1));
    TestLine b(CDPoint(3, 0), CDPoint(4, 1));
    EXPECT_TRUE(a.ExtentsDisjoint(&b, nullptr));
    // The gap is 3 - 1 = 2 in x, so a margin of 2.5 closes it and one of 1.5 does not.
    EXPECT_FALSE(a.ExtentsDisjointBy(&b, 2.5, nullptr));
    EXPECT_TRUE(a.ExtentsDisjointBy(&b, 1.5, nullptr));
    // The largest double works as a margin without limit.
    EXPECT_FALSE(a.ExtentsDisjointBy(&b, DBL_MAX, nullptr));
    // A window that misses one of them rules the pair out.
    TestLine c(CDPoint(0.5, 0), CDPoint(2, 1));
    // It spans x from 1.5 to 3: c reaches in up to 2, but a ends at 1. The record only points to
    // the window, which therefore has to outlive it.
    CDRect window(1.5, 2, 3, -1);
    CIntersectParams params;
    params.m_window = &window;
    EXPECT_FALSE(c.ExtentsDisjoint(&a, nullptr));
    EXPECT_TRUE(c.ExtentsDisjoint(&a, &params));
    // A construction line answers for the pair itself.
    CFreeLine axis(0.0, 1.0, -5.0, 1);   // y = 5
    // The line y = 5 runs above the extent, which ends at y = 1, while y = 0.5 below cuts through
    // it.
    EXPECT_TRUE(a.ExtentsDisjoint(&axis, nullptr));
    CFreeLine across(0.0, 1.0, -0.5, 1);
    EXPECT_FALSE(a.ExtentsDisjoint(&across, nullptr));
}

TEST(Intersections, OpenEndsAndTouches)
{
    CIntersectListD list;
    TestLine line(CDPoint(0, 0), CDPoint(4, 0));
    CIntersectParams params;
    // A leftover value, so that the 0 below shows that the call resets it.
    params.m_result = 9;
    EXPECT_EQ(line.IntersectOpenEnds(&list, 0, &params), 2);
    EXPECT_EQ(params.m_result, 0);
    CIntersect* last = static_cast<CIntersect*>(list.GetTail());
    EXPECT_EQ(last->kind, kIntersectEndPoint);
    // The end of the line is added last, so the tail has parameter 1.
    EXPECT_EQ(last->first.parameter, 1.0);
    EXPECT_EQ(last->second.shape, &line);
    TestLine loop(CDPoint(1, 1), CDPoint(1, 1));
    // Start and end coincide, so they give one entry instead of two.
    EXPECT_EQ(loop.IntersectOpenEnds(&list, 0, &params), 1);
    std::unique_ptr<CTestPolygon> square(NewSquare(0, 0, 1));
    EXPECT_EQ(square->IntersectOpenEnds(&list, 0, &params), 0);
    // 2 from the line, 1 from the loop and none from the closed square.
    EXPECT_EQ(list.GetCount(), 3);
    list.DeleteAll();

    TestLine same(CDPoint(0, 0), CDPoint(4, 0));
    TestLine apart(CDPoint(0, 1), CDPoint(4, 1));
    EXPECT_TRUE(line.TouchesShape(&same, nullptr));
    EXPECT_FALSE(line.TouchesShape(&apart, nullptr));
}

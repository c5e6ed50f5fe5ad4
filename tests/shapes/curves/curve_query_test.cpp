// The curve's measures and nearest points, identity, reversal, explode, conversions, offset and
// transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/dpointtype.h"
#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "kinds/registerkinds.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/explodesettings.h"
#include "shapes/drawing/linetype.h"
#include "shapes/core/locate.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/singlepoint.h"
#include "shapes/core/transformparams.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"
#include "tests/support/drawtestsupport.h"

namespace {

const CShapePen kQueryPen(kPenStylePlain, 0.0, 10.0, 0, 0);

std::unique_ptr<CCurve> QueryCurve(std::initializer_list<CDPoint> points, const CShapePen& pen = kQueryPen)
{
    std::vector<CDPoint> p(points);
    return std::unique_ptr<CCurve>(CCurve::Make(static_cast<int>(p.size()) - 1, p.data(), pen, CShapeBrush(), 1));
}

void ExpectQueryNear(const CDPoint& a, const CDPoint& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

std::vector<CCurve*> Members(CShapeList& list)
{
    std::vector<CCurve*> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(dynamic_cast<CCurve*>(list.GetNextShape(pos)));
    return out;
}

} // namespace

TEST(CurveQuery, PointAtDistanceRunsOnPastTheEnd)
{
    CIntersectParams params;
    // Open: beyond the end, along the end direction.
    const auto open = QueryCurve({CDPoint(0, 0), CDPoint(1, 0), CDPoint(2, 0), CDPoint(3, 0)});
    CDPoint at;
    double angle = -5.0;
    ASSERT_TRUE(open->PointAtDistance(1.5, &at, &angle, &params));
    ExpectQueryNear(at, CDPoint(1.5, 0));
    ASSERT_TRUE(open->PointAtDistance(5.0, &at, &angle, &params));
    ExpectQueryNear(at, CDPoint(5, 0));
    EXPECT_NEAR(angle, 0.0, 1e-12);

    // Closed: round again from the start, in one step however many turns it takes.
    const auto loop = QueryCurve({CDPoint(0, 0), CDPoint(10, 10), CDPoint(-10, 10), CDPoint(0, 0)});
    ASSERT_TRUE(loop->IsClosed());
    const double length = loop->GetLength();
    CDPoint first, again;
    ASSERT_TRUE(loop->PointAtDistance(2.5, &first, &angle, &params));
    ASSERT_TRUE(loop->PointAtDistance(2.5 + 3 * length, &again, &angle, &params));
    ExpectQueryNear(first, again, 1e-6);
    ASSERT_TRUE(loop->PointAtDistance(2.5 + 1e9 * length, &again, &angle, &params));
    ExpectQueryNear(first, again, 1e-3);

    // The parameter midpoint is not the midpoint by length.
    const auto uneven = QueryCurve({CDPoint(0, 0), CDPoint(0.1, 0), CDPoint(0.2, 0), CDPoint(10, 0)});
    CDPoint mid;
    ASSERT_TRUE(uneven->GetMidPoint(&mid));
    EXPECT_LT(mid.x, 4.0);
}

TEST(CurveQuery, NearestPointsOnTheOutlineAndAtTheEnds)
{
    const auto hump = QueryCurve({CDPoint(0, 0), CDPoint(0, 10), CDPoint(10, 10), CDPoint(10, 0)});
    CIntersectParams params;
    CDPoint at;
    double best = 100.0;
    // Above the top: a point of the outline.
    ASSERT_TRUE(hump->NearestPointForLocate(CDPoint(5, 9), &at, &best, &params));
    EXPECT_EQ(params.m_result, kCurveOnOutline);
    ExpectQueryNear(at, CDPoint(5, 7.5), 1e-3);
    EXPECT_NEAR(best, 1.5, 1e-3);
    // Beyond the start, off the normal there: the end point.
    best = 100.0;
    ASSERT_TRUE(hump->NearestPointForLocate(CDPoint(-1, -2), &at, &best, &params));
    EXPECT_EQ(params.m_result, kCurveAtEnd);
    EXPECT_TRUE(at.Equals(CDPoint(0, 0)));
    // On the normal through the start (the start runs straight up): a point of the outline.
    best = 100.0;
    ASSERT_TRUE(hump->NearestPointForLocate(CDPoint(-3, 0), &at, &best, &params));
    EXPECT_EQ(params.m_result, kCurveOnOutline);
    EXPECT_NEAR(hump->DistanceTo(CDPoint(5, 9), &params, 0), 1.5, 1e-3);
    EXPECT_TRUE(hump->IsNearerThan(CDPoint(5, 9), 1.6, &params));
    EXPECT_FALSE(hump->IsNearerThan(CDPoint(5, 9), 1.4, &params));
}

// The turning from start to end, anticlockwise positive: the end directions' difference, with
// the control polygon deciding the side and whole loops. The end directions are those of the
// end chords of the flattening, so the answer is near the tangents' turning, not exact.
TEST(CurveQuery, SignedSweepFollowsTheControlPolygon)
{
    struct Case {
        const char* name;
        std::vector<CDPoint> points;
        double sweep;
    };
    const Case cases[] = {
        {"arch, clockwise", {{0, 0}, {0, 8}, {10, 8}, {10, 0}}, -kPi},
        {"trough, anticlockwise", {{0, 0}, {0, -8}, {10, -8}, {10, 0}}, kPi},
        {"quadratic", {{0, 0}, {5, 5}, {10, 0}}, -kPi / 2},
        {"loop", {{0, 0}, {12, 10}, {-2, 10}, {10, 0}}, 2 * kPi - 2 * std::atan2(10.0, 12.0)},
        {"closed teardrop", {{0, 0}, {10, 0}, {0, 10}, {0, 0}}, 3 * kPi / 2},
        {"straight", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0.0},
        {"handle running back", {{0, 0}, {4, 0}, {2, 0}, {2, 3}}, kPi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CCurve> curve(
            CCurve::Make(static_cast<int>(c.points.size()) - 1, c.points.data(), kQueryPen, CShapeBrush(), 1));
        ASSERT_TRUE(curve);
        double sweep = 99.0;
        ASSERT_TRUE(curve->GetSignedSweep(&sweep));
        EXPECT_NEAR(sweep, c.sweep, 0.05);
        // Reversed, the curve turns the other way.
        curve->ReverseDirection(0);
        ASSERT_TRUE(curve->GetSignedSweep(&sweep));
        EXPECT_NEAR(sweep, -c.sweep, 0.05);
    }
}

TEST(CurveQuery, IdentityToleratesHandlesButNotEnds)
{
    const auto a = QueryCurve({CDPoint(0, 0), CDPoint(0, 10), CDPoint(10, 10), CDPoint(10, 0)});
    const auto near = QueryCurve({CDPoint(0, 0), CDPoint(0.005, 10), CDPoint(10, 10.004), CDPoint(10, 0)});
    const auto reversed = QueryCurve({CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10), CDPoint(0, 0)});
    const auto other = QueryCurve({CDPoint(0, 0), CDPoint(0, 10), CDPoint(10, 10), CDPoint(10.001, 0)});
    EXPECT_EQ(a->IsSameAs(a.get(), FALSE), 1);
    EXPECT_EQ(a->IsSameAs(near.get(), FALSE), 0);   // the extents differ beyond 1e-6
    EXPECT_EQ(a->IsSameAs(reversed.get(), TRUE), 2);
    EXPECT_EQ(a->IsSameAs(reversed.get(), FALSE), 0);
    EXPECT_EQ(a->IsSameAs(other.get(), TRUE), 0);
    // Handles that move within the box keep the extent: 0.01 apart is still the same curve.
    const auto flat = QueryCurve({CDPoint(0, 0), CDPoint(3, 0), CDPoint(6, 0), CDPoint(9, 0)});
    const auto nudged = QueryCurve({CDPoint(0, 0), CDPoint(3.009, 0), CDPoint(5.991, 0), CDPoint(9, 0)});
    EXPECT_EQ(flat->IsSameAs(nudged.get(), FALSE), 1);
}

TEST(CurveQuery, ReversalKeepsTheDashesInPlaceAndShortPatternsArePlain)
{
    drawtest::Types types;
    const CShapePen dashed(5, 0.0, 3.0, 0, 37);
    const auto curve = QueryCurve({CDPoint(0, 0), CDPoint(2, 9), CDPoint(9, -4), CDPoint(12, 5)}, dashed);
    std::unique_ptr<CCurve> reversed(new CCurve(*curve));
    reversed->ReverseDirection(0);
    EXPECT_TRUE(reversed->Point(0).Equals(CDPoint(12, 5)));
    EXPECT_TRUE(reversed->Point(1).Equals(CDPoint(9, -4)));
    CShapeList forward, back;
    const int n = curve->ExplodeDashes(&forward, &types.list);
    const int m = reversed->ExplodeDashes(&back, &types.list);
    ASSERT_GT(n, 3);
    // The same dashes, walked from the other end (a dash cut at either end may split apart by
    // rounding to the phase's 1/128 of the pattern).
    EXPECT_LE(std::abs(n - m), 1);
    for (CCurve* dash : Members(forward)) {
        const CDPoint mid = dash->PointAt(0.5);
        bool covered = false;
        for (CCurve* other : Members(back)) {
            CIntersectParams params;
            covered = covered || other->DistanceTo(mid, &params, 0) < 0.05;
        }
        EXPECT_TRUE(covered) << mid.x << "," << mid.y;
    }
    forward.DeleteAll();
    back.DeleteAll();

    // A pattern of 1e-6 or less cannot be laid out: the curve stays plain, and nothing loops.
    const CShapePen tiny(5, 0.0, 1e-6, 0, 0);
    const auto plain = QueryCurve({CDPoint(0, 0), CDPoint(2, 9), CDPoint(9, -4), CDPoint(12, 5)}, tiny);
    CExplodeSettings settings;
    settings.lineStyles = TRUE;
    settings.lineTypes = &types.list;
    CShapeList out;
    EXPECT_EQ(plain->Explode(&out, &settings, nullptr), -1);
    EXPECT_EQ(out.GetCount(), 0);
}

TEST(CurveConvert, PolyCurvesOfChordsAndStraightCurves)
{
    RegisterShapeKinds();
    const auto straight = QueryCurve({CDPoint(0, 0), CDPoint(1, 1), CDPoint(2, 2), CDPoint(3, 3)});
    std::unique_ptr<CShape> poly(straight->ToPolyCurve(nullptr, kLayerAny));
    auto* pc = dynamic_cast<CPolyCurve*>(poly.get());
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->GetNodeCount(), 2);
    CDPoint last;
    ASSERT_TRUE(pc->GetLastNodePoint(&last));
    EXPECT_TRUE(last.Equals(CDPoint(3, 3)));

    const auto bent = QueryCurve({CDPoint(0, 0), CDPoint(0, 10), CDPoint(10, 10), CDPoint(10, 0)});
    poly.reset(bent->ToPolyCurve(nullptr, 4));
    pc = dynamic_cast<CPolyCurve*>(poly.get());
    ASSERT_NE(pc, nullptr);
    EXPECT_GT(pc->GetNodeCount(), 10);
    EXPECT_EQ(pc->GetLayer(), 4);

    EXPECT_TRUE(straight->IsStraightWithin(1e-9));
    EXPECT_FALSE(bent->IsStraightWithin(1.0));
}

TEST(CurveConvert, OffsetsFollowGentleBendsAndStopWhereTheyWouldFold)
{
    RegisterShapeKinds();
    const double k = 0.55228475;
    // A quarter circle of radius 10 about the origin, anticlockwise: the right side is outside.
    const auto quarter = QueryCurve({CDPoint(10, 0), CDPoint(10, 10 * k), CDPoint(10 * k, 10), CDPoint(0, 10)});
    ShapeResult code{};
    std::unique_ptr<CShape> outside(quarter->MakeOffset(2.0, FALSE, nullptr, &code));
    auto* out = dynamic_cast<CPolyCurve*>(outside.get());
    ASSERT_NE(out, nullptr);
    CDPoint last;
    ASSERT_TRUE(out->GetLastNodePoint(&last));
    ExpectQueryNear(last, CDPoint(0, 12), 1e-6);
    CIntersectParams params;
    for (double d : {0.0, 3.0, 7.5, 12.0}) {
        CDPoint on;
        double angle = 0.0;
        ASSERT_TRUE(outside->PointAtDistance(d, &on, &angle, &params));
        EXPECT_NEAR(on.Distance(CDPoint(0, 0)), 12.0, 0.01) << d;
    }
    // Inside at a distance beyond the radius of curvature: nothing is left of it.
    std::unique_ptr<CShape> folded(quarter->MakeOffset(-12.0, FALSE, nullptr, &code));
    EXPECT_EQ(folded, nullptr);
    // Inside at a smaller distance: a quarter of radius 7.
    std::unique_ptr<CShape> inside(quarter->MakeOffset(-3.0, FALSE, nullptr, &code));
    ASSERT_NE(inside, nullptr);
    CDPoint start;
    ASSERT_TRUE(inside->GetStartPoint(&start));
    ExpectQueryNear(start, CDPoint(7, 0), 1e-6);
}

// The offset comes back as a few Bezier pieces, not as the points it was found at, and every
// point of those pieces keeps the distance from the curve.
TEST(CurveConvert, OffsetsAreFewBezierPiecesAtTheDistance)
{
    RegisterShapeKinds();
    struct Case {
        std::vector<CDPoint> controls;
        double d;
    };
    const Case cases[] = {
        {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}, -1.0},    // an arch, outside
        {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 2.0},     // the same arch, inside
        {{{0, 0}, {5, 12}, {10, -12}, {15, 0}}, 0.5},    // an S bend
        {{{0, 0}, {40, 3}, {80, -3}, {120, 0}}, 3.0},    // long and nearly straight
    };
    for (const Case& c : cases) {
        const auto curve = QueryCurve({c.controls[0], c.controls[1], c.controls[2], c.controls[3]});
        ShapeResult code{};
        std::unique_ptr<CShape> offset(curve->MakeOffset(c.d, FALSE, nullptr, &code));
        auto* poly = dynamic_cast<CPolyCurve*>(offset.get());
        ASSERT_NE(poly, nullptr) << c.d;
        int cubics = 0, lines = 0;
        for (POSITION pos = poly->Nodes().GetHeadPosition(); pos;) {
            const CDPointType* node = poly->Nodes().GetNextNode(pos);
            cubics += node->type == kNodeCubicEnd;
            lines += node->type == kNodeLineTo;
        }
        EXPECT_EQ(lines, 0) << c.d;
        EXPECT_GE(cubics, 1) << c.d;
        EXPECT_LE(cubics, 24) << c.d;   // the points it was found at are about a hundred
        std::vector<CDPoint> along;
        for (int i = 0; i <= 4000; ++i)
            along.push_back(curve->PointAt(i / 4000.0));
        CIntersectParams params;
        const double length = offset->GetLength();
        for (int i = 0; i <= 200; ++i) {
            CDPoint p;
            double angle = 0.0;
            ASSERT_TRUE(offset->PointAtDistance(length * i / 200.0, &p, &angle, &params));
            double best = 1e300;
            for (const CDPoint& q : along)
                best = std::min(best, p.Distance(q));
            EXPECT_NEAR(best, std::fabs(c.d), 0.01 * std::fabs(c.d)) << c.d << " at " << p.x << "," << p.y;
        }
    }
}

TEST(CurveTransform, ControlPointsMapExactly)
{
    RegisterShapeKinds();
    const auto curve = QueryCurve({CDPoint(1, 1), CDPoint(1, 5), CDPoint(6, 5), CDPoint(6, 1)});
    ShapeResult code = kResultNotSupported;
    std::unique_ptr<CShape> turned(curve->Rotate(CDPoint(1, 1), 90.0, nullptr, kLayerAny, &code, nullptr));
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(code, kResultDone);
    auto* t = dynamic_cast<CCurve*>(turned.get());
    ASSERT_NE(t, nullptr);
    ExpectQueryNear(t->Point(1), CDPoint(-3, 1));
    ExpectQueryNear(t->Point(3), CDPoint(1, 6));
    // Uneven scaling keeps a Bezier curve.
    std::unique_ptr<CShape> wide(curve->AlterSize(CDPoint(0, 0), 2.0, 1.0, nullptr, nullptr, 3, &code, nullptr));
    auto* w = dynamic_cast<CCurve*>(wide.get());
    ASSERT_NE(w, nullptr);
    ExpectQueryNear(w->Point(2), CDPoint(12, 5));
    EXPECT_EQ(w->GetLayer(), 3);
    EXPECT_TRUE(curve->Point(2).Equals(CDPoint(6, 5)));   // the source stays
    // A collapsed curve turns as its point.
    const auto dot = QueryCurve({CDPoint(2, 2), CDPoint(2, 2), CDPoint(2, 2), CDPoint(2, 2)});
    std::unique_ptr<CShape> moved(dot->Rotate(CDPoint(0, 0), 90.0, nullptr, kLayerAny, &code, nullptr));
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(dynamic_cast<CSinglePoint*>(moved.get()), nullptr);
}

TEST(CurveAttach, SnapsToTheNearestPointOrAnEnd)
{
    const auto hump = QueryCurve({CDPoint(0, 0), CDPoint(0, 10), CDPoint(10, 10), CDPoint(10, 0)});
    CAttach nearest;
    nearest.m_cursor = CDPoint(5, 8);
    nearest.m_bestDistance = 2.0;
    ASSERT_TRUE(hump->AttachNearest(&nearest));
    EXPECT_EQ(nearest.m_kind, kAttachNearest);
    ExpectQueryNear(nearest.m_best, CDPoint(5, 7.5), 1e-3);

    // Without the nearest option the end within reach is taken.
    CAttach end;
    end.m_allowNearest = 0;
    end.m_cursor = CDPoint(9.5, 0.5);
    end.m_bestDistance = 2.0;
    ASSERT_TRUE(hump->AttachNearest(&end));
    EXPECT_EQ(end.m_kind, kAttachEndPoint);
    EXPECT_TRUE(end.m_best.Equals(CDPoint(10, 0)));
    // Nothing within reach: no snap.
    CAttach far;
    far.m_cursor = CDPoint(50, 50);
    far.m_bestDistance = 2.0;
    EXPECT_FALSE(hump->AttachNearest(&far));
}

TEST(CurveCut, DeletePartAndTrimsKeepTheRestOfTheCurve)
{
    RegisterShapeKinds();
    const auto hump = QueryCurve({CDPoint(0, 0), CDPoint(0, 10), CDPoint(10, 10), CDPoint(10, 0)});
    CShapeList cutters;
    cutters.AddShape(new CLine(CDPoint(3, -1), CDPoint(3, 11), &kQueryPen, nullptr, 1));
    cutters.AddShape(new CLine(CDPoint(7, -1), CDPoint(7, 11), &kQueryPen, nullptr, 1));
    CIntersectParams params;
    auto onHump = [&](CCurve* piece) {
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0})
            EXPECT_LT(hump->DistanceTo(piece->PointAt(t), &params, 0), 1e-3) << t;
    };
    CShapeList pieces;
    ASSERT_TRUE(hump->DeletePart(CDPoint(5, 7.5), &cutters, &pieces, &params));
    std::vector<CCurve*> kept = Members(pieces);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_TRUE(kept[0]->First().Equals(CDPoint(0, 0)));
    EXPECT_NEAR(kept[0]->Last().x, 3.0, 1e-9);
    EXPECT_NEAR(kept[1]->First().x, 7.0, 1e-9);
    EXPECT_TRUE(kept[1]->Last().Equals(CDPoint(10, 0)));
    onHump(kept[0]);
    onHump(kept[1]);
    pieces.DeleteAll();

    // Picked beyond the last cut: only the piece before it stays.
    ASSERT_TRUE(hump->DeletePart(CDPoint(9.5, 3), &cutters, &pieces, &params));
    kept = Members(pieces);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NEAR(kept[0]->Last().x, 7.0, 1e-9);
    pieces.DeleteAll();

    int atStart = -1, atEnd = -1;
    ASSERT_TRUE(hump->ExtendToShape(&cutters, &pieces, &params, &atStart, &atEnd));
    kept = Members(pieces);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NEAR(kept[0]->First().x, 3.0, 1e-9);
    EXPECT_EQ(atStart, 0);
    pieces.DeleteAll();
    ASSERT_TRUE(hump->ExtendToShapeBoth(&cutters, &pieces, &params, &atStart, &atEnd));
    kept = Members(pieces);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NEAR(kept[0]->Last().x, 7.0, 1e-9);
    pieces.DeleteAll();
    cutters.DeleteAll();

    std::unique_ptr<CShape> between(hump->MakePieceBetween(hump->PointAt(0.2), 0, 0.2, hump->PointAt(0.6), 0, 0.6));
    ASSERT_NE(between, nullptr);
    onHump(static_cast<CCurve*>(between.get()));
    EXPECT_EQ(hump->MakePieceBetween(CDPoint(1, 1), 0, 0.5, CDPoint(1, 1), 0, 0.5), nullptr);
}

TEST(CurveNodeEdit, DraggingANodeTakesItsHandleAndAHandleMovesAlone)
{
    const auto curve = QueryCurve({CDPoint(0, 0), CDPoint(0, 10), CDPoint(10, 10), CDPoint(10, 0)});
    CControlsParams rec;
    rec.m_dragMode = kDragPickedPoint;
    rec.m_pickPoint = CDPoint(0, 0);
    rec.m_currentPoint = CDPoint(1, 2);
    ShapeResult code = kResultNotSupported;
    std::unique_ptr<CShape> moved(curve->DragHandle(&rec, kLayerAny, &code));
    auto* m = dynamic_cast<CCurve*>(moved.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(code, kResultDone);
    ExpectQueryNear(m->Point(0), CDPoint(1, 2));
    ExpectQueryNear(m->Point(1), CDPoint(1, 12));
    ExpectQueryNear(m->Point(2), CDPoint(10, 10));

    rec.m_pickPoint = CDPoint(10, 10);
    rec.m_currentPoint = CDPoint(12, 14);
    moved.reset(curve->DragHandle(&rec, kLayerAny, &code));
    m = dynamic_cast<CCurve*>(moved.get());
    ASSERT_NE(m, nullptr);
    ExpectQueryNear(m->Point(2), CDPoint(12, 14));
    ExpectQueryNear(m->Point(3), CDPoint(10, 0));
    ExpectQueryNear(m->Point(1), CDPoint(0, 10));
    EXPECT_TRUE(curve->Point(2).Equals(CDPoint(10, 10)));   // the source stays
}

TEST(CurveNodeEdit, NeighboursRecogniseTheHandlesAtASharedNode)
{
    const auto a = QueryCurve({CDPoint(0, 0), CDPoint(0, 5), CDPoint(5, 5), CDPoint(5, 0)});
    const auto b = QueryCurve({CDPoint(5, 0), CDPoint(5, -5), CDPoint(10, -5), CDPoint(10, 0)});
    CDPoint anchor;
    // b's first handle, with a arriving at b's start: a smooth joint of cubics.
    EXPECT_EQ(b->GetStartJoin(CDPoint(5, -5), TRUE, &anchor, a.get()), kCurveJoinCubicStart);
    EXPECT_TRUE(anchor.Equals(CDPoint(5, 0)));
    EXPECT_EQ(a->GetEndJoin(CDPoint(5, 5), TRUE, &anchor, b.get()), kCurveJoinCubicEnd);
    // Not a handle next to the node, switched off, or a neighbour that does not meet there.
    EXPECT_EQ(b->GetStartJoin(CDPoint(10, -5), TRUE, &anchor, a.get()), 0);
    EXPECT_EQ(b->GetStartJoin(CDPoint(5, -5), FALSE, &anchor, a.get()), 0);
    const auto apart = QueryCurve({CDPoint(0, 0), CDPoint(0, 5), CDPoint(5, 5), CDPoint(6, 0)});
    EXPECT_EQ(b->GetStartJoin(CDPoint(5, -5), TRUE, &anchor, apart.get()), 0);
    const auto q = QueryCurve({CDPoint(10, 0), CDPoint(12, 3), CDPoint(14, 0)});
    EXPECT_EQ(q->GetStartJoin(CDPoint(12, 3), TRUE, &anchor, nullptr), kCurveJoinQuadratic);
}

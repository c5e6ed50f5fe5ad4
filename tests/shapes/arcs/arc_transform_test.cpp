// The arc under the transforms and in its other forms: Bezier quarters, chords, half turns.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "foundation/dsize.h"
#include "foundation/geomconst.h"
#include "foundation/kvxform.h"
#include "shapes/arcs/arc.h"
#include "shapes/core/freeline.h"
#include "shapes/core/transformparams.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"
#include "tests/shapes/arcs/arc_testsupport.h"

using namespace arctest;

namespace {

std::vector<CDPointType> Nodes(const CArc& arc)
{
    CDPointTypeListD list;
    std::vector<CDPointType> out;
    if (arc.BezierNodes(&list))
        for (POSITION p = list.GetHeadPosition(); p;)
            out.push_back(*list.GetNextNode(p));
    list.DeleteAll();
    return out;
}

std::vector<int> NodeTypes(const std::vector<CDPointType>& nodes)
{
    std::vector<int> out;
    for (const CDPointType& n : nodes)
        out.push_back(n.type);
    return out;
}

CArc* AsArc(CShape* shape) { return dynamic_cast<CArc*>(shape); }

}  // namespace

TEST(ArcBezier, QuartersAndTheLastPiece)
{
    // A quarter: move-to, two controls at k r along the tangents, end.
    const auto quarter = Nodes(Arc(0, 0, 2, 0, 90));
    ASSERT_EQ(NodeTypes(quarter), (std::vector<int>{0, 2, 2, 3}));
    EXPECT_NEAR(quarter[1].x, 2.0, 1e-9);
    EXPECT_NEAR(quarter[1].y, 2 * kBezierQuarter, 1e-6);
    EXPECT_NEAR(quarter[2].x, 2 * kBezierQuarter, 1e-6);
    EXPECT_NEAR(quarter[2].y, 2.0, 1e-9);
    // Half and three quarters: whole quarters only; the last ends on the stored end point.
    EXPECT_EQ(NodeTypes(Nodes(Arc(0, 0, 2, 0, 180))), (std::vector<int>{0, 2, 2, 3, 2, 2, 3}));
    const CArc three = Arc(0, 0, 2, 30, 270);
    const auto threeNodes = Nodes(three);
    EXPECT_EQ(threeNodes.size(), 10u);
    EXPECT_EQ(threeNodes.back().x, three.End().x);
    // 3 radians: a quarter, then a piece of 3 - pi/2 whose controls sit 4/3 tan(theta/4) out.
    const CArc three_rad = Arc(0, 0, 1, 0, 3 * 180 / kPi);
    const auto partial = Nodes(three_rad);
    ASSERT_EQ(NodeTypes(partial), (std::vector<int>{0, 2, 2, 3, 2, 2, 3}));
    const double k2 = 4.0 / 3.0 * std::tan((3 - kHalfPi) / 4);
    EXPECT_NEAR(CDPoint(partial[4].x, partial[4].y).Distance(CDPoint(partial[3].x, partial[3].y)), k2, 1e-6);
    // Clockwise: the anticlockwise arc's controls in reverse order.
    const auto ccw = Nodes(Arc(0, 0, 2, 0, 60));
    const auto cw = Nodes(Arc(0, 0, 2, 60, -60));
    ASSERT_EQ(cw.size(), 4u);
    EXPECT_NEAR(cw[1].x, ccw[2].x, 1e-12);
    EXPECT_NEAR(cw[2].y, ccw[1].y, 1e-12);
    // A pie closes through the centre.
    const auto pie = Nodes(Arc(5, 5, 2, 0, 45, kArcPie));
    EXPECT_EQ(NodeTypes(pie), (std::vector<int>{0, 2, 2, 3, 1, 1}));
    EXPECT_EQ(pie[4].x, 5.0);
}

TEST(ArcBezier, AnEndOffTheStartRadialAtTheSameAngleGivesNoNaN)
{
    // The end lies on the start radial, off the circle: the sweep is the full turn minus nothing
    // and the last piece's ends are parallel.
    const CShapePen pen = Plain();
    CArc odd(CDPoint(0, 0), CDPoint(1, 0), CDPoint(3, 0), kArcAnticlockwise, &pen, nullptr, kArcOpen, 1);
    CDPointTypeListD list;
    const BOOL made = odd.BezierNodes(&list);
    for (POSITION p = list.GetHeadPosition(); p;) {
        const CDPointType* n = list.GetNextNode(p);
        EXPECT_TRUE(std::isfinite(n->x) && std::isfinite(n->y));
    }
    list.DeleteAll();
    EXPECT_FALSE(made);
    EXPECT_EQ(odd.ToPolyCurve(nullptr), nullptr);
}

TEST(ArcBezier, APolyCurveAndChordsThroughTheCompoundKinds)
{
    WithClosingPaths paths;
    CArc pie = Arc(0, 0, 2, 0, 90, kArcPie);
    std::unique_ptr<CShape> poly(pie.ToPolyCurve(nullptr));
    ASSERT_NE(poly, nullptr);
    auto* real = dynamic_cast<CPolyCurve*>(poly.get());
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->GetNodeCount(), 6);
    EXPECT_TRUE(real->IsClosed());
    std::unique_ptr<CShape> chords(pie.ConvertToPolyCurve(nullptr));
    ASSERT_NE(chords, nullptr);
    auto& segments = static_cast<ClosingPath*>(chords.get())->m_segments;
    ASSERT_GE(segments.GetCount(), 4);
    // The last chord of the arc ends exactly on the end point; then the two radii.
    POSITION pos = segments.GetTailPosition();
    const auto* toStart = dynamic_cast<const CLine*>(static_cast<CShape*>(segments.GetPrev(pos)));
    const auto* toCentre = dynamic_cast<const CLine*>(static_cast<CShape*>(segments.GetPrev(pos)));
    const auto* last = dynamic_cast<const CLine*>(static_cast<CShape*>(segments.GetPrev(pos)));
    EXPECT_EQ(last->End().x, pie.End().x);
    EXPECT_EQ(toCentre->End().x, 0.0);
    EXPECT_EQ(toStart->End().x, 2.0);
}

TEST(ArcBezier, HalfTurnAroundAPoint)
{
    CArc arc = Arc(0, 0, 1, 0, 270);
    std::unique_ptr<CArc> middle(arc.HalfTurnAround(CDPoint(-1, 1)));   // 135 degrees
    ASSERT_NE(middle, nullptr);
    EXPECT_NEAR(middle->Sweep(), kPi, 1e-9);
    EXPECT_NEAR(middle->StartAngle(), kPi / 4, 1e-9);
    std::unique_ptr<CArc> first(arc.HalfTurnAround(CDPoint(1, 0.1)));
    EXPECT_NEAR(first->StartAngle(), 0.0, 1e-9);
    std::unique_ptr<CArc> last(arc.HalfTurnAround(CDPoint(-0.1, -1)));
    EXPECT_NEAR(last->StartAngle(), kHalfPi, 1e-9);
    std::unique_ptr<CArc> small(Arc(0, 0, 1, 0, 90).HalfTurnAround(CDPoint(5, 5)));
    EXPECT_NEAR(small->Sweep(), kHalfPi, 1e-9);
}

TEST(ArcTransform, CircularTransformsKeepAnArc)
{
    CArc arc = Arc(1, 1, 2, 0, 90);
    ShapeResult code = kResultNoMemory;
    std::unique_ptr<CShape> moved(arc.MoveCopy(CDSize(3, -1), nullptr, kLayerAny, &code, nullptr));
    ASSERT_NE(AsArc(moved.get()), nullptr);
    EXPECT_EQ(code, kResultDone);
    EXPECT_NEAR(AsArc(moved.get())->Centre().x, 4.0, 1e-12);
    EXPECT_NEAR(AsArc(moved.get())->Sweep(), arc.Sweep(), 1e-12);

    std::unique_ptr<CShape> turned(arc.Rotate(CDPoint(1, 1), 90, nullptr, 5, &code, nullptr));
    ASSERT_NE(AsArc(turned.get()), nullptr);
    EXPECT_NEAR(AsArc(turned.get())->Start().y, 3.0, 1e-9);
    EXPECT_EQ(turned->GetLayer(), 5);

    // Doubling about the centre doubles the radius and keeps the sweep.
    std::unique_ptr<CShape> doubled(arc.AlterSize(CDPoint(1, 1), 2, 2, nullptr, nullptr, kLayerAny, &code, nullptr));
    ASSERT_NE(AsArc(doubled.get()), nullptr);
    EXPECT_NEAR(AsArc(doubled.get())->Radius(), 4.0, 1e-12);
    EXPECT_NEAR(AsArc(doubled.get())->Sweep(), arc.Sweep(), 1e-12);

    // (1, -1): mirrored in the horizontal line through the centre, direction inverted.
    std::unique_ptr<CShape> flipped(arc.AlterSize(CDPoint(1, 1), 1, -1, nullptr, nullptr, kLayerAny, &code, nullptr));
    ASSERT_NE(AsArc(flipped.get()), nullptr);
    EXPECT_EQ(AsArc(flipped.get())->Direction(), kArcClockwise);
    EXPECT_NEAR(AsArc(flipped.get())->End().y, -1.0, 1e-9);
    EXPECT_NEAR(AsArc(flipped.get())->Sweep(), arc.Sweep(), 1e-9);

    // A half turn as a matrix is a uniform scale of -1: still an arc, same direction.
    CKVXForm half;
    half.m11 = -1;
    half.m22 = -1;
    std::unique_ptr<CShape> halfTurn(arc.MatrixTransform(&half, nullptr, kLayerAny, &code, nullptr));
    ASSERT_NE(AsArc(halfTurn.get()), nullptr);
    EXPECT_EQ(AsArc(halfTurn.get())->Direction(), kArcAnticlockwise);
    EXPECT_NEAR(AsArc(halfTurn.get())->Centre().x, -1.0, 1e-12);
}

TEST(ArcTransform, UnevenScalingAndTheZeroFactors)
{
    CArc arc = Arc(1, 1, 2, 0, 90);
    ShapeResult code = kResultDone;
    // Without the reshape option the arc is only moved where its centre goes.
    CTransformParams keep;
    keep.m_options[kReshapeOption] = 0;
    std::unique_ptr<CShape> moved(arc.AlterSize(CDPoint(0, 0), 2, 1, nullptr, nullptr, kLayerAny, &code, &keep));
    ASSERT_NE(AsArc(moved.get()), nullptr);
    EXPECT_NEAR(AsArc(moved.get())->Centre().x, 2.0, 1e-12);
    EXPECT_NEAR(AsArc(moved.get())->Radius(), 2.0, 1e-12);
    // With it, the arc is handed on as a poly-curve, whose every node is scaled, and that
    // needs no paths at all.
    for (bool withMakers : {true, false}) {
        CTransformParams reshape;
        code = kResultNotSupported;
        std::unique_ptr<CShape> wide;
        if (withMakers) {
            wide.reset(arc.AlterSize(CDPoint(0, 0), 2, 1, nullptr, nullptr, kLayerAny, &code, &reshape));
        } else {
            ScopedShapeMakers none(nullptr, nullptr);
            wide.reset(arc.AlterSize(CDPoint(0, 0), 2, 1, nullptr, nullptr, kLayerAny, &code, &reshape));
        }
        auto* poly = dynamic_cast<CPolyCurve*>(wide.get());
        ASSERT_NE(poly, nullptr);
        EXPECT_EQ(code, kResultDone);
        CDPoint start, end;
        ASSERT_TRUE(poly->GetStartPoint(&start) && poly->GetEndPoint(&end));
        EXPECT_NEAR(start.x, 6.0, 1e-9);   // (3, 1) scaled twice along x
        EXPECT_NEAR(start.y, 1.0, 1e-9);
        EXPECT_NEAR(end.x, 2.0, 1e-9);     // (1, 3)
        EXPECT_NEAR(end.y, 3.0, 1e-9);
    }
    // Both factors zero, of either sign: no arc, and no endless mirroring.
    for (auto [fx, fy] : {std::pair{0.0, 0.0}, std::pair{0.0, -0.0}, std::pair{-0.0, 0.0}}) {
        code = kResultDone;
        EXPECT_EQ(arc.AlterSize(CDPoint(0, 0), fx, fy, nullptr, nullptr, kLayerAny, &code, nullptr), nullptr);
        EXPECT_EQ(code, kResultCannotApply);
    }
}

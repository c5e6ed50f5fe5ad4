// The curve's and the poly-curve's share of the 3D effects: images at both depths, the
// joining lines at the ends, and a poly-curve's images kept as one shape per outline list.
#include <gtest/gtest.h>

#include <memory>

#include "kinds/registerkinds.h"
#include "shapes/core/persptarget.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurve.h"

namespace {

const CShapePen kPen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

} // namespace

TEST(CurveExtrude, ACurveGivesTwoImagesJoinedAtItsEnds)
{
    RegisterShapeKinds();
    const CDPoint p[4] = {CDPoint(0, 0), CDPoint(10, 30), CDPoint(40, -20), CDPoint(50, 10)};
    std::unique_ptr<CCurve> curve(CCurve::Make(3, p, kPen, CShapeBrush(), 1));
    CPerspTarget target;
    target.SetType(kPerspOblique);
    // Starts as a failure value, so the check for kResultDone passes only if Extrude has set it.
    ShapeResult code = kResultNotSupported;
    curve->Extrude(&target, nullptr, nullptr, -1, &code, nullptr);
    ASSERT_EQ(code, kResultDone);
    // These counts are asserted, not just expected, because the first shape of the front list is
    // used below.
    ASSERT_EQ(target.Images(kPerspFrontOutlines).CountShapes(), 1);
    ASSERT_EQ(target.Images(kPerspBackOutlines).CountShapes(), 1);
    EXPECT_EQ(target.Images(kPerspFrontFaces).CountShapes(), 2);
    // The image of a CCurve is a CPolyCurve. The cast gives null for another kind of shape, which
    // the next check catches before the pointer is used.
    const auto* front = dynamic_cast<const CPolyCurve*>(target.Images(kPerspFrontOutlines).GetFirstShape());
    ASSERT_NE(front, nullptr);
    CDPoint end;
    front->GetEndPoint(&end);
    // The front image ends at the curve's own last point, (50,10), so it is not displaced.
    EXPECT_NEAR(end.x, 50, 1e-6);
    EXPECT_NEAR(end.y, 10, 1e-6);
}

TEST(CurveExtrude, APolyCurvesImagesStayOneShapePerOutlineList)
{
    RegisterShapeKinds();
    CPolyCurve poly(kPen, CShapeBrush(), 1);
    // A closed outline of three segments: a line, a cubic made of two control nodes and an end
    // node, and a line back to the start. Its corners are (0,0), (20,0) and (20,30).
    const CDPointType nodes[] = {{0, 0, kNodeMoveTo}, {20, 0, kNodeLineTo}, {30, 10, kNodeCubicControl},
                                 {30, 20, kNodeCubicControl}, {20, 30, kNodeCubicEnd}, {0, 0, kNodeLineTo}};
    for (const CDPointType& n : nodes)
        poly.InsertNodes(n.GetPoint(), n.type);
    poly.Recalc();
    CPerspTarget target;
    target.SetType(kPerspExtrude);
    target.SetPoint(1, CDPoint(5, 5));
    ShapeResult code = kResultNotSupported;
    poly.Extrude(&target, nullptr, nullptr, -1, &code, nullptr);
    ASSERT_EQ(code, kResultDone);
    EXPECT_EQ(target.Images(kPerspFrontOutlines).CountShapes(), 1);
    EXPECT_EQ(target.Images(kPerspBackOutlines).CountShapes(), 1);
    // Three corners, each joined once, however many segments meet there.
    EXPECT_EQ(target.Images(kPerspFrontFaces).CountShapes(), 3);

    // A fresh target, so the images left by Extrude do not enter the counts for Revolve.
    CPerspTarget turned;
    turned.SetType(kPerspRevolve);
    poly.Revolve(1.57079632675, 5.0, &turned, nullptr, nullptr, -1, &code, nullptr);
    ASSERT_EQ(code, kResultDone);
    EXPECT_EQ(turned.Images(kPerspBackOutlines).CountShapes(), 1);
    EXPECT_FALSE(turned.Images(kPerspFrontOutlines).HasShapes());
}

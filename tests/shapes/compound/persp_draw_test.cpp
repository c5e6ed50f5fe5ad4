// Pictures of 3D effects as the screen shows them: an extruded rectangle and circle, and a
// profile revolved about an axis with the ellipses of its ends.
#include <gtest/gtest.h>

#include "kinds/registerkinds.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/persp.h"
#include "shapes/core/drawparams.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"
#include "tests/shapes/drawing/golden.h"

namespace {

// 4 pixels per millimetre, world (0, 0) at the bottom left of the picture.
void ScreenOver(CDrawParams& ctx, Picture& pic)
{
    // At this scale a picture of 240 by 128 pixels shows 60 by 32 millimetres.
    constexpr double k = 4.0;
    ctx.m_pDC = pic.dc.get();
    ctx.m_map.worldToDeviceX = k;
    // Negative because device rows count downward while world y grows upward. The two inverse
    // factors below must be changed along with k, since the map holds both directions.
    ctx.m_map.worldToDeviceY = -k;
    ctx.m_map.deviceToWorldX = 1.0 / k;
    ctx.m_map.deviceToWorldY = -1.0 / k;
    // The top row stands for the greatest world y, 128 / 4 = 32, which puts world y = 0 at the
    // bottom edge.
    ctx.m_map.worldOriginY = pic.image.height() / k;
    ctx.m_updateRect = CDRect(0, pic.image.height() / k, pic.image.width() / k, 0);
    ctx.m_limitsRect = ctx.m_updateRect;
}

CShapePen Pen(COLORREF colour) { return CShapePen(kPenStylePlain, 0.0, 10.0, colour, 0); }

CPolyCurve* Rectangle(double x0, double y0, double x1, double y1, COLORREF colour)
{
    auto* poly = new CPolyCurve(Pen(colour), CShapeBrush(), 1);
    // Five nodes for four sides: the last line returns to the first corner, so the outline is
    // closed by its coordinates.
    poly->InsertNodes(CDPoint(x0, y0), kNodeMoveTo);
    poly->InsertNodes(CDPoint(x1, y0), kNodeLineTo);
    poly->InsertNodes(CDPoint(x1, y1), kNodeLineTo);
    poly->InsertNodes(CDPoint(x0, y1), kNodeLineTo);
    poly->InsertNodes(CDPoint(x0, y0), kNodeLineTo);
    poly->Recalc();
    return poly;
}

} // namespace

TEST(PerspPicture, AnExtrudedRectangleAndCircle)
{
    RegisterShapeKinds();
    const CShapePen red = Pen(RGB(200, 0, 0));
    CShapeListD sources;
    sources.AddShape(Rectangle(5, 5, 25, 20, RGB(0, 0, 200)));
    sources.AddShape(new CCircle(CDPoint(40, 15), CDPoint(48, 15), 0, &red, nullptr, 1));
    // The back images are shifted by (8, 6). The circle's then reaches x = 40 + 8 + 8 = 56 and y =
    // 15 + 8 + 6 = 29, which still fits the 60 by 32 picture.
    const CDPoint points[] = {CDPoint(0, 0), CDPoint(8, 6)};
    CPersp persp(kPerspExtrude, points, &sources, CPerspSettings{}, Pen(0), 1);
    persp.Recalc();
    Picture pic(240, 128);
    CDrawSettings settings;
    CDrawParams ctx(&settings);
    ScreenOver(ctx, pic);
    ASSERT_EQ(persp.Draw(&ctx), 1);
    ExpectGolden(pic.image, "persp_extrude");
}

TEST(PerspPicture, ARevolvedProfileWithItsEllipses)
{
    RegisterShapeKinds();
    // A cup's profile to the right of a vertical axis at x = 30.
    CShapeListD sources;
    auto* profile = new CPolyCurve(Pen(RGB(0, 0, 200)), CShapeBrush(), 1);
    // This node lies on the axis, so it has no radius to turn with. The far end at x = 50 is 20
    // away, and its ellipse spans x from 10 to 50 within a picture 60 wide.
    profile->InsertNodes(CDPoint(30, 5), kNodeMoveTo);
    profile->InsertNodes(CDPoint(40, 5), kNodeLineTo);
    // The two control nodes and the end node belong together as one cubic from (40, 5) to (50,
    // 32).
    profile->InsertNodes(CDPoint(44, 12), kNodeCubicControl);
    profile->InsertNodes(CDPoint(52, 25), kNodeCubicControl);
    profile->InsertNodes(CDPoint(50, 32), kNodeCubicEnd);
    profile->Recalc();
    sources.AddShape(profile);
    const CDPoint axis[] = {CDPoint(30, 0), CDPoint(30, 40)};
    CPerspSettings settings3d;
    // Twelve positions of the profile round the full turn.
    settings3d.startValue = 30.0;
    settings3d.viewFlag = 1;
    CPersp persp(kPerspRevolve, axis, &sources, settings3d, Pen(RGB(0, 150, 0)), 1);
    persp.Recalc();
    Picture pic(240, 160);
    CDrawSettings settings;
    CDrawParams ctx(&settings);
    ScreenOver(ctx, pic);
    ASSERT_EQ(persp.Draw(&ctx), 1);
    ExpectGolden(pic.image, "persp_revolve");
}

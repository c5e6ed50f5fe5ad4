// The solid and screen-hatch fills paint a shape's traced outline through GDI+.
#include <gtest/gtest.h>

#include <QImage>

#include "fills/makelogpen.h"
#include "fills/solidfillvar.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/qtbackend.h"
#include "platform/gdiplus/brush.h"
#include "foundation/dpointtypelist.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shapedraw.h"
#include "shapes/lines/line.h"

namespace {

// A closed square whose outline is four lines, drawn as the kinds draw their straight pieces.
class CTestSquare : public CExtentShape {
public:
    CTestSquare(double x, double y, double side) : m_x(x), m_y(y), m_side(side) {}
    void DrawOutline(CDrawParams* ctx, CLineType*) override
    {
        // World y grows upwards, so (x, y) is the top left corner and the square hangs below it:
        // (1, -1) with side 8 reaches down to (9, -9).
        const CDPoint c[4] = {{m_x, m_y}, {m_x + m_side, m_y}, {m_x + m_side, m_y - m_side}, {m_x, m_y - m_side}};
        CLine piece;
        for (int i = 0; i < 4; ++i) {
            // Each piece starts where the one before ended and the last returns to the first
            // corner, so the traced outline is one closed loop. Changing this order would break
            // the chain.
            piece.SetPoints(c[i], c[(i + 1) % 4]);
            piece.DrawFill(ctx, nullptr);
        }
    }
    BOOL IsClosed() const override { return TRUE; }

private:
    double m_x, m_y, m_side;
};

// The square as a drawable kind: its fill stage is the common one, so its brush decides.
class CFilledSquare : public CTestSquare {
public:
    CFilledSquare(double x, double y, double side, const CShapeBrush& brush) : CTestSquare(x, y, side)
    {
        m_brush = brush;
        m_pen = CShapePen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);
        // The extents are set by hand, since this constructor runs no recalculation. The pen has
        // zero width, so the displayed extent needs no margin over the stored one.
        m_storedExtent = CDRect(x, y, x + side, y - side);
        m_displayExtent = m_storedExtent;
    }
    void DrawFill(CDrawParams* ctx, CLineType* lineType) override { DrawPolylineAndPath(*this, TRUE, ctx, lineType); }
    // The outline's crossings with the hatch builder's cutting lines.
    int IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams* params) override
    {
        const CDRect& e = m_storedExtent;
        const CDPoint c[4] = {{e.left, e.top}, {e.right, e.top}, {e.right, e.bottom}, {e.left, e.bottom}};
        const CShapePen pen;
        int n = 0;
        for (int i = 0; i < 4; ++i) {
            // The sides are built from the extent as temporary lines, and each adds its own
            // crossings to the same list. The result is the sum of what the four sides report.
            CLine side(c[i], c[(i + 1) % 4], &pen, nullptr, m_layer);
            n += side.IntersectWithShape(other, points, params);
        }
        return n;
    }
    CShape* CreateCopy(BOOL withoutFill) const override
    {
        // The extent's width gives the side back because the constructor made the box square. A
        // copy without fill gets a default brush, and the pen is set again by the constructor.
        return new CFilledSquare(m_storedExtent.left, m_storedExtent.top, m_storedExtent.Width(),
                                 withoutFill ? CShapeBrush() : m_brush);
    }
};

// A white picture of 80 by 40 pixels with a GDI+ context at 4 pixels per world unit, so it shows
// world x from 0 to 20 and y from 0 down to -10. The context only borrows the device context, and
// the member order destroys context, device context and image in that sequence.
struct Surface {
    Surface() : image(80, 40, QImage::Format_RGB32)
    {
        image.fill(0xFFFFFFFFu);
        dc = CreateImageDC(&image);
        ctx.m_pDC = dc.get();
        ctx.m_map.worldToDeviceX = 4.0;
        ctx.m_map.worldToDeviceY = -4.0;
        // These must stay the reciprocals of the two factors above: 1 / 4 = 0.25, with y negated
        // in both directions.
        ctx.m_map.deviceToWorldX = 0.25;
        ctx.m_map.deviceToWorldY = -0.25;
        ctx.SetGdiPlus(TRUE, FALSE);
    }
    QImage image;
    std::unique_ptr<CDC> dc;
    CDrawParams ctx;
};

}  // namespace

TEST(FillDraw, SolidAndScreenHatchFillTheTracedOutline)
{
    Surface s;
    // In pixels the squares span x 4 to 36 and x 44 to 76, both with y from 4 to 36, which leaves
    // a gap between them.
    CTestSquare left(1, -1, 8), right(11, -1, 8);
    CSolidFillVar solid;
    solid.SetColour(RGB(0, 160, 0));
    EXPECT_TRUE(solid.FillOutline(&left, &s.ctx, nullptr));
    CScreenHatchFillVar hatch;
    hatch.SetColour(RGB(255, 0, 0));
    EXPECT_TRUE(hatch.FillOutline(&right, &s.ctx, nullptr));
    EXPECT_EQ(s.ctx.m_path, 0);                 // the context's path mode is restored
    EXPECT_EQ(s.ctx.m_pGdipPath, nullptr);
    s.ctx.DeleteGdiPlusObjects();
    s.image.save(QString(OSTRELA_TEST_OUTPUT) + "/fill_draw.png");
    // QImage gives 0xRRGGBB after masking, so RGB(0, 160, 0) reads as 0x00A000.
    EXPECT_EQ(s.image.pixel(20, 20) & 0xFFFFFF, 0x00A000u);   // inside the solid square
    EXPECT_EQ(s.image.pixel(2, 36) & 0xFFFFFF, 0xFFFFFFu);    // outside it
    int red = 0, white = 0;
    // This window of 24 by 20 pixels lies wholly inside the right square. Every pixel that is not
    // pure red counts as white, so the two counts add up to 480.
    for (int y = 8; y < 28; ++y)
        for (int x = 48; x < 72; ++x)
            ((s.image.pixel(x, y) & 0xFFFFFF) == 0xFF0000u ? red : white) += 1;
    EXPECT_GT(red, 20);      // the hatch shows its colour ...
    EXPECT_GT(white, 100);   // ... over a transparent background
}

TEST(FillDraw, BrushesAreNotMadeWhileTracingAPath)
{
    Surface s;
    CSolidFillVar solid;
    // A nonzero path mode means the outline is being collected, not painted: MakeBrush must answer
    // FALSE and leave the context's brush unset.
    s.ctx.m_path = 1;
    EXPECT_FALSE(solid.MakeBrush(&s.ctx, nullptr));
    EXPECT_EQ(s.ctx.m_pGdipBrush, nullptr);
    s.ctx.m_path = 0;
    EXPECT_TRUE(solid.MakeBrush(&s.ctx, nullptr));
    EXPECT_NE(s.ctx.m_pGdipBrush, nullptr);
    CScreenHatchFillVar hatch;
    EXPECT_TRUE(hatch.MakeBrush(&s.ctx, nullptr));
    // The cast shows that the hatch brush took the place of the solid one made just before in the
    // same context.
    EXPECT_NE(dynamic_cast<Gdiplus::HatchBrush*>(s.ctx.m_pGdipBrush), nullptr);
    // In forced-colour mode the screen hatch takes the context's fixed colour; a solid keeps its own.
    s.ctx.m_colourMode = kColourForced;
    s.ctx.m_overrideColour = RGB(1, 2, 3);
    EXPECT_EQ(hatch.ColourIn(&s.ctx), RGB(1, 2, 3));
}

TEST(FillDraw, WithGdiPlusOnAShapesBrushPaintsItsBody)
{
    Surface s;
    // Covers the whole surface, so neither square is left out of the update area.
    s.ctx.m_updateRect = CDRect(0, 0, 20, -10);
    CShapeBrush solid(kFillSolid);
    solid.SetFillColour(RGB(0, 0, 200));
    CFilledSquare filled(1, -1, 8, solid);
    EXPECT_EQ(filled.Draw(&s.ctx), 1);
    // Kinds drawn as geometry have nothing to paint here, and say so by answering TRUE.
    CShapeBrush hatch(kFillHatch);
    CFilledSquare hatched(11, -1, 8, hatch);
    EXPECT_TRUE(hatch.FillOutline(&hatched, &s.ctx, nullptr));
    s.ctx.DeleteGdiPlusObjects();
    EXPECT_EQ(s.image.pixel(20, 20) & 0xFFFFFF, 0x0000C8u);   // the solid body
    EXPECT_EQ(s.image.pixel(60, 20) & 0xFFFFFF, 0xFFFFFFu);   // the hatch left its body alone
    EXPECT_EQ(s.image.pixel(2, 36) & 0xFFFFFF, 0xFFFFFFu);
    // A default brush also answers TRUE. This comes after the pixel checks, so it cannot affect
    // them.
    EXPECT_TRUE(CShapeBrush().FillOutline(&filled, &s.ctx, nullptr));
}

TEST(FillDraw, ASeparateOutlineScreensOpaqueBodies)
{
    int screened[2] = {0, 0};
    // The flag doubles as the index into the counts, and each pass draws on a fresh surface so
    // that nothing carries over.
    for (int separate : {0, 1}) {
        Surface s;
        s.ctx.m_updateRect = CDRect(0, 0, 20, -10);
        s.ctx.m_separateOutline = separate;
        CShapeBrush solid(kFillSolid);
        solid.SetFillColour(RGB(0, 0, 200));
        CFilledSquare filled(1, -1, 8, solid);
        filled.Draw(&s.ctx);
        s.ctx.DeleteGdiPlusObjects();
        // Pixels 8 to 31 keep 4 pixels clear of the square's edges at 4 and 36, so the black
        // outline is not counted as screening.
        for (int y = 8; y < 32; ++y)
            for (int x = 8; x < 32; ++x)
                screened[separate] += (s.image.pixel(x, y) & 0xFFFFFF) != 0x0000C8u;
        if (separate)
            s.image.save(QString(OSTRELA_TEST_OUTPUT) + "/fill_separate_outline.png");
    }
    EXPECT_EQ(screened[0], 0);    // a plain solid body
    EXPECT_GT(screened[1], 40);   // the screen shows across it
}

TEST(FillDraw, AHatchWithoutFillGeometryIsBuiltForTheDraw)
{
    Surface s;
    s.ctx.m_updateRect = CDRect(0, 0, 20, -10);
    CShapeBrush hatch(kFillHatch);
    hatch.SetFillSpacing(1.5);
    hatch.SetFillAngle(30.0);
    hatch.SetFillOrigin(CDPoint(0.3, 0.2));
    hatch.SetFillPen(CShapePen(kPenStylePlain, 0.0, 10.0, RGB(200, 0, 0), 0));
    CFilledSquare hatched(1, -1, 8, hatch);
    // With no geometry stored beforehand, any hatch lines in the picture must have been built
    // during the draw itself.
    ASSERT_EQ(hatched.GetFillGeometry(), nullptr);
    hatched.Draw(&s.ctx);
    s.ctx.DeleteGdiPlusObjects();
    s.image.save(QString(OSTRELA_TEST_OUTPUT) + "/fill_hatch_built.png");
    int red = 0, white = 0, outside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) {
            const QRgb p = s.image.pixel(x, y) & 0xFFFFFF;
            // The square's edges lie at pixels 4 and 36. Pixels near them may hold the outline, so
            // the inner area stops short of it and the outside check starts only at 38.
            const bool inner = x > 5 && x < 35 && y > 5 && y < 35;
            if (inner)
                (p == 0xC80000u ? red : white) += p == 0xC80000u || p == 0xFFFFFFu;
            else if (x > 37 || y > 37)
                outside += p != 0xFFFFFFu;
        }
    EXPECT_GT(red, 60);
    EXPECT_GT(white, 300);
    EXPECT_EQ(outside, 0);
}

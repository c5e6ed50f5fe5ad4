// The pad's outline by kind, its extents, holes and copper outline, its transforms and the
// picture of every kind drawn on screen.
#include <cmath>
#include <filesystem>
#include <memory>

#include <QImage>
#include <gtest/gtest.h>

#include "board/pad.h"
#include "fills/makelogpen.h"
#include "foundation/dsize.h"
#include "platform/gdi/qtbackend.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/path.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/freeline.h"
#include "shapes/drawing/grid.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/sizevar.h"
#include "shapes/lines/line.h"
#include "tests/support/drawtestsupport.h"
#include "tests/support/referencepicture.h"

namespace {

// Builds a pad ready to test. The drilled flag follows from the hole, so a hole of 0 gives an
// undrilled pad. The fields are set directly and Recalc then builds the outline from them, which
// is why it comes last. The default centre (10, 10) is the one the expected extents below are
// measured about.
std::unique_ptr<CPad> MakePad(int kind, double sx, double sy, double hole, double angle = 0.0,
                              CDPoint centre = CDPoint(10, 10))
{
    auto pad = std::make_unique<CPad>();
    pad->m_kind = kind;
    pad->m_sizeX = sx;
    pad->m_sizeY = sy;
    pad->m_drilled = hole > 0.0;
    pad->m_holeDiameter = hole;
    pad->m_angle = angle;
    pad->m_centre = centre;
    pad->Recalc();
    return pad;
}

// The reference points into the outline the pad owns, so it is good while the pad lives. A
// temporary pad lasts to the end of the full expression, which is long enough for the calls that
// count circles in one line.
const CPath& OutlineOf(const CPad& pad)
{
    const auto* path = dynamic_cast<const CPath*>(pad.GetOutline());
    EXPECT_NE(path, nullptr);
    return *path;
}

// Counts the circles among the outline's direct segments. For a rectangular pad the copper itself
// contributes none, so the count there is the number of holes.
int CircleCount(const CPath& path)
{
    int n = 0;
    for (POSITION pos = path.Segments().GetHeadPosition(); pos;)
        n += path.Segments().GetNextShape(pos)->IsKindOf(RUNTIME_CLASS(CCircle)) ? 1 : 0;
    return n;
}

// The limits are given as left, bottom, right, top with y growing upwards, so the bottom is the
// smaller y.
void ExpectRect(const CDRect& r, double l, double b, double rt, double t)
{
    // Turns go through the program's ten-digit pi.
    EXPECT_NEAR(r.left, l, 1e-7);
    EXPECT_NEAR(r.bottom, b, 1e-7);
    EXPECT_NEAR(r.right, rt, 1e-7);
    EXPECT_NEAR(r.top, t, 1e-7);
}

} // namespace

TEST(PadOutline, ExtentsOfEveryKind)
{
    struct Case {
        int kind;
        double sx, sy, angle;
        double l, b, r, t;
    };
    // Worked about (10, 10): the 4 by 2 rectangle turned 90 spans 2 across and 4 up, so 9 to 11
    // and 8 to 12. For the finger d is half the width, 0.762, so it runs from 10 - 6.858 = 3.142
    // to 10.762; turned 180 the long part points right and ends at 16.858.
    const Case cases[] = {
        {kPadCircular, 4, 4, 0, 8, 8, 12, 12},
        {kPadEllipse, 4, 2, 0, 8, 9, 12, 11},
        {kPadSquare, 3, 3, 0, 8.5, 8.5, 11.5, 11.5},
        {kPadRoundRect, 4, 2, 0, 8, 9, 12, 11},
        {kPadRect, 4, 2, 90, 9, 8, 11, 12},
        // The finger reaches sx - d to the left of the centre and d to the right.
        {kPadEdgeConnector, 7.62, 1.524, 0, 3.142, 9.238, 10.762, 10.762},
        {kPadEdgeConnector, 7.62, 1.524, 180, 9.238, 9.238, 16.858, 10.762},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto pad = MakePad(c.kind, c.sx, c.sy, 0.8, c.angle);
        // Stops the test on a missing outline, before OutlineOf reads through it.
        ASSERT_NE(pad->GetOutline(), nullptr);
        ExpectRect(pad->StoredExtent(), c.l, c.b, c.r, c.t);
        EXPECT_TRUE(OutlineOf(*pad).IsClosed());
    }
}

TEST(PadOutline, CornersAndTheRoundPadsAngle)
{
    // With a shorter side of 1.524 the expected radii are a quarter of it, 0.381, for the rounded
    // kind and an eighth, 0.1905, for the plain rectangle, whose corners are therefore slightly
    // rounded too.
    EXPECT_NEAR(MakePad(kPadRoundRect, 3.048, 1.524, 0)->CornerRadius(), 0.381, 1e-12);
    EXPECT_NEAR(MakePad(kPadRect, 3.048, 1.524, 0)->CornerRadius(), 0.1905, 1e-12);
    // A round pad has no orientation: the next recalculation forgets one.
    auto round = MakePad(kPadCircular, 3, 3, 1);
    round->m_angle = 45;
    round->Recalc();
    EXPECT_EQ(round->m_angle, 0.0);
}

TEST(PadOutline, TheHoleIsTheLastCircleOnlyWhenDrilled)
{
    EXPECT_EQ(CircleCount(OutlineOf(*MakePad(kPadRect, 4, 2, 0.8))), 1);
    // The drilled flag stays set here: a zero diameter is enough by itself to leave the circle
    // out.
    auto zeroHole = MakePad(kPadRect, 4, 2, 0.8);
    zeroHole->m_holeDiameter = 0;
    zeroHole->Recalc();
    EXPECT_EQ(CircleCount(OutlineOf(*zeroHole)), 0);
    auto undrilled = MakePad(kPadRect, 4, 2, 0.8);
    // The opposite case: the flag alone removes the hole from the outline and from the hole test,
    // while the diameter of 0.8 is kept and would be there if the flag were set again.
    undrilled->m_drilled = 0;
    undrilled->Recalc();
    EXPECT_EQ(CircleCount(OutlineOf(*undrilled)), 0);
    EXPECT_EQ(undrilled->m_holeDiameter, 0.8);
    EXPECT_FALSE(undrilled->IsPointInHole(CDPoint(10, 10)));
    // The hole test takes the whole diameter either way of the centre.
    const auto drilled = MakePad(kPadCircular, 4, 4, 1.0);
    // The point is 0.9 away in both x and y, about 1.27 in a straight line, and still counts as in
    // the hole of diameter 1.0. The axes are therefore tested separately, as a square reaching one
    // diameter each way, and the limit itself is outside: 11.0 is exactly 1.0 away and fails.
    EXPECT_TRUE(drilled->IsPointInHole(CDPoint(10.9, 9.1)));
    EXPECT_FALSE(drilled->IsPointInHole(CDPoint(11.0, 10)));
}

TEST(PadOutline, TheCopperOutlineLeavesTheHoleOut)
{
    CShapeListD out;
    const auto pad = MakePad(kPadCircular, 4, 4, 1.0);
    // The return value is the number of shapes appended, here one path holding the copper.
    EXPECT_EQ(pad->AppendOutlineSegments(&out, nullptr, 0, 0, nullptr), 1);
    ASSERT_EQ(out.CountShapes(), 1);
    const auto* copper = dynamic_cast<const CPath*>(out.GetFirstShape());
    ASSERT_NE(copper, nullptr);
    // A drilled pad's own outline also carries the circle of the hole; one segment here means that
    // just the copper's edge was copied.
    EXPECT_EQ(copper->Segments().CountShapes(), 1);
    EXPECT_FALSE(copper->HasFill());
    ExpectRect(copper->StoredExtent(), 8, 8, 12, 12);
    // An abort already pending stops before anything is made.
    int abort = 1;
    // Nothing is appended, so the list still holds the single path from the call above.
    EXPECT_EQ(pad->AppendOutlineSegments(&out, nullptr, 0, 1, &abort), 0);
    EXPECT_EQ(out.CountShapes(), 1);
}

TEST(PadTransform, RotateMirrorMoveAndSize)
{
    auto pad = MakePad(kPadRect, 4, 2, 0.8);
    ShapeResult code = kResultDone;
    std::unique_ptr<CShape> turned(pad->Rotate(CDPoint(0, 0), 90, nullptr, kLayerAny, &code, nullptr));
    // Rotate makes a new pad and leaves the old one alone. The argument of reset is evaluated
    // before the old pad is deleted, so turning the held pad and replacing it in one statement is
    // in order.
    for (int i = 0; i < 3; ++i)
        turned.reset(turned->Rotate(CDPoint(0, 0), 90, nullptr, kLayerAny, &code, nullptr));
    auto* fourth = dynamic_cast<CPad*>(turned.get());
    ASSERT_NE(fourth, nullptr);
    EXPECT_DOUBLE_EQ(fourth->m_angle, 360.0);   // 360 is not reduced
    EXPECT_NEAR(fourth->m_centre.x, 10, 1e-7);
    // The fifth quarter turn takes the angle from 360 to 450, which is past a full turn and comes
    // back as 90. The centre goes from (10, 10) to (-10, 10), and the pad standing upright there
    // spans -11 to -9 and 8 to 12.
    turned.reset(turned->Rotate(CDPoint(0, 0), 90, nullptr, kLayerAny, &code, nullptr));
    EXPECT_DOUBLE_EQ(dynamic_cast<CPad*>(turned.get())->m_angle, 90.0);
    ExpectRect(turned->StoredExtent(), -11, 8, -9, 12);

    // Turned by many turns at once the angle is reduced whole, within what a drawing stores.
    for (const double degrees : {2.0e7 + 30.0, -2.0e7 - 30.0}) {
        // 20000030 leaves 230 after whole turns. The negative angle leaves -230, which is brought
        // up by one turn to 130, so the stored angle is not negative.
        std::unique_ptr<CShape> spun(pad->Rotate(CDPoint(0, 0), degrees, nullptr, kLayerAny, &code, nullptr));
        auto* p = dynamic_cast<CPad*>(spun.get());
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->m_angle, degrees > 0 ? 230.0 : 130.0, 1e-6) << degrees;   // 2e7 is 200 past a turn
    }

    // Mirroring in an upright line takes an angle a to 180 - a, so 30 becomes 150. A slant is
    // needed to see it: a pad at 90 would keep its angle.
    auto slanted = MakePad(kPadRect, 4, 2, 0.8, 30);
    CFreeLine vertical(1.0, 0.0, 0.0, kLayerAny);   // x = 0
    std::unique_ptr<CShape> mirrored(slanted->Mirror(&vertical, nullptr, kLayerAny, &code, nullptr));
    auto* m = dynamic_cast<CPad*>(mirrored.get());
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->m_angle, 150.0, 1e-7);
    EXPECT_NEAR(m->m_centre.x, -10.0, 1e-9);

    // The centre moves to (11, 8), so the 4 by 2 pad spans 9 to 13 and 7 to 9. The original pad is
    // untouched and is used again below.
    std::unique_ptr<CShape> moved(pad->MoveCopy(CDSize(1, -2), nullptr, kLayerAny, &code, nullptr));
    ExpectRect(moved->StoredExtent(), 9, 7, 13, 9);

    CSizeVar scaleSizes;
    scaleSizes.Reset();
    // Equal factors scale the pad as a whole: the size goes from 4 to 8 and the hole with it, from
    // 0.8 to 1.6.
    std::unique_ptr<CShape> doubled(pad->AlterSize(CDPoint(0, 0), 2, 2, &scaleSizes, nullptr, kLayerAny, &code, nullptr));
    auto* d = dynamic_cast<CPad*>(doubled.get());
    ASSERT_NE(d, nullptr);
    EXPECT_DOUBLE_EQ(d->m_sizeX, 8.0);
    EXPECT_DOUBLE_EQ(d->m_holeDiameter, 1.6);
    // Unequal factors move the pad with its scaled centre and keep its size.
    std::unique_ptr<CShape> stretched(pad->AlterSize(CDPoint(0, 0), 2, 1, &scaleSizes, nullptr, kLayerAny, &code, nullptr));
    auto* s = dynamic_cast<CPad*>(stretched.get());
    ASSERT_NE(s, nullptr);
    EXPECT_DOUBLE_EQ(s->m_sizeX, 4.0);
    EXPECT_NEAR(s->m_centre.x, 20.0, 1e-9);

    // A shear bends the copper: the result is a plain path.
    CLine axis(CDPoint(0, 0), CDPoint(10, 0), nullptr, nullptr, kLayerAny);
    std::unique_ptr<CShape> sheared(pad->Shear(&axis, 20, nullptr, kLayerAny, &code, nullptr));
    ASSERT_NE(sheared, nullptr);
    EXPECT_NE(dynamic_cast<CPath*>(sheared.get()), nullptr);
}

TEST(PadOps, LayersCentreAndComparison)
{
    auto pad = MakePad(kPadSquare, 3, 3, 1);
    // Whatever the name suggests, this takes a pad from the drawing layer to the solder side. It
    // returns true when it changed the layer; the pad as built needs no change, so the first call
    // returns false.
    EXPECT_FALSE(pad->MoveOffCopperLayers());
    pad->SetLayer(kLayerDrawing, nullptr);
    EXPECT_EQ(pad->GetLayer(), kLayerDrawing);
    EXPECT_TRUE(pad->MoveOffCopperLayers());
    EXPECT_EQ(pad->GetLayer(), kLayerSolderSide);
    // The outline is a shape with a layer of its own, which has to follow the pad's.
    EXPECT_EQ(pad->GetOutline()->GetLayer(), kLayerSolderSide);

    // The extent moves with the centre, with no Recalc needed from the caller: a 3 mm pad about
    // the origin spans -1.5 to 1.5.
    pad->MoveTo(CDPoint(0, 0));
    ExpectRect(pad->StoredExtent(), -1.5, -1.5, 1.5, 1.5);
    EXPECT_TRUE(pad->IsAtPoint(CDPoint(0, 0), nullptr));

    std::unique_ptr<CShape> copy(static_cast<CShape*>(pad->Duplicate()));
    EXPECT_TRUE(pad->IsSameAs(copy.get(), 0));
    // Differs from the pad in its hole, 1.2 against 1, and also in its centre, since the pad has
    // been moved to the origin.
    auto other = MakePad(kPadSquare, 3, 3, 1.2);
    EXPECT_FALSE(pad->IsSameAs(other.get(), 0));
}

// Every kind with and without a hole, in the pad colour on white, drawn through GDI (left) and
// GDI+ (right): the reference picture.
TEST(PadDraw, EveryKindOnScreen)
{
    constexpr int kW = 480, kH = 140;
    QImage image(kW, kH, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    // The device context paints into the image, so the image is declared first and outlives it.
    auto dc = CreateImageDC(&image);
    CDrawSettings settings;
    // The edge connector has a hole of 0, so it comes out undrilled in both rows of the picture.
    const struct {
        int kind;
        double sx, sy, hole, angle;
    } row[] = {
        {kPadCircular, 6, 6, 2.5, 0}, {kPadSquare, 6, 6, 2.5, 0}, {kPadRect, 9, 4.5, 2, 0},
        {kPadRoundRect, 9, 4.5, 2, 90}, {kPadEllipse, 9, 4.5, 2, 0}, {kPadEdgeConnector, 9, 3, 0, 90},
    };
    for (int gdiPlus = 0; gdiPlus < 2; ++gdiPlus) {
        // A new context for each pass, so nothing of the GDI pass is carried into the GDI+ one.
        CDrawParams ctx(&settings);
        drawtest::Map(ctx, dc.get(), kW, kH);
        ctx.SetGdiPlus(gdiPlus, FALSE);
        for (int i = 0; i < 6; ++i)
            for (int drilled = 0; drilled < 2; ++drilled) {
                const auto& r = row[i];
                // Pads stand 10 mm apart, with the GDI+ set 60 mm to the right: x runs from 6 to
                // 56 and then from 66 to 116. Undrilled pads are centred at y = -8 and drilled
                // ones at -24; y is negative going down the page.
                auto pad = MakePad(r.kind, r.sx, r.sy, drilled ? r.hole : 0.0, r.angle,
                                   CDPoint(6 + 60 * gdiPlus + 10 * i, -8 - 16 * drilled));
                EXPECT_EQ(pad->Draw(&ctx), 1);
                // Comes after Draw, so that whatever it paints lies over the copper.
                pad->DrawBoardDetails(&ctx, 0);
            }
        // The GDI+ objects are released while the context and the device context they were used
        // with still exist.
        ctx.DeleteGdiPlusObjects();
    }
    ExpectMatchesReference(image, "board", "pads_every_kind", PictureTolerance{8, 0.01});
}

// The hole paints over the page grid; on screen, with the grid on and behind the drawing, the
// grid comes back inside the hole and nowhere else. Printed, or with the grid off, it does not.
TEST(PadDraw, TheGridShowsAgainInsideTheHoleOnScreenOnly)
{
    constexpr int kW = 80, kH = 80;
    // The same green as RGB(0, 200, 0) below, 200 being 0xC8. QRgb and COLORREF hold red and blue
    // in opposite places, but green is in the middle of both, so the two values agree.
    constexpr QRgb kGridGreen = 0x00C800u;
    struct Case {
        bool gridInHoles;
        int outputMode;
        bool gridInside;
    };
    for (const Case& c : {Case{true, kOutputScreen, true}, Case{false, kOutputScreen, false},
                          Case{true, kOutputPrinter, false}}) {
        QImage image(kW, kH, QImage::Format_RGB32);
        image.fill(0xFFFFFFFFu);
        auto dc = CreateImageDC(&image);
        CGridSettings grid;
        grid.main.style = kGridLines;
        grid.main.xSpacing = grid.main.ySpacing = 2.0;
        grid.main.colour = RGB(0, 200, 0);
        CDrawSettings settings;
        if (c.gridInHoles)
            settings.holeGrid = std::make_shared<const CGridSettings>(grid);
        CDrawParams ctx(&settings);
        drawtest::Map(ctx, dc.get(), kW, kH);
        ctx.m_outputMode = c.outputMode;
        auto pad = MakePad(kPadCircular, 16, 16, 10, 0, CDPoint(10, -10));
        // No page grid is drawn in this test, just the pad, so a green pixel can come from nowhere
        // but the grid put back in the hole.
        pad->Draw(&ctx);
        pad->DrawBoardDetails(&ctx, 0);
        int inside = 0, outside = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if ((image.pixel(x, y) & 0xFFFFFFu) != kGridGreen)
                    continue;
                // Turns a pixel into millimetres from the pad's centre, (10, -10), which falls on
                // pixel (40, 40); that makes 4 pixels to the millimetre. The hole's radius is 5,
                // and the limit of 5.25 allows one pixel more for its edge.
                const double dx = (x - 40) / drawtest::kPixelsPerMm, dy = (y - 40) / drawtest::kPixelsPerMm;
                (std::hypot(dx, dy) <= 5.25 ? inside : outside) += 1;
            }
        if (c.gridInside) {
            // QImage does not create folders when saving, so the output folder is made first; one
            // that already exists is no error.
            std::filesystem::create_directories(OSTRELA_TEST_OUTPUT);
            image.save(QString(OSTRELA_TEST_OUTPUT) + "/pad_hole_grid.png");
        }
        EXPECT_EQ(inside > 40, c.gridInside) << c.gridInHoles << " " << c.outputMode << ": " << inside;
        EXPECT_EQ(outside, 0) << c.gridInHoles << " " << c.outputMode;
    }
}

// The screen's hole colour paints the hole in a drawing or a graphic print; a photo mask, all
// black copper on the paper, leaves every hole open to the paper whatever that colour is.
TEST(PadDraw, APhotoMaskLeavesTheHoleOpenWhateverTheScreenColour)
{
    constexpr int kW = 80, kH = 80;
    struct Case {
        COLORREF screenHole;
        int photoMask;
        QRgb centre;
    };
    // Yellow shows in the plain print. On the mask both black and yellow must give way to white
    // paper; black matters because a hole painted in it could not be told from the copper.
    for (const Case& c : {Case{RGB(255, 255, 0), 0, 0xFFFF00u}, Case{RGB(0, 0, 0), 1, 0xFFFFFFu},
                          Case{RGB(255, 255, 0), 1, 0xFFFFFFu}}) {
        QImage image(kW, kH, QImage::Format_RGB32);
        image.fill(0xFFFFFFFFu);
        auto dc = CreateImageDC(&image);
        CDrawSettings settings;
        settings.padHoleColour = c.screenHole;
        CDrawParams ctx(&settings);
        drawtest::Map(ctx, dc.get(), kW, kH);
        ctx.m_outputMode = kOutputPrinter;
        ctx.m_photoMask = c.photoMask;
        // Forces everything drawn to black for the mask cases, which the check of the copper below
        // relies on. The plain print keeps its own colours.
        if (c.photoMask) {
            ctx.m_forcedColourMode = 2;
            ctx.m_colourMode = kColourForced;
            ctx.m_overrideColour = RGB(0, 0, 0);
        }
        auto pad = MakePad(kPadCircular, 16, 16, 10, 0, CDPoint(10, -10));
        pad->Draw(&ctx);
        pad->DrawBoardDetails(&ctx, 0);
        EXPECT_EQ(image.pixel(40, 40) & 0xFFFFFFu, c.centre) << c.photoMask << " " << c.screenHole;
        // The copper round the hole stays: black on the mask.
        if (c.photoMask) {
            // 7 mm from the centre lies between the hole's radius of 5 and the pad's of 8, so the
            // pixel at 40 + 28 = 68 is on copper.
            EXPECT_EQ(image.pixel(40 + static_cast<int>(7 * drawtest::kPixelsPerMm), 40) & 0xFFFFFFu, 0u);
        }
    }
}

TEST(PadOps, DraggingTheCentreMovesThePadAndABoardCopyIsPlainCopper)
{
    auto pad = MakePad(kPadRect, 4, 2, 0.8, 90);
    CControlsParams drag;
    drag.m_dragMode = kDragPickedPoint;
    // The pick has to be on the pad's centre, (10, 10), for the drag to move it. The centre then
    // lands on the current point, and the pad, still turned 90, spans 14 to 16 and 10 to 14.
    drag.m_pickPoint = CDPoint(10, 10);
    drag.m_currentPoint = CDPoint(15, 12);
    ShapeResult code = kResultDone;
    std::unique_ptr<CShape> moved(pad->DragHandle(&drag, kLayerAny, &code));
    auto* m = dynamic_cast<CPad*>(moved.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->m_centre.x, 15.0);
    EXPECT_EQ(m->m_angle, 90.0);
    ExpectRect(m->StoredExtent(), 14, 10, 16, 14);
    // A pick away from the centre leaves the pad where it is.
    drag.m_pickPoint = CDPoint(11, 10);
    moved.reset(pad->DragHandle(&drag, kLayerAny, &code));
    EXPECT_EQ(dynamic_cast<CPad*>(moved.get())->m_centre.x, 10.0);

    CLayerListD layers;
    // The board's layers are put in the list before the copy is made, since MakeBoardCopy is
    // handed that list.
    layers.EnsureBoardLayers(FALSE);
    CShapeListD out;
    ASSERT_EQ(pad->MakeBoardCopy(&out, &layers, kLayerAny), 1);
    CShape* copy = out.GetFirstShape();
    EXPECT_EQ(dynamic_cast<CPad*>(copy), nullptr);
    // The copy goes to the drawing layer although kLayerAny was passed, and it is a filled shape
    // with the pad's extent but no longer a pad.
    EXPECT_EQ(copy->GetLayer(), kLayerDrawing);
    EXPECT_TRUE(copy->HasFill());
    EXPECT_TRUE(copy->StoredExtent().Equals(pad->StoredExtent()));
}

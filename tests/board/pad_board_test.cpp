// What a pad hands the board and drawing commands: drill points and silhouettes.
#include <gtest/gtest.h>

#include "board/pad.h"
#include "foundation/intersectparams.h"
#include "output/pcbengravesetup.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/singlepoint.h"
#include "shapes/core/transformparams.h"
#include "shapes/core/attributerequest.h"
#include "shapes/drawing/layer.h"

#include <memory>

namespace {

// Holes either side of each enabled drill. A drill takes a hole less than 0.1 mm from its own
// diameter, never one exactly 0.1 mm away, whichever way the decimal sizes round in binary; of
// two drills in reach the nearer one drills. A hole no drill takes is left to the spot.
TEST(PadHoles, EachHoleIsDrilledOnlyByADrillLessThanATenthAway)
{
    CPCBEngraveSetup setup;
    setup.m_bEngraver = TRUE;
    setup.m_bSlotDrill = TRUE;
    setup.m_slotDrill.m_dDiameter = 0.5;
    const double drills[kBoardDrillCount] = {0.8, 1.0, 1.2, 1.5};
    for (int i = 0; i < kBoardDrillCount; ++i) {
        setup.m_drills[static_cast<size_t>(i)].m_bEnabled = TRUE;
        setup.m_drills[static_cast<size_t>(i)].m_dDiameter = drills[i];
    }
    struct Case {
        double hole;
        int drill;   // index of the drill that drills it, -1 for none
    };
    const Case cases[] = {
        {0.7, -1},  {0.75, 0},   {0.85, 0},   {0.9, -1},   {0.9001, 1}, {0.95, 1}, {1.05, 1},
        {1.0999, 1}, {1.1, -1},  {1.1001, 2}, {1.15, 2},   {1.25, 2},   {1.3, -1}, {1.4, -1},
        {1.45, 3},  {1.55, 3},   {1.6, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hole);
        CPad pad;
        pad.m_centre = CDPoint(4.0, 3.0);
        pad.m_holeDiameter = c.hole;
        EXPECT_EQ(setup.CanDrillHole(c.hole) != FALSE, c.drill >= 0);
        EXPECT_EQ(setup.DrillForHole(c.hole), c.drill);
        for (int i = 0; i < kBoardDrillCount; ++i) {
            CShapeListD out;
            pad.AddDrillPoints(CShapePen(), drills[i], &setup, kLayerAny, &out);
            EXPECT_EQ(out.CountShapes(), i == c.drill ? 1 : 0) << "drill " << drills[i];
            if (i == c.drill && out.HasShapes()) {
                const auto* point = dynamic_cast<const CSinglePoint*>(out.GetFirstShape());
                ASSERT_NE(point, nullptr);
                EXPECT_TRUE(point->Point().Equals(pad.m_centre));
            }
        }
    }
}

}  // namespace

namespace {

// A pad's silhouette is a plain filled drawing shape covering the copper, on the pad's layer
// unless another is asked for; it must not come back as a pad, which would stay copper.
TEST(PadSilhouette, IsADrawingShapeOverTheCopper)
{
    for (int kind : {kPadCircular, kPadRoundRect, kPadEdgeConnector}) {
        SCOPED_TRACE(kind);
        CPad pad;
        pad.m_kind = kind;
        pad.m_sizeX = 3.0;
        pad.m_sizeY = 2.0;
        pad.m_centre = CDPoint(10.0, 5.0);
        pad.m_angle = 30.0;
        pad.SetLayer(kLayerComponentSide, nullptr);
        pad.Recalc();
        CDRect copper;
        ASSERT_TRUE(pad.GetStoredExtent(&copper));
        for (int layer : {kLayerAny, kLayerDrawing}) {
            CTransformParams params;
            ShapeResult code = static_cast<ShapeResult>(-1);
            std::unique_ptr<CShape> made(pad.MakeSilhouette(RGB(0, 0, 255), kFillSolid, 0, layer, &code, &params));
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(code, kResultDone);
            EXPECT_EQ(dynamic_cast<CPad*>(made.get()), nullptr);
            EXPECT_FALSE(made->IsPadShape());
            EXPECT_TRUE(made->GetBrush().IsSolid());
            EXPECT_EQ(made->GetLayer(), layer == kLayerAny ? kLayerComponentSide : kLayerDrawing);
            CDRect extent;
            ASSERT_TRUE(made->GetStoredExtent(&extent));
            EXPECT_NEAR(extent.left, copper.left, 1e-6);
            EXPECT_NEAR(extent.right, copper.right, 1e-6);
            EXPECT_NEAR(extent.top, copper.top, 1e-6);
            EXPECT_NEAR(extent.bottom, copper.bottom, 1e-6);
        }
    }
}

// Under a mask the copper is cut where the clip crosses it: only pieces inside the clip come
// back, and as drawing pieces, not as a pad that would grow back its whole outline.
TEST(PadClip, KeepsOnlyTheCopperInsideTheClip)
{
    CPad pad;
    pad.m_kind = kPadSquare;
    pad.m_sizeX = pad.m_sizeY = 4.0;
    pad.m_drilled = 0;
    pad.Recalc();
    const CCircle clip(CDPoint(2.0, 0.0), 1.0, 0.0, kCircleAnticlockwise, nullptr, nullptr, kLayerAny);
    CShapeListD pieces;
    CIntersectParams params;
    CTransformParams tparams(FALSE);
    ASSERT_GT(pad.ClipPieces(const_cast<CCircle*>(&clip), 0, &pieces, &params, &tparams), 0);
    for (POSITION pos = pieces.GetHeadPosition(); pos;) {
        const CShape* piece = pieces.GetNextShape(pos);
        EXPECT_FALSE(piece->IsPadShape());
        CDRect extent;
        ASSERT_TRUE(piece->GetStoredExtent(&extent));
        EXPECT_GE(extent.left, 1.0 - 1e-6);
        EXPECT_LE(extent.right, 2.0 + 1e-6);
    }
    pieces.DeleteAll();
    // A clip beside the pad leaves nothing of it.
    const CCircle away(CDPoint(20.0, 0.0), 1.0, 0.0, kCircleAnticlockwise, nullptr, nullptr, kLayerAny);
    EXPECT_EQ(pad.ClipPieces(const_cast<CCircle*>(&away), 0, &pieces, &params, &tparams), 0);
    EXPECT_FALSE(pieces.HasShapes());
}

}  // namespace

namespace {

// A plain copy of a board loses its holes and gains one disc per drilled hole, in the asked
// colour, with no pen, on the pad's layer; an undrilled pad adds none.
TEST(PadHoles, APlainCopyShowsEachDrilledHoleAsADisc)
{
    CShapeListD board;
    auto* drilled = new CPad(kPadCircular, 0, 2.0, 2.0, 1.2);
    drilled->m_centre = CDPoint(5.0, 6.0);
    drilled->SetLayer(kLayerSolderSide, nullptr);
    drilled->Recalc();
    auto* plain = new CPad(kPadSquare, 0, 2.0, 2.0, 1.0);
    plain->m_drilled = 0;
    plain->Recalc();
    board.AddShape(drilled);
    board.AddShape(plain);

    CShapeListD copy;
    const COLORREF white = 0x00FFFFFF;
    copy.CopyByLayerPasses(&board, 0, white);
    ASSERT_EQ(copy.CountShapes(), 3);
    int discs = 0;
    for (POSITION pos = copy.GetHeadPosition(); pos;) {
        CShape* s = copy.GetNextShape(pos);
        if (auto* pad = dynamic_cast<CPad*>(s)) {
            EXPECT_FALSE(pad->m_drilled);
            continue;
        }
        auto* disc = dynamic_cast<CCircle*>(s);
        ASSERT_NE(disc, nullptr);
        ++discs;
        EXPECT_TRUE(disc->Centre().Equals(CDPoint(5.0, 6.0)));
        EXPECT_NEAR(disc->Radius(), 0.6, 1e-9);
        EXPECT_TRUE(disc->GetPen().IsNone());
        EXPECT_EQ(disc->GetBrush().GetFillColour(), white);
        EXPECT_EQ(disc->GetLayer(), static_cast<int>(kLayerSolderSide));
    }
    EXPECT_EQ(discs, 1);
    // The board itself keeps its holes.
    EXPECT_TRUE(drilled->m_drilled);
}

// Change Pad Properties To: a pad of a ticked kind takes the chosen pad's values, pen and brush
// but stays where it is on its own layer; other kinds and drawing attributes are left alone.
TEST(PadAttributes, APadChangeTakesTheChosenPadWholeInPlace)
{
    CPad chosen(kPadRect, 0, 3.0, 1.5, 0.9);
    chosen.m_angle = 90.0;
    CShapePen pen;
    pen.m_colour = 0x0000FF;
    chosen.SetPen(pen);
    CShapeBrush fill;
    fill.SetSolidColour(0x00FF00);
    chosen.SetBrush(fill);

    CPad round(kPadCircular, 0, 2.0, 2.0, 1.0);
    round.m_centre = CDPoint(10.0, 20.0);
    round.SetLayer(kLayerComponentSide, nullptr);
    round.Recalc();
    CPad square(kPadSquare, 0, 2.0, 2.0, 1.0);
    square.Recalc();

    CAttributeRequest request;
    request.m_applyPad = 1;
    request.m_padTemplate = &chosen;
    request.m_padKinds[static_cast<size_t>(kPadCircular)] = 1;
    request.m_applyLayer = 1;
    request.m_layer = kLayerSolderSide;
    EXPECT_FALSE(round.ApplyAttributes(&request, nullptr));
    EXPECT_TRUE(request.m_padsVisited);
    EXPECT_EQ(round.m_kind, kPadRect);
    EXPECT_DOUBLE_EQ(round.m_angle, 90.0);
    EXPECT_DOUBLE_EQ(round.m_sizeX, 3.0);
    EXPECT_DOUBLE_EQ(round.m_holeDiameter, 0.9);
    EXPECT_TRUE(round.m_centre.Equals(CDPoint(10.0, 20.0)));
    EXPECT_EQ(round.GetLayer(), static_cast<int>(kLayerComponentSide));
    EXPECT_EQ(round.GetPen().m_colour, static_cast<COLORREF>(0x0000FF));
    EXPECT_EQ(round.GetBrush().GetFillColour(), static_cast<COLORREF>(0x00FF00));
    ASSERT_NE(round.GetOutline(), nullptr);
    EXPECT_EQ(round.GetOutline()->GetBrush().GetFillColour(), static_cast<COLORREF>(0x00FF00));

    EXPECT_FALSE(square.ApplyAttributes(&request, nullptr));
    EXPECT_EQ(square.m_kind, kPadSquare);
}

}  // namespace

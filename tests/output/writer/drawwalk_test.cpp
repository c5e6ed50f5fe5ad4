// A drawing walked through a drawing context whose output target is the writer: the shapes
// ask the writer's filters and write themselves through its slots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "shapes/drawing/drawing.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/singlepoint.h"
#include "tests/output/writer/writerrig.h"

using namespace writertest;
namespace fs = std::filesystem;

namespace {

CSinglePoint* Point(double x, double y, COLORREF colour)
{
    const CShapePen pen(kPenStylePlain, 0.3, kDefaultPenPitch, colour, 0);
    return new CSinglePoint(CDPoint(x, y), pen, CShapeBrush(), 0, kPointGeometric);
}

// Two red points and a blue one.
void FillDrawing(CDrawing& drawing)
{
    drawing.AddShape(Point(10, 10, kRed));
    drawing.AddShape(Point(30, 30, kRed));
    drawing.AddShape(Point(20, 40, kBlue));
}

std::string Walk(Rig& rig, CDrawing& drawing, int passPen)
{
    return WalkDrawing(rig, drawing, "Points", "points.out", passPen);
}

// Expected streams worked by hand: the red points select pen 1 (a park, SP1, then a move
// and a zero-length draw each, VS40 after the first move), the blue point pen 2; in the walk
// for pen 2 the red points are left out, so the first pen named is 2. The mill walk is the
// square job's stroke logic for three holes: travel at the clearance, plunge at F120.
TEST(WriterDrawingWalk, PointsOfTwoColoursReachAPlotterThroughTheContext)
{
    CDrawing drawing;
    FillDrawing(drawing);
    {
        Rig rig(kDevicePenPlotter, 2);
        rig.TwoPens();
        rig.device.m_nToolChangeMode = 3;
        EXPECT_EQ(Walk(rig, drawing, 0), ReadFixture("points_lang02.plt"));
    }
    {
        Rig rig(kDevicePenPlotter, 2);
        rig.TwoPens();
        rig.device.m_nToolChangeMode = 3;
        EXPECT_EQ(Walk(rig, drawing, 2), ReadFixture("points_pen2_lang02.plt"));
    }
}

TEST(WriterDrawingWalk, PointsReachAMillAndASingleColourWalkLeavesOthersOut)
{
    CDrawing drawing;
    FillDrawing(drawing);
    {
        Rig rig(kDeviceMiller, 19);
        rig.SingleToolMill();
        EXPECT_EQ(Walk(rig, drawing, 0), ReadFixture("points_lang19.nc"));
    }
    Rig rig(kDeviceMiller, 19);
    rig.SingleToolMill();
    rig.writer.m_bSingleColour = TRUE;
    rig.writer.m_singleColour = kRed;
    const std::string out = Walk(rig, drawing, 0);
    EXPECT_NE(out.find("G01X30Y30Z-1F120"), std::string::npos) << out;
    EXPECT_EQ(out.find("X20Y40"), std::string::npos) << out;
}

// A point with a pen-1 outline and a pen-2 fill: each pen's walk draws a copy with the other
// part removed, and the shape itself keeps both.
TEST(WriterDrawingWalk, SplitShapesAreDrawnAsCopies)
{
    Rig rig(kDevicePenPlotter, 2);
    rig.TwoPens();
    rig.device.m_nToolChangeMode = 3;
    CShapeBrush fill;
    fill.SetSolidColour(kBlue);
    CSinglePoint point(CDPoint(20, 40), CShapePen(kPenStylePlain, 0.3, kDefaultPenPitch, kRed, 0), fill, 0,
                       kPointGeometric);
    CDrawParams ctx;
    rig.writer.PrepareContext(&ctx, 1.0, 0);
    ctx.m_map = rig.Mapping();
    ctx.m_outputWords[3] = TRUE;
    for (int pen : {1, 2}) {
        SCOPED_TRACE(pen);
        rig.Clear();
        rig.writer.ResetForPass(0);
        ctx.m_outputWords[4] = pen;
        EXPECT_EQ(rig.writer.SelectToolForShape(&point, &ctx), 1);
        EXPECT_NE(rig.Out().find("SP" + std::to_string(pen)), std::string::npos) << rig.Out();
        EXPECT_NE(rig.Out().find("PD800,1600"), std::string::npos) << rig.Out();
        EXPECT_EQ(point.GetPen().m_colour, kRed);
        EXPECT_TRUE(point.GetBrush().IsSolid());
    }
    EXPECT_EQ(rig.writer.IsShapeIncluded(&point, &ctx), 1);  // the outline is pen 1's
}

TEST(WriterFillAdjustment, SolidBecomesHatchingAtThePenOfTheSmallerSide)
{
    Rig rig(kDevicePenPlotter, 2);
    rig.TwoPens();
    CPlotterPen* blue = nullptr;
    for (POSITION pos = rig.Plotter().m_pens.GetHeadPosition(); pos;) {
        auto* pen = static_cast<CPlotterPen*>(rig.Plotter().m_pens.GetNext(pos));
        if (pen->m_colour == kBlue)
            blue = pen;
    }
    ASSERT_NE(blue, nullptr);
    blue->m_dDiameter = 0.5;
    CDrawParams ctx;
    rig.writer.PrepareContext(&ctx, 2.0, 0);
    const CDRect extent(10, 50, 40, 30);   // 30 wide, 20 high
    CShapePen pen;
    CShapeBrush brush;
    brush.SetSolidColour(kBlue);
    ASSERT_EQ(rig.writer.AdjustPenAndBrush(extent, &ctx, pen, brush), 1);
    ASSERT_TRUE(brush.IsHatch());
    EXPECT_EQ(brush.GetFillColour(), kBlue);
    double size = 0, spacing = 0;
    ASSERT_TRUE(rig.device.GetPenSize(10, static_cast<int>(kBlue), size, spacing));
    CShapePen hatchPen;
    ASSERT_TRUE(brush.GetFillPen(&hatchPen));
    EXPECT_DOUBLE_EQ(hatchPen.m_width, 2 * size);
    double gap = 0;
    ASSERT_TRUE(brush.GetFillSpacing(&gap));
    EXPECT_DOUBLE_EQ(gap, 2 * spacing);
    CDPoint origin;
    ASSERT_TRUE(brush.GetFillOrigin(&origin));
    EXPECT_DOUBLE_EQ(origin.x, 10);
    EXPECT_DOUBLE_EQ(origin.y, 30);

    // Fills a pen can draw stay as they are.
    CShapeBrush hatch;
    hatch.SetHatch();
    EXPECT_EQ(rig.writer.AdjustPenAndBrush(extent, &ctx, pen, hatch), 0);
    EXPECT_TRUE(hatch.IsHatch());
}

}  // namespace

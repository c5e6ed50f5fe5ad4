/*
 * Checks which parts of a shape the writer draws in a given pass: the whole, the outline, the fill
 * or nothing. Each test sets up a rig for one device kind and language, describes the pass in a
 * CWriterPassContext, then queries SelectToolFor and IsOutlineExcluded. SelectToolFor also leaves
 * a tool selected, so the checks on the current pen or tool depend on the call before them.
 */
#include <gtest/gtest.h>

#include "tests/output/writer/writerrig.h"

using namespace writertest;

namespace {

CShapePen Pen(COLORREF colour)
{
    CShapePen pen;
    pen.SetPlainColour(colour);
    pen.m_width = 0.3;
    return pen;
}

CShapeBrush Fill(int kind, COLORREF colour)
{
    CShapeBrush brush;
    if (kind == 1)
        brush.SetSolid();
    else if (kind == 2)
        brush.SetHatch();
    else if (kind == 5)
        brush.SetPattern();
    // A pattern ignores the colour argument, which is why callers pass 0 with kind 5.
    if (kind == 1 || kind == 2)
        brush.SetFillColour(colour);
    return brush;
}

const CDRect kExtent(0, 10, 10, 0);

TEST(WriterFilters, PlotterPenPasses)
{
    Rig rig(kDevicePenPlotter, 2);
    rig.TwoPens();
    CWriterPassContext pass2;
    pass2.m_bPenPass = TRUE;
    // Red is drawn by pen 1 and blue by pen 2, so this pass keeps only the blue parts: a red
    // outline with a blue fill gives FillOnly.
    pass2.m_nPassPen = 2;
    CPlotterLanguage& w = rig.writer;
    const CShapeBrush none;
    CShapePen invisible;
    invisible.SetInvisible();
    EXPECT_EQ(w.SelectToolFor(Pen(kRed), none, kExtent, pass2), ShapeOutput::Skip);
    EXPECT_TRUE(w.IsOutlineExcluded(Pen(kRed), pass2));
    EXPECT_FALSE(w.IsOutlineExcluded(Pen(kBlue), pass2));
    EXPECT_EQ(w.SelectToolFor(Pen(kRed), Fill(1, kBlue), kExtent, pass2), ShapeOutput::FillOnly);
    EXPECT_EQ(w.SelectToolFor(Pen(kBlue), Fill(1, kRed), kExtent, pass2), ShapeOutput::OutlineOnly);
    EXPECT_EQ(w.SelectToolFor(invisible, none, kExtent, pass2), ShapeOutput::Skip);
    // A pattern fill belongs to every walk; its outline only to its own pen's. (Checked once
    // the fills offer pattern fills.)
    if (Fill(5, 0).IsPattern()) {
        EXPECT_EQ(w.SelectToolFor(Pen(kRed), Fill(5, 0), kExtent, pass2), ShapeOutput::FillOnly);
        EXPECT_EQ(w.SelectToolFor(Pen(kBlue), Fill(5, 0), kExtent, pass2), ShapeOutput::Whole);
    }
    // Without pen passes everything draws, with its pen selected.
    EXPECT_EQ(w.SelectToolFor(Pen(kBlue), none, kExtent, CWriterPassContext()), ShapeOutput::Whole);
    EXPECT_EQ(rig.device.GetCurrentPenNumber(), 2);
}

TEST(WriterFilters, MillColourWalks)
{
    Rig rig(kDeviceMiller, 19);
    CWriterPassContext red;
    red.m_bSingleColour = TRUE;
    // A single-colour walk keeps what matches: outline and fill are tested separately against red,
    // and Skip results when neither matches.
    red.m_singleColour = kRed;
    CPlotterLanguage& w = rig.writer;
    EXPECT_EQ(w.SelectToolFor(Pen(kRed), Fill(1, kBlue), kExtent, red), ShapeOutput::OutlineOnly);
    EXPECT_EQ(w.SelectToolFor(Pen(kBlue), Fill(2, kRed), kExtent, red), ShapeOutput::FillOnly);
    EXPECT_EQ(w.SelectToolFor(Pen(kBlue), CShapeBrush(), kExtent, red), ShapeOutput::Skip);
    EXPECT_EQ(w.SelectToolFor(Pen(kRed), Fill(1, kRed), kExtent, red), ShapeOutput::Whole);
    EXPECT_TRUE(w.IsOutlineExcluded(Pen(kBlue), red));
    EXPECT_FALSE(w.IsOutlineExcluded(Pen(kBlue), CWriterPassContext()));
}

TEST(WriterFilters, CutterColourList)
{
    Rig rig(kDeviceCutter, 14);
    rig.TwoPens();
    CWriterPassContext ctx;
    // This list works the other way round: a listed colour loses its outline, while a solid fill
    // in that same red is still drawn.
    ctx.m_colourList = {kRed};
    CPlotterLanguage& w = rig.writer;
    EXPECT_EQ(w.SelectToolFor(Pen(kRed), Fill(1, kRed), kExtent, ctx), ShapeOutput::FillOnly);
    EXPECT_EQ(w.SelectToolFor(Pen(kRed), CShapeBrush(), kExtent, ctx), ShapeOutput::Skip);
    EXPECT_TRUE(w.IsOutlineExcluded(Pen(kRed), ctx));
    EXPECT_EQ(w.SelectToolFor(Pen(kBlue), CShapeBrush(), kExtent, ctx), ShapeOutput::Whole);
    // The cutter's current tool is the colour value itself, not a pen number.
    EXPECT_EQ(w.m_nCurrentTool, static_cast<int>(kBlue));
}

}  // namespace

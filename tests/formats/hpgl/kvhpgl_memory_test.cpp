// The HP-GL reader running out of memory at every allocation in turn: it refuses the file whole
// with the allocation message and leaves the drawing as it was, or reads all of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/formats/hpgl/hpgltestsupport.h"
#include "tests/shapes/compound/refusedallocation.h"

using namespace hpgltest;

namespace {
// Everything the reading needs is made before the refusals are armed.
struct Reading {
    std::string text;
    CDrawing drawing;
    CMemFile file;
    CArchive ar;
    CKVHPGL hpgl;
    CShapePen pen;
    CShapeBrush brush;
    explicit Reading(const std::string& t) : text(t), file(text.data(), text.size()), ar(&file, CArchive::load)
    {
        drawing.m_lineTypes.ResetToDefaults();
        pen.SetDefault();
    }
};
}  // namespace

TEST(HpglMemory, RunningOutRefusesTheWholeFile)
{
    // No label: the text layout does not yet give way to a refused allocation.
    const std::string text = "PU0,0;PD400,0,400,400;CI100;FT3,40;RA800,800;WG200,0,90;"
                             "PM0;PD0,800,800,0;PM2;FP;EP;";
    int full = 0;
    {
        CDrawing drawing;
        ASSERT_EQ(Import(text, drawing), 0);
        full = drawing.m_shapes.CountShapes();
        ASSERT_GT(full, 5);
    }
    int result = 0;
    const int refused = refusal::EveryAllocationFails(
        [&text] { return std::make_unique<Reading>(text); },
        [&result](std::unique_ptr<Reading>& r) {
            result = r->hpgl.Import(r->ar, r->text.size(), 100.0, &r->drawing, kLayer, r->pen, r->brush, FALSE);
        },
        [&result, full](std::unique_ptr<Reading>& r, bool hit) {
            const int count = r->drawing.m_shapes.CountShapes();
            if (!hit) {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(count, full);
            } else if (result == kHpglNoObject) {
                EXPECT_EQ(count, 0);
            } else {
                // A refusal the shapes took in their stride: the file was read whole.
                EXPECT_EQ(result, 0);
                EXPECT_EQ(count, full);
            }
        });
    EXPECT_GT(refused, 0);
}

TEST(HpglMemory, APlotPastItsMemoryIsRefusedWholeAndTheDrawingKept)
{
    // A thousand strokes of one pen-down run, then a circle and a polygon fill.
    std::string text = "IN;SP1;PU0,0;PD";
    for (int i = 1; i <= 1000; ++i)
        text += std::to_string(i * 10) + "," + std::to_string(i % 2 * 100) + (i < 1000 ? "," : ";");
    text += "CI50;PM0;PD0,800,800,0;PM2;FP;";
    CDrawing drawing;
    drawing.m_lineTypes.ResetToDefaults();
    CShapePen pen;
    pen.SetDefault();
    CShapeBrush none;
    drawing.AddShape(new CLine(CDPoint(0, 0), CDPoint(1, 1), &pen, &none, kLayer));

    // What the whole plot takes, measured by a reading with room to spare.
    std::uint64_t whole = 0;
    {
        CDrawing all;
        ASSERT_EQ(Import(text, all), 0);
        for (CShape* s : Shapes(all))
            whole += CKVHPGL::ShapeBytes(*s);
        ASSERT_GT(all.m_shapes.CountShapes(), 1000);
    }
    for (const std::uint64_t limit : {std::uint64_t{0}, whole / 2, whole - 1}) {
        CKVHPGL hpgl;
        hpgl.m_shapeBytesLimit = limit;
        EXPECT_EQ(Import(text, drawing, hpgl), kHpglNoObject) << limit;
        ASSERT_EQ(drawing.m_shapes.CountShapes(), 1) << limit;
    }
    CKVHPGL roomy;
    roomy.m_shapeBytesLimit = whole + whole / 2;
    EXPECT_EQ(Import(text, drawing, roomy), 0);
    EXPECT_GT(drawing.m_shapes.CountShapes(), 1000);
}

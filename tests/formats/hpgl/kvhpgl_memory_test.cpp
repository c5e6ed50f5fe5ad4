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

// The metafile reader running out of memory at every allocation in turn: it refuses the file
// whole with the allocation message and leaves the drawing as it was, or reads all of it.
#include <gtest/gtest.h>

#include <memory>

#include "tests/formats/wmf/wmftestsupport.h"
#include "tests/shapes/compound/refusedallocation.h"

using namespace wmftest;

namespace {
// Everything the reading needs is made before the refusals are armed.
struct Reading {
    CMetafileReader metafile;
    CDrawing drawing;
    CKVWMF wmf;
    CShapePen pen;
    CShapeBrush brush;
    explicit Reading(const Bytes& bytes)
    {
        EXPECT_EQ(metafile.Read(bytes.data(), bytes.size()), 0);
        drawing.m_lineTypes.ResetToDefaults();
        pen.SetDefault();
    }
};
}  // namespace

TEST(WmfMemory, RunningOutRefusesTheWholeFile)
{
    const Bytes bytes = MetricEmf({
        {39, {1, 2, 0xFF, 0}}, {37, {1}},
        Poly(4, {{0, 0}, {3000, 0}, {3000, 3000}}),
        Poly(3, {{0, 0}, {3000, 0}, {3000, 3000}}),
        {43, {1000, 2000, 5000, 4000}},
        {42, {1000, 2000, 5000, 4000}},
        {59, {}}, {27, {0, 0}}, {54, {2000, 0}}, {54, {2000, 2000}}, {60, {}}, {62, {}},
    });
    int full = 0;
    {
        CDrawing drawing;
        ASSERT_EQ(Import(bytes, drawing), 0);
        full = drawing.m_shapes.CountShapes();
        ASSERT_GT(full, 3);
    }
    int result = 0;
    const int refused = refusal::EveryAllocationFails(
        [&bytes] { return std::make_unique<Reading>(bytes); },
        [&result](std::unique_ptr<Reading>& r) {
            result = r->wmf.ImportEnhMetaFile(r->metafile, 100.0, &r->drawing, kLayer, r->pen, r->brush);
        },
        [&result, full](std::unique_ptr<Reading>& r, bool hit) {
            const int count = r->drawing.m_shapes.CountShapes();
            if (!hit) {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(count, full);
            } else if (result == kWmfNoObject) {
                EXPECT_EQ(count, 0);
            } else {
                // A refusal the shapes took in their stride: the file was read whole.
                EXPECT_EQ(result, 0);
                EXPECT_EQ(count, full);
            }
        });
    EXPECT_GT(refused, 0);
}

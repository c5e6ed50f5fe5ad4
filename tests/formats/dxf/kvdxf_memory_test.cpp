// Running out of memory while an import makes the copies of its inserted blocks: the file is
// refused with the allocation message and the drawing stays as it was, or every copy comes in.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shapes/compound/group.h"
#include "tests/formats/dxf/dxftestsupport.h"
#include "tests/shapes/compound/refusedallocation.h"

using namespace dxftest;

namespace {
// What an import made, whatever form its pieces took: a poly-line may come in as one poly-curve
// or, when the poly-curve could not be made, as the path of its segments.
struct Made {
    std::size_t groups = 0;
    double length = 0.0;
};

void Measure(const CShapeList& list, Made& made)
{
    for (CShape* s : Shapes(list)) {
        if (auto* group = dynamic_cast<CGroup*>(s)) {
            ++made.groups;
            Measure(group->GetMembers(), made);
        } else {
            made.length += s->GetLength();
        }
    }
}

Made MadeIn(const CShapeList& list)
{
    Made made;
    Measure(list, made);
    return made;
}

// Everything one import needs, made before the allocations are counted.
struct Reading {
    explicit Reading(const std::string& text) : file(text.data(), text.size()), ar(&file, CArchive::load)
    {
        WithDefaultLineTypes(drawing);
        dxf.m_mmFlag = 1;
        pen.SetDefault();
    }
    int Run(std::size_t length) { return dxf.Import(ar, length, 100.0, &drawing, 1, pen, brush); }
    CDrawing drawing;
    CMemFile file;
    CArchive ar;
    CKVDXF dxf;
    CShapePen pen;
    CShapeBrush brush;
};
}  // namespace

TEST(DxfMemory, CopiesOfInsertsThatCannotBeMadeRefuseTheFile)
{
    // A line and a polyline in A; B holds A twice as an array; B is inserted three by two.
    const std::string text =
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nA\n10\n0\n20\n0\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n"
        "0\nLWPOLYLINE\n10\n0\n20\n0\n10\n1\n20\n1\n10\n2\n20\n0\n0\nENDBLK\n"
        "0\nBLOCK\n2\nB\n10\n0\n20\n0\n0\nINSERT\n2\nA\n10\n1\n20\n1\n70\n2\n44\n5\n0\nENDBLK\n0\nENDSEC\n" +
        Entities("0\nINSERT\n2\nB\n10\n0\n20\n0\n70\n3\n71\n2\n44\n20\n45\n20\n");
    Made whole;
    {
        Reading complete(text);
        ASSERT_EQ(complete.Run(text.size()), 0);
        whole = MadeIn(complete.drawing.m_shapes);
        // The outer group, and six copies of B: each a group of two copies of A's two shapes.
        ASSERT_EQ(whole.groups, 1u + 6u);
        ASSERT_GT(whole.length, 0.0);
    }
    int result = 0;
    const int refused = refusal::EveryAllocationFails(
        [&] { return std::make_unique<Reading>(text); },
        [&](std::unique_ptr<Reading>& reading) { result = reading->Run(text.size()); },
        [&](std::unique_ptr<Reading>& reading, bool hit) {
            if (result == 0) {
                const Made made = MadeIn(reading->drawing.m_shapes);
                EXPECT_EQ(made.groups, whole.groups) << "refused: " << hit;
                EXPECT_NEAR(made.length, whole.length, 1e-6 * whole.length) << "refused: " << hit;
            } else {
                EXPECT_EQ(result, kDxfNoObject);
                EXPECT_EQ(reading->drawing.m_shapes.CountShapes(), 0);
            }
        });
    EXPECT_GT(refused, 0);
}

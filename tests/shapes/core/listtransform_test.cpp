/*
 * Checks how a list arranges copies of its source shapes, and how it files the result of each
 * single transform. The arranging calls fill an empty list from a source list, so every case
 * starts with a fresh target and can reuse the same source. CombineResult is called once per shape
 * and carries its count and stop flag from call to call.
 */
#include <gtest/gtest.h>

#include "shapes/core/shapelist.h"
#include "shapes/core/transformparams.h"
#include "testshapes.h"

namespace {
CShape* Box(double left, double width, double bottom = 0.0, double height = 10.0)
{
    // The line is the diagonal of the box, so its extent is the box itself.
    return new TestLine(CDPoint(left, bottom), CDPoint(left + width, bottom + height));
}

std::vector<double> Lefts(const CShapeList& list)
{
    std::vector<double> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // A list may hold empty entries, which are skipped here.
        if (CShape* s = list.GetNextShape(pos))
            out.push_back(s->DisplayExtent().left);
    }
    return out;
}
}  // namespace

TEST(Arrange, DistributeAlignAndSameSize)
{
    CShapeListD source;
    source.AddShape(Box(30, 10));
    source.AddShape(Box(0, 10));
    source.AddShape(Box(90, 10));
    CTransformParams params;
    // Starts at -1 so that the 0 checked below must have been written by the call.
    int code = -1;

    CShapeListD lefts;
    EXPECT_EQ(lefts.Distribute(nullptr, &source, 0, TRUE, &params, 0, &code), 3);
    EXPECT_EQ(code, 0);
    // The outer shapes stay and the middle one goes halfway between 0 and 90. The results keep the
    // source order, not the order along the axis.
    EXPECT_EQ(Lefts(lefts), (std::vector<double>{45, 0, 90}));

    CShapeListD gaps;
    gaps.Distribute(nullptr, &source, 3, TRUE, &params, 0, &code);
    EXPECT_EQ(Lefts(gaps), (std::vector<double>{45, 0, 90}));   // gaps of 35

    std::unique_ptr<CShape> reference(Box(-5, 20, 0, 40));
    CShapeListD aligned;
    aligned.Align(reference.get(), &source, 0, FALSE, &params, 0, &code);
    EXPECT_EQ(Lefts(aligned), (std::vector<double>{-5, -5, -5}));

    CShapeListD sized;
    sized.SameSize(reference.get(), &source, 0, FALSE, &params, 0, &code);
    const CShape* first = sized.GetFirstShape();
    // Only the width comes from the reference; the height stays 10 although the reference is 40
    // high.
    EXPECT_DOUBLE_EQ(first->DisplayExtent().Width(), 20.0);
    EXPECT_DOUBLE_EQ(first->DisplayExtent().Height(), 10.0);
}

TEST(CombineResult, ModesDecideWhatFailuresLeave)
{
    TestLine source(CDPoint(0, 0), CDPoint(1, 1));

    // Mode 1: a shape the operation cannot take is kept as an unchanged copy.
    CShapeListD out;
    int count = 0, stop = 0, code = kResultCannotApply;
    CShape* made = nullptr;
    out.CombineResult(1, &code, &source, &made, &count, &stop);
    EXPECT_EQ(count, 1);
    ASSERT_NE(out.GetFirstShape(), nullptr);
    EXPECT_TRUE(out.GetFirstShape()->IsSameAs(&source, 0));

    // Mode 0 appends an empty entry for a missing result.
    code = kResultNotSupported;
    made = nullptr;
    out.CombineResult(0, &code, &source, &made, &count, &stop);
    EXPECT_EQ(out.GetCount(), 2);
    EXPECT_EQ(stop, 0);

    // Mode 2: a failure takes back everything this transform produced and stops.
    CShapeListD undo;
    undo.AddShape(new TestLine(CDPoint(5, 5), CDPoint(6, 6)));   // there before the transform
    // The count covers this transform alone: the first call adds one shape, the failing call
    // removes just that one, and the older shape remains.
    count = 0;
    code = 0;
    made = new TestLine(CDPoint(0, 0), CDPoint(2, 2));
    undo.CombineResult(2, &code, &source, &made, &count, &stop);
    code = kResultCannotApply;
    made = nullptr;
    undo.CombineResult(2, &code, &source, &made, &count, &stop);
    EXPECT_EQ(stop, 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(undo.GetCount(), 1);

    // Codes 1 and 5 stop every mode.
    code = kResultAborted;
    made = nullptr;
    undo.CombineResult(3, &code, &source, &made, &count, &stop);
    EXPECT_EQ(stop, 1);
}

// Records that hold records (shapes in groups, paths and 3D shapes, shapes in pattern fills) share one bound
// on how deep a file may nest them, whatever the mix: a hostile file is refused as damaged
// instead of running the reader off the end of its stack.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "fills/shapebrush.h"
#include "fills/tilefillvar.h"
#include "foundation/kvoblist.h"
#include "shapes/compound/group.h"
#include "shapes/compound/persp.h"
#include "shapes/lines/line.h"
#include "tests/support/archiveio.h"
#include "tests/support/recordfixture.h"

namespace {

const CShapePen kPen(kPenStylePlain, 0.5, 10.0, RGB(255, 0, 0), 0);

CLine* PlainLine() { return new CLine(CDPoint(0, 0), CDPoint(2, 0), &kPen, nullptr, 3); }

// Wraps a shape in one more level of the given kind.
using Wrap = std::function<CShape*(CShape*)>;

CShape* InPatternFill(CShape* inner)
{
    CShapeBrush brush;
    brush.SetPattern();
    static_cast<CPatternFillVar*>(brush.EditFill())->m_pattern.reset(inner);
    CLine* holder = PlainLine();
    holder->SetBrush(brush);
    return holder;
}

CShape* InGroup(CShape* inner)
{
    auto* group = new CGroup;
    group->AddMember(inner);
    return group;
}

CShape* InExtrusion(CShape* inner)
{
    CShapeListD selection;
    selection.AddShape(inner);
    const CDPoint points[] = {CDPoint(0, 0), CDPoint(1, 3)};
    auto* persp = new CPersp(kPerspExtrude, points, &selection, CPerspSettings{}, kPen, 1);
    persp->Recalc();
    return persp;
}

// A line nested `depth` times by the wraps taken in turn, stored and loaded back as a group.
bool RefusedAtDepth(const std::vector<Wrap>& wraps, int depth)
{
    CShape* shape = PlainLine();
    for (int level = 0; level < depth; ++level)
        shape = wraps[static_cast<std::size_t>(level) % wraps.size()](shape);
    CGroup outer;
    outer.AddMember(shape);
    const archiveio::Bytes bytes = archiveio::Store(outer);
    return recordfixture::Refused<CGroup>(bytes);
}

TEST(RecordNesting, EveryMixOfNestedRecordsSharesOneBound)
{
    EXPECT_FALSE(RefusedAtDepth({InGroup}, 5));
    EXPECT_FALSE(RefusedAtDepth({InGroup}, kMaxRecordNesting / 2));
    EXPECT_TRUE(RefusedAtDepth({InGroup}, 2 * kMaxRecordNesting));
}

TEST(RecordNesting, PatternFillsOfPatternFillsHaveTheBoundOfMultiplyingRecords)
{
    // Every level of a pattern is drawn into the tiles of the one around it: a few levels are
    // read, far fewer than of plain groups, whether groups lie between them or not.
    EXPECT_FALSE(RefusedAtDepth({InPatternFill}, kMaxMultiplyingNesting));
    EXPECT_TRUE(RefusedAtDepth({InPatternFill}, kMaxMultiplyingNesting + 1));
    EXPECT_FALSE(RefusedAtDepth({InPatternFill, InGroup}, 2 * kMaxMultiplyingNesting));
    EXPECT_TRUE(RefusedAtDepth({InPatternFill, InGroup}, 2 * kMaxMultiplyingNesting + 2));
}

TEST(RecordNesting, ThreeDShapesOfThreeDShapesHaveABoundOfTheirOwn)
{
    // Each level of an extrusion of an extrusion doubles what it draws, so far fewer levels are
    // read than of other records; the bound is met long before memory runs short.
    EXPECT_FALSE(RefusedAtDepth({InExtrusion}, kPerspMaxLoadNesting));
    EXPECT_TRUE(RefusedAtDepth({InExtrusion}, kPerspMaxLoadNesting + 1));
    EXPECT_TRUE(RefusedAtDepth({InExtrusion, InGroup}, 2 * kPerspMaxLoadNesting + 2));
    // 3D shapes and pattern fills count together.
    EXPECT_TRUE(RefusedAtDepth({InExtrusion, InPatternFill}, kMaxMultiplyingNesting + 1));
}

}  // namespace

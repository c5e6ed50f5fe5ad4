// Boundary Fill and Clip Path by Boundary driven through a fake tool context, without a
// document: the traced region made into a fill or a clip path, the islands question, and a
// trace that finds nothing.
#include <vector>

#include <gtest/gtest.h>

#include "document/core/makepcbconst.h"
#include "document/tools/boundaryids.h"
#include "document/tools/boundarytools.h"
#include "faketoolcontext.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/lines/line.h"

namespace {

class BoundaryToolsFakeTest : public ::testing::Test {
protected:
    // A closed square path, as the tracer hands a region over.
    CPath* Square(int kind)
    {
        auto* path = new CPath(&pen, &brush, ctx.CurrentLayer(), kind);
        const CDPoint corners[] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
        for (int i = 0; i < 4; ++i) {
            CLine side(corners[i], corners[(i + 1) % 4], &pen, &brush, ctx.CurrentLayer());
            path->AddFlattened(static_cast<CShape*>(side.Duplicate()));
        }
        path->Recalc();
        return path;
    }
    template <class T>
    std::vector<T*> ShapesOf()
    {
        std::vector<T*> out;
        for (POSITION pos = ctx.drawing.m_shapes.GetHeadPosition(); pos;)
            if (auto* s = dynamic_cast<T*>(ctx.drawing.m_shapes.GetNextShape(pos)))
                out.push_back(s);
        return out;
    }

    CShapePen pen;
    CShapeBrush brush;
    FakeToolContext ctx;
    CBoundaryTools tools;
};

// No islands: the region becomes a fill with the boundary fill's pen and fill, and the tool
// waits for the next region; a trace that finds nothing is told and adds nothing.
TEST_F(BoundaryToolsFakeTest, FillTakesTheTracedRegionOrTellsWhyNot)
{
    ctx.variables.m_bfillPen.SetPlainColour(0);
    tools.OnBoundaryFill(ctx);
    EXPECT_EQ(ctx.tool, kToolBoundaryFill);
    EXPECT_EQ(ctx.prompts.back(), kPromptLocateFillEdge);
    EXPECT_TRUE(ctx.picking);
    EXPECT_EQ(ctx.step, 1);

    ctx.traceMessage = kStrNotClosedBoundary;
    ctx.Press(CDPoint(5, 20));
    tools.OnBoundaryFill(ctx);
    EXPECT_EQ(ctx.messages, std::vector<int>{kStrNotClosedBoundary});
    EXPECT_TRUE(ShapesOf<CPath>().empty());
    EXPECT_EQ(ctx.step, 1);

    ctx.messages.clear();
    ctx.boundary = Square(kPathDrawing);
    ctx.answers = {IDNO};
    ctx.Press(CDPoint(5, 20));
    tools.OnBoundaryFill(ctx);
    EXPECT_EQ(ctx.messages, std::vector<int>{kStrAnyIslands});
    const auto fills = ShapesOf<CShape>();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_FALSE(fills[0]->GetPen().IsNone());
    EXPECT_EQ(ctx.addedBeneathBoundary, 0);
    EXPECT_EQ(ctx.previews[0], nullptr);
    EXPECT_EQ(ctx.waitDepth, 0);
    EXPECT_EQ(ctx.step, 1);
}

// A fill without an outline goes beneath the shapes that bound it.
TEST_F(BoundaryToolsFakeTest, AFillWithoutAnOutlineGoesBeneathItsBoundary)
{
    ctx.variables.m_bfillPen.SetInvisible();
    tools.OnBoundaryFill(ctx);
    ctx.boundary = Square(kPathDrawing);
    ctx.answers = {IDNO};
    ctx.Press(CDPoint(5, 20));
    tools.OnBoundaryFill(ctx);
    EXPECT_EQ(ctx.addedBeneathBoundary, 1);
}

// The region becomes a selected clip path after the islands question; Cancel ends the tool.
TEST_F(BoundaryToolsFakeTest, ClipPathFromTheTracedRegion)
{
    tools.OnClipPathFromBoundary(ctx);
    EXPECT_EQ(ctx.prompts.back(), kPromptLocateClipBoundary);
    ctx.boundary = Square(kPathClip);
    ctx.answers = {IDNO};
    ctx.Press(CDPoint(5, 20));
    tools.OnClipPathFromBoundary(ctx);
    const auto paths = ShapesOf<CPath>();
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_TRUE(ctx.selection.ContainsShape(paths[0]));
    EXPECT_EQ(ctx.messages, (std::vector<int>{kStrClipAnyIslands, kStrClipPathCreated}));
    EXPECT_EQ(ctx.toolsEnded, 1);
    EXPECT_EQ(ctx.waitDepth, 0);
}

}  // namespace

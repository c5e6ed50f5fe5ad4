// The transform, distort and mould tools driven through a fake tool context, without a
// document: the steps and what they ask of the context, and the shapes they leave.
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/tools/toolids.h"
#include "document/core/docids.h"
#include "document/core/makepcbconst.h"
#include "document/tools/boundaryids.h"
#include "document/tools/distortids.h"
#include "document/tools/transformids.h"
#include "document/tools/transformtools.h"
#include "faketoolcontext.h"
#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "kinds/registerkinds.h"
#include "shapes/core/shapeids.h"
#include "shapes/lines/line.h"

namespace {

// Each test gets a new fixture, so ctx starts clean, but within a test its counters and lists keep
// growing across steps. The expected undo, restart and beep counts are therefore running totals.
// One CTransformTools serves every context a test makes.
class TransformToolsTest : public ::testing::Test {
protected:
    TransformToolsTest() { RegisterShapeKinds(); }

    // Returns the pointer handed to the context, so a test can later tell whether the drawing
    // still holds that very object or a new one in its place.
    CLine* AddSelectedLine(const CDPoint& a, const CDPoint& b)
    {
        return ctx.AddSelected(new CLine(a, b, &pen, &brush, 1));
    }
    std::vector<CLine*> Lines() const
    {
        std::vector<CLine*> out;
        // A shape that is not a CLine enters the list as null instead of being skipped. The size
        // thus still counts every shape in the drawing, and ExpectLine reports the null.
        for (POSITION pos = ctx.drawing.m_shapes.GetHeadPosition(); pos;)
            out.push_back(dynamic_cast<CLine*>(ctx.drawing.m_shapes.GetNextShape(pos)));
        return out;
    }
    static void ExpectLine(const CLine* line, const CDPoint& start, const CDPoint& end)
    {
        // This ASSERT leaves only the helper, not the calling test; it keeps the lines below from
        // dereferencing null.
        ASSERT_NE(line, nullptr);
        EXPECT_LT(line->Start().Distance(start), 1e-6) << line->Start().x << "," << line->Start().y;
        EXPECT_LT(line->End().Distance(end), 1e-6) << line->End().x << "," << line->End().y;
    }
    // The press has to be stored in the context before the tool runs. Move does the same
    // separately because OnTransform also takes a kind, which this pointer type cannot carry.
    void Click(const CDPoint& at, void (CTransformTools::*entry)(CToolContext&))
    {
        ctx.Press(at);
        (tools.*entry)(ctx);
    }
    void Move(const CDPoint& at)
    {
        ctx.Press(at);
        tools.OnTransform(ctx, TransformKind::kMove);
    }

    CShapePen pen;
    CShapeBrush brush;
    FakeToolContext ctx;
    CTransformTools tools;
};

TEST_F(TransformToolsTest, EveryCommandRefusesAnEmptySelectionUnlessTheToolIsBeingLeft)
{
    struct Case {
        const char* name;
        void (*run)(CTransformTools&, CToolContext&);
        int event;
        std::vector<int> messages;
    };
    const auto move = [](CTransformTools& t, CToolContext& c) { t.OnTransform(c, TransformKind::kMove); };
    const auto matrix = [](CTransformTools& t, CToolContext& c) { t.OnMatrixTransformation(c); };
    const auto mould = [](CTransformTools& t, CToolContext& c) { t.OnMould(c); };
    // The last row differs in its event alone: leaving the tool with nothing selected gives no
    // message, yet the tool must still finish and end exactly once, as in the other rows.
    for (const Case& c : {Case{"move", move, kEventNone, {kMsgNothingToTransform}},
                          Case{"matrix", matrix, kEventNone, {kMsgNothingToTransform}},
                          Case{"mould", mould, kEventNone, {kMsgNothingToTransform}},
                          Case{"move left", move, kEventLeaveTool, {}}}) {
        SCOPED_TRACE(c.name);
        FakeToolContext fresh;
        fresh.event = c.event;
        c.run(tools, fresh);
        EXPECT_EQ(fresh.messages, c.messages);
        EXPECT_EQ(fresh.step, kFinishedStep);
        EXPECT_EQ(fresh.toolsEnded, 1);
        EXPECT_EQ(fresh.dialogsRun, 0);
    }
}

TEST_F(TransformToolsTest, MoveReplacesTheSelectionOrAddsRepeatedCopiesAndStaysArmed)
{
    CLine* source = AddSelectedLine({0, 0}, {2, 0});
    ctx.variables.m_moveRepeat = 0;
    // A call with no press before it arms the tool: it asks for the reference point, and only the
    // next press supplies one.
    tools.OnTransform(ctx, TransformKind::kMove);
    EXPECT_EQ(ctx.prompts, std::vector<int>{kPromptLocateReferencePoint});
    Move({0, 0});
    EXPECT_EQ(ctx.step, 2);
    EXPECT_EQ(ctx.rubberFrom.Distance(CDPoint(0, 0)), 0.0);
    // The same point again cannot say where to: a beep, and the tool still waits.
    Move({0, 0});
    EXPECT_EQ(ctx.beeps, 1);
    EXPECT_EQ(ctx.step, 2);
    // The offset runs from the first point to this one, (5,1) - (0,0), so the line (0,0)-(2,0)
    // lands on (5,1)-(7,1). With Repeat off the source leaves the drawing and is found in
    // ctx.replaced.
    Move({5, 1});
    ASSERT_EQ(Lines().size(), 1u);
    ExpectLine(Lines()[0], {5, 1}, {7, 1});
    EXPECT_TRUE(ctx.selection.ContainsShape(Lines()[0]));
    EXPECT_TRUE(ctx.replaced.ContainsShape(source));
    EXPECT_EQ(ctx.undoSteps, 1);
    EXPECT_EQ(ctx.restarts, 1);
    // A depth of zero means every wait state begun during the move was ended again.
    EXPECT_EQ(ctx.waitDepth, 0);

    // Repeat: three copies, each one further on; the moved line stays selected.
    CLine* moved = Lines()[0];
    ctx.variables.m_moveRepeat = 1;
    ctx.variables.m_moveCount = 3;
    tools.OnTransform(ctx, TransformKind::kMove);
    Move({5, 1});
    Move({6, 1});
    const std::vector<CLine*> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], moved);
    // The offset is (6,1) - (5,1) = (1,0), and copy i lies i offsets from the source: the third
    // runs from (8,1) to (10,1). The source itself stays first in the list.
    for (int i = 1; i <= 3; ++i)
        ExpectLine(lines[static_cast<size_t>(i)], {5.0 + i, 1}, {7.0 + i, 1});
    EXPECT_EQ(ctx.selection.CountShapes(), 1);
    EXPECT_TRUE(ctx.selection.ContainsShape(moved));
    // One more than after the plain move: the three copies together cost a single undo step.
    EXPECT_EQ(ctx.undoSteps, 2);
}

// A long Repeat is counted against the object limit before the first copy, and Escape
// between copies stops it with every copy made so far taken back.
TEST_F(TransformToolsTest, ARepeatIsCountedFirstAndStopsAtEscapeBetweenCopies)
{
    struct Case {
        const char* name;
        long long room;
        int escapeAtPoll;
        size_t lines;
        std::vector<int> messages;
        int polls;
    };
    // Two lines times five copies need room for ten shapes: nine is refused before any poll, ten
    // is just enough. Polls fall between copies, so five copies make four polls. Escape at the
    // third poll comes after three copies, whose six shapes are dropped to leave the two sources;
    // a full run leaves 2 + 10 = 12. An escapeAtPoll of 0 never fires.
    for (const Case& c : {Case{"no room for 2 x 5", 9, 0, 2, {kStrObjectLimit}, 0},
                          Case{"Escape before the fourth copy", 10, 3, 2, {IDS_USER_ABORTED}, 3},
                          Case{"room for every copy", 10, 0, 12, {}, 4}}) {
        SCOPED_TRACE(c.name);
        FakeToolContext fresh;
        fresh.AddSelected(new CLine(CDPoint(0, 0), CDPoint(2, 0), &pen, &brush, 1));
        fresh.AddSelected(new CLine(CDPoint(0, 1), CDPoint(2, 1), &pen, &brush, 1));
        fresh.variables.m_moveRepeat = 1;
        fresh.variables.m_moveCount = 5;
        fresh.room = c.room;
        fresh.escapeAtPoll = c.escapeAtPoll;
        tools.OnTransform(fresh, TransformKind::kMove);
        for (const CDPoint& at : {CDPoint(0, 0), CDPoint(3, 0)}) {
            fresh.Press(at);
            tools.OnTransform(fresh, TransformKind::kMove);
        }
        EXPECT_EQ(static_cast<size_t>(fresh.drawing.m_shapes.CountShapes()), c.lines);
        // Holds for all three rows: new shapes have either gone into the drawing or been dropped,
        // with none left pending.
        EXPECT_FALSE(fresh.newShapes.HasShapes());
        EXPECT_EQ(fresh.messages, c.messages);
        EXPECT_EQ(fresh.escapePolls, c.polls);
    }
}

TEST_F(TransformToolsTest, ACancelAfterTheFirstPointAsksForItAgainAndBeforeItEndsTheTool)
{
    AddSelectedLine({0, 0}, {2, 0});
    const auto shear = [this](const CDPoint& at, int event) {
        ctx.Press(at, event);
        tools.OnTransform(ctx, TransformKind::kShear);
    };
    tools.OnTransform(ctx, TransformKind::kShear);
    shear({0, 0}, kEventLeftDown);
    ASSERT_EQ(ctx.step, 2);
    // At step 2 a cancel gives up the first point only. The step falls back to 0, so the tool must
    // be armed again below before the second cancel can meet it waiting for its first point.
    shear({0, 0}, kEventCancel);
    EXPECT_EQ(ctx.restarts, 1);
    EXPECT_EQ(ctx.step, 0);
    tools.OnTransform(ctx, TransformKind::kShear);
    shear({0, 0}, kEventCancel);
    EXPECT_EQ(ctx.step, kFinishedStep);
    EXPECT_EQ(ctx.toolsEnded, 1);
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(TransformToolsTest, DistortMapsTheSelectionOntoTheDraggedFrameOrLeavesItWhenNothingMoved)
{
    for (bool drag : {true, false}) {
        SCOPED_TRACE(drag ? "top left corner dragged up" : "clicked off at once");
        FakeToolContext fresh;
        // The line runs from the top left to the bottom right corner of its own bounds, with y
        // pointing up, so each end follows one corner of the frame. Corner 3 is the top left one.
        CLine* source = fresh.AddSelected(new CLine(CDPoint(0, 10), CDPoint(10, 0), &pen, &brush, 1));
        tools.OnDistort(fresh);
        ASSERT_TRUE(fresh.distortShown);
        EXPECT_TRUE(fresh.rightPressTaken);
        EXPECT_LT(fresh.distortCorners[3].Distance(CDPoint(0, 10)), 1e-9);
        if (drag) {
            // Dragging takes two presses: the first, on a corner, picks up that handle and goes to
            // step 2; the second drops it and returns to step 1, ready for another corner.
            fresh.Press({0, 10});
            tools.OnDistort(fresh);
            ASSERT_EQ(fresh.step, 2);
            EXPECT_EQ(fresh.draggedHandle, 3);
            fresh.Press({0, 15});
            tools.OnDistort(fresh);
            EXPECT_EQ(fresh.step, 1);
            EXPECT_LT(fresh.distortCorners[3].Distance(CDPoint(0, 15)), 1e-9);
        }
        // A right press finishes: the frame goes and the tool ends.
        fresh.Press({300, 300}, kEventRightDown);
        tools.OnDistort(fresh);
        EXPECT_FALSE(fresh.distortShown);
        EXPECT_FALSE(fresh.rightPressTaken);
        EXPECT_EQ(fresh.toolsEnded, 1);
        ASSERT_EQ(fresh.drawing.m_shapes.CountShapes(), 1);
        auto* result = dynamic_cast<CLine*>(fresh.drawing.m_shapes.GetFirstShape());
        if (drag) {
            EXPECT_NE(result, source);
            // The start sat on the dragged corner and goes with it from (0,10) to (0,15); the end
            // sat on the opposite corner, which did not move.
            ExpectLine(result, {0, 15}, {10, 0});
            EXPECT_EQ(fresh.undoSteps, 1);
        } else {
            // With the frame unchanged the very same object stays in the drawing and no undo step
            // is spent.
            EXPECT_EQ(result, source);
            EXPECT_EQ(fresh.undoSteps, 0);
        }
    }
}

TEST_F(TransformToolsTest, MouldTellsWhyNoBoundaryWasFoundAndWaitsForAnotherClick)
{
    AddSelectedLine({0, 0}, {2, 0});
    tools.OnMould(ctx);
    EXPECT_EQ(ctx.prompts, std::vector<int>{kPromptLocateFillEdge});
    EXPECT_TRUE(ctx.picking);
    for (int message : {static_cast<int>(kStrNoContinuousPath), static_cast<int>(kStrAbortedByEsc)}) {
        // The step is set by hand so that both rounds click while the tool waits for a boundary,
        // whatever the previous round left behind.
        ctx.step = 1;
        ctx.traceMessage = message;
        Click({50, 50}, &CTransformTools::OnMould);
        EXPECT_EQ(ctx.restarts, message == kStrNoContinuousPath ? 1 : 2);
    }
    // Both failures beep and restart, but they are told differently: a missing path goes out as a
    // message, while an abort by Esc shows only as the latest prompt.
    EXPECT_EQ(ctx.beeps, 2);
    EXPECT_EQ(ctx.messages, std::vector<int>{kStrNoContinuousPath});
    EXPECT_EQ(ctx.prompts.back(), kStrAbortedByEsc);
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(ctx.toolsEnded, 0);
}

} // namespace

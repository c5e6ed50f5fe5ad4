// The runner every point-by-point tool shares, driven by tables of steps that record the events
// they see; the line tools' own tests show the same protocol through real tools.
#include <utility>
#include <vector>

#include "document/tools/doctoolcontext.h"
#include "document/tools/pointtool.h"
#include "toolfixture.h"

namespace {

class PointToolTest : public ToolDocTest {
protected:
    // A step that records the event it ran with, then moves the tool to `next`.
    CToolStep Step(int step, bool start, int next)
    {
        return {step, start, false, [this, step, next](int event) {
                    seen.emplace_back(step, event);
                    doc.ToolState().step = next;
                }};
    }
    void RunAt(int step, int event, std::initializer_list<CToolStep> steps)
    {
        doc.ToolState().step = step;
        frame.m_event = event;
        seen.clear();
        CPointTool(ContextOf(doc), steps).Run();
    }

    std::vector<std::pair<int, int>> seen;
};

using Seen = std::vector<std::pair<int, int>>;

TEST_F(PointToolTest, AStepThatLandsOnAStartStepRunsItAtOnceWithTheStartEvent)
{
    // A chain tool starts again at step 0 and also at step 3, where a chain goes on.
    RunAt(2, kEventLeftDown, {Step(0, true, 1), Step(2, false, 3), Step(3, true, 4)});
    EXPECT_EQ(seen, (Seen{{2, kEventLeftDown}, {3, kEventStartStep}}));
    EXPECT_EQ(doc.ToolState().step, 4);

    RunAt(1, kEventLeftDown, {Step(0, true, 1), Step(1, false, 0)});
    EXPECT_EQ(seen, (Seen{{1, kEventLeftDown}, {0, kEventStartStep}}));
    EXPECT_EQ(doc.ToolState().step, 1);
    EXPECT_EQ(frame.m_endTool, 0);
}

TEST_F(PointToolTest, AStartStepThatCannotMoveOnWaitsAndAFinishedToolEnds)
{
    RunAt(0, kEventNone, {Step(0, true, 0)});
    EXPECT_EQ(seen, (Seen{{0, kEventNone}}));

    RunAt(1, kEventCancel, {Step(0, true, 1), Step(1, false, kFinishedStep)});
    EXPECT_EQ(seen, (Seen{{1, kEventCancel}}));
    EXPECT_EQ(frame.m_endTool, 1);

    // A step the table does not name does nothing, and the event waits.
    RunAt(7, kEventLeftDown, {Step(0, true, 1)});
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(doc.ToolState().step, 7);
}

TEST_F(PointToolTest, ATakeStepBuildsWhatItTookAndAnAcceptStepRebuildsOnReapply)
{
    struct Case {
        int event;
        bool takes;        // the click takes something
        bool canRebuild;
        int builds;        // how often the take step builds
        int step;          // where the take step leaves the tool
    };
    const Case cases[] = {
        {kEventLeftDown, true, false, 1, 1},
        {kEventLeftDown, false, true, 0, 1},   // a miss: the tool waits in its step
        {kEventReapply, true, true, 1, 1},
        {kEventReapply, true, false, 0, 1},
        {kEventCancel, true, true, 0, 5},
        {kEventDoubleClick, true, true, 0, 1},
    };
    for (const Case& c : cases) {
        int builds = 0;
        doc.ToolState().step = 1;
        frame.m_event = c.event;
        TakeStep(ContextOf(doc), 1,
                 {.take = [&] { return c.takes; },
                  .build = [&] { ++builds; },
                  .canRebuild = [&] { return c.canRebuild; },
                  .cancelStep = 5})
            .run(c.event);
        EXPECT_EQ(builds, c.builds) << c.event << c.takes << c.canRebuild;
        EXPECT_EQ(doc.ToolState().step, c.step) << c.event << c.takes << c.canRebuild;
    }

    int builds = 0;
    const CToolStep accept =
        AcceptStep(ContextOf(doc), 2, {.rebuildStep = 1, .canRebuild = [] { return true; }, .build = [&] { ++builds; }});
    doc.ToolState().step = 2;
    accept.run(kEventReapply);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(doc.ToolState().step, 1);
    // Any other event takes the chosen ghost: a cancel drops it and starts the tool again.
    doc.ToolState().step = 2;
    frame.m_event = kEventCancel;
    accept.run(kEventCancel);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(doc.ToolState().step, 0);
}

TEST_F(PointToolTest, AStartStepShowsItsPromptAndMarksItselfForReapply)
{
    int resets = 0;
    int shows = 0;
    doc.ToolState().restoreStep = 0;
    doc.ToolState().step = 0;
    frame.m_event = kEventStartStep;
    StartStep(ContextOf(doc), 0,
              {.dialog = kNoToolDialog,
               .reappliesHere = true,
               .reset = [&] { ++resets; },
               .show = [&] {
                   ++shows;
                   doc.NextStep(296, 1);
               }})
        .run(kEventStartStep);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(doc.ToolState().step, 1);
    EXPECT_EQ(frame.m_prompt, 296);
    EXPECT_EQ(doc.ToolState().savedStep, 0);
    EXPECT_EQ(doc.ToolState().restoreStep, 1);
}

}  // namespace

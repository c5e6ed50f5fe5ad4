#pragma once
// A drawing tool that takes its input point by point. The document re-enters the tool's handler
// once per mouse event and the context's step says where the tool stands, so a tool is written as the table
// of its steps: which steps are start steps and what each step does with the event. The runner
// holds the protocol every such tool shares: a step that lands on a start step runs it at once
// so that its prompt shows, a start step that cannot move on waits, and a finished tool ends.
#include <functional>
#include <initializer_list>
#include <vector>

#include "document/core/docids.h"

class CToolContext;

using ToolStepRoutine = std::function<void(int event)>;

struct CToolStep {
    int step = 0;
    bool start = false;         // shows the tool's first prompt and waits for its first point
    bool checksLimit = false;   // refuses to start a new shape in a drawing that is full
    ToolStepRoutine run{};
};

class CPointTool {
public:
    CPointTool(CToolContext& ctx, std::initializer_list<CToolStep> steps);

    // Answers the event the main frame holds.
    void Run();

private:
    const CToolStep* Find(int step) const;
    bool IsStartStep(int step) const;

    CToolContext& m_ctx;
    std::vector<CToolStep> m_steps;
};

// What a start step does before its prompt shows.
struct CStartStepPlan {
    bool checksLimit = true;
    bool endsOperation = true;     // the previous operation's selection, frames and paths go
    int dialog = 0;                // OfferSettingsDialog's starting flag; kNoToolDialog: none
    bool reappliesHere = false;    // an applied settings dialog brings the tool back to this step
    std::function<void()> reset{};   // what the tool forgets of its last shape
    std::function<void()> show{};    // the prompt and the ghost the first point is placed with
};
inline constexpr int kNoToolDialog = -1;

// A step that takes something at the click (a point, an object) and builds the ghosts from it.
struct CTakeStepPlan {
    std::function<bool()> take{};          // false: nothing taken, the tool waits in the step
    std::function<void()> build{};
    std::function<bool()> canRebuild{};    // an applied settings dialog builds again; empty: never
    int cancelStep = kFinishedStep;      // where a cancel goes
};

// A step that takes the chosen ghost into the drawing; with a take step to return to, an applied
// settings dialog builds the ghosts again instead.
struct CAcceptStepPlan {
    int rebuildStep = -1;
    std::function<bool()> canRebuild{};
    std::function<void()> build{};
};

CToolStep StartStep(CToolContext& ctx, int step, CStartStepPlan plan);
CToolStep TakeStep(CToolContext& ctx, int step, CTakeStepPlan plan);
CToolStep AcceptStep(CToolContext& ctx, int step, CAcceptStepPlan plan = {});

/*
 * Runs a drawing tool as a table of numbered steps, one event at a time. Run looks up the current
 * step, hands it the event and goes straight on through start steps, while StartStep, TakeStep and
 * AcceptStep turn plans into table entries. The current step lives in the context, so a CPointTool
 * can be built afresh for each call, as OnPlacePad does.
 */
#include "document/tools/pointtool.h"

#include <algorithm>
#include <utility>

#include "document/core/toolcontext.h"

namespace {

// A start step runs again at once; nothing else loops, so two passes per event suffice and the
// bound only guards against a step routine that forgets to move on.
constexpr int kMaxPassesPerEvent = 8;

} // namespace

CPointTool::CPointTool(CToolContext& ctx, std::initializer_list<CToolStep> steps) : m_ctx(ctx), m_steps(steps) {}

const CToolStep* CPointTool::Find(int step) const
{
    const auto it = std::find_if(m_steps.begin(), m_steps.end(), [step](const CToolStep& s) { return s.step == step; });
    return it == m_steps.end() ? nullptr : &*it;
}

bool CPointTool::IsStartStep(int step) const
{
    const CToolStep* s = Find(step);
    return s != nullptr && s->start;
}

// With the pad tool, a click at step 1 accepts the ghost and sets step 0; that is a start step, so
// a second pass runs it at once and the next pad hangs without another event.
void CPointTool::Run()
{
    for (int pass = 0; pass < kMaxPassesPerEvent; ++pass) {
        const int before = m_ctx.Step();
        if (const CToolStep* s = Find(before)) {
            if (s->checksLimit && m_ctx.DrawingIsFull())
                return;   // the limit has ended the tool
            if (s->run)
                s->run(m_ctx.Event());
        }
        // A start step that could not move on (a hidden layer kept hidden) waits for the next event.
        if (m_ctx.Step() == before && IsStartStep(before))
            return;
        if (IsStartStep(m_ctx.Step())) {
            // Replaces the event just handled, so the start step does not see the same click
            // again.
            m_ctx.SetEvent(kEventStartStep);
            continue;
        }
        if (m_ctx.Step() == kFinishedStep)
            m_ctx.EndTool();
        return;
    }
}

// The order is fixed: end the old operation, offer the dialog, reapply, reset, then show. Only
// show is called unchecked, so a plan must supply it.
CToolStep StartStep(CToolContext& ctx, int step, CStartStepPlan plan)
{
    const bool checksLimit = plan.checksLimit;
    return {step, true, checksLimit, [&ctx, plan = std::move(plan)](int) {
                if (plan.endsOperation)
                    ctx.EndOperation(true);
                if (plan.dialog != kNoToolDialog)
                    ctx.OfferSettingsDialog(plan.dialog != 0);
                if (plan.reappliesHere)
                    ctx.ReapplyAtThisStep();
                if (plan.reset)
                    plan.reset();
                plan.show();
            }};
}

CToolStep TakeStep(CToolContext& ctx, int step, CTakeStepPlan plan)
{
    return {step, false, false, [&ctx, plan = std::move(plan)](int event) {
                switch (event) {
                case kEventLeftDown:
                    // A take that returns false builds nothing and leaves the step to whatever
                    // take itself set.
                    if (plan.take())
                        plan.build();
                    break;
                case kEventReapply:
                    if (plan.canRebuild && plan.canRebuild())
                        plan.build();
                    break;
                case kEventCancel:
                    ctx.SetStep(plan.cancelStep);
                    break;
                default:
                    break;
                }
            }};
}

// Anything but a reapply that can be rebuilt accepts the ghost, kEventCancel included.
CToolStep AcceptStep(CToolContext& ctx, int step, CAcceptStepPlan plan)
{
    return {step, false, false, [&ctx, plan = std::move(plan)](int event) {
                if (event == kEventReapply && plan.canRebuild && plan.canRebuild()) {
                    // Set before build, so that a step chosen inside build is the one that stays.
                    ctx.SetStep(plan.rebuildStep);
                    plan.build();
                    return;
                }
                ctx.AcceptGhost();
            }};
}

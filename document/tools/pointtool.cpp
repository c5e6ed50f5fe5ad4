#include "document/tools/pointtool.h"

#include <algorithm>
#include <utility>

#include "document/core/orladoc.h"

namespace {

// A start step runs again at once; nothing else loops, so two passes per event suffice and the
// bound only guards against a step routine that forgets to move on.
constexpr int kMaxPassesPerEvent = 8;

} // namespace

CPointTool::CPointTool(COrlaDoc& doc, std::initializer_list<CToolStep> steps) : m_doc(doc), m_steps(steps) {}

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

void CPointTool::Run()
{
    for (int pass = 0; pass < kMaxPassesPerEvent; ++pass) {
        const int before = m_doc.m_step;
        if (const CToolStep* s = Find(before)) {
            if (s->checksLimit && m_doc.CheckObjectLimit())
                return;   // the limit has ended the tool
            if (s->run)
                s->run(m_doc.ToolEvent());
        }
        // A start step that could not move on (a hidden layer kept hidden) waits for the next event.
        if (m_doc.m_step == before && IsStartStep(before))
            return;
        if (IsStartStep(m_doc.m_step)) {
            m_doc.SetToolEvent(kEventStartStep);
            continue;
        }
        if (m_doc.m_step == kFinishedStep) {
            if (CDocFrameLink* f = m_doc.Frame())
                f->EndCurrentTool(0);
        }
        return;
    }
}

CToolStep StartStep(COrlaDoc& doc, int step, CStartStepPlan plan)
{
    const bool checksLimit = plan.checksLimit;
    return {step, true, checksLimit, [&doc, plan = std::move(plan)](int) {
                if (plan.endsOperation)
                    doc.EndOperation(1, 1, 1, 1, 1);
                if (plan.dialog != kNoToolDialog)
                    doc.ShowToolDialogIfWanted(plan.dialog);
                if (plan.reappliesHere) {
                    doc.m_savedStep = doc.m_step;
                    doc.m_restoreStep = 1;
                }
                if (plan.reset)
                    plan.reset();
                plan.show();
            }};
}

CToolStep TakeStep(COrlaDoc& doc, int step, CTakeStepPlan plan)
{
    return {step, false, false, [&doc, plan = std::move(plan)](int event) {
                switch (event) {
                case kEventLeftDown:
                    if (plan.take())
                        plan.build();
                    break;
                case kEventReapply:
                    if (plan.canRebuild && plan.canRebuild())
                        plan.build();
                    break;
                case kEventCancel:
                    doc.m_step = plan.cancelStep;
                    break;
                default:
                    break;
                }
            }};
}

CToolStep AcceptStep(COrlaDoc& doc, int step, CAcceptStepPlan plan)
{
    return {step, false, false, [&doc, plan = std::move(plan)](int event) {
                if (event == kEventReapply && plan.canRebuild && plan.canRebuild()) {
                    doc.m_step = plan.rebuildStep;
                    plan.build();
                    return;
                }
                doc.AcceptGhost(0);
            }};
}

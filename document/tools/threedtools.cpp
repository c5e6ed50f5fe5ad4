// The commands of Draw/3D Effects: each locates its reference points, checks the selection and
// turns the selected shapes into one 3D effects shape, beside them or in their place, as one
// undoable step. The projection itself belongs to the shape.
#include "document/tools/threedtools.h"

#include <memory>
#include <new>

#include "dialogs/tools/perspsettingsdlg.h"
#include "dialogs/tools/toolids.h"
#include "document/core/docids.h"
#include "document/core/toolcontext.h"
#include "document/settings/drawvar.h"
#include "document/tools/lineids.h"
#include "document/tools/settingsexchange.h"
#include "shapes/compound/persp.h"
#include "shapes/core/shapelist.h"

namespace {

// What one interactive 3D command asks for: its prompts in the order the points are taken, and
// where each taken point goes in the effect's point order.
struct EffectSteps {
    // The kind also selects the settings in VariablesOf, so it must be the kind for which StepsOf
    // returns this entry.
    int kind;
    int count;
    // Only the first count entries of prompts and slot are read; the rest stay zero from the
    // initializer.
    std::array<int, 3> prompts;
    // slot[i] is the effect's index for the point located i-th. The first count entries must be a
    // permutation of 0 to count - 1, or one of the effect's points would keep its default value.
    std::array<int, 3> slot;
};

constexpr EffectSteps kIsometricSteps{kPerspIsometric, 1, {kPromptLocateReferencePoint}, {0}};
// The vanishing point has to stay the first prompt, because Run3DEffectTool hands the first
// located point to the depth check as the vanishing point.
constexpr EffectSteps kSingleSteps{
    kPerspOnePoint, 2, {kPromptLocateVanishing, kPromptLocateReferencePoint}, {1, 0}};
// With the vanishing points A and B located first and the reference point R last, slots 1, 2 and 0
// make the effect's order R, A, B.
constexpr EffectSteps kDoubleSteps{
    kPerspTwoPoint,
    3,
    {kPromptLocateFirstVanishing, kPromptLocateSecondVanishing, kPromptLocateReferencePoint},
    {1, 2, 0}};
constexpr EffectSteps kExtrudeSteps{
    kPerspExtrude, 2, {kPromptLocateReferencePoint, kPromptLocateNewReferencePoint}, {0, 1}};
constexpr EffectSteps kRevolveSteps{kPerspRevolve, 2, {kPromptLocateAxisFirst, kPromptLocateAxisSecond}, {0, 1}};

// Oblique has no steps and would fall through to the revolve ones; OnOblique calls Make3DEffect
// directly and does not come here.
const EffectSteps& StepsOf(int kind)
{
    switch (kind) {
    case kPerspIsometric: return kIsometricSteps;
    case kPerspOnePoint: return kSingleSteps;
    case kPerspTwoPoint: return kDoubleSteps;
    case kPerspExtrude: return kExtrudeSteps;
    default: return kRevolveSteps;
    }
}

// The kind's settings, retain flag and remembered points in the tool variables.
struct EffectVariables {
    // A copy of the values at the time of the call, while the pointers below reach the tool
    // variables themselves. A dialog confirmed later shows through the pointers but not in this
    // copy.
    CPerspSettings settings;
    int* retain = nullptr;
    int* useLast = nullptr;
    int* havePoints = nullptr;
    // Entries without a variable stay null, and so do useLast and havePoints for a kind that
    // cannot repeat its points; callers test them before use.
    std::array<CDPoint*, 3> remembered{};
};

EffectVariables VariablesOf(CDrawVar& v, int kind)
{
    EffectVariables e;
    switch (kind) {
    case kPerspIsometric:
        // The values go in by position (start, finish, right hand, join, arc angle), so the order
        // must follow CPerspSettings.
        e.settings = {v.m_isoStart, v.m_isoFinish, v.m_isoRightHand, v.m_isoJoin, v.m_isoArcAngle};
        e.retain = &v.m_isoRetain;
        e.useLast = &v.m_isoUseLast;
        e.havePoints = &v.m_isoHavePoints;
        e.remembered = {&v.m_isoRefPoint};
        break;
    case kPerspOblique:
        e.settings = {v.m_oblStart, v.m_oblFinish, v.m_oblRightHand, v.m_oblJoin, v.m_oblArcAngle};
        e.retain = &v.m_oblRetain;
        break;
    case kPerspOnePoint:
        e.settings = {v.m_persp1Start, v.m_persp1Finish, v.m_persp1RightHand, v.m_persp1Join, v.m_persp1ArcAngle};
        e.retain = &v.m_persp1Retain;
        e.useLast = &v.m_persp1UseLast;
        e.havePoints = &v.m_persp1HavePoints;
        e.remembered = {&v.m_persp1Point1, &v.m_persp1Point2};
        break;
    case kPerspTwoPoint:
        e.settings = {v.m_persp2Start, v.m_persp2Finish, v.m_persp2RightHand, v.m_persp2Join, v.m_persp2ArcAngle};
        e.retain = &v.m_persp2Retain;
        e.useLast = &v.m_persp2UseLast;
        e.havePoints = &v.m_persp2HavePoints;
        e.remembered = {&v.m_persp2Point1, &v.m_persp2Point2, &v.m_persp2Point3};
        break;
    case kPerspExtrude:
        e.settings.joinFlag = v.m_extrudeJoin;
        e.settings.arcAngle = v.m_extrudeArcAngle;
        e.retain = &v.m_extrudeRetain;
        break;
    default:
        // A revolve carries its step angle in startValue and its ellipses switch in viewFlag, so
        // these two fields mean something else for this kind.
        e.settings.startValue = v.m_revolveStep;
        e.settings.viewFlag = v.m_revolveEllipses;
        e.settings.joinFlag = v.m_revolveJoin;
        e.settings.arcAngle = v.m_revolveArcAngle;
        e.retain = &v.m_revolveRetain;
        break;
    }
    return e;
}

// A single perspective cannot place a depth at or beyond its vanishing point.
bool DepthsReachVanishingPoint(const CDrawVar& v, const CDPoint& vanishing, const CDPoint& reference)
{
    // Depths of zero or more pass without measuring. A negative one must stay nearer than the
    // vanishing point: start -30 and finish 10 with the points 25 apart give -5 and 35, so the
    // answer is true; 40 apart they give 10 and 50, and the answer is false.
    if (v.m_persp1Start >= 0.0 && v.m_persp1Finish >= 0.0)
        return false;
    const double d = vanishing.Distance(reference);
    return !(v.m_persp1Start + d > 0.0 && v.m_persp1Finish + d > 0.0);
}

} // namespace

// On true the selection may have become smaller, so the check comes before the selection is used.
// messageId is told for an empty selection; when pattern-filled shapes are all there is, another
// message replaces it.
bool CThreeDTools::CheckSelectionFor3D(CToolContext& ctx, int messageId)
{
    int message = messageId;
    CShapeList& selection = ctx.Selection();
    if (selection.HasShapes()) {
        // Pattern-filled shapes take no effect: they leave the selection, drawn unselected again.
        const int patterned = selection.CountFilledPatterns();
        if (patterned < selection.CountShapes()) {
            if (patterned > 0) {
                // The list takes the whole selection before the removal and then loses what is
                // still selected, which leaves the dropped shapes for the redraw. Of five shapes
                // with two patterned, it ends with two.
                CShapeList left;
                left.AddTailList(&selection);
                selection.RemovePatternFilled();
                left.RemoveListed(&selection);
                ctx.RedrawShapes(left);
                left.RemoveAll();
            }
            return true;
        }
        message = kMsgAllBitmapsFor3D;
    }
    // While the tool is being left no message box appears, but the tool is ended all the same.
    if (ctx.Event() != kEventLeaveTool)
        ctx.ErrorBox(message);
    ctx.EndTool();
    return false;
}

// Reads the settings afresh, so a dialog confirmed just before counts. The points are taken from
// the start of m_points and must already be in the effect's order.
void CThreeDTools::Make3DEffect(CToolContext& ctx, int kind, int retain)
{
    ctx.ClearGhosts();
    ctx.BeginUndoStep();
    ctx.BeginWait(IDS_PROMPT_CALCULATING);
    CDrawVar& v = ctx.Variables();
    const EffectVariables vars = VariablesOf(v, kind);
    std::unique_ptr<CPersp> persp;
    try {
        persp = std::make_unique<CPersp>(kind, m_points.data(), &ctx.Selection(), vars.settings, v.m_pen,
                                         ctx.CurrentLayer());
    } catch (const std::bad_alloc&) {
        // The wait begun above has to end on this way out too; no shape has been added or
        // replaced.
        ctx.EndWait();
        return;
    }
    persp->SetLayer(ctx.CurrentLayer(), nullptr);
    persp->Recalc();
    if (retain)
        ctx.AddShape(persp.release());
    else
        ctx.ReplaceSelectionBy(persp.release());
    ctx.EndWait();
}

// Runs once per event: step 0 starts the command and steps 1 to count take one point each. Between
// events the points taken so far live in m_points, so the same tool object must serve the whole
// command.
void CThreeDTools::Run3DEffectTool(CToolContext& ctx, int kind)
{
    const EffectSteps& steps = StepsOf(kind);
    CDrawVar& v = ctx.Variables();
    EffectVariables vars = VariablesOf(v, kind);
    const int event = ctx.Event();
    if (ctx.Step() == 0) {
        if (ctx.DrawingIsFull() || !CheckSelectionFor3D(ctx, kMsgNothingSelectedFor3D))
            return;
        ctx.EndOperation(false);
        ctx.OfferSettingsDialog(true);
        // A revolve that does not advance would never come round: its step must be set first.
        if (kind == kPerspRevolve && !(v.m_revolveStep > 0.0)) {
            ctx.ErrorBox(kMsgInvalidAngle);
            ctx.SetStep(kFinishedStep);
            ctx.EndTool();
            return;
        }
        // Only isometric and the two perspectives have these flags, and each of them lists as many
        // remembered points as it has steps, so the pointers read in the loop are not null. The
        // points were stored in the effect's order and need no slots.
        if (vars.useLast && *vars.useLast && vars.havePoints && *vars.havePoints) {
            for (int i = 0; i < steps.count; ++i)
                m_points[static_cast<size_t>(i)] = *vars.remembered[static_cast<size_t>(i)];
            Make3DEffect(ctx, kind, *vars.retain);
            // The command stays current without a prompt until another tool is chosen.
            ctx.SetStep(steps.count + 1);
            return;
        }
        ctx.NextStep(steps.prompts[0], kRubberStartPoint);
        return;
    }
    if (event == kEventCancel) {
        // At step 1 no point has been taken, so cancel leaves the tool; later it starts the
        // command again. That includes the step after a repeat with the last points.
        if (ctx.Step() == 1) {
            ctx.SetStep(kFinishedStep);
            ctx.EndTool();
        } else {
            ctx.RestartTool();
        }
        return;
    }
    const int index = ctx.Step() - 1;
    // Step count + 1, set after such a repeat, gives index == count, so further clicks are ignored
    // here.
    if (event != kEventLeftDown || index < 0 || index >= steps.count)
        return;
    // Points are taken in prompt order, then placed in the effect's order.
    const CDPoint& point = ctx.Point();
    const size_t taken = kTakenFirst + static_cast<size_t>(index);
    for (int i = 0; i < index; ++i) {
        // A point equal to an earlier one is refused before anything is stored, and the same
        // prompt stays for another try.
        if (m_points[kTakenFirst + static_cast<size_t>(i)].Equals(point)) {
            ctx.Beep();
            return;
        }
    }
    if (kind == kPerspOnePoint && index == 1 && DepthsReachVanishingPoint(v, m_points[kTakenFirst], point)) {
        ctx.Beep();
        return;
    }
    m_points[taken] = point;
    if (index + 1 < steps.count) {
        const int anchor = kind == kPerspTwoPoint && index == 1 ? kRubberFromSecondVanishing : kRubberLine;
        ctx.NextStepFrom(m_points[taken], steps.prompts[static_cast<size_t>(index + 1)], anchor);
        return;
    }
    std::array<CDPoint, 3> ordered{};
    for (int i = 0; i < steps.count; ++i)
        ordered[static_cast<size_t>(steps.slot[static_cast<size_t>(i)])] = m_points[kTakenFirst + static_cast<size_t>(i)];
    for (int i = 0; i < steps.count; ++i) {
        m_points[static_cast<size_t>(i)] = ordered[static_cast<size_t>(i)];
        // Extrude and revolve have no remembered points, so their null entries are passed over.
        if (vars.remembered[static_cast<size_t>(i)])
            *vars.remembered[static_cast<size_t>(i)] = ordered[static_cast<size_t>(i)];
    }
    if (vars.havePoints)
        *vars.havePoints = 1;
    Make3DEffect(ctx, kind, *vars.retain);
    ctx.SetStep(kFinishedStep);
    ctx.EndTool();
}

void CThreeDTools::OnIsometric(CToolContext& ctx) { Run3DEffectTool(ctx, kPerspIsometric); }
void CThreeDTools::OnPerspectiveSingle(CToolContext& ctx) { Run3DEffectTool(ctx, kPerspOnePoint); }
void CThreeDTools::OnPerspectiveDouble(CToolContext& ctx) { Run3DEffectTool(ctx, kPerspTwoPoint); }
void CThreeDTools::OnExtrude(CToolContext& ctx) { Run3DEffectTool(ctx, kPerspExtrude); }
void CThreeDTools::OnRevolve(CToolContext& ctx) { Run3DEffectTool(ctx, kPerspRevolve); }

void CThreeDTools::OnOblique(CToolContext& ctx)
{
    // Oblique needs no located point: it runs from the check to the end of the tool in one call,
    // and a dialog that is not confirmed leaves the shapes alone.
    if (ctx.DrawingIsFull() || !CheckSelectionFor3D(ctx, kMsgNothingSelectedFor3D))
        return;
    ctx.EndOperation(false);
    if (ctx.RunSettingsDialog())
        Make3DEffect(ctx, kPerspOblique, ctx.Variables().m_oblRetain);
    ctx.SetStep(kFinishedStep);
    ctx.EndTool();
}

// ---- the settings dialogs ------------------------------------------------------------------

void CThreeDTools::ExchangeThreeD(CToolContext& ctx, int settingsId, CThreeDDlg& dlg, bool apply)
{
    // An id that is none of the three named here counts as isometric.
    const int kind = settingsId == kSettings3DOblique           ? kPerspOblique
                     : settingsId == kSettings3DPerspectiveSingle ? kPerspOnePoint
                     : settingsId == kSettings3DPerspectiveDouble ? kPerspTwoPoint
                                                                  : kPerspIsometric;
    CDrawVar& v = ctx.Variables();
    struct Set {
        double* start;
        double* finish;
        int* rightHand;
        int* join;
        double* arcAngle;
        int* retain;
        int* useLast;
        int* havePoints;
    };
    const Set set = kind == kPerspOblique
                        ? Set{&v.m_oblStart, &v.m_oblFinish, &v.m_oblRightHand, &v.m_oblJoin, &v.m_oblArcAngle,
                              &v.m_oblRetain, nullptr, nullptr}
                    : kind == kPerspOnePoint
                        ? Set{&v.m_persp1Start, &v.m_persp1Finish, &v.m_persp1RightHand, &v.m_persp1Join,
                              &v.m_persp1ArcAngle, &v.m_persp1Retain, &v.m_persp1UseLast, &v.m_persp1HavePoints}
                    : kind == kPerspTwoPoint
                        ? Set{&v.m_persp2Start, &v.m_persp2Finish, &v.m_persp2RightHand, &v.m_persp2Join,
                              &v.m_persp2ArcAngle, &v.m_persp2Retain, &v.m_persp2UseLast, &v.m_persp2HavePoints}
                        : Set{&v.m_isoStart, &v.m_isoFinish, &v.m_isoRightHand, &v.m_isoJoin, &v.m_isoArcAngle,
                              &v.m_isoRetain, &v.m_isoUseLast, &v.m_isoHavePoints};
    ExchangeDialogFields(ctx, dlg, apply, [&](const auto& x) {
        x(*set.start, dlg.m_start);
        x(*set.finish, dlg.m_finish);
        x(*set.rightHand, dlg.m_rightHand);
        x(*set.join, dlg.m_join);
        x(*set.arcAngle, dlg.m_arcAngle);
        x(*set.retain, dlg.m_retain);
    });
    if (apply) {
        // Only useLast goes back to the variables. havePoints is shown to the dialog but set by
        // the tool alone, once points have been located.
        if (set.useLast)
            *set.useLast = dlg.m_useLast;
        return;
    }
    // Oblique has neither variable, so its dialog gets 0 for both.
    dlg.m_useLast = set.useLast ? *set.useLast : 0;
    dlg.m_havePoints = set.havePoints ? *set.havePoints : 0;
    dlg.m_rightHandAllowed = kind != kPerspOnePoint;
}

void CThreeDTools::ExchangeExtrude(CToolContext& ctx, CExtrudeDlg& dlg, bool apply)
{
    CDrawVar& v = ctx.Variables();
    ExchangeDialogFields(ctx, dlg, apply, [&](const auto& x) {
        x(v.m_extrudeJoin, dlg.m_join);
        x(v.m_extrudeArcAngle, dlg.m_arcAngle);
        x(v.m_extrudeRetain, dlg.m_retain);
    });
}

void CThreeDTools::ExchangeRevolve(CToolContext& ctx, CRevolveDlg& dlg, bool apply)
{
    CDrawVar& v = ctx.Variables();
    ExchangeDialogFields(ctx, dlg, apply, [&](const auto& x) {
        x(v.m_revolveStep, dlg.m_step);
        x(v.m_revolveEllipses, dlg.m_ellipses);
        x(v.m_revolveJoin, dlg.m_join);
        x(v.m_revolveArcAngle, dlg.m_arcAngle);
        x(v.m_revolveRetain, dlg.m_retain);
    });
}

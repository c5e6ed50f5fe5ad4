// The commands of Draw/3D Effects: each locates its reference points, checks the selection and
// turns the selected shapes into one 3D effects shape, beside them or in their place, as one
// undoable step. The projection itself belongs to the shape.
#include <array>
#include <memory>

#include "dialogs/tools/toolids.h"
#include "document/core/doclinks.h"
#include "document/core/orladoc.h"
#include "document/core/tooldialogglobals.h"
#include "dialogs/tools/perspsettingsdlg.h"
#include "document/tools/lineids.h"
#include "shapes/compound/persp.h"

namespace {

// What one interactive 3D command asks for: its prompts in the order the points are taken, and
// where each taken point goes in the effect's point order.
struct EffectSteps {
    int kind;
    int count;
    // Entries from count on stay zero and are not read, since the tool stops at count.
    std::array<int, 3> prompts;
    // The point taken at prompt i lands at index slot[i] of the effect's points, so the order of
    // asking can differ from the order CPersp receives.
    std::array<int, 3> slot;
};

constexpr EffectSteps kIsometricSteps{kPerspIsometric, 1, {kPromptLocateReferencePoint}, {0}};
// The vanishing point is asked for first but stored second: slot {1, 0} puts the reference point,
// taken last, at index 0.
constexpr EffectSteps kSingleSteps{
    kPerspOnePoint, 2, {kPromptLocateVanishing, kPromptLocateReferencePoint}, {1, 0}};
constexpr EffectSteps kDoubleSteps{
    kPerspTwoPoint,
    3,
    {kPromptLocateFirstVanishing, kPromptLocateSecondVanishing, kPromptLocateReferencePoint},
    {1, 2, 0}};
constexpr EffectSteps kExtrudeSteps{
    kPerspExtrude, 2, {kPromptLocateReferencePoint, kPromptLocateNewReferencePoint}, {0, 1}};
constexpr EffectSteps kRevolveSteps{kPerspRevolve, 2, {kPromptLocateAxisFirst, kPromptLocateAxisSecond}, {0, 1}};

// Oblique has no entry here because OnOblique takes no points and never calls this. Passing it
// would fall through to the revolve steps.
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

void Beep(COrlaDoc& doc)
{
    if (CDocFrameLink* f = doc.Frame())
        f->Beep();
}

void EndTool(COrlaDoc& doc)
{
    if (CDocFrameLink* f = doc.Frame())
        f->EndCurrentTool(0);
}

// The kind's settings, retain flag and remembered points in the tool variables.
struct EffectVariables {
    // A copy of the values at the time of the call, whereas the pointers below refer to the live
    // tool variables and see later changes.
    CPerspSettings settings;
    int* retain = nullptr;
    // Null, like havePoints, for the kinds that cannot reuse points: oblique, extrude and revolve.
    // Test before following.
    int* useLast = nullptr;
    int* havePoints = nullptr;
    // Held in the effect's order, not in prompt order, so they can be copied straight to the front
    // of m_points. Unused entries are null.
    std::array<CDPoint*, 3> remembered{};
};

// Gathers one kind's variables so that the tool and Make3DEffect need no branches of their own.
// The pointers reach into v and must not outlive it.
EffectVariables VariablesOf(CDrawVar& v, int kind)
{
    EffectVariables e;
    switch (kind) {
    case kPerspIsometric:
        // Filled by position: start, finish, right hand, join, arc angle. The other kinds with
        // five settings rely on the same member order.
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
        // Revolve has no depths, so its step angle travels in startValue and its ellipses choice
        // in viewFlag.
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
    // Only a negative depth can reach the vanishing point, so two depths of zero or more pass at
    // any distance.
    if (v.m_persp1Start >= 0.0 && v.m_persp1Finish >= 0.0)
        return false;
    const double d = vanishing.Distance(reference);
    // Both depths must stay short of the vanishing point. With start -50, finish 0 and a distance
    // of 40, start gives -10 and the points are refused; at a distance of 60 the sums are 10 and
    // 60 and they pass. A sum of exactly zero is refused too.
    return !(v.m_persp1Start + d > 0.0 && v.m_persp1Finish + d > 0.0);
}

} // namespace

// Besides answering, this changes the selection: shapes with fill pattern info are dropped from it
// and the rest stay. TRUE means at least one usable shape remains; on FALSE the tool has already
// been ended, so callers just return.
BOOL COrlaDoc::CheckSelectionFor3D(int messageId)
{
    int message = messageId;
    if (m_selection.HasShapes()) {
        CShapeList bitmaps;
        int total = 0;
        for (POSITION pos = m_selection.GetHeadPosition(); pos;) {
            CShape* s = m_selection.GetNextShape(pos);
            if (!s)
                continue;
            ++total;
            if (s->GetFillPatternInfo())
                bitmaps.AddShape(s);
        }
        // Strictly fewer bitmaps than shapes means something else is selected. Three shapes with
        // one bitmap go on with two; two bitmaps out of two fall through to the message.
        if (bitmaps.CountShapes() < total) {
            m_selection.RemoveListed(&bitmaps);
            if (bitmaps.HasShapes())
                RedrawSelection(&bitmaps, 1);
            // The list only borrowed the shapes, which still belong to the drawing: it is emptied
            // without deleting them.
            bitmaps.RemoveAll();
            return TRUE;
        }
        bitmaps.RemoveAll();
        message = kMsgAllBitmapsFor3D;
    }
    // No message box while the tool is being left, as the user has already moved on.
    if (ToolEvent() != kEventLeaveTool)
        ErrorBox(message);
    EndTool(*this);
    return FALSE;
}

// Expects a checked selection and, for the kinds that pick points, m_points already in the
// effect's order from index 0. With retain the effect is added beside the sources; otherwise it
// replaces them.
void COrlaDoc::Make3DEffect(int kind, int retain)
{
    ClearGhosts();
    ClearUndoKeepRedo();
    BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    // Read afresh here because a settings dialog may have changed the variables since the caller
    // made its own copy.
    const EffectVariables vars = VariablesOf(m_drawVar, kind);
    std::unique_ptr<CPersp> persp;
    try {
        // Built before the drawing is touched, so running out of memory leaves the shapes as they
        // were and only the wait state has to be undone.
        persp = std::make_unique<CPersp>(kind, m_points.data(), &m_selection, vars.settings, m_drawVar.m_pen,
                                         CurrentLayer());
    } catch (const std::bad_alloc&) {
        BeginWait(FALSE, IDS_PROMPT_CALCULATING, 0);
        return;
    }
    persp->SetLayer(CurrentLayer(), nullptr);
    persp->Recalc();
    if (retain) {
        AddNewShape(persp.release(), 1);
        BeginWait(FALSE, IDS_PROMPT_CALCULATING, 0);
        return;
    }
    // The selection in drawing order: the effect takes the place of the last of them.
    CShapeList ordered;
    // Walks the drawing rather than the selection, whose own order need not match the drawing
    // order.
    for (POSITION pos = m_drawing.m_shapes.GetHeadPosition(); pos;) {
        CShape* s = m_drawing.m_shapes.GetNextShape(pos);
        if (s && m_selection.ContainsShape(s))
            ordered.AddShape(s);
    }
    CShape* effect = persp.release();
    for (POSITION pos = ordered.GetHeadPosition(); pos;) {
        CShape* s = ordered.GetNextShape(pos);
        // The replaced shapes are kept, not deleted: m_removed and m_selBefore hold them for the
        // undo step.
        m_removed.AddShape(s);
        m_selBefore.AddShape(s);
        // GetNextShape has already moved pos on, so a null pos marks the last source. With sources
        // A, B and C, A and B go without a substitute and the effect takes C's place.
        if (pos) {
            m_drawing.ReplaceShapeByList(s, nullptr);
        } else {
            CShapeList replacement;
            replacement.AddShape(effect);
            m_drawing.ReplaceShapeByList(s, &replacement);
            // The effect now belongs to the drawing; the temporary list lets go of it before it is
            // destroyed.
            replacement.RemoveAll();
        }
    }
    ordered.RemoveAll();
    m_added.AddShape(effect);
    MarkModified(TRUE);
    m_selection.RemoveAll();
    RedrawSelection(&m_removed, 1);
    RedrawSelection(&m_added, 1);
    SetUndoAvailable(FALSE);
    BeginWait(FALSE, IDS_PROMPT_CALCULATING, 0);
}

void COrlaDoc::Run3DEffectTool(int kind)
{
    const EffectSteps& steps = StepsOf(kind);
    EffectVariables vars = VariablesOf(m_drawVar, kind);
    const int event = ToolEvent();
    if (m_step == 0) {
        if (CheckObjectLimit() || !CheckSelectionFor3D(kMsgNothingSelectedFor3D))
            return;
        EndOperation(0, 1, 1, 1, 1);
        // Comes before the revolve step and the reuse choice are tested, since the dialog can
        // change both.
        ShowToolDialogIfWanted(TRUE);
        // A revolve that does not advance would never come round: its step must be set first.
        if (kind == kPerspRevolve && !(m_drawVar.m_revolveStep > 0.0)) {
            ErrorBox(kMsgInvalidAngle);
            m_step = kFinishedStep;
            EndTool(*this);
            return;
        }
        // Reuse needs both the user's choice and points stored by an earlier run; without stored
        // points the prompts follow as usual.
        if (vars.useLast && *vars.useLast && vars.havePoints && *vars.havePoints) {
            for (int i = 0; i < steps.count; ++i)
                m_points[static_cast<size_t>(i)] = *vars.remembered[static_cast<size_t>(i)];
            Make3DEffect(kind, *vars.retain);
            // The command stays current without a prompt until another tool is chosen.
            m_step = steps.count + 1;
            return;
        }
        NextStep(steps.prompts[0], kRubberStartPoint);
        return;
    }
    // Cancel at the first point ends the command. Later it drops the points taken so far and
    // starts again from step 0, including the selection check.
    if (event == kEventCancel) {
        if (m_step == 1) {
            m_step = kFinishedStep;
            EndTool(*this);
        } else {
            m_step = 0;
            SetToolEvent(kEventStartStep);
            Run3DEffectTool(kind);
        }
        return;
    }
    const int index = m_step - 1;
    // Also turns away clicks after reused points: m_step is then count + 1, which makes index
    // equal to count.
    if (event != kEventLeftDown || index < 0 || index >= steps.count)
        return;
    // Points are taken in prompt order into a scratch array, then placed in the effect's order.
    static_assert(kMaxToolPoints >= 6);
    // Clicks go to entries 3 to 5, leaving 0 to 2 for the reordered points; hence the demand for
    // six entries above.
    const size_t taken = 3 + static_cast<size_t>(index);
    // A point equal to an earlier one is refused with a beep. The step does not advance, so the
    // user can click again.
    for (int i = 0; i < index; ++i) {
        if (m_points[3 + static_cast<size_t>(i)].Equals(m_eventPoint)) {
            Beep(*this);
            return;
        }
    }
    // At the second click of a single perspective, entry 3 holds the vanishing point and the event
    // point is the reference point. A refusal keeps the vanishing point and waits for another
    // click.
    if (kind == kPerspOnePoint && index == 1 && DepthsReachVanishingPoint(m_drawVar, m_points[3], m_eventPoint)) {
        Beep(*this);
        return;
    }
    m_points[taken] = m_eventPoint;
    if (index + 1 < steps.count) {
        const int anchor = kind == kPerspTwoPoint && index == 1 ? kRubberFromSecondVanishing : kRubberLine;
        NextStepFrom(static_cast<int>(taken), steps.prompts[static_cast<size_t>(index + 1)], anchor, FALSE);
        return;
    }
    // For a two-point perspective, clicks V1, V2, R with slots {1, 2, 0} become R, V1, V2.
    std::array<CDPoint, 3> ordered{};
    for (int i = 0; i < steps.count; ++i)
        ordered[static_cast<size_t>(steps.slot[static_cast<size_t>(i)])] = m_points[3 + static_cast<size_t>(i)];
    for (int i = 0; i < steps.count; ++i) {
        m_points[static_cast<size_t>(i)] = ordered[static_cast<size_t>(i)];
        // Stored for later reuse; extrude and revolve have no remembered points and skip this.
        if (vars.remembered[static_cast<size_t>(i)])
            *vars.remembered[static_cast<size_t>(i)] = ordered[static_cast<size_t>(i)];
    }
    if (vars.havePoints)
        *vars.havePoints = 1;
    // Retain is followed through its pointer, so a choice made in the dialog at step 0 counts.
    Make3DEffect(kind, *vars.retain);
    m_step = kFinishedStep;
    EndTool(*this);
}

void COrlaDoc::OnIsometric() { Run3DEffectTool(kPerspIsometric); }
void COrlaDoc::OnPerspectiveSingle() { Run3DEffectTool(kPerspOnePoint); }
void COrlaDoc::OnPerspectiveDouble() { Run3DEffectTool(kPerspTwoPoint); }
void COrlaDoc::OnExtrude() { Run3DEffectTool(kPerspExtrude); }
void COrlaDoc::OnRevolve() { Run3DEffectTool(kPerspRevolve); }

// Needs no points, so the whole command runs in one call: the dialog supplies the settings, and
// anything but applying it ends the tool with the drawing unchanged.
void COrlaDoc::OnOblique()
{
    if (CheckObjectLimit() || !CheckSelectionFor3D(kMsgNothingSelectedFor3D))
        return;
    EndOperation(0, 1, 1, 1, 1);
    if (ShowToolSettingsDialog() == kToolDialogApplied)
        Make3DEffect(kPerspOblique, m_drawVar.m_oblRetain);
    m_step = kFinishedStep;
    EndTool(*this);
}

// ---- the settings dialogs ------------------------------------------------------------------

void COrlaDoc::ExchangeThreeD(int settingsId, CThreeDDlg& dlg, BOOL apply)
{
    // Any settings id other than the three named is treated as isometric.
    const int kind = settingsId == kSettings3DOblique           ? kPerspOblique
                     : settingsId == kSettings3DPerspectiveSingle ? kPerspOnePoint
                     : settingsId == kSettings3DPerspectiveDouble ? kPerspTwoPoint
                                                                  : kPerspIsometric;
    CDrawVar& v = m_drawVar;
    // Pointers to one kind's variables, so that a single piece of code copies in both directions.
    // The last two are null for oblique.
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
    if (apply) {
        *set.start = dlg.m_start;
        *set.finish = dlg.m_finish;
        *set.rightHand = dlg.m_rightHand;
        *set.join = dlg.m_join;
        *set.arcAngle = dlg.m_arcAngle;
        *set.retain = dlg.m_retain;
        // The have-points flag is not written back: it is set by the tool when points are picked,
        // and the dialog only reads it.
        if (set.useLast)
            *set.useLast = dlg.m_useLast;
        return;
    }
    dlg.m_start = *set.start;
    dlg.m_finish = *set.finish;
    dlg.m_rightHand = *set.rightHand;
    dlg.m_join = *set.join;
    dlg.m_arcAngle = *set.arcAngle;
    dlg.m_retain = *set.retain;
    // Oblique shows both as off, having no points to reuse.
    dlg.m_useLast = set.useLast ? *set.useLast : 0;
    dlg.m_havePoints = set.havePoints ? *set.havePoints : 0;
    dlg.m_rightHandAllowed = kind != kPerspOnePoint;
    // The dialog gets a pointer to the document's own units, not a copy, so the document must
    // outlive it.
    dlg.Units = &m_drawSet.m_units;
}

// With apply set, the dialog's choices go to the tool variables; otherwise the variables fill the
// dialog. VariablesOf picks them up when the effect is made.
void COrlaDoc::ExchangeExtrude(CExtrudeDlg& dlg, BOOL apply)
{
    if (apply) {
        m_drawVar.m_extrudeJoin = dlg.m_join;
        m_drawVar.m_extrudeArcAngle = dlg.m_arcAngle;
        m_drawVar.m_extrudeRetain = dlg.m_retain;
        return;
    }
    dlg.m_join = m_drawVar.m_extrudeJoin;
    dlg.m_arcAngle = m_drawVar.m_extrudeArcAngle;
    dlg.m_retain = m_drawVar.m_extrudeRetain;
    dlg.Units = &m_drawSet.m_units;
}

void COrlaDoc::ExchangeRevolve(CRevolveDlg& dlg, BOOL apply)
{
    if (apply) {
        // Stored as entered; Run3DEffectTool refuses a step that is not above zero before it asks
        // for the axis.
        m_drawVar.m_revolveStep = dlg.m_step;
        m_drawVar.m_revolveEllipses = dlg.m_ellipses;
        m_drawVar.m_revolveJoin = dlg.m_join;
        m_drawVar.m_revolveArcAngle = dlg.m_arcAngle;
        m_drawVar.m_revolveRetain = dlg.m_retain;
        return;
    }
    dlg.m_step = m_drawVar.m_revolveStep;
    dlg.m_ellipses = m_drawVar.m_revolveEllipses;
    dlg.m_join = m_drawVar.m_revolveJoin;
    dlg.m_arcAngle = m_drawVar.m_revolveArcAngle;
    dlg.m_retain = m_drawVar.m_revolveRetain;
    dlg.Units = &m_drawSet.m_units;
}

/*
 * Runs two click-driven tools as step machines: one fills the region around a click, the other
 * makes a clip path of it. Each handler acts on the current step and event, and loops when a step
 * leads straight on to another, returning once it has to wait for input. Traced regions, the first
 * and then its islands, gather as one path in preview 0, which the finishing method takes out,
 * completes and adds to the drawing. After a fill the tool starts again for the next one, while a
 * finished clip path ends its tool.
 */
#include "document/tools/boundarytools.h"

#include <array>
#include <new>

#include "dialogs/fills/flseldlg.h"
#include "dialogs/tools/toolids.h"
#include "document/core/arrangeids.h"
#include "document/core/cmdstateids.h"
#include "document/core/docids.h"
#include "document/core/makepcbconst.h"
#include "document/core/toolcontext.h"
#include "document/settings/drawdisplay.h"
#include "document/settings/drawvar.h"
#include "document/tools/boundaryids.h"
#include "document/tools/boundarytracer.h"
#include "document/tools/lineids.h"
#include "foundation/promptids.h"
#include "platform/base/messageservice.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/core/propertydialogs.h"
#include "shapes/core/transformparams.h"

namespace {

// Steps 0 to 3 wait for input or prepare for it. The two high values are only exits: the handler
// sees them at the foot of its loop, puts the step back to start and ends the tool.
enum BoundaryFillStep : int {
    kFillStepStart = 0,
    kFillStepBoundary = 1,
    kFillStepIslands = 2,
    kFillStepOrigin = 3,
    kFillStepEnd = 10,
    kFillStepAbandon = 11,
};

// The fill routine options of the display settings.
enum BoundaryFillRoutine : int {
    kRoutineOwnPenAndFill = 0,
    kRoutineOwnFillNoOutline = 1,
    // Uses the drawing's current brush, which can be empty, so this is the one routine that
    // FillLacking has to check.
    kRoutineCurrentFill = 2,
};

// Has no step for an origin, because a clip path is made with an empty brush.
enum ClipBoundaryStep : int {
    kClipStepStart = 0,
    kClipStepBoundary = 1,
    kClipStepIslands = 2,
    kClipStepEnd = 10,
};

// The split answer of a path that holds an open run or a single point.
constexpr int kSplitUnsuitable = 2;

int FillRoutine(const CToolContext& ctx)
{
    // Without display settings the fill falls back to its own pen and brush.
    const CDrawDisplay* display = ctx.DisplaySettings();
    return display ? display->m_boundaryFillRoutine : kRoutineOwnPenAndFill;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Boundary Fill

bool CBoundaryTools::FillLacking(CToolContext& ctx)
{
    if (FillRoutine(ctx) != kRoutineCurrentFill || !ctx.Variables().m_brush.IsEmpty())
        return false;
    ctx.Beep();
    if (ctx.MessageBoxTitled(kStrNoFillSelected, IDS_PROMPT_CANNOT_PROCEED, MB_OK | MB_ICONEXCLAMATION) == IDOK) {
        // The method still answers true after offering the command, even if a fill was chosen
        // there. The caller at the boundary step therefore drops the click that led here, and the
        // user clicks again.
        ctx.RunCommand(cmdstate::kFillStyle);
        return true;
    }
    // Any other answer gives the tool up; callers tell this from the case above by the step, not
    // by the return value.
    ctx.SetStep(kFillStepAbandon);
    return true;
}

CShapeBrush& CBoundaryTools::FillBrush(CToolContext& ctx)
{
    // The origin is located for the fill the new shape takes, which the routine option decides.
    CDrawVar& v = ctx.Variables();
    // Returns the drawing's variable itself, not a copy, so an origin set through it is what
    // FinishFill then reads and it stays for later fills.
    return FillRoutine(ctx) == kRoutineCurrentFill ? v.m_brush : v.m_bfillBrush;
}

void CBoundaryTools::AskForHatchOrigin(CToolContext& ctx)
{
    const CDPoint from = ctx.ReferencePoint();
    ctx.SetToolPoint(0, from);
    ctx.NextStepFrom(from, kPromptLocateHatchOrigin, kRubberStartPoint);
    // Lets changed settings reach the waiting step as a reapply event, which finishes the fill at
    // once if the origin is no longer to be located.
    ctx.ReapplyAtThisStep();
}

bool CBoundaryTools::TraceFillRegion(CToolContext& ctx, int question, bool originMayBeAsked)
{
    int message = 0;
    if (!ctx.TraceBoundaryIntoPreview(message)) {
        CBoundaryTracer::ReportFailure(ctx, message);
        // A failed trace goes back to the very start, even when it was an island that failed;
        // false makes the handler loop and prompt for a first edge again.
        ctx.SetStep(kFillStepStart);
        return false;
    }
    ctx.SetPrompt(IDS_EMPTY_PROMPT);
    const int answer = ctx.MessageBoxTitled(question, IDS_PROMPT_QUESTION, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES) {
        // Picking on is what marks the next click of the islands step as an island rather than a
        // hatch origin.
        ctx.SetPicking(true);
        ctx.SetPrompt(kPromptLocateIslandEdge);
        ctx.SetStep(kFillStepIslands);
        return true;
    }
    // Cancel, or any answer other than yes or no, starts the fill over without making a shape.
    if (answer != IDNO) {
        ctx.SetStep(kFillStepStart);
        return false;
    }
    if (originMayBeAsked && FillBrush(ctx).IsHatch() && ctx.Variables().m_bfillLocateOrigin) {
        AskForHatchOrigin(ctx);
        return true;
    }
    FinishFill(ctx);
    return false;
}

void CBoundaryTools::OnBoundaryFill(CToolContext& ctx)
{
    if (ctx.CurrentTool() != kToolBoundaryFill && !ctx.SelectOwnTool(kToolBoundaryFill, kSettingsBoundaryFill))
        return;
    const int routine = FillRoutine(ctx);
    int event = ctx.Event();
    for (;;) {
        switch (ctx.Step()) {
        case kFillStepStart:
            if (ctx.DrawingIsFull()) {
                ctx.SetStep(kFillStepEnd);
                break;
            }
            ctx.EndOperation(true);
            ctx.ForgetTracedBoundary();
            // With its own fill the tool offers its settings. With the current fill it goes on to
            // the prompt even if the brush is still empty, unless the user gave up, since the
            // brush is checked again at the click.
            if (routine != kRoutineCurrentFill)
                ctx.OfferSettingsDialog(true);
            else if (FillLacking(ctx) && ctx.Step() == kFillStepAbandon)
                break;
            ctx.SetPicking(true);
            ctx.NextStep(kPromptLocateFillEdge, kRubberStartPoint);
            return;
        case kFillStepBoundary:
            if (event == kEventCancel) {
                ctx.SetStep(kFillStepEnd);
                break;
            }
            if (event != kEventLeftDown)
                return;
            // True leaves the step at the boundary or at abandon. The loop then either waits for a
            // new click or ends the tool.
            if (FillLacking(ctx))
                break;
            if (TraceFillRegion(ctx, kStrAnyIslands, routine == kRoutineOwnPenAndFill))
                return;
            break;
        case kFillStepIslands:
            if (event == kEventCancel) {
                ctx.SetStep(kFillStepStart);
                break;
            }
            if (event == kEventReapply) {
                if (!ctx.Variables().m_bfillLocateOrigin)
                    FinishFill(ctx);
                else
                    return;
                break;
            }
            if (event != kEventLeftDown)
                return;
            // Two kinds of click arrive at this step, and picking tells them apart: on for an
            // island, off for the origin of the hatch.
            if (!ctx.Picking()) {
                // The click after the islands is the hatch origin.
                FillBrush(ctx).SetFillOrigin(ctx.Point());
                FinishFill(ctx);
                break;
            }
            if (TraceFillRegion(ctx, kStrAnyMoreIslands, true))
                return;
            break;
        case kFillStepOrigin:
            if (event == kEventCancel) {
                ctx.SetStep(kFillStepStart);
                break;
            }
            if (event == kEventReapply && !ctx.Variables().m_bfillLocateOrigin) {
                FinishFill(ctx);
                break;
            }
            if (event != kEventLeftDown)
                return;
            // The origin must be set before FinishFill, which copies the brush onto the shape.
            FillBrush(ctx).SetFillOrigin(ctx.Point());
            FinishFill(ctx);
            break;
        default:
            return;
        }
        if (ctx.Step() == kFillStepEnd || ctx.Step() == kFillStepAbandon) {
            const bool abandon = ctx.Step() == kFillStepAbandon;
            // The step is reset before the tool ends, so that its next use begins at the start.
            ctx.SetStep(kFillStepStart);
            if (abandon)
                ctx.CancelOperation();
            ctx.EndTool();
            return;
        }
        // The event has been used up by the step just handled. If a click refused by FillLacking
        // were kept, the boundary step would run again with it and repeat the message; as a
        // start-step event it simply returns to wait.
        event = kEventStartStep;
    }
}

void CBoundaryTools::FinishFill(CToolContext& ctx)
{
    auto* fill = dynamic_cast<CPath*>(ctx.Preview(0));
    // Set before the check for a path, so that the handler loops to a fresh start even when there
    // is nothing to fill.
    ctx.SetStep(kFillStepStart);
    if (!fill)
        return;
    CTransformParams params;
    ctx.BeginWait(IDS_PROMPT_CALCULATING);
    CShape* shape = fill;
    // A null answer means the traced path is used as it is. Otherwise the old path is deleted
    // while preview 0 still points to it, so nothing may read the previews until that slot is
    // emptied below.
    if (CShape* rebuilt = fill->MakeReplacement(ctx.CurrentLayer(), &params)) {
        delete fill;
        shape = rebuilt;
    }
    // The shape leaves the previews before it joins the drawing.
    ctx.SetPreview(0, nullptr);
    ctx.DrawWorkingShape(shape);
    ctx.ClearPreviews();
    CDrawVar& v = ctx.Variables();
    const CShapePen none;
    // Only the default routine gives an outline; the other two pass an empty pen and differ in
    // which brush they take.
    switch (FillRoutine(ctx)) {
    case kRoutineOwnFillNoOutline: shape->SetPenAndBrush(none, v.m_bfillBrush); break;
    case kRoutineCurrentFill: shape->SetPenAndBrush(none, v.m_brush); break;
    default: shape->SetPenAndBrush(v.m_bfillPen, v.m_bfillBrush); break;
    }
    shape->Recalc();
    ctx.SetPrompt(kPromptDrawingWait);
    // A fill without an outline goes beneath the first of the shapes that bound it.
    if (v.m_bfillPen.IsNone())
        ctx.AddShapeBeneathTracedBoundary(shape);
    else
        ctx.AddShapeOnLayer(shape, ctx.CurrentLayer());
    // Forgotten only now, because placing the shape beneath its boundary depends on the trace.
    ctx.ForgetTracedBoundary();
    ctx.EndWait();
}

void CBoundaryTools::ExchangeBoundaryFill(CToolContext& ctx, CFlSelDlg& dlg, bool apply)
{
    CDrawVar& v = ctx.Variables();
    // The order here must match that of the dialog's KindFills, as both copies below pair them by
    // index.
    std::array<CShapeBrush*, 5> kinds{&v.m_bfillSolidBrush, &v.m_bfillHatchBrush, &v.m_bfillGradBrush,
                                      &v.m_bfillTextureBrush, &v.m_bfillPatternBrush};
    if (apply) {
        v.m_bfillPen = dlg.Pen;
        v.m_bfillThickWidth = dlg.DefaultLineWidth;
        v.m_bfillBrush = dlg.Fill;
        for (size_t i = 0; i < kinds.size(); ++i)
            *kinds[i] = dlg.KindFills[i];
        v.m_bfillDlgWidth = dlg.DefaultPenWidth;
        v.m_bfillLocateOrigin = dlg.LocateHatchOrigin;
        return;
    }
    // Fetched only for the line types; like the units and the routine option, these go into the
    // dialog and are not copied back.
    CPropertyDialogValues drawing;
    ctx.DialogValues(drawing);
    dlg.Pen = v.m_bfillPen;
    dlg.DefaultLineWidth = v.m_bfillThickWidth;
    dlg.Fill = v.m_bfillBrush;
    for (size_t i = 0; i < kinds.size(); ++i)
        dlg.KindFills[i] = *kinds[i];
    dlg.DefaultPenWidth = v.m_bfillDlgWidth;
    dlg.LocateHatchOrigin = v.m_bfillLocateOrigin;
    dlg.LineTypes = drawing.lineTypes;
    // The dialog receives a pointer, so the units must outlive its use of them.
    dlg.Units = &ctx.Units();
    dlg.FillStyleSetting = FillRoutine(ctx);
}

// ---------------------------------------------------------------------------------------------
// Clip Paths / Create by Locating Boundary

void CBoundaryTools::OnClipPathFromBoundary(CToolContext& ctx)
{
    if (ctx.CurrentTool() != kToolClipPathFromBoundary &&
        !ctx.SelectOwnTool(kToolClipPathFromBoundary, kCmdDoesNothing))
        return;
    int event = ctx.Event();
    for (;;) {
        if (ctx.Step() == kClipStepStart) {
            if (ctx.DrawingIsFull()) {
                ctx.SetStep(kClipStepEnd);
            } else {
                ctx.EndOperation(true);
                ctx.SetPicking(true);
                ctx.NextStep(kPromptLocateClipBoundary, kRubberStartPoint);
                return;
            }
        } else if (ctx.Step() == kClipStepBoundary || ctx.Step() == kClipStepIslands) {
            const bool island = ctx.Step() == kClipStepIslands;
            if (event == kEventCancel) {
                // Cancel while locating islands drops back to the first prompt; cancel at that
                // first prompt ends the tool.
                ctx.SetStep(island ? kClipStepStart : kClipStepEnd);
            } else if (event != kEventLeftDown || (island && !ctx.Picking())) {
                return;
            } else {
                // The regions gather in a clip path.
                if (!ctx.Preview(0)) {
                    const CShapePen none;
                    const CShapeBrush empty;
                    // Made before the first trace so that the regions go into a path of the clip
                    // kind, without pen or fill. Later islands find it already in the preview.
                    if (auto* path = new (std::nothrow) CPath(&none, &empty, ctx.CurrentLayer(), kPathClip))
                        ctx.SetPreview(0, path);
                }
                // If the path could not be allocated, the trace is skipped and this message is
                // what gets reported.
                int message = ctx.Preview(0) ? 0 : kStrNoContinuousPath;
                if (!ctx.Preview(0) || !ctx.TraceBoundaryIntoPreview(message)) {
                    CBoundaryTracer::ReportFailure(ctx, message);
                    ctx.SetStep(kClipStepStart);
                } else {
                    ctx.SetPrompt(IDS_EMPTY_PROMPT);
                    const int answer = ctx.MessageBoxTitled(island ? kStrClipAnyMoreIslands : kStrClipAnyIslands,
                                                            IDS_PROMPT_QUESTION, MB_YESNOCANCEL | MB_ICONQUESTION);
                    if (answer == IDYES) {
                        ctx.SetPicking(true);
                        ctx.SetPrompt(kPromptLocateClipIsland);
                        ctx.SetStep(kClipStepIslands);
                        return;
                    }
                    if (answer == IDNO) {
                        FinishClipPath(ctx);
                        // Returns without looping, since FinishClipPath has already reset the step
                        // and ended the tool.
                        return;
                    }
                    ctx.SetStep(kClipStepStart);
                }
            }
        } else {
            return;
        }
        if (ctx.Step() == kClipStepEnd) {
            ctx.SetStep(kClipStepStart);
            ctx.EndTool();
            return;
        }
        event = kEventStartStep;
    }
}

void CBoundaryTools::FinishClipPath(CToolContext& ctx)
{
    auto* path = dynamic_cast<CPath*>(ctx.Preview(0));
    ctx.BeginWait(IDS_PROMPT_CALCULATING);
    // Records whether the wait is still on: success ends it before showing its message, and the
    // common ending must not end it twice.
    bool waiting = true;
    if (path) {
        path->Recalc();
        int abortFlag = 0;
        // The split runs without a chance to abort, and its answer decides whether the path can be
        // used. An unsuitable one is reported and cleared, and nothing is added to the drawing.
        if (path->SplitAtIntersections(kAbortNever, &abortFlag) == kSplitUnsuitable) {
            ctx.ErrorBox(kStrClipPathUnsuitable);
            ctx.ClearPreviews();
        } else {
            // Taken out of the preview slot first, so that clearing the previews does not touch a
            // path about to join the drawing.
            ctx.SetPreview(0, nullptr);
            ctx.DrawWorkingShape(path);
            ctx.ClearPreviews();
            ctx.SetPrompt(kPromptDrawingWait);
            ctx.Selection().AddShape(path);
            ctx.AddShapeOnLayer(path, ctx.CurrentLayer());
            ctx.EndWait();
            waiting = false;
            ctx.MessageBoxTitled(kStrClipPathCreated, IDS_PROMPT_INFORMATION, MB_OK | MB_ICONINFORMATION);
        }
    }
    // Reached on success, on an unsuitable path and when there was no path, so each way out leaves
    // the previews empty and the tool ended.
    ctx.SetPreview(0, nullptr);
    ctx.ClearPreviews();
    ctx.SetStep(kClipStepStart);
    if (waiting)
        ctx.EndWait();
    ctx.EndTool();
}

/*
 * Runs the three commands with no state of its own: the kind comes with each call, while step,
 * event and selection live in the tool context. Run checks the selection and asks for settings at
 * step 0, then applies at once or waits at kStepLocate for a reference. Apply builds the new
 * shapes and commits them if they are accepted. ExchangeAlign moves values between the dialog and
 * the same tool variables that Location and Apply read.
 */
#include "document/tools/aligntools.h"

#include "dialogs/tools/aligndlg.h"
#include "document/core/docids.h"
#include "document/core/toolcontext.h"
#include "document/settings/drawvar.h"
#include "document/tools/alignids.h"
#include "document/tools/lineids.h"
#include "document/tools/toolsteps.h"
#include "foundation/promptids.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/transformparams.h"

namespace {
// One result in place of each selected shape.
constexpr int kCombineReplace = 1;
// Space Evenly needs a first, a last and one between.
constexpr int kMinSpacedShapes = 3;

constexpr int kStepLocate = 1;
// Run acts at step 0 and kStepLocate and nowhere else, so events that arrive during the
// calculation fall through.
constexpr int kStepApplying = 2;

int TooFewMessage(AlignKind kind)
{
    switch (kind) {
    case AlignKind::kAlign: return kMsgNothingToAlign;
    case AlignKind::kMatchSize: return kMsgNothingToMatch;
    default: return kMsgTooFewToSpace;
    }
}

bool HasEnoughSelected(CToolContext& ctx, AlignKind kind)
{
    if (kind == AlignKind::kSpaceEvenly)
        return ctx.Selection().CountShapes() >= kMinSpacedShapes;
    return ctx.Selection().HasShapes() != FALSE;
}

// Whether the reference is the selection itself (else a shape the user locates).
int Location(const CDrawVar& v, AlignKind kind)
{
    switch (kind) {
    case AlignKind::kAlign: return v.m_alignLocation;
    case AlignKind::kMatchSize: return v.m_matchLocation;
    default: return v.m_spaceLocation;
    }
}

}  // namespace

void CAlignTools::Run(CToolContext& ctx, AlignKind kind)
{
    const int event = ctx.Event();
    if (ctx.Step() == 0) {
        // The selection is checked before the dialog, so the user is not asked for settings that
        // could not be applied.
        if (!HasEnoughSelected(ctx, kind)) {
            if (event != kEventLeaveTool)
                ctx.ErrorBox(TooFewMessage(kind));
            FinishTool(ctx);
            return;
        }
        ctx.EndOperation(false);
        // An applied settings dialog brings the command back here with kEventReapply.
        ctx.ReapplyAtThisStep();
        // The order of the two tests matters: on a reapply the second is skipped and the dialog
        // does not open again.
        if (event != kEventReapply && !ctx.RunSettingsDialog()) {
            FinishTool(ctx);
            return;
        }
        if (Location(ctx.Variables(), kind) != 0) {
            Apply(ctx, kind, nullptr);
            return;
        }
        const int prompt = kind == AlignKind::kAlign       ? kPromptLocateAlignReference
                           : kind == AlignKind::kMatchSize ? kPromptLocateMatchReference
                                                           : kPromptLocateSpaceReference;
        ctx.NextStep(prompt, kRubberStartPoint);
        return;
    }
    if (ctx.Step() != kStepLocate)
        return;
    if (!ClickedOrEnded(ctx))
        return;
    CShape* reference = ctx.LocateAtPoint();
    if (!reference) {
        // The step is unchanged after a miss, so the next click tries again.
        ctx.Beep();
        return;
    }
    Apply(ctx, kind, reference);
}

void CAlignTools::Apply(CToolContext& ctx, AlignKind kind, CShape* reference)
{
    const CDrawVar& v = ctx.Variables();
    ctx.SetStep(kStepApplying);
    ctx.BeginUndoStep();
    ctx.BeginWait(IDS_PROMPT_CALCULATING);
    CTransformParams params(TRUE);
    params.m_lockFill = v.m_lockFill;
    int code = kResultDone;
    // Run passes a null reference just when the setting asks for the selection; the second test
    // keeps the rule for any other caller.
    const BOOL useSelection = Location(v, kind) != 0 || reference == nullptr;
    CShapeList& added = ctx.NewShapes();
    CShapeList* selection = &ctx.Selection();
    switch (kind) {
    case AlignKind::kAlign:
        added.Align(reference, selection, v.m_alignKind, useSelection, &params, kCombineReplace, &code);
        break;
    case AlignKind::kMatchSize:
        added.SameSize(reference, selection, v.m_matchKind, useSelection, &params, kCombineReplace, &code);
        break;
    case AlignKind::kSpaceEvenly:
        added.Distribute(reference, selection, v.m_spaceKind, useSelection, &params, kCombineReplace, &code);
        break;
    }
    // Only accepted shapes replace the selection. Ending the wait and the tool stays outside the
    // test, so that a failure does not leave either open.
    if (ctx.AcceptNewShapes(code, false))
        ctx.CommitReplacement();
    ctx.EndWait();
    FinishTool(ctx);
}

void CAlignTools::ExchangeAlign(CToolContext& ctx, int settingsId, CKVDialog& dialog, bool apply)
{
    // The cast is unchecked: each settings id routed here must come with a CChoiceDlg.
    auto& dlg = static_cast<CChoiceDlg&>(dialog);
    CDrawVar& v = ctx.Variables();
    // Align is the fallback, so an id other than the two below reads and writes the align
    // variables.
    int* type = &v.m_alignKind;
    int* location = &v.m_alignLocation;
    if (settingsId == kSettingsMatchSize) {
        type = &v.m_matchKind;
        location = &v.m_matchLocation;
    } else if (settingsId == kSettingsSpaceEvenly) {
        type = &v.m_spaceKind;
        location = &v.m_spaceLocation;
    }
    if (apply) {
        *type = dlg.m_type;
        *location = dlg.m_location;
        return;
    }
    dlg.m_type = *type;
    // A stored location of 5 shows as choice 1, which agrees with Location, where any value but 0
    // means the selection.
    dlg.m_location = *location ? 1 : 0;
    // The dialog keeps a pointer, so the context's units must outlive it.
    dlg.Units = &ctx.Units();
}

/*
 * Runs one align, size or spacing command as a small step machine over the document. Step 0 checks
 * the selection and asks for the settings, then either applies at once or moves to step 1, where a
 * click locates the reference. Apply sets step 2, has the list m_added build the changed shapes
 * and commits them. The ways out of the command go through Finish, and m_kind selects the limits,
 * messages and settings used on the way.
 */
#include "document/tools/aligntool.h"

#include "document/core/doclinks.h"
#include "document/core/orladoc.h"
#include "document/core/tooldialogglobals.h"
#include "document/tools/alignids.h"
#include "document/tools/lineids.h"
#include "foundation/promptids.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/transformparams.h"

namespace {
// One result in place of each selected shape.
constexpr int kCombineReplace = 1;
// Space Evenly needs a first, a last and one between.
constexpr int kMinSpacedShapes = 3;
} // namespace

CAlignTool::CAlignTool(COrlaDoc& doc, AlignKind kind) : m_doc(doc), m_kind(kind) {}

int CAlignTool::TooFewMessage() const
{
    switch (m_kind) {
    case AlignKind::kAlign: return kMsgNothingToAlign;
    case AlignKind::kMatchSize: return kMsgNothingToMatch;
    default: return kMsgTooFewToSpace;
    }
}

bool CAlignTool::HasEnoughSelected() const
{
    // Two shapes have nothing between them to space, while the other two commands accept a single
    // shape.
    if (m_kind == AlignKind::kSpaceEvenly)
        return m_doc.m_selection.CountShapes() >= kMinSpacedShapes;
    return m_doc.m_selection.HasShapes() != FALSE;
}

int CAlignTool::Location() const
{
    // A value other than 0 means that the selection itself is the reference and no click is
    // needed.
    const CDrawVar& v = m_doc.m_drawVar;
    switch (m_kind) {
    case AlignKind::kAlign: return v.m_alignLocation;
    case AlignKind::kMatchSize: return v.m_matchLocation;
    default: return v.m_spaceLocation;
    }
}

void CAlignTool::Finish()
{
    // The step is set even when there is no frame to end the tool through.
    m_doc.m_step = kFinishedStep;
    if (CDocFrameLink* f = m_doc.Frame())
        f->EndCurrentTool(0);
}

void CAlignTool::Run()
{
    COrlaDoc& d = m_doc;
    const int event = d.ToolEvent();
    if (d.m_step == 0) {
        if (!HasEnoughSelected()) {
            // When the tool is merely being left, no message is shown.
            if (event != kEventLeaveTool)
                d.ErrorBox(TooFewMessage());
            Finish();
            return;
        }
        d.EndOperation(0, 1, 1, 1, 1);
        // An applied settings dialog brings the command back here with event 5.
        d.m_savedStep = 0;
        // These are set before the dialog opens, so that an applied dialog finds the step to come
        // back to.
        d.m_restoreStep = 1;
        // A reapply already carries new settings; opening the dialog again would ask for them
        // twice.
        if (event != kEventReapply && d.ShowToolSettingsDialog() != kToolDialogApplied) {
            Finish();
            return;
        }
        if (Location() != 0) {
            Apply(nullptr);
            return;
        }
        const int prompt = m_kind == AlignKind::kAlign       ? kPromptLocateAlignReference
                           : m_kind == AlignKind::kMatchSize ? kPromptLocateMatchReference
                                                             : kPromptLocateSpaceReference;
        d.NextStep(prompt, kRubberStartPoint);
        return;
    }
    // Step 2 is set while Apply works, so an event that arrives then is ignored here.
    if (d.m_step != 1)
        return;
    if (event == kEventCancel) {
        Finish();
        return;
    }
    if (event != kEventLeftDown)
        return;
    int found = 0;
    CShape* reference = d.LocateShape(d.m_eventPoint, 0, &found);
    if (!reference) {
        if (CDocFrameLink* f = d.Frame())
            f->Beep();
        // The step stays 1 after a miss, so the user can click again.
        return;
    }
    Apply(reference);
}

void CAlignTool::Apply(CShape* reference)
{
    COrlaDoc& d = m_doc;
    const CDrawVar& v = d.m_drawVar;
    d.m_step = 2;
    d.ClearUndoKeepRedo();
    d.BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    CTransformParams params(TRUE);
    params.m_lockFill = v.m_lockFill;
    int code = kResultDone;
    // Without a reference the selection is used whatever the setting says, so the calls below are
    // not left with neither.
    const BOOL useSelection = Location() != 0 || reference == nullptr;
    switch (m_kind) {
    case AlignKind::kAlign:
        d.m_added.Align(reference, &d.m_selection, v.m_alignKind, useSelection, &params, kCombineReplace, &code);
        break;
    case AlignKind::kMatchSize:
        d.m_added.SameSize(reference, &d.m_selection, v.m_matchKind, useSelection, &params, kCombineReplace, &code);
        break;
    case AlignKind::kSpaceEvenly:
        d.m_added.Distribute(reference, &d.m_selection, v.m_spaceKind, useSelection, &params, kCombineReplace,
                             &code);
        break;
    }
    // The result code decides on the commit, but the wait state and the tool are ended in both
    // cases.
    if (d.CheckTransformResult(code, FALSE))
        d.CommitReplacement(nullptr);
    d.BeginWait(FALSE, IDS_PROMPT_CALCULATING, 0);
    Finish();
}

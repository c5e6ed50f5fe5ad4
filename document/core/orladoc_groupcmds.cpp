// Group, Ungroup, Make Path and Explode: the selected shapes are combined into one shape or
// split into their parts, each as one undoable step. A command that cannot do its work leaves
// the drawing and the selection as they were and says why.
#include "dialogs/tools/explodedlg.h"
#include "document/core/arrangeids.h"
#include "document/core/cmdstateids.h"
#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"
#include "shapes/core/explodesettings.h"
#include "shapes/core/shape.h"
#include "shell/kvappbase.h"
#include "shell/kvproginfo.h"

using namespace cmdstate;

namespace {

// Answers of the tests made before an edit. 1 means the same to every command; 2 is worded by each
// one, so it is "cannot group one" for Group and "nothing to ungroup" for Ungroup. A value a
// command has no case for lets it go on.
constexpr int kTestNothingSelected = 1;
constexpr int kTestNotApplicable = 2;
constexpr int kTestSpecial = 3;

// Answers of the list edits.
constexpr int kEditDone = 0;
// Only Ungroup looks for this answer, and it is no failure there: the step is kept if any shape
// was taken out.
constexpr int kEditTooMany = 3;
// Make Path counts this as success beside kEditDone.
constexpr int kEditWarning = 5;
// Zero has the opposite sense here: for the other edits it means done, for ExplodeSelection it
// means stopped. An explode result must not be compared with kEditDone.
constexpr int kExplodeStoppedAtLimit = 0;

constexpr int kPlainGroup = 0;
constexpr int kDrawingPath = 0;

// With no frame to ask, the command counts as offered, so it can run on a document without a
// window.
bool Offered(COrlaDoc& doc, int id)
{
    CDocFrameLink* f = doc.Frame();
    return !f || f->OffersCommand(id);
}

void RefuseEmptySelection(COrlaDoc& doc)
{
    doc.ErrorBox(kStrNothingSelected);
    if (CDocFrameLink* f = doc.Frame())
        f->EndCurrentTool(0);
}

// Appends to m_selBefore without emptying it, so the callers clear the undo step first. It must
// run before the edit, which works on m_selection itself.
void RecordSelectionBefore(COrlaDoc& doc)
{
    for (POSITION pos = doc.m_selection.GetHeadPosition(); pos;)
        doc.m_selBefore.AddShape(doc.m_selection.GetNextShape(pos));
}

// Groups are drawn in their own selection colour: the selection needs drawing again only when
// that colour differs from the one of single objects.
void RedrawSelectionIfGroupColour(COrlaDoc& doc)
{
    const CDrawDisplay* d = doc.Display();
    if (d && d->m_selObjectsColour != d->m_selGroupsColour)
        doc.RedrawSelection(&doc.m_selection, 1);
}

}  // namespace

void COrlaDoc::OnGroup()
{
    if (!Offered(*this, kGroup))
        return;
    switch (m_drawing.m_shapes.CanGroup(&m_selection)) {
    case kTestNothingSelected: return RefuseEmptySelection(*this);
    case kTestNotApplicable: return ErrorBox(kStrCannotGroupOne);
    case kTestSpecial: return ErrorBox(kStrAlreadyGrouped);
    default: break;
    }
    BeginWait(TRUE, kPromptGrouping, 0);
    ClearUndoKeepRedo();
    // Ordered before it is recorded, so that m_selBefore and the edit get the shapes in the same
    // sequence.
    m_selection.ReorderByList(&m_drawing.m_shapes);
    RecordSelectionBefore(*this);
    const int result =
        m_drawing.m_shapes.GroupSelection(&m_selection, &m_removed, &m_added, kPlainGroup, nullptr, FALSE, 0, FALSE, 0);
    AfterDrawingListEdit();
    if (result != kEditDone) {
        // The shapes are back in their places; no step is left to undo.
        ClearUndo();
        ErrorBox(IDS_NEW_OBJECT_FAILED);
        return;
    }
    SetUndoAvailable(TRUE);
    RedrawSelectionIfGroupColour(*this);
    LeaveTool();
    CheckObjectLimit();
    MarkModified(TRUE);
    BeginWait(FALSE, 0, 0);
}

// Runs in the same order as OnGroup, except that success is read from what was taken out of the
// drawing and not from the answer alone.
void COrlaDoc::OnUngroup()
{
    if (!Offered(*this, kUngroup))
        return;
    switch (m_selection.CanUngroup()) {
    case kTestNothingSelected: return RefuseEmptySelection(*this);
    case kTestNotApplicable: return ErrorBox(kStrNothingToUngroup);
    default: break;
    }
    // Asked before the undo step is cleared, so a refusal costs nothing. OnGroup and OnMakePath
    // ask after their edit and ignore the answer.
    if (CheckObjectLimit())
        return;
    BeginWait(TRUE, kPromptUngrouping, 0);
    ClearUndo();
    m_selection.ReorderByList(&m_drawing.m_shapes);
    RecordSelectionBefore(*this);
    const int result = m_drawing.m_shapes.Ungroup(&m_selection, &m_removed, &m_added);
    AfterDrawingListEdit();
    if (result == kEditTooMany)
        ErrorBox(kStrUngroupIncomplete);
    // An answer of 3 with shapes in m_removed shows the message and still becomes an undoable
    // step; with m_removed empty there is nothing to take back, whatever the answer was.
    if (!m_removed.HasShapes()) {
        ClearUndo();
        BeginWait(FALSE, 0, 0);
        return;
    }
    SetUndoAvailable(TRUE);
    RedrawSelectionIfGroupColour(*this);
    LeaveTool();
    MarkModified(TRUE);
    BeginWait(FALSE, 0, 0);
}

void COrlaDoc::OnMakePath()
{
    if (!Offered(*this, kMakePath))
        return;
    switch (m_drawing.m_shapes.CanMakePath(&m_selection, FALSE)) {
    case kTestNothingSelected: return RefuseEmptySelection(*this);
    case kTestNotApplicable: return ErrorBox(kStrAlreadyAPath);
    default: break;
    }
    // The question needs a frame: without one the command ends here, although Offered let it
    // through.
    CDocFrameLink* f = Frame();
    if (!f || f->MessageBoxId(kStrMakePathWarning, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    BeginWait(TRUE, kPromptMakingPath, 0);
    ClearUndo();
    m_selection.ReorderByList(&m_drawing.m_shapes);
    RecordSelectionBefore(*this);
    const int result =
        m_drawing.m_shapes.MakePathFromSelection(&m_selection, &m_removed, &m_added, kDrawingPath, 0, 0);
    AfterDrawingListEdit();
    // Answers 0 and 5 go on to become a step; any other, 3 included, is a failure.
    if (result != kEditDone && result != kEditWarning) {
        // The shapes are back in their places and in the selection: nothing changed.
        ClearUndo();
        ErrorBox(IDS_NEW_OBJECT_FAILED);
        return;
    }
    SetUndoAvailable(TRUE);
    RedrawSelection(&m_selection, 1);
    LeaveTool();
    CheckObjectLimit();
    BeginWait(FALSE, 0, 0);
    MarkModified(TRUE);
}

// Moves the four choices between the dialog and m_drawVar, where OnExplode reads them back. With
// apply FALSE it fills the dialog.
void COrlaDoc::ExchangeExplode(CExplodeDlg& dlg, BOOL apply)
{
    if (apply) {
        m_drawVar.m_explodeKind = dlg.m_depth;
        m_drawVar.m_explodeLineStyles = dlg.m_lineStyles;
        m_drawVar.m_explodeRemoveFills = dlg.m_removeFills;
        m_drawVar.m_explodeSeparateFills = dlg.m_separateFills;
    } else {
        dlg.m_depth = m_drawVar.m_explodeKind;
        dlg.m_lineStyles = m_drawVar.m_explodeLineStyles;
        dlg.m_removeFills = m_drawVar.m_explodeRemoveFills;
        dlg.m_separateFills = m_drawVar.m_explodeSeparateFills;
    }
}

void COrlaDoc::OnExplode()
{
    CDocFrameLink* f = Frame();
    switch (m_selection.CanExplodeSelection()) {
    case kTestNothingSelected:
        ErrorBox(kStrNothingSelected);
        if (f)
            f->EndCurrentTool(0);
        return;
    case kTestNotApplicable:
        ErrorBox(kStrAlreadyExploded);
        if (f)
            f->EndCurrentTool(0);
        return;
    default: break;
    }
    if (f)
        f->ClearEntryFields();
    BOOL go = FALSE;
    // A handler set here replaces the dialog and must store its choices in m_drawVar itself, as
    // ExchangeExplode is not called on this path.
    if (m_explodeDialog) {
        go = m_explodeDialog(*this);
    } else {
        CExplodeDlg dlg;
        ExchangeExplode(dlg, FALSE);
        go = dlg.DoModal() == IDOK;
        if (go)
            ExchangeExplode(dlg, TRUE);
    }
    if (!go) {
        if (f)
            f->EndCurrentTool(0);
        return;
    }
    // Cleared only after the user has agreed, so cancelling keeps the earlier undo step.
    ClearUndo();
    BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    UpdateViewsNow();
    m_selection.ReorderByList(&m_drawing.m_shapes);
    RecordSelectionBefore(*this);
    CExplodeSettings settings;
    settings.kind = m_drawVar.m_explodeKind;
    settings.lineStyles = m_drawVar.m_explodeLineStyles;
    settings.removeFills = m_drawVar.m_explodeRemoveFills;
    settings.separateFills = m_drawVar.m_explodeSeparateFills;
    // Whether a masked object leaves its mask behind is the edition's choice, not the user's.
    settings.keepMask = EditionProfile().GroupSwitch != 0;
    // The line types and layers are lent by address and stay the drawing's own.
    settings.lineTypes = &m_drawing.m_lineTypes;
    settings.layers = &m_drawing.m_layers;
    CDRect before;
    // Measured before the explode, while the recorded shapes are still whole; without an extent
    // the redraw of the old area is left out.
    const bool hadArea = m_selBefore.GetExtent(&before) != FALSE;
    const int result = m_drawing.m_shapes.ExplodeSelection(&m_selection, &m_removed, &m_added, &settings);
    AfterDrawingListEdit();
    if (result == kExplodeStoppedAtLimit) {
        // Every shape stays whole: a part-exploded drawing would have no step to undo.
        BeginWait(FALSE, 0, 0);
        ClearUndo();
        if (f) {
            f->Beep();
            f->MessageBoxId(kStrExplodeIncomplete, MB_ICONINFORMATION);
        }
    } else {
        SetUndoAvailable(TRUE);
        if (hadArea)
            RedrawRect(before, 1, kRedrawMarginPlain, kRedrawMarginPlain, kRedrawMarginPlain, kRedrawMarginPlain);
        // The new parts may cover less than the old shapes did, so they are drawn in addition to
        // the old area.
        RedrawSelection(&m_added, 1);
        BeginWait(FALSE, 0, 0);
        MarkModified(TRUE);
    }
    // Reached both after success and after a stop at the limit, so the tool ends either way.
    ShowAttributes();
    if (f)
        f->EndCurrentTool(0);
}

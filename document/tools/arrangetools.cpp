/*
 * Carries out the commands that reorder, group, convert, reverse, select and delete shapes. The
 * list edits share one path: test the selection, start an undo step, remember the selection, let
 * the drawing's shape list move shapes into the removed and new lists, then report the edit and
 * redraw. MarkUndoable comes only after an edit that changed something; a failed one drops the
 * step. The order commands run from a table, whose first rows also supply the states that
 * CommandState caches. Delete Any and Delete Part share one step machine.
 */
#include "document/tools/arrangetools.h"

#include <iterator>
#include <utility>

#include "dialogs/tools/explodedlg.h"
#include "document/core/arrangeids.h"
#include "document/core/cmdstateids.h"
#include "document/core/docids.h"
#include "document/core/toolcontext.h"
#include "document/settings/drawdisplay.h"
#include "document/settings/drawvar.h"
#include "document/tools/lineids.h"
#include "document/tools/roundids.h"
#include "document/tools/settingsexchange.h"
#include "foundation/drect.h"
#include "shapes/core/explodesettings.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"
#include "shell/kvappbase.h"
#include "shell/kvproginfo.h"

using namespace cmdstate;

namespace {

// The answers of the selection tests of the shape lists.
constexpr int kTestNothingSelected = 1;
constexpr int kTestNotApplicable = 2;
// Only Group gives this answer a meaning of its own; the other commands let it pass as permission.
constexpr int kTestSpecial = 3;

// Answers of the list edits.
constexpr int kEditDone = 0;
constexpr int kEditTooMany = 3;
// Make Path treats this answer as success.
constexpr int kEditWarning = 5;
// ExplodeSelection answers 0 when it gave up, whereas the edits above answer 0 when they
// succeeded. Its result must not be compared with kEditDone.
constexpr int kExplodeStoppedAtLimit = 0;

constexpr int kPlainGroup = 0;
constexpr int kDrawingPath = 0;

using ArrangeTest = int (CShapeList::*)(const CShapeList*) const;
using ArrangeEdit = int (CShapeList::*)(CShapeList*, CShapeList*, CShapeList*);

// Test and edit are member functions of the drawing's list and take the selection as argument, so
// a new order command needs one row and a handler.
struct ArrangeCommand {
    int id;
    ArrangeTest test;
    ArrangeEdit edit;
};

// The first four are the tests the bars ask for, in the order of the kept answers.
constexpr ArrangeCommand kArrangeCommands[] = {
    {kBringToFront, &CShapeList::IsAtFront, &CShapeList::BringToFront},
    {kPutToBack, &CShapeList::IsAtBack, &CShapeList::PutToBack},
    {kBringForwardOne, &CShapeList::CanBringForwardOne, &CShapeList::BringForwardOne},
    {kPutBackOne, &CShapeList::CanPutBackOne, &CShapeList::PutBackOne},
    {kReverseOrder, &CShapeList::SelectionCountState, &CShapeList::ReverseOrder},
};
// Reverse Order is the fifth row and is left out, so CommandState answers false for it. A row
// inserted before it would push one of the four out of the cache.
constexpr std::size_t kCachedTests = 4;

void RefuseEmptySelection(CToolContext& ctx)
{
    ctx.ErrorBox(kStrNothingSelected);
    ctx.EndTool();
}

// The selection is put in drawing order and remembered, so that undo finds every moved
// shape's slot in the order the shapes left them.
void BeginSelectionEdit(CToolContext& ctx, bool keepRedo)
{
    // Group is the one caller that passes true.
    if (keepRedo)
        ctx.BeginUndoStep();
    else
        ctx.DropUndoStep();
    ctx.PutInDrawingOrder(ctx.Selection());
    ctx.RememberSelection();
}

// Groups are drawn in their own selection colour: the selection needs drawing again only when
// that colour differs from the one of single objects.
void RedrawSelectionIfGroupColour(CToolContext& ctx)
{
    const CDrawDisplay* d = ctx.DisplaySettings();
    // Without display settings there are no colours to compare and nothing is redrawn.
    if (d && d->m_selObjectsColour != d->m_selGroupsColour)
        ctx.RedrawShapes(ctx.Selection());
}

// The area the deleted shapes took, or the frame when it is shown, is drawn again.
void RedrawAfterDelete(CToolContext& ctx, const CDRect& area, bool hadArea)
{
    // The area holds no usable extent when hadArea is false, so the flag must be tested before it.
    if (ctx.FrameShown())
        ctx.RedrawFrame();
    else if (hadArea)
        ctx.RedrawArea(area);
}

constexpr int kDeleteStepStart = 0;
constexpr int kDeleteStepLocate = 1;
// Nothing is left to delete: the tool stays chosen and answers no event until another is chosen.
constexpr int kDeleteStepIdle = 2;

}  // namespace

// ---- drawing order ----------------------------------------------------------------------------

void CArrangeTools::Arrange(CToolContext& ctx, int id)
{
    const ArrangeCommand* command = nullptr;
    for (const ArrangeCommand& c : kArrangeCommands)
        if (c.id == id)
            command = &c;
    // An id that is not in the table ends here without a message.
    if (!command || !ctx.OffersCommand(id))
        return;
    CShapeList& shapes = ctx.DrawingShapes();
    CShapeList& selection = ctx.Selection();
    // The selection is sorted before the test, so test and edit see it in the same order.
    ctx.PutInDrawingOrder(selection);
    // Nothing has been changed up to this point, so both refusals can leave at once with the undo
    // record as it was.
    switch ((shapes.*command->test)(&selection)) {
    case kTestNothingSelected: return RefuseEmptySelection(ctx);
    case kTestNotApplicable: return ctx.ErrorBox(kStrArrangeNoDifference);
    default: break;
    }
    BeginSelectionEdit(ctx, false);
    (shapes.*command->edit)(&selection, &ctx.RemovedShapes(), &ctx.NewShapes());
    // The edit is reported before anything is redrawn, so the context knows of the changed list
    // first.
    ctx.ListEdited();
    ctx.RedrawShapes(ctx.NewShapes());
    ctx.MarkUndoable();
    ctx.EndOperation(true);
    ctx.LeaveTool();
}

void CArrangeTools::OnBringToFront(CToolContext& ctx) { Arrange(ctx, kBringToFront); }
void CArrangeTools::OnPutToBack(CToolContext& ctx) { Arrange(ctx, kPutToBack); }
void CArrangeTools::OnBringForwardOne(CToolContext& ctx) { Arrange(ctx, kBringForwardOne); }
void CArrangeTools::OnPutBackOne(CToolContext& ctx) { Arrange(ctx, kPutBackOne); }
void CArrangeTools::OnReverseOrder(CToolContext& ctx) { Arrange(ctx, kReverseOrder); }

bool CArrangeTools::CommandState(CToolContext& ctx, int id, int& state)
{
    std::size_t index = 0;
    while (index < kCachedTests && kArrangeCommands[index].id != id)
        ++index;
    // False means that the id is not handled here; state is then left untouched.
    if (index == kCachedTests)
        return false;
    const CShapeList& shapes = ctx.DrawingShapes();
    const CShapeList& selection = ctx.Selection();
    CTestCache& cache = m_tests;
    // The answers hold as long as the drawing and both change counts are the same. The address is
    // needed besides the count: two drawings may both stand at 12 changes. When four buttons ask
    // in turn, the first question runs the four tests and the other three are answered from the
    // cache.
    if (!cache.valid || cache.shapes != &shapes || cache.shapesStamp != shapes.ChangeCount() ||
        cache.selectionStamp != selection.ChangeCount()) {
        for (std::size_t i = 0; i < kCachedTests; ++i)
            cache.answers[i] = (shapes.*kArrangeCommands[i].test)(&selection);
        cache.shapes = &shapes;
        cache.shapesStamp = shapes.ChangeCount();
        cache.selectionStamp = selection.ChangeCount();
        cache.valid = true;
    }
    // The caller gets the raw answer of the test, for example 1 for nothing selected, not a yes or
    // no.
    state = cache.answers[index];
    return true;
}

// ---- group, ungroup, make path, explode, unmask ------------------------------------------------

void CArrangeTools::OnGroup(CToolContext& ctx)
{
    if (!ctx.OffersCommand(kGroup))
        return;
    CShapeList& shapes = ctx.DrawingShapes();
    CShapeList& selection = ctx.Selection();
    // The three refusals differ in effect: an empty selection also ends the tool, while the other
    // two only show their message.
    switch (shapes.CanGroup(&selection)) {
    case kTestNothingSelected: return RefuseEmptySelection(ctx);
    case kTestNotApplicable: return ctx.ErrorBox(kStrCannotGroupOne);
    case kTestSpecial: return ctx.ErrorBox(kStrAlreadyGrouped);
    default: break;
    }
    ctx.BeginWait(kPromptGrouping);
    // The remembered selection must be taken before GroupSelection, which moves the shapes out of
    // their places.
    BeginSelectionEdit(ctx, true);
    const int result = shapes.GroupSelection(&selection, &ctx.RemovedShapes(), &ctx.NewShapes(), kPlainGroup, nullptr,
                                             FALSE, 0, FALSE, 0);
    ctx.ListEdited();
    if (result != kEditDone) {
        // The shapes are back in their places; no step is left to undo.
        ctx.DropUndoStep();
        ctx.ErrorBox(IDS_NEW_OBJECT_FAILED);
        return;
    }
    ctx.MarkUndoable();
    RedrawSelectionIfGroupColour(ctx);
    ctx.LeaveTool();
    // The answer is not used, because the group is already made; Ungroup asks before its edit and
    // stops on it.
    ctx.DrawingIsFull();
    ctx.EndWait();
}

void CArrangeTools::OnUngroup(CToolContext& ctx)
{
    if (!ctx.OffersCommand(kUngroup))
        return;
    CShapeList& selection = ctx.Selection();
    switch (selection.CanUngroup()) {
    case kTestNothingSelected: return RefuseEmptySelection(ctx);
    case kTestNotApplicable: return ctx.ErrorBox(kStrNothingToUngroup);
    default: break;
    }
    // Ungrouping puts several shapes in place of one, so a full drawing is refused before the undo
    // record is touched.
    if (ctx.DrawingIsFull())
        return;
    ctx.BeginWait(kPromptUngrouping);
    BeginSelectionEdit(ctx, false);
    const int result = ctx.DrawingShapes().Ungroup(&selection, &ctx.RemovedShapes(), &ctx.NewShapes());
    ctx.ListEdited();
    // This answer does not mean that nothing was done: some groups may have been taken apart. The
    // removed list, tested next, decides whether there is a step to undo.
    if (result == kEditTooMany)
        ctx.ErrorBox(kStrUngroupIncomplete);
    // No removed shape means that no group left the drawing, so the step just begun is dropped.
    if (!ctx.RemovedShapes().HasShapes()) {
        ctx.DropUndoStep();
        ctx.EndWait();
        return;
    }
    ctx.MarkUndoable();
    RedrawSelectionIfGroupColour(ctx);
    ctx.LeaveTool();
    ctx.EndWait();
}

void CArrangeTools::OnMakePath(CToolContext& ctx)
{
    if (!ctx.OffersCommand(kMakePath))
        return;
    CShapeList& shapes = ctx.DrawingShapes();
    CShapeList& selection = ctx.Selection();
    switch (shapes.CanMakePath(&selection, FALSE)) {
    case kTestNothingSelected: return RefuseEmptySelection(ctx);
    case kTestNotApplicable: return ctx.ErrorBox(kStrAlreadyAPath);
    default: break;
    }
    // The question comes after the tests and before the undo step, so answering No leaves
    // selection and undo record as they were.
    if (ctx.MessageBox(kStrMakePathWarning, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    ctx.BeginWait(kPromptMakingPath);
    BeginSelectionEdit(ctx, false);
    const int result =
        shapes.MakePathFromSelection(&selection, &ctx.RemovedShapes(), &ctx.NewShapes(), kDrawingPath, 0, 0);
    ctx.ListEdited();
    // A warning still leaves a finished path, so it goes on to be marked undoable.
    if (result != kEditDone && result != kEditWarning) {
        // The shapes are back in their places and in the selection: nothing changed.
        ctx.DropUndoStep();
        ctx.ErrorBox(IDS_NEW_OBJECT_FAILED);
        return;
    }
    ctx.MarkUndoable();
    ctx.RedrawShapes(selection);
    ctx.LeaveTool();
    ctx.DrawingIsFull();
    ctx.EndWait();
}

void CArrangeTools::ExchangeExplode(CDrawVar& v, CExplodeDlg& dlg, bool apply)
{
    // One list of pairs serves both directions: false fills the dialog from the tool variables and
    // true writes them back. A new setting needs a line here and one in OnExplode, which copies
    // the variables into the settings.
    ExchangeFields(apply, [&](const auto& x) {
        x(v.m_explodeKind, dlg.m_depth);
        x(v.m_explodeLineStyles, dlg.m_lineStyles);
        x(v.m_explodeRemoveFills, dlg.m_removeFills);
        x(v.m_explodeSeparateFills, dlg.m_separateFills);
    });
}

bool CArrangeTools::RunExplodeDialog(CToolContext& ctx)
{
    // A handler set here replaces the dialog entirely. It must write the tool variables itself,
    // because OnExplode reads the settings from there and receives nothing but true or false.
    if (m_explodeDialog)
        return m_explodeDialog(ctx);
    CExplodeDlg dlg;
    ExchangeExplode(ctx.Variables(), dlg, false);
    // Any answer but OK leaves the tool variables as they were.
    if (ctx.RunModal(dlg) != IDOK)
        return false;
    ExchangeExplode(ctx.Variables(), dlg, true);
    return true;
}

void CArrangeTools::OnExplode(CToolContext& ctx)
{
    CShapeList& selection = ctx.Selection();
    switch (selection.CanExplodeSelection()) {
    case kTestNothingSelected: return RefuseEmptySelection(ctx);
    case kTestNotApplicable:
        ctx.ErrorBox(kStrAlreadyExploded);
        // Explode ends its tool on each way out, including the refusals and a cancelled dialog.
        ctx.EndTool();
        return;
    default: break;
    }
    ctx.ClearEntryFields();
    if (!RunExplodeDialog(ctx)) {
        ctx.EndTool();
        return;
    }
    // The undo record is touched only after the dialog was accepted, so a cancelled Explode does
    // not cost the user the previous undo step.
    ctx.DropUndoStep();
    ctx.BeginWait(IDS_PROMPT_CALCULATING);
    // The views are brought up to date while the drawing still holds the whole shapes, before the
    // edit starts.
    ctx.UpdateViewsNow();
    ctx.PutInDrawingOrder(selection);
    ctx.RememberSelection();
    const CDrawVar& v = ctx.Variables();
    CExplodeSettings settings;
    settings.kind = v.m_explodeKind;
    settings.lineStyles = v.m_explodeLineStyles;
    settings.removeFills = v.m_explodeRemoveFills;
    settings.separateFills = v.m_explodeSeparateFills;
    // Whether a masked object leaves its mask behind is the edition's choice, not the user's.
    settings.keepMask = EditionProfile().GroupSwitch != 0;
    // Line types and layers are lent by address for the length of the call below; the settings do
    // not own them.
    settings.lineTypes = &ctx.LineTypes();
    settings.layers = &ctx.Layers();
    CDRect before;
    // The extent is taken before the edit, while the selection still holds the whole shapes.
    // Afterwards the old area and the new pieces are both redrawn, since the pieces need not cover
    // the same area.
    const bool hadArea = selection.GetExtent(&before) != FALSE;
    const int result = ctx.DrawingShapes().ExplodeSelection(&selection, &ctx.RemovedShapes(), &ctx.NewShapes(), &settings);
    ctx.ListEdited();
    if (result == kExplodeStoppedAtLimit) {
        // Every shape stays whole: a part-exploded drawing would have no step to undo.
        ctx.EndWait();
        // The wait ends and the step is dropped before the message box, which holds the program
        // until it is answered.
        ctx.DropUndoStep();
        ctx.Beep();
        ctx.MessageBox(kStrExplodeIncomplete, MB_ICONINFORMATION);
    } else {
        ctx.MarkUndoable();
        if (hadArea)
            ctx.RedrawArea(before);
        ctx.RedrawShapes(ctx.NewShapes());
        ctx.EndWait();
    }
    ctx.ShowAttributes();
    ctx.EndTool();
}

void CArrangeTools::OnUnmask(CToolContext& ctx)
{
    if (!ctx.OffersCommand(kUnmask))
        return;
    CShapeList& selection = ctx.Selection();
    const int test = selection.CanUnmask();
    if (test == kTestNothingSelected)
        return RefuseEmptySelection(ctx);
    if (test == kTestNotApplicable)
        return ctx.ErrorBox(kStrNothingToUnmask);
    // As with Ungroup, the check for room comes before the undo step is begun.
    if (ctx.DrawingIsFull())
        return;
    ctx.BeginWait(kPromptUnmasking);
    BeginSelectionEdit(ctx, false);
    CShapeList& removed = ctx.RemovedShapes();
    const int result = ctx.DrawingShapes().Unmask(&selection, &removed, &ctx.NewShapes());
    ctx.ListEdited();
    if (result == kEditTooMany)
        ctx.ErrorBox(kStrUnmaskIncomplete);
    // A limit reached at the first object may leave the removed list empty; there is then nothing
    // to mark.
    if (removed.HasShapes())
        ctx.MarkUndoable();
    if (ctx.FrameShown()) {
        ctx.HideFrame();
    } else {
        CDRect area;
        // The removed shapes mark the area to draw again; with none there is no extent and the
        // redraw is skipped.
        if (removed.GetExtent(&area))
            ctx.RedrawArea(area);
    }
    // The selection is emptied after the edit has read it, so it does not go on naming shapes that
    // were taken out of the drawing.
    selection.RemoveAll();
    ctx.RedrawShapes(ctx.NewShapes());
    ctx.EndWait();
    ctx.EndTool();
}

// ---- switch direction, select all -------------------------------------------------------------

void CArrangeTools::OnSwitchDirection(CToolContext& ctx)
{
    ctx.DropUndoStep();
    CShapeList& selection = ctx.Selection();
    ctx.PutInDrawingOrder(selection);
    CShapeList& added = ctx.NewShapes();
    added.AddReversedClones(&selection, 0);
    // GetCount counts entries and CountShapes the shapes in them, so they differ when an entry is
    // empty. With three shapes selected and one copy failed, the counts are 3 and 2 and the two
    // good copies are deleted as well.
    if (added.CountShapes() != added.GetCount()) {
        // One copy per selected shape or none: the replacement pairs them in order.
        added.DeleteAll();
        ctx.ErrorBox(IDS_NEW_OBJECT_FAILED);
        return;
    }
    // An empty selection passes the count test with 0 and 0. No replacement is committed then, but
    // the command still returns to Select Objects.
    if (added.HasShapes())
        ctx.CommitReplacementAtFrame();
    ctx.SetStep(0);
    ctx.RunCommand(kCmdSelectObjects);
}

void CArrangeTools::OnSelectAll(CToolContext& ctx)
{
    if (!ctx.OffersCommand(kSelectAll))
        return;
    ctx.EndOperationKeepingFrame();
    ctx.BeginWait(kPromptSelectingAll);
    CShapeList& selection = ctx.Selection();
    // The old selection is cleared first, since otherwise shapes already selected could be listed
    // twice.
    selection.RemoveAll();
    ctx.CollectEditable(selection);
    // The frame comes back about the new selection when Select Objects starts again.
    CDRect extent;
    const CDRect& frame = ctx.FrameRect();
    // GetExtent must stay first in the chain, because the edges are valid only if it succeeds.
    // With nothing to select the result is false and a shown frame is hidden.
    const bool sameExtent = selection.GetExtent(&extent) && extent.left == frame.left &&
                            extent.right == frame.right && extent.top == frame.top && extent.bottom == frame.bottom;
    if (ctx.FrameShown() && !sameExtent)
        ctx.HideFrame();
    ctx.RedrawShapes(selection);
    ctx.EndWait();
    ctx.SelectionChanged();
    ctx.BackToSelecting();
}

// ---- delete all, last, selection ------------------------------------------------------------------

void CArrangeTools::OnDeleteAll(CToolContext& ctx)
{
    if (!ctx.OffersCommand(kCmdDeleteAll))
        return;
    ctx.ClearEntryFields();
    // An empty drawing gives no step to undo.
    CShapeList& shapes = ctx.DrawingShapes();
    if (!shapes.HasShapes())
        return;
    ctx.DropUndoStep();
    CShapeList& removed = ctx.RemovedShapes();
    for (POSITION pos = shapes.GetHeadPosition(); pos;) {
        // GetNextShape moves pos on, so the position of the present slot has to be kept for SetAt.
        const POSITION here = pos;
        if (CShape* s = shapes.GetNextShape(pos)) {
            removed.AddShape(s);
            // The slot is emptied, not removed: the list keeps its length, and the shape is held
            // by the removed list alone. Slots that are already empty are passed over.
            shapes.SetAt(here, nullptr);
        }
    }
    // This has to come before the selection is emptied below, or an empty one would be remembered.
    ctx.RememberSelection();
    ctx.ListEdited();
    ctx.Selection().RemoveAll();
    ctx.EndNodeEdit();
    ctx.MarkUndoable();
    ctx.ForgetCursor();
    ctx.SelectionChanged();
    ctx.RedrawAll();
}

void CArrangeTools::OnDeleteLast(CToolContext& ctx)
{
    if (!ctx.OffersCommand(kCmdDeleteLast))
        return;
    // The topmost shape: empty slots of the undo record are passed over.
    CShapeList& shapes = ctx.DrawingShapes();
    CShape* last = nullptr;
    // The walk starts at the tail, which is the top of the drawing, and stops at the first slot
    // that holds a shape.
    for (POSITION pos = shapes.GetTailPosition(); pos && !last;)
        last = shapes.GetPrevShape(pos);
    if (!last) {
        ctx.ErrorBox(kStrNothingToDelete);
        return;
    }
    // Selection, frame and undo record are touched only once a shape has been found, so the
    // refusal above changes none of them.
    ctx.ClearSelection();
    ctx.HideFrame();
    ctx.DropUndoStep();
    CDRect area;
    // The extent is read while the shape is still in the drawing; the redraw after the removal
    // needs it.
    const bool hadArea = last->GetExtent(&area) != FALSE;
    CShapeList one;
    one.AddShape(last);
    ctx.RemoveKeepingHiddenParts(one);
    // The list served only to pass one shape to the call above. It is emptied before it goes out
    // of scope, so that it holds nothing when it is destroyed.
    one.RemoveAll();
    ctx.Selection().RemoveAll();
    ctx.MarkUndoable();
    RedrawAfterDelete(ctx, area, hadArea);
    ctx.RefreshToolPalette();
    ctx.EndTool();
}

void CArrangeTools::OnDeleteSelection(CToolContext& ctx)
{
    if (!ctx.OffersCommand(kCmdDeleteSelection))
        return;
    CShapeList& selection = ctx.Selection();
    if (!selection.HasShapes())
        return RefuseEmptySelection(ctx);
    // The frame is kept for RedrawAfterDelete, which draws the frame again if it is shown and the
    // area of the shapes if not. Delete Last hides it first instead.
    ctx.EndOperationKeepingFrame();
    ctx.DropUndoStep();
    CDRect area;
    const bool hadArea = selection.GetExtent(&area) != FALSE;
    // The removed shapes are listed in drawing order, so that undo fills the emptied slots in
    // the order they were left.
    ctx.RemoveKeepingHiddenParts(selection);
    // The selection was also the argument of the removal, so it can be emptied only now.
    selection.RemoveAll();
    ctx.MarkUndoable();
    RedrawAfterDelete(ctx, area, hadArea);
    ctx.EndOperation(true);
    ctx.LeaveTool();
}

// ---- delete any, delete part ------------------------------------------------------------------

void CArrangeTools::OnDeleteAny(CToolContext& ctx) { RunDeleteTool(ctx, false); }
void CArrangeTools::OnDeletePart(CToolContext& ctx) { RunDeleteTool(ctx, true); }

// Both delete tools run here, once for each event. Step 0 prepares and prompts, and the locate
// step acts on a click or a cancel. After a deletion the loop runs step 0 again within the same
// call: the click deletes, the step goes back to 0, the second pass sets the prompt and returns.
void CArrangeTools::RunDeleteTool(CToolContext& ctx, bool part)
{
    const int id = part ? kCmdDeletePart : kCmdDeleteAny;
    // Chosen from a menu that does not start tools, the command makes itself the current tool.
    if (ctx.CurrentTool() != id && !ctx.SelectOwnTool(id, kCmdDoesNothing))
        return;
    int event = ctx.Event();
    for (;;) {
        if (ctx.Step() == kDeleteStepStart) {
            // Deleting a part can leave several pieces, so room is checked before the click.
            // Delete Any adds no shapes and asks only afterwards.
            if (part && ctx.DrawingIsFull())
                return;
            ctx.EndOperation(true);
            if (ctx.NothingVisible()) {
                ctx.OfferGhosts(0, 0, kStrNothingToDelete);
                ctx.SetStep(kDeleteStepIdle);
                return;
            }
            ctx.NextStep(part ? static_cast<int>(kPromptLocatePart) : static_cast<int>(kPromptLocateObject),
                         kRubberStartPoint);
            return;
        }
        if (ctx.Step() != kDeleteStepLocate)
            return;
        if (event == kEventCancel) {
            ctx.SetStep(kFinishedStep);
        } else if (event == kEventLeftDown) {
            if (part)
                ctx.BeginWait(IDS_PROMPT_CALCULATING);
            CShape* shape = ctx.LocateAtPoint();
            if (!shape) {
                ctx.EndWait();
                ctx.Beep();
                // After a miss Delete Any simply stays at the locate step. Delete Part goes back
                // to the start, which repeats its check for room and puts the locating prompt
                // back.
                if (!part)
                    return;
                ctx.SetStep(kDeleteStepStart);
            } else {
                ctx.DropUndoStep();
                // For Delete Any this list stays empty, so ReplaceInPlace puts nothing where the
                // shape was. For Delete Part it receives what is left of the shape.
                CShapeList pieces;
                if (part) {
                    shape->DeletePart(ctx.Point(), &ctx.DrawingShapes(), &pieces, &ctx.Intersections(),
                                      ctx.Variables().m_delPartSingle != 0);
                    ctx.SetPrompt(kPromptDrawingWait);
                }
                ctx.ReplaceInPlace(shape, pieces);
                // Removed and new shapes are both redrawn: the first to clear what has gone, the
                // second to show the remaining pieces.
                ctx.RedrawShapes(ctx.RemovedShapes());
                ctx.RedrawShapes(ctx.NewShapes());
                ctx.EndWait();
                ctx.MarkUndoable();
                if (!part)
                    ctx.DrawingIsFull();
                // Delete Any finishes when nothing visible is left. Delete Part goes to the start
                // step in any case, where an empty view leads to the idle step.
                ctx.SetStep(!part && ctx.NothingVisible() ? kFinishedStep : kDeleteStepStart);
            }
        } else {
            return;
        }
        // A cancel and the deletion of the last visible object both arrive here, so the tool is
        // ended in one place.
        if (ctx.Step() == kFinishedStep) {
            ctx.EndTool();
            return;
        }
        // Back at the start: the prompt for the next click shows at once.
        event = kEventStartStep;
    }
}

#pragma once
// The one door through which a tool object talks to its document: the event it is handling
// and that event's snapped point, its step, prompts and message boxes, the ghosts and
// previews the views draw, the selection, the shapes it adds and the undo step they make,
// redraw, and the tool variables. A tool includes this header and its own; never orladoc.h.
//
// The document implements it (CDocToolContext, doctoolcontext.h); a test implements it with
// a fake that records what the tool asked for (tests/document/tools/faketoolcontext.h).
//
// The protocol a tool entry follows (every call of a tool command re-enters the same entry):
//   - Step() 0 is the tool's start: it checks what it needs, then NextStep(prompt, rubber)
//     asks for the first point and moves on to step 1.
//   - Every later event enters with Event() (kEventLeftDown, kEventCancel, kEventReapply ...)
//     and Point(), the point after the locks and attach moved it.
//   - A tool that is done sets kFinishedStep and calls EndTool(); one that goes on for the
//     next object calls RestartTool().
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/messageservice.h"
#include "platform/base/wintypes.h"

class CDPoint;
class CDRect;
class CDPointList;
class CControlsParams;
class CDialog;
class CDrawDisplay;
class CDrawParams;
class CDrawVar;
class CString;
class CAttach;
class CDrawing;
class CFontDesignState;
class CLineTypeList;
struct CInsertPlacement;
class CIntersectParams;
class CKVDialog;
class CLocate;
class CLayerList;
class CLineDlgState;
struct CPropertyDialogValues;
class CShape;
class CShapeList;
class CShapePen;
class CToolBox;
class CUnits;

class CToolContext {
public:
    virtual ~CToolContext() = default;

    // ---- the event ---------------------------------------------------------------------
    // The event code of the running call (kEvent..., document/core/docids.h).
    virtual int Event() const = 0;
    virtual void SetEvent(int event) = 0;
    // The event's point, snapped.
    virtual const CDPoint& Point() const = 0;
    // The tool's step: 0 at its start, kFinishedStep when it is done.
    virtual int Step() const = 0;
    virtual void SetStep(int step) = 0;
    // The located points the views' rubber bands start from (kMaxToolPoints of them).
    virtual void SetToolPoint(int index, const CDPoint& point) = 0;
    // Where the cursor last was, snapped: where a shape hangs that follows the cursor from the
    // start of a tool.
    virtual const CDPoint& CursorPoint() const = 0;

    // ---- steps, prompts and messages ------------------------------------------------------
    // The next step: the prompt shows, the views draw the rubber band of the kind from the
    // last point, the step count goes up by one.
    virtual void NextStep(int prompt, int rubberKind) = 0;
    // The same with the rubber band from the point; false, back at step 0, when the current
    // layer is hidden and the user would not show it.
    virtual bool NextStepFrom(const CDPoint& from, int prompt, int rubberKind) = 0;
    // The same with the point marked and no line drawn from it to the cursor.
    virtual bool NextStepMarked(const CDPoint& from, int prompt, int rubberKind) = 0;
    virtual void SetPrompt(int promptId) = 0;
    // The wait cursor with a prompt, for a calculation; EndWait restores the earlier prompt.
    virtual void BeginWait(int promptId) = 0;
    virtual void EndWait() = 0;
    virtual void Beep() = 0;
    // The message of the string id with a beep, as a warning.
    virtual void ErrorBox(int messageId) = 0;
    // A message box of the string id with the buttons of type (MB_...); the button pressed.
    virtual int MessageBox(int messageId, UINT type) = 0;

    // The line-chain engine of the line tools runs the event with the pen: chain type
    // (LineChainType, document/tools/lineids.h) says what the chain builds, in preview 0.
    virtual void RunLineChain(const CShapePen& pen, int chainType, int nextPrompt) = 0;

    // ---- the tool's life ------------------------------------------------------------------
    // True when the drawing holds as many shapes as it may: told, and the tool ended.
    virtual bool DrawingIsFull() = 0;
    // False when that many more shapes would take the drawing past the object limit: told.
    virtual bool HasRoomFor(long long shapes) = 0;
    // Ends whatever the previous operation left (ghosts, frames, the path state); the
    // selection stays or goes.
    virtual void EndOperation(bool clearSelection) = 0;
    // Back to the resting tool.
    virtual void EndTool() = 0;
    // Step 0 again, as a fresh start of the same tool without showing its dialog.
    virtual void RestartTool() = 0;
    // The tool's settings dialog, modal: true when its values were applied.
    virtual bool RunSettingsDialog() = 0;
    // The settings dialog as the display options want it shown at this event (starting: the
    // tool has just been chosen).
    virtual void OfferSettingsDialog(bool starting) = 0;
    // An applied settings dialog (or an undo) brings the tool back to the current step, with
    // kEventReapply.
    virtual void ReapplyAtThisStep() = 0;

    // ---- ghosts and previews --------------------------------------------------------------
    // Ghosts are the candidate shapes a tool offers (the user may choose one); previews are
    // the shapes a tool shows as it builds them. The document owns both once handed over and
    // deletes them when cleared or when the operation ends.
    virtual int GhostCount() const = 0;
    virtual CShape* Ghost(int index) const = 0;
    // The ghost at index becomes the last one and the chosen one.
    virtual void SetGhost(int index, CShape* shape) = 0;
    virtual void ClearGhosts() = 0;
    // The ghost leaves the ghosts (its slot empty) and becomes the caller's.
    virtual CShape* TakeGhost(int index) = 0;
    // The chosen ghost joins the drawing as one undoable step and the tool goes back to step 0;
    // a cancel goes back without it, an event other than a click or a reapply does nothing.
    virtual void AcceptGhost() = 0;
    virtual CShape* Preview(int index) const = 0;
    virtual void SetPreview(int index, CShape* shape) = 0;

    // ---- constructions that follow the cursor ---------------------------------------------------
    // The event's point moved to the cursor's last position (a shape that hangs on the cursor
    // from the tool's start).
    virtual void PointAtCursor() = 0;
    // The point the views measure the cursor from.
    virtual void SetReferencePoint(const CDPoint& point) = 0;
    // The fixed values the rubber band of the current kind keeps (0: a length or radius,
    // 1: a sweep), as the snapping engine reads them.
    virtual void SetRubberValue(int index, double value) = 0;
    // The ghosts are a construction, drawn apart from the shape being made.
    virtual void HighlightGhosts() = 0;
    // False while the cursor stands where the construction cannot be made.
    virtual bool GhostChoosable() const = 0;
    // The ghosts made: several wait for a choice (prompt, rubber band), one joins the drawing,
    // none beeps and tells the message (0: none) and goes back to step 0. The picks are
    // forgotten in every case.
    virtual void OfferGhosts(int prompt, int rubberKind, int messageId) = 0;
    // The shapes this operation picked (PickShape), in order; null past the last.
    virtual CShape* Picked(int index) const = 0;
    // The picked shapes are drawn in their own colours again and forgotten.
    virtual void ForgetPicks() = 0;
    // The pick aperture in drawing units, in the view of the event.
    virtual double PickTolerance() const = 0;
    // The part of the drawing the view of the event shows; null (all zeros) when unknown.
    virtual CDRect ViewRect() const = 0;
    // True while the tool draws the region of a clip, delete or select command.
    virtual bool DrawsRegion() const = 0;
    // The open settings dialog of the id shows again which of its fields the tool takes as typed.
    virtual void RefreshDialogInUse(int settingsId) = 0;

    // Whether the ghost can be made where it stands, and whether a click may take it now.
    virtual void SetGhostValid(bool valid) = 0;
    virtual void SetGhostChoosable(bool choosable) = 0;

    // ---- the line engine, for the tools that lay a first side down with it -------------------
    // The engine takes the event at its start step (prompt: the first point's), its first point
    // (prompt: the second point's) or its second point; the chain type says what it builds.
    virtual void RunLineStep(const CShapePen& pen, int chainType, int prompt) = 0;
    // The Line Settings' located and typed values, which the engine follows.
    virtual CLineDlgState& LineDlgState() = 0;
    // What the attach search takes the located point for (LineContext, lineids.h).
    virtual void SetLineContext(int context) = 0;
    // The open settings dialog shows the tool's values again; RememberDialogState first keeps
    // which of them the tool takes as typed.
    virtual void RefreshSettingsDialog() = 0;
    virtual void RememberDialogState() = 0;
    // An applied settings dialog no longer brings the tool back to the step it was kept for.
    virtual void ForgetReapplyStep() = 0;
    // The tool is left as though another had been chosen.
    virtual void LeaveTool() = 0;

    // ---- the drawing, the selection and redraw ---------------------------------------------
    virtual CShapeList& Selection() = 0;
    // The shape of the drawing under the event's point, within the pick aperture, on a visible
    // layer and of a kind accepts takes; it stays highlighted until the operation ends. A miss,
    // or a shape this operation picked already, beeps and gives null.
    virtual CShape* PickShape(const std::function<bool(const CShape&)>& accepts) = 0;
    // The same for a piece of a shape: the kinds the preset's locate modes let the search find,
    // alone or as members of paths, poly-curves and groups, of which the tool takes those that
    // accepts takes (every one without it). The piece is the pick; PickedHolder gives the shape
    // of the drawing it belongs to (the piece itself when it stands alone).
    using LocatePreset = std::function<void(CLocate&)>;
    using PieceTest = std::function<bool(const CShape&)>;
    virtual CShape* PickPiece(const LocatePreset& preset, const PieceTest& accepts) = 0;
    virtual CShape* PickedHolder(int index) const = 0;
    // The shape the event's point attached to perpendicular or tangent, with which of the two
    // (kAttachPerpendicular, kAttachTangent); null when it attached otherwise or not at all.
    virtual CShape* AttachedShape(int* kind) const = 0;
    // The shape joins the picks, highlighted; false, and nothing changes, when it is one of
    // them already.
    virtual bool PickAttached(CShape* shape) = 0;
    virtual int CurrentLayer() const = 0;
    // The intersection settings that transforms and cuts take.
    virtual CIntersectParams& Intersections() = 0;
    // A finished shape joins the drawing on the current layer, as one undoable step.
    virtual void AddShape(CShape* shape) = 0;
    // Draws shapes not (yet) in the drawing in every view.
    virtual void DrawShapes(CShapeList& shapes) = 0;
    // Draws shapes of the drawing again in their own colours (no longer highlighted).
    virtual void RedrawShapes(CShapeList& shapes) = 0;
    virtual void RedrawAll() = 0;

    // ---- the undo step of a transform ------------------------------------------------------
    // Opens the step: the last one can no longer be undone.
    virtual void BeginUndoStep() = 0;
    // The shapes the step makes: a tool fills this list, then accepts and commits it.
    virtual CShapeList& NewShapes() = 0;
    // True when the transform's result code (kResultDone ...) let the new shapes through;
    // otherwise they are deleted and the reason told.
    virtual bool AcceptNewShapes(int resultCode, bool redrawSelection) = 0;
    // The new shapes join the drawing on top, the selection stays.
    virtual void CommitNewShapes() = 0;
    // Each selected shape is replaced by the new shape of the same place, which is selected.
    virtual void CommitReplacement() = 0;
    // The next CommitReplacement deletes this selected shape instead of replacing it (its new
    // shape is still listed, in its place, and is discarded).
    virtual void DropFromReplacement(const CShape* source) = 0;
    // The selected shapes leave the drawing and the shape takes the place of the last of them
    // in drawing order, as one undoable step.
    virtual void ReplaceSelectionBy(CShape* shape) = 0;

    // ---- regions and edits in place ------------------------------------------------------
    // The document's drawing tool of the region kind (cliptools::RegionKind) takes this event.
    // Once the region is finished it comes back as a closed clip path that becomes the
    // caller's; null while it is still being drawn, or when it was given up (Step() is then 0).
    virtual CShape* DrawRegion(int regionKind) = 0;
    // The shapes of the drawing on visible, unlocked layers that lie wholly inside the region,
    // or (crossing) that lie inside it or cross it; the region itself is never among them.
    virtual void CollectInRegion(CShape* region, bool crossing, CShapeList& out) = 0;
    // The topmost shape on a visible, unlocked layer under the event's point, or null.
    virtual CShape* LocateAtPoint() = 0;
    // The shapes of the drawing in the list put into drawing order.
    virtual void PutInDrawingOrder(CShapeList& shapes) = 0;
    // After BeginUndoStep: the shape leaves the drawing and the pieces (taken from the list)
    // take its place. Shapes are replaced in drawing order, so that undo and redo put every
    // shape back in its place.
    virtual void ReplaceInPlace(CShape* shape, CShapeList& pieces) = 0;
    // Ends the step of ReplaceInPlace: the drawing is modified, redrawn and can be undone.
    virtual void CommitInPlace() = 0;
    // What a shape leaves behind when it is deleted: a copy of its part on a hidden layer, or
    // null.
    virtual CShape* HiddenPartOf(CShape* shape) = 0;
    // A message box of the string id captioned "Information Message".
    virtual void InformationBox(int messageId, UINT icon) = 0;
    // Whether the display options pop a command's settings dialog up before it acts.
    virtual bool DialogsPopUp() const = 0;
    // The settings dialog of the id, modal: true when it was closed with OK and applied.
    virtual bool RunDialog(int settingsId) = 0;

    // ---- bringing shapes in --------------------------------------------------------------
    // The drawing that readers fill before an insertion; empty outside one.
    virtual CDrawing& MergeDrawing() = 0;
    // The file dialog of the string ids (title, default extension, filter), then the chosen
    // drawing file read into the merge drawing; nothing read when it was cancelled or failed.
    virtual void LoadMergeFile(int titleId, int extensionId, int filterId) = 0;
    // The file dialog of the string ids, then the chosen picture sized in its import dialog and
    // put in the merge drawing; false, with nothing read, when the current layer is hidden and
    // stays so.
    virtual bool LoadPictureFile(int titleId, int extensionId, int filterId) = 0;
    // The save dialog of the string ids, then the drawing written as the picture file chosen.
    virtual void SavePictureFile(int titleId, int extensionId, int filterId) = 0;
    // The save dialog of the string ids, in the folder components are saved to, then the whole
    // drawing, or only the selected shapes, written as a full drawing file.
    virtual void SaveComponentFile(int titleId, int extensionId, int filterId, bool selectedOnly) = 0;
    virtual CInsertPlacement InsertPlacement() = 0;
    // The merge drawing's layers, line types and pad definitions join the drawing's (a layer of
    // a name the drawing has gives way to it, a pad definition of a kind and name it has too),
    // and the merged shapes and the pad tools take their pad styles from the drawing's
    // definitions; true when a hidden layer was made visible.
    virtual bool MergeInsertedStyles() = 0;
    // The shapes (taken from the list) join the drawing as one undoable step, selected, and the
    // drawing's colours fill the free custom colours; all views are redrawn, or only the new
    // shapes drawn.
    virtual void InsertShapes(CShapeList& shapes, bool redrawAll) = 0;
    // The warning about fonts the drawing's texts name that this system lacks.
    virtual void CheckMissingFonts() = 0;
    // The end of every insertion: the merge drawing emptied, no tool running, the selection
    // tool when something is selected, the layer list shown.
    virtual void FinishInsertion() = 0;

    // ---- working shapes that grow point by point ---------------------------------------------
    // Whether the chosen ghost could take the cursor's last position.
    virtual bool GhostValid() const = 0;
    // The previews are deleted, without a redraw.
    virtual void ClearPreviews() = 0;
    // The views paint the previews with the drawing, and erase them when they are cleared.
    virtual void PaintPreviews() = 0;
    // The working shape is drawn at once in every view; RedrawShape redraws its place.
    virtual void DrawWorkingShape(CShape* shape) = 0;
    virtual void RedrawShape(CShape* shape) = 0;
    // The views' rubber band is taken down before the shape it follows changes.
    virtual void ResetRubberBand() = 0;
    // The radial lock offered from the last point (for a line that grows from it).
    virtual void OfferRadialLock(bool offered) = 0;
    // The Path Segment commands: what they offer (0: nothing) and the kind chosen, shown in the
    // tool palette.
    virtual int PathState() const = 0;
    virtual int SegmentKind() const = 0;
    virtual void SetPathState(int pathState, int segmentKind) = 0;
    // The tool runs again with kEventReapply at the step ReapplyAtThisStep kept, if one was.
    virtual void Reapply() = 0;

    // ---- settings -------------------------------------------------------------------------
    // The drawing's tool variables, which the settings dialogs edit.
    virtual CDrawVar& Variables() = 0;
    virtual CUnits& Units() = 0;
    virtual CLayerList& Layers() = 0;
    // The command id of the running tool.
    virtual int CurrentTool() const = 0;
    // The tool variables were changed by a settings dialog: the status line shows them.
    virtual void VariablesChanged() = 0;
    // The colour dialog's custom colours become the drawing's.
    virtual void StoreCustomColours() {}

    // ---- long calculations and their own dialogs ---------------------------------------------
    // The prompt as a text, for progress that a string id alone cannot say.
    virtual void SetPromptText(const CString& text) {}
    // True when the user has pressed Escape since the last poll.
    virtual bool EscapePressed() { return false; }
    // The views keep the picture they show while a calculation changes the drawing in place
    // (CEscapableCalculation); holds nest.
    virtual void HoldViewPaints(bool hold) {}
    // A dialog of the tool's own, modal through the main frame: its result.
    virtual int RunModal(CDialog& dialog) { return IDCANCEL; }
    // The program-wide display settings; null without a main frame.
    virtual const CDrawDisplay* DisplaySettings() const { return nullptr; }

    // ---- the transform and distort commands -------------------------------------------------
    // The undo step is given up: nothing of it can be undone.
    virtual void DropUndoStep() = 0;
    virtual bool CanUndo() const = 0;
    // AcceptNewShapes for a transform that met several result codes: the user is asked once,
    // with every cause.
    virtual bool AcceptNewShapeCodes(const std::vector<int>& codes, bool redrawSelection) = 0;
    // The distort frame shown with its four corners (bottom left, bottom right, top right, top
    // left); null takes it down.
    virtual void ShowDistortFrame(const CDPoint* corners) = 0;
    // The distort frame's corner under the event's point, 0 to 3, or -1.
    virtual int DistortCornerAtPoint() = 0;
    // A right press reaches the tool as itself rather than as a cancel.
    virtual void TakeRightPress(bool take) = 0;
    // The frame handle being dragged, which the views' rubber band follows (-1: none).
    virtual void SetDraggedHandle(int handle) = 0;
    // ---- the line and corner tools ----------------------------------------------------------
    // The point the rubber band runs from: the last point a step started from, or the end of
    // the shape last added.
    virtual const CDPoint& ReferencePoint() const = 0;
    // The kind of rubber band the views draw now (kRubberNone: none).
    virtual int RubberKind() const = 0;
    // The rubber band ends: the views take it down and no kind is left.
    virtual void EndRubberBand() = 0;
    // True when the current layer is visible, or the user chose to show it when asked.
    virtual bool ShowCurrentLayer() = 0;
    // The ghost at the index becomes the chosen one (the one a click takes).
    virtual void ChooseGhost(int index) = 0;
    virtual int ChosenGhost() const = 0;
    // After ReplaceInPlace: the shape joins the drawing on top within the same undoable step,
    // and the next step runs from it.
    virtual void AddInPlace(CShape* shape) = 0;

    // ---- texts and shapes put in by dialog ------------------------------------------------
    // The shape joins the drawing on the layer (the current one when the drawing has no such
    // layer), as one undoable step.
    virtual void AddShapeOnLayer(CShape* shape, int layerId) = 0;
    // The views are brought up to date at once, before a long calculation.
    virtual void UpdateViewsNow() = 0;
    // The drawing's layers, line types and units and the origin, as a shape's dialog shows them.
    virtual void DialogValues(CPropertyDialogValues& values) = 0;
    // The shape of the drawing gives its place to the result, which alone is selected, as one
    // undoable step.
    virtual void ReplaceShape(CShape* shape, CShape* result) = 0;
    // True while the selection's nodes are being edited.
    virtual bool EditsNodes() const = 0;

    // ---- regions found by their boundary ----------------------------------------------------
    // The next click of the tool picks an edge.
    virtual void SetPicking(bool picking) = 0;
    // The closed boundary around the event's point traced into preview 0 (made when there is
    // none); false with the message that tells why (0: nothing was located). A region's walk
    // stops at the end of an open shape and keeps the place of what bounds it; a contour's walk
    // turns back at such an end and may start on an open shape.
    enum class TraceWalk { kRegion, kContour };
    virtual bool TraceBoundaryIntoPreview(int& messageId, TraceWalk walk = TraceWalk::kRegion) = 0;
    // Whether the next click of the tool picks an edge.
    virtual bool Picking() const = 0;
    // The shape joins the drawing beneath the first shape that bounded the regions traced since
    // ForgetTracedBoundary (at the end when none did, or it has gone), as one undoable step.
    virtual void AddShapeBeneathTracedBoundary(CShape* shape) = 0;
    virtual void ForgetTracedBoundary() = 0;
    // A message box of the string ids, the title's and the message's, with the buttons of type
    // (MB_...): the button pressed (IDNO without a window to ask in).
    virtual int MessageBoxTitled(int messageId, int titleId, UINT type) = 0;
    // The command of the id runs, as though chosen from the menu.
    virtual void RunCommand(int commandId) = 0;
    // The tool of the id becomes the running one (with its settings id), unless it is already;
    // false when it cannot be.
    virtual bool SelectOwnTool(int toolId, int settingsId) = 0;
    // The operation is abandoned: its ghosts, previews and frames go.
    virtual void CancelOperation() = 0;

    // ---- the tool option dialogs -------------------------------------------------------------
    // The tool families of this drawing, for the dialogs that keep a family's values.
    virtual CToolBox& Tools() = 0;
    // The settings command of the running tool (kCmdDoesNothing: it has none).
    virtual int SettingsTool() const = 0;
    // The dialog of the settings command, unfilled; null for a command without one.
    virtual std::unique_ptr<CKVDialog> MakeSettingsDialog(int settingsId) = 0;
    // The dialog is filled from the tool variables (apply false) or read back into them.
    virtual void ExchangeSettings(int settingsId, CKVDialog& dialog, bool apply) = 0;
    // The running tool comes back to the step it kept, as after an applied dialog; changed
    // marks the drawing modified.
    virtual void ReapplySettings(bool changed) = 0;
    // The fixed values the rubber band keeps (SetRubberValue).
    virtual double RubberValue(int index) const = 0;
    // ---- edits of the drawing's list in place: arrange, group, delete ------------------------
    // Whether the frame's menus offer the command (always, without a frame).
    virtual bool OffersCommand(int commandId) const = 0;
    // The drawing's shapes in drawing order; an edit in place leaves null in the slots it empties.
    virtual CShapeList& DrawingShapes() = 0;
    virtual CLineTypeList& LineTypes() = 0;
    // The shapes the undo step takes out of the drawing (NewShapes(): those it puts in).
    virtual CShapeList& RemovedShapes() = 0;
    // After BeginUndoStep or DropUndoStep: undo selects the shapes of the selection again.
    virtual void RememberSelection() = 0;
    // The drawing's list was edited in place: the new shapes are listed in drawing order, the
    // drawing's index and extent follow.
    virtual void ListEdited() = 0;
    // The step can be undone, with the transform frame as it stands; the drawing is modified.
    virtual void MarkUndoable() = 0;
    // After DropUndoStep: the listed shapes leave the drawing in one walk; the side of a
    // two-sided shape on a hidden layer stays in the shape's place as a new shape of its own.
    virtual void RemoveKeepingHiddenParts(const CShapeList& shapes) = 0;
    // Every view draws the area again.
    virtual void RedrawArea(const CDRect& area) = 0;
    // The transform frame round the selection: whether it shows, its rectangle, taking it down,
    // drawing it again.
    virtual bool FrameShown() const = 0;
    virtual const CDRect& FrameRect() const = 0;
    virtual void HideFrame() = 0;
    virtual void RedrawFrame() = 0;
    // CommitReplacement, the frame (when shown) keeping its centre.
    virtual void CommitReplacementAtFrame() = 0;
    // The shapes of the drawing on editable layers, appended to the list.
    virtual void CollectEditable(CShapeList& out) = 0;
    // No shape of the drawing lies on a visible layer.
    virtual bool NothingVisible() const = 0;
    // The selection is emptied and drawn in its own colours again.
    virtual void ClearSelection() = 0;
    // The selection changed: its summary and the bars follow.
    virtual void SelectionChanged() = 0;
    // EndOperation without a redraw: the frame and the selection's summary stay as they are.
    virtual void EndOperationKeepingFrame() = 0;
    // Select Objects, when it runs, starts again about the new selection; any other tool ends.
    virtual void BackToSelecting() = 0;
    virtual void EndNodeEdit() = 0;
    // The entry fields of the top area are emptied.
    virtual void ClearEntryFields() = 0;
    // The attribute bars show the current attributes; the tool palette shows what it offers now.
    virtual void ShowAttributes() = 0;
    virtual void RefreshToolPalette() = 0;
    // The cursor's last point goes back to the origin.
    virtual void ForgetCursor() = 0;
    // ---- the select tool: the mouse as it was, the frame round the selection, node picks -----
    // The located point of the index (SetToolPoint).
    virtual const CDPoint& ToolPoint(int index) const = 0;
    // The event's point as the mouse gave it, before the locks and attach moved it.
    virtual const CDPoint& RawPoint() const = 0;
    // One pixel of the event's view in drawing units (1 without a view).
    virtual double PixelSize() const = 0;
    // The keys held at the last press: Shift; Ctrl or the alternate key.
    virtual bool ShiftHeld() const = 0;
    virtual bool CtrlHeld() const = 0;
    // Whether the right button is held down.
    virtual bool RightButtonDown() const = 0;
    virtual bool DrawingHasShapes() const = 0;
    // The cycleIndex-th shape on an editable layer under the point, counted from the topmost
    // (modulo found, how many lie there); null when none does.
    virtual CShape* ShapeUnder(const CDPoint& point, int cycleIndex, int& found) = 0;
    // The shapes of the drawing inside the box join the list; true when any did.
    virtual bool SelectInBox(const CDRect& box, CShapeList& list) = 0;
    // Shapes drawn highlighted at once in every view.
    virtual void DrawHighlighted(CShapeList& shapes) = 0;
    // The place of a shape redrawn in every view at once.
    virtual void RedrawShapeNow(CShape* shape) = 0;
    // The selection's summary in the status line follows the selection.
    virtual void UpdateSelectionSummary() = 0;
    // The event ends the operation without redrawing: the frame and node edit stay.
    virtual void EndOperationInPlace() = 0;
    // The press may start a drag with either button.
    virtual void AskForDrags() = 0;
    // Only a left press may start a drag; a right release is left to the view.
    virtual void AskForLeftDrag() = 0;
    // The kind of rubber band the views draw from the tool points, set without a redraw.
    virtual void SetRubberKind(int rubberKind) = 0;
    // What a right press becomes while the tool runs (kRight..., docids.h).
    virtual void SetRightPressAction(int action) = 0;
    // A drag of the selection frame begins: the edit mode box makes way for it until the
    // operation ends, when the display settings ask for that.
    virtual void HidePaletteForDrag() = 0;
    // The transform frame round the selection: shown or not, its rectangle and its centre.
    virtual CDPoint FrameCentre() const = 0;
    // The frame fitted round the selection and shown, centred on it; at once or when the views
    // next paint.
    virtual void ShowFrameRoundSelection(bool now) = 0;
    // The frame is taken for hidden without a redraw (the selection it stood round went).
    virtual void ForgetFrame() = 0;
    // The frame's centre moved to the point, or (null) to the middle of its rectangle; redrawn.
    virtual void MoveFrameCentre(const CDPoint* centre) = 0;
    // The frame's handle under the point (kHandle..., selecthandles.h), kNoHandle when none.
    virtual int FrameHandleAt(const CDPoint& point) = 0;
    // The handle the tool holds, which the views' rubber band follows.
    virtual int FrameHandle() const = 0;
    virtual void SetFrameHandle(int handle) = 0;
    // The new shapes join the drawing on top and become the selection; or each selected shape
    // is replaced by its new shape. The frame is fitted round them with its centre at centre.
    virtual void CommitCopiesAt(const CDPoint& centre) = 0;
    virtual void CommitReplacementAt(const CDPoint& centre) = 0;
    // The selection's popup menu, where the right button was pressed.
    virtual void ShowSelectionMenu() = 0;
    // Node editing: the node handle under the point (true, at node); the node, the nodes in a
    // box or the segment near a point picked (extend: added or taken out); the drag of the
    // picked nodes ended at the event's point; the edit ended.
    virtual bool NodeAt(const CDPoint& point, CDPoint& node) = 0;
    virtual void PickNode(const CDPoint& node, bool extend) = 0;
    virtual void SelectNodesInBox(const CDRect& box, bool add) = 0;
    virtual bool PickSegment(const CDPoint& point, double reach, bool extend) = 0;
    virtual void EndNodeDrag() = 0;
    // The working copies of a node edit in progress: whether there are any; dropped.
    virtual bool HoldsEditCopies() const = 0;
    virtual void DropEditCopies() = 0;

    // ---- the point tools -------------------------------------------------------------------
    // The index-th shape under the event's point counted from the topmost, on a visible,
    // unlocked layer, or null; found: how many lie there.
    virtual CShape* LocateCandidate(int index, int& found) = 0;
    // The crossing of two shapes of the drawing within the attach's box nearest its cursor, in
    // the attach's best point; false when none lies there.
    virtual bool FindIntersection(CAttach& attach) = 0;
    // ---- node editing: the node selection and the undoable step of a node command -----------
    // The selected nodes, and copies of the picked segments, of the shapes in edit.
    virtual CDPointList& SelectedNodes() = 0;
    virtual CShapeList& PickedSegments() = 0;
    // The record a node command hands the shapes: the node selection and the operation.
    virtual void PrepareNodeRecord(CControlsParams& rec, int operation) = 0;
    // The node commands offered now, by their flags (kAvail..., controlsparams.h).
    virtual void OfferNodeCommands(const std::vector<int>& offered) = 0;
    // Node-edit mode begins or ends for the selection (no redraw).
    virtual void SetNodeEditMode(bool on) = 0;
    // The area of the selection's nodes redrawn, with room for their handles.
    virtual void RedrawNodeArea(const CDRect& rect) = 0;
    // The selection shown again in every view with its node handles, after its node selection
    // changed.
    virtual void RedrawNodeHandles() = 0;
    // The undo step of a node command: the shapes it reaches leave the drawing as it begins;
    // each gives its place to its result (none: it leaves the selection); at the commit the new
    // segments and nodes become the node selection. Abandoned, nothing of it stays.
    virtual void BeginNodeStep(CShapeList& targets) = 0;
    virtual void AbandonNodeStep() = 0;
    virtual void ReplaceForNodeStep(CShape* old, CShape* result) = 0;
    virtual void CommitNodeStep(CShapeList& newSegments, CDPointList& newNodes) = 0;
    // The shape's Adjust dialog: the adjusted shape, or null; code tells a failure.
    virtual CShape* AdjustWithDialog(CShape* shape, int& code) = 0;
    // The cell-width frames of the character design are put away.
    virtual void HideDesignFrames() = 0;

    // ---- font design: the Font Grid of the drawing's design font ---------------------------
    // The font designed in the drawing, the font its undo step keeps, and whether the grid shows.
    virtual CFontDesignState& FontDesign() = 0;
    // The drawing whose shapes are the design font's characters: the frames measure, move and
    // save them.
    virtual CDrawing& Drawing() = 0;
    // The view of the event, whose scale and pick aperture a click on the grid is measured in;
    // null outside a view's event.
    virtual CDrawParams* EventView() const = 0;
    // The shapes RemovedShapes() lists leave the drawing and those of NewShapes() join it, as
    // the undo step's shapes; the drawing is modified.
    virtual void CommitFontShapes() = 0;
    // Undo gives the design font back from the undo font (with the shapes of CommitFontShapes);
    // modified: the drawing is marked modified as well.
    virtual void MarkFontUndoable(bool modified) = 0;
    // The sheet becomes the Font Grid of the design font's frames, and every view shows it whole.
    virtual void ZoomViewsToLayout() = 0;
    // The points the undo step keeps as those picked before it.
    virtual void KeepPointsForUndo(const CDPointList& points) = 0;
    // The character width controls take the place of the frame selection (no redraw).
    virtual bool WidthControlsShown() const = 0;
    // EndOperation (selection emptied) that leaves the width controls and the frames shown.
    virtual void EndOperationKeepingWidthControls() = 0;
    virtual void ShowWidthControls(bool shown) = 0;
    // The command the menus and bars take for the running tool, set without starting a tool.
    virtual void SetCurrentTool(int toolId) = 0;
    // ---- the attribute commands ---------------------------------------------------------------
    // The current layer, pen and fill are kept as those of the running tool's attribute set (the
    // drawing tools', the pad tools', the board tools'); TakeUpAttributeSet gives them back.
    virtual void RememberAttributeSet() = 0;
    virtual void TakeUpAttributeSet() = 0;
    // The frame's layer lists show the drawing's layers again.
    virtual void RefreshLayerBoxes() = 0;
    // The drawing is marked modified and every view brought up to date.
    virtual void MarkModifiedAndUpdateViews() = 0;
    // The drawing's pad definitions, which the pad dialogs offer by name.
    virtual const CShapeList& PadDefinitions() = 0;
    // The Layers dialog over the drawing's layers; layerName: the current layer after it.
    virtual int RunLayersDialog(CString& layerName) = 0;
};

/*
 * Declares the context through which a tool drives one operation without depending on the document
 * class. The usual path runs from the step and prompt calls through picks, ghosts or previews to a
 * commit with its undo record. For new shapes the order matters: BeginUndoStep, then fill
 * NewShapes, then commit. Lists and settings are handed out by reference, so a tool that changes
 * them changes the document's own. The method bodies are spread over several source files, named
 * in the comments between the groups.
 */
#pragma once
// The document's side of the tool context: every call goes to the document of the tool. Each
// document has one, made on first use (ContextOf).
#include "document/core/toolcontext.h"

class COrlaDoc;

// Bound to one document for life, since a reference cannot be moved to another; a second document
// needs a context of its own.
class CDocToolContext final : public CToolContext {
public:
    explicit CDocToolContext(COrlaDoc& doc) : m_doc(doc) {}

    int Event() const override;
    void SetEvent(int event) override;
    // A reference into the tool state. PointAtCursor overwrites the value behind it, so a tool
    // that needs the point in a later step must copy it.
    const CDPoint& Point() const override;
    int Step() const override;
    void SetStep(int step) override;
    void SetToolPoint(int index, const CDPoint& point) override;
    const CDPoint& CursorPoint() const override;

    void NextStep(int prompt, int rubberKind) override;
    // False passes on a zero from the document's NextStepAt, so the result should be tested before
    // the tool counts on the new step.
    bool NextStepFrom(const CDPoint& from, int prompt, int rubberKind) override;
    // False can also mean that the step was set back to 0, so a step number read before the call
    // may be out of date.
    bool NextStepMarked(const CDPoint& from, int prompt, int rubberKind) override;
    // Hands this same context on to the line tools, as RunLineStep does, so step, event and ghosts
    // may be different when the call returns.
    void RunLineChain(const CShapePen& pen, int chainType, int nextPrompt) override;
    void SetPrompt(int promptId) override;
    // Must be matched by EndWait on every way out of the work, early returns included.
    void BeginWait(int promptId) override;
    void EndWait() override;
    void Beep() override;
    void ErrorBox(int messageId) override;
    int MessageBox(int messageId, UINT type) override;

    // Asks only about the drawing as it stands. Before making several shapes at once call
    // HasRoomFor, which takes their number into account.
    bool DrawingIsFull() override;
    // Shows the object limit message itself when it answers false, so the caller only has to stop.
    bool HasRoomFor(long long shapes) override;
    void EndOperation(bool clearSelection) override;
    void EndTool() override;
    // Sends the tool's command again before returning, so code after the call must not rely on the
    // old step or event.
    void RestartTool() override;
    // True only when the dialog ended with its settings applied; every other outcome is false.
    bool RunSettingsDialog() override;
    void OfferSettingsDialog(bool starting) override;
    void ReapplyAtThisStep() override;

    // Counts slots, not shapes: one emptied by TakeGhost is still counted, so a loop over the
    // count must expect null.
    int GhostCount() const override;
    CShape* Ghost(int index) const override;
    void SetGhost(int index, CShape* shape) override;
    void ClearGhosts() override;
    // Null for an index outside the count. Otherwise the slot lets go of the shape, and the caller
    // must see to what becomes of it.
    CShape* TakeGhost(int index) override;
    void AcceptGhost() override;
    CShape* Preview(int index) const override;
    void SetPreview(int index, CShape* shape) override;

    void PointAtCursor() override;
    void SetReferencePoint(const CDPoint& point) override;
    // Index 0 means the first value and any other index the second, with no range check.
    // RubberValue reads them back under the same rule.
    void SetRubberValue(int index, double value) override;
    void HighlightGhosts() override;
    bool GhostChoosable() const override;
    void OfferGhosts(int prompt, int rubberKind, int messageId) override;
    // Picks are numbered from 0 in the order they were made. Past the last one the answer is null,
    // so a tool can ask for the second pick without counting first.
    CShape* Picked(int index) const override;
    void ForgetPicks() override;
    // The same reach that PickShape starts from, so a tool that measures distances itself agrees
    // with the picks.
    double PickTolerance() const override;
    CDRect ViewRect() const override;
    bool DrawsRegion() const override;
    void RefreshDialogInUse(int settingsId) override;

    void SetGhostValid(bool valid) override;
    // Writes the flag that GhostChoosable reads.
    void SetGhostChoosable(bool choosable) override;
    void RunLineStep(const CShapePen& pen, int chainType, int prompt) override;
    CLineDlgState& LineDlgState() override;
    void SetLineContext(int context) override;
    void RefreshSettingsDialog() override;
    void RememberDialogState() override;
    void ForgetReapplyStep() override;
    void LeaveTool() override;

    CShapeList& Selection() override;
    // The test runs on every visible shape near the point, before its distance is measured, so it
    // should be quick. It must be callable: an empty std::function throws.
    CShape* PickShape(const std::function<bool(const CShape&)>& accepts) override;
    // May return a piece made for the search, which the document's temporary shapes hold, so the
    // caller must not delete it. Without a test, every kind the preset lets through is accepted.
    CShape* PickPiece(const LocatePreset& preset, const PieceTest& accepts) override;
    // Takes the same index as Picked. For a segment of a poly-curve it gives the whole curve where
    // the search named one; for a shape picked whole it gives that shape again.
    CShape* PickedHolder(int index) const override;
    // Pass null for kind if it is not wanted. Otherwise use it only when a shape comes back.
    CShape* AttachedShape(int* kind) const override;
    // False without a sound for a shape already picked, and false with a beep when the list of
    // picks is full.
    bool PickAttached(CShape* shape) override;
    int CurrentLayer() const override;
    CIntersectParams& Intersections() override;
    void AddShape(CShape* shape) override;
    void DrawShapes(CShapeList& shapes) override;
    void RedrawShapes(CShapeList& shapes) override;
    void RedrawAll() override;

    void BeginUndoStep() override;
    // The undo record's own added list: what is put here is what CommitNewShapes adds to the
    // drawing and undo takes out again.
    CShapeList& NewShapes() override;
    bool AcceptNewShapes(int resultCode, bool redrawSelection) override;
    // Returns nothing even when the step is refused for its coordinates, so a tool must not assume
    // afterwards that its shapes are in the drawing.
    void CommitNewShapes() override;
    void CommitReplacement() override;
    void DropFromReplacement(const CShape* source) override;
    // Takes the shape over. It is deleted if it lies past the coordinate range, so the caller's
    // pointer must not be used after the call.
    void ReplaceSelectionBy(CShape* shape) override;

    // doctoolcontext_region.cpp
    CShape* DrawRegion(int regionKind) override;
    void CollectInRegion(CShape* region, bool crossing, CShapeList& out) override;
    CShape* LocateAtPoint() override;
    void PutInDrawingOrder(CShapeList& shapes) override;
    void ReplaceInPlace(CShape* shape, CShapeList& pieces) override;
    void CommitInPlace() override;
    CShape* HiddenPartOf(CShape* shape) override;
    void InformationBox(int messageId, UINT icon) override;
    bool DialogsPopUp() const override;
    bool RunDialog(int settingsId) override;

    // doctoolcontext_insert.cpp
    CDrawing& MergeDrawing() override;
    void LoadMergeFile(int titleId, int extensionId, int filterId) override;
    bool LoadPictureFile(int titleId, int extensionId, int filterId) override;
    void SavePictureFile(int titleId, int extensionId, int filterId) override;
    void SaveComponentFile(int titleId, int extensionId, int filterId, bool selectedOnly) override;
    CInsertPlacement InsertPlacement() override;
    bool MergeInsertedStyles() override;
    void InsertShapes(CShapeList& shapes, bool redrawAll) override;
    void CheckMissingFonts() override;
    void FinishInsertion() override;

    // doctoolcontext_working.cpp
    bool GhostValid() const override;
    void ClearPreviews() override;
    void PaintPreviews() override;
    void DrawWorkingShape(CShape* shape) override;
    void RedrawShape(CShape* shape) override;
    void ResetRubberBand() override;
    void OfferRadialLock(bool offered) override;
    int PathState() const override;
    int SegmentKind() const override;
    void SetPathState(int pathState, int segmentKind) override;
    void Reapply() override;

    CDrawVar& Variables() override;
    CUnits& Units() override;
    CLayerList& Layers() override;
    int CurrentTool() const override;
    // To be called after a change made through Variables().
    void VariablesChanged() override;

    void SetPromptText(const CString& text) override;
    bool EscapePressed() override;
    void HoldViewPaints(bool hold) override;
    int RunModal(CDialog& dialog) override;
    const CDrawDisplay* DisplaySettings() const override;

    // doctoolcontext_transform.cpp
    void DropUndoStep() override;
    bool CanUndo() const override;
    bool AcceptNewShapeCodes(const std::vector<int>& codes, bool redrawSelection) override;
    void ShowDistortFrame(const CDPoint* corners) override;
    int DistortCornerAtPoint() override;
    void TakeRightPress(bool take) override;
    void SetDraggedHandle(int handle) override;
    // the line tools
    const CDPoint& ReferencePoint() const override;
    int RubberKind() const override;
    void EndRubberBand() override;
    bool ShowCurrentLayer() override;
    void ChooseGhost(int index) override;
    int ChosenGhost() const override;
    void AddInPlace(CShape* shape) override;
    // doctoolcontext_text.cpp
    void AddShapeOnLayer(CShape* shape, int layerId) override;
    void UpdateViewsNow() override;
    void DialogValues(CPropertyDialogValues& values) override;
    void ReplaceShape(CShape* shape, CShape* result) override;
    bool EditsNodes() const override;
    void SetPicking(bool picking) override;
    // messageId is taken by reference, so pass a variable whose old value is no longer needed.
    bool TraceBoundaryIntoPreview(int& messageId, TraceWalk walk) override;
    bool Picking() const override;
    void AddShapeBeneathTracedBoundary(CShape* shape) override;
    void ForgetTracedBoundary() override;
    int MessageBoxTitled(int messageId, int titleId, UINT type) override;
    void RunCommand(int commandId) override;
    bool SelectOwnTool(int toolId, int settingsId) override;
    void CancelOperation() override;
    // doctoolcontext_dialogs.cpp
    CToolBox& Tools() override;
    int SettingsTool() const override;
    // The caller owns the dialog returned, and it is destroyed with the unique_ptr.
    std::unique_ptr<CKVDialog> MakeSettingsDialog(int settingsId) override;
    void ExchangeSettings(int settingsId, CKVDialog& dialog, bool apply) override;
    void ReapplySettings(bool changed) override;
    double RubberValue(int index) const override;

    // doctoolcontext_arrange.cpp
    bool OffersCommand(int commandId) const override;
    // A changeable list, so iterating and editing at the same time needs the usual care with
    // positions.
    CShapeList& DrawingShapes() override;
    CLineTypeList& LineTypes() override;
    CShapeList& RemovedShapes() override;
    void RememberSelection() override;
    void ListEdited() override;
    void MarkUndoable() override;
    void RemoveKeepingHiddenParts(const CShapeList& shapes) override;
    void RedrawArea(const CDRect& area) override;
    bool FrameShown() const override;
    // Gives a reference, where FrameCentre returns a copy; copy the rectangle if it has to survive
    // a change of the frame.
    const CDRect& FrameRect() const override;
    void HideFrame() override;
    void RedrawFrame() override;
    void CommitReplacementAtFrame() override;
    void CollectEditable(CShapeList& out) override;
    bool NothingVisible() const override;
    void ClearSelection() override;
    void SelectionChanged() override;
    void EndOperationKeepingFrame() override;
    void BackToSelecting() override;
    void EndNodeEdit() override;
    void ClearEntryFields() override;
    void ShowAttributes() override;
    void RefreshToolPalette() override;
    void ForgetCursor() override;
    // doctoolcontext_points.cpp
    CShape* LocateCandidate(int index, int& found) override;
    bool FindIntersection(CAttach& attach) override;

    // doctoolcontext_select.cpp
    const CDPoint& ToolPoint(int index) const override;
    const CDPoint& RawPoint() const override;
    double PixelSize() const override;
    bool ShiftHeld() const override;
    bool CtrlHeld() const override;
    bool RightButtonDown() const override;
    bool DrawingHasShapes() const override;
    // As in LocateCandidate, found is a changeable reference and needs a variable of the caller's
    // own.
    CShape* ShapeUnder(const CDPoint& point, int cycleIndex, int& found) override;
    bool SelectInBox(const CDRect& box, CShapeList& list) override;
    void DrawHighlighted(CShapeList& shapes) override;
    void RedrawShapeNow(CShape* shape) override;
    void UpdateSelectionSummary() override;
    void EndOperationInPlace() override;
    void AskForDrags() override;
    void AskForLeftDrag() override;
    void SetRubberKind(int rubberKind) override;
    void SetRightPressAction(int action) override;
    void HidePaletteForDrag() override;
    CDPoint FrameCentre() const override;
    void ShowFrameRoundSelection(bool now) override;
    void ForgetFrame() override;
    void MoveFrameCentre(const CDPoint* centre) override;
    int FrameHandleAt(const CDPoint& point) override;
    int FrameHandle() const override;
    void SetFrameHandle(int handle) override;
    void CommitCopiesAt(const CDPoint& centre) override;
    void CommitReplacementAt(const CDPoint& centre) override;
    void ShowSelectionMenu() override;
    bool NodeAt(const CDPoint& point, CDPoint& node) override;
    void PickNode(const CDPoint& node, bool extend) override;
    void SelectNodesInBox(const CDRect& box, bool add) override;
    bool PickSegment(const CDPoint& point, double reach, bool extend) override;
    void EndNodeDrag() override;
    bool HoldsEditCopies() const override;
    void DropEditCopies() override;
    // doctoolcontext_nodeedit.cpp
    CDPointList& SelectedNodes() override;
    CShapeList& PickedSegments() override;
    void PrepareNodeRecord(CControlsParams& rec, int operation) override;
    void OfferNodeCommands(const std::vector<int>& offered) override;
    void SetNodeEditMode(bool on) override;
    void RedrawNodeArea(const CDRect& rect) override;
    void RedrawNodeHandles() override;
    void BeginNodeStep(CShapeList& targets) override;
    void AbandonNodeStep() override;
    void ReplaceForNodeStep(CShape* old, CShape* result) override;
    void CommitNodeStep(CShapeList& newSegments, CDPointList& newNodes) override;
    CShape* AdjustWithDialog(CShape* shape, int& code) override;
    void HideDesignFrames() override;
    // doctoolcontext_fontdesign.cpp
    CFontDesignState& FontDesign() override;
    CDrawing& Drawing() override;
    CDrawParams* EventView() const override;
    void CommitFontShapes() override;
    void MarkFontUndoable(bool modified) override;
    void ZoomViewsToLayout() override;
    void KeepPointsForUndo(const CDPointList& points) override;
    bool WidthControlsShown() const override;
    void EndOperationKeepingWidthControls() override;
    void ShowWidthControls(bool shown) override;
    void SetCurrentTool(int toolId) override;

    void RememberAttributeSet() override;
    void TakeUpAttributeSet() override;
    void RefreshLayerBoxes() override;
    void MarkModifiedAndUpdateViews() override;
    // Read-only for the tools, unlike the other shape lists handed out here.
    const CShapeList& PadDefinitions() override;
    int RunLayersDialog(CString& layerName) override;
    void StoreCustomColours() override;

private:
    // A found shape joins the picks with what holds it; a miss, a repeat or a full list beeps.
    CShape* RecordPick(CShape* found, CShape* holder);

    // Not owned. It is the document that owns this context, so the reference holds as long as the
    // context stays with it.
    COrlaDoc& m_doc;
};

// The tool context of the document, made the first time a tool asks for it.
CToolContext& ContextOf(COrlaDoc& doc);

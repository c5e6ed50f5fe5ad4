#pragma once
// The document's side of the tool context: every call goes to the document of the tool. Each
// document has one, made on first use (ContextOf).
#include "document/core/toolcontext.h"

class COrlaDoc;

class CDocToolContext final : public CToolContext {
public:
    explicit CDocToolContext(COrlaDoc& doc) : m_doc(doc) {}

    int Event() const override;
    void SetEvent(int event) override;
    const CDPoint& Point() const override;
    int Step() const override;
    void SetStep(int step) override;
    void SetToolPoint(int index, const CDPoint& point) override;
    const CDPoint& CursorPoint() const override;

    void NextStep(int prompt, int rubberKind) override;
    bool NextStepFrom(const CDPoint& from, int prompt, int rubberKind) override;
    bool NextStepMarked(const CDPoint& from, int prompt, int rubberKind) override;
    void RunLineChain(const CShapePen& pen, int chainType, int nextPrompt) override;
    void SetPrompt(int promptId) override;
    void BeginWait(int promptId) override;
    void EndWait() override;
    void Beep() override;
    void ErrorBox(int messageId) override;
    int MessageBox(int messageId, UINT type) override;

    bool DrawingIsFull() override;
    void EndOperation(bool clearSelection) override;
    void EndTool() override;
    void RestartTool() override;
    bool RunSettingsDialog() override;
    void OfferSettingsDialog(bool starting) override;
    void ReapplyAtThisStep() override;

    int GhostCount() const override;
    CShape* Ghost(int index) const override;
    void SetGhost(int index, CShape* shape) override;
    void ClearGhosts() override;
    CShape* TakeGhost(int index) override;
    void AcceptGhost() override;
    CShape* Preview(int index) const override;
    void SetPreview(int index, CShape* shape) override;

    void PointAtCursor() override;
    void SetReferencePoint(const CDPoint& point) override;
    void SetRubberValue(int index, double value) override;
    void HighlightGhosts() override;
    bool GhostChoosable() const override;
    void OfferGhosts(int prompt, int rubberKind, int messageId) override;
    CShape* Picked(int index) const override;
    void ForgetPicks() override;
    double PickTolerance() const override;
    bool DrawsRegion() const override;
    void RefreshDialogInUse(int settingsId) override;

    void SetGhostValid(bool valid) override;
    void SetGhostChoosable(bool choosable) override;
    void RunLineStep(const CShapePen& pen, int chainType, int prompt) override;
    CLineDlgState& LineDlgState() override;
    void SetLineContext(int context) override;
    void RefreshSettingsDialog() override;
    void RememberDialogState() override;
    void ForgetReapplyStep() override;
    void LeaveTool() override;

    CShapeList& Selection() override;
    CShape* PickShape(const std::function<bool(const CShape&)>& accepts) override;
    int CurrentLayer() const override;
    CIntersectParams& Intersections() override;
    void AddShape(CShape* shape) override;
    void DrawShapes(CShapeList& shapes) override;
    void RedrawShapes(CShapeList& shapes) override;
    void RedrawAll() override;

    void BeginUndoStep() override;
    CShapeList& NewShapes() override;
    bool AcceptNewShapes(int resultCode, bool redrawSelection) override;
    void CommitNewShapes() override;
    void CommitReplacement() override;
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
    void VariablesChanged() override;

    void SetPromptText(const CString& text) override;
    bool EscapePressed() override;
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
    void AddInPlace(CShape* shape) override;
    // doctoolcontext_text.cpp
    void AddShapeOnLayer(CShape* shape, int layerId) override;
    void UpdateViewsNow() override;
    void DialogValues(CPropertyDialogValues& values) override;
    void ReplaceShape(CShape* shape, CShape* result) override;
    bool EditsNodes() const override;
    void SetPicking(bool picking) override;
    bool TraceBoundaryIntoPreview(int& messageId) override;
    bool Picking() const override;
    void AddShapeBeneathTracedBoundary(CShape* shape) override;
    void ForgetTracedBoundary() override;
    int MessageBoxTitled(int messageId, int titleId, UINT type) override;
    void RunCommand(int commandId) override;
    bool SelectOwnTool(int toolId, int settingsId) override;
    void CancelOperation() override;

private:
    COrlaDoc& m_doc;
};

// The tool context of the document, made the first time a tool asks for it.
CToolContext& ContextOf(COrlaDoc& doc);

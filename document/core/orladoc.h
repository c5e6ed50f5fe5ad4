#pragma once
// The document of one open drawing: the drawing with its settings, the current drawing tool
// and its progress, the selection, the one step of undo, and the snapping of every point a
// tool receives. Tools are commands of the document: choosing one runs its handler once, and
// every later mouse event in a view re-enters the same handler through OnMouseEvent.
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "document/core/docids.h"
#include "document/core/doclinks.h"
#include "document/core/editstate.h"
#include "document/core/docfilestate.h"
#include "document/core/docoutput.h"
#include "document/core/docprintvalues.h"
#include "document/core/filedrivers.h"
#include "document/core/orladoc_file.h"
#include "document/settings/drawset.h"
#include "document/settings/drawvar.h"
#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "foundation/dpoint.h"
#include "foundation/dpointlist.h"
#include "foundation/drect.h"
#include "foundation/intersectparams.h"
#include "output/odevice.h"
#include "platform/ui/document.h"
#include "platform/ui/filefolderkind.h"
#include "shapes/core/controlsparams.h"
#include "shapes/drawing/drawing.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/locate.h"
#include "shapes/core/shapelist.h"
#include "document/core/fontdesignstate.h"
#include "document/core/insertstate.h"
#include "document/core/selecthandles.h"
#include "document/core/selectionstate.h"
#include "document/core/snapstate.h"
#include "shapes/core/drawparams.h"
#include "document/core/replacecommit.h"
#include "document/core/toolbox.h"
#include "document/core/toolstate.h"
#include "document/core/toolcontext.h"
#include "document/core/undorecord.h"

class CDrawDisplay;
class CKVWMF;
class CArc;            // arc and circle tools
class CArcDlg;         // arc and circle tools
class CCircle;         // arc and circle tools
class CCircleDlg;      // arc and circle tools
class CSinglePoint;    // arc and circle tools
class CDrawParams;
class CLine;
class CPolyCurve;     // shape tools
struct CPropertyDialogValues;
class CRegPolyDlg;    // shape tools
class CStarDlg;       // shape tools
class CShape;
class CText;
class CView;
struct CPrinterPage;

class COrlaDoc : public CDocument {
    DECLARE_DYNCREATE(COrlaDoc)
public:
    COrlaDoc();
    ~COrlaDoc() override;
    COrlaDoc(const COrlaDoc&) = delete;
    COrlaDoc& operator=(const COrlaDoc&) = delete;

    // ---- lifecycle -------------------------------------------------------------------------
    void DeleteContents() override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(const char* path) override;
    // Every command and tool event runs with the text layout's failures shown once each; one
    // that runs out of memory is stopped with the drawing as it was and the allocation message.
    BOOL OnCmdMsg(UINT id, CCmdUI* cmdUI) override;
    BOOL SaveModified() override;
    // Every failed save, load, import and export is told by its cause (a full disk, a
    // read-only file, a missing or damaged file), not by a generic prompt.
    void ReportSaveLoadException(const char* path, const CException* e, BOOL saving, UINT defaultPrompt) override;
    // Every change to the drawing comes this way: the make layers' tool paths were made from
    // the drawing as it was, so they are made again at the next Make PCB.
    void MarkModified(BOOL flag);
    // The drawing is modified; with the flag, the tool paths no longer fit it (a device or
    // board set-up changed) and are made again at the next Make PCB.
    void InvalidateToolPaths(BOOL flag);
    void ResetToolState();

    // The frame the document talks to: the main window when it offers the link, else the
    // one a caller (a test, a tool without windows) gave. Null when there is none.
    CDocFrameLink* Frame() const;
    void SetFrameLink(CDocFrameLink* frame) { m_frameLink = frame; }
    CDrawDisplay* Display() const;
    // The display settings' metafile options and curve tightness, for a metafile about to be
    // written (exported or copied).
    void TakeMetafileOptions(CKVWMF& wmf) const;

    void SetPrompt(int id);
    void ShowHelpMessage(int id);
    void SetPromptAndHelp(int prompt, int help);
    void BeginWait(BOOL begin, int promptId, int helpId);
    bool IsWaiting() const { return m_waiting != 0; }
    void ErrorBox(int id);
    // A shape about to be added on a hidden layer: the user may show the layer, or the shape
    // is not added.
    BOOL EnsureLayerVisible(int layerId);
    BOOL EnsureLayerVisible() { return EnsureLayerVisible(CurrentLayer()); }
    void UpdateSheetGeometry(BOOL copyOption);
    int QueryPrinterSheet();
    // The page Print Setup chose, measured into the printer sheet; the printer's own
    // measurement stays pending as it was.
    int QueryPrintSetupSheet();
    int ReadPrinterSheet(const CPrinterPage& page, BOOL laserDriver);
    int EnsurePrinterSheet();
    // After the device list: offers to lay the drawing out on the current device's sheet when
    // its own sheet differs; TRUE when the drawing took it.
    BOOL CheckDeviceLayout(const CShPreset& deviceSheet);
    // The drawing's registration marks follow the sheet, its layout and the drawing scale
    // (orladoc_regmarks.cpp); the pages show them when the sheet asks for them.
    void UpdateRegMarks();
    BOOL ShowsRegMarks() const;
    int CurrentLayer() const { return m_drawing.m_layers.m_currentId; }

    // ---- view broadcasts (each returns the last view's answer, 0 without views) -----------
    int RedrawRect(const CDRect& rect, int mode, int left, int right, int bottom, int top);
    int RedrawAllViews();
    int UpdateViewsNow();
    int RefreshViews();
    int ResetViewsRubberBand();
    // Every view takes the display settings' redraw steps.
    int RescaleViews();
    int DrawShapeInViews(CShape* shape, int mode);
    int DrawListInViews(CShapeList* list, int mode);
    int ShowPointInViews(const CDPoint& point);

    // ---- tool protocol ---------------------------------------------------------------------
    // The running tool's progress, the event it handles and what it shows (toolstate.h).
    CToolState& ToolState() { return m_toolState; }
    const CToolState& ToolState() const { return m_toolState; }
    // The tool family objects of this document (document/core/tool.h): the tool table runs
    // their entries with a tool context of this document.
    CToolBox& Tools() { return m_toolBox; }
    const CToolBox& Tools() const { return m_toolBox; }
    // The context the tools of this document talk through, made by the tools on first use
    // (ContextOf, document/tools/doctoolcontext.h).
    CToolContext* ToolContext() const { return m_toolContext.get(); }
    void SetToolContext(std::unique_ptr<CToolContext> context) { m_toolContext = std::move(context); }
    int OnMouseEvent(const CDPoint& point, const CDRect& viewRect, CDrawParams* drawParams, int code);
    void SelectNoTool(BOOL resetAttrib);
    int SelectTool(int toolId, int dialogId, int attribMode);
    void OnSelectATool();
    void LeaveTool();
    void ReapplyTool(BOOL redrawAll, BOOL markModified);
    int NextStep(int prompt, int rubberKind);
    int NextStepFrom(int index, int prompt, int rubberKind, BOOL force);
    // The same with the rubber band from the point (none: from where it was).
    int NextStepAt(const CDPoint* from, int prompt, int rubberKind, BOOL force);
    int NextStepMarked(int index, int prompt, int rubberKind);
    int NextStepChooseGhost(int prompt, int rubberKind);
    int FinishWithGhosts(int prompt, int rubberKind, int messageId, int mode);
    void EndOperation(BOOL clearSel, BOOL redraw, BOOL resetPath, BOOL endFrames, BOOL endFontFrames);
    void CancelOperation(BOOL endFrames, BOOL resetAttrib, BOOL endFontFrames);
    // The character width controls of the Font Grid are put away, their area drawn again.
    void DropDesignFrames();
    void CancelFromFrame();
    void CancelFromFrameQuiet();
    int CheckObjectLimit();
    // The event code of the running call, kept by the main frame.
    int ToolEvent() const;
    void SetToolEvent(int event);
    // Setters used by tools; each first resets the views' rubber bands.
    void SetRubberBandKind(int kind);
    void SetPickFlags(int a, int b);
    void SetSnapOff(int on);
    void SetNoRightMapping(int on);
    void SetHandleIndex(int index);

    // ---- shapes, ghosts, selection and redraw ----------------------------------------------
    void AddNewShape(CShape* shape, int flag);
    // A tool's shape joins the drawing on the current layer; a text goes instead on the layer
    // the user gave it in Text Entry.
    void AddNewShapeOnLayer(CShape* shape, int flag, int layerId);
    void InsertNewShape(CShape* shape, POSITION position);
    void CommitNewShapes(BOOL selectNew, const CDPoint* centre);
    // A step whose results reach past the coordinate range would be saved in a drawing that
    // cannot be opened again: before it becomes undoable it is taken back whole, the selection
    // as it was, and the coordinate message shown. True when it was taken back.
    bool RefuseStepPastCoordinateRange();
    void ClearGhosts();
    void ClearGhostsExceptChosen();
    bool IsHeldAsGhostOrPreview(const CShape* shape) const;
    CShape* NearestGhost(const CDPoint& point);
    CShape* NearestGhostInRange(const CDPoint& point, int first, int last);
    CShape* NearestGhostByCentre(const CDPoint& point);
    void AcceptGhost(int mode);
    void PrepareGhosts();
    void ClearSelection();
    // The frames drawn round the selection and its summary.
    CSelectionState& SelectionState() { return m_selectionState; }
    const CSelectionState& SelectionState() const { return m_selectionState; }
    // The selected shapes, in the order they were selected.
    CShapeList& Selection() { return m_selectionState.Shapes(); }
    const CShapeList& Selection() const { return m_selectionState.Shapes(); }
    // The one step of undo and the working lists of the edit that fills it.
    CUndoRecord& UndoRecord() { return m_undoRecord; }
    const CUndoRecord& UndoRecord() const { return m_undoRecord; }
    // Printing, plotting and milling: options, device and the working lists of an output run.
    CDocOutput& Output() { return m_output; }
    const CDocOutput& Output() const { return m_output; }
    // The file the drawing came from and what the file dialogs and foreign formats remember.
    CDocFileState& FileState() { return m_fileState; }
    const CDocFileState& FileState() const { return m_fileState; }
    // The drawing being merged by Insert and the choices it is placed with.
    CInsertState& Insertion() { return m_insertion; }
    const CInsertState& Insertion() const { return m_insertion; }
    void UpdateSelectionSummary();
    // Hands the frames the current display settings.
    void PrepareFrames();
    void FitFrameRectToSelection();
    // One pixel of the view of the event in drawing units (1 without a view).
    double EventPixelSize() const;
    // The index-th shape on an editable layer under the point counted from the topmost; how
    // many lie there.
    CShape* LocateShape(const CDPoint& point, int cycleIndex, int* found);
    // The pick aperture in drawing units at the event's scale: the drawing's locate setting, a
    // share of the screen height.
    double LocateReach() const;
    // A locate search about the point with that aperture, in the event's view.
    void BeginLocate(CLocate& locate, const CDPoint& point);
    // Tells the message of a transform's result code; codes without one tell nothing.
    void ReportTransformResult(int code);
    void ShowTransformFrame(BOOL show, int mode, BOOL recentre);
    void RedrawTransformFrame(int mode);
    void ShowDistortFrame(BOOL show);
    int RedrawShape(CShape* shape, int mode);
    int RedrawSelection(CShapeList* list, int mode);
    void RedrawOrigin();
    // The flag of the callers that pass one is accepted and changes nothing.
    void FlushRedrawList(int flag = 0);
    void FlushRedrawShapes();
    void AddToRedrawList(CShape* shape);
    void EndNodeEdit();
    // No shape of the drawing lies on a visible layer.
    BOOL NothingVisible() const;
    // The drawing's list was edited in place: its index and extent follow.
    void AfterDrawingListEdit();
    // Re-enters a running select tool, else ends the current tool through the frame.
    void ReturnToSelecting(CDocFrameLink* f, int endOption);

    // ---- undo ------------------------------------------------------------------------------
    void ClearUndo();
    void ClearUndoKeepRedo();
    void ClearUndoFlags();
    void SetUndoAvailable(BOOL takeFrame);
    void SetUndoKind(int kind);
    void SetRedoAvailable();
    void SetRedoKind(int kind);
    void OnEditUndo();
    void OnEditRedo();
    BOOL CanUndo() const { return m_undoRecord.undoFlags[0] || m_undoRecord.undoFlags[2]; }
    BOOL CanRedo() const { return m_undoRecord.undoFlags[1] || m_undoRecord.undoFlags[3]; }

    // ---- snapping --------------------------------------------------------------------------
    // The running tool's edit state: its ghosts, rubber band, pick flags and drag requests.
    CEditState& EditState() { return m_editState; }
    const CEditState& EditState() const { return m_editState; }
    // The attach point of the last snap and the shape tools' rubber bands.
    CSnapState& Snap() { return m_snap; }
    const CSnapState& Snap() const { return m_snap; }
    void SnapPoint(CDPoint& point, const CDRect& viewRect, CDrawParams* drawParams, int attach);
    void OnMouseMoveSnap(CDPoint& point, const CDRect& viewRect, CDrawParams* drawParams, int attach);
    static double RoundToStep(double value, double step);
    static BOOL PullIntoView(CDPoint& point, const CDRect& viewRect, double stepX, double stepY);
    BOOL PullIntoViewSkewed(CDPoint& point, const CDRect& viewRect, double stepX, double stepY) const;
    void ToSkewed(const CDPoint& point, CDPoint& out) const { m_drawSet.ToSkewedAxes(point, out, 0); }
    void FromSkewed(const CDPoint& point, CDPoint& out) const { m_drawSet.FromSkewedAxes(point, out); }
    void ConstrainToTool(CDPoint& point);
    void ConstrainToAttachedShape(CDPoint& point);
    void FollowTool(CDPoint& point);
    CShape* Ghost(int index) const;
    BOOL NearestOn(CShape* shape, const CDPoint& point, CDPoint* nearest);
    void OnGridLock();
    void OnStepLock();
    void ToggleAttach();
    void ToggleRadialLock();

    // ---- command availability and services -------------------------------------------------
    int GetCommandState(int id) const;
    virtual BOOL IsCommandEnabled(int id) const;
    void UpdateEnable(int id, CCmdUI* cmdUI) const;
    // The update handler of a command: its text and check mark where it has them, then its
    // availability. Only the ids IsHandledUpdateCommand accepts get one.
    void UpdateCommand(int id, CCmdUI* cmdUI) const;
    static bool IsHandledUpdateCommand(int id);
    // Paste takes the clipboard when it holds a drawing, a metafile or a bitmap.
    bool ClipboardOffersPaste() const;
    // The drawing-order tests of the arrange commands, as their tool family answers them.
    int ArrangeTestState(int id) const;
    // Tells the kept command states that a command or an event may have changed what they
    // depend on.
    void ForgetCommandStates() { ++m_stateSerial; }
    // Edition options: the attribute commands in every attribute mode; Properties (then
    // "Alter Text") only for texts off the copper layers.
    int m_attribCommandsEverywhere = 0;
    int m_propertiesTextOnly = 0;
    // The edition flags of the Properties filter beyond the text-only one: bitmaps, clip
    // paths and masks, pads and tracks, dimensions, 3D effects, double lines.
    std::array<int, 6> m_propertiesRefusals{};
    // Whether the shape's property dialog may be shown in this edition.
    BOOL CanShowProperties(const CShape* shape) const;
    // The property dialogs show every value to seven decimals; kept for the run of the document.
    int m_propertiesMaxPrecision = 0;
    // The font designed in this drawing, with its undo font; the font design tools
    // (document/tools/fontdesigntools.h) change it, undo, serialisation and the views read it.
    CFontDesignState& FontDesign() { return m_fontDesign; }
    const CFontDesignState& FontDesign() const { return m_fontDesign; }
    // The drawing's font is being designed: the views show the Font Grid.
    BOOL IsFontDrawing() const { return m_fontDesign.IsShown(); }
    // The sheet becomes the Font Grid of the design font's frames; every view shows it whole.
    void ZoomViewsToLayout();
    // The fonts the drawing names that this system lacks, as found when it was read; with any,
    // the frame warns through Missing Fonts (orladoc_missingfonts.cpp).
    void CheckMissingFonts();
    // The node-edit operations the shapes under edit allow, in AvailableCommand order.
    std::array<int, kAvailableCount> m_nodeAvailable{};
    void SetAttribMode(int mode);
    void RememberModeLayer();
    void ShowAttributes();
    void SetTopAreaMode(int mode);
    // The button states of the tool boxes, and the edit mode and character-design boxes shown
    // as the drawing's state and the display settings' palette option call for them.
    void RefreshToolPalette();
    void UpdateNodePalette();
    void UpdateDesignPalette();

    // ---- the end of a transform ----------------------------------------------------------
    // The check of a transform's results and the commit of its Replace form (replacecommit.h).
    CReplaceCommit& ReplaceCommit() { return m_replaceCommit; }

    // ---- what the views ask at the end of a paint (orladoc_paintservices.cpp) ----
    // Construction points and clip paths drawn over everything, the selection's in the edit colours.
    void DrawEditState(CDrawParams* drawParams);
    // The shapes the running tool picked, highlighted, then their board details.
    void DrawRedrawList(CDrawParams* params);
    // Unless handle drawing is suspended: outside node-edit mode the selection's frames; in it
    // the shapes in edit and their picked segments in the edit colours, and their handles.
    void DrawSelectionHandles(CDrawParams* params);
    // In node-edit mode, unless handle drawing is suspended: the selection's node handles
    // (its control points while work references are held).
    void DrawNodeHandles(CDrawParams* params);
    // Every view draws the node handles of the list; the last view's answer, 0 without one.
    int DrawNodesInViews(CShapeList* list);
    // The drawing's extent together with the sheet: what the views' scroll ranges cover.
    void GetScrollExtent(CDRect* rect) const;
    // The node-edit record of a command over the node selection (orladoc_nodecmds.cpp).
    void PrepareNodeRecord(CControlsParams& rec, int operation);


    // ---- setup files, factory defaults and the settings lock (orladoc_setup.cpp) -----------
    // File types of the setup forms: the whole setup, and the default file read for every new
    // drawing, of which only the drawing settings are taken.
    static constexpr int kFileTypeSetup = 5;
    static constexpr int kFileTypeDefaultSetup = 7;
    // Reads or writes the setup form of the type; FALSE when nothing was read (a foreign
    // signature, which it reports) or the read was stopped. Exceptions go to the caller.
    BOOL SerializeSetup(CArchive& ar, int type, int abortMode, int* abortFlag);
    // The whole file road of a setup form: loading reports its failures and leaves the
    // settings of a refused file as they were; saving replaces the file only when complete.
    BOOL LoadSetupFile(const char* path, int type);
    BOOL SaveSetupFile(const char* path, int type);
    CString DefaultSetupPath() const;
    // A new drawing takes the user's default setup: the first of the run the whole file, after
    // the factory settings, the later ones its drawing settings. An opened drawing brings its
    // own settings, so it reads only the first time (firstOnly).
    void ReadDefaultSetup(BOOL firstOnly);
    int LoadSetup();
    void OnSaveSetup();
    void OnSetAsDefault();
    int RestoreFactoryDefaults();
    void ResetGlobalSettings();
    void OnRestoreMenuCustom();
    // Coordinates typed into the top information area (kind 0 absolute, 1 relative, 2 polar)
    // become the next event point: 3 when they did, 0 with no tool to take them, 1 or 2 when
    // the first or the second text cannot be read (orladoc_entry.cpp).
    // A typed point is exact: the locks and attach leave it alone for the one event it makes.
    int EnterCoordinates(const CString& first, const CString& second, int kind);
    // Setup/Drawing/Units and Setup/Units (orladoc_units.cpp).
    void OnSetupUnits();
    // Setup/Customise/PCB Colours (orladoc_boardcolours.cpp).
    void OnSetupBoardColours();
    // Properties of the one selected shape: its dialog, then the result in its place (undoable).
    void OnProperties();
    // The View menu's display switches: grid, origin marker, copper side on top, X-ray mode
    // and PCB Make Layers (orladoc_viewswitches.cpp).
    void InstallViewSwitchCommands();
    void OnViewGrid();
    void OnViewOrigin();
    // 1 puts the solder side on top of the component side, 2 the component side on top.
    void SetForegroundSide(int side);
    void OnXRayMode();
    void OnPcbMakeLayers();
    // The layer-pass order the views draw in, from the copper side on top.
    int ForegroundPassMode() const;
    // X-ray mode: the copper sides are drawn as outlines only, so each shows through the other.
    bool DrawsCopperSeeThrough() const;
    // The fill pass of every layer but the copper sides.
    void DrawFillsExceptCopper(CDrawParams* paint, const CShapeList* exclude);
    // PCB/User-defined Pads...: the pad definition dialogs on a working copy of the drawing's
    // definitions (orladoc_padsizes.cpp).
    void OnDefinePads();
    // Edit > Coordinate Origin (orladoc_origin.cpp): Move asks first, Relocate (also chosen from
    // the Coordinate Origin dialog) does not; both then take the new origin from a click, as an
    // undoable step. Reset puts it back on the media's bottom left corner.
    void OnMoveOrigin();
    void OnRelocateOrigin();
    void OnResetOrigin();
    // The origin back to (0, 0), its old place kept for undo; show: the marker shown after it;
    // redraw: the marker's area repainted.
    void ResetOrigin(BOOL show, BOOL redraw);
    // The visible-layer switches and the Layers dialog (orladoc_layers.cpp).
    void InstallLayerCommands();
    // Hides or shows a predefined layer; nothing when it is missing or is the protected
    // current layer.
    void ToggleLayerVisible(int id);
    void FollowCopperSides(int changedId);
    // The Layers dialog on a copy of the drawing's layers; 1 when confirmed. The name of the
    // current layer comes back in every outcome.
    int OnLayers(CString& layerName);
    void TakeLayersWithVanished(CLayerList& layers, bool joinCurrent);

    // ---- drawing files, file operations by type, save commands ----------------------------
    void Serialize(CArchive& ar) override;
    void SerializeZoomRing(CArchive& ar, int abortMode, int* aborted);
    void LoadMergeFile(CArchive& ar, int abortMode, int* aborted);
    // 0, or what stopped an export short (a message id, already shown, or kOutputCancelled).
    int SerializeFile(int type, CArchive& ar, int abortMode, int* aborted);
    int ImportFileByType(int type, const char* path, BOOL reportMissing);
    int ExportFileByType(int type, const char* path, void* extra);
    int ImportWithDialog(int type, int titleId, int extensionId, int filterId, BOOL preview, CString* folder,
                         int* filterIndex, FileFolderKind folderKind = FileFolderKind::Transfers);
    int ExportWithDialog(int type, int titleId, int extensionId, int filterId, CString* folder, int* filterIndex,
                         void* extra, FileFolderKind folderKind = FileFolderKind::Transfers);
    void ReportResult(int messageId);
    void ShowImportResult(int messageId);
    // ---- foreign formats (orladoc_import.cpp) ----------------------------------------------
    void OnImportFile();
    void PlaceImport();
    // The end of Import File: no tool, the inserted shapes selected under the selection tool.
    void FinishImport();
    void ResetImportSettings();
    int ImportDXF(CArchive& ar, int abortMode);
    BOOL AskDXFExportOptions();
    int ExportDXF(CArchive& ar);
    int ImportHPGL(CArchive& ar, int abortMode);
    int ExportHPGL(CArchive& ar);
    int ImportAcornDraw(CArchive& ar, int abortMode);
    int ImportBoardTransfer(CArchive& ar, int abortMode);
    int ReadAcornDraw(CArchive& ar, int abortMode, BOOL boardTransfer);
    int ExportAcornDraw(CArchive& ar);
    int ExportTransferFile(CArchive& ar);
    int WriteAcornDraw(CArchive& ar, BOOL transfer);
    int ImportCOMMS(CArchive& ar, int abortMode);
    int ExportCOMMS(CArchive& ar);
    int ImportWMF(CArchive& ar, int abortMode);
    int ImportEMF(CArchive& ar, int abortMode);
    BOOL AskWMFExportOptions();
    BOOL AskEMFExportOptions();
    int ExportWMF(CArchive& ar);
    int ExportEMF(CArchive& ar);
    BOOL DoSave(const char* path, BOOL replace = TRUE) override;
    BOOL ConfirmReplaceChangedFile(const CString& path) override;
    BOOL SaveWithDefaultVersion();
    void OnFileSave();
    void OnFileSaveAs();
    void OnExportFile();
    // The bitmap storage mode of the application follows the display's load option.
    void ApplyLoadOption();
    void ReattachDevice();
    // One of the document's views came to the front: the frame's prompt, palettes and output
    // device follow the document, and so does the tool dialog kept on screen.
    void OnViewActivated();
    // The drawing's name proposed by Save As: the title up to the first character that cannot
    // start a file name, with the document extension.
    CString ProposedSaveName() const;
    // The name Export File proposes: the drawing's whole name, blanks and all, without the
    // extension of its file; the dialog adds the chosen type's.
    CString ProposedExportName() const;
    // ---- board making (orladoc_makepcb.cpp) ------------------------------------------------
    // The tool paths, holes and profile of one board side on its make layer; FALSE when they
    // could not be made or the operator stopped the calculation.
    BOOL MakePcbSide(int productionMethod, int side);
    // Make PCB's entry: 0 when the side's tool paths could not be made.
    int MakePCBToolPath(int productionMethod, int side);
    // How many copper shapes of the side (its own layer and both sides) do not lie wholly on
    // the sheet where the side is made, the solder side turned over as its tool paths are.
    int CountCopperOutsideSheet(int productionMethod, int side);
    // Empties the working lists and refreshes the drawing record before an output run.
    void ResetWorkLists();

    // ---- members ---------------------------------------------------------------------------
    CDrawing m_drawing;
    CDrawSet m_drawSet;
    CDrawVar m_drawVar;
    CDPoint m_lastPoint;
    CDPoint m_refPoint;
    CShapePen m_plainPen;
    CShapePen m_noPen;
    CShapeBrush m_noBrush;
    CDRect m_sheetRect;
    CDRect m_areaRect;
    int m_zoomRingValid = 0;
    int m_zoomIndex = 0;
    std::array<CDRect, kZoomRingSize> m_zoomRing;
    // The factor View > Zoom by Factor offers: the one last chosen in this drawing.
    double m_zoomMagnification = 2.0;
    CIntersectParams m_intersect;
    double m_scale = 1.0;
    CShapeListD m_tempShapes;
    CIntersectParams m_intersect2;
    CEditState m_editState;

private:
    // The state of a command, kept from the last time it was asked while nothing changed.
    int KeptCommandState(int id) const;
    // The state of a command, worked out afresh.
    int CommandStateNow(int id) const;
    // The answers of the commands whose state walks the selection, kept while the selection,
    // the drawing's list and whatever a command or an event may change stay as they were: the
    // tool bars ask four times a second, and a walk of a large selection for each answer would
    // keep a processor busy while the program sits idle.
    struct CKeptStates {
        unsigned selection = 0;
        unsigned shapes = 0;
        unsigned serial = 0;
        bool valid = false;
        std::vector<std::pair<int, int>> states;   // command, state
    };
    mutable CKeptStates m_keptStates;
    unsigned m_stateSerial = 0;
    // What a command that ran out of memory leaves: the drawing as it was before the step, or
    // with the step done when it had already become undoable, and the allocation message.
    void RecoverFromMemoryShortage();
    void TakeBackUnfinishedStep();
    void InstallCommands();
    void LocateOriginTool(BOOL ask);
    void InstallOriginCommands();
    void InstallUpdateHandlers();
    BOOL ApplyGridLock(CDPoint& point, const CDRect& viewRect, double sx, double sy);
    void ApplyRadialLock(CDPoint& point) const;
    void SearchAttach(CDPoint& point, const CDRect& viewRect, CDrawParams* drawParams);
    template <class F>
    int ForEachView(F&& f) const;
    void DeleteGhostsAndPreviews();
    void SetUndoButton();
    void SwapShapesForUndo(BOOL undo);
    void RedrawSwappedShapes(int frameWasShown, CShapeList* oldSelection, int frameShownThen,
                             const CDPoint& frameCentreThen);
    void ResumeToolAfterSwap(CDocFrameLink* f, int kind);
    void InstallFileCommands();
    void InstallSetupCommands();
    void StoreDrawing(CArchive& ar);
    void LoadDrawing(CArchive& ar);
    void TakeDesignFontFromDrawing();
    void ReadDeviceRecord(CArchive& ar, SHORT version);
    void SerializeOutputOptions(CArchive& ar, SHORT version);

    CDocFrameLink* m_frameLink = nullptr;
    CUndoRecord m_undoRecord;
    CDocOutput m_output;
    CInsertState m_insertion;
    CDocFileState m_fileState;
    // A long operation is running with the wait cursor; the prompt it replaced comes back after.
    int m_waiting = 0;
    int m_savedPrompt = 0;
    CSnapState m_snap;
    CSelectionState m_selectionState;
    CToolBox m_toolBox;
    CToolState m_toolState;
    CReplaceCommit m_replaceCommit{*this};
    std::unique_ptr<CToolContext> m_toolContext;
    CFontDesignState m_fontDesign;
};

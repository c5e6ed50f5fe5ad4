#pragma once
// The scrolling view of one drawing: paints the document, maps device pixels to drawing
// millimetres, keeps the zoom ring, turns mouse and keys into the document's tool events and
// shows the tool's rubber band.
#include <vector>
#include <array>
#include <memory>
#include <optional>

#include "document/core/doclinks.h"
#include "foundation/dpoint.h"
#include "foundation/drect.h"
#include "output/outputjob.h"
#include "platform/ui/printinfo.h"
#include "platform/ui/view.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shapelist.h"
#include "view/cncoutput.h"
#include "view/orlaview_print.h"
#include "view/viewids.h"

class COrlaDoc;
class CDC;
class CGdiObject;
class CPen;
class CException;
class CODevice;
class CPlotterLanguage;
class CZDatumPrompt;
struct CWidthDragRequest;

class COrlaView : public CScrollView, public CDocViewLink {
    DECLARE_DYNCREATE(COrlaView)
public:
    COrlaView();
    ~COrlaView() override;

    COrlaDoc* GetDocument() const;

    // ---- framework -----------------------------------------------------------------------
    void OnInitialUpdate() override;
    void OnActivateView(BOOL activate, CView* activated, CView* deactivated) override;
    void OnDraw(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;

    // ---- mapping -------------------------------------------------------------------------
    // Client pixels to drawing units and back, through the screen context.
    void DeviceToDrawing(const POINT& device, CDPoint* out) const;
    void DrawingToDevice(const CDPoint& drawing, POINT* out) const;
    void SetDrawLimits(CDrawParams* ctx);
    void InvalidateDrawingRect(const CDRect& rect, BOOL updateNow, int left, int right, int bottom, int top);
    void StoreZoomRing();

    // ---- zoom ----------------------------------------------------------------------------
    BOOL PushZoom(const CDRect& rect);
    void ZoomToRect(const CDRect& rect);
    void ApplyZoom();
    virtual void UpdateScrollRanges();
    void ZoomToLayoutRect();
    void SetPixelTolerances(double a, double b);
    // Curves on the screen are stepped within step1 pixels, and within step2 while dragging;
    // steps of one pixel leave them to the device's curve calls.
    void UseRedrawSteps(int step1, int step2);
    void ZoomLast();
    void ZoomScaled(double factor);
    // Asks for a magnification and zooms by it about the centre of what is shown.
    void ZoomByFactor();
    void ZoomAll();
    void ZoomSelection();
    // The zoom-box tool: two corners, then the box fills the view; it waits for the next box.
    void ZoomBoxTool();

    // ---- input ---------------------------------------------------------------------------
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnNcMouseMove(UINT hitTest, POINT screenPoint) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    void ClickLeftDown();
    // Makes this view the active one of its frame before a key click in it; says what was
    // active before (the kClick... values).
    enum { kClickOnActiveView = 0, kClickActivatedSameDocument = 1, kClickActivatedOtherDocument = 2 };
    int ActivateForClick();
    // The drawing view a key click goes to: the one holding the mouse, else the one under the
    // pointer, else this one.
    COrlaView* ViewUnderCursor();
    // Coordinates typed into the frame's entry fields: the document reads them and, when they
    // make a point, the tool gets it as a left click there and the cursor goes to it. Returns
    // the document's answer (3 a point was entered).
    int EnterTypedPoint(const CString& first, const CString& second, int entryType);
    void ClickLeftUp();
    void ClickRightDown();
    void ClickRightUp();
    void WarpCursorToPoint();
    // Chooses the cursor again for the pointer where it stands, when it stands in this view.
    void RefreshCursor();
    // The cursor point moves one step in the direction (0 right, 1 up, 2 left, 3 down), the
    // step scaled by Shift and the digit keys held; a cursor outside the view is nudged in.
    void MoveCursorPointByKey(int direction);
    // The step's scale for the keys held: Shift multiplies, a digit without it divides.
    double KeyStepFactor() const;
    // A pointer outside the view moves m_nudgeStep pixels; once inside it stands on the edge
    // it came in by.
    void NudgeCursor(int direction, POINT client);
    // The client point one nudge away, ten nudges with Shift held.
    POINT NudgedPoint(int direction, POINT client) const;
    // The pointer stands on this view (or the view holds the capture), not on a window over it.
    BOOL UnderCursor() const;
    // Shift and the digit keys, as they go down and up over the view.
    void NoteHeldKey(UINT key, bool down);
    // Sends an event at the cursor point; warps when the document asks.
    int SendEvent(int code);

    // ---- rubber band ---------------------------------------------------------------------
    void SetRubberBand(const CDPoint& point, int kind);
    void DrawRubberBand(CDC* dc);
    void StorePressKeys(UINT flags);
    void DrawRubberGhost(CDC* dc);
    // The tangent guide a path tool leaves through an arc's end: where it lies on the screen, or
    // nothing when the tool shows none.
    std::optional<std::array<POINT, 2>> PathGuideOf(int kind) const;
    // The node-edit drag's ghost: the selection as the release at the band's point would leave it.
    void DrawNodeDragGhost(CDC* dc);
    // The Font Grid's width markers being dragged, as the press at the band's point would set them.
    void DrawWidthDragGhost(CDC* dc);
    void EraseRubberBand();
    void DrawCursorMark(CDC* dc, POINT at, BOOL withAttachBox);
    // The band's axis-parallel box between two corners (a line when they share x or y), and the
    // pen, brush and raster operation put back after the band.
    void DrawBandBox(CDC* dc, POINT a, POINT b);
    void RestoreBandPen(CDC* dc, int oldRop, CGdiObject* oldBrush, CPen* oldPen);
    void DrawCircleCursorMark(CDC* dc, POINT at, BOOL withAttachBox);
    // Where an attach target was found both marks give way to the attach mark: the box round
    // the target when asked, else nothing. TRUE when the attach state chose the mark.
    BOOL DrawAttachMark(CDC* dc, POINT at, BOOL withAttachBox);

    // ---- printing and device output ------------------------------------------------------
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    // With no DC and no print info while device output is on, walks the drawing into the
    // print context's machine-language writer.
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
    BOOL SetPrintMapping(CPrintInfo* info);
    // Device output printed as text needs a printer of the text-only driver: while the chosen one
    // is not, the notice and the print dialog ask for another. FALSE when the user cancels.
    BOOL ChooseTextOnlyPrinter(CPrintInfo* info);
    BOOL SetDeviceMapping(BOOL fixedFill, BOOL keepDatumMode);
    // With the output's Tile or Fit on, the tile or fit options; FALSE when not left with OK.
    BOOL AskOutputTileOptions();
    virtual void PrintDrawing();
    // preview: the pages are shown in the preview window instead of going to the printer.
    void PrintWithOptions(BOOL preview = FALSE);
    // Empties the print lists and, for a photo-mask board print, fills them with the copper
    // layer's shapes (the solder side mirrored).
    void PrepareBoardPrint();
    // The paper of a print from the menus: the printer's page turned the way the drawing's sheet
    // lies; a sheet larger than that page at the print scale is printed in tiles or fitted, as
    // the stored tile options say.
    void TakePrinterPaper();
    void DrawTileMarks(CPlotterLanguage* writer, const CDRect& rect, double markLength);
    // TRUE when the exception was the user's abort and has been dealt with.
    BOOL HandleOutputAbort(const CException& exception);

    CDrawParams& PrintContext() { return m_print; }
    BOOL IsDeviceOutput() const { return m_bDeviceOutput; }
    void SetDeviceOutput(BOOL on) { m_bDeviceOutput = on; }
    BOOL IsTiledMapping() const { return m_bTiledMapping; }
    int OutputTile() const { return m_nOutputTile; }
    void SetOutputTile(int tile) { m_nOutputTile = tile; }
    // Tiles of a tiled device output (1 without tiling), counted down each column first.
    int OutputTileCount() const;
    int DeviceTilesPerColumn() const;
    BOOL IsSilhouettePrint() const { return m_bSilhouettePrint; }
    void SetSilhouettePrint(BOOL on) { m_bSilhouettePrint = on; }
    BOOL IsBoardPrint() const { return m_bBoardPrint; }
    void SetBoardPrint(BOOL on) { m_bBoardPrint = on; }
    BOOL IsBoardMaking() const { return m_bBoardMaking; }
    void SetBoardMaking(BOOL on) { m_bBoardMaking = on; }
    BOOL IsSilhouettePreview() const { return m_bSilhouettePreview; }
    CShapeList& PrintList() { return m_printList; }
    // What the document and the printer preset hand the view before a print or an output.
    CPrintValues& PrintValues() { return m_printValues; }
    // The document's device-output values (the view's own while it has no document).
    CDeviceOutputValues& DeviceOutputValues();
    const CDeviceOutputValues& DeviceOutputValues() const;
    // The document's print values with the ones its file keeps in the tool variables and the
    // output options; storing puts each back where it lives.
    CPrintValues DocumentPrintValues() const;
    void StoreDocumentPrintValues(const CPrintValues& values);
    // Preview Silhouette: the drawing shown as its silhouette until a key or button.
    void PreviewSilhouette();
    const CPrintMapping& PrintMapping() const { return m_printMapping; }
    // The device mapping fills the plan from the device; callers may adjust it afterwards.
    CDeviceWalkPlan& WalkPlan() { return m_walkPlan; }
    // The output device and writer of the next device output; without them the current
    // device of the device list and a writer of the view's own.
    void SetOutputDevice(CODevice* device) { m_pOutputDevice = device; }
    CODevice* OutputDevice() const;
    void SetOutputWriter(CPlotterLanguage* writer) { m_pWriter = writer; }
    CPlotterLanguage* OutputWriter();
    int PassKind() const { return m_nPassKind; }

    // ---- output jobs ---------------------------------------------------------------------
    // Sends the drawing to the output device tile by tile and pass by pass; 1 when the tiles
    // ran, the hand-off's result for a data link, 0 when nothing was output.
    int RunOutputJob(int fixedFill, int keepDatumMode);
    // The pen, pressure or tool prompt between two passes; 1 when the operator aborts.
    int AskPenOrToolChange(CPlotterLanguage* writer);
    // File/CNC Output: the output dialog, then the job.
    void OnCNCOutput();
    int RunCNCOutput();
    // File/Make PCB: the output dialog in board mode, the tool paths of each side and a job per
    // side. The board values stay with the view for the next run.
    void OnMakePCB();
    CMakePcbValues& MakePcbValues() { return m_makePcbValues; }
    COutputOptions& OutputOptions() { return m_outputOptions; }
    COutputFolders& OutputFolders() { return m_outputFolders; }
    // The operator's prompts of output jobs (tile, pen and tool changes, the machining file).
    void SetOutputPrompts(COutputPrompts* prompts) { m_pOutputPrompts = prompts; }
    BOOL IsOutputRunning() const { return m_bOutputRunning; }
    void SetOutputRunning(BOOL on) { m_bOutputRunning = on; }

    // ---- clipboard copies and the mill hand-off (orlaview_clipboard.cpp) -----------------
    // Copies of the shapes go on the clipboard in the program's own formats and, for the
    // mill, with the line the miller software reads; FALSE with nothing placed when there
    // are no shapes, FALSE after a reported failure.
    BOOL CopyToClipboard(CShapeList* shapes, BOOL forMill);
    // Copy as Bitmap (orlaview_copybitmap.cpp): its dialog, then the drawing, the shapes or the
    // media as a picture on the clipboard; FALSE when cancelled or after a reported failure.
    BOOL CopyAsBitmap(CShapeList* shapes);
    // The shapes as transfer data (Acorn Draw) for the embroidery partner; FALSE when it failed
    // (told).
    BOOL CopyTransfer(CShapeList* shapes);
    // The shapes drawn as a metafile of the kind (enhanced or placeable Windows) for the
    // clipboard; 0 or a message id.
    int MetafileCopy(CShapeList* shapes, BOOL forMill, int kind, std::vector<BYTE>* out);
    // File/To Mill: the drawing (or the selection) goes to the miller software through the
    // clipboard; TRUE when it was offered.
    BOOL SendToMill(BOOL selectionOnly);
    // Embroider (orlaview_transfer.cpp): the drawing (or the selection) as transfer data on the
    // clipboard, then the embroidery partner started to take it; TRUE when it was started.
    BOOL SendToEmbroidery(BOOL selectionOnly);
    // The line the miller software reads: path, media width and height, unit word.
    CString MillLine() const;

    // ---- what the document asks of its views ---------------------------------------------
    int RedrawRect(const CDRect& rect, int mode, int left, int right, int bottom, int top) override;
    int RedrawAll() override;
    int ZoomToLayout() override;
    // The handles show at the next paint, which draws them through the document.
    int DrawNodeHandles(CShapeList* list, CDPointList* selected) override;
    int UpdateNow() override;
    int RefreshView() override;
    int ResetRubberBand() override;
    int Rescale(int step1, int step2) override;
    int ShowPoint(const CDPoint& point) override;
    void RequestCursorMove() override { m_warpRequested = TRUE; }
    double UnitsPerPixel() const override { return m_screen.PixelWorldX(); }
    BOOL VisibleRect(CDRect* rect) const override { *rect = m_viewRect; return TRUE; }

    // ---- state (read by tests and by the document's tools) -------------------------------
    const CDRect& ViewRect() const { return m_viewRect; }
    int ZoomIndex() const { return m_zoomIndex; }
    const CDRect& ZoomEntry(int index) const { return m_zoomRing[static_cast<size_t>(index)]; }
    const CDPoint& CursorPoint() const { return m_cursorPoint; }
    int RubberBandKind() const { return m_rubberKind; }
    int RubberBandPointCount() const { return m_rubberCount; }
    const CShape* RubberBandGhost() const { return m_rubberGhost.get(); }
    CDrawParams& ScreenContext() { return m_screen; }
    // The document's display mode (ViewDisplayMode): the walks of the paint and of a print.
    void SetDisplayMode(int mode) { DeviceOutputValues().displayMode = mode; }
    int DisplayMode() const { return DeviceOutputValues().displayMode; }


private:
    void InstallCommands();
    void DrawBackground(CDC* dc, CDrawParams* paint);
    // The paint context draws through GDI+ throughout only when the screen quality asks for it;
    // otherwise the bodies that need GDI+ take it one by one.
    void UseScreenQuality(CDrawParams* paint) const;
    void DrawGrid(CDrawParams* ctx);
    // The coordinate origin marker, when the drawing shows it.
    void DrawOriginMarker(CDC* dc, const CDrawParams* paint);
    void DrawShapes(CDrawParams* paint);
    void PrepareScreenContext();
    RECT ClientRect() const;
    RECT RubberBandBounds() const;
    void InvalidateDeviceRect(RECT rect);
    void StoreCursorFrom(CPoint point);
    void ChooseCursor();
    CDRect MediaRect() const;
    CDRect DesignGuideRect() const;

    int m_nudgeStep = kNudgeStep;
    // Held keys: bit 0 Shift, bit n the digit n.
    unsigned m_heldKeys = 0;
    BOOL m_leftCapture = FALSE;
    BOOL m_rightCapture = FALSE;
    int m_zoomIndex = 0;
    RECT m_logicalClient{};
    CDRect m_viewRect;
    std::array<CDRect, kZoomRingEntries> m_zoomRing{};
    CDrawSettings m_drawSettings;
    CDrawParams m_screen;
    std::array<POINT, kMaxRubberBandPoints> m_rubberPoints{};
    int m_rubberCount = 0;
    COLORREF m_rubberColour = 0;
    int m_rubberKind = 0;
    BOOL m_rubberVisible = TRUE;
    // The band's copy of the shape the running tool builds, drawn inverted where the kind
    // draws a ghost (a line being placed, a circle, a box ...).
    std::unique_ptr<CShape> m_rubberGhost;
    // The path tool's tangent guide across the view, drawn with the band until the tool drops it.
    std::optional<std::array<POINT, 2>> m_rubberGuide;
    // Where the node-edit drag's ghost lies, for the repaint that moves it.
    BOOL m_nodeGhostShown = FALSE;
    CDRect m_nodeGhostExtent;
    // The width-marker drag the band shows, and where its markers then lie.
    std::shared_ptr<CWidthDragRequest> m_widthGhost;
    CDRect m_widthGhostExtent;
    CDPoint m_lastRubberPoint;
    CDPoint m_cursorPoint;
    BOOL m_synthetic = FALSE;
    BOOL m_warpRequested = FALSE;
    double m_zoomMargin = kDefaultZoomMargin;

    // Print and device-output state.
    int m_nOutputTile = 1;
    BOOL m_bDeviceOutput = FALSE;
    BOOL m_bSilhouettePrint = FALSE;
    BOOL m_bBoardPrint = FALSE;
    BOOL m_bSilhouettePreview = FALSE;
    BOOL m_bBoardMaking = FALSE;
    BOOL m_bTiledMapping = FALSE;
    CDrawParams m_print;
    CShapeList m_printList;
    CShapeListD m_printWorkList;
    CPrintValues m_printValues;
    CDeviceOutputValues m_deviceValues;
    CPrintMapping m_printMapping;
    CDeviceWalkPlan m_walkPlan;
    CODevice* m_pOutputDevice = nullptr;
    CPlotterLanguage* m_pWriter = nullptr;
    // Shared so that the view's destructor need not see the writer's definition.
    std::shared_ptr<CPlotterLanguage> m_ownWriter;
    // The material datum question the own writer asks during a run.
    std::shared_ptr<CZDatumPrompt> m_datumPrompt;
    int m_nPassKind = kPassKindNone;

    // Output-job state.
    COutputOptions m_outputOptions;
    COutputFolders m_outputFolders;
    COutputPrompts* m_pOutputPrompts = nullptr;
    BOOL m_bOutputRunning = FALSE;
    CMakePcbValues m_makePcbValues;

    void PrintToPrinter(CDC* dc, CPrintInfo* info);
    void PrintToDevice();
    void WalkForPrint(CDrawParams* ctx, int passMode);
    CDeviceWalkPlan MakeWalkPlan(const CODevice& device) const;
    void RunOutputAbortPrompt();
    void WaitForEscapeRelease();
    void InstallPrintCommands();
    void InstallClipboardCommands();
};

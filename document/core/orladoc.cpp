#include "document/core/orladoc.h"

#include <new>

#include "document/core/opentooldialog.h"
#include "document/core/orladoc_file.h"
#include "document/core/toolcommandtable.h"
#include "document/core/transformresult.h"
#include "document/settings/drawdisplay.h"
#include "foundation/appsettings.h"
#include "foundation/stringids.h"
#include "platform/base/exceptions.h"
#include "platform/base/frameworkids.h"
#include "platform/base/messageservice.h"
#include "platform/ui/view.h"
#include "platform/ui/winapp.h"
#include "shell/framerecords.h"
#include "shapes/core/coordinaterange.h"
#include "shapes/core/shape.h"
#include "text/textmessagescope.h"

IMPLEMENT_DYNCREATE(COrlaDoc, CDocument)

namespace {
// Display settings for a document that has no frame: the record's own defaults.
CDrawDisplay& FallbackDisplay()
{
    static CDrawDisplay display;
    static const bool initialised = (display.SetDefaults(), true);
    (void)initialised;
    return display;
}
}

COrlaDoc::COrlaDoc()
{
    SelectNoTool(TRUE);
    ResetToolState();
    m_intersect.m_layers = &m_drawing.m_layers;
    m_intersect2.m_layers = &m_drawing.m_layers;
    ClearUndoFlags();
    InstallCommands();
    if (ToolCommandTable table = InstalledToolCommandTable())
        table(*this);
}

COrlaDoc::~COrlaDoc()
{
    COpenToolDialog::Forget(&m_toolBox);
    DeleteGhostsAndPreviews();
    // Shapes out of the drawing belong to the undo record; the rest to the drawing.
    if (m_undoRecord.undoFlags[0])
        m_undoRecord.added.RemoveAll();
    else if (m_undoRecord.undoFlags[1])
        m_undoRecord.removed.RemoveAll();
    else {
        m_undoRecord.added.RemoveAll();
        m_undoRecord.removed.RemoveAll();
    }
}

CDocFrameLink* COrlaDoc::Frame() const
{
    if (m_frameLink)
        return m_frameLink;
    return dynamic_cast<CDocFrameLink*>(AfxGetMainWnd());
}

CDrawDisplay* COrlaDoc::Display() const
{
    if (CDocFrameLink* f = Frame())
        if (CDrawDisplay* d = f->GetFrameSettings())
            return d;
    return &FallbackDisplay();
}

void COrlaDoc::ResetToolState()
{
    m_toolState.step = 0;
    m_toolState.savedStep = 0;
    m_toolState.pathState = 0;
    m_toolState.segKind = 0;
    m_toolState.toolFlag = 0;
    CEditState& e = m_editState;
    e.chooseGhostA = e.chooseGhostB = e.pointMarked = e.originMarker = 0;
    e.handleIndex = kNoHandle;
    e.ghosts.fill(nullptr);
    e.ghostCount = 0;
    e.chosenGhost = kNoGhost;
    e.mayChooseGhost = 1;
    m_toolState.previewCount = 0;
    m_toolState.previewMode = 0;
    m_toolState.previewDrawn = 1;
    m_toolState.redrawCount = 0;
    m_toolState.redrawPending = 0;
    m_toolState.redrawShapes.fill(nullptr);
    e.nodeEdit = e.designFramesShown = e.frameShown = e.distortShown = 0;
    m_waiting = 0;
}

void COrlaDoc::DeleteGhostsAndPreviews()
{
    CEditState& e = m_editState;
    for (int i = e.ghostCount - 1; i >= 0; --i) {
        delete e.ghosts[static_cast<size_t>(i)];
        e.ghosts[static_cast<size_t>(i)] = nullptr;
    }
    e.ghostCount = 0;
    for (int i = m_toolState.previewCount - 1; i >= 0; --i) {
        delete m_toolState.previews[static_cast<size_t>(i)];
        m_toolState.previews[static_cast<size_t>(i)] = nullptr;
    }
    m_toolState.previewCount = 0;
}

void COrlaDoc::DeleteContents()
{
    COpenToolDialog::Close();
    COpenToolDialog::Forget(&m_toolBox);
    DeleteGhostsAndPreviews();
    ClearUndo();
    Selection().RemoveAll();
    m_insertion.drawing.DeleteContents();
    m_drawing.DeleteContents();
    m_output.toolPathsValid = FALSE;
    m_toolBox.ResetAll();
}

BOOL COrlaDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    BeginWait(TRUE, IDS_EMPTY_PROMPT, 0);
    m_drawing.Reset();
    m_drawSet.m_units.Rebuild(0);
    m_drawSet.SetDefaults(1);
    m_drawVar.SetDefaults(1);
    ClearUndoFlags();
    m_toolState.pathState = 0;
    m_toolState.buildPath = 0;
    m_toolState.topAreaMode = 0;
    ReadDefaultSetup(FALSE);
    UpdateSheetGeometry(TRUE);
    SetUndoButton();
    BeginWait(FALSE, 0, 0);
    return TRUE;
}

BOOL COrlaDoc::OnCmdMsg(UINT id, CCmdUI* cmdUI)
{
    if (cmdUI)
        return CDocument::OnCmdMsg(id, cmdUI);
    // A cushion that a shortage used up, and that could not be had again then, is taken before
    // the next command, which may run out as the last one did.
    if (CWinApp* app = AfxGetApp(); app && !app->MemoryCushion().IsHeld())
        app->MemoryCushion().Take();
    ForgetCommandStates();
    const CTextMessageScope once;
    try {
        return CDocument::OnCmdMsg(id, cmdUI);
    } catch (const std::bad_alloc&) {
        RecoverFromMemoryShortage();
        return TRUE;
    }
}

void COrlaDoc::RecoverFromMemoryShortage()
{
    // Memory goes back before anything here touches the cursor, the views or the message box:
    // the toolkit behind them takes its memory where the system gives it and crashes where the
    // system refuses. What a step left half made goes too.
    const CMemoryShortageScope givenBack;
    m_insertion.drawing.m_shapes.DeleteAll();
    m_output.workShapes.DeleteAll();
    // Nothing here may ask for memory before the drawing is whole again: the step that failed
    // may have left almost none, and a second shortage here would end the program. Marks on the
    // shapes stand in for a table of them, and the lists only let nodes go.
    Selection().RemoveAll();
    m_toolState.redrawShapes.fill(nullptr);
    m_toolState.redrawCount = 0;
    m_toolState.redrawPending = 0;
    DeleteGhostsAndPreviews();
    if (!m_undoRecord.undoFlags[0])
        TakeBackUnfinishedStep();
    // What the step held goes back to the system before the message: its box, and the dialogs
    // after it, are made of memory the system hands out afresh.
    ReturnFreeMemoryToSystem();
    // What follows only tidies the screen and the tool: without memory for it, the drawing is
    // still whole, and the message is what matters.
    try {
        EndOperation(TRUE, TRUE, TRUE, TRUE, TRUE);
        if (CDocFrameLink* f = Frame()) {
            f->RefreshLayerBoxes();
            f->EndCurrentTool(0);
        }
        RedrawAllViews();
    } catch (const std::bad_alloc&) {
    }
    try {
        ErrorBox(IDS_CANNOT_CREATE_OBJECT);
    } catch (const std::bad_alloc&) {
    }
}

bool COrlaDoc::RefuseStepPastCoordinateRange()
{
    bool within = true;
    for (POSITION pos = m_undoRecord.added.GetHeadPosition(); pos && within;)
        if (const CShape* shape = m_undoRecord.added.GetNextShape(pos))
            within = ShapeWithinCoordinateRange(*shape);
    if (within)
        return false;
    // The results go with the step; what the step took out of the selection comes back to it.
    Selection().RemoveListed(&m_undoRecord.added);
    for (POSITION pos = m_undoRecord.selBefore.GetHeadPosition(); pos;)
        if (CShape* shape = m_undoRecord.selBefore.GetNextShape(pos); shape && !Selection().ContainsShape(shape))
            Selection().AddShape(shape);
    for (int i = 0; i < m_toolState.redrawCount; ++i)
        if (m_undoRecord.added.ContainsShape(m_toolState.redrawShapes[static_cast<size_t>(i)]))
            m_toolState.redrawShapes[static_cast<size_t>(i)] = nullptr;
    TakeBackUnfinishedStep();
    RedrawAllViews();
    ErrorBox(TransformResultMessage(kResultCannotApply));
    return true;
}

namespace {
void MarkEvery(const CShapeList& list, bool on)
{
    for (POSITION pos = list.GetHeadPosition(); pos;)
        if (const CShape* shape = list.GetNextShape(pos))
            shape->SetWalkMark(on);
}

// Marks the list's shapes; an entry whose shape is marked already (by an earlier walk or as a
// repeat in the list) is emptied.
void MarkOnce(CShapeList& list)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        CObject*& entry = list.GetNext(pos);
        const auto* shape = static_cast<const CShape*>(entry);
        if (!shape)
            continue;
        if (shape->WalkMark())
            entry = nullptr;
        else
            shape->SetWalkMark(true);
    }
}
}  // namespace

void COrlaDoc::TakeBackUnfinishedStep()
{
    CShapeList& shapes = m_drawing.m_shapes;
    CShapeList& removed = m_undoRecord.removed;
    CShapeList& added = m_undoRecord.added;
    // A shape the step took out comes back unless the drawing still holds it (a redo's record).
    MarkEvery(shapes, true);
    MarkOnce(removed);
    MarkEvery(shapes, false);
    MarkEvery(removed, false);
    // Each result is freed once, however often the step listed it.
    MarkOnce(added);
    // As an undo does: the shapes coming back fill the slots they left, in order, and the
    // results already placed leave theirs. A slot emptied here lies behind the walk, so no shape
    // coming back takes it.
    POSITION back = removed.GetHeadPosition();
    for (POSITION pos = shapes.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        const auto* entry = static_cast<const CShape*>(shapes.GetNext(pos));
        if (!entry) {
            CObject* returning = nullptr;
            while (back && !returning)
                returning = removed.GetNext(back);
            if (returning)
                shapes.SetAt(here, returning);
        } else if (entry->WalkMark()) {
            shapes.SetAt(here, nullptr);
        }
    }
    m_drawing.RemoveNullEntries();
    m_drawing.InvalidateIndex();
    m_drawing.RecalcExtent();
    added.DeleteAll();
    // The step's other records go too, without the copies of the layers that a new step takes.
    removed.RemoveAll();
    m_undoRecord.selBefore.RemoveAll();
    m_undoRecord.selAfter.RemoveAll();
    m_undoRecord.editCopiesBefore.DeleteAll();
    m_undoRecord.editCopiesAfter.DeleteAll();
    m_undoRecord.editPointsBefore.DeleteAll();
    m_undoRecord.editPointsAfter.DeleteAll();
    m_undoRecord.undoFlags.fill(0);
    // The layers the step brought in go last, once its shapes have given their memory back.
    if (std::exchange(m_undoRecord.layersMerged, false)) {
        try {
            m_drawing.m_layers.CopyFrom(m_undoRecord.undoLayers);
        } catch (const std::bad_alloc&) {
        }
    }
}

BOOL COrlaDoc::OnOpenDocument(const char* path)
{
    const CTextMessageScope once;
    BOOL ok = FALSE;
    try {
        CancelOperation(TRUE, TRUE, TRUE);
        BeginWait(TRUE, IDS_EMPTY_PROMPT, 0);
        ShowHelpMessage(ID_FILE_OPEN);
        SetPrompt(IDS_SELECT_FILE);
        m_toolState.curTool = ID_FILE_OPEN;
        m_drawing.Reset();
        m_drawSet.m_units.Rebuild(0);
        m_drawSet.SetDefaults(1);
        ClearUndoFlags();
        m_toolState.pathState = 0;
        ReadDefaultSetup(TRUE);
        ok = CDocument::OnOpenDocument(path);
        // A drawing saved with its current layer hidden or not active would open with tools
        // that cannot pick what they draw: the current layer opens shown and active.
        const CLayer* current = ok ? m_drawing.m_layers.FindCurrent() : nullptr;
        if (current && !(current->m_visible && current->m_editable))
            m_drawing.m_layers.SetVisibleById(current->m_id, 1);
        UpdateSheetGeometry(TRUE);
        SetUndoButton();
    } catch (const std::bad_alloc&) {
        // Out of memory before or after the file was read: no drawing half set up is shown.
        DeleteContents();
        BeginWait(FALSE, 0, 0);
        CMemoryException shortage;
        ReportSaveLoadException(path, &shortage, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    BeginWait(FALSE, 0, 0);
    if (CDocFrameLink* f = Frame())
        f->EndCurrentTool(0);
    return ok;
}

BOOL COrlaDoc::SaveModified()
{
    CDocFrameLink* f = Frame();
    if (f && !f->OffersCommand(ID_FILE_SAVE) && !f->OffersCommand(ID_FILE_SAVE_AS))
        SetModifiedFlag(FALSE);
    // A save from the question writes the current version, whatever an export chose last.
    AppSettings().m_saveAsVersion = kEditionSaveLevel;
    m_fileState.partialSave = 0;
    if (f)
        f->RestoreCurrentFolder();
    return CDocument::SaveModified();
}

void COrlaDoc::MarkModified(BOOL flag)
{
    if (flag) {
        InvalidateToolPaths(TRUE);
        m_drawVar.m_deviceFlag = 0;   // the output job's up-to-date marker
    } else {
        SetModifiedFlag(FALSE);
    }
}

void COrlaDoc::InvalidateToolPaths(BOOL flag)
{
    SetModifiedFlag(TRUE);
    if (flag)
        m_output.toolPathsValid = FALSE;
}

void COrlaDoc::SetPrompt(int id)
{
    m_toolState.curPrompt = id;
    if (CDocFrameLink* f = Frame())
        f->SetPrompt(id);
}

void COrlaDoc::ShowHelpMessage(int id)
{
    if (CDocFrameLink* f = Frame())
        f->SetHelpMessage(id);
}

void COrlaDoc::SetPromptAndHelp(int prompt, int help)
{
    SetPrompt(prompt);
    ShowHelpMessage(help);
}

void COrlaDoc::BeginWait(BOOL begin, int promptId, int helpId)
{
    CDocFrameLink* f = Frame();
    if (begin) {
        if (f)
            f->SetWaitCursor(TRUE);
        if (m_waiting) {
            if (promptId != m_toolState.curPrompt)
                SetPrompt(promptId);
            if (helpId && f && helpId != f->GetCurrentToolId())
                ShowHelpMessage(helpId);
            return;
        }
        m_savedPrompt = m_toolState.curPrompt;
        SetPrompt(promptId);
        ShowHelpMessage(helpId ? helpId : m_toolState.curTool);
        m_waiting = 1;
        return;
    }
    if (!m_waiting)
        return;
    if (f)
        f->SetWaitCursor(FALSE);
    SetPrompt(m_savedPrompt);
    ShowHelpMessage(m_toolState.curTool);
    m_waiting = 0;
}

void COrlaDoc::ErrorBox(int id)
{
    BeginWait(FALSE, 0, 0);
    if (CDocFrameLink* f = Frame()) {
        f->Beep();
        f->MessageBoxId(id, MB_ICONEXCLAMATION);
    }
}

BOOL COrlaDoc::EnsureLayerVisible(int layerId)
{
    CLayer* layer = m_drawing.m_layers.FindById(layerId);
    if (!layer || layer->m_visible)
        return TRUE;
    CDocFrameLink* f = Frame();
    if (!f)
        return FALSE;
    f->Beep();
    if (f->MessageBoxId(kStrInvisibleLayer, MB_YESNO) != IDYES)
        return FALSE;
    // Shown again as switching it on shows it: its shapes can be picked and edited too, and the
    // layers that follow it come with it.
    m_drawing.m_layers.SetVisibleById(layerId, 1);
    FollowCopperSides(layerId);
    f->RefreshLayerBoxes();
    RedrawAllViews();
    return TRUE;
}

void COrlaDoc::UpdateSheetGeometry(BOOL copyOption)
{
    if (copyOption)
        m_drawVar.m_sheetFlag = m_drawSet.m_deviceSheet.m_rotated;
    m_scale = m_drawSet.m_scaleNum != 0.0 ? m_drawSet.m_scaleDen / m_drawSet.m_scaleNum : 1.0;
    m_sheetRect = CDRect(0.0, m_drawSet.m_sheet.m_height * m_scale, m_drawSet.m_sheet.m_width * m_scale, 0.0);
    // The design guide lies on the sheet at its offsets from the left and bottom edges; a sheet
    // without a guide of its own is guided by its whole material.
    const CShPreset& sheet = m_drawSet.m_sheet;
    if (sheet.m_guideWidth > 0.0 && sheet.m_guideHeight > 0.0)
        m_areaRect = CDRect(sheet.m_guideX * m_scale, (sheet.m_guideY + sheet.m_guideHeight) * m_scale,
                            (sheet.m_guideX + sheet.m_guideWidth) * m_scale, sheet.m_guideY * m_scale);
    else
        m_areaRect = m_sheetRect;
    UpdateRegMarks();
    if (Display()->m_forceLock && !m_drawSet.m_gridLock)
        m_drawSet.m_stepLock = 1;
    RefreshToolPalette();
}

void COrlaDoc::ZoomViewsToLayout()
{
    m_drawSet.m_sheet.SetForFontDesign(FrameLayoutOf(m_fontDesign.Font()));
    UpdateSheetGeometry(TRUE);
    ForEachView([](CDocViewLink& v) { return v.ZoomToLayout(); });
}

void COrlaDoc::RefreshToolPalette()
{
    CDocFrameLink* f = Frame();
    if (!f)
        return;
    f->RefreshToolPalette();
    UpdateNodePalette();
    UpdateDesignPalette();
}

namespace {
// Option 2: never; 1: not while the document holds the palette down; 0: whenever called for.
BOOL PaletteShown(int option, bool calledFor, bool held)
{
    return calledFor && option != kPaletteNever && !(option == kPaletteMakesWayForDrags && held) ? TRUE : FALSE;
}
}  // namespace

void COrlaDoc::UpdateNodePalette()
{
    const bool calledFor = m_editState.nodeEdit || m_editState.frameShown;
    if (CDocFrameLink* f = Frame())
        f->ShowEditModeBox(PaletteShown(Display()->m_paletteOption, calledFor, m_editState.nodePaletteHeld != 0));
}

void COrlaDoc::UpdateDesignPalette()
{
    // Nothing holds the character-design box down: the frame selection tool drags no handles.
    const bool calledFor = m_fontDesign.IsShown() && m_toolState.curTool == kCmdFontGridEdit;
    if (CDocFrameLink* f = Frame())
        f->ShowFontDesignBox(PaletteShown(Display()->m_paletteOption, calledFor, false));
}

template <class F>
int COrlaDoc::ForEachView(F&& f) const
{
    int result = 0;
    for (CView* view : GetViews())
        if (auto* link = dynamic_cast<CDocViewLink*>(view))
            result = f(*link);
    return result;
}

int COrlaDoc::RedrawRect(const CDRect& rect, int mode, int left, int right, int bottom, int top)
{
    return ForEachView([&](CDocViewLink& v) { return v.RedrawRect(rect, mode, left, right, bottom, top); });
}

int COrlaDoc::RedrawAllViews()
{
    return ForEachView([](CDocViewLink& v) { return v.RedrawAll(); });
}

int COrlaDoc::UpdateViewsNow()
{
    return ForEachView([](CDocViewLink& v) { return v.UpdateNow(); });
}

int COrlaDoc::RefreshViews()
{
    return ForEachView([](CDocViewLink& v) { return v.RefreshView(); });
}

int COrlaDoc::RescaleViews()
{
    const CDrawDisplay* display = Display();
    if (!display)
        return 0;
    const int step1 = display->m_redrawStep1;
    const int step2 = display->m_redrawStep2;
    return ForEachView([&](CDocViewLink& v) { return v.Rescale(step1, step2); });
}

int COrlaDoc::ResetViewsRubberBand()
{
    return ForEachView([](CDocViewLink& v) { return v.ResetRubberBand(); });
}

// The views paint from the document alone: a shape shown in them is its area painted anew, in
// the colour the document's state gives it there (picked by a tool, selected, in edit).
int COrlaDoc::DrawShapeInViews(CShape* shape, int)
{
    return RedrawShape(shape, 0);
}

int COrlaDoc::DrawListInViews(CShapeList* list, int)
{
    return RedrawSelection(list, 0);
}

// Node handles are drawn through the document at each view's next paint (DrawNodeHandles).
int COrlaDoc::DrawNodesInViews(CShapeList* list)
{
    if (!list)
        return 0;
    return ForEachView([&](CDocViewLink& v) { return v.DrawNodeHandles(list, &m_undoRecord.editPoints); });
}

int COrlaDoc::ShowPointInViews(const CDPoint& point)
{
    return ForEachView([&](CDocViewLink& v) { return v.ShowPoint(point); });
}

void COrlaDoc::OnViewActivated()
{
    // The frame's prompt and help belong to the drawing now in front: its own tool's, not those
    // the window left behind said. So do the tool boxes that follow the drawing's state.
    SetPromptAndHelp(ToolState().curPrompt, ToolState().curTool);
    UpdateNodePalette();
    UpdateDesignPalette();
    // The tool dialog kept on screen serves the drawing in front: another drawing's leaves the
    // screen, and this one's, taken away earlier, comes back.
    if (const int settingsCommand = COpenToolDialog::HandOver(&m_toolBox))
        OnCmdMsg(static_cast<UINT>(settingsCommand), nullptr);
    // Output goes to the machine the drawing in front was made for, with its own pens.
    ReattachDevice();
}

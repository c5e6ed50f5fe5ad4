#include "shell/mainframe.h"

#include <algorithm>

#include "platform/ui/cmdtarget.h"
#include "platform/ui/document.h"
#include "shell/commandids.h"
#include "shell/frameprompts.h"
#include "shell/kvwinapp.h"

namespace {
// Commands that start a document tool although the Draw/Edit Toolbox does not hold them.
struct OtherTool {
    int command;
    int option;
    int kind;
};
constexpr OtherTool kOtherTools[] = {
    {33564, kToolNoOption, 0}, {33326, kToolNoOption, 0}, {33876, kToolNoOption, 0}, {33487, 33457, 4},
    {33494, kToolNoOption, 0}, {33490, kToolNoOption, 0}, {33471, kToolNoOption, 0}, {33468, kToolNoOption, 0},
};
constexpr int kCmdContourBitmapMenu = 33487;
constexpr int kCmdContourBitmapTool = 33456;
constexpr int kCmdSelectObjects = 33160;
constexpr int kCmdSelectFrames = 33595;
constexpr int kCmdUpperToolbar = 59392;
constexpr int kCmdDrawEditBox = 33327;
constexpr int kCmdDrawingAidsBox = 33328;
constexpr int kCmdPcbLayersBox = 33430;
constexpr int kCmdPrintCutBox = 33851;
constexpr int kCmdToolboxReset = 33145;
constexpr int kCmdEscape = 33103;
constexpr int kCmdLevel[] = {33300, 33301, 33323};
constexpr int kCmdUndo = 57643;
constexpr int kCmdRedo = 57644;

// Sources after which a command may start a tool.
bool StartsTools(int source)
{
    return source == kSourceNone || source == kSourceLeftClick || source == kSourceRightClick ||
           source == kSourceFlyOut || source == 16;
}
}

CMainFrameDocument* CMainFrame::GetToolDocument() { return dynamic_cast<CMainFrameDocument*>(GetActiveDocument()); }

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    int id = static_cast<int>(LOWORD(static_cast<DWORD>(wParam)));
    const UINT code = HIWORD(static_cast<DWORD>(wParam));
    // Notifications of the bars' own controls take the ordinary way.
    if (code != 0) return CKVMDIFrame::OnCommand(wParam, lParam);
    if (!IsCommandAvailable(id)) {
        CommandSource = 0;
        return FALSE;
    }
    BOOL result = FALSE;
    if (StartsTools(CommandSource)) {
        UpdateWindow();
        int option = kToolNoOption, kind = 0;
        bool tool = false;
        CKVTools& draw = *m_boxes[kToolBoxDrawEdit];
        if (draw.IsWindow() && draw.SelectCommand(id)) {
            option = draw.GetSelectedOptionCommand();
            kind = draw.GetSelectedToolKind();
            tool = true;
        } else {
            const auto* other = std::find_if(std::begin(kOtherTools), std::end(kOtherTools),
                                             [id](const OtherTool& t) { return t.command == id; });
            if (other != std::end(kOtherTools)) {
                option = other->option;
                kind = other->kind;
                tool = true;
                if (id == kCmdContourBitmapMenu && draw.IsWindow() && draw.SelectCommand(kCmdContourBitmapTool))
                    id = kCmdContourBitmapTool;
                else if (draw.IsWindow())
                    draw.SelectCommand(0);
            }
        }
        if (tool) {
            if (CMainFrameDocument* doc = GetToolDocument()) {
                const int source = CommandSource;
                const int started = doc->BeginTool(id, option, kind);
                CommandSource = source;
                if (started == 0) {
                    CommandSource = 0;
                    return TRUE;
                }
            }
        }
    }
    result = CKVMDIFrame::OnCommand(static_cast<WPARAM>(id), lParam);
    CommandSource = 0;
    return result;
}

// Prompts --------------------------------------------------------------------------------------

void CMainFrame::SetHelpMessage(int stringId)
{
    CurrentPrompt = stringId;
    if (HelpBarShown || PreviewMode) m_helpBar.SetMessage(stringId);
    else if (HelpTitleShown) m_helpTitle.SetMessage(stringId);
}

void CMainFrame::ShowHelpMessageKeep(const CString& text)
{
    m_botArea.ClearValues();
    CurrentPrompt = 0;
    if (HelpBarShown || PreviewMode) m_helpBar.SetText(text);
    else if (HelpTitleShown) m_helpTitle.SetText(text);
}

void CMainFrame::ShowHelpMessage(int stringId)
{
    m_botArea.ClearValues();
    SetHelpMessage(stringId);
}

void CMainFrame::ClearPrompt() {}

int CMainFrame::GetTopAreaPrompt() { return m_topArea.GetPrompt(); }
void CMainFrame::SetTopAreaPrompt(int stringId) { m_topArea.SetPrompt(stringId); }

void CMainFrame::SetTopAreaPromptText(const CString& text)
{
    m_topArea.SetPromptText(text);
    if (m_boxes[kToolBoxEditMode]->IsWindow()) m_boxes[kToolBoxEditMode]->UpdateWindow();
}

// The document's answers ------------------------------------------------------------------------

CDrawSet* CMainFrame::GetDrawSet()
{
    CMainFrameDocument* doc = GetToolDocument();
    return doc ? doc->GetDrawSet() : nullptr;
}

int CMainFrame::GetCommandState(int id)
{
    CMainFrameDocument* doc = GetToolDocument();
    return doc ? doc->GetCommandState(id) : 0;
}

BOOL CMainFrame::IsCommandAllowed(int id)
{
    CMainFrameDocument* doc = GetToolDocument();
    return doc ? doc->IsCommandAllowed(id) : TRUE;
}

// Tools -----------------------------------------------------------------------------------------

void CMainFrame::EndTool()
{
    if (CMainFrameDocument* doc = GetToolDocument()) doc->EndTool(kPromptSelectATool);
    SetHelpMessage(kPromptSelectATool);
    SetTopAreaPrompt(kPromptSelectATool);
    if (m_boxes[kToolBoxDrawEdit]->IsWindow()) m_boxes[kToolBoxDrawEdit]->SelectCommand(kToolDeselectAll);
}

void CMainFrame::EndCurrentTool(BOOL selectFrames)
{
    CMainFrameDocument* doc = GetToolDocument();
    if (doc && selectFrames && MapCommandId(kCmdSelectFrames)) {
        if (doc->IsFontDesignMode()) CommandSource = 0;
        SendMessage(WM_COMMAND, kCmdSelectFrames);
    } else if (doc && MapCommandId(kCmdSelectObjects) && doc->HasShapeOnVisibleLayer()) {
        CommandSource = 0;
        SendMessage(WM_COMMAND, kCmdSelectObjects);
    } else {
        EndTool();
    }
}

void CMainFrame::CancelEntry(BOOL endTool)
{
    m_topArea.ResetEntry();
    if (endTool) EndTool();
    SetFocus();
}

void CMainFrame::ResetTool()
{
    if (CMainFrameDocument* doc = GetToolDocument()) doc->ResetTool();
    if (m_boxes[kToolBoxDrawEdit]->IsWindow()) m_boxes[kToolBoxDrawEdit]->SelectCommand(kToolDeselectAll);
}

void CMainFrame::SetAxialMode(BOOL axial)
{
    m_botArea.SetAxialMode(axial);
    m_topArea.SetAxialMode(axial);
}

void CMainFrame::SetUndoRedoButton(BOOL redo)
{
    auto table = ToolTable(kToolBoxDrawingAids);
    const ToolWord from = redo ? kCmdUndo : kCmdRedo;
    const bool changed = SetToolEntryWord(table, from, kToolWordSmallBitmap, redo ? kBitmapRedoSmall : kBitmapUndoSmall);
    CKVTools& aids = *m_boxes[kToolBoxDrawingAids];
    if (changed) {
        SetToolEntryWord(table, from, kToolWordLargeBitmap, redo ? kBitmapRedoLarge : kBitmapUndoLarge);
        SetToolEntryWord(table, from, kToolWordCommand, redo ? kCmdRedo : kCmdUndo);
        if (aids.IsWindow()) {
            aids.Rebuild();
            aids.Invalidate();
        }
    } else if (aids.IsWindow()) {
        aids.UpdateButtonStates(FALSE);
    }
}

void CMainFrame::SetNoDocument(BOOL noDocument)
{
    CKVMDIFrame::SetNoDocument(noDocument);
    if (noDocument) EndTool();
    ShowBars();
    RecalcLayout();
}

void CMainFrame::ApplyMenuCustomisation(BOOL rebuild)
{
    CKVMDIFrame::ApplyMenuCustomisation(rebuild);
    for (auto& box : m_boxes)
        if (box->IsWindow()) box->Rebuild();
    if (m_toolBar.IsWindow()) m_toolBar.LoadForEdition(*this);
    RecalcLayout();
    if (CMainFrameDocument* doc = GetToolDocument()) {
        doc->RecheckCurrentTool();
        for (int i : {kToolBoxDrawEdit, kToolBoxPcbLayers, kToolBoxCharacterDesign, kToolBoxPrintAndCut})
            if (m_boxes[i]->IsWindow()) m_boxes[i]->UpdateButtonStates(TRUE);
        if (m_boxes[kToolBoxDrawingAids]->IsWindow()) m_boxes[kToolBoxDrawingAids]->UpdateFromFrame(TRUE);
        if (m_boxes[kToolBoxPathSegment]->IsWindow()) m_boxes[kToolBoxPathSegment]->UpdateFromFrame(FALSE);
    }
}

BOOL CMainFrame::SetProgramLevel(int level, BOOL onlyWhenChanged)
{
    if (HighestProgramLevel < 2 || (onlyWhenChanged && level == ProgramLevel)) return FALSE;
    ProgramLevel = level;
    EndTool();
    ApplyProgramLevel();
    m_topArea.Invalidate();
    m_botArea.Invalidate();
    ShowBars();
    ApplyMenuCustomisation(TRUE);
    return TRUE;
}

void CMainFrame::ToggleBox(int index)
{
    CKVTools& box = *m_boxes[index];
    box.Visible = box.Visible ? 0 : 1;
    ShowBars();
    LayoutBars(1u << index);
}

void CMainFrame::InstallCommandHandlers()
{
    OnCommandId(kCmdUpperToolbar, [this] {
        ToolBarShown = ToolBarShown ? 0 : 1;
        ShowBars();
        RecalcLayout();
    });
    OnUpdateId(kCmdUpperToolbar, [this](CCmdUI* ui) { ui->SetCheck(ToolBarShown ? 1 : 0); });
    OnCommandId(kCmdDrawEditBox, [this] { ToggleBox(kToolBoxDrawEdit); });
    OnUpdateId(kCmdDrawEditBox, [this](CCmdUI* ui) { ui->SetCheck(m_boxes[kToolBoxDrawEdit]->Visible ? 1 : 0); });
    OnCommandId(kCmdDrawingAidsBox, [this] { ToggleBox(kToolBoxDrawingAids); });
    OnUpdateId(kCmdDrawingAidsBox, [this](CCmdUI* ui) { ui->SetCheck(m_boxes[kToolBoxDrawingAids]->Visible ? 1 : 0); });
    OnCommandId(kCmdPcbLayersBox, [this] {
        CKVWinApp* app = CKVWinApp::Current();
        if (!app || app->Profile.LayerScheme != kLayerSchemeBoard) return;
        m_boxes[kToolBoxPrintAndCut]->Visible = 0;
        ToggleBox(kToolBoxPcbLayers);
    });
    OnCommandId(kCmdPrintCutBox, [this] {
        CKVWinApp* app = CKVWinApp::Current();
        if (!app || app->Profile.LayerScheme != kLayerSchemePrintAndCut) return;
        m_boxes[kToolBoxPcbLayers]->Visible = 0;
        ToggleBox(kToolBoxPrintAndCut);
    });
    OnCommandId(kCmdToolboxReset, [this] {
        m_boxes[kToolBoxDrawEdit]->Visible = m_boxes[kToolBoxDrawingAids]->Visible = 1;
        ShowBars();
        RecalcLayout();
        if (CMainFrameDocument* doc = GetToolDocument()) doc->FollowFrame();
    });
    OnCommandId(kCmdEscape, [this] { CancelEntry(TRUE); });
    OnCommandId(kCmdCustomiseMenu, [this] { OnCustomiseMenu(); });
    OnCommandId(kCmdRestoreFactoryDefaults, [this] { RestoreFactoryDefaults(); });
    for (int level = 1; level <= 3; ++level)
        OnUpdateId(static_cast<UINT>(kCmdLevel[level - 1]), [this, level](CCmdUI* ui) { ui->SetCheck(ProgramLevel == level ? 1 : 0); });
    OnUpdateId(kCmdInactiveMenuItem, [](CCmdUI* ui) { ui->Enable(FALSE); });
}

void CMainFrame::RestoreFactoryDefaults()
{
    EndTool();
    ResetToEditionDefaults();
    InactiveItemMode = InactiveItemModeCopy = kInactiveRemove;
    CKVWinApp* app = CKVWinApp::Current();
    SetCustomColours(app && app->Profile.Edition == 2);
    ExportScalingFlags.fill(0);
    ApplyToolboxOptions();
    HiddenCommands.clear();
    BuildEditionCommandLists();
    if (HighestProgramLevel < 2) AddEditionExcluded();
    else ApplyProgramLevel();
    const int scheme = app ? app->Profile.LayerScheme : kLayerSchemeBoard;
    for (int i = 0; i < kToolBoxCount; ++i) {
        m_boxes[i]->ResetToDefaults();
        m_boxes[i]->ApplyLayout(ToolBoxLayout(static_cast<KVToolBoxIndex>(i)), scheme);
        if (m_boxes[i]->IsWindow()) m_boxes[i]->ShowWindow(SW_HIDE);
    }
    m_topArea.LoadDefaults();
    m_botArea.LoadDefaults();
    m_helpBar.LoadDefaults();
    m_topArea.UpdateFonts();
    m_botArea.UpdateFonts();
    m_helpBar.UpdateFonts();
    m_topArea.Invalidate();
    m_botArea.Invalidate();
    ShowBars();
    ApplyMenuCustomisation(TRUE);
}

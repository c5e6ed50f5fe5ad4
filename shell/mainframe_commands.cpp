/*
 * Turns the main frame's commands into tool starts, prompts, box layout and settings dialogs.
 * OnCommand checks a command, lets the active drawing begin a tool when the source allows it, and
 * then hands the id to the base class; InstallCommandHandlers ties many ids to the methods and
 * dialog routines here. GetToolDocument is the way to the drawing, and its null answer means
 * nothing is there to act on. The frame's shown flags and each box's Visible flag hold the layout
 * state, so code that changes them calls ShowBars, ApplyMenuCustomisation or a layout method
 * afterwards to bring the windows into line.
 */
#include "shell/mainframe.h"

#include <algorithm>
#include <memory>

#include "platform/ui/cmdtarget.h"
#include "platform/ui/document.h"
#include "platform/ui/view.h"
#include "shell/commandids.h"
#include "shell/frameprompts.h"
#include "shell/infodlg.h"
#include "shell/internationaldlg.h"
#include "shell/kvwinapp.h"
#include "shell/tooloptdlg.h"

namespace {
// Commands that start a document tool although the Draw/Edit Toolbox does not hold them.
struct OtherTool {
    // A row supplies the option and kind that the Draw/Edit box would otherwise report for its
    // selected button; all three values go to the document's BeginTool.
    int command;
    int option;
    int kind;
};
// IsDrawingToolCommand reads this table too, so a command added here is also greyed in
// GetCommandState when the active drawing has no handler for it.
constexpr OtherTool kOtherTools[] = {
    {33564, kToolNoOption, 0}, {33326, kToolNoOption, 0}, {33876, kToolNoOption, 0}, {33487, 33457, 4},
    {33494, kToolNoOption, 0}, {33490, kToolNoOption, 0}, {33471, kToolNoOption, 0}, {33468, kToolNoOption, 0},
};
constexpr int kCmdContourBitmapMenu = 33487;
constexpr int kCmdContourBitmapTool = 33456;
constexpr int kCmdUpperToolbar = 59392;
constexpr int kCmdDrawEditBox = 33327;
constexpr int kCmdDrawingAidsBox = 33328;
constexpr int kCmdPcbLayersBox = 33430;
constexpr int kCmdPrintCutBox = 33851;
constexpr int kCmdToolboxReset = 33145;
constexpr int kCmdToolboxSetup = 33045;
constexpr int kCmdEscape = 33103;
constexpr int kCmdCancelEntry = 33085;
// Indexed by level minus one: level 1 is 33300 and level 3 is 33323. The ids do not run on, so
// they cannot be worked out from the first one.
constexpr int kCmdLevel[] = {33300, 33301, 33323};
constexpr int kCmdInformationArea = 33043;
constexpr int kCmdInternational = 33849;
// The keys that put the focus into the coordinate entry with an entry type.
constexpr int kCmdEntryFields[] = {33077, 33078, 33079};
// The entry's answers (the active document's typed point).
constexpr int kEntryNothingTaken = 0;
// Sends the focus to the second field; any other answer except kEntryNothingTaken selects the
// first.
constexpr int kEntryFixSecond = 2;
// File > 1 to 4: the recent files.
constexpr int kCmdRecentFileFirst = 57616;
// Recent-file places count from 0, so the ids handled run from 57616 to 57619.
constexpr int kRecentFileCommands = 4;

// The top area's attribute buttons with the menu commands that share their handlers, and Lock
// Fill, which clears the prompt and the entry as they do but needs no document to be asked for.
constexpr int kAttributeButtons[] = {
    33808, 33025, 33810, 33026, 33811, 33271, 33812, 33027, 33813, 33272, 33819, 33779, 33820, 33780,
    33815, 33890, 33816, 33888, 33817, 33889, 33822, 33891, 33823, 33892, 33821, 33893, 33814, 33887,
};
constexpr int kLockFillButtons[] = {33818, 33581};

// The array is taken by reference so that its length is deduced; a list can grow without a count
// to keep in step.
template <std::size_t N>
bool IsOneOf(const int (&ids)[N], int id)
{
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// Sources after which a command may start a tool.
bool StartsTools(int source)
{
    return source == kSourceNone || source == kSourceLeftClick || source == kSourceRightClick ||
           source == kSourceFlyOut || source == 16;
}
}

// The cast gives null both when no document is active and when the active one does not implement
// CMainFrameDocument, so callers must test the result before use.
CMainFrameDocument* CMainFrame::GetToolDocument() { return dynamic_cast<CMainFrameDocument*>(GetActiveDocument()); }

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word is the command id and the high word the notification code. Menu items and plain
    // button clicks send a code of 0 and go on to the steps below.
    int id = static_cast<int>(LOWORD(static_cast<DWORD>(wParam)));
    const UINT code = HIWORD(static_cast<DWORD>(wParam));
    // Notifications of the bars' own controls take the ordinary way.
    if (code != 0) return CKVMDIFrame::OnCommand(wParam, lParam);
    // An attribute button ends any typing in the coordinate entry and gives the keyboard back to
    // the frame once its dialog or change is done; without a drawing it only beeps.
    const bool attribute = IsOneOf(kAttributeButtons, id);
    const bool lockFill = IsOneOf(kLockFillButtons, id);
    if (attribute || lockFill) {
        // Runs before the document check, so the old prompt and any half-typed entry are gone even
        // when the button then only beeps.
        SetHelpMessage(IDS_EMPTY_PROMPT);
        m_topArea.ResetEntry();
        if (attribute && BeepIfNoDocument()) {
            CommandSource = 0;
            return TRUE;
        }
    }
    // Each way out before the base call also clears CommandSource, so the source of a refused
    // command cannot be mistaken for that of the next one.
    if (!IsCommandAvailable(id)) {
        CommandSource = 0;
        return FALSE;
    }
    BOOL result = FALSE;
    if (StartsTools(CommandSource)) {
        // Paints what is already waiting to be redrawn before a tool starts working in the window.
        UpdateWindow();
        int option = kToolNoOption, kind = 0;
        bool tool = false;
        CKVTools& draw = *m_boxes[kToolBoxDrawEdit];
        // SelectCommand both tests whether the box has the command and presses its button. The
        // option and kind are read afterwards because they belong to the button now selected.
        if (draw.IsWindow() && draw.SelectCommand(id)) {
            option = draw.GetSelectedOptionCommand();
            kind = draw.GetSelectedToolKind();
            tool = true;
        } else {
            // Reached when the box has no window or does not take the command; only the commands
            // listed in kOtherTools still count as tools here.
            const auto* other = std::find_if(std::begin(kOtherTools), std::end(kOtherTools),
                                             [id](const OtherTool& t) { return t.command == id; });
            if (other != std::end(kOtherTools)) {
                option = other->option;
                kind = other->kind;
                tool = true;
                // The menu's 33487 is swapped for 33456 when the box can select that button.
                // BeginTool then gets 33456 with option 33457 and kind 4 from the table row, and
                // the base class below also sees 33456. Without such a button the id stays 33487.
                if (id == kCmdContourBitmapMenu && draw.IsWindow() && draw.SelectCommand(kCmdContourBitmapTool))
                    id = kCmdContourBitmapTool;
                else if (draw.IsWindow())
                    draw.SelectCommand(0);
            }
        }
        if (tool) {
            if (CMainFrameDocument* doc = GetToolDocument()) {
                // The source is put back after BeginTool so that the handlers reached through the
                // base class still see where the command came from, whatever the document did to
                // it meanwhile.
                const int source = CommandSource;
                const int started = doc->BeginTool(id, option, kind);
                CommandSource = source;
                // An answer of 0 stops the command here: it is reported as handled and never
                // reaches the base class. Any other answer lets it go on.
                if (started == 0) {
                    CommandSource = 0;
                    return TRUE;
                }
            }
        }
    }
    // A local weak pointer outlives the frame. The command may destroy the frame, so this is the
    // only thing that can be asked afterwards without touching a member.
    const std::weak_ptr<const bool> alive = m_lifetime;
    result = CKVMDIFrame::OnCommand(static_cast<WPARAM>(id), lParam);
    if (alive.expired()) return result;   // the command closed the program
    CommandSource = 0;
    AfterCommand();
    // Comes last because the command's dialog or change may have moved the focus; the attribute
    // buttons return the keyboard to the frame here.
    if (attribute || lockFill) SetFocus();
    return result;
}

// Prompts --------------------------------------------------------------------------------------

void CMainFrame::SetHelpMessage(int stringId)
{
    // Remembered even when neither the bar nor the title is showing, so that SetNoDocument can
    // bring the prompt back later.
    CurrentPrompt = stringId;
    // The help bar takes precedence over the title, and preview mode uses the bar even when its
    // shown flag is off.
    if (HelpBarShown || PreviewMode) m_helpBar.SetMessage(stringId);
    else if (HelpTitleShown) m_helpTitle.SetMessage(stringId);
}

void CMainFrame::PromptActivateDocument()
{
    ClearPrompt();
    m_botArea.ClearValues();
    SetHelpMessage(kHelpActivateDocument);
}

void CMainFrame::ShowHelpMessageKeep(const CString& text)
{
    m_botArea.ClearValues();
    // Free text has no string id to remember. The 0 makes SetNoDocument fall back to the
    // select-a-tool prompt instead of repeating an older one.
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
    // Repaints the Edit Mode box at once rather than when the message queue next gets to it. The
    // box object must exist even when its window does not, since IsWindow is called through the
    // pointer.
    if (m_boxes[kToolBoxEditMode]->IsWindow()) m_boxes[kToolBoxEditMode]->UpdateWindow();
}

// The document's answers ------------------------------------------------------------------------

CDrawSet* CMainFrame::GetDrawSet()
{
    CMainFrameDocument* doc = GetToolDocument();
    return doc ? doc->GetDrawSet() : nullptr;
}

std::vector<CString> CMainFrame::MissingFontsOfActiveDocument()
{
    CMainFrameDocument* doc = GetToolDocument();
    return doc ? doc->MissingVectorFonts() : std::vector<CString>{};
}

int CMainFrame::GetCommandState(int id)
{
    // Without a drawing the state is 0. Otherwise the document decides first, and its answer is
    // only ever tightened: a drawing tool it allows becomes disabled if neither document nor view
    // handles the command.
    CMainFrameDocument* doc = GetToolDocument();
    if (!doc)
        return 0;
    const int state = doc->GetCommandState(id);
    if (state != kButtonDisabled && IsDrawingToolCommand(id) && !ActiveDrawingRunsTool(id))
        return kButtonDisabled;
    return state;
}

BOOL CMainFrame::IsDrawingToolCommand(int id) const
{
    // Asks by command rather than by selection, so this test leaves the pressed button alone and
    // can be used while button states are being worked out.
    if (m_boxes[kToolBoxDrawEdit]->HoldsCommand(id))
        return TRUE;
    return std::any_of(std::begin(kOtherTools), std::end(kOtherTools), [id](const OtherTool& t) { return t.command == id; });
}

// A tool the program does not have yet would start and then do nothing: its button and menu
// item show it cannot be used instead.
BOOL CMainFrame::ActiveDrawingRunsTool(int id)
{
    CDocument* document = GetActiveDocument();
    if (!document)
        return TRUE;   // a stand-in document answers for itself
    if (document->HasCommandHandler(static_cast<UINT>(id)))
        return TRUE;
    // The active child frame's view replaces the main frame's own, even when it is null; a null
    // view gives FALSE because the document has already said no.
    CView* view = GetActiveView();
    if (CFrameWnd* child = MDIGetActive())
        view = child->GetActiveView();
    return view && view->HasCommandHandler(static_cast<UINT>(id)) ? TRUE : FALSE;
}

BOOL CMainFrame::IsCommandAllowed(int id)
{
    // With no drawing there is nothing to forbid the command, so the answer is TRUE, unlike
    // GetCommandState, which gives 0.
    CMainFrameDocument* doc = GetToolDocument();
    return doc ? doc->IsCommandAllowed(id) : TRUE;
}

// Tools -----------------------------------------------------------------------------------------

void CMainFrame::EndTool()
{
    // The document part is skipped without a drawing, but the prompts and the box are still reset.
    // SetNoDocument relies on this when the last drawing has gone.
    if (CMainFrameDocument* doc = GetToolDocument()) doc->EndTool(IDS_SELECT_A_TOOL);
    SetHelpMessage(IDS_SELECT_A_TOOL);
    SetTopAreaPrompt(IDS_SELECT_A_TOOL);
    if (m_boxes[kToolBoxDrawEdit]->IsWindow()) m_boxes[kToolBoxDrawEdit]->SelectCommand(kToolDeselectAll);
}

void CMainFrame::BeginCoordinateEntry(int controlId, int itemData, CString& text)
{
    // The prompt and the old entry are cleared before the document is told of the choice, so that
    // whatever it sets up for the new item is not wiped again.
    SetHelpMessage(IDS_EMPTY_PROMPT);
    m_topArea.ResetEntry();
    if (CMainFrameDocument* doc = GetToolDocument()) doc->ChooseTopAreaItem(controlId, itemData, text);
    SetFocus();
}

void CMainFrame::EndCurrentTool(BOOL selectFrames)
{
    CMainFrameDocument* doc = GetToolDocument();
    // A selecting tool the drawing cannot run would swallow the command and leave the old tool
    // running: the tool then simply ends.
    if (doc && selectFrames && IsCommandAvailable(kCmdFontGridEdit)) {
        // The source decides in OnCommand whether a command may start a tool, so it is cleared
        // here only in font design mode; otherwise the current source travels with the message.
        if (doc->IsFontDesignMode()) CommandSource = 0;
        SendMessage(WM_COMMAND, kCmdFontGridEdit);
    } else if (doc && IsCommandAvailable(kCmdSelectObjects) && doc->HasShapeOnVisibleLayer()) {
        // The source is cleared before sending because SendMessage runs OnCommand to its end
        // before it returns.
        CommandSource = 0;
        SendMessage(WM_COMMAND, kCmdSelectObjects);
    } else {
        EndTool();
    }
}

void CMainFrame::CancelEntry(BOOL endTool)
{
    // The entry is emptied before the tool ends, and the focus moves last, so later keys go to the
    // frame and not to the entry fields.
    m_topArea.ResetEntry();
    if (endTool) EndTool();
    SetFocus();
}

void CMainFrame::ResetTool()
{
    // Lighter than EndTool: the frame releases the box's button but leaves its help and top area
    // prompts as they are.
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
    // The entry is looked up by the command it still has. To show Redo, the search is for
    // ID_EDIT_UNDO; if the button is already Redo, that search is expected to fail and only the
    // button states are refreshed.
    const ToolWord from = redo ? ID_EDIT_UNDO : ID_EDIT_REDO;
    const bool changed = SetToolEntryWord(table, from, kToolWordSmallBitmap, redo ? kBitmapRedoSmall : kBitmapUndoSmall);
    CKVTools& aids = *m_boxes[kToolBoxDrawingAids];
    if (changed) {
        // The command word must be changed last, because the calls find the entry by its old
        // command and would miss it once that is replaced.
        SetToolEntryWord(table, from, kToolWordLargeBitmap, redo ? kBitmapRedoLarge : kBitmapUndoLarge);
        SetToolEntryWord(table, from, kToolWordCommand, redo ? ID_EDIT_REDO : ID_EDIT_UNDO);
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
    // Losing the last drawing ends the tool. With a drawing, a remembered prompt is shown again,
    // but 0, as left by ShowHelpMessageKeep, or the program title becomes the select-a-tool
    // prompt.
    if (noDocument) EndTool();
    // The help bar said there was no drawing; now that there is one it shows the tool's prompt.
    else SetHelpMessage(CurrentPrompt == kPromptProgramTitle || CurrentPrompt == 0 ? static_cast<int>(IDS_SELECT_A_TOOL) : CurrentPrompt);
    ShowBars();
    RecalcLayout();
}

void CMainFrame::ApplyMenuCustomisation(BOOL rebuild)
{
    CKVMDIFrame::ApplyMenuCustomisation(rebuild);
    for (auto& box : m_boxes) {
        if (!box->IsWindow()) continue;
        // A full rebuild and one that keeps the cursor are alternatives; boxes without a window
        // were skipped above.
        if (rebuild) box->Rebuild();
        else box->RebuildKeepingCursor();
    }
    if (m_toolBar.IsWindow()) m_toolBar.LoadForEdition(*this);
    RecalcLayout();
    if (CMainFrameDocument* doc = GetToolDocument()) {
        // The current tool is rechecked before the buttons are refreshed, so that they show the
        // state after that check and not the one before it.
        doc->RecheckCurrentTool();
        for (int i : {kToolBoxDrawEdit, kToolBoxPcbLayers, kToolBoxCharacterDesign, kToolBoxPrintAndCut})
            if (m_boxes[i]->IsWindow()) m_boxes[i]->UpdateButtonStates(TRUE);
        if (m_boxes[kToolBoxDrawingAids]->IsWindow()) m_boxes[kToolBoxDrawingAids]->UpdateFromFrame(TRUE);
        if (m_boxes[kToolBoxPathSegment]->IsWindow()) m_boxes[kToolBoxPathSegment]->UpdateFromFrame(FALSE);
    }
}

BOOL CMainFrame::SetProgramLevel(int level, BOOL onlyWhenChanged)
{
    // TRUE means the level was applied. With a highest level of 1 the answer is FALSE for any
    // request; asking for level 2 while at 2 is refused only when onlyWhenChanged is set,
    // otherwise everything is applied again.
    if (HighestProgramLevel < 2 || (onlyWhenChanged && level == ProgramLevel)) return FALSE;
    ProgramLevel = level;
    // The tool ends before the new level is applied, as that level may no longer offer its
    // command.
    EndTool();
    ApplyProgramLevel();
    m_topArea.Invalidate();
    m_botArea.Invalidate();
    ShowBars();
    ApplyMenuCustomisation(TRUE);
    return TRUE;
}

// The menus of the new level may no longer offer Attach or Radial Lock; a lock the user can no
// longer switch off must not stay on.
void CMainFrame::OnProgramLevel(int level)
{
    // A refused or unchanged level stops here, which saves clearing locks and redrawing the views
    // for nothing.
    if (!SetProgramLevel(level, TRUE)) return;
    ClearDisabledFlags(GetDrawSet());
    if (CDocument* document = GetActiveDocument()) document->UpdateAllViews(nullptr);
}

void CMainFrame::ClearDisabledFlags(CDrawSet* set)
{
    CFrameRecords* records = InstalledFrameRecords();
    // GetDrawSet gives null without a drawing, and callers pass that straight in, so null is an
    // ordinary case.
    if (set == nullptr || records == nullptr) return;
    // Either reason is enough to switch the lock off: the command is no longer mapped, or the
    // edition does not have it. Each lock is judged separately.
    if (!MapCommandId(kCmdAttach) || !IsCommandInEdition(kCmdAttach)) records->SwitchOffAttach(*set);
    if (!MapCommandId(kCmdRadialLock) || !IsCommandInEdition(kCmdRadialLock)) records->SwitchOffRadialLock(*set);
}

void CMainFrame::ToggleBox(int index)
{
    CKVTools& box = *m_boxes[index];
    box.Visible = box.Visible ? 0 : 1;
    ShowBars();
    // LayoutBars takes one bit per box, so index 3 becomes 8. ShowBars goes first so that the
    // layout works with the new visibility.
    LayoutBars(1u << index);
}

namespace {
// The dialog works with first and second choices where the boxes keep 0 and 1. A SizeStyle of 1 is
// shown as kChoiceSecond and comes back as 1, while kChoiceNone leaves the box's present size
// alone.
int Choice(bool first) { return first ? kChoiceFirst : kChoiceSecond; }
int SizeChoice(const CKVTools& box) { return Choice(box.SizeStyle == 0); }
int SizeOf(int choice, const CKVTools& box) { return choice == kChoiceNone ? box.SizeStyle : (choice == kChoiceSecond ? 1 : 0); }
void Resize(CKVTools& box, int size)
{
    // ApplySettings takes the whole set at once, so the settings that are not changing are passed
    // back as they are.
    box.ApplySettings(size, box.Columns(), box.FixedIcons, box.PickMode, box.ToolbarHelp, box.ToolCursor, box.DockCorner);
}
// The Drawing Aids box docks on the side the Draw/Edit box leaves free.
int OppositeCorner(int corner)
{
    // Only left and right are swapped; top stays top and bottom stays bottom. The default covers
    // kDockBottomRight as well as any value not listed.
    switch (corner) {
    case kDockTopLeft: return kDockTopRight;
    case kDockTopRight: return kDockTopLeft;
    case kDockBottomLeft: return kDockBottomRight;
    default: return kDockBottomLeft;
    }
}
}

void CMainFrame::OnToolboxSetup()
{
    const CKVWinApp* app = CKVWinApp::Current();
    // An edition may name its own dialog template; an id of 0, or no application object, falls
    // back to the standard one.
    const UINT templateId = app && app->Profile.ToolboxSetupDlgId != 0 ? static_cast<UINT>(app->Profile.ToolboxSetupDlgId)
                                                                     : kToolOptTemplate;
    const int scheme = app ? app->Profile.LayerScheme : kLayerSchemeBoard;
    CKVTools& draw = *m_boxes[kToolBoxDrawEdit];
    CKVTools& aids = *m_boxes[kToolBoxDrawingAids];
    // The dialog has one set of layer box controls, so the scheme decides which of the two boxes
    // it stands for.
    CKVTools& layers = *m_boxes[scheme == kLayerSchemePrintAndCut ? kToolBoxPrintAndCut : kToolBoxPcbLayers];
    CToolOptDlg dialog(templateId, this);
    dialog.DrawEditOnOff = Choice(draw.Visible != 0);
    dialog.DrawEditWidth = draw.Columns();
    dialog.DrawEditWidthText.Format("%d", draw.Columns());
    dialog.DrawEditSize = SizeChoice(draw);
    dialog.DrawEditSide = Choice(draw.DockCorner == kDockTopLeft || draw.DockCorner == kDockBottomLeft);
    dialog.IconType = Choice(draw.FixedIcons == 0);
    dialog.PullOut = Choice(draw.PickMode == 0);
    dialog.ToolbarHelp = draw.ToolbarHelp;
    dialog.AidsOnOff = Choice(aids.Visible != 0);
    dialog.AidsWidth = aids.Columns();
    dialog.AidsWidthText.Format("%d", aids.Columns());
    dialog.AidsSize = SizeChoice(aids);
    dialog.EditModeSize = SizeChoice(*m_boxes[kToolBoxEditMode]);
    CFrameRecords* records = InstalledFrameRecords();
    CDrawDisplay* display = GetFrameRecord();
    // Without records or a display the palette counts as following the state, and nothing is
    // written back for it after OK.
    const int palette = records && display ? records->PaletteOption(*display) : kPaletteFollowsState;
    dialog.EditModeOnOff = Choice(palette != kPaletteNever);
    dialog.EditModeDynamic = palette == kPaletteMakesWayForDrags ? 1 : 0;
    dialog.PathSegmentSize = SizeChoice(*m_boxes[kToolBoxPathSegment]);
    dialog.PcbLayersSize = SizeChoice(layers);
    dialog.PcbLayersOnOff = Choice(layers.Visible != 0);
    if (RunModal(dialog) == IDOK) {
        // An answer is compared with kChoiceSecond here, so an unanswered choice counts as the
        // first one.
        const bool left = dialog.DrawEditSide != kChoiceSecond;
        // The dialog asks only for left or right; top or bottom is kept from the present corner. A
        // box at the bottom right sent to the left lands at the bottom left, and the Drawing Aids
        // box goes to the bottom right.
        const bool top = draw.DockCorner == kDockTopLeft || draw.DockCorner == kDockTopRight;
        const int corner = top ? (left ? kDockTopLeft : kDockTopRight) : (left ? kDockBottomLeft : kDockBottomRight);
        const int fixed = dialog.IconType == kChoiceSecond ? 1 : 0;
        const int pick = dialog.PullOut == kChoiceSecond ? 1 : 0;
        draw.ApplySettings(SizeOf(dialog.DrawEditSize, draw), dialog.DrawEditWidth, fixed, pick, dialog.ToolbarHelp,
                           draw.ToolCursor, corner);
        draw.Visible = dialog.DrawEditOnOff != kChoiceSecond ? 1 : 0;
        aids.ApplySettings(SizeOf(dialog.AidsSize, aids), dialog.AidsWidth, fixed, pick, dialog.ToolbarHelp,
                           aids.ToolCursor, OppositeCorner(corner));
        aids.Visible = dialog.AidsOnOff != kChoiceSecond ? 1 : 0;
        // One size answer serves both boxes, but an unanswered one leaves each at its own size.
        for (int i : {kToolBoxEditMode, kToolBoxCharacterDesign})
            Resize(*m_boxes[i], SizeOf(dialog.EditModeSize, *m_boxes[i]));
        if (records && display)
            records->SetPaletteOption(*display, dialog.EditModeOnOff == kChoiceSecond ? kPaletteNever
                                                : dialog.EditModeDynamic          ? kPaletteMakesWayForDrags
                                                                                  : kPaletteFollowsState);
        Resize(*m_boxes[kToolBoxPathSegment], SizeOf(dialog.PathSegmentSize, *m_boxes[kToolBoxPathSegment]));
        // Under any other scheme the layer box was only read to fill the dialog, and its answers
        // are dropped.
        if (scheme == kLayerSchemeBoard || scheme == kLayerSchemePrintAndCut) {
            Resize(layers, SizeOf(dialog.PcbLayersSize, layers));
            layers.Visible = dialog.PcbLayersOnOff != kChoiceSecond ? 1 : 0;
        }
        // Must follow ApplySettings, since the grid widths depend on the columns and sizes just
        // chosen.
        if (CKVWinApp* running = CKVWinApp::Current())
            running->Profile.UpdateViewAspect(draw.GetGridWidth(), aids.GetGridWidth());
    }
    // Hidden first, the boxes come back as their flags now say, and those that follow the
    // drawing as it calls for them under the palette option now chosen.
    for (auto& box : m_boxes)
        if (box->IsWindow()) box->ShowWindow(SW_HIDE);
    if (CMainFrameDocument* doc = GetToolDocument())
        doc->RefreshPalettes();
    ApplyMenuCustomisation(TRUE);
}

namespace {
// The dialog's item order is the edition profile's; the top area keeps a flag per item.
std::array<int*, kInfoItemCount> TopAreaItems(CTopArea& top)
{
    // Pointers let one loop read the flags into the dialog and another write them back. They point
    // into the given top area, so the array must not outlive it.
    return {&top.ShowLayer, &top.ShowLine, &top.ShowFill, &top.ShowLockFill, &top.ShowTrackWidth,
            &top.ShowPadSize, &top.ShowChangeLayer, &top.ShowChangeLine, &top.ShowChangeFill,
            &top.ShowChangeDrawing, &top.ShowChangeTracks, &top.ShowChangePads, &top.ShowChangeText,
            &top.ShowChangeDim, &top.ShowAdvanced};
}

// The order must match TopAreaItems entry for entry, because the dialog pairs the two lists by
// index; a new item goes into both at the same place.
std::array<int, kInfoItemCount> OfferedItems(const CKVProgInfo& p)
{
    return {p.InfoCurrentLayer, p.InfoLineStyle, p.InfoFillStyle, p.InfoLockFill, p.InfoTrackWidth,
            p.InfoPadSize, p.InfoChangeLayer, p.InfoChangeLine, p.InfoChangeFill, p.InfoChangeDrawing,
            p.InfoChangeTracks, p.InfoChangePads, p.InfoChangeText, p.InfoChangeDimensioning,
            p.InfoAdvancedChange};
}

void RunInformationAreaSetup(CMainFrame& frame)
{
    CInfoDlg dialog(&frame);
    CTopArea& top = frame.TopArea();
    CBotArea& bottom = frame.BottomArea();
    CHelpMesCtrlBar& help = frame.HelpBar();
    const auto items = TopAreaItems(top);
    for (int i = 0; i < kInfoItemCount; ++i) dialog.Items[i] = *items[i];
    if (const CKVAppBase* app = CKVAppBase::Current()) {
        dialog.Offered = OfferedItems(app->Profile);
        dialog.DefaultTextHeight = app->Profile.CoordinateTextHeight;
    } else {
        // With no application object there is no profile to restrict the items, so they are all
        // offered.
        dialog.Offered.fill(1);
    }
    dialog.TextHeight = top.TextHeight;
    dialog.CoordinateTextHeight = top.CoordinateTextHeight;
    dialog.HelpTextHeight = help.TextHeight;
    dialog.ToolBarOn = frame.ToolBarShown;
    std::copy(std::begin(top.EntryFlags), std::end(top.EntryFlags), dialog.Entry.begin());
    std::copy(bottom.Display.begin(), bottom.Display.end(), dialog.Display.begin());
    // The title wins if both flags happen to be set. The answer is written back as at most one
    // flag, and kHelpPlaceOff clears both.
    dialog.HelpPlace = frame.HelpTitleShown ? kHelpPlaceTitle : (frame.HelpBarShown ? kHelpPlaceBottom : kHelpPlaceOff);
    // The dialog holds copies, so leaving it without OK changes nothing in the frame.
    if (frame.RunModal(dialog) != IDOK) return;

    for (int i = 0; i < kInfoItemCount; ++i) *items[i] = dialog.Items[i];
    top.TextHeight = dialog.TextHeight;
    // The coordinates are entered in the top area and shown in the bottom one: one height for both.
    top.CoordinateTextHeight = bottom.TextHeight = dialog.CoordinateTextHeight;
    help.TextHeight = dialog.HelpTextHeight;
    frame.ToolBarShown = dialog.ToolBarOn ? 1 : 0;
    std::copy(dialog.Entry.begin(), dialog.Entry.end(), std::begin(top.EntryFlags));
    std::copy(dialog.Display.begin(), dialog.Display.end(), bottom.Display.begin());
    // Worked out from the display flags just copied: the bottom area is shown exactly when at
    // least one of them is on.
    frame.BottomAreaShown = bottom.AnyDisplayFlag() ? 1 : 0;
    frame.HelpTitleShown = dialog.HelpPlace == kHelpPlaceTitle ? 1 : 0;
    frame.HelpBarShown = dialog.HelpPlace == kHelpPlaceBottom ? 1 : 0;
    // The fonts are remade after the new heights are stored and before the areas are redrawn.
    top.UpdateFonts();
    bottom.UpdateFonts();
    help.UpdateFonts();
    top.Invalidate();
    bottom.Invalidate();
    frame.ShowBars();
    frame.ApplyMenuCustomisation(TRUE);
}

void RunInternationalSettings(CMainFrame& frame)
{
    CKVAppBase* app = CKVAppBase::Current();
    if (app == nullptr) return;
    CKVProgInfo& p = app->Profile;
    CInternationalDlg dialog(&frame);
    dialog.Country = p.Country;
    dialog.Language = p.Language;
    dialog.PaperSizes = p.PaperSizes;
    dialog.NewDrawingUnits = p.NewDrawingUnits;
    // The two profile flags have opposite senses: one hides the units row, the other shows the
    // paper row.
    dialog.ShowUnitsRow = p.HideUnitsChoice ? 0 : 1;
    dialog.ShowPaperRow = p.ShowPaperChoice ? 1 : 0;
    if (frame.RunModal(dialog) != IDOK) return;
    // The profile is updated first, because the calls that follow refresh the frame, the boxes and
    // the menus after the change.
    p.SetInternational(dialog.Country, dialog.Language, dialog.NewDrawingUnits, dialog.PaperSizes);
    frame.OnInternationalChanged();
    frame.ApplyToolboxOptions();
    if (CKVTools& aids = frame.Box(kToolBoxDrawingAids); aids.IsWindow()) aids.Rebuild();
    frame.ApplyMenuCustomisation(TRUE);
    // The new drawing must take the new paper and units, not the setup saved under the old ones.
    frame.NewDocumentsLoadDefaultSetup = 0;
    // SendMessage handles the command before it returns, so the flag above has to be cleared
    // beforehand.
    frame.SendMessage(WM_COMMAND, ID_FILE_NEW);
}

}

void CMainFrame::InstallCommandHandlers()
{
    // The handlers keep a bare pointer to the frame, so they are valid only as long as the frame
    // is.
    OnCommandId(kCmdInformationArea, [this] { RunInformationAreaSetup(*this); });
    OnCommandId(kCmdInternational, [this] { RunInternationalSettings(*this); });
    OnCommandId(kCmdToolboxSetup, [this] { OnToolboxSetup(); });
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
        // The two layer boxes exclude each other: the other one is marked hidden before this one
        // is toggled, and the ShowBars call in ToggleBox covers both changes.
        m_boxes[kToolBoxPrintAndCut]->Visible = 0;
        ToggleBox(kToolBoxPcbLayers);
    });
    // The item carries the box's state in the editions that have the box at all.
    auto layersBoxCheck = [this](int scheme, int box) {
        // Returns an update handler holding its own copies of scheme and box, so it stays valid
        // after this method has ended. Under another scheme the item is unchecked even if the
        // box's flag is set.
        return [this, scheme, box](CCmdUI* ui) {
            const CKVWinApp* app = CKVWinApp::Current();
            const bool offered = app && app->Profile.LayerScheme == scheme;
            ui->SetCheck(offered && m_boxes[box]->Visible ? 1 : 0);
        };
    };
    OnUpdateId(kCmdPcbLayersBox, layersBoxCheck(kLayerSchemeBoard, kToolBoxPcbLayers));
    OnUpdateId(kCmdPrintCutBox, layersBoxCheck(kLayerSchemePrintAndCut, kToolBoxPrintAndCut));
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
        // Comes after the layout so that the document follows the frame as it now stands.
        if (CMainFrameDocument* doc = GetToolDocument()) doc->FollowFrame(TRUE);
    });
    OnCommandId(kCmdEscape, [this] { CancelEntry(TRUE); });
    // Cancelling a typed entry ends the tool only when the keys were going to the drawing.
    OnCommandId(kCmdCancelEntry, [this] { CancelEntry(dynamic_cast<CView*>(GetFocus()) != nullptr ? TRUE : FALSE); });
    OnCommandId(kTopEntryType, [this] {
        if (GetToolDocument() != nullptr) m_topArea.NextEntryType();
        SetFocus();
    });
    // The type is also the index into kCmdEntryFields, which has three ids; a new entry type needs
    // an id there too.
    for (int type = 0; type < kEntryTypeCount; ++type) {
        OnCommandId(static_cast<UINT>(kCmdEntryFields[type]), [this, type] {
            if (!BeepIfNoDocument()) m_topArea.FocusEntry(type);
        });
    }
    OnCommandId(IDOK, [this] { OnEntryOk(); });
    for (int place = 0; place < kRecentFileCommands; ++place)
        OnCommandId(static_cast<UINT>(kCmdRecentFileFirst + place), [this, place] { OpenRecentFile(place); });
    // Hiding Attach or Radial Lock from the menus also switches the lock off: the user could no
    // longer see or clear it.
    OnCommandId(kCmdCustomiseMenu, [this] {
        OnCustomiseMenu();
        ClearDisabledFlags(GetDrawSet());
    });
    for (int level = 1; level <= 3; ++level) {
        OnCommandId(static_cast<UINT>(kCmdLevel[level - 1]), [this, level] { OnProgramLevel(level); });
        // An edition with one level offers no choice: the items show it by being greyed.
        OnUpdateId(static_cast<UINT>(kCmdLevel[level - 1]), [this, level](CCmdUI* ui) {
            ui->SetCheck(ProgramLevel == level ? 1 : 0);
            // Both tests are needed: with a highest level of 1, level 1 would pass the second test
            // alone and stay enabled although there is nothing to choose.
            ui->Enable(HighestProgramLevel >= 2 && level <= HighestProgramLevel);
        });
    }
    OnUpdateId(kCmdInactiveMenuItem, [](CCmdUI* ui) { ui->Enable(FALSE); });
}

// The typed coordinates go to the active drawing; a field it cannot read keeps the focus with
// its text selected, and a point taken leaves the first field ready for the next one.
void CMainFrame::OnEntryOk()
{
    CMainFrameDocument* doc = GetToolDocument();
    if (doc == nullptr) {
        m_topArea.ResetEntry();
        return;
    }
    // Both texts are passed on as typed, with the entry type that says how to read them; the
    // document does the reading. An answer of 0 empties the entry, 2 selects the second field, and
    // any other selects the first.
    const int result = doc->EnterTypedPoint(m_topArea.EntryText(0), m_topArea.EntryText(1), m_topArea.GetEntryType());
    if (result == kEntryNothingTaken) m_topArea.ResetEntry();
    else m_topArea.SelectEntry(result == kEntryFixSecond ? 1 : 0);
}

void CMainFrame::RestoreFactoryDefaults()
{
    // The tool ends while the old command lists are still in force; everything it could depend on
    // is replaced below.
    EndTool();
    ResetToEditionDefaults();
    InactiveItemMode = InactiveItemModeCopy = kInactiveRemove;
    CKVWinApp* app = CKVWinApp::Current();
    SetCustomColours(app && app->Profile.Edition == 2);
    ExportScalingFlags.fill(0);
    ApplyToolboxOptions();
    // The hidden commands are emptied before the edition's lists are built again, so nothing the
    // user had hidden carries over.
    HiddenCommands.clear();
    BuildEditionCommandLists();
    // An edition with one level adds its exclusions directly; one with several gets its lists by
    // applying the program level.
    if (HighestProgramLevel < 2) AddEditionExcluded();
    else ApplyProgramLevel();
    const int scheme = app ? app->Profile.LayerScheme : kLayerSchemeBoard;
    for (int i = 0; i < kToolBoxCount; ++i) {
        // The defaults come first and the scheme's layout is laid over them; the other way round
        // the reset could undo the layout. The window is then hidden, leaving ShowBars below to
        // work from the fresh flags.
        m_boxes[i]->ResetToDefaults();
        m_boxes[i]->ApplyLayout(ToolBoxLayout(static_cast<KVToolBoxIndex>(i)), scheme);
        if (m_boxes[i]->IsWindow()) m_boxes[i]->ShowWindow(SW_HIDE);
    }
    m_topArea.LoadDefaults();
    m_botArea.LoadDefaults();
    m_helpBar.LoadDefaults();
    // Fonts depend on the text heights, so they are remade only after LoadDefaults has restored
    // those.
    m_topArea.UpdateFonts();
    m_botArea.UpdateFonts();
    m_helpBar.UpdateFonts();
    m_topArea.Invalidate();
    m_botArea.Invalidate();
    ShowBars();
    // A full rebuild, because the command lists and box layouts have both been replaced.
    ApplyMenuCustomisation(TRUE);
}

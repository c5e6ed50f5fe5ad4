/*
 * Keeps the services the whole program shares: which commands are live, which prompt is shown,
 * modal runs with the tool boxes disabled, settings files, and the change between the plain and
 * the document menu. The command tests work on lists of ids; the customise dialog edits
 * HiddenCommands, and the ids in EditionExcluded are then merged back into it. NoDocument is set
 * as document windows come and go, and the menu and the popup prompts follow it.
 */
#include "shell/kvmdiframe.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/appsettings.h"
#include "platform/ui/menucorners.h"
#include "foundation/exceptionreport.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "platform/base/safesavefile.h"
#include "platform/base/stringtable.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/winapp.h"
#include "shell/commandids.h"
#include "shell/frameprompts.h"
#include "shell/kvappbase.h"
#include "shell/systemfolders.h"

IMPLEMENT_DYNAMIC(CKVMDIFrame, CMDIFrameWnd)

namespace fs = std::filesystem;

namespace {
// Settings files are read through a small buffer and written through the largest one.
constexpr int kSettingsLoadBuffer = 4096;
constexpr int kSettingsSaveBuffer = 32767;
// The no-prompt argument of a box.
constexpr UINT kNoHelpContext = static_cast<UINT>(-1);

// Commands that moved to new numbers; menus and files may still name the old ones.
struct CommandRenumbering {
    int oldId;
    int newId;
};
// Applied in one step, without chaining, so each new number has to be the final one: 33014 becomes
// 33687 and is not looked up again.
constexpr CommandRenumbering kRenumbered[] = {
    {33014, 33687}, {33015, 33695}, {33016, 33696}, {33454, 33854}, {33565, 33694}, {33630, ID_EDIT_PASTE},
};
constexpr int kOldPasteCommand = 33630;

// The id is narrowed to 16 bits before the search, so 65541 would match an entry of 5; callers
// with wider ids have to test the range first, as OnCmdMsg does.
bool Holds(const std::vector<WORD>& list, int id)
{
    return std::find(list.begin(), list.end(), static_cast<WORD>(id)) != list.end();
}

// A current folder that cannot be read gives an empty string, which SetCurrentFolder refuses, so
// RestoreCurrentDirectory then changes nothing.
CString CurrentFolder()
{
    std::error_code ec;
    const fs::path current = fs::current_path(ec);
    return ec ? CString() : CString(current.string());
}
} // namespace

CKVMDIFrame::CKVMDIFrame()
{
    Client.Attach(this);
    // Taken at construction, as the folder RestoreCurrentDirectory goes back to later.
    StartInFolder = CurrentFolder();
    if (CKVAppBase* app = CKVAppBase::Current()) {
        // The profile has to be filled first, because ProgramFolder is copied out of it on the
        // next line.
        app->Profile.SetFoldersFromProcess();
        ProgramFolder = app->Profile.ProgramFolder;
        app->Profile.StartInFolder = StartInFolder;
    } else {
        ProgramFolder = CString(FolderOf(RunningProgramFile()));
    }
    OnCommandId(kCmdCustomiseMenu, [this] { OnCustomiseMenu(); });
}

CKVMDIFrame::~CKVMDIFrame()
{
    HiddenCommands.clear();
    EditionExcluded.clear();
    FixedCommands.clear();
}

BOOL CKVMDIFrame::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    if (const CKVAppBase* app = CKVAppBase::Current())
        SetTitle(app->Profile.Title.c_str());
    if (!CMDIFrameWnd::LoadFrame(resourceId, style, parent, context))
        return FALSE;
    // Kept as the menu for times without a document; UpdateFrameMenu goes back to it.
    m_plainMenu = GetMenu();
    // The menu without a drawing offers the recent files too; it was not known when the frame
    // first listed them.
    ShowRecentFiles();
    OnUpdateFrameTitle(TRUE);
    return TRUE;
}

void CKVMDIFrame::CreateClientArea()
{
    CMDIFrameWnd::CreateClientArea();
    Client.Attach(this);
}

// TRUE means that there is no document and the beep has been given, so a command can stop at once.
BOOL CKVMDIFrame::BeepIfNoDocument()
{
    if (!NoDocument)
        return FALSE;
    MessageBeep(MB_ICONEXCLAMATION);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Command tests

BOOL CKVMDIFrame::IsCommandInEdition(int id)
{
    // Only the old paste number is translated here; 33014, for one, is looked up as it stands,
    // unlike in MapCommandId.
    const int lookedUp = id == kOldPasteCommand ? static_cast<int>(ID_EDIT_PASTE) : id;
    return Holds(EditionExcluded, lookedUp) ? FALSE : TRUE;
}

// The answer is whether the command may be shown, not the new number: the mapped id stays local,
// and FALSE means it is in HiddenCommands.
BOOL CKVMDIFrame::MapCommandId(int id)
{
    int mapped = id;
    for (const CommandRenumbering& r : kRenumbered) {
        if (r.oldId == id)
            mapped = r.newId;
    }
    return Holds(HiddenCommands, mapped) ? FALSE : TRUE;
}

BOOL CKVMDIFrame::OnCmdMsg(UINT id, CCmdUI* pCmdUI)
{
    // The menus grey a hidden command when they are built (the Dim choice); the update run as
    // a menu opens must not make it look live again.
    if (pCmdUI != nullptr && id <= 0xFFFF && !MapCommandId(static_cast<int>(id))) {
        // Returning TRUE ends the routing here, so no later handler can enable the item again.
        pCmdUI->Enable(FALSE);
        return TRUE;
    }
    // A call with a null pCmdUI is no menu update and reaches the base even for a hidden id.
    return CMDIFrameWnd::OnCmdMsg(id, pCmdUI);
}

BOOL CKVMDIFrame::IsCommandAvailable(int id)
{
    // The list tests come first, so GetCommandState is asked only about a command that passes
    // both.
    return IsCommandInEdition(id) && MapCommandId(id) && GetCommandState(id) != 2 ? TRUE : FALSE;
}

// Tests the number exactly as given: for 33014 it searches for 33014, where MapCommandId searches
// for 33687.
BOOL CKVMDIFrame::IsHidden(int id) const
{
    return Holds(HiddenCommands, id) ? TRUE : FALSE;
}

void CKVMDIFrame::AddEditionExcluded()
{
    // Only ids not yet present are added, so repeated calls leave no duplicates.
    for (WORD id : EditionExcluded) {
        if (!Holds(HiddenCommands, id))
            HiddenCommands.push_back(id);
    }
}

void CKVMDIFrame::ReleaseFixedCommands()
{
    // An id named in both FixedCommands and EditionExcluded is taken out here and put in by
    // AddEditionExcluded, so whichever of the two runs last decides.
    std::erase_if(HiddenCommands, [this](WORD id) { return Holds(FixedCommands, id); });
}

void CKVMDIFrame::ShowCommand(int id)
{
    // A command outside the edition stays hidden. The menus are customised again in either case,
    // even when the list did not change.
    if (IsCommandInEdition(id) && IsHidden(id))
        std::erase(HiddenCommands, static_cast<WORD>(id));
    ApplyMenuCustomisation(TRUE);
}

void CKVMDIFrame::OnCustomiseMenu()
{
    CKVMenuChoice choice;
    // The dialog works on copies, so a cancelled run leaves the frame's own list and mode as they
    // were.
    choice.HiddenCommands = HiddenCommands;
    choice.InactiveItemMode = InactiveItemMode;
    if (!RunMenuDialog(choice))
        return;
    EndTool();
    InactiveItemMode = choice.InactiveItemMode;
    InactiveItemModeCopy = choice.InactiveItemMode;
    HiddenCommands = std::move(choice.HiddenCommands);
    // The dialog's list has just replaced the whole old one, so the edition's exclusions go back
    // in before the menus are made from it.
    AddEditionExcluded();
    ApplyMenuCustomisation(TRUE);
}

// ---------------------------------------------------------------------------
// Prompts

void CKVMDIFrame::ShowHoverPrompt(int stringId)
{
    // The old prompt is cleared even when no new one may be shown, so nothing stale remains while
    // help messages are off or a preview is up.
    ClearPrompt();
    if (HelpMessagesOn && PreviewMode == 0)
        ShowHelpMessage(stringId);
}

// Gathers the window's measurements into a plain structure, so that NonClientPrompt can choose the
// prompt from values alone.
void CKVMDIFrame::OnNcMouseMove(UINT hitTest, POINT screenPoint)
{
    CKVNonClientPoint p;
    p.HitTest = static_cast<int>(hitTest);
    p.MouseX = screenPoint.x;
    GetWindowRect(&p.FrameRect);
    BOOL maximised = FALSE;
    MDIGetActive(&maximised);
    p.ChildMaximised = maximised;
    p.ScreenSize = SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT icon{}, buttons{};
    if (maximised && GetMenuBarCorners(*this, &icon, &buttons)) {
        // The icon and the three buttons are as wide as they are drawn here, at the two ends of
        // the menu bar.
        p.FrameRect.left = icon.left;
        p.FrameRect.right = buttons.right;
        // FrameRect now ends where the icon and the buttons do, so the sizing border has to drop
        // out of the sums in NonClientPrompt.
        p.SizingFrameWidth = 0;
        p.SmallIconWidth = icon.right - icon.left;
        p.MenuButtonWidth = (buttons.right - buttons.left) / 3;
    }
    OnNcMouseMove(p);
}

int CKVMDIFrame::NonClientPrompt(const CKVNonClientPoint& p)
{
    switch (p.HitTest) {
    case kHitCaption:
        return kPromptProgramTitle;
    case kHitSystemMenu:
        return kPromptSystemMenu;
    case kHitMenu: {
        if (!p.ChildMaximised)
            return kPromptMenuBar;
        // A maximised document window puts its icon on the left of the menu bar and its
        // three buttons on the right.
        if (p.MouseX <= p.FrameRect.left + 2 * p.SizingFrameWidth + p.SmallIconWidth)
            return kPromptChildSystemMenu;
        // Buttons are counted from the right edge. With the edge at 1000, no border and buttons 20
        // wide, 980 and up is close, 960 to 979 restore, and 940 to 959 minimise.
        const int button = p.SizingFrameWidth + p.MenuButtonWidth;
        if (p.MouseX >= p.FrameRect.right - button)
            return kPromptChildCloseBox;
        if (p.MouseX >= p.FrameRect.right - 2 * button)
            return kPromptChildRestoreButton;
        if (p.MouseX >= p.FrameRect.right - 3 * button)
            return kPromptChildMinimiseBox;
        return kPromptMenuBar;
    }
    case kHitHorizontalScroll:
        return kPromptHorizontalScroll;
    case kHitVerticalScroll:
        return kPromptVerticalScroll;
    case kHitMinimiseBox:
        return kPromptMinimiseBox;
    case kHitMaximiseBox: {
        // A frame at least as large as the screen both ways is taken as maximised, and its box
        // then prompts for restoring.
        const bool fullScreen = p.FrameRect.right - p.FrameRect.left >= p.ScreenSize.cx &&
                                p.FrameRect.bottom - p.FrameRect.top >= p.ScreenSize.cy;
        return fullScreen ? kPromptRestoreWindow : kPromptMaximiseBox;
    }
    case kHitClose:
        return kPromptCloseProgram;
    default:
        if ((p.HitTest >= kHitLeft && p.HitTest <= kHitBottomRight) || p.HitTest == kHitBorder)
            return kPromptSizingBorder;
        return IDS_EMPTY_PROMPT;
    }
}

namespace {
// The number of the popup in the depth-first walk of a menu; -1 when it is not there.
int PopupIndexInWalk(const CMenu& menu, const CMenu* target, int& counter, int depth)
{
    // Popups nested at or below the limit are neither searched nor counted, so they take no number
    // from those that follow.
    if (depth >= CKVMDIFrame::kMaxMenuDepth)
        return -1;
    for (UINT pos = 0; pos < menu.GetMenuItemCount(); ++pos) {
        const CMenu* sub = menu.GetSubMenu(static_cast<int>(pos));
        if (sub == nullptr)
            continue;
        // A popup is numbered before its children, and one counter serves the whole walk: if File
        // holds Recent and Edit comes next, File is 0, Recent 1 and Edit 2. The prompt tables have
        // to list their entries in this order.
        const int index = counter++;
        if (sub == target)
            return index;
        const int found = PopupIndexInWalk(*sub, target, counter, depth + 1);
        if (found >= 0)
            return found;
    }
    return -1;
}
} // namespace

int CKVMDIFrame::PopupPrompt(int index) const
{
    // An index beyond the table gives the blank prompt, so a menu may hold more popups than there
    // are entries.
    if (index < 0 || static_cast<std::size_t>(index) >= PopupPrompts.size())
        return kBlankPrompt;
    return PopupPrompts[static_cast<std::size_t>(index)];
}

int CKVMDIFrame::MenuSelectPrompt(UINT itemId, UINT flags, const CMenu* popup)
{
    if (flags == kMenuSelectClosed)
        return kBlankPrompt;
    if (flags & kMenuSelectPopup) {
        if (flags & kMenuSelectSystemMenu)
            return kPromptSystemMenu;
        const CMenu* shown = GetMenu();
        int counter = 0;
        const int index = shown && popup ? PopupIndexInWalk(*shown, popup, counter, 0) : -1;
        int prompt = kBlankPrompt;
        if (index >= 0) {
            // The menu on show picks the table: PopupPrompts belongs to DocumentMenu, and
            // PlainPromptTable serves when there is no document or another menu is up.
            if (NoDocument || shown != DocumentMenu.get()) {
                if (static_cast<std::size_t>(index) < PlainPromptTable.size())
                    prompt = PlainPromptTable[static_cast<std::size_t>(index)];
            } else {
                prompt = PopupPrompt(index);
            }
        }
        // Remembered for popups of the menu bar and for commands; the system menu, separators and
        // the closing of a menu leave the earlier value in place.
        m_trackedPrompt = prompt;
        return prompt;
    }
    if (flags & kMenuSelectSeparator || itemId == 0)
        return kBlankPrompt;
    // A command prompts with its own string.
    m_trackedPrompt = static_cast<int>(itemId);
    return static_cast<int>(itemId);
}

void CKVMDIFrame::OnMenuSelect(UINT itemId, UINT flags, const CMenu* popup)
{
    ShowHoverPrompt(MenuSelectPrompt(itemId, flags, popup));
}

void CKVMDIFrame::OnSetMessageString(UINT id, const CString& text)
{
    // The text counts only when the id is 0; otherwise the id's own string is shown and the text
    // is ignored.
    if (id != 0)
        ShowHelpMessage(static_cast<int>(id));
    else
        ShowHelpMessageKeep(text);
}

void CKVMDIClient::OnMouseMove()
{
    if (m_frame)
        m_frame->ShowHoverPrompt(kHoverPrompt);
}

// ---------------------------------------------------------------------------
// Modal runs and boxes

int CKVMDIFrame::RunModal(CDialog& dialog)
{
    EnableToolboxes(FALSE);
    int result = 0;
    try {
        result = dialog.DoModal();
    } catch (...) {
        // A dialog that ran out of memory goes whole; the boxes must not stay dead behind it.
        EnableToolboxes(TRUE);
        throw;
    }
    EnableToolboxes(TRUE);
    // Paints what the closed dialog uncovered straight away, before the caller goes on with the
    // result.
    UpdateWindow();
    return result;
}

int CKVMDIFrame::MessageBoxId(int messageId, int promptId, UINT type, UINT helpContext)
{
    EnableToolboxes(FALSE);
    int answer = 0;
    // The qualified call runs CKVAppBase's own version, whatever a derived application class may
    // override.
    if (CKVAppBase* app = CKVAppBase::Current())
        answer = app->CKVAppBase::MessageBoxId(messageId, promptId, type, helpContext);
    else
        answer = AfxMessageBox(static_cast<UINT>(messageId), type, helpContext);
    EnableToolboxes(TRUE);
    return answer;
}

int CKVMDIFrame::MessageBoxText(const CString& text, int promptId, UINT type, UINT helpContext)
{
    EnableToolboxes(FALSE);
    int answer = 0;
    if (CKVAppBase* app = CKVAppBase::Current())
        answer = app->CKVAppBase::MessageBoxText(text, promptId, type, helpContext);
    else
        answer = AfxMessageBox(text.c_str(), type, helpContext);
    EnableToolboxes(TRUE);
    return answer;
}

// Does not return: the exception is thrown even when the message is switched off, so the code that
// was reading the file is left at once.
void CKVMDIFrame::ReportTooNew()
{
    if (AppSettings().m_tooNewMessage)
        MessageBoxId(IDS_TOO_NEW_VERSION, -1, MB_OK, kNoHelpContext);
    AfxThrowUserException();
}

void CKVMDIFrame::EnableFrame(BOOL enable)
{
    EnableWindow(enable);
    EnableToolboxes(enable);
}

// ---------------------------------------------------------------------------
// Settings files

void CKVMDIFrame::ReportFileFailure(const CString& path, const CException* e, BOOL saving, UINT defaultPrompt) const
{
    CExceptionReport().ReportSaveLoadException(path.c_str(), e, saving, defaultPrompt);
}

BOOL CKVMDIFrame::LoadSettingsFile(int kind, const CString& path, BOOL report)
{
    CFile file;
    CFileException error;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite, &error)) {
        // The flag covers only a file that will not open, which lets a caller try an optional file
        // quietly; a failure while reading is reported in either case.
        if (report)
            ReportFileFailure(path, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    try {
        // With bNoFlushOnDelete the archive's destructor does not flush when an exception unwinds
        // through it; the normal path closes it explicitly.
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, kSettingsLoadBuffer);
        SerializeSettings(kind, ar);
        ar.Close();
        file.Close();
    } catch (const CException& e) {
        file.Abort();
        ReportFileFailure(path, &e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    return TRUE;
}

BOOL CKVMDIFrame::SaveSettingsFile(int kind, const CString& path)
{
    // The old file stays until the new one is complete.
    CSafeSaveFile file;
    CFileException error;
    if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &error)) {
        ReportFileFailure(path, &error, TRUE, AFX_IDP_INVALID_FILENAME);
        return FALSE;
    }
    try {
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, kSettingsSaveBuffer);
        SerializeSettings(kind, ar);
        // Closing writes out what is still in the buffer, so it has to come before Commit, or the
        // finished file would lack its end.
        ar.Close();
        file.Commit();
    } catch (const CException& e) {
        // Gives up the new file, so the old one stays in place.
        file.Abort();
        ReportFileFailure(path, &e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    return TRUE;
}

namespace {
struct SettingsDialogTexts {
    CString title;
    CString extension;
    CString filter;
};

SettingsDialogTexts LoadDialogTexts(int titleId, int extensionId, int filterId)
{
    SettingsDialogTexts texts;
    LoadResourceString(static_cast<UINT>(titleId), texts.title);
    LoadResourceString(static_cast<UINT>(extensionId), texts.extension);
    LoadResourceString(static_cast<UINT>(filterId), texts.filter);
    return texts;
}
} // namespace

BOOL CKVMDIFrame::LoadSettingsDialog(int kind, int titleId, int extensionId, int filterId, CString* folder)
{
    // Declared before the dialog and kept for the whole function, so the string pointers handed to
    // the dialog stay valid for as long as it exists.
    const SettingsDialogTexts texts = LoadDialogTexts(titleId, extensionId, filterId);
    CFileDialog dialog(TRUE, texts.extension.c_str(), "",
                       OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_SHOWHELP | OFN_NOCHANGEDIR,
                       texts.filter.c_str(), this);
    dialog.m_ofn.lpstrTitle = texts.title;
    dialog.m_ofn.folderKind = FileFolderKind::Setups;
    // The folder serves both ways: it is where the dialog starts, and after OK it receives the
    // folder of the chosen file. Null skips both, and a cancelled run leaves it unchanged.
    if (folder)
        dialog.m_ofn.lpstrInitialDir = *folder;
    if (RunModal(dialog) != IDOK)
        return FALSE;
    const CString path = dialog.GetPathName();
    if (folder)
        *folder = CString(FolderOf(path.str()));
    // The result of the dialog says that a file was chosen, not that it could be read;
    // LoadSettingsFile reports a failure itself.
    LoadSettingsFile(kind, path, TRUE);
    return TRUE;
}

BOOL CKVMDIFrame::SaveSettingsDialog(int kind, int titleId, int extensionId, int filterId, CString* folder)
{
    const SettingsDialogTexts texts = LoadDialogTexts(titleId, extensionId, filterId);
    CFileDialog dialog(FALSE, texts.extension.c_str(), "",
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_SHOWHELP | OFN_NOCHANGEDIR,
                       texts.filter.c_str(), this);
    dialog.m_ofn.lpstrTitle = texts.title;
    dialog.m_ofn.folderKind = FileFolderKind::Setups;
    if (folder)
        dialog.m_ofn.lpstrInitialDir = *folder;
    if (RunModal(dialog) != IDOK)
        return FALSE;
    const CString path = dialog.GetPathName();
    if (folder)
        *folder = CString(FolderOf(path.str()));
    // Here, unlike in the load dialog, the result also says whether the file was written.
    return SaveSettingsFile(kind, path);
}

// ---------------------------------------------------------------------------
// Folders, document state, preview

void CKVMDIFrame::RestoreCurrentDirectory()
{
    SetCurrentFolder(StartInFolder);
}

BOOL CKVMDIFrame::SetCurrentFolder(const CString& folder)
{
    if (folder.IsEmpty())
        return FALSE;
    // With an error code the call does not throw for a folder that is gone; the failure comes back
    // as FALSE.
    std::error_code ec;
    fs::current_path(folder.str(), ec);
    return ec ? FALSE : TRUE;
}

void CKVMDIFrame::UpdateNoDocument()
{
    const bool active = MDIGetActive() != nullptr;
    if (active && NoDocument)
        SetNoDocument(FALSE);
    else if (!active && !NoDocument)
        SetNoDocument(TRUE);
    // Checked even when the state did not change, because another document menu may be wanted
    // while NoDocument stays FALSE.
    UpdateFrameMenu();
}

void CKVMDIFrame::OnDocumentWindowDestroyed()
{
    // Once no window is left SetNoDocument runs even if the state was already set, where
    // UpdateNoDocument would skip it.
    if (MDIGetActive() == nullptr)
        SetNoDocument(TRUE);
    else if (NoDocument)
        SetNoDocument(FALSE);
    UpdateFrameMenu();
}

void CKVMDIFrame::OnSetPreviewMode(BOOL preview)
{
    if (preview) {
        HideBars();
        // While this is 1, ShowHoverPrompt clears the old prompt but shows no new one.
        PreviewMode = 1;
    } else {
        ShowBars();
        PreviewMode = 0;
    }
}

void CKVMDIFrame::UpdateFrameMenu()
{
    // The plain menu is the fallback, used without a document and also when an open document
    // supplies no menu.
    CMenu* wanted = m_plainMenu;
    if (!NoDocument) {
        if (CMenu* documentMenu = GetDocumentMenu())
            wanted = documentMenu;
    }
    // Setting a menu redraws the menu bar, so the one already in place is not set again; with no
    // menu to offer, the present one stays.
    if (wanted != nullptr && wanted != GetMenu())
        SetMenu(wanted);
}

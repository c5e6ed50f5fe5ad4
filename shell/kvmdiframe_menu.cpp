// The customised document menu: the menu resource without the commands that the edition
// lacks or the user hid, with its separators and popups tidied after them.
#include "platform/base/stringtable.h"
#include "platform/ui/commondialogs.h"
#include "shell/frameprompts.h"
#include "shell/kvappbase.h"
#include "shell/kvmdiframe.h"
#include "shell/kvwinapp.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace {
// GetMenuItemID returns this value for a popup and 0 for a separator; the walk and the recent-file
// search below tell the item kinds apart by it.
constexpr UINT kPopupItem = 0xFFFFFFFF;
// The recent-file commands, one per place in the list.
constexpr UINT kRecentFileFirst = 57616;
constexpr UINT kRecentFileLast = 57631;

bool IsRecentFileItem(UINT id) { return id >= kRecentFileFirst && id <= kRecentFileLast; }

// "&1 path", with the path's own ampersands kept as text.
CString RecentFileText(int place, const CString& path)
{
    // The place counts from 0 but shows from 1: place 0 with path C:\R&D\a gives "&1 C:\R&&D\a",
    // so the digit is the access key and the path shows a single ampersand.
    std::string text = "&" + std::to_string(place + 1) + " ";
    for (char c : path.str()) {
        text += c;
        if (c == '&') text += '&';
    }
    return CString(text);
}

CString Localised(const CString& text)
{
    CString result = text;
    if (const CKVAppBase* app = CKVAppBase::Current())
        app->LocaliseSpelling(result);
    else if (USEnglishTexts())
        result = ToUSEnglish(text);
    return result;
}
} // namespace

// Only stores the values. A document menu already built keeps its old contents until
// ApplyMenuCustomisation(TRUE) builds it again.
void CKVMDIFrame::SetMenuResources(int value, std::vector<int> plainPromptTable, int menuResourceId,
                                   std::vector<int> documentPromptTable)
{
    MenuValueA = value;
    PlainPromptTable = std::move(plainPromptTable);
    MenuResourceId = menuResourceId;
    DocumentPromptTable = std::move(documentPromptTable);
}

// Built on first use and owned by the frame, so the pointer is good only until the next rebuild.
// Null when the resource cannot be loaded; the next call then tries again.
CMenu* CKVMDIFrame::GetDocumentMenu()
{
    if (!DocumentMenu)
        DocumentMenu = BuildDocumentMenu();
    return DocumentMenu.get();
}

void CKVMDIFrame::ApplyMenuCustomisation(BOOL rebuild)
{
    // Without a rebuild an existing menu is kept as it is, and only the choice between it and the
    // frame's own menu is made again.
    if (!rebuild && DocumentMenu) {
        UpdateFrameMenu();
        return;
    }
    // The menu on show stays until its successor replaces it.
    std::unique_ptr<CMenu> previous = std::move(DocumentMenu);
    DocumentMenu = BuildDocumentMenu();
    if (previous.get() == GetMenu()) {
        // If the new build failed, the plain menu takes over, so the window is not left holding
        // the menu destroyed just below.
        SetMenu(DocumentMenu ? DocumentMenu.get() : m_plainMenu);
    }
    previous.reset();
    UpdateFrameMenu();
}

std::unique_ptr<CMenu> CKVMDIFrame::BuildDocumentMenu()
{
    auto menu = std::make_unique<CMenu>();
    if (MenuResourceId == 0 || !menu->LoadMenu(static_cast<UINT>(MenuResourceId)))
        return nullptr;
    // The walk appends to this list, so prompts of an earlier build must go first.
    PopupPrompts.clear();
    std::size_t promptIndex = 0;
    WalkMenuLevel(*menu, 0, promptIndex);
    PopupCount = static_cast<int>(PopupPrompts.size());
    // Added after the walk, so these entries do not pass through the edition and hidden-command
    // checks.
    if (const CKVWinApp* app = CKVWinApp::Current())
        ShowRecentFilesIn(*menu, app->RecentFileList());
    return menu;
}

void CKVMDIFrame::ShowRecentFiles()
{
    const CKVWinApp* app = CKVWinApp::Current();
    if (app == nullptr) return;
    const std::vector<CString> paths = app->RecentFileList();
    // Until a file dialog has been used, the dialogs start beside the last drawing opened.
    if (!paths.empty() && CFileDialog::GetLastFolder(FileFolderKind::Drawings).IsEmpty())
        CFileDialog::SetLastFolder(FileFolderKind::Drawings,
                                   CString(std::filesystem::path(paths.front().str()).parent_path().string()));
    // Either menu may be on show or be shown later, so both get the list.
    if (m_plainMenu) ShowRecentFilesIn(*m_plainMenu, paths);
    if (DocumentMenu) ShowRecentFilesIn(*DocumentMenu, paths);
    if (IsWindow()) DrawMenuBar();
}

// The list stands in its own group just above Exit; the entries of an earlier list go first.
void CKVMDIFrame::ShowRecentFilesIn(CMenu& menu, const std::vector<CString>& paths)
{
    // The File popup is recognised by its Exit command, not by caption or position, and only
    // popups directly on the bar are searched.
    CMenu* file = nullptr;
    for (UINT pos = 0; pos < menu.GetMenuItemCount() && file == nullptr; ++pos) {
        CMenu* sub = menu.GetSubMenu(static_cast<int>(pos));
        if (sub == nullptr) continue;
        for (UINT i = 0; i < sub->GetMenuItemCount(); ++i)
            if (sub->GetMenuItemID(static_cast<int>(i)) == ID_APP_EXIT) file = sub;
    }
    if (file == nullptr) return;
    // Ends as the position of the topmost entry removed. With New, separator, two files,
    // separator, Exit it ends at 2; positions 1 and 2 are then both separators, and the one at 1
    // is deleted.
    int removedAt = -1;
    // Runs backwards so that a deletion does not shift the items still to be visited.
    for (int i = static_cast<int>(file->GetMenuItemCount()) - 1; i >= 0; --i) {
        if (!IsRecentFileItem(file->GetMenuItemID(i))) continue;
        file->DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION);
        removedAt = i;
    }
    // The group's own separator went in with it.
    if (removedAt > 0 && file->GetMenuItemID(removedAt - 1) == 0 && file->GetMenuItemID(removedAt) == 0)
        file->DeleteMenu(static_cast<UINT>(removedAt - 1), MF_BYPOSITION);
    if (paths.empty()) return;
    int exitPos = -1;
    for (UINT i = 0; i < file->GetMenuItemCount(); ++i)
        if (file->GetMenuItemID(static_cast<int>(i)) == ID_APP_EXIT) exitPos = static_cast<int>(i);
    // Above the separator that stands over Exit, behind a separator of its own.
    UINT at = static_cast<UINT>(exitPos > 0 && file->GetMenuItemID(exitPos - 1) == 0 ? exitPos - 1 : exitPos);
    // For New, separator, Exit, the insertion starts at 1 and gives New, separator, files,
    // separator, Exit. If no separator stands over Exit, the list goes directly above Exit.
    file->InsertMenu(at++, MF_BYPOSITION | MF_SEPARATOR);
    // No more entries than there are command ids: 57631 - 57616 + 1 = 16.
    const std::size_t count = std::min<std::size_t>(paths.size(), kRecentFileLast - kRecentFileFirst + 1);
    for (std::size_t i = 0; i < count; ++i)
        file->InsertMenu(at++, MF_BYPOSITION | MF_STRING, kRecentFileFirst + static_cast<UINT>(i),
                         RecentFileText(static_cast<int>(i), paths[i]).c_str());
}

void CKVMDIFrame::OpenRecentFile(int index)
{
    CKVWinApp* app = CKVWinApp::Current();
    if (app == nullptr) return;
    const std::vector<CString> paths = app->RecentFileList();
    if (index < 0 || static_cast<std::size_t>(index) >= paths.size()) return;
    const CString path = paths[static_cast<std::size_t>(index)];
    // The user was told the file cannot be found: the list does not offer it again.
    std::error_code error;
    // The entry goes only when the open failed and the file is surely absent. It stays if the file
    // exists, or if the check itself failed and absence is not proven.
    if (app->OpenDocumentFile(path.c_str()) == nullptr && !std::filesystem::exists(path.str(), error) && !error)
        app->RemoveFromRecentFileList(path);
}

// On TRUE the item stays at pos and greyed tells the walk whether it counts as enabled. On FALSE
// the next item has moved into pos.
BOOL CKVMDIFrame::ApplyToItem(CMenu& menu, UINT pos, UINT id, BOOL& greyed)
{
    const UINT state = menu.GetMenuState(pos, MF_BYPOSITION);
    CString text;
    menu.GetMenuString(pos, text, MF_BYPOSITION);
    const CString localised = Localised(text);
    if (localised != text)
        menu.ModifyMenu(pos, MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_CHECKED)), id, localised.c_str());

    greyed = (state & MF_GRAYED) ? TRUE : FALSE;
    // Tested before the user's choice, so a command the edition lacks is deleted in every mode,
    // never blanked or dimmed.
    if (!IsCommandInEdition(static_cast<int>(id))) {
        menu.DeleteMenu(pos, MF_BYPOSITION);
        return FALSE;
    }
    if (MapCommandId(static_cast<int>(id)))
        return TRUE;
    switch (InactiveItemMode) {
    // The item takes the id of the inactive prompt, so choosing it no longer sends the hidden
    // command. It counts as enabled and so keeps its popup open.
    case kInactiveBlank:
        menu.ModifyMenu(pos, MF_BYPOSITION | MF_STRING, kPromptInactiveMenuItem,
                        LoadStringOrMissing(kPromptInactiveMenuItem).c_str());
        greyed = FALSE;
        return TRUE;
    case kInactiveDim:
        menu.EnableMenuItem(pos, MF_BYPOSITION | MF_GRAYED);
        greyed = TRUE;
        return TRUE;
    default:
        menu.DeleteMenu(pos, MF_BYPOSITION);
        return FALSE;
    }
}

// Works depth first, so a popup's fate is settled after its own items. pos moves on only when an
// item is kept, since a deletion brings the next one into its place.
BOOL CKVMDIFrame::WalkMenuLevel(CMenu& menu, int depth, std::size_t& promptIndex)
{
    BOOL hasEnabled = FALSE;
    // An item (command or popup) kept since the level's start or its last kept separator.
    bool keptSinceSeparator = false;
    UINT pos = 0;
    while (pos < menu.GetMenuItemCount()) {
        const UINT id = menu.GetMenuItemID(static_cast<int>(pos));
        if (id == kPopupItem) {
            CMenu* sub = menu.GetSubMenu(static_cast<int>(pos));
            const std::size_t promptsBefore = PopupPrompts.size();
            const int prompt = promptIndex < DocumentPromptTable.size() ? DocumentPromptTable[promptIndex] : kBlankPrompt;
            // Counts popups that are later deleted too, which keeps the table in step with the
            // resource. With File, Edit and View, dropping Edit still gives View entry 2, though
            // its prompt is then second in PopupPrompts.
            ++promptIndex;
            if (PopupPrompts.size() < kMaxPopupPrompts)
                PopupPrompts.push_back(prompt);
            const BOOL subEnabled = sub && depth + 1 < kMaxMenuDepth ? WalkMenuLevel(*sub, depth + 1, promptIndex) : FALSE;
            if (subEnabled) {
                menu.EnableMenuItem(pos, MF_BYPOSITION | MF_ENABLED);
                hasEnabled = TRUE;
                keptSinceSeparator = true;
                ++pos;
            } else if (InactiveItemMode != kInactiveRemove && sub && sub->GetMenuItemCount() > 0) {
                // Something is left inside but nothing enabled, as when all its commands are
                // dimmed. The popup stays greyed and does not make its parent count as enabled.
                menu.EnableMenuItem(pos, MF_BYPOSITION | MF_GRAYED);
                keptSinceSeparator = true;
                ++pos;
            } else {
                // The popup goes, and with it the prompts it and its own popups took.
                menu.DeleteMenu(pos, MF_BYPOSITION);
                PopupPrompts.resize(promptsBefore);
            }
            continue;
        }
        // A separator stays only behind a kept item: A, separator, B, separator, C with B deleted
        // becomes A, separator, C.
        if (id == 0) {
            if (keptSinceSeparator) {
                keptSinceSeparator = false;
                ++pos;
            } else {
                menu.DeleteMenu(pos, MF_BYPOSITION);
            }
            continue;
        }
        BOOL greyed = FALSE;
        if (!ApplyToItem(menu, pos, id, greyed))
            continue;
        keptSinceSeparator = true;
        if (!greyed)
            hasEnabled = TRUE;
        ++pos;
    }
    // A trailing separator goes.
    const UINT count = menu.GetMenuItemCount();
    if (!keptSinceSeparator && count > 0 && menu.GetMenuItemID(static_cast<int>(count - 1)) == 0)
        menu.DeleteMenu(count - 1, MF_BYPOSITION);
    return hasEnabled;
}

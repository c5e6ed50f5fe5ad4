// The customised document menu: the menu resource without the commands that the edition
// lacks or the user hid, with its separators and popups tidied after them.
#include "platform/base/stringtable.h"
#include "shell/frameprompts.h"
#include "shell/kvappbase.h"
#include "shell/kvmdiframe.h"

namespace {
constexpr UINT kPopupItem = 0xFFFFFFFF;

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

void CKVMDIFrame::SetMenuResources(int value, std::vector<int> plainPromptTable, int menuResourceId,
                                   std::vector<int> documentPromptTable)
{
    MenuValueA = value;
    PlainPromptTable = std::move(plainPromptTable);
    MenuResourceId = menuResourceId;
    DocumentPromptTable = std::move(documentPromptTable);
}

CMenu* CKVMDIFrame::GetDocumentMenu()
{
    if (!DocumentMenu)
        DocumentMenu = BuildDocumentMenu();
    return DocumentMenu.get();
}

void CKVMDIFrame::ApplyMenuCustomisation(BOOL rebuild)
{
    if (!rebuild && DocumentMenu) {
        UpdateFrameMenu();
        return;
    }
    // The menu on show stays until its successor replaces it.
    std::unique_ptr<CMenu> previous = std::move(DocumentMenu);
    DocumentMenu = BuildDocumentMenu();
    if (previous.get() == GetMenu()) {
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
    PopupPrompts.clear();
    std::size_t promptIndex = 0;
    WalkMenuLevel(*menu, 0, promptIndex);
    PopupCount = static_cast<int>(PopupPrompts.size());
    return menu;
}

BOOL CKVMDIFrame::ApplyToItem(CMenu& menu, UINT pos, UINT id, BOOL& greyed)
{
    const UINT state = menu.GetMenuState(pos, MF_BYPOSITION);
    CString text;
    menu.GetMenuString(pos, text, MF_BYPOSITION);
    const CString localised = Localised(text);
    if (localised != text)
        menu.ModifyMenu(pos, MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_CHECKED)), id, localised.c_str());

    greyed = (state & MF_GRAYED) ? TRUE : FALSE;
    if (!IsCommandInEdition(static_cast<int>(id))) {
        menu.DeleteMenu(pos, MF_BYPOSITION);
        return FALSE;
    }
    if (MapCommandId(static_cast<int>(id)))
        return TRUE;
    switch (InactiveItemMode) {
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

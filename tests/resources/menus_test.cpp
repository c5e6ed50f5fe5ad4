#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/resourcedata.h"
#include "platform/ui/menu.h"
#include "shell/editioncommands.h"
#include "shell/kvproginfo.h"

namespace {

constexpr UINT kPopupItem = 0xFFFFFFFF;

// The key that chooses an entry: the character after its first single ampersand, in lower
// case; 0 when the entry has none.
char Mnemonic(const std::string& text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
        ++i;
    }
    return 0;
}

// Whether any command of the entry at pos (itself, or one inside its popup) is in the edition:
// the frame takes out the rest, and a popup left empty with them.
bool Shown(const CMenu& menu, int pos, const CEditionCommandLists& lists)
{
    const UINT id = menu.GetMenuItemID(pos);
    if (id == 0)
        return false;
    if (id != kPopupItem)
        return IsCommandInEdition(lists, static_cast<WORD>(id)) != FALSE;
    const CMenu* sub = menu.GetSubMenu(pos);
    for (UINT i = 0; sub != nullptr && i < sub->GetMenuItemCount(); ++i)
        if (Shown(*sub, static_cast<int>(i), lists))
            return true;
    return false;
}

// Each pair of shown entries of one popup (the bar counts as one) that share a key, as
// "popup path: first / second".
void SharedKeys(const CMenu& menu, const std::string& path, const CEditionCommandLists& lists,
                std::vector<std::string>& found)
{
    std::map<char, std::string> taken;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        const int pos = static_cast<int>(i);
        if (!Shown(menu, pos, lists))
            continue;
        CString text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        const std::string entry = text.str();
        if (const char key = Mnemonic(entry)) {
            const auto [at, fresh] = taken.emplace(key, entry);
            if (!fresh)
                found.push_back(path + ": " + at->second + " / " + entry);
        }
        if (const CMenu* sub = menu.GetSubMenu(pos))
            SharedKeys(*sub, path + " > " + entry, lists, found);
    }
}

} // namespace

// Alt and a letter open a popup and a letter there chooses one entry: a letter two entries
// share only moves the highlight between them. Every menu resource is checked as each edition
// shows it.
TEST(MenuResources, NoTwoEntriesOfAPopupShareAKeyInAnyEdition)
{
    int menus = 0;
    for (const EmbeddedResource& resource : EmbeddedResources()) {
        const std::string_view name = resource.name;
        if (!name.starts_with("menus/") || name.starts_with("menus/toolbar"))
            continue;
        CMenu menu;
        CString error;
        ASSERT_TRUE(menu.LoadFromText(FindResourceData(name), &error)) << name << ": " << error.str();
        ++menus;
        for (int edition = 0; edition < kEditionCount; ++edition) {
            std::vector<std::string> found;
            SharedKeys(menu, std::string(name), BuildEditionCommandLists(edition), found);
            for (const std::string& pair : found)
                ADD_FAILURE() << "edition " << edition << ", " << pair;
        }
    }
    // The plain frame's menu, the drawing's menu and the selection's shortcut menu.
    EXPECT_GE(menus, 3);
}

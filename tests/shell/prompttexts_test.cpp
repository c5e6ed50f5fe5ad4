// Every place the pointer can rest on that prompts by a command or prompt id has a prompt to
// show: the help bar shows the text before a string's first line feed, and a missing or empty
// one leaves the user with "MESSAGE MISSING FROM STRINGTABLE" or nothing at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/stringtable.h"
#include "platform/ui/controlbar.h"
#include "platform/ui/menu.h"
#include "shell/tooltables.h"

namespace {

// The prompt the help bar shows for an id, or why there is none.
std::string PromptFault(UINT id)
{
    const std::string* text = FindStringResource(id);
    if (text == nullptr)
        return "no string";
    const std::string prompt = text->substr(0, text->find('\n'));
    if (prompt.find_first_not_of(' ') == std::string::npos)
        return "an empty prompt";
    return {};
}

void CheckMenu(const CMenu& menu, const std::string& where)
{
    for (UINT pos = 0; pos < menu.GetMenuItemCount(); ++pos) {
        CString text;
        menu.GetMenuString(pos, text, MF_BYPOSITION);
        if (const CMenu* popup = menu.GetSubMenu(static_cast<int>(pos))) {
            CheckMenu(*popup, where + " > " + text.c_str());
            continue;
        }
        const UINT id = menu.GetMenuItemID(static_cast<int>(pos));
        if (id == 0)
            continue;   // a separator
        const std::string fault = PromptFault(id);
        EXPECT_TRUE(fault.empty()) << where << " > " << text.c_str() << " (" << id << ") has " << fault;
    }
}

} // namespace

TEST(PromptTexts, EveryMenuItemOfEveryMenuHasOne)
{
    // The menu without a drawing, the drawing's menu (every edition's: the frame only takes
    // items away) and the selection's popup.
    for (const UINT resource : {2u, 3u, 4129u}) {
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(resource)) << resource;
        ASSERT_GT(menu.GetMenuItemCount(), 0u) << resource;
        CheckMenu(menu, "menu " + std::to_string(resource));
    }
}

TEST(PromptTexts, EveryIconBarAndToolBoxButtonHasOne)
{
    std::vector<UINT> buttons;
    ASSERT_TRUE(ReadToolBarResource(2, buttons));
    ASSERT_FALSE(buttons.empty());
    for (const UINT id : buttons) {
        if (id == 0)
            continue;   // a separator
        const std::string fault = PromptFault(id);
        EXPECT_TRUE(fault.empty()) << "icon bar button " << id << " has " << fault;
    }
    for (int box = 0; box < kToolBoxCount; ++box) {
        CKVToolTableHeader header;
        std::vector<CKVToolGroup> groups;
        ASSERT_TRUE(ParseToolTable(PristineToolTable(static_cast<KVToolBoxIndex>(box)), header, groups)) << box;
        for (const CKVToolGroup& group : groups)
            for (const CKVToolEntry& tool : group.tools) {
                const std::string fault = PromptFault(static_cast<UINT>(tool.command));
                EXPECT_TRUE(fault.empty()) << "tool box " << box << " button " << tool.command << " has " << fault;
            }
    }
}

TEST(PromptTexts, TheSetUpDialogsAndTheDrawingWindowsMenuHaveOne)
{
    // Toolbox, International Settings, Drawing Area, Operation, Advanced Settings and
    // Vectorise show these while they are open.
    for (const UINT id : {33045u, 33849u, 33042u, 33074u, 33373u, 662u}) {
        const std::string fault = PromptFault(id);
        EXPECT_TRUE(fault.empty()) << "dialog prompt " << id << " has " << fault;
    }
    // A document window's own menu: its popup and its commands.
    for (const UINT id : {20010u, 61184u, 61185u, 61186u, 61187u, 61190u, 61202u}) {
        const std::string fault = PromptFault(id);
        EXPECT_TRUE(fault.empty()) << "window menu prompt " << id << " has " << fault;
    }
}

// Templates, menus, accelerators and tool bars read from resource text, including hostile text.
#include <gtest/gtest.h>
#include <string>

#include "platform/ui/controlbar.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/menu.h"
#include "platform/ui/resourcetext.h"

namespace {

TEST(DialogTemplateText, LineSettingsTemplateIsInTheResources)
{
    DialogTemplate t;
    CString error;
    // The parser's message is streamed so that a refused template says why; the assertion stops
    // the test before the rows and buttons below are indexed.
    ASSERT_TRUE(LoadDialogTemplate(202, t, &error)) << error.c_str();
    EXPECT_EQ(t.caption, "Line Settings");
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0].items[1].id, 331u);
    EXPECT_EQ(t.rows[1].items[1].id, 332u);
    ASSERT_EQ(t.buttons.size(), 2u);
    EXPECT_TRUE(t.buttons[0].style & DCS_DEFAULT);
}

TEST(DialogTemplateText, MalformedAndHostileTextIsRefused)
{
    std::string deep = "dialog 1 \"x\"\n";
    for (int i = 0; i < kMaxDialogNesting + 1; ++i) deep += "group -1 \"g\"\n";
    // The loop runs to i == kMaxDialogControls inclusive, so this row holds one control more than
    // the limit.
    std::string many = "dialog 1 \"x\"\nrow\n";
    for (int i = 0; i <= kMaxDialogControls; ++i) many += "static -1 \"a\"\n";
    // Each text breaks a rule of its own. The ids 70000 and 99999 lie above 65535, the largest
    // 16-bit value; the doubled backslash before q reaches the parser as a single one, making an
    // unknown escape.
    const std::string cases[] = {
        "",
        "dialog x \"caption\"\n",
        "dialog 70000 \"caption\"\n",
        "dialog 1 caption\n",
        "dialog 1 \"unterminated\n",
        "dialog 1 \"x\"\nrow\n  edit 5\n",
        "dialog 1 \"x\"\nrow\n  edit 99999 \"\"\n",
        "dialog 1 \"x\"\nrow\n  edit 5 \"\" span=99\n",
        "dialog 1 \"x\"\nrow\n  edit 5 \"\" width=-3\n",
        "dialog 1 \"x\"\nrow\n  edit 5 \"\" frobnicate\n",
        "dialog 1 \"x\"\ngroup -1 \"open\"\n  row\n",
        "dialog 1 \"x\"\nbuttons\n  push 1 \"OK\"\n",
        "dialog 1 \"x\"\nbuttons\n  edit 1 \"\"\nend\n",
        "dialog 1 \"x\"\nbuttons\nend\nrow\n",
        "dialog 1 \"x\"\nrow\n  static -1 \"bad \\q escape\"\n",
        std::string(resource_text::kMaxLineLength + 10, 'a'),
        deep,
        many,
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        // Template and error are new for each case, so a message found below can only come from
        // this call.
        DialogTemplate t;
        CString error;
        EXPECT_FALSE(ParseDialogTemplate(text, t, &error));
        EXPECT_FALSE(error.IsEmpty());
    }
}

TEST(MenuResource, LoadsAndEditsByPositionAndCommand)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(2));
    ASSERT_EQ(menu.GetMenuItemCount(), 4u);
    CMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    // A popup has no command of its own; as in Win32, its id reads as 0xFFFFFFFF, while a
    // separator's reads as 0.
    EXPECT_EQ(menu.GetMenuItemID(0), 0xFFFFFFFFu);
    EXPECT_EQ(file->GetMenuItemID(0), 57600u);
    EXPECT_EQ(file->GetMenuItemID(5), 0u);   // separator
    CString text;
    menu.GetMenuString(57601, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "&Open...\tCtrl+O");

    // By command, the search goes into the popups.
    EXPECT_TRUE(menu.DeleteMenu(57602, MF_BYCOMMAND));
    // 0xFFFFFFFF is the answer for an item that isn't there, which shows that the deletion reached
    // the popup though it was called on the bar.
    EXPECT_EQ(menu.GetMenuState(57602, MF_BYCOMMAND), 0xFFFFFFFFu);
    // EnableMenuItem returns the state from before the call: 0 means that the item was enabled
    // until now.
    EXPECT_EQ(menu.EnableMenuItem(57603, MF_BYCOMMAND | MF_GRAYED), 0u);
    EXPECT_EQ(menu.GetMenuState(57603, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_TRUE(file->ModifyMenu(0, MF_BYPOSITION | MF_STRING, 60001, "Inactive menu item"));
    EXPECT_EQ(file->GetMenuItemID(0), 60001u);

    // The clone is taken after the edits, so its first popup must have the shortened item count
    // too.
    auto copy = menu.Clone();
    EXPECT_EQ(copy->GetSubMenu(0)->GetMenuItemCount(), file->GetMenuItemCount());
}

TEST(MenuResource, RefusesMalformedMenus)
{
    std::string deep = "menu\n";
    for (int i = 0; i < 10; ++i) deep += "popup \"p\"\n";
    const std::string cases[] = {
        "", "popup \"x\"\nend\n", "menu\n  item 5\nend\n", "menu\n  item abc \"x\"\nend\n",
        "menu\n  popup \"x\"\n  item 5 \"y\"\nend\n", "menu\n  item 5 \"x\" sparkly\nend\n", deep,
        "menu\nend\nstray\n",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        CMenu menu;
        EXPECT_FALSE(menu.LoadFromText(text));
        // A refused text must leave no items behind, even where a good item came before the fault,
        // as in the popup whose menu is never closed.
        EXPECT_EQ(menu.GetMenuItemCount(), 0u);
    }
}

TEST(MenuResource, AcceleratorsAndToolBar)
{
    std::vector<Accelerator> table;
    ASSERT_TRUE(LoadAccelerators(2, table));
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table[0].keys, "Ctrl+N");
    EXPECT_EQ(table[0].command, 57600u);
    // The two refusals are a key name without quotes and a table without its closing end.
    EXPECT_FALSE(ParseAccelerators("accelerators\n  key Ctrl+N 57600\nend\n", table));
    EXPECT_FALSE(ParseAccelerators("accelerators\n  key \"F7\" 33092\n", table));

    std::vector<UINT> buttons;
    EXPECT_TRUE(ParseToolBarResource("toolbar\n  button 57600\n  separator\n  button 57601\nend\n", buttons));
    // A separator is kept as 0 in the list of commands. That is why a button with command 0 is
    // refused below: it could not be told from a separator.
    EXPECT_EQ(buttons, (std::vector<UINT>{57600, 0, 57601}));
    EXPECT_FALSE(ParseToolBarResource("toolbar\n  button 0\nend\n", buttons));
    EXPECT_FALSE(ParseToolBarResource("toolbar\n  button 5\n", buttons));
}

} // namespace

// Customise the Menu: the cascading level lists, toggling commands and popups, fixed and
// excluded commands, Set Defaults and the hidden list handed back on OK.
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>

#include "dialogtestenv.h"
#include "platform/ui/dialogdriver.h"
#include "shell/menucustomdlg.h"

namespace {

constexpr const char* kTestMenu = R"(menu
  popup "&File"
    item 33001 "&New\tCtrl+N"
    item 33002 "&Open..."
    separator
    item 33003 "&Save"
    separator
    item 33004 "E&xit"
  end
  popup "&Setup"
    popup "&Drawing"
      item 33010 "&Units..."
      item 33011 "&Grid..."
    end
    item 33012 "Col&our..."
  end
  popup "&Help"
    item 33020 "&About..."
    item 33021 "&Contents"
  end
end
)";

enum : WORD { kNew = 33001, kOpen = 33002, kSave = 33003, kExit = 33004, kUnits = 33010, kGrid = 33011,
              kColour = 33012, kAbout = 33020, kContents = 33021 };

class TestMenuDlg : public CKVMenuDlg {
public:
    using CKVMenuDlg::CKVMenuDlg;

protected:
    BOOL LoadWorkingMenu() override { return Menu.LoadFromText(kTestMenu); }
};

std::vector<CString> Lines(CDialog& d, int level)
{
    std::vector<CString> out;
    auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(kMenuLevelListIds[static_cast<std::size_t>(level)]));
    for (int i = 0; list && i < list->GetCount(); ++i) {
        CString text;
        list->GetText(i, text);
        out.push_back(text);
    }
    return out;
}

void DoubleClick(CDialog& d, int level)
{
    const UINT id = kMenuLevelListIds[static_cast<std::size_t>(level)];
    d.SendMessage(WM_COMMAND, MAKELONG(static_cast<WORD>(id), LBN_DBLCLK), reinterpret_cast<LPARAM>(d.GetDlgItem(id)));
}

// A mouse event on a line of a level's list, sent where the user's would arrive.
void MouseOnLine(CDialog& d, int level, int line, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    auto* list = qobject_cast<QListWidget*>(
        static_cast<QWidget*>(d.GetDlgItem(kMenuLevelListIds[static_cast<std::size_t>(level)])->GetSafeHwnd()));
    ASSERT_NE(list, nullptr);
    const QPointF at = list->visualItemRect(list->item(line)).center();
    QMouseEvent event(type, at, list->viewport()->mapToGlobal(at), button, held, modifiers);
    QApplication::sendEvent(list->viewport(), &event);
}

void ClickLine(CDialog& d, int level, int line, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    MouseOnLine(d, level, line, QEvent::MouseButtonPress, button, button, modifiers);
    MouseOnLine(d, level, line, QEvent::MouseButtonRelease, button, Qt::NoButton, modifiers);
}

class MenuDlgTest : public DialogTest {
protected:
    // Runs the dialog on the caller's lists; TRUE on OK.
    BOOL Run(const ModalDialogHook& user)
    {
        TestMenuDlg dlg(frame);
        dlg.InactiveMode = mode;
        dlg.Hidden = hidden;
        dlg.Excluded = &excluded;
        dlg.Fixed = &fixed;
        CModalDialogHook hook(user);
        if (frame->RunModal(dlg) != IDOK)
            return FALSE;
        hidden = dlg.Hidden;
        mode = dlg.InactiveMode;
        return TRUE;
    }
    int mode = kInactiveDim;
    std::vector<WORD> hidden;
    std::vector<WORD> excluded;
    std::vector<WORD> fixed;
};

TEST_F(MenuDlgTest, LevelsCascadeFromTheSelectedPopup)
{
    excluded = {kSave};
    Run([&](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_EQ(d.GetWindowText(), "Customise the Menu");
        EXPECT_EQ(frame->topPrompt, kMenuDlgPrompt);
        EXPECT_EQ(Lines(d, 0), (std::vector<CString>{"File", "Setup", "Help"}));
        // The excluded command goes, and with it the separator it would have doubled.
        const CString separator(std::string(kMenuSeparatorWidth, '-'));
        EXPECT_EQ(Lines(d, 1), (std::vector<CString>{"New", "Open...", separator, "Exit"}));
        EXPECT_FALSE(drive.IsVisible(kMenuLevelListIds[2]));   // "New" is a command
        for (std::size_t level = kMenuLevelsUsed; level < kMenuLevelListIds.size(); ++level)
            EXPECT_FALSE(drive.IsVisible(kMenuLevelListIds[level]));
        EXPECT_TRUE(drive.IsChecked(kMenuDlgDim));

        drive.SelectItem(kMenuLevelListIds[0], 1);
        EXPECT_EQ(Lines(d, 1), (std::vector<CString>{"Drawing", "Colour..."}));
        EXPECT_EQ(Lines(d, 2), (std::vector<CString>{"Units...", "Grid..."}));
        EXPECT_TRUE(drive.IsVisible(kMenuLevelListIds[2]));
        drive.SelectItem(kMenuLevelListIds[1], 1);
        EXPECT_FALSE(drive.IsVisible(kMenuLevelListIds[2]));
        return IDCANCEL;
    });
}

TEST_F(MenuDlgTest, TogglingCommandsAndPopupsGivesTheHiddenListOnOk)
{
    hidden = {kOpen, kSave};   // on entry
    fixed = {kAbout, kContents};
    const BOOL ok = Run([&](CDialog& d) {
        auto& dlg = static_cast<TestMenuDlg&>(d);
        CDialogDriver drive(d);
        // Entry state: the hidden commands are inactive, the separator between them stays.
        EXPECT_FALSE(dlg.IsLineActive(1, 1));
        EXPECT_FALSE(dlg.IsLineActive(1, 3));
        EXPECT_EQ(Lines(d, 1).size(), 6u);
        drive.SelectItem(kMenuLevelListIds[1], 0);
        DoubleClick(d, 1);                       // New off
        EXPECT_FALSE(dlg.IsLineActive(1, 0));
        drive.SelectItem(kMenuLevelListIds[1], 1);
        dlg.Lists[1].OnKeyDown(kMenuToggleKey, 1, 0);   // Open on, with the X key
        EXPECT_TRUE(dlg.IsLineActive(1, 1));

        // A popup line switches everything below it.
        drive.SelectItem(kMenuLevelListIds[0], 1);
        drive.SelectItem(kMenuLevelListIds[1], 0);
        DoubleClick(d, 1);                       // Drawing off: Units and Grid off
        EXPECT_FALSE(dlg.IsLineActive(1, 0));
        EXPECT_FALSE(dlg.IsLineActive(2, 0));
        EXPECT_FALSE(dlg.IsLineActive(2, 1));
        EXPECT_TRUE(dlg.IsLineActive(0, 1));     // Setup still has Colour
        drive.SelectItem(kMenuLevelListIds[1], 1);
        DoubleClick(d, 1);                       // Colour off: Setup becomes inactive
        EXPECT_FALSE(dlg.IsLineActive(0, 1));
        EXPECT_TRUE(SaveWindowImage(d, PicturePath("customise_menu_20218.png").string().c_str()));

        // A popup whose commands are all fixed beeps and stays.
        drive.SelectItem(kMenuLevelListIds[0], 2);
        DoubleClick(d, 0);
        EXPECT_TRUE(dlg.IsLineActive(0, 2));
        EXPECT_EQ(answers.Beeps(), std::vector<UINT>{MB_ICONEXCLAMATION});
        // So does a fixed command line, without the beep.
        drive.SelectItem(kMenuLevelListIds[1], 0);
        DoubleClick(d, 1);
        EXPECT_TRUE(dlg.IsLineActive(1, 0));

        drive.Click(kMenuDlgBlank);
        return IDOK;
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(mode, kInactiveBlank);
    EXPECT_EQ(hidden, (std::vector<WORD>{kNew, kSave, kUnits, kGrid, kColour}));
}

TEST_F(MenuDlgTest, RightButtonAndShiftLeftToggleTheLinesUnderTheMouse)
{
    const BOOL ok = Run([&](CDialog& d) {
        auto& dlg = static_cast<TestMenuDlg&>(d);
        CDialogDriver drive(d);
        // File: New, Open, separator, Exit. New is selected; Shift+left on Exit toggles Exit.
        drive.SelectItem(kMenuLevelListIds[1], 0);
        ClickLine(d, 1, 3, Qt::LeftButton, Qt::ShiftModifier);
        EXPECT_TRUE(dlg.IsLineActive(1, 0));
        EXPECT_FALSE(dlg.IsLineActive(1, 3));
        EXPECT_EQ(dlg.Lists[1].GetCurSel(), 3);
        // A plain left click only selects.
        ClickLine(d, 1, 1, Qt::LeftButton);
        EXPECT_TRUE(dlg.IsLineActive(1, 1));
        // A right click toggles the line clicked.
        ClickLine(d, 1, 0, Qt::RightButton);
        EXPECT_FALSE(dlg.IsLineActive(1, 0));
        EXPECT_EQ(dlg.Lists[1].GetCurSel(), 0);

        // A right-button drag from Open down to Exit toggles each line once as it is reached,
        // however often the mouse moves over it; the separator stays a separator.
        MouseOnLine(d, 1, 1, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
        for (int line : {1, 2, 2, 3, 3})
            MouseOnLine(d, 1, line, QEvent::MouseMove, Qt::NoButton, Qt::RightButton);
        MouseOnLine(d, 1, 3, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
        EXPECT_FALSE(dlg.IsLineActive(1, 1));
        EXPECT_TRUE(dlg.IsLineActive(1, 3));
        // Moving without a button toggles nothing.
        MouseOnLine(d, 1, 0, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
        EXPECT_FALSE(dlg.IsLineActive(1, 0));

        // On a popup line the right button switches the whole popup.
        ClickLine(d, 0, 1, Qt::RightButton);
        EXPECT_FALSE(dlg.IsLineActive(0, 1));
        EXPECT_EQ(Lines(d, 1), (std::vector<CString>{"Drawing", "Colour..."}));
        return IDOK;
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(hidden, (std::vector<WORD>{kNew, kOpen, kUnits, kGrid, kColour}));
}

TEST_F(MenuDlgTest, SetDefaultsMakesEverythingActiveAndRemove)
{
    hidden = {kNew, kOpen, kUnits, kColour, kAbout};
    const BOOL ok = Run([&](CDialog& d) {
        auto& dlg = static_cast<TestMenuDlg&>(d);
        CDialogDriver drive(d);
        EXPECT_FALSE(dlg.IsLineActive(1, 0));
        drive.Click(kMenuDlgSetDefaults);
        EXPECT_TRUE(drive.IsChecked(kMenuDlgRemove));
        EXPECT_FALSE(drive.IsChecked(kMenuDlgDim));
        EXPECT_TRUE(dlg.IsLineActive(1, 0));
        EXPECT_TRUE(dlg.IsLineActive(0, 1));
        return IDOK;
    });
    ASSERT_TRUE(ok);
    EXPECT_TRUE(hidden.empty());
    EXPECT_EQ(mode, kInactiveRemove);

    // Cancel hands nothing back.
    hidden = {kNew};
    mode = kInactiveDim;
    EXPECT_FALSE(Run([](CDialog& d) {
        CDialogDriver(d).Click(kMenuDlgSetDefaults);
        return IDCANCEL;
    }));
    EXPECT_EQ(hidden, std::vector<WORD>{kNew});
}

} // namespace

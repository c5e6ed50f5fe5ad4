// The program's edit, combo box and slider on a dialog's controls: hover prompts and
// context-help ids, clicks delivered into an edit, the drag state of the slider and the
// focus notice an edit gives the window that holds it.
#include <QCoreApplication>
#include <QFocusEvent>
#include <QWidget>

#include "dialogtestenv.h"
#include "platform/ui/dialogdriver.h"
#include "shell/kvcombobox.h"
#include "shell/kvedit.h"
#include "shell/kvsliderctrl.h"

namespace {

constexpr const char* kControlsTemplate = R"(dialog 9901 "Controls"
row
  edit 301 "value"
  combo 302 "" dropdown
  slider 303 ""
buttons
  push 1 "OK" default
end
)";
constexpr UINT kEditId = 301;
constexpr UINT kComboId = 302;
constexpr UINT kSliderId = 303;

LPARAM At(int x, int y) { return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y))); }

class FocusDialog : public CDialog, public CKVEditFocusListener {
public:
    explicit FocusDialog(CWnd* parent) : CDialog(0, parent) {}
    void OnEditFocus(CKVEdit& edit) override { focused.push_back(edit.GetDlgCtrlID()); }
    std::vector<UINT> focused;
};

TEST_F(DialogTest, ControlsShowTheirPromptsAndHelpIds)
{
    FocusDialog dlg(frame);
    ASSERT_TRUE(dlg.InitModalIndirect(kControlsTemplate, frame));
    CModalDialogHook hook([&](CDialog& d) -> int {
        CKVEdit edit;
        CKVComboBox combo;
        EXPECT_TRUE(edit.SubclassDlgItem(kEditId, &d));
        EXPECT_TRUE(combo.SubclassDlgItem(kComboId, &d));
        EXPECT_EQ(edit.HelpPromptId, IDS_EMPTY_PROMPT);
        edit.HelpPromptId = 4243;
        combo.HelpPromptId = 4244;
        edit.SendMessage(WM_MOUSEMOVE, 0, At(3, 3));
        EXPECT_EQ(frame->helpMessage, 4243);
        combo.SendMessage(WM_MOUSEMOVE, 0, At(3, 3));
        EXPECT_EQ(frame->helpMessage, 4244);
        EXPECT_EQ(edit.OnHelpHitTest(), kEditId + kControlHelpOffset);
        EXPECT_EQ(combo.OnHelpHitTest(), kComboId + kControlHelpOffset);
        return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(DialogTest, EditTakesClicksOnlyInsideAndReportsItsFocus)
{
    FocusDialog dlg(frame);
    ASSERT_TRUE(dlg.InitModalIndirect(kControlsTemplate, frame));
    CModalDialogHook hook([&](CDialog& d) -> int {
        CKVEdit edit;
        EXPECT_TRUE(edit.SubclassDlgItem(kEditId, &d));
        RECT r{};
        edit.GetWindowRect(&r);
        EXPECT_TRUE(edit.ClickAt(POINT{r.left + 4, r.top + 4}));
        EXPECT_FALSE(edit.ClickAt(POINT{r.right + 20, r.top + 4}));
        EXPECT_FALSE(edit.ClickAt(POINT{r.left - 1, r.bottom + 1}));
        // The window system gives the focus only to an active window; the toolkit's focus
        // event is what the edit hears when the user tabs or clicks into it.
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(static_cast<QWidget*>(edit.GetSafeHwnd()), &focusIn);
        return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.focused, std::vector<UINT>{kEditId});
}

TEST_F(DialogTest, SliderKnowsWhileItIsDragged)
{
    FocusDialog dlg(frame);
    ASSERT_TRUE(dlg.InitModalIndirect(kControlsTemplate, frame));
    CModalDialogHook hook([&](CDialog& d) -> int {
        CKVSliderCtrl slider;
        EXPECT_TRUE(slider.SubclassDlgItem(kSliderId, &d));
        EXPECT_EQ(slider.Dragging, 0);
        slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
        EXPECT_EQ(slider.Dragging, 1);
        slider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(30, 5));
        EXPECT_EQ(slider.Dragging, 1);
        slider.SendMessage(WM_LBUTTONUP, 0, At(30, 5));
        EXPECT_EQ(slider.Dragging, 0);
        return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

} // namespace

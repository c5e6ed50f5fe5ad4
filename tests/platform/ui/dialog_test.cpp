// Dialogs built from templates, driven by control id through OK and Cancel.
#include <QApplication>
#include <QWidget>
#include <QImage>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
#include <QtTest/QTest>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

#include "platform/base/messageservice.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/cwnd_p.h"
#include "platform/ui/dialogdriver.h"

namespace {

constexpr UINT kLineSettings = 202;
constexpr UINT kLengthEdit = 331;
constexpr UINT kAngleEdit = 332;

// One exchange function serves both directions: it fills the edits from the members on opening and
// stores them back on OK.
class LineSettings : public CDialog {
public:
    LineSettings() : CDialog(kLineSettings) {}
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, kLengthEdit, length);
        DDX_Text(pDX, kAngleEdit, angle);
    }
    CString length = "100";
    CString angle = "0";
};

TEST(DialogTemplate, LineSettingsRunsThroughOkAndCancel)
{
    LineSettings ok;
    int seen = 0;
    {
        // The hook plays the user while DoModal runs. The block ends its life before the next hook
        // is installed for the second dialog.
        CModalDialogHook hook([&](CDialog& dlg) {
            ++seen;
            CDialogDriver drive(dlg);
            EXPECT_EQ(dlg.GetWindowText(), "Line Settings");
            EXPECT_EQ(drive.Text(kLengthEdit), "100");   // loaded by the exchange
            EXPECT_TRUE(drive.SetText(kLengthEdit, "25.4"));
            EXPECT_TRUE(drive.SetText(kAngleEdit, "45"));
            EXPECT_TRUE(drive.PressOK());
            return IDOK;
        });
        EXPECT_EQ(ok.DoModal(), IDOK);
    }
    // The expectations inside the hook prove nothing unless it was called.
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(ok.length, "25.4");
    EXPECT_EQ(ok.angle, "45");

    LineSettings cancel;
    CModalDialogHook hook([&](CDialog& dlg) {
        CDialogDriver(dlg).SetText(kLengthEdit, "7");
        return IDCANCEL;
    });
    EXPECT_EQ(cancel.DoModal(), IDCANCEL);
    // The 7 typed into the edit is dropped, because Cancel ends the dialog without storing the
    // controls.
    EXPECT_EQ(cancel.length, "100");
}

TEST(DialogTemplate, LineSettingsPicture)
{
    const std::filesystem::path out = std::filesystem::path(OSTRELA_TEST_OUTPUT) / "line_settings_202.png";
    LineSettings dlg;
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver(d).SetText(kLengthEdit, "100mm");
        // The picture is taken inside the hook, while the window still exists, and stays in the
        // output folder to be looked at.
        EXPECT_TRUE(SaveWindowImage(d, out.string().c_str()));
        return IDCANCEL;
    });
    dlg.DoModal();
    QImage image(QString::fromStdString(out.string()));
    ASSERT_FALSE(image.isNull());
    // Two labelled rows and a button row: wider than high, and not a sliver.
    EXPECT_GT(image.width(), image.height());
    EXPECT_GT(image.height(), 60);
}

// Every kind of control the dialogs use, in one template.
constexpr const char* kAllControls = R"(dialog 9001 "Controls"
row
  static -1 "Name:"
  combo 100 "" dropdownlist
  check 101 "Lock Fill"
group -1 "Direction"
  row
    radio 110 "Anti-clockwise"
    radio 111 "Clockwise"
end
row
  radio 120 "Small" group
  radio 121 "Large"
row
  list 130 "" ownerdraw height=3
  slider 131 ""
row
  static -1 "Divisions:"
  edit 140 "" number
  spin 141 "" autobuddy
  owner 150 "" width=4
  edit 160 "" disabled
buttons
  push 1 "OK" default
  push 2 "Cancel"
end
)";

// Covers the exchange for each kind of control. The constructor reads the template and ties
// notifications to counters by control id, and the members hold the values to load and store.
class AllControls : public CDialog {
public:
    AllControls()
    {
        InitModalIndirect(kAllControls);
        OnNotify(150, BN_CLICKED, [this] { ++ownerClicks; });
        OnNotify(100, CBN_SELCHANGE, [this] { ++comboChanges; });
        OnNotify(141, NM_SPIN_CHANGED, [this] { ++spins; });
    }
    // Items and ranges are set before the base call so that they are there when the exchange loads
    // the members. The combo could not find "tr" in an empty list, nor could a position be checked
    // against a range not yet set.
    BOOL OnInitDialog() override
    {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(100));
        for (const char* s : {"Pad", "Track", "Trace", "Text"}) {
            const int index = combo->AddString(s);
            // Each item carries 500 plus its index, so "Track" at index 1 gives 501.
            combo->SetItemData(index, 500 + static_cast<std::uintptr_t>(index));
        }
        auto* list = static_cast<CListBox*>(GetDlgItem(130));
        for (const char* s : {"Red", "Green", "Blue"}) list->AddString(s);
        static_cast<CSliderCtrl*>(GetDlgItem(131))->SetRange(0, 50);
        static_cast<CSpinButtonCtrl*>(GetDlgItem(141))->SetRange(2, 1000);
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_CBString(pDX, 100, name);
        DDX_Check(pDX, 101, lock);
        // A radio group is named by its first button and its value is the position in the group:
        // direction 1 checks 111, and size -1 leaves both 120 and 121 off.
        DDX_Radio(pDX, 110, direction);
        DDX_Radio(pDX, 120, size);
        DDX_LBIndex(pDX, 130, colour);
        DDX_Slider(pDX, 131, slider);
        DDX_Text(pDX, 140, divisions);
        // The range check follows the transfer of the same value directly, since it tests what
        // that transfer has just stored.
        DDV_MinMaxInt(pDX, divisions, 2, 1000);
    }
    CString name = "tr";   // the first item starting with it, case aside: "Track"
    int lock = 1;
    int direction = 1;
    int size = -1;
    int colour = -1;
    int slider = 10;
    int divisions = 2;
    int ownerClicks = 0;
    int comboChanges = 0;
    int spins = 0;
};

TEST(DialogExchange, EveryControlKindExchangesByControlId)
{
    AllControls dlg;
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        auto* combo = static_cast<CComboBox*>(d.GetDlgItem(100));
        EXPECT_EQ(combo->GetCurSel(), 1);
        EXPECT_EQ(combo->GetItemData(1), 501u);
        EXPECT_TRUE(drive.IsChecked(101));
        EXPECT_TRUE(drive.IsChecked(111));
        EXPECT_FALSE(drive.IsChecked(120));
        EXPECT_FALSE(drive.IsEnabled(160));
        EXPECT_FALSE(drive.SetText(160, "x"));   // a disabled edit takes nothing

        EXPECT_TRUE(drive.SelectItem(100, 3));
        EXPECT_TRUE(drive.Click(101));
        EXPECT_TRUE(drive.Click(110));           // the other button of its group goes off
        EXPECT_FALSE(drive.IsChecked(111));
        EXPECT_TRUE(drive.Click(121));
        EXPECT_TRUE(drive.SelectItem(130, 2));
        EXPECT_TRUE(drive.SetSliderPos(131, 33));
        // The spin control pairs itself with the edit before it in the template, so one step takes
        // control 140 from 2 to 3.
        EXPECT_TRUE(drive.Spin(141, 1));        // buddy shows 3
        EXPECT_EQ(drive.Text(140), "3");
        EXPECT_TRUE(drive.Click(150));
        // OK is not pressed here. Returning IDOK is enough to end the dialog as accepted and store
        // the controls in the members.
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.name, "Text");
    EXPECT_EQ(dlg.lock, 0);
    EXPECT_EQ(dlg.direction, 0);
    EXPECT_EQ(dlg.size, 1);
    EXPECT_EQ(dlg.colour, 2);
    EXPECT_EQ(dlg.slider, 33);
    EXPECT_EQ(dlg.divisions, 3);
    EXPECT_EQ(dlg.ownerClicks, 1);
    // Choosing "Track" while the dialog opened sent no change notification, so the one counted
    // comes from SelectItem.
    EXPECT_EQ(dlg.comboChanges, 1);
    EXPECT_EQ(dlg.spins, 1);
}

TEST(DialogExchange, InvalidNumbersAreReportedAndKeepTheDialogOpen)
{
    struct Case {
        const char* text;
        UINT message;   // 0: accepted
    };
    // 1 and 1001 lie just outside the limits, 2 and 1000 on them. Text that is no number, the
    // empty one included, gets a different message from a number out of range.
    const Case cases[] = {{"1", 61714}, {"1001", 61714}, {"abc", 61712}, {"", 61712}, {"2", 0}, {"1000", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Collects the messages that would otherwise be shown. A new one for each case keeps the
        // count to that case.
        CScriptedAnswerer answers;
        AllControls dlg;
        bool stayedOpen = false;
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver(d).SetText(140, c.text);
            CDialogDriver(d).PressOK();
            // This has to be read inside the hook, as the dialog is closed by the time DoModal
            // returns.
            stayedOpen = !d.IsEnded();
            // Returned for accepted input as well. There PressOK has already ended the dialog with
            // IDOK, and that result stands; refused input leaves the dialog open, and this closes
            // it.
            return IDCANCEL;
        });
        const int result = dlg.DoModal();
        if (c.message == 0) {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(answers.Shown().empty());
        } else {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_TRUE(stayedOpen);
            ASSERT_EQ(answers.Shown().size(), 1u);
            EXPECT_EQ(answers.Shown()[0].stringId, c.message);
        }
    }
    CScriptedAnswerer answers;
    AllControls dlg;
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver(d).SetText(140, "1");
        CDialogDriver(d).PressOK();
        return IDCANCEL;
    });
    dlg.DoModal();
    ASSERT_EQ(answers.Shown().size(), 1u);
    // The limits given to the range check are filled into the message.
    EXPECT_EQ(answers.Shown()[0].text, "Enter an integer between 2 and 1000.");
}

// A dialog in pages: a control on a page not shown comes forward with its page when it is given
// the focus, and a page whose controls are all hidden hides its tab.
TEST(DialogTemplate, PagesBringTheirControlForwardAndHideWhenEmpty)
{
    constexpr const char* kPaged = R"(dialog 6 "Paged"
row
  edit 200 ""
row
  group -1 "" pages
    group -1 "First"
      row
        edit 201 ""
    end
    group -1 "Second"
      row
        group 210 "Inner"
          row
            edit 202 ""
        end
    end
  end
buttons
  push 1 "OK" default
end
)";
    CDialog dlg;
    ASSERT_TRUE(dlg.InitModalIndirect(kPaged));
    // The starting values are the opposite of what is expected, so a hook that leaves early makes
    // the checks at the end fail.
    int current = -1;
    bool hiddenTab = true;
    bool shownTab = false;
    CModalDialogHook hook([&](CDialog& d) {
        auto* tabs = ui_detail::WidgetOf(&d)->findChild<QTabWidget*>();
        // The fatal assertions of the test library need a function that returns nothing, so the
        // hook leaves with a plain return.
        if (tabs == nullptr || tabs->count() != 2) return IDCANCEL;
        // Control 202 sits on the second page, inside the inner group, so the current tab must
        // become index 1.
        d.GotoDlgCtrl(d.GetDlgItem(202));
        current = tabs->currentIndex();
        // Group 210 holds all that is on the second page. Hiding it leaves the page empty, and
        // showing it again must bring the tab back.
        d.GetDlgItem(210)->ShowWindow(SW_HIDE);
        hiddenTab = tabs->isTabVisible(1);
        d.GetDlgItem(210)->ShowWindow(SW_SHOW);
        shownTab = tabs->isTabVisible(1);
        return IDCANCEL;
    });
    dlg.DoModal();
    EXPECT_EQ(current, 1);
    EXPECT_FALSE(hiddenTab);
    EXPECT_TRUE(shownTab);
}

// The arrow keys on a radio button choose within its group, as a click does, passing over a
// button that is greyed and going round from the last to the first; the next group stays as it
// was.
TEST(DialogKeys, ArrowKeysChooseTheNextRadioButtonOfTheGroup)
{
    constexpr const char* kRadios = R"(dialog 7 "Radios"
row
  radio 300 "Solid" group
  radio 301 "Dashed" disabled
  radio 302 "Dotted"
  radio 303 "None"
row
  radio 310 "Left" group
  radio 311 "Right"
buttons
  push 1 "OK" default
end
)";
    // Records the clicks in the order they are reported, so that a key press that chose two
    // buttons, or reported the greyed one, would show.
    struct Radios : CDialog {
        Radios()
        {
            InitModalIndirect(kRadios);
            for (const UINT id : {300u, 301u, 302u, 303u, 310u, 311u})
                OnNotify(id, BN_CLICKED, [this, id] { clicked.push_back(id); });
        }
        void DoDataExchange(CDataExchange* pDX) override
        {
            DDX_Radio(pDX, 300, style);
            DDX_Radio(pDX, 310, side);
        }
        int style = 0;
        int side = 1;
        std::vector<UINT> clicked;
    };
    struct Case {
        const char* what;
        std::vector<Qt::Key> keys;
        int style;
        std::vector<UINT> clicked;
    };
    // The style is a position that counts the greyed button too, so 302 is 2. Three presses of
    // Down from 300 go to 302, 303 and back to 300, which is 0.
    const Case cases[] = {
        {"down passes the greyed button", {Qt::Key_Down}, 2, {302}},
        {"right as down", {Qt::Key_Right, Qt::Key_Right}, 3, {302, 303}},
        {"down from the last goes round", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, 0, {302, 303, 300}},
        {"up from the first goes round", {Qt::Key_Up}, 3, {303}},
        {"left as up", {Qt::Key_Up, Qt::Key_Left}, 2, {303, 302}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Radios dlg;
        std::vector<bool> checked;
        CModalDialogHook hook([&](CDialog& d) {
            // Each key goes to the button chosen last, which has the focus.
            UINT at = 300;
            // The choice moves with each key, so the next key must go to the newly checked button.
            // The scan finds it again after each press.
            for (const Qt::Key key : c.keys) {
                QTest::keyClick(ui_detail::WidgetOf(d.GetDlgItem(at)), key);
                for (const UINT id : {300u, 301u, 302u, 303u})
                    if (CDialogDriver(d).IsChecked(id))
                        at = id;
            }
            for (const UINT id : {300u, 301u, 302u, 303u})
                checked.push_back(CDialogDriver(d).IsChecked(id) != FALSE);
            return CDialogDriver(d).PressOK() ? IDOK : IDCANCEL;
        });
        // The hook presses OK, so the exchange stores the chosen position before style is
        // compared.
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.style, c.style);
        EXPECT_EQ(std::count(checked.begin(), checked.end(), true), 1);
        EXPECT_EQ(dlg.clicked, c.clicked);
        // The second group began with its second button chosen, and the arrows in the first group
        // must not move that.
        EXPECT_EQ(dlg.side, 1);
    }
}

TEST(DialogTemplate, MissingOrMalformedTemplateFailsTheRun)
{
    CDialog missing(65000);
    // With no template for the id there is no window to run, and -1 differs from the result of
    // either button.
    EXPECT_EQ(missing.DoModal(), -1);
    CDialog broken;
    // "bogus" is not a kind of control, so the whole template is refused.
    EXPECT_FALSE(broken.InitModalIndirect("dialog 5 \"x\"\nrow\n  bogus 1 \"\"\n"));
}

TEST(DialogModeless, StaysUpAcrossOkAndClosesOnDestroy)
{
    struct Modeless : CDialog {
        // The base version is not called, so pressing OK does not close the window.
        void OnOK() override { ++applied; }   // applies and stays open, as tool dialogs do
        void PostNcDestroy() override { destroyed = true; }
        int applied = 0;
        bool destroyed = false;
    } dlg;
    ASSERT_TRUE(dlg.Create(kLineSettings));
    EXPECT_TRUE(dlg.IsWindowVisible());
    CDialogDriver(dlg).PressOK();
    EXPECT_EQ(dlg.applied, 1);
    EXPECT_TRUE(dlg.IsWindowVisible());
    dlg.DestroyWindow();
    // PostNcDestroy has run by the time DestroyWindow returns. The dialog is a local variable, so
    // the override sets a flag and must not delete the object.
    EXPECT_TRUE(dlg.destroyed);
    EXPECT_FALSE(dlg.IsWindow());
}

} // namespace

namespace {
// A Qt message handler is a plain function and cannot capture anything, so the messages are kept
// in a global list.
QStringList g_toolkitMessages;
void KeepToolkitMessage(QtMsgType, const QMessageLogContext&, const QString& text) { g_toolkitMessages << text; }
} // namespace

// Print Setup opens the page setup of the run's printer (a PDF printer when none is installed)
// without a toolkit warning, and a warning given while it is open still reaches the handler.
TEST(PrintSetup, OpensWithoutToolkitWarning)
{
    g_toolkitMessages.clear();
    // The handler found here is put back once the dialog has closed, before the checks, so later
    // tests are not affected.
    const QtMessageHandler before = qInstallMessageHandler(&KeepToolkitMessage);
    bool shown = false;
    // Held in a named std::function so that it can schedule itself again. Until the dialog is up
    // there is no active modal widget, and it tries again every 20 ms.
    std::function<void()> closeWhenShown = [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            shown = true;
            // Sent while the dialog is open, this shows that warnings are not simply silenced for
            // that time.
            qWarning("still heard");
            dialog->close();
        } else {
            QTimer::singleShot(20, closeWhenShown);
        }
    };
    // Scheduled before DoModal, which blocks: the timer fires in the dialog's own event loop.
    QTimer::singleShot(0, closeWhenShown);
    CPrintDialog setup(TRUE);
    EXPECT_EQ(setup.DoModal(), IDCANCEL);
    qInstallMessageHandler(before);
    EXPECT_TRUE(shown);
    const std::string heard = g_toolkitMessages.join('\n').toStdString();
    // Just warnings that name the page setup dialog count against it; other messages may occur.
    EXPECT_EQ(heard.find("QPageSetupDialog"), std::string::npos) << heard;
    EXPECT_NE(heard.find("still heard"), std::string::npos) << heard;
}

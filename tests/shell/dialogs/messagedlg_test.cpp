// The device message box's modes, Unable to proceed, and Toolbox Setup with its defaults and
// the refusal of widths that are not at least one column.
#include "dialogtestenv.h"
#include "platform/ui/dialogdriver.h"
#include "shell/invnodlg.h"
#include "shell/kvmessagebox.h"
#include "shell/tooloptdlg.h"

namespace {

// The hook runs inside DoModal: it inspects the box and its return value closes it. All three
// cases return IDCANCEL, so DoModal must give IDCANCEL back even in the OK-only mode, where that
// button is hidden.
TEST_F(DialogTest, MessageBoxModesChooseTheButtons)
{
    struct Case {
        int mode;
        const char* first;
        const char* second;   // nullptr: hidden
    };
    const Case cases[] = {
        {kMessageContinueAbort, "Continue", "Abort"},
        {kMessageOkOnly, "OK", nullptr},
        {kMessageRetryAbort, "Retry", "Abort"},
    };
    for (const Case& c : cases) {
        CKVMessageBox box(frame);
        box.SetTexts(732, 20227, c.mode);
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            EXPECT_EQ(d.GetWindowText(), "Problem");
            EXPECT_EQ(drive.Text(IDOK), c.first);
            EXPECT_EQ(drive.IsVisible(IDCANCEL), c.second != nullptr);
            if (c.second) {
                EXPECT_EQ(drive.Text(IDCANCEL), c.second);
            }
            // Find gives -1 when the words are absent, so this pins a fragment of the text and not
            // its full wording.
            EXPECT_NE(drive.Text(kMessageBoxText).Find("cutting head"), -1);
            EXPECT_EQ(frame->topPrompt, kMessageBoxPrompt);
            // The picture has one fixed file name, so a single mode saves it and the other cases
            // do not overwrite it.
            if (c.mode == kMessageContinueAbort) {
                EXPECT_TRUE(SaveWindowImage(d, PicturePath("message_box_20123.png").string().c_str()));
            }
            return IDCANCEL;
        });
        EXPECT_EQ(box.DoModal(), IDCANCEL);
    }
}

TEST_F(DialogTest, UnableToProceedShowsItsThreeLines)
{
    CWrongPathDlg dlg(frame);
    dlg.Line1 = "The output device could not be reached.";
    dlg.Line2 = "Check that it is switched on and connected.";
    dlg.Line3 = "Then try again.";
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_EQ(d.GetWindowText(), "Unable to proceed");
        EXPECT_EQ(drive.Text(kWrongPathLine2), dlg.Line2);
        EXPECT_TRUE(SaveWindowImage(d, PicturePath("unable_to_proceed_343.png").string().c_str()));
        return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(DialogTest, ToolboxSetupDefaultsFollowTheLayerScheme)
{
    for (int scheme : {1, 2}) {
        // The scheme is set on app before the dialog is built. It does not belong to the dialog,
        // so it would outlast the loop, hence the return to 0 at the end.
        app->Profile.LayerScheme = scheme;
        CToolOptDlg dlg(kToolOptTemplate, frame);
        // Both starting widths, 4 and 1, differ from the default of 2, so finding 2 in both after
        // OK shows that Set Defaults replaced them.
        dlg.DrawEditWidth = 4;
        dlg.AidsWidth = 1;
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            EXPECT_EQ(d.GetWindowText(), "Toolbox Setup");
            EXPECT_EQ(drive.Text(kToolOptDrawEditWidth), "4");
            drive.Click(kToolOptSetDefaults);
            EXPECT_TRUE(drive.IsChecked(kToolOptDrawEditOn));
            EXPECT_EQ(drive.Text(kToolOptDrawEditWidth), "2");
            EXPECT_TRUE(drive.IsChecked(kToolOptToolbarHelp));
            // Scheme 2 expects the PCB layers choice to be on and scheme 1 expects it off; after
            // OK the same choice reads kChoiceFirst or kChoiceSecond.
            EXPECT_TRUE(drive.IsChecked(kToolOptPcbLayersOn) == (scheme == 2));
            EXPECT_FALSE(drive.IsChecked(kToolOptEditModeDynamic));
            if (scheme == 2) {
                EXPECT_TRUE(SaveWindowImage(d, PicturePath("toolbox_setup_4166.png").string().c_str()));
            }
            return IDOK;
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.DrawEditWidth, 2);
        EXPECT_EQ(dlg.AidsWidth, 2);
        EXPECT_EQ(dlg.PcbLayersOnOff, scheme == 2 ? kChoiceFirst : kChoiceSecond);
    }
    app->Profile.LayerScheme = 0;
}

TEST_F(DialogTest, ToolboxWidthThatIsNotAColumnIsRefused)
{
    // "0" and "-2" are numbers below one column, while "abc" and "" hold no number. "3x" starts
    // with a valid digit, so reading only the leading number would wrongly accept it as 3.
    for (const char* typed : {"0", "-2", "abc", "", "3x"}) {
        CToolOptDlg dlg(kToolOptTemplate, frame);
        dlg.DrawEditWidth = 4;
        int reports = 0;
        CModalDialogHook hook([&](CDialog& d) {
            // The same hook also receives the report box that the refused OK opens, so the
            // template id tells the two dialogs apart. This branch must come first, as the report
            // has no width to fill in.
            if (d.GetTemplateId() == kInvNoTemplate) {
                ++reports;
                EXPECT_FALSE(CDialogDriver(d).IsVisible(kInvNoUpperText));
                return IDOK;
            }
            CDialogDriver(d).SetText(kToolOptDrawEditWidth, typed);
            return IDOK;
        });
        // The refused OK leaves the dialog open; the hook's run then ends it as cancelled.
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << typed;
        EXPECT_EQ(reports, 1) << typed;
        // The member still holds the 4 it was given, so the refused text never reached it.
        EXPECT_EQ(dlg.DrawEditWidth, 4) << typed;
    }
}

} // namespace

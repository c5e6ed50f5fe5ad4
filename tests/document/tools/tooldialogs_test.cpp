// The tool-settings protocol seen from the document: the modal run, the permanently-on-screen
// dialog with its OK and close box routed through the main frame, and its closing when
// another tool is chosen.
#include <QApplication>

#include "dialogs/tools/constructionptdlg.h"
#include "dialogs/tools/linedlg.h"
#include "dialogs/tools/transformdlg.h"
#include "document/tools/constructionpointids.h"
#include "document/core/opentooldialog.h"
#include "document/tools/tooldialogs.h"
#include "document/tools/transformids.h"
#include "platform/ui/dialogdriver.h"
#include "shell/kvappbase.h"
#include "shell/kvproginfo.h"
#include "tooldialogfixture.h"

namespace {

constexpr int kToolWithoutDialog = 32807;

// A dialog kept on screen serves the drawing in front: another drawing coming to the front takes
// it away (its OK cannot write there), and it comes back with its own drawing.
TEST_F(ToolDialogTest, PermanentDialogFollowsTheDrawingInFront)
{
    frame.m_display.m_modalDialogs = 0;   // "Permanently on screen"
    Select(kToolSingleLine, kSettingsLine);
    ASSERT_NE(COpenToolDialog::Dialog(), nullptr);
    COrlaDoc other;
    ToolFrame otherFrame(other);
    otherFrame.m_display.m_modalDialogs = 0;
    other.SetFrameLink(&otherFrame);
    const double otherLength = other.m_drawVar.m_lineLength;

    other.OnViewActivated();
    EXPECT_EQ(COpenToolDialog::Dialog(), nullptr);
    // An apply reaching the other drawing finds no dialog of its own to take values from.
    other.OnCmdMsg(kCmdToolDialogApply, nullptr);
    EXPECT_DOUBLE_EQ(other.m_drawVar.m_lineLength, otherLength);

    doc.OnViewActivated();
    CKVDialog* back = COpenToolDialog::Dialog();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(COpenToolDialog::SettingsId(), kSettingsLine);
    EXPECT_TRUE(doc.Tools().Get<CToolDialogs>().DialogOnScreen());
    // Coming to the front again while its dialog is up leaves the dialog as it is.
    doc.OnViewActivated();
    EXPECT_EQ(COpenToolDialog::Dialog(), back);
    CDialogDriver drive(*back);
    drive.SetText(kCtlLength, "35");
    drive.PressOK();
    EXPECT_DOUBLE_EQ(doc.m_drawVar.m_lineLength, 35.0);
    EXPECT_DOUBLE_EQ(other.m_drawVar.m_lineLength, otherLength);

    // A drawing closed while its dialog was away does not bring it back to a later one.
    other.OnViewActivated();
    doc.DeleteContents();
    EXPECT_EQ(COpenToolDialog::HandOver(&doc.Tools()), 0);
    other.DeleteContents();
}

TEST_F(ToolDialogTest, ModalOkStoresTheValuesMarksModifiedAndRestartsTheTool)
{
    Select(kToolSingleLine, kSettingsLine);
    doc.SetModifiedFlag(FALSE);
    for (int answer : {IDCANCEL, IDOK}) {
        CModalDialogHook hook([&](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Line Settings");
            CDialogDriver drive(d);
            drive.SetText(kCtlLength, "25");
            drive.SetText(kCtlLineAngle, "90");
            return answer;
        });
        // Any settings command shows the current tool's dialog.
        frame.SendCommand(kSettingsLineDivider);
        EXPECT_EQ(hook.Calls(), 1);
        EXPECT_TRUE(answers.ShownIds().empty());
    }
    EXPECT_DOUBLE_EQ(doc.m_drawVar.m_lineLength, 25.0);
    EXPECT_DOUBLE_EQ(doc.m_drawVar.m_lineAngle, 90.0);
    EXPECT_TRUE(doc.IsModified());
    // Restarted with the given values: a fixed line hangs on the cursor and a click places it.
    Click(3, 4);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_NEAR(Lines()[0]->End().y, 29.0, 1e-9);
}

TEST_F(ToolDialogTest, PermanentDialogAppliesThroughTheFrameAndClosesWithTheCloseBoxOrAnotherTool)
{
    frame.m_display.m_modalDialogs = 0;   // "Permanently on screen"
    Select(kToolSingleLine, kSettingsLine);
    ASSERT_NE(COpenToolDialog::Dialog(), nullptr);
    EXPECT_EQ(COpenToolDialog::SettingsId(), kSettingsLine);
    EXPECT_TRUE(doc.Tools().Get<CToolDialogs>().DialogOnScreen());
    QApplication::processEvents();

    doc.SetModifiedFlag(FALSE);
    CDialogDriver drive(*COpenToolDialog::Dialog());
    drive.SetText(kCtlLength, "40");
    drive.SetText(kCtlLineAngle, "0");
    drive.PressOK();
    EXPECT_DOUBLE_EQ(doc.m_drawVar.m_lineLength, 40.0);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_NE(COpenToolDialog::Dialog(), nullptr);   // still on screen
    Click(0, 0);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_NEAR(Lines()[0]->End().x, 40.0, 1e-9);

    // Typed but not applied: the close box forgets the text and does not mark the document.
    doc.SetModifiedFlag(FALSE);
    drive.SetText(kCtlLength, "70");
    COpenToolDialog::Dialog()->SendMessage(WM_CLOSE);
    EXPECT_EQ(COpenToolDialog::Dialog(), nullptr);
    EXPECT_FALSE(doc.Tools().Get<CToolDialogs>().DialogOnScreen());
    EXPECT_DOUBLE_EQ(doc.m_drawVar.m_lineLength, 40.0);
    EXPECT_FALSE(doc.IsModified());

    // Another selection opens the dialog again; a tool without one closes it and opens none.
    Select(kToolConnectedLines, kSettingsLine);
    ASSERT_NE(COpenToolDialog::Dialog(), nullptr);
    Select(kToolWithoutDialog, kCmdDoesNothing);
    EXPECT_EQ(COpenToolDialog::Dialog(), nullptr);
    EXPECT_FALSE(doc.Tools().Get<CToolDialogs>().DialogOnScreen());
}

// A dialog whose tool family keeps no place for it still stays on screen after OK, applied,
// and comes back where it was.
TEST_F(ToolDialogTest, PermanentDialogWithoutAFamilyStateAppliesAndStays)
{
    frame.m_display.m_modalDialogs = 0;   // "Permanently on screen"
    Select(kToolPointsAlong, kSettingsPointsAlong);
    ASSERT_NE(COpenToolDialog::Dialog(), nullptr);
    QApplication::processEvents();
    CKVPopUpState* place = COpenToolDialog::Dialog()->Position;
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->Known, 1);

    CDialogDriver drive(*COpenToolDialog::Dialog());
    drive.SetText(kCtlPointsCount, "4");
    drive.PressOK();
    EXPECT_EQ(doc.m_drawVar.m_ptDistCount, 4);
    ASSERT_NE(COpenToolDialog::Dialog(), nullptr);
    EXPECT_TRUE(COpenToolDialog::Dialog()->IsWindowVisible());

    Select(kToolPointsAround, kSettingsPointsAround);
    Select(kToolPointsAlong, kSettingsPointsAlong);
    ASSERT_NE(COpenToolDialog::Dialog(), nullptr);
    EXPECT_EQ(COpenToolDialog::Dialog()->Position, place);
}

TEST_F(ToolDialogTest, AutomaticPopUpFollowsTheStartThatTheToolCallsRelevant)
{
    struct Case {
        int modal, autoPopUp;
        int tool;           // the single line calls its start not relevant, Point, Angle, Length relevant
        bool shown;
    };
    const Case cases[] = {
        {1, 0, kToolLinePointAngleLength, false},
        {1, 1, kToolSingleLine, false},
        {1, 1, kToolLinePointAngleLength, true},
        {0, 0, kToolSingleLine, true},
        {0, 1, kToolSingleLine, false},
        {0, 1, kToolLinePointAngleLength, true},
    };
    for (const Case& c : cases) {
        frame.m_display.m_modalDialogs = c.modal;
        frame.m_display.m_autoPopUp = c.autoPopUp;
        CModalDialogHook hook([](CDialog&) { return IDCANCEL; });
        doc.SelectTool(kCmdSelectObjects, kCmdDoesNothing, 0);
        Select(c.tool, kSettingsLine);
        const bool shown = hook.Calls() > 0 || COpenToolDialog::Dialog() != nullptr;
        EXPECT_EQ(shown, c.shown) << c.modal << c.autoPopUp << " " << c.tool;
        COpenToolDialog::Close();
    }
}

} // namespace

// The size tool's settings follow the edition's template: the drawing editions offer the sizing
// options that apply when both factors are equal, and their Set Default; the others hide them.
TEST_F(ToolDialogTest, SizeSettingsOfferTheSizingOptionsWhereTheEditionShowsThem)
{
    CKVAppBase* app = CKVAppBase::Current();
    ASSERT_NE(app, nullptr);
    auto* line = new CLine(CDPoint(0, 0), CDPoint(10, 0), &doc.m_drawVar.m_pen, nullptr, doc.CurrentLayer());
    doc.m_drawing.AddShape(line);
    doc.Selection().AddShape(line);
    for (const int number : {kEditionPlenara, kEditionTornela, kEditionTracora}) {
        SCOPED_TRACE(number);
        app->Profile.SelectEdition(number);
        const bool offered = number != kEditionTornela;
        doc.m_drawVar.m_sizeOptions.m_options[0] = 0;
        CModalDialogHook hook([&](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Size Settings");
            CDialogDriver drive(d);
            for (UINT id : {kCtlSizeLineWidths, kCtlSizeDblLines, kCtlSizeDimensions, kCtlSizeSetDefault})
                EXPECT_EQ(drive.IsVisible(id) && drive.IsEnabled(id), offered) << id;
            EXPECT_FALSE(drive.IsVisible(kCtlSizeHatchSpacing));
            if (offered)
                drive.Click(kCtlSizeLineWidths);
            drive.PressOK();
            return IDOK;
        });
        Select(kToolAlterSize, kSettingsSize);
        frame.SendCommand(kSettingsSize);
        EXPECT_EQ(hook.Calls(), 1);
        EXPECT_EQ(doc.m_drawVar.m_sizeOptions.m_options[0] != 0, offered);
        Event(0, 0, kEventCancel);
    }
}

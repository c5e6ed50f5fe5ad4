// The Setup menu's option commands driven as a user drives them: the values a dialog shows,
// edits, OK and Cancel, refusals with the focus on the field, and what the drawing's settings
// hold afterwards.
#include <functional>
#include <vector>

#include <QApplication>
#include <QWidget>

#include "dialogs/setup/attachdlg.h"
#include "dialogs/setup/cursoptdlg.h"
#include "platform/ui/commondialogs.h"
#include "dialogs/setup/griddlg.h"
#include "dialogs/setup/printoffsetdlg.h"
#include "dialogs/setup/scaledlg.h"
#include "dialogs/setup/userorigindlg.h"
#include "dialogs/setup/winopdlg.h"
#include "document/settings/factorydefaults.h"
#include "document/settings/scale.h"
#include "shapes/core/locate.h"
#include "document/tools/setupids.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "platform/base/frameworkids.h"
#include "platform/base/messageservice.h"
#include "platform/ui/cwnd_p.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "shell/invnodlg.h"
#include "tests/support/testoutput.h"
#include "toolfixture.h"

namespace {

// Counts the focus as on a control when the focused widget is the control's own widget or lies
// anywhere inside it, since a control may be built of several widgets and the inner one holds the
// focus. The loop climbs from the focused widget through its parents until it meets the target or
// runs out.
bool HasFocus(const CWnd* control)
{
    const QWidget* target = ui_detail::WidgetOf(control);
    // This has to come before the next statement, which dereferences the target to reach its
    // window.
    if (!target)
        return false;
    // Qt reports no application-wide focus widget while none of its windows is active, as in a run
    // without a desktop. The window still remembers which child was given the focus last, so that
    // one is asked instead.
    const QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : target->window()->focusWidget();
    for (const QWidget* w = focus; w; w = w->parentWidget())
        if (w == target)
            return true;
    return false;
}

// Base of the tests below. It fixes the units the dialogs show and parse, so that texts such as
// "5.00mm" can be compared literally, and it gives each test a way to run a command with a
// scripted user.
class SetupCommandTest : public ToolDocTest {
protected:
    // Lengths in millimetres and angles in degrees.
    SetupCommandTest()
    {
        InstallUnitSettings(&unitSettings);
        CUnits& units = doc.m_drawSet.m_units;
        units.Rebuild(FALSE);
        units.SelectLengthUnitByName("Millimetres");
        units.SelectAngleUnitByName("Degrees");
    }
    // Takes the installed pointer back while unitSettings still exists: members are destroyed
    // after this body, and the pointer would otherwise dangle into the next test.
    ~SetupCommandTest() override { InstallUnitSettings(nullptr); }

    // Runs a command; the script plays the user in its dialog and answers how it ends.
    void Run(UINT command, const std::function<int(CDialog&, CDialogDriver&)>& script)
    {
        // The count starts anew for each command, so a check of dialogs after several runs speaks
        // of the last one only.
        dialogs = 0;
        // The hook meets each modal dialog opened while the command runs, including one opened on
        // top of another. A script that can raise such a second dialog must therefore tell by type
        // which one it was handed, as the Operation Setup tests do.
        CModalDialogHook hook([&](CDialog& d) {
            ++dialogs;
            CDialogDriver drive(d);
            return script(d, drive);
        });
        frame.SendCommand(command);
    }

    CKVUnitSettings unitSettings;
    // Keeps the messages shown until Clear. Tests that compare the whole list of ids, and so also
    // prove that no further message came up, must clear it before the run.
    CScriptedAnswerer answers;
    int dialogs = 0;
};

// ---- Grid and Step -----------------------------------------------------------------------

TEST_F(SetupCommandTest, GridDialogShowsTheSettingsAndOkStoresTheEdits)
{
    CDrawSet& s = doc.m_drawSet;
    s.m_gridX = 5;
    s.m_gridY = 7.5;
    s.m_stepX = 0.5;
    s.m_stepY = 2;
    s.m_gridMinDensity = 12;
    s.m_gridStyle = kGridSmallCrosses;
    Run(setupcmd::kGridAndStep, [](CDialog& d, CDialogDriver& drive) {
        EXPECT_EQ(d.GetTemplateId(), kGridTemplate);
        EXPECT_EQ(drive.Text(kCtlGridX), "5.00mm");
        EXPECT_EQ(drive.Text(kCtlGridY), "7.50mm");
        EXPECT_EQ(drive.Text(kCtlStepX), "0.50mm");
        EXPECT_EQ(drive.Text(kCtlGridDensity), "12");
        EXPECT_EQ(drive.Text(kCtlGridStyle), "Small crosses");
        EXPECT_FALSE(drive.IsEnabled(kCtlGridAngleX));   // only a custom grid takes angles
        EXPECT_TRUE(SaveWindowImage(d, OSTRELA_TEST_OUTPUT "/setup_grid_18410.png"));
        drive.SetText(kCtlGridX, "20");
        drive.SetText(kCtlStepY, "0.25");
        // The fraction is dropped before the limit is applied: 500.7 becomes 500 and passes, while
        // 501 in the next test is refused. In the same way 0.9 becomes 0 there and falls below the
        // lower limit.
        drive.SetText(kCtlGridDensity, "500.7");
        drive.SelectItem(kCtlGridStyle, 4);
        drive.Click(kCtlGridInFront);
        drive.PressOK();
        EXPECT_TRUE(d.IsEnded());
        return IDOK;
    });
    EXPECT_EQ(dialogs, 1);
    EXPECT_DOUBLE_EQ(s.m_gridX, 20);
    // This field was shown as 7.50mm but not edited, so OK must leave its value alone.
    EXPECT_DOUBLE_EQ(s.m_gridY, 7.5);
    EXPECT_DOUBLE_EQ(s.m_stepY, 0.25);
    // The edition shows a fixed-look orthogonal grid: what it cannot show is put back.
    EXPECT_EQ(s.m_gridMinDensity, 500);
    EXPECT_EQ(s.m_gridAngleKind, kGridOrthogonal);
    EXPECT_DOUBLE_EQ(s.m_yAxisAngle, 90.0);
    EXPECT_TRUE(doc.IsModified());
}

// Each row spoils one field, expects exactly one message and the focus on that field, and then
// corrects the value in the same open dialog. That shows a refusal leaves the dialog usable and
// not just open.
TEST_F(SetupCommandTest, GridDialogRefusesEachBadValueWithItsMessageAndFocus)
{
    struct Case {
        UINT control;
        const char* typed;
        UINT message;
        UINT focus;
    };
    const Case cases[] = {
        {kCtlGridX, "0", kSetupMsgBadLength, kCtlGridX},
        {kCtlGridY, "abc", kSetupMsgBadLength, kCtlGridY},
        {kCtlStepX, "-1", kSetupMsgBadLength, kCtlStepX},
        {kCtlStepY, "", kSetupMsgBadLength, kCtlStepY},
        {kCtlGridX, "20000000", kSetupMsgBadLength, kCtlGridX},   // past what the drawing's file holds
        {kCtlGridDensity, "0.9", kMsgGridDensity, kCtlGridDensity},
        {kCtlGridDensity, "501", kMsgGridDensity, kCtlGridDensity},
        {kCtlGridDensity, "many", kMsgGridDensity, kCtlGridDensity},
    };
    for (const Case& c : cases) {
        // Set to something other than the 4 typed below, so that the check after the run proves
        // this round's OK stored it and not an earlier one.
        doc.m_drawSet.m_gridX = 10;
        answers.Clear();
        Run(setupcmd::kGridCoordinates, [&](CDialog& d, CDialogDriver& drive) {
            drive.SetText(c.control, c.typed);
            drive.PressOK();
            EXPECT_FALSE(d.IsEnded()) << c.typed;
            EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{c.message}) << c.typed;
            EXPECT_TRUE(HasFocus(d.GetDlgItem(c.focus))) << c.typed;
            // A good value then passes.
            drive.SetText(c.control, c.control == kCtlGridDensity ? "8" : "3");
            // Typed last on purpose: in the rows where Grid X is the bad field it replaces the 3
            // just entered, so each row ends with the same expected value of 4.
            drive.SetText(kCtlGridX, "4");
            drive.PressOK();
            EXPECT_TRUE(d.IsEnded()) << c.typed;
            return IDOK;
        });
        EXPECT_DOUBLE_EQ(doc.m_drawSet.m_gridX, 4) << c.typed;
    }
}

// The angle between the axes is judged as between lines, not directions, so 180 degrees apart is
// as bad as 0. For 10 and 186 the difference is 176, only 4 short of a straight line, and is
// refused; 10 and 200 differ by 190, which is 10 past it, and pass. For 2 and 358 the difference
// of 356 is 4 short of a full turn.
TEST_F(SetupCommandTest, GridAxesCloserThanFiveDegreesAreRefused)
{
    struct Case {
        const char* x;
        const char* y;
        bool accepted;
    };
    const Case cases[] = {{"0", "180", false}, {"0", "3", false}, {"10", "200", true}, {"10", "186", false}, {"0", "170", true},
                          {"2", "358", false}, {"zz", "90", false}};
    for (const Case& c : cases) {
        answers.Clear();
        // The dialog is opened directly, not through a command, so the checks below read what OK
        // left in its Values before anything is stored in the drawing.
        CGridDlg dlg;
        dlg.Units = &doc.m_drawSet.m_units;
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            drive.Click(kCtlGridCustom);
            EXPECT_TRUE(drive.IsEnabled(kCtlGridAngleX));
            EXPECT_EQ(drive.Text(kCtlGridAngleX), "");
            drive.SetText(kCtlGridAngleX, c.x);
            drive.SetText(kCtlGridAngleY, c.y);
            drive.PressOK();
            EXPECT_EQ(d.IsEnded() == TRUE, c.accepted) << c.x << " " << c.y;
            if (!c.accepted) {
                EXPECT_TRUE(HasFocus(d.GetDlgItem(kCtlGridAngleX))) << c.x << " " << c.y;
            }
            // A refused dialog is still open at this point, and Cancel is what lets DoModal
            // return.
            return d.IsEnded() ? IDOK : IDCANCEL;
        });
        dlg.DoModal();
        if (c.accepted) {
            EXPECT_TRUE(answers.ShownIds().empty());
            EXPECT_EQ(dlg.Values.angleMode, 3);
            EXPECT_EQ(dlg.Values.coordMode, 1);
        } else {
            // The row that starts with z is the one that is not a number at all. It gets the
            // message for a bad angle, and the others get the one for axes too close together.
            const UINT expected = c.x[0] == 'z' ? UINT(kSetupMsgBadAngle) : UINT(IDS_GRID_ANGLE_TOO_SMALL);
            EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{expected}) << c.x << " " << c.y;
        }
    }
}

// Ticking one lock clears the other. Clearing the lock that is on normally leaves both off, as in
// the second row, but with force lock set the other one takes over: a click on Grid Lock then
// gives 0 and 1.
TEST_F(SetupCommandTest, GridLocksExcludeEachOtherAndForceLockKeepsOneOn)
{
    struct Case {
        int force;
        UINT click;
        int gridLock, stepLock;
    };
    // Starting with Grid Lock on and Step Lock off.
    const Case cases[] = {{0, kCtlStepLock, 0, 1}, {0, kCtlGridLock, 0, 0}, {1, kCtlGridLock, 0, 1}};
    for (const Case& c : cases) {
        // Both locks are put back for each row because the run before has stored its own result in
        // them.
        doc.m_drawSet.m_gridLock = 1;
        doc.m_drawSet.m_stepLock = 0;
        frame.m_display.m_forceLock = c.force;
        Run(setupcmd::kGridAndStepShort, [&](CDialog&, CDialogDriver& drive) {
            drive.Click(c.click);
            return IDOK;
        });
        EXPECT_EQ(doc.m_drawSet.m_gridLock, c.gridLock) << c.force << " " << c.click;
        EXPECT_EQ(doc.m_drawSet.m_stepLock, c.stepLock) << c.force << " " << c.click;
    }
}

// Two kinds of change are kept apart here. What the command itself does before its dialog opens,
// showing the grid or turning its lock on, survives Cancel; what is done inside the dialog, even
// Set Default, is lost.
TEST_F(SetupCommandTest, GridCancelAfterSetDefaultChangesNothingButTheAidButtonsStayOn)
{
    CDrawSet& s = doc.m_drawSet;
    s.m_gridX = 3;
    s.m_gridVisible = 0;
    s.m_gridLock = 0;
    s.m_stepLock = 1;
    Run(setupcmd::kGridSettings, [](CDialog&, CDialogDriver& drive) {
        EXPECT_TRUE(drive.IsChecked(kCtlGridOn));   // the aid button has shown the grid
        EXPECT_EQ(drive.Text(kCtlGridX), "3.00mm");
        drive.Click(kCtlGridDefaults);
        // Set Default has changed the field on show, which makes the unchanged 3 after Cancel a
        // real check.
        EXPECT_NE(drive.Text(kCtlGridX), "3.00mm");
        return IDCANCEL;
    });
    EXPECT_DOUBLE_EQ(s.m_gridX, 3);
    EXPECT_EQ(s.m_gridVisible, 1);
    Run(setupcmd::kGridLockSettings, [](CDialog&, CDialogDriver&) { return IDCANCEL; });
    EXPECT_EQ(s.m_gridLock, 1);
    // The step lock was on at the start. Turning the grid lock on cleared it, as the two exclude
    // each other on this path too.
    EXPECT_EQ(s.m_stepLock, 0);
    // Neither the aid switches nor the cancelled dialogs may mark the document as changed.
    EXPECT_FALSE(doc.IsModified());
}

// ---- Attach -------------------------------------------------------------------------------

TEST_F(SetupCommandTest, AttachDialogStoresTheOptionsAndTargetOnlyAfterOk)
{
    CAttach& a = doc.m_drawSet.m_attach;
    a.m_endPoints = 1;
    a.m_nodes = 1;
    a.m_tangent = 0;
    a.SetTargetSize(5);
    Run(setupcmd::kAttach, [](CDialog& d, CDialogDriver& drive) {
        EXPECT_EQ(d.GetTemplateId(), kAttachTemplate);
        EXPECT_EQ(drive.Text(kCtlAttachTarget), "5");
        EXPECT_TRUE(drive.IsChecked(kCtlAttachEndPoints));
        EXPECT_TRUE(SaveWindowImage(d, OSTRELA_TEST_OUTPUT "/setup_attach_18257.png"));
        drive.Click(kCtlAttachEndPoints);
        drive.Click(kCtlAttachTangent);
        // 100 is the highest size allowed, so this also checks that the upper limit itself is
        // accepted.
        drive.SetText(kCtlAttachTarget, "100");
        drive.PressOK();
        EXPECT_TRUE(d.IsEnded());
        return IDOK;
    });
    EXPECT_EQ(a.m_endPoints, 0);
    EXPECT_EQ(a.m_nodes, 0);   // the node option follows the end points
    EXPECT_EQ(a.m_tangent, 1);
    EXPECT_EQ(a.m_targetSize, 100);
    // The whole screen height is the target's side: half of it either way.
    EXPECT_EQ(a.m_targetPixels, PickEnvironment().screenHeight / 2);
}

TEST_F(SetupCommandTest, AttachTargetOutsideOneToHundredIsRefusedAndNothingIsStored)
{
    CAttach& a = doc.m_drawSet.m_attach;
    // The values lie just outside each limit, 0 and 101, or are no whole number: a word, a
    // fraction and an empty field. Unlike the grid density, 2.5 is refused here and not cut down
    // to 2.
    for (const char* typed : {"0", "101", "x", "2.5", ""}) {
        a.m_tangent = 0;
        a.SetTargetSize(5);
        answers.Clear();
        Run(setupcmd::kAttachShort, [&](CDialog& d, CDialogDriver& drive) {
            // A valid edit made beside the bad one. It must not reach the settings either, which
            // shows that nothing is stored field by field before the whole dialog has passed.
            drive.Click(kCtlAttachTangent);
            drive.SetText(kCtlAttachTarget, typed);
            drive.PressOK();
            EXPECT_FALSE(d.IsEnded()) << typed;
            EXPECT_TRUE(HasFocus(d.GetDlgItem(kCtlAttachTarget))) << typed;
            return IDCANCEL;
        });
        // An ASSERT and not an EXPECT, because the first message is read by index below and an
        // empty list would be read out of bounds.
        ASSERT_EQ(answers.Shown().size(), 1u) << typed;
        EXPECT_EQ(a.m_tangent, 0) << typed;
        EXPECT_EQ(a.m_targetSize, 5) << typed;
        // Out of range and not a whole number alike are told the limits.
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{AFX_IDP_PARSE_INT_RANGE}) << typed;
        EXPECT_NE(std::string(answers.Shown()[0].text.c_str()).find("between 1 and 100"), std::string::npos)
            << answers.Shown()[0].text.c_str();
    }
}

TEST_F(SetupCommandTest, AttachButtonSettingsTurnAttachOnEvenWhenCancelled)
{
    doc.m_drawSet.m_attach.m_attachOn = 0;
    // The tick is already there when the dialog opens, so the command turns Attach on first.
    // Cancel gives up only the edits made in the dialog and leaves the switch on.
    Run(setupcmd::kAttachSettings, [](CDialog&, CDialogDriver& drive) {
        EXPECT_TRUE(drive.IsChecked(kCtlAttachOn));
        return IDCANCEL;
    });
    EXPECT_EQ(doc.m_drawSet.m_attach.m_attachOn, 1);
}

TEST_F(SetupCommandTest, AttachOptionNotOfferedIsHiddenAndKept)
{
    CAttachDlg dlg;
    dlg.OfferPads = 0;
    // Starts at 0 while the hidden box is ticked below, so a value read from that box on OK would
    // show up as 1.
    dlg.Values.pads = 0;
    CModalDialogHook hook([](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_FALSE(drive.IsVisible(kCtlAttachPads));
        // The box is set directly, as a user has no way to click a control that is not visible.
        d.CheckDlgButton(kCtlAttachPads, 1);
        drive.PressOK();
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.Values.pads, 0);
}

// ---- Coordinate origin ----------------------------------------------------------------------

TEST_F(SetupCommandTest, OriginDialogTakesATypedPointOrStartsTheOriginTool)
{
    CDrawSet& s = doc.m_drawSet;
    s.m_origin = CDPoint(12, 34);
    Run(setupcmd::kOrigin, [](CDialog& d, CDialogDriver& drive) {
        EXPECT_EQ(drive.Text(kCtlOriginX), "12.00mm");
        drive.SetText(kCtlOriginX, "-7");
        drive.PressOK();
        EXPECT_TRUE(d.IsEnded());
        return IDOK;
    });
    EXPECT_DOUBLE_EQ(s.m_origin.x, -7);
    EXPECT_DOUBLE_EQ(s.m_origin.y, 34);

    // Nonsense in X does not stop "Locate new origin now".
    Run(setupcmd::kOrigin, [](CDialog& d, CDialogDriver& drive) {
        drive.SetText(kCtlOriginX, "nonsense");
        // Locate closes the dialog without parsing the fields. The unreadable X therefore raises
        // no refusal, and the origin keeps the -7 of the first run until a point is picked.
        drive.Click(kCtlOriginLocate);
        EXPECT_TRUE(d.IsEnded());
        return IDOK;
    });
    EXPECT_EQ(dialogs, 1);
    EXPECT_DOUBLE_EQ(s.m_origin.x, -7);

    // Set Default then OK puts the origin at the media's corner; a bad value is refused first.
    answers.Clear();
    Run(setupcmd::kOrigin, [&](CDialog& d, CDialogDriver& drive) {
        drive.SetText(kCtlOriginY, "?");
        drive.PressOK();
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_INVALID_VALUE});
        EXPECT_TRUE(HasFocus(d.GetDlgItem(kCtlOriginY)));
        // The default replaces the text in the fields, including the question mark that was just
        // refused, and so the next OK goes through.
        drive.Click(kCtlOriginDefault);
        drive.PressOK();
        EXPECT_TRUE(d.IsEnded());
        return IDOK;
    });
    EXPECT_DOUBLE_EQ(s.m_origin.x, 0);
    EXPECT_DOUBLE_EQ(s.m_origin.y, 0);
}

// ---- Drawing scale ----------------------------------------------------------------------------

TEST_F(SetupCommandTest, ScaleIsNormalisedToOneAndNamedByItsPreset)
{
    StandardScales().SetStandard();
    CDrawSet& s = doc.m_drawSet;
    // Find the standard list's 1:50, which a typed 10 : 500 must be recognised as.
    CString name50;
    for (POSITION pos = StandardScales().GetHeadPosition(); pos;) {
        const CScale* scale = StandardScales().GetScale(pos);
        if (scale->m_num == 1.0 && scale->m_den == 50.0)
            name50 = scale->m_name;
    }
    // The name must have been found before the rows are compared. Each row starts with an empty
    // scale name, so an empty name50 would equal the name of a scale without a preset and turn the
    // comparison round.
    ASSERT_FALSE(name50.IsEmpty());
    struct Case {
        const char* media;
        const char* world;
        double num, den;
        bool named;
    };
    // Both sides are divided by the same number so that the one smaller in size becomes 1. 10 :
    // 500 is divided by 10 and gives 1 : 50, -1 : 4 is divided by -1 and gives 1 : -4, and 2 : 1
    // stays as it is.
    const Case cases[] = {{"2", "1", 2, 1, false}, {"1", "50", 1, 50, true}, {"10", "500", 1, 50, true},
                          {"-1", "4", 1, -4, false}};
    for (const Case& c : cases) {
        // Name and scale are reset because the second and third rows expect the same result, and
        // the third would otherwise pass on what the second left behind.
        s.m_scaleName = CString();
        s.m_scaleNum = s.m_scaleDen = 1.0;
        Run(setupcmd::kScale, [&](CDialog& d, CDialogDriver& drive) {
            drive.SetText(kCtlScaleMedia, c.media);
            drive.SetText(kCtlScaleWorld, c.world);
            EXPECT_EQ(drive.Text(kCtlScalePreset), "") << c.media;   // a typed scale has no preset
            drive.PressOK();
            EXPECT_TRUE(d.IsEnded()) << c.media;
            return IDOK;
        });
        EXPECT_DOUBLE_EQ(s.m_scaleNum, c.num) << c.media << ":" << c.world;
        EXPECT_DOUBLE_EQ(s.m_scaleDen, c.den) << c.media << ":" << c.world;
        EXPECT_EQ(s.m_scaleName == name50, c.named) << c.media << ":" << c.world;
    }
}

// The frame as a setup command meets it, keeping the commands the command sends on.
class CommandsSentFrame : public ToolFrame {
public:
    using ToolFrame::ToolFrame;
    // Records the id and still carries the command out. Run sends its own command to the fixture's
    // frame, so that one does not appear here; only what is sent on through the document's frame
    // link does.
    void SendCommand(UINT id) override
    {
        sent.push_back(id);
        ToolFrame::SendCommand(id);
    }
    std::vector<UINT> sent;
};

TEST_F(SetupCommandTest, ScaleFromOneToTwoDoublesTheGridAndAZeroIsRefused)
{
    CommandsSentFrame sentFrame(doc);
    // The linked frame is a local and dies before the fixture's document, so the link must go back
    // to the fixture's frame at the end. An ASSERT added in between would return early and skip
    // that.
    doc.SetFrameLink(&sentFrame);
    StandardScales().SetStandard();
    CDrawSet& s = doc.m_drawSet;
    s.m_scaleNum = s.m_scaleDen = 1.0;
    doc.UpdateSheetGeometry(TRUE);
    s.m_gridX = 10;
    s.m_stepX = 1;
    answers.Clear();
    Run(setupcmd::kScale, [&](CDialog& d, CDialogDriver& drive) {
        EXPECT_EQ(d.GetTemplateId(), kScaleTemplate);
        EXPECT_TRUE(SaveWindowImage(d, OSTRELA_TEST_OUTPUT "/setup_scale_187.png"));
        drive.SetText(kCtlScaleMedia, "");
        drive.SetText(kCtlScaleWorld, "2");
        drive.PressOK();
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{kMsgInvalidScale});
        EXPECT_TRUE(HasFocus(d.GetDlgItem(kCtlScaleMedia)));
        // Only the refused field is typed again: the 2 entered in the other field has survived the
        // refusal.
        drive.SetText(kCtlScaleMedia, "1");
        drive.PressOK();
        return IDOK;
    });
    EXPECT_DOUBLE_EQ(s.m_scaleDen, 2);
    // Grid and step keep their size on paper. Going from 1:1 to 1:2 doubles the drawing units per
    // millimetre of media, so 10 becomes 20 and the step of 1 becomes 2.
    EXPECT_DOUBLE_EQ(s.m_gridX, 20);
    EXPECT_DOUBLE_EQ(s.m_stepX, 2);
    EXPECT_TRUE(doc.IsModified());
    // The page, twice as large in drawing units, is shown whole.
    EXPECT_EQ(sentFrame.sent, std::vector<UINT>{setupcmd::kZoomMedia});
    doc.SetFrameLink(&frame);
}

// A new scale shows the page whole again: the design guide of a board typed as its board area,
// the media of any other sheet; the guide lies at its offsets on the scaled sheet.
TEST_F(SetupCommandTest, ANewScaleShowsTheLayoutsGuideOrItsMedia)
{
    CommandsSentFrame sentFrame(doc);
    doc.SetFrameLink(&sentFrame);
    StandardScales().SetStandard();
    CDrawSet& s = doc.m_drawSet;
    CShPreset& sheet = s.m_sheet;
    sheet.m_width = 300;
    sheet.m_height = 200;
    sheet.m_guideX = 10;
    sheet.m_guideY = 20;
    sheet.m_guideWidth = 100;
    sheet.m_guideHeight = 50;
    for (const int source : {kLayoutSourceBoardArea, 0}) {
        s.m_layoutSource = source;
        // Each round must start from 1:1, or the second would find the 1:2 stored by the first and
        // have no new scale to apply.
        s.m_scaleNum = s.m_scaleDen = 1.0;
        sentFrame.sent.clear();
        Run(setupcmd::kScale, [&](CDialog&, CDialogDriver& drive) {
            drive.SetText(kCtlScaleMedia, "1");
            drive.SetText(kCtlScaleWorld, "2");
            drive.PressOK();
            return IDOK;
        });
        // All sheet lengths are doubled by the scale of 1:2. Left is 10 * 2 = 20, right is (10 +
        // 100) * 2 = 220, bottom is 20 * 2 = 40 and top is (20 + 50) * 2 = 140, in the order left,
        // top, right, bottom.
        EXPECT_TRUE(doc.m_areaRect.Equals(CDRect(20, 140, 220, 40))) << source;
        EXPECT_TRUE(doc.m_sheetRect.Equals(CDRect(0, 400, 600, 0))) << source;
        // Relies on kLayoutSourceBoardArea not being 0, the value used in the loop for any other
        // sheet.
        const UINT zoom = source ? setupcmd::kZoomDesignGuide : setupcmd::kZoomMedia;
        EXPECT_EQ(sentFrame.sent, std::vector<UINT>{zoom}) << source;
    }
    doc.SetFrameLink(&frame);
}

TEST_F(SetupCommandTest, ChoosingAPresetShowsItsValues)
{
    CScaleDlg dlg;
    dlg.Units = &doc.m_drawSet.m_units;
    dlg.Presets = {{"1:1", 1, 1}, {"1:50", 1, 50}};
    dlg.PresetName = "1:1";
    dlg.MediaText = "1";
    dlg.WorldText = "1";
    CModalDialogHook hook([](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_EQ(drive.Text(kCtlScalePreset), "1:1");
        drive.SelectItem(kCtlScalePreset, 1);
        EXPECT_EQ(drive.Text(kCtlScaleMedia), "1mm");
        EXPECT_EQ(drive.Text(kCtlScaleWorld), "50mm");
        drive.PressOK();
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.PresetName, "1:50");
    // The ratio is compared and not the two lengths, as only the ratio makes the scale.
    EXPECT_DOUBLE_EQ(dlg.World / dlg.Media, 50);
}

// ---- Print and output offsets ------------------------------------------------------------------

TEST_F(SetupCommandTest, PrintOptionsAndCncOffsetEditTheProgramsOffsets)
{
    CSetupOptions& o = SetupOptions();
    // The options are reached by reference and outlive the test, so a copy is kept and put back on
    // the last line. The checks in between are EXPECTs, which let the test run on to that line.
    const CSetupOptions saved = o;
    o.printOffsetX = 1.5;
    o.printOffsetY = 0;
    o.fineLineMode = kFineLineAsIs;
    o.fineLineWidth = 0.3;
    o.outputOffsetX = 4;
    answers.Clear();
    Run(setupcmd::kPrintOptionsSetup, [&](CDialog& d, CDialogDriver& drive) {
        EXPECT_EQ(d.GetTemplateId(), kPrintOffsetTemplate);
        EXPECT_TRUE(drive.IsChecked(kCtlFineLineAsIs));
        // Entered before the bad width and never typed again, so the -2 found at the end shows
        // that the refusal kept the other edits. It also shows that an offset may be negative.
        drive.SetText(kCtlOffsetY, "-2");
        drive.SetText(kCtlFineLineWidth, "wide");
        drive.PressOK();
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_INVALID_VALUE});
        EXPECT_TRUE(HasFocus(d.GetDlgItem(kCtlFineLineWidth)));
        drive.SetText(kCtlFineLineWidth, "0.8");
        drive.Click(kCtlFineLineThick);
        drive.PressOK();
        EXPECT_TRUE(d.IsEnded());
        return IDOK;
    });
    EXPECT_DOUBLE_EQ(o.printOffsetX, 1.5);   // shown and left as it was
    EXPECT_DOUBLE_EQ(o.printOffsetY, -2);
    EXPECT_EQ(o.fineLineMode, kFineLineThick);
    EXPECT_DOUBLE_EQ(o.fineLineWidth, 0.8);

    Run(setupcmd::kCncOffset, [](CDialog& d, CDialogDriver& drive) {
        EXPECT_EQ(d.GetTemplateId(), kCncOffsetTemplate);
        EXPECT_FALSE(drive.Exists(kCtlFineLineWidth));
        drive.SetText(kCtlOffsetX, "9");
        return IDCANCEL;
    });
    EXPECT_DOUBLE_EQ(o.outputOffsetX, 4);
    Run(setupcmd::kCncOffsetSetup, [](CDialog&, CDialogDriver& drive) {
        drive.SetText(kCtlOffsetX, "9");
        drive.PressOK();
        return IDOK;
    });
    EXPECT_DOUBLE_EQ(o.outputOffsetX, 9);
    // The offset dialog for CNC has no fine line controls, and its OK must not overwrite the mode
    // chosen in the print dialog.
    EXPECT_EQ(o.fineLineMode, kFineLineThick);
    o = saved;
}

// ---- Cursor -------------------------------------------------------------------------------------

TEST_F(SetupCommandTest, CursorTypeBringsItsSizeAndColoursTakeOnlyAConfirmedChoice)
{
    CDrawDisplay& d = frame.m_display;
    d.SetCursorType(kCursorSmallCross);
    d.m_cursorColour = RGB(1, 2, 3);
    d.m_cursorFillColour = RGB(4, 5, 6);
    d.m_cursorColourMode = 0;
    // The custom colours are static in the colour dialog class and keep what earlier dialogs put
    // there. All are blacked out and one slot is marked, so the mark can be recognised in the
    // drawing afterwards.
    CColorDialog::clrSavedCustom.fill(RGB(0, 0, 0));
    CColorDialog::clrSavedCustom[2] = RGB(7, 7, 7);
    int colourDialogs = 0;
    CModalDialogHook hook([&](CDialog& dlg) {
        // Clicking a colour button opens a colour dialog from within the cursor dialog's script,
        // so this hook is entered again. Both times red is set as the result, and only the answer
        // differs: OK for the cursor colour, Cancel for the fill, which must therefore keep its
        // old value.
        if (auto* colour = dynamic_cast<CColorDialog*>(&dlg)) {
            colour->SetResult(RGB(200, 0, 0));
            return ++colourDialogs == 1 ? IDOK : IDCANCEL;   // the fill colour is given up
        }
        CDialogDriver drive(dlg);
        EXPECT_TRUE(drive.IsChecked(kCtlCursorSmallCross));
        EXPECT_TRUE(drive.IsChecked(kCtlCursorMatchColour));
        EXPECT_TRUE(SaveWindowImage(dlg, OSTRELA_TEST_OUTPUT "/setup_cursor_197.png"));
        drive.Click(kCtlCursorCrossHairs);
        EXPECT_FALSE(drive.IsChecked(kCtlCursorSmallCross));
        drive.Click(kCtlCursorFixedColour);
        drive.Click(kCtlCursorColour);
        drive.Click(kCtlCursorFillColour);
        drive.PressOK();
        return IDOK;
    });
    frame.SendCommand(setupcmd::kCursor);
    EXPECT_EQ(d.m_cursorType, kCursorCrossHairs);
    // The cursor's size comes with its type: choosing cross hairs makes it as wide as the screen,
    // with no size typed.
    EXPECT_EQ(d.m_cursorWidth, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(d.m_cursorColourMode, 1);
    EXPECT_EQ(d.m_cursorColour, RGB(200, 0, 0));
    EXPECT_EQ(d.m_cursorFillColour, RGB(4, 5, 6));
    EXPECT_EQ(doc.m_drawSet.m_customColours[2], RGB(7, 7, 7));
}

TEST_F(SetupCommandTest, CursorCancelAfterSetDefaultsKeepsTheCursorButStoresCustomColours)
{
    CDrawDisplay& d = frame.m_display;
    d.SetCursorType(kCursorDot);
    d.m_jumpToAttach = 0;
    CColorDialog::clrSavedCustom.fill(RGB(0, 0, 0));
    CColorDialog::clrSavedCustom[0] = RGB(9, 9, 9);
    Run(setupcmd::kCursor, [](CDialog&, CDialogDriver& drive) {
        drive.Click(kCtlCursorDefaults);
        EXPECT_TRUE(drive.IsChecked(kCtlCursorSmallCross));
        EXPECT_FALSE(drive.IsChecked(kCtlCursorDot));
        return IDCANCEL;
    });
    EXPECT_EQ(d.m_cursorType, kCursorDot);
    EXPECT_EQ(d.m_jumpToAttach, 0);
    // Custom colours are copied to the drawing even when the cursor dialog is cancelled, while the
    // cursor's own settings stay as they were.
    EXPECT_EQ(doc.m_drawSet.m_customColours[0], RGB(9, 9, 9));
}

}  // namespace

// ---- Operation Setup ---------------------------------------------------------------------

namespace {

TEST_F(SetupCommandTest, OperationSetupShowsTheOptionsAndOkStoresThem)
{
    CDrawDisplay& d = frame.m_display;
    d.SetDefaults();
    d.m_printVector = 1;
    d.m_printArcs = 1;
    d.m_metaBitmap = 2;
    // The field and its tick box have opposite senses: keeping text at 0 shows as "explode text"
    // ticked.
    d.m_printKeepText = 0;
    d.m_cncTightness = 0.5;
    Run(setupcmd::kOperation, [&](CDialog& dlg, CDialogDriver& drive) {
        EXPECT_EQ(dlg.GetWindowText(), "Operation Setup");
        SaveWindowImage(dlg, (TestOutputFolder("document") / "operation_setup_20260.png").string().c_str());
        EXPECT_EQ(drive.Text(kCtlWinOpCncTightness), "0.500mm");
        EXPECT_TRUE(drive.IsChecked(kCtlWinOpExplodeText));
        // Printer tightness: locked while arcs go to the driver in a mode other than the first.
        EXPECT_FALSE(drive.IsEnabled(kCtlWinOpPrinterTightness));
        drive.SelectItem(kCtlWinOpPrinterVector, 0);
        EXPECT_TRUE(drive.IsEnabled(kCtlWinOpPrinterTightness));
        drive.Click(kCtlWinOpPrinterArcs);
        // Mode index 2 would lock the field if arcs still went to the driver. With arcs just
        // switched off it stays open, so both conditions are needed for the lock.
        drive.SelectItem(kCtlWinOpPrinterVector, 2);
        EXPECT_TRUE(drive.IsEnabled(kCtlWinOpPrinterTightness));
        // End points have no meaning in the third metafile vector mode.
        EXPECT_TRUE(drive.IsEnabled(kCtlWinOpMetafileEndPoints));
        drive.SelectItem(kCtlWinOpMetafileVector, 2);
        EXPECT_FALSE(drive.IsEnabled(kCtlWinOpMetafileEndPoints));
        drive.SelectItem(kCtlWinOpRenderModes + 5, 0);   // metafile bitmap: Mode 1
        drive.Click(kCtlWinOpRightButton + 2);
        drive.SetText(kCtlWinOpCncTightness, "1.25");
        drive.PressOK();
        // PressOK has already ended the dialog and stored the options, so this answer no longer
        // matters, as the checks below show.
        return IDCANCEL;
    });
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(d.m_printVector, 2);
    EXPECT_EQ(d.m_printArcs, 0);
    EXPECT_EQ(d.m_metaVector, 2);
    // Bitmap modes are stored counting from 1, so item 0 gives 1. The vector modes above are
    // stored as the item index itself, where item 2 gives 2.
    EXPECT_EQ(d.m_metaBitmap, 1);
    EXPECT_EQ(d.m_rightButtonUse, 2);
    EXPECT_DOUBLE_EQ(d.m_cncTightness, 1.25);
    EXPECT_EQ(d.m_exportTightness, d.m_metaTightness);
}

TEST_F(SetupCommandTest, OperationSetupRefusesTheFirstBadTightnessInOrder)
{
    CDrawDisplay& d = frame.m_display;
    d.SetDefaults();
    d.m_cncTightness = 0.5;
    struct Case {
        const char* cnc;
        const char* printer;
        const char* metafile;
        UINT refused;   // 0: accepted
    };
    // The second row has two bad fields and must stop at the CNC one, which is checked before the
    // metafile one. The last row holds both ends of the accepted range, 0.01 and 99999, while
    // 100000 in the third row is just past it.
    const Case cases[] = {
        {"0.5", "0.1", "0", kCtlWinOpMetafileTightness},
        {"x", "0.1", "0", kCtlWinOpCncTightness},
        {"0.5", "100000", "0.1", kCtlWinOpPrinterTightness},
        {"0.01", "99999", "0.1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cnc);
        d.m_cncTightness = 0.5;
        answers.Clear();
        Run(setupcmd::kOperation, [&](CDialog& dlg, CDialogDriver& drive) {
            if (dynamic_cast<CWinOpDlg*>(&dlg) == nullptr)
                return IDOK;   // the report of a bad number
            drive.SetText(kCtlWinOpCncTightness, c.cnc);
            drive.SetText(kCtlWinOpPrinterTightness, c.printer);
            drive.SetText(kCtlWinOpMetafileTightness, c.metafile);
            drive.PressOK();
            EXPECT_EQ(dlg.IsEnded() != 0, c.refused == 0);
            if (c.refused) {
                EXPECT_TRUE(HasFocus(dlg.GetDlgItem(c.refused)));
            }
            return IDCANCEL;
        });
        EXPECT_DOUBLE_EQ(d.m_cncTightness, c.refused ? 0.5 : 0.01);
    }
}

TEST_F(SetupCommandTest, OperationSetupShowsAndLimitsTightnessInTheDrawingsUnit)
{
    struct Case {
        const char* unit;
        const char* shown;      // 25.4 mm as the field shows it
        const char* entered;    // taken in the field's unit
        double taken;           // mm
        const char* limits;     // the report of a value out of range
    };
    const Case cases[] = {
        {"Inches", "1.0000in", "0.5", 12.7, "0.0004in 3936.9685in"},
        {"Millimetres", "25.400mm", "0.5", 0.5, "0.010mm 99999.000mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        doc.m_drawSet.m_units.SelectLengthUnitByName(c.unit);
        CDrawDisplay& d = frame.m_display;
        d.SetDefaults();
        d.m_cncTightness = 25.4;
        std::vector<CString> limits;
        Run(setupcmd::kOperation, [&](CDialog& dlg, CDialogDriver& drive) {
            if (dynamic_cast<CWinOpDlg*>(&dlg) == nullptr) {
                // This branch runs inside the first PressOK below, when the 0 is refused and the
                // report opens over the dialog. OK closes the report, and the script then goes on
                // in the dialog, which is still open.
                limits.push_back(drive.Text(kInvNoLowerText) + " " + drive.Text(kInvNoUpperText));
                return IDOK;
            }
            EXPECT_EQ(drive.Text(kCtlWinOpCncTightness), c.shown);
            drive.SetText(kCtlWinOpCncTightness, "0");
            drive.PressOK();
            drive.SetText(kCtlWinOpCncTightness, c.entered);
            drive.PressOK();
            return IDCANCEL;
        });
        // Exactly one entry is expected, so the second value must have been accepted without
        // another report.
        EXPECT_EQ(limits, std::vector<CString>{c.limits});
        EXPECT_NEAR(d.m_cncTightness, c.taken, 1e-9);
    }
}

}  // namespace

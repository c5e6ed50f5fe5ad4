// The line tool dialogs: fields left for the mouse, refusals with their messages, the modal
// and the permanently-on-screen runs, and a picture of each dialog.
#include <QApplication>

#include "dialogs/tools/linedlg.h"
#include "dialogtestenv.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "platform/ui/dialogdriver.h"
#include "platform/ui/uitypes.h"

namespace {

// Plays a scripted user at three line dialogs. A test gives a dialog its units, a separate state
// object and starting numbers, types into it from a modal hook or through a window made with
// Create, and then reads the outcome in three places: the numbers in the dialog, the free flags in
// the state, and the message ids gathered in answers. The state must be linked with SetState
// before the dialog opens, because it decides whether a field starts empty, filled or not
// applicable. Dialogs that stay on screen report to the frame instead of returning a result.
constexpr int kNoMessage = 0;

class LineDlgTest : public UnitsDialogTest {
protected:
    // The expectations compare field texts literally, so precision, decimal character and unit
    // display are pinned here: 42.5 then shows as 42.50 and 90 as 90.0. The base SetUp runs first
    // so that these selections are the ones that last.
    void SetUp() override
    {
        UnitsDialogTest::SetUp();
        units.SelectLengthUnitByName("Millimetres");
        units.SelectLengthPrecisionByName("0.01");
        units.SelectAngleUnitByName("Degrees");
        units.SelectAnglePrecisionByName("0.1");
        units.SetShowUnit(FALSE);
        units.SetDecimalChar('.');
    }
    // Runs the Line Settings dialog modally for a tool, typing the two texts and pressing OK,
    // then Cancel when OK was refused.
    int RunLine(int tool, const char* length, const char* angle)
    {
        // Clears what the previous row left in the shared state; otherwise a length accepted in
        // one row would still be marked as given in the next.
        state.ResetForTool(tool);
        CLineDlg dlg(frame);
        dlg.Units = &units;
        dlg.SetState(&state);
        // These two numbers double as markers: a free or refused field leaves them alone, so the
        // tables expect 100.0 and 0.0 wherever nothing was stored.
        dlg.m_length = 100.0;
        dlg.m_angle = 0.0;
        // DoModal reports IDOK once PressOK is accepted, even though the hook goes on to return
        // IDCANCEL; that return value counts only while the dialog is still up.
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            drive.SetText(kCtlLength, length);
            if (drive.IsEnabled(kCtlLineAngle))
                drive.SetText(kCtlLineAngle, angle);
            // A refused OK leaves the dialog up, and the user gives up with Cancel.
            drive.PressOK();
            return IDCANCEL;
        });
        const int result = dlg.DoModal();
        length_ = dlg.m_length;
        angle_ = dlg.m_angle;
        return result;
    }
    // Gives the newest id of the whole test, not of the last dialog. An old id is still returned
    // after a run without messages, so the tests also compare the number of ids before and after.
    UINT LastMessage() const
    {
        const auto ids = answers.ShownIds();
        return ids.empty() ? kNoMessage : ids.back();
    }

    CLineDlgState state;
    double length_ = 0.0;
    double angle_ = 0.0;
};

TEST_F(LineDlgTest, LineSettingsAcceptsFreeFieldsOnlyWhereTheToolAllowsThem)
{
    struct Case {
        int tool;
        const char* length;
        const char* angle;
        int result;
        UINT message;
        int lengthFree, angleFree;
        double lengthValue, angleValue;
    };
    // For the single line tool an empty text and N/A both mean free, so N/A with 30 ends with the
    // length flag at 1 and the length still 100.0. The row with -3 and 10 shows a good angle
    // dropped along with the bad length: its flag stays 1 and the angle 0.0. The tool that needs
    // both values keeps both flags at 0 and refuses an empty field.
    const Case cases[] = {
        {kToolSingleLine, "", "", IDOK, kNoMessage, 1, 1, 100.0, 0.0},
        {kToolSingleLine, "N/A", "30", IDOK, kNoMessage, 1, 0, 100.0, 30.0},
        {kToolSingleLine, "25", "", IDOK, kNoMessage, 0, 1, 25.0, 0.0},
        {kToolSingleLine, "0", "", IDCANCEL, kMsgInvalidLength, 1, 1, 100.0, 0.0},
        {kToolSingleLine, "-3", "10", IDCANCEL, kMsgInvalidLength, 1, 1, 100.0, 0.0},
        {kToolLinePointAngleLength, "", "10", IDCANCEL, kMsgInvalidLength, 0, 0, 100.0, 0.0},
        {kToolLinePointAngleLength, "50", "", IDCANCEL, kMsgInvalidAngle, 0, 0, 100.0, 0.0},
        {kToolLinePointAngleLength, "50", "east", IDCANCEL, kMsgInvalidAngle, 0, 0, 100.0, 0.0},
        {kToolLinePointAngleLength, "50", "30", IDOK, kNoMessage, 0, 0, 50.0, 30.0},
        {kToolTangentOnObject, "", "", IDOK, kNoMessage, 1, 1, 100.0, 0.0},
        {kToolNormalOnObject, "12", "", IDOK, kNoMessage, 0, 1, 12.0, 0.0},
    };
    for (const Case& c : cases) {
        // The ids pile up over the loop, so a row is judged by how many it adds: none when
        // accepted, exactly one when refused.
        const size_t before = answers.ShownIds().size();
        EXPECT_EQ(RunLine(c.tool, c.length, c.angle), c.result) << c.tool << " " << c.length << " " << c.angle;
        EXPECT_EQ(answers.ShownIds().size() - before, c.message == kNoMessage ? 0u : 1u) << c.length;
        if (c.message != kNoMessage) {
            EXPECT_EQ(LastMessage(), c.message) << c.length << " " << c.angle;
        }
        EXPECT_EQ(state.m_length.isFree, c.lengthFree) << c.tool << " " << c.length;
        EXPECT_EQ(state.m_angle.isFree, c.angleFree) << c.tool << " " << c.angle;
        // A refused dialog stores nothing, not even the fields that passed.
        EXPECT_DOUBLE_EQ(length_, c.lengthValue) << c.length;
        EXPECT_DOUBLE_EQ(angle_, c.angleValue) << c.angle;
    }
}

TEST_F(LineDlgTest, FieldsThatDoNotApplyShowNotApplicableAndGivenValuesAreFormatted)
{
    // The three tools cover the three ways a field can open: not applicable, given and free. The
    // same 42.5 and 90.0 are loaded each time, so the different texts come from the tool's state
    // and not from the numbers.
    for (int tool : {kToolTangentOnObject, kToolLinePointAngleLength, kToolSingleLine}) {
        state.ResetForTool(tool);
        CLineDlg dlg(frame);
        dlg.Units = &units;
        dlg.SetState(&state);
        dlg.m_length = 42.5;
        dlg.m_angle = 90.0;
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            if (tool == kToolTangentOnObject) {
                EXPECT_FALSE(drive.IsEnabled(kCtlLineAngle));
                EXPECT_EQ(drive.Text(kCtlLineAngle), "N/A");
                EXPECT_TRUE(drive.IsEnabled(kCtlLength));
                EXPECT_EQ(drive.Text(kCtlLength), "");
            } else if (tool == kToolLinePointAngleLength) {
                EXPECT_EQ(drive.Text(kCtlLength), "42.50");
                EXPECT_EQ(drive.Text(kCtlLineAngle), "90.0");
            } else {
                EXPECT_EQ(drive.Text(kCtlLength), "");
                EXPECT_EQ(drive.Text(kCtlLineAngle), "");
            }
            return IDCANCEL;
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // The dialog's reloads are not the user's typing: the frame was never disabled.
        EXPECT_TRUE(frame->enables.empty()) << tool;
    }
}

TEST_F(LineDlgTest, PermanentlyOnScreenAppliesRestoresAndClosesThroughTheFrame)
{
    state.ResetForTool(kToolLinePointAngleLength);
    auto* dlg = new CLineDlg;
    dlg->Units = &units;
    dlg->SetState(&state);
    dlg->m_length = 100.0;
    dlg->m_angle = 0.0;
    ASSERT_TRUE(dlg->Create());
    QApplication::processEvents();
    EXPECT_EQ(state.Known, 1);
    // Filling the fields during Create must not count as typing, or the frame would be held before
    // the user had done anything.
    EXPECT_TRUE(frame->enables.empty());
    CDialogDriver drive(*dlg);

    // Typing holds the frame until OK; OK applies through the frame and leaves the dialog up.
    drive.SetText(kCtlLength, "60");
    ASSERT_FALSE(frame->enables.empty());
    EXPECT_FALSE(frame->enables.back());
    drive.PressOK();
    EXPECT_EQ(frame->commands, std::vector<UINT>{kCmdToolDialogApply});
    EXPECT_TRUE(frame->enables.back());
    EXPECT_DOUBLE_EQ(dlg->m_length, 60.0);
    EXPECT_TRUE(dlg->IsWindowVisible());

    // A refused OK tells the frame nothing and keeps the frame held.
    drive.SetText(kCtlLineAngle, "");
    drive.PressOK();
    EXPECT_EQ(frame->commands.size(), 1u);
    EXPECT_EQ(LastMessage(), static_cast<UINT>(kMsgInvalidAngle));
    EXPECT_FALSE(frame->enables.back());

    // Cancel brings back what OK last applied and stays open.
    drive.PressCancel();
    // The length returns as the text that was typed, 60 and not 60.00, while the angle, which was
    // applied as it was loaded, returns in its formatted form.
    EXPECT_EQ(drive.Text(kCtlLength), "60");
    EXPECT_EQ(drive.Text(kCtlLineAngle), "0.0");
    EXPECT_EQ(state.m_angle.isFree, 0);
    EXPECT_TRUE(frame->enables.back());
    EXPECT_EQ(frame->commands.size(), 1u);

    // The close box goes to the frame, whose document destroys the window.
    dlg->SendMessage(WM_CLOSE);
    EXPECT_EQ(frame->commands.back(), kCmdToolDialogClosed);
    dlg->DestroyWindow();
}

TEST_F(LineDlgTest, LineAtAngleLeavesOnlyTheLengthFree)
{
    struct Case {
        const char* length;
        const char* angle;
        int result;
        UINT message;
        int lengthFree;
    };
    // A refused row ends with the flag at 1 because a new state starts that way: 20 is a good
    // length, but the empty angle beside it keeps the flag from being cleared.
    const Case cases[] = {
        {"", "30", IDOK, kNoMessage, 1},
        {"20", "-30", IDOK, kNoMessage, 0},
        {"0", "30", IDCANCEL, kMsgInvalidLength, 1},
        {"20", "", IDCANCEL, kMsgInvalidAngle, 1},
    };
    for (const Case& c : cases) {
        // A new state for each row keeps the starting condition checked in the hook true; a shared
        // one would open with the length given after the row that accepts 20.
        CLineAngleLineDlgState atAngle;
        CLineAngleLineDlg dlg(frame);
        dlg.Units = &units;
        dlg.SetState(&atAngle);
        dlg.m_length = 100.0;
        dlg.m_angle = kDefaultAngleToLine;
        const size_t before = answers.ShownIds().size();
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            EXPECT_EQ(drive.Text(kCtlLength), "");   // a new selection starts with the length free
            EXPECT_EQ(drive.Text(kCtlAngleToLine), "45.0");
            drive.SetText(kCtlLength, c.length);
            drive.SetText(kCtlAngleToLine, c.angle);
            // Returning IDOK stands for pressing OK, so no PressOK is needed as in RunLine. When
            // the dialog refuses, DoModal is still expected to end with IDCANCEL.
            return IDOK;
        });
        EXPECT_EQ(dlg.DoModal(), c.result) << c.length << " " << c.angle;
        EXPECT_EQ(atAngle.m_lengthFree, c.lengthFree) << c.length;
        if (c.message != kNoMessage)
            EXPECT_EQ(LastMessage(), c.message);
        else
            EXPECT_EQ(answers.ShownIds().size(), before);
    }
}

TEST_F(LineDlgTest, LineDividerTakesTwoToAThousandDivisions)
{
    struct Case {
        const char* count;
        const char* length;
        int result;
        UINT message;
    };
    // Both ends of the range are tried from either side: 2 and 1000 pass, 1 and 1001 get the range
    // message. 2.5 lies inside the range but is not a whole number, so it gets the other parse
    // message.
    const Case cases[] = {
        {"2", "", IDOK, kNoMessage},
        {"1000", "15", IDOK, kNoMessage},
        {"1", "15", IDCANCEL, AFX_IDP_PARSE_INT_RANGE},
        {"1001", "15", IDCANCEL, AFX_IDP_PARSE_INT_RANGE},
        {"2.5", "15", IDCANCEL, AFX_IDP_PARSE_INT},
        {"5", "-1", IDCANCEL, kMsgInvalidLength},
    };
    for (const Case& c : cases) {
        CLineDividerDlgState divider;
        CLineDividerDlg dlg(frame);
        dlg.Units = &units;
        dlg.SetState(&divider);
        dlg.m_length = 100.0;
        const size_t before = answers.ShownIds().size();
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            drive.SetText(kCtlDivisions, c.count);
            drive.SetText(kCtlDividerLength, c.length);
            return IDOK;
        });
        EXPECT_EQ(dlg.DoModal(), c.result) << c.count;
        if (c.message != kNoMessage) {
            EXPECT_EQ(LastMessage(), c.message) << c.count;
        } else {
            EXPECT_EQ(answers.ShownIds().size(), before);
            EXPECT_EQ(dlg.m_count, std::atoi(c.count));
            EXPECT_EQ(divider.m_lengthFree, *c.length ? 0 : 1);
        }
    }
}

TEST_F(LineDlgTest, PicturesOfTheLineDialogs)
{
    CLineDlgState lineState;
    lineState.ResetForTool(kToolTangentOnObject);
    auto* line = new CLineDlg;
    line->Units = &units;
    line->SetState(&lineState);
    line->m_length = 100.0;
    ASSERT_TRUE(line->Create());
    // The length is free for this tool, so the 100.0 set above would not show; it is typed to give
    // the picture a value.
    CDialogDriver(*line).SetText(kCtlLength, "100.00");

    CLineAngleLineDlgState atAngleState;
    atAngleState.m_lengthFree = 0;
    auto* atAngle = new CLineAngleLineDlg;
    atAngle->Units = &units;
    atAngle->SetState(&atAngleState);
    atAngle->m_length = 100.0;
    atAngle->m_angle = kDefaultAngleToLine;
    ASSERT_TRUE(atAngle->Create());

    CLineDividerDlgState dividerState;
    dividerState.m_lengthFree = 0;
    auto* divider = new CLineDividerDlg;
    divider->Units = &units;
    divider->SetState(&dividerState);
    divider->m_length = 100.0;
    divider->m_count = 4;
    ASSERT_TRUE(divider->Create());
    QApplication::processEvents();

    EXPECT_EQ(line->GetWindowText(), "Line Settings");
    EXPECT_EQ(atAngle->GetWindowText(), "Line at Angle to Another Settings");
    EXPECT_EQ(divider->GetWindowText(), "Line Divider Settings");
    EXPECT_TRUE(SaveWindowImage(*line, PicturePath("line_settings_202.png").string().c_str()));
    EXPECT_TRUE(SaveWindowImage(*atAngle, PicturePath("line_at_angle_settings_212.png").string().c_str()));
    EXPECT_TRUE(SaveWindowImage(*divider, PicturePath("line_divider_settings_203.png").string().c_str()));
    // The dialogs were given pointers to states local to this function, so the windows are
    // destroyed before it returns.
    line->DestroyWindow();
    atAngle->DestroyWindow();
    divider->DestroyWindow();
}

} // namespace

namespace {

// What a user of an inch drawing meets: an empty field names the unit it reads a bare number
// in, a shown value carries the unit, and a number typed with another unit is read in that one.
TEST_F(LineDlgTest, LineSettingsShowsAndReadsTheDrawingsUnits)
{
    units.SelectLengthUnitByName("Inches");
    units.SetShowUnit(TRUE);
    struct Case {
        const char* typed;
        double mm;
    };
    // The dialog keeps millimetres whatever the drawing shows: a bare 1 is read in inches and
    // becomes 25.4, 2in becomes 50.8, and 25 mm stays 25.
    for (const Case c : {Case{"25 mm", 25.0}, Case{"1", 25.4}, Case{"2in", 50.8}}) {
        state.ResetForTool(kToolSingleLine);
        // The length is free so that its field starts empty and shows the hint; the angle is given
        // so that its shown text can be checked for the unit.
        state.m_length.isFree = 1;
        state.m_angle.isFree = 0;
        CLineDlg dlg(frame);
        dlg.Units = &units;
        dlg.SetState(&state);
        dlg.m_length = 10.0;
        dlg.m_angle = 45.0;
        CString lengthHint;
        CString angleHint;
        CString angleShown;
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            if (auto* edit = dynamic_cast<CEdit*>(d.GetDlgItem(kCtlLength)))
                lengthHint = edit->GetCueBanner();
            if (auto* edit = dynamic_cast<CEdit*>(d.GetDlgItem(kCtlLineAngle)))
                angleHint = edit->GetCueBanner();
            angleShown = drive.Text(kCtlLineAngle);
            drive.SetText(kCtlLength, c.typed);
            drive.PressOK();
            return IDCANCEL;
        });
        ASSERT_EQ(dlg.DoModal(), IDOK) << c.typed;
        EXPECT_EQ(lengthHint, "Inches");
        EXPECT_EQ(angleHint, "Degrees");
        EXPECT_NE(angleShown.Find("45.0"), -1) << angleShown.c_str();
        EXPECT_NE(angleShown.Find("\xC2\xB0"), -1) << angleShown.c_str();   // the degree sign
        EXPECT_NEAR(dlg.m_length, c.mm, 1e-9) << c.typed;
    }
}

} // namespace

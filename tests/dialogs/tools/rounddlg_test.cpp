// The Arc and Circle Settings: fields left for the mouse, refusals with their messages and the
// focus on the refused field, the templates of the editions, and a picture of each.
#include <QApplication>

#include "dialogs/tools/arcdlg.h"
#include "dialogs/tools/circledlg.h"
#include "dialogtestenv.h"
#include "focusedcontrol.h"
#include "foundation/unitids.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "platform/ui/dialogdriver.h"
#include "platform/ui/uitypes.h"

namespace {

// Checks the arc and circle dialogs by loading them with fixed numbers, typing into them from a
// modal hook and comparing what they leave behind. Fill links a dialog to the units and to the
// fixture's arc or circle state, Run types and presses OK, and the results are then read from the
// dialog's numbers, the state's free flags, the message ids and the focused control. The state has
// to be reset for a tool before DoModal, since it settles which fields are free, given or not
// applicable.
constexpr int kNoRoundMessage = 0;

class RoundDlgTest : public UnitsDialogTest {
protected:
    // Field texts are compared as strings, so the number format is fixed: a radius of 50 has to
    // read 50.00 and an angle of 90 has to read 90.0.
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
    // Loads values but does not touch the flags in the state, so callers choose the tool with
    // ResetForTool themselves. The dialog receives a pointer to a fixture member, which outlives
    // the dialogs opened in a test.
    void Fill(CArcDlg& dlg)
    {
        dlg.Units = &units;
        dlg.SetState(&arcState);
        dlg.m_radius = 50.0;
        dlg.m_start = 0.0;
        dlg.m_included = 90.0;
        dlg.m_direction = 0;
        dlg.m_arcType = 0;
        // The two kinds count in opposite directions: choosing the segment gives 1 for the outline
        // but 0 for the fill, so 1 in the next line is the filled sector.
        dlg.m_outlineKind = 0;
        dlg.m_filledKind = 1;
    }
    void Fill(CCircleDlg& dlg)
    {
        dlg.Units = &units;
        dlg.SetState(&circleState);
        dlg.m_radius = 50.0;
        dlg.m_start = 0.0;
        dlg.m_direction = 0;
    }
    // Returns the last id of the whole test, so it says something about a single dialog only
    // together with the count taken before that dialog.
    UINT LastMessage() const
    {
        const auto ids = answers.ShownIds();
        return ids.empty() ? kNoRoundMessage : ids.back();
    }
    // Types into the enabled fields, presses OK, and gives up with Cancel when OK was refused;
    // the id of the focused control at the refusal comes back in focus.
    template <class Dlg>
    int Run(Dlg& dlg, std::initializer_list<std::pair<UINT, const char*>> typed, UINT* focus = nullptr)
    {
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            // Disabled fields are passed over, so a table row can list a text for every field
            // whatever its tool allows.
            for (const auto& [id, text] : typed)
                if (drive.IsEnabled(id))
                    drive.SetText(id, text);
            drive.PressOK();
            // The focus is read between the refused OK and the Cancel, while the dialog is still
            // up. It is written after an accepted OK too, but the tests compare it just for
            // refusals.
            if (focus != nullptr)
                *focus = FocusedId(d);
            return IDCANCEL;
        });
        return dlg.DoModal();
    }

    CArcDlgState arcState;
    CCircleDlgState circleState;
};

TEST_F(RoundDlgTest, ArcSettingsRefusesWhatAnArcCannotHoldWithTheFocusOnTheField)
{
    struct Case {
        int tool;
        const char* radius;
        const char* start;
        const char* included;
        int result;
        UINT message;
        UINT focus;
        int radiusFree, startFree, includedFree;
    };
    // The radius is required with two points and a radius, so an empty text is refused there but
    // means free in the first row. 1e999 is too large for a double and is refused like -2. For the
    // included angle an empty text gets the general angle message, while 0 and -30 get the one
    // about positive angles. 0.001 passes although it would show as 0.0 at this precision, so the
    // value is tested and not its display. In the last row the good radius 5 is not stored, and
    // its flag stays 1.
    const Case cases[] = {
        {kToolArcCentreStartEnd, "", "", "", IDOK, kNoRoundMessage, 0, 1, 1, 1},
        {kToolArcCentreStartEnd, "20", "", "45", IDOK, kNoRoundMessage, 0, 0, 1, 0},
        {kToolArcTwoPointsRadius, "", "", "", IDCANCEL, kMsgInvalidLength, kCtlArcRadius, 0, 1, 1},
        {kToolArcTwoPointsRadius, "-2", "", "", IDCANCEL, kMsgInvalidLength, kCtlArcRadius, 0, 1, 1},
        {kToolArcTwoPointsRadius, "1e999", "", "", IDCANCEL, kMsgInvalidLength, kCtlArcRadius, 0, 1, 1},
        {kToolArcTwoPointsRadius, "12", "", "", IDOK, kNoRoundMessage, 0, 0, 1, 1},
        {kToolArcAngleCentrePoint, "", "", "", IDCANCEL, kMsgInvalidAngle, kCtlArcIncluded, 1, 1, 0},
        {kToolArcAngleCentrePoint, "", "", "0", IDCANCEL, kMsgInvalidPositiveAngle, kCtlArcIncluded, 1, 1, 0},
        {kToolArcAngleCentrePoint, "", "", "-30", IDCANCEL, kMsgInvalidPositiveAngle, kCtlArcIncluded, 1, 1, 0},
        {kToolArcAngleCentrePoint, "", "", "0.001", IDOK, kNoRoundMessage, 0, 1, 1, 0},
        {kToolArcCentreStartEnd, "5", "north", "", IDCANCEL, kMsgInvalidAngle, kCtlArcStart, 1, 1, 1},
    };
    for (const Case& c : cases) {
        arcState.ResetForTool(c.tool);
        CArcDlg dlg;
        Fill(dlg);
        // Messages add up over the loop, so the difference from this count tells whether the row
        // caused one.
        const size_t before = answers.ShownIds().size();
        UINT focus = 0;
        EXPECT_EQ(Run(dlg, {{kCtlArcRadius, c.radius}, {kCtlArcStart, c.start}, {kCtlArcIncluded, c.included}},
                      &focus),
                  c.result)
            << c.tool << " " << c.radius << " " << c.included;
        EXPECT_EQ(answers.ShownIds().size() - before, c.message == kNoRoundMessage ? 0u : 1u) << c.radius;
        if (c.message != kNoRoundMessage) {
            EXPECT_EQ(LastMessage(), c.message) << c.radius << " " << c.included;
            EXPECT_EQ(focus, c.focus) << c.radius << " " << c.included;
        }
        EXPECT_EQ(arcState.m_radius.isFree, c.radiusFree) << c.tool << " " << c.radius;
        EXPECT_EQ(arcState.m_start.isFree, c.startFree) << c.tool << " " << c.start;
        EXPECT_EQ(arcState.m_included.isFree, c.includedFree) << c.tool << " " << c.included;
    }
}

TEST_F(RoundDlgTest, ArcFieldsThatDoNotApplyAreDisabledButKeepAGivenValue)
{
    // Two points, radius: the angles do not apply and read "N/A".
    arcState.ResetForTool(kToolArcTwoPointsRadius);
    CArcDlg radiusOnly;
    Fill(radiusOnly);
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_FALSE(drive.IsEnabled(kCtlArcStart));
        EXPECT_FALSE(drive.IsEnabled(kCtlArcIncluded));
        EXPECT_EQ(drive.Text(kCtlArcStart), "N/A");
        EXPECT_EQ(drive.Text(kCtlArcIncluded), "N/A");
        EXPECT_EQ(drive.Text(kCtlArcRadius), "50.00");
        // This tool leaves the choice between minor and major arc open but not the direction, so
        // one radio group is enabled and the other is not.
        EXPECT_TRUE(drive.IsEnabled(kCtlArcMinor));
        EXPECT_FALSE(drive.IsEnabled(kCtlArcClockwise));
        return IDCANCEL;
    });
    EXPECT_EQ(radiusOnly.DoModal(), IDCANCEL);

    // The semicircle's included angle does not apply but is given: shown, disabled.
    arcState.ResetForTool(kToolArcSemicircle);
    CArcDlg semicircle;
    Fill(semicircle);
    // Set after Fill, which would put 90.0 back. The first dialog held an included angle as well
    // and still read N/A, so it is the tool's state that decides whether a disabled field shows
    // its number.
    semicircle.m_included = 180.0;
    CModalDialogHook hook2([&](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_FALSE(drive.IsEnabled(kCtlArcIncluded));
        EXPECT_EQ(drive.Text(kCtlArcIncluded), "180.0");
        return IDCANCEL;
    });
    EXPECT_EQ(semicircle.DoModal(), IDCANCEL);
}

TEST_F(RoundDlgTest, ArcChoicesComeBackFromTheRadioGroups)
{
    arcState.ResetForTool(kToolArcTwoPointsRadius);
    CArcDlg dlg;
    Fill(dlg);
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        // Confirms that the loaded 0 and 1 reach the buttons before the clicks change them;
        // otherwise the results below could come from the clicks alone.
        EXPECT_TRUE(drive.IsChecked(kCtlArcMinor));
        EXPECT_TRUE(drive.IsChecked(kCtlArcFilledSector));
        drive.Click(kCtlArcMajor);
        drive.Click(kCtlArcOutlineSegment);
        drive.Click(kCtlArcFilledSegment);
        drive.PressOK();
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_arcType, 1);
    EXPECT_EQ(dlg.m_outlineKind, 1);
    EXPECT_EQ(dlg.m_filledKind, 0);
}

// The included angle is an amount of turn: a drawing that measures angles clockwise shows and
// reads it unsigned, and a major arc's amount is kept whole.
TEST_F(RoundDlgTest, IncludedAngleIsAnAmountWhicheverWayAnglesTurn)
{
    // With angles turning clockwise, a value treated as a direction would change its sign; the
    // shown 90.0 proves that the included angle is not converted that way.
    units.SelectOrientationById(IDU_ORIENT_COMPASS);
    arcState.ResetForTool(kToolArcAngleCentrePoint);
    CArcDlg dlg;
    Fill(dlg);
    CString shown;
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        shown = drive.Text(kCtlArcIncluded);
        // 270 is more than half a turn. Folding it to -90 would get it refused as not positive,
        // and folding it to 90 would turn the major arc into a minor one.
        drive.SetText(kCtlArcIncluded, "270");
        drive.PressOK();
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shown, "90.0");
    EXPECT_DOUBLE_EQ(dlg.m_included, 270.0);
    EXPECT_TRUE(answers.ShownIds().empty());
}

TEST_F(RoundDlgTest, CircleSettingsRefusalsAndFieldsThatDoNotApply)
{
    struct Case {
        int tool;
        const char* radius;
        const char* start;
        int result;
        UINT message;
        UINT focus;
        int radiusFree, startFree;
    };
    // An empty start angle is refused for centre and radius, but passes for two points and radius,
    // with its flag at 0 both times. A radius of 0 and the text nan get the same length message,
    // and the focus goes to the radius even though the start angle is good.
    const Case cases[] = {
        {kToolCircleCentrePoint, "", "", IDOK, kNoRoundMessage, 0, 1, 1},
        {kToolCircleCentreRadius, "10", "", IDCANCEL, kMsgInvalidAngle, kCtlCircleStart, 0, 0},
        {kToolCircleCentreRadius, "0", "0", IDCANCEL, kMsgInvalidLength, kCtlCircleRadius, 0, 0},
        {kToolCircleCentreRadius, "nan", "0", IDCANCEL, kMsgInvalidLength, kCtlCircleRadius, 0, 0},
        {kToolCircleCentreRadius, "10", "30", IDOK, kNoRoundMessage, 0, 0, 0},
        {kToolCircleTwoPointsRadius, "4", "", IDOK, kNoRoundMessage, 0, 0, 0},
    };
    for (const Case& c : cases) {
        circleState.ResetForTool(c.tool);
        CCircleDlg dlg;
        Fill(dlg);
        const size_t before = answers.ShownIds().size();
        UINT focus = 0;
        EXPECT_EQ(Run(dlg, {{kCtlCircleRadius, c.radius}, {kCtlCircleStart, c.start}}, &focus), c.result)
            << c.tool << " " << c.radius << " " << c.start;
        EXPECT_EQ(answers.ShownIds().size() - before, c.message == kNoRoundMessage ? 0u : 1u) << c.radius;
        if (c.message != kNoRoundMessage) {
            EXPECT_EQ(LastMessage(), c.message) << c.radius << " " << c.start;
            EXPECT_EQ(focus, c.focus) << c.radius << " " << c.start;
        }
        EXPECT_EQ(circleState.m_radius.isFree, c.radiusFree) << c.tool;
        EXPECT_EQ(circleState.m_start.isFree, c.startFree) << c.tool;
    }

    // No circle tool selected: the radius does not apply.
    circleState.ResetForTool(kToolNone);
    CCircleDlg plain;
    Fill(plain);
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_FALSE(drive.IsEnabled(kCtlCircleRadius));
        EXPECT_EQ(drive.Text(kCtlCircleRadius), "N/A");
        return IDCANCEL;
    });
    EXPECT_EQ(plain.DoModal(), IDCANCEL);
}

TEST_F(RoundDlgTest, EditionTemplatesHideWhatTheEditionDoesNotOffer)
{
    // The state is reset once for the three passes. The first accepted 7 makes the radius a given
    // value, so later passes do not start with it free; typing replaces the text either way.
    arcState.ResetForTool(kToolArcCentreStartEnd);
    for (UINT templateId : {kTemplateArc, kTemplateArcPlain, kTemplateArcRadiusOnly}) {
        CArcDlg dlg(templateId);
        Fill(dlg);
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            EXPECT_TRUE(drive.IsVisible(kCtlArcRadius));
            // The sector choice exists in the full template alone, while the start angle is
            // missing just from the one with the radius only, so the two checks together tell the
            // three templates apart.
            EXPECT_EQ(drive.IsVisible(kCtlArcOutlineSector), templateId == kTemplateArc) << templateId;
            EXPECT_EQ(drive.IsVisible(kCtlArcStart), templateId != kTemplateArcRadiusOnly) << templateId;
            drive.SetText(kCtlArcRadius, "7");
            drive.PressOK();
            return IDCANCEL;
        });
        EXPECT_EQ(dlg.DoModal(), IDOK) << templateId;
        // Hidden choices still travel unchanged.
        EXPECT_EQ(dlg.m_filledKind, 1) << templateId;
        EXPECT_DOUBLE_EQ(dlg.m_radius, 7.0) << templateId;
    }
    CCircleDlg plainCircle(kTemplateCirclePlain);
    circleState.ResetForTool(kToolCircleCentrePoint);
    Fill(plainCircle);
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_FALSE(drive.IsVisible(kCtlCircleStart));
        EXPECT_FALSE(drive.IsVisible(kCtlCircleClockwise));
        return IDCANCEL;
    });
    EXPECT_EQ(plainCircle.DoModal(), IDCANCEL);
}

TEST_F(RoundDlgTest, PicturesOfTheArcAndCircleDialogs)
{
    arcState.ResetForTool(kToolArcCentreStartEnd);
    auto* arc = new CArcDlg;
    Fill(*arc);
    ASSERT_TRUE(arc->Create());
    // The radius is free for this tool and would be an empty field in the picture, so a value is
    // typed. The circle tool below takes its radius as given and shows the loaded one.
    CDialogDriver(*arc).SetText(kCtlArcRadius, "25.00");
    circleState.ResetForTool(kToolCircleCentreRadius);
    auto* circle = new CCircleDlg;
    Fill(*circle);
    ASSERT_TRUE(circle->Create());
    // Pending Qt events are handled first, so that the windows are laid out and painted when their
    // images are saved.
    QApplication::processEvents();
    EXPECT_EQ(arc->GetWindowText(), "Arc Settings");
    EXPECT_EQ(circle->GetWindowText(), "Circle Settings");
    EXPECT_TRUE(SaveWindowImage(*arc, PicturePath("arc_settings_18260.png").string().c_str()));
    EXPECT_TRUE(SaveWindowImage(*circle, PicturePath("circle_settings_18259.png").string().c_str()));
    arc->DestroyWindow();
    circle->DestroyWindow();
}

} // namespace

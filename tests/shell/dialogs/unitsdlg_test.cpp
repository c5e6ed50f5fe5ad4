// The Units dialog: its lists by the application's unit sets, the choices applied to the
// drawing's unit set, Set to defaults, and the template without the orientation.
#include "dialogtestenv.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "platform/ui/dialogdriver.h"
#include "shell/unitsdlg.h"

namespace {

// The fixture gives each test a units object in a known state and a way to run the dialog on it.
// Values travel from units into the dialog's members with LoadFrom, through the controls while the
// hook drives them, and back with ApplyTo once OK has ended the dialog.
class UnitsDlgTest : public UnitsDialogTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, before the selections below touch units.
        UnitsDialogTest::SetUp();
        units.SelectLengthUnitByName("Millimetres");
        units.SelectLengthPrecisionByName("0.01");
        units.SelectAngleUnitByName("Degrees");
        units.SelectAnglePrecisionByName("0.1");
        units.SelectOrientationByName("Compass, clockwise");
        units.SetShowUnit(TRUE);
        units.SetLeadingZero(FALSE);
        units.SetDecimalChar('.');
        units.SetPadHoleAlwaysMm(FALSE);
    }
    // Returns the combo's lines in list order. A missing control, or one that is not a combo,
    // gives a null pointer and so an empty vector, which then fails the comparison with the
    // expected names.
    static std::vector<CString> Items(CDialog& dlg, UINT id)
    {
        std::vector<CString> out;
        auto* combo = dynamic_cast<CComboBox*>(dlg.GetDlgItem(id));
        for (int i = 0; combo && i < combo->GetCount(); ++i) {
            CString text;
            combo->GetLBText(i, text);
            out.push_back(text);
        }
        return out;
    }
    // Runs the dialog as the Units command does; TRUE when it ended with OK and was applied.
    BOOL RunUnits(UINT templateId, const ModalDialogHook& user)
    {
        CUnitsDlg dlg(templateId, frame);
        dlg.LoadFrom(units);
        CModalDialogHook hook(user);
        // Any result but IDOK leaves before ApplyTo, so a cancelled run changes nothing in units.
        if (frame->RunModal(dlg) != IDOK)
            return FALSE;
        dlg.ApplyTo(units);
        return TRUE;
    }

};

TEST_F(UnitsDlgTest, ListsFollowTheApplicationsUnitSets)
{
    struct Case {
        int lengthSet, angleSet;
        std::vector<CString> lengths, angles;
    };
    const Case cases[] = {
        {1, 1, {"Millimetres", "Inches"}, {"Degrees", "Deg-Min"}},
        {2, 2, {"Millimetres", "Centimetres", "Inches"},
         {"Degrees", "Minutes", "Deg-Min", "Deg-Min-Sec", "Radians", "Bearing"}},
        {0, 0,
         {"Millimetres", "Centimetres", "Metres", "Kilometres", "Inches", "Feet", "Feet & Inches", "Yards",
          "Yards, Feet & Inches", "Miles", "Point sizes"},
         {"Degrees", "Minutes", "Deg-Min", "Deg-Min-Sec", "Radians", "Bearing"}},
    };
    for (const Case& c : cases) {
        // Both set numbers are stored before RunUnits builds its dialog, so each pass fills the
        // lists anew. Sets 1 and 2 give shortened length lists, and 0 gives the longest one.
        settings.m_lengthUnitSet = c.lengthSet;
        settings.m_angleUnitSet = c.angleSet;
        RunUnits(kUnitsTemplateFull, [&](CDialog& d) {
            EXPECT_EQ(Items(d, kUnitsLengthUnit), c.lengths) << c.lengthSet;
            EXPECT_EQ(Items(d, kUnitsAngleUnit), c.angles) << c.angleSet;
            const std::vector<CString> decimals{"1", "0.1", "0.01", "0.001", "0.0001", "0.00001", "0.000001", "0.0000001"};
            // The length list is the eight decimal steps followed by the seven fractions, 15 lines
            // in all, and the order counts in the comparison.
            std::vector<CString> lengthPrecisions = decimals;
            for (const char* f : {"1/2", "1/4", "1/8", "1/16", "1/32", "1/64", "1/128"})
                lengthPrecisions.emplace_back(f);
            EXPECT_EQ(Items(d, kUnitsLengthPrecision), lengthPrecisions);
            EXPECT_EQ(Items(d, kUnitsAnglePrecision), decimals);   // angles have no fractions
            EXPECT_EQ(Items(d, kUnitsOrientation), (std::vector<CString>{"Anti-clockwise", "Compass, clockwise"}));
            return IDCANCEL;
        });
    }
}

TEST_F(UnitsDlgTest, ChoicesAreShownAndAppliedOnOk)
{
    const BOOL applied = RunUnits(kUnitsTemplateFull, [&](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_EQ(d.GetWindowText(), "Units");
        // The members arrive in the controls.
        EXPECT_EQ(drive.Text(kUnitsLengthUnit), "Millimetres");
        EXPECT_EQ(drive.Text(kUnitsLengthPrecision), "0.01");
        EXPECT_EQ(drive.Text(kUnitsOrientation), "Compass, clockwise");
        EXPECT_TRUE(drive.IsChecked(kUnitsShowUnits));
        EXPECT_FALSE(drive.IsChecked(kUnitsLeadingZero));
        EXPECT_TRUE(drive.IsChecked(kUnitsPeriod));
        EXPECT_TRUE(drive.IsVisible(kUnitsPadHoleMm));
        EXPECT_TRUE(SaveWindowImage(d, PicturePath("units_4165.png").string().c_str()));

        // Indices count from 0 in the full list: Millimetres, Centimetres, Metres, Kilometres,
        // Inches makes Inches 4. In length set 1 it would be 1 and in set 2 it would be 2, so
        // these numbers hold only for the full set.
        drive.SelectItem(kUnitsLengthUnit, 4);       // Inches
        drive.SelectItem(kUnitsLengthPrecision, 3);  // 0.001
        drive.SelectItem(kUnitsAngleUnit, 2);        // Deg-Min
        drive.SelectItem(kUnitsOrientation, 0);      // Anti-clockwise
        // A click flips a check box from the state SetUp gave it: the unit display goes off, while
        // the leading zero and the pad and hole option go on. The comma takes over from the
        // period.
        drive.Click(kUnitsShowUnits);
        drive.Click(kUnitsLeadingZero);
        drive.Click(kUnitsComma);
        drive.Click(kUnitsPadHoleMm);
        return IDOK;
    });
    ASSERT_TRUE(applied);
    EXPECT_EQ(units.GetLengthUnitName(), "Inches");
    EXPECT_EQ(units.GetLengthPrecisionName(), "0.001");
    EXPECT_EQ(units.GetAngleUnitName(), "Deg-Min");
    EXPECT_EQ(units.GetOrientationName(), "Anti-clockwise");
    EXPECT_FALSE(units.GetShowUnit());
    EXPECT_TRUE(units.GetLeadingZero());
    EXPECT_EQ(units.GetDecimalChar(), ',');
    EXPECT_TRUE(units.GetPadHoleAlwaysMm());
    // The drawing now writes and reads numbers with the comma.
    CString text;
    // Lengths are held in millimetres, so 12.7 / 25.4 is 0.5 inch. Precision 0.001 pads it to
    // three decimals, the leading zero is now on, and no unit follows because its display was
    // switched off.
    units.FormatLength(12.7, text);
    EXPECT_EQ(text, "0,500");
    // Starting at -1 means the 0 checked below must have been written by ParseLength. The value is
    // 0.25 inch times 25.4, which is 6.35 mm.
    int error = -1;
    EXPECT_NEAR(units.ParseLength("0,25", &error), 6.35, 1e-9);
    EXPECT_EQ(error, 0);
}

TEST_F(UnitsDlgTest, SetToDefaultsShowsTheApplicationsDefaultsAndCancelKeepsTheDocument)
{
    // SetUp chose the period, which is also the default. Starting from the comma makes the change
    // back to the period visible.
    units.SetDecimalChar(',');
    // The expected names come from a separate CUnits put to its own defaults, so this test follows
    // those defaults if they change.
    CUnits expected;
    expected.Rebuild(FALSE);
    expected.SelectDefaults(TRUE);
    const BOOL applied = RunUnits(kUnitsTemplateFull, [&](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_TRUE(drive.IsChecked(kUnitsComma));
        drive.Click(kUnitsSetDefaults);
        EXPECT_EQ(drive.Text(kUnitsLengthUnit), expected.GetLengthUnitName());
        EXPECT_EQ(drive.Text(kUnitsLengthPrecision), expected.GetLengthPrecisionName());
        EXPECT_EQ(drive.Text(kUnitsAngleUnit), expected.GetAngleUnitName());
        EXPECT_EQ(drive.Text(kUnitsOrientation), expected.GetOrientationName());
        EXPECT_TRUE(drive.IsChecked(kUnitsPeriod));
        EXPECT_TRUE(drive.IsChecked(kUnitsPadHoleMm));
        return IDCANCEL;
    });
    EXPECT_FALSE(applied);
    // The orientation and the pad and hole option are still as SetUp left them, and the comma is
    // the one set above, although the dialog was showing the defaults when it was cancelled.
    EXPECT_EQ(units.GetOrientationName(), "Compass, clockwise");
    EXPECT_EQ(units.GetDecimalChar(), ',');
    EXPECT_FALSE(units.GetPadHoleAlwaysMm());
}

TEST_F(UnitsDlgTest, TemplatesWithoutOrientationOrPadHoleStillKeepTheirValues)
{
    // SetUp leaves this FALSE, so TRUE marks a value that must survive LoadFrom, OK and ApplyTo
    // although neither template shows its control.
    units.SetPadHoleAlwaysMm(TRUE);
    for (UINT templateId : {kUnitsTemplateNoPadHole, kUnitsTemplateNoOrientation}) {
        const BOOL applied = RunUnits(templateId, [&](CDialog& d) {
            CDialogDriver drive(d);
            EXPECT_FALSE(drive.IsVisible(kUnitsPadHoleMm));
            EXPECT_TRUE(drive.IsVisible(kUnitsSetDefaults));
            if (templateId == kUnitsTemplateNoOrientation) {
                EXPECT_FALSE(drive.IsVisible(kUnitsOrientation));
                EXPECT_FALSE(drive.IsEnabled(kUnitsOrientation));
            }
            // The template id is part of the file name, so the two passes save separate pictures.
            CString name = "units_" + CString(std::to_string(templateId)) + ".png";
            EXPECT_TRUE(SaveWindowImage(d, PicturePath(name.c_str()).string().c_str()));
            return IDOK;
        });
        ASSERT_TRUE(applied);
        EXPECT_EQ(units.GetOrientationName(), "Compass, clockwise") << templateId;
        EXPECT_TRUE(units.GetPadHoleAlwaysMm()) << templateId;
    }
}

TEST_F(UnitsDlgTest, NameOutsideTheListLeavesNoSelectionAndOkTakesTheFirstUnit)
{
    settings.m_lengthUnitSet = 1;   // millimetres and inches only
    units.Rebuild(FALSE);
    // RunUnits cannot serve here, because the member has to be changed between LoadFrom and
    // DoModal and read again before ApplyTo.
    CUnitsDlg dlg(kUnitsTemplateFull, frame);
    dlg.LoadFrom(units);
    dlg.LengthUnit = "Furlongs";
    CModalDialogHook hook([&](CDialog& d) {
        EXPECT_EQ(CDialogDriver(d).Text(kUnitsLengthUnit), "");
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // With nothing selected, OK writes an empty name back over "Furlongs". ApplyTo then has no
    // unit to match and ends on Millimetres, the first line of length set 1.
    EXPECT_EQ(dlg.LengthUnit, "");
    dlg.ApplyTo(units);
    EXPECT_EQ(units.GetLengthUnitName(), "Millimetres");
}

} // namespace

// Dimension Settings as a user meets it: the refused values with their messages and the field
// that keeps the focus, the controls that follow the radio choices, Set Defaults, and an
// edited dimension that reads its new scale.
#include <QApplication>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/dimensions/dimdialogs.h"
#include "dialogs/dimensions/dimdlg.h"
#include "dialogs/dimensions/dimdlgids.h"
#include "dialogs/text/textdlg.h"
#include "dialogs/text/textdlgids.h"
#include "dialogs/text/txtindlg.h"
#include "dialogtestenv.h"
#include "dimensions/dim.h"
#include "foundation/stringids.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/core/propertydialogs.h"
#include "tests/dialogs/board/setup/focusedcontrol.h"

namespace {

class DimDlgTest : public UnitsDialogTest {
protected:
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

    // Runs the dialog, types the fields, presses OK once and answers what the dialog did.
    struct Outcome {
        int result = 0;
        UINT message = 0;
        UINT focus = 0;
    };
    Outcome TypeAndOk(CDimDlg& dlg, const std::vector<std::pair<UINT, const char*>>& typing)
    {
        dlg.Units = &units;
        Outcome out;
        const std::size_t shownBefore = answers.ShownIds().size();
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            for (const auto& [id, text] : typing)
                drive.SetText(id, text);
            drive.PressOK();
            const auto ids = answers.ShownIds();
            out.message = ids.size() > shownBefore ? ids.back() : 0;
            out.focus = FocusedId(d);
            // Still open after a refusal: Cancel closes it.
            return IDCANCEL;
        });
        out.result = dlg.DoModal();
        return out;
    }
};

} // namespace

TEST_F(DimDlgTest, RefusesEachValueWithItsMessageAndKeepsTheFocusThere)
{
    struct Case {
        UINT field;
        const char* text;
        UINT message;   // 0: the invalid-number report
    };
    const Case refused[] = {
        {kCtlDimArrowLength, "0", IDS_INVALID_POSITIVE_LENGTH},
        {kCtlDimArrowLength, "abc", IDS_INVALID_POSITIVE_LENGTH},
        {kCtlDimProjectionGap, "-1", IDS_INVALID_POSITIVE_LENGTH},
        {kCtlDimDimensionedScale, "0", kMsgInvalidDrawingScale},
        {kCtlDimWorldScale, "0", kMsgInvalidDrawingScale},
        {kCtlDimWorldScale, "-2", kMsgInvalidDrawingScale},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.text);
        CDimDlg dlg(frame);
        const Outcome out = TypeAndOk(dlg, {{c.field, c.text}});
        EXPECT_EQ(out.message, c.message);
        EXPECT_EQ(out.focus, c.field);
        EXPECT_NE(out.result, IDOK);
    }
    // A projection gap of 0 is a gap the user may want.
    CDimDlg dlg(frame);
    const Outcome out = TypeAndOk(dlg, {{kCtlDimProjectionGap, "0"}});
    EXPECT_EQ(out.message, 0u);
    EXPECT_EQ(out.result, IDOK);
    EXPECT_DOUBLE_EQ(dlg.m_settings.projectionGap, 0.0);
}

TEST_F(DimDlgTest, DependentControlsFollowTheRadiosAndDefaultsKeepTheArrowType)
{
    CDimDlg dlg(frame);
    dlg.Units = &units;
    dlg.m_settings.arrowType = kDimArrowDot;
    dlg.m_settings.fixedProjection = 1;
    dlg.m_settings.projectionLength = 5.0;
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_FALSE(drive.IsEnabled(kCtlDimUnits));   // units are the drawing's
        EXPECT_TRUE(drive.IsEnabled(kCtlDimProjectionLength));
        EXPECT_STREQ(drive.Text(kCtlDimProjectionLength), "5.00");
        drive.Click(kCtlDimUnitsManual);
        EXPECT_TRUE(drive.IsEnabled(kCtlDimUnits));
        drive.Click(kCtlDimProjectionManual);
        EXPECT_FALSE(drive.IsEnabled(kCtlDimProjectionLength));
        drive.SetText(kCtlDimArrowLength, "9");
        drive.Click(kCtlDimArrowOpen);   // chosen in the dialog, not yet confirmed
        drive.Click(kCtlDimSetDefaults);
        EXPECT_STREQ(drive.Text(kCtlDimArrowLength), "4.00");
        EXPECT_TRUE(drive.IsChecked(kCtlDimArrowOpen));
        EXPECT_FALSE(drive.IsEnabled(kCtlDimUnits));
        return IDCANCEL;
    });
    dlg.DoModal();
}

TEST_F(DimDlgTest, AnEditedScaleReachesTheDimensionsText)
{
    const CShapePen pen;
    CDim dim(kDimParallel, CDPoint(0, 0), CDPoint(10, 0), CDPoint(5, 5), pen, CShapeBrush(), 1);
    dim.m_autoMeasure = 1;
    dim.Recalc();
    CDimDlg dlg(frame);
    dlg.TakeDimension(dim, CDimSettings());
    const Outcome out = TypeAndOk(dlg, {{kCtlDimDimensionedScale, "2"}, {kCtlDimWorldScale, "1"}});
    ASSERT_EQ(out.result, IDOK);
    std::unique_ptr<CDim> edited(dlg.MakeEditedCopy(dim));
    ASSERT_NE(edited, nullptr);
    edited->Recalc();
    EXPECT_STREQ(edited->GetText().m_string, "20");
    EXPECT_STREQ(dim.GetText().m_string, "10");   // the source is untouched
}

// The dimensioned and world values show and read as lengths of the drawing's unit, unit
// abbreviations and all; only their ratio counts.
TEST_F(DimDlgTest, ScaleValuesReadAsLengthsInTheDrawingsUnit)
{
    struct Case {
        const char* unit;
        const char* dimensioned;   // null: left as shown
        const char* world;
        double ratio;
    };
    const Case cases[] = {
        {"Millimetres", nullptr, nullptr, 1.0},
        {"Inches", nullptr, nullptr, 1.0},
        {"Millimetres", "2cm", "10mm", 2.0},
        {"Inches", "3in", "1.5in", 2.0},
    };
    units.SetShowUnit(TRUE);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + (c.dimensioned ? c.dimensioned : "as shown"));
        units.SelectLengthUnitByName(c.unit);
        CDimDlg dlg(frame);
        std::vector<std::pair<UINT, const char*>> typing;
        if (c.dimensioned)
            typing = {{kCtlDimDimensionedScale, c.dimensioned}, {kCtlDimWorldScale, c.world}};
        const Outcome out = TypeAndOk(dlg, typing);
        EXPECT_EQ(out.message, 0u);
        ASSERT_EQ(out.result, IDOK);
        EXPECT_NEAR(dlg.m_settings.dimScale / dlg.m_settings.worldScale, c.ratio, 1e-12);
    }
}

// A new dimension takes the running edition's arrowhead length, projection gap and projection
// line length: the board edition's are inch-based.
TEST_F(DimDlgTest, ANewDimensionTakesTheEditionsDefaults)
{
    struct Reset {
        ~Reset() { InstallDimEnvironment(nullptr); }
    } reset;
    InstallProgramDimEnvironment();
    struct Case {
        int edition;
        double arrow, gap, projection;
    };
    const Case cases[] = {
        {kEditionTracora, 3.81, 2.54, 12.7},
        {kEditionPlenara, 4.0, 2.0, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        app->Profile.SelectEdition(c.edition);
        const CDim dim(kDimParallel, CShapePen(), CShapeBrush(), 1);
        EXPECT_DOUBLE_EQ(dim.m_arrowLength, c.arrow);
        EXPECT_DOUBLE_EQ(dim.m_projectionGap, c.gap);
        EXPECT_DOUBLE_EQ(dim.m_projectionLength, c.projection);
    }
}

TEST_F(DimDlgTest, TextEntryHandsBackWhatWasTyped)
{
    CDimTextInDlg dlg(frame);
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_STREQ(drive.Text(kCtlDimTextEdit), "");
        drive.SetText(kCtlDimTextEdit, "see note 3");
        return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.m_text, "see note 3");
}

TEST_F(DimDlgTest, PropertiesOfADimensionGiveAnEditedCopy)
{
    RegisterPropertiesDialog(RUNTIME_CLASS(CDim), kDimPropertiesDialog);
    CPropertyDialogValues values;
    values.units = &units;
    const CShapePen pen;
    CDim dim(kDimParallel, CDPoint(0, 0), CDPoint(10, 0), CDPoint(5, 5), pen, CShapeBrush(), 1);
    dim.m_autoMeasure = 1;
    dim.Recalc();
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        drive.SetText(kCtlDimWorldScale, "4");
        return IDOK;
    });
    ShapeResult code = kResultNotSupported;
    std::unique_ptr<CShape> edited(dim.EditWithDialog(&values, &code));
    EXPECT_EQ(code, kResultDone);
    auto* result = dynamic_cast<CDim*>(edited.get());
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(result->GetText().m_string, "2.5");
    EXPECT_STREQ(dim.GetText().m_string, "10");
}

// The arrowhead's angle is an amount: a drawing that turns clockwise shows and reads it as it is,
// so the dialog closes on the values it opened with.
TEST_F(DimDlgTest, AnUntouchedArrowAngleIsTakenWhateverWayTheDrawingTurns)
{
    for (const char* orientation : {"Compass, clockwise", "Anti-clockwise"}) {
        SCOPED_TRACE(orientation);
        units.SelectOrientationByName(orientation);
        CDimDlg dlg(frame);
        const Outcome out = TypeAndOk(dlg, {});
        EXPECT_EQ(out.message, 0u);
        ASSERT_EQ(out.result, IDOK);
        EXPECT_DOUBLE_EQ(dlg.m_settings.arrowAngle, 20.0);
    }
}

// Text...: a dimension measured by hand gets its text typed in the text entry; otherwise the text
// style dialog chooses how the text looks. Matched colours leave the text dialogs no colours.
TEST_F(DimDlgTest, TextButtonTypesAManualDimensionsTextAndStylesTheOthers)
{
    RegisterPropertiesDialog(RUNTIME_CLASS(CDim), kDimPropertiesDialog);
    CPropertyDialogValues values;
    values.units = &units;
    CDim dim(kDimParallel, CDPoint(0, 0), CDPoint(10, 0), CDPoint(5, 5), CShapePen(), CShapeBrush(), 1);
    dim.m_autoMeasure = 1;
    dim.Recalc();
    struct Case {
        bool manual;
        const char* typed;      // null: the style dialog is expected
        const char* expected;   // the edited dimension's text
    };
    const Case cases[] = {
        {true, "about ten", "about ten"},
        {false, nullptr, "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.manual ? "manual" : "auto");
        int entries = 0;
        int styles = 0;
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            if (auto* entry = dynamic_cast<CTxtInDlg*>(&d)) {
                ++entries;
                EXPECT_EQ(entry->m_fillColourAllowed, 0);
                drive.SetText(kCtlTextEdit, c.typed);
                return IDOK;
            }
            if (auto* style = dynamic_cast<CTextDlg*>(&d)) {
                ++styles;
                EXPECT_EQ(style->m_lineColourAllowed, 0);
                return IDOK;
            }
            drive.Click(c.manual ? kCtlDimMeasureManual : kCtlDimMeasureAuto);
            drive.Click(kCtlDimText);
            return IDOK;
        });
        ShapeResult code = kResultNotSupported;
        std::unique_ptr<CShape> edited(dim.EditWithDialog(&values, &code));
        EXPECT_EQ(entries, c.typed ? 1 : 0);
        EXPECT_EQ(styles, c.typed ? 0 : 1);
        auto* result = dynamic_cast<CDim*>(edited.get());
        ASSERT_NE(result, nullptr);
        EXPECT_STREQ(result->GetText().m_string, c.expected);
    }
    // The tool settings edit no dimension: Text... styles the text even when measuring by hand.
    CDimDlg tool(frame);
    tool.Units = &units;
    int styles = 0;
    CModalDialogHook hook([&](CDialog& d) {
        if (dynamic_cast<CTextDlg*>(&d)) {
            ++styles;
            return IDCANCEL;
        }
        CDialogDriver drive(d);
        drive.Click(kCtlDimMeasureManual);
        drive.Click(kCtlDimText);
        return IDCANCEL;
    });
    tool.DoModal();
    EXPECT_EQ(styles, 1);
}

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
        drive.Click(kCtlDimSetDefaults);
        EXPECT_STREQ(drive.Text(kCtlDimArrowLength), "4.00");
        EXPECT_TRUE(drive.IsChecked(kCtlDimArrowDot));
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

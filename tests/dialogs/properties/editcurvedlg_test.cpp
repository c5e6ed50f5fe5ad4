// Bezier Segment Properties as a user meets it: only the touched fields are read back, OK with
// nothing typed gives the same curve, a refused value keeps the dialog open, the precision choice
// stays as it was remembered, the adjust forms show geometry only, and the quadratic form.
#include <QApplication>

#include <memory>

#include "dialogs/properties/editcurvedlg.h"
#include "kinds/registerkinds.h"
#include "dialogs/properties/propertyids.h"
#include "dialogtestenv.h"
#include "foundation/promptids.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/drawing/layer.h"
#include "shapes/drawing/linetype.h"
#include "shapes/core/propertydialogs.h"

namespace {

// Keeps the values passed to the dialogs together with the units and line types they point to. The
// two decimals set here are coarser than the points of Cubic, and the tests for untouched fields
// rely on that gap.
class EditCurveDlgTest : public UnitsDialogTest {
protected:
    void SetUp() override
    {
        UnitsDialogTest::SetUp();
        units.SelectLengthUnitByName("Millimetres");
        units.SelectLengthPrecisionByName("0.01");
        units.SetShowUnit(FALSE);
        units.SetDecimalChar('.');
        values.units = &units;
        values.lineTypes = &lineTypes;
        RegisterShapeKinds();
    }
    // A cubic whose points carry more digits than the dialog shows.
    CCurve Cubic() const
    {
        // With six decimals in the points and two on screen, a field that was read back without
        // being touched would turn 0.123456 into 0.12 and be noticed.
        const CDPoint p[4] = {CDPoint(0.123456, 0.654321), CDPoint(3.333333, 5.555555), CDPoint(6.666666, 5.555555),
                              CDPoint(10.987654, 0.111111)};
        CCurve c(kCurveBezier, kCurveCubic, 1);
        c.SetPoints(p);
        c.Recalc();
        return c;
    }

    CLineTypeList lineTypes;
    CPropertyDialogValues values;
};

// Compares exactly, without a tolerance: a coordinate that was not typed has to keep its value to
// the last bit.
void ExpectSamePoint(const CDPoint& a, const CDPoint& b, const char* what)
{
    EXPECT_EQ(a.x, b.x) << what;
    EXPECT_EQ(a.y, b.y) << what;
}

TEST_F(EditCurveDlgTest, OnlyTouchedFieldsAreReadBackAndTheChoiceOfPrecisionStays)
{
    const CCurve old = Cubic();
    struct Case {
        const char* what;
        std::vector<std::pair<UINT, const char*>> typing;
        bool precisionClicked;
    };
    const Case cases[] = {
        {"nothing typed", {}, false},
        {"first control moved", {{kCtlCurveControl1X, "4"}, {kCtlCurveControl1Y, "-2"}}, false},
        {"precision switched on in the dialog", {{kCtlCurveControl1X, "4"}, {kCtlCurveControl1Y, "-2"}}, true},
    };
    for (const Case& c : cases) {
        // The values are shared by the cases, so the remembered choice is set back to off before
        // each of them.
        values.maxPrecision = 0;
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            for (const auto& [id, text] : c.typing)
                drive.SetText(id, text);
            if (c.precisionClicked)
                drive.Click(kCtlMaxPrecision);
            // Returning IDOK from the hook accepts the dialog as the OK button would, so the typed
            // fields are read without a PressOK.
            return IDOK;
        });
        ShapeResult code = kResultNotSupported;
        // One curve is the source for each case and also the standard it is compared with, so
        // EditWithDialog must leave it alone and put the changes into the new curve it returns.
        std::unique_ptr<CShape> result(const_cast<CCurve&>(old).EditWithDialog(&values, &code));
        EXPECT_EQ(code, kResultDone) << c.what;
        auto* curve = dynamic_cast<CCurve*>(result.get());
        ASSERT_NE(curve, nullptr) << c.what;
        ExpectSamePoint(curve->Point(0), old.Point(0), c.what);
        ExpectSamePoint(curve->Point(2), old.Point(2), c.what);
        ExpectSamePoint(curve->Point(3), old.Point(3), c.what);
        if (c.typing.empty())
            ExpectSamePoint(curve->Point(1), old.Point(1), c.what);
        else
            ExpectSamePoint(curve->Point(1), CDPoint(4, -2), c.what);
        // Switching the precision on affects the open dialog, even when it is accepted. The
        // remembered choice handed in with the values stays off.
        EXPECT_EQ(values.maxPrecision, 0) << c.what;
    }
}

TEST_F(EditCurveDlgTest, ARefusedValueKeepsTheDialogOpenWithTheFocusInTheField)
{
    CEditBezSegDlg dlg(frame);
    dlg.m_curve.CopyFrom(Cubic());
    dlg.TakeValues(values);
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        // A text that is no number at all. The fields can't be read while it is there, which
        // blocks both OK and the change of precision that follows.
        drive.SetText(kCtlCurveControl2Y, "abc");
        drive.Click(IDOK);
        // Still being able to see the field means that OK did not close the dialog.
        EXPECT_TRUE(drive.IsVisible(kCtlCurveControl2Y));
        // The check box goes back when the fields cannot be read.
        drive.Click(kCtlMaxPrecision);
        EXPECT_FALSE(drive.IsChecked(kCtlMaxPrecision));
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const auto ids = answers.ShownIds();
    // The list must hold something before its last entry is read.
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.back(), static_cast<UINT>(IDS_INVALID_VALUE));
    EXPECT_EQ(dlg.m_maxPrecision, 0);
}

TEST_F(EditCurveDlgTest, TheFormsByDegreeAndTheAdjustFormsShowGeometryOnly)
{
    CLayerListD layers;
    layers.EnsureDrawingLayer();
    values.layers = &layers;
    {
        // The inner block ends this dialog's hook before the next one is installed, so each hook
        // serves its own dialog.
        CAdjustBezSegDlg dlg(frame);
        dlg.m_curve.CopyFrom(Cubic());
        dlg.TakeValues(values);
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            // Layer, line style and fill style are hidden although a layer list was supplied: the
            // adjust form leaves them out whatever the values contain.
            for (UINT id : {kCtlLayerCombo, kCtlLineStyle, kCtlFillStyle})
                EXPECT_FALSE(drive.IsVisible(id)) << id;
            EXPECT_TRUE(drive.IsVisible(kCtlCurveControl2X));
            return IDCANCEL;
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.HelpPromptId, kPromptAdjustBezSeg);
    }
    // A quadratic opens the quadratic form: one control point, typed into its own fields.
    const CDPoint q[3] = {CDPoint(0, 0), CDPoint(5, 5), CDPoint(10, 0)};
    // A quadratic curve takes three points, its two ends and one control point between them, where
    // the cubic takes four.
    CCurve quadratic(kCurveBezier, kCurveQuadratic, 1);
    quadratic.SetPoints(q);
    quadratic.Recalc();
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_TRUE(drive.IsVisible(kCtlCurveControlX));
        // Only the control point's Y is typed. Its X must stay 5, giving (5, 8) below, and the end
        // point must not move.
        drive.SetText(kCtlCurveControlY, "8");
        return IDOK;
    });
    ShapeResult code = kResultNotSupported;
    // The curve's own degree selects the form here; the caller does not name one. The result must
    // still be quadratic, not raised to a cubic.
    std::unique_ptr<CShape> result(quadratic.EditWithDialog(&values, &code));
    auto* curve = dynamic_cast<CCurve*>(result.get());
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->Degree(), kCurveQuadratic);
    ExpectSamePoint(curve->Point(1), CDPoint(5, 8), "control");
    ExpectSamePoint(curve->Point(2), CDPoint(10, 0), "end");
}

} // namespace

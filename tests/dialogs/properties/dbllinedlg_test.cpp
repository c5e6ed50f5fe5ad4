// Double Line Path Properties: which cap sizes show for each cap kind, the corner list's order,
// lengths refused at OK (hidden ones included), and the Properties run of a double line.
#include <QApplication>

#include <memory>

#include "dialogs/properties/dbllinedlg.h"
#include "kinds/registerkinds.h"
#include "dialogs/properties/propertyids.h"
#include "dialogtestenv.h"
#include "foundation/stringids.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/compound/path.h"
#include "shapes/drawing/layer.h"
#include "shapes/drawing/linetype.h"
#include "shapes/core/propertydialogs.h"
#include "shapes/lines/line.h"

namespace {

// Opens the dialog on values that point to the fixture's own units and line types. Both outlive
// any dialog a test creates, so the pointers stay valid throughout a test.
class DblLineDlgTest : public UnitsDialogTest {
protected:
    // The units are fixed to millimetres with two decimals, and a test that wants inches changes
    // them afterwards. The base setup runs first because these lines adjust what it provides.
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

    // Returns the id of the latest message shown, or 0 if there has been none.
    UINT LastMessage() const
    {
        const auto ids = answers.ShownIds();
        return ids.empty() ? 0 : ids.back();
    }

    CLineTypeList lineTypes;
    CPropertyDialogValues values;
};

} // namespace

TEST_F(DblLineDlgTest, CapKindsShowTheirSizesAndTheCornerListStartsWithMitred)
{
    CDblLineDlg dlg(frame);
    // The units and line types have to be handed over before DoModal, since the dialog fills its
    // fields from them when it opens.
    dlg.TakeValues(values);
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        struct Case {
            int kind;
            bool width, height;
        };
        // All the kinds are tried in one open dialog, so the fields must both appear and disappear
        // as the choice changes. Triangle comes last on purpose for the checks after OK: it is the
        // start cap left selected, and the stored settings are expected to hold it.
        for (const Case& c : {Case{kDblCapNone, false, false}, Case{kDblCapButt, false, false},
                              Case{kDblCapRound, true, false}, Case{kDblCapSquare, true, false},
                              Case{kDblCapTriangle, true, true}}) {
            // The kind serves directly as the position in the list, so the order of the list and
            // the values of the kDblCap constants must agree.
            drive.SelectItem(kCtlDblStartCap, c.kind);
            EXPECT_EQ(drive.IsVisible(kCtlDblStartCapWidth) != FALSE, c.width) << c.kind;
            EXPECT_EQ(drive.IsVisible(kCtlDblStartCapWidthLabel) != FALSE, c.width) << c.kind;
            EXPECT_EQ(drive.IsVisible(kCtlDblStartCapHeight) != FALSE, c.height) << c.kind;
            EXPECT_EQ(drive.IsVisible(kCtlDblStartCapHeightLabel) != FALSE, c.height) << c.kind;
        }
        // The end cap keeps its own: butt shows neither.
        EXPECT_FALSE(drive.IsVisible(kCtlDblEndCapWidth));
        // Items are chosen by position and checked by meaning afterwards: corner 1 must be stored
        // as round, and placement 2 as left. A reordered list would fail there.
        drive.SelectItem(kCtlDblCorner, 1);
        drive.SelectItem(kCtlDblPlacement, 2);
        drive.SetText(kCtlDblWidth, "7");
        drive.PressOK();
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    const CDblLineSettings s = dlg.m_dblLine.GetSettings();
    EXPECT_EQ(s.corner, kDblCornerRound);
    EXPECT_EQ(s.placement, kDblPlaceLeft);
    EXPECT_EQ(s.startCap, kDblCapTriangle);
    EXPECT_EQ(s.width, 7.0);
}

TEST_F(DblLineDlgTest, EveryLengthMustBeAboveZeroEvenWhenHidden)
{
    struct Case {
        UINT field;
        const char* text;
    };
    // Zero, text that is not a number and a negative length each have to be refused, in the main
    // width as well as in a cap size.
    for (const Case& c : {Case{kCtlDblWidth, "0"}, Case{kCtlDblWidth, "x"}, Case{kCtlDblStartCapWidth, "-1"},
                          Case{kCtlDblEndCapHeight, "0"}}) {
        CDblLineDlg dlg(frame);
        dlg.TakeValues(values);
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            // Butt caps hide their sizes; a bad hidden value is still refused.
            drive.SetText(c.field, c.text);
            // The refusal keeps the dialog open, so the IDCANCEL returned next decides the result.
            // Had OK been accepted, DoModal would have given IDOK.
            drive.PressOK();
            return IDCANCEL;
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(LastMessage(), static_cast<UINT>(IDS_INVALID_POSITIVE_LENGTH)) << c.text;
        // A refused OK must store nothing, not even the fields that were valid.
        EXPECT_EQ(dlg.m_dblLine.GetSettings().width, kDblDefaultWidth) << c.text;
    }
}

// In inches the lengths show and read in inches and are kept in millimetres; a width left as
// shown keeps its exact value though the text is rounded.
TEST_F(DblLineDlgTest, InInchesLengthsReadInInchesAndUntouchedOnesKeepTheirValue)
{
    units.SelectLengthUnitByName("Inches");
    units.SelectLengthPrecisionByName("0.01");
    CDblLineDlg dlg(frame);
    dlg.TakeValues(values);
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_EQ(drive.Text(kCtlDblWidth), "0.20");
        // Round is chosen first because it makes the cap width visible. The 0.5 typed into it is
        // in inches and must be stored as 0.5 * 25.4 = 12.7 mm.
        drive.SelectItem(kCtlDblStartCap, kDblCapRound);
        drive.SetText(kCtlDblStartCapWidth, "0.5");
        drive.PressOK();
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    const CDblLineSettings s = dlg.m_dblLine.GetSettings();
    // Reading the shown 0.20 back would give 0.2 * 25.4 = 5.08, whatever the exact width was. The
    // stored default must therefore survive without passing through the text.
    EXPECT_DOUBLE_EQ(s.width, kDblDefaultWidth);
    EXPECT_DOUBLE_EQ(s.startCapWidth, 12.7);
}

TEST_F(DblLineDlgTest, PropertiesGiveANewDoubleLineOrNothing)
{
    const CShapePen red(kPenStylePlain, 0.0, 10.0, RGB(255, 0, 0), 0);
    CDblLine line(&red, nullptr, 1);
    // A double line is built around a centre path, here a single segment 10 mm long. The path is
    // complete before it is set, and the line is recalculated after that.
    auto* centre = new CPath(1, kPathDrawing);
    centre->AddSegment(new CLine(CDPoint(0, 0), CDPoint(10, 0), &red, nullptr, 1));
    line.SetCentrePath(centre);
    line.Recalc();
    for (int answer : {IDCANCEL, IDOK}) {
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            // The width is typed in both runs, so the cancelled one shows that typed values are
            // dropped and not merely that nothing was entered.
            drive.SetText(kCtlDblWidth, "3");
            if (answer == IDOK)
                drive.PressOK();
            return answer;
        });
        // Starts at a value the call must overwrite. Cancelling also counts as done, so the caller
        // tells the two outcomes apart by the null result and not by the code.
        ShapeResult code = kResultNotSupported;
        std::unique_ptr<CShape> result(line.EditWithDialog(&values, &code));
        EXPECT_EQ(code, kResultDone);
        // The edit works on a copy: the original keeps its width after Cancel and after OK alike.
        EXPECT_EQ(line.GetSettings().width, kDblDefaultWidth);
        if (answer == IDCANCEL) {
            EXPECT_EQ(result, nullptr);
            continue;
        }
        auto* edited = AsDblLine(result.get());
        ASSERT_NE(edited, nullptr);
        EXPECT_EQ(edited->GetSettings().width, 3.0);
        // Pen colour and centre path were not touched in the dialog and must be carried over to
        // the new line.
        EXPECT_EQ(edited->GetPen().m_colour, RGB(255, 0, 0));
        ASSERT_NE(edited->GetCentrePath(), nullptr);
    }
}

TEST_F(DblLineDlgTest, PictureOfDoubleLinePathProperties)
{
    CLayerListD layers;
    layers.EnsureDrawingLayer();
    values.layers = &layers;
    auto* dlg = new CDblLineDlg;
    CDblLineSettings s;
    // The triangle cap has both a width and a height, so the picture shows the size fields as
    // well.
    s.endCap = kDblCapTriangle;
    dlg->m_dblLine.SetSettings(s);
    dlg->TakeValues(values);
    // This dialog is opened with Create instead of DoModal, so no hook drives it, and it is marked
    // as not modal before its window exists. The settings are put in beforehand too, so the fields
    // open with them.
    dlg->IsModal = 0;
    ASSERT_TRUE(dlg->Create(kTemplateDblLine, nullptr));
    // Without a modal loop nothing handles the window's pending events. They are run here so that
    // it is laid out and painted before the picture is saved.
    QApplication::processEvents();
    EXPECT_EQ(dlg->GetWindowText(), "Double Line Path Properties");
    EXPECT_TRUE(SaveWindowImage(*dlg, PicturePath("double_line_properties_18397.png").string().c_str()));
    dlg->DestroyWindow();
}

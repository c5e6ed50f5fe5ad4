// Pad and Track Properties as a user meets them: the kind list and its order, named and custom
// sizes, the larger size first, the hole check, the position from the origin, and the track
// width's refusals.
#include <QApplication>

#include <memory>

#include "board/pad.h"
#include "dialogs/properties/newpaddlg.h"
#include "dialogs/properties/padpropsdlg.h"
#include "dialogs/properties/padpropsids.h"
#include "dialogs/properties/propertyids.h"
#include "kinds/registerkinds.h"
#include "dialogs/properties/trackpropsdlg.h"
#include "dialogtestenv.h"
#include "foundation/promptids.h"
#include "foundation/stringids.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/compound/path.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/propertydialogs.h"
#include "shapes/lines/line.h"

namespace {

// These are positions in the kind list, not pad kinds: position 2 is kPadRect, 4 is kPadEllipse
// and 5 is kPadEdgeConnector, in the order KindsAreListedInTheDialogOrder checks. If that order
// changes, these numbers must change with it.
constexpr int kSelectionRectangle = 2, kSelectionEllipse = 4, kSelectionEdge = 5;

// Tests that examine the dialog's own m_pad build a CEditPadDlg and pass it to Run. Tests that
// want the shape handed back call EditWithDialog or AdjustWithDialog and install their own hook.
// Both routes draw on the same values, which SetUp fills and a test may alter before the dialog
// opens.
class PadDialogTest : public UnitsDialogTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first; the settings below then fix the unit, decimals and decimal
        // character, because the tests compare box contents as exact text such as "3.81".
        UnitsDialogTest::SetUp();
        units.SelectLengthUnitByName("Millimetres");
        units.SelectLengthPrecisionByName("0.01");
        units.SelectAngleUnitByName("Degrees");
        units.SelectAnglePrecisionByName("0.1");
        // Without the unit shown, a box reads as a bare number, which is what the text comparisons
        // expect.
        units.SetShowUnit(FALSE);
        units.SetDecimalChar('.');
        values.units = &units;
        // Part of the built-in set: the medium round pad, three sizes of each oblong kind.
        sizes.AddShape(new CPad(kPadCircular, 18417, 3.81, 3.81, 1.0));
        // Each oblong kind gets the same three size ids, so a choice such as 18417 still means
        // something after the kind changes. The longer side is given first, as the dialog itself
        // stores it.
        for (int kind : {kPadRect, kPadRoundRect, kPadEllipse}) {
            sizes.AddShape(new CPad(kind, 18416, 3.048, 1.524, 0.8));
            sizes.AddShape(new CPad(kind, 18417, 3.81, 1.905, 0.8));
            sizes.AddShape(new CPad(kind, 18418, 4.572, 2.286, 1.0));
        }
        values.padDefinitions = &sizes;
        values.layerScheme = 0;
    }

    // Runs the dialog on the pad with the script; the dialog's answer.
    int Run(CEditPadDlg& dlg, const std::function<int(CDialogDriver&)>& script)
    {
        // The values must be in the dialog before DoModal, since the script reads the boxes as
        // soon as the dialog is up.
        dlg.TakeValues(values);
        // The hook has to exist before DoModal and live until it returns; it runs the script in
        // place of a user, and the script's result becomes the dialog's answer.
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            return script(drive);
        });
        return static_cast<int>(dlg.DoModal());
    }

    CShapeListD sizes{10};
    // Holds the addresses of units and sizes, not copies. It is declared after sizes, so it is
    // destroyed before the list it points to.
    CPropertyDialogValues values;
};

} // namespace

TEST_F(PadDialogTest, KindsAreListedInTheDialogOrder)
{
    // The array index is the list position. The fallback passed in the loop is -1, so a position
    // the function failed to map would show up as a mismatch.
    const int kinds[] = {kPadCircular, kPadSquare, kPadRect, kPadRoundRect, kPadEllipse, kPadEdgeConnector};
    for (int sel = 0; sel < 6; ++sel)
        EXPECT_EQ(CEditPadDlg::SelectionToPadKind(sel, -1), kinds[sel]);
    // Position 6 is one past the last kind and -1 means no selection; both give back the fallback
    // kind unchanged.
    EXPECT_EQ(CEditPadDlg::SelectionToPadKind(6, kPadEllipse), kPadEllipse);
    EXPECT_EQ(CEditPadDlg::SelectionToPadKind(-1, kPadRect), kPadRect);
}

TEST_F(PadDialogTest, ChoosingEllipseForARoundPadShowsTheSecondSizeAndTheOrientation)
{
    CEditPadDlg dlg(kTemplatePadProps, &sizes);
    dlg.m_pad.Recalc();
    const int answer = Run(dlg, [](CDialogDriver& drive) {
        EXPECT_FALSE(drive.IsVisible(kCtlPadSizeY));
        EXPECT_FALSE(drive.IsVisible(kCtlPadOrientation));
        EXPECT_FALSE(drive.IsEnabled(kCtlPadSizeX));   // a named size
        drive.SelectItem(kCtlPadType, kSelectionEllipse);
        EXPECT_TRUE(drive.IsVisible(kCtlPadSizeY));
        EXPECT_TRUE(drive.IsVisible(kCtlPadOrientation));
        EXPECT_EQ(drive.Text(kCtlPadOrientation), "0.0");
        // The ellipse's medium size.
        EXPECT_EQ(drive.Text(kCtlPadSizeX), "3.81");
        // The stored 1.905 is shown with two decimals as 1.91. That difference lets the check
        // after OK tell a kept value from one read back from the box.
        EXPECT_EQ(drive.Text(kCtlPadSizeY), "1.91");
        return drive.PressOK() ? IDOK : IDCANCEL;
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(dlg.m_pad.m_kind, kPadEllipse);
    EXPECT_DOUBLE_EQ(dlg.m_pad.m_sizeY, 1.905);   // the untouched field kept its exact value
    // The id of the medium size carries over from the round pad to the ellipse, since both kinds
    // have an entry for 18417.
    EXPECT_EQ(dlg.m_pad.m_sizeNameId, 18417u);
}

TEST_F(PadDialogTest, CustomSizesTakeTheLargerFirstAndRefuseAHoleThatDoesNotFit)
{
    CEditPadDlg dlg(kTemplatePadProps, &sizes);
    dlg.m_pad.SetKindDefaults(kPadRect, 0);
    // The pad's fields were changed directly, so it is recalculated before the dialog opens on it.
    dlg.m_pad.Recalc();
    const int answer = Run(dlg, [&](CDialogDriver& drive) {
        const int custom = 3;   // Small, Medium, Large, then Custom
        drive.SelectItem(kCtlPadSizeName, custom);
        // A named size locks the size boxes; choosing Custom unlocks them, so it must come before
        // the typing below.
        EXPECT_TRUE(drive.IsEnabled(kCtlPadSizeX));
        drive.SetText(kCtlPadSizeX, "2");
        drive.SetText(kCtlPadSizeY, "3");
        drive.SetText(kCtlPadHole, "2");
        // This press is meant to be refused: a 2 mm hole equals the shorter side of the 2 by 3
        // pad. The dialog stays open, so the same script can correct the hole to 1.2 and press
        // again.
        drive.PressOK();
        EXPECT_EQ(answers.ShownIds().back(), static_cast<UINT>(kMsgPadHoleTooBig));
        drive.SetText(kCtlPadHole, "1.2");
        return drive.PressOK() ? IDOK : IDCANCEL;
    });
    EXPECT_EQ(answer, IDOK);
    // X was typed as 2 and Y as 3; on OK the two are swapped so that the larger is stored in X.
    EXPECT_DOUBLE_EQ(dlg.m_pad.m_sizeX, 3.0);
    EXPECT_DOUBLE_EQ(dlg.m_pad.m_sizeY, 2.0);
    EXPECT_DOUBLE_EQ(dlg.m_pad.m_holeDiameter, 1.2);
    EXPECT_EQ(dlg.m_pad.m_sizeNameId, static_cast<UINT>(IDS_PAD_SIZE_CUSTOM));
}

TEST_F(PadDialogTest, WithHolesInMillimetresThePropertiesShowAndReadTheHoleInMillimetres)
{
    // Inches for lengths, millimetres for holes: as the pad size dialogs show them.
    units.SelectLengthUnitByName("Inches");
    units.SetPadHoleAlwaysMm(TRUE);
    CEditPadDlg dlg(kTemplatePadProps, &sizes);
    dlg.m_pad.SetKindDefaults(kPadRect, 0);
    dlg.m_pad.m_drilled = 1;
    dlg.m_pad.Recalc();
    CString shownBySizes;
    // The expected text comes from the formatter rather than a literal, so the check is that both
    // places show the hole alike.
    FormatPadValue(&units, FALSE, dlg.m_pad.m_holeDiameter, TRUE, shownBySizes);
    const int answer = Run(dlg, [&](CDialogDriver& drive) {
        EXPECT_EQ(drive.Text(kCtlPadHole), shownBySizes);
        const int custom = 3;   // Small, Medium, Large, then Custom
        drive.SelectItem(kCtlPadSizeName, custom);
        drive.SetText(kCtlPadSizeX, "0.3");
        drive.SetText(kCtlPadSizeY, "0.2");
        // The sides are inches, 7.62 by 5.08 mm, while 0.9 is millimetres and fits. Read as inches
        // it would be 22.86 mm, wider than the pad.
        drive.SetText(kCtlPadHole, "0.9");
        return drive.PressOK() ? IDOK : IDCANCEL;
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_NEAR(dlg.m_pad.m_holeDiameter, 0.9, 1e-9);
}

TEST_F(PadDialogTest, EdgeConnectorsHaveNoHoleAndThePositionIsFromTheOrigin)
{
    values.origin = CDPoint(10, 10);
    values.layerScheme = 2;
    CLayerListD layers;
    layers.EnsureBoardLayers(FALSE);
    // Only the address is kept, so layers must outlive the Run call below.
    values.layers = &layers;
    CEditPadDlg dlg(kTemplatePadProps, &sizes);
    dlg.m_pad.m_centre = CDPoint(15, 15);
    dlg.m_pad.Recalc();
    const int answer = Run(dlg, [](CDialogDriver& drive) {
        // The box shows the centre less the origin: 15 - 10 = 5.00. Typing 6 therefore stores 16,
        // while the untouched Y stays at 15.
        EXPECT_EQ(drive.Text(kCtlPadPositionX), "5.00");
        drive.SetText(kCtlPadPositionX, "6");
        drive.SelectItem(kCtlPadType, kSelectionEdge);
        EXPECT_FALSE(drive.IsVisible(kCtlPadDrilled));
        EXPECT_FALSE(drive.IsVisible(kCtlPadHole));
        return drive.PressOK() ? IDOK : IDCANCEL;
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_DOUBLE_EQ(dlg.m_pad.m_centre.x, 16.0);
    EXPECT_DOUBLE_EQ(dlg.m_pad.m_centre.y, 15.0);
    EXPECT_FALSE(dlg.m_pad.m_drilled);
    EXPECT_NE(dlg.m_pad.GetOutline(), nullptr);
}

TEST_F(PadDialogTest, APadsPropertiesGiveANewPadOnOk)
{
    // The tests that go through EditWithDialog or AdjustWithDialog register the shape kinds first;
    // those that open CEditPadDlg directly do not.
    RegisterShapeKinds();
    CPad pad;
    pad.SetKindDefaults(kPadRoundRect, 0);
    pad.Recalc();
    CModalDialogHook hook([](CDialog& d) {
        CDialogDriver drive(d);
        drive.SelectItem(kCtlPadType, kSelectionRectangle);
        drive.SetText(kCtlPadOrientation, "90");
        return drive.PressOK() ? IDOK : IDCANCEL;
    });
    // Starts at a value other than the expected one, so kResultDone later proves that the call set
    // it.
    ShapeResult code = kResultNotSupported;
    // The changed pad comes back as a separate object that the caller must delete, hence the
    // unique_ptr.
    std::unique_ptr<CShape> result(pad.EditWithDialog(&values, &code));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(code, kResultDone);
    auto* changed = dynamic_cast<CPad*>(result.get());
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->m_kind, kPadRect);
    EXPECT_DOUBLE_EQ(changed->m_angle, 90.0);
    // Turned upright: taller than wide.
    EXPECT_GT(changed->StoredExtent().Height(), changed->StoredExtent().Width());
}

// Adjust from node editing: the Adjust Pad form with no layer, line or fill; it opens with the
// remembered precision and gives it back on OK, and Cancel leaves the pad alone.
TEST_F(PadDialogTest, AdjustingAPadGivesANewPadAndTradesThePrecision)
{
    RegisterShapeKinds();
    CPad pad;
    pad.SetKindDefaults(kPadCircular, 0);
    pad.m_centre = CDPoint(2.0, 3.0);
    pad.Recalc();
    // Starting from 0, the single click on the precision box must bring this back as 1 after OK.
    values.maxPrecision = 0;
    CModalDialogHook hook([](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_EQ(d.GetTemplateId(), static_cast<UINT>(kTemplateAdjustPad));
        EXPECT_FALSE(drive.Exists(kCtlLayerCombo));
        drive.SetText(kCtlPadPositionX, "7");
        drive.Click(kCtlPadMaxPrecision);
        return drive.PressOK() ? IDOK : IDCANCEL;
    });
    ShapeResult code = kResultNotSupported;
    std::unique_ptr<CShape> result(pad.AdjustWithDialog(&values, nullptr, &code));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(code, kResultDone);
    auto* moved = dynamic_cast<CPad*>(result.get());
    ASSERT_NE(moved, nullptr);
    EXPECT_DOUBLE_EQ(moved->m_centre.x, 7.0);
    EXPECT_DOUBLE_EQ(moved->m_centre.y, 3.0);
    EXPECT_EQ(values.maxPrecision, 1);

    // The first hook is still in scope, but this newer one answers the next dialog; otherwise OK
    // would be pressed again and a pad returned.
    CModalDialogHook cancel([](CDialog&) { return IDCANCEL; });
    // Cancel gives a null result, so there is nothing to delete.
    EXPECT_EQ(pad.AdjustWithDialog(&values, nullptr, &code), nullptr);
}

TEST_F(PadDialogTest, TrackWidthMustBeAboveZero)
{
    RegisterShapeKinds();
    const CShapePen pen(kPenStylePlain, 1.0, kDefaultPenPitch, 0, 0);
    CPath track(&pen, nullptr, kLayerSolderSide, kPathTrack);
    track.AddSegment(new CLine(CDPoint(0, 0), CDPoint(10, 0), &pen, nullptr, kLayerSolderSide));
    track.Recalc();
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        // The width shown is the one in the track's pen, 1.0, and the new width is read back from
        // the result's pen.
        EXPECT_EQ(drive.Text(kCtlTrackWidth), "1.00");
        drive.SetText(kCtlTrackWidth, "0");
        // Zero is refused with a message and the dialog stays open, so the script can go on to
        // type 2.54.
        drive.PressOK();
        EXPECT_EQ(answers.ShownIds().back(), static_cast<UINT>(IDS_INVALID_POSITIVE_LENGTH));
        drive.SetText(kCtlTrackWidth, "2.54");
        return drive.PressOK() ? IDOK : IDCANCEL;
    });
    ShapeResult code = kResultNotSupported;
    std::unique_ptr<CShape> result(track.EditWithDialog(&values, &code));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->IsTrackPath());
    EXPECT_DOUBLE_EQ(result->GetPen().m_width, 2.54);
}

// Bitmap Colour Properties and Bitmap Properties driven as a user drives them: the preview of a
// large picture, the controls of each colour mode, the refusals on OK, the picker, and the
// bounding box and matrix of a placed picture.
#include <QApplication>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "dialogs/properties/bitmappreviewdlg.h"
#include "dialogs/properties/bitmapreducecoloursdlg.h"
#include "dialogs/properties/editosbitmapdlg.h"
#include "dialogs/properties/propertyids.h"
#include "dialogtestenv.h"
#include "foundation/promptids.h"
#include "kinds/registerkinds.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/propertydialogs.h"
#include "shapes/core/transformparams.h"
#include "shell/invnodlg.h"

namespace {

// A picture of one colour, one millimetre per pixel, with its lower left corner at (10, 20).
void FillPicture(COSBitmap& bmp, int width, int height, COLORREF colour)
{
    // The image must exist at its final size before the pixels go in, one entry for each of width
    // * height pixels. The cast widens the product to size_t before it is multiplied.
    bmp.Image().Create(width, height, 24);
    bmp.Image().WritePixels(std::vector<COLORREF>(static_cast<size_t>(width) * height, colour));
    // Unit scale with an offset of (10, 20) makes sizes in millimetres equal to sizes in pixels,
    // so a 20 x 10 picture covers x from 10 to 30 and y from 20 to 30. The expected values below
    // are worked out from this.
    bmp.m_xform = CKVXForm(1, 0, 0, 1, 10, 20);
    bmp.SetLayer(0, nullptr);
    bmp.Refresh();
    bmp.Recalc();
}

// Shared by the tests of all the bitmap dialogs here. Run opens a dialog and plays a script on it.
// Refusals arrive by two routes: range errors open a CInvNoDlg and land in reports, while other
// messages are recorded by answers and read through LastMessage.
class BitmapDlgTest : public UnitsDialogTest {
protected:
    // Fixes unit, precision, suffix and decimal character so that the texts compared below, such
    // as "20.00", don't depend on earlier settings. The base class sets up first, because the
    // lines after it change the units it provides.
    void SetUp() override
    {
        UnitsDialogTest::SetUp();
        units.SelectLengthUnitByName("Millimetres");
        units.SelectLengthPrecisionByName("0.01");
        units.SetShowUnit(FALSE);
        units.SetDecimalChar('.');
        RegisterShapeKinds();
    }
    // The limits a range refusal showed to the user, copied out while its dialog was still open.
    struct Report {
        double lower, upper;
    };
    // Opens the dialog with the fixture's units and hands it to the script. The script's return
    // value counts only if nothing has closed the dialog before. Scripts therefore press OK and
    // then return IDCANCEL: a result of IDOK means that OK was accepted, and IDCANCEL that it was
    // refused.
    int Run(CBitmapPreviewDlg& dlg, const std::function<int(CDialogDriver&)>& script)
    {
        dlg.Units = &units;
        CModalDialogHook hook([&](CDialog& d) -> int {
            // A range refusal raised during the script is itself a modal dialog and comes through
            // this same hook, nested inside the script's call. It is recorded and answered here,
            // so the script carries on after its PressOK as if the user had dismissed the report.
            if (auto* report = dynamic_cast<CInvNoDlg*>(&d)) {
                reports.push_back({report->Lower, report->Upper});
                return IDOK;
            }
            CDialogDriver drive(d);
            return script(drive);
        });
        return dlg.DoModal();
    }
    // Setting a text from a script does not count as leaving the field, so the notice is sent by
    // hand: the control's id in the low word of the WPARAM and EN_KILLFOCUS in the high word, as
    // Windows packs it.
    static void Leave(CDialog& dlg, UINT id)
    {
        dlg.SendMessage(WM_COMMAND, static_cast<WPARAM>(id) | (static_cast<WPARAM>(EN_KILLFOCUS) << 16), 0);
    }
    // Gives 0 when no message has been shown, so a test can compare without first checking for an
    // empty list.
    UINT LastMessage() const
    {
        const auto ids = answers.ShownIds();
        return ids.empty() ? 0 : ids.back();
    }
    // Grows over all the runs in one test. A test that loops over cases has to clear it before
    // each run.
    std::vector<Report> reports;
};

TEST_F(BitmapDlgTest, ALargePictureIsPreviewedReducedAndComesBackWholeOnOk)
{
    CBitmapPreviewDlg dlg(kTemplateBitmapColourProps, frame);
    FillPicture(dlg.m_bitmap, 1000, 1000, RGB(200, 10, 10));
    const int result = Run(dlg, [&](CDialogDriver& drive) {
        EXPECT_EQ(drive.Text(kCtlBmpActualSize), "1000 x 1000 Pixels");
        EXPECT_EQ(drive.Text(kCtlBmpPreviewSize), "338 x 338 Pixels");
        // The picture is taken before OK, while the window is still open.
        EXPECT_TRUE(SaveWindowImage(dlg, PicturePath("bitmap_colour_properties_20294.png").string().c_str()));
        drive.PressOK();
        return IDCANCEL;
    });
    EXPECT_EQ(result, IDOK);
    // The preview held 338 x 338 pixels. Finding 1000 x 1000 here shows that OK applied the
    // settings to the whole picture instead of storing the reduced one.
    EXPECT_EQ(dlg.m_bitmap.GetImageSize().cx, 1000);
    EXPECT_EQ(dlg.m_bitmap.GetImageSize().cy, 1000);
    // Still drawn at its full size in the drawing.
    EXPECT_NEAR(dlg.m_bitmap.StoredExtent().right - dlg.m_bitmap.StoredExtent().left, 1000.0, 1e-9);
}

TEST_F(BitmapDlgTest, EachColourModeShowsItsControlsAndOkStoresWhatWasTyped)
{
    // One row is one pass through the dialog: choose a mode, switch transparency on if asked, type
    // one value, press OK. A row with an upper limit expects a range refusal, and the others
    // expect the value to be stored.
    struct Case {
        const char* name;
        UINT mode;
        bool transparent;
        UINT edit;
        const char* text;
        int result;
        double upper;   // the refusal's upper limit, 0 for none
    };
    const Case cases[] = {
        {"full colour tolerance", kCtlBmpFullColour, true, kCtlBmpToleranceText, "40", IDOK, 0},
        {"greyscale tolerance", kCtlBmpGreyscale, true, kCtlBmpToleranceText, "7", IDOK, 0},
        {"tolerance beyond 255", kCtlBmpFullColour, true, kCtlBmpToleranceText, "300", IDCANCEL, 255},
        {"threshold", kCtlBmpMonochrome, false, kCtlBmpLuminanceText, "200", IDOK, 0},
        {"threshold beyond 240", kCtlBmpMonochrome, false, kCtlBmpLuminanceText, "250", IDCANCEL, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture outlives the loop, so a report left from the "beyond 255" case would spoil
        // the count in the "beyond 240" case.
        reports.clear();
        CBitmapPreviewDlg dlg(kTemplateBitmapColourProps, frame);
        FillPicture(dlg.m_bitmap, 4, 4, RGB(10, 20, 30));
        const int result = Run(dlg, [&](CDialogDriver& drive) {
            // The mode comes first, since it decides which of the two edits is visible and how the
            // transparency controls are labelled.
            drive.Click(c.mode);
            const bool bw = c.mode == kCtlBmpMonochrome;
            EXPECT_EQ(drive.IsVisible(kCtlBmpToleranceText), !bw);
            EXPECT_EQ(drive.IsVisible(kCtlBmpLuminanceText), bw);
            EXPECT_EQ(drive.Text(kCtlBmpTransparent), bw ? "Background Transparent" : "Transparency Enabled");
            EXPECT_EQ(drive.Text(kCtlBmpKeyLabel), bw ? "Background Col:" : "Transparent Col:");
            // The key colour is chosen only while transparency is on (always in black and white).
            EXPECT_EQ(drive.IsEnabled(kCtlBmpKeyChoose), bw);
            // Colour modes start with transparency off, and this click turns it on. Black and
            // white needs no click, as its key button is enabled already; in both cases the button
            // must be usable afterwards.
            if (c.transparent)
                drive.Click(kCtlBmpTransparent);
            EXPECT_TRUE(drive.IsEnabled(kCtlBmpKeyChoose));
            drive.SetText(c.edit, c.text);
            drive.PressOK();
            return IDCANCEL;
        });
        EXPECT_EQ(result, c.result);
        // For a refused value the report's range is the result that matters: 0 to 255 for a
        // tolerance, 0 to 240 for the luminance threshold. The stored fields are not looked at, so
        // the case ends here.
        if (c.upper > 0) {
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_DOUBLE_EQ(reports[0].lower, 0.0);
            EXPECT_DOUBLE_EQ(reports[0].upper, c.upper);
            continue;
        }
        const COSBitmap& b = dlg.m_bitmap;
        const int typed = std::atoi(c.text);
        switch (c.mode) {
        case kCtlBmpFullColour:
            EXPECT_EQ(b.m_keyToleranceFull, typed);
            EXPECT_EQ(b.m_transparent, 1);
            break;
        // Greyscale and full colour keep separate tolerances. Typing 7 in greyscale must leave the
        // full colour one at its default.
        case kCtlBmpGreyscale:
            EXPECT_EQ(b.m_keyToleranceGrey, typed);
            EXPECT_EQ(b.m_keyToleranceFull, kDefaultKeyTolerance);
            break;
        // Reached by the black and white case, where the typed number goes to the threshold and
        // the current key tolerance is 0.
        default:
            EXPECT_EQ(b.m_bwThreshold, typed);
            EXPECT_EQ(b.m_curKeyTolerance, 0);
            break;
        }
    }
}

TEST_F(BitmapDlgTest, ALeftEditOnlyMovesItsSliderAndThePickedColourBecomesTheKey)
{
    CBitmapPreviewDlg dlg(kTemplateBitmapColourProps, frame);
    FillPicture(dlg.m_bitmap, 4, 4, RGB(10, 20, 30));
    Run(dlg, [&](CDialogDriver& drive) {
        drive.Click(kCtlBmpTransparent);
        // 300 is above the limit of 255. Leaving the field with it must not change the stored
        // tolerance, and a valid 90 does not change it either.
        drive.SetText(kCtlBmpToleranceText, "300");
        Leave(dlg, kCtlBmpToleranceText);
        EXPECT_EQ(dlg.m_bitmap.m_keyToleranceFull, kDefaultKeyTolerance);
        drive.SetText(kCtlBmpToleranceText, "90");
        Leave(dlg, kCtlBmpToleranceText);
        EXPECT_EQ(dlg.m_bitmap.m_keyToleranceFull, kDefaultKeyTolerance);   // not yet applied
        // Moving the slider works the other way round from typing: it stores the value at once and
        // writes it back to the edit, replacing the 90 that was left there.
        drive.SetSliderPos(kCtlBmpToleranceSlider, 12);
        EXPECT_EQ(dlg.m_bitmap.m_keyToleranceFull, 12);
        EXPECT_EQ(drive.Text(kCtlBmpToleranceText), "12");
        // A pure red picked: its values and the system's hue, luminance and saturation.
        dlg.SetPickedColour1(RGB(255, 0, 0));
        // The readouts use consecutive ids: green follows red, and luminance and saturation follow
        // hue. Pure red gives hue 0, a luminance halfway up the scale of 240, and full saturation.
        EXPECT_EQ(drive.Text(kCtlBmpPickedRed), "255");
        EXPECT_EQ(drive.Text(kCtlBmpPickedRed + 1), "0");
        EXPECT_EQ(drive.Text(kCtlBmpPickedHue), "0");
        EXPECT_EQ(drive.Text(kCtlBmpPickedHue + 1), "120");
        EXPECT_EQ(drive.Text(kCtlBmpPickedHue + 2), "240");
        // Match copies the picked colour into the key colour. Set Defaults must then undo both the
        // key and the transparency switched on at the start of the script.
        drive.Click(kCtlBmpKeyMatch);
        EXPECT_EQ(dlg.m_bitmap.m_keyColourFull, RGB(255, 0, 0));
        drive.Click(kCtlBmpSetDefaults);
        EXPECT_EQ(dlg.m_bitmap.m_keyColourFull, kBitmapWhite);
        EXPECT_FALSE(drive.IsChecked(kCtlBmpTransparent));
        return IDCANCEL;
    });
}

TEST(HlsOfTest, MatchesTheSystemConversion)
{
    // All three values run on a scale of 240 rather than degrees or percent. Green is a third of
    // the way round, 240 / 3 = 80, and blue two thirds, 160. Greys have no hue of their own and
    // are given 160, with saturation 0. For (255, 128, 0) the hue is about 30 degrees, and 30 /
    // 360 * 240 = 20.
    struct Case {
        COLORREF colour;
        int hue, luminance, saturation;
    };
    const Case cases[] = {
        {RGB(0, 255, 0), 80, 120, 240},
        {RGB(0, 0, 255), 160, 120, 240},
        {RGB(128, 128, 128), 160, 120, 0},
        {RGB(255, 255, 255), 160, 240, 0},
        {RGB(255, 128, 0), 20, 120, 240},
    };
    for (const Case& c : cases) {
        const CHlsColour hls = HlsOf(c.colour);
        EXPECT_EQ(hls.hue, c.hue) << std::hex << c.colour;
        EXPECT_EQ(hls.luminance, c.luminance) << std::hex << c.colour;
        EXPECT_EQ(hls.saturation, c.saturation) << std::hex << c.colour;
    }
}

// ---- Bitmap Properties ----

TEST_F(BitmapDlgTest, TypedGeometryKeepsTheLowerLeftCornerUnlessANewOneIsTyped)
{
    using Typing = std::vector<std::pair<UINT, const char*>>;
    // The typing is a list of fields and texts entered in order before OK, so a case can change
    // one field or several. Terms that are not typed must come out as they were.
    struct Case {
        const char* name;
        Typing typing;
        CKVXForm expected;
    };
    // The cosine and sine of 45 degrees. Turned by the matrix (r, r, -r, r), the picture's corner
    // (0, 10) lands at x = -10r, the leftmost point of the box. The offset must therefore be 10 +
    // 10r, about 17.07, to keep the box's left edge at 10. No corner falls below y = 0, so dy
    // stays 20.
    const double r = std::sqrt(0.5);
    // A 20 x 10 picture at (10, 20).
    const Case cases[] = {
        {"width doubled", {{kCtlBmpWidth, "40"}}, CKVXForm(2, 0, 0, 1, 10, 20)},
        {"width within a millionth", {{kCtlBmpWidth, "20.0000001"}}, CKVXForm(1, 0, 0, 1, 10, 20)},
        {"height and a new corner", {{kCtlBmpHeight, "5"}, {kCtlBmpLeft, "-3"}, {kCtlBmpBottom, "4"}},
         CKVXForm(1, 0, 0, 0.5, -3, 4)},
        // Rotated 45 degrees: the box's lower left corner stays at (10, 20).
        {"rotation", {{kCtlBmpM11, "0.70710678"}, {kCtlBmpM12, "0.70710678"}, {kCtlBmpM21, "-0.70710678"},
                      {kCtlBmpM22, "0.70710678"}},
         CKVXForm(r, r, -r, r, 10 + 10 * r, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEditOSBitmapDlg dlg(kTemplateBitmapProperties, frame);
        FillPicture(dlg.m_bitmap, 20, 10, RGB(0, 0, 0));
        const int result = Run(dlg, [&](CDialogDriver& drive) {
            // Checked before typing, so that a wrong starting size or corner is not mistaken for a
            // fault in the geometry worked out afterwards.
            EXPECT_EQ(drive.Text(kCtlBmpWidth), "20.00");
            EXPECT_EQ(drive.Text(kCtlBmpLeft), "10.00");
            for (const auto& [id, text] : c.typing)
                drive.SetText(id, text);
            drive.PressOK();
            return IDCANCEL;
        });
        ASSERT_EQ(result, IDOK);
        const CKVXForm& m = dlg.m_bitmap.m_xform;
        // The rotation is typed with eight decimals, so the terms differ from r by about 1e-9 and
        // the offset by about ten times that. The tolerance leaves room for both.
        EXPECT_NEAR(m.m11, c.expected.m11, 1e-6);
        EXPECT_NEAR(m.m12, c.expected.m12, 1e-6);
        EXPECT_NEAR(m.m21, c.expected.m21, 1e-6);
        EXPECT_NEAR(m.m22, c.expected.m22, 1e-6);
        EXPECT_NEAR(m.dx, c.expected.dx, 1e-6);
        EXPECT_NEAR(m.dy, c.expected.dy, 1e-6);
    }
}

TEST_F(BitmapDlgTest, LeavingTheWidthAppliesItAndAZeroHeightIsRefusedAsItIsLeft)
{
    CEditOSBitmapDlg dlg(kTemplateBitmapProperties, frame);
    FillPicture(dlg.m_bitmap, 20, 10, RGB(0, 0, 0));
    const int result = Run(dlg, [&](CDialogDriver& drive) {
        drive.SetText(kCtlBmpWidth, "30");
        Leave(dlg, kCtlBmpWidth);
        // 30 typed for a picture 20 wide gives 30 / 20 = 1.5. The term changes on leaving the
        // field, without OK, and the matrix edit shows it.
        EXPECT_DOUBLE_EQ(dlg.m_bitmap.m_xform.m11, 1.5);
        EXPECT_EQ(drive.Text(kCtlBmpM11), "1.5");
        // A zero width left says nothing until OK; a zero height is refused as it is left.
        drive.SetText(kCtlBmpWidth, "0");
        Leave(dlg, kCtlBmpWidth);
        EXPECT_TRUE(answers.ShownIds().empty());
        // A valid width goes back in first, so that the messages counted from here on are due to
        // the height alone.
        drive.SetText(kCtlBmpWidth, "30");
        drive.SetText(kCtlBmpHeight, "0");
        Leave(dlg, kCtlBmpHeight);
        EXPECT_EQ(LastMessage(), 20169u);
        EXPECT_EQ(answers.ShownIds().size(), 1u);
        // The zero height is still in its field, so OK refuses it a second time and the dialog
        // stays open. The script's IDCANCEL then becomes the result.
        drive.PressOK();
        EXPECT_EQ(answers.ShownIds().size(), 2u);
        return IDCANCEL;
    });
    EXPECT_EQ(result, IDCANCEL);
}

// The matrix terms show the digits a number holds, not the noise past them.
TEST_F(BitmapDlgTest, MatrixTermsShowWithoutBinaryNoise)
{
    CEditOSBitmapDlg dlg(kTemplateBitmapProperties, frame);
    FillPicture(dlg.m_bitmap, 20, 10, RGB(0, 0, 0));
    // Each term tests a different kind of number: a repeating fraction below 0.1, a cosine that
    // ought to be 0 but comes out near 6e-17, a small exact decimal, and two thirds. The matrix
    // replaces the one FillPicture set.
    dlg.m_bitmap.m_xform = CKVXForm(25.4 / 300, std::cos(std::acos(-1.0) / 2), 0.00005, 2.0 / 3, 0, 0);
    Run(dlg, [&](CDialogDriver& drive) {
        // Fifteen significant digits are expected, counted from the first digit that is not zero,
        // hence sixteen decimals here and fifteen for two thirds. The 0.00005 below must appear in
        // plain decimals, not with an exponent.
        EXPECT_EQ(drive.Text(kCtlBmpM11), "0.0846666666666667");
        // A rotation's noise and a zero both read 0; a small term keeps its digits.
        EXPECT_EQ(drive.Text(kCtlBmpM12), "0");
        EXPECT_EQ(drive.Text(kCtlBmpM21), "0.00005");
        EXPECT_EQ(drive.Text(kCtlBmpM22), "0.666666666666667");
        return IDCANCEL;
    });
}

TEST_F(BitmapDlgTest, PropertiesOfferTheLayerAndAdjustDoesNot)
{
    // The picture starts on layer 0, where FillPicture put it. The second layer has the id 5, so
    // picking it leaves a mark that can't be confused with its position in the list, which is 1.
    CLayerListD layers;
    layers.EnsureDrawingLayer();
    auto* photos = new CLayer;
    photos->m_id = 5;
    photos->m_name = "Photos";
    layers.AddTailSafe(photos);
    COSBitmap picture;
    FillPicture(picture, 4, 2, RGB(1, 2, 3));
    // The same typing goes through both routes. Only Properties may change the layer, while both
    // must apply the height: 4 typed for a picture 2 high gives m22 = 2.
    for (const bool adjust : {false, true}) {
        SCOPED_TRACE(adjust ? "adjust" : "properties");
        CPropertyDialogValues values;
        values.units = &units;
        values.layers = &layers;
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            EXPECT_EQ(drive.IsVisible(kCtlLayerCombo), !adjust);
            if (!adjust)
                drive.SelectItem(kCtlLayerCombo, 1);   // sorted: "Photos" after "Drawing"
            drive.SetText(kCtlBmpHeight, "4");
            drive.PressOK();
            return IDCANCEL;
        });
        ShapeResult code = kResultDone;
        // Both calls return a new shape that the caller owns. The unique_ptr releases it at the
        // end of each pass, and picture itself serves again for the next one.
        std::unique_ptr<CShape> result(adjust ? picture.AdjustWithDialog(&values, nullptr, &code)
                                              : picture.EditWithDialog(&values, &code));
        auto* made = dynamic_cast<COSBitmap*>(result.get());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetLayer(), adjust ? 0 : 5);
        EXPECT_DOUBLE_EQ(made->m_xform.m22, 2.0);
        EXPECT_EQ(picture.m_xform.m22, 1.0);   // the picture itself is untouched
    }
}

// ---- Colour Management ----

// Twelve colours far apart, three pixels each, and white.
std::vector<COLORREF> TwelveColours()
{
    // Three reds times four greens give twelve colours, and three pixels of each make 36. At the
    // width of 6 used by Prepare that is six full rows. A test that needs white pixels appends
    // them itself.
    std::vector<COLORREF> px;
    for (int r : {0, 120, 240})
        for (int g : {0, 80, 160, 240})
            for (int k = 0; k < 3; ++k)
                px.push_back(RGB(r, g, 40));
    return px;
}

// Adds the preparation that CBitmapReduceColoursDlg needs before it opens: besides the picture it
// takes a second bitmap, m_source, with its colour lists already built. Run, units and reports
// come from the base fixture.
class ColourManagementTest : public BitmapDlgTest {
protected:
    // The dialog as Reduce Colours prepares it, on a picture of the pixels (width 6).
    void Prepare(CBitmapReduceColoursDlg& dlg, const std::vector<COLORREF>& px, bool whiteTransparent = false)
    {
        // The division drops any remainder, so the number of pixels must be a multiple of 6. The
        // lists used here have 36, 42 and 5004 entries, giving 6, 7 and 834 rows.
        const int w = 6, h = static_cast<int>(px.size()) / w;
        // The black fill gives the picture its size, matrix and layer; the real pixels then
        // replace the black ones. The picture is refreshed again because its content has changed
        // since FillPicture did so.
        FillPicture(dlg.m_bitmap, w, h, 0);
        dlg.m_bitmap.Image().WritePixels(px);
        if (whiteTransparent)
            dlg.m_bitmap.m_transparent = 1;
        dlg.m_bitmap.Refresh();
        CTransformParams params;
        // The order matters: pixels and transparency are final before m_source is copied from the
        // picture, and the colour lists are built from that copy.
        dlg.m_source.CopyFromRecalc(dlg.m_bitmap, &params);
        dlg.m_source.BuildColourLists(kAbortNever, nullptr);
        dlg.m_previewLimitOwn = kColourManagementPixelLimit;
    }
    // Counts the groups on display by their include boxes, which have sixteen consecutive ids.
    // Sixteen is thus the most it can return.
    static int RowsShown(CDialogDriver& drive)
    {
        int rows = 0;
        for (UINT i = 0; i < 16; ++i)
            rows += drive.IsVisible(kCtlRedIncludeFirst + i) ? 1 : 0;
        return rows;
    }
};

TEST_F(ColourManagementTest, TheToleranceAndRowsFollowTheNumberOfColours)
{
    std::vector<COLORREF> many;
    // Both i % 71 and i / 71 stay at 70 or below, so red and green reach 210 at most and no pair
    // repeats: 5004 pixels, 5004 different colours. Such a picture must start with tolerance 64
    // and fill all sixteen rows, where twelve colours start with 32 and get a row each.
    for (int i = 0; i < 5004; ++i)
        many.push_back(RGB(i % 71 * 3, i / 71 * 3, 7));
    struct Case {
        const char* name;
        std::vector<COLORREF> pixels;
        const char* tolerance;
        int rows;
    };
    const Case cases[] = {{"twelve colours", TwelveColours(), "32", 12}, {"thousands", many, "64", 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBitmapReduceColoursDlg dlg(frame);
        Prepare(dlg, c.pixels);
        Run(dlg, [&](CDialogDriver& drive) {
            EXPECT_EQ(drive.Text(kCtlRedTolerance), c.tolerance);
            EXPECT_EQ(RowsShown(drive), c.rows);
            EXPECT_FALSE(drive.IsVisible(kCtlBmpLuminanceText));
            if (c.rows == 12) {
                EXPECT_TRUE(SaveWindowImage(dlg, PicturePath("colour_management_20287.png").string().c_str()));
            }
            return IDCANCEL;
        });
    }
}

TEST_F(ColourManagementTest, AnExcludedGroupBecomesTransparentAndAMatchedOneTakesThePickedColour)
{
    std::vector<COLORREF> px = TwelveColours();
    // Six white pixels against three of each other colour make white the largest group, which puts
    // it in the first row. They also keep the total, 42, a multiple of 6.
    px.insert(px.end(), 6, RGB(255, 255, 255));
    CBitmapReduceColoursDlg dlg(frame);
    Prepare(dlg, px, true);   // transparent with the white key
    const int result = Run(dlg, [&](CDialogDriver& drive) {
        // The white group (the most frequent) starts excluded.
        EXPECT_FALSE(drive.IsChecked(kCtlRedIncludeFirst));
        EXPECT_TRUE(drive.IsChecked(kCtlRedIncludeFirst + 1));
        dlg.SetPickedColour1(RGB(1, 2, 3));
        // The colour must be picked before Match is clicked, as the click gives the picked colour
        // to the group. The offset 1 means the second row, the first one after white.
        drive.Click(kCtlRedMatchFirst + 1);
        drive.PressOK();
        return IDCANCEL;
    });
    ASSERT_EQ(result, IDOK);
    const COSBitmap& b = dlg.m_bitmap;
    EXPECT_EQ(b.m_transparent, 1);
    std::vector<COLORREF> out;
    ASSERT_TRUE(const_cast<COSBitmap&>(b).Image().ReadPixels(&out));
    // The loop below indexes both lists together, so their sizes must agree before it starts.
    ASSERT_EQ(out.size(), px.size());
    // The second group's colour went over to the picked colour; white became the key.
    const COLORREF second = dlg.m_groupColour[1];
    // The group's entry still holds its original colour after the dialog has closed, which is how
    // its pixels are found in the input. Which colour came second is not assumed. The remaining
    // colours must come through unchanged.
    for (size_t i = 0; i < px.size(); ++i) {
        if (px[i] == RGB(255, 255, 255))
            EXPECT_TRUE(const_cast<COSBitmap&>(b).IsKeyColour(out[i])) << i;
        else if (px[i] == second)
            EXPECT_EQ(out[i], RGB(1, 2, 3)) << i;
        else
            EXPECT_EQ(out[i], px[i]) << i;
    }
}

TEST_F(ColourManagementTest, EachColourModeKeepsItsOwnChoices)
{
    CBitmapReduceColoursDlg dlg(frame);
    Prepare(dlg, TwelveColours());
    const int result = Run(dlg, [&](CDialogDriver& drive) {
        // Neighbouring greens are 80 apart, so a tolerance of 100 merges some of the twelve
        // colours. The resulting number of groups is remembered and compared after the trip
        // through the other modes.
        drive.SetSliderPos(kCtlRedToleranceSlider, 100);
        const int groups = dlg.m_groupCount;
        EXPECT_LT(groups, 12);
        drive.Click(kCtlRedIncludeFirst);   // the first group made transparent
        drive.Click(kCtlBmpGreyscale);
        // Greyscale opens with its own starting tolerance and with the first group included,
        // untouched by the 100 and the exclusion just made in full colour.
        EXPECT_EQ(drive.Text(kCtlRedTolerance), "32");
        EXPECT_TRUE(drive.IsChecked(kCtlRedIncludeFirst));
        drive.Click(kCtlBmpMonochrome);
        EXPECT_EQ(RowsShown(drive), 0);
        EXPECT_TRUE(drive.IsVisible(kCtlBmpLuminanceText));
        drive.SetText(kCtlBmpLuminanceText, "250");
        // The threshold of 250 is over the limit, so OK is refused with a report and the dialog
        // stays open. The script can then go back to full colour and find its earlier choices
        // there.
        drive.PressOK();
        EXPECT_EQ(reports.size(), 1u);
        drive.Click(kCtlBmpFullColour);
        EXPECT_EQ(drive.Text(kCtlRedTolerance), "100");
        EXPECT_EQ(dlg.m_groupCount, groups);
        EXPECT_FALSE(drive.IsChecked(kCtlRedIncludeFirst));
        return IDCANCEL;
    });
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_DOUBLE_EQ(reports[0].upper, 240.0);
}

TEST_F(ColourManagementTest, ThePreviewOfALargePictureIsReducedAndTheWholePictureTakesTheChoices)
{
    // 12 x 6 pixels: a red left half and a blue right half, previewed at no more than 20 pixels.
    std::vector<COLORREF> px;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x)
            px.push_back(x < 6 ? RGB(220, 0, 0) : RGB(0, 0, 220));
    CBitmapReduceColoursDlg dlg(frame);
    FillPicture(dlg.m_bitmap, 12, 6, 0);
    dlg.m_bitmap.Image().WritePixels(px);
    dlg.m_bitmap.Refresh();
    CTransformParams params;
    dlg.m_source.CopyFromRecalc(dlg.m_bitmap, &params);
    // The limit is applied before the colour lists are built, so the groups come from the reduced
    // pixels. Halving 12 x 6 gives 6 x 3 = 18 pixels, within the 20 allowed; the full size has 72.
    dlg.m_source.LimitPixelCount(20);
    dlg.m_source.BuildColourLists(kAbortNever, nullptr);
    dlg.m_previewLimitOwn = 20;
    const int result = Run(dlg, [&](CDialogDriver& drive) {
        EXPECT_EQ(drive.Text(kCtlBmpActualSize), "12 x 6 Pixels");
        EXPECT_EQ(drive.Text(kCtlBmpPreviewSize), "6 x 3 Pixels");
        EXPECT_EQ(dlg.m_groupCount, 2);
        dlg.SetPickedColour1(RGB(0, 200, 0));
        drive.Click(kCtlRedMatchFirst + 1);   // the second group turns green
        drive.PressOK();
        return IDCANCEL;
    });
    ASSERT_EQ(result, IDOK);
    // The choices were made on 18 pixels but must reach all 72, with the picture's pixel size and
    // its 12 mm width unchanged.
    EXPECT_EQ(dlg.m_bitmap.GetImageSize().cx, 12);
    EXPECT_NEAR(dlg.m_bitmap.StoredExtent().Width(), 12.0, 1e-9);
    std::vector<COLORREF> out;
    ASSERT_TRUE(dlg.m_bitmap.Image().ReadPixels(&out));
    // Red and blue cover 36 pixels each, so neither is bound to come first. Reading the second
    // group's colour from the dialog lets the check work with either order.
    const COLORREF second = dlg.m_groupColour[1];
    for (size_t i = 0; i < px.size(); ++i)
        EXPECT_EQ(out[i], px[i] == second ? RGB(0, 200, 0) : px[i]) << i;
}

}  // namespace

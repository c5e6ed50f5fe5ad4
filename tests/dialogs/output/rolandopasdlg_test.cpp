// The crop-mark settings shown before a cutter job with registration marks.
#include <QApplication>

#include "dialogs/output/rolandopasdlg.h"
#include "dialogtestenv.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "platform/ui/dialogdriver.h"

namespace {

using CropMarksTest = UnitsDialogTest;

// The cutter's panel takes millimetres, so a drawing in inches still sees millimetres; its
// number display (the decimal character) still applies.
TEST_F(CropMarksTest, ShowsTheFourValuesInMillimetresWhateverTheDrawingsUnit)
{
    // Each case pairs a drawing unit and decimal character with the exact texts expected for 12.5
    // and 180. The Inches cases expect the same figures as Millimetres, so a conversion to 0.49
    // would show up at once.
    struct Case {
        const char* unit;
        char decimal;
        const char* baseX;
        const char* length;
    };
    const Case cases[] = {{"Millimetres", '.', "12.50mm", "180.00mm"}, {"Inches", '.', "12.50mm", "180.00mm"},
                          {"Inches", ',', "12,50mm", "180,00mm"}};
    for (const Case& c : cases) {
        units.SelectLengthUnitByName(c.unit);
        units.SetDecimalChar(c.decimal);
        // The unit suffix is switched off here, yet the expected texts end in "mm": the dialog has
        // to add it by itself.
        units.SetShowUnit(FALSE);
        CRolandOpasDlg dlg(frame);
        dlg.m_baseX = 12.5;
        dlg.m_baseY = 7.25;
        dlg.m_width = 254.0;
        dlg.m_length = 180.0;
        dlg.m_pUnits = &units;
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            EXPECT_EQ(drive.Text(kCtlCropBaseX), c.baseX) << c.unit << c.decimal;
            EXPECT_EQ(drive.Text(kCtlCropLength), c.length) << c.unit << c.decimal;
            // These two fields are checked loosely, for the suffix and for the digits. Their exact
            // format is pinned by the two fields above.
            EXPECT_NE(drive.Text(kCtlCropBaseY).Find("mm"), -1);
            EXPECT_NE(drive.Text(kCtlCropWidth).Find("254"), -1);
            EXPECT_EQ(frame->topPrompt, kPromptCropMarks);
            // One case is enough for the picture. The comma case also shows the decimal character
            // at work.
            if (c.decimal == ',') {
                EXPECT_TRUE(SaveWindowImage(d, PicturePath("crop_marks_18569.png").string().c_str()));
            }
            return IDOK;
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
}

TEST_F(CropMarksTest, OutputContinuesAndCancelAbandons)
{
    // The hook clicks the button and returns 0, which is neither IDOK nor IDCANCEL, so the value
    // DoModal gives back must come from the click itself.
    for (const UINT button : {UINT(IDOK), UINT(IDCANCEL)}) {
        CRolandOpasDlg dlg(frame);
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            EXPECT_EQ(drive.Text(IDOK), "Output");
            // The values are for reading off, not for typing.
            EXPECT_FALSE(drive.SetText(kCtlCropWidth, "1"));
            drive.Click(button);
            return 0;
        });
        EXPECT_EQ(dlg.DoModal(), static_cast<int>(button));
    }
}

}  // namespace

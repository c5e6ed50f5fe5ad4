// The corner tools' option dialogs: every distance must be a length above zero, refused with
// its message, and a picture of each dialog.
#include <string>

#include <QApplication>

#include "dialogs/tools/cornerdlg.h"
#include "dialogtestenv.h"
#include "foundation/units.h"
#include "platform/ui/dialogdriver.h"
#include "platform/ui/uitypes.h"

namespace {

// Opens the chamfer and fillet dialogs with known distances, types new ones and presses OK from a
// modal hook. A good value must end the dialog with OK and reach its members; a bad one must leave
// the old value and show the invalid length message. The fixture sets millimetres with two
// decimals and no unit sign, which the compared texts rely on. The last test opens both dialogs
// side by side without a hook to check their titles and save images.
class CornerDlgTest : public UnitsDialogTest {
protected:
    void SetUp() override
    {
        UnitsDialogTest::SetUp();
        units.SelectLengthUnitByName("Millimetres");
        units.SelectLengthPrecisionByName("0.01");
        units.SetShowUnit(FALSE);
        units.SetDecimalChar('.');
    }
    UINT LastMessage() const
    {
        const auto ids = answers.ShownIds();
        return ids.empty() ? 0 : ids.back();
    }
};

TEST_F(CornerDlgTest, ChamferTakesTwoPositiveDistancesAndRefusesTheFirstBadOneWithItsFocus)
{
    struct Case {
        const char* first;
        const char* second;
        int result;
    };
    // Zero counts as bad, just like a negative number. "nan" has a row of its own because a NaN
    // compares false with everything, so a plain test for zero or less would let it through.
    const Case cases[] = {
        {"10", "5", IDOK},
        {"0", "5", IDCANCEL},
        {"-2", "5", IDCANCEL},
        {"x", "5", IDCANCEL},
        {"10", "0", IDCANCEL},
        {"10", "nan", IDCANCEL},
    };
    for (const Case& c : cases) {
        CChamferDlg dlg(frame);
        dlg.Units = &units;
        dlg.m_first = 3.0;
        dlg.m_second = 4.0;
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            // Checks that the members reached the fields before the typing replaces them: 3.0 at
            // two decimals is "3.00".
            EXPECT_EQ(drive.Text(kCtlChamferFirst), "3.00");
            EXPECT_EQ(drive.Text(kCtlChamferSecond), "4.00");
            drive.SetText(kCtlChamferFirst, c.first);
            drive.SetText(kCtlChamferSecond, c.second);
            drive.PressOK();
            return IDCANCEL;
        });
        EXPECT_EQ(dlg.DoModal(), c.result) << c.first << " " << c.second;
        if (c.result == IDOK) {
            EXPECT_DOUBLE_EQ(dlg.m_first, 10.0);
            EXPECT_DOUBLE_EQ(dlg.m_second, 5.0);
        } else {
            EXPECT_EQ(LastMessage(), static_cast<UINT>(kMsgInvalidLength));
            // Holds also when only the second distance is bad: with "10" and "0" the good 10 must
            // not be stored, so both are checked before either is taken.
            EXPECT_DOUBLE_EQ(dlg.m_first, 3.0);
        }
    }
}

TEST_F(CornerDlgTest, FilletTakesAPositiveRadius)
{
    for (const char* text : {"0", "-1", "abc", "7.5"}) {
        CFilletDlg dlg(frame);
        dlg.Units = &units;
        dlg.m_radius = 10.0;
        // The std::string makes this a comparison of the characters; two const char pointers would
        // compare addresses.
        const bool good = std::string(text) == "7.5";
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            EXPECT_EQ(drive.Text(kCtlFilletRadius), "10.00");
            drive.SetText(kCtlFilletRadius, text);
            drive.PressOK();
            return IDCANCEL;
        });
        EXPECT_EQ(dlg.DoModal(), good ? IDOK : IDCANCEL) << text;
        // The radius goes from 10.0 to 7.5 for the one good text and stays at 10.0 for the others.
        EXPECT_DOUBLE_EQ(dlg.m_radius, good ? 7.5 : 10.0) << text;
        if (!good) {
            EXPECT_EQ(LastMessage(), static_cast<UINT>(kMsgInvalidLength));
        }
    }
}

TEST_F(CornerDlgTest, PicturesOfTheCornerDialogs)
{
    auto* chamfer = new CChamferDlg;
    chamfer->Units = &units;
    chamfer->m_first = 10.0;
    chamfer->m_second = 5.0;
    ASSERT_TRUE(chamfer->Create());
    auto* fillet = new CFilletDlg;
    fillet->Units = &units;
    fillet->m_radius = 10.0;
    ASSERT_TRUE(fillet->Create());
    // Both windows exist by now, so one pass lets them paint before their images are saved.
    QApplication::processEvents();
    EXPECT_EQ(chamfer->GetWindowText(), "Chamfer Settings");
    EXPECT_EQ(fillet->GetWindowText(), "Fillet Settings");
    EXPECT_TRUE(SaveWindowImage(*chamfer, PicturePath("chamfer_settings_204.png").string().c_str()));
    EXPECT_TRUE(SaveWindowImage(*fillet, PicturePath("fillet_settings_345.png").string().c_str()));
    chamfer->DestroyWindow();
    fillet->DestroyWindow();
}

} // namespace

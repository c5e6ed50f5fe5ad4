// The HP-GL import dialog: the pen being edited, the diameter limits, invisible pens and the
// scale it refuses.
#include <functional>

#include "dialogs/formats/formatdlgids.h"
#include "dialogs/formats/hpglimpdlg.h"
#include "dialogtestenv.h"
#include "platform/ui/dialogdriver.h"

namespace {
// Drives the HP-GL import dialog through scripted user steps and checks what lands in its members.
// The test owns the dialog object; Run opens it modally and hands the script a driver and the
// typed dialog. Locals captured by reference carry out what can only be seen while the window is
// up, and the members are read after DoModal has returned.
class HpglImpDlgTest : public UnitsDialogTest {
protected:
    void SetUp() override
    {
        UnitsDialogTest::SetUp();
        units.SelectLengthUnitByName("Millimetres");
        units.SetDecimalChar('.');
    }
    int Run(CHPGLImpDlg& dlg, const std::function<int(CDialogDriver&, CHPGLImpDlg&)>& script)
    {
        dlg.Units = &units;
        // The hook has to be a named local, since it must still exist while DoModal runs below.
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            return script(drive, dlg);
        });
        return dlg.DoModal();
    }
};
}  // namespace

TEST_F(HpglImpDlgTest, EditsTheSelectedPen)
{
    CHPGLImpDlg dlg;
    dlg.m_pens.m_pens.FindById(3)->m_colour = RGB(10, 20, 30);
    BOOL disabledWhenInvisible = FALSE, enabledAgain = FALSE;
    const int answer = Run(dlg, [&](CDialogDriver& drive, CHPGLImpDlg&) {
        drive.SelectItem(kCtlHpglPens, 3);
        drive.SetText(kCtlHpglDiameter, "12");
        // The typed diameter must survive the move to another pen: 12 for pen 3 is held to 10, and
        // -1 for pen 4 to 0.
        drive.SelectItem(kCtlHpglPens, 4);
        drive.SetText(kCtlHpglDiameter, "-1");
        drive.SelectItem(kCtlHpglPens, 3);
        drive.Click(kCtlHpglInvisible);
        disabledWhenInvisible = !drive.IsEnabled(kCtlHpglColour) && !drive.IsEnabled(kCtlHpglDiameter);
        drive.Click(kCtlHpglInvisible);
        enabledAgain = drive.IsEnabled(kCtlHpglColour) && drive.IsEnabled(kCtlHpglDiameter);
        return IDOK;
    });
    EXPECT_EQ(answer, IDOK);
    const CPlotterPen* three = dlg.m_pens.m_pens.FindById(3);
    EXPECT_DOUBLE_EQ(three->m_dDiameter, 10.0);
    // The working width follows the limited diameter, 9.0 for 10, not the typed 12.
    EXPECT_DOUBLE_EQ(three->m_dWorkingWidth, 9.0);
    EXPECT_DOUBLE_EQ(dlg.m_pens.m_pens.FindById(4)->m_dDiameter, 0.0);
    EXPECT_TRUE(disabledWhenInvisible);
    EXPECT_TRUE(enabledAgain);
    EXPECT_FALSE(three->m_bPenZero);
    // Going invisible overwrites the RGB(10, 20, 30) set above; the second click brings back the
    // visibility but not that colour.
    EXPECT_EQ(three->m_colour, CHPGLImpDlg::kInvisibleColour);   // stays white
}

TEST_F(HpglImpDlgTest, ScaleMustBeANumberNotBelowZero)
{
    CHPGLImpDlg dlg;
    dlg.m_scale = 100.0;
    BOOL stayedOpen = FALSE;
    CString shown;
    Run(dlg, [&](CDialogDriver& drive, CHPGLImpDlg& d) {
        shown = drive.Text(kCtlImportScale);
        drive.SetText(kCtlImportScale, "-5");
        drive.PressOK();
        stayedOpen = !d.IsEnded();
        drive.SetText(kCtlImportScale, "0");
        return IDOK;
    });
    EXPECT_EQ(shown, CString("100"));
    EXPECT_TRUE(stayedOpen);
    // One message for -5 and none for 0, which is the lowest scale taken.
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_INVALID_VALUE});
    EXPECT_DOUBLE_EQ(dlg.m_scale, 0.0);
}

// The metafile import and export dialogs: the scale the import refuses, and the choices the
// export shows for each kind of metafile.
#include <functional>

#include "dialogs/formats/formatdlgids.h"
#include "dialogs/formats/wmfexpdlg.h"
#include "dialogs/formats/wmfimpdlg.h"
#include "dialogtestenv.h"
#include "platform/ui/dialogdriver.h"

namespace {
// Runs the metafile import and export dialogs under a scripted user. Run takes any CDialog, so
// both kinds share it, and the test fills in the members, Units included, before the call. What is
// visible or checked is copied to locals while the window is up; the members are read once DoModal
// has returned.
class WmfDlgTest : public UnitsDialogTest {
protected:
    void SetUp() override
    {
        UnitsDialogTest::SetUp();
        units.SetDecimalChar('.');
    }
    int Run(CDialog& dlg, const std::function<int(CDialogDriver&)>& script)
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            return script(drive);
        });
        return dlg.DoModal();
    }
};
}  // namespace

TEST_F(WmfDlgTest, ImportScaleMustBeANumberNotBelowZero)
{
    CWMFImpDlg dlg;
    dlg.Units = &units;
    dlg.m_scale = 100.0;
    dlg.m_centre = FALSE;
    BOOL stayedOpen = FALSE;
    CString shown;
    // Starts opposite to m_centre, so the check below passes only if the script really read an
    // unchecked box.
    BOOL centreShown = TRUE;
    Run(dlg, [&](CDialogDriver& drive) {
        shown = drive.Text(kCtlImportScale);
        centreShown = drive.IsChecked(kCtlImportCentre);
        drive.SetText(kCtlImportScale, "-5");
        drive.PressOK();
        stayedOpen = !dlg.IsEnded();
        // The refused -5 leaves the dialog usable, and the 0 typed now is what the returned IDOK
        // stores in m_scale.
        drive.SetText(kCtlImportScale, "0");
        return IDOK;
    });
    EXPECT_EQ(shown, CString("100"));
    EXPECT_FALSE(centreShown);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_INVALID_VALUE});
    EXPECT_DOUBLE_EQ(dlg.m_scale, 0.0);
}

TEST_F(WmfDlgTest, ExportShowsOnlyTheChoicesOfItsKind)
{
    for (const BOOL windows : {TRUE, FALSE}) {
        SCOPED_TRACE(windows ? "Windows metafile" : "enhanced metafile");
        CWMFExpDlg dlg;
        dlg.m_showWindowsChoices = windows;
        dlg.m_placeable = FALSE;
        // textShown is expected TRUE in both rounds, so starting it at FALSE also reveals a script
        // that did not run.
        BOOL placeableShown = FALSE, bitmapsShown = FALSE, textShown = FALSE;
        Run(dlg, [&](CDialogDriver& drive) {
            textShown = drive.IsVisible(kCtlWmfRetainText);
            placeableShown = drive.IsVisible(kCtlWmfPlaceable);
            bitmapsShown = drive.IsVisible(kCtlWmfBitmaps);
            // The enhanced round has no such box to click, so m_placeable must come back as the
            // FALSE it went in with; the Windows round turns it to TRUE.
            if (windows)
                drive.Click(kCtlWmfPlaceable);
            drive.PressOK();
            return IDOK;
        });
        EXPECT_TRUE(textShown);
        EXPECT_EQ(placeableShown, windows);
        EXPECT_EQ(bitmapsShown, windows);
        EXPECT_EQ(dlg.m_placeable, windows);
    }
}

// Explode Settings: its prompt, the depth and the three options come back as the user left them,
// Abort leaves them alone, and a picture of the dialog.
#include <QApplication>

#include "dialogs/tools/explodedlg.h"
#include "dialogtestenv.h"
#include "platform/ui/dialogdriver.h"

namespace {

class ExplodeDlgTest : public DialogTest {};

TEST_F(ExplodeDlgTest, AbortKeepsTheChoicesAsTheyWere)
{
    CExplodeDlg dlg(frame);
    CModalDialogHook hook([&](CDialog& d) {
        // The prompt is the explode command's own.
        EXPECT_EQ(frame->topPrompt, 33218);
        CDialogDriver(d).Click(kCtlExplodeFully);
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_depth, 0);
}

TEST_F(ExplodeDlgTest, TheOptionsComeBackAsLeft)
{
    CExplodeDlg dlg(frame);
    dlg.m_lineStyles = 1;
    CModalDialogHook hook([](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_TRUE(drive.IsChecked(kCtlExplodeOneLevel));
        EXPECT_TRUE(drive.IsChecked(kCtlExplodeLineStyles));
        drive.Click(kCtlExplodeFully);
        drive.Click(kCtlExplodeLineStyles);
        drive.Click(kCtlExplodeSeparateFills);
        return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_depth, 1);
    EXPECT_EQ(dlg.m_lineStyles, 0);
    EXPECT_EQ(dlg.m_separateFills, 1);
    EXPECT_EQ(dlg.m_removeFills, 0);
}

TEST_F(ExplodeDlgTest, PictureOfExplodeSettings)
{
    auto* dlg = new CExplodeDlg;
    dlg->IsModal = 0;
    ASSERT_TRUE(dlg->Create());
    QApplication::processEvents();
    EXPECT_EQ(dlg->GetWindowText(), "Explode Settings");
    EXPECT_TRUE(SaveWindowImage(*dlg, PicturePath("explode_settings_270.png").string().c_str()));
    dlg->DestroyWindow();
}

}  // namespace

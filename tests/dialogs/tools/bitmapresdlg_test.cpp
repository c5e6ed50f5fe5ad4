// Pixel Reduction driven as a user drives it: the smallest percentage a picture allows, the
// size a percentage gives, the kept aspect of a custom size and the refusal of an enlargement.
#include <QApplication>

#include <functional>
#include <vector>

#include "dialogs/tools/bitmapresdlg.h"
#include "dialogtestenv.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shell/invnodlg.h"

namespace {

// Each test hands Run a picture size and a script; Run builds a 24-bit picture, opens the dialog
// on it and lets a modal hook answer. The hook is called for every modal dialog that appears: a
// number report has its limits stored and is answered with OK, any other dialog gets the script.
// The dialog stays in the fixture after Run, so its result members can be read once it has closed.
// Reports pile up across runs until a test clears them.
class BitmapResDlgTest : public DialogTest {
protected:
    struct Report {
        double lower, upper;
    };
    int Run(int width, int height, const std::function<void(CDialogDriver&, CBitmapResDlg&)>& script)
    {
        picture.Image().Create(width, height, 24);
        picture.Refresh();
        dlg = std::make_unique<CBitmapResDlg>(frame);
        dlg->m_bitmap = &picture;
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (auto* report = dynamic_cast<CInvNoDlg*>(&d)) {
                reports.push_back({report->Lower, report->Upper});
                return IDOK;
            }
            CDialogDriver drive(d);
            script(drive, *dlg);
            // Cancel only counts when the script has not already closed the dialog, so IDCANCEL
            // from Run means that OK was refused or never pressed.
            return IDCANCEL;
        });
        return dlg->DoModal();
    }
    static void Leave(CDialog& d, UINT id)
    {
        // WM_COMMAND carries the control id in the low word and the notification code in the high
        // word, so this reads as the edit losing the focus, the moment at which typed text is
        // taken up.
        d.SendMessage(WM_COMMAND, static_cast<WPARAM>(id) | (static_cast<WPARAM>(EN_KILLFOCUS) << 16), 0);
    }
    // Declared before dlg so that it is destroyed after it; the dialog keeps a pointer to this
    // picture.
    COSBitmap picture;
    std::unique_ptr<CBitmapResDlg> dlg;
    std::vector<Report> reports;
};

TEST_F(BitmapResDlgTest, TheSmallerSideKeepsEightPixelsAndThePercentageStartsAtHalf)
{
    struct Case {
        int width, height, minPercent;
        const char* percent;
        const char* newWidth;
        const char* newHeight;
    };
    // The limit comes from the smaller side: 8 of 40 pixels is 20 percent, 8 of 10 is 80. The
    // start value is 50 unless the limit lies above it, as with 80 and 100.
    const Case cases[] = {
        {40, 4000, 20, "50", "20", "2000"},
        {10, 10, 80, "80", "8", "8"},
        {5, 5, 100, "100", "5", "5"},   // cannot be reduced
        {1000, 600, 1, "50", "500", "300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Run(c.width, c.height, [&](CDialogDriver& drive, CBitmapResDlg& d) {
            EXPECT_EQ(d.m_minPercent, c.minPercent);
            EXPECT_EQ(drive.Text(kCtlResPercent), c.percent);
            EXPECT_EQ(drive.Text(kCtlResNewWidth), c.newWidth);
            EXPECT_EQ(drive.Text(kCtlResNewHeight), c.newHeight);
            EXPECT_FALSE(drive.IsEnabled(kCtlResCurWidth));
            EXPECT_FALSE(drive.IsEnabled(kCtlResNewWidth));
        });
    }
}

TEST_F(BitmapResDlgTest, ThePercentageGivesTheNewSizeOnOk)
{
    const int result = Run(40, 4000, [&](CDialogDriver& drive, CBitmapResDlg& d) {
        // One step up from the initial 50 gives 51 percent, and 51 percent of 4000 is 2040.
        drive.Spin(kCtlResSpin, 1);
        EXPECT_EQ(drive.Text(kCtlResNewHeight), "2040");
        // Below the smallest percentage nothing changes.
        drive.SetText(kCtlResPercent, "19");
        Leave(d, kCtlResPercent);
        EXPECT_EQ(drive.Text(kCtlResNewHeight), "2040");
        drive.SetText(kCtlResPercent, "25");
        Leave(d, kCtlResPercent);
        EXPECT_EQ(drive.Text(kCtlResNewHeight), "1000");
        drive.PressOK();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg->m_newWidth, 10);
    EXPECT_EQ(dlg->m_newHeight, 1000);
}

TEST_F(BitmapResDlgTest, ACustomSizeKeepsTheAspectAndIsNeverLarger)
{
    struct Case {
        const char* name;
        UINT edit;
        const char* text;
        int result;
        double upper;   // of the refusal, 0 for none
    };
    // At 40 by 4000 the height is 100 times the width, so a width of 30 gives 3000 and a height of
    // 800 gives 8, which is just still allowed.
    const Case cases[] = {
        {"width kept in aspect", kCtlResNewWidth, "30", IDOK, 0},
        {"wider than the picture", kCtlResNewWidth, "41", IDCANCEL, 40},
        {"fewer than eight pixels", kCtlResNewWidth, "7", IDCANCEL, 40},
        {"height kept in aspect", kCtlResNewHeight, "800", IDOK, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Run only appends, and the count below must cover this case alone.
        reports.clear();
        const int result = Run(40, 4000, [&](CDialogDriver& drive, CBitmapResDlg& d) {
            drive.Click(kCtlResCustom);
            EXPECT_TRUE(drive.IsEnabled(kCtlResNewWidth));
            EXPECT_TRUE(drive.IsChecked(kCtlResKeepAspect));
            drive.SetText(c.edit, c.text);
            Leave(d, c.edit);
            drive.PressOK();
        });
        EXPECT_EQ(result, c.result);
        if (c.upper > 0) {
            // Leaving the field and pressing OK together may raise one report only.
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_DOUBLE_EQ(reports[0].lower, 8);
            EXPECT_DOUBLE_EQ(reports[0].upper, c.upper);
        } else if (c.edit == kCtlResNewWidth) {
            EXPECT_EQ(dlg->m_newWidth, 30);
            EXPECT_EQ(dlg->m_newHeight, 3000);
        } else {
            EXPECT_EQ(dlg->m_newWidth, 8);
            EXPECT_EQ(dlg->m_newHeight, 800);
        }
    }
}

}  // namespace

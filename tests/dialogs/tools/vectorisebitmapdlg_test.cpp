// The vectorise settings dialog driven as a user drives it: what each preset shows, which
// options custom settings open, the refusals on OK and what the settings hold afterwards.
#include <functional>
#include <vector>

#include <QApplication>

#include "dialogs/tools/vectorisebitmapdlg.h"
#include "dialogtestenv.h"
#include "foundation/promptids.h"
#include "platform/ui/dialogdriver.h"
#include "shell/invnodlg.h"

namespace {

// Runs the vectorise dialog modally with a script in the user's place, then inspects the settings
// object the dialog leaves behind. Run installs a hook that receives the dialog and also any
// invalid-number report it raises; reports are noted in a member and answered with OK, anything
// else is handed to the script. The tests fill m_settings before Run and read it afterwards. Only
// the picture test opens the dialog modeless, by Create.
class VectoriseDlgTest : public UnitsDialogTest {
protected:
    void SetUp() override
    {
        UnitsDialogTest::SetUp();
        // Set after the base set-up, so that the numbers typed and compared below use a point
        // whatever the base chose.
        units.SetDecimalChar('.');
    }
    struct Report {
        double lower, upper;
    };
    // Runs the dialog on the settings; the script plays the user; the invalid-number report is
    // answered and its limits recorded.
    int Run(CVectoriseBitmapDlg& dlg, const std::function<int(CDialogDriver&)>& script)
    {
        dlg.Units = &units;
        // One hook serves nested dialogs too: a report raised while the script presses OK comes
        // back through this lambda, and the cast tells it from the settings dialog.
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (auto* report = dynamic_cast<CInvNoDlg*>(&d)) {
                reports.push_back({report->Lower, report->Upper});
                return IDOK;
            }
            CDialogDriver drive(d);
            // The scripts return IDCANCEL even after PressOK. If OK was accepted, DoModal still
            // gives IDOK; if it was refused, the dialog is still open and this value ends it, so
            // the result tells the two cases apart.
            return script(drive);
        });
        return dlg.DoModal();
    }
    std::vector<Report> reports;
};

// The controls that a fixed preset must lock; the preset buttons themselves are not among them.
constexpr UINT kSettingControls[] = {kCtlVecNoise,     kCtlVecCentreLine, kCtlVecSmoothing, kCtlVecNode,
                                     kCtlVecShallow,   kCtlVecNoiseText,  kCtlVecJaggy,     kCtlVecJaggyText,
                                     kCtlVecOverlap,   kCtlVecMaxAngleText, kCtlVecNodeText, kCtlVecShallowText,
                                     kCtlVecResolution};

TEST_F(VectoriseDlgTest, DefaultPresetShowsItsValuesWithEverySettingLocked)
{
    CVectoriseBitmapDlg dlg(frame);
    dlg.m_settings.Init(kVectoriseDefault);
    Run(dlg, [&](CDialogDriver& drive) {
        EXPECT_TRUE(drive.IsChecked(kCtlVecDefault));
        EXPECT_EQ(drive.Text(kCtlVecMaxAngleText), "20");
        EXPECT_EQ(drive.Text(kCtlVecNoiseText), "2");
        EXPECT_EQ(drive.Text(kCtlVecJaggyText), "2");
        EXPECT_EQ(drive.Text(kCtlVecNodeText), "50");
        EXPECT_EQ(drive.Text(kCtlVecShallowText), "50");
        for (UINT id : kSettingControls)
            EXPECT_FALSE(drive.IsEnabled(id)) << id;
        return IDCANCEL;
    });
}

TEST_F(VectoriseDlgTest, CustomKeepsTheValuesAndCentreLineLocksJaggiesAndOverlap)
{
    CVectoriseBitmapDlg dlg(frame);
    dlg.m_settings.Init(kVectoriseVinyl);
    const int result = Run(dlg, [&](CDialogDriver& drive) {
        // Switching from a preset to custom must only unlock the controls: the noise size stays at
        // the 2 that the preset supplied.
        drive.Click(kCtlVecCustom);
        EXPECT_EQ(drive.Text(kCtlVecNoiseText), "2");
        for (UINT id : {kCtlVecNoise, kCtlVecCentreLine, kCtlVecSmoothing, kCtlVecNode, kCtlVecShallow, kCtlVecJaggy,
                        kCtlVecOverlap, kCtlVecJaggyText, kCtlVecResolution})
            EXPECT_TRUE(drive.IsEnabled(id)) << id;
        // The options locked by this click were enabled in the loop above, so the change is due to
        // the centre line.
        drive.Click(kCtlVecCentreLine);
        for (UINT id : {kCtlVecJaggy, kCtlVecJaggyText, kCtlVecOverlap})
            EXPECT_FALSE(drive.IsEnabled(id)) << id;
        drive.Click(kCtlVecSmoothing);   // off: its angle is no longer read
        EXPECT_FALSE(drive.IsEnabled(kCtlVecMaxAngleText));
        drive.Click(kCtlVecNode);
        EXPECT_FALSE(drive.IsEnabled(kCtlVecNodeText));
        drive.PressOK();
        return IDCANCEL;
    });
    EXPECT_EQ(result, IDOK);
    const CVectConvVar& s = dlg.m_settings;
    // The dialog started from the vinyl preset, but accepted custom settings are stored under the
    // custom preset.
    EXPECT_EQ(s.m_preset, kVectoriseCustomPreset);
    EXPECT_EQ(s.m_flag4, 1);
    EXPECT_EQ(s.m_flag5, 0);
    EXPECT_EQ(s.m_flag6, 0);
    EXPECT_EQ(s.m_flag3, 1);
    EXPECT_DOUBLE_EQ(s.m_value2, 2.0);
}

TEST_F(VectoriseDlgTest, OkRefusesBadValuesOfTheOptionsThatAreOn)
{
    struct Case {
        const char* name;
        UINT check;       // switched off first when nonzero
        UINT edit;
        const char* text;
        int result;
        double lower, upper;   // the report's limits; 0, 0 for the plain message
    };
    // The first two rows type the same 181: it is refused with limits 0 to 180 while smoothing is
    // on, and accepted once smoothing is off because the field is not read. Text that is no
    // number, as in the noise row, brings the plain message instead of a report with limits.
    const Case cases[] = {
        {"angle too large", 0, kCtlVecMaxAngleText, "181", IDCANCEL, 0, 180},
        {"angle of smoothing off", kCtlVecSmoothing, kCtlVecMaxAngleText, "181", IDOK, 0, 0},
        {"shallow percentage", 0, kCtlVecShallowText, "150", IDCANCEL, 1, 100},
        {"node percentage", 0, kCtlVecNodeText, "0", IDCANCEL, 1, 100},
        {"noise size", 0, kCtlVecNoiseText, "abc", IDCANCEL, 0, 0},
        {"angle 90", 0, kCtlVecMaxAngleText, "90", IDOK, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both records belong to the fixture and outlive a row, so they are emptied to keep an
        // earlier refusal from counting for this one.
        reports.clear();
        answers.Clear();
        CVectoriseBitmapDlg dlg(frame);
        dlg.m_settings.Init(kVectoriseDefault);
        const int result = Run(dlg, [&](CDialogDriver& drive) {
            drive.Click(kCtlVecCustom);
            if (c.check)
                drive.Click(c.check);
            drive.SetText(c.edit, c.text);
            drive.PressOK();
            return IDCANCEL;
        });
        EXPECT_EQ(result, c.result);
        if (c.result == IDOK) {
            EXPECT_TRUE(reports.empty());
            // An accepted row stops here, since the check at the end of the loop expects the
            // unchanged preset of a refused dialog.
            continue;
        }
        if (c.upper > 0) {
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_DOUBLE_EQ(reports[0].lower, c.lower);
            EXPECT_DOUBLE_EQ(reports[0].upper, c.upper);
        } else {
            ASSERT_FALSE(answers.ShownIds().empty());
            EXPECT_EQ(answers.ShownIds().back(), static_cast<UINT>(IDS_INVALID_VALUE));
        }
        // A refused dialog leaves the settings as they came.
        EXPECT_EQ(dlg.m_settings.m_preset, kVectoriseDefault);
    }
    // The angle read back is stored as the corner angle.
    CVectoriseBitmapDlg dlg(frame);
    Run(dlg, [&](CDialogDriver& drive) {
        drive.Click(kCtlVecCustom);
        drive.SetText(kCtlVecMaxAngleText, "90");
        drive.PressOK();
        return IDCANCEL;
    });
    // The user types degrees and the setting holds radians: 90 becomes about 1.5708. The tolerance
    // also covers the shortened pi, which puts the expected value off by about 4.5e-11.
    EXPECT_NEAR(dlg.m_settings.m_value5, 3.1415926535 / 2, 1e-9);
}

TEST_F(VectoriseDlgTest, SetDefaultKeepsTheSliderAndDefaultSettingsMovesItToStandard)
{
    // Both buttons end with the default preset checked and its angle of 20 shown, so only the
    // resolution separates them.
    for (UINT button : {kCtlVecSetDefault, kCtlVecDefault}) {
        CVectoriseBitmapDlg dlg(frame);
        dlg.m_settings.Init(kVectoriseExact);
        // A start other than 0 makes a reset visible: 60 must survive the set-default button and
        // become 0 with the default preset's own button.
        dlg.m_resolution = 60;
        Run(dlg, [&](CDialogDriver& drive) {
            drive.Click(button);
            EXPECT_TRUE(drive.IsChecked(kCtlVecDefault));
            EXPECT_EQ(drive.Text(kCtlVecMaxAngleText), "20");
            drive.PressOK();
            return IDCANCEL;
        });
        EXPECT_EQ(dlg.m_resolution, button == kCtlVecDefault ? 0 : 60);
        EXPECT_EQ(dlg.m_settings.m_flag1, 1);
    }
}

TEST_F(VectoriseDlgTest, PictureOfTheDialog)
{
    auto* dlg = new CVectoriseBitmapDlg;
    dlg->Units = &units;
    dlg->m_settings.Init(kVectoriseVinyl);
    // Set directly in place of a click on custom, so the window opens with the custom choice over
    // the vinyl values.
    dlg->m_presetIndex = kVectoriseCustomPreset;
    dlg->m_standardSizeText = "(404 x 404)";
    dlg->m_highSizeText = "(1000 x 1000)";
    ASSERT_TRUE(dlg->Create(kVectoriseTemplate));
    // Lets the pending paint events run before the window is saved as an image.
    QApplication::processEvents();
    EXPECT_EQ(dlg->GetWindowText(), "Bitmap Vectorisation Settings");
    EXPECT_TRUE(SaveWindowImage(*dlg, PicturePath("vectorise_settings_20230.png").string().c_str()));
    dlg->DestroyWindow();
}

}  // namespace

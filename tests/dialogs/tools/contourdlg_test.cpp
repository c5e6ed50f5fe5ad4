// Contour Settings: the spacing and the count are refused out of range with their messages and
// nothing is taken, good values come back, the side buttons show only where the side applies,
// and a picture of the dialog.
#include <QApplication>

#include <utility>

#include "dialogs/tools/contourdlg.h"
#include "dialogs/tools/toolids.h"
#include "dialogtestenv.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "platform/ui/dialogdriver.h"
#include "shell/invnodlg.h"

namespace {

class ContourDlgTest : public UnitsDialogTest {
protected:
    void SetUp() override
    {
        UnitsDialogTest::SetUp();
        units.SelectLengthUnitByName("Millimetres");
        units.SelectLengthPrecisionByName("0.01");
        units.SetShowUnit(FALSE);
        units.SetDecimalChar('.');
    }

    // Types the two fields and presses OK; a refused OK gives up with Cancel. Invalid-number
    // reports are answered and their limits kept.
    int Run(CContourDlg& dlg, const char* spacing, const char* max)
    {
        dlg.Units = &units;
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (d.GetTemplateId() == kInvNoTemplate) {
                reported.push_back(drive.Text(kInvNoLowerText) + ".." + drive.Text(kInvNoUpperText));
                return IDOK;
            }
            sideVisible = drive.IsVisible(kCtlContourInside) && drive.IsVisible(kCtlContourOutside);
            manualVisible = drive.IsVisible(kCtlContourManual);
            drive.SetText(kCtlContourSpacing, spacing);
            drive.SetText(kCtlContourMax, max);
            drive.PressOK();
            return IDCANCEL;
        });
        return dlg.DoModal();
    }

    std::vector<CString> reported;
    bool sideVisible = false;
    bool manualVisible = false;
};

} // namespace

TEST_F(ContourDlgTest, OutOfRangeValuesAreRefusedAndNothingIsTaken)
{
    struct Case {
        const char* spacing;
        const char* max;
        UINT message;       // 0: the count's invalid-number report
        bool countReport;
    };
    for (const Case& c : {Case{"0", "3", kMsgInvalidLength, false}, Case{"abc", "3", kMsgInvalidLength, false},
                          Case{"2", "0", 0, true}, Case{"2", "1000", 0, true}}) {
        reported.clear();
        const size_t shown = answers.ShownIds().size();
        CContourDlg dlg;
        dlg.m_spacing = 5.0;
        dlg.m_max = 1;
        EXPECT_EQ(Run(dlg, c.spacing, c.max), IDCANCEL) << c.spacing << " " << c.max;
        EXPECT_DOUBLE_EQ(dlg.m_spacing, 5.0);
        EXPECT_EQ(dlg.m_max, 1);
        if (c.countReport) {
            EXPECT_EQ(reported, std::vector<CString>{"1..999"}) << c.max;
        } else {
            ASSERT_GT(answers.ShownIds().size(), shown);
            EXPECT_EQ(answers.ShownIds().back(), c.message) << c.spacing;
        }
    }
}

TEST_F(ContourDlgTest, GoodValuesComeBackAndTheSideShowsOnlyWhereItApplies)
{
    for (bool sideShown : {false, true}) {
        CContourDlg dlg;
        dlg.m_sideShown = sideShown;
        dlg.m_manualShown = FALSE;
        dlg.m_pathType = 1;
        dlg.m_side = 1;
        EXPECT_EQ(Run(dlg, "2.5", "999"), IDOK);
        EXPECT_DOUBLE_EQ(dlg.m_spacing, 2.5);
        EXPECT_EQ(dlg.m_max, 999);
        EXPECT_EQ(dlg.m_pathType, 1);
        EXPECT_EQ(sideVisible, sideShown);
        EXPECT_FALSE(manualVisible);
    }
}

// In inches the spacing is typed in inches and kept in millimetres; left as shown it keeps its
// exact value.
TEST_F(ContourDlgTest, InInchesTheSpacingReadsInInches)
{
    units.SelectLengthUnitByName("Inches");
    units.SelectLengthPrecisionByName("0.01");
    for (const auto& [typed, mm] : {std::pair<const char*, double>{"0.5", 12.7}, {"0.20", 5.0}}) {
        CContourDlg dlg;
        dlg.m_spacing = 5.0;
        dlg.m_max = 1;
        EXPECT_EQ(Run(dlg, typed, "2"), IDOK) << typed;
        EXPECT_DOUBLE_EQ(dlg.m_spacing, mm) << typed;
        EXPECT_EQ(dlg.m_max, 2);
    }
}

TEST_F(ContourDlgTest, PictureOfContourSettings)
{
    auto* dlg = new CContourDlg;
    dlg->Units = &units;
    dlg->m_spacing = 5.0;
    dlg->m_max = 3;
    dlg->m_pathType = 0;
    dlg->m_side = 1;
    dlg->IsModal = 0;
    ASSERT_TRUE(dlg->Create());
    QApplication::processEvents();
    EXPECT_EQ(dlg->GetWindowText(), "Contour Settings");
    EXPECT_TRUE(SaveWindowImage(*dlg, PicturePath("contour_settings_267.png").string().c_str()));
    dlg->DestroyWindow();
}

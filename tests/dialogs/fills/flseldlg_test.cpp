// The Boundary Fill Settings dialog: the line and fill colour buttons, the fill colour button's
// state by fill kind, the fill settings dialog it opens; with a picture of the dialog.
#include <QApplication>

#include "dialogs/fills/filldlg.h"
#include "dialogs/fills/flseldlg.h"
#include "dialogtestenv.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/drawing/linetype.h"

namespace {

class FlSelDlgTest : public UnitsDialogTest {
protected:
    void SetUp() override
    {
        UnitsDialogTest::SetUp();
        lineTypes.ResetToDefaults();
    }
    // Runs the dialog with the steps; colour dialogs answer with `colour`, the fill settings
    // dialog with `fillSteps`.
    int Run(CFlSelDlg& dlg, const std::function<void(CDialogDriver&)>& steps,
            const std::function<void(CDialog&)>& fillSteps = {}, const char* picture = nullptr)
    {
        dlg.Units = &units;
        dlg.LineTypes = &lineTypes;
        CModalDialogHook hook([&](CDialog& d) {
            if (auto* c = dynamic_cast<CColorDialog*>(&d)) {
                c->SetResult(colour);
                return IDOK;
            }
            if (dynamic_cast<CFillDlg*>(&d)) {
                if (fillSteps)
                    fillSteps(d);
                return IDOK;
            }
            CDialogDriver drive(d);
            steps(drive);
            if (picture) {
                QApplication::processEvents();
                SaveWindowImage(d, PicturePath(picture).string().c_str());
            }
            return IDOK;
        });
        return dlg.DoModal();
    }
    CLineTypeList lineTypes;
    COLORREF colour = RGB(0, 0, 255);
};

TEST_F(FlSelDlgTest, ColoursMakeTheInvisibleVisible)
{
    CFlSelDlg dlg(kTemplateBoundaryFill, frame);
    dlg.Pen.SetInvisible();
    ASSERT_EQ(Run(dlg, [](CDialogDriver& d) {
                  EXPECT_TRUE(d.IsEnabled(kCtlBfFillColour));   // no fill yet
                  d.Click(kCtlBfLineColour);
                  d.Click(kCtlBfFillColour);
                  EXPECT_TRUE(d.IsEnabled(kCtlBfFillColour));
                  d.Click(kCtlBfLocateOrigin);
              }, {}, "boundary_fill_settings_18262.png"),
              IDOK);
    EXPECT_EQ(dlg.Pen.m_style, kPenStylePlain);
    EXPECT_EQ(dlg.Pen.m_colour, RGB(0, 0, 255));
    EXPECT_TRUE(dlg.Fill.IsSolid());
    EXPECT_EQ(dlg.Fill.GetFillColour(), RGB(0, 0, 255));
    EXPECT_EQ(dlg.LocateHatchOrigin, 1);
}

TEST_F(FlSelDlgTest, FillDialogAndTheColourButton)
{
    // A graduated fill takes no single colour: "Col..." is disabled.
    CFlSelDlg graduated(kTemplateBoundaryFill, frame);
    graduated.Fill.SetGraduated();
    Run(graduated, [](CDialogDriver& d) { EXPECT_FALSE(d.IsEnabled(kCtlBfFillColour)); });

    // With the boundary-fill setting 1 the fill settings dialog offers no "No Fill"; its hatch
    // comes back with the kind fills, and the colour button follows the new fill.
    CFlSelDlg dlg(kTemplateBoundaryFill, frame);
    dlg.Fill.SetGraduated();
    dlg.FillStyleSetting = 1;
    bool noFillShown = true;
    ASSERT_EQ(Run(dlg, [](CDialogDriver& d) {
                  d.Click(kCtlBfFill);
                  EXPECT_TRUE(d.IsEnabled(kCtlBfFillColour));
              },
                  [&](CDialog& f) {
                      CDialogDriver drive(f);
                      noFillShown = drive.IsVisible(kCtlKindNone);
                      drive.Click(kCtlKindHatch);
                  }),
              IDOK);
    EXPECT_FALSE(noFillShown);
    EXPECT_TRUE(dlg.Fill.IsHatch());
    EXPECT_TRUE(dlg.KindFills[1].IsHatch());

    // The template without the origin choice hides it.
    CFlSelDlg noOrigin(kTemplateBoundaryFillNoOrigin, frame);
    Run(noOrigin, [](CDialogDriver& d) { EXPECT_FALSE(d.IsVisible(kCtlBfLocateOrigin)); });
}

}  // namespace

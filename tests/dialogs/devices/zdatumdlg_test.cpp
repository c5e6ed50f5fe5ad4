// The material datum and tool set point dialog: the limits of X, Y and Z in each mode, the
// units switch, and the answer the output run takes from it.
#include <QApplication>
#include <QImage>
#include <QWidget>

#include "devicedlgtest.h"
#include "dialogs/devices/devicedlgids.h"
#include "dialogs/devices/zdatumdlg.h"
#include "output/odevice.h"
#include "platform/ui/cwnd_p.h"
#include "tests/support/testoutput.h"

namespace {

// Checks the datum dialog first on its own and then through the prompt that an output run calls.
// The fixture's mill supplies the limits, so the expected range texts follow from its travel and
// work area. The direct tests set the dialog's members, work the controls in a callback and read
// the members back. The last test passes an exchange record instead, which carries the starting
// values in and the chosen action and values out.
class DatumTest : public DeviceDlgTest<CZDatumDlg> {
protected:
    void SetUp() override
    {
        DeviceDlgTest<CZDatumDlg>::SetUp();
        mill.m_nKind = kDeviceMiller;
        // These three numbers give the range texts in the tests: Z up to 10.00mm, X up to 300.00mm
        // and Y up to 200.00mm.
        mill.m_dMaxZTravel = 10;
        mill.CurrentMedium().m_dWorkWidth = 300;
        mill.CurrentMedium().m_dWorkHeight = 200;
    }
    CODevice mill;
};

TEST_F(DatumTest, EachFieldIsHeldToItsLimitsAndXYMayBeZeroOnlyAtTheToolSetPoint)
{
    struct Case {
        UINT templateId;
        int zOnly;
        UINT id;
        const char* typed;
        const char* limits;   // empty: accepted
    };
    // The same X of 0 is refused for the material datum and accepted for the tool set point. A Z
    // of 0 is refused with both templates, although the range text starts at 0.00mm.
    const Case cases[] = {
        {kTemplateMaterialDatum, 0, kCtlDatumX, "0", "0.00mm..300.00mm"},
        {kTemplateToolSetPoint, 0, kCtlDatumX, "0", ""},
        {kTemplateMaterialDatum, 0, kCtlDatumY, "201", "0.00mm..200.00mm"},
        {kTemplateMaterialDatum, 0, kCtlDatumZ, "0", "0.00mm..10.00mm"},
        {kTemplateToolSetPoint, 0, kCtlDatumZ, "0", "0.00mm..10.00mm"},
        {kTemplateMaterialDatum, 0, kCtlDatumZ, "10.5", "0.00mm..10.00mm"},
        {kTemplateMaterialDatum, 1, kCtlDatumX, "wide", ""},   // only Z is asked
    };
    for (const Case& c : cases) {
        reported.clear();
        CZDatumDlg dlg(c.templateId, frame);
        dlg.m_pDevice = &mill;
        dlg.m_zOnly = c.zOnly;
        // The starting values lie within the mill's limits, so only the typed field can cause a
        // refusal.
        dlg.m_x = 5;
        dlg.m_y = 5;
        dlg.m_z = 3;
        BOOL open = FALSE;
        UINT focus = 0;
        Run(dlg, [&](CDialogDriver& drive, CZDatumDlg& d) {
            EXPECT_EQ(drive.IsVisible(kCtlDatumX), !c.zOnly);
            drive.SetText(c.id, c.typed);
            drive.PressOK();
            open = !d.IsEnded();
            focus = FocusedId(d);
            return IDCANCEL;
        });
        // The outcome is checked in a helper that is not given the template, so the trace adds it
        // to any failure.
        SCOPED_TRACE(c.templateId);
        ExpectTypedOutcome(c.id, c.typed, c.limits, open, focus);
    }
}

// Each template shows its machine where the picture belongs, not the picture's name: the red mark
// of the datum or the tool set point is drawn.
TEST_F(DatumTest, EachTemplateShowsItsPicture)
{
    for (UINT templateId : {kTemplateMaterialDatum, kTemplateToolSetPoint, kTemplateToolSetPointRotary}) {
        CZDatumDlg dlg(templateId, frame);
        dlg.m_pDevice = &mill;
        // Counts red pixels. If the picture control is missing, the callback leaves early, the
        // count stays 0 and the check after the run fails.
        int marked = 0;
        Run(dlg, [&](CDialogDriver&, CZDatumDlg& d) {
            QWidget* picture = ui_detail::WidgetOf(d.GetDlgItem(kCtlDatumPicture));
            if (picture == nullptr)
                return IDCANCEL;
            // Showing the window and running its events lets the layout settle before the picture
            // is grabbed.
            d.ShowWindow(SW_SHOW);
            QApplication::processEvents();
            const QImage image = picture->grab().toImage();
            ui_detail::WidgetOf(&d)->grab().save(QString::fromStdString(
                (TestOutputFolder("dialogs") / ("dialog_" + std::to_string(templateId) + ".png")).string()));
            image.save(QString::fromStdString(
                (TestOutputFolder("dialogs") / ("datum_" + std::to_string(templateId) + ".png")).string()));
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    // Strong red with little green and blue: (255, 0, 0) counts, while white fails
                    // on green and blue and black fails on red.
                    if (c.red() > 180 && c.green() < 60 && c.blue() < 60)
                        ++marked;
                }
            d.ShowWindow(SW_HIDE);
            return IDCANCEL;
        });
        EXPECT_GT(marked, 10) << templateId;
    }
}

TEST_F(DatumTest, SwitchingUnitsTurnsABadZIntoTwoMillimetresSilently)
{
    CZDatumDlg dlg(kTemplateMaterialDatum, frame);
    dlg.m_pDevice = &mill;
    dlg.m_zOnly = 0;
    // Exactly one inch, so the switch must turn "25.40mm" into "1.000in".
    dlg.m_x = 25.4;
    dlg.m_y = 10;
    dlg.m_z = 3;
    Run(dlg, [&](CDialogDriver& drive, CZDatumDlg& d) {
        EXPECT_EQ(drive.Text(kCtlDatumX), "25.40mm");
        drive.SetText(kCtlDatumZ, "high");
        // The switch has to read Z before converting it. "high" is no number, so 2mm takes its
        // place and shows as 2 / 25.4 = 0.079in.
        drive.Click(kCtlDatumImperial);
        EXPECT_EQ(drive.Text(kCtlDatumX), "1.000in");
        EXPECT_EQ(drive.Text(kCtlDatumZ), "0.079in");
        EXPECT_TRUE(SaveWindowImage(d, PicturePath("material_datum_20222.png").string().c_str()));
        return IDOK;
    });
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(dlg.m_metric, 0);
    // The result is exactly 2 and is not read back from the rounded text, since 0.079in would give
    // 2.0066mm.
    EXPECT_DOUBLE_EQ(dlg.m_z, 2);
}

TEST_F(DatumTest, TheOutputRunTakesTheValuesAndHowTheJobBegins)
{
    struct Case {
        UINT templateId;
        BOOL raiseOffered;
        UINT button;
        BOOL taken;
        int choice;
        const char* okText;
    };
    // Each row ends the dialog by a different button. OK, raise and move all count as taken, each
    // with its own action, and Cancel leaves the action at 0.
    const Case cases[] = {
        {kTemplateMaterialDatum, FALSE, IDOK, TRUE, kDatumActionOutput, "OK"},
        {kTemplateToolSetPoint, TRUE, kCtlRaiseTool, TRUE, kDatumActionRaiseTool, "Output"},
        {kTemplateToolSetPointRotary, FALSE, kCtlMoveToToolSetPoint, TRUE, kDatumActionMoveToSetPoint, "Output"},
        {kTemplateMaterialDatum, FALSE, IDCANCEL, FALSE, 0, "OK"},
    };
    for (const Case& c : cases) {
        CZDatumExchange exchange;
        exchange.m_nTemplate = static_cast<int>(c.templateId);
        exchange.m_pDevice = &mill;
        exchange.m_nUnits = 1;
        exchange.m_dDatumX = 5;
        exchange.m_dDatumY = 6;
        exchange.m_dDatumZ = 3;
        // Decides whether the raise button is visible. Only the second row sets it.
        exchange.m_bFlag = c.raiseOffered;
        CPlotterLanguage writer;
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            EXPECT_EQ(d.GetTemplateId(), c.templateId);
            EXPECT_EQ(drive.IsVisible(kCtlRaiseTool), c.raiseOffered);
            EXPECT_TRUE(drive.IsVisible(kCtlDatumX));
            EXPECT_EQ(drive.Text(IDOK), c.okText);
            drive.SetText(kCtlDatumZ, "4");
            // The raise and move buttons have to end the dialog by themselves, so after the click
            // the hook returns 0 and not an answer of its own.
            if (c.button != IDOK && c.button != IDCANCEL) {
                drive.Click(c.button);
                return 0;
            }
            return static_cast<int>(c.button);
        });
        CZDatumDialogPrompt prompt(frame, &units);
        EXPECT_EQ(prompt.Run(writer, exchange), c.taken) << c.templateId;
        EXPECT_EQ(exchange.m_nChoice, c.choice) << c.templateId;
        // Z is typed as 4 in every row, so a cancelled dialog must leave the exchange at its
        // starting 3.
        EXPECT_DOUBLE_EQ(exchange.m_dDatumZ, c.taken ? 4 : 3) << c.templateId;
    }
}

}  // namespace

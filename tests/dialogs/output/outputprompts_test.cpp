// The prompts of an output run: their answers and the lines they build.
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include "dialogs/output/outputprompts.h"
#include "output/machinechannel.h"
#include "dialogtestenv.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "output/millertool.h"
#include "output/plottersetup.h"
#include "platform/ui/bitmapbutton.h"
#include "platform/ui/cwnd_p.h"
#include "platform/ui/dialogdriver.h"
#include "tests/support/testoutput.h"

namespace {

// The fixture fixes the units so that the texts of the prompts can be compared word for word.
// Showing the unit with two decimals is what turns a diameter of 3 into "3.00mm".
class PromptTest : public UnitsDialogTest {
protected:
    void SetUp() override
    {
        UnitsDialogTest::SetUp();
        units.SelectLengthUnitByName("Millimetres");
        units.SelectLengthPrecisionByName("0.01");
        units.SetShowUnit(TRUE);
        units.SetDecimalChar('.');
    }
    // Runs a prompt, clicking one button; returns the result and the texts of its lines.
    int Press(CChangePrompt& prompt, UINT button, CString* fitLine = nullptr, CString* setLine = nullptr,
              BOOL* swatchShown = nullptr)
    {
        prompt.Units = &units;
        // The order inside the hook matters: texts and visibility are read first, because the
        // click may end the prompt. Each pointer may be null when the caller does not want that
        // value.
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            if (fitLine)
                *fitLine = drive.Text(kCtlFitLine);
            if (setLine)
                *setLine = drive.Text(kCtlSetLine);
            if (swatchShown)
                *swatchShown = drive.IsVisible(kCtlSwatch);
            drive.Click(button);
            // This answer counts only if the click left the prompt open. A button that ended it
            // has already set the result, which is why Continue gives IDOK here.
            return IDCANCEL;
        });
        return prompt.DoModal();
    }

};

TEST_F(PromptTest, ContinueSkipAndAbortAnswers)
{
    struct Case {
        UINT button;
        int result;
        int skip;
    };
    // Skip ends with IDOK just as Continue does, and only m_skip tells them apart. Code that runs
    // a prompt has to look at both: the result for Abort, then m_skip.
    for (const Case& c : {Case{IDOK, IDOK, 0}, Case{kCtlSkip, IDOK, 1}, Case{IDCANCEL, IDCANCEL, 0}}) {
        CTileChangeDlg tile(frame);
        tile.m_tile = 2;
        CString line;
        EXPECT_EQ(Press(tile, c.button, nullptr, &line), c.result) << c.button;
        EXPECT_EQ(tile.m_skip, c.skip) << c.button;
        EXPECT_EQ(line, "SET UP tile 2");
        CPenChangeDlg pen(frame);
        pen.m_penMode = TRUE;
        EXPECT_EQ(Press(pen, c.button), c.result) << c.button;
        EXPECT_EQ(pen.m_skip, c.skip) << c.button;
    }
}

// Every change prompt carries the "IMPORTANT" banner as a picture button: the picture is drawn
// (red lettering on amber), and a click on it answers nothing, so the prompt stays open until
// Continue.
TEST_F(PromptTest, TheChangePromptsShowTheImportantBannerAsAPictureButton)
{
    // The prompts are made by functions because each run needs a new object of a different class,
    // handled through the common base.
    const std::function<std::unique_ptr<CChangePrompt>()> prompts[] = {
        [&] { return std::make_unique<CPenChangeDlg>(frame); },
        [&] { return std::make_unique<CPenPresChangeDlg>(frame); },
        [&] { return std::make_unique<CToolChangeDlg>(frame); },
        [&] { return std::make_unique<CTileChangeDlg>(frame); },
    };
    for (const auto& make : prompts) {
        const std::unique_ptr<CChangePrompt> prompt = make();
        prompt->Units = &units;
        int red = 0;
        bool openAfterBanner = false;
        CModalDialogHook hook([&](CDialog& d) {
            // The cast gives null for a plain button, so this check is about the kind of the
            // control and not only its presence.
            auto* banner = dynamic_cast<CBitmapButton*>(d.GetDlgItem(kCtlImportant));
            EXPECT_NE(banner, nullptr);
            // Without a widget nothing is counted, red stays 0, and the check at the end of the
            // loop fails.
            if (QWidget* widget = ui_detail::WidgetOf(d.GetDlgItem(kCtlImportant))) {
                // The prompt is shown and its waiting events are handled so that the banner is
                // laid out and painted before it is grabbed. It is hidden again before the driver
                // goes on.
                d.ShowWindow(SW_SHOW);
                QApplication::processEvents();
                const QImage image = widget->grab().toImage();
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x) {
                        const QColor c = image.pixelColor(x, y);
                        // The limits on green and blue keep the amber ground out of the count: it
                        // is strong in red too, but has far more green than the lettering.
                        if (c.red() > 180 && c.green() < 60 && c.blue() < 60)
                            ++red;
                    }
                // The template number in the file name keeps the pictures of the prompts from
                // overwriting one another.
                ui_detail::WidgetOf(&d)->grab().save(QString::fromStdString(
                    (TestOutputFolder("dialogs") / ("change_prompt_" + std::to_string(d.GetTemplateId()) + ".png"))
                        .string()));
                d.ShowWindow(SW_HIDE);
            }
            CDialogDriver drive(d);
            drive.Click(kCtlImportant);
            // This is read between the two clicks. After Continue the prompt has ended whatever
            // the banner did.
            openAfterBanner = !d.IsEnded();
            drive.Click(IDOK);
            return IDCANCEL;
        });
        EXPECT_EQ(prompt->DoModal(), IDOK) << prompt->GetTemplateId();
        EXPECT_EQ(prompt->m_skip, 0);
        EXPECT_TRUE(openAfterBanner) << prompt->GetTemplateId();
        // A banner that is present but not drawn gives no red, so a modest count is enough to tell
        // the two apart.
        EXPECT_GT(red, 50) << prompt->GetTemplateId();
    }
}

// The change prompts answer the keyboard as the program's other prompts do: Return and Space take
// Continue, the default, and each button its underlined letter. The operator at the machine need
// not find the mouse.
TEST_F(PromptTest, TheChangePromptsAnswerTheKeyboard)
{
    const std::function<std::unique_ptr<CChangePrompt>()> prompts[] = {
        [&] { return std::make_unique<CPenChangeDlg>(frame); },
        [&] { return std::make_unique<CPenPresChangeDlg>(frame); },
        [&] { return std::make_unique<CToolChangeDlg>(frame); },
        [&] { return std::make_unique<CTileChangeDlg>(frame); },
    };
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int result;
        int skip;
        const char* name;
    };
    // Return and Space have no modifier and rely on the default button and the focus; the letters
    // need Alt. Alt+S must give IDOK with m_skip 1, the same pair as a click on Skip.
    const Key keys[] = {
        {Qt::Key_Return, Qt::NoModifier, IDOK, 0, "Return"},
        {Qt::Key_Space, Qt::NoModifier, IDOK, 0, "Space"},
        {Qt::Key_C, Qt::AltModifier, IDOK, 0, "Alt+C"},
        {Qt::Key_S, Qt::AltModifier, IDOK, 1, "Alt+S"},
        {Qt::Key_A, Qt::AltModifier, IDCANCEL, 0, "Alt+A"},
    };
    for (const auto& make : prompts) {
        for (const Key& k : keys) {
            // Every key gets a new prompt, so neither an earlier result nor an earlier m_skip can
            // pass for the answer to this one.
            const std::unique_ptr<CChangePrompt> prompt = make();
            SCOPED_TRACE(std::string(k.name) + " in prompt " + std::to_string(prompt->GetTemplateId()));
            prompt->Units = &units;
            bool answered = false;
            // The timer is set before DoModal blocks and fires inside its event loop, when the
            // prompt is up. Real key events are needed here, since the hook and driver of the
            // other tests would go round the keyboard handling.
            QTimer::singleShot(0, [&] {
                QWidget* window = QApplication::activeModalWidget();
                if (!window || !QTest::qWaitForWindowActive(window))
                    return;
                // The key goes to the widget with the focus, as it would from a keyboard, and to
                // the window only when nothing has the focus.
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus ? focus : window, k.key, k.modifiers);
                // A button pressed by its letter shows itself pressed for a moment first.
                answered = QTest::qWaitFor([window] { return !window->isVisible(); }, 1000);
                // A prompt the key left open is closed, so that the test goes on.
                if (!answered)
                    QTimer::singleShot(0, window, [window] { static_cast<QDialog*>(window)->reject(); });
            });
            const int result = prompt->DoModal();
            EXPECT_TRUE(answered);
            // A prompt that had to be closed by the test returns a result that says nothing about
            // the key, so the result is compared only when the key itself answered.
            if (answered) {
                EXPECT_EQ(result, k.result);
                EXPECT_EQ(prompt->m_skip, k.skip);
            }
        }
    }
}

TEST_F(PromptTest, PenPromptNamesThePenOrTheCutterForThePass)
{
    CPlotterSetup setup;
    // With the creasing tool in use, the score pass asks for it by name; the cut pass asks for the
    // cutter all the same.
    setup.m_bUseCreasingTool = TRUE;
    struct Case {
        BOOL penMode;
        int pass;
        const char* fit;
    };
    const Case cases[] = {
        {TRUE, kPromptPassPens, "FIT PEN 3"},
        {FALSE, kPromptPassScore, "FIT CREASING TOOL for colour"},
        {FALSE, kPromptPassCut, "FIT CUTTER for colour"},
    };
    for (const Case& c : cases) {
        CPenChangeDlg pen(frame);
        // The pen number is set in every case but appears only in pen mode. The other two prompts
        // name the tool and leave the 3 out.
        pen.m_pen = 3;
        pen.m_penMode = c.penMode;
        pen.m_pass = c.pass;
        pen.m_pSetup = &setup;
        CString fit;
        // This starts as FALSE, so the check proves that the prompt was run and its swatch was
        // visible.
        BOOL swatch = FALSE;
        Press(pen, IDOK, &fit, nullptr, &swatch);
        EXPECT_EQ(fit, c.fit);
        EXPECT_TRUE(swatch);
    }
}

TEST_F(PromptTest, PressurePromptSetsTheForceOfThePass)
{
    CPlotterSetup setup;
    struct Case {
        int pass;
        BOOL crease;
        const char* set;
    };
    // The score pass appears twice because its line depends on the setup: "score lines" without
    // the creasing tool, "crease lines" with it. The other passes have one line each.
    const Case cases[] = {
        {kPromptPassPens, FALSE, "SET the force for this pen"},
        {kPromptPassCutting, FALSE, "SET the force for cutting"},
        {kPromptPassScore, FALSE, "SET the force for score lines"},
        {kPromptPassScore, TRUE, "SET the force for crease lines"},
        {kPromptPassCut, FALSE, "SET the force for cut lines"},
    };
    for (const Case& c : cases) {
        // One setup serves all the cases, so the flag is written each time and the TRUE of one row
        // does not carry over to the next.
        setup.m_bUseCreasingTool = c.crease;
        CPenPresChangeDlg prompt(frame);
        prompt.m_pen = 1;
        prompt.m_pass = c.pass;
        prompt.m_pSetup = &setup;
        CString set;
        Press(prompt, IDOK, nullptr, &set);
        EXPECT_EQ(set, c.set);
    }
}

TEST_F(PromptTest, ToolPromptNamesDrillsByDiameterAndOtherToolsByNumber)
{
    CMillerTool slot;
    // Number 101 is worded as a slot drill with its diameter and no swatch, while number 7 is
    // named by its number with "for colour" and a swatch.
    slot.SetNumber(101);
    slot.SetDiameter(3);
    CMillerTool seven;
    seven.SetNumber(7);
    struct Case {
        const CMillerTool* tool;
        const char* fit;
        BOOL swatch;
    };
    // The last row has no tool at all. The prompt must still open, and the missing number leaves
    // two blanks between "tool" and "for".
    const Case cases[] = {
        {&slot, "FIT slot drill, 3.00mm", FALSE},
        {&seven, "FIT tool 7 for colour", TRUE},
        {nullptr, "FIT tool  for colour", TRUE},
    };
    for (const Case& c : cases) {
        CToolChangeDlg prompt(frame);
        prompt.m_pTool = c.tool;
        CString fit;
        // The value starts as the opposite of what is expected, so a swatch state that was never
        // read fails the check.
        BOOL swatch = !c.swatch;
        Press(prompt, IDOK, &fit, nullptr, &swatch);
        EXPECT_EQ(fit, c.fit);
        EXPECT_EQ(swatch, c.swatch);
    }
}

TEST_F(PromptTest, AbortDialogStaysOpenOnEscape)
{
    COutputAbortDlg prompt(frame);
    BOOL openAfterEscape = FALSE;
    CModalDialogHook hook([&](CDialog& d) {
        // Escape is pressed through the driver, and the dialog is then asked whether it has ended.
        // The IDOK that follows comes from the hook, so the result alone would not show what
        // Escape did.
        CDialogDriver(d).PressCancel();
        openAfterEscape = !d.IsEnded();
        return IDOK;
    });
    EXPECT_EQ(prompt.DoModal(), IDOK);
    EXPECT_TRUE(openAfterEscape);
}

TEST_F(PromptTest, TimeOutMessageNamesThePortAndTheDevice)
{
    COutputTimeOutDlg prompt(frame);
    prompt.m_portName = "COM1";
    prompt.m_deviceName = "Plotter";
    CString message;
    CModalDialogHook hook([&](CDialog& d) {
        message = CDialogDriver(d).Text(kCtlTimeOutMessage);
        // Alt+R retries and Alt+A aborts: the user at the machine need not find the mouse.
        EXPECT_EQ(CDialogDriver(d).Text(IDOK), CString("&Retry"));
        EXPECT_EQ(CDialogDriver(d).Text(IDCANCEL), CString("&Abort"));
        EXPECT_TRUE(SaveWindowImage(d, PicturePath("output_time_out_20125.png").string().c_str()));
        return IDOK;
    });
    EXPECT_EQ(prompt.DoModal(), IDOK);
    // A position of 0 means that the message begins with this text. What follows it is left open.
    EXPECT_EQ(message.Find("There was an error writing to COM1:  The output device (Plotter) is not ready."), 0);
}

// The lost-port question of a machine that must be cleared first, and the one between passes:
// each names the port, the device and, between passes, the pass that has not been sent.
TEST_F(PromptTest, LostPortQuestionsSayWhatToDoBeforeRetry)
{
    struct Case {
        UINT message;
        int pass;
        const char* says;
        const char* picture;
    };
    // The first case has pass 0 because its message is not checked for a pass. The second has 3,
    // and the number must appear in the sentence, so a message that failed to fill it in would not
    // match.
    for (const Case& c : {Case{IDS_PORT_LOST_RETRY_CLEAR, 0, "Reset the machine or clear its buffer", "lost_port_clear.png"},
                          Case{IDS_PORT_LOST_BETWEEN_PASSES, 3, "nothing of pass 3 has been sent", "lost_port_between.png"}}) {
        COutputTimeOutDlg prompt(frame);
        prompt.m_portName = "COM8";
        prompt.m_deviceName = "Fanuc";
        // The prompt is the same one that reports a device not ready. Here this flag is set as
        // well, and m_nLostMessage says which question to ask.
        prompt.m_bPortLost = TRUE;
        prompt.m_nLostMessage = c.message;
        prompt.m_nPass = c.pass;
        CString message;
        CModalDialogHook hook([&](CDialog& d) {
            message = CDialogDriver(d).Text(kCtlTimeOutMessage);
            EXPECT_TRUE(SaveWindowImage(d, PicturePath(c.picture).string().c_str()));
            return IDOK;
        });
        EXPECT_EQ(prompt.DoModal(), IDOK);
        // The port and the device are looked for anywhere in the text, since the two questions
        // begin differently; a failure prints the whole message.
        EXPECT_NE(message.Find("Fanuc on COM8"), -1) << message.c_str();
        EXPECT_NE(message.Find(c.says), -1) << message.c_str();
    }
}

TEST_F(PromptTest, PictureOfTheToolChangePrompt)
{
    CMillerTool seven;
    seven.SetNumber(7);
    CToolChangeDlg prompt(frame);
    prompt.Units = &units;
    prompt.m_pTool = &seven;
    // A strong red makes the swatch easy to find in the picture. Tool 7 is used because its prompt
    // shows a swatch.
    prompt.m_colour = RGB(200, 0, 0);
    CModalDialogHook hook([&](CDialog& d) {
        EXPECT_TRUE(SaveWindowImage(d, PicturePath("tool_change_294.png").string().c_str()));
        return IDCANCEL;
    });
    // The result is not checked: the hook always cancels, and only the saving of the picture
    // counts.
    prompt.DoModal();
}

}  // namespace

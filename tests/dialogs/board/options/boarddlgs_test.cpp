// The board colour, turn-over and print option dialogs, driven as a user would.
#include <QApplication>
#include <QImage>

#include "dialogs/board/pcbopdlg.h"
#include "dialogs/board/pcboverdlg.h"
#include "dialogs/board/pcbprintoptdlg.h"
#include "dialogtestenv.h"
#include "platform/gdi/qtbackend.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/cwnd_p.h"
#include "platform/ui/dialogdriver.h"
#include "shell/kvbutton.h"

namespace {

using BoardDialogTest = DialogTest;

// An editable combo box gives the focus to its own text field, so the focus is the control's
// when it lies on the control or inside it. A dialog that is not the active window (no window
// system) keeps the focus it will give for when it becomes active.
bool HasFocus(const CWnd* control)
{
    const QWidget* target = ui_detail::WidgetOf(control);
    if (!target)
        return false;
    // With no active window there is no focus widget in the application, so the one remembered by
    // the control's own window is used.
    const QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : target->window()->focusWidget();
    // Climbs from the focused widget to its parents, so a text field inside a combo box counts as
    // the combo box. The walk ends without a match at the top window.
    for (const QWidget* w = focus; w; w = w->parentWidget())
        if (w == target)
            return true;
    return false;
}

// Reads the colour a swatch shows. If the control is absent or of another type, the result has its
// top byte set, which RGB never does, so it matches no expected colour and the check fails without
// a crash.
COLORREF SwatchColour(CDialog& d, int index)
{
    auto* swatch = dynamic_cast<CClrButton*>(d.GetDlgItem(kCtlColourSwatchFirst + static_cast<UINT>(index)));
    return swatch ? swatch->GetColour() : COLORREF(0xFFFFFFFF);
}

TEST_F(BoardDialogTest, PrintOptionsTakeAnyScaleFromZeroUpAndRefuseTheRest)
{
    struct Case {
        const char* typed;
        bool accepted;
        double scale;
    };
    // Zero is the lowest scale accepted. In the refused rows the scale is 100, the value the
    // dialog opened with, because a refused entry must not reach m_scale.
    const Case cases[] = {{"0", true, 0.0},      {"250", true, 250.0}, {"12.5", true, 12.5},
                          {"-5", false, 100.0},  {"abc", false, 100.0}, {"", false, 100.0}};
    for (const Case& c : cases) {
        CPCBPrintOptDlg dlg(frame);
        // Messages from the case before would otherwise be counted with this one.
        answers.Clear();
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            EXPECT_EQ(drive.Text(kCtlPrintScale), "100");
            EXPECT_TRUE(drive.SetText(kCtlPrintScale, c.typed));
            drive.PressOK();
            EXPECT_EQ(d.IsEnded() == TRUE, c.accepted) << c.typed;
            if (!c.accepted) {
                // Refused: the dialog stays up with the scale field ready to be typed again.
                EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_INVALID_VALUE}) << c.typed;
                EXPECT_TRUE(HasFocus(d.GetDlgItem(kCtlPrintScale))) << c.typed;
                // A refused dialog is still open and has to be closed for DoModal to return.
                drive.PressCancel();
            } else {
                EXPECT_TRUE(answers.ShownIds().empty()) << c.typed;
            }
            // Counts only while the dialog is still open. After an accepted OK it has already
            // ended, and DoModal gives IDOK in spite of this value.
            return IDCANCEL;
        });
        EXPECT_EQ(dlg.DoModal(), c.accepted ? IDOK : IDCANCEL) << c.typed;
        EXPECT_DOUBLE_EQ(dlg.m_scale, c.scale) << c.typed;
    }
}

TEST_F(BoardDialogTest, PrintOptionsShowAndReturnTheModeAndCentre)
{
    CPCBPrintOptDlg dlg(frame);
    // A scale with a fraction shows that the field neither rounds it nor pads it with zeros, and
    // that it comes back unchanged when it is not touched.
    dlg.m_scale = 37.5;
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_EQ(frame->topPrompt, IDS_PROMPT_PRINT_OPTIONS);
        EXPECT_EQ(drive.Text(kCtlPrintScale), "37.5");
        // No mode chosen yet: none of the three is checked.
        for (UINT id : {kCtlPrintGraphically, kCtlPrintSolderMask, kCtlPrintComponentMask})
            EXPECT_FALSE(drive.IsChecked(id)) << id;
        EXPECT_FALSE(drive.IsChecked(kCtlPrintCentre));
        EXPECT_TRUE(SaveWindowImage(d, PicturePath("pcb_print_options_2104.png").string().c_str()));
        drive.Click(kCtlPrintComponentMask);
        drive.Click(kCtlPrintCentre);
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The component mask is the last of the three choices and is stored as mode 2.
    EXPECT_EQ(dlg.m_printMode, 2);
    EXPECT_TRUE(dlg.m_bCentre);
    EXPECT_DOUBLE_EQ(dlg.m_scale, 37.5);
}

TEST_F(BoardDialogTest, ColourChoiceTakesOnlyAConfirmedColour)
{
    const COLORREF start[kBoardColourCount] = {RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3), RGB(4, 4, 4)};
    CPcbOpDlg dlg(frame);
    std::copy(std::begin(start), std::end(start), dlg.m_colours);
    int colourDialogs = 0;
    // One hook serves both kinds of dialog. A click on a colour button opens the colour dialog,
    // which enters this hook again before Click returns, so the type of the dialog decides which
    // part runs.
    CModalDialogHook hook([&](CDialog& d) {
        if (auto* colour = dynamic_cast<CColorDialog*>(&d)) {
            // The component side is confirmed, the pad hole given up.
            ++colourDialogs;
            // The colour is set for both dialogs and only the answer differs. The pad hole must
            // therefore ignore a colour that was picked but then cancelled.
            colour->SetResult(RGB(10, 20, 30));
            return colourDialogs == 1 ? IDOK : IDCANCEL;
        }
        CDialogDriver drive(d);
        // The prompt lines say what the dialog is for while it is up.
        EXPECT_EQ(frame->topPrompt, kPromptBoardColours);
        for (int i = 0; i < kBoardColourCount; ++i)
            EXPECT_EQ(SwatchColour(d, i), start[i]) << i;
        // The order of the clicks matters: the first colour dialog is answered with OK and the
        // second with Cancel.
        drive.Click(kCtlColourButtonFirst + kBoardColourComponent);
        drive.Click(kCtlColourButtonFirst + kBoardColourPadHole);
        EXPECT_EQ(SwatchColour(d, kBoardColourComponent), RGB(10, 20, 30));
        EXPECT_EQ(SwatchColour(d, kBoardColourPadHole), start[kBoardColourPadHole]);
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(colourDialogs, 2);
    EXPECT_EQ(dlg.m_colours[kBoardColourSolder], start[kBoardColourSolder]);
    EXPECT_EQ(dlg.m_colours[kBoardColourComponent], RGB(10, 20, 30));
    EXPECT_EQ(dlg.m_colours[kBoardColourBoth], start[kBoardColourBoth]);
    EXPECT_EQ(dlg.m_colours[kBoardColourPadHole], start[kBoardColourPadHole]);
}

TEST_F(BoardDialogTest, SetDefaultsShowsTheFourDefaultColours)
{
    CPcbOpDlg dlg(frame);
    // All four start with a colour that is none of the defaults, so each swatch has to change for
    // the checks to pass.
    std::fill(std::begin(dlg.m_colours), std::end(dlg.m_colours), RGB(7, 7, 7));
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        drive.Click(kCtlSetDefaults);
        const COLORREF expected[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)};
        for (int i = 0; i < kBoardColourCount; ++i)
            EXPECT_EQ(SwatchColour(d, i), expected[i]) << i;
        EXPECT_TRUE(SaveWindowImage(d, PicturePath("pcb_colour_setup_2112.png").string().c_str()));
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_colours[kBoardColourSolder], RGB(255, 0, 0));
    EXPECT_EQ(dlg.m_colours[kBoardColourPadHole], RGB(255, 255, 255));
}

TEST_F(BoardDialogTest, TurnOverAnswersContinueOrAbort)
{
    for (const UINT button : {UINT(IDOK), UINT(IDCANCEL)}) {
        CPCBOverDlg dlg(frame);
        // A marker for the prompt that was there before. The dialog shows its own while it is up
        // and must put 100 back when it closes.
        frame->topPrompt = 100;
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            EXPECT_EQ(frame->topPrompt, kPromptTurnOver);
            EXPECT_EQ(drive.Text(IDOK), "Continue");
            EXPECT_EQ(drive.Text(IDCANCEL), "Abort");
            EXPECT_TRUE(drive.Exists(kCtlTurnOverPicture));
            // It shows the warning picture, not a caption.
            auto* picture = dynamic_cast<CKVTransBitmapButton*>(d.GetDlgItem(kCtlTurnOverPicture));
            // ASSERT_NE cannot be used here, because it returns without a value and this lambda
            // must return an int. The if below guards the use of the pointer instead.
            EXPECT_NE(picture, nullptr);
            if (picture) {
                QImage face(120, 40, QImage::Format_RGB32);
                // The white ground has a blue part of 255 and would fail the test for less than
                // 120 below, so a button that paints nothing is found out.
                face.fill(0xFFFFFFFFu);
                auto dc = CreateImageDC(&face);
                DRAWITEMSTRUCT item{};
                item.dc = dc.get();
                item.rcItem = RECT{0, 0, 120, 40};
                picture->DrawItem(&item);
                // Painting has to be finished and the image released before its pixels are read.
                dc.reset();
                // Halfway across and close to the top edge. Strong red and green with little blue
                // mean a yellow or orange tone.
                const QRgb middle = face.pixel(60, 5);
                EXPECT_GT(qRed(middle), 200);
                EXPECT_GT(qGreen(middle), 150);
                EXPECT_LT(qBlue(middle), 120);
            }
            // The picture is no button the user answers with.
            drive.Click(kCtlTurnOverPicture);
            EXPECT_FALSE(d.IsEnded());
            // The dialog looks the same in both rounds, so one picture is enough.
            if (button == IDOK) {
                EXPECT_TRUE(SaveWindowImage(d, PicturePath("turn_pcb_over_2113.png").string().c_str()));
            }
            // The click itself must end the dialog. In the round for Continue, the Cancel returned
            // below would show up as a wrong result if it did not.
            drive.Click(button);
            return IDCANCEL;
        });
        EXPECT_EQ(dlg.DoModal(), static_cast<int>(button));
        EXPECT_EQ(frame->topPrompt, 100);
    }
}

}  // namespace

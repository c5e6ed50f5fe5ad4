// The Setup menu's customise commands driven as a user drives them: the values each dialog
// shows, edits, Set Defaults, OK and Cancel, refusals, and the display settings afterwards.
#include <QImage>
#include <algorithm>
#include <functional>
#include <vector>

#include "dialogs/fills/filldlg.h"
#include "dialogs/setup/canvasdlg.h"
#include "dialogs/setup/customdlg.h"
#include "dialogs/setup/drawoptdlg.h"
#include "platform/gdi/qtbackend.h"
#include "shell/kvbutton.h"
#include "dialogs/setup/ghostdlg.h"
#include "dialogs/setup/intparamsdlg.h"
#include "dialogs/setup/highlightopt.h"
#include "dialogs/setup/redrawdlg.h"
#include "dialogs/setup/saveseldlg.h"
#include "dialogs/setup/tiledlg.h"
#include "dialogs/tools/selsetdlg.h"
#include "document/settings/drawvar.h"
#include "document/tools/setupids.h"
#include "shell/kvappbase.h"
#include "shell/kvproginfo.h"
#include "foundation/stringids.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "platform/base/messageservice.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "toolfixture.h"

namespace {

// The same number is compared with a sample button's kind, the preview's border kind and the
// stored m_boardBorderStyle, so the tests rely on one numbering being shared by the dialogs and
// the display settings.
constexpr int kBorderShadowStyle = 2;   // an outline with a shadow band

// The id a refused OK leaves in answers.ShownIds(). The tests compare it as a whole list, so a
// second message fails them just as a missing one does.
constexpr UINT kMsgInvalidSetting = 20160;
// Plays two parts: it is the group colour that Set Defaults gives in the marquee box, and
// elsewhere a colour that differs from the default, so that a value left alone can be told from
// one reset.
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// Each test puts known values into the display or the document, opens a dialog by its menu command
// or directly, and lets a script act as the user while the dialog is modal. The script's return
// value is the dialog's answer. Afterwards the test reads the same settings back. Most tests loop
// over a table of cases inside one fixture object, so whatever a case may have changed has to be
// set again at the top of the loop.
class CustomiseCommandTest : public ToolDocTest {
protected:
    // The body runs after the members are built, so unitSettings already exists when its address
    // is handed out.
    CustomiseCommandTest() { InstallUnitSettings(&unitSettings); }
    // A destructor's body runs before the members are destroyed, so the installed pointer is taken
    // away while unitSettings is still alive.
    ~CustomiseCommandTest() override { InstallUnitSettings(nullptr); }

    // Opens a command's dialog and plays the script on it. The script also runs for a modal dialog
    // opened from the first one, as Border Styles is from the Drawing Area, so a script that can
    // meet two dialogs must look at the template id first.
    void Run(UINT command, const std::function<int(CDialog&, CDialogDriver&)>& script)
    {
        // The hook must be in place before the command is sent, because the dialog opens and
        // closes inside SendCommand. It goes out of scope with this call, and the references the
        // lambda captures are still valid for as long as it can be called.
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            return script(d, drive);
        });
        frame.SendCommand(command);
    }

    // A reference to the frame's own settings, not a copy: what a dialog stores is visible here as
    // soon as the command returns.
    CDrawDisplay& display = frame.m_display;
    CKVUnitSettings unitSettings;
    // Collects the ids of the messages shown. The list grows until Clear(), so the looping tests
    // clear it before each case.
    CScriptedAnswerer answers;
};

// Changes some values and leaves others alone, to show that OK writes the edits without disturbing
// the rest: the object colour RGB(1, 2, 3) and the right button setting 0 must come back as they
// went in.
TEST_F(CustomiseCommandTest, MarqueeBoxShowsTheSettingsAndOkStoresEdits)
{
    display.SetDefaults();
    display.m_handleSize = 5;
    display.m_selObjectsColour = RGB(1, 2, 3);
    display.m_marqueeRightButton = 0;
    Run(setupcmd::kMarquee, [](CDialog& d, CDialogDriver& drive) {
        EXPECT_EQ(d.GetTemplateId(), kMarqueeTemplate);
        EXPECT_EQ(drive.Text(kCtlMarqueeHandleSize), "5");
        EXPECT_TRUE(drive.IsChecked(kCtlMarqueeRotate));
        EXPECT_TRUE(drive.IsChecked(kCtlMarqueeRightCancels));
        EXPECT_TRUE(SaveWindowImage(d, OSTRELA_TEST_OUTPUT "/setup_marquee_200.png"));
        // The box was ticked when the dialog opened, so one click clears it and m_rotateHandle is
        // stored as 0.
        drive.Click(kCtlMarqueeRotate);
        drive.Click(kCtlMarqueeAspectLeft);
        drive.Click(kCtlMarqueeDrag);
        drive.SetText(kCtlMarqueeHandleSize, "11");
        drive.PressOK();
        // An OK that is refused leaves the dialog open, so this is the proof that the edits were
        // accepted.
        EXPECT_TRUE(d.IsEnded());
        return IDOK;
    });
    EXPECT_EQ(display.m_rotateHandle, 0);
    EXPECT_EQ(display.m_aspectButton, 1);
    EXPECT_EQ(display.m_dragOperation, 1);
    EXPECT_EQ(display.m_handleSize, 11);
    // The margin is not typed anywhere: it follows the handle size plus 2, here 11 + 2 = 13.
    EXPECT_EQ(display.m_handleMargin, 13);
    EXPECT_EQ(display.m_selObjectsColour, RGB(1, 2, 3));
    EXPECT_EQ(display.m_marqueeRightButton, 0);
}

TEST_F(CustomiseCommandTest, MarqueeBoxDefaultsRefusalsAndCancel)
{
    struct Case {
        const char* size;     // typed after Set Defaults, or null
        bool defaults;
        int answer;
        int storedSize;
        COLORREF storedColour;
        std::vector<UINT> shown;
    };
    // Each case starts from size 3 and RGB(1, 2, 3). Set Defaults with OK stores size 7 and
    // magenta; "big" is refused with one message and the size stays 3; Set Defaults followed by
    // Cancel stores nothing, so the defaults only filled the controls.
    const Case cases[] = {
        {nullptr, true, IDOK, 7, kMagenta, {}},
        {"big", false, IDCANCEL, 3, RGB(1, 2, 3), {kMsgInvalidSetting}},
        {nullptr, true, IDCANCEL, 3, RGB(1, 2, 3), {}},
    };
    for (const Case& c : cases) {
        display.SetDefaults();
        display.m_handleSize = 3;
        // Set to 3 + 2 by hand so that the margin check after the dialog, storedSize + 2, also
        // holds for the cancelled cases, where nothing is written.
        display.m_handleMargin = 5;
        display.m_selGroupsColour = RGB(1, 2, 3);
        answers.Clear();
        Run(setupcmd::kMarquee, [&](CDialog& d, CDialogDriver& drive) {
            if (c.defaults)
                drive.Click(kCtlMarqueeDefaults);
            if (c.size)
                drive.SetText(kCtlMarqueeHandleSize, c.size);
            // A case with a typed size presses OK first to bring about the refusal, checks that
            // the dialog is still open, and only then cancels. Without a typed size there is
            // nothing to refuse and Cancel comes straight away.
            if (c.answer == IDCANCEL) {
                if (c.size) {
                    drive.PressOK();
                    EXPECT_FALSE(d.IsEnded());
                }
                drive.PressCancel();
                return IDCANCEL;
            }
            drive.PressOK();
            return IDOK;
        });
        EXPECT_EQ(display.m_handleSize, c.storedSize);
        EXPECT_EQ(display.m_handleMargin, c.storedSize + 2);
        EXPECT_EQ(display.m_selGroupsColour, c.storedColour);
        EXPECT_EQ(answers.ShownIds(), c.shown);
    }
}

// Drives the dialog class itself rather than the menu command, so that its Values can be read
// after DoModal() however the display settings would take them.
TEST_F(CustomiseCommandTest, RedrawDialogReadsTheAuxiliaryDisplaysAndRedrawSpeed)
{
    struct Case {
        std::vector<UINT> clicks;
        int clip;
        int construction;
        int curve;
        int thin;
    };
    // Starting from the defaults: both shown on top, accurate curves.
    const Case cases[] = {
        {{kCtlClipHidden}, kAuxHidden, kAuxOnTop, 1, 0},
        {{kCtlClipOnTop, kCtlClipHidden}, kAuxHidden, kAuxOnTop, 1, 0},
        {{kCtlConstructionOnTop}, kAuxOnTop, kAuxShown, 1, 0},
        {{kCtlRedrawSlowComputer}, kAuxOnTop, kAuxOnTop, 0, 1},
        {{kCtlRedrawSlowComputer, kCtlRedrawFastComputer}, kAuxOnTop, kAuxOnTop, 1, 0},
    };
    // A new dialog for each case, so the clicks start from the default Values and not from the
    // case before.
    for (const Case& c : cases) {
        CRedrawDlg dlg(kRedrawTemplate);
        CModalDialogHook hook([&](CDialog&) {
            CDialogDriver drive(dlg);
            for (UINT id : c.clicks)
                drive.Click(id);
            drive.PressOK();
            return IDOK;
        });
        dlg.DoModal();
        EXPECT_EQ(dlg.Values.clipPaths, c.clip);
        EXPECT_EQ(dlg.Values.constructionPoints, c.construction);
        EXPECT_EQ(dlg.Values.curveRedraw, c.curve);
        EXPECT_EQ(dlg.Values.textRedraw, 0);   // both optimisations redraw text the faster way
        EXPECT_EQ(dlg.Values.thinGreyCursor, c.thin);
    }
    // Hidden clip paths show the on-top box ticked, ready for showing them again.
    CRedrawDlg dlg(kRedrawTemplate);
    dlg.Values.clipPaths = kAuxHidden;
    // Only the opening state matters here, so the script looks at the controls and cancels.
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_TRUE(drive.IsChecked(kCtlClipHidden));
        EXPECT_TRUE(drive.IsChecked(kCtlClipOnTop));
        EXPECT_FALSE(drive.IsEnabled(kCtlClipColour));
        EXPECT_TRUE(SaveWindowImage(d, OSTRELA_TEST_OUTPUT "/setup_redraw_319.png"));
        return IDCANCEL;
    });
    dlg.DoModal();
}

// Holds for either template. Where the clip path controls exist, the stored value makes the round
// trip through them; where they do not, OK has to pass it on untouched.
TEST_F(CustomiseCommandTest, RedrawCommandStoresTheSpeedAndPassesOnWhatItsTemplateLacks)
{
    display.SetDefaults();
    // Differs from the default of on top, so a command that wrote defaults for the values its
    // template lacks would be caught.
    display.m_clipPathDisplay = kAuxShown;
    frame.m_prompt = 364;
    // Emptied so that a 465 found in the list afterwards can only have come from this command.
    frame.m_prompts.clear();
    Run(setupcmd::kRedraw, [](CDialog& d, CDialogDriver& drive) {
        // The edition's profile picks the template, so the expectations follow the profile instead
        // of assuming one edition.
        const bool board = EditionProfile().RedrawDlgId == kRedrawBoardTemplate;
        EXPECT_EQ(d.GetTemplateId(), board ? UINT(kRedrawBoardTemplate) : UINT(kRedrawTemplate));
        EXPECT_EQ(drive.Exists(kCtlClipHidden), !board);
        drive.Click(kCtlRedrawSlowComputer);
        drive.PressOK();
        return IDOK;
    });
    EXPECT_EQ(display.m_clipPathDisplay, kAuxShown);
    EXPECT_EQ(display.m_curveRedrawSpeed, 0);
    // Nobody typed these steps: choosing the slow computer sets speed 0, and the command derives
    // steps 2 and 4 from it.
    EXPECT_EQ(display.m_redrawStep1, 2);   // the curve steps follow the speed
    EXPECT_EQ(display.m_redrawStep2, 4);
    // The redraw runs under its wait prompt, and the prompt before it comes back.
    EXPECT_NE(std::find(frame.m_prompts.begin(), frame.m_prompts.end(), 465), frame.m_prompts.end());
    EXPECT_NE(frame.m_prompt, 465);
}

// "Outline only" shows and sets the document's display mode: 2 when ticked, else each shape
// whole; Set Defaults leaves the box as it is. The board's template has no box and no say.
TEST_F(CustomiseCommandTest, RedrawOutlineOnlySetsTheDocumentsDisplayMode)
{
    struct Case {
        const char* name;
        int modeBefore;
        std::vector<UINT> clicks;
        int answer;
        int modeAfter;
    };
    // The box has two states but the mode has three values, so an OK with the box unticked turns
    // kPrintFillsThenOutlines into kPrintEachShapeWhole even when nothing was clicked. Only Cancel
    // keeps the fills-then-outlines mode.
    const Case cases[] = {
        {"ticked", kPrintFillsThenOutlines, {kCtlRedrawOutlineOnly}, IDOK, kPrintOutlinesOnly},
        {"left unticked", kPrintFillsThenOutlines, {}, IDOK, kPrintEachShapeWhole},
        {"unticked", kPrintOutlinesOnly, {kCtlRedrawOutlineOnly}, IDOK, kPrintEachShapeWhole},
        {"kept through Set Defaults", kPrintOutlinesOnly, {kCtlRedrawDefaults}, IDOK, kPrintOutlinesOnly},
        {"cancelled", kPrintFillsThenOutlines, {kCtlRedrawOutlineOnly}, IDCANCEL, kPrintFillsThenOutlines},
    };
    const bool board = EditionProfile().RedrawDlgId == kRedrawBoardTemplate;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        display.SetDefaults();
        // The mode belongs to the document's output values and not to the display settings, so it
        // is set separately for each case.
        doc.Output().deviceValues.displayMode = c.modeBefore;
        Run(setupcmd::kRedraw, [&](CDialog&, CDialogDriver& drive) {
            EXPECT_EQ(drive.Exists(kCtlRedrawOutlineOnly), !board);
            // Without the box there is nothing to click, so the case's clicks and answer are
            // passed over and a plain OK is pressed. The check after the dialog then expects
            // modeBefore in every case.
            if (board) {
                drive.PressOK();
                return IDOK;
            }
            EXPECT_EQ(drive.IsChecked(kCtlRedrawOutlineOnly), c.modeBefore == kPrintOutlinesOnly);
            for (UINT id : c.clicks)
                drive.Click(id);
            if (c.answer == IDCANCEL) {
                drive.PressCancel();
                return IDCANCEL;
            }
            drive.PressOK();
            return IDOK;
        });
        EXPECT_EQ(doc.Output().deviceValues.displayMode, board ? c.modeBefore : c.modeAfter);
    }
}

// The refusal and the later success happen in one run of the dialog, which shows that a refused OK
// leaves the controls usable and a corrected value is taken.
TEST_F(CustomiseCommandTest, RedrawSingleSizesEnableWithTheirBoxAndBadSizesAreRefused)
{
    display.SetDefaults();
    display.m_encircleSinglePoints = 1;
    display.m_singlePointSize = 5;
    Run(setupcmd::kRedraw, [&](CDialog& d, CDialogDriver& drive) {
        EXPECT_EQ(drive.Text(kCtlSinglePointSize), "5");
        EXPECT_TRUE(drive.IsEnabled(kCtlSinglePointSize));
        drive.Click(kCtlEncircle);
        EXPECT_FALSE(drive.IsEnabled(kCtlSinglePointSize));
        EXPECT_FALSE(drive.IsEnabled(kCtlSinglePointColour));
        // The second click ticks the box again. That enables the size box for the text that
        // follows, and it is also why m_encircleSinglePoints is still 1 at the end.
        drive.Click(kCtlEncircle);
        drive.SetText(kCtlSinglePointSize, "large");
        drive.PressOK();
        EXPECT_FALSE(d.IsEnded());
        // Checked between the two attempts: one message has been shown by the refused "large",
        // before "11" is typed.
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{kMsgInvalidSetting});
        drive.SetText(kCtlSinglePointSize, "11");
        drive.PressOK();
        EXPECT_TRUE(d.IsEnded());
        return IDOK;
    });
    EXPECT_EQ(display.m_singlePointSize, 11);
    EXPECT_EQ(display.m_encircleSinglePoints, 1);
}

// Covers typed offsets, Set Defaults and two kinds of unreadable text, in a drawing whose scale is
// not 1 : 1, so that a default scaled wrongly would show.
TEST_F(CustomiseCommandTest, SelectionSettingsEditTheDuplicateOffsetAndSizingOptions)
{
    struct Case {
        const char* x;
        const char* y;
        bool defaults;
        bool accepted;
        double storedX, storedY;
        int sizesPens;
    };
    // The drawing at 1 : 2, the offset 4, 6 and pens sized; the y box is typed after Set Default.
    const double defaultX = [] {
        CDrawVar fresh;
        fresh.SetDefaults(1);
        return fresh.m_dupOffsetX * 2;
    }();
    // A null x is left as Set Default put it, and y is then typed over its default. In the last
    // two cases one box is good and the other is not, and the stored pair stays 4, 6: a refusal
    // stores neither half.
    const Case cases[] = {
        {"-3", "2.5", false, true, -3, 2.5, 1},
        {nullptr, "-7", true, true, defaultX, -7, 0},
        {"3 apples", "1", false, false, 4, 6, 1},
        {"1", "", false, false, 4, 6, 1},
    };
    CUnits& units = doc.m_drawSet.m_units;
    // Fixes the length unit, because a number typed without a unit is read in the drawing's
    // selected unit.
    units.Rebuild(FALSE);
    units.SelectLengthUnitByName("Millimetres");
    doc.m_drawSet.m_scaleNum = 1;
    doc.m_drawSet.m_scaleDen = 2;
    // The scale was written straight into its two fields, so the sheet geometry is updated after
    // both of them and before the dialog opens.
    doc.UpdateSheetGeometry(TRUE);
    Select(kCmdSelectObjects, kSettingsSelection);
    for (const Case& c : cases) {
        CDrawVar& v = doc.m_drawVar;
        v.m_dupOffsetX = 4;
        v.m_dupOffsetY = 6;
        // The option shown by the line thickness box, which the script expects to find ticked. Set
        // Default unticks it, so that case stores 0.
        v.m_selSizeOptions.m_options[0] = 1;
        answers.Clear();
        Run(kSettingsSelection, [&](CDialog& d, CDialogDriver& drive) {
            EXPECT_EQ(d.GetTemplateId(), kTemplateSelectionSettings);
            EXPECT_TRUE(drive.IsChecked(kCtlSelSizeLineThickness));
            // The defaults come before the typing; the other way round the click would overwrite
            // the typed y.
            if (c.defaults)
                drive.Click(kCtlSelectionDefaults);
            if (c.x)
                drive.SetText(kCtlDuplicateOffsetX, c.x);
            drive.SetText(kCtlDuplicateOffsetY, c.y);
            drive.PressOK();
            // The comparison with TRUE turns the BOOL into a bool, so that it can be compared with
            // c.accepted.
            EXPECT_EQ(d.IsEnded() == TRUE, c.accepted) << c.y;
            if (!c.accepted) {
                EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{kMsgInvalidSetting});
                drive.PressCancel();
                return IDCANCEL;
            }
            return IDOK;
        });
        EXPECT_DOUBLE_EQ(v.m_dupOffsetX, c.storedX) << c.y;
        EXPECT_DOUBLE_EQ(v.m_dupOffsetY, c.storedY) << c.y;
        EXPECT_EQ(v.m_selSizeOptions.m_options[0], c.sizesPens) << c.y;
    }
}

// The duplicate offset is a length of the drawing: an inch drawing shows and reads it in inches.
TEST_F(CustomiseCommandTest, SelectionSettingsShowAndReadTheOffsetInTheDrawingsUnits)
{
    // The unit, the precision, the shown unit and the decimal character together settle the text
    // of a length. With all four fixed, the strings compared below do not depend on what the
    // drawing was set to before.
    CUnits& units = doc.m_drawSet.m_units;
    units.Rebuild(FALSE);
    units.SelectLengthUnitByName("Inches");
    units.SelectLengthPrecisionByName("0.01");
    units.SetShowUnit(TRUE);
    units.SetDecimalChar('.');
    Select(kCmdSelectObjects, kSettingsSelection);
    CDrawVar& v = doc.m_drawVar;
    // Offsets are stored in millimetres whatever unit is shown: 12.7 / 25.4 = 0.5, shown as
    // "0.50in".
    v.m_dupOffsetX = 12.7;
    v.m_dupOffsetY = -12.7;
    answers.Clear();
    Run(kSettingsSelection, [&](CDialog&, CDialogDriver& drive) {
        EXPECT_STREQ(drive.Text(kCtlDuplicateOffsetX), "0.50in");
        EXPECT_STREQ(drive.Text(kCtlDuplicateOffsetY), "-0.50in");
        drive.SetText(kCtlDuplicateOffsetX, "1");
        // One box is given a bare number and the other a number with its unit. "1" is read as an
        // inch and stored as 25.4, "0.5in" as 12.7.
        drive.SetText(kCtlDuplicateOffsetY, "0.5in");
        // The dialog has not been ended by PressOK() here: answering IDOK from the script is
        // enough for the typed values to be read and stored.
        return IDOK;
    });
    EXPECT_TRUE(answers.ShownIds().empty());
    EXPECT_NEAR(v.m_dupOffsetX, 25.4, 1e-9);
    EXPECT_NEAR(v.m_dupOffsetY, 12.7, 1e-9);
}

TEST_F(CustomiseCommandTest, TileSizeShowsTheSizeAndRefusesSizesNotAboveZero)
{
    CUnits& units = doc.m_drawSet.m_units;
    units.Rebuild(FALSE);
    units.SelectLengthUnitByName("Millimetres");
    struct Case {
        const char* width;
        const char* height;
        bool accepted;
    };
    // Null stands for both boxes left alone. The third and fourth cases each have one good size
    // and one that is not above zero, so either box alone is enough to refuse the dialog.
    const Case cases[] = {
        {"300", "200", true},
        {nullptr, nullptr, true},   // left as shown: the exact size comes back
        {"0", "200", false},
        {"300", "-5", false},
        {"wide", "200", false},
    };
    for (const Case& c : cases) {
        answers.Clear();
        CTileDlg dlg;
        // The dialog works with the document's units through this pointer, which stays valid for
        // the whole of DoModal().
        dlg.Units = &units;
        // More decimals than the box shows. The text reads "420.12mm", and an OK without typing
        // must still give back 420.123456 rather than the rounded 420.12.
        dlg.Width = 420.123456;
        dlg.Height = 297;
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            EXPECT_EQ(drive.Text(kCtlTileWidth), "420.12mm");
            if (c.width) {
                drive.SetText(kCtlTileWidth, c.width);
                drive.SetText(kCtlTileHeight, c.height);
            }
            drive.PressOK();
            EXPECT_EQ(d.IsEnded() == TRUE, c.accepted) << (c.width ? c.width : "as shown");
            if (!c.accepted) {
                EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{kMsgInvalidSetting});
                return IDCANCEL;
            }
            return IDOK;
        });
        // In a refused case the dialog is still open when the script returns IDCANCEL, so that
        // becomes the result, and even a valid width such as 300 beside the bad height is not
        // stored.
        const int result = dlg.DoModal();
        if (!c.accepted) {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_DOUBLE_EQ(dlg.Width, 420.123456);
        } else if (c.width) {
            EXPECT_DOUBLE_EQ(dlg.Width, 300);
            EXPECT_DOUBLE_EQ(dlg.Height, 200);
        } else {
            EXPECT_DOUBLE_EQ(dlg.Width, 420.123456);
        }
    }
}

// Follows a change made in a nested dialog, Border Styles inside Drawing Area, out to the display
// settings and to the document's modified flag.
TEST_F(CustomiseCommandTest, DrawingAreaStoresBordersOriginAndGuide)
{
    struct Case {
        bool defaults;
        const char* size;
        bool accepted;
        int areaKind;
        double areaWidth;
        int originSize;
    };
    // Starting with a plain 1-pixel area border and an origin of 9 pixels; the area border is
    // then set to the 4-pixel shadow in the Border Styles dialog.
    const Case cases[] = {
        {false, "19", true, 2, 4, 19},
        {true, nullptr, true, 2, 6, 15},
        {false, "huge", false, 1, 1, 9},
    };
    for (const Case& c : cases) {
        display.SetDefaults();
        display.m_boardBorderStyle = 1;
        display.m_boardBorderWidth = 1;
        display.m_originHandleSize = 9;
        // Cleared for each case, because an accepted Drawing Area marks the document as modified
        // and the check at the end expects the flag to equal c.accepted.
        doc.SetModifiedFlag(FALSE);
        answers.Clear();
        Run(setupcmd::kDrawingArea, [&](CDialog& d, CDialogDriver& drive) {
            // The same script is called again for the dialog opened by the border style button,
            // while the outer call is still waiting in Click().
            if (d.GetTemplateId() == kBorderStylesTemplate) {
                EXPECT_TRUE(drive.IsChecked(kBorderStyleRadios[1]));   // solid, 1 pixel
                EXPECT_TRUE(SaveWindowImage(d, OSTRELA_TEST_OUTPUT "/setup_borderstyles_175.png"));
                drive.Click(kBorderStyleRadios[4]);
                drive.PressOK();
                return IDOK;
            }
            EXPECT_EQ(drive.Text(kCtlOriginSize), "9");
            EXPECT_TRUE(SaveWindowImage(d, OSTRELA_TEST_OUTPUT "/setup_drawingarea.png"));
            if (c.defaults) {
                drive.Click(kCtlDrawAreaDefaults);
                EXPECT_EQ(drive.Text(kCtlOriginSize), "15");
                // The default origin does not use a colour of its own choosing, so its colour
                // button goes grey together with the size changing to 15.
                EXPECT_FALSE(drive.IsEnabled(kCtlOriginColour));
            } else {
                drive.Click(kCtlAreaBorderStyle);
                drive.SetText(kCtlOriginSize, c.size);
            }
            drive.PressOK();
            EXPECT_EQ(d.IsEnded() == TRUE, c.accepted);
            if (!c.accepted) {
                EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{kMsgInvalidSetting});
                drive.PressCancel();
                return IDCANCEL;
            }
            return IDOK;
        });
        EXPECT_EQ(display.m_boardBorderStyle, c.areaKind);
        EXPECT_DOUBLE_EQ(display.m_boardBorderWidth, c.areaWidth);
        EXPECT_EQ(display.m_originHandleSize, c.originSize);
        EXPECT_EQ(doc.IsModified(), c.accepted);
    }
}

// Border Styles shows each style as a sample beside its radio: a click on a sample chooses it and
// a double click closes the dialog with it. The Drawing Area's sample and preview follow.
TEST_F(CustomiseCommandTest, BorderSamplesChooseAndTheAreaPreviewFollows)
{
    display.SetDefaults();   // the area border a 6-pixel shadow
    display.m_hideGuide = 0;
    Run(setupcmd::kDrawingArea, [&](CDialog& d, CDialogDriver& drive) {
        if (d.GetTemplateId() == kBorderStylesTemplate) {
            // Samples, radios and styles are parallel arrays: one index must name the same border
            // in all three, or a click on a sample would choose a different style from the one it
            // draws.
            for (size_t i = 0; i < kBorderStyleCount; ++i) {
                const auto* sample = dynamic_cast<CStyleButton*>(d.GetDlgItem(kBorderStyleSamples[i]));
                EXPECT_NE(sample, nullptr) << i;
                if (sample) {
                    EXPECT_EQ(sample->GetKind(), kBorderStyles[i].kind) << i;
                    EXPECT_EQ(sample->GetWidth(), kBorderStyles[i].width) << i;
                }
            }
            // The click has to move the choice from the 6-pixel shadow at index 5, which the
            // defaults gave, to index 2, and so clear the old radio.
            EXPECT_TRUE(drive.Click(kBorderStyleSamples[2]));   // solid, 3 pixels
            EXPECT_TRUE(drive.IsChecked(kBorderStyleRadios[2]));
            EXPECT_FALSE(drive.IsChecked(kBorderStyleRadios[5]));
            EXPECT_TRUE(SaveWindowImage(d, OSTRELA_TEST_OUTPUT "/setup_borderstyles_samples_175.png"));
            // Shadow, 4 pixels, by a double click.
            d.SendMessage(WM_COMMAND, static_cast<WPARAM>(kBorderStyleSamples[4]) | (WPARAM{BN_DOUBLECLICKED} << 16), 0);
            // The double click both chooses the sample and closes the dialog, so no OK is pressed
            // before this check.
            EXPECT_TRUE(d.IsEnded());
            return IDOK;
        }
        auto* preview = dynamic_cast<CDrawButton*>(d.GetDlgItem(kCtlDrawAreaPreview));
        auto* sample = dynamic_cast<CStyleButton*>(d.GetDlgItem(kCtlAreaBorderSample));
        // The script returns a value, so the fatal ASSERT forms cannot be used in it. The checks
        // only record a failure, and the early return keeps the null pointers from being used.
        EXPECT_NE(preview, nullptr);
        EXPECT_NE(sample, nullptr);
        if (!preview || !sample)
            return IDCANCEL;
        EXPECT_EQ(sample->GetKind(), kBorderShadowStyle);
        EXPECT_EQ(preview->Sheet.borderWidth, 6.0);
        drive.Click(kCtlAreaBorderStyle);
        // The nested dialog has closed by now. Sample and preview already show 4 pixels although
        // the Drawing Area has not been accepted yet.
        EXPECT_EQ(sample->GetWidth(), 4.0);
        EXPECT_EQ(preview->Sheet.borderKind, kBorderShadowStyle);
        EXPECT_EQ(preview->Sheet.borderWidth, 4.0);
        // The preview paints the sheet over the guide, both in their colours.
        RECT face{0, 0, 160, 120};
        QImage image(face.right, face.bottom, QImage::Format_RGB32);
        auto dc = CreateImageDC(&image);
        DRAWITEMSTRUCT item;
        item.dc = dc.get();
        item.rcItem = face;
        preview->DrawItem(&item);
        // Released before any pixel is read, so that the painting into the image is finished.
        dc.reset();
        const RECT sheet = preview->SheetRect;
        const RECT guide = preview->GuideRect;
        // The middle of the sheet must be white: were the guide painted after the sheet, its own
        // colour could show here instead.
        EXPECT_EQ(image.pixel((sheet.left + sheet.right) / 2, (sheet.top + sheet.bottom) / 2), qRgb(255, 255, 255));
        // An edition without a design guide shows it hidden: the backdrop shows where it would be.
        EXPECT_EQ(drive.IsChecked(kCtlHideGuide), EditionProfile().NoDesignGuide != 0);
        // Taken one pixel inside the guide's corner, clear of its edge and of the sheet in the
        // middle.
        const bool guideFilled = image.pixel(guide.left + 1, guide.top + 1) == qRgb(255, 255, 232);
        EXPECT_EQ(guideFilled, EditionProfile().NoDesignGuide == 0);
        // The backdrop is painted as the drawing area paints it: the default graduated blue, not
        // a flat grey.
        const QRgb corner = image.pixel(face.left + 1, face.top + 1);
        // In a grey all three channels are equal, so blue above red rules out a flat grey without
        // fixing the exact shade of the gradient.
        EXPECT_GT(qBlue(corner), qRed(corner));
        // The board edition never shows the design guide's and the font design's controls.
        if (d.GetTemplateId() == kDrawAreaBoardTemplate) {
            for (UINT id : {145u, 146u, 147u, UINT(kCtlHideGuide), 149u, 159u, 148u})
                EXPECT_FALSE(drive.IsVisible(id)) << id;
        }
        // The shadow band right of the sheet, in the border's colour.
        EXPECT_EQ(image.pixel(sheet.right + 3, (sheet.top + sheet.bottom) / 2), qRgb(0, 0, 0));
        EXPECT_TRUE(SaveWindowImage(d, OSTRELA_TEST_OUTPUT "/setup_drawingarea_preview.png"));
        drive.PressOK();
        return IDOK;
    });
    EXPECT_EQ(display.m_boardBorderStyle, kBorderShadowStyle);
    EXPECT_DOUBLE_EQ(display.m_boardBorderWidth, 4.0);
}

// The backdrop round the sheet is chosen in the fill dialog; it reaches the display settings,
// with what the fill dialog remembers, only with the Drawing Area's OK. Set Defaults brings
// back the graduated backdrop.
TEST_F(CustomiseCommandTest, BackdropTravelsThroughTheFillDialogAndBackToItsDefault)
{
    constexpr COLORREF kRed = RGB(255, 0, 0);
    constexpr COLORREF kBlue = RGB(0, 0, 255);
    struct Case {
        const char* name;
        int fillAnswer;   // 0 when "Backdrop..." is not pressed
        bool defaults;
        int answer;
        int kindAfter;
        COLORREF colourAfter;   // for a solid backdrop
    };
    // Two answers are in play. Blue is stored only when both the fill dialog and the Drawing Area
    // end with OK; either Cancel leaves red. Set Defaults needs no fill dialog and ends with a
    // graduated fill, for which no colour is compared.
    const Case cases[] = {
        {"new backdrop, OK", IDOK, false, IDOK, kFillSolid, kBlue},
        {"fill dialog cancelled", IDCANCEL, false, IDOK, kFillSolid, kRed},
        {"new backdrop, area cancelled", IDOK, false, IDCANCEL, kFillSolid, kRed},
        {"set defaults", 0, true, IDOK, kFillGraduated, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        display.SetDefaults();
        display.m_backdrop = CShapeBrush(kFillSolid, kRed);
        display.m_charFrameColour = RGB(1, 2, 3);
        // Starts at 0, unlike the frame colour RGB(1, 2, 3), so it can be seen whether the
        // dialog's OK copied the colour to the font grid.
        doc.FontDesign().Font().m_gridColours.cell = 0;
        doc.m_drawVar.m_solidBrush = CShapeBrush(kFillSolid, kRed);
        int fillRuns = 0;
        CModalDialogHook hook([&](CDialog& d) -> int {
            // One hook receives both dialogs, and the type of the dialog tells them apart. The
            // fill dialog is called while the Drawing Area's script is inside its click on the
            // backdrop button.
            if (auto* fill = dynamic_cast<CFillDlg*>(&d)) {
                ++fillRuns;
                EXPECT_EQ(fill->WorkingBrush.GetFillColour(), kRed);
                fill->WorkingBrush = CShapeBrush(kFillSolid, kBlue);
                // The working brush becomes the backdrop; this entry is the remembered solid fill,
                // which ends up in m_solidBrush. Both are set so that the two routes can be
                // checked separately.
                fill->KindBrushes[0] = CShapeBrush(kFillSolid, kBlue);
                fill->EndDialog(c.fillAnswer);
                return c.fillAnswer;
            }
            CDialogDriver drive(d);
            auto* preview = dynamic_cast<CDrawButton*>(d.GetDlgItem(kCtlDrawAreaPreview));
            auto* sample = dynamic_cast<CShowFillButton*>(d.GetDlgItem(kCtlBackdropSample));
            EXPECT_NE(preview, nullptr);
            EXPECT_NE(sample, nullptr);
            if (!preview || !sample)
                return IDCANCEL;
            EXPECT_EQ(sample->GetFillKind(), CShowFillButton::kFillSolid);
            EXPECT_EQ(preview->Backdrop, kRed);
            if (c.fillAnswer) {
                drive.Click(kCtlBackdropChoose);
                // The preview follows the fill dialog's OK at once, before the Drawing Area itself
                // is accepted or cancelled.
                EXPECT_EQ(preview->Backdrop, c.fillAnswer == IDOK ? kBlue : kRed);
            }
            if (c.defaults) {
                drive.Click(kCtlDrawAreaDefaults);
                // The sample has its own set of kinds: the graduated default counts as patterned
                // there, while the stored backdrop reports kFillGraduated.
                EXPECT_EQ(sample->GetFillKind(), CShowFillButton::kFillPatterned);
            }
            if (c.answer == IDCANCEL) {
                drive.PressCancel();
                return IDCANCEL;
            }
            drive.PressOK();
            return IDOK;
        });
        frame.SendCommand(setupcmd::kDrawingArea);
        EXPECT_EQ(fillRuns, c.fillAnswer ? 1 : 0);
        EXPECT_EQ(display.m_backdrop.GetKind(), c.kindAfter);
        if (c.kindAfter == kFillSolid) {
            EXPECT_EQ(display.m_backdrop.GetFillColour(), c.colourAfter);
        }
        const bool taken = c.fillAnswer == IDOK && c.answer == IDOK;
        EXPECT_EQ(doc.m_drawVar.m_solidBrush.GetFillColour(), taken ? kBlue : kRed);
        // The Font Grid takes the frame colours with the dialog's OK.
        EXPECT_EQ(display.m_charFrameColour, c.defaults ? COLORREF{0xC0E0F0} : RGB(1, 2, 3));
        // After a cancelled dialog the grid still holds the 0 it was given above. After OK it
        // equals the display's frame colour, whether that was kept or reset by Set Defaults.
        EXPECT_EQ(doc.FontDesign().Font().m_gridColours.cell, c.answer == IDOK ? display.m_charFrameColour : 0u);
    }
}

}  // namespace

// A graduated backdrop and a graduated canvas show in their samples as the view paints them:
// many shades of the gradient, not the hatching of a stand-in nor a white face.
TEST_F(CustomiseCommandTest, FillSamplesShowAGraduatedFillAsItIsPainted)
{
    // Paints a sample into a 60 by 40 image and counts its distinct colours. Only x from 5 to 54
    // and y from 5 to 34 are looked at, so the button's edges do not add to the count.
    auto shades = [](CShowFillButton& sample) {
        RECT face{0, 0, 60, 40};
        QImage image(face.right, face.bottom, QImage::Format_RGB32);
        auto dc = CreateImageDC(&image);
        DRAWITEMSTRUCT item;
        item.dc = dc.get();
        item.rcItem = face;
        sample.DrawItem(&item);
        dc.reset();
        std::vector<QRgb> seen;
        for (int y = 5; y < 35; ++y)
            for (int x = 5; x < 55; ++x)
                if (std::find(seen.begin(), seen.end(), image.pixel(x, y)) == seen.end())
                    seen.push_back(image.pixel(x, y));
        return seen.size();
    };
    display.SetDefaults();
    ASSERT_TRUE(display.m_backdrop.IsGraduated());
    doc.m_drawing.m_background = 1;
    // The canvas takes the same graduated fill as the backdrop, so one limit can serve for both
    // samples.
    doc.m_drawing.m_backgroundFill = display.m_backdrop;
    std::size_t backdropShades = 0, canvasShades = 0;
    CModalDialogHook hook([&](CDialog& d) -> int {
        // The hook serves two commands. The template tells which dialog is open, and with it which
        // sample to paint and which of the two counters takes the result.
        const UINT id = d.GetTemplateId() == kCanvasTemplate ? static_cast<UINT>(kCtlCanvasSample)
                                                              : static_cast<UINT>(kCtlBackdropSample);
        auto* sample = dynamic_cast<CShowFillButton*>(d.GetDlgItem(id));
        EXPECT_NE(sample, nullptr);
        if (sample)
            (id == static_cast<UINT>(kCtlCanvasSample) ? canvasShades : backdropShades) = shades(*sample);
        return IDCANCEL;
    });
    frame.SendCommand(setupcmd::kDrawingArea);
    frame.SendCommand(setupcmd::kCanvas);
    // Each of the two commands must have opened one dialog, so neither count comes from a dialog
    // that was opened twice.
    EXPECT_EQ(hook.Calls(), 2);
    // A plain white face would give one shade and a two-colour hatch two, both far under the
    // limit. The exact number is left open, since it depends on how the gradient is stepped.
    EXPECT_GT(backdropShades, 8u);
    EXPECT_GT(canvasShades, 8u);
}

// The canvas belongs to the drawing: the dialog keeps the fill while the canvas is left out,
// takes a fill only from the fill dialog's OK, and stores nothing without its own OK.
TEST_F(CustomiseCommandTest, CanvasIncludeAndFillTravelThroughTheFillDialog)
{
    constexpr COLORREF kRed = RGB(255, 0, 0);
    constexpr COLORREF kBlue = RGB(0, 0, 255);
    struct Case {
        const char* name;
        int includeBefore;
        bool tick;              // "Include Canvas" clicked
        int fillAnswer;         // the fill dialog's answer, 0 when "Canvas..." is not pressed
        int answer;             // the canvas dialog's
        int includeAfter;
        COLORREF fillAfter;
    };
    // Leaving the canvas out changes only the include flag: the last case goes from 1 to 0 and the
    // fill stays red, ready for the canvas to be included again. The fourth has an accepted fill
    // inside a cancelled canvas dialog, and it is dropped.
    const Case cases[] = {
        {"include, keep the stored fill", 0, true, 0, IDOK, 1, kRed},
        {"new fill, OK", 1, false, IDOK, IDOK, 1, kBlue},
        {"fill dialog cancelled", 1, false, IDCANCEL, IDOK, 1, kRed},
        {"new fill, canvas cancelled", 1, false, IDOK, IDCANCEL, 1, kRed},
        {"left out, fill kept", 1, true, 0, IDOK, 0, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.m_drawing.m_background = c.includeBefore;
        doc.m_drawing.m_backgroundFill = CShapeBrush(kFillSolid, kRed);
        doc.m_drawVar.m_solidBrush = CShapeBrush(kFillSolid, kRed);
        doc.MarkModified(FALSE);
        int fillRuns = 0;
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (auto* fill = dynamic_cast<CFillDlg*>(&d)) {
                ++fillRuns;
                EXPECT_EQ(fill->WorkingBrush.GetFillColour(), kRed);
                fill->WorkingBrush = CShapeBrush(kFillSolid, kBlue);
                fill->KindBrushes[0] = CShapeBrush(kFillSolid, kBlue);
                // Ended here, so that the fill dialog's own OK does not read its controls back.
                fill->EndDialog(c.fillAnswer);
                return c.fillAnswer;
            }
            CDialogDriver drive(d);
            EXPECT_EQ(d.GetTemplateId(), kCanvasTemplate);
            // The fill can be chosen only while the canvas is included, so the cases that press
            // the button start with it included.
            EXPECT_EQ(drive.IsEnabled(kCtlCanvasChoose), c.includeBefore != 0);
            if (c.tick) {
                drive.Click(kCtlCanvasInclude);
                // The click turns the include box over, so the button must now be in the opposite
                // state to the one it opened in.
                EXPECT_EQ(drive.IsEnabled(kCtlCanvasChoose), c.includeBefore == 0);
            }
            if (c.fillAnswer)
                drive.Click(kCtlCanvasChoose);
            if (c.answer == IDCANCEL) {
                drive.PressCancel();
                return IDCANCEL;
            }
            drive.PressOK();
            EXPECT_TRUE(d.IsEnded());
            return IDOK;
        });
        frame.SendCommand(setupcmd::kCanvas);
        EXPECT_EQ(fillRuns, c.fillAnswer ? 1 : 0);
        EXPECT_EQ(doc.m_drawing.m_background, c.includeAfter);
        EXPECT_EQ(doc.m_drawing.m_backgroundFill.GetFillColour(), c.fillAfter);
        // The fill dialog's remembered solid fill goes with the canvas dialog's OK only.
        const bool taken = c.fillAnswer == IDOK && c.answer == IDOK;
        EXPECT_EQ(doc.m_drawVar.m_solidBrush.GetFillColour(), taken ? kBlue : kRed);
        // Holds for the accepted cases too: the canvas dialog stores its values without setting
        // the document's modified flag.
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST_F(CustomiseCommandTest, SilhouetteSettingsModeColoursDefaultsAndCancel)
{
    constexpr COLORREF kGrey = RGB(90, 90, 90);
    struct Case {
        const char* name;
        std::vector<UINT> clicks;   // a colour dialog answers kGrey with OK
        int answer;
        int mode;
        COLORREF foreground, background;
    };
    // In the first case only the background turns grey, which shows that each button changes its
    // own colour. In the last a grey foreground was picked, but Cancel brings back magenta and
    // mode 0.
    const Case cases[] = {
        {"repeat, new background", {kCtlGhostRepeat, kCtlGhostBackground}, IDOK, 1, kMagenta, kGrey},
        {"defaults", {kCtlGhostDefaults}, IDOK, 0, RGB(255, 255, 255), RGB(0, 0, 0)},
        {"cancel", {kCtlGhostRepeat, kCtlGhostForeground}, IDCANCEL, 0, kMagenta, kMagenta},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGhostDlg dlg;
        dlg.Values.mode = 0;
        // Both start with one colour that is neither the picked grey nor a default, so a change to
        // either shows. Index 0 is the foreground and 1 the background.
        dlg.Values.colours = {kMagenta, kMagenta};
        CModalDialogHook hook([&](CDialog& d) -> int {
            // The colour buttons open this dialog over the first, and the same hook answers for
            // it. The result is set before IDOK is returned, for the silhouette dialog to read.
            if (auto* colour = dynamic_cast<CColorDialog*>(&d)) {
                colour->SetResult(kGrey);
                return IDOK;
            }
            CDialogDriver drive(d);
            EXPECT_EQ(d.GetTemplateId(), kGhostTemplate);
            EXPECT_TRUE(drive.IsChecked(kCtlGhostReplace));
            for (UINT id : c.clicks)
                drive.Click(id);
            if (c.answer == IDCANCEL) {
                drive.PressCancel();
                return IDCANCEL;
            }
            EXPECT_TRUE(SaveWindowImage(d, OSTRELA_TEST_OUTPUT "/setup_silhouette_4128.png"));
            drive.PressOK();
            return IDOK;
        });
        EXPECT_EQ(dlg.DoModal(), c.answer);
        EXPECT_EQ(dlg.Values.mode, c.mode);
        EXPECT_EQ(dlg.Values.colours[0], c.foreground);
        EXPECT_EQ(dlg.Values.colours[1], c.background);
    }
}

TEST_F(CustomiseCommandTest, SaveSelectionOffersTheSelectedObjectsFirst)
{
    struct Case {
        UINT click;   // 0: nothing clicked
        int answer;
        int choice;
    };
    // Nothing clicked keeps the choice at 1, the selected objects. Clicking the whole drawing
    // gives 0 with OK, but with Cancel the dialog's Choice is still 1.
    const Case cases[] = {{0, IDOK, 1}, {kCtlSaveWholeDrawing, IDOK, 0}, {kCtlSaveWholeDrawing, IDCANCEL, 1}};
    for (const Case& c : cases) {
        CSaveSelDlg dlg;
        dlg.Choice = 1;
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            EXPECT_TRUE(drive.IsChecked(kCtlSaveSelectedOnly));
            if (c.click)
                drive.Click(c.click);
            return c.answer;
        });
        EXPECT_EQ(dlg.DoModal(), c.answer);
        EXPECT_EQ(dlg.Choice, c.choice) << c.click << " " << c.answer;
    }
}

// Advanced Settings: the table's edits as a user makes them, each case from the same display.
TEST_F(CustomiseCommandTest, AdvancedSettingsStoreRenderingAndRefuseTightnessOutsideItsLimits)
{
    CUnits& units = doc.m_drawSet.m_units;
    units.Rebuild(FALSE);
    units.SelectLengthUnitByName("Millimetres");
    // A case carries its own edit and its own check as functions, so the loop below stays the same
    // for values as different as a list item, a button and a length.
    struct Case {
        const char* name;
        std::function<void(CDialogDriver&)> edit;
        std::vector<UINT> shown;   // dialogs shown over it
        bool accepted;
        std::function<void(const CDrawDisplay&)> check;
    };
    const Case cases[] = {
        {"the first bitmap mode is stored as 1",
         [](CDialogDriver& drive) {
             // The list counts from 0 and the stored modes from 1: the display's 2 is shown as
             // "Mode 2", and choosing item 0 is stored as 1.
             EXPECT_EQ(drive.Text(kCustomModeLists[2][1]), "Mode 2");
             drive.SelectItem(kCustomModeLists[2][1], 0);
         },
         {}, true, [](const CDrawDisplay& d) { EXPECT_EQ(d.m_metaBitmap, 1); }},
        {"a slow computer redraws faster with the thin grey cursor",
         [](CDialogDriver& drive) { drive.Click(kCtlCustomSlow); }, {}, true,
         [](const CDrawDisplay& d) {
             EXPECT_EQ(d.m_curveRedrawSpeed, 0);
             EXPECT_EQ(d.m_thinGreyCursor, 1);
         }},
        {"0.001 mm is the finest tightness", [](CDialogDriver& drive) { drive.SetText(kCtlCustomPrinterTightness, "0.001"); },
         {}, true, [](const CDrawDisplay& d) { EXPECT_DOUBLE_EQ(d.m_printTightness, 0.001); }},
        {"0.0005 mm is refused", [](CDialogDriver& drive) { drive.SetText(kCtlCustomCncTightness, "0.0005"); },
         {20105}, false, [](const CDrawDisplay& d) { EXPECT_DOUBLE_EQ(d.m_cncTightness, 0.5); }},
        {"a height that is no number is refused", [](CDialogDriver& drive) { drive.SetText(kCtlCustomInfoHeight, "tall"); },
         {}, false, [](const CDrawDisplay& d) { EXPECT_EQ(d.m_metaBitmap, 2); }},
        {"Set Defaults keeps clipping and end points",
         [](CDialogDriver& drive) { drive.Click(kCtlCustomDefaults); }, {}, true,
         [](const CDrawDisplay& d) {
             // The first two were set to 1 before the dialog and must still be 1 after Set
             // Defaults, while the arcs go from 1 to 0 and the cursor colour from magenta to that
             // of a newly made CDrawDisplay.
             EXPECT_EQ(d.m_clippingMethod, 1);
             EXPECT_EQ(d.m_metaEndPoints, 1);
             EXPECT_EQ(d.m_printArcs, 0);
             EXPECT_EQ(d.m_cursorColour, CDrawDisplay().m_cursorColour);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        display.SetDefaults();
        display.m_metaBitmap = 2;
        display.m_clippingMethod = 1;
        display.m_metaEndPoints = 1;
        display.m_printArcs = 1;
        // Well above the lower limit, so after the refused 0.0005 a value of 0.5 shows that
        // nothing was written.
        display.m_cncTightness = 0.5;
        display.m_cursorColour = kMagenta;
        answers.Clear();
        std::vector<UINT> shown;
        CModalDialogHook hook([&](CDialog& d) -> int {
            // Any other template is a dialog opened over the settings, such as the refusal of a
            // tightness. Its id is noted for the comparison with c.shown and it is answered with
            // OK.
            if (d.GetTemplateId() != kCustomBoardTemplate) {
                shown.push_back(d.GetTemplateId());
                return IDOK;
            }
            CDialogDriver drive(d);
            c.edit(drive);
            drive.PressOK();
            EXPECT_EQ(d.IsEnded(), c.accepted);
            if (c.accepted) {
                EXPECT_TRUE(SaveWindowImage(d, OSTRELA_TEST_OUTPUT "/setup_customisation_20284.png"));
            }
            return c.accepted ? IDOK : IDCANCEL;
        });
        frame.SendCommand(setupcmd::kAdvanced);
        EXPECT_EQ(shown, c.shown);
        // The cursor colour was not edited, so after a refusal it must still be the magenta set at
        // the start. In an accepted case it may change, as it does through Set Defaults, and is
        // left to c.check.
        if (!c.accepted) {
            EXPECT_EQ(display.m_cursorColour, kMagenta);
        }
        c.check(display);
    }
}

// Tolerance values: lengths above 0, plain numbers and counts not negative, the depth limit
// above 0, the angle shown in degrees; a refusal names the kind of value and keeps the dialog.
TEST_F(CustomiseCommandTest, ToleranceValuesAreCheckedByKindAndReplaceTheDocumentsOnOk)
{
    CUnits& units = doc.m_drawSet.m_units;
    units.Rebuild(FALSE);
    units.SelectLengthUnitByName("Millimetres");
    // These are the control ids of the edit boxes, passed straight to SetText().
    constexpr UINT kAbsTolA = 544, kSizeDivisor = 717, kDepthLimit = 723, kPasses = 731, kAngle = 732;
    struct Case {
        UINT id;
        const char* text;
        std::vector<UINT> shown;
    };
    // Zero is the borderline and is treated by kind: refused for the length and the depth limit,
    // accepted for the passes. A count must also be whole, so "2.5" is refused. The message
    // expected differs between lengths, angles and the other numbers.
    const Case cases[] = {
        {kAbsTolA, "0.5", {}},
        {kAbsTolA, "0", {IDS_INVALID_POSITIVE_LENGTH}},
        {kSizeDivisor, "-1", {IDS_INVALID_POSITIVE_LENGTH}},
        {kDepthLimit, "0", {kMsgInvalidSetting}},
        {kPasses, "0", {}},
        {kPasses, "2.5", {kMsgInvalidSetting}},
        {kAngle, "90", {}},
        {kAngle, "-5", {IDS_INVALID_POSITIVE_ANGLE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.text);
        doc.m_intersect.SetDefaults();
        answers.Clear();
        // The expected messages decide the outcome: a case that lists none must be accepted, and
        // one that lists any must leave the dialog open.
        const bool accepted = c.shown.empty();
        Run(setupcmd::kCurveExpansion, [&](CDialog& d, CDialogDriver& drive) {
            EXPECT_EQ(d.GetTemplateId(), kIntParamsTemplate);
            EXPECT_TRUE(drive.IsChecked(kCtlIntRelative));
            EXPECT_TRUE(SaveWindowImage(d, OSTRELA_TEST_OUTPUT "/setup_tolerances_259.png"));
            // The box is unticked in every case beside the one typed value. m_relative therefore
            // shows whether the dialog stored anything: 0 after an accepted OK, still 1 after a
            // refusal.
            drive.Click(kCtlIntRelative);
            drive.SetText(c.id, c.text);
            drive.PressOK();
            EXPECT_EQ(d.IsEnded(), accepted);
            return accepted ? IDOK : IDCANCEL;
        });
        EXPECT_EQ(answers.ShownIds(), c.shown);
        const CIntersectParams& p = doc.m_intersect;
        EXPECT_EQ(p.m_relative, accepted ? 0 : 1);
        // The values not typed in come back exactly, however small.
        EXPECT_EQ(p.m_absPointTol, 1e-6);
        if (accepted && c.id == kAbsTolA) {
            EXPECT_DOUBLE_EQ(p.m_absTolA, 0.5);
        }
        if (accepted && c.id == kAngle) {
            // Typed in degrees and kept in radians: 90 becomes about 1.5707963. The shortened pi
            // used here is off by less than 1e-10, well inside the tolerance.
            EXPECT_NEAR(p.m_angleLimit, 3.1415926535 / 2, 1e-9);
        }
        if (accepted && c.id == kPasses) {
            EXPECT_EQ(p.m_iterationLimit, 0);
        }
    }
}

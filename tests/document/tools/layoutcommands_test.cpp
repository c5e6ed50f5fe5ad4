// The Layout command and the layout check after Print Setup, driven as a user drives them: the
// sheet the dialog shows, mode changes, edits, OK and Cancel, refusals, units, and the
// drawing's sheet afterwards.
#include <functional>
#include <vector>

#include <QImage>
#include <string>

#include "dialogs/setup/devicepicture.h"
#include "dialogs/setup/layoutdlg.h"
#include "dialogs/setup/milllayoutdlg.h"
#include "document/settings/globalobjects.h"
#include "document/tools/docsetupcontext.h"
#include "document/tools/setupcommands.h"
#include "document/tools/setupids.h"
#include "foundation/units.h"
#include "shell/kvappbase.h"
#include "foundation/unitsettings.h"
#include "platform/base/messageservice.h"
#include "platform/ui/dialog.h"
#include "platform/ui/printloop.h"
#include "platform/ui/dialogdriver.h"
#include "platform/ui/controls.h"
#include "output/odevices.h"
#include "shell/invnodlg.h"
#include "toolfixture.h"

namespace {

// These ids are compared with what answers.ShownIds() collects, so a test pins down which message
// box appeared without depending on its wording.
constexpr UINT kMsgLayoutDiffers = 1036;
constexpr UINT kMsgNoPrinterSheet = 1037;
constexpr UINT kMsgInvalidValue = 20160;
// The names double as list entries: the dialog test compares the list's text with kA4, so the
// spelling must match exactly. The name gives the long side first and says nothing about
// orientation; an A3 sheet laid upright is still called kA3, with a width of 297 and a height of
// 420.
const char* const kA4 = "ISO A4 (297mm x 210mm)";
const char* const kA3 = "ISO A3 (420mm x 297mm)";

// The document's context with a printer whose page the test chooses, and the page Print Setup
// chose (none: the platform has no page either).
class PrinterContext : public CDocSetupContext {
public:
    // Both pages are borrowed pointers, so the presets must outlive the context. Null means that
    // page cannot be had, which makes the matching query return 0.
    PrinterContext(COrlaDoc& doc, const CShPreset* page, const CShPreset* setupPage = nullptr)
        : CDocSetupContext(doc), m_page(page), m_setupPage(setupPage)
    {
    }
    // The call is counted before the page is looked at, so a failed query counts too. On success
    // the page is copied into the global PrinterSheet and the result is 1; without a page the
    // global sheet stays as it was.
    int QueryPrinterSheet() override
    {
        ++queries;
        if (!m_page)
            return 0;
        GlobalObjects()->PrinterSheet = *m_page;
        return 1;
    }
    // Works like QueryPrinterSheet and writes to the same global PrinterSheet, so whichever query
    // succeeded last decides what stands there. It has its own counter, which lets a test tell
    // whether the fallback was reached at all.
    int QueryPrintSetupSheet() override
    {
        ++setupQueries;
        if (!m_setupPage)
            return 0;
        GlobalObjects()->PrinterSheet = *m_setupPage;
        return 1;
    }
    CODevices* DeviceList() override { return &GlobalObjects()->Devices; }
    int queries = 0;
    int setupQueries = 0;

private:
    const CShPreset* m_page;
    const CShPreset* m_setupPage;
};

// The fixture gives a test a document with an A4 landscape sheet in millimetres and a clear
// modified flag. Tests run the command through RunLayout, then look at the drawing's sheet, the
// recorded messages in answers and the recorded ranges in limits.
class LayoutCommandTest : public ToolDocTest {
protected:
    // The edition and the unit settings are put in place before the units are rebuilt, and the
    // sheet before its geometry is updated. The modified flag is cleared last, so a later
    // IsModified() speaks of the command under test and not of this preparation.
    explicit LayoutCommandTest(int editionNumber = kEditionPlenara)
    {
        edition.Profile.SelectEdition(editionNumber);
        InstallUnitSettings(&unitSettings);
        CUnits& units = doc.m_drawSet.m_units;
        units.Rebuild(FALSE);
        units.SelectLengthUnitByName("Millimetres");
        SetStandardSheet(doc.m_drawSet.m_sheet, kA4, 297, 210);
        doc.UpdateSheetGeometry(TRUE);
        doc.SetModifiedFlag(FALSE);
    }
    // A destructor's body runs before its members are destroyed, so the installed pointer is taken
    // back while unitSettings still exists. Without this the program would keep a pointer to a
    // dead object after the test.
    ~LayoutCommandTest() override { InstallUnitSettings(nullptr); }

    // Makes the design guide cover the whole sheet with no offset. Fields not named here, such as
    // m_rotated and m_rotaryAngle, keep their old values, so a loop that depends on them must
    // reset them itself. Callers that want a printer page set m_kind again afterwards, since this
    // function makes it a standard sheet.
    static void SetStandardSheet(CShPreset& s, const char* name, double w, double h)
    {
        s.m_kind = kSheetStandard;
        s.m_name = name;
        s.m_width = s.m_guideWidth = w;
        s.m_height = s.m_guideHeight = h;
        s.m_guideX = s.m_guideY = 0;
        s.m_metric = 1;
    }

    // Runs the layout command with the given printer; the script plays the user in the
    // Layout dialog, range reports are closed and their limits kept.
    int RunLayout(const CShPreset* printer, const std::function<int(CDialog&, CDialogDriver&)>& script)
    {
        // The hook receives both the Layout dialog and any range report that opens on top of it. A
        // report comes up while the script is still inside PressOK, so this function is entered a
        // second time before the script returns; the template id tells the two apart.
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (d.GetTemplateId() == kInvNoTemplate) {
                // The two ends are joined with one space, for example "10.00mm 100000.00mm", which
                // is the form the limit columns of the test tables use.
                limits.push_back(drive.Text(kInvNoLowerText) + " " + drive.Text(kInvNoUpperText));
                return IDOK;
            }
            // The script's return value becomes the dialog's answer. A script whose OK was refused
            // must return IDCANCEL, otherwise the command would be told that an open, unaccepted
            // dialog ended well.
            return script(d, drive);
        });
        // The context lives for this call alone, so its query counters are lost. A test that needs
        // them builds its own PrinterContext.
        PrinterContext ctx(doc, printer);
        return doc.Tools().Get<CSetupCommands>().RunLayoutDialog(ctx);
    }

    CKVAppBase edition;
    CKVUnitSettings unitSettings;
    CKVGlobalObjects objects;
    CScriptedAnswerer answers;
    // RunLayout adds to this list and does not empty it. Tests that run several cases clear it at
    // the start of a case, or the ranges of an earlier refusal would be compared too.
    std::vector<CString> limits;
};

// Starts from A4 landscape, picks another entry and Portrait, and follows the choice into the
// drawing's sheet, the copy kept for the edition's kind, the sheet on screen and the modified
// flag.
TEST_F(LayoutCommandTest, StandardSheetShowsItsOrientationAndOkTakesTheChosenSize)
{
    const double oldHeight = doc.m_sheetRect.Height();
    const int result = RunLayout(nullptr, [](CDialog& d, CDialogDriver& drive) {
        EXPECT_EQ(d.GetTemplateId(), kLayoutTemplate);
        EXPECT_TRUE(drive.IsChecked(kCtlLayoutStandard));
        EXPECT_EQ(drive.Text(kCtlLayoutStandardList), kA4);
        EXPECT_TRUE(drive.IsChecked(kCtlLayoutLandscape));
        EXPECT_FALSE(drive.IsVisible(kCtlLayoutSizeX));   // a standard size has no typed fields
        EXPECT_FALSE(drive.IsEnabled(kCtlLayoutPrinter));  // no printer
        EXPECT_TRUE(SaveWindowImage(d, OSTRELA_TEST_OUTPUT "/setup_layout_20307.png"));
        drive.SelectItem(kCtlLayoutStandardList, 2);       // the list is in its own order: A5, A4, A3
        // The entry is named 420 x 297, and Portrait turns it: the stored width is 297 and the
        // height 420.
        drive.Click(kCtlLayoutPortrait);
        drive.PressOK();
        EXPECT_TRUE(d.IsEnded());
        return IDOK;
    });
    EXPECT_EQ(result, 1);
    const CShPreset& s = doc.m_drawSet.m_sheet;
    EXPECT_EQ(s.m_kind, kSheetStandard);
    EXPECT_EQ(s.m_name, kA3);
    EXPECT_DOUBLE_EQ(s.m_width, 297);
    EXPECT_DOUBLE_EQ(s.m_height, 420);
    // The chosen sheet is kept a second time, in a member that depends on whether the edition is a
    // board edition. Asking the profile keeps the check right if the fixture's default edition
    // changes.
    const CShPreset& kept = EditionProfile().IsBoardEdition() ? doc.m_drawSet.m_boardSheet : doc.m_drawSet.m_drawingSheet;
    EXPECT_DOUBLE_EQ(kept.m_height, 420);
    EXPECT_NE(doc.m_sheetRect.Height(), oldHeight);   // the sheet on screen follows
    EXPECT_TRUE(doc.IsModified());
}

// Typing a user size and then going back to the standard size must leave no trace, whether the
// dialog is cancelled or accepted.
TEST_F(LayoutCommandTest, CancelAndAnUnchangedOkKeepTheSheet)
{
    // Cancel has to come first. Both rounds share one document, and OK sets the modified flag, so
    // in the other order the flag would still be set when Cancel is checked.
    for (const int answer : {IDCANCEL, IDOK}) {
        const int result = RunLayout(nullptr, [&](CDialog&, CDialogDriver& drive) {
            drive.Click(kCtlLayoutUser);
            drive.SetText(kCtlLayoutSizeX, "500");
            drive.Click(kCtlLayoutStandard);   // back to the standard size: the typed size goes
            // The comma expressions press the button first and then yield the matching answer, so
            // the button and the dialog's result cannot disagree.
            return answer == IDOK ? (drive.PressOK(), IDOK) : (drive.PressCancel(), IDCANCEL);
        });
        EXPECT_EQ(result, answer == IDOK ? 1 : 0);
        const CShPreset& s = doc.m_drawSet.m_sheet;
        EXPECT_EQ(s.m_name, kA4);
        EXPECT_DOUBLE_EQ(s.m_width, 297);
        EXPECT_DOUBLE_EQ(s.m_height, 210);
        // OK marks the drawing as modified even though the sheet came out the same; Cancel leaves
        // the flag clear.
        EXPECT_EQ(doc.IsModified(), answer == IDOK);
    }
}

// Set for Font Design lays the sheet out on the Font Grid, which it cannot size, and the drawing
// becomes the design sheet of its font until another layout is chosen.
TEST_F(LayoutCommandTest, SetForFontDesignLaysTheSheetOutOnTheFontGrid)
{
    // A reference, taken before the command runs and read after both runs, so it shows the font as
    // the command left it.
    const CKVFont& font = doc.FontDesign().Font();
    RunLayout(nullptr, [](CDialog& d, CDialogDriver& drive) {
        EXPECT_TRUE(drive.IsVisible(kCtlLayoutFont));
        drive.Click(kCtlLayoutFont);
        EXPECT_TRUE(drive.IsVisible(kCtlLayoutSizeX));
        EXPECT_FALSE(drive.IsEnabled(kCtlLayoutSizeX));
        EXPECT_FALSE(drive.IsVisible(kCtlLayoutGuideX));
        EXPECT_FALSE(drive.IsEnabled(kCtlLayoutStandardList));
        drive.PressOK();
        EXPECT_TRUE(d.IsEnded());
        return IDOK;
    });
    EXPECT_TRUE(doc.IsFontDrawing());
    // Guards the size checks below: with no rows the expected height would be 0, and a sheet of
    // height 0 would pass.
    ASSERT_GT(font.m_rows, 0);
    // A reference into the document, so the checks after the second run read the new sheet through
    // the same name.
    const CShPreset& s = doc.m_drawSet.m_sheet;
    EXPECT_EQ(s.m_kind, kSheetFontDesign);
    // A frame takes up its own size plus a margin on both sides. For instance, 16 frames of 20
    // with a margin of 2 would give 16 * (20 + 4) = 384.
    EXPECT_NEAR(s.m_width, font.m_framesPerRow * (font.m_frameWidth + 2 * font.m_margin), 1e-9);
    EXPECT_NEAR(s.m_height, font.m_rows * (font.m_frameHeight + 2 * font.m_margin), 1e-9);
    // A frame picked on the sheet is not picked any more once the sheet is an ordinary one.
    doc.FontDesign().Font().FindGlyph('A')->m_selected = 1;

    // The second run must open with the Font choice checked, which shows that the sheet's kind is
    // read back from the drawing. Choosing the standard size then ends the font drawing and drops
    // the frame selection made above.
    RunLayout(nullptr, [](CDialog&, CDialogDriver& drive) {
        EXPECT_TRUE(drive.IsChecked(kCtlLayoutFont));
        drive.Click(kCtlLayoutStandard);
        drive.PressOK();
        return IDOK;
    });
    EXPECT_EQ(s.m_kind, kSheetStandard);
    EXPECT_FALSE(doc.IsFontDrawing());
    EXPECT_FALSE(font.AnyFrameSelected());
}

// Types a whole user-defined sheet with at most one bad value in it, so a refusal can be traced to
// that field. A refused OK keeps the dialog open and stores nothing.
TEST_F(LayoutCommandTest, UserSheetValuesAreCheckedFieldByField)
{
    // The fields that vary are the width, the guide's height and the guide's X offset. A row with
    // neither a limit nor a message is one that must be accepted.
    struct Case {
        const char* x;
        const char* guideY;
        const char* offsetX;
        const char* limit;     // the range a refusal reports, or empty
        UINT message;          // a message box instead of a range report
    };
    // Sizes must lie from 10 to 100000 mm, and text that is no number, such as "many", gets the
    // same range report as a number outside it. An unreadable offset is answered by a message box
    // instead, and no range is recorded.
    const Case cases[] = {
        {"500", "280", "10", "", 0},
        {"9.9", "280", "10", "10.00mm 100000.00mm", 0},
        {"100001", "280", "10", "10.00mm 100000.00mm", 0},
        {"500", "many", "10", "10.00mm 100000.00mm", 0},
        {"500", "280", "left", "", kMsgInvalidValue},
    };
    // The sheet and both records are reset for each case. The first row is accepted and leaves a
    // 500 x 300 user sheet behind, which would spoil the later checks that a refusal kept A4.
    for (const Case& c : cases) {
        limits.clear();
        answers.Clear();
        SetStandardSheet(doc.m_drawSet.m_sheet, kA4, 297, 210);
        const bool accepted = !*c.limit && !c.message;
        RunLayout(nullptr, [&](CDialog& d, CDialogDriver& drive) {
            // The user choice comes first because a standard size hides the typed fields.
            drive.Click(kCtlLayoutUser);
            EXPECT_TRUE(drive.IsEnabled(kCtlLayoutSizeX));
            drive.SetText(kCtlLayoutSizeX, c.x);
            drive.SetText(kCtlLayoutSizeY, "300");
            drive.SetText(kCtlLayoutGuideX, "480");
            drive.SetText(kCtlLayoutGuideY, c.guideY);
            drive.SetText(kCtlLayoutOffsetX, c.offsetX);
            drive.SetText(kCtlLayoutOffsetY, "10");
            drive.PressOK();
            // IsEnded() tells whether OK was taken. BOOL is an integer type, so it is compared
            // with TRUE to get a bool that matches accepted.
            EXPECT_EQ(d.IsEnded() == TRUE, accepted) << c.x << c.guideY << c.offsetX;
            return d.IsEnded() ? IDOK : IDCANCEL;
        });
        const CShPreset& s = doc.m_drawSet.m_sheet;
        if (accepted) {
            EXPECT_EQ(s.m_kind, kSheetUser);
            EXPECT_DOUBLE_EQ(s.m_width, 500);
            EXPECT_DOUBLE_EQ(s.m_height, 300);
            EXPECT_DOUBLE_EQ(s.m_guideWidth, 480);
            EXPECT_DOUBLE_EQ(s.m_guideHeight, 280);
            EXPECT_DOUBLE_EQ(s.m_guideX, 10);
        } else {
            EXPECT_EQ(s.m_kind, kSheetStandard);   // nothing stored
            EXPECT_DOUBLE_EQ(s.m_width, 297);
            if (*c.limit) {
                EXPECT_EQ(limits, std::vector<CString>{c.limit});
            } else {
                EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{c.message});
            }
        }
    }
}

// An edition without a design guide hides its fields: a typed sheet is its own guide, and the
// printer's page shows neither the guide nor Swap XY.
TEST_F(LayoutCommandTest, WithoutADesignGuideATypedSheetIsItsOwnGuide)
{
    // Both editions run through the same script, and the expectations follow from NoDesignGuide
    // rather than from the edition's number.
    for (const int number : {kEditionPlenara, kEditionMinsela}) {
        SCOPED_TRACE(number);
        // The profile is changed before the dialog is opened, so that the fields it shows are
        // decided for this edition. The sheet is reset too, since the round before left a user
        // sheet.
        edition.Profile.SelectEdition(number);
        const bool guide = !EditionProfile().NoDesignGuide;
        SetStandardSheet(doc.m_drawSet.m_sheet, kA4, 297, 210);
        RunLayout(nullptr, [&](CDialog& d, CDialogDriver& drive) {
            drive.Click(kCtlLayoutUser);
            EXPECT_TRUE(drive.IsVisible(kCtlLayoutSizeX));
            for (UINT id : {kCtlLayoutGuideX, kCtlLayoutOffsetY, kCtlLayoutSwapXY})
                EXPECT_EQ(drive.IsVisible(id), guide) << id;
            drive.SetText(kCtlLayoutSizeX, "500");
            drive.SetText(kCtlLayoutSizeY, "300");
            // Typed into the guide's fields whether they show or not: hidden, they are not read.
            drive.SetText(kCtlLayoutGuideX, "480");
            drive.SetText(kCtlLayoutGuideY, "280");
            drive.SetText(kCtlLayoutOffsetX, "10");
            drive.SetText(kCtlLayoutOffsetY, "10");
            drive.PressOK();
            EXPECT_TRUE(d.IsEnded());
            return IDOK;
        });
        const CShPreset& s = doc.m_drawSet.m_sheet;
        EXPECT_EQ(s.m_kind, kSheetUser);
        EXPECT_DOUBLE_EQ(s.m_width, 500);
        // With the guide's fields the typed 480 x 280 at 10 is stored. Without them the same typed
        // texts are ignored and the guide becomes the sheet itself, 500 x 300 at 0.
        EXPECT_DOUBLE_EQ(s.m_guideWidth, guide ? 480 : 500);
        EXPECT_DOUBLE_EQ(s.m_guideHeight, guide ? 280 : 300);
        EXPECT_DOUBLE_EQ(s.m_guideX, guide ? 10 : 0);
    }
    CShPreset page;
    SetStandardSheet(page, "Office laser", 297, 210);
    // SetStandardSheet has just made this a standard sheet, so the kind must be set after that
    // call.
    page.m_kind = kSheetPrinter;
    // The loop ended with the other edition selected. For this one the printer's page shows the
    // guide, greyed because the printer decides it, while Swap XY is hidden.
    edition.Profile.SelectEdition(kEditionPlenara);
    RunLayout(&page, [](CDialog&, CDialogDriver& drive) {
        drive.Click(kCtlLayoutPrinter);
        EXPECT_TRUE(drive.IsVisible(kCtlLayoutGuideX));
        EXPECT_FALSE(drive.IsEnabled(kCtlLayoutGuideX));
        EXPECT_FALSE(drive.IsVisible(kCtlLayoutSwapXY));
        drive.PressCancel();
        return IDCANCEL;
    });
}

// Changing the unit rewrites the shown texts without changing the size, and Swap XY then works on
// those texts.
TEST_F(LayoutCommandTest, UnitRadioShowsTheLengthsInInchesAndKeepsTheSize)
{
    RunLayout(nullptr, [](CDialog&, CDialogDriver& drive) {
        drive.Click(kCtlLayoutUser);
        drive.SetText(kCtlLayoutSizeX, "254");
        drive.SetText(kCtlLayoutSizeY, "210");
        drive.Click(kCtlLayoutImperial);
        // 254 mm / 25.4 = 10 in, a length that three decimals hold exactly.
        EXPECT_EQ(drive.Text(kCtlLayoutSizeX), "10.000in");
        drive.Click(kCtlLayoutSwapXY);
        EXPECT_EQ(drive.Text(kCtlLayoutSizeY), "10.000in");
        drive.PressOK();
        return IDOK;
    });
    const CShPreset& s = doc.m_drawSet.m_sheet;
    EXPECT_EQ(s.m_metric, 0);
    // The swapped texts are read as shown, to the thousandth of an inch.
    EXPECT_NEAR(s.m_width, 210, 0.0254);
    // After the swap the height is read from "10.000in", which gives 254 exactly. The width is
    // read from 210 mm rounded to 8.268 in, or about 210.007 mm, hence the wider tolerance of
    // 0.0254 mm above.
    EXPECT_NEAR(s.m_height, 254, 1e-9);
}

// No device is set up under the sheet's name, so the sheet cannot be shown as a device's sheet any
// more. The dialog falls back to a user-defined sheet of the same size.
TEST_F(LayoutCommandTest, SheetOfAVanishedDeviceOpensAsUserDefined)
{
    CShPreset& s = doc.m_drawSet.m_sheet;
    s.m_kind = kSheetDevice;
    s.m_name = "A cutter no longer set up";
    s.m_rotated = 1;
    RunLayout(nullptr, [](CDialog&, CDialogDriver& drive) {
        EXPECT_TRUE(drive.IsChecked(kCtlLayoutUser));
        EXPECT_EQ(drive.Text(kCtlLayoutSizeX), "297.00mm");
        // The dialog is cancelled on purpose. The checks below still find a user sheet that is not
        // rotated, so the fallback is written to the drawing itself and Cancel does not undo it.
        return IDCANCEL;
    });
    EXPECT_EQ(s.m_kind, kSheetUser);
    EXPECT_EQ(s.m_rotated, 0);
}

// The printer's page is 215.9 x 279.4 with a margin of 5 all round, so its guide is 10 less each
// way: 205.9 x 269.4.
TEST_F(LayoutCommandTest, MatchCurrentPrinterTakesThePrintersPage)
{
    CShPreset page;
    page.m_kind = kSheetPrinter;
    page.m_name = "Office laser";
    page.m_width = 215.9;
    page.m_height = 279.4;
    page.m_guideWidth = 205.9;
    page.m_guideHeight = 269.4;
    page.m_guideX = page.m_guideY = 5;
    RunLayout(&page, [](CDialog&, CDialogDriver& drive) {
        EXPECT_EQ(drive.Text(kCtlLayoutPrinterName), "Office laser");
        // The click must succeed, which it can do here because a printer page was handed in;
        // without one this choice is disabled.
        EXPECT_TRUE(drive.Click(kCtlLayoutPrinter));
        EXPECT_EQ(drive.Text(kCtlLayoutSizeX), "215.90mm");
        EXPECT_FALSE(drive.IsEnabled(kCtlLayoutSizeX));   // the printer decides
        EXPECT_EQ(drive.Text(kCtlLayoutOffsetY), "5.00mm");
        drive.PressOK();
        return IDOK;
    });
    const CShPreset& s = doc.m_drawSet.m_sheet;
    EXPECT_EQ(s.m_kind, kSheetPrinter);
    EXPECT_EQ(s.m_name, "Office laser");
    EXPECT_DOUBLE_EQ(s.m_height, 279.4);
    EXPECT_DOUBLE_EQ(s.m_guideWidth, 205.9);
}

// A laser engraver's page can be the unrolled surface of a cylinder on its rotary attachment.
TEST_F(LayoutCommandTest, RotaryAttachmentUnrollsTheCylinderOntoTheLaserPrintersPage)
{
    // A row names a printer, what the user does after choosing its page, and the sheet that must
    // come out. When refused is not empty the loop stops before the sizes are compared, so the
    // zeros in such a row are not read.
    struct Case {
        const char* name;
        const char* printer;
        std::function<void(CDialogDriver&)> edit;   // after "Match current printer"
        std::vector<CString> refused;                // the limits reported
        int useRotary;
        double width, height, angle;
    };
    // The unrolled page is 50 wide and as high as the circumference: 3.1415926535 * 50 =
    // 157.079632675 for the full 360 degrees. The engraver is recognised by its name, and "ils
    // engraver" shows that upper and lower case make no difference. With the attachment off, the
    // page stays 297 x 210.
    const Case cases[] = {
        {"the defaults on a page wide enough", "ILS engraver",
         [](CDialogDriver& drive) {
             // Until the attachment is switched on, its fields are greyed and its picture is
             // hidden.
             EXPECT_FALSE(drive.IsEnabled(kCtlRotaryDiameter));
             EXPECT_FALSE(drive.IsVisible(kCtlRotaryPicture));
             drive.Click(kCtlRotaryOn);
             EXPECT_TRUE(drive.IsEnabled(kCtlRotaryDiameter));
             EXPECT_TRUE(drive.IsVisible(kCtlRotaryPicture));
         },
         {}, 1, 50, 157.079632675, 360},
        {"the name of the other engraver driver", "Vordexin LX",
         [](CDialogDriver& drive) { drive.Click(kCtlRotaryOn); }, {}, 1, 50, 157.079632675, 360},
        {"the part circumference gives the angle", "ils engraver",
         [](CDialogDriver& drive) {
             drive.Click(kCtlRotaryOn);
             drive.SetText(kCtlRotaryCirc, "78.5398163375");
             // The angle is worked out from the typed part circumference when Update is clicked:
             // 78.5398163375 / 157.079632675 * 360 = 180.
             drive.Click(kCtlRotaryUpdate);
         },
         {}, 1, 50, 78.5398163375, 180},
        {"an angle of 0 is refused", "ILS engraver",
         [](CDialogDriver& drive) {
             drive.Click(kCtlRotaryOn);
             // A part that spans no angle has no height, so 0 is refused although the report names
             // it as the lower end of the range.
             drive.SetText(kCtlRotaryAngle, "0");
         },
         {"0 360"}, 0, 0, 0, 0},
        {"off: the printer's page", "ILS engraver", [](CDialogDriver&) {}, {}, 0, 297, 210, 360},
        {"another printer has no rotary attachment", "Office laser",
         [](CDialogDriver& drive) { EXPECT_FALSE(drive.IsVisible(kCtlRotaryOn)); }, {}, 0, 297, 210, 360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetStandardSheet(doc.m_drawSet.m_sheet, kA4, 297, 210);
        // SetStandardSheet does not touch the angle. Clearing it here makes sure that the 360
        // expected with the attachment off comes from this run and is not left over from an
        // earlier case.
        doc.m_drawSet.m_sheet.m_rotaryAngle = 0;
        limits.clear();
        CShPreset page;
        page.m_kind = kSheetPrinter;
        page.m_name = c.printer;
        page.m_width = page.m_guideWidth = 297;
        page.m_height = page.m_guideHeight = 210;
        page.m_guideX = page.m_guideY = 0;
        const bool accepted = c.refused.empty();
        RunLayout(&page, [&](CDialog& d, CDialogDriver& drive) {
            // The rotary controls belong to the printer's page, so this choice is made before the
            // case's own steps.
            drive.Click(kCtlLayoutPrinter);
            c.edit(drive);
            // Accepted rotary cases write to the same image file, so the last of them is the one
            // that remains.
            if (c.useRotary && accepted) {
                EXPECT_TRUE(SaveWindowImage(d, OSTRELA_TEST_OUTPUT "/setup_layout_rotary_20307.png"));
            }
            drive.PressOK();
            EXPECT_EQ(d.IsEnded(), accepted);
            return accepted ? IDOK : IDCANCEL;
        });
        EXPECT_EQ(limits, c.refused);
        const CShPreset& s = doc.m_drawSet.m_sheet;
        if (!accepted) {
            EXPECT_EQ(s.m_kind, kSheetStandard);
            continue;
        }
        EXPECT_EQ(s.m_kind, kSheetPrinter);
        EXPECT_EQ(s.m_useRotary, c.useRotary);
        EXPECT_NEAR(s.m_width, c.width, 1e-9);
        // The tolerance is tight enough to depend on the digits of pi. With pi in full double
        // precision the circumference would be about 4.5e-9 larger than the expected value, and
        // the check would fail.
        EXPECT_NEAR(s.m_height, c.height, 1e-9);
        EXPECT_NEAR(s.m_rotaryAngle, c.angle, 1e-9);
        // An unrolled cylinder has no margins: the guide covers the whole surface and starts at 0.
        if (c.useRotary) {
            EXPECT_NEAR(s.m_guideWidth, c.width, 1e-9);
            EXPECT_NEAR(s.m_guideHeight, c.height, 1e-9);
            EXPECT_EQ(s.m_guideX, 0.0);
        }
    }
}

// Goes through the combinations of page source, equal or different size, answer and edition
// option, and checks what is asked, what is returned, which sheet results and how often the pages
// were measured.
TEST_F(LayoutCommandTest, LayoutCheckAfterPrintSetupOffersThePrintersPage)
{
    CShPreset page;
    SetStandardSheet(page, "Office laser", 215.9, 279.4);
    page.m_kind = kSheetPrinter;
    // Without a printer the print goes to a file on the paper chosen in Print Setup.
    CShPreset setupPage = page;
    setupPage.m_name = "";
    enum Printer { kNone, kPrinter, kSetupPageOnly };
    // The fields result and takesPage are separate on purpose. Answering No still gives 1, because
    // keeping the drawing's own layout is a valid choice; 0 comes from the rows where no page
    // could be measured.
    struct Case {
        Printer printer;
        bool sameSize;
        int answer;
        std::vector<UINT> shown;
        int result;
        bool takesPage;
        // The default lets most rows leave the option out. Rows that end in an extra 0 switch the
        // check off.
        int checkLayout = 1;   // the edition's layout-check option
    };
    const Case cases[] = {
        // No page at all: nothing to measure, and the user is told.
        {kNone, false, IDYES, {kMsgNoPrinterSheet}, 0, false},
        {kNone, false, IDYES, {kMsgNoPrinterSheet}, 0, false, 0},
        {kPrinter, true, IDYES, {}, 1, false},
        {kPrinter, false, IDNO, {kMsgLayoutDiffers}, 1, false},
        {kPrinter, false, IDYES, {kMsgLayoutDiffers}, 1, true},
        // An edition without the check measures the printer and asks nothing.
        {kPrinter, false, IDYES, {}, 1, false, 0},
        // Only the file writer: the page chosen in Print Setup is compared, without a warning.
        {kSetupPageOnly, true, IDYES, {}, 1, false},
        {kSetupPageOnly, false, IDNO, {kMsgLayoutDiffers}, 1, false},
        {kSetupPageOnly, false, IDYES, {kMsgLayoutDiffers}, 1, true},
    };
    for (const Case& c : cases) {
        answers.Clear();
        // An answer is queued for every row, including those where no question is expected.
        // Whether a question was asked is settled by ShownIds() below.
        answers.QueueAnswer(c.answer);
        edition.Profile.DocumentSwitchA = c.checkLayout;
        CShPreset& s = doc.m_drawSet.m_sheet;
        // In the rows without any page this still points to setupPage, but just for comparison:
        // the context gets two null pointers. Those rows expect takesPage to be false, so the
        // sheet must not look like this page.
        const CShPreset& chosen = c.printer == kPrinter ? page : setupPage;
        if (c.sameSize)
            s = chosen;
        else
            SetStandardSheet(s, kA4, 297, 210);
        PrinterContext ctx(doc, c.printer == kPrinter ? &page : nullptr,
                           c.printer == kSetupPageOnly ? &setupPage : nullptr);
        EXPECT_EQ(doc.Tools().Get<CSetupCommands>().CheckLayoutAgainstPrinter(ctx), c.result);
        EXPECT_EQ(answers.ShownIds(), c.shown);
        // When the sheet was copied from the page beforehand, the two are equal whatever the
        // command does, so comparing them would prove nothing.
        if (!c.sameSize) {
            EXPECT_EQ(s.m_name == chosen.m_name && s.m_width == chosen.m_width, c.takesPage);
        }
        // Taking the page measures it again.
        EXPECT_EQ(ctx.queries, c.takesPage ? 2 : 1);
        // With a printer the Print Setup page is not asked for at all. Without one it is the
        // fallback, so its count follows the printer's: 1 for the check, 2 when the page is also
        // taken.
        EXPECT_EQ(ctx.setupQueries, c.printer == kPrinter ? 0 : c.takesPage ? 2 : 1);
    }
}

// Without a printer, the page Print Setup chose is measured for the check, as the print will
// take it: the drawing's layout is compared with it, and taking it gives the drawing that paper.
// The printer's own measurement stays pending for the output commands.
TEST_F(LayoutCommandTest, WithoutAPrinterTheLayoutCheckTakesThePrintSetupPage)
{
    // An installed printer would answer the first query, and the fallback to the Print Setup page
    // would not be reached.
    if (IsAnyPrinterInstalled())
        GTEST_SKIP() << "a printer is installed here";
    CPrinterPage kept;
    // The page chosen in Print Setup lies outside the fixture, so it is saved here and put back at
    // the end. If it cannot be read, the test stops before changing it.
    ASSERT_TRUE(QueryPrintSetupPage(kept));
    SetPrintSetupPage(420.0, 297.0);
    // Marks the printer's measurement as pending. The check must not clear this mark when it
    // measures the Print Setup page, and the flag is compared again at the end.
    GlobalObjects()->PrinterSheetInvalid = 1;
    answers.Clear();
    answers.QueueAnswer(IDYES);
    // The real context is used here rather than PrinterContext, so the queries run against the
    // platform's own Print Setup page.
    CDocSetupContext ctx(doc);
    EXPECT_EQ(doc.Tools().Get<CSetupCommands>().CheckLayoutAgainstPrinter(ctx), 1);
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{kMsgLayoutDiffers});
    const CShPreset& s = doc.m_drawSet.m_sheet;
    EXPECT_NEAR(s.m_width, 420.0, 1e-6);
    EXPECT_NEAR(s.m_height, 297.0, 1e-6);
    EXPECT_EQ(GlobalObjects()->PrinterSheetInvalid, 1);
    // Reached even when a check above fails, because those are EXPECT checks, which do not leave
    // the test. An ASSERT between the change and this line could leave the 420 x 297 page behind
    // for other tests.
    SetPrintSetupPage(kept.pageWidth, kept.pageHeight);
}

}  // namespace

namespace {

// The workpiece dialog takes a width and a height, makes them the sheet and lets the design guide
// cover all of it. A refusal leaves the drawing unmodified.
TEST_F(LayoutCommandTest, WorkpieceSizeBecomesTheSheetAndItsGuideWithinItsLimits)
{
    struct Case {
        const char* width;
        const char* height;
        const char* limits;   // empty: accepted
    };
    // The accepted row uses both ends of the range, 10 and 100000, so the limits themselves are
    // allowed. It must stay last: the loop resets neither the sheet nor the modified flag, and the
    // rows before it expect the dialog to open at 297 and the drawing to be unmodified.
    const Case cases[] = {
        {"9.99", "100", "10.00mm 100000.00mm"},
        {"100", "100001", "10.00mm 100000.00mm"},
        {"x", "100", "10.00mm 100000.00mm"},
        {"10", "100000", ""},
    };
    for (const Case& c : cases) {
        limits.clear();
        // Noted inside the hook, because the dialog can no longer be asked once the command has
        // returned.
        BOOL open = FALSE;
        // RunLayout is tied to the Layout command, so this test installs a hook of its own with
        // the same split between the range report and the dialog.
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (d.GetTemplateId() == kInvNoTemplate) {
                limits.push_back(drive.Text(kInvNoLowerText) + " " + drive.Text(kInvNoUpperText));
                return IDOK;
            }
            EXPECT_EQ(d.GetTemplateId(), kWorkpieceTemplate);
            EXPECT_EQ(drive.Text(kCtlWorkpieceWidth), "297.00mm");
            drive.SetText(kCtlWorkpieceWidth, c.width);
            drive.SetText(kCtlWorkpieceHeight, c.height);
            drive.PressOK();
            open = !d.IsEnded();
            return open ? IDCANCEL : IDOK;
        });
        CDocSetupContext ctx(doc);
        const int result = doc.Tools().Get<CSetupCommands>().RunWorkpieceDialog(ctx);
        EXPECT_EQ(open, *c.limits != 0) << c.width << " " << c.height;
        EXPECT_EQ(result, *c.limits ? 0 : 1);
        const CShPreset& s = doc.m_drawSet.m_sheet;
        if (*c.limits) {
            // Exactly one report is expected, so one bad field does not set off a second message.
            // The assertion also guards the access to limits[0] that follows.
            ASSERT_EQ(limits.size(), 1u);
            EXPECT_EQ(limits[0], c.limits);
            EXPECT_DOUBLE_EQ(s.m_width, 297);
            EXPECT_FALSE(doc.IsModified());
            continue;
        }
        EXPECT_DOUBLE_EQ(s.m_width, 10);
        EXPECT_DOUBLE_EQ(s.m_height, 100000);
        EXPECT_DOUBLE_EQ(s.m_guideWidth, 10);
        EXPECT_DOUBLE_EQ(s.m_guideHeight, 100000);
        EXPECT_DOUBLE_EQ(s.m_guideX, 0);
        EXPECT_TRUE(doc.IsModified());
    }
}

// ---- A sheet laid out for a CNC device ---------------------------------------------------------

class LayoutDeviceTest : public LayoutCommandTest {
protected:
    // The edition is passed on so that a derived fixture can run the same devices under another
    // edition.
    explicit LayoutDeviceTest(int editionNumber = kEditionPlenara) : LayoutCommandTest(editionNumber) {}

    // A device of the layout style on media with margins, made current.
    CODevice& AddDevice(int style, BOOL rotatedMedia = FALSE)
    {
        // The list holds this very object: tests change its limits through the returned reference
        // after Append, and the dialog sees the change. The reference must not be used after
        // DeleteAll().
        auto* d = new CODevice;
        d->m_strName = "Device of style " + std::to_string(style);
        d->m_nKind = kDeviceCutter;
        d->m_nOriginKind = style;
        d->m_dMinMaterialWidth = 10;
        d->m_dMaxMaterialWidth = 1000;
        d->m_dMinMaterialHeight = 10;
        d->m_dMaxMaterialHeight = 2000;
        // 400 x 300 is the size the dialog offers first. Lowering a device's maximum below it
        // means lowering this default as well, as the narrow plotter further down does.
        d->m_dDefMaterialWidth = 400;
        d->m_dDefMaterialHeight = 300;
        d->m_bPageFeedOption = TRUE;
        d->m_bPreFeedDefault = TRUE;
        // The four margins differ from one another, so a mix-up of sides would show. They leave
        // 400 - 5 - 3 = 392 by 300 - 7 - 4 = 289 of the default material.
        COMedium& m = d->m_media[0];
        m.m_bRotated = rotatedMedia;
        m.m_dLeft = 5;
        m.m_dBottom = 7;
        m.m_dRight = 3;
        m.m_dTop = 4;
        // The bed is larger than the material, which leaves room to move it: 200 in X and 200 in Y
        // for the default size.
        m.m_dWorkWidth = 600;
        m.m_dWorkHeight = 500;
        EXPECT_TRUE(objects.Devices.Append(d));
        // The current device is chosen by name, so the name set above must be in place before this
        // line.
        objects.Devices.m_strCurrentName = d->m_strName;
        return *d;
    }

    // The dialog as it stands after a script; the script's answer is OK when the dialog ended.
    int RunDevice(const std::function<void(CDialog&, CDialogDriver&)>& script)
    {
        // Scripts need not return an answer: OK is given if the dialog really ended, and Cancel
        // closes one whose OK was refused. The script returns void, which is also what allows
        // ASSERT checks inside it.
        return RunLayout(nullptr, [&](CDialog& d, CDialogDriver& drive) {
            script(d, drive);
            return d.IsEnded() ? IDOK : IDCANCEL;
        });
    }

    // A control that is missing or is no combo box gives an empty list, so a comparison with the
    // expected entries fails without a crash.
    static std::vector<CString> ComboItems(CDialog& d, UINT id)
    {
        std::vector<CString> items;
        if (auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(id)))
            for (int i = 0; i < combo->GetCount(); ++i) {
                CString text;
                combo->GetLBText(i, text);
                items.push_back(text);
            }
        return items;
    }
};

TEST_F(LayoutDeviceTest, EachStyleShowsItsFieldsAndAnUnchangedOkKeepsTheSheet)
{
    // Relies on the style constants being consecutive. The range comparisons further down depend
    // on their order as well, so a new style in the middle needs both looked at.
    for (int style = kStylePlotterCorner; style <= kStyleMarkCutter; ++style) {
        for (const BOOL rotated : {FALSE, TRUE}) {
            SCOPED_TRACE(testing::Message() << "style " << style << (rotated ? " rotated" : ""));
            // The device of the round before is removed, so that the new one is the sole device
            // and a rotated medium cannot carry over.
            objects.Devices.DeleteAll();
            AddDevice(style, rotated);
            SetStandardSheet(doc.m_drawSet.m_sheet, kA4, 297, 210);
            // The device's own sheet, as "Set for CNC device" gives it.
            ASSERT_EQ(RunDevice([](CDialog&, CDialogDriver& drive) {
                          EXPECT_TRUE(drive.Click(kCtlLayoutDevice));
                          drive.PressOK();
                      }),
                      1);
            // A copy and not a reference, because the second run writes to the same sheet and the
            // two are compared afterwards.
            const CShPreset before = doc.m_drawSet.m_sheet;
            ASSERT_EQ(before.m_kind, kSheetDevice);
            EXPECT_EQ(before.m_rotated, rotated ? 1 : 0);
            EXPECT_FALSE(before.Differs(doc.m_drawSet.m_deviceSheet));
            EXPECT_EQ(doc.Output().options.m_pageFeed, 1);   // the device's media feed
            EXPECT_EQ(doc.Output().options.m_preFeed, 1);
            // These four flags say which group of fields a style uses: device X and Y, the offset
            // of the material on the bed, or length and width. A style may use two groups, as
            // kStyleBedOffset does with X, Y and the offset. kStyleSheetLength has a length but no
            // width, and therefore nothing to swap.
            const bool deviceXY = style <= kStylePlotterCentre || (style >= kStyleBedOffset && style <= kStyleEngraver);
            const bool offset = style == kStyleBedOffset || style == kStyleMaterialOffset;
            const bool length = style == kStyleRollCutter || style >= kStyleSheetLength;
            const bool width = length && style != kStyleSheetLength;
            RunDevice([&](CDialog&, CDialogDriver& drive) {
                EXPECT_TRUE(drive.IsChecked(kCtlLayoutDevice));
                EXPECT_EQ(drive.IsChecked(kCtlLayoutRotated) == TRUE, rotated == TRUE);
                EXPECT_FALSE(drive.IsVisible(kCtlLayoutSizeX));
                EXPECT_FALSE(drive.IsVisible(kCtlLayoutGuideX));
                EXPECT_EQ(drive.IsVisible(kCtlLayoutDeviceX) == TRUE, deviceXY);
                EXPECT_EQ(drive.IsVisible(kCtlLayoutMaterialOx) == TRUE, offset);
                EXPECT_EQ(drive.IsVisible(kCtlLayoutLength) == TRUE, length);
                EXPECT_EQ(drive.IsVisible(kCtlLayoutWidth) == TRUE, width);
                EXPECT_EQ(drive.IsVisible(kCtlLayoutSwapLength) == TRUE, width);
                // The material the device takes, 400 across and 300 along, whichever way it lies.
                if (deviceXY && !offset) {
                    EXPECT_EQ(drive.Text(kCtlLayoutDeviceX), "400.00mm");
                    EXPECT_EQ(drive.Text(kCtlLayoutDeviceY), "300.00mm");
                }
                if (width) {
                    // On a roll cutter the width lies across, along X, so it shows 400 and the
                    // length 300. On the other styles with both fields the length runs along X,
                    // and the values change places.
                    EXPECT_EQ(drive.Text(style == kStyleRollCutter ? kCtlLayoutWidth : kCtlLayoutLength), "400.00mm");
                    EXPECT_EQ(drive.Text(style == kStyleRollCutter ? kCtlLayoutLength : kCtlLayoutWidth), "300.00mm");
                }
                drive.PressOK();
            });
            const CShPreset& after = doc.m_drawSet.m_sheet;
            // Opening the dialog and pressing OK must give back the same sheet. Any rounding or
            // swapping of axes between the stored sheet and the fields would show up here, for
            // each style and both ways the medium can lie.
            EXPECT_FALSE(after.Differs(before)) << after.m_width << " x " << after.m_height << " guide "
                                                << after.m_guideWidth << " x " << after.m_guideHeight << " at "
                                                << after.m_guideX << ", " << after.m_guideY;
            EXPECT_EQ(after.m_rotated, before.m_rotated);
        }
    }
}

// The picture of the device by its layout style and the Rotated box; each kind of machine
// drawn, turned unlike upright, and shown only for a device's sheet.
TEST_F(LayoutDeviceTest, TheDevicesPictureFollowsItsStyleAndTheRotatedBox)
{
    // Several styles share a picture. In the last two rows the names are exchanged: their upright
    // picture is the turned one of the roll cutter and the other way round.
    const struct {
        int style;
        const char* upright;
        const char* turned;
    } names[] = {
        {kStylePlotterCorner, "PLOTU", "PLOTRU"},   {kStylePlotterCentre, "PLOTU", "PLOTRU"},
        {kStyleRollCutter, "CAMM1U", "CAMM1RU"},    {kStyleBedOffset, "CAMM2U", "CAMM2RU"},
        {kStyleMaterialOffset, "CAMM2U", "CAMM2RU"}, {kStyleEngraver, "CAMM3U", "CAMM3RU"},
        {kStyleSheetLength, "STIKA1U", "STIKA1RU"}, {kStyleSheetCutter, "STIKA2U", "STIKA2RU"},
        {kStyleColourCutter, "CAMM1RU", "CAMM1U"},  {kStyleMarkCutter, "CAMM1RU", "CAMM1U"},
    };
    for (const auto& n : names) {
        EXPECT_STREQ(DevicePictureOf(n.style, FALSE).name, n.upright) << n.style;
        EXPECT_STREQ(DevicePictureOf(n.style, TRUE).name, n.turned) << n.style;
    }

    // Counts the pixels that are not pure white, as a measure of whether something was drawn.
    const auto inked = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        return count;
    };
    std::vector<QImage> kinds;
    // One style for each of five different pictures. Styles that share a picture are left out,
    // because the comparison of the kinds at the end would find them equal.
    for (const int style : {kStylePlotterCorner, kStyleRollCutter, kStyleBedOffset, kStyleEngraver, kStyleSheetCutter}) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        objects.Devices.DeleteAll();
        AddDevice(style);
        RunDevice([&](CDialog& d, CDialogDriver& drive) {
            EXPECT_FALSE(drive.IsVisible(kCtlLayoutPicture));   // a standard sheet shows its orientation
            EXPECT_TRUE(drive.Click(kCtlLayoutDevice));
            EXPECT_TRUE(drive.IsVisible(kCtlLayoutPicture));
            CWnd* picture = d.GetDlgItem(kCtlLayoutPicture);
            // An ASSERT that fails here leaves the script, not the test. RunDevice then finds the
            // dialog still open and cancels it.
            ASSERT_NE(picture, nullptr);
            const std::string name = DevicePictureOf(style, FALSE).name;
            const std::string upright = OSTRELA_TEST_OUTPUT "/layout_picture_" + name + ".png";
            const std::string turned = OSTRELA_TEST_OUTPUT "/layout_picture_" + name + "_turned.png";
            // The control is saved to a file and read back below, so that the comparison is made
            // on the pixels actually drawn.
            ASSERT_TRUE(SaveWindowImage(*picture, upright.c_str()));
            EXPECT_TRUE(drive.Click(kCtlLayoutRotated));
            ASSERT_TRUE(SaveWindowImage(*picture, turned.c_str()));
            if (style == kStyleBedOffset) {
                EXPECT_TRUE(SaveWindowImage(d, OSTRELA_TEST_OUTPUT "/setup_layout_device_20307.png"));
            }
            const QImage a(QString::fromStdString(upright));
            const QImage b(QString::fromStdString(turned));
            ASSERT_FALSE(a.isNull());
            // More than a quarter of the area must be drawn on, which rules out an empty frame or
            // a few stray lines.
            EXPECT_GT(inked(a), a.width() * a.height() / 4);
            EXPECT_NE(a, b);
            kinds.push_back(a);
        });
    }
    // Compares each pair once: j starts after i, so five pictures give ten comparisons and none is
    // compared with itself.
    for (size_t i = 0; i < kinds.size(); ++i)
        for (size_t j = i + 1; j < kinds.size(); ++j)
            EXPECT_NE(kinds[i], kinds[j]) << i << " " << j;
}

// Changes one field at a time and leaves the others at the device's defaults. A width of 500 on
// the corner plotter therefore gives a sheet of 500 x 300.
TEST_F(LayoutDeviceTest, DeviceFieldsAreReadWithinTheDevicesRanges)
{
    struct Case {
        int style;
        UINT field;
        const char* text;
        const char* limit;    // the range a refusal reports, or empty
        double width, height; // the sheet after OK
    };
    // Fields along X are held to the device's material width, 10 to 1000, and those along Y to its
    // height, 10 to 2000. This is why the roll cutter's width may be 900 while the sheet cutter's
    // width is measured against 2000. Refused rows carry 0, 0, which is not read.
    const Case cases[] = {
        {kStylePlotterCorner, kCtlLayoutDeviceX, "500", "", 500, 300},
        {kStylePlotterCorner, kCtlLayoutDeviceX, "1001", "10.00mm 1000.00mm", 0, 0},
        {kStylePlotterCorner, kCtlLayoutDeviceY, "9", "10.00mm 2000.00mm", 0, 0},
        {kStyleRollCutter, kCtlLayoutWidth, "900", "", 900, 300},
        {kStyleRollCutter, kCtlLayoutLength, "1500", "", 400, 1500},
        {kStyleSheetCutter, kCtlLayoutWidth, "2001", "10.00mm 2000.00mm", 0, 0},
        {kStyleSheetLength, kCtlLayoutLength, "700", "", 700, 300},
        // The material stays on the bed: 600 wide less the 400 of the material.
        {kStyleBedOffset, kCtlLayoutMaterialOx, "201", "0.00mm 200.00mm", 0, 0},
        {kStyleBedOffset, kCtlLayoutMaterialOx, "-1", "0.00mm 200.00mm", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " text " << c.text);
        objects.Devices.DeleteAll();
        AddDevice(c.style);
        SetStandardSheet(doc.m_drawSet.m_sheet, kA4, 297, 210);
        limits.clear();
        const bool accepted = !*c.limit;
        RunDevice([&](CDialog& d, CDialogDriver& drive) {
            drive.Click(kCtlLayoutDevice);
            drive.SetText(c.field, c.text);
            drive.PressOK();
            EXPECT_EQ(d.IsEnded() == TRUE, accepted);
        });
        const CShPreset& s = doc.m_drawSet.m_sheet;
        if (accepted) {
            EXPECT_EQ(s.m_kind, kSheetDevice);
            // On a bed device the stored sheet is the bed and the typed material becomes its
            // guide, so the columns for width and height do not apply.
            if (c.style != kStyleBedOffset) {
                EXPECT_DOUBLE_EQ(s.m_width, c.width);
                EXPECT_DOUBLE_EQ(s.m_height, c.height);
            }
        } else {
            EXPECT_EQ(limits, std::vector<CString>{c.limit});
            EXPECT_EQ(s.m_kind, kSheetStandard);   // nothing stored
        }
    }
}

// For this style the sheet and the material are two things: the bed of 600 x 500 becomes the
// sheet, and the material becomes the design guide placed on it.
TEST_F(LayoutDeviceTest, BedOffsetPlacesTheMaterialOnTheBed)
{
    AddDevice(kStyleBedOffset);
    RunDevice([](CDialog&, CDialogDriver& drive) {
        drive.Click(kCtlLayoutDevice);
        EXPECT_EQ(drive.Text(kCtlLayoutMaterialOx), "5.00mm");   // the left margin
        drive.SetText(kCtlLayoutDeviceX, "250");
        // The material ends at 30 + 250 = 280 in X and 40 + 300 = 340 in Y, well inside the bed.
        // The 300 is the device's default height, as that field is left alone.
        drive.SetText(kCtlLayoutMaterialOx, "30");
        drive.SetText(kCtlLayoutMaterialOy, "40");
        drive.PressOK();
    });
    const CShPreset& s = doc.m_drawSet.m_sheet;
    EXPECT_DOUBLE_EQ(s.m_width, 600);   // the bed
    EXPECT_DOUBLE_EQ(s.m_height, 500);
    EXPECT_DOUBLE_EQ(s.m_guideWidth, 250);   // the material on it
    EXPECT_DOUBLE_EQ(s.m_guideHeight, 300);
    EXPECT_DOUBLE_EQ(s.m_guideX, 30);
    EXPECT_DOUBLE_EQ(s.m_guideY, 40);
}

TEST_F(LayoutDeviceTest, PaperButtonsOfferTheSizesTheDeviceTakes)
{
    CODevice& plotter = AddDevice(kStylePlotterCorner);
    // 432 x 297 takes A3 lying down, 420 x 297, exactly up to its limit in Y. A2 at 594 x 420 is
    // too large both ways.
    plotter.m_dMaxMaterialWidth = 432;
    plotter.m_dMaxMaterialHeight = 297;
    RunDevice([](CDialog& d, CDialogDriver& drive) {
        drive.Click(kCtlLayoutDevice);
        EXPECT_TRUE(drive.IsVisible(kCtlLayoutA4));
        EXPECT_TRUE(drive.IsVisible(kCtlLayoutA3));
        // The A sizes here are hidden because they do not fit. ANSI B at 431.8 x 279.4 would fit,
        // so the ANSI buttons are hidden for another reason: the paper setting is not the US one.
        for (const UINT id : {kCtlLayoutA2, kCtlLayoutA1, kCtlLayoutA0, kCtlLayoutAnsiA, kCtlLayoutAnsiB})
            EXPECT_FALSE(drive.IsVisible(id)) << id;
        drive.Click(kCtlLayoutA3);
        EXPECT_TRUE(SaveWindowImage(d, OSTRELA_TEST_OUTPUT "/setup_layout_plotter.png"));
        EXPECT_EQ(drive.Text(kCtlLayoutDeviceX), "420.00mm");
        EXPECT_EQ(drive.Text(kCtlLayoutDeviceY), "297.00mm");
        EXPECT_FALSE(drive.IsChecked(kCtlLayoutRotated));
        drive.PressOK();
    });
    EXPECT_DOUBLE_EQ(doc.m_drawSet.m_sheet.m_width, 420);
    EXPECT_DOUBLE_EQ(doc.m_drawSet.m_sheet.m_height, 297);

    // A size too long for the device's X is laid turned.
    objects.Devices.DeleteAll();
    // A3 lying down needs 420 in X, and this device takes 300. Turned, it needs 297 x 420, which
    // fits into 300 x 450, so the button lays it that way and checks Rotated.
    CODevice& narrow = AddDevice(kStylePlotterCorner);
    narrow.m_dMaxMaterialWidth = 300;
    narrow.m_dMaxMaterialHeight = 450;
    // The usual default of 400 would be more than this device's maximum of 300.
    narrow.m_dDefMaterialWidth = 280;
    RunDevice([](CDialog&, CDialogDriver& drive) {
        drive.Click(kCtlLayoutDevice);
        drive.Click(kCtlLayoutA3);
        EXPECT_TRUE(drive.IsChecked(kCtlLayoutRotated));
        EXPECT_EQ(drive.Text(kCtlLayoutDeviceX), "297.00mm");
        EXPECT_EQ(drive.Text(kCtlLayoutDeviceY), "420.00mm");
        drive.PressOK();
    });
    EXPECT_EQ(doc.m_drawSet.m_sheet.m_rotated, 1);
}

TEST_F(LayoutDeviceTest, RollWidthsFollowThePaperSettingAndTheUnit)
{
    // The paper setting belongs to the device list and not to a device. It is set before the
    // dialog opens, as it decides both the roll widths and the paper buttons.
    CDeviceProfile us;
    us.m_nPaperSize = kPaperUS;
    objects.Devices.SetProfile(us);
    CODevice& cutter = AddDevice(kStyleSheetCutter);
    cutter.m_dMaxMaterialHeight = 610;
    RunDevice([](CDialog& d, CDialogDriver& drive) {
        drive.Click(kCtlLayoutDevice);
        // The widths are whole tenths of an inch shown in millimetres: 3.3 * 25.4 = 83.82 and 22 *
        // 25.4 = 558.80.
        EXPECT_EQ(ComboItems(d, kCtlLayoutWidth),
                  (std::vector<CString>{"83.82mm", "127.00mm", "203.20mm", "215.90mm", "279.40mm", "355.60mm",
                                        "431.80mm", "558.80mm"}));
        drive.Click(kCtlLayoutImperial);
        // The list is read again after the click, because the unit change rewrites its entries.
        // The count is asserted next, since front() and back() must not be used on an empty list.
        const std::vector<CString> inches = ComboItems(d, kCtlLayoutWidth);
        ASSERT_EQ(inches.size(), 8u);
        EXPECT_EQ(inches.front(), "3.300in");
        EXPECT_EQ(inches.back(), "22.000in");
        EXPECT_TRUE(drive.IsVisible(kCtlLayoutAnsiA));   // the US sizes, not the A sizes
        EXPECT_TRUE(SaveWindowImage(d, OSTRELA_TEST_OUTPUT "/setup_layout_cutter.png"));
        EXPECT_FALSE(drive.IsVisible(kCtlLayoutA4));
    });
}

TEST_F(LayoutDeviceTest, SwapLengthWidthThatLeavesTheRangeIsRefusedAndRestored)
{
    CODevice& cutter = AddDevice(kStyleSheetCutter);
    // On this cutter the width runs along Y, so this maximum limits the width: 300 is allowed and
    // 600 is not, while a length of 600 stays within the 1000 in X.
    cutter.m_dMaxMaterialHeight = 450;
    RunDevice([&](CDialog&, CDialogDriver& drive) {
        drive.Click(kCtlLayoutDevice);
        drive.SetText(kCtlLayoutLength, "600");
        drive.SetText(kCtlLayoutWidth, "300");
        drive.Click(kCtlLayoutSwapLength);   // a width of 600 is more than the device takes
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{kMsgLayoutCannotSwap});
        EXPECT_EQ(answers.Beeps().size(), 1u);
        // The refused swap puts back the texts as they were typed, without a unit. A swap that
        // succeeds writes the values anew, as "300.00mm" further down.
        EXPECT_EQ(drive.Text(kCtlLayoutLength), "600");
        EXPECT_EQ(drive.Text(kCtlLayoutWidth), "300");
        // Empties the record so that the next check can show that the second swap gave no message.
        // With a length of 400 the new width is 400, within the 450 allowed.
        answers.Clear();
        drive.SetText(kCtlLayoutLength, "400");
        drive.Click(kCtlLayoutSwapLength);
        EXPECT_TRUE(answers.ShownIds().empty());
        EXPECT_EQ(drive.Text(kCtlLayoutLength), "300.00mm");
        EXPECT_EQ(drive.Text(kCtlLayoutWidth), "400.00mm");
        drive.PressOK();
    });
    // The length runs along X, so it becomes the sheet's width, and the typed width becomes its
    // height.
    EXPECT_DOUBLE_EQ(doc.m_drawSet.m_sheet.m_width, 300);
    EXPECT_DOUBLE_EQ(doc.m_drawSet.m_sheet.m_height, 400);
}

// Distances and offsets of the marks limit each other, since both must fit on the material
// together with the far margin and half a line's width.
TEST_F(LayoutDeviceTest, RegistrationMarksAreKeptClearOfTheDevicesMarginsAndLimits)
{
    struct Case {
        const char* name;
        const char* apartX;
        const char* offsetX;
        bool offsetsLast;   // typed in the order that makes the offsets limit the distances
        const char* limit;  // the range a refusal reports, or empty
    };
    // 400 x 300 material, margins of 10 round the marks, lines 0.5 wide.
    const Case cases[] = {
        {"accepted", "300", "20", false, ""},
        {"distance past the far margin", "370", "20", false, "50.00mm 369.75mm"},
        {"offset past the device's reach", "300", "56", false, "10.25mm 55.00mm"},
        {"offset inside the margin", "300", "10", false, "10.25mm 55.00mm"},
        {"distance past the device's maximum", "250", "20", true, "50.00mm 200.00mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        objects.Devices.DeleteAll();
        CODevice& cutter = AddDevice(kStyleSheetCutter);
        // Two entries give the user a choice of mark system, which is what makes that control
        // appear.
        cutter.m_nMediaMapCount = 2;
        cutter.m_mediaMap[0] = {kMarkSystemLines, 0};
        cutter.m_mediaMap[1] = {kMarkSystemCircles, 0};
        cutter.m_dMarkXOffset = cutter.m_dMarkYOffset = cutter.m_dMarkFarXMargin = cutter.m_dMarkFarYMargin = 10;
        cutter.m_dMarkLineWidth = 0.5;
        // With this set, the design guide is the area between the marks, so an offset of 20 and a
        // distance of 300 give a guide of 300 that starts at 20.
        cutter.m_nMarkDesignGuide = 1;
        // The flag selects the typing order and also this lower maximum. 250 would fit on the
        // material, so it is the device's 200 that refuses it.
        if (c.offsetsLast)
            cutter.m_markLimits.m_dXDistanceMax = 200;
        SetStandardSheet(doc.m_drawSet.m_sheet, kA4, 297, 210);
        limits.clear();
        RunDevice([&](CDialog& d, CDialogDriver& drive) {
            drive.Click(kCtlLayoutDevice);
            EXPECT_TRUE(drive.IsVisible(kCtlMarksOn));
            EXPECT_FALSE(drive.IsEnabled(kCtlMarksApartX));   // off until used
            drive.Click(kCtlMarksOn);
            EXPECT_TRUE(drive.IsEnabled(kCtlMarksApartX));
            EXPECT_TRUE(drive.IsVisible(kCtlMarksSystem));   // two systems to choose from
            EXPECT_EQ(drive.Text(kCtlMarksColumnX), "Length");   // length runs along X on this cutter
            if (!*c.limit) {
                EXPECT_TRUE(SaveWindowImage(d, OSTRELA_TEST_OUTPUT "/setup_layout_marks.png"));
            }
            if (c.offsetsLast) {
                drive.SetText(kCtlMarksApartX, c.apartX);
                drive.SetText(kCtlMarksOffsetX, c.offsetX);
            } else {
                drive.SetText(kCtlMarksOffsetX, c.offsetX);
                drive.SetText(kCtlMarksApartX, c.apartX);
            }
            drive.PressOK();
            EXPECT_EQ(d.IsEnded() == TRUE, !*c.limit);
        });
        const CShPreset& s = doc.m_drawSet.m_sheet;
        if (*c.limit) {
            EXPECT_EQ(limits, std::vector<CString>{c.limit});
            EXPECT_EQ(s.m_kind, kSheetStandard);
            continue;
        }
        EXPECT_EQ(s.m_useRegMarks, 1);
        EXPECT_DOUBLE_EQ(s.m_regApartX, 300);
        EXPECT_DOUBLE_EQ(s.m_regOffsetX, 20);
        // The design guide is the area between the marks on this cutter.
        EXPECT_DOUBLE_EQ(s.m_guideX, 20);
        EXPECT_DOUBLE_EQ(s.m_guideWidth, 300);
    }
}

// Circle marks come in one size, so the dialog hides the fields for size and line width and takes
// the size from the device.
TEST_F(LayoutDeviceTest, CircleMarksHaveNoSizeOrLineWidthOfTheirOwn)
{
    CODevice& cutter = AddDevice(kStyleSheetCutter);
    // With a single system there is nothing to choose, so the control is hidden and the system
    // comes from the device.
    cutter.m_nMediaMapCount = 1;
    cutter.m_mediaMap[0] = {kMarkSystemCircles, 0};
    cutter.m_nMarkType = kMarkSystemCircles;
    cutter.m_dMarkXOffset = cutter.m_dMarkYOffset = cutter.m_dMarkFarXMargin = cutter.m_dMarkFarYMargin = 10;
    cutter.m_markLimits.m_dLengthMin = 8;
    cutter.m_markLimits.m_dXOffsetMax = cutter.m_markLimits.m_dYOffsetMax = 100;
    RunDevice([](CDialog&, CDialogDriver& drive) {
        drive.Click(kCtlLayoutDevice);
        drive.Click(kCtlMarksOn);
        EXPECT_FALSE(drive.IsVisible(kCtlMarksSystem));
        EXPECT_FALSE(drive.IsVisible(kCtlMarksSize));
        EXPECT_FALSE(drive.IsVisible(kCtlMarksLineWidth));
        EXPECT_TRUE(drive.IsVisible(kCtlMarksApartX));
        // Writes 15 into the hidden field to prove that it is ignored: the stored size is the
        // device's minimum of 8.
        drive.SetText(kCtlMarksSize, "15");   // hidden, and not read
        drive.PressOK();
    });
    const CShPreset& s = doc.m_drawSet.m_sheet;
    EXPECT_EQ(s.m_useRegMarks, 1);
    EXPECT_EQ(s.m_regMarkStyle, kMarkSystemCircles);
    EXPECT_DOUBLE_EQ(s.m_regSize, 8);   // always the device's smallest
}

// ---- A board's layout: the device it is made on and the board area ---------------------------

class LayoutBoardTest : public LayoutDeviceTest {
protected:
    // Under this edition the Layout command opens the board template, and the fixture's devices
    // serve as the machine the board is made on.
    LayoutBoardTest() : LayoutDeviceTest(kEditionTracora) {}
};

// A board has two sheets: the device's sheet with the material, and the board area that becomes
// the drawing's sheet. The area is typed, or taken from the printer's or the device's usable area.
TEST_F(LayoutBoardTest, BoardAreaIsTypedOrMatchedToThePrinterOrTheDevice)
{
    CShPreset printer;
    printer.m_kind = kSheetPrinter;
    printer.m_name = "Office laser";
    printer.m_width = 215.9;
    printer.m_height = 279.4;
    printer.m_guideWidth = 205.9;
    printer.m_guideHeight = 269.4;
    // The field x is read for the typed area alone; the height is typed as 100 in those rows.
    // Refused rows leave the source and the sizes at 0, which are not compared.
    struct Case {
        UINT radio;
        const char* x;
        const char* limit;   // the range a refusal reports, or empty
        int source;          // where the board's area came from
        double width, height;
    };
    // The match with the printer takes the guide of its page, 205.9 x 269.4, and not the full
    // paper of 215.9 x 279.4. The device gives 400 - 5 - 3 = 392 by 300 - 7 - 4 = 289.
    const Case cases[] = {
        {kCtlBoardArea, "150", "", kBoardAreaTyped, 150, 100},
        {kCtlBoardArea, "9.9", "10.00mm 100000.00mm", 0, 0, 0},
        {kCtlBoardMatchPrinter, "", "", kBoardAreaPrinter, 205.9, 269.4},
        // The device's plot area: its 400 x 300 material less the margins.
        {kCtlBoardMatchDevice, "", "", kBoardAreaDevice, 392, 289},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        objects.Devices.DeleteAll();
        AddDevice(kStylePlotterCorner);
        SetStandardSheet(doc.m_drawSet.m_sheet, kA4, 297, 210);
        // An accepted case stores its own source. Without this reset, the dialog would open at
        // that choice and the checks for a typed area of 297 would fail.
        doc.m_drawSet.m_layoutSource = kBoardAreaTyped;
        limits.clear();
        RunLayout(&printer, [&](CDialog& d, CDialogDriver& drive) {
            EXPECT_EQ(d.GetTemplateId(), kLayoutBoardTemplate);
            EXPECT_FALSE(drive.IsVisible(kCtlLayoutStandard));   // a board is always made on a device
            EXPECT_FALSE(drive.IsVisible(kCtlLayoutUser));
            EXPECT_FALSE(drive.IsVisible(kCtlLayoutFont));   // the board editions design no fonts
            EXPECT_TRUE(drive.IsVisible(kCtlLayoutDeviceX));
            EXPECT_EQ(drive.Text(kCtlLayoutDeviceX), "400.00mm");
            EXPECT_EQ(drive.Text(kCtlLayoutPrinterName), "Office laser");
            EXPECT_TRUE(drive.IsChecked(kCtlBoardArea));
            EXPECT_EQ(drive.Text(kCtlBoardX), "297.00mm");
            drive.Click(c.radio);
            // The area can be edited just while it is typed; a matched area is shown greyed.
            EXPECT_EQ(drive.IsEnabled(kCtlBoardX) == TRUE, c.radio == kCtlBoardArea);
            if (c.radio == kCtlBoardArea) {
                drive.SetText(kCtlBoardX, c.x);
                drive.SetText(kCtlBoardY, "100");
            } else {
                EXPECT_TRUE(SaveWindowImage(d, OSTRELA_TEST_OUTPUT "/setup_layout_20308.png"));
            }
            drive.PressOK();
            EXPECT_EQ(d.IsEnded() == TRUE, !*c.limit);
            return d.IsEnded() ? IDOK : IDCANCEL;
        });
        const CShPreset& s = doc.m_drawSet.m_sheet;
        if (*c.limit) {
            EXPECT_EQ(limits, std::vector<CString>{c.limit});
            EXPECT_EQ(s.m_kind, kSheetStandard);
            continue;
        }
        EXPECT_EQ(doc.m_drawSet.m_layoutSource, c.source);
        EXPECT_EQ(s.m_kind, kSheetUser);
        EXPECT_DOUBLE_EQ(s.m_width, c.width);
        EXPECT_DOUBLE_EQ(s.m_height, c.height);
        EXPECT_DOUBLE_EQ(s.m_guideWidth, c.width);   // the whole board is usable
        EXPECT_DOUBLE_EQ(s.m_guideX, 0);
        // The board's sheet is kept a second time in the drawing, and both copies must agree.
        EXPECT_FALSE(s.Differs(doc.m_drawSet.m_boardSheet));
        // The device's sheet is stored beside the board's and keeps its 400 of material, whichever
        // way the board area was chosen.
        const CShPreset& device = doc.m_drawSet.m_deviceSheet;
        EXPECT_EQ(device.m_kind, kSheetDevice);
        // The name is built by AddDevice from the style's number, so this text depends on
        // kStylePlotterCorner being 0.
        EXPECT_EQ(device.m_name, "Device of style 0");
        EXPECT_DOUBLE_EQ(device.m_width, 400);
    }
}

// A drawing whose area was matched to the device opens with that area worked out anew: the field
// shows 392, although the stored sheet is still 297 wide.
TEST_F(LayoutBoardTest, MatchedAreaStartsATypedAreaAtFourByThreeInches)
{
    AddDevice(kStylePlotterCorner);
    doc.m_drawSet.m_layoutSource = kBoardAreaDevice;
    RunLayout(nullptr, [](CDialog&, CDialogDriver& drive) {
        EXPECT_TRUE(drive.IsChecked(kCtlBoardMatchDevice));
        EXPECT_EQ(drive.Text(kCtlBoardX), "392.00mm");
        EXPECT_FALSE(drive.IsEnabled(kCtlBoardX));
        EXPECT_FALSE(drive.IsEnabled(kCtlBoardMatchPrinter));   // no printer
        drive.Click(kCtlBoardArea);
        EXPECT_TRUE(drive.IsEnabled(kCtlBoardX));
        // Changing to a typed area does not keep the matched one but starts at 4 x 3 inches: 4 *
        // 25.4 = 101.6 and 3 * 25.4 = 76.2. OK stores these values without further typing, and the
        // source becomes the typed one.
        EXPECT_EQ(drive.Text(kCtlBoardX), "101.60mm");
        EXPECT_EQ(drive.Text(kCtlBoardY), "76.20mm");
        drive.PressOK();
        return IDOK;
    });
    EXPECT_EQ(doc.m_drawSet.m_layoutSource, kBoardAreaTyped);
    EXPECT_DOUBLE_EQ(doc.m_drawSet.m_sheet.m_width, 101.6);
}

}  // namespace

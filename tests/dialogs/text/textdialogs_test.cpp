// The text dialogs as a user meets them: Text Entry with its per-character settings, the
// refusals of the text settings, the height units, the shadow, and the placement and spacing
// dialogs behind Position... and Spacing....
#include <QApplication>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

#include "dialogs/text/chareffectsdlg.h"
#include "dialogs/text/textdialogs.h"
#include "dialogs/text/textdlg.h"
#include "dialogs/text/textdlgids.h"
#include "dialogs/text/textplacementdlgs.h"
#include "dialogs/text/txtindlg.h"
#include "dialogtestenv.h"
#include "platform/base/memoryreserve.h"
#include "platform/fonts/fontface.h"
#include "platform/ui/dialogdriver.h"
#include "shell/invnodlg.h"
#include "tests/shapes/compound/refusedallocation.h"
#include "text/char.h"
#include "text/kvfont.h"
#include "text/text.h"

namespace {

// Plays the user in the text dialogs: a test fills a dialog's members, opens it with DoModal under
// a hook, types and clicks in the lambda, and compares the members afterwards. Returning IDOK from
// the lambda makes the dialog take over its fields, while a test of a refusal presses OK itself
// and asks IsEnded. Answering wraps a lambda so that invalid-number reports are noted in reports
// and closed without reaching it. Dialogs opened by a button come to the same lambda and are told
// apart by GetTemplateId. Two tests replace the text environment shared by the whole program and
// take it out again through a Reset object.
class TextDialogsTest : public UnitsDialogTest {
protected:
    void SetUp() override
    {
        UnitsDialogTest::SetUp();
        units.SelectLengthUnitByName("Millimetres");
        units.SelectLengthPrecisionByName("0.01");
        units.SelectAngleUnitByName("Degrees");
        units.SelectAnglePrecisionByName("0.1");
        // Field texts are compared without a unit, as in "20.00".
        units.SetShowUnit(FALSE);
        units.SetDecimalChar('.');
    }

    // The limits of each invalid-number report a hook has answered.
    struct Report {
        double lower, upper;
    };
    // Grows through the whole test, so the loops that count reports per case clear it first.
    std::vector<Report> reports;
    // Answers the invalid-number report (recording its limits); any other dialog goes to f.
    ModalDialogHook Answering(std::function<int(CDialog&)> f)
    {
        // f is captured by value because the returned lambda outlives the parameter. The captured
        // this is good for as long as the fixture lives, which covers the hooks, all locals of a
        // test body.
        return [this, f](CDialog& d) -> int {
            if (auto* report = dynamic_cast<CInvNoDlg*>(&d)) {
                reports.push_back({report->Lower, report->Upper});
                // Closes the report alone; the dialog whose OK was refused stays open beneath it.
                return IDOK;
            }
            return f(d);
        };
    }
};

// The tests assign m_string directly, so the characters are brought into step with it before one
// is picked. The result points into the text: writing through it changes that character, as the
// caret test below does.
CChar* CharacterAt(CText& text, int index)
{
    text.SyncCharacters();
    return text.GetCharacterAt(index);
}

TEST_F(TextDialogsTest, TextEntryRefusesBlankTextAndKeepsLineBreaks)
{
    CTxtInDlg dlg(frame);
    dlg.Units = &units;
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        // Nothing, spaces alone, and spaces with line breaks all count as blank, and the dialog
        // stays open after each.
        for (const char* blank : {"", "   ", " \n \n"}) {
            drive.SetText(kCtlTextEdit, blank);
            drive.PressOK();
            EXPECT_FALSE(d.IsEnded()) << '"' << blank << '"';
        }
        drive.SetText(kCtlTextEdit, "one\ntwo");
        // Ends the dialog with the valid text, which has to pass the same check the blanks failed.
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // Three copies of one id, one for each blank text; the valid text adds no message.
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>(3, kMsgNoTextEntered));
    // The line break typed as \n is stored as \r\n.
    EXPECT_STREQ(dlg.m_text.m_string.c_str(), "one\r\ntwo");
}

TEST_F(TextDialogsTest, SettingsOfASelectionChangeOnlyTheSelectedCharacters)
{
    CTxtInDlg dlg(frame);
    dlg.Units = &units;
    dlg.m_text.m_string = "ABCD";
    dlg.m_text.m_style.EditStyle().m_height = 20.0;
    // All four characters start at 20, so a different height afterwards comes from the dialog.
    dlg.m_text.ApplyStyleToAllCharacters();
    dlg.m_text.m_insertion = CDPoint(3, 4);
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        if (d.GetTemplateId() == kTemplateTextEntry) {
            // The end position is exclusive: 1 to 3 selects B and C, the characters at index 1 and
            // 2.
            dynamic_cast<CEdit*>(d.GetDlgItem(kCtlTextEdit))->SetSel(1, 3);
            // Opens the settings dialog, which enters this lambda again and falls through to the
            // height steps below.
            drive.Click(kCtlTextSettings);
            return IDOK;
        }
        EXPECT_STREQ(drive.Text(kCtlTextHeight).c_str(), "20.00");
        drive.SetText(kCtlTextHeight, "7");
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    CText& t = dlg.m_text;
    EXPECT_DOUBLE_EQ(CharacterAt(t, 0)->Style().m_height, 20.0);
    EXPECT_DOUBLE_EQ(CharacterAt(t, 1)->Style().m_height, 7.0);
    EXPECT_DOUBLE_EQ(CharacterAt(t, 2)->Style().m_height, 7.0);
    EXPECT_DOUBLE_EQ(CharacterAt(t, 3)->Style().m_height, 20.0);
    // The style of the text as a whole keeps its height, since the change went to a selection.
    EXPECT_DOUBLE_EQ(t.m_style.Style().m_height, 20.0);
    // The insertion point comes back from its stay at the origin.
    EXPECT_DOUBLE_EQ(t.m_insertion.x, 3.0);
    EXPECT_DOUBLE_EQ(t.m_insertion.y, 4.0);
}

TEST_F(TextDialogsTest, SettingsWithTheCaretAtTheEndApplyOnlyWhatChanged)
{
    // "20" stands for confirming the settings untouched, "9" for typing a new height.
    for (const char* height : {"20", "9"}) {
        CTxtInDlg dlg(frame);
        dlg.Units = &units;
        dlg.m_text.m_string = "AB";
        dlg.m_text.m_style.EditStyle().m_height = 20.0;
        dlg.m_text.ApplyStyleToAllCharacters();
        // The second character has a height of its own, which an unchanged confirmation keeps.
        CharacterAt(dlg.m_text, 1)->EditStyle().m_height = 12.0;
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (d.GetTemplateId() == kTemplateTextEntry) {
                // No selection is made before this click, so the settings apply to the text as a
                // whole.
                drive.Click(kCtlTextSettings);
                return IDOK;
            }
            if (std::string(height) != "20")
                drive.SetText(kCtlTextHeight, height);
            return IDOK;
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        const bool changed = std::string(height) != "20";
        EXPECT_DOUBLE_EQ(dlg.m_text.m_style.Style().m_height, changed ? 9.0 : 20.0) << height;
        // Typing 9 overrides the character's own 12; confirming untouched must not level it to the
        // text's 20.
        EXPECT_DOUBLE_EQ(CharacterAt(dlg.m_text, 1)->Style().m_height, changed ? 9.0 : 12.0) << height;
    }
}

TEST_F(TextDialogsTest, HeightsThatAreNotPositiveOrNotNumbersAreRefusedOnTheHeightField)
{
    // One value at the lower edge, one below it, a word, two special numbers and one that is too
    // large. "nan" and "inf" are spellings that strtod reads as numbers, and a NaN is neither less
    // than the lower limit nor greater than the upper, so a plain range comparison would let it
    // through.
    for (const char* typed : {"0", "-5", "abc", "nan", "inf", "100000"}) {
        reports.clear();
        CTextDlg dlg(kTemplateTextSettings, frame);
        dlg.Units = &units;
        CModalDialogHook hook(Answering([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            drive.SetText(kCtlTextHeight, typed);
            drive.PressOK();
            EXPECT_FALSE(d.IsEnded()) << typed;
            return IDCANCEL;
        }));
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // An assertion rather than an expectation, because reports[0] is read next.
        ASSERT_EQ(reports.size(), 1u) << typed;
        EXPECT_DOUBLE_EQ(reports[0].lower, kStyleMinMagnitude);
        EXPECT_DOUBLE_EQ(reports[0].upper, kTextHeightLimit);
    }
}

// A face the system gives through a stand-in of the same measure is not noted as missing;
// a face it has no answer for but the general fallback is.
TEST_F(TextDialogsTest, OnlyAFaceTheSystemCannotGiveIsNotedAsMissing)
{
    // The face asked for, and whether the note below the list should name it.
    const struct {
        const char* face;
        bool noted;
    } cases[] = {{"Arial", false}, {"Liberation Sans", false}, {"Ostrela Nowhere Grotesk", true}};
    for (const auto& c : cases) {
        CTextDlg dlg(kTemplateTextSettings, frame);
        dlg.Units = &units;
        dlg.m_text.m_style.EditStyle().m_logFont.SetFaceName(c.face);
        std::string note;
        CModalDialogHook hook([&](CDialog& d) {
            note = CDialogDriver(d).Text(kCtlMissingFontNote).c_str();
            return IDCANCEL;
        });
        dlg.DoModal();
        // The note has to contain the face name exactly when the face counts as missing; the next
        // line checks its wording by the same rule.
        EXPECT_EQ(note.find(c.face) != std::string::npos, c.noted) << c.face << ": " << note;
        EXPECT_EQ(note.find("missing Outline font") != std::string::npos, c.noted) << c.face;
    }
}

// A new text's face (Arial) is not in the list of this computer's faces, which shows the
// stand-in the text is drawn in: that one is marked, and confirming it keeps the text's own
// name; a face the user picks is taken.
TEST_F(TextDialogsTest, SettingsOfANewTextMarkTheFaceItIsDrawnIn)
{
    LOGFONT arial{};
    // The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the name
    // stays terminated.
    std::strncpy(arial.lfFaceName, "Arial", LF_FACESIZE - 1);
    // Opens Arial the way a text would, to learn from FamilyName which face this computer really
    // gives.
    const std::shared_ptr<CFontFace> drawnIn = CFontFace::OpenShared(arial);
    ASSERT_NE(drawnIn, nullptr);
    // The first round confirms the marked face as it is, the second picks a different one.
    for (bool pickAnother : {false, true}) {
        CTxtInDlg dlg(frame);
        dlg.Units = &units;
        dlg.m_text.m_string = "Hello";
        ASSERT_STREQ(dlg.m_text.m_style.Style().m_logFont.GetFaceName().c_str(), "Arial");
        CString marked, picked;
        CModalDialogHook hook([&](CDialog& d) {
            if (d.GetTemplateId() == kTemplateTextEntry) {
                CDialogDriver(d).Click(kCtlTextSettings);
                return IDOK;
            }
            auto* faces = dynamic_cast<CListBox*>(d.GetDlgItem(kFontFaceList));
            // Without a list or a marked row there is nothing to compare; Cancel then makes the
            // assertion on IDOK fail.
            if (faces == nullptr || faces->GetCurSel() == LB_ERR)
                return IDCANCEL;
            faces->GetText(faces->GetCurSel(), marked);
            if (pickAnother) {
                // Some row other than the marked one: row 0, or row 1 when row 0 is marked.
                const int other = faces->GetCurSel() == 0 ? 1 : 0;
                CDialogDriver(d).SelectItem(kFontFaceList, other);
                faces->GetText(other, picked);
            }
            return IDOK;
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_STREQ(marked.c_str(), drawnIn->FamilyName()) << pickAnother;
        const CString face = dlg.m_text.m_style.Style().m_logFont.GetFaceName();
        EXPECT_STREQ(face.c_str(), pickAnother ? picked.c_str() : "Arial");
    }
}

TEST_F(TextDialogsTest, HeightModeReexpressesTheSameHeightInPointsAndBack)
{
    CTextDlg dlg(kTemplateTextSettings, frame);
    dlg.Units = &units;
    // 25.4 mm is one inch, which is 72 points.
    dlg.m_text.m_style.EditStyle().m_height = 25.4;
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_STREQ(drive.Text(kCtlTextHeight).c_str(), "25.40");
        // Row 1 of the mode list is points, row 0 the length unit.
        drive.SelectItem(kCtlTextHeightMode, 1);
        // Parsed as a number, so the test does not depend on how many decimals the points are
        // shown with.
        const double points = std::stod(drive.Text(kCtlTextHeight).c_str());
        EXPECT_NEAR(points, 72.0, 0.01);
        drive.SelectItem(kCtlTextHeightMode, 0);
        EXPECT_STREQ(drive.Text(kCtlTextHeight).c_str(), "25.40");
        // The dialog is confirmed in points, so OK has to turn 72 points back into 25.4 mm. The
        // tolerance allows for the rounding of the shown text.
        drive.SelectItem(kCtlTextHeightMode, 1);
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_text.m_style.Style().m_heightMode, 1);
    EXPECT_NEAR(dlg.m_text.m_style.Style().m_height, 25.4, 0.01);
    // The height is the same as before; the switch to points is what counts as the change.
    EXPECT_TRUE(dlg.m_changed);
}

TEST_F(TextDialogsTest, ShadowTakesSizeAndDirectionAndRefusesPercentagesOutsideTheRange)
{
    CTextDlg dlg(kTemplateTextSettings, frame);
    dlg.Units = &units;
    CModalDialogHook hook(Answering([&](CDialog& d) {
        CDialogDriver drive(d);
        drive.Click(kCtlShadowCheck);
        EXPECT_TRUE(drive.IsEnabled(kCtlShadowX));
        drive.SetText(kCtlShadowX, "abc");   // typing counts as 5 % meanwhile
        drive.PressOK();
        EXPECT_FALSE(d.IsEnded());
        // The horizontal size is put right first, so that the next refusal can come from the
        // vertical size alone.
        drive.SetText(kCtlShadowX, "8");
        drive.SetText(kCtlShadowY, "101");
        drive.PressOK();
        EXPECT_FALSE(d.IsEnded());
        drive.SetText(kCtlShadowY, "3");
        // The sizes are typed without a sign; the direction button supplies it.
        drive.Click(kCtlShadowLeftUp);
        return IDOK;
    }));
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // One report for "abc" and one for "101"; the second is examined.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_DOUBLE_EQ(reports[1].lower, 0.0);
    EXPECT_DOUBLE_EQ(reports[1].upper, 100.0);
    const CChar& s = dlg.m_text.m_style;
    EXPECT_EQ(s.Style().m_shadow, 1);
    // Left makes the horizontal offset negative, up leaves the vertical one positive: 8 and 3
    // become -8 and 3.
    EXPECT_DOUBLE_EQ(s.Style().m_shadowOffset.cx, -8.0);
    EXPECT_DOUBLE_EQ(s.Style().m_shadowOffset.cy, 3.0);

    // Opened again, the dialog shows the direction chosen, and only that one.
    CTextDlg again(kTemplateTextSettings, frame);
    again.Units = &units;
    again.m_text.CopyFrom(dlg.m_text);
    const UINT directions[] = {kCtlShadowRightDown, kCtlShadowRightUp, kCtlShadowLeftUp, kCtlShadowLeftDown};
    // The first hook is still in scope here; the newer one has to receive the reopened dialog.
    CModalDialogHook reopen(Answering([&](CDialog& d) {
        CDialogDriver drive(d);
        for (UINT id : directions)
            EXPECT_EQ(drive.IsChecked(id), id == kCtlShadowLeftUp) << id;
        return IDCANCEL;
    }));
    again.DoModal();
}

TEST_F(TextDialogsTest, PathFitToHeightLeavesNoHeightToEdit)
{
    CTextDlg dlg(kTemplateTextSettings, frame);
    dlg.Units = &units;
    // With a text on a path, the Position button opens the path dialog handled below.
    dlg.m_placementKind = kTextOnPath;
    // Starts from a fit that leaves the height editable, so the later "N/A" is the work of the
    // path dialog.
    dlg.m_text.m_pathFit = kPathFitActual;
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        if (d.GetTemplateId() == kTemplateTextPath) {
            // The fit constant serves as the row number, so the list must keep the order of the
            // constants.
            drive.SelectItem(kCtlPathFit, kPathFitHeight);
            drive.SetText(kCtlPathAlong, "2.5");
            return IDOK;
        }
        EXPECT_TRUE(drive.IsEnabled(kCtlTextHeight));
        drive.Click(kCtlPosition);
        // By now the path dialog has closed with IDOK, and the settings dialog must already show
        // its effect.
        EXPECT_STREQ(drive.Text(kCtlTextHeight).c_str(), "N/A");
        EXPECT_FALSE(drive.IsEnabled(kCtlTextHeight));
        EXPECT_FALSE(drive.IsEnabled(kCtlTextAlignment));
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_text.m_pathFit, kPathFitHeight);
    EXPECT_DOUBLE_EQ(dlg.m_text.m_pathAlong, 2.5);
}

TEST_F(TextDialogsTest, LinearPlacementSlopeLimitsAndStartPointFromTheOrigin)
{
    struct Case {
        const char* slope;
        bool accepted;
    };
    // 85 and -85 are the limits and still allowed; 85.5 lies just outside, and "x" is no number.
    for (const Case& c : {Case{"85", true}, Case{"-85", true}, Case{"85.5", false}, Case{"x", false}}) {
        reports.clear();
        CTextLinearDlg dlg(frame);
        dlg.Units = &units;
        dlg.m_origin = CDPoint(10, 20);
        dlg.m_text.m_insertion = CDPoint(15, 30);
        CModalDialogHook hook(Answering([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            // The fields show the insertion point relative to the origin: 15 - 10 = 5 and 30 - 20
            // = 10.
            EXPECT_STREQ(drive.Text(kCtlLinearX).c_str(), "5.00");
            EXPECT_STREQ(drive.Text(kCtlLinearY).c_str(), "10.00");
            drive.SetText(kCtlLinearSlope, c.slope);
            drive.SetText(kCtlLinearX, "1");
            drive.PressOK();
            EXPECT_EQ(d.IsEnded() != 0, c.accepted) << c.slope;
            // Where OK was accepted the dialog has already ended, and this result does not undo
            // the values it wrote.
            return IDCANCEL;
        }));
        dlg.DoModal();
        EXPECT_EQ(reports.empty(), c.accepted) << c.slope;
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(dlg.m_text.m_slope, std::stod(c.slope));
            // The typed 1 is counted from the origin, so x becomes 10 + 1 = 11, while y, left
            // alone, returns to 30.
            EXPECT_DOUBLE_EQ(dlg.m_text.m_insertion.x, 11.0);
            EXPECT_DOUBLE_EQ(dlg.m_text.m_insertion.y, 30.0);
        } else {
            EXPECT_DOUBLE_EQ(reports[0].lower, -85.0);
            EXPECT_DOUBLE_EQ(reports[0].upper, 85.0);
        }
    }
}

TEST_F(TextDialogsTest, SpacingWidthLimitsAndWhatCountsAsAChange)
{
    struct Case {
        const char* width;
        bool accepted;
    };
    // The limits hold for the size of the number without its sign: -100 passes although the report
    // names 1 as the lower limit, and 0.5 is too small.
    for (const Case& c : {Case{"-100", true}, Case{"0.5", false}, Case{"inf", false}}) {
        reports.clear();
        CTextSpacingDlg dlg(frame);
        dlg.Units = &units;
        CModalDialogHook hook(Answering([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            drive.SetText(kCtlSpacingWidth, c.width);
            drive.PressOK();
            EXPECT_EQ(d.IsEnded() != 0, c.accepted) << c.width;
            return IDCANCEL;
        }));
        dlg.DoModal();
        if (c.accepted) {
            // The field is in percent: -100 / 100 gives the factor -1, sign kept.
            EXPECT_DOUBLE_EQ(dlg.m_text.m_style.Style().m_widthFactor, -1.0);
        } else {
            ASSERT_EQ(reports.size(), 1u) << c.width;
            EXPECT_DOUBLE_EQ(reports[0].lower, 1.0);
            EXPECT_DOUBLE_EQ(reports[0].upper, 9999900.0);
        }
    }
    // Word and line spacing are not character values; an enveloped text has no fixed spacing;
    // a single character has no word or line spacing.
    CTextSpacingDlg dlg(frame);
    dlg.Units = &units;
    dlg.SetPlacementKind(kTextEnveloped);
    dlg.m_singleCharacter = 1;
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(kCtlSpacingCharList))->GetCount(), 2);
        EXPECT_FALSE(drive.IsEnabled(kCtlSpacingWord));
        EXPECT_FALSE(drive.IsEnabled(kCtlSpacingLine));
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // OK with untouched fields must not report a change.
    EXPECT_FALSE(dlg.m_changed);

    CTextSpacingDlg words(frame);
    words.Units = &units;
    CModalDialogHook wordsHook([&](CDialog& d) {
        CDialogDriver(d).SetText(kCtlSpacingWord, "150");
        return IDOK;
    });
    ASSERT_EQ(words.DoModal(), IDOK);
    // 150 % is stored as 1.5 in the text, while m_changed, which speaks for the character style,
    // stays false.
    EXPECT_FALSE(words.m_changed);
    EXPECT_DOUBLE_EQ(words.m_text.m_wordSpacing, 1.5);
}

TEST_F(TextDialogsTest, TheProgramsTextEnvironmentFollowsTheEditionProfile)
{
    struct Reset {
        // A destructor, so the environment is taken out even when a failed assertion leaves the
        // test early; later tests would otherwise start with it.
        ~Reset() { InstallTextEnvironment(nullptr); }
    } reset;
    // A reference, so the assignments below go into the program's own profile.
    CKVProgInfo& p = app->Profile;
    p.LengthDefault09 = 12.7;
    p.LengthDefault15 = 3.81;
    p.TextDlgId = kTemplateTextSettingsReduced;
    p.TextOptionsSwitch = 0;
    p.NewDrawingUnits = 1;
    // Comes after the profile is filled in, so that the environment is built on these values.
    InstallProgramTextEnvironment();

    CChar style;
    style.ResetStyle(TRUE);
    EXPECT_DOUBLE_EQ(style.Style().m_height, 12.7);
    // A character made now starts at the same height, which it reads without the environment.
    EXPECT_DOUBLE_EQ(CChar().Style().m_height, 12.7);
    // A dimension's text takes its height from the other length, 3.81 instead of 12.7.
    style.ResetForDimension(TRUE);
    EXPECT_DOUBLE_EQ(style.Style().m_height, 3.81);
    EXPECT_TRUE(UsesReducedTextSettings());
    // Follows from NewDrawingUnits being 1.
    EXPECT_TRUE(TextEnvironment().inchVectorFonts);
    // Without the shadow switch a style loses its shadow, and the dialog offers none.
    style.EditStyle().m_shadow = 1;
    style.ResetEffects();
    EXPECT_EQ(style.Style().m_shadow, 0);

    // The template id comes from the environment, which has to hand out the reduced template set
    // in the profile.
    CTextDlg dlg(TextEnvironment().textDialogId, frame);
    dlg.Units = &units;
    CModalDialogHook hook([&](CDialog& d) -> int {
        CDialogDriver drive(d);
        EXPECT_TRUE(drive.IsVisible(kCtlTextHeight));
        for (UINT hidden : {kCtlShadowCheck, kCtlShadowX, kCtlSpacing, kCtlPosition, kCtlFontKindVector})
            EXPECT_FALSE(drive.IsVisible(hidden)) << hidden;
        return IDCANCEL;
    });
    dlg.DoModal();
}

// The program's own vector fonts take the inch-based frame where the edition's lengths are inch
// based: chosen by the units of new drawings, and always in the board editions.
TEST_F(TextDialogsTest, VectorFontDefaultsFollowTheEditionsLengthSet)
{
    struct Reset {
        ~Reset() { InstallTextEnvironment(nullptr); }
    } reset;
    // units is the value given to NewDrawingUnits; the other figures are expected of a font made
    // under that edition.
    struct Case {
        int edition;
        int units;
        // The inch set is 5, 3.5 and 3 inches in millimetres (127, 88.9, 76.2); the metric one is
        // 100, 70 and 75. Tracora gets the inch set even with units 0, Plenara just with units 1.
        double frame, advance, superscriptY;
    };
    for (const Case& c : {Case{kEditionTracora, 0, 127.0, 88.9, 76.2}, Case{kEditionPlenara, 1, 127.0, 88.9, 76.2},
                          Case{kEditionPlenara, 0, 100.0, 70.0, 75.0}}) {
        SCOPED_TRACE(std::to_string(c.edition) + " units " + std::to_string(c.units));
        CKVProgInfo& p = app->Profile;
        p.NewDrawingUnits = c.units;
        // The order matters: units and edition go into the profile, the environment is installed
        // from it, and then the font is built, taking its defaults as it is constructed.
        p.SelectEdition(c.edition);
        InstallProgramTextEnvironment();
        const CKVFont font;
        EXPECT_DOUBLE_EQ(font.m_frameWidth, c.frame);
        EXPECT_DOUBLE_EQ(font.m_defaultAdvance, c.advance);
        EXPECT_DOUBLE_EQ(font.m_superscriptOffset.cy, c.superscriptY);
    }
    // Reset takes out just the environment, so the profile value is put back by hand.
    app->Profile.NewDrawingUnits = 0;
}

TEST_F(TextDialogsTest, FontPreviewLaysOutVectorStylesOnlyAtATenthOfItsWidth)
{
    CTextDlg dlg(kTemplateTextSettings, frame);
    dlg.Units = &units;
    CModalDialogHook hook([&](CDialog& d) -> int {
        CShowFontButton& preview = dlg.Preview();
        // Before its first update the preview counts as busy.
        EXPECT_TRUE(preview.IsBusy());
        RECT r{};
        preview.GetClientRect(&r);
        // Makes sure a tenth of the width is a usable height and not 0.
        EXPECT_GT(r.right - r.left, 20);
        // A vector font the folders lack lays out in the built-in font.
        CText vector;
        vector.m_style.EditStyle().m_ownFont = 1;
        vector.m_style.EditStyle().m_fontName = "Absent";
        preview.Update(&vector, FALSE, FALSE);
        EXPECT_FALSE(preview.IsBusy());
        EXPECT_STREQ(preview.Sample().m_string.c_str(), "AaBbYyZz");
        // Whole-number division: a width of 245 would give a height of 24.
        EXPECT_DOUBLE_EQ(preview.Sample().m_style.Style().m_height, (r.right - r.left) / 10);
        EXPECT_STREQ(preview.Sample().m_style.Style().m_fontName.c_str(), "Absent");
        // An outline-font style leaves the picture as it was.
        CText outline;
        outline.m_style.EditStyle().m_ownFont = 0;
        preview.Update(&outline, FALSE, FALSE);
        // The sample still carries the vector style of the first update, which shows that the
        // outline style was not taken over.
        EXPECT_EQ(preview.Sample().m_style.Style().m_ownFont, 1);
        return IDCANCEL;
    });
    dlg.DoModal();
}

// The preview running out of memory at any allocation of its layout: the dialog goes on, the
// preview is no longer busy, and a later update lays the sample out whole.
TEST_F(TextDialogsTest, FontPreviewOutOfMemoryLeavesTheDialogGoing)
{
    CTextDlg dlg(kTemplateTextSettings, frame);
    dlg.Units = &units;
    CModalDialogHook hook([&](CDialog&) -> int {
        CShowFontButton& preview = dlg.Preview();
        CText vector;
        vector.m_style.EditStyle().m_ownFont = 1;
        vector.m_style.EditStyle().m_fontName = "Absent";
        // Counts the sample's characters that have an outline, the measure of a complete layout.
        const auto outlines = [&preview] {
            int n = 0;
            for (POSITION pos = preview.Sample().Characters().GetHeadPosition(); pos;)
                if (static_cast<const CChar*>(preview.Sample().Characters().GetNextShape(pos))->GetOutline())
                    ++n;
            return n;
        };
        // One undisturbed layout supplies the count that the recovery at the end has to reach
        // again.
        preview.Update(&vector, FALSE, FALSE);
        const int whole = outlines();
        EXPECT_GT(whole, 0);
        // Refusals in a row each time, one more than the dialog's reserve has pieces to give back.
        int refused = 0;
        // n is the allocation at which the refusals begin. The loop moves it through the layout
        // and stops at the first round that meets no refusal, when n lies past the last
        // allocation; 20000 merely bounds the loop.
        for (long n = 0; n < 20000; ++n) {
            refusal::RefuseRun(n, static_cast<long>(CMemoryReserve::kPieces) + 1);
            try {
                preview.Update(&vector, FALSE, FALSE);
            } catch (const std::bad_alloc&) {
                ADD_FAILURE() << "the shortage left the preview at " << n;
            }
            // Read before disarming, so that it tells of this round. Disarming comes before the
            // expectation because a failure message needs memory itself.
            const bool hit = refusal::Happened();
            refusal::Disarm();
            EXPECT_FALSE(preview.IsBusy()) << n;
            if (!hit)
                break;
            ++refused;
        }
        // Shows that the loop really met shortages and did not stop at its first round.
        EXPECT_GT(refused, 0);
        preview.Update(&vector, FALSE, FALSE);
        EXPECT_EQ(outlines(), whole);
        return IDCANCEL;
    });
    // The dialog tells the shortage its reserve met once its widgets are gone.
    EXPECT_THROW(dlg.DoModal(), std::bad_alloc);
}

// The font kind a vector-font style opens in: its own font when the folders hold vector fonts,
// the outline fonts with "Korvane Font" greyed when they hold none. Choosing the outline fonts
// is a change of the style.
TEST_F(TextDialogsTest, FontKindFollowsTheVectorFontsThereAre)
{
    // The process id keeps test programs running at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ostrela-text-fonts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // An empty file is enough here: the dialog lists "Demo" from the file name.
    std::ofstream(folder / "Demo.osf") << "";
    // Removes the folder when the test ends, also when an assertion leaves the loop early.
    struct Cleanup {
        std::filesystem::path path;
        ~Cleanup() { std::filesystem::remove_all(path); }
    } cleanup{folder};

    for (bool withFonts : {false, true}) {
        app->Profile.FontsUserFolder = withFonts ? CString(folder.string()) : CString("");
        // Both folders get the same value, so withFonts decides for the two together.
        app->Profile.FontsCommonFolder = app->Profile.FontsUserFolder;
        CTextDlg dlg(kTemplateTextSettings, frame);
        dlg.Units = &units;
        // The style asks for a vector font in both rounds; what differs is whether there is one to
        // offer.
        dlg.m_text.m_style.EditStyle().m_ownFont = 1;
        dlg.m_text.m_style.EditStyle().m_fontName = "Demo";
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            EXPECT_EQ(drive.IsEnabled(kCtlFontKindVector) != 0, withFonts);
            EXPECT_EQ(drive.IsChecked(kCtlFontKindVector) != 0, withFonts);
            EXPECT_EQ(drive.IsVisible(kCtlFontVectorList) != 0, withFonts);
            EXPECT_EQ(drive.IsVisible(kFontFaceList) != 0, !withFonts);
            if (withFonts) {
                EXPECT_STREQ(drive.Text(kCtlFontVectorList).c_str(), "Demo");
                // Swaps the visible list at once, before the dialog is confirmed.
                drive.Click(kCtlFontKindOutline);
                EXPECT_TRUE(drive.IsVisible(kFontFaceList));
                EXPECT_FALSE(drive.IsVisible(kCtlFontVectorList));
            }
            return IDOK;
        });
        ASSERT_EQ(dlg.DoModal(), IDOK) << withFonts;
        // Both rounds end with the outline fonts, once by the click and once because there was no
        // vector font to show.
        EXPECT_EQ(dlg.m_text.m_style.Style().m_ownFont, 0) << withFonts;
        // Falling back for want of vector fonts is not counted as the user's change; the click is.
        EXPECT_EQ(dlg.m_changed != 0, withFonts);
    }
}

// The range lists of Add Characters show each code with its character: codes of the upper half
// are characters of the 8-bit code page, and a code above 255 shows its low byte.
TEST_F(TextDialogsTest, AddCharactersListsShowEachCodesCharacter)
{
    CTextDlg dlg(kTemplateAddCharacters, frame);
    dlg.Units = &units;
    // The lists run from 200 to 330, crossing 255 so that both kinds of code occur; 201 and 321
    // are the rows selected at the start.
    dlg.m_firstCode = 200;
    dlg.m_lastCode = 330;
    dlg.m_fromCode = 201;
    dlg.m_toCode = 321;
    CModalDialogHook hook([&](CDialog& d) -> int {
        CDialogDriver drive(d);
        // 201 is 0xC9, É in the code page, and the control's text is UTF-8, where É takes the two
        // bytes C3 89.
        EXPECT_STREQ(drive.Text(kCtlFromList).c_str(), "201  \xc3\x89");   // É
        // 321 - 256 = 65, the code of A.
        EXPECT_STREQ(drive.Text(kCtlToList).c_str(), "321  A");
        // Row 0 is the first code, 200.
        EXPECT_TRUE(drive.SelectItem(kCtlToList, 0));
        EXPECT_STREQ(drive.Text(kCtlToList).c_str(), "200  \xc3\x88");     // È
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_fromCode, 201);
    // The chosen codes come back as they are, even with the end of the range below its start.
    EXPECT_EQ(dlg.m_toCode, 200);
}

// Spacing... edits a copy that comes back on OK; word spacing alone is no change of the
// characters' style. Set Defaults puts the style back to a new text's and counts as a change.
TEST_F(TextDialogsTest, SpacingComesBackFromItsDialogAndSetDefaultsResetsTheStyle)
{
    CTextDlg dlg(kTemplateTextSettings, frame);
    dlg.Units = &units;
    // Differs from the default of 20, so that the reset below can be seen.
    dlg.m_text.m_style.EditStyle().m_height = 33.0;
    dlg.m_text.m_insertion = CDPoint(4, 5);
    bool spacingShown = false;
    CModalDialogHook hook([&](CDialog& d) -> int {
        CDialogDriver drive(d);
        if (d.GetTemplateId() == kTemplateTextSpacing) {
            spacingShown = true;
            drive.SetText(kCtlSpacingWord, "200");
            return IDOK;
        }
        drive.Click(kCtlSpacing);
        // 200 % has come back as 2.0 while the style counts as unchanged, so the change seen after
        // Set Defaults comes from that button.
        EXPECT_FALSE(dlg.m_changed);
        EXPECT_DOUBLE_EQ(dlg.m_text.m_wordSpacing, 2.0);
        drive.Click(kCtlSetDefaults);
        EXPECT_TRUE(dlg.m_changed);
        EXPECT_STREQ(drive.Text(kCtlTextHeight).c_str(), "20.00");
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(spacingShown);
    EXPECT_DOUBLE_EQ(dlg.m_text.m_style.Style().m_height, 20.0);
    // Neither the spacing dialog nor the reset may move the text.
    EXPECT_DOUBLE_EQ(dlg.m_text.m_insertion.x, 4.0);
    EXPECT_DOUBLE_EQ(dlg.m_text.m_insertion.y, 5.0);
}

TEST_F(TextDialogsTest, CharacterEffectsKeepWhatThePlacementDecidesAndRefuseSteepSlants)
{
    // Along a path the angle, slant and shift across the line are the path's: "N/A", disabled
    // and untouched by OK; an enveloped text edits every effect.
    struct Case {
        int kind;
        // Whether each field can be edited for this kind of placement.
        bool angle, slant, shiftY;
    };
    for (const Case c : {Case{kTextOnPath, false, false, false}, Case{3, true, true, true}}) {
        CTextDlg dlg(kTemplateTextSettings, frame);
        dlg.Units = &units;
        dlg.m_placementKind = c.kind;
        // Refers to the dialog's own style, so the checks after DoModal read the result through
        // it.
        CChar& style = dlg.m_text.m_style;
        // None of the starting values is zero, so a field that OK should leave alone can be told
        // from one that was cleared.
        style.EditStyle().m_angle = 10.0;
        style.EditStyle().m_slant = 5.0;
        style.EditStyle().m_shift = CDSize(1.0, 2.0);
        bool effectsShown = false;
        CModalDialogHook hook(Answering([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (d.GetTemplateId() == kTemplateCharEffects) {
                effectsShown = true;
                EXPECT_EQ(drive.IsEnabled(kCtlEffectsAngle), c.angle);
                EXPECT_EQ(drive.IsEnabled(kCtlEffectsSlant), c.slant);
                EXPECT_EQ(drive.IsEnabled(kCtlEffectsShiftY), c.shiftY);
                // "N/A" has to stand in the angle field exactly when the field cannot be edited.
                EXPECT_EQ(drive.Text(kCtlEffectsAngle) == "N/A", !c.angle);
                EXPECT_STREQ(drive.Text(kCtlEffectsShiftX).c_str(), "1.00");
                if (c.slant) {
                    // One degree past the limit of 85, which brings the single report counted at
                    // the end.
                    drive.SetText(kCtlEffectsSlant, "86");
                    drive.PressOK();
                    EXPECT_FALSE(d.IsEnded());
                    drive.SetText(kCtlEffectsSlant, "-20");
                    drive.SetText(kCtlEffectsAngle, "45");
                }
                drive.SetText(kCtlEffectsShiftX, "3");
                drive.SelectItem(kCtlEffectsScript, 2);
                drive.Click(kCtlEffectsFlipped);
                // Pressed here so that the end of the effects dialog can be checked before the
                // lambda returns.
                drive.PressOK();
                EXPECT_TRUE(d.IsEnded());
                return IDOK;
            }
            EXPECT_TRUE(drive.IsEnabled(kCtlCharacters));
            drive.Click(kCtlCharacters);
            return IDOK;
        }));
        ASSERT_EQ(dlg.DoModal(), IDOK);
        // Without this flag a button that opened nothing would skip the checks in the effects
        // branch unnoticed.
        EXPECT_TRUE(effectsShown);
        EXPECT_TRUE(dlg.m_effectsChanged);
        EXPECT_TRUE(dlg.m_changed);
        EXPECT_DOUBLE_EQ(style.Style().m_angle, c.angle ? 45.0 : 10.0);
        EXPECT_DOUBLE_EQ(style.Style().m_slant, c.slant ? -20.0 : 5.0);
        EXPECT_DOUBLE_EQ(style.Style().m_shift.cx, 3.0);
        // Stays 2 in both cases: locked along the path, and not typed into for the enveloped text.
        EXPECT_DOUBLE_EQ(style.Style().m_shift.cy, 2.0);
        EXPECT_EQ(style.Style().m_script, 2);
        EXPECT_EQ(style.Style().m_flipped, 1);
    }
    // reports is not cleared between the two cases; the path case types no slant, so the one entry
    // belongs to the 86 of the enveloped case.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_DOUBLE_EQ(reports[0].lower, -85.0);
    EXPECT_DOUBLE_EQ(reports[0].upper, 85.0);
}

}  // namespace

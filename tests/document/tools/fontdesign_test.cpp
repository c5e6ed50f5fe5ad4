// Font design through the document, with its dialogs answered by the test and temporary font
// folders: a font drawn in the Font Grid and saved, used by a text in another drawing; frame and
// cell changes undone and redone; Save As Font over an existing font; frame selection and the
// width controls driven by mouse events.
#include <filesystem>
#include <memory>

#include "dialogs/text/fontdesigndlg.h"
#include "dialogs/text/fontdlgids.h"
#include "dialogs/text/fontmanagedlg.h"
#include "dialogs/text/textdlgids.h"
#include "document/core/cmdstateids.h"
#include "document/tools/fontdesigntoolids.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "platform/base/messageservice.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "shell/commandids.h"
#include "foundation/sheetkind.h"
#include "shell/framerecords.h"
#include "shell/invnodlg.h"
#include "tests/support/testoutput.h"
#include "text/char.h"
#include "text/fontdesignids.h"
#include "text/text.h"
#include "text/textenvironment.h"
#include "toolfixture.h"
#include "uistage.h"
#include "document/tools/doctoolcontext.h"
#include "document/tools/fontdesigntools.h"

namespace fs = std::filesystem;

namespace {

class FontDesignDocTest : public ToolDocTest {
protected:
    FontDesignDocTest()
    {
        // Commands sent through the frame reach the document's own command handler by this
        // callback, so a test runs the same route as a menu choice.
        stage = std::make_unique<UiStage>([this](unsigned id) { return doc.OnCmdMsg(id, nullptr); });
        InstallUnitSettings(&settings);
        CUnits& units = doc.m_drawSet.m_units;
        units.Rebuild(FALSE);
        // The dialog texts below depend on this setup: a width reads as "152.40mm", and a typed
        // "279.4" is taken as millimetres with a point as decimal sign.
        units.SelectLengthUnitByName("Millimetres");
        units.SelectLengthPrecisionByName("0.01");
        units.SetShowUnit(FALSE);
        units.SetDecimalChar('.');
        // The folder carries the test's name, so tests do not see each other's fonts.
        root = TestOutputFolder("document") / ("fontdesign_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A font left by an earlier run would satisfy the file check without any saving, and would
        // bring up the overwrite question where no answer is queued.
        fs::remove_all(root);
        fs::create_directories(root / "user");
        fs::create_directories(root / "shared");
        // Set before the environment is installed, because the callback below captures nothing and
        // finds the folders through this static.
        s_root = root;
        InstallTextEnvironment([] {
            CTextEnvironment env;
            env.inchVectorFonts = TRUE;
            env.userFontFolder = (s_root / "user").string();
            env.sharedFontFolder = (s_root / "shared").string();
            return env;
        });
        CText empty;
        // A text style marked as own font but given no font name is what the design session is
        // started from here.
        empty.m_style.EditStyle().m_ownFont = 1;
        EXPECT_EQ(doc.Tools().Get<CFontDesignTools>().BeginFontDesign(ContextOf(doc), empty), 0);
    }
    ~FontDesignDocTest() override
    {
        // The destructor body runs before the members are destroyed, so the installed pointer to
        // settings is withdrawn while settings still exists.
        InstallTextEnvironment(nullptr);
        InstallUnitSettings(nullptr);
    }

    // Reads the rectangle from the font at each call, so after a change of frames it gives the new
    // place. A rectangle kept from before such a change is out of date.
    CDRect Cell(UINT code)
    {
        CDRect cell;
        doc.FontDesign().Font().GetGlyphCell(doc.FontDesign().Font().FindGlyph(code), &cell);
        return cell;
    }
    void DrawIn(UINT code, double x1, double y1, double x2, double y2)
    {
        const CDRect c = Cell(code);
        const CDPoint o(c.left + 12.7, c.bottom + 12.7 + 25.4);   // the glyph origin
        doc.m_drawing.AddShape(new CLine(CDPoint(o.x + x1, o.y + y1), CDPoint(o.x + x2, o.y + y2), &doc.m_plainPen,
                                         &doc.m_noBrush, 1));
        // The line is added straight to the drawing, not through a tool, so the extent has to be
        // brought up to date by hand.
        doc.m_drawing.RecalcExtent();
    }
    // Answers Save As Font with the name.
    static ModalDialogHook SavingAs(const char* name)
    {
        // The hook's return value stands for the result of the modal dialog. OK is reported only
        // if the dialog really closed, so a refused name comes back as a cancel.
        return [name](CDialog& d) -> int {
            CDialogDriver drive(d);
            drive.SetText(kCtlFontName, name);
            drive.PressOK();
            return d.IsEnded() ? IDOK : IDCANCEL;
        };
    }

    std::unique_ptr<UiStage> stage;
    CKVUnitSettings settings;
    fs::path root;
    static inline fs::path s_root;
};

} // namespace

TEST_F(FontDesignDocTest, ADrawnCharacterSavedAsAFontDrawsInAnotherDrawingsText)
{
    EXPECT_TRUE(doc.IsFontDrawing());
    EXPECT_EQ(doc.FontDesign().Font().FrameGroups().GetCount(), 224);
    // Two strokes meeting at (40, 70) form a peak 80 wide, which gives the saved character some
    // ink to find again later.
    DrawIn('A', 0, 0, 40, 70);
    DrawIn('A', 40, 70, 80, 0);
    {
        CModalDialogHook hook(SavingAs("Sketch"));
        frame.SendCommand(cmdstate::kSaveAsFont);
    }
    // The file has to land in the user folder, not the shared one; the rest of the test reads it
    // back from there.
    ASSERT_TRUE(fs::exists(root / "user" / "Sketch.osf"));

    CText text;
    text.m_string = "AA";
    text.m_style.EditStyle().m_ownFont = 1;
    text.m_style.EditStyle().m_fontName = "Sketch";
    text.m_style.EditStyle().m_height = 10.0;
    // The text is not part of the document, so the font is reached by its name alone, through the
    // installed environment.
    text.Recalc();
    ASSERT_EQ(text.Characters().GetCount(), 2);
    auto* first = static_cast<CChar*>(text.Characters().GetHead());
    ASSERT_NE(first->GetOutline(), nullptr);
    // An outline could exist and still be empty; a positive width shows that the strokes came
    // through the file.
    EXPECT_GT(first->StoredExtent().Width(), 0.0);

    // Saving again under the same name asks first; No keeps the old file and the dialog open.
    const auto before = fs::last_write_time(root / "user" / "Sketch.osf");
    // Taken before B is drawn, so a later save with B included must give a larger file, which
    // tells a real rewrite from an untouched one.
    const auto size = fs::file_size(root / "user" / "Sketch.osf");
    DrawIn('B', 0, 0, 50, 50);
    {
        CScriptedAnswerer answers;
        answers.QueueAnswer(IDNO);
        CModalDialogHook hook([](CDialog& d) -> int {
            CDialogDriver drive(d);
            drive.SetText(kCtlFontName, "Sketch");
            drive.PressOK();
            // The question is asked and answered inside PressOK, so by now No has taken effect.
            // The dialog is still open and the hook has to leave it with a cancel.
            EXPECT_FALSE(d.IsEnded());
            return IDCANCEL;
        });
        frame.SendCommand(cmdstate::kSaveAsFont);
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_OVERWRITE_QUESTION});
    }
    EXPECT_EQ(fs::last_write_time(root / "user" / "Sketch.osf"), before);
    {
        CScriptedAnswerer answers;
        answers.QueueAnswer(IDYES);
        CModalDialogHook hook(SavingAs("Sketch"));
        frame.SendCommand(cmdstate::kSaveAsFont);
    }
    EXPECT_GT(fs::file_size(root / "user" / "Sketch.osf"), size);
}

TEST_F(FontDesignDocTest, FrameChangesAndCellWidthsUndoAndRedo)
{
    DrawIn('B', 10, 0, 60, 0);
    // Kept as a plain number, since the cell itself moves when the frames widen and must come back
    // to this place on undo.
    const double cellBLeft = Cell('B').left;
    // Frames twice as wide: the character moves with its cell, undo brings both back.
    {
        CScriptedAnswerer answers;
        answers.QueueAnswer(IDYES);
        CModalDialogHook hook([](CDialog& d) -> int {
            CDialogDriver drive(d);
            // The dialog shows the width with both margins: 127 + 2 * 12.7 = 152.4. Typing 279.4
            // therefore stores 279.4 - 25.4 = 254, twice the opening width.
            EXPECT_STREQ(drive.Text(kCtlFrameWidth).c_str(), "152.40mm");
            drive.SetText(kCtlFrameWidth, "279.4");
            drive.PressOK();
            return d.IsEnded() ? IDOK : IDCANCEL;
        });
        doc.ToolState().curTool = kCmdFontGridEdit;
        frame.SendCommand(kCmdCharFrames1);
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_FONT_GRID_CHANGE_WARNING});
    }
    EXPECT_NEAR(doc.FontDesign().Font().m_frameWidth, 254.0, 1e-6);
    const std::vector<CShape*> shapes = Shapes();
    ASSERT_EQ(shapes.size(), 1u);
    const CDRect moved = shapes[0]->DisplayExtent();
    // Margin and line offset stay as they were, so the ink starts 12.7 + 10 = 22.7 from the left
    // of the cell at its new place.
    EXPECT_NEAR(moved.left, Cell('B').left + 12.7 + 10, 1e-6);
    doc.OnEditUndo();
    EXPECT_NEAR(doc.FontDesign().Font().m_frameWidth, 127.0, 1e-6);
    EXPECT_NEAR(Cell('B').left, cellBLeft, 1e-6);
    // The shapes are fetched again after the undo, because the pointers collected above need not
    // outlive it.
    ASSERT_EQ(Shapes().size(), 1u);
    EXPECT_NEAR(Shapes()[0]->DisplayExtent().left, cellBLeft + 12.7 + 10, 1e-6);
    doc.OnEditRedo();
    EXPECT_NEAR(doc.FontDesign().Font().m_frameWidth, 254.0, 1e-6);
    // Redo must bring the wider frames back without adding a second set of groups.
    EXPECT_EQ(doc.FontDesign().Font().FrameGroups().GetCount(), 224);

    // Cell widths from the character with 5 either side: B's ink is 50 wide.
    {
        CModalDialogHook hook([](CDialog& d) -> int {
            CDialogDriver drive(d);
            drive.Click(kCtlModeAbsolute);
            drive.Click(kCtlLeftAbsOn);
            drive.Click(kCtlRightAbsOn);
            // Switching on the absolute field opens it for typing, while the percent field of the
            // same side stays closed in this mode.
            EXPECT_TRUE(drive.IsEnabled(kCtlLeftAbs));
            EXPECT_FALSE(drive.IsEnabled(kCtlLeftPercent));
            drive.SetText(kCtlLeftAbs, "5");
            drive.SetText(kCtlRightAbs, "5");
            drive.PressOK();
            return d.IsEnded() ? IDOK : IDCANCEL;
        });
        frame.SendCommand(kCmdCharFrames2);
    }
    // The ink runs from 10 to 60, so the width becomes 5 + 50 + 5 = 60, whatever the old width of
    // 88.9 was.
    EXPECT_NEAR(doc.FontDesign().Font().FindGlyph('B')->m_advance, 60.0, 1e-6);
    // The tool keeps the mode chosen in the dialog after the command has ended.
    EXPECT_EQ(doc.Tools().Get<CFontDesignTools>().CellValues().mode, kCellModeAbsolute);
    doc.OnEditUndo();
    EXPECT_NEAR(doc.FontDesign().Font().FindGlyph('B')->m_advance, 88.9, 1e-6);
}

// The sheet is the Font Grid from the font's opening on, and follows new design frames.
TEST_F(FontDesignDocTest, TheSheetIsLaidOutOnTheFontGrid)
{
    // Font and sheet are held by reference, so each call of expectGrid compares the values of that
    // moment.
    const CKVFont& font = doc.FontDesign().Font();
    const CShPreset& sheet = doc.m_drawSet.m_sheet;
    auto expectGrid = [&](const char* when) {
        const double across = font.m_framesPerRow * (font.m_frameWidth + 2 * font.m_margin);
        const double up = font.m_rows * (font.m_frameHeight + 2 * font.m_margin);
        EXPECT_EQ(sheet.m_kind, kSheetFontDesign) << when;
        EXPECT_NEAR(sheet.m_width, across, 1e-9) << when;
        EXPECT_NEAR(sheet.m_height, up, 1e-9) << when;
        // The sheet's own size is unscaled, while the rectangle in the drawing is multiplied by
        // the drawing scale.
        EXPECT_NEAR(doc.m_sheetRect.Width(), across * doc.m_scale, 1e-9) << when;
    };
    expectGrid("opened");
    // A copy, because sheet is a reference and will show the new width after the command.
    const double openedWidth = sheet.m_width;
    CModalDialogHook hook([](CDialog& d) -> int {
        CDialogDriver drive(d);
        drive.SetText(kCtlFrameWidth, "279.4");
        drive.PressOK();
        return d.IsEnded() ? IDOK : IDCANCEL;
    });
    doc.ToolState().curTool = kCmdFontGridEdit;
    frame.SendCommand(kCmdCharFrames1);
    expectGrid("frames widened");
    // The grid check alone would also pass if the dialog had changed nothing, since font and sheet
    // would still agree.
    EXPECT_GT(sheet.m_width, openedWidth);
}

// The character-design box is there while the frames are selected on the Font Grid, unless the
// palette option keeps it away.
TEST_F(FontDesignDocTest, TheCharacterDesignBoxComesWithTheFrameSelection)
{
    for (const int option : {kPaletteFollowsState, kPaletteNever}) {
        frame.m_display.m_paletteOption = option;
        Select(kCmdFontGridEdit, kCmdDoesNothing);
        // With the option set to never, the same tool selection must leave the box away; leaving
        // the grid tool takes it away under either option.
        EXPECT_EQ(frame.m_fontDesignBox, option == kPaletteFollowsState) << option;
        Select(kCmdSelectObjects, kCmdDoesNothing);
        EXPECT_FALSE(frame.m_fontDesignBox) << option;
    }
}

TEST_F(FontDesignDocTest, DesignFrameValuesOutsideTheirLimitsAreRefused)
{
    // Limits are in the dialog's terms, with margins counted in. The frame width may run from 25.4
    // to 25.4 + 3 * 127 = 406.4, so 20 is too small; the base line ends at 12.7 + 50.8 = 63.5.
    struct Case {
        UINT control;
        const char* value;
        double lower, upper;
    } cases[] = {
        {kCtlFirstCode, "70000", 0, 65535},
        {kCtlBaseLine, "63.51", 12.7, 12.7 + 0.4 * 127},   // one hundredth beyond m + 0.4 H
        {kCtlFrameWidth, "20", 25.4, 25.4 + 3 * 127},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<double, double>> reports;
        CKVFontSettingsDlg dlg;
        dlg.Units = &doc.m_drawSet.m_units;
        // The dialog works on its own copy of the frame settings, so each case starts from the
        // document's values.
        dlg.m_font.CopyFrameSettings(doc.FontDesign().Font());
        CModalDialogHook hook([&](CDialog& d) -> int {
            // The limit report opens while PressOK of the settings dialog is still running, so
            // this hook is entered a second time. The report has to be recognised first, or it
            // would be driven as if it were the settings dialog.
            if (auto* report = dynamic_cast<CInvNoDlg*>(&d)) {
                reports.emplace_back(report->Lower, report->Upper);
                return IDOK;
            }
            CDialogDriver drive(d);
            drive.SetText(c.control, c.value);
            drive.PressOK();
            EXPECT_FALSE(d.IsEnded()) << c.value;
            return IDCANCEL;
        });
        dlg.DoModal();
        ASSERT_EQ(reports.size(), 1u) << c.value;
        EXPECT_NEAR(reports[0].first, c.lower, 1e-9) << c.value;
        EXPECT_NEAR(reports[0].second, c.upper, 1e-9) << c.value;
    }
    // A first character above the last is accepted here and taken the right way up by the font.
    CKVFontSettingsDlg dlg;
    dlg.Units = &doc.m_drawSet.m_units;
    dlg.m_font.CopyFrameSettings(doc.FontDesign().Font());
    CModalDialogHook hook([](CDialog& d) -> int {
        CDialogDriver drive(d);
        drive.SetText(kCtlFirstCode, "90");
        drive.SetText(kCtlLastCode, "65");
        drive.SetText(kCtlBaseLine, "63.5");
        drive.PressOK();
        return d.IsEnded() ? IDOK : IDCANCEL;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_font.m_firstCode, 90u);
    // The base line of 63.5 lies exactly on the upper limit and is accepted. It is stored without
    // the margin: 63.5 - 12.7 = 50.8.
    EXPECT_NEAR(dlg.m_font.m_baseLine, 50.8, 1e-9);
}

TEST_F(FontDesignDocTest, FramesAreSelectedAndWidthControlsDragged)
{
    Select(kCmdFontGridEdit, kCmdDoesNothing);
    EXPECT_EQ(frame.m_prompt, kPromptSelectFrames);
    const CDRect a = Cell('A');
    // A press and release 20 inside the lower left corner of A's cell make one click, which should
    // select that frame and leave its neighbour alone.
    Event(a.left + 20, a.bottom + 20, kEventLeftDown);
    Event(a.left + 20, a.bottom + 20, kEventLeftUp);
    EXPECT_TRUE(doc.FontDesign().Font().FindGlyph('A')->m_selected);
    EXPECT_FALSE(doc.FontDesign().Font().FindGlyph('B')->m_selected);

    // The width controls: A's marker is picked, moved 20 left, and undo gives the width back.
    frame.SendCommand(kCmdCharFrames3);
    EXPECT_EQ(doc.m_editState.designFramesShown, 1);
    EXPECT_EQ(doc.Tools().Get<CFontDesignTools>().WidthDrag().points.GetCount(), 1);
    // The marker stands at the character's width from its origin, at base line height: 12.7 + 88.9
    // across and 12.7 + 25.4 up from the cell corner.
    const CDPoint marker(a.left + 12.7 + 88.9, a.bottom + 12.7 + 25.4);
    Event(marker.x, marker.y, kEventLeftDown);
    Event(marker.x, marker.y, kEventLeftUp);
    // Step 2 means the marker has been picked and the next press places it; without that, the
    // following presses would test nothing.
    ASSERT_EQ(doc.ToolState().step, 2);
    Event(marker.x - 20, marker.y, kEventLeftDown);
    EXPECT_NEAR(doc.FontDesign().Font().FindGlyph('A')->m_advance, 68.9, 1e-6);
    // A drag past the character origin stops there.
    Event(marker.x - 20, marker.y, kEventLeftDown);
    Event(marker.x - 20, marker.y, kEventLeftUp);
    Event(marker.x - 500, marker.y, kEventLeftDown);
    EXPECT_NEAR(doc.FontDesign().Font().FindGlyph('A')->m_advance, 0.0, 1e-6);
    doc.OnEditUndo();
    // One undo takes back only the last placement, so the width is 68.9 and not the opening 88.9.
    EXPECT_NEAR(doc.FontDesign().Font().FindGlyph('A')->m_advance, 68.9, 1e-6);
    frame.SendCommand(kCmdEndCellWidth);
    EXPECT_EQ(doc.m_editState.designFramesShown, 0);

    // Ended at once, the controls give the picked characters back as the selected frames.
    Select(kCmdFontGridEdit, kCmdDoesNothing);
    Event(a.left + 20, a.bottom + 20, kEventLeftDown);
    Event(a.left + 20, a.bottom + 20, kEventLeftUp);
    frame.SendCommand(kCmdCharFrames3);
    // While the controls are shown the frame is not selected, so finding it selected after the end
    // command proves that the selection was given back.
    ASSERT_FALSE(doc.FontDesign().Font().FindGlyph('A')->m_selected);
    frame.SendCommand(kCmdEndCellWidth);
    EXPECT_TRUE(doc.FontDesign().Font().FindGlyph('A')->m_selected);
    EXPECT_FALSE(doc.FontDesign().Font().FindGlyph('B')->m_selected);

    // Another drawing tool puts the width controls away as it starts.
    frame.SendCommand(kCmdCharFrames3);
    ASSERT_EQ(doc.m_editState.designFramesShown, 1);
    Select(kToolSingleLine, kSettingsLine);
    EXPECT_EQ(doc.m_editState.designFramesShown, 0);
}

TEST_F(FontDesignDocTest, TextOnTheSheetSnapsToTheCharacterOriginOfItsFrame)
{
    // The inch frames: margin 12.7 and base line 25.4 above the inner bottom.
    const CDRect b = Cell('B');
    const CDPoint origin(b.left + 12.7, b.bottom + 12.7 + 25.4);
    const CDPoint inside(b.left + 60, b.top - 5);
    Select(kCmdDrawText, kCmdDoesNothing);
    // The snap call changes the point in place, so the tests work on a copy and keep the mouse
    // position for the second round.
    CDPoint at = inside;
    doc.OnMouseMoveSnap(at, m_view, nullptr, 0);
    EXPECT_NEAR(at.x, origin.x, 1e-9);
    EXPECT_NEAR(at.y, origin.y, 1e-9);
    // Other tools draw where the mouse is.
    Select(kCmdFontGridEdit, kCmdDoesNothing);
    // Set back to the mouse position; otherwise the second call would start from the origin found
    // by the first.
    at = inside;
    doc.OnMouseMoveSnap(at, m_view, nullptr, 0);
    EXPECT_NEAR(at.x, inside.x, 1e-9);
    EXPECT_NEAR(at.y, inside.y, 1e-9);
}

TEST_F(FontDesignDocTest, AddCharactersPlacesTheDefaultRangeAndUndoTakesThemAway)
{
    {
        CModalDialogHook hook([](CDialog& d) -> int {
            EXPECT_EQ(d.GetTemplateId(), static_cast<UINT>(kTemplateAddCharacters));
            // The picture goes beside the per-test folders, so clearing those does not remove it.
            SaveWindowImage(d, (TestOutputFolder("document") / "font_add_characters.png").string().c_str());
            CDialogDriver drive(d);
            EXPECT_STREQ(drive.Text(kCtlFromList).c_str(), "65  A");
            EXPECT_STREQ(drive.Text(kCtlToList).c_str(), "90  Z");
            drive.PressOK();
            return d.IsEnded() ? IDOK : IDCANCEL;
        });
        frame.SendCommand(cmdstate::kAddCharacters);
    }
    // One outline for each of A to Z, each in its own frame.
    ASSERT_EQ(Shapes().size(), 26u);
    const CDRect a = Cell('A');
    const CDRect first = Shapes()[0]->DisplayExtent();
    EXPECT_GE(first.left, a.left);
    EXPECT_LE(first.right, a.right);
    // Adding a character also replaces its opening width, so the single undo below has to restore
    // widths as well as remove outlines.
    EXPECT_NE(doc.FontDesign().Font().FindGlyph('A')->m_advance, 88.9);
    doc.OnEditUndo();
    EXPECT_TRUE(Shapes().empty());
    EXPECT_NEAR(doc.FontDesign().Font().FindGlyph('A')->m_advance, 88.9, 1e-9);
}

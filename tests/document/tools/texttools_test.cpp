// The text tools driven by scripted mouse events, with Text Entry answered by the test: placing
// a text, the template that follows the last settings, the layer picked in Text Entry,
// cancelling, the box, and text along a path on the side that was clicked.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/properties/propertyids.h"
#include "kinds/registerkinds.h"
#include "dialogs/text/textdlgids.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "platform/base/messageservice.h"
#include "platform/ui/dialog.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/drawing/layer.h"
#include "text/text.h"
#include "toolfixture.h"
#include "uistage.h"
#include "document/tools/tooldialogs.h"
#include "document/tools/doctoolcontext.h"

namespace {

// Drives the text tools in a real document by clicks, while a hook plays the user in the dialogs
// they open. A test selects a tool, installs a hook for the length of a block, clicks inside that
// block and then inspects the shapes, the templates in the drawing variables and what the frame
// was told. The hook must be in place before the click, because the dialog runs within it. Typed
// heights pass through the unit settings installed here, so the constructor fixes these first.
class TextToolTest : public ToolDocTest {
protected:
    TextToolTest()
    {
        stage = std::make_unique<UiStage>([this](unsigned id) { return doc.OnCmdMsg(id, nullptr); });
        // Heights are typed in millimetres.
        InstallUnitSettings(&settings);
        // Unit, precision, hidden unit name and decimal point are all fixed here, so that a typed
        // "8" or "9.000000" is read as that many millimetres whatever the defaults are.
        CUnits& units = doc.m_drawSet.m_units;
        units.Rebuild(FALSE);
        units.SelectLengthUnitByName("Millimetres");
        units.SelectLengthPrecisionByName("0.01");
        units.SetShowUnit(FALSE);
        units.SetDecimalChar('.');
        // A text's Properties run Text Entry, as the start-up arranges.
        RegisterShapeKinds();
    }
    // The installed pointer refers to a member, so it is withdrawn in the destructor's body, which
    // runs before the members are destroyed.
    ~TextToolTest() override { InstallUnitSettings(nullptr); }

    std::vector<CText*> Texts() const { return ShapesOf<CText>(); }

    // Answers Text Entry with the string; a height, when given, is set through Settings....
    ModalDialogHook Entering(const char* string, const char* height = nullptr)
    {
        // One hook serves two dialogs. Clicking Settings opens the second while the first is still
        // running, and the hook is entered again with another template id, which leads to the last
        // two lines. A null height never gets there through this hook, as Settings is then not
        // clicked. The strings are captured as pointers and must outlive the hook; the literals
        // passed by the tests do.
        return [string, height](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (d.GetTemplateId() == kTemplateTextEntry) {
                drive.SetText(kCtlTextEdit, string);
                if (height)
                    drive.Click(kCtlTextSettings);
                return IDOK;
            }
            drive.SetText(kCtlTextHeight, height);
            return IDOK;
        };
    }

    CKVUnitSettings settings;
    std::unique_ptr<UiStage> stage;
    CScriptedAnswerer answers;
};

TEST_F(TextToolTest, LinearTextTakesTheStartPointAndTheTemplateFollowsTheLastSettings)
{
    Select(kToolTextByVariable, kSettingsText);
    EXPECT_EQ(frame.m_prompt, 332);
    {
        CModalDialogHook hook(Entering("Hello", "8"));
        Click(10, 20);
    }
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_STREQ(texts[0]->m_string.c_str(), "Hello");
    EXPECT_DOUBLE_EQ(texts[0]->m_insertion.x, 10.0);
    EXPECT_DOUBLE_EQ(texts[0]->m_insertion.y, 20.0);
    EXPECT_EQ(texts[0]->GetLayer(), doc.CurrentLayer());
    EXPECT_FALSE(texts[0]->Characters().IsEmpty());
    EXPECT_DOUBLE_EQ(doc.m_drawVar.m_text.m_style.Style().m_height, 8.0);
    // The tool waits for the next start; the next text starts from the settings just used.
    EXPECT_EQ(doc.ToolState().step, 1);
    {
        // No height is given this time, so Settings stays closed and the 8.0 expected of the
        // second text can come from the template alone.
        CModalDialogHook hook(Entering("Next"));
        Click(50, 20);
    }
    texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_DOUBLE_EQ(texts[1]->m_style.Style().m_height, 8.0);

    // Two texts were placed by two clicks; a single undo takes back the second and leaves the
    // first.
    ASSERT_TRUE(doc.CanUndo());
    doc.OnEditUndo();
    EXPECT_EQ(Texts().size(), 1u);
}

// Text Entry opens on the current layer and lets the user pick another: the new text lies on
// the layer picked, the current layer stays, and the text's Properties show that layer again.
TEST_F(TextToolTest, ATextLiesOnTheLayerPickedInTextEntry)
{
    CLayerList& layers = doc.m_drawing.m_layers;
    CLayer* artwork = CLayerList::NewLayer("Artwork", "Artwork");
    CLayer* picked = CLayerList::NewLayer("Lettering", "Lettering");
    ASSERT_TRUE(artwork && picked);
    layers.AddLayer(artwork);
    layers.AddLayer(picked);
    // If the two layers shared an id, the checks below could not tell the picked layer from the
    // current one.
    ASSERT_NE(picked->m_id, artwork->m_id);
    const int current = artwork->m_id;
    // The layer list and the drawing variables both hold a current layer, and they are set
    // together so that they agree.
    layers.m_currentId = doc.m_drawVar.m_drawingLayer = current;
    // Gives an empty string when the combo box is missing or has no selection (an index of -1), so
    // a comparison with a layer name fails instead of reading an entry that is not there.
    const auto layerShown = [](CDialog& d) {
        CString name;
        if (auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(kCtlLayerCombo)); combo && combo->GetCurSel() >= 0)
            combo->GetLBText(combo->GetCurSel(), name);
        return std::string(name.c_str());
    };
    const std::string currentName = "Artwork";

    Select(kToolTextByVariable, kSettingsText);
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            EXPECT_EQ(layerShown(d), currentName);
            drive.SetText(kCtlTextEdit, "Elsewhere");
            auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(kCtlLayerCombo));
            // A start index of -1 makes the search cover the list from its first entry.
            if (combo)
                drive.SelectItem(kCtlLayerCombo, combo->FindStringExact(-1, picked->m_name.c_str()));
            return IDOK;
        });
        Click(10, 20);
    }
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetLayer(), picked->m_id);
    EXPECT_EQ(doc.CurrentLayer(), current);

    doc.Selection().RemoveAll();
    doc.Selection().AddShape(texts[0]);
    // Stays empty unless the hook runs, so the comparison after the block also proves that
    // Properties opened the dialog.
    std::string reopened;
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            reopened = layerShown(d);
            return IDOK;
        });
        doc.OnProperties();
    }
    EXPECT_EQ(reopened, std::string(picked->m_name.c_str()));
    texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetLayer(), picked->m_id);
}

TEST_F(TextToolTest, CancelledEntryAddsNothingAndLeavesTheTemplate)
{
    Select(kToolTextByVariable, kSettingsText);
    const double height = doc.m_drawVar.m_text.m_style.Style().m_height;
    {
        // Settings is accepted with a height of 3 while the Text Entry around it is cancelled. The
        // outer answer decides: the 3 must not reach the template, although its own dialog ended
        // with OK.
        CModalDialogHook hook([](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (d.GetTemplateId() == kTemplateTextEntry) {
                drive.SetText(kCtlTextEdit, "x");
                drive.Click(kCtlTextSettings);
                return IDCANCEL;
            }
            drive.SetText(kCtlTextHeight, "3");
            return IDOK;
        });
        Click(0, 0);
    }
    EXPECT_TRUE(Texts().empty());
    EXPECT_DOUBLE_EQ(doc.m_drawVar.m_text.m_style.Style().m_height, height);
    Event(0, 0, kEventCancel);
    EXPECT_EQ(frame.m_endTool, 1);
}

TEST_F(TextToolTest, BoxTextIsFittedBetweenItsThreeCorners)
{
    Select(kToolTextBox, kSettingsTextBox);
    EXPECT_EQ(frame.m_prompt, 333);
    Click(0, 0);
    EXPECT_EQ(frame.m_prompt, 334);
    Click(100, 0);
    EXPECT_EQ(frame.m_prompt, 335);
    // The box follows the pointer over the base edge.
    CDPoint pointer(120, 30);
    // The base edge runs from (0, 0) to (100, 0) and the pointer is at (120, 30). The ghost's
    // extent must reach x = 120, beyond the end of the base edge, and be 30 high.
    doc.OnMouseMoveSnap(pointer, m_view, nullptr, 1);
    ASSERT_NE(doc.Ghost(0), nullptr);
    CDRect box;
    ASSERT_TRUE(doc.Ghost(0)->GetStoredExtent(&box));
    EXPECT_NEAR(box.left, 0.0, 1e-6);
    EXPECT_NEAR(box.right, 120.0, 1e-6);
    EXPECT_NEAR(std::fabs(box.top - box.bottom), 30.0, 1e-6);
    {
        CModalDialogHook hook(Entering("BOX"));
        Click(100, 30);
    }
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    CDRect extent;
    texts[0]->GetStoredExtent(&extent);
    // The corners span 100 by 30. The letters need not fill the width exactly, so anything from 90
    // to 110 passes. No height was typed, so the one checked next does not come from the dialog.
    EXPECT_NEAR(extent.Width(), 100.0, 10.0);
    EXPECT_GT(texts[0]->m_style.Style().m_height, 10.0);
    EXPECT_EQ(frame.m_prompt, 333);
}

TEST_F(TextToolTest, TextAlongAPathStandsOnTheClickedSide)
{
    doc.AddNewShape(new CLine(CDPoint(0, 0), CDPoint(200, 0), &doc.m_drawVar.m_pen, &doc.m_noBrush, doc.CurrentLayer()), 1);
    Select(kToolTextAlongPath, kSettingsTextAlongPath);
    EXPECT_EQ(frame.m_prompt, 336);
    // The path lies on the x axis, so the sign of y is the side: the clicks fall at (100, 1) and
    // then at (100, -1).
    for (double side : {1.0, -1.0}) {
        {
            CModalDialogHook hook(Entering("PATH"));
            Click(100, side);
        }
        // The tool stays, asking for the next path.
        EXPECT_EQ(doc.ToolState().step, 1);
        EXPECT_EQ(frame.m_prompt, 336);
    }
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        CText* t = texts[i];
        EXPECT_EQ(t->m_kind, kTextOnPath);
        ASSERT_NE(t->GetPath(), nullptr);
        CDRect extent;
        t->GetStoredExtent(&extent);
        // The middle of the extent is compared, not its edges, so a letter that touches or
        // slightly crosses the line does not decide the result.
        const double middle = (extent.top + extent.bottom) / 2.0;
        if (i == 0)
            EXPECT_GT(middle, 0.0) << "clicked above";
        else
            EXPECT_LT(middle, 0.0) << "clicked below";
    }
}

TEST_F(TextToolTest, FitTextAlongPathNeedsExactlyOneText)
{
    // The selection has the right number of shapes but the wrong kind: one line and no text. No
    // click follows, as selecting the command is enough to bring the refusal.
    auto* line = new CLine(CDPoint(0, 0), CDPoint(50, 0), &doc.m_drawVar.m_pen, &doc.m_noBrush, doc.CurrentLayer());
    doc.AddNewShape(line, 1);
    doc.Selection().RemoveAll();
    doc.Selection().AddShape(line);
    Select(kToolFitTextAlongPath, kCmdDoesNothing);
    // The refusal (1077) beeps and ends the command at once.
    EXPECT_EQ(frame.m_beeps, 1);
    EXPECT_EQ(frame.m_endTool, 1);
    EXPECT_TRUE(Texts().empty());
}

// The characters of a text on a round guide stand outside it when the click was outside, and
// inside when it was inside: their middles lie, on average, off the guide's radius on the
// clicked side.
TEST_F(TextToolTest, TextOnArcsAndCirclesStandsOnTheClickedSide)
{
    const CShapePen& pen = doc.m_drawVar.m_pen;
    struct Case {
        const char* what;
        CShape* guide;
    };
    const Case cases[] = {
        {"arc", new CArc(CDPoint(0, 0), TRUE, 50.0, 0.0, 180.0, 0, &pen, &doc.m_noBrush, 0, doc.CurrentLayer())},
        {"clockwise arc",
         new CArc(CDPoint(0, 0), TRUE, 50.0, 180.0, 180.0, 1, &pen, &doc.m_noBrush, 0, doc.CurrentLayer())},
        {"circle", new CCircle(CDPoint(0, 0), 50.0, 0.0, 0, &pen, &doc.m_noBrush, doc.CurrentLayer())},
    };
    CShapeListD earlier;   // the guides and texts of the cases before, kept until the end
    for (const Case& c : cases) {
        // The shapes are noted in the other list before the drawing's own is emptied. Each case
        // then starts with its own guide alone, and the count of exactly two texts holds for every
        // round.
        earlier.AddTailList(&doc.m_drawing.m_shapes);
        doc.m_drawing.m_shapes.RemoveAll();
        doc.AddNewShape(c.guide, 1);
        Select(kToolTextAlongPath, kSettingsTextAlongPath);
        // The guides have a radius of 50 about the origin, so the clicks at (0, 58) and (0, 42)
        // lie 8 outside and 8 inside the curve at its top.
        for (double radius : {58.0, 42.0}) {
            CModalDialogHook hook(Entering("ROUND"));
            Click(0, radius);
        }
        auto texts = Texts();
        ASSERT_EQ(texts.size(), 2u) << c.what;
        for (size_t i = 0; i < 2; ++i) {
            double sum = 0.0;
            int count = 0;
            for (POSITION pos = texts[i]->Characters().GetHeadPosition(); pos;) {
                const CDRect e = texts[i]->Characters().GetNextShape(pos)->StoredExtent();
                // Distance from the centre of the guide to the middle of the character's extent. A
                // middle at (30, 40) gives 50 and lies on the guide; one at (0, 55) gives 55 and
                // lies outside.
                sum += std::hypot((e.left + e.right) / 2.0, (e.top + e.bottom) / 2.0);
                ++count;
            }
            // Stops the test before the division below if a text has no characters.
            ASSERT_GT(count, 0) << c.what;
            const double middle = sum / count;
            if (i == 0)
                EXPECT_GT(middle, 50.0) << c.what << ": clicked outside";
            else
                EXPECT_LT(middle, 50.0) << c.what << ": clicked inside";
        }
        Event(0, 0, kEventCancel);
    }
}

TEST_F(TextToolTest, PropertiesOfATextEditItAgainAsOneUndoableStep)
{
    // The text is built by hand, without a tool, so that the string and insertion point Properties
    // must start from are known.
    auto* text = new CText;
    text->m_string = "Before";
    text->m_insertion = CDPoint(5, 6);
    text->SetLayer(doc.CurrentLayer(), nullptr);
    text->Recalc();
    doc.AddNewShape(text, 1);
    doc.Selection().RemoveAll();
    doc.Selection().AddShape(text);
    {
        CModalDialogHook hook([](CDialog& d) -> int {
            CDialogDriver drive(d);
            EXPECT_STREQ(drive.Text(kCtlTextEdit).c_str(), "Before");
            drive.SetText(kCtlTextEdit, "After");
            return IDOK;
        });
        doc.OnProperties();
    }
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_STREQ(texts[0]->m_string.c_str(), "After");
    EXPECT_DOUBLE_EQ(texts[0]->m_insertion.x, 5.0);
    EXPECT_DOUBLE_EQ(texts[0]->m_insertion.y, 6.0);
    EXPECT_FALSE(texts[0]->Characters().IsEmpty());
    // One undo brings back the old string and keeps the text itself, so the edit is a step apart
    // from the adding of the shape. The list is read again afterwards, because the shape in the
    // drawing may be another object.
    doc.OnEditUndo();
    texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_STREQ(texts[0]->m_string.c_str(), "Before");
}

// The tool's settings command shows Text Settings on the tool's own template, always modal;
// OK stores it back, Cancel leaves it.
TEST_F(TextToolTest, SettingsCommandEditsTheTemplateOfTheCurrentTextTool)
{
    // The height is what the template must hold afterwards. With OK it is also the value typed; in
    // the cancelled case it is the height read beforehand, and 77 is typed so that a wrongly
    // stored value would show.
    struct Case {
        int tool, settings;
        CText* templ;
        int answer;
        double height;
    };
    const double before = doc.m_drawVar.m_boxText.m_style.Style().m_height;
    const Case cases[] = {
        {kToolTextByVariable, kSettingsText, &doc.m_drawVar.m_text, IDOK, 9.0},
        {kToolTextAlongPath, kSettingsTextAlongPath, &doc.m_drawVar.m_pathText, IDOK, 11.0},
        {kToolTextBox, kSettingsTextBox, &doc.m_drawVar.m_boxText, IDCANCEL, before},
    };
    for (const Case& c : cases) {
        Select(c.tool, c.settings);
        int shown = 0;
        CModalDialogHook hook([&](CDialog& d) -> int {
            ++shown;
            EXPECT_EQ(d.GetTemplateId(), static_cast<UINT>(kTemplateTextSettings));
            // The temporary string lives until the whole SetText call has ended, so the pointer
            // taken from it is valid there.
            CDialogDriver(d).SetText(kCtlTextHeight, c.answer == IDOK ? std::to_string(c.height).c_str() : "77");
            return c.answer;
        });
        doc.Tools().Get<CToolDialogs>().OnToolSettings(ContextOf(doc));
        EXPECT_EQ(shown, 1) << c.settings;
        // The height has been turned into text and read back, for example 9.0 as "9.000000", hence
        // the small tolerance.
        EXPECT_NEAR(c.templ->m_style.Style().m_height, c.height, 1e-9) << c.settings;
    }
}

// Fit Text Along Path puts the selected text on the path in its place, as one undoable step; a
// cancelled Text Entry keeps the command waiting for a path.
TEST_F(TextToolTest, FitTextAlongPathReplacesTheSelectedTextAndCanBeUndone)
{
    doc.AddNewShape(new CLine(CDPoint(0, 0), CDPoint(200, 0), &doc.m_drawVar.m_pen, &doc.m_noBrush, doc.CurrentLayer()), 1);
    auto* text = new CText;
    text->m_string = "FIT";
    text->m_insertion = CDPoint(10, 50);
    text->SetLayer(doc.CurrentLayer(), nullptr);
    text->Recalc();
    doc.AddNewShape(text, 1);
    doc.Selection().RemoveAll();
    doc.Selection().AddShape(text);
    Select(kToolFitTextAlongPath, kCmdDoesNothing);
    EXPECT_EQ(frame.m_prompt, 336);
    {
        // The first click finds the path but the entry is cancelled. The same click is then
        // repeated without selecting the command again, which works only if the selected text and
        // the step were kept.
        CModalDialogHook hook([](CDialog&) -> int { return IDCANCEL; });
        Click(100, 2);
    }
    EXPECT_EQ(doc.ToolState().step, 1);
    EXPECT_EQ(frame.m_prompt, 336);
    {
        // The entry must open with the string of the selected text. OK is answered without typing,
        // so the "FIT" checked later was carried over from it.
        CModalDialogHook hook([](CDialog& d) -> int {
            EXPECT_STREQ(CDialogDriver(d).Text(kCtlTextEdit).c_str(), "FIT");
            return IDOK;
        });
        Click(100, 2);
    }
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->m_kind, kTextOnPath);
    EXPECT_NE(texts[0]->GetPath(), nullptr);
    EXPECT_STREQ(texts[0]->m_string.c_str(), "FIT");
    // Unlike placing new text along a path, which asks for the next one, this command ends after a
    // single text.
    EXPECT_EQ(frame.m_endTool, 1);
    ASSERT_TRUE(doc.CanUndo());
    // A single undo must both remove the text on the path and restore the straight one; a count of
    // 0 or 2 would mean that the replacement was recorded in two steps.
    doc.OnEditUndo();
    texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->m_kind, kTextLinear);
    EXPECT_EQ(texts[0]->GetPath(), nullptr);
}

}  // namespace

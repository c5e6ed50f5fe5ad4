// The text tools driven through a fake tool context, without a document: where a text is
// placed and on which layer, the template that follows the last entry, the box's corners, and
// a selected text fitted to a path in its place.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/text/textdlg.h"
#include "dialogs/text/txtindlg.h"
#include "dialogs/tools/toolids.h"
#include "document/core/opentooldialog.h"
#include "document/tools/texttools.h"
#include "faketoolcontext.h"
#include "shapes/core/freeline.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"
#include "text/text.h"

namespace {

constexpr int kPromptTextStart = 332;
constexpr int kPromptBoxFirst = 333;
constexpr int kPromptBoxSecond = 334;
constexpr int kPromptBoxThird = 335;
constexpr int kPromptTextPath = 336;
constexpr int kMessageNoTextForPath = 1077;

class TextToolsFakeTest : public ::testing::Test {
protected:
    std::vector<CText*> Texts()
    {
        std::vector<CText*> out;
        for (POSITION pos = ctx.drawing.m_shapes.GetHeadPosition(); pos;)
            if (auto* t = dynamic_cast<CText*>(ctx.drawing.m_shapes.GetNextShape(pos)))
                out.push_back(t);
        return out;
    }
    // Text Entry answered with the string, at the height, on the layer (-1: as offered).
    void Entering(const char* string, double height, int layer = -1)
    {
        ctx.modal = [=, this](CDialog& d) -> int {
            auto& entry = dynamic_cast<CTxtInDlg&>(d);
            ++entries;
            entry.m_text.m_string = string;
            entry.m_text.m_style.EditStyle().m_height = height;
            if (layer >= 0)
                entry.m_text.SetLayer(layer, nullptr);
            return IDOK;
        };
    }

    CShapePen pen;
    CShapeBrush brush;
    FakeToolContext ctx;
    CTextTools tools;
    int entries = 0;
};

// A text starts where the click was and lies on the layer picked in Text Entry; the template
// takes the settings just used; a cancelled entry adds nothing; Cancel ends the tool.
TEST_F(TextToolsFakeTest, LinearTextTakesTheClickAndTheLayerPickedAndTheTemplateFollows)
{
    ctx.reference = CDPoint(3, 4);
    tools.OnPlaceText(ctx, false);
    EXPECT_EQ(ctx.prompts.back(), kPromptTextStart);
    EXPECT_DOUBLE_EQ(ctx.rubberFrom.x, 3.0);
    EXPECT_DOUBLE_EQ(ctx.rubberFrom.y, 4.0);
    EXPECT_EQ(ctx.step, 1);

    Entering("Hello", 8.0, 7);
    ctx.Press(CDPoint(10, 20));
    tools.OnPlaceText(ctx, false);
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_STREQ(texts[0]->m_string.c_str(), "Hello");
    EXPECT_DOUBLE_EQ(texts[0]->m_insertion.x, 10.0);
    EXPECT_DOUBLE_EQ(texts[0]->m_insertion.y, 20.0);
    EXPECT_EQ(ctx.layersAddedOn, std::vector<int>{7});
    EXPECT_DOUBLE_EQ(ctx.variables.m_text.m_style.Style().m_height, 8.0);
    EXPECT_EQ(ctx.waitDepth, 0);
    EXPECT_EQ(ctx.step, 1);   // waiting for the next start

    // Board text keeps its own template.
    const double boardHeight = ctx.variables.m_boardText.m_style.Style().m_height;
    ctx.modal = nullptr;   // Text Entry cancelled
    ctx.Press(CDPoint(50, 20));
    tools.OnPlaceText(ctx, true);
    EXPECT_EQ(Texts().size(), 1u);
    EXPECT_DOUBLE_EQ(ctx.variables.m_boardText.m_style.Style().m_height, boardHeight);
    EXPECT_EQ(ctx.step, 1);

    ctx.Press(CDPoint(0, 0), kEventCancel);
    tools.OnPlaceText(ctx, false);
    EXPECT_EQ(ctx.toolsEnded, 1);
    EXPECT_EQ(ctx.step, kFinishedStep);
}

// While the third corner is located the box stands on the base edge as a ghost that follows the
// pointer, beside the guide square to the edge; Cancel there starts the box again; the text is
// fitted between the three corners.
TEST_F(TextToolsFakeTest, BoxTextIsFittedBetweenItsCornersAndCancelStartsAgain)
{
    tools.OnDrawTextBox(ctx);
    EXPECT_EQ(ctx.prompts.back(), kPromptBoxFirst);
    ctx.Press(CDPoint(0, 0));
    tools.OnDrawTextBox(ctx);
    EXPECT_EQ(ctx.prompts.back(), kPromptBoxSecond);
    ctx.Press(CDPoint(100, 0));
    tools.OnDrawTextBox(ctx);
    EXPECT_EQ(ctx.prompts.back(), kPromptBoxThird);
    EXPECT_EQ(ctx.rubber, 45);
    ASSERT_EQ(ctx.GhostCount(), 2);
    EXPECT_NE(dynamic_cast<CPolyCurve*>(ctx.Ghost(0)), nullptr);
    const auto* guide = dynamic_cast<CFreeLine*>(ctx.Ghost(1));
    ASSERT_NE(guide, nullptr);
    EXPECT_NEAR(guide->SideOfPoint(100, 50), 0.0, 1e-9);

    ctx.Press(CDPoint(0, 0), kEventCancel);
    tools.OnDrawTextBox(ctx);
    EXPECT_EQ(ctx.GhostCount(), 0);
    EXPECT_EQ(ctx.step, 1);
    EXPECT_EQ(ctx.prompts.back(), kPromptBoxFirst);

    for (const CDPoint& p : {CDPoint(0, 0), CDPoint(100, 0)}) {
        ctx.Press(p);
        tools.OnDrawTextBox(ctx);
    }
    Entering("BOX", 1.0);
    ctx.Press(CDPoint(100, 30));
    tools.OnDrawTextBox(ctx);
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    CDRect extent;
    texts[0]->GetStoredExtent(&extent);
    EXPECT_NEAR(extent.Width(), 100.0, 10.0);
    EXPECT_GT(texts[0]->m_style.Style().m_height, 10.0);
    EXPECT_EQ(ctx.step, 1);
}

// Fit Text Along Path refuses a selection that is not one text; with one, the text is put on the
// clicked path in its place and stays selected.
TEST_F(TextToolsFakeTest, FitAlongPathNeedsOneTextAndReplacesIt)
{
    auto* line = new CLine(CDPoint(0, 0), CDPoint(200, 0), &pen, &brush, ctx.CurrentLayer());
    ctx.AddSelected(line);
    tools.OnPlaceTextAlongPath(ctx, true);
    EXPECT_EQ(ctx.messages, std::vector<int>{kMessageNoTextForPath});
    EXPECT_EQ(ctx.toolsEnded, 1);

    auto* text = new CText;
    text->m_string = "FIT";
    text->SetLayer(ctx.CurrentLayer(), nullptr);
    text->Recalc();
    ctx.selection.RemoveAll();
    ctx.AddSelected(text);
    ctx.step = 0;
    tools.OnPlaceTextAlongPath(ctx, true);
    EXPECT_EQ(ctx.prompts.back(), kPromptTextPath);
    ctx.modal = [](CDialog&) { return IDOK; };
    ctx.pickDistance = 5.0;
    ctx.Press(CDPoint(100, 2));
    tools.OnPlaceTextAlongPath(ctx, true);
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0], text);
    EXPECT_EQ(texts[0]->m_kind, kTextOnPath);
    EXPECT_NE(texts[0]->GetPath(), nullptr);
    EXPECT_STREQ(texts[0]->m_string.c_str(), "FIT");
    EXPECT_TRUE(ctx.selection.ContainsShape(texts[0]));
    EXPECT_TRUE(ctx.replaced.ContainsShape(text));
    EXPECT_EQ(ctx.toolsEnded, 2);
}

// The settings command edits the template of its own tool; a cancelled dialog leaves it.
TEST_F(TextToolsFakeTest, TextSettingsEditTheTemplateOfTheirTool)
{
    ctx.modal = [](CDialog& d) {
        dynamic_cast<CTextDlg&>(d).m_text.m_style.EditStyle().m_height = 12.0;
        return IDOK;
    };
    EXPECT_EQ(CTextTools::ShowTextSettings(ctx, kSettingsTextAlongPath), kToolDialogApplied);
    EXPECT_DOUBLE_EQ(ctx.variables.m_pathText.m_style.Style().m_height, 12.0);
    const double before = ctx.variables.m_boxText.m_style.Style().m_height;
    ctx.modal = nullptr;
    EXPECT_EQ(CTextTools::ShowTextSettings(ctx, kSettingsTextBox), IDCANCEL);
    EXPECT_DOUBLE_EQ(ctx.variables.m_boxText.m_style.Style().m_height, before);
}

}  // namespace

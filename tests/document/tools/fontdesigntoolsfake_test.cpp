// The font design tools driven through a fake tool context, without a document: the commands
// leave a drawing that is not a font alone, a new font shows its grid, frames are picked with
// the keys and buttons, the width controls end on a click off every marker, and Add Characters
// and Character Cell Adjustment hand back what their dialogs decided.
#include <gtest/gtest.h>

#include <functional>

#include "dialogs/text/fontdesigndlg.h"
#include "dialogs/text/textdlgids.h"
#include "document/core/cmdstateids.h"
#include "document/core/docids.h"
#include "document/tools/fontdesigntoolids.h"
#include "document/tools/fontdesigntools.h"
#include "faketoolcontext.h"
#include "platform/ui/dialog.h"
#include "shell/commandids.h"
#include "text/fontdesignids.h"
#include "text/text.h"

namespace {

class FontDesignFakeTest : public ::testing::Test {
protected:
    // A new font: the default frames with empty glyphs.
    void BeginNewFont()
    {
        CText empty;
        empty.m_style.EditStyle().m_ownFont = 1;
        ASSERT_EQ(tools.BeginFontDesign(ctx, empty), 0);
    }
    CKVFont& Font() { return ctx.fontDesign.Font(); }
    CDPoint InCell(UINT code)
    {
        CDRect cell;
        Font().GetGlyphCell(Font().FindGlyph(code), &cell);
        return CDPoint(cell.left + 20, cell.bottom + 20);
    }
    // One click of the frame tool: press and release at the point.
    void ClickFrame(const CDPoint& at, int press, bool shift = false, bool ctrl = false)
    {
        ctx.shift = shift;
        ctx.ctrl = ctrl;
        ctx.Press(at, press);
        tools.FrameSelectTool(ctx);
        ctx.Press(at, press == kEventRightDown ? kEventRightUp : kEventLeftUp);
        tools.FrameSelectTool(ctx);
    }

    FakeToolContext ctx;
    CFontDesignTools tools;
};

TEST_F(FontDesignFakeTest, CommandsLeaveADrawingThatIsNotAFontAlone)
{
    using Entry = std::function<void(CFontDesignTools&, CToolContext&)>;
    const struct {
        const char* name;
        Entry run;
    } commands[] = {
        {"save as font", [](CFontDesignTools& t, CToolContext& c) { t.OnSaveAsFont(c); }},
        {"frames", [](CFontDesignTools& t, CToolContext& c) { t.OnAdjustDesignFrames(c); }},
        {"cells", [](CFontDesignTools& t, CToolContext& c) { t.OnAdjustCharacterCells(c); }},
        {"add characters", [](CFontDesignTools& t, CToolContext& c) { t.OnAddCharacters(c); }},
        {"width controls", [](CFontDesignTools& t, CToolContext& c) { t.OnWidthControlsOn(c); }},
        {"end width controls", [](CFontDesignTools& t, CToolContext& c) { t.OnEndWidthControls(c); }},
    };
    int dialogs = 0;
    ctx.modal = [&dialogs](CDialog&) {
        ++dialogs;
        return IDOK;
    };
    for (const auto& c : commands) {
        c.run(tools, ctx);
        EXPECT_EQ(dialogs, 0) << c.name;
        EXPECT_FALSE(ctx.widthControls) << c.name;
        EXPECT_TRUE(ctx.commands.empty()) << c.name;
        EXPECT_TRUE(ctx.toolsSet.empty()) << c.name;
        EXPECT_EQ(ctx.toolsEnded, 0) << c.name;
        EXPECT_EQ(ctx.fontUndoSteps, 0) << c.name;
    }
}

TEST_F(FontDesignFakeTest, ANewFontShowsItsGridWithoutShapesOrUndo)
{
    BeginNewFont();
    EXPECT_TRUE(ctx.fontDesign.IsShown());
    EXPECT_EQ(Font().FrameGroups().GetCount(), 224);
    EXPECT_FALSE(ctx.drawing.m_shapes.HasShapes());
    EXPECT_EQ(ctx.undoStepsDropped, 1);
    EXPECT_EQ(ctx.waitDepth, 0);
}

TEST_F(FontDesignFakeTest, SaveAsFontIsTheToolWhileItRunsAndShowsItsOwnWaitPrompt)
{
    BeginNewFont();
    ctx.tool = kCmdSelectATool;
    for (const int answer : {IDCANCEL, IDOK}) {
        ctx.toolsSet.clear();
        ctx.waitPrompts.clear();
        std::vector<int> toolsAtDialog;
        ctx.modal = [&](CDialog&) {
            toolsAtDialog = ctx.toolsSet;
            return answer;
        };
        tools.OnSaveAsFont(ctx);
        EXPECT_EQ(toolsAtDialog, std::vector<int>{cmdstate::kSaveAsFont}) << answer;
        EXPECT_EQ(ctx.toolsSet, (std::vector<int>{cmdstate::kSaveAsFont, kCmdSelectATool})) << answer;
        EXPECT_EQ(ctx.waitPrompts, answer == IDOK ? std::vector<int>{IDS_CREATING_FONT} : std::vector<int>{})
            << answer;
        EXPECT_EQ(ctx.waitDepth, 0);
    }
}

TEST_F(FontDesignFakeTest, FramesArePickedByClicksWithTheKeysAndButtons)
{
    BeginNewFont();
    tools.FrameSelectTool(ctx);
    EXPECT_EQ(ctx.prompts.back(), kPromptSelectFrames);
    ASSERT_EQ(ctx.step, 1);
    EXPECT_TRUE(ctx.dragsAsked);
    // Each row: the click on a cell, and which of A and B are selected after it.
    const struct {
        const char* name;
        UINT code;
        int press;
        bool shift, ctrl;
        bool a, b;
    } clicks[] = {
        {"a plain click picks A", 'A', kEventLeftDown, false, false, true, false},
        {"another plain click picks B alone", 'B', kEventLeftDown, false, false, false, true},
        {"shift adds A", 'A', kEventLeftDown, true, false, true, true},
        {"ctrl toggles B off", 'B', kEventLeftDown, false, true, true, false},
        {"the right button adds B as shift does", 'B', kEventRightDown, false, false, true, true},
    };
    for (const auto& c : clicks) {
        ClickFrame(InCell(c.code), c.press, c.shift, c.ctrl);
        EXPECT_EQ(ctx.step, 1) << c.name;
        EXPECT_EQ(Font().FindGlyph('A')->m_selected != 0, c.a) << c.name;
        EXPECT_EQ(Font().FindGlyph('B')->m_selected != 0, c.b) << c.name;
    }
    // A cancel ends the tool.
    ctx.Press(InCell('A'), kEventCancel);
    tools.FrameSelectTool(ctx);
    EXPECT_EQ(ctx.toolsEnded, 1);
}

TEST_F(FontDesignFakeTest, TheWidthControlsEndOnAClickOffTheMarkersAndTheirPicksBecomeTheFrames)
{
    BeginNewFont();
    tools.FrameSelectTool(ctx);
    ClickFrame(InCell('A'), kEventLeftDown);
    const auto widthControlsOn = [this] {
        tools.OnWidthControlsOn(ctx);
        EXPECT_TRUE(ctx.widthControls);
        EXPECT_EQ(tools.WidthDrag().points.GetCount(), 1);   // A's marker
        EXPECT_EQ(ctx.step, 0);
        // The frame tool now runs the width controls.
        tools.FrameSelectTool(ctx);
        EXPECT_EQ(ctx.prompts.back(), kPromptWidthControl);
    };
    // With Shift a click off every marker ends the controls at once; A's marker stays picked,
    // so A's frame stays selected.
    widthControlsOn();
    ClickFrame(InCell('C'), kEventLeftDown, true);
    EXPECT_FALSE(ctx.widthControls);
    EXPECT_TRUE(tools.WidthDrag().points.IsEmpty());
    EXPECT_TRUE(Font().FindGlyph('A')->m_selected);
    // A plain click forgets the picked markers; the next one ends the controls with no frame
    // selected.
    widthControlsOn();
    ClickFrame(InCell('C'), kEventLeftDown);
    EXPECT_TRUE(ctx.widthControls);
    EXPECT_TRUE(tools.WidthDrag().points.IsEmpty());
    ClickFrame(InCell('C'), kEventLeftDown);
    EXPECT_FALSE(ctx.widthControls);
    EXPECT_FALSE(Font().FindGlyph('A')->m_selected);
    EXPECT_EQ(ctx.commands, std::vector<int>(4, kCmdFontGridEdit));
    EXPECT_EQ(ctx.fontUndoSteps, 0);
}

TEST_F(FontDesignFakeTest, AddCharactersRunsAsItsOwnToolAndACancelChangesNothing)
{
    BeginNewFont();
    ctx.modal = [](CDialog& d) {
        EXPECT_EQ(d.GetTemplateId(), static_cast<UINT>(kTemplateAddCharacters));
        return IDCANCEL;
    };
    tools.OnAddCharacters(ctx);
    EXPECT_EQ(ctx.toolsEnded, 1);
    EXPECT_EQ(ctx.toolsSet, (std::vector<int>{cmdstate::kAddCharacters, kCmdSelectATool}));
    EXPECT_EQ(ctx.fontUndoSteps, 0);
    EXPECT_FALSE(ctx.drawing.m_shapes.HasShapes());

    // A full drawing takes none: no dialog, no tool.
    ctx.full = true;
    ctx.toolsSet.clear();
    tools.OnAddCharacters(ctx);
    EXPECT_TRUE(ctx.toolsSet.empty());
    EXPECT_EQ(ctx.toolsEnded, 1);
}

TEST_F(FontDesignFakeTest, DynamicCellWidthsHandOverToTheWidthControls)
{
    BeginNewFont();
    ctx.modal = [](CDialog& d) {
        dynamic_cast<CKVCharWidthDlg&>(d).m_mode = kCellModeDynamic;
        return IDOK;
    };
    tools.OnAdjustCharacterCells(ctx);
    EXPECT_EQ(tools.CellValues().mode, kCellModeDynamic);
    EXPECT_EQ(ctx.commands, std::vector<int>{kCmdCharFrames3});
    EXPECT_EQ(ctx.undoStepsDropped, 1);   // only the one of the new font
    EXPECT_EQ(ctx.fontUndoSteps, 0);
}

} // namespace

// The tool option dialogs driven through a fake tool context, without a document: what OK and
// Cancel of a modal dialog do to the values and the tool, when the display options show the
// dialog, and which family's dialog state records the running tool.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "dialogs/tools/toolids.h"
#include "document/core/opentooldialog.h"
#include "document/settings/drawdisplay.h"
#include "document/tools/roundtools.h"
#include "document/tools/tooldialogs.h"
#include "faketoolcontext.h"

namespace {

class ToolDialogsFakeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        display.m_modalDialogs = 1;
        ctx.display = &display;
        ctx.settingsTool = kSettingsLine;
        ctx.tool = kToolSingleLine;
        ctx.makeDialog = [this](int) {
            ++made;
            return withDialog ? std::make_unique<CKVDialog>(kSettingsLine) : nullptr;
        };
    }

    CDrawDisplay display;
    FakeToolContext ctx;
    CToolDialogs dialogs;
    bool withDialog = true;
    int made = 0;
};

TEST_F(ToolDialogsFakeTest, ModalOkTakesTheValuesAndBringsTheToolBackCancelLeavesThem)
{
    using Exchanges = std::vector<std::pair<int, bool>>;
    ctx.modal = [](CDialog&) { return IDCANCEL; };
    dialogs.OnToolSettings(ctx);
    EXPECT_EQ(ctx.exchanges, (Exchanges{{kSettingsLine, false}}));   // filled, never read back
    EXPECT_TRUE(ctx.settingsReapplied.empty());

    ctx.exchanges.clear();
    ctx.modal = [](CDialog&) { return IDOK; };
    dialogs.OnToolSettings(ctx);
    EXPECT_EQ(ctx.exchanges, (Exchanges{{kSettingsLine, false}, {kSettingsLine, true}}));
    EXPECT_EQ(ctx.settingsReapplied, std::vector<bool>{true});   // the drawing changed

    // A settings command without a dialog shows nothing and applies nothing.
    withDialog = false;
    ctx.exchanges.clear();
    EXPECT_EQ(dialogs.Show(ctx), kToolDialogNotApplied);
    EXPECT_TRUE(ctx.exchanges.empty());
    EXPECT_TRUE(CToolDialogs::RunDialog(ctx, kSettingsLine));   // nothing to refuse
    EXPECT_FALSE(dialogs.DialogOnScreen());
}

TEST_F(ToolDialogsFakeTest, TheDisplayOptionsAndTheEventDecideWhetherTheDialogIsOffered)
{
    withDialog = false;   // only whether it was asked for counts here
    struct Case {
        int modal, autoPopUp;
        bool starting;
        int event;
        bool shown;
    };
    const Case cases[] = {
        {1, 0, true, kEventLeftDown, false},    // modal, never popped up
        {1, 1, true, kEventLeftDown, true},     // modal, popped up at the start
        {1, 1, false, kEventLeftDown, false},
        {0, 0, false, kEventLeftDown, true},    // on screen, shown at every step
        {0, 1, false, kEventLeftDown, false},
        {0, 1, true, kEventLeftDown, true},
        {0, 0, true, kEventReapply, false},     // coming back from an applied dialog
        {0, 0, true, kEventStartStep, false},
    };
    for (const Case& c : cases) {
        display.m_modalDialogs = c.modal;
        display.m_autoPopUp = c.autoPopUp;
        ctx.event = c.event;
        made = 0;
        dialogs.Offer(ctx, c.starting);
        EXPECT_EQ(made > 0, c.shown) << c.modal << c.autoPopUp << c.starting << " event " << c.event;
    }
    // A fresh start takes the event as handled.
    EXPECT_EQ(ctx.event, kEventNone);
}

TEST_F(ToolDialogsFakeTest, TheRunningToolIsRecordedInItsFamilysDialogState)
{
    CCircleDlgState& circle = ctx.Tools().Get<CRoundTools>().CircleDlgState();
    circle.m_radius.Set(0, 0, 0);
    ctx.settingsTool = kSettingsCircle;
    ctx.tool = kToolCircleCentrePoint;
    dialogs.RememberState(ctx);
    EXPECT_EQ(circle.m_radius, (CFreeField{1, 1, 1}));

    // A settings id of no such family leaves it alone.
    circle.m_radius.Set(0, 0, 0);
    ctx.settingsTool = kSettingsStar;
    dialogs.RememberState(ctx);
    EXPECT_EQ(circle.m_radius, (CFreeField{0, 0, 0}));
}

} // namespace

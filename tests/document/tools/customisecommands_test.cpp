// The Setup menu's customise commands driven as a user drives them: the values each dialog
// shows, edits, Set Defaults, OK and Cancel, refusals, and the display settings afterwards.
#include <functional>
#include <vector>

#include "dialogs/setup/highlightopt.h"
#include "document/tools/setupids.h"
#include "foundation/unitsettings.h"
#include "platform/base/messageservice.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "toolfixture.h"

namespace {

constexpr UINT kMsgInvalidValue = 20160;
constexpr COLORREF kMagenta = RGB(255, 0, 255);

class CustomiseCommandTest : public ToolDocTest {
protected:
    CustomiseCommandTest() { InstallUnitSettings(&unitSettings); }
    ~CustomiseCommandTest() override { InstallUnitSettings(nullptr); }

    void Run(UINT command, const std::function<int(CDialog&, CDialogDriver&)>& script)
    {
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            return script(d, drive);
        });
        frame.SendCommand(command);
    }

    CDrawDisplay& display = frame.m_display;
    CKVUnitSettings unitSettings;
    CScriptedAnswerer answers;
};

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
        drive.Click(kCtlMarqueeRotate);
        drive.Click(kCtlMarqueeAspectLeft);
        drive.Click(kCtlMarqueeDrag);
        drive.SetText(kCtlMarqueeHandleSize, "11");
        drive.PressOK();
        EXPECT_TRUE(d.IsEnded());
        return IDOK;
    });
    EXPECT_EQ(display.m_rotateHandle, 0);
    EXPECT_EQ(display.m_aspectButton, 1);
    EXPECT_EQ(display.m_dragOperation, 1);
    EXPECT_EQ(display.m_handleSize, 11);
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
    const Case cases[] = {
        {nullptr, true, IDOK, 7, kMagenta, {}},
        {"big", false, IDCANCEL, 3, RGB(1, 2, 3), {kMsgInvalidValue}},
        {nullptr, true, IDCANCEL, 3, RGB(1, 2, 3), {}},
    };
    for (const Case& c : cases) {
        display.SetDefaults();
        display.m_handleSize = 3;
        display.m_handleMargin = 5;
        display.m_selGroupsColour = RGB(1, 2, 3);
        answers.Clear();
        Run(setupcmd::kMarquee, [&](CDialog& d, CDialogDriver& drive) {
            if (c.defaults)
                drive.Click(kCtlMarqueeDefaults);
            if (c.size)
                drive.SetText(kCtlMarqueeHandleSize, c.size);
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

}  // namespace

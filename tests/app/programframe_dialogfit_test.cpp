// Every dialog the frame can open fits a 1024 x 768 screen, with room left for a desktop's panel
// and the window manager's title bar: each dialog template built as it would show, and each
// dialog that a command of the menus, the tool bar or the tool boxes opens in the real frame,
// after its own start-up has filled, hidden and shown its controls. The test runs on an
// offscreen screen of that size (see the test's entry in CMakeLists.txt).
#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "platform/base/frameworkids.h"
#include "platform/base/messageservice.h"
#include "platform/base/resourcedata.h"
#include "platform/ui/cwnd_p.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "shell/tooltables.h"
#include "tests/app/programframe_fixture.h"

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// What a desktop takes from such a screen around a dialog: its panel and the dialog's title bar
// and borders.
constexpr int kPanelHeight = 40;
constexpr int kTitleBarHeight = 32;
constexpr int kBorderWidth = 8;
constexpr UINT kTextSettingsTemplate = 20251;

// Commands not sent: ending the program or its windows, the print preview (a mode of the
// frame, not a dialog), and those left out of this program (help, switching to another edition
// or partner program).
constexpr UINT kNotSent[] = {
    ID_APP_EXIT, ID_FILE_CLOSE, ID_FILE_PRINT_PREVIEW,
    57667, 57668, 57669, 57670, 57671,
    33316, 33317, 33318, 33319, 33329, 33386,
    33709, 33711, 33713, 33720,
    33794, 33795, 33796, 33797, 33798, 33799, 33800, 33801, 33802, 33803,
};

// Templates that, built whole, pass the screen: each still waits for a layout of its own for a
// small screen, or shows only one of its pages or control sets at a time, which its dialog
// class chooses. A template listed here that fits fails the test, so the list only shrinks.
constexpr UINT kNotYetFitted[] = {
    20262, 20306,                          // Fill Settings: one page per kind of fill
    20287, 20290,                          // Colour Management, Bitmap Properties
    20293,                                 // the device description: a plotter's groups alone outgrow the screen
    20307,                                 // Layout: one set of fields per kind of sheet
};

bool NotYetFitted(UINT id)
{
    return std::find(std::begin(kNotYetFitted), std::end(kNotYetFitted), id) != std::end(kNotYetFitted);
}

struct Fit {
    QSize size;
    bool fits = true;
};

// The size a dialog shows with once its start-up has run, measured against the screen's work area.
Fit Measure(QWidget* dialog)
{
    if (QLayout* layout = dialog->layout()) layout->activate();
    dialog->adjustSize();
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    const QSize size = dialog->size();
    return {size, size.width() + 2 * kBorderWidth <= area.width() &&
                      size.height() + kTitleBarHeight + kBorderWidth + kPanelHeight <= area.height()};
}

std::string Describe(UINT id, const QSize& size)
{
    return "\n  dialog " + std::to_string(id) + ": " + std::to_string(size.width()) + " x " +
           std::to_string(size.height());
}

void CollectMenu(const CMenu& menu, std::set<UINT>& ids)
{
    for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i) {
        if (const CMenu* sub = menu.GetSubMenu(i)) {
            CollectMenu(*sub, ids);
            continue;
        }
        const UINT id = menu.GetMenuItemID(i);
        if (id != 0 && id != 0xFFFFFFFFu) ids.insert(id);
    }
}

class DialogFit : public ProgramFrameTest {
protected:
    void SetUp() override
    {
        const QRect screen = QApplication::primaryScreen()->geometry();
        ASSERT_EQ(screen.size(), QSize(kScreenWidth, kScreenHeight))
            << "run with QT_QPA_PLATFORM=offscreen:configfile=tests/app/screen_1024x768.json";
        ProgramFrameTest::SetUp();
    }
};

TEST_F(DialogFit, EveryTemplateFitsTheScreen)
{
    std::ostringstream tooLarge;
    std::ostringstream nowFits;
    int built = 0;
    for (const EmbeddedResource& r : EmbeddedResources()) {
        const std::string_view name = r.name;
        if (!name.starts_with("dialogs/") || !name.ends_with(".txt")) continue;
        const UINT id = static_cast<UINT>(std::stoul(std::string(name.substr(8))));
        CDialog dialog(id, &Frame());
        ASSERT_TRUE(dialog.Create(id, &Frame())) << id;
        ++built;
        QWidget* w = ui_detail::WidgetOf(&dialog);
        const Fit fit = Measure(w);
        if (!fit.fits && !NotYetFitted(id)) tooLarge << Describe(id, fit.size);
        if (fit.fits && NotYetFitted(id)) nowFits << " " << id;
        dialog.DestroyWindow();
    }
    EXPECT_GT(built, 100);
    EXPECT_EQ(tooLarge.str(), "") << "too large for a " << kScreenWidth << " x " << kScreenHeight << " screen";
    EXPECT_EQ(nowFits.str(), "") << "fit now: take them off the list";
}

TEST_F(DialogFit, EveryDialogTheFrameOpensFitsTheScreen)
{
    std::set<UINT> commands;
    ASSERT_NE(Frame().GetMenu(), nullptr);
    CollectMenu(*Frame().GetMenu(), commands);
    for (int i = 0; i < Frame().ToolBar().GetCount(); ++i)
        if (const UINT id = Frame().ToolBar().GetItemID(i); id != 0) commands.insert(id);
    for (int box = 0; box < kToolBoxCount; ++box) {
        CKVTools& tools = Frame().Box(box);
        if (!tools.IsWindow()) continue;
        CKVToolTableHeader header;
        std::vector<CKVToolGroup> groups;
        ASSERT_TRUE(ParseToolTable(tools.GetTable(), header, groups)) << box;
        for (const CKVToolGroup& group : groups)
            for (const CKVToolEntry& tool : group.tools)
                if (tool.option != kToolNoOption && tool.option != kToolBlank && tool.option > 0)
                    commands.insert(static_cast<UINT>(tool.option));
    }
    for (UINT id : kNotSent) commands.erase(id);

    std::map<UINT, QSize> tooLarge;
    std::set<UINT> opened;
    CScriptedAnswerer answers;
    CModalDialogHook hook([&](CDialog& dialog) {
        // The common dialogs (files, colours, fonts, printers) are the toolkit's own.
        QWidget* w = ui_detail::WidgetOf(&dialog);
        if (w == nullptr) return IDCANCEL;
        const UINT id = dialog.GetTemplateId();
        opened.insert(id);
        if (const Fit fit = Measure(w); !fit.fits) tooLarge.emplace(id, fit.size);
        if (id == kTextSettingsTemplate) w->grab().save(QString(OSTRELA_TEST_OUTPUT) + "/text_settings_1024x768.png");
        return IDCANCEL;
    });
    std::ostringstream modeless;
    for (UINT command : commands) {
        Frame().SendMessage(WM_COMMAND, command);
        // A dialog left open without a modal run (a modeless one) shows where it is placed.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || top == ui_detail::WidgetOf(&Frame()) || !top->isWindow()) continue;
            if (!QApplication::primaryScreen()->availableGeometry().contains(top->frameGeometry()))
                modeless << "\n  window of command " << command;
        }
        Frame().SendMessage(WM_KEYDOWN, VK_ESCAPE);
    }
    EXPECT_GT(opened.size(), 20u);
    EXPECT_TRUE(opened.count(kTextSettingsTemplate)) << "Text Settings did not open";
    std::ostringstream listed;
    for (const auto& [id, size] : tooLarge) listed << Describe(id, size);
    EXPECT_EQ(listed.str(), "") << "too large for a " << kScreenWidth << " x " << kScreenHeight << " screen";
    EXPECT_EQ(modeless.str(), "");
}

}  // namespace

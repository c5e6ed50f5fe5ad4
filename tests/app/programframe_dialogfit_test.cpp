// Every dialog the frame can open fits a 1024 x 768 screen, with room left for a desktop's panel
// and the window manager's title bar: each dialog template built as it would show, and each
// dialog that a command of the menus, the tool bar or the tool boxes opens in the real frame,
// after its own start-up has filled, hidden and shown its controls. The test runs on an
// offscreen screen of that size (see the test's entry in CMakeLists.txt).
#include <QApplication>
#include <QDir>
#include <QImage>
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
#include "shapes/bitmaps/osbitmap.h"
#include "document/core/cmdstateids.h"
#include "document/core/docids.h"
#include "platform/ui/controls.h"
#include "platform/ui/cwnd_p.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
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
    20287,                                 // Colour Management
    20307,                                 // Layout: one set of fields per kind of sheet
};

// The dialogs that open from other dialogs or from a tool's pick, not from a command.
constexpr UINT kCncDevicesCommand = 33155;
constexpr UINT kDeviceListTemplate = 220;
constexpr UINT kDeviceCreateNew = 470;
constexpr UINT kDeviceTypeBox = 1055;
constexpr UINT kDeviceSpecTemplate = 20293;
constexpr UINT kReduceColoursCommand = 33468;
constexpr UINT kColourManagementTemplate = 20287;
constexpr UINT kBitmapPropertiesTemplate = 20290;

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

// The dialogs reached through another dialog or a pick fit too: the device description, made
// from the device list with each of its types, and a picture's Colour Management and Properties.
TEST_F(DialogFit, DialogsOpenedFromOtherDialogsFitTheScreen)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 8; y < 40; ++y)
        for (int x = 8; x < 56; ++x)
            image.setPixel(x, y, (x / 8 + y / 8) % 2 ? qRgb(200, 30, 30) : qRgb(30, 30, 200));
    const std::string png = (app->folder.Path() / "squares.png").string();
    ASSERT_TRUE(image.save(QString::fromStdString(png)));
    auto* picture = new COSBitmap;
    ASSERT_EQ(picture->LoadImageFile(png.c_str(), TRUE, 2, CDSize(64, 48), 0), 0u);
    picture->SetLayer(doc->CurrentLayer(), nullptr);
    picture->Recalc();
    doc->m_drawing.AddShape(picture);
    const CDRect placed = picture->StoredExtent();

    std::map<std::string, QSize> tooLarge;
    std::set<UINT> opened;
    CModalDialogHook hook([&](CDialog& dialog) {
        QWidget* w = ui_detail::WidgetOf(&dialog);
        if (w == nullptr) return IDCANCEL;
        const UINT id = dialog.GetTemplateId();
        opened.insert(id);
        if (const Fit fit = Measure(w); !fit.fits) tooLarge.emplace(std::to_string(id), fit.size);
        if (id == kBitmapPropertiesTemplate)
            w->grab().save(QString(OSTRELA_TEST_OUTPUT) + "/bitmap_properties_1024x768.png");
        if (id == kDeviceListTemplate)
            CDialogDriver(dialog).Click(kDeviceCreateNew);
        if (id == kDeviceSpecTemplate) {
            CDialogDriver drive(dialog);
            auto* types = dynamic_cast<CComboBox*>(dialog.GetDlgItem(kDeviceTypeBox));
            for (int i = 0; types != nullptr && i < types->GetCount(); ++i) {
                drive.SelectItem(kDeviceTypeBox, i);
                if (const Fit fit = Measure(w); !fit.fits)
                    tooLarge.emplace(std::to_string(id) + " as " + drive.Text(kDeviceTypeBox).c_str(), fit.size);
            }
            w->grab().save(QString(OSTRELA_TEST_OUTPUT) + "/device_description_1024x768.png");
        }
        return IDCANCEL;
    });
    Send(kCncDevicesCommand);
    ProcessEvents();
    doc->SelectTool(kReduceColoursCommand, 0, 0);
    doc->OnCmdMsg(kReduceColoursCommand, nullptr);
    doc->OnMouseEvent(CDPoint((placed.left + placed.right) / 2, (placed.top + placed.bottom) / 2), CDRect(), nullptr,
                      kEventLeftDown);
    doc->OnMouseEvent(CDPoint(0, 0), CDRect(), nullptr, kEventCancel);
    ProcessEvents();
    Send(cmdstate::kSelectAll);
    Send(kCmdProperties);
    ProcessEvents();

    for (UINT id : {kDeviceSpecTemplate, kColourManagementTemplate, kBitmapPropertiesTemplate})
        EXPECT_TRUE(opened.count(id)) << id << " did not open";
    std::ostringstream listed;
    for (const auto& [what, size] : tooLarge)
        listed << "\n  dialog " << what << ": " << size.width() << " x " << size.height();
    EXPECT_EQ(listed.str(), "") << "too large for a " << kScreenWidth << " x " << kScreenHeight << " screen";
}

}  // namespace

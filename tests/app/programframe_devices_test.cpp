// A device the user made comes back at the next start, over two processes of the real frame:
// the first makes a user device with Setup/CNC Devices... > Create New and keeps the setup
// with Set As Default; the second starts the program again in the same folders and finds the
// device in its list, current as it was left. Alone, the second stage skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>

#include "app/drawingclasses.h"
#include "app/programframe.h"
#include "dialogs/devices/devicedlgids.h"
#include "dialogs/devices/odevdlg.h"
#include "dialogs/devices/odevsdlg.h"
#include "document/core/orladoc.h"
#include "document/settings/drawingframerecords.h"
#include "document/settings/globalobjects.h"
#include "document/settings/settingsenv.h"
#include "document/settings/settingsids.h"
#include "document/tools/documenttools.h"
#include "output/odevices.h"
#include "platform/base/messageservice.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "shell/orlaapp.h"

namespace fs = std::filesystem;

namespace {

constexpr UINT kCmdCncDevices = 33155;
constexpr const char* kUserDevice = "Shop Cutter";

void ProcessEvents(int ms = 100)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Both processes share this folder, and the user folders the test's command points into it.
fs::path Folder()
{
    const char* set = std::getenv("OSTRELA_RESTART_E2E");
    return set ? fs::path(set) : fs::path(OSTRELA_TEST_OUTPUT) / "devices-restart";
}

// The program as main() starts it, its program file in the shared folder.
class RestartedApp : public COrlaApp {
public:
    RestartedApp()
    {
        InstallDrawingFrameRecords();
        InstallDocumentTools();
        fs::create_directories(Folder());
        Profile.ProgramFile = (Folder() / "tracora32").string();
        RegistryPath = (Folder() / "settings").string();
        DocumentClass = DrawingDocumentClass();
        ViewClass = DrawingViewClass();
        const std::string links = (Folder() / "links").string();
        MainFrameFactory = [links] {
            auto* frame = new CProgramFrame;
            frame->PartnerLinkFolder = links;
            return frame;
        };
        objects.ApplyProfile(Profile);
    }
    ~RestartedApp() override
    {
        for (const auto& t : GetDocTemplates())
            for (CDocument* doc : t->GetDocuments())
                doc->SetModifiedFlag(FALSE);
        if (m_pMainWnd)
            m_pMainWnd->DestroyWindow();
        ExitInstance();
    }
    CProgramFrame& Frame() const { return *dynamic_cast<CProgramFrame*>(m_pMainWnd); }
    CKVGlobalObjects objects;
};

class DevicesOverARestart : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_unique<RestartedApp>();
        app->SetCommandLine(std::vector<CString>{});
        ASSERT_TRUE(app->InitInstance());
        ProcessEvents();
    }
    void TearDown() override { app.reset(); }
    void Send(UINT id) { app->Frame().SendMessage(WM_COMMAND, id); }

    std::unique_ptr<RestartedApp> app;
};

TEST_F(DevicesOverARestart, UserDeviceMadeAndKeptAsDefault)
{
    if (!std::getenv("OSTRELA_RESTART_E2E"))
        GTEST_SKIP() << "needs the folders of the two-process test";
    ASSERT_EQ(GetDeviceList().FindByName(kUserDevice), nullptr);
    int described = 0;
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (dynamic_cast<CODevsDlg*>(&d)) {
                drive.Click(kCtlDevCreateNew);
            } else if (dynamic_cast<CODevDlg*>(&d)) {
                ++described;
                drive.SetText(kCtlSpecName, kUserDevice);
            }
            return drive.PressOK() ? IDOK : IDCANCEL;
        });
        Send(kCmdCncDevices);
    }
    ASSERT_EQ(described, 1);
    ASSERT_NE(GetDeviceList().FindByName(kUserDevice), nullptr);
    EXPECT_EQ(GetDeviceList().m_strCurrentName, kUserDevice);
    {
        // Set As Default asks first, by a question or its dialog as the edition has it.
        CScriptedAnswerer answers;
        answers.QueueAnswer(IDYES);
        CModalDialogHook hook([](CDialog& d) { return CDialogDriver(d).PressOK() ? IDOK : IDCANCEL; });
        Send(kCmdSetAsDefault);
    }
}

TEST_F(DevicesOverARestart, StartedAgainTheUserDeviceIsThere)
{
    if (!std::getenv("OSTRELA_RESTART_E2E"))
        GTEST_SKIP() << "needs the folders of the two-process test";
    const CODevice* device = GetDeviceList().FindByName(kUserDevice);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(static_cast<int>(device->m_bUserDevice), 1);
    EXPECT_EQ(GetDeviceList().m_strCurrentName, kUserDevice);
}

}  // namespace

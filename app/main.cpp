// The program's entry point: the application object opens the main window through the
// windowing layer. Start-up grows into the application object's initialisation.
#include "platform/ui/controlbar.h"
#include "platform/ui/frame.h"
#include "platform/ui/winapp.h"

namespace {

// The main frame's menu, accelerators and tool bar resource.
constexpr UINT kMainFrameResource = 2;

class MainFrame : public CMDIFrameWnd {
public:
    int OnCreate(CCreateContext*) override
    {
        if (!m_toolBar.Create(this) || !m_toolBar.LoadToolBar(kMainFrameResource)) return -1;
        return 0;
    }

private:
    CToolBar m_toolBar;
};

class Application : public CWinApp {
public:
    Application() : CWinApp("Ostrela") {}
    BOOL InitInstance() override
    {
        auto* frame = new MainFrame;
        frame->SetAutoDelete(true);
        if (!frame->LoadFrame(kMainFrameResource)) return FALSE;
        frame->SetWindowText("Ostrela");
        m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOWMAXIMIZED);
        return TRUE;
    }
};

Application theApp;

} // namespace

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }

/*
 * Builds a complete frame, document and view for each test and takes them down again. The
 * fixture's set-up opens the window and hands the view and its document to the derived fixture;
 * its tear-down closes everything. One application object, held in a file-level pointer, serves
 * one open window at a time, so each open needs its close before the next.
 */
#include "tests/support/drawingview.h"

#include <memory>

#include "document/core/orladoc.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/frame.h"
#include "platform/ui/winapp.h"
#include "view/orlaview.h"

namespace {
class ViewApp : public CWinApp {
public:
    ViewApp() : CWinApp("Ostrela") {}
};
constexpr UINT kTemplateId = 2;
std::unique_ptr<ViewApp> g_app;
}  // namespace

ViewFrame OpenDrawingView(int width, int height)
{
    AfxEnsureApplication();
    g_app = std::make_unique<ViewApp>();
    auto* frame = new CMDIFrameWnd;
    frame->SetAutoDelete(true);
    ViewFrame opened;
    if (!frame->LoadFrame(kTemplateId, WS_OVERLAPPEDWINDOW | WS_VISIBLE))
        return opened;
    g_app->m_pMainWnd = frame;
    frame->MoveWindow(0, 0, width, height);
    // The template has to be registered before the New command below, which needs it to make the
    // document and its view.
    g_app->AddDocTemplate(
        new CMultiDocTemplate(kTemplateId, RUNTIME_CLASS(COrlaDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(COrlaView)));
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    opened.frame = frame;
    if (!frame->GetChildFrames().empty())
        opened.view = dynamic_cast<COrlaView*>(frame->GetChildFrames()[0]->GetActiveView());
    return opened;
}

void CloseDrawingView(ViewFrame& opened)
{
    // The frame deletes itself when destroyed, so it is not deleted here; the application goes
    // last, after its windows.
    if (opened.frame)
        opened.frame->DestroyWindow();
    opened = ViewFrame{};
    g_app.reset();
}

void SendFrameCommand(ViewFrame& opened, unsigned id) { opened.frame->SendMessage(WM_COMMAND, id); }

void DrawingViewTest::SetUp()
{
    opened = OpenDrawingView(m_width, m_height);
    view = opened.view;
    ASSERT_NE(view, nullptr);
    doc = view->GetDocument();
    ASSERT_NE(doc, nullptr);
    SetUpDrawing();
}

void DrawingViewTest::TearDown()
{
    // A failed assertion in SetUp still leads here; a null document means SetUpDrawing never ran,
    // so its counterpart is skipped.
    if (doc != nullptr)
        TearDownDrawing();
    CloseDrawingView(opened);
}

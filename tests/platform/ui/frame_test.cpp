// The main frame with document windows: command routing, update handlers, timers, bars and
// shutdown.
#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "platform/gdi/cdc.h"
#include "platform/ui/controlbar.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/frame.h"
#include "platform/ui/view.h"
#include "platform/ui/winapp.h"

namespace {

constexpr UINT kCmdMark = 33001;       // handled by the document
constexpr UINT kCmdFrameOnly = 33002;  // handled by the main frame
constexpr UINT kCmdSwallowed = 33003;  // refused by the frame's pre-route hook
constexpr UINT kCmdNobody = 33004;     // no handler anywhere
constexpr UINT kTemplateId = 3;        // a document string of the table

int g_liveDocs = 0;

class TestDoc : public CDocument {
    DECLARE_DYNCREATE(TestDoc)
public:
    TestDoc()
    {
        ++g_liveDocs;
        OnCommandId(kCmdMark, [this] { ++marks; });
        OnUpdateId(kCmdMark, [this](CCmdUI* ui) {
            ui->Enable(marks < 2);
            ui->SetCheck(marks > 0 ? 1 : 0);
            CString text;
            text.Format("Mark %d", marks);
            ui->SetText(text.c_str());
        });
    }
    ~TestDoc() override { --g_liveDocs; }
    int marks = 0;
};
IMPLEMENT_DYNCREATE(TestDoc, CDocument)

class TestView : public CScrollView {
    DECLARE_DYNCREATE(TestView)
public:
    void OnInitialUpdate() override
    {
        SetScrollSizes(MM_TEXT, SIZE{2000, 1500});
        CScrollView::OnInitialUpdate();
    }
    void OnDraw(CDC* dc) override
    {
        ++draws;
        RECT r{0, 0, 2000, 1500};
        dc->FillSolidRect(&r, RGB(255, 255, 255));
    }
    void OnLButtonDown(UINT, CPoint point) override { lastDown = point; }
    int draws = 0;
    CPoint lastDown{-1, -1};
};
IMPLEMENT_DYNCREATE(TestView, CScrollView)

class TestFrame : public CMDIFrameWnd {
public:
    TestFrame()
    {
        OnCommandId(kCmdFrameOnly, [this] { ++frameCommands; });
        OnCommandId(kCmdSwallowed, [this] { ++frameCommands; });
    }
    int OnCreate(CCreateContext*) override
    {
        if (!toolBar.Create(this) || !toolBar.LoadToolBar(2)) return -1;
        const UINT buttons[] = {kCmdMark, 0, kCmdFrameOnly, kCmdNobody};
        toolBar.SetButtons(buttons, 4);
        return 0;
    }
    // The pre-route hook: a command that is not available goes nowhere.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(static_cast<DWORD>(wParam)) == kCmdSwallowed) {
            ++swallowed;
            return TRUE;
        }
        return CMDIFrameWnd::OnCommand(wParam, lParam);
    }
    void OnTimer(UINT_PTR id) override { timerIds.push_back(id); }
    CToolBar toolBar;
    int frameCommands = 0;
    int swallowed = 0;
    std::vector<UINT_PTR> timerIds;
};

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Ostrela") {}
};

void ProcessUntil(const std::function<bool()>& done, int maxMs = 2000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < maxMs) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(MdiFrame, RoutesCommandsToTheActiveDocumentWithUpdateHandlersAndTimers)
{
    {
        TestApp app;
        auto* frame = new TestFrame;
        frame->SetAutoDelete(true);
        ASSERT_TRUE(frame->LoadFrame(2, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
        app.m_pMainWnd = frame;
        ASSERT_NE(frame->GetMenu(), nullptr);
        EXPECT_EQ(frame->GetMenu()->GetMenuItemCount(), 4u);
        app.AddDocTemplate(new CMultiDocTemplate(kTemplateId, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(CMDIChildWnd),
                                                 RUNTIME_CLASS(TestView)));

        frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
        frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
        ASSERT_EQ(frame->GetChildFrames().size(), 2u);
        EXPECT_EQ(g_liveDocs, 2);
        auto* first = static_cast<TestDoc*>(frame->GetChildFrames()[0]->GetActiveDocument());
        auto* second = static_cast<TestDoc*>(frame->GetChildFrames()[1]->GetActiveDocument());
        ASSERT_NE(first, second);
        EXPECT_EQ(first->GetTitle(), "Untitled1");
        EXPECT_EQ(second->GetTitle(), "Untitled2");
        EXPECT_EQ(frame->GetActiveDocument(), second);

        // The active document receives the command; its update handler decides the state.
        frame->SendMessage(WM_COMMAND, kCmdMark);
        EXPECT_EQ(second->marks, 1);
        EXPECT_EQ(first->marks, 0);
        CommandState state = frame->UpdateCommandUI(kCmdMark);
        EXPECT_TRUE(state.enabled);
        EXPECT_EQ(state.check, 1);
        EXPECT_EQ(state.text, "Mark 1");

        frame->MDIActivate(frame->GetChildFrames()[0]);
        EXPECT_EQ(frame->GetActiveDocument(), first);
        frame->SendMessage(WM_COMMAND, kCmdMark);
        frame->SendMessage(WM_COMMAND, kCmdMark);
        EXPECT_EQ(first->marks, 2);
        EXPECT_FALSE(frame->UpdateCommandUI(kCmdMark).enabled);

        // The frame's own command, the hook's refusal and a command nobody handles.
        frame->SendMessage(WM_COMMAND, kCmdFrameOnly);
        EXPECT_EQ(frame->frameCommands, 1);
        EXPECT_TRUE(frame->UpdateCommandUI(kCmdFrameOnly).enabled);
        frame->SendMessage(WM_COMMAND, kCmdSwallowed);
        EXPECT_EQ(frame->swallowed, 1);
        EXPECT_EQ(frame->frameCommands, 1);
        EXPECT_FALSE(frame->UpdateCommandUI(kCmdNobody).enabled);

        // Tool bar buttons follow the same states, and a click routes like a menu choice.
        frame->OnIdleUpdateCmdUI();
        EXPECT_FALSE(frame->toolBar.IsButtonEnabled(0));   // the first document has two marks
        EXPECT_TRUE(frame->toolBar.IsButtonChecked(0));
        EXPECT_TRUE(frame->toolBar.IsButtonEnabled(2));
        EXPECT_FALSE(frame->toolBar.IsButtonEnabled(3));
        frame->MDIActivate(frame->GetChildFrames()[1]);
        frame->OnIdleUpdateCmdUI();
        ASSERT_TRUE(frame->toolBar.IsButtonEnabled(0));
        frame->toolBar.ClickButton(0);
        EXPECT_EQ(second->marks, 2);

        // Timers by id.
        frame->SetTimer(7, 10);
        ProcessUntil([&] { return frame->timerIds.size() >= 2; });
        ASSERT_GE(frame->timerIds.size(), 2u);
        EXPECT_EQ(frame->timerIds[0], 7u);
        EXPECT_TRUE(frame->KillTimer(7));
        EXPECT_FALSE(frame->KillTimer(7));

        // The view scrolls over its document's size and paints through a device context.
        auto* view = static_cast<TestView*>(frame->GetChildFrames()[1]->GetActiveView());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetTotalSize().cx, 2000);
        view->ScrollToPosition(POINT{100, 50});
        POINT p{10, 10};
        view->DPtoLP(&p);
        EXPECT_EQ(p.x, 110);
        EXPECT_EQ(p.y, 60);
        view->UpdateWindow();
        ProcessUntil([&] { return view->draws > 0; });
        EXPECT_GT(view->draws, 0);

        // Closing a document window deletes its document; closing the frame ends the rest.
        frame->GetChildFrames()[0]->SendMessage(WM_CLOSE);
        EXPECT_EQ(frame->GetChildFrames().size(), 1u);
        EXPECT_EQ(g_liveDocs, 1);
        frame->SendMessage(WM_CLOSE);
        EXPECT_EQ(app.m_pMainWnd, nullptr);
        EXPECT_EQ(g_liveDocs, 0);
        QApplication::processEvents();
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
}

TEST(MdiFrame, FloatingPaletteNeverTakesTheActivation)
{
    TestApp app;
    CMDIFrameWnd frame;
    ASSERT_TRUE(frame.LoadFrame(2, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    CControlBar palette;
    ASSERT_TRUE(palette.CreateEx(0, nullptr, "Tools", WS_POPUP | WS_VISIBLE, RECT{10, 10, 110, 210}, &frame, 113));
    EXPECT_TRUE(palette.IsFloating());
    EXPECT_EQ(palette.GetOwner(), &frame);
    // A palette gets no place in the frame's layout and no focus.
    frame.RecalcLayout();
    palette.SetFocus();
    EXPECT_NE(CWnd::GetFocus(), &palette);

    // A fixed-height bar along the top gets exactly the height it asks for.
    struct FixedBar : CControlBar {
        CSize CalcFixedLayout(BOOL, BOOL) override { return CSize(0, 37); }
    } bar;
    ASSERT_TRUE(bar.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, RECT{}, &frame, 101));
    frame.RecalcLayout();
    QApplication::processEvents();
    RECT r{};
    bar.GetClientRect(&r);
    EXPECT_EQ(r.bottom, 37);
    EXPECT_EQ(frame.GetControlBar(101), &bar);
    frame.DestroyWindow();
}

} // namespace

// The main frame with document windows: command routing, update handlers, timers, bars and
// shutdown.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QAction>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QDropEvent>
#include <QUrl>
#include <QPointer>
#include <QScrollBar>
#include <QToolBar>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/messageservice.h"
#include "platform/gdi/cbitmap.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/qtbackend.h"
#include "platform/ui/controlbar.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/frame.h"
#include "platform/ui/iconresource.h"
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
        dc->GetClipBox(&lastClip);
        RECT r{0, 0, 2000, 1500};
        dc->FillSolidRect(&r, RGB(255, 255, 255));
        // As a curve drawn at its iteration limit does: it says so, and draws on.
        if (answers) {
            const std::size_t before = answers->Shown().size();
            AfxMessageBox(kApproximated, MB_OK | MB_ICONWARNING);
            dc->FillSolidRect(&r, RGB(0, 0, 0));
            shownInPaints.push_back(answers->Shown().size() - before);
        }
    }
    void OnLButtonDown(UINT, CPoint point) override { lastDown = point; }
    void OnNcMouseMove(UINT hitTest, POINT) override { frameHits.push_back(hitTest); }
    static constexpr UINT kApproximated = 18025;
    std::vector<UINT> frameHits;
    const CScriptedAnswerer* answers = nullptr;
    std::vector<std::size_t> shownInPaints;   // each paint's count of boxes shown from inside it
    int draws = 0;
    RECT lastClip{};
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
    // What the menu highlighted, and how many document windows were open when it closed.
    void OnMenuSelect(UINT id, UINT flags, const CMenu* popup) override
    {
        if (flags == 0xFFFF)
            selections.push_back("closed with " + std::to_string(GetChildFrames().size()) + " windows");
        else if (flags & MF_POPUP)
            selections.push_back(std::string("popup ") + (popup && popup->GetMenuItemCount() > 0 ? "with items" : "empty"));
        else
            selections.push_back("item " + std::to_string(id));
    }
    CToolBar toolBar;
    std::vector<std::string> selections;
    int frameCommands = 0;
    int swallowed = 0;
    std::vector<UINT_PTR> timerIds;
};

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Ostrela") {}
};

// The application's main frame, loaded and shown, with the test document's template; it deletes
// itself when destroyed.
TestFrame* OpenFrame(TestApp& app)
{
    auto* frame = new TestFrame;
    frame->SetAutoDelete(true);
    if (!frame->LoadFrame(2, WS_OVERLAPPEDWINDOW | WS_VISIBLE))
        return nullptr;
    app.m_pMainWnd = frame;
    app.AddDocTemplate(new CMultiDocTemplate(kTemplateId, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(CMDIChildWnd),
                                             RUNTIME_CLASS(TestView)));
    return frame;
}

// The frame's own window. Never looked for among the top-level windows: an earlier frame's
// window can still be there, waiting to be deleted.
QMainWindow* WindowOf(CFrameWnd& frame) { return qobject_cast<QMainWindow*>(static_cast<QWidget*>(frame.GetSafeHwnd())); }

// Waits for a state; the limit is generous, as a loaded machine may be slow and a pass is quick.
void ProcessUntil(const std::function<bool()>& done, int maxMs = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < maxMs) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A message met while a window paints is not shown from inside the paint, whose painter is still
// drawing (a box's own event loop would end the paint under it): the paint draws on to its end,
// and the message comes after it, once. Paints that meet it again do not bring it back, or the
// box would come back for good; a new drawing tells it again.
TEST(MdiFrame, AMessageMetInAPaintComesOnceAfterThePaint)
{
    TestApp app;
    TestFrame* frame = OpenFrame(app);
    ASSERT_NE(frame, nullptr);
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    auto* view = static_cast<TestView*>(frame->GetChildFrames()[0]->GetActiveView());
    ASSERT_NE(view, nullptr);
    ProcessUntil([&] { return view->draws > 0; });
    CScriptedAnswerer answers;
    view->answers = &answers;
    const std::vector<UINT> once{TestView::kApproximated};
    for (int paint = 0; paint < 3; ++paint) {
        const int before = view->draws;
        view->Invalidate(FALSE);
        view->UpdateWindow();
        ProcessUntil([&] { return view->draws > before && !answers.Shown().empty(); });
        EXPECT_GT(view->draws, before) << paint;
        EXPECT_EQ(answers.ShownIds(), once) << paint;
    }

    view->GetDocument()->OnNewDocument();
    const int before = view->draws;
    view->Invalidate(FALSE);
    view->UpdateWindow();
    ProcessUntil([&] { return view->draws > before && answers.Shown().size() > 1; });
    EXPECT_EQ(answers.ShownIds(), (std::vector<UINT>{TestView::kApproximated, TestView::kApproximated}));
    ASSERT_GE(view->shownInPaints.size(), 4u);
    for (std::size_t shown : view->shownInPaints)
        EXPECT_EQ(shown, 0u);
    view->answers = nullptr;
    frame->SendMessage(WM_CLOSE);
    QApplication::processEvents();
}

// Files dropped on the main window are opened, as File Open would; what is not a local file is
// not offered to the program.
TEST(MdiFrame, FilesDroppedOnTheMainWindowAreOpened)
{
    struct DropApp : TestApp {
        std::vector<std::string> opened;
        CDocument* OpenDocumentFile(const char* path) override
        {
            opened.emplace_back(path);
            return nullptr;
        }
    } app;
    TestFrame* frame = OpenFrame(app);
    ASSERT_NE(frame, nullptr);
    QMainWindow* window = WindowOf(*frame);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->acceptDrops());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/first.osd"), QUrl("https://example.org/x.osd"),
                  QUrl::fromLocalFile("/tmp/second.dxf")});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    EXPECT_EQ(app.opened, (std::vector<std::string>{"/tmp/first.osd", "/tmp/second.dxf"}));

    QMimeData text;
    text.setText("no files");
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    refused.setAccepted(false);
    QApplication::sendEvent(window, &refused);
    EXPECT_FALSE(refused.isAccepted());
    frame->SendMessage(WM_CLOSE);
    QApplication::processEvents();
}

TEST(MdiFrame, RoutesCommandsToTheActiveDocumentWithUpdateHandlersAndTimers)
{
    {
        TestApp app;
        TestFrame* frame = OpenFrame(app);
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->GetMenu(), nullptr);
        EXPECT_EQ(frame->GetMenu()->GetMenuItemCount(), 4u);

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

// A frame destroyed outright, not closed, takes its document windows with it: each window's
// view goes and with the last view its document, as when the window is closed on its own.
TEST(MdiFrame, DestroyingTheFrameDestroysItsDocumentWindows)
{
    TestApp app;
    TestFrame* frame = OpenFrame(app);
    ASSERT_NE(frame, nullptr);
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    ASSERT_EQ(g_liveDocs, 2);
    frame->DestroyWindow();
    EXPECT_EQ(g_liveDocs, 0);
    QApplication::processEvents();
}

// A destroyed frame's window waits for the toolkit to delete it, with its menus, keys, tool bar
// buttons, Window menu and a document window's pending retitling still there. Used then, they
// reach nothing: the frame's memory is wiped here, so that any call into it fails at once.
TEST(MdiFrame, AWindowThatOutlivesItsFrameCallsIntoNothing)
{
    TestApp app;
    alignas(TestFrame) unsigned char storage[sizeof(TestFrame)];
    auto* frame = new (storage) TestFrame;
    ASSERT_TRUE(frame->LoadFrame(2, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    app.m_pMainWnd = frame;
    app.AddDocTemplate(new CMultiDocTemplate(kTemplateId, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(CMDIChildWnd),
                                             RUNTIME_CLASS(TestView)));
    // A document window maximised just before: the frame retitles itself once the toolkit is
    // done with the change, which comes after the frame has gone.
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    ASSERT_EQ(frame->GetChildFrames().size(), 1u);
    frame->GetChildFrames()[0]->MDIMaximize();
    const QPointer<QMainWindow> window = WindowOf(*frame);
    ASSERT_NE(window, nullptr);
    const QPointer<QToolBar> bar = qobject_cast<QToolBar*>(static_cast<QWidget*>(frame->toolBar.GetSafeHwnd()));
    ASSERT_NE(bar, nullptr);
    frame->DestroyWindow();
    frame->~TestFrame();
    std::memset(storage, 0, sizeof storage);
    ASSERT_NE(window, nullptr);

    std::vector<QAction*> used;
    for (QAction* top : window->menuBar()->actions()) {
        if (QMenu* popup = top->menu()) {
            emit popup->aboutToShow();
            for (QAction* item : popup->actions()) used.push_back(item);
            emit popup->aboutToHide();
        }
    }
    for (QAction* key : window->actions()) used.push_back(key);
    ASSERT_NE(bar, nullptr);
    for (QAction* button : bar->actions()) used.push_back(button);
    ASSERT_FALSE(used.empty());
    for (QAction* action : used) {
        action->hover();
        action->trigger();
    }
    QApplication::processEvents();
    EXPECT_EQ(g_liveDocs, 0);
    delete window.data();
}

// While its document holds the views' paints (a calculation changing the drawing in place), a
// view asked to paint draws nothing of the half-changed drawing; it paints once the last of the
// nested holds ends.
// A view repainting a small area is told that area as its clip box, so that it can leave out
// what lies elsewhere; a whole repaint's box is the whole window.
TEST(MdiFrame, AViewsClipBoxIsTheAreaBeingPainted)
{
    TestApp app;
    TestFrame* frame = OpenFrame(app);
    ASSERT_NE(frame, nullptr);
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    auto* view = static_cast<TestView*>(frame->GetChildFrames()[0]->GetActiveView());
    ASSERT_NE(view, nullptr);
    ProcessUntil([&] { return view->draws > 0; });
    RECT client{};
    view->GetClientRect(&client);
    ASSERT_GT(client.right, 60);
    ASSERT_GT(client.bottom, 60);

    for (int settle = 0; settle < 5; ++settle)
        QApplication::processEvents();   // the paints the opening still owes
    const RECT small{30, 40, 40, 50};
    int before = view->draws;
    view->InvalidateRect(&small, FALSE);
    view->UpdateWindow();
    ProcessUntil([&] { return view->draws > before; });
    EXPECT_EQ(CRect(view->lastClip), CRect(small));

    before = view->draws;
    view->Invalidate(FALSE);
    view->UpdateWindow();
    ProcessUntil([&] { return view->draws > before; });
    EXPECT_EQ(CRect(view->lastClip), CRect(client));
    frame->SendMessage(WM_CLOSE);
    QApplication::processEvents();
}

TEST(MdiFrame, ViewsPaintWhatTheyOweOnceTheirDocumentReleasesThem)
{
    TestApp app;
    TestFrame* frame = OpenFrame(app);
    ASSERT_NE(frame, nullptr);
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    auto* view = static_cast<TestView*>(frame->GetChildFrames()[0]->GetActiveView());
    ASSERT_NE(view, nullptr);
    CDocument* doc = view->GetDocument();
    ProcessUntil([&] { return view->draws > 0; });
    ASSERT_GT(view->draws, 0);

    doc->HoldViewPaints();
    doc->HoldViewPaints();
    const int before = view->draws;
    view->Invalidate(FALSE);
    view->UpdateWindow();
    QApplication::processEvents();
    doc->ReleaseViewPaints();
    view->UpdateWindow();
    QApplication::processEvents();
    EXPECT_EQ(view->draws, before);
    EXPECT_TRUE(doc->ViewPaintsHeld());

    doc->ReleaseViewPaints();
    EXPECT_FALSE(doc->ViewPaintsHeld());
    ProcessUntil([&] { return view->draws > before; });
    EXPECT_GT(view->draws, before);
    doc->ReleaseViewPaints();   // one release too many holds nothing
    EXPECT_FALSE(doc->ViewPaintsHeld());
    frame->SendMessage(WM_CLOSE);
    QApplication::processEvents();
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

// The Window menu arranges the document windows, lists them under its own items and switches
// between them; its keys move to the next window.
TEST(MdiFrame, TheMenuBarTellsTheFrameWhatItHighlightsAndClosesBeforeTheCommandRuns)
{
    {
        TestApp app;
        TestFrame* frame = OpenFrame(app);
        ASSERT_NE(frame, nullptr);
        QMainWindow* main = WindowOf(*frame);
        ASSERT_NE(main, nullptr);
        QMenu* file = nullptr;
        for (QAction* top : main->menuBar()->actions())
            if (top->menu() && top->text() == "&File") file = top->menu();
        ASSERT_NE(file, nullptr);
        QAction* newItem = nullptr;
        QAction* openItem = nullptr;
        for (QAction* a : file->actions()) {
            if (a->data().toUInt() == ID_FILE_NEW) newItem = a;
            if (a->data().toUInt() == ID_FILE_OPEN) openItem = a;
        }
        ASSERT_NE(newItem, nullptr);
        ASSERT_NE(openItem, nullptr);
        emit file->aboutToShow();
        openItem->hover();
        newItem->hover();
        // Choosing New: the menu has closed before the new drawing's window opens.
        newItem->trigger();
        // The popup's hiding afterwards tells nothing more.
        emit file->aboutToHide();
        QApplication::processEvents();
        EXPECT_EQ(frame->selections,
                  (std::vector<std::string>{"popup with items", "item " + std::to_string(ID_FILE_OPEN),
                                            "item " + std::to_string(ID_FILE_NEW), "closed with 0 windows"}));
        EXPECT_EQ(frame->GetChildFrames().size(), 1u);
        frame->DestroyWindow();
    }
}

TEST(MdiFrame, WindowMenuArrangesListsAndSwitchesTheDocumentWindows)
{
    {
        TestApp app;
        TestFrame* frame = OpenFrame(app);
        ASSERT_NE(frame, nullptr);
        // Without a document window there is nothing to arrange.
        for (UINT id : {ID_WINDOW_NEW, ID_WINDOW_ARRANGE, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ})
            EXPECT_FALSE(frame->UpdateCommandUI(id).enabled) << id;
        frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
        frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
        ASSERT_EQ(frame->GetChildFrames().size(), 2u);
        for (UINT id : {ID_WINDOW_NEW, ID_WINDOW_ARRANGE, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ})
            EXPECT_TRUE(frame->UpdateCommandUI(id).enabled) << id;

        QMainWindow* main = WindowOf(*frame);
        ASSERT_NE(main, nullptr);
        QMdiArea* area = main->findChild<QMdiArea*>();
        ASSERT_NE(area, nullptr);
        QApplication::processEvents();
        const QList<QMdiSubWindow*> subs = area->subWindowList(QMdiArea::CreationOrder);
        ASSERT_EQ(subs.size(), 2);
        const QRect client = area->viewport()->rect();

        // Tile: one above the other, each the full width and half the height.
        frame->SendMessage(WM_COMMAND, ID_WINDOW_TILE_HORZ);
        EXPECT_EQ(subs[0]->geometry(), QRect(0, 0, client.width(), client.height() / 2));
        EXPECT_EQ(subs[1]->geometry(), QRect(0, client.height() / 2, client.width(), client.height() / 2));
        // Side by side in columns.
        frame->MDITile(MDITILE_VERTICAL);
        EXPECT_EQ(subs[0]->geometry(), QRect(0, 0, client.width() / 2, client.height()));
        EXPECT_EQ(subs[1]->geometry(), QRect(client.width() / 2, 0, client.width() / 2, client.height()));

        // Cascade: each window below and to the right of the one before, three quarters of the
        // client; the drawing in front (the second) stays in front, last.
        frame->MDIActivate(frame->GetChildFrames()[0]);
        frame->SendMessage(WM_COMMAND, ID_WINDOW_CASCADE);
        EXPECT_EQ(frame->MDIGetActive(), frame->GetChildFrames()[0]);
        EXPECT_EQ(subs[1]->pos(), QPoint(0, 0));
        EXPECT_GT(subs[0]->x(), 0);
        EXPECT_EQ(subs[0]->x(), subs[0]->y());
        EXPECT_EQ(subs[0]->size(), subs[1]->size());
        EXPECT_EQ(subs[0]->width(), client.width() * 3 / 4);
        frame->MDIActivate(frame->GetChildFrames()[1]);

        // The list below the Window menu's items: one entry per window, the active one checked;
        // choosing an entry activates its window.
        QMenu* windowMenu = nullptr;
        for (QAction* top : main->menuBar()->actions())
            if (top->menu() && top->text() == "&Window") windowMenu = top->menu();
        ASSERT_NE(windowMenu, nullptr);
        emit windowMenu->aboutToShow();
        std::vector<QAction*> listed;
        for (QAction* a : windowMenu->actions())
            if (a->data().toUInt() >= AFX_IDM_FIRST_MDICHILD && !a->isSeparator()) listed.push_back(a);
        ASSERT_EQ(listed.size(), 2u);
        EXPECT_EQ(listed[0]->text(), "&1 Untitled1");
        EXPECT_EQ(listed[1]->text(), "&2 Untitled2");
        EXPECT_FALSE(listed[0]->isChecked());
        EXPECT_TRUE(listed[1]->isChecked());
        CDocument* first = frame->GetChildFrames()[0]->GetActiveDocument();
        listed[0]->trigger();
        EXPECT_EQ(frame->GetActiveDocument(), first);
        emit windowMenu->aboutToShow();   // rebuilt, not appended to
        int entries = 0;
        for (QAction* a : windowMenu->actions())
            if (a->data().toUInt() >= AFX_IDM_FIRST_MDICHILD && !a->isSeparator()) ++entries;
        EXPECT_EQ(entries, 2);

        // Ctrl+F6 and Ctrl+Tab move to the next window and round again.
        auto keyAction = [&](const char* keys) -> QAction* {
            for (QAction* a : main->actions())
                if (a->shortcut() == QKeySequence(QString::fromLatin1(keys))) return a;
            return nullptr;
        };
        ASSERT_NE(keyAction("Ctrl+F6"), nullptr);
        ASSERT_NE(keyAction("Ctrl+Tab"), nullptr);
        keyAction("Ctrl+F6")->trigger();
        EXPECT_NE(frame->GetActiveDocument(), first);
        keyAction("Ctrl+Tab")->trigger();
        EXPECT_EQ(frame->GetActiveDocument(), first);

        // New Window: a second window on the active document; both say which they are, and
        // closing one leaves the other with the plain title.
        frame->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
        ASSERT_EQ(frame->GetChildFrames().size(), 3u);
        EXPECT_EQ(frame->GetActiveDocument(), first);
        EXPECT_EQ(first->GetViews().size(), 2u);
        EXPECT_EQ(frame->GetChildFrames()[0]->GetWindowText(), "Untitled1:1");
        EXPECT_EQ(frame->GetChildFrames()[2]->GetWindowText(), "Untitled1:2");
        frame->GetChildFrames()[2]->SendMessage(WM_CLOSE);
        ASSERT_EQ(frame->GetChildFrames().size(), 2u);
        EXPECT_EQ(g_liveDocs, 2);
        EXPECT_EQ(frame->GetChildFrames()[0]->GetWindowText(), "Untitled1");

        // Arrange Icons lines the minimised windows up along the bottom.
        for (CMDIChildWnd* child : frame->GetChildFrames()) child->ShowWindow(SW_SHOWMINIMIZED);
        QApplication::processEvents();
        frame->SendMessage(WM_COMMAND, ID_WINDOW_ARRANGE);
        EXPECT_EQ(subs[0]->x(), 0);
        EXPECT_EQ(subs[1]->x(), subs[0]->width());
        EXPECT_EQ(subs[0]->y() + subs[0]->height(), client.height());
        EXPECT_EQ(subs[1]->y(), subs[0]->y());

        frame->SendMessage(WM_CLOSE);
        QApplication::processEvents();
    }
    EXPECT_EQ(g_liveDocs, 0);
}

} // namespace

namespace {

// A frame with the tool bar of resource 2.
struct ToolBarFrame : CMDIFrameWnd {
    int OnCreate(CCreateContext*) override { return toolBar.Create(this) && toolBar.LoadToolBar(2) ? 0 : -1; }
    // Shown, with the ids of its bar's resource; FALSE when either fails.
    bool Open(std::vector<UINT>& ids)
    {
        return LoadFrame(2, WS_OVERLAPPEDWINDOW | WS_VISIBLE) && ReadToolBarResource(2, ids);
    }
    QToolBar* Bar() const { return qobject_cast<QToolBar*>(static_cast<QWidget*>(toolBar.GetSafeHwnd())); }
    CToolBar toolBar;
};

// The bar's pictures are drawn ahead on a worker: each button shows its icon exactly as the
// icon loader draws it, also after the bar was built again.
TEST(ToolBarPictures, ButtonsShowTheIconLoadersPictures)
{
    TestApp app;
    ToolBarFrame frame;
    std::vector<UINT> ids;
    ASSERT_TRUE(frame.Open(ids));
    // Built again: a bar given the very buttons it shows keeps them, so one button fewer first.
    ASSERT_GT(ids.size(), 1u);
    ASSERT_TRUE(frame.toolBar.SetButtons(ids.data(), static_cast<int>(ids.size()) - 1));
    ASSERT_TRUE(frame.toolBar.SetButtons(ids.data(), static_cast<int>(ids.size())));
    QToolBar* bar = frame.Bar();
    ASSERT_NE(bar, nullptr);
    int compared = 0;
    for (QAction* action : bar->actions()) {
        const UINT id = action->data().toUInt();
        if (id == 0 || !HasIconResource(id)) continue;
        CBitmap expected;
        ASSERT_TRUE(LoadIconBitmap(expected, id, 20, 20));
        const QImage shown = action->icon().pixmap(QSize(20, 20)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(shown, *BitmapImage(expected)) << "icon " << id;
        ++compared;
    }
    EXPECT_GT(compared, 0);
    frame.DestroyWindow();
}

// Given the buttons it already shows (the first drawing's opening loads the bar the frame has just
// loaded), the bar keeps its buttons and puts each back in the state a new button starts in: the
// states are the drawing's to give. Other buttons build the bar anew.
TEST(ToolBarPictures, SameButtonsAgainKeepTheBarAndStartItsStatesAfresh)
{
    TestApp app;
    ToolBarFrame frame;
    std::vector<UINT> ids;
    ASSERT_TRUE(frame.Open(ids));
    QToolBar* bar = frame.Bar();
    ASSERT_NE(bar, nullptr);
    const QList<QAction*> before = bar->actions();
    ASSERT_EQ(before.size(), static_cast<qsizetype>(ids.size()));
    QAction* changed = nullptr;
    for (QAction* action : before)
        if (!action->isSeparator()) changed = action;
    ASSERT_NE(changed, nullptr);
    changed->setCheckable(true);
    changed->setChecked(true);
    changed->setEnabled(false);

    ASSERT_TRUE(frame.toolBar.SetButtons(ids.data(), static_cast<int>(ids.size())));
    EXPECT_EQ(bar->actions(), before);
    EXPECT_TRUE(changed->isEnabled());
    EXPECT_FALSE(changed->isCheckable());
    EXPECT_FALSE(changed->isChecked());

    ASSERT_TRUE(frame.toolBar.SetButtons(ids.data(), static_cast<int>(ids.size()) - 1));
    EXPECT_EQ(bar->actions().size(), before.size() - 1);
    frame.DestroyWindow();
}

// The pointer over a view's scroll bars reaches the view as a move over its frame, naming the bar.
TEST(ScrollView, ThePointerOverTheScrollBarsIsAFrameMove)
{
    TestApp app;
    TestFrame* frame = OpenFrame(app);
    ASSERT_NE(frame, nullptr);
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    ASSERT_EQ(frame->GetChildFrames().size(), 1u);
    auto* view = dynamic_cast<TestView*>(frame->GetChildFrames()[0]->GetActiveView());
    ASSERT_NE(view, nullptr);
    auto* area = qobject_cast<QAbstractScrollArea*>(static_cast<QWidget*>(view->GetSafeHwnd()));
    ASSERT_NE(area, nullptr);
    for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
        const QPointF inside(bar->width() / 2, bar->height() / 2);
        QMouseEvent move(QEvent::MouseMove, inside, bar->mapToGlobal(inside), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &move);
    }
    EXPECT_EQ(view->frameHits, (std::vector<UINT>{HTHSCROLL, HTVSCROLL}));
    frame->DestroyWindow();
}

// A view's scroll bars paint themselves a strip at a time; whole or in part, wherever the slider
// stands, they must show the pixels of a plain scroll bar of the same window, size and range.
TEST(ScrollView, ScrollBarsShowThePixelsOfPlainScrollBars)
{
    TestApp app;
    TestFrame* frame = OpenFrame(app);
    ASSERT_NE(frame, nullptr);
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    ASSERT_EQ(frame->GetChildFrames().size(), 1u);
    CView* view = frame->GetChildFrames()[0]->GetActiveView();
    ASSERT_NE(view, nullptr);
    auto* area = qobject_cast<QAbstractScrollArea*>(static_cast<QWidget*>(view->GetSafeHwnd()));
    ASSERT_NE(area, nullptr);
    for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
        const bool vertical = bar->orientation() == Qt::Vertical;
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        const int thickness = vertical ? bar->width() : bar->height();
        // Long enough to be painted in several strips.
        ASSERT_GT(vertical ? bar->height() : bar->width(), 200);
        QScrollBar plain(bar->orientation(), bar->parentWidget());
        plain.setGeometry(bar->geometry());
        plain.setRange(bar->minimum(), bar->maximum());
        plain.setPageStep(bar->pageStep());
        plain.setSingleStep(bar->singleStep());
        ASSERT_GT(bar->maximum(), 0);
        const QRect part = vertical ? QRect(0, 33, thickness, 150) : QRect(45, 0, 150, thickness);
        for (const int value : {bar->minimum(), bar->maximum() / 3, bar->maximum()}) {
            bar->setValue(value);
            plain.setValue(value);
            EXPECT_EQ(bar->grab().toImage(), plain.grab().toImage()) << "slider at " << value;
            EXPECT_EQ(bar->grab(part).toImage(), plain.grab(part).toImage()) << "slider at " << value << ", in part";
        }
    }
    frame->DestroyWindow();
    QApplication::processEvents();
}

}  // namespace

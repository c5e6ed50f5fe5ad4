#include "platform/ui/frame.h"
#include "platform/ui/menucorners.h"

#include "platform/ui/cmdui_p.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QPixmap>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QFocusEvent>
#include <QMenuBar>
#include <QKeySequence>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QCursor>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <future>

#include "platform/base/resourcedata.h"
#include "platform/base/stringtable.h"
#include "platform/ui/controlbar.h"
#include "platform/ui/cwnd_p.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/frame_p.h"
#include "platform/ui/menubuilder_p.h"
#include "platform/ui/view.h"
#include "platform/ui/winapp.h"

using namespace ui_detail;

namespace {
constexpr int kDefaultFrameWidth = 1024;
constexpr int kDefaultFrameHeight = 768;
constexpr int kIdleUpdateMs = 250;
}

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)
IMPLEMENT_DYNAMIC(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)


FrameWidget::FrameWidget(QWidget* parent) : QMainWindow(parent)
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    topBars = new QVBoxLayout();
    topBars->setSpacing(0);
    client = new QVBoxLayout();
    client->setSpacing(0);
    bottomBars = new QVBoxLayout();
    bottomBars->setSpacing(0);
    layout->addLayout(topBars);
    layout->addLayout(client, 1);
    layout->addLayout(bottomBars);
    setCentralWidget(central);
    // Files dropped on the main window are opened.
    setAcceptDrops(true);
    // The framework refreshes tool bar buttons and bars when the program is idle.
    auto* idle = new QTimer(this);
    QObject::connect(idle, &QTimer::timeout, [this] {
        if (auto* frame = dynamic_cast<CFrameWnd*>(WndOf(this))) frame->OnIdleUpdateCmdUI();
    });
    idle->start(kIdleUpdateMs);
}

void FrameWidget::setVisible(bool visible)
{
    // Built before the toolkit lays the window out for showing, so the first paint has its items.
    if (visible && menuBarStale) {
        menuBarStale = false;
        if (auto* frame = dynamic_cast<CFrameWnd*>(WndOf(this))) frame->BuildMenuBar();
    }
    QMainWindow::setVisible(visible);
}

namespace {

std::vector<CString> DroppedFiles(const QMimeData* data)
{
    std::vector<CString> files;
    if (data == nullptr || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files.emplace_back(url.toLocalFile().toStdString().c_str());
    return files;
}

} // namespace

void FrameWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void FrameWidget::dropEvent(QDropEvent* event)
{
    const std::vector<CString> files = DroppedFiles(event->mimeData());
    if (files.empty())
        return;
    event->acceptProposedAction();
    // Each is opened as File Open would, with its messages for a file that cannot be read.
    if (CWinApp* app = AfxGetApp())
        for (const CString& file : files)
            app->OpenDocumentFile(file.c_str());
}

void FrameWidget::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (CWnd* wnd = WndOf(this)) wnd->OnClose();
}

void FrameWidget::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (CWnd* wnd = WndOf(this)) wnd->OnSize(0, width(), height());
}

// The frame hears of its own moves, so that what stands by it (tool boxes, an open tool dialog)
// can follow it.
void FrameWidget::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (CWnd* wnd = WndOf(this)) wnd->OnMove(event->pos().x(), event->pos().y());
}

namespace {
// The widget of the view the frame's keys belong to: the active document window's active view,
// or the frame's own; null when there is none to take them.
QWidget* ActiveViewWidget(QWidget* frameWidget)
{
    auto* frame = dynamic_cast<CFrameWnd*>(WndOf(frameWidget));
    if (frame == nullptr) return nullptr;
    CFrameWnd* active = frame->GetActiveFrame();
    CView* view = active ? active->GetActiveView() : nullptr;
    if (view == nullptr) view = frame->GetActiveView();
    QWidget* w = view ? WidgetOf(view) : nullptr;
    return w && w->isVisible() && w->isEnabled() ? w : nullptr;
}

// The bar of the frame's central area that holds the widget, or null when it lies elsewhere.
QWidget* BarHolding(QWidget* central, QWidget* widget)
{
    QWidget* bar = widget;
    while (bar && bar->parentWidget() != central) bar = bar->parentWidget();
    return bar;
}
} // namespace

// The keys given to the frame go on to its active drawing, where the arrows, Return and F11
// work; the frame itself has no use for them.
void FrameWidget::focusInEvent(QFocusEvent* event)
{
    QMainWindow::focusInEvent(event);
    if (QWidget* view = ActiveViewWidget(this)) view->setFocus(event->reason());
}

// Tab moves among a bar's tab stops; past the last (or, going back, the first) the keys return to
// the active drawing, never to the next window in the toolkit's order (another tiled drawing).
bool FrameWidget::focusNextPrevChild(bool next)
{
    QWidget* focus = QApplication::focusWidget();
    QWidget* view = ActiveViewWidget(this);
    QWidget* bar = focus ? BarHolding(centralWidget(), focus) : nullptr;
    if (bar == nullptr || bar == mdiArea || (view && (bar == view || bar->isAncestorOf(view))))
        return QMainWindow::focusNextPrevChild(next);
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    for (QWidget* w = next ? focus->nextInFocusChain() : focus->previousInFocusChain(); w && w != focus;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (!bar->isAncestorOf(w)) break;
        const CWnd* wnd = WndOf(w);
        if (wnd && (wnd->GetStyle() & WS_TABSTOP) && w->isVisible() && w->isEnabled()) {
            w->setFocus(reason);
            return true;
        }
    }
    if (view == nullptr) return QMainWindow::focusNextPrevChild(next);
    view->setFocus(reason);
    return true;
}

namespace {
// The framework's prompt string of a system menu command, known by the item's text; 0 for an
// item no system command stands behind.
UINT SystemCommandPrompt(QString text)
{
    text.remove(QLatin1Char('&'));
    static const struct {
        const char* text;
        UINT prompt;
    } commands[] = {
        {"Size", 61184}, {"Move", 61185}, {"Minimize", 61186}, {"Maximize", 61187}, {"Close", 61190},
        {"Restore", 61202},
    };
    for (const auto& command : commands)
        if (text == QLatin1String(command.text)) return command.prompt;
    return 0;
}
} // namespace

ChildFrameWidget::ChildFrameWidget(QWidget* parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMouseTracking(true);
    // The program's accelerator tables own the keys: the toolkit's own keys of the child's
    // system menu (Close is Ctrl+W here) would make the program's key of the same name ambiguous.
    QMenu* menu = systemMenu();
    if (menu == nullptr) return;
    for (QAction* action : menu->actions())
        action->setShortcut(QKeySequence());
    // The window's own menu tells the frame what it highlights, as a system menu does: its
    // commands by the framework's prompt of each system command.
    QObject::connect(menu, &QMenu::aboutToShow, this, [this] {
        if (CWnd* wnd = WndOf(this)) wnd->OnMenuSelect(0, MF_POPUP | MF_SYSMENU, nullptr);
    });
    QObject::connect(menu, &QMenu::hovered, this, [this](QAction* action) {
        if (CWnd* wnd = WndOf(this)) wnd->OnMenuSelect(SystemCommandPrompt(action->text()), 0, nullptr);
    });
    QObject::connect(menu, &QMenu::aboutToHide, this, [this] {
        if (CWnd* wnd = WndOf(this)) wnd->OnMenuSelect(0, kMenuClosedFlags, nullptr);
    });
}

UINT ChildFrameWidget::HitTest(const QPoint& at) const
{
    const QWidget* content = widget();
    if (content && content->geometry().contains(at)) return HTNOWHERE;
    QStyleOptionTitleBar bar;
    bar.initFrom(this);
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    const int height = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    bar.rect = QRect(border, border, width() - 2 * border, height);
    bar.text = windowTitle();
    bar.icon = windowIcon();
    bar.titleBarState = static_cast<int>(windowState());
    bar.titleBarFlags = windowFlags();
    bar.subControls = QStyle::SC_All;
    if (isActiveWindow()) bar.state |= QStyle::State_Active;
    if (!bar.rect.contains(at)) return HTBORDER;
    switch (style()->hitTestComplexControl(QStyle::CC_TitleBar, &bar, at, this)) {
    case QStyle::SC_TitleBarSysMenu: return HTSYSMENU;
    case QStyle::SC_TitleBarMinButton: return HTMINBUTTON;
    // The restore button stands where the maximise button was.
    case QStyle::SC_TitleBarMaxButton:
    case QStyle::SC_TitleBarNormalButton: return HTMAXBUTTON;
    case QStyle::SC_TitleBarCloseButton: return HTCLOSE;
    default: return HTCAPTION;
    }
}

void ChildFrameWidget::mouseMoveEvent(QMouseEvent* event)
{
    QMdiSubWindow::mouseMoveEvent(event);
    if (isMaximized() || isMinimized()) return;
    const UINT hit = HitTest(event->position().toPoint());
    if (hit == HTNOWHERE) return;
    const QPoint screen = event->globalPosition().toPoint();
    if (CWnd* wnd = WndOf(this)) wnd->OnNcMouseMove(hit, POINT{screen.x(), screen.y()});
}

void ChildFrameWidget::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (CWnd* wnd = WndOf(this)) wnd->OnClose();
}

// ---------------------------------------------------------------------------
// CFrameWnd

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd()
{
    for (CControlBar* bar : m_bars) {
        (void)bar;
    }
}

BOOL CFrameWnd::CreateNativeWindow(DWORD, DWORD, CWnd* parent)
{
    auto* w = new FrameWidget(WidgetOf(parent));
    w->resize(kDefaultFrameWidth, kDefaultFrameHeight);
    Bind(this, w, true);
    CreateClientArea();
    return TRUE;
}

void CFrameWnd::CreateClientArea() {}

// The frame's resource id names its icon too; the first frame's icon becomes the program's, which
// the window manager and the task switcher show.
namespace {
// The picture of the icon resource at its own size; a null image when there is none. Drawn on any
// thread.
QImage DrawIconPicture(UINT resourceId)
{
    const std::string_view picture = FindResourceData("icons/" + std::to_string(resourceId) + ".svg");
    if (picture.empty())
        return {};
    // Drawn straight from the picture: handing it to the image readers made them look up and
    // load their plugins before the first window could appear.
    QSvgRenderer renderer(QByteArray::fromRawData(picture.data(), static_cast<qsizetype>(picture.size())));
    const QSize size = renderer.defaultSize();
    if (!renderer.isValid() || size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

void SetIconPicture(QWidget* widget, const QImage& image)
{
    if (widget == nullptr || image.isNull())
        return;
    const QIcon icon(QPixmap::fromImage(image));
    widget->setWindowIcon(icon);
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(icon);
}
}

void CFrameWnd::SetIconFromResource(UINT resourceId)
{
    if (QWidget* widget = WidgetOf(this))
        SetIconPicture(widget, DrawIconPicture(resourceId));
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    m_resourceId = resourceId;
    CString title;
    if (LoadResourceString(resourceId, title)) {
        // A document string's first field is the frame title.
        const int lf = title.Find('\n');
        m_title = lf >= 0 ? title.Left(lf) : title;
    }
    if (!CreateEx(0, nullptr, m_title.c_str(), style & ~WS_VISIBLE, RECT{}, parent, 0)) {
        return FALSE;
    }
    // The icon is drawn on a worker while the frame builds its menu, bars and boxes, and given to
    // the window before anything of the frame is shown.
    std::future<QImage> icon = std::async(std::launch::async, [resourceId] { return DrawIconPicture(resourceId); });
    auto menu = std::make_unique<CMenu>();
    if (menu->LoadMenu(resourceId)) {
        m_ownMenu = std::move(menu);
        SetMenu(m_ownMenu.get());
    }
    std::vector<Accelerator> accelerators;
    if (LoadAccelerators(resourceId, accelerators)) {
        SetAccelerators(std::move(accelerators));
    }
    if (OnCreate(context) == -1) {
        DestroyWindow();
        return FALSE;
    }
    SetIconPicture(WidgetOf(this), icon.get());
    RecalcLayout();
    if (style & WS_VISIBLE) ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CFrameWnd::GetCaptionRect(RECT* rect) const
{
    const QWidget* w = WidgetOf(this);
    if (w == nullptr || !w->isWindow() || !w->isVisible()) return FALSE;
    const QRect outer = w->frameGeometry();
    const QRect inner = w->geometry();
    if (inner.top() <= outer.top()) return FALSE;
    *rect = RECT{outer.left(), outer.top(), outer.right() + 1, inner.top()};
    return TRUE;
}

BOOL CFrameWnd::GetMenuBarRoom(RECT* rect) const
{
    auto* w = dynamic_cast<QMainWindow*>(WidgetOf(this));
    if (w == nullptr || !w->isVisible()) return FALSE;
    QMenuBar* bar = w->menuBar();
    if (bar == nullptr || !bar->isVisible()) return FALSE;
    int used = 0;
    for (QAction* action : bar->actions())
        if (action->isVisible()) used = std::max(used, bar->actionGeometry(action).right() + 1);
    // The corner widget (a maximised drawing's window buttons) keeps its place at the right.
    int end = bar->width();
    if (const QWidget* corner = bar->cornerWidget(Qt::TopRightCorner); corner && corner->isVisible())
        end = std::min(end, corner->x());
    if (end <= used) return FALSE;
    const QPoint topLeft = bar->mapToGlobal(QPoint(used, 0));
    *rect = RECT{topLeft.x(), topLeft.y(), topLeft.x() + end - used, topLeft.y() + bar->height()};
    return TRUE;
}

BOOL GetMenuBarCorners(const CFrameWnd& frame, RECT* icon, RECT* buttons)
{
    auto* w = dynamic_cast<QMainWindow*>(WidgetOf(&frame));
    QMenuBar* bar = w ? w->menuBar() : nullptr;
    if (bar == nullptr || !bar->isVisible()) return FALSE;
    const QWidget* left = bar->cornerWidget(Qt::TopLeftCorner);
    const QWidget* right = bar->cornerWidget(Qt::TopRightCorner);
    if (left == nullptr || right == nullptr || !left->isVisible() || !right->isVisible()) return FALSE;
    auto screenRect = [](const QWidget* corner) {
        const QPoint topLeft = corner->mapToGlobal(QPoint(0, 0));
        return RECT{topLeft.x(), topLeft.y(), topLeft.x() + corner->width(), topLeft.y() + corner->height()};
    };
    *icon = screenRect(left);
    *buttons = screenRect(right);
    return TRUE;
}

namespace {
// The hit code of a window's menu bar.
constexpr UINT kHitMenuBar = 5;

// Moves over a maximised child's icon and buttons on the menu bar go to the frame as moves over
// its menu bar, as they would over the bar of a window system that draws them there.
class MenuCornerWatcher : public QObject {
public:
    MenuCornerWatcher(QObject* parent, QWidget* frame) : QObject(parent), m_frame(frame) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only a move: a corner shown under a pointer that stands still gets an Enter, and that
        // is no hover of the user's.
        if (event->type() == QEvent::MouseMove) {
            const QPoint at = QCursor::pos();
            if (CWnd* wnd = m_frame ? WndOf(m_frame) : nullptr) wnd->OnNcMouseMove(kHitMenuBar, POINT{at.x(), at.y()});
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_frame;
};

void WatchMenuCorners(QMainWindow* frame)
{
    QMenuBar* bar = frame ? frame->menuBar() : nullptr;
    if (bar == nullptr) return;
    for (Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner}) {
        QWidget* widget = bar->cornerWidget(corner);
        if (widget == nullptr || widget->property("ostrelaCornerWatched").toBool()) continue;
        widget->setProperty("ostrelaCornerWatched", true);
        widget->setMouseTracking(true);
        widget->installEventFilter(new MenuCornerWatcher(widget, frame));
    }
}
}  // namespace

void CFrameWnd::SetMenu(CMenu* menu)
{
    m_menu = menu;
    RebuildMenuBar();
}

void CFrameWnd::DrawMenuBar() { RebuildMenuBar(); }

void CFrameWnd::RebuildMenuBar()
{
    auto* w = dynamic_cast<QMainWindow*>(WidgetOf(this));
    if (w == nullptr) return;
    if (m_menu == nullptr) {
        if (auto* frame = dynamic_cast<FrameWidget*>(w)) frame->menuBarStale = false;
        ClearMenuBar(*w->menuBar());
        return;
    }
    // A frame changes its menu several times before it first shows (its own, the recent files,
    // the document's); building each would be work for bars nobody sees. The first build stays,
    // so that the hidden frame is laid out with the bar at its height; the last menu is built
    // as the window shows.
    if (auto* frame = dynamic_cast<FrameWidget*>(w); frame && !frame->isVisible() && !w->menuBar()->actions().isEmpty()) {
        frame->menuBarStale = true;
        return;
    }
    BuildMenuBar();
}

void CFrameWnd::BuildMenuBar()
{
    auto* w = dynamic_cast<QMainWindow*>(WidgetOf(this));
    if (w == nullptr || m_menu == nullptr) return;
    const QPointer<QWidget> window(w);
    FillMenuBar(*w->menuBar(), *m_menu,
                [window](UINT id) {
                    if (auto* frame = LiveWndOf<CFrameWnd>(window)) frame->SendMessage(WM_COMMAND, id, 0);
                },
                [window](UINT id, QAction* action) {
                    auto* frame = LiveWndOf<CFrameWnd>(window);
                    if (frame == nullptr) return;
                    const CommandState state = frame->UpdateCommandUI(id);
                    action->setEnabled(state.enabled);
                    if (state.check != 0) action->setCheckable(true);
                    if (action->isCheckable()) action->setChecked(state.check != 0);
                    if (state.hasText) action->setText(QString::fromUtf8(state.text.c_str()));
                },
                [window](UINT id, UINT flags, const CMenu* popup) {
                    if (auto* frame = LiveWndOf<CFrameWnd>(window)) frame->OnMenuSelect(id, flags, popup);
                });
    OnMenuBarBuilt();
}

void CFrameWnd::SetAccelerators(std::vector<Accelerator> table)
{
    m_accelerators = std::move(table);
    RebuildShortcuts();
}

void CFrameWnd::RebuildShortcuts()
{
    auto* w = dynamic_cast<FrameWidget*>(WidgetOf(this));
    if (w == nullptr) return;
    for (QAction* a : w->shortcuts) delete a;
    w->shortcuts.clear();
    const QPointer<QWidget> window(w);
    for (const Accelerator& acc : m_accelerators) {
        const QKeySequence keys(QString::fromUtf8(acc.keys.c_str()));
        if (keys.isEmpty()) continue;
        auto* action = new QAction(w);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setEnabled(!m_acceleratorsSuspended);
        const UINT id = acc.command;
        QObject::connect(action, &QAction::triggered, [window, id] {
            // An accelerator of a disabled command does nothing, as in the menu.
            auto* frame = LiveWndOf<CFrameWnd>(window);
            if (frame && frame->UpdateCommandUI(id).enabled) frame->SendMessage(WM_COMMAND, id, 0);
        });
        w->addAction(action);
        w->shortcuts.push_back(action);
    }
}

void CFrameWnd::SuspendAccelerators()
{
    m_acceleratorsSuspended = true;
    RebuildShortcuts();
}

void CFrameWnd::RestoreAccelerators()
{
    m_acceleratorsSuspended = false;
    RebuildShortcuts();
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify)
{
    CView* old = m_activeView;
    if (old == view) return;
    m_activeView = view;
    if (notify) {
        if (old) old->OnActivateView(FALSE, view, old);
        if (view) view->OnActivateView(TRUE, view, old);
    }
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

void CFrameWnd::ActivateFrame(int cmdShow)
{
    ShowWindow(cmdShow == -1 ? SW_SHOW : cmdShow);
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible)
{
    if (m_activeView == nullptr && doc != nullptr && !doc->GetViews().empty()) {
        for (CView* v : doc->GetViews()) {
            if (v->GetParentFrame() == this) {
                SetActiveView(v, FALSE);
                break;
            }
        }
    }
    if (doc) {
        for (CView* v : doc->GetViews()) {
            if (v->GetParentFrame() == this) v->OnInitialUpdate();
        }
    }
    if (makeVisible) {
        ActivateFrame();
        if (m_activeView) m_activeView->OnActivateView(TRUE, m_activeView, m_activeView);
    }
    OnUpdateFrameTitle(TRUE);
}

namespace {
// A drawing's name as a window title shows it: a control character (a newline the file's name
// may hold) would break the title bar's one line, so it shows as "?", as a file list shows it.
CString TitleOf(const CDocument& doc)
{
    std::string text = doc.GetTitle().str();
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return CString(text.c_str());
}
} // namespace

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    CDocument* doc = GetActiveDocument();
    CString title = m_title;
    if (addToTitle && doc) title = m_title.IsEmpty() ? TitleOf(*doc) : m_title + " - " + TitleOf(*doc);
    SetWindowText(title.c_str());
}

void CFrameWnd::AddControlBar(CControlBar* bar)
{
    if (std::find(m_bars.begin(), m_bars.end(), bar) != m_bars.end()) return;
    m_bars.push_back(bar);
    auto* w = dynamic_cast<FrameWidget*>(WidgetOf(this));
    QWidget* bw = WidgetOf(bar);
    if (w && bw && !bar->IsFloating()) {
        if (bar->GetBarStyle() & CBRS_ALIGN_BOTTOM) w->bottomBars->addWidget(bw);
        else w->topBars->addWidget(bw);
    }
}

void CFrameWnd::RemoveControlBar(CControlBar* bar)
{
    std::erase(m_bars, bar);
}

CControlBar* CFrameWnd::GetControlBar(UINT id) const
{
    for (CControlBar* bar : m_bars) {
        if (bar->GetDlgCtrlID() == id) return bar;
    }
    return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL)
{
    bar->ShowWindow(show ? SW_SHOW : SW_HIDE);
    RecalcLayout();
}

void CFrameWnd::RecalcLayout(BOOL)
{
    for (CControlBar* bar : m_bars) {
        QWidget* bw = WidgetOf(bar);
        if (bw == nullptr || bar->IsFloating()) continue;
        const CSize size = bar->CalcFixedLayout(TRUE, TRUE);
        bw->setFixedHeight(std::max<LONG>(0, size.cy));
    }
    // Place the bars now rather than when the event loop next runs: the program reads the bars'
    // window rectangles straight after a layout to place its floating boxes.
    if (auto* w = dynamic_cast<QMainWindow*>(WidgetOf(this))) {
        if (QLayout* frameLayout = w->layout()) frameLayout->activate();
        if (QWidget* central = w->centralWidget(); central && central->layout()) central->layout()->activate();
    }
}

BOOL CFrameWnd::OnCmdMsg(UINT id, CCmdUI* pCmdUI)
{
    if (CView* view = GetActiveView()) {
        if (view->OnCmdMsg(id, pCmdUI)) return TRUE;
        if (CDocument* doc = view->GetDocument()) {
            if (doc->OnCmdMsg(id, pCmdUI)) return TRUE;
            if (CDocTemplate* t = doc->GetDocTemplate(); t && t->OnCmdMsg(id, pCmdUI)) return TRUE;
        }
    }
    if (CCmdTarget::OnCmdMsg(id, pCmdUI)) return TRUE;
    // A child frame leaves the application to its MDI frame.
    if (dynamic_cast<CMDIChildWnd*>(this) == nullptr) {
        if (CWinApp* app = AfxGetApp(); app && app->OnCmdMsg(id, pCmdUI)) return TRUE;
    }
    return FALSE;
}

CommandState CFrameWnd::UpdateCommandUI(UINT id)
{
    CUpdateHandlersOnlyCmdUI updated(id);
    CCmdUI handled(id);
    CommandState state;
    const bool byUpdate = OnCmdMsg(id, &updated) != FALSE;
    // No update handler: the command is enabled where a handler takes it; a command nobody
    // handles is disabled.
    if (!byUpdate && !OnCmdMsg(id, &handled)) {
        state.enabled = false;
        return state;
    }
    const CCmdUI& ui = byUpdate ? updated : handled;
    state.enabled = ui.Enabled();
    state.check = ui.Check();
    if (ui.Text()) {
        state.hasText = true;
        state.text = *ui.Text();
    }
    return state;
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    for (CControlBar* bar : m_bars) {
        if (bar->IsWindow()) bar->OnUpdateCmdUI(this, TRUE);
    }
}

void CFrameWnd::OnClose()
{
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
        if (!app->SaveAllModified()) return;
        app->CloseAllDocuments(FALSE);
        DestroyWindow();
        return;
    }
    CDocument* doc = GetActiveDocument();
    if (doc && !doc->CanCloseFrame(this)) return;
    if (doc && doc->GetViews().size() <= 1) {
        doc->OnCloseDocument();
        return;
    }
    DestroyWindow();
}

BOOL CFrameWnd::DestroyWindow()
{
    // Bars and views are children: their objects go first.
    std::vector<CControlBar*> bars = m_bars;
    for (CControlBar* bar : bars) {
        bar->DestroyWindow();
    }
    m_bars.clear();
    CWinApp* app = AfxGetApp();
    const bool mainWindow = app && app->m_pMainWnd == this;
    const BOOL result = CWnd::DestroyWindow();
    if (mainWindow) {
        app->m_pMainWnd = nullptr;
        AfxPostQuitMessage(0);
    }
    return result;
}

void CFrameWnd::PostNcDestroy()
{
    if (m_autoDelete) delete this;
}

// ---------------------------------------------------------------------------
// CMDIFrameWnd

namespace {
// Marks the Window menu's entries of the document windows, which are rebuilt as it opens.
constexpr const char* kWindowListProperty = "mdiWindowList";

bool IsWindowMenuCommand(UINT id) { return id >= ID_WINDOW_NEW && id <= ID_WINDOW_TILE_VERT; }
}

CMDIFrameWnd::CMDIFrameWnd()
{
    auto whileAWindowIsOpen = [this](CCmdUI* ui) { ui->Enable(m_activeChild != nullptr); };
    OnCommandId(ID_WINDOW_NEW, [this] { OnWindowNew(); });
    OnUpdateId(ID_WINDOW_NEW, whileAWindowIsOpen);
    OnCommandId(ID_WINDOW_ARRANGE, [this] { MDIIconArrange(); });
    OnUpdateId(ID_WINDOW_ARRANGE, whileAWindowIsOpen);
    OnCommandId(ID_WINDOW_CASCADE, [this] { MDICascade(); });
    OnUpdateId(ID_WINDOW_CASCADE, whileAWindowIsOpen);
    OnCommandId(ID_WINDOW_TILE_HORZ, [this] { MDITile(MDITILE_HORIZONTAL); });
    OnUpdateId(ID_WINDOW_TILE_HORZ, whileAWindowIsOpen);
    OnCommandId(ID_WINDOW_TILE_VERT, [this] { MDITile(MDITILE_VERTICAL); });
    OnUpdateId(ID_WINDOW_TILE_VERT, whileAWindowIsOpen);
    constexpr UINT last = AFX_IDM_FIRST_MDICHILD + AFX_MDI_LISTED_WINDOWS - 1;
    OnCommandRange(AFX_IDM_FIRST_MDICHILD, last, [this](UINT id) {
        const std::size_t place = id - AFX_IDM_FIRST_MDICHILD;
        if (place < m_children.size()) MDIActivate(m_children[place]);
    });
    OnUpdateRange(AFX_IDM_FIRST_MDICHILD, last, [this](CCmdUI* ui) {
        const std::size_t place = ui->m_nID - AFX_IDM_FIRST_MDICHILD;
        ui->Enable(place < m_children.size());
        ui->SetCheck(place < m_children.size() && m_children[place] == m_activeChild ? 1 : 0);
    });
}

CMDIFrameWnd::~CMDIFrameWnd() = default;

namespace {
// Passes on the pointer's moves over the watched widget itself, not over a child standing on it.
class ClientMoveFilter : public QObject {
public:
    ClientMoveFilter(QObject* parent, std::function<void()> moved) : QObject(parent), m_moved(std::move(moved)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove) {
            auto* widget = qobject_cast<QWidget*>(watched);
            const auto* move = static_cast<QMouseEvent*>(event);
            if (widget && widget->childAt(move->position().toPoint()) == nullptr) m_moved();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_moved;
};
} // namespace

void CMDIFrameWnd::CreateClientArea()
{
    auto* w = static_cast<FrameWidget*>(WidgetOf(this));
    w->mdiArea = new QMdiArea(w);
    w->mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    w->client->addWidget(w->mdiArea);
    const QPointer<QWidget> window(w);
    // Moves over the grey area round the document windows, not over a window standing on it.
    QWidget* background = w->mdiArea->viewport();
    background->setMouseTracking(true);
    background->installEventFilter(new ClientMoveFilter(background, [window] {
        if (auto* frame = LiveWndOf<CMDIFrameWnd>(window)) frame->OnClientMouseMove();
    }));
    QObject::connect(w->mdiArea, &QMdiArea::subWindowActivated, [window](QMdiSubWindow* sub) {
        auto* frame = LiveWndOf<CMDIFrameWnd>(window);
        if (sub == nullptr || frame == nullptr) return;
        if (auto* child = LiveWndOf<CMDIChildWnd>(sub)) frame->OnChildActivated(child);
    });
    // The MDI client's own keys: the next document window, and back with Shift.
    const struct {
        const char* keys;
        bool forward;
    } moves[] = {{"Ctrl+F6", true}, {"Ctrl+Tab", true}, {"Ctrl+Shift+F6", false}, {"Ctrl+Shift+Tab", false}};
    for (const auto& move : moves) {
        auto* action = new QAction(w);
        action->setShortcut(QKeySequence(QString::fromLatin1(move.keys)));
        action->setShortcutContext(Qt::WindowShortcut);
        const bool forward = move.forward;
        QObject::connect(action, &QAction::triggered, [window, forward] {
            auto* frame = LiveWndOf<CMDIFrameWnd>(window);
            if (frame == nullptr) return;
            if (forward) frame->MDINext();
            else frame->MDIPrev();
        });
        w->addAction(action);
    }
}

void CMDIFrameWnd::OnMenuBarBuilt()
{
    auto* w = dynamic_cast<QMainWindow*>(WidgetOf(this));
    if (w == nullptr) return;
    // The Window menu is the popup that holds the window arrangement commands.
    for (QAction* top : w->menuBar()->actions()) {
        QMenu* popup = top->menu();
        if (popup == nullptr) continue;
        const QList<QAction*> items = popup->actions();
        const bool isWindowMenu = std::any_of(items.begin(), items.end(), [](const QAction* a) {
            return !a->menu() && !a->isSeparator() && IsWindowMenuCommand(a->data().toUInt());
        });
        if (!isWindowMenu) continue;
        // The list is made as the menu opens, from the windows open then.
        const QPointer<QWidget> window(w);
        QObject::connect(popup, &QMenu::aboutToShow, popup, [window] {
            if (auto* frame = LiveWndOf<CMDIFrameWnd>(window)) frame->RefreshWindowList();
        });
        return;
    }
}

void CMDIFrameWnd::RefreshWindowList()
{
    auto* w = dynamic_cast<QMainWindow*>(WidgetOf(this));
    if (w == nullptr) return;
    for (QAction* top : w->menuBar()->actions()) {
        QMenu* popup = top->menu();
        if (popup == nullptr) continue;
        bool isWindowMenu = false;
        for (QAction* a : popup->actions()) {
            if (a->property(kWindowListProperty).toBool()) {
                popup->removeAction(a);
                a->deleteLater();
            } else if (!a->menu() && !a->isSeparator() && IsWindowMenuCommand(a->data().toUInt())) {
                isWindowMenu = true;
            }
        }
        if (!isWindowMenu) continue;
        if (m_children.empty()) return;
        QAction* separator = popup->addSeparator();
        separator->setProperty(kWindowListProperty, true);
        const QPointer<QWidget> window(w);
        const std::size_t listed = std::min<std::size_t>(m_children.size(), AFX_MDI_LISTED_WINDOWS);
        for (std::size_t place = 0; place < listed; ++place) {
            const UINT id = AFX_IDM_FIRST_MDICHILD + static_cast<UINT>(place);
            CString title = m_children[place]->GetWindowText();
            title.Replace("&", "&&");
            auto* action = new QAction(QStringLiteral("&%1 %2").arg(place + 1).arg(QString::fromUtf8(title.c_str())), popup);
            action->setData(id);
            action->setProperty(kWindowListProperty, true);
            // Only the drawing in front carries a mark.
            const bool active = m_children[place] == m_activeChild;
            action->setCheckable(active);
            action->setChecked(active);
            QObject::connect(action, &QAction::triggered, [window, id] {
                if (auto* frame = LiveWndOf<CFrameWnd>(window)) frame->SendMessage(WM_COMMAND, id, 0);
            });
            popup->addAction(action);
        }
        return;
    }
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const
{
    if (maximized) *maximized = m_activeChild && m_activeChild->IsMaximized();
    return m_activeChild;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    return m_activeChild ? static_cast<CFrameWnd*>(m_activeChild) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument()
{
    return m_activeChild ? m_activeChild->GetActiveDocument() : nullptr;
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetChildFrames() const { return m_children; }

void CMDIFrameWnd::MDIActivate(CWnd* child)
{
    auto* c = dynamic_cast<CMDIChildWnd*>(child);
    if (c == nullptr) return;
    auto* w = static_cast<FrameWidget*>(WidgetOf(this));
    if (auto* sub = dynamic_cast<QMdiSubWindow*>(WidgetOf(c)); sub && w && w->mdiArea) {
        w->mdiArea->setActiveSubWindow(sub);
    }
    OnChildActivated(c);
}

void CMDIFrameWnd::OnChildActivated(CMDIChildWnd* child)
{
    if (child == m_activeChild) return;
    CMDIChildWnd* old = m_activeChild;
    m_activeChild = child;
    CView* oldView = old ? old->GetActiveView() : nullptr;
    CView* newView = child ? child->GetActiveView() : nullptr;
    if (oldView) oldView->OnActivateView(FALSE, newView, oldView);
    if (newView) newView->OnActivateView(TRUE, newView, oldView);
    OnUpdateFrameTitle(TRUE);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    // While the active child is maximised the toolkit itself adds its name in brackets, as the
    // platform's own MDI frames do ("Tracora - [two.osd]"); adding it here as well would name
    // the drawing twice. Where the toolkit does not add it, the frame does.
    BOOL maximised = FALSE;
    CDocument* doc = GetActiveDocument();
    if (addToTitle && doc && !m_title.IsEmpty() && MDIGetActive(&maximised) && maximised) {
        SetWindowText(m_title.c_str());
        if (GetWindowText().Find(TitleOf(*doc).c_str()) >= 0)
            return;
    }
    CFrameWnd::OnUpdateFrameTitle(addToTitle);
}

void CMDIFrameWnd::OnChildCreated(CMDIChildWnd* child) { m_children.push_back(child); }

BOOL CMDIFrameWnd::DestroyWindow()
{
    if (!IsWindow()) return FALSE;
    const std::vector<CMDIChildWnd*> children = m_children;
    for (CMDIChildWnd* child : children) child->DestroyWindow();
    return CFrameWnd::DestroyWindow();
}

void CMDIFrameWnd::OnChildDestroyed(CMDIChildWnd* child)
{
    std::erase(m_children, child);
    if (m_activeChild == child) {
        m_activeChild = nullptr;
        if (!m_children.empty()) MDIActivate(m_children.back());
        else OnUpdateFrameTitle(TRUE);
    }
}

namespace {

// The arranged windows keep at least half the client's width whatever floats over it.
constexpr int kLeastArrangeShare = 2;

// The part of the client that Tile and Cascade fill: the client less the strip along the nearer
// side that each obstacle (a screen rectangle) stands in, unless that would leave too little.
QRect ArrangeArea(const QWidget* client, const std::vector<RECT>& obstacles)
{
    const QRect whole = client->rect();
    QRect area = whole;
    const QPoint origin = client->mapToGlobal(QPoint(0, 0));
    for (const RECT& r : obstacles) {
        const QRect box = QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)).translated(-origin);
        if (!box.intersects(whole))
            continue;
        if (box.center().x() < whole.center().x())
            area.setLeft(std::max(area.left(), box.right() + 1));
        else
            area.setRight(std::min(area.right(), box.left() - 1));
    }
    return area.width() * kLeastArrangeShare >= whole.width() ? area : whole;
}

}  // namespace

void CMDIFrameWnd::MDITile(int how)
{
    auto* w = static_cast<FrameWidget*>(WidgetOf(this));
    if (w == nullptr || w->mdiArea == nullptr) return;
    std::vector<QMdiSubWindow*> windows;
    bool iconsBelow = false;
    for (CMDIChildWnd* child : m_children) {
        auto* sub = dynamic_cast<QMdiSubWindow*>(WidgetOf(child));
        if (sub == nullptr || !sub->isVisible()) continue;
        if (sub->isMinimized()) iconsBelow = true;
        else windows.push_back(sub);
    }
    if (windows.empty()) return;
    // Rows are the whole square root of the count and columns what that leaves; tiled one above
    // another the two change places. The last column takes the windows left over.
    const QRect area = ArrangeArea(w->mdiArea->viewport(), GetArrangeObstacles());
    const int total = static_cast<int>(windows.size());
    int rows = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(total))));
    int columns = total / rows;
    if (how & MDITILE_HORIZONTAL) std::swap(rows, columns);
    // Minimised windows keep a strip along the bottom.
    const int height = area.height() - (iconsBelow ? windows.front()->minimumSizeHint().height() : 0);
    const int width = area.width() / columns;
    std::size_t next = 0;
    for (int column = 0; column < columns; ++column) {
        const int inColumn = column == columns - 1 ? total - rows * (columns - 1) : rows;
        const int cell = height / inColumn;
        for (int row = 0; row < inColumn && next < windows.size(); ++row) {
            QMdiSubWindow* sub = windows[next++];
            if (sub->isMaximized()) sub->showNormal();
            sub->setGeometry(area.left() + column * width, row * cell, width, cell);
        }
    }
}

void CMDIFrameWnd::MDICascade()
{
    auto* w = static_cast<FrameWidget*>(WidgetOf(this));
    if (w == nullptr || w->mdiArea == nullptr) return;
    std::vector<QMdiSubWindow*> windows;
    for (CMDIChildWnd* child : m_children) {
        auto* sub = dynamic_cast<QMdiSubWindow*>(WidgetOf(child));
        if (sub && sub->isVisible() && !sub->isMinimized()) windows.push_back(sub);
    }
    if (windows.empty()) return;
    // The drawing in front stays in front: it comes last, the others in the order they opened.
    if (auto* front = m_activeChild ? dynamic_cast<QMdiSubWindow*>(WidgetOf(m_activeChild)) : nullptr)
        if (auto it = std::find(windows.begin(), windows.end(), front); it != windows.end())
            std::rotate(it, it + 1, windows.end());
    // Each window a title bar lower and to the right of the one before, all of one size: three
    // quarters of the client, less while the steps would push the last one out of it.
    const QRect area = ArrangeArea(w->mdiArea->viewport(), GetArrangeObstacles());
    const int step = windows.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.front()) +
                     2 * windows.front()->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr,
                                                               windows.front());
    const int count = static_cast<int>(windows.size());
    const int width = std::max(area.width() / 4, std::min(area.width() * 3 / 4, area.width() - step * (count - 1)));
    const int height = std::max(area.height() / 4, std::min(area.height() * 3 / 4, area.height() - step * (count - 1)));
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* sub = windows[static_cast<std::size_t>(i)];
        if (sub->isMaximized()) sub->showNormal();
        sub->setGeometry(area.left() + i * step, i * step, width, height);
        sub->raise();
    }
}

void CMDIFrameWnd::MDIIconArrange()
{
    auto* w = static_cast<FrameWidget*>(WidgetOf(this));
    if (w == nullptr || w->mdiArea == nullptr) return;
    // Left to right along the bottom, a new row above when one is full.
    const QRect area = w->mdiArea->viewport()->rect();
    int x = 0;
    int bottom = area.height();
    for (CMDIChildWnd* child : m_children) {
        auto* sub = dynamic_cast<QMdiSubWindow*>(WidgetOf(child));
        if (sub == nullptr || !sub->isVisible() || !sub->isMinimized()) continue;
        const QSize size = sub->size();
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            bottom -= size.height();
        }
        sub->move(x, bottom - size.height());
        x += size.width();
    }
}

void CMDIFrameWnd::OnWindowNew()
{
    CMDIChildWnd* active = m_activeChild;
    CDocument* doc = active ? active->GetActiveDocument() : nullptr;
    CDocTemplate* docTemplate = doc ? doc->GetDocTemplate() : nullptr;
    if (docTemplate == nullptr) return;
    CFrameWnd* frame = docTemplate->CreateNewFrame(doc, active);
    if (frame == nullptr) return;
    docTemplate->InitialUpdateFrame(frame, doc, TRUE);
    // With more than one window on a drawing each window says which it is ("plan.osd:2").
    for (CView* view : doc->GetViews())
        if (CFrameWnd* f = view->GetParentFrame()) f->OnUpdateFrameTitle(TRUE);
}

void CMDIFrameWnd::MDIMaximize(CWnd* child) { if (child) child->ShowWindow(SW_SHOWMAXIMIZED); }
void CMDIFrameWnd::MDIRestore(CWnd* child) { if (child) child->ShowWindow(SW_RESTORE); }

void CMDIFrameWnd::MDINext()
{
    if (m_children.size() < 2) return;
    auto it = std::find(m_children.begin(), m_children.end(), m_activeChild);
    const std::size_t i = it == m_children.end() ? 0 : static_cast<std::size_t>(it - m_children.begin());
    MDIActivate(m_children[(i + 1) % m_children.size()]);
}

void CMDIFrameWnd::MDIPrev()
{
    if (m_children.size() < 2) return;
    auto it = std::find(m_children.begin(), m_children.end(), m_activeChild);
    const std::size_t i = it == m_children.end() ? 0 : static_cast<std::size_t>(it - m_children.begin());
    MDIActivate(m_children[(i + m_children.size() - 1) % m_children.size()]);
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT id, CCmdUI* pCmdUI)
{
    if (m_activeChild && m_activeChild->OnCmdMsg(id, pCmdUI)) return TRUE;
    if (CCmdTarget::OnCmdMsg(id, pCmdUI)) return TRUE;
    if (CWinApp* app = AfxGetApp(); app && app->OnCmdMsg(id, pCmdUI)) return TRUE;
    return FALSE;
}

void CMDIFrameWnd::OnClose() { CFrameWnd::OnClose(); }

// ---------------------------------------------------------------------------
// CMDIChildWnd

CMDIChildWnd::CMDIChildWnd() { m_autoDelete = true; }
CMDIChildWnd::~CMDIChildWnd() = default;

BOOL CMDIChildWnd::CreateNativeWindow(DWORD, DWORD, CWnd* parent)
{
    m_mdiFrame = dynamic_cast<CMDIFrameWnd*>(parent);
    auto* fw = m_mdiFrame ? static_cast<FrameWidget*>(WidgetOf(m_mdiFrame)) : nullptr;
    if (fw == nullptr || fw->mdiArea == nullptr) return FALSE;
    auto* sub = new ChildFrameWidget(nullptr);
    sub->resize(fw->mdiArea->width() / 2 + 1, fw->mdiArea->height() / 2 + 1);
    fw->mdiArea->addSubWindow(sub);
    Bind(this, sub, true);
    // The toolkit brackets a maximised child's name after the frame's title as that title stands
    // at the moment: "Tracora - two.osd" would become "Tracora - two.osd - [two.osd]". Once the
    // toolkit has done with a change between maximised and not, the frame writes its title again,
    // so that it takes one form whatever came before.
    const QPointer<QWidget> frameWindow(fw);
    QObject::connect(sub, &QMdiSubWindow::windowStateChanged, sub,
                     [sub, frameWindow](Qt::WindowStates before, Qt::WindowStates now) {
                         if ((before ^ now) & Qt::WindowMaximized)
                             QTimer::singleShot(0, sub, [frameWindow] {
                                 if (auto* frame = LiveWndOf<CMDIFrameWnd>(frameWindow)) frame->OnUpdateFrameTitle(TRUE);
                                 WatchMenuCorners(qobject_cast<QMainWindow*>(frameWindow.data()));
                             });
                     });
    return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    if (parent == nullptr) {
        if (CWinApp* app = AfxGetApp()) parent = app->m_pMainWnd;
    }
    if (!CFrameWnd::LoadFrame(resourceId, style & ~WS_VISIBLE, parent, context)) return FALSE;
    if (context && context->m_pNewViewClass) {
        if (CreateView(context) == nullptr) {
            DestroyWindow();
            return FALSE;
        }
    }
    if (m_mdiFrame) m_mdiFrame->OnChildCreated(this);
    return TRUE;
}

CWnd* CMDIChildWnd::CreateView(CCreateContext* context, UINT id)
{
    if (context == nullptr || context->m_pNewViewClass == nullptr) return nullptr;
    CObject* object = context->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CView*>(object);
    if (view == nullptr) {
        delete object;
        return nullptr;
    }
    if (!view->CreateView(this, id, context)) {
        delete view;
        return nullptr;
    }
    auto* sub = static_cast<QMdiSubWindow*>(WidgetOf(this));
    sub->setWidget(WidgetOf(view));
    if (m_activeView == nullptr) SetActiveView(view, FALSE);
    return view;
}

void CMDIChildWnd::MDIActivate() { if (m_mdiFrame) m_mdiFrame->MDIActivate(this); }
void CMDIChildWnd::MDIMaximize() { ShowWindow(SW_SHOWMAXIMIZED); }
void CMDIChildWnd::MDIRestore() { ShowWindow(SW_RESTORE); }

BOOL CMDIChildWnd::IsMaximized() const
{
    QWidget* w = WidgetOf(this);
    return w && w->isMaximized() ? TRUE : FALSE;
}

void CMDIChildWnd::ActivateFrame(int cmdShow)
{
    ShowWindow(cmdShow == -1 ? SW_SHOW : cmdShow);
    MDIActivate();
}

namespace {
// The distinct frames that show a document, in the order of its views.
std::vector<CFrameWnd*> FramesOf(const CDocument& doc)
{
    std::vector<CFrameWnd*> frames;
    for (CView* view : doc.GetViews()) {
        CFrameWnd* frame = view->GetParentFrame();
        if (frame && std::find(frames.begin(), frames.end(), frame) == frames.end()) frames.push_back(frame);
    }
    return frames;
}
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    if (CDocument* doc = GetActiveDocument()) {
        CString title = TitleOf(*doc);
        const std::vector<CFrameWnd*> frames = FramesOf(*doc);
        if (frames.size() > 1) {
            const auto place = std::find(frames.begin(), frames.end(), this) - frames.begin();
            CString number;
            number.Format(":%d", static_cast<int>(place) + 1);
            title += number;
        }
        SetWindowText(title.c_str());
    }
    if (m_mdiFrame) m_mdiFrame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::OnClose() { CFrameWnd::OnClose(); }

BOOL CMDIChildWnd::DestroyWindow()
{
    if (!IsWindow()) return FALSE;
    CMDIFrameWnd* frame = m_mdiFrame;
    // The views are children of this frame: destroy their objects with it.
    std::vector<CView*> views;
    for (QWidget* child : WidgetOf(this)->findChildren<QWidget*>()) {
        if (auto* v = dynamic_cast<CView*>(WndOf(child))) views.push_back(v);
    }
    CDocument* doc = m_activeView ? m_activeView->GetDocument() : nullptr;
    const bool docStays = doc && FramesOf(*doc).size() > 1;
    m_activeView = nullptr;
    for (CView* v : views) v->DestroyWindow();
    // The drawing's other windows number themselves again.
    if (docStays)
        for (CFrameWnd* other : FramesOf(*doc)) other->OnUpdateFrameTitle(TRUE);
    if (auto* sub = dynamic_cast<QMdiSubWindow*>(WidgetOf(this)); sub && frame) {
        if (auto* fw = static_cast<FrameWidget*>(WidgetOf(frame)); fw && fw->mdiArea) fw->mdiArea->removeSubWindow(sub);
    }
    if (frame) frame->OnChildDestroyed(this);
    return CFrameWnd::DestroyWindow();   // deletes this
}

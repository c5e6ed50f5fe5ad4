#include "platform/ui/winapp.h"

#include <QApplication>
#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <atomic>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <filesystem>
#include <new>
#include <fontconfig/fontconfig.h>
#include <thread>

#include "platform/base/inputqueue.h"
#include "platform/base/messageservice.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/cwnd_p.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/frame.h"
#include "platform/ui/modalfocus_p.h"
#include "platform/ui/view.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {
CWinApp* g_app = nullptr;           // the one application object
bool g_inMessageLoop = false;       // CWinApp::Run is running the loop

// Shows every user message in a real message box.
class QtMessagePresenter : public IMessagePresenter {
public:
    int Show(const MessageRequest& request) override
    {
        QMessageBox box(IconOf(request.type), QString::fromUtf8(request.caption.c_str()),
                        QString::fromUtf8(request.text.c_str()), QMessageBox::NoButton,
                        ui_detail::WidgetOf(AfxGetMainWnd()));
        struct Choice { QMessageBox::StandardButton button; int answer; };
        std::vector<Choice> choices;
        switch (request.type & MB_TYPEMASK) {
        case MB_OKCANCEL: choices = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
        case MB_ABORTRETRYIGNORE: choices = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}}; break;
        case MB_YESNOCANCEL: choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}}; break;
        case MB_YESNO: choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
        case MB_RETRYCANCEL: choices = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
        default: choices = {{QMessageBox::Ok, IDOK}}; break;
        }
        QMessageBox::StandardButtons buttons;
        for (const Choice& c : choices) buttons |= c.button;
        box.setStandardButtons(buttons);
        const std::size_t defaultIndex = (request.type & MB_DEFBUTTON3) ? 2 : (request.type & MB_DEFBUTTON2) ? 1 : 0;
        if (defaultIndex < choices.size()) box.setDefaultButton(choices[defaultIndex].button);
        int result = 0;
        {
            const ui_detail::CModalKeyboardReturn keys;
            result = box.exec();
        }
        for (const Choice& c : choices) {
            if (result == c.button) return c.answer;
        }
        // Closed without a choice: the box's cancel answer, or its only button.
        for (const Choice& c : choices) {
            if (c.answer == IDCANCEL) return IDCANCEL;
        }
        return choices.size() == 1 ? choices[0].answer : DefaultAnswer(request.type);
    }
    void Beep(UINT) override { QApplication::beep(); }

private:
    static QMessageBox::Icon IconOf(UINT type)
    {
        switch (type & MB_ICONMASK) {
        case MB_ICONHAND: return QMessageBox::Critical;
        case MB_ICONQUESTION: return QMessageBox::Question;
        case MB_ICONEXCLAMATION: return QMessageBox::Warning;
        case MB_ICONASTERISK: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
        }
    }
};

// During long operations key and left-button presses go to the input queue the abort polls
// read, and not to the windows: the operation, not the window under the pointer, answers them.
class InputCapture : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A dialog the operation opens (a change or time-out prompt) answers its own presses.
        if (!InputCaptured() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return false;
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // The toolkit offers every key to the shortcuts (the frame's accelerators, the menus)
            // before it becomes a press; claimed here, the key comes back as a press for the
            // queue, and no command runs under the operation.
            event->accept();
            return true;
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::Wheel:
        case QEvent::MouseMove:
            // The pointer's tools and the view's scrolling wait for the operation too.
            return true;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const UINT vk = ui_detail::KeyEventToVirtualKey(*key);
            if (vk != 0) CInputQueue::Instance().PostKeyDown(vk);
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && watched->isWidgetType()) {
                // One press reaches the filter once per widget in the chain; count the first.
                if (static_cast<QWidget*>(watched)->isWindow() || mouse->spontaneous()) {
                    CInputQueue::Instance().PostLButtonDown();
                }
            }
            return true;
        }
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
            return true;
        case QEvent::Close:
            // A window closed while the operation runs would pull its data from under it.
            event->ignore();
            return true;
        default:
            return false;
        }
    }
};

std::unique_ptr<QtMessagePresenter> g_presenter;
IMessagePresenter* g_previousPresenter = nullptr;
std::unique_ptr<InputCapture> g_capture;
// Never destroyed by the exit handlers: windows that outlive a test would be torn down after
// the platform plugin, which crashes. AfxReleaseApplication ends it in an orderly way.
QApplication* g_ownApplication = nullptr;
}

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName)
{
    g_app = this;
    OnCommandId(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommandId(ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnCommandId(ID_APP_EXIT, [this] {
        if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
    });
}

CMemoryShortageScope::CMemoryShortageScope() noexcept : m_cushion(g_app ? &g_app->MemoryCushion() : nullptr)
{
    if (m_cushion)
        m_cushion->GiveBack();
}

CMemoryShortageScope::~CMemoryShortageScope()
{
    ReturnFreeMemoryToSystem();
    if (m_cushion)
        m_cushion->Take();
}

CWinApp::~CWinApp()
{
    m_templates.clear();
    if (g_app == this) g_app = nullptr;
}

int CWinApp::ExitInstance() { return 0; }

int CWinApp::Run()
{
    AfxEnsureApplication();
    g_inMessageLoop = true;
    QApplication::exec();
    g_inMessageLoop = false;
    return ExitInstance();
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    m_templates.emplace_back(docTemplate);
}

namespace {
// Whether two names lead to the same file: the same file on disk (through links, relative
// names or another spelling), else the same name when the file has gone.
bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec)) return true;
    return !ec ? false : std::filesystem::absolute(a, ec).lexically_normal() == std::filesystem::absolute(b, ec).lexically_normal();
}
}

CDocument* CWinApp::FindOpenDocument(const char* path) const
{
    if (path == nullptr || *path == '\0') return nullptr;
    for (const auto& t : m_templates) {
        for (CDocument* doc : t->GetDocuments()) {
            if (!doc->GetPathName().IsEmpty() && SameFile(doc->GetPathName().str(), path)) return doc;
        }
    }
    return nullptr;
}

CDocument* CWinApp::OpenDocumentFile(const char* path)
{
    if (m_templates.empty()) return nullptr;
    // A drawing already open is brought to the front, not read a second time: two windows on
    // one file would each save over the other's changes.
    if (CDocument* open = FindOpenDocument(path)) {
        POSITION pos = open->GetFirstViewPosition();
        if (CView* view = pos ? open->GetNextView(pos) : nullptr) {
            if (CFrameWnd* frame = view->GetParentFrame()) frame->ActivateFrame();
        }
        return open;
    }
    // The template whose extension matches, else the first.
    CDocTemplate* chosen = m_templates.front().get();
    const std::string ext = std::filesystem::path(path ? path : "").extension().string();
    for (const auto& t : m_templates) {
        CString filterExt;
        if (t->GetDocString(filterExt, CDocTemplate::filterExt) && filterExt.CompareNoCase(ext.c_str()) == 0) {
            chosen = t.get();
            break;
        }
    }
    return chosen->OpenDocumentFile(path);
}

void CWinApp::OnFileNew()
{
    if (!m_templates.empty()) m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    CString filter;
    for (const auto& t : m_templates) {
        CString name, ext;
        if (t->GetDocString(name, CDocTemplate::filterName) && t->GetDocString(ext, CDocTemplate::filterExt)) {
            filter += name + "|*" + ext + "|";
        }
    }
    if (!filter.IsEmpty()) filter += "|";
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       filter.IsEmpty() ? nullptr : filter.c_str());
    if (dialog.DoModal() == IDOK) OpenDocumentFile(dialog.GetPathName().c_str());
}

void CWinApp::CloseAllDocuments(BOOL endSession)
{
    for (const auto& t : m_templates) t->CloseAllDocuments(endSession);
}

BOOL CWinApp::SaveAllModified()
{
    for (const auto& t : m_templates) {
        if (!t->SaveAllModified()) return FALSE;
    }
    return TRUE;
}

BOOL CWinApp::OnCmdMsg(UINT id, CCmdUI* pCmdUI) { return CCmdTarget::OnCmdMsg(id, pCmdUI); }

HCURSOR CWinApp::LoadStandardCursor(UINT_PTR id) const { return ::LoadStandardCursor(id); }
HCURSOR CWinApp::LoadCursor(UINT id) const { return ::LoadResourceCursor(id); }

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

namespace {
std::atomic<unsigned long> g_eventsDroppedForShortage{0};

// An event whose handler runs out of memory is dropped: were the shortage to reach the event
// loop, the program would end and take the unsaved drawing with it. The commands that change
// the drawing take their steps back on their own route first; what is left here is painting,
// the refreshing of the controls' states and the like, which the next event does again.
class CShortageSafeApplication final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::bad_alloc&) {
            g_eventsDroppedForShortage.fetch_add(1, std::memory_order_relaxed);
            return false;
        }
    }
};
}  // namespace

unsigned long EventsDroppedForShortage() { return g_eventsDroppedForShortage.load(std::memory_order_relaxed); }

void AfxEnsureApplication()
{
    if (QApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "ostrela";
    static char* argv[] = {name, nullptr};
    g_ownApplication = new CShortageSafeApplication(argc, argv);
}

void AfxReleaseApplication()
{
    UninstallUiServices();
    delete g_ownApplication;
    g_ownApplication = nullptr;
}

void InstallUiServices()
{
    AfxEnsureApplication();
    if (!g_presenter) {
        g_presenter = std::make_unique<QtMessagePresenter>();
        g_previousPresenter = SetMessagePresenter(g_presenter.get());
    }
    if (!g_capture) {
        g_capture = std::make_unique<InputCapture>();
        QApplication::instance()->installEventFilter(g_capture.get());
    }
    SetInputPump(&PumpMessages);
}

void UninstallUiServices()
{
    if (g_presenter) {
        SetMessagePresenter(g_previousPresenter);
        g_presenter.reset();
    }
    if (g_capture) {
        if (QApplication::instance()) QApplication::instance()->removeEventFilter(g_capture.get());
        g_capture.reset();
    }
    SetInputPump(nullptr);
}

namespace {
constexpr int kFailedStartExitCode = 1;

// What the frame's first fields of text and its menu bar's first icon would load on this thread,
// a thread of its own loads while the frame is built: it asks for the kind of a picture given
// without one, which loads the toolkit's picture readers, then measures a text in the
// application's font, which reads the font list, the face and its fallbacks that the toolkit
// shares between threads.
std::jthread PreloadTextAndPictures()
{
    return std::jthread([font = QApplication::font()] {
        QByteArray png;
        QBuffer written(&png);
        if (written.open(QIODevice::WriteOnly) && QImage(1, 1, QImage::Format_ARGB32).save(&written, "PNG")) {
            QBuffer read(&png);
            (void)QImageReader(&read).format();
        }
        (void)QFontMetricsF(font).horizontalAdvance(QStringLiteral("Ag"));
    });
}

// The toolkit reads the desktop's font configuration (its files and the font caches) when it
// first needs a font, and the frame waits for that. Reading it needs nothing of the toolkit, so
// a thread of its own reads it while the toolkit starts, and the toolkit finds it read.
std::jthread ReadFontConfiguration()
{
    return std::jthread([] { (void)FcInit(); });
}
}

int AfxWinMain(int argc, char** argv)
{
    ShareOneHeapAmongThreads();
    std::jthread fontConfiguration = ReadFontConfiguration();
    QApplication application(argc, argv);
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        fontConfiguration.join();
        return 1;
    }
    std::jthread preloading = PreloadTextAndPictures();
    if (!app->m_pszAppName.IsEmpty()) {
        QApplication::setApplicationName(QString::fromUtf8(app->m_pszAppName.c_str()));
        SetMessageCaption(app->m_pszAppName);
    }
    InstallUiServices();
    int code = 0;
    if (!app->InitInstance()) {
        // A start that ends at once (a file on the command line that would not open) is a
        // failure to whoever started the program, whatever the exit processing returns.
        code = app->ExitInstance();
        if (code == 0)
            code = kFailedStartExitCode;
    } else {
        code = app->Run();
    }
    if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
    UninstallUiServices();
    preloading.join();
    fontConfiguration.join();
    return code;
}

void AfxPostQuitMessage(int exitCode)
{
    // Only the application's own loop ends; a quit must not cut short a dialog's loop later.
    if (g_inMessageLoop && QApplication::instance()) QMetaObject::invokeMethod(QApplication::instance(), [exitCode] { QApplication::exit(exitCode); }, Qt::QueuedConnection);
}

CLongOperation::CLongOperation() { BeginInputCapture(); }
CLongOperation::~CLongOperation() { EndInputCapture(); }
bool CLongOperation::Active() { return InputCaptured(); }

void PumpMessages()
{
    if (QApplication::instance()) QApplication::processEvents();
}

#include "app/teststate.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include "app/programframe.h"
#include "app/testreport.h"
#include "document/core/orladoc.h"
#include "platform/ui/controls.h"
#include "platform/ui/cwnd_p.h"
#include "platform/ui/view.h"
#include "platform/ui/winapp.h"
#include "shell/topinfoarea.h"

namespace {

int g_askPipe[2] = {-1, -1};
constexpr int kHeldReleasePollMs = 5;

void OnAsk(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_askPipe[1], &byte, 1);
}

void PrintRect(std::FILE* out, const char* name, const RECT& r)
{
    std::fprintf(out, "%s %ld %ld %ld %ld\n", name, static_cast<long>(r.left), static_cast<long>(r.top),
                 static_cast<long>(r.right), static_cast<long>(r.bottom));
}

// The keyboard's widget is the active view's, or one inside it.
bool KeysReachActiveView(CProgramFrame* frame)
{
    if (frame == nullptr)
        return false;
    CView* view = frame->GetActiveView();
    if (CFrameWnd* child = frame->MDIGetActive())
        view = child->GetActiveView();
    const QWidget* target = view ? ui_detail::WidgetOf(view) : nullptr;
    const QWidget* focus = QApplication::focusWidget();
    return target && focus && (focus == target || target->isAncestorOf(focus)) && focus->window()->isActiveWindow();
}

void WriteState(const std::string& path)
{
    auto* frame = dynamic_cast<CProgramFrame*>(AfxGetMainWnd());
    const std::string part = path + ".part";
    std::FILE* out = std::fopen(part.c_str(), "w");
    if (out == nullptr)
        return;
    WriteTestReport(frame ? frame->GetActiveDocument() : nullptr, out);
    if (frame != nullptr) {
        RECT r{};
        frame->GetWindowRect(&r);
        PrintRect(out, "frame", r);
        CView* view = frame->GetActiveView();
        if (CFrameWnd* child = frame->MDIGetActive())
            view = child->GetActiveView();
        if (view != nullptr) {
            view->GetWindowRect(&r);
            PrintRect(out, "view", r);
        }
        std::fprintf(out, "tool %d\n", frame->GetCurrentToolId());
        std::fprintf(out, "busy %d\n", frame->IsWaiting() ? 1 : 0);
        std::fprintf(out, "prompt %s\n", frame->TopArea().GetPromptText().c_str());
        std::fprintf(out, "help %d\n", frame->CurrentPrompt);
        // What the help bar shows, or the title strip when the prompts go on the title bar.
        const CString& helpText = frame->HelpBarShown || frame->PreviewMode || !frame->HelpTitleShown
            ? frame->HelpBar().GetText() : frame->HelpTitle().GetText();
        std::fprintf(out, "helptext %s\n", helpText.c_str());
        // Where the title strip stands while it shows the prompts.
        if (frame->HelpTitleShown && frame->HelpTitle().IsWindow() && frame->HelpTitle().IsWindowVisible()) {
            frame->HelpTitle().GetWindowRect(&r);
            PrintRect(out, "helptitle", r);
        }
        // The name the top area's layer box shows; empty when it shows none.
        CString shownLayer;
        if (auto* layers = dynamic_cast<CComboBox*>(frame->TopArea().Control(kTopLayerList)))
            if (const int index = layers->GetCurSel(); index >= 0)
                layers->GetLBText(index, shownLayer);
        std::fprintf(out, "layerbox %s\n", shownLayer.c_str());
        // Grid lock and step lock: a drawing tool or its dialog may switch one on, and a point
        // that cannot be snapped into the view switches it off again.
        if (const auto* doc = dynamic_cast<const COrlaDoc*>(frame->GetActiveDocument()))
            std::fprintf(out, "locks %d %d\n", doc->m_drawSet.m_gridLock, doc->m_drawSet.m_stepLock);
        // Which of the seven tool boxes are on the screen, 1 or 0 each in the frame's order.
        std::fprintf(out, "boxes");
        for (int i = 0; i < kToolBoxCount; ++i)
            std::fprintf(out, " %d", frame->Box(i).IsWindow() && frame->Box(i).IsWindowVisible() ? 1 : 0);
        std::fprintf(out, "\n");
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        std::fprintf(out, "workarea %d %d %d %d\n", area.left(), area.top(), area.right() + 1, area.bottom() + 1);
    }
    const QWidget* modal = QApplication::activeModalWidget();
    std::fprintf(out, "modal %s\n", modal ? modal->windowTitle().toStdString().c_str() : "");
    if (const auto* files = qobject_cast<const QFileDialog*>(modal))
        std::fprintf(out, "filefolder %s\n", files->directory().absolutePath().toStdString().c_str());
    // A button chosen by its key (a labelled one) shows itself pressed for a moment and is clicked
    // after it: until then the choice has not been made.
    int pressed = 0;
    if (QApplication::mouseButtons() == Qt::NoButton)
        for (const QWidget* widget : QApplication::allWidgets())
            if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
                pressed += button->isVisible() && button->isDown() && !button->text().isEmpty() ? 1 : 0;
    std::fprintf(out, "pressed %d\n", pressed);
    // The window the keys go to, and whether within the frame they reach the active drawing.
    const QWidget* active = QApplication::activeWindow();
    std::fprintf(out, "active %s\n", active ? active->windowTitle().toStdString().c_str() : "");
    std::fprintf(out, "keys %s\n", KeysReachActiveView(frame) ? "view" : "elsewhere");
    // The cursor the program last chose: a resource cursor by its id, a standard one by name.
    std::fprintf(out, "cursor %s\n", CursorName(GetCursor()).c_str());
    std::fclose(out);
    std::rename(part.c_str(), path.c_str());
}

// Answers after the events already queued: each hop lets the event loop run once more, so the
// input read before the question, and the painting it asked for, are handled first.
void AnswerAfterQueuedEvents(const std::string& path, int hops)
{
    if (hops == 0) {
        // A key's release still held back is input not yet handled.
        if (ui_detail::KeyReleaseHeldBack()) {
            QTimer::singleShot(kHeldReleasePollMs, qApp, [path] { AnswerAfterQueuedEvents(path, 0); });
            return;
        }
        WriteState(path);
        return;
    }
    QTimer::singleShot(0, qApp, [path, hops] { AnswerAfterQueuedEvents(path, hops - 1); });
}

} // namespace

void InstallTestStateAnswer()
{
    const char* report = std::getenv("OSTRELA_TEST_REPORT");
    if (report == nullptr || *report == '\0')
        return;
    // The question is taken from the start, before the event loop can answer it: a question
    // asked early waits in the pipe rather than ending the program.
    if (g_askPipe[0] < 0) {
        if (::pipe2(g_askPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        struct sigaction action {};
        action.sa_handler = OnAsk;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGUSR1, &action, nullptr);
    }
    static bool answering = false;
    if (answering || qApp == nullptr)
        return;
    answering = true;
    const std::string path = std::string(report) + ".state";
    auto* notifier = new QSocketNotifier(g_askPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [path] {
        char bytes[64];
        while (::read(g_askPipe[0], bytes, sizeof bytes) > 0) {
        }
        constexpr int kHops = 3;
        AnswerAfterQueuedEvents(path, kHops);
    });
}

// Start-up to the first painted window: the program's own start-up (the same steps as main(),
// with a new drawing open in the main frame) against a bare toolkit window that shows the same
// menu bar, built straight from the same menu resource. Each start is a fresh process in a home
// of the benchmark's own, timed from just before the process is made to the end of the first
// paint of a main window, when the window's pixels are there to be seen.
//
// Run without arguments: runs both kinds of start in turn and prints each median and their
// ratio. It needs a display; without DISPLAY the toolkit's offscreen platform is used. For a
// profile, --program or --bare starts once and prints the clock at the first paint.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include "app/programstart.h"
#include "bench/childoutput.h"
#include "platform/ui/menu.h"

namespace {

constexpr int kRuns = 7;
// The menu of an open drawing, which the main frame shows once its new drawing is open.
constexpr UINT kDrawingMenu = 3;

long long MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The kind of start of a child started for a measure ("--program", "--bare"); only those look
// for the first paint.
const char* g_mode = nullptr;

// With OSTRELA_BENCH_IMAGES set to a folder, the window as first painted is left there, to see
// that the measure ends at the window a user would see.
void KeepImage(QWidget* window)
{
    const char* folder = std::getenv("OSTRELA_BENCH_IMAGES");
    if (folder && *folder && g_mode)
        window->grab().save(QString::fromStdString(std::string(folder) + "/startup" + g_mode + ".png"));
}

// Ends the process once the first paint of a main window is over; what the process would do
// after that is not part of the measure.
class FirstPaintProbe : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (qobject_cast<QMainWindow*>(widget->window()) && widget->window()->isVisible()) {
                m_seen = true;
                QWidget* window = widget->window();
                // Queued: the paint and the flush of the window's pixels come first.
                QTimer::singleShot(0, [window] {
                    std::printf("%lld\n", MonotonicNanoseconds());
                    std::fflush(stdout);
                    KeepImage(window);
                    std::_Exit(0);
                });
            }
        }
        return false;
    }

private:
    bool m_seen = false;
};

void InstallProbe()
{
    if (g_mode)
        qApp->installEventFilter(new FirstPaintProbe(qApp));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)

namespace {

int StartProgram(char* self)
{
    char* argv[] = {self, nullptr};
    return RunProgram(1, argv);
}

void AddItems(QMenu* target, const CMenu& source)
{
    for (UINT i = 0; i < source.GetMenuItemCount(); ++i) {
        const int pos = static_cast<int>(i);
        CString text;
        source.GetMenuString(i, text, MF_BYPOSITION);
        const QString label = QString::fromUtf8(text.c_str());
        if (CMenu* popup = source.GetSubMenu(pos))
            AddItems(target->addMenu(label), *popup);
        else if (source.GetMenuItemID(pos) == 0)
            target->addSeparator();
        else
            target->addAction(label);
    }
}

// A plain main window with the program's drawing menu and nothing else, shown maximised as the
// program's frame is.
int RunBare(char* self)
{
    int argc = 1;
    char* argv[] = {self, nullptr};
    QApplication app(argc, argv);
    CMenu menu;
    if (!menu.LoadMenu(kDrawingMenu))
        return 3;
    QMainWindow window;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        if (CMenu* popup = menu.GetSubMenu(static_cast<int>(i)))
            AddItems(window.menuBar()->addMenu(QString::fromUtf8(text.c_str())), *popup);
    }
    // The program's frame opens maximised, and without a window manager to act on the request
    // the frame takes the screen's work area itself; the bare window opens the same way, so that
    // both sides fill and hand over a window of one size.
    if (const QScreen* screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return app.exec();
}

// Milliseconds from just before the child was made to its first paint; negative on failure.
double TimeStart(const char* self, const char* mode, const std::filesystem::path& home)
{
    int out[2];
    if (pipe(out) != 0)
        return -1.0;
    const long long start = MonotonicNanoseconds();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        benchchild::UsePrivateHome(home);
        execl(self, self, mode, static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    close(out[1]);
    const std::string text = benchchild::ReadAll(out[0]);
    int status = 0;
    long long painted = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0
        || std::sscanf(text.c_str(), "%lld", &painted) != 1)
        return -1.0;
    return double(painted - start) / 1e6;
}

using benchchild::Median;

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--program") == 0 || std::strcmp(argv[1], "--bare") == 0)) {
        g_mode = argv[1];
        return std::strcmp(argv[1], "--program") == 0 ? StartProgram(argv[0]) : RunBare(argv[0]);
    }
    if (!std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("ostrela_startup_" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    // A first start of each kind settles the home (the desktop registration, the settings
    // files), as on every start of a program that has been run before; it is not counted.
    bool ok = TimeStart(argv[0], "--program", home) > 0.0 && TimeStart(argv[0], "--bare", home) > 0.0;
    std::vector<double> program, bare;
    for (int run = 0; run < kRuns && ok; ++run) {
        const double p = TimeStart(argv[0], "--program", home);
        const double b = TimeStart(argv[0], "--bare", home);
        ok = p > 0.0 && b > 0.0;
        program.push_back(p);
        bare.push_back(b);
    }
    std::filesystem::remove_all(home);
    if (!ok) {
        std::fprintf(stderr, "a start did not reach its first paint\n");
        return 1;
    }
    const double p = Median(program), b = Median(bare);
    std::printf("start-up to the first painted window, median of %d: program %.1f ms, bare window with the same "
                "menus %.1f ms, ratio %.2f\n",
                kRuns, p, b, p / b);
    return 0;
}

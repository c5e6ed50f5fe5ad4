// Zoom All in the real program: the mixed drawing of 100,000 shapes (lines, arcs, paths and short
// texts in turn) against 100,000 lines on the same grid, and beside them the mixed drawing without
// its texts, to tell the texts' share from the other kinds'. Each run is a fresh process that starts
// the program's own start-up (the same steps as main()) with the drawing on its command line,
// waits until the opened drawing has been painted and the window has stayed still for a moment,
// then gives the frame View > Zoom All and waits for the paints that follow. It prints the time
// from the command to the end of the last of those paints (and the processor time the process
// spent in it), and how much the resident size grew across it.
//
// Run without arguments: writes the three drawings, times each in turn and prints the medians side
// by side. It needs a display: with DISPLAY unset it starts a virtual X server of its own when there
// is one, else uses the toolkit's offscreen platform. For a profile, --zoom <file> runs once and
// prints the child's figures; --write-mixed, --write-untexted and --write-lines <file> write the
// drawings.
// With OSTRELA_BENCH_IMAGES set to a folder, the window as painted after Zoom All is left there.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "app/programframe.h"
#include "app/programstart.h"
#include "bench/mixeddrawing.h"
#include "bench/childoutput.h"
#include "bench/storedrawing.h"
#include "document/core/orladoc.h"
#include "kinds/registerkinds.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/ui/view.h"
#include "platform/ui/winapp.h"
#include "view/viewids.h"

namespace {

constexpr int kShapeCount = 100000;
constexpr int kRuns = 5;
// The window has settled once this long has passed without a paint.
constexpr int kQuietMilliseconds = 1500;

long long Nanoseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

long StatusKilobytes(const char* field)
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof(line), f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            kb = std::atol(line + n + 1);
            break;
        }
    std::fclose(f);
    return kb;
}

// ---- the child: the program with the drawing open

bool g_child = false;

CDocument* ActiveDocument()
{
    auto* frame = dynamic_cast<CProgramFrame*>(AfxGetMainWnd());
    return frame ? frame->GetActiveDocument() : nullptr;
}

// Follows the paints of the program's windows: first until the opened drawing has been painted
// and all is still, then from Zoom All to the end of the last paint it brings.
class ZoomProbe : public QObject {
public:
    explicit ZoomProbe(QObject* parent) : QObject(parent)
    {
        m_quiet.setSingleShot(true);
        m_quiet.setInterval(kQuietMilliseconds);
        connect(&m_quiet, &QTimer::timeout, this, [this] { OnQuiet(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() || m_phase == Phase::Done)
            return false;
        if (m_phase == Phase::Opening) {
            auto* doc = dynamic_cast<COrlaDoc*>(ActiveDocument());
            if (!doc || doc->m_drawing.m_shapes.CountShapes() == 0)
                return false;
        }
        m_window = static_cast<QWidget*>(watched)->window();
        // Queued: the paint and the flush of the window's pixels come first. A long paint holds
        // the loop past the quiet time, whose timer is then due before this one: until this
        // one has run, the quiet time does not count.
        ++m_pending;
        QTimer::singleShot(0, this, [this] {
            --m_pending;
            m_lastPaintEnd = Nanoseconds(CLOCK_MONOTONIC);
            m_lastPaintCpu = Nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
            ++m_paints;
            m_quiet.start();
        });
        return false;
    }

private:
    enum class Phase { Opening, Zooming, Done };

    void OnQuiet()
    {
        if (m_pending > 0) {
            m_quiet.start();
            return;
        }
        if (m_phase == Phase::Opening) {
            m_phase = Phase::Zooming;
            m_residentBefore = StatusKilobytes("VmRSS");
            m_peakBefore = StatusKilobytes("VmHWM");
            m_paints = 0;
            m_start = Nanoseconds(CLOCK_MONOTONIC);
            m_startCpu = Nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
            if (CWnd* frame = AfxGetMainWnd())
                frame->SendMessage(WM_COMMAND, kCmdZoomAllMenu);
            m_quiet.start();
            return;
        }
        m_phase = Phase::Done;
        if (m_paints == 0)
            std::_Exit(4);
        // milliseconds, processor milliseconds, resident kB before and after, peak kB before and after
        std::printf("%.3f %.3f %ld %ld %ld %ld\n", double(m_lastPaintEnd - m_start) / 1e6,
                    double(m_lastPaintCpu - m_startCpu) / 1e6, m_residentBefore, StatusKilobytes("VmRSS"),
                    m_peakBefore, StatusKilobytes("VmHWM"));
        std::fflush(stdout);
        const char* folder = std::getenv("OSTRELA_BENCH_IMAGES");
        if (folder && *folder && m_window)
            m_window->grab().save(
                QString::fromStdString(std::string(folder) + "/zoomall-" + std::to_string(getpid()) + ".png"));
        std::_Exit(0);
    }

    Phase m_phase = Phase::Opening;
    QTimer m_quiet;
    QWidget* m_window = nullptr;
    int m_paints = 0;
    int m_pending = 0;
    long long m_start = 0, m_startCpu = 0, m_lastPaintEnd = 0, m_lastPaintCpu = 0;
    long m_residentBefore = 0, m_peakBefore = 0;
};

void InstallProbe()
{
    if (g_child)
        qApp->installEventFilter(new ZoomProbe(qApp));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)

namespace {

// ---- the drawings

enum class Drawing { Lines, Mixed, Untexted };

bool WriteDrawing(const std::string& path, Drawing kind)
{
    COrlaDoc doc;
    if (kind == Drawing::Lines)
        mixeddrawing::AddShapes(doc.m_drawing, kShapeCount, &doc.m_drawVar.m_pen, &doc.m_drawVar.m_brush,
                                mixeddrawing::kKindLine, 1);
    else
        mixeddrawing::AddShapes(doc.m_drawing, kShapeCount, &doc.m_drawVar.m_pen, &doc.m_drawVar.m_brush,
                                mixeddrawing::kKindLine, mixeddrawing::kKinds, kind == Drawing::Mixed);
    return benchfile::StoreDrawing(doc, path);
}

// ---- the parent

struct Figures {
    bool ok = false;
    double ms = 0.0, cpuMs = 0.0;
    long residentBefore = 0, residentAfter = 0, peakBefore = 0, peakAfter = 0;
};

Figures TimeZoom(const char* self, const std::string& path, const std::filesystem::path& home)
{
    Figures f;
    int out[2];
    if (pipe(out) != 0)
        return f;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        benchchild::UsePrivateHome(home);
        execl(self, self, "--child", path.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    close(out[1]);
    const std::string text = benchchild::ReadAll(out[0]);
    int status = 0;
    f.ok = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
           std::sscanf(text.c_str(), "%lf %lf %ld %ld %ld %ld", &f.ms, &f.cpuMs, &f.residentBefore, &f.residentAfter,
                       &f.peakBefore, &f.peakAfter) == 6;
    return f;
}

using benchchild::Median;

// A virtual X server of the benchmark's own, on the first free display number; 0 when none.
pid_t StartDisplay()
{
    int fd[2];
    if (pipe(fd) != 0)
        return 0;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fd[0]);
        const std::string displayFd = std::to_string(fd[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    close(fd[1]);
    char text[32] = {};
    std::size_t got = 0;
    for (ssize_t n; got < sizeof(text) - 1 && (n = read(fd[0], text + got, sizeof(text) - 1 - got)) > 0;) {
        got += std::size_t(n);
        if (std::strchr(text, '\n'))
            break;
    }
    close(fd[0]);
    const int number = got > 0 ? std::atoi(text) : -1;
    if (pid <= 0 || got == 0 || number < 0) {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        return 0;
    }
    setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    return pid;
}

void Print(const char* name, const std::vector<Figures>& runs)
{
    std::vector<double> ms, cpu, grown, peak;
    for (const Figures& f : runs) {
        ms.push_back(f.ms);
        cpu.push_back(f.cpuMs);
        grown.push_back(double(f.residentAfter - f.residentBefore) / 1024.0);
        peak.push_back(double(f.peakAfter - f.residentBefore) / 1024.0);
    }
    std::printf("  %-9s %9.1f ms  (processor %8.1f ms)  resident %+7.1f MB (peak %+7.1f MB over %.0f MB before)\n",
                name, Median(ms), Median(cpu), Median(grown), Median(peak),
                double(runs[runs.size() / 2].residentBefore) / 1024.0);
}

int Compare(const char* self)
{
    pid_t display = 0;
    if (!std::getenv("DISPLAY")) {
        display = StartDisplay();
        if (!display)
            setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    const auto temp = std::filesystem::temp_directory_path();
    const std::filesystem::path home = temp / ("ostrela_zoomall_" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    const std::string mixedPath = (home / "mixed.osd").string(), linesPath = (home / "lines.osd").string();
    const std::string untextedPath = (home / "untexted.osd").string();
    bool ok = WriteDrawing(mixedPath, Drawing::Mixed) && WriteDrawing(linesPath, Drawing::Lines)
           && WriteDrawing(untextedPath, Drawing::Untexted);
    // A first run settles the home (the desktop registration, the settings files); not counted.
    ok = ok && TimeZoom(self, linesPath, home).ok;
    std::vector<Figures> lines, mixed, untexted;
    for (int run = 0; run < kRuns && ok; ++run) {
        lines.push_back(TimeZoom(self, linesPath, home));
        mixed.push_back(TimeZoom(self, mixedPath, home));
        untexted.push_back(TimeZoom(self, untextedPath, home));
        ok = lines.back().ok && mixed.back().ok && untexted.back().ok;
    }
    std::filesystem::remove_all(home);
    if (display) {
        kill(display, SIGTERM);
        waitpid(display, nullptr, 0);
    }
    if (!ok) {
        std::fprintf(stderr, "a run did not reach the end of its Zoom All\n");
        return 1;
    }
    std::printf("Zoom All to the end of its paint, %d shapes (no texts: the mixed drawing less its texts), "
                "medians of %d:\n",
                kShapeCount, kRuns);
    Print("lines", lines);
    Print("mixed", mixed);
    Print("no texts", untexted);
    std::printf("  ratio mixed/lines %.2f\n", Median([&] {
                    std::vector<double> r;
                    for (std::size_t i = 0; i < lines.size(); ++i)
                        r.push_back(mixed[i].ms / lines[i].ms);
                    return r;
                }()));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
        g_child = true;
        char* args[] = {argv[0], argv[2], nullptr};
        return RunProgram(2, args);
    }
    if (argc == 3 && std::strcmp(argv[1], "--zoom") == 0) {
        const std::filesystem::path home = std::filesystem::temp_directory_path() / ("ostrela_zoomall_" + std::to_string(getpid()));
        std::filesystem::create_directories(home);
        const Figures f = TimeZoom(argv[0], argv[2], home);
        std::filesystem::remove_all(home);
        if (!f.ok)
            return 1;
        std::printf("%.1f ms (processor %.1f ms), resident %ld -> %ld kB, peak %ld -> %ld kB\n", f.ms, f.cpuMs,
                    f.residentBefore, f.residentAfter, f.peakBefore, f.peakAfter);
        return 0;
    }
    RegisterShapeKinds();
    if (argc == 3 && std::strcmp(argv[1], "--write-mixed") == 0)
        return WriteDrawing(argv[2], Drawing::Mixed) ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[1], "--write-untexted") == 0)
        return WriteDrawing(argv[2], Drawing::Untexted) ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[1], "--write-lines") == 0)
        return WriteDrawing(argv[2], Drawing::Lines) ? 0 : 1;
    return Compare(argv[0]);
}

// Opening damaged drawings: each 2- and 4-byte field of a drawing of every kind, at every byte
// offset, is set in turn to a large count or size (0xFFFF, 0x7FFF, 0x7FFFFFFF, 0xFFFFFFFF,
// 0x01000000), and each 8-byte field to a hostile double (the largest, its negative, 1e300, 1e-300,
// infinity, not a number), and every such file is opened in a child process of its own under a
// time limit. A count, size, coordinate or spacing that makes work out of proportion to the file
// shows as a slow open. Each open is followed by the first paint of the drawing, where fills and
// texts are made. The workers are forked from a process that has started once, so each mutant
// costs only its open.
//
//   bench_open_mutants [--jobs N] [--limit S] [--report S] [--from A] [--to B] [--widths W] [--save DIR] [file]
//     without a file, the drawing of every kind saved in full; prints each mutant slower than
//     --report seconds (default 1) with its offset, width and value, and the slowest at the end;
//     --widths 248 (the default) picks the field widths to set.
//   bench_open_mutants --write FILE    writes the drawing of every kind
//   bench_open_mutants --open FILE     opens a file once and prints the time
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <fstream>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>

#include "document/core/orladoc.h"
#include "foundation/appsettings.h"
#include "formats/hpgl/kvhpgl.h"
#include "bench/mutantvalues.h"
#include "kinds/registerkinds.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/qtbackend.h"
#include "shapes/core/drawparams.h"
#include "tests/document/file/filefixture.h"
#include "tests/support/everykinddrawing.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

using mutants::kValues;
using mutants::Shown;
using mutants::Value;

// A label read from a plot file under a hatch fill, as the plotter-language reader makes it:
// each character carries the hatch, whose lines are laid again when the drawing is opened.
void AddHatchedLabel(COrlaDoc& doc)
{
    const std::string plot = "IN;PU0,0;FT3,40,45;SI0.5,0.8;LBHatched\x03;";
    CMemFile file(Bytes(plot.begin(), plot.end()));
    CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
    CKVHPGL reader;
    reader.Import(ar, plot.size(), 100.0, &doc.m_drawing, doc.CurrentLayer(), doc.m_drawVar.m_pen,
                  doc.m_drawVar.m_brush, FALSE);
}

// The drawing the drawing-file fuzz target starts from: the small drawing of the file tests with
// one shape of every kind, saved in full at the edition's level, and a hatched plotter label.
Bytes EveryKindDrawing()
{
    CTestDoc t;
    MakeSmallDrawing(t.doc);
    testsupport::AddEveryKind(t.doc);
    AddHatchedLabel(t.doc);
    return SaveBytes(t.doc, kEditionSaveLevel);
}

Bytes ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads the bytes into the document as File/Open does: emptied first, then read.
void Open(COrlaDoc& doc, const Bytes& bytes)
{
    doc.DeleteContents();
    try {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        doc.Serialize(ar);
    } catch (const CException&) {
    }
}

// The first paint of the opened drawing: the whole drawing as the view shows the unmutated one,
// on an image of the view's size.
constexpr int kViewPixels = 400;
CDRect g_view;

void Paint(COrlaDoc& doc)
{
    QImage image(kViewPixels, kViewPixels, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    auto dc = CreateImageDC(&image);
    const double scale = kViewPixels / std::max(g_view.Width(), std::fabs(g_view.Height()));
    CDrawParams ctx;
    ctx.m_pDC = dc.get();
    ctx.m_map.worldToDeviceX = scale;
    ctx.m_map.worldToDeviceY = -scale;
    ctx.m_map.deviceToWorldX = 1.0 / scale;
    ctx.m_map.deviceToWorldY = -1.0 / scale;
    ctx.m_map.worldOriginX = g_view.left;
    ctx.m_map.worldOriginY = std::max(g_view.top, g_view.bottom);
    ctx.m_updateRect = CDRect(g_view.left, ctx.m_map.worldOriginY, g_view.left + kViewPixels / scale,
                              ctx.m_map.worldOriginY - kViewPixels / scale);
    ctx.m_limitsRect = ctx.m_updateRect;
    ctx.m_tolerances.m_layers = &doc.m_drawing.m_layers;
    ctx.m_tolerances.m_absTolA = ctx.m_map.deviceToWorldX / 2.0;
    ctx.m_tolerances.m_relative = 0;
    ctx.m_abortMode = 0;
    try {
        doc.m_drawing.Draw(&ctx);
    } catch (const CException&) {
    }
}

void OpenAndPaint(COrlaDoc& doc, const Bytes& bytes)
{
    Open(doc, bytes);
    Paint(doc);
}

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Mutant {
    std::size_t offset;
    Value value;
};

Bytes Mutated(const Bytes& base, const Mutant& m)
{
    Bytes b = base;
    for (int i = 0; i < m.value.width; ++i)
        b[m.offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(m.value.bits >> (8 * i));
    return b;
}

// A worker opens the mutants from its first to its last one after another, and tells the parent
// the index of each before it opens it; the parent times each from one index to the next and
// stops a worker whose open passes the limit, to start another after it.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::size_t current = 0, last = 0;
    Clock::time_point started;
};

void StartWorker(Worker& w, COrlaDoc& doc, const Bytes& base, const std::vector<Mutant>& mutants, std::size_t first,
                 std::size_t last)
{
    int pipes[2];
    if (pipe(pipes) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipes[0]);
        for (std::size_t i = first; i < last; ++i) {
            const std::uint64_t index = i;
            if (write(pipes[1], &index, sizeof(index)) != sizeof(index))
                std::_Exit(1);
            OpenAndPaint(doc, Mutated(base, mutants[i]));
        }
        std::_Exit(0);
    }
    close(pipes[1]);
    w.pid = pid;
    w.fd = pipes[0];
    w.current = first;
    w.last = last;
    w.started = Clock::now();
}

int Run(const Bytes& base, int jobs, int limit, double report, std::size_t from, std::size_t to, const std::string& widths,
        const char* save)
{
    RegisterShapeKinds();
    CScriptedAnswerer quiet;
    COrlaDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.OnNewDocument();
    // Warm the start-up paths once, so that no worker pays for them. Nothing is painted here: a
    // paint may start threads, which a fork would leave behind with their locks held.
    Open(doc, base);
    doc.m_drawing.m_shapes.UnionStoredRects(&g_view);

    std::vector<Mutant> mutants;
    to = std::min(to, base.size());
    for (std::size_t at = from; at < to; ++at)
        for (const Value& v : kValues)
            if (at + static_cast<std::size_t>(v.width) <= base.size()
                && widths.find(static_cast<char>('0' + v.width)) != std::string::npos)
                mutants.push_back({at, v});
    std::printf("%zu mutants of %zu bytes (offsets %zu to %zu), %d at a time, %d s each at most\n", mutants.size(),
                base.size(), from, to, jobs, limit);
    std::fflush(stdout);

    std::size_t slow = 0, stopped = 0, slowestIndex = 0;
    double slowest = 0.0;
    const auto finished = [&](std::size_t index, double seconds, const char* how) {
        if (seconds > slowest) {
            slowest = seconds;
            slowestIndex = index;
        }
        if (seconds < report && !how)
            return;
        ++slow;
        const Mutant& m = mutants[index];
        std::printf("offset %6zu width %d value %s: %7.2f s%s\n", m.offset, m.value.width, Shown(m.value).c_str(),
                    seconds, how ? how : "");
        std::fflush(stdout);
        if (save) {
            char name[80];
            std::snprintf(name, sizeof(name), "mutant-%zu-%d-%016llX.osd", m.offset, m.value.width,
                          static_cast<unsigned long long>(m.value.bits));
            WriteFile(std::filesystem::path(save) / name, Mutated(base, m));
        }
    };

    const Clock::time_point begun = Clock::now();
    std::vector<Worker> workers(static_cast<std::size_t>(std::max(1, jobs)));
    const std::size_t share = (mutants.size() + workers.size() - 1) / workers.size();
    for (std::size_t k = 0; k < workers.size(); ++k) {
        const std::size_t first = std::min(mutants.size(), k * share), last = std::min(mutants.size(), first + share);
        if (first < last)
            StartWorker(workers[k], doc, base, mutants, first, last);
    }
    for (;;) {
        std::vector<pollfd> fds;
        for (const Worker& w : workers)
            if (w.pid > 0)
                fds.push_back({w.fd, POLLIN, 0});
        if (fds.empty())
            break;
        poll(fds.data(), fds.size(), 100);
        for (Worker& w : workers) {
            if (w.pid <= 0)
                continue;
            pollfd probe{w.fd, POLLIN, 0};
            bool ended = false;
            while (poll(&probe, 1, 0) > 0) {
                std::uint64_t index = 0;
                if (read(w.fd, &index, sizeof(index)) != sizeof(index)) {
                    ended = true;
                    break;
                }
                // The index read is the one begun; the ones before it are done.
                const Clock::time_point now = Clock::now();
                if (index > w.current)
                    finished(w.current, std::chrono::duration<double>(now - w.started).count(), nullptr);
                w.current = index;
                w.started = now;
            }
            const double running = SecondsSince(w.started);
            if (ended) {
                int status = 0;
                waitpid(w.pid, &status, 0);
                close(w.fd);
                w.pid = -1;
                const bool whole = WIFEXITED(status) && WEXITSTATUS(status) == 0;
                finished(w.current, running, whole ? nullptr : " (ended abnormally)");
                if (!whole && w.current + 1 < w.last)
                    StartWorker(w, doc, base, mutants, w.current + 1, w.last);
            } else if (running > limit) {
                kill(w.pid, SIGKILL);
                waitpid(w.pid, nullptr, 0);
                close(w.fd);
                w.pid = -1;
                ++stopped;
                finished(w.current, running, " (stopped at the limit)");
                if (w.current + 1 < w.last)
                    StartWorker(w, doc, base, mutants, w.current + 1, w.last);
            }
        }
    }
    const Mutant& s = mutants.empty() ? Mutant{0, kValues[0]} : mutants[slowestIndex];
    std::printf("%zu of %zu mutants at or over %.1f s, %zu stopped at %d s; the slowest %.2f s (offset %zu width %d "
                "value %s); %.0f s in all\n",
                slow, mutants.size(), report, stopped, limit, slowest, s.offset, s.value.width, Shown(s.value).c_str(),
                SecondsSince(begun));
    return stopped == 0 ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        RegisterShapeKinds();
        WriteFile(argv[2], EveryKindDrawing());
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--open") == 0) {
        RegisterShapeKinds();
        CScriptedAnswerer quiet;
        COrlaDoc doc;
        doc.m_bAutoDelete = FALSE;
        doc.OnNewDocument();
        const Bytes bytes = ReadFile(argv[2]);
        Open(doc, EveryKindDrawing());
        doc.m_drawing.m_shapes.UnionStoredRects(&g_view);
        const Clock::time_point start = Clock::now();
        OpenAndPaint(doc, bytes);
        std::printf("%.3f s, %d shapes\n", SecondsSince(start), doc.m_drawing.m_shapes.CountShapes());
        return 0;
    }
    int jobs = 3, limit = 10;
    double report = 1.0;
    std::size_t from = 0, to = static_cast<std::size_t>(-1);
    std::string widths = "248";
    const char* save = nullptr;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--jobs" && more)
            jobs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--limit" && more)
            limit = std::max(1, std::atoi(argv[++i]));
        else if (a == "--report" && more)
            report = std::atof(argv[++i]);
        else if (a == "--from" && more)
            from = static_cast<std::size_t>(std::atoll(argv[++i]));
        else if (a == "--to" && more)
            to = static_cast<std::size_t>(std::atoll(argv[++i]));
        else if (a == "--widths" && more)
            widths = argv[++i];
        else if (a == "--save" && more)
            save = argv[++i];
        else
            path = argv[i];
    }
    if (save)
        std::filesystem::create_directories(save);
    RegisterShapeKinds();
    const Bytes base = path ? ReadFile(path) : EveryKindDrawing();
    if (base.empty()) {
        std::fprintf(stderr, "nothing to mutate\n");
        return 1;
    }
    return Run(base, jobs, limit, report, from, to, widths, save);
}

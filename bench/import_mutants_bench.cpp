// Importing damaged files, then saving and opening the drawing: the drawing of every kind is
// exported in each format the program imports, and each 2- and 4-byte field of each such file is
// set in turn to a large count or size, and each 8-byte field to a hostile double, as for
// bench_open_mutants. Each mutant is imported beside two lines, placed as File > Import places it,
// the drawing saved, and the save opened in a fresh document, in a child process of its own under
// a time limit. A save that the drawing's reader refuses, or that comes back without the two
// lines, loses the user's work: the run lists each one and counts them.
//
//   bench_import_mutants [--jobs N] [--limit S] [--per-format N] [--formats aff,osq,...] [--save DIR]
//     [file...]
//     the formats to mutate (all by default: aff osq ftx fx3 dxf plt wmf emf osd bmp png), each
//     thinned to at most --per-format mutants (default 2000, 0 for every one) by taking every
//     n-th offset; files given are mutated as well, their format taken from their extension.
//     --save keeps the mutants whose save is refused. Exits 0 when no save was refused.
//   bench_import_mutants --check FILE  imports one file, saves, opens, and says what came back
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>

#include "document/core/orladoc.h"
#include "document/core/orladoc_file.h"
#include "foundation/appsettings.h"
#include "bench/mutantvalues.h"
#include "kinds/registerkinds.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "platform/ui/dialog.h"
#include "tests/document/file/filefixture.h"
#include "tests/support/everykinddrawing.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

using mutants::kValues;
using mutants::Shown;
using mutants::Value;

constexpr const char* kFormats[] = {"aff", "osq", "ftx", "fx3", "dxf", "plt", "wmf", "emf", "osd", "bmp", "png"};

// What one mutant's import, save and open came to.
enum Outcome : std::uint8_t {
    kBegun = 0xFF,
    kKept = 0,          // the save opened with the two lines
    kRefused = 1,       // the drawing's reader refused the save
    kLinesLost = 2,     // the save opened without the two lines
    kSaveFailed = 3,    // the save itself threw
    kCrashed = 4,       // the child ended abnormally
    kStopped = 5,       // the child passed the time limit
    kLeftOutOnOpen = 6, // the save opened with the two lines, but left shapes out that the import placed
};

const char* Described(int outcome)
{
    switch (outcome) {
    case kRefused: return "the save is refused";
    case kLinesLost: return "the save opens without the two lines";
    case kSaveFailed: return "the save failed";
    case kCrashed: return "ended abnormally";
    case kStopped: return "stopped at the limit";
    case kLeftOutOnOpen: return "the save opens with shapes left out that the import placed";
    default: return "kept";
    }
}

Bytes ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string Extension(const fs::path& path)
{
    std::string ext = path.extension().string();
    if (!ext.empty())
        ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// The drawing of every kind, exported in the format of the file name.
Bytes Seed(const fs::path& folder, const std::string& format)
{
    CTestDoc source;
    MakeSmallDrawing(source.doc);
    testsupport::AddEveryKind(source.doc);
    const fs::path path = folder / ("seed." + format);
    if (source.doc.ExportFileByType(kFileTypeExport, path.c_str(), nullptr) != 1)
        return {};
    return ReadFile(path);
}

// Imports the file into a drawing of two lines as File > Import does, saves the drawing in full
// and opens the save in a fresh document.
int ImportSaveOpen(const fs::path& file)
{
    Bytes saved;
    {
        CTestDoc t;
        MakeSmallDrawing(t.doc);
        t.doc.ImportFileByType(kFileTypeImport, file.c_str(), TRUE);
        t.doc.PlaceImport();
        try {
            saved = SaveBytes(t.doc, kEditionSaveLevel);
        } catch (const CException&) {
            return kSaveFailed;
        }
    }
    CTestDoc fresh;
    fresh.doc.DeleteContents();
    try {
        LoadBytes(fresh.doc, saved);
    } catch (const CException&) {
        return kRefused;
    }
    const std::vector<LineEnds> lines = Lines(fresh.doc.m_drawing.m_shapes);
    for (const LineEnds& own : kSmallDrawingLines)
        if (std::find(lines.begin(), lines.end(), own) == lines.end())
            return kLinesLost;
    // The placing's check and the reader's disagree: nothing is lost that the import did not
    // already lose, but the user is told of damage at the open instead of the import.
    if (fresh.doc.m_drawing.m_shapesLeftOut != 0 || fresh.doc.m_drawing.m_shapesDamaged != 0)
        return kLeftOutOnOpen;
    return kKept;
}

struct Mutant {
    std::size_t seed;
    std::size_t offset;
    Value value;
};

struct SeedFile {
    std::string format;
    Bytes bytes;
};

Bytes Mutated(const Bytes& base, const Mutant& m)
{
    Bytes b = base;
    for (int i = 0; i < m.value.width; ++i)
        b[m.offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(m.value.bits >> (8 * i));
    return b;
}

struct Record {
    std::uint64_t index;
    std::uint64_t outcome;
};

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::size_t current = 0, last = 0;
    Clock::time_point started;
};

void StartWorker(Worker& w, const fs::path& folder, const std::vector<SeedFile>& seeds,
                 const std::vector<Mutant>& mutants, std::size_t first, std::size_t last, std::size_t slot)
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
            Record begun{i, kBegun};
            if (write(pipes[1], &begun, sizeof(begun)) != sizeof(begun))
                std::_Exit(1);
            const Mutant& m = mutants[i];
            const fs::path file = folder / ("worker" + std::to_string(slot) + "." + seeds[m.seed].format);
            WriteFile(file, Mutated(seeds[m.seed].bytes, m));
            Record done{i, static_cast<std::uint64_t>(ImportSaveOpen(file))};
            if (write(pipes[1], &done, sizeof(done)) != sizeof(done))
                std::_Exit(1);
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

int Run(const std::vector<SeedFile>& seeds, int jobs, int limit, std::size_t perFormat, const char* save,
        const fs::path& folder)
{
    std::vector<Mutant> mutants;
    for (std::size_t s = 0; s < seeds.size(); ++s) {
        const Bytes& base = seeds[s].bytes;
        const std::size_t all = base.size() * std::size(kValues);
        // An odd step meets the fields at every alignment.
        const std::size_t step = perFormat == 0 || all <= perFormat ? 1 : ((all + perFormat - 1) / perFormat) | 1;
        std::size_t made = 0;
        for (std::size_t at = 0; at < base.size(); at += step)
            for (const Value& v : kValues)
                if (at + static_cast<std::size_t>(v.width) <= base.size()) {
                    mutants.push_back({s, at, v});
                    ++made;
                }
        std::printf("%s: %zu bytes, %zu mutants (every %zu. offset)\n", seeds[s].format.c_str(), base.size(), made, step);
    }
    std::printf("%zu mutants, %d at a time, %d s each at most\n", mutants.size(), jobs, limit);
    std::fflush(stdout);

    std::vector<std::size_t> tally(kLeftOutOnOpen + 1, 0);
    std::vector<std::vector<std::size_t>> byFormat(seeds.size(), std::vector<std::size_t>(kLeftOutOnOpen + 1, 0));
    const auto finished = [&](std::size_t index, int outcome) {
        const Mutant& m = mutants[index];
        ++tally[static_cast<std::size_t>(outcome)];
        ++byFormat[m.seed][static_cast<std::size_t>(outcome)];
        if (outcome == kKept)
            return;
        std::printf("%s offset %6zu width %d value %s: %s\n", seeds[m.seed].format.c_str(), m.offset, m.value.width,
                    Shown(m.value).c_str(), Described(outcome));
        std::fflush(stdout);
        if (save) {
            char name[96];
            std::snprintf(name, sizeof(name), "mutant-%zu-%d-%016llX.%s", m.offset, m.value.width,
                          static_cast<unsigned long long>(m.value.bits), seeds[m.seed].format.c_str());
            WriteFile(fs::path(save) / name, Mutated(seeds[m.seed].bytes, m));
        }
    };

    const Clock::time_point begun = Clock::now();
    std::vector<Worker> workers(static_cast<std::size_t>(std::max(1, jobs)));
    const std::size_t share = (mutants.size() + workers.size() - 1) / workers.size();
    for (std::size_t k = 0; k < workers.size(); ++k) {
        const std::size_t first = std::min(mutants.size(), k * share), last = std::min(mutants.size(), first + share);
        if (first < last)
            StartWorker(workers[k], folder, seeds, mutants, first, last, k);
    }
    for (;;) {
        std::vector<pollfd> fds;
        for (const Worker& w : workers)
            if (w.pid > 0)
                fds.push_back({w.fd, POLLIN, 0});
        if (fds.empty())
            break;
        poll(fds.data(), fds.size(), 100);
        for (std::size_t k = 0; k < workers.size(); ++k) {
            Worker& w = workers[k];
            if (w.pid <= 0)
                continue;
            pollfd probe{w.fd, POLLIN, 0};
            bool ended = false;
            while (poll(&probe, 1, 0) > 0) {
                Record r{};
                if (read(w.fd, &r, sizeof(r)) != sizeof(r)) {
                    ended = true;
                    break;
                }
                if (r.outcome == kBegun) {
                    w.current = r.index;
                    w.started = Clock::now();
                } else {
                    finished(r.index, static_cast<int>(r.outcome));
                    w.current = r.index + 1;
                }
            }
            const double running = std::chrono::duration<double>(Clock::now() - w.started).count();
            if (ended) {
                int status = 0;
                waitpid(w.pid, &status, 0);
                close(w.fd);
                w.pid = -1;
                const bool whole = WIFEXITED(status) && WEXITSTATUS(status) == 0;
                if (!whole && w.current < w.last) {
                    finished(w.current, kCrashed);
                    if (w.current + 1 < w.last)
                        StartWorker(w, folder, seeds, mutants, w.current + 1, w.last, k);
                }
            } else if (running > limit && w.current < w.last) {
                kill(w.pid, SIGKILL);
                waitpid(w.pid, nullptr, 0);
                close(w.fd);
                w.pid = -1;
                finished(w.current, kStopped);
                if (w.current + 1 < w.last)
                    StartWorker(w, folder, seeds, mutants, w.current + 1, w.last, k);
            }
        }
    }
    for (std::size_t s = 0; s < seeds.size(); ++s)
        std::printf("%s: %zu kept, %zu refused, %zu without the lines, %zu save failed, %zu crashed, %zu stopped, "
                    "%zu with shapes left out at the open\n",
                    seeds[s].format.c_str(), byFormat[s][kKept], byFormat[s][kRefused], byFormat[s][kLinesLost],
                    byFormat[s][kSaveFailed], byFormat[s][kCrashed], byFormat[s][kStopped], byFormat[s][kLeftOutOnOpen]);
    std::printf("%zu mutants imported, saved and opened: %zu saves refused, %zu without the two lines, %zu saves "
                "failed, %zu crashed, %zu stopped, %zu with shapes left out at the open; %.0f s in all\n",
                mutants.size(), tally[kRefused], tally[kLinesLost], tally[kSaveFailed], tally[kCrashed], tally[kStopped],
                tally[kLeftOutOnOpen], std::chrono::duration<double>(Clock::now() - begun).count());
    const std::size_t lost = tally[kRefused] + tally[kLinesLost] + tally[kSaveFailed] + tally[kCrashed] + tally[kStopped];
    return lost == 0 ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    RegisterShapeKinds();
    CScriptedAnswerer quiet;
    // Every import's options are taken as offered.
    CModalDialogHook options{[](CDialog&) { return IDOK; }};
    const fs::path folder = fs::temp_directory_path() / ("ostrela-import-mutants-" + std::to_string(getpid()));
    fs::create_directories(folder);
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0) {
        const int outcome = ImportSaveOpen(argv[2]);
        std::printf("%s: %s\n", argv[2], Described(outcome));
        fs::remove_all(folder);
        return outcome == kKept ? 0 : 2;
    }
    int jobs = 3, limit = 10;
    std::size_t perFormat = 2000;
    std::string formats;
    const char* save = nullptr;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--jobs" && more)
            jobs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--limit" && more)
            limit = std::max(1, std::atoi(argv[++i]));
        else if (a == "--per-format" && more)
            perFormat = static_cast<std::size_t>(std::atoll(argv[++i]));
        else if (a == "--formats" && more)
            formats = argv[++i];
        else if (a == "--save" && more)
            save = argv[++i];
        else
            files.emplace_back(a);
    }
    if (save)
        fs::create_directories(save);
    std::vector<SeedFile> seeds;
    for (const char* format : kFormats) {
        if (!formats.empty() && ("," + formats + ",").find("," + std::string(format) + ",") == std::string::npos)
            continue;
        Bytes bytes = Seed(folder, format);
        if (bytes.empty())
            std::printf("%s: the drawing of every kind could not be exported\n", format);
        else
            seeds.push_back({format, std::move(bytes)});
    }
    for (const fs::path& file : files)
        seeds.push_back({Extension(file), ReadFile(file)});
    const int result = Run(seeds, jobs, limit, perFormat, save, folder);
    fs::remove_all(folder);
    return result;
}

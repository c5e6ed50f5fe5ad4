// Opening a drawing of 1,000,000 lines in a program process of its own: the time from the start
// of the open to the loaded drawing, and the memory the drawing holds. The memory is the peak
// resident size of a process that opens the file minus that of the same process that opens
// nothing (the empty program), divided by the lines; each is measured in a fresh child process
// so that neither sees the other's heap.
//
// Beside it, the same for mixed drawings of 10,000, 100,000 and 1,000,000 shapes (lines, arcs,
// paths and texts in turn, at the same density): the open time per shape must stay flat as the
// drawing grows. Then a drawing of 1,000,000 closed paths of four lines each. Last (alone with
// --texts), the mixed drawing of 100,000 shapes against as many lines, and the memory of a
// loaded character in a drawing of texts alone.
//
// Run without arguments: writes the files, runs the children and prints the figures. For a
// profile, --write <file> (or --write-mixed, --write-lines, --write-paths or --write-texts <count> <file>) writes
// a drawing and --open <file> opens it once.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/mixeddrawing.h"
#include "bench/childoutput.h"
#include "bench/storedrawing.h"
#include "document/core/orladoc.h"
#include "foundation/appsettings.h"
#include "kinds/registerkinds.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"

namespace {

constexpr int kLineCount = 1000000;
constexpr int kGridColumns = 1000;
constexpr double kLineSpacing = 10.0;
constexpr int kRuns = 3;
constexpr int kMixedCounts[] = {10000, 100000, 1000000};
constexpr int kMixedKinds = mixeddrawing::kKinds;
constexpr int kKindLine = mixeddrawing::kKindLine, kKindPath = mixeddrawing::kKindPath;
constexpr int kPathCount = 1000000;
constexpr int kTextComparisonCount = 100000;
constexpr int kComparisonRuns = 5;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool WriteDrawing(const std::string& path)
{
    COrlaDoc doc;
    for (int i = 0; i < kLineCount; ++i) {
        const double x = (i % kGridColumns) * kLineSpacing;
        const double y = (i / kGridColumns) * kLineSpacing;
        doc.m_drawing.AddShape(new CLine(CDPoint(x, y), CDPoint(x + 7.0, y + 3.0), &doc.m_drawVar.m_pen,
                                         &doc.m_drawVar.m_brush, 0));
    }
    return benchfile::StoreDrawing(doc, path);
}


// The mixed drawing, or from firstKind only kindCount of its kinds.
bool WriteMixedDrawing(int count, const std::string& path, int firstKind = kKindLine, int kindCount = kMixedKinds)
{
    COrlaDoc doc;
    mixeddrawing::AddShapes(doc.m_drawing, count, &doc.m_drawVar.m_pen, &doc.m_drawVar.m_brush, firstKind, kindCount);
    return benchfile::StoreDrawing(doc, path);
}

// The peak resident size of this process image in kB. The kernel's resource usage would carry
// over the peak of the parent from before the exec; the image's own high-water mark does not.
long PeakResidentKilobytes()
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof(line), f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1)
            break;
    std::fclose(f);
    return kb;
}

// The child: the empty program, or the program that opens the file. Prints the open time, the
// shapes it holds and its peak resident size; leaves without tearing the drawing down, as the
// measure ends here.
int Child(const char* path)
{
    auto doc = std::make_unique<COrlaDoc>();
    int shapes = 0;
    const Clock::time_point start = Clock::now();
    if (path) {
        if (!doc->OnOpenDocument(path))
            return 2;
        shapes = doc->m_drawing.m_shapes.CountShapes();
    }
    const double seconds = SecondsSince(start);
    std::printf("%.4f %d %ld\n", seconds, shapes, PeakResidentKilobytes());
    std::fflush(stdout);
    std::_Exit(0);
}

struct ChildResult {
    bool ok = false;
    double openSeconds = 0.0;
    double wallSeconds = 0.0;
    long peakKilobytes = 0;
    int shapes = 0;
};

ChildResult RunChild(const char* self, const char* path)
{
    ChildResult result;
    int out[2];
    if (pipe(out) != 0)
        return result;
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        if (path)
            execl(self, self, "--open", path, static_cast<char*>(nullptr));
        else
            execl(self, self, "--empty", static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    close(out[1]);
    const std::string text = benchchild::ReadAll(out[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return result;
    result.wallSeconds = SecondsSince(start);
    result.ok = std::sscanf(text.c_str(), "%lf %d %ld", &result.openSeconds, &result.shapes, &result.peakKilobytes) == 3
                && result.peakKilobytes > 0;
    return result;
}

using benchchild::Median;

// The time merely to read a file through in the archive's 64 KB steps, warm in the system's
// cache: the least any open of it can take.
double SecondsToRead(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return 0.0;
    std::vector<char> buffer(65536);
    const Clock::time_point start = Clock::now();
    std::size_t total = 0;
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), f))
        total += n;
    const double seconds = SecondsSince(start);
    std::fclose(f);
    return total > 0 ? seconds : 0.0;
}

// The mixed drawing against as many lines, and a drawing of its texts alone for the memory of a
// loaded character; the children of each run one after another, so that a busy machine weighs
// on all alike. Medians of the runs.
int CompareTexts(const char* self)
{
    const auto temp = std::filesystem::temp_directory_path();
    const std::string mixedPath = (temp / "ostrela_open_bench_mixed.osd").string();
    const std::string linesPath = (temp / "ostrela_open_bench_lines.osd").string();
    const std::string textsPath = (temp / "ostrela_open_bench_texts.osd").string();
    const int texts = kTextComparisonCount / kMixedKinds;
    if (!WriteMixedDrawing(kTextComparisonCount, mixedPath)
        || !WriteMixedDrawing(kTextComparisonCount, linesPath, kKindLine, 1)
        || !WriteMixedDrawing(texts, textsPath, mixeddrawing::kKindText, 1)) {
        std::fprintf(stderr, "could not write the drawings\n");
        return 1;
    }
    std::vector<double> mixedSeconds, linesSeconds, bytesPerCharacter, mixedRead, linesRead;
    const int characters = texts * mixeddrawing::kTextCharacters;
    bool ok = true;
    for (int run = 0; run < kComparisonRuns && ok; ++run) {
        const ChildResult empty = RunChild(self, nullptr);
        const ChildResult lines = RunChild(self, linesPath.c_str());
        const ChildResult mixed = RunChild(self, mixedPath.c_str());
        const ChildResult textsOnly = RunChild(self, textsPath.c_str());
        ok = empty.ok && lines.ok && mixed.ok && textsOnly.ok && mixed.shapes == kTextComparisonCount;
        linesSeconds.push_back(lines.openSeconds);
        mixedSeconds.push_back(mixed.openSeconds);
        bytesPerCharacter.push_back(double(textsOnly.peakKilobytes - empty.peakKilobytes) * 1024.0 / characters);
        mixedRead.push_back(SecondsToRead(mixedPath));
        linesRead.push_back(SecondsToRead(linesPath));
    }
    const double mixedBytes = double(std::filesystem::file_size(mixedPath));
    const double linesBytes = double(std::filesystem::file_size(linesPath));
    std::filesystem::remove(mixedPath);
    std::filesystem::remove(linesPath);
    std::filesystem::remove(textsPath);
    if (!ok) {
        std::fprintf(stderr, "a child failed\n");
        return 1;
    }
    const double m = Median(mixedSeconds), l = Median(linesSeconds);
    std::printf("mixed drawing of %d shapes against as many lines: open %.3f s against %.3f s (%.2fx), medians of %d\n",
                kTextComparisonCount, m, l, l > 0.0 ? m / l : 0.0, kComparisonRuns);
    std::printf("files: mixed %.1f MB, lines %.1f MB (%.1fx); reading them through: %.1f ms against %.1f ms\n",
                mixedBytes / 1e6, linesBytes / 1e6, mixedBytes / linesBytes, Median(mixedRead) * 1e3,
                Median(linesRead) * 1e3);
    std::printf("%d texts of %d characters alone: %.1f bytes per loaded character (median)\n", texts,
                mixeddrawing::kTextCharacters, Median(bytesPerCharacter));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // The program makes its kinds known before it opens anything; so do both children.
    RegisterShapeKinds();
    if (argc == 2 && std::strcmp(argv[1], "--empty") == 0)
        return Child(nullptr);
    if (argc == 3 && std::strcmp(argv[1], "--open") == 0)
        return Child(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0)
        return WriteDrawing(argv[2]) ? 0 : 1;
    if (argc == 4 && std::strcmp(argv[1], "--write-mixed") == 0)
        return WriteMixedDrawing(std::atoi(argv[2]), argv[3]) ? 0 : 1;
    if (argc == 4 && std::strcmp(argv[1], "--write-paths") == 0)
        return WriteMixedDrawing(std::atoi(argv[2]), argv[3], kKindPath, 1) ? 0 : 1;
    if (argc == 4 && std::strcmp(argv[1], "--write-lines") == 0)
        return WriteMixedDrawing(std::atoi(argv[2]), argv[3], kKindLine, 1) ? 0 : 1;
    if (argc == 4 && std::strcmp(argv[1], "--write-texts") == 0)
        return WriteMixedDrawing(std::atoi(argv[2]), argv[3], mixeddrawing::kKindText, 1) ? 0 : 1;
    if (argc == 2 && std::strcmp(argv[1], "--texts") == 0)
        return CompareTexts(argv[0]);
    if (argc == 2 && std::strcmp(argv[1], "--sizes") == 0) {
        std::printf("CLine %zu, CShape %zu, CShapePen %zu, CShapeBrush %zu, CFreeLine %zu bytes\n", sizeof(CLine),
                    sizeof(CShape), sizeof(CShapePen), sizeof(CShapeBrush), sizeof(CFreeLine));
        std::printf("CText %zu, CChar %zu bytes\n", sizeof(CText), sizeof(CChar));
        return 0;
    }

    const std::string path = (std::filesystem::temp_directory_path() / "ostrela_open_bench.osd").string();
    if (!WriteDrawing(path)) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        return 1;
    }
    const auto bytes = std::filesystem::file_size(path);
    ChildResult bestEmpty, bestOpen;
    for (int run = 0; run < kRuns; ++run) {
        const ChildResult empty = RunChild(argv[0], nullptr);
        const ChildResult open = RunChild(argv[0], path.c_str());
        if (!empty.ok || !open.ok || open.shapes != kLineCount) {
            std::fprintf(stderr, "a child failed (shapes %d)\n", open.shapes);
            std::filesystem::remove(path);
            return 1;
        }
        if (run == 0 || empty.peakKilobytes < bestEmpty.peakKilobytes)
            bestEmpty = empty;
        if (run == 0 || open.openSeconds < bestOpen.openSeconds)
            bestOpen = open;
    }
    std::filesystem::remove(path);
    const double perLine = double(bestOpen.peakKilobytes - bestEmpty.peakKilobytes) * 1024.0 / kLineCount;
    std::printf("file: %.1f MB, %.1f bytes per line\n", double(bytes) / 1e6, double(bytes) / kLineCount);
    std::printf("peak resident: empty program %ld kB, with the drawing %ld kB\n", bestEmpty.peakKilobytes,
                bestOpen.peakKilobytes);
    std::printf("memory per loaded line: %.1f bytes\n", perLine);
    std::printf("open in a new process: %.3f s (process start to exit %.3f s)\n", bestOpen.openSeconds,
                bestOpen.wallSeconds);

    const std::string mixedPath = (std::filesystem::temp_directory_path() / "ostrela_open_bench_mixed.osd").string();
    for (int count : kMixedCounts) {
        if (!WriteMixedDrawing(count, mixedPath)) {
            std::fprintf(stderr, "could not write %s\n", mixedPath.c_str());
            return 1;
        }
        const ChildResult empty = RunChild(argv[0], nullptr);
        const ChildResult open = RunChild(argv[0], mixedPath.c_str());
        std::filesystem::remove(mixedPath);
        if (!empty.ok || !open.ok || open.shapes != count) {
            std::fprintf(stderr, "a child failed (shapes %d of %d)\n", open.shapes, count);
            return 1;
        }
        std::printf("mixed drawing of %d shapes: open %.3f s, %.2f us and %.1f bytes per shape\n", count,
                    open.openSeconds, open.openSeconds * 1e6 / count,
                    double(open.peakKilobytes - empty.peakKilobytes) * 1024.0 / count);
        std::fflush(stdout);
    }

    const std::string pathsPath = (std::filesystem::temp_directory_path() / "ostrela_open_bench_paths.osd").string();
    if (!WriteMixedDrawing(kPathCount, pathsPath, kKindPath, 1)) {
        std::fprintf(stderr, "could not write %s\n", pathsPath.c_str());
        return 1;
    }
    const auto pathBytes = std::filesystem::file_size(pathsPath);
    const ChildResult empty = RunChild(argv[0], nullptr);
    const ChildResult open = RunChild(argv[0], pathsPath.c_str());
    std::filesystem::remove(pathsPath);
    if (!empty.ok || !open.ok || open.shapes != kPathCount) {
        std::fprintf(stderr, "a child failed (paths %d of %d)\n", open.shapes, kPathCount);
        return 1;
    }
    std::printf("%d closed paths of four lines: file %.1f MB, open %.3f s, %.1f bytes per path\n", kPathCount,
                double(pathBytes) / 1e6, open.openSeconds,
                double(open.peakKilobytes - empty.peakKilobytes) * 1024.0 / kPathCount);
    std::fflush(stdout);
    return CompareTexts(argv[0]);
}

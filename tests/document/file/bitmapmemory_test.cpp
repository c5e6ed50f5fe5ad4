// Pictures imported with little memory left: a sound file whose pixels cannot be held is a
// matter of memory (the allocation message), never of its format, the drawing stays as it was,
// and no shortage keeps the import from returning. Each import runs in a child process whose
// address space is capped a little further above what it already uses.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>

#include "foundation/stringids.h"
#include "platform/base/messageservice.h"
#include "platform/image/kvimage.h"
#include "platform/ui/dialog.h"
#include "tests/document/file/filefixture.h"
#include "tests/support/testoutput.h"

namespace {

// The address sanitizer reserves its shadow of the whole address space at the start, which no
// cap on the address space leaves room for.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

constexpr int kSide = 3000;
// A run that has not answered by then has hung.
constexpr int kTimeoutMs = 20000;

struct Outcome {
    bool hung = false;
    bool crashed = false;
    int read = -1;
    int inserted = -1;
    int drawing = -1;
    std::vector<int> shown;
};

long long AddressSpaceInUse()
{
    long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(f);
    }
    return static_cast<long long>(pages) * ::sysconf(_SC_PAGESIZE);
}

constexpr const char* kChildPath = "OSTRELA_CAPPED_IMPORT_PATH";
constexpr const char* kChildExtra = "OSTRELA_CAPPED_IMPORT_EXTRA";
constexpr const char* kChildReport = "OSTRELA_CAPPED_IMPORT_REPORT";
constexpr int kReportInts = 16;

// The import in a fresh copy of this program whose address space may grow by extra bytes more
// than it holds when the import starts (a forked one holds the test's freed memory, which would
// serve the picture whatever the cap).
Outcome ImportCapped(const std::string& path, long long extra)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        ::setenv(kChildPath, path.c_str(), 1);
        ::setenv(kChildExtra, std::to_string(extra).c_str(), 1);
        ::setenv(kChildReport, std::to_string(fds[1]).c_str(), 1);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execl("/proc/self/exe", "capped-import", "--gtest_filter=BitmapMemory.CappedImportInAChild", nullptr);
        ::_exit(127);
    }
    ::close(fds[1]);
    Outcome out;
    pollfd p{fds[0], POLLIN, 0};
    int report[kReportInts] = {};
    if (::poll(&p, 1, kTimeoutMs) <= 0) {
        out.hung = true;
        ::kill(child, SIGKILL);
    } else if (::read(fds[0], report, sizeof report) == static_cast<ssize_t>(sizeof report)) {
        out.read = report[0];
        out.inserted = report[1];
        out.drawing = report[2];
        for (int i = 0; i < report[3] && i < kReportInts - 4; ++i)
            out.shown.push_back(report[4 + i]);
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    out.crashed = !out.hung && (out.read < 0 || !(WIFEXITED(status) && WEXITSTATUS(status) == 0));
    return out;
}

// The child's part: run only when the test above starts this program for it.
TEST(BitmapMemory, CappedImportInAChild)
{
    const char* path = std::getenv(kChildPath);
    const char* extra = std::getenv(kChildExtra);
    const char* report = std::getenv(kChildReport);
    if (!path || !extra || !report)
        GTEST_SKIP() << "run by the capped import test";
    CTestDoc t;
    MakeSmallDrawing(t.doc);
    CScriptedAnswerer answers;
    CModalDialogHook ok([](CDialog&) { return IDOK; });
    // The fonts are read before the cap: a font library that could not map its caches under it
    // would read the font folders again, open nothing there, and write that back as the
    // machine's caches, which every later program then reads.
    (void)QFontDatabase::families();
    (void)QFontMetricsF(QGuiApplication::font()).horizontalAdvance(QStringLiteral("Ag"));
    const long long cap = AddressSpaceInUse() + std::atoll(extra);
    const rlimit limit{static_cast<rlim_t>(cap), static_cast<rlim_t>(cap)};
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);
    int out[kReportInts] = {};
    out[0] = t.doc.ImportFileByType(kFileTypeImport, path, TRUE);
    out[1] = t.doc.Insertion().drawing.m_shapes.CountShapes();
    out[2] = t.doc.m_drawing.m_shapes.CountShapes();
    const std::vector<UINT> ids = answers.ShownIds();
    out[3] = static_cast<int>(ids.size());
    for (std::size_t i = 0; i < ids.size() && i < kReportInts - 4; ++i)
        out[4 + i] = static_cast<int>(ids[i]);
    (void)!::write(std::atoi(report), out, sizeof out);
    ::_exit(0);
}

TEST(BitmapMemory, APictureThatCannotBeHeldGivesTheAllocationMessageAtEveryCap)
{
    if (kAddressSanitizer)
        GTEST_SKIP() << "address space caps do not work under the address sanitizer";
    const std::filesystem::path dir = TestOutputFolder("bitmapmemory");
    std::filesystem::create_directories(dir);
    constexpr const char* kEndings[] = {"png", "bmp", "jpg", "tif", "gif"};
    {
        // Grey, as a scan is: what the file holds has to be converted to the program's form
        // after it is read, the step that waited for ever when memory was short.
        QImage grey(kSide, kSide, QImage::Format_Grayscale8);
        for (int y = 0; y < kSide; ++y)
            std::memset(grey.scanLine(y), y % 256, static_cast<std::size_t>(kSide));
        for (const char* ending : kEndings) {
            const std::string path = (dir / (std::string("large.") + ending)).string();
            if (std::strcmp(ending, "gif") != 0) {
                ASSERT_TRUE(grey.save(QString::fromStdString(path))) << ending;
                continue;
            }
            // The toolkit writes no GIF: the program's own writer does.
            std::vector<COLORREF> pixels(static_cast<std::size_t>(kSide) * kSide);
            for (std::size_t i = 0; i < pixels.size(); ++i) {
                const int level = static_cast<int>(i / kSide) % 256;
                pixels[i] = RGB(level, level, level);
            }
            CKVImage image;
            ASSERT_TRUE(image.Create(kSide, kSide, 8) && image.WritePixels(pixels));
            ASSERT_TRUE(image.SaveFile(path.c_str(), kImageFormatGif));
        }
    }
    // From no room at all to room for the picture and its copies.
    constexpr long long kStep = 4LL << 20;
    constexpr long long kTop = 400LL << 20;
    for (const char* ending : kEndings) {
        const std::string path = (dir / (std::string("large.") + ending)).string();
        bool whole = false;
        for (long long extra = 0; extra <= kTop && !whole; extra += kStep) {
            const Outcome o = ImportCapped(path, extra);
            const std::string at = std::string(ending) + " with " + std::to_string(extra >> 20) + " MB more";
            ASSERT_FALSE(o.hung) << at;
            ASSERT_FALSE(o.crashed) << at;
            EXPECT_EQ(o.drawing, 2) << at;
            whole = o.read == 1 && o.inserted == 1 && o.shown.empty();
            if (!whole) {
                EXPECT_EQ(o.inserted, 0) << at;
                EXPECT_EQ(o.shown, std::vector<int>{IDS_CANNOT_CREATE_OBJECT}) << at;
            }
        }
        EXPECT_TRUE(whole) << ending << ": read at no cap tried";
    }
}

}  // namespace

// The real frame running out of memory in File > Import: memory stays out until the program
// gives back something large, as under a cap on the address space, where the system refuses
// the toolkit too. The shortage begins at one of the program's own allocations, which throws;
// from then on every allocation of the test's thread, the toolkit's too, is refused until a
// large mapping is given back.
#include <gtest/gtest.h>

#include "tests/app/programframe_fixture.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <new>
#include <fstream>
#include <vector>

#include "dialogs/formats/dxfimpdlg.h"
#include "document/core/orladoc_file.h"
#include "foundation/stringids.h"
#include "platform/base/messageservice.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"

// The sanitizers bring allocators of their own, which these would fight.
#if defined(__SANITIZE_ADDRESS__)
#define OSTRELA_SANITIZED_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define OSTRELA_SANITIZED_ALLOCATOR 1
#endif
#endif
#if !defined(OSTRELA_SANITIZED_ALLOCATOR)
#define OSTRELA_SHORTAGE_TEST 1
#endif

#if defined(OSTRELA_SHORTAGE_TEST)
extern "C" {
void* __libc_malloc(std::size_t size);
void __libc_free(void* memory);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
}

namespace shortage {

// What ends a shortage: a mapping at least this large given back.
constexpr std::size_t kEnoughGivenBack = std::size_t{8} << 20;

std::atomic<long> g_countdown{-1};   // allocations before memory runs out; -1: it never does
std::atomic<bool> g_out{false};
std::atomic<bool> g_givenBack{false};
std::atomic<long> g_counted{0};
pthread_t g_thread;

// Whether an allocation of the system's heap is refused.
bool Refuse()
{
    // Only the thread that runs the command: the toolkit's helper threads go on as before.
    return g_out.load(std::memory_order_relaxed) && pthread_equal(pthread_self(), g_thread);
}

// Whether one of the program's own allocations is refused: the one that begins the shortage,
// and every one after it.
bool RefuseNew()
{
    if (g_countdown.load(std::memory_order_relaxed) < 0 || !pthread_equal(pthread_self(), g_thread))
        return Refuse();
    g_counted.fetch_add(1, std::memory_order_relaxed);
    if (g_countdown.fetch_sub(1, std::memory_order_relaxed) > 0)
        return false;
    g_countdown = -1;
    g_out = true;
    return true;
}

void* New(std::size_t size)
{
    for (;;) {
        if (!RefuseNew())
            if (void* p = __libc_malloc(size ? size : 1))
                return p;
        // A reserve that serves refused allocations frees a piece of itself and has this one
        // tried again.
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void* NewOrNull(std::size_t size) noexcept
{
    try {
        return New(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Memory runs out after n more allocations of this thread.
void RunOutAfter(long n)
{
    g_thread = pthread_self();
    g_givenBack = false;
    g_counted = 0;
    g_countdown = n;
}

void Disarm()
{
    g_countdown = -1;
    g_out = false;
}

}  // namespace shortage

extern "C" void* malloc(std::size_t size) { return shortage::Refuse() ? nullptr : __libc_malloc(size); }
extern "C" void free(void* memory) { __libc_free(memory); }
extern "C" void* calloc(std::size_t count, std::size_t size)
{
    return shortage::Refuse() ? nullptr : __libc_calloc(count, size);
}
extern "C" void* realloc(void* memory, std::size_t size)
{
    return shortage::Refuse() ? nullptr : __libc_realloc(memory, size);
}
void* operator new(std::size_t size) { return shortage::New(size); }
void* operator new[](std::size_t size) { return shortage::New(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return shortage::NewOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return shortage::NewOrNull(size); }
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { __libc_free(p); }
extern "C" int munmap(void* address, std::size_t length) noexcept
{
    if (length >= shortage::kEnoughGivenBack && shortage::g_out.exchange(false))
        shortage::g_givenBack = true;
    return static_cast<int>(::syscall(SYS_munmap, address, length));
}
#endif

namespace {

constexpr int kFileLines = 3000;

// File > Import of a DXF of many lines, "Load as a Group" off, with memory running out at
// points through the reading, the placing and the showing of the lines: the program gives memory
// back before it touches the cursor, the views or the message box, tells the shortage once, and
// leaves the drawing and its layers as they were; the cushion it gave back is held again afterwards.
TEST_F(ProgramFrameTest, AnImportThatRunsOutOfMemoryIsTakenBackAndToldWithoutCrashing)
{
#if !defined(OSTRELA_SHORTAGE_TEST)
    GTEST_SKIP() << "the sanitizers' allocators stand in the way of a simulated shortage";
#else
    const std::string dxf = (app->folder.Path() / "many.dxf").string();
    {
        std::ofstream out(dxf, std::ios::binary);
        out << "0\nSECTION\n2\nENTITIES\n";
        for (int i = 0; i < kFileLines; ++i)
            out << "0\nLINE\n8\n0\n10\n0\n20\n" << i << "\n11\n10\n21\n" << i << ".5\n";
        out << "0\nENDSEC\n0\nEOF\n";
    }
    doc->FileState().importSettings.dxfGroup = 0;
    for (double y : {300.0, 320.0})
        doc->m_drawing.AddShape(new CLine(CDPoint(0.0, y), CDPoint(50.0, y), &doc->m_drawVar.m_pen,
                                          &doc->m_drawVar.m_brush, doc->CurrentLayer()));
    // Memory runs out after `after` allocations from the options dialog's OK; -1 never.
    const auto import = [&](long after) {
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (auto* files = dynamic_cast<CFileDialog*>(&d)) {
                files->SetResult(dxf.c_str());
                return IDOK;
            }
            const bool ok = CDialogDriver(d).PressOK();
            if (dynamic_cast<CDXFImpDlg*>(&d))
                shortage::RunOutAfter(after < 0 ? 1L << 40 : after);
            return ok ? IDOK : IDCANCEL;
        });
        Send(kCmdImportFile);
        const long counted = shortage::g_counted;
        shortage::Disarm();
        return counted;
    };

    // Once whole, to count what the import asks for; the import is then undone.
    long whole = 0;
    {
        CScriptedAnswerer answers;
        whole = import(-1);
        ASSERT_EQ(doc->m_drawing.m_shapes.CountShapes(), 2 + kFileLines);
        doc->OnEditUndo();
        ASSERT_EQ(doc->m_drawing.m_shapes.CountShapes(), 2);
    }
    ASSERT_GT(whole, kFileLines);
    ASSERT_TRUE(app->MemoryCushion().IsHeld());
    // The file's layer "0" joins the drawing's layers with its lines, and leaves with them.
    const auto layers = doc->m_drawing.m_layers.GetCount();
    // Through the reading, the placing and the showing of what was placed.
    for (const long part : {40, 20, 10, 8, 6, 5, 4, 3, 2}) {
        const long after = whole / part;
        SCOPED_TRACE(after);
        CScriptedAnswerer answers;
        import(after);
        EXPECT_TRUE(shortage::g_givenBack) << "the shortage ended some other way, or never";
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_CANNOT_CREATE_OBJECT});
        EXPECT_FALSE(doc->Insertion().drawing.m_shapes.HasShapes());
        EXPECT_TRUE(app->MemoryCushion().IsHeld());
        // Short before the lines were placed or after, while the placed lines were shown, the
        // drawing is as it was: an import is placed whole or not at all, and leaves nothing to undo.
        EXPECT_EQ(doc->m_drawing.m_shapes.CountShapes(), 2);
        EXPECT_FALSE(doc->CanUndo());
        doc->OnEditUndo();
        EXPECT_EQ(doc->m_drawing.m_shapes.CountShapes(), 2);
        EXPECT_EQ(doc->m_drawing.m_layers.GetCount(), layers);
    }
    // The frame carries on: the next import goes through.
    CScriptedAnswerer answers;
    import(-1);
    EXPECT_EQ(doc->m_drawing.m_shapes.CountShapes(), 2 + kFileLines);
#endif
}

}  // namespace

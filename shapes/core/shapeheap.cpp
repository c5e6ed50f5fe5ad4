#include "shapes/core/shapeheap.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// Under the address sanitizer every shape keeps its own allocation, so that a shape used after
// it was deleted is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define OSTRELA_SHAPE_HEAP_DIRECT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSTRELA_SHAPE_HEAP_DIRECT 1
#endif
#endif

namespace {

// Sizes go up in steps of 8: a line of 88 bytes would otherwise take 96. A type that needs the
// alignment of 16 has a size that is a multiple of 16, and such sizes are placed on 16.
constexpr std::size_t kGranule = 8;
constexpr std::size_t kWideAlignment = alignof(std::max_align_t);
// Larger shapes are few; they take the general heap.
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kSizeClasses = kLargest / kGranule + 1;
// One large page.
constexpr std::size_t kBlockBytes = std::size_t(2) << 20;

struct FreeSlot {
    FreeSlot* next;
};

class Pool {
public:
    void* Allocate(std::size_t size)
    {
        const std::size_t cls = (size + kGranule - 1) / kGranule;
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (FreeSlot* slot = m_free[cls]) {
            m_free[cls] = slot->next;
            return slot;
        }
        const std::size_t bytes = cls * kGranule;
        if (bytes % kWideAlignment == 0)
            m_cursor += (kWideAlignment - reinterpret_cast<std::uintptr_t>(m_cursor) % kWideAlignment) % kWideAlignment;
        if (m_cursor > m_limit || static_cast<std::size_t>(m_limit - m_cursor) < bytes) {
            if (!NewBlock())
                return nullptr;
        }
        void* out = m_cursor;
        m_cursor += bytes;
        return out;
    }

    // Whether the memory lies in one of the blocks.
    bool Holds(const void* memory)
    {
        const auto at = reinterpret_cast<std::uintptr_t>(memory);
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (char* block = m_firstBlock; block;) {
            const auto start = reinterpret_cast<std::uintptr_t>(block);
            if (at >= start && at - start < kBlockBytes)
                return true;
            char* next = nullptr;
            std::memcpy(&next, static_cast<const void*>(block), sizeof next);
            block = next;
        }
        return false;
    }

    void Release(void* memory, std::size_t size)
    {
        const std::size_t cls = (size + kGranule - 1) / kGranule;
        auto* slot = static_cast<FreeSlot*>(memory);
        const std::lock_guard<std::mutex> lock(m_mutex);
        slot->next = m_free[cls];
        m_free[cls] = slot;
    }

private:
    // The blocks stay for the life of the program: their memory serves the next shapes.
    bool NewBlock()
    {
        char* block = nullptr;
        // The first block holds the few shapes of a new or small drawing and takes small pages as
        // they are touched: a large page is cleared whole at the first shape, and when the system
        // has to gather one first, the start of the program waited for it. Drawings large enough
        // to fill a block take large pages from the second on.
        [[maybe_unused]] const bool largePages = m_blocks++ > 0;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        // Twice the size is mapped so that a block aligned on a large page fits; the rest goes back.
        void* mapped = largePages ? mmap(nullptr, 2 * kBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) : MAP_FAILED;
        if (mapped != MAP_FAILED) {
            const auto start = reinterpret_cast<std::uintptr_t>(mapped);
            const std::uintptr_t aligned = (start + kBlockBytes - 1) & ~(kBlockBytes - 1);
            if (aligned > start)
                munmap(mapped, aligned - start);
            const std::uintptr_t end = start + 2 * kBlockBytes;
            if (end > aligned + kBlockBytes)
                munmap(reinterpret_cast<void*>(aligned + kBlockBytes), end - aligned - kBlockBytes);
            block = reinterpret_cast<char*>(aligned);
            madvise(block, kBlockBytes, MADV_HUGEPAGE);
        }
#endif
        if (!block)
            block = static_cast<char*>(::operator new(kBlockBytes, std::nothrow));
        if (!block)
            return false;
        // Each block starts with the one made before it, so that Holds can walk them all.
        std::memcpy(static_cast<void*>(block), &m_firstBlock, sizeof m_firstBlock);
        m_firstBlock = block;
        m_cursor = block + kWideAlignment;
        m_limit = block + kBlockBytes;
        return true;
    }

    std::mutex m_mutex;
    std::array<FreeSlot*, kSizeClasses> m_free{};
    char* m_firstBlock = nullptr;
    char* m_cursor = nullptr;
    char* m_limit = nullptr;
    std::size_t m_blocks = 0;
};

// Unused where every shape takes its own allocation.
[[maybe_unused]] Pool& ThePool()
{
    // Never destroyed: shapes owned by static objects may go after it would have.
    static Pool* pool = new Pool;
    return *pool;
}

}  // namespace

void* ShapeHeap::Allocate(std::size_t size) noexcept
{
#if defined(OSTRELA_SHAPE_HEAP_DIRECT)
    return ::operator new(size, std::nothrow);
#else
    if (size == 0 || size > kLargest)
        return ::operator new(size, std::nothrow);
    return ThePool().Allocate(size);
#endif
}

void ShapeHeap::Release(void* memory, std::size_t size) noexcept
{
    if (!memory)
        return;
#if defined(OSTRELA_SHAPE_HEAP_DIRECT)
    (void)size;
    ::operator delete(memory);
#else
    if (size == 0 || size > kLargest) {
        ::operator delete(memory);
        return;
    }
    ThePool().Release(memory, size);
#endif
}

void ShapeHeap::ReleaseUnsized(void* memory) noexcept
{
    if (!memory)
        return;
#if defined(OSTRELA_SHAPE_HEAP_DIRECT)
    ::operator delete(memory);
#else
    if (!ThePool().Holds(memory))
        ::operator delete(memory);
#endif
}

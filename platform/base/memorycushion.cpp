#include "platform/base/memorycushion.h"

#include <malloc.h>
#include <sys/mman.h>

CMemoryCushion::CMemoryCushion(std::size_t bytes) noexcept : m_bytes(bytes) { Take(); }

CMemoryCushion::~CMemoryCushion() { GiveBack(); }

void CMemoryCushion::GiveBack() noexcept
{
    if (!m_block)
        return;
    ::munmap(m_block, m_bytes);
    m_block = nullptr;
}

bool CMemoryCushion::Take() noexcept
{
    if (m_block)
        return true;
    if (m_bytes == 0)
        return false;
    // Counted against the process's address space and the system's commitment as the heap
    // is, so that holding it keeps exactly that much of the heap's room free.
    void* block = ::mmap(nullptr, m_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return false;
    m_block = block;
    return true;
}

void ReturnFreeMemoryToSystem() noexcept
{
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}

void ShareOneHeapAmongThreads() noexcept
{
#ifdef __GLIBC__
    ::mallopt(M_ARENA_MAX, 1);
#endif
}

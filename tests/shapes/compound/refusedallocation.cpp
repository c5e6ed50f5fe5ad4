#include "tests/shapes/compound/refusedallocation.h"

#include <cstdlib>
#include <new>

namespace {

long g_countdown = -1;   // the allocations still allowed before the refused one; -1 unarmed
long g_run = 1;           // how many allocations from the first refused one are refused; -1 all
bool g_refusedOnward = false;

bool RefuseThis()
{
    if (g_countdown < 0)
        return false;
    if (g_countdown > 0) {
        --g_countdown;
        return false;
    }
    g_refusedOnward = true;
    if (g_run > 0 && --g_run == 0)
        g_countdown = -1;
    return true;
}

// As the library's operator does: a refusal goes to the installed handler, which may free memory
// and have the allocation tried again, before it becomes std::bad_alloc.
void* Allocate(std::size_t size)
{
    for (;;) {
        if (!RefuseThis())
            if (void* p = std::malloc(size ? size : 1))
                return p;
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void* AllocateOrNull(std::size_t size) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

// The non-throwing forms too, as the library's own do: the deletes below free with malloc's
// partner, and a sanitizer's non-throwing forms would hand them memory of its own.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace refusal {

void RefuseRun(long n, long count)
{
    g_countdown = n;
    g_run = count;
    g_refusedOnward = false;
}
void Arm(long n) { RefuseRun(n, 1); }
void RefuseFrom(long n) { RefuseRun(n, -1); }
bool Happened() { return g_countdown < 0 || g_refusedOnward; }
void Disarm()
{
    g_countdown = -1;
    g_run = 1;
}

} // namespace refusal

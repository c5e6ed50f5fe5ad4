#include "tests/shapes/compound/refusedallocation.h"

#include <cstdlib>
#include <new>

namespace {

long g_countdown = -1;   // the allocations still allowed before the refused one; -1 unarmed

// As the library's operator does: a refusal goes to the installed handler, which may free memory
// and have the allocation tried again, before it becomes std::bad_alloc.
void* Allocate(std::size_t size)
{
    for (;;) {
        const bool refused = g_countdown >= 0 && g_countdown-- == 0;
        if (!refused)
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

void Arm(long n) { g_countdown = n; }
bool Happened() { return g_countdown < 0; }
void Disarm() { g_countdown = -1; }

} // namespace refusal

#include "platform/base/memoryreserve.h"

#include <cstdlib>

namespace {
// Room the code inside a reserve must find before it starts. The toolkit allocates much of what
// it makes (the layout of a label's text, say) with malloc, which the reserve cannot serve, and
// crashes where that finds nothing; a dialog is only begun with this much to spare.
constexpr std::size_t kHeadroomBytes = std::size_t{4} << 20;

// The reserve of this thread's innermost scope: the handler of refused allocations is one for
// the whole process, while the toolkit code it protects runs on one thread.
thread_local CMemoryReserve* t_active = nullptr;
} // namespace

CMemoryReserve::CMemoryReserve(std::size_t bytes) : m_outer(t_active), m_previousHandler(nullptr)
{
    void* headroom = std::malloc(kHeadroomBytes);
    if (!headroom)
        throw std::bad_alloc();
    // Seen as used, so that the compiler keeps the trial allocation it would otherwise drop.
    asm volatile("" : : "r"(headroom) : "memory");
    std::free(headroom);
    const std::size_t piece = bytes / kPieces > 0 ? bytes / kPieces : 1;
    for (void*& p : m_pieces) {
        p = ::operator new(piece, std::nothrow);
        if (!p) {
            FreePieces();
            throw std::bad_alloc();
        }
        ++m_left;
    }
    t_active = this;
    m_previousHandler = std::set_new_handler(&CMemoryReserve::OnRefused);
}

CMemoryReserve::~CMemoryReserve()
{
    std::set_new_handler(m_previousHandler);
    t_active = m_outer;
    FreePieces();
}

void CMemoryReserve::FreePieces()
{
    while (m_left > 0)
        ::operator delete(m_pieces[--m_left], std::nothrow);
}

void CMemoryReserve::ThrowIfShort() const
{
    if (m_short)
        throw std::bad_alloc();
}

bool CMemoryReserve::IsActiveShort() { return t_active && t_active->m_short; }

void CMemoryReserve::OnRefused()
{
    // Called by the allocation that was refused, which tries again once this returns.
    CMemoryReserve* reserve = t_active;
    if (reserve && reserve->m_left > 0) {
        ::operator delete(reserve->m_pieces[--reserve->m_left], std::nothrow);
        reserve->m_short = true;
        return;
    }
    if (reserve)
        reserve->m_short = true;
    // Spent, or another thread: the refusal stands.
    throw std::bad_alloc();
}

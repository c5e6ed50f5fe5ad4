#include "platform/base/memoryreserve.h"

namespace {
// The reserve of this thread's innermost scope: the handler of refused allocations is one for
// the whole process, while the toolkit code it protects runs on one thread.
thread_local CMemoryReserve* t_active = nullptr;
} // namespace

CMemoryReserve::CMemoryReserve(std::size_t bytes)
    : m_block(::operator new(bytes, std::nothrow)), m_outer(t_active), m_previousHandler(nullptr)
{
    if (!m_block)
        throw std::bad_alloc();
    t_active = this;
    m_previousHandler = std::set_new_handler(&CMemoryReserve::OnRefused);
}

CMemoryReserve::~CMemoryReserve()
{
    std::set_new_handler(m_previousHandler);
    t_active = m_outer;
    ::operator delete(m_block, std::nothrow);
}

void CMemoryReserve::ThrowIfShort() const
{
    if (m_short)
        throw std::bad_alloc();
}

void CMemoryReserve::OnRefused()
{
    // Called by the allocation that was refused, which tries again once this returns.
    CMemoryReserve* reserve = t_active;
    if (reserve && reserve->m_block) {
        ::operator delete(reserve->m_block, std::nothrow);
        reserve->m_block = nullptr;
        reserve->m_short = true;
        return;
    }
    if (reserve)
        reserve->m_short = true;
    // Spent, or another thread: the refusal stands.
    throw std::bad_alloc();
}

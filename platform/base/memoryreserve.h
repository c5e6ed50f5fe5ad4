#pragma once
// Code that a refused allocation must not unwind runs inside a reserve. The toolkit builds and
// runs its widgets without cleaning up after an exception: a layout whose constructor fails is
// left registered with its widget, and the next event sent there crashes. Inside the reserve, an
// allocation the system refuses is served once the reserve has been given back, and the shortage
// is told afterwards (ThrowIfShort), where unwinding is safe.
#include <cstddef>
#include <new>

class CMemoryReserve {
public:
    // Enough for a dialog's widgets and what its handlers ask while it is up.
    static constexpr std::size_t kDefaultBytes = std::size_t{1} << 20;

    // Throws std::bad_alloc when the reserve itself cannot be had: memory is short already.
    explicit CMemoryReserve(std::size_t bytes = kDefaultBytes);
    ~CMemoryReserve();
    CMemoryReserve(const CMemoryReserve&) = delete;
    CMemoryReserve& operator=(const CMemoryReserve&) = delete;

    // True once an allocation needed the reserve.
    bool IsShort() const { return m_short; }
    // Throws std::bad_alloc when an allocation needed the reserve while it lived.
    void ThrowIfShort() const;

private:
    static void OnRefused();

    void* m_block = nullptr;
    bool m_short = false;
    CMemoryReserve* m_outer;
    std::new_handler m_previousHandler;
};

#pragma once
// Code that a refused allocation must not unwind runs inside a reserve. The toolkit builds and
// runs its widgets without cleaning up after an exception: a widget or layout whose constructor
// fails is left registered with the application or its widget, and the next event sent there
// crashes. Inside the reserve, an allocation the system refuses is served once a piece of the
// reserve has been given back, and the shortage is told afterwards (ThrowIfShort), where unwinding
// is safe. The reserve is given back piece by piece, so that an allocation refused again after
// the first piece went, or one refused in the middle of a widget being made, is served too; code
// inside the reserve stops making widgets once it is short (IsActiveShort), so that the pieces
// last until what was started is finished and taken down.
#include <array>
#include <cstddef>
#include <new>

class CMemoryReserve {
public:
    // Enough for a dialog's widgets and what its handlers ask while it is up.
    static constexpr std::size_t kDefaultBytes = std::size_t{1} << 20;
    static constexpr std::size_t kPieces = 1024;

    // Throws std::bad_alloc when the reserve itself cannot be had: memory is short already.
    explicit CMemoryReserve(std::size_t bytes = kDefaultBytes);
    ~CMemoryReserve();
    CMemoryReserve(const CMemoryReserve&) = delete;
    CMemoryReserve& operator=(const CMemoryReserve&) = delete;

    // True once an allocation needed the reserve.
    bool IsShort() const { return m_short; }
    // Throws std::bad_alloc when an allocation needed the reserve while it lived.
    void ThrowIfShort() const;
    // Whether the innermost reserve of this thread is short: false outside every reserve.
    static bool IsActiveShort();

private:
    static void OnRefused();
    void FreePieces();

    std::array<void*, kPieces> m_pieces{};
    std::size_t m_left = 0;   // pieces not yet given back, the first m_left of m_pieces
    bool m_short = false;
    CMemoryReserve* m_outer;
    std::new_handler m_previousHandler;
};

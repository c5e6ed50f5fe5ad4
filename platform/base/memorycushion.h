#pragma once
// Memory held back against running out. A command that exhausts the memory is taken back and
// told by code that needs some memory of its own: the toolkit behind the cursor and the message
// box takes what it needs where the system gives it, and crashes where the system refuses. The
// cushion is given back first, so that what follows finds room, and taken again once the
// shortage is over. It is a mapping of its own, never touched, so that it costs the system
// nothing while it is held and goes straight back to the system when given back.
#include <cstddef>

class CMemoryCushion {
public:
    // Enough for the message box, its reserve and the toolkit's work around them.
    static constexpr std::size_t kDefaultBytes = std::size_t{32} << 20;

    // Takes the cushion when the system has the room; a cushion not taken is taken later.
    explicit CMemoryCushion(std::size_t bytes = kDefaultBytes) noexcept;
    ~CMemoryCushion();
    CMemoryCushion(const CMemoryCushion&) = delete;
    CMemoryCushion& operator=(const CMemoryCushion&) = delete;

    // Gives the memory back to the system; asks for no memory itself.
    void GiveBack() noexcept;
    // Takes the memory again when it is not held; false when the system has no room for it.
    bool Take() noexcept;
    bool IsHeld() const noexcept { return m_block != nullptr; }

private:
    void* m_block = nullptr;
    std::size_t m_bytes;
};

// Gives the heap's free memory back to the system. What a step that ran out had made lies free in
// the heap once it is deleted, where the system's own maps (the cushion, a thread's stack, a large
// picture's pixels) cannot have it; under a cap on the address space they would fail as before.
void ReturnFreeMemoryToSystem() noexcept;

// Makes every thread allocate from the one heap. A thread that starts after memory ran out would
// map a heap of its own, and die of the shortage the main heap has room for again; the toolkit's
// threads (a file dialog's file list) run no code that could tell it. Called first at start-up.
void ShareOneHeapAmongThreads() noexcept;

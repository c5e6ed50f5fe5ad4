#pragma once
// Where shapes live. A drawing holds millions of small shapes that are made together when it is
// read and go together when it is closed. The general heap adds a header to each and, worse,
// makes the system fault in every small page of fresh memory on first touch, which took most of
// the time of reading a large drawing. Shapes instead come from large blocks, mapped in large
// pages where the system allows, and a shape's memory goes back to a free list of its size for
// the next shape of that size.
#include <cstddef>

namespace ShapeHeap {
// Null when no memory is left.
void* Allocate(std::size_t size) noexcept;
// The size must be the one the memory was allocated with.
void Release(void* memory, std::size_t size) noexcept;
// For memory whose size is not known: that of a shape whose constructor failed. A slot of the
// blocks is then not used again; memory from the general heap goes back to it.
void ReleaseUnsized(void* memory) noexcept;
}  // namespace ShapeHeap

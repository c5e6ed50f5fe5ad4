#pragma once
// Running out of memory on purpose: every allocation of the test program goes through operators
// that can be armed to refuse exactly the n-th one (refusedallocation.cpp). Shapes themselves come
// from the shape heap's free lists, so what is refused are the lists, vectors and copies around
// them, and a shape only when the heap needs a new block.
#include <memory>

namespace refusal {

// Refuse the allocation after n more (0: the next one); a negative n disarms.
void Arm(long n);
// Refuse the allocation after n more and every one after it, until disarmed.
void RefuseFrom(long n);
// Refuse count allocations in a row, the first after n more. One more than a memory reserve has
// pieces gets past it: each refusal takes a piece, the last finds it spent.
void RefuseRun(long n, long count);
// True once the armed refusal has happened (and the operators are disarmed by it).
bool Happened();
void Disarm();

// For n = 0, 1, ... until a run needs no more allocations than allowed: a fresh input from
// make(), the operation op() on it with the n-th allocation refused, and check() on the input
// afterwards with whether the refusal happened. Returns how many runs met a refusal.
template <typename Make, typename Op, typename Check>
int EveryAllocationFails(Make make, Op op, Check check)
{
    int refused = 0;
    for (long n = 0; n < 20000; ++n) {
        auto input = make();
        Arm(n);
        op(input);
        const bool hit = Happened();
        Disarm();
        check(input, hit);
        if (!hit)
            break;
        ++refused;
    }
    return refused;
}

} // namespace refusal

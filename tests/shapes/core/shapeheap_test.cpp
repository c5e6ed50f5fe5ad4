// The shape heap hands out memory that no other live shape shares, in every size a kind can
// have, across releases and reuse.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <algorithm>
#include <cstddef>
#include <random>
#include <vector>

#include "shapes/core/shapeheap.h"

namespace {

struct Block {
    unsigned char* memory = nullptr;
    std::size_t size = 0;
    unsigned char mark = 0;
};

bool Intact(const Block& b)
{
    for (std::size_t i = 0; i < b.size; ++i)
        if (b.memory[i] != b.mark)
            return false;
    return true;
}

}  // namespace

TEST(ShapeHeap, LiveBlocksNeverOverlapAcrossReleaseAndReuse)
{
    std::mt19937 rng(11);
    // Small and odd sizes, every size class and some beyond the pooled ones.
    std::uniform_int_distribution<std::size_t> size(1, 1200);
    std::vector<Block> live;
    auto allocate = [&] {
        Block b;
        b.size = size(rng);
        b.memory = static_cast<unsigned char*>(ShapeHeap::Allocate(b.size));
        ASSERT_NE(b.memory, nullptr);
        // Any type of the size fits: sizes that are multiples of 16 may hold types aligned on 16.
        const std::size_t alignment = b.size % alignof(std::max_align_t) == 0 ? alignof(std::max_align_t) : 8;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.memory) % alignment, 0u) << b.size << " bytes";
        b.mark = static_cast<unsigned char>(rng());
        std::memset(b.memory, b.mark, b.size);
        live.push_back(b);
    };
    for (int i = 0; i < 20000; ++i)
        allocate();
    for (int round = 0; round < 3; ++round) {
        std::shuffle(live.begin(), live.end(), rng);
        for (std::size_t i = live.size() / 2; i < live.size(); ++i)
            ShapeHeap::Release(live[i].memory, live[i].size);
        live.resize(live.size() / 2);
        for (int i = 0; i < 10000; ++i)
            allocate();
        for (const Block& b : live)
            ASSERT_TRUE(Intact(b)) << "a block of " << b.size << " bytes was overwritten";
    }
    for (const Block& b : live)
        ShapeHeap::Release(b.memory, b.size);
}

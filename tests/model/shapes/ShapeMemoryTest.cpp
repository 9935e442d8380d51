#include "model/shapes/ShapeMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

struct Block {
    unsigned char* data;
    std::size_t size;
    bool transient;
};

void Fill(const Block& b, std::size_t tag) {
    std::memset(b.data, static_cast<int>(tag % 251), b.size);
}

bool Holds(const Block& b, std::size_t tag) {
    return std::all_of(b.data, b.data + b.size, [&](unsigned char c) { return c == tag % 251; });
}

}  // namespace

// Slots of every size, lasting and transient, freed in any order and taken again: each block keeps
// what was written into it, whatever is written into the others, and is aligned for doubles.
TEST(ShapeMemory, BlocksOfEverySizeStayApartThroughFreeingAndTakingAgain) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<std::size_t> size(1, 700);
    std::vector<Block> blocks;
    const auto take = [&] {
        const bool transient = rng() % 3 == 0;
        const std::size_t n = size(rng);
        void* p = transient ? shape_memory::AllocateTransient(n) : shape_memory::Allocate(n);
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(double), 0u);
        blocks.push_back({static_cast<unsigned char*>(p), n, transient});
        Fill(blocks.back(), blocks.size());
    };
    for (int i = 0; i < 20000; ++i)
        take();
    for (int round = 0; round < 3; ++round) {
        std::shuffle(blocks.begin(), blocks.end(), rng);
        // Half go; the rest must be untouched by those taken in their place.
        for (std::size_t i = blocks.size() / 2; i < blocks.size(); ++i) {
            const Block& b = blocks[i];
            if (b.transient)
                shape_memory::ReleaseTransient(b.data, b.size);
            else
                shape_memory::Release(b.data, b.size);
        }
        blocks.resize(blocks.size() / 2);
        for (std::size_t i = 0; i < blocks.size(); ++i)
            Fill(blocks[i], i + 1);
        for (int i = 0; i < 10000; ++i)
            take();
        for (std::size_t i = 0; i < blocks.size(); ++i)
            ASSERT_TRUE(Holds(blocks[i], i + 1)) << "round " << round << ", block " << i;
    }
    for (const Block& b : blocks) {
        if (b.transient)
            shape_memory::ReleaseTransient(b.data, b.size);
        else
            shape_memory::Release(b.data, b.size);
    }
}

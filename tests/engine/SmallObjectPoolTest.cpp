// The small-object pool: blocks of one size made one after another lie side by side, freed
// blocks are given again to blocks of their size only, and every block keeps new's alignment.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "engine/base/SmallObjectPool.h"

namespace {

using engine::SmallObjectPool;

uintptr_t address(const void* p) {
    return reinterpret_cast<uintptr_t>(p);
}

TEST(SmallObjectPool, BlocksOfOneSizeLieInTheOrderTheyAreMade) {
    struct Case {
        size_t size;
        size_t stride;  // the size rounded up to the granule
    };
    for (Case c : {Case{1, 16}, Case{16, 16}, Case{17, 32}, Case{48, 48}, Case{96, 96},
                   Case{SmallObjectPool::MAX_BLOCK, SmallObjectPool::MAX_BLOCK}}) {
        SmallObjectPool pool;
        std::vector<void*> blocks;
        for (int i = 0; i < 50; ++i) blocks.push_back(pool.allocate(c.size));
        for (size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_EQ(address(blocks[i]) % alignof(std::max_align_t), 0u) << c.size;
            std::memset(blocks[i], int(i), c.size);
            if (i > 0) {
                EXPECT_EQ(address(blocks[i]) - address(blocks[i - 1]), c.stride) << c.size;
            }
        }
        for (void* block : blocks) pool.deallocate(block, c.size);
    }
}

TEST(SmallObjectPool, FreedBlocksComeBackForTheirSizeOnly) {
    SmallObjectPool pool;
    void* a = pool.allocate(40);
    void* b = pool.allocate(40);
    void* other = pool.allocate(100);
    pool.deallocate(a, 40);
    void* fresh = pool.allocate(100);  // another size: not a's block
    EXPECT_NE(fresh, a);
    EXPECT_EQ(pool.allocate(33), a);  // 33 and 40 share the 48-byte blocks
    std::set<void*> distinct{a, b, other, fresh};
    EXPECT_EQ(distinct.size(), 4u);
    pool.deallocate(b, 40);
    pool.deallocate(a, 33);
    pool.deallocate(other, 100);
    pool.deallocate(fresh, 100);
}

TEST(SmallObjectPool, ManyBlocksSpanChunksAndLargeOnesComeFromNew) {
    SmallObjectPool pool;
    const size_t count = 3 * SmallObjectPool::CHUNK_SIZE / 64;
    std::vector<void*> blocks;
    for (size_t i = 0; i < count; ++i) {
        blocks.push_back(pool.allocate(64));
        std::memset(blocks.back(), 0xab, 64);
    }
    std::set<void*> distinct(blocks.begin(), blocks.end());
    EXPECT_EQ(distinct.size(), count);
    void* large = pool.allocate(SmallObjectPool::MAX_BLOCK + 1);
    std::memset(large, 0, SmallObjectPool::MAX_BLOCK + 1);
    pool.deallocate(large, SmallObjectPool::MAX_BLOCK + 1);  // back to delete (ASan checks)
    for (void* block : blocks) pool.deallocate(block, 64);
}

}  // namespace

#include "platform/base/BlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

using Pool = platform::BlockPool<40, 16>;

} // namespace

TEST(BlockPool, HandsOutDistinctAlignedBlocksAcrossChunksAndReusesFreedOnes) {
    Pool pool;
    std::vector<void*> blocks;
    std::set<void*> seen;
    for (int i = 0; i < 50; ++i) {  // more than three chunks
        void* p = pool.Allocate();
        ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
        std::memset(p, 0xAB, Pool::kBlockSize);  // the whole block is ours
        EXPECT_TRUE(seen.insert(p).second) << "block " << i << " handed out twice";
        blocks.push_back(p);
    }
#ifndef SHMUP_BLOCK_POOL_BYPASS
    // Made one after another, the blocks of a chunk lie side by side.
    EXPECT_EQ(static_cast<char*>(blocks[1]) - static_cast<char*>(blocks[0]), 48);
    pool.Free(blocks[7]);
    pool.Free(blocks[3]);
    EXPECT_EQ(pool.Allocate(), blocks[3]);
    EXPECT_EQ(pool.Allocate(), blocks[7]);
#endif
    for (void* p : blocks) {
        pool.Free(p);
    }
}

TEST(BlockPool, ThreadsMayAllocateAndFreeAtOnce) {
    Pool pool;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&pool, t] {
            std::vector<void*> mine;
            for (int round = 0; round < 200; ++round) {
                mine.push_back(pool.Allocate());
                *static_cast<int*>(mine.back()) = t;
                if (round % 3 == 0) {
                    EXPECT_EQ(*static_cast<int*>(mine.front()), t);
                    pool.Free(mine.front());
                    mine.erase(mine.begin());
                }
            }
            for (void* p : mine) {
                EXPECT_EQ(*static_cast<int*>(p), t);
                pool.Free(p);
            }
        });
    }
    for (auto& th : threads) {
        th.join();
    }
}

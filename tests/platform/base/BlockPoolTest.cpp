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

#ifndef SHMUP_BLOCK_POOL_BYPASS
TEST(BlockPool, EachChunkHoldsTwiceTheBlocksOfTheOneBeforeUpTo2MiB) {
    // Blocks of 1 KiB, 16 to the first chunk: 16, 32, 64, ... until a chunk holds 2 MiB (2048 blocks).
    platform::BlockPool<1024, 16> pool;
    std::vector<char*> blocks;
    for (int i = 0; i < 16 + 32 + 64 + 128 + 256 + 512 + 1024 + 2048 + 2048; ++i) {
        blocks.push_back(static_cast<char*>(pool.Allocate()));
    }
    std::vector<size_t> runs{1};  // lengths of the runs of blocks that lie side by side
    for (size_t i = 1; i < blocks.size(); ++i) {
        if (blocks[i] - blocks[i - 1] == 1024) {
            ++runs.back();
        } else {
            runs.push_back(1);
        }
    }
    EXPECT_EQ(runs, (std::vector<size_t>{16, 32, 64, 128, 256, 512, 1024, 2048, 2048}));
    // The 2 MiB chunks start on a 2 MiB boundary, where a huge page can back them.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[blocks.size() - 2048]) % (2u << 20), 0u);
    for (char* p : blocks) {
        pool.Free(p);
    }
}
#endif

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

#pragma once
/// Fixed-size blocks handed out from large chunks, for a class whose objects are many and walked every frame:
/// made one after another they lie side by side, whatever else is allocated between them, so a phase that
/// visits each one reads far fewer memory pages. Each chunk holds twice the blocks of the one before, up to
/// 2 MiB: a few objects cost little, and many lie in chunks that the system may back with huge pages, so
/// that a walk over 100,000 of them is not slowed by address translation. Freed blocks are reused; chunks
/// are kept for the pool's life. Safe to use from several threads. Under AddressSanitizer every block comes
/// from the global heap instead, so that a use after free is still caught.

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define SHMUP_BLOCK_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SHMUP_BLOCK_POOL_BYPASS 1
#endif
#endif

namespace platform {

template <size_t BlockSize, size_t BlocksPerChunk = 256>
class BlockPool {
public:
    static constexpr size_t kBlockSize = BlockSize;

    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool() {
        for (void* chunk : chunks_) {
            std::free(chunk);
        }
    }

    void* Allocate() {
#ifdef SHMUP_BLOCK_POOL_BYPASS
        return ::operator new(BlockSize);
#else
        std::lock_guard<std::mutex> lock(mutex_);
        if (free_ == nullptr) {
            AddChunk();
        }
        FreeBlock* b = free_;
        free_ = b->next;
        return b;
#endif
    }
    void Free(void* p) {
#ifdef SHMUP_BLOCK_POOL_BYPASS
        ::operator delete(p);
#else
        std::lock_guard<std::mutex> lock(mutex_);
        auto* b = static_cast<FreeBlock*>(p);
        b->next = free_;
        free_ = b;
#endif
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr size_t kAlign = alignof(std::max_align_t);
    static constexpr size_t kStride = (BlockSize + kAlign - 1) / kAlign * kAlign;
    static_assert(kStride >= sizeof(FreeBlock));

    static constexpr size_t kLargestChunk = size_t{2} << 20;  // a huge page on the usual systems
    static_assert(kStride * BlocksPerChunk <= kLargestChunk);

    void AddChunk() {
        const size_t doublings = std::min<size_t>(chunks_.size(), 20);
        const size_t blocks = std::min(BlocksPerChunk << doublings, kLargestChunk / kStride);
        const bool largest = blocks == kLargestChunk / kStride;
        chunks_.reserve(chunks_.size() + 1);  // before the chunk is made, so that no throw can lose it
        void* chunk = largest ? std::aligned_alloc(kLargestChunk, kLargestChunk) : std::malloc(blocks * kStride);
        if (chunk == nullptr) {
            throw std::bad_alloc();
        }
        chunks_.push_back(chunk);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (largest) {
            madvise(chunk, kLargestChunk, MADV_HUGEPAGE);  // only advice: refused, the chunk works the same
        }
#endif
        auto* base = static_cast<std::byte*>(chunk);
        // Linked back to front, so that the blocks of a chunk are handed out in address order.
        for (size_t i = blocks; i-- > 0;) {
            auto* b = reinterpret_cast<FreeBlock*>(base + i * kStride);
            b->next = free_;
            free_ = b;
        }
    }

    std::mutex mutex_;
    FreeBlock* free_ = nullptr;
    std::vector<void*> chunks_;  // from malloc or aligned_alloc
};

} // namespace platform

#pragma once
/// Fixed-size blocks handed out from large chunks, for a class whose objects are many and walked every frame:
/// made one after another they lie side by side, whatever else is allocated between them, so a phase that
/// visits each one reads far fewer memory pages. Freed blocks are reused; chunks are kept for the process's
/// life. Safe to use from several threads. Under AddressSanitizer every block comes from the global heap
/// instead, so that a use after free is still caught.

#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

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

    void AddChunk() {
        chunks_.push_back(std::make_unique<std::byte[]>(kStride * BlocksPerChunk));
        std::byte* base = chunks_.back().get();
        // Linked back to front, so that the blocks of a chunk are handed out in address order.
        for (size_t i = BlocksPerChunk; i-- > 0;) {
            auto* b = reinterpret_cast<FreeBlock*>(base + i * kStride);
            b->next = free_;
            free_ = b;
        }
    }

    std::mutex mutex_;
    FreeBlock* free_ = nullptr;
    std::vector<std::unique_ptr<std::byte[]>> chunks_;
};

} // namespace platform

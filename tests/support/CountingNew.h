#pragma once
/// Counts every heap allocation of the program that includes this header: it replaces the global
/// operator new, so include it from exactly one source file of a test or bench program.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace testsupport {
inline std::atomic<int64_t> allocationCount{0};
/// Heap allocations so far (every operator new of the program).
inline int64_t AllocationCount() { return allocationCount.load(std::memory_order_relaxed); }
} // namespace testsupport

// GCC, seeing both replacements inlined, takes the malloc inside operator new for a mismatch with free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    testsupport::allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

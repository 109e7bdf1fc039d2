#include "platform/runtime/Random.h"

namespace platform {

uint32_t Random::NextUInt() {
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

float Random::NextFloat() { return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f); }

float Random::Range(float min, float max) {
    if (!(max > min)) {
        return min;
    }
    const float v = min + (max - min) * NextFloat();
    return v < max ? v : min;  // rounding can reach max for wide ranges
}

int32_t Random::RangeInclusive(int32_t min, int32_t max) {
    if (max <= min) {
        return min;
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
    // Multiply-shift maps 32 random bits onto the span; the bias is below span / 2^32.
    const uint64_t offset = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(offset));
}

} // namespace platform

#pragma once
/// The engine's one source of random numbers for game logic (state-machine actions, waits with a random
/// length). A small generator of our own (SplitMix64) rather than a standard distribution, so that the same
/// seed gives the same numbers with every C++ library: headless runs stay byte-identical. Seeded with
/// kDefaultSeed at start; a scene file's "randomSeed" or SetSeed reseeds it.

#include <cstdint>

namespace platform {

class Random {
public:
    static constexpr uint64_t kDefaultSeed = 1;

    explicit Random(uint64_t seed = kDefaultSeed) : state_(seed) {}

    /// Restarts the sequence: the same seed gives the same numbers from here on.
    void SetSeed(uint64_t seed) { state_ = seed; }

    uint32_t NextUInt();
    /// Uniform in [0, 1), in steps of 2^-24 (every value exactly representable).
    float NextFloat();
    /// Uniform in [min, max) (min when max <= min).
    float Range(float min, float max);
    /// Uniform in [min, max], both ends included (min when max <= min).
    int32_t RangeInclusive(int32_t min, int32_t max);

private:
    uint64_t state_;
};

} // namespace platform

/*
 * Compares BulletRotation with the general route through Euler angles and demands identical bits,
 * not just close values. Edge cases, seeded random directions and round tenths of a degree all go
 * through the same two helpers, so any change in rounding on either side fails here.
 */
#include "platform/bullets/BulletMotion.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <random>

#include "platform/math/MathUtil.h"

namespace {

// The bits of every component, so that signed zeros and NaNs count too.
std::array<uint32_t, 4> Bits(const platform::Quaternion& q) {
    return {std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y), std::bit_cast<uint32_t>(q.z),
            std::bit_cast<uint32_t>(q.w)};
}

// The expected value: the direction is negated and wrapped before it becomes a turn about z, so 90
// becomes 270.
std::array<uint32_t, 4> ByEuler(float direction) {
    return Bits(platform::Quaternion::Euler({0.0f, 0.0f, platform::Repeat360(-direction)}));
}

TEST(BulletRotationTest, MatchesTheEulerPathBitForBitOnEdgeCases) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float cases[] = {0.0f,   -0.0f,   90.0f,     180.0f,  270.0f,    359.99997f, 360.0f,      -360.0f,
                           720.5f, -15.0f,  1e-40f,    -1e-40f, 1e-7f,     3e38f,      -3e38f,      kInf,
                           -kInf,  std::numeric_limits<float>::quiet_NaN(), 45.000004f, 179.99998f, 0.5f};
    for (float d : cases) {
        EXPECT_EQ(Bits(platform::BulletRotation(d)), ByEuler(d)) << "direction " << d;
    }
}

TEST(BulletRotationTest, MatchesTheEulerPathBitForBitOnManyDirections) {
    // The fixed seed makes a failure repeatable.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> wide(-1000.0f, 1000.0f);
    std::uniform_real_distribution<float> turn(0.0f, 360.0f);
    for (int i = 0; i < 200000; ++i) {
        // Odd steps draw far outside one turn to exercise wrapping, even ones stay within 0 to
        // 360.
        const float d = i % 2 ? wide(random) : turn(random);
        ASSERT_EQ(Bits(platform::BulletRotation(d)), ByEuler(d)) << "direction " << d;
    }
    for (int tenth = -3600; tenth <= 3600; ++tenth) {  // the round angles patterns use
        const float d = static_cast<float>(tenth) * 0.1f;
        ASSERT_EQ(Bits(platform::BulletRotation(d)), ByEuler(d)) << "direction " << d;
    }
}

} // namespace

#pragma once
/// Scalar helpers shared by the engine and the game code: rounding, clamping, interpolation, tolerances.

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace platform {

inline constexpr float kDeg2Rad = 0.017453292f;
inline constexpr float kRad2Deg = 57.29578f;

/// Nearest integer as a float; exact halves go to the even neighbour (0.5 -> 0, 1.5 -> 2, -0.5 -> -0).
float RoundHalfEven(float v);
/// Nearest integer; exact halves go to the even neighbour. Out-of-range values saturate.
int32_t RoundHalfEvenToInt(float v);

inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

/// Approximate equality with a tolerance of a few smallest normal floats (used for "is this zero").
inline bool Approximately(float a, float b) {
    const float tolerance = std::fmax(1e-06f * std::fmax(std::fabs(a), std::fabs(b)), FLT_MIN * 8.0f);
    return std::fabs(b - a) < tolerance;
}

/// `angle` wrapped into [0, 360).
float Repeat360(float angle);

} // namespace platform

/*
 * Component-wise arithmetic on three floats, with the length, dot and cross products beside it.
 * Normalized and Distance both go through Magnitude, so they share its rounding and its overflow
 * for very large components; apart from those three, the functions can run at compile time.
 */
#pragma once
/// A 3-component single-precision vector: world positions, directions, Euler angles and scales.

#include <cmath>

#include "platform/math/Vector2.h"

namespace platform {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v, float z_) : x(v.x), y(v.y), z(z_) {}

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vector3&) const = default;

    constexpr Vector2 XY() const { return {x, y}; }
    /// Component-wise product.
    constexpr Vector3 Scaled(const Vector3& o) const { return {x * o.x, y * o.y, z * o.z}; }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    /// Unit vector in the same direction; the zero vector for lengths of 0.00001 or less.
    Vector3 Normalized() const {
        const float m = Magnitude();
        // A NaN length fails this test as well and gives the zero vector instead of NaN
        // components. For (3, 4, 0) the length is 5 and the result (0.6, 0.8, 0).
        if (m > 1e-05f) {
            return *this / m;
        }
        return {};
    }

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The result is perpendicular to both inputs and the order sets its sign: Cross(Right(), Up())
    // is (0, 0, 1), which is Forward(), and the swapped call gives (0, 0, -1).
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
};

} // namespace platform

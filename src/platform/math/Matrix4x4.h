#pragma once
/// A 4x4 single-precision matrix, column-major: element (row, column) is index row + 4 * column.
/// Projections follow the usual right-handed clip space with depth -1..1 and the camera looking down -z.

#include <array>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

struct Matrix4x4 {
    std::array<float, 16> m{};

    float& operator[](int index) { return m[static_cast<size_t>(index)]; }
    float operator[](int index) const { return m[static_cast<size_t>(index)]; }
    float& At(int row, int column) { return m[static_cast<size_t>(row + 4 * column)]; }
    float At(int row, int column) const { return m[static_cast<size_t>(row + 4 * column)]; }
    bool operator==(const Matrix4x4&) const = default;

    static Matrix4x4 Identity();
    /// Translation, then rotation, then scale applied to a point: T * R * S.
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
    static Matrix4x4 Scale(const Vector3& s);
    /// Perspective projection for a vertical field of view in degrees.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    /// Orthographic projection of the box [left, right] x [bottom, top] x [-near, -far].
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    /// Full homogeneous transformation with division by w (w of 0 leaves x, y, z undivided).
    Vector3 MultiplyPoint(const Vector3& p) const;
    /// Affine transformation without the division by w.
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    Vector3 MultiplyVector(const Vector3& v) const;
    /// General inverse; a singular matrix gives the zero matrix.
    Matrix4x4 Inverse() const;
};

} // namespace platform

#pragma once
/// Position, rotation and scale of a scene object relative to its parent, with world-space views.
/// Every scene object has exactly one; it lives and dies with its object.

#include <cstdint>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

class SceneObject;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner), stamp_(NextStamp()) {}

    SceneObject& GetSceneObject() const { return owner_; }
    Transform* GetParent() const;

    Vector3 GetLocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Touch();
    }
    Quaternion GetLocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = q;
        Touch();
    }
    /// Both at once: one write, one change stamp.
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
        localPosition_.x = p.x;
        localPosition_.y = p.y;
        localPosition_.z = p.z;
        localRotation_ = q;
        Touch();
    }
    Vector3 GetLocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Touch();
    }
    /// Local Euler angles in degrees, each in [0, 360).
    Vector3 GetLocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 GetPosition() const;
    void SetPosition(const Vector3& worldPosition);
    Quaternion GetRotation() const;
    void SetRotation(const Quaternion& worldRotation);
    /// World Euler angles in degrees, each in [0, 360).
    Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    /// Product of the local scales up the hierarchy (exact without rotated, non-uniformly scaled parents).
    Vector3 GetLossyScale() const;

    /// World direction of the object's local +y, +x and +z axes (unit length).
    Vector3 GetUp() const { return GetRotation() * Vector3::Up(); }
    Vector3 GetRight() const { return GetRotation() * Vector3::Right(); }
    Vector3 GetForward() const { return GetRotation() * Vector3::Forward(); }

    /// Local-to-world matrix of the full hierarchy.
    Matrix4x4 GetLocalToWorldMatrix() const;
    /// A point of this object's local space in world space.
    Vector3 TransformPoint(const Vector3& local) const;
    /// A world point in this object's local space: the inverse of its full transform (position, rotation
    /// and scale of every ancestor). A zero scale component gives a non-finite coordinate on that axis.
    Vector3 InverseTransformPoint(const Vector3& world) const;

    /// Turns by Euler increments in degrees, about the object's own axes (Self) or the world's.
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Translate(const Vector3& offset) { SetPosition(GetPosition() + offset); }

    /// Stamp of the last write to this transform's local position, rotation or scale, or to its object's
    /// parent. Stamps come from one counter that only grows, so no two writes share one.
    uint64_t GetChangeStamp() const { return stamp_; }
    /// The newest change stamp of this transform and its ancestors. While it stays the same, so do the
    /// world position, rotation, scale and matrix: a cheap test of "did anything move this object?".
    uint64_t GetHierarchyStamp() const;

private:
    friend class SceneObject;  // re-parenting changes the world pose without a local write
    static uint64_t NextStamp() {
        static uint64_t last = 0;
        return ++last;
    }
    void Touch() { stamp_ = NextStamp(); }

    SceneObject& owner_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    uint64_t stamp_;
};

} // namespace platform

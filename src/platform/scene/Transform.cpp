/*
 * Works out world-space values on demand by climbing the parent chain; only local values are
 * stored. The world setters go the other way, converting the given value into the parent's space
 * before storing and stamping it. No world result is cached, so a read costs more the deeper the
 * object sits, and a caller can compare hierarchy stamps to skip repeated work.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"

namespace platform {

Transform* Transform::GetParent() const {
    SceneObject* p = owner_.GetParent();
    return p ? &p->GetTransform() : nullptr;
}

Vector3 Transform::GetPosition() const {
    const Transform* parent = GetParent();
    return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& worldPosition) {
    const Transform* parent = GetParent();
    localPosition_ = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
    Touch();
}

Quaternion Transform::GetRotation() const {
    const Transform* parent = GetParent();
    return parent ? parent->GetRotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& worldRotation) {
    const Transform* parent = GetParent();
    // World rotation is parent * local, so the parent's inverse goes on the left. Normalizing
    // removes the rounding error of the product.
    localRotation_ = parent ? (parent->GetRotation().Inverse() * worldRotation).Normalized() : worldRotation;
    Touch();
}

uint64_t Transform::GetHierarchyStamp() const {
    // With own stamp 5, parent 9 and grandparent 7 the result is 9; a later write to any of them
    // gets a higher number.
    uint64_t newest = stamp_;
    for (const SceneObject* o = owner_.GetParent(); o; o = o->GetParent()) {
        newest = std::max(newest, o->GetTransform().stamp_);
    }
    return newest;
}

Vector3 Transform::GetLossyScale() const {
    const Transform* parent = GetParent();
    return parent ? parent->GetLossyScale().Scaled(localScale_) : localScale_;
}

Matrix4x4 Transform::GetLocalToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    const Transform* parent = GetParent();
    return parent ? parent->GetLocalToWorldMatrix() * local : local;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    const Vector3 p = localRotation_ * local.Scaled(localScale_) + localPosition_;
    const Transform* parent = GetParent();
    return parent ? parent->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const Transform* parent = GetParent();
    const Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    // Undoes TransformPoint in reverse order: ancestors, position, rotation, then scale.
    // Unrotated, with position 10 and scale 2, local 3 maps to 16, and 16 comes back as (16 - 10)
    // / 2 = 3.
    const Vector3 unrotated = localRotation_.Inverse() * (inParent - localPosition_);
    return {unrotated.x / localScale_.x, unrotated.y / localScale_.y, unrotated.z / localScale_.z};
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    const Quaternion delta = Quaternion::Euler(eulerDegrees);
    if (space == Space::Self) {
        // A delta on the right turns about the object's own axes; on the left, as below, about the
        // world's.
        localRotation_ = (localRotation_ * delta).Normalized();
        Touch();
    } else {
        SetRotation((delta * GetRotation()).Normalized());
    }
}

} // namespace platform

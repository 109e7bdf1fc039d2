#include "platform/tween/TweenUpdate.h"

#include <cmath>

#include "platform/math/MathUtil.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/tween/SmoothDamp.h"

namespace platform {

namespace {

float FrameDelta(const SceneObject& object) { return object.GetScene().GetEngine().GetTime().GetDeltaTime(); }

/// A table value as a world point: an object's world position or a vector as it stands.
std::optional<Vector3> WorldPoint(const TweenArg* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    if (const auto* ref = std::get_if<Ref<SceneObject>>(value)) {
        if (SceneObject* o = ref->Get()) {
            return o->GetTransform().GetPosition();
        }
        return std::nullopt;
    }
    if (const auto* v = std::get_if<Vector3>(value)) {
        return *v;
    }
    return std::nullopt;
}

Vector3 StepAngles(const Vector3& current, const Vector3& target, float smoothTime, float dt) {
    return {SmoothDamp::StepAngle(current.x, target.x, smoothTime, dt),
            SmoothDamp::StepAngle(current.y, target.y, smoothTime, dt),
            SmoothDamp::StepAngle(current.z, target.z, smoothTime, dt)};
}

void SetWorldRotation(SceneObject& object, Rigidbody* body, const Quaternion& rotation) {
    if (body != nullptr) {
        body->MoveRotation(rotation);
    } else {
        object.GetTransform().SetRotation(rotation);
    }
}

/// One smoothed turn of the object's world Euler angles toward facing `point`.
void LookStep(SceneObject& object, Rigidbody* body, const Vector3& point, float smoothTime, const std::string& axis,
              float dt) {
    Transform& t = object.GetTransform();
    const Vector3 direction = point - t.GetPosition();
    if (direction.Normalized() == Vector3::Zero()) {
        return;  // no direction to face (standing on the point): keep the rotation
    }
    const Vector3 current = t.GetEulerAngles();
    Vector3 next = StepAngles(current, TweenUpdate::LookEulerAngles(direction), smoothTime, dt);
    if (axis == "x") {
        next.y = current.y;
        next.z = current.z;
    } else if (axis == "y") {
        next.x = current.x;
        next.z = current.z;
    } else if (axis == "z") {
        next.x = current.x;
        next.y = current.y;
    }
    SetWorldRotation(object, body, Quaternion::Euler(next));
}

} // namespace

Vector3 TweenUpdate::LookEulerAngles(const Vector3& direction) {
    // Forward is +z; a positive x angle tips it down (-y), a positive y angle swings it toward +x.
    const float flat = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    const float pitch = std::atan2(-direction.y, flat) * kRad2Deg;
    const float yaw = flat > 0.0f ? std::atan2(direction.x, direction.z) * kRad2Deg : 0.0f;
    return {Repeat360(pitch), Repeat360(yaw), 0.0f};
}

void TweenUpdate::Move(SceneObject& object, TweenArgs& args) { Move(object, args, FrameDelta(object)); }

void TweenUpdate::Move(SceneObject& object, TweenArgs& args, float dt) {
    const bool isLocal = args.Get<bool>("islocal").value_or(false);
    const float time = args.Get<float>("time").value_or(1.0f);
    Transform& t = object.GetTransform();
    const Transform* parent = t.GetParent();

    const Vector3 current = isLocal ? t.GetLocalPosition() : t.GetPosition();
    // An object target means its world position, also when the step runs in local coordinates.
    const Vector3 target = WorldPoint(args.Find("position")).value_or(current);
    const float smoothTime = time * kSecondsPerTime;
    const Vector3 next{SmoothDamp::Step(current.x, target.x, smoothTime, dt),
                       SmoothDamp::Step(current.y, target.y, smoothTime, dt),
                       SmoothDamp::Step(current.z, target.z, smoothTime, dt)};
    const Vector3 nextWorld = isLocal && parent != nullptr ? parent->TransformPoint(next) : next;
    Rigidbody* body = object.GetComponent<Rigidbody>();

    if (args.Get<bool>("orienttopath").value_or(false)) {
        // The look target is a world point, so the path point is stored in world coordinates.
        args.Set("looktarget", nextWorld);
    }
    if (const std::optional<Vector3> look = WorldPoint(args.Find("looktarget"))) {
        const float lookTime = args.Get<float>("looktime").value_or(time * kDefaultLookTimePerTime);
        const std::string axis = args.Get<std::string>("axis").value_or(std::string());
        LookStep(object, body, *look, lookTime * kSecondsPerTime, axis, dt);
    }

    if (body != nullptr) {
        body->MovePosition(nextWorld);
    } else if (isLocal) {
        t.SetLocalPosition(next);
    } else {
        t.SetPosition(next);
    }
}

void TweenUpdate::Rotate(SceneObject& object, const TweenArgs& args) { Rotate(object, args, FrameDelta(object)); }

void TweenUpdate::Rotate(SceneObject& object, const TweenArgs& args, float dt) {
    const bool isLocal = args.Get<bool>("islocal").value_or(false);
    const float time = args.Get<float>("time").value_or(1.0f);
    Transform& t = object.GetTransform();

    std::optional<Vector3> target;
    if (const TweenArg* value = args.Find("rotation")) {
        if (const auto* ref = std::get_if<Ref<SceneObject>>(value)) {
            if (SceneObject* o = ref->Get()) {
                target = o->GetTransform().GetEulerAngles();
            }
        } else if (const auto* v = std::get_if<Vector3>(value)) {
            target = *v;
        }
    }
    if (!target) {
        return;
    }
    const Vector3 current = isLocal ? t.GetLocalEulerAngles() : t.GetEulerAngles();
    const Vector3 next = StepAngles(current, *target, time * kSecondsPerTime, dt);
    if (Rigidbody* body = object.GetComponent<Rigidbody>()) {
        const Transform* parent = t.GetParent();
        const Quaternion local = Quaternion::Euler(next);
        body->MoveRotation(isLocal && parent != nullptr ? parent->GetRotation() * local : local);
    } else if (isLocal) {
        t.SetLocalEulerAngles(next);
    } else {
        t.SetEulerAngles(next);
    }
}

} // namespace platform

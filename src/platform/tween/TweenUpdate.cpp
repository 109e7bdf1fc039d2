/*
 * Moves and turns objects by one smoothing step per call. The table overloads resolve the text
 * keys into argument structs, find the Rigidbody and pass both to the resolved overloads, which do
 * the stepping; a caller that steps every frame can keep the structs and a TweenBodyCache to save
 * both lookups. No velocity is carried over between steps. The one result handed back is the look
 * target, which a path-oriented move writes into its arguments.
 */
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

// Uses StepAngle, not Step, so that each axis crosses 0 correctly: from 350 toward 10 it climbs 20
// degrees instead of falling back 340.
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
void LookStep(SceneObject& object, Rigidbody* body, const Vector3& point, float smoothTime, char axis, float dt) {
    Transform& t = object.GetTransform();
    const Vector3 direction = point - t.GetPosition();
    // This also keeps the precondition of LookEulerAngles, which needs a non-zero direction.
    if (direction.Normalized() == Vector3::Zero()) {
        return;  // no direction to face (standing on the point): keep the rotation
    }
    const Vector3 current = t.GetEulerAngles();
    Vector3 next = StepAngles(current, TweenUpdate::LookEulerAngles(direction), smoothTime, dt);
    // All three angles were stepped; a chosen axis puts the other two back. With axis 0 no branch
    // applies, and since the look angles have z = 0, any roll is smoothed away as well.
    if (axis == 'x') {
        next.y = current.y;
        next.z = current.z;
    } else if (axis == 'y') {
        next.x = current.x;
        next.z = current.z;
    } else if (axis == 'z') {
        next.x = current.x;
        next.y = current.y;
    }
    SetWorldRotation(object, body, Quaternion::Euler(next));
}

} // namespace

Vector3 TweenUpdate::LookEulerAngles(const Vector3& direction) {
    // Forward is +z; a positive x angle tips it down (-y), a positive y angle swings it toward +x.
    const float flat = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    // Direction (0, -1, 1) has flat 1 and gives atan2(1, 1), a pitch of 45 degrees downward.
    const float pitch = std::atan2(-direction.y, flat) * kRad2Deg;
    // x comes before z because yaw is measured from +z: (1, 0, 0) gives 90, and (-1, 0, 0) gives
    // -90, which is wrapped to 270. Straight up or down has no heading, so yaw is fixed at 0.
    const float yaw = flat > 0.0f ? std::atan2(direction.x, direction.z) * kRad2Deg : 0.0f;
    return {Repeat360(pitch), Repeat360(yaw), 0.0f};
}

void TweenUpdate::Move(SceneObject& object, TweenArgs& args) { Move(object, args, FrameDelta(object)); }

TweenPoint TweenPoint::From(const TweenArg* value) {
    TweenPoint p;
    if (value == nullptr) {
        return p;
    }
    // The kind is Object even if the object is already gone; World checks that at each use.
    if (const auto* ref = std::get_if<Ref<SceneObject>>(value)) {
        p.kind = Kind::Object;
        p.object = *ref;
    } else if (const auto* v = std::get_if<Vector3>(value)) {
        p.kind = Kind::Vector;
        p.vector = *v;
    }
    return p;
}

std::optional<TweenArg> TweenPoint::ToArg() const {
    switch (kind) {
    case Kind::Object:
        return object;
    case Kind::Vector:
        return vector;
    case Kind::None:
        break;
    }
    return std::nullopt;
}

TweenMoveArgs TweenMoveArgs::From(const TweenArgs& args) {
    TweenMoveArgs m;
    m.position = TweenPoint::From(args.Find("position"));
    m.time = args.Get<float>("time").value_or(1.0f);
    m.isLocal = args.Get<bool>("islocal").value_or(false);
    m.orientToPath = args.Get<bool>("orienttopath").value_or(false);
    m.lookTarget = TweenPoint::From(args.Find("looktarget"));
    // When skipped, lookTime stays empty and axis stays 0. A caller that fills in lookTarget later
    // therefore gets the default look time and a free axis unless it sets them too.
    if (m.orientToPath || m.lookTarget.kind != TweenPoint::Kind::None) {  // read only by a turn
        m.lookTime = args.Get<float>("looktime");
        if (const TweenArg* axis = args.Find("axis")) {
            // Only a single lowercase letter is accepted: "X" or "xy" leaves the axis at 0. The
            // size test comes before the indexing.
            if (const auto* text = std::get_if<std::string>(axis); text && text->size() == 1 &&
                                                                  ((*text)[0] == 'x' || (*text)[0] == 'y' || (*text)[0] == 'z')) {
                m.axis = (*text)[0];
            }
        }
    }
    return m;
}

TweenRotateArgs TweenRotateArgs::From(const TweenArgs& args) {
    TweenRotateArgs r;
    r.rotation = TweenPoint::From(args.Find("rotation"));
    r.time = args.Get<float>("time").value_or(1.0f);
    r.isLocal = args.Get<bool>("islocal").value_or(false);
    return r;
}

Rigidbody* TweenBodyCache::Get(const SceneObject& object) {
    // A component added or removed changes the list's length or its last entry.
    const auto& list = object.GetComponentList();
    // Used only as an address to compare, never dereferenced.
    const void* last = list.empty() ? nullptr : list.back().get();
    // IsDestroyed is asked only when object, length and last entry all match; it catches a body
    // that is destroyed but still listed. A null result is cached too, so an object without a
    // Rigidbody is not searched again each frame.
    if (&object != object_ || list.size() != count_ || last != last_ || (body_ != nullptr && body_->IsDestroyed())) {
        object_ = &object;
        count_ = list.size();
        last_ = last;
        body_ = object.GetComponent<Rigidbody>();
    }
    return body_;
}

void TweenUpdate::Move(SceneObject& object, TweenArgs& args, float dt) {
    TweenMoveArgs resolved = TweenMoveArgs::From(args);
    Move(object, resolved, dt, object.GetComponent<Rigidbody>());
    // resolved is a local copy, so the new path point must be written back for the caller to see
    // it. It replaces whatever stood under the key.
    if (resolved.orientToPath) {
        args.Set("looktarget", resolved.lookTarget.vector);
    }
}

void TweenUpdate::Move(SceneObject& object, TweenMoveArgs& args, float dt, Rigidbody* body) {
    const bool isLocal = args.isLocal;
    const float time = args.time;
    Transform& t = object.GetTransform();
    const Transform* parent = t.GetParent();

    // Read in the same coordinates that a vector target is given in, so the two can be smoothed
    // against each other.
    const Vector3 current = isLocal ? t.GetLocalPosition() : t.GetPosition();
    // An object target means its world position, also when the step runs in local coordinates.
    const Vector3 target = args.position.World().value_or(current);
    const float smoothTime = time * kSecondsPerTime;
    const Vector3 next{SmoothDamp::Step(current.x, target.x, smoothTime, dt),
                       SmoothDamp::Step(current.y, target.y, smoothTime, dt),
                       SmoothDamp::Step(current.z, target.z, smoothTime, dt)};
    // The body and the look target both need world coordinates. Without a parent, local
    // coordinates already are world coordinates.
    const Vector3 nextWorld = isLocal && parent != nullptr ? parent->TransformPoint(next) : next;

    if (args.orientToPath) {
        // The look target is a world point, so the path point is stored in world coordinates.
        args.lookTarget.kind = TweenPoint::Kind::Vector;
        args.lookTarget.object.Reset();
        args.lookTarget.vector = nextWorld;
    }
    if (const std::optional<Vector3> look = args.lookTarget.World()) {
        // With time 1 and no look time this is 0.15, a smoothing time of 0.15 x 0.05 = 0.0075
        // seconds against 0.05 for the move, so the turn settles well ahead of it.
        const float lookTime = args.lookTime.value_or(time * kDefaultLookTimePerTime);
        LookStep(object, body, *look, lookTime * kSecondsPerTime, args.axis, dt);
    }

    // The position is written after the look step on purpose: with orientToPath the look target is
    // nextWorld, and an object already standing there would have no direction to face.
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
    Rotate(object, TweenRotateArgs::From(args), dt, object.GetComponent<Rigidbody>());
}

void TweenUpdate::Rotate(SceneObject& object, const TweenRotateArgs& args, float dt, Rigidbody* body) {
    const bool isLocal = args.isLocal;
    const float time = args.time;
    Transform& t = object.GetTransform();

    std::optional<Vector3> target;
    if (args.rotation.kind == TweenPoint::Kind::Object) {
        if (SceneObject* o = args.rotation.object.Get()) {
            target = o->GetTransform().GetEulerAngles();
        }
    } else if (args.rotation.kind == TweenPoint::Kind::Vector) {
        target = args.rotation.vector;
    }
    // No rotation given, or its object is gone: leave before anything is written.
    if (!target) {
        return;
    }
    const Vector3 current = isLocal ? t.GetLocalEulerAngles() : t.GetEulerAngles();
    const Vector3 next = StepAngles(current, *target, time * kSecondsPerTime, dt);
    if (body != nullptr) {
        const Transform* parent = t.GetParent();
        const Quaternion local = Quaternion::Euler(next);
        // MoveRotation is given a world rotation, so the parent's comes first in the product;
        // swapping the factors would turn about the wrong axes.
        body->MoveRotation(isLocal && parent != nullptr ? parent->GetRotation() * local : local);
    } else if (isLocal) {
        t.SetLocalEulerAngles(next);
    } else {
        t.SetEulerAngles(next);
    }
}

} // namespace platform

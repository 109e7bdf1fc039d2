#include "actions/tween/TweenMoveUpdate2.h"

#include "actions/tween/UpdatePhase.h"
#include "platform/tween/TweenUpdate.h"

namespace game {

using platform::Ref;
using platform::SceneObject;
using platform::TweenArg;
using platform::Vector3;

void TweenMoveUpdate2::Reset() {
    transformPosition = platform::SceneObjectParameter();
    vectorPosition = platform::Vector3Parameter();
    time = 1.0f;
    space = TweenSpace::World;
    updateCall = UpdateCallType::RegularPhase;
    orientToPath = true;
    lookAtObject = platform::SceneObjectParameter();
    lookAtVector = platform::Vector3Parameter();
    lookTime = 0.0f;
    axis = AxisRestriction::none;
}

void TweenMoveUpdate2::OnPrepare() { RequestPhase(*this, updateCall); }

std::optional<TweenArg> TweenMoveUpdate2::TargetPosition(bool atEntry) const {
    if (transformPosition.IsNone()) {
        return vectorPosition.IsNone() ? Vector3::Zero() : vectorPosition.GetValue();
    }
    SceneObject* target = transformPosition.GetValue();
    if (vectorPosition.IsNone()) {
        return Ref<SceneObject>(target);  // a destroyed target reads as missing: the package does not move
    }
    if (target == nullptr) {
        return std::nullopt;
    }
    const Vector3 offset = vectorPosition.GetValue();
    const platform::Transform& t = target->GetTransform();
    if (space == TweenSpace::Self) {
        if (!atEntry) {
            return t.GetLocalPosition() + offset;
        }
        if (SceneObject* mover = go.Get(); mover != nullptr && mover->GetParent() != nullptr) {
            return mover->GetParent()->GetTransform().InverseTransformPoint(t.GetPosition()) + offset;
        }
    }
    return t.GetPosition() + offset;
}

void TweenMoveUpdate2::OnEnter() {
    hash = {};
    go = Resolve(sceneNode);
    if (!go) {
        Finish();
        return;
    }
    if (auto position = TargetPosition(true)) {
        hash.Set("position", *position);
    }
    hash.Set("time", time.IsNone() ? 1.0f : time.GetValue());
    hash.Set("islocal", space == TweenSpace::Self);
    hash.Set("axis", std::string(AxisRestrictionText(axis)));
    if (!orientToPath.IsNone()) {
        hash.Set("orienttopath", orientToPath.GetValue());
    }
    if (!lookAtObject.IsNone()) {
        hash.Set("looktarget", Ref<SceneObject>(lookAtObject.GetValue()));
    } else if (!lookAtVector.IsNone()) {
        hash.Set("looktarget", lookAtVector.GetValue());
    }
    if (!lookAtObject.IsNone() || !lookAtVector.IsNone()) {
        hash.Set("looktime", lookTime.IsNone() ? 0.0f : lookTime.GetValue());
    }
    RunTweenUpdate();
}

void TweenMoveUpdate2::OnUpdate() {
    if (updateCall == UpdateCallType::RegularPhase) {
        PerformUpdate();
    }
}

void TweenMoveUpdate2::OnLateUpdate() {
    if (updateCall == UpdateCallType::LatePhase) {
        PerformUpdate();
    }
}

void TweenMoveUpdate2::OnFixedUpdate() {
    if (updateCall == UpdateCallType::FixedPhase) {
        PerformUpdate();
    }
}

void TweenMoveUpdate2::PerformUpdate() {
    hash.Remove("position");
    if (auto position = TargetPosition(false)) {
        hash.Set("position", *position);
    }
    RunTweenUpdate();
}

void TweenMoveUpdate2::RunTweenUpdate() {
    // The moved object may have been destroyed while the state is active: then there is nothing to step.
    if (SceneObject* o = go.Get()) {
        platform::TweenUpdate::Move(*o, hash, GetDeltaTime());
    }
}

} // namespace game

#include "actions/tween/TweenRotateUpdate2.h"

#include "actions/tween/UpdatePhase.h"
#include "platform/tween/TweenUpdate.h"

namespace game {

using platform::Ref;
using platform::SceneObject;
using platform::TweenArg;
using platform::Vector3;

void TweenRotateUpdate2::Reset() {
    transformRotation = platform::SceneObjectParameter();
    vectorRotation = platform::Vector3Parameter();
    time = 1.0f;
    space = TweenSpace::World;
    updateCall = UpdateCallType::RegularPhase;
}

void TweenRotateUpdate2::OnPrepare() { RequestPhase(*this, updateCall); }

std::optional<TweenArg> TweenRotateUpdate2::TargetRotation() const {
    if (transformRotation.IsNone()) {
        return vectorRotation.IsNone() ? Vector3::Zero() : vectorRotation.GetValue();
    }
    SceneObject* target = transformRotation.GetValue();
    if (vectorRotation.IsNone()) {
        return Ref<SceneObject>(target);
    }
    if (target == nullptr) {
        return std::nullopt;
    }
    const platform::Transform& t = target->GetTransform();
    return (space == TweenSpace::Self ? t.GetLocalEulerAngles() : t.GetEulerAngles()) + vectorRotation.GetValue();
}

void TweenRotateUpdate2::OnEnter() {
    hash = {};
    go = Resolve(sceneNode);
    if (!go) {
        Finish();
        return;
    }
    if (auto rotation = TargetRotation()) {
        hash.Set("rotation", *rotation);
    }
    hash.Set("time", time.IsNone() ? 1.0f : time.GetValue());
    hash.Set("islocal", space == TweenSpace::Self);
    RunTweenUpdate();
}

void TweenRotateUpdate2::OnUpdate() {
    if (updateCall == UpdateCallType::RegularPhase) {
        PerformUpdate();
    }
}

void TweenRotateUpdate2::OnLateUpdate() {
    if (updateCall == UpdateCallType::LatePhase) {
        PerformUpdate();
    }
}

void TweenRotateUpdate2::OnFixedUpdate() {
    if (updateCall == UpdateCallType::FixedPhase) {
        PerformUpdate();
    }
}

void TweenRotateUpdate2::PerformUpdate() {
    hash.Remove("rotation");
    if (auto rotation = TargetRotation()) {
        hash.Set("rotation", *rotation);
    }
    RunTweenUpdate();
}

void TweenRotateUpdate2::RunTweenUpdate() {
    if (SceneObject* o = go.Get()) {
        platform::TweenUpdate::Rotate(*o, hash, GetDeltaTime());
    }
}

} // namespace game

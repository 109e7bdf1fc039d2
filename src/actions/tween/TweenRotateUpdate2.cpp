#include "actions/tween/TweenRotateUpdate2.h"

#include "actions/tween/UpdatePhase.h"
#include "platform/tween/TweenUpdate.h"

namespace game {

using platform::Ref;
using platform::SceneObject;
using platform::TweenPoint;
using platform::Vector3;

void TweenRotateUpdate2::Reset() {
    transformRotation = platform::SceneObjectParameter();
    vectorRotation = platform::Vector3Parameter();
    time = 1.0f;
    space = TweenSpace::World;
    updateCall = UpdateCallType::RegularPhase;
}

void TweenRotateUpdate2::OnPrepare() { RequestPhase(*this, updateCall); }

TweenPoint TweenRotateUpdate2::TargetRotation() const {
    TweenPoint p;
    p.kind = TweenPoint::Kind::Vector;
    if (transformRotation.IsNone()) {
        p.vector = vectorRotation.IsNone() ? Vector3::Zero() : vectorRotation.GetValue();
        return p;
    }
    SceneObject* target = transformRotation.GetValue();
    if (vectorRotation.IsNone()) {
        p.kind = TweenPoint::Kind::Object;
        p.object = target;
        return p;
    }
    if (target == nullptr) {
        p.kind = TweenPoint::Kind::None;
        return p;
    }
    const platform::Transform& t = target->GetTransform();
    p.vector = (space == TweenSpace::Self ? t.GetLocalEulerAngles() : t.GetEulerAngles()) + vectorRotation.GetValue();
    return p;
}

void TweenRotateUpdate2::OnEnter() {
    args_ = {};
    hasArgs_ = false;
    go = Resolve(sceneNode);
    if (!go) {
        Finish();
        return;
    }
    hasArgs_ = true;
    args_.rotation = TargetRotation();
    args_.time = time.IsNone() ? 1.0f : time.GetValue();
    args_.isLocal = space == TweenSpace::Self;
    RunTweenUpdate();
}

const platform::TweenArgs& TweenRotateUpdate2::GetHash() const {
    hash.Clear();
    if (!hasArgs_) {
        return hash;
    }
    if (auto rotation = args_.rotation.ToArg()) {
        hash.Set("rotation", *rotation);
    }
    hash.Set("time", args_.time);
    hash.Set("islocal", args_.isLocal);
    return hash;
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
    args_.rotation = TargetRotation();
    RunTweenUpdate();
}

void TweenRotateUpdate2::RunTweenUpdate() {
    if (SceneObject* o = go.Get()) {
        platform::TweenUpdate::Rotate(*o, args_, GetDeltaTime(), body_.Get(*o));
    }
}

} // namespace game

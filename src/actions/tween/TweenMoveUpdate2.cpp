#include "actions/tween/TweenMoveUpdate2.h"

#include "actions/tween/UpdatePhase.h"
#include "platform/tween/TweenUpdate.h"

namespace game {

using platform::Ref;
using platform::SceneObject;
using platform::TweenPoint;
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

platform::TweenPoint TweenMoveUpdate2::TargetPosition(bool atEntry) const {
    platform::TweenPoint p;
    p.kind = TweenPoint::Kind::Vector;
    if (transformPosition.IsNone()) {
        p.vector = vectorPosition.IsNone() ? Vector3::Zero() : vectorPosition.GetValue();
        return p;
    }
    SceneObject* target = transformPosition.GetValue();
    if (vectorPosition.IsNone()) {
        // A destroyed target reads as missing: the package does not move.
        p.kind = TweenPoint::Kind::Object;
        p.object = target;
        return p;
    }
    if (target == nullptr) {
        p.kind = TweenPoint::Kind::None;
        return p;
    }
    const Vector3 offset = vectorPosition.GetValue();
    const platform::Transform& t = target->GetTransform();
    if (space == TweenSpace::Self) {
        if (!atEntry) {
            p.vector = t.GetLocalPosition() + offset;
            return p;
        }
        if (SceneObject* mover = go.Get(); mover != nullptr && mover->GetParent() != nullptr) {
            p.vector = mover->GetParent()->GetTransform().InverseTransformPoint(t.GetPosition()) + offset;
            return p;
        }
    }
    p.vector = t.GetPosition() + offset;
    return p;
}

void TweenMoveUpdate2::OnEnter() {
    args_ = {};
    hasArgs_ = false;
    hasOrientToPath_ = false;
    entryAxis_ = axis;
    go = Resolve(sceneNode);
    if (!go) {
        Finish();
        return;
    }
    hasArgs_ = true;
    args_.position = TargetPosition(true);
    args_.time = time.IsNone() ? 1.0f : time.GetValue();
    args_.isLocal = space == TweenSpace::Self;
    const char* axisText = AxisRestrictionText(axis);
    args_.axis = axisText[0] != 0 && axisText[1] == 0 ? axisText[0] : 0;
    if (!orientToPath.IsNone()) {
        hasOrientToPath_ = true;
        args_.orientToPath = orientToPath.GetValue();
    }
    if (!lookAtObject.IsNone()) {
        args_.lookTarget.kind = TweenPoint::Kind::Object;
        args_.lookTarget.object = lookAtObject.GetValue();
    } else if (!lookAtVector.IsNone()) {
        args_.lookTarget.kind = TweenPoint::Kind::Vector;
        args_.lookTarget.vector = lookAtVector.GetValue();
    }
    if (!lookAtObject.IsNone() || !lookAtVector.IsNone()) {
        args_.lookTime = lookTime.IsNone() ? 0.0f : lookTime.GetValue();
    }
    RunTweenUpdate();
}

const platform::TweenArgs& TweenMoveUpdate2::GetHash() const {
    hash.Clear();
    if (!hasArgs_) {
        return hash;
    }
    if (auto position = args_.position.ToArg()) {
        hash.Set("position", *position);
    }
    hash.Set("time", args_.time);
    hash.Set("islocal", args_.isLocal);
    hash.Set("axis", std::string(AxisRestrictionText(entryAxis_)));
    if (hasOrientToPath_) {
        hash.Set("orienttopath", args_.orientToPath);
    }
    if (auto look = args_.lookTarget.ToArg()) {
        hash.Set("looktarget", *look);
    }
    if (args_.lookTime) {
        hash.Set("looktime", *args_.lookTime);
    }
    return hash;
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
    args_.position = TargetPosition(false);
    RunTweenUpdate();
}

void TweenMoveUpdate2::RunTweenUpdate() {
    // The moved object may have been destroyed while the state is active: then there is nothing to step.
    if (SceneObject* o = go.Get()) {
        platform::TweenUpdate::Move(*o, args_, GetDeltaTime(), body_.Get(*o));
    }
}

} // namespace game

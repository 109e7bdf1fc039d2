/*
 * Computes where each step of the move should head and which look and axis settings go with it.
 * The base class calls Target and then EnterArgs at state entry, and Target again before each
 * later step, so a moving goal is followed while the other settings stay as entry found them.
 * HashArgs reports those stored values, not the public parameters.
 */
#include "actions/tween/TweenMoveUpdate2.h"

namespace game {

using platform::SceneObject;
using platform::TweenPoint;

void TweenMoveUpdate2::Reset() {
    ResetFollow();
    transformPosition = platform::SceneObjectParameter();
    vectorPosition = platform::Vector3Parameter();
    orientToPath = true;
    lookAtObject = platform::SceneObjectParameter();
    lookAtVector = platform::Vector3Parameter();
    lookTime = 0.0f;
    axis = AxisRestriction::none;
}

TweenPoint TweenMoveUpdate2::Target(bool atEntry) const {
    return TargetPoint(transformPosition, vectorPosition, [&](const platform::Transform& t) {
        if (space == TweenSpace::Self) {
            // Per frame the target object's own local position; at entry its world position carried into
            // the mover's parent space, when there is a parent.
            if (!atEntry) {
                return t.GetLocalPosition();
            }
            // Without a parent, local and world coordinates agree, so the world position below
            // serves.
            if (SceneObject* mover = go.Get(); mover != nullptr && mover->GetParent() != nullptr) {
                return mover->GetParent()->GetTransform().InverseTransformPoint(t.GetPosition());
            }
        }
        return t.GetPosition();
    });
}

void TweenMoveUpdate2::EnterArgs() {
    entryAxis_ = axis;
    const char* axisText = AxisRestrictionText(axis);
    // Only a one-character text becomes an axis; empty or longer text gives 0.
    args_.axis = axisText[0] != 0 && axisText[1] == 0 ? axisText[0] : 0;
    hasOrientToPath_ = !orientToPath.IsNone();
    if (hasOrientToPath_) {
        args_.orientToPath = orientToPath.GetValue();
    }
    // An object takes precedence over a vector when both are set.
    if (!lookAtObject.IsNone()) {
        args_.lookTarget.kind = TweenPoint::Kind::Object;
        args_.lookTarget.object = lookAtObject.GetValue();
    } else if (!lookAtVector.IsNone()) {
        args_.lookTarget.kind = TweenPoint::Kind::Vector;
        args_.lookTarget.vector = lookAtVector.GetValue();
    }
    // Without a look target the time stays unset, and HashArgs leaves out "looktime".
    if (!lookAtObject.IsNone() || !lookAtVector.IsNone()) {
        args_.lookTime = lookTime.IsNone() ? 0.0f : lookTime.GetValue();
    }
}

void TweenMoveUpdate2::HashArgs() const {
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
}

} // namespace game

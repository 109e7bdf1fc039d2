/*
 * Derives each step's rotation goal through TargetPoint, whose callback reads the target object's
 * parent-relative or world Euler angles only when a vector offset is added.
 */
#include "actions/tween/TweenRotateUpdate2.h"

namespace game {

void TweenRotateUpdate2::Reset() {
    ResetFollow();
    transformRotation = platform::SceneObjectParameter();
    vectorRotation = platform::Vector3Parameter();
}

platform::TweenPoint TweenRotateUpdate2::Target(bool /*atEntry*/) const {
    return TargetPoint(transformRotation, vectorRotation, [&](const platform::Transform& t) {
        return space == TweenSpace::Self ? t.GetLocalEulerAngles() : t.GetEulerAngles();
    });
}

} // namespace game

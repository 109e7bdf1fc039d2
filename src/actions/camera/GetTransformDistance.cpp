/*
 * Reads two positions, reduces them to one number according to the selected type and stores it.
 * OnEnter and OnUpdate share DoGetDistance, which returns early instead of writing a placeholder,
 * so the variable keeps its last value whenever a measurement is impossible.
 */
#include "actions/camera/GetTransformDistance.h"

#include <cmath>

#include "platform/scene/SceneObject.h"

namespace game {

using platform::SceneObject;
using platform::Vector3;

void GetTransformDistance::Reset() {
    sceneNode = platform::OwnerOrObject::Specified();
    target.SetNone();
    getNegative = platform::BoolParameter();
    everyFrame = true;
}

void GetTransformDistance::OnEnter() {
    DoGetDistance();
    if (!everyFrame) {
        Finish();
    }
}

void GetTransformDistance::OnUpdate() { DoGetDistance(); }

void GetTransformDistance::DoGetDistance() {
    const SceneObject* first = Resolve(sceneNode);
    const SceneObject* second = target.GetValue();
    if (!first || !second || !storeResult.IsBound()) {
        return;
    }
    const Vector3 a = first->GetTransform().GetPosition();
    float result = 0.0f;
    if (getNegative.GetValue()) {
        // Local space includes the target's scale: with an unrotated target at x = 10 scaled by 2,
        // a first object at x = 14 gives local x = 2, not 4.
        const Vector3 local = second->GetTransform().InverseTransformPoint(a);
        switch (selectDistanceType) {
        case distanceSelect::Vector3Distance:
            // A signed sum, not a length: local (1, 2, -3) gives 0.
            result = local.y + local.x + local.z;
            break;
        case distanceSelect::xDistance:
            result = local.x;
            break;
        case distanceSelect::yDistance:
            result = local.y;
            break;
        case distanceSelect::zDistance:
            result = local.z;
            break;
        // Reached when the stored integer matches no enumerator; returning here keeps the initial
        // 0 from being written as a result.
        default:
            return;
        }
    } else {
        const Vector3 b = second->GetTransform().GetPosition();
        switch (selectDistanceType) {
        case distanceSelect::Vector3Distance:
            result = Vector3::Distance(a, b);
            break;
        case distanceSelect::xDistance:
            result = std::fabs(a.x - b.x);
            break;
        case distanceSelect::yDistance:
            result = std::fabs(a.y - b.y);
            break;
        case distanceSelect::zDistance:
            result = std::fabs(a.z - b.z);
            break;
        default:
            return;
        }
    }
    if (!std::isfinite(result)) {
        return;
    }
    storeResult.SetValue(result);
}

} // namespace game

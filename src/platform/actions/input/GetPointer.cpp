/*
 * Samples the pointer at entry and in each update, storing first and firing the down and up events
 * afterwards, so their receivers see the new values. The world position is worked out last, and
 * only if a variable wants it.
 */
#include "platform/actions/input/GetPointer.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace platform {

void GetPointer::Reset() {
    camera = SceneObjectParameter();
    planeZ = 0.0f;
    storeScreenPosition = Vector2VariableParameter();
    storeWorldPosition = Vector3VariableParameter();
    storeIsDown = BoolVariableParameter();
    downEvent.Clear();
    upEvent.Clear();
    everyFrame = true;
}

void GetPointer::OnEnter() {
    DoGetPointer();
    if (!everyFrame) {
        Finish();
    }
}

void GetPointer::OnUpdate() {
    DoGetPointer();
    if (Map().GetPointerDown()) {
        Fire(downEvent);
    }
    if (Map().GetPointerUp()) {
        Fire(upEvent);
    }
}

void GetPointer::DoGetPointer() {
    const Vector2 screen = Map().GetPointerPosition();
    storeScreenPosition.SetValue(screen);
    storeIsDown.SetValue(Map().GetPointer());
    if (storeWorldPosition.IsNone()) {
        return;
    }
    const Camera* cam = nullptr;
    if (SceneObject* o = camera.GetValue()) {
        cam = o->GetComponent<Camera>();
    }
    // Also reached when the given object has no camera. If no main camera exists either, the world
    // variable keeps its old value.
    if (!cam) {
        cam = Camera::GetMain(GetOwner().GetScene());
    }
    if (!cam) {
        WarnOnce("no camera for the pointer's world position (none given, and no main camera)");
        return;
    }
    const Ray ray = cam->ScreenPointToRay({screen.x, screen.y, 0.0f});
    // A ray along the plane never meets it: its origin is the nearest answer.
    const float t = std::fabs(ray.direction.z) > 1e-6f ? (planeZ.GetValue() - ray.origin.z) / ray.direction.z : 0.0f;
    // From origin z -10 with direction z 0.5 and planeZ 0, t is 20. A plane behind the origin
    // gives a negative t and a point behind it.
    storeWorldPosition.SetValue(ray.origin + ray.direction * t);
}

} // namespace platform

/*
 * Resolves a camera and an optional ground object at entry, then on each step rebuilds the plane
 * and intersects the camera's ray with it. SetPlane has to run before WriteResult, which reads the
 * plane it leaves behind; rebuilding each time lets the result follow a moving ground object.
 */
#include "actions/camera/ScreenTo3dPlanePoint.h"

#include <cmath>

#include "platform/math/MathUtil.h"
#include "platform/scene/Scene.h"

namespace game {

using platform::Camera;
using platform::SceneObject;
using platform::Vector3;

namespace {

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

void ScreenTo3dPlanePoint::Reset() {
    camera.SetNone();
    groundAsTransform = false;
    groundTransform.SetNone();
    groundPoint = Vector3{0.0f, 1.0f, 0.0f};
}

void ScreenTo3dPlanePoint::OnEnter() {
    // The first Camera component found wins: the given object, then the action's owner, then the
    // main camera.
    Camera* cam = nullptr;
    if (SceneObject* o = camera.GetValue()) {
        cam = o->GetComponent<Camera>();
    }
    if (!cam) {
        cam = GetOwner().GetComponent<Camera>();
    }
    if (!cam) {
        cam = Camera::GetMain(GetOwner().GetScene());
    }
    _camera = cam;

    _groundTransform = groundTransform.GetValue();
    SetPlane();
    WriteResult();
    if (!everyFrame) {
        Finish();
    }
}

void ScreenTo3dPlanePoint::OnUpdate() {
    SetPlane();
    WriteResult();
}

void ScreenTo3dPlanePoint::SetPlane() {
    if (const SceneObject* ground = _groundTransform.Get()) {
        const platform::Transform& t = ground->GetTransform();
        groundPlane.SetNormalAndPosition(t.GetUp(), t.GetPosition());
    } else {
        groundPlane.SetNormalAndPosition(groundNormal.GetValue(), groundPoint.GetValue());
    }
}

void ScreenTo3dPlanePoint::WriteResult() {
    if (!_camera) {
        return;
    }
    worldPointResult.SetValue(computeWorldPosition());
}

Vector3 ScreenTo3dPlanePoint::computeWorldPosition() {
    _ray_ = _camera->ScreenPointToRay(screenPoint.GetValue());
    const float denom = Vector3::Dot(_ray_.direction, groundPlane.normal);
    float t = 0.0f;
    if (!platform::Approximately(denom, 0.0f)) {
        // An origin at height 10, direction (0, -1, 0) and the plane y = 0 give denom -1 and t =
        // -10 / -1 = 10, which lands on height 0.
        t = (-Vector3::Dot(_ray_.origin, groundPlane.normal) - groundPlane.distance) / denom;
    }
    Vector3 point = _ray_.origin + _ray_.direction * t;
    if (!std::isfinite(t) || !IsFinite(point)) {
        t = 0.0f;
        point = _ray_.origin + _ray_.direction * t;
    }
    _hitDistance_ = t;
    return point;
}

} // namespace game

/*
 * Each step collects the targets' bounds, moves the camera to their centre and then adjusts its
 * orthographic size. GetCamera picks the camera at entry, and DoAction, shared by the entry and
 * the late phase, runs the calculations in a fixed order because the size depends on the position
 * just set.
 */
#include "actions/camera/CameraOrthoTrackTargets.h"

#include <cmath>
#include <limits>

#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"

namespace game {

using platform::Camera;
using platform::SceneObject;
using platform::Vector3;

namespace {

/// The interpolation factor limited to 0..1; a non-number counts as 0 so the size stays finite.
float ClampFactor(float t) {
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    return t > 1.0f ? 1.0f : t;
}

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

void CameraOrthoTrackTargets::Reset() {
    sceneNode = platform::OwnerOrObject::Specified();
    zoomSpeed = 5.0f;
    boundingBoxPadding = 2.0f;
    minimumOrthographicSize = 8.0f;
}

// OnLateUpdate does the tracking, so the late phase is requested here, before the state is
// entered.
void CameraOrthoTrackTargets::OnPrepare() { RequestLateUpdate(); }

void CameraOrthoTrackTargets::OnEnter() {
    GetCamera();
    DoAction();
}

void CameraOrthoTrackTargets::OnLateUpdate() { DoAction(); }

// The main camera is the default and is replaced only if the resolved object really has a Camera
// component.
void CameraOrthoTrackTargets::GetCamera() {
    Camera* camera = Camera::GetMain(GetOwner().GetScene());
    if (SceneObject* node = Resolve(sceneNode)) {
        if (Camera* own = node->GetComponent<Camera>()) {
            camera = own;
        }
    }
    _camera = camera;
}

void CameraOrthoTrackTargets::DoAction() {
    if (!_camera) {
        _camera = Camera::GetMain(GetOwner().GetScene());
        if (!_camera) {
            return;
        }
    }
    const BoundingBox box = CalculateTargetsBoundingBox();
    if (!box.hasTargets) {
        return;
    }
    // Broken parameter values (an infinite padding, say) must not carry the camera off to non-numbers.
    const Vector3 position = CalculateCameraPosition(box);
    if (!IsFinite(position)) {
        return;
    }
    // The position must be set before the size is calculated, since CalculateOrthographicSize
    // projects a corner of the box through the moved camera.
    _camera->GetTransform().SetPosition(position);
    const float size = CalculateOrthographicSize(box);
    if (std::isfinite(size)) {
        _camera->orthographicSize = size;
    }
}

CameraOrthoTrackTargets::BoundingBox CameraOrthoTrackTargets::CalculateTargetsBoundingBox() const {
    const float p = boundingBoxPadding.GetValue();
    // Starting from opposite infinities lets the first target set all four edges, wherever it
    // lies.
    constexpr float inf = std::numeric_limits<float>::infinity();
    float minX = inf;
    float minY = inf;
    float maxX = -inf;
    float maxY = -inf;
    bool any = false;
    for (const platform::SceneObjectParameter& target : targets) {
        const SceneObject* o = target.GetValue();
        if (!o) {
            continue;
        }
        const Vector3 position = o->GetTransform().GetPosition();
        minX = position.x < minX ? position.x : minX;
        minY = position.y < minY ? position.y : minY;
        maxX = position.x > maxX ? position.x : maxX;
        maxY = position.y > maxY ? position.y : maxY;
        any = true;
    }
    BoundingBox box;
    box.hasTargets = any;
    // Targets at x 0 and 10 with a padding of 2 give left -2, right 12 and width 14, which puts
    // the camera at x = 5.
    box.left = minX - p;
    box.right = maxX + p;
    box.bottom = minY - p;
    box.top = maxY + p;
    box.width = box.right - box.left;
    box.height = box.top - box.bottom;
    return box;
}

Vector3 CameraOrthoTrackTargets::CalculateCameraPosition(const BoundingBox& boundingBox) const {
    return {boundingBox.left + boundingBox.width * 0.5f, boundingBox.top - boundingBox.height * 0.5f,
            _camera->GetTransform().GetPosition().z};
}

float CameraOrthoTrackTargets::CalculateOrthographicSize(const BoundingBox& boundingBox) const {
    const Vector3 corner = _camera->WorldToViewportPoint({boundingBox.right, boundingBox.top, 0.0f});
    // The larger viewport coordinate tells which axis is tighter. The orthographic size is half
    // the view height, so a width is first divided by the aspect: width 14 at aspect 2 needs 3.5.
    const float wanted =
        corner.x >= corner.y ? boundingBox.width / _camera->GetAspect() * 0.5f : boundingBox.height * 0.5f;
    const float current = _camera->orthographicSize;
    const float t = ClampFactor(GetDeltaTime() * zoomSpeed.GetValue());
    // With a size of 10, a wanted size of 6, a zoomSpeed of 5 and a frame of 0.02 s, t is 0.1 and
    // the size becomes 9.6.
    const float size = current + (wanted - current) * t;
    const float minimum = minimumOrthographicSize.GetValue();
    // The minimum is applied after the easing, so a size below it jumps straight up to it.
    return size < minimum ? minimum : size;
}

} // namespace game

/*
 * Builds a target perspective matrix once at entry, then moves the camera's projection toward it
 * on each update until the game time runs out. OnEnter fixes the camera, start time, duration and
 * matrix that OnUpdate relies on, so later changes to the parameters have no effect until the next
 * entry.
 */
#include "actions/camera/CameraAnimateToPerspective.h"

#include <cmath>

#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"

namespace game {

using platform::Camera;
using platform::Matrix4x4;
using platform::SceneObject;

namespace {

bool IsFinite(const Matrix4x4& m) {
    for (float e : m.m) {
        if (!std::isfinite(e)) {
            return false;
        }
    }
    return true;
}

} // namespace

void CameraAnimateToPerspective::Reset() {
    camera = platform::OwnerOrObject::Specified();
    fov = 60.0f;
    near.SetNone();
    far.SetNone();
    duration = 1.0f;
    transitionDoneEvent.Clear();
}

void CameraAnimateToPerspective::OnEnter() {
    platform::Engine& engine = GetEngine();
    _startTime = engine.GetTime().GetTime();
    _duration = duration.GetValue();

    Camera* cam = nullptr;
    if (SceneObject* node = Resolve(camera)) {
        cam = node->GetComponent<Camera>();
    }
    if (!cam) {
        cam = Camera::GetMain(GetOwner().GetScene());
    }
    // Stored before the check, so an entry without a camera also clears the reference left by an
    // earlier one and OnUpdate stays idle.
    _camera = cam;
    if (!cam) {
        LogWarning("No camera to animate.");
        return;
    }

    const float zNear = near.IsNone() ? cam->nearClipPlane : near.GetValue();
    const float zFar = far.IsNone() ? cam->farClipPlane : far.GetValue();
    // The screen's ratio, not the camera's viewport.
    const float aspect =
        static_cast<float>(engine.GetDisplay().GetWidth()) / static_cast<float>(engine.GetDisplay().GetHeight());
    _perspMatrix = Matrix4x4::Perspective(fov.GetValue(), aspect, zNear, zFar);
    if (!IsFinite(_perspMatrix)) {
        LogWarning("The perspective settings give no finite projection.");
    }

    // Zero has to be handled here: OnUpdate would end the animation without writing the matrix, as
    // elapsed < 0 is false.
    if (_duration == 0.0f) {
        if (IsFinite(_perspMatrix)) {
            cam->SetProjectionMatrix(_perspMatrix);
        }
        Fire(transitionDoneEvent);
        Finish();
    }
}

void CameraAnimateToPerspective::OnUpdate() {
    Camera* cam = _camera.Get();
    if (!cam) {
        return;
    }
    const float elapsed = GetEngine().GetTime().GetTime() - _startTime;
    // Written as a negation so that a non-number ends the animation too.
    if (!(elapsed < _duration)) {
        Fire(transitionDoneEvent);
        Finish();
        return;
    }
    // Without a finite target the camera is left alone, but the animation still keeps its time.
    if (IsFinite(_perspMatrix)) {
        // Starts from the camera's current matrix, not the one at entry. With a duration of 1,
        // steps at 0.5 and 0.75 leave 0.5 and then 0.125 of the first gap.
        cam->SetProjectionMatrix(MatrixLerp(cam->GetProjectionMatrix(), _perspMatrix, elapsed / _duration));
    }
}

Matrix4x4 CameraAnimateToPerspective::MatrixLerp(const Matrix4x4& from, const Matrix4x4& to, float time) {
    const float t = time > 0.0f ? (time < 1.0f ? time : 1.0f) : 0.0f;
    Matrix4x4 r;
    for (int i = 0; i < 16; ++i) {
        r[i] = from[i] + (to[i] - from[i]) * t;
    }
    return r;
}

} // namespace game

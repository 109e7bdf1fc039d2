#pragma once
/// Carries a camera from its current projection (orthographic or perspective) to a perspective projection
/// over `duration` seconds of game time, by interpolating the sixteen elements of its projection matrix;
/// fires `transitionDoneEvent` and finishes at the end. Only the projection matrix is written, never the
/// camera's orthographic flag.
///
/// Each frame closes the fraction elapsed / duration of the gap that remains, so the last interpolating
/// frame leaves the matrix near the target, not on it; the exact target is written only for duration 0.
///
/// Decisions for the open cases:
/// - no camera at all at entry (none on `camera` and no main camera): nothing is built or written, the
///   warning "No camera to animate." goes to the action's log, no event fires and the action stays
///   unfinished (the per-frame step does nothing without a camera);
/// - settings that give no finite perspective matrix (a field of view of 0, near equal to far, a screen of
///   no size): the warning "The perspective settings give no finite projection." and no matrix is ever
///   written, but the timing stays that of finite settings, so the designer's flow goes on:
///   `transitionDoneEvent` fires and the action finishes at entry for duration 0, else when time is up.

#include "platform/fsm/Action.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Camera.h"

namespace game {

class CameraAnimateToPerspective : public platform::Action {
public:
    platform::OwnerOrObject camera;
    platform::FloatParameter fov;
    platform::FloatParameter near;
    platform::FloatParameter far;
    platform::FloatParameter duration;
    platform::EventParameter transitionDoneEvent;

    /// Working state, set at entry: the animated camera, the target matrix, game time at entry (seconds) and
    /// the duration read at entry (seconds).
    platform::Ref<platform::Camera> _camera;
    platform::Matrix4x4 _perspMatrix;
    float _startTime = 0.0f;
    float _duration = 0.0f;

    void Reset() override;
    void OnEnter() override;
    void OnUpdate() override;

    /// Element-wise from[i] + (to[i] - from[i]) * t with t = `time` limited to 0..1 (a non-number counts as 0).
    static platform::Matrix4x4 MatrixLerp(const platform::Matrix4x4& from, const platform::Matrix4x4& to, float time);
};

} // namespace game

#pragma once
/// Projects a screen point onto a plane in the world: casts a ray from a camera through `screenPoint`
/// (pixels), intersects it with the ground plane and writes the world point to `worldPointResult`, at entry
/// and, with `everyFrame`, in every regular phase. There is no miss: a ray parallel to the plane gives its
/// origin, a plane behind the origin gives the point behind it (a negative ray parameter).
///
/// Decisions for the open cases:
/// - every entry forgets the ground object of an earlier entry: an entry that finds no ground object builds
///   its plane from `groundNormal` and `groundPoint`, and so do its per-frame steps;
/// - a ground object destroyed while the state runs: the per-frame steps fall back to `groundNormal` and
///   `groundPoint`;
/// - no camera at all (none on `camera`, none on the machine's object, no main camera), or the camera
///   destroyed since entry: nothing is written, the variable keeps its value; without `everyFrame` the
///   action still finishes;
/// - a ray so close to parallel that the ray parameter or the point would not be finite counts as
///   parallel (the result is the ray's origin).

#include "platform/fsm/Action.h"
#include "platform/math/Plane.h"
#include "platform/math/Ray.h"
#include "platform/render/Camera.h"

namespace game {

class ScreenTo3dPlanePoint : public platform::Action {
public:
    platform::SceneObjectParameter camera;
    bool groundAsTransform = false;  ///< shown as the heading of the ground settings; no step reads it
    platform::SceneObjectParameter groundTransform;
    platform::Vector3Parameter groundPoint;
    platform::Vector3Parameter groundNormal;
    platform::Vector3Parameter screenPoint;
    platform::Vector3VariableParameter worldPointResult;
    bool everyFrame = false;

    /// Working state: the casting camera (resolved at entry), the current plane, the last ray and its
    /// parameter at the intersection, and the ground object found at entry.
    platform::Ref<platform::Camera> _camera;
    platform::Plane groundPlane;
    platform::Ray _ray_;
    float _hitDistance_ = 0.0f;
    platform::Ref<platform::SceneObject> _groundTransform;

    void Reset() override;
    void OnEnter() override;
    void OnUpdate() override;

    /// The point where the ray through `screenPoint` meets `groundPlane`; records `_ray_` and
    /// `_hitDistance_`. Needs `_camera`.
    platform::Vector3 computeWorldPosition();

private:
    void SetPlane();
    void WriteResult();
};

} // namespace game

#pragma once
/// Keeps every target of a list in view of one orthographic camera: each step frames a padded box about the
/// targets' x/y positions, centres the camera on it (keeping the camera's z) and eases the orthographic size
/// toward the size that fits the box, never below a minimum. Runs at entry and in every late phase; never
/// finishes.
///
/// Decisions for the open cases:
/// - no target present (empty list, never set, or every object missing): the camera is left unchanged for
///   that step, position and size;
/// - no camera at entry (none on `sceneNode` and no main camera), or the camera destroyed since: the step
///   looks up the main camera again and does nothing while there is none;
/// - parameter values that would make the position or size non-finite leave that value unchanged.

#include "platform/fsm/Action.h"
#include "platform/render/Camera.h"

namespace game {

class CameraOrthoTrackTargets : public platform::Action {
public:
    platform::OwnerOrObject sceneNode;
    std::vector<platform::SceneObjectParameter> targets;
    platform::FloatParameter zoomSpeed;
    platform::FloatParameter boundingBoxPadding;
    platform::FloatParameter minimumOrthographicSize;

    /// The driven camera, resolved at entry.
    platform::Ref<platform::Camera> _camera;

    /// The targets' padded box in world units (edges and extent).
    struct BoundingBox {
        float left = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        float top = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        /// False when no target was present: the edges are then infinite and must not be used.
        bool hasTargets = false;
    };

    void Reset() override;
    void OnPrepare() override;
    void OnEnter() override;
    void OnLateUpdate() override;

private:
    void GetCamera();
    void DoAction();
    BoundingBox CalculateTargetsBoundingBox() const;
    platform::Vector3 CalculateCameraPosition(const BoundingBox& boundingBox) const;
    float CalculateOrthographicSize(const BoundingBox& boundingBox) const;
};

} // namespace game

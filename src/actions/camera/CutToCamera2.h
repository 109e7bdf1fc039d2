#pragma once
/// Cuts to the camera of a given scene object: disables the current main camera, enables the new one,
/// optionally tags the new one's object "MainCamera", and optionally cuts back when the state is left.
/// Finishes at entry; a missing object or camera logs an error and leaves the action unfinished.
/// Tags are never restored by the cut back.

#include "platform/fsm/Action.h"
#include "platform/render/Camera.h"

namespace game {

class CutToCamera2 : public platform::Action {
public:
    platform::OwnerOrObject camera;
    bool makeMainCamera = true;
    bool cutBackOnExit = false;

    /// The object found at the last entry (none when that entry found none).
    platform::Ref<platform::SceneObject> _go;
    /// The main camera found by the last entry that got past both checks.
    platform::Ref<platform::Camera> oldCamera;

    void Reset() override;
    void OnEnter() override;
    void OnExit() override;

    /// Disables `camera1` when present, then enables `camera2` when present (so one camera given twice ends
    /// enabled).
    static void SwitchCamera(platform::Camera* camera1, platform::Camera* camera2);
};

} // namespace game

/*
 * Swaps the enabled camera at entry and can swap back on exit. OnEnter saves the new object and
 * the outgoing camera, and OnExit passes them to the same SwitchCamera in reverse.
 */
#include "actions/camera/CutToCamera2.h"

#include "platform/scene/Scene.h"

namespace game {

using platform::Camera;
using platform::SceneObject;

void CutToCamera2::Reset() {
    camera = platform::OwnerOrObject::Specified();
    makeMainCamera = true;
    cutBackOnExit = false;
}

void CutToCamera2::OnEnter() {
    SceneObject* go = Resolve(camera);
    _go = go;
    if (!go) {
        LogError("Missing sceneNode!");
        return;
    }
    Camera* next = go->GetComponent<Camera>();
    if (!next) {
        LogError("Missing camera!");
        return;
    }
    // Looked up before the tag is set, so the new tag cannot influence which camera is saved as
    // the old one.
    Camera* main = Camera::GetMain(go->GetScene());
    oldCamera = main;
    SwitchCamera(main, next);
    if (makeMainCamera) {
        next->GetSceneObject().SetTag("MainCamera");
    }
    Finish();
}

void CutToCamera2::OnExit() {
    if (!cutBackOnExit) {
        return;
    }
    SceneObject* go = _go.Get();
    SwitchCamera(go ? go->GetComponent<Camera>() : nullptr, oldCamera.Get());
}

void CutToCamera2::SwitchCamera(Camera* camera1, Camera* camera2) {
    if (camera1) {
        camera1->SetEnabled(false);
    }
    if (camera2) {
        camera2->SetEnabled(true);
    }
}

} // namespace game

#pragma once
/// A per-scene engine service that components share (the 2D physics world, for one). Created on first
/// use by Scene::GetSystem and destroyed after every object of the scene.

namespace platform {

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    /// Once per frame, after the behaviours' Update (tweens that run on their own).
    virtual void Update(float dt) { (void)dt; }
    /// One fixed step of `dt` seconds, after the behaviours' FixedUpdate.
    virtual void FixedStep(float dt) { (void)dt; }
    /// After the late phase and rendering, when destroyed objects are released.
    virtual void EndOfFrame() {}
};

} // namespace platform

#pragma once
/// A component with an enabled flag and the per-frame lifecycle hooks the engine calls.
///
/// Start runs once, just before the first per-frame call. OnEnable and OnDisable run on every change of the
/// effective active state (own flag and the object's active-in-hierarchy state). Per frame: Update, zero or
/// more FixedUpdate steps, LateUpdate. Cameras then call the rendering hooks of the behaviours on their own
/// scene object.

#include <cstdint>

#include "platform/scene/Component.h"

namespace platform {

class Image;
struct Collision2D;

class Behaviour : public Component {
public:
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object that is active in the hierarchy, in a running scene, and not destroyed.
    bool IsActiveAndEnabled() const { return active_; }
    bool HasStarted() const { return started_; }
    /// The execution order of this behaviour's type (Engine::SetExecutionOrder): lower runs earlier in every
    /// per-frame phase.
    int32_t GetExecutionOrder() const { return executionOrder_; }

    virtual void Start() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    /// Just before the camera on this object renders.
    virtual void OnPreRender() {}
    /// Just after the camera on this object rendered.
    virtual void OnPostRender() {}
    /// Post-processing of the camera on this object: write the result of `source` into `destination`.
    /// Returns false when the behaviour does no post-processing (the default).
    virtual bool OnRenderImage(const Image& source, Image& destination) {
        (void)source;
        (void)destination;
        return false;
    }
    /// A 2D collider of this object (or one riding on this object's 2D rigid body) began touching another
    /// collider. Called after the physics step that saw it, never inside it.
    virtual void OnCollisionEnter2D(const Collision2D& collision) { (void)collision; }
    /// The touch of OnCollisionEnter2D ended (also when a collider was disabled, ignored or destroyed).
    virtual void OnCollisionExit2D(const Collision2D& collision) { (void)collision; }

    /// An object pool placed this behaviour's object (or an ancestor) and activated it: OnEnable ran just before.
    virtual void OnSpawn() {}
    /// The object goes back to its pool: called while still active, just before OnDisable, so that the
    /// behaviour can reset what the next spawn must not inherit.
    virtual void OnDespawn() {}

    /// Re-evaluates the effective active state and runs OnEnable or OnDisable on a change.
    void RefreshActiveState();

private:
    friend class Engine;
    friend class Scene;
    bool enabled_ = true;
    bool active_ = false;
    bool started_ = false;
    int32_t executionOrder_ = 0;
};

} // namespace platform

#pragma once
/// Switches 2D colliders of a scene object on or off at state entry: every collider, every collider of one
/// kind, or one collider given directly, optionally with those of the object's active descendants. The
/// "Rigidbody" kind switches 2D rigid bodies between kinematic (enable true) and simulated instead.

#include "actions/physics/Selection.h"
#include "platform/fsm/Action.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Ref.h"

namespace game {

class EnableCollider2D : public platform::Action {
public:
    platform::OwnerOrObject sceneNode;
    platform::Ref<platform::Collider2D> component;
    platform::StringParameter script;
    Selection colliderSelect = Selection::None;
    platform::BoolParameter enable;
    platform::BoolParameter inclChildren;
    platform::BoolParameter allCollider;

    void Reset() override;
    void OnEnter() override;

    /// Each pass applies the current value of `enable` to its kind on `go` (and, with `inclChildren`, on
    /// `go`'s hierarchy objects that are active in the hierarchy).
    void DisableAll(platform::SceneObject& go);
    void DisableBoxCollider(platform::SceneObject& go);
    void DisableCircleCollider(platform::SceneObject& go);
    void DisableEdgeCollider(platform::SceneObject& go);
    void DisablePolygonCollider(platform::SceneObject& go);
    void DisableRigidbody(platform::SceneObject& go);
    /// The collider in `component`; with `inclChildren`, also each direct child's collider of the kind
    /// named by `script` (children without one are skipped).
    void DoEnableScript(platform::SceneObject* go);

private:
    template <class T, class Apply>
    void ForEach(platform::SceneObject& go, Apply apply);
    template <class T>
    void SwitchColliders(platform::SceneObject& go);
};

} // namespace game

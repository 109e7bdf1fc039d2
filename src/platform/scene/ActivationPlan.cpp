/*
 * Fills an activation plan by walking an object's tree once. List empties the plan, lets ListBelow
 * gather the behaviours and the union of their hooks, then derives the epoch stamps and the inline
 * copies from them, so the walk has to come first.
 */
#include "platform/scene/ActivationPlan.h"

#include "platform/scene/Behaviour.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace platform {

void ActivationPlan::List(const SceneObject& root) {
    entries_.clear();
    hooks_ = 0;
    ListBelow(root, true);
    root_ = &root;
    listedEpoch_ = epoch_;
    sceneActive_ = root.GetScene().IsActive();
    // A root with a parent or destroyed is switched by the walk; neither changes while the plan holds
    // (re-parenting and destroying make every plan out of date).
    const bool rootHeld = root.GetParent() || root.IsDestroyed();
    const auto flagsOnly = [&](uint8_t stops) { return rootHeld || (hooks_ & stops) ? 0 : listedEpoch_; };
    // One OnDisable override in the tree makes this 0; epochs start at 1, so
    // SwitchesByFlags(false) then fails while the switch on may still pass.
    flagSwitchEpoch_[false] = flagsOnly(internal::kDisableHook | internal::kDespawnHook);
    flagSwitchEpoch_[true] = flagsOnly(internal::kEnableHook | internal::kSpawnHook);
    firstCount_ = static_cast<uint8_t>(entries_.size() < kFirstCount ? entries_.size() : kFirstCount);
    for (size_t i = 0; i < firstCount_; ++i) {
        firstSlots_[i] = entries_[i].activitySlot;
        firstOn_[i] = sceneActive_ && entries_[i].pathActive;
    }
}

void ActivationPlan::ListBelow(const SceneObject& o, bool pathActive) {
    for (const auto& c : o.GetComponentList()) {
        if (Behaviour* b = c->AsBehaviour(); b && !c->IsDestroyed()) {
            entries_.push_back({b, pathActive, b->activitySlot_});
            hooks_ |= b->GetOverriddenHooks();
        }
    }
    for (const SceneObject* child : o.GetChildren()) {
        // Behaviours below an inactive child are listed too, with a false path flag that carries
        // down to everything beneath it.
        ListBelow(*child, pathActive && child->IsActiveSelf() && !child->IsDestroyed());
    }
}

} // namespace platform

#include "platform/scene/ActivationPlan.h"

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
}

void ActivationPlan::ListBelow(const SceneObject& o, bool pathActive) {
    for (const auto& c : o.GetComponentList()) {
        if (Behaviour* b = c->AsBehaviour(); b && !c->IsDestroyed()) {
            entries_.push_back({b, pathActive});
            hooks_ |= b->GetOverriddenHooks();
        }
    }
    for (const SceneObject* child : o.GetChildren()) {
        ListBelow(*child, pathActive && child->IsActiveSelf() && !child->IsDestroyed());
    }
}

} // namespace platform

#include "platform/scene/Behaviour.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace platform {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    RefreshActiveState();
}

void Behaviour::RefreshActiveState() {
    const bool now = enabled_ && !IsDestroyed() && GetScene().IsActive() && GetSceneObject().IsActiveInHierarchy();
    if (now == active_) {
        return;
    }
    active_ = now;
    if (now) {
        OnEnable();
    } else {
        OnDisable();
    }
}

} // namespace platform

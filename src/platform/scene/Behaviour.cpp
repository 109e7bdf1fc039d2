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

void Behaviour::ChangeHookWanted(uint8_t hook, bool wanted) {
    hooksSetAside_ = static_cast<uint8_t>(wanted ? hooksSetAside_ & ~hook : hooksSetAside_ | hook);
    // Registered behaviours are on the scene's list of all; others get their lists when registered.
    if (IsDestroyed() || listSlots_[internal::kAllList] == internal::kNoSlot || !(hooks_ & hook)) {
        return;
    }
    GetScene().SetOnHookList(*this, hook, wanted);
}

void Behaviour::RefreshActiveState() {
    const SceneObject& o = GetSceneObject();
    const bool now = enabled_ && !IsDestroyed() && o.GetScene().IsActive() && o.IsActiveInHierarchy();
    if (now == active_) {
        return;
    }
    active_ = now;
    if (now) {
        if (hooks_ & internal::kEnableHook) {
            OnEnable();
        }
    } else if (hooks_ & internal::kDisableHook) {
        OnDisable();
    }
}

} // namespace platform

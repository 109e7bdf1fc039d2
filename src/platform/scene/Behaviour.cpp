/*
 * Keeps the active state of behaviours and runs OnEnable or OnDisable when it changes. The flags
 * live in one shared table whose slots are reused through a free list; SetEnabled writes the flag
 * there and SettleActiveState compares the state before and after. ChangeHookWanted has the scene
 * update its hook lists when a behaviour sets a hook aside or wants it again.
 */
#include "platform/scene/Behaviour.h"

#include <vector>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace platform {
namespace internal {
namespace {

struct ActivitySlots {
    std::vector<ActivityFlags> table;
    std::vector<uint32_t> free;
};

ActivitySlots& Slots() {
    static auto* slots = new ActivitySlots();  // never destroyed: behaviours may end after static destruction
    return *slots;
}

} // namespace

uint32_t TakeActivitySlot() {
    ActivitySlots& s = Slots();
    uint32_t slot;
    if (!s.free.empty()) {
        slot = s.free.back();
        s.free.pop_back();
        // The last owner's flags are still in the slot, so they are reset.
        s.table[slot] = {};
    } else {
        slot = static_cast<uint32_t>(s.table.size());
        s.table.emplace_back();
        // Growing can move the table, which would leave Flags() pointing into the old memory.
        activityTable = s.table.data();
    }
    return slot;
}

void GiveActivitySlot(uint32_t slot) { Slots().free.push_back(slot); }

} // namespace internal

void Behaviour::SetEnabled(bool enabled) {
    if (Flags().enabled == enabled) {
        return;
    }
    // Read before the write, since the enabled flag is half of the active state.
    const bool wasActive = IsActiveAndEnabled();
    Flags().enabled = enabled;
    SettleActiveState(wasActive);
}

void Behaviour::ChangeHookWanted(uint8_t hook, bool wanted) {
    // Recorded before the checks, so that IsHookWanted answers correctly for an unregistered
    // behaviour too.
    hooksSetAside_ = static_cast<uint8_t>(wanted ? hooksSetAside_ & ~hook : hooksSetAside_ | hook);
    // Registered behaviours are on the scene's list of all; others get their lists when registered.
    if (IsDestroyed() || listSlots_[internal::kAllList] == internal::kNoSlot || !(hooks_ & hook)) {
        return;
    }
    GetScene().SetOnHookList(*this, hook, wanted);
}

void Behaviour::SettleActiveState(bool wasActive) {
    const SceneObject& o = GetSceneObject();
    internal::ActivityFlags& f = Flags();
    // Stored before the hooks run, so OnEnable and OnDisable already see the new state.
    f.inPlay = !IsDestroyed() && o.GetScene().IsActive() && o.IsActiveInHierarchy();
    const bool now = f.Active();
    if (now == wasActive) {
        return;
    }
    if (now) {
        if (hooks_ & internal::kEnableHook) {
            OnEnable();
        }
    } else if (hooks_ & internal::kDisableHook) {
        OnDisable();
    }
}

} // namespace platform

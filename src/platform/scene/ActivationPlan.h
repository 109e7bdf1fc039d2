#pragma once
/// The behaviours of one object's tree, kept by a caller that switches that object on and off often (an
/// object pool's mark): SceneObject::SetActive with the plan walks no tree and reads no object below the
/// root, only the behaviours it switches. Every plan is listed again on its next use once anything it read
/// may have changed (Invalidate).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class Behaviour;
class SceneObject;

class ActivationPlan {
public:
    struct Entry {
        Behaviour* behaviour;
        /// Every object from the behaviour's own up to the root (the root not included) is active itself.
        bool pathActive;
        uint32_t activitySlot;  // the behaviour's entry of the flag table (Behaviour.h), read without it
    };

    /// Makes every plan out of date. The scene layer calls it whenever an object gains or loses a component
    /// or a child or is destroyed, an object that has a parent changes its own active flag (the flag of one
    /// without is below no root, so in no plan), and when a scene starts or takes in objects.
    static void Invalidate() { ++epoch_; }

    /// Listed for `root` since the last Invalidate.
    bool IsCurrentFor(const SceneObject& root) const { return root_ == &root && listedEpoch_ == epoch_; }
    /// The live behaviours of `root`'s tree, depth first, with their path flags as of now.
    const std::vector<Entry>& For(const SceneObject& root) {
        if (!IsCurrentFor(root)) {
            List(root);
        }
        return entries_;
    }
    /// As of the last For: the hooks (internal::HookBits) any of the behaviours overrides.
    uint8_t GetHooks() const { return hooks_; }

    /// Whether switching the root on (`active`) or off only sets flags, as of now: the plan holds, the root
    /// has no parent and is not destroyed, and no behaviour has a hook for the switch. A switch on counts
    /// an OnSpawn as such a hook and a switch off an OnDespawn, since an object pool calls them next.
    /// Answers for the root the plan was last listed for; a plan serves one root.
    bool SwitchesByFlags(bool active) const { return flagSwitchEpoch_[active] == epoch_; }

private:
    friend class SceneObject;  // its flag-only switch reads the fields below
    void List(const SceneObject& root);
    void ListBelow(const SceneObject& o, bool pathActive);

    static constexpr size_t kFirstCount = 3;  // with the fields before them, they fill the pool mark's line

    static inline uint64_t epoch_ = 1;
    // What a flag-only switch reads, together, first: for each way, the epoch the plan was listed in when
    // that switch only sets flags (else 0, which no epoch is), so that one compare stands for every check;
    // then the first entries again, inline, so that a small tree is switched without going to the vector.
    // firstOn_[i]: the i-th behaviour is on once the root is active (its path is active and the scene runs:
    // while the plan holds, neither changes).
    uint64_t flagSwitchEpoch_[2] = {};
    uint8_t firstCount_ = 0;  // how many of the first entries are in use
    bool firstOn_[kFirstCount] = {};
    uint32_t firstSlots_[kFirstCount] = {};  // the behaviours' entries of the flag table (Behaviour.h)
    const SceneObject* root_ = nullptr;
    uint64_t listedEpoch_ = 0;
    uint8_t hooks_ = 0;
    bool sceneActive_ = false;  // the root's scene runs
    std::vector<Entry> entries_;
};

} // namespace platform

#pragma once
/// A component with an enabled flag and the per-frame lifecycle hooks the engine calls.
///
/// Start runs once, just before the first per-frame call. OnEnable and OnDisable run on every change of the
/// effective active state (own flag and the object's active-in-hierarchy state). Per frame: Update, zero or
/// more FixedUpdate steps, LateUpdate. Cameras then call the rendering hooks of the behaviours on their own
/// scene object.

#include <array>
#include <concepts>
#include <cstdint>

#include "platform/scene/Component.h"

namespace platform {

class Health;
class Image;
struct Collision2D;

namespace internal {
class BehaviourList;
/// The scene's behaviour lists a behaviour can be on: all of them, the ones not started yet, and one per
/// per-frame hook (holding only the behaviours whose type overrides that hook).
enum BehaviourListId : uint8_t { kAllList, kStartList, kUpdateList, kFixedUpdateList, kLateUpdateList, kListCount };
/// Hooks a behaviour's type overrides: the per-frame ones (kAllHooks, for the phase lists), then the
/// activation and pool ones (an inherited one does nothing, so it need not be called).
enum HookBits : uint8_t {
    kUpdateHook = 1,
    kFixedUpdateHook = 2,
    kLateUpdateHook = 4,
    kAllHooks = 7,
    kEnableHook = 8,
    kDisableHook = 16,
    kSpawnHook = 32,
    kDespawnHook = 64,
    kEveryHook = 127
};
inline constexpr uint32_t kNoSlot = UINT32_MAX;

/// A behaviour's own enabled flag, and whether everything else its active state needs holds. They are kept
/// apart from the behaviour, in one table for all behaviours, so that switching many of them at once (an
/// object pool's spawns and despawns) writes a few lines of the table instead of one line of each behaviour,
/// and writes without reading: the enabled flag stays as it is. Main thread only, as objects are.
struct ActivityFlags {
    bool enabled = true;
    /// Not destroyed, the object active in the hierarchy and its scene running, as of the last refresh.
    bool inPlay = false;
    bool Active() const { return enabled & inPlay; }
};
/// The table's first entry; it moves when the table grows, so hold an index (a behaviour's slot) instead.
inline ActivityFlags* activityTable = nullptr;
/// A slot of the table with the flags of a new behaviour, and its return once that behaviour's memory goes.
uint32_t TakeActivitySlot();
void GiveActivitySlot(uint32_t slot);
} // namespace internal

class Behaviour : public Component {
public:
    Behaviour() : activitySlot_(internal::TakeActivitySlot()) {}
    ~Behaviour() override { internal::GiveActivitySlot(activitySlot_); }

    bool IsEnabled() const { return Flags().enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object that is active in the hierarchy, in a running scene, and not destroyed.
    bool IsActiveAndEnabled() const { return Flags().Active(); }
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
    /// A 2D collider of this object (or of its rigid body) began overlapping another one, and one of the two
    /// is a trigger. `point` and `relativeVelocity` are zero. Called after the physics step, never inside it.
    virtual void OnTriggerEnter2D(const Collision2D& overlap) { (void)overlap; }
    /// The overlap of OnTriggerEnter2D ended (also when a collider was disabled, ignored or destroyed).
    virtual void OnTriggerExit2D(const Collision2D& overlap) { (void)overlap; }
    /// A Health on this object lost `damage` hit points (already taken off), the last hit included.
    virtual void OnDamaged(const Health& health, int32_t damage) {
        (void)health;
        (void)damage;
    }
    /// A Health on this object reached 0 hit points (after its OnDamaged).
    virtual void OnDied(const Health& health) { (void)health; }

    /// An object pool placed this behaviour's object (or an ancestor) and activated it: OnEnable ran just before.
    virtual void OnSpawn() {}
    /// The object goes back to its pool: called while still active, just before OnDisable, so that the
    /// behaviour can reset what the next spawn must not inherit.
    virtual void OnDespawn() {}

    /// Re-evaluates the effective active state and runs OnEnable or OnDisable on a change.
    void RefreshActiveState() { SettleActiveState(IsActiveAndEnabled()); }
    /// The hooks this behaviour's type overrides (internal::HookBits): a caller may skip calling the others.
    uint8_t GetOverriddenHooks() const { return hooks_; }
    /// OnSpawn or OnDespawn, skipped when the type does not override it.
    void CallSpawnHook(bool spawn) {
        if (spawn ? hooks_ & internal::kSpawnHook : hooks_ & internal::kDespawnHook) {
            spawn ? OnSpawn() : OnDespawn();
        }
    }
    /// Whether the scene calls the per-frame hook (internal::kFixedUpdateHook or kLateUpdateHook) of this
    /// behaviour: its type overrides it and the behaviour has not set it aside.
    bool IsHookWanted(uint8_t hook) const { return (hooks_ & hook) != 0 && (hooksSetAside_ & hook) == 0; }

protected:
    /// For a behaviour whose need of FixedUpdate or LateUpdate changes as it runs: set aside (false), the
    /// scene does not call that hook (nor walk past the behaviour in that phase) until it is wanted again.
    /// Wanted again during that very phase, the hook runs from the next pass on.
    void SetHookWanted(uint8_t hook, bool wanted) {
        if (((hooksSetAside_ & hook) == 0) != wanted) {
            ChangeHookWanted(hook, wanted);
        }
    }

private:
    friend class Engine;
    friend class Scene;
    friend class SceneObject;
    friend class internal::BehaviourList;
    friend class ActivationPlan;
    internal::ActivityFlags& Flags() const { return internal::activityTable[activitySlot_]; }
    /// RefreshActiveState for a behaviour that was active (`wasActive`) before its enabled flag changed.
    void SettleActiveState(bool wasActive);
    uint32_t activitySlot_;  // this behaviour's entry of internal::activityTable, for its whole life
    bool started_ = false;
    void ChangeHookWanted(uint8_t hook, bool wanted);

    /// Hooks the type overrides (internal::HookBits); set when the behaviour is added.
    uint8_t hooks_ = internal::kEveryHook;
    /// Per-frame hooks the behaviour set aside (SetHookWanted): it is kept off their phase lists.
    uint8_t hooksSetAside_ = 0;
    int32_t executionOrder_ = 0;
    /// Registration order in the scene: breaks execution-order ties.
    uint64_t sceneOrder_ = 0;
    /// Index on each of the scene's behaviour lists (internal::kNoSlot when not on it).
    std::array<uint32_t, internal::kListCount> listSlots_{internal::kNoSlot, internal::kNoSlot, internal::kNoSlot,
                                                         internal::kNoSlot, internal::kNoSlot};
};

namespace internal {
/// The per-frame hooks T overrides. A hook T inherits unchanged from Behaviour does nothing, so a phase
/// need not call it: &T::Update still names Behaviour's member then.
template <class T>
constexpr uint8_t OverriddenHooks() {
    using Hook = void (Behaviour::*)();
    uint8_t hooks = 0;
    if constexpr (!requires { { &T::Update } -> std::same_as<Hook>; }) {
        hooks |= kUpdateHook;
    }
    if constexpr (!requires { { &T::FixedUpdate } -> std::same_as<Hook>; }) {
        hooks |= kFixedUpdateHook;
    }
    if constexpr (!requires { { &T::LateUpdate } -> std::same_as<Hook>; }) {
        hooks |= kLateUpdateHook;
    }
    return hooks;
}

/// The same for OnEnable, OnDisable, OnSpawn and OnDespawn, which activation and pools then need not call.
template <class T>
constexpr uint8_t OverriddenActivationHooks() {
    using Hook = void (Behaviour::*)();
    uint8_t hooks = 0;
    if constexpr (!requires { { &T::OnEnable } -> std::same_as<Hook>; }) {
        hooks |= kEnableHook;
    }
    if constexpr (!requires { { &T::OnDisable } -> std::same_as<Hook>; }) {
        hooks |= kDisableHook;
    }
    if constexpr (!requires { { &T::OnSpawn } -> std::same_as<Hook>; }) {
        hooks |= kSpawnHook;
    }
    if constexpr (!requires { { &T::OnDespawn } -> std::same_as<Hook>; }) {
        hooks |= kDespawnHook;
    }
    return hooks;
}
} // namespace internal

} // namespace platform

#pragma once
/// Base of every state-machine action: small classes with public parameter fields, driven by their state.
///
/// Hooks: Reset when the action is created (editor defaults), OnPrepare once when its machine is prepared
/// (ask for the late and fixed-step phases here), OnEnter at state entry, OnUpdate every regular phase,
/// OnLateUpdate / OnFixedUpdate only when asked for, OnExit when the state is left (for every action whose
/// OnEnter ran, finished or not). After Finish an action gets no more per-frame calls in that entry.
/// CanSleep lets an action that only waits skip its per-frame calls while nothing it reads changes.
/// The ordering rules are in docs/state-machines.md.

#include <memory>
#include <string>

#include "platform/base/Assert.h"
#include "platform/fsm/FsmFwd.h"
#include "platform/fsm/ParameterTypes.h"
#include "platform/fsm/Variable.h"

namespace platform {

class Engine;
class Time;

class Action {
public:
    Action() = default;
    virtual ~Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    virtual void Reset() {}
    virtual void OnPrepare() {}
    virtual void OnEnter() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnExit() {}
    /// Whether, right after a full regular pass, this action's OnUpdate would do nothing new until time runs
    /// out or a variable it reads is written; it tells `plan` which. Every unfinished action of a state
    /// saying yes lets the machine sleep (see SleepPlan). The default says no.
    virtual bool CanSleep(SleepPlan& plan) {
        (void)plan;
        return false;
    }

    /// Tells the state this action is done for this entry.
    void Finish() {
        if (!finished_) {
            finished_ = true;
            OnFinished();
        }
    }
    bool IsFinished() const { return finished_; }
    /// Whether OnEnter ran in the current entry of the state (and OnExit has not yet).
    bool IsEntered() const { return entered_; }

    /// From OnPrepare: also call OnLateUpdate / OnFixedUpdate while the state is active.
    void RequestLateUpdate() { wantsLate_ = true; }
    void RequestFixedUpdate() { wantsFixed_ = true; }
    bool WantsLateUpdate() const { return wantsLate_; }
    bool WantsFixedUpdate() const { return wantsFixed_; }

    /// The machine and state that hold the action (valid once the action was added to a state).
    StateMachine& GetMachine() const {
        SHMUP_ASSERT(machine_ != nullptr, "Action::GetMachine before the action was added to a state");
        return *machine_;
    }
    State& GetState() const {
        SHMUP_ASSERT(state_ != nullptr, "Action::GetState before the action was added to a state");
        return *state_;
    }
    /// The scene object that carries the machine.
    SceneObject& GetOwner() const;
    Engine& GetEngine() const;
    /// Scaled delta time of the current phase (seconds).
    float GetDeltaTime() const;

    /// Name shown in log lines (the registered type name for loaded actions).
    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    /// Fires an event on the own machine; an event that is not set does nothing.
    void Fire(const EventParameter& event);
    void Fire(const std::string& event);
    /// Sends a named event to another machine (nothing when `target` is nullptr).
    static void SendEvent(StateMachine* target, const std::string& event);

    /// The owner, the given object, or nullptr.
    SceneObject* Resolve(const OwnerOrObject& p) const;

    /// A machine on `object` by name: empty name, the first machine; otherwise the first machine with that
    /// name, else (after the warning "Could not find FSM: " + name in the engine's log) the first machine;
    /// nullptr when the object carries none.
    StateMachine* FindMachine(const SceneObject& object, const std::string& machineName) const;
    /// A float variable of `machine` by name, else a global one; otherwise the warning
    /// "Missing Variable: " + name in the engine's log and a detached variable that nothing else reads.
    Variable& FindFloatVariable(StateMachine& machine, const std::string& variableName);

    /// Per-action log: into the machine's log, only while its logging is on.
    void Log(const std::string& text) const;
    /// A warning / error attributed to the action: into the machine's log while its logging is on, and always
    /// into the engine's log as "OBJECT/MACHINE : STATE : ACTION : text".
    void LogWarning(const std::string& text) const;
    void LogError(const std::string& text) const;

private:
    friend class State;
    friend class StateMachine;
    void OnFinished();

    // The fields every frame reads first, together.
    StateMachine* machine_ = nullptr;
    int* unfinished_ = nullptr;  ///< the holding state's count of unfinished actions
    bool finished_ = false;
    bool entered_ = false;
    bool wantsLate_ = false;
    bool wantsFixed_ = false;
    State* state_ = nullptr;
    std::string name_;
    /// Rarely used look-up state, kept out of line so an action's own fields sit near its hot ones.
    struct Lookups {
        Variable detached;
        /// The last float variable found by name (see FindFloatVariable).
        Ref<StateMachine> machine;  ///< checked: another machine may later live at a destroyed one's address
        std::string name;
        Variable* variable = nullptr;
        size_t machineVariables = 0;  ///< the machine's variable count when found in the global store
        bool global = false;
    };
    std::unique_ptr<Lookups> lookups_;
};

} // namespace platform

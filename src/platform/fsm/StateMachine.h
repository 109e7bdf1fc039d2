#pragma once
/// A state machine on a scene object: named, with a start state, variables, states of ordered actions,
/// per-state and global transitions. Several may sit on one object. Its behaviour hooks drive the actions
/// in the engine's phases; the ordering rules are in docs/state-machines.md.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/fsm/State.h"
#include "platform/fsm/VariableStore.h"
#include "platform/runtime/Log.h"
#include "platform/scene/Behaviour.h"

namespace platform {

class Engine;
class Time;

/// One line of a machine's own log.
struct MachineLogEntry {
    LogLevel level = LogLevel::Info;
    std::string state;
    std::string action;
    std::string text;
};

class StateMachine : public Behaviour {
public:
    /// The event fired when every action of the active state has finished.
    static constexpr const char* kFinishedEvent = "FINISHED";
    /// Transitions one event can cause in a row before the machine stops for the frame (a loop guard); the
    /// pending transition is taken in the machine's first phase of the next frame.
    static constexpr int kMaxTransitionsInARow = 100;
    /// Lines a machine's own log keeps (the oldest go first).
    static constexpr size_t kMaxLogEntries = 256;

    std::string name;          ///< the machine's name on its object
    std::string startState;    ///< empty: the first state
    bool enableLogging = true; ///< per-action log lines reach the machine's log only while on
    /// Events this machine expects from code or behaviours (counted as fireable by `check`).
    std::vector<std::string> externalEvents;

    StateMachine() = default;
    ~StateMachine() override;

    // Building (before the machine starts).
    State& AddState(const std::string& stateName);
    State* FindState(const std::string& stateName) const;
    const std::vector<std::unique_ptr<State>>& GetStates() const { return states_; }
    /// Adds or replaces a transition taken on `event` from any state.
    void AddGlobalTransition(const std::string& event, const std::string& target);
    const std::vector<Transition>& GetGlobalTransitions() const { return globalTransitions_; }

    VariableStore& GetVariables() { return variables_; }
    const VariableStore& GetVariables() const { return variables_; }
    Variable& AddVariable(const std::string& variableName, VariableKind kind) { return variables_.Add(variableName, kind); }

    // Running.
    /// Sends an event to this machine. Taken at once when no action of this machine is running, otherwise
    /// right after the running hook returns; while a transition is pending further events are ignored;
    /// before the machine started it is kept until the start state was entered.
    void SendEvent(const std::string& event);
    State* GetActiveState() const { return active_; }
    /// The active state's name, or "" before start.
    const std::string& GetActiveStateName() const;
    bool IsPrepared() const { return prepared_; }
    /// Prepares the machine (OnPrepare of every action) and enters the start state; Start does this.
    void StartMachine();

    const std::deque<MachineLogEntry>& GetLogEntries() const;
    void AddLogEntry(LogLevel level, const Action* action, const std::string& text);

    // Look-ups.
    /// See Action::FindMachine; `log` receives the warning.
    static StateMachine* Find(const SceneObject& object, const std::string& machineName, platform::Log& log);
    /// The machine's float variable of that name, else the global one, else nullptr (no warning).
    Variable* FindFloatVariable(const std::string& variableName) const;

    void Start() override;
    /// A pool re-spawned the object: the machine starts over in its start state (variables keep their values).
    void OnSpawn() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    friend class Action;
    enum class Phase { Regular, Late, Fixed };

    void Fire(const std::string& event);
    State* FindStartState() const;
    void Enter(State& state);
    void Exit();
    void RunPhase(Phase phase);
    void CheckFinished();
    void ProcessPending();
    /// Keeps the machine on the late and fixed phase lists only while its state has work there.
    void UpdateHookLists();
    /// A transition or the finish event is still to be taken.
    bool Unsettled() const;
    /// The last unfinished action of the active state finished from outside the machine's own hooks.
    void OnActionsFinishedOutsidePass();
    int64_t FrameCount() const;
    const Transition* FindTransitionFor(const std::string& event) const;

    // The fields every phase reads, together.
    State* active_ = nullptr;
    State* pending_ = nullptr;
    Engine* engine_ = nullptr;    ///< the engine, once prepared (saves actions the walk through the scene)
    const Time* time_ = nullptr;  ///< the engine's clock, once prepared
    int64_t enteredFrame_ = -1;
    int64_t stalledFrame_ = -1;  ///< frame in which the loop guard held a transition back
    bool prepared_ = false;
    bool busy_ = false;
    bool processing_ = false;
    bool exiting_ = false;
    bool finishedFired_ = false;

    VariableStore variables_;
    std::vector<std::unique_ptr<State>> states_;
    std::vector<Transition> globalTransitions_;
    std::vector<std::string> eventsBeforeStart_;
    std::unique_ptr<std::deque<MachineLogEntry>> log_;  ///< made at the first line: most machines log nothing
};

} // namespace platform

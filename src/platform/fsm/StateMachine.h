#pragma once
/// A state machine on a scene object: named, with a start state, variables, states of ordered actions,
/// per-state and global transitions. Several may sit on one object. Its behaviour hooks drive the actions
/// in the engine's phases; the ordering rules are in docs/state-machines.md.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/fsm/SleepPlan.h"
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
    // First, beside the behaviour's own flags: all that a sleeping machine's regular phase reads.
    bool asleep_ = false;
    bool wake_ = false;  ///< a full pass is due: a watched variable was written, or Wake was called
    bool sleepTimed_ = false;
    bool sleepRealTime_ = false;
    float sleepElapsed_ = 0.0f;  ///< the sleeping state's count of time, as its action would have added it
    float sleepDuration_ = 0.0f;
    const Time* time_ = nullptr;  ///< the engine's clock, once prepared

public:
    /// The event fired when every action of the active state has finished.
    static constexpr const char* kFinishedEvent = "FINISHED";
    /// Transitions one event can cause in a row before the machine stops for the frame (a loop guard); the
    /// pending transition is taken in the machine's first phase of the next frame.
    static constexpr int kMaxTransitionsInARow = 100;
    /// Lines a machine's own log keeps (the oldest go first).
    static constexpr size_t kMaxLogEntries = 256;
    /// Frames a machine stays awake after a variable write woke it in its first frame asleep: a variable
    /// written every frame would otherwise cost it a sleep and a wake-up in every frame.
    static constexpr int kSleepBackOffFrames = 16;

    std::string name;          ///< the machine's name on its object
    std::string startState;    ///< empty: the first state
    bool enableLogging = true; ///< per-action log lines reach the machine's log only while on
    /// Events this machine expects from code or behaviours (counted as fireable by `check`).
    std::vector<std::string> externalEvents;

    StateMachine() = default;
    ~StateMachine() override;
    /// Machines come from one pool of blocks (base/BlockPool.h): the regular phase, which visits every
    /// machine, then walks them side by side rather than strewn among their states and actions.
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size);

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
    /// Whether the machine sleeps: after a full pass every unfinished action of its state only waited for
    /// time or for writes to variables (Action::CanSleep), so its regular phase only counts that time until
    /// the time is up or such a write (or an event that leads somewhere) wakes it.
    bool IsAsleep() const { return asleep_; }
    /// Runs the active state's actions in full again from the machine's next regular phase, and brings a
    /// sleeping wait's count up to date now. A sleeping machine notices writes to variables by itself, but
    /// not code changing a running action's fields: such code calls Wake first.
    void Wake();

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
    friend class SleepPlan;
    enum class Phase { Regular, Late, Fixed };

    void Fire(const std::string& event);
    /// After a full regular pass: sleep when every unfinished action of the state can (see SleepPlan).
    void TrySleep();
    /// Leaves sleep: the counted time goes back to its action, the watches are dropped.
    void WakeUp();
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
    int64_t enteredFrame_ = -1;
    int64_t stalledFrame_ = -1;  ///< frame in which the loop guard held a transition back
    bool prepared_ = false;
    bool busy_ = false;
    bool processing_ = false;
    bool exiting_ = false;
    bool finishedFired_ = false;
    int refusedAtUnfinished_ = -1;  ///< the state's unfinished count when an action last refused to sleep
    int64_t sleptFrame_ = -1;       ///< frame in which the machine last fell asleep
    int64_t noSleepBefore_ = -1;    ///< woken at once by a write: no new try before this frame

    /// Where a sleeping machine's time goes back to, and its watches (made at the first sleep, then kept).
    struct Sleep {
        float* elapsed = nullptr;
        std::array<VariableWatch, SleepPlan::kMaxWatches> watches{};
        size_t watchCount = 0;
    };
    std::unique_ptr<Sleep> sleep_;

    VariableStore variables_;
    std::vector<std::unique_ptr<State>> states_;
    std::vector<Transition> globalTransitions_;
    std::vector<std::string> eventsBeforeStart_;
    std::unique_ptr<std::deque<MachineLogEntry>> log_;  ///< made at the first line: most machines log nothing
};

} // namespace platform

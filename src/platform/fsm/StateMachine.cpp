/*
 * Runs the states of a machine: an event chooses a pending target, and the engine's phases run the
 * active state's actions. Fire only records the target; ProcessPending does the exit and the
 * entry, at once when nothing of this machine is running, otherwise after the running pass
 * returns. busy_ marks actions being run and processing_ marks transitions being taken, so that
 * neither nests. After a regular pass the machine may fall asleep; Update then only counts time
 * until that runs out or wake_ is raised, and a transition ends the sleep as well.
 */
#include "platform/fsm/StateMachine.h"

#include "platform/base/BlockPool.h"
#include "platform/fsm/GlobalVariables.h"
#include "platform/runtime/Engine.h"

namespace platform {
namespace {

const std::string kEmpty;

using MachineBlocks = BlockPool<sizeof(StateMachine)>;

MachineBlocks& Blocks() {
    static auto* pool = new MachineBlocks();  // never destroyed: machines may end after static destruction
    return *pool;
}
const std::deque<MachineLogEntry> kNoLogEntries;

} // namespace

void* StateMachine::operator new(size_t size) {
    // A derived machine type is of another size: it comes from the global heap.
    return size == MachineBlocks::kBlockSize ? Blocks().Allocate() : ::operator new(size);
}

// The size test must mirror operator new, or a block would go back to the wrong heap. The
// destructor is virtual, so the size passed here is that of the actual type.
void StateMachine::operator delete(void* p, size_t size) {
    if (size == MachineBlocks::kBlockSize) {
        Blocks().Free(p);
    } else {
        ::operator delete(p);
    }
}

StateMachine::~StateMachine() {
    if (asleep_) {
        WakeUp();  // unlinks the watches from variables that may outlive the machine
    }
}

bool SleepPlan::Watch(const Parameter& p) {
    Variable* v = p.GetVariable();
    if (v == nullptr) {
        return true;
    }
    // A variable read through several parameters takes one slot: with eight watched, another
    // parameter on one of them still succeeds, while a ninth distinct variable makes the state
    // stay awake.
    for (size_t i = 0; i < watchCount_; ++i) {
        if (watched_[i] == v) {
            return true;
        }
    }
    if (watchCount_ == kMaxWatches) {
        return false;
    }
    watched_[watchCount_++] = v;
    return true;
}

bool SleepPlan::FiresNothing(const EventParameter& event) const {
    return !event.IsSet() || machine_.FindTransitionFor(event.GetName()) == nullptr;
}

// A repeated name returns the existing state. States sit behind unique_ptr, so references to them,
// active_ and pending_ stay valid while the vector grows.
State& StateMachine::AddState(const std::string& stateName) {
    if (State* s = FindState(stateName)) {
        return *s;
    }
    states_.push_back(std::make_unique<State>(*this, stateName));
    return *states_.back();
}

State* StateMachine::FindState(const std::string& stateName) const {
    for (const auto& s : states_) {
        if (s->GetName() == stateName) {
            return s.get();
        }
    }
    return nullptr;
}

void StateMachine::AddGlobalTransition(const std::string& event, const std::string& target) {
    for (auto& t : globalTransitions_) {
        if (t.event == event) {
            t.target = target;
            return;
        }
    }
    globalTransitions_.push_back({event, target});
    Wake();  // an event the sleeping state fires may lead somewhere now
}

const std::string& StateMachine::GetActiveStateName() const { return active_ ? active_->GetName() : kEmpty; }

const std::deque<MachineLogEntry>& StateMachine::GetLogEntries() const { return log_ ? *log_ : kNoLogEntries; }

void StateMachine::AddLogEntry(LogLevel level, const Action* action, const std::string& text) {
    if (!log_) {
        log_ = std::make_unique<std::deque<MachineLogEntry>>();
    }
    if (log_->size() >= kMaxLogEntries) {
        log_->pop_front();
    }
    log_->push_back({level, action ? action->GetState().GetName() : GetActiveStateName(),
                    action ? action->GetName() : std::string(), text});
}

// An empty name gives the first machine, or nullptr, without a warning. A name that matches
// nothing warns and still falls back on the first machine, so a non-null result does not prove
// that the name was found.
StateMachine* StateMachine::Find(const SceneObject& object, const std::string& machineName, platform::Log& log) {
    const std::vector<StateMachine*> machines = object.GetComponents<StateMachine>();
    StateMachine* first = machines.empty() ? nullptr : machines.front();
    if (machineName.empty()) {
        return first;
    }
    for (StateMachine* m : machines) {
        if (m->name == machineName) {
            return m;
        }
    }
    log.Warning("Could not find FSM: " + machineName);
    return first;
}

Variable* StateMachine::FindFloatVariable(const std::string& variableName) const {
    if (Variable* v = variables_.Find(variableName, VariableKind::Float)) {
        return v;
    }
    return GlobalVariables::Of(GetEngine()).GetStore().Find(variableName, VariableKind::Float);
}

void StateMachine::Start() { StartMachine(); }

void StateMachine::StartMachine() {
    if (prepared_) {
        return;
    }
    prepared_ = true;
    engine_ = &GetEngine();
    time_ = &engine_->GetTime();
    for (const auto& state : states_) {
        state->lateActions_.clear();
        state->fixedActions_.clear();
        for (const auto& action : state->actions_) {
            // The two flags are read after OnPrepare, so an action can still set them there. A
            // later change goes unnoticed, because the late and fixed lists are filled only here.
            action->OnPrepare();
            if (action->wantsLate_) {
                state->lateActions_.push_back(action.get());
            }
            if (action->wantsFixed_) {
                state->fixedActions_.push_back(action.get());
            }
        }
    }
    State* start = FindStartState();
    if (!start) {
        if (!startState.empty()) {
            GetEngine().GetLog().Error(GetSceneObject().GetPath() + "/" + name + ": no start state \"" + startState +
                                       "\"");
        }
        UpdateHookLists();
        return;
    }
    // processing_ makes events fired by the start state's actions set pending_ and nothing more;
    // ProcessPending takes that transition once Enter has returned.
    processing_ = true;
    Enter(*start);
    processing_ = false;
    ProcessPending();
    // prepared_ is set by now, so the kept events go through the normal path and cannot land in
    // this list again. They replay in the order sent, each against whatever state the previous one
    // led to.
    const std::vector<std::string> early = std::move(eventsBeforeStart_);
    eventsBeforeStart_.clear();
    for (const auto& e : early) {
        SendEvent(e);
    }
}

State* StateMachine::FindStartState() const {
    return startState.empty() ? (states_.empty() ? nullptr : states_.front().get()) : FindState(startState);
}

void StateMachine::OnSpawn() {
    // Before its first start the machine enters its start state in Start anyway.
    State* start = FindStartState();
    if (!prepared_ || !start || IsDestroyed()) {
        return;
    }
    if (busy_ || processing_) {
        pending_ = start;  // spawned from inside this machine's own pass: taken when the pass returns
        return;
    }
    // A respawn overrides a transition still waiting and a stall of the loop guard. The start
    // state is left and entered again even when it is the active one.
    pending_ = nullptr;
    stalledFrame_ = -1;
    processing_ = true;
    Exit();
    Enter(*start);
    processing_ = false;
    ProcessPending();
}

void StateMachine::SendEvent(const std::string& event) { Fire(event); }

// The active state's own transition hides a global one for the same event.
const Transition* StateMachine::FindTransitionFor(const std::string& event) const {
    if (active_) {
        if (const Transition* t = active_->FindTransition(event)) {
            return t;
        }
    }
    for (const auto& t : globalTransitions_) {
        if (t.event == event) {
            return &t;
        }
    }
    return nullptr;
}

void StateMachine::Fire(const std::string& event) {
    // Events fired from OnExit are dropped: the next state is already chosen at that point, and
    // exiting_ keeps an action that is leaving from redirecting the transition.
    if (event.empty() || IsDestroyed() || exiting_) {
        return;
    }
    if (!prepared_) {
        eventsBeforeStart_.push_back(event);
        return;
    }
    if (pending_) {
        return;  // the first event of a pass wins
    }
    // An event that nothing takes leaves pending_ empty, so a later event in the same pass can
    // still win.
    const Transition* t = FindTransitionFor(event);
    if (!t) {
        return;
    }
    State* target = FindState(t->target);
    if (!target) {
        GetEngine().GetLog().Error(GetSceneObject().GetPath() + "/" + name + ": event \"" + event +
                                   "\" leads to the missing state \"" + t->target + "\"");
        return;
    }
    pending_ = target;
    if (!busy_ && !processing_) {
        ProcessPending();
    }
}

void StateMachine::ProcessPending() {
    if (processing_) {
        return;
    }
    processing_ = true;
    int count = 0;
    while (pending_ && !IsDestroyed()) {
        // A hundred transitions in a row are taken; the hundred-and-first is logged and left in
        // pending_.
        if (++count > kMaxTransitionsInARow) {
            GetEngine().GetLog().Error(GetSceneObject().GetPath() + "/" + name + ": more than " +
                                       std::to_string(kMaxTransitionsInARow) +
                                       " transitions in a row; the machine waits for the next frame in state \"" +
                                       GetActiveStateName() + "\"");
            // The pending transition stays: the machine takes it in its first phase of the next frame.
            stalledFrame_ = FrameCount();
            break;
        }
        State* target = pending_;
        // Cleared before Enter, since Fire ignores events while a target is pending: the new
        // state's OnEnter can then choose the next target, which this loop takes.
        pending_ = nullptr;
        Exit();
        Enter(*target);
    }
    processing_ = false;
}

void StateMachine::Enter(State& state) {
    active_ = &state;
    enteredFrame_ = FrameCount();
    finishedFired_ = false;
    refusedAtUnfinished_ = -1;
    noSleepBefore_ = -1;
    // The flags of the whole state are reset before the first OnEnter, so nothing from an earlier
    // entry shows while the actions start.
    for (const auto& a : state.actions_) {
        a->finished_ = false;
        a->entered_ = false;
    }
    // Set before the actions start, so one that finishes inside OnEnter counts down from the full
    // number: three actions, one finishing at once, leave 2.
    state.unfinished_ = static_cast<int>(state.actions_.size());
    busy_ = true;
    for (const auto& a : state.actions_) {
        a->entered_ = true;
        a->OnEnter();
        // The first transition cuts the entry short. Later actions keep entered_ false, so neither
        // the phases nor Exit call them.
        if (pending_ || IsDestroyed()) {
            break;
        }
    }
    busy_ = false;
    // A state without actions has a count of 0 and fires the finish event here. Callers of Enter
    // hold processing_, so the event only sets pending_ instead of nesting a transition.
    CheckFinished();
    UpdateHookLists();
}

void StateMachine::UpdateHookLists() {
    // The late and fixed phases have work only for a state with actions that asked for them, or for a
    // transition or finish event still to take; otherwise the machine stays off their lists.
    const bool unsettled = Unsettled();
    SetHookWanted(internal::kLateUpdateHook, unsettled || (active_ != nullptr && !active_->lateActions_.empty()));
    SetHookWanted(internal::kFixedUpdateHook, unsettled || (active_ != nullptr && !active_->fixedActions_.empty()));
}

bool StateMachine::Unsettled() const {
    return pending_ != nullptr || (active_ != nullptr && !finishedFired_ && active_->unfinished_ == 0);
}

void StateMachine::OnActionsFinishedOutsidePass() {
    if (!busy_ && !processing_) {
        UpdateHookLists();  // the finish event goes out in the machine's next phase, whichever it is
    }
}

void StateMachine::Exit() {
    // Waking comes first so that OnExit finds the counted time back in its action's field.
    if (asleep_) {
        WakeUp();
    }
    if (!active_) {
        return;
    }
    exiting_ = true;
    for (const auto& a : active_->actions_) {
        if (a->entered_) {
            a->entered_ = false;
            a->OnExit();
        }
    }
    exiting_ = false;
}

void StateMachine::CheckFinished() {
    if (!active_ || finishedFired_ || pending_) {
        return;
    }
    if (active_->unfinished_ > 0) {
        return;
    }
    // Set before firing and cleared in Enter: the event goes out at most once per entry, even when
    // no transition takes it.
    finishedFired_ = true;
    Fire(kFinishedEvent);
}

int64_t StateMachine::FrameCount() const {
    return time_ != nullptr ? time_->GetFrameCount() : GetEngine().GetTime().GetFrameCount();
}

void StateMachine::RunPhase(Phase phase) {
    // This test stands before WakeUp, so a late or fixed call without work does not end a sleep.
    if (phase != Phase::Regular && active_ != nullptr &&
        (phase == Phase::Late ? active_->lateActions_ : active_->fixedActions_).empty() && !Unsettled()) {
        UpdateHookLists();  // no action of the state asked for this phase, and nothing to take or fire
        return;
    }
    if (asleep_) {
        WakeUp();
    }
    const int64_t frame = FrameCount();
    // After a stall the later phases of the same frame leave the transition waiting; the first
    // phase with another frame number takes it.
    if (pending_ && stalledFrame_ != frame) {
        ProcessPending();
    }
    // A state entered in frame 10 has its first update in frame 11 at the earliest, also when the
    // transition was taken just above.
    if (!active_ || !prepared_ || enteredFrame_ == frame) {
        return;
    }
    // While busy_ is set, Fire and OnSpawn only store a target, so this state stays the active one
    // until the loop is over.
    State& state = *active_;
    busy_ = true;
    // Returns false to end the pass: after a transition is chosen or the machine is destroyed, the
    // remaining actions do not run. Finished actions and those never entered are skipped without
    // ending it.
    auto run = [&](Action& a) {
        if (!a.entered_ || a.finished_) {
            return true;
        }
        switch (phase) {
        case Phase::Regular:
            a.OnUpdate();
            break;
        case Phase::Late:
            a.OnLateUpdate();
            break;
        case Phase::Fixed:
            a.OnFixedUpdate();
            break;
        }
        return !pending_ && !IsDestroyed();
    };
    if (phase == Phase::Regular) {
        for (const auto& a : state.actions_) {
            if (!run(*a)) {
                break;
            }
        }
    } else {
        for (Action* a : phase == Phase::Late ? state.lateActions_ : state.fixedActions_) {
            if (!run(*a)) {
                break;
            }
        }
    }
    busy_ = false;
    // busy_ is off again, so a finish event fired here takes its transition at once. CheckFinished
    // does nothing while a target is pending, so a transition chosen by an action goes before the
    // finish event.
    if (!finishedFired_ && active_ != nullptr && active_->unfinished_ == 0) {
        CheckFinished();
    }
    if (pending_) {
        ProcessPending();
    }
    UpdateHookLists();
    if (phase == Phase::Regular) {
        TrySleep();
    }
}

void StateMachine::TrySleep() {
    // A refusal is stored as the unfinished count it was given at: refused at 3, the actions are
    // not asked again until the count differs. Actions with late or fixed work keep the machine
    // awake.
    if (active_ == nullptr || refusedAtUnfinished_ == active_->unfinished_ || IsDestroyed() || Unsettled() ||
        !active_->lateActions_.empty() || !active_->fixedActions_.empty() || FrameCount() < noSleepBefore_) {
        return;
    }
    SleepPlan plan(*this);
    for (const auto& a : active_->actions_) {
        if (a->entered_ && !a->finished_ && !a->CanSleep(plan)) {
            refusedAtUnfinished_ = active_->unfinished_;  // asked again once one of the actions finishes
            return;
        }
    }
    if (!sleep_) {
        sleep_ = std::make_unique<Sleep>();
    }
    sleep_->elapsed = plan.elapsed_;
    // With neither time nor watches the machine sleeps until Wake or a transition ends it.
    sleepTimed_ = plan.elapsed_ != nullptr;
    if (sleepTimed_) {
        // From here the count runs in the machine's own field; the action's field is stale until
        // Wake or WakeUp writes it back.
        sleepElapsed_ = *plan.elapsed_;
        sleepDuration_ = plan.duration_;
        sleepRealTime_ = plan.realTime_;
    }
    sleep_->watchCount = plan.watchCount_;
    for (size_t i = 0; i < plan.watchCount_; ++i) {
        VariableWatch& w = sleep_->watches[i];
        w.wake = &wake_;
        plan.watched_[i]->AddWatch(w);
    }
    wake_ = false;
    asleep_ = true;
    sleptFrame_ = FrameCount();
}

void StateMachine::Wake() {
    if (!asleep_) {
        return;
    }
    wake_ = true;
    // Written back now, so the caller sees the current count and may change it. Clearing
    // sleepTimed_ keeps WakeUp from overwriting that change; the watches stay linked until then.
    if (sleepTimed_) {
        *sleep_->elapsed = sleepElapsed_;
        sleepTimed_ = false;
    }
}

void StateMachine::WakeUp() {
    // Asleep since frame 100 and woken through wake_ in frame 101, the machine may not sleep again
    // before frame 117. Time running out leaves wake_ false and causes no such wait.
    if (wake_ && FrameCount() <= sleptFrame_ + 1) {
        noSleepBefore_ = FrameCount() + kSleepBackOffFrames;
    }
    asleep_ = false;
    wake_ = false;
    if (sleepTimed_) {
        *sleep_->elapsed = sleepElapsed_;
        sleepTimed_ = false;
    }
    for (size_t i = 0; i < sleep_->watchCount; ++i) {
        Variable::RemoveWatch(sleep_->watches[i]);
    }
    sleep_->watchCount = 0;
}

void StateMachine::Update() {
    if (asleep_ && !wake_) {
        if (!sleepTimed_) {
            return;
        }
        // The same addition the counting action makes; the pass that reaches the end runs in full.
        const float frameTime = sleepRealTime_ ? time_->GetUnscaledDeltaTime() : time_->GetDeltaTime();
        // With a length of 1.0 and frames of 0.05, a count of 0.9 becomes 0.95 and is stored. The
        // next sum reaches the end and is not stored: the action gets 0.95 back and adds the last
        // 0.05 itself, which would otherwise count twice.
        const float next = sleepElapsed_ + frameTime;
        if (!TimeIsUp(next, sleepDuration_, frameTime)) {
            sleepElapsed_ = next;
            return;
        }
    }
    RunPhase(Phase::Regular);
}
void StateMachine::LateUpdate() { RunPhase(Phase::Late); }
void StateMachine::FixedUpdate() { RunPhase(Phase::Fixed); }

} // namespace platform

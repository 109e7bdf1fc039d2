#pragma once
/// One state of a machine: ordered actions and the transitions (event name to target state) leaving it.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/fsm/Action.h"
#include "platform/fsm/FsmFwd.h"

namespace platform {

struct Transition {
    std::string event;
    std::string target;
};

class State {
public:
    State(StateMachine& machine, std::string name) : machine_(&machine), name_(std::move(name)) {}

    const std::string& GetName() const { return name_; }
    StateMachine& GetMachine() const { return *machine_; }

    /// Creates an action, runs its Reset and appends it.
    template <class T, class... Args>
    T& AddAction(Args&&... args) {
        auto action = std::make_unique<T>(std::forward<Args>(args)...);
        action->Reset();
        T& ref = *action;
        AddAction(std::move(action));
        return ref;
    }
    /// Appends an action created elsewhere (its Reset already ran).
    Action& AddAction(std::unique_ptr<Action> action);
    const std::vector<std::unique_ptr<Action>>& GetActions() const { return actions_; }

    /// Adds or replaces the transition taken on `event`.
    void AddTransition(const std::string& event, const std::string& target);
    const std::vector<Transition>& GetTransitions() const { return transitions_; }
    const Transition* FindTransition(const std::string& event) const;

private:
    friend class StateMachine;

    // What a phase reads, first and together.
    int unfinished_ = 0;  ///< actions of the current entry not finished yet (kept by Action::Finish)
    std::vector<std::unique_ptr<Action>> actions_;
    std::vector<Action*> lateActions_;
    std::vector<Action*> fixedActions_;
    StateMachine* machine_;
    std::string name_;
    std::vector<Transition> transitions_;
};

} // namespace platform

/*
 * Appends actions to a state and keeps at most one transition for an event name, so the linear
 * search in FindTransition has a single possible match.
 */
#include "platform/fsm/State.h"

#include "platform/fsm/StateMachine.h"

namespace platform {

Action& State::AddAction(std::unique_ptr<Action> action) {
    action->machine_ = machine_;
    action->state_ = this;
    action->unfinished_ = &unfinished_;
    // An action that is already finished stays out of the count; Enter later resets the count to
    // the full number of actions.
    if (!action->finished_) {
        ++unfinished_;
    }
    actions_.push_back(std::move(action));
    return *actions_.back();
}

void State::AddTransition(const std::string& event, const std::string& target) {
    for (auto& t : transitions_) {
        if (t.event == event) {
            t.target = target;
            return;
        }
    }
    transitions_.push_back({event, target});
    machine_->Wake();  // an event the sleeping state fires may lead somewhere now
}

const Transition* State::FindTransition(const std::string& event) const {
    for (const auto& t : transitions_) {
        if (t.event == event) {
            return &t;
        }
    }
    return nullptr;
}

} // namespace platform

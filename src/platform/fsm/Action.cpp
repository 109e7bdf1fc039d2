/*
 * Links an action to the machine and state that hold it. Finishing lowers a counter owned by the
 * state, and the machine is told when that counter reaches zero, so nobody has to scan the
 * actions. Events, object resolving and log calls tolerate an action without a machine, while the
 * engine, owner and delta-time getters need one. Looking up a float variable keeps its last hit
 * for repeated per-frame use.
 */
#include "platform/fsm/Action.h"

#include "platform/fsm/GlobalVariables.h"
#include "platform/fsm/StateMachine.h"
#include "platform/runtime/Engine.h"

namespace platform {

SceneObject& Action::GetOwner() const { return machine_->GetSceneObject(); }

Engine& Action::GetEngine() const { return machine_->engine_ != nullptr ? *machine_->engine_ : machine_->GetEngine(); }

// Finish sets its flag first, so this runs once until the flag is cleared. With two unfinished
// actions the first call takes the count from 2 to 1 and stops; the second reaches 0 and notifies
// the machine, but only if this state is still the active one.
void Action::OnFinished() {
    if (machine_ == nullptr) {
        return;
    }
    // Finished from outside while its machine sleeps: the counts go back before anything else changes.
    machine_->Wake();
    // The state's count, so its finish check does not walk the actions.
    if (unfinished_ != nullptr && --*unfinished_ == 0 && machine_->GetActiveState() == state_) {
        machine_->OnActionsFinishedOutsidePass();
    }
}

float Action::GetDeltaTime() const { return GetEngine().GetTime().GetDeltaTime(); }

void Action::Fire(const EventParameter& event) {
    if (event.IsSet()) {
        Fire(event.GetName());
    }
}

void Action::Fire(const std::string& event) {
    if (machine_ && !event.empty()) {
        machine_->SendEvent(event);
    }
}

void Action::SendEvent(StateMachine* target, const std::string& event) {
    if (target) {
        target->SendEvent(event);
    }
}

// Without a machine the owner counts as nullptr, yet a specified object still resolves.
SceneObject* Action::Resolve(const OwnerOrObject& p) const { return p.Resolve(machine_ ? &GetOwner() : nullptr); }

StateMachine* Action::FindMachine(const SceneObject& object, const std::string& machineName) const {
    return StateMachine::Find(object, machineName, GetEngine().GetLog());
}

Variable& Action::FindFloatVariable(StateMachine& machine, const std::string& variableName) {
    // Variables are never removed, so a found one stays the answer; a global one only until the machine
    // gains variables (one of them could have the name and would come first).
    if (!lookups_) {
        lookups_ = std::make_unique<Lookups>();
    }
    Lookups& f = *lookups_;
    if (f.variable != nullptr && f.machine.Get() == &machine && f.name == variableName &&
        (!f.global || f.machineVariables == machine.GetVariables().GetAll().size())) {
        return *f.variable;
    }
    if (Variable* v = machine.FindFloatVariable(variableName)) {
        f.machine = &machine;
        f.name = variableName;
        f.variable = v;
        f.machineVariables = machine.GetVariables().GetAll().size();
        // Asking the machine's own store again tells where the hit came from: another pointer, or
        // none, means the global store. If the machine had 3 variables then, a fourth makes the
        // counts differ and forces a new search.
        f.global = machine.GetVariables().Find(variableName, VariableKind::Float) != v;
        return *v;
    }
    GetEngine().GetLog().Warning("Missing Variable: " + variableName);
    // A miss is not cached, so each one searches and warns again, and replaces what was written
    // into the earlier detached variable.
    f.detached = Variable(variableName, VariableKind::Float);
    return f.detached;
}

void Action::Log(const std::string& text) const {
    if (machine_ && machine_->enableLogging) {
        machine_->AddLogEntry(LogLevel::Info, this, text);
    }
}

namespace {

// Needs both machine and state set, since the getters assert them; an unnamed action appears as
// "(action)".
std::string Attributed(const Action& a, const std::string& text) {
    const StateMachine& m = a.GetMachine();
    return m.GetSceneObject().GetPath() + "/" + m.name + " : " + a.GetState().GetName() + " : " +
           (a.GetName().empty() ? std::string("(action)") : a.GetName()) + " : " + text;
}

} // namespace

void Action::LogWarning(const std::string& text) const {
    if (!machine_) {
        return;
    }
    if (machine_->enableLogging) {
        machine_->AddLogEntry(LogLevel::Warning, this, text);
    }
    GetEngine().GetLog().Warning(Attributed(*this, text));
}

void Action::LogError(const std::string& text) const {
    if (!machine_) {
        return;
    }
    if (machine_->enableLogging) {
        machine_->AddLogEntry(LogLevel::Error, this, text);
    }
    GetEngine().GetLog().Error(Attributed(*this, text));
}

} // namespace platform

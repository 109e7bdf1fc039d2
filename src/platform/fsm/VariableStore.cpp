/*
 * Keeps variables in an owning list that preserves order, with a name index of raw pointers into
 * it. Both must change together, and since each variable is a separate heap object, growing or
 * adopting the list never moves one.
 */
#include "platform/fsm/VariableStore.h"

#include "platform/base/Assert.h"

namespace platform {

Variable* VariableStore::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

Variable* VariableStore::Find(const std::string& name, VariableKind kind) const {
    Variable* v = Find(name);
    return v && v->GetKind() == kind ? v : nullptr;
}

Variable& VariableStore::Add(const std::string& name, VariableKind kind) {
    if (Variable* v = Find(name)) {
        return *v;
    }
    ordered_.push_back(std::make_unique<Variable>(name, kind));
    Variable& v = *ordered_.back();
    byName_[name] = &v;
    return v;
}

void VariableStore::Adopt(VariableStore&& other) {
    for (auto& v : other.ordered_) {
        // A programmer mistake: a binding to the adopted variable would be left pointing at a dead one.
        SHMUP_CHECK(!Find(v->GetName()), "a variable is adopted into a store that has it");
        // Index first: the move below leaves v null.
        byName_[v->GetName()] = v.get();
        ordered_.push_back(std::move(v));
    }
    // The list still holds null pointers and the index still names variables owned here now, so
    // both are emptied.
    other.ordered_.clear();
    other.byName_.clear();
}

} // namespace platform

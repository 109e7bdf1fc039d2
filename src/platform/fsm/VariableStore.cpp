#include "platform/fsm/VariableStore.h"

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

} // namespace platform

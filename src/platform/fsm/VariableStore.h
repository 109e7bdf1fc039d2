#pragma once
/// A set of named variables (one machine's, or the global ones). Variables are never removed, so pointers
/// to them stay valid for the store's lifetime.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/fsm/Variable.h"

namespace platform {

class VariableStore {
public:
    /// The variable of that name, or nullptr.
    Variable* Find(const std::string& name) const;
    /// The variable of that name and kind, or nullptr.
    Variable* Find(const std::string& name, VariableKind kind) const;
    /// Adds a variable; when one of that name exists it is returned as it is (even of another kind).
    Variable& Add(const std::string& name, VariableKind kind);
    /// Moves every variable of `other` into this store, in order; their addresses stay. None of their names
    /// may be here already.
    void Adopt(VariableStore&& other);
    /// Variables in the order they were added.
    const std::vector<std::unique_ptr<Variable>>& GetAll() const { return ordered_; }

private:
    std::vector<std::unique_ptr<Variable>> ordered_;
    std::unordered_map<std::string, Variable*> byName_;
};

} // namespace platform

#pragma once
/// The global state-machine variables of an engine: one store, kept across scene loads, that every machine
/// can read and write by name. Installed on the engine's services on first use.

#include "platform/fsm/VariableStore.h"

namespace platform {

class Engine;

class GlobalVariables {
public:
    /// The engine's global store (created on first use).
    static GlobalVariables& Of(Engine& engine);

    VariableStore& GetStore() { return store_; }
    const VariableStore& GetStore() const { return store_; }

private:
    VariableStore store_;
};

} // namespace platform

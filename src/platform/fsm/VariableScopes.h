#pragma once
/// Where variable bindings ({"var": name}, {"globalVar": name}) look while one file loads; kept in the load
/// context (LoadContext::Scratch), so loading has no hidden global state. A stack of machine scopes (the
/// machine being read is innermost), then the global variables: those the file declares, held back until the
/// whole file is accepted, and the engine's.

#include <string>
#include <vector>

#include "platform/data/LoadContext.h"
#include "platform/fsm/VariableStore.h"

namespace platform {

class VariableScopes {
public:
    /// The scopes of the load `ctx` runs; the first call arranges that the file's new globals join the
    /// engine's when the file commits.
    static VariableScopes& Of(LoadContext& ctx);

    /// Keeps a machine's variables innermost until it goes.
    class [[nodiscard]] Scope {
    public:
        explicit Scope(VariableScopes& scopes) : scopes_(&scopes) {}
        ~Scope() { scopes_->machines_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        VariableScopes* scopes_;
    };
    Scope Push(VariableStore& machineVariables);

    /// {"var": name}: the innermost machine's variable, else a global one (`isGlobal` says which), or nullptr.
    Variable* Find(const std::string& name, bool& isGlobal) const;
    /// {"globalVar": name}: a global variable, the file's own or the engine's, or nullptr.
    Variable* FindGlobal(const std::string& name) const;
    /// Global variables the file declares that the engine does not have yet. They move into the engine's
    /// store on commit; a variable keeps its address, so bindings to it stay valid.
    VariableStore& GetNewGlobals() { return newGlobals_; }

private:
    VariableStore* EngineGlobals() const;

    LoadContext* ctx_ = nullptr;
    std::vector<VariableStore*> machines_;
    VariableStore newGlobals_;
    const VariableScopes* outer_ = nullptr;  ///< the lookup context's: its file's new globals count too
};

} // namespace platform

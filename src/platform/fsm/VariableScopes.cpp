/*
 * Resolves variable names while a file loads. A lookup tries the innermost machine's store, then
 * the globals this load declares, then the same chain in the outer context, and the engine's store
 * last. Of must come first, since it sets the context that the engine lookup depends on.
 */
#include "platform/fsm/VariableScopes.h"

#include "platform/fsm/GlobalVariables.h"
#include "platform/scene/Scene.h"

namespace platform {

VariableScopes& VariableScopes::Of(LoadContext& ctx) {
    VariableScopes& scopes = ctx.Scratch<VariableScopes>();
    if (!scopes.ctx_) {
        // A set ctx_ marks the instance as initialised, so later calls skip this block and the
        // commit callback is registered once per instance.
        scopes.ctx_ = &ctx;
        if (LoadContext* outer = ctx.GetLookupContext()) {
            scopes.outer_ = &Of(*outer);
        }
        ctx.OnCommit([&scopes] { scopes.EngineGlobals()->Adopt(std::move(scopes.newGlobals_)); });
    }
    return scopes;
}

VariableScopes::Scope VariableScopes::Push(VariableStore& machineVariables) {
    machines_.push_back(&machineVariables);
    return Scope(*this);
}

Variable* VariableScopes::Find(const std::string& name, bool& isGlobal) const {
    isGlobal = false;
    if (!machines_.empty()) {
        // Only the top of the stack is searched: a name found only in an enclosing machine falls
        // through to the globals.
        if (Variable* v = machines_.back()->Find(name)) {
            return v;
        }
    }
    Variable* v = FindGlobal(name);
    isGlobal = v != nullptr;
    return v;
}

Variable* VariableScopes::FindGlobal(const std::string& name) const {
    if (Variable* v = newGlobals_.Find(name)) {
        return v;
    }
    if (outer_) {
        if (Variable* v = outer_->FindGlobal(name)) {
            return v;
        }
    }
    return EngineGlobals()->Find(name);
}

VariableStore* VariableScopes::EngineGlobals() const {
    return &GlobalVariables::Of(ctx_->GetScene().GetEngine()).GetStore();
}

} // namespace platform

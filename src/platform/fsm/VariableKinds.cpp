/*
 * Maps kinds to names and back by walking the kind table, so a new row needs no change here.
 */
#include "platform/fsm/VariableKinds.h"

namespace platform {

const char* VariableKindName(VariableKind kind) {
    return VisitVariableKind(kind, [](auto k) -> const char* { return VariableKindTraits<decltype(k)::value>::kName; });
}

bool ParseVariableKind(const std::string& name, VariableKind& out) {
    for (size_t i = 0; i < kVariableKindCount; ++i) {
        if (name == VariableKindName(static_cast<VariableKind>(i))) {
            out = static_cast<VariableKind>(i);
            return true;
        }
    }
    // An unknown name leaves out untouched.
    return false;
}

std::string VariableKindNames(const char* separator, bool (*accepts)(VariableKind)) {
    std::string s;
    for (size_t i = 0; i < kVariableKindCount; ++i) {
        const auto kind = static_cast<VariableKind>(i);
        if (!accepts || accepts(kind)) {
            // The separator goes in only once a name is present, so skipped kinds leave no gap:
            // "object", then " or ", then "sceneObject".
            s += s.empty() ? "" : separator;
            s += VariableKindName(kind);
        }
    }
    return s;
}

} // namespace platform

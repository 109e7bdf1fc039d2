/*
 * Gives input actions their map and name check. One flag covers all warnings of an action, so
 * after the first, a different unknown name is not logged.
 */
#include "platform/actions/input/InputAction.h"

#include "platform/runtime/Engine.h"

namespace platform {

InputMap& InputAction::Map() const { return GetEngine().GetInputMap(); }

// Returns its argument unchanged, so callers can use it as the guard in front of a map lookup.
bool InputAction::Known(bool known, const char* what, const std::string& name) {
    if (!known) {
        WarnOnce(std::string("no ") + what + " \"" + name + "\" in the input map");
    }
    return known;
}

void InputAction::WarnOnce(const std::string& text) {
    if (!_warned) {
        _warned = true;
        LogWarning(text);
    }
}

} // namespace platform

#pragma once
/// Base of the input actions: reach to the engine's input map, and one warning per entry for a name the map
/// does not have (a name bound to a variable, or one an earlier scene's map was meant to give).

#include <string>

#include "platform/fsm/Action.h"
#include "platform/runtime/InputMap.h"

namespace platform {

class InputAction : public Action {
public:
    void OnExit() override { _warned = false; }

protected:
    InputMap& Map() const;
    /// `known` as given; when false, warns once per entry that `what` `name` is not in the map.
    bool Known(bool known, const char* what, const std::string& name);
    /// Logs `text` as a warning once per entry of the state.
    void WarnOnce(const std::string& text);

private:
    bool _warned = false;
};

} // namespace platform

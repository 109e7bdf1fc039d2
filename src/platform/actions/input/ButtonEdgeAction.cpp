/*
 * Stores false at entry, then runs the edge test chosen by the derived class through a member
 * pointer. An unknown button counts as no edge and the test is skipped.
 */
#include "platform/actions/input/ButtonEdgeAction.h"

namespace platform {

void ButtonEdgeAction::Reset() {
    buttonName = std::string("fire");
    sendEvent.Clear();
    storeResult = BoolVariableParameter();
}

void ButtonEdgeAction::OnEnter() { storeResult.SetValue(false); }

void ButtonEdgeAction::OnUpdate() {
    const std::string name = buttonName.GetValue();
    const bool happened = Known(Map().HasButton(name), "button", name) && (Map().*edge_)(name);
    storeResult.SetValue(happened);
    if (happened) {
        Fire(sendEvent);
    }
}

} // namespace platform

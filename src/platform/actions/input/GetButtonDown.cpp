/*
 * Clears the result at entry and tests for the press only in updates. The result is rewritten each
 * time, so true lasts until the next update without a press.
 */
#include "platform/actions/input/GetButtonDown.h"

namespace platform {

void GetButtonDown::Reset() {
    buttonName = std::string("fire");
    sendEvent.Clear();
    storeResult = BoolVariableParameter();
}

void GetButtonDown::OnEnter() { storeResult.SetValue(false); }

void GetButtonDown::OnUpdate() {
    const std::string name = buttonName.GetValue();
    const bool down = Known(Map().HasButton(name), "button", name) && Map().GetButtonDown(name);
    storeResult.SetValue(down);
    if (down) {
        Fire(sendEvent);
    }
}

} // namespace platform

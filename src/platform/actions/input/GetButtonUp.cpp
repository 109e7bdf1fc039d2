/*
 * Clears the result at entry and looks for the release only in updates, storing the result before
 * firing. An unknown button stores false and fires nothing.
 */
#include "platform/actions/input/GetButtonUp.h"

namespace platform {

void GetButtonUp::Reset() {
    buttonName = std::string("fire");
    sendEvent.Clear();
    storeResult = BoolVariableParameter();
}

void GetButtonUp::OnEnter() { storeResult.SetValue(false); }

void GetButtonUp::OnUpdate() {
    const std::string name = buttonName.GetValue();
    const bool up = Known(Map().HasButton(name), "button", name) && Map().GetButtonUp(name);
    storeResult.SetValue(up);
    if (up) {
        Fire(sendEvent);
    }
}

} // namespace platform

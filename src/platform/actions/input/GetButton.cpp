/*
 * Samples whether a button is held, at entry as well as in updates, so a button already down fires
 * at once. The result is stored before the event goes out; an unknown button reads as not held.
 */
#include "platform/actions/input/GetButton.h"

namespace platform {

void GetButton::Reset() {
    buttonName = std::string("fire");
    storeResult = BoolVariableParameter();
    heldEvent.Clear();
    everyFrame = true;
}

void GetButton::OnEnter() {
    DoGetButton();
    if (!everyFrame) {
        Finish();
    }
}

void GetButton::OnUpdate() { DoGetButton(); }

void GetButton::DoGetButton() {
    const std::string name = buttonName.GetValue();
    const bool held = Known(Map().HasButton(name), "button", name) && Map().GetButton(name);
    storeResult.SetValue(held);
    if (held) {
        Fire(heldEvent);
    }
}

} // namespace platform

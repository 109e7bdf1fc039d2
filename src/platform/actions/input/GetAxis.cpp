/*
 * Reads one axis at entry and in each update and stores it scaled: 0.5 with multiplier 3 gives
 * 1.5. An unknown axis stores 0, so no old value lingers.
 */
#include "platform/actions/input/GetAxis.h"

namespace platform {

void GetAxis::Reset() {
    axisName = std::string("horizontal");
    multiplier = 1.0f;
    store = FloatVariableParameter();
    everyFrame = true;
}

void GetAxis::OnEnter() {
    DoGetAxis();
    if (!everyFrame) {
        Finish();
    }
}

void GetAxis::OnUpdate() { DoGetAxis(); }

void GetAxis::DoGetAxis() {
    const std::string name = axisName.GetValue();
    const float value = Known(Map().HasAxis(name), "axis", name) ? Map().GetAxis(name) : 0.0f;
    store.SetValue(value * multiplier.GetValue());
}

} // namespace platform

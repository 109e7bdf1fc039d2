/*
 * Reads a 2D axis at entry and in each update. The magnitude is taken after scaling: (0.6, 0.8)
 * times 2 stores (1.2, 1.6) and 2. An unknown axis gives zero for both.
 */
#include "platform/actions/input/GetAxis2D.h"

namespace platform {

void GetAxis2D::Reset() {
    axisName = std::string("move");
    multiplier = 1.0f;
    storeVector = Vector2VariableParameter();
    storeMagnitude = FloatVariableParameter();
    everyFrame = true;
}

void GetAxis2D::OnEnter() {
    DoGetAxis2D();
    if (!everyFrame) {
        Finish();
    }
}

void GetAxis2D::OnUpdate() { DoGetAxis2D(); }

void GetAxis2D::DoGetAxis2D() {
    const std::string name = axisName.GetValue();
    const Vector2 value = Known(Map().HasAxis2D(name), "2D axis", name) ? Map().GetAxis2D(name) : Vector2{};
    const Vector2 scaled = value * multiplier.GetValue();
    storeVector.SetValue(scaled);
    storeMagnitude.SetValue(scaled.Magnitude());
}

} // namespace platform

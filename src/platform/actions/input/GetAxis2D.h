#pragma once
/// A 2D axis of the input map (length at most 1, so a diagonal is no faster) times a multiplier, into a
/// 2-vector variable, and its length into a float variable. Once at entry, or every frame.

#include "platform/actions/input/InputAction.h"
#include "platform/actions/input/InputNameParameter.h"

namespace platform {

class GetAxis2D : public InputAction {
public:
    Axis2DNameParameter axisName;
    FloatParameter multiplier;
    Vector2VariableParameter storeVector;
    FloatVariableParameter storeMagnitude;
    bool everyFrame = true;

    void Reset() override;
    void OnEnter() override;
    void OnUpdate() override;

private:
    void DoGetAxis2D();
};

} // namespace platform

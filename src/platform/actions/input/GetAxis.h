#pragma once
/// An axis of the input map (-1 to 1) times a multiplier, into a float variable. Once at entry, or every
/// frame.

#include "platform/actions/input/InputAction.h"
#include "platform/actions/input/InputNameParameter.h"

namespace platform {

class GetAxis : public InputAction {
public:
    AxisNameParameter axisName;
    FloatParameter multiplier;
    FloatVariableParameter store;
    bool everyFrame = true;

    void Reset() override;
    void OnEnter() override;
    void OnUpdate() override;

private:
    void DoGetAxis();
};

} // namespace platform

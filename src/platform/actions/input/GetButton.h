#pragma once
/// Whether a button of the input map is held: into a bool variable, and an event fired in every frame it
/// is held. Once at entry, or every frame.

#include "platform/actions/input/InputAction.h"
#include "platform/actions/input/InputNameParameter.h"

namespace platform {

class GetButton : public InputAction {
public:
    ButtonNameParameter buttonName;
    BoolVariableParameter storeResult;
    EventParameter heldEvent;
    bool everyFrame = true;

    void Reset() override;
    void OnEnter() override;
    void OnUpdate() override;

private:
    void DoGetButton();
};

} // namespace platform

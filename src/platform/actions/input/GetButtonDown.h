#pragma once
/// Fires an event (and stores true) in the frame a button of the input map goes down.
/// Checked every frame after the state's entry frame, so the press that led into the state does not
/// count again; false is stored at entry.

#include "platform/actions/input/InputAction.h"
#include "platform/actions/input/InputNameParameter.h"

namespace platform {

class GetButtonDown : public InputAction {
public:
    ButtonNameParameter buttonName;
    EventParameter sendEvent;
    BoolVariableParameter storeResult;

    void Reset() override;
    void OnEnter() override;
    void OnUpdate() override;
};

} // namespace platform

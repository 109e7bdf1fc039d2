#pragma once
/// Base of GetButtonDown and GetButtonUp: fires an event (and stores true) in the frame a button of the
/// input map goes the way the action watches (down, or let go). Checked every frame after the state's entry
/// frame, so the press that led into the state does not count again; false is stored at entry.

#include <string>

#include "platform/actions/input/InputAction.h"
#include "platform/actions/input/InputNameParameter.h"

namespace platform {

class ButtonEdgeAction : public InputAction {
public:
    ButtonNameParameter buttonName;
    EventParameter sendEvent;
    BoolVariableParameter storeResult;

    void Reset() override;
    void OnEnter() override;
    void OnUpdate() override;

protected:
    /// `edge`: the input map's test for the change watched (InputMap::GetButtonDown or GetButtonUp).
    using Edge = bool (InputMap::*)(const std::string&) const;
    explicit ButtonEdgeAction(Edge edge) : edge_(edge) {}

private:
    Edge edge_;
};

} // namespace platform

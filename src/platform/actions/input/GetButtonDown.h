#pragma once
/// Fires an event (and stores true) in the frame a button of the input map goes down (see ButtonEdgeAction).

#include "platform/actions/input/ButtonEdgeAction.h"

namespace platform {

class GetButtonDown : public ButtonEdgeAction {
public:
    GetButtonDown() : ButtonEdgeAction(&InputMap::GetButtonDown) {}
};

} // namespace platform

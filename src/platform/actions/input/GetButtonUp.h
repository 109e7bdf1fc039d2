#pragma once
/// Fires an event (and stores true) in the frame a button of the input map is let go (see ButtonEdgeAction).

#include "platform/actions/input/ButtonEdgeAction.h"

namespace platform {

class GetButtonUp : public ButtonEdgeAction {
public:
    GetButtonUp() : ButtonEdgeAction(&InputMap::GetButtonUp) {}
};

} // namespace platform

#pragma once
/// The phase choice shared by the per-frame tween actions: each action nests its own UpdateCallType
/// (RegularPhase, LatePhase, FixedPhase); these helpers ask the runtime for the chosen phase and tell a hook
/// whether it is the one to work in.

#include "platform/fsm/Action.h"

namespace game {

/// From OnPrepare: asks for the late or fixed-step calls when the choice names them.
template <class UpdateCallType>
void RequestPhase(platform::Action& action, UpdateCallType call) {
    if (call == UpdateCallType::LatePhase) {
        action.RequestLateUpdate();
    } else if (call == UpdateCallType::FixedPhase) {
        action.RequestFixedUpdate();
    }
}

} // namespace game

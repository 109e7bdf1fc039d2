#pragma once
/// Inert placeholder that scenes carry; it does nothing.

#include "platform/scene/Behaviour.h"

namespace game {

class TrackMouseMovement : public platform::Behaviour {};

} // namespace game

#pragma once
/// Puts the time scale back to normal speed (1) at start, whatever an earlier scene left it at.

#include "platform/scene/Behaviour.h"

namespace game {

class QuickResetTimescale : public platform::Behaviour {
public:
    void Start() override;
};

} // namespace game

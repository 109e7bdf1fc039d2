#pragma once
/// Sets the engine's target frame rate to 60 at start.

#include "platform/scene/Behaviour.h"

namespace game {

class TargetFrameRate : public platform::Behaviour {
public:
    void Start() override;
};

} // namespace game

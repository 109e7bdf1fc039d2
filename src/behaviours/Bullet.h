#pragma once
/// Launches its object's rigid body along the object's up direction each time it is enabled (pooled
/// bullets relaunch when they come back).

#include <cstdint>

#include "platform/scene/Behaviour.h"

namespace game {

class Bullet : public platform::Behaviour {
public:
    int32_t speed = 10;  ///< world units per second

    void OnEnable() override;
};

} // namespace game

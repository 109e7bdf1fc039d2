#pragma once
/// Scrolls its renderer's shared material vertically: speed in whole texture lengths per second of game time.
/// Every renderer that shares the material scrolls in step.

#include "platform/scene/Behaviour.h"

namespace game {

class Background : public platform::Behaviour {
public:
    float speed = 0.1f;

    void Update() override;
};

} // namespace game

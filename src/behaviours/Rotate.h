#pragma once
/// Spins its object about its own axes: degrees per second of scaled game time per axis.

#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"

namespace game {

class Rotate : public platform::Behaviour {
public:
    platform::Vector3 m_RotationSpeed;

    void Update() override;
};

} // namespace game

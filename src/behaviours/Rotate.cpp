/*
 * Multiplies by the frame's delta time: 90 degrees per second over 0.02 s turns 1.8 degrees.
 */
#include "behaviours/Rotate.h"

#include "platform/runtime/Engine.h"
#include "platform/scene/Transform.h"

namespace game {

void Rotate::Update() {
    GetTransform().Rotate(m_RotationSpeed * GetEngine().GetTime().GetDeltaTime(), platform::Space::Self);
}

} // namespace game

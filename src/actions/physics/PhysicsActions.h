#pragma once
/// Registers the 2D collider actions for scene files.

namespace platform {
class Registry;
}

namespace game {

void RegisterPhysicsActions(platform::Registry& registry);

} // namespace game

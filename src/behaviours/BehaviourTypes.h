#pragma once
/// Registers the scene behaviours with the scene loader.

namespace platform {
class Registry;
}

namespace game {

void RegisterBehaviours(platform::Registry& registry);

} // namespace game

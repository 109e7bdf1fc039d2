#pragma once
/// Registers the capture tool's types with the scene loader.

namespace platform {
class Registry;
}

namespace game {

void RegisterCapture(platform::Registry& registry);

} // namespace game
